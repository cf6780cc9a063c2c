// Catalogue search, categories, vehicle lookup, work-order master data, the creation of a
// work order, its check after a lost reply and its form in the journal of writes in doubt,
// against the loopback server.

#include "data/api/master_wo_api.h"
#include "data/api/wo_api.h"
#include "data/keadaan/wo_state.h"
#include "support/baca_uji.h"
#include "support/layanan_uji.h"
#include "support/uji_api.h"
#include "utils/json_baca.h"
#include "utils/tugas.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>
#include <memory>

using namespace uji;

Q_DECLARE_METATYPE(ItemKatalog)
Q_DECLARE_METATYPE(JenisItem)
Q_DECLARE_METATYPE(JenisUnit)
Q_DECLARE_METATYPE(StatusMekanik)
Q_DECLARE_METATYPE(std::optional<qint64>)
Q_DECLARE_METATYPE(uji::Jawaban)

namespace {

QJsonObject objekDari(const QByteArray &json) {
    return QJsonDocument::fromJson(json).object();
}

// True when the task fails with GalatBaca; any other outcome fails the test.
template <typename T> bool gagalBaca(QCoro::Task<T> t) {
    try {
        tunggu(std::move(t));
    } catch (const GalatBaca &) {
        return true;
    } catch (...) {
    }
    return false;
}

void samakan(const ItemKatalog &a, const ItemKatalog &b) {
    QCOMPARE(a.kunci, b.kunci);
    QCOMPARE(a.nama, b.nama);
    QCOMPARE(a.jenis, b.jenis);
    QCOMPARE(a.harga, b.harga);
    QCOMPARE(a.stok, b.stok);
    QCOMPARE(a.dipesan, b.dipesan);
    QCOMPARE(a.id, b.id);
    QCOMPARE(a.grup, b.grup);
    QCOMPARE(a.hargaList, b.hargaList);
    QCOMPARE(a.tingkat, b.tingkat);
    QCOMPARE(a.dd, b.dd);
    QCOMPARE(a.ddTipe, b.ddTipe);
    QCOMPARE(a.ddNilai, b.ddNilai);
}

ItemKatalog tuneUp(const char *kunci, JenisItem jenis) {
    return {.kunci = QLatin1String(kunci),
            .nama = QStringLiteral("Tune up"),
            .jenis = jenis,
            .harga = 90000,
            .id = 7};
}

Jawaban galat(int status, const char *kode) {
    return Jawaban::galat(status, QLatin1String(kode), QStringLiteral("Ditolak."));
}

// A new vehicle's work order with one service line, as the dialog gathers it.
IsiBuatWo isiKendaraanBaru() {
    return {.baris = {{.nama = QStringLiteral("Ganti oli"),
                       .jenis = JenisItem::jasa,
                       .harga = 50000,
                       .id = 1}},
            .keluhan = QStringLiteral("Oli rembes"),
            .kendaraan = master_wo_api::objekKendaraan(QStringLiteral("D 77 KL"), JenisUnit::mobil,
                                                       QStringLiteral("Honda"),
                                                       QStringLiteral("Jazz"), 2020),
            .odometer = 1200,
            .pelanggan = master_wo_api::objekPelanggan(QStringLiteral("Sinta"), QString(), 2)};
}

// A queue row of plate D 77 KL checked in `menit` minutes after 10:00.
QJsonObject barisAntrean(qint64 id, int menit, const QString &keluhan) {
    return {{"id", id},
            {"code", QStringLiteral("WO-%1").arg(id, 4, 10, QLatin1Char('0'))},
            {"plate", "D77KL"},
            {"stage", "queue"},
            {"complaint", keluhan},
            {"odometer", 1200},
            {"checked_in_at",
             QDateTime(QDate(2026, 3, 14), QTime(10, 0)).addSecs(60 * menit).toString(Qt::ISODate)},
            {"items", QJsonArray{QJsonObject{{"id", id * 10},
                                             {"name", "Ganti oli"},
                                             {"type", "jasa"},
                                             {"price", 50000},
                                             {"qty", 1},
                                             {"catalog_id", 1}}}}};
}

} // namespace

class UjiMasterWoApi : public QObject {
    Q_OBJECT
    LayananUji u;

    const QString jalurWo = QStringLiteral("/work-orders");

    void ruteMaster(const Jawaban &tipe, const Jawaban &gejala, const Jawaban &mekanik) {
        u.rute("GET", QStringLiteral("/customer-tiers"), tipe);
        u.rute("GET", QStringLiteral("/symptoms"), gejala);
        u.rute("GET", QStringLiteral("/mechanics"), mekanik);
    }

private Q_SLOTS:
    void initTestCase() {
        QVERIFY(zonaWaktu);
        u.pasang(QStringLiteral("Brenvik POS uji master_wo_api"));
    }

    void init() {
        wo_api::bersihkanDataWo();
        u.sekarang = QDateTime(QDate(2026, 3, 14), QTime(10, 0));
        u.server.bersihkanLog();
    }

