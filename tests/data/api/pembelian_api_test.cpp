// The purchase records and the server variant of the purchase repository against the
// loopback server: the readers' defaults and refusals, the payload's JSON, and the query
// or body of every call.

#include "data/api/pembelian_api.h"
#include "data/api/sesi.h"
#include "support/baca_uji.h"
#include "support/jurnal_uji.h"
#include "support/layanan_uji.h"
#include "support/toko_pembelian_uji.h"
#include "support/tulis_uji.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QScopeGuard>
#include <QTest>

using namespace uji;

// Data columns carry these types from the _data slots to QFETCH. The function types let a row hold
// a change to apply instead of a finished value.
Q_DECLARE_METATYPE(QJsonObject)
Q_DECLARE_METATYPE(std::function<void(QJsonObject &)>)
Q_DECLARE_METATYPE(std::function<void(FormPembelian &)>)

namespace {

// Text that does not parse, or whose top level is not an object, comes back as an empty object
// without an error, so a typo in a literal shows up only as a failed comparison.
QJsonObject json(const char *teks) {
    return QJsonDocument::fromJson(teks).object();
}

// Purpose, source of funds, account and attachment name are left out so that the reader has to
// supply them, and the fractions show which numbers are cut and which are rounded.
const char *detailLengkap = R"({"id":7.9,"code":"BL-1","status":"draft","items":[],
    "attachments":[{"id":3}],"shipping_cost":12.5,"limit":99.9,"total":1000})";

// The default makes 2 x 45000 = 90000, the amount quoted in the journal's report. Other quantities
// give a form of the same store whose lines differ, which is what the draft matching looks at.
FormPembelian formMaju(qint64 qty = 2) {
    return {
        .namaToko = QStringLiteral("Maju"),
        .idAkun = 1,
        .catatan = QStringLiteral("oli"),
        .barang = {{.idPart = 4, .nama = QStringLiteral("Oli"), .qty = qty, .hargaBeli = 45000}}};
}

using UbahLain = std::function<void(QJsonObject &)>;
using UbahForm = std::function<void(FormPembelian &)>;

// A line without a catalogue part, in the shape the server answers with ("name", not the
// "manual_name" that is sent). The change to the stored draft and the expected form are both built
// from it, so they cannot drift apart.
QJsonObject barisBusi() {
    return {{"part_id", QJsonValue::Null},
            {"name", "Busi"},
            {"unit_id", 1},
            {"qty", 4},
            {"cost_price", 20000}};
}

} // namespace

// Each test sets the routes it needs, or installs toko as the server's store, then calls the
// repository and reads the request log to see what was really sent. The log and the journal are
// emptied before each test, but toko and the routes are not, so a test that uses toko resets it
// first.
class UjiPembelianApi : public QObject {
    Q_OBJECT
    LayananUji u;
    // The purchases as the server holds them. Tests reach into it directly to play another desk,
    // to set its clock, or to break a save before or after it is stored.
    TokoPembelian toko;

    // Counts the requests other than GET on every path since the log was last cleared, so reads
    // made while checking a draft do not count as saves.
    qsizetype jumlahTulis() const {
        const QList<PermintaanTercatat> &log = u.server.log();
        return std::count_if(log.cbegin(), log.cend(),
                             [](const PermintaanTercatat &p) { return p.metode != "GET"; });
    }

    // The empty object stands for three cases: the path was not called, the body was empty, or the
    // body was "{}".
    QJsonObject badanTerakhir(const QString &jalur) const {
        const QList<PermintaanTercatat> log = u.log(jalur);
        return log.isEmpty() ? QJsonObject() : QJsonDocument::fromJson(log.last().badan).object();
    }

private Q_SLOTS:
    // The time zone is checked before anything else because ringkasDibaca compares local times:
    // 01:02 UTC is expected as 08:02, seven hours ahead.
    void initTestCase() {
        QVERIFY(zonaWaktu);
        u.pasang(QStringLiteral("Brenvik POS uji pembelian_api"));
    }

    // Runs before every data row as well, so an attempt one row leaves in doubt is not found by
    // the next one, and the counts of writes start from zero.
    void init() {
        uji::jurnalKosong();
        u.server.bersihkanLog();
    }

