/*
 * Closes a warranty claim by checking everything first and changing state only afterwards. The
 * work order is looked up and run through one chain of refusals, and its cost is worked out. Then
 * its parts are booked out of stock, the order is marked finished with that cost, and the same
 * cost goes to the expenses. The state it changes is held by the stock, work-order and expense
 * modules.
 */
#include "data/keadaan/garansi_state.h"

#include "data/keadaan/pengeluaran_state.h"
#include "data/keadaan/stok_state.h"
#include "data/keadaan/wo_state.h"
#include "models/kasir.h"
#include "utils/bulat.h"
#include "utils/frt.h"

namespace garansi_state {

namespace {

HasilGaransi tolak(const QString &galat) {
    return {.galat = galat};
}

// The first part item that needs more than its stock holds.
std::optional<QString> galatStok(const WorkOrder &wo) {
    for (const ItemWo &i : wo.items) {
        if (i.jenis != JenisItem::part)
            continue;
        // A part not found in stock passes, just as it adds nothing to the cost. A stock of 2
        // refuses a quantity of 2.5 but allows exactly 2.
        const std::optional<PartStok> p = stok_state::cariPartByNama(i.nama);
        if (p && static_cast<double>(p->stok) < i.qty)
            return QStringLiteral("Stok ") + i.nama +
                   QStringLiteral(" tidak cukup untuk klaim garansi (tersedia ") +
                   QString::number(p->stok) + QStringLiteral(", dibutuhkan ") +
                   frt::qtyTeks(i.qty) + QStringLiteral(").");
    }
    return std::nullopt;
}

std::optional<QString> galatSelesai(const std::optional<WorkOrder> &wo) {
    if (!wo)
        return QStringLiteral("Work order tidak ditemukan.");
    if (!wo->garansi)
        return QStringLiteral("Work order ini bukan klaim garansi.");
    // Asked before the stage, because finishing moves the order past siapBayar and a repeat would
    // otherwise be told it is not ready to pay.
    if (wo->garansi->beban)
        return QStringLiteral("Klaim garansi ini sudah diselesaikan sebelumnya.");
    if (wo->tahap != TahapWo::siapBayar)
        return QStringLiteral("Klaim garansi baru bisa diselesaikan saat Siap bayar.");
    if (wo->items.isEmpty())
        return QStringLiteral("Tambahkan minimal satu jasa atau part sebelum menyelesaikan klaim.");
    return galatStok(*wo);
}

QList<ItemNota> barisPart(const WorkOrder &wo) {
    QList<ItemNota> baris;
    for (const ItemWo &i : wo.items) {
        if (i.jenis == JenisItem::part)
            baris.append({.nama = i.nama, .jenis = i.jenis, .harga = i.harga, .qty = i.qty});
    }
    return baris;
}

} // namespace

HasilGaransi selesaikanGaransi(const QString &kodeWo) {
    const std::optional<WorkOrder> wo = wo_state::cariWo(kodeWo);
    if (const std::optional<QString> galat = galatSelesai(wo))
        return tolak(*galat);
    // Worked out before the stock booking, so buy prices are read as they stood at the check.
    const qint64 beban = hitungBebanGaransi(*wo);
    stok_state::catatGaransiStok(kodeWo, barisPart(*wo));
    wo_state::perbaruiWo(kodeWo, [&](const WorkOrder &w) {
        const KlaimGaransi klaim = w.garansi.value_or(KlaimGaransi()).denganBeban(beban);
        return w.copyWith({.garansi = klaim, .tahap = TahapWo::selesai});
    });
    pengeluaran_state::catatPengeluaranOtomatis(beban);
    return {.beban = beban};
}

qint64 hitungBebanGaransi(const WorkOrder &wo) {
    // Summed exactly in millionths of a rupiah and rounded once, halves away from zero.
    constexpr qint64 juta = 1000000;
    qint64 jumlah = 0;
    for (const ItemWo &i : wo.items) {
        if (i.jenis == JenisItem::part) {
            const std::optional<PartStok> p = stok_state::cariPartByNama(i.nama);
            // For example, 1.5 of a part bought at 20000 adds 20000 * 1500000, and a service worth
            // 50000 net adds 50000 * 100000; the sum, 35000000000, ends as 35000.
            jumlah += p ? p->hargaBeli * bulat::kaliBagi(juta, i.qty) : 0;
        } else {
            jumlah += (frt::totalBaris(i.harga, i.qty) - i.diskon) * (juta / 10);
        }
    }
    return bulat::kaliBagiBulat(jumlah, 1, juta);
}

} // namespace garansi_state
