// The reachability record and the connection monitor around it: the heartbeat
// that probes a silent or unreachable server, and the reconnection that checks
// for updates and reloads the work orders, against the loopback server through
// the global API client.

#include "data/api/koneksi.h"
#include "data/api/pembaruan.h"
#include "data/api/sesi.h"
#include "data/api/wo_api.h"
#include "support/layanan_uji.h"
#include "support/uji_api.h"

#include <QTest>

using namespace uji;
using namespace std::chrono_literals;

// The permission column of aksiSambungUlang_data() has this type, and addColumn() and QFETCH carry
// values through the meta-type system, so it has to be declared at namespace scope before the
// class uses it.
Q_DECLARE_METATYPE(std::optional<QSet<QString>>)

namespace {

const QString layananUji = QStringLiteral("Brenvik POS uji koneksi");
const QString jalurVersi = QStringLiteral("/app-version");
const QString jalurWo = QStringLiteral("/work-orders");

// Long enough to see that nothing was sent.
constexpr int jedaSenyap = 300;

} // namespace

class UjiKoneksi : public QObject {
    Q_OBJECT
    LayananUji u;
    // Runs of the reconnection action since init(). The monitor calls the lambda from
    // pantauDenganPenghitung(), which captures this object, so the count belongs to whichever test
    // is running.
    int sambungUlang = 0;

    qsizetype jumlah(const QString &jalur) const { return u.log(jalur).size(); }
    // Adds the loopback address to the given settings, because a monitor without a server root
    // does nothing, as tanpaAkarServerTidakMemantau() shows. Tests that want a quick heartbeat or
    // a fixed clock pass those fields in.
    void aturDenganAkar(pembaruan::PengaturanPembaruan p = {}) {
        p.akarServer = u.server.alamat().toString();
        pembaruan::aturPengaturan(std::move(p));
    }
    void pantauDenganPenghitung() {
        pembaruan::mulaiPemantauanKoneksi([this] { ++sambungUlang; });
    }
    // Unreachable, then reached again, without the monitor's own probe.
    static void putusLaluSambung() {
        // Both calls run without returning to the event loop, so no heartbeat timer can fire
        // between them and add a version request of its own to the count.
        koneksi::catatHubungan(false);
        koneksi::catatHubungan(true);
    }

private Q_SLOTS:
    void initTestCase() { u.pasang(layananUji); }

    void init() {
        // No heartbeat tick unless a test asks for one.
        aturDenganAkar({.selangDenyut = 1h});
        // The monitor stops before the record is set to reachable. In the other order, a record
        // left unreachable by the previous test would look like a reconnection and start the
        // action.
        pembaruan::hentikanPemantauanKoneksi();
        koneksi::catatHubungan(true);
        sesi::penggunaAktif().setel(std::nullopt);
        // Emptied so that a later has_value() proves that a check made by this test was answered,
        // not one from an earlier test.
        pembaruan::infoPembaruan().setel(std::nullopt);
        sambungUlang = 0;
        u.rute("GET", jalurVersi, Jawaban::data(R"({"update_available":false})"));
        u.rute("GET", jalurWo, Jawaban::data("[]"));
        u.server.bersihkanLog();
    }

    void cleanup() {
        // Stopping comes before the wait, since a running heartbeat could start further checks
        // while the pending ones are being drained.
        pembaruan::hentikanPemantauanKoneksi();
        // Checks still on the wire land here, not in the next test.
        QVERIFY(putarSampai([] { return pembaruan::pemeriksaanBerjalan() == 0 && LayananUji::sepi(); }));
    }

    void catatanHanyaMemberitahuPerubahan() {
        int perubahan = 0;
        QObject konteks;
        koneksi::koneksiTerputus().dengar(&konteks, [&] { ++perubahan; });
        const QDateTime awal = koneksi::terakhirBerhasil();
        // Timestamps have millisecond resolution; without a pause, two successes in the same
        // millisecond would compare equal and the strict comparison below would fail.
        QTest::qWait(20);

        koneksi::catatHubungan(true);
        QCOMPARE(perubahan, 0);
        QVERIFY(koneksi::terakhirBerhasil() > awal);

        const QDateTime berhasil = koneksi::terakhirBerhasil();
        QTest::qWait(20);
        // The second failure in a row must not notify: the count goes from 0 to 1 here, and to 2
        // when the server is reached again. Failures also leave the time of the last success
        // alone.
        koneksi::catatHubungan(false);
        koneksi::catatHubungan(false);
        QCOMPARE(perubahan, 1);
        QVERIFY(koneksi::koneksiTerputus().nilai());
        QCOMPARE(koneksi::terakhirBerhasil(), berhasil);

        koneksi::catatHubungan(true);
        QCOMPARE(perubahan, 2);
        QVERIFY(!koneksi::koneksiTerputus().nilai());
    }

