/*
 * Draws line icons as vector strokes on a 24 by 24 grid and delivers them as a QIcon or as a small
 * widget. A drawing function sets only shapes; lukis() prepares the painter's scale, pen and empty
 * brush before calling it. ikon() and the first Label constructor wrap such a function in lukis(),
 * while buat() and the second constructor take one that draws straight into a given box.
 */
#include "widgets/ikon_garis.h"

#include <QPainter>
#include <QPixmap>
#include <QPolygonF>
#include <cmath>
#include <numbers>

namespace ikon_garis {

namespace {
constexpr qreal grid = 24;
constexpr qreal tebalGaris = 1.8;
} // namespace

// The scale also applies to the pen: a box of 48 doubles the grid, so the line of 1.8 comes out
// 3.6 wide. save() and restore() keep whatever the drawing changes from reaching the caller.
void lukis(QPainter &p, const QRectF &kotak, const QColor &warna,
           const std::function<void(QPainter &)> &gambar) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.translate(kotak.topLeft());
    p.scale(kotak.width() / grid, kotak.height() / grid);
    p.setPen(QPen(warna, tebalGaris, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    gambar(p);
    p.restore();
}

// Needs at least one point, as the first is read without a check.
QPainterPath garisPatah(std::initializer_list<QPointF> titik, bool tutup) {
    QPainterPath jalur;
    auto it = titik.begin();
    jalur.moveTo(*it);
    for (++it; it != titik.end(); ++it)
        jalur.lineTo(*it);
    if (tutup)
        jalur.closeSubpath();
    return jalur;
}

QPainterPath busurAtas(const QRectF &kotak) {
    QPainterPath jalur;
    // Moves to the arc's left end first; otherwise arcTo() would draw a line there from the
    // origin. The negative sweep then runs clockwise over the top to the right end.
    jalur.arcMoveTo(kotak, 180);
    jalur.arcTo(kotak, 180, -180);
    return jalur;
}

void titik(QPainter &p, QPointF pusat, qreal jari) {
    p.save();
    // Takes the pen's colour before the pen is switched off, so the dot matches the lines.
    p.setBrush(p.pen().color());
    p.setPen(Qt::NoPen);
    p.drawEllipse(pusat, jari, jari);
    p.restore();
}

std::function<void(QPainter &)> cincin(int sudut, const QRectF &lingkar) {
    return [sudut, lingkar](QPainter &p) {
        QPen pena = p.pen();
        pena.setWidthF(2.4);
        p.setPen(pena);
        // Qt counts arcs in sixteenths of a degree, anticlockwise, so the minus sign makes a
        // growing sudut turn the ring clockwise. The span is 270 degrees, leaving a quarter open.
        p.drawArc(lingkar, -sudut * 16, 270 * 16);
    };
}

QIcon buat(int ukuran, const std::function<void(QPainter &, const QRectF &)> &lukisDi) {
    constexpr qreal kerapatan = 2;
    // A size of 24 gives a pixmap of 48 by 48 pixels, but lukisDi still draws in a box of 24.
    QPixmap peta(QSize(ukuran, ukuran) * kerapatan);
    peta.setDevicePixelRatio(kerapatan);
    peta.fill(Qt::transparent);
    QPainter p(&peta);
    lukisDi(p, QRectF(0, 0, ukuran, ukuran));
    p.end();
    return QIcon(peta);
}

QIcon ikon(std::function<void(QPainter &)> gambar, const QColor &warna, int ukuran) {
    return buat(ukuran, [gambar = std::move(gambar), warna](QPainter &p, const QRectF &kotak) {
        lukis(p, kotak, warna, gambar);
    });
}

void gambarTambah(QPainter &p) {
    p.drawLine(QPointF(12, 5), QPointF(12, 19));
    p.drawLine(QPointF(5, 12), QPointF(19, 12));
}

void gambarSilang(QPainter &p) {
    p.drawLine(QPointF(6.5, 6.5), QPointF(17.5, 17.5));
    p.drawLine(QPointF(17.5, 6.5), QPointF(6.5, 17.5));
}

void gambarPutar(QPainter &p) {
    // drawPolygon() closes the shape itself, and the empty brush leaves it an outline.
    p.drawPolygon(QPolygonF({QPointF(8, 5.5), QPointF(18.5, 12), QPointF(8, 18.5)}));
}

void gambarJamPasir(QPainter &p) {
    p.drawLine(QPointF(6, 3.5), QPointF(18, 3.5));
    p.drawLine(QPointF(6, 20.5), QPointF(18, 20.5));
    p.drawPolyline(QPolygonF({QPointF(7.5, 3.5), QPointF(7.5, 7), QPointF(12, 12), QPointF(7.5, 17),
                              QPointF(7.5, 20.5)}));
    p.drawPolyline(QPolygonF({QPointF(16.5, 3.5), QPointF(16.5, 7), QPointF(12, 12),
                              QPointF(16.5, 17), QPointF(16.5, 20.5)}));
}

void gambarCentangBulat(QPainter &p) {
    p.drawEllipse(QPointF(12, 12), 9, 9);
    p.drawPolyline(QPolygonF({QPointF(8, 12.3), QPointF(10.8, 15), QPointF(16, 9.3)}));
}

void gambarKasir(QPainter &p) {
    p.drawRoundedRect(QRectF(3.5, 11, 17, 9.5), 1.5, 1.5);
    p.drawRect(QRectF(6.5, 4, 8, 4.5));
    p.drawLine(QPointF(10.5, 8.5), QPointF(10.5, 11));
    p.drawLine(QPointF(7, 15.5), QPointF(17, 15.5));
}

void gambarLencana(QPainter &p) {
    QPolygonF bintang;
    // 16 points, 22.5 degrees apart, alternate between radius 9.4 and 7.6, which gives eight tips;
    // the first lies at (21.4, 12).
    for (int i = 0; i < 16; ++i) {
        const double sudut = i * std::numbers::pi / 8;
        const double r = i % 2 ? 7.6 : 9.4;
        bintang << QPointF(12 + r * std::cos(sudut), 12 + r * std::sin(sudut));
    }
    p.drawPolygon(bintang);
    p.drawPolyline(QPolygonF({QPointF(8.6, 12.2), QPointF(11, 14.6), QPointF(15.6, 9.6)}));
}

void gambarBlokir(QPainter &p) {
    p.drawEllipse(QPointF(12, 12), 8.5, 8.5);
    // Each end lies about 8.49 from the centre, so the stroke meets the ring of radius 8.5.
    p.drawLine(QPointF(6, 18), QPointF(18, 6));
}

void gambarPrinter(QPainter &p) {
    p.drawRect(QRectF(7, 3.5, 10, 5));
    p.drawRoundedRect(QRectF(3.5, 8.5, 17, 8.5), 1.5, 1.5);
    p.drawRect(QRectF(7, 13.5, 10, 7));
}

void gambarPensil(QPainter &p) {
    p.drawPolygon(QPolygonF({QPointF(4.5, 19.5), QPointF(5.5, 15), QPointF(15.5, 5),
                             QPointF(19, 8.5), QPointF(9, 18.5)}));
    p.drawLine(QPointF(13, 7.5), QPointF(16.5, 11));
}

Label::Label(std::function<void(QPainter &)> gambar, const QColor &warna, int ukuran,
             QWidget *induk)
    : Label(
          ukuran,
          [gambar = std::move(gambar), warna](QPainter &p, const QRectF &kotak) {
              lukis(p, kotak, warna, gambar);
          },
          induk) {}

Label::Label(int ukuran, std::function<void(QPainter &, const QRectF &)> lukisDi, QWidget *induk)
    : QWidget(induk)
    , lukisDi_(std::move(lukisDi)) {
    setFixedSize(ukuran, ukuran);
    // Clicks pass through to the widget beneath, so an icon laid over a button does not block it.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void Label::paintEvent(QPaintEvent *) {
    QPainter p(this);
    lukisDi_(p, QRectF(rect()));
}

} // namespace ikon_garis
