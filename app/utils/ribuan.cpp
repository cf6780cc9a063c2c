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

QString digitSaja(QStringView teks) {
    QString hasil;
    for (const QChar c : teks) {
        if (digit(c) && hasil.size() < digitTerbanyak)
            hasil += c;
    }
    return hasil;
}

// The part of an edit that is grouped: all of it up to a comma.
QStringView bagianBulat(QStringView teks) {
    return teks.left(teks.indexOf(u','));
}

bool melebihiBatas(QStringView teks) {
    const QStringView bulat = bagianBulat(teks);
    return std::count_if(bulat.cbegin(), bulat.cend(), digit) > digitTerbanyak;
}

// "Rp 2.500.000,-" holds no decimal part.
QStringView tanpaTandaBulat(QStringView teks) {
    return teks.endsWith(u",-") ? teks.chopped(2) : teks;
}

} // namespace

std::optional<qint64> bacaRibuan(const QString &s) {
    return angka::bacaBulat(QString(s).remove(u'.'));
}

const QString teksPecahan = QStringLiteral("Rupiah tidak memakai desimal. Hapus koma dan angka "
                                           "di belakangnya.");

std::optional<QString> galatRibuan(QStringView teks) {
    if (teks.contains(u','))
        return teksPecahan;
    return std::nullopt;
}

const RibuanFormatter *RibuanFormatter::instans() {
    static const RibuanFormatter bersama;
    return &bersama;
}

QValidator::State RibuanFormatter::validate(QString &teks, int &posisi) const {
    const QStringView isi = tanpaTandaBulat(teks);
    const QStringView bulat = bagianBulat(isi);
    const QString digit = digitSaja(bulat);
    const QString pecahan = isi.mid(bulat.size()).toString();
    teks = (digit.isEmpty() ? QString() : format::angka(*angka::bacaBulat(digit))) + pecahan;
    posisi = static_cast<int>(teks.size());
    return pecahan.isEmpty() ? Acceptable : Intermediate;
}

const QString teksBatas = QStringLiteral("Maksimal 10 digit (9.999.999.999); angka selebihnya "
                                         "tidak dipakai.");

QValidator::State RibuanBerbatas::validate(QString &teks, int &posisi) const {
    if (melebihiBatas(teks))
        dibatasi_ = true;
    return RibuanFormatter::validate(teks, posisi);
}

} // namespace ribuan
