/*
 * Maps line kinds and stages to their codes and labels, and computes the sums and changed copies
 * of work orders. A single stage table serves the lookups in both directions, so label and code
 * cannot drift apart. An order's total is built from its lines' subtotals each time it is asked
 * for and is not stored.
 */
#include "models/work_order.h"

#include "utils/bulat.h"
#include "utils/frt.h"
#include "utils/salin.h"

#include <algorithm>
#include <iterator>

namespace work_order {

namespace {

struct Tahap {
    TahapWo tahap;
    const char16_t *label;
    const char16_t *kode;
};

constexpr Tahap daftarTahap[] = {
    {TahapWo::antre, u"Antre", u"queue"},
    {TahapWo::dikerjakan, u"Dikerjakan", u"work"},
    {TahapWo::menungguPart, u"Menunggu part", u"hold"},
    {TahapWo::siapBayar, u"Siap bayar", u"ready"},
    {TahapWo::selesai, u"Selesai", u"done"},
    {TahapWo::dibatalkan, u"Dibatalkan", u"cancelled"},
};

// Relies on the table having a row for each stage, as the search result is dereferenced directly.
// A new TahapWo value needs its row in daftarTahap too.
const Tahap &cariTahap(TahapWo t) {
    return *std::find_if(std::begin(daftarTahap), std::end(daftarTahap),
                         [t](const Tahap &baris) { return baris.tahap == t; });
}

} // namespace

QString kodeJenis(JenisItem j) {
    return j == JenisItem::jasa ? QStringLiteral("jasa") : QStringLiteral("part");
}

JenisItem jenisDariKode(const QString &kode) {
    return kode == u"jasa" ? JenisItem::jasa : JenisItem::part;
}

QString labelTahap(TahapWo t) {
    return QString::fromUtf16(cariTahap(t).label);
}

QString kodeTahap(TahapWo t) {
    return QString::fromUtf16(cariTahap(t).kode);
}

TahapWo tahapDariKode(const QString &kode) {
    // The match is exact and case-sensitive: "work" gives dikerjakan, while "Work" falls through
    // to antre.
    for (const Tahap &baris : daftarTahap)
        if (kode == QStringView(baris.kode))
            return baris.tahap;
    return TahapWo::antre;
}

} // namespace work_order

qint64 ItemWo::subtotal() const {
    // The discount covers the whole line, so it comes off once, after price and quantity are
    // combined, and not per unit.
    return bulat::kurang(frt::totalBaris(harga, qty), diskon);
}

KlaimGaransi KlaimGaransi::denganBeban(qint64 jumlah) const {
    KlaimGaransi salinan = *this;
    salinan.beban = jumlah;
    return salinan;
}

qint64 WorkOrder::total() const {
    qint64 jumlah = 0;
    for (const ItemWo &item : items)
        jumlah = bulat::tambah(jumlah, item.subtotal());
    return jumlah;
}

qint64 WorkOrder::jumlahSelesai() const {
    // Counts lines, not quantities: a finished line with qty 3 adds 1.
    return std::count_if(items.cbegin(), items.cend(), [](const ItemWo &i) { return i.selesai; });
}

WorkOrder WorkOrder::copyWith(const SalinWo &ubah) const {
    WorkOrder salinan = *this;
    // Each call replaces one field if its member in ubah is present. A field added to SalinWo
    // needs its own call here, or its new value is silently dropped.
    salin::ganti(salinan.catatan, ubah.catatan);
    salin::ganti(salinan.garansi, ubah.garansi);
    salin::ganti(salinan.items, ubah.items);
    salin::ganti(salinan.keluhan, ubah.keluhan);
    salin::ganti(salinan.mekanik, ubah.mekanik);
    salin::ganti(salinan.odometer, ubah.odometer);
    salin::ganti(salinan.tahap, ubah.tahap);
    return salinan;
}
