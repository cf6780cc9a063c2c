#include "models/transaksi.h"

// A sale the server recorded as paid from deposits says so even when its copy lacks the
// amount: its method field then holds only the cash placeholder.
QString Transaksi::labelBayar() const {
    if (pembayaran.lunasDariUangMuka)
        return QStringLiteral("Uang muka");
    if (uangMuka < 1)
        return kasir::labelMetode(pembayaran.metode);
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
