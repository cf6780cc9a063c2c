/*
 * Draws the shell's line icons with the painter and implements the widgets and helpers around
 * them. An icon request goes through lukis(), which hands ikon_garis a callback drawing in 24-unit
 * coordinates and picks one of two drawing functions by the icon's place in the enumeration;
 * buttons and QIcons both end up there. The paragraph widget measures and paints through one
 * layout routine, so the height it reports is the height it fills. The single-line widget caches
 * its cut text by width, and whatever changes its text or font has to invalidate that cache.
 */
#include "screens/bagian_shell.h"

#include "theme/app_theme.h"
#include "widgets/ikon_garis.h"

#include <QLayout>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QTextLayout>
#include <cmath>

namespace bagian_shell {

namespace {

using ikon_garis::busurAtas;
using ikon_garis::garisPatah;

// A dot of the icon, filled.
void titikWarna(QPainter &p, const QColor &warna, QPointF pusat, qreal jari) {
    // The saved state matters: without restore(), the missing pen and the filled brush would carry
    // over to the strokes an icon draws after its dots.
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(warna);
    p.drawEllipse(pusat, jari, jari);
    p.restore();
}

// Strokes use the pen the painter arrives with; `w` is passed on only for the filled dots. An icon
// that has no case here draws nothing.
void lukisModul(QPainter &p, Ikon ikon, const QColor &w) {
    switch (ikon) {
    case Ikon::kasir:
        p.drawRoundedRect(QRectF(6, 2.5, 12, 19), 2, 2);
        p.drawRect(QRectF(8.5, 5, 7, 5));
        // Two rows of three dots, the keys below the display.
        for (const qreal y : {14.0, 17.5})
            for (const qreal x : {9.5, 12.0, 14.5})
                titikWarna(p, w, QPointF(x, y), 1);
        break;
    case Ikon::antrean:
        p.drawRoundedRect(QRectF(5, 4.5, 14, 17), 2, 2);
        p.drawRoundedRect(QRectF(9, 2.5, 6, 4), 1, 1);
        p.drawLine(QPointF(8.5, 11.5), QPointF(15.5, 11.5));
        p.drawLine(QPointF(8.5, 15.5), QPointF(13.5, 15.5));
        break;
    case Ikon::booking:
        p.drawRoundedRect(QRectF(3.5, 5, 17, 15.5), 2, 2);
        p.drawLine(QPointF(3.5, 9.5), QPointF(20.5, 9.5));
        p.drawLine(QPointF(8, 3), QPointF(8, 6.5));
        p.drawLine(QPointF(16, 3), QPointF(16, 6.5));
        p.drawPath(garisPatah({{9, 14.8}, {11.2, 17}, {15.3, 12.8}}));
        break;
    case Ikon::riwayat:
        // The closed outline runs clockwise from the top left; its lower edge alternates between y
        // 21.5 and 20, which gives the torn paper edge.
        p.drawPath(garisPatah({{6, 2.5},
                               {18, 2.5},
                               {18, 21.5},
                               {16, 20},
                               {14, 21.5},
                               {12, 20},
                               {10, 21.5},
                               {8, 20},
                               {6, 21.5}},
                              true));
        for (const qreal y : {7.0, 10.5, 14.0})
            p.drawLine(QPointF(9, y), QPointF(15, y));
        break;
    case Ikon::uangMuka:
        p.drawEllipse(QRectF(3.5, 7.5, 15.5, 11));
        p.drawRoundedRect(QRectF(18.5, 11, 2.8, 4), 1.2, 1.2);
        p.drawPath(garisPatah({{8, 8.2}, {8.8, 4.8}, {11.6, 7.6}}));
        p.drawLine(QPointF(7.5, 18), QPointF(7.5, 21));
        p.drawLine(QPointF(14.5, 18), QPointF(14.5, 21));
        p.drawLine(QPointF(10, 10.6), QPointF(13.5, 10.6));
        titikWarna(p, w, QPointF(16, 12), 1);
        break;
    case Ikon::pembelian:
        p.drawPath(garisPatah({{4.5, 8}, {19.5, 8}, {18.5, 21}, {5.5, 21}}, true));
        p.drawPath(busurAtas(QRectF(8.5, 3, 7, 9)));
        break;
    case Ikon::pelanggan:
        p.drawEllipse(QPointF(9, 8), 3.2, 3.2);
        p.drawPath(busurAtas(QRectF(3, 14, 12, 12)));
        p.drawEllipse(QPointF(16.8, 8.8), 2.5, 2.5);
        p.drawPath(busurAtas(QRectF(14, 14.5, 7.5, 10)));
        break;
    case Ikon::katalog:
        p.drawPath(garisPatah({{12, 2.5}, {16.8, 10.5}, {7.2, 10.5}}, true));
        p.drawEllipse(QPointF(17, 17), 3.6, 3.6);
        p.drawRect(QRectF(3.5, 13.5, 7, 7));
        break;
    default:
        break;
    }
}

void lukisLain(QPainter &p, Ikon ikon, const QColor &w) {
    switch (ikon) {
    case Ikon::lainnya:
        for (const qreal x : {5.5, 12.0, 18.5})
            titikWarna(p, w, QPointF(x, 12), 1.9);
        break;
    case Ikon::panahBawah:
        p.save();
        // Unlike the other closed outlines here this one is filled, so the brush is set inside its
        // own save and restore.
        p.setBrush(w);
        p.drawPath(garisPatah({{7.5, 9.5}, {16.5, 9.5}, {12, 14.5}}, true));
        p.restore();
        break;
    case Ikon::printer:
        p.drawPath(garisPatah({{7, 8}, {7, 3}, {17, 3}, {17, 8}}));
        p.drawPath(garisPatah({{7, 17}, {3.5, 17}, {3.5, 8}, {20.5, 8}, {20.5, 17}, {17, 17}}));
        p.drawRect(QRectF(7, 13.5, 10, 7.5));
        titikWarna(p, w, QPointF(17.2, 11), 1);
        break;
    case Ikon::keluar:
        p.drawPath(garisPatah({{10.5, 4}, {5, 4}, {5, 20}, {10.5, 20}}));
        p.drawLine(QPointF(10, 12), QPointF(20, 12));
        p.drawPath(garisPatah({{16, 8}, {20, 12}, {16, 16}}));
        break;
    case Ikon::pembaruan: {
        const QRectF bulat(4.5, 4.5, 15, 15);
        QPainterPath busur;
        busur.arcMoveTo(bulat, 60);
        // Qt counts angles counter-clockwise from three o'clock: the arc starts at 60 degrees and
        // sweeps 280 to end at 340, leaving a gap of 80 degrees on the right. The arrow head drawn
        // next sits at the 60-degree end, near (15.8, 5.5).
        busur.arcTo(bulat, 60, 280);
        p.drawPath(busur);
        p.drawPath(garisPatah({{14.5, 2.5}, {16.2, 5.8}, {12.6, 7}}));
        break;
    }
    case Ikon::tutup:
        p.drawLine(QPointF(7, 7), QPointF(17, 17));
        p.drawLine(QPointF(17, 7), QPointF(7, 17));
        break;
    case Ikon::info:
        p.drawEllipse(QPointF(12, 12), 9, 9);
        p.drawLine(QPointF(12, 11), QPointF(12, 16.5));
        titikWarna(p, w, QPointF(12, 7.8), 1.2);
        break;
    case Ikon::peringatan:
        p.drawPath(garisPatah({{12, 3.5}, {21, 19.5}, {3, 19.5}}, true));
        p.drawLine(QPointF(12, 9.5), QPointF(12, 13.5));
        titikWarna(p, w, QPointF(12, 16.5), 1.2);
        break;
    case Ikon::galat:
        p.drawEllipse(QPointF(12, 12), 9, 9);
        p.drawLine(QPointF(12, 7.5), QPointF(12, 13));
        titikWarna(p, w, QPointF(12, 16.3), 1.2);
        break;
    case Ikon::tukar:
        p.drawLine(QPointF(4, 8), QPointF(20, 8));
        p.drawPath(garisPatah({{16, 4}, {20, 8}, {16, 12}}));
        p.drawLine(QPointF(20, 16), QPointF(4, 16));
        p.drawPath(garisPatah({{8, 12}, {4, 16}, {8, 20}}));
        break;
    case Ikon::blokir:
        p.drawEllipse(QPointF(12, 12), 8.5, 8.5);
        p.drawLine(QPointF(6, 18), QPointF(18, 6));
        break;
    default:
        break;
    }
}

} // namespace

// The choice rests on the enumerators' order: katalog is 7 and goes to lukisModul, lainnya is 8
// and goes to lukisLain. A module icon added after katalog would reach lukisLain, and without a
// case there it would come out blank.
void lukis(QPainter &p, Ikon ikon, const QRectF &kotak, const QColor &warna) {
    ikon_garis::lukis(p, kotak, warna, [ikon, &warna](QPainter &q) {
        // The module icons come first in the enumeration.
        if (ikon <= Ikon::katalog)
            lukisModul(q, ikon, warna);
        else
            lukisLain(q, ikon, warna);
    });
}

QIcon buatIkon(Ikon ikon, const QColor &warna, int ukuran) {
    return ikon_garis::buat(ukuran,
                            [&](QPainter &q, const QRectF &r) { lukis(q, ikon, r, warna); });
}

// The icon size comes before the side here, while bagian_layar::TombolIkon takes the side first.
// Both are int, so swapped arguments still compile.
TombolIkon::TombolIkon(Ikon ikon, int ukuranIkon, int sisi, const QColor &warna,
                       const QColor &sorot, QWidget *induk)
    : QAbstractButton(induk)
    , ikon_(ikon)
    , ukuranIkon_(ukuranIkon)
    , warna_(warna)
    , sorot_(sorot) {
    setFixedSize(sisi, sisi);
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover); // repainted as the pointer comes and goes
    // Focus comes by the Tab key and not by a click; as paintEvent also fills the circle for
    // focus, a clicked button does not stay highlighted once the pointer leaves.
    setFocusPolicy(Qt::TabFocus);
}

