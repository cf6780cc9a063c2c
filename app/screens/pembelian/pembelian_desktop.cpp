/*
 * Shows the purchases page by page in a table, with a search field, status chips, a page footer
 * and a button for a new purchase. Every load goes through muat, which asks the repository for one
 * page using the search text, status_ and ukuran_, stores the answer in halaman_, total_ and
 * rows_, then has isiBaris refill the rows and segarkan redraw the controls from that state. Loads
 * may overlap, so each takes a number from nomor_ and only the newest may change the page.
 * Clicking a row opens the purchase dialog, and a change reported by it reloads from page 1.
 */
#include "screens/pembelian/pembelian_desktop.h"

#include "data/api/sesi.h"
#include "screens/bagian_layar.h"
#include "screens/bagian_shell.h"
#include "screens/dialog_ragu.h"
#include "screens/pembelian/bagian_pembelian.h"
#include "screens/pembelian/dialog_pembelian.h"
#include "theme/aksen.h"
#include "theme/app_theme.h"
#include "utils/format.h"
#include "utils/tugas.h"
#include "widgets/footer_halaman.h"
#include "widgets/keadaan_daftar.h"
#include "widgets/kendali.h"
#include "widgets/kolom_cari.h"
#include "widgets/rakit.h"
#include "widgets/saat_peristiwa.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedLayout>
#include <QToolTip>
#include <QVBoxLayout>
#include <array>

