/*
 * Shows the page of open work orders as a header with stage tiles, a paged table and, beside it, a
 * panel for the chosen work order. Its state lives in one struct: search, tile, page and page size
 * say what to load, `muat` fetches it from the server or cuts it from the shared list, and
 * `segarkan` redraws from the result. A timer, changes of the shared list and the user's own
 * choices all end in `muat`. The choice is held as a code and looked up again on each redraw, so
 * it outlives reloads. The widgets must be built before `mulai`, which attaches the listeners that
 * use them.
 */
#include "screens/work_order/antrean_desktop.h"

#include "data/api/master_wo_api.h"
#include "data/api/sesi.h"
#include "data/api/wo_api.h"
#include "data/keadaan/wo_state.h"
#include "screens/bagian_layar.h"
#include "screens/dialog_ragu.h"
#include "screens/work_order/bagian_antrean.h"
#include "screens/work_order/dialog_wo_baru.h"
#include "screens/work_order/panel_wo.h"
#include "services/layanan.h"
#include "theme/app_theme.h"
#include "utils/latar_depan.h"
#include "utils/tugas.h"
#include "widgets/footer_halaman.h"
#include "widgets/ikut_koneksi.h"
#include "widgets/keadaan_daftar.h"
#include "widgets/kolam_baris.h"
#include "widgets/kolom_cari.h"
#include "widgets/notis.h"
#include "widgets/rakit.h"
#include "widgets/saat_peristiwa.h"
#include "widgets/tata_alir.h"

#include <QAbstractButton>
#include <QDateTime>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTime>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <chrono>
#include <functional>

namespace {

using bagian_antrean::BarisWo;
using bagian_antrean::KartuKepala;
using bagian_antrean::KepalaTabel;
using bagian_antrean::Kolom;
using bagian_antrean::lebarKeluhan;
using bagian_antrean::lebarMinTabel;
using bagian_antrean::susunKolom;
using bagian_antrean::TombolMuatUlang;
using bagian_antrean::UbinTahap;
using bagian_layar::Ikon;

// A tick loads only while `latarDepan` is active, so a tick in the background passes without a
// request.
constexpr std::chrono::milliseconds periodePoll{30000};
// Used with a server only, where a search costs a request; without one the delay is set to 0.
constexpr std::chrono::milliseconds tundaCari{400};
constexpr int lebarJendelaLebar = 1280;
const QList<int> pilihanUkuran{10, 25, 50};
// The order ties the tiles to their stages: tile 0 stands for all, and tile i + 1 for entry i
// here. The header's total of active work orders is also the sum over this list.
const QList<TahapWo> tahapTerbuka{TahapWo::antre, TahapWo::dikerjakan, TahapWo::menungguPart,
                                  TahapWo::siapBayar};

using rakit::palet;

// Each limit belongs to the later greeting: hour 10 still gives "pagi", 11 gives "siang", 15
// "sore" and 18 "malam". Hours just after midnight count as "pagi".
QString teksSalam(int jam) {
    if (jam < 11)
        return QStringLiteral("Selamat pagi");
    if (jam < 15)
        return QStringLiteral("Selamat siang");
    if (jam < 18)
        return QStringLiteral("Selamat sore");
    return QStringLiteral("Selamat malam");
}

// Empty sections are skipped, so repeated spaces do not yield an empty name; a blank name gives an
// empty string.
QString namaDepan(const QString &nama) {
    return nama.trimmed().section(QLatin1Char(' '), 0, 0, QString::SectionSkipEmpty);
}

} // namespace

// ---- the board -------------------------------------------------------------------------

struct AntreanDesktop::Isi {
    AntreanDesktop *layar;
    Pengguna pengguna;
    std::function<void()> bayar;
    const bool online = layanan::adaServer();

