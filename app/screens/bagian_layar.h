#pragma once
// Parts shared by the screens: line icons, drawn on a 24 × 24 grid in one colour so
// that they scale to any size and follow the theme's colours; the card badge and the
// window strip of the full-window screens (sign-in, mandatory update); the warning banner
// of a list that may be old; and the row of
// one bill line with its stepper, used by the cashier's bill and the new-work-order
// dialog.

#include "models/kasir.h"
#include "widgets/ikon_garis.h"

#include <QAbstractButton>
#include <QColor>
#include <QIcon>
#include <QLabel>
#include <QMargins>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

class QHBoxLayout;
class QPainter;
class QScrollArea;
class QVBoxLayout;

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
    silang,     // a cross: close marks
    hapus,      // a bin: emptying a bill
    kurang,     // a minus: a stepper's step down
    tambah,     // a plus: a stepper's step up, adding
    jamPasir,   // an hourglass: the queue
    kotakPart,  // a box: waiting for parts
    bayar,      // a banknote: ready to pay
    muatUlang,  // a circular arrow: reload
    motor,      // a motorcycle
    mobil,      // a car
    centang,    // a check mark in a circle: a chosen vehicle
    tugasBaru,  // a clipboard with a plus: a new work order
};

// Draws `ikon` filling the square `kotak` in `warna`.
void lukis(QPainter &p, Ikon ikon, const QRectF &kotak, const QColor &warna);
// The icon as a QIcon of `ukuran` logical pixels (for line-edit actions and buttons).
QIcon buat(Ikon ikon, const QColor &warna, int ukuran);

// A widget showing one icon at a fixed size.
using LabelIkon = ikon_garis::LabelIkon<Ikon, lukis>;

// A box with rounded corners (12 unless given) in one fill, with a hairline border when
// `garis` is valid: the error, design-mode and release-notes boxes, and most cards.
class Kotak : public QWidget {
    Q_OBJECT
public:
    explicit Kotak(const QColor &isi, const QColor &garis = {}, QWidget *induk = nullptr);
    Kotak(const QColor &isi, const QColor &garis, qreal radius, QWidget *induk);

    // Repaints only when a colour changes.
    void aturWarna(const QColor &isi, const QColor &garis = {});

protected:
    void paintEvent(QPaintEvent *e) override;

private:
    QColor isi_;
    QColor garis_;
    qreal radius_ = 12;
};

// A yellow banner with the warning sign before a wrapping text (key "teks"), shown only
// while it has one: what a list screen says of a list that may be old.
class Spanduk : public Kotak {
    Q_OBJECT
public:
    Spanduk(const QString &nama, QWidget *induk);

    void tampilkan(const std::optional<QString> &teks);
    // Puts `w` (a button) at the banner's right end.
    void tambahAksi(QWidget *w);

private:
    QHBoxLayout *baris_;
    QLabel *teks_;
};

// "<daftar> gagal dimuat ulang setelah perubahan terakhir": a list that could not be read
// again after a change the screen made, which it still shows.
QString teksGagalMuatUlang(const QString &daftar);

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
QScrollArea *gulirTengah(QWidget *kartu, const QMargins &tepi);

// The 44-high strip across the top of a full-window screen: it moves the window when
// dragged and holds the window buttons at its right end, 6 from the window's edge.
QWidget *buatStripJendela();

// A small square button showing one icon, on `latar` when that is valid. A faint one
// (aturRedup) still reacts.
class TombolIkon : public QAbstractButton {
    Q_OBJECT
public:
    TombolIkon(Ikon ikon, int sisi, int ukuranIkon, const QColor &warna, const QColor &latar,
               QWidget *induk = nullptr);

    void aturIkon(Ikon ikon);
    void aturRedup(bool redup);

protected:
    void paintEvent(QPaintEvent *e) override;

private:
    Ikon ikon_;
    int ukuranIkon_;
    QColor warna_;
    QColor latar_;
    bool redup_ = false;
};

// One line of text cut with an ellipsis when it does not fit; text() keeps it whole.
class LabelPotong : public QLabel {
    Q_OBJECT
public:
    LabelPotong(qreal ukuran, int bobot, const QColor &warna, QWidget *induk = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *e) override;
};

// A text that reacts like a link ("+ Diskon").
class Tautan : public QAbstractButton {
    Q_OBJECT
public:
    explicit Tautan(QWidget *induk = nullptr);

    void aturTeks(const QString &teks);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *e) override;
};

// The quantity of a stepper. On a service line it is underlined with dots and opens the
// flat-rate time; on a part line it does not react.
class TombolQty : public QAbstractButton {
    Q_OBJECT
public:
    explicit TombolQty(QWidget *induk = nullptr);

    void atur(const QString &teks, bool bisaKlik);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *e) override;

private:
    bool bisaKlik_ = false;
};

// What a bill line's row asks of its owner, by the line's position in the bill.
struct AksiBaris {
    std::function<void(int)> kurangi;
    std::function<void(int)> tambah;
    std::function<void(int)> hapus;
    std::function<void(int)> ubahFrt;
    std::function<void(int)> ubahDiskon;
};

// One bill line: the name over its price, a remove mark, the stepper and the amount,
// and the line discount. Rows are kept by position and shown again with whatever line
// is at that position, so a change of one quantity touches only the texts that changed.
// `aksi` must outlive the row.
class BarisItem : public QWidget {
    Q_OBJECT
public:
    BarisItem(const AksiBaris &aksi, QWidget *induk = nullptr);

    // `notaWo`: the locked bill of a work order, whose lines cannot change.
    void tampilkan(const ItemNota &b, int indeks, bool notaWo);

protected:
    void paintEvent(QPaintEvent *e) override;

private:
    struct Isi;
    std::unique_ptr<Isi> isi_;

public:
    ~BarisItem() override;
};

// The rows of some of a bill's lines, in `tata`, kept by position: a row is added as the
// bill grows and hidden when it shrinks, so an edit of one line rebuilds nothing.
struct DaftarBaris {
    QVBoxLayout *tata = nullptr;
    QList<BarisItem *> baris;

    // Shows `items[indeks[0]]`, `items[indeks[1]]`, ... in that order.
    void tampilkan(const AksiBaris &aksi, const QList<ItemNota> &items, const QList<int> &indeks,
                   bool notaWo);
};

} // namespace bagian_layar
