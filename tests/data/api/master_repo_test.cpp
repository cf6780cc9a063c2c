// The server variant of the master-data repository against the loopback server:
// request lines and raw bodies, the status reply, the customer save reply and
// replies of the wrong shape.

#include "data/api/master_repo.h"
#include "support/jurnal_uji.h"
#include "support/layanan_uji.h"
#include "support/toko_master_uji.h"
#include "utils/json_baca.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>
#include <functional>
#include <stdexcept>

using namespace uji;

using Operasi = std::function<QCoro::Task<void>()>;
// Lets a data row carry the operation itself, so one test body can run many different repository
// calls.
Q_DECLARE_METATYPE(Operasi)

namespace {

std::shared_ptr<MasterRepo> repo() {
    return master_repo::masterRepo();
}

// An empty page that still passes the reader: bentukSalah_data() shows that leaving out total or
// page makes it fail.
const QByteArray halamanKosong = R"({"rows":[],"total":0,"page":1,"page_size":25})";

// The operation as a task that drops its result.
template <typename T> Operasi abaikan(std::function<QCoro::Task<T>()> op) {
    // The coroutine's captures live in the closure, not in the coroutine frame, so the Operasi
    // must outlive the task it returns. The tests keep it in a QFETCH local while tunggu() runs;
    // calling a temporary Operasi and keeping the task would leave op dangling.
    return [op]() -> QCoro::Task<void> { co_await op(); };
}

// Without an id this saves as a new part. It also has no SKU and no opening stock, the two fields
// whose presence changes what may be offered after a lost reply; tests needing them set them on a
// copy.
const IsiPart busi{.nama = QStringLiteral("Busi Iridium"), .hargaBeli = 65000, .hargaJual = 98000};
const IsiPelanggan budi{
    .nama = QStringLiteral("Budi"), .telepon = QStringLiteral("0812-3456-7890"), .idTier = 1};

} // namespace

class UjiMasterRepo : public QObject {
    Q_OBJECT
    LayananUji u;
    TokoMaster toko;

    // Counts everything but GET since the log was last cleared. The guard's own look at the server
    // consists of reads, so those do not blur how many changes were sent.
    qsizetype jumlahTulis() const {
        const QList<PermintaanTercatat> &log = u.server.log();
        return std::count_if(log.cbegin(), log.cend(),
                             [](const PermintaanTercatat &p) { return p.metode != "GET"; });
    }

    // The first write gets no readable reply; the second goes through the same guard. Its
    // end; when it asked, the user's answer `jawab` ("baru": save anew, "ke": save the
    // second input into the record offered) is sent as well.
    template <typename R>
    kiriman::Hasil<std::optional<R>>
    duaKali(master_repo::PenjagaRekaman<R> p, master_repo::TulisMaster<R> pertama,
            master_repo::TulisMaster<R> kedua, Putus putus, const QString &jawab) {
        // The setting has to hit the first write alone: the rows that expect a second write also
        // expect that one to get through.
        toko.putus = putus;
        const ApiException e = galatApi(p.simpan(pertama));
        // Without an uncertain first result the rest would test an ordinary second save, so the
        // helper stops with an exception instead of going on.
        if (e.code != u"hasil_tidak_pasti")
            throw std::logic_error("kiriman pertama tidak ragu");
        const kiriman::Hasil<std::optional<R>> h = tunggu(p.simpan(kedua));
        // Giving the second input the id of the record found turns a create into an update, which
        // is why the caller can look for a PUT to that id afterwards.
        if (h.akhir == kiriman::Akhir::perluPilih && jawab == u"ke")
            kedua.simpan->id = h.rekaman->id;
        // The extra argument tells the guard that the user has answered, so it does not ask again.
        // An empty answer leaves the question open, and the write count then shows that nothing
        // went out meanwhile.
        if (h.akhir == kiriman::Akhir::perluPilih && !jawab.isEmpty())
            tunggu(p.simpan(kedua, true));
        // Returns the outcome of the second press, not that of the answer, because the rows
        // describe the question; the effect of the answer is checked through the writes and the
        // stored records.
        return h;
    }
    template <typename R, typename Isi>
    kiriman::Hasil<std::optional<R>> simpanDuaKali(Isi pertama, Isi kedua, Putus putus,
                                                   const QString &jawab) {
        // A fresh guard for each row, used for both presses. Two guards would not share what the
        // first one learned about the lost write.
        return duaKali<R>(master_repo::penjagaRekaman<R>(), {.simpan = pertama}, {.simpan = kedua},
                          putus, jawab);
    }

private Q_SLOTS:
    void initTestCase() { u.pasang(QStringLiteral("Brenvik POS uji master_repo")); }
    void init() {
        // Emptied along with the request log, so that an uncertain attempt noted by one test
        // cannot influence the guard in the next.
        uji::jurnalKosong();
        u.server.bersihkanLog();
    }
    void cleanup() { QVERIFY(putarSampai(LayananUji::sepi)); }

