/*
 * Paints the pieces of the payment dialog; none of them decides anything about the payment. A
 * method's accent from aksenMetode colours its chip and, handed in through aturAksen, the total's
 * box, while the chips and the text field read the installed theme again at each paint. A click
 * does not mark a method chip as chosen: its owner has to call aturDipilih on it. The field and
 * the method chip reserve the room they paint in, so their measuring and painting code must change
 * together.
 */
#pragma once
// The small widgets of the payment dialog: a text field with a fixed text before or after
// what is typed, a payment method's chip, a quick-amount chip, the total's box in the
// colours of the chosen method and a note's label.

#include "models/kasir.h"
#include "screens/bagian_layar.h"
#include "screens/kasir/pembayaran_dialog.h"
#include "theme/aksen.h"
#include "theme/app_theme.h"
#include "utils/format.h"
#include "widgets/kendali.h"
#include "widgets/rakit.h"

#include <QAbstractButton>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionFrame>
#include <QStylePainter>
#include <QVBoxLayout>

namespace bagian_pembayaran {

// The corners of the dialog's coloured boxes.
inline constexpr qreal radiusKotak = 14;

using pembayaran_dialog::aksenMetode;
using pembayaran_dialog::labelMetodeSingkat;
using pembayaran_dialog::lukisIkonMetode;

inline QLabel *labelCatatan(const QString &teks, const QColor &warna, QWidget *induk) {
    QLabel *label = rakit::label(teks, 12, 600, warna, induk);
    label->setWordWrap(true);
    return label;
}

// A text field with a fixed text before ("Rp ") or after ("%") what is typed.
class KolomAfiks : public QLineEdit {
public:
    // Needed here as well as on a font change: setting the affixes raises no event that would
    // reserve their room.
    KolomAfiks(QString awalan, QString akhiran, QWidget *induk = nullptr)
        : QLineEdit(induk)
        , awalan_(std::move(awalan))
        , akhiran_(std::move(akhiran)) {
        aturMargin();
    }

protected:
    void changeEvent(QEvent *e) override {
        // The margins are text widths in the current font, so a new font makes the old ones too
        // narrow or too wide.
        if (e->type() == QEvent::FontChange)
            aturMargin();
        QLineEdit::changeEvent(e);
    }

    void paintEvent(QPaintEvent *e) override {
        // The base class paints first, so the affixes land on top of the finished field and are
        // not covered by its background.
        QLineEdit::paintEvent(e);
        QStyleOptionFrame opsi;
        initStyleOption(&opsi);
        // This rectangle leaves out the frame but still includes the text margins, which is where
        // the affixes are drawn; typed text stays between them.
        const QRect isi = style()->subElementRect(QStyle::SE_LineEditContents, &opsi, this);
        const Palet &w = AppTheme::terpasang().warna;
        QPainter p(this);
        p.setFont(font());
        p.setPen(isEnabled() ? w.teksKedua : w.petunjuk);
        p.drawText(isi, Qt::AlignLeft | Qt::AlignVCenter, awalan_);
        p.drawText(isi, Qt::AlignRight | Qt::AlignVCenter, akhiran_);
    }

private:
    void aturMargin() {
        const QFontMetrics fm(font());
        // Only the suffix gets a gap of 6 pixels, as a prefix such as "Rp " brings its own space.
        // A suffix 12 pixels wide reserves 18, an empty one 0.
        const int kanan = akhiran_.isEmpty() ? 0 : fm.horizontalAdvance(akhiran_) + 6;
        setTextMargins(fm.horizontalAdvance(awalan_), 0, kanan, 0);
    }

    QString awalan_;
    QString akhiran_;
};

// One method of the chip row: its icon and short label side by side.
class ChipMetode : public QAbstractButton {
public:
    ChipMetode(MetodeBayar metode, QWidget *induk)
        : QAbstractButton(induk)
        , metode_(metode) {
        setObjectName(QStringLiteral("metode-") + kasir::kodeMetode(metode));
        setText(labelMetodeSingkat(metode));
        setFont(AppTheme::font(12.5, 700));
        setCursor(Qt::PointingHandCursor);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }

    MetodeBayar metode() const { return metode_; }
    bool dipilih() const { return dipilih_; }
    // Separate from the checked state of QAbstractButton, which this class does not use. Setting
    // the same value again causes no repaint.
    void aturDipilih(bool dipilih) {
        if (dipilih_ == dipilih)
            return;
        dipilih_ = dipilih;
        update();
    }

