// The shell in server mode, on real widgets: the modules each user gets, the tabs
// and their overflow into "Lainnya", the permission refresh, the user menu and the
// sign-out through the root view, the connection badge, the cash-session pill, the
// start and stop of the announcement polling, and the two banners.

#include "data/api/bantuan_api.h"
#include "data/api/koneksi.h"
#include "data/api/pembaruan.h"
#include "data/api/pengumuman_api.h"
#include "data/api/sesi.h"
#include "data/api/shift_api.h"
#include "data/keadaan/nota_draft.h"
#include "data/keadaan/shift_state.h"
#include "data/ragu/jurnal_ragu.h"
#include "data/ragu/kiriman.h"
#include "main.h"
#include "screens/bagian_shell.h"
#include "screens/dialog_ragu.h"
#include "screens/kasir/kasir_antrean.h"
#include "screens/kasir/kasir_desktop.h"
#include "screens/shell/dialog_cetak.h"
#include "screens/shell/shell_desktop.h"
#include "support/baca_uji.h"
#include "support/jurnal_uji.h"
#include "support/layanan_uji.h"
#include "support/widget_uji.h"
#include "theme/aksen.h"
#include "theme/app_theme.h"
#include "utils/format.h"
#include "widgets/dialog_standar.h"
#include "widgets/notis.h"

#include <QApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QSettings>
#include <QTest>
#include <QTimer>
#include <QWidgetAction>
#include <algorithm>
#include <memory>

using namespace uji;

// Qt Test carries column values through the metatype system, so these types are declared before
// addColumn and QFETCH use them. The declarations specialise a Qt template and therefore stand
// outside the unnamed namespace.
Q_DECLARE_METATYPE(Peran)
Q_DECLARE_METATYPE(MenuPos)
Q_DECLARE_METATYPE(std::optional<InfoPembaruan>)

namespace {

const QString jalurPengumuman = QStringLiteral("/announcements");
const QString jalurShiftAktif = QStringLiteral("/cash-sessions/current");
// The order is the bar's order from left to right and matters to the tests: mid(1) stands for the
// menu without the cashier, and the overflow test splits the list at the number of tabs that fit.
const QStringList semuaLabel{QStringLiteral("Kasir"),     QStringLiteral("Work Order"),
                             QStringLiteral("Booking"),   QStringLiteral("Riwayat"),
                             QStringLiteral("Uang Muka"), QStringLiteral("Pembelian"),
                             QStringLiteral("Pelanggan"), QStringLiteral("Katalog")};

// The id tells users apart: the default 7 is the shell's own user in most tests, while 8 and 9
// stand for somebody else. A nullopt leaves the rights list absent; an empty list becomes an empty
// set, which allows no module.
Pengguna pengguna(Peran peran, std::optional<QStringList> izin, qint64 id = 7) {
    Pengguna p{.nama = QStringLiteral("Rina Kasir"),
               .peran = peran,
               .cabang = QStringLiteral("Cabang Utama"),
               .id = id};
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

// Finds the first widget of that name that shows within its window, so nullptr means either absent
// or hidden. Tests use it both to fetch a widget and to prove that one is not on screen. The
// window itself need not be shown, as isVisibleTo looks only at the widgets below it.
template <typename T = QWidget> T *anak(const QWidget *w, const QString &nama) {
    for (T *t : w->findChildren<T *>(nama))
        if (t->isVisibleTo(w->window()))
            return t;
    return nullptr;
}

// The tabs shown, left to right.
QStringList tabTampil(const QWidget *shell) {
    // Tabs are recognised by the prefix of their object name, and tabs hidden for lack of room are
    // left out.
    QList<QAbstractButton *> tab;
    for (QAbstractButton *b : shell->findChildren<QAbstractButton *>())
        if (b->objectName().startsWith(QLatin1String("tab-")) && b->isVisibleTo(shell))
            tab.append(b);
    // The order of findChildren follows the object tree, not the screen. Mapping each tab's origin
    // to the shell gives x positions that can be compared even if the tabs had different parents.
    std::sort(tab.begin(), tab.end(), [shell](QWidget *a, QWidget *b) {
        return a->mapTo(shell, QPoint()).x() < b->mapTo(shell, QPoint()).x();
    });
    QStringList label;
    for (QAbstractButton *b : tab)
        label.append(b->text());
    return label;
}

// Lets events run until a menu is the active popup, as it may open only after the click has been
// handled. The result is nullptr if none came up, so callers check it before use.
QMenu *menuTerbuka() {
    QMenu *menu = nullptr;
    putarSampai([&] { return (menu = qobject_cast<QMenu *>(QApplication::activePopupWidget())); });
    return menu;
}

// Matches the whole text exactly and gives nullptr when no entry has it.
QAction *aksi(QMenu *menu, const QString &teks) {
    for (QAction *a : menu->actions())
        if (a->text() == teks)
            return a;
    return nullptr;
}

// Goes through the mouse instead of triggering the action, so the menu also closes as it does for
// a user. QVERIFY2 names the entry that was not found.
void klikAksi(QMenu *menu, const QString &teks) {
    QAction *a = aksi(menu, teks);
    QVERIFY2(a, qPrintable(teks));
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(a).center());
}

// Gives one JSON object, not a list: callers add the brackets and the commas between several. The
// version is fixed at 1, which is why closing announcement 12 is later expected to be stored as
// "12_1".
QByteArray pengumumanJson(qint64 id, const QString &judul, const QString &isi,
                          const QString &tingkat) {
    QJsonObject o{{QStringLiteral("id"), id},
                  {QStringLiteral("title"), judul},
                  {QStringLiteral("body"), isi},
                  {QStringLiteral("level"), tingkat},
                  {QStringLiteral("version"), 1}};
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}

// The update that the banner is expected to show; tests change single fields of it to get the
// other cases. The notes hold a line break on purpose, since the banner has to put them on one
// line.
InfoPembaruan tersedia(const QString &versi) {
    return {.latest = versi,
            .tersedia = true,
            .catatan = QStringLiteral("Perbaikan struk\nLebih cepat"),
            .downloadUrl = QStringLiteral("https://unduh.example.com/brenvik-") + versi +
                           QStringLiteral(".exe")};
}

} // namespace

// One fake server and client, held by u, serve the whole class, while shells come and go with the
// tests. Most tests open one through buka; those about leaving the program build the root view
// instead. The state holders for user, shift, announcements, updates and connection are global, so
// init sets the starting values and cleanup takes the shell down before it signs the user out.
class UjiShellDesktop : public QObject {
    Q_OBJECT
    LayananUji u;
    // Declared after u, so it is destroyed first and a shell left over never outlives the client
    // it talks to.
    std::unique_ptr<ShellDesktop> shell;

    // Waits for the start's requests too (unless told not to), so that none of them
    // reaches the server during the next test.
    ShellDesktop *buka(const Pengguna &p, int lebar = 1800, bool tungguMulai = true) {
        // The holder gets the user first, then the shell is built for the same one. A later setel
        // in a test is then a change that the running shell has to react to.
        sesi::penggunaAktif().setel(p);
        shell = std::make_unique<ShellDesktop>(p);
        shell->resize(lebar, 800);
        shell->show();
        if (!QTest::qWaitForWindowExposed(shell.get()))
            return nullptr;
        // A failed wait gives nullptr, so QVERIFY(buka(...)) ends the calling test itself. The
        // tests of users without a pill pass through this wait too: the cash session is asked for
        // at the start whatever the rights are.
        if (tungguMulai && !putarSampai([&] { return mulaiTerkirim(); }))
            return nullptr;
        return shell.get();
    }
    // The cash session, then the closed ones; one poll.
    bool mulaiTerkirim() const {
        // Both paths must be in the server's log. One alone would let the other request slip into
        // the log of the next test, where requests are counted.
        return !u.log(QStringLiteral("/cash-sessions")).isEmpty() &&
               !u.log(jalurPengumuman).isEmpty();
    }
    // Reads the label property instead of painted text. The badge has to be on screen, because
    // anak passes over hidden widgets.
    QString labelLencana() const {
        return anak(shell.get(), QStringLiteral("lencana-online"))->property("label").toString();
    }
    // Joins method and path of the logged requests into one line, used as the message when a check
    // on the traffic fails.
    QString jalurLog() const {
        QStringList jalur;
        for (const PermintaanTercatat &p : u.server.log())
            jalur.append(QString::fromLatin1(p.metode) + QLatin1Char(' ') + p.jalur);
        return jalur.join(QStringLiteral(", "));
    }
    // Gives nullptr when the pill is absent or hidden, so the same call serves to read it and to
    // check that a user has none.
    QAbstractButton *pil() const {
        return anak<QAbstractButton>(shell.get(), QStringLiteral("pil-shift"));
    }

