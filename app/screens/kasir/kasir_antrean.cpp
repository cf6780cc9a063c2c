/*
 * Builds two widgets: a strip of cards for the open work orders and a warning shown while no shift
 * is active. Both listen to shared state and redraw from it, so a button changes state or calls
 * the screen and the widget follows when it is notified. In the strip, a changed list rebuilds the
 * cards, while a change of bill only moves the outline between cards that exist. The cards sit in
 * a sideways scroller whose hidden scroll bar is the one record of its position: the wheel and
 * arrows write it, and its signals decide which arrows show. Handlers that can outlast the screen
 * hold it through a QPointer and check it before use.
 */
#include "screens/kasir/kasir_antrean.h"

#include "data/api/sesi.h"
#include "data/api/wo_api.h"
#include "data/keadaan/nota_draft.h"
#include "data/keadaan/shift_state.h"
#include "data/keadaan/wo_state.h"
#include "screens/bagian_shell.h"
#include "screens/kasir/dialog_shift.h"
#include "screens/kasir/kasir_desktop.h"
#include "screens/lencana.h"
#include "theme/aksen.h"
#include "theme/app_theme.h"
#include "utils/tugas.h"
#include "widgets/ikon_garis.h"
#include "widgets/kolom_cari.h"
#include "widgets/rakit.h"

#include <QAbstractButton>
#include <QEasingCurve>
#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <algorithm>
#include <functional>

namespace {

using Gambar = std::function<void(QPainter &)>;

// Both the height of the row and of a card. The 12 px margins of a card leave 72 px for its two
// lines.
constexpr int tinggiBaris = 96;
constexpr int lebarKartu = 268;
constexpr int jarakKartu = 10;
constexpr qreal radiusKartu = 14;
constexpr int sisiPanah = 30;
// The arrows stand this far outside the ends of the card row.
constexpr int lewatPanah = 6;
// A card and its gap take 268 + 10 = 278 px, so one click passes a whole card and 42 px of the
// next.
constexpr int langkahPanah = 320;
constexpr int lamaGeserMs = 220;
constexpr int sisiToggle = 26;
constexpr int sisiMuatUlang = 28;
constexpr int sisiKotakIkon = 30;

using rakit::palet;

// ---- line icons on the 24-unit grid ------------------------------------------------------

void gambarKunciInggris(QPainter &p) {
    // The open jaw faces the upper right; the handle runs to the lower left.
    p.drawArc(QRectF(10.5, 3.5, 10, 10), 75 * 16, 300 * 16);
    // The jaw above was drawn with the pen as handed in; only the handle gets the wider stroke, so
    // the arc has to come first.
    QPen pena = p.pen();
    pena.setWidthF(3.2);
    p.setPen(pena);
    p.drawLine(QPointF(12, 12), QPointF(5.5, 18.5));
}

void gambarMuatUlang(QPainter &p) {
    // Qt counts arc angles in sixteenths of a degree, anticlockwise from three o'clock. The arc
    // runs from 40 to 330 degrees, which leaves a gap of 70 degrees on the right for the
    // arrowhead.
    p.drawArc(QRectF(4.5, 4.5, 15, 15), 40 * 16, 290 * 16);
    p.drawPolyline(QPolygonF({QPointF(19.5, 4.5), QPointF(19.5, 9), QPointF(15, 9)}));
}

// One frame of the busy ring: three quarters of a circle starting at `sudut` degrees.
Gambar cincin(int sudut) {
    return ikon_garis::cincin(sudut, QRectF(4.5, 4.5, 15, 15));
}

// A chevron pointing at `arah` (as a unit step: (-1, 0) is left, (0, 1) down).
Gambar chevron(QPointF arah) {
    // The direction is captured by value because the returned function is kept by a button and
    // called at each paint, long after this call has ended.
    return [arah](QPainter &p) {
        // The tip lies 2 units from the centre towards `arah` and both legs reach 5 back and 5.5
        // to the side. For (1, 0) the tip is (14, 12) and the legs end at (9, 17.5) and (9, 6.5).
        const QPointF pusat(12 + arah.x() * 2, 12 + arah.y() * 2);
        const QPointF tegak(-arah.y(), arah.x());
        p.drawPolyline(
            QPolygonF({pusat - arah * 5 + tegak * 5.5, pusat, pusat - arah * 5 - tegak * 5.5}));
    };
}

void gambarInfo(QPainter &p) {
    p.drawEllipse(QPointF(12, 12), 9, 9);
    p.drawLine(QPointF(12, 11), QPointF(12, 16.5));
    // A point is drawn as large as the pen is wide, so the dot of the "i" needs a wider pen than
    // its stem.
    QPen titik = p.pen();
    titik.setWidthF(2.6);
    p.setPen(titik);
    p.drawPoint(QPointF(12, 7.6));
}

// ---- small views --------------------------------------------------------------------

// The buttons of the strip and the warning are smaller than those of a screen: they
// share a row with a card's text.
QString gayaRingkas() {
    // A copy of the installed theme: the smaller buttons apply only where the returned style sheet
    // is set, and the rest of the application keeps its own.
    Tema t = AppTheme::terpasang();
    for (auto *gaya : {&t.tombolIsi, &t.tombolGaris, &t.tombolTeks}) {
        // A style the theme leaves unset starts from the defaults of GayaTombol, so all three end
        // up with a value.
        GayaTombol g = gaya->value_or(GayaTombol{});
        g.radius = 15;
        g.ukuranMin = QSize(0, 30);
        g.jarak = QMargins(12, 0, 12, 0);
        g.ukuranLabel = 12;
        g.bobotLabel = 700;
        *gaya = g;
    }
    return AppTheme::lembarGaya(t);
}

// A painted icon in a round button that never takes the focus: a click leaves the
// focus in the catalogue search. With `latar` it is a white raised disc.
class TombolIkon : public QAbstractButton {
public:
    TombolIkon(int sisi, int ukuranIkon, Gambar gambar, QWidget *induk)
        : QAbstractButton(induk)
        , ukuranIkon_(ukuranIkon)
        , gambar_(std::move(gambar)) {
        setFixedSize(sisi, sisi);
        setFocusPolicy(Qt::NoFocus);
        setCursor(Qt::PointingHandCursor);
        // Makes Qt repaint the button when the pointer enters or leaves. Without it the hover tint
        // in paintEvent could appear late or stay behind.
        setAttribute(Qt::WA_Hover);
    }

