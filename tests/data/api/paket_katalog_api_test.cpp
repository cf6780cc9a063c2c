// Service packages in server mode: the requests sent and the readers of the replies.

#include "data/api/paket_katalog.h"
#include "support/layanan_uji.h"
#include "utils/json_baca.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

using namespace uji;

// QTest::addColumn and QFETCH pass values through the Qt meta-type system, so a type used as a
// table column has to be declared before the first table that names it.
Q_DECLARE_METATYPE(JenisUnit)
Q_DECLARE_METATYPE(std::optional<qint64>)

namespace {

const QString jalurDaftar = QStringLiteral("/api/mobile/v1/catalog/packages");
// The trailing 7 has to match the id in paketTujuh(), because the detail route is registered and
// looked up in the log under this exact path.
const QString jalurDetail = QStringLiteral("/api/mobile/v1/catalog/packages/7");

// The three entries cover a full row with a fractional price, a row with a fractional id and null
// optional members, and a row that omits those members. daftarBentukSalah edits the first entry,
// so that one has to keep each member that its rows change.
const QByteArray daftarBaik = R"([
    {"id": 3, "code": "PKG-1001", "name": "Paket Servis Ringan", "note": "Rutin",
     "price": 140000.9, "item_count": 3},
    {"id": 4.8, "code": null, "name": "Paket Rem", "note": null, "price": 95000,
     "item_count": null},
    {"id": 5, "name": "Paket Aki", "price": 300000}])";

// The service comes first and the part second; detailDibaca and detailBentukSalah both depend on
// that order. Within each item portion plus discount equals gross, for example 15556 + 14444 =
// 30000, and the two portions add up to the total of 140000.
const QByteArray detailBaik = R"({
    "package": {"id": 7, "code": "PKG-1001", "name": "Paket Servis Ringan",
                "note": "Servis rutin", "price": 140000},
    "normal_total": 270000, "total": 140000, "tarif_di_atas_normal": false,
    "items": [
        {"type": "jasa", "id": 11, "name": "Ganti oli", "qty": 1, "unit": 30000,
         "gross": 30000, "portion": 15556, "discount": 14444},
        {"type": "part", "id": 21, "name": "Oli mesin 1 L", "qty": 2, "unit": 75000,
         "gross": 150000, "portion": 124444, "discount": 25556, "stock": 5, "reserved": 2}]})";

// Wrapping the text in brackets lets a bare scalar such as null or 5 be parsed as an array
// element, which is then taken out again. Text that is not valid JSON gives an empty array, and
// first() then returns an undefined value instead of failing.
QJsonValue json(const QByteArray &teks) {
    return QJsonDocument::fromJson("[" + teks + "]").array().first();
}

// Accepts an array or an object only. A scalar would go through toObject() and come out as an
// empty object, so tests that need a scalar reply pass the raw bytes instead.
QByteArray tulis(const QJsonValue &v) {
    const QJsonDocument d = v.isArray() ? QJsonDocument(v.toArray()) : QJsonDocument(v.toObject());
    return d.toJson(QJsonDocument::Compact);
}

// `nilai` "hapus" removes the member.
QJsonObject ubahAnggota(QJsonObject o, const QString &kunci, const QByteArray &nilai) {
    // The bare word cannot clash with a real value, since a JSON string would arrive with its
    // quotes. In the other branch insert() overwrites an existing member or adds a missing one.
    if (nilai == "hapus")
        o.remove(kunci);
    else
        o.insert(kunci, json(nilai));
    // The object was taken by value, so the caller's copy is unchanged and the result has to be
    // stored back where it came from.
    return o;
}

// Whether the task fails with a reading failure (not an ApiException).
template <typename T> bool gagalBaca(QCoro::Task<T> tugas) {
    // The awaited value is dropped, as only the way the task ends matters. Being a template, this
    // serves both the list task and the detail task.
    try {
        tunggu(std::move(tugas));
    } catch (const GalatBaca &) {
        return true;
    } catch (const ApiException &) {
    }
    // Reached both when the task succeeds and when it ends in an ApiException, so false alone does
    // not tell the two apart.
    return false;
}

// Sets only the id and the code. The remaining fields keep their defaults, so a name or price seen
// in a loaded detail must come from the reply.
PaketKatalog paketTujuh() {
    return {.id = 7, .kode = QStringLiteral("PKG-1001")};
}

} // namespace

