// Start-up: the session restore and what the root view shows meanwhile.

#include "data/pembaruan.h"
#include "data/sesi.h"
#include "main.h"
#include "services/layanan.h"
#include "services/penyimpanan_token.h"
#include "support/server_uji.h"
#include "support/tunggu.h"
#include "utils/tugas.h"

#include <QJsonDocument>
#include <QPointer>
#include <QPushButton>
#include <QTest>

using namespace uji;

namespace {
const QString profilKasir = QStringLiteral(
    R"({"employee":{"id":7,"name":"Rina Kasir"},"role":{"name":"Kasir"},"branch":{"name":"Cabang Utama","is_hq":0},"permissions":["kasir.read"]})");

QString jalur(const QString &sub) {
    return QStringLiteral("/api/mobile/v1") + sub;
}
} // namespace

class UjiMulai : public QObject {
    Q_OBJECT
    ServerUji server;
    QDateTime sekarang = QDateTime::currentDateTime();

    PenyimpananTokenAman &penyimpanan() { return *layanan::api()->penyimpanan(); }
    void simpanPasangan(int detik) {
        tunggu(penyimpanan().simpan(
            {QStringLiteral("A1"), sekarang.addSecs(detik), QStringLiteral("R1")}));
    }
    void rute(const QByteArray &metode, const QString &sub, const Jawaban &j) {
        server.rute(metode, jalur(sub), j);
    }
    static Jawaban tunda(Jawaban j, int ms) {
        j.gangguan = Gangguan::tundaSebelumHeader;
        j.tundaMs = ms;
        return j;
    }

private Q_SLOTS:
    void initTestCase() {
        QVERIFY(!layanan::api());
        tunggu(layanan::siapkanLayanan({server.alamat().toString(),
                                        QStringLiteral("Brenvik POS uji mulai"),
                                        [this] { return sekarang; }}));
        QVERIFY(layanan::api());
    }

    void init() {
        tunggu(penyimpanan().hapus());
        sesi::penggunaAktif().setel(std::nullopt);
        layanan::pesanSesi().setel(std::nullopt);
        pembaruan::infoPembaruan().setel(std::nullopt);
        server.bersihkanLog();
        rute("GET", "/me", Jawaban::data(profilKasir.toUtf8()));
    }

    void tanpaPasanganLangsungLogin() {
        KelvoraApp app;
        int perubahanSiap = 0;
        layanan::aplikasiSiap().dengar(&app, [&] { ++perubahanSiap; });
        tunggu(layanan::pulihkanSesi());
        QCOMPARE(app.halaman(), KelvoraApp::Halaman::login);
        QCOMPARE(perubahanSiap, 0); // the progress indicator never showed
        QVERIFY(server.log().isEmpty());
    }

    void pemulihanMenampilkanIndikatorLaluShell() {
        simpanPasangan(600);
        rute("GET", "/me", tunda(Jawaban::data(profilKasir.toUtf8()), 200));
        KelvoraApp app;
        bool selesai = false;
        tugas::jalankan([](bool &selesai) -> QCoro::Task<void> {
            co_await layanan::pulihkanSesi();
            selesai = true;
        }(selesai));
        QVERIFY(putarSampai([&] { return app.halaman() == KelvoraApp::Halaman::memuat; }));
        QVERIFY(app.findChild<QWidget *>(QStringLiteral("halaman-memuat"))->isVisibleTo(&app));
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
        QTest::addColumn<bool>("pasanganTetap");
        QTest::addColumn<QString>("pesan");
        QTest::newRow("token_invalid")
            << 401 << QByteArray(R"({"code":"token_invalid","message":"Sesi tidak berlaku."})")
            << false << false << "Sesi tidak berlaku.";
        QTest::newRow("tanpa koneksi") << 200 << QByteArray() << true << true << QString();
        QTest::newRow("426")
            << 426 << QByteArray(R"({"code":"upgrade","message":"Lama."})") << false << true
            << "Versi aplikasi ini sudah terlalu lama. Perbarui aplikasi untuk melanjutkan.";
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
        QCOMPARE(layanan::pesanSesi().nilai(),
                 pesan.isNull() ? std::nullopt : std::optional<QString>(pesan));
        const auto &info = pembaruan::infoPembaruan().nilai();
        QCOMPARE(info.has_value() && info->wajib, status == 426);
    }

    void shellMengikutiIdPengguna() {
        KelvoraApp app;
        Pengguna a;
        a.nama = QStringLiteral("A");
        a.id = 1;
        sesi::penggunaAktif().setel(a);
        QWidget *shellA = app.shell();
        QVERIFY(shellA);
        sesi::penggunaAktif().setel(a.denganIzin(QSet<QString>{QStringLiteral("wo.read")}));
        QCOMPARE(app.shell(), shellA); // same id: the shell keeps its state
        Pengguna b = a;
        b.id = 2;
        QPointer<QWidget> lama(shellA);
        sesi::penggunaAktif().setel(b);
        QVERIFY(lama.isNull());
        QVERIFY(app.shell());
        sesi::penggunaAktif().setel(std::nullopt);
        QCOMPARE(app.halaman(), KelvoraApp::Halaman::login);
        QVERIFY(!app.shell());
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
        tombol->setGeometry(10, 10, 200, 60);
        int klik = 0;
        connect(tombol, &QPushButton::clicked, [&] { ++klik; });
        jendela.show();
        QVERIFY(QTest::qWaitForWindowExposed(&jendela));
        tombol->setFocus();
        QTest::mouseClick(jendela.windowHandle(), Qt::LeftButton, {}, QPoint(50, 30));
        QCOMPARE(klik, 1);

        pembaruan::infoPembaruan().setel(InfoPembaruan::wajibTanpaRincian());
        QVERIFY(app->wajibUpdateTampil());
        QTest::mouseClick(jendela.windowHandle(), Qt::LeftButton, {}, QPoint(50, 30));
        QTest::keyClick(jendela.windowHandle(), Qt::Key_Space);
        QTest::keyClick(jendela.windowHandle(), Qt::Key_Return);
        QCOMPARE(klik, 1);
        QVERIFY(!tombol->hasFocus());

        // Not mandatory any more: input reaches the application again.
        InfoPembaruan tersedia;
        tersedia.tersedia = true;
        pembaruan::infoPembaruan().setel(tersedia);
        QTest::mouseClick(jendela.windowHandle(), Qt::LeftButton, {}, QPoint(50, 30));
        QCOMPARE(klik, 2);
    }

    // A burst of 403 answers reloads the permissions once per 15 seconds.
    void segarkanIzinBerjarak() {
        simpanPasangan(3600);
        Pengguna kasir =
            layanan::penggunaDariProfil(QJsonDocument::fromJson(profilKasir.toUtf8()).object());
        sesi::penggunaAktif().setel(kasir);
        rute("GET", "/me",
             Jawaban::data(QByteArray(profilKasir.toUtf8())
                               .replace(R"(["kasir.read"])", R"(["wo.read","kasir.read"])")));
        rute("GET", "/dilarang", Jawaban::galat(403, "forbidden", "Tidak boleh."));
        auto ledakan = [] {
            tunggu([]() -> QCoro::Task<void> {
                auto a = layanan::api()->ambil(QStringLiteral("/dilarang"));
                auto b = layanan::api()->ambil(QStringLiteral("/dilarang"));
                auto c = layanan::api()->ambil(QStringLiteral("/dilarang"));
                for (auto *t : {&a, &b, &c})
                    try {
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
        sekarang = sekarang.addSecs(10);
        ledakan();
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
