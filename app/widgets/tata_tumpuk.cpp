/*
 * Stacks items in a column, with susun doing both the measuring and the placing. Heights asked by
 * width go through tinggi_, which holds only while the items stay as they are; adding, taking or
 * changing one has to pass through invalidate.
 */
#include "widgets/tata_tumpuk.h"

#include <QWidget>
#include <algorithm>
#include <utility>

namespace {

// An item that wraps is asked for its height at this width; the others give the height of their
// size hint.
int tinggiItem(const QLayoutItem *item, int lebar) {
    return item->hasHeightForWidth() ? item->heightForWidth(lebar) : item->sizeHint().height();
}

} // namespace

TataTumpuk::TataTumpuk(QWidget *induk, int jarak)
    : QLayout(induk)
    , jarak_(jarak) {
    setContentsMargins(0, 0, 0, 0);
}

TataTumpuk::~TataTumpuk() {
    while (QLayoutItem *item = TataTumpuk::takeAt(0))
        delete item;
}

void TataTumpuk::addItem(QLayoutItem *item) {
    item_.append(item);
    invalidate();
}

QLayoutItem *TataTumpuk::takeAt(int i) {
    if (i < 0 || i >= item_.size())
        return nullptr;
    invalidate();
    return item_.takeAt(i);
}

int TataTumpuk::heightForWidth(int lebar) const {
    return tinggi_.untuk(lebar, [this](int l) { return susun(l, {}, false); });
}

// As wide as the widest item wants, as tall as the items are at that width.
QSize TataTumpuk::sizeHint() const {
    int lebar = 0;
    for (const QLayoutItem *item : item_)
        if (!item->isEmpty())
            lebar = std::max(lebar, item->sizeHint().width());
    return {lebar, heightForWidth(lebar)};
}

QSize TataTumpuk::minimumSize() const {
    QSize s(0, 0);
    int tampil = 0;
    for (const QLayoutItem *item : item_) {
        if (item->isEmpty())
            continue;
        const QSize m = item->minimumSize();
        s = {std::max(s.width(), m.width()), s.height() + m.height()};
        ++tampil;
    }
    // Gaps lie only between items that show: three of them at a spacing of 8 add 16, and none or
    // one adds nothing.
    s.rheight() += std::max(0, tampil - 1) * jarak_;
    return s;
}

void TataTumpuk::invalidate() {
    // The remembered heights go first, so that a layout pass started by the base class measures
    // afresh.
    tinggi_.lupakan();
    QLayout::invalidate();
}

void TataTumpuk::setGeometry(const QRect &r) {
    QLayout::setGeometry(r);
    // The height of `r` is not passed on, which is what lets items run past it instead of
    // shrinking.
    susun(r.width(), r.topLeft(), true);
}

int TataTumpuk::susun(int lebar, QPoint atas, bool pasang) const {
    int y = 0;
    bool pertama = true;
    for (QLayoutItem *item : item_) {
        if (item->isEmpty())
            continue;
        if (!std::exchange(pertama, false))
            y += jarak_;
        const int tinggi = tinggiItem(item, lebar);
        if (pasang)
            item->setGeometry(QRect(atas.x(), atas.y() + y, lebar, tinggi));
        y += tinggi;
    }
    return y;
}
