/*
 * Turns the server's replies into the master data of the work order form (catalogue, tiers,
 * symptoms, mechanics, vehicles) and the form's input into the body that creates a work order. The
 * creation runs through a guard: an attempt whose reply was lost is written to a journal, and
 * before another send periksaBuatWo looks for its work order among the vehicle's recent ones. The
 * same body builder serves both the sending and the comparison of two inputs, so a change to it
 * changes what counts as the same attempt. Sample lists for running without a server stand at the
 * end.
 */
#include "data/api/master_wo_api.h"

#include "data/api/kasir_api.h"
#include "data/api/wo_api.h"
#include "data/contoh/mock_kasir.h"
#include "data/contoh/mock_wo.h"
#include "data/keadaan/kendaraan_state.h"
#include "services/api_klien.h"
#include "services/layanan.h"
#include "utils/angka.h"
#include "utils/frt.h"
#include "utils/json_baca.h"
#include "utils/kueri.h"
#include "utils/plat.h"
#include "utils/tugas.h"

#include <QJsonArray>
#include <QMap>
#include <QStringList>
#include <exception>
#include <memory>

namespace master_wo_api {

namespace {

using namespace json_baca;

// An exact match, case included. A member that is absent or not a text equals no text and gives
// false, so callers fall to their default instead of failing.
bool sama(const QJsonObject &o, const char *kunci, const char *teks) {
    return o.value(QLatin1String(kunci)) == QJsonValue(QLatin1String(teks));
}

// One element that `baca` refuses fails the whole list; no row is skipped silently.
template <typename T, typename F> QList<T> bacaDaftar(const QJsonValue &data, F baca) {
    return daftarObjek<T>(data, "data", "elemen data", baca);
}

// Several requests in flight together. The first to fail decides the failure,
// raised only once every request has ended, so none is left running unseen.
struct Serentak {
    // Slot i belongs to path i, whatever order the replies come in. A failed request leaves its
    // slot as it was, which nobody reads because the failure is raised instead.
    QList<QJsonValue> data;
    std::exception_ptr galatPertama;
    // Requests not ended yet, failed ones included until they end.
    qsizetype berjalan = 0;
    // Emitted once, by the request that brings `berjalan` to zero.
    tugas::SinyalSelesai semuaSelesai;
};

// Started without being awaited. The state and the path are therefore taken by value: the
// coroutine's own copies live until the request ends, even when the waiting coroutine is gone.
// `klien` is a reference and must outlive the request.
QCoro::Task<void> ambilKe(std::shared_ptr<Serentak> s, ApiKlien &klien, QString jalur,
                          qsizetype i) {
    // Nobody awaits this task, so an exception leaving it would reach no caller. It is kept in the
    // state for ambilSerentak to raise.
    try {
        s->data[i] = co_await klien.ambil(jalur);
    } catch (...) {
        if (!s->galatPertama)
            s->galatPertama = std::current_exception();
    }
    // Outside the try, so that a failed request is counted off too; otherwise the waiting side
    // would never wake.
    if (--s->berjalan == 0)
        Q_EMIT s->semuaSelesai.selesai();
}

QCoro::Task<QList<QJsonValue>> ambilSerentak(ApiKlien &klien, QStringList jalur) {
    auto s = std::make_shared<Serentak>();
    s->data.resize(jalur.size());
    // The full count is set before the first request starts. Counting up inside the loop would let
    // a request that ends at once bring the count to zero while others are still to be started.
    s->berjalan = jalur.size();
    for (qsizetype i = 0; i < jalur.size(); ++i)
        ambilKe(s, klien, jalur[i], i);
    // When every request ended during the loop, or there was none, the signal has already passed
    // or will never come, and waiting for it would hang.
    if (s->berjalan > 0)
        co_await qCoro(&s->semuaSelesai, &tugas::SinyalSelesai::selesai);
    if (s->galatPertama)
        std::rethrow_exception(s->galatPertama);
    co_return QList<QJsonValue>(s->data);
}

GejalaMaster gejalaDariJson(const QJsonObject &o) {
    return {.id = bulatPotong(o, "id"), .label = teks(o, "label")};
}

KategoriKatalog kategoriDariJson(const QJsonObject &o) {
    return {.id = bulatPotong(o, "id"), .nama = teks(o, "name")};
}

// A visit without a time gives none and is left out of the history, while a time that cannot be
// read fails the reply.
std::optional<Kunjungan> kunjunganDariJson(const QJsonObject &o) {
    const std::optional<QString> pada = teksOpsional(o, "at");
    if (!pada)
        return std::nullopt;
    const std::optional<QDateTime> waktu = wo_api::waktuLokal(*pada);
    if (!waktu)
        throw GalatBaca(QStringLiteral("anggota \"at\" bukan waktu ISO 8601"));
    const std::optional<QString> keluhan = teksOpsional(o, "complaint");
    angkaOpsional(o, "odometer"); // not kept, but a wrong type is still a bad reply
    Kunjungan k{.waktu = *waktu};
    // A blank complaint leaves the field at its default; any other is kept as received, outer
    // spaces included.
    if (keluhan && !keluhan->trimmed().isEmpty())
        k.keluhan = *keluhan;
    return k;
}

QList<Kunjungan> riwayatDariJson(const QJsonObject &o) {
    QList<Kunjungan> riwayat;
    for (const QJsonValue &v : daftarAtauKosong(o, "history"))
        if (const std::optional<Kunjungan> k = kunjunganDariJson(objek(v, "history")))
            riwayat.append(*k);
    return riwayat;
}

// The member is written as an explicit null instead of being left out.
QJsonValue atauNull(const std::optional<qint64> &v) {
    return v ? QJsonValue(*v) : QJsonValue(QJsonValue::Null);
}

QJsonValue atauNull(const std::optional<QString> &v) {
    return v ? QJsonValue(*v) : QJsonValue(QJsonValue::Null);
}

// The discount members are worked out by frt::jsonDiskonBaris and joined behind the three that
// identify the line; name and price are not among those three.
json_tulis::Objek barisJson(const ItemNota &baris) {
    json_tulis::Objek o{{"type", work_order::kodeJenis(baris.jenis)},
                        {"id", atauNull(baris.id)},
                        {"qty", angka::keJson(baris.qty)}};
    return o.sambung(frt::jsonDiskonBaris(baris));
}

// The work order exists on the server once the POST has succeeded: a reply
// without a usable code must not turn the creation into a failure the user
// would answer by creating it again.
QString kodeBaru(const QJsonObject &dibuat) {
    // Only the type is tested: a number or an absent member gives "WO", an empty text is returned
    // as it is.
    const QJsonValue kode = dibuat.value(u"code");
    return kode.isString() ? kode.toString() : QStringLiteral("WO");
}

// Read from the vehicle object even when `idKendaraan` is set and the body leaves that object out.
// An input for a known vehicle must therefore still carry its plate, or the check of a lost
// attempt searches with an empty one.
QString platIsi(const IsiBuatWo &isi) {
    return isi.kendaraan.objek().value(u"plate").toString();
}

// The lines by what they are priced from (the catalogue entry, else the name) with
// their quantities, in no order.
template <typename Baris, typename Kunci>
QMap<QString, double> hitungBaris(const QList<Baris> &daftar, Kunci kunci) {
    // A new key starts at 0, so lines of one key add up: quantities 1 and 2 of the same part equal
    // a single line of 3.
    QMap<QString, double> hasil;
    for (const Baris &b : daftar)
        hasil[kunci(b)] += b.qty;
    return hasil;
}

// The prefix "nama:" keeps a free line named "12" apart from the catalogue entry with id 12: their
// keys end in ":nama:12" and ":12".
QString kunciBaris(JenisItem jenis, const std::optional<qint64> &id, const QString &nama) {
    return work_order::kodeJenis(jenis) + QLatin1Char(':') +
           (id ? QString::number(*id) : QStringLiteral("nama:") + nama);
}

// Whether `wo` holds what the attempt sent, as far as its reply shows it.
bool samaIsi(const WorkOrder &wo, const IsiBuatWo &isi) {
    // A work order made without a complaint is expected to show "-", so an empty input is compared
    // as that.
    const QString keluhan = isi.keluhan.isEmpty() ? QStringLiteral("-") : isi.keluhan;
    const auto dariWo = [](const ItemWo &i) { return kunciBaris(i.jenis, i.idKatalog, i.nama); };
    const auto dariNota = [](const ItemNota &b) { return kunciBaris(b.jenis, b.id, b.nama); };
    // Plates are compared by their key, not by their spelling. An odometer the reply does not give
    // cannot contradict the attempt. Prices, discounts, symptoms and notes are not compared here.
    return plat::kunciPlat(wo.plat) == plat::kunciPlat(platIsi(isi)) &&
           wo.keluhan.trimmed() == keluhan && (!wo.odometer || *wo.odometer == isi.odometer) &&
           hitungBaris(wo.items, dariWo) == hitungBaris(isi.baris, dariNota);
}

// Whether `a` sends what `b` sent. A vehicle that `b` registered is named by its id in a
// later body: between a body with a vehicle id and one without, the plate stands for it.
bool samaKirim(const IsiBuatWo &a, const IsiBuatWo &b) {
    // Both name the vehicle in the same way, so the whole bodies can be compared.
    if (a.idKendaraan.has_value() == b.idKendaraan.has_value())
        return susunBadanBuatWo(a) == susunBadanBuatWo(b);
    // Takes out what the two inputs express differently. Without an id both bodies go through the
    // same branch of susunBadanBuatWo, with empty vehicle and customer objects. An attempt that
    // sent a new vehicle thus equals a later input naming that vehicle by id 7, if the plate and
    // all the rest agree; the customer's data is not compared in this case.
    const auto tanpaKendaraan = [](IsiBuatWo isi) {
        isi.idKendaraan.reset();
        isi.kendaraan = {};
        isi.pelanggan = {};
        return susunBadanBuatWo(isi);
    };
    return plat::kunciPlat(platIsi(a)) == plat::kunciPlat(platIsi(b)) &&
           tanpaKendaraan(a) == tanpaKendaraan(b);
}

// ---- the journal of writes in doubt

const QString jenisJurnal = QStringLiteral("work_order");

QJsonValue atauNull(const std::optional<ModeDiskon> &mode) {
    return mode ? QJsonValue(kasir::kodeModeDiskon(*mode)) : QJsonValue(QJsonValue::Null);
}

// A line whole, as the form holds it: what it sends, and what it shows and prices from.
QJsonObject barisKeJurnal(const ItemNota &b) {
    QJsonArray tingkat;
    for (const TingkatGrosir &t : b.tingkat)
        tingkat.append(QJsonObject{{"min_qty", t.minQty}, {"percent", t.persen}});
    // barisDariJurnal reads these member names back. Entries outlive the process, so renaming one
    // makes entries already stored unreadable or loses the value.
    return {{"name", b.nama},
            {"type", work_order::kodeJenis(b.jenis)},
            {"price", b.harga},
            {"qty", b.qty},
            {"id", atauNull(b.id)},
            {"discount_type", atauNull(b.mode)},
            {"discount_value", b.nilai},
            {"fixed_discount", atauNull(b.diskonTetap)},
            {"manual", b.manual},
            {"stock", atauNull(b.batasStok)},
            {"package_id", atauNull(b.paketId)},
            {"package_name", atauNull(b.paketNama)},
            {"normal_price", atauNull(b.hargaNormal)},
            {"list_price", atauNull(b.hargaList)},
            {"tiers", tingkat},
            {"ws_auto", b.grosirOtomatis},
            {"ws_removed", b.grosirDihapus},
            {"dd", b.dd},
            {"dd_type", atauNull(b.ddTipe)},
            {"dd_value", b.ddNilai}};
}

// The counterpart of barisKeJurnal. A tier stored as min_qty 10 and percent 5 comes back as {10,
// 5}, and a line without tiers gets an empty list.
ItemNota barisDariJurnal(const QJsonObject &o) {
    QList<TingkatGrosir> tingkat;
    for (const QJsonValue &v : daftarAtauKosong(o, "tiers")) {
        const QJsonObject t = objek(v, "tiers");
        tingkat.append({bulatPotong(t, "min_qty"), json_baca::angka(t, "percent")});
    }
    // The discount's type is optional on its own: a stored null gives a line without a mode.
    const std::optional<QString> mode = teksOpsional(o, "discount_type");
    return {.nama = teks(o, "name"),
            .jenis = work_order::jenisDariKode(teks(o, "type")),
            .harga = bulatPotong(o, "price"),
            .qty = json_baca::angka(o, "qty"),
            .id = bulatPotongOpsional(o, "id"),
            .mode = mode ? kasir::modeDiskonDariKode(*mode) : std::nullopt,
            .nilai = angkaAtau(o, "discount_value"),
            .diskonTetap = bulatPotongOpsional(o, "fixed_discount"),
            .manual = benar(o, "manual"),
            .batasStok = bulatPotongOpsional(o, "stock"),
            .paketId = bulatPotongOpsional(o, "package_id"),
            .paketNama = teksOpsional(o, "package_name"),
            .hargaNormal = bulatPotongOpsional(o, "normal_price"),
            .hargaList = bulatPotongOpsional(o, "list_price"),
            .tingkat = tingkat,
            .grosirOtomatis = benar(o, "ws_auto"),
            .grosirDihapus = benar(o, "ws_removed"),
            .dd = benar(o, "dd"),
            .ddTipe = teksOpsional(o, "dd_type"),
            .ddNilai = angkaAtau(o, "dd_value")};
}

// Keeps more than the request sends: the vehicle and customer objects beside the vehicle's id, the
// lines whole, and the booking. The restored input can so be compared with the form, searched by
// plate and sent again.
QJsonObject isiKeJurnal(const IsiBuatWo &isi) {
    QJsonArray gejala;
    for (const qint64 id : isi.idGejala)
        gejala.append(id);
    QJsonArray baris;
    for (const ItemNota &b : isi.baris)
        baris.append(barisKeJurnal(b));
    const QJsonValue garansi =
        isi.garansi ? QJsonValue(QJsonObject{{"reference", atauNull(isi.garansi->referensi)},
                                             {"reason", isi.garansi->alasan}})
                    : QJsonValue(QJsonValue::Null);
    // The booking is not part of the request body. It is journalled so that a work order found
    // after a restart can still be tied to it.
    const QJsonValue booking = isi.booking ? QJsonValue(QJsonObject{{"id", isi.booking->id},
                                                                    {"code", isi.booking->kode},
                                                                    {"plate", isi.booking->plat}})
                                           : QJsonValue(QJsonValue::Null);
    return {{"vehicle", isi.kendaraan.objek()},
            {"customer", isi.pelanggan.objek()},
            {"vehicle_id", atauNull(isi.idKendaraan)},
            {"odometer", isi.odometer},
            {"symptom_ids", gejala},
            {"complaint", isi.keluhan},
            {"internal_note", isi.catatanInternal},
            {"eta", atauNull(isi.eta)},
            {"mechanic_id", atauNull(isi.idMekanik)},
            {"lines", baris},
            {"warranty", garansi},
            {"booking", booking}};
}

// Throws GalatBaca on an entry of the wrong shape; isiDariJurnal is the form the journal uses.
IsiBuatWo bacaIsiJurnal(const QJsonObject &o) {
    const QJsonObject k = objek(o.value(u"vehicle"), "vehicle");
    const QJsonObject p = objek(o.value(u"customer"), "customer");
    // QJsonObject keeps its members sorted by name, so the stored vehicle and customer are not
    // reused as they are: objekKendaraan and objekPelanggan build them anew.
    IsiBuatWo isi{.catatanInternal = teks(o, "internal_note"),
                  .eta = teksOpsional(o, "eta"),
                  .keluhan = teks(o, "complaint"),
                  .kendaraan = objekKendaraan(
                      teks(k, "plate"), kasir::unitDariKode(teks(k, "kind")), teks(k, "brand"),
                      teks(k, "model"), bulatPotongOpsional(k, "year")),
                  .idKendaraan = bulatPotongOpsional(o, "vehicle_id"),
                  .idMekanik = bulatPotongOpsional(o, "mechanic_id"),
                  .odometer = bulatPotong(o, "odometer"),
                  .pelanggan = objekPelanggan(teks(p, "name"), teks(p, "phone"),
                                              bulatPotongOpsional(p, "tier_id"))};
    if (const std::optional<QJsonObject> g = objekOpsional(o, "warranty"))
        isi.garansi =
            KlaimGaransi{.referensi = teksOpsional(*g, "reference"), .alasan = teks(*g, "reason")};
    // Entries written before the booking was kept have none.
    if (const std::optional<QJsonObject> b = objekOpsional(o, "booking"))
        isi.booking = Booking{
            .id = bulatPotong(*b, "id"), .kode = teks(*b, "code"), .plat = teks(*b, "plate")};
    for (const QJsonValue &v : daftar(o.value(u"symptom_ids"), "symptom_ids")) {
        // toInteger() would read a value that is not a number as 0 and send a symptom nobody
        // chose, so the entry is refused instead.
        if (!v.isDouble())
            throw GalatBaca(QStringLiteral("symptom_ids bukan angka"));
        isi.idGejala.append(v.toInteger());
    }
    for (const QJsonValue &v : daftar(o.value(u"lines"), "lines"))
        isi.baris.append(barisDariJurnal(objek(v, "lines")));
    return isi;
}

// An entry that cannot be read gives none instead of an exception.
std::optional<IsiBuatWo> isiDariJurnal(const QJsonObject &o) {
    return bacaAtauKosong([&] { return bacaIsiJurnal(o); });
}

// Names an attempt by plate and complaint, or by its first two lines when there is no complaint:
// "Work order B 1234 XY · Rem blong", else "Work order B 1234 XY · Kampas rem, Oli mesin".
QString ringkasIsi(const IsiBuatWo &isi) {
    QString apa = isi.keluhan;
    if (apa.isEmpty()) {
        QStringList nama;
        for (const ItemNota &b : isi.baris.mid(0, 2))
            nama.append(b.nama);
        apa = nama.join(QStringLiteral(", "));
    }
    return QStringLiteral("Work order ") + platIsi(isi) + QStringLiteral(" \u00b7 ") + apa;
}

// Runs during static initialisation and needs `jenisJurnal`, which must stay defined above it in
// this file to be initialised first. The lambda builds the guard only when the journal calls it,
// not at registration.
[[maybe_unused]] const bool terdaftar =
    jurnal_ragu::daftarkan(jenisJurnal, [] { return penjagaBuatWo().selesaikanTertunda(); });

} // namespace

// A reply of the wrong shape leaves here as GalatBaca; it is not turned into ApiException as in
// muatMasterWoApi.
QCoro::Task<QList<ItemKatalog>> cariKatalogApi(ApiKlien &klien, JenisItem jenis, QString teks,
                                               JenisUnit unit, SaringKatalog saring) {
    kueri::Kueri q;
    q.tambah(QStringLiteral("q"), teks.trimmed())
        .tambah(QStringLiteral("type"), work_order::kodeJenis(jenis))
        .tambah(QStringLiteral("kind"), kasir::kodeUnit(unit))
        .tambah(QStringLiteral("with_tiers"), QStringLiteral("1"));
    if (saring.idPelanggan)
        q.tambah(QStringLiteral("customer_id"), *saring.idPelanggan);
    // At most 50 entries are asked for and no further page is read, so a broad search may not show
    // everything that matches.
    q.tambah(QStringLiteral("limit"), QStringLiteral("50"));
    if (saring.kategoriId)
        q.tambah(QStringLiteral("category_id"), *saring.kategoriId);
    const QJsonValue data = co_await klien.ambil(q.untuk(QStringLiteral("/catalog")));
    co_return bacaDaftar<ItemKatalog>(data, itemKatalogDariJson);
}

QCoro::Task<QList<KategoriKatalog>> muatKategoriKatalogApi(ApiKlien &klien, JenisItem jenis) {
    const QString jalur = kueri::Kueri()
                              .tambah(QStringLiteral("type"), work_order::kodeJenis(jenis))
                              .untuk(QStringLiteral("/catalog/categories"));
    const QJsonValue data = co_await klien.ambil(jalur);
    co_return bacaDaftar<KategoriKatalog>(data, kategoriDariJson);
}

QCoro::Task<MasterWo> muatMasterWoApi(ApiKlien &klien) {
    // The order of the paths fixes the indexes used below: 0 tiers, 1 symptoms, 2 mechanics.
    const QStringList jalur{QStringLiteral("/customer-tiers"), QStringLiteral("/symptoms"),
                            QStringLiteral("/mechanics")};
    const QList<QJsonValue> data = co_await ambilSerentak(klien, jalur);
    // Covers only the reading of the replies. A failed request has already left through
    // ambilSerentak with its own exception. One bad row in one list fails all three, so the form
    // never gets half of its master data.
    try {
        co_return MasterWo{
            .tipe = bacaDaftar<TipePelanggan>(data[0], tipeDariJson),
            .gejala = bacaDaftar<GejalaMaster>(data[1], gejalaDariJson),
            .mekanik = bacaDaftar<MekanikMaster>(data[2], mekanikDariJson),
        };
    } catch (const GalatBaca &) {
        throw ApiException::tidakDikenal();
    }
}

// The tiers alone, with the same treatment of a bad reply as muatMasterWoApi.
QCoro::Task<QList<TipePelanggan>> muatTipePelangganApi(ApiKlien &klien) {
    const QJsonValue data = co_await klien.ambil(QStringLiteral("/customer-tiers"));
    try {
        co_return bacaDaftar<TipePelanggan>(data, tipeDariJson);
    } catch (const GalatBaca &) {
        throw ApiException::tidakDikenal();
    }
}

// The text is passed on untrimmed from here, unlike the catalogue search.
QCoro::Task<QList<KendaraanPelanggan>> cariKendaraanApi(ApiKlien &klien, QString teks) {
    const QString jalur =
        kueri::Kueri().tambah(QStringLiteral("q"), teks).untuk(QStringLiteral("/vehicles/lookup"));
    const QJsonValue data = co_await klien.ambil(jalur);
    co_return bacaDaftar<KendaraanPelanggan>(data, kendaraanDariJson);
}

QCoro::Task<WorkOrder> buatWoApi(ApiKlien &klien, json_tulis::Objek badan) {
    // A local of the coroutine, so the body stays alive while the request is awaited.
    const BadanPermintaan isi = std::move(badan);
    const QJsonObject dibuat =
        objek(co_await klien.ambil(QStringLiteral("/work-orders"), "POST", isi), "work order baru");
    const qint64 id = bulatPotong(dibuat, "id");
    std::optional<WorkOrder> wo;
    // The work order already exists, so whatever goes wrong while reading it back is swallowed:
    // reported as a failure, it would invite a second creation.
    try {
        const QJsonValue data =
            co_await klien.ambil(QStringLiteral("/work-orders/") + QString::number(id));
        wo = wo_api::woDariJson(objek(data, "work order"));
    } catch (...) {
        // Stands in below until the forced reload brings the full work order.
    }
    // Started but not awaited, whether or not the read above succeeded: the caller gets its answer
    // without waiting for the list.
    tugas::jalankan(wo_api::muatUlangWo(true));
    if (wo)
        co_return WorkOrder(*wo);
    // Holds only the code, the id and the client's present time; plate, lines and the rest stay at
    // their defaults, so callers cannot rely on them here.
    co_return WorkOrder{
        .kode = kodeBaru(dibuat),
        .waktuMasuk = klien.sekarang(),
        .id = id,
    };
}

namespace {

// The check of an attempt; its work order found, the booking it was made for is served.
QCoro::Task<kiriman::HasilPeriksa<WorkOrder>> periksaLaluLayani(kiriman::Percobaan<IsiBuatWo> p,
                                                                IsiBuatWo sekarang) {
    // Copied out before `p` is moved into the check below.
    const std::optional<Booking> booking = p.isi.booking;
    QCoro::Task<kiriman::HasilPeriksa<WorkOrder>> periksa =
        periksaBuatWo(std::move(p), std::move(sekarang));
    kiriman::HasilPeriksa<WorkOrder> hasil = co_await std::move(periksa);
    // Only a certain find serves the booking. With `mungkin` or `namaSama` the user has yet to
    // decide whether the work order is the attempt's, and the booking is left alone.
    if (hasil.temuan == kiriman::Temuan::ada && booking) {
        QCoro::Task<void> layani = booking_api::layaniBooking(*booking, hasil.rekaman->kode);
        co_await std::move(layani);
    }
    co_return hasil;
}

} // namespace

// Joins the sending, the check and the journal. The API client is asked for at each send, not when
// the guard is built.
PenjagaBuatWo penjagaBuatWo() {
    return PenjagaBuatWo(
        [](IsiBuatWo isi) { return buatWoApi(*layanan::api(), susunBadanBuatWo(isi)); },
        &periksaLaluLayani, {}, jurnalBuatWo());
}

// How the journal handles an attempt: write it, read it back, describe it to the user, and name
// the work order it led to by its code.
kiriman::Jurnal<IsiBuatWo, WorkOrder> jurnalBuatWo() {
    return {jenisJurnal, &isiKeJurnal, &isiDariJurnal, &ringkasIsi,
            [](const WorkOrder &wo) { return wo.kode; }};
}

// Answers `ada` when a work order holds what the attempt sent and the form still sends the same,
// `mungkin` when the form has changed since, `namaSama` for a different work order of the same
// vehicle, and `tidakAda` when nothing fits.
QCoro::Task<kiriman::HasilPeriksa<WorkOrder>> periksaBuatWo(kiriman::Percobaan<IsiBuatWo> p,
                                                            IsiBuatWo sekarang) {
    using Hasil = kiriman::HasilPeriksa<WorkOrder>;
    const QString plat = platIsi(p.isi);
    // One request, first page, 25 rows: a work order beyond them is not seen.
    const HalamanWo halaman = co_await wo_api::muatHalamanWo(1, plat, std::nullopt, 25);
    // The attempt's own first, then the newest of the others checked in since.
    std::optional<WorkOrder> lain;
    for (const WorkOrder &wo : halaman.rows) {
        // The search may bring other plates that merely resemble this one, and older visits of the
        // vehicle; neither can come from the attempt.
        if (plat::kunciPlat(wo.plat) != plat::kunciPlat(plat) ||
            !kiriman::dibuatSejak(wo.waktuMasuk, p.mulai))
            continue;
        // The first row that matches ends the search, even if a differing row was remembered
        // before it.
        if (samaIsi(wo, p.isi))
            co_return samaKirim(sekarang, p.isi) ? Hasil::ada(wo) : Hasil::mungkin(wo);
        // Keeps the latest check-in: of two differing work orders from 10:02 and 10:05, the one
        // from 10:05 is offered.
        if (!lain || wo.waktuMasuk > lain->waktuMasuk)
            lain = wo;
    }
    if (lain)
        co_return Hasil::namaSama(*lain);
    co_return Hasil::tidakAda();
}

// Finds the customer through the search by name and picks the row by id, since several customers
// can share a name. Gives none when the search does not return that id, for example because the
// customer no longer has that name.
QCoro::Task<std::optional<Pelanggan>> muatPelangganApi(ApiKlien &klien, qint64 id, QString nama) {
    const QList<Pelanggan> daftar = co_await kasir_api::cariPelangganApi(klien, nama);
    for (const Pelanggan &p : daftar)
        if (p.idApi == id)
            co_return Pelanggan(p);
    co_return std::nullopt;
}

// Tiers, symptoms and mechanics are given no id here, so those fields keep their defaults.
MasterWo masterWoTiruan() {
    MasterWo master{.tipe = {{.nama = QStringLiteral("Umum"), .diskonPersen = 0},
                             {.nama = QStringLiteral("Member"), .diskonPersen = 5},
                             {.nama = QStringLiteral("Fleet"), .diskonPersen = 10}}};
    for (const char *gejala :
         {"Mesin susah hidup", "Rem blong", "Suara kasar", "AC tidak dingin", "Oli bocor",
          "Lampu mati", "Aki lemah", "Ban bocor", "Getar", "Overheat"})
        master.gejala.append({.label = QString::fromUtf8(gejala)});
    // Status and number of active work orders are worked out at the time of the call, so a list
    // loaded earlier does not follow later changes.
    for (const QString &nama : mock_wo::namaMekanik())
        master.mekanik.append({.nama = nama,
                               .status = kendaraan_state::statusMekanik(nama),
                               .catatan = QString::number(kendaraan_state::jumlahWoAktif(nama)) +
                                          QStringLiteral(" WO aktif")});
    return master;
}

// An unknown year is sent as null. The journal reads these same member names back, as it does
// those of objekPelanggan.
json_tulis::Objek objekKendaraan(const QString &plat, JenisUnit unit, const QString &merek,
                                 const QString &model, std::optional<qint64> tahun) {
    return {{"plate", plat},
            {"kind", kasir::kodeUnit(unit)},
            {"brand", merek},
            {"model", model},
            {"year", atauNull(tahun)}};
}

json_tulis::Objek objekPelanggan(const QString &nama, const QString &telepon,
                                 std::optional<qint64> idTier) {
    return {{"name", nama}, {"phone", telepon}, {"tier_id", atauNull(idTier)}};
}

// Also the measure by which samaKirim tells two inputs apart: a member added here takes part in
// that comparison at once, and its value must be journalled too, or a restored attempt will no
// longer equal the form.
json_tulis::Objek susunBadanBuatWo(const IsiBuatWo &isi) {
    json_tulis::Objek badan;
    // A known vehicle is named by its id alone; vehicle and customer data go along only for one
    // without an id, never both ways together.
    if (isi.idKendaraan) {
        badan.tambah("vehicle_id", *isi.idKendaraan);
    } else {
        badan.tambah("vehicle", isi.kendaraan);
        badan.tambah("customer", isi.pelanggan);
    }
    badan.tambah("odometer", isi.odometer);
    QJsonArray gejala;
    for (const qint64 id : isi.idGejala)
        gejala.append(id);
    badan.tambah("symptom_ids", gejala);
    badan.tambah("complaint", isi.keluhan);
    badan.tambah("internal_note", isi.catatanInternal);
    // No estimate and no mechanic are sent as null, while a warranty that is not claimed is left
    // out altogether.
    badan.tambah("eta", atauNull(isi.eta));
    badan.tambah("mechanic_id", atauNull(isi.idMekanik));
    QList<json_tulis::Nilai> baris;
    for (const ItemNota &b : isi.baris)
        baris.append(barisJson(b));
    badan.tambah("lines", baris);
    if (isi.garansi)
        badan.tambah("warranty", json_tulis::Objek{{"reference", atauNull(isi.garansi->referensi)},
                                                   {"reason", isi.garansi->alasan}});
    return badan;
}

// Any type other than exactly "jasa" is read as a part.
ItemKatalog itemKatalogDariJson(const QJsonObject &o) {
    const qint64 id = bulatPotong(o, "id");
    const JenisItem jenis = sama(o, "type", "jasa") ? JenisItem::jasa : JenisItem::part;
    const QJsonValue dd = o.value(u"default_discount");
    // A default discount that is null or not an object is read as an empty one, which leaves its
    // type none instead of failing the entry.
    const QJsonObject ddObjek = dd.isObject() ? dd.toObject() : QJsonObject();
    // The letter in the key keeps a service and a part with the same id apart: "j12" and "p12".
    // Wholesale tiers are read for parts only. `dd` asks that default_discount is present, even as
    // null, and that list_price is a number; so a null discount with a list price of 50000 sets
    // `dd` without a type.
    return {
        .kunci = (jenis == JenisItem::jasa ? QStringLiteral("j") : QStringLiteral("p")) +
                 QString::number(id),
        .nama = teks(o, "name"),
        .jenis = jenis,
        .harga = bulatPotong(o, "price"),
        .stok = bulatPotongOpsional(o, "stock"),
        .dipesan = bulatPotongAtau(o, "reserved"),
        .id = id,
        .grup = teksOpsional(o, "group"),
        .hargaList = bulatPotongOpsional(o, "list_price"),
        .tingkat = jenis == JenisItem::part ? grosir::tingkatDariJson(o.value(u"wholesale_tiers"))
                                            : QList<TingkatGrosir>(),
        .dd = !dd.isUndefined() && o.value(u"list_price").isDouble(),
        .ddTipe = teksOpsional(ddObjek, "type"),
        .ddNilai = angkaAtau(ddObjek, "value"),
    };
}

TipePelanggan tipeDariJson(const QJsonObject &o) {
    return {
        .nama = teks(o, "name"),
        .diskonPersen = bulatPotongAtau(o, "discount_percent"),
        .id = bulatPotong(o, "id"),
    };
}

// An absent availability counts as free as well.
MekanikMaster mekanikDariJson(const QJsonObject &o) {
    // The availability is compared exactly: "BUSY" is no known state, so free.
    StatusMekanik status = StatusMekanik::tersedia;
    if (sama(o, "availability", "busy"))
        status = StatusMekanik::sibuk;
    else if (sama(o, "availability", "hold"))
        status = StatusMekanik::hampir;
    return {
        .id = bulatPotong(o, "id"),
        .nama = teks(o, "name"),
        .status = status,
        .catatan = teksAtau(o, "note"),
    };
}

KendaraanPelanggan kendaraanDariJson(const QJsonObject &o) {
    // Without an owner the members below are read from an empty object, so the vehicle is still
    // usable and `idPemilik` is none.
    const QJsonObject pemilik = objekOpsional(o, "owner").value_or(QJsonObject());
    const qint64 id = bulatPotong(o, "id");
    // The key carries the prefix "api-", as in "api-7", beside the bare id in `idServer`. Any kind
    // other than "mobil" is read as a motorcycle.
    return {
        .kunci = QStringLiteral("api-") + QString::number(id),
        .plat = teks(o, "plate"),
        .unit = sama(o, "kind", "mobil") ? JenisUnit::mobil : JenisUnit::motor,
        .merek = teksAtau(o, "brand"),
        .model = teksAtau(o, "model"),
        .tahun = bulatPotongAtau(o, "year"),
        .odometer = bulatPotongAtau(o, "odometer"),
        .namaPemilik = teksAtau(pemilik, "name"),
        .teleponPemilik = teksAtau(pemilik, "phone"),
        .riwayat = riwayatDariJson(o),
        .idServer = id,
        .idPemilik = bulatPotongOpsional(pemilik, "id"),
    };
}

// Matches any part of the name regardless of case and keeps the order of the samples; an empty or
// blank search gives them all.
QList<ItemKatalog> katalogContoh(JenisItem jenis, const QString &cari) {
    const QList<ItemKatalog> semua =
        jenis == JenisItem::jasa ? mock_kasir::jasaContoh() : mock_kasir::katalogPart();
    const QString kata = cari.trimmed().toLower();
    QList<ItemKatalog> hasil;
    for (const ItemKatalog &k : semua)
        if (k.nama.toLower().contains(kata))
            hasil.append(k);
    return hasil;
}

} // namespace master_wo_api
