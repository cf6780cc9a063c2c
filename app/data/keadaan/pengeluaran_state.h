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

// The expenses paid from the drawer of that cash session.
qint64 pengeluaranTunaiShift(const QString &shiftId);
// Books an expense of today that the drawer did not pay (a warranty claim's
// cost) and keeps the list newest first: by date, then by the larger id number.
Pengeluaran catatPengeluaranOtomatis(qint64 jumlah);

} // namespace pengeluaran_state
