#pragma once
// The local stock of design mode: the parts the sample catalogue sells from.

#include "models/part_stok.h"
#include "utils/teramati.h"

namespace stok_state {

// Starts with the fourteen sample parts; the design-mode sale, void, return and
// warranty operations replace it. Never reset.
TeramatiDaftar<PartStok> &daftarPart();
// The movement log: starts with the five sample movements, one entry is
// appended per design-mode stock change. Nothing reads it.
TeramatiDaftar<PergerakanStok> &daftarPergerakan();

} // namespace stok_state