    void kueriKatalog_data() {
        QTest::addColumn<JenisItem>("jenis");
        QTest::addColumn<QString>("teks");
        QTest::addColumn<JenisUnit>("unit");
        QTest::addColumn<std::optional<qint64>>("pelanggan");
        QTest::addColumn<std::optional<qint64>>("kategori");
        QTest::addColumn<QString>("kueri");
        const std::optional<qint64> tidakAda;
        QTest::newRow("teks kosong tetap dikirim")
            << JenisItem::jasa << "" << JenisUnit::motor << tidakAda << tidakAda
            << "q=&type=jasa&kind=motor&with_tiers=1&limit=50";
        QTest::newRow("dua kata dirapikan")
            << JenisItem::part << "  ban dalam " << JenisUnit::mobil << tidakAda << tidakAda
            << "q=ban+dalam&type=part&kind=mobil&with_tiers=1&limit=50";
        QTest::newRow("ampersand, pelanggan dan kategori")
            << JenisItem::part << "oli & filter" << JenisUnit::motor << std::optional<qint64>(12)
            << std::optional<qint64>(3)
            << "q=oli+%26+filter&type=part&kind=motor&with_tiers=1&customer_id=12&limit=50"
               "&category_id=3";
        QTest::newRow("kategori saja")
            << JenisItem::jasa << QString::fromUtf8("rém") << JenisUnit::mobil << tidakAda
            << std::optional<qint64>(4)
            << "q=r%C3%A9m&type=jasa&kind=mobil&with_tiers=1&limit=50&category_id=4";
    }
    void kueriKatalog() {
        QFETCH(JenisItem, jenis);
        QFETCH(QString, teks);
        QFETCH(JenisUnit, unit);
        QFETCH(std::optional<qint64>, pelanggan);
        QFETCH(std::optional<qint64>, kategori);
        QFETCH(QString, kueri);
        u.rute("GET", QStringLiteral("/catalog"), Jawaban::data("[]"));
        tunggu(master_wo_api::cariKatalogApi(u.klien(), jenis, teks, unit,
                                             {.idPelanggan = pelanggan, .kategoriId = kategori}));
        const QList<PermintaanTercatat> log = u.log(QStringLiteral("/catalog"));
        QCOMPARE(log.size(), 1);
        QCOMPARE(log.first().metode, QByteArray("GET"));
        QCOMPARE(log.first().kueri, kueri);
    }