    // The program's window as the runner makes it, its closing guarded, a cashier signed in.
    KelvoraApp *bukaJendela(QMainWindow &jendela) {
        // setCentralWidget hands the root view to the window, which deletes it. The pointer
        // returned below is therefore valid only as long as the caller's window lives.
        auto *app = new KelvoraApp;
        jendela.setCentralWidget(app);
        // The guard gets the root view's content widget as well, and the tests look for its
        // question on that same widget.
        dialog_ragu::jagaPenutupan(&jendela, app->isi());
        jendela.resize(1366, 800);
        jendela.show();
        if (!QTest::qWaitForWindowExposed(&jendela))
            return nullptr;
        // Signing in comes last, once the window is exposed, so the shell is created inside a
        // window that is already on screen.
        sesi::penggunaAktif().setel(pengguna(Peran::kasir, std::nullopt));
        return app;
    }

private Q_SLOTS:
    void initTestCase() {
        QVERIFY(zonaWaktu);
        AppTheme::pasang();
        u.pasang(QStringLiteral("Brenvik POS uji shell_desktop"));
        // Replaces the printer lookup with one that finds none, so opening the print settings does
        // not depend on the printers of the machine that runs the tests.
        dialog_cetak::gantiSumberPrinter([]() -> QCoro::Task<QStringList> { co_return {}; });
    }

    // Replies still on their way (a shell's start, the login screen's support number)
    // land before the program ends: the global client's network thread outlives the
    // application object and must not be handling one then.
    void cleanupTestCase() { QVERIFY(putarSampai(LayananUji::sepi)); }

    // Runs before each test and each data row. The three routes answer what a shell's start asks
    // for with nothing: no announcement, no open cash session, no closed ones. A test that needs
    // other answers sets its route again afterwards.
    void init() {
        u.rute("GET", jalurPengumuman, Jawaban::data("[]"));
        u.rute("GET", jalurShiftAktif, Jawaban::data("null"));
        u.rute("GET", QStringLiteral("/cash-sessions"), Jawaban::data(R"({"rows":[]})"));
        // A sign-out of an earlier test deleted the stored pair.
        tunggu(u.klien().penyimpanan()->simpan(
            {QStringLiteral("A1"), u.sekarang.addYears(1), QStringLiteral("R1")}));
        // Closed announcements are kept twice, in the holder and in the settings. Both are
        // cleared, or a card closed in one test would stay hidden in a later one, even in the next
        // run of the program.
        pengumuman_api::pengumumanDitutup().setel({});
        QSettings(QStringLiteral("Brenvik"), QStringLiteral("BrenvikPOS"))
            .remove(QStringLiteral("pengumuman_ditutup"));
        // The update and the version whose banner was closed are global too; a leftover would show
        // or suppress the banner in the tests about it.
        pembaruan::infoPembaruan().setel(std::nullopt);
        pembaruan::versiSpanduDitutup().setel(std::nullopt);
        // A test that ended offline must not pass that on: the badge is expected to start as
        // "Online".
        koneksi::catatHubungan(true);
        // Comes last, so that the counts and paths a test reads from the log are its own.
        u.server.bersihkanLog();
    }

    // The shell goes first and its deferred deletions run next; only then is the user cleared. In
    // the other order a shell still alive would have to react to a sign-out that the test did not
    // ask for.
    void cleanup() {
        shell.reset();
        hapusTertunda();
        sesi::penggunaAktif().setel(std::nullopt);
    }

    // The rows cover role and rights together. The flag tanpaDaftar marks a user whose list is
    // absent, who gets the modules the role allows; an empty list gives none. The column adaPil is
    // separate, as the pill does not follow from the modules shown.
    void menuMenurutIzinDanPeran_data() {
        QTest::addColumn<Peran>("peran");
        QTest::addColumn<bool>("tanpaDaftar");
        QTest::addColumn<QStringList>("izin");
        QTest::addColumn<QStringList>("menu");
        QTest::addColumn<bool>("adaPil");
        QTest::newRow("tanpa daftar izin: semua delapan")
            << Peran::kasir << true << QStringList() << semuaLabel << true;
        // The role wins over the rights: the cashier module and the pill stay away although
        // kasir.read and kasir.create are both granted. "Uang Muka" has no right of its own here
        // and comes along with the others.
        QTest::newRow("mekanik dengan kasir.read: tanpa Kasir")
            << Peran::mekanik << false
            << QStringList{QStringLiteral("kasir.read"), QStringLiteral("wo.read"),
                           QStringLiteral("kasir.create")}
            << QStringList{QStringLiteral("Work Order"), QStringLiteral("Uang Muka")} << false;
        // Even without a list, the role takes the first of the eight labels away, which leaves
        // seven, and the pill goes with it.
        QTest::newRow("mekanik tanpa daftar izin")
            << Peran::mekanik << true << QStringList() << semuaLabel.mid(1) << false;
        QTest::newRow("hanya riwayat: dengan Uang Muka")
            << Peran::staf << false << QStringList{QStringLiteral("riwayat-transaksi.read")}
            << QStringList{QStringLiteral("Riwayat"), QStringLiteral("Uang Muka")} << false;
        // The right to close a shift is enough for the pill; kasir.create is not among this user's
        // rights.
        QTest::newRow("kasir dengan tutup shift")
            << Peran::kasir << false
            << QStringList{QStringLiteral("kasir.read"), QStringLiteral("tutup-shift.create")}
            << QStringList{QStringLiteral("Kasir"), QStringLiteral("Uang Muka")} << true;
        // The reverse of the row above: kasir.create brings the pill although the cashier module
        // itself is not allowed. None of these rights brings "Uang Muka".
        QTest::newRow("data induk: tanpa Uang Muka, pil lewat kasir.create")
            << Peran::staf << false
            << QStringList{QStringLiteral("pembelian-langsung.read"),
                           QStringLiteral("pelanggan.read"), QStringLiteral("katalog.read"),
                           QStringLiteral("kasir.create")}
            << QStringList{QStringLiteral("Pembelian"), QStringLiteral("Pelanggan"),
                           QStringLiteral("Katalog")}
            << true;
        QTest::newRow("booking saja")
            << Peran::staf << false << QStringList{QStringLiteral("booking.read")}
            << QStringList{QStringLiteral("Booking")} << false;
        // The counterpart of the first row: same role, but a list that exists and is empty, so
        // neither module nor pill remains.
        QTest::newRow("daftar kosong: tanpa modul")
            << Peran::kasir << false << QStringList() << QStringList() << false;
    }
    void menuMenurutIzinDanPeran() {
        QFETCH(Peran, peran);
        QFETCH(bool, tanpaDaftar);
        QFETCH(QStringList, izin);
        QFETCH(QStringList, menu);
        QFETCH(bool, adaPil);
        // The optional is rebuilt from the two columns: nullopt when the flag is set, otherwise
        // the list, empty or not.
        const Pengguna p = pengguna(peran, tanpaDaftar ? std::nullopt : std::optional(izin));
        // The same expectation is checked twice, first against the function that works out the
        // menu and then against the tabs on screen. A failure of only the second points to the
        // bar.
        QCOMPARE(labelMenu(shell_desktop::menuUntuk(p)), menu);
        QVERIFY(buka(p));
        QCOMPARE(tabTampil(shell.get()), menu);
        QCOMPARE(pil() != nullptr, adaPil);
        // The first allowed module is shown; without any, the account's message.
        QWidget *halaman = shell->halaman();
        if (menu.isEmpty()) {
            QCOMPARE(halaman->objectName(), QStringLiteral("halaman-tanpa-modul"));
            QCOMPARE(qobject_cast<QLabel *>(halaman)->text(),
                     QStringLiteral("Akun ini belum punya izin ke modul transaksi."));
            // An account without modules still reaches the user menu, its way to sign out.
            QVERIFY(anak(shell.get(), QStringLiteral("tombol-pengguna")));
        } else {
            // Page names are built from the module's kunci, not from its label, so the check goes
            // through MenuPosInfo.
            const MenuPosInfo info = MenuPosInfo::untuk(shell->ditampilkan().value());
            QCOMPARE(info.label, menu.first());
            QCOMPARE(halaman->objectName(), QStringLiteral("halaman-") + info.kunci);
        }
        QVERIFY(halaman->isVisible());
    }

