// The update check against the loopback server: its request, its bound, what
// its reply makes of the update information and of the reachability record,
// the periodic check, the banner's state, and the check a 426 starts.

#include "data/api/koneksi.h"
#include "data/api/pembaruan.h"
#include "data/api/sesi.h"
#include "support/layanan_uji.h"
#include "support/uji_api.h"

#include <QJsonDocument>
#include <QTest>
#include <set>

using namespace uji;
using namespace std::chrono_literals;

// Runs update checks against a local test server and looks at what each reply leaves behind in
// shared state: the update information, the closed banner version, the reachability record and the
// active user. A typical test registers a reply for the version path, runs a check to its end with
// cek, then reads that state. init resets the settings, the update state and the server log before
// every test and data row, and cleanup stops the timer and waits for running checks. The metatype
// declarations let these types serve as test table columns.
Q_DECLARE_METATYPE(InfoPembaruan)
Q_DECLARE_METATYPE(std::optional<InfoPembaruan>)
Q_DECLARE_METATYPE(std::optional<QString>)
Q_DECLARE_METATYPE(uji::Jawaban)
Q_DECLARE_METATYPE(uji::Gangguan)

namespace {

// Quotes a present text and prints a bare dash for an absent one, so an empty string and no value
// look different in a failure message.
QString teksAtauTanda(const std::optional<QString> &t) {
    return t ? QLatin1Char('"') + *t + QLatin1Char('"') : QStringLiteral("-");
}

QString yaTidak(bool b) {
    return b ? QStringLiteral("ya") : QStringLiteral("tidak");
}

} // namespace

// Qt Test finds this overload by argument-dependent lookup, which would not see it inside the
// unnamed namespace; hence the gap between the two namespace blocks.
char *toString(const InfoPembaruan &i) {
    // The arg call with several strings replaces all places in one pass, so a "%1" inside the
    // notes or the address is not expanded again.
    const QString teks = QStringLiteral("{latest %1, wajib %2, tersedia %3, catatan %4, url %5}")
                             .arg(teksAtauTanda(i.latest), yaTidak(i.wajib), yaTidak(i.tersedia),
                                  teksAtauTanda(i.catatan), teksAtauTanda(i.downloadUrl));
    // Qt Test releases the returned text with delete[], which fits memory from qstrdup. A pointer
    // into the temporary byte array would dangle.
    return qstrdup(teks.toUtf8().constData());
}

namespace {

const QString layananUji = QStringLiteral("Brenvik POS uji pembaruan");
// Used both to register replies and to filter the log, so the two cannot drift apart.
const QString jalurVersi = QStringLiteral("/app-version");

// What every unchanged-information case must still show afterwards.
const InfoPembaruan infoLama{.latest = QStringLiteral("1.0.40"), .tersedia = true};

// Replies holding "//" in a raw string stay out of the test class: moc misreads them there.
// Notes with a line break and blanks around them, and a download page.
const QByteArray dataWajibLengkap =
    R"({"latest":"1.0.50","must_update":true,"update_available":true,
        "notes":"  Struk baru\nPerbaikan  ","download_url":"https://unduh.contoh/a.exe"})";

// The details a server that refused this version gives for the mandatory screen.
const QByteArray dataWajibBerinci =
    R"({"latest":"1.0.50","must_update":true,"notes":"Wajib",
        "download_url":"https://unduh.contoh/a.exe"})";

InfoPembaruan tersedia(const QString &versi) {
    return {.latest = versi, .tersedia = true};
}

// The reply itself carries a valid newer version. If a check took it over in spite of the fault,
// the stored information would change and the test would notice.
Jawaban gangguan(Gangguan g) {
    Jawaban j = Jawaban::data(R"({"latest":"1.0.50","update_available":true})");
    j.gangguan = g;
    return j;
}

} // namespace

class UjiPembaruan : public QObject {
    Q_OBJECT
    LayananUji u;

    // Counts requests to the version path alone, so other calls, such as the one to /barang, do
    // not disturb the numbers.
    QList<PermintaanTercatat> logVersi() const { return u.log(jalurVersi); }
    // Fields the caller does not name keep their defaults, not the values of an earlier call. Only
    // the server root is always overwritten, because the address is known at run time.
    void aturDenganAkar(pembaruan::PengaturanPembaruan p = {}) {
        p.akarServer = u.server.alamat().toString();
        pembaruan::aturPengaturan(std::move(p));
    }
    // Bounded short of the check's default limit (8 s): a check that ignored a shorter
    // limit fails the test.
    void cek() { tunggu(pembaruan::cekPembaruan()); }
    // Reads the number of checks still running, not whether the timer is active. With the timer
    // on, it can turn false again at the next tick.
    static bool pemeriksaanSelesai() { return pembaruan::pemeriksaanBerjalan() == 0; }

private Q_SLOTS:
    void initTestCase() { u.pasang(layananUji); }

