#include "data/wo_state.h"

namespace wo_state {

TeramatiDaftar<WorkOrder> &daftarWo() {
    // Empty until the first load: design mode brings its sample work orders at sign-in.
    static TeramatiDaftar<WorkOrder> daftar;
    return daftar;
}

} // namespace wo_state