    void barisPermintaan_data() {
        QTest::addColumn<Operasi>("op");
        QTest::addColumn<QByteArray>("metode");
        QTest::addColumn<QString>("jalur");
        QTest::addColumn<QString>("kueri");
        QTest::addColumn<QByteArray>("jawaban");
        const QByteArray status = R"({"is_active":1})";
        // The search text is trimmed first, and if nothing is left the q parameter is dropped
        // altogether, not sent empty.
        QTest::newRow("part: cari spasi saja tanpa q") << abaikan<HalamanMaster<PartMaster>>([] {
            return repo()->daftarPart(1, std::nullopt, QStringLiteral("   "));
        }) << QByteArray("GET") << "/master/parts"
                                                       << "page=1&page_size=25" << halamanKosong;
        // Queries are compared as whole strings, so their order is part of the expectation: q,
        // page, page_size, then the filter. The text " rem " arrives as q=rem.
        QTest::newRow("jasa: halaman 2, kategori 3, rem")
            << abaikan<HalamanMaster<JasaMaster>>(
                   [] { return repo()->daftarJasa(2, 3, QStringLiteral(" rem ")); })
            << QByteArray("GET") << "/master/services"
            << "q=rem&page=2&page_size=25&category_id=3" << halamanKosong;
        // An unescaped & would end q early and start a new parameter. It has to arrive as %26,
        // with the spaces written as +.
        QTest::newRow("part: spasi dan & dikodekan") << abaikan<HalamanMaster<PartMaster>>([] {
            return repo()->daftarPart(1, std::nullopt, QStringLiteral("oli & filter"));
        }) << QByteArray("GET") << "/master/parts"
                                                     << "q=oli+%26+filter&page=1&page_size=25"
                                                     << halamanKosong;
        QTest::newRow("pelanggan: nonaktif sesudah page_size")
            << abaikan<HalamanMaster<PelangganMaster>>([] {
                   return repo()->daftarPelanggan(1, QStringLiteral("budi"),
                                                  QStringLiteral("nonaktif"));
               })
            << QByteArray("GET") << "/master/customers"
            << "q=budi&page=1&page_size=25&status=nonaktif" << halamanKosong;
        QTest::newRow("pelanggan: tanpa saring tanpa status")
            << abaikan<HalamanMaster<PelangganMaster>>(
                   [] { return repo()->daftarPelanggan(3, QString(), std::nullopt); })
            << QByteArray("GET") << "/master/customers"
            << "page=3&page_size=25" << halamanKosong;
        QTest::newRow("kategori jasa")
            << abaikan<QList<Pilihan>>([] { return repo()->kategori(QStringLiteral("jasa")); })
            << QByteArray("GET") << "/master/categories"
            << "type=jasa" << QByteArray("[]");
        QTest::newRow("satuan") << abaikan<QList<Pilihan>>([] { return repo()->satuan(); })
                                << QByteArray("GET") << "/master/units" << QString()
                                << QByteArray("[]");
        QTest::newRow("tier") << abaikan<QList<Pilihan>>([] { return repo()->tipePelanggan(); })
                              << QByteArray("GET") << "/master/customer-tiers" << QString()
                              << QByteArray("[]");
        // The status requests carry no wanted state, neither in the query nor in a body; the new
        // state is read from the reply.
        QTest::newRow("status part")
            << abaikan<bool>([] { return repo()->ubahStatusPart(7); }) << QByteArray("POST")
            << "/master/parts/7/status" << QString() << status;
        QTest::newRow("status jasa")
            << abaikan<bool>([] { return repo()->ubahStatusJasa(8); }) << QByteArray("POST")
            << "/master/services/8/status" << QString() << status;
        QTest::newRow("status pelanggan")
            << abaikan<bool>([] { return repo()->ubahStatusPelanggan(9); }) << QByteArray("POST")
            << "/master/customers/9/status" << QString() << status;
        // A deletion has no result, so a reply whose data is null must be accepted and not taken
        // for a wrong shape.
        QTest::newRow("hapus part")
            << Operasi([] { return repo()->hapusPart(7); }) << QByteArray("DELETE")
            << "/master/parts/7" << QString() << QByteArray("null");
        QTest::newRow("hapus jasa")
            << Operasi([] { return repo()->hapusJasa(8); }) << QByteArray("DELETE")
            << "/master/services/8" << QString() << QByteArray("null");
        QTest::newRow("hapus pelanggan")
            << Operasi([] { return repo()->hapusPelanggan(9); }) << QByteArray("DELETE")
            << "/master/customers/9" << QString() << QByteArray("null");
    }
    void barisPermintaan() {
        QFETCH(Operasi, op);
        QFETCH(QByteArray, metode);
        QFETCH(QString, jalur);
        QFETCH(QString, kueri);
        QFETCH(QByteArray, jawaban);
        u.rute(metode, jalur, Jawaban::data(jawaban));
        tunggu(op());
        // Expects exactly one request on the path, so an operation that asked twice would not go
        // unnoticed. The empty body is checked for POST and DELETE as well as GET.
        const PermintaanTercatat p = u.satu(jalur);
        QCOMPARE(p.metode, metode);
        QCOMPARE(p.kueri, kueri);
        QVERIFY(p.badan.isEmpty());
    }