namespace {

using rakit::label;

// Below this width the table scrolls sideways instead of shrinking. The fixed columns take 620,
// six gaps 60 and both sides 32, together 712, so at 860 the store column still gets 148 pixels.
constexpr int lebarTabelMin = 860;
constexpr int jarakSisi = 16;
constexpr std::chrono::milliseconds tundaCari{400};

using rakit::palet;

// Widths of the columns; 0 takes the rest.
constexpr std::array<int, 7> lebarKolom{130, 90, 0, 110, 70, 100, 120};
constexpr int jarakKolom = 10;
// Positions in lebarKolom of the two columns that a row paints itself. They must move along with
// lebarKolom, the header titles and the cell arrays, which all share one order.
enum Kolom { kolomToko = 2, kolomStatus = 5 };

// Where each column lies in a row of `ukuran`.
std::array<QRect, 7> letakKolom(QSize ukuran) {
    // Everything except the flexible column: the gaps between columns, both side margins and the
    // fixed widths. The flexible column adds 0 to the sum.
    int tetap = jarakKolom * int(lebarKolom.size() - 1) + 2 * jarakSisi;
    for (const int l : lebarKolom)
        tetap += l;
    std::array<QRect, 7> letak{};
    int x = jarakSisi;
    for (std::size_t i = 0; i < lebarKolom.size(); ++i) {
        // In a row 1000 wide the store column gets 1000 - 712 = 288. The floor of 0 keeps a row
        // narrower than 712 from producing a negative width.
        const int l = lebarKolom[i] > 0 ? lebarKolom[i] : qMax(0, ukuran.width() - tetap);
        letak[i] = QRect(x, 0, l, ukuran.height());
        x += l + jarakKolom;
    }
    return letak;
}

// Places `sel` in the columns of `baris`; a null cell is painted by the row itself.
// Placed by hand: a new text in a cell then lays nothing out again.
void tataKolom(const QWidget *baris, const std::array<QWidget *, 7> &sel) {
    const std::array<QRect, 7> letak = letakKolom(baris->size());
    for (std::size_t i = 0; i < sel.size(); ++i)
        if (sel[i])
            sel[i]->setGeometry(letak[i]);
}

// The status badge: a small fully rounded pill at the left of `kolom`.
QRectF letakLencana(const QString &teks, const QFontMetrics &fm, const QRect &kolom) {
    // The text gets 10 pixels on either side, but the pill never outgrows its column: in a
    // 100-pixel column, text 40 wide gives a pill of 60, and text 90 wide gives 100 instead of
    // 110.
    const QSizeF ukuran(qMin(fm.horizontalAdvance(teks) + 20, kolom.width()), fm.height() + 6);
    // Dividing by 2.0 keeps the half pixel when the heights differ by an odd number, so the pill
    // is truly centred.
    return {QPointF(kolom.x(), kolom.y() + (kolom.height() - ukuran.height()) / 2.0), ukuran};
}

// Draws with whatever font the painter holds, so the caller must set the font that letakLencana
// measured with. The painter's pen, brush and antialiasing stay changed afterwards.
void lukisLencana(QPainter &p, const QString &teks, const Aksen &aksen, const QRectF &pil) {
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(aksen.lembut);
    p.drawRoundedRect(pil, pil.height() / 2, pil.height() / 2);
    p.setPen(aksen.tua);
    p.drawText(pil, Qt::AlignCenter, teks);
}

// Any value other than the two tested, an empty one included, is shown as "Stok".
QString labelKeperluan(const QString &keperluan) {
    if (keperluan == u"operasional")
        return QStringLiteral("Operasional");
    if (keperluan == u"wo")
        return QStringLiteral("Work Order");
    return QStringLiteral("Stok");
}

QScrollArea *gulirPolos(Qt::ScrollBarPolicy samping, Qt::ScrollBarPolicy tegak, QWidget *induk) {
    auto *g = new QScrollArea(induk);
    g->setWidgetResizable(true);
    g->setFrameShape(QFrame::NoFrame);
    g->setHorizontalScrollBarPolicy(samping);
    g->setVerticalScrollBarPolicy(tegak);
    // An unfilled viewport lets the card behind the scroll area show through.
    g->viewport()->setAutoFillBackground(false);
    return g;
}

// The list of rows: a thin rule in each one-pixel gap its layout leaves between rows that
// show, painted instead of a widget of its own between every two rows.
class DaftarBergaris : public QWidget {
public:
    using QWidget::QWidget;

protected:
    // The layout must keep a spacing of at least one pixel, or the rules would lie under the rows.
    // With 48-pixel rows starting at y 0, the second row begins at 49 and its rule is drawn at 48.
    // Layout items without a widget, such as the stretch, and hidden rows are skipped, and the
    // first row that shows gets no rule above it.
    void paintEvent(QPaintEvent *) override {
        QPainter p(this);
        bool pertama = true;
        for (int i = 0; i < layout()->count(); ++i) {
            const QWidget *w = layout()->itemAt(i)->widget();
            if (!w || w->isHidden())
                continue;
            if (!pertama)
                p.fillRect(0, w->y() - 1, width(), 1, palet().garisLembut);
            pertama = false;
        }
    }
};

} // namespace

// A row of the table, refilled with each page. The cells a reader of the row finds (code,
// date, purpose, item count, total) are labels; the store name and the status badge are
// painted by the row.
class PembelianDesktop::Baris : public bagian_pembelian::BarisKlik {
public:
    // Both fonts are kept as members because they serve measuring as well as painting: the cut
    // store name and the badge size are right only if the same font then draws them.
    explicit Baris(QWidget *induk)
        : BarisKlik(induk)
        , fontToko_(AppTheme::font(13, 700))
        , fontLencana_(AppTheme::font(11, 800)) {
        setFixedHeight(48);
        const Palet &w = palet();
        kode_ = label(QString(), 13, 800, w.teks, this);
        tanggal_ = label(QString(), 12.5, 500, w.teksKedua, this);
        keperluan_ = label(QString(), 12.5, 500, w.teksKedua, this);
        barang_ = label(QString(), 12.5, 500, w.teksKedua, this);
        total_ = label(QString(), 13, 800, w.teks, this);
        total_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }

    qint64 id() const { return isi_.id; }