    QSize sizeHint() const override {
        // With a label 50 pixels wide this gives 17 + 6 + 50 + 2 * 8 = 89. It is the minimum too,
        // so that a layout does not squeeze the label.
        return {ikon + jarakIkon + fontMetrics().horizontalAdvance(text()) + 2 * tepi, 40};
    }
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *) override {
        const Palet &w = AppTheme::terpasang().warna;
        const Aksen &a = aksenMetode(metode_);
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        if (!isEnabled())
            p.setOpacity(0.5);
        const qreal tebal = dipilih_ ? 1.5 : 1;
        p.setPen(QPen(dipilih_ ? a.utama : w.garisLembut, tebal));
        p.setBrush(dipilih_ ? a.lembut : w.permukaan);
        // A pen is centred on its path, so the outline is moved in by half its width: 0.75 for the
        // 1.5 pen. Without this the outer half would be clipped at the widget's edge.
        const qreal s = tebal / 2;
        p.drawRoundedRect(QRectF(rect()).adjusted(s, s, -s, -s), 12, 12);
        if (hasFocus()) {
            p.setPen(QPen(a.utama, 1, Qt::DotLine));
            p.setBrush(Qt::NoBrush);
            // Three pixels further in than the widget's edge, the radius drops from 12 to 9 so
            // both curves stay parallel.
            p.drawRoundedRect(QRectF(rect()).adjusted(3, 3, -3, -3), 9, 9);
        }
        const int lebarTeks = fontMetrics().horizontalAdvance(text());
        // Icon, gap and label are centred as one group: in a chip 120 wide with a label of 50 the
        // group is 73, so it starts at 23.5.
        const qreal kiri = (width() - (ikon + jarakIkon + lebarTeks)) / 2.0;
        const QRectF kotakIkon(kiri, (height() - ikon) / 2.0, ikon, ikon);
        lukisIkonMetode(p, kotakIkon, dipilih_ ? a.tua : a.utama, metode_);
        p.setPen(dipilih_ ? a.tua : w.teksKedua);
        // The rectangle is one pixel wider than the measured label, since drawText clips to it.
        p.drawText(QRectF(kotakIkon.right() + jarakIkon, 0, lebarTeks + 1, height()),
                   Qt::AlignLeft | Qt::AlignVCenter, text());
    }

private:
    // These sizes are shared by sizeHint and paintEvent.
    static constexpr int ikon = 17;
    static constexpr int jarakIkon = 6;
    static constexpr int tepi = 8;

    MetodeBayar metode_;
    bool dipilih_ = false;
};

// A quick-amount chip, drawn by the style sheet. Its focus ring follows its round ends: the
// style's own focus frame is a rectangle inside them.
class ChipCepat : public QPushButton {
public:
    using QPushButton::QPushButton;

protected:
    void paintEvent(QPaintEvent *) override {
        QStylePainter p(this);
        QStyleOptionButton opsi;
        initStyleOption(&opsi);
        // Both flags must be set, so the ring shows for focus that came by keyboard and not after
        // a mouse click.
        const QStyle::State fokus = QStyle::State_HasFocus | QStyle::State_KeyboardFocusChange;
        const bool cincin = (opsi.state & fokus) == fokus;
        // With the focus flag gone the style draws the button without its own frame; the flag was
        // read above for the ring.
        opsi.state &= ~QStyle::State_HasFocus;
        p.drawControl(QStyle::CE_PushButton, opsi);
        if (!cincin)
            return;
        p.setRenderHint(QPainter::Antialiasing);
        // The radius cannot exceed half the height: a theme radius of 20 on a chip 32 high becomes
        // 16, and the ring gets 15.
        const qreal radius = std::min(AppTheme::terpasang().chip.radius, height() / 2.0);
        lukisCincinFokus(p, QRectF(rect()), radius - 1);
    }
};

// "TOTAL" and the amount, in the colours of the chosen method.
class KotakTotal : public bagian_layar::Kotak {
public:
    // The box is made without colours, so the owner calls aturAksen before it is shown. The amount
    // is formatted once, here; nothing in the class changes it later.
    explicit KotakTotal(qint64 total, QWidget *induk)
        : Kotak({}, {}, radiusKotak, induk)
        , judul_(new QLabel(QStringLiteral("TOTAL"), this))
        , nilai_(new QLabel(format::rupiah(total), this)) {
        setObjectName(QStringLiteral("kotak-total"));
        nilai_->setObjectName(QStringLiteral("total"));
        auto *tata = new QVBoxLayout(this);
        tata->setContentsMargins(18, 14, 18, 14);
        tata->setSpacing(2);
        tata->addWidget(judul_);
        tata->addWidget(nilai_);
    }

    void aturAksen(const Aksen &a) {
        aturWarna(a.lembut);
        AppTheme::aturTeks(judul_, 11.5, 800, a.tua);
        AppTheme::aturTeks(nilai_, 26, 800, a.tua);
    }

private:
    QLabel *judul_;
    QLabel *nilai_;
};

} // namespace bagian_pembayaran