    // Changing the module replaces the page, and the old one is deleted only when deferred
    // deletions run. The QPointer can turn null only after hapusTertunda, so that call has to
    // stand before the check.
    void tabMemilihModul() {
        QVERIFY(buka(pengguna(Peran::kasir, std::nullopt)));
        QPointer<QWidget> lama = shell->halaman();
        QTest::mouseClick(anak<QAbstractButton>(shell.get(), QStringLiteral("tab-riwayat")),
                          Qt::LeftButton);
        QCOMPARE(shell->ditampilkan(), MenuPos::riwayat);
        QCOMPARE(shell->halaman()->objectName(), QStringLiteral("halaman-riwayat"));
        hapusTertunda();
        QVERIFY(!lama); // the previous page is gone with its state
        QVERIFY(anak(shell.get(), QStringLiteral("tab-riwayat"))->property("terpilih").toBool());
        // The mark must leave the old tab as well as reach the new one; checking one side alone
        // would accept two marked tabs.
        QVERIFY(!anak(shell.get(), QStringLiteral("tab-kasir"))->property("terpilih").toBool());
        // Choosing the shown module again keeps its page.
        QPointer<QWidget> riwayat = shell->halaman();
        QTest::mouseClick(anak<QAbstractButton>(shell.get(), QStringLiteral("tab-riwayat")),
                          Qt::LeftButton);
        // Gives a wrongly replaced page the chance to be deleted, so the comparison that follows
        // would notice it.
        hapusTertunda();
        QCOMPARE(shell->halaman(), riwayat.data());
    }

    // The shell keeps two values apart: terpilih is what was asked for, ditampilkan is what the
    // rights let it show. Here the cashier is asked for and remembered, while the first allowed
    // module, the work order queue, appears. An allowed choice makes both the same again.
    void pilihanTakDiizinkanMenampilkanModulPertama() {
        QVERIFY(buka(pengguna(
            Peran::staf, QStringList{QStringLiteral("wo.read"), QStringLiteral("katalog.read")})));
        shell->pilih(MenuPos::kasir); // a page's link to a module this user lacks
        QCOMPARE(shell->terpilih(), MenuPos::kasir);
        QCOMPARE(shell->ditampilkan(), MenuPos::antrean);
        shell->pilih(MenuPos::katalog);
        QCOMPARE(shell->ditampilkan(), MenuPos::katalog);
    }

    // How many tabs fit in 1100 pixels depends on the font, so no number is assumed. The test
    // takes the count n it finds and expects the first n labels as tabs and the rest in the menu:
    // with five tabs, "Pembelian", "Pelanggan" and "Katalog" would be the entries.
    void modulTakMuatMasukLainnya() {
        QVERIFY(buka(pengguna(Peran::kasir, std::nullopt), 1100));
        QWidget *menuMuat = anak(shell.get(), QStringLiteral("menu-muat"));
        const QStringList tab = tabTampil(shell.get());
        // There must be at least one tab and at least one module left over, or the checks that
        // follow would prove nothing about the overflow.
        QVERIFY2(!tab.isEmpty() && tab.size() < 8, qPrintable(tab.join(u',')));
        QCOMPARE(tab, semuaLabel.mid(0, tab.size()));
        auto *lainnya = anak<QAbstractButton>(shell.get(), QStringLiteral("menu-lainnya"));
        QVERIFY(lainnya);
        QCOMPARE(lainnya->text(), QStringLiteral("Lainnya"));
        QCOMPARE(lainnya->toolTip(), QStringLiteral("Menu lainnya"));
        // Everything stays inside the room the bar leaves the tabs.
        QVERIFY(lainnya->geometry().right() < menuMuat->width());

        QTest::mouseClick(lainnya, Qt::LeftButton);
        QMenu *menu = menuTerbuka();
        QVERIFY(menu);
        QStringList entri;
        for (QAction *a : menu->actions())
            entri.append(a->text());
        QCOMPARE(entri, semuaLabel.mid(tab.size()));
        // Compared in global coordinates, since the menu is a window of its own: it must open at
        // or below the lower edge of the button and not cover it.
        QVERIFY(menu->geometry().top() >= lainnya->mapToGlobal(QPoint(0, lainnya->height())).y());
        // "Katalog" is the last of the eight, so it is in the menu whenever anything overflows,
        // however many tabs fit.
        klikAksi(menu, QStringLiteral("Katalog"));
        QVERIFY(putarSampai([&] { return shell->ditampilkan() == MenuPos::katalog; }));
        hapusTertunda();
        // Looked up again after the pending deletions, so the check does not rely on the earlier
        // button having survived the change.
        lainnya = anak<QAbstractButton>(shell.get(), QStringLiteral("menu-lainnya"));
        // While the shown module sits in the overflow, the button carries that module's name in
        // place of "Lainnya".
        QCOMPARE(lainnya->text(), QStringLiteral("Katalog"));
        // Choosing an overflowed module must not move it into the bar: the tabs stay the same and
        // in the same order.
        QCOMPARE(tabTampil(shell.get()), tab);

        // Wide again: every module has its tab and the overflow button goes.
        shell->resize(1800, 800);
        // The layout follows the resize through events, so the tabs are polled for instead of
        // being read at once.
        QVERIFY(putarSampai([&] { return tabTampil(shell.get()) == semuaLabel; }));
        QVERIFY(!anak(shell.get(), QStringLiteral("menu-lainnya")));
    }

    // One shell lives through four changes of the user value: a right withdrawn, another right
    // added, the first rights restored, and a different user. The choice "Riwayat" made at the
    // start is never made again, so its return at the third step shows that the shell remembered
    // it.
    void penyegaranIzinMempertahankanShell() {
        const Pengguna awal =
            pengguna(Peran::kasir, QStringList{QStringLiteral("kasir.read"),
                                               QStringLiteral("riwayat-transaksi.read")});
        QVERIFY(buka(awal));
        shell->pilih(MenuPos::riwayat);
        const QPointer<ShellDesktop> sama(shell.get());
        hapusTertunda();
        // The start's own requests are removed from the log here; the search further down would
        // otherwise find them and fail.
        u.server.bersihkanLog();

        // The refresh takes "Riwayat" away: the first allowed module shows.
        sesi::penggunaAktif().setel(awal.denganIzin(QSet<QString>{QStringLiteral("kasir.read")}));
        // The shell reacts inside setel. It must still be the same object afterwards, since a new
        // one would lose the choice and start over.
        QVERIFY(sama);
        QCOMPARE(shell->ditampilkan(), MenuPos::kasir);
        // The choice stays "Riwayat" although the cashier shows; that difference is what lets the
        // module come back later.
        QCOMPARE(shell->terpilih(), MenuPos::riwayat);
        // "Uang Muka" stays in the bar because kasir.read alone is enough for it.
        QCOMPARE(tabTampil(shell.get()),
                 (QStringList{QStringLiteral("Kasir"), QStringLiteral("Uang Muka")}));
        // No new start: neither the cash session nor the announcements are asked again
        // (the cashier page that now shows loads its own data).
        QTest::qWait(100);
        // Looks only for the two paths of a start, since other requests are expected from the
        // cashier page.
        for (const PermintaanTercatat &p : u.server.log())
            QVERIFY2(!p.jalur.contains(QStringLiteral("/cash-sessions")) &&
                         !p.jalur.contains(QStringLiteral("/announcements")),
                     qPrintable(jalurLog()));

        // A value of the same user that leaves the shown module: the cashier page is built
        // afresh for it (the other pages follow the user in place).
        QPointer<QWidget> kasir = shell->halaman();
        // The added right does not change which module shows, so a new page here can only come
        // from the refresh itself.
        sesi::penggunaAktif().setel(awal.denganIzin(
            QSet<QString>{QStringLiteral("kasir.read"), QStringLiteral("booking.read")}));
        hapusTertunda();
        QVERIFY(!kasir);
        QCOMPARE(shell->ditampilkan(), MenuPos::kasir);

        // Allowed again: the chosen module comes back.
        sesi::penggunaAktif().setel(awal);
        QCOMPARE(shell->ditampilkan(), MenuPos::riwayat);

        // Another user is not this shell's: the root view gives that one its own.
        sesi::penggunaAktif().setel(pengguna(Peran::mekanik, QStringList(), 8));
        // The user with id 8 has no rights at all, yet the shell keeps its own user and page.
        // Taking that value over would leave it without modules.
        QCOMPARE(shell->pengguna(), awal);
        QCOMPARE(shell->ditampilkan(), MenuPos::riwayat);
    }

