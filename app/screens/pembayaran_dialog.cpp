/*
 * Answers the payment calls with fixed results: the dialog ends at once without a transaction,
 * five methods are listed, and label, colour and amount text ignore their argument.
 */
#include "screens/pembayaran_dialog.h"

#include "theme/aksen.h"

namespace pembayaran_dialog {

QCoro::Task<std::optional<Transaksi>> tampilkanPembayaran(QWidget *, NotaDraft *, MetodeBayar) {
    co_return std::nullopt;
}

QList<MetodeBayar> metodeTersedia() {
    return {MetodeBayar::tunai, MetodeBayar::qris, MetodeBayar::kartu, MetodeBayar::transfer,
            MetodeBayar::tempo};
}

QString labelMetodeSingkat(MetodeBayar) { return QStringLiteral("Tunai"); }

const Aksen &aksenMetode(MetodeBayar) { return Aksen::hijau(); }

QString rupiahSingkat(qint64) { return {}; }

} // namespace pembayaran_dialog
