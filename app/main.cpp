#include "main.h"

#include "data/api/pembaruan.h"
#include "data/api/sesi.h"
#include "data/ragu/jurnal_ragu.h"
#include "platform/terjemahan_qt.h"
#include "screens/dialog_ragu.h"
#include "screens/shell/layar_pembaruan.h"
#include "screens/shell/login_desktop.h"
#include "screens/shell/shell_desktop.h"
#include "services/jendela_io.h"
#include "services/layanan.h"
#include "services/pengaturan_cetak.h"
#include "theme/app_theme.h"
#include "utils/tugas.h"
#include "widgets/dialog_standar.h"
#include "widgets/frame_pertama.h"
#include "widgets/notis.h"

#include <QApplication>
#include <QLocale>
#include <QMainWindow>
#include <QProgressBar>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace {

QWidget *halamanMemuat() {
    auto *halaman = new QWidget;
    halaman->setObjectName(QStringLiteral("halaman-memuat"));
    auto *tata = new QVBoxLayout(halaman);
    auto *putar = new QProgressBar;
    putar->setRange(0, 0); // busy indicator
    putar->setTextVisible(false);
    putar->setFixedWidth(160);
    tata->addWidget(putar, 0, Qt::AlignCenter);
    return halaman;
}

// Takes a page that is being replaced off the stack at once. It is deleted once
// control is back in the event loop: the replacement may have been asked for by a
// click on that very page (the design-mode "Masuk", a sign-out).
template <typename T> void lepasNanti(QStackedLayout *tumpukan, T *&halaman) {
    if (!halaman)
        return;
    tumpukan->removeWidget(halaman);
    halaman->hide();
    halaman->deleteLater();
    halaman = nullptr;
}

// A notice of something the user must not miss, on the root view's content: it stays until
// the user closes it.
void tampilkanPeringatan(QWidget *aplikasi, const QString &teks) {
    notis::tampilkan(aplikasi, {.judul = teks,
                                .lebar = 520,
                                .ikon = notis::Ikon::galat,
                                .latarGalat = true,
                                .tetap = true});
}

} // namespace

KelvoraApp::KelvoraApp(QWidget *induk)
    : QWidget(induk)
    , isi_(new QWidget(this))
    , tumpukan_(new QStackedLayout(isi_)) {
    setObjectName(QStringLiteral("kelvora-app"));
    // Dialogs and notices lie in the content, under the mandatory-update layer.
    dialog_standar::jadikanInang(isi_);
    layanan::aplikasiSiap().dengar(this, [this] { bangunUlang(); });
    sesi::penggunaAktif().dengar(this, [this] { bangunUlang(); });
    pembaruan::infoPembaruan().dengar(this, [this] { perbaruiLapisanUpdate(); });
    bangunUlang();
    perbaruiLapisanUpdate();
}

// A session's shell is taken down (a session end, a sign-out, another user): its dialogs
// must not stay modal over what comes next. Their input cannot follow into another shell,
// so they close as cancelled and the user is told plainly (a create whose outcome is in
// doubt stays in the journal and is offered again when its form next opens).
void KelvoraApp::tutupDialogShell() {
    if (shell_ && dialog_standar::tutupDialogDari(isi_, shell_) > 0)
        tampilkanPeringatan(isi_, QStringLiteral("Formulir yang masih terbuka ditutup karena "
                                                 "sesi berakhir; isiannya tidak disimpan."));
}

void KelvoraApp::ikutiPesanJurnal() {
    const auto tampil = [this] {
        const std::optional<QString> &p = jurnal_ragu::pesan().nilai();
        if (!p)
            return;
        tampilkanPeringatan(isi_, *p);
        // Closed, the message is seen: should it come again, it shows again.
        if (QWidget *n = notis::aktif(isi_))
            connect(n, &QObject::destroyed, this, [] { jurnal_ragu::pesan().setel(std::nullopt); });
    };
    jurnal_ragu::pesan().dengar(this, tampil);
    jurnal_ragu::berkas(); // read now, off the first frame
    tampil();
}