    // The id and the limit are cut (7.9 to 7, 99.9 to 99), while the shipping cost, an amount of
    // money, is rounded (12.5 to 13). A missing account stays empty instead of becoming 0.
    void detailDibacaDenganBawaan() {
        const PembelianDetail d = PembelianDetail::dariJson(json(detailLengkap));
        QCOMPARE(d.id, 7);
        QCOMPARE(d.keperluan, QStringLiteral("stok"));
        QCOMPARE(d.sumberDana, QStringLiteral("kas"));
        QCOMPARE(d.ongkosKirim, 13);
        QCOMPARE(d.batas, std::optional<qint64>(99));
        QCOMPARE(d.bukti, (QList<BuktiPembelian>{{3, QStringLiteral("bukti")}}));
        QCOMPARE(d.idAkun, std::nullopt);
        QVERIFY(d.draf());
    }

    void barisDibaca() {
        const BarisBelanja manual =
            BarisBelanja::dariJson(json(R"({"part_id":null,"qty":2.7,"cost_price":1500.5})"));
        // A null part_id marks a line typed by hand. The quantity is cut from 2.7 to 2, the price
        // rounded from 1500.5 to 1501, and the missing name is left empty without a refusal.
        QCOMPARE(manual, (BarisBelanja{.qty = 2, .hargaBeli = 1501}));
        const BarisBelanja katalog = BarisBelanja::dariJson(
            json(R"({"part_id":4,"name":"Oli","unit_id":1,"unit":"pcs","qty":1,"cost_price":9})"));
        QCOMPARE(katalog.idPart, std::optional<qint64>(4));
        QCOMPARE(katalog.satuan, QStringLiteral("pcs"));
    }

    // Rounded half away from zero; a price beyond qint64 is the nearest end, never a
    // wrapped sign that would make the purchase total negative.
    void hargaBeliDibulatkan_data() {
        QTest::addColumn<QByteArray>("harga");
        QTest::addColumn<qint64>("harap");
        QTest::newRow("biasa") << QByteArray("45000") << qint64(45000);
        QTest::newRow("pecahan") << QByteArray("-1500.5") << qint64(-1501);
        QTest::newRow("sangat besar") << QByteArray("1e19") << std::numeric_limits<qint64>::max();
        QTest::newRow("negatif sangat besar")
            << QByteArray("-1e19") << std::numeric_limits<qint64>::min();
    }
    // The price is pasted into the JSON as text, so it passes through the parser as it would in a
    // reply. 1e19 lies beyond the largest qint64, about 9.22e18, and so reaches the clamping.
    void hargaBeliDibulatkan() {
        QFETCH(QByteArray, harga);
        QFETCH(qint64, harap);
        const QByteArray baris = R"({"qty":1,"cost_price":)" + harga + "}";
        const BarisBelanja b = BarisBelanja::dariJson(json(baris.constData()));
        QCOMPARE(b.hargaBeli, harap);
    }

