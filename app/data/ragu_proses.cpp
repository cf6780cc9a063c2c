/*
 * Keeps one registry, keyed by unit name, of the sources that list doubts. semua asks each source
 * in turn and joins the answers in name order, because the map is sorted by key.
 */
#include "data/ragu_proses.h"

namespace ragu_proses {

namespace {

std::map<QString, const Sumber *> &sumber() {
    static std::map<QString, const Sumber *> s;
    return s;
}

} // namespace

void daftarkan(const QString &nama, const Sumber &s) {
    sumber()[nama] = &s;
}

void keluarkan(const QString &nama) {
    sumber().erase(nama);
}

QStringList semua() {
    QStringList hasil;
    for (const auto &[nama, s] : sumber())
        hasil.append(s->teksRagu());
    return hasil;
}

QString teks(const QString &apa, const QString &tempat) {
    return apa + QStringLiteral(" belum pasti tercatat; lihat di ") + tempat +
           QStringLiteral(" sebelum mengulangnya.");
}

} // namespace ragu_proses
