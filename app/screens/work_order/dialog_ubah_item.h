#pragma once
// The edit-items dialog of an open work order: its service and part lines, added from
// the catalogue, with quantities and line discounts, saved as one new list.

#include "models/work_order.h"

#include <qcoro/qcorotask.h>

class QWidget;

namespace dialog_ubah_item {

// True only when the dialog closed after a new list of lines was saved.
QCoro::Task<bool> tampilkanUbahItem(QWidget *konteks, WorkOrder wo);

} // namespace dialog_ubah_item
