/*
 * Holds the sample stock and its movement log as two lists that live as long as the process. Each
 * accessor builds its list on the first call and then hands out a reference to that same list, so
 * a change made through one caller is what the next caller reads. The parts come from a table in
 * this code, the movements from mock_part.
 */
#include "data/stok_state.h"

#include "data/mock_part.h"

namespace stok_state {

namespace {

// Other sample sets name some of these: the packages price "Oli mesin 1 L" and
// "Kampas rem depan" from here, and the sample sales sell "Busi", "Filter oli",
// "Kampas rem depan" and "Aki 45 Ah". "Filter udara" is out of stock and
// "Kampas rem belakang" below its minimum, so both stock warnings have a case.
QList<PartStok> partAwal() {
    // Turns one table row into a PartStok. The texts and the numbers each stand side by side with
    // the same type, so two swapped arguments still compile. Row 1 reads as id "p1", shelf A1,
    // stock 24, minimum 10, bought at 58000 and sold at 75000.
    const auto part = [](int n, const char *kode, const char *nama, const char *merek,
                         const char *kategori, const char *rak, qint64 stok, qint64 stokMin,
                         qint64 hargaBeli, qint64 hargaJual, const char *pemasok) {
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
    // Category and supplier texts shared by several rows, so that those rows carry exactly the
    // same spelling.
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

} // namespace

TeramatiDaftar<PartStok> &daftarPart() {
    // Filled once, on the first call; later calls skip partAwal, so stock already changed is not
    // set back to the samples.
    static TeramatiDaftar<PartStok> nilai(partAwal());
    return nilai;
}

TeramatiDaftar<PergerakanStok> &daftarPergerakan() {
    static TeramatiDaftar<PergerakanStok> nilai(mock_part::mockPergerakan());
    return nilai;
}

} // namespace stok_state
