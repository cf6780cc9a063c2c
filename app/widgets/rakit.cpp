/*
 * Free functions that keep no state of their own: they style and build small widgets from the
 * installed theme, reorder the Tab chain, empty layouts and paint rounded boxes. The two label
 * makers share one styling step, and tampilkanPesan sets the colour before it leaves text and
 * visibility to tampilkanGalat. Whoever empties a layout has to choose between the two ways by
 * whether one of its widgets may still be running code.
 */
#include "widgets/rakit.h"

#include "widgets/label_bungkus.h"

#include <QFontMetrics>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace rakit {

const Palet &palet() {
    return AppTheme::terpasang().warna;
}

namespace {

// A plain-text label's name, font and colour.
QLabel *bergaya(QLabel *l, qreal ukuran, int bobot, const QColor &warna, const QString &nama) {
    l->setTextFormat(Qt::PlainText);
    if (!nama.isEmpty())
        l->setObjectName(nama);
    AppTheme::aturTeks(l, ukuran, bobot, warna);
    l->setForegroundRole(QPalette::WindowText);
    return l;
}

} // namespace

QLabel *label(const QString &teks, qreal ukuran, int bobot, const QColor &warna, QWidget *induk,
              const QString &nama) {
    return bergaya(new QLabel(teks, induk), ukuran, bobot, warna, nama);
}

QLabel *labelBungkus(const QString &teks, qreal ukuran, int bobot, const QColor &warna,
                     QWidget *induk, const QString &nama) {
    return bergaya(new LabelBungkus(teks, induk), ukuran, bobot, warna, nama);
}

QSize ukuranSebaris(const QFont &font, const QString &teks) {
    const QFontMetrics m(font);
    return {m.horizontalAdvance(teks), m.height()};
}

QPushButton *tombol(const QString &teks, JenisTombol jenis, const QString &nama, QWidget *induk) {
    auto *t = new QPushButton(teks, induk);
    t->setObjectName(nama);
    t->setCursor(Qt::PointingHandCursor);
    AppTheme::aturJenis(t, jenis);
    return t;
}

void tampilkanGalat(QLabel *label, const std::optional<QString> &galat) {
    label->setText(galat.value_or(QString()));
    // Visibility follows whether there is a value, not its length: an empty string that is set
    // still shows the label.
    label->setVisible(galat.has_value());
}

void tampilkanPesan(QLabel *label, const std::optional<QString> &pesan, bool galat) {
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, galat ? palet().galat : palet().teksKedua);
    label->setPalette(p);
    tampilkanGalat(label, pesan);
}

void besarkan(QLineEdit *medan) {
    const QString besar = medan->text().toUpper();
    // Leaves when nothing changes. Without this, a call made from textChanged would set the text,
    // and so emit the signal, once more than needed.
    if (besar == medan->text())
        return;
    // setText moves the cursor to the end, so it is read before and put back after: "b 12" with
    // the cursor at 1 becomes "B 12", still at 1.
    const int caret = medan->cursorPosition();
    medan->setText(besar);
    medan->setCursorPosition(caret);
}

QVBoxLayout *tataPolos(QWidget *w, int jarak) {
    auto *tata = new QVBoxLayout(w);
    tata->setContentsMargins(0, 0, 0, 0);
    tata->setSpacing(jarak);
    return tata;
}

QVBoxLayout *berlabel(const QString &judul, QWidget *medan, int jarak) {
    // The column has no parent yet; the caller adds it to a layout, which then owns it.
    auto *kolom = new QVBoxLayout;
    kolom->setSpacing(jarak);
    QLabel *l = label(judul, 12, 600, palet().teksKedua, medan->parentWidget());
    l->setBuddy(medan);
    kolom->addWidget(l);
    kolom->addWidget(medan);
    return kolom;
}

QWidget *tabSebelum(QWidget *w) {
    QWidget *sebelum = w->previousInFocusChain();
    // The chain is a ring, so the walk ends at `w` itself when no other widget takes Tab.
    while (sebelum != w && !(sebelum->focusPolicy() & Qt::TabFocus))
        sebelum = sebelum->previousInFocusChain();
    return sebelum;
}

QWidget *tabSetelah(QWidget *sebelum, std::initializer_list<QWidget *> berikut) {
    for (QWidget *w : berikut) {
        QWidget::setTabOrder(sebelum, w);
        sebelum = w;
    }
    return sebelum;
}

void kosongkanTata(QLayout *tata) {
    while (QLayoutItem *butir = tata->takeAt(0)) {
        if (QWidget *w = butir->widget()) {
            // Hidden by hand because deleteLater leaves it on screen until the event loop runs.
            w->hide();
            w->deleteLater();
        } else if (QLayout *anak = butir->layout()) {
            kosongkanTata(anak);
        }
        // For a nested layout the item is the layout itself, so this deletes it after its contents
        // are gone.
        delete butir;
    }
}

void hapusIsiTata(QLayout *tata) {
    while (QLayoutItem *butir = tata->takeAt(0)) {
        // Null for a spacer or a nested layout, where the delete does nothing. Widgets inside a
        // nested layout are not reached, so this suits flat lists.
        delete butir->widget();
        delete butir;
    }
}

void lukisKotak(QPainter &p, const QRectF &r, const QColor &isi, const QColor &garis,
                qreal radius) {
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(garis.isValid() ? QPen(garis, 1) : QPen(Qt::NoPen));
    p.setBrush(isi);
    p.drawRoundedRect(r.adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
}

void lukisKotak(QWidget *w, const QColor &isi, const QColor &garis, qreal radius) {
    QPainter p(w);
    lukisKotak(p, QRectF(w->rect()), isi, garis, radius);
}

} // namespace rakit
