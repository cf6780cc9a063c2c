#pragma once
// Lays its items out left to right at their size hints and wraps them onto further
// rows: chips and tiles whose number the data decides.

#include <QLayout>
#include <QList>

class TataAlir : public QLayout {
public:
    TataAlir(QWidget *induk, int jarak);
    ~TataAlir() override;

    void addItem(QLayoutItem *item) override { item_.append(item); }
    int count() const override { return static_cast<int>(item_.size()); }
    QLayoutItem *itemAt(int i) const override { return item_.value(i); }
    QLayoutItem *takeAt(int i) override;
    Qt::Orientations expandingDirections() const override { return {}; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int lebar) const override { return susun(QRect(0, 0, lebar, 0), false); }
    QSize sizeHint() const override { return minimumSize(); }
    QSize minimumSize() const override;
    void setGeometry(const QRect &r) override;

private:
    // The height the items take in `r`; places them there when `pasang`.
    int susun(const QRect &r, bool pasang) const;

    QList<QLayoutItem *> item_;
    int jarak_;
};
