/*
 * Draws pill-shaped badges and derives what goes with them: initials from a name, an accent from a
 * work-order stage. The label paints its own background in the colour kept by `aturAksen`, then
 * lets `QLabel` draw the text over it.
 */
#include "screens/lencana.h"

#include "theme/aksen.h"
#include "theme/app_theme.h"

#include <QPainter>
#include <QStringList>

namespace lencana {

namespace {

// The first character of a word; a character outside the basic plane is two code units.
QString hurufPertama(const QString &kata) {
    const bool pasangan = kata.size() > 1 && kata.at(0).isHighSurrogate();
    return kata.left(pasangan ? 2 : 1);
}

} // namespace

QString inisial(const QString &nama) {
    // `simplified` trims the ends and folds runs of whitespace, so "  budi  santoso putra" gives
    // "BS" and a blank name leaves no words.
    const QStringList kata = nama.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    QString hasil;
    for (const QString &k : kata.mid(0, 2))
        hasil += hurufPertama(k).toUpper();
    return hasil;
}

Lencana::Lencana(const QString &teks, const Aksen &aksen, QWidget *induk)
    : QLabel(teks, induk) {
    setTextFormat(Qt::PlainText);
    setAlignment(Qt::AlignCenter);
    setContentsMargins(8, 2, 8, 2);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setForegroundRole(QPalette::WindowText);
    aturAksen(aksen);
}

void Lencana::aturAksen(const Aksen &aksen) {
    latar_ = aksen.lembut;
    AppTheme::aturTeks(this, 11, 700, aksen.tua);
    update();
}

void Lencana::paintEvent(QPaintEvent *e) {
    {
        // The inner block ends this painter before `QLabel::paintEvent` paints on the same widget.
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(latar_);
        const QRectF r(rect());
        p.drawRoundedRect(r, r.height() / 2, r.height() / 2);
    }
    QLabel::paintEvent(e);
}

const Aksen &aksenTahap(TahapWo tahap) {
    switch (tahap) {
    case TahapWo::antre:
        return Aksen::biru();
    case TahapWo::dikerjakan:
        return Aksen::ungu();
    case TahapWo::menungguPart:
        return Aksen::kuning();
    case TahapWo::siapBayar:
        return Aksen::hijau();
    case TahapWo::selesai:
        return Aksen::tosca();
    case TahapWo::dibatalkan:
        break;
    }
    // A cancelled stage, or a value outside the enum, ends up here.
    return Aksen::merah();
}

} // namespace lencana
