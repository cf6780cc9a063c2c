/*
 * Builds the new-work-order card, fills it at start-up, loads its lists and redraws it. The
 * columns and the save object work over one Bersama, whose functions lead back here to ask for a
 * redraw or a reload. Start-up is in two steps: the constructor creates and lays out the parts,
 * then mulai() fills them and starts the loading. The close button and Escape both go through the
 * save object, which is also asked what the summary shows about missing input and an unfinished
 * save.
 */
#include "screens/work_order/dialog_wo_baru.h"

#include "data/api/master_wo_api.h"
#include "data/keadaan/nota_draft.h"
#include "data/pesan_galat.h"
#include "data/ragu/kiriman.h"
#include "screens/bagian_layar.h"
#include "screens/work_order/bagian_wo_baru.h"
#include "screens/work_order/kolom_kendaraan.h"
#include "screens/work_order/kolom_pekerjaan.h"
#include "screens/work_order/kolom_penugasan.h"
#include "screens/work_order/simpan_wo_baru.h"
#include "services/layanan.h"
#include "theme/app_theme.h"
#include "utils/format.h"
#include "utils/tugas.h"
#include "widgets/dialog_standar.h"
#include "widgets/frame_pertama.h"
#include "widgets/rakit.h"
#include "widgets/wadah_lukis.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QPointer>
#include <QProgressBar>
#include <QScrollArea>
#include <QVBoxLayout>
#include <exception>

namespace dialog_wo_baru {
namespace {

using bagian_layar::Ikon;
using dialog_standar::Penutup;
using rakit::palet;

constexpr int lebarKiri = 330;
// Used twice, and the two must agree: a spacer gives the title row this height, so the row covers
// y 0 to 59, and the hairline is painted at y 60, in the one pixel of spacing below it.
constexpr int tinggiKepala = 60;

// The dialog composes its three columns and the save: it holds what they share (the master
// data, the status message) and refreshes every view from their state.
class WoBaru : public dialog_standar::KartuDialog {
public:
    WoBaru(std::optional<QString> platAwal, std::optional<Booking> booking,
           Penutup<WoTersimpan> penutup);

    void mulai();

