/*
 * Connects the cash desk with the server: it reads shop settings, payment references, discount
 * reasons, vouchers and customers, builds the JSON body of a payment, posts it and reads the
 * receipt back. Small readers each turn one JSON object into one record, and the coroutines fetch
 * a reply and hand it to them. susunBadanBayar builds the body of a sale; bayarTercatat notes the
 * attempt with its PenahanRagu, lets bayarApi post the body, and then clears or keeps the note
 * according to the outcome. tokoServer is shared by the whole process, filled by muatToko and
 * emptied by bersihkanDataKasir. The functions ending in Contoh answer from mock_kasir and need no
 * client.
 */
#include "data/api/kasir_api.h"

#include "data/api/wo_api.h"
#include "data/contoh/mock_kasir.h"
#include "data/keadaan/nota_draft.h"
#include "data/keadaan/transaksi_state.h"
#include "data/ragu/kiriman.h"
#include "services/api_klien.h"
#include "utils/angka.h"
#include "utils/bulat.h"
#include "utils/format.h"
#include "utils/frt.h"
#include "utils/json_baca.h"
#include "utils/json_tulis.h"
#include "utils/kueri.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QRandomGenerator>
#include <algorithm>

namespace kasir_api {

namespace {

using namespace json_baca;

// Id 12 gives "api-12". Customers, bank accounts and EDC machines all use this form, so a key
// tells records apart only within one kind.
QString kunciApi(qint64 id) {
    return QStringLiteral("api-") + QString::number(id);
}

// A missing id is written as an explicit null, so the key stays in the body instead of being
// dropped.
QJsonValue atauNull(const std::optional<qint64> &v) {
    return v ? QJsonValue(*v) : QJsonValue(QJsonValue::Null);
}

// A blank text says as little as none, so the server gets null for both.
QJsonValue teksAtauNull(const std::optional<QString> &v) {
    // Trimming serves only the test for blankness; a text that is sent goes out with the spaces it
    // was typed with.
    return v && !v->trimmed().isEmpty() ? QJsonValue(*v) : QJsonValue(QJsonValue::Null);
}

QJsonArray daftarId(const QList<qint64> &id) {
    QJsonArray hasil;
    for (const qint64 i : id)
        hasil.append(i);
    return hasil;
}

QMap<MetodeBayar, bool> metodeDariJson(const QJsonObject &o) {
    QMap<MetodeBayar, bool> hasil;
    // The map gets an entry for each of these five methods, even when the reply names none of
    // them. The bytes made by toLatin1 live until the insert statement ends, so the pointer is
    // good for this call only and must not be kept.
    for (const MetodeBayar m : {MetodeBayar::tunai, MetodeBayar::qris, MetodeBayar::kartu,
                                MetodeBayar::transfer, MetodeBayar::tempo})
        hasil.insert(m, aktif(o, kasir::kodeMetode(m).toLatin1().constData()));
    return hasil;
}

// The branch's own value wins over the shop's, but only for a shop value the
// server filled: an empty shop value leaves the identity as it was.
QString nilaiCabang(const QJsonObject &o, const char *kunciCabang, const QString &dariToko,
                    const QString &lama) {
    if (dariToko.isEmpty())
        return lama;
    return teksIsi(o, kunciCabang, true).value_or(dariToko);
}

// Builds a complete new identity without touching the current one, so muatToko can still fail here
// with nothing changed. Name, address, phone and footer can fall back to the current identity; the
// tax number is taken from the reply alone and the tax rate from `toko`.
mock_kasir::IdentitasToko identitasDari(const QJsonObject &o, const TokoServer &toko) {
    const mock_kasir::IdentitasToko &lama = mock_kasir::identitas();
    return {
        .namaToko = nilaiCabang(o, "branch_name", toko.nama, lama.namaToko),
        .alamatToko = nilaiCabang(o, "branch_address", toko.alamat, lama.alamatToko),
        .teleponToko = nilaiCabang(o, "branch_phone", toko.telepon, lama.teleponToko),
        .footerStruk = teksIsi(o, "receipt_footer", true).value_or(lama.footerStruk),
        .npwpToko = teksAtau(o, "npwp").trimmed(),
        .pajakPersen = toko.pajakPersen,
    };
}

AkunBank akunBankDariJson(const QJsonObject &o) {
    const qint64 id = bulatPotong(o, "id");
    return {
        .kunci = kunciApi(id),
        .bank = teksAtau(o, "bank"),
        .noRekening = teksAtau(o, "account_no"),
        .namaRekening = teksAtau(o, "account_name"),
        .id = id,
        .qrisMdrPersen = angkaAtau(o, "qris_mdr_percent"),
        .qrisMdrMin = rupiah(o, "qris_mdr_min_amount"),
    };
}

MesinEdc mesinEdcDariJson(const QJsonObject &o) {
    const qint64 id = bulatPotong(o, "id");
    return {
        .kunci = kunciApi(id),
        .label = teksAtau(o, "label", QStringLiteral("EDC")),
        .id = id,
        .mdrDebit = angkaAtau(o, "mdr_debit"),
        .mdrKredit = angkaAtau(o, "mdr_credit"),
        .mdrDebitLain = angkaAtau(o, "mdr_debit_other"),
        .mdrKreditLain = angkaAtau(o, "mdr_credit_other"),
    };
}

RefBayar refBayarDariJson(const QJsonObject &o) {
    return {
        .akunBank = daftarObjek<AkunBank>(o.value(u"banks"), "banks", "banks", akunBankDariJson),
        .mesinEdc = daftarObjek<MesinEdc>(o.value(u"edc"), "edc", "edc", mesinEdcDariJson),
    };
}

// When paid_at is missing or cannot be read as a time, waktuBayar becomes `sekarang` but stempel
// stays empty. That difference matters to bayarTercatat, which compares only a time the server
// really gave.
HasilBayar hasilBayarDariJson(const QJsonObject &o, const QDateTime &sekarang) {
    const qint64 id = bulatPotong(o, "id");
    const QString kode = teks(o, "code");
    const qint64 total = bulat::bulat(json_baca::angka(o, "total"));
    const std::optional<double> kembalian = angkaOpsional(o, "change");
    const std::optional<QString> dibayar = teksOpsional(o, "paid_at");
    const std::optional<QDateTime> waktu = dibayar ? wo_api::waktuLokal(*dibayar) : std::nullopt;
    QStringList catatan;
    for (const QJsonValue &v : daftarAtauKosong(o, "service_notes"))
        catatan.append(teksBentuk(v));
    return {.id = id,
            .kode = kode,
            .waktuBayar = waktu.value_or(sekarang),
            .catatanServis = catatan,
            .total = total,
            .kembalian = kembalian ? std::optional<qint64>(bulat::bulat(*kembalian)) : std::nullopt,
            .stempel = waktu};
}

// The server has taken the sale once it answered with success: failing here
// would invite the cashier to post it a second time.
HasilBayar hasilBayarDari(const QJsonValue &data, const QDateTime &sekarang) {
    try {
        return hasilBayarDariJson(objek(data, "penjualan"), sekarang);
    } catch (const GalatBaca &) {
    }
    // Whatever else is wrong with the reply, a code it carries is the receipt's.
    const QJsonValue kode = data.toObject().value(u"code");
    // A reply that is not an object yields an empty object and thus no code, so this test also
    // covers null, lists and plain texts.
    const bool adaKode = kode.isString() && !kode.toString().isEmpty();
    // Id 0 and the code "NOTA" mark a sale whose details could not be read. With no stempel set,
    // bayarTercatat cannot count it as paid at another desk.
    return {.id = 0,
            .kode = adaKode ? kode.toString() : QStringLiteral("NOTA"),
            .waktuBayar = sekarang};
}

// Whether the body posts the request id its saved bill carries, which every desk paying that
// bill posts too. Any other id is this payment's alone: the sale it is answered with is its own.
bool idBersama(const QJsonObject &nota, const json_tulis::Objek &badan) {
    // A bill without a cart or without the id gives an undefined value here. The isString test is
    // needed because two undefined values compare equal, which would make a bill and a body that
    // both lack an id look shared.
    const QJsonValue id = nota.value(u"cart").toObject().value(u"paymentRequestId");
    return id.isString() && id == badan.objek().value(u"client_request_id");
}

QString kodeModeBadan(ModeDiskon m) {
    return m == ModeDiskon::persen ? QStringLiteral("persen") : QStringLiteral("rupiah");
}

// The unit of `value` follows `mode`: 10 is ten percent under "persen" and ten rupiah under
// "rupiah".
json_tulis::Objek diskonJson(const DiskonManual &d) {
    return {{"mode", kodeModeBadan(d.mode)},
            {"value", d.nilai},
            {"scope", kasir::kodeCakupan(d.cakupan)},
            {"reason_id", atauNull(d.idAlasan)}};
}

// A catalogue line is sent by type, id and quantity, without name or price. A typed-in line has
// nothing to look up, so its id is null and it carries manual, name and price itself.
json_tulis::Objek barisJson(const ItemNota &b) {
    json_tulis::Objek o{{"type", work_order::kodeJenis(b.jenis)},
                        {"id", b.manual ? QJsonValue(QJsonValue::Null) : atauNull(b.id)}};
    if (b.paketId)
        o.tambah("package_id", *b.paketId);
    if (b.manual) {
        o.tambah("manual", true);
        o.tambah("name", b.nama);
        o.tambah("price", b.harga);
    }
    o.tambah("qty", angka::keJson(b.qty));
    // A package is billed through its fixed shares; its lines carry no discount keys.
    if (!b.paketId)
        o.sambung(frt::jsonDiskonBaris(b));
    return o;
}

QList<json_tulis::Nilai> semuaBarisJson(const QList<ItemNota> &items) {
    QList<json_tulis::Nilai> hasil;
    for (const ItemNota &b : items)
        hasil.append(barisJson(b));
    return hasil;
}

// Blank card digits and approval code go as null, while an unset type or scope is filled in as
// "debit" and "own", so these four keys are present on every card payment.
void isiKartu(json_tulis::Objek &o, const Pembayaran &bayar) {
    o.tambah("card_last4", teksAtauNull(bayar.kartu4));
    o.tambah("approval_code", teksAtauNull(bayar.kodeApproval));
    o.tambah("card_type", bayar.tipeKartu.value_or(QStringLiteral("debit")));
    o.tambah("card_scope", bayar.cakupanKartu.value_or(QStringLiteral("own")));
}

void isiTempo(json_tulis::Objek &o, const Pembayaran &bayar, std::optional<qint64> hariTempo) {
    o.tambah("tempo_days", atauNull(hariTempo));
    o.tambah("tempo_pic", teksAtauNull(bayar.picTempo));
    o.tambah("tempo_po_no", teksAtauNull(bayar.noPoTempo));
}

// The method becomes "deposit" only when the down payment covers the whole bill: with a total of
// 150000, a deposit of 150000 does, while 100000 leaves the cashier's method in place. The test
// for more than zero keeps a bill of total 0 without any deposit from being sent as one. The
// fields further down follow `m`, the chosen method, not the word sent.
json_tulis::Objek pembayaranJson(const Pembayaran &bayar, std::optional<qint64> hariTempo,
                                 qint64 totalHarapan, qint64 jumlahUangMuka,
                                 const QList<qint64> &idUangMuka) {
    const MetodeBayar m = bayar.metode;
    const bool lunasUangMuka = jumlahUangMuka > 0 && jumlahUangMuka >= totalHarapan;
    json_tulis::Objek o{
        {"method", lunasUangMuka ? QStringLiteral("deposit") : kasir::kodeMetode(m)}};
    if (lunasUangMuka)
        o.tambah("deposit_ids", daftarId(idUangMuka));
    if (m == MetodeBayar::tunai)
        o.tambah("tendered", bayar.jumlah);
    // The account and machine keys depend on whether one was chosen, not on the method. A chosen
    // one without a server id is sent as null.
    if (bayar.akunBank)
        o.tambah("bank_account_id", atauNull(bayar.akunBank->id));
    if (bayar.mesinEdc)
        o.tambah("edc_machine_id", atauNull(bayar.mesinEdc->id));
    if (m == MetodeBayar::kartu)
        isiKartu(o, bayar);
    // Sent only when the cashier overrode the default, so the server's own rate applies otherwise.
    if ((m == MetodeBayar::kartu || m == MetodeBayar::qris) && bayar.mdrPersen)
        o.tambah("mdr_percent", *bayar.mdrPersen);
    if (m == MetodeBayar::tempo)
        isiTempo(o, bayar, hariTempo);
    return o;
}

// A work-order bill is known to the server by its work order: lines, vehicle
// kind and customer come from there.
void isiNotaLangsung(json_tulis::Objek &badan, const NotaDraft &nota) {
    // The customer id is null both when the bill has no customer and when its customer has no
    // server id.
    badan.tambah("lines", semuaBarisJson(nota.items()));
    badan.tambah("vehicle_kind", kasir::kodeUnit(nota.unit()));
    const std::optional<Pelanggan> &p = nota.pelanggan();
    badan.tambah("customer_id", atauNull(p ? p->idApi : std::nullopt));
}

} // namespace

// The one instance of the process, made on the first call; every caller gets a reference to it. It
// holds nothing until muatToko has succeeded, and nothing again after bersihkanDataKasir.
Teramati<std::optional<TokoServer>> &tokoServer() {
    static Teramati<std::optional<TokoServer>> nilai;
    return nilai;
}

// A missing tax rate counts as 11 percent, and missing methods are read from an empty object, so
// an incomplete reply still gives a usable record.
TokoServer tokoDariJson(const QJsonObject &o) {
    return {
        .nama = teksAtau(o, "name"),
        .alamat = teksAtau(o, "address"),
        .telepon = teksAtau(o, "phone"),
        .pajakPersen = angkaAtau(o, "tax_percent", 11),
        .metode = metodeDariJson(objekOpsional(o, "methods").value_or(QJsonObject())),
        .idAkunKas = bulatPotongOpsional(o, "cash_account_id"),
    };
}

// Without a client this does nothing. The client is held as a plain pointer across the request, so
// it must outlive the task.
QCoro::Task<void> muatToko(ApiKlien *klien) {
    if (!klien)
        co_return;
    // Everything is read before anything is written: a reply that fails half
    // way must not leave the shop's identity half replaced.
    try {
        const QJsonObject o = objek(co_await klien->ambil(QStringLiteral("/shop")), "toko");
        const TokoServer toko = tokoDariJson(o);
        // The identity is replaced before tokoServer, so code that reacts to the new shop value
        // already finds the matching identity.
        mock_kasir::setelIdentitas(identitasDari(o, toko));
        tokoServer().setel(toko);
    } catch (...) {
        // The cashier works on with the settings it had.
    }
}

QCoro::Task<QList<AlasanDiskon>> muatAlasanDiskonApi(ApiKlien &klien) {
    const QJsonValue data = co_await klien.ambil(QStringLiteral("/discount-reasons"));
    QList<AlasanDiskon> hasil;
    for (const QJsonValue &v : daftar(data, "alasan diskon")) {
        const QJsonObject o = objek(v, "alasan diskon");
        const AlasanDiskon baru{.label = teks(o, "label"), .id = bulatPotong(o, "id")};
        // Labels are unique in the result: a repeated label keeps its first place but takes the
        // latest id. The replies A/1, B/2, A/3 give A/3, B/2.
        const auto sama = std::find_if(hasil.begin(), hasil.end(), [&](const AlasanDiskon &a) {
            return a.label == baru.label;
        });
        if (sama != hasil.end())
            sama->id = baru.id;
        else
            hasil.append(baru);
    }
    co_return hasil;
}

QCoro::Task<RefBayar> muatRefBayar(ApiKlien &klien) {
    const QJsonValue data = co_await klien.ambil(QStringLiteral("/payment-refs"));
    // Only the reading is inside the try. A failure of the request itself passes through
    // unchanged, while a reply of the wrong shape is turned into the client's unknown-error
    // exception.
    try {
        co_return refBayarDariJson(objek(data, "referensi pembayaran"));
    } catch (const GalatBaca &) {
        throw ApiException::tidakDikenal();
    }
}

QCoro::Task<DiskonManual> validasiVoucherApi(ApiKlien &klien, QString kode, qint64 subtotal) {
    // The code is normalised before it is sent: " hemat " is asked for as "HEMAT".
    const QString jalur = kueri::Kueri()
                              .tambah(QStringLiteral("code"), kode.trimmed().toUpper())
                              .tambah(QStringLiteral("subtotal"), subtotal)
                              .untuk(QStringLiteral("/vouchers/validate"));
    const QJsonObject o = objek(co_await klien.ambil(jalur), "voucher");
    // Any mode other than "persen", a missing one included, is read as a rupiah amount.
    const bool persen = o.value(u"mode") == QJsonValue(QStringLiteral("persen"));
    co_return DiskonManual{
        .mode = persen ? ModeDiskon::persen : ModeDiskon::rupiah,
        .nilai = bulatPotong(o, "value"),
        .cakupan = CakupanDiskon::semua,
        .kodeVoucher = teks(o, "code"),
    };
}

QCoro::Task<QList<Pelanggan>> cariPelangganApi(ApiKlien &klien, QString teks) {
    const QString jalur = kueri::Kueri()
                              .tambah(QStringLiteral("q"), teks.trimmed())
                              .untuk(QStringLiteral("/customers"));
    const QJsonValue data = co_await klien.ambil(jalur);
    co_return daftarObjek<Pelanggan>(data, "pelanggan", "pelanggan", pelangganDariJson);
}

// The server id is kept twice: inside the key and as idApi, which isiNotaLangsung sends as
// customer_id.
Pelanggan pelangganDariJson(const QJsonObject &o) {
    const qint64 id = bulatPotong(o, "id");
    return {
        .kunci = kunciApi(id),
        .nama = teks(o, "name"),
        .telepon = teksAtau(o, "phone"),
        .tier = teksAtau(o, "tier", QStringLiteral("Umum")),
        .diskonPersen = bulatPotongAtau(o, "discount_percent"),
        .idApi = id,
    };
}

QString idPermintaanBaru() {
    // The buffer starts uninitialised and is filled completely: 3 words of 4 bytes are its 12
    // bytes, which become 24 hex digits. The size and the word count must change together, or
    // bytes stay unset or are written past the end.
    QByteArray acak(12, Qt::Uninitialized);
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32 *>(acak.data()), 3);
    return QString::fromLatin1(acak.toHex());
}