    // state
    std::optional<TahapWo> tahap;
    // A code and not a copy of the row: `segarkanPanel` finds the current work order for it, which
    // may be on another page or outside the filter.
    std::optional<QString> kodeDipilih;
    // Counted from 1. It can lie past the last page when the list shrinks; `muatServer` corrects
    // it, while `muatTiruan` and the footer only clamp it for their own use.
    int halaman = 1;
    int ukuran = 25;
    QList<WorkOrder> rows;
    // Matches over all pages, not the rows held in `rows`; the footer's page count comes from it.
    qint64 total = 0;
    // By stage, for the tiles. `muatTiruan` counts before the search and the tile are applied, so
    // there the numbers stay put while the user filters.
    QMap<TahapWo, qint64> hitungan;
    bool memuat = false;
    // The number of the latest load. An answer that carries a lower one is dropped.
    int nomorMuat = 0;
    // The shared list's time that this page last reacted to; see `saatWoBerubah`.
    std::optional<QDateTime> waktuTerlihat;
    QTimer *poll = nullptr; // server mode
    LatarDepan *latarDepan = nullptr;
    ikut_koneksi::IkutKoneksi *koneksi = nullptr;

    // views
    QLabel *salam = nullptr;
    QLabel *sapa = nullptr;
    QLabel *ringkas = nullptr;
    KolomCari *cari = nullptr;
    QPushButton *woBaru = nullptr;
    TombolMuatUlang *muatUlang = nullptr;
    QList<UbinTahap *> ubin;
    QProgressBar *bar = nullptr;
    Kartu *kartuTabel = nullptr;
    QScrollArea *gulir = nullptr;
    QWidget *isiTabel = nullptr;
    KepalaTabel *kepalaTabel = nullptr;
    // Optional because the pool needs its layout, which `buatTabel` creates; `tataTabel`
    // dereferences it and must not run before that.
    std::optional<KolamBaris<BarisWo>> baris;
    KeadaanDaftar *keadaan = nullptr;
    FooterHalaman *footer = nullptr;
    QHBoxLayout *tataBawah = nullptr;
    PanelWo *panel = nullptr;
    QList<Kolom> kolom;
    // Starts at a width no card has, so the first `tataTabel` sets up the columns.
    int lebarKolom = -1;

    QWidget *buatKepala();
    QWidget *buatBar();
    QWidget *buatTabel();
    void mulai();

    void muat();
    // The shared list's load, as the reload button tells it.
    void ikutiKeadaanWo();
    void segarkanMuatUlang();
    QCoro::Task<void> muatServer(int nomor);
    void muatTiruan();
    static bool cocok(const WorkOrder &wo, const QString &teks);
    void saatWoBerubah();
    void saatCentang();
    void saatDipilihDariLuar();
    void pilihTahap(std::optional<TahapWo> t);
    QCoro::Task<void> woBaruDibuka();

    void segarkan();
    void segarkanKepala();
    void segarkanTabel();
    BarisWo *buatBaris(QWidget *induk);
    void tataTabel();
    void segarkanPanel();
    int lebarPanel() const;
};

// The build order matters: `mulai` loads and redraws at once, and for that it needs the search
// field, the tiles, the bar, the table and `tataBawah`.
AntreanDesktop::AntreanDesktop(Pengguna pengguna, std::function<void()> bayar, QWidget *induk)
    : QWidget(induk)
    , isi_(new Isi{.layar = this, .pengguna = std::move(pengguna), .bayar = std::move(bayar)}) {
    setObjectName(QStringLiteral("halaman-antrean"));
    Isi &s = *isi_;
    auto *kolom = new QVBoxLayout(this);
    kolom->setContentsMargins(20, 16, 20, 16);
    kolom->setSpacing(0);
    kolom->addWidget(s.buatKepala());
    kolom->addWidget(s.buatBar());
    s.tataBawah = new QHBoxLayout;
    s.tataBawah->setSpacing(16);
    s.tataBawah->addWidget(s.buatTabel(), 1);
    kolom->addLayout(s.tataBawah, 1);
    s.mulai();
}

AntreanDesktop::~AntreanDesktop() {
    // There is no timer without a server.
    if (isi_->poll)
        isi_->poll->stop();
    // The views call into the state: they go while it is still there.
    qDeleteAll(findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly));
}

KolomCari *AntreanDesktop::kolomCari() const {
    return isi_->cari;
}

