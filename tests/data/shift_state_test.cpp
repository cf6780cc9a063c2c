// The sample cash sessions and expenses of design mode, and the running
// numbers that continue after their ids.

#include "data/mock_kasir.h"
#include "data/pengeluaran_state.h"
#include "data/shift_state.h"
#include "services/layanan.h"

#include <QTest>

// QTest columns keep values through Qt's meta-type system, so the optional type is declared to it
// for the shift column.
Q_DECLARE_METATYPE(std::optional<QString>)

class UjiShiftState : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // With a client installed the list of closed sessions is empty, as transaksi_state_test
    // checks, so the samples below need this to hold.
    void initTestCase() { QVERIFY(!layanan::api()); }

    void shiftTerbukaContoh() {
        const std::optional<ShiftKas> s = shift_state::shiftAktif().nilai();
        QVERIFY(s);
        QCOMPARE(s->id, QStringLiteral("s0"));
        QCOMPARE(s->kasir, mock_kasir::kasirContoh());
        QCOMPARE(s->waktuBuka, QDateTime(QDate::currentDate(), QTime(8, 2)));
        QCOMPARE(s->kasAwal, 500000);
        // The session is still open, so its closing time and the three closing figures are unset.
        QVERIFY(!s->waktuTutup && !s->kasAkhir && !s->kasDiharapkan && !s->selisih);
    }

    // The difference is the counted cash minus the expected: h4 has 1920000 - 1940000 = -20000, a
    // shortage, and h3 has 2325000 - 2310000 = 15000, a surplus.
    void riwayatContoh_data() {
        QTest::addColumn<int>("hari");
        QTest::addColumn<qint64>("kasAwal");
        QTest::addColumn<qint64>("diharapkan");
        QTest::addColumn<qint64>("akhir");
        QTest::addColumn<qint64>("selisih");
        QTest::newRow("h5") << 1 << qint64(500000) << qint64(2080000) << qint64(2080000)
                            << qint64(0);
        QTest::newRow("h4") << 2 << qint64(500000) << qint64(1940000) << qint64(1920000)
                            << qint64(-20000);
        QTest::newRow("h3") << 3 << qint64(500000) << qint64(2310000) << qint64(2325000)
                            << qint64(15000);
        QTest::newRow("h2") << 4 << qint64(400000) << qint64(1560000) << qint64(1560000)
                            << qint64(0);
        QTest::newRow("h1") << 5 << qint64(500000) << qint64(1870000) << qint64(1850000)
                            << qint64(-20000);
    }
    // Newest first: the row's day count is also its place in the list.
    void riwayatContoh() {
        QFETCH(int, hari);
        QFETCH(qint64, kasAwal);
        QFETCH(qint64, diharapkan);
        QFETCH(qint64, akhir);
        QFETCH(qint64, selisih);
        const QList<ShiftKas> &riwayat = shift_state::riwayatShift().nilai();
        QCOMPARE(riwayat.size(), 5);
        // h5 has day count 1, so it is read at index 0 and dated yesterday; h1 has 5, so index 4
        // and five days ago.
        const ShiftKas &s = riwayat.at(hari - 1);
        const QDate tanggal = QDate::currentDate().addDays(-hari);
        // The row name doubles as the expected id, so renaming a row changes what is tested.
        QCOMPARE(s.id, QString::fromLatin1(QTest::currentDataTag()));
        QCOMPARE(s.kasir, mock_kasir::kasirContoh());
        QCOMPARE(s.waktuBuka, QDateTime(tanggal, QTime(8, 0)));
        QCOMPARE(s.waktuTutup, std::optional<QDateTime>(QDateTime(tanggal, QTime(17, 30))));
        QCOMPARE(s.kasAwal, kasAwal);
        QCOMPARE(s.kasDiharapkan, std::optional<qint64>(diharapkan));
        QCOMPARE(s.kasAkhir, std::optional<qint64>(akhir));
        QCOMPARE(s.selisih, std::optional<qint64>(selisih));
    }

    void pengeluaranContoh_data() {
        QTest::addColumn<int>("hari");
        QTest::addColumn<qint64>("jumlah");
        QTest::addColumn<std::optional<QString>>("shift"); // set exactly for the cash ones
        const std::optional<QString> tanpa;
        QTest::newRow("e1") << 0 << qint64(850000) << tanpa;
        // The day count matches the session's own: h5 was one day ago, h4 two and h1 five. Moving
        // one without the other fails the date check at the end.
        QTest::newRow("e2") << 1 << qint64(65000) << std::optional<QString>("h5");
        QTest::newRow("e3") << 2 << qint64(45000) << std::optional<QString>("h4");
        QTest::newRow("e4") << 3 << qint64(300000) << tanpa;
        QTest::newRow("e5") << 5 << qint64(30000) << std::optional<QString>("h1");
        QTest::newRow("e6") << 9 << qint64(3500000) << tanpa;
    }
    void pengeluaranContoh() {
        QFETCH(int, hari);
        QFETCH(qint64, jumlah);
        QFETCH(std::optional<QString>, shift);
        const QList<Pengeluaran> &daftar = pengeluaran_state::daftarPengeluaran().nilai();
        QCOMPARE(daftar.size(), 6);
        const QString id = QString::fromLatin1(QTest::currentDataTag());
        // The list runs in id order: e3 gives 3 - 1 = index 2.
        const Pengeluaran &e = daftar.at(id.mid(1).toInt() - 1);
        QCOMPARE(e.id, id);
        QCOMPARE(e.tanggal, QDate::currentDate().addDays(-hari));
        QCOMPARE(e.jumlah, jumlah);
        QCOMPARE(e.tunai, shift.has_value());
        QCOMPARE(e.shiftId, shift);
        // A cash expense was paid from the drawer of that day's closed session.
        if (shift) {
            const QList<ShiftKas> &riwayat = shift_state::riwayatShift().nilai();
            const auto s = std::find_if(riwayat.begin(), riwayat.end(),
                                        [&](const ShiftKas &k) { return k.id == *shift; });
            // Stops the test here when no session has that id, before the iterator is
            // dereferenced.
            QVERIFY(s != riwayat.end());
            QCOMPARE(s->waktuBuka.date(), e.tanggal);
        }
    }

    // The next ids the design-mode code makers give are not sample ids.
    void nomorSetelahContoh() {
        // The open session's id is included because it has the same s prefix as new ids. The
        // closed ones start with h, so s0 is the sample a new number could repeat.
        QStringList idShift{shift_state::shiftAktif().nilai()->id};
        for (const ShiftKas &s : shift_state::riwayatShift().nilai())
            idShift << s.id;
        QVERIFY(!idShift.contains(QStringLiteral("s%1").arg(shift_state::nomorShift() + 1)));
        QStringList idPengeluaran;
        for (const Pengeluaran &e : pengeluaran_state::daftarPengeluaran().nilai())
            idPengeluaran << e.id;
        // Holds while no expense number has been drawn in this process: the counter stands at 6,
        // the last sample's number.
        QCOMPARE(QStringLiteral("e%1").arg(pengeluaran_state::nomorPengeluaran() + 1),
                 QStringLiteral("e7"));
        QVERIFY(!idPengeluaran.contains(QStringLiteral("e7")));
    }
};

QTEST_GUILESS_MAIN(UjiShiftState)
#include "shift_state_test.moc"