QString teksDibayarLain(const QString &kode) {
    return QStringLiteral("Nota ini sudah dibayar di kasir lain sebagai ") + kode +
           QStringLiteral("; tidak ada pembayaran baru");
}

// Optional parts are left out rather than sent as null: wo_id, draft_id, the discount and the
// deposit appear only when the bill has them. The request id is the caller's, so a retry that must
// count as the same payment has to pass the same one.
json_tulis::Objek susunBadanBayar(const NotaDraft &nota, std::optional<qint64> hariTempo,
                                  const QString &idPermintaan, const Pembayaran &bayar,
                                  qint64 totalHarapan, qint64 jumlahUangMuka,
                                  const QList<qint64> &idUangMuka) {
    json_tulis::Objek badan{{"client_request_id", idPermintaan}};
    if (nota.woId())
        badan.tambah("wo_id", *nota.woId());
    if (nota.draftId())
        badan.tambah("draft_id", *nota.draftId());
    if (!nota.woId())
        isiNotaLangsung(badan, nota);
    // A bill sends a voucher or a manual discount, not both. For a voucher only its code goes out,
    // without the value or mode held in the draft.
    if (const std::optional<DiskonManual> &d = nota.diskonManual(); d && d->kodeVoucher)
        badan.tambah("voucher_code", *d->kodeVoucher);
    else if (d)
        badan.tambah("discount", diskonJson(*d));
    badan.tambah("expected_total", totalHarapan);
    // A deposit needs both an amount and the ids it comes from. For a total of 150000 and a
    // deposit of 100000 this adds an amount of 100000, and the payment below keeps the cashier's
    // method.
    if (jumlahUangMuka > 0 && !idUangMuka.isEmpty())
        badan.tambah("deposit",
                     json_tulis::Objek{{"ids", daftarId(idUangMuka)}, {"amount", jumlahUangMuka}});
    badan.tambah("payment",
                 pembayaranJson(bayar, hariTempo, totalHarapan, jumlahUangMuka, idUangMuka));
    return badan;
}

