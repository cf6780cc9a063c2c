#include "utils/angka.h"

#include <QByteArray>
#include <QVariant>
#include <charconv>
#include <cmath>

namespace angka {

namespace {

bool digit(char c) {
    return c >= '0' && c <= '9';
}

// std::from_chars reads C-locale ASCII whatever the platform, but takes no "+"; the
// sign is handled here. Non-ASCII characters become '?' and so are rejected.
template <typename T> std::optional<T> baca(QStringView teks, bool harusDigit) {
    const QByteArray latin = teks.toLatin1();
    const char *awal = latin.constData();
    const char *akhir = awal + latin.size();
    const bool bertanda = awal != akhir && (*awal == '+' || *awal == '-');
    const char *angkaPertama = bertanda ? awal + 1 : awal;
    // Rules out what from_chars would otherwise take: "inf", "nan" and a second sign.
    if (angkaPertama == akhir || !(digit(*angkaPertama) || (!harusDigit && *angkaPertama == '.')))
        return std::nullopt;
    if (*awal == '+')
        ++awal;
    T nilai{};
    const auto [ujung, galat] = std::from_chars(awal, akhir, nilai);
    if (galat != std::errc{} || ujung != akhir)
        return std::nullopt;
    return nilai;
}

std::optional<Angka> dariTeks(QStringView teks) {
    if (const auto bulat = bacaBulat(teks))
        return *bulat;
    if (const auto real = baca<double>(teks, false))
        return *real;
    return std::nullopt;
}

} // namespace

std::optional<qint64> bacaBulat(QStringView teks) {
    return baca<qint64>(teks, true);
}

std::optional<Angka> angka(const QJsonValue &v) {
    if (v.isString())
        return dariTeks(QStringView(v.toString()).trimmed());
    if (!v.isDouble())
        return std::nullopt;
    // Qt keeps a JSON number that is whole and fits qint64 as an integer.
    const QVariant nilai = v.toVariant();
    if (nilai.typeId() == QMetaType::LongLong)
        return nilai.toLongLong();
    return nilai.toDouble();
}

QJsonValue keJson(double x) {
    if (x == std::trunc(x) && std::abs(x) < 1e15)
        return QJsonValue(static_cast<qint64>(x));
    return QJsonValue(x);
}

} // namespace angka