    // Runs before each data row as well. The log is cleared last, so a test can compare request
    // counts with absolute numbers.
    void init() {
        aturDenganAkar();
        pembaruan::infoPembaruan().setel(std::nullopt);
        pembaruan::versiSpanduDitutup().setel(std::nullopt);
        koneksi::catatHubungan(true);
        u.server.bersihkanLog();
    }

    void cleanup() {
        // The timer has to stop before the wait below, or it could start new checks while the
        // running ones are being waited for.
        pembaruan::hentikanPemeriksaanPembaruan();
        // Checks still on the wire land here, not in the next test.
        QVERIFY(putarSampai(pemeriksaanSelesai));
    }

    void permintaanTanpaTokenDenganHeaderTetap() {
        u.rute("GET", jalurVersi, Jawaban::data("{}"));
        cek();
        // Besides showing that one check sends one request, this makes the call to first() valid.
        QCOMPARE(logVersi().size(), 1);
        const PermintaanTercatat p = logVersi().first();
        QCOMPARE(p.metode, QByteArray("GET"));
        QVERIFY(p.kueri.isEmpty());
        QVERIFY(p.badan.isEmpty());
        QCOMPARE(p.headerNilai("Accept"), QByteArray("application/json"));
        QCOMPARE(p.headerNilai("X-App-Version"), QByteArray("1.0.44"));
        QCOMPARE(p.headerNilai("X-App-Key"), QByteArray("vintrel"));
        // A pair is stored, and still nothing of the session goes out.
        QVERIFY(tunggu(u.klien().punyaSesi()));
        // Beyond these three, only what the HTTP client itself sends.
        const std::set<QByteArray> boleh{
            "accept",     "x-app-version",   "x-app-key",       "host",
            "connection", "accept-encoding", "accept-language", "user-agent"};
        // Header names are case-insensitive, so they are lowered to match the list. An
        // Authorization header is not on the list and would fail here, with its name in the
        // message.
        for (const auto &[nama, nilai] : p.header)
            QVERIFY2(boleh.count(nama.toLower()), nama.constData());
    }

    // Reads the default from a freshly built settings object, because the tests that provoke a
    // timeout replace it with a much shorter limit.
    void bawaanDelapanDetik() { QCOMPARE(pembaruan::PengaturanPembaruan().batasWaktu, 8000ms); }

    void jawaban_data() {
        QTest::addColumn<Jawaban>("jawaban");
        QTest::addColumn<InfoPembaruan>("hasil");
        // Blanks around the notes are removed, but the line break between the two sentences stays.
        QTest::newRow("wajib") << Jawaban::data(dataWajibLengkap)
                               << InfoPembaruan{.latest = QStringLiteral("1.0.50"),
                                                .wajib = true,
                                                .tersedia = true,
                                                .catatan = QStringLiteral("Struk baru\nPerbaikan"),
                                                .downloadUrl =
                                                    QStringLiteral("https://unduh.contoh/a.exe")};
        QTest::newRow("opsional")
            << Jawaban::data(R"({"latest":"1.0.45","must_update":false,"update_available":true})")
            << tersedia(QStringLiteral("1.0.45"));
        // Only a real JSON true counts: the text "true" and the number 1 both read as false. The
        // rest of the reply is still accepted.
        QTest::newRow("must_update sebagai teks")
            << Jawaban::data(R"({"latest":"1.0.45","must_update":"true","update_available":1})")
            << InfoPembaruan{.latest = QStringLiteral("1.0.45")};
        // Blank notes and an empty address become absent values. The empty result also replaces
        // the old information, so an earlier update notice disappears.
        QTest::newRow("tidak ada pembaruan, catatan kosong")
            << Jawaban::data(R"({"update_available":false,"notes":"   ","download_url":""})")
            << InfoPembaruan{};
        QTest::newRow("503 tetap") << Jawaban::galat(503, QStringLiteral("maintenance"),
                                                     QStringLiteral("Sedang perawatan"))
                                   << infoLama;
        // The body would make the update mandatory, yet the old information stays: a success
        // status other than 200 is not taken over.
        QTest::newRow("201 tetap")
            << Jawaban::json(201, R"({"data":{"must_update":true}})") << infoLama;
        QTest::newRow("data bukan objek") << Jawaban::data("[1]") << infoLama;
        QTest::newRow("tanpa data") << Jawaban::json(200, R"({"code":"ok"})") << infoLama;
        QTest::newRow("badan bukan JSON")
            << Jawaban{200, "<html>", "text/html", {}, Gangguan::tidakAda, 0} << infoLama;
        // Unlike a flag of the wrong type, a version that is not text discards the whole reply,
        // including its must_update.
        QTest::newRow("latest bukan teks")
            << Jawaban::data(R"({"latest":1.05,"must_update":true})") << infoLama;
    }
    void jawaban() {
        QFETCH(Jawaban, jawaban);
        QFETCH(InfoPembaruan, hasil);
        // Starts from old information and a lost connection, so that both a replaced and an
        // untouched state show, and the record has to change for the final check to pass.
        pembaruan::infoPembaruan().setel(infoLama);
        koneksi::catatHubungan(false);
        u.rute("GET", jalurVersi, jawaban);
        cek();
        QCOMPARE(pembaruan::infoPembaruan().nilai(), std::optional<InfoPembaruan>(hasil));
        // Whatever it said, the server answered.
        QVERIFY(!koneksi::koneksiTerputus().nilai());
    }

