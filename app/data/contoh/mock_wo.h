#pragma once
// The sample work orders and mechanics of design mode.

#include "models/work_order.h"

#include <QList>
#include <QStringList>

namespace mock_wo {

// The three sample mechanics. The first works on "WO-0142" and holds the
// ready-to-pay "WO-0140"; the second has "WO-0141" and the waiting "WO-0144";
// the third has none.
const QStringList &namaMekanik();

// The five sample work orders, built once with arrival times relative to the
// moment of building, for sample vehicles and their owners.
const QList<WorkOrder> &mockWorkOrder();

} // namespace mock_wo
