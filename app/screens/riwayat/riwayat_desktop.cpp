/*
 * Builds the sales history page and turns each user action into a change of a few fields (filter,
 * page, page size, selected code), followed by one deferred rebuild that redraws heading, chips,
 * table and panel from them. With a server, the handlers first copy those fields into the shared
 * query and start a load, whose result comes back through the listeners set in the constructor;
 * without one, the rebuild filters and pages the shared list itself. Dates, printing, void and
 * return run as coroutines that may outlive the page, so each checks a QPointer to it after
 * waiting.
 */
#include "screens/riwayat/riwayat_desktop.h"

#include "data/api/riwayat_api.h"
#include "data/api/sesi.h"
#include "data/pesan_galat.h"
#include "data/ragu/waktu_klien.h"
#include "screens/bagian_dialog.h"
#include "screens/bagian_shell.h"
#include "screens/riwayat/dialog_riwayat.h"
#include "screens/riwayat/dialog_tanggal.h"
#include "screens/riwayat/panel_riwayat.h"
#include "screens/riwayat/tabel_riwayat.h"
#include "services/dokumen_a4.h"
#include "services/layanan.h"
#include "services/pencetak.h"
#include "services/pengaturan_cetak.h"
#include "services/struk.h"
#include "theme/aksen.h"
#include "theme/app_theme.h"
#include "utils/format.h"
#include "utils/tugas.h"
#include "widgets/footer_halaman.h"
#include "widgets/frame_pertama.h"
#include "widgets/keadaan_daftar.h"
#include "widgets/kendali.h"
#include "widgets/kolam_baris.h"
#include "widgets/kolom_cari.h"
#include "widgets/notis.h"
#include "widgets/rakit.h"

#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <chrono>

namespace {

using panel_riwayat::lebarPanel;
using rakit::tombol;
using tabel_riwayat::BarisTabel;
using tabel_riwayat::lebarTabelTerkecil;

constexpr std::chrono::seconds periodeMuat{60};
constexpr std::chrono::milliseconds tundaCari{400};
// The lower bound in resizeEvent; on a page narrower still, the table scrolls sideways instead.
constexpr int lebarPanelSempit = 340;
constexpr int jarakPanel = 16;
// How many days before today the date dialogs reach back.
constexpr int batasHari = 730;

// The order is the order of the chips: bangun() pairs chip i with entry i, and the object names
// "filter-0" to "filter-6" count along it.
const QList<FilterRiwayat> semuaFilter{
    FilterRiwayat::semua,    FilterRiwayat::tunai, FilterRiwayat::qris, FilterRiwayat::kartu,
    FilterRiwayat::transfer, FilterRiwayat::tempo, FilterRiwayat::batal};

using rakit::palet;

// "Today" follows the API client's clock, as the range the loader asks for does.
QDate hariIni() {
    return waktu_klien::sekarang().date();
}

QString tanggal(const QDate &d) {
    return format::tanggalPendek(d.startOfDay());
}

// Two different days show as a span. A single day gets a prefix, and whether that says today is
// asked of riwayat_api, not worked out from the date here.
QString labelRentang(const RentangRiwayat &r) {
    if (r.dari != r.sampai)
        return tanggal(r.dari) + QStringLiteral(" – ") + tanggal(r.sampai);
    return (riwayat_api::riwayatHariIni() ? QStringLiteral("Hari ini · ")
                                          : QStringLiteral("Tanggal · ")) +
           tanggal(r.dari);
}

} // namespace

