#include "utils/ribuan.h"

#include "utils/angka.h"
#include "utils/format.h"

#include <algorithm>

namespace ribuan {

namespace {

// Ten nines still fit qint64 many times over.
constexpr qsizetype digitTerbanyak = 10;

bool digit(QChar c) {
    return c >= u'0' && c <= u'9';
}

bool digitAtauTitik(QStringView teks) {
    return std::all_of(teks.begin(), teks.end(), [](QChar c) { return digit(c) || c == u'.'; });
}

qsizetype jumlahDigit(QStringView teks) {
    return std::count_if(teks.begin(), teks.end(), digit);
}

// Digits, grouped by threes after the first group when there are points at all.
bool berkelompok(QStringView teks) {
    if (teks.isEmpty() || !digitAtauTitik(teks))
        return false;
    const QList<QStringView> kelompok = teks.split(u'.');
    if (kelompok.size() == 1)
        return true;
    if (kelompok.first().isEmpty() || kelompok.first().size() > 3)
        return false;
    return std::all_of(kelompok.begin() + 1, kelompok.end(),
                       [](QStringView k) { return k.size() == 3; });
}

// Whether the edit from `lama` to `baru` typed a point: the part of `baru` between what
// the two texts share at their start and at their end.
bool menyisipkanTitik(QStringView lama, QStringView baru) {
    const qsizetype pendek = std::min(lama.size(), baru.size());
    qsizetype awal = 0;
    while (awal < pendek && lama[awal] == baru[awal])
        ++awal;
    qsizetype akhir = 0;
    while (akhir < pendek - awal && lama[lama.size() - 1 - akhir] == baru[baru.size() - 1 - akhir])
        ++akhir;
    return baru.mid(awal, baru.size() - awal - akhir).contains(u'.');
}

// "Rp 2.500.000,-" holds no decimal part.
QStringView tanpaTandaBulat(QStringView teks) {
    return teks.endsWith(u",-") ? teks.chopped(2) : teks;
}

} // namespace

std::optional<qint64> bacaRibuan(const QString &s) {
    return angka::bacaBulat(QString(s).remove(u'.'));
}

const QString teksTakTerbaca = QStringLiteral(
    "Tulis rupiah bulat: tanpa koma atau minus, titik hanya pemisah ribuan (1.500).");

const QString teksBatas = QStringLiteral("Nominal paling banyak 10 digit (9.999.999.999).");

std::optional<QString> galatRibuan(QStringView teks) {
    if (teks.isEmpty())
        return std::nullopt;
    if (digitAtauTitik(teks) && jumlahDigit(teks) > digitTerbanyak)
        return teksBatas;
    if (!berkelompok(teks))
        return teksTakTerbaca;
    return std::nullopt;
}

std::optional<qint64> nominal(QStringView teks) {
    if (teks.isEmpty() || galatRibuan(teks))
        return std::nullopt;
    return bacaRibuan(teks.toString());
}

QValidator::State RibuanFormatter::validate(QString &teks, int &posisi) const {
    const QString lama = sebelum_;
    const QStringView isi = tanpaTandaBulat(teks);
    // The points of a grouped text that the edit kept or moved are its own grouping.
    const bool titikSendiri = berkelompok(lama) && !menyisipkanTitik(lama, isi);
    const qsizetype banyak = jumlahDigit(isi);
    if (digitAtauTitik(isi) && banyak > 0 && banyak <= digitTerbanyak &&
        (berkelompok(isi) || titikSendiri)) {
        teks = format::angka(*angka::bacaBulat(isi.toString().remove(u'.')));
        posisi = static_cast<int>(teks.size());
    } else if (isi.isEmpty()) {
        teks.clear();
    }
    sebelum_ = teks;
    return galatRibuan(teks) ? Intermediate : Acceptable;
}

} // namespace ribuan
