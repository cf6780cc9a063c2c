/*
 * Reads and writes the master lists of parts, services and customers through the API client, or
 * through the sample repository when there is no client, and settles writes whose reply was lost.
 * A guarded write goes through penjagaRekaman: kirimTulis sends it by way of masterRepo, and
 * periksaTulis searches the list to learn whether an earlier attempt took effect. What differs
 * between the kinds sits in a Pencari of function pointers, so the checks are templates written
 * once. The journal form of an input also serves to compare two copies of a record and to merge a
 * user's edit onto a newer copy.
 */
#include "data/api/master_repo.h"

#include "data/contoh/master_contoh.h"
#include "services/api_klien.h"
#include "services/layanan.h"
#include "utils/json_baca.h"
#include "utils/json_tulis.h"
#include "utils/kueri.h"

#include <QJsonObject>
#include <QStringList>
#include <algorithm>

namespace {

// ---- server variant ------------------------------------------------------------------------
// The repository object is made for one call and may be gone before its reply: every
// coroutine here holds the client in its own frame, never the repository.

const QString jalurPart = QStringLiteral("/master/parts");
const QString jalurJasa = QStringLiteral("/master/services");
const QString jalurPelanggan = QStringLiteral("/master/customers");

// Record 12 of /master/parts gives "/master/parts/12"; the status calls append "/status" to that.
QString jalurId(const QString &dasar, qint64 id) {
    return dasar + QLatin1Char('/') + QString::number(id);
}

// The page and its size go into each list query. The search text is left out when nothing remains
// after trimming, and the category when none is chosen, so an empty search box asks for the plain
// list.
kueri::Kueri kueriCari(const QString &cari, int halaman, std::optional<qint64> idKategori) {
    kueri::Kueri q(kueri::NilaiKosong::kunciSaja);
    const QString kata = cari.trimmed();
    if (!kata.isEmpty())
        q.tambah(QStringLiteral("q"), kata);
    q.tambah(QStringLiteral("page"), halaman);
    q.tambah(QStringLiteral("page_size"), master_repo::ukuranHalaman);
    if (idKategori)
        q.tambah(QStringLiteral("category_id"), *idKategori);
    return q;
}

// The path, method and body are taken by value, so they live in this coroutine's frame and not in
// the caller's, whose temporaries may be gone while the request is under way.
QCoro::Task<QJsonValue> kirim(ApiKlien *klien, QString jalur, QByteArray metode = "GET",
                              BadanPermintaan badan = {}) {
    QCoro::Task<QJsonValue> tugas =
        klien->ambil(std::move(jalur), std::move(metode), std::move(badan));
    co_return co_await std::move(tugas);
}

QCoro::Task<QList<Pilihan>> pilihanApi(ApiKlien *klien, QString jalur) {
    const QJsonValue data = co_await kirim(klien, std::move(jalur));
    QList<Pilihan> hasil;
    for (const QJsonValue &v : json_baca::daftar(data, "daftar pilihan"))
        hasil.append(Pilihan::dariJson(json_baca::objek(v, "pilihan")));
    co_return hasil;
}

// `bacaBaris` is a plain function pointer: it can be kept across the wait without owning or
// outliving anything, which a capturing lambda passed by reference could not promise.
template <typename T>
QCoro::Task<HalamanMaster<T>> halamanApi(ApiKlien *klien, QString jalur,
                                         T (*bacaBaris)(const QJsonObject &)) {
    const QJsonValue data = co_await kirim(klien, std::move(jalur));
    co_return HalamanMaster<T>::dariJson(json_baca::objek(data, "halaman"), bacaBaris);
}

// For writes whose reply holds nothing the caller needs. The reply is still awaited, so a failed
// request reaches the caller as an exception and is not lost with the value.
QCoro::Task<void> kirimAbaikan(ApiKlien *klien, QString jalur, QByteArray metode,
                               BadanPermintaan badan = {}) {
    co_await kirim(klien, std::move(jalur), std::move(metode), std::move(badan));
}

// The request carries no wanted state. The state after the switch is read from the reply, so the
// screen shows what the server decided even if its own copy of the row was old.
QCoro::Task<bool> statusApi(ApiKlien *klien, QString jalur, bool wajibAngka) {
    const QJsonValue data = co_await kirim(klien, std::move(jalur), "POST");
    co_return master_repo::aktifDariStatus(data, wajibAngka);
}

using json_tulis::atauNull;

// One body for both new and changed parts; the texts are trimmed here, so the comparisons in
// memuatPart trim the typed side as well.
json_tulis::Objek badanPart(const IsiPart &isi) {
    json_tulis::Objek o{
        {"name", isi.nama.trimmed()},
        {"barcode", isi.barcode.trimmed()},
        {"category_id", atauNull(isi.idKategori)},
        {"unit_id", atauNull(isi.idSatuan)},
        {"brand", isi.merek.trimmed()},
        {"cost_price", isi.hargaBeli},
        {"sell_price", isi.hargaJual},
        {"min_stock", isi.stokMin},
        {"shelf_location", isi.lokasiRak.trimmed()},
    };
    // An update stops here: the SKU and the opening stock are sent only when the part is created.
    if (isi.id)
        return o;
    // A blank SKU is left out altogether and not sent as empty text.
    const QString sku = isi.sku.value_or(QString()).trimmed();
    if (!sku.isEmpty())
        o.tambah("sku", sku);
    // Zero, the usual case of no opening stock, is expressed by leaving the member out.
    if (isi.stokAwal > 0)
        o.tambah("initial_stock", isi.stokAwal);
    return o;
}

// `commission_value` keeps its fraction ("10.0").
json_tulis::Objek badanJasa(const IsiJasa &isi) {
    return {
        {"name", isi.nama.trimmed()},
        {"category_id", atauNull(isi.idKategori)},
        {"price_car", isi.hargaMobil},
        {"price_moto", isi.hargaMotor},
        {"commission_type", isi.tipeKomisi},
        {"commission_value", json_tulis::Nilai::pecahan(isi.nilaiKomisi)},
    };
}

// A blank address or note is still passed, as empty text, so clearing one in the form is part of
// the update.
json_tulis::Objek badanPelanggan(const IsiPelanggan &isi) {
    return {
        {"name", isi.nama.trimmed()},      {"phone", isi.telepon.trimmed()},
        {"tier_id", isi.idTier},           {"customer_type", isi.tipe},
        {"address", isi.alamat.trimmed()}, {"note", isi.catatan.trimmed()},
    };
}

// Creates with POST when the input has no id, else updates that id with PUT. Only a creation can
// give a record back.
QCoro::Task<std::optional<PelangganMaster>> simpanPelangganApi(ApiKlien *klien, IsiPelanggan isi) {
    const bool baru = !isi.id;
    const QString jalur = baru ? jalurPelanggan : jalurId(jalurPelanggan, *isi.id);
    const QJsonValue data =
        co_await kirim(klien, jalur, baru ? "POST" : "PUT", badanPelanggan(isi));
    // None means the save was accepted but there is no new record to hand over: it was an update,
    // or the reply was not an object. A refused request has already left by exception.
    if (!baru || !data.isObject())
        co_return std::nullopt;
    // Only the id comes from the reply; the rest is the input as it was sent. The members not
    // named here, such as the customer's code, keep their defaults until the list is loaded again.
    PelangganMaster p{
        .id = json_baca::bulatPotong(data.toObject(), "id"),
        .nama = isi.nama.trimmed(),
        .telepon = isi.telepon.trimmed(),
        .idTier = isi.idTier,
        .tipe = isi.tipe,
    };
    co_return p;
}

// The methods only build a path and a body and hand them, with the client, to the free coroutines
// above. They must stay ordinary functions: a method using co_await would keep `this` in its
// frame, and the repository may be destroyed before the reply arrives.
class RepoApi final : public MasterRepo {
public:
    explicit RepoApi(ApiKlien *klien)
        : klien_(klien) {}

