/*
 * Loads, saves and posts direct purchases, either on the server or in an in-memory sample;
 * pembelianRepo() picks one on each call, and the rest works against the shared interface. Replies
 * become records through the dariJson functions, and FormPembelian::keJson() defines the
 * normalised body that a save sends. penjagaBaru() and penjagaUbah() pair the sending of a draft
 * with a check that looks in the stored purchases for what was sent, and a new draft is also
 * described to a journal. For drafts edited at two desks, tolakBilaBerubah() compares the copy the
 * user started from with a fresh one, and terapkan() carries the user's edits over to the fresh
 * one. The comparisons follow what keJson() sends, so a change there has to be carried into
 * tersimpanDi(), samaBaris() and setelahSimpan().
 */
#include "data/api/pembelian_api.h"

#include "data/api/wo_api.h"
#include "data/contoh/mock_kasir.h"
#include "services/api_klien.h"
#include "services/layanan.h"
#include "utils/bulat.h"
#include "utils/format.h"
#include "utils/json_baca.h"
#include "utils/kueri.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonValue>
#include <algorithm>
#include <stdexcept>

using namespace json_baca;

namespace {

const QString jalurPembelian = QStringLiteral("/direct-purchases");

// Without a text under the key there is no date. That none matters later: periksaBaru() cannot
// tell whether an undated draft belongs to an attempt.
std::optional<QDateTime> tanggalDari(const QJsonObject &o, const char *kunci) {
    const std::optional<QString> teks = teksOpsional(o, kunci);
    return teks ? wo_api::waktuLokal(*teks) : std::nullopt;
}

// Keeps the key in the object with an explicit null, instead of leaving the member out when there
// is no number.
QJsonValue atauNull(const std::optional<qint64> &n) {
    return n ? QJsonValue(*n) : QJsonValue(QJsonValue::Null);
}

// Reads the whole list or nothing: an exception from one element leaves the function, so no caller
// gets a shortened list. `apa` names both the list and its elements to the reading helpers.
template <typename T>
QList<T> bacaDaftar(const QJsonValue &v, const char *apa, T (*baca)(const QJsonObject &)) {
    QList<T> hasil;
    for (const QJsonValue &e : daftar(v, apa))
        hasil.append(baca(objek(e, apa)));
    return hasil;
}

// An attachment without a name in the reply is called "bukti".
BuktiPembelian buktiDariJson(const QJsonObject &o) {
    return {.id = bulatPotong(o, "id"), .nama = teksAtau(o, "name", QStringLiteral("bukti"))};
}

// ---- server variant -----------------------------------------------------------------

class PembelianApi : public PembelianRepo {
public:
    explicit PembelianApi(ApiKlien &klien)
        : klien_(klien) {}

    QCoro::Task<HalamanMaster<PembelianRingkas>>
    daftar(int halaman, QString cari, std::optional<QString> status, int ukuran) override {
        // The whole path is built before the first suspension. A blank search and a missing status
        // add no parameter, so the list is then not narrowed by them.
        kueri::Kueri q(kueri::NilaiKosong::kunciSaja);
        if (const QString kata = cari.trimmed(); !kata.isEmpty())
            q.tambah(QStringLiteral("q"), kata);
        if (status)
            q.tambah(QStringLiteral("status"), *status);
        // Pages count from 1, as periksaBaru() asks for them and the sample reads them.
        q.tambah(QStringLiteral("page"), halaman).tambah(QStringLiteral("page_size"), ukuran);
        const QJsonValue data = co_await klien_.ambil(q.untuk(jalurPembelian));
        co_return HalamanMaster<PembelianRingkas>::dariJson(objek(data, "halaman pembelian"),
                                                            &PembelianRingkas::dariJson);
    }

    QCoro::Task<PembelianDetail> detail(qint64 id) override {
        const QJsonValue data = co_await klien_.ambil(jalur(id));
        co_return PembelianDetail::dariJson(objek(data, "pembelian"));
    }

    QCoro::Task<QList<AkunSumber>> akun() override {
        const QJsonValue data = co_await klien_.ambil(jalurPembelian + QStringLiteral("/accounts"));
        co_return bacaDaftar<AkunSumber>(data, "akun", &AkunSumber::dariJson);
    }

    QCoro::Task<QList<Pilihan>> satuan() override {
        const QJsonValue data = co_await klien_.ambil(jalurPembelian + QStringLiteral("/units"));
        co_return bacaDaftar<Pilihan>(data, "satuan", &Pilihan::dariJson);
    }

    QCoro::Task<QList<PartBelanja>> cariPart(QString cari) override {
        // Unlike in daftar(), the q parameter is added even when the search is blank.
        const QString jalurCari = kueri::Kueri(kueri::NilaiKosong::kunciSaja)
                                      .tambah(QStringLiteral("q"), cari.trimmed())
                                      .untuk(jalurPembelian + QStringLiteral("/parts"));
        const QJsonValue data = co_await klien_.ambil(jalurCari);
        co_return bacaDaftar<PartBelanja>(data, "part", &PartBelanja::dariJson);
    }

    // With an id the draft is replaced by a PUT to its own path, so repeating it cannot create a
    // second one; without an id each call is a POST that stores a new purchase.
    QCoro::Task<PembelianRingkas> simpanDraf(std::optional<qint64> id,
                                             FormPembelian form) override {
        const json_tulis::Objek badan = form.keJson();
        if (id) {
            co_await klien_.ambil(jalur(*id), "PUT", badan);
            // The reply to the PUT is not read: only the id is filled in, and kode stays empty
            // after an update.
            co_return PembelianRingkas{.id = *id};
        }
        const QJsonValue data = co_await klien_.ambil(jalurPembelian, "POST", badan);
        const QJsonObject baru = objek(data, "pembelian baru");
        // The code is a courtesy of the reply: one of another shape leaves the purchase
        // stored all the same, and the first read names it.
        const QString kode =
            bacaAtauKosong([&] { return teksAtau(baru, "code"); }).value_or(QString());
        // The id has no such leniency: it is read outside bacaAtauKosong, so a reply without a
        // readable id fails the call although the POST has already been answered.
        co_return PembelianRingkas{.id = bulatPotong(baru, "id"), .kode = kode};
    }

