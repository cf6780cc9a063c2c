/*
 * Checks how typed text becomes a decimal number, a whole number of a given kind, or a bank's
 * percentage. A reading has three outcomes: a value, a refusal with its message, or neither for an
 * empty field. For decimals, uraikan folds these into one string that a table row can state in a
 * single column, and the message is then checked separately. Whole-number readings are compared
 * field by field, since their message depends on the kind of field. The last test covers the
 * fallback value that stands in for an empty field.
 */
#include "utils/desimal.h"

#include <QTest>

// "galat" for a refusal, "" for an empty field, else the value as C writes it.
QString uraikan(const desimal::Bacaan &b) {
    // The refusal is tested first, so that a refused reading without a value is not mistaken for
    // an empty field.
    if (b.galat)
        return QStringLiteral("galat");
    if (!b.nilai)
        return QString();
    // Seventeen significant digits tell any two doubles apart. Values exact in binary, such as
    // 2.25, still print short, but a row with 0,1 would have to expect 0.10000000000000001.
    return QString::number(*b.nilai, 'g', 17);
}

class UjiDesimal : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void baca_data() {
        QTest::addColumn<QString>("teks");
        QTest::addColumn<QString>("hasil");
        QTest::newRow("koma") << "2,5"
                              << "2.5";
        QTest::newRow("titik tunggal") << "1.5"
                                       << "1.5";
        // A dot is a decimal point even with three digits behind it: this is 1.5, not 1500.
        QTest::newRow("titik bukan ribuan") << "1.500"
                                            << "1.5";
        QTest::newRow("bulat") << "10"
                               << "10";
        QTest::newRow("nol") << "0"
                             << "0";
        // Digits may be missing on one side of the separator, here and in the next row, but not on
        // both: a lone comma is refused further down.
        QTest::newRow("koma di akhir") << "2,"
                                       << "2";
        QTest::newRow("koma di awal") << ",5"
                                      << "0.5";
        QTest::newRow("spasi di tepi") << "  2,25 "
                                       << "2.25";
        QTest::newRow("kosong") << ""
                                << "";
        QTest::newRow("spasi saja") << "   "
                                    << "";
        // A comma and a dot together are refused; neither is taken as a thousands mark.
        QTest::newRow("diketik di belakang isian") << "2,51.5"
                                                   << "galat";
        QTest::newRow("dua titik") << "1.2.3"
                                   << "galat";
        QTest::newRow("dua koma") << "1,,5"
                                  << "galat";
        QTest::newRow("tanda saja") << ","
                                    << "galat";
        QTest::newRow("negatif") << "-1"
                                 << "galat";
        QTest::newRow("plus") << "+1"
                              << "galat";
        QTest::newRow("eksponen") << "1e3"
                                  << "galat";
        QTest::newRow("spasi di tengah") << "1 5"
                                         << "galat";
        QTest::newRow("huruf") << "abc"
                               << "galat";
        QTest::newRow("inf") << "inf"
                             << "galat";
        // U+0661 is the Arabic-Indic digit one. Unicode counts it as a digit, but this reader does
        // not take it.
        QTest::newRow("angka lain") << QStringLiteral("\u0661,5") << "galat";
        // Four hundred nines are plain digits, yet exceed the largest double, about 1.8e308. The
        // result is a refusal, not infinity.
        QTest::newRow("melebihi double") << QString(400, u'9') << "galat";
    }
    void baca() {
        QFETCH(QString, teks);
        QFETCH(QString, hasil);
        const desimal::Bacaan b = desimal::baca(teks);
        QCOMPARE(uraikan(b), hasil);
        if (b.galat)
            QCOMPARE(*b.galat, desimal::teksTakTerbaca);
        // A refused field is not empty: "   " expects an empty result and so kosong() true, while
        // "," expects "galat" and so false.
        QCOMPARE(b.kosong(), hasil.isEmpty());
    }

    // A whole-number field of each kind: what it holds, or its own line for anything else,
    // also for a digit past its limit.
    void bacaBulat_data() {
        QTest::addColumn<QString>("jenis");
        QTest::addColumn<QString>("teks");
        QTest::addColumn<std::optional<qint64>>("nilai");
        QTest::addColumn<bool>("tolak");
        // Typed out in full because the test table checks each cell's type against its column:
        // std::nullopt or a bare 10 would not match std::optional<qint64>.
        const std::optional<qint64> kosong;
        QTest::newRow("persen bulat") << "persen"
                                      << "10" << std::optional<qint64>(10) << false;
        // The limit is on the number of digits, not on the percentage: 150 passes, and 1500 below
        // is refused.
        QTest::newRow("persen tiga digit") << "persen"
                                           << "150" << std::optional<qint64>(150) << false;
        QTest::newRow("persen koma") << "persen"
                                     << "2,5" << kosong << true;
        // baca reads this same text as 1.5; a whole-number field takes it neither as that nor as
        // 1500.
        QTest::newRow("persen titik ribuan") << "persen"
                                             << "1.500" << kosong << true;
        QTest::newRow("persen empat digit") << "persen"
                                            << "1500" << kosong << true;
        QTest::newRow("persen minus") << "persen"
                                      << "-3" << kosong << true;
        QTest::newRow("persen eksponen") << "persen"
                                         << "1e5" << kosong << true;
        QTest::newRow("stok") << "stok"
                              << " 25 " << std::optional<qint64>(25) << false;
        // An empty field has no value, just like a refused one; the last column is what tells the
        // two apart.
        QTest::newRow("stok kosong") << "stok"
                                     << "" << kosong << false;
        QTest::newRow("stok koma") << "stok"
                                   << "2,5" << kosong << true;
        QTest::newRow("stok titik") << "stok"
                                    << "1.5" << kosong << true;
        // Ten digits are the longest stock figure accepted, and this one is beyond 32 bits, hence
        // qint64.
        QTest::newRow("stok sepuluh digit")
            << "stok"
            << "9999999999" << std::optional<qint64>(9999999999) << false;
        QTest::newRow("stok sebelas digit") << "stok"
                                            << "99999999999" << kosong << true;
        QTest::newRow("jumlah beli huruf") << "jumlah"
                                           << "2x" << kosong << true;
        QTest::newRow("odometer") << "odometer"
                                  << "45210" << std::optional<qint64>(45210) << false;
        QTest::newRow("odometer titik ribuan") << "odometer"
                                               << "45.210" << kosong << true;
        // The digit limit belongs to the kind: eight digits are too many here, though a stock
        // field takes ten.
        QTest::newRow("odometer delapan digit") << "odometer"
                                                << "12345678" << kosong << true;
    }
    void bacaBulat() {
        QFETCH(QString, jenis);
        QFETCH(QString, teks);
        QFETCH(std::optional<qint64>, nilai);
        QFETCH(bool, tolak);
        // Any name not matched above it falls through to odometer, so a row for a new kind needs
        // its own branch here.
        const desimal::JenisBulat &j = jenis == u"persen"   ? desimal::persenDiskon
                                       : jenis == u"stok"   ? desimal::stok
                                       : jenis == u"jumlah" ? desimal::jumlahBeli
                                                            : desimal::odometer;
        const desimal::BacaanBulat b = desimal::bacaBulat(j, teks);
        QCOMPARE(b.nilai, nilai);
        // A refusal has to carry the chosen kind's own message; an accepted or empty field has to
        // carry none.
        QCOMPARE(b.galat, tolak ? std::optional(j.galat) : std::nullopt);
    }

    // A bank's fee: what baca takes, and no more than 10 percent.
    void bacaPotonganBank_data() {
        QTest::addColumn<QString>("teks");
        QTest::addColumn<QString>("hasil");
        QTest::addColumn<QString>("galat");
        QTest::newRow("desimal") << "2,5"
                                 << "2.5"
                                 << "";
        // The limit is inclusive: 10 itself is accepted, and 10,5 in the next row is not.
        QTest::newRow("tepat 10") << "10"
                                  << "10"
                                  << "";
        QTest::newRow("di atas 10") << "10,5"
                                    << "galat" << desimal::teksPotonganBank;
        QTest::newRow("sangat besar") << "9999999999999"
                                      << "galat" << desimal::teksPotonganBank;
        // Text that cannot be read gets the general message; the one about the limit is for
        // numbers that were read but are too large.
        QTest::newRow("minus") << "-3"
                               << "galat" << desimal::teksTakTerbaca;
        QTest::newRow("kosong") << ""
                                << ""
                                << "";
    }
    void bacaPotonganBank() {
        QFETCH(QString, teks);
        QFETCH(QString, hasil);
        QFETCH(QString, galat);
        const desimal::Bacaan b = desimal::bacaPotonganBank(teks);
        QCOMPARE(uraikan(b), hasil);
        // No message becomes an empty string, which matches the "" in the rows that expect no
        // refusal.
        QCOMPARE(b.galat.value_or(QString()), galat);
    }

    void nilaiAtau() {
        // The fallback 3 replaces an empty field only. Readable text keeps its own value, and the
        // second comma in "1,5," gives no value at all instead of the fallback.
        QCOMPARE(desimal::nilaiAtau(u"", 3), std::optional(3.0));
        QCOMPARE(desimal::nilaiAtau(u"1,5", 3), std::optional(1.5));
        QCOMPARE(desimal::nilaiAtau(u"1,5,", 3), std::nullopt);
    }
};

QTEST_GUILESS_MAIN(UjiDesimal)
#include "desimal_test.moc"