PanelWo *AntreanDesktop::panel() const {
    return isi_->panel;
}

// Only the panel needs the new width here; the table follows the resize of its own viewport.
void AntreanDesktop::resizeEvent(QResizeEvent *e) {
    QWidget::resizeEvent(e);
    if (isi_->panel)
        isi_->panel->aturLebar(isi_->lebarPanel());
}

QWidget *AntreanDesktop::Isi::buatKepala() {
    auto *kartu = new KartuKepala(layar);
    kartu->setObjectName(QStringLiteral("kepala-antrean"));
    auto *kolom = new QVBoxLayout(kartu);
    kolom->setContentsMargins(20, 16, 20, 16);
    kolom->setSpacing(14);
    auto *atas = new QHBoxLayout;
    atas->setSpacing(10);
    auto *teks = new QVBoxLayout;
    teks->setSpacing(2);
    salam = rakit::label({}, 12, 600, palet().teksKedua, kartu, QStringLiteral("salam-antrean"));
    teks->addWidget(salam);
    sapa = rakit::label({}, 18, 800, palet().teks, kartu, QStringLiteral("sapa-antrean"));
    ringkas =
        rakit::label({}, 12.5, 500, palet().teksRedup, kartu, QStringLiteral("ringkas-antrean"));
    teks->addWidget(sapa);
    teks->addWidget(ringkas);
    atas->addLayout(teks, 1);

    cari = new KolomCari(QStringLiteral("Cari kode, plat, atau pelanggan\u2026"), 300, kartu);
    cari->setObjectName(QStringLiteral("cari-antrean"));
    cari->aturTunda(online ? tundaCari : std::chrono::milliseconds(0));
    // Another search text makes the old page number meaningless, so it goes back to 1 as the text
    // changes; the load itself waits for `cariDiminta`.
    QObject::connect(cari, &KolomCari::diubah, layar, [this] { halaman = 1; });
    QObject::connect(cari, &KolomCari::cariDiminta, layar, [this] { muat(); });
    atas->addWidget(cari, 1, Qt::AlignVCenter);
    woBaru = new QPushButton(bagian_layar::buat(Ikon::tambah, palet().diAtasPrimer, 18),
                             QStringLiteral("WO Baru"), kartu);
    woBaru->setObjectName(QStringLiteral("wo-baru"));
    woBaru->setCursor(Qt::PointingHandCursor);
    AppTheme::aturJenis(woBaru, JenisTombol::isi);
    QObject::connect(woBaru, &QAbstractButton::clicked, layar,
                     [this] { tugas::jalankan(woBaruDibuka()); });
    atas->addWidget(woBaru, 0, Qt::AlignVCenter);
    muatUlang = new TombolMuatUlang(kartu);
    // Reloads the shared list and not this page directly: the page follows through `saatWoBerubah`
    // once the list's time has changed. Without a server a click does nothing.
    QObject::connect(muatUlang, &QAbstractButton::clicked, layar, [this] {
        if (online)
            tugas::jalankan(wo_api::muatUlangWo(true));
    });
    atas->addWidget(muatUlang, 0, Qt::AlignVCenter);
    kolom->addLayout(atas);

    auto *wadahUbin = new QWidget(kartu);
    auto *barisUbin = new TataAlir(wadahUbin, 10);
    ubin.append(new UbinTahap(std::nullopt, kartu));
    for (const TahapWo t : tahapTerbuka)
        ubin.append(new UbinTahap(t, kartu));
    for (qsizetype i = 0; i < ubin.size(); ++i) {
        barisUbin->addWidget(ubin[i]);
        const std::optional<TahapWo> t =
            i == 0 ? std::nullopt : std::optional<TahapWo>(tahapTerbuka[i - 1]);
        QObject::connect(ubin[i], &QAbstractButton::clicked, layar, [this, t] { pilihTahap(t); });
    }
    kolom->addWidget(wadahUbin);
    return kartu;
}

