#include "utils/ribuan.h"

#include "utils/angka.h"
#include "utils/format.h"

namespace ribuan {

namespace {

// Ten nines still fit qint64 many times over.
constexpr qsizetype digitTerbanyak = 10;

QString digitSaja(const QString &teks) {
    QString digit;
    for (const QChar c : teks) {
        if (c >= u'0' && c <= u'9' && digit.size() < digitTerbanyak)
            digit += c;
    }
    return digit;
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

} // namespace ribuan