    // Takes over another purchase without building new widgets. The object name follows the
    // purchase too, so it changes whenever the row is refilled.
    void atur(const PembelianRingkas &r) {
        isi_ = r;
        setObjectName(QStringLiteral("pembelian-%1").arg(r.id));
        kode_->setText(r.kode);
        tanggal_->setText(r.tanggal ? format::tanggalPendek(*r.tanggal) : QStringLiteral("-"));
        keperluan_->setText(labelKeperluan(r.keperluan));
        barang_->setText(QString::number(r.jumlahBarang));
        total_->setText(format::rupiah(r.total));
        toko_ = r.namaToko.isEmpty() ? QStringLiteral("(tanpa nama toko)") : r.namaToko;
        // Drops the cut name kept for the previous purchase. The column width is usually
        // unchanged, so without this tokoTampil would go on returning the old store's name.
        lebarToko_ = -1;
        // The labels repaint themselves when their text changes, but the store name and badge have
        // no widget and need the row repainted.
        update();
    }

protected:
    void resizeEvent(QResizeEvent *) override {
        // The two null cells are the store and status columns, which paintEvent draws at the same
        // positions from letakKolom.
        tataKolom(this, {kode_, tanggal_, nullptr, keperluan_, barang_, nullptr, total_});
    }

    void paintEvent(QPaintEvent *e) override {
        // The base class paints first, so that the name and the badge end up on top of whatever it
        // draws.
        BarisKlik::paintEvent(e);
        const std::array<QRect, 7> letak = letakKolom(size());
        QPainter p(this);
        p.setFont(fontToko_);
        p.setPen(palet().teks);
        p.drawText(letak[kolomToko], Qt::AlignVCenter | Qt::AlignLeft,
                   tokoTampil(letak[kolomToko].width()));
        p.setFont(fontLencana_);
        lukisLencana(p, teksStatus(), isi_.draf() ? Aksen::kuning() : Aksen::hijau(),
                     lencana(letak));
    }

    // The badge names its status in a tooltip, as a badge of its own would.
    bool event(QEvent *e) override {
        if (e->type() != QEvent::ToolTip)
            return BarisKlik::event(e);
        const auto *tanya = static_cast<QHelpEvent *>(e);
        // Computed from the same functions as the painted badge, so the tooltip area follows it
        // through resizes and status changes. Rounding outward to whole pixels covers the pill's
        // fractional edges.
        const QRect pil = lencana(letakKolom(size())).toAlignedRect();
        if (pil.contains(tanya->pos()))
            QToolTip::showText(tanya->globalPos(), teksStatus(), this, pil);
        else
            QToolTip::hideText();
        return true;
    }

private:
    QString teksStatus() const {
        return isi_.draf() ? QStringLiteral("Draf") : QStringLiteral("Diposting");
    }

    // Shared by painting and by the tooltip test, which must agree on where the badge lies.
    QRectF lencana(const std::array<QRect, 7> &letak) const {
        return letakLencana(teksStatus(), QFontMetrics(fontLencana_), letak[kolomStatus]);
    }

    // The store name cut to `lebar`, kept until the name or the width changes.
    const QString &tokoTampil(int lebar) {
        // Measuring and cutting text on every repaint is avoided: the cut is redone only for a new
        // width or after atur has reset lebarToko_.
        if (lebar != lebarToko_) {
            tokoTerpotong_ = QFontMetrics(fontToko_).elidedText(toko_, Qt::ElideRight, lebar);
            lebarToko_ = lebar;
        }
        return tokoTerpotong_;
    }

    PembelianRingkas isi_;
    QFont fontToko_;
    QFont fontLencana_;
    QLabel *kode_;
    QLabel *tanggal_;
    QLabel *keperluan_;
    QLabel *barang_;
    QLabel *total_;
    QString toko_;
    QString tokoTerpotong_;
    // -1 means that no cut name is held. letakKolom never yields a negative width, so the first
    // paint always makes the cut.
    int lebarToko_ = -1;
};

