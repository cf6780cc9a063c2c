#pragma once
// The line dialog of a purchase: a part picked from the catalogue (searched by name, SKU or
// barcode) or an item typed in with its unit, its quantity and its buying price.

#include "data/api/pembelian_api.h"

#include <optional>
#include <qcoro/qcorotask.h>

class QWidget;

namespace dialog_barang {

// The line dialog for a new line (none) or for `baris` of a purchase for `keperluan` ("stok"
// or "operasional", which its price hint follows); completes with the line, or none when
// cancelled.
QCoro::Task<std::optional<BarisBelanja>>
tampilkanBarang(QWidget *konteks, std::optional<BarisBelanja> baris, QString keperluan);

} // namespace dialog_barang
