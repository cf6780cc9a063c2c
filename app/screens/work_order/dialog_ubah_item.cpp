#include "screens/work_order/dialog_ubah_item.h"

namespace dialog_ubah_item {

QCoro::Task<bool> tampilkanUbahItem(QWidget *, WorkOrder) {
    co_return false;
}

} // namespace dialog_ubah_item
