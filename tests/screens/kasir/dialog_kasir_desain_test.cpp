// The bill discount dialog in design mode (no API client): the three fixed reasons at once,
// and an applied discount without a reason id.

#include "data/api/sesi.h"
#include "data/keadaan/nota_draft.h"
#include "screens/bagian_dialog.h"
#include "screens/kasir/dialog_kasir.h"
#include "services/layanan.h"
#include "support/tunggu.h"
#include "support/widget_uji.h"
#include "theme/app_theme.h"
#include "widgets/dialog_standar.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <memory>

using namespace uji;

namespace {

// The result keeps the order in which findChildren meets the chips, and the test compares it with
// an ordered list, so the order of the reasons is checked along with their words.
QStringList teksAlasan(const QWidget *isi) {
    QStringList teks;
    for (auto *c : isi->findChildren<bagian_dialog::PilihChip *>(QStringLiteral("alasan")))
        teks.append(c->text());
    return teks;
}

} // namespace

class UjiDialogKasirDesain : public QObject {
    Q_OBJECT
    std::unique_ptr<QWidget> jendela;

private Q_SLOTS:
    void initTestCase() {
        // Checked before design mode is switched on: with an API client present the reasons could
        // come from a server, and the case would prove nothing about the fixed ones.
        QVERIFY(!layanan::api());
        AppTheme::pasang();
        layanan::masukModeDesain();
    }

    void init() { QVERIFY(jendelaAktif(jendela)); }

    void cleanup() {
        // The window goes first, then the deletions queued with deleteLater are carried out at
        // once, so that no widget of this test is left when the next init builds a new window.
        jendela.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void alasanTetapTanpaId() {
        auto nota = NotaDraft::langsung();
        nota->tambahManual(100000, JenisItem::jasa, QStringLiteral("Servis berkala"), 1);
        auto selesai = mulaiLepas(dialog_kasir::tampilkanDialogDiskon(jendela.get(), nota.get()));
        QWidget *isi = nullptr;
        QVERIFY(putarSampai([&] { return (isi = dialog_standar::isiTeratas(jendela.get())); }));
        // Offered at once: nothing is loaded.
        QCOMPARE(teksAlasan(isi), (QStringList{QStringLiteral("Pelanggan setia"),
                                               QStringLiteral("Kompensasi keterlambatan"),
                                               QStringLiteral("Promo bengkel")}));
        QVERIFY(!isi->findChild<QLabel *>(QStringLiteral("catatan-alasan"))->isVisibleTo(isi));
        // The keys go to whatever has the focus, so this also proves that the dialog opens with
        // the focus in the value field; the 25 is read back below as nilai.
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("25"));
        for (auto *c : isi->findChildren<bagian_dialog::PilihChip *>(QStringLiteral("alasan")))
            if (c->text() == QLatin1String("Kompensasi keterlambatan"))
                QTest::mouseClick(c, Qt::LeftButton);
        // The sample user may give any discount.
        QVERIFY(!isi->findChild<QLabel *>(QStringLiteral("galat-izin"))->isVisibleTo(isi));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QVERIFY(putarSampai([&] { return *selesai; }));
        // value() throws on an empty optional, so a dialog that closed without applying a discount
        // cannot pass.
        const DiskonManual d = nota->diskonManual().value();
        QCOMPARE(d.nilai, 25);
        QCOMPARE(d.labelAlasan, std::optional(QStringLiteral("Kompensasi keterlambatan")));
        QCOMPARE(d.idAlasan, std::nullopt);
        QCOMPARE(dialog_kasir::galatIzinDiskon(*nota), std::optional<QString>());
    }
};

QTEST_MAIN(UjiDialogKasirDesain)
#include "dialog_kasir_desain_test.moc"
