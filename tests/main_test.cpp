// Start-up: the session restore and what the root view shows meanwhile, the shell
// place per user id, and the mandatory-update screen over everything.

#include "data/api/pembaruan.h"
#include "data/api/sesi.h"
#include "data/ragu/jurnal_ragu.h"
#include "main.h"
#include "screens/shell/layar_pembaruan.h"
#include "screens/shell/login_desktop.h"
#include "screens/shell/shell_desktop.h"
#include "services/layanan.h"
#include "services/penyimpanan_token.h"
#include "services/permintaan_berjalan.h"
#include "support/jurnal_uji.h"
#include "support/server_uji.h"
#include "support/tunggu.h"
#include "utils/tugas.h"
#include "widgets/dialog_standar.h"
#include "widgets/notis.h"

#include <QApplication>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

using namespace uji;

namespace {
// Runs the start-up and session code of layanan against a local ServerUji and checks what
// KelvoraApp shows for it. The signed-in user, the session message and the update info are values
// shared by the whole process: a test sets them directly or lets a server reply change them, and
// the root view follows. They outlive a test, so init() resets them and the stored tokens before
// each one. Time comes from the member sekarang, so tokens expire and waiting times pass without
// sleeping. Tests about pointer, keys or focus use Jendela, which sends input through a real
// window.
const QString profilKasir = QStringLiteral(
    R"({"employee":{"id":7,"name":"Rina Kasir"},"role":{"name":"Kasir"},"branch":{"name":"Cabang Utama","is_hq":0},"permissions":["kasir.read"]})");

// Expected when a 426 answers /me or another data call, whatever message the server sent. A 426 on
// the sign-in itself shows the server's own words instead, as login426 checks.
const QString pesanVersiLama =
    QStringLiteral("Versi aplikasi ini sudah terlalu lama. Perbarui aplikasi untuk melanjutkan.");

// Routes are set and log entries compared with the full path, so both go through this prefix.
QString jalur(const QString &sub) {
    return QStringLiteral("/api/mobile/v1") + sub;
}

// Searches at any depth by object name and ends the whole run with qFatal if nothing matches, so
// callers can use the result without a null check.
template <typename T> T *anak(const QWidget *induk, const char *nama) {
    T *w = induk->findChild<T *>(QLatin1String(nama));
    if (!w)
        qFatal("tidak ada anak %s", nama);
    return w;
}

// The root view in a window of its own, shown and active.
struct Jendela {
    QWidget jendela;
    // Owned by jendela through the Qt parent, so it needs no delete. jendela must stay declared
    // before it, because members are built in that order and the parent has to exist first.
    KelvoraApp *app = new KelvoraApp(&jendela);

    Jendela() {
        jendela.resize(1200, 760);
        app->resize(jendela.size());
        jendela.show();
        // QApplication::focusWidget() and typed keys depend on the window being active, so nothing
        // may be sent before this wait is over.
        QVERIFY2(QTest::qWaitForWindowActive(&jendela), "jendela tidak aktif");
    }
    // Clicks the window at the position of w, not w itself, so whatever lies on top at that point
    // receives it. This is what lets a test show that a covered button gets no click.
    void klik(QWidget *w) const {
        QTest::mouseClick(jendela.windowHandle(), Qt::LeftButton, {},
                          w->mapTo(&jendela, w->rect().center()));
    }
    // What the pointer lands on at the centre of `w`.
    QWidget *diBawahPenunjuk(QWidget *w) const {
        return jendela.childAt(w->mapTo(&jendela, w->rect().center()));
    }
    // Types into the window, so the characters go to whichever widget has the focus. toLatin1()
    // gives 0 for a character outside Latin-1, so the text must stay within that set.
    void ketik(const QString &teks) const {
        for (const QChar c : teks)
            QTest::keyClick(jendela.windowHandle(), c.toLatin1());
    }
};

// No value means either that there is no login or that its error box is hidden. isVisibleTo() asks
// whether the box would show if the login did, so the answer does not depend on the window being
// shown or on a screen lying over the login.
std::optional<QString> galatLogin(const KelvoraApp *app) {
    if (!app->login())
        return std::nullopt;
    auto *kotak = anak<QWidget>(app->login(), "login-galat");
    if (!kotak->isVisibleTo(app->login()))
        return std::nullopt;
    return anak<QLabel>(app->login(), "login-galat-teks")->text();
}
} // namespace