// The body is taken by value and moved into a local, so it lives in the coroutine for as long as
// the request runs. The client's clock is read after the reply and serves only as the payment time
// when the reply gives none.
QCoro::Task<HasilBayar> bayarApi(ApiKlien &klien, json_tulis::Objek badan) {
    const BadanPermintaan isi = std::move(badan);
    const QJsonValue data = co_await klien.ambil(QStringLiteral("/sales"), "POST", isi);
    co_return hasilBayarDari(data, klien.sekarang());
}

QCoro::Task<HasilBayar> bayarTercatat(ApiKlien &klien, std::shared_ptr<PenahanRagu> penahan,
                                      QJsonObject nota, BayarRagu bayar) {
    // The attempt is noted before the post, so it is already on record while the reply is still
    // outstanding.
    penahan->catat(nota, bayar, klien.sekarangServer());
    // A retry keeps the start of the first post: the sale that one recorded is this payment's.
    const QDateTime mulai = penahan->mulai();
    std::optional<HasilBayar> hasil;
    try {
        QCoro::Task<HasilBayar> kirim = bayarApi(klien, bayar.badan);
        hasil = co_await std::move(kirim);
    } catch (...) {
        const std::exception_ptr galat = std::current_exception();
        // An uncertain failure keeps the attempt, because the server may have recorded the sale.
        // After a definite failure the note is cleared. Either way the caller gets the original
        // exception.
        penahan->setel(kiriman::takPasti(galat) ? std::optional(bayar) : std::nullopt);
        std::rethrow_exception(galat);
    }
    penahan->setel(std::nullopt);
    // The sale counts as another desk's only if the request id is the bill's shared one, both
    // times are known, and the sale was made before this payment began. With a first post at
    // 10:00, a sale stamped 08:00 is another desk's, while one stamped 10:01 is this payment's.
    // Without a readable paid_at the answer is false.
    hasil->dibayarLain = idBersama(nota, bayar.badan) && mulai.isValid() && hasil->stempel &&
                         !kiriman::dibuatSejak(*hasil->stempel, mulai);
    co_return *hasil;
}

