/*
 * Holds one sale's bill in memory while it is put together, and carries it through a payment whose
 * outcome is unknown. A bill starts empty, from a work order, from a saved cart or from the
 * journal; the mutators then change its lines, customer and discounts and emit berubah. The cart
 * JSON is the common form: keCartUrut writes it, dariCart reads it back, and the journal wraps it
 * together with what a cart leaves out. A payment in doubt sits in a PenahanRagu, which catat must
 * journal before setel marks the doubt; bills of one work order share a single holder. While
 * dikunciBayar holds, the mutators leave the bill as it is.
 */
#include "data/keadaan/nota_draft.h"

#include "data/api/kasir_api.h"
#include "data/contoh/mock_kasir.h"
#include "data/ragu/jurnal_ragu.h"
#include "services/api_klien.h"
#include "services/layanan.h"
#include "utils/angka.h"
#include "utils/bulat.h"
#include "utils/format.h"
#include "utils/frt.h"
#include "utils/json_baca.h"
#include "utils/json_tulis.h"

#include <QJsonArray>
#include <QJsonValue>
#include <algorithm>
#include <cmath>
#include <utility>
#include <variant>

namespace {

// Upper bounds that ubahQty applies. A part moves in steps of 1 and a service in steps of 0.1, so
// each bound is the last step below 1000.
constexpr double batasQtyPart = 999;
constexpr double batasQtyJasa = 999.9;

// Cuts toward zero before the conversion, so no fraction can round up: 2.9 gives 2 and -2.9 gives
// -2.
qint64 potong(double x) {
    return bulat::bulat(std::trunc(x)); // saturates instead of overflowing
}

// ---- matching lines

// The same catalogue item: the same kind, and the same id when both have one; the
// name decides only when neither has an id. A service and a part, or two catalogue
// entries, may well share a name.
bool samaKatalog(const ItemNota &b, const ItemKatalog &k) {
    if (b.jenis != k.jenis)
        return false;
    // With an id on one side only, the optionals compare unequal, so a line without an id is not
    // merged into a catalogue entry that has one.
    if (b.id || k.id)
        return b.id == k.id;
    return b.nama == k.nama;
}

// A package component already on the bill. Stricter than samaKatalog: when either
// side lacks an id the name decides, so a design-mode package (no ids) meets the
// catalogue lines it would duplicate.
bool komponenSudahAda(const ItemNota &b, const KomponenPaket &k) {
    // A manual line does not clash, even under the same name. Lines of another package are not
    // skipped, so two packages that share a component do clash.
    if (b.manual || b.jenis != k.jenis)
        return false;
    if (b.id && k.id)
        return *b.id == *k.id;
    return b.nama == k.nama;
}

// When dd is set and a list price exists, the line is priced at the list price and the catalogue
// price moves to hargaNormal. With harga 50000 and hargaList 60000 the line gets harga 60000 and
// hargaNormal 50000; without dd its harga stays 50000.
ItemNota barisKatalog(const ItemKatalog &k, std::optional<qint64> tersedia) {
    const ItemNota b{.nama = k.nama,
                     .jenis = k.jenis,
                     .harga = k.dd && k.hargaList ? *k.hargaList : k.harga,
                     .qty = 1,
                     .id = k.id,
                     .batasStok = tersedia,
                     .hargaNormal = k.hargaList ? std::optional<qint64>(k.harga) : std::nullopt,
                     .hargaList = k.hargaList,
                     .tingkat = k.tingkat,
                     .dd = k.dd,
                     .ddTipe = k.ddTipe,
                     .ddNilai = k.ddNilai};
    // A new line goes through sinkronGrosir just as tambah and ubahQty pass a line through it
    // after changing the quantity.
    return b.sinkronGrosir();
}

// Adds up the part components by name before comparing with the stock, because one part may appear
// in several components. "Busi" with 2 and 1 against a stock of 2 fits line by line, but the sum
// of 3 gives the message. Services are skipped, and a part of unknown stock sets no limit. Returns
// the text for the first shortage, or nothing.
std::optional<QString> galatStokPaket(const QList<KomponenPaket> &komponen) {
    struct Kebutuhan {
        QString nama;
        std::optional<qint64> tersedia; // of the first part component with this name
        double jumlah = 0;
    };
    QList<Kebutuhan> kebutuhan;
    for (const KomponenPaket &k : komponen) {
        if (k.jenis != JenisItem::part)
            continue;
        const auto ada = std::find_if(kebutuhan.begin(), kebutuhan.end(),
                                      [&](const Kebutuhan &x) { return x.nama == k.nama; });
        if (ada != kebutuhan.end())
            ada->jumlah += k.qty;
        else
            kebutuhan.append({k.nama, k.stokTersedia, k.qty});
    }
    for (const Kebutuhan &x : kebutuhan)
        if (x.tersedia && x.jumlah > static_cast<double>(*x.tersedia))
            return QStringLiteral("Stok \"%1\" tidak cukup (tersedia %2, paket butuh %3).")
                .arg(x.nama, QString::number(*x.tersedia), frt::qtyTeks(x.jumlah));
    return std::nullopt;
}

// ---- customers

// Sample customers exist only in design mode: a real customer who happens to share a
// sample name must not get the sample's tier discount.
std::optional<Pelanggan> pelangganContoh(const QString &nama) {
    if (layanan::api())
        return std::nullopt;
    return mock_kasir::cariPelangganByNama(nama);
}

Pelanggan pelangganServer(qint64 id, const QString &nama, const QString &tier,
                          qint64 diskonPersen) {
    // The key prefix keeps customers of different origin apart: "api-" with the server id here,
    // "wo-" with the work-order code in pelangganWo, "draf-" with the name in pelangganDariCart.
    return {.kunci = QStringLiteral("api-") + QString::number(id),
            .nama = nama,
            .tier = tier,
            .diskonPersen = diskonPersen,
            .idApi = id};
}

// Tries the sources in order: the server id on the work order, then a sample customer in design
// mode, then a customer known by name alone, whose discount and tier stay at their defaults.
Pelanggan pelangganWo(const WorkOrder &wo) {
    if (wo.idPelanggan)
        return pelangganServer(*wo.idPelanggan, wo.pelanggan,
                               wo.tierPelanggan.value_or(QStringLiteral("Umum")),
                               wo.diskonPersenPelanggan);
    if (const auto contoh = pelangganContoh(wo.pelanggan))
        return *contoh;
    return {.kunci = QStringLiteral("wo-") + wo.kode, .nama = wo.pelanggan};
}

// ---- writing the cart

using json_tulis::atauNull;

// A manual line has no catalogue id, so its position stands in: the third line, at index 2, is
// written as "m-2". barisDariCart drops that id again, so it need not stay the same between two
// saves.
json_tulis::Objek barisKeCart(const ItemNota &b, qsizetype posisi) {
    json_tulis::Objek o{{"type", work_order::kodeJenis(b.jenis)},
                        {"id", b.manual ? QJsonValue(QStringLiteral("m-") + QString::number(posisi))
                                        : atauNull(b.id)},
                        {"name", b.nama},
                        {"price", b.harga},
                        {"qty", angka::keJson(b.qty)},
                        {"manual", b.manual}};
    if (b.batasStok)
        o.tambah("stock", *b.batasStok);
    // A package line writes its discount as a fixed rupiah amount, which barisDariCart puts back
    // in diskonTetap. Another line writes its mode and value. A fixed discount outside a package,
    // as work-order lines have, is not written here; keJurnal stores it separately.
    if (b.paketId) {
        o.tambah("packageId", *b.paketId);
        o.tambah("packageName", atauNull(b.paketNama));
        o.tambah("discType", QStringLiteral("nominal"));
        o.tambah("discValue", b.diskon());
    } else if (b.mode) {
        o.tambah("discType", kasir::kodeModeDiskon(*b.mode));
        o.tambah("discValue", b.nilai);
    }
    if (b.grosirOtomatis)
        o.tambah("wsAuto", true);
    if (b.grosirDihapus)
        o.tambah("wsRemoved", true);
    return o;
}

// For a voucher the label is made from its code. diskonDariCart ignores that label when the cart
// has a voucher code, so the "Voucher " text does not come back as a reason of its own.
json_tulis::Objek diskonKeCart(const DiskonManual &d) {
    return {{"mode", kasir::kodeModeDiskon(d.mode)},
            {"value", d.nilai},
            {"scope", kasir::kodeCakupan(d.cakupan)},
            {"reasonId", atauNull(d.idAlasan)},
            {"reasonLabel", d.kodeVoucher ? QJsonValue(QStringLiteral("Voucher ") + *d.kodeVoucher)
                                          : atauNull(d.labelAlasan)}};
}

// ---- reading the cart

// Carts store numbers as numbers or as numeric text. Missing or null -> none;
// anything else that is no number is a damaged cart.
std::optional<angka::Angka> angkaCart(const QJsonObject &o, const char *kunci) {
    const QJsonValue v = o.value(QLatin1String(kunci));
    if (json_baca::kosong(v))
        return std::nullopt;
    const auto a = angka::angka(v);
    // The exception passes through dariCart to whoever called it. Of the callers here only
    // bacaJurnal catches it, and it then gives up the whole entry.
    if (!a)
        throw GalatBaca(QStringLiteral("anggota \"%1\" bukan angka").arg(QLatin1String(kunci)));
    return a;
}

// An integer is returned as it is, without a detour through double, which cannot hold every
// integer above 2^53. A real is cut, not rounded: 1500.9 gives 1500.
qint64 bulatDari(const angka::Angka &a) {
    if (const auto *bulat = std::get_if<qint64>(&a))
        return *bulat;
    return potong(std::get<double>(a));
}

std::optional<qint64> bulatCart(const QJsonObject &o, const char *kunci) {
    const auto a = angkaCart(o, kunci);
    return a ? std::optional<qint64>(bulatDari(*a)) : std::nullopt;
}

std::optional<double> realCart(const QJsonObject &o, const char *kunci) {
    const auto a = angkaCart(o, kunci);
    if (!a)
        return std::nullopt;
    return std::visit([](auto x) { return static_cast<double>(x); }, *a);
}

QString kodeTeks(const QJsonObject &o, const char *kunci) {
    return o.value(QLatin1String(kunci)).toString(); // codes: anything else reads as the fallback
}

ItemNota barisDariCart(const QJsonObject &o) {
    const bool manual = json_baca::benar(o, "manual");
    const auto paketId = bulatCart(o, "packageId");
    // packageId decides how discValue is understood. With a package it becomes the fixed discount
    // and discType is not looked at; without one it counts only beside a discType that
    // modeDiskonDariKode recognises. A package line with discValue 5000 thus gets diskonTetap 5000
    // and no mode.
    const auto mode = paketId ? std::nullopt : kasir::modeDiskonDariKode(kodeTeks(o, "discType"));
    // A missing price reads as 0 and a missing quantity as 1. The id of a manual line is not read
    // at all: it is text such as "m-0", which bulatCart would reject as a damaged number.
    return {.nama = json_baca::teksAtau(o, "name"),
            .jenis = work_order::jenisDariKode(kodeTeks(o, "type")),
            .harga = bulatCart(o, "price").value_or(0),
            .qty = realCart(o, "qty").value_or(1),
            .id = manual ? std::nullopt : bulatCart(o, "id"),
            .mode = mode,
            .nilai = mode ? realCart(o, "discValue").value_or(0) : 0,
            .diskonTetap = paketId ? std::optional<qint64>(bulatCart(o, "discValue").value_or(0))
                                   : std::nullopt,
            .manual = manual,
            .batasStok = bulatCart(o, "stock"),
            .paketId = paketId,
            .paketNama = paketId ? json_baca::teksOpsional(o, "packageName") : std::nullopt,
            .grosirOtomatis = json_baca::benar(o, "wsAuto"),
            .grosirDihapus = json_baca::benar(o, "wsRemoved")};
}

QList<ItemNota> semuaBarisDariCart(const QJsonValue &items) {
    QList<ItemNota> baris;
    // A cart without items is an empty bill, not a damaged one.
    if (json_baca::kosong(items))
        return baris;
    for (const QJsonValue &v : json_baca::daftar(items, "items")) {
        const QJsonObject o = json_baca::objek(v, "baris cart");
        // A line of a work order belongs to that work order, not to the resumed bill.
        if (json_baca::kosong(o.value(QStringLiteral("wo_item_id"))))
            baris.append(barisDariCart(o));
    }
    return baris;
}

// The name decides whether there is a customer: without customerLabel the result is none, even if
// an id is present. The cart holds no tier, so a server customer comes back as "Umum" with the
// saved percentage. In design mode a sample of the same name wins over what the cart says.
std::optional<Pelanggan> pelangganDariCart(const QJsonObject &cart) {
    const QString nama = json_baca::teksAtau(cart, "customerLabel");
    if (nama.isEmpty())
        return std::nullopt;
    const auto id = bulatCart(cart, "customerId");
    const qint64 persen = bulatCart(cart, "customerTierDiscount").value_or(0);
    if (id)
        return pelangganServer(*id, nama, QStringLiteral("Umum"), persen);
    if (const auto contoh = pelangganContoh(nama))
        return contoh;
    return Pelanggan{.kunci = QStringLiteral("draf-") + nama, .nama = nama, .diskonPersen = persen};
}

std::optional<DiskonManual> diskonDariCart(const QJsonObject &cart) {
    const QJsonValue v = cart.value(QStringLiteral("manualDisc"));
    if (!v.isObject())
        return std::nullopt;
    const QJsonObject o = v.toObject();
    const auto nilai = angka::angka(o.value(QStringLiteral("value")));
    // The value is cut before the test, so 0.9 becomes 0 and counts as no discount, the same as a
    // missing value or one that is no number.
    if (!nilai || bulatDari(*nilai) < 1)
        return std::nullopt;
    // A blank code is no voucher.
    const auto voucher = json_baca::teksIsi(cart, "voucherCode", true);
    // Only "persen" gives a percentage; a missing or unknown mode reads as rupiah. The voucher
    // code comes from the cart itself, not from manualDisc, which is where keCartUrut puts it.
    return DiskonManual{.mode = kodeTeks(o, "mode") == QLatin1String("persen") ? ModeDiskon::persen
                                                                               : ModeDiskon::rupiah,
                        .nilai = bulatDari(*nilai),
                        .cakupan = kasir::cakupanDariKode(kodeTeks(o, "scope")),
                        .labelAlasan =
                            voucher ? std::nullopt : json_baca::teksOpsional(o, "reasonLabel"),
                        .kodeVoucher = voucher,
                        .idAlasan = bulatCart(o, "reasonId")};
}

// The holders of work-order bills' doubts by work-order code: a work order's bill is built
// afresh each time it comes on screen, and the doubt belongs to the work order. Only live
// holders are here; a doubt no bill holds waits in the journal.
using PenahanWo = QHash<QString, std::weak_ptr<PenahanRagu>>;

PenahanWo &semuaPenahanWo() {
    static PenahanWo semua;
    return semua;
}

// Returns the live holder of this work order or makes a new one. The map keeps weak pointers only,
// so the caller must hold on to the result: when the last bill lets go, the holder dies and its
// map entry is swept out by a later call.
std::shared_ptr<PenahanRagu> penahanWo(const QString &kode) {
    semuaPenahanWo().removeIf([](PenahanWo::iterator p) { return p.value().expired(); });
    std::shared_ptr<PenahanRagu> penahan = semuaPenahanWo().value(kode).lock();
    if (!penahan) {
        penahan = std::make_shared<PenahanRagu>();
        semuaPenahanWo().insert(kode, penahan);
    }
    return penahan;
}

// A live holder of the work order's bills that holds a doubt of its own.
bool woRagu(const QString &kode) {
    // For an unknown code value() returns an empty weak_ptr without adding an entry, and its lock
    // gives null, so the answer is false.
    const std::shared_ptr<PenahanRagu> p = semuaPenahanWo().value(kode).lock();
    return p && p->ragu();
}

// ---- the journal of a payment in doubt

const QString jenisJurnal = QStringLiteral("penjualan");

// The members of a record that the journal writes and reads alike, by their key.
template <typename R, typename T> using Anggota = std::pair<const char *, T R::*>;

// One table drives both writing and reading, so a key cannot differ between the two. T is a single
// type for the whole table, which is why members of another type are handled by hand in the
// functions below.
template <typename R, typename T, std::size_t N>
void tulisAnggota(QJsonObject &o, const R &r, const Anggota<R, T> (&anggota)[N]) {
    for (const auto &[kunci, m] : anggota)
        o.insert(QLatin1String(kunci), r.*m);
}

// `baca` is the json_baca reader of the members' type.
template <typename R, typename T, std::size_t N, typename F>
void bacaAnggota(R &r, const QJsonObject &o, const Anggota<R, T> (&anggota)[N], F baca) {
    for (const auto &[kunci, m] : anggota)
        r.*m = baca(o, kunci);
}

const Anggota<Pelanggan, QString> teksPelanggan[] = {{"kunci", &Pelanggan::kunci},
                                                     {"nama", &Pelanggan::nama},
                                                     {"telepon", &Pelanggan::telepon},
                                                     {"tier", &Pelanggan::tier}};

// Stores the whole customer, including the phone and tier that the cart does not carry, so that
// bacaJurnal can replace the cart's shorter version.
QJsonObject pelangganKeJson(const Pelanggan &p) {
    QJsonObject o{{"diskon_persen", p.diskonPersen}, {"id", atauNull(p.idApi)}};
    tulisAnggota(o, p, teksPelanggan);
    return o;
}

Pelanggan pelangganDariJurnal(const QJsonObject &o) {
    Pelanggan p{.diskonPersen = json_baca::bulatPotong(o, "diskon_persen"),
                .idApi = json_baca::bulatPotongOpsional(o, "id")};
    bacaAnggota(p, o, teksPelanggan, json_baca::teks);
    return p;
}

const Anggota<AkunBank, QString> teksAkun[] = {{"kunci", &AkunBank::kunci},
                                               {"bank", &AkunBank::bank},
                                               {"no_rekening", &AkunBank::noRekening},
                                               {"nama_rekening", &AkunBank::namaRekening}};

QJsonObject akunKeJson(const AkunBank &a) {
    QJsonObject o{{"id", atauNull(a.id)},
                  {"qris_mdr_persen", a.qrisMdrPersen},
                  {"qris_mdr_min", a.qrisMdrMin}};
    tulisAnggota(o, a, teksAkun);
    return o;
}

AkunBank akunDariJurnal(const QJsonObject &o) {
    AkunBank a{.id = json_baca::bulatPotongOpsional(o, "id"),
               .qrisMdrPersen = json_baca::angka(o, "qris_mdr_persen"),
               .qrisMdrMin = json_baca::bulatPotong(o, "qris_mdr_min")};
    bacaAnggota(a, o, teksAkun, json_baca::teks);
    return a;
}

const Anggota<MesinEdc, double> mdrEdc[] = {{"mdr_debit", &MesinEdc::mdrDebit},
                                            {"mdr_kredit", &MesinEdc::mdrKredit},
                                            {"mdr_debit_lain", &MesinEdc::mdrDebitLain},
                                            {"mdr_kredit_lain", &MesinEdc::mdrKreditLain}};

QJsonObject edcKeJson(const MesinEdc &m) {
    QJsonObject o{{"kunci", m.kunci}, {"label", m.label}, {"id", atauNull(m.id)}};
    tulisAnggota(o, m, mdrEdc);
    return o;
}

MesinEdc edcDariJurnal(const QJsonObject &o) {
    MesinEdc m{.kunci = json_baca::teks(o, "kunci"),
               .label = json_baca::teks(o, "label"),
               .id = json_baca::bulatPotongOpsional(o, "id")};
    bacaAnggota(m, o, mdrEdc, json_baca::angka);
    return m;
}

// Writes an explicit null for an empty optional, so the key is present either way.
template <typename T, typename F> QJsonValue objekAtauNull(const std::optional<T> &v, F keJson) {
    return v ? QJsonValue(keJson(*v)) : QJsonValue(QJsonValue::Null);
}

// The return type follows from baca: its result wrapped in an optional. When objekOpsional finds
// no object, baca is not run and the result is empty.
template <typename F> auto objekDari(const QJsonObject &o, const char *kunci, F baca) {
    const std::optional<QJsonObject> isi = json_baca::objekOpsional(o, kunci);
    return isi ? std::optional(baca(*isi)) : std::nullopt;
}

QJsonObject pembayaranKeJson(const Pembayaran &b) {
    // pembayaranDariJurnal must use the same keys. A field added later is absent from entries
    // already in the journal, so it needs a reader that accepts that, as dipakaiDariJurnal does
    // for the deposits.
    return {{"metode", kasir::kodeMetode(b.metode)},
            {"jumlah", b.jumlah},
            {"kembalian", b.kembalian},
            {"akun_bank", objekAtauNull(b.akunBank, akunKeJson)},
            {"mesin_edc", objekAtauNull(b.mesinEdc, edcKeJson)},
            {"kartu4", atauNull(b.kartu4)},
            {"kode_approval", atauNull(b.kodeApproval)},
            {"tipe_kartu", atauNull(b.tipeKartu)},
            {"cakupan_kartu", atauNull(b.cakupanKartu)},
            {"mdr_persen", atauNull(b.mdrPersen)},
            {"jatuh_tempo", b.jatuhTempo ? QJsonValue(b.jatuhTempo->toString(Qt::ISODateWithMs))
                                         : QJsonValue(QJsonValue::Null)},
            {"pic_tempo", atauNull(b.picTempo)},
            {"no_po_tempo", atauNull(b.noPoTempo)},
            {"lunas_dari_uang_muka", b.lunasDariUangMuka}};
}

std::optional<QDateTime> waktuDariJurnal(const QJsonObject &o, const char *kunci) {
    const std::optional<QString> teks = json_baca::teksOpsional(o, kunci);
    if (!teks)
        return std::nullopt;
    // Must be the format in which pembayaranKeJson writes jatuh_tempo; changing one side alone
    // would make stored entries fail the check below.
    const QDateTime waktu = QDateTime::fromString(*teks, Qt::ISODateWithMs);
    // Text that is there but is no time counts as damage, unlike a missing value. The exception
    // makes bacaJurnal leave the entry in the journal.
    if (!waktu.isValid())
        throw GalatBaca(QStringLiteral("anggota \"%1\" bukan waktu").arg(QLatin1String(kunci)));
    return waktu;
}

Pembayaran pembayaranDariJurnal(const QJsonObject &o) {
    using namespace json_baca;
    return {.metode = kasir::metodeDariKode(teks(o, "metode")),
            .jumlah = bulatPotong(o, "jumlah"),
            .kembalian = bulatPotong(o, "kembalian"),
            .akunBank = objekDari(o, "akun_bank", akunDariJurnal),
            .mesinEdc = objekDari(o, "mesin_edc", edcDariJurnal),
            .kartu4 = teksOpsional(o, "kartu4"),
            .kodeApproval = teksOpsional(o, "kode_approval"),
            .tipeKartu = teksOpsional(o, "tipe_kartu"),
            .cakupanKartu = teksOpsional(o, "cakupan_kartu"),
            .mdrPersen = angkaOpsional(o, "mdr_persen"),
            .jatuhTempo = waktuDariJurnal(o, "jatuh_tempo"),
            .picTempo = teksOpsional(o, "pic_tempo"),
            .noPoTempo = teksOpsional(o, "no_po_tempo"),
            .lunasDariUangMuka = benar(o, "lunas_dari_uang_muka")};
}

const Anggota<TotalNota, qint64> rupiahTotal[] = {{"subtotal_jasa", &TotalNota::subtotalJasa},
                                                  {"subtotal_part", &TotalNota::subtotalPart},
                                                  {"diskon_otomatis", &TotalNota::diskonOtomatis},
                                                  {"diskon_manual", &TotalNota::diskonManual},
                                                  {"pajak", &TotalNota::pajak},
                                                  {"total", &TotalNota::total}};

QJsonObject totalKeJson(const TotalNota &t) {
    // The percentage stays out of the rupiahTotal table because that table is for whole amounts:
    // bulatPotong would cut a fraction such as 2.5 percent.
    QJsonObject o{{"pajak_persen", t.pajakPersen}};
    tulisAnggota(o, t, rupiahTotal);
    return o;
}

TotalNota totalDariJurnal(const QJsonObject &o) {
    TotalNota t{.pajakPersen = json_baca::angka(o, "pajak_persen")};
    bacaAnggota(t, o, rupiahTotal, json_baca::bulatPotong);
    return t;
}

QJsonArray dipakaiKeJson(const QList<UangMukaDipakai> &dipakai) {
    QJsonArray daftar;
    for (const UangMukaDipakai &d : dipakai)
        daftar.append(QJsonObject{{"id", d.id}, {"judul", d.judul}, {"jumlah", d.jumlah}});
    return daftar;
}

// An entry written before the deposits were kept has none.
QList<UangMukaDipakai> dipakaiDariJurnal(const QJsonObject &o) {
    using namespace json_baca;
    QList<UangMukaDipakai> dipakai;
    for (const QJsonValue &v : daftarAtauKosong(o, "dipakai")) {
        const QJsonObject d = objek(v, "uang muka dipakai");
        dipakai.append({.id = bulatPotong(d, "id"),
                        .judul = teks(d, "judul"),
                        .jumlah = bulatPotong(d, "jumlah")});
    }
    return dipakai;
}

// The body as it was written, so that a later post sends it unchanged.
QJsonObject bayarKeJson(const BayarRagu &b) {
    // Kept as text inside a string. Nested as a QJsonObject, the body would have its keys sorted,
    // and the text sent later could differ from the one sent first.
    return {{"badan", QString::fromUtf8(b.badan.teks())},
            {"rekam", pembayaranKeJson(b.rekam)},
            {"total", totalKeJson(b.total)},
            {"uang_muka", b.uangMuka},
            {"dipakai", dipakaiKeJson(b.dipakai)}};
}

BayarRagu bayarDariJurnal(const QJsonObject &o) {
    using namespace json_baca;
    // The text has to parse as an object again; if it does not, the exception rejects the entry,
    // since a bill without its body could not repeat the payment.
    const std::optional<json_tulis::Objek> badan =
        json_tulis::Objek::dariTeks(teks(o, "badan").toUtf8());
    if (!badan)
        throw GalatBaca(QStringLiteral("badan pembayaran bukan objek JSON"));
    return {.badan = *badan,
            .rekam = pembayaranDariJurnal(objek(o.value(u"rekam"), "rekam")),
            .total = totalDariJurnal(objek(o.value(u"total"), "total")),
            .uangMuka = bulatPotong(o, "uang_muka"),
            .dipakai = dipakaiDariJurnal(o)};
}

// What a payment in doubt was, for the user: "Penjualan Rp 77.700 · Ganti oli, Busi", the
// bill's total and its first lines.
QString ringkasBayar(const QJsonObject &nota, const BayarRagu &bayar) {
    QStringList nama;
    const QJsonValue items = nota.value(u"cart").toObject().value(u"items");
    // mid stops at the end of a shorter list, so one line gives one name. With no lines at all the
    // summary ends after the total.
    for (const ItemNota &b : semuaBarisDariCart(items).mid(0, 2))
        nama.append(b.nama);
    QString teks = QStringLiteral("Penjualan ") + format::rupiah(bayar.total.total);
    if (!nama.isEmpty())
        teks += QStringLiteral(" \u00b7 ") + nama.join(QStringLiteral(", "));
    return teks;
}

// No read of the server finds a sale by its client request id, so none settles it: the user
// leaving learns what becomes of it.
QString teksBayarTertinggal(const QString &ringkas) {
    return ringkas + QStringLiteral(": pembayarannya mungkin sudah tercatat. Saat masuk berikutnya "
                                    "di PC ini notanya kembali ke kasir dan pembayaran yang sama "
                                    "dikirim lagi; server mengenalinya, jadi tidak tercatat dua "
                                    "kali.");
}

// The variable exists only for its initialiser, which registers the text at program start.
// jenisJurnal must stay above it: globals in one source file are initialised in order, and moved
// below it the kind would not be constructed yet.
[[maybe_unused]] const bool terjelaskan =
    jurnal_ragu::daftarkanPenjelas(jenisJurnal, teksBayarTertinggal);

} // namespace

