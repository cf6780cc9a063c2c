/*
 * Turns catalogue entries into what a card shows and allows, and cuts a list into pages. One
 * availability figure, from tersedia(), feeds both the stock line and the check for adding to the
 * bill, so both work from the same number. The tone chosen with the stock line becomes a palette
 * colour in a separate step. Nothing here keeps state: results come from the arguments, the
 * palette or the sample catalogue.
 */
#include "screens/kasir/isi_katalog.h"

#include "utils/format.h"
#include "widgets/rakit.h"

#include <QStringList>
#include <algorithm>

namespace isi_katalog {

namespace {

constexpr int halamanPaling = 9999;

using rakit::palet;

} // namespace

qint64 tersedia(const ItemKatalog &k) {
    // With 5 in stock and 2 reserved this gives 3; with 7 reserved it gives 0, not -2.
    return k.stok ? std::max<qint64>(*k.stok - std::max<qint64>(k.dipesan, 0), 0) : 0;
}

BarisStok barisStok(const ItemKatalog &k) {
    if (k.jenis == JenisItem::jasa)
        return {QStringLiteral("Jasa"), NadaStok::biasa};
    if (!k.stok)
        return {QStringLiteral("Stok belum tercatat"), NadaStok::habis};
    const qint64 stok = *k.stok;
    const qint64 dipesan = std::max<qint64>(k.dipesan, 0);
    const qint64 ada = tersedia(k);
    if (ada > 0 && dipesan >= 1)
        return {QStringLiteral("Stok %1 · fisik %2, %3 terpakai")
                    .arg(format::angka(ada), format::angka(stok), format::angka(dipesan)),
                NadaStok::terpakai};
    if (ada > 0)
        return {QStringLiteral("Stok %1").arg(format::angka(ada)), NadaStok::biasa};
    // Nothing is available from here on. Stock 2 with 2 reserved goes on to the last text, while
    // stock 0 reads as sold out even when units are reserved.
    if (dipesan < 1 || stok < 1)
        return {QStringLiteral("Stok habis"), NadaStok::habis};
    return {QStringLiteral("Dipakai WO/nota lain"), NadaStok::habis};
}

QColor warnaStok(NadaStok nada) {
    switch (nada) {
    case NadaStok::terpakai:
        return palet().peringatan;
    case NadaStok::habis:
        return palet().galat;
    case NadaStok::biasa:
        break;
    }
    return palet().teksRedup;
}

bool bisaTambah(const ItemKatalog &k, double diNota, bool terkunci) {
    if (terkunci || k.harga < 1)
        return false;
    // With 3 available, a bill holding 2 passes and one holding 3 does not; a service skips the
    // stock limit.
    return k.jenis == JenisItem::jasa || diNota < static_cast<double>(tersedia(k));
}

QString teksHarga(qint64 harga) {
    return harga < 1 ? QStringLiteral("Belum ada tarif") : format::rupiah(harga);
}

std::optional<ItemKatalog> satuJawaban(const QList<ItemKatalog> &daftar, const QString &kode) {
    const QString dicari = kode.trimmed();
    std::optional<ItemKatalog> senama;
    int jumlahSenama = 0;
    // Counting goes on past the first match, because two entries of the same name must not be
    // settled by their order.
    for (const ItemKatalog &k : daftar)
        if (k.nama.compare(dicari, Qt::CaseInsensitive) == 0 && ++jumlahSenama == 1)
            senama = k;
    if (jumlahSenama == 1)
        return senama;
    if (daftar.size() == 1)
        return daftar.first();
    return std::nullopt;
}

QList<ItemKatalog> saringContoh(JenisItem jenis, const QString &cari,
                                const std::optional<KategoriKatalog> &kategori) {
    QList<ItemKatalog> hasil;
    // Once a category is given, entries without a group drop out, since an empty optional equals
    // no name.
    for (const ItemKatalog &k : master_wo_api::katalogContoh(jenis, cari))
        if (!kategori || k.grup == kategori->nama)
            hasil.append(k);
    return hasil;
}

QList<KategoriKatalog> kategoriContoh(JenisItem jenis) {
    QStringList grup;
    for (const ItemKatalog &k : master_wo_api::katalogContoh(jenis))
        if (k.grup && !k.grup->isEmpty() && !grup.contains(*k.grup))
            grup.append(*k.grup);
    std::sort(grup.begin(), grup.end());
    QList<KategoriKatalog> hasil;
    for (const QString &nama : std::as_const(grup))
        hasil.append({.nama = nama});
    return hasil;
}

Irisan iris(qsizetype total, int halaman, int perHalaman) {
    // Rounds up: 41 entries at 20 a page make 3 pages, so page 5 becomes page 3, starting at 40
    // with 1 entry. An empty list still has page 1. perHalaman must be above 0, as it divides.
    const qsizetype jumlahHalaman =
        std::clamp<qsizetype>((total + perHalaman - 1) / perHalaman, 1, halamanPaling);
    const int tampil = static_cast<int>(std::clamp<qsizetype>(halaman, 1, jumlahHalaman));
    const qsizetype awal = qsizetype(tampil - 1) * perHalaman;
    return {total, tampil, awal, std::clamp<qsizetype>(total - awal, 0, perHalaman)};
}

} // namespace isi_katalog