    void tanpaJawaban_data() {
        QTest::addColumn<Jawaban>("jawaban");
        QTest::newRow("tidak ada header dalam batas")
            << gangguan(Gangguan::tahan);
        // Received headers do not count as an answer: when the body stalls, the check ends at its
        // time limit just like one that got nothing.
        QTest::newRow("badan macet setelah header") << gangguan(Gangguan::macetSetelahHeader);
        QTest::newRow("koneksi putus") << gangguan(Gangguan::putus);
    }
    void tanpaJawaban() {
        QFETCH(Jawaban, jawaban);
        // The short limit lets the rows with a stalled reply finish quickly instead of waiting for
        // the default of 8 seconds.
        aturDenganAkar({.batasWaktu = 300ms});
        pembaruan::infoPembaruan().setel(infoLama);
        // Taken before the check, so the comparison below shows that a failed attempt does not
        // move the time of the last success.
        const QDateTime terakhir = koneksi::terakhirBerhasil();
        u.rute("GET", jalurVersi, jawaban);
        cek();
        QVERIFY(koneksi::koneksiTerputus().nilai());
        QCOMPARE(koneksi::terakhirBerhasil(), terakhir);
        QCOMPARE(pembaruan::infoPembaruan().nilai(), std::optional<InfoPembaruan>(infoLama));
    }

    void alamatUnduhan_data() {
        QTest::addColumn<QString>("url");
        QTest::addColumn<std::optional<QString>>("hasil");
        const auto sama = [](const QString &s) { return std::optional<QString>(s); };
        const std::optional<QString> tanpa;
        for (const QString &url : {QStringLiteral("https://unduh.contoh/brenvik-1.0.50.exe"),
                                   QStringLiteral("HTTPS://Unduh.Contoh/a.exe"),
                                   QStringLiteral("http://127.0.0.1/a.exe"),
                                   QStringLiteral("http://127.0.0.1:9/unduh?v=1.0.50")})
            QTest::newRow(qPrintable(QStringLiteral("boleh ") + url)) << url << sama(url);
        for (const QString &url :
             {QStringLiteral("http://unduh.contoh/a.exe"), QStringLiteral("http://localhost/a.exe"),
              QStringLiteral("ftp://127.0.0.1/a.exe"), QStringLiteral("file:///C:/a.exe"),
              QStringLiteral("javascript:alert(1)"), QStringLiteral("/unduh/a.exe"),
              QStringLiteral("https://"), QStringLiteral("https://unduh contoh/a.exe"),
              QStringLiteral("   ")})
            QTest::newRow(qPrintable(QStringLiteral("tolak ") + url)) << url << tanpa;
    }
    void alamatUnduhan() {
        QFETCH(QString, url);
        QFETCH(std::optional<QString>, hasil);
        // Built as a JSON object rather than pasted text, so each address is escaped properly
        // whatever characters it holds.
        const QJsonObject data{{QStringLiteral("latest"), QStringLiteral("1.0.50")},
                               {QStringLiteral("must_update"), true},
                               {QStringLiteral("download_url"), url}};
        u.rute("GET", jalurVersi,
               Jawaban::data(QJsonDocument(data).toJson(QJsonDocument::Compact)));
        cek();
        const std::optional<InfoPembaruan> &info = pembaruan::infoPembaruan().nilai();
        QVERIFY(info);
        QCOMPARE(info->downloadUrl, hasil);
        // The update itself is still shown, only without its download action.
        QVERIFY(info->wajib);
        QCOMPARE(info->latest, std::optional<QString>(QStringLiteral("1.0.50")));
    }

