#pragma once
// The application's entry point and its root view.

#include <QPointer>
#include <QWidget>
#include <optional>

class LayarWajibUpdate;
class LoginScreen;
class QMainWindow;
class QStackedLayout;
class ShellDesktop;

// What fills the window: a progress indicator while a stored session is being
// restored, the login screen while nobody is signed in, the shell of the signed-in
// user otherwise; over all of it, dialogs included, the mandatory-update screen.
class KelvoraApp : public QWidget {
    Q_OBJECT
public:
    explicit KelvoraApp(QWidget *induk = nullptr);

    enum class Halaman { memuat, login, shell };
    Halaman halaman() const { return halaman_; }
    // A new login screen each time nobody is signed in: nothing typed before stays.
    LoginScreen *login() const { return login_; }
    // The shell's page; replaced whenever the signed-in user's id changes.
    ShellDesktop *shell() const { return shell_; }
    // Everything below the mandatory-update layer: the pages, their dialogs and notices.
    QWidget *isi() const { return isi_; }
    // The mandatory-update screen while the server demands an update, else null.
    LayarWajibUpdate *layarWajibUpdate() const { return lapisanUpdate_; }
    bool wajibUpdateTampil() const { return lapisanUpdate_ != nullptr; }
    // Tells the journal's message about its file (set aside unread, not written), now and
    // whenever it changes, in a notice that stays until the user closes it.
    void ikutiPesanJurnal();

protected:
    void resizeEvent(QResizeEvent *e) override;

private:
    void bangunUlang();
    void tampilkan(Halaman halaman, QWidget *isi);
    void perbaruiLapisanUpdate();
    void tutupDialogShell();

    QWidget *isi_;
    QStackedLayout *tumpukan_;
    QWidget *memuat_ = nullptr;
    LoginScreen *login_ = nullptr;
    ShellDesktop *shell_ = nullptr;
    QPointer<ShellDesktop> shellLama_;
    std::optional<qint64> idShell_;
    LayarWajibUpdate *lapisanUpdate_ = nullptr;
    QPointer<QWidget> fokusSebelumUpdate_;
    Halaman halaman_ = Halaman::memuat;
};

extern "C" {
// Called by the kelvora program with its arguments (unused) and the main window
// it created; the program then runs the event loop.
Q_DECL_EXPORT int kelvora_main(int argc, char **argv, QMainWindow *jendela);
}