    // A refresh reaches the cashier page: it is built afresh for the new rights (pay and
    // saved bills; the bay strip and its reload), and the bill under construction stays.
    void penyegaranIzinKasir_data() {
        // The two rows go in opposite directions: the first takes the right to pay away and keeps
        // the strip, the second keeps the right to pay and adds the strip. Together they catch a
        // page that reacts to only one of the two rights.
        QTest::addColumn<QStringList>("awal");
        QTest::addColumn<QStringList>("baru");
        QTest::newRow("kasir.create dicabut")
            << QStringList{"kasir.read", "kasir.create", "wo.read"}
            << QStringList{"kasir.read", "wo.read"};
        QTest::newRow("wo.read diberikan") << QStringList{"kasir.read", "kasir.create"}
                                           << QStringList{"kasir.read", "kasir.create", "wo.read"};
    }
    void penyegaranIzinKasir() {
        QFETCH(QStringList, awal);
        QFETCH(QStringList, baru);
        const Pengguna p = pengguna(Peran::kasir, awal);
        QVERIFY(buka(p));
        auto *kasir = qobject_cast<KasirDesktop *>(shell->halaman());
        QVERIFY(kasir);
        // The bill is watched by a QPointer because it has to outlive the page it was taken from.
        const QPointer<NotaDraft> nota(&kasir->langsung());
        // One manual item makes the bill recognisable: an empty bill in the new page could not be
        // told from a fresh one.
        nota->tambahManual(50000, JenisItem::jasa, QStringLiteral("Servis ringan"), 1);

        sesi::penggunaAktif().setel(p.denganIzin(QSet<QString>(baru.begin(), baru.end())));
        // Lets the old page go before the new one is read. The pointer kasir is fetched again
        // below, as the earlier one refers to the replaced page.
        hapusTertunda();
        kasir = qobject_cast<KasirDesktop *>(shell->halaman());
        QVERIFY(kasir);
        // The expectations are derived from the new rights, not from columns of their own. In the
        // first row bayar is false and wo is true: no pay button and no saved bills, but the strip
        // and its timer are there. In the second row both are true.
        const bool bayar = baru.contains(QStringLiteral("kasir.create"));
        const bool wo = baru.contains(QStringLiteral("wo.read"));
        QCOMPARE(kasir->boleBayar(), bayar);
        QCOMPARE(anak(kasir, QStringLiteral("tombol-nota-tersimpan")) != nullptr, bayar);
        QCOMPARE(anak(kasir, QStringLiteral("tombol-bayar")) != nullptr, bayar);
        // Searched without regard to visibility, unlike the buttons: without wo.read neither the
        // strip nor its timer may exist, so a hidden one would fail too.
        QCOMPARE(kasir->findChild<StripAntrean *>() != nullptr, wo);
        QCOMPARE(kasir->findChild<QTimer *>(QStringLiteral("timer-wo")) != nullptr, wo);
        // The same address and still one item: the new page took over the bill itself instead of
        // copying it or adding the item again.
        QCOMPARE(&kasir->langsung(), nota.data());
        QCOMPARE(nota->items().size(), 1);
    }

    // While a dialog is open over the cashier (a sale may be finishing in it) the page
    // waits; it is built afresh for the new rights once the dialog has closed.
    void penyegaranIzinKasirMenungguDialog() {
        // The order matters: open the dialog, withdraw kasir.create, see the old page stay, close
        // the dialog, see the new page. The page is compared by address, and the rights are
        // checked only at the end, when the waiting refresh has to take effect.
        const Pengguna p = pengguna(Peran::kasir, QStringList{"kasir.read", "kasir.create"});
        QVERIFY(buka(p));
        const QPointer<QWidget> lama = shell->halaman();
        QTest::mouseClick(anak<QAbstractButton>(lama, QStringLiteral("tombol-item-manual")),
                          Qt::LeftButton);
        QWidget *dialog = dialog_standar::isiTeratas(shell.get());
        QVERIFY(dialog);
        sesi::penggunaAktif().setel(p.denganIzin(QSet<QString>{QStringLiteral("kasir.read")}));
        // Run while the dialog is still open, so a page that had already been handed over for
        // deletion would be gone by the next check.
        hapusTertunda();
        QCOMPARE(shell->halaman(), lama.data());
        QTest::keyClick(dialog, Qt::Key_Escape);
        QVERIFY(putarSampai([&] { return !dialog_standar::isiTeratas(shell.get()); }));
        hapusTertunda();
        // The exchange may come some time after the dialog has closed, so it is polled for. Once
        // the old page is deleted, lama reads as null, and any page then shown differs from it.
        QVERIFY(putarSampai([&] { return shell->halaman() != lama.data(); }));
        auto *kasir = qobject_cast<KasirDesktop *>(shell->halaman());
        QVERIFY(kasir && !kasir->boleBayar());
    }

    // Leaving the cashier keeps the bill under construction for its return, whichever way
    // the cashier leaves: a tab, the header's "Riwayat", the bay strip's queue links.
    void notaKasirMenungguKembali_data() {
        // The column holds the object name of the button to click, except for "lihat-antrean",
        // which names no button and makes the test call the page's method.
        QTest::addColumn<QString>("jalan");
        QTest::newRow("tab") << "tab-riwayat";
        QTest::newRow("tombol Riwayat") << "tombol-riwayat";
        QTest::newRow("Lihat antrean") << "lihat-antrean";
    }
    void notaKasirMenungguKembali() {
        QFETCH(QString, jalan);
        QVERIFY(buka(pengguna(Peran::kasir, std::nullopt)));
        auto *kasir = qobject_cast<KasirDesktop *>(shell->halaman());
        QVERIFY(kasir);
        const QPointer<NotaDraft> nota(&kasir->langsung());
        nota->tambahManual(50000, JenisItem::jasa, QStringLiteral("Servis ringan"), 1);
        if (jalan == QLatin1String("lihat-antrean"))
            kasir->lihatAntrean(); // what "Lihat semua" and a card's "Lihat" run
        else
            QTest::mouseClick(anak<QAbstractButton>(shell.get(), jalan), Qt::LeftButton);
        // The ways out do not all lead to the same module, so the test asks only that the cashier
        // has been left.
        QVERIFY(shell->ditampilkan() != MenuPos::kasir);
        hapusTertunda();
        // The page has been deleted by now, and its bill must not have gone with it.
        QVERIFY(nota);

        QTest::mouseClick(anak<QAbstractButton>(shell.get(), QStringLiteral("tab-kasir")),
                          Qt::LeftButton);
        kasir = qobject_cast<KasirDesktop *>(shell->halaman());
        QVERIFY(kasir);
        QCOMPARE(&kasir->langsung(), nota.data());
        QCOMPARE(nota->items().size(), 1);
        // A bill that is kept but not drawn would still pass the checks above; the empty-bill
        // notice and the total show that the new page displays it.
        QVERIFY(!anak(kasir, QStringLiteral("nota-kosong")));
        // The expected text comes from the bill's own total and the shared formatter, so the test
        // holds no pricing or rounding rule of its own.
        QCOMPARE(anak<QLabel>(kasir, QStringLiteral("label-total"))->text(),
                 format::rupiah(nota->total().total));
    }