// ---- construction

std::unique_ptr<NotaDraft> NotaDraft::langsung() {
    std::unique_ptr<NotaDraft> nota(new NotaDraft());
    nota->aturPenahan(std::make_shared<PenahanRagu>());
    return nota;
}

std::unique_ptr<NotaDraft> NotaDraft::dariWo(const WorkOrder &wo) {
    // A payment of the work order in doubt that no bill holds: its bill comes back as it
    // was paid, with the body to send again (design mode records its sales locally).
    if (layanan::api() && !woRagu(wo.kode))
        if (auto ragu = kembalikanRagu([&](const TautanRagu &t) { return t.kodeWo == wo.kode; }))
            return ragu;
    auto nota = langsung();
    nota->kodeWo_ = wo.kode;
    // Replaces the private holder that langsung gave, so that a doubt recorded on one bill of this
    // work order shows on the others.
    nota->aturPenahan(penahanWo(wo.kode));
    nota->label_ = wo.plat + QStringLiteral(" \u2022 ") + wo.kendaraan;
    nota->woId_ = wo.id;
    // The lines get a fixed discount but no id, stock limit or mode. The cart form therefore loses
    // that discount, and a journalled bill gets it back from diskon_tetap.
    for (const ItemWo &i : wo.items)
        nota->items_.append({.nama = i.nama,
                             .jenis = i.jenis,
                             .harga = i.harga,
                             .qty = i.qty,
                             .diskonTetap = i.diskon});
    nota->pelanggan_ = pelangganWo(wo);
    return nota;
}

