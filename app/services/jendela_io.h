#pragma once
// The application runs in one frameless window and draws its own title bar: this unit prepares
// that window at start-up, turns any strip of a screen into a handle that moves the window
// (AreaSeretJendela), draws the three window buttons (KontrolJendela) and lets the window be
// resized from its edges. Everything it does to the window goes through
// jendela_platform::pengelola().

#include "bersama/ukuran_jendela.h"

#include <QAbstractButton>
#include <QPointer>
#include <QWidget>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>

namespace jendela_io {

class Tombol;

// The window never gets smaller than this, in logical pixels.
inline constexpr QSize ukuranMinimum{ukuran_jendela::lebarTerkecil, ukuran_jendela::tinggiTerkecil};

// Prepares the main window before the application shows anything in it: hides the system title
// bar, brings the window back to its normal state from full screen, maximised or minimised (in
// this order), sets the least size, lays the resize edges along its sides, then shows and
// focuses it. Size and position stay those the program gave it; nothing of them is kept
// between runs. Awaited once, first thing in the entry point.
QCoro::Task<void> siapkanJendela(QWidget *jendela);

} // namespace jendela_io

// Makes the child a handle for the window: pressing on a part of it that does not take the
// click itself (empty space, labels) and moving the pointer starts moving the window, and a
// double click there maximises the window or restores it. Controls inside keep their clicks.
class AreaSeretJendela : public QWidget {
    Q_OBJECT
public:
    explicit AreaSeretJendela(QWidget *anak, QWidget *induk = nullptr);
    QWidget *anak() const { return anak_; }

protected:
    void mousePressEvent(QMouseEvent *e) override;
    void mouseMoveEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;
    void mouseDoubleClickEvent(QMouseEvent *e) override;

private:
    QWidget *anak_;
    // Where the left button went down (global position), while it is held and no move started.
    std::optional<QPointF> tekan_;
};

// The window buttons in a row as narrow as they are: minimise, maximise or restore, close.
// The middle one follows the window's maximised state whoever changed it; a freshly shown row
// asks for the state, so it is right also when the window was maximised before.
class KontrolJendela : public QWidget {
    Q_OBJECT
public:
    explicit KontrolJendela(QWidget *induk = nullptr);

    // Whether the window is maximised, as last learned from the window management.
    bool maksimal() const { return maksimal_; }

protected:
    void showEvent(QShowEvent *e) override;

private:
    void ikutiJendela();
    void aturMaksimal(bool maksimal);
    void tekanTengah();

    jendela_io::Tombol *tengah_;
    QPointer<QWidget> jendela_;
    std::unique_ptr<QObject> pendengar_;
    bool maksimal_ = false;
};

// ---- Seen by the tests: the window buttons and the resize edges ----------------------------
namespace jendela_io {

enum class Ikon {
    garis,    // a horizontal bar: minimise
    kotak,    // one square: maximise
    duaKotak, // two overlapping squares: restore
    silang,   // a cross: close
};

// One window button: a 40 × 32 box with rounded corners and the icon centred in it, the
// tooltip over it. Under the mouse it fills light grey, or red with a white icon when it is
// `bahaya` (close). The whole box takes the click.
class Tombol : public QAbstractButton {
    Q_OBJECT
public:
    Tombol(Ikon ikon, qreal ukuranIkon, const QString &tip, bool bahaya, QWidget *induk = nullptr);

    void aturIkon(Ikon ikon, qreal ukuranIkon, const QString &tip);
    Ikon ikon() const { return ikon_; }
    qreal ukuranIkon() const { return ukuranIkon_; }
    bool bahaya() const { return bahaya_; }
    bool disorot() const { return disorot_; }

protected:
    void paintEvent(QPaintEvent *e) override;
    void enterEvent(QEnterEvent *e) override;
    void leaveEvent(QEvent *e) override;

private:
    Ikon ikon_;
    qreal ukuranIkon_;
    bool bahaya_;
    bool disorot_ = false;
};

// The resize edges: a band this wide along each side of a window in its normal state, and
// this far from a corner along either side the band resizes from that corner.
inline constexpr int tebalTepi = 5;
inline constexpr int panjangSudut = 16;

// Which edges a point (in window coordinates) of a window of `ukuran` resizes: none inside
// the bands, one side, or two for a corner.
Qt::Edges tepiDi(QSize ukuran, QPoint titik);
// The pointer shape over those edges (the arrow over none).
Qt::CursorShape kursorTepi(Qt::Edges tepi);

} // namespace jendela_io
