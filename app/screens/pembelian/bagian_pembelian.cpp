/*
 * Supplies the building blocks of the purchase screens: labelled fields, boxes and thin lines, a
 * clickable row, a choice between segments and a rupiah field. The helper functions hand back a
 * widget or layout for the caller to place. The row turns a left click or a key into one signal,
 * and the segments translate between string values and button ids by position in their list. The
 * money field paints its currency prefix beside the text, so the amount is read from the text
 * alone.
 */
#include "screens/pembelian/bagian_pembelian.h"

#include "screens/bagian_layar.h"
#include "screens/bagian_shell.h"
#include "theme/aksen.h"
#include "theme/app_theme.h"
#include "utils/ribuan.h"
#include "widgets/rakit.h"
#include "widgets/wadah_lukis.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QStyleOptionFrame>
#include <QVBoxLayout>

namespace bagian_pembelian {

namespace {

using rakit::label;

using rakit::palet;

// Raises the first letter of each word and leaves the rest: "budi SANTOSO" becomes "Budi SANTOSO".
// Characters are replaced one for one, so the length stays the same.
QString kapital(const QString &teks) {
    QString hasil = teks;
    for (qsizetype i = 0; i < hasil.size(); ++i)
        if (i == 0 || hasil.at(i - 1).isSpace())
            hasil[i] = hasil.at(i).toUpper();
    return hasil;
}

} // namespace

// ---- berlabel ------------------------------------------------------------------------------

QVBoxLayout *berlabel(WadahLukis *isi, const QString &judul, QWidget *medan, int jarak) {
    auto *kolom = new QVBoxLayout;
    kolom->setSpacing(jarak);
    kolom->addItem(isi->teks(judul, AppTheme::font(12, 600), palet().teksKedua));
    kolom->addWidget(medan);
    // The heading is an item of the container and not a label widget, so a screen reader learns
    // the field's name only from here.
    medan->setAccessibleName(judul);
    return kolom;
}

// ---- keterangan, kotakGaris -----------------------------------------------------------------

QLabel *keterangan(const QString &teks, QWidget *induk) {
    return rakit::labelBungkus(teks, 11.5, 500, palet().teksRedup, induk);
}

QWidget *kotakGaris(QWidget *induk) {
    return new bagian_layar::Kotak(palet().permukaan, palet().garisLembut, induk);
}

// ---- garisTipis ---------------------------------------------------------------------------

QWidget *garisTipis(QWidget *induk) {
    class Garis : public QWidget {
    public:
        using QWidget::QWidget;

    protected:
        void paintEvent(QPaintEvent *) override {
            // The palette is read at each paint, so a changed colour shows with the next repaint.
            QPainter(this).fillRect(rect(), palet().garisLembut);
        }
    };
    auto *g = new Garis(induk);
    g->setFixedHeight(1);
    return g;
}

void kapitalTiapKata(QLineEdit *medan) {
    // `textEdited` reports only the user's typing, so the setText below does not call this again.
    QObject::connect(medan, &QLineEdit::textEdited, medan, [medan](const QString &teks) {
        const QString baru = kapital(teks);
        if (baru == teks)
            return;
        // setText sends the cursor to the end, which would disturb typing in the middle of a name.
        // The old position still fits because the length is unchanged.
        const int posisi = medan->cursorPosition();
        medan->setText(baru);
        medan->setCursorPosition(posisi);
    });
}

// ---- BarisKlik --------------------------------------------------------------------------

BarisKlik::BarisKlik(QWidget *induk)
    : QWidget(induk) {
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
}

void BarisKlik::aturTerpilih(bool terpilih) {
    terpilih_ = terpilih;
    update();
}

void BarisKlik::paintEvent(QPaintEvent *) {
    QColor latar;
    if (terpilih_)
        latar = Aksen::merah().lembut;
    else if (sorot_ || hasFocus())
        latar = palet().latarHalaman;
    // Leaves only when the row is neither chosen, hovered nor focused; a focused row has a fill by
    // now, so its outline is not skipped.
    if (!latar.isValid())
        return;
    QPainter p(this);
    p.fillRect(rect(), latar);
    if (hasFocus()) {
        p.setPen(QPen(palet().primer, 1.5));
        // The pen straddles the line, so half of its 1.5 is taken off each side to keep the whole
        // stroke inside the row.
        p.drawRect(QRectF(rect()).adjusted(0.75, 0.75, -0.75, -0.75));
    }
}

void BarisKlik::mouseReleaseEvent(QMouseEvent *e) {
    QWidget::mouseReleaseEvent(e);
    // A release outside the row does not count, so a press can be called off by dragging away. The
    // signal comes last: nothing here touches the row after its receivers have run.
    if (rect().contains(e->position().toPoint()) && e->button() == Qt::LeftButton)
        Q_EMIT diklik();
}

void BarisKlik::keyPressEvent(QKeyEvent *e) {
    switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        // Accepted, so that Enter does not travel on to the parent, where it could set off a
        // dialog's default button.
        e->accept();
        Q_EMIT diklik();
        return;
    default:
        QWidget::keyPressEvent(e);
    }
}

