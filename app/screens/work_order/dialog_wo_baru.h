#pragma once
// The new-work-order dialog: the vehicle and its owner, the jobs and parts, the
// mechanic and the queue, saved as a new work order.

#include "models/work_order.h"

#include <QString>
#include <optional>
#include <qcoro/qcorotask.h>

class QWidget;

namespace dialog_wo_baru {

// The created work order, or none when the dialog closed without saving. `platAwal`
// fills the plate (a booking's vehicle) without counting as an edit.
QCoro::Task<std::optional<WorkOrder>> tampilkanWoBaru(QWidget *konteks,
                                                      std::optional<QString> platAwal = {});

} // namespace dialog_wo_baru