const QList<int> &PembelianDesktop::pilihanUkuran() {
    static const QList<int> ukuran{10, 25, 50};
    return ukuran;
}

// The order of construction matters. keadaan_ must exist before bangunTabel, which moves its
// tempat() into the table, and the first load comes after all the parts are built because segarkan
// touches the header, the chips, the table and the footer.
PembelianDesktop::PembelianDesktop(Pengguna pengguna, QWidget *induk)
    : QWidget(induk)
    , pengguna_(std::move(pengguna)) {
    setObjectName(QStringLiteral("halaman-pembelian"));
    auto *kolom = new QVBoxLayout(this);
    kolom->setContentsMargins(24, 20, 24, 20);
    kolom->setSpacing(14);
    kolom->addWidget(bangunKepala());
    kolom->addWidget(bangunChip());
    keadaan_ = new KeadaanDaftar(
        QStringLiteral("Belum ada catatan belanja. Catat pembelian sparepart ke toko di sini."),
        [this] { muatHalaman(halaman_); }, this);
    kolom->addWidget(keadaan_);
    kolom->addWidget(bangunTabel(), 1);
    // A permission refresh shows or hides "Catat Belanja"; the list stays as it is.
    sesi::ikutiPenyegaran(this, pengguna_, [this] { catat_->setVisible(bisaBuat()); });
    muatUlang();
    tugas::jalankan(dialog_ragu::selesaikanTertunda(this, {pembelian_api::jenisJurnal}));
}

bool PembelianDesktop::bisaBuat() const {
    return pengguna_.bisa(QStringLiteral("pembelian-langsung.create"));
}

QWidget *PembelianDesktop::bangunKepala() {
    auto *kepala = new QWidget(this);
    auto *baris = new QHBoxLayout(kepala);
    baris->setContentsMargins(0, 0, 0, 0);
    baris->setSpacing(12);
    auto *judul = new QVBoxLayout;
    judul->setSpacing(2);
    judul->addWidget(label(QStringLiteral("Pembelian Langsung"), 20, 800, palet().teks, kepala));
    jumlah_ = label(QString(), 12.5, 500, palet().teksRedup, kepala);
    jumlah_->setObjectName(QStringLiteral("jumlah-catatan"));
    judul->addWidget(jumlah_);
    baris->addLayout(judul);
    baris->addStretch(1);

    cari_ = new KolomCari(QStringLiteral("Cari kode atau nama toko"), 300, kepala);
    cari_->aturTunda(tundaCari);
    auto *hapus = new bagian_shell::TombolIkon(bagian_shell::Ikon::tutup, 12, 22, palet().teksRedup,
                                               palet().garisLembut);
    hapus->setObjectName(QStringLiteral("hapus-cari"));
    hapus->setFocusPolicy(Qt::StrongFocus);
    connect(hapus, &QAbstractButton::clicked, this, [this] { cari_->kosongkanTeks(); });
    cari_->aturTrailing(hapus);
    hapusCari_ = hapus;
    // Each edit merely refreshes the controls, which shows or hides the clear button. Loading
    // waits for cariDiminta and then starts at page 1, since a new search has its own page count.
    connect(cari_, &KolomCari::diubah, this, [this] { segarkan(); });
    connect(cari_, &KolomCari::cariDiminta, this, [this] { muatUlang(); });
    baris->addWidget(cari_, 1);

    catat_ = new QPushButton(QStringLiteral("Catat Belanja"), kepala);
    catat_->setObjectName(QStringLiteral("catat-belanja"));
    catat_->setIcon(
        bagian_shell::buatIkon(bagian_shell::Ikon::pembelian, palet().diAtasPrimer, 18));
    AppTheme::aturJenis(catat_, JenisTombol::isi);
    catat_->setVisible(bisaBuat());
    connect(catat_, &QPushButton::clicked, this, [this] { tugas::jalankan(buka(std::nullopt)); });
    baris->addWidget(catat_);

    auto *kotakMuat = new QWidget(kepala);
    // The fixed box keeps the header from shifting when the button and the spinner trade places.
    kotakMuat->setFixedSize(40, 40);
    tumpukMuat_ = new QStackedLayout(kotakMuat);
    auto *muat = new bagian_shell::TombolIkon(bagian_shell::Ikon::pembaruan, 20, 40,
                                              palet().teksKedua, palet().garisLembut, kotakMuat);
    muat->setObjectName(QStringLiteral("muat-ulang"));
    muat->setToolTip(QStringLiteral("Muat ulang"));
    muat->setFocusPolicy(Qt::StrongFocus);
    connect(muat, &QAbstractButton::clicked, this, [this] { muatUlang(); });
    muatUlang_ = muat;
    // Must be added before the spinner: segarkan selects by index, 0 for the button and 1 for the
    // spinner.
    tumpukMuat_->addWidget(muat);
    auto *putar = new QWidget(kotakMuat);
    auto *tp = new QHBoxLayout(putar);
    tp->setContentsMargins(0, 0, 0, 0);
    tp->addWidget(new Putaran(18, palet().primer, putar), 0, Qt::AlignCenter);
    tumpukMuat_->addWidget(putar);
    baris->addWidget(kotakMuat);
    return kepala;
}