    QCoro::Task<void> unggahBukti(qint64 id, QByteArray isi, QString nama) override {
        const BadanPermintaan badan =
            BerkasUnggah{.namaField = QStringLiteral("file"), .bytes = isi, .namaBerkas = nama};
        co_await klien_.ambil(jalur(id) + QStringLiteral("/attachments"), "POST", badan);
    }

    QCoro::Task<void> hapusBukti(qint64 id, qint64 idBukti) override {
        co_await kirimKosong(jalur(id) + QStringLiteral("/attachments/") +
                             QString::number(idBukti) + QStringLiteral("/remove"));
    }

    // The confirmation key is sent only when it is true; otherwise the body is an empty object.
    // The sample shows the intended exchange: a first call without it is refused with
    // "low_balance", a second one with it goes through.
    QCoro::Task<void> posting(qint64 id, bool konfirmasi) override {
        QJsonObject badan;
        if (konfirmasi)
            badan.insert(QStringLiteral("confirm_low_balance"), true);
        const QJsonValue nilai(badan);
        co_await klien_.ambil(jalur(id) + QStringLiteral("/post"), "POST", nilai);
    }

    QCoro::Task<void> hapusDraf(qint64 id) override {
        co_await kirimKosong(jalur(id) + QStringLiteral("/delete-draft"));
    }

private:
    // The path of one purchase, to which the actions append their own part: id 12 gives
    // "/direct-purchases/12", and posting it goes to "/direct-purchases/12/post".
    static QString jalur(qint64 id) {
        return jalurPembelian + QLatin1Char('/') + QString::number(id);
    }

    // The body is an empty JSON object, not an absent one. The path is taken by value because
    // callers pass a temporary and the coroutine may outlast it.
    QCoro::Task<void> kirimKosong(QString jalurPost) {
        const QJsonValue badan{QJsonObject()};
        co_await klien_.ambil(jalurPost, "POST", badan);
    }

    // Borrowed, not owned: the client has to outlive this repository and the requests still
    // suspended in it.
    ApiKlien &klien_;
};

// ---- design-mode sample ---------------------------------------------------------------

class PembelianTiruan : public PembelianRepo {
public:
    // One instance for the whole run, because the sample's purchases and balances live in its
    // members; a new instance for each call would forget the drafts saved before.
    static const std::shared_ptr<PembelianTiruan> &instans() {
        static const auto satu = std::make_shared<PembelianTiruan>();
        return satu;
    }

    QCoro::Task<HalamanMaster<PembelianRingkas>>
    daftar(int halaman, QString cari, std::optional<QString> status, int ukuran) override {
        const QString kata = cari.trimmed();
        // The status has to match exactly, the search only as a part of the store name or the
        // code, ignoring case. No status and a blank search let everything through.
        const auto cocok = [&](const PembelianDetail &p) {
            return (!status || p.status == *status) &&
                   (kata.isEmpty() || p.namaToko.contains(kata, Qt::CaseInsensitive) ||
                    p.kode.contains(kata, Qt::CaseInsensitive));
        };
        // Page 3 with 20 rows a page skips 40 matches; page 0 or a negative one counts as the
        // first. The widening to 64 bits comes before the multiplication, so a large page number
        // does not overflow int.
        const qint64 lewati = qint64(qMax(halaman - 1, 0)) * ukuran;
        // Read once: every reading of the local time may read the zone file again.
        const QDateTime sekarang = QDateTime::currentDateTime();
        QList<PembelianRingkas> rows;
        qint64 total = 0;
        // Walks the ids from the last stored to the first, so the newest purchases come first.
        for (auto it = urutan_.crbegin(); it != urutan_.crend(); ++it) {
            const PembelianDetail &p = *simpanan_.constFind(*it);
            if (!cocok(p))
                continue;
            // The counter goes up for each match, also for those outside the page, because total
            // reports all matches. For page 2 of 20, the matches counted 0 to 19 are skipped and
            // the next 20 are taken; the loop then runs on only to count.
            if (total++ >= lewati && rows.size() < ukuran)
                rows.append({.id = p.id,
                             .kode = p.kode,
                             .status = p.status,
                             .keperluan = p.keperluan,
                             .namaToko = p.namaToko,
                             .tanggal = sekarang,
                             .total = p.total,
                             .jumlahBarang = p.barang.size()});
        }
        co_return HalamanMaster<PembelianRingkas>{
            .rows = rows, .total = total, .ukuranHalaman = ukuran};
    }

    // Hands out a copy, so a caller's edits do not reach the stored purchase.
    QCoro::Task<PembelianDetail> detail(qint64 id) override { co_return PembelianDetail(ambil(id)); }

    QCoro::Task<QList<AkunSumber>> akun() override {
        co_return QList<AkunSumber>{
            {.id = 1, .tipe = QStringLiteral("cash"), .nama = QStringLiteral("Kas Tunai")},
            {.id = 2, .tipe = QStringLiteral("bank"), .nama = namaAkun(2).value_or(QString())},
        };
    }

    QCoro::Task<QList<Pilihan>> satuan() override {
        co_return QList<Pilihan>{{1, QStringLiteral("pcs")},
                                 {2, QStringLiteral("liter")},
                                 {3, QStringLiteral("set")}};
    }

