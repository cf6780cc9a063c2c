#pragma once
// A part that paints its own fixed texts, icons and hairlines, each placed by the part's
// layouts as if it were a widget of its own. A QLabel, an icon widget or a one-pixel frame
// costs its creation, a style-sheet polish, several measurements of its text and a paint of
// its own; a painted item costs one measurement and its drawing, in the same pixels.

#include <QWidget>
#include <functional>

class QLayoutItem;

class WadahLukis : public QWidget {
public:
    explicit WadahLukis(QWidget *induk = nullptr);

    // `teks` on one line, drawn where and as a plain-text QLabel with `font` in `warna` (no
    // word wrap) would draw it in the same place of the layout. Add it with addItem or
    // insertItem to a layout that lays out in this widget.
    QLayoutItem *teks(const QString &teks, const QFont &font, const QColor &warna);
    // A square of `sisi` drawn by `lukis` where a fixed-size widget would be: at the left of
    // its place, centred in its height.
    QLayoutItem *gambar(int sisi, std::function<void(QPainter &, const QRectF &)> lukis);
    // A hairline of `warna` across its place, one pixel high.
    QLayoutItem *garis(const QColor &warna);

protected:
    void paintEvent(QPaintEvent *e) override;
};
