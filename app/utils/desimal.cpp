/*
 * Turns typed text into a value, an empty result or a refusal, with baca for decimals and
 * bacaBulat for whole numbers. Both trim first, and both check the form before converting, so the
 * conversion meets nothing but digits and at most one decimal sign. bacaPotonganBank adds a limit
 * to baca, and nilaiAtau folds its three outcomes into an optional.
 */
#include "utils/desimal.h"

#include <QByteArray>
#include <algorithm>
#include <charconv>
#include <cmath>

namespace desimal {

namespace {

// ASCII digits only; QChar::isDigit would also accept the digits of other scripts, which toLatin1
// cannot carry over.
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
    // Once hanyaItu holds, whatever is not a sign is a digit, so a length above the sign count
    // proves a digit: "," has 1 character and 1 sign and fails, "2," has 2 and 1 and passes.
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
    // from_chars knows only the point: "2,5" must become "2.5" or reading would stop after the 2.
    latin.replace(',', '.');
    double nilai = 0;
    const auto [ujung, galat] =
        std::from_chars(latin.constData(), latin.constData() + latin.size(), nilai);
    // Still needed after the form check: a few hundred digits in a row are well formed but exceed
    // a double.
    if (galat != std::errc{} || ujung != latin.constData() + latin.size() || !std::isfinite(nilai))
        return {.galat = teksTakTerbaca};
    return {.nilai = nilai};
}

const QString teksPotonganBank = QStringLiteral("Potongan bank harus antara 0 dan 10 persen.");

Bacaan bacaPotonganBank(QStringView teks) {
    const Bacaan b = baca(teks);
    // Only the upper bound needs a test, because baca accepts no minus. Exactly 10 passes, and an
    // empty field stays empty.
    if (b.nilai && *b.nilai > 10)
        return {.galat = teksPotonganBank};
    return b;
}

const JenisBulat persenDiskon{
    3, QStringLiteral("Diskon persen ditulis tanpa koma atau titik: bilangan bulat sampai 3 "
                      "digit, mis. 10. Di atas 100 dihitung 100%.")};
const JenisBulat stok{10, QStringLiteral("Stok ditulis dalam bilangan bulat, tanpa koma atau "
                                         "titik, paling banyak 10 digit, mis. 25.")};
const JenisBulat jumlahBeli{18, QStringLiteral("Jumlah ditulis dalam bilangan bulat, tanpa koma "
                                               "atau titik, paling banyak 18 digit, mis. 25.")};
const JenisBulat odometer{7, QStringLiteral("Odometer ditulis dalam km bulat, tanpa titik atau "
                                            "koma, paling banyak 7 digit, mis. 45210.")};

BacaanBulat bacaBulat(const JenisBulat &jenis, QStringView teks) {
    const QStringView isi = teks.trimmed();
    if (isi.isEmpty())
        return {};
    // The limit counts characters, leading zeros included: with 7 digits allowed "0045210" is read
    // as 45210, while "00045210" is refused.
    if (isi.size() > jenis.digitTerbanyak || !std::all_of(isi.begin(), isi.end(), digit))
        return {.galat = jenis.galat};
    return {.nilai = isi.toLongLong()};
}

std::optional<double> nilaiAtau(QStringView teks, double kosong) {
    const Bacaan b = baca(teks);
    if (b.galat)
        return std::nullopt;
    return b.nilai.value_or(kosong);
}

} // namespace desimal
