#include "utils/desimal.h"

#include <QTest>

// "galat" for a refusal, "" for an empty field, else the value as C writes it.
QString uraikan(const desimal::Bacaan &b) {
    if (b.galat)
        return QStringLiteral("galat");
    if (!b.nilai)
        return QString();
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
        QTest::newRow("titik bukan ribuan") << "1.500"
                                            << "1.5";
        QTest::newRow("bulat") << "10"
                               << "10";
        QTest::newRow("nol") << "0"
                             << "0";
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
        QTest::newRow("angka lain") << QStringLiteral("\u0661,5") << "galat";
        QTest::newRow("melebihi double") << QString(400, u'9') << "galat";
    }
    void baca() {
        QFETCH(QString, teks);
        QFETCH(QString, hasil);
        const desimal::Bacaan b = desimal::baca(teks);
        QCOMPARE(uraikan(b), hasil);
        if (b.galat)
            QCOMPARE(*b.galat, desimal::teksTakTerbaca);
        QCOMPARE(b.kosong(), hasil.isEmpty());
    }

    void nilaiAtau() {
        QCOMPARE(desimal::nilaiAtau(u"", 3), std::optional(3.0));
        QCOMPARE(desimal::nilaiAtau(u"1,5", 3), std::optional(1.5));
        QCOMPARE(desimal::nilaiAtau(u"1,5,", 3), std::nullopt);
    }
};

QTEST_GUILESS_MAIN(UjiDesimal)
#include "desimal_test.moc"
