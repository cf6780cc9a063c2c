#pragma once
// The return dialog on a past sale: the quantities of its lines to return, the replacement
// parts, the money of the return and the account it moves through, the reason, and the
// post, sent at most once (dialog_riwayat opens it on a copy read after any doubt).

#include "data/api/riwayat_api.h"
#include "models/transaksi.h"

#include <QList>
#include <QString>
#include <QWidget>
#include <optional>
#include <qcoro/qcorotask.h>

namespace dialog_retur {

// The money of a return, whole rupiah.
struct UangRetur {
    qint64 diretur = 0;   // value of the returned quantities, tax included
    qint64 pengganti = 0; // value of the replacement parts, tax included
    qint64 net = 0;       // diretur - pengganti: positive is money back to the customer
    qint64 kredit = 0;    // part of a positive net set against the open receivable
    qint64 kas = 0;       // net - kredit: the money that moves through an account

    bool operator==(const UangRetur &) const = default;
};
UangRetur hitungUang(const Transaksi &t, const QtyRetur &qty, const QList<ItemNota> &pengganti);

// Opens the return dialog on `transaksi` as it is; the new return's code, or none when the
// dialog closed without a return.
QCoro::Task<std::optional<QString>> tampilkan(QWidget *konteks, Transaksi transaksi);

} // namespace dialog_retur
