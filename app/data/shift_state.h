#pragma once
// The open cash session and the closed ones.

#include "models/shift.h"
#include "utils/teramati.h"

#include <optional>

namespace shift_state {

// The open session; the payment dialog stamps its id on each sale.
Teramati<std::optional<ShiftKas>> &shiftAktif();
// Closed sessions, newest first.
TeramatiDaftar<ShiftKas> &riwayatShift();

} // namespace shift_state