QWidget *PembelianDesktop::bangunChip() {
    auto *kotak = new QWidget(this);
    auto *baris = new QHBoxLayout(kotak);
    baris->setContentsMargins(0, 0, 0, 0);
    baris->setSpacing(8);
    chip_ = new QButtonGroup(kotak);
    // Each chip pairs its text with the status sent to the repository; none means no filter on
    // status.
    const std::array<std::pair<QString, std::optional<QString>>, 3> chip{{
        {QStringLiteral("Semua"), std::nullopt},
        {QStringLiteral("Draf"), QStringLiteral("draft")},
        {QStringLiteral("Diposting"), QStringLiteral("posted")},
    }};
    for (const auto &[teks, nilai] : chip) {
        auto *t = new QPushButton(teks, kotak);
        // More than a label for lookups: segarkan compares this name with status_ to decide which
        // chip is checked, so both places must build it alike.
        t->setObjectName(QStringLiteral("chip-") + nilai.value_or(QStringLiteral("semua")));
        t->setCheckable(true);
        t->setChecked(nilai == status_);
        AppTheme::aturJenis(t, JenisTombol::chip);
        chip_->addButton(t);
        // The value is copied into the lambda, because the chip array is gone once this method
        // returns while the clicks come later.
        connect(t, &QPushButton::clicked, this, [this, nilai = nilai] {
            status_ = nilai;
            muatUlang();
        });
        baris->addWidget(t);
    }
    baris->addStretch(1);
    return kotak;
}

