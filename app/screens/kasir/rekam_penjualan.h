#pragma once
// The sale a payment records, in both modes: what it keeps of the bill before the post, the
// sale record made of it (with what the server says it recorded), and what follows a
// recorded sale (the saved bill goes, a direct-sale bill empties, a work order finishes).

#include "data/api/kasir_api.h"
#include "models/kasir.h"
#include "models/transaksi.h"

#include <QDateTime>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <optional>

class NotaDraft;

namespace rekam_penjualan {

// What the sale needs of the bill, taken before the post: the bill may be gone by the
// time the server answers, and the sale is recorded all the same.
struct SalinanNota {
    QList<ItemNota> items;
    std::optional<Pelanggan> pelanggan;
    std::optional<QString> label;
    std::optional<QString> kodeWo;
    std::optional<DiskonManual> diskon;
    std::optional<qint64> draftId;
    std::optional<QString> draftLabel;
};

SalinanNota salin(const NotaDraft &nota);

// Where the sale's code and time come from: the server's reply or the local record.
struct AsalTransaksi {
    QString kode;
    std::optional<qint64> id;
    QDateTime waktu;
    QStringList catatanServis;
};

Transaksi buatTransaksi(const SalinanNota &n, const TotalNota &total, const Pembayaran &bayar,
                        qint64 uangMuka, const AsalTransaksi &asal);

// The sale as the server recorded it: a retry after a lost reply gets the first sale back,
// and the receipt must show its total and change, not what the payment dialog computed.
Transaksi menurutServer(Transaksi t, const HasilBayar &h);

// What follows every recorded sale `kode` of the bill, in both modes (also one another desk
// recorded): the continued saved bill goes, a direct-sale bill is emptied, a work order is
// finished.
void rampungkan(const SalinanNota &n, const QPointer<NotaDraft> &nota, const QString &kode,
                bool online);

} // namespace rekam_penjualan