    QCoro::Task<QList<PartBelanja>> cariPart(QString cari) override {
        // The name matches on any part, the SKU only in full: "prt-0001" finds the first part,
        // "prt" finds none.
        const QString kata = cari.trimmed().toLower();
        QList<PartBelanja> hasil;
        for (const PartBelanja &p : partContoh())
            if (kata.isEmpty() || p.nama.toLower().contains(kata) || p.sku.toLower() == kata)
                hasil.append(p);
        co_return hasil;
    }

    // Rebuilds the stored purchase from the form. What a form does not carry, the code and the
    // attachments, is taken over from the old entry when a draft is edited; otherwise the save
    // would drop it. An unknown id throws from ambil().
    QCoro::Task<PembelianRingkas> simpanDraf(std::optional<qint64> id,
                                             FormPembelian form) override {
        QList<BuktiPembelian> bukti;
        QString kode;
        if (id) {
            const PembelianDetail &lama = ambil(*id);
            bukti = lama.bukti;
            kode = lama.kode;
        } else {
            id = ++penghitung_;
            // Padded with zeros to four digits: id 7 gives "BL-2609-0007", and an id above 9999
            // simply makes the code longer.
            kode = QStringLiteral("BL-2609-%1").arg(*id, 4, 10, QLatin1Char('0'));
            urutan_.append(*id);
        }
        simpanan_.insert(*id, bangun(*id, kode, form, bukti));
        co_return PembelianRingkas{.id = *id, .kode = kode};
    }

    // Only the file name is kept; the bytes are dropped.
    QCoro::Task<void> unggahBukti(qint64 id, QByteArray, QString nama) override {
        PembelianDetail &p = ambil(id);
        ++penghitung_;
        // Purchases and attachments draw on the same counter. With one draft stored under id 1,
        // its first attachment moves the counter to 2 and gets id 1002, and the next draft gets id
        // 3.
        p.bukti.append({.id = penghitung_ + 1000, .nama = nama});
        co_return;
    }

    QCoro::Task<void> hapusBukti(qint64 id, qint64 idBukti) override {
        // An attachment id that is not there changes nothing, while an unknown purchase throws
        // from ambil().
        ambil(id).bukti.removeIf([&](const BuktiPembelian &b) { return b.id == idBukti; });
        co_return;
    }

    // The checks run in a fixed order: store name, lines, attachments, then the balance. Each
    // refusal is thrown before the balance or the status is written, so a refused purchase can be
    // corrected and posted again. As this is a coroutine, the exception reaches the caller at its
    // co_await.
    QCoro::Task<void> posting(qint64 id, bool konfirmasi) override {
        PembelianDetail &p = ambil(id);
        const auto tolak = [](int status, const char *kode, const QString &pesan) {
            return ApiException(status, QString::fromLatin1(kode), pesan);
        };
        if (p.namaToko.isEmpty())
            throw tolak(400, "validasi", QStringLiteral("Nama toko/supplier wajib diisi."));
        if (p.barang.isEmpty())
            throw tolak(400, "validasi", QStringLiteral("Tambahkan minimal satu sparepart."));
        if (p.bukti.isEmpty())
            throw tolak(409, "validasi",
                        QStringLiteral("Lampirkan minimal satu foto/bukti nota pembelian "
                                       "sebelum diposting."));
        // A purchase paid with personal money touches no account, so neither the balance check nor
        // the deduction applies.
        if (p.sumberDana != u"pribadi") {
            // QHash::operator[] adds a missing account with balance 0. A purchase without an
            // account looks under key 0 and so needs the confirmation for any positive total.
            qint64 &saldo = saldo_[p.idAkun.value_or(0)];
            // With 250000 in account 1 and a total of 300000, the first call is refused with
            // "low_balance"; a confirmed one goes on and leaves -50000.
            if (saldo < p.total && !konfirmasi)
                throw tolak(409, "low_balance",
                            QStringLiteral("Saldo akun \"%1\" tidak cukup (saldo Rp %2, "
                                           "dibutuhkan Rp %3).")
                                .arg(p.namaAkun.value_or(QString()))
                                .arg(saldo)
                                .arg(p.total));
            saldo -= p.total;
        }
        p.status = QStringLiteral("posted");
        co_return;
    }

    // The purchase leaves both the store and the order list, since daftar() looks up each listed
    // id in the store. An unknown id is ignored here, not thrown as in ambil().
    QCoro::Task<void> hapusDraf(qint64 id) override {
        simpanan_.remove(id);
        urutan_.removeAll(id);
        co_return;
    }

private:
    static const QList<PartBelanja> &partContoh() {
        static const QList<PartBelanja> daftar{
            {.id = 1,
             .nama = QStringLiteral("Oli mesin 1L"),
             .sku = QStringLiteral("PRT-0001"),
             .idSatuan = 1,
             .satuan = QStringLiteral("pcs"),
             .hargaBeli = 45000,
             .stok = 12},
            {.id = 2,
             .nama = QStringLiteral("Kampas rem depan"),
             .sku = QStringLiteral("PRT-0002"),
             .idSatuan = 1,
             .satuan = QStringLiteral("set"),
             .hargaBeli = 90000,
             .stok = 4},
        };
        return daftar;
    }

    static std::optional<QString> namaAkun(std::optional<qint64> id) {
        // An empty optional equals no number, so a purchase without an account falls through both
        // tests and gets no name.
        if (id == 1)
            return QStringLiteral("Kas Tunai");
        // The second sample account is the sample shop's first bank account.
        if (id == 2)
            return mock_kasir::daftarAkunUang().at(1).label;
        return std::nullopt;
    }

