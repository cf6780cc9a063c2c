/*
 * Keeps the parts with their stock and the log of stock movements, and moves units for sales,
 * voids, returns and warranty claims. Each move looks the part up by name, replaces the parts list
 * with a changed copy and then logs the movement. A sale may take fewer units than its lines ask
 * for, so what really left is remembered per sale code and part name, and voids and returns give
 * back no more than that. Taking units never reports a shortage: a caller that must refuse one
 * asks galatStokPengganti before catatReturStok.
 */
#include "data/keadaan/stok_state.h"

#include "data/contoh/mock_part.h"
#include "utils/bulat.h"

#include <QHash>
#include <algorithm>

namespace stok_state {

namespace {

// Other sample sets name some of these: the packages price "Oli mesin 1 L" and
// "Kampas rem depan" from here, and the sample sales sell "Busi", "Filter oli",
// "Kampas rem depan" and "Aki 45 Ah". "Filter udara" is out of stock and
// "Kampas rem belakang" below its minimum, so both stock warnings have a case.
QList<PartStok> partAwal() {
    const auto part = [](int n, const char *kode, const char *nama, const char *merek,
                         const char *kategori, const char *rak, qint64 stok, qint64 stokMin,
                         qint64 hargaBeli, qint64 hargaJual, const char *pemasok) {
        // Filled by position: the four numbers share one type, so swapping stock with minimum or
        // buying with selling price would still compile.
        return PartStok{QStringLiteral("p%1").arg(n),
                        QString::fromUtf8(kode),
                        QString::fromUtf8(nama),
                        QString::fromUtf8(merek),
                        QString::fromUtf8(kategori),
                        QString::fromUtf8(rak),
                        stok,
                        stokMin,
                        hargaBeli,
                        hargaJual,
                        QString::fromUtf8(pemasok)};
    };
    const char *oli = "Oli & cairan";
    const char *pelumas = "CV Tirtavena Pelumas";
    const char *onderdil = "UD Sarinaka Onderdil";
    const char *listrik = "PT Volterra Niaga Arunika";
    return {
        part(1, "OLI-1L", "Oli mesin 1 L", "Lubrexa", oli, "A1", 24, 10, 58000, 75000, pelumas),
        part(2, "OLI-GR", "Oli gardan 120 ml", "Lubrexa", oli, "A2", 18, 6, 14000, 19000, pelumas),
        part(3, "CRN-RD", "Air radiator 1 L", "Sejukra", oli, "A3", 15, 5, 16000, 22000, pelumas),
        part(4, "REM-KD", "Kampas rem depan", "Kampora", "Rem", "B1", 12, 4, 52000, 75000,
             onderdil),
        part(5, "REM-KB", "Kampas rem belakang", "Kampora", "Rem", "B2", 3, 4, 47000, 65000,
             onderdil),
        part(6, "REM-MR", "Minyak rem 300 ml", "Kampora", "Rem", "B3", 10, 4, 28000, 38000,
             onderdil),
        part(7, "BSI-IR", "Busi", "Voltanis", "Kelistrikan", "C1", 30, 10, 22000, 35000, listrik),
        part(8, "AKI-45", "Aki 45 Ah", "Voltanis", "Kelistrikan", "C2", 6, 2, 560000, 720000,
             listrik),
        part(9, "LMP-H4", "Lampu depan H4", "Voltanis", "Kelistrikan", "C3", 9, 3, 32000, 45000,
             listrik),
        part(10, "FLT-OL", "Filter oli", "Saringa", "Filter", "D1", 20, 8, 30000, 45000, onderdil),
        part(11, "FLT-UD", "Filter udara", "Saringa", "Filter", "D2", 0, 4, 62000, 95000, onderdil),
        part(12, "BAN-17", "Ban luar 80/90-17", "Rodavia", "Ban", "E1", 8, 4, 185000, 240000,
             onderdil),
        part(13, "AC-FRN", "Freon AC R134a", "Sejukra", "AC", "F1", 5, 2, 130000, 180000, pelumas),
        part(14, "TRM-VB", "V-belt CVT", "Gigantra", "Transmisi", "G1", 7, 3, 98000, 135000,
             onderdil),
    };
}

// Whole units, cut toward zero on the decimal the quantity was written as, so that
// a quantity summed to 2.9999999 in binary still counts as 3.
qint64 unitUtuh(double qty) {
    // Works in millionths: 2.5 becomes 2500000 and the whole-number division leaves 2. A negative
    // quantity gives 0, so that a line cannot move stock the wrong way.
    constexpr qint64 juta = 1000000;
    return std::max<qint64>(0, bulat::kaliBagi(juta, qty) / juta);
}

using Ambilan = QHash<QString, qint64>; // units per part name

// What each sale recorded here took and has not given back yet.
QHash<QString, Ambilan> &ambilanPenjualan() {
    // A sale with an entry is limited by it, even when it holds nothing; a sale without one has no
    // limit and gives back its full line quantities.
    static QHash<QString, Ambilan> ambilan;
    return ambilan;
}

// `stok` is the new stock itself, not a difference. An id that no part has leaves the contents as
// they were.
void perbaruiPart(const QString &id, qint64 stok) {
    QList<PartStok> baru = daftarPart().nilai();
    for (PartStok &p : baru) {
        if (p.id == id)
            p = p.copyWith(stok);
    }
    daftarPart().setel(baru);
}

// `jumlah` is the number of units moved, and `tipe` alone tells the direction. `p` may be the part
// as it was before the move, as only its id and name are used.
void catatGerak(const PartStok &p, TipePergerakan tipe, qint64 jumlah, const QString &catatan) {
    daftarPergerakan().setel(daftarPergerakan().nilai() +
                             QList<PergerakanStok>{{.idPart = p.id,
                                                    .namaPart = p.nama,
                                                    .tipe = tipe,
                                                    .jumlah = jumlah,
                                                    .waktu = QDateTime::currentDateTime(),
                                                    .catatan = catatan}});
}

// Takes up to `unit` of the part named; the units taken.
qint64 keluarkan(const QString &nama, qint64 unit, const QString &catatan) {
    const std::optional<PartStok> p = cariPartByNama(nama);
    // With 3 in stock and 5 asked for, 3 are taken and returned. An unknown name takes 0, and a
    // move of nothing is not logged.
    const qint64 diambil = p ? std::min(unit, p->stok) : 0;
    if (diambil > 0) {
        perbaruiPart(p->id, p->stok - diambil);
        catatGerak(*p, TipePergerakan::keluar, diambil, catatan);
    }
    return diambil;
}

void masukkan(const QString &nama, qint64 unit, const QString &catatan) {
    const std::optional<PartStok> p = cariPartByNama(nama);
    if (!p)
        return;
    perbaruiPart(p->id, p->stok + unit);
    catatGerak(*p, TipePergerakan::masuk, unit, catatan);
}

bool barisPart(const ItemNota &b) {
    return b.jenis == JenisItem::part;
}

// The units each line gives back to stock for sale `kodeJual`: a part line its
// whole quantity, at most what the sale still holds of that part (used up in
// line order); a service line none.
QList<qint64> unitKembali(const QString &kodeJual, const QList<ItemNota> &baris) {
    const auto tercatat = ambilanPenjualan().constFind(kodeJual);
    std::optional<Ambilan> sisa;
    // A copy is used up here, not the record itself, so that galatStokPengganti can ask without
    // changing what the sale holds.
    if (tercatat != ambilanPenjualan().cend())
        sisa = *tercatat;
    QList<qint64> unit;
    for (const ItemNota &b : baris) {
        qint64 n = barisPart(b) ? unitUtuh(b.qty) : 0;
        if (sisa) {
            // If the sale holds 3 of a part and two lines return 2 each, the first gives 2 and the
            // second 1. A part the sale never took starts at 0 and gives nothing.
            qint64 &dipegang = (*sisa)[b.nama];
            n = std::min(n, dipegang);
            dipegang -= n;
        }
        unit.append(n);
    }
    return unit;
}

// Gives the part lines back into stock under `catatan` and lowers what the sale holds.
void kembalikan(const QString &kodeJual, const QList<ItemNota> &baris, const QString &catatan) {
    // Worked out for all lines before the record is lowered; doing both in one pass would count
    // the same units twice.
    const QList<qint64> unit = unitKembali(kodeJual, baris);
    const auto tercatat = ambilanPenjualan().find(kodeJual);
    for (qsizetype i = 0; i < baris.size(); ++i) {
        if (unit[i] <= 0)
            continue;
        // Lowering the record is what stops a second return: after 2 of 3 units came back, a void
        // of the sale gives only 1. The iterator stays valid because the loop adds no sale to the
        // hash.
        if (tercatat != ambilanPenjualan().end())
            (*tercatat)[baris[i].nama] -= unit[i];
        masukkan(baris[i].nama, unit[i], catatan);
    }
}

// Takes what is there and drops the count. These units are not recorded under a sale, so they do
// not raise what it can give back.
void keluarkanPart(const QList<ItemNota> &baris, const QString &catatan) {
    for (const ItemNota &b : baris) {
        if (barisPart(b))
            keluarkan(b.nama, unitUtuh(b.qty), catatan);
    }
}

} // namespace

TeramatiDaftar<PartStok> &daftarPart() {
    static TeramatiDaftar<PartStok> nilai(partAwal());
    return nilai;
}

TeramatiDaftar<PergerakanStok> &daftarPergerakan() {
    static TeramatiDaftar<PergerakanStok> nilai(mock_part::mockPergerakan());
    return nilai;
}

std::optional<PartStok> cariPartByNama(const QString &nama) {
    const QList<PartStok> &part = daftarPart().nilai();
    // The match is exact, and of two parts with the same name only the first is found, so stock
    // moves rely on distinct names.
    const auto it =
        std::find_if(part.begin(), part.end(), [&](const PartStok &p) { return p.nama == nama; });
    // A copy, because callers still use the part after perbaruiPart has replaced the list it came
    // from.
    return it == part.end() ? std::nullopt : std::optional<PartStok>(*it);
}

void catatPenjualanStok(const QString &kodeJual, const QList<ItemNota> &baris) {
    // Creates the entry even when nothing can be taken, so that a later void gives back nothing
    // instead of the full lines. The reference holds only while no other sale is added to the
    // hash; keluarkan does not touch it.
    Ambilan &diambil = ambilanPenjualan()[kodeJual];
    const QString catatan = QStringLiteral("Penjualan ") + kodeJual;
    for (const ItemNota &b : baris) {
        if (barisPart(b))
            diambil[b.nama] += keluarkan(b.nama, unitUtuh(b.qty), catatan);
    }
}

void kembalikanPenjualanStok(const QString &kodeJual, const QList<ItemNota> &baris) {
    kembalikan(kodeJual, baris, QStringLiteral("Void nota ") + kodeJual);
}

// Plays the exchange through without changing anything and returns the message for the first
// replacement line that stock cannot cover. With 1 in stock and 2 coming back, 3 are available: a
// first line of 2 passes and leaves 1, and a second line of 2 is refused with 1 available.
std::optional<QString> galatStokPengganti(const QString &kodeJual,
                                          const QList<ItemNota> &dikembalikan,
                                          const QList<ItemNota> &pengganti) {
    const QList<qint64> kembali = unitKembali(kodeJual, dikembalikan);
    Ambilan tersedia;
    for (const ItemNota &b : pengganti) {
        // Service lines and names missing from the parts list are not checked.
        const std::optional<PartStok> p = barisPart(b) ? cariPartByNama(b.nama) : std::nullopt;
        if (!p)
            continue;
        // Filled once per name, so that later lines of the same part see what earlier ones left.
        if (!tersedia.contains(b.nama)) {
            qint64 ada = p->stok;
            for (qsizetype i = 0; i < dikembalikan.size(); ++i)
                ada += dikembalikan[i].nama == b.nama ? kembali[i] : 0;
            tersedia.insert(b.nama, ada);
        }
        qint64 &ada = tersedia[b.nama];
        // Compares the quantity as entered, not its whole units: 2.5 against 2 is refused,
        // although only 2 units would be taken.
        if (b.qty > static_cast<double>(ada))
            return QStringLiteral("Stok ") + b.nama +
                   QStringLiteral(" tidak cukup untuk barang pengganti (tersedia ") +
                   QString::number(ada) + QStringLiteral(").");
        ada -= unitUtuh(b.qty);
    }
    return std::nullopt;
}

void catatReturStok(const QString &kodeRetur, const QString &kodeJual,
                    const QList<ItemNota> &dikembalikan, const QList<ItemNota> &pengganti) {
    // The returned units go in first, since galatStokPengganti counts them as available for the
    // replacement; the other way round, the replacement could come up short.
    kembalikan(kodeJual, dikembalikan, QStringLiteral("Retur ") + kodeRetur);
    keluarkanPart(pengganti, QStringLiteral("Barang pengganti retur ") + kodeRetur);
}

void catatGaransiStok(const QString &kodeWo, const QList<ItemNota> &baris) {
    keluarkanPart(baris, QStringLiteral("Klaim garansi ") + kodeWo);
}

} // namespace stok_state
