#include "data/api/wo_api.h"

#include "data/api/kasir_api.h"
#include "data/keadaan/wo_state.h"
#include "data/ragu/kiriman.h"
#include "data/ragu/ragu_proses.h"
#include "data/ragu/salinan_lama.h"
#include "data/ragu/waktu_klien.h"
#include "services/api_klien.h"
#include "services/layanan.h"
#include "utils/format.h"
#include "utils/json_baca.h"
#include "utils/kueri.h"
#include "utils/tugas.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <set>
#include <utility>

namespace wo_api {

namespace {

using namespace json_baca;

const QString teksTanpaKoneksi =
    QStringLiteral("Tidak ada koneksi ke server. Data yang tampil mungkin sudah lama.");
const QString teksTakTerbaca =
    QStringLiteral("Data dari server tidak dapat dibaca. Perbarui aplikasi.");
constexpr qint64 batasSegarMs = 10000;

QString jalurWo(qint64 id) {
    return QStringLiteral("/work-orders/") + QString::number(id);
}

// Ticks a reply may not show yet: while unanswered, and once answered, to the reads
// (pages and full loads) that started before the answer.
struct CentangLokal {
    CentangWo centang;
    std::optional<quint64> dijawab; // the number of the latest read started by the answer
};
struct BukuCentang {
    QList<CentangLokal> daftar;
    quint64 nomorBaca = 0;        // of the latest read started
    std::multiset<quint64> jalan; // the reads out
    quint64 nomorCentang = 0;

    // An answered tick stays while a read that started before its answer is out.
    void rapikan() {
        const quint64 tertua = jalan.empty() ? nomorBaca + 1 : *jalan.begin();
        daftar.removeIf(
            [tertua](const CentangLokal &c) { return c.dijawab && *c.dijawab < tertua; });
    }
};

BukuCentang &bukuCentang() {
    static BukuCentang b;
    return b;
}

// One read of work orders, from its start to its end on every path.
class Bacaan {
public:
    Bacaan()
        : nomor_(++bukuCentang().nomorBaca) {
        bukuCentang().jalan.insert(nomor_);
    }
    ~Bacaan() {
        BukuCentang &b = bukuCentang();
        if (auto it = b.jalan.find(nomor_); it != b.jalan.end())
            b.jalan.erase(it);
        b.rapikan();
    }
    Bacaan(const Bacaan &) = delete;
    Bacaan &operator=(const Bacaan &) = delete;

