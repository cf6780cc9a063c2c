#pragma once
// A plain-text label that wraps and keeps the heights it measured for the last few widths
// asked. A list of hundreds of rows asks each row again, at several widths, on every
// layout pass, and a bare QLabel lays its text out anew for each answer.

#include "utils/ingat_tinggi.h"

#include <QLabel>

class LabelBungkus : public QLabel {
public:
    explicit LabelBungkus(const QString &teks, QWidget *induk = nullptr);

    int heightForWidth(int lebar) const override;

protected:
    void changeEvent(QEvent *e) override;

private:
    IngatTinggi<8> ingat_;
    mutable QString teks_;
};
