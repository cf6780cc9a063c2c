#pragma once
// Lays its items out top to bottom at the full width, each at its own height for that width:
// a long list of rows that grows by a page.
//
// A box layout given less height than its items need squeezes them, and a list shown inside
// a scroll area is given the height it had until the scroll area grows it, one pass later:
// every row above a new page would be made shorter and then taller again, its lines placed
// twice. Here the items keep their heights (whatever does not fit is clipped until the list
// grows), so the rows above a new page keep their places and are not laid out again.

#include "utils/ingat_tinggi.h"

#include <QLayout>
#include <QList>

class TataTumpuk : public QLayout {
public:
    TataTumpuk(QWidget *induk, int jarak);
    ~TataTumpuk() override;

    void addItem(QLayoutItem *item) override;
    int count() const override { return static_cast<int>(item_.size()); }
    QLayoutItem *itemAt(int i) const override { return item_.value(i); }
    QLayoutItem *takeAt(int i) override;
    Qt::Orientations expandingDirections() const override { return {}; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int lebar) const override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    void invalidate() override;
    void setGeometry(const QRect &r) override;

private:
    // The height the items take at `lebar`; placed from `atas` when `pasang`.
    int susun(int lebar, QPoint atas, bool pasang) const;

    QList<QLayoutItem *> item_;
    int jarak_;
    IngatTinggi<4> tinggi_;
};