    // The other pages follow a refresh in place: their actions come and go with the
    // rights, and the page (its filters, page and selection) stays.
    void penyegaranIzinHalaman_data() {
        // Each row names a module, the right that opens it, the right to create in it, and the
        // button that depends on the latter. The reading right is chosen so that the module is the
        // first one allowed, which makes it show without a click.
        QTest::addColumn<MenuPos>("modul");
        QTest::addColumn<QString>("baca");
        QTest::addColumn<QString>("buat");
        QTest::addColumn<QString>("tombol");
        QTest::newRow("work order") << MenuPos::antrean << "wo.read"
                                    << "wo.create"
                                    << "wo-baru";
        QTest::newRow("booking") << MenuPos::booking << "booking.read"
                                 << "booking.create"
                                 << "booking-baru";
        QTest::newRow("pembelian") << MenuPos::pembelian << "pembelian-langsung.read"
                                   << "pembelian-langsung.create"
                                   << "catat-belanja";
        QTest::newRow("pelanggan") << MenuPos::pelanggan << "pelanggan.read"
                                   << "pelanggan.create"
                                   << "pelanggan-baru";
        QTest::newRow("katalog") << MenuPos::katalog << "katalog.read"
                                 << "katalog.create"
                                 << "katalog-jasa-baru";
    }
    void penyegaranIzinHalaman() {
        QFETCH(MenuPos, modul);
        QFETCH(QString, baca);
        QFETCH(QString, buat);
        QFETCH(QString, tombol);
        const Pengguna p = pengguna(Peran::staf, QStringList{baca, buat});
        QVERIFY(buka(p));
        QCOMPARE(shell->ditampilkan(), modul);
        // Kept from before the first change and compared at the very end, so both refreshes have
        // to leave the same page in place.
        const QPointer<QWidget> halaman = shell->halaman();
        // The button must be seen first. Otherwise its absence after the refresh would also hold
        // for a page that never had one.
        QVERIFY(putarSampai([&] { return anak(halaman, tombol) != nullptr; }));
        sesi::penggunaAktif().setel(p.denganIzin(QSet<QString>{baca}));
        QVERIFY(putarSampai([&] { return anak(halaman, tombol) == nullptr; }));
        // Giving the right back shows that the button was taken away by the rights and not lost
        // for good.
        sesi::penggunaAktif().setel(p);
        QVERIFY(putarSampai([&] { return anak(halaman, tombol) != nullptr; }));
        // A replaced page would still be alive until deferred deletions run; after this call the
        // comparison can be trusted to see it.
        hapusTertunda();
        QCOMPARE(shell->halaman(), halaman.data());
    }

    void menuPenggunaDanKeluar() {
        // The root view makes its own shell, so the member shell stays empty in this test. The
        // view has no parent and is destroyed when the test returns.
        KelvoraApp app;
        app.resize(1366, 800);
        app.show();
        QVERIFY(QTest::qWaitForWindowExposed(&app));
        sesi::penggunaAktif().setel(pengguna(Peran::kasir, std::nullopt));
        // Checked without waiting: the root view changes its page inside setel.
        QCOMPARE(app.halaman(), KelvoraApp::Halaman::shell);
        auto *tombol = anak<QAbstractButton>(&app, QStringLiteral("tombol-pengguna"));
        QVERIFY(tombol);
        // The button shows the initials, "RK" for "Rina Kasir"; the full name and the role are in
        // the tooltip.
        QCOMPARE(tombol->text(), QStringLiteral("RK"));
        QCOMPARE(tombol->toolTip(), QStringLiteral("Rina Kasir · Kasir"));

        QTest::mouseClick(tombol, Qt::LeftButton);
        QMenu *menu = menuTerbuka();
        QVERIFY(menu);
        // A header that cannot be chosen, a divider, then the two choices.
        const QList<QAction *> aksiMenu = menu->actions();
        // The count is fixed before the entries are taken by index, so the accesses from 0 to 3
        // stay within the list.
        QCOMPARE(aksiMenu.size(), 4);
        auto *kepala = qobject_cast<QWidgetAction *>(aksiMenu[0]);
        // A disabled action cannot be chosen by mouse or keyboard, which makes the name and role a
        // heading, not an entry.
        QVERIFY(kepala && !kepala->isEnabled());
        QStringList baris;
        for (QLabel *l : kepala->defaultWidget()->findChildren<QLabel *>())
            baris.append(l->text());
        QCOMPARE(baris, (QStringList{QStringLiteral("Rina Kasir"), QStringLiteral("Kasir")}));
        QVERIFY(aksiMenu[1]->isSeparator());
        QCOMPARE(aksiMenu[2]->text(), QStringLiteral("Pengaturan Cetak"));
        QCOMPARE(aksiMenu[3]->text(), QStringLiteral("Keluar"));

        // "Keluar" signs out at once, without a question; the root view then shows
        // the login screen in place of the shell.
        klikAksi(menu, QStringLiteral("Keluar"));
        QVERIFY(putarSampai([] { return !sesi::penggunaAktif().nilai(); }));
        QCOMPARE(app.halaman(), KelvoraApp::Halaman::login);
        // The server is told exactly once; a second sign-out request would show here.
        QCOMPARE(u.log(QStringLiteral("/auth/logout")).size(), 1);
        hapusTertunda();
        // The shell is replaced at once but deleted later, so it can be missed only after the
        // pending deletions have run.
        QVERIFY(!app.findChild<ShellDesktop *>());
    }