// The loading bar lies in the gap between the header and the table: showing it moves
// nothing, so the board is neither laid out nor painted again around it.
QWidget *AntreanDesktop::Isi::buatBar() {
    auto *jarak = new QWidget(layar);
    jarak->setFixedHeight(12);
    auto *tata = new QVBoxLayout(jarak);
    tata->setContentsMargins(0, 5, 0, 5);
    bar = new QProgressBar(jarak);
    bar->setObjectName(QStringLiteral("bar-muat"));
    // An empty range makes Qt show a busy indicator without a percentage, as the length of a load
    // is unknown.
    bar->setRange(0, 0);
    bar->setTextVisible(false);
    bar->setFixedHeight(2);
    // A hidden widget normally gives up its place in the layout; keeping it leaves the 2 px bar
    // and its 5 px margins filling the fixed 12 px.
    QSizePolicy tetap = bar->sizePolicy();
    tetap.setRetainSizeWhenHidden(true);
    bar->setSizePolicy(tetap);
    bar->setVisible(false);
    tata->addWidget(bar);
    return jarak;
}

QWidget *AntreanDesktop::Isi::buatTabel() {
    kartuTabel = new Kartu(AppTheme::kartu(20), layar);
    kartuTabel->setObjectName(QStringLiteral("kartu-tabel"));
    auto *kolom = new QVBoxLayout(kartuTabel);
    kolom->setContentsMargins(0, 4, 0, 8);
    kolom->setSpacing(0);
    keadaan = new KeadaanDaftar(
        QStringLiteral("Tidak ada WO yang cocok."), [this] { muat(); }, kartuTabel);
    kolom->addWidget(keadaan);
    gulir = new QScrollArea(kartuTabel);
    gulir->setObjectName(QStringLiteral("gulir-mendatar"));
    gulir->setFrameShape(QFrame::NoFrame);
    // `tataTabel` sets the content's size itself; a resizable widget would be fitted to the
    // viewport and could not be held at a fixed minimum width.
    gulir->setWidgetResizable(false);
    gulir->viewport()->setAutoFillBackground(false);
    isiTabel = new QWidget(gulir->viewport());
    isiTabel->setAutoFillBackground(false);
    auto *tata = new QVBoxLayout(isiTabel);
    tata->setContentsMargins(0, 0, 0, 0);
    tata->setSpacing(0);
    kepalaTabel = new KepalaTabel(isiTabel);
    tata->addWidget(kepalaTabel);
    auto *tataBaris = new QVBoxLayout;
    tataBaris->setSpacing(0);
    tata->addLayout(tataBaris);
    baris.emplace(tataBaris, KolamBaris<BarisWo>::Nama::milikBaris);
    tata->addStretch(1);
    gulir->setWidget(isiTabel);
    kolom->addWidget(gulir, 1);
    // Watched on the viewport, not the card: a page laid out while hidden gets its resize
    // events as it shows, the card's before the viewport's, and the table takes the
    // viewport's width.
    new SaatPeristiwa(gulir->viewport(), QEvent::Resize, [this] { tataTabel(); });
    // Over the rows' place, under the table's head.
    keadaan->tempat()->setParent(gulir->viewport());
    footer = new FooterHalaman({.total = 0,
                                .halaman = 1,
                                .perHalaman = ukuran,
                                .pilihanUkuran = pilihanUkuran,
                                .label = QStringLiteral("WO"),
                                .jarakSisi = 16},
                               kartuTabel);
    QObject::connect(footer, &FooterHalaman::halamanDipilih, layar, [this](int h) {
        halaman = h;
        muat();
    });
    // With more rows to a page there are fewer pages, so the old number may no longer exist: page
    // 5 of 10 rows starts at row 41, which at 50 rows is on page 1.
    QObject::connect(footer, &FooterHalaman::ukuranDipilih, layar, [this](int n) {
        ukuran = n;
        halaman = 1;
        muat();
    });
    kolom->addWidget(footer);
    return kartuTabel;
}