    void itemKatalog_data() {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<ItemKatalog>("harapan");
        QTest::newRow("jasa") << QByteArray(
                                     R"({"id":7,"type":"jasa","name":"Tune up","price":90000})")
                              << tuneUp("j7", JenisItem::jasa);
        QTest::newRow("tanpa type jadi part")
            << QByteArray(R"({"id":7,"name":"Tune up","price":90000})")
            << tuneUp("p7", JenisItem::part);
        QTest::newRow("type persis saja")
            << QByteArray(R"({"id":7,"type":"Jasa","name":"Tune up","price":90000})")
            << tuneUp("p7", JenisItem::part);
        QTest::newRow("harga pecahan dipotong")
            << QByteArray(R"({"id":7.9,"type":"jasa","name":"Tune up","price":90000.99})")
            << tuneUp("j7", JenisItem::jasa);
        QTest::newRow("part lengkap")
            << QByteArray(R"({"id":12,"type":"part","name":"Kampas rem","price":45000,
                "stock":8.7,"reserved":2,"group":"Rem","list_price":50000,
                "wholesale_tiers":[{"min_qty":5,"discount_percent":3},{"min_qty":"x"}],
                "default_discount":{"type":"persen","value":10}})")
            << ItemKatalog{.kunci = QStringLiteral("p12"),
                           .nama = QStringLiteral("Kampas rem"),
                           .harga = 45000,
                           .stok = 8,
                           .dipesan = 2,
                           .id = 12,
                           .grup = QStringLiteral("Rem"),
                           .hargaList = 50000,
                           .tingkat = {{5, 3}},
                           .dd = true,
                           .ddTipe = QStringLiteral("persen"),
                           .ddNilai = 10};
        QTest::newRow("jasa tak membaca tingkat, null berarti tidak ada")
            << QByteArray(R"({"id":7,"type":"jasa","name":"Tune up","price":90000,"stock":null,
                "reserved":null,"group":null,"list_price":null,
                "wholesale_tiers":[{"min_qty":5,"discount_percent":3}]})")
            << tuneUp("j7", JenisItem::jasa);
        ItemKatalog ddNull = tuneUp("p7", JenisItem::part);
        ddNull.hargaList = 95000;
        ddNull.dd = true;
        QTest::newRow("diskon default null dengan harga list")
            << QByteArray(R"({"id":7,"name":"Tune up","price":90000,"list_price":95000,
                "default_discount":null})")
            << ddNull;
        ItemKatalog tanpaList = tuneUp("p7", JenisItem::part);
        tanpaList.ddTipe = QStringLiteral("nominal");
        tanpaList.ddNilai = 2500.5;
        QTest::newRow("diskon default tanpa harga list")
            << QByteArray(R"({"id":7,"name":"Tune up","price":90000,"list_price":null,
                "default_discount":{"type":"nominal","value":2500.5}})")
            << tanpaList;
        ItemKatalog bukanObjek = ddNull;
        QTest::newRow("diskon default bukan objek")
            << QByteArray(R"({"id":7,"name":"Tune up","price":90000,"list_price":95000,
                "default_discount":5})")
            << bukanObjek;
    }
    void itemKatalog() {
        QFETCH(QByteArray, json);
        QFETCH(ItemKatalog, harapan);
        samakan(master_wo_api::itemKatalogDariJson(objekDari(json)), harapan);
    }

    void itemKatalogGagal_data() {
        QTest::addColumn<QByteArray>("json");
        QTest::newRow("tanpa id") << QByteArray(R"({"name":"A","price":1})");
        QTest::newRow("id teks") << QByteArray(R"({"id":"7","name":"A","price":1})");
        QTest::newRow("tanpa nama") << QByteArray(R"({"id":7,"price":1})");
        QTest::newRow("tanpa harga") << QByteArray(R"({"id":7,"name":"A"})");
        QTest::newRow("harga teks") << QByteArray(R"({"id":7,"name":"A","price":"1"})");
        QTest::newRow("stok teks") << QByteArray(R"({"id":7,"name":"A","price":1,"stock":"3"})");
        QTest::newRow("grup angka") << QByteArray(R"({"id":7,"name":"A","price":1,"group":3})");
        QTest::newRow("tipe diskon angka")
            << QByteArray(R"({"id":7,"name":"A","price":1,"default_discount":{"type":1}})");
    }
    void itemKatalogGagal() {
        QFETCH(QByteArray, json);
        QVERIFY_THROWS_EXCEPTION(GalatBaca, master_wo_api::itemKatalogDariJson(objekDari(json)));
    }

    // A reply of the wrong shape is a reading failure, not an ApiException: the
    // callers show their own message.
    void balasanSalahBentuk_data() {
        QTest::addColumn<QString>("jalur");
        QTest::addColumn<QByteArray>("data");
        QTest::newRow("katalog objek") << "/catalog" << QByteArray(R"({"rows":[]})");
        QTest::newRow("katalog tanpa harga")
            << "/catalog" << QByteArray(R"([{"id":1,"name":"A"}])");
        QTest::newRow("katalog elemen angka") << "/catalog" << QByteArray("[1]");
        QTest::newRow("kategori tanpa id")
            << "/catalog/categories" << QByteArray(R"([{"name":"Rem"}])");
        QTest::newRow("kendaraan tanpa plat") << "/vehicles/lookup" << QByteArray(R"([{"id":1}])");
        QTest::newRow("kendaraan objek") << "/vehicles/lookup" << QByteArray("{}");
    }
    void balasanSalahBentuk() {
        QFETCH(QString, jalur);
        QFETCH(QByteArray, data);
        u.rute("GET", jalur, Jawaban::data(data));
        ApiKlien &k = u.klien();
        if (jalur == u"/catalog")
            QVERIFY(gagalBaca(
                master_wo_api::cariKatalogApi(k, JenisItem::part, QString(), JenisUnit::motor)));
        else if (jalur == u"/catalog/categories")
            QVERIFY(gagalBaca(master_wo_api::muatKategoriKatalogApi(k, JenisItem::part)));
        else
            QVERIFY(gagalBaca(master_wo_api::cariKendaraanApi(k, QStringLiteral("B"))));
    }

    void kategori() {
        u.rute("GET", QStringLiteral("/catalog/categories"),
               Jawaban::data(R"([{"id":3.7,"name":"Rem"},{"id":5,"name":"Oli"}])"));
        const QList<KategoriKatalog> k =
            tunggu(master_wo_api::muatKategoriKatalogApi(u.klien(), JenisItem::part));
        QCOMPARE(k,
                 (QList<KategoriKatalog>{{3, QStringLiteral("Rem")}, {5, QStringLiteral("Oli")}}));
        tunggu(master_wo_api::muatKategoriKatalogApi(u.klien(), JenisItem::jasa));
        const QList<PermintaanTercatat> log = u.log(QStringLiteral("/catalog/categories"));
        QCOMPARE(log.size(), 2);
        QCOMPARE(log[0].kueri, QStringLiteral("type=part"));
        QCOMPARE(log[1].kueri, QStringLiteral("type=jasa"));
    }

    void cariKendaraan() {
        u.rute("GET", QStringLiteral("/vehicles/lookup"), Jawaban::data(R"([
            {"id":31,"plate":"B 1234 XYZ","kind":"mobil","brand":"Toyota","model":"Avanza",
             "year":2019.0,"odometer":45210.7,
             "owner":{"id":40,"name":"Budi","phone":"0812"},
             "history":[{"at":"2025-08-05T02:07:00Z","complaint":"   ","odometer":45000},
                        {"complaint":"tanpa waktu"},
                        {"at":null,"complaint":"waktu null"},
                        {"at":"2025-07-01T10:00:00","complaint":" ganti oli ","odometer":null}]},
            {"id":32,"plate":"AB 12 C","kind":"Mobil","brand":null,"model":null,"year":null,
             "owner":null,"history":null}])"));
        const QList<KendaraanPelanggan> hasil =
            tunggu(master_wo_api::cariKendaraanApi(u.klien(), QStringLiteral(" b 1234 & x ")));
        QCOMPARE(u.log(QStringLiteral("/vehicles/lookup")).first().kueri,
                 QStringLiteral("q=+b+1234+%26+x+"));
        QCOMPARE(hasil.size(), 2);
        const KendaraanPelanggan harapan{
            .kunci = QStringLiteral("api-31"),
            .plat = QStringLiteral("B 1234 XYZ"),
            .unit = JenisUnit::mobil,
            .merek = QStringLiteral("Toyota"),
            .model = QStringLiteral("Avanza"),
            .tahun = 2019,
            .odometer = 45210,
            .namaPemilik = QStringLiteral("Budi"),
            .teleponPemilik = QStringLiteral("0812"),
            .riwayat = {{QDateTime(QDate(2025, 8, 5), QTime(9, 7)), QStringLiteral("Servis")},
                        {QDateTime(QDate(2025, 7, 1), QTime(10, 0)),
                         QStringLiteral(" ganti oli ")}},
            .idServer = 31,
            .idPemilik = 40,
        };
        QCOMPARE(hasil[0], harapan);
        QCOMPARE(hasil[0].riwayat[0].waktu.timeSpec(), Qt::LocalTime);
        QCOMPARE(hasil[0].riwayat[0].waktu.time(), QTime(9, 7));
        const KendaraanPelanggan tanpaPemilik{
            .kunci = QStringLiteral("api-32"), .plat = QStringLiteral("AB 12 C"), .idServer = 32};
        QCOMPARE(hasil[1], tanpaPemilik);
    }

    void kendaraanGagal_data() {
        QTest::addColumn<QByteArray>("json");
        QTest::newRow("waktu kunjungan tak terbaca")
            << QByteArray(R"({"id":1,"plate":"B 1","history":[{"at":"kemarin"}]})");
        QTest::newRow("odometer kunjungan teks") << QByteArray(
            R"({"id":1,"plate":"B 1","history":[{"at":"2025-08-05T02:07:00Z","odometer":"1"}]})");
        QTest::newRow("kunjungan bukan objek")
            << QByteArray(R"({"id":1,"plate":"B 1","history":["2025-08-05"]})");
        QTest::newRow("pemilik teks") << QByteArray(R"({"id":1,"plate":"B 1","owner":"Budi"})");
        QTest::newRow("id teks") << QByteArray(R"({"id":"1","plate":"B 1"})");
        QTest::newRow("tahun teks") << QByteArray(R"({"id":1,"plate":"B 1","year":"2019"})");
    }
    void kendaraanGagal() {
        QFETCH(QByteArray, json);
        QVERIFY_THROWS_EXCEPTION(GalatBaca, master_wo_api::kendaraanDariJson(objekDari(json)));
    }

    void statusMekanik_data() {
        QTest::addColumn<QByteArray>("ketersediaan");
        QTest::addColumn<StatusMekanik>("status");
        QTest::newRow("busy") << QByteArray(R"("busy")") << StatusMekanik::sibuk;
        QTest::newRow("hold") << QByteArray(R"("hold")") << StatusMekanik::hampir;
        QTest::newRow("huruf besar") << QByteArray(R"("BUSY")") << StatusMekanik::tersedia;
        QTest::newRow("lain") << QByteArray(R"("free")") << StatusMekanik::tersedia;
        QTest::newRow("null") << QByteArray("null") << StatusMekanik::tersedia;
        QTest::newRow("angka") << QByteArray("1") << StatusMekanik::tersedia;
    }
    void statusMekanik() {
        QFETCH(QByteArray, ketersediaan);
        QFETCH(StatusMekanik, status);
        const MekanikMaster m = master_wo_api::mekanikDariJson(
            objekDari(R"({"id":4,"name":"Andi","note":null,"availability":)" + ketersediaan + "}"));
        QCOMPARE(m, (MekanikMaster{.id = 4, .nama = QStringLiteral("Andi"), .status = status}));
    }

    void tipePelanggan() {
        QCOMPARE(master_wo_api::tipeDariJson(
                     objekDari(R"({"id":2.5,"name":"Member","discount_percent":7.9})")),
                 (TipePelanggan{QStringLiteral("Member"), 7, 2}));
        QCOMPARE(master_wo_api::tipeDariJson(
                     objekDari(R"({"id":1,"name":"Umum","discount_percent":null})")),
                 (TipePelanggan{QStringLiteral("Umum"), 0, 1}));
        QVERIFY_THROWS_EXCEPTION(GalatBaca, master_wo_api::tipeDariJson(objekDari(
                                                R"({"name":"Umum","discount_percent":5})")));
    }

    // The tiers alone, in the server's order; a reply that cannot be read is the client's
    // unknown reply, as for the three lists together.
    void muatTipe_data() {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<QList<TipePelanggan>>("tipe");
        QTest::newRow("urutan server")
            << QByteArray(R"([{"id":2,"name":"Member","discount_percent":5},)"
                          R"({"id":1,"name":"Umum","discount_percent":null}])")
            << QList<TipePelanggan>{{QStringLiteral("Member"), 5, 2},
                                    {QStringLiteral("Umum"), 0, 1}};
        QTest::newRow("bukan daftar") << QByteArray("{}") << QList<TipePelanggan>();
        QTest::newRow("persen teks")
            << QByteArray(R"([{"id":1,"name":"Umum","discount_percent":"5"}])")
            << QList<TipePelanggan>();
    }
    void muatTipe() {
        QFETCH(QByteArray, data);
        QFETCH(QList<TipePelanggan>, tipe);
        u.rute("GET", QStringLiteral("/customer-tiers"), Jawaban::data(data));
        if (!tipe.isEmpty()) {
            QCOMPARE(tunggu(master_wo_api::muatTipePelangganApi(u.klien())), tipe);
            return;
        }
        const ApiException e = galatApi(master_wo_api::muatTipePelangganApi(u.klien()));
        QCOMPARE(e.code, QStringLiteral("respons_tidak_dikenal"));
    }

    // The three requests are in flight together: all three reach the server while
    // none of them has been answered.
    void masterSerentak() {
        const auto lepas = u.server.lepasSaatKeluar();
        ruteMaster(LayananUji::tahan(Jawaban::data(R"([{"id":1,"name":"Umum"},
                       {"id":2,"name":"Member","discount_percent":5}])")),
                   LayananUji::tahan(Jawaban::data(R"([{"id":3,"label":"Rem bunyi"}])")),
                   LayananUji::tahan(Jawaban::data(
                       R"([{"id":4,"name":"Andi","availability":"busy","note":"2 WO aktif"}])")));
        auto hasilnya = std::make_shared<std::optional<MasterWo>>();
        tugas::jalankan(
            [](ApiKlien &k, std::shared_ptr<std::optional<MasterWo>> h) -> QCoro::Task<void> {
                *h = co_await master_wo_api::muatMasterWoApi(k);
            }(u.klien(), hasilnya));
        QVERIFY(putarSampai([&] { return u.server.jumlahTertahan() == 3; }));
        QVERIFY(!*hasilnya);
        u.server.lepasTertahan();
        QVERIFY(putarSampai([&] { return hasilnya->has_value(); }));
        const MasterWo &hasil = **hasilnya;
        QCOMPARE(hasil.tipe, (QList<TipePelanggan>{{QStringLiteral("Umum"), 0, 1},
                                                   {QStringLiteral("Member"), 5, 2}}));
        QCOMPARE(hasil.gejala, (QList<GejalaMaster>{{3, QStringLiteral("Rem bunyi")}}));
        QCOMPARE(hasil.mekanik,
                 (QList<MekanikMaster>{{4, QStringLiteral("Andi"), StatusMekanik::sibuk,
                                        QStringLiteral("2 WO aktif")}}));
    }

    // The failure that came first in time is raised, and only once all three ended.
    void masterGagalPertama_data() {
        QTest::addColumn<bool>("tipeDulu");
        QTest::addColumn<int>("statusHarapan");
        QTest::newRow("gejala lebih dulu") << false << 409;
        QTest::newRow("tipe lebih dulu") << true << 500;
    }
    void masterGagalPertama() {
        QFETCH(bool, tipeDulu);
        QFETCH(int, statusHarapan);
        const auto lepas = u.server.lepasSaatKeluar();
        const auto dulu = [](const Jawaban &j, bool pertama) {
            return pertama ? j : LayananUji::tahan(j);
        };
        ruteMaster(dulu(galat(500, "galat"), tipeDulu), dulu(galat(409, "bentrok"), !tipeDulu),
                   LayananUji::tahan(Jawaban::data("[]")));
        auto galatnya = std::make_shared<std::optional<ApiException>>();
        const auto selesai = mulaiLepas(
            [](ApiKlien &k, std::shared_ptr<std::optional<ApiException>> g) -> QCoro::Task<void> {
                try {
                    co_await master_wo_api::muatMasterWoApi(k);
                } catch (const ApiException &e) {
                    *g = e;
                }
            }(u.klien(), galatnya));
        // The first failure has been taken in; the other two are still on their way.
        QVERIFY(putarSampai([&] { return u.server.jumlahTertahan() == 2 && u.hanyaTertahan(); }));
        QVERIFY(!*selesai);
        u.server.lepasTertahan();
        QVERIFY(putarSampai([&] { return *selesai; }));
        QVERIFY(galatnya->has_value());
        QCOMPARE((*galatnya)->status, statusHarapan);
        QCOMPARE((*galatnya)->message, QStringLiteral("Ditolak."));
    }

    void masterTakTerbaca_data() {
        QTest::addColumn<QByteArray>("tipe");
        QTest::addColumn<QByteArray>("gejala");
        QTest::addColumn<QByteArray>("mekanik");
        QTest::newRow("tipe bukan daftar")
            << QByteArray("{}") << QByteArray("[]") << QByteArray("[]");
        QTest::newRow("gejala tanpa label")
            << QByteArray("[]") << QByteArray(R"([{"id":3}])") << QByteArray("[]");
        QTest::newRow("mekanik bukan objek")
            << QByteArray("[]") << QByteArray("[]") << QByteArray(R"(["Andi"])");
        QTest::newRow("persen teks")
            << QByteArray(R"([{"id":1,"name":"Umum","discount_percent":"5"}])") << QByteArray("[]")
            << QByteArray("[]");
        QTest::newRow("tanpa data") << QByteArray("[]") << QByteArray("null") << QByteArray("[]");
    }
    void masterTakTerbaca() {
        QFETCH(QByteArray, tipe);
        QFETCH(QByteArray, gejala);
        QFETCH(QByteArray, mekanik);
        ruteMaster(Jawaban::data(tipe), Jawaban::data(gejala), Jawaban::data(mekanik));
        const ApiException e = galatApi(master_wo_api::muatMasterWoApi(u.klien()));
        QCOMPARE(e.status, 0);
        QCOMPARE(e.code, QStringLiteral("respons_tidak_dikenal"));
        QCOMPARE(e.message, takTerbaca);
    }

    void buatWoMembacaUlangLaluMemuatPaksa() {
        // A load under 10 seconds old: only a forced reload runs.
        u.rute("GET", jalurWo, Jawaban::data("[]"));
        tunggu(wo_api::muatUlangWo());
        u.server.bersihkanLog();
        u.rute("GET", jalurWo, Jawaban::data(R"([{"id":77,"code":"WO-0077","stage":"queue"}])"));
        u.rute("POST", jalurWo, Jawaban::data(R"({"id":77.0,"code":"WO-0077"})"));
        u.rute("GET", QStringLiteral("/work-orders/77"),
               Jawaban::data(R"({"id":77,"code":"WO-0077","stage":"queue","plate":"B 1 A",
                   "complaint":"Rem bunyi","checked_in_at":"2026-03-14T03:00:00Z"})"));
        const json_tulis::Objek badan{{"vehicle_id", 31}, {"odometer", 0}, {"lines", QJsonArray()}};
        const WorkOrder wo = tunggu(master_wo_api::buatWoApi(u.klien(), badan));
        const QList<PermintaanTercatat> post = u.server.log();
        QCOMPARE(post.first().metode, QByteArray("POST"));
        QCOMPARE(post.first().jalur, LayananUji::jalur(jalurWo));
        QCOMPARE(post.first().badan, badan.teks());
        QCOMPARE(wo.plat, QStringLiteral("B 1 A"));
        QCOMPARE(wo.keluhan, QStringLiteral("Rem bunyi"));
        QCOMPARE(wo.waktuMasuk.time(), QTime(10, 0));
        QVERIFY(putarSampai([&] { return !wo_state::daftarWo().nilai().isEmpty(); }));
        QCOMPARE(u.log(jalurWo).size(), 2); // the POST and the reload
    }

    void buatWoCadangan_data() {
        QTest::addColumn<QByteArray>("dibuat");
        QTest::addColumn<Jawaban>("bacaUlang");
        QTest::addColumn<QString>("kode");
        QTest::newRow("baca ulang ditolak")
            << QByteArray(R"({"id":77,"code":"WO-0077"})") << galat(500, "galat") << "WO-0077";
        QTest::newRow("baca ulang tanpa tahap")
            << QByteArray(R"({"id":77,"code":"WO-0077"})")
            << Jawaban::data(R"({"id":77,"code":"WO-0077"})") << "WO-0077";
        Jawaban putus;
        putus.gangguan = Gangguan::putus;
        QTest::newRow("tanpa kode, koneksi putus") << QByteArray(R"({"id":77})") << putus << "WO";
        QTest::newRow("kode bukan teks")
            << QByteArray(R"({"id":77,"code":77})") << galat(404, "tidak_ada") << "WO";
    }
    void buatWoCadangan() {
        QFETCH(QByteArray, dibuat);
        QFETCH(Jawaban, bacaUlang);
        QFETCH(QString, kode);
        u.rute("GET", jalurWo, Jawaban::data(R"([{"id":77,"code":"WO-0077","stage":"queue"}])"));
        u.rute("POST", jalurWo, Jawaban::data(dibuat));
        u.rute("GET", QStringLiteral("/work-orders/77"), bacaUlang);
        const WorkOrder wo = tunggu(master_wo_api::buatWoApi(u.klien(), json_tulis::Objek()));
        QCOMPARE(wo, (WorkOrder{.kode = kode, .waktuMasuk = u.sekarang, .id = 77}));
        QCOMPARE(wo.keluhan, QStringLiteral("-"));
        QCOMPARE(wo.tahap, TahapWo::antre);
        // The full work order still arrives with the reload.
        QVERIFY(putarSampai([&] { return !wo_state::daftarWo().nilai().isEmpty(); }));
        QCOMPARE(wo_state::daftarWo().nilai().first().kode, QStringLiteral("WO-0077"));
    }

    void buatWoGagal() {
        u.rute("POST", jalurWo, galat(422, "tidak_valid"));
        const ApiException e = galatApi(master_wo_api::buatWoApi(u.klien(), json_tulis::Objek()));
        QCOMPARE(e.status, 422);
        QCOMPARE(e.code, QStringLiteral("tidak_valid"));
        // Without an id the new work order cannot be read back.
        u.rute("POST", jalurWo, Jawaban::data(R"({"code":"WO-0077"})"));
        QVERIFY(gagalBaca(master_wo_api::buatWoApi(u.klien(), json_tulis::Objek())));
        QTest::qWait(50);
        QCOMPARE(u.server.log().size(), 2); // neither read back nor reloaded
    }

    // The check after a lost creation: only a work order of the plate checked in since the
    // attempt started, holding what it sent, is the attempt's; while the form still sends
    // the same (a vehicle the attempt registered now named by its id counts as the same) it
    // is found, else asked about. One checked in since that differs only shares the plate;
    // one older than the attempt, however alike, is never offered.
    void periksaBuatWo_data() {
        QTest::addColumn<QJsonArray>("antrean");
        QTest::addColumn<int>("sekarang"); // 0 as sent, 1 vehicle named by id, 2 complaint changed
        QTest::addColumn<int>("temuan");   // kiriman::Temuan
        QTest::addColumn<QString>("kode");
        const QJsonArray milik{barisAntrean(80, 1, QStringLiteral("Oli rembes"))};
        QTest::newRow("miliknya") << milik << 0 << int(kiriman::Temuan::ada) << "WO-0080";
        QTest::newRow("kendaraan kini terdaftar")
            << milik << 1 << int(kiriman::Temuan::ada) << "WO-0080";
        QTest::newRow("isian berubah") << milik << 2 << int(kiriman::Temuan::mungkin) << "WO-0080";
        QTest::newRow("lain sejak percobaan")
            << QJsonArray{barisAntrean(81, 2, QStringLiteral("Rem bunyi"))} << 0
            << int(kiriman::Temuan::namaSama) << "WO-0081";
        QTest::newRow("lebih lama, sama isinya")
            << QJsonArray{barisAntrean(70, -30, QStringLiteral("Oli rembes"))} << 0
            << int(kiriman::Temuan::tidakAda) << "";
        QTest::newRow("lebih lama dan terbuka, isi lain")
            << QJsonArray{barisAntrean(70, -30, QStringLiteral("Rem bunyi"))} << 0
            << int(kiriman::Temuan::tidakAda) << "";
    }
    void periksaBuatWo() {
        QFETCH(QJsonArray, antrean);
        QFETCH(int, sekarang);
        QFETCH(int, temuan);
        QFETCH(QString, kode);
        u.rute(
            "GET", jalurWo,
            Jawaban::data(QJsonDocument(QJsonObject{{"rows", antrean}, {"total", antrean.size()}})
                              .toJson(QJsonDocument::Compact)));
        const IsiBuatWo dikirim = isiKendaraanBaru();
        IsiBuatWo kini = dikirim;
        if (sekarang == 1)
            kini.idKendaraan = 31;
        if (sekarang == 2)
            kini.keluhan = QStringLiteral("Oli rembes parah");
        const kiriman::HasilPeriksa<WorkOrder> h = tunggu(master_wo_api::periksaBuatWo(
            {QDateTime(QDate(2026, 3, 14), QTime(10, 0)), dikirim}, kini));
        QCOMPARE(int(h.temuan), temuan);
        QCOMPARE(h.rekaman ? h.rekaman->kode : QString(), kode);
        QCOMPARE(u.satu(jalurWo).kueri, QStringLiteral("page=1&page_size=25&q=D+77+KL"));
    }

    // The journal keeps the form whole: read back, it sends the same body, in the same
    // order, and holds the same lines and the booking it is made for (an entry written
    // without one reads as made without a booking); what this version cannot read stays
    // unread.
    void jurnalBolakBalik() {
        ItemNota part{.nama = QStringLiteral("Kampas"),
                      .harga = 40500,
                      .qty = 3,
                      .id = 12,
                      .mode = ModeDiskon::rupiah,
                      .nilai = 2000,
                      .batasStok = 5,
                      .hargaNormal = 45000,
                      .hargaList = 45000,
                      .tingkat = {{3, 10}},
                      .grosirDihapus = true,
                      .dd = true,
                      .ddTipe = QStringLiteral("persen"),
                      .ddNilai = 2.5};
        IsiBuatWo isi = isiKendaraanBaru();
        isi.baris.append(part);
        isi.catatanInternal = QStringLiteral("Cek • Estimasi keluar: Besok");
        isi.eta = QStringLiteral("Besok");
        isi.garansi = KlaimGaransi{.alasan = QStringLiteral("Bocor lagi")};
        isi.idGejala = {11, 12};
        isi.idMekanik = 21;
        isi.booking = Booking{.id = 12, .kode = QStringLiteral("BKG-0012"), .plat = "D 77 KL"};
        const kiriman::Jurnal<IsiBuatWo, WorkOrder> j = master_wo_api::jurnalBuatWo();
        QCOMPARE(j.jenis, QStringLiteral("work_order"));
        QJsonObject json = j.keJson(isi);
        // Through the file's text, as a new process reads it.
        json = QJsonDocument::fromJson(QJsonDocument(json).toJson()).object();
        const std::optional<IsiBuatWo> balik = j.dariJson(json);
        QVERIFY(balik);
        QCOMPARE(master_wo_api::susunBadanBuatWo(*balik).teks(),
                 master_wo_api::susunBadanBuatWo(isi).teks());
        QCOMPARE(balik->baris, isi.baris);
        QCOMPARE(balik->kendaraan, isi.kendaraan);
        QCOMPARE(balik->pelanggan, isi.pelanggan);
        QCOMPARE(balik->booking, isi.booking);
        QJsonObject tanpaBooking = json;
        tanpaBooking.remove(QStringLiteral("booking"));
        const std::optional<IsiBuatWo> lama = j.dariJson(tanpaBooking);
        QVERIFY(lama);
        QVERIFY(!lama->booking);
        QCOMPARE(master_wo_api::susunBadanBuatWo(*lama).teks(),
                 master_wo_api::susunBadanBuatWo(isi).teks());
        QCOMPARE(j.ringkas(isi), QStringLiteral("Work order D 77 KL \u00b7 Oli rembes"));
        isi.keluhan.clear();
        QCOMPARE(j.ringkas(isi), QStringLiteral("Work order D 77 KL \u00b7 Ganti oli, Kampas"));
        json.insert("lines", "bukan daftar");
        QVERIFY(!j.dariJson(json));
    }

    void badanKendaraanTerdaftar() {
        ItemNota jasa{.nama = QStringLiteral("Servis rem"),
                      .jenis = JenisItem::jasa,
                      .harga = 80000,
                      .qty = 1.5,
                      .id = 7};
        ItemNota part{.nama = QStringLiteral("Kampas"), .harga = 45000, .qty = 2, .id = 12};
        part.dd = true;
        ItemNota manual{.nama = QStringLiteral("Baut"),
                        .harga = 50000,
                        .mode = ModeDiskon::persen,
                        .nilai = 10,
                        .manual = true};
        const json_tulis::Objek badan = master_wo_api::susunBadanBuatWo({
            .catatanInternal = QStringLiteral("Cek juga • Estimasi keluar: 16:00"),
            .eta = QStringLiteral("16:00"),
            .idGejala = {2, 5},
            .baris = {jasa, part, manual},
            .keluhan = QStringLiteral("Rem bunyi"),
            .kendaraan = {{"plate", "B 1234 XYZ"}},
            .idKendaraan = 31,
            .idMekanik = 4,
            .odometer = 45000,
            .pelanggan = {{"name", "Budi"}},
        });
        // The exact text: members in the documented order.
        QCOMPARE(
            badan.teks(),
            QByteArray(
                R"({"vehicle_id":31,"odometer":45000,"symptom_ids":[2,5],)"
                R"("complaint":"Rem bunyi","internal_note":"Cek juga • Estimasi keluar: 16:00",)"
                R"("eta":"16:00","mechanic_id":4,"lines":[)"
                R"({"type":"jasa","id":7,"qty":1.5},)"
                R"({"type":"part","id":12,"qty":2,"dd":1},)"
                R"({"type":"part","id":null,"qty":1,"discount_type":"persen","discount_value":10}]})"));
    }

    void badanKendaraanBaruDanGaransi() {
        const json_tulis::Objek kendaraan{{"plate", "B 1234 XYZ"},
                                          {"kind", "mobil"},
                                          {"brand", "Toyota"},
                                          {"model", ""},
                                          {"year", QJsonValue::Null}};
        const json_tulis::Objek pelanggan{
            {"name", "Budi"}, {"phone", "0812"}, {"tier_id", QJsonValue::Null}};
        const json_tulis::Objek badan = master_wo_api::susunBadanBuatWo({
            .garansi = KlaimGaransi{.alasan = QStringLiteral("Bocor lagi")},
            .keluhan = QStringLiteral("Oli rembes"),
            .kendaraan = kendaraan,
            .pelanggan = pelanggan,
        });
        QCOMPARE(badan.teks(),
                 QByteArray(R"({"vehicle":{"plate":"B 1234 XYZ","kind":"mobil","brand":"Toyota",)"
                            R"("model":"","year":null},)"
                            R"("customer":{"name":"Budi","phone":"0812","tier_id":null},)"
                            R"("odometer":0,"symptom_ids":[],"complaint":"Oli rembes",)"
                            R"("internal_note":"","eta":null,"mechanic_id":null,"lines":[],)"
                            R"("warranty":{"reference":null,"reason":"Bocor lagi"}})"));
    }
};

QTEST_GUILESS_MAIN(UjiMasterWoApi)
#include "master_wo_api_test.moc"
