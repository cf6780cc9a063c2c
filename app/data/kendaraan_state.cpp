/*
 * Keeps one vehicle list for the whole process, filled from the samples on the first call.
 */
#include "data/kendaraan_state.h"

#include "data/mock_kendaraan_bengkel.h"

namespace kendaraan_state {

TeramatiDaftar<KendaraanPelanggan> &daftarKendaraanBengkel() {
    static TeramatiDaftar<KendaraanPelanggan> nilai(mock_kendaraan_bengkel::mockKendaraan());
    return nilai;
}

} // namespace kendaraan_state
