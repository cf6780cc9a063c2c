/*
 * Layout items that have a size and a place but no widget behind them. The layout calls
 * setGeometry, which stores the place and marks the old and new areas of the holding widget for
 * repaint; that widget's paintEvent then walks its layouts with lukisIsi, and each item that meets
 * the dirty area draws itself with the shared painter. Items keep a plain pointer to the holding
 * widget, so they must not outlive it, and they belong to the layout once added. A text that
 * changes size finds its own layout to have it laid out again.
 */
#include "widgets/wadah_lukis.h"

#include <QFontMetrics>
#include <QLayout>
#include <QPaintEvent>
#include <QPainter>
#include <QStaticText>

namespace {

// Puts an item of at most `maks` where a widget would lie in `r` (at the left, centred in its
// height); a move repaints where it was and where it goes, as a child widget's move would.
void tempatkan(QWidget *wadah, QRect &tempat, const QRect &r, const QSize &maks) {
    const QSize s = r.size().boundedTo(maks);
    // Centred in the height: an item 34 high in a place of 50 lies 8 below its top.
    const QRect baru(QPoint(r.x(), r.y() + (r.height() - s.height()) / 2), s);
    if (baru == tempat)
        return;
    wadah->update(tempat);
    wadah->update(baru);
    tempat = baru;
}

// An item other than a text that the widget holding its layout paints.
class Butir : public QLayoutItem {
public:
    explicit Butir(QWidget *wadah)
        : wadah_(wadah) {}

    virtual void lukis(QPainter &p) const = 0;

    Qt::Orientations expandingDirections() const override { return {}; }
    bool isEmpty() const override { return false; }
    QRect geometry() const override { return tempat_; }
    void setGeometry(const QRect &r) override { tempatkan(wadah_, tempat_, r, maximumSize()); }

protected:
    QWidget *wadah_;
    QRect tempat_;
};

class ButirGambar : public Butir {
public:
    ButirGambar(QWidget *wadah, int sisi, std::function<void(QPainter &, const QRectF &)> lukis)
        : Butir(wadah)
        , sisi_(sisi)
        , lukis_(std::move(lukis)) {}

    // Equal hint, minimum and maximum make the square a fixed size, so a layout does not stretch
    // or squeeze it.
    QSize sizeHint() const override { return {sisi_, sisi_}; }
    QSize minimumSize() const override { return sizeHint(); }
    QSize maximumSize() const override { return sizeHint(); }

    void lukis(QPainter &p) const override {
        // The function draws from 0,0 whatever the place is. Save and restore keep its pen, brush
        // and shift from reaching the items painted next with the same painter.
        p.save();
        p.translate(tempat_.topLeft());
        lukis_(p, QRectF(0, 0, sisi_, sisi_));
        p.restore();
    }

private:
    int sisi_;
    std::function<void(QPainter &, const QRectF &)> lukis_;
};

class ButirGaris : public Butir {
public:
    ButirGaris(QWidget *wadah, QColor warna)
        : Butir(wadah)
        , warna_(std::move(warna)) {}

    QSize sizeHint() const override { return {0, 1}; }
    QSize minimumSize() const override { return {0, 1}; }
    // With no limit on the width but one on the height, the line spans its place and stays one
    // pixel high.
    QSize maximumSize() const override { return {QWIDGETSIZE_MAX, 1}; }

    void lukis(QPainter &p) const override { p.fillRect(tempat_, warna_); }

private:
    QColor warna_;
};

// The layout under `tata` that holds `item`, or null.
QLayout *tataDari(QLayout *tata, const QLayoutItem *item) {
    for (int i = 0; i < tata->count(); ++i) {
        QLayoutItem *anak = tata->itemAt(i);
        if (anak == item)
            return tata;
        if (QLayout *l = anak->layout())
            if (QLayout *hasil = tataDari(l, item))
                return hasil;
    }
    return nullptr;
}

} // namespace

void wadah_lukis::lukisIsi(QPainter &p, const QLayout *tata, const QRect &daerah) {
    for (int i = 0; i < tata->count(); ++i) {
        QLayoutItem *item = tata->itemAt(i);
        // A nested layout is entered even when its own rectangle misses the area, since its items
        // are tested one by one. An item that wraps a real widget matches none of the casts below
        // and paints itself.
        if (!item->geometry().intersects(daerah) && !item->layout())
            continue;
        if (const auto *t = dynamic_cast<const TeksLukis *>(item))
            t->lukis(p);
        else if (const auto *b = dynamic_cast<const Butir *>(item))
            b->lukis(p);
        else if (const QLayout *anak = item->layout())
            lukisIsi(p, anak, daerah);
    }
}

QLayoutItem *wadah_lukis::gambar(QWidget *wadah, int sisi,
                                 std::function<void(QPainter &, const QRectF &)> lukis) {
    return new ButirGambar(wadah, sisi, std::move(lukis));
}