    void aturGambar(Gambar gambar) {
        gambar_ = std::move(gambar);
        update();
    }
    void aturLatar(const QColor &latar) {
        latar_ = latar;
        update();
    }

protected:
    // Paints from back to front: the disc if there is one, the hover or pressed tint over it, then
    // the icon, so that the tint never dulls the icon.
    void paintEvent(QPaintEvent *) override {
        const Palet &w = palet();
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // Half a pixel in on each side, so that the 1 px outline falls wholly inside the widget.
        const QRectF bulat = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        // A QColor that was never set is invalid, which is how a button without a disc is told
        // apart.
        if (latar_.isValid()) {
            p.setPen(QPen(w.garisHalus, 1));
            p.setBrush(latar_);
            p.drawEllipse(bulat);
        }
        if (isEnabled() && (underMouse() || isDown())) {
            p.setPen(Qt::NoPen);
            p.setBrush(denganAlfa(w.teks, isDown() ? 0.10 : 0.06));
            p.drawEllipse(bulat);
        }
        QRectF kotak(0, 0, ukuranIkon_, ukuranIkon_);
        kotak.moveCenter(QRectF(rect()).center());
        ikon_garis::lukis(p, kotak, isEnabled() ? w.teksKedua : w.petunjuk, gambar_);
    }

private:
    int ukuranIkon_;
    Gambar gambar_;
    QColor latar_;
};

// The horizontal row itself: the wheel moves it sideways at once, by the sideways
// amount of the event or else by its vertical amount.
class BarisGulir : public QScrollArea {
public:
    explicit BarisGulir(QWidget *induk)
        : QScrollArea(induk) {
        setObjectName(QStringLiteral("baris-antrean"));
        setFrameShape(QFrame::NoFrame);
        // The bar is only hidden. It still holds the range and the position, which the wheel, the
        // arrows and the animation all work on.
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // Lets the content fill the viewport when the cards are few; when they need more width
        // than that, the bar gets a range.
        setWidgetResizable(true);
        setFocusPolicy(Qt::NoFocus);
        viewport()->setAutoFillBackground(false);
    }

protected:
    void wheelEvent(QWheelEvent *e) override {
        // Accepted even if nothing can move, so that a wheel turn over the strip does not go on to
        // scroll a parent.
        e->accept();
        // Touchpads may report exact pixels, which are preferred; a plain wheel gives only the
        // angle.
        const QPoint langkah = e->pixelDelta().isNull() ? e->angleDelta() : e->pixelDelta();
        const int jumlah = langkah.x() != 0 ? langkah.x() : langkah.y();
        QScrollBar *batang = horizontalScrollBar();
        if (!widget() || batang->maximum() <= 0 || jumlah == 0)
            return;
        // A positive amount means up or left and so leads back to the start. One notch down gives
        // -120: from 0 the row moves to 120, or to the maximum if that is less.
        batang->setValue(std::clamp(batang->value() - jumlah, 0, batang->maximum()));
    }
};

// A row of views of one height that scrolls sideways, with a round arrow over each end
// while there is more to see that way.
class GulirPanah : public QWidget {
public:
    GulirPanah(int tinggi, QWidget *induk)
        : QWidget(induk)
        , baris_(new BarisGulir(this))
        , kiri_(new TombolIkon(sisiPanah, 18, chevron({-1, 0}), this))
        , kanan_(new TombolIkon(sisiPanah, 18, chevron({1, 0}), this))
        , geser_(nullptr, "value") {
        setFixedHeight(tinggi);
        kiri_->setObjectName(QStringLiteral("panah-kiri"));
        kanan_->setObjectName(QStringLiteral("panah-kanan"));
        for (TombolIkon *panah : {kiri_, kanan_}) {
            panah->aturLatar(palet().permukaan);
            // One effect for each arrow: a QGraphicsEffect can serve a single widget, and is owned
            // by it.
            auto *bayangan = new QGraphicsDropShadowEffect(panah);
            bayangan->setBlurRadius(10);
            bayangan->setOffset(0, 2);
            bayangan->setColor(denganAlfa(palet().teks, 0.18));
            panah->setGraphicsEffect(bayangan);
            panah->hide();
        }
        connect(kiri_, &QAbstractButton::clicked, this, [this] { geser(-1); });
        connect(kanan_, &QAbstractButton::clicked, this, [this] { geser(1); });
        QScrollBar *batang = baris_->horizontalScrollBar();
        // The animation is built without a target because the scroll bar is fetched only here,
        // from the row made in the initialiser list.
        geser_.setTargetObject(batang);
        geser_.setDuration(lamaGeserMs);
        geser_.setEasingCurve(QEasingCurve::OutCubic);
        connect(batang, &QScrollBar::valueChanged, this, [this] { perbarui(); });
        // The range can change without the value, as when new cards are laid out or the width
        // changes, and the right arrow depends on it.
        connect(batang, &QScrollBar::rangeChanged, this, [this] { perbarui(); });
    }