std::unique_ptr<NotaDraft> NotaDraft::dariCart(const QJsonObject &cart) {
    auto nota = langsung();
    nota->items_ = semuaBarisDariCart(cart.value(QStringLiteral("items")));
    nota->pelanggan_ = pelangganDariCart(cart);
    nota->diskonManual_ = diskonDariCart(cart);
    // Carts saved before the kind was kept have no key: those were motorcycle bills.
    nota->unit_ = kasir::unitDariKode(kodeTeks(cart, "vehicleKind"));
    nota->ambilIdBayar(cart);
    // Packages added later must not take the local link of one read back.
    for (const ItemNota &b : std::as_const(nota->items_))
        if (b.paketId)
            nota->paketLokalTerakhir_ = std::min(nota->paketLokalTerakhir_, *b.paketId);
    return nota;
}

// Rebuilds the bill from the cart first, then lays over it what the cart cannot hold: fixed
// discounts, the full customer, the work order, the saved draft and the payment. It neither claims
// nor ends the entry, and draftRagu relies on that when it reads entries only to look at them.
std::unique_ptr<NotaDraft> NotaDraft::bacaJurnal(const QJsonObject &isi) {
    try {
        const QJsonObject o = json_baca::objek(isi.value(u"nota"), "nota");
        auto nota = dariCart(json_baca::objek(o.value(u"cart"), "cart"));
        const QJsonArray tetap = json_baca::daftar(o.value(u"diskon_tetap"), "diskon tetap");
        // The discounts are matched to the lines by position alone. semuaBarisDariCart may skip
        // lines, and with unequal counts an amount could land on the wrong line.
        if (tetap.size() != nota->items_.size())
            throw GalatBaca(QStringLiteral("diskon tetap tidak sebanyak baris nota"));
        // Wrapping each value in a one-member object lets bulatCart read it: null gives no fixed
        // discount, a number is cut to whole rupiah. The result also overwrites what the cart gave
        // for package lines.
        for (qsizetype i = 0; i < tetap.size(); ++i)
            nota->items_[i].diskonTetap = bulatCart(QJsonObject{{"d", tetap.at(i)}}, "d");
        if (const auto p = json_baca::objekOpsional(o, "pelanggan"))
            nota->pelanggan_ = pelangganDariJurnal(*p);
        if (const auto wo = json_baca::objekOpsional(o, "wo")) {
            nota->kodeWo_ = json_baca::teks(*wo, "kode");
            nota->woId_ = json_baca::bulatPotongOpsional(*wo, "id");
            nota->label_ = json_baca::teksOpsional(*wo, "label");
        }
        if (const auto d = json_baca::objekOpsional(o, "draft")) {
            nota->draftId_ = json_baca::bulatPotong(*d, "id");
            nota->draftLabel_ = json_baca::teksOpsional(*d, "label");
        }
        // Set directly instead of through setel, so no signal goes out. The journal handle and
        // start time are still missing at this point; kembalikanRagu adds them once the entry is
        // claimed.
        nota->ragu_->ragu_ = bayarDariJurnal(json_baca::objek(isi.value(u"bayar"), "bayar"));
        return nota;
    } catch (const GalatBaca &) {
        return nullptr; // left in the journal as it is, for a version that reads it
    }
}

