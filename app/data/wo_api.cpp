/*
 * Loads work orders from the server and turns their JSON into the models the screens use. The full
 * list goes through muatUlangWo, which lets one load run at a time, and lands in
 * wo_state::daftarWo, with progress, error and load time in keadaanWo. Pages, notes and print data
 * are fetched apart and returned to the caller without touching that shared state. bersihkanDataWo
 * empties the state and raises a generation number, so that a load still under way cannot refill
 * it.
 */
#include "data/wo_api.h"

#include "data/kasir_api.h"
#include "data/wo_state.h"
#include "services/layanan.h"
#include "utils/format.h"
#include "utils/json_baca.h"
#include "utils/kueri.h"
#include "utils/tugas.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <utility>

namespace wo_api {

namespace {

using namespace json_baca;

const QString teksTanpaKoneksi =
    QStringLiteral("Tidak ada koneksi ke server. Data yang tampil mungkin sudah lama.");
const QString teksTakTerbaca =
    QStringLiteral("Data dari server tidak dapat dibaca. Perbarui aplikasi.");
// The age in milliseconds from which an unforced reload fetches the list again.
constexpr qint64 batasSegarMs = 10000;

// The API client's clock, so that "now" follows the same time as the requests.
QDateTime sekarang() {
    const ApiKlien *klien = layanan::api();
    return klien ? klien->sekarang() : QDateTime::currentDateTime();
}

QString jalurWo(qint64 id) {
    return QStringLiteral("/work-orders/") + QString::number(id);
}


QStringList daftarTeks(const QJsonObject &o, const char *kunci) {
    QStringList hasil;
    for (const QJsonValue &v : daftarAtauKosong(o, kunci))
        hasil.append(teksBentuk(v));
    return hasil;
}

// A date-time member; missing or null gives now.
QDateTime waktuAtauSekarang(const QJsonObject &o, const char *kunci) {
    const std::optional<QString> teks = teksOpsional(o, kunci);
    if (!teks)
        return sekarang();
    const std::optional<QDateTime> waktu = waktuLokal(*teks);
    // Text that is present but unreadable is an error rather than now, since a made-up time would
    // pass for a real one on the screen.
    if (!waktu)
        throw GalatBaca(
            QStringLiteral("anggota \"%1\" bukan waktu ISO 8601").arg(QLatin1String(kunci)));
    return *waktu;
}

ItemWo itemDariJson(const QJsonObject &o) {
    return {
        .nama = teks(o, "name"),
        .jenis = o.value(u"type") == QJsonValue(QStringLiteral("jasa")) ? JenisItem::jasa
                                                                        : JenisItem::part,
        .qty = angka(o, "qty"),
        .harga = bulatPotong(o, "price"),
        .selesai = benar(o, "done"),
        .id = bulatPotong(o, "id"),
        .diskon = bulatPotongAtau(o, "discount"),
        .idKatalog = bulatPotongOpsional(o, "catalog_id"),
        .tipeDiskon = teksOpsional(o, "discount_type"),
        .nilaiDiskon = angkaAtau(o, "discount_value"),
        .paketId = bulatPotongOpsional(o, "package_id"),
    };
}

KlaimGaransi garansiDariJson(const QJsonObject &o) {
    // The amount is read in either case, but passed on only once the claim is finished; until then
    // the cost is none, which differs from a cost of 0.
    const std::optional<qint64> beban = bulatPotongAtau(o, "expense_amount");
    return {
        .referensi = teksOpsional(o, "reference"),
        .alasan = teksAtau(o, "reason", QStringLiteral("-")),
        .beban = benar(o, "finished") ? beban : std::nullopt,
    };
}

// A text member that is none when blank, else as sent (untrimmed).
std::optional<QString> teksTakKosong(const QJsonObject &o, const char *kunci) {
    std::optional<QString> t = teksOpsional(o, kunci);
    return t && !t->trimmed().isEmpty() ? t : std::nullopt;
}

std::optional<QString> namaMekanik(const QJsonObject &o) {
    const std::optional<QJsonObject> mekanik = objekOpsional(o, "mechanic");
    return mekanik ? teksOpsional(*mekanik, "name") : std::nullopt;
}

std::optional<QString> alasanTunda(const QJsonObject &o, const QString &kodeTahap) {
    const std::optional<QString> alasan = teksOpsional(o, "hold_reason");
    // An order on hold without a stated reason still needs something to show, so it gets the
    // default text. In other stages a missing reason stays missing.
    if (!alasan && kodeTahap == u"hold")
        return QStringLiteral("Menunggu part");
    return alasan;
}

QList<WorkOrder> daftarWoDariJson(const QJsonValue &data) {
    QList<WorkOrder> hasil;
    for (const QJsonValue &v : daftar(data, "daftar work order"))
        hasil.append(woDariJson(objek(v, "work order")));
    return hasil;
}

CatatanWo catatanDariJson(const QJsonObject &o) {
    return {
        .teks = teksAtau(o, "text"),
        .oleh = teksAtau(o, "by", QStringLiteral("-")),
        .waktu = waktuAtauSekarang(o, "at"),
    };
}

// The open stages by their server code; the counts hold exactly these.
QMap<TahapWo, qint64> hitunganDariJson(const QJsonObject &jumlah) {
    QMap<TahapWo, qint64> hasil;
    // Goes through a fixed list of stages, not the members sent, so each of the four has an entry
    // even when the object is empty, as in design mode.
    for (const TahapWo t :
         {TahapWo::antre, TahapWo::dikerjakan, TahapWo::menungguPart, TahapWo::siapBayar})
        hasil.insert(t, bulatPotongAtau(jumlah, work_order::kodeTahap(t).toUtf8().constData()));
    return hasil;
}

HalamanWo halamanDariJson(const QJsonObject &o) {
    HalamanWo halaman;
    for (const QJsonValue &v : daftar(o.value(u"rows"), "rows"))
        halaman.rows.append(woDariJson(objek(v, "baris rows")));
    halaman.total = bulatPotongAtau(o, "total");
    halaman.hitungan = hitunganDariJson(objekOpsional(o, "counts").value_or(QJsonObject()));
    return halaman;
}

// The full-list loader: one load at a time, and at most one more asked for meanwhile.
struct Pemuat {
    // True from the first load until the queue is empty; a call that finds it set waits instead of
    // loading.
    bool berjalan = false;
    std::optional<bool> antrean; // a reload asked for during the load; true = forced
    // Changes at every clearing: a load that started before it belongs to the
    // earlier session and must not bring its list back.
    quint64 generasi = 0;
    // Emitted once the running load and the queued ones are done; the waiting calls resume on it.
    tugas::SinyalSelesai selesai;
};

Pemuat &pemuat() {
    static Pemuat p;
    return p;
}

bool perluMuat(bool paksa) {
    const std::optional<QDateTime> &terakhir = keadaanWo().nilai().waktu;
    // Loads when forced, when nothing was loaded yet, or when the list is at least 10 seconds old.
    // After a load at 10:00:00 an unforced request at 10:00:09 is skipped and one at 10:00:10 goes
    // through.
    return paksa || !terakhir || terakhir->msecsTo(sekarang()) >= batasSegarMs;
}

QCoro::Task<void> satuMuat(ApiKlien &klien) {
    // Remembered before the request, to compare after it: the data can be cleared while this
    // coroutine is suspended.
    const quint64 generasi = pemuat().generasi;
    const KeadaanWo awal = keadaanWo().nilai();
    // The earlier error and time stay in place while loading; only the result replaces them.
    keadaanWo().setel({.memuat = true, .galat = awal.galat, .waktu = awal.waktu});
    std::optional<QList<WorkOrder>> daftar;
    QString galat;
    try {
        daftar = daftarWoDariJson(co_await klien.ambil(QStringLiteral("/work-orders")));
    } catch (const ApiException &e) {
        // Status 0 is shown as a lost connection, with a text of our own; otherwise the
        // exception's message is used.
        galat = e.status != 0 ? e.message : teksTanpaKoneksi;
    } catch (...) {
        galat = teksTakTerbaca;
    }
    // The data was cleared meanwhile, so neither the list nor an error of this load may be
    // written; the state already stands reset.
    if (generasi != pemuat().generasi)
        co_return;
    if (daftar) {
        // The list first: a listener that sees the new time finds the new list in place.
        wo_state::daftarWo().setel(*daftar);
        keadaanWo().setel({.memuat = false, .galat = std::nullopt, .waktu = sekarang()});
    } else {
        // Keeps the time of the last good load, so a failure does not make the list count as
        // fresh, and the next request is judged by the list's real age.
        keadaanWo().setel({.memuat = false, .galat = galat, .waktu = keadaanWo().nilai().waktu});
    }
}

} // namespace

Teramati<KeadaanWo> &keadaanWo() {
    static Teramati<KeadaanWo> nilai;
    return nilai;
}

std::optional<QDateTime> waktuLokal(const QString &iso) {
    const QDateTime waktu = QDateTime::fromString(iso, Qt::ISODateWithMs);
    // The stamp's own offset is taken into account: 02:00 sent as UTC becomes 09:00 on a desk at
    // UTC+7.
    return waktu.isValid() ? std::optional<QDateTime>(waktu.toLocalTime()) : std::nullopt;
}

TahapWo tahapDariServer(const QString &kode) {
    return work_order::tahapDariKode(kode);
}

std::optional<QString> targetDariJson(const QJsonValue &v) {
    if (!v.isString())
        return std::nullopt;
    const QString teks = v.toString().trimmed();
    if (teks.isEmpty())
        return std::nullopt;
    static const QRegularExpression tanggalDepan(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}"));
    const std::optional<QDateTime> waktu = waktuLokal(teks);
    // The text is formatted only if it both parses as a time and begins like 2024-05-01. Free text
    // such as "besok sore" is returned as typed, only trimmed.
    if (waktu && tanggalDepan.match(teks).hasMatch())
        return format::tanggalWaktuWeb(*waktu);
    return teks;
}

WorkOrder woDariJson(const QJsonObject &o) {
    // The raw code is kept beside the converted stage because alasanTunda compares the code
    // itself.
    const QString kodeTahap = teks(o, "stage");
    QList<ItemWo> items;
    for (const QJsonValue &v : daftarAtauKosong(o, "items"))
        items.append(itemDariJson(objek(v, "item")));
    const std::optional<QJsonObject> garansi = objekOpsional(o, "warranty");
    return {
        .kode = teks(o, "code"),
        .plat = teksAtau(o, "plate"),
        .kendaraan = teksAtau(o, "vehicle"),
        .pelanggan = teksAtau(o, "customer"),
        .keluhan = teksTakKosong(o, "complaint").value_or(QStringLiteral("-")),
        .tahap = tahapDariServer(kodeTahap),
        .mekanik = namaMekanik(o),
        .bay = teksOpsional(o, "bay"),
        .waktuMasuk = waktuAtauSekarang(o, "checked_in_at"),
        .items = items,
        .catatan = alasanTunda(o, kodeTahap),
        .gejala = daftarTeks(o, "symptoms"),
        .catatanInternal = teksTakKosong(o, "internal_note"),
        .garansi = garansi ? std::optional<KlaimGaransi>(garansiDariJson(*garansi)) : std::nullopt,
        .id = bulatPotong(o, "id"),
        .idPelanggan = bulatPotongOpsional(o, "customer_id"),
        .tierPelanggan = teksOpsional(o, "customer_tier"),
        .diskonPersenPelanggan = bulatPotongAtau(o, "customer_discount_percent"),
        .teleponPelanggan = teksOpsional(o, "customer_phone"),
        .warnaKendaraan = teksOpsional(o, "vehicle_color"),
        .odometer = bulatPotongOpsional(o, "odometer"),
        .target = targetDariJson(o.value(u"eta")),
        .dibuatOleh = teksOpsional(o, "created_by"),
        .jenisKendaraan = teksOpsional(o, "vehicle_kind"),
    };
}

QCoro::Task<HalamanWo> muatHalamanWo(int halaman, QString teks, std::optional<TahapWo> tahap,
                                     int ukuranHalaman) {
    ApiKlien *klien = layanan::api();
    if (!klien)
        co_return HalamanWo{.hitungan = hitunganDariJson(QJsonObject())};
    kueri::Kueri q;
    q.tambah(QStringLiteral("page"), halaman).tambah(QStringLiteral("page_size"), ukuranHalaman);
    if (const QString cari = teks.trimmed(); !cari.isEmpty())
        q.tambah(QStringLiteral("q"), cari);
    if (tahap)
        q.tambah(QStringLiteral("stage"), work_order::kodeTahap(*tahap));
    const QJsonValue data = co_await klien->ambil(q.untuk(QStringLiteral("/work-orders")));
    try {
        // Reading errors are turned into an ApiException, so the caller handles one kind of error
        // for both a failed request and an unreadable reply.
        co_return halamanDariJson(objek(data, "halaman work order"));
    } catch (const GalatBaca &) {
        throw ApiException::tidakDikenal();
    }
}

QCoro::Task<void> muatUlangWo(bool paksa) {
    ApiKlien *klien = layanan::api();
    if (!klien)
        co_return;
    Pemuat &p = pemuat();
    if (p.berjalan) {
        // Dropping it would lose the reload an action asks for while a timed one runs.
        p.antrean = p.antrean.value_or(false) || paksa;
        // Waits until the queue is empty too, so the caller resumes after the reload it asked for
        // has been dealt with.
        co_await qCoro(&p.selesai, &tugas::SinyalSelesai::selesai);
        co_return;
    }
    p.berjalan = true;
    // The condition asks whether a request is present, not whether it is forced, so a queued false
    // still gets its turn. exchange empties the queue before that turn, leaving room for a request
    // made during it.
    for (std::optional<bool> permintaan = paksa; permintaan;
         permintaan = std::exchange(p.antrean, std::nullopt)) {
        // Checked anew for each request: an unforced one queued behind a load that has just
        // succeeded finds a fresh list and is skipped.
        if (perluMuat(*permintaan))
            co_await satuMuat(*klien);
    }
    // Cleared before the signal, so that a call resumed by it can start a new load instead of
    // waiting again.
    p.berjalan = false;
    Q_EMIT p.selesai.selesai();
}

void bersihkanDataWo() {
    kasir_api::bersihkanDataKasir();
    wo_state::daftarWo().setel({});
    Pemuat &p = pemuat();
    // Makes the load under way drop its result. Its running flag is left alone, since muatUlangWo
    // itself clears it and wakes the waiting calls.
    ++p.generasi;
    p.antrean.reset();
    // Also removes the load time, so the next request loads even when it is not forced.
    keadaanWo().setel(KeadaanWo());
}

QCoro::Task<QList<CatatanWo>> muatCatatanWo(WorkOrder wo) {
    ApiKlien *klien = layanan::api();
    // An order without a server id cannot be asked for, so it has no notes here, the same as in
    // design mode.
    if (!klien || !wo.id)
        co_return QList<CatatanWo>();
    const QJsonValue data = co_await klien->ambil(jalurWo(*wo.id));
    try {
        QList<CatatanWo> catatan;
        for (const QJsonValue &v : daftarAtauKosong(objek(data, "work order"), "notes"))
            catatan.append(catatanDariJson(objek(v, "catatan")));
        co_return catatan;
    } catch (const GalatBaca &) {
        throw ApiException::tidakDikenal();
    }
}

QCoro::Task<WorkOrder> muatWoUntukCetak(WorkOrder wo) {
    ApiKlien *klien = layanan::api();
    if (!klien || !wo.id)
        co_return WorkOrder(wo);
    // Printing should go on without the server: on any failure the order passed in is printed,
    // even if it is older than the server's.
    try {
        co_return woDariJson(objek(co_await klien->ambil(jalurWo(*wo.id)), "work order"));
    } catch (...) {
    }
    co_return WorkOrder(wo);
}

QCoro::Task<ChecklistCetak> muatChecklistCetak() {
    ApiKlien *klien = layanan::api();
    if (!klien)
        co_return ChecklistCetak();
    // Both lists come from one reply, and any failure gives the empty checklist of design mode
    // instead of an error.
    try {
        const QJsonObject o =
            objek(co_await klien->ambil(QStringLiteral("/work-orders/print-checklists")));
        co_return ChecklistCetak{daftarTeks(o, "condition"), daftarTeks(o, "inspection")};
    } catch (...) {
    }
    co_return ChecklistCetak();
}

} // namespace wo_api
