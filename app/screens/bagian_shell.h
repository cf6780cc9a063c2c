#pragma once
// Small parts of the shell and its banners: the line icons, drawn with the painter
// (the application carries no icon font), the widgets that show them, plain-text
// paragraphs and single lines, and the replacement of a rebuilt part.

#include "widgets/ikon_garis.h"

#include <QAbstractButton>
#include <QColor>
#include <QFont>
#include <QIcon>
#include <QString>
#include <QStringList>
#include <QWidget>

class QPainter;

namespace bagian_shell {

enum class Ikon {
    // the modules of the menu
    kasir,     // point-of-sale terminal
    antrean,   // clipboard
    booking,   // calendar with a tick
    riwayat,   // long receipt
    uangMuka,  // piggy bank
    pembelian, // shopping bag
    pelanggan, // group of people
    katalog,   // shapes
    // the top bar
    lainnya,    // three dots
    panahBawah, // drop-down arrow
    printer,
    keluar, // log-out
    // the banners
    pembaruan, // circular arrow
    tutup,     // cross
    info,
    peringatan,
    galat,
    // the history panel and its return dialog
    tukar,  // two arrows, opposite ways
    blokir, // a circle struck through
};

// Draws `ikon` in `warna`, scaled to fill `kotak` (icons are drawn on a 24-unit grid).
void lukis(QPainter &p, Ikon ikon, const QRectF &kotak, const QColor &warna);
// The icon as a QIcon of `ukuran` logical pixels (menu entries).
QIcon buatIkon(Ikon ikon, const QColor &warna, int ukuran);

// One icon of a fixed size.
using LabelIkon = ikon_garis::LabelIkon<Ikon, lukis>;

// A small square button showing one icon, with a round hover fill in `sorot`.
class TombolIkon : public QAbstractButton {
    Q_OBJECT
public:
    TombolIkon(Ikon ikon, int ukuranIkon, int sisi, const QColor &warna, const QColor &sorot,
               QWidget *induk = nullptr);

protected:
    void paintEvent(QPaintEvent *) override;

private:
    Ikon ikon_;
    int ukuranIkon_;
    QColor warna_;
    QColor sorot_;
};

// A paragraph of plain text whose first `panjangTebal` characters are bold, wrapped
// over as many lines as its width needs.
class TeksParagraf : public QWidget {
    Q_OBJECT
public:
    TeksParagraf(QString teks, int panjangTebal, qreal ukuran, const QColor &warna,
                 QWidget *induk = nullptr);

    const QString &teks() const { return teks_; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int lebar) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *) override;

private:
    // Lays the text out at `lebar`; paints it when `p` is given. Gives the height.
    int tata(int lebar, QPainter *p) const;

    QString teks_;
    int panjangTebal_;
    qreal ukuran_;
    QColor warna_;
};

// One line of plain text cut with an ellipsis when it does not fit.
class TeksSebaris : public QWidget {
    Q_OBJECT
public:
    TeksSebaris(QString teks, const QFont &font, const QColor &warna, QWidget *induk = nullptr);

    const QString &teks() const { return teks_; }
    // A new text, for a line kept while what it shows changes.
    void aturTeks(const QString &teks);
    // What is painted at the current width.
    QString teksTampil() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void changeEvent(QEvent *e) override;
    void paintEvent(QPaintEvent *) override;

private:
    QString teks_;
    QColor warna_;
    // The cut text for the width it was cut at: a repaint at the same width (a row's
    // hover, a parent's repaint) measures nothing.
    mutable QString tampil_;
    mutable int lebarTampil_ = -1;
};

// `teks` wrapped at `lebar` into at most `maksBaris` lines, the last cut with an ellipsis
// where the text goes on beyond it.
QStringList potongBaris(const QFont &font, const QString &teks, int lebar, int maksBaris);

// Takes a part that is being replaced out of its parent's layout and hides it. It is
// deleted once control is back in the event loop, as it may be running the click
// that asked for the replacement. Sets `lama` to null; null does nothing.
void lepasNanti(QWidget *&lama);

} // namespace bagian_shell