void KelvoraApp::perbaruiLapisanUpdate() {
    const std::optional<InfoPembaruan> &info = pembaruan::infoPembaruan().nilai();
    const bool wajib = info && info->wajib;
    if (wajib && !lapisanUpdate_) {
        fokusSebelumUpdate_ = QApplication::focusWidget();
        // Opaque and on top: pointer input over the window lands on it.
        lapisanUpdate_ = new LayarWajibUpdate(*info, this);
        lapisanUpdate_->setGeometry(rect());
        lapisanUpdate_->show();
        lapisanUpdate_->raise();
    } else if (!wajib && lapisanUpdate_) {
        delete lapisanUpdate_;
        lapisanUpdate_ = nullptr;
    }
    // Disabled content takes neither focus nor key presses, its dialogs included.
    isi_->setEnabled(!wajib);
    if (wajib && !lapisanUpdate_->isAncestorOf(QApplication::focusWidget()))
        lapisanUpdate_->setFocus();
    else if (!wajib && fokusSebelumUpdate_ && isi_->isAncestorOf(fokusSebelumUpdate_) &&
             fokusSebelumUpdate_->isVisible())
        fokusSebelumUpdate_->setFocus(); // back to where the user was
    else if (!wajib && tumpukan_->currentWidget())
        tumpukan_->currentWidget()->setFocus(); // signed out meanwhile: the login's first field
}

void KelvoraApp::resizeEvent(QResizeEvent *e) {
    QWidget::resizeEvent(e);
    isi_->setGeometry(rect());
    if (lapisanUpdate_)
        lapisanUpdate_->setGeometry(rect());
}

void KelvoraApp::bangunUlang() {
    if (!layanan::aplikasiSiap().nilai()) {
        // Made only when a stored session is restored: most starts never show it.
        if (!memuat_) {
            memuat_ = halamanMemuat();
            tumpukan_->addWidget(memuat_);
        }
        tampilkan(Halaman::memuat, memuat_);
        return;
    }
    const std::optional<Pengguna> &pengguna = sesi::penggunaAktif().nilai();
    if (!pengguna) {
        if (!login_) {
            // Made in its place: moved there afterwards, it would be styled again whole.
            login_ = new LoginScreen(isi_);
            tumpukan_->addWidget(login_);
        }
        tampilkan(Halaman::login, login_);
        return;
    }
    if (shell_ && idShell_ == pengguna->id) {
        shell_->aturPengguna(*pengguna); // the same user: the shell keeps its state
    } else {
        // A different user gets a new shell with none of the previous one's state. The
        // old one goes first, so that its process-wide pollers stop before the new
        // shell starts its own.
        tutupDialogShell();
        delete shell_;
        delete shellLama_.data(); // a signed-out user's shell still waiting to go
        shell_ = new ShellDesktop(*pengguna);
        idShell_ = pengguna->id;
        tumpukan_->addWidget(shell_);
    }
    tampilkan(Halaman::shell, shell_);
}

void KelvoraApp::tampilkan(Halaman halaman, QWidget *isi) {
    halaman_ = halaman;
    tumpukan_->setCurrentWidget(isi);
    if (halaman != Halaman::login)
        lepasNanti(tumpukan_, login_);
    if (halaman != Halaman::shell) {
        tutupDialogShell();
        shellLama_ = shell_;
        lepasNanti(tumpukan_, shell_); // signing out leaves nothing of the shell behind
        idShell_.reset();
    }
}

namespace {

QCoro::Task<void> mulai(QMainWindow *jendela) {
    QCoreApplication::setApplicationName(QStringLiteral("Brenvik Kelvora"));
    // Dates and numbers in Indonesian, and Qt's own texts (its print and file dialogs, the edit
    // menu of text fields) from the application's translation, installed while the window is
    // still empty.
    QLocale::setDefault(QLocale(QLocale::Indonesian, QLocale::Indonesia));
    terjemahan_qt::pasang();
    AppTheme::pasang(AppTheme::light(), LingkupLembar::bagian);
    // The window shows a progress indicator until the services are set up: the root
    // view comes only then, as a login screen built before the API client exists
    // would offer the design-mode sign-in. Without a server nothing is waited for,
    // and the root view comes before anything is painted.
    const layanan::PengaturanLayanan pengaturan = layanan::pengaturanTerpasang();
    if (!pengaturan.akarServer.isEmpty())
        jendela->setCentralWidget(halamanMemuat());
    co_await jendela_io::siapkanJendela(jendela);
    co_await layanan::siapkanLayanan(pengaturan);
    co_await pengaturan_cetak::muatPengaturanCetak();
    auto *aplikasi = new KelvoraApp;
    jendela->setCentralWidget(aplikasi);
    // The update check's first request (TLS set up for its own network manager) would hold
    // back the root view's first frame; nothing it can bring is needed before that frame.
    dialog_ragu::jagaPenutupan(jendela, aplikasi->isi());
    setelahFramePertama(aplikasi, [aplikasi] {
        aplikasi->ikutiPesanJurnal();
        pembaruan::mulaiPemeriksaanPembaruan();
        pembaruan::mulaiPemantauanKoneksi(pembaruan::aksiSambungUlang);
    });
}

} // namespace

int kelvora_main(int, char **, QMainWindow *jendela) {
    tugas::batasiKolam();
    tugas::jalankan(mulai(jendela));
    return 0;
}
