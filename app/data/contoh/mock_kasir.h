#pragma once
// The shop's identity, and the sample catalogue and customers of design mode.
//
// The identity values are process-wide, read by every bill total and every
// printed document. They start with built-in values, so a bill can be totalled
// and a document printed before the shop settings are loaded (and in design
// mode); only the shop loader writes them, and nothing resets them.

#include "models/kasir.h"

#include <QList>
#include <QString>
#include <optional>

namespace mock_kasir {

struct IdentitasToko {
    QString namaToko;
    QString alamatToko;
    QString teleponToko;
    QString footerStruk;
    QString npwpToko;
    double pajakPersen;
};

const IdentitasToko &identitas();
// The shop loader sets all six in one go.
void setelIdentitas(IdentitasToko baru);

inline const QString &namaToko() {
    return identitas().namaToko;
}
inline const QString &alamatToko() {
    return identitas().alamatToko;
}
inline const QString &teleponToko() {
    return identitas().teleponToko;
}
inline const QString &footerStruk() {
    return identitas().footerStruk;
}
inline const QString &npwpToko() {
    return identitas().npwpToko;
}
inline double pajakPersen() {
    return identitas().pajakPersen;
}

// Sample data. Each set is built on first use and lives for the process.
// Customers known only by name (work orders, saved bills) are looked up here in
// both modes.

// The eight sample services ("j1" to "j8"): the service catalogue of design mode
// for the cashier, the work-order dialogs and the package components.
const QList<ItemKatalog> &jasaContoh();

// The part catalogue of design mode: one entry per part of stok_state::daftarPart,
// in its order, at the selling price and with the current local stock.
QList<ItemKatalog> katalogPart();

// Customers registered by design-mode work-order creation; starts empty.
QList<Pelanggan> &pelangganTambahan();

// The six sample customers followed by those added in design mode.
QList<Pelanggan> semuaPelanggan();
// The first of semuaPelanggan whose name equals the given one exactly (case and
// blanks count).
std::optional<Pelanggan> cariPelangganByNama(const QString &nama);

// The cashier of the sample sales and cash sessions.
const QString &kasirContoh();

// The two sample bank accounts ("b1", "b2") held in the shop's name, and the two
// card terminals ("e1", "e2"): the design-mode payment choices, and what the
// sample sales were paid into.
const QList<AkunBank> &bankContoh();
const QList<MesinEdc> &edcContoh();

// The money accounts of design-mode returns: the cash drawer first, then one
// per sample bank account.
const QList<AkunUang> &daftarAkunUang();

// A voucher the design-mode bill accepts: its discount over the whole bill once
// the subtotal reaches the minimum.
struct Voucher {
    QString kode; // upper-case letters and digits
    ModeDiskon mode = ModeDiskon::persen;
    qint64 nilai = 0; // percent or rupiah
    qint64 minimum = 0;

    bool operator==(const Voucher &) const = default;
};

// The two sample vouchers: 10 % from Rp 100.000, Rp 25.000 from Rp 150.000.
const QList<Voucher> &voucherContoh();

} // namespace mock_kasir