    void tanpaAkarServerTidakMemeriksa() {
        // Sets the settings directly instead of through aturDenganAkar, which drops the server
        // root that init had set. The reply registered next would change the information if a
        // request did go out.
        pembaruan::aturPengaturan({.selangPemeriksaan = 20ms});
        u.rute("GET", jalurVersi, Jawaban::data(R"({"must_update":true})"));
        koneksi::catatHubungan(false);
        cek();
        pembaruan::mulaiPemeriksaanPembaruan();
        // Long enough for about ten periods of 20 ms, so a timer that ignored the missing root
        // would leave requests in the log.
        QTest::qWait(200);
        QVERIFY(u.server.log().isEmpty());
        // The lost connection recorded above remains, so a skipped check does not count as contact
        // with the server.
        QVERIFY(koneksi::koneksiTerputus().nilai());
        QVERIFY(!pembaruan::infoPembaruan().nilai());
    }

    void pemeriksaanBerkala() {
        u.rute("GET", jalurVersi, Jawaban::data(R"({"latest":"1.0.45","update_available":true})"));
        aturDenganAkar({.selangPemeriksaan = 50ms});
        pembaruan::mulaiPemeriksaanPembaruan();
        // Three requests cannot come from the immediate check and a single tick alone, so the
        // timer must be repeating.
        QVERIFY(putarSampai([&] { return logVersi().size() >= 3; }));
        QCOMPARE(pembaruan::infoPembaruan().nilai(),
                 std::optional<InfoPembaruan>(tersedia(QStringLiteral("1.0.45"))));

        // A second start checks at once and replaces the quick timer. Checks of the
        // quick timer still on the wire may reach the server after the start.
        aturDenganAkar({.selangPemeriksaan = 1h});
        // Both numbers are read directly before the restart, with no event loop run in between, so
        // they describe the same moment.
        const qsizetype sebelumMulai = logVersi().size();
        const int diJalan = pembaruan::pemeriksaanBerjalan();
        pembaruan::mulaiPemeriksaanPembaruan();
        QVERIFY(putarSampai(pemeriksaanSelesai));
        const qsizetype sesudahMulai = logVersi().size();
        // The upper bound allows for checks already running plus the new one. With 3 requests
        // logged and 1 check running, 4 or 5 are accepted and 6 is not.
        QVERIFY2(sesudahMulai > sebelumMulai && sesudahMulai <= sebelumMulai + diJalan + 1,
                 qPrintable(QStringLiteral("%1 -> %2, %3 di jalan")
                                .arg(sebelumMulai)
                                .arg(sesudahMulai)
                                .arg(diJalan)));
        QTest::qWait(300); // several periods of the quick timer: none comes
        QCOMPARE(logVersi().size(), sesudahMulai);
    }

    void spandu_data() {
        QTest::addColumn<std::optional<InfoPembaruan>>("info");
        QTest::addColumn<std::optional<QString>>("ditutup");
        QTest::addColumn<bool>("tampil");
        const std::optional<QString> tanpa;
        const auto versi = [](const char *v) { return std::optional<QString>(v); };
        const auto info = [](InfoPembaruan i) { return std::optional<InfoPembaruan>(i); };
        QTest::newRow("tanpa informasi") << std::optional<InfoPembaruan>() << tanpa << false;
        QTest::newRow("tidak tersedia")
            << info({.latest = QStringLiteral("1.0.45")}) << tanpa << false;
        QTest::newRow("wajib") << info({.latest = QStringLiteral("1.0.45"),
                                        .wajib = true,
                                        .tersedia = true})
                               << tanpa << false;
        // Without a version there is no banner; closing one works by remembering its version, so
        // there would be nothing to remember.
        QTest::newRow("tersedia tanpa versi") << info({.tersedia = true}) << tanpa << false;
        QTest::newRow("tersedia") << info(tersedia(QStringLiteral("1.0.45"))) << tanpa << true;
        QTest::newRow("versi ini ditutup")
            << info(tersedia(QStringLiteral("1.0.45"))) << versi("1.0.45") << false;
        // The closed version is compared for equality: having closed 1.0.44 does not hide 1.0.45.
        QTest::newRow("versi lain ditutup")
            << info(tersedia(QStringLiteral("1.0.45"))) << versi("1.0.44") << true;
    }
    void spandu() {
        QFETCH(std::optional<InfoPembaruan>, info);
        QFETCH(std::optional<QString>, ditutup);
        QFETCH(bool, tampil);
        pembaruan::infoPembaruan().setel(info);
        pembaruan::versiSpanduDitutup().setel(ditutup);
        // When the banner shows, the complete update information is returned; otherwise there is
        // no value. The state is set directly above, so no request is involved.
        QCOMPARE(pembaruan::infoSpandu(), tampil ? info : std::nullopt);
    }

