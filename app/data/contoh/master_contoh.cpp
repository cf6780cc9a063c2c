/*
 * Implements MasterRepo wholly in memory, starting from small built-in sample lists of parts,
 * services, customers and vehicles. The helpers at the top build those lists, turn ids into names,
 * and search, page, replace and remove records. RepoTiruan holds the current lists: a read filters
 * one of them, and a change builds a new list and assigns it over the old one. Refusals are thrown
 * as ApiException before the list is touched. The repo is shared by everyone who calls repo(), so
 * a change made through one caller is seen by the next, until the program ends.
 */
#include "data/contoh/master_contoh.h"

#include "services/api_galat.h"

#include <algorithm>
#include <functional>

namespace master_contoh {

namespace {

using master_repo::hanyaAngka;
using master_repo::teleponNormal;

// The names are read as UTF-8 and the order given is kept, so a caller that shows the list as it
// comes shows it in this order.
QList<Pilihan> pilihanDari(std::initializer_list<std::pair<qint64, const char *>> daftar) {
    QList<Pilihan> hasil;
    for (const auto &[id, nama] : daftar)
        hasil.append({.id = id, .nama = QString::fromUtf8(nama)});
    return hasil;
}

// Built once, at the first call, so the returned reference stays valid. The ids here (1 to 5) and
// those of kategoriPart (11 to 14) do not overlap: "Rem" is 2 here and 13 there, so an id must be
// looked up in the list of its own kind.
const QList<Pilihan> &kategoriJasa() {
    static const QList<Pilihan> daftar =
        pilihanDari({{1, "Berkala"}, {2, "Rem"}, {3, "Kaki-kaki"}, {4, "Kelistrikan"}, {5, "AC"}});
    return daftar;
}
const QList<Pilihan> &kategoriPart() {
    static const QList<Pilihan> daftar =
        pilihanDari({{11, "Mesin"}, {12, "Oli & Cairan"}, {13, "Rem"}, {14, "Kelistrikan"}});
    return daftar;
}
// Sample parts refer to these ids by number; changing an id here means changing the satuan column
// in partContoh as well.
const QList<Pilihan> &daftarSatuan() {
    static const QList<Pilihan> daftar =
        pilihanDari({{1, "pcs"}, {2, "set"}, {3, "liter"}, {4, "galon"}});
    return daftar;
}
// The tier column of pelangganContoh holds these ids.
const QList<Pilihan> &daftarTier() {
    static const QList<Pilihan> daftar =
        pilihanDari({{1, "Umum"}, {2, "Member Gold"}, {3, "Korporat / Fleet"}});
    return daftar;
}

// No id and an id that is not in the list both give nullopt. With kategoriPart, 12 gives "Oli &
// Cairan"; with kategoriJasa the same 12 gives nullopt.
std::optional<QString> namaDari(const QList<Pilihan> &daftar, std::optional<qint64> id) {
    if (!id)
        return std::nullopt;
    for (const Pilihan &p : daftar)
        if (p.id == *id)
            return p.nama;
    return std::nullopt;
}

// Keeps a missing value apart from an empty one: a null pointer in a sample table becomes nullopt,
// while "" would become a present, empty text.
std::optional<QString> teksAtau(const char *s) {
    return s ? std::optional<QString>(QString::fromUtf8(s)) : std::nullopt;
}

// For optional form fields: "  " is stored as nullopt and " A1 " as "A1", so blanks do not end up
// as a value.
std::optional<QString> isiAtauTidak(const QString &teks) {
    const QString t = teks.trimmed();
    return t.isEmpty() ? std::nullopt : std::optional<QString>(t);
}

// True when at least one field contains the trimmed search text, ignoring case: " oli " finds
// "Filter Oli". A blank search lets every record through, and a field that is nullopt does not
// match.
bool cocok(const QString &cari, std::initializer_list<std::optional<QString>> bidang) {
    const QString jarum = cari.trimmed();
    if (jarum.isEmpty())
        return true;
    return std::any_of(bidang.begin(), bidang.end(), [&](const std::optional<QString> &b) {
        return b && b->contains(jarum, Qt::CaseInsensitive);
    });
}

// Page `halaman` of the records that pass `lolos`, and how many pass: only the page's
// records are copied.
template <typename T>
HalamanMaster<T> halamanSaring(const QList<T> &semua, const std::function<bool(const T &)> &lolos,
                               int halaman) {
    // Pages count from 1. With a page size of 20, page 2 has awal 20 and takes the matches
    // numbered 20 to 39, counted from 0. The cast comes before the multiplication so that it is
    // done in qsizetype.
    const qsizetype awal = qsizetype(halaman - 1) * master_repo::ukuranHalaman;
    HalamanMaster<T> hasil{.total = 0, .ukuranHalaman = master_repo::ukuranHalaman};
    for (const T &r : semua) {
        if (!lolos(r))
            continue;
        // At this point total is the number of matches before this record, so it serves as the
        // record's position. It must be raised after the test, and the loop goes on past the page
        // because total has to cover all matches. A page beyond the end has no rows but the right
        // total.
        if (hasil.total >= awal && hasil.total < awal + master_repo::ukuranHalaman)
            hasil.rows.append(r);
        ++hasil.total;
    }
    return hasil;
}

// Keeps the order of the records that pass.
template <typename T>
QList<T> saring(const QList<T> &semua, const std::function<bool(const T &)> &lolos) {
    QList<T> hasil;
    for (const T &r : semua)
        if (lolos(r))
            hasil.append(r);
    return hasil;
}

// A new list with `rekaman` in front (new) or in place of the record with its id.
template <typename T> QList<T> denganRekaman(QList<T> daftar, const T &rekaman, bool baru) {
    // `daftar` is the function's own copy, so the caller's list stays as it was until the result
    // is assigned. Putting a new record first makes it appear on page 1 of an unfiltered list.
    if (baru) {
        daftar.prepend(rekaman);
        return daftar;
    }
    // When no record has this id, the list comes back unchanged and nothing is added.
    for (T &r : daftar)
        if (r.id == rekaman.id)
            r = rekaman;
    return daftar;
}

// The pointer leads into the list's own storage: use it before that list is changed or replaced,
// and do not pass a temporary list. nullptr when the id is not found.
template <typename T> const T *cariId(const QList<T> &daftar, qint64 id) {
    for (const T &r : daftar)
        if (r.id == id)
            return &r;
    return nullptr;
}

// An id that is not in the list removes nothing, so deleting the same record twice is harmless.
template <typename T> QList<T> tanpaId(const QList<T> &daftar, qint64 id) {
    return saring<T>(daftar, [id](const T &r) { return r.id != id; });
}

// Ids follow the row order: the first row gets id 1 and code "JSA-1001". The komisi number is read
// together with tipe: 10 beside "persen", 15000 beside "nominal".
QList<JasaMaster> jasaContoh() {
    struct Baris {
        const char *nama;
        qint64 kategori, mobil, motor;
        const char *tipe;
        double komisi;
        bool aktif;
    };
    static constexpr Baris baris[] = {
        {"Servis Berkala 10.000 km", 1, 350000, 120000, "persen", 10, true},
        {"Ganti Oli Mesin + Filter", 1, 75000, 35000, "persen", 10, true},
        {"Kuras & Ganti Minyak Rem", 2, 150000, 60000, "nominal", 15000, true},
        {"Ganti Kampas Rem Depan", 2, 200000, 80000, "persen", 10, true},
        {"Spooring & Balancing", 3, 250000, 0, "persen", 8, true},
        {"Cek & Isi Freon AC", 5, 180000, 0, "persen", 10, true},
        {"Ganti Aki", 4, 50000, 25000, "nominal", 10000, true},
        {"Tune Up Mesin", 1, 300000, 100000, "persen", 10, false},
    };
    QList<JasaMaster> hasil;
    qint64 id = 0;
    for (const Baris &b : baris) {
        ++id;
        hasil.append({.id = id,
                      .kode = QStringLiteral("JSA-%1").arg(1000 + id),
                      .nama = QString::fromUtf8(b.nama),
                      .idKategori = b.kategori,
                      .kategori = namaDari(kategoriJasa(), b.kategori),
                      .hargaMobil = b.mobil,
                      .hargaMotor = b.motor,
                      .tipeKomisi = QString::fromLatin1(b.tipe),
                      .nilaiKomisi = b.komisi,
                      .aktif = b.aktif});
    }
    return hasil;
}

// The columns are filled by position, and six numbers stand in a row, so their order matters. Row
// 2 reads: category 11 "Mesin", unit 1 "pcs", bought at 32000, sold at 55000, minimum 5, stock 3.
// That row is below its minimum and row 3 has no stock, so both cases can be seen on screen.
QList<PartMaster> partContoh() {
    struct Baris {
        const char *nama, *merek, *barcode;
        qint64 kategori, satuan, beli, jual, min, stok;
        const char *rak;
        bool aktif;
    };
    static constexpr Baris baris[] = {
        {"Oli Mesin 10W-40 1L", "Shell", nullptr, 12, 3, 62000, 85000, 10, 24, "A1", true},
        {"Filter Oli", "Sakura", "8991234567890", 11, 1, 32000, 55000, 5, 3, "A2", true},
        {"Kampas Rem Depan", "Bendix", nullptr, 13, 2, 210000, 320000, 2, 0, "B1", true},
        {"Minyak Rem DOT 4", "Prestone", nullptr, 12, 1, 38000, 60000, 6, 12, nullptr, true},
        {"Busi Iridium", "NGK", nullptr, 14, 1, 65000, 98000, 8, 16, "C3", true},
        {"Aki Kering 45Ah", "GS Astra", nullptr, 14, 1, 720000, 890000, 2, 4, nullptr, false},
    };
    QList<PartMaster> hasil;
    qint64 id = 0;
    for (const Baris &b : baris) {
        ++id;
        hasil.append({.id = id,
                      .sku = QStringLiteral("PRT-%1").arg(1000 + id),
                      .barcode = teksAtau(b.barcode),
                      .nama = QString::fromUtf8(b.nama),
                      .merek = teksAtau(b.merek),
                      .idKategori = b.kategori,
                      .kategori = namaDari(kategoriPart(), b.kategori),
                      .idSatuan = b.satuan,
                      .satuan = namaDari(daftarSatuan(), b.satuan),
                      .hargaBeli = b.beli,
                      .hargaJual = b.jual,
                      .stokMin = b.min,
                      .stok = b.stok,
                      .lokasiRak = teksAtau(b.rak),
                      .aktif = b.aktif});
    }
    return hasil;
}

// The row order gives the ids, and kendaraanContoh names its owners by those ids, so moving or
// inserting a row here gives the vehicles to other customers. The code is padded to four digits:
// id 1 gives "C-0101".
QList<PelangganMaster> pelangganContoh() {
    struct Baris {
        const char *nama, *telepon, *tipe;
        qint64 tier;
        const char *alamat, *catatan;
        qint64 kendaraan;
    };
    static constexpr Baris baris[] = {
        {"Budi Santoso", "081234560001", "individu", 1, "Jl. Melati 12, Bandung", nullptr, 2},
        {"Siti Rahmawati", "081298760002", "individu", 2, nullptr, nullptr, 1},
        {"PT Sinar Logistik", "021555000103", "perusahaan", 3, "Kawasan Industri Blok C-7",
         "Tagihan ke bagian keuangan", 5},
        {"Andi Wijaya", "085712340004", "individu", 1, nullptr, nullptr, 1},
        {"Dewi Lestari", "087811110005", "individu", 1, nullptr, nullptr, 1},
    };
    QList<PelangganMaster> hasil;
    qint64 id = 0;
    for (const Baris &b : baris) {
        ++id;
        hasil.append({.id = id,
                      .kode = QStringLiteral("C-%1").arg(100 + id, 4, 10, QLatin1Char('0')),
                      .nama = QString::fromUtf8(b.nama),
                      .telepon = QString::fromLatin1(b.telepon),
                      .idTier = b.tier,
                      .tier = namaDari(daftarTier(), b.tier),
                      .tipe = QString::fromLatin1(b.tipe),
                      .alamat = teksAtau(b.alamat),
                      .catatan = teksAtau(b.catatan),
                      .jumlahKendaraan = b.kendaraan});
    }
    return hasil;
}

// Only the owners matter: a customer who still owns one cannot be deleted.
QList<KendaraanMaster> kendaraanContoh() {
    return {
        {.id = 1,
         .plat = QStringLiteral("D 1234 ABC"),
         .jenis = QStringLiteral("mobil"),
         .idPelanggan = 1},
        {.id = 2,
         .plat = QStringLiteral("D 5678 XY"),
         .jenis = QStringLiteral("motor"),
         .idPelanggan = 1},
        {.id = 3,
         .plat = QStringLiteral("B 2468 KLM"),
         .jenis = QStringLiteral("mobil"),
         .idPelanggan = 2},
        {.id = 4,
         .plat = QStringLiteral("B 9001 SL"),
         .jenis = QStringLiteral("mobil"),
         .idPelanggan = 3,
         .label = QStringLiteral("Armada 1")},
        {.id = 5,
         .plat = QStringLiteral("B 9002 SL"),
         .jenis = QStringLiteral("mobil"),
         .idPelanggan = 3,
         .label = QStringLiteral("Armada 2")},
    };
}

// The methods await nothing, so each runs through in one go. An ApiException thrown in one is kept
// by its task and reaches the caller when the task is awaited.
class RepoTiruan final : public MasterRepo {
public:
    QCoro::Task<QList<Pilihan>> kategori(QString jenis) override {
        // Any text other than "jasa" gives the part categories.
        co_return jenis == QLatin1String("jasa") ? kategoriJasa() : kategoriPart();
    }
    QCoro::Task<QList<Pilihan>> satuan() override { co_return daftarSatuan(); }
    QCoro::Task<QList<Pilihan>> tipePelanggan() override { co_return daftarTier(); }