    // Makes a complete draft from a form. The total is worked out here, as the form has none, and
    // a sum beyond 64 bits is refused with the same kind of exception as the refusals in
    // posting().
    static PembelianDetail bangun(qint64 id, const QString &kode, const FormPembelian &f,
                                  const QList<BuktiPembelian> &bukti) {
        const std::optional<qint64> total = pembelian_api::totalBarang(f.barang, f.ongkosKirim);
        if (!total)
            throw ApiException(400, QStringLiteral("validasi"),
                               QStringLiteral("Jumlah terlalu besar."));
        return {.id = id,
                .kode = kode,
                .status = QStringLiteral("draft"),
                .keperluan = f.keperluan,
                .namaToko = f.namaToko.trimmed(),
                .noNota = f.noNota,
                .sumberDana = f.sumberDana,
                .idAkun = f.idAkun,
                .namaAkun = namaAkun(f.idAkun),
                .ongkosKirim = f.ongkosKirim,
                .catatan = f.catatan,
                .total = *total,
                .barang = f.barang,
                .bukti = bukti};
    }

    // Gives a reference into the hash so that callers can change the purchase in place. It must
    // not be kept across an insert or a removal, which may move the entries.
    PembelianDetail &ambil(qint64 id) {
        const auto it = simpanan_.find(id);
        if (it == simpanan_.end())
            throw std::out_of_range("pembelian contoh tidak ada");
        return *it;
    }

    QHash<qint64, PembelianDetail> simpanan_;
    QList<qint64> urutan_; // first stored first
    // Balances by account id, for the two accounts that akun() lists. posting() lowers them, and
    // they stay lowered for the rest of the run.
    QHash<qint64, qint64> saldo_{{1, 250000}, {2, 8400000}};
    qint64 penghitung_ = 0; // purchase and attachment ids alike
};

} // namespace

// ---- records --------------------------------------------------------------------------

PembelianRingkas PembelianRingkas::dariJson(const QJsonObject &o) {
    // The id, code and status have no fallback here; a missing purpose becomes "stok". A missing
    // date stays missing and is not replaced by the current time.
    return {.id = bulatPotong(o, "id"),
            .kode = teks(o, "code"),
            .status = teks(o, "status"),
            .keperluan = teksAtau(o, "purpose", QStringLiteral("stok")),
            .namaToko = teksAtau(o, "store_name"),
            .tanggal = tanggalDari(o, "purchased_at"),
            .total = rupiah(o, "total"),
            .jumlahBarang = bulatPotongAtau(o, "item_count")};
}

// Reads the lines of a server reply and those of the journal alike, so the keys must stay the ones
// keJurnal() writes. They differ from those of keJson(), which sends the name as "manual_name".
// Without a part_id the line is one off the catalogue.
BarisBelanja BarisBelanja::dariJson(const QJsonObject &o) {
    return {.idPart = bulatPotongOpsional(o, "part_id"),
            .nama = teksAtau(o, "name"),
            .idSatuan = bulatPotongOpsional(o, "unit_id"),
            .satuan = teksAtau(o, "unit"),
            .qty = bulatPotong(o, "qty"),
            .hargaBeli = bulat::bulat(angka(o, "cost_price"))};
}

BarisBelanja BarisBelanja::salin(qint64 qtyBaru) const {
    BarisBelanja b = *this;
    b.qty = qtyBaru;
    return b;
}

// A catalogue line is identified by its part alone, and its name and unit are not sent. A line off
// the catalogue has nothing else to go by, so it sends its name and its unit, the latter as null
// when none is chosen.
json_tulis::Objek BarisBelanja::keJson() const {
    json_tulis::Objek o;
    if (idPart) {
        o.tambah("part_id", *idPart);
    } else {
        o.tambah("manual_name", nama);
        o.tambah("unit_id", atauNull(idSatuan));
    }
    o.tambah("qty", qty);
    o.tambah("cost_price", hargaBeli);
    return o;
}

// None when quantity times price does not fit in 64 bits.
std::optional<qint64> BarisBelanja::jumlah() const {
    return pembelian_api::kaliTambah(qty, hargaBeli);
}

// One unreadable line or attachment fails the whole purchase. That matters because a save sends
// the full list of lines: a purchase read with a line missing would be saved back without it.
PembelianDetail PembelianDetail::dariJson(const QJsonObject &o) {
    QList<BarisBelanja> barang;
    for (const QJsonValue &v : daftar(o.value(u"items"), "items"))
        barang.append(BarisBelanja::dariJson(objek(v, "barang")));
    QList<BuktiPembelian> bukti;
    for (const QJsonValue &v : daftar(o.value(u"attachments"), "attachments"))
        bukti.append(buktiDariJson(objek(v, "bukti")));
    return {.id = bulatPotong(o, "id"),
            .kode = teks(o, "code"),
            .status = teks(o, "status"),
            .keperluan = teksAtau(o, "purpose", QStringLiteral("stok")),
            .namaToko = teksAtau(o, "store_name"),
            .noNota = teksOpsional(o, "receipt_no"),
            .sumberDana = teksAtau(o, "fund_source", QStringLiteral("kas")),
            .idAkun = bulatPotongOpsional(o, "account_id"),
            .namaAkun = teksOpsional(o, "account"),
            .ongkosKirim = rupiah(o, "shipping_cost"),
            .catatan = teksOpsional(o, "note"),
            .total = rupiah(o, "total"),
            .batas = bulatPotongOpsional(o, "limit"),
            .dibeliOleh = teksOpsional(o, "purchased_by"),
            .barang = barang,
            .bukti = bukti};
}