// Two scroll areas are nested. The outer one moves sideways and holds the header together with the
// rows, so the columns stay aligned; the inner one moves vertically and holds just the rows, so
// the header stays in view.
QWidget *PembelianDesktop::bangunTabel() {
    auto *kartu = new Kartu(AppTheme::kartu(16), this);
    auto *kolom = new QVBoxLayout(kartu);
    kolom->setContentsMargins(0, 4, 0, 4);
    kolom->setSpacing(0);

    QScrollArea *samping = gulirPolos(Qt::ScrollBarAsNeeded, Qt::ScrollBarAlwaysOff, kartu);
    auto *tabel = new QWidget(samping->viewport());
    tabel->setObjectName(QStringLiteral("tabel-pembelian"));
    tabel->setMinimumWidth(lebarTabelMin);
    auto *tt = new QVBoxLayout(tabel);
    tt->setContentsMargins(0, 0, 0, 0);
    tt->setSpacing(0);

    auto *kepala = new QWidget(tabel);
    kepala->setFixedHeight(40);
    std::array<QWidget *, 7> sel{};
    const std::array<const char *, 7> judul{
        "KODE", "TANGGAL", "TOKO / SUPPLIER", "KEPERLUAN", "BARANG", "STATUS", "TOTAL"};
    for (std::size_t i = 0; i < judul.size(); ++i) {
        QLabel *l = label(QString::fromLatin1(judul[i]), 11, 800, palet().teksRedup, kepala);
        // The last title is right-aligned to stand over the amounts, which the rows align the same
        // way.
        if (i == judul.size() - 1)
            l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        sel[i] = l;
    }
    // The header has no layout, so its titles are placed by hand on each resize, with the same
    // tataKolom the rows use.
    new SaatPeristiwa(kepala, QEvent::Resize, [kepala, sel] { tataKolom(kepala, sel); });
    tt->addWidget(kepala);
    tt->addWidget(bagian_pembelian::garisTipis(tabel));

    auto *isi = new QWidget(tabel);
    tumpukTabel_ = new QStackedLayout(isi);
    keadaan_->tempat()->setParent(isi);
    // Index 0 of the stack is the state display and index 1 the rows, the order segarkan counts
    // on.
    tumpukTabel_->addWidget(keadaan_->tempat());
    QScrollArea *tegak = gulirPolos(Qt::ScrollBarAlwaysOff, Qt::ScrollBarAsNeeded, isi);
    auto *daftar = new DaftarBergaris(tegak->viewport());
    daftar->setObjectName(QStringLiteral("baris-pembelian"));
    auto *tataBaris = new QVBoxLayout(daftar);
    tataBaris->setContentsMargins(0, 0, 0, 0);
    // This one-pixel gap is where DaftarBergaris paints its rules.
    tataBaris->setSpacing(1);
    // Takes up the spare height, so that a short page keeps its rows together instead of spreading
    // them out.
    tataBaris->addStretch(1);
    baris_.emplace(tataBaris);
    tegak->setWidget(daftar);
    // Has to follow setWidget, which would turn the fill back on.
    daftar->setAutoFillBackground(false);
    tumpukTabel_->addWidget(tegak);
    tt->addWidget(isi, 1);
    samping->setWidget(tabel);
    // setWidget turns the fill on; the card's white stays visible.
    tabel->setAutoFillBackground(false);
    kolom->addWidget(samping, 1);

    footer_ = new FooterHalaman({.total = 0,
                                 .halaman = halaman_,
                                 .perHalaman = ukuran_,
                                 .pilihanUkuran = pilihanUkuran(),
                                 .label = QStringLiteral("catatan"),
                                 .jarakSisi = jarakSisi},
                                kartu);
    connect(footer_, &FooterHalaman::halamanDipilih, this, [this](int h) { muatHalaman(h); });
    // Another page size goes back to page 1, because a page number means different rows under it:
    // page 3 starts at record 21 with 10 per page, but at 101 with 50.
    connect(footer_, &FooterHalaman::ukuranDipilih, this, [this](int n) {
        ukuran_ = n;
        muatUlang();
    });
    kolom->addWidget(footer_);
    return kartu;
}

// Derives all controls from the current fields and loads nothing, so it can be called after any
// change of state once the constructor has built the parts.
void PembelianDesktop::segarkan() {
    // Until a load has succeeded a dash stands in for the count, so that an unknown total is not
    // read as zero.
    jumlah_->setText(keadaan_->termuat() ? QStringLiteral("%1 catatan belanja").arg(total_)
                                         : QStringLiteral("\u2013 catatan belanja"));
    hapusCari_->setVisible(!cari_->medan()->text().isEmpty());
    tumpukMuat_->setCurrentIndex(memuat_ ? 1 : 0);
    muatUlang_->setEnabled(!memuat_);
    // Setting the checks from code emits no clicked signal, so this cannot start another load. In
    // the exclusive group, checking the right chip is also what unchecks the former one.
    for (QAbstractButton *t : chip_->buttons())
        t->setChecked(t->objectName() ==
                      QStringLiteral("chip-") + status_.value_or(QStringLiteral("semua")));
    // With no rows the state display is shown; rows kept from an earlier page stay in view during
    // a load and after a failed one.
    tumpukTabel_->setCurrentIndex(rows_.isEmpty() ? 0 : 1);
    footer_->setVisible(keadaan_->termuat());
    footer_->atur({.total = int(total_),
                   .halaman = halaman_,
                   .perHalaman = ukuran_,
                   .pilihanUkuran = pilihanUkuran(),
                   .label = QStringLiteral("catatan"),
                   .jarakSisi = jarakSisi});
}