// Order matters here: bangun() reads the heading, search field, row pool, footer and panel holder
// without null checks, so all of them are made before it is called at the end. `server_` is set
// before the body because buatKepala() already branches on it.
RiwayatDesktop::RiwayatDesktop(Pengguna pengguna, QWidget *induk)
    : QWidget(induk)
    , pengguna_(std::move(pengguna))
    , server_(layanan::adaServer()) {
    setObjectName(QStringLiteral("halaman-riwayat"));
    auto *tata = new QVBoxLayout(this);
    tata->setContentsMargins(24, 20, 24, 20);
    tata->setSpacing(12);
    tata->addWidget(buatKepala());
    tata->addWidget(buatSaring());
    // The callback reloads through muatServer(), which does nothing in design mode.
    keadaan_ = new KeadaanDaftar(
        QStringLiteral("Tidak ada transaksi yang cocok."), [this] { muatServer(); }, this);
    tata->addWidget(keadaan_);

    auto *badan = new QHBoxLayout;
    badan->setSpacing(jarakPanel);
    auto *gulir = gulirTabel_ = new QScrollArea(this);
    gulir->setObjectName(QStringLiteral("tabel"));
    gulir->setWidgetResizable(true);
    gulir->setFrameShape(QFrame::NoFrame);
    auto *tabel = new Kartu(AppTheme::kartu(16), gulir);
    // The scroll area resizes the table with the page but not below this width, so on a narrow
    // page it scrolls sideways and no column is cut.
    tabel->setMinimumWidth(lebarTabelTerkecil());
    auto *kolom = new QVBoxLayout(tabel);
    kolom->setContentsMargins(0, 4, 0, 8);
    kolom->setSpacing(0);
    kolom->addWidget(new tabel_riwayat::KepalaTabel(tabel));
    auto *garis = new QFrame(tabel);
    garis->setFrameShape(QFrame::HLine);
    garis->setStyleSheet(QStringLiteral("color: %1;").arg(palet().garisLembut.name()));
    kolom->addWidget(garis);
    wadahBaris_ = new QWidget(tabel);
    wadahBaris_->setObjectName(QStringLiteral("baris-tabel"));
    baris_ = std::make_unique<KolamBaris<BarisTabel>>(rakit::tataPolos(wadahBaris_, 0));
    kolom->addWidget(wadahBaris_);
    kolom->addWidget(keadaan_->tempat());
    // Placeholder numbers; bangunTabel() puts in the real total and page.
    footer_ = new FooterHalaman({.total = 0,
                                 .halaman = 1,
                                 .perHalaman = ukuran_,
                                 .pilihanUkuran = {10, 25, 50},
                                 .label = QStringLiteral("nota")},
                                tabel);
    connect(footer_, &FooterHalaman::halamanDipilih, this, [this](int h) { aturHalaman(h); });
    connect(footer_, &FooterHalaman::ukuranDipilih, this, [this](int n) { aturUkuran(n); });
    kolom->addWidget(footer_);
    kolom->addStretch(1);
    gulir->setWidget(tabel);
    badan->addWidget(gulir, 1);
    // The holder, not the panel, carries the width and is shown or hidden. That lets the panel be
    // built ahead of time without appearing.
    wadahPanel_ = new QWidget(this);
    wadahPanel_->setFixedWidth(lebarPanel);
    auto *tataPanel = new QVBoxLayout(wadahPanel_);
    tataPanel->setContentsMargins(0, 0, 0, 0);
    badan->addWidget(wadahPanel_);
    tata->addLayout(badan, 1);

    // These listeners only ask for a rebuild, so several firing in the same turn cost a single
    // one.
    transaksi_state::daftarTransaksi().dengar(this, [this] { jadwalkan(); });
    riwayat_api::ringkasanRiwayat().dengar(this, [this] { jadwalkan(); });
    // The void and return actions follow a permission refresh.
    sesi::ikutiPenyegaran(this, pengguna_, [this] { jadwalkan(); });
    riwayat_api::notaBasi().dengar(this, [this] { jadwalkan(); });
    // A load read before this screen was made: its rows are known, if perhaps old.
    if (riwayat_api::keadaanRiwayat().nilai().waktu)
        keadaan_->berhasil(!transaksi_state::daftarTransaksi().nilai().isEmpty());
    // Called once by hand as well, so that a load already running or failed before this page
    // existed shows from the start.
    ikutiKeadaan();
    riwayat_api::keadaanRiwayat().dengar(this, [this] { ikutiKeadaan(); });
    if (server_) {
        // The query is shared and outlives a page. Without the reset, a filter or search left by
        // an earlier page would shape the first load while the new controls show none.
        riwayat_api::queryRiwayat() = QueryRiwayat{};
        tugas::jalankan(riwayat_api::muatUlangRiwayat());
        timer_ = new QTimer(this);
        timer_->setObjectName(QStringLiteral("timer-riwayat"));
        timer_->setInterval(periodeMuat);
        connect(timer_, &QTimer::timeout, this, [this] {
            // Repeats the query last written and does not call salinQuery(), so text still being
            // typed is not sent by the timer. In the background the ticks go on but load nothing;
            // once the application is active again, the next tick reloads.
            if (latarDepan_)
                tugas::jalankan(riwayat_api::muatUlangRiwayat());
        });
        timer_->start();
        connect(qApp, &QGuiApplication::applicationStateChanged, this,
                [this](Qt::ApplicationState keadaan) {
                    latarDepan_ = keadaan == Qt::ApplicationActive;
                });
    }
    // Run directly, so the page has its content before it is first shown. It also lowers
    // `terjadwal_`, which makes the rebuild ikutiKeadaan() has just queued fall through.
    bangun();
    // The panel's frame (its heading, rows of totals and buttons) is made and styled while the
    // user reads the list, so that the first sale clicked only fills it.
    setelahFramePertama(this, [this] {
        // A sale may have been clicked before this runs, and then bangunPanel() has already made
        // the panel. The empty sale is not seen: the holder stays hidden while nothing is
        // selected.
        if (!panel_)
            buatPanel(Transaksi{})->ensurePolished();
    });
}