// The form as the server is to store it: texts trimmed, and the account null for personal money
// even if the form still holds the account chosen before.
json_tulis::Objek FormPembelian::keJson() const {
    QList<json_tulis::Nilai> items;
    for (const BarisBelanja &b : barang)
        items.append(b.keJson());
    const bool pribadi = sumberDana == u"pribadi";
    return {
        {"store_name", namaToko.trimmed()},
        {"purpose", keperluan},
        {"fund_source", sumberDana},
        {"account_id", pribadi ? QJsonValue(QJsonValue::Null) : atauNull(idAkun)},
        {"receipt_no", noNota.trimmed()},
        {"shipping_cost", ongkosKirim},
        {"note", catatan.trimmed()},
        {"items", items},
    };
}

namespace {

// Whether two lines store the same, the server's own names of parts and units aside.
bool samaBaris(const BarisBelanja &a, const BarisBelanja &b) {
    // What differs for either kind of line: the part, the quantity or the price. A catalogue line
    // never equals one off the catalogue.
    if (a.idPart != b.idPart || a.qty != b.qty || a.hargaBeli != b.hargaBeli)
        return false;
    // Both part ids are equal at this point, so testing one is enough. Two lines of part 5 are the
    // same whatever names they carry; lines without a part must also agree in trimmed name and
    // unit.
    return a.idPart || (a.nama.trimmed() == b.nama.trimmed() && a.idSatuan == b.idSatuan);
}

} // namespace

// The editable half of a purchase. A missing receipt number or note becomes an empty text, so none
// and empty count as the same from here on.
FormPembelian FormPembelian::dari(const PembelianDetail &d) {
    return {.namaToko = d.namaToko,
            .keperluan = d.keperluan,
            .sumberDana = d.sumberDana,
            .idAkun = d.idAkun,
            .noNota = d.noNota.value_or(QString()),
            .ongkosKirim = d.ongkosKirim,
            .catatan = d.catatan.value_or(QString()),
            .barang = d.barang};
}

// Asks whether the stored purchase is what sending this form would produce, hence the trimming and
// the dropped account for personal money. The order of the lines counts, and std::equal with both
// ends given also fails on lists of different length.
bool FormPembelian::tersimpanDi(const PembelianDetail &d) const {
    const bool pribadi = sumberDana == u"pribadi";
    return d.namaToko == namaToko.trimmed() && d.keperluan == keperluan &&
           d.sumberDana == sumberDana && d.idAkun == (pribadi ? std::nullopt : idAkun) &&
           d.noNota.value_or(QString()) == noNota.trimmed() && d.ongkosKirim == ongkosKirim &&
           d.catatan.value_or(QString()) == catatan.trimmed() &&
           std::equal(barang.cbegin(), barang.cend(), d.barang.cbegin(), d.barang.cend(),
                      samaBaris);
}

AkunSumber AkunSumber::dariJson(const QJsonObject &o) {
    return {.id = bulatPotong(o, "id"),
            .tipe = teksAtau(o, "type", QStringLiteral("bank")),
            .nama = teksAtau(o, "name")};
}

PartBelanja PartBelanja::dariJson(const QJsonObject &o) {
    return {.id = bulatPotong(o, "id"),
            .nama = teks(o, "name"),
            .sku = teksAtau(o, "sku"),
            .idSatuan = bulatPotongOpsional(o, "unit_id"),
            .satuan = teksAtau(o, "unit"),
            .hargaBeli = rupiah(o, "cost_price"),
            .stok = bulatPotongAtau(o, "stock")};
}

// ---- pembelian_api ----------------------------------------------------------------------