void BarisKlik::enterEvent(QEnterEvent *e) {
    sorot_ = true;
    update();
    QWidget::enterEvent(e);
}

void BarisKlik::leaveEvent(QEvent *e) {
    sorot_ = false;
    update();
    QWidget::leaveEvent(e);
}

void BarisKlik::focusInEvent(QFocusEvent *e) {
    update();
    QWidget::focusInEvent(e);
}

void BarisKlik::focusOutEvent(QFocusEvent *e) {
    update();
    QWidget::focusOutEvent(e);
}

// ---- PilihanSegmen ----------------------------------------------------------------------

PilihanSegmen::PilihanSegmen(const QList<QPair<QString, QString>> &segmen, QWidget *induk)
    : QWidget(induk)
    , segmen_(segmen)
    , grup_(new QButtonGroup(this)) {
    auto *baris = new QHBoxLayout(this);
    baris->setContentsMargins(0, 0, 0, 0);
    baris->setSpacing(6);
    // A locked choice (a posted purchase, a save running) still reads: the theme's
    // dimmed chip text would stand on the chosen segment's red.
    setStyleSheet(
        QStringLiteral("QPushButton[jenis=\"chip\"]:checked:disabled { background: %1;"
                       " border-color: %2; color: %3; }")
            .arg(palet().isiNonaktif.name(), palet().garis.name(), palet().teksKedua.name()));
    for (qsizetype i = 0; i < segmen.size(); ++i) {
        auto *t = new QPushButton(segmen.at(i).first, this);
        t->setObjectName(QStringLiteral("segmen-") + segmen.at(i).second);
        t->setCheckable(true);
        AppTheme::aturJenis(t, JenisTombol::chip);
        // The button's id is its index in `segmen_`; the lookups below depend on it.
        grup_->addButton(t, int(i));
        baris->addWidget(t, 1);
    }
    // `idClicked` follows clicks only, so aturNilai changes the choice without emitting `dipilih`.
    connect(grup_, &QButtonGroup::idClicked, this,
            [this](int id) { Q_EMIT dipilih(segmen_.at(id).second); });
}

QString PilihanSegmen::nilai() const {
    const int id = grup_->checkedId();
    return id < 0 ? QString() : segmen_.at(id).second;
}

// An unknown value changes nothing. For a known one the exclusive group releases the former
// button.
void PilihanSegmen::aturNilai(const QString &nilai) {
    for (qsizetype i = 0; i < segmen_.size(); ++i)
        if (segmen_.at(i).second == nilai)
            grup_->button(int(i))->setChecked(true);
}

QAbstractButton *PilihanSegmen::tombol(const QString &nilai) const {
    for (qsizetype i = 0; i < segmen_.size(); ++i)
        if (segmen_.at(i).second == nilai)
            return grup_->button(int(i));
    return nullptr;
}

// ---- MedanUang --------------------------------------------------------------------------

MedanUang::MedanUang(QWidget *induk)
    : QLineEdit(induk) {
    setValidator(new ribuan::RibuanFormatter(this));
    setInputMethodHints(Qt::ImhDigitsOnly);
    // Moves the text right by the width of the prefix that paintEvent draws.
    setTextMargins(QFontMetrics(font()).horizontalAdvance(QStringLiteral("Rp ")), 0, 0, 0);
}

qint64 MedanUang::nilai() const {
    // Text that yields no amount counts as 0; galat() tells it apart from a typed zero.
    return ribuan::nominal(text()).value_or(0);
}

std::optional<QString> MedanUang::galat() const {
    return ribuan::galatRibuan(text());
}

void MedanUang::paintEvent(QPaintEvent *e) {
    QLineEdit::paintEvent(e);
    QStyleOptionFrame opsi;
    initStyleOption(&opsi);
    // This rectangle does not include the text margin, so the prefix lands in the gap left of the
    // digits. It is drawn after the base class, which paints the field's background.
    const QRect isi = style()->subElementRect(QStyle::SE_LineEditContents, &opsi, this);
    QPainter p(this);
    p.setFont(font());
    p.setPen(palet().teksRedup);
    p.drawText(isi, Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Rp "));
}

} // namespace bagian_pembelian