// Defined here because the header only declares KolamBaris, and the unique_ptr needs the full type
// to delete it.
RiwayatDesktop::~RiwayatDesktop() = default;

// The detail panel is 400 wide where the table beside it still shows every column whole, its
// vertical scroll bar too; on a narrower page it gives way, down to its least.
void RiwayatDesktop::resizeEvent(QResizeEvent *e) {
    const QMargins tepi = layout()->contentsMargins();
    // With the present columns the table needs at least 668, so the margins (48), the gap (16) and
    // a scroll bar of, say, 12 leave the panel the page width less 744. A page 1144 wide gives
    // 400, one of 1100 gives 356, and from 1084 down it stays at 340.
    const int ruang = width() - tepi.left() - tepi.right() - jarakPanel -
                      gulirTabel_->verticalScrollBar()->sizeHint().width() - lebarTabelTerkecil();
    wadahPanel_->setFixedWidth(std::clamp(ruang, lebarPanelSempit, lebarPanel));
    QWidget::resizeEvent(e);
}

QWidget *RiwayatDesktop::buatKepala() {
    auto *kepala = new QWidget(this);
    auto *baris = new QHBoxLayout(kepala);
    baris->setContentsMargins(0, 0, 0, 0);
    baris->setSpacing(8);
    auto *judul = new QVBoxLayout;
    judul->setSpacing(2);
    judul->addWidget(rakit::label(QStringLiteral("Riwayat Transaksi"), 20, 800, palet().teks,
                                  kepala, QStringLiteral("judul-halaman")));
    labelRentang_ =
        rakit::label({}, 12.5, 500, palet().teksRedup, kepala, QStringLiteral("label-rentang"));
    judul->addWidget(labelRentang_);
    baris->addLayout(judul, 1);
    // In design mode the date buttons, spinner and reload button stay null; bangunKepala() stops
    // at the same condition before it touches them.
    if (!server_)
        return kepala;
    // Makes either date button. Its text is left empty for bangunKepala(), and `dari` tells
    // pilihTanggal() which end of the range to change.
    const auto tombolTanggal = [this, kepala](const QString &nama, bool dari) {
        auto *t = tombol({}, JenisTombol::garis, nama, kepala);
        t->setIcon(bagian_shell::buatIkon(bagian_shell::Ikon::booking, palet().teksKedua, 16));
        connect(t, &QPushButton::clicked, this,
                [this, dari] { tugas::jalankan(pilihTanggal(dari)); });
        return t;
    };
    tanggalDari_ = tombolTanggal(QStringLiteral("tanggal-dari"), true);
    tanggalSampai_ = tombolTanggal(QStringLiteral("tanggal-sampai"), false);
    baris->addWidget(tanggalDari_);
    baris->addWidget(rakit::label(QStringLiteral("–"), 13, 600, palet().teksKedua, kepala));
    baris->addWidget(tanggalSampai_);
    hariIni_ =
        tombol(QStringLiteral("Hari ini"), JenisTombol::teks, QStringLiteral("hari-ini"), kepala);
    // The query is written before the range is chosen, so that a load started by the choice
    // already asks for page 1. The selection is dropped because the sale may lie outside the new
    // range.
    connect(hariIni_, &QPushButton::clicked, this, [this] {
        terpilih_.reset();
        halaman_ = 1;
        salinQuery();
        tugas::jalankan(riwayat_api::pilihRentangRiwayat({hariIni(), hariIni()}));
        jadwalkan();
    });
    baris->addWidget(hariIni_);
    putar_ = new Putaran(18, palet().primer, kepala);
    putar_->setObjectName(QStringLiteral("memuat"));
    baris->addWidget(putar_);
    muatUlang_ = tombol({}, JenisTombol::garis, QStringLiteral("muat-ulang"), kepala);
    muatUlang_->setToolTip(QStringLiteral("Muat ulang"));
    muatUlang_->setIcon(
        bagian_shell::buatIkon(bagian_shell::Ikon::pembaruan, palet().teksKedua, 16));
    connect(muatUlang_, &QPushButton::clicked, this, [this] { muatServer(); });
    baris->addWidget(muatUlang_);
    return kepala;
}

