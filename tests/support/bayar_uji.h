#pragma once
// What the tests of a sale's payment share: where a sale is posted, and what the cashier
// reads when its reply was lost.

#include <QString>

namespace uji {

inline const QString jalurJual = QStringLiteral("/sales");
inline const QString teksMungkinTercatat =
    QStringLiteral("Jawaban server tidak sampai atau tidak dapat dibaca. Pembayaran mungkin sudah "
                   "tercatat. Tekan Bayar (F9) lagi untuk memastikan: pembayaran yang sama "
                   "dikirim ulang dan tidak tercatat dua kali.");
// A post that never left.
inline const QString teksTakTerkirim =
    QStringLiteral("Koneksi terputus. Pembayaran mungkin sudah tercatat — cek Riwayat sebelum "
                   "mengulang agar tidak ganda.");

} // namespace uji
