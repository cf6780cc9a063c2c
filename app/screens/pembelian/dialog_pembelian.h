#pragma once
// The purchase dialog: a direct purchase typed in, edited, documented with photos of the
// supplier's note, saved as a draft, posted or deleted. Its face is tampilan_pembelian, its
// line dialog dialog_barang.

#include "data/api/pembelian_api.h"

#include <optional>
#include <qcoro/qcorotask.h>

class QWidget;

namespace dialog_pembelian {

// Opens the purchase `id` (none: a new one). Completes with true when something was
// stored, posted or deleted: after a save, a posting or a deletion with its own notice
// shown, and also, without a notice, when the dialog was closed after a save succeeded
// on the way to a refused posting, so that the list shows that draft.
QCoro::Task<bool> tampilkanPembelian(QWidget *konteks, std::optional<qint64> id);

} // namespace dialog_pembelian
