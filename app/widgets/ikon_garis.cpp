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
