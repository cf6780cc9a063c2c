// Design mode (no API client): the work-order reads do nothing and give empty or
// unchanged results.

#include "data/wo_api.h"
#include "data/wo_state.h"
#include "services/layanan.h"
#include "support/tunggu.h"

#include <QTest>

using namespace uji;

// Runs without ever setting up a client, so layanan::api() is empty, and drives each wo_api read
// to its end with tunggu. One work order goes into the shared list before the listeners are
// attached, so the counter sees only changes made by the reads themselves.
class UjiWoApiDesain : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QVERIFY(!layanan::api()); }

    void tanpaKlien() {
        const WorkOrder wo{.kode = QStringLiteral("WO-0001"), .id = 1};
        wo_state::daftarWo().setel({wo});
        QObject konteks;
        int perubahan = 0;
        wo_api::keadaanWo().dengar(&konteks, [&] { ++perubahan; });
        wo_state::daftarWo().dengar(&konteks, [&] { ++perubahan; });

        tunggu(wo_api::muatUlangWo(true));
        QCOMPARE(perubahan, 0);
        QCOMPARE(wo_state::daftarWo().nilai(), QList<WorkOrder>{wo});
        QCOMPARE(wo_api::keadaanWo().nilai(), KeadaanWo());

        QVERIFY(tunggu(wo_api::muatCatatanWo(wo)).isEmpty());
        QCOMPARE(tunggu(wo_api::muatWoUntukCetak(wo)), wo);
        const wo_api::ChecklistCetak c = tunggu(wo_api::muatChecklistCetak());
        QVERIFY(c.kondisi.isEmpty() && c.pemeriksaan.isEmpty());
        const HalamanWo h = tunggu(wo_api::muatHalamanWo(1, QString(), std::nullopt, 25));
        QVERIFY(h.rows.isEmpty());
        QCOMPARE(h.hitungan.size(), 4);

        // Clearing works on the shared list without a client too. It comes last because the checks
        // above need the work order still in the list.
        wo_api::bersihkanDataWo();
        QVERIFY(wo_state::daftarWo().nilai().isEmpty());
    }
};

QTEST_GUILESS_MAIN(UjiWoApiDesain)
#include "wo_api_desain_test.moc"