std::unique_ptr<NotaDraft>
NotaDraft::kembalikanRagu(const std::function<bool(const TautanRagu &)> &cocok) {
    std::unique_ptr<NotaDraft> nota;
    // The callback accepts an entry only if it can be read, passes cocok (an empty cocok accepts
    // all) and does not belong to a work order whose doubt a live bill already holds. It keeps the
    // bill it has read, so the accepted entry is not parsed a second time.
    const std::optional<jurnal_ragu::Entri> e =
        jurnal_ragu::klaim(jenisJurnal, [&](const jurnal_ragu::Entri &e) {
            std::unique_ptr<NotaDraft> dibaca = bacaJurnal(e.isi);
            if (!dibaca || (cocok && !cocok({dibaca->kodeWo_, dibaca->draftId_})) ||
                (dibaca->kodeWo_ && woRagu(*dibaca->kodeWo_)))
                return false;
            nota = std::move(dibaca);
            return true;
        });
    if (!e)
        return nullptr;
    // A work order's bills share its holder.
    if (nota->kodeWo_) {
        // The payment has to be copied to the shared holder before aturPenahan swaps it in,
        // because the swap lets go of the bill's own holder, the one bacaJurnal filled.
        const std::shared_ptr<PenahanRagu> penahan = penahanWo(*nota->kodeWo_);
        penahan->ragu_ = nota->ragu_->ragu_;
        nota->aturPenahan(penahan);
    }
    // Comes after the swap above, so that the start time and the journal handle land on the holder
    // the bill keeps. Set earlier, they would go away with the private one.
    nota->ragu_->mulai_ = e->mulai;
    nota->ragu_->pegangan_ = jurnal_ragu::Pegangan(e->id);
    return nota;
}