    QCoro::Task<HalamanMaster<PartMaster>> daftarPart(int halaman, std::optional<qint64> idKategori,
                                                      QString cari) override {
        co_return halamanSaring<PartMaster>(
            part(),
            [&](const PartMaster &p) {
                // Without idKategori every category passes; with one, both the category and the
                // search must match. The lambda may capture by reference because halamanSaring has
                // finished with it before it returns.
                return (!idKategori || p.idKategori == idKategori) &&
                       cocok(cari, {p.nama, p.sku, p.barcode, p.merek});
            },
            halaman);
    }
    QCoro::Task<void> simpanPart(IsiPart isi) override {
        // `lama` is the stored part being edited, or nullptr for a new one. It points into part_,
        // so it must not be read after part_ is assigned below.
        const PartMaster *lama = isi.id ? cariId(part(), *isi.id) : nullptr;
        const qint64 id = isi.id ? *isi.id : ++idTerakhir_;
        const QString sku = isi.sku.value_or(QString()).trimmed();
        // An edit keeps the stored sku, stock and active flag, whatever the form holds: a part
        // with 24 in stock still has 24 afterwards, since stokAwal counts only for a new part. A
        // new part takes the typed sku, or one made from its id when that is blank. Category and
        // unit names are looked up now and stored beside their ids.
        PartMaster p{
            .id = id,
            .sku = lama            ? lama->sku
                   : sku.isEmpty() ? QStringLiteral("PRT-%1").arg(id)
                                   : sku,
            .barcode = isiAtauTidak(isi.barcode),
            .nama = isi.nama.trimmed(),
            .merek = isiAtauTidak(isi.merek),
            .idKategori = isi.idKategori,
            .kategori = namaDari(kategoriPart(), isi.idKategori),
            .idSatuan = isi.idSatuan,
            .satuan = namaDari(daftarSatuan(), isi.idSatuan),
            .hargaBeli = isi.hargaBeli,
            .hargaJual = isi.hargaJual,
            .stokMin = isi.stokMin,
            .stok = lama ? lama->stok : isi.stokAwal,
            .lokasiRak = isiAtauTidak(isi.lokasiRak),
            .aktif = lama ? lama->aktif : true,
        };
        part_ = denganRekaman(part(), p, !isi.id);
        // With no await in the body, this co_return is what makes the function a coroutine; it
        // cannot be dropped as redundant.
        co_return;
    }
    QCoro::Task<bool> ubahStatusPart(qint64 id) override { co_return balik(part_, part(), id); }
    QCoro::Task<void> hapusPart(qint64 id) override {
        // One unit in stock is enough to refuse: sample part 2, with 3 units, stays, while part 3,
        // with 0, can be deleted. An unknown id passes this test and then removes nothing.
        if (const PartMaster *p = cariId(part(), id); p && p->stok >= 1)
            throw ApiException(
                409, QStringLiteral("stok_masih_ada"),
                QStringLiteral("Part tidak dapat dihapus karena masih punya stok %1 unit di "
                               "gudang. Habiskan/pindahkan dulu stoknya, atau nonaktifkan part "
                               "ini kalau sudah tidak dipakai.")
                    .arg(p->stok));
        part_ = tanpaId(part(), id);
        co_return;
    }

