#pragma once
// Fixed-width text tools shared by every text document, and the amount in
// Indonesian words.

#include "models/kasir.h"

#include <QString>

namespace struk {

// The Indonesian words of a whole number from 0 upwards, lower case; 0 gives "".
QString terbilang(qint64 jumlah);
// "Terbilang: <Words> rupiah" ("Terbilang: Nol rupiah" for 0).
QString formatTerbilang(qint64 jumlah);
// The payment-method label of the receipt and the A4 invoice.
QString labelMetode(MetodeBayar metode);

} // namespace struk