    void spanduDitutupSampaiVersiLain() {
        u.rute("GET", jalurVersi, Jawaban::data(R"({"latest":"1.0.45","update_available":true})"));
        cek();
        QVERIFY(pembaruan::infoSpandu());
        pembaruan::tutupSpandu();
        QCOMPARE(pembaruan::versiSpanduDitutup().nilai(),
                 std::optional<QString>(QStringLiteral("1.0.45")));
        QVERIFY(!pembaruan::infoSpandu());
        cek(); // the same version again stays closed
        QVERIFY(!pembaruan::infoSpandu());

        // Registering the same path again replaces the earlier reply. The closed version is not
        // reset, so the banner returns because the version differs.
        u.rute("GET", jalurVersi, Jawaban::data(R"({"latest":"1.0.46","update_available":true})"));
        cek();
        QCOMPARE(pembaruan::infoSpandu(),
                 std::optional<InfoPembaruan>(tersedia(QStringLiteral("1.0.46"))));
    }

    void versiLamaMemulaiPemeriksaan_data() {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<InfoPembaruan>("hasil");
        QTest::newRow("rincian wajib")
            << dataWajibBerinci
            << InfoPembaruan{.latest = QStringLiteral("1.0.50"),
                             .wajib = true,
                             .catatan = QStringLiteral("Wajib"),
                             .downloadUrl = QStringLiteral("https://unduh.contoh/a.exe")};
        // The check has the last word: a reply without must_update turns the mandatory state set
        // by the 426 back into an optional update.
        QTest::newRow("ternyata tidak wajib")
            << QByteArray(R"({"latest":"1.0.50","update_available":true})")
            << tersedia(QStringLiteral("1.0.50"));
    }
    void versiLamaMemulaiPemeriksaan() {
        QFETCH(QByteArray, data);
        QFETCH(InfoPembaruan, hasil);
        // An active user is set only so that the last line of the test can show that the refusal
        // removed it.
        sesi::penggunaAktif().setel(Pengguna{.nama = QStringLiteral("Sari"), .id = 7});
        u.rute("GET", "/barang",
               Jawaban::galat(426, QStringLiteral("upgrade_required"), QStringLiteral("Lama")));
        // The reply is held back so that the state between the refusal and the server's details
        // can be observed; an immediate reply might overwrite it first.
        u.rute("GET", jalurVersi, ServerApiUji::tahan(Jawaban::data(data)));
        // Kept until the slot ends, including an early return after a failed check, because
        // cleanup waits for the held check to finish.
        const auto lepas = u.server.lepasSaatKeluar();

        QCOMPARE(galatApi(u.klien().ambil(QStringLiteral("/barang"))).status, 426);
        // Mandatory at once; the server's details follow with the check.
        QCOMPARE(pembaruan::infoPembaruan().nilai(),
                 std::optional<InfoPembaruan>(InfoPembaruan::wajibTanpaRincian()));
        // Waits until the check has reached the server. The same comparison then shows that a
        // check in progress does not alter the mandatory state.
        QVERIFY(putarSampai([&] { return u.server.jumlahTertahan() == 1; }));
        QCOMPARE(pembaruan::infoPembaruan().nilai(),
                 std::optional<InfoPembaruan>(InfoPembaruan::wajibTanpaRincian()));
        u.server.lepasTertahan();
        QVERIFY(putarSampai([&] { return pembaruan::infoPembaruan().nilai() == hasil; }));
        // One refused request starts exactly one check, and as the next line shows, it goes out
        // without the session's token.
        QCOMPARE(logVersi().size(), 1);
        QVERIFY(logVersi().first().headerNilai("Authorization").isEmpty());
        QVERIFY(!sesi::penggunaAktif().nilai());
    }
};

QTEST_GUILESS_MAIN(UjiPembaruan)
#include "pembaruan_test.moc"
