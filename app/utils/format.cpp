/*
 * Builds the display text for amounts, percentages, dates and durations from a few small helpers.
 * Amounts, plain numbers and kilometres share one digit grouping that works on the absolute value,
 * and of these three rupiah alone writes a minus. The date functions check validity before they
 * read a field, since the helpers take day, month and time unchecked.
 */
#include "utils/format.h"

#include <QLocale>
#include <algorithm>
#include <array>
#include <cmath>

namespace format {

namespace {

// In unsigned arithmetic, so that the smallest qint64 has an absolute value too.
quint64 nilaiMutlak(qint64 n) {
    const auto u = static_cast<quint64>(n);
    // Unsigned subtraction wraps modulo 2^64: -5 is held as 2^64 - 5, and taking that from 0 gives
    // 5.
    return n < 0 ? quint64{0} - u : u;
}

QString kelompokRibuan(quint64 nilai) {
    const QString digit = QString::number(nilai);
    QString hasil;
    // Grouping adds fewer points than a third of the digits or just as many, so the text never has
    // to grow.
    hasil.reserve(digit.size() + digit.size() / 3);
    for (qsizetype i = 0; i < digit.size(); ++i) {
        // A point goes in where the digits left are a multiple of three: 1234567 gets one at i = 1
        // (6 left) and i = 4 (3 left). Without i > 0, 123 would become ".123".
        if (i > 0 && (digit.size() - i) % 3 == 0)
            hasil += u'.';
        hasil += digit[i];
    }
    return hasil;
}

QString duaDigit(int n) {
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

QString singkatanBulan(int bulan) {
    static const std::array<const char *, 12> nama = {"Jan", "Feb", "Mar", "Apr", "Mei", "Jun",
                                                      "Jul", "Agu", "Sep", "Okt", "Nov", "Des"};
    // bulan must be 1 to 12. An invalid QDate has month 0, for which at() would throw, so callers
    // test validity first.
    return QString::fromLatin1(nama.at(static_cast<std::size_t>(bulan - 1)));
}

QString jamMenit(const QTime &w, QChar pemisah) {
    return duaDigit(w.hour()) + pemisah + duaDigit(w.minute());
}

} // namespace

QString rupiah(qint64 n) {
    return (n < 0 ? QStringLiteral("-Rp ") : QStringLiteral("Rp ")) +
           kelompokRibuan(nilaiMutlak(n));
}

QString angka(qint64 n) {
    return kelompokRibuan(nilaiMutlak(n));
}

QString kilometer(qint64 n) {
    return angka(n) + QStringLiteral(" km");
}

QString persenTeks(double x) {
    if (!std::isfinite(x))
        return QStringLiteral("0");
    // Fixed notation in both branches: a whole value beyond qint64 still prints as
    // digits, and a tiny fraction as 0,0000001 rather than 1e-07.
    if (std::round(x) == x)
        return QString::number(x, 'f', 0);
    // QString::number ignores the locale and groups nothing, so the only point to replace is the
    // decimal one.
    return QString::number(x, 'f', QLocale::FloatingPointShortest).replace(u'.', u',');
}

QString tanggalPendek(const QDateTime &t) {
    if (!t.isValid())
        return {};
    const QDate d = t.date();
    return QStringLiteral("%1 %2 %3")
        .arg(QString::number(d.day()), singkatanBulan(d.month()), QString::number(d.year()));
}

QString tanggalWaktuWeb(const QDateTime &t) {
    if (!t.isValid())
        return {};
    return tanggalPendek(t) + u' ' + jamMenit(t.time(), u':');
}

QString tanggalJam(const QDateTime &t) {
    if (!t.isValid())
        return {};
    const QDate d = t.date();
    return duaDigit(d.day()) + u'/' + duaDigit(d.month()) + u'/' + QString::number(d.year()) +
           u' ' + jamMenit(t.time(), u':');
}

QString jam(const QDateTime &t) {
    if (!t.isValid())
        return {};
    return jamMenit(t.time(), u'.');
}

QString durasi(std::chrono::milliseconds d) {
    // The cast cuts towards zero: 59,999 ms is 0 minutes, and 8,130,000 ms is 135, written "2 j 15
    // mnt". A span of -90 seconds gives -1, which is raised to 0.
    const auto menit =
        std::max<qint64>(std::chrono::duration_cast<std::chrono::minutes>(d).count(), 0);
    if (menit < 60)
        return QStringLiteral("%1 mnt").arg(menit);
    return QStringLiteral("%1 j %2 mnt").arg(menit / 60).arg(menit % 60);
}

} // namespace format