class UjiMulai : public QObject {
    Q_OBJECT
    ServerUji server;
    // The clock of the whole class. It is moved forward but not put back between tests, so expiry
    // times are counted from it and not from the system time.
    QDateTime sekarang = QDateTime::currentDateTime();

    PenyimpananTokenAman &penyimpanan() { return *layanan::api()->penyimpanan(); }
    // detik is the life left in access token A1, counted from sekarang. 600 leaves ten minutes,
    // while -5 makes it expired already, so that it has to be renewed with R1 before use.
    void simpanPasangan(int detik) {
        tunggu(penyimpanan().simpan(
            {QStringLiteral("A1"), sekarang.addSecs(detik), QStringLiteral("R1")}));
    }
    void rute(const QByteArray &metode, const QString &sub, const Jawaban &j) {
        server.rute(metode, jalur(sub), j);
    }
    // Turns a reply into one the server holds back, which keeps the request open while the test
    // looks at the state in between.
    static Jawaban tahan(Jawaban j) {
        j.gangguan = Gangguan::tahan;
        return j;
    }

private Q_SLOTS:
    void initTestCase() {
        QVERIFY(!layanan::api());
        // sesiDiakhiriJendelaLain opens a second token store under this same name, so the two
        // texts must stay equal. The lambda reads the member each time it is called, so a change
        // to sekarang takes effect without a new set-up.
        tunggu(layanan::siapkanLayanan({server.alamat().toString(),
                                        QStringLiteral("Brenvik POS uji mulai"),
                                        [this] { return sekarang; }}));
        QVERIFY(layanan::api());
    }

    void init() {
        // What the last test's shell asked lands before the log is cleared, not in this test's.
        QVERIFY(putarSampai([] {
            return api_klien::permintaanBerjalan() == 0 && pembaruan::pemeriksaanBerjalan() == 0;
        }));
        tunggu(penyimpanan().hapus());
        // A user left over from the last test would open the shell in the next KelvoraApp, and a
        // left-over mandatory update would cover it.
        sesi::penggunaAktif().setel(std::nullopt);
        layanan::pesanSesi().setel(std::nullopt);
        pembaruan::infoPembaruan().setel(std::nullopt);
        server.bersihkanLog();
        // The default profile for every test. A test that sets GET /me again replaces this reply.
        rute("GET", "/me", Jawaban::data(profilKasir.toUtf8()));
    }

    void tanpaPasanganLangsungLogin() {
        KelvoraApp app;
        int perubahanSiap = 0;
        // Attached before the restore starts, so even a change that is undone at once would be
        // counted.
        layanan::aplikasiSiap().dengar(&app, [&] { ++perubahanSiap; });
        tunggu(layanan::pulihkanSesi());
        QCOMPARE(app.halaman(), KelvoraApp::Halaman::login);
        QCOMPARE(perubahanSiap, 0); // the progress indicator never showed
        // init() removed the token pair, so the restore has nothing to present and must end
        // without a request.
        QVERIFY(server.log().isEmpty());
    }

    void pemulihanMenampilkanIndikatorLaluShell() {
        simpanPasangan(600);
        // Holding the reply keeps the restore in flight. Without that the loading page could come
        // and go before the test looks.
        rute("GET", "/me", tahan(Jawaban::data(profilKasir.toUtf8())));
        // Releases the held reply when the test function is left, also when a failed QVERIFY
        // returns early, so no request stays open into the next init().
        const auto lepas = server.lepasSaatKeluar();
        KelvoraApp app;
        bool selesai = false;
        // Started without waiting, because tunggu would not return while the reply is held. The
        // flag is passed as a parameter since a coroutine keeps its parameters in its own frame,
        // whereas captures would belong to this temporary lambda and be gone after the first
        // suspension.
        tugas::jalankan([](bool &selesai) -> QCoro::Task<void> {
            co_await layanan::pulihkanSesi();
            selesai = true;
        }(selesai));
        QVERIFY(putarSampai([&] { return app.halaman() == KelvoraApp::Halaman::memuat; }));
        QVERIFY(app.findChild<QWidget *>(QStringLiteral("halaman-memuat"))->isVisibleTo(&app));
        // The request must have reached the server before its reply is let go; only then can the
        // restore finish.
        QVERIFY(server.tungguLaluLepas());
        QVERIFY(putarSampai([&] { return selesai; }));
        QCOMPARE(app.halaman(), KelvoraApp::Halaman::shell);
        QCOMPARE(sesi::penggunaAktif().nilai()->nama, QStringLiteral("Rina Kasir"));
        QCOMPARE(sesi::penggunaAktif().nilai()->id, std::optional<qint64>(7));
        QVERIFY(layanan::aplikasiSiap().nilai());
    }