namespace pembelian_api {

// The choice is made anew on each call, so it follows whether a client exists at that moment. The
// server variant holds nothing but the reference to its client and can be created freshly. Callers
// keep the returned pointer until the task they started has ended, because the coroutine works on
// the repository's members.
std::shared_ptr<PembelianRepo> pembelianRepo() {
    if (ApiKlien *klien = layanan::api())
        return std::make_shared<PembelianApi>(*klien);
    return PembelianTiruan::instans();
}

// Returned as a reference to one function object, so assigning to it replaces the picker for all
// later callers.
PemilihFoto &pemilihFoto() {
    static PemilihFoto f = &pemilih_foto::pilih;
    return f;
}

namespace {

using Periksa = kiriman::HasilPeriksa<PembelianRingkas>;

QCoro::Task<PembelianRingkas> kirimDraf(std::optional<qint64> id, FormPembelian form) {
    // May be the only owner of the repository: held in this coroutine's frame, it keeps the object
    // alive while simpanDraf() is suspended.
    const auto repo = pembelianRepo();
    QCoro::Task<PembelianRingkas> simpan = repo->simpanDraf(id, std::move(form));
    co_return co_await std::move(simpan);
}

// Whether a draft of the attempt's store holds its payload (the server's times have whole
// seconds), and whether it is dated from the attempt's start on: then it is the attempt's
// own; dated before, it is another purchase; undated, it may be either.
struct Calon {
    PembelianRingkas baris;
    bool memuat = false;
    bool sesudah = false;
};

// Compares what the list row already tells before spending a request on the details. For 2 x 45000
// plus 10000 shipping, a row with a total of 90000 is passed over unread and `memuat` stays false.
// A payload whose total overflows gives none, which equals no row.
QCoro::Task<Calon> nilaiCalon(PembelianRingkas baris, kiriman::Percobaan<FormPembelian> p) {
    Calon c{.baris = baris, .sesudah = kiriman::dibuatSejak(baris.tanggal, p.mulai)};
    // Only a draft whose totals agree is read in full.
    if (baris.total == totalBarang(p.isi.barang, p.isi.ongkosKirim) &&
        baris.jumlahBarang == p.isi.barang.size() && baris.keperluan == p.isi.keperluan) {
        const auto repo = pembelianRepo();
        QCoro::Task<PembelianDetail> baca = repo->detail(baris.id);
        // Equal totals are only a hint; the field by field comparison with the full purchase
        // decides.
        c.memuat = p.isi.tersimpanDi(co_await std::move(baca));
    }
    co_return c;
}

// A draft that does not hold the payload is another purchase at that store, never the
// attempt's. The attempt's own draft is saved while the payload is unchanged; with later
// edits they go into it ("Simpan perubahan ke"), a second draft beside it is not offered.
QCoro::Task<Periksa> periksaBaru(kiriman::Percobaan<FormPembelian> p, FormPembelian sekarang) {
    const QString toko = p.isi.namaToko.trimmed();
    const auto repo = pembelianRepo();
    // Looks at one page of at most 50 drafts, found by the store name of the attempt and not by
    // that of the form as it stands now.
    QCoro::Task<HalamanMaster<PembelianRingkas>> muat =
        repo->daftar(1, toko, QStringLiteral("draft"), 50);
    const HalamanMaster<PembelianRingkas> halaman = co_await std::move(muat);
    // The first matching draft without a date, held back until the loop ends: a later row may
    // still prove to be the attempt's own and then takes precedence.
    std::optional<PembelianRingkas> serupa;
    for (const PembelianRingkas &baris : halaman.rows) {
        // The search may be looser than wanted; the sample's also matches parts of names and
        // codes, so "Jaya" finds "Jaya Motor". Status and whole store name are therefore tested
        // again here.
        if (!baris.draf() || baris.namaToko.trimmed().compare(toko, Qt::CaseInsensitive) != 0)
            continue;
        QCoro::Task<Calon> nilai = nilaiCalon(baris, p);
        const Calon c = co_await std::move(nilai);
        if (c.memuat && c.sesudah)
            co_return sekarang == p.isi ? Periksa::ada(c.baris) : Periksa::mungkin(c.baris, false);
        // One dated before the attempt started is another purchase; one without a date
        // cannot be told from the attempt's.
        if (c.memuat && !baris.tanggal && !serupa)
            serupa = c.baris;
    }
    // Reached only when no draft was surely the attempt's own: an undated match is reported as
    // possible, otherwise nothing was found.
    co_return serupa ? Periksa::mungkin(*serupa) : Periksa::tidakAda();
}

// With a known id there is nothing to search for: the draft is read and compared with the form as
// it is now, not with the attempt's payload. If it already holds that, the save counts as done. A
// purchase that is no longer a draft, or holds something else, counts as not found.
QCoro::Task<Periksa> periksaUbah(qint64 id, FormPembelian sekarang) {
    const auto repo = pembelianRepo();
    QCoro::Task<PembelianDetail> baca = repo->detail(id);
    const PembelianDetail d = co_await std::move(baca);
    if (!d.draf() || !sekarang.tersimpanDi(d))
        co_return Periksa::tidakAda();
    co_return Periksa::ada({.id = d.id,
                            .kode = d.kode,
                            .status = d.status,
                            .keperluan = d.keperluan,
                            .namaToko = d.namaToko,
                            .total = d.total,
                            .jumlahBarang = d.barang.size()});
}

// The payload as the journal keeps it: as typed, each line with the names the dialog shows,
// so that a dialog shows it again and sends what was sent.
QJsonObject keJurnal(const FormPembelian &f) {
    QJsonArray barang;
    for (const BarisBelanja &b : f.barang)
        barang.append(QJsonObject{{"part_id", atauNull(b.idPart)},
                                  {"name", b.nama},
                                  {"unit_id", atauNull(b.idSatuan)},
                                  {"unit", b.satuan},
                                  {"qty", b.qty},
                                  {"cost_price", b.hargaBeli}});
    // Nothing is trimmed, and the account is kept even for personal money, where keJson() would
    // send null. The keys have to agree with dariJurnal().
    return {{"store_name", f.namaToko},    {"purpose", f.keperluan},
            {"fund_source", f.sumberDana}, {"account_id", atauNull(f.idAkun)},
            {"receipt_no", f.noNota},      {"shipping_cost", f.ongkosKirim},
            {"note", f.catatan},           {"items", barang}};
}

// Reads back what keJurnal() wrote. An entry that cannot be read gives none instead of an
// exception, so there is no half-filled form.
std::optional<FormPembelian> dariJurnal(const QJsonObject &o) {
    return bacaAtauKosong([&] {
        FormPembelian f{.namaToko = teks(o, "store_name"),
                        .keperluan = teks(o, "purpose"),
                        .sumberDana = teks(o, "fund_source"),
                        .idAkun = bulatPotongOpsional(o, "account_id"),
                        .noNota = teks(o, "receipt_no"),
                        .ongkosKirim = bulatPotong(o, "shipping_cost"),
                        .catatan = teks(o, "note"),
                        .barang = bacaDaftar<BarisBelanja>(o.value(u"items"), "items",
                                                           &BarisBelanja::dariJson)};
        return f;
    });
}

// Tells the guard how to write, read and title the entries of this kind. DrafBelumDibaca records
// under the same kind and with the same functions, so its entries can be read back by
// dariJurnal().
kiriman::Jurnal<FormPembelian, PembelianRingkas> jurnal() {
    return {.jenis = jenisJurnal,
            .keJson = &keJurnal,
            .dariJson = &dariJurnal,
            .ringkas = &ringkas,
            .kode = [](const PembelianRingkas &r) { return r.kode; }};
}

// A list screen settles the attempts no dialog holds.
[[maybe_unused]] const bool terdaftar =
    jurnal_ragu::daftarkan(jenisJurnal, [] { return penjagaBaru().selesaikanTertunda(); });

} // namespace

// Guards the creation of a purchase. A repeated send would be another POST and thus another draft,
// which is why the check here searches the stored drafts.
PenjagaDraf penjagaBaru() {
    return PenjagaDraf([](FormPembelian form) { return kirimDraf(std::nullopt, std::move(form)); },
                       [](kiriman::Percobaan<FormPembelian> p, FormPembelian sekarang) {
                           return periksaBaru(std::move(p), std::move(sekarang));
                       },
                       {}, jurnal());
}

// The journal entry exists from construction on, made from a JSON copy of the form, so the
// caller's form need not live on. `pegangan_` is the handle through which selesai() later ends it.
DrafBelumDibaca::DrafBelumDibaca(PembelianRingkas draf, const FormPembelian &isi,
                                 const QDateTime &mulai)
    : draf_(std::move(draf))
    , pegangan_(jurnal_ragu::catat(jenisJurnal, keJurnal(isi), mulai, ringkas(isi))) {}

void DrafBelumDibaca::selesai() {
    pegangan_.selesai();
}

QString ringkas(const FormPembelian &form) {
    // A total that overflows is titled as 0, since a title must not fail. 2 x 45000 with 10000
    // shipping gives 100000.
    const qint64 total = totalBarang(form.barang, form.ongkosKirim).value_or(0);
    return QStringLiteral("Belanja ") + format::rupiah(total) + QStringLiteral(" · ") +
           form.namaToko.trimmed();
}

// Guards the change of an existing draft and is given no journal. The lambdas are plain functions
// that pass the id on as a parameter; turned into coroutines themselves, they would read the
// captured id after a suspension, when the lambda may be gone.
PenjagaDraf penjagaUbah(qint64 id) {
    return PenjagaDraf([id](FormPembelian form) { return kirimDraf(id, std::move(form)); },
                       [id](kiriman::Percobaan<FormPembelian>, FormPembelian sekarang) {
                           return periksaUbah(id, std::move(sekarang));
                       });
}

namespace {

// A line told apart from the others of its purchase: by its part, or off the catalogue by
// its name and unit.
std::optional<QString> kunciBaris(const BarisBelanja &b) {
    // Part 5 gives "part 5"; " Baut M8 " with unit 1 gives "baut m8 / 1", and without a unit "baut
    // m8 / -1". Changed letter case keeps the key, though samaBaris() sees a change; a new name or
    // unit makes it another line.
    if (b.idPart)
        return QStringLiteral("part %1").arg(*b.idPart);
    return QStringLiteral("%1 / %2")
        .arg(b.nama.trimmed().toCaseFolded())
        .arg(b.idSatuan.value_or(-1));
}

// Where the money comes from, as a save stores it: the staff member's own, or an account.
std::optional<qint64> akunDana(const FormPembelian &f) {
    // Folds source and account into one value to compare: none for personal money, 2 for account
    // 2, and -1 for an account source with no account chosen, so that the last is not mistaken for
    // personal money.
    return f.sumberDana == u"pribadi" ? std::nullopt : std::optional<qint64>(f.idAkun.value_or(-1));
}

QString kutip(const QString &teks) {
    const QString t = teks.trimmed();
    return t.isEmpty() ? QStringLiteral("kosong")
                       : QStringLiteral("\u201c") + t + QStringLiteral("\u201d");
}

QStringList bedaBarang(const QList<BarisBelanja> &dasar, const QList<BarisBelanja> &segar) {
    // The only way to an empty result. Past this point at least one phrase is returned, so a
    // difference cannot go unreported.
    if (std::equal(dasar.cbegin(), dasar.cend(), segar.cbegin(), segar.cend(), samaBaris))
        return {};
    const QStringList beda = salinan_lama::bedaDaftar<BarisBelanja, QString>(
        dasar, segar, &kunciBaris,
        [](const BarisBelanja &b) { return QStringLiteral("barang ") + b.nama.trimmed(); },
        &samaBaris);
    // The same lines in another order, or a line twice.
    return beda.isEmpty() ? QStringList{QStringLiteral("daftar barang diubah")} : beda;
}

// What another desk changed of what a save replaces, in words.
QStringList bedaDraf(const PembelianDetail &dasarDetail, const PembelianDetail &segarDetail) {
    const FormPembelian dasar = FormPembelian::dari(dasarDetail);
    const FormPembelian segar = FormPembelian::dari(segarDetail);
    // The form holds only the account's id, so its name comes from the detail; without a name the
    // stored source itself is shown.
    const QString dana = segar.sumberDana == u"pribadi"
                             ? QStringLiteral("talangan pribadi")
                             : segarDetail.namaAkun.value_or(segar.sumberDana);
    // Texts are compared trimmed, as a save sends them, so outer spaces are no change. The wording
    // shows the fresh value. Status and attachments are left out because a save does not replace
    // them.
    return salinan_lama::bedaNilai(QStringLiteral("nama toko"), dasar.namaToko.trimmed(),
                                   segar.namaToko.trimmed(), kutip(segar.namaToko)) +
           salinan_lama::bedaNilai(QStringLiteral("keperluan"), dasar.keperluan, segar.keperluan,
                                   segar.keperluan) +
           salinan_lama::bedaNilai(QStringLiteral("sumber dana"), akunDana(dasar), akunDana(segar),
                                   dana) +
           salinan_lama::bedaNilai(QStringLiteral("nomor nota"), dasar.noNota.trimmed(),
                                   segar.noNota.trimmed(), kutip(segar.noNota)) +
           salinan_lama::bedaNilai(QStringLiteral("ongkos kirim"), dasar.ongkosKirim,
                                   segar.ongkosKirim, format::rupiah(segar.ongkosKirim)) +
           salinan_lama::bedaNilai(QStringLiteral("catatan"), dasar.catatan.trimmed(),
                                   segar.catatan.trimmed(), kutip(segar.catatan)) +
           bedaBarang(dasar.barang, segar.barang);
}

// The lines of `segar` with the user's changes of `dasar` into `kini` made on them.
QList<BarisBelanja> terapkanBarang(const QList<BarisBelanja> &dasar,
                                   const QList<BarisBelanja> &kini, QList<BarisBelanja> segar) {
    // Finds the first line with the same key, or the end of the list it was given.
    const auto posisi = [](const QList<BarisBelanja> &daftar, const BarisBelanja &b) {
        return std::find_if(daftar.cbegin(), daftar.cend(), [&](const BarisBelanja &lain) {
            return kunciBaris(lain) == kunciBaris(b);
        });
    };
    // Lines the user took out go from the fresh list too. With A x2 and B x1 at the start, A x3
    // now, and A x2, B x1, C x4 fresh, B is removed here, A becomes x3 below, and C stays.
    for (const BarisBelanja &b : dasar)
        if (posisi(kini, b) == kini.cend())
            segar.removeIf([&](const BarisBelanja &s) { return kunciBaris(s) == kunciBaris(b); });
    for (const BarisBelanja &b : kini) {
        const auto lama = posisi(dasar, b);
        // A line the user left alone is not written, so another desk's change to it, or its
        // removal, stands.
        if (lama != dasar.cend() && samaBaris(*lama, b))
            continue;
        // A line the user changed or added replaces its fresh counterpart, or is appended if there
        // is none, even when another desk had removed it. The iterator is turned into an index
        // because writing through operator[] may detach the list and leave iterators invalid.
        const auto ada = posisi(segar, b);
        if (ada == segar.cend())
            segar.append(b);
        else
            segar[ada - segar.cbegin()] = b;
    }
    return segar;
}

} // namespace

// `dasar` is the copy the user's edits started from, taken by value to last through the read. Only
// a purchase that is still a draft is compared; any other passes here without a comparison.
QCoro::Task<void> tolakBilaBerubah(PembelianDetail dasar) {
    const auto repo = pembelianRepo();
    QCoro::Task<PembelianDetail> baca = repo->detail(dasar.id);
    const PembelianDetail segar = co_await std::move(baca);
    if (segar.draf())
        salinan_lama::tolakBilaBerubah<PembelianDetail>(dasar, segar, segar.kode, &bedaDraf);
}

// Gives the base copy the content of a save without reading it again, normalised as keJson() sends
// it. Used as the next base, it keeps the user's own save from looking like another desk's change.
// The total and the account name are not recalculated and keep their earlier values.
PembelianDetail setelahSimpan(PembelianDetail dasar, const FormPembelian &isi) {
    const auto opsional = [](const QString &teks) {
        return teks.trimmed().isEmpty() ? std::nullopt : std::optional(teks.trimmed());
    };
    dasar.namaToko = isi.namaToko.trimmed();
    dasar.keperluan = isi.keperluan;
    dasar.sumberDana = isi.sumberDana;
    dasar.idAkun = isi.sumberDana == u"pribadi" ? std::nullopt : isi.idAkun;
    dasar.noNota = opsional(isi.noNota);
    dasar.ongkosKirim = isi.ongkosKirim;
    dasar.catatan = opsional(isi.catatan);
    dasar.barang = isi.barang;
    return dasar;
}

FormPembelian terapkan(const PembelianDetail &dasarDetail, const FormPembelian &kini,
                       const PembelianDetail &segarDetail) {
    const FormPembelian dasar = FormPembelian::dari(dasarDetail);
    // Starts from the fresh purchase and overwrites only what the user changed since `dasar`.
    // Where both desks changed the same field, the user's value wins.
    FormPembelian hasil = FormPembelian::dari(segarDetail);
    // Outer spaces alone are no change, but a changed text is taken over as typed; the trimming is
    // left to keJson().
    const auto pilih = [](const QString &dulu, const QString &sekarang, QString &ke) {
        if (dulu.trimmed() != sekarang.trimmed())
            ke = sekarang;
    };
    pilih(dasar.namaToko, kini.namaToko, hasil.namaToko);
    pilih(dasar.keperluan, kini.keperluan, hasil.keperluan);
    pilih(dasar.noNota, kini.noNota, hasil.noNota);
    pilih(dasar.catatan, kini.catatan, hasil.catatan);
    // Source and account move together. Taken one by one, they could pair the user's source with
    // the other desk's account.
    if (akunDana(dasar) != akunDana(kini)) {
        hasil.sumberDana = kini.sumberDana;
        hasil.idAkun = kini.idAkun;
    }
    if (dasar.ongkosKirim != kini.ongkosKirim)
        hasil.ongkosKirim = kini.ongkosKirim;
    hasil.barang = terapkanBarang(dasar.barang, kini.barang, hasil.barang);
    return hasil;
}

// Computes a * b + c with both steps checked: 2, 45000 and 10000 give 100000. The builtins return
// true on overflow, and the addition is not tried once the product has failed.
std::optional<qint64> kaliTambah(qint64 a, qint64 b, qint64 c) {
    qint64 kali = 0;
    qint64 hasil = 0;
    if (__builtin_mul_overflow(a, b, &kali) || __builtin_add_overflow(kali, c, &hasil))
        return std::nullopt;
    return hasil;
}

std::optional<qint64> totalBarang(const QList<BarisBelanja> &barang, qint64 tambahan) {
    // Starts at the extra amount, so an empty list returns just that. With 10000 extra, 2 x 45000
    // and 1 x 90000, it runs from 10000 to 100000 to 190000.
    std::optional<qint64> total = tambahan;
    for (const BarisBelanja &b : barang) {
        total = kaliTambah(b.qty, b.hargaBeli, *total);
        // Has to stop here: the next round would dereference an empty optional.
        if (!total)
            break;
    }
    return total;
}

} // namespace pembelian_api