// Counts entries that no bill has claimed, without reading them, so an entry that bacaJurnal
// cannot rebuild is counted as well.
qsizetype NotaDraft::jumlahRaguTertunda() {
    const QList<jurnal_ragu::Entri> semua = jurnal_ragu::milikCabang(jenisJurnal);
    return std::count_if(semua.cbegin(), semua.cend(),
                         [](const jurnal_ragu::Entri &e) { return !jurnal_ragu::diklaim(e.id); });
}

// Looks at claimed and unclaimed entries alike and skips those that cannot be read. A bill without
// a draft has an empty draftId_, which equals no id.
bool NotaDraft::draftRagu(qint64 id) {
    const QList<jurnal_ragu::Entri> semua = jurnal_ragu::milikCabang(jenisJurnal);
    return std::any_of(semua.cbegin(), semua.cend(), [id](const jurnal_ragu::Entri &e) {
        const std::unique_ptr<NotaDraft> nota = bacaJurnal(e.isi);
        return nota && nota->draftId_ == id;
    });
}

void NotaDraft::aturPenahan(std::shared_ptr<PenahanRagu> penahan) {
    // The old holder may live on in other bills of the work order. Without the disconnect this
    // bill would keep announcing changes that no longer concern it.
    if (ragu_)
        disconnect(ragu_.get(), nullptr, this, nullptr);
    ragu_ = std::move(penahan);
    connect(ragu_.get(), &PenahanRagu::berubah, this, &NotaDraft::berubah);
}

