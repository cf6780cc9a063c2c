#include "widgets/label_bungkus.h"

#include <QEvent>
#include <algorithm>
#include <iterator>

LabelBungkus::LabelBungkus(const QString &teks, QWidget *induk)
    : QLabel(teks, induk) {
    setTextFormat(Qt::PlainText);
    setWordWrap(true);
}

int LabelBungkus::heightForWidth(int lebar) const {
    if (text() != teks_) {
        teks_ = text();
        lupakan();
    }
    for (const Ukuran &u : ingat_)
        if (u.lebar == lebar)
            return u.tinggi;
    const int tinggi = QLabel::heightForWidth(lebar);
    ingat_[berikut_] = {lebar, tinggi};
    berikut_ = (berikut_ + 1) % static_cast<int>(std::size(ingat_));
    return tinggi;
}

void LabelBungkus::changeEvent(QEvent *e) {
    if (e->type() == QEvent::FontChange || e->type() == QEvent::StyleChange)
        lupakan();
    QLabel::changeEvent(e);
}

void LabelBungkus::lupakan() const {
    std::fill(std::begin(ingat_), std::end(ingat_), Ukuran{});
}
