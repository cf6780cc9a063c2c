// A list screen's follower of the connection: which failure its banner tells while the
// server is reachable or not, and when it runs the screen's load again, on the
// process's reachability record as the API client writes it.

#include "data/api/koneksi.h"
#include "services/api_klien.h"
#include "support/tunggu.h"
#include "widgets/ikut_koneksi.h"

#include <QTest>
#include <memory>

using namespace uji;

class UjiIkutKoneksi : public QObject {
    Q_OBJECT
    std::unique_ptr<QObject> layar;
    ikut_koneksi::IkutKoneksi *ikut = nullptr;
    int dimuat = 0;
    int ditampilkan = 0;

private Q_SLOTS:
    void init() {
        koneksi::catatHubungan(true);
        layar = std::make_unique<QObject>();
        dimuat = 0;
        ditampilkan = 0;
        ikut = new ikut_koneksi::IkutKoneksi(
            layar.get(), [this] { ++dimuat; }, [this] { ++ditampilkan; });
    }
    void cleanup() {
        layar.reset();
        koneksi::catatHubungan(true);
    }

    void tanpaKoneksi_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("kode");
        QTest::addColumn<bool>("tanpaKoneksi");
        QTest::newRow("tanpa balasan") << 0 << "jaringan" << true;
        QTest::newRow("jurnal tak tertulis") << 0 << "jurnal_tak_tertulis" << false;
        QTest::newRow("ditolak server") << 500 << "galat" << false;
    }
    void tanpaKoneksi() {
        QFETCH(int, status);
        QFETCH(QString, kode);
        QFETCH(bool, tanpaKoneksi);
        const auto galat = std::make_exception_ptr(ApiException(status, kode, QStringLiteral("x")));
        QCOMPARE(ikut_koneksi::tanpaKoneksi(galat), tanpaKoneksi);
        QVERIFY(!ikut_koneksi::tanpaKoneksi(std::make_exception_ptr(std::runtime_error("x"))));
    }

    // The text follows the pill: a failure for want of a reply only while the server is
    // unreachable, any other failure always.
    void teks_data() {
        QTest::addColumn<bool>("tanpaKoneksi");
        QTest::addColumn<bool>("terputus");
        QTest::addColumn<bool>("tampil");
        QTest::newRow("tanpa koneksi, terputus") << true << true << true;
        QTest::newRow("tanpa koneksi, tersambung lagi") << true << false << false;
        QTest::newRow("galat lain, terputus") << false << true << true;
        QTest::newRow("galat lain, tersambung") << false << false << true;
    }
    void teks() {
        QFETCH(bool, tanpaKoneksi);
        QFETCH(bool, terputus);
        QFETCH(bool, tampil);
        koneksi::catatHubungan(!terputus);
        ikut->aturMuat(false, tanpaKoneksi);
        const QString galat = QStringLiteral("Tidak ada koneksi ke server.");
        QCOMPARE(ikut->teks(galat), tampil ? std::optional(galat) : std::nullopt);
    }

    // The server answering again runs a load that failed for want of a reply, once per
    // return, and never while one runs or after a load that failed otherwise.
    void muatLagiSaatTersambung() {
        koneksi::catatHubungan(false);
        ikut->aturMuat(false, true);
        koneksi::catatHubungan(true);
        QCOMPARE(dimuat, 1);
        QCOMPARE(ditampilkan, 2);
        koneksi::catatHubungan(true); // no change: nothing new to do
        QCOMPARE(dimuat, 1);

        ikut->aturMuat(true, false);
        koneksi::catatHubungan(false);
        koneksi::catatHubungan(true);
        QCOMPARE(dimuat, 1);

        ikut->aturMuat(false, false);
        koneksi::catatHubungan(false);
        koneksi::catatHubungan(true);
        QCOMPARE(dimuat, 1);
    }

    // A failure for want of a reply read while the server counts as reachable is run again
    // from the event loop, once until the server is lost and found again: a failure that
    // the client never recorded does not make a loop of loads.
    void gagalSaatTersambung() {
        ikut->aturMuat(false, true);
        QCOMPARE(dimuat, 0);
        QVERIFY(putarSampai([&] { return dimuat == 1; }));
        ikut->aturMuat(true, false);
        ikut->aturMuat(false, true);
        // Nothing is to happen: a short while of the event loop shows it.
        QVERIFY(!putarSampai([&] { return dimuat > 1; }, 50));

        koneksi::catatHubungan(false);
        koneksi::catatHubungan(true);
        QCOMPARE(dimuat, 2);
        ikut->aturMuat(false, true);
        QVERIFY(putarSampai([&] { return dimuat == 3; }));
    }
};

QTEST_GUILESS_MAIN(UjiIkutKoneksi)
#include "ikut_koneksi_test.moc"
