/*
 * Pins the exact text produced for amounts, distances, percentages, dates and durations. In QTest
 * a slot with a `_data` twin runs once for every row the twin adds, fetching the columns by name,
 * so column names and types must agree in both. Slots without a twin run once. No state is carried
 * from one slot to another, so they can run in any order or alone.
 */
#include "utils/format.h"

#include <QTest>
#include <cmath>
#include <limits>

using namespace std::chrono_literals;

namespace {

// The lowest qint64 has no positive counterpart: negating it overflows. It is used below to catch
// a sign handled by plain negation.
constexpr qint64 terkecil = std::numeric_limits<qint64>::min();
constexpr qint64 terbesar = std::numeric_limits<qint64>::max();

// No zone is given, so Qt takes the fields as local time. The expected texts repeat the same
// fields, which keeps them independent of the machine's zone.
QDateTime pada(int tahun, int bulan, int hari, int jam, int menit) {
    return QDateTime(QDate(tahun, bulan, hari), QTime(jam, menit));
}

} // namespace

class UjiFormat : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // One number feeds two formatters. rupiah puts the sign before "Rp" while angka drops it, so
    // -1500 gives "-Rp 1.500" and "1.500".
    void bilangan_data() {
        QTest::addColumn<qint64>("n");
        QTest::addColumn<QString>("rupiah");
        QTest::addColumn<QString>("angka");
        // QTest stores a C string in a row as a QString, but it does not convert numbers. A bare 0
        // would be an int and not fit the qint64 column.
        QTest::newRow("nol") << qint64(0) << "Rp 0"
                             << "0";
        QTest::newRow("999") << qint64(999) << "Rp 999"
                             << "999";
        QTest::newRow("1000") << qint64(1000) << "Rp 1.000"
                              << "1.000";
        // 100000 and 1000000 sit on either side of a group boundary: three leading digits get no
        // dot in front, and the seventh digit starts another group.
        QTest::newRow("100000") << qint64(100000) << "Rp 100.000"
                                << "100.000";
        QTest::newRow("1000000") << qint64(1000000) << "Rp 1.000.000"
                                 << "1.000.000";
        QTest::newRow("1234567") << qint64(1234567) << "Rp 1.234.567"
                                 << "1.234.567";
        QTest::newRow("12345") << qint64(12345) << "Rp 12.345"
                               << "12.345";
        QTest::newRow("-1") << qint64(-1) << "-Rp 1"
                            << "1";
        QTest::newRow("-1500") << qint64(-1500) << "-Rp 1.500"
                               << "1.500";
        QTest::newRow("-1234567") << qint64(-1234567) << "-Rp 1.234.567"
                                  << "1.234.567";
        QTest::newRow("terbesar") << terbesar << "Rp 9.223.372.036.854.775.807"
                                  << "9.223.372.036.854.775.807";
        // The magnitude here is one above the largest qint64, so it can't be reached by negating
        // within that type.
        QTest::newRow("terkecil") << terkecil << "-Rp 9.223.372.036.854.775.808"
                                  << "9.223.372.036.854.775.808";
    }
    void bilangan() {
        QFETCH(qint64, n);
        QFETCH(QString, rupiah);
        QFETCH(QString, angka);
        QCOMPARE(format::rupiah(n), rupiah);
        QCOMPARE(format::angka(n), angka);
    }

    void kilometer() {
        // Distances share the dot grouping of amounts, and zero keeps its unit.
        QCOMPARE(format::kilometer(12345), QStringLiteral("12.345 km"));
        QCOMPARE(format::kilometer(0), QStringLiteral("0 km"));
    }

    // The expected texts use a comma for decimals, no trailing zeros, no thousands mark and no
    // exponent. Values that are not finite become "0".
    void persenTeks_data() {
        QTest::addColumn<double>("x");
        QTest::addColumn<QString>("teks");
        QTest::newRow("10.0") << 10.0 << "10";
        QTest::newRow("11.0") << 11.0 << "11";
        QTest::newRow("0.0") << 0.0 << "0";
        // Negative zero equals zero but carries a sign bit, which number formatting may print as
        // "-0".
        QTest::newRow("-0.0") << -0.0 << "0";
        QTest::newRow("-3.0") << -3.0 << "-3";
        QTest::newRow("12.5") << 12.5 << "12,5";
        QTest::newRow("2.75") << 2.75 << "2,75";
        QTest::newRow("0.5") << 0.5 << "0,5";
        QTest::newRow("-2.5") << -2.5 << "-2,5";
        QTest::newRow("tanpa pembulatan") << 33.333333 << "33,333333";
        // In doubles this sum is not 0.3. It takes 17 significant digits to tell them apart, so a
        // shorter fixed precision fails here.
        QTest::newRow("0.1 + 0.2") << 0.1 + 0.2 << "0,30000000000000004";
        QTest::newRow("tanpa pemisah ribuan") << 123456.789 << "123456,789";
        QTest::newRow("kecil tanpa eksponen") << 1e-7 << "0,0000001";
        QTest::newRow("besar tanpa eksponen") << 1e20 << "100000000000000000000";
        // A whole number, yet above the qint64 limit of about 9.22e18, so whole values can't be
        // printed by casting to qint64.
        QTest::newRow("besar di atas qint64") << 1.5e19 << "15000000000000000000";
        QTest::newRow("NaN") << std::numeric_limits<double>::quiet_NaN() << "0";
        QTest::newRow("tak hingga") << std::numeric_limits<double>::infinity() << "0";
        QTest::newRow("minus tak hingga") << -std::numeric_limits<double>::infinity() << "0";
    }
    void persenTeks() {
        QFETCH(double, x);
        QFETCH(QString, teks);
        const QString hasil = format::persenTeks(x);
        QCOMPARE(hasil, teks);
        if (std::isfinite(x)) {
            bool ok = false;
            // replace edits in place, hence the copy of the const text. QCOMPARE allows a tiny
            // relative difference between doubles, so the exact check is the text comparison
            // above.
            QCOMPARE(QString(hasil).replace(u',', u'.').toDouble(&ok), x);
            QVERIFY(ok);
        }
    }

    void persenTeksTerkecil() {
        // The smallest positive double still comes out as plain digits that read back.
        const double x = std::numeric_limits<double>::denorm_min();
        const QString hasil = format::persenTeks(x);
        // The value is about 4.9e-324, with over 300 zeros after the comma, so just the start is
        // compared. Digits cut off too early would read back as 0 and fail below.
        QVERIFY(hasil.startsWith(QStringLiteral("0,000")));
        QVERIFY(!hasil.contains(u'e'));
        QCOMPARE(QString(hasil).replace(u',', u'.').toDouble(), x);
    }

    // The four texts differ in separators and padding: 9:07 is "09:07" in the two long forms but
    // "09.07" alone, and day 5 is padded only in the numeric date.
    void tanggal_data() {
        QTest::addColumn<QDateTime>("t");
        QTest::addColumn<QString>("pendek");
        QTest::addColumn<QString>("web");
        QTest::addColumn<QString>("tanggalJam");
        QTest::addColumn<QString>("jam");
        QTest::newRow("5 Agustus 2025") << pada(2025, 8, 5, 9, 7) << "5 Agu 2025"
                                        << "5 Agu 2025 09:07"
                                        << "05/08/2025 09:07"
                                        << "09.07";
        QTest::newRow("25 Desember 2025") << pada(2025, 12, 25, 23, 59) << "25 Des 2025"
                                          << "25 Des 2025 23:59"
                                          << "25/12/2025 23:59"
                                          << "23.59";
        QTest::newRow("1 Januari 2026") << pada(2026, 1, 1, 0, 5) << "1 Jan 2026"
                                        << "1 Jan 2026 00:05"
                                        << "01/01/2026 00:05"
                                        << "00.05";
        QTest::newRow("tahun tiga digit") << pada(987, 3, 4, 12, 0) << "4 Mar 987"
                                          << "4 Mar 987 12:00"
                                          << "04/03/987 12:00"
                                          << "12.00";
        // Fields as they stand: neither value is turned into the machine's local time.
        QTest::newRow("UTC+14 tengah malam")
            << QDateTime(QDate(2025, 8, 5), QTime(0, 30), Qt::OffsetFromUTC, 14 * 3600)
            << "5 Agu 2025"
            << "5 Agu 2025 00:30"
            << "05/08/2025 00:30"
            << "00.30";
        // In UTC this is 09:30 on 6 August, while the row before is 10:30 on 4 August. A
        // conversion would shift the two dates in opposite directions.
        QTest::newRow("UTC-10 larut malam")
            << QDateTime(QDate(2025, 8, 5), QTime(23, 30), Qt::OffsetFromUTC, -10 * 3600)
            << "5 Agu 2025"
            << "5 Agu 2025 23:30"
            << "05/08/2025 23:30"
            << "23.30";
        // A default QDateTime is invalid, and all four formatters answer with an empty text.
        QTest::newRow("tidak sah") << QDateTime() << ""
                                   << ""
                                   << ""
                                   << "";
    }
    void tanggal() {
        QFETCH(QDateTime, t);
        QFETCH(QString, pendek);
        QFETCH(QString, web);
        QFETCH(QString, tanggalJam);
        QFETCH(QString, jam);
        QCOMPARE(format::tanggalPendek(t), pendek);
        QCOMPARE(format::tanggalWaktuWeb(t), web);
        QCOMPARE(format::tanggalJam(t), tanggalJam);
        QCOMPARE(format::jam(t), jam);
    }

    void bulan_data() {
        QTest::addColumn<int>("bulan");
        QTest::addColumn<QString>("pendek");
        const char *const nama[] = {"Jan", "Feb", "Mar", "Apr", "Mei", "Jun",
                                    "Jul", "Agu", "Sep", "Okt", "Nov", "Des"};
        // Day 28 exists in every month, so no row gets an invalid date. The name table starts at
        // index 0, hence bulan - 1.
        for (int bulan = 1; bulan <= 12; ++bulan)
            QTest::addRow("%d", bulan)
                << bulan << QStringLiteral("28 %1 2025").arg(QLatin1String(nama[bulan - 1]));
    }
    void bulan() {
        QFETCH(int, bulan);
        QFETCH(QString, pendek);
        QCOMPARE(format::tanggalPendek(pada(2025, bulan, 28, 8, 0)), pendek);
    }

    void durasi_data() {
        QTest::addColumn<std::chrono::milliseconds>("d");
        QTest::addColumn<QString>("teks");
        QTest::newRow("nol") << std::chrono::milliseconds(0ms) << "0 mnt";
        QTest::newRow("59 detik") << std::chrono::milliseconds(59s) << "0 mnt";
        QTest::newRow("45 menit") << std::chrono::milliseconds(45min) << "45 mnt";
        // One millisecond short of an hour still shows 59 minutes: parts of a minute are cut, not
        // rounded.
        QTest::newRow("59 menit 59 detik")
            << std::chrono::milliseconds(59min + 59s + 999ms) << "59 mnt";
        QTest::newRow("60 menit") << std::chrono::milliseconds(60min) << "1 j 0 mnt";
        QTest::newRow("135 menit") << std::chrono::milliseconds(135min) << "2 j 15 mnt";
        // 1505 = 25 × 60 + 5. Hours run past 24 and do not turn into days.
        QTest::newRow("1505 menit") << std::chrono::milliseconds(1505min) << "25 j 5 mnt";
        QTest::newRow("negatif") << std::chrono::milliseconds(-5min) << "0 mnt";
        QTest::newRow("negatif di bawah semenit") << std::chrono::milliseconds(-30s) << "0 mnt";
        // 9223372036854775807 ms is 153722867280912 whole minutes, which is 2562047788015 hours
        // and 12 minutes. The hour count needs a 64-bit type.
        QTest::newRow("terbesar") << std::chrono::milliseconds::max() << "2562047788015 j 12 mnt";
        QTest::newRow("terkecil") << std::chrono::milliseconds::min() << "0 mnt";
    }
    void durasi() {
        QFETCH(std::chrono::milliseconds, d);
        QFETCH(QString, teks);
        QCOMPARE(format::durasi(d), teks);
    }
};

// Runs the slots under a QCoreApplication, without a GUI. Because the class is declared in a .cpp,
// its moc output must be included after it.
QTEST_GUILESS_MAIN(UjiFormat)
#include "format_test.moc"