    QCoro::Task<HalamanMaster<JasaMaster>> daftarJasa(int halaman, std::optional<qint64> idKategori,
                                                      QString cari) override {
        co_return halamanSaring<JasaMaster>(
            jasa(),
            [&](const JasaMaster &j) {
                return (!idKategori || j.idKategori == idKategori) && cocok(cari, {j.nama, j.kode});
            },
            halaman);
    }
    QCoro::Task<void> simpanJasa(IsiJasa isi) override {
        const JasaMaster *lama = isi.id ? cariId(jasa(), *isi.id) : nullptr;
        const qint64 id = isi.id ? *isi.id : ++idTerakhir_;
        // As with parts, an edit keeps the stored code and active flag; the other fields come from
        // the form.
        JasaMaster j{
            .id = id,
            .kode = lama ? lama->kode : QStringLiteral("JSA-%1").arg(id),
            .nama = isi.nama.trimmed(),
            .idKategori = isi.idKategori,
            .kategori = namaDari(kategoriJasa(), isi.idKategori),
            .hargaMobil = isi.hargaMobil,
            .hargaMotor = isi.hargaMotor,
            .tipeKomisi = isi.tipeKomisi,
            .nilaiKomisi = isi.nilaiKomisi,
            .aktif = lama ? lama->aktif : true,
        };
        jasa_ = denganRekaman(jasa(), j, !isi.id);
        co_return;
    }
    QCoro::Task<bool> ubahStatusJasa(qint64 id) override { co_return balik(jasa_, jasa(), id); }
    QCoro::Task<void> hapusJasa(qint64 id) override {
        // Unlike parts and customers, a service is removed without any condition.
        jasa_ = tanpaId(jasa(), id);
        co_return;
    }

