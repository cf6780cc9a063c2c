// The sample cash sessions and expenses of design mode, the running numbers
// that continue after their ids, and the drawer kept in this process: its
// totals, closing and opening, and the expenses booked by warranty claims.

#include "data/contoh/mock_kasir.h"
#include "data/keadaan/pengeluaran_state.h"
#include "data/keadaan/shift_state.h"
#include "data/keadaan/transaksi_state.h"
#include "services/layanan.h"

#include <QTest>

// Checks the process-wide holders of shift_state and pengeluaran_state in two ways. The first
// tests read the sample sessions and expenses as they stand. The later ones replace the holders
// with their own sales and expenses, run a session through totals, closing and reopening, and
// compare the outcome. Holders are read with nilai() and replaced with setel(), so a test that
// changes them copies the old values first and sets them back at its end. The tests after it
// depend on that, since they expect the sample figures again.
Q_DECLARE_METATYPE(std::optional<QString>)

class UjiShiftState : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs this before the other slots and skips them if it fails. The expected values
    // below hold just for the mode without an api, so a configured service must stop the run here.
    void initTestCase() { QVERIFY(!layanan::api()); }

    void shiftTerbukaContoh() {
        const std::optional<ShiftKas> s = shift_state::shiftAktif().nilai();
        QVERIFY(s);
        QCOMPARE(s->id, QStringLiteral("s0"));
        QCOMPARE(s->kasir, mock_kasir::kasirContoh());
        QCOMPARE(s->waktuBuka, QDateTime(QDate::currentDate(), QTime(8, 2)));
        QCOMPARE(s->kasAwal, 500000);
        // An open session has none of the four closing values. They are optional, so "not closed
        // yet" stays distinct from a counted amount or a difference of 0.
        QVERIFY(!s->waktuTutup && !s->kasAkhir && !s->kasDiharapkan && !s->selisih);
    }

    void riwayatContoh_data() {
        QTest::addColumn<int>("hari");
        QTest::addColumn<qint64>("kasAwal");
        QTest::addColumn<qint64>("diharapkan");
        QTest::addColumn<qint64>("akhir");
        QTest::addColumn<qint64>("selisih");
        // The tag doubles as the session id that the test compares. The last column is counted
        // minus expected cash: h4 gives 1920000 - 1940000 = -20000, a shortage, and h3 gives
        // 2325000 - 2310000 = 15000, a surplus.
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
        // The size is checked before at(), which must not be given an index outside the list. One
        // day ago is index 0 (h5) and five days ago is index 4 (h1).
        QCOMPARE(riwayat.size(), 5);
        const ShiftKas &s = riwayat.at(hari - 1);
        const QDate tanggal = QDate::currentDate().addDays(-hari);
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
        // A typed empty optional is needed because the value streamed into a row must have the
        // type of its column. A bare std::nullopt has another type.
        const std::optional<QString> tanpa;
        QTest::newRow("e1") << 0 << qint64(850000) << tanpa;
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
        // The position comes from the id, not from the day count, because the days have gaps: "e6"
        // gives 6 - 1 = index 5 although it lies 9 days back.
        const Pengeluaran &e = daftar.at(id.mid(1).toInt() - 1);
        QCOMPARE(e.id, id);
        QCOMPARE(e.tanggal, QDate::currentDate().addDays(-hari));
        QCOMPARE(e.jumlah, jumlah);
        // Cash and session go together in the samples: an expense paid in cash names a session,
        // and one paid otherwise has no session id.
        QCOMPARE(e.tunai, shift.has_value());
        QCOMPARE(e.shiftId, shift);
        // A cash expense was paid from the drawer of that day's closed session.
        if (shift) {
            // The search covers the closed sessions and leaves out the open s0. For example, e5
            // lies five days back and names h1, which was opened on that same day.
            const QList<ShiftKas> &riwayat = shift_state::riwayatShift().nilai();
            const auto s = std::find_if(riwayat.begin(), riwayat.end(),
                                        [&](const ShiftKas &k) { return k.id == *shift; });
            QVERIFY(s != riwayat.end());
            QCOMPARE(s->waktuBuka.date(), e.tanggal);
        }
    }

    // The next ids the design-mode code makers give are not sample ids.
    void nomorSetelahContoh() {
        // The open session is held apart from the history, so its id has to be added by hand.
        // Dereferencing it relies on the sample session being open at this point.
        QStringList idShift{shift_state::shiftAktif().nilai()->id};
        for (const ShiftKas &s : shift_state::riwayatShift().nilai())
            idShift << s.id;
        // The counter holds the number used last, so the next id is the counter plus one. If it
        // started too low, a newly opened session would share its id with a sample one.
        QVERIFY(!idShift.contains(QStringLiteral("s%1").arg(shift_state::nomorShift() + 1)));
        QStringList idPengeluaran;
        for (const Pengeluaran &e : pengeluaran_state::daftarPengeluaran().nilai())
            idPengeluaran << e.id;
        QCOMPARE(QStringLiteral("e%1").arg(pengeluaran_state::nomorPengeluaran() + 1),
                 QStringLiteral("e7"));
        QVERIFY(!idPengeluaran.contains(QStringLiteral("e7")));
    }

    // The drawer of design mode, over sales, returns and expenses of several
    // sessions; the holders are put back afterwards.
    void totalTutupBuka() {
        // Builds a sale with just the fields that the drawer totals depend on. The status defaults
        // to paid, so a cancelled sale has to say so.
        const auto jual = [](const char *kode, const char *shift, MetodeBayar m, qint64 total,
                             StatusTransaksi status = StatusTransaksi::lunas) {
            return Transaksi{.kode = QString::fromUtf8(kode),
                             .total = {.total = total},
                             .pembayaran = {.metode = m},
                             .shiftId = QString::fromUtf8(shift),
                             .status = status};
        };
        // The session given here is the one that handled the return, which may differ from the
        // session of the sale. A positive net value is money out of the drawer when paid in cash,
        // and a negative one is money in.
        const auto retur = [](const char *shift, qint64 bersih, bool tunai) {
            return ReturTransaksi{
                .nilaiBersih = bersih, .tunai = tunai, .shiftId = QString::fromUtf8(shift)};
        };
        // The return on A is not in cash, so its 5000 must stay out of the drawer while the sale's
        // 100000 still counts.
        Transaksi a =
            jual("A", "s0", MetodeBayar::tunai, 100000).denganRetur(retur("s0", 5000, false));
        // The sale belongs to s9 but its cash return to s0. For s0 the 999 is ignored and the
        // -3000 counts.
        Transaksi d =
            jual("D", "s9", MetodeBayar::tunai, 999).denganRetur(retur("s0", -3000, true));
        Transaksi e{.kode = QStringLiteral("E")};
        // Two returns on one sale fall into different sessions: the 20000 counts for s0 and the
        // 7000 for s9 does not. The sale itself has no session, so it adds nothing to the number
        // of transactions.
        e = e.denganRetur(retur("s0", 20000, true)).denganRetur(retur("s9", 7000, true));
        const QList<Transaksi> penjualanAwal = transaksi_state::daftarTransaksi().nilai();
        const QList<Pengeluaran> pengeluaranAwal = pengeluaran_state::daftarPengeluaran().nilai();
        const std::optional<ShiftKas> shiftAwal = shift_state::shiftAktif().nilai();
        const QList<ShiftKas> riwayatAwal = shift_state::riwayatShift().nilai();
        transaksi_state::daftarTransaksi().setel(
            {a, jual("B", "s0", MetodeBayar::qris, 50000),
             jual("C", "s0", MetodeBayar::tunai, 70000, StatusTransaksi::batal), d, e});
        // Of these, x1 alone lowers the drawer of s0: x2 belongs to the session but is not cash,
        // and x3 is cash of another session.
        pengeluaran_state::daftarPengeluaran().setel(
            {{.id = "x1", .jumlah = 15000, .tunai = true, .shiftId = QStringLiteral("s0")},
             {.id = "x2", .jumlah = 8000, .shiftId = QStringLiteral("s0")},
             {.id = "x3", .jumlah = 1000, .tunai = true, .shiftId = QStringLiteral("s9")}});
        const ShiftKas s0 = *shift_state::shiftAktif().nilai();

        const TotalShift total = shift_state::totalShift(s0);
        // Two sales count, A and B, because C is cancelled and D and E are not sales of s0. The
        // cash returned is 20000 - 3000 = 17000, taken by the session of the return.
        QCOMPARE(total, (TotalShift{
                            .jumlahTransaksi = 2,
                            .perMetode = {{MetodeBayar::tunai, 100000}, {MetodeBayar::qris, 50000}},
                            .kasKeluar = 15000,
                            .kasRetur = 17000,
                            .kasAwal = 500000}));
        // Opening cash plus cash sales, less expenses and returns: 500000 + 100000 - 15000 - 17000
        // = 568000. The 50000 paid by QRIS is not in the drawer and stays out.
        QCOMPARE(total.kasDiharapkan(), 568000);

        const std::optional<ShiftKas> ditutup =
            shift_state::tutupShift(QStringLiteral("kurang"), 560000);
        QVERIFY(ditutup);
        QCOMPARE(ditutup->id, QStringLiteral("s0"));
        QCOMPARE(ditutup->kasDiharapkan, 568000);
        QCOMPARE(ditutup->kasAkhir, 560000);
        // The difference is counted minus expected, 560000 - 568000 = -8000, with the same sign as
        // in the sample history.
        QCOMPARE(ditutup->selisih, -8000);
        QVERIFY(ditutup->waktuTutup &&
                qAbs(ditutup->waktuTutup->secsTo(QDateTime::currentDateTime())) < 60);
        // Closing moves the session to the front of the history, which keeps the newest first, and
        // leaves the older entries untouched behind it.
        QCOMPARE(shift_state::riwayatShift().nilai().first(), *ditutup);
        QCOMPARE(shift_state::riwayatShift().nilai().mid(1), riwayatAwal);
        QCOMPARE(shift_state::shiftAktif().nilai(), std::nullopt);
        // With no session open, closing returns nothing and adds nothing to the history.
        QCOMPARE(shift_state::tutupShift(QString(), 1), std::nullopt);
        QCOMPARE(shift_state::riwayatShift().nilai().size(), riwayatAwal.size() + 1);

        const int nomor = shift_state::nomorShift();
        const ShiftKas baru = shift_state::bukaShift(300000, QStringLiteral("Sari"));
        QCOMPARE(baru.id, QStringLiteral("s%1").arg(nomor + 1));
        QCOMPARE(baru.kasir, QStringLiteral("Sari"));
        QCOMPARE(baru.kasAwal, 300000);
        QVERIFY(!baru.waktuTutup && qAbs(baru.waktuBuka.secsTo(QDateTime::currentDateTime())) < 60);
        QCOMPARE(shift_state::shiftAktif().nilai(), baru);
        // Opening while a session is open hands back the open one. The new amount and cashier are
        // ignored and no number is used up, so the counter has moved by just one after both calls.
        QCOMPARE(shift_state::bukaShift(1, QStringLiteral("Lain")), baru);
        QCOMPARE(shift_state::nomorShift(), nomor + 1);
        // The sales and expenses set above still name s0 and s9, so the new session starts with
        // its opening cash alone.
        QCOMPARE(shift_state::totalShift(baru), (TotalShift{.kasAwal = 300000}));

        transaksi_state::daftarTransaksi().setel(penjualanAwal);
        pengeluaran_state::daftarPengeluaran().setel(pengeluaranAwal);
        shift_state::shiftAktif().setel(shiftAwal);
        shift_state::riwayatShift().setel(riwayatAwal);
    }

    void pengeluaranTunaiShift() {
        QCOMPARE(pengeluaran_state::pengeluaranTunaiShift("h5"), 65000);
        QCOMPARE(pengeluaran_state::pengeluaranTunaiShift("h1"), 30000);
        QCOMPARE(pengeluaran_state::pengeluaranTunaiShift("s0"), 0);
        // An empty id sums to 0 even though e1, e4 and e6 have no session: they are not cash
        // expenses.
        QCOMPARE(pengeluaran_state::pengeluaranTunaiShift(QString()), 0);
    }

    // Booked today, not from the drawer; one day's entries by the larger number,
    // 10 before 9.
    void pengeluaranOtomatis() {
        const QList<Pengeluaran> awal = pengeluaran_state::daftarPengeluaran().nilai();
        const int nomor = pengeluaran_state::nomorPengeluaran();
        // Starting from 8 makes the next two ids cross from one digit to two. Compared as text,
        // "e10" sorts before "e9", so this shows whether the number is compared as a number.
        pengeluaran_state::nomorPengeluaran() = 8;
        const Pengeluaran e9 = pengeluaran_state::catatPengeluaranOtomatis(114000);
        const Pengeluaran e10 = pengeluaran_state::catatPengeluaranOtomatis(5000);
        // The fields not named here keep their defaults, so the comparison also proves that the
        // entry is not cash and has no session.
        QCOMPARE(e9, (Pengeluaran{.id = "e9", .tanggal = QDate::currentDate(), .jumlah = 114000}));
        QCOMPARE(e10.id, QStringLiteral("e10"));
        QStringList id;
        for (const Pengeluaran &e : pengeluaran_state::daftarPengeluaran().nilai())
            id << e.id;
        // The sample e1 is dated today as well, so it follows e10 and e9 by its smaller number.
        // The older samples keep their order by date.
        QCOMPARE(id, (QStringList{"e10", "e9", "e1", "e2", "e3", "e4", "e5", "e6"}));
        QCOMPARE(pengeluaran_state::pengeluaranTunaiShift("h5"), 65000);
        pengeluaran_state::daftarPengeluaran().setel(awal);
        // The counter is separate from the list, so both have to be put back.
        pengeluaran_state::nomorPengeluaran() = nomor;
    }
};

QTEST_GUILESS_MAIN(UjiShiftState)
#include "shift_state_test.moc"