    // As large as the window allows, whatever the columns hold.
    QSize sizeHint() const override { return maximumSize(); }
    // Text that wraps in the columns must not tie the card's height to its width; sizeHint() alone
    // decides the size.
    bool hasHeightForWidth() const override { return false; }

protected:
    void paintEvent(QPaintEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;

private:
    QHBoxLayout *buatKepala();
    void segarkan();
    void segarkanMaster();
    void segarkanRingkasan();
    QCoro::Task<void> muatMaster();
    void muatSetelahFramePertama();

    std::optional<QString> platAwal_;
    // Its functions reach the columns through the pointers below, which are still null when this
    // member is initialised, so none may be called before the constructor body has set them.
    Bersama bersama_;
    KolomKendaraan *kendaraan_ = nullptr;
    KolomPekerjaan *pekerjaan_ = nullptr;
    KolomPenugasan *penugasan_ = nullptr;
    SimpanWoBaru *simpan_ = nullptr;
    QScrollArea *areaTengah_ = nullptr;
};

// The base class reads the parent from `penutup` before the body moves it into the save object.
// The order of creation matters too: the jobs column takes the vehicle column by reference, and
// the save object takes all three columns.
WoBaru::WoBaru(std::optional<QString> platAwal, std::optional<Booking> booking,
               Penutup<WoTersimpan> penutup)
    : dialog_standar::KartuDialog(20, penutup.induk())
    , platAwal_(std::move(platAwal))
    , bersama_{.online = layanan::adaServer(),
               .segarkan = [this] { segarkan(); },
               .segarkanRingkasan = [this] { segarkanRingkasan(); },
               .muatMaster = [this] { tugas::jalankan(muatMaster()); },
               .cekUnit = [this] { pekerjaan_->cekUnit(); }} {
    setObjectName(QStringLiteral("dialog-wo-baru"));
    // The centre area does not exist yet, so the column gets a function that looks it up when
    // called, not the pointer.
    kendaraan_ = new KolomKendaraan(
        bersama_, [this] { return areaTengah_; }, this);
    pekerjaan_ = new KolomPekerjaan(bersama_, *kendaraan_, this);
    // The save object is created after this column, hence a function that reads `simpan_` only
    // when it runs.
    penugasan_ = new KolomPenugasan(
        bersama_, [this] { simpan_->simpan(); }, this);
    simpan_ = new SimpanWoBaru(std::move(penutup), std::move(booking), bersama_, *kendaraan_,
                               *pekerjaan_, *penugasan_, this);
    // Also the preferred size, since sizeHint() returns the maximum.
    setMaximumSize(1240, 780);

    auto *kolom = new QVBoxLayout(this);
    kolom->setContentsMargins(0, 0, 0, 0);
    kolom->setSpacing(0);
    kolom->addLayout(buatKepala());
    // Room for the hairline the card paints under the title row.
    kolom->addSpacing(1);
    auto *isi = new QHBoxLayout;
    isi->setContentsMargins(0, 0, 0, 0);
    isi->setSpacing(0);
    isi->addWidget(
        gulir(this, lebarKiri, [this](WadahLukis *kolom) { kendaraan_->bangun(kolom); }));
    areaTengah_ = gulir(this, 0, [this](WadahLukis *kolom) { pekerjaan_->bangun(kolom); });
    // The only column with a stretch factor, so it takes the width the two side columns leave.
    isi->addWidget(areaTengah_, 1);
    isi->addWidget(penugasan_->bangun(this));
    kolom->addLayout(isi, 1);
}

void WoBaru::paintEvent(QPaintEvent *e) {
    dialog_standar::KartuDialog::paintEvent(e);
    QPainter p(this);
    p.fillRect(QRect(0, tinggiKepala, width(), 1), palet().garisHalus);
    // The title row's icon and text are layout items, not child widgets, so the card has to paint
    // them itself, over the background drawn by the base class.
    wadah_lukis::lukisIsi(p, layout(), e->rect());
}

void WoBaru::keyPressEvent(QKeyEvent *e) {
    // Returns before the base class sees the key, so that Escape closes by the same path as the
    // close button.
    if (e->key() == Qt::Key_Escape) {
        e->accept();
        tugas::jalankan(simpan_->tutup());
        return;
    }
    dialog_standar::KartuDialog::keyPressEvent(e);
}

// The area is made inside the widget whose layout takes it, and the column inside the area's

// The title row, its icon and title painted by the card.
QHBoxLayout *WoBaru::buatKepala() {
    auto *baris = new QHBoxLayout;
    baris->setContentsMargins(20, 0, 14, 0);
    baris->setSpacing(10);
    baris->addItem(
        wadah_lukis::gambar(this, 22, [warna = palet().primer](QPainter &p, const QRectF &r) {
            bagian_layar::lukis(p, Ikon::tugasBaru, r, warna);
        }));
    baris->addItem(new TeksLukis(this, QStringLiteral("Work Order Baru"), AppTheme::font(16, 800),
                                 palet().teks, TeksLukis::Bentuk::utuh));
    baris->addStretch(1);
    auto *tutup =
        new bagian_layar::TombolIkon(Ikon::silang, 34, 18, palet().teksKedua, QColor(), this);
    tutup->setObjectName(QStringLiteral("tutup-wo-baru"));
    tutup->setToolTip(QStringLiteral("Tutup"));
    connect(tutup, &QAbstractButton::clicked, this, [this] { tugas::jalankan(simpan_->tutup()); });
    baris->addWidget(tutup);
    // The row's height, which takes no room across it.
    baris->addItem(new QSpacerItem(0, tinggiKepala, QSizePolicy::Fixed, QSizePolicy::Fixed));
    return baris;
}

// ---- start-up -----------------------------------------------------------------------------------

void WoBaru::mulai() {
    // Without a server the lists are set here at once, before the steps below read them.
    if (!bersama_.online)
        bersama_.master = master_wo_api::masterWoTiruan();
    // Input taken over from an earlier attempt wins over the starting plate. With none, a plate
    // such as "B 1234 CD" is filled in, while one of blanks only leaves the field alone.
    const std::optional<kiriman::Diambil<IsiBuatWo>> diambil = simpan_->ambilTertunda(platAwal_);
    if (diambil)
        simpan_->isiDari(diambil->isi);
    else if (platAwal_ && !platAwal_->trimmed().isEmpty())
        kendaraan_->isiPlatAwal(*platAwal_);
    pekerjaan_->mulai();
    segarkanMaster();
    pekerjaan_->segarkanBarisNota();
    pekerjaan_->segarkanKatalog();
    segarkan();
    if (bersama_.online)
        muatSetelahFramePertama();
    // Comes last, when the form already holds the input taken over and has been refreshed.
    if (diambil)
        simpan_->lanjutkanAmbil(*diambil);
}

// The lists load from the first frame on: sending them, and painting the moving stripes of
// the loading bars, would take a good part of that frame. Until then the bars stand still
// in their places, with nothing painted yet.
void WoBaru::muatSetelahFramePertama() {
    const QList<QProgressBar *> bar = findChildren<QProgressBar *>();
    for (QProgressBar *b : bar)
        b->setUpdatesEnabled(false);
    // The two loads run side by side: muatMaster() is started, not awaited, before the items are
    // asked for.
    setelahFramePertama(this, [this, bar] {
        for (QProgressBar *b : bar)
            b->setUpdatesEnabled(true);
        tugas::jalankan(muatMaster());
        pekerjaan_->muatItem();
    });
}

// Serves the first load and every later request made through `bersama_`. Without a server it
// returns before touching any state, so the lists set in mulai() stay.
QCoro::Task<void> WoBaru::muatMaster() {
    if (!layanan::adaServer())
        co_return;
    // The dialog can be destroyed while the request is under way. Both ways out of the wait,
    // answer and exception, test this pointer before they touch a member.
    QPointer<WoBaru> diri(this);
    bersama_.memuatMaster = true;
    bersama_.galatMaster.reset();
    // Shows the loading state and removes the error of an earlier try before the wait begins.
    segarkanMaster();
    try {
        MasterWo master = co_await master_wo_api::muatMasterWoApi(*layanan::api());
        if (!diri)
            co_return;
        bersama_.memuatMaster = false;
        // Must read `master` before the next line moves it away; masterTiba() follows once the
        // lists are in place.
        kendaraan_->aturTipeAwal(master);
        bersama_.master = std::move(master);
        simpan_->masterTiba();
    } catch (...) {
        if (!diri)
            co_return;
        bersama_.memuatMaster = false;
        // `bersama_.master` is not assigned on this path when the request fails, so lists from an
        // earlier load survive beside the error text.
        bersama_.galatMaster = pesan_galat::teks(std::current_exception());
    }
    // Success and failure meet here, both with the loading flag already cleared.
    segarkanMaster();
    segarkan();
}

// ---- derived views ------------------------------------------------------------------------------

void WoBaru::segarkan() {
    // The summary comes last because it is put together from what the columns hold. The views of
    // the master lists are not included; segarkanMaster() refreshes those.
    kendaraan_->segarkan();
    pekerjaan_->segarkan();
    penugasan_->segarkan();
    segarkanRingkasan();
}

void WoBaru::segarkanMaster() {
    kendaraan_->segarkanMaster();
    pekerjaan_->segarkanMaster();
    penugasan_->segarkanMaster();
}

void WoBaru::segarkanRingkasan() {
    const NotaDraft &nota = pekerjaan_->nota();
    const TotalNota t = nota.total();
    const std::optional<QString> kurang = simpan_->kekurangan();
    // After a lost reply the next save checks the server first: the form keeps saying so
    // while nothing more pressing shows.
    std::optional<QString> pesan = bersama_.pesan;
    // Three conditions must hold: no message, nothing missing, and a save in doubt. If a field is
    // still missing, that is shown instead of this text.
    if (!pesan && !kurang && simpan_->ragu())
        pesan = kiriman::teksTakPasti;
    // The cost is the sum of two subtotals: 150,000 for services and 85,000 for parts are
    // formatted as 235,000.
    penugasan_->aturRingkasan(
        {.kendaraan = kendaraan_->teksRingkasan(),
         .pelanggan = kendaraan_->namaPelanggan(),
         .pekerjaan = QString::number(nota.jumlahItem()) + QStringLiteral(" item"),
         .biaya = format::rupiah(t.subtotalJasa + t.subtotalPart),
         .pesan = pesan,
         .kurang = kurang,
         .menyimpan = simpan_->menyimpan(),
         .siap = simpan_->siap()});
}

} // namespace

namespace {

QCoro::Task<std::optional<WoTersimpan>> tampilkan(QWidget *konteks, std::optional<QString> platAwal,
                                                  std::optional<Booking> booking) {
    // The builder keeps its own copies of the plate and booking, and calls mulai() only on a fully
    // constructed dialog. A click beside the card does not close it, so input is not lost that
    // way.
    return dialog_standar::tampilDialog<WoTersimpan>(
        konteks,
        [platAwal, booking](Penutup<WoTersimpan> penutup) -> QWidget * {
            auto *wo = new WoBaru(platAwal, booking, std::move(penutup));
            wo->mulai();
            return wo;
        },
        {.barrierDismissible = false, .jarakTepi = QMargins(20, 20, 20, 20)});
}

} // namespace

QCoro::Task<std::optional<WoTersimpan>> tampilkanWoBaru(QWidget *konteks,
                                                        std::optional<QString> platAwal) {
    return tampilkan(konteks, std::move(platAwal), std::nullopt);
}

QCoro::Task<std::optional<WoTersimpan>> tampilkanWoBooking(QWidget *konteks, Booking booking) {
    // Copied first, because `booking` is moved in the call below and the order in which arguments
    // are evaluated is not fixed.
    const QString plat = booking.plat;
    return tampilkan(konteks, plat, std::move(booking));
}

} // namespace dialog_wo_baru