    // With a write in doubt, signing out and closing the window read the server first: what
    // the check settles goes without a question; what stays in doubt is listed, and the user
    // goes on only by confirming. Its entry stays in the journal for the next sign-in.
    void pergiSaatRagu_data() {
        // Two ways of leaving times three outcomes give six rows. When the check reads the server,
        // the entry is settled and no question comes, so jawab is empty. Otherwise the question's
        // button decides: "kembali-ragu" stays, "lanjut-ragu" leaves.
        QTest::addColumn<bool>("tutupJendela");
        QTest::addColumn<bool>("terbaca");   // the check can read the server
        QTest::addColumn<QString>("jawab");  // the question's button; empty: no question
        QTest::addColumn<bool>("pergi");
        for (const bool tutup : {false, true}) {
            const char *cara = tutup ? "tutup jendela" : "keluar";
            QTest::addRow("%s, server terbaca", cara) << tutup << true << QString() << true;
            QTest::addRow("%s, server tak terbaca, kembali", cara)
                << tutup << false << QStringLiteral("kembali-ragu") << false;
            QTest::addRow("%s, server tak terbaca, tetap", cara)
                << tutup << false << QStringLiteral("lanjut-ragu") << true;
        }
    }
    void pergiSaatRagu() {
        QFETCH(bool, tutupJendela);
        QFETCH(bool, terbaca);
        QFETCH(QString, jawab);
        QFETCH(bool, pergi);
        // Entries left by another test would change the number in the question and the size
        // checked at the end.
        jurnalKosong();
        int diperiksa = 0;
        // Registers the check that the journal runs for entries of this kind. It refers to local
        // variables of the test, so the registration has to be replaced before they go, which is
        // done at the end.
        jurnal_ragu::daftarkan(QStringLiteral("uji_pergi"),
                               [&]() -> QCoro::Task<QList<jurnal_ragu::Laporan>> {
                                   ++diperiksa;
                                   // Taken as a copy, because the entry may be deleted from the
                                   // journal just below while its id and summary are still needed
                                   // for the report.
                                   const jurnal_ragu::Entri e =
                                       jurnal_ragu::milikCabang(QStringLiteral("uji_pergi"))
                                           .first();
                                   // A check that could read the server settles the entry and
                                   // removes it. One that could not leaves it in the journal,
                                   // which is what makes the question appear.
                                   if (terbaca)
                                       jurnal_ragu::hapus(e.id);
                                   co_return QList<jurnal_ragu::Laporan>{
                                       {QStringLiteral("uji_pergi"),
                                        terbaca ? QStringLiteral("ok")
                                                : kiriman::teksTemuanGagal(e.ringkas),
                                        terbaca, e.id}};
                               });
        QMainWindow jendela;
        KelvoraApp *app = bukaJendela(jendela);
        QVERIFY(app);
        // Recorded after the user has signed in, so the entry is first met by the check that
        // leaving triggers.
        const QString id = jurnal_ragu::catat(QStringLiteral("uji_pergi"), {},
                                              u.sekarang, QStringLiteral("Uang muka Rp 5.000"));
        jurnal_ragu::lepas(id);

        if (tutupJendela) {
            // Closed from the event loop, so the test goes on to look for the question even if
            // close() should not return before it is answered.
            QTimer::singleShot(0, &jendela, [&] { jendela.close(); });
        } else {
            QTest::mouseClick(anak<QAbstractButton>(app, QStringLiteral("tombol-pengguna")),
                              Qt::LeftButton);
            QMenu *menu = menuTerbuka();
            QVERIFY(menu);
            klikAksi(menu, QStringLiteral("Keluar"));
        }
        // The check has to run before anything else happens, and once is enough; the question is
        // looked for only afterwards.
        QVERIFY(putarSampai([&] { return diperiksa == 1; }));
        if (!jawab.isEmpty()) {
            QWidget *tanya = nullptr;
            // The question opens over the content widget of the root view, the one given to the
            // guard, whichever way the user leaves.
            QVERIFY(putarSampai([&] { return (tanya = dialog_standar::isiTeratas(app->isi())); }));
            // The entry as its check found it: the server could not be read.
            QCOMPARE(teksLabel(tanya, QStringLiteral("rincian-ragu")),
                     kiriman::teksTemuanGagal(QStringLiteral("Uang muka Rp 5.000")));
            QStringList teks;
            for (const QLabel *l : tanya->findChildren<QLabel *>())
                teks.append(l->text());
            // The sentence must count one entry. It is taken from the function the program uses,
            // so the wording is kept in one place.
            QVERIFY(teks.contains(jurnal_ragu::teksMasihRagu(1)));
            auto *b = tanya->findChild<QPushButton *>(jawab);
            QVERIFY(b);
            b->click();
        }
        // Leaving means something different in the two cases: the window is no longer visible, or
        // no user is signed in.
        const auto sudahPergi = [&] {
            return tutupJendela ? !jendela.isVisible() : !sesi::penggunaAktif().nilai();
        };
        if (pergi) {
            QVERIFY(putarSampai(sudahPergi));
        } else {
            // "Kembali" closes the question and nothing more: once it is gone, the user stays.
            QVERIFY(putarSampai([&] { return !dialog_standar::isiTeratas(app->isi()); }));
            // A departure that goes on despite "Kembali" could still be under way, so the traffic
            // has to settle before the test concludes that the user stayed.
            QVERIFY(putarSampai(LayananUji::sepi));
            QVERIFY(!sudahPergi());
        }
        // Only the check that read the server empties the journal. Leaving by confirmation keeps
        // the entry just as going back does, so the size depends on terbaca and not on pergi.
        QCOMPARE(jurnal_ragu::semua().nilai().size(), terbaca ? 0 : 1);
        // One request is expected when the user signs out and goes. Closing the window ends the
        // program without signing out, and going back sends nothing.
        QCOMPARE(u.log(QStringLiteral("/auth/logout")).size(), pergi && !tutupJendela ? 1 : 0);
        // Takes the check out again, since the one registered above refers to variables that end
        // with this test.
        jurnal_ragu::daftarkan(QStringLiteral("uji_pergi"), {});
        QVERIFY(putarSampai(LayananUji::sepi));
        hapusTertunda();
    }

    // Input given back that a form still shows lives in the journal only while the form
    // holds it: closing the window from the window manager asks first and names it.
    void tutupSaatIsianDitahan() {
        // No check is registered for this kind of entry: it is not in doubt but known to be
        // unsent, and the question comes from the input a form still holds.
        jurnalKosong();
        QMainWindow jendela;
        KelvoraApp *app = bukaJendela(jendela);
        QVERIFY(app);
        const QString id = jurnal_ragu::catat(QStringLiteral("uji_ditahan"), {}, u.sekarang,
                                              QStringLiteral("Uang muka Rp 5.000"));
        // Marks the entry as not recorded by the server, which gives the question the sentence
        // about an open form instead of the one about a failed check.
        jurnal_ragu::tandaiBelumTercatat(id);

        QTimer::singleShot(0, &jendela, [&] { jendela.close(); });
        QWidget *tanya = nullptr;
        QVERIFY(putarSampai([&] { return (tanya = dialog_standar::isiTeratas(app->isi())); }));
        QCOMPARE(teksLabel(tanya, QStringLiteral("rincian-ragu")),
                 QStringLiteral("Uang muka Rp 5.000 ada di formulir yang masih terbuka dan belum "
                                "dikirim; isiannya ditawarkan lagi di formulir berikutnya."));
        tanya->findChild<QPushButton *>(QStringLiteral("kembali-ragu"))->click();
        QVERIFY(putarSampai([&] { return !dialog_standar::isiTeratas(app->isi()); }));
        QVERIFY(jendela.isVisible());
        // Going back must leave the input in the journal, as the form still needs it.
        QCOMPARE(jurnal_ragu::milikCabang().size(), 1);
        // Nothing else would settle this entry, so the test removes it before the next one starts.
        jurnal_ragu::hapus(id);
        QVERIFY(putarSampai(LayananUji::sepi));
        hapusTertunda();
    }

    // The dialog opens over the shell with no printers to list, as set up in initTestCase. The
    // test also makes sure that the entry beside "Keluar" does not sign the user out, then closes
    // the dialog with Escape and waits until it is gone.
    void menuPenggunaMembukaPengaturanCetak() {
        QVERIFY(buka(pengguna(Peran::kasir, std::nullopt)));
        QTest::mouseClick(anak<QAbstractButton>(shell.get(), QStringLiteral("tombol-pengguna")),
                          Qt::LeftButton);
        QMenu *menu = menuTerbuka();
        QVERIFY(menu);
        klikAksi(menu, QStringLiteral("Pengaturan Cetak"));
        QVERIFY(putarSampai([&] { return dialog_standar::isiTeratas(shell.get()) != nullptr; }));
        QVERIFY(sesi::penggunaAktif().nilai()); // still signed in
        QTest::keyClick(dialog_standar::isiTeratas(shell.get()), Qt::Key_Escape);
        QVERIFY(putarSampai([&] { return !dialog_standar::isiTeratas(shell.get()); }));
    }

    void lencanaMengikutiKoneksi() {
        // Not the cashier, whose page loads data of its own that would count as contacts.
        QVERIFY(
            buka(pengguna(Peran::kasir, QStringList{QStringLiteral("riwayat-transaksi.read")})));
        QCOMPARE(labelLencana(), QStringLiteral("Online"));
        // The same pointer is read again after each change, so the badge has to update in place
        // and not be replaced.
        QWidget *lencana = anak(shell.get(), QStringLiteral("lencana-online"));
        QCOMPARE(lencana->property("aksen").value<QColor>(), Aksen::hijau().utama);
        QVERIFY(lencana->toolTip().isEmpty());

        // An answer that breaks the connection instead of replying, which is different from a
        // reply that reports an error.
        Jawaban putus;
        putus.gangguan = Gangguan::putus;
        u.rute("GET", jalurPengumuman, putus);
        // Asks for the announcements directly, so the test does not have to wait for the next
        // poll.
        tunggu(pengumuman_api::muatPengumuman()); // one contact that fails
        QCOMPARE(labelLencana(), QStringLiteral("Offline"));
        QCOMPARE(lencana->property("aksen").value<QColor>(), Aksen::kuning().utama);
        QCOMPARE(lencana->toolTip(),
                 QStringLiteral("Tidak ada koneksi ke server. Data yang tampil mungkin sudah lama; "
                                "aplikasi mencoba terhubung lagi otomatis."));

        u.rute("GET", jalurPengumuman, Jawaban::data("[]"));
        tunggu(pengumuman_api::muatPengumuman()); // the next one that succeeds
        QCOMPARE(labelLencana(), QStringLiteral("Online"));
        QVERIFY(lencana->toolTip().isEmpty());
    }