    // Replaces the views of the row, in this order.
    void aturItem(const QList<QWidget *> &item) {
        // It has no parent until setWidget below hands it to the scroll area. The layout makes it
        // the parent of the cards, so replacing it also disposes of them.
        auto *isi = new QWidget;
        isi->setAutoFillBackground(false);
        auto *tata = new QHBoxLayout(isi);
        tata->setContentsMargins(0, 0, 0, 0);
        tata->setSpacing(jarakKartu);
        for (QWidget *w : item)
            tata->addWidget(w);
        tata->addStretch(1);
        // Read before the old content is taken out, since the range, and the value with it, may
        // shrink then. On restoring, the bar clamps it, so a row that became shorter shows its
        // end.
        const int posisi = baris_->horizontalScrollBar()->value();
        if (QWidget *lama = baris_->takeWidget()) {
            lama->hide();
            // Deleted only once control is back in the event loop: a rebuild set off from a card's
            // own click must not destroy that card while its handler still runs.
            lama->deleteLater();
        }
        baris_->setWidget(isi);
        baris_->horizontalScrollBar()->setValue(posisi);
        perbarui();
    }

protected:
    void resizeEvent(QResizeEvent *) override {
        // At a width of 600 the row spans 6 to 594 and the right arrow 570 to 600, so an arrow
        // covers 24 px of the row. In a row 96 high the arrows start at y = 33.
        baris_->setGeometry(lewatPanah, 0, width() - 2 * lewatPanah, height());
        const int y = (height() - sisiPanah) / 2;
        kiri_->move(0, y);
        kanan_->move(width() - sisiPanah, y);
        perbarui();
    }

private:
    void geser(int arah) {
        QScrollBar *batang = baris_->horizontalScrollBar();
        // A click during a slide starts afresh from where the row is now, and the end is counted
        // from there too, not from the end of the earlier slide. With 100 as the value and 300 as
        // the maximum, right ends at 300 and left at 0.
        geser_.stop();
        geser_.setStartValue(batang->value());
        geser_.setEndValue(std::clamp(batang->value() + arah * langkahPanah, 0, batang->maximum()));
        geser_.start();
    }

