#pragma once
// The label-value row, the titled card and the accent box of the history's dialogs, which the
// history screen's detail panel shares, and the text measures those rows paint by.

#include "utils/ingat_tinggi.h"

#include <QColor>
#include <QFont>
#include <QRect>
#include <QSize>
#include <QString>
#include <QWidget>

struct Aksen;
class QScrollArea;
class QVBoxLayout;

namespace baris_riwayat {

// A box in one accent's light colour, its border in the main colour, holding `teks`
// wrapped in the dark colour (the label is named "teks"): warnings, the void box and
// the return boxes.
QWidget *kotakAksen(const QString &teks, const Aksen &aksen, const QString &nama, QWidget *induk);

// Lets the card under a scroll area show through its viewport and content.
void bersihkanLatar(QScrollArea *gulir, QWidget *isi);

// The flags a plain-text QLabel lays out and draws its text with, aligned at `rata` (by default
// left and centred in its height) in the text's own direction, wrapped or not: for rows that
// paint their texts as their labels did.
int benderaTeks(const QString &teks, bool bungkus,
                Qt::Alignment rata = Qt::AlignLeft | Qt::AlignVCenter);

// A text's size in `kotak`, as a label measures it.
QSize ukurTeks(const QFont &font, const QString &teks, bool bungkus,
               QRect kotak = {0, 0, 2000, 2000});

// A plain text that wraps, as a wrapped label measures it: its height at a width, from its
// one unwrapped measure where it fits on a line, else measured and kept for the last few
// widths (layouts ask each row again at several widths on every pass).
class TeksBungkus {
public:
    TeksBungkus(QString teks, QFont font);
    const QString &teks() const { return teks_; }
    const QFont &font() const { return font_; }
    QSize sebaris() const { return sebaris_; }
    int tinggi(int lebar) const;

private:
    QString teks_;
    QFont font_;
    QSize sebaris_; // unwrapped
    IngatTinggi<4> ingat_;
};

// A label at the left and a value at the right; the bold variant is heavier with a
// larger value. An invalid `warna` keeps the theme's text colours. The row paints both, the
// label wrapping beside the value, with the sizes of a row of two labels; they are its
// accessible name and description.
class Baris : public QWidget {
    Q_OBJECT
public:
    Baris(const QString &label, const QString &nilai, bool tebal = false, QColor warna = {},
          QWidget *induk = nullptr);
    void atur(const QString &label, const QString &nilai);
    const QString &label() const { return label_.teks(); }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int lebar) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *e) override;

private:
    int lebarLabel(int lebar) const;
    void aturNilai(const QString &nilai);

    TeksBungkus label_;
    QString nilai_;
    QFont fontNilai_;
    QSize ukuranNilai_;
    QColor warnaLabel_;
    QColor warnaNilai_;
};

// A titled card: the title over its content in a bordered box. The card paints its title
// (also its accessible name) and asks for its width as a label of it would.
class KartuJudul : public QWidget {
    Q_OBJECT
public:
    explicit KartuJudul(const QString &judul, QWidget *induk = nullptr);
    QVBoxLayout *isi() const { return isi_; }
    const QString &judul() const { return judul_; }
    void aturJudul(const QString &judul);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *e) override;

private:
    QString judul_;
    QSize ukuranJudul_;
    QVBoxLayout *isi_;
};

} // namespace baris_riwayat
