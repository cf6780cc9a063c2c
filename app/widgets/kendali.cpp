/*
 * Paints small controls from the current palette and handles their mouse and keyboard input. In
 * the buttons built on TombolLukis a click changes nothing by itself: it runs a callback with an
 * index, and the owner answers by calling atur or tampilkan, which set the checked state that
 * painting reads. BarisChip adds a scroll area whose scroll bar is the one source for its arrows:
 * the animation moves the bar, and the bar's signals lead to perbarui. Sakelar stands apart, as it
 * toggles itself on a click. Putaran runs its animation between its show and hide events.
 */
#include "widgets/kendali.h"

#include "theme/aksen.h"
#include "theme/app_theme.h"
#include "widgets/ikon_garis.h"
#include "widgets/rakit.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <algorithm>

namespace {

// Pixels scrolled by one press of an arrow.
constexpr int langkahChip = 220;
constexpr int slotPanah = 24;
constexpr int jarakChip = 7;

using rakit::palet;

void gambarKiri(QPainter &p) {
    p.drawPolyline(QPolygonF({QPointF(14.5, 6.5), QPointF(9, 12), QPointF(14.5, 17.5)}));
}

void gambarKanan(QPainter &p) {
    p.drawPolyline(QPolygonF({QPointF(9.5, 6.5), QPointF(15, 12), QPointF(9.5, 17.5)}));
}

// A chevron in a round hover area; it keeps its place when hidden.
class TombolPanah : public TombolLukis {
public:
    TombolPanah(bool kiri, QWidget *induk)
        : TombolLukis(induk)
        , gambar_(kiri ? gambarKiri : gambarKanan) {
        setFixedSize(slotPanah, slotPanah);
        QSizePolicy tetap = sizePolicy();
        // Without this, hiding an arrow would widen the scroll area, change the scroll range and
        // so call perbarui again from its own result.
        tetap.setRetainSizeWhenHidden(true);
        setSizePolicy(tetap);
    }

protected:
    void paintEvent(QPaintEvent *) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        if (disorot()) {
            p.setPen(Qt::NoPen);
            p.setBrush(palet().latarHalaman);
            p.drawEllipse(QRectF(rect()));
        }
        // The inset of 3 on each side leaves 18 of the 24 pixels for the chevron.
        ikon_garis::lukis(p, QRectF(rect()).adjusted(3, 3, -3, -3), palet().teksKedua, gambar_);
    }

private:
    void (*gambar_)(QPainter &);
};

// One segment of a SakelarDua: its icon and label.
class TombolSegmen : public TombolLukis {
public:
    TombolSegmen(const SakelarDua::Segmen &isi, QWidget *induk)
        : TombolLukis(induk)
        , gambar_(isi.gambar) {
        setText(isi.teks);
        setObjectName(isi.nama);
        setFont(AppTheme::font(12, 700));
    }

    QSize sizeHint() const override {
        // Must agree with paintEvent, which starts the text at 12 + lebarIkon(). With an icon and
        // a label 50 wide this gives 12 + 22 + 50 + 12 = 96.
        return {12 + lebarIkon() + fontMetrics().horizontalAdvance(text()) + 12, 28};
    }

protected:
    void paintEvent(QPaintEvent *) override {
        const Palet &w = palet();
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // Selection wins over hover, so a selected segment looks the same under the pointer.
        if (terpilih() || disorot()) {
            p.setPen(Qt::NoPen);
            p.setBrush(terpilih() ? Aksen::merah().lembut : w.latarHalaman);
            p.drawRoundedRect(QRectF(rect()), height() / 2.0, height() / 2.0);
        }
        const QColor warna = terpilih() ? Aksen::merah().tua : w.teksKedua;
        if (gambar_)
            ikon_garis::lukis(p, QRectF(12, (height() - ukuranIkon) / 2.0, ukuranIkon, ukuranIkon),
                              warna, gambar_);
        p.setPen(warna);
        p.setFont(font());
        p.drawText(QRect(12 + lebarIkon(), 0, width(), height()), Qt::AlignLeft | Qt::AlignVCenter,
                   text());
    }

private:
    static constexpr int ukuranIkon = 16;
    // The icon and a gap of 6, or nothing for a segment of text only, whose label then moves to
    // the left padding.
    int lebarIkon() const { return gambar_ ? ukuranIkon + 6 : 0; }
    void (*gambar_)(QPainter &);
};

