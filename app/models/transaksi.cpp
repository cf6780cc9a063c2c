#include "models/transaksi.h"

QString Transaksi::labelBayar() const {
    if (uangMuka < 1)
        return kasir::labelMetode(pembayaran.metode);
    if (pembayaran.lunasDariUangMuka)
        return QStringLiteral("Uang muka");
    return QStringLiteral("Uang muka + ") + kasir::labelMetode(pembayaran.metode);
}

Transaksi Transaksi::dibatalkan(const QString &alasan, const QString &oleh,
                                const QDateTime &waktu) const {
    Transaksi t = *this;
    t.status = StatusTransaksi::batal;
    t.alasanBatal = alasan.trimmed();
    t.batalOleh = oleh;
    t.waktuBatal = waktu;
    return t;
}

Transaksi Transaksi::denganRetur(const ReturTransaksi &r) const {
    Transaksi t = *this;
    t.retur.prepend(r);
    return t;
}
