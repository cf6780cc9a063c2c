/*
 * Checks how the master data records are read from JSON: a good object must give exactly the
 * expected record, and a bad one must throw GalatBaca. Each reader has a slot ending in _data that
 * builds a table with kolomBaca, baris and rusak; Qt Test then calls the slot of the same name
 * once per row, and periksaBaca fetches the row, parses it and runs the reader. Both slots of a
 * pair must name the same record type. The active flag and salin() have tests of their own because
 * they follow the same rule in several records.
 */
#include "models/master_data.h"

#include <QJsonDocument>
#include <QTest>

namespace {

// A mistake in a test text ends the run with qFatal. If it came back as an empty object, a reader
// would throw for the missing id and a row made by rusak would pass for the wrong reason.
QJsonObject objekDari(const QByteArray &json) {
    QJsonParseError galat;
    const QJsonDocument dok = QJsonDocument::fromJson(json, &galat);
    if (galat.error != QJsonParseError::NoError || !dok.isObject())
        qFatal("JSON uji rusak: %s", json.constData());
    return dok.object();
}

// Every reader table has the same three columns: the reply object, whether it
// is readable, and the record it must give.
template <typename T> void kolomBaca() {
    // Qt Test looks columns up by name and checks their type, so these must match the QFETCH lines
    // in periksaBaca.
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<bool>("sah");
    QTest::addColumn<T>("harapan");
}

// T is taken from harapan, so a row of the wrong record type does not match the column set up by
// kolomBaca.
template <typename T> void baris(const char *nama, const QByteArray &json, const T &harapan) {
    QTest::newRow(nama) << json << true << harapan;
}

// T appears in no parameter and has to be written out by the caller. The empty record only fills
// the third column; it is not compared, since periksaBaca returns before that.
template <typename T> void rusak(const char *nama, const QByteArray &json) {
    QTest::newRow(nama) << json << false << T{};
}

// Baca is anything that can be called with one JSON object, so a static dariJson and the free
// function bacaHalaman both fit. T cannot be deduced and must be the type used in the table.
template <typename T, typename Baca> void periksaBaca(Baca baca) {
    QFETCH(QByteArray, json);
    QFETCH(bool, sah);
    QFETCH(T, harapan);
    const QJsonObject o = objekDari(json);
    if (!sah) {
        // A reader that returns a record without throwing fails the row here, so each rusak row
        // proves a refusal.
        QVERIFY_THROWS_EXCEPTION(GalatBaca, baca(o));
        return;
    }
    QVERIFY(baca(o) == harapan);
}

// Fixes the row reader, because HalamanMaster::dariJson takes two arguments and periksaBaca passes
// one.
HalamanMaster<Pilihan> bacaHalaman(const QJsonObject &o) {
    return HalamanMaster<Pilihan>::dariJson(o, &Pilihan::dariJson);
}

} // namespace

