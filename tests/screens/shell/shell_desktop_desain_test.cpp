// The shell in design mode (no API client): no deposits module, the "Mode desain"
// badge, nothing started or emptied at the start, and the sign-out from the user
// menu.

#include "data/api/koneksi.h"
#include "data/api/pengumuman_api.h"
#include "data/api/sesi.h"
#include "data/keadaan/shift_state.h"
#include "screens/shell/shell_desktop.h"
#include "services/layanan.h"
#include "support/tunggu.h"
#include "theme/aksen.h"
#include "theme/app_theme.h"
#include "utils/format.h"

#include <QApplication>
#include <QMenu>
#include <QPointer>
#include <QTest>
#include <memory>

namespace {

// An absent list and an empty one stay different: nullopt leaves izin untouched, while an empty
// list stores an empty set, a user with no rights.
Pengguna pengguna(std::optional<QStringList> izin) {
    Pengguna p{.nama = QStringLiteral("Dewi Lestari"), .peran = Peran::kasir};
    if (izin)
        p.izin = QSet<QString>(izin->begin(), izin->end());
    return p;
}

QStringList labelMenu(const QList<MenuPos> &menu) {
    QStringList label;
    for (const MenuPos pos : menu)
        label.append(MenuPosInfo::untuk(pos).label);
    return label;
}

} // namespace

class UjiShellDesktopDesain : public QObject {
    Q_OBJECT
    std::unique_ptr<ShellDesktop> shell;

    // The session holder gets the user before the shell is built, so the shell starts with the
    // same user in both places. The width of 1800 leaves the whole bar room.
    void buka(const Pengguna &p) {
        sesi::penggunaAktif().setel(p);
        shell = std::make_unique<ShellDesktop>(p);
        shell->resize(1800, 800);
        shell->show();
        QVERIFY(QTest::qWaitForWindowExposed(shell.get()));
    }
    // findChild also returns hidden widgets, so finding the badge does not prove that it shows.
    QWidget *lencana() const {
        return shell->findChild<QWidget *>(QStringLiteral("lencana-online"));
    }

private Q_SLOTS:
    // The expectations below hold only without an API client. A failure here makes Qt Test skip
    // the test functions, so none of them runs in the wrong mode.
    void initTestCase() {
        QVERIFY(!layanan::api());
        AppTheme::pasang();
    }

    // Runs after each test and data row. Destroying the shell can leave objects queued by
    // deleteLater; sending the DeferredDelete events here keeps them out of the next test.
    void cleanup() {
        shell.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // The flag tanpaDaftar carries what a QStringList cannot: the first row has no list at all,
    // which gives seven modules, whereas an empty list would mean no rights.
    void menuTanpaUangMuka_data() {
        QTest::addColumn<bool>("tanpaDaftar");
        QTest::addColumn<QStringList>("izin");
        QTest::addColumn<QStringList>("menu");
        QTest::newRow("tanpa daftar izin: tujuh")
            << true << QStringList()
            << QStringList{QStringLiteral("Kasir"),     QStringLiteral("Work Order"),
                           QStringLiteral("Booking"),   QStringLiteral("Riwayat"),
                           QStringLiteral("Pembelian"), QStringLiteral("Pelanggan"),
                           QStringLiteral("Katalog")};
        QTest::newRow("hanya riwayat")
            << false << QStringList{QStringLiteral("riwayat-transaksi.read")}
            << QStringList{QStringLiteral("Riwayat")};
        QTest::newRow("kasir dan work order")
            << false << QStringList{QStringLiteral("kasir.read"), QStringLiteral("wo.read")}
            << QStringList{QStringLiteral("Kasir"), QStringLiteral("Work Order")};
    }
    // Asks the menu function directly; no shell is built, so the result depends on the rights
    // alone.
    void menuTanpaUangMuka() {
        QFETCH(bool, tanpaDaftar);
        QFETCH(QStringList, izin);
        QFETCH(QStringList, menu);
        QCOMPARE(labelMenu(shell_desktop::menuUntuk(
                     pengguna(tanpaDaftar ? std::nullopt : std::optional(izin)))),
                 menu);
    }

    // Reporting a lost connection must leave the label as it was. The last call puts the
    // connection state back to true, because that state is global and outlives this shell.
    void lencanaModeDesain() {
        buka(pengguna(std::nullopt));
        QCOMPARE(lencana()->property("label").toString(), QStringLiteral("Mode desain"));
        QCOMPARE(lencana()->property("aksen").value<QColor>(), Aksen::kuning().utama);
        QVERIFY(lencana()->toolTip().isEmpty());
        // There is no server to lose.
        koneksi::catatHubungan(false);
        QCOMPARE(lencana()->property("label").toString(), QStringLiteral("Mode desain"));
        koneksi::catatHubungan(true);
    }

    // The sample session is copied before the shell opens and compared afterwards, so a start that
    // emptied or replaced it would show. The pill's expected time comes from the same copy.
    void mulaiTanpaMengosongkanSesiKas() {
        const std::optional<ShiftKas> contoh = shift_state::shiftAktif().nilai();
        QVERIFY(contoh); // the sample session of design mode
        buka(pengguna(std::nullopt));
        QCOMPARE(shift_state::shiftAktif().nilai(), contoh);
        auto *pil = shell->findChild<QAbstractButton *>(QStringLiteral("pil-shift"));
        QCOMPARE(pil->text(), QStringLiteral("Shift · sejak ") + format::jam(contoh->waktuBuka));
        QCOMPARE(pil->property("aksen").value<QColor>(), Aksen::hijau().utama);
        QVERIFY(shell->findChild<QWidget *>(QStringLiteral("spanduk-pengumuman"))->isHidden());
    }

    // The root view may take the shell away the moment the user is signed out; the
    // menu that asked for it must not be running then.
    void keluarDariMenuPengguna() {
        buka(pengguna(std::nullopt));
        // Turns null when the shell is destroyed, which lets the test check the deletion without
        // touching the object.
        QPointer<ShellDesktop> pantau(shell.get());
        // Plays the root view's part: the shell is destroyed inside the notification, while the
        // sign-out is still being announced.
        sesi::penggunaAktif().dengar(this, [this] {
            if (!sesi::penggunaAktif().nilai())
                shell.reset();
        });
        QTest::mouseClick(shell->findChild<QAbstractButton *>(QStringLiteral("tombol-pengguna")),
                          Qt::LeftButton);
        QMenu *menu = nullptr;
        // The assignment inside the condition keeps the popup it found, so the menu is ready for
        // use once the wait ends.
        QVERIFY(uji::putarSampai(
            [&] { return (menu = qobject_cast<QMenu *>(QApplication::activePopupWidget())); }));
        QAction *keluar = menu->actions().last();
        QCOMPARE(keluar->text(), QStringLiteral("Keluar"));
        // Actions are not widgets, so the click goes to the menu at the centre of the area the
        // action takes up.
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(keluar).center());
        QVERIFY(uji::putarSampai([] { return !sesi::penggunaAktif().nilai(); }));
        QVERIFY(!pantau);
        // Leftover deletions run inside this test, so a crash caused by them would be reported
        // against it.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

QTEST_MAIN(UjiShellDesktopDesain)
#include "shell_desktop_desain_test.moc"
