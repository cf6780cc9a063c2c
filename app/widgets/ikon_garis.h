#pragma once
// Line icons painted by the screens themselves: drawn on a 24-unit grid with round
// caps, in one colour, so they scale to any size and follow the theme's colours.

#include <QColor>
#include <QIcon>
#include <QPainterPath>
#include <QRectF>
#include <QWidget>
#include <functional>
#include <initializer_list>

class QPainter;

namespace ikon_garis {

// Paints into `kotak` what `gambar` draws on the 24-unit grid, with the pen of `warna`.
void lukis(QPainter &p, const QRectF &kotak, const QColor &warna,
           const std::function<void(QPainter &)> &gambar);
// The line through `titik` in order, closed back to the first when `tutup`.
QPainterPath garisPatah(std::initializer_list<QPointF> titik, bool tutup = false);
// The upper half of the ellipse in `kotak`: a person's shoulders, a bag's handle.
QPainterPath busurAtas(const QRectF &kotak);
// A dot of radius `jari` at `pusat`, filled in the pen's colour.
void titik(QPainter &p, QPointF pusat, qreal jari);
// One frame of a busy ring: three quarters of the circle in `lingkar`, starting at `sudut`
// degrees, in a pen a little heavier than the icons' own.
std::function<void(QPainter &)> cincin(int sudut, const QRectF &lingkar);
// An icon of `ukuran` pixels painted by `lukisDi` into the given square; drawn at twice
// the size so that it stays sharp on high-density screens.
QIcon buat(int ukuran, const std::function<void(QPainter &, const QRectF &)> &lukisDi);
// An icon of `ukuran` pixels of what `gambar` draws, in `warna`.
QIcon ikon(std::function<void(QPainter &)> gambar, const QColor &warna, int ukuran = 16);

// ---- glyphs on the 24-unit grid, for `lukis` and `ikon` -------------------------------------

// "+": adding a line, an item, a record.
void gambarTambah(QPainter &p);
// "×": closing a dialog.
void gambarSilang(QPainter &p);
// The work-order actions: start or resume, wait for parts, ready to pay, to the cashier,
// a warranty claim (a rosette with a tick), cancel; and the print and edit buttons.
void gambarPutar(QPainter &p);
void gambarJamPasir(QPainter &p);
void gambarCentangBulat(QPainter &p);
void gambarKasir(QPainter &p);
void gambarLencana(QPainter &p);
void gambarBlokir(QPainter &p);
void gambarPrinter(QPainter &p);
void gambarPensil(QPainter &p);

// One icon of `ukuran` pixels square, drawn by `gambar` in `warna`, or painted by `lukisDi`
// into its square; the pointer goes through it.
class Label : public QWidget {
public:
    Label(std::function<void(QPainter &)> gambar, const QColor &warna, int ukuran,
          QWidget *induk = nullptr);
    Label(int ukuran, std::function<void(QPainter &, const QRectF &)> lukisDi,
          QWidget *induk = nullptr);

protected:
    void paintEvent(QPaintEvent *) override;

private:
    std::function<void(QPainter &, const QRectF &)> lukisDi_;
};

// One icon of a screen's own set (the enumeration `Ikon`, painted by `lukisIkon`), so that a
// set names its label once: `using LabelIkon = ikon_garis::LabelIkon<Ikon, lukis>;`.
template <typename Ikon, void (*lukisIkon)(QPainter &, Ikon, const QRectF &, const QColor &)>
class LabelIkon : public Label {
public:
    LabelIkon(Ikon ikon, int ukuran, const QColor &warna, QWidget *induk = nullptr)
        : Label(
              ukuran,
              [ikon, warna](QPainter &p, const QRectF &kotak) { lukisIkon(p, ikon, kotak, warna); },
              induk) {}
};

} // namespace ikon_garis
