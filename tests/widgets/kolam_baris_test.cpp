// The rows of a list kept from fill to fill, refilled inside the refill of another list:
// every widget paints again afterwards, and updates turned off by a widget's owner stay off.

#include "widgets/kolam_baris.h"

#include <QLabel>
#include <QTest>
#include <QVBoxLayout>

namespace {

// A list inside a row of another list, as a page of rows in a paged list.
class Blok : public QWidget {
public:
    explicit Blok(QWidget *induk)
        : QWidget(induk)
        , baris(new QVBoxLayout(this)) {}

    void isi(qsizetype n) {
        baris.tampilkan(
            n, [](QWidget *induk) { return new QLabel(induk); },
            [](QLabel *l, qsizetype i) { l->setText(QString::number(i)); });
    }

    KolamBaris<QLabel> baris;
};

} // namespace

class UjiKolamBaris : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Fault: the inner list took the updates it found off (through the outer refill) for
    // its own and left them off: its rows never painted again.
    void kolamDalamKolam() {
        QWidget layar;
        KolamBaris<Blok> blok(new QVBoxLayout(&layar), KolamBaris<Blok>::Nama::milikBaris);
        layar.show();
        QVERIFY(QTest::qWaitForWindowExposed(&layar));
        const auto isi = [&](qsizetype n) {
            blok.tampilkan(
                n, [](QWidget *induk) { return new Blok(induk); },
                [](Blok *b, qsizetype) { b->isi(3); });
        };
        isi(2);
        isi(3);
        QVERIFY(layar.updatesEnabled());
        QCOMPARE(blok.tampil().size(), 3);
        for (Blok *b : blok.tampil()) {
            QVERIFY(b->updatesEnabled());
            QCOMPARE(b->baris.tampil().size(), 3);
            for (QLabel *l : b->baris.tampil())
                QVERIFY(l->updatesEnabled());
        }
        // Turned off by its owner, a list stays off after a refill.
        Blok *mati = blok.tampil().first();
        mati->setUpdatesEnabled(false);
        mati->isi(1);
        QVERIFY(!mati->updatesEnabled());
        isi(3);
        QVERIFY(!mati->updatesEnabled());
        QVERIFY(blok.tampil().last()->updatesEnabled());
    }
};

QTEST_MAIN(UjiKolamBaris)
#include "kolam_baris_test.moc"
