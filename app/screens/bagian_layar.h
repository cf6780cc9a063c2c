#pragma once
// Parts of the full-window screens shown outside the shell (sign-in, mandatory
// update): their line icons, drawn on a 24 × 24 grid in one colour so that they scale
// to any size and follow the theme's colours, the card badge, and the window strip.

#include <QColor>
#include <QIcon>
#include <QWidget>

class QPainter;

namespace bagian_layar {

enum class Ikon {
    orang,      // a person: the identity field
    gembok,     // a padlock: the password field
    mata,       // an open eye: show the password
    mataCoret,  // a crossed-out eye: hide it again
    kunciOrang, // a person with a padlock: the sign-in card's badge
    galat,      // an exclamation mark in a circle: error boxes
    bantuan,    // a headset: the support link
    perbarui,   // a clock in a turning arrow: the update screen
    unduh,      // an arrow into a tray: the download button
    perbaikan,  // a spanner: work orders
    kasir,      // a till: the cashier
    riwayat,    // a clock with a backward arrow: history
    belanja,    // a shopping bag: purchases
};

// Draws `ikon` filling the square `kotak` in `warna`.
void lukis(QPainter &p, Ikon ikon, const QRectF &kotak, const QColor &warna);
// The icon as a QIcon of `ukuran` logical pixels (for line-edit actions and buttons).
QIcon buat(Ikon ikon, const QColor &warna, int ukuran);

// A widget showing one icon at a fixed size.
class LabelIkon : public QWidget {
    Q_OBJECT
public:
    LabelIkon(Ikon ikon, const QColor &warna, int ukuran, QWidget *induk = nullptr);

protected:
    void paintEvent(QPaintEvent *e) override;

private:
    Ikon ikon_;
    QColor warna_;
};

// A box with rounded corners in one fill, with a hairline border when `garis` is
// valid: the error, design-mode and release-notes boxes.
class Kotak : public QWidget {
    Q_OBJECT
public:
    explicit Kotak(const QColor &isi, const QColor &garis = {}, QWidget *induk = nullptr);

protected:
    void paintEvent(QPaintEvent *e) override;

private:
    QColor isi_;
    QColor garis_;
};

// An icon in the brand red on a rounded square of the brand red at 10 percent: the
// badge at the top of a sign-in or update card.
class KotakIkon : public QWidget {
    Q_OBJECT
public:
    KotakIkon(Ikon ikon, int sisi, int ukuranIkon, QWidget *induk = nullptr);

protected:
    void paintEvent(QPaintEvent *e) override;
};

// A scroll area that centres `kartu` (of a fixed width) in its viewport, `tepi` around it
// kept free for the card's shadows; it scrolls when the viewport is too low.
QWidget *gulirTengah(QWidget *kartu, const QMargins &tepi);

// The 44-high strip across the top of a full-window screen: it moves the window when
// dragged and holds the window buttons at its right end, 6 from the window's edge.
QWidget *buatStripJendela();

} // namespace bagian_layar