    void perbarui() {
        const QScrollBar *batang = baris_->horizontalScrollBar();
        // Before the first content or a real width the bar says nothing useful, so both arrows
        // stay hidden.
        const bool laidOut = baris_->widget() && baris_->viewport()->width() > 0;
        // One pixel of slack at either end. With a maximum of 500 the left arrow shows from 2 on
        // and the right one up to 498; a row that fits has a maximum of 0 and shows neither.
        kiri_->setVisible(laidOut && batang->value() > 1);
        kanan_->setVisible(laidOut && batang->value() < batang->maximum() - 1);
        kiri_->raise();
        kanan_->raise();
    }

    BarisGulir *baris_;
    TombolIkon *kiri_;
    TombolIkon *kanan_;
    QPropertyAnimation geser_;
};

// The accent's light square with a wrench in its dark colour.
class KotakIkon : public QWidget {
public:
    KotakIkon(const Aksen &aksen, QWidget *induk)
        : QWidget(induk)
        , aksen_(aksen) {
        setFixedSize(sisiKotakIkon, sisiKotakIkon);
    }

protected:
    void paintEvent(QPaintEvent *) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(aksen_.lembut);
        p.drawRoundedRect(QRectF(rect()), 9, 9);
        // 7 + 16 + 7 fills the 30 px of sisiKotakIkon; a change of that constant has to be carried
        // over here to keep the wrench centred.
        ikon_garis::lukis(p, QRectF(7, 7, 16, 16), aksen_.tua, gambarKunciInggris);
    }

private:
    Aksen aksen_;
};

