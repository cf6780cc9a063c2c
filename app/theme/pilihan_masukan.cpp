/*
 * Paints the closed combo box as a rounded field with a chevron and gives it a text field's
 * height, while the choosing itself stays with QComboBox. Both size hints keep the base class's
 * width and replace only the height. Each paint reads the theme anew and picks border, fill and
 * text colour from the enabled, focus and open-list state, so nothing about the look is stored
 * here.
 */
#include "theme/pilihan_masukan.h"

#include "theme/app_theme.h"

#include <QAbstractItemView>
#include <QPainter>

namespace {

constexpr qreal lebarPanah = 10;

// A text field's height: the text, the field's inner margin of one pixel above and
// below, the theme's spacing and its border.
int tinggiMedan(const QFontMetrics &fm) {
    const GayaMasukan &m = AppTheme::terpasang().masukan;
    // At least one pixel: a border of 0.4 would round to 0 and drop out of the height.
    const int garis = qMax(1, qRound(m.garis.tebal));
    return fm.height() + 2 + m.jarakIsi.top() + m.jarakIsi.bottom() + 2 * garis;
}

} // namespace

PilihanMasukan::PilihanMasukan(QWidget *induk)
    : QComboBox(induk) {
    setCursor(Qt::PointingHandCursor);
}

QSize PilihanMasukan::sizeHint() const {
    return {QComboBox::sizeHint().width(), tinggiMedan(fontMetrics())};
}

QSize PilihanMasukan::minimumSizeHint() const {
    return {QComboBox::minimumSizeHint().width(), tinggiMedan(fontMetrics())};
}

void PilihanMasukan::paintEvent(QPaintEvent *) {
    const Tema &t = AppTheme::terpasang();
    const GayaMasukan &m = t.masukan;
    // The open list, looked up: view() would build it, on the first paint of every box.
    const auto *daftar = findChild<const QAbstractItemView *>();
    // No list is found until one has been built, and that counts as closed.
    const bool terbuka = daftar && daftar->isVisible();
    const GarisMasukan &g = !isEnabled()            ? m.garisNonaktif
                            : hasFocus() || terbuka ? m.garisFokus
                                                    : m.garis;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // A pen is centred on its outline, so the rectangle shrinks by half the border: a 2 pixel
    // border is inset by 1 and is not clipped at the widget's edge.
    const qreal separuh = g.tebal / 2;
    p.setPen(QPen(g.warna, g.tebal));
    p.setBrush(isEnabled() ? m.isi : m.isiNonaktif);
    p.drawRoundedRect(QRectF(rect()).adjusted(separuh, separuh, -separuh, -separuh), m.radius,
                      m.radius);

    // The chevron's lowest point; with lebarPanah at 10 its arms reach 5 pixels to each side and 4
    // up.
    const QPointF ujung(width() - m.jarakIsi.right() - lebarPanah / 2, height() / 2.0 + 2);
    p.setPen(QPen(t.warna.teksKedua, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPolyline(QPolygonF({ujung + QPointF(-lebarPanah / 2, -lebarPanah / 2 + 1), ujung,
                              ujung + QPointF(lebarPanah / 2, -lebarPanah / 2 + 1)}));

    // Leaves 18 pixels free beside the right padding, 10 for the chevron and 8 as a gap, so that
    // long text is cut before it reaches the arrow.
    const QRect bidang =
        rect().adjusted(m.jarakIsi.left(), 0, -(m.jarakIsi.right() + lebarPanah + 8), 0);
    const bool kosong = currentIndex() < 0;
    p.setPen(!isEnabled() ? t.warna.petunjuk : kosong ? m.petunjuk : t.warna.teks);
    p.drawText(bidang, Qt::AlignLeft | Qt::AlignVCenter,
               fontMetrics().elidedText(kosong ? placeholderText() : currentText(),
                                        Qt::ElideRight, bidang.width()));
}