void TombolIkon::paintEvent(QPaintEvent *) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (underMouse() || hasFocus()) {
        p.setPen(Qt::NoPen);
        p.setBrush(sorot_);
        p.drawEllipse(QRectF(rect()));
    }
    QRectF kotak(0, 0, ukuranIkon_, ukuranIkon_);
    // Centred in floating point: an icon of 18 in a button of 32 gets 7 on each side.
    kotak.moveCenter(QRectF(rect()).center());
    lukis(p, ikon_, kotak, warna_);
}

// --- TeksParagraf --------------------------------------------------------------------

TeksParagraf::TeksParagraf(QString teks, int panjangTebal, qreal ukuran, const QColor &warna,
                           QWidget *induk)
    : QWidget(induk)
    , teks_(std::move(teks))
    , panjangTebal_(panjangTebal)
    , ukuran_(ukuran)
    , warna_(warna) {
    QSizePolicy kebijakan(QSizePolicy::Preferred, QSizePolicy::Preferred);
    kebijakan.setHeightForWidth(true);
    setSizePolicy(kebijakan);
}

// Measuring and painting share this one layout, so a change to font, wrapping or line breaks
// reaches both. Nothing is kept between calls: each call lays the text out anew.
int TeksParagraf::tata(int lebar, QPainter *p) const {
    // Line breaks of the text break the line; nothing in it is markup.
    QString baris = teks_;
    // The pair has to go first; replacing the single line feed first would leave a stray carriage
    // return before each break. A line separator makes QTextLayout break the line within the one
    // layout.
    baris.replace(QStringLiteral("\r\n"), QChar(QChar::LineSeparator));
    baris.replace(QLatin1Char('\n'), QChar(QChar::LineSeparator));
    QTextLayout tata(baris, AppTheme::font(ukuran_, 500));
    QTextCharFormat tebal;
    tebal.setFontWeight(QFont::Bold);
    // The bold range is counted in `baris`, after the replacement, where a "\r\n" is one
    // character.
    tata.setFormats({{0, panjangTebal_, tebal}});
    QTextOption opsi;
    // Breaks between words where possible, and inside a word that is wider than the line.
    opsi.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    tata.setTextOption(opsi);
    tata.beginLayout();
    qreal y = 0;
    for (QTextLine line = tata.createLine(); line.isValid(); line = tata.createLine()) {
        // A widget not yet given a width may ask with 0; the line width is kept at 1 or more.
        line.setLineWidth(qMax(1, lebar));
        line.setPosition(QPointF(0, y));
        y += line.height();
    }
    tata.endLayout();
    if (p) {
        p->setPen(warna_);
        tata.draw(p, QPointF(0, 0));
    }
    // Rounded up so that a fractional height, say 40.2, gives 41 and the last line is not clipped.
    return int(std::ceil(y));
}