// ---- the holder of a payment in doubt

void PenahanRagu::catat(const QJsonObject &nota, const BayarRagu &bayar, const QDateTime &mulai) {
    // A repeated attempt while the doubt stands keeps the first entry and its start time. catat
    // itself does not set ragu_; only setel does, so the entry exists before the doubt is marked.
    if (ragu_)
        return;
    pegangan_ = jurnal_ragu::Pegangan(
        jurnal_ragu::catat(jenisJurnal, {{"nota", nota}, {"bayar", bayarKeJson(bayar)}}, mulai,
                           ringkasBayar(nota, bayar)));
    mulai_ = mulai;
}

// Takes the new state, empty when the payment is settled. Clearing also ends the journal entry, so
// the bill is not brought back later; setting a doubt keeps the handle from catat. The signal
// reaches each bill that was connected through aturPenahan.
void PenahanRagu::setel(std::optional<BayarRagu> ragu) {
    ragu_ = std::move(ragu);
    if (!ragu_) {
        mulai_ = {};
        pegangan_.selesai();
    }
    Q_EMIT berubah();
}

// ---- reading

TotalNota NotaDraft::total() const {
    return nota_hitung::hitungNota(items_, mock_kasir::pajakPersen(),
                                   pelanggan_ ? pelanggan_->diskonPersen : 0, diskonManual_);
}

// Leaves out the bill's own discount but keeps the customer's tier percentage, so it differs from
// total() by diskonManual_ alone.
TotalNota NotaDraft::totalSebelumDiskonNota() const {
    return nota_hitung::hitungNota(items_, mock_kasir::pajakPersen(),
                                   pelanggan_ ? pelanggan_->diskonPersen : 0);
}

qint64 NotaDraft::jumlahItem() const {
    qint64 n = 0;
    for (const ItemNota &b : items_)
        n = bulat::tambah(n, b.jenis == JenisItem::jasa ? 1 : potong(b.qty));
    return n;
}

double NotaDraft::qtyDi(const QString &nama) const {
    // Takes the first line of that name outside a package. Manual lines count too, since the name
    // is all that is compared.
    const auto b = std::find_if(items_.cbegin(), items_.cend(),
                                [&](const ItemNota &x) { return x.nama == nama && !x.paketId; });
    return b == items_.cend() ? 0 : b->qty;
}

// ---- mutators

qsizetype NotaDraft::indeksKatalog(const ItemKatalog &k) const {
    for (qsizetype i = 0; i < items_.size(); ++i) {
        const ItemNota &b = items_.at(i);
        // Package and manual lines are passed over, so adding the same item from the catalogue
        // starts a line of its own instead of resizing a package.
        if (!b.manual && !b.paketId && samaKatalog(b, k))
            return i;
    }
    return -1;
}

