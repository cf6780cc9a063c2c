#pragma once
// What the catalogue's cards and pages show, apart from their widgets: an entry's stock line
// and price, whether it can go on the bill, the sample catalogue of design mode, and the
// slice of a list one page shows.

#include "data/api/master_wo_api.h"
#include "models/kasir.h"

#include <QColor>
#include <QList>
#include <QString>
#include <optional>

namespace isi_katalog {

// Units that can still be sold; a part without a stock figure counts as none. Reserved
// units below 0 mean nothing.
qint64 tersedia(const ItemKatalog &k);

enum class NadaStok { biasa, terpakai, habis };

struct BarisStok {
    QString teks;
    NadaStok nada;
};

BarisStok barisStok(const ItemKatalog &k);
QColor warnaStok(NadaStok nada);
// Whether one more of `k` can go on a bill that holds `diNota` of it.
bool bisaTambah(const ItemKatalog &k, double diNota, bool terkunci);
// The price, or "Belum ada tarif" for none.
QString teksHarga(qint64 harga);

// The one entry of a search's reply that a code entered whole stands for: the only entry
// named as the code (either case), else the only entry of the reply; none when there are
// several or none. The reply comes from the server's search by SKU, barcode and name, so
// an entry's name is all that can be compared here.
std::optional<ItemKatalog> satuJawaban(const QList<ItemKatalog> &daftar, const QString &kode);

// The sample entries of that kind whose name holds `cari` (either case), of `kategori`.
QList<ItemKatalog> saringContoh(JenisItem jenis, const QString &cari,
                                const std::optional<KategoriKatalog> &kategori);
// The sample entries' groups of that kind, sorted.
QList<KategoriKatalog> kategoriContoh(JenisItem jenis);

struct Irisan {
    qsizetype total = 0; // entries of the whole list
    int halaman = 1;     // the page shown, after clamping
    qsizetype awal = 0;
    qsizetype jumlah = 0;
};

// Page `halaman` of `total` entries, `perHalaman` a page; out-of-range pages are clamped.
Irisan iris(qsizetype total, int halaman, int perHalaman);

} // namespace isi_katalog