// Each private slot is one test, and a slot ending in _data supplies the rows for the slot of the
// same name. A test registers a canned reply on the server, awaits a paket_katalog call, then
// checks either the fields that were read or the request that was logged. Rows register the same
// path again with another body, so the tests depend on the latest registration being the one that
// answers.
class UjiPaketKatalogApi : public QObject {
    Q_OBJECT
    LayananUji u;
    // Refers to a member of u, so u has to stay declared above it.
    ServerUji &server = u.server;

    void jawabDaftar(const QByteArray &data) {
        server.rute("GET", jalurDaftar, Jawaban::data(data));
    }
    void jawabDetail(const QByteArray &data) {
        server.rute("GET", jalurDetail, Jawaban::data(data));
    }
    // Fixed to mobil; tests that need another unit call muatDetailPaket directly. Exceptions pass
    // through to the caller, which galatServer relies on.
    static DetailPaket detail() {
        return tunggu(paket_katalog::muatDetailPaket(paketTujuh(), JenisUnit::mobil));
    }
    // The detail reply with one component replaced.
    static QByteArray detailDenganIsi(const QByteArray &isi) {
        // The new array holds just this one entry, so the component under test is the first one.
        // The package and the totals stay as in the good reply.
        QJsonObject o = json(detailBaik).toObject();
        o.insert(QStringLiteral("items"), QJsonArray{json(isi)});
        return tulis(o);
    }

private Q_SLOTS:
    void initTestCase() {
        // Runs once before the tests. pasang() comes before the check because layanan::api() has
        // to be non-null by then; cleanupTestCase dereferences it.
        u.pasang(QStringLiteral("Brenvik POS uji paket_katalog"));
        QVERIFY(layanan::api());
    }
    // Waits for the task, so the removal has finished before the process ends.
    void cleanupTestCase() { tunggu(layanan::api()->penyimpanan()->hapus()); }
    // QTest calls this before each test function and before each data row, so the log counts below
    // refer to a single row and not to the whole run.
    void init() { server.bersihkanLog(); }

    void kueriDaftar_data() {
        QTest::addColumn<QString>("teks");
        QTest::addColumn<JenisUnit>("unit");
        QTest::addColumn<QString>("kueri");
        QTest::newRow("kosong: tanpa q") << "" << JenisUnit::motor << "kind=motor";
        QTest::newRow("hanya spasi: tanpa q") << "   " << JenisUnit::mobil << "kind=mobil";
        // Outer spaces are cut before sending: " rem " becomes q=rem.
        QTest::newRow("dipangkas") << " rem " << JenisUnit::mobil << "q=rem&kind=mobil";
        // The space is sent as + and the ampersand as %26; a bare & would end the q value and
        // start a new parameter.
        QTest::newRow("spasi dan ampersand")
            << "oli & rem" << JenisUnit::motor << "q=oli+%26+rem&kind=motor";
    }
    void kueriDaftar() {
        QFETCH(QString, teks);
        QFETCH(JenisUnit, unit);
        QFETCH(QString, kueri);
        // An empty array is a valid reply and reads as an empty list, so these rows test the
        // request alone.
        jawabDaftar("[]");
        QVERIFY(tunggu(paket_katalog::cariPaket(teks, unit)).isEmpty());
        const QList<PermintaanTercatat> log = server.logUntuk(jalurDaftar);
        QCOMPARE(log.size(), 1);
        QCOMPARE(log[0].metode, QByteArray("GET"));
        // Compares the whole query string, so the order (q before kind) and the exact encoding are
        // part of the check.
        QCOMPARE(log[0].kueri, kueri);
        QCOMPARE(log[0].headerNilai("Authorization"), QByteArray("Bearer A1"));
    }

    void daftarDibaca() {
        jawabDaftar(daftarBaik);
        const QList<PaketKatalog> p = tunggu(paket_katalog::cariPaket("", JenisUnit::mobil));
        QCOMPARE(p.size(), 3);
        QCOMPARE(p[0].id, std::optional<qint64>(3));
        QCOMPARE(p[0].kode, QStringLiteral("PKG-1001"));
        QCOMPARE(p[0].nama, QStringLiteral("Paket Servis Ringan"));
        // The reply holds 140000.9: the price is cut to a whole number, as rounding would give
        // 140001.
        QCOMPARE(p[0].harga, 140000);
        QCOMPARE(p[0].jumlahItem, 3);
        // Sent as 4.8; the fraction is dropped here too.
        QCOMPARE(p[1].id, std::optional<qint64>(4));
        // A null code reads as an empty string and a null item_count as 0. The third entry leaves
        // both members out and must give the same result.
        QCOMPARE(p[1].kode, QString());
        QCOMPARE(p[1].jumlahItem, 0);
        QCOMPARE(p[2].kode, QString());
        QCOMPARE(p[2].jumlahItem, 0);
        QCOMPARE(p[2].nama, QStringLiteral("Paket Aki"));
    }

