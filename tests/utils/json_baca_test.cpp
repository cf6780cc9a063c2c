/*
 * Pins how the JSON readers treat members that are present, missing, null or of the wrong type:
 * some throw, some fall back to a default, some return an empty optional. The slots parse a small
 * literal and read its members by key, with gagalBaca turning an expected exception into a bool.
 */
#include "utils/json_baca.h"

#include <QJsonDocument>
#include <QTest>

using namespace json_baca;

namespace {
// Text that does not parse gives an empty object, so a typo in a literal shows up as missing
// members.
QJsonObject o(const char *json) {
    return QJsonDocument::fromJson(json).object();
}

// Counts GalatBaca alone as a failed read. Another exception type passes through and is not
// mistaken for the expected one.
template <typename F> bool gagalBaca(F f) {
    try {
        f();
    } catch (const GalatBaca &) {
        return true;
    }
    return false;
}
} // namespace

class UjiJsonBaca : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void wajib() {
        const QJsonObject x = o(R"({"t":"a","n":12.7,"s":"12","k":null})");
        QCOMPARE(teks(x, "t"), QStringLiteral("a"));
        QCOMPARE(bulatPotong(x, "n"), qint64(12));
        QVERIFY(gagalBaca([&] { teks(x, "n"); }));  // a number is no text
        QVERIFY(gagalBaca([&] { angka(x, "s"); })); // a text is no number
        QVERIFY(gagalBaca([&] { teks(x, "hilang"); }));
        QVERIFY(gagalBaca([&] { teks(x, "k"); }));
        QVERIFY(gagalBaca([] { objek(QJsonValue(3)); }));
        QVERIFY(gagalBaca([] { daftar(QJsonValue(QJsonObject())); }));
    }

    void opsional() {
        const QJsonObject x = o(R"({"kosong":"","spasi":"  ","n":-2.5,"k":null,"s":"x"})");
        QCOMPARE(teksAtau(x, "hilang", "Umum"), QStringLiteral("Umum"));
        QCOMPARE(teksAtau(x, "k", "-"), QStringLiteral("-"));
        // An empty text is a value for teksOpsional but none for teksIsi, whose extra true also
        // rules out blanks.
        QCOMPARE(teksOpsional(x, "kosong"), std::optional<QString>(""));
        QVERIFY(!teksIsi(x, "kosong"));
        QVERIFY(!teksIsi(x, "spasi", true));
        QCOMPARE(teksIsi(x, "spasi"), std::optional<QString>("  "));
        QCOMPARE(angkaAtau(x, "hilang"), 0.0);
        // bulatPotong cuts toward zero, so -2.5 gives -2, unlike rupiah below.
        QCOMPARE(bulatPotongOpsional(x, "n"), std::optional<qint64>(-2));
        QCOMPARE(rupiah(x, "n"), qint64(-3)); // half away from zero
        QVERIFY(gagalBaca([&] { teksOpsional(x, "n"); }));
        QVERIFY(gagalBaca([&] { angkaOpsional(x, "s"); }));
    }

    void benderaDanId() {
        const QJsonObject x =
            o(R"({"f":false,"nol":0,"teks":"false","t":true,"id":42,"idt":"A7","idx":[1]})");
        // Here just a JSON false switches aktif off; 0, "false" and a missing key leave it on.
        // benar is strict the other way.
        QVERIFY(!aktif(x, "f"));
        QVERIFY(aktif(x, "nol"));
        QVERIFY(aktif(x, "teks"));
        QVERIFY(aktif(x, "hilang"));
        QVERIFY(benar(x, "t"));
        QVERIFY(!benar(x, "nol"));
        QCOMPARE(idApi(x, "id"), QStringLiteral("api-42"));
        QCOMPARE(idApi(x, "idt"), QStringLiteral("api-A7"));
        QVERIFY(gagalBaca([&] { idApi(x, "idx"); }));
        QVERIFY(gagalBaca([&] { idApi(x, "hilang"); }));
    }
};

QTEST_GUILESS_MAIN(UjiJsonBaca)
#include "json_baca_test.moc"