// One open work order of the strip, in its stage's accent; outlined while it is the
// bill on screen.
class KartuWo : public QWidget {
public:
    // The card takes its content once, here. Later only the outline can change, through aturAktif;
    // any other change of the work order needs a new card.
    KartuWo(const WorkOrder &wo, bool aktif, std::function<void()> bukaNota,
            std::function<void()> lihat, QWidget *induk)
        : QWidget(induk)
        , kode_(wo.kode)
        , aksen_(lencana::aksenTahap(wo.tahap))
        , aktif_(aktif) {
        setObjectName(QStringLiteral("kartu-wo"));
        setProperty("kode", wo.kode);
        setProperty("aktif", aktif);
        setFixedSize(lebarKartu, tinggiBaris);
        const Palet &w = palet();
        auto *kolom = new QVBoxLayout(this);
        kolom->setContentsMargins(12, 12, 12, 12);
        kolom->setSpacing(0);

        auto *atas = new QHBoxLayout;
        atas->setSpacing(10);
        atas->addWidget(new KotakIkon(aksen_, this));
        auto *teks = new QVBoxLayout;
        teks->setSpacing(1);
        auto *kode = new bagian_shell::TeksSebaris(wo.kode, AppTheme::font(13, 800), w.teks, this);
        kode->setObjectName(QStringLiteral("kode-wo"));
        teks->addWidget(kode);
        auto *kendaraan =
            new bagian_shell::TeksSebaris(wo.plat + QStringLiteral(" · ") + wo.kendaraan,
                                          AppTheme::font(11.5, 500), w.teksRedup, this);
        kendaraan->setObjectName(QStringLiteral("kendaraan-wo"));
        teks->addWidget(kendaraan);
        atas->addLayout(teks, 1);
        kolom->addLayout(atas);
        kolom->addStretch(1);

        auto *bawah = new QHBoxLayout;
        bawah->setSpacing(6);
        auto *tahap = new lencana::Lencana(work_order::labelTahap(wo.tahap), aksen_, this);
        tahap->setObjectName(QStringLiteral("tahap-wo"));
        bawah->addWidget(tahap);
        auto *item = new QLabel(QString::number(wo.items.size()) + QStringLiteral(" item"), this);
        item->setObjectName(QStringLiteral("jumlah-item-wo"));
        AppTheme::aturTeks(item, 11.5, 600, w.teksRedup);
        bawah->addWidget(item);
        bawah->addStretch(1);
        // The stage decides label, object name, style and handler together: a card at siapBayar
        // opens the bill, one at any other stage leads to the queue.
        const bool siap = wo.tahap == TahapWo::siapBayar;
        auto *tombol =
            new QPushButton(siap ? QStringLiteral("Buka Nota") : QStringLiteral("Lihat"), this);
        tombol->setObjectName(siap ? QStringLiteral("buka-nota") : QStringLiteral("lihat"));
        tombol->setFocusPolicy(Qt::NoFocus);
        tombol->setCursor(Qt::PointingHandCursor);
        AppTheme::aturJenis(tombol, siap ? JenisTombol::isi : JenisTombol::garis);
        // The card is of a fixed width: its label must not be what gives way.
        tombol->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        // Only the callback that was chosen is moved into the connection; the other goes away with
        // the parameters.
        connect(tombol, &QPushButton::clicked, this, siap ? std::move(bukaNota) : std::move(lihat));
        bawah->addWidget(tombol);
        kolom->addLayout(bawah);
    }

    const QString &kode() const { return kode_; }
    void aturAktif(bool aktif) {
        // segarkanAktif calls this on all the cards, so those that keep their state are not
        // repainted.
        if (aktif_ == aktif)
            return;
        aktif_ = aktif;
        setProperty("aktif", aktif);
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        constexpr qreal tebal = 1.5;
        p.setPen(aktif_ ? QPen(aksen_.utama, tebal) : QPen(Qt::NoPen));
        p.setBrush(palet().permukaan);
        // Half of the stroke lies outside the path, so the path is drawn 0.75 px in. This holds
        // without an outline as well, which keeps the card the same size when it is switched on or
        // off.
        const qreal tepi = tebal / 2;
        p.drawRoundedRect(QRectF(rect()).adjusted(tepi, tepi, -tepi, -tepi), radiusKartu,
                          radiusKartu);
    }

private:
    QString kode_;
    Aksen aksen_;
    bool aktif_;
};

// The open work orders, the ready-to-pay ones first, each group in the shared list's order.
QList<WorkOrder> woTerbuka(const QList<WorkOrder> &semua) {
    QList<WorkOrder> hasil;
    for (const WorkOrder &wo : semua)
        if (wo.tahap != TahapWo::selesai && wo.tahap != TahapWo::dibatalkan)
            hasil.append(wo);
    // The stable form keeps the order within both groups, which a plain partition may not. In
    // progress A, ready B, cancelled C, ready D comes out as B, D, A.
    std::stable_partition(hasil.begin(), hasil.end(),
                          [](const WorkOrder &wo) { return wo.tahap == TahapWo::siapBayar; });
    return hasil;
}

