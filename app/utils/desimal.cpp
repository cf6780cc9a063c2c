#include "utils/desimal.h"

#include <QByteArray>
#include <algorithm>
#include <charconv>
#include <cmath>

namespace desimal {

namespace {

bool digit(QChar c) {
    return c >= u'0' && c <= u'9';
}

bool tandaDesimal(QChar c) {
    return c == u',' || c == u'.';
}

// Digits and at most one decimal sign, with at least one digit.
bool bentukDesimal(QStringView teks) {
    const auto tanda = std::count_if(teks.begin(), teks.end(), tandaDesimal);
    const bool hanyaItu =
        std::all_of(teks.begin(), teks.end(), [](QChar c) { return digit(c) || tandaDesimal(c); });
    return hanyaItu && tanda <= 1 && teks.size() > tanda;
}

} // namespace

const QString teksTakTerbaca =
    QStringLiteral("Angka tidak terbaca. Tulis angka saja dengan satu koma desimal, mis. 2,5.");

Bacaan baca(QStringView teks) {
    const QStringView isi = teks.trimmed();
    if (isi.isEmpty())
        return {};
    if (!bentukDesimal(isi))
        return {.galat = teksTakTerbaca};
    // The form is checked already: what is left for from_chars is its C-locale reading.
    QByteArray latin = isi.toLatin1();
    latin.replace(',', '.');
    double nilai = 0;
    const auto [ujung, galat] =
        std::from_chars(latin.constData(), latin.constData() + latin.size(), nilai);
    if (galat != std::errc{} || ujung != latin.constData() + latin.size() || !std::isfinite(nilai))
        return {.galat = teksTakTerbaca};
    return {.nilai = nilai};
}

std::optional<double> nilaiAtau(QStringView teks, double kosong) {
    const Bacaan b = baca(teks);
    if (b.galat)
        return std::nullopt;
    return b.nilai.value_or(kosong);
}

} // namespace desimal
