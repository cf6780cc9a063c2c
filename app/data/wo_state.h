#pragma once
// The work orders shared by the queue board, the cashier and the work-order
// dialogs.

#include "models/work_order.h"
#include "utils/teramati.h"

namespace wo_state {

// The whole work-order list of the branch. Every change sets a new list.
TeramatiDaftar<WorkOrder> &daftarWo();

} // namespace wo_state
