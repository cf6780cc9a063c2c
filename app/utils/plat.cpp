#include "utils/plat.h"

namespace plat {

namespace {

bool huruf(QChar c) {
    return c >= u'A' && c <= u'Z';
}
bool digit(QChar c) {
    return c >= u'0' && c <= u'9';
}

// Plates must read the same with or without separators, so only the letters and
// digits of the upper-case text count.
QString hurufDanDigit(const QString &besar) {
    QString hasil;
    for (const QChar c : besar) {
        if (huruf(c) || digit(c))
            hasil += c;
    }
    return hasil;
}

// The length of the run at the start of teks whose characters pass cocok, at most
// batas long.
qsizetype panjangAwal(QStringView teks, bool (*cocok)(QChar), qsizetype batas) {
    qsizetype n = 0;
    while (n < teks.size() && n < batas && cocok(teks[n]))
        ++n;
    return n;
}

// c split into area letters, number and suffix letters, or empty when it is no plate
// of the usual form.
QString susunPlat(const QString &c) {
    const QStringView teks(c);
    const qsizetype wilayah = panjangAwal(teks, huruf, 2);
    const qsizetype nomor = panjangAwal(teks.mid(wilayah), digit, 4);
    const qsizetype akhiran = panjangAwal(teks.mid(wilayah + nomor), huruf, 3);
    if (wilayah == 0 || nomor == 0 || wilayah + nomor + akhiran != teks.size())
        return {};
    QString hasil = c.left(wilayah) + u' ' + c.mid(wilayah, nomor);
    if (akhiran > 0)
        hasil += u' ' + c.right(akhiran);
    return hasil;
}

} // namespace

QString normalisasiPlat(const QString &s) {
    const QString besar = s.toUpper().trimmed();
    const QString tersusun = susunPlat(hurufDanDigit(besar));
    return tersusun.isEmpty() ? besar.simplified() : tersusun;
}

QString kunciPlat(const QString &s) {
    return hurufDanDigit(s.toUpper());
}

} // namespace plat
