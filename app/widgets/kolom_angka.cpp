/*
 * Draws fixed text at both ends of a line edit without making it part of the value. Setting the
 * texts also reserves text margins for them, so the digits never run under what the paint step
 * adds afterwards, and the field's own text stays free of prefix and suffix.
 */
#include "widgets/kolom_angka.h"

#include "theme/app_theme.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>

KolomAngka::KolomAngka(qreal ukuran, int bobot, QWidget *induk)
    : QLineEdit(induk) {
    setFont(AppTheme::font(ukuran, bobot));
    setPlaceholderText(QStringLiteral("0"));
    setInputMethodHints(Qt::ImhFormattedNumbersOnly);
}

void KolomAngka::aturHiasan(const QString &awalan, const QString &akhiran) {
    awalan_ = awalan;
    akhiran_ = akhiran;
    // Measured with the font at the time of this call, so a later font change needs another one. A
    // suffix 10 pixels wide reserves 10 + 6 = 16 on the right.
    const QFontMetrics fm(font());
    setTextMargins(awalan.isEmpty() ? 0 : fm.horizontalAdvance(awalan), 0,
                   akhiran.isEmpty() ? 0 : fm.horizontalAdvance(akhiran) + jarakAkhiran, 0);
    update();
}

void KolomAngka::paintEvent(QPaintEvent *e) {
    QLineEdit::paintEvent(e);
    if (awalan_.isEmpty() && akhiran_.isEmpty())
        return;
    QStyleOptionFrame opsi;
    initStyleOption(&opsi);
    const QRect isi = style()->subElementRect(QStyle::SE_LineEditContents, &opsi, this);
    QPainter p(this);
    p.setFont(font());
    p.setPen(AppTheme::terpasang().warna.teksRedup);
    p.drawText(isi, Qt::AlignLeft | Qt::AlignVCenter, awalan_);
    p.drawText(isi, Qt::AlignRight | Qt::AlignVCenter, akhiran_);
}

void KolomAngka::mouseReleaseEvent(QMouseEvent *e) {
    QLineEdit::mouseReleaseEvent(e);
    // A drag that already selected part of the text keeps its selection.
    if (pilihSemua_ && !hasSelectedText())
        selectAll();
}
