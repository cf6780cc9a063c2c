#include "main.h"

#include "data/pembaruan.h"
#include "data/sesi.h"
#include "services/layanan.h"
#include "services/pengaturan_cetak.h"
#include "utils/tugas.h"

#include <QLabel>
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

QWidget *halamanSementara(const QString &nama, const QString &teks) {
    auto *halaman = new QLabel(teks);
    halaman->setObjectName(nama);
    halaman->setAlignment(Qt::AlignCenter);
    return halaman;
}

} // namespace

KelvoraApp::KelvoraApp(QWidget *induk)
    : QWidget(induk)
    , isi_(new QWidget(this))
    , lapisanUpdate_(halamanSementara(QStringLiteral("layar-wajib-update"),
                                      QStringLiteral("Perbarui aplikasi untuk melanjutkan.")))
    , tumpukan_(new QStackedLayout(isi_))
    , memuat_(halamanMemuat())
    , login_(halamanSementara(QStringLiteral("halaman-login"), QStringLiteral("Brenvik POS"))) {
    setObjectName(QStringLiteral("kelvora-app"));
    tumpukan_->addWidget(memuat_);
    tumpukan_->addWidget(login_);
    // Opaque and on top: pointer input over the window lands on the layer.
    lapisanUpdate_->setParent(this);
    lapisanUpdate_->setAutoFillBackground(true);
    layanan::aplikasiSiap().dengar(this, [this] { bangunUlang(); });
    sesi::penggunaAktif().dengar(this, [this] { bangunUlang(); });
    pembaruan::infoPembaruan().dengar(this, [this] { perbaruiLapisanUpdate(); });
    bangunUlang();
    perbaruiLapisanUpdate();
}

bool KelvoraApp::wajibUpdateTampil() const {
    const auto &info = pembaruan::infoPembaruan().nilai();
    return info && info->wajib;
}

void KelvoraApp::perbaruiLapisanUpdate() {
    const bool wajib = wajibUpdateTampil();
    // Disabled content takes neither focus nor key presses.
    isi_->setEnabled(!wajib);
    lapisanUpdate_->setVisible(wajib);
    if (wajib)
        lapisanUpdate_->raise();
}

void KelvoraApp::resizeEvent(QResizeEvent *e) {
    QWidget::resizeEvent(e);
    isi_->setGeometry(rect());
    lapisanUpdate_->setGeometry(rect());
}

void KelvoraApp::bangunUlang() {
    if (!layanan::aplikasiSiap().nilai()) {
        halaman_ = Halaman::memuat;
        tampilkan(memuat_);
        return;
    }
    const std::optional<Pengguna> &pengguna = sesi::penggunaAktif().nilai();
    if (!pengguna) {
        halaman_ = Halaman::login;
        tampilkan(login_);
        return;
    }
    // A different user gets a new shell with none of the previous one's state.
    if (!shell_ || idShell_ != pengguna->id) {
        delete shell_;
        shell_ = halamanSementara(QStringLiteral("halaman-shell"), pengguna->nama);
        idShell_ = pengguna->id;
        tumpukan_->addWidget(shell_);
    }
    halaman_ = Halaman::shell;
    tampilkan(shell_);
}

void KelvoraApp::tampilkan(QWidget *halaman) {
    tumpukan_->setCurrentWidget(halaman);
    if (halaman != shell_ && shell_) {
        delete shell_; // signing out leaves nothing of the shell behind
        shell_ = nullptr;
        idShell_.reset();
    }
}

namespace {

QCoro::Task<void> mulai(QMainWindow *jendela) {
    QCoreApplication::setApplicationName(QStringLiteral("Brenvik Kelvora"));
    // Dates and numbers in Indonesian; Qt 6.4 ships no Indonesian translation
    // of its own texts, so the application's dialogs are its own.
    QLocale::setDefault(QLocale(QLocale::Indonesian, QLocale::Indonesia));
    // The root view is shown before the restore, so its progress indicator is
    // visible while "/me" runs.
    jendela->setCentralWidget(new KelvoraApp);
    jendela->show();
    co_await layanan::siapkanLayanan(layanan::pengaturanTerpasang());
    co_await pengaturan_cetak::muatPengaturanCetak();
}

} // namespace

int kelvora_main(int, char **, QMainWindow *jendela) {
    tugas::jalankan(mulai(jendela));
    return 0;
}