    void badan_data() {
        QTest::addColumn<Operasi>("op");
        QTest::addColumn<QByteArray>("metode");
        QTest::addColumn<QString>("jalur");
        QTest::addColumn<QByteArray>("badan");
        // Two kinds of absence differ here: a missing category is sent as null and a missing text
        // as "", while a blank SKU and an absent opening stock leave their keys out completely.
        // Texts are trimmed, so " 899 " becomes "899".
        QTest::newRow("part baru tanpa sku dan stok awal")
            << Operasi([] {
                   return repo()->simpanPart({.nama = QStringLiteral(" Filter Oli "),
                                              .sku = QStringLiteral("  "),
                                              .barcode = QStringLiteral(" 899 "),
                                              .idSatuan = 1,
                                              .merek = QStringLiteral(""),
                                              .hargaBeli = 32000,
                                              .hargaJual = 55000,
                                              .stokMin = 5,
                                              .lokasiRak = QStringLiteral(" A2 ")});
               })
            << QByteArray("POST") << "/master/parts"
            << QByteArray(R"({"name":"Filter Oli","barcode":"899","category_id":null,"unit_id":1,)"
                          R"("brand":"","cost_price":32000,"sell_price":55000,"min_stock":5,)"
                          R"("shelf_location":"A2"})");
        // With values present, sku and initial_stock come after the other keys, and the SKU is
        // trimmed to BSI-1.
        QTest::newRow("part baru dengan sku dan stok awal")
            << Operasi([] {
                   return repo()->simpanPart({.nama = QStringLiteral("Busi"),
                                              .sku = QStringLiteral(" BSI-1 "),
                                              .idKategori = 14,
                                              .hargaJual = 98000,
                                              .stokAwal = 16});
               })
            << QByteArray("POST") << "/master/parts"
            << QByteArray(R"({"name":"Busi","barcode":"","category_id":14,"unit_id":null,)"
                          R"("brand":"","cost_price":0,"sell_price":98000,"min_stock":0,)"
                          R"("shelf_location":"","sku":"BSI-1","initial_stock":16})");
        // An edit leaves out both the SKU and the opening stock even though the input holds them.
        // Sending them would ask the server to change fields that belong to the creation of a
        // part.
        QTest::newRow("ubah part tanpa sku dan stok awal")
            << Operasi([] {
                   return repo()->simpanPart({.id = 4,
                                              .nama = QStringLiteral("Busi"),
                                              .sku = QStringLiteral("BSI-2"),
                                              .hargaJual = 1,
                                              .stokAwal = 3});
               })
            << QByteArray("PUT") << "/master/parts/4"
            << QByteArray(R"({"name":"Busi","barcode":"","category_id":null,"unit_id":null,)"
                          R"("brand":"","cost_price":0,"sell_price":1,"min_stock":0,)"
                          R"("shelf_location":""})");
        // The commission is a fractional number, so the whole value 10 keeps its decimal form
        // while the prices stay plain integers. The commission type left out of the input goes out
        // as "persen".
        QTest::newRow("jasa baru: komisi 10 ditulis 10.0")
            << Operasi([] {
                   return repo()->simpanJasa({.nama = QStringLiteral(" Ganti \"Oli\" "),
                                              .idKategori = 1,
                                              .hargaMobil = 75000,
                                              .hargaMotor = 35000,
                                              .nilaiKomisi = 10});
               })
            << QByteArray("POST")
            << "/master/services"
            // Not a raw string: moc misreads a backslash inside one.
            << QByteArray("{\"name\":\"Ganti \\\"Oli\\\"\",\"category_id\":1,\"price_car\":75000,"
                          "\"price_moto\":35000,\"commission_type\":\"persen\","
                          "\"commission_value\":10.0}");
        QTest::newRow("ubah jasa: komisi 12,5 dan rupiah")
            << Operasi([] {
                   return repo()->simpanJasa({.id = 3,
                                              .nama = QStringLiteral("Kuras"),
                                              .tipeKomisi = QStringLiteral("nominal"),
                                              .nilaiKomisi = 12.5});
               })
            << QByteArray("PUT") << "/master/services/3"
            << QByteArray(R"({"name":"Kuras","category_id":null,"price_car":0,"price_moto":0,)"
                          R"("commission_type":"nominal","commission_value":12.5})");
        // The phone is trimmed at its ends but keeps its inner space; bringing it to one form is
        // left to the server. Saving a customer returns a value, so a coroutine is needed to await
        // it and drop it.
        QTest::newRow("pelanggan baru")
            << Operasi([]() -> QCoro::Task<void> {
                   co_await repo()->simpanPelanggan({.nama = QStringLiteral(" Budi "),
                                                     .telepon = QStringLiteral(" 0812 3456 "),
                                                     .idTier = 2,
                                                     .tipe = QStringLiteral("perusahaan"),
                                                     .alamat = QStringLiteral(" Jl. A "),
                                                     .catatan = QStringLiteral("")});
               })
            << QByteArray("POST") << "/master/customers"
            << QByteArray(R"({"name":"Budi","phone":"0812 3456","tier_id":2,)"
                          R"("customer_type":"perusahaan","address":"Jl. A","note":""})");
    }
    void badan() {
        QFETCH(Operasi, op);
        QFETCH(QByteArray, metode);
        QFETCH(QString, jalur);
        QFETCH(QByteArray, badan);
        // One reply serves creates and updates of all three kinds; what it says is not examined
        // here, just that each save can finish with it.
        u.rute(metode, jalur, Jawaban::data(R"({"id":5})"));
        tunggu(op());
        const PermintaanTercatat p = u.satu(jalur);
        QCOMPARE(p.metode, metode);
        // Compares raw bytes, not parsed JSON, since parsing would hide the order of keys and the
        // difference between 10 and 10.0.
        QCOMPARE(p.badan, badan);
    }

    void jawabanStatus_data() {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<int>("part");      // 1 true, 0 false, -1 fails
        QTest::addColumn<int>("pelanggan"); // as above
        // Just the number 1 means active, and 1.0 counts as the same number; 0 and 2 both read as
        // inactive.
        QTest::newRow("1") << QByteArray(R"({"is_active":1})") << 1 << 1;
        QTest::newRow("1.0") << QByteArray(R"({"is_active":1.0})") << 1 << 1;
        QTest::newRow("0") << QByteArray(R"({"is_active":0})") << 0 << 0;
        QTest::newRow("2") << QByteArray(R"({"is_active":2})") << 0 << 0;
        // The two readers differ from here on: a value that is not a number, or none at all, is an
        // error for a part but reads as inactive for a customer. A reply that is no object fails
        // for both.
        QTest::newRow("true") << QByteArray(R"({"is_active":true})") << -1 << 0;
        QTest::newRow("tidak ada") << QByteArray(R"({})") << -1 << 0;
        QTest::newRow("bukan objek") << QByteArray("[1]") << -1 << -1;
    }
    void jawabanStatus() {
        QFETCH(QByteArray, data);
        QFETCH(int, part);
        QFETCH(int, pelanggan);
        u.rute("POST", QStringLiteral("/master/parts/1/status"), Jawaban::data(data));
        u.rute("POST", QStringLiteral("/master/customers/1/status"), Jawaban::data(data));
        // Folds the three outcomes into the numbers of the table. It catches the reading error
        // alone, so a refused or broken request would end the test and not pass as -1.
        const auto hasil = [](QCoro::Task<bool> t) {
            try {
                return tunggu(std::move(t)) ? 1 : 0;
            } catch (const GalatBaca &) {
                return -1;
            }
        };
        QCOMPARE(hasil(repo()->ubahStatusPart(1)), part);
        QCOMPARE(hasil(repo()->ubahStatusPelanggan(1)), pelanggan);
    }

