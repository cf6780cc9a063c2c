// The login screen in design mode (no API client): nothing to type, "Masuk" signs the
// sample user in and lands in the shell, and the support link opens nothing.

#include "data/api/bantuan_api.h"
#include "data/api/sesi.h"
#include "main.h"
#include "screens/shell/login_desktop.h"
#include "screens/shell/shell_desktop.h"
#include "services/layanan.h"
#include "support/tunggu.h"
#include "theme/app_theme.h"
#include "widgets/notis.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

using namespace uji;

// Walks the whole KelvoraApp from the login screen to the shell with real clicks in an active
// window. initTestCase() first makes sure that the run has no API client, then replaces the URL
// launcher with one that records into dibuka, so an unwanted opening shows up as an entry instead
// of starting a browser.
class UjiLoginDesktopDesain : public QObject {
    Q_OBJECT
    QList<QUrl> dibuka;

private Q_SLOTS:
    void initTestCase() {
        // Skipping in initTestCase() skips the test functions of this class as well.
        if (!layanan::pengaturanTerpasang().akarServer.isEmpty())
            QSKIP("this build installs the API client: design mode cannot be entered");
        AppTheme::pasang();
        // The setup has to finish before the check below, which proves that it left no client.
        tunggu(layanan::siapkanLayanan(layanan::pengaturanTerpasang()));
        QVERIFY(!layanan::api());
        bantuan_api::peluncurUrl() = [this](const QUrl &url) {
            dibuka.append(url);
            return true;
        };
    }

    void masukTanpaKredensialKeShell() {
        QWidget jendela;
        auto *app = new KelvoraApp(&jendela);
        jendela.resize(1366, 800);
        app->resize(jendela.size());
        jendela.show();
        QVERIFY(QTest::qWaitForWindowActive(&jendela));
        // The screen is deleted during the test; QPointer then turns null, where a plain pointer
        // would dangle.
        QPointer<LoginScreen> login = app->login();
        QVERIFY(login);
        QVERIFY(login->findChildren<QLineEdit *>().isEmpty());
        auto *catatan = login->findChild<QWidget *>(QStringLiteral("login-mode-desain"));
        QVERIFY(catatan && catatan->isVisible());
        QCOMPARE(catatan->findChild<QLabel *>()->text(),
                 QStringLiteral("Mode desain (data tiruan): tekan Masuk untuk lanjut."));

        QTest::mouseClick(login->findChild<QWidget *>(QStringLiteral("hubungi-admin")),
                          Qt::LeftButton);
        QVERIFY(putarSampai([&] { return notis::aktif(login) != nullptr; }));
        QCOMPARE(notis::aktif(login)->findChild<QLabel *>(QStringLiteral("notis-judul"))->text(),
                 QStringLiteral("Mode desain: WhatsApp admin tidak dibuka."));
        // Checked only after the notice has appeared: right after the click, an empty list could
        // also mean that the link had not been handled yet.
        QVERIFY(dibuka.isEmpty());

        auto *masuk = login->findChild<QPushButton *>(QStringLiteral("login-masuk"));
        QTest::mouseClick(masuk, Qt::LeftButton);
        // Nothing is awaited here, so the sign-in has to complete within the click itself.
        QCOMPARE(app->halaman(), KelvoraApp::Halaman::shell);
        QVERIFY(app->shell() && app->shell()->isVisible());
        QCOMPARE(app->shell()->pengguna(), *sesi::penggunaAktif().nilai());
        // The screen that ran the click goes once control is back in the event loop.
        QTRY_VERIFY(login.isNull());
    }
};

QTEST_MAIN(UjiLoginDesktopDesain)
#include "login_desktop_desain_test.moc"