    QCoro::Task<QList<Pilihan>> kategori(QString jenis) override {
        return pilihanApi(klien_, QStringLiteral("/master/categories?type=") + jenis);
    }
    QCoro::Task<QList<Pilihan>> satuan() override {
        return pilihanApi(klien_, QStringLiteral("/master/units"));
    }
    QCoro::Task<QList<Pilihan>> tipePelanggan() override {
        return pilihanApi(klien_, QStringLiteral("/master/customer-tiers"));
    }

    QCoro::Task<HalamanMaster<PartMaster>> daftarPart(int halaman, std::optional<qint64> idKategori,
                                                      QString cari) override {
        return halamanApi<PartMaster>(klien_, kueriCari(cari, halaman, idKategori).untuk(jalurPart),
                                      &PartMaster::dariJson);
    }
    QCoro::Task<void> simpanPart(IsiPart isi) override {
        const QString jalur = isi.id ? jalurId(jalurPart, *isi.id) : jalurPart;
        return kirimAbaikan(klien_, jalur, isi.id ? "PUT" : "POST", badanPart(isi));
    }
    QCoro::Task<bool> ubahStatusPart(qint64 id) override {
        // Parts and services insist on a number in `is_active`; a reply without one fails and is
        // not read as "inactive".
        return statusApi(klien_, jalurId(jalurPart, id) + QStringLiteral("/status"), true);
    }
    QCoro::Task<void> hapusPart(qint64 id) override {
        return kirimAbaikan(klien_, jalurId(jalurPart, id), "DELETE");
    }

    QCoro::Task<HalamanMaster<JasaMaster>> daftarJasa(int halaman, std::optional<qint64> idKategori,
                                                      QString cari) override {
        return halamanApi<JasaMaster>(klien_, kueriCari(cari, halaman, idKategori).untuk(jalurJasa),
                                      &JasaMaster::dariJson);
    }
    QCoro::Task<void> simpanJasa(IsiJasa isi) override {
        const QString jalur = isi.id ? jalurId(jalurJasa, *isi.id) : jalurJasa;
        return kirimAbaikan(klien_, jalur, isi.id ? "PUT" : "POST", badanJasa(isi));
    }
    QCoro::Task<bool> ubahStatusJasa(qint64 id) override {
        return statusApi(klien_, jalurId(jalurJasa, id) + QStringLiteral("/status"), true);
    }
    QCoro::Task<void> hapusJasa(qint64 id) override {
        return kirimAbaikan(klien_, jalurId(jalurJasa, id), "DELETE");
    }

