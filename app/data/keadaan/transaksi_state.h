#pragma once
// The sales shown by the history and the small operations on them.

#include "models/transaksi.h"
#include "models/work_order.h"
#include "utils/teramati.h"

#include <QList>
#include <QPair>
#include <QString>
#include <optional>

// The filter chips of the sales history, in chip order.
enum class FilterRiwayat { semua, tunai, qris, kartu, transfer, tempo, batal };

// The outcome of a design-mode return: exactly one of the two is set.
struct HasilRetur {
    std::optional<ReturTransaksi> retur{};
    std::optional<QString> galat{}; // the refusal, for the user
};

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

// ---- Design mode: what the server does for a sale, done on the list in memory

// "TRX-" and the next number.
QString buatKodeTransaksi();
// "RET-", the year's last two digits, the month, "-" and the next number in four
// digits or more: RET-2609-0001.
QString buatKodeRetur();

// Voids the paid sale with that code: every copy in the list is marked void, its
// parts go back to stock and its work order is ready to pay again. Refused
// (false, nothing changed) when no sale has the code, it is not paid, it has a
// return, or the reason is blank.
bool voidTransaksi(const QString &kode, const QString &alasan, const QString &oleh);

// Records a return on the sale with that code. `qty` gives the returned
// quantity by line index (a line given twice keeps its first place and its last
// quantity); the replacement lines that are parts with a quantity count. The
// refusals, tested in this order, change nothing: "Transaksi tidak ditemukan.",
// "Transaksi ini tidak berstatus lunas.", "Alasan retur wajib diisi.", a line
// that is not on the sale or a quantity above what is left of it, "Pilih
// minimal 1 item yang diretur.", "Pilih akun untuk perpindahan uang retur ini."
// when money moves and no account is named, and a replacement part short in
// stock. An even exchange keeps neither the account nor the cash flag.
HasilRetur prosesRetur(const QString &kode, const std::optional<QString> &labelAkun,
                       const QString &alasan, const QList<ItemNota> &pengganti,
                       const QList<QPair<int, double>> &qty, const std::optional<QString> &shiftId,
                       bool tunai);

// The design-mode history: the sales passing the filter whose code, customer,
// work-order code or a line name contains the trimmed text, ignoring case.
QList<Transaksi> cariRiwayat(FilterRiwayat filter, const QString &teks);

// ---- Exposed for tests

// The unit price of a one-line sample sale whose bill, with that tax, comes to
// `total`: the first price from estimate - 3 up to estimate + 3 that gives it,
// else the estimate (total / (1 + tax / 100), whole rupiah).
qint64 hargaBarisAwal(qint64 total, double pajakPersen);

} // namespace transaksi_state
