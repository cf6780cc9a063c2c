// The bay strip and the no-cash-session warning of the cashier screen in design mode
// (no API client): the sample work orders without a reload button, and the warning
// following the local session.

#include "data/contoh/mock_wo.h"
#include "data/keadaan/shift_state.h"
#include "data/keadaan/wo_state.h"
#include "screens/kasir/kasir_antrean.h"
#include "screens/kasir/kasir_desktop.h"
#include "support/tunggu.h"
#include "theme/app_theme.h"

#include <QAbstractButton>
#include <QLabel>
#include <QTest>
#include <QVBoxLayout>
#include <memory>

// Builds a KasirDesktop in a shown window and compares its strip and its shift warning with the
// global wo_state and shift_state. Slots call buka() themselves, since cleanup() destroys the
// window after each one. The state itself is not reset between slots, so the expected values are
// read from the current state or set within the slot.
class UjiKasirAntreanDesain : public QObject {
    Q_OBJECT
    std::unique_ptr<QWidget> jendela;
    // Owned by jendela through the parent, so it is valid only from buka() until cleanup().
    KasirDesktop *layar = nullptr;

    bool buka() {
        jendela = std::make_unique<QWidget>();
        jendela->resize(1366, 768);
        auto *tata = new QVBoxLayout(jendela.get());
        layar = new KasirDesktop(
            Pengguna{.nama = QStringLiteral("Rina Kasir"), .peran = Peran::kasir}, [] {}, [] {},
            jendela.get());
        tata->addWidget(layar);
        jendela->show();
        return QTest::qWaitForWindowExposed(jendela.get());
    }

private Q_SLOTS:
    void initTestCase() { AppTheme::pasang(); }

    void cleanup() {
        jendela.reset();
        // Deletions posted with deleteLater() wait for an event loop; sending them here keeps
        // leftovers out of the next slot.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void contohTanpaTombolMuatUlang() {
        QList<WorkOrder> terbuka;
        for (const WorkOrder &wo : mock_wo::mockWorkOrder())
            if (wo.tahap != TahapWo::selesai && wo.tahap != TahapWo::dibatalkan)
                terbuka.append(wo);
        QVERIFY(!terbuka.isEmpty());
        // The strip reads wo_state, so the count from the sample list is a fair expectation only
        // if both hold the same work orders.
        QCOMPARE(wo_state::daftarWo().nilai(), mock_wo::mockWorkOrder());
        QVERIFY(buka());
        auto *strip = layar->findChild<StripAntrean *>();
        QVERIFY(strip && strip->isVisible());
        QVERIFY(!strip->findChild<QWidget *>(QStringLiteral("muat-ulang-antrean")));
        QVERIFY(strip->findChild<QWidget *>(QStringLiteral("lihat-semua-antrean"))->isVisible());
        QCOMPARE(strip->findChild<QLabel *>(QStringLiteral("jumlah-antrean"))->text(),
                 QString::number(terbuka.size()) + QStringLiteral(" unit"));
        QCOMPARE(strip->findChildren<QWidget *>(QStringLiteral("kartu-wo")).size(), terbuka.size());
    }

    void peringatanMengikutiShiftLokal() {
        QVERIFY(buka());
        auto *peringatan = layar->findChild<PeringatanShift *>();
        // Works from whatever shift the state holds at the start; the steps after it then force
        // both cases.
        QCOMPARE(peringatan->isVisible(), !shift_state::shiftAktif().nilai());
        shift_state::shiftAktif().setel(std::nullopt);
        QVERIFY(peringatan->isVisible());
        shift_state::bukaShift(0, QStringLiteral("Kasir"));
        QVERIFY(!peringatan->isVisible());
    }
};

QTEST_MAIN(UjiKasirAntreanDesain)
#include "kasir_antrean_desain_test.moc"
