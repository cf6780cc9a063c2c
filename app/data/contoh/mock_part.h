#pragma once
// The sample stock movements of design mode.

#include "models/part_stok.h"

#include <QList>

namespace mock_part {

// Five movements of sample parts in September 2026, not in date order.
const QList<PergerakanStok> &mockPergerakan();

} // namespace mock_part