    void simpanPelangganBalasan() {
        // The id is written as 41.0 on purpose: a whole number with a decimal part must still be
        // read as 41.
        u.rute("POST", QStringLiteral("/master/customers"), Jawaban::data(R"({"id":41.0})"));
        u.rute("PUT", QStringLiteral("/master/customers/41"), Jawaban::data(R"({"id":41})"));
        const IsiPelanggan isi{.nama = QStringLiteral(" Sari "),
                               .telepon = QStringLiteral(" 0813-1111-2222 "),
                               .idTier = 3,
                               .alamat = QStringLiteral("Jl. B")};
        const std::optional<PelangganMaster> baru = tunggu(repo()->simpanPelanggan(isi));
        QVERIFY(baru);
        // The reply holds nothing but the id, so the record is put together from that and the
        // trimmed input. The phone keeps its hyphens, as it was sent.
        QCOMPARE(*baru, (PelangganMaster{.id = 41,
                                         .nama = QStringLiteral("Sari"),
                                         .telepon = QStringLiteral("0813-1111-2222"),
                                         .idTier = 3}));
        IsiPelanggan ubah = isi;
        ubah.id = 41;
        // An edit yields no record even though the reply has an id: callers must treat an empty
        // result as a normal end of an edit, not as a failure.
        QVERIFY(!tunggu(repo()->simpanPelanggan(ubah)));
    }

    void bentukSalah_data() {
        QTest::addColumn<QString>("jalur");
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<Operasi>("op");
        const Operasi part = abaikan<HalamanMaster<PartMaster>>(
            [] { return repo()->daftarPart(1, std::nullopt, QString()); });
        const Operasi satuan = abaikan<QList<Pilihan>>([] { return repo()->satuan(); });
        const QString jp = QStringLiteral("/master/parts");
        const QString js = QStringLiteral("/master/units");
        // The first five rows break the page wrapper or one of its rows, the last four a plain
        // list of choices. Both readers must reject the whole reply instead of skipping the bad
        // part.
        QTest::newRow("halaman bukan objek") << jp << QByteArray("[]") << part;
        QTest::newRow("tanpa total")
            << jp << QByteArray(R"({"rows":[],"page":1,"page_size":25})") << part;
        QTest::newRow("tanpa page")
            << jp << QByteArray(R"({"rows":[],"total":0,"page_size":25})") << part;
        QTest::newRow("rows bukan daftar")
            << jp << QByteArray(R"({"rows":{},"total":0,"page":1,"page_size":25})") << part;
        QTest::newRow("baris bukan objek")
            << jp << QByteArray(R"({"rows":[3],"total":1,"page":1,"page_size":25})") << part;
        QTest::newRow("pilihan bukan daftar") << js << QByteArray(R"({"id":1})") << satuan;
        QTest::newRow("pilihan bukan objek") << js << QByteArray(R"([1])") << satuan;
        QTest::newRow("pilihan tanpa name") << js << QByteArray(R"([{"id":1}])") << satuan;
        // A number written as text is not converted.
        QTest::newRow("pilihan id teks")
            << js << QByteArray(R"([{"id":"1","name":"pcs"}])") << satuan;
    }
    void bentukSalah() {
        QFETCH(QString, jalur);
        QFETCH(QByteArray, data);
        QFETCH(Operasi, op);
        u.rute("GET", jalur, Jawaban::data(data));
        // The request itself succeeds here, so the failure has to be the reading error and not an
        // ApiException; callers tell the two apart by type.
        QVERIFY_THROWS_EXCEPTION(GalatBaca, tunggu(op()));
    }

    void halamanDibaca() {
        // Fractions in whole-number fields are cut, not rounded: the id 2.7 becomes 2, the total
        // 41.9 becomes 41 and the page size 25.5 becomes 25. The commission is fractional by
        // nature and keeps 12.5. The order of the list is the server's.
        u.rute("GET", QStringLiteral("/master/units"),
               Jawaban::data(R"([{"id":2.7,"name":"set"},{"id":1,"name":"pcs"}])"));
        QCOMPARE(tunggu(repo()->satuan()),
                 (QList<Pilihan>{{.id = 2, .nama = QStringLiteral("set")},
                                 {.id = 1, .nama = QStringLiteral("pcs")}}));
        u.rute("GET", QStringLiteral("/master/services"),
               Jawaban::data(R"({"rows":[{"id":3,"name":"Kuras","commission_value":12.5}],)"
                             R"("total":41.9,"page":2,"page_size":25.5})"));
        const HalamanMaster<JasaMaster> h = tunggu(repo()->daftarJasa(2, std::nullopt, QString()));
        QCOMPARE(h.total, 41);
        QCOMPARE(h.ukuranHalaman, 25);
        QCOMPARE(h.rows.size(), 1);
        QCOMPARE(h.rows.first().nilaiKomisi, 12.5);
    }

    // A refusal reaches the caller as the server sent it; nothing is retried.
    void penolakanUtuh() {
        u.rute("DELETE", QStringLiteral("/master/parts/2"),
               Jawaban::galat(409, QStringLiteral("dipakai"), QStringLiteral("Part dipakai.")));
        try {
            tunggu(repo()->hapusPart(2));
            // Reached when the deletion went through, which would otherwise let the test end
            // without having checked any refusal.
            QFAIL("tidak gagal");
        } catch (const ApiException &e) {
            QCOMPARE(e.status, 409);
            QCOMPARE(e.code, QStringLiteral("dipakai"));
            QCOMPARE(e.message, QStringLiteral("Part dipakai."));
        }
        QCOMPARE(u.log(QStringLiteral("/master/parts/2")).size(), 1);
    }

