#pragma once
// The cash-session dialog "Shift & Kas": open a session with its opening cash, see
// the expected cash and the totals per method, count the drawer by denomination and
// close the session; with the rule for who may do so and the reload of the open and
// closed sessions.
// It stays whole past 1,000 lines: opening, counting and closing are one dialog's states over
// the same totals.

#include "models/shift.h"

#include <optional>
#include <qcoro/qcorotask.h>

class QWidget;

namespace dialog_shift {

// "tutup-shift.create" or else "kasir.create" (true while nobody is signed in).
bool bisaKelolaShift();
// Opens the dialog; completes when it closes.
QCoro::Task<void> tampilkanShiftKas(QWidget *konteks);
// With the global API client: the open session, then the closed ones. Never fails.
QCoro::Task<void> segarkanShift();
// The totals of the open session; none while none is open.
std::optional<TotalShift> totalShiftSaatIni();

} // namespace dialog_shift
