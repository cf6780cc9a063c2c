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

QString digitSaja(const QString &teks) {
    QString hasil;
    for (const QChar c : teks) {
        if (digit(c) && hasil.size() < digitTerbanyak)
            hasil += c;
    }
    return hasil;
}

bool melebihiBatas(const QString &teks) {
    return std::count_if(teks.cbegin(), teks.cend(), digit) > digitTerbanyak;
}

} // namespace

std::optional<qint64> bacaRibuan(const QString &s) {
    return angka::bacaBulat(QString(s).remove(u'.'));
}

const RibuanFormatter *RibuanFormatter::instans() {
    static const RibuanFormatter bersama;
    return &bersama;
}

QValidator::State RibuanFormatter::validate(QString &teks, int &posisi) const {
    const QString digit = digitSaja(teks);
    teks = digit.isEmpty() ? QString() : format::angka(*angka::bacaBulat(digit));
    posisi = static_cast<int>(teks.size());
    return Acceptable;
}

const QString teksBatas = QStringLiteral("Maksimal 10 digit (9.999.999.999); angka selebihnya "
                                         "tidak dipakai.");

QValidator::State RibuanBerbatas::validate(QString &teks, int &posisi) const {
    if (melebihiBatas(teks))
        dibatasi_ = true;
    return RibuanFormatter::validate(teks, posisi);
}

} // namespace ribuan