    // A write whose reply was lost, and the next write on the record through its one
    // guard: no second record, none lost, no change dropped; the question tells what the
    // check found and offers only what the server takes.
    void tekanLagiSetelahBalasanHilang_data() {
        // Selects the branch in the test body by its exact text. A new name needs a branch there
        // too, or the outcome stays at its default value and no write is sent.
        QTest::addColumn<QString>("apa");
        // Enum values travel through the table as int, which spares declaring them as meta-types;
        // the test body converts this one back.
        QTest::addColumn<int>("putus");
        QTest::addColumn<bool>("lama");      // an older record of the same name or phone
        QTest::addColumn<bool>("diubah");    // the input changed before the second press
        QTest::addColumn<QString>("jawab");  // the answer to a question: "", "baru", "ke"
        QTest::addColumn<int>("akhir");      // kiriman::Akhir of the second press
        QTest::addColumn<int>("temuan");     // what the question is about, with perluPilih
        QTest::addColumn<bool>("bolehBaru"); // "Simpan sebagai baru" offered, with perluPilih
        QTest::addColumn<int>("tulis");      // writes sent in all
        QTest::addColumn<int>("rekaman");    // records at the end
        // The three ends differ in what the second press did: sudah found the earlier write done
        // and sent nothing, kirim sent the second write, and pilih stopped to ask. So sudah goes
        // with one write in all and kirim with two.
        const int sudah = int(kiriman::Akhir::sudahAda);
        const int kirim = int(kiriman::Akhir::terkirim);
        const int pilih = int(kiriman::Akhir::perluPilih);
        const int mungkin = int(kiriman::Temuan::mungkin);
        const int namaSama = int(kiriman::Temuan::namaSama);
        const int sesudah = int(Putus::sesudah);
        const int sebelum = int(Putus::sebelum);
        // A new part: nothing tells it from an older one, so it is offered, never taken.
        QTest::newRow("part baru, tersimpan lalu putus")
            << "part baru" << sesudah << false << false << "" << pilih << mungkin << true << 1 << 1;
        // Here a reply does arrive, but it cannot be read. The outcome is as uncertain as with a
        // cut connection, so the same question is expected.
        QTest::newRow("part baru, 201 bukan JSON")
            << "part baru" << int(Putus::bukanJson) << false << false << "" << pilih << mungkin
            << true << 1 << 1;
        // Nothing was stored, so the check finds no candidate and the second press may send at
        // once: two writes, one record. The -1 marks rows without a question, where the finding is
        // not compared.
        QTest::newRow("part baru, putus sebelum tersimpan")
            << "part baru" << sebelum << false << false << "" << kirim << -1 << true << 2 << 1;
        // The older part only shares the name: saving anew saves the new one.
        QTest::newRow("part baru, part lama senama")
            << "part baru" << sebelum << true << false << "baru" << pilih << namaSama << true << 2
            << 2;
        // A price corrected after the lost reply goes into the part it made, not a second
        // part that would count its opening stock again.
        QTest::newRow("part baru, tersimpan, harga dikoreksi")
            << "part baru" << sesudah << false << true << "ke" << pilih << mungkin << true << 2
            << 1;
        // The server keeps one part per SKU: no second one is offered; a part that only
        // shares the typed SKU is not asked about: the save goes out, and the server's
        // refusal (which this one does not make) tells of it.
        QTest::newRow("part ber-SKU, tersimpan lalu putus")
            << "part ber-SKU" << sesudah << false << false << "" << pilih << mungkin << false << 1
            << 1;
        QTest::newRow("part ber-SKU, part lain ber-SKU sama")
            << "part ber-SKU" << sebelum << true << false << "" << kirim << -1 << true << 2 << 2;
        // The stored part already holds all that the edit asks for, so sending it again would
        // change nothing and the press ends without a write.
        QTest::newRow("ubah part, tersimpan lalu putus")
            << "ubah part" << sesudah << true << false << "" << sudah << -1 << true << 1 << 1;
        // The first edit arrived with a price of 98000, but the second press wants 99000. The
        // check sees the difference and sends it, still into the same single record.
        QTest::newRow("ubah part, diubah lagi")
            << "ubah part" << sesudah << true << true << "" << kirim << -1 << true << 2 << 1;
        QTest::newRow("ubah part, putus sebelum tersimpan")
            << "ubah part" << sebelum << true << false << "" << kirim << -1 << true << 2 << 1;
        // The part is gone when the guard looks, which for a deletion means success. If it is
        // still there, as in the next row, the deletion is sent once more.
        QTest::newRow("hapus part, terhapus lalu putus")
            << "hapus part" << sesudah << true << false << "" << sudah << -1 << true << 1 << 0;
        QTest::newRow("hapus part, putus sebelum terhapus")
            << "hapus part" << sebelum << true << false << "" << kirim << -1 << true << 2 << 0;
        // One guard per record: a save after a lost deletion checks first.
        QTest::newRow("hapus lalu simpan, terhapus")
            << "hapus lalu simpan" << sesudah << true << false << "" << sudah << -1 << true << 1
            << 0;
        // The part survived, so the save of it can go out as usual: the lost deletion counts as
        // the first write, the save as the second, and one record is left.
        QTest::newRow("hapus lalu simpan, putus sebelum terhapus")
            << "hapus lalu simpan" << sebelum << true << false << "" << kirim << -1 << true << 2
            << 1;
        // The lost edit turns out to be stored, but the second press asks for something else, so
        // finding the edit does not settle it and the deletion is still sent.
        QTest::newRow("ubah lalu hapus, tersimpan lalu putus")
            << "ubah lalu hapus" << sesudah << true << false << "" << kirim << -1 << true << 2 << 0;
        // A service named like another with other prices: the question does not claim it.
        QTest::newRow("jasa baru, jasa lama senama")
            << "jasa baru" << sebelum << true << false << "baru" << pilih << namaSama << true << 2
            << 2;
        // A second service beside the one holding all that was sent would list it twice.
        QTest::newRow("jasa baru, tersimpan lalu putus")
            << "jasa baru" << sesudah << true << false << "" << pilih << mungkin << false << 1 << 2;
        // Customers are found by the phone, however it is written (the second press writes
        // it otherwise); the register keeps one customer per phone.
        QTest::newRow("pelanggan baru, tersimpan lalu putus")
            << "pelanggan baru" << sesudah << false << true << "" << pilih << mungkin << false << 1
            << 1;
        // No customer with this phone is found, so there is nothing to ask about and the second
        // press creates the customer.
        QTest::newRow("pelanggan baru, putus sebelum tersimpan")
            << "pelanggan baru" << sebelum << false << false << "" << kirim << -1 << true << 2 << 1;
        // The phone corrected after the lost save: the customer the attempt made is offered
        // the correction, never a second customer beside them.
        QTest::newRow("pelanggan baru, HP dikoreksi")
            << "pelanggan dikoreksi" << sesudah << false << true << "ke" << pilih << mungkin
            << false << 2 << 1;
        // A second part beside the one made would count the opening stock again.
        QTest::newRow("part berstok, tersimpan lalu putus")
            << "part berstok" << sesudah << false << false << "" << pilih << mungkin << false << 1
            << 1;
    }
    void tekanLagiSetelahBalasanHilang() {
        QFETCH(QString, apa);
        QFETCH(int, putus);
        QFETCH(bool, lama);
        QFETCH(bool, diubah);
        QFETCH(QString, jawab);
        QFETCH(int, akhir);
        QFETCH(int, temuan);
        QFETCH(bool, bolehBaru);
        QFETCH(int, tulis);
        QFETCH(int, rekaman);
        // The store must be empty before its routes are installed and before any older record is
        // added, since the ids expected below count from a new store.
        toko = {};
        toko.pasang(u);
        // The first record of a new store gets number 110. An older part added with the pattern
        // BSI-%1 therefore ends up with exactly this SKU, which gives the clash that its row
        // needs.
        IsiPart bersku = busi;
        bersku.sku = QStringLiteral("BSI-110");
        const IsiJasa tuneUp{.nama = QStringLiteral("Tune Up"), .hargaMobil = 250000};
        // The older service costs 300000 against 250000 in the new input. With equal prices the
        // check could not tell the two apart, and the finding would be a possible match, not a
        // mere namesake.
        if (lama && apa == u"jasa baru") {
            toko.tambah(toko.jasa, {{"name", tuneUp.nama}, {"price_car", 300000}},
                        QStringLiteral("code"), QStringLiteral("JS-%1"));
        } else if (lama) {
            // The older part starts at 90000 while the input says 98000. That gap is what lets the
            // check see whether an edit to 98000 has arrived. Adding it here goes past the server,
            // so it does not count as a write.
            toko.tambah(
                toko.part, {{"name", busi.nama}, {"sell_price", 90000}}, QStringLiteral("sku"),
                apa == u"part ber-SKU" ? QStringLiteral("BSI-%1") : QStringLiteral("PT-%1"));
        }
        const Putus p = Putus(putus);
        IsiPart ubah = busi;
        // Points at the older part, so this input makes sense just in rows that have one.
        ubah.id = 110;
        IsiPart lagi = ubah;
        lagi.hargaJual = diubah ? 99000 : ubah.hargaJual;
        // The corrected price for a new part. It has no id, unlike the edit above, because the
        // form does not know yet which record the lost save made.
        IsiPart koreksi = busi;
        koreksi.hargaJual = diubah ? 99000 : busi.hargaJual;
        using TulisPart = master_repo::TulisMaster<PartMaster>;
        // Reads the first part as it is stored at the moment of the call, so there must be one.
        // The deletion branches call it while building their arguments, before the first write has
        // emptied the list.
        const auto tersimpan = [this] { return PartMaster::dariJson(toko.part.first()); };
        kiriman::Hasil<std::optional<PartMaster>> part{};
        kiriman::Akhir hasil{};
        kiriman::Pertanyaan tanya{};
        IsiPart berstok = busi;
        // An opening stock is what separates this row from the plain new part: with it, saving a
        // second part must not be offered.
        berstok.stokAwal = 12;
        if (apa == u"part baru" || apa == u"part ber-SKU" || apa == u"part berstok") {
            const IsiPart isi = apa == u"part baru"      ? busi
                                : apa == u"part ber-SKU" ? bersku
                                                         : berstok;
            // The plain new part may change between the presses; the parts with an SKU or an
            // opening stock are sent the same way twice.
            IsiPart kedua = apa == u"part baru" ? koreksi : isi;
            part = simpanDuaKali<PartMaster>(isi, kedua, p, jawab);
        } else if (apa == u"ubah part") {
            part = simpanDuaKali<PartMaster>(ubah, lagi, p, jawab);
        } else if (apa == u"hapus part") {
            // Both writes are built before either is sent, so the second still carries the part as
            // it was before the deletion.
            part = duaKali<PartMaster>(master_repo::penjagaRekaman<PartMaster>(),
                                       TulisPart{.hapus = tersimpan()},
                                       TulisPart{.hapus = tersimpan()}, p, jawab);
        } else if (apa == u"hapus lalu simpan") {
            part = duaKali<PartMaster>(master_repo::penjagaRekaman<PartMaster>(),
                                       TulisPart{.hapus = tersimpan()}, TulisPart{.simpan = ubah},
                                       p, jawab);
        } else if (apa == u"ubah lalu hapus") {
            part = duaKali<PartMaster>(master_repo::penjagaRekaman<PartMaster>(),
                                       TulisPart{.simpan = ubah}, TulisPart{.hapus = tersimpan()},
                                       p, jawab);
        }
        // Taken over first for the part branches; the service and customer branches below replace
        // both values, since their results have another type.
        hasil = part.akhir;
        tanya = part.pertanyaan;
        if (apa == u"jasa baru") {
            const auto h = simpanDuaKali<JasaMaster>(tuneUp, tuneUp, p, jawab);
            hasil = h.akhir;
            tanya = h.pertanyaan;
        } else if (apa == u"pelanggan baru" || apa == u"pelanggan dikoreksi") {
            IsiPelanggan kedua = budi;
            // In the first case the number is the same with other separators; in the second its
            // last digit changes from 0 to 9, so a search for the new phone alone would miss the
            // customer already made.
            kedua.telepon = apa == u"pelanggan baru" ? QStringLiteral("0812 3456 7890")
                                                     : QStringLiteral("0812-3456-7899");
            const auto h = simpanDuaKali<PelangganMaster>(budi, kedua, p, jawab);
            hasil = h.akhir;
            tanya = h.pertanyaan;
        }
        QCOMPARE(int(hasil), akhir);
        if (hasil == kiriman::Akhir::perluPilih) {
            QCOMPARE(int(tanya.temuan), temuan);
            QCOMPARE(tanya.tawarBaru(), bolehBaru);
            // Saving into the record found is offered exactly when the second input differs from
            // the first. With equal inputs there would be nothing to write into it.
            QCOMPARE(tanya.tawarSimpanKe(), diubah);
        }
        QCOMPARE(jumlahTulis(), tulis);
        // Each row works with one kind, so the lists of the other two are empty and the sum is the
        // number of records of that kind.
        QCOMPARE(toko.part.size() + toko.jasa.size() + toko.pelanggan.size(), rekaman);
        if (jawab == u"ke" && apa == u"pelanggan dikoreksi") {
            // The correction has to arrive as an update of the customer made by the lost save. One
            // PUT to 110 and the new phone on the first customer show that it did.
            QCOMPARE(u.jumlah("PUT", QStringLiteral("/master/customers/110")), 1);
            QCOMPARE(toko.pelanggan.first().value(u"phone").toString(),
                     QStringLiteral("0812-3456-7899"));
        } else if (jawab == u"ke") {
            QCOMPARE(u.jumlah("PUT", QStringLiteral("/master/parts/110")), 1);
            // Shows that the answer carried the corrected price of 99000, not the 98000 of the
            // lost attempt.
            QCOMPARE(tersimpan().hargaJual, 99000);
        }
    }