    void ringkasDibaca_data() {
        QTest::addColumn<QJsonObject>("o");
        QTest::addColumn<QString>("toko");
        QTest::addColumn<QString>("tanggal"); // local "yyyy-MM-dd HH:mm", or "-"
        QTest::newRow("lengkap") << json(R"({"id":1,"code":"A","status":"posted",
            "store_name":"Maju","purchased_at":"2026-03-14T01:02:00Z","total":10.5})")
                                 << QStringLiteral("Maju") << QStringLiteral("2026-03-14 08:02");
        QTest::newRow("tanpa toko, tanggal rusak")
            << json(R"({"id":1,"code":"A","status":"draft","purchased_at":"kemarin"})")
            << QString() << QStringLiteral("-");
    }
    // A date that cannot be read leaves the purchase without one, and a missing store name is
    // empty. Neither may cost the user the whole list.
    void ringkasDibaca() {
        QFETCH(QJsonObject, o);
        QFETCH(QString, toko);
        QFETCH(QString, tanggal);
        const PembelianRingkas r = PembelianRingkas::dariJson(o);
        QCOMPARE(r.namaToko, toko);
        QCOMPARE(r.tanggal ? r.tanggal->toString(QStringLiteral("yyyy-MM-dd HH:mm"))
                           : QStringLiteral("-"),
                 tanggal);
        QCOMPARE(r.keperluan, QStringLiteral("stok"));
    }

    // Each row breaks one thing that has no default: the list of lines, a numeric id, or the
    // quantity of a line. One bad line is enough to refuse the whole purchase, since its total
    // could no longer be relied on.
    void bentukLainDitolak_data() {
        QTest::addColumn<QJsonObject>("o");
        QTest::newRow("tanpa items") << json(R"({"id":1,"code":"A","status":"draft",
            "attachments":[]})");
        QTest::newRow("id teks") << json(R"({"id":"1","code":"A","status":"draft","items":[],
            "attachments":[]})");
        QTest::newRow("qty hilang") << json(R"({"id":1,"code":"A","status":"draft",
            "items":[{"cost_price":1}],"attachments":[]})");
    }
    void bentukLainDitolak() {
        QFETCH(QJsonObject, o);
        QVERIFY_THROWS_EXCEPTION(GalatBaca, PembelianDetail::dariJson(o));
    }

    // The account is written only when the money comes from an account and one is chosen.
    // "pribadi" drops the chosen account 2, so an account left over from an earlier choice in the
    // form is not sent.
    void formKeJson_data() {
        QTest::addColumn<QString>("sumber");
        QTest::addColumn<std::optional<qint64>>("akun");
        QTest::addColumn<QJsonValue>("ditulis"); // QJsonValue() is null
        QTest::newRow("pribadi dengan akun") << QStringLiteral("pribadi")
                                             << std::optional<qint64>(2) << QJsonValue();
        QTest::newRow("kas tanpa akun") << QStringLiteral("kas") << std::optional<qint64>()
                                        << QJsonValue();
        QTest::newRow("transfer") << QStringLiteral("transfer") << std::optional<qint64>(2)
                                  << QJsonValue(2);
    }
    void formKeJson() {
        QFETCH(QString, sumber);
        QFETCH(std::optional<qint64>, akun);
        QFETCH(QJsonValue, ditulis);
        const FormPembelian f{
            .namaToko = QStringLiteral("  Maju Jaya "),
            .sumberDana = sumber,
            .idAkun = akun,
            .noNota = QStringLiteral(" 88 "),
            .ongkosKirim = 5000,
            .catatan = QStringLiteral(" cepat "),
            .barang = {{.idPart = 4, .nama = QStringLiteral("Oli"), .idSatuan = 1, .qty = 2,
                        .hargaBeli = 45000},
                       {.nama = QStringLiteral("Baut"), .satuan = QStringLiteral("pcs"), .qty = 3,
                        .hargaBeli = 500}}};
        const QJsonObject o = f.keJson().objek();
        // The key has to be there even when its value is null: the payload says outright that
        // there is no account instead of leaving the key out.
        QVERIFY(o.contains(u"account_id"));
        QCOMPARE(o.value(u"account_id"), ditulis);
        QCOMPARE(o.value(u"store_name").toString(), QStringLiteral("Maju Jaya"));
        QCOMPARE(o.value(u"receipt_no").toString(), QStringLiteral("88"));
        QCOMPARE(o.value(u"note").toString(), QStringLiteral("cepat"));
        QCOMPARE(o.value(u"shipping_cost").toInteger(), 5000);
        // A catalogue line is sent by its part id alone, so its name and unit 1 are left out.
        QCOMPARE(o.value(u"items")[0].toObject(),
                 json(R"({"part_id":4,"qty":2,"cost_price":45000})"));
        // A line typed by hand sends its name as manual_name. The unit goes by id only, so the
        // text "pcs" without an id becomes null.
        QCOMPARE(o.value(u"items")[1].toObject(),
                 json(R"({"manual_name":"Baut","unit_id":null,"qty":3,"cost_price":500})"));
    }

    // kaliTambah multiplies the first two numbers and adds the third, and gives nothing when
    // either step leaves qint64: max / 2 x 3 overflows in the product, 1 x max + 1 in the sum.
    // totalBarang adds the lines and the extra amount: 2 x 1000 + 1 x 5 + 100 = 2105.
    void hitunganTerjaga() {
        QCOMPARE(pembelian_api::kaliTambah(3, 4, 5), std::optional<qint64>(17));
        QCOMPARE(pembelian_api::kaliTambah(std::numeric_limits<qint64>::max() / 2, 3),
                 std::nullopt);
        QCOMPARE(pembelian_api::kaliTambah(1, std::numeric_limits<qint64>::max(), 1),
                 std::nullopt);
        const QList<BarisBelanja> barang{{.qty = 2, .hargaBeli = 1000}, {.qty = 1, .hargaBeli = 5}};
        QCOMPARE(pembelian_api::totalBarang(barang, 100), std::optional<qint64>(2105));
    }

    // The total is the server's 31, not the number of rows on the page. A blank search or a
    // missing status is left out of the query, while page and page size are always sent.
    void daftarDanCariPart() {
        u.rute("GET", QStringLiteral("/direct-purchases"),
               Jawaban::data(R"({"rows":[{"id":1,"code":"A","status":"draft"}],"total":31,
                   "page":2,"page_size":10})"));
        u.rute("GET", QStringLiteral("/direct-purchases/parts"), Jawaban::data("[]"));
        const auto repo = pembelian_api::pembelianRepo();
        const HalamanMaster<PembelianRingkas> h =
            tunggu(repo->daftar(2, QStringLiteral("   "), std::nullopt, 10));
        QCOMPARE(h.total, 31);
        QCOMPARE(h.rows.size(), 1);
        tunggu(repo->daftar(1, QStringLiteral(" a&b "), QStringLiteral("posted"), 50));
        tunggu(repo->cariPart(QStringLiteral("  ")));
        const QList<PermintaanTercatat> log = u.log(QStringLiteral("/direct-purchases"));
        QCOMPARE(log.size(), 2);
        QCOMPARE(log.at(0).kueri, QStringLiteral("page=2&page_size=10"));
        // The text is trimmed first and encoded after, so the & inside it cannot start a new
        // parameter.
        QCOMPARE(log.at(1).kueri, QStringLiteral("q=a%26b&status=posted&page=1&page_size=50"));
        // Unlike the list, the part search keeps its q when the text is blank, as a key without a
        // value.
        QCOMPARE(u.log(QStringLiteral("/direct-purchases/parts")).first().kueri,
                 QStringLiteral("q"));
    }

    // One purchase taken through its whole life. A route is set for each call, and the bodies are
    // read back from the log.
    void simpanUnggahPostingHapus() {
        u.rute("POST", QStringLiteral("/direct-purchases"), Jawaban::data(R"({"id":41.0})"));
        u.rute("PUT", QStringLiteral("/direct-purchases/41"), Jawaban::data("null"));
        u.rute("POST", QStringLiteral("/direct-purchases/41/attachments"), Jawaban::data("{}"));
        u.rute("POST", QStringLiteral("/direct-purchases/41/attachments/9/remove"),
               Jawaban::data("null"));
        u.rute("POST", QStringLiteral("/direct-purchases/41/post"), Jawaban::data("null"));
        u.rute("POST", QStringLiteral("/direct-purchases/41/delete-draft"), Jawaban::data("null"));
        const auto repo = pembelian_api::pembelianRepo();
        const FormPembelian f{.namaToko = QStringLiteral("Maju")};
        QCOMPARE(tunggu(repo->simpanDraf(std::nullopt, f)).id, 41);
        // The reply to the update is null, so the id in the answer can only be the one passed in.
        QCOMPARE(tunggu(repo->simpanDraf(41, f)).id, 41);
        QCOMPARE(badanTerakhir(QStringLiteral("/direct-purchases/41")), f.keJson().objek());
        tunggu(repo->unggahBukti(41, QByteArray("JPEGDATA"), QStringLiteral("nota.jpg")));
        const QByteArray unggah = u.log(QStringLiteral("/direct-purchases/41/attachments"))
                                      .first()
                                      .badan;
        // The upload is a multipart form. The field must be called "file" and carry the file's
        // name, and the bytes go in as they are.
        QVERIFY(unggah.contains(R"(name="file"; filename="nota.jpg")"));
        QVERIFY(unggah.contains("JPEGDATA"));
        tunggu(repo->hapusBukti(41, 9));
        QCOMPARE(badanTerakhir(QStringLiteral("/direct-purchases/41/attachments/9/remove")),
                 QJsonObject());
        tunggu(repo->posting(41, false));
        QCOMPARE(badanTerakhir(QStringLiteral("/direct-purchases/41/post")), QJsonObject());
        tunggu(repo->posting(41, true));
        // The confirmation is in the body only when it is given: an ordinary posting sends an
        // empty object, without a false. Both postings use the same path, so the last logged body
        // belongs to the second.
        QCOMPARE(badanTerakhir(QStringLiteral("/direct-purchases/41/post")),
                 json(R"({"confirm_low_balance":true})"));
        tunggu(repo->hapusDraf(41));
        QCOMPARE(u.log(QStringLiteral("/direct-purchases/41/delete-draft")).size(), 1);
    }

    // A new purchase's code comes with its id when the reply carries it; a code of another
    // shape leaves the purchase stored all the same.
    void buatMembawaKode_data() {
        QTest::addColumn<QByteArray>("balasan");
        QTest::addColumn<QString>("kode");
        QTest::newRow("dengan kode") << QByteArray(R"({"id":41,"code":"BL-0041"})")
                                     << QStringLiteral("BL-0041");
        QTest::newRow("tanpa kode") << QByteArray(R"({"id":41})") << QString();
        // An error thrown over the code here would report a failed save for a purchase that
        // exists, and invite a second one. The id still has to be read.
        QTest::newRow("kode bukan teks") << QByteArray(R"({"id":41,"code":7})") << QString();
    }
    void buatMembawaKode() {
        QFETCH(QByteArray, balasan);
        QFETCH(QString, kode);
        u.rute("POST", QStringLiteral("/direct-purchases"), Jawaban::data(balasan));
        const PembelianRingkas r =
            tunggu(pembelian_api::pembelianRepo()->simpanDraf(std::nullopt, formMaju()));
        QCOMPARE(r.id, 41);
        QCOMPARE(r.kode, kode);
    }

    // A purchase created and not read since stays in the journal as a create in doubt,
    // held by its form: no other form takes it over meanwhile. Read, it leaves the journal;
    // its form gone unread, the next check finds the draft and settles it, sending nothing.
    void drafBelumDibaca_data() {
        QTest::addColumn<bool>("dibaca");
        QTest::newRow("dibaca") << true;
        QTest::newRow("formulir ditutup") << false;
    }
    void drafBelumDibaca() {
        QFETCH(bool, dibaca);
        // The journal is read for the branch of whoever is signed in.
        sesi::penggunaAktif().setel(Pengguna{.nama = QStringLiteral("Dewi")});
        // A failed QCOMPARE returns from the test at once, so signing out is left to the guard.
        // Otherwise the user would stay signed in for the tests that follow.
        const auto keluar = qScopeGuard([] { sesi::penggunaAktif().setel(std::nullopt); });
        toko = {};
        // The store dates the new draft by this clock. It equals the start of the attempt, so the
        // draft is not taken for an older purchase when the journal is checked.
        toko.jam = u.sekarang;
        toko.pasang(u);
        const FormPembelian isi = formMaju();
        const QDateTime mulai = u.sekarang;
        const PembelianRingkas r =
            tunggu(pembelian_api::pembelianRepo()->simpanDraf(std::nullopt, isi));
        {
            // The inner block stands for the life of the form. While tahan exists the entry counts
            // as in doubt, and a second new form is refused when it tries to take it over.
            pembelian_api::DrafBelumDibaca tahan(r, isi, mulai);
            QCOMPARE(tahan.draf().kode, QStringLiteral("BL-0041"));
            QCOMPARE(jurnal_ragu::jumlahRagu(), 1);
            QVERIFY(!pembelian_api::penjagaBaru().ambilAlih());
            if (dibaca)
                tahan.selesai();
        }
        QCOMPARE(jurnal_ragu::jumlahRagu(), dibaca ? 0 : 1);
        // The check reports only what it settles: nothing when the draft was read, one line when
        // the form was closed. In both cases the journal is empty afterwards.
        const QList<jurnal_ragu::Laporan> laporan =
            tunggu(jurnal_ragu::periksa(pembelian_api::jenisJurnal));
        QCOMPARE(laporan.size(), dibaca ? 0 : 1);
        if (!dibaca)
            QCOMPARE(laporan.first().teks,
                     QStringLiteral("Belanja Rp 90.000 · Maju sudah tercatat sebagai BL-0041."));
        QVERIFY(jurnal_ragu::milikCabang().isEmpty());
        // The only write is the one that created the draft. The check finds it by reading, so it
        // cannot create another.
        QCOMPARE(jumlahTulis(), 1);
        QCOMPARE(toko.draf.size(), 1);
    }

    // A save of the fields whose reply was lost, and the second press: no second draft,
    // none lost.
    void tekanLagiSetelahBalasanHilang_data() {
        QTest::addColumn<bool>("ubah"); // a draft already stored is replaced
        QTest::addColumn<int>("putus");
        QTest::addColumn<int>("tanggal");  // the new draft's date from the attempt: s, or none
        QTest::addColumn<bool>("lama");    // an older draft of the same store, other lines
        QTest::addColumn<bool>("diubah");  // the fields changed before the second press
        QTest::addColumn<int>("akhir");    // kiriman::Akhir of the second press
        QTest::addColumn<QString>("kode"); // of the draft it answers with
        QTest::addColumn<int>("tulis");    // writes sent in all
        QTest::addColumn<int>("draf");     // drafts at the end
        const int sudah = int(kiriman::Akhir::sudahAda);
        const int kirim = int(kiriman::Akhir::terkirim);
        const int pilih = int(kiriman::Akhir::perluPilih);
        const int sesudah = int(Putus::sesudah);
        const int sebelum = int(Putus::sebelum);
        // Stands for "no date" in the date column, where 0 and negative offsets are real values.
        const int tanpa = std::numeric_limits<int>::min();
        // The draft was stored before the connection broke. The second press finds it by its lines
        // and answers with it, so there is one write and one draft.
        QTest::newRow("baru, tersimpan lalu putus")
            << false << sesudah << 0 << false << false << sudah << "BL-0041" << 1 << 1;
        // A reply that cannot be read counts as a lost one: the draft exists although the client
        // could not learn its id.
        QTest::newRow("baru, 201 bukan JSON") << false << int(Putus::bukanJson) << 1 << false
                                              << false << sudah << "BL-0041" << 1 << 1;
        // Nothing was stored, so the second press has to send: two writes, but one draft.
        QTest::newRow("baru, putus sebelum tersimpan")
            << false << sebelum << 0 << false << false << kirim << "" << 2 << 1;
        // The stored draft holds quantity 2 and the form now says 5. Answering "already there"
        // would drop the change and sending would make a second draft, so the user has to choose.
        QTest::newRow("baru, diubah sesudah gagal")
            << false << sesudah << 0 << false << true << pilih << "BL-0041" << 1 << 1;
        // Dated before the attempt started (on the server's clock): another purchase with the
        // same lines, never offered as the attempt's; the save goes out. Without a date it
        // cannot be told from the attempt's, so it is offered.
        QTest::newRow("baru, tertanggal sebelum mulai")
            << false << sesudah << -90 << false << false << kirim << "" << 2 << 2;
        QTest::newRow("baru, tanpa tanggal")
            << false << sesudah << tanpa << false << false << pilih << "BL-0041" << 1 << 1;
        // A draft of the same store with other lines is another purchase: the save goes out.
        QTest::newRow("baru, draf lama toko sama")
            << false << sebelum << 0 << true << false << kirim << "" << 2 << 2;
        // For an update, the stored draft 41 is compared with the form. It already has the new
        // quantity of 3, so nothing is sent again.
        QTest::newRow("ubah, tersimpan lalu putus")
            << true << sesudah << 0 << false << false << sudah << "BL-0041" << 1 << 1;
        QTest::newRow("ubah, putus sebelum tersimpan")
            << true << sebelum << 0 << false << false << kirim << "" << 2 << 1;
    }
    void tekanLagiSetelahBalasanHilang() {
        QFETCH(bool, ubah);
        QFETCH(int, putus);
        QFETCH(int, tanggal);
        QFETCH(bool, lama);
        QFETCH(bool, diubah);
        QFETCH(int, akhir);
        QFETCH(QString, kode);
        QFETCH(int, tulis);
        QFETCH(int, draf);
        toko = {};
        toko.pasang(u);
        // An update needs the draft it replaces, with quantity 2. The older purchase gets 7, so
        // that only its store matches the form. Both are dated a day back, and the first draft in
        // the store is the one with id 41.
        if (ubah || lama)
            toko.tambah(formMaju(ubah ? 2 : 7).keJson().objek(), u.sekarang.addDays(-1));
        u.server.bersihkanLog();
        if (tanggal != std::numeric_limits<int>::min())
            toko.jam = u.sekarang.addSecs(tanggal);
        pembelian_api::PenjagaDraf p =
            ubah ? pembelian_api::penjagaUbah(41) : pembelian_api::penjagaBaru();
        // Set after the older draft is in place, so that the break falls on the first press.
        toko.putus = Putus(putus);
        // The update has to differ from the stored quantity of 2, or a save that was lost could
        // not be told from one that arrived.
        const FormPembelian isi = formMaju(ubah ? 3 : 2);
        // The client cannot know on which side of the storing the connection broke, so every row
        // gives the same uncertain message.
        QCOMPARE(galatApi(p.simpan(isi)).message, kiriman::teksTakPasti);
        const FormPembelian lagi = diubah ? formMaju(5) : isi;
        // The second press goes through the same p, since its outcome rests on what the first
        // attempt left behind.
        const kiriman::Hasil<PembelianRingkas> h = tunggu(p.simpan(lagi));
        QCOMPARE(int(h.akhir), akhir);
        // A save that went out has no earlier draft to name, so its code is not compared and the
        // row leaves it empty.
        QCOMPARE(h.akhir == kiriman::Akhir::terkirim ? QString() : h.rekaman.kode, kode);
        if (h.akhir == kiriman::Akhir::perluPilih) {
            // The attempt's own draft is offered its update, never a second draft beside it.
            QCOMPARE(h.pertanyaan.tawarSimpanKe(), diubah);
            // With changed fields the choice is to update the draft found. With an undated draft,
            // which may be someone else's, the choice is to save as a new one.
            QCOMPARE(h.pertanyaan.tawarBaru(), !diubah);
        }
        QCOMPARE(jumlahTulis(), tulis);
        QCOMPARE(toko.draf.size(), draf);
    }

    // Another desk changed the draft after the dialog read it: nothing is sent, the refusal
    // names the change and holds the fresh copy, and the user's edit made on that copy keeps
    // the other desk's work when it is saved.
    void salinanLamaDitolak_data() {
        // The two desks start from the same stored draft: lain changes the server's copy as JSON,
        // edit changes the form. harap is applied to the fields first read, so each row spells out
        // the merged result.
        QTest::addColumn<UbahLain>("lain"); // the other desk's change of the stored draft
        QTest::addColumn<UbahForm>("edit"); // the user's, of the fields as read
        QTest::addColumn<QString>("pesan");
        QTest::addColumn<UbahForm>("harap"); // of the fields read: what the draft holds at the end
        const UbahForm qty3 = [](FormPembelian &f) { f.barang[0].qty = 3; };
        QTest::newRow("nama toko")
            << UbahLain([](QJsonObject &d) { d.insert(QStringLiteral("store_name"), "Maju Jaya"); })
            << qty3 << QStringLiteral("BL-0041 diubah di tempat lain: nama toko kini “Maju Jaya”")
            << UbahForm([](FormPembelian &f) {
                   f.namaToko = QStringLiteral("Maju Jaya");
                   f.barang[0].qty = 3;
               });
        QTest::newRow("barang ditambahkan")
            << UbahLain([](QJsonObject &d) {
                   QJsonArray items = d.value(u"items").toArray();
                   items.append(barisBusi());
                   d.insert(QStringLiteral("items"), items);
               })
            << qty3 << QStringLiteral("BL-0041 diubah di tempat lain: barang Busi ditambahkan")
            << UbahForm([](FormPembelian &f) {
                   f.barang[0].qty = 3;
                   f.barang.append(BarisBelanja::dariJson(barisBusi()));
               });
        // The user changed the note only: the line the other desk removed stays removed, and
        // its shipping cost stays.
        QTest::newRow("barang dihapus, ongkos kirim")
            << UbahLain([](QJsonObject &d) {
                   // The line is gone from the server while the user's form still holds it
                   // unchanged. Only what the user changed is carried over, so saving the form
                   // must not bring the line back.
                   d.insert(QStringLiteral("items"), QJsonArray());
                   d.insert(QStringLiteral("shipping_cost"), 5000);
               })
            << UbahForm([](FormPembelian &f) { f.catatan = QStringLiteral("titip"); })
            << QStringLiteral("BL-0041 diubah di tempat lain: ongkos kirim kini Rp 5.000; "
                              "barang Oli dihapus")
            << UbahForm([](FormPembelian &f) {
                   f.barang.clear();
                   f.ongkosKirim = 5000;
                   f.catatan = QStringLiteral("titip");
               });
        // Both changed the same line: the user's quantity is what the user saves.
        QTest::newRow("barang sama diubah")
            << UbahLain([](QJsonObject &d) {
                   QJsonArray items = d.value(u"items").toArray();
                   QJsonObject oli = items.at(0).toObject();
                   // The line goes from 2 to 6 on the server and from 2 to 3 in the form. The 3 is
                   // kept, and the added Busi line survives beside it.
                   oli.insert(QStringLiteral("qty"), 6);
                   d.insert(QStringLiteral("items"), QJsonArray{oli, barisBusi()});
               })
            << qty3
            << QStringLiteral("BL-0041 diubah di tempat lain: barang Oli diubah; barang Busi "
                              "ditambahkan")
            << UbahForm([](FormPembelian &f) {
                   f.barang[0].qty = 3;
                   f.barang.append(BarisBelanja::dariJson(barisBusi()));
               });
    }
    void salinanLamaDitolak() {
        QFETCH(UbahLain, lain);
        QFETCH(UbahForm, edit);
        QFETCH(QString, pesan);
        QFETCH(UbahForm, harap);
        toko = {};
        toko.pasang(u);
        QJsonObject simpan = formMaju().keJson().objek();
        // The payload of a catalogue line has no name, but the refusal names the part that
        // changed. The lines are therefore stored in the shape of a reply, with "Oli" in them.
        simpan.insert(QStringLiteral("items"), QJsonArray{json(R"({"part_id":4,"name":"Oli",
            "unit_id":1,"qty":2,"cost_price":45000})")});
        toko.tambah(simpan, u.sekarang.addDays(-1));
        const auto repo = pembelian_api::pembelianRepo();
        // dasar is the draft as the dialog read it and stays untouched, kini is the user's edit of
        // it. The other desk's change comes after both, which makes dasar stale.
        const PembelianDetail dasar = tunggu(repo->detail(41));
        FormPembelian kini = FormPembelian::dari(dasar);
        edit(kini);
        lain(toko.draf[0]);
        u.server.bersihkanLog();

        // Kept outside the try because the fresh copy inside the refusal is needed for the merge.
        // It stays empty if nothing is thrown, and the check below then fails.
        std::optional<pembelian_api::DrafBerubah> tolak;
        try {
            tunggu(pembelian_api::tolakBilaBerubah(dasar));
        } catch (const pembelian_api::DrafBerubah &e) {
            tolak = e;
        }
        QVERIFY(tolak);
        QCOMPARE(tolak->message, pesan);
        QCOMPARE(tolak->status, 409);
        // The status 409 comes from comparing a fresh read with dasar, before any write: the
        // refusal leaves the draft on the server as it was.
        QCOMPARE(jumlahTulis(), 0);

        // The copy handed over with the refusal has to pass the same check, or the user would be
        // refused again with nothing new changed. An exception here fails the test.
        tunggu(pembelian_api::tolakBilaBerubah(tolak->segar));
        pembelian_api::PenjagaDraf p = pembelian_api::penjagaUbah(41);
        // Merges three copies: the difference between dasar and kini is the user's edit, and it is
        // put on top of the fresh copy. Saving kini directly would undo the other desk's work.
        tunggu(p.simpan(pembelian_api::terapkan(dasar, kini, tolak->segar)));
        QCOMPARE(jumlahTulis(), 1);
        FormPembelian akhir = FormPembelian::dari(dasar);
        harap(akhir);
        // The expected form is compared with a new read from the server, so this checks what was
        // stored and not just what was sent.
        QVERIFY(akhir.tersimpanDi(tunggu(repo->detail(41))));
    }

    // A refusal by the server keeps its status and code, which callers need to tell a low balance
    // from other errors. A reply of the wrong shape, here an object where a list belongs, is a
    // GalatBaca instead.
    void galatDiteruskan() {
        u.rute("POST", QStringLiteral("/direct-purchases/5/post"),
               Jawaban::galat(409, QStringLiteral("low_balance"), QStringLiteral("Saldo kurang.")));
        u.rute("GET", QStringLiteral("/direct-purchases/accounts"), Jawaban::data(R"({"id":1})"));
        u.rute("GET", QStringLiteral("/direct-purchases/units"),
               Jawaban::data(R"([{"id":1,"name":"pcs"}])"));
        const auto repo = pembelian_api::pembelianRepo();
        const ApiException e = galatApi(repo->posting(5, false));
        QCOMPARE(e.status, 409);
        QCOMPARE(e.code, QStringLiteral("low_balance"));
        QVERIFY_THROWS_EXCEPTION(GalatBaca, tunggu(repo->akun()));
        QCOMPARE(tunggu(repo->satuan()), (QList<Pilihan>{{1, QStringLiteral("pcs")}}));
    }
};

// The class with Q_OBJECT is defined in this .cpp, so the generated .moc has to be included at the
// end, after the class.
QTEST_MAIN(UjiPembelianApi)
#include "pembelian_api_test.moc"
