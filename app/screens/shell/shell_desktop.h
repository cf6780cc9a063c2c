#pragma once
// The main screen once a user is signed in: the top bar (logo, module tabs, branch,
// cash-session pill, connection badge, user menu, window buttons), the update and
// announcement banners under it, and the page of one module below. Which modules
// a user gets follows from the user's permissions and role.
//
// The root view builds one shell per user id: another id gets a new shell. A new
// value of the same user (a permission refresh) keeps the shell and its chosen
// module; the shell follows sesi::penggunaAktif for that itself, and takes such a
// value through aturPengguna too. The cashier page is then built afresh for the new
// rights (once no dialog is open over it); the other pages follow the user themselves.
//
// The shell keeps the cashier's direct-sale bill (NotaKasir) for its user: leaving the
// cashier for another module, or the cashier page being built afresh, does not lose the
// bill under construction.
//
// In server mode a shell, when it starts, checks the server about the writes the journal
// holds in doubt for the branch and tells what it found (dialog_ragu::periksaSaatMasuk),
// empties the shown cash session and reloads it, and starts polling the announcements; it
// stops the polling when it goes away. In design mode it starts nothing.

#include "models/pengguna.h"
#include "screens/bagian_shell.h"

#include <QList>
#include <QString>
#include <QWidget>
#include <memory>
#include <optional>

struct Aksen;
struct NotaKasir;
class QVBoxLayout;

// The modules, in menu order.
enum class MenuPos { kasir, antrean, booking, riwayat, uangMuka, pembelian, pelanggan, katalog };

struct MenuPosInfo {
    QString label;
    bagian_shell::Ikon ikon;
    const Aksen &aksen;
    // Object name of the tab and of the module's page ("tab-<kunci>", "halaman-<kunci>").
    QString kunci;

    static MenuPosInfo untuk(MenuPos pos);
};

namespace shell_desktop {

// The modules this user may open, in menu order.
QList<MenuPos> menuUntuk(const Pengguna &pengguna);

} // namespace shell_desktop

class ShellDesktop : public QWidget {
    Q_OBJECT
public:
    explicit ShellDesktop(Pengguna pengguna, QWidget *induk = nullptr);
    ~ShellDesktop() override;

    const Pengguna &pengguna() const { return pengguna_; }
    // A refreshed value of the same user: the shell is rebuilt and keeps its state.
    // A value of another user is ignored (that user gets a shell of its own).
    void aturPengguna(Pengguna pengguna);

    // Shows `pos` when the user may open it, else the first module allowed. Tabs, the
    // overflow menu and the pages' own links ("Riwayat", the queue board's pay
    // action) all come here.
    void pilih(MenuPos pos);
    // The module the user last chose (none before the first choice).
    std::optional<MenuPos> terpilih() const { return terpilih_; }
    // The module whose page is shown; none when the user may open no module.
    std::optional<MenuPos> ditampilkan() const { return ditampilkan_; }
    // The page below the banners.
    QWidget *halaman() const { return halaman_; }

private:
    class BarAtas;

    void bangun();
    // The cashier page shows and was built for an older value of the user.
    bool kasirUsang() const;
    QWidget *buatHalaman(std::optional<MenuPos> pos);

    Pengguna pengguna_;
    std::shared_ptr<NotaKasir> notaKasir_;
    std::optional<MenuPos> terpilih_;
    std::optional<MenuPos> ditampilkan_;
    BarAtas *bar_;
    QVBoxLayout *kolom_;
    QWidget *halaman_ = nullptr;
};
