#pragma once
// The purchase dialog (a direct purchase typed in, edited, documented with photos of the
// supplier's note, saved as a draft, posted or deleted) and its line dialog.

#include "data/pembelian_api.h"

#include <optional>
#include <qcoro/qcorotask.h>

class QWidget;

namespace dialog_pembelian {

// Opens the purchase `id` (none: a new one). Completes with true when something was
// stored, posted or deleted: after a save, a posting or a deletion with its own notice
// shown, and also, without a notice, when the dialog was closed after a save succeeded
// on the way to a refused posting, so that the list shows that draft.
QCoro::Task<bool> tampilkanPembelian(QWidget *konteks, std::optional<qint64> id);

// The line dialog for a new line (none) or for `baris`; completes with the line, or none
// when cancelled.
QCoro::Task<std::optional<BarisBelanja>> tampilkanBarang(QWidget *konteks,
                                                         std::optional<BarisBelanja> baris);

} // namespace dialog_pembelian