// Adds one piece, on the existing line if there is one. False means that nothing was added,
// because the bill is locked or the stock is used up.
bool NotaDraft::tambah(const ItemKatalog &k) {
    if (dikunciBayar())
        return false;
    // What others have reserved is taken off, and never below zero: stock 5 with 2 reserved leaves
    // 3, with 7 reserved it leaves 0. An unknown stock gives no limit.
    const std::optional<qint64> tersedia =
        k.stok ? std::optional<qint64>(std::max<qint64>(*k.stok - k.dipesan, 0)) : std::nullopt;
    const qsizetype i = indeksKatalog(k);
    if (i >= 0) {
        const ItemNota b = items_.at(i);
        // A fresh stock figure replaces the one on the line; without one the old limit stays. With
        // a limit of 3 a line at 2 still grows to 3, and the next call is refused.
        const std::optional<qint64> batas = tersedia ? tersedia : b.batasStok;
        if (batas && b.qty >= static_cast<double>(*batas))
            return false;
        // make_optional wraps an optional in another one, so the limit is passed as given even
        // when batas itself is empty.
        items_[i] =
            b.salin({.batasStok = std::make_optional(batas), .qty = b.qty + 1}).sinkronGrosir();
    } else {
        if (tersedia && *tersedia < 1)
            return false;
        items_.append(barisKatalog(k, tersedia));
    }
    Q_EMIT berubah();
    return true;
}

void NotaDraft::tambahManual(qint64 harga, JenisItem jenis, const QString &nama, double qty) {
    if (dikunciBayar())
        return;
    // Always a new line, never merged with an earlier one, even if name and price are the same.
    items_.append({.nama = nama, .jenis = jenis, .harga = harga, .qty = qty, .manual = true});
    Q_EMIT berubah();
}

void NotaDraft::tambahPaket(const DetailPaket &paket) {
    if (dikunciBayar())
        return;
    // All lines of the package share this link, and hapusBaris finds them by it. Duplicates and
    // stock are not checked here: the caller asks galatTambahPaket first.
    const qint64 tautan = paket.id ? *paket.id : paketLokalBaru();
    for (const KomponenPaket &k : paket.komponen)
        items_.append({.nama = k.nama,
                       .jenis = k.jenis,
                       .harga = k.hargaSatuan,
                       .qty = k.qty,
                       .id = k.id,
                       .diskonTetap = k.diskon,
                       .batasStok = k.stokTersedia,
                       .paketId = tautan,
                       .paketNama = paket.nama});
    Q_EMIT berubah();
}

// Returns the first reason against adding the package, or nothing if it may be added. Components
// already on the bill are refused before the stock is checked, which is why galatStokPaket can add
// up the package's own needs and ignore the other lines.
std::optional<QString> NotaDraft::galatTambahPaket(const DetailPaket &paket) const {
    if (notaWo())
        return QStringLiteral("Nota dari Work Order tidak bisa ditambah paket.");
    if (paket.komponen.isEmpty())
        return QStringLiteral("Paket ini belum berisi item.");
    for (const KomponenPaket &k : paket.komponen)
        if (std::any_of(items_.cbegin(), items_.cend(),
                        [&](const ItemNota &b) { return komponenSudahAda(b, k); }))
            return QStringLiteral("\"%1\" sudah ada di nota ini. Hapus dulu barisnya, atau "
                                  "selesaikan/kosongkan nota ini sebelum tambah paket.")
                .arg(k.nama);
    return galatStokPaket(paket.komponen);
}

void NotaDraft::setDiskonBaris(int i, std::optional<ModeDiskon> mode, double nilai) {
    // Package lines are left out because their discount is a fixed amount that came with the
    // package. A refused call emits nothing.
    if (notaWo() || dikunciBayar() || !adaBaris(i) || items_.at(i).paketId)
        return;
    const ItemNota b = items_.at(i);
    items_[i] = b.denganDiskon(mode, nilai);
    Q_EMIT berubah();
}

bool NotaDraft::tambahLangkah(int i) {
    // An index that no longer exists gives true, because false is kept for one case: the stock
    // does not allow more.
    if (!adaBaris(i))
        return true;
    return ubahQty(i, items_.at(i).jenis == JenisItem::jasa ? 0.1 : 1);
}

void NotaDraft::kurangiLangkah(int i) {
    if (adaBaris(i))
        ubahQty(i, items_.at(i).jenis == JenisItem::jasa ? -0.1 : -1);
}

// Changes the quantity by delta and removes the line when it reaches zero. False means only that
// the stock limit was hit; a locked bill, a work-order bill or a missing line gives true with
// nothing changed.
bool NotaDraft::ubahQty(int i, double delta) {
    if (notaWo() || dikunciBayar() || !adaBaris(i))
        return true;
    const ItemNota b = items_.at(i);
    // A package is sold whole: its lines can be taken off one by one, not resized.
    if (b.paketId && b.qty + delta > 0)
        return true;
    const bool jasa = b.jenis == JenisItem::jasa;
    // Rounded before anything is compared, since steps of 0.1 are not exact in binary: 0.1 + 0.2
    // gives 0.30000000000000004. Such a remainder could keep a service line alive just above zero
    // or trip the stock limit.
    const double q = frt::bulatQty(jasa, b.qty + delta);
    // Checked only when the quantity grows, so a line that is already above a lowered stock can
    // still be reduced.
    if (delta > 0 && b.batasStok && q > static_cast<double>(*b.batasStok))
        return false;
    if (q > 0)
        items_[i] =
            b.salin({.qty = std::min(q, jasa ? batasQtyJasa : batasQtyPart)}).sinkronGrosir();
    else
        items_.removeAt(i);
    Q_EMIT berubah();
    return true;
}

// Sets the quantity outright instead of by a step. Only services outside a package take it; for
// any other line the call does nothing.
void NotaDraft::setQtyFrt(int i, double qty) {
    if (notaWo() || dikunciBayar() || !adaBaris(i))
        return;
    const ItemNota b = items_.at(i);
    if (b.jenis != JenisItem::jasa || b.paketId)
        return;
    items_[i] = b.salin({.qty = frt::bulatQty(true, qty)});
    Q_EMIT berubah();
}

void NotaDraft::hapusBaris(int i) {
    if (notaWo() || dikunciBayar() || !adaBaris(i))
        return;
    // Takes off the whole package, where ubahQty removes a single line. paket is a copy, so it
    // stays valid while removeIf deletes the line it came from.
    if (const auto paket = items_.at(i).paketId)
        items_.removeIf([&](const ItemNota &b) { return b.paketId == paket; });
    else
        items_.removeAt(i);
    Q_EMIT berubah();
}