// After a click on the strip or the warning, or a dialog they opened, the cashier goes on
// typing in the catalogue search.
void fokusCari(KasirDesktop *layar) {
    // Accepts null, so callers can pass a QPointer whose screen is gone. A hidden screen is left
    // alone, so that it does not draw the focus away from the one shown.
    if (layar && layar->kolomCari() && layar->isVisible())
        layar->kolomCari()->medan()->setFocus(Qt::OtherFocusReason);
}

} // namespace

// ---- the bay strip ------------------------------------------------------------------

struct StripAntrean::Isi {
    explicit Isi(KasirDesktop &l)
        : layar(l) {}

    KasirDesktop &layar;
    lencana::Lencana *jumlah = nullptr;
    TombolIkon *muatUlang = nullptr; // server mode only
    TombolIkon *ciut = nullptr;
    GulirPanah *baris = nullptr;
    // The work orders the present cards were built from, which segarkanDaftar compares with the
    // new list.
    QList<WorkOrder> tampil;
    // Not owned: the cards belong to the content of the row. The list must be emptied before that
    // content is replaced.
    QList<KartuWo *> kartu;
    bool ciutkan = false;
    // Runs exactly while the ring is shown, so segarkanMuat also reads it as the state on display.
    QTimer putar;
    int sudut = 0;
};

StripAntrean::StripAntrean(KasirDesktop &layar, QWidget *induk)
    : QWidget(induk)
    , isi_(new Isi(layar)) {
    setObjectName(QStringLiteral("strip-antrean"));
    setStyleSheet(gayaRingkas());
    auto *kolom = new QVBoxLayout(this);
    kolom->setContentsMargins(0, 0, 0, 0);
    kolom->setSpacing(8);
    // Made before the title row although it stands below it: buatBarisJudul ends by calling
    // aturCiut, which uses it.
    isi_->baris = new GulirPanah(tinggiBaris, this);
    kolom->addWidget(buatBarisJudul());
    kolom->addWidget(isi_->baris);

    isi_->putar.setInterval(60);
    connect(&isi_->putar, &QTimer::timeout, this, [this] {
        // Steps of 30 degrees every 60 ms make 12 frames, a full turn in 720 ms. The reload button
        // needs no check here, as segarkanMuat starts the timer only if there is one.
        isi_->sudut = (isi_->sudut + 30) % 360;
        isi_->muatUlang->aturGambar(cincin(isi_->sudut));
    });
    wo_state::daftarWo().dengar(this, [this] { segarkanDaftar(); });
    wo_api::keadaanWo().dengar(this, [this] { segarkanMuat(); });
    connect(&layar, &KasirDesktop::draftDiganti, this, [this] { segarkanAktif(); });
    // Takes over the state as it stands now. Both calls need the title row, which created the
    // badge and the reload button they write to.
    segarkanMuat();
    segarkanDaftar();
}

// Defined here, where Isi is a complete type; the unique_ptr in the header could not delete it
// there.
StripAntrean::~StripAntrean() = default;

