#pragma once
// The vehicle register of design mode.

#include "models/kendaraan_pelanggan.h"
#include "utils/teramati.h"

namespace kendaraan_state {

// Starts with the seven sample vehicles; design-mode work-order creation
// registers new ones. Never reset.
TeramatiDaftar<KendaraanPelanggan> &daftarKendaraanBengkel();

} // namespace kendaraan_state
