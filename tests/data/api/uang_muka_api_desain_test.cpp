// Design mode (no API client): deposits exist only with the server, so the
// calls refuse, and the deposits offered at payment are none.

#include "data/api/uang_muka_api.h"
#include "services/layanan.h"
#include "support/tunggu.h"
#include "support/uji_api.h"

#include <QTest>

using namespace uji;

class UjiUangMukaApiDesain : public QObject {
    Q_OBJECT

    static void ditolak(const ApiException &e) {
        QCOMPARE(e.status, 0);
        QCOMPARE(e.code, QStringLiteral("mode_desain"));
        QCOMPARE(e.message, QStringLiteral("Uang muka hanya tersedia saat terhubung ke server."));
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY(!layanan::api()); }

    void tanpaKlien() {
        ditolak(galatApi(uang_muka_api::muatDaftarUangMuka()));
        ditolak(galatApi(
            uang_muka_api::terimaUangMuka({.jumlah = 50000, .metode = QStringLiteral("cash")})));
        ditolak(galatApi(uang_muka_api::kembalikanUangMuka(7, QStringLiteral("Batal"))));
        QVERIFY(tunggu(uang_muka_api::muatUangMukaTersedia(40, 12)).isEmpty());
    }
};

QTEST_GUILESS_MAIN(UjiUangMukaApiDesain)
#include "uang_muka_api_desain_test.moc"
