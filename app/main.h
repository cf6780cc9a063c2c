#pragma once
// The application's entry point and its root view.

#include <QWidget>
#include <optional>

class QMainWindow;
class QStackedLayout;

// What fills the window: a progress indicator while a stored session is being
// restored, the login place while nobody is signed in, the shell of the signed-in
// user otherwise; over all of it, dialogs included, the mandatory-update layer.
class KelvoraApp : public QWidget {
    Q_OBJECT
public:
    explicit KelvoraApp(QWidget *induk = nullptr);

    enum class Halaman { memuat, login, shell };
    Halaman halaman() const { return halaman_; }
    // The shell's page; replaced whenever the signed-in user's id changes.
    QWidget *shell() const { return shell_; }
    // Everything below the mandatory-update layer: the pages and, later, the dialogs.
    QWidget *isi() const { return isi_; }
    bool wajibUpdateTampil() const;

protected:
    void resizeEvent(QResizeEvent *e) override;

private:
    void bangunUlang();
    void tampilkan(QWidget *halaman);
    void perbaruiLapisanUpdate();

    QWidget *isi_;
    QWidget *lapisanUpdate_;
    QStackedLayout *tumpukan_;
    QWidget *memuat_;
    QWidget *login_;
    QWidget *shell_ = nullptr;
    std::optional<qint64> idShell_;
    Halaman halaman_ = Halaman::memuat;
};

extern "C" {
// Called by the kelvora program with its arguments (unused) and the main window
// it created; the program then runs the event loop.
Q_DECL_EXPORT int kelvora_main(int argc, char **argv, QMainWindow *jendela);
}
