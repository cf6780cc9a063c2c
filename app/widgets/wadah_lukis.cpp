#include "widgets/wadah_lukis.h"

#include <QFontMetrics>
#include <QLayout>
#include <QPaintEvent>
#include <QPainter>

namespace {

// An item that the widget holding its layout paints. A move repaints where it was and
// where it goes, as a child widget's move would.
class Butir : public QLayoutItem {
public:
    explicit Butir(QWidget *wadah)
        : wadah_(wadah) {}

    virtual void lukis(QPainter &p) const = 0;

    bool isEmpty() const override { return false; }
    QRect geometry() const override { return tempat_; }
    void setGeometry(const QRect &r) override {
        if (r == tempat_)
            return;
        wadah_->update(tempat_);
        wadah_->update(r);
        tempat_ = r;
    }

protected:
    QWidget *wadah_;
    QRect tempat_;
};

// As a plain-text QLabel: its size is the text's, it grows but never shrinks, and the text
// is drawn on the left, centred in height, in the whole place it is given.
class ButirTeks : public Butir {
public:
    ButirTeks(QWidget *wadah, QString teks, const QFont &font, QColor warna)
        : Butir(wadah)
        , teks_(std::move(teks))
        , font_(font.resolve(wadah->font()))
        , warna_(std::move(warna))
        , ukuran_(
              QFontMetrics(font_)
                  .boundingRect(QRect(0, 0, 2000, 2000), Qt::AlignLeft | Qt::TextExpandTabs, teks_)
                  .size()) {}

    QSize sizeHint() const override { return ukuran_; }
    QSize minimumSize() const override { return ukuran_; }
    QSize maximumSize() const override { return {QWIDGETSIZE_MAX, QWIDGETSIZE_MAX}; }
    Qt::Orientations expandingDirections() const override { return {}; }

    void lukis(QPainter &p) const override {
        p.setFont(font_);
        p.setPen(warna_);
        p.drawText(tempat_,
                   Qt::AlignLeft | Qt::AlignVCenter | Qt::TextExpandTabs | Qt::TextForceLeftToRight,
                   teks_);
    }

private:
    QString teks_;
    QFont font_;
    QColor warna_;
    QSize ukuran_;
};

class ButirGambar : public Butir {
public:
    ButirGambar(QWidget *wadah, int sisi, std::function<void(QPainter &, const QRectF &)> lukis)
        : Butir(wadah)
        , sisi_(sisi)
        , lukis_(std::move(lukis)) {}

    QSize sizeHint() const override { return {sisi_, sisi_}; }
    QSize minimumSize() const override { return sizeHint(); }
    QSize maximumSize() const override { return sizeHint(); }
    Qt::Orientations expandingDirections() const override { return {}; }

    void lukis(QPainter &p) const override {
        const QPoint kiriAtas(tempat_.x(), tempat_.y() + (tempat_.height() - sisi_) / 2);
        p.save();
        p.translate(kiriAtas);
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
    QSize maximumSize() const override { return {QWIDGETSIZE_MAX, 1}; }
    Qt::Orientations expandingDirections() const override { return {}; }

    void lukis(QPainter &p) const override {
        p.fillRect(QRect(tempat_.x(), tempat_.y(), tempat_.width(), 1), warna_);
    }

private:
    QColor warna_;
};

void lukisTata(QPainter &p, const QLayout *tata, const QRect &daerah) {
    for (int i = 0; i < tata->count(); ++i) {
        QLayoutItem *item = tata->itemAt(i);
        if (const auto *b = dynamic_cast<const Butir *>(item)) {
            if (b->geometry().intersects(daerah))
                b->lukis(p);
        } else if (const QLayout *anak = item->layout()) {
            lukisTata(p, anak, daerah);
        }
    }
}

} // namespace

WadahLukis::WadahLukis(QWidget *induk)
    : QWidget(induk) {}

QLayoutItem *WadahLukis::teks(const QString &teks, const QFont &font, const QColor &warna) {
    return new ButirTeks(this, teks, font, warna);
}

QLayoutItem *WadahLukis::gambar(int sisi, std::function<void(QPainter &, const QRectF &)> lukis) {
    return new ButirGambar(this, sisi, std::move(lukis));
}

QLayoutItem *WadahLukis::garis(const QColor &warna) {
    return new ButirGaris(this, warna);
}

void WadahLukis::paintEvent(QPaintEvent *e) {
    if (!layout())
        return;
    QPainter p(this);
    lukisTata(p, layout(), e->rect());
}