    // The pill and a page's banner follow one state: a page whose load got no reply tells
    // it under "Offline", never under "Online"; the next request the server answers turns
    // the pill "Online", loads the page again and takes the banner away.
    void lencanaSeiringSpandukHalaman() {
        // Set before the shell opens, because the history page loads as soon as it is shown.
        u.rute("GET", QStringLiteral("/sales"), LayananUji::tanpaBalasan());
        QVERIFY(
            buka(pengguna(Peran::kasir, QStringList{QStringLiteral("riwayat-transaksi.read")})));
        const auto spanduk = [&] {
            return teksAtauKosong(shell.get(), QStringLiteral("teks-galat"));
        };
        // Both conditions are needed: the banner has to be there, and no request may still be
        // running that could change the connection state afterwards.
        QVERIFY(putarSampai([&] { return !spanduk().isEmpty() && LayananUji::sepi(); }));
        QCOMPARE(spanduk(), QStringLiteral("Tidak ada koneksi ke server."));
        QCOMPARE(labelLencana(), QStringLiteral("Offline"));

        u.rute("GET", QStringLiteral("/sales"), Jawaban::data(R"({"rows":[],"total":0})"));
        // Taken just before the connection returns, so the check below counts the loads caused by
        // the return alone.
        const qsizetype sebelum = u.log(QStringLiteral("/sales")).size();
        u.sambungLagi();
        QCOMPARE(labelLencana(), QStringLiteral("Online"));
        QVERIFY(putarSampai([&] { return LayananUji::sepi() && spanduk().isEmpty(); }));
        // Exactly one more load: none would leave old data on the page, and two would mean that
        // the pill's change and the page both asked for it.
        QCOMPARE(u.log(QStringLiteral("/sales")).size(), sebelum + 1);
        QCOMPARE(labelLencana(), QStringLiteral("Online"));
    }