QWidget *RiwayatDesktop::buatSaring() {
    auto *saring = new QWidget(this);
    auto *baris = new QHBoxLayout(saring);
    baris->setContentsMargins(0, 0, 0, 0);
    baris->setSpacing(8);
    cari_ = new KolomCari(QStringLiteral("Cari kode, pelanggan, atau plat"), 300, saring);
    cari_->aturTunda(tundaCari);
    cari_->medan()->setClearButtonEnabled(true);
    // Only an edit of the text goes back to page 1; moving the cursor changes nothing.
    connect(cari_, &KolomCari::diubah, this, [this] {
        // In design mode the rebuild filters by the new text at once; with a server the rows wait
        // for the load that cariDiminta starts. The selection is kept, unlike on a change of
        // filter or page.
        halaman_ = 1;
        jadwalkan();
    });
    connect(cari_, &KolomCari::cariDiminta, this, [this] {
        if (server_)
            muatServer();
    });
    baris->addWidget(cari_, 1);
    for (int i = 0; i < semuaFilter.size(); ++i) {
        const FilterRiwayat f = semuaFilter.at(i);
        auto *chip = new bagian_dialog::PilihChip(filter_riwayat::label(f), f == filter_,
                                                  Aksen::biru(), saring);
        chip->setObjectName(QStringLiteral("filter-%1").arg(i));
        connect(chip, &QAbstractButton::clicked, this, [this, f] { aturFilter(f); });
        chip_.append(chip);
        baris->addWidget(chip);
    }
    baris->addStretch(1);
    return saring;
}

// Asked again at every rebuild of the panel and not stored, so a refreshed permission reaches the
// buttons with the next one.
bool RiwayatDesktop::boleUbah() const {
    return pengguna_.bisa(QStringLiteral("riwayat-transaksi.update"));
}

void RiwayatDesktop::jadwalkan() {
    // The first call in a turn raises the flag and queues the rebuild; later calls find it raised
    // and return. A filter click that starts a load may call this several times and still rebuilds
    // once.
    if (std::exchange(terjadwal_, true))
        return;
    // With `this` as its context, the call is dropped if the page is destroyed first.
    QTimer::singleShot(0, this, [this] {
        // The flag is down if bangun() was called directly in the meantime; that rebuild has
        // already shown everything.
        if (terjadwal_)
            bangun();
    });
}

void RiwayatDesktop::bangun() {
    // Lowered before the work, so that a change reported during the rebuild queues another one
    // instead of being lost.
    terjadwal_ = false;
    bangunKepala();
    for (int i = 0; i < chip_.size(); ++i)
        chip_.at(i)->aturDipilih(semuaFilter.at(i) == filter_);
    if (server_) {
        // The list holds only the server's current page, so the total over all pages has to come
        // from the summary.
        bangunTabel(transaksi_state::daftarTransaksi().nilai(),
                    static_cast<int>(riwayat_api::ringkasanRiwayat().nilai().total));
    } else {
        const QList<Transaksi> cocok =
            transaksi_state::cariRiwayat(filter_, cari_->medan()->text());
        const int total = static_cast<int>(cocok.size());
        // A search may leave fewer pages than the one shown, so the page is pulled back into range
        // first. std::clamp needs an upper bound of at least 1, also when nothing matches.
        halaman_ = std::clamp(halaman_, 1, footer_halaman::jumlahHalaman(total, ukuran_));
        // With 60 matches at 25 a page, page 3 starts at index 50 and mid() returns the last 10.
        bangunTabel(cocok.mid((halaman_ - 1) * ukuran_, ukuran_), total);
    }
    bangunPanel();
}

