#include "data/ragu_proses.h"

#include <map>

namespace ragu_proses {

namespace {

std::map<QString, Sumber> &sumber() {
    static std::map<QString, Sumber> s;
    return s;
}

} // namespace

bool daftarkan(const QString &nama, Sumber s) {
    sumber()[nama] = std::move(s);
    return true;
}

QStringList semua() {
    QStringList hasil;
    for (const auto &[nama, s] : sumber())
        hasil.append(s());
    return hasil;
}

QString teks(const QString &apa, const QString &tempat) {
    return apa + QStringLiteral(" belum pasti tercatat; lihat di ") + tempat +
           QStringLiteral(" sebelum mengulangnya.");
}

} // namespace ragu_proses