    void denyut_data() {
        QTest::addColumn<bool>("terputus");
        QTest::addColumn<int>("detikSenyap");
        QTest::addColumn<bool>("memeriksa");
        // The two connected rows sit on either side of the limit: 54 seconds of silence is still
        // accepted, 55 triggers a check. An unreachable server is probed even with zero seconds of
        // silence.
        QTest::newRow("terhubung, 54 detik senyap") << false << 54 << false;
        QTest::newRow("terhubung, 55 detik senyap") << false << 55 << true;
        QTest::newRow("terputus, baru saja berhasil") << true << 0 << true;
    }
    void denyut() {
        QFETCH(bool, terputus);
        QFETCH(int, detikSenyap);
        QFETCH(bool, memeriksa);
        // The clock is frozen at an exact distance from the last success, so the test needs no
        // real minute of waiting. With ticks every 30 ms, the silent case has about ten chances in
        // 300 ms to send something wrongly.
        const QDateTime sekarang = koneksi::terakhirBerhasil().addSecs(detikSenyap);
        aturDenganAkar({.selangDenyut = 30ms, .jam = [sekarang] { return sekarang; }});
        if (terputus)
            koneksi::catatHubungan(false);
        pantauDenganPenghitung();
        if (memeriksa) {
            QVERIFY(putarSampai([&] { return jumlah(jalurVersi) > 0; }));
            // The check is the probe: its answer marks the server reachable.
            QVERIFY(putarSampai([] { return !koneksi::koneksiTerputus().nilai(); }));
        } else {
            QTest::qWait(jedaSenyap);
            QCOMPARE(jumlah(jalurVersi), 0);
        }
    }

    void sambungKembaliMemeriksaLaluMenjalankanAksi() {
        koneksi::catatHubungan(false);
        pantauDenganPenghitung();
        koneksi::catatHubungan(true);
        // Compared without turning the event loop, so the action has to run inside
        // catatHubungan(true) itself; the version check completes later.
        QCOMPARE(sambungUlang, 1);
        // Its answer has landed, so it cannot bring the server back below.
        QVERIFY(putarSampai([] { return pembaruan::infoPembaruan().nilai().has_value(); }));
        QCOMPARE(jumlah(jalurVersi), 1);

        // Losing the server runs nothing.
        koneksi::catatHubungan(false);
        QTest::qWait(jedaSenyap);
        QCOMPARE(sambungUlang, 1);
        QCOMPARE(jumlah(jalurVersi), 1);

        koneksi::catatHubungan(true);
        QCOMPARE(sambungUlang, 2);
        QVERIFY(putarSampai([&] { return jumlah(jalurVersi) == 2; }));
        // The count already reached 2; the extra wait shows that one reconnection does not lead to
        // a third request.
        QTest::qWait(jedaSenyap);
        QCOMPARE(jumlah(jalurVersi), 2);
    }

    void pemantauanBaruMenggantikanYangLama() {
        int lama = 0;
        pembaruan::mulaiPemantauanKoneksi([&] { ++lama; });
        pantauDenganPenghitung();
        // One transition with two monitors started: the first action must stay at 0, and a single
        // version request, not two, shows that the old monitor's check is gone as well.
        putusLaluSambung();
        QCOMPARE(lama, 0);
        QCOMPARE(sambungUlang, 1);
        QTest::qWait(jedaSenyap);
        QCOMPARE(jumlah(jalurVersi), 1);
    }

    void tanpaAkarServerTidakMemantau() {
        // Set directly, not through aturDenganAkar(), so the root stays unset. The 20 ms interval
        // gives about seven ticks in each 150 ms half, first while unreachable and then after the
        // reconnection.
        pembaruan::aturPengaturan({.selangDenyut = 20ms});
        koneksi::catatHubungan(false);
        pantauDenganPenghitung();
        QTest::qWait(jedaSenyap / 2);
        koneksi::catatHubungan(true);
        QTest::qWait(jedaSenyap / 2);
        QCOMPARE(sambungUlang, 0);
        QVERIFY(u.server.log().isEmpty());
    }

    void aksiSambungUlang_data() {
        QTest::addColumn<bool>("masuk");
        QTest::addColumn<std::optional<QSet<QString>>>("izin");
        QTest::addColumn<bool>("memuatWo");
        using Izin = std::optional<QSet<QString>>;
        QTest::newRow("dengan wo.read")
            << true << Izin(QSet<QString>{QStringLiteral("kasir.read"), QStringLiteral("wo.read")})
            << true;
        // An empty optional stands for every permission, whereas a set grants just its entries.
        // The last row uses the same empty optional without a user, so there the missing login is
        // what blocks the load.
        QTest::newRow("semua izin") << true << Izin() << true;
        QTest::newRow("tanpa wo.read")
            << true << Izin(QSet<QString>{QStringLiteral("kasir.read")}) << false;
        QTest::newRow("belum masuk") << false << Izin() << false;
    }
    void aksiSambungUlang() {
        QFETCH(bool, masuk);
        QFETCH(std::optional<QSet<QString>>, izin);
        QFETCH(bool, memuatWo);
        if (masuk)
            sesi::penggunaAktif().setel(Pengguna{.nama = QStringLiteral("Sari"), .izin = izin});
        // A load that just succeeded: only a forced reload goes out again.
        tunggu(wo_api::muatUlangWo(true));
        // Drops the preparatory load from the log, so that a count of 1 below can come from the
        // reconnection alone.
        u.server.bersihkanLog();

        pembaruan::mulaiPemantauanKoneksi(&pembaruan::aksiSambungUlang);
        putusLaluSambung();
        // The version check is expected in each row; permission and login decide about the work
        // orders alone.
        QVERIFY(putarSampai([&] { return jumlah(jalurVersi) == 1; }));
        if (memuatWo) {
            QVERIFY(putarSampai([&] { return jumlah(jalurWo) == 1; }));
        } else {
            QTest::qWait(jedaSenyap);
            QCOMPARE(jumlah(jalurWo), 0);
        }
    }
};

QTEST_GUILESS_MAIN(UjiKoneksi)
#include "koneksi_test.moc"