void RiwayatDesktop::bangunKepala() {
    // The range lives in riwayat_api and is read afresh here; the page keeps no copy that could
    // drift from what is loaded.
    const RentangRiwayat r = riwayat_api::rentangRiwayat();
    labelRentang_->setText(labelRentang(r));
    if (!server_)
        return;
    tanggalDari_->setText(tanggal(r.dari));
    tanggalSampai_->setText(tanggal(r.sampai));
    hariIni_->setVisible(!riwayat_api::riwayatHariIni());
    // While a load runs the spinner shows and the reload button is off, so a second load cannot be
    // started from it.
    const bool memuat = riwayat_api::keadaanRiwayat().nilai().memuat;
    putar_->setVisible(memuat);
    muatUlang_->setEnabled(!memuat);
}

void RiwayatDesktop::bangunTabel(const QList<Transaksi> &rows, int total) {
    // Only new rows refill the table; a click on a row changes no more than the tint.
    if (rows != barisTampil_) {
        // Remembered so the next rebuild can compare whole sales and skip the refill. The first
        // function below makes a row, the second fills it; a row hands over the code it shows when
        // clicked, so a row reused for another sale selects the right one.
        barisTampil_ = rows;
        tabel_riwayat::isiKolam(
            *baris_, wadahBaris_, rows.size(),
            [this](QWidget *induk) {
                return new BarisTabel([this](const QString &kode) { pilih(kode); }, induk);
            },
            [&rows](BarisTabel *b, qsizetype i) { b->atur(rows.at(i)); });
    }
    // Done for every row shown even when the sales are unchanged: the selection and the "Belum
    // pasti" mark can change without any sale in the list differing.
    for (BarisTabel *b : baris_->tampil()) {
        b->aturDipilih(terpilih_ == b->kode());
        b->segarkanStatus();
    }
    // The design list is here in memory; until a load was read the footer counts no sales.
    if (!server_)
        keadaan_->berhasil(!rows.isEmpty());
    footer_->setVisible(keadaan_->termuat());
    // Only the footer gets the clamped number. `halaman_` stays as it is, so a total that is 0
    // before a load has arrived does not lose the page asked for.
    const int halaman = std::clamp(halaman_, 1, footer_halaman::jumlahHalaman(total, ukuran_));
    const FooterHalaman::Isi &isi = footer_->isi();
    // The footer is set again only when one of its numbers differs.
    if (isi.total != total || isi.halaman != halaman || isi.perHalaman != ukuran_)
        footer_->atur({.total = total,
                       .halaman = halaman,
                       .perHalaman = ukuran_,
                       .pilihanUkuran = {10, 25, 50},
                       .label = QStringLiteral("nota")});
}

void RiwayatDesktop::bangunPanel() {
    // Only the code is stored and the sale is looked up at each rebuild, so the panel shows its
    // present state. If the lookup fails the panel hides, but the code is kept and the panel
    // returns should the sale turn up again.
    const std::optional<Transaksi> t =
        terpilih_ ? transaksi_state::cariTransaksi(*terpilih_) : std::nullopt;
    wadahPanel_->setVisible(t.has_value());
    if (!t) {
        // With nothing to show, the panel is told to start at the top next time, even if the same
        // sale is opened again.
        if (panel_)
            panel_->gulirKeAtas();
        return;
    }
    if (!panel_)
        buatPanel(*t);
    panel_->isi(*t);
    // Called even when the sale is the same, since the rights, the stale mark and a running print
    // change independently of it.
    panel_->atur(boleUbah(), riwayat_api::basi(t->kode), mencetak_);
}