    void pasanganKedaluwarsaDisegarkanDulu() {
        simpanPasangan(-5);
        rute("POST", "/auth/refresh",
             Jawaban::data(R"({"access_token":"A2","refresh_token":"R2","expires_in":3600})"));
        tunggu(layanan::pulihkanSesi());
        // Exactly two requests in this order. With an expired token /me must not be tried with A1
        // first, and its header must already carry the A2 from the refresh reply.
        QCOMPARE(server.log().size(), 2);
        QCOMPARE(server.log()[0].jalur, jalur("/auth/refresh"));
        QCOMPARE(server.log()[1].jalur, jalur("/me"));
        QCOMPARE(server.log()[1].headerNilai("Authorization"), QByteArray("Bearer A2"));
        QVERIFY(sesi::penggunaAktif().nilai());
    }

    void pemulihanGagal_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("badan");
        QTest::addColumn<bool>("putus");
        // Tells whether the token pair is still stored afterwards. Only the token_invalid row
        // loses it, since there the server refuses the session itself; a cut line, a 426 or an
        // unreadable profile says nothing against the tokens.
        QTest::addColumn<bool>("pasanganTetap");
        QTest::addColumn<QString>("pesan");
        QTest::newRow("token_invalid")
            << 401 << QByteArray(R"({"code":"token_invalid","message":"Sesi tidak berlaku."})")
            << false << false << "Sesi tidak berlaku.";
        QTest::newRow("tanpa koneksi") << 200 << QByteArray() << true << true << QString();
        QTest::newRow("426")
            << 426 << QByteArray(R"({"code":"upgrade","message":"Lama."})") << false << true
            << "Versi aplikasi ini sudah terlalu lama. Perbarui aplikasi untuk melanjutkan.";
        // This row and the two below answer 200 with a body that gives no user: no employee, a
        // list in place of an object, and no JSON at all. Each ends at the login with the pair
        // kept and no message.
        QTest::newRow("tanpa data karyawan")
            << 200 << QByteArray(R"({"data":{"role":{"name":"Kasir"}}})") << false << true
            << QString();
        QTest::newRow("data bukan objek")
            << 200 << QByteArray(R"({"data":[1,2]})") << false << true << QString();
        QTest::newRow("bukan json") << 200 << QByteArray("<html>") << false << true << QString();
    }
    void pemulihanGagal() {
        QFETCH(int, status);
        QFETCH(QByteArray, badan);
        QFETCH(bool, putus);
        QFETCH(bool, pasanganTetap);
        QFETCH(QString, pesan);
        simpanPasangan(600);
        rute("GET", "/me",
             Jawaban{status,
                     badan,
                     "application/json",
                     {},
                     putus ? Gangguan::putus : Gangguan::tidakAda,
                     0});
        KelvoraApp app;
        tunggu(layanan::pulihkanSesi());
        QCOMPARE(app.halaman(), KelvoraApp::Halaman::login);
        QVERIFY(layanan::aplikasiSiap().nilai());
        QCOMPARE(tunggu(layanan::api()->punyaSesi()), pasanganTetap);
        // A null pesan, written as QString() in the table, stands for no message. isNull() and not
        // isEmpty() is used, so an empty text would count as a message.
        QCOMPARE(layanan::pesanSesi().nilai(),
                 pesan.isNull() ? std::nullopt : std::optional<QString>(pesan));
        const auto &info = pembaruan::infoPembaruan().nilai();
        // Compared for each row, so it shows both that 426 demands the update and that no other
        // failure does.
        QCOMPARE(info.has_value() && info->wajib, status == 426);
    }

    void shellMengikutiIdPengguna() {
        KelvoraApp app;
        Pengguna a;
        a.nama = QStringLiteral("A");
        a.id = 1;
        a.izin = QSet<QString>{QStringLiteral("kasir.read")};
        sesi::penggunaAktif().setel(a);
        ShellDesktop *shellA = app.shell();
        QVERIFY(shellA);
        // The id stays 1 and only the permissions differ, so the shell must take the new user
        // without being rebuilt.
        const Pengguna diperbarui = a.denganIzin(QSet<QString>{QStringLiteral("wo.read")});
        sesi::penggunaAktif().setel(diperbarui);
        QCOMPARE(app.shell(), shellA); // same id: the shell keeps its state
        QCOMPARE(app.shell()->pengguna(), diperbarui);
        Pengguna b = a;
        b.id = 2;
        // QPointer becomes null when its widget is deleted, which tells a deleted shell from one
        // that is merely hidden.
        QPointer<QWidget> lama(shellA);
        sesi::penggunaAktif().setel(b);
        // Going from user 1 to user 2 deletes the old shell before setel returns. Signing out,
        // further down, only takes it off the window at first, which is why that case has to wait
        // for the deletion.
        QVERIFY(lama.isNull());
        QVERIFY(app.shell());
        QCOMPARE(app.shell()->pengguna().id, std::optional<qint64>(2));
        lama = app.shell();
        sesi::penggunaAktif().setel(std::nullopt);
        QCOMPARE(app.halaman(), KelvoraApp::Halaman::login);
        QVERIFY(!app.shell());
        QVERIFY(lama && !lama->isVisible()); // gone from the window at once
        QTRY_VERIFY(lama.isNull());          // and deleted once back in the event loop
    }

    void wajibUpdateMenutupSemua() {
        QWidget jendela;
        auto *app = new KelvoraApp(&jendela);
        jendela.resize(800, 600);
        app->resize(800, 600);
        Pengguna a;
        a.id = 1;
        sesi::penggunaAktif().setel(a);
        auto *tombol = new QPushButton(QStringLiteral("Bayar"), app->shell());
        // The button covers x 10 to 210 and y 10 to 70, so the clicks at 50, 30 land on it. Moving
        // or shrinking it means changing that point in each click below.
        tombol->setGeometry(10, 10, 200, 60);
        int klik = 0;
        connect(tombol, &QPushButton::clicked, [&] { ++klik; });
        jendela.show();
        QVERIFY(QTest::qWaitForWindowExposed(&jendela));
        tombol->setFocus();
        QTest::mouseClick(jendela.windowHandle(), Qt::LeftButton, {}, QPoint(50, 30));
        // Shows that the point really hits the button. Without this count, an unchanged number
        // later would prove nothing.
        QCOMPARE(klik, 1);

        pembaruan::infoPembaruan().setel(InfoPembaruan::wajibTanpaRincian());
        QVERIFY(app->wajibUpdateTampil());
        QTest::mouseClick(jendela.windowHandle(), Qt::LeftButton, {}, QPoint(50, 30));
        // Space presses a focused QPushButton, so this would raise the count if the button had
        // kept the focus.
        QTest::keyClick(jendela.windowHandle(), Qt::Key_Space);
        QTest::keyClick(jendela.windowHandle(), Qt::Key_Return);
        QCOMPARE(klik, 1);
        QVERIFY(!tombol->hasFocus());

        // Not mandatory any more: input reaches the application again.
        InfoPembaruan tersedia;
        // An update that is on offer while wajib keeps its default, so the info is still set but
        // the screen must go.
        tersedia.tersedia = true;
        pembaruan::infoPembaruan().setel(tersedia);
        QTest::mouseClick(jendela.windowHandle(), Qt::LeftButton, {}, QPoint(50, 30));
        QCOMPARE(klik, 2);
    }

    // Over the login screen and a dialog open on it: neither the pointer nor keys
    // reach them, and Tab stays on the update screen.
    void wajibUpdateMenahanDialog() {
        Jendela j;
        LoginScreen *login = j.app->login();
        QVERIFY(login);
        QLineEdit *identitas = anak<QLineEdit>(login, "login-identitas");
        int klik = 0;
        QPushButton *diDialog = nullptr;
        // Starts the dialog without waiting for it and gives back a flag that turns true when it
        // has ended. klik and diDialog are locals of the test reached by reference, so the dialog
        // must be over before the test returns.
        auto selesai = mulaiLepas(
            [](QWidget *konteks, int &klik, QPushButton *&diDialog) -> QCoro::Task<void> {
                co_await dialog_standar::tampilDialog<int>(
                    konteks, [&klik, &diDialog](dialog_standar::Penutup<int> penutup) -> QWidget * {
                        auto *kartu = new dialog_standar::KartuDialog(penutup.induk());
                        auto *tata = new QVBoxLayout(kartu);
                        diDialog = new QPushButton(QStringLiteral("Simpan"), kartu);
                        QObject::connect(diDialog, &QPushButton::clicked, [&klik] { ++klik; });
                        tata->addWidget(diDialog);
                        diDialog->setFocus();
                        return kartu;
                    });
            }(login, klik, diDialog));
        // diDialog stays null until the builder has run, so the pointer is tested before its
        // visibility.
        QVERIFY(putarSampai([&] { return diDialog && diDialog->isVisible(); }));
        j.klik(diDialog);
        // The dialog's button works before the screen is raised, which gives the later unchanged
        // count its meaning.
        QCOMPARE(klik, 1);

        pembaruan::infoPembaruan().setel(InfoPembaruan::wajibTanpaRincian());
        LayarWajibUpdate *layar = j.app->layarWajibUpdate();
        QVERIFY(layar && layar->isVisible());
        // childAt() gives the topmost widget at the point. Both the dialog's button and the login
        // field under it must be covered by the screen or a part of it.
        QVERIFY(layar->isAncestorOf(j.diBawahPenunjuk(diDialog)));
        QVERIFY(layar->isAncestorOf(j.diBawahPenunjuk(identitas)));
        j.klik(diDialog);
        QTest::keyClick(j.jendela.windowHandle(), Qt::Key_Space);
        QTest::keyClick(j.jendela.windowHandle(), Qt::Key_Escape);
        QCOMPARE(klik, 1);
        QVERIFY(!*selesai); // Escape did not close the dialog under the screen
        // The click would have moved the focus to the field if it had got through, and the typed
        // text would then be found there by the check after the loop.
        j.klik(identitas);
        j.ketik(QStringLiteral("budi"));
        // Tab is pressed several times because a single step could stay inside by chance. No focus
        // widget at all is accepted as well, since then no widget of the application takes the
        // keys.
        for (int i = 0; i < 6; ++i) {
            QTest::keyClick(j.jendela.windowHandle(), Qt::Key_Tab);
            QWidget *fokus = QApplication::focusWidget();
            QVERIFY(!fokus || fokus == layar || layar->isAncestorOf(fokus));
        }
        QVERIFY(identitas->text().isEmpty());

        // Not mandatory any more: the dialog and the field take input again, and the
        // focus is back in the dialog.
        pembaruan::infoPembaruan().setel(std::nullopt);
        QVERIFY(!j.app->layarWajibUpdate());
        QVERIFY(diDialog->hasFocus());
        j.klik(diDialog);
        QCOMPARE(klik, 2);
        // Escape reaches the dialog again. Waiting for its end also lets the coroutine finish
        // before the locals it refers to are gone.
        QTest::keyClick(j.jendela.windowHandle(), Qt::Key_Escape);
        QVERIFY(putarSampai([&] { return *selesai; }));
    }

    // A 426 on any data call signs the user out and raises the screen; the login
    // below it says why. A later check that no longer demands it lowers it, and
    // the user stays signed out.
    void data426MenutupShell() {
        simpanPasangan(3600);
        // The user is built from the profile text and set directly, before the window exists, so
        // the root view opens with the shell and no restore is needed.
        sesi::penggunaAktif().setel(
            layanan::penggunaDariProfil(QJsonDocument::fromJson(profilKasir.toUtf8()).object()));
        Jendela j;
        QCOMPARE(j.app->halaman(), KelvoraApp::Halaman::shell);
        rute("GET", "/work-orders", Jawaban::galat(426, "upgrade_required", "Terlalu lama."));
        try {
            // An ordinary call that knows nothing of the root view. The caller gets the exception,
            // and by then the sign-out and the update screen are already in place, as the checks
            // right after it do not wait.
            tunggu(layanan::api()->ambil(QStringLiteral("/work-orders")));
            QFAIL("426 tidak gagal");
        } catch (const ApiException &e) {
            QCOMPARE(e.status, 426);
        }
        QVERIFY(j.app->wajibUpdateTampil());
        QCOMPARE(j.app->halaman(), KelvoraApp::Halaman::login);
        // The login shows the fixed text and not the "Terlalu lama." of the reply.
        QCOMPARE(galatLogin(j.app), pesanVersiLama);
        QVERIFY(tunggu(layanan::api()->punyaSesi())); // the pair stays for after the update
        QCOMPARE(j.app->layarWajibUpdate()->objectName(), QStringLiteral("lapisan-wajib-update"));

        pembaruan::infoPembaruan().setel(InfoPembaruan{.tersedia = true});
        QVERIFY(!j.app->wajibUpdateTampil());
        QCOMPARE(j.app->halaman(), KelvoraApp::Halaman::login);
        // The focus was in the shell, now gone: the keyboard goes to the sign-in.
        QCOMPARE(QApplication::focusWidget(), anak<QLineEdit>(j.app->login(), "login-identitas"));
    }

    // The journal's message about its file stays until the user closes it: a notice shown
    // meanwhile lies over it for its own time, and it shows again. Closed, it is seen: the
    // same message coming again shows again.
    void pesanJurnalTetapSampaiDitutup() {
        Jendela j;
        const QString pesan = QStringLiteral("Catatan simpanan yang belum pasti tercatat di PC "
                                             "ini tidak dapat diperbarui.");
        jurnal_ragu::pesan().setel(pesan);
        // Called after the message was set, so a message that is already there must be shown too.
        // The repeat at the end of the test covers one that arrives later.
        j.app->ikutiPesanJurnal();
        const QPointer<QWidget> n = notis::aktif(j.app->isi());
        QVERIFY(n);
        QCOMPARE(anak<QLabel>(n, "notis-judul")->text(), pesan);
        notis::tampilkan(j.app->isi(), {.judul = QStringLiteral("Nota disimpan"),
                                        .lama = std::chrono::milliseconds(50)});
        // The journal's notice is hidden and not deleted, so the wait below can expect the very
        // same widget to come back once the 50 ms are over.
        QVERIFY(n->isHidden());
        QVERIFY(putarSampai([&] { return notis::aktif(j.app->isi()) == n; }));
        QVERIFY(n->isVisible());
        j.klik(anak<QWidget>(n, "notis-tutup"));
        QVERIFY(putarSampai([&] { return !n; }));
        QVERIFY(!notis::aktif(j.app->isi()));
        // Closing the notice clears the stored message. The same text set next is therefore a
        // change from nothing and brings up a new notice.
        QCOMPARE(jurnal_ragu::pesan().nilai(), std::nullopt);
        jurnal_ragu::pesan().setel(pesan);
        QVERIFY(notis::aktif(j.app->isi()));
        // init() does not reset this value, so it is cleared here; otherwise the message would
        // still be set in the tests that follow.
        jurnal_ragu::pesan().setel(std::nullopt);
    }

    // The sign-in refused with 426: the server's words on the login, the screen over it.
    void login426() {
        rute("POST", "/auth/login", Jawaban::galat(426, "upgrade_required", "Perbarui dulu."));
        Jendela j;
        LoginScreen *login = j.app->login();
        QTest::keyClicks(anak<QLineEdit>(login, "login-identitas"), QStringLiteral("budi"));
        QTest::keyClicks(anak<QLineEdit>(login, "login-sandi"), QStringLiteral("rahasia"));
        j.klik(anak<QPushButton>(login, "login-masuk"));
        QVERIFY(putarSampai([&] { return j.app->wajibUpdateTampil(); }));
        // The screen and the text on the login are waited for one after the other, so the test
        // does not depend on which of them comes first.
        QVERIFY(putarSampai([&] { return galatLogin(j.app).has_value(); }));
        QCOMPARE(galatLogin(j.app), QStringLiteral("Perbarui dulu."));
        QVERIFY(!sesi::penggunaAktif().nilai());
        QVERIFY(j.app->layarWajibUpdate()->isAncestorOf(
            j.diBawahPenunjuk(anak<QPushButton>(login, "login-masuk"))));
    }

    // A session ended by the server with a form open in the shell, and a question
    // opened from that form: both close as cancelled, the login takes the pointer and
    // keys, and the user is told the input is gone. A dialog of the root view itself
    // (not of the session) stays.
    void sesiBerakhirMenutupDialogShell() {
        simpanPasangan(3600);
        sesi::penggunaAktif().setel(
            layanan::penggunaDariProfil(QJsonDocument::fromJson(profilKasir.toUtf8()).object()));
        Jendela j;
        // konteks decides what a dialog belongs to, and that is the only thing the three calls
        // below vary. The field is handed back through isian, a reference to a local of the test.
        const auto bukaForm = [](QWidget *konteks, QLineEdit *&isian) -> QCoro::Task<void> {
            co_await dialog_standar::tampilDialog<int>(
                konteks, [&isian](dialog_standar::Penutup<int> penutup) -> QWidget * {
                    auto *kartu = new dialog_standar::KartuDialog(penutup.induk());
                    auto *tata = new QVBoxLayout(kartu);
                    isian = new QLineEdit(kartu);
                    tata->addWidget(isian);
                    isian->setFocus();
                    return kartu;
                });
        };
        QLineEdit *diForm = nullptr, *diPertanyaan = nullptr, *diAplikasi = nullptr;
        auto form = mulaiLepas(bukaForm(j.app->shell(), diForm));
        QVERIFY(putarSampai([&] { return diForm && diForm->isVisible(); }));
        QTest::keyClicks(diForm, QStringLiteral("Uang muka Pak Joko"));
        // The parent is the field inside the first form, so this dialog hangs on the session
        // through that form and not through the shell directly.
        auto pertanyaan = mulaiLepas(bukaForm(diForm, diPertanyaan));
        QVERIFY(putarSampai([&] { return diPertanyaan && diPertanyaan->isVisible(); }));
        // Belongs to the content of the root view, which stays when the shell goes. It is opened
        // last and so while both session dialogs are still there.
        auto milikAplikasi = mulaiLepas(bukaForm(j.app->isi(), diAplikasi));
        QVERIFY(putarSampai([&] { return diAplikasi && diAplikasi->isVisible(); }));

        // 401: a 403 would also start a permission refresh, holding back the next test's.
        rute("GET", "/uang-muka", Jawaban::galat(401, "device_revoked", "Perangkat dicabut."));
        try {
            tunggu(layanan::api()->ambil(QStringLiteral("/uang-muka")));
            QFAIL("device_revoked tidak gagal");
        } catch (const ApiException &e) {
            QCOMPARE(e.code, QStringLiteral("device_revoked"));
        }
        QCOMPARE(j.app->halaman(), KelvoraApp::Halaman::login);
        // The login is in place at once, but the two coroutines may end a little later, so their
        // flags are waited for. The flag of the third dialog is read only after that, when a wrong
        // closing would have had its time.
        QVERIFY(putarSampai([&] { return *form && *pertanyaan; }));
        QVERIFY(!*milikAplikasi);
        auto *peringatan = anak<QLabel>(notis::aktif(j.app->isi()), "notis-judul");
        QCOMPARE(peringatan->text(),
                 QStringLiteral("Formulir yang masih terbuka ditutup karena sesi berakhir; "
                                "isiannya tidak disimpan."));

        // The root view's own dialog, closed by a click beside it.
        QTest::mouseClick(j.jendela.windowHandle(), Qt::LeftButton, {}, QPoint(5, 5));
        QVERIFY(putarSampai([&] { return *milikAplikasi; }));
        QLineEdit *identitas = anak<QLineEdit>(j.app->login(), "login-identitas");
        // The field itself must be the topmost widget, which shows that none of the closed dialogs
        // left a layer over the login.
        QCOMPARE(j.diBawahPenunjuk(identitas), identitas);
        j.klik(identitas);
        j.ketik(QStringLiteral("budi"));
        QCOMPARE(identitas->text(), QStringLiteral("budi"));
        QCOMPARE(galatLogin(j.app), QStringLiteral("Perangkat dicabut."));
    }

    // Another window of the program (a process of its own, with its own token store over the
    // same keyring) signs out: this window's next request sends nothing and brings it to the
    // login, saying why; the journal of writes in doubt stays as it was.
    void sesiDiakhiriJendelaLain() {
        // Emptied first, so that the journal size of 1 checked at the end counts the entry of this
        // test alone.
        uji::jurnalKosong();
        simpanPasangan(3600);
        sesi::penggunaAktif().setel(
            layanan::penggunaDariProfil(QJsonDocument::fromJson(profilKasir.toUtf8()).object()));
        const QString entri = jurnal_ragu::catat(QStringLiteral("uji"), {}, sekarang);
        Jendela j;
        QCOMPARE(j.app->halaman(), KelvoraApp::Halaman::shell);
        rute("GET", "/x", Jawaban::data("1"));
        // The pair has now been used with success. The second call must therefore notice that the
        // store was emptied and not rely on what the first one found.
        tunggu(layanan::api()->ambil(QStringLiteral("/x")));
        PenyimpananTokenAman jendelaLain(QStringLiteral("Brenvik POS uji mulai"));
        tunggu(jendelaLain.hapus());

        try {
            tunggu(layanan::api()->ambil(QStringLiteral("/x")));
            QFAIL("permintaan tanpa sesi tidak gagal");
        } catch (const ApiException &e) {
            QCOMPARE(e.message, QStringLiteral("Belum masuk."));
        }
        // One entry for the two calls: the first was sent, the second was refused before anything
        // left the program.
        QCOMPARE(server.logUntuk(jalur("/x")).size(), 1);
        QCOMPARE(j.app->halaman(), KelvoraApp::Halaman::login);
        QCOMPARE(galatLogin(j.app),
                 QStringLiteral("Sesi ini sudah diakhiri di jendela lain aplikasi ini. Silakan "
                                "masuk lagi."));
        QCOMPARE(jurnal_ragu::semua().nilai().size(), 1);
        QCOMPARE(jurnal_ragu::semua().nilai().first().id, entri);
        // init() does not empty the journal, so the test takes its own entry out.
        jurnal_ragu::hapus(entri);
    }

    // A burst of 403 answers reloads the permissions once per 15 seconds.
    void segarkanIzinBerjarak() {
        simpanPasangan(3600);
        Pengguna kasir =
            layanan::penggunaDariProfil(QJsonDocument::fromJson(profilKasir.toUtf8()).object());
        sesi::penggunaAktif().setel(kasir);
        // replace() leaves the text as it is when the pattern is not found, so the permission list
        // must be spelled here exactly as in profilKasir. wo.read is the mark that shows the
        // reload has arrived.
        rute("GET", "/me",
             Jawaban::data(QByteArray(profilKasir.toUtf8())
                               .replace(R"(["kasir.read"])", R"(["wo.read","kasir.read"])")));
        rute("GET", "/dilarang", Jawaban::galat(403, "forbidden", "Tidak boleh."));
        auto ledakan = [] {
            tunggu([]() -> QCoro::Task<void> {
                // A QCoro task starts running when it is called, so all three requests are under
                // way before the first is awaited.
                auto a = layanan::api()->ambil(QStringLiteral("/dilarang"));
                auto b = layanan::api()->ambil(QStringLiteral("/dilarang"));
                auto c = layanan::api()->ambil(QStringLiteral("/dilarang"));
                for (auto *t : {&a, &b, &c})
                    try {
                        // Each call has its own try, so the first 403 does not leave the other two
                        // tasks without anyone waiting for them.
                        co_await std::move(*t);
                    } catch (const ApiException &) {
                    }
            }());
        };
        auto jumlahMe = [&] { return server.logUntuk(jalur("/me")).size(); };

        ledakan();
        QVERIFY(putarSampai([&] { return jumlahMe() == 1; }));
        QVERIFY(putarSampai(
            [&] { return sesi::penggunaAktif().nilai()->bisa(QStringLiteral("wo.read")); }));
        // Ten seconds after the first reload is still within the 15. The 6 seconds added later
        // make it 16, so the third burst may ask again.
        sekarang = sekarang.addSecs(10);
        ledakan();
        // A request that must not come cannot be waited for, so a fixed pause gives a wrong one
        // time to reach the server.
        QTest::qWait(100);
        QCOMPARE(jumlahMe(), 1);
        sekarang = sekarang.addSecs(6);
        // A new grant in this profile shows when the reply has been handled, so no
        // refresh is still in flight when the test ends.
        rute("GET", "/me",
             Jawaban::data(QByteArray(profilKasir.toUtf8())
                               .replace(R"(["kasir.read"])", R"(["booking.read","kasir.read"])")));
        ledakan();
        QVERIFY(putarSampai([&] { return jumlahMe() == 2; }));
        QVERIFY(putarSampai(
            [&] { return sesi::penggunaAktif().nilai()->bisa(QStringLiteral("booking.read")); }));
    }
};

QTEST_MAIN(UjiMulai)
#include "main_test.moc"