// Reads rows_ while it runs, so rows_ must already hold the new page. New rows come from
// buatBaris, and atur fills them.
void PembelianDesktop::isiBaris() {
    baris_->tampilkan(
        rows_.size(), [this](QWidget *induk) { return buatBaris(induk); },
        [this](Baris *b, qsizetype i) { b->atur(rows_.at(i)); });
}

PembelianDesktop::Baris *PembelianDesktop::buatBaris(QWidget *induk) {
    auto *baris = new Baris(induk);
    // The row opens the purchase it shows at the time of the click.
    connect(baris, &bagian_pembelian::BarisKlik::diklik, this,
            [this, baris] { tugas::jalankan(buka(baris->id())); });
    return baris;
}

void PembelianDesktop::muatUlang() {
    muatHalaman(1);
}

// Starts the load without waiting for it; the result arrives later through muat, which also
// handles the failure.
void PembelianDesktop::muatHalaman(int halaman) {
    tugas::jalankan(muat(halaman));
}

// The page shown changes only with a page that arrived: a failed load keeps the rows,
// the total and the page number as they were.
QCoro::Task<void> PembelianDesktop::muat(int nomorHalaman) {
    // The page may be destroyed while the request is pending. After the wait this pointer is
    // tested before any member is touched, nomor_ included.
    QPointer<PembelianDesktop> diri(this);
    // Numbers the loads so that a late reply cannot overwrite a newer one. If load 4 is pending
    // when a search starts load 5, reply 4 finds nomor_ at 5 and leaves without changing anything,
    // memuat_ included, as the spinner now belongs to load 5.
    const int nomor = ++nomor_;
    memuat_ = true;
    // Told whether rows are already on screen, before the request goes out.
    keadaan_->mulaiMuat(!rows_.isEmpty());
    segarkan();
    try {
        const auto repo = pembelian_api::pembelianRepo();
        HalamanMaster<PembelianRingkas> halaman =
            co_await repo->daftar(nomorHalaman, cari_->medan()->text(), status_, ukuran_);
        if (!diri || nomor != nomor_)
            co_return;
        // The page number, total and rows change together and before isiBaris and segarkan, which
        // read them; no wait lies between, so the table and the footer never show different pages.
        halaman_ = nomorHalaman;
        total_ = halaman.total;
        rows_ = std::move(halaman.rows);
        memuat_ = false;
        keadaan_->berhasil(!rows_.isEmpty());
        isiBaris();
        segarkan();
    } catch (...) {
        // The failure of an overtaken load is dropped too; otherwise it would report an error and
        // stop the spinner while the newer request is still running.
        if (!diri || nomor != nomor_)
            co_return;
        memuat_ = false;
        keadaan_->gagal();
        segarkan();
    }
}

QCoro::Task<void> PembelianDesktop::buka(std::optional<qint64> id) {
    QPointer<PembelianDesktop> diri(this);
    // Waits until the dialog is closed. The answer is also true when a draft was saved on the way
    // to a refused posting, so that draft appears in the list as well.
    const bool berubah = co_await dialog_pembelian::tampilkanPembelian(this, id);
    // The list may be gone by the time the dialog closes. The reload keeps the search text, status
    // and page size but returns to page 1.
    if (diri && berubah)
        muatUlang();
}