    void daftarBentukSalah_data() {
        QTest::addColumn<QString>("kunci"); // empty: `nilai` is the whole data
        QTest::addColumn<QByteArray>("nilai");
        QTest::newRow("data objek") << "" << QByteArray(R"({"rows": []})");
        QTest::newRow("data kosong") << "" << QByteArray("null");
        QTest::newRow("isi bukan objek") << "" << QByteArray("[1]");
        QTest::newRow("id hilang") << "id" << QByteArray("hapus");
        // Text is not converted to a number, even when it holds digits.
        QTest::newRow("id teks") << "id" << QByteArray(R"("3")");
        QTest::newRow("name hilang") << "name" << QByteArray("hapus");
        QTest::newRow("name angka") << "name" << QByteArray("5");
        QTest::newRow("price hilang") << "price" << QByteArray("hapus");
        QTest::newRow("price null") << "price" << QByteArray("null");
        // code and note may be null or absent, but a value that is present has to be text. The
        // same goes for item_count with a number.
        QTest::newRow("code angka") << "code" << QByteArray("1001");
        QTest::newRow("note angka") << "note" << QByteArray("1");
        QTest::newRow("item_count teks") << "item_count" << QByteArray(R"("3")");
    }
    void daftarBentukSalah() {
        QFETCH(QString, kunci);
        QFETCH(QByteArray, nilai);
        if (kunci.isEmpty()) {
            jawabDaftar(nilai);
        } else {
            QJsonArray daftar = json(daftarBaik).toArray();
            // Only the first of three entries is damaged, so the test also shows that one bad
            // entry fails the whole list instead of being skipped.
            daftar[0] = ubahAnggota(daftar[0].toObject(), kunci, nilai);
            jawabDaftar(tulis(daftar));
        }
        QVERIFY(gagalBaca(paket_katalog::cariPaket("", JenisUnit::mobil)));
    }

    void kueriDetail() {
        jawabDetail(detailBaik);
        // The result is not needed; the call is made for its log entry, which must come before the
        // motor one.
        detail();
        tunggu(paket_katalog::muatDetailPaket(paketTujuh(), JenisUnit::motor));
        const QList<PermintaanTercatat> log = server.logUntuk(jalurDetail);
        QCOMPARE(log.size(), 2);
        QCOMPARE(log[0].metode, QByteArray("GET"));
        QCOMPARE(log[0].kueri, QStringLiteral("kind=mobil"));
        QCOMPARE(log[1].kueri, QStringLiteral("kind=motor"));
    }

    // The server's split is taken as sent, even where it does not add up.
    void detailDibaca() {
        // The item gross amounts come to 30000 + 150000 = 180000 while normal_total says 270000,
        // and the reply still has to be read without complaint.
        jawabDetail(detailBaik);
        const DetailPaket d = detail();
        QCOMPARE(d.id, std::optional<qint64>(7));
        QCOMPARE(d.kode, QStringLiteral("PKG-1001"));
        QCOMPARE(d.nama, QStringLiteral("Paket Servis Ringan"));
        QCOMPARE(d.catatan, std::optional<QString>("Servis rutin"));
        QCOMPARE(d.harga, 140000);
        QCOMPARE(d.total, 140000);
        QVERIFY(!d.diAtasNormal);
        QCOMPARE(d.komponen.size(), 2);
        const KomponenPaket &jasa = d.komponen[0];
        QCOMPARE(jasa.jenis, JenisItem::jasa);
        QCOMPARE(jasa.id, std::optional<qint64>(11));
        QCOMPARE(jasa.nama, QStringLiteral("Ganti oli"));
        QCOMPARE(jasa.qty, 1.0);
        const KomponenPaket &part = d.komponen[1];
        QCOMPARE(part.jenis, JenisItem::part);
        QCOMPARE(part.qty, 2.0);
        QCOMPARE(part.hargaSatuan, 75000);
        QCOMPARE(part.kotor, 150000);
        QCOMPARE(part.porsi, 124444);
        QCOMPARE(part.diskon, 25556);
        // Available stock is stock minus reserved: 5 - 2 = 3.
        QCOMPARE(part.stokTersedia, std::optional<qint64>(3));
    }

