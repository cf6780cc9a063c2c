/*
 * Builds the one-sentence notice that joins a record's code and its changes with semicolons.
 */
#include "data/salinan_lama.h"

namespace salinan_lama {

QString teksBerubah(const QString &kode, const QStringList &perubahan) {
    return kode + QStringLiteral(" diubah di tempat lain: ") + perubahan.join(QStringLiteral("; "));
}

} // namespace salinan_lama