// A sideways scroll area that lets the row's background through.
QScrollArea *gulirMendatar(QWidget *isi, QWidget *induk) {
    auto *gulir = new QScrollArea(induk);
    gulir->setFocusPolicy(Qt::NoFocus);
    gulir->setFrameShape(QFrame::NoFrame);
    // Stretches the content to the viewport when there is room to spare; the stretches in
    // BarisChip's layout need that to align the chips.
    gulir->setWidgetResizable(true);
    gulir->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    gulir->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    gulir->setWidget(isi);
    // Has to follow setWidget, which turns the background fill of its widget on.
    isi->setAutoFillBackground(false);
    gulir->viewport()->setAutoFillBackground(false);
    return gulir;
}

} // namespace

// ---- TombolLukis -----------------------------------------------------------------------------

TombolLukis::TombolLukis(QWidget *induk)
    : QAbstractButton(induk) {
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus);
}

void TombolLukis::aturTerpilih(bool terpilih) {
    // Comes first, as setChecked is ignored on a button that is not checkable. A button never
    // passed through here stays a plain push button.
    setCheckable(true);
    setChecked(terpilih);
}

void TombolLukis::keyPressEvent(QKeyEvent *e) {
    if (e->key() != Qt::Key_Return && e->key() != Qt::Key_Enter) {
        QAbstractButton::keyPressEvent(e);
        return;
    }
    // A repeat is swallowed rather than passed on: the accept below covers it too, so a held Enter
    // does not reach the parent widget.
    if (!e->isAutoRepeat())
        click();
    e->accept();
}

