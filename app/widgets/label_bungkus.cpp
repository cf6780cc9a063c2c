/*
 * Answers height questions from remembered heights, which are dropped when the text, font or style
 * changes. Setting a label's text calls no virtual method, so a new text is noticed by comparison
 * at the next question.
 */
#include "widgets/label_bungkus.h"

#include <QEvent>

LabelBungkus::LabelBungkus(const QString &teks, QWidget *induk)
    : QLabel(teks, induk) {
    setTextFormat(Qt::PlainText);
    setWordWrap(true);
}

int LabelBungkus::heightForWidth(int lebar) const {
    if (text() != teks_) {
        teks_ = text();
        ingat_.lupakan();
    }
    return ingat_.untuk(lebar, [this](int l) { return QLabel::heightForWidth(l); });
}

void LabelBungkus::changeEvent(QEvent *e) {
    if (e->type() == QEvent::FontChange || e->type() == QEvent::StyleChange)
        ingat_.lupakan();
    QLabel::changeEvent(e);
}