// Takes over a choice left by another page and clears it before listening, so that it is used
// once. The first `segarkan` at the end draws the state before any result: tiles without counts,
// and the loading text.
void AntreanDesktop::Isi::mulai() {
    kodeDipilih = wo_state::woDipilihAntrean().nilai();
    wo_state::woDipilihAntrean().setel(std::nullopt);
    wo_state::woDipilihAntrean().dengar(layar, [this] { saatDipilihDariLuar(); });
    wo_state::daftarWo().dengar(layar, [this] { saatWoBerubah(); });
    wo_api::centangTerakhir().dengar(layar, [this] { saatCentang(); });
    // Must exist before the first `ikutiKeadaanWo`, called below and by the listener, because that
    // dereferences it.
    koneksi = new ikut_koneksi::IkutKoneksi(
        layar, [] { tugas::jalankan(wo_api::muatUlangWo(true)); }, [this] { segarkanMuatUlang(); });
    wo_api::keadaanWo().dengar(layar, [this] {
        ikutiKeadaanWo();
        saatWoBerubah();
    });
    // The panel keeps its own copy of the user, so it has to be handed the new one; the header
    // depends on the user for the name and the "WO Baru" button.
    sesi::ikutiPenyegaran(layar, pengguna, [this] {
        if (panel)
            panel->aturPengguna(pengguna);
        segarkanKepala();
    });
    ikutiKeadaanWo();
    if (online) {
        // Noted before the explicit load below, so that a later notice with this same time does
        // not load the page a second time.
        waktuTerlihat = wo_api::keadaanWo().nilai().waktu;
        latarDepan = new LatarDepan(layar);
        poll = new QTimer(layar);
        poll->setObjectName(QStringLiteral("timer-poll"));
        poll->setInterval(periodePoll);
        QObject::connect(poll, &QTimer::timeout, layar, [this] {
            if (latarDepan->aktif())
                muat();
        });
        poll->start();
        muat();
        // A work order whose save an earlier dialog, session or process left in doubt.
        tugas::jalankan(
            dialog_ragu::selesaikanTertunda(layar, {master_wo_api::jurnalBuatWo().jenis}));
    } else {
        // Runs from the event loop, after the constructor has returned; with `layar` as context it
        // is dropped if the page goes first.
        QTimer::singleShot(0, layar, [this] { muat(); });
    }
    segarkan();
}

// ---- loading -----------------------------------------------------------------------------

void AntreanDesktop::Isi::ikutiKeadaanWo() {
    const KeadaanWo &k = wo_api::keadaanWo().nilai();
    koneksi->aturMuat(k.memuat, k.tanpaKoneksi);
    segarkanMuatUlang();
}

void AntreanDesktop::Isi::segarkanMuatUlang() {
    const KeadaanWo &k = wo_api::keadaanWo().nilai();
    muatUlang->atur(k.memuat, koneksi->teks(k.galat));
}

// The number goes up before the load starts, which makes any load still under way stale.
void AntreanDesktop::Isi::muat() {
    ++nomorMuat;
    if (online)
        tugas::jalankan(muatServer(nomorMuat));
    else
        muatTiruan();
}

// Loads one page for the search, tile and size of this moment. If load 4 is still waiting when a
// new tile starts load 5, the answer of 4 is ignored whenever it comes, and `memuat` stays true
// until 5 ends.
QCoro::Task<void> AntreanDesktop::Isi::muatServer(int nomor) {
    // The page may be destroyed during the wait, and its state with it; nothing of `this` may be
    // touched after the wait until this pointer has been checked.
    QPointer<AntreanDesktop> hidup(layar);
    memuat = true;
    bar->setVisible(true);
    keadaan->mulaiMuat(!rows.isEmpty());
    try {
        HalamanWo h = co_await wo_api::muatHalamanWo(halaman, cari->medan()->text(), tahap, ukuran);
        if (!hidup || nomor != nomorMuat)
            co_return;
        memuat = false;
        // For example, if page 3 was asked for and only 2 pages remain, page 2 is loaded instead
        // of showing an empty table.
        const int terakhir = footer_halaman::jumlahHalaman(int(h.total), ukuran);
        if (halaman > terakhir) {
            // The work orders thinned out under this page: show the last one that exists.
            halaman = terakhir;
            muat();
            co_return;
        }
        rows = std::move(h.rows);
        total = h.total;
        hitungan = std::move(h.hitungan);
        keadaan->berhasil(!rows.isEmpty());
    } catch (...) {
        // A failure of a stale load is ignored like its answer. For the current one, `rows`,
        // `total` and `hitungan` keep their values from the last success.
        if (!hidup || nomor != nomorMuat)
            co_return;
        memuat = false;
        keadaan->gagal();
    }
    segarkan();
}