void TombolLukis::changeEvent(QEvent *e) {
    QAbstractButton::changeEvent(e);
    // Set on each change of the enabled state, so a cursor given to the button from outside is
    // lost at the next one.
    if (e->type() == QEvent::EnabledChange)
        setCursor(isEnabled() ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void TombolLukis::enterEvent(QEnterEvent *e) {
    QAbstractButton::enterEvent(e);
    // disorot reads the pointer's position while painting, so entering and leaving need nothing
    // but a repaint.
    update();
}

void TombolLukis::leaveEvent(QEvent *e) {
    QAbstractButton::leaveEvent(e);
    update();
}

void lukisCincinFokus(QPainter &p, const QRectF &kotak, qreal radius) {
    QColor cincin = palet().primer;
    cincin.setAlphaF(0.45);
    p.setPen(QPen(cincin, 2));
    p.setBrush(Qt::NoBrush);
    // The pen is 2 wide and centred on its path, so an inset of 1 puts the ring's outer edge
    // exactly on the edge of `kotak`.
    p.drawRoundedRect(kotak.adjusted(1, 1, -1, -1), radius, radius);
}

void TombolLukis::lukisFokus(QPainter &p, const QRectF &kotak, qreal radius) const {
    if (hasFocus())
        lukisCincinFokus(p, kotak, radius);
}

// ---- Chip ------------------------------------------------------------------------------------

Chip::Chip(const QString &teks, QWidget *induk)
    : TombolLukis(induk) {
    setText(teks);
    setFont(AppTheme::font(12, 600));
    setFixedHeight(tinggi);
}

QSize Chip::sizeHint() const {
    // 13 pixels of padding on each side of the text.
    return {fontMetrics().horizontalAdvance(text()) + 26, tinggi};
}

void Chip::paintEvent(QPaintEvent *) {
    const Palet &w = palet();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Half of the selected border's width of 1.2, so the stroke is not cut off at the widget's
    // edge.
    const QRectF kotak = QRectF(rect()).adjusted(0.6, 0.6, -0.6, -0.6);
    if (terpilih()) {
        p.setPen(QPen(w.primer, 1.2));
        p.setBrush(Aksen::merah().lembut);
    } else {
        p.setPen(QPen(w.garisChip, 1));
        p.setBrush(disorot() ? w.latarHalaman : w.permukaan);
    }
    p.drawRoundedRect(kotak, kotak.height() / 2, kotak.height() / 2);
    p.setPen(terpilih() ? Aksen::merah().tua : w.teksKedua);
    p.setFont(font());
    p.drawText(rect(), Qt::AlignCenter, text());
}

// ---- BarisChip -------------------------------------------------------------------------------

BarisChip::BarisChip(std::function<void(int)> pilih, const QString &namaPanah, QWidget *induk)
    : QWidget(induk)
    , pilih_(std::move(pilih))
    , kiri_(new TombolPanah(true, this))
    , kanan_(new TombolPanah(false, this))
    , tata_(new QHBoxLayout) {
    kiri_->setObjectName(namaPanah + QStringLiteral("-kiri"));
    kanan_->setObjectName(namaPanah + QStringLiteral("-kanan"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setMinimumWidth(0);
    // Made without a parent; setWidget in gulirMendatar hands it to the scroll area, which then
    // owns it.
    auto *isi = new QWidget;
    isi->setLayout(tata_);
    tata_->setContentsMargins(0, 1, 0, 1);
    tata_->setSpacing(jarakChip);
    // The two stretches stay the first and last items, with the chips inserted between them. The
    // one with factor 1 takes the spare width: at the start that is the left one, which pushes the
    // chips to the right.
    tata_->addStretch(1);
    tata_->addStretch(0);
    gulir_ = gulirMendatar(isi, this);
    // The 2 extra pixels are the layout's margins of 1 above and below the chips.
    gulir_->setFixedHeight(Chip::tinggi + 2);
    gulir_->setMinimumWidth(0);
    auto *baris = new QHBoxLayout(this);
    baris->setContentsMargins(0, 0, 0, 0);
    baris->setSpacing(2);
    baris->addWidget(kiri_);
    baris->addWidget(gulir_, 1);
    baris->addWidget(kanan_);
    gulir_->hide();
    kiri_->hide();
    kanan_->hide();

    QScrollBar *batang = gulir_->horizontalScrollBar();
    geser_.setTargetObject(batang);
    geser_.setPropertyName("value");
    geser_.setDuration(200);
    geser_.setEasingCurve(QEasingCurve::OutCubic);
    // The value changes on scrolling, the range when the chips or the width change; either can
    // alter which arrows are needed.
    connect(batang, &QScrollBar::valueChanged, this, [this] { perbarui(); });
    connect(batang, &QScrollBar::rangeChanged, this, [this] { perbarui(); });
    connect(kiri_, &QAbstractButton::clicked, this, [this] { geser(-1); });
    connect(kanan_, &QAbstractButton::clicked, this, [this] { geser(1); });
}

void BarisChip::aturRataKanan(bool kanan) {
    tata_->setStretch(0, kanan ? 1 : 0);
    // The last item is the closing stretch however many chips there are, as bangun inserts before
    // it.
    tata_->setStretch(tata_->count() - 1, kanan ? 0 : 1);
}

// An unchanged list keeps its chips and scroll position and just moves the selection. An index
// outside the list, such as -1, clears the selection.
void BarisChip::atur(const QList<Isi> &chip, int dipilih) {
    if (chip != isi_)
        bangun(chip);
    Chip *baru = nullptr;
    for (qsizetype i = 0; i < chip_.size(); ++i) {
        chip_[i]->aturTerpilih(i == dipilih);
        if (i == dipilih)
            baru = chip_[i];
    }
    // A chip chosen at the edge of the row comes fully into view.
    if (baru && baru != terpilih_ && terpilih_)
        QTimer::singleShot(0, baru, [this, baru] { gulir_->ensureWidgetVisible(baru, 8, 0); });
    // Stored after the comparison above, which needs the previous choice. bangun sets it to null,
    // so the first selection in a rebuilt row does not scroll. The timer has the chip as its
    // context, so it is dropped if that chip is deleted first.
    terpilih_ = baru;
}

void BarisChip::mulaiUlang() {
    // A running animation would go on writing its own values over the 0 set next.
    geser_.stop();
    gulir_->horizontalScrollBar()->setValue(0);
}

QSize BarisChip::sizeHint() const {
    // No width is asked for, so a long row of chips scrolls instead of widening the screen; the
    // expanding policy takes what the layout offers.
    return {0, Chip::tinggi + 2};
}

QSize BarisChip::minimumSizeHint() const {
    return {0, Chip::tinggi + 2};
}

void BarisChip::bangun(const QList<Isi> &chip) {
    isi_ = chip;
    // Later: the click that brought the new list may come from one of them.
    for (Chip *c : std::as_const(chip_)) {
        // Hidden at once, so the layout gives the old chip no room while it waits for deletion.
        c->hide();
        c->deleteLater();
    }
    chip_.clear();
    // The old chip is about to be deleted, and atur would otherwise compare against a dangling
    // pointer.
    terpilih_ = nullptr;
    const bool ada = !isi_.isEmpty();
    gulir_->setVisible(ada);
    if (!ada) {
        kiri_->hide();
        kanan_->hide();
        // perbarui returns early for an empty row, so the arrows and their remembered state are
        // reset here.
        bisaKiri_ = bisaKanan_ = false;
        return;
    }
    QWidget *wadah = gulir_->widget();
    for (qsizetype i = 0; i < isi_.size(); ++i) {
        auto *c = new Chip(isi_[i].teks, wadah);
        c->setObjectName(isi_[i].nama);
        // The index stays right for the chip's whole life, because any change of the list rebuilds
        // all chips.
        connect(c, &QAbstractButton::clicked, this, [this, i] { pilih_(int(i)); });
        tata_->insertWidget(tata_->count() - 1, c);
        c->show();
        chip_.append(c);
    }
    // Called directly, as the new chips may leave the range as it was and then no signal comes. If
    // the layout changes the range later, rangeChanged calls it again.
    perbarui();
}

void BarisChip::geser(int arah) {
    QScrollBar *batang = gulir_->horizontalScrollBar();
    // Kept within the bar's range. With value 100 and maximum 250, a step right aims at 320 and
    // ends at 250, and a step left aims at -120 and ends at 0.
    const int tujuan = std::clamp(batang->value() + arah * langkahChip, 0, batang->maximum());
    geser_.stop();
    // Starts from where the bar stands now, so a second press during the animation carries on
    // without a jump. The target counts from that place too, not from the end of the interrupted
    // step.
    geser_.setStartValue(batang->value());
    geser_.setEndValue(tujuan);
    geser_.start();
}

void BarisChip::perbarui() {
    if (isi_.isEmpty())
        return;
    const QScrollBar *batang = gulir_->horizontalScrollBar();
    // One pixel of slack at both ends: with a maximum of 250 the left arrow shows from 2 on and
    // the right one up to 248. If everything fits, the maximum is 0 and neither shows.
    const bool kiri = batang->value() > 1;
    const bool kanan = batang->value() < batang->maximum() - 1;
    // The arrows' real visibility is compared as well as the remembered flags, so an arrow hidden
    // or shown elsewhere is still put right. isVisibleTo answers correctly even while the row
    // itself is not on screen.
    if (kiri == bisaKiri_ && kanan == bisaKanan_ && kiri_->isVisibleTo(this) == kiri &&
        kanan_->isVisibleTo(this) == kanan)
        return;
    bisaKiri_ = kiri;
    bisaKanan_ = kanan;
    kiri_->setVisible(kiri);
    kanan_->setVisible(kanan);
}

// ---- SakelarDua ------------------------------------------------------------------------------

SakelarDua::SakelarDua(const Segmen &pertama, const Segmen &kedua, std::function<void(int)> pilih,
                       QWidget *induk)
    : QWidget(induk)
    , segmen_{new TombolSegmen(pertama, this), new TombolSegmen(kedua, this)} {
    auto *tata = new QHBoxLayout(this);
    tata->setContentsMargins(3, 3, 3, 3);
    tata->setSpacing(2);
    for (int i = 0; i < 2; ++i) {
        tata->addWidget(segmen_[i]);
        // Each connection keeps its own copy of `pilih`. The selection does not move here; the
        // owner has to call tampilkan.
        connect(segmen_[i], &QAbstractButton::clicked, this, [pilih, i] { pilih(i); });
    }
    // The first segment starts selected without `pilih` being called.
    tampilkan(0);
}

void SakelarDua::tampilkan(int dipilih) {
    // Must be 0 or 1: any other value would be stored and leave both segments unselected.
    dipilih_ = dipilih;
    segmen_[0]->aturTerpilih(dipilih == 0);
    segmen_[1]->aturTerpilih(dipilih == 1);
}

void SakelarDua::paintEvent(QPaintEvent *) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(palet().garisLembut, 1));
    p.setBrush(palet().permukaan);
    // Half the pen's width, so the outline of 1 lies wholly inside the widget.
    const QRectF kotak = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    p.drawRoundedRect(kotak, kotak.height() / 2, kotak.height() / 2);
}

// ---- Sakelar ---------------------------------------------------------------------------------

Sakelar::Sakelar(const QString &teks, QWidget *induk)
    : QAbstractButton(induk) {
    setText(teks);
    setCheckable(true);
    setFont(AppTheme::font(13, 600));
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    // A bare switch keeps to its track's size; one with a caption takes the row's width, which
    // sets the track apart at the far right.
    setSizePolicy(teks.isEmpty() ? QSizePolicy::Fixed : QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QSize Sakelar::sizeHint() const {
    const int teks = text().isEmpty() ? 0 : fontMetrics().horizontalAdvance(text()) + jarak;
    // The 4 leaves 2 pixels on either side. A caption 60 wide gives 60 + 12 + 40 + 4 = 116, a bare
    // switch 44. The height is at least 22 + 8 = 30, more for a taller font.
    return {teks + lebarTrek + 4, qMax(tinggiTrek + 8, fontMetrics().height())};
}

void Sakelar::paintEvent(QPaintEvent *) {
    const Palet &w = palet();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Measured from the right edge, so the track stays at the end however wide the control
    // becomes.
    const QRectF trek(width() - lebarTrek - 2, (height() - tinggiTrek) / 2.0, lebarTrek,
                      tinggiTrek);
    p.setPen(isEnabled() ? w.teks : w.petunjuk);
    p.drawText(QRectF(0, 0, trek.left() - jarak, height()), Qt::AlignLeft | Qt::AlignVCenter,
               text());
    if (hasFocus()) {
        QColor cincinFokus = w.primer;
        cincinFokus.setAlphaF(0.35);
        p.setPen(QPen(cincinFokus, 2));
        p.setBrush(Qt::NoBrush);
        const QRectF luar = trek.adjusted(-2.5, -2.5, 2.5, 2.5);
        p.drawRoundedRect(luar, luar.height() / 2, luar.height() / 2);
    }
    const qreal r = trek.height() / 2;
    if (isChecked()) {
        p.setPen(Qt::NoPen);
        p.setBrush(w.primer);
    } else {
        p.setPen(QPen(w.garis, 1.5));
        p.setBrush(w.latarHalaman);
    }
    p.drawRoundedRect(trek, r, r);
    // With a track 22 high r is 11, so the knob's radius is 8 when on and 6 when off. Its centre
    // lies r from the track's end in both states, which keeps it concentric with the rounded cap.
    const qreal jari = isChecked() ? r - 3 : r - 5;
    const QPointF pusat(isChecked() ? trek.right() - r : trek.left() + r, trek.center().y());
    p.setPen(Qt::NoPen);
    p.setBrush(isChecked() ? w.diAtasPrimer : w.garis);
    p.drawEllipse(pusat, jari, jari);
}

// ---- Putaran ---------------------------------------------------------------------------------

Putaran::Putaran(int ukuran, QColor warna, QWidget *induk)
    : QWidget(induk)
    , warna_(std::move(warna))
    , putar_(new QVariantAnimation(this)) {
    setFixedSize(ukuran, ukuran);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    putar_->setStartValue(0.0);
    putar_->setEndValue(360.0);
    putar_->setDuration(900);
    // Loops until it is stopped, which hideEvent does, so a hidden ring causes no repaints.
    putar_->setLoopCount(-1);
    connect(putar_, &QVariantAnimation::valueChanged, this, [this] { update(); });
}

void Putaran::showEvent(QShowEvent *) {
    putar_->start();
}

void Putaran::hideEvent(QHideEvent *) {
    putar_->stop();
}

void Putaran::paintEvent(QPaintEvent *) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(warna_, 2.2, Qt::SolidLine, Qt::RoundCap));
    // drawArc counts in sixteenths of a degree, counter-clockwise when positive; the minus sign
    // makes the ring turn clockwise. At 90 degrees the start is -1440.
    const int mulai = -qRound(putar_->currentValue().toDouble() * 16);
    // The inset of 2 leaves room for half the pen, 1.1. The span of 270 degrees keeps a quarter
    // open, without which the turning could not be seen.
    p.drawArc(QRectF(rect()).adjusted(2, 2, -2, -2), mulai, 270 * 16);
}