QWidget *StripAntrean::buatBarisJudul() {
    const Palet &w = palet();
    auto *judulBaris = new QWidget(this);
    judulBaris->setObjectName(QStringLiteral("judul-antrean"));
    auto *baris = new QHBoxLayout(judulBaris);
    // The same inset as the card row has in GulirPanah, so that the title lines up with the first
    // card.
    baris->setContentsMargins(lewatPanah, 0, lewatPanah, 0);
    baris->setSpacing(8);
    auto *judul = new QLabel(QStringLiteral("Antrean Bay"), judulBaris);
    AppTheme::aturTeks(judul, 13.5, 800, w.teks);
    baris->addWidget(judul);
    isi_->jumlah = new lencana::Lencana(QString(), Aksen::merah(), judulBaris);
    isi_->jumlah->setObjectName(QStringLiteral("jumlah-antrean"));
    baris->addWidget(isi_->jumlah);
    baris->addStretch(1);

    KasirDesktop *layar = &isi_->layar;
    if (layar->online()) {
        // When the screen is not online this pointer stays null, which segarkanMuat takes as
        // nothing to show.
        isi_->muatUlang = new TombolIkon(sisiMuatUlang, 17, gambarMuatUlang, judulBaris);
        isi_->muatUlang->setObjectName(QStringLiteral("muat-ulang-antrean"));
        isi_->muatUlang->setToolTip(QStringLiteral("Muat ulang antrean"));
        connect(isi_->muatUlang, &QAbstractButton::clicked, this,
                [] { tugas::jalankan(wo_api::muatUlangWo(true)); });
        baris->addWidget(isi_->muatUlang);
    }
    auto *semua = new QPushButton(QStringLiteral("Lihat semua"), judulBaris);
    semua->setObjectName(QStringLiteral("lihat-semua-antrean"));
    semua->setFocusPolicy(Qt::NoFocus);
    semua->setCursor(Qt::PointingHandCursor);
    AppTheme::aturJenis(semua, JenisTombol::teks);
    connect(semua, &QPushButton::clicked, this, [layar] { layar->lihatAntrean(); });
    baris->addWidget(semua);

    // Created without a drawing; aturCiut(false) below supplies the chevron and tooltip before the
    // button is first painted.
    isi_->ciut = new TombolIkon(sisiToggle, 18, {}, judulBaris);
    isi_->ciut->setObjectName(QStringLiteral("ciut-antrean"));
    connect(isi_->ciut, &QAbstractButton::clicked, this, [this] { aturCiut(!isi_->ciutkan); });
    baris->addWidget(isi_->ciut);
    aturCiut(false);
    return judulBaris;
}

void StripAntrean::segarkanDaftar() {
    QList<WorkOrder> terbuka = woTerbuka(wo_state::daftarWo().nilai());
    setVisible(!terbuka.isEmpty());
    isi_->jumlah->setText(QString::number(terbuka.size()) + QStringLiteral(" unit"));
    // Equal lists, order included, keep their cards and with them a running slide and the hover
    // state. The bill on screen may still have changed, so the outlines are brought up to date.
    if (terbuka == isi_->tampil) {
        segarkanAktif();
        return;
    }
    isi_->tampil = std::move(terbuka);
    // Dropped before aturItem schedules the old cards for deletion, so that segarkanAktif can
    // never reach one of them.
    isi_->kartu.clear();
    QList<QWidget *> item;
    // Empty for a bill without a work order. An empty optional equals no code, so no card is
    // outlined then.
    const std::optional<QString> &kodeTampil = isi_->layar.draft().kodeWo();
    QPointer<KasirDesktop> layar(&isi_->layar);
    for (const WorkOrder &wo : std::as_const(isi_->tampil)) {
        auto *kartu = new KartuWo(
            wo, kodeTampil == wo.kode,
            [layar, wo] {
                if (!layar)
                    return;
                // The handler holds its own copy of the work order. Loading it may take the screen
                // away, which fokusCari copes with, as the QPointer then gives null.
                layar->muatWo(wo);
                fokusCari(layar);
            },
            [layar, kode = wo.kode] {
                if (!layar)
                    return;
                // The choice is stored before the switch, so it is already in place when the queue
                // comes up.
                wo_state::woDipilihAntrean().setel(kode);
                layar->lihatAntrean();
            },
            nullptr);
        isi_->kartu.append(kartu);
        item.append(kartu);
    }
    isi_->baris->aturItem(item);
}

void StripAntrean::segarkanAktif() {
    // Compared with each card in turn, so the old outline goes and the new one appears in the same
    // pass.
    const std::optional<QString> &kode = isi_->layar.draft().kodeWo();
    for (KartuWo *kartu : std::as_const(isi_->kartu))
        kartu->aturAktif(kode == kartu->kode());
}