// Looks for `teks` anywhere in the code, plate, vehicle, customer or mechanic. The caller must
// pass it trimmed and in lower case, since only the fields are lowered here.
bool AntreanDesktop::Isi::cocok(const WorkOrder &wo, const QString &teks) {
    if (teks.isEmpty())
        return true;
    for (const QString &s :
         {wo.kode, wo.plat, wo.kendaraan, wo.pelanggan, wo.mekanik.value_or(QString())})
        if (s.toLower().contains(teks))
            return true;
    return false;
}

// The load without a server: it filters the shared list in memory and gives `rows`, `total` and
// `hitungan` the same roles as `muatServer`, at once and without the loading bar.
void AntreanDesktop::Isi::muatTiruan() {
    const QString teks = cari->medan()->text().trimmed().toLower();
    QList<WorkOrder> tampil;
    hitungan.clear();
    for (const TahapWo t : tahapTerbuka)
        hitungan.insert(t, 0);
    for (const WorkOrder &wo : wo_state::daftarWo().nilai()) {
        if (wo.tahap == TahapWo::selesai || wo.tahap == TahapWo::dibatalkan)
            continue;
        // Counted before the filter below, so choosing a tile or searching does not change the
        // counts on the tiles.
        ++hitungan[wo.tahap];
        if ((!tahap || wo.tahap == *tahap) && cocok(wo, teks))
            tampil.append(wo);
    }
    total = tampil.size();
    // Page 2 at 25 rows starts at index 25. On the last page `mid` gives just the rows that are
    // left.
    const int dipakai = std::clamp(halaman, 1, footer_halaman::jumlahHalaman(int(total), ukuran));
    rows = tampil.mid(qsizetype(dipakai - 1) * ukuran, ukuran);
    keadaan->berhasil(!rows.isEmpty());
    segarkan();
}

// Called for changes of the shared list and of its state, so one reload can arrive here several
// times. With a server only a new time counts: a flag such as `memuat` turning on or off leaves
// the time alone and loads nothing.
void AntreanDesktop::Isi::saatWoBerubah() {
    if (online) {
        const std::optional<QDateTime> &waktu = wo_api::keadaanWo().nilai().waktu;
        if (waktu == waktuTerlihat)
            return;
        waktuTerlihat = waktu;
    }
    muat();
}

// A tick made or undone does not reload the page: the page's copy gets it, and the
// panel the copy with it (or the shared list's, which has it already).
void AntreanDesktop::Isi::saatCentang() {
    const std::optional<wo_api::CentangWo> &centang = wo_api::centangTerakhir().nilai();
    if (!online || !centang)
        return;
    for (WorkOrder &wo : rows)
        wo = wo_api::denganCentang(wo, *centang);
    segarkanPanel();
}

void AntreanDesktop::Isi::saatDipilihDariLuar() {
    // Copied before the shared value is cleared below. The clearing may call this method again,
    // and that call ends at the null check.
    const std::optional<QString> kode = wo_state::woDipilihAntrean().nilai();
    if (!kode)
        return;
    wo_state::woDipilihAntrean().setel(std::nullopt);
    kodeDipilih = kode;
    segarkanTabel();
    segarkanPanel();
}

// An empty `t` means all open stages. The header is redrawn before the load so that the tile shows
// as chosen without waiting for the answer.
void AntreanDesktop::Isi::pilihTahap(std::optional<TahapWo> t) {
    tahap = t;
    halaman = 1;
    segarkanKepala();
    muat();
}