    QCoro::Task<HalamanMaster<PelangganMaster>>
    daftarPelanggan(int halaman, QString cari, std::optional<QString> status) override {
        // Worked out once here rather than for each customer in the filter.
        const QString digitCari = hanyaAngka(cari);
        co_return halamanSaring<PelangganMaster>(
            pelanggan(),
            [&](const PelangganMaster &p) {
                // No status shows both kinds; "aktif" shows the active customers, and any other
                // text the inactive ones.
                if (status && p.aktif != (*status == QLatin1String("aktif")))
                    return false;
                // The search is tried as typed on the name and the phone digits, then by its own
                // digits on the stored phone, so a number typed with separators can still match.
                // The isEmpty test is needed because contains() is true for an empty text: without
                // it, a search with no digits would match every customer.
                return cocok(cari, {p.nama, hanyaAngka(p.telepon)}) ||
                       (!digitCari.isEmpty() && p.telepon.contains(digitCari));
            },
            halaman);
    }
    QCoro::Task<std::optional<PelangganMaster>> simpanPelanggan(IsiPelanggan isi) override {
        const QString telepon = teleponNormal(isi.telepon);
        // Compares the normalised number with the stored ones and skips the customer being edited,
        // so saving with an unchanged number is not refused. This comes before an id is taken, so
        // a refused save leaves both the list and the counter alone.
        for (const PelangganMaster &p : pelanggan())
            if (p.telepon == telepon && (!isi.id || p.id != *isi.id))
                throw ApiException(422, QStringLiteral("validasi"),
                                   QStringLiteral("Nomor HP sudah dipakai pelanggan lain."));
        const PelangganMaster *lama = isi.id ? cariId(pelanggan(), *isi.id) : nullptr;
        const qint64 id = isi.id ? *isi.id : ++idTerakhir_;
        PelangganMaster p{
            .id = id,
            .kode = lama ? lama->kode : QStringLiteral("C-%1").arg(id, 4, 10, QLatin1Char('0')),
            .nama = isi.nama.trimmed(),
            .telepon = telepon,
            .idTier = isi.idTier,
            .tier = namaDari(daftarTier(), isi.idTier),
            .tipe = isi.tipe,
            .alamat = isiAtauTidak(isi.alamat),
            .catatan = isiAtauTidak(isi.catatan),
            .jumlahKendaraan = lama ? lama->jumlahKendaraan : 0,
            .aktif = lama ? lama->aktif : true,
        };
        pelanggan_ = denganRekaman(pelanggan(), p, !isi.id);
        // Returns the record as built, which gives the caller the id and code of a new customer.
        co_return p;
    }
    QCoro::Task<bool> ubahStatusPelanggan(qint64 id) override {
        co_return balik(pelanggan_, pelanggan(), id);
    }
    QCoro::Task<void> hapusPelanggan(qint64 id) override {
        // The vehicle list decides, not jumlahKendaraan: sample customers 1 to 3 own vehicles
        // there and are refused, 4 and 5 can be deleted.
        const QList<KendaraanMaster> &kendaraan = kendaraanTerdaftar();
        if (std::any_of(kendaraan.begin(), kendaraan.end(),
                        [id](const KendaraanMaster &k) { return k.idPelanggan == id; }))
            throw ApiException(
                409, QStringLiteral("masih_ada_kendaraan"),
                QStringLiteral("Pelanggan masih punya kendaraan terdaftar. Hapus atau pindahkan "
                               "kendaraannya dulu."));
        pelanggan_ = tanpaId(pelanggan(), id);
        co_return;
    }

private:
    // Each list is filled at its first use and keeps every change from then on.
    const QList<PartMaster> &part() { return isi(part_, partContoh); }
    const QList<JasaMaster> &jasa() { return isi(jasa_, jasaContoh); }
    const QList<PelangganMaster> &pelanggan() { return isi(pelanggan_, pelangganContoh); }
    const QList<KendaraanMaster> &kendaraanTerdaftar() { return isi(kendaraan_, kendaraanContoh); }

