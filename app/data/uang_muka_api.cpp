/*
 * Talks to the server's /deposits endpoints: lists deposits, finds those usable for a payment,
 * takes a new one and refunds one. Replies pass through uangMukaDariJson, whichever call they came
 * from, and request bodies leave out what the user did not fill in. The two guards at the end pair
 * a sending call with a check that reads the list again, to find out whether a write of unknown
 * outcome reached the server. Without an API client the calls fail with "mode_desain", except
 * muatUangMukaTersedia, which gives an empty list.
 */
#include "data/uang_muka_api.h"

#include "data/wo_api.h"
#include "services/layanan.h"
#include "utils/json_baca.h"
#include "utils/kueri.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QVariant>
#include <array>

namespace uang_muka_api {

namespace {

using namespace json_baca;

struct StatusKabel {
    StatusUangMuka status;
    const char *kode;
    const char *label;
};

// kabel uses the enum's value as the index here, so the rows must stand in the order of
// StatusUangMuka; a status added to the enum needs its row at the same place.
constexpr std::array<StatusKabel, 3> daftarStatus{{
    {StatusUangMuka::dipegang, "active", "Dipegang"},
    {StatusUangMuka::terpakai, "applied", "Terpakai"},
    {StatusUangMuka::dikembalikan, "refunded", "Dikembalikan"},
}};

const StatusKabel &kabel(StatusUangMuka s) {
    return daftarStatus[static_cast<std::size_t>(s)];
}

const QString jalurUangMuka = QStringLiteral("/deposits");

ApiException modeDesain() {
    return ApiException(0, QStringLiteral("mode_desain"),
                        QStringLiteral("Uang muka hanya tersedia saat terhubung ke server."));
}

ApiKlien &klienAtauTolak() {
    // Called inside the coroutines, so its exception reaches the caller when the task is awaited,
    // like an error from the request itself.
    ApiKlien *klien = layanan::api();
    if (!klien)
        throw modeDesain();
    return *klien;
}

// The server writes the code as text, but any value is taken in its text form.
QString teksApaSaja(const QJsonValue &v) {
    return v.isString() ? v.toString() : v.toVariant().toString();
}

UangMuka uangMukaDariJson(const QJsonObject &o) {
    // Not kept, but a value of the wrong type still means a reply we do not understand.
    angkaOpsional(o, "wo_id");
    angkaOpsional(o, "customer_id");
    for (const char *kunci : {"account", "note", "received_by"})
        teksOpsional(o, kunci);
    // A time that is present but unreadable becomes none instead of an error. periksaTerima then
    // cannot take that deposit as surely the one just sent.
    const std::optional<QString> diterima = teksOpsional(o, "received_at");
    return {
        .id = bulatPotong(o, "id"),
        .kode = teksApaSaja(o.value(u"code")),
        .jumlah = bulatPotong(o, "amount"),
        .metode = teksAtau(o, "method", QStringLiteral("cash")),
        .status = statusDariKode(teksOpsional(o, "status")),
        .kodeWo = teksOpsional(o, "wo_code"),
        .plat = teksOpsional(o, "plate"),
        .namaPembayar = teksOpsional(o, "display_name"),
        .waktuTerima = diterima ? wo_api::waktuLokal(*diterima) : std::nullopt,
        .kodeTransaksi = teksOpsional(o, "sale_code"),
        .alasanRefund = teksOpsional(o, "refund_reason"),
        .persenMdr = angkaOpsional(o, "mdr_percent"),
        .biayaMdr = bulatPotongAtau(o, "mdr_fee"),
        .mdrDibalik = benar(o, "mdr_reversed"),
    };
}

QList<UangMuka> barisDariJson(const QJsonObject &o) {
    QList<UangMuka> hasil;
    for (const QJsonValue &v : daftarAtauKosong(o, "rows"))
        hasil.append(uangMukaDariJson(objek(v, "uang muka")));
    return hasil;
}

RingkasanUangMuka ringkasanDariJson(const QJsonObject &o) {
    return {
        .jumlahDipegang = bulatPotongAtau(o, "active_count"),
        .totalDipegang = bulatPotongAtau(o, "active_total"),
        .totalDiterima = bulatPotongAtau(o, "received_total"),
        .totalDikembalikan = bulatPotongAtau(o, "refunded_total"),
    };
}

HalamanUangMuka halamanDariJson(const QJsonObject &o) {
    // A missing "can" or "kpi" is read as an empty object, so the member reads below need no
    // separate case.
    const QJsonObject hak = objekOpsional(o, "can").value_or(QJsonObject());
    return {
        .rows = barisDariJson(o),
        .total = bulatPotongAtau(o, "total"),
        .ringkasan = ringkasanDariJson(objekOpsional(o, "kpi").value_or(QJsonObject())),
        .bisaTerima = benar(hak, "create"),
        .bisaKembalikan = benar(hak, "refund"),
    };
}

// A free text the cashier typed, trimmed; none when nothing but white space.
std::optional<QString> isianRapi(const QString &teks) {
    const QString rapi = teks.trimmed();
    return rapi.isEmpty() ? std::nullopt : std::optional<QString>(rapi);
}

QJsonObject badanTerima(const UangMukaBaru &b) {
    // Amount and method are always sent; the other members are left out when they have no value,
    // rather than sent as null or blank.
    QJsonObject o{{QStringLiteral("amount"), b.jumlah}, {QStringLiteral("method"), b.metode}};
    if (b.idAkunBank)
        o.insert(QStringLiteral("bank_account_id"), *b.idAkunBank);
    if (b.idWo)
        o.insert(QStringLiteral("wo_id"), *b.idWo);
    // A payer name of spaces only counts as not given.
    if (const auto nama = isianRapi(b.namaPembayar.value_or(QString())))
        o.insert(QStringLiteral("payer_name"), *nama);
    if (const auto catatan = isianRapi(b.catatan))
        o.insert(QStringLiteral("note"), *catatan);
    // The form may still hold a percentage after the method was changed, so it is sent for QRIS
    // only: with method "cash" and a percentage filled in, no mdr_percent goes out.
    if (b.metode == u"qris" && b.persenMdr)
        o.insert(QStringLiteral("mdr_percent"), *b.persenMdr);
    return o;
}

} // namespace

QString kodeStatus(StatusUangMuka s) {
    return QLatin1String(kabel(s).kode);
}

QString labelStatus(StatusUangMuka s) {
    return QLatin1String(kabel(s).label);
}

StatusUangMuka statusDariKode(const std::optional<QString> &kode) {
    // A missing code equals no row, so missing and unknown codes both end as dipegang. A status
    // new to this table would therefore show as still held.
    for (const StatusKabel &k : daftarStatus)
        if (kode == QLatin1String(k.kode))
            return k.status;
    return StatusUangMuka::dipegang;
}

QCoro::Task<HalamanUangMuka> muatDaftarUangMuka(SaringUangMuka saring) {
    ApiKlien &klien = klienAtauTolak();
    kueri::Kueri q;
    if (saring.status)
        q.tambah(QStringLiteral("status"), kodeStatus(*saring.status));
    // A search of spaces only adds no "q", so it does not narrow the list.
    if (const QString kata = saring.kata.trimmed(); !kata.isEmpty())
        q.tambah(QStringLiteral("q"), kata);
    if (saring.woId)
        q.tambah(QStringLiteral("wo_id"), *saring.woId);
    // Asks for one page of 25 rows. The checks below also load through here, so they see no more
    // than that page.
    q.tambah(QStringLiteral("page"), saring.halaman)
        .tambah(QStringLiteral("page_size"), QStringLiteral("25"));
    const QJsonValue data = co_await klien.ambil(q.untuk(jalurUangMuka));
    co_return halamanDariJson(objek(data, "halaman uang muka"));
}

QCoro::Task<QList<UangMuka>> muatUangMukaTersedia(std::optional<qint64> idPelanggan,
                                                  std::optional<qint64> idWo) {
    ApiKlien *klien = layanan::api();
    // Design mode has no deposits to offer, and the payment must still work there, so this gives
    // an empty list where the other calls throw.
    if (!klien)
        co_return QList<UangMuka>();
    kueri::Kueri q;
    if (idWo)
        q.tambah(QStringLiteral("wo_id"), *idWo);
    if (idPelanggan)
        q.tambah(QStringLiteral("customer_id"), *idPelanggan);
    // Declared outside the try so that the reply is read after it: only a failed request is turned
    // into an empty list, while an error in reading the reply goes on to the caller.
    QJsonValue data;
    try {
        data = co_await klien->ambil(q.untuk(jalurUangMuka + QStringLiteral("/available")));
    } catch (const ApiException &) {
        // The payment goes on without deposits rather than stopping at a side list.
        co_return QList<UangMuka>();
    }
    co_return barisDariJson(objek(data, "uang muka tersedia"));
}

QCoro::Task<UangMuka> terimaUangMuka(UangMukaBaru baru) {
    ApiKlien &klien = klienAtauTolak();
    // The parameter is held by value in the coroutine, so the body does not depend on the caller's
    // form staying alive during the request.
    const QJsonValue badan(badanTerima(baru));
    const QJsonValue data = co_await klien.ambil(jalurUangMuka, "POST", badan);
    co_return uangMukaDariJson(objek(data, "uang muka"));
}

QCoro::Task<UangMuka> kembalikanUangMuka(qint64 id, QString alasan) {
    ApiKlien &klien = klienAtauTolak();
    const QString jalur =
        jalurUangMuka + QLatin1Char('/') + QString::number(id) + QStringLiteral("/refund");
    // Kept as a named value outside the co_await for the same GCC 12 reason as in
    // periksaKembalikan.
    const QJsonValue badan(QJsonObject{{QStringLiteral("reason"), alasan.trimmed()}});
    const QJsonValue data = co_await klien.ambil(jalur, "POST", badan);
    co_return uangMukaDariJson(objek(data, "uang muka"));
}

namespace {

QCoro::Task<kiriman::HasilPeriksa<UangMuka>> periksaTerima(kiriman::Percobaan<UangMukaBaru> p,
                                                           UangMukaBaru sekarang) {
    using Hasil = kiriman::HasilPeriksa<UangMuka>;
    const UangMukaBaru &dikirim = p.isi;
    // A deposit for a work order is looked up by that order alone; only one without an order is
    // searched by payer name. With neither, the list is not narrowed.
    const SaringUangMuka saring{.kata = dikirim.idWo ? QString()
                                                     : dikirim.namaPembayar.value_or(QString()),
                                .woId = dikirim.idWo};
    const HalamanUangMuka halaman = co_await muatDaftarUangMuka(saring);
    std::optional<UangMuka> lama;
    for (const UangMuka &dp : halaman.rows) {
        // The amount and method sent are the least a row must share with the attempt to be
        // considered.
        if (dp.jumlah != dikirim.jumlah || dp.metode != dikirim.metode)
            continue;
        // A match received at or after the start of the attempt is taken as the one sent. It is
        // certain only while the form still holds what was sent; after an edit the user may mean
        // another deposit, so it is only possible.
        if (dp.waktuTerima && *dp.waktuTerima >= p.mulai)
            co_return sekarang == dikirim ? Hasil::ada(dp) : Hasil::mungkin(dp);
        // An older match, or one without a time, is only remembered, because a later row may be
        // the fresh one. With an attempt at 10:00, a match from 09:30 alone ends as "mungkin", and
        // one from 10:01 decides at once.
        if (!lama)
            lama = dp;
    }
    co_return lama ? Hasil::mungkin(*lama) : Hasil::tidakAda();
}

QCoro::Task<kiriman::HasilPeriksa<UangMuka>> periksaKembalikan(UangMuka dp) {
    using Hasil = kiriman::HasilPeriksa<UangMuka>;
    // Built before the co_await: GCC 12 destroys a braced temporary inside it twice.
    const SaringUangMuka saring{.kata = dp.kode};
    const HalamanUangMuka halaman = co_await muatDaftarUangMuka(saring);
    // The code only narrows the search; the id decides which row is the deposit. Found but not
    // refunded means that the refund did not happen.
    for (const UangMuka &kini : halaman.rows)
        if (kini.id == dp.id)
            co_return kini.status == StatusUangMuka::dikembalikan ? Hasil::ada(kini)
                                                                  : Hasil::tidakAda();
    // The deposit is not on the page, which proves neither outcome, so the write stays in doubt.
    throw kiriman::galatTakPasti();
}

} // namespace

PenjagaTerima penjagaTerima() {
    // The first function sends, the second checks an earlier attempt against the form as it is
    // now.
    return PenjagaTerima([](UangMukaBaru baru) { return terimaUangMuka(std::move(baru)); },
                         [](kiriman::Percobaan<UangMukaBaru> p, UangMukaBaru sekarang) {
                             return periksaTerima(std::move(p), std::move(sekarang));
                         });
}

PenjagaKembalikan penjagaKembalikan(UangMuka dp) {
    // Both functions pass their captures by value into the coroutine, so a running request does
    // not depend on the lambda. The check ignores the reason typed, since the deposit's status
    // alone tells whether it was refunded.
    return PenjagaKembalikan(
        [id = dp.id](QString alasan) { return kembalikanUangMuka(id, std::move(alasan)); },
        [dp](kiriman::Percobaan<QString>, QString) { return periksaKembalikan(dp); });
}

} // namespace uang_muka_api
