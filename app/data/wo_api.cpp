#include "data/wo_api.h"

namespace wo_api {

void bersihkanDataWo() {
    // Nothing is held in memory yet: the work-order list, its load state and the
    // cashier's shop data join here as they arrive.
}

} // namespace wo_api
