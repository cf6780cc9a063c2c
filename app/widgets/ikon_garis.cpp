#include "widgets/ikon_garis.h"

#include <QPainter>
#include <QPixmap>

namespace ikon_garis {

namespace {
constexpr qreal grid = 24;
constexpr qreal tebalGaris = 1.8;
} // namespace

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

std::function<void(QPainter &)> cincin(int sudut, const QRectF &lingkar) {
    return [sudut, lingkar](QPainter &p) {
        QPen pena = p.pen();
        pena.setWidthF(2.4);
        p.setPen(pena);
        p.drawArc(lingkar, -sudut * 16, 270 * 16);
    };
}

QIcon buat(int ukuran, const std::function<void(QPainter &, const QRectF &)> &lukisDi) {
    constexpr qreal kerapatan = 2;
    QPixmap peta(QSize(ukuran, ukuran) * kerapatan);
    peta.setDevicePixelRatio(kerapatan);
    peta.fill(Qt::transparent);
    QPainter p(&peta);
    lukisDi(p, QRectF(0, 0, ukuran, ukuran));
    p.end();
    return QIcon(peta);
}

Label::Label(std::function<void(QPainter &)> gambar, const QColor &warna, int ukuran,
             QWidget *induk)
    : QWidget(induk)
    , gambar_(std::move(gambar))
    , warna_(warna) {
    setFixedSize(ukuran, ukuran);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void Label::paintEvent(QPaintEvent *) {
    QPainter p(this);
    lukis(p, QRectF(rect()), warna_, gambar_);
}

} // namespace ikon_garis
