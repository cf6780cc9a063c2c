/*
 * Gives its mark and texts to the layout as painted items, so that only the badge is a child
 * widget. The layout made in the constructor places them; paintEvent draws the box and the radio
 * mark, then has wadah_lukis::lukisIsi draw the items where the layout put them. The selected
 * state is set from outside through aturTerpilih, which asks for the repaint; a click does not
 * change it by itself.
 */
#include "widgets/pilihan_kartu.h"

#include "theme/app_theme.h"
#include "widgets/rakit.h"
#include "widgets/wadah_lukis.h"

#include <QHBoxLayout>
#include <QPaintEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace pilihan_kartu {

using rakit::palet;

PilihanKartu::PilihanKartu(Tanda tanda, const QString &judul, const QString &sub, QWidget *lencana,
                           QWidget *induk)
    : QAbstractButton(induk) {
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    setText(judul);
    auto *baris = new QHBoxLayout(this);
    // The 36 at the right keep the content off the radio ring: paintEvent centres it 20 from the
    // edge with a radius of 8, so it starts about 28 from the edge.
    baris->setContentsMargins(10, 6, 36, 6);
    baris->setSpacing(10);
    baris->addItem(wadah_lukis::gambar(this, 34, std::move(tanda)));
    auto *kolom = new QVBoxLayout;
    kolom->setSpacing(1);
    kolom->addItem(new TeksLukis(this, judul, AppTheme::font(12.5, 700), palet().teks,
                                 TeksLukis::Bentuk::potong));
    if (!sub.isEmpty())
        kolom->addItem(new TeksLukis(this, sub, AppTheme::font(11, 500), palet().teksRedup,
                                     TeksLukis::Bentuk::potong));
    baris->addLayout(kolom, 1);
    if (lencana) {
        lencana->setParent(this);
        lencana->setAttribute(Qt::WA_TransparentForMouseEvents);
        baris->addWidget(lencana);
    }
}

void PilihanKartu::aturTerpilih(bool terpilih) {
    if (terpilih_ == terpilih)
        return;
    terpilih_ = terpilih;
    setProperty("terpilih", terpilih);
    update();
}

void PilihanKartu::paintEvent(QPaintEvent *e) {
    {
        // The block ends this painter before the next begins, as a widget takes one active painter
        // at a time.
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QColor tepi = terpilih_ ? palet().primer : palet().garisLembut;
        const qreal tebal = terpilih_ ? 1.5 : 1;
        p.setPen(QPen(tepi, tebal));
        p.setBrush(palet().permukaan);
        // Moved in by half the pen, 0.75 for a width of 1.5, so that the whole stroke lies inside
        // the widget.
        p.drawRoundedRect(QRectF(rect()).adjusted(tebal / 2, tebal / 2, -tebal / 2, -tebal / 2), 12,
                          12);
        const QPointF pusat(width() - 20, height() / 2.0);
        p.setPen(QPen(terpilih_ ? palet().primer : palet().petunjuk, 1.5));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(pusat, 8, 8);
        if (terpilih_) {
            p.setPen(Qt::NoPen);
            p.setBrush(palet().primer);
            p.drawEllipse(pusat, 4.5, 4.5);
        }
    }
    // The mark and texts as their own widgets would paint them, each with a new painter.
    QPainter p(this);
    wadah_lukis::lukisIsi(p, layout(), e->rect());
}

} // namespace pilihan_kartu
