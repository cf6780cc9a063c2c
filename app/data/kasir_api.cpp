#include "data/kasir_api.h"

namespace kasir_api {

void bersihkanDataKasir() {
    // No cashier data is held in memory yet: the shop settings and the sales list
    // are cleared here as they arrive.
}

} // namespace kasir_api
