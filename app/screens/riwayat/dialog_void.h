#pragma once
// The void dialog on a past sale: the warning of what a void undoes, the reason, and the
// post, sent at most once (dialog_riwayat opens it on a copy read after any doubt).

#include "models/transaksi.h"

#include <QWidget>
#include <qcoro/qcorotask.h>

namespace dialog_void {

// A paid sale without returns.
bool bisaDivoid(const Transaksi &t);

// Opens the void dialog on `transaksi` as it is; true only after a void that was recorded.
QCoro::Task<bool> tampilkan(QWidget *konteks, Transaksi transaksi);

} // namespace dialog_void
