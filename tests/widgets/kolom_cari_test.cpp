// The search field: a signal per edit, one search request after the user stops
// typing, nothing for text set in code, and its shape.

#include "support/tunggu.h"
#include "widgets/kolom_cari.h"

#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

using namespace std::chrono_literals;

class UjiKolomCari : public QObject {
    Q_OBJECT

    std::unique_ptr<QWidget> layar;
    KolomCari *cari = nullptr;

private Q_SLOTS:
    void initTestCase() { AppTheme::pasang(); }

    void init() {
        layar = std::make_unique<QWidget>();
        auto *tata = new QHBoxLayout(layar.get());
        cari = new KolomCari(QStringLiteral("Cari jasa, part, SKU, barcode"), 360);
        cari->aturTunda(60ms);
        tata->addWidget(cari);
        layar->resize(800, 80);
        layar->show();
        QVERIFY(QTest::qWaitForWindowExposed(layar.get()));
    }

    void cleanup() { layar.reset(); }

    void tundaBakuDalamBatas() {
        QVERIFY(KolomCari::tundaBaku >= 300ms && KolomCari::tundaBaku <= 400ms);
        KolomCari baru(QStringLiteral("Cari"), 300);
        QSignalSpy pencarian(&baru, &KolomCari::cariDiminta);
        QElapsedTimer jam;
        QTest::keyClicks(baru.medan(), QStringLiteral("ba"));
        jam.start(); // from the last key, which starts the pause
        QTest::keyClicks(baru.medan(), QStringLiteral("n"));
        QVERIFY(pencarian.wait());
        // Not before the wait, however busy the machine (a timer may fire 5 % early).
        QVERIFY2(jam.elapsed() >= 285, qPrintable(QString::number(jam.elapsed())));
        QCOMPARE(pencarian.takeFirst().at(0).toString(), QStringLiteral("ban"));
    }

    void satuPencarianSetelahBerhentiMengetik() {
        QSignalSpy ubah(cari, &KolomCari::diubah);
        QSignalSpy pencarian(cari, &KolomCari::cariDiminta);
        QTest::keyClicks(cari->medan(), QStringLiteral("oli"));
        QCOMPARE(ubah.size(), 3);
        QCOMPARE(ubah.at(2).at(0).toString(), QStringLiteral("oli"));
        QCOMPARE(pencarian.size(), 0); // no search per key
        QVERIFY(pencarian.wait());
        QCOMPARE(pencarian.size(), 1);
        QCOMPARE(pencarian.at(0).at(0).toString(), QStringLiteral("oli"));
        QTest::qWait(150);
        QCOMPARE(pencarian.size(), 1);

        // Typing again after the pause asks again, with the whole text.
        QTest::keyClick(cari->medan(), Qt::Key_Backspace);
        QVERIFY(pencarian.wait());
        QCOMPARE(pencarian.at(1).at(0).toString(), QStringLiteral("ol"));
        QCOMPARE(ubah.size(), 4);
    }

    // The screen clears the field itself (after picking an item, say) and reloads: a
    // search still pending for the old text would come in late and undo that.
    void teksDariKodeMembatalkan() {
        QSignalSpy ubah(cari, &KolomCari::diubah);
        QSignalSpy pencarian(cari, &KolomCari::cariDiminta);
        QTest::keyClicks(cari->medan(), QStringLiteral("kampas"));
        cari->medan()->clear();
        QTest::qWait(200);
        QCOMPARE(pencarian.size(), 0);
        QCOMPARE(ubah.size(), 6);
        cari->medan()->setText(QStringLiteral("rem"));
        QTest::qWait(200);
        QCOMPARE(pencarian.size(), 0);
        QCOMPARE(ubah.size(), 6);
    }

    void bentuk() {
        QCOMPARE(cari->height(), 36);
        QCOMPARE(cari->width(), 360); // its maximum, in a wider row
        QCOMPARE(cari->dekorasi(), AppTheme::kartu(12));
        QCOMPARE(cari->medan()->placeholderText(), QStringLiteral("Cari jasa, part, SKU, barcode"));
        QCOMPARE(cari->medan()->font().pointSizeF(), 12.5 * 0.75);
        // Inside: 12 on the left, the 18 icon, 10 of space, then the field.
        QCOMPARE(cari->medan()->x(), 12 + 18 + 10);

        auto *kunci = new QLabel(QStringLiteral("F2"));
        cari->aturTrailing(kunci);
        QVERIFY(uji::putarSampai([&] { return kunci->isVisible(); }));
        cari->layout()->activate();
        QCOMPARE(kunci->parentWidget(), cari);
        QVERIFY(kunci->x() > cari->medan()->geometry().right());
        QCOMPARE(kunci->geometry().right(), cari->width() - 1 - 8);
        cari->aturTrailing(nullptr);
        QVERIFY(!cari->trailing());
        cari->layout()->activate();
        QCOMPARE(cari->medan()->geometry().right(), cari->width() - 1 - 8);
    }
};

QTEST_MAIN(UjiKolomCari)
#include "kolom_cari_test.moc"
