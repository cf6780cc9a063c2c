#pragma once
// The sales shown by the history and the small operations on them.

#include "models/transaksi.h"
#include "models/work_order.h"
#include "utils/teramati.h"

#include <optional>

// The filter chips of the sales history, in chip order.
enum class FilterRiwayat { semua, tunai, qris, kartu, transfer, tempo, batal };

namespace filter_riwayat {
QString label(FilterRiwayat f);
bool cocok(FilterRiwayat f, const Transaksi &t);
} // namespace filter_riwayat

namespace transaksi_state {

// Newest first. Starts with the nine sample sales of today ("TRX-1034" to
// "TRX-1042", in the sample session "s0"); emptied at start-up, at a sign-in
// through the server and, in server mode, at sign-out and session end.
TeramatiDaftar<Transaksi> &daftarTransaksi();

// The running numbers of design-mode sale and return codes, incremented before
// each use. Sales continue after the sample codes (the first new one is
// "TRX-1043"); the samples carry no returns, so returns start from 1.
int &nomorTransaksi();
int &nomorRetur();

// Puts a sale paid at this desk in front (no duplicate test).
void catatTransaksi(const Transaksi &t);
std::optional<Transaksi> cariTransaksi(const QString &kode);
// The quantity of line `indeks` that may still be returned (to 0.1 for a
// service, whole units for a part); 0 for an index outside the lines.
double sisaRetur(const Transaksi &t, int indeks);
bool bisaRetur(const Transaksi &t);
// What the work order will cost at the cashier.
qint64 tagihanWo(const WorkOrder &wo);

// ---- Exposed for tests

// The unit price of a one-line sample sale whose bill, with that tax, comes to
// `total`: the first price from estimate - 3 up to estimate + 3 that gives it,
// else the estimate (total / (1 + tax / 100), whole rupiah).
qint64 hargaBarisAwal(qint64 total, double pajakPersen);

} // namespace transaksi_state