class UjiMasterData : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void pelanggan_data() {
        kolomBaca<PelangganMaster>();
        // is_active is false here, the opposite of the default, so a reader that skipped the key
        // would fail this row.
        baris("lengkap",
              R"({"id": 7, "code": "C-1007", "name": "Budi", "phone": "0812", "tier_id": 2,
                  "tier": "Member", "type": "perusahaan", "address": "Jl. Mawar 3",
                  "note": "Armada", "vehicle_count": 3, "is_active": false})",
              PelangganMaster{.id = 7,
                              .kode = QStringLiteral("C-1007"),
                              .nama = QStringLiteral("Budi"),
                              .telepon = QStringLiteral("0812"),
                              .idTier = 2,
                              .tier = QStringLiteral("Member"),
                              .tipe = QStringLiteral("perusahaan"),
                              .alamat = QStringLiteral("Jl. Mawar 3"),
                              .catatan = QStringLiteral("Armada"),
                              .jumlahKendaraan = 3,
                              .aktif = false});
        // id, name and tier_id are the required keys. Fields not named in the expected record keep
        // their defaults, so a missing optional key must leave them alone.
        baris("yang wajib saja", R"({"id": 7, "name": "Budi", "tier_id": 2})",
              PelangganMaster{.id = 7, .nama = QStringLiteral("Budi"), .idTier = 2});
        // null counts as a missing key for optional fields only; in a required one it is refused,
        // as the row with a null name below shows.
        baris("null berarti tidak ada",
              R"({"id": 7, "name": "Budi", "tier_id": 2, "code": null, "tier": null,
                  "type": null, "address": null, "vehicle_count": null})",
              PelangganMaster{.id = 7, .nama = QStringLiteral("Budi"), .idTier = 2});
        // Fractions are cut and not rounded: 7.9 gives id 7, 2.5 gives tier 2 and 3.99 gives 3
        // vehicles.
        baris("angka pecahan dipotong",
              R"({"id": 7.9, "name": "Budi", "tier_id": 2.5, "vehicle_count": 3.99})",
              PelangganMaster{
                  .id = 7, .nama = QStringLiteral("Budi"), .idTier = 2, .jumlahKendaraan = 3});
        rusak<PelangganMaster>("tanpa id", R"({"name": "Budi", "tier_id": 2})");
        // Types are not converted in either direction: the text "7" is no id, and further down the
        // number 812 is no phone.
        rusak<PelangganMaster>("id teks", R"({"id": "7", "name": "Budi", "tier_id": 2})");
        rusak<PelangganMaster>("tanpa nama", R"({"id": 7, "tier_id": 2})");
        rusak<PelangganMaster>("nama null", R"({"id": 7, "name": null, "tier_id": 2})");
        rusak<PelangganMaster>("tanpa tier_id", R"({"id": 7, "name": "Budi"})");
        rusak<PelangganMaster>("telepon angka",
                               R"({"id": 7, "name": "Budi", "tier_id": 2, "phone": 812})");
        rusak<PelangganMaster>("tier angka",
                               R"({"id": 7, "name": "Budi", "tier_id": 2, "tier": 1})");
        rusak<PelangganMaster>("jumlah kendaraan teks",
                               R"({"id": 7, "name": "Budi", "tier_id": 2, "vehicle_count": "3"})");
    }
    void pelanggan() { periksaBaca<PelangganMaster>(&PelangganMaster::dariJson); }

    void part_data() {
        kolomBaca<PartMaster>();
        baris("lengkap",
              R"({"id": 11, "sku": "PRT-11", "barcode": "899123", "name": "Oli 1L",
                  "brand": "Shell", "category_id": 3, "category": "Oli", "unit_id": 1,
                  "unit": "botol", "cost_price": 45000, "sell_price": 52000,
                  "min_stock": 5, "stock": 20, "shelf_location": "A-2", "is_active": true})",
              PartMaster{.id = 11,
                         .sku = QStringLiteral("PRT-11"),
                         .barcode = QStringLiteral("899123"),
                         .nama = QStringLiteral("Oli 1L"),
                         .merek = QStringLiteral("Shell"),
                         .idKategori = 3,
                         .kategori = QStringLiteral("Oli"),
                         .idSatuan = 1,
                         .satuan = QStringLiteral("botol"),
                         .hargaBeli = 45000,
                         .hargaJual = 52000,
                         .stokMin = 5,
                         .stok = 20,
                         .lokasiRak = QStringLiteral("A-2")});
        // Only id and name are required for a part. Its category and unit may be missing, unlike
        // the tier of a customer.
        baris("yang wajib saja", R"({"id": 11, "name": "Oli 1L"})",
              PartMaster{.id = 11, .nama = QStringLiteral("Oli 1L")});
        // An empty text for brand or shelf gives the same record as leaving the key out.
        baris("merek dan rak kosong",
              R"({"id": 11, "name": "Oli 1L", "brand": "", "shelf_location": ""})",
              PartMaster{.id = 11, .nama = QStringLiteral("Oli 1L")});
        // The two kinds of number are treated differently in one object. Prices are rounded, so
        // 45000.6 becomes 45001 and 51999.5 becomes 52000; counts and ids are cut, so 19.99
        // becomes 19, 5.9 becomes 5 and 3.7 becomes 3.
        baris("harga dibulatkan, jumlah dipotong",
              R"({"id": 11, "name": "Oli 1L", "cost_price": 45000.6, "sell_price": 51999.5,
                  "min_stock": 5.9, "stock": 19.99, "category_id": 3.7, "unit_id": 1.2})",
              PartMaster{.id = 11,
                         .nama = QStringLiteral("Oli 1L"),
                         .idKategori = 3,
                         .idSatuan = 1,
                         .hargaBeli = 45001,
                         .hargaJual = 52000,
                         .stokMin = 5,
                         .stok = 19});
        baris("null berarti tidak ada",
              R"({"id": 11, "name": "Oli 1L", "barcode": null, "category_id": null,
                  "cost_price": null, "stock": null})",
              PartMaster{.id = 11, .nama = QStringLiteral("Oli 1L")});
        rusak<PartMaster>("tanpa id", R"({"name": "Oli 1L"})");
        rusak<PartMaster>("tanpa nama", R"({"id": 11})");
        rusak<PartMaster>("harga teks", R"({"id": 11, "name": "Oli 1L", "cost_price": "45000"})");
        rusak<PartMaster>("kategori teks", R"({"id": 11, "name": "Oli 1L", "category_id": "3"})");
        rusak<PartMaster>("merek angka", R"({"id": 11, "name": "Oli 1L", "brand": 7})");
        // A JSON boolean is not taken as 1 or 0.
        rusak<PartMaster>("stok boolean", R"({"id": 11, "name": "Oli 1L", "stock": true})");
    }
    void part() { periksaBaca<PartMaster>(&PartMaster::dariJson); }

    void jasa_data() {
        kolomBaca<JasaMaster>();
        // The price 150000.4 is rounded to 150000, in the same way as the prices of a part.
        baris("lengkap",
              R"({"id": 4, "code": "JSA-4", "name": "Tune up", "category_id": 2,
                  "category": "Mesin", "price_car": 150000.4, "price_moto": 60000,
                  "commission_type": "nominal", "commission_value": 15000.0,
                  "is_active": false})",
              JasaMaster{.id = 4,
                         .kode = QStringLiteral("JSA-4"),
                         .nama = QStringLiteral("Tune up"),
                         .idKategori = 2,
                         .kategori = QStringLiteral("Mesin"),
                         .hargaMobil = 150000,
                         .hargaMotor = 60000,
                         .tipeKomisi = QStringLiteral("nominal"),
                         .nilaiKomisi = 15000,
                         .aktif = false});
        baris("yang wajib saja", R"({"id": 4, "name": "Tune up"})",
              JasaMaster{.id = 4, .nama = QStringLiteral("Tune up")});
        // The commission keeps its fraction, so 12.5 stays 12.5, while the prices of the same
        // record become whole numbers.
        baris("komisi persen pecahan", R"({"id": 4, "name": "Tune up", "commission_value": 12.5})",
              JasaMaster{.id = 4, .nama = QStringLiteral("Tune up"), .nilaiKomisi = 12.5});
        rusak<JasaMaster>("tanpa nama", R"({"id": 4})");
        rusak<JasaMaster>("id null", R"({"id": null, "name": "Tune up"})");
        rusak<JasaMaster>("kode angka", R"({"id": 4, "name": "Tune up", "code": 4})");
        rusak<JasaMaster>("tarif teks", R"({"id": 4, "name": "Tune up", "price_moto": "60000"})");
        rusak<JasaMaster>("komisi teks",
                          R"({"id": 4, "name": "Tune up", "commission_value": "10"})");
    }
    void jasa() { periksaBaca<JasaMaster>(&JasaMaster::dariJson); }

    void pilihan_data() {
        kolomBaca<Pilihan>();
        baris("biasa", R"({"id": 3, "name": "Oli"})",
              Pilihan{.id = 3, .nama = QStringLiteral("Oli")});
        // The id of an option is cut like the other ids, 3.9 to 3.
        baris("id pecahan", R"({"id": 3.9, "name": "Oli"})",
              Pilihan{.id = 3, .nama = QStringLiteral("Oli")});
        rusak<Pilihan>("id teks", R"({"id": "3", "name": "Oli"})");
        rusak<Pilihan>("tanpa nama", R"({"id": 3})");
        rusak<Pilihan>("nama angka", R"({"id": 3, "name": 3})");
    }
    void pilihan() { periksaBaca<Pilihan>(&Pilihan::dariJson); }

    void halaman_data() {
        kolomBaca<HalamanMaster<Pilihan>>();
        // The page number 2 does not show in the expected record, yet the key must be present: the
        // row without page below is refused.
        baris("dua baris",
              R"({"rows": [{"id": 1, "name": "Oli"}, {"id": 2, "name": "Rem"}],
                  "total": 41, "page": 2, "page_size": 25})",
              HalamanMaster<Pilihan>{.rows = {{.id = 1, .nama = QStringLiteral("Oli")},
                                              {.id = 2, .nama = QStringLiteral("Rem")}},
                                     .total = 41,
                                     .ukuranHalaman = 25});
        // An empty list is a valid page. The fraction in page is accepted, and a page_size of 25.9
        // is cut to 25.
        baris("kosong, angka pecahan dipotong",
              R"({"rows": [], "total": 0.0, "page": 1.5, "page_size": 25.9})",
              HalamanMaster<Pilihan>{.total = 0, .ukuranHalaman = 25});
        rusak<HalamanMaster<Pilihan>>("tanpa rows", R"({"total": 0, "page": 1, "page_size": 25})");
        rusak<HalamanMaster<Pilihan>>("rows objek",
                                      R"({"rows": {}, "total": 0, "page": 1, "page_size": 25})");
        rusak<HalamanMaster<Pilihan>>("baris bukan objek",
                                      R"({"rows": [1], "total": 1, "page": 1, "page_size": 25})");
        // The only row lacks its name, so reading it throws, and that refuses the whole page; an
        // unreadable row is not skipped.
        rusak<HalamanMaster<Pilihan>>(
            "baris tak terbaca",
            R"({"rows": [{"id": 1}], "total": 1, "page": 1, "page_size": 25})");
        rusak<HalamanMaster<Pilihan>>("tanpa total", R"({"rows": [], "page": 1, "page_size": 25})");
        rusak<HalamanMaster<Pilihan>>("tanpa page", R"({"rows": [], "total": 0, "page_size": 25})");
        rusak<HalamanMaster<Pilihan>>("page_size teks",
                                      R"({"rows": [], "total": 0, "page": 1, "page_size": "25"})");
    }
    void halaman() { periksaBaca<HalamanMaster<Pilihan>>(&bacaHalaman); }

    // One table for the active flag of all three registers, which read it alike.
    void aktif_data() {
        QTest::addColumn<QByteArray>("nilai");
        QTest::addColumn<bool>("aktif");
        // The empty byte array means that the key is left out of the object, which aktif() decides
        // by isEmpty().
        QTest::newRow("tidak ada") << QByteArray() << true;
        QTest::newRow("true") << QByteArray("true") << true;
        QTest::newRow("false") << QByteArray("false") << false;
        // Only the JSON value false switches the flag off. 0, the text "false" and null leave it
        // on, and none of them throws, although a wrong type in other fields does.
        QTest::newRow("nol") << QByteArray("0") << true;
        QTest::newRow("teks false") << QByteArray(R"("false")") << true;
        QTest::newRow("null") << QByteArray("null") << true;
    }
    void aktif() {
        QFETCH(QByteArray, nilai);
        QFETCH(bool, aktif);
        // One object serves three readers: id and name are required by all of them, tier_id by the
        // customer alone. The closing brace is left off so that is_active can still be added.
        QByteArray json = R"({"id": 1, "name": "X", "tier_id": 1)";
        if (!nilai.isEmpty())
            json += R"(, "is_active": )" + nilai;
        const QJsonObject o = objekDari(json + '}');
        QCOMPARE(PelangganMaster::dariJson(o).aktif, aktif);
        QCOMPARE(PartMaster::dariJson(o).aktif, aktif);
        QCOMPARE(JasaMaster::dariJson(o).aktif, aktif);
    }

    void salin() {
        const PartMaster part = PartMaster::dariJson(objekDari(
            R"({"id": 11, "sku": "PRT-11", "name": "Oli 1L", "brand": "Shell", "stock": 20})"));
        PartMaster partNonaktif = part;
        partNonaktif.aktif = false;
        // The whole records are compared, so this shows both that the copy takes the new flag and
        // that every other compared field is carried over.
        QVERIFY(part.salin(false) == partNonaktif);
        // The way back as well: switching the inactive record on again must give the first one.
        QVERIFY(partNonaktif.salin(true) == part);

        const JasaMaster jasa = JasaMaster::dariJson(
            objekDari(R"({"id": 4, "code": "JSA-4", "name": "Tune up", "price_car": 150000})"));
        JasaMaster jasaNonaktif = jasa;
        jasaNonaktif.aktif = false;
        QVERIFY(jasa.salin(false) == jasaNonaktif);
        QVERIFY(jasaNonaktif.salin(true) == jasa);
    }
};

QTEST_GUILESS_MAIN(UjiMasterData)
#include "master_data_test.moc"
