// The application's side of the platform services' registration, which the program calls
// before its entry point: the program's six names are the six services in their order, an
// unknown name registers nothing, registering window management puts Qt's own service back in
// use, and the library in the data folder exports the function the program looks for. The
// registrations add up over the program, so the cases run in this order.

#include "peluncur.h"
#include "platform/jendela_platform.h"
#include "platform/pendaftaran_platform.h"

#include <QApplication>
#include <QDir>
#include <QLibrary>
#include <QTest>

using pendaftaran_platform::Layanan;

namespace {

class PengelolaPalsu : public jendela_platform::PengelolaJendelaQt {};

} // namespace

class UjiPendaftaranPlatform : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void namaAsingDitolak() {
        QVERIFY(!pendaftaran_platform::daftarkan(QStringLiteral("pencetak")));
        QVERIFY(!pendaftaran_platform::daftarkan(QString()));
        QVERIFY(pendaftaran_platform::terdaftar().isEmpty());
    }

    void namaProgramAdalahLayananDalamUrutannya() {
        for (const char *nama : peluncur::layananPlatform)
            QVERIFY2(pendaftaran_platform::daftarkan(QString::fromUtf8(nama)), nama);
        const QList<Layanan> urutan = {Layanan::pemilihanBerkas, Layanan::penyimpananAman,
                                       Layanan::pencetakan,      Layanan::infoLayar,
                                       Layanan::pembukaanUrl,    Layanan::pengelolaanJendela};
        QCOMPARE(pendaftaran_platform::terdaftar(), urutan);
        // Registered again, each stays listed once.
        QVERIFY(pendaftaran_platform::daftarkan(QStringLiteral("pencetakan")));
        QCOMPARE(pendaftaran_platform::terdaftar(), urutan);
    }

    void pengelolaanJendelaMemasangLayananQt() {
        jendela_platform::gantiPengelola(std::make_unique<PengelolaPalsu>());
        QVERIFY(dynamic_cast<PengelolaPalsu *>(&jendela_platform::pengelola()));
        QVERIFY(pendaftaran_platform::daftarkan(QStringLiteral("pengelolaan_jendela")));
        QVERIFY(!dynamic_cast<PengelolaPalsu *>(&jendela_platform::pengelola()));
        QVERIFY(
            dynamic_cast<jendela_platform::PengelolaJendelaQt *>(&jendela_platform::pengelola()));
    }

    void pustakaMengeksporPendaftar() {
        QLibrary pustaka(
            QDir(qEnvironmentVariable("BRENVIK_DATA_UJI")).filePath(QStringLiteral("libapp.so")));
        using Pendaftar = int (*)(const char *);
        const auto daftarkan =
            reinterpret_cast<Pendaftar>(pustaka.resolve("kelvora_daftarkan_platform"));
        QVERIFY2(daftarkan, qPrintable(pustaka.errorString()));
        QVERIFY(pustaka.resolve("kelvora_main"));
        QCOMPARE(daftarkan("info_layar"), 0);
        QCOMPARE(daftarkan("layanan_lain"), 1);
        QCOMPARE(daftarkan(nullptr), 1);
    }
};

QTEST_MAIN(UjiPendaftaranPlatform)
#include "pendaftaran_platform_test.moc"