QCoro::Task<void> AntreanDesktop::Isi::woBaruDibuka() {
    QPointer<AntreanDesktop> hidup(layar);
    const std::optional<dialog_wo_baru::WoTersimpan> hasil =
        co_await dialog_wo_baru::tampilkanWoBaru(layar);
    if (!hidup || !hasil)
        co_return;
    // The new code is chosen first, so the redraw after the load opens its panel. The tile, the
    // page and the search are reset because any of them could keep the new work order out of the
    // table.
    kodeDipilih = hasil->wo.kode;
    tahap.reset();
    halaman = 1;
    cari->medan()->setText(QString());
    muat();
    notis::sembunyikan(layar);
    // A work order an earlier save had made is named with what it was, long enough to read.
    notis::tampilkan(layar,
                     {.judul = hasil->temuan.value_or(hasil->wo.kode + QStringLiteral(" dibuat")),
                      .lebar = hasil->temuan ? 460 : 380,
                      .lama = std::chrono::milliseconds(hasil->temuan ? 4000 : 1600),
                      .ikon = notis::Ikon::sukses});
}

// ---- views -------------------------------------------------------------------------------

void AntreanDesktop::Isi::segarkan() {
    bar->setVisible(online && memuat);
    segarkanKepala();
    segarkanTabel();
    segarkanPanel();
}

// The active total adds up the open stages and is not `total`, which covers only what the search
// and tile let through. The greeting follows the clock on each redraw, so a page left open moves
// on with the day.
void AntreanDesktop::Isi::segarkanKepala() {
    qint64 aktif = 0;
    for (const TahapWo t : tahapTerbuka)
        aktif += hitungan.value(t, 0);
    salam->setText(teksSalam(QTime::currentTime().hour()) + QLatin1Char(','));
    sapa->setText(QStringLiteral("Halo, ") + namaDepan(pengguna.nama));
    // Until a load tells the counts, none is shown: no zero that the server may not hold.
    const bool diketahui = keadaan->termuat();
    ringkas->setText(!diketahui ? (keadaan->gagalTerakhir()
                                       ? QStringLiteral("Jumlah work order belum dapat dimuat.")
                                       : QStringLiteral("Memuat work order\u2026"))
                     : aktif == 0
                         ? QStringLiteral("Belum ada work order aktif \u2014 santai dulu")
                         : QString::number(aktif) + QStringLiteral(" work order sedang berjalan"));
    // Checked on each redraw because the user's rights can change when the session refreshes.
    woBaru->setVisible(pengguna.bisa(QStringLiteral("wo.create")));
    const auto jumlah = [diketahui](qint64 n) {
        return diketahui ? std::optional<qint64>(n) : std::nullopt;
    };
    ubin[0]->atur(jumlah(aktif), !tahap);
    // With no stage chosen, the empty `tahap` equals none of the stages, and only tile 0 is
    // marked.
    for (qsizetype i = 0; i < tahapTerbuka.size(); ++i)
        ubin[i + 1]->atur(jumlah(hitungan.value(tahapTerbuka[i], 0)), tahap == tahapTerbuka[i]);
}

// The footer stays hidden until a load has succeeded, as its numbers mean nothing before. The page
// is clamped because `halaman` may still be past the end.
void AntreanDesktop::Isi::segarkanTabel() {
    tataTabel();
    footer->setVisible(keadaan->termuat());
    footer->atur(
        {.total = int(total),
         .halaman = std::clamp(halaman, 1, footer_halaman::jumlahHalaman(int(total), ukuran)),
         .perHalaman = ukuran,
         .pilihanUkuran = pilihanUkuran,
         .label = QStringLiteral("WO"),
         .jarakSisi = 16});
}

BarisWo *AntreanDesktop::Isi::buatBaris(QWidget *induk) {
    auto *b = new BarisWo(induk);
    // The work order is read from the row at the click and not captured here: `tataTabel` can give
    // the same row widget another one later.
    QObject::connect(b, &QAbstractButton::clicked, layar, [this, b] {
        kodeDipilih = b->wo().kode;
        segarkanTabel();
        segarkanPanel();
    });
    return b;
}

