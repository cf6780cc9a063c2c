#pragma once
// The local stock of design mode: the parts the sample catalogue sells from.
//
// A bill or work-order line finds its part by name (the first part whose name
// equals the line's exactly); a line without one moves no stock and is not
// tested against it. Quantities move as whole units, a line's quantity cut
// toward zero, and a stock never goes below 0. Every change replaces the list
// and appends one entry to the movement log.

#include "models/kasir.h"
#include "models/part_stok.h"
#include "utils/teramati.h"

#include <QList>
#include <QString>
#include <optional>

namespace stok_state {

// Starts with the fourteen sample parts; the design-mode sale, void, return and
// warranty operations replace it. Never reset.
TeramatiDaftar<PartStok> &daftarPart();
// The movement log: starts with the five sample movements, one entry is
// appended per design-mode stock change. Nothing reads it.
TeramatiDaftar<PergerakanStok> &daftarPergerakan();

std::optional<PartStok> cariPartByNama(const QString &nama);

// The part lines of a sale leave stock, each at most what is there, logged as
// "Penjualan <code>" when the stock changed. What the sale took is remembered
// per part name: a void or a return never gives back more, so a sale that
// found too little stock cannot make stock out of nothing when it is undone.
void catatPenjualanStok(const QString &kodeJual, const QList<ItemNota> &baris);

// A voided sale gives its part lines back: whole units, at most what the sale
// took. A sale this process did not record (the sample sales, whose stock the
// starting stock already lacks) gives back its lines' quantities.
void kembalikanPenjualanStok(const QString &kodeJual, const QList<ItemNota> &baris);

// Why the replacement parts of a return on sale `kodeJual` cannot be handed
// out: for the first replacement line of a stocked part that needs more than
// the stock, plus what the returned lines of that part give back, less what
// earlier replacement lines of it take, "Stok <name> tidak cukup untuk barang
// pengganti (tersedia <n>)."; none when all fit.
std::optional<QString> galatStokPengganti(const QString &kodeJual,
                                          const QList<ItemNota> &dikembalikan,
                                          const QList<ItemNota> &pengganti);

// The returned part lines come back in (as kembalikanPenjualanStok counts them,
// "Retur <code>"), then the replacement parts go out ("Barang pengganti retur
// <code>").
void catatReturStok(const QString &kodeRetur, const QString &kodeJual,
                    const QList<ItemNota> &dikembalikan, const QList<ItemNota> &pengganti);

// The part lines of a finished warranty claim leave stock ("Klaim garansi <code>").
void catatGaransiStok(const QString &kodeWo, const QList<ItemNota> &baris);

} // namespace stok_state
