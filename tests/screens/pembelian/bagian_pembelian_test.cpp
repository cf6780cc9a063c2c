// The purchase screens' painted field labels (berlabel): a label lies where a label widget would
// lie and names the field under it.

#include "screens/pembelian/bagian_pembelian.h"
#include "theme/app_theme.h"
#include "widgets/wadah_lukis.h"

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

class UjiBagianPembelian : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { AppTheme::pasang(); }

    // A painted label lies where a label widget would, with the field as far below it.
    void labelDilukisSepertiLabel() {
        const QString judul = QStringLiteral("Nomor nota toko (opsional)");
        QWidget lama;
        auto *tataLama = new QVBoxLayout(&lama);
        auto *label = new QLabel(judul, &lama);
        label->setFont(AppTheme::font(12, 600));
        auto *medanLama = new QLineEdit(&lama);
        auto *blok = new QVBoxLayout;
        blok->setSpacing(5);
        blok->addWidget(label);
        blok->addWidget(medanLama);
        tataLama->addLayout(blok);
        tataLama->addStretch(1);

        WadahLukis baru;
        auto *tataBaru = new QVBoxLayout(&baru);
        auto *medanBaru = new QLineEdit(&baru);
        tataBaru->addLayout(bagian_pembelian::berlabel(&baru, judul, medanBaru, 5));
        tataBaru->addStretch(1);

        for (QWidget *w : {&lama, static_cast<QWidget *>(&baru)}) {
            w->resize(400, 200);
            w->layout()->activate();
        }
        QCOMPARE(medanBaru->geometry(), medanLama->geometry());
        QCOMPARE(baru.sizeHint(), lama.sizeHint());
        QCOMPARE(baru.minimumSizeHint(), lama.minimumSizeHint());
        QAccessibleInterface *a = QAccessible::queryAccessibleInterface(medanBaru);
        QVERIFY(a);
        QCOMPARE(a->text(QAccessible::Name), judul);
    }
};

QTEST_MAIN(UjiBagianPembelian)
#include "bagian_pembelian_test.moc"
