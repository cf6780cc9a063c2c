#pragma once
// Line icons painted by the screens themselves: drawn on a 24-unit grid with round
// caps, in one colour, so they scale to any size and follow the theme's colours.

#include <QColor>
#include <QIcon>
#include <QRectF>
#include <functional>

class QPainter;

namespace ikon_garis {

// Paints into `kotak` what `gambar` draws on the 24-unit grid, with the pen of `warna`.
void lukis(QPainter &p, const QRectF &kotak, const QColor &warna,
           const std::function<void(QPainter &)> &gambar);
// An icon of `ukuran` pixels painted by `lukisDi` into the given square; drawn at twice
// the size so that it stays sharp on high-density screens.
QIcon buat(int ukuran, const std::function<void(QPainter &, const QRectF &)> &lukisDi);

} // namespace ikon_garis