    // The reply's work orders with the ticks it may predate.
    QList<WorkOrder> terapkan(QList<WorkOrder> daftar) const {
        for (const CentangLokal &c : std::as_const(bukuCentang().daftar))
            if (!c.dijawab || nomor_ <= *c.dijawab)
                for (WorkOrder &wo : daftar)
                    wo = denganCentang(wo, c.centang);
        return daftar;
    }

private:
    quint64 nomor_;
};

// The full-list loader: one load at a time, and at most one more asked for meanwhile.
struct Pemuat {
    bool berjalan = false;
    std::optional<bool> antrean; // a reload asked for during the load; true = forced
    // Changes at every clearing: a load that started before it belongs to the
    // earlier session and must not bring its list back.
    quint64 generasi = 0;
    quint64 nomorMuat = 0; // of the latest load started
    tugas::SinyalSelesai selesai;
};

Pemuat &pemuat() {
    static Pemuat p;
    return p;
}

// A work order as the list names it: its code and plate.
QString namaWo(const QString &kode) {
    const std::optional<WorkOrder> wo = wo_state::cariWo(kode);
    return wo ? kode + QStringLiteral(" \u00b7 ") + wo->plat : kode;
}

const QString tempatRagu = QStringLiteral("Work Order");

// A work order whose change lost its reply: an advance, or an edit (the next edit of it
// compares with the list as reloaded after it, since the caller's copy may predate that
// reload). Each with the number of the latest load started by then: only a later load can
// show the work order as the change left it. A session's end forgets them.
struct UbahanRagu {
    std::optional<quint64> tahapSejak;
    std::optional<quint64> ubahanSejak;
};

QCoro::Task<void> periksaUbahan(QString kode);

ragu_proses::Simpanan<QString, UbahanRagu> &ubahanRagu() {
    static ragu_proses::Simpanan<QString, UbahanRagu> semua(
        QStringLiteral("wo"),
        [](const QString &kode, const UbahanRagu &) {
            return ragu_proses::teks(QStringLiteral("Perubahan ") + namaWo(kode), tempatRagu);
        },
        periksaUbahan);
    return semua;
}

// Changes the doubt held of `kode`; one left with nothing in doubt goes.
void ubahRagu(const QString &kode, const std::function<void(UbahanRagu &)> &ubah) {
    const UbahanRagu *ada = ubahanRagu().cari(kode);
    UbahanRagu u = ada ? *ada : UbahanRagu{};
    ubah(u);
    if (u.tahapSejak || u.ubahanSejak)
        ubahanRagu().setel(kode, u);
    else
        ubahanRagu().hapus(kode);
}

bool ubahanDalamRagu(const QString &kode) {
    const UbahanRagu *u = ubahanRagu().cari(kode);
    return u && u->ubahanSejak;
}

using PenjagaCatatan = kiriman::Penjaga<QString, CatatanWo>;

QCoro::Task<void> periksaCatatanRagu(QString kode);

// The guard of each work order's notes, by code; those in doubt are read again and told
// before leaving.
ragu_proses::Simpanan<QString, PenjagaCatatan> &penjagaCatatan() {
    static ragu_proses::Simpanan<QString, PenjagaCatatan> semua(
        QStringLiteral("wo_catatan"),
        [](const QString &kode, const PenjagaCatatan &penjaga) -> std::optional<QString> {
            if (!penjaga.ragu())
                return std::nullopt;
            return ragu_proses::teks(QStringLiteral("Catatan ") + namaWo(kode), tempatRagu);
        },
        periksaCatatanRagu);
    return semua;
}

// The notes read back, as before the next note of the work order.
QCoro::Task<void> periksaCatatanRagu(QString kode) {
    PenjagaCatatan penjaga = *penjagaCatatan().cari(kode);
    QCoro::Task<std::optional<kiriman::Hasil<CatatanWo>>> periksa = penjaga.periksaRagu();
    co_await std::move(periksa);
}

bool perluMuat(bool paksa) {
    const std::optional<QDateTime> &terakhir = keadaanWo().nilai().waktu;
    return paksa || !terakhir || terakhir->msecsTo(waktu_klien::sekarang()) >= batasSegarMs;
}

void lepasRagu(quint64 nomorMuat) {
    const auto lepas = [nomorMuat](std::optional<quint64> &sejak) {
        if (sejak && *sejak < nomorMuat)
            sejak.reset();
    };
    for (const QString &kode : ubahanRagu().kunci())
        ubahRagu(kode, [&lepas](UbahanRagu &u) {
            lepas(u.tahapSejak);
            lepas(u.ubahanSejak);
        });
}

QCoro::Task<void> satuMuat(ApiKlien &klien) {
    const quint64 generasi = pemuat().generasi;
    const quint64 nomor = ++pemuat().nomorMuat;
    const KeadaanWo awal = keadaanWo().nilai();
    keadaanWo().setel({.memuat = true,
                       .galat = awal.galat,
                       .waktu = awal.waktu,
                       .tanpaKoneksi = awal.tanpaKoneksi});
    std::optional<QList<WorkOrder>> daftar;
    QString galat;
    bool tanpaKoneksi = false;
    const Bacaan bacaan;
    try {
        daftar =
            bacaan.terapkan(daftarWoDariJson(co_await klien.ambil(QStringLiteral("/work-orders"))));
    } catch (const ApiException &e) {
        tanpaKoneksi = e.status == 0;
        galat = !tanpaKoneksi ? e.message : teksTanpaKoneksi;
    } catch (...) {
        galat = teksTakTerbaca;
    }
    if (generasi != pemuat().generasi)
        co_return;
    if (daftar) {
        // The list first: a listener that sees the new time finds the new list in place.
        wo_state::daftarWo().setel(*daftar);
        lepasRagu(nomor);
        keadaanWo().setel(
            {.memuat = false, .galat = std::nullopt, .waktu = waktu_klien::sekarang()});
    } else {
        keadaanWo().setel({.memuat = false,
                           .galat = galat,
                           .waktu = keadaanWo().nilai().waktu,
                           .tanpaKoneksi = tanpaKoneksi});
    }
}

} // namespace

Teramati<KeadaanWo> &keadaanWo() {
    static Teramati<KeadaanWo> nilai;
    return nilai;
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
    const Bacaan bacaan;
    const QJsonValue data = co_await klien->ambil(q.untuk(QStringLiteral("/work-orders")));
    HalamanWo h;
    try {
        h = halamanDariJson(objek(data, "halaman work order"));
    } catch (const GalatBaca &) {
        throw ApiException::tidakDikenal();
    }
    h.rows = bacaan.terapkan(std::move(h.rows));
    co_return h;
}

QCoro::Task<void> muatUlangWo(bool paksa) {
    ApiKlien *klien = layanan::api();
    if (!klien)
        co_return;
    Pemuat &p = pemuat();
    if (p.berjalan) {
        // Dropping it would lose the reload an action asks for while a timed one runs.
        p.antrean = p.antrean.value_or(false) || paksa;
        co_await qCoro(&p.selesai, &tugas::SinyalSelesai::selesai);
        co_return;
    }
    p.berjalan = true;
    for (std::optional<bool> permintaan = paksa; permintaan;
         permintaan = std::exchange(p.antrean, std::nullopt)) {
        if (perluMuat(*permintaan))
            co_await satuMuat(*klien);
    }
    p.berjalan = false;
    Q_EMIT p.selesai.selesai();
}

void bersihkanDataWo() {
    kasir_api::bersihkanDataKasir();
    wo_state::daftarWo().setel({});
    Pemuat &p = pemuat();
    ++p.generasi;
    p.antrean.reset();
    ubahanRagu().kosongkan();
    penjagaCatatan().kosongkan();
    bukuCentang().daftar.clear();
    centangTerakhir().setel(std::nullopt);
    keadaanWo().setel(KeadaanWo());
}

QCoro::Task<QList<CatatanWo>> muatCatatanWo(WorkOrder wo) {
    ApiKlien *klien = layanan::api();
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

namespace {

// The work order as the server holds it now; fails when it cannot be read.
QCoro::Task<WorkOrder> bacaWo(ApiKlien &klien, qint64 id) {
    const QJsonValue data = co_await klien.ambil(jalurWo(id));
    try {
        co_return woDariJson(objek(data, "work order"));
    } catch (const GalatBaca &) {
        throw ApiException::tidakDikenal();
    }
}

} // namespace

QCoro::Task<WorkOrder> muatWoSegar(WorkOrder wo) {
    ApiKlien *klien = layanan::api();
    if (!klien || !wo.id)
        co_return WorkOrder(wo);
    try {
        co_return co_await bacaWo(*klien, *wo.id);
    } catch (...) {
    }
    co_return WorkOrder(wo);
}

QCoro::Task<ChecklistCetak> muatChecklistCetak() {
    ApiKlien *klien = layanan::api();
    if (!klien)
        co_return ChecklistCetak();
    try {
        const QJsonObject o =
            objek(co_await klien->ambil(QStringLiteral("/work-orders/print-checklists")));
        co_return ChecklistCetak{daftarTeks(o, "condition"), daftarTeks(o, "inspection")};
    } catch (...) {
    }
    co_return ChecklistCetak();
}

// ---- Changes

namespace {

// Set before the first request, cleared on every path, also when the task is dropped; one
// set while the flag is up (a step of a change that holds it) leaves clearing it to that.
struct TandaSibuk {
    TandaSibuk()
        : pemilik_(!woSibuk().nilai()) {
        woSibuk().setel(true);
    }
    ~TandaSibuk() {
        if (pemilik_)
            woSibuk().setel(false);
    }
    TandaSibuk(const TandaSibuk &) = delete;
    TandaSibuk &operator=(const TandaSibuk &) = delete;

private:
    bool pemilik_;
};

ApiException tanpaIdMekanik() {
    return ApiException(400, QStringLiteral("tanpa_id"),
                        QStringLiteral("ID mekanik tidak diketahui."));
}

// Only design-mode work orders lack a server id; the server cannot be asked about one.
qint64 idServer(const WorkOrder &wo) {
    if (!wo.id)
        throw ApiException(404, QStringLiteral("tidak_ditemukan"),
                           QStringLiteral("Work order tidak ditemukan."));
    return *wo.id;
}

QString jalurAksi(const WorkOrder &wo, const QString &aksi) {
    return jalurWo(idServer(wo)) + QLatin1Char('/') + aksi;
}

// A stage action without a body of its own sends an empty object.
const BadanPermintaan objekKosong = QJsonValue(QJsonObject());

QCoro::Task<QJsonValue> kirim(WorkOrder wo, QString aksi, BadanPermintaan badan = objekKosong,
                              QByteArray metode = "POST") {
    const QString jalur = jalurAksi(wo, aksi);
    co_return co_await layanan::api()->ambil(jalur, metode, std::move(badan));
}

QCoro::Task<void> kirimSaja(WorkOrder wo, QString aksi, BadanPermintaan badan = objekKosong,
                            QByteArray metode = "POST") {
    co_await kirim(std::move(wo), std::move(aksi), std::move(badan), std::move(metode));
}

// Until a full load started from now on has succeeded, the state of this work order
// shown is not the server's: no stage action is offered and no tick is sent.
void tandaiBelumPasti(const QString &kode) {
    ubahRagu(kode, [](UbahanRagu &u) { u.tahapSejak = pemuat().nomorMuat; });
}

// The forced reload of the whole list; fails when it did not succeed.
QCoro::Task<void> muatPaksa() {
    co_await muatUlangWo(true);
    if (keadaanWo().nilai().galat)
        throw ApiException::jaringan(*keadaanWo().nilai().galat);
}

// A change in doubt is settled by a load begun after it (lepasRagu), which settles every
// other work order's too.
QCoro::Task<void> periksaUbahan(QString) {
    co_await muatPaksa();
}

// Whether a change whose reply was lost is on the server, read back from it.
using SudahBerlaku = std::function<QCoro::Task<bool>()>;

// The busy flag around the change, and a forced reload after it whatever the outcome.
// When the outcome is unknown (the change may have been made: no reply, an unreadable
// one) the work order is marked until a load shows its state, and the change fails with
// the shared text once the list is reloaded, so that a second press acts on the
// server's state; `berlaku`, when given, reads whether the change is there after all,
// and then it counts as made. A reload asked for while a load runs waits for it and then
// runs (muatUlangWo). Callers make the task in a statement of its own: GCC 12 destroys a
// capturing lambda twice when it sits in the co_await expression itself.
QCoro::Task<void> dalamAksi(WorkOrder wo, std::function<QCoro::Task<void>()> aksi,
                            SudahBerlaku berlaku = {}) {
    TandaSibuk sibuk;
    bool dimuat = false;
    SudahBerlaku pastikan = [&]() -> QCoro::Task<bool> {
        dimuat = true;
        tandaiBelumPasti(wo.kode);
        co_await muatPaksa();
        if (!berlaku)
            co_return false;
        QCoro::Task<bool> baca = berlaku();
        co_return co_await std::move(baca);
    };
    std::exception_ptr galat;
    try {
        QCoro::Task<void> kerja = kiriman::ubahLaluPastikan(std::move(aksi), pastikan);
        co_await std::move(kerja);
    } catch (...) {
        galat = std::current_exception();
    }
    if (!dimuat)
        co_await muatUlangWo(true);
    if (galat)
        std::rethrow_exception(galat);
}

QCoro::Task<void> kirimDalamAksi(WorkOrder wo, QString aksi, BadanPermintaan badan = objekKosong,
                                 QByteArray metode = "POST", SudahBerlaku berlaku = {}) {
    QCoro::Task<void> tugas = dalamAksi(
        wo, [wo, aksi, badan, metode] { return kirimSaja(wo, aksi, badan, metode); },
        std::move(berlaku));
    co_await std::move(tugas);
}

// Whether a work order already holds an edit.
using Berisi = std::function<bool(const WorkOrder &)>;

// The work order as the server holds it just before an edit is sent. After an edit of it
// whose reply was lost, a read that fails leaves the edit in doubt.
QCoro::Task<WorkOrder> bacaSebelumUbah(WorkOrder wo, bool ragu) {
    const qint64 id = idServer(wo);
    std::exception_ptr galat;
    try {
        co_return co_await bacaWo(*layanan::api(), id);
    } catch (...) {
        galat = std::current_exception();
    }
    if (ragu)
        throw kiriman::galatTakPasti();
    std::rethrow_exception(galat);
}

// An edit of `wo`, the copy its dialog started from: sent only when the work order as read
// just before does not hold it already (HasilUbah), and refused with the fresh copy
// (WoBerubah) when what the edit replaces changed there since (`beda`).
QCoro::Task<HasilUbah> ubahBila(WorkOrder wo, Berisi berisi, salinan_lama::Beda<WorkOrder> beda,
                                QString aksi, BadanPermintaan badan, QByteArray metode = "PUT") {
    const bool dalamRagu = ubahanDalamRagu(wo.kode);
    const auto tandai = [&](bool ragu) {
        ubahRagu(wo.kode, [ragu](UbahanRagu &u) {
            u.ubahanSejak = ragu ? std::optional(pemuat().nomorMuat) : std::nullopt;
        });
    };
    TandaSibuk sibuk;
    if (dalamRagu && tahapBelumPasti(wo.kode))
        co_await muatUlangWo(true);
    const WorkOrder segar = co_await bacaSebelumUbah(wo, dalamRagu);
    if (berisi(segar)) {
        tandai(false);
        co_return HasilUbah::sudahAda;
    }
    salinan_lama::tolakBilaBerubah(wo, segar, wo.kode, beda);
    std::exception_ptr galat;
    try {
        co_await kirimDalamAksi(wo, std::move(aksi), std::move(badan), std::move(metode));
    } catch (...) {
        galat = std::current_exception();
    }
    tandai(galat && kiriman::takPasti(galat));
    if (galat)
        std::rethrow_exception(galat);
    co_return HasilUbah::terkirim;
}

// The lines another desk added, removed or changed; a tick is no change of the list.
QStringList bedaItem(const WorkOrder &dasar, const WorkOrder &segar) {
    return salinan_lama::bedaDaftar<ItemWo, qint64>(
        dasar.items, segar.items, [](const ItemWo &i) { return i.id; },
        [](const ItemWo &i) { return QStringLiteral("item ") + i.nama; },
        [](const ItemWo &a, const ItemWo &b) {
            ItemWo tanpaCentang = a;
            tanpaCentang.selesai = b.selesai;
            return tanpaCentang == b;
        });
}

// A line's discount as the server holds it is the one `baris` sends.
bool diskonSesuai(const ItemWo &item, const BarisUbahItem &baris) {
    const QJsonObject dikirim = baris.json().objek();
    const QJsonValue tipe = dikirim.value(QStringLiteral("discount_type"));
    if (tipe.isNull())
        return !item.tipeDiskon || item.nilaiDiskon == 0;
    return item.tipeDiskon == tipe.toString() &&
           qFuzzyCompare(item.nilaiDiskon,
                         dikirim.value(QStringLiteral("discount_value")).toDouble());
}

// Whether `items` are the lines `baris` asks for, in order: the same kinds, the lines kept
// by their server ids, the new ones by their catalogue entries, the same quantities and
// the discounts that were changed.
bool itemSesuai(const QList<ItemWo> &items, const QList<BarisUbahItem> &baris) {
    if (items.size() != baris.size())
        return false;
    for (qsizetype i = 0; i < baris.size(); ++i) {
        const ItemWo &item = items.at(i);
        const BarisUbahItem &b = baris.at(i);
        const bool samaBaris = b.idBaris ? item.id == b.idBaris : item.idKatalog == b.idKatalog;
        if (item.jenis != b.jenis || !samaBaris || std::abs(item.qty - b.qty) > 0.001 ||
            (b.diskonDiubah && !diskonSesuai(item, b)))
            return false;
    }
    return true;
}

// The complaint as the panel shows it: "-" stands for none.
QString keluhanRapi(const WorkOrder &wo) {
    return wo.keluhan == u"-" ? QString() : wo.keluhan.trimmed();
}

// Whether the notes read back hold the note `percobaan` sent, written since it started.
QCoro::Task<kiriman::HasilPeriksa<CatatanWo>>
periksaCatatan(WorkOrder wo, kiriman::Percobaan<QString> percobaan, QString kini) {
    using Periksa = kiriman::HasilPeriksa<CatatanWo>;
    // Another text is another note: it is sent whatever became of the attempt.
    if (kini != percobaan.isi)
        co_return Periksa::tidakAda();
    const QList<CatatanWo> catatan = co_await muatCatatanWo(wo);
    for (const CatatanWo &c : catatan)
        if (c.teks.trimmed() == percobaan.isi && kiriman::dibuatSejak(c.waktu, percobaan.mulai))
            co_return Periksa::ada(c);
    co_return Periksa::tidakAda();
}

QCoro::Task<CatatanWo> kirimCatatan(WorkOrder wo, QString teks) {
    const QJsonObject badan{{QStringLiteral("note"), teks}};
    co_await kirimSaja(wo, QStringLiteral("notes"), badan);
    co_return CatatanWo{.teks = teks};
}

PenjagaCatatan penjagaUntuk(const WorkOrder &wo) {
    if (const PenjagaCatatan *ada = penjagaCatatan().cari(wo.kode))
        return *ada;
    return penjagaCatatan().setel(
        wo.kode, PenjagaCatatan([wo](QString teks) { return kirimCatatan(wo, teks); },
                                [wo](kiriman::Percobaan<QString> p, QString kini) {
                                    return periksaCatatan(wo, p, kini);
                                }));
}

// The advance names no stage: when its reply is lost the work order may have moved on,
// and only a later load can tell (the wrapper marks it).
QCoro::Task<void> maju(WorkOrder wo) {
    co_await kirimSaja(wo, QStringLiteral("advance"));
}

QCoro::Task<void> mulaiDiServer(WorkOrder wo, std::optional<qint64> idPengguna) {
    if (!wo.mekanik) {
        if (!idPengguna)
            throw tanpaIdMekanik();
        const QJsonObject badan{{QStringLiteral("mechanic_id"), *idPengguna}};
        co_await kirimSaja(wo, QStringLiteral("assign-mechanic"), badan);
    }
    co_await maju(wo);
}

QCoro::Task<void> selesaikanGaransiDiServer(WorkOrder wo, qint64 &beban) {
    const QJsonValue data = co_await kirim(wo, QStringLiteral("finish-warranty"));
    try {
        beban = json_baca::rupiah(objek(data, "hasil klaim garansi"), "amount");
    } catch (const GalatBaca &) {
        throw ApiException::tidakDikenal();
    }
}

// Shows the tick on the shared list and to the screens, at once.
void umumkanCentang(const CentangWo &c) {
    wo_state::perbaruiWo(c.kode, [&](const WorkOrder &wo) { return denganCentang(wo, c); });
    centangTerakhir().setel(c);
}

QString alasanTunggu(const std::optional<QString> &alasan) {
    const QString rapi = alasan.value_or(QString()).trimmed();
    return rapi.isEmpty() ? QStringLiteral("Menunggu part") : rapi;
}

} // namespace

Teramati<std::optional<CentangWo>> &centangTerakhir() {
    static Teramati<std::optional<CentangWo>> nilai;
    return nilai;
}

WorkOrder denganCentang(const WorkOrder &wo, const CentangWo &centang) {
    if (wo.kode != centang.kode)
        return wo;
    QList<ItemWo> items = wo.items;
    bool berubah = false;
    for (ItemWo &item : items)
        if (item.id == centang.idBaris && item.selesai != centang.selesai) {
            item.selesai = centang.selesai;
            berubah = true;
        }
    return berubah ? wo.copyWith({.items = items}) : wo;
}

Teramati<bool> &woSibuk() {
    static Teramati<bool> sibuk(false);
    return sibuk;
}

bool tahapBelumPasti(const QString &kode) {
    const UbahanRagu *u = ubahanRagu().cari(kode);
    return u && u->tahapSejak;
}

QCoro::Task<void> aksiMulai(WorkOrder wo, QString namaPengguna, std::optional<qint64> idPengguna) {
    if (!layanan::api()) {
        wo_state::mulaiKerja(wo.kode, namaPengguna);
        co_return;
    }
    QCoro::Task<void> tugas =
        dalamAksi(wo, [wo, idPengguna] { return mulaiDiServer(wo, idPengguna); });
    co_await std::move(tugas);
}

QCoro::Task<HasilUbah> aksiTugaskanMekanik(WorkOrder wo, std::optional<qint64> idMekanik,
                                           QString namaMekanik) {
    if (!layanan::api()) {
        wo_state::perbaruiWo(wo.kode, [&](const WorkOrder &w) {
            return w.copyWith({.mekanik = std::optional<QString>(namaMekanik)});
        });
        co_return HasilUbah::terkirim;
    }
    if (!idMekanik)
        throw tanpaIdMekanik();
    const QJsonObject badan{{QStringLiteral("mechanic_id"), *idMekanik}};
    Berisi berisi = [namaMekanik](const WorkOrder &w) { return w.mekanik == namaMekanik; };
    salinan_lama::Beda<WorkOrder> beda = [](const WorkOrder &dasar, const WorkOrder &segar) {
        return salinan_lama::bedaNilai(QStringLiteral("mekanik"), dasar.mekanik, segar.mekanik,
                                       segar.mekanik.value_or(QStringLiteral("belum ditugaskan")));
    };
    co_return co_await ubahBila(wo, berisi, beda, QStringLiteral("assign-mechanic"), badan,
                                "POST");
}

QCoro::Task<void> aksiMenungguPart(WorkOrder wo, std::optional<QString> alasan) {
    if (!layanan::api()) {
        wo_state::tandaiMenungguPart(wo.kode, alasan);
        co_return;
    }
    const QJsonObject badan{{QStringLiteral("reason"), alasanTunggu(alasan)}};
    co_await kirimDalamAksi(wo, QStringLiteral("hold"), badan);
}

QCoro::Task<void> aksiLanjutkan(WorkOrder wo) {
    if (!layanan::api()) {
        wo_state::lanjutkanKerja(wo.kode);
        co_return;
    }
    QCoro::Task<void> tugas = dalamAksi(wo, [wo] { return maju(wo); });
    co_await std::move(tugas);
}

QCoro::Task<void> aksiSiapBayar(WorkOrder wo) {
    if (!layanan::api()) {
        wo_state::tandaiSiapBayar(wo.kode);
        co_return;
    }
    QCoro::Task<void> tugas = dalamAksi(wo, [wo] { return maju(wo); });
    co_await std::move(tugas);
}

QCoro::Task<void> aksiBatalkan(WorkOrder wo, QString alasan) {
    if (!layanan::api()) {
        wo_state::batalkanWo(wo.kode);
        co_return;
    }
    const QJsonObject badan{{QStringLiteral("reason"), alasan.trimmed()}};
    // The server refunds the held deposits with the cancel: after a lost reply the user
    // must learn whether that happened.
    SudahBerlaku batal = [wo]() -> QCoro::Task<bool> {
        const WorkOrder kini = co_await bacaWo(*layanan::api(), *wo.id);
        co_return kini.tahap == TahapWo::dibatalkan;
    };
    co_await kirimDalamAksi(wo, QStringLiteral("cancel"), badan, "POST", std::move(batal));
}

QCoro::Task<HasilGaransi> aksiSelesaikanGaransi(WorkOrder wo) {
    if (!layanan::api())
        co_return garansi_state::selesaikanGaransi(wo.kode);
    qint64 beban = 0;
    // A claim finished on the server books its expense there, whether its reply came or not.
    SudahBerlaku selesai = [wo, &beban]() -> QCoro::Task<bool> {
        const WorkOrder kini = co_await bacaWo(*layanan::api(), *wo.id);
        if (!kini.garansi || !kini.garansi->beban)
            co_return false;
        beban = *kini.garansi->beban;
        co_return true;
    };
    try {
        QCoro::Task<void> tugas = dalamAksi(
            wo, [wo, &beban] { return selesaikanGaransiDiServer(wo, beban); }, selesai);
        co_await std::move(tugas);
    } catch (const ApiException &e) {
        co_return HasilGaransi{.galat = e.message};
    }
    co_return HasilGaransi{.beban = beban};
}

QCoro::Task<void> aksiCentang(WorkOrder wo, int indeks, bool selesai) {
    ApiKlien *klien = layanan::api();
    if (!klien) {
        wo_state::ubahItemSelesai(wo.kode, indeks, selesai);
        co_return;
    }
    if (indeks < 0 || indeks >= wo.items.size())
        co_return;
    ItemWo item = wo.items.at(indeks);
    if (!item.id || item.selesai == selesai)
        co_return;
    if (tahapBelumPasti(wo.kode)) {
        // The server flips the line whatever it holds, and the line shown may not be what
        // it holds: the tick waits for a load that shows it.
        co_await muatUlangWo(true);
        const std::optional<WorkOrder> kini = wo_state::cariWo(wo.kode);
        if (tahapBelumPasti(wo.kode) || !kini)
            throw kiriman::galatTakPasti();
        const auto sama = [&item](const ItemWo &i) { return i.id == item.id; };
        const auto it = std::find_if(kini->items.cbegin(), kini->items.cend(), sama);
        if (it == kini->items.cend() || it->selesai == selesai)
            co_return;
        wo = *kini;
        item = *it;
    }
    const bool muatBerjalan = keadaanWo().nilai().memuat;
    const quint64 nomorAwal = pemuat().nomorMuat;
    const quint64 generasi = pemuat().generasi;
    BukuCentang &buku = bukuCentang();
    const CentangWo centang{
        .kode = wo.kode, .idBaris = *item.id, .selesai = selesai, .nomor = ++buku.nomorCentang};
    buku.daftar.append({.centang = centang});
    umumkanCentang(centang);
    std::exception_ptr galat;
    bool dimuat = false;
    // Noted before any reload: a read that starts after the answer shows the server.
    const auto catatJawaban = [&](const std::exception_ptr &g) {
        for (CentangLokal &c : buku.daftar)
            if (c.centang.nomor == centang.nomor) {
                c.dijawab = buku.nomorBaca;
                // Refused: the server holds the line as it was. A lost reply may have
                // ticked it: the reload says.
                if (g && !kiriman::takPasti(g)) {
                    c.centang.selesai = !selesai;
                    c.centang.nomor = ++buku.nomorCentang;
                    umumkanCentang(c.centang);
                }
            }
        buku.rapikan();
    };
    std::function<QCoro::Task<void>()> kirimCentang = [&]() -> QCoro::Task<void> {
        std::exception_ptr g;
        try {
            const QString aksi = QStringLiteral("items/%1/toggle").arg(*item.id);
            co_await kirimSaja(wo, aksi);
        } catch (...) {
            g = std::current_exception();
        }
        if (generasi == pemuat().generasi)
            catatJawaban(g);
        if (g)
            std::rethrow_exception(g);
    };
    std::function<QCoro::Task<void>()> muatUlang = [&]() -> QCoro::Task<void> {
        dimuat = true;
        // A session that ended meanwhile has nothing of it to show.
        if (generasi != pemuat().generasi)
            co_return;
        tandaiBelumPasti(wo.kode);
        co_await muatPaksa();
    };
    try {
        QCoro::Task<void> kerja = kiriman::ubahLaluMuatUlang(kirimCentang, muatUlang);
        co_await std::move(kerja);
    } catch (...) {
        galat = std::current_exception();
    }
    if (generasi != pemuat().generasi) {
        if (galat)
            std::rethrow_exception(galat);
        co_return;
    }
    if (!dimuat && (galat || muatBerjalan || pemuat().nomorMuat != nomorAwal))
        co_await muatUlangWo(true);
    if (galat)
        std::rethrow_exception(galat);
}

QCoro::Task<HasilUbah> aksiUbahItem(WorkOrder wo, QList<BarisUbahItem> baris) {
    if (!layanan::api()) {
        wo_state::ubahItemLokal(wo.kode, baris);
        co_return HasilUbah::terkirim;
    }
    QList<json_tulis::Nilai> lines;
    for (const BarisUbahItem &b : std::as_const(baris))
        lines.append(b.json());
    const json_tulis::Objek badan{{"lines", lines}};
    Berisi berisi = [baris](const WorkOrder &w) { return itemSesuai(w.items, baris); };
    co_return co_await ubahBila(wo, berisi, bedaItem, QStringLiteral("items"), badan);
}

QCoro::Task<HasilUbah> aksiUbahKeluhan(WorkOrder wo, QString teks) {
    if (!layanan::api()) {
        wo_state::ubahKeluhanLokal(wo.kode, teks);
        co_return HasilUbah::terkirim;
    }
    const QString rapi = teks.trimmed();
    const QJsonObject badan{{QStringLiteral("complaint_text"), rapi}};
    Berisi berisi = [rapi](const WorkOrder &w) { return keluhanRapi(w) == rapi; };
    salinan_lama::Beda<WorkOrder> beda = [](const WorkOrder &dasar, const WorkOrder &segar) {
        const QString kini = keluhanRapi(segar);
        return salinan_lama::bedaNilai(QStringLiteral("keluhan"), keluhanRapi(dasar), kini,
                                       kini.isEmpty() ? QStringLiteral("kosong")
                                                      : u'“' + kini + u'”');
    };
    co_return co_await ubahBila(wo, berisi, beda, QStringLiteral("complaint"), badan);
}

QCoro::Task<HasilUbah> aksiUbahOdometer(WorkOrder wo, qint64 km) {
    if (!layanan::api()) {
        wo_state::ubahOdometerLokal(wo.kode, km);
        co_return HasilUbah::terkirim;
    }
    const QJsonObject badan{{QStringLiteral("odometer"), km}};
    Berisi berisi = [km](const WorkOrder &w) { return w.odometer == km; };
    salinan_lama::Beda<WorkOrder> beda = [](const WorkOrder &dasar, const WorkOrder &segar) {
        return salinan_lama::bedaNilai(
            QStringLiteral("odometer"), dasar.odometer, segar.odometer,
            segar.odometer ? format::kilometer(*segar.odometer) : QStringLiteral("kosong"));
    };
    co_return co_await ubahBila(wo, berisi, beda, QStringLiteral("odometer"), badan);
}

QCoro::Task<void> kirimCatatanWo(WorkOrder wo, QString teks) {
    const QString rapi = teks.trimmed();
    if (!layanan::api() || !wo.id || rapi.isEmpty())
        co_return;
    // A free text cannot be told from an earlier one of the same words but by its time:
    // after a lost reply the notes are read back at once, and before the next note.
    PenjagaCatatan penjaga = penjagaUntuk(wo);
    std::exception_ptr galat;
    try {
        QCoro::Task<kiriman::Hasil<CatatanWo>> simpan = penjaga.simpan(rapi);
        co_await std::move(simpan);
        co_return;
    } catch (...) {
        galat = std::current_exception();
    }
    if (!kiriman::takPasti(galat))
        std::rethrow_exception(galat);
    std::optional<kiriman::Hasil<CatatanWo>> tercatat;
    try {
        QCoro::Task<std::optional<kiriman::Hasil<CatatanWo>>> periksa =
            penjaga.periksaSekarang(rapi);
        tercatat = co_await std::move(periksa);
    } catch (...) {
        throw kiriman::galatTakPasti();
    }
    if (!tercatat)
        throw kiriman::galatTakPasti(kiriman::teksDimuatUlang);
}

} // namespace wo_api
