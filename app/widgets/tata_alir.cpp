/*
 * Flows items into rows. One pass, susun, serves both measuring and placing, so the height
 * promised by heightForWidth breaks rows just where setGeometry does at the same width.
 */
#include "widgets/tata_alir.h"

#include <QWidget>
#include <algorithm>

TataAlir::TataAlir(QWidget *induk, int jarak)
    : QLayout(induk)
    , jarak_(jarak) {
    setContentsMargins(0, 0, 0, 0);
}

TataAlir::~TataAlir() {
    while (QLayoutItem *item = TataAlir::takeAt(0))
        delete item;
}

QLayoutItem *TataAlir::takeAt(int i) {
    return i >= 0 && i < item_.size() ? item_.takeAt(i) : nullptr;
}

QSize TataAlir::minimumSize() const {
    QSize s(0, 0);
    for (const QLayoutItem *item : item_)
        if (!item->isEmpty())
            s = s.expandedTo(item->minimumSize());
    return s;
}

void TataAlir::setGeometry(const QRect &r) {
    QLayout::setGeometry(r);
    susun(r, true);
}

int TataAlir::susun(const QRect &r, bool pasang) const {
    int x = r.x();
    int y = r.y();
    int tinggiBaris = 0;
    for (QLayoutItem *item : item_) {
        if (item->isEmpty())
            continue;
        const QSize s = item->sizeHint().boundedTo(QSize(r.width(), QWIDGETSIZE_MAX));
        // The first item of a row never wraps, even when it fills the width. At width 100 and
        // spacing 8, items of 40 start at 0 and 48; the third would end at 136 and starts a new
        // row.
        if (x > r.x() && x + s.width() > r.x() + r.width()) {
            x = r.x();
            y += tinggiBaris + jarak_;
            tinggiBaris = 0;
        }
        if (pasang)
            item->setGeometry(QRect(QPoint(x, y), s));
        x += s.width() + jarak_;
        tinggiBaris = std::max(tinggiBaris, s.height());
    }
    return y + tinggiBaris - r.y();
}