    // A phone as the register keeps it, however it is written.
    void teleponNormal_data() {
        QTest::addColumn<QString>("teks");
        QTest::addColumn<QString>("hasil");
        // The expected values show the steps: everything but digits is dropped, a leading 62 is
        // replaced by 0, a missing zero is added and surplus ones are removed. So 62-812-5550-0003
        // gives 081255500003 and 00812 5550 gives 08125550.
        QTest::newRow("bertanda hubung") << "0812-3456-7890"
                                         << "081234567890";
        QTest::newRow("kode negara dengan plus") << "+62 812 5550 0003"
                                                 << "081255500003";
        QTest::newRow("kode negara tanpa plus") << "62-812-5550-0003"
                                                << "081255500003";
        QTest::newRow("tanpa nol") << "812 5550 0003"
                                   << "081255500003";
        QTest::newRow("nol berlebih") << "00812 5550"
                                      << "08125550";
        // Without any digit the result stays empty; no zero is put in front, as that would make a
        // number out of nothing.
        QTest::newRow("tanpa angka") << " - "
                                     << "";
    }
    void teleponNormal() {
        QFETCH(QString, teks);
        QFETCH(QString, hasil);
        QCOMPARE(master_repo::teleponNormal(teks), hasil);
    }

    // The check after a lost save of a customer searches the phone as the server keeps it (a
    // leading country code read as 0), so it finds the customer the attempt made, written as
    // the server writes phones, and sends no second one.
    void cekPelangganIkutTeleponServer_data() {
        QTest::addColumn<QString>("telepon");
        QTest::newRow("+62 berspasi") << "+62 812 5550 0003";
        QTest::newRow("62 bertanda hubung") << "62-812-5550-0003";
        QTest::newRow("0 berspasi") << "0812 5550 0003";
    }
    void cekPelangganIkutTeleponServer() {
        QFETCH(QString, telepon);
        toko = {};
        toko.pasang(u);
        IsiPelanggan isi = budi;
        isi.telepon = telepon;
        master_repo::PenjagaRekaman<PelangganMaster> p =
            master_repo::penjagaRekaman<PelangganMaster>();
        // The customer is stored and just the reply is lost, so the later check has something to
        // find.
        toko.putus = Putus::sesudah;
        QCOMPARE(galatApi(p.simpan({.simpan = isi})).code, QStringLiteral("hasil_tidak_pasti"));
        QCOMPARE(toko.pelanggan.size(), 1);
        // The store keeps the phone as typed, so it is rewritten here in the form the real
        // register uses. A search for the typed text would now miss it.
        toko.pelanggan.first().insert(QStringLiteral("phone"), QStringLiteral("081255500003"));
        // Cleared between the presses, so the write count and the first search below belong to the
        // second press alone.
        u.server.bersihkanLog();
        const kiriman::Hasil<std::optional<PelangganMaster>> h = tunggu(p.simpan({.simpan = isi}));
        // Asking and reporting the record as present are both acceptable here; what must not
        // happen is a second customer being sent.
        QVERIFY(h.akhir != kiriman::Akhir::terkirim);
        QCOMPARE(jumlahTulis(), 0);
        QCOMPARE(toko.pelanggan.size(), 1);
        const QList<PermintaanTercatat> cari = u.log(QStringLiteral("/master/customers"));
        QVERIFY(!cari.isEmpty());
        // Looks at the first search, as this is the one that must use the normal form. The actual
        // query is printed when it fails, which shows what was searched instead.
        QVERIFY2(cari.first().kueri.contains(u"q=081255500003"), qPrintable(cari.first().kueri));
    }

