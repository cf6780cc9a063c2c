// The edit-items dialog in design mode (no API client): the sample services searched by
// name, and a saved list applied to the work order in memory.

#include "data/keadaan/wo_state.h"
#include "screens/work_order/dialog_ubah_item.h"
#include "support/tunggu.h"
#include "theme/app_theme.h"
#include "widgets/dialog_standar.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <memory>

using namespace uji;

// Drives one pass through the dialog: open it, filter the catalogue, add a service, save, then
// read the work order back from wo_state. The dialog runs as a detached coroutine that reports
// through shared values, which the test polls while events run. The window is a member, so a
// failed check that returns early leaves it standing under the open dialog.
class UjiDialogUbahItemDesain : public QObject {
    Q_OBJECT
    std::unique_ptr<QWidget> jendela;

    // Flushes deferred deletes first, so a row already replaced is not found by its old name.
    // Gives null when no dialog is open or no match is visible.
    template <typename T = QWidget> T *anak(const QString &nama) const {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QWidget *d = dialog_standar::isiTeratas(jendela.get());
        if (!d)
            return nullptr;
        for (T *t : d->findChildren<T *>(nama))
            if (t->isVisibleTo(d))
                return t;
        return nullptr;
    }

private Q_SLOTS:
    void initTestCase() { AppTheme::pasang(); }

    void cariDanSimpanLokal() {
        wo_state::setelWoAwal();
        const std::optional<WorkOrder> wo = wo_state::cariWo(QStringLiteral("WO-0142"));
        QVERIFY(wo);
        jendela = std::make_unique<QWidget>();
        jendela->resize(1366, 800);
        jendela->show();
        QVERIFY(QTest::qWaitForWindowExposed(jendela.get()));
        auto hasil = std::make_shared<std::optional<bool>>();
        // The lambda captures nothing: parameters are kept in the coroutine frame, while captures
        // would die with the temporary lambda.
        auto selesai = mulaiLepas(
            [](QWidget *k, WorkOrder wo, std::shared_ptr<std::optional<bool>> h)
                -> QCoro::Task<void> {
                *h = co_await dialog_ubah_item::tampilkanUbahItem(k, std::move(wo));
            }(jendela.get(), *wo, hasil));
        QVERIFY(anak(QStringLiteral("ubah-item-katalog-Tune up")));
        QTest::keyClicks(anak(QStringLiteral("ubah-item-cari")), QStringLiteral("REM"));
        // Upper-case "REM" must still match "Cek rem", so only the other row goes.
        QVERIFY(putarSampai([&] { return !anak("ubah-item-katalog-Tune up"); }));
        QVERIFY(anak(QStringLiteral("ubah-item-katalog-Cek rem")));
        QTest::mouseClick(anak<QAbstractButton>(QStringLiteral("ubah-item-plus-Cek rem")),
                          Qt::LeftButton);
        QTest::mouseClick(anak<QAbstractButton>(QStringLiteral("ubah-item-simpan")),
                          Qt::LeftButton);
        QVERIFY(putarSampai([&] { return *selesai; }));
        QCOMPARE(*hasil, std::optional<bool>(true));
        // Looked up again, since wo still holds the lines from before the save.
        const QList<ItemWo> items = wo_state::cariWo(QStringLiteral("WO-0142"))->items;
        QCOMPARE(items.size(), wo->items.size() + 1);
        QCOMPARE(items.last().nama, QStringLiteral("Cek rem"));
        QCOMPARE(items.last().qty, 0.1);
    }
};

QTEST_MAIN(UjiDialogUbahItemDesain)
#include "dialog_ubah_item_desain_test.moc"