    void kodeDanCatatanKosong() {
        QJsonObject o = json(detailBaik).toObject();
        QJsonObject paket = o.value(QStringLiteral("package")).toObject();
        // One member is null and the other removed, covering both ways of being absent. The code
        // falls back to an empty string, while the note becomes an empty optional.
        paket.insert(QStringLiteral("code"), QJsonValue::Null);
        paket.remove(QStringLiteral("note"));
        // toObject() returned a copy, so the edited package has to be put back into the reply.
        o.insert(QStringLiteral("package"), paket);
        jawabDetail(tulis(o));
        const DetailPaket d = detail();
        QCOMPARE(d.kode, QString());
        QCOMPARE(d.catatan, std::nullopt);
    }

    void komponen_data() {
        QTest::addColumn<QByteArray>("isi");
        QTest::addColumn<JenisItem>("jenis");
        QTest::addColumn<qint64>("harga");
        QTest::addColumn<qint64>("kotor");
        QTest::addColumn<qint64>("porsi");
        QTest::addColumn<qint64>("diskon");
        QTest::addColumn<std::optional<qint64>>("stok");
        // The extra text is placed just before the closing brace, so it has to be empty or begin
        // with a comma. The amounts are the same in each of these rows, which leaves type and
        // stock as the only things that vary.
        const auto baris = [](const char *nama, const QByteArray &tambahan, JenisItem jenis,
                              qint64 harga, std::optional<qint64> stok) {
            QTest::newRow(nama) << QByteArray(R"({"id": 1, "name": "X", "qty": 1, "unit": 1000,
                    "gross": 1000, "portion": 800, "discount": 200)" +
                                              tambahan + "}")
                                << jenis << harga << qint64(1000) << qint64(800) << qint64(200)
                                << stok;
        };
        // An empty optional means that no stock figure is known, which differs from a stock of 0.
        const std::optional<qint64> tanpa;
        // The package reader takes everything but "part" as a service.
        baris("jenis hilang", "", JenisItem::jasa, 1000, tanpa);
        // The type is compared with case, so "PART" is not a part.
        baris("jenis PART", R"(, "type": "PART")", JenisItem::jasa, 1000, tanpa);
        baris("jenis angka", R"(, "type": 1)", JenisItem::jasa, 1000, tanpa);
        baris("jenis lain", R"(, "type": "oli")", JenisItem::jasa, 1000, tanpa);
        // A stock of 9 on a service is ignored.
        baris("jasa berstok", R"(, "type": "jasa", "stock": 9)", JenisItem::jasa, 1000, tanpa);
        baris("part tanpa stok", R"(, "type": "part")", JenisItem::part, 1000, tanpa);
        // Without a stock figure nothing is computed, even though reserved is given.
        baris("part stok null", R"(, "type": "part", "stock": null, "reserved": 1)",
              JenisItem::part, 1000, tanpa);
        // A null reserved counts as 0, so 4 - 0 leaves 4.
        baris("part reserved null", R"(, "type": "part", "stock": 4, "reserved": null)",
              JenisItem::part, 1000, 4);
        baris("part dipesan", R"(, "type": "part", "stock": 5, "reserved": 2)", JenisItem::part,
              1000, 3);
        // 2 - 5 would be negative; the result is held at 0.
        baris("part lebih dipesan", R"(, "type": "part", "stock": 2, "reserved": 5)",
              JenisItem::part, 1000, 0);
        // The row fixes the result at 7 but not the order of steps: cutting both numbers first
        // gives 7 - 0, and cutting the difference of 7.4 gives 7 as well.
        baris("part stok pecahan", R"(, "type": "part", "stock": 7.9, "reserved": 0.5)",
              JenisItem::part, 1000, 7);
        // "unit" rounds half away from zero; gross, portion and discount are truncated.
        QTest::newRow("pecahan") << QByteArray(R"({"id": 2.9, "name": "X", "qty": 1.5,
                "unit": 12345.5, "gross": 18518.99, "portion": 15000.7, "discount": 3518.9})")
                                 << JenisItem::jasa << qint64(12346) << qint64(18518)
                                 << qint64(15000) << qint64(3518) << tanpa;
        // Just under the half, 12345.49 goes down to 12345, which rules out rounding up. Amounts
        // of zero are accepted.
        QTest::newRow("unit di bawah setengah")
            << QByteArray(R"({"id": 2, "name": "X", "qty": 1, "unit": 12345.49,
                "gross": 0, "portion": 0, "discount": 0})")
            << JenisItem::jasa << qint64(12345) << qint64(0) << qint64(0) << qint64(0) << tanpa;
    }
    void komponen() {
        QFETCH(QByteArray, isi);
        QFETCH(JenisItem, jenis);
        QFETCH(qint64, harga);
        QFETCH(qint64, kotor);
        QFETCH(qint64, porsi);
        QFETCH(qint64, diskon);
        QFETCH(std::optional<qint64>, stok);
        jawabDetail(detailDenganIsi(isi));
        // Held by value because the DetailPaket is a temporary that is gone after this statement;
        // a reference into its list would dangle.
        const KomponenPaket k = detail().komponen.first();
        QCOMPARE(k.jenis, jenis);
        QCOMPARE(k.hargaSatuan, harga);
        QCOMPARE(k.kotor, kotor);
        QCOMPARE(k.porsi, porsi);
        QCOMPARE(k.diskon, diskon);
        QCOMPARE(k.stokTersedia, stok);
    }

    void diAtasNormal_data() {
        QTest::addColumn<QByteArray>("nilai");
        QTest::addColumn<bool>("hasil");
        QTest::newRow("true") << QByteArray("true") << true;
        QTest::newRow("false") << QByteArray("false") << false;
        // Only the JSON boolean true counts. Text, numbers, null and a missing member all read as
        // false here, whereas a wrong type in the other fields tested makes the reading fail.
        QTest::newRow("teks true") << QByteArray(R"("true")") << false;
        QTest::newRow("angka 1") << QByteArray("1") << false;
        QTest::newRow("null") << QByteArray("null") << false;
        QTest::newRow("hilang") << QByteArray("hapus") << false;
    }
    void diAtasNormal() {
        QFETCH(QByteArray, nilai);
        QFETCH(bool, hasil);
        jawabDetail(tulis(ubahAnggota(json(detailBaik).toObject(), "tarif_di_atas_normal", nilai)));
        QCOMPARE(detail().diAtasNormal, hasil);
    }

    void detailBentukSalah_data() {
        // Selects the object that ubahAnggota changes. With "data" the key belongs to the top
        // level, and an empty key means that `nilai` replaces the whole reply.
        QTest::addColumn<QString>("bagian"); // "data", "package" or "items"
        QTest::addColumn<QString>("kunci");
        QTest::addColumn<QByteArray>("nilai");
        QTest::newRow("data daftar") << "data"
                                     << "" << QByteArray("[]");
        QTest::newRow("package hilang") << "data"
                                        << "package" << QByteArray("hapus");
        QTest::newRow("package daftar") << "data"
                                        << "package" << QByteArray("[]");
        // Required in the reply, although detailDibaca compares no field with it.
        QTest::newRow("normal_total hilang") << "data"
                                             << "normal_total" << QByteArray("hapus");
        QTest::newRow("total hilang") << "data"
                                      << "total" << QByteArray("hapus");
        QTest::newRow("total teks") << "data"
                                    << "total" << QByteArray(R"("140000")");
        QTest::newRow("items hilang") << "data"
                                      << "items" << QByteArray("hapus");
        QTest::newRow("items objek") << "data"
                                     << "items" << QByteArray("{}");
        QTest::newRow("isi bukan objek") << "data"
                                         << "items" << QByteArray("[1]");
        QTest::newRow("package id hilang") << "package"
                                           << "id" << QByteArray("hapus");
        QTest::newRow("package name hilang") << "package"
                                             << "name" << QByteArray("hapus");
        QTest::newRow("package code angka") << "package"
                                            << "code" << QByteArray("1001");
        QTest::newRow("package note angka") << "package"
                                            << "note" << QByteArray("1");
        QTest::newRow("package price teks") << "package"
                                            << "price" << QByteArray(R"("1")");
        QTest::newRow("isi id hilang") << "items"
                                       << "id" << QByteArray("hapus");
        QTest::newRow("isi name angka") << "items"
                                        << "name" << QByteArray("1");
        QTest::newRow("isi qty teks") << "items"
                                      << "qty" << QByteArray(R"("1")");
        QTest::newRow("isi unit hilang") << "items"
                                         << "unit" << QByteArray("hapus");
        QTest::newRow("isi gross hilang") << "items"
                                          << "gross" << QByteArray("hapus");
        // Null is not taken as zero for an amount; the reading fails.
        QTest::newRow("isi portion null") << "items"
                                          << "portion" << QByteArray("null");
        QTest::newRow("isi discount hilang") << "items"
                                             << "discount" << QByteArray("hapus");
        // A null stock means no figure, but text is an error.
        QTest::newRow("part stock teks") << "items"
                                         << "stock" << QByteArray(R"("5")");
        QTest::newRow("part reserved teks") << "items"
                                            << "reserved" << QByteArray(R"("2")");
    }
    void detailBentukSalah() {
        QFETCH(QString, bagian);
        QFETCH(QString, kunci);
        QFETCH(QByteArray, nilai);
        QJsonObject o = json(detailBaik).toObject();
        if (bagian == QLatin1String("package")) {
            o.insert(QStringLiteral("package"),
                     ubahAnggota(o.value(QStringLiteral("package")).toObject(), kunci, nilai));
        } else if (bagian == QLatin1String("items")) {
            QJsonArray isi = o.value(QStringLiteral("items")).toArray();
            // Index 1 is the part. The stock and reserved rows need it, since a service gives no
            // stock figure whatever its stock member holds.
            isi[1] = ubahAnggota(isi[1].toObject(), kunci, nilai);
            o.insert(QStringLiteral("items"), isi);
        } else if (!kunci.isEmpty()) {
            o = ubahAnggota(o, kunci, nilai);
        }
        // With an empty key the object built above is left unused and the raw bytes are sent as
        // they are.
        jawabDetail(kunci.isEmpty() ? nilai : tulis(o));
        QVERIFY(gagalBaca(paket_katalog::muatDetailPaket(paketTujuh(), JenisUnit::mobil)));
    }

    void galatServer_data() {
        QTest::addColumn<QString>("apa");
        QTest::addColumn<int>("status");
        QTest::newRow("daftar 500") << "daftar" << 500;
        QTest::newRow("daftar tanpa jawaban") << "daftar" << 0;
        QTest::newRow("detail 404") << "detail" << 404;
        QTest::newRow("detail tanpa jawaban") << "detail" << 0;
    }
    void galatServer() {
        QFETCH(QString, apa);
        QFETCH(int, status);
        Jawaban j = Jawaban::galat(status, QStringLiteral("gagal_uji"), QStringLiteral("Gagal."));
        // Status 0 stands for a connection that breaks without a reply, so the interruption is set
        // on top of the prepared error.
        if (status == 0)
            j.gangguan = Gangguan::putus;
        server.rute("GET", apa == QLatin1String("daftar") ? jalurDaftar : jalurDetail, j);
        try {
            if (apa == QLatin1String("daftar"))
                tunggu(paket_katalog::cariPaket("", JenisUnit::mobil));
            else
                detail();
            // Reached only when the call returned normally. QFAIL records the failure and leaves
            // the slot.
            QFAIL("tidak gagal");
        } catch (const ApiException &e) {
            QCOMPARE(e.status, status);
            // Without a reply there is no server code to compare, so the code is checked only for
            // a real status.
            if (status)
                QCOMPARE(e.code, QStringLiteral("gagal_uji"));
        }
    }

    // A package without a server id cannot be asked for; nothing is sent.
    void detailTanpaId() {
        try {
            // The id is left unset; the code alone is not enough to build a request.
            tunggu(paket_katalog::muatDetailPaket({.kode = QStringLiteral("PKG-1001")},
                                                  JenisUnit::mobil));
            QFAIL("tidak gagal");
        } catch (const ApiException &e) {
            QCOMPARE(e.code, QStringLiteral("paket_tidak_ditemukan"));
        }
        // init() has emptied the log, so an entry here could only come from this call. It also
        // shows that the error code above was raised locally and not sent by the server.
        QVERIFY(server.log().isEmpty());
    }
};

// Runs the tests under a QCoreApplication, so no display is needed. The moc include has to follow
// the class, because a Q_OBJECT class defined in a .cpp file gets its meta-object code from there.
QTEST_GUILESS_MAIN(UjiPaketKatalogApi)
#include "paket_katalog_api_test.moc"
