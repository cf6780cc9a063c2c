#pragma once
// What the tests of a sale's payment share: where a sale is posted, and what the cashier
// reads when its reply was lost.

#include <QString>

namespace uji {

inline const QString jalurJual = QStringLiteral("/sales");
inline const QString teksMungkinTercatat =
    QStringLiteral("Koneksi terputus. Pembayaran mungkin sudah tercatat — cek Riwayat sebelum "
                   "mengulang agar tidak ganda.");

} // namespace uji
