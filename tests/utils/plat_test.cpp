/*
 * Checks how a plate is tidied for display and how its search key is made, with one table of cases
 * for each. Qt Test runs a slot once per row of the `_data` slot of the same name, so the two must
 * agree on column names and types. The display test also compares the keys of input and result, so
 * a row added there must satisfy both functions.
 */
#include "utils/plat.h"

#include <QTest>

class UjiPlat : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void normalisasiPlat_data() {
        QTest::addColumn<QString>("masukan");
        QTest::addColumn<QString>("hasil");
        QTest::newRow("huruf kecil rapat") << "b1234xyz"
                                           << "B 1234 XYZ";
        QTest::newRow("berspasi di tepi") << " d 12 ab "
                                          << "D 12 AB";
        QTest::newRow("tanda hubung") << "ab-1-c"
                                      << "AB 1 C";
        QTest::newRow("tanpa akhiran") << "B 1234"
                                       << "B 1234";
        QTest::newRow("tanpa akhiran rapat") << "b1234"
                                             << "B 1234";
        // Digits split by a space are joined into one number.
        QTest::newRow("digit terpisah") << "b 12 34"
                                        << "B 1234";
        QTest::newRow("tab dan baris baru") << "b\t1234\n xyz"
                                            << "B 1234 XYZ";
        QTest::newRow("lima digit") << "b 12345 x"
                                    << "B 12345 X";
        // Three leading letters do not fit the plate shape, so no spaces are put in, whereas
        // "b1234" becomes "B 1234".
        QTest::newRow("tiga huruf depan") << "ABC1234"
                                          << "ABC1234";
        QTest::newRow("empat huruf akhiran") << "b1234wxyz"
                                             << "B1234WXYZ";
        // Text that is no plate is still upper-cased and trimmed, and inner runs of spaces shrink
        // to one.
        QTest::newRow("teks bebas") << "  nopol   baru  "
                                    << "NOPOL BARU";
        QTest::newRow("tidak cocok dengan tab") << "abc\t 12"
                                                << "ABC 12";
        QTest::newRow("digit saja") << "1234"
                                    << "1234";
        QTest::newRow("huruf saja") << "b"
                                    << "B";
        QTest::newRow("kosong") << ""
                                << "";
        QTest::newRow("spasi saja") << "   "
                                    << "";
    }
    void normalisasiPlat() {
        QFETCH(QString, masukan);
        QFETCH(QString, hasil);
        QCOMPARE(plat::normalisasiPlat(masukan), hasil);
        // A plate is searched by its key, so showing it normalised must not change it.
        QCOMPARE(plat::kunciPlat(hasil), plat::kunciPlat(masukan));
    }

    void kunciPlat_data() {
        QTest::addColumn<QString>("masukan");
        QTest::addColumn<QString>("kunci");
        QTest::newRow("berpemisah") << "b 1234-xyz"
                                    << "B1234XYZ";
        QTest::newRow("sudah kunci") << "B1234XYZ"
                                     << "B1234XYZ";
        QTest::newRow("tanda baca") << "  ab.12/c "
                                    << "AB12C";
        // Upper-casing must come before filtering: ß becomes SS and stays, while é becomes É and
        // is dropped.
        QTest::newRow("huruf di luar A-Z") << QString::fromUtf8("é1ß") << "1SS";
        QTest::newRow("kosong") << ""
                                << "";
    }
    void kunciPlat() {
        QFETCH(QString, masukan);
        QFETCH(QString, kunci);
        QCOMPARE(plat::kunciPlat(masukan), kunci);
    }
};

QTEST_GUILESS_MAIN(UjiPlat)
#include "plat_test.moc"