    QCoro::Task<HalamanMaster<PelangganMaster>>
    daftarPelanggan(int halaman, QString cari, std::optional<QString> status) override {
        // Customers have no category, so that filter is passed as none, and the status filter is
        // added only when one is given.
        kueri::Kueri q = kueriCari(cari, halaman, std::nullopt);
        if (status)
            q.tambah(QStringLiteral("status"), *status);
        return halamanApi<PelangganMaster>(klien_, q.untuk(jalurPelanggan),
                                           &PelangganMaster::dariJson);
    }
    QCoro::Task<std::optional<PelangganMaster>> simpanPelanggan(IsiPelanggan isi) override {
        return simpanPelangganApi(klien_, std::move(isi));
    }
    QCoro::Task<bool> ubahStatusPelanggan(qint64 id) override {
        // Customers pass false, unlike parts and services: a reply without a numeric `is_active`
        // is read as inactive.
        return statusApi(klien_, jalurId(jalurPelanggan, id) + QStringLiteral("/status"), false);
    }
    QCoro::Task<void> hapusPelanggan(qint64 id) override {
        return kirimAbaikan(klien_, jalurId(jalurPelanggan, id), "DELETE");
    }

private:
    // Not owned. The running tasks hold the same pointer, so the client has to outlive them too.
    ApiKlien *klien_;
};

} // namespace