    // The texts of a lost reply fit the write, and a check that cannot read the server
    // keeps the warning of the write it is about.
    void teksSesuaiTulisan_data() {
        QTest::addColumn<bool>("hapus");
        QTest::addColumn<QString>("teks");
        QTest::addColumn<QString>("belumDiperiksa");
        QTest::newRow("simpan")
            << false
            << "Jawaban server tidak sampai atau tidak dapat dibaca. Data mungkin sudah "
               "tersimpan; server diperiksa dulu sebelum apa pun dikirim lagi."
            << "Server belum dapat diperiksa. Data mungkin sudah tersimpan; tekan lagi untuk "
               "memeriksanya sebelum apa pun dikirim.";
        QTest::newRow("hapus")
            << true
            << "Jawaban server tidak sampai atau tidak dapat dibaca. Data mungkin sudah "
               "terhapus; server diperiksa dulu sebelum apa pun dikirim lagi."
            << "Server belum dapat diperiksa. Data mungkin sudah terhapus; tekan lagi untuk "
               "memeriksanya sebelum apa pun dikirim.";
    }
    void teksSesuaiTulisan() {
        QFETCH(bool, hapus);
        QFETCH(QString, teks);
        QFETCH(QString, belumDiperiksa);
        toko = {};
        toko.pasang(u);
        toko.tambah(toko.part, {{"name", busi.nama}, {"sell_price", 98000}}, QStringLiteral("sku"),
                    QStringLiteral("PT-%1"));
        using TulisPart = master_repo::TulisMaster<PartMaster>;
        // The save used for the second press in both rows, and for the first press in the row
        // without deletion. It points at the older part just added, which got id 110.
        IsiPart ubah = busi;
        ubah.id = 110;
        const TulisPart tulis = hapus ? TulisPart{.hapus = PartMaster::dariJson(toko.part.first())}
                                      : TulisPart{.simpan = ubah};
        master_repo::PenjagaRekaman<PartMaster> p = master_repo::penjagaRekaman<PartMaster>();
        // The reply comes but is not JSON, so the guard can neither confirm nor rule out the write
        // and has to warn.
        toko.putus = Putus::bukanJson;
        QCOMPARE(galatApi(p.simpan(tulis)).message, teks);
        Jawaban putus;
        putus.gangguan = Gangguan::putus;
        // Replaces the working list route with one that breaks the connection, so that the check
        // before the second press fails, not the write.
        u.rute("GET", QStringLiteral("/master/parts"), putus);
        // The save of the form now, whatever the write before.
        const ApiException e = galatApi(p.simpan(TulisPart{.simpan = ubah}));
        QVERIFY(kiriman::takPasti(std::make_exception_ptr(e)));
        // In the deletion row the second press is a save, yet the text must still speak of data
        // that may have been deleted, because that is the write in doubt.
        QCOMPARE(e.message, belumDiperiksa);
        // A failed check settles nothing: the guard stays in doubt, so the next press has to check
        // again. The single write in the log shows that the save was held back.
        QVERIFY(p.ragu());
        QCOMPARE(jumlahTulis(), 1);
    }