// Lays the table out for the width the card is given (at least lebarMinTabel wide, scrolling
// sideways below that) with the rows of the page in the columns of that width.
void AntreanDesktop::Isi::tataTabel() {
    // The columns keep clear of the vertical scroll bar, whether a long page shows it or not.
    const int lebar = kartuTabel->width() - gulir->verticalScrollBar()->sizeHint().width();
    // The columns depend on the width alone, so a mere change of rows or choice keeps them.
    if (lebar != lebarKolom) {
        lebarKolom = lebar;
        kolom = susunKolom(lebar);
        kepalaTabel->aturKolom(kolom);
    }
    const bool sebarisKeluhan = lebar < lebarKeluhan;
    // Rows are filled on each call, even at an unchanged width, because this is also how new data
    // and the highlight of the chosen row reach them.
    baris->tampilkan(
        rows.size(), [this](QWidget *induk) { return buatBaris(induk); },
        [&](BarisWo *b, qsizetype i) {
            b->tampilkan(rows[i], kodeDipilih == rows[i].kode, kolom, sebarisKeluhan);
        });
    const bool sempit = lebar < lebarMinTabel;
    gulir->setHorizontalScrollBarPolicy(sempit ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    const int lebarIsi = std::max(lebarMinTabel, gulir->viewport()->width());
    isiTabel->setFixedWidth(sempit ? lebarMinTabel : lebarIsi);
    // Drops the cached size hint, so that the height below is measured with the rows just shown.
    isiTabel->layout()->invalidate();
    // At least as high as the viewport: a short page fills it, with the stretch under the rows
    // taking up the rest, and a long one scrolls.
    isiTabel->setFixedHeight(
        std::max(isiTabel->layout()->sizeHint().height(), gulir->viewport()->height()));
    // The top 38 px stay free for the table's head: in a viewport 600 px high the state view gets
    // the lower 562.
    keadaan->tempat()->setGeometry(QRect(QPoint(0, 38), gulir->viewport()->size() - QSize(0, 38)));
    // It shares the viewport with the table's content, which would otherwise be able to cover it.
    keadaan->tempat()->raise();
}

// Measured on the whole window, not on this page: 1280 px gives 420, 1279 gives 360.
int AntreanDesktop::Isi::lebarPanel() const {
    return layar->window()->width() >= lebarJendelaLebar ? 420 : 360;
}

// Brings the panel in line with `kodeDipilih`. The page's rows come first, then the shared list,
// so the panel stays open when paging or filtering takes its row away. If neither has the code the
// panel closes, but the code is kept, and a later load that holds it opens the panel again.
void AntreanDesktop::Isi::segarkanPanel() {
    std::optional<WorkOrder> wo;
    if (kodeDipilih) {
        const auto cocokKode = [this](const WorkOrder &w) { return w.kode == *kodeDipilih; };
        auto it = std::find_if(rows.begin(), rows.end(), cocokKode);
        if (it != rows.end()) {
            wo = *it;
        } else {
            const QList<WorkOrder> &semua = wo_state::daftarWo().nilai();
            auto jt = std::find_if(semua.begin(), semua.end(), cocokKode);
            if (jt != semua.end())
                wo = *jt;
        }
    }
    if (!wo) {
        if (panel) {
            // Hidden at once so that the table gets the space, but deleted later: the panel's own
            // close callback leads here, and deleting it directly would destroy it while its code
            // is still running.
            panel->hide();
            panel->deleteLater();
            panel = nullptr;
        }
        return;
    }
    if (panel) {
        // An equal value is not passed on, because the panel rebuilds itself from each new one; a
        // poll that brings no change leaves it alone.
        if (!(panel->wo() == *wo))
            panel->aturWo(*wo);
        return;
    }
    panel = new PanelWo(
        *wo, pengguna,
        [this] {
            // Clearing the code first is what makes `segarkanPanel` remove the panel, and
            // `segarkanTabel` take the highlight off its row.
            kodeDipilih.reset();
            segarkanTabel();
            segarkanPanel();
        },
        bayar, lebarPanel(), layar);
    // Added without stretch, while the table has stretch 1 and takes the width that is left.
    tataBawah->addWidget(panel);
}
