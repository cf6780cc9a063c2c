#pragma once
// The expenses of design mode.

#include "models/pengeluaran.h"
#include "utils/teramati.h"

namespace pengeluaran_state {

// Newest first. Starts with the six sample expenses ("e1" to "e6"); a
// design-mode warranty completion books one more. Never reset.
TeramatiDaftar<Pengeluaran> &daftarPengeluaran();

// The running number of design-mode expense ids ("e" + the number), incremented
// before each use. It starts after the sample ids, so the first new one is "e7".
int &nomorPengeluaran();

} // namespace pengeluaran_state