// Empties the shop settings and the transaction list; the identity held by mock_kasir is left as
// it is.
void bersihkanDataKasir() {
    tokoServer().setel(std::nullopt);
    transaksi_state::daftarTransaksi().setel({});
}

// ---- design mode

const QString &namaToko() {
    return mock_kasir::namaToko();
}

RefBayar refBayarContoh() {
    return {.akunBank = mock_kasir::bankContoh(), .mesinEdc = mock_kasir::edcContoh()};
}

const QList<AkunUang> &akunUangContoh() {
    return mock_kasir::daftarAkunUang();
}

DiskonManual validasiVoucherContoh(const QString &kode, qint64 subtotal) {
    // Refusals are thrown as ApiException with status 409, so callers can handle them in the same
    // way as a refusal by the server.
    const auto tolak = [](const QString &pesan) {
        return ApiException(409, QStringLiteral("voucher"), pesan);
    };
    for (const mock_kasir::Voucher &v : mock_kasir::voucherContoh()) {
        // The code must match exactly; unlike validasiVoucherApi, nothing is trimmed or put in
        // capitals here.
        if (v.kode != kode)
            continue;
        // The minimum itself is enough: with a minimum of 50000, a subtotal of 49999 is refused
        // and 50000 is accepted.
        if (subtotal < v.minimum)
            throw tolak(QStringLiteral("Minimal belanja ") + format::rupiah(v.minimum) +
                        QLatin1Char('.'));
        return DiskonManual{.mode = v.mode,
                            .nilai = v.nilai,
                            .cakupan = CakupanDiskon::semua,
                            .kodeVoucher = v.kode};
    }
    throw tolak(QStringLiteral("Kode voucher tidak dikenal."));
}

QList<Pelanggan> cariPelangganContoh(const QString &teks) {
    // Names are compared without regard to case, phone numbers with the text as typed. An empty
    // text is contained in every name, so it returns all sample customers.
    const QString kecil = teks.toLower();
    QList<Pelanggan> hasil;
    for (const Pelanggan &p : mock_kasir::semuaPelanggan())
        if (p.nama.toLower().contains(kecil) || p.telepon.contains(teks))
            hasil.append(p);
    return hasil;
}

std::optional<Pelanggan> pelangganContoh(const QString &nama) {
    return mock_kasir::cariPelangganByNama(nama);
}

} // namespace kasir_api