    // An attempt is named by its kind's word once, also when the name begins with it.
    void ringkasSekaliJenis_data() {
        QTest::addColumn<QString>("jenis");
        QTest::addColumn<QString>("nama");
        QTest::addColumn<QString>("ringkas");
        // The name is trimmed, and the kind's word is put in front with a capital letter.
        QTest::newRow("jasa") << "jasa"
                              << " Tune Up "
                              << "Jasa Tune Up";
        QTest::newRow("jasa berawalan jasa") << "jasa"
                                             << "Jasa Uji E"
                                             << "Jasa Uji E";
        // The word is recognised whatever its case, and the name then stays as typed, with its
        // small letter.
        QTest::newRow("jasa berawalan huruf kecil") << "jasa"
                                                    << "jasa spooring"
                                                    << "jasa spooring";
        // The match needs a whole word. "Jasamarga" just begins with the same letters, so the kind
        // is still put in front.
        QTest::newRow("jasa di awal kata lain") << "jasa"
                                                << "Jasamarga"
                                                << "Jasa Jasamarga";
        QTest::newRow("pelanggan") << "pelanggan"
                                   << "Pak Joko"
                                   << "Pelanggan Pak Joko";
        QTest::newRow("pelanggan berawalan pelanggan") << "pelanggan"
                                                       << "Pelanggan Uji B"
                                                       << "Pelanggan Uji B";
        QTest::newRow("part berawalan part") << "part"
                                             << "Part Uji"
                                             << "Part Uji";
        QTest::newRow("part") << "part"
                              << "Busi"
                              << "Part Busi";
    }
    void ringkasSekaliJenis() {
        QFETCH(QString, jenis);
        QFETCH(QString, nama);
        QFETCH(QString, ringkas);
        // The word comes from the type of the input, through the overload chosen, and not from a
        // parameter; the text column serves here just to pick that type.
        const QString hasil = jenis == u"jasa" ? master_repo::ringkas(IsiJasa{.nama = nama})
                              : jenis == u"pelanggan"
                                  ? master_repo::ringkas(IsiPelanggan{.nama = nama})
                                  : master_repo::ringkas(IsiPart{.nama = nama});
        QCOMPARE(hasil, ringkas);
    }

    // The repository is dropped at once; its request still ends and reports.
    void repoLepasSebelumBalasan() {
        // The delay of 150 ms makes sure that the reply comes well after the statement that starts
        // the request, when the caller no longer holds the repository.
        u.rute("POST", QStringLiteral("/master/services/5/status"),
               ServerApiUji::tunda(Jawaban::data(R"({"is_active":0})"), 150));
        // The shared pointer is a temporary that ends with this line while the task goes on. The
        // coroutine must therefore not depend on the repository once it waits, or reading the
        // reply would touch a destroyed object.
        QCoro::Task<bool> t = master_repo::masterRepo()->ubahStatusJasa(5);
        QCOMPARE(tunggu(std::move(t)), false);
    }
};

QTEST_GUILESS_MAIN(UjiMasterRepo)
#include "master_repo_test.moc"
