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

// ---- Design mode: the drawer kept in this process

// Opens a session with the next id, now, unless one is open: that one is
// returned unchanged.
ShiftKas bukaShift(qint64 kasAwal, const QString &kasir);
// Closes the open session with the expected cash of its totals, puts it in
// front of the closed ones and leaves none open; none when none was open.
std::optional<ShiftKas> tutupShift(const QString &catatan, qint64 kasAkhir);
// The session's money from the sales list and the expenses: its paid sales per
// method, the expenses paid from its drawer, the cash moved by returns made in
// it, and its opening cash.
TotalShift totalShift(const ShiftKas &shift);

} // namespace shift_state
