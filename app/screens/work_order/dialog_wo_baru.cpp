#include "screens/work_order/dialog_wo_baru.h"

namespace dialog_wo_baru {

QCoro::Task<std::optional<WorkOrder>> tampilkanWoBaru(QWidget *, std::optional<QString>) {
    co_return std::nullopt;
}

} // namespace dialog_wo_baru
