#include "platform/jendela_platform.h"

#include <QEvent>
#include <QWidget>
#include <QWindow>
#include <QWindowStateChangeEvent>

namespace jendela_platform {
namespace {

std::unique_ptr<PengelolaJendela> &terpasang() {
    static std::unique_ptr<PengelolaJendela> p;
    return p;
}

void ubahKeadaan(QWidget *jendela, Qt::WindowStates lepas, Qt::WindowStates tambah = {}) {
    jendela->setWindowState((jendela->windowState() & ~lepas) | tambah);
}

// Sees every state change of the window: Qt reports those the system made (a shortcut, the
// taskbar, a double click the system handled) to the widget just like its own.
class PendengarMaksimal : public QObject {
public:
    PendengarMaksimal(QWidget *jendela, std::function<void(bool)> berubah)
        : berubah_(std::move(berubah)) {
        jendela->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *objek, QEvent *e) override {
        if (e->type() == QEvent::WindowStateChange) {
            const bool dulu =
                static_cast<QWindowStateChangeEvent *>(e)->oldState() & Qt::WindowMaximized;
            const bool kini = static_cast<QWidget *>(objek)->windowState() & Qt::WindowMaximized;
            if (dulu != kini)
                berubah_(kini);
        }
        return QObject::eventFilter(objek, e);
    }

private:
    std::function<void(bool)> berubah_;
};

} // namespace

void PengelolaJendelaQt::sembunyikanBarJudul(QWidget *jendela) {
    // A frameless window loses the window-button hints with the frame unless they are asked for
    // as well; with them the taskbar entry still minimises and restores the window, and the
    // system menu (Alt+Space on Windows) still offers maximise and close.
    jendela->setWindowFlags(jendela->windowFlags() | Qt::Window | Qt::FramelessWindowHint |
                            Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                            Qt::WindowCloseButtonHint);
}

bool PengelolaJendelaQt::layarPenuh(const QWidget *jendela) const {
    return jendela->isFullScreen();
}

void PengelolaJendelaQt::keluarLayarPenuh(QWidget *jendela) {
    ubahKeadaan(jendela, Qt::WindowFullScreen);
}

bool PengelolaJendelaQt::maksimal(const QWidget *jendela) const {
    return jendela->isMaximized();
}

void PengelolaJendelaQt::maksimalkan(QWidget *jendela) {
    ubahKeadaan(jendela, Qt::WindowMinimized | Qt::WindowFullScreen, Qt::WindowMaximized);
}

void PengelolaJendelaQt::batalMaksimal(QWidget *jendela) {
    ubahKeadaan(jendela, Qt::WindowMaximized);
}

bool PengelolaJendelaQt::minimal(const QWidget *jendela) const {
    return jendela->isMinimized();
}

void PengelolaJendelaQt::minimalkan(QWidget *jendela) {
    ubahKeadaan(jendela, {}, Qt::WindowMinimized);
}

void PengelolaJendelaQt::pulihkan(QWidget *jendela) {
    ubahKeadaan(jendela, Qt::WindowMinimized);
}

void PengelolaJendelaQt::aturUkuranMin(QWidget *jendela, QSize ukuran) {
    jendela->setMinimumSize(ukuran);
}

void PengelolaJendelaQt::tampilkan(QWidget *jendela) {
    jendela->show();
}

void PengelolaJendelaQt::fokuskan(QWidget *jendela) {
    // Activating also brings the window to the front.
    jendela->activateWindow();
}

void PengelolaJendelaQt::tutup(QWidget *jendela) {
    jendela->close();
}

void PengelolaJendelaQt::mulaiGeser(QWidget *jendela) {
    if (QWindow *w = jendela->windowHandle())
        w->startSystemMove();
}

void PengelolaJendelaQt::mulaiUbahUkuran(QWidget *jendela, Qt::Edges tepi) {
    if (QWindow *w = jendela->windowHandle())
        w->startSystemResize(tepi);
}

std::unique_ptr<QObject> PengelolaJendelaQt::dengarMaksimal(QWidget *jendela,
                                                            std::function<void(bool)> berubah) {
    return std::make_unique<PendengarMaksimal>(jendela, std::move(berubah));
}

PengelolaJendela &pengelola() {
    if (!terpasang())
        terpasang() = std::make_unique<PengelolaJendelaQt>();
    return *terpasang();
}

void gantiPengelola(std::unique_ptr<PengelolaJendela> pengganti) {
    terpasang() = std::move(pengganti);
}

} // namespace jendela_platform