int TeksParagraf::heightForWidth(int lebar) const {
    return tata(lebar, nullptr);
}

// Only a suggestion: the height matches a width of 480, and at another width the layout is
// expected to ask heightForWidth().
QSize TeksParagraf::sizeHint() const {
    constexpr int lebarSaran = 480;
    return {lebarSaran, heightForWidth(lebarSaran)};
}

QSize TeksParagraf::minimumSizeHint() const {
    constexpr int lebarMin = 80;
    return {lebarMin, heightForWidth(lebarMin)};
}

void TeksParagraf::paintEvent(QPaintEvent *) {
    QPainter p(this);
    p.setRenderHint(QPainter::TextAntialiasing);
    tata(width(), &p);
}

// --- TeksSebaris ---------------------------------------------------------------------

TeksSebaris::TeksSebaris(QString teks, const QFont &font, const QColor &warna, QWidget *induk)
    : QWidget(induk)
    , teks_(std::move(teks))
    , warna_(warna) {
    // Set on the widget itself so that fontMetrics() and the painter use the same font; the cut
    // text then fits what is painted.
    setFont(font);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void TeksSebaris::aturTeks(const QString &teks) {
    if (teks == teks_)
        return;
    teks_ = teks;
    // No widget width equals -1, so the next teksTampil() cuts the new text.
    lebarTampil_ = -1;
    // Only the width of the hint follows the text: a line whose width is fixed or
    // ignored (a table cell) asks its layout for nothing.
    if (minimumWidth() != maximumWidth() && sizePolicy().horizontalPolicy() != QSizePolicy::Ignored)
        updateGeometry();
    update();
}

// The cache is checked against the current width on each call, which is why resizing needs no
// handler of its own.
QString TeksSebaris::teksTampil() const {
    if (lebarTampil_ != width()) {
        tampil_ = fontMetrics().elidedText(teks_, Qt::ElideRight, width());
        lebarTampil_ = width();
    }
    return tampil_;
}

// Measures the whole text, not the cut one; otherwise a line once narrowed would never ask for its
// full width back.
QSize TeksSebaris::sizeHint() const {
    return {fontMetrics().horizontalAdvance(teks_), fontMetrics().height()};
}

// A least width of 0 lets a layout squeeze the line, and the ellipsis takes up the loss.
QSize TeksSebaris::minimumSizeHint() const {
    return {0, fontMetrics().height()};
}

// A new font changes the text's width while the widget's width may stay the same, so the width
// check alone would keep a stale cut.
void TeksSebaris::changeEvent(QEvent *e) {
    if (e->type() == QEvent::FontChange)
        lebarTampil_ = -1;
    QWidget::changeEvent(e);
}

void TeksSebaris::paintEvent(QPaintEvent *) {
    QPainter p(this);
    p.setPen(warna_);
    p.drawText(rect(), Qt::AlignVCenter | Qt::AlignLeft, teksTampil());
}

// Lines before the last allowed one are taken as wrapped; the last gets all the remaining text,
// cut to `lebar`. With `maksBaris` 2 and a text that wraps into four lines, the first is kept and
// lines two to four are joined and cut as the second. With 1 the whole text is cut at once, and
// with 0 the list is empty.
QStringList potongBaris(const QFont &font, const QString &teks, int lebar, int maksBaris) {
    QStringList hasil;
    QTextLayout tata(teks, font);
    tata.beginLayout();
    for (QTextLine l = tata.createLine(); l.isValid() && hasil.size() < maksBaris;
         l = tata.createLine()) {
        l.setLineWidth(lebar);
        // The trimming drops the space at which a line was wrapped, which would otherwise count in
        // its width.
        hasil.append(hasil.size() < maksBaris - 1
                         ? teks.mid(l.textStart(), l.textLength()).trimmed()
                         : QFontMetrics(font).elidedText(teks.mid(l.textStart()).trimmed(),
                                                         Qt::ElideRight, lebar));
    }
    tata.endLayout();
    return hasil;
}

// Taking the pointer by reference lets the caller's own variable become null, so it cannot be used
// after the deferred deletion.
void lepasNanti(QWidget *&lama) {
    if (!lama)
        return;
    if (QWidget *induk = lama->parentWidget(); induk && induk->layout())
        induk->layout()->removeWidget(lama);
    // Leaving the layout does not change the parent, so until it is deleted the old part would
    // stay visible beside or under its replacement.
    lama->hide();
    lama->deleteLater();
    lama = nullptr;
}

} // namespace bagian_shell