    template <typename T>
    static const QList<T> &isi(std::optional<QList<T>> &daftar, QList<T> (*contoh)()) {
        // Tests whether the list was ever filled, not whether it is empty: after the last record
        // is deleted the list is empty but present, so the samples do not come back.
        if (!daftar)
            daftar = contoh();
        return *daftar;
    }

    // Replaces the record `id` by its copy with the flag negated; the new flag.
    template <typename T>
    static bool balik(std::optional<QList<T>> &simpan, QList<T> daftar, qint64 id) {
        // Stays false when no record has the id; the list is then stored back with the same
        // content.
        bool aktif = false;
        for (T &r : daftar)
            if (r.id == id) {
                r.aktif = !r.aktif;
                aktif = r.aktif;
            }
        // `daftar` is a separate copy of the list held in `simpan`, so moving it there does not
        // overwrite what is being read.
        simpan = std::move(daftar);
        return aktif;
    }

    // One counter for new parts, services and customers, raised before use, so the first new
    // record gets 1001. Starting there keeps new ids clear of the sample ids, which count up from
    // 1.
    qint64 idTerakhir_ = 1000;
    std::optional<QList<PartMaster>> part_;
    std::optional<QList<JasaMaster>> jasa_;
    std::optional<QList<PelangganMaster>> pelanggan_;
    std::optional<QList<KendaraanMaster>> kendaraan_;
};

} // namespace

// Created at the first call and held by the static pointer, so it outlives its callers and keeps
// their changes even when none of them holds it.
std::shared_ptr<MasterRepo> repo() {
    static const std::shared_ptr<MasterRepo> contoh = std::make_shared<RepoTiruan>();
    return contoh;
}

} // namespace master_contoh
