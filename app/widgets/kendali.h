#pragma once
// Small painted controls shared by the screens: the base of the painted buttons, the
// chip and its sideways-scrolling row, the compact two-segment switch, the on/off
// switch and the small progress circle. They follow the installed theme's colours.

#include <QAbstractButton>
#include <QPropertyAnimation>
#include <QString>
#include <QVariantAnimation>
#include <QWidget>
#include <functional>

class QHBoxLayout;
class QPainter;
class QRectF;
class QScrollArea;

// The keyboard focus ring of a control, just inside `kotak` with corners of `radius`: a
// painted control's, and a styled one's whose own focus frame would not follow its shape.
void lukisCincinFokus(QPainter &p, const QRectF &kotak, qreal radius);

// A button that paints itself. By default a click gives it no focus, so the screen keeps
// its keys. A selectable one (tab, chip, segment) shows its selection as its checked
// state, which only its owner sets: a click asks, the owner decides.
class TombolLukis : public QAbstractButton {
    Q_OBJECT
public:
    explicit TombolLukis(QWidget *induk);

    bool terpilih() const { return isChecked(); }
    void aturTerpilih(bool terpilih);

protected:
    bool disorot() const { return isEnabled() && underMouse(); }
    void nextCheckState() override {}
    // Enter acts as Space does on a button reached with Tab; a held key acts once.
    void keyPressEvent(QKeyEvent *e) override;
    void changeEvent(QEvent *e) override;
    void enterEvent(QEnterEvent *e) override;
    void leaveEvent(QEvent *e) override;
    void lukisFokus(QPainter &p, const QRectF &kotak, qreal radius) const;
};

// A filter chip: a 28-high pill, red border and light red fill when selected.
class Chip : public TombolLukis {
    Q_OBJECT
public:
    Chip(const QString &teks, QWidget *induk);
    QSize sizeHint() const override;

    static constexpr int tinggi = 28;

protected:
    void paintEvent(QPaintEvent *) override;
};

// A row of chips scrolled sideways between two arrow buttons, which show only while
// there is more to see on their side. The row is rebuilt only when its chips change;
// nothing shows for no chips.
class BarisChip : public QWidget {
    Q_OBJECT
public:
    struct Isi {
        QString teks;
        QString nama; // the chip's object name
        bool operator==(const Isi &) const = default;
    };
    // `pilih` gets the index of the clicked chip; the arrows are named
    // `namaPanah` + "-kiri" / "-kanan".
    BarisChip(std::function<void(int)> pilih, const QString &namaPanah, QWidget *induk);

    // Shows `chip` with chip `dipilih` selected (-1: none).
    void atur(const QList<Isi> &chip, int dipilih);
    // Back to the start, as a row made afresh.
    void mulaiUlang();
    // Right-aligns the chips when the row is wider than they need.
    void aturRataKanan(bool kanan);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

private:
    void bangun(const QList<Isi> &chip);
    void geser(int arah);
    void perbarui();

    std::function<void(int)> pilih_;
    TombolLukis *kiri_;
    TombolLukis *kanan_;
    QHBoxLayout *tata_;
    QScrollArea *gulir_ = nullptr;
    QList<Isi> isi_;
    QList<Chip *> chip_;
    Chip *terpilih_ = nullptr;
    QPropertyAnimation geser_;
    bool bisaKiri_ = false;
    bool bisaKanan_ = false;
};

// A compact choice of two segments, each an optional line icon and a label, exactly one
// selected (shown in light red; no check mark).
class SakelarDua : public QWidget {
    Q_OBJECT
public:
    struct Segmen {
        QString teks;
        QString nama;                         // the segment's object name
        void (*gambar)(QPainter &) = nullptr; // on the 24-unit grid; none for text only
    };
    // `pilih` gets 0 or 1 for a click on the first or second segment.
    SakelarDua(const Segmen &pertama, const Segmen &kedua, std::function<void(int)> pilih,
               QWidget *induk);

    // Selects segment 0 or 1.
    void tampilkan(int dipilih);
    int dipilih() const { return dipilih_; }

protected:
    void paintEvent(QPaintEvent *) override;

private:
    TombolLukis *segmen_[2];
    int dipilih_ = 0;
};

// An on/off switch: its caption on the left (none for a bare switch) and the track at
// the right end; the whole control takes the click.
class Sakelar : public QAbstractButton {
    Q_OBJECT
public:
    explicit Sakelar(const QString &teks, QWidget *induk = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *) override;

private:
    static constexpr int lebarTrek = 40;
    static constexpr int tinggiTrek = 22;
    static constexpr int jarak = 12;
};

// A small progress circle, turning while it is shown; the pointer goes through it.
class Putaran : public QWidget {
    Q_OBJECT
public:
    Putaran(int ukuran, QColor warna, QWidget *induk = nullptr);

protected:
    void showEvent(QShowEvent *e) override;
    void hideEvent(QHideEvent *e) override;
    void paintEvent(QPaintEvent *e) override;

private:
    QColor warna_;
    QVariantAnimation *putar_;
};
