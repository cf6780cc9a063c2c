// Deposits in design mode (no API client): the page says deposits need the server, the
// receive form has no accounts to offer and its save is refused without the warning of
// a lost reply.

#include "screens/uang_muka/dialog_terima_uang_muka.h"
#include "screens/uang_muka/uang_muka_desktop.h"
#include "support/tunggu.h"
#include "theme/app_theme.h"
#include "widgets/dialog_standar.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <memory>

using namespace uji;

namespace {

const QString teksDesain = QStringLiteral("Uang muka hanya tersedia saat terhubung ke server.");

// Deletes already queued by deleteLater run first, so a widget that was just replaced is not
// found. Visibility is judged relative to `akar`, and the result is null when `akar` is null or no
// match is visible.
template <typename T = QWidget> T *anak(QWidget *akar, const QString &nama) {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    if (!akar)
        return nullptr;
    for (T *t : akar->findChildren<T *>(nama))
        if (t->isVisibleTo(akar))
            return t;
    return nullptr;
}

} // namespace

class UjiUangMukaDesktopDesain : public QObject {
    Q_OBJECT
    std::unique_ptr<QWidget> jendela;

private Q_SLOTS:
    void initTestCase() { AppTheme::pasang(); }

    // Each test gets its own exposed window; cleanup() destroys it together with the page or
    // dialog parented to it.
    void init() {
        jendela = std::make_unique<QWidget>();
        jendela->resize(1366, 800);
        jendela->show();
        QVERIFY(QTest::qWaitForWindowExposed(jendela.get()));
    }

    void cleanup() { jendela.reset(); }

    void halaman() {
        auto *h = new UangMukaDesktop(jendela.get());
        h->show();
        QVERIFY(putarSampai([&] { return anak(h, "teks-galat"); }));
        QCOMPARE(anak<QLabel>(h, QStringLiteral("teks-galat"))->text(), teksDesain);
        QVERIFY(anak(h, QStringLiteral("coba-lagi")));
        QVERIFY(!anak(h, QStringLiteral("dp-terima")));
    }

    void formTanpaServer() {
        // The window is passed as a parameter, not captured: the coroutine frame keeps its
        // parameters, while captures would die with this temporary lambda.
        auto selesai = mulaiLepas([](QWidget *k) -> QCoro::Task<void> {
            co_await uang_muka_desktop::tampilkanFormUangMuka(k);
        }(jendela.get()));
        // Looked up without waiting, so the form must already be open when mulaiLepas returns.
        QWidget *d = dialog_standar::isiTeratas(jendela.get());
        QVERIFY(d);
        QTest::mouseClick(anak<QAbstractButton>(d, QStringLiteral("dp-metode-transfer")),
                          Qt::LeftButton);
        QVERIFY(anak(d, QStringLiteral("dp-bank-kosong")));
        // Back to cash, which needs no account; with transfer still chosen and none to pick, the
        // save could not get as far as the refusal tested here.
        QTest::mouseClick(anak<QAbstractButton>(d, QStringLiteral("dp-metode-cash")),
                          Qt::LeftButton);
        // Amount and payer are both filled because a blank one is refused with its own message.
        QTest::keyClicks(anak(d, QStringLiteral("dp-jumlah")), QStringLiteral("5000"));
        QTest::keyClicks(anak(d, QStringLiteral("dp-penitip")), QStringLiteral("Rina"));
        auto *simpan = anak<QAbstractButton>(d, QStringLiteral("dp-simpan"));
        QTest::mouseClick(simpan, Qt::LeftButton);
        QVERIFY(putarSampai([&] { return anak(d, "dp-galat"); }));
        QCOMPARE(anak<QLabel>(d, QStringLiteral("dp-galat"))->text(), teksDesain);
        // The refusal leaves the form open: the button takes another press and the awaited task
        // has not finished.
        QVERIFY(simpan->isEnabled());
        QVERIFY(!*selesai);
    }
};

QTEST_MAIN(UjiUangMukaDesktopDesain)
#include "uang_muka_desktop_desain_test.moc"