panel_riwayat::PanelDetail *RiwayatDesktop::buatPanel(const Transaksi &t) {
    // The panel belongs to the holder. The coroutines started here take their sale by value,
    // because they go on after the click has returned and the panel may by then show another sale.
    panel_ = new panel_riwayat::PanelDetail(
        t,
        {.tutup = [this] { pilih(std::nullopt); },
         .cetak = [this](const Transaksi &x) { tugas::jalankan(cetak(x)); },
         .retur = [this](const Transaksi &x) { tugas::jalankan(retur(x)); },
         .batalkan = [this](const Transaksi &x) { tugas::jalankan(batalkan(x)); }},
        wadahPanel_);
    wadahPanel_->layout()->addWidget(panel_);
    // At once: the show a layout schedules for a new child can wait behind a busy event
    // loop, and until then the selected sale's panel is missing.
    panel_->show();
    return panel_;
}

void RiwayatDesktop::pilih(const std::optional<QString> &kode) {
    // Stores the choice only; the row's tint and the panel follow in the next rebuild. An empty
    // value closes the panel.
    terpilih_ = kode;
    jadwalkan();
}

void RiwayatDesktop::salinQuery() const {
    // Replaces the whole shared query. The date range is not among these fields; it is set through
    // pilihRentangRiwayat(). Only paths of server mode lead here.
    riwayat_api::queryRiwayat() = {.halaman = halaman_,
                                   .ukuranHalaman = ukuran_,
                                   .cari = cari_->medan()->text(),
                                   .filter = filter_};
}

void RiwayatDesktop::ikutiKeadaan() {
    const KeadaanRiwayat &k = riwayat_api::keadaanRiwayat().nilai();
    const bool adaBaris = !transaksi_state::daftarTransaksi().nilai().isEmpty();
    // A load for a session that has ended leaves the earlier text without its failure.
    const std::exception_ptr galat = riwayat_api::galatMuatRiwayat();
    // The order decides: a running load comes before an old failure, and a failure before an
    // earlier success. A failure counts only when both its text and its exception are there;
    // otherwise a past load still shows as successful. Before any load has finished, the list's
    // state is left alone.
    if (k.memuat)
        keadaan_->mulaiMuat(adaBaris);
    else if (k.galat && galat)
        keadaan_->gagal(galat);
    else if (k.waktu)
        keadaan_->berhasil(adaBaris);
    jadwalkan();
}

void RiwayatDesktop::muatServer() {
    if (!server_)
        return;
    // Must come before the load, which reads the shared query.
    salinQuery();
    tugas::jalankan(riwayat_api::muatUlangRiwayat());
}

// In design mode muatServer() returns at once and the rebuild does the filtering. With a server,
// the rebuild marks the new chip without waiting for the answer.
void RiwayatDesktop::aturFilter(FilterRiwayat f) {
    filter_ = f;
    halaman_ = 1;
    terpilih_.reset();
    muatServer();
    jadwalkan();
}

void RiwayatDesktop::aturHalaman(int halaman) {
    halaman_ = halaman;
    terpilih_.reset();
    muatServer();
    jadwalkan();
}

void RiwayatDesktop::aturUkuran(int ukuran) {
    ukuran_ = ukuran;
    // A page number means other sales under another size: page 3 starts at the 21st sale with 10 a
    // page, but at the 101st with 50.
    halaman_ = 1;
    terpilih_.reset();
    muatServer();
    jadwalkan();
}

QCoro::Task<void> RiwayatDesktop::pilihTanggal(bool dari) {
    // The page can be closed while the dialog is open; after the co_await no member may be touched
    // until `diri` is checked.
    QPointer<RiwayatDesktop> diri(this);
    const RentangRiwayat r = riwayat_api::rentangRiwayat();
    const QDate hari = hariIni();
    // The dialog opens on the end being changed and offers dates up to today.
    const std::optional<QDate> d = co_await dialog_tanggal::tampilkanTanggal(
        this, dari ? QStringLiteral("Dari tanggal") : QStringLiteral("Sampai tanggal"),
        dari ? r.dari : r.sampai, hari.addDays(-batasHari), hari);
    // No date means the dialog was left without a choice, and the range stays as it was.
    if (!diri || !d)
        co_return;
    // The end just picked wins and pushes the other along if they would cross. From a range of the
    // 10th to the 15th, a start on the 20th gives the 20th to the 20th, and an end on the 5th
    // gives the 5th to the 5th.
    RentangRiwayat baru = r;
    if (dari) {
        baru.dari = *d;
        baru.sampai = std::max(baru.sampai, *d);
    } else {
        baru.sampai = *d;
        baru.dari = std::min(baru.dari, *d);
    }
    terpilih_.reset();
    halaman_ = 1;
    salinQuery();
    tugas::jalankan(riwayat_api::pilihRentangRiwayat(baru));
    jadwalkan();
}

