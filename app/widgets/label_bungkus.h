#pragma once
// A plain-text label that wraps and keeps the heights it measured for the last few widths
// asked. A list of hundreds of rows asks each row again, at several widths, on every
// layout pass, and a bare QLabel lays its text out anew for each answer.

#include <QLabel>

class LabelBungkus : public QLabel {
public:
    explicit LabelBungkus(const QString &teks, QWidget *induk = nullptr);

    int heightForWidth(int lebar) const override;

protected:
    void changeEvent(QEvent *e) override;

private:
    struct Ukuran {
        int lebar = -1;
        int tinggi = 0;
    };

    void lupakan() const;

    mutable Ukuran ingat_[8];
    mutable int berikut_ = 0;
    mutable QString teks_;
};
