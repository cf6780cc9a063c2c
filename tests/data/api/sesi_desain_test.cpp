// Design mode (no API client): the sign-in without credentials, and the
// sign-out and session end that leave the sample data alone.

#include "data/api/sesi.h"
#include "data/keadaan/wo_state.h"
#include "services/api_klien.h"
#include "services/layanan.h"
#include "support/tunggu.h"

#include <QTest>

using namespace uji;

// Exercises the session functions with no API client installed, where the state they share is
// global: the signed-in user, the session message and the work order list. The setup stops the
// whole run when a server root is configured, and each test starts from those three values
// emptied. The tests enter through the sign-in without credentials, then check what a sign-out, a
// session end, a permission refresh and a server sign-in leave behind.
class UjiSesiDesain : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // QSKIP inside initTestCase() skips the test functions too, so none of them runs against an
    // installed client.
    void initTestCase() {
        if (!layanan::pengaturanTerpasang().akarServer.isEmpty())
            QSKIP("this build installs the API client: design mode cannot be entered");
        tunggu(layanan::siapkanLayanan(layanan::pengaturanTerpasang()));
        QVERIFY(!layanan::api());
    }

    void init() {
        sesi::penggunaAktif().setel(std::nullopt);
        layanan::pesanSesi().setel(std::nullopt);
        wo_state::daftarWo().setel({});
    }

    void masukTanpaKredensial() {
        layanan::masukModeDesain();
        const std::optional<Pengguna> &p = sesi::penggunaAktif().nilai();
        QVERIFY(p);
        QCOMPARE(p->peran, Peran::kasir);
        QVERIFY(!p->nama.isEmpty());
        QVERIFY(p->cabang != QStringLiteral("-"));
        QVERIFY(!p->id);
        QVERIFY(!p->namaPeran);
        // No permission list means no restriction, which is why the check below passes for a right
        // that was never granted.
        QVERIFY(!p->izin);
        QVERIFY(sesi::bisaIzin(QStringLiteral("katalog.delete")));

        const QList<WorkOrder> contoh = wo_state::daftarWo().nilai();
        QVERIFY(!contoh.isEmpty());
        // The sign-in has already filled the list, so filling it again must leave the same orders.
        wo_state::setelWoAwal();
        QCOMPARE(wo_state::daftarWo().nilai(), contoh);
    }

    // Without a client nothing is cleared: the sample work orders stay.
    void keluarMenjagaDataContoh() {
        layanan::masukModeDesain();
        const QList<WorkOrder> contoh = wo_state::daftarWo().nilai();
        layanan::pesanSesi().setel(QStringLiteral("lama"));
        tunggu(layanan::keluarDariAplikasi());
        QVERIFY(!sesi::penggunaAktif().nilai());
        QCOMPARE(layanan::pesanSesi().nilai(), std::nullopt);
        QCOMPARE(wo_state::daftarWo().nilai(), contoh);

        layanan::masukModeDesain();
        layanan::sesiBerakhir(AlasanSesiBerakhir::sesiBerakhir, QStringLiteral("Sesi berakhir."));
        QVERIFY(!sesi::penggunaAktif().nilai());
        QCOMPARE(layanan::pesanSesi().nilai(), std::optional<QString>("Sesi berakhir."));
        QCOMPARE(wo_state::daftarWo().nilai(), contoh);
    }

    void tanpaServer() {
        layanan::masukModeDesain();
        // A copy, so the later comparisons have something that cannot follow the state.
        const Pengguna sebelum = *sesi::penggunaAktif().nilai();
        tunggu(layanan::segarkanIzin());
        QCOMPARE(*sesi::penggunaAktif().nilai(), sebelum);

        try {
            tunggu(layanan::masukLewatApi(QStringLiteral("budi"), QStringLiteral("x")));
            QFAIL("masuk lewat server tanpa klien API");
        } catch (const ApiException &e) {
            QCOMPARE(e.code, QStringLiteral("mode_desain"));
        }
        QCOMPARE(*sesi::penggunaAktif().nilai(), sebelum);
    }
};

QTEST_GUILESS_MAIN(UjiSesiDesain)
#include "sesi_desain_test.moc"