// Also drops the draft link and the payment id. The server knows a repeated payment by its id, so
// the next sale must not carry the old one. The vehicle kind and the local package counter stay.
void NotaDraft::kosongkan() {
    if (dikunciBayar())
        return;
    items_.clear();
    pelanggan_.reset();
    diskonManual_.reset();
    draftId_.reset();
    draftLabel_.reset();
    idBayar_.reset();
    Q_EMIT berubah();
}

void NotaDraft::setPelanggan(std::optional<Pelanggan> pelanggan) {
    if (notaWo() || dikunciBayar())
        return;
    pelanggan_ = std::move(pelanggan);
    Q_EMIT berubah();
}

// Unlike setPelanggan this is allowed on a work-order bill: the customer comes from the work
// order, the discount is given at the till.
void NotaDraft::setDiskon(std::optional<DiskonManual> diskon) {
    if (dikunciBayar())
        return;
    diskonManual_ = std::move(diskon);
    Q_EMIT berubah();
}

void NotaDraft::setUnit(JenisUnit unit) {
    // The test for the same kind matters: without it, choosing the current kind again would remove
    // the services and packages below.
    if (notaWo() || dikunciBayar() || unit == unit_)
        return;
    unit_ = unit;
    // Services and packages are priced per vehicle kind; parts are not.
    items_.removeIf([](const ItemNota &b) { return b.jenis != JenisItem::part || b.paketId; });
    Q_EMIT berubah();
}

void NotaDraft::pasangDraft(qint64 id, std::optional<QString> label) {
    if (dikunciBayar())
        return;
    draftId_ = id;
    draftLabel_ = std::move(label);
    Q_EMIT berubah();
}

// Keeps an id that is already there, so a second try at paying counts as the same payment, unless
// baru asks for a new one. While a payment is in doubt even baru changes nothing, because the
// doubtful payment has to be repeated under its own id.
void NotaDraft::siapkanIdBayar(bool baru) {
    if (!dikunciBayar() && (baru || !idBayar_))
        idBayar_ = kasir_api::idPermintaanBaru();
}

void NotaDraft::ambilIdBayar(const QJsonObject &cart) {
    // Replaces the current id outright: a cart without one, or with a blank one, leaves the bill
    // without an id.
    if (!dikunciBayar())
        idBayar_ = json_baca::teksIsi(cart, "paymentRequestId", true);
}

void NotaDraft::isiDariCart(const QJsonObject &cart) {
    if (notaWo() || dikunciBayar())
        return;
    // Read into a separate bill first. If the cart is damaged, the exception leaves this bill as
    // it was, not half replaced.
    std::unique_ptr<NotaDraft> baru = dariCart(cart);
    const auto samaDiCart = [](const Pelanggan &a, const Pelanggan &b) {
        return a.idApi == b.idApi && a.nama == b.nama && a.diskonPersen == b.diskonPersen;
    };
    // Compares only what a cart stores: id, name and percentage. If those agree, the customer
    // already on the bill stays, because it may hold a tier and phone that the cart version lacks.
    if (!pelanggan_ || !baru->pelanggan_ || !samaDiCart(*pelanggan_, *baru->pelanggan_))
        pelanggan_ = baru->pelanggan_;
    items_ = baru->items_;
    diskonManual_ = baru->diskonManual_;
    unit_ = baru->unit_;
    // A cart without a payment id does not erase the current one, unlike in ambilIdBayar.
    if (baru->idBayar_)
        idBayar_ = baru->idBayar_;
    // Takes the lower of both counters, so a package added later collides neither with links used
    // here before nor with those just read.
    paketLokalTerakhir_ = std::min(paketLokalTerakhir_, baru->paketLokalTerakhir_);
    Q_EMIT berubah();
}

void NotaDraft::terapkanInfoGrosir(const QHash<qint64, InfoGrosir> &info) {
    if (info.isEmpty() || dikunciBayar())
        return;
    for (ItemNota &b : items_) {
        // Lines without an id cannot be looked up and keep their prices, as do lines whose id is
        // not in info.
        const auto ada = b.id ? info.constFind(*b.id) : info.cend();
        if (ada != info.cend())
            b = b.denganInfoGrosir(*ada);
    }
    Q_EMIT berubah();
}

// Writes the cart with its keys in a fixed order. Parts that are not set are left out rather than
// written empty, and the readers above take a missing key as none.
json_tulis::Objek NotaDraft::keCartUrut() const {
    QList<json_tulis::Nilai> baris;
    for (qsizetype i = 0; i < items_.size(); ++i)
        baris.append(barisKeCart(items_.at(i), i));
    json_tulis::Objek cart{{"items", baris}};
    if (pelanggan_) {
        cart.tambah("customerId", atauNull(pelanggan_->idApi));
        cart.tambah("customerLabel", pelanggan_->nama);
        cart.tambah("customerTierDiscount", pelanggan_->diskonPersen);
    }
    if (diskonManual_) {
        cart.tambah("manualDisc", diskonKeCart(*diskonManual_));
        // The code goes on the cart itself, where diskonDariCart looks for it, and not inside
        // manualDisc.
        if (diskonManual_->kodeVoucher)
            cart.tambah("voucherCode", *diskonManual_->kodeVoucher);
    }
    // Not one of the documented keys: it follows them.
    cart.tambah("vehicleKind", kasir::kodeUnit(unit_));
    if (idBayar_)
        cart.tambah("paymentRequestId", *idBayar_);
    return cart;
}

// QJsonObject sorts its keys, so the order built by keCartUrut is lost in this form.
QJsonObject NotaDraft::keCart() const {
    return keCartUrut().objek();
}

QJsonObject NotaDraft::keJurnal() const {
    // One entry for each line, null where there is no fixed discount. bacaJurnal pairs them by
    // position and rejects the record if the counts differ, so lines must not be skipped here.
    QJsonArray tetap;
    for (const ItemNota &b : items_)
        tetap.append(atauNull(b.diskonTetap));
    QJsonObject o{{"cart", keCart()}, {"diskon_tetap", tetap}};
    if (pelanggan_)
        o.insert(QStringLiteral("pelanggan"), pelangganKeJson(*pelanggan_));
    // kodeWo_ decides whether the bill belongs to a work order when it is read back;
    // kembalikanRagu uses it to find the shared holder. The id and label may be null.
    if (kodeWo_)
        o.insert(
            QStringLiteral("wo"),
            QJsonObject{{"kode", *kodeWo_}, {"id", atauNull(woId_)}, {"label", atauNull(label_)}});
    if (draftId_)
        o.insert(QStringLiteral("draft"),
                 QJsonObject{{"id", *draftId_}, {"label", atauNull(draftLabel_)}});
    return o;
}
