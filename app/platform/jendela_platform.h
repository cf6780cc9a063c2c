#pragma once
// What the desktop's window management does for the application's main window. The
// application draws its own title bar and window buttons, so hiding the system's, the window
// states, moving, resizing and closing all go through one service, which tests can replace.
//
// Qt's window operations are synchronous on the UI thread: an answer is the window's state at
// the moment of asking, and a change is under way when the call returns.

#include <QObject>
#include <QSize>
#include <functional>
#include <memory>

class QWidget;

namespace jendela_platform {

class PengelolaJendela {
public:
    virtual ~PengelolaJendela() = default;

    // Removes the system title bar and frame, so that the application's content covers the
    // whole window; the taskbar entry and the system menu keep minimise, maximise and close.
    virtual void sembunyikanBarJudul(QWidget *jendela) = 0;

    virtual bool layarPenuh(const QWidget *jendela) const = 0;
    virtual void keluarLayarPenuh(QWidget *jendela) = 0;
    virtual bool maksimal(const QWidget *jendela) const = 0;
    virtual void maksimalkan(QWidget *jendela) = 0;
    // Back to the size and place the window had before it was maximised.
    virtual void batalMaksimal(QWidget *jendela) = 0;
    virtual bool minimal(const QWidget *jendela) const = 0;
    virtual void minimalkan(QWidget *jendela) = 0;
    // Back from minimised to the state the window had before.
    virtual void pulihkan(QWidget *jendela) = 0;

    // Least size in logical pixels; the system converts it for the window's screen.
    virtual void aturUkuranMin(QWidget *jendela, QSize ukuran) = 0;
    virtual void tampilkan(QWidget *jendela) = 0;
    // Brings the window to the front with the keyboard input.
    virtual void fokuskan(QWidget *jendela) = 0;
    // Closes the window; the program ends with its main window.
    virtual void tutup(QWidget *jendela) = 0;

    // The window follows the pointer while the button that went down stays held.
    virtual void mulaiGeser(QWidget *jendela) = 0;
    // The given edges (one side, or two for a corner) follow the pointer while the button
    // stays held.
    virtual void mulaiUbahUkuran(QWidget *jendela, Qt::Edges tepi) = 0;

    // Calls `berubah` with the new state each time the window is maximised or restored from
    // maximised, whoever did it (the application, a system shortcut, the taskbar). Listens for
    // as long as the returned object exists.
    virtual std::unique_ptr<QObject> dengarMaksimal(QWidget *jendela,
                                                    std::function<void(bool)> berubah) = 0;
};

// The service on top of Qt's own window handling, the same on every desktop.
class PengelolaJendelaQt : public PengelolaJendela {
public:
    void sembunyikanBarJudul(QWidget *jendela) override;
    bool layarPenuh(const QWidget *jendela) const override;
    void keluarLayarPenuh(QWidget *jendela) override;
    bool maksimal(const QWidget *jendela) const override;
    void maksimalkan(QWidget *jendela) override;
    void batalMaksimal(QWidget *jendela) override;
    bool minimal(const QWidget *jendela) const override;
    void minimalkan(QWidget *jendela) override;
    void pulihkan(QWidget *jendela) override;
    void aturUkuranMin(QWidget *jendela, QSize ukuran) override;
    void tampilkan(QWidget *jendela) override;
    void fokuskan(QWidget *jendela) override;
    void tutup(QWidget *jendela) override;
    void mulaiGeser(QWidget *jendela) override;
    void mulaiUbahUkuran(QWidget *jendela, Qt::Edges tepi) override;
    std::unique_ptr<QObject> dengarMaksimal(QWidget *jendela,
                                            std::function<void(bool)> berubah) override;
};

// The service in use: PengelolaJendelaQt unless replaced.
PengelolaJendela &pengelola();
// Test seam: `pengganti` serves every later call; null brings PengelolaJendelaQt back.
void gantiPengelola(std::unique_ptr<PengelolaJendela> pengganti);

} // namespace jendela_platform
