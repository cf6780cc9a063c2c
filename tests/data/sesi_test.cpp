/*
 * Checks how the JSON of a user profile becomes a Pengguna, and that a profile without an employee
 * ends in an ApiException. The test functions write small JSON texts and pass them through baca,
 * which parses them and calls the converter. The assertions then read the resulting role, id,
 * permissions, branch and initials. No state is kept between the tests, so they do not depend on
 * their order.
 */
#include "data/sesi.h"

#include <QJsonDocument>
#include <QTest>

class UjiProfil : public QObject {
    Q_OBJECT

    static Pengguna baca(const QByteArray &json) {
        // Malformed text gives an empty object here, so a typo in a test's JSON shows up as a
        // profile without an employee, not as a parse error.
        return layanan::penggunaDariProfil(QJsonDocument::fromJson(json).object());
    }

private Q_SLOTS:
    void peran_data() {
        QTest::addColumn<QByteArray>("role");
        QTest::addColumn<Peran>("peran");
        QTest::addColumn<QString>("label");
        QTest::newRow("kasir huruf campur")
            << QByteArray(R"({"name":"Kepala KASIR"})") << Peran::kasir << "Kasir";
        // Both words occur, and cashier wins although mechanic comes first.
        QTest::newRow("kasir dan mekanik")
            << QByteArray(R"({"name":"Mekanik-Kasir"})") << Peran::kasir << "Kasir";
        QTest::newRow("mekanik") << QByteArray(R"({"name":"mekanik senior"})") << Peran::mekanik
                                 << "Mekanik";
        QTest::newRow("staf bernama")
            << QByteArray(R"({"name":"  Admin Gudang "})") << Peran::staf << "Admin Gudang";
        QTest::newRow("tanpa peran") << QByteArray("null") << Peran::staf << "Staf";
    }
    void peran() {
        QFETCH(QByteArray, role);
        QFETCH(Peran, peran);
        QFETCH(QString, label);
        // The role is spliced in as raw JSON, so a row can give an object or a bare null.
        const Pengguna p = baca(R"({"employee":{"id":1,"name":"X"},"role":)" + role + "}");
        QCOMPARE(p.peran, peran);
        QCOMPARE(p.labelPeran(), label);
    }

    void idKaryawan_data() {
        QTest::addColumn<QByteArray>("id");
        QTest::addColumn<std::optional<qint64>>("hasil");
        QTest::newRow("angka") << QByteArray("15") << std::optional<qint64>(15);
        QTest::newRow("teks angka") << QByteArray(R"("42")") << std::optional<qint64>(42);
        // A fraction gives no id; it is not cut to 15.
        QTest::newRow("real") << QByteArray("15.5") << std::optional<qint64>();
        QTest::newRow("teks huruf") << QByteArray(R"("a1")") << std::optional<qint64>();
        QTest::newRow("null") << QByteArray("null") << std::optional<qint64>();
    }
    void idKaryawan() {
        QFETCH(QByteArray, id);
        QFETCH(std::optional<qint64>, hasil);
        QCOMPARE(baca(R"({"employee":{"id":)" + id + R"(,"name":"X"}})").id, hasil);
    }

    void izinDanCabang() {
        // Without a permissions key izin stays unset, which permits what is asked; the empty array
        // below permits nothing. A missing branch gives "-" and counts as head office.
        const Pengguna semua = baca(R"({"employee":{"name":"Budi Santoso Wijaya"}})");
        QVERIFY(!semua.izin);
        QVERIFY(semua.bisa(QStringLiteral("katalog.delete")));
        QCOMPARE(semua.cabang, QStringLiteral("-"));
        QVERIFY(semua.pusat);
        QCOMPARE(semua.inisial(), QStringLiteral("BS"));

        const Pengguna kosong = baca(
            R"({"employee":{"name":"budi"},"permissions":[],"branch":{"name":"Cabang Timur","is_hq":"1"}})");
        QVERIFY(!kosong.bisa(QStringLiteral("kasir.read")));
        QCOMPARE(kosong.cabang, QStringLiteral("Cabang Timur"));
        QVERIFY(kosong.pusat);
        QCOMPARE(kosong.inisial(), QStringLiteral("B"));

        // A numeric permission is matched by its text, 12 as "12". A blank name is still an
        // employee, with empty initials.
        const Pengguna angka = baca(
            R"({"employee":{"name":" "},"permissions":[12,"wo.read"],"branch":{"is_hq":false}})");
        QVERIFY(angka.bisa(QStringLiteral("12")));
        QVERIFY(angka.bisa(QStringLiteral("wo.read")));
        QVERIFY(!angka.pusat);
        QCOMPARE(angka.inisial(), QString());
    }

    void tanpaKaryawanDitolak() {
        try {
            baca(R"({"role":{"name":"Kasir"}})");
            QFAIL("profil tanpa karyawan diterima");
        } catch (const ApiException &e) {
            QCOMPARE(e.status, 403);
            QCOMPARE(e.code, QStringLiteral("profil_tidak_lengkap"));
            QCOMPARE(e.message, QStringLiteral("Data karyawan tidak ditemukan. Coba masuk lagi."));
        }
    }
};

QTEST_GUILESS_MAIN(UjiProfil)
#include "sesi_test.moc"
