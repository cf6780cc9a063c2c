/*
 * Computes a bill's totals, and from them the value of returned lines. hitungNota sums the lines
 * into service and part subtotals, takes off both bill-level discounts and adds tax last.
 * nilaiReturItem needs the TotalNota of the bill the line belongs to, because it reuses that
 * bill's subtotals, discounts and tax rate.
 */
#include "utils/nota_hitung.h"

#include "utils/bulat.h"
#include "utils/frt.h"

#include <algorithm>

namespace nota_hitung {

namespace {

qint64 diskonTagihan(const std::optional<DiskonManual> &dm, qint64 jasa, qint64 part) {
    if (!dm || dm->nilai <= 0)
        return 0;
    // The base follows the discount's scope; a scope other than jasa or part takes both subtotals.
    // A fixed amount is capped at this base, a percent is not.
    const qint64 dasar = dm->cakupan == CakupanDiskon::jasa   ? jasa
                         : dm->cakupan == CakupanDiskon::part ? part
                                                              : bulat::tambah(jasa, part);
    return dm->mode == ModeDiskon::persen ? bulat::kaliBagiBulat(dm->nilai, dasar, 100)
                                          : std::min(dm->nilai, dasar);
}

qint64 denganPajak(qint64 nilai, double pajakPersen) {
    return bulat::tambah(nilai, bulat::kaliBagi(nilai, pajakPersen, 100));
}

} // namespace

TotalNota hitungNota(const QList<ItemNota> &baris, double pajakPersen, qint64 diskonPersenPelanggan,
                     const std::optional<DiskonManual> &diskonManual) {
    TotalNota t;
    for (const ItemNota &b : baris) {
        // A reference, so the sum below lands directly in the chosen subtotal.
        qint64 &subtotalJenis = b.jenis == JenisItem::jasa ? t.subtotalJasa : t.subtotalPart;
        subtotalJenis = bulat::tambah(subtotalJenis, bulat::kurang(b.kotor(), b.diskon()));
    }
    const qint64 subtotal = bulat::tambah(t.subtotalJasa, t.subtotalPart);
    t.diskonOtomatis = bulat::kaliBagiBulat(diskonPersenPelanggan, subtotal, 100);
    // Both discounts come off the same subtotal: the bill discount is not reduced by the tier's.
    t.diskonManual = diskonTagihan(diskonManual, t.subtotalJasa, t.subtotalPart);
    // Together the discounts can exceed the subtotal: 60 and 50 percent of 1000 leave -100, which
    // becomes 0, so tax and total do not turn negative.
    const qint64 bersih = std::max<qint64>(
        bulat::kurang(bulat::kurang(subtotal, t.diskonOtomatis), t.diskonManual), 0);
    t.pajak = bulat::kaliBagi(bersih, pajakPersen, 100);
    t.pajakPersen = pajakPersen;
    t.total = bulat::tambah(bersih, t.pajak);
    return t;
}

// With a subtotal of 100000, bill discounts of 10000 and 11 percent tax, a line worth 20000 gives
// 20000 * 90000 / 100000 = 18000, then 19980 with tax.
qint64 nilaiReturItem(const TotalNota &t, const ItemNota &baris, double qty) {
    const qint64 diskon = baris.diskon();
    // The line's own discount is shared by quantity: 3000 on 3 units takes off 1000 for one. The
    // qty test avoids dividing by zero.
    const qint64 d = diskon > 0 && baris.qty > 0 ? bulat::kaliRasio(diskon, qty, baris.qty) : 0;
    const qint64 kotor = bulat::kurang(frt::totalBaris(baris.harga, qty), d);
    const qint64 subtotal = bulat::tambah(t.subtotalJasa, t.subtotalPart);
    // The bill-level discounts are shared out in proportion to the subtotal. Their
    // share is capped at the whole subtotal: beyond it a refund would turn negative.
    const qint64 v =
        subtotal > 0
            ? bulat::kaliBagiBulat(
                  kotor,
                  subtotal - std::clamp<qint64>(bulat::tambah(t.diskonOtomatis, t.diskonManual), 0,
                                                subtotal),
                  subtotal)
            : kotor;
    return denganPajak(v, t.pajakPersen);
}

// Takes no discounts into account, only price, quantity and tax.
qint64 nilaiPenggantiItem(qint64 harga, double qty, double pajakPersen) {
    return denganPajak(frt::totalBaris(harga, qty), pajakPersen);
}

} // namespace nota_hitung