    void pilShiftDimuatUlangSaatMulai() {
        // What the holders held before: another user's session.
        shift_state::shiftAktif().setel(ShiftKas{.id = QStringLiteral("api-3"),
                                                 .kasir = QStringLiteral("Budi"),
                                                 .waktuBuka = QDateTime::currentDateTime()});
        // The session and its totals are separate holders. Both are filled here so that a start
        // which empties only one of them is caught.
        shift_api::totalShiftAktif().setel(TotalShift{.kasAwal = 300000});
        // The reply is held back, which keeps open the moment between emptying and reloading; with
        // an immediate answer the empty state could pass unseen.
        u.rute(
            "GET", jalurShiftAktif,
            ServerApiUji::tahan(
                Jawaban::data(R"({"id":12,"opened_at":"2026-03-14T01:05:00Z","opening_cash":500000,
                                     "sale_count":0,"cash_out":0,"cash_return":0})")));
        // Kept in a variable for the whole test, so a check that fails before the release below
        // does not leave the reply held.
        const auto lepas = u.server.lepasSaatKeluar();
        // Does not wait for the start's requests, because the reply to the first of them is still
        // held back.
        QVERIFY(buka(pengguna(Peran::kasir, std::nullopt), 1800, false));
        // Emptied at once, before the reload answers.
        QVERIFY(!shift_state::shiftAktif().nilai());
        QVERIFY(!shift_api::totalShiftAktif().nilai());
        // Until the server answers, the pill speaks of no shift at all and must not show the other
        // user's opening time.
        QCOMPARE(pil()->text(), QStringLiteral("Belum buka shift"));
        QCOMPARE(pil()->property("aksen").value<QColor>(), Aksen::kuning().utama);
        // Waits for the held request to arrive and then lets its answer go.
        QVERIFY(u.server.tungguLaluLepas());

        // The server's 01:05 UTC is shown in local time, seven hours ahead: 08.05, written with a
        // dot.
        QVERIFY(
            putarSampai([&] { return pil()->text() == QStringLiteral("Shift · sejak 08.05"); }));
        QCOMPARE(pil()->property("aksen").value<QColor>(), Aksen::hijau().utama);
        QCOMPARE(shift_api::totalShiftAktif().nilai()->kasAwal, 500000);
        // The remaining requests of the start, not waited for in buka, are collected here so that
        // they do not reach the next test's log.
        QVERIFY2(putarSampai([&] { return mulaiTerkirim(); }), qPrintable(jalurLog()));
    }

    // An opening whose reply was lost and whose check could not read the server: the pill
    // says the shift is uncertain, not that none was opened, until a read tells.
    void pilShiftSaatBukaRagu() {
        QVERIFY(buka(pengguna(Peran::kasir, std::nullopt)));
        // The start's own read has to be finished before the routes change; a late one would be
        // answered by the new routes and blur the state under test.
        QVERIFY(putarSampai(LayananUji::sepi));
        // Neither the opening nor the read that should clear it up gets a reply, so nothing tells
        // whether the shift was opened.
        u.rute("POST", QStringLiteral("/cash-sessions/open"), LayananUji::tanpaBalasan());
        u.rute("GET", jalurShiftAktif, LayananUji::tanpaBalasan());
        QVERIFY(kiriman::takPasti(std::make_exception_ptr(
            galatApi(shift_api::aksiBukaShift(150000, QStringLiteral("Sari"))))));
        QCOMPARE(pil()->text(), QStringLiteral("Shift belum pasti"));
        QCOMPARE(pil()->property("aksen").value<QColor>(), Aksen::kuning().utama);
        u.rute("GET", jalurShiftAktif,
               Jawaban::data(R"({"id":12,"opened_at":"2026-03-14T01:05:00Z","opening_cash":150000,
                                 "sale_count":0,"cash_out":0,"cash_return":0})"));
        // One read that the server answers is enough to settle the doubt.
        tunggu(shift_api::segarkanShift());
        QCOMPARE(pil()->text(), QStringLiteral("Shift · sejak 08.05"));
        // The opening was sent once and not repeated while it was in doubt; a second one could
        // open another shift.
        QCOMPARE(u.log(QStringLiteral("/cash-sessions/open")).size(), 1);
    }

    // The polling is shared by the shells that are alive. With two of them, the end of the first
    // must leave the list in place; the end of the last stops the polling and empties it.
    void pemantauanPengumumanIkutShell() {
        u.rute("GET", jalurPengumuman,
               Jawaban::data(
                   "[" +
                   pengumumanJson(5, QStringLiteral("Libur"), QString(), QStringLiteral("info")) +
                   "]"));
        QVERIFY(buka(pengguna(Peran::kasir, std::nullopt)));
        QVERIFY(putarSampai([&] { return anak(shell.get(), QStringLiteral("pengumuman-5")); }));

        // A second shell that starts before the first one goes keeps the polling.
        auto kedua = std::make_unique<ShellDesktop>(pengguna(Peran::kasir, std::nullopt, 9));
        shell.reset();
        QCOMPARE(pengumuman_api::daftarPengumuman().nilai().size(), 1);
        // Its going empties the banner at once.
        kedua.reset();
        QVERIFY(pengumuman_api::daftarPengumuman().nilai().isEmpty());
    }

    void spandukPengumuman() {
        // Sixteen times a sentence of 34 characters, 544 in all, far more than one line holds at a
        // window width of 1100.
        const QString panjang = QStringLiteral("Sistem akan diperbarui malam ini. ").repeated(16);
        u.rute("GET", jalurPengumuman,
               Jawaban::data("[" +
                             pengumumanJson(12, QStringLiteral("Libur <b>Lebaran</b>"),
                                            QStringLiteral("Toko tutup\n10–12 April"),
                                            QStringLiteral("penting")) +
                             "," +
                             pengumumanJson(13, QStringLiteral("Perawatan"), panjang,
                                            QStringLiteral("peringatan")) +
                             "]"));
        QVERIFY(buka(pengguna(Peran::kasir, std::nullopt), 1100));
        // Fetched with findChild because the banner may still be hidden before the first
        // announcements arrive.
        QWidget *spanduk = shell->findChild<QWidget *>(QStringLiteral("spanduk-pengumuman"));
        QVERIFY(putarSampai([&] { return spanduk->isVisible(); }));
        QWidget *kartu12 = anak(spanduk, QStringLiteral("pengumuman-12"));
        QWidget *kartu13 = anak(spanduk, QStringLiteral("pengumuman-13"));
        QVERIFY(kartu12 && kartu13);
        QVERIFY(kartu12->y() < kartu13->y()); // in the server's order
        // Server text is shown as it came, markup included.
        auto *teks =
            kartu12->findChild<bagian_shell::TeksParagraf *>(QStringLiteral("pengumuman-teks"));
        QCOMPARE(teks->teks(), QStringLiteral("Libur <b>Lebaran</b>  ·  Toko tutup\n10–12 April"));
        // The long body wraps: its card grows instead of cutting it.
        QVERIFY(putarSampai([&] { return kartu13->height() > kartu12->height(); }));

        // Measured while both cards show, to be compared once the banner has given its space back.
        const int atasHalaman = shell->halaman()->mapTo(shell.get(), QPoint()).y();
        auto *tutup = anak<QAbstractButton>(kartu12, QStringLiteral("pengumuman-tutup-12"));
        QCOMPARE(tutup->toolTip(), QStringLiteral("Tutup"));
        QTest::mouseClick(tutup, Qt::LeftButton);
        QVERIFY(!anak(spanduk, QStringLiteral("pengumuman-12")));
        // The settings hold the id and the version joined by an underscore: announcement 12 in
        // version 1 becomes "12_1". A new version gets a different key and is not covered by this
        // entry.
        QCOMPARE(QSettings(QStringLiteral("Brenvik"), QStringLiteral("BrenvikPOS"))
                     .value(QStringLiteral("pengumuman_ditutup"))
                     .toStringList(),
                 QStringList{QStringLiteral("12_1")});
        QTest::mouseClick(anak<QAbstractButton>(spanduk, QStringLiteral("pengumuman-tutup-13")),
                          Qt::LeftButton);
        // Nothing left to show: the banner takes no space.
        QVERIFY(!spanduk->isVisible());
        // The space is given back when the layout runs again, so the page's position is polled
        // for.
        QVERIFY(putarSampai(
            [&] { return shell->halaman()->mapTo(shell.get(), QPoint()).y() < atasHalaman; }));
        hapusTertunda();
    }

    // Each row after the first changes one thing in the case that shows: no information, a
    // mandatory update, nothing available, or no version. The banner needs an optional update that
    // is available and has a version.
    void spanduPembaruanTampil_data() {
        QTest::addColumn<std::optional<InfoPembaruan>>("info");
        QTest::addColumn<bool>("tampil");
        QTest::newRow("tersedia") << std::optional(tersedia(QStringLiteral("1.0.45"))) << true;
        QTest::newRow("belum ada informasi") << std::optional<InfoPembaruan>() << false;
        InfoPembaruan wajib = tersedia(QStringLiteral("1.0.45"));
        wajib.wajib = true;
        QTest::newRow("wajib: layar penuh yang menampilkannya") << std::optional(wajib) << false;
        InfoPembaruan tidak = tersedia(QStringLiteral("1.0.45"));
        tidak.tersedia = false;
        QTest::newRow("tidak tersedia") << std::optional(tidak) << false;
        InfoPembaruan tanpaVersi = tersedia(QString());
        tanpaVersi.latest.reset();
        QTest::newRow("tanpa versi") << std::optional(tanpaVersi) << false;
    }
    void spanduPembaruanTampil() {
        QFETCH(std::optional<InfoPembaruan>, info);
        QFETCH(bool, tampil);
        // The shell is opened before the information is set, so the banner has to react to the
        // change and not just read the value when it is built.
        QVERIFY(buka(pengguna(Peran::kasir, std::nullopt)));
        pembaruan::infoPembaruan().setel(info);
        // Taken with findChild, as most rows expect the banner to exist and be hidden.
        QWidget *spandu = shell->findChild<QWidget *>(QStringLiteral("spanduk-pembaruan"));
        QCOMPARE(spandu->isVisible(), tampil);
    }

    void spanduPembaruanUnduhDanTutup() {
        QList<QUrl> dibuka;
        // The launcher is a global function object. The original is saved here and put back at the
        // end, because the replacement refers to the local list dibuka.
        const bantuan_api::PeluncurUrl asli = bantuan_api::peluncurUrl();
        // Records the address and reports success, so no browser opens during the test.
        bantuan_api::peluncurUrl() = [&](const QUrl &url) {
            dibuka.append(url);
            return true;
        };
        QVERIFY(buka(pengguna(Peran::kasir, std::nullopt), 1100));
        InfoPembaruan info = tersedia(QStringLiteral("1.0.45"));
        // The notes mix both kinds of line break and are padded with ten sentences of 29
        // characters, too long for the width of 1100.
        info.catatan = QStringLiteral("Perbaikan struk\nLebih cepat\r\n") +
                       QStringLiteral("Cetak ulang nota lebih rapi. ").repeated(10);
        pembaruan::infoPembaruan().setel(info);
        QWidget *spandu = anak(shell.get(), QStringLiteral("spanduk-pembaruan"));
        QVERIFY(spandu->isVisible());
        QCOMPARE(anak<QLabel>(spandu, QStringLiteral("spanduk-versi"))->text(),
                 QStringLiteral("Versi 1.0.45 tersedia"));
        auto *catatan = anak<bagian_shell::TeksSebaris>(spandu, QStringLiteral("spanduk-catatan"));
        // Each line break has become one space, including the pair "\r\n" before "Cetak", which
        // must not leave two.
        QVERIFY(catatan->teks().startsWith(QStringLiteral("· Perbaikan struk Lebih cepat Cetak")));
        QVERIFY(!catatan->teks().contains(QLatin1Char('\n')));
        // One line, cut with an ellipsis where the window ends.
        QVERIFY(putarSampai([&] { return catatan->teksTampil().endsWith(QChar(0x2026)); }));
        QCOMPARE(catatan->height(), catatan->fontMetrics().height());

        QTest::mouseClick(anak<QAbstractButton>(spandu, QStringLiteral("spanduk-unduh")),
                          Qt::LeftButton);
        // One click, one address: the list also shows that nothing was opened before the click.
        QCOMPARE(dibuka, QList<QUrl>{QUrl(*info.downloadUrl)});

        auto *tutup = anak<QAbstractButton>(spandu, QStringLiteral("spanduk-tutup"));
        QCOMPARE(tutup->toolTip(), QStringLiteral("Tutup"));
        QTest::mouseClick(tutup, Qt::LeftButton);
        QVERIFY(!spandu->isVisible());
        // What is remembered is the version, not a plain flag, and that lets a later version show
        // the banner again.
        QCOMPARE(pembaruan::versiSpanduDitutup().nilai(), QStringLiteral("1.0.45"));
        // The same version from a later check stays closed; another one shows again.
        pembaruan::infoPembaruan().setel(tersedia(QStringLiteral("1.0.45")));
        QVERIFY(!spandu->isVisible());
        info = tersedia(QStringLiteral("1.0.46"));
        // The address and the notes are optional. Clearing both on the newer version shows that
        // the banner also drops parts it had for the previous one.
        info.downloadUrl.reset();
        info.catatan.reset();
        pembaruan::infoPembaruan().setel(info);
        QVERIFY(spandu->isVisible());
        // Parts of the earlier banner that were replaced are deleted here, so the lookups that
        // follow find only those of the new version.
        hapusTertunda();
        QCOMPARE(anak<QLabel>(spandu, QStringLiteral("spanduk-versi"))->text(),
                 QStringLiteral("Versi 1.0.46 tersedia"));
        // Without a download address there is nothing to download from.
        QVERIFY(!anak(spandu, QStringLiteral("spanduk-unduh")));
        QVERIFY(!anak(spandu, QStringLiteral("spanduk-catatan")));
        bantuan_api::peluncurUrl() = asli;
    }
};

// Makes the main function with a QApplication, which the widgets need. The .moc file is included
// below because the class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(UjiShellDesktop)
#include "shell_desktop_test.moc"
