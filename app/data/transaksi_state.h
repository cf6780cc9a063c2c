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

// Newest first. Emptied at start-up, at a sign-in through the server and, in
// server mode, at sign-out and session end.
TeramatiDaftar<Transaksi> &daftarTransaksi();

// Puts a sale paid at this desk in front (no duplicate test).
void catatTransaksi(const Transaksi &t);
std::optional<Transaksi> cariTransaksi(const QString &kode);
// The quantity of line `indeks` that may still be returned.
double sisaRetur(const Transaksi &t, int indeks);
bool bisaRetur(const Transaksi &t);
// What the work order will cost at the cashier.
qint64 tagihanWo(const WorkOrder &wo);

} // namespace transaksi_state
