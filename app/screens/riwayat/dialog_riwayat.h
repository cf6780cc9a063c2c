#pragma once
// The openers of the two dialogs the history's detail panel opens on a past sale, void
// (dialog_void) and return (dialog_retur).
//
// A void or a return moves money and stock and is posted at most once: while one is
// under way no way out of its dialog is open, and after a reply that may have been
// lost the dialog reloads the history to see whether it was recorded instead of
// offering to send it again. The doubt is the sale's (riwayat_api::basi), so a dialog
// closed and opened again, or opened from a page built afresh, still knows it.

#include "models/transaksi.h"

#include <QString>
#include <QWidget>
#include <optional>
#include <qcoro/qcorotask.h>

namespace dialog_riwayat {

// Opens the void dialog on `transaksi`; true only after a void that was recorded. A
// stale copy (riwayat_api::basi) is read from the server first: the dialog opens only
// on a copy read after the last doubtful write, and only while that copy can be voided.
// Fails as riwayat_api::bacaNota when it cannot be read.
QCoro::Task<bool> tampilkanVoid(QWidget *konteks, Transaksi transaksi);

// Opens the return dialog on the sale with the code of `transaksi`, a stale copy read
// first as for the void; the new return's code, or none when the dialog closed without
// a return.
QCoro::Task<std::optional<QString>> tampilkanRetur(QWidget *konteks, Transaksi transaksi);

} // namespace dialog_riwayat
