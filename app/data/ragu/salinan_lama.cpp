/*
 * Words an edit's conflict and turns a failed read into an ApiException marked as having sent
 * nothing.
 */
#include "data/ragu/salinan_lama.h"

namespace salinan_lama {

QString teksBerubah(const QString &kode, const QStringList &perubahan) {
    return kode + QStringLiteral(" diubah di tempat lain: ") + perubahan.join(QStringLiteral("; "));
}

ApiException gagalBaca(const std::exception_ptr &galat) {
    // Rethrowing recovers the failure's type; `galat` must not be null.
    try {
        std::rethrow_exception(galat);
    } catch (const ApiException &e) {
        return e.tanpaKiriman();
    } catch (...) {
        return ApiException::tidakDikenal().tanpaKiriman();
    }
}

} // namespace salinan_lama