namespace master_repo {

// The choice is made anew at each call, so code that keeps no repository follows the client as it
// comes and goes.
std::shared_ptr<MasterRepo> masterRepo() {
    if (ApiKlien *klien = layanan::api())
        return std::make_shared<RepoApi>(klien);
    return master_contoh::repo();
}

// Punctuation, blanks and a leading plus are dropped: "+62 812-345" becomes "62812345".
QString hanyaAngka(const QString &teks) {
    QString hasil;
    for (const QChar c : teks)
        if (c.isDigit())
            hasil += c;
    return hasil;
}

// Brings the ways of writing one phone number to a single form, so that they can be compared and
// searched. "+62 812-345" gives "62812345", then "812345", then "0812345"; "0812-345" and "812345"
// end as the same text. A text without digits stays empty and does not become "0".
QString teleponNormal(const QString &teks) {
    QString angka = hanyaAngka(teks);
    if (angka.isEmpty())
        return angka;
    // The country code written in front of a number stands for its leading zero.
    if (angka.startsWith(QLatin1String("62")))
        angka.remove(0, 2);
    // However many zeros lead the number, they are cut and exactly one is put back. This also
    // joins "62 0812345", with both the country code and the zero, to "0812345".
    qsizetype nol = 0;
    while (nol < angka.size() && angka[nol] == QLatin1Char('0'))
        ++nol;
    return QLatin1Char('0') + angka.mid(nol);
}

namespace {

// ---- checks after a lost reply ---------------------------------------------------------------

// How the guards of one kind find its records again, and keep its new records' attempts
// in the journal of writes in doubt.
template <typename R> struct Pencari {
    using Isi = typename IsiUntuk<R>::Jenis;
    // The first page of the list for a search text.
    QCoro::Task<HalamanMaster<R>> (*daftar)(QString cari);
    // What the list is searched for to find the record an input or a row names.
    QString (*kunciIsi)(const Isi &);
    // Kept apart from kunciIsi because a stored row can be looked up by a code that a new input
    // does not have yet.
    QString (*kunciRekaman)(const R &);
    // A row that is the record the input names, whatever else it holds.
    bool (*sama)(const R &, const Isi &);
    // A row that holds the input as the server stores it.
    bool (*memuat)(const R &, const Isi &);
    // The input names its record by what the server keeps one per record (a typed SKU, a
    // phone): no second record with it is taken.
    bool (*unik)(const Isi &);
    // A second record beside one that holds all the attempt sent would count something of it
    // again (a part's opening stock) or list the same thing twice (a service, which is its
    // name and its prices and nothing else): none is offered.
    bool (*sekali)(const Isi &);
    // What names a record to the user ("PT-0110").
    QString (*kode)(const R &);
    // The input as the journal keeps it, as typed; read back, failing with GalatBaca.
    QJsonObject (*keJurnal)(const Isi &);
    Isi (*dariJurnal)(const QJsonObject &);
};

// The loose comparison that finds candidates: " oli mesin" and "Oli Mesin" are the same name. It
// is also used for SKUs. Whether a candidate really holds the input is decided by the stricter
// `memuat` functions.
bool samaNama(const QString &a, const QString &b) {
    return a.trimmed().compare(b.trimmed(), Qt::CaseInsensitive) == 0;
}

// An optional text as the server keeps it against a text as typed: none is empty.
bool samaTeks(const std::optional<QString> &tersimpan, const QString &diketik) {
    return tersimpan.value_or(QString()).trimmed() == diketik.trimmed();
}

// Compares what the request body sent, member by member, with case counting in the name. A blank
// typed SKU accepts whatever SKU the row has. The opening stock takes no part here; it is dealt
// with through `sekali`.
bool memuatPart(const PartMaster &r, const IsiPart &i) {
    const QString sku = i.sku.value_or(QString()).trimmed();
    return r.nama == i.nama.trimmed() && samaTeks(r.barcode, i.barcode) &&
           r.idKategori == i.idKategori && r.idSatuan == i.idSatuan && samaTeks(r.merek, i.merek) &&
           r.hargaBeli == i.hargaBeli && r.hargaJual == i.hargaJual && r.stokMin == i.stokMin &&
           samaTeks(r.lokasiRak, i.lokasiRak) && (sku.isEmpty() || r.sku == sku);
}

// The name has to match exactly here, while finding the row ignores case, so a service that
// differs only in case is a namesake and not the saved attempt.
bool memuatJasa(const JasaMaster &r, const IsiJasa &i) {
    return r.nama == i.nama.trimmed() && r.idKategori == i.idKategori &&
           r.hargaMobil == i.hargaMobil && r.hargaMotor == i.hargaMotor &&
           r.tipeKomisi == i.tipeKomisi && r.nilaiKomisi == i.nilaiKomisi;
}

// Both sides are normalised first, so a customer stored as "0812345" is found for a typed "+62
// 812-345".
bool samaTelepon(const PelangganMaster &r, const IsiPelanggan &i) {
    return teleponNormal(r.telepon) == teleponNormal(i.telepon);
}

// The phone is compared in its normal form and the other texts as trimmed, so a number stored in
// another spelling still counts as the one that was sent.
bool memuatPelanggan(const PelangganMaster &r, const IsiPelanggan &i) {
    return r.nama == i.nama.trimmed() && samaTelepon(r, i) && r.idTier == i.idTier &&
           r.tipe == i.tipe && samaTeks(r.alamat, i.alamat) && samaTeks(r.catatan, i.catatan);
}

// The texts go in untrimmed, as typed, and a missing SKU, category or unit as null, so each member
// is present in each object; bidangBerubah and terapkan compare by that. The id is not written. A
// member added here needs its counterpart in partDariJurnal, and a wording in namaBidang if its
// own name will not do.
QJsonObject partKeJurnal(const IsiPart &i) {
    return {{"name", i.nama},
            {"sku", atauNull(i.sku)},
            {"barcode", i.barcode},
            {"category_id", atauNull(i.idKategori)},
            {"unit_id", atauNull(i.idSatuan)},
            {"brand", i.merek},
            {"cost_price", i.hargaBeli},
            {"sell_price", i.hargaJual},
            {"min_stock", i.stokMin},
            {"shelf_location", i.lokasiRak},
            {"initial_stock", i.stokAwal}};
}

// Leaves the id unset, so an input read from the journal counts as a new record. A caller that
// means an existing one has to set the id afterwards, as terapkan does.
IsiPart partDariJurnal(const QJsonObject &o) {
    using namespace json_baca;
    return {.nama = teks(o, "name"),
            .sku = teksOpsional(o, "sku"),
            .barcode = teks(o, "barcode"),
            .idKategori = bulatPotongOpsional(o, "category_id"),
            .idSatuan = bulatPotongOpsional(o, "unit_id"),
            .merek = teks(o, "brand"),
            .hargaBeli = bulatPotong(o, "cost_price"),
            .hargaJual = bulatPotong(o, "sell_price"),
            .stokMin = bulatPotong(o, "min_stock"),
            .lokasiRak = teks(o, "shelf_location"),
            .stokAwal = bulatPotong(o, "initial_stock")};
}

// The commission goes in as a plain JSON number, which jasaDariJurnal reads back as one; the
// special fraction form belongs to the request body in badanJasa.
QJsonObject jasaKeJurnal(const IsiJasa &i) {
    return {{"name", i.nama},
            {"category_id", atauNull(i.idKategori)},
            {"price_car", i.hargaMobil},
            {"price_moto", i.hargaMotor},
            {"commission_type", i.tipeKomisi},
            {"commission_value", i.nilaiKomisi}};
}

IsiJasa jasaDariJurnal(const QJsonObject &o) {
    using namespace json_baca;
    return {.nama = teks(o, "name"),
            .idKategori = bulatPotongOpsional(o, "category_id"),
            .hargaMobil = bulatPotong(o, "price_car"),
            .hargaMotor = bulatPotong(o, "price_moto"),
            .tipeKomisi = teks(o, "commission_type"),
            .nilaiKomisi = angka(o, "commission_value")};
}

// The phone is kept as typed, not normalised, so the form can be filled again with what the user
// wrote.
QJsonObject pelangganKeJurnal(const IsiPelanggan &i) {
    return {{"name", i.nama},          {"phone", i.telepon},  {"tier_id", i.idTier},
            {"customer_type", i.tipe}, {"address", i.alamat}, {"note", i.catatan}};
}

IsiPelanggan pelangganDariJurnal(const QJsonObject &o) {
    using namespace json_baca;
    return {.nama = teks(o, "name"),
            .telepon = teks(o, "phone"),
            .idTier = bulatPotong(o, "tier_id"),
            .tipe = teks(o, "customer_type"),
            .alamat = teks(o, "address"),
            .catatan = teks(o, "note")};
}

// Has no general definition: a record type can be used in the templates below only if it has a
// specialisation. Each specialisation names its type through its return type.
template <typename R> Pencari<R> pencari();

// A stored record without a code is still searched for, and told to the user, by its name.
QString kodeAtauNama(const QString &kode, const QString &nama) {
    return kode.isEmpty() ? nama : kode;
}

// An empty result means no SKU was typed, blanks included, which switches the lookup of a part
// from its SKU to its name.
QString skuDiketik(const IsiPart &i) {
    return i.sku.value_or(QString()).trimmed();
}

// A part is found by its typed SKU, else by its name; a stored one by its SKU, which no
// other part shares.
template <> Pencari<PartMaster> pencari() {
    return {
        .daftar = [](QString q) { return masterRepo()->daftarPart(1, std::nullopt, q); },
        .kunciIsi = [](const IsiPart &i) { return kodeAtauNama(skuDiketik(i), i.nama.trimmed()); },
        .kunciRekaman = [](const PartMaster &r) { return kodeAtauNama(r.sku, r.nama); },
        .sama =
            [](const PartMaster &r, const IsiPart &i) {
                // A typed SKU decides alone: "pt-0110" names the row "PT-0110" whatever the two
                // names are. Without one, rows of the same name are candidates, and there may be
                // several.
                const QString sku = skuDiketik(i);
                return sku.isEmpty() ? samaNama(r.nama, i.nama) : samaNama(r.sku, sku);
            },
        .memuat = &memuatPart,
        .unik = [](const IsiPart &i) { return !skuDiketik(i).isEmpty(); },
        .sekali = [](const IsiPart &i) { return i.stokAwal > 0; },
        .kode = [](const PartMaster &r) { return r.sku; },
        .keJurnal = &partKeJurnal,
        .dariJurnal = &partDariJurnal};
}

// Services are found by their name, a stored one by its code; names may repeat, but a
// second service holding the same prices is no choice.
template <> Pencari<JasaMaster> pencari() {
    // With `unik` false and `sekali` true, a service of the same name but other prices may be
    // followed by a new one, while one holding just what was sent may not.
    return {.daftar = [](QString q) { return masterRepo()->daftarJasa(1, std::nullopt, q); },
            .kunciIsi = [](const IsiJasa &i) { return i.nama.trimmed(); },
            .kunciRekaman = [](const JasaMaster &r) { return kodeAtauNama(r.kode, r.nama); },
            .sama = [](const JasaMaster &r, const IsiJasa &i) { return samaNama(r.nama, i.nama); },
            .memuat = &memuatJasa,
            .unik = [](const IsiJasa &) { return false; },
            .sekali = [](const IsiJasa &) { return true; },
            .kode = [](const JasaMaster &r) { return r.kode; },
            .keJurnal = &jasaKeJurnal,
            .dariJurnal = &jasaDariJurnal};
}

// Customers are found by their phone, which the register keeps one per customer.
template <> Pencari<PelangganMaster> pencari() {
    // Since a phone is always taken as unique, a customer found by the attempt's phone already
    // rules out a second one in periksaBaru; `sekali` would change nothing and is false.
    return {.daftar = [](QString q) { return masterRepo()->daftarPelanggan(1, q, std::nullopt); },
            .kunciIsi = [](const IsiPelanggan &i) { return teleponNormal(i.telepon); },
            .kunciRekaman = [](const PelangganMaster &r) { return teleponNormal(r.telepon); },
            .sama = &samaTelepon,
            .memuat = &memuatPelanggan,
            .unik = [](const IsiPelanggan &) { return true; },
            .sekali = [](const IsiPelanggan &) { return false; },
            .kode = [](const PelangganMaster &r) { return kodeAtauNama(r.kode, r.nama); },
            .keJurnal = &pelangganKeJurnal,
            .dariJurnal = &pelangganDariJurnal};
}

// The record is optional because a deletion that took effect has none to show.
template <typename R> using Periksa = kiriman::HasilPeriksa<std::optional<R>>;

// Looks at the first page only, so a search key has to be narrow enough to bring its record onto
// that page. Failures of the request pass through: a list that could not be read must not be taken
// for a record that is absent.
template <typename R> QCoro::Task<QList<R>> barisUntuk(QString cari) {
    QCoro::Task<HalamanMaster<R>> muat = pencari<R>().daftar(std::move(cari));
    const HalamanMaster<R> h = co_await std::move(muat);
    co_return QList<R>(h.rows);
}

// An edit: saved when the record holds the input, whatever the attempt did.
template <typename R> QCoro::Task<Periksa<R>> periksaUbah(typename IsiUntuk<R>::Jenis sekarang) {
    // Needs `sekarang.id`, which periksaTulis has tested. The search uses the key of the input as
    // it is now, since a record that already holds the edit is listed under its new name or SKU.
    // The id is compared as well, so another record with equal contents does not pass for this
    // one.
    const Pencari<R> c = pencari<R>();
    const QList<R> baris = co_await barisUntuk<R>(c.kunciIsi(sekarang));
    for (const R &r : baris)
        if (r.id == *sekarang.id && c.memuat(r, sekarang))
            co_return Periksa<R>::ada(r);
    co_return Periksa<R>::tidakAda();
}

// A new record: a row holding what the attempt sent, else one that only shares its name.
template <typename R, typename Isi = typename IsiUntuk<R>::Jenis>
QCoro::Task<Periksa<R>> periksaBaru(Isi dulu, Isi sekarang) {
    const Pencari<R> c = pencari<R>();
    // Searched by what the attempt sent, not by the form's present text: if the attempt made a
    // record, it carries the old name, SKU or phone.
    const QList<R> baris = co_await barisUntuk<R>(c.kunciIsi(dulu));
    // The server refuses a second record carrying the SKU or phone of `r`: the one of now,
    // or the attempt's, whose record `r` may be (a phone corrected since is sent as that
    // record's update, never as a second customer).
    const auto milik = [&](const R &r, const Isi &i) { return c.unik(i) && c.sama(r, i); };
    // Example: a part "Oli" was sent without a SKU, and the form now has the SKU "PT-9". A row
    // "Oli" with the SKU "PT-0110" belongs to neither input by a unique key, so a new record may
    // be offered.
    const auto bolehBaru = [&](const R &r) { return !milik(r, sekarang) && !milik(r, dulu); };
    std::optional<R> senama;
    // A row that holds the whole attempt ends the search at once, even if a mere namesake was seen
    // before it. Only the first namesake is remembered.
    for (const R &r : baris) {
        if (!c.sama(r, dulu))
            continue;
        // For the part "Oli" without a SKU, an opening stock of 0 leaves the choice of a new
        // record open, while one of 5 closes it, because a second part would bring in those 5
        // again.
        if (c.memuat(r, dulu))
            co_return Periksa<R>::mungkin(r, bolehBaru(r) && !c.sekali(dulu));
        // Only for inputs without a unique key. A row that shares the typed SKU or phone but holds
        // other data is not reported as a namesake; the answer is then tidakAda.
        if (!senama && !c.unik(dulu))
            senama = r;
    }
    co_return senama ? Periksa<R>::namaSama(*senama, bolehBaru(*senama)) : Periksa<R>::tidakAda();
}

// Searched by the stored key but recognised by id, so another record that now carries the same
// name does not make a deleted one look present.
template <typename R> QCoro::Task<bool> masihAda(R r) {
    const QList<R> baris = co_await barisUntuk<R>(pencari<R>().kunciRekaman(r));
    co_return std::any_of(baris.cbegin(), baris.cend(), [&](const R &b) { return b.id == r.id; });
}

template <typename R>
QCoro::Task<Periksa<R>> periksaTulis(kiriman::Percobaan<TulisMaster<R>> p,
                                     TulisMaster<R> sekarang) {
    // A deletion now, or any write after a lost deletion: done when the record is gone.
    if (const std::optional<R> r = sekarang.hapus ? sekarang.hapus : p.isi.hapus) {
        const bool ada = co_await masihAda<R>(*r);
        // The two senses cross here: a row still listed means the deletion has not happened
        // (tidakAda), and a row that is gone means it has (ada, with no record).
        co_return ada ? Periksa<R>::tidakAda() : Periksa<R>::ada(std::nullopt);
    }
    // Neither write is a deletion past this point, so both must hold an input in `simpan`; it is
    // dereferenced here without a test.
    if (sekarang.simpan->id) {
        QCoro::Task<Periksa<R>> ubah = periksaUbah<R>(*sekarang.simpan);
        co_return co_await std::move(ubah);
    }
    // Both inputs are needed: the attempt's finds the record that may have been made, and the
    // present one helps decide whether a second may be offered.
    QCoro::Task<Periksa<R>> baru = periksaBaru<R>(*p.isi.simpan, *sekarang.simpan);
    co_return co_await std::move(baru);
}

// These overloads give the three kinds one result type for kirimTulis. Parts and services have no
// record to return after a save; customers pass on what simpanPelanggan gives.
QCoro::Task<std::optional<PartMaster>> simpanRekaman(IsiPart isi) {
    co_await masterRepo()->simpanPart(std::move(isi));
    co_return std::nullopt;
}
QCoro::Task<std::optional<JasaMaster>> simpanRekaman(IsiJasa isi) {
    co_await masterRepo()->simpanJasa(std::move(isi));
    co_return std::nullopt;
}
QCoro::Task<std::optional<PelangganMaster>> simpanRekaman(IsiPelanggan isi) {
    return masterRepo()->simpanPelanggan(std::move(isi));
}

// Not a coroutine, so the reference is read before the function returns and need not outlive the
// call. The same holds for the two overloads below.
QCoro::Task<void> hapusRekaman(const PartMaster &r) {
    return masterRepo()->hapusPart(r.id);
}
QCoro::Task<void> hapusRekaman(const JasaMaster &r) {
    return masterRepo()->hapusJasa(r.id);
}
QCoro::Task<void> hapusRekaman(const PelangganMaster &r) {
    return masterRepo()->hapusPelanggan(r.id);
}

// `hapus` is tested first and wins; without it `simpan` must be set. The write is held by value,
// so it stays alive in this frame while the request runs.
template <typename R> QCoro::Task<std::optional<R>> kirimTulis(TulisMaster<R> t) {
    if (t.hapus) {
        co_await hapusRekaman(*t.hapus);
        co_return std::nullopt;
    }
    QCoro::Task<std::optional<R>> simpan = simpanRekaman(std::move(*t.simpan));
    co_return co_await std::move(simpan);
}

// A new record's save, in the journal; an edit or a deletion stays with its form.
template <typename R> kiriman::Jurnal<TulisMaster<R>, std::optional<R>> jurnal() {
    // `keJson` and `ringkas` dereference `simpan`, so they are meant only for writes that `baru`
    // accepts: those with an input that has no id. `kode` is empty for parts and services, whose
    // saves return no record.
    return {.jenis = jenisJurnal<R>(),
            .keJson = [](const TulisMaster<R> &t) { return pencari<R>().keJurnal(*t.simpan); },
            .dariJson =
                [](const QJsonObject &o) {
                    // The input read back has no id, so `baru` holds for it again and a later
                    // check goes through periksaBaru.
                    return json_baca::bacaAtauKosong(
                        [&] { return TulisMaster<R>{.simpan = pencari<R>().dariJurnal(o)}; });
                },
            .ringkas = [](const TulisMaster<R> &t) { return ringkas(*t.simpan); },
            .kode = [](const std::optional<R> &r) { return r ? pencari<R>().kode(*r) : QString(); },
            .baru = [](const TulisMaster<R> &t) { return t.simpan && !t.simpan->id; }};
}

} // namespace

// Joins the parts of a guard: how a write is sent, how a lost one is looked up, which sort of
// write it is, and how it is journalled. The lambdas capture nothing, so a guard depends on no
// other object of this code, and the arguments are moved into the coroutines that use them.
template <typename R> PenjagaRekaman<R> penjagaRekaman() {
    return PenjagaRekaman<R>([](TulisMaster<R> t) { return kirimTulis<R>(std::move(t)); },
                             [](kiriman::Percobaan<TulisMaster<R>> p, TulisMaster<R> sekarang) {
                                 return periksaTulis<R>(std::move(p), std::move(sekarang));
                             },
                             [](const TulisMaster<R> &t) {
                                 // Tests `hapus` first, in the same order as kirimTulis and
                                 // periksaTulis, so the three agree on what a write is.
                                 return t.hapus ? kiriman::Tulis::hapus : kiriman::Tulis::simpan;
                             },
                             jurnal<R>());
}

// The template's body is visible only here, so callers elsewhere link against these
// instantiations. A further kind of record needs its own line here and in the list after terapkan.
template PenjagaRekaman<PartMaster> penjagaRekaman();
template PenjagaRekaman<JasaMaster> penjagaRekaman();
template PenjagaRekaman<PelangganMaster> penjagaRekaman();

// The word under which this kind's entries are kept and its checker is registered. Both take it
// from here; if they differed, the checker would not be tied to its own entries.
template <> QString jenisJurnal<PartMaster>() {
    return QStringLiteral("part");
}
template <> QString jenisJurnal<JasaMaster>() {
    return QStringLiteral("jasa");
}
template <> QString jenisJurnal<PelangganMaster>() {
    return QStringLiteral("pelanggan");
}

namespace {

// The name behind its kind's word, unless the name already begins with that word: a service
// called "Jasa Spooring" is not told as "Jasa Jasa Spooring".
QString berjenis(const QString &kata, const QString &nama) {
    const QString rapi = nama.trimmed();
    // The word must end there: "jasa spooring" already begins with "Jasa" and stays as it is,
    // while "Jasaku" becomes "Jasa Jasaku". The size is compared first because a name equal to the
    // word has no character behind it to look at.
    const bool sudah = rapi.startsWith(kata, Qt::CaseInsensitive) &&
                       (rapi.size() == kata.size() || rapi.at(kata.size()).isSpace());
    return sudah ? rapi : kata + QLatin1Char(' ') + rapi;
}

} // namespace

QString ringkas(const IsiPart &isi) {
    return berjenis(QStringLiteral("Part"), isi.nama);
}
QString ringkas(const IsiJasa &isi) {
    return berjenis(QStringLiteral("Jasa"), isi.nama);
}
QString ringkas(const IsiPelanggan &isi) {
    return berjenis(QStringLiteral("Pelanggan"), isi.nama);
}

namespace {

// A list screen settles the new records' attempts no form holds.
template <typename R> bool daftarkanPemeriksa() {
    // The guard is made when the checker runs, not at registration, so nothing of it is needed
    // during static initialisation. The result is returned so that a variable's initialiser can
    // make the call.
    return jurnal_ragu::daftarkan(jenisJurnal<R>(),
                                  [] { return penjagaRekaman<R>().selesaikanTertunda(); });
}

// Exists for the effect of its initialiser, which registers the three checkers before any screen
// asks for them. The order of such initialisers between source files is not fixed, so daftarkan
// must not rely on another file's globals. The chain stops at the first false, leaving the kinds
// behind it unregistered.
[[maybe_unused]] const bool terdaftar = daftarkanPemeriksa<PartMaster>() &&
                                        daftarkanPemeriksa<JasaMaster>() &&
                                        daftarkanPemeriksa<PelangganMaster>();

} // namespace

// Carries the id, so saving the result is an update. Missing optional texts become empty, as a
// form shows them. The opening stock keeps its default, so it never appears as a difference
// between two copies of a part.
IsiPart isiRekaman(const PartMaster &p) {
    return {.id = p.id,
            .nama = p.nama,
            .sku = p.sku,
            .barcode = p.barcode.value_or(QString()),
            .idKategori = p.idKategori,
            .idSatuan = p.idSatuan,
            .merek = p.merek.value_or(QString()),
            .hargaBeli = p.hargaBeli,
            .hargaJual = p.hargaJual,
            .stokMin = p.stokMin,
            .lokasiRak = p.lokasiRak.value_or(QString())};
}

IsiJasa isiRekaman(const JasaMaster &j) {
    return {.id = j.id,
            .nama = j.nama,
            .idKategori = j.idKategori,
            .hargaMobil = j.hargaMobil,
            .hargaMotor = j.hargaMotor,
            .tipeKomisi = j.tipeKomisi,
            .nilaiKomisi = j.nilaiKomisi};
}

IsiPelanggan isiRekaman(const PelangganMaster &p) {
    return {.id = p.id,
            .nama = p.nama,
            .telepon = p.telepon,
            .idTier = p.idTier,
            .tipe = p.tipe,
            .alamat = p.alamat.value_or(QString()),
            .catatan = p.catatan.value_or(QString())};
}

namespace {

// A copy's input by the member names of the requests, as the journal writes it.
template <typename R> QJsonObject anggota(const R &r) {
    // Two copies compare equal when their editable members do: a missing barcode and an empty one
    // come out alike, and the id and whatever else a row carries do not count.
    return pencari<R>().keJurnal(isiRekaman(r));
}

// What the text about another desk's change calls a member.
QString namaBidang(const QString &kunci) {
    static const QHash<QString, QString> nama{
        {"name", "nama"},
        {"barcode", "barcode"},
        {"category_id", "kategori"},
        {"unit_id", "satuan"},
        {"brand", "merek"},
        {"cost_price", "harga beli"},
        {"sell_price", "harga jual"},
        {"min_stock", "stok minimum"},
        {"shelf_location", "lokasi rak"},
        {"price_car", "tarif mobil"},
        {"price_moto", "tarif motor"},
        {"commission_type", "jenis komisi"},
        {"commission_value", "komisi"},
        {"phone", "nomor HP"},
        {"tier_id", "tipe pelanggan"},
        {"customer_type", "jenis pelanggan"},
        {"address", "alamat"},
        {"note", "catatan"},
    };
    // A member without an entry is shown by its own name, as "sku" is.
    return nama.value(kunci, kunci);
}

} // namespace

template <typename R> QCoro::Task<std::optional<R>> bacaBerubah(R awal) {
    // Searched by code, not by kunciRekaman: for a customer that key is the phone, and a phone
    // changed at another desk would hide the very change looked for.
    const QList<R> baris = co_await barisUntuk<R>(pencari<R>().kode(awal));
    // Gives the server's copy only if an editable member differs. None stands both for an
    // unchanged record and for one not found on the page, so a caller cannot take it as proof that
    // the record still exists.
    for (const R &r : baris)
        if (r.id == awal.id)
            co_return anggota(r) == anggota(awal) ? std::nullopt : std::optional<R>(r);
    co_return std::nullopt;
}

// Both objects come from the same writer and have the same members, so going through one side is
// enough. The names come in the key order of QJsonObject: a changed selling price and brand give
// "brand", "sell_price".
template <typename R> QStringList bidangBerubah(const R &awal, const R &segar) {
    const QJsonObject a = anggota(awal);
    const QJsonObject b = anggota(segar);
    QStringList kunci;
    for (auto i = b.constBegin(); i != b.constEnd(); ++i)
        if (a.value(i.key()) != i.value())
            kunci.append(i.key());
    return kunci;
}

template <typename R> QString teksBerubah(const R &awal, const R &segar) {
    QStringList nama;
    for (const QString &k : bidangBerubah(awal, segar))
        nama.append(namaBidang(k));
    // With those two changes on part PT-0110 the text begins "PT-0110 diubah di tempat lain:
    // merek, harga jual." Both values go in through one arg call, which replaces in a single pass;
    // with two calls, a "%2" inside a record's name would be taken for a place marker.
    return QStringLiteral("%1 diubah di tempat lain: %2. Isian di server tertera di bawah; "
                          "simpan lagi untuk menerapkan perubahan Anda pada data terbaru.")
        .arg(kodeAtauNama(pencari<R>().kode(segar), segar.nama), nama.join(QStringLiteral(", ")));
}

// Merges three copies: the record as the form opened it, the form's present input, and the
// server's newer record. Example: opened with price 50000 and shelf A1, the user types 55000, and
// the server now has 52000 and shelf B2. The result is 55000 and B2: what the user changed wins,
// the rest follows the server.
template <typename R>
typename IsiUntuk<R>::Jenis terapkan(const R &awal, const typename IsiUntuk<R>::Jenis &kini,
                                     const R &segar) {
    const Pencari<R> c = pencari<R>();
    const QJsonObject dulu = anggota(awal);
    const QJsonObject diketik = c.keJurnal(kini);
    QJsonObject hasil = anggota(segar);
    // Compared with the copy the form opened with, not with the newer one. Otherwise each field
    // the user left alone would count as typed and undo the other desk's change.
    for (auto i = diketik.constBegin(); i != diketik.constEnd(); ++i)
        if (dulu.value(i.key()) != i.value())
            hasil.insert(i.key(), i.value());
    typename IsiUntuk<R>::Jenis isi = c.dariJurnal(hasil);
    // The journal form has no id, so it is put back here; without it the save would create a
    // second record instead of updating this one.
    isi.id = segar.id;
    return isi;
}

template QCoro::Task<std::optional<PartMaster>> bacaBerubah(PartMaster);
template QStringList bidangBerubah(const PartMaster &, const PartMaster &);
template QString teksBerubah(const PartMaster &, const PartMaster &);
template IsiUntuk<PartMaster>::Jenis
terapkan(const PartMaster &, const IsiUntuk<PartMaster>::Jenis &, const PartMaster &);
template QCoro::Task<std::optional<JasaMaster>> bacaBerubah(JasaMaster);
template QStringList bidangBerubah(const JasaMaster &, const JasaMaster &);
template QString teksBerubah(const JasaMaster &, const JasaMaster &);
template IsiUntuk<JasaMaster>::Jenis
terapkan(const JasaMaster &, const IsiUntuk<JasaMaster>::Jenis &, const JasaMaster &);
template QCoro::Task<std::optional<PelangganMaster>> bacaBerubah(PelangganMaster);
template QStringList bidangBerubah(const PelangganMaster &, const PelangganMaster &);
template QString teksBerubah(const PelangganMaster &, const PelangganMaster &);
template IsiUntuk<PelangganMaster>::Jenis terapkan(const PelangganMaster &,
                                                   const IsiUntuk<PelangganMaster>::Jenis &,
                                                   const PelangganMaster &);

// Only the number 1 means active: {"is_active": 1} gives true and {"is_active": 0} false. A
// missing member, null or a JSON true is not a number, and `wajibAngka` decides whether that
// throws GalatBaca or reads as inactive.
bool aktifDariStatus(const QJsonValue &data, bool wajibAngka) {
    const QJsonValue nilai = json_baca::objek(data, "status").value(u"is_active");
    if (!nilai.isDouble()) {
        if (wajibAngka)
            throw GalatBaca(QStringLiteral("anggota \"is_active\" bukan angka"));
        return false;
    }
    return nilai.toDouble() == 1.0;
}

} // namespace master_repo