void RiwayatDesktop::toast(const QString &teks, bool galat) {
    notis::tampilkan(this, {.judul = teks, .lebar = 420, .latarGalat = galat});
}

// One print at a time; every print reads the receipt settings afresh.
QCoro::Task<void> RiwayatDesktop::cetak(Transaksi t) {
    // The buttons change only at the next rebuild, so a second click can still arrive before that;
    // it is dropped here.
    if (mencetak_)
        co_return;
    QPointer<RiwayatDesktop> diri(this);
    mencetak_ = true;
    jadwalkan();
    const PengaturanCetak p = pengaturan_cetak::pengaturanUntuk(JenisCetak::struk);
    HasilCetak hasil;
    // A4 prints a laid-out document as PDF; every other paper prints the receipt as text, set to
    // the number of columns of that paper.
    if (p.kertas == KertasCetak::a4) {
        // Built before the co_await: GCC 12 destroys a converted temporary there twice.
        pencetak::PembuatDokumen pembuat = [t]() -> QCoro::Task<dokumen_vektor::DokumenVektor> {
            co_return dokumen_a4::notaA4(t);
        };
        hasil = co_await pencetak::cetakPdfA4(std::move(pembuat), JenisCetak::struk,
                                              QStringLiteral("Nota ") + t.kode);
    } else {
        const int kolom = pengaturan_cetak::kolom(p.kertas);
        hasil = co_await pencetak::cetakTeks(struk::susunStruk(t, kolom, kolom >= 70),
                                             JenisCetak::struk, QStringLiteral("Struk ") + t.kode);
    }
    // The print may end after the page is gone; then there is neither a flag to lower nor a place
    // for the notice.
    if (!diri)
        co_return;
    mencetak_ = false;
    jadwalkan();
    toast(hasil.pesan, !hasil.ok);
}

namespace {

// Runs a dialog opener; a failure before it opened (a stale copy that could not be read)
// comes back as its text.
template <typename T>
QCoro::Task<std::optional<QString>> bukaDialog(QCoro::Task<T> buka, T &hasil) {
    // The dialog's result goes out through `hasil`, leaving the return value for the error text
    // alone. The caller's variable must live until this finishes, which holds because both callers
    // await it at once.
    try {
        hasil = co_await std::move(buka);
    } catch (...) {
        co_return pesan_galat::teks(std::current_exception());
    }
    co_return std::nullopt;
}

} // namespace

QCoro::Task<void> RiwayatDesktop::batalkan(Transaksi t) {
    QPointer<RiwayatDesktop> diri(this);
    // Stays false when the dialog ends without a void or fails to open. So there are three
    // outcomes: an error notice, a success notice, or silence.
    bool hasil = false;
    QCoro::Task<bool> buka = dialog_riwayat::tampilkanVoid(this, t);
    const std::optional<QString> galat = co_await bukaDialog(std::move(buka), hasil);
    if (!diri)
        co_return;
    if (galat)
        toast(*galat, true);
    else if (hasil)
        toast(QStringLiteral("Nota %1 dibatalkan.").arg(t.kode), false);
}

QCoro::Task<void> RiwayatDesktop::retur(Transaksi t) {
    QPointer<RiwayatDesktop> diri(this);
    // Set only when a return was recorded, and then holds the code named in the notice; left
    // empty, no success is announced.
    std::optional<QString> kode;
    QCoro::Task<std::optional<QString>> buka = dialog_riwayat::tampilkanRetur(this, t);
    const std::optional<QString> galat = co_await bukaDialog(std::move(buka), kode);
    if (!diri)
        co_return;
    if (galat)
        toast(*galat, true);
    else if (kode)
        toast(QStringLiteral("Retur %1 dicatat.").arg(*kode), false);
}
