// The body writer: members in the order added (nested objects and lists too), texts and
// keys escaped and numbers written as QJsonDocument writes them, a fraction kept where asked;
// and such a text read back as it was written.

#include "utils/json_tulis.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

Q_DECLARE_METATYPE(json_tulis::Objek)

using json_tulis::Nilai;
using json_tulis::Objek;

class UjiJsonTulis : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void teks_data() {
        QTest::addColumn<Objek>("objek");
        QTest::addColumn<QByteArray>("harapan");
        QTest::newRow("urutan ditambah, bukan abjad")
            << Objek{{"zeta", 1}, {"alpha", 2}, {"mid", 3}}
            << QByteArray(R"({"zeta":1,"alpha":2,"mid":3})");
        QTest::newRow("bersarang dan daftar")
            << Objek{{"b", Objek{{"y", true}, {"x", QJsonValue::Null}}},
                     {"a", QList<Nilai>{Objek{{"q", 1}, {"p", 2}}, "dua", 3.5}}}
            << QByteArray(R"({"b":{"y":true,"x":null},"a":[{"q":1,"p":2},"dua",3.5]})");
        QTest::newRow("teks dan kunci di-escape")
            << Objek{{"ku\"nci", QStringLiteral("baris\nbaru \"kutip\" \\ é")}}
            << QByteArray("{\"ku\\\"nci\":\"baris\\nbaru \\\"kutip\\\" \\\\ \xc3\xa9\"}");
        QTest::newRow("angka seperti QJsonDocument")
            << Objek{{"bulat", qint64(9007199254740993)},
                     {"real", 0.1},
                     {"negatif", -2.5},
                     {"nol", 0}}
            << QByteArray(R"({"bulat":9007199254740993,"real":0.1,"negatif":-2.5,"nol":0})");
        QTest::newRow("pecahan tetap berkoma")
            << Objek{{"a", Nilai::pecahan(10)},
                     {"b", Nilai::pecahan(15000)},
                     {"c", Nilai::pecahan(2.5)},
                     {"d", Nilai::pecahan(qInf())}}
            << QByteArray(R"({"a":10.0,"b":15000.0,"c":2.5,"d":0.0})");
        QTest::newRow("sambung di belakang")
            << Objek{{"type", "part"}}.sambung(Objek{{"dd", 1}, {"discount_type", "persen"}})
            << QByteArray(R"({"type":"part","dd":1,"discount_type":"persen"})");
        QTest::newRow("kosong") << Objek() << QByteArray("{}");
    }
    void teks() {
        QFETCH(Objek, objek);
        QFETCH(QByteArray, harapan);
        QCOMPARE(objek.teks(), harapan);
        // Readers get the same object, whatever the order.
        QCOMPARE(objek.objek(), QJsonDocument::fromJson(harapan).object());
        // Read back, it is the object that was written, member by member.
        const std::optional<Objek> dibaca = Objek::dariTeks(harapan);
        QVERIFY(dibaca);
        QCOMPARE(dibaca->teks(), harapan);
        QVERIFY(*dibaca == objek);
    }

    // Only a whole JSON object reads back; blanks between members do not count.
    void dariTeks() {
        QVERIFY(!Objek::dariTeks("[1,2]"));
        QVERIFY(!Objek::dariTeks("{\"a\":1"));
        QVERIFY(!Objek::dariTeks(""));
        const std::optional<Objek> renggang =
            Objek::dariTeks(" { \"b\" : [1, {\"x\":\"}\\\"\"}] , \"a\":2 } ");
        QVERIFY(renggang);
        QCOMPARE(renggang->teks(), QByteArray("{\"b\":[1, {\"x\":\"}\\\"\"}],\"a\":2}"));
    }

    void punya() {
        const Objek o{{"client_request_id", "r-1"}, {"payment", Objek{{"method", "cash"}}}};
        QVERIFY(o.punya("client_request_id"));
        QVERIFY(!o.punya("method")); // members of nested objects are not its own
    }
};

QTEST_GUILESS_MAIN(UjiJsonTulis)
#include "json_tulis_test.moc"