BarisTeks::BarisTeks(const QString &teks, const QFont &font)
    : font_(font)
    , statis_(teks)
    // The line's own height, as drawText centres it.
    , tinggi_(QFontMetricsF(font).height()) {
    statis_.setTextFormat(Qt::PlainText);
    // Lays the text out in this font now, so that the size read next is the one it will be drawn
    // with.
    statis_.prepare(QTransform(), font_);
    // Rounded outwards to whole pixels, so a width of 41.3 counts as 42 and the text is not cut.
    ukuran_ = QRectF(QPointF(0, 0), statis_.size()).toAlignedRect().size();
}

void BarisTeks::lukis(QPainter &p, const QRect &r, const QColor &warna) const {
    // The clip, with its save and restore, is paid for only by a text that does not fit.
    const bool potong = ukuran_.width() > r.width() || ukuran_.height() > r.height();
    if (potong) {
        p.save();
        p.setClipRect(r, Qt::IntersectClip);
    }
    p.setFont(font_);
    p.setPen(warna);
    p.drawStaticText(QPointF(r.x(), r.y() + (r.height() - tinggi_) / 2), statis_);
    if (potong)
        p.restore();
}

// ukur runs in the initialiser list and reads the text, font and kind, so these must be declared
// before ukuran_. What `font` leaves unset is taken from the holding widget's font as it is at
// this moment.
TeksLukis::TeksLukis(QWidget *wadah, QString teks, const QFont &font, QColor warna, Bentuk bentuk)
    : wadah_(wadah)
    , teks_(std::move(teks))
    , font_(font.resolve(wadah->font()))
    , warna_(std::move(warna))
    , bentuk_(bentuk)
    , ukuran_(ukur()) {}

// A QLabel's plain text measures its bounding rectangle; LabelPotong its advance and the
// font's height.
QSize TeksLukis::ukur() {
    if (bentuk_ == Bentuk::potong) {
        const QFontMetrics fm(font_);
        return {fm.horizontalAdvance(teks_) + 1, fm.height()};
    }
    sebaris_.emplace(teks_, font_);
    return sebaris_->ukuran();
}

QSize TeksLukis::minimumSize() const {
    // A cut text may shrink to no width at all; a whole one holds its full size as the minimum.
    return bentuk_ == Bentuk::potong ? QSize(0, ukuran_.height()) : ukuran_;
}

QSize TeksLukis::maximumSize() const {
    // A cut text is held to its own height and centred by tempatkan. A whole text takes its full
    // place and is centred when BarisTeks draws it.
    return {QWIDGETSIZE_MAX, bentuk_ == Bentuk::potong ? ukuran_.height() : QWIDGETSIZE_MAX};
}

void TeksLukis::setGeometry(const QRect &r) {
    tempatkan(wadah_, tempat_, r, maximumSize());
}

void TeksLukis::aturTeks(const QString &teks) {
    if (teks == teks_)
        return;
    teks_ = teks;
    wadah_->update(tempat_);
    // Measured even if the size turns out equal, because for a whole text this also rebuilds the
    // laid-out line that lukis draws.
    const QSize ukuran = ukur();
    if (ukuran == ukuran_)
        return;
    ukuran_ = ukuran;
    // Invalidates the layout that directly holds the text, so that its stored sizes are dropped
    // too. A text not yet in a layout finds none and needs nothing.
    if (QLayout *tata = wadah_->layout() ? tataDari(wadah_->layout(), this) : nullptr)
        tata->invalidate();
}

void TeksLukis::lukis(QPainter &p) const {
    if (sebaris_) {
        sebaris_->lukis(p, tempat_, warna_);
        return;
    }
    p.setFont(font_);
    p.setPen(warna_);
    // Cut at each paint to the width of the moment, so a resize needs no new measurement of the
    // item.
    p.drawText(tempat_, Qt::AlignVCenter | Qt::AlignLeft,
               QFontMetrics(font_).elidedText(teks_, Qt::ElideRight, tempat_.width()));
}

WadahLukis::WadahLukis(QWidget *induk)
    : QWidget(induk) {}

TeksLukis *WadahLukis::teks(const QString &teks, const QFont &font, const QColor &warna,
                            TeksLukis::Bentuk bentuk) {
    return new TeksLukis(this, teks, font, warna, bentuk);
}

QLayoutItem *WadahLukis::gambar(int sisi, std::function<void(QPainter &, const QRectF &)> lukis) {
    return wadah_lukis::gambar(this, sisi, std::move(lukis));
}

QLayoutItem *WadahLukis::garis(const QColor &warna) {
    return new ButirGaris(this, warna);
}

void WadahLukis::paintEvent(QPaintEvent *e) {
    if (!layout())
        return;
    QPainter p(this);
    wadah_lukis::lukisIsi(p, layout(), e->rect());
}
