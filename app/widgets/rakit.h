#pragma once
// Small makers that every screen needs in the same shape: the theme's colours, a text
// label in a font role and colour, a button of a kind, an error line that shows only
// while there is an error, bare layouts, and the rounded box most cards paint.

#include "theme/app_theme.h"

#include <QColor>
#include <QRectF>
#include <QString>
#include <initializer_list>
#include <optional>

class QLabel;
class QLayout;
class QLineEdit;
class QPainter;
class QPushButton;
class QVBoxLayout;
class QWidget;

namespace rakit {

// The installed theme's colours.
const Palet &palet();

// A label of `teks` at `ukuran` and `bobot` in `warna`, named `nama` when one is given.
// Its text is never read as markup (texts may come from the server), and its colour
// holds also inside a button, whose text role would otherwise take over.
QLabel *label(const QString &teks, qreal ukuran, int bobot, const QColor &warna,
              QWidget *induk = nullptr, const QString &nama = {});

// The same label wrapped at its width, keeping the heights it measured for the last widths
// asked (LabelBungkus): a layout asks a wrapped text's height several times per pass.
QLabel *labelBungkus(const QString &teks, qreal ukuran, int bobot, const QColor &warna,
                     QWidget *induk = nullptr, const QString &nama = {});

// The size one line of `teks` takes in `font` where a row paints it as its label did: its
// advance and the font's height.
QSize ukuranSebaris(const QFont &font, const QString &teks);

// A push button of `jenis` named `nama`, with the pointing-hand cursor.
QPushButton *tombol(const QString &teks, JenisTombol jenis, const QString &nama,
                    QWidget *induk = nullptr);

// Shows `galat` in `label`; the label hides while there is none.
void tampilkanGalat(QLabel *label, const std::optional<QString> &galat);
// Shows `pesan` in `label` in the error colour, or, for a message that is no failure
// (`galat` false), in the secondary text's; the label hides while there is none.
void tampilkanPesan(QLabel *label, const std::optional<QString> &pesan, bool galat);

// The text of `medan` in capitals, the cursor where it was: for plates, run on every edit
// (an input-method hint does nothing on a desktop keyboard).
void besarkan(QLineEdit *medan);

// `medan` under its label (`judul`, in the secondary text), `jarak` apart: the label is made
// in the widget the field was made in, and is the field's buddy.
QVBoxLayout *berlabel(const QString &judul, QWidget *medan, int jarak = 6);

// Shows `w` while `tampil`. A part that starts hidden is made by `buat` the first time it
// shows, so that opening a dialog builds and styles none of them (its place in the column
// and on Tab: letak_tunda). `w`, or null while it was never needed.
template <typename W, typename Buat> W *tampilBila(W *&w, bool tampil, Buat buat) {
    if (tampil && !w)
        w = buat();
    if (w)
        w->setVisible(tampil);
    return w;
}

// The last widget before `w` in its window's Tab chain that Tab stops at.
QWidget *tabSebelum(QWidget *w);

// Puts `berikut`, in order, right after `sebelum` on Tab (parts made after the widgets around
// them would come last); the last of them, for the next to follow.
QWidget *tabSetelah(QWidget *sebelum, std::initializer_list<QWidget *> berikut);

// A column on `w` without margins, `jarak` between its items.
QVBoxLayout *tataPolos(QWidget *w, int jarak);

// Empties `tata` and the layouts in it: their widgets hide at once and are deleted when
// control is back in the event loop (one of them may be running the click that asked for it).
void kosongkanTata(QLayout *tata);

// Empties `tata` and deletes its widgets at once: for lists rebuilt from outside their own
// rows (a row running a click must not be deleted under it; use kosongkanTata there).
void hapusIsiTata(QLayout *tata);

// A rounded box in `isi` filling `r`, edged with a hairline of `garis` when that is valid.
// The edge is drawn on the half pixel so that it stays sharp.
void lukisKotak(QPainter &p, const QRectF &r, const QColor &isi, const QColor &garis, qreal radius);
// The same filling the whole of `w`.
void lukisKotak(QWidget *w, const QColor &isi, const QColor &garis, qreal radius);

} // namespace rakit
