/*
 * Answers whether the current session may manage a shift, which either of two create rights is
 * enough for, and passes the shift's refresh to shift_api.
 */
#include "screens/dialog_shift.h"

#include "data/sesi.h"
#include "data/shift_api.h"

namespace dialog_shift {

bool bisaKelolaShift() {
    return sesi::bisaIzin(QStringLiteral("tutup-shift.create")) ||
           sesi::bisaIzin(QStringLiteral("kasir.create"));
}

QCoro::Task<void> tampilkanShiftKas(QWidget *) { co_return; }

QCoro::Task<void> segarkanShift() { return shift_api::segarkanShift(); }

std::optional<TotalShift> totalShiftSaatIni() { return std::nullopt; }

} // namespace dialog_shift
