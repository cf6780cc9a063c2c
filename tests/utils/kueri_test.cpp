// Query strings: the server's component encoding and the parameter order.

#include "utils/kueri.h"

#include <QTest>

class UjiKueri : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Letters, digits and "-._~" stay as they are, a space becomes a plus, and the other
    // characters become percent escapes with capital hex digits.
    void kodekan_data() {
        QTest::addColumn<QString>("komponen");
        QTest::addColumn<QString>("harapan");
        QTest::newRow("polos") << "Abz-09._~"
                               << "Abz-09._~";
        QTest::newRow("spasi jadi plus") << "ban dalam"
                                         << "ban+dalam";
        QTest::newRow("ampersand") << "oli & filter"
                                   << "oli+%26+filter";
        // A literal plus has to be escaped because a bare one stands for a space, and a literal
        // percent because it opens an escape.
        QTest::newRow("tanda yang memisah kueri") << "a=b+c?d/e#f%"
                                                  << "a%3Db%2Bc%3Fd%2Fe%23f%25";
        // Escapes work on UTF-8 bytes, so é takes two and the euro sign three.
        QTest::newRow("utf-8") << QString::fromUtf8("rém €") << "r%C3%A9m+%E2%82%AC";
        QTest::newRow("kosong") << ""
                                << "";
    }
    void kodekan() {
        QFETCH(QString, komponen);
        QFETCH(QString, harapan);
        QCOMPARE(kueri::kodekan(komponen), harapan);
    }

    void urutanDanJalur() {
        // With nothing added the path comes back without a question mark.
        kueri::Kueri q;
        QVERIFY(q.kosong());
        QCOMPARE(q.untuk(QStringLiteral("/catalog")), QStringLiteral("/catalog"));
        // tambah returns the query for chaining. Parameters keep the order added, keys are encoded
        // like values, and an empty value still writes "q=".
        q.tambah(QStringLiteral("q"), QString())
            .tambah(QStringLiteral("limit"), 50)
            .tambah(QStringLiteral("nama kunci"), QStringLiteral("x&y"));
        QVERIFY(!q.kosong());
        QCOMPARE(q.teks(), QStringLiteral("q=&limit=50&nama+kunci=x%26y"));
        QCOMPARE(q.untuk(QStringLiteral("/catalog")),
                 QStringLiteral("/catalog?q=&limit=50&nama+kunci=x%26y"));
    }

    void nilaiKosongKunciSaja() {
        // In this mode an empty value drops the equals sign as well. Parameters with a value look
        // the same in both modes.
        kueri::Kueri q(kueri::NilaiKosong::kunciSaja);
        q.tambah(QStringLiteral("q"), QString()).tambah(QStringLiteral("page"), 2);
        q.tambah(QStringLiteral("status"), QString());
        QCOMPARE(q.teks(), QStringLiteral("q&page=2&status"));
        QCOMPARE(kueri::Kueri(kueri::NilaiKosong::kunciSaja)
                     .tambah(QStringLiteral("q"), QStringLiteral("oli 1L"))
                     .tambah(QStringLiteral("page"), 2)
                     .teks(),
                 QStringLiteral("q=oli+1L&page=2"));
    }
};

QTEST_GUILESS_MAIN(UjiKueri)
#include "kueri_test.moc"