void StripAntrean::segarkanMuat() {
    TombolIkon *tombol = isi_->muatUlang;
    if (!tombol)
        return;
    const bool memuat = wo_api::keadaanWo().nilai().memuat;
    tombol->setEnabled(!memuat);
    // A notice that does not change the loading state ends here; otherwise each one would throw
    // the ring back to its first frame.
    if (memuat == isi_->putar.isActive())
        return;
    isi_->sudut = 0;
    if (memuat) {
        isi_->putar.start();
        // The first frame is set at once, since the timer delivers its own only after 60 ms.
        tombol->aturGambar(cincin(0));
    } else {
        isi_->putar.stop();
        tombol->aturGambar(gambarMuatUlang);
    }
}

// Hides only the card row. The title row stays, and with it the button to open it again; its
// chevron points down while collapsed and up while open.
void StripAntrean::aturCiut(bool ciut) {
    isi_->ciutkan = ciut;
    isi_->baris->setVisible(!ciut);
    isi_->ciut->aturGambar(chevron(ciut ? QPointF(0, 1) : QPointF(0, -1)));
    isi_->ciut->setToolTip(ciut ? QStringLiteral("Buka antrean bay")
                                : QStringLiteral("Ciutkan antrean bay"));
    isi_->ciut->setProperty("ciut", ciut);
}

// ---- the no-cash-session warning ------------------------------------------------------

PeringatanShift::PeringatanShift(QWidget *induk)
    : QWidget(induk) {
    setObjectName(QStringLiteral("peringatan-shift"));
    setStyleSheet(gayaRingkas());
    const Aksen &kuning = Aksen::kuning();
    auto *baris = new QHBoxLayout(this);
    baris->setContentsMargins(14, 6, 8, 6);
    baris->setSpacing(10);
    baris->addWidget(new ikon_garis::Label(gambarInfo, kuning.tua, 18, this));
    auto *teks = new QLabel(QStringLiteral("Belum ada shift. Penjualan tunai belum tercatat di kas "
                                           "shift — buka shift dulu."),
                            this);
    teks->setObjectName(QStringLiteral("teks-peringatan-shift"));
    teks->setWordWrap(true);
    AppTheme::aturTeks(teks, 12.5, 600, kuning.tua);
    baris->addWidget(teks, 1);
    auto *buka = new QPushButton(QStringLiteral("Buka shift"), this);
    buka->setObjectName(QStringLiteral("buka-shift"));
    buka->setFocusPolicy(Qt::NoFocus);
    buka->setCursor(Qt::PointingHandCursor);
    AppTheme::aturJenis(buka, JenisTombol::teks);
    connect(buka, &QPushButton::clicked, this, [this] {
        // The lambda captures nothing and takes the banner as a parameter: parameters are kept in
        // the coroutine's frame, while captures would vanish with the temporary lambda at the
        // first suspension.
        tugas::jalankan([](QPointer<PeringatanShift> diri) -> QCoro::Task<void> {
            co_await dialog_shift::tampilkanShiftKas(diri);
            // If the banner was destroyed during the dialog, this is null, the loop does not run
            // and fokusCari gets null. Otherwise the parents are climbed until the cashier screen
            // is found.
            QWidget *w = diri;
            while (w && !qobject_cast<KasirDesktop *>(w))
                w = w->parentWidget();
            fokusCari(qobject_cast<KasirDesktop *>(w));
        }(this));
    });
    baris->addWidget(buka);

    shift_state::shiftAktif().dengar(this, [this] { perbarui(); });
    sesi::penggunaAktif().dengar(this, [this] { perbarui(); });
    perbarui();
}

void PeringatanShift::perbarui() {
    // Both conditions are needed: with a shift active, or for a user who may not manage one, the
    // banner is hidden and the layout gives its space away.
    setVisible(!shift_state::shiftAktif().nilai() && dialog_shift::bisaKelolaShift());
}

void PeringatanShift::paintEvent(QPaintEvent *) {
    const Aksen &kuning = Aksen::kuning();
    rakit::lukisKotak(this, kuning.lembut, denganAlfa(kuning.utama, 0.45), 12);
}
