/*
 * Checks the cash arithmetic of a shift: the totals derived from its recorded flows, and the
 * closed record built from an open one. Each test slot runs once per row of the slot named after
 * it with _data, so the column names and types set there must match its QFETCH calls. The expected
 * amounts are fixed numbers, not recomputed here.
 */
#include "models/shift.h"

#include <QTest>

class UjiShift : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The expected drawer adds kasAwal, cash sales, kasUangMuka, kasPiutang and kasBebas, and
    // subtracts kasKeluar, kasRetur, kasTransfer and kasBon. The last row gives 1630000 - 30000 +
    // 15000 - 200000 - 25000 = 1390000.
    void ringkasan_data() {
        QTest::addColumn<TotalShift>("total");
        QTest::addColumn<qint64>("tunai");
        QTest::addColumn<qint64>("omzet");
        QTest::addColumn<qint64>("kasDiharapkan");
        // 500000 + 1200000 + 100000 - 50000 - 20000 = 1730000; the QRIS 300000 counts in omzet but
        // not in the drawer.
        QTest::newRow("buka, tunai, uang muka, keluar, retur")
            << TotalShift{.perMetode = {{MetodeBayar::tunai, 1200000}, {MetodeBayar::qris, 300000}},
                          .kasKeluar = 50000,
                          .kasRetur = 20000,
                          .kasAwal = 500000,
                          .kasUangMuka = 100000}
            << qint64(1200000) << qint64(1500000) << qint64(1730000);
        // A method absent from perMetode must count as zero, which leaves the drawer at its
        // opening 200000.
        QTest::newRow("tanpa penjualan tunai")
            << TotalShift{.perMetode = {{MetodeBayar::qris, 250000},
                                        {MetodeBayar::transfer, 100000}},
                          .kasAwal = 200000}
            << qint64(0) << qint64(350000) << qint64(200000);
        QTest::newRow("kosong") << TotalShift{} << qint64(0) << qint64(0) << qint64(0);
        // A negative net refund (customers paid in) adds to the drawer.
        QTest::newRow("semua arus kas")
            << TotalShift{.perMetode = {{MetodeBayar::tunai, 500000}, {MetodeBayar::tempo, 90000}},
                          .kasKeluar = 30000,
                          .kasRetur = -15000,
                          .kasAwal = 1000000,
                          .kasTransfer = 200000,
                          .kasBon = 25000,
                          .kasUangMuka = 50000,
                          .kasPiutang = 70000,
                          .kasBebas = 10000}
            << qint64(500000) << qint64(590000) << qint64(1390000);
    }
    void ringkasan() {
        QFETCH(TotalShift, total);
        QFETCH(qint64, tunai);
        QFETCH(qint64, omzet);
        QFETCH(qint64, kasDiharapkan);
        QCOMPARE(total.penjualanTunai(), tunai);
        QCOMPARE(total.omzet(), omzet);
        QCOMPARE(total.kasDiharapkan(), kasDiharapkan);
    }

    void ditutup_data() {
        QTest::addColumn<qint64>("kasAkhir");
        QTest::addColumn<qint64>("kasDiharapkan");
        QTest::addColumn<qint64>("selisih");
        // The difference is counted minus expected, so a shortage is negative: 1500000 - 1520000 =
        // -20000.
        QTest::newRow("kurang") << qint64(1500000) << qint64(1520000) << qint64(-20000);
        QTest::newRow("lebih") << qint64(1530000) << qint64(1520000) << qint64(10000);
        QTest::newRow("pas") << qint64(1520000) << qint64(1520000) << qint64(0);
    }
    void ditutup() {
        QFETCH(qint64, kasAkhir);
        QFETCH(qint64, kasDiharapkan);
        QFETCH(qint64, selisih);
        const ShiftKas buka{.id = QStringLiteral("api-3"),
                            .kasir = QStringLiteral("Sari"),
                            .waktuBuka = QDateTime(QDate(2026, 3, 14), QTime(8, 0)),
                            .kasAwal = 500000};
        const QDateTime waktu(QDate(2026, 3, 14), QTime(17, 5));
        // Starting from a copy of the open shift makes the comparison also ask that the opening
        // fields are carried over.
        ShiftKas harapan = buka;
        harapan.waktuTutup = waktu;
        harapan.kasAkhir = kasAkhir;
        harapan.kasDiharapkan = kasDiharapkan;
        harapan.selisih = selisih;
        QVERIFY(buka.ditutup(QStringLiteral("Tutup sore"), kasAkhir, kasDiharapkan, waktu) ==
                harapan);
    }
};

QTEST_GUILESS_MAIN(UjiShift)
#include "shift_test.moc"
