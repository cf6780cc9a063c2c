#include "data/api/uang_muka_api.h"

#include "data/api/wo_api.h"
#include "data/ragu/jurnal_ragu.h"
#include "data/ragu/ragu_proses.h"
#include "data/ragu/salinan_lama.h"
#include "services/api_klien.h"
#include "services/layanan.h"
#include "utils/format.h"
#include "utils/json_baca.h"
#include "utils/json_tulis.h"
#include "utils/kueri.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QVariant>
#include <array>
#include <cmath>

namespace uang_muka_api {

namespace {

using namespace json_baca;

struct StatusKabel {
    StatusUangMuka status;
    const char *kode;
    const char *label;
};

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

json_tulis::Objek badanTerima(const UangMukaBaru &b) {
    json_tulis::Objek o{{"amount", b.jumlah}, {"method", b.metode}};
    if (b.idAkunBank)
        o.tambah("bank_account_id", *b.idAkunBank);
    if (b.idWo)
        o.tambah("wo_id", *b.idWo);
    if (const auto nama = isianRapi(b.namaPembayar.value_or(QString())))
        o.tambah("payer_name", *nama);
    if (const auto catatan = isianRapi(b.catatan))
        o.tambah("note", *catatan);
    if (b.metode == u"qris" && b.persenMdr)
        o.tambah("mdr_percent", *b.persenMdr);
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
    if (const QString kata = saring.kata.trimmed(); !kata.isEmpty())
        q.tambah(QStringLiteral("q"), kata);
    if (saring.woId)
        q.tambah(QStringLiteral("wo_id"), *saring.woId);
    q.tambah(QStringLiteral("page"), saring.halaman)
        .tambah(QStringLiteral("page_size"), QStringLiteral("25"));
    const QJsonValue data = co_await klien.ambil(q.untuk(jalurUangMuka));
    co_return halamanDariJson(objek(data, "halaman uang muka"));
}

QCoro::Task<QList<UangMuka>> muatUangMukaTersedia(std::optional<qint64> idPelanggan,
                                                  std::optional<qint64> idWo) {
    ApiKlien *klien = layanan::api();
    if (!klien)
        co_return QList<UangMuka>();
    kueri::Kueri q;
    if (idWo)
        q.tambah(QStringLiteral("wo_id"), *idWo);
    if (idPelanggan)
        q.tambah(QStringLiteral("customer_id"), *idPelanggan);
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
    const QJsonValue data = co_await klien.ambil(jalurUangMuka, "POST", badanTerima(baru));
    co_return uangMukaDariJson(objek(data, "uang muka"));
}

QCoro::Task<UangMuka> kembalikanUangMuka(qint64 id, QString alasan) {
    ApiKlien &klien = klienAtauTolak();
    const QString jalur =
        jalurUangMuka + QLatin1Char('/') + QString::number(id) + QStringLiteral("/refund");
    const QJsonValue badan(QJsonObject{{QStringLiteral("reason"), alasan.trimmed()}});
    const QJsonValue data = co_await klien.ambil(jalur, "POST", badan);
    co_return uangMukaDariJson(objek(data, "uang muka"));
}

QString ringkas(const UangMukaBaru &baru) {
    QString teks = QStringLiteral("Uang muka ") + format::rupiah(baru.jumlah);
    if (const auto nama = isianRapi(baru.namaPembayar.value_or(QString())))
        teks += QStringLiteral(" · ") + *nama;
    else if (baru.kodeWo)
        teks += QStringLiteral(" · WO ") + *baru.kodeWo;
    return teks;
}

namespace {

// Whether `dp` holds what `dikirim` sent. The list was read for the attempt's work order
// (or its payer's name), so a deposit on a work order is not a free attempt's.
bool memuatKiriman(const UangMuka &dp, const UangMukaBaru &dikirim) {
    if (dp.jumlah != dikirim.jumlah || dp.metode != dikirim.metode)
        return false;
    if (!dikirim.idWo && dp.kodeWo)
        return false;
    const std::optional<QString> nama = isianRapi(dikirim.namaPembayar.value_or(QString()));
    if (nama && dp.namaPembayar && dp.namaPembayar->trimmed().compare(*nama, Qt::CaseInsensitive))
        return false;
    const bool persenDikirim = dikirim.metode == u"qris" && dikirim.persenMdr;
    return !persenDikirim || !dp.persenMdr || std::abs(*dp.persenMdr - *dikirim.persenMdr) < 1e-9;
}

QCoro::Task<kiriman::HasilPeriksa<UangMuka>> periksaTerima(kiriman::Percobaan<UangMukaBaru> p,
                                                           UangMukaBaru sekarang) {
    using Hasil = kiriman::HasilPeriksa<UangMuka>;
    const UangMukaBaru &dikirim = p.isi;
    const SaringUangMuka saring{.kata = dikirim.idWo ? QString()
                                                     : dikirim.namaPembayar.value_or(QString()),
                                .woId = dikirim.idWo};
    const HalamanUangMuka halaman = co_await muatDaftarUangMuka(saring);
    for (const UangMuka &dp : halaman.rows)
        if (memuatKiriman(dp, dikirim) && kiriman::dibuatSejak(dp.waktuTerima, p.mulai))
            co_return sekarang == dikirim ? Hasil::ada(dp) : Hasil::mungkin(dp);
    co_return Hasil::tidakAda();
}

// A deposit the list found by its code does not show: what became of it is unknown, so no
// refund of it is sent.
ApiException dpTakTerbaca(const UangMuka &dp) {
    return ApiException(404, QStringLiteral("uang_muka_tidak_terbaca"),
                        QStringLiteral("Uang muka ") + dp.kode +
                            QStringLiteral(" tidak ditemukan di daftar server, jadi keadaannya "
                                           "belum dapat diperiksa; pengembalian tidak dikirim."));
}

// The deposit as the list shows it now; fails when the list does not show it.
QCoro::Task<UangMuka> bacaDp(UangMuka dp) {
    // Built before the co_await: GCC 12 destroys a braced temporary inside it twice.
    const SaringUangMuka saring{.kata = dp.kode};
    const HalamanUangMuka halaman = co_await muatDaftarUangMuka(saring);
    for (const UangMuka &kini : halaman.rows)
        if (kini.id == dp.id)
            co_return UangMuka(kini);
    throw dpTakTerbaca(dp);
}

QCoro::Task<kiriman::HasilPeriksa<UangMuka>> periksaKembalikan(UangMuka dp) {
    using Hasil = kiriman::HasilPeriksa<UangMuka>;
    const UangMuka kini = co_await bacaDp(std::move(dp));
    co_return kini.status == StatusUangMuka::dikembalikan ? Hasil::ada(kini) : Hasil::tidakAda();
}

using PenjagaKembalikan = kiriman::Penjaga<QString, UangMuka>;

// The refund of one deposit: its guard, what it is for the user ("Pengembalian uang muka
// DP-1217-004 · Rp 200.000"), the reason last pressed, and whether a reply of it was lost (a
// refusal of a deposit no longer held may then be that refund's own).
struct Pengembalian {
    PenjagaKembalikan penjaga;
    QString ringkas;
    QString alasan{};
    bool pernahRagu = false;
};

QCoro::Task<std::optional<kiriman::Hasil<UangMuka>>> periksaPengembalian(qint64 idDp);

// By deposit id; a refund done leaves. Those in doubt are read again and told before leaving.
ragu_proses::Simpanan<qint64, Pengembalian> &pengembalian() {
    static ragu_proses::Simpanan<qint64, Pengembalian> semua(
        QStringLiteral("uang_muka"),
        [](qint64, const Pengembalian &p) -> std::optional<QString> {
            if (!p.penjaga.ragu())
                return std::nullopt;
            return ragu_proses::teks(p.ringkas, QStringLiteral("Uang Muka"));
        },
        [](qint64 idDp) -> QCoro::Task<void> {
            QCoro::Task<std::optional<kiriman::Hasil<UangMuka>>> periksa =
                periksaPengembalian(idDp);
            co_await std::move(periksa);
        });
    return semua;
}

// Reads the server about the refund in doubt of deposit `idDp`, sending nothing (as its
// guard checks before the next press); one found done leaves.
QCoro::Task<std::optional<kiriman::Hasil<UangMuka>>> periksaPengembalian(qint64 idDp) {
    const Pengembalian *p = pengembalian().cari(idDp);
    if (!p)
        co_return std::nullopt;
    PenjagaKembalikan penjaga = p->penjaga;
    QCoro::Task<std::optional<kiriman::Hasil<UangMuka>>> periksa = penjaga.periksaRagu();
    std::optional<kiriman::Hasil<UangMuka>> hasil = co_await std::move(periksa);
    if (hasil)
        pengembalian().hapus(idDp);
    co_return hasil;
}

Pengembalian &pengembalianUntuk(const UangMuka &dp) {
    if (Pengembalian *ada = pengembalian().cari(dp.id))
        return *ada;
    PenjagaKembalikan penjaga(
        [id = dp.id](QString alasan) { return kembalikanUangMuka(id, std::move(alasan)); },
        [dp](kiriman::Percobaan<QString>, QString) { return periksaKembalikan(dp); });
    const QString ringkas = QStringLiteral("Pengembalian uang muka ") + dp.kode +
                            QStringLiteral(" \u00b7 ") + format::rupiah(dp.jumlah);
    return pengembalian().setel(dp.id, Pengembalian{std::move(penjaga), ringkas});
}

// The deposit read back after a refusal; none when it cannot be read.
QCoro::Task<std::optional<UangMuka>> bacaSetelahTolak(UangMuka dp) {
    try {
        co_return co_await bacaDp(std::move(dp));
    } catch (...) {
        // Unread, the server's refusal is what the user gets.
    }
    co_return std::nullopt;
}

QStringList bedaDp(const UangMuka &dasar, const UangMuka &segar) {
    return salinan_lama::bedaNilai(QStringLiteral("status"), dasar.status, segar.status,
                                   labelStatus(segar.status));
}

// What the deposit `kini`, read from the server, says of a refund of `dp`: refunded there
// once a refund of it lost its reply (`setelahRagu`), that refund went through (sudahAda);
// applied or refunded since `dp` was read, the refund fails with Berubah naming it; still
// as `dp` was, none.
std::optional<kiriman::Hasil<UangMuka>> putuskanDari(const UangMuka &dp, const UangMuka &kini,
                                                     bool setelahRagu) {
    if (setelahRagu && kini.status == StatusUangMuka::dikembalikan) {
        pengembalian().hapus(dp.id);
        return kiriman::Hasil<UangMuka>{kiriman::Akhir::sudahAda, kini};
    }
    if (kini.status != StatusUangMuka::dipegang)
        pengembalian().hapus(dp.id); // nothing of it is left to refund
    salinan_lama::tolakBilaBerubah<UangMuka>(dp, kini, dp.kode, bedaDp);
    return std::nullopt;
}

// A receipt in the journal: every member of the input, so that a later program sends
// exactly what the attempt sent.
QJsonObject terimaKeJson(const UangMukaBaru &b) {
    QJsonObject o{{QStringLiteral("amount"), b.jumlah},
                  {QStringLiteral("method"), b.metode},
                  {QStringLiteral("note"), b.catatan}};
    if (b.idAkunBank)
        o.insert(QStringLiteral("bank_account_id"), *b.idAkunBank);
    if (b.idWo)
        o.insert(QStringLiteral("wo_id"), *b.idWo);
    if (b.namaPembayar)
        o.insert(QStringLiteral("payer_name"), *b.namaPembayar);
    if (b.persenMdr)
        o.insert(QStringLiteral("mdr_percent"), *b.persenMdr);
    if (b.kodeWo)
        o.insert(QStringLiteral("wo_code"), *b.kodeWo);
    return o;
}

std::optional<UangMukaBaru> terimaDariJson(const QJsonObject &o) {
    return bacaAtauKosong([&] {
        return UangMukaBaru{
            .jumlah = bulatPotong(o, "amount"),
            .metode = teks(o, "method"),
            .idAkunBank = bulatPotongOpsional(o, "bank_account_id"),
            .idWo = bulatPotongOpsional(o, "wo_id"),
            .namaPembayar = teksOpsional(o, "payer_name"),
            .catatan = teks(o, "note"),
            .persenMdr = angkaOpsional(o, "mdr_percent"),
            .kodeWo = teksOpsional(o, "wo_code"),
        };
    });
}

const QString jenisTerima = QStringLiteral("uang_muka");

kiriman::Jurnal<UangMukaBaru, UangMuka> jurnalTerima() {
    return {.jenis = jenisTerima,
            .keJson = terimaKeJson,
            .dariJson = terimaDariJson,
            .ringkas = ringkas,
            .kode = [](const UangMuka &dp) { return dp.kode; }};
}

// What no form holds is settled by a guard of its own.
[[maybe_unused]] const bool terdaftar =
    jurnal_ragu::daftarkan(jenisTerima, [] { return penjagaTerima().selesaikanTertunda(); });

} // namespace

PenjagaTerima penjagaTerima() {
    return PenjagaTerima([](UangMukaBaru baru) { return terimaUangMuka(std::move(baru)); },
                         [](kiriman::Percobaan<UangMukaBaru> p, UangMukaBaru sekarang) {
                             return periksaTerima(std::move(p), std::move(sekarang));
                         },
                         {}, jurnalTerima());
}

QCoro::Task<QList<jurnal_ragu::Laporan>> periksaTertunda() {
    return jurnal_ragu::periksa(jenisTerima);
}

QCoro::Task<kiriman::Hasil<UangMuka>> kembalikan(UangMuka dp, QString alasan) {
    Pengembalian &p = pengembalianUntuk(dp);
    p.alasan = alasan;
    const bool setelahRagu = p.pernahRagu;
    PenjagaKembalikan penjaga = p.penjaga;
    // A refund in doubt is checked by its guard, as the one in doubt; any other reads the
    // deposit first, since another desk may have applied or refunded it since `dp`.
    if (!penjaga.ragu()) {
        std::optional<UangMuka> kini;
        try {
            kini = co_await bacaDp(dp);
        } catch (...) {
            throw salinan_lama::gagalBaca(std::current_exception());
        }
        if (std::optional<kiriman::Hasil<UangMuka>> hasil = putuskanDari(dp, *kini, setelahRagu))
            co_return kiriman::Hasil<UangMuka>(*hasil);
    }
    std::exception_ptr galat;
    bool tidakDipegang = false;
    try {
        QCoro::Task<kiriman::Hasil<UangMuka>> simpan = penjaga.simpan(std::move(alasan));
        const kiriman::Hasil<UangMuka> hasil = co_await std::move(simpan);
        pengembalian().hapus(dp.id);
        co_return hasil;
    } catch (const ApiException &e) {
        tidakDipegang = e.status == 409;
        galat = std::current_exception();
    } catch (...) {
        galat = std::current_exception();
    }
    if (penjaga.ragu())
        pengembalianUntuk(dp).pernahRagu = true;
    if (!tidakDipegang)
        std::rethrow_exception(galat);
    // Another desk may have acted between the read and the post.
    const std::optional<UangMuka> kini = co_await bacaSetelahTolak(dp);
    if (kini) {
        if (std::optional<kiriman::Hasil<UangMuka>> hasil = putuskanDari(dp, *kini, setelahRagu))
            co_return kiriman::Hasil<UangMuka>(*hasil);
    }
    std::rethrow_exception(galat);
}

std::optional<QString> alasanRagu(qint64 idDp) {
    const Pengembalian *ada = pengembalian().cari(idDp);
    if (!ada || !ada->penjaga.ragu())
        return std::nullopt;
    return ada->alasan;
}

QCoro::Task<std::optional<kiriman::Hasil<UangMuka>>> pastikanKembalikan(UangMuka dp) {
    pengembalianUntuk(dp);
    return periksaPengembalian(dp.id);
}

} // namespace uang_muka_api
