#pragma once
// The open cash session and the closed ones.

#include "models/shift.h"
#include "utils/teramati.h"

#include <optional>

namespace shift_state {

// The open session; the payment dialog stamps its id on each sale. Starts with
// the sample session "s0"; in server mode the shell empties it when it starts.
Teramati<std::optional<ShiftKas>> &shiftAktif();
// Closed sessions, newest first. Starts with the five sample sessions ("h5" to
// "h1") in design mode; with an API client installed it starts empty, so that no
// sample session is shown as the shop's own before the history has loaded.
TeramatiDaftar<ShiftKas> &riwayatShift();

// The running number of design-mode session ids ("s" + the number), incremented
// before each use. The sample open session is "s0", so the first new one is "s1".
int &nomorShift();

} // namespace shift_state
