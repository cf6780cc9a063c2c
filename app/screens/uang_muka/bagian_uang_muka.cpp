/*
 * Small formatting and display helpers for deposits, giving dates, payment names, muted paragraphs
 * and success notices one look.
 */
#include "screens/uang_muka/bagian_uang_muka.h"

#include "utils/format.h"
#include "widgets/notis.h"
#include "widgets/rakit.h"

#include <QLabel>

namespace uang_muka_desktop {

QString tanggalPendekDp(const std::optional<QDateTime> &t) {
    if (!t)
        return QString();
    // HH pads the hour on a 24-hour clock, so 9:07 becomes "09:07".
    return format::tanggalPendek(*t) + QLatin1Char(' ') +
           t->time().toString(QStringLiteral("HH:mm"));
}

// The match is exact and case-sensitive; other codes, the empty one included, read as "Tunai".
QString labelMetode(const QString &kode) {
    if (kode == u"transfer")
        return QStringLiteral("Transfer");
    if (kode == u"qris")
        return QStringLiteral("QRIS");
    return QStringLiteral("Tunai");
}

QLabel *paragraf(const QString &teks, QWidget *induk, const QString &nama) {
    return rakit::labelBungkus(teks, 12.5, 400, rakit::palet().teksRedup, induk, nama);
}

void info(QWidget *konteks, const QString &teks, const QString &sub) {
    notis::tampilkan(konteks, {.judul = teks, .sub = sub, .ikon = notis::Ikon::sukses});
}

} // namespace uang_muka_desktop
