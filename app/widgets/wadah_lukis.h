#pragma once
// A part that paints its own fixed texts, icons and hairlines, each placed by the part's
// layouts as if it were a widget of its own. A QLabel, an icon widget or a one-pixel frame
// costs its creation, a style-sheet polish, several measurements of its text and a paint of
// its own; a painted item costs one measurement and its drawing, in the same pixels.

#include <QLayoutItem>
#include <QStaticText>
#include <QWidget>
#include <functional>
#include <optional>

// One line of plain text, shaped and laid out once: measured as a plain QLabel measures it, and
// painted as QPainter::drawText paints it at the left of a rectangle, centred on its height (a
// rectangle it does not fit cuts it off). Measured and then painted, a text was shaped twice.
class BarisTeks {
public:
    BarisTeks(const QString &teks, const QFont &font);

    QSize ukuran() const { return ukuran_; }
    void lukis(QPainter &p, const QRect &r, const QColor &warna) const;

private:
    QFont font_;
    QStaticText statis_;
    qreal tinggi_;
    QSize ukuran_;
};

// A text painted by the part whose layout holds it.
class TeksLukis : public QLayoutItem {
public:
    enum class Bentuk {
        // As a plain-text QLabel without word wrap: as wide as the text, never narrower.
        utuh,
        // One line as wide as its place, cut with an ellipsis where it does not fit, as
        // bagian_layar::LabelPotong.
        potong,
    };

    TeksLukis(QWidget *wadah, QString teks, const QFont &font, QColor warna, Bentuk bentuk);

    const QString &teks() const { return teks_; }
    // A new text, painted in its place; a new size is laid out as a label's would be.
    void aturTeks(const QString &teks);

    void lukis(QPainter &p) const;

    QSize sizeHint() const override { return ukuran_; }
    QSize minimumSize() const override;
    QSize maximumSize() const override;
    Qt::Orientations expandingDirections() const override { return {}; }
    bool isEmpty() const override { return false; }
    QRect geometry() const override { return tempat_; }
    void setGeometry(const QRect &r) override;

private:
    QSize ukur();

    QWidget *wadah_;
    QString teks_;
    QFont font_;
    QColor warna_;
    Bentuk bentuk_;
    // The whole text laid out once, measured and drawn from it (made before ukuran_); none for
    // a text that is cut to its place.
    std::optional<BarisTeks> sebaris_;
    QSize ukuran_;
    QRect tempat_;
};

// For a widget that paints its own face under the items (a card, a button).
namespace wadah_lukis {
// As WadahLukis::gambar, painted by `wadah`.
QLayoutItem *gambar(QWidget *wadah, int sisi,
                    std::function<void(QPainter &, const QRectF &)> lukis);
// Paints the painted items of `tata` and the layouts in it that meet `daerah`.
void lukisIsi(QPainter &p, const QLayout *tata, const QRect &daerah);
} // namespace wadah_lukis

class WadahLukis : public QWidget {
public:
    explicit WadahLukis(QWidget *induk = nullptr);

    // `teks` drawn where and as the widget `bentuk` names (a plain-text QLabel with `font` in
    // `warna`, no word wrap, unless said otherwise) would draw it in the same place of the
    // layout. Add it with addItem or insertItem to a layout that lays out in this widget.
    TeksLukis *teks(const QString &teks, const QFont &font, const QColor &warna,
                    TeksLukis::Bentuk bentuk = TeksLukis::Bentuk::utuh);
    // A square of `sisi` drawn by `lukis` where a fixed-size widget would be: at the left of
    // its place, centred in its height.
    QLayoutItem *gambar(int sisi, std::function<void(QPainter &, const QRectF &)> lukis);
    // A hairline of `warna` across its place, one pixel high.
    QLayoutItem *garis(const QColor &warna);

protected:
    void paintEvent(QPaintEvent *e) override;
};
