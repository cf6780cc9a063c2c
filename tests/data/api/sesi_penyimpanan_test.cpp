// The secure store out of reach (the session bus that carries the secret
// service leads nowhere): the sign-in says why instead of stopping silently,
// and the sign-out still signs out.

#include "data/api/sesi.h"
#include "services/layanan.h"
#include "support/tunggu.h"
#include "support/uji_api.h"

#include <QTest>

using namespace uji;

namespace {
// Set before anything opens the store.
const bool tanpaBus = [] {
    return qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/brenvik-uji-sesi");
}();
} // namespace

class UjiSesiPenyimpanan : public QObject {
    Q_OBJECT
    ServerApiUji s;

private Q_SLOTS:
    void initTestCase() {
        QVERIFY(tanpaBus);
        tunggu(layanan::siapkanLayanan(
            {s.server.alamat().toString(), QStringLiteral("Brenvik POS uji sesi penyimpanan")}));
        QVERIFY(layanan::api());
        QVERIFY(layanan::aplikasiSiap().nilai());
        QVERIFY(s.server.log().isEmpty()); // no pair could be read, so no restore
    }

    void masukMemberiAlasan() {
        s.rute("POST", "/auth/login",
               Jawaban::data(R"({"access_token":"A9","refresh_token":"R9","expires_in":3600,
                                 "user":{"employee":{"id":7,"name":"Sari"}}})"));
        const ApiException e =
            galatApi(layanan::masukLewatApi(QStringLiteral("budi"), QStringLiteral("x")));
        QCOMPARE(e.code, QStringLiteral("penyimpanan_aman"));
        QVERIFY(e.message.startsWith(
            QStringLiteral("Sesi tidak dapat disimpan di penyimpanan aman komputer ini.")));
        QVERIFY(!sesi::penggunaAktif().nilai());
    }

    void keluarTetapKeluar() {
        sesi::penggunaAktif().setel(Pengguna{.nama = QStringLiteral("Sari"), .id = 7});
        tunggu(layanan::keluarDariAplikasi());
        QVERIFY(!sesi::penggunaAktif().nilai());
        QCOMPARE(layanan::pesanSesi().nilai(),
                 std::optional<QString>("Anda sudah keluar, tetapi sesi belum terhapus dari "
                                        "penyimpanan aman komputer ini."));
    }
};

QTEST_GUILESS_MAIN(UjiSesiPenyimpanan)
#include "sesi_penyimpanan_test.moc"
