/*
 * Arranges equal-height cards in a grid whose height follows from its width, and wraps content in
 * a see-through scroll area. Qt asks the layout for a height at a given width, then hands it a
 * rectangle to fill; one routine answers both, so the promised height matches the placement. The
 * layout comes with a parentless host widget, which gets an owner once it is passed to the scroll
 * area.
 */
#include "screens/kasir/kisi_katalog.h"

#include "widgets/rakit.h"

#include <QPainter>
#include <algorithm>

namespace kisi_katalog {

namespace {

constexpr int lebarKartuMaks = 320;
constexpr int jarakKisi = 10;

using rakit::palet;

// Cards of one height in as many columns as fit at most 320 wide, 10 apart both ways;
// hidden cards take no place.
class TataKisi : public QLayout {
public:
    TataKisi(int tinggiKartu, QWidget *induk)
        : QLayout(induk)
        , tinggi_(tinggiKartu) {}
    ~TataKisi() override {
        // takeAt returns null once the list is empty, which ends the loop. Deleting an item leaves
        // its widget to the widget's parent.
        while (QLayoutItem *item = takeAt(0))
            delete item;
    }

    void addItem(QLayoutItem *item) override { item_.append(item); }
    int count() const override { return static_cast<int>(item_.size()); }
    QLayoutItem *itemAt(int i) const override { return item_.value(i); }
    QLayoutItem *takeAt(int i) override {
        return i >= 0 && i < item_.size() ? item_.takeAt(i) : nullptr;
    }
    Qt::Orientations expandingDirections() const override { return {}; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int lebar) const override { return susun(QRect(0, 0, lebar, 0), false); }
    QSize minimumSize() const override {
        // Margins alone, so the cards never force the host wider than the viewport, where no
        // horizontal bar would show.
        const QMargins m = contentsMargins();
        return {m.left() + m.right(), m.top() + m.bottom()};
    }
    QSize sizeHint() const override {
        const QMargins m = contentsMargins();
        const int lebar = lebarKartuMaks + m.left() + m.right();
        return {lebar, heightForWidth(lebar)};
    }
    void setGeometry(const QRect &r) override {
        QLayout::setGeometry(r);
        susun(r, true);
    }

private:
    // Lays the cards out in `r` (when `pasang`); the height they take.
    int susun(const QRect &r, bool pasang) const {
        const QMargins m = contentsMargins();
        const QRect isi = r.marginsRemoved(m);
        // Rounds up, so cards shrink below the maximum instead of leaving a gap: 968 inside the
        // margins gives 1307 / 330 = 3 columns, each (968 - 20) / 3 = 316 wide.
        const int kolom = std::max(1, (isi.width() + jarakKisi + lebarKartuMaks + jarakKisi - 1) /
                                          (lebarKartuMaks + jarakKisi));
        const int lebar = std::max(0, (isi.width() - (kolom - 1) * jarakKisi) / kolom);
        int n = 0;
        for (QLayoutItem *item : item_) {
            if (item->isEmpty())
                continue;
            if (pasang)
                item->setGeometry(QRect(isi.x() + (n % kolom) * (lebar + jarakKisi),
                                        isi.y() + (n / kolom) * (tinggi_ + jarakKisi), lebar,
                                        tinggi_));
            ++n;
        }
        // Rounds up to count a part-filled last row: 7 cards in 3 columns take 3 rows with 2 gaps.
        const int baris = (n + kolom - 1) / kolom;
        return m.top() + m.bottom() + (baris > 0 ? baris * tinggi_ + (baris - 1) * jarakKisi : 0);
    }

    int tinggi_;
    QList<QLayoutItem *> item_;
};

} // namespace

QScrollArea *gulirBening(QWidget *isi, bool mendatar, QWidget *induk) {
    auto *gulir = new QScrollArea(induk);
    // A click on the cards leaves the focus to the screen: its keys keep working.
    gulir->setFocusPolicy(Qt::NoFocus);
    gulir->setFrameShape(QFrame::NoFrame);
    gulir->setWidgetResizable(true);
    gulir->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    if (mendatar)
        gulir->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    gulir->setWidget(isi);
    // Must follow setWidget, which turns this fill on.
    isi->setAutoFillBackground(false);
    gulir->viewport()->setAutoFillBackground(false);
    return gulir;
}

QLayout *buatTataKisi(int tinggiKartu) {
    auto *tata = new TataKisi(tinggiKartu, new QWidget);
    tata->setContentsMargins(16, 14, 16, 14);
    return tata;
}

Garis::Garis(QWidget *induk)
    : QWidget(induk) {
    setFixedHeight(1);
}

void Garis::paintEvent(QPaintEvent *) {
    QPainter(this).fillRect(rect(), palet().garisLembut);
}

} // namespace kisi_katalog
