#pragma once
// The receipt of a sale as fixed-width text lines, the text tools shared by every
// fixed-width document (word wrap, label and value columns, centring), and the
// amount in Indonesian words. Pure: reads its arguments and the shop identity.

#include "models/kasir.h"
#include "models/transaksi.h"

#include <QString>
#include <QStringList>

namespace struk {

// The receipt lines of a sale at `lebar` characters, in print order; `terbilang`
// adds the total in words under the total.
QStringList susunStruk(const Transaksi &transaksi, int lebar, bool terbilang = false);

// Word wrap at `lebar` characters (a width below 1 counts as 1): breaks at the last
// space that keeps a line within the width, cuts a longer word hard. Always at least
// one line; an empty or blank text gives one empty line.
QStringList bungkusTeks(const QString &teks, int lebar);

// One line of `lebar` characters: `kanan` flush right, `kiri` before it, cut so that
// at least one space stays between them.
QString kolomTeks(const QString &kiri, const QString &kanan, int lebar);

// A label with its value flush right. A label that does not fit beside the value is
// wrapped beside it while at least 8 columns remain; with fewer it is wrapped at the
// full width and the value stands alone on the last line. A value wider than the
// width is printed whole.
QStringList kolomBungkus(const QString &label, const QString &nilai, int lebar);

// The text wrapped at `lebar`, each line shifted right by half its free room (an odd
// remainder leaves the extra space on the right, unprinted).
QStringList tengah(const QString &teks, int lebar);

// The Indonesian words of a whole number from 0 upwards, lower case; 0 gives "".
QString terbilang(qint64 jumlah);
// "Terbilang: <Words> rupiah" ("Terbilang: Nol rupiah" for 0).
QString formatTerbilang(qint64 jumlah);
// The payment-method label of the receipt and the A4 invoice.
QString labelMetode(MetodeBayar metode);

} // namespace struk
