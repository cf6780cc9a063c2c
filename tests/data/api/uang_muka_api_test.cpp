// The deposit reader, the deposit list, the deposits offered at payment, and
// receiving and refunding a deposit, against the loopback server through the
// global API client; the check after a lost receipt (only a deposit that holds what was
// sent and was received since is the attempt's), and the receipt kept in the journal of
// writes in doubt across a new process.

#include "data/api/sesi.h"
#include "data/api/uang_muka_api.h"
#include "data/pesan_galat.h"
#include "data/ragu/jurnal_ragu.h"
#include "data/ragu/ragu_proses.h"
#include "support/baca_uji.h"
#include "support/jurnal_uji.h"
#include "support/layanan_uji.h"
#include "support/tulis_uji.h"
#include "support/uji_api.h"
#include "utils/json_baca.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

using namespace uji;

// Test tables pass their columns through QVariant, in addColumn and again in QFETCH, so these
// types are declared as metatypes. The macro has to stand at global scope, outside the anonymous
// namespace and before the tests that name the types.
Q_DECLARE_METATYPE(UangMuka)
Q_DECLARE_METATYPE(HalamanUangMuka)
Q_DECLARE_METATYPE(StatusUangMuka)
Q_DECLARE_METATYPE(uang_muka_api::SaringUangMuka)
Q_DECLARE_METATYPE(uang_muka_api::UangMukaBaru)
Q_DECLARE_METATYPE(std::optional<qint64>)
Q_DECLARE_METATYPE(std::optional<QString>)
Q_DECLARE_METATYPE(uji::Jawaban)
Q_DECLARE_METATYPE(std::optional<int>)

namespace {

// Used both to set the route and to look it up in the request log, so the two cannot drift apart.
const QString jalurTersedia = QStringLiteral("/deposits/available");

// Text that is not valid JSON, or not an object, comes back as an empty object and raises no
// error. A typo in a test literal therefore shows up as missing members and not as a parse
// failure.
QJsonObject objekDari(const QByteArray &json) {
    return QJsonDocument::fromJson(json).object();
}

// The smallest readable deposit with the given members added or replaced.
QJsonObject dpJson(const QByteArray &tambahan = "{}") {
    // id and amount are the two members the reader cannot do without; uangMukaDariJsonGagal
    // removes each in turn and expects a failure.
    QJsonObject o = objekDari(R"({"id":7,"amount":150000})");
    const QJsonObject t = objekDari(tambahan);
    // insert() replaces a member that is already there, so {"amount":null} gives
    // {"id":7,"amount":null}. A member can be overwritten this way but never taken out; a test
    // that needs it absent must call remove() on the result.
    for (auto it = t.begin(); it != t.end(); ++it)
        o.insert(it.key(), it.value());
    return o;
}

QByteArray json(const QJsonObject &o) {
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}

// Wraps one deposit in the envelope the list replies use, an object whose "rows" is an array.
QByteArray barisDari(const QJsonObject &dp) {
    return R"({"rows":[)" + json(dp) + "]}";
}

// What dpJson() must read as. The JSON names no method, so "cash" here is the reader's fallback
// and part of the expectation; fields not set keep the defaults of UangMuka.
UangMuka dpDasar() {
    return {.id = 7, .jumlah = 150000, .metode = QStringLiteral("cash")};
}

// Applies one change to a fresh dpDasar(), so a row states just what differs from the smallest
// deposit. The parameter is a plain function pointer, so a lambda passed here must not capture
// anything.
UangMuka dpDengan(void (*ubah)(UangMuka &)) {
    UangMuka dp = dpDasar();
    ubah(dp);
    return dp;
}

// The list is read and a receipt is sent on this same path. Routes and counts tell them apart by
// method, while log(jalurDp) holds both kinds in the order they arrived.
const QString jalurDp = QStringLiteral("/deposits");

// A QRIS receipt with all a form may send; the name as typed.
uang_muka_api::UangMukaBaru terimaPakJoko() {
    // The spaces around the name matter: the server's deposit carries "Pak Joko" without them, so
    // the check after a lost reply must compare the trimmed name, while the journal must give the
    // input back with its spaces.
    return {.jumlah = 200000,
            .metode = QStringLiteral("qris"),
            .idAkunBank = 4,
            .namaPembayar = QStringLiteral(" Pak Joko "),
            .catatan = QStringLiteral("DP servis"),
            .persenMdr = 0.7};
}

// The deposit that holds what terimaPakJoko() sends, received at `waktu` (none: no time
// given), with the given members added or replaced.
QJsonObject dpPakJoko(const std::optional<QDateTime> &waktu, const QByteArray &tambahan = "{}") {
    // The code DP-1217-004 marks a deposit that was already on the server; periksaTerima answers a
    // new receipt with another code, so the code of the result tells which one was returned.
    QJsonObject o = dpJson(R"({"id":91,"code":"DP-1217-004","amount":200000,"method":"qris",
        "display_name":"Pak Joko","mdr_percent":0.7})");
    // Qt::ISODate writes whole seconds, so 09:41:30.250 local time is stamped as second 30, a
    // quarter second before the moment it came from. With no time the member is left out
    // altogether.
    if (waktu)
        o.insert("received_at", waktu->toUTC().toString(Qt::ISODate));
    // Merged last, so a row can replace any member set above, the received time included.
    const QJsonObject t = objekDari(tambahan);
    for (auto it = t.begin(); it != t.end(); ++it)
        o.insert(it.key(), it.value());
    return o;
}

} // namespace

// Each server test sets its replies on the loopback server through `u`, runs the call with
// tunggu() or galatApi(), then compares the result and often the logged requests. A later route
// for the same method and path takes the place of the earlier one, which lets a test lose the
// first reply and answer the next. The server, the client and the signed-in user are shared by all
// tests; the journal and the request log start anew for every row.
class UjiUangMukaApi : public QObject {
    Q_OBJECT
    LayananUji u;

    // The one deposit read through the list offered at payment.
    UangMuka bacaSatu(const QJsonObject &dp) {
        // The route answers whatever the query is, so the ids 1 and 2 carry no meaning. A
        // GalatBaca from the reader passes straight through to the caller, which
        // uangMukaDariJsonGagal depends on.
        u.rute("GET", jalurTersedia, Jawaban::data(barisDari(dp)));
        const QList<UangMuka> hasil = tunggu(uang_muka_api::muatUangMukaTersedia(1, 2));
        // The QtTest macros leave a function with a bare return, which cannot be used where a
        // value is returned, so a wrong count throws. The offered list turns server errors into an
        // empty list; without this check first() would be called on nothing.
        if (hasil.size() != 1)
            throw std::logic_error("bukan tepat satu uang muka");
        return hasil.first();
    }

private Q_SLOTS:
    // Runs once, before all other tests. The expected times need local time at UTC+7: 02:07Z in a
    // reply is expected as 09:07, so the zone is checked before anything else is set up.
    void initTestCase() {
        QVERIFY(zonaWaktu);
        u.pasang(QStringLiteral("Brenvik POS uji uang_muka_api"));
        sesi::penggunaAktif().setel(
            Pengguna{.nama = QStringLiteral("Rina"), .cabang = QStringLiteral("Pusat")});
    }

    // Qt Test calls this before each test function and again before each data row. Several rows
    // leave a lost write behind on purpose; without the reset the next row could take over that
    // doubt, and satu(), jumlah() and log() would count requests of earlier rows.
    void init() {
        uji::jurnalKosong();
        u.server.bersihkanLog();
    }

    // The middle column is the code on the wire, the last the text shown to the user. A new status
    // needs a row here for all three conversions.
    void status_data() {
        QTest::addColumn<StatusUangMuka>("status");
        QTest::addColumn<QString>("kode");
        QTest::addColumn<QString>("label");
        QTest::newRow("dipegang") << StatusUangMuka::dipegang << "active"
                                  << "Dipegang";
        QTest::newRow("terpakai") << StatusUangMuka::terpakai << "applied"
                                  << "Terpakai";
        QTest::newRow("dikembalikan") << StatusUangMuka::dikembalikan << "refunded"
                                      << "Dikembalikan";
    }
    void status() {
        QFETCH(StatusUangMuka, status);
        QFETCH(QString, kode);
        QFETCH(QString, label);
        // The code is checked in both directions, from status to code and back. Codes outside the
        // table are covered by the row "status asing dipegang" below.
        QCOMPARE(uang_muka_api::kodeStatus(status), kode);
        QCOMPARE(uang_muka_api::labelStatus(status), label);
        QCOMPARE(uang_muka_api::statusDariKode(kode), status);
    }

    // The whole UangMuka is compared, so a row also proves that the fields it does not mention
    // kept their defaults.
    void uangMukaDariJson_data() {
        QTest::addColumn<QJsonObject>("json");
        QTest::addColumn<UangMuka>("harapan");
        QTest::newRow("paling sedikit") << dpJson() << dpDasar();
        // Whole-number members drop their fraction and are not rounded: id 7.9 reads as 7, amount
        // 150000.9 as 150000 and mdr_fee 1050.9 as 1050, while mdr_percent keeps its 0.7. The
        // members from wo_id to received_by have no counterpart in the expected value, yet a wrong
        // type in them still fails the read, as the failure table shows.
        QTest::newRow("lengkap")
            << dpJson(R"({"id":7.9,"code":"DP-0007","amount":150000.9,"method":"qris",
                "status":"applied","wo_code":"WO-0012","plate":"B 1234 XYZ","display_name":"Budi",
                "received_at":"2025-08-05T02:07:00Z","sale_code":"TRX-0100",
                "refund_reason":"Batal","mdr_percent":0.7,"mdr_fee":1050.9,"mdr_reversed":true,
                "wo_id":12,"customer_id":40,"account":"BCA 123","note":"DP servis",
                "received_by":"Sari"})")
            << dpDengan([](UangMuka &d) {
                   d.kode = QStringLiteral("DP-0007");
                   d.metode = QStringLiteral("qris");
                   d.status = StatusUangMuka::terpakai;
                   d.kodeWo = QStringLiteral("WO-0012");
                   d.plat = QStringLiteral("B 1234 XYZ");
                   d.namaPembayar = QStringLiteral("Budi");
                   // 02:07 UTC plus seven hours.
                   d.waktuTerima = QDateTime(QDate(2025, 8, 5), QTime(9, 7));
                   d.kodeTransaksi = QStringLiteral("TRX-0100");
                   d.alasanRefund = QStringLiteral("Batal");
                   d.persenMdr = 0.7;
                   d.biayaMdr = 1050;
                   d.mdrDibalik = true;
               });
        // Null counts as absent for the optional members, so a null method still gives "cash". The
        // required ones differ: a null amount is a failure in the next table.
        QTest::newRow("null berarti tidak ada")
            << dpJson(R"({"code":null,"method":null,"status":null,"wo_code":null,"plate":null,
                "display_name":null,"received_at":null,"sale_code":null,"refund_reason":null,
                "mdr_percent":null,"mdr_fee":null,"mdr_reversed":null,"wo_id":null,
                "customer_id":null,"account":null,"note":null,"received_by":null})")
            << dpDasar();
        // code alone among the text members accepts a number, 1001 becoming "1001"; a number in
        // wo_code, plate or sale_code is refused.
        QTest::newRow("kode angka dalam bentuk teksnya")
            << dpJson(R"({"code":1001})")
            << dpDengan([](UangMuka &d) { d.kode = QStringLiteral("1001"); });
        // Codes are matched with their exact case, so "Applied" is unknown, and an unknown text
        // falls back to held without an error. A status that is not text at all fails the read.
        QTest::newRow("status asing dipegang") << dpJson(R"({"status":"Applied"})") << dpDasar();
        QTest::newRow("dikembalikan")
            << dpJson(R"({"status":"refunded"})")
            << dpDengan([](UangMuka &d) { d.status = StatusUangMuka::dikembalikan; });
        // Only the JSON value true sets the flag. Text and numbers read as false and raise no
        // error, unlike the wrong types in other members.
        QTest::newRow("mdr_reversed teks bukan true")
            << dpJson(R"({"mdr_reversed":"true"})") << dpDasar();
        QTest::newRow("mdr_reversed angka bukan true")
            << dpJson(R"({"mdr_reversed":1})") << dpDasar();
        // Text that is no date leaves the deposit without a time; a number in the same member
        // makes the reply unreadable.
        QTest::newRow("waktu tak terbaca tanpa waktu")
            << dpJson(R"({"received_at":"kemarin"})") << dpDasar();
        // 09:07+07:00 is the same instant as the 02:07Z used above, so the offset in the text must
        // be applied, not dropped.
        QTest::newRow("waktu dengan zona sendiri")
            << dpJson(R"({"received_at":"2025-08-05T09:07:00+07:00"})")
            << dpDengan(
                   [](UangMuka &d) { d.waktuTerima = QDateTime(QDate(2025, 8, 5), QTime(9, 7)); });
    }
    void uangMukaDariJson() {
        QFETCH(QJsonObject, json);
        QFETCH(UangMuka, harapan);
        const UangMuka dp = bacaSatu(json);
        QCOMPARE(dp, harapan);
        // QDateTime compares instants, so a value still held in UTC would pass the comparison
        // above. This check is what fixes the result to local time.
        if (dp.waktuTerima)
            QCOMPARE(dp.waktuTerima->timeSpec(), Qt::LocalTime);
    }

    void uangMukaDariJsonGagal_data() {
        QTest::addColumn<QJsonObject>("json");
        // Absence has to be made with remove(), since dpJson() can only add or replace; a null
        // amount is a case of its own below.
        QJsonObject tanpaId = dpJson();
        tanpaId.remove(QStringLiteral("id"));
        QJsonObject tanpaJumlah = dpJson();
        tanpaJumlah.remove(QStringLiteral("amount"));
        QTest::newRow("tanpa id") << tanpaId;
        QTest::newRow("tanpa amount") << tanpaJumlah;
        // From here on the member is present with the wrong type. Numbers sent as text, such as
        // "7" or "150000", are refused and not converted.
        QTest::newRow("id teks") << dpJson(R"({"id":"7"})");
        QTest::newRow("amount null") << dpJson(R"({"amount":null})");
        QTest::newRow("amount teks") << dpJson(R"({"amount":"150000"})");
        QTest::newRow("method angka") << dpJson(R"({"method":1})");
        QTest::newRow("status angka") << dpJson(R"({"status":1})");
        QTest::newRow("wo_code angka") << dpJson(R"({"wo_code":12})");
        QTest::newRow("plate angka") << dpJson(R"({"plate":1234})");
        QTest::newRow("display_name objek") << dpJson(R"({"display_name":{}})");
        QTest::newRow("received_at angka") << dpJson(R"({"received_at":1754359620})");
        QTest::newRow("sale_code angka") << dpJson(R"({"sale_code":100})");
        QTest::newRow("refund_reason benar") << dpJson(R"({"refund_reason":true})");
        QTest::newRow("mdr_percent teks") << dpJson(R"({"mdr_percent":"0.7"})");
        QTest::newRow("mdr_fee teks") << dpJson(R"({"mdr_fee":"1050"})");
        QTest::newRow("wo_id teks") << dpJson(R"({"wo_id":"12"})");
        QTest::newRow("customer_id teks") << dpJson(R"({"customer_id":"40"})");
        QTest::newRow("account angka") << dpJson(R"({"account":1})");
        QTest::newRow("note angka") << dpJson(R"({"note":1})");
        QTest::newRow("received_by daftar") << dpJson(R"({"received_by":[]})");
    }
    void uangMukaDariJsonGagal() {
        QFETCH(QJsonObject, json);
        // Not an ApiException: the offered list must not hide a reply it cannot read.
        QVERIFY_THROWS_EXCEPTION(GalatBaca, bacaSatu(json));
    }

    // The function takes the customer first and the work order second, but the query is expected
    // with wo_id in front. The text is compared as a whole, so that order is part of what is
    // tested.
    void tersediaKueri_data() {
        QTest::addColumn<std::optional<qint64>>("idPelanggan");
        QTest::addColumn<std::optional<qint64>>("idWo");
        QTest::addColumn<QString>("kueri");
        QTest::newRow("keduanya, wo dulu")
            << std::optional<qint64>(40) << std::optional<qint64>(12) << "wo_id=12&customer_id=40";
        QTest::newRow("pelanggan saja")
            << std::optional<qint64>(40) << std::optional<qint64>() << "customer_id=40";
        QTest::newRow("wo saja") << std::optional<qint64>() << std::optional<qint64>(12)
                                 << "wo_id=12";
        // A null QString and not an empty one: the test compares isNull() as well, to tell a
        // request without a query from one with an empty query.
        QTest::newRow("tidak ada")
            << std::optional<qint64>() << std::optional<qint64>() << QString();
    }
    void tersediaKueri() {
        QFETCH(std::optional<qint64>, idPelanggan);
        QFETCH(std::optional<qint64>, idWo);
        QFETCH(QString, kueri);
        // Two rows, so that the order of the reply is seen to be kept.
        u.rute("GET", jalurTersedia,
               Jawaban::data(R"({"rows":[{"id":1,"amount":50000},{"id":2,"amount":75000}]})"));
        const QList<UangMuka> hasil =
            tunggu(uang_muka_api::muatUangMukaTersedia(idPelanggan, idWo));
        QCOMPARE(hasil.size(), 2);
        QCOMPARE(hasil[0].id, 1);
        QCOMPARE(hasil[1].id, 2);
        const PermintaanTercatat p = u.satu(jalurTersedia);
        QCOMPARE(p.metode, QByteArray("GET"));
        // QString treats null and empty as equal, so this comparison alone would accept a bare "?"
        // at the end of the address.
        QCOMPARE(p.kueri, kueri);
        // No "?" at all when there is nothing to ask for.
        QCOMPARE(p.kueri.isNull(), kueri.isNull());
    }

    // muatUangMukaTersedia gives an empty list, with no exception, when rows is null or missing,
    // when the server answers 500 or 403, and when the connection drops. The full list behaves
    // differently: muatDaftarUangMuka passes a server error on, as galatServerDiteruskan checks.
    void tersediaKosong_data() {
        QTest::addColumn<Jawaban>("jawaban");
        QTest::newRow("rows null") << Jawaban::data(R"({"rows":null})");
        QTest::newRow("tanpa rows") << Jawaban::data("{}");
        QTest::newRow("galat server")
            << Jawaban::galat(500, QStringLiteral("galat"), QStringLiteral("Server sibuk."));
        QTest::newRow("ditolak") << Jawaban::galat(403, QStringLiteral("forbidden"),
                                                   QStringLiteral("Tidak boleh."));
        Jawaban putus;
        putus.gangguan = Gangguan::putus;
        QTest::newRow("koneksi putus") << putus;
    }
    void tersediaKosong() {
        QFETCH(Jawaban, jawaban);
        u.rute("GET", jalurTersedia, jawaban);
        QVERIFY(tunggu(uang_muka_api::muatUangMukaTersedia(40, std::nullopt)).isEmpty());
    }

    // The limit of that tolerance: a reply that arrived with the wrong shape throws GalatBaca. One
    // bad row is enough to fail the whole list.
    void tersediaBalasanTakTerbaca_data() {
        QTest::addColumn<QByteArray>("data");
        QTest::newRow("bukan objek") << QByteArray(R"([{"id":1,"amount":1}])");
        QTest::newRow("rows objek") << QByteArray(R"({"rows":{}})");
        QTest::newRow("baris bukan objek") << QByteArray(R"({"rows":[7]})");
    }
    void tersediaBalasanTakTerbaca() {
        QFETCH(QByteArray, data);
        u.rute("GET", jalurTersedia, Jawaban::data(data));
        QVERIFY_THROWS_EXCEPTION(GalatBaca,
                                 tunggu(uang_muka_api::muatUangMukaTersedia(40, std::nullopt)));
    }

    // The encoded query is compared as one string, so the order is fixed: status, q and wo_id when
    // set, then page and page_size, which are sent even for an empty filter.
    void daftarKueri_data() {
        QTest::addColumn<uang_muka_api::SaringUangMuka>("saring");
        QTest::addColumn<QString>("kueri");
        QTest::newRow("baku") << uang_muka_api::SaringUangMuka{} << "page=1&page_size=25";
        // The words are trimmed at the ends only: the two inner spaces stay and become "++". The
        // "&" has to be sent as %26, or "co" would be taken for a parameter of its own.
        QTest::newRow("semua saringan")
            << uang_muka_api::SaringUangMuka{.halaman = 3,
                                             .kata = QStringLiteral("  rem  budi&co "),
                                             .status = StatusUangMuka::dikembalikan,
                                             .woId = 12}
            << "status=refunded&q=rem++budi%26co&wo_id=12&page=3&page_size=25";
        // Trimming leaves nothing, and then q is left out, not sent empty.
        QTest::newRow("kata hanya spasi")
            << uang_muka_api::SaringUangMuka{.halaman = 2, .kata = QStringLiteral("   ")}
            << "page=2&page_size=25";
        QTest::newRow("wo saja") << uang_muka_api::SaringUangMuka{.woId = 12}
                                 << "wo_id=12&page=1&page_size=25";
    }
    void daftarKueri() {
        QFETCH(uang_muka_api::SaringUangMuka, saring);
        QFETCH(QString, kueri);
        // An empty object is a readable page, so the call finishes and only the request is under
        // test.
        u.rute("GET", QStringLiteral("/deposits"), Jawaban::data("{}"));
        tunggu(uang_muka_api::muatDaftarUangMuka(saring));
        const PermintaanTercatat p = u.satu(QStringLiteral("/deposits"));
        QCOMPARE(p.metode, QByteArray("GET"));
        QCOMPARE(p.kueri, kueri);
    }

    void halaman_data() {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<HalamanUangMuka>("harapan");
        // Fractions are cut here too: total 31.8 gives 31 and active_total 600000.9 gives 600000.
        // The first row has neither method nor status and must equal dpDasar().
        QTest::newRow("lengkap") << QByteArray(R"({"can":{"create":true,"refund":true},
                "rows":[{"id":7,"amount":150000},{"id":8,"amount":50000,"status":"applied"}],
                "total":31.8,"kpi":{"active_count":4,"active_total":600000.9,
                "received_total":1250000,"refunded_total":100000}})")
                                 << HalamanUangMuka{.rows = {dpDasar(),
                                                             {.id = 8,
                                                              .jumlah = 50000,
                                                              .metode = QStringLiteral("cash"),
                                                              .status = StatusUangMuka::terpakai}},
                                                    .total = 31,
                                                    .ringkasan = {.jumlahDipegang = 4,
                                                                  .totalDipegang = 600000,
                                                                  .totalDiterima = 1250000,
                                                                  .totalDikembalikan = 100000},
                                                    .bisaTerima = true,
                                                    .bisaKembalikan = true};
        QTest::newRow("kosong") << QByteArray("{}") << HalamanUangMuka{};
        QTest::newRow("semua null")
            << QByteArray(R"({"can":null,"rows":null,"total":null,"kpi":null})")
            << HalamanUangMuka{};
        // The total is taken from the reply and not counted from the rows, so it can be 5 while no
        // row is present.
        QTest::newRow("tanpa rows dengan total")
            << QByteArray(R"({"total":5})") << HalamanUangMuka{.total = 5};
        // The text "true" grants nothing; a right is given only by the JSON value true. The
        // missing or malformed one stays off while the other is still read.
        QTest::newRow("hak hanya yang persis true")
            << QByteArray(R"({"can":{"create":"true","refund":true}})")
            << HalamanUangMuka{.bisaKembalikan = true};
        // A null figure keeps its default and does not spoil the figures next to it.
        QTest::newRow("kpi sebagian null")
            << QByteArray(R"({"kpi":{"active_count":2,"active_total":null}})")
            << HalamanUangMuka{.ringkasan = {.jumlahDipegang = 2}};
    }
    void halaman() {
        QFETCH(QByteArray, data);
        QFETCH(HalamanUangMuka, harapan);
        u.rute("GET", QStringLiteral("/deposits"), Jawaban::data(data));
        QCOMPARE(tunggu(uang_muka_api::muatDaftarUangMuka()), harapan);
    }

    // Null is accepted for a member of the page, but not for the page itself: data that is null or
    // a list is unreadable. A wrong type anywhere inside also fails the whole page, down to a
    // single row without an amount.
    void halamanTakTerbaca_data() {
        QTest::addColumn<QByteArray>("data");
        QTest::newRow("bukan objek") << QByteArray("[]");
        QTest::newRow("data tidak ada") << QByteArray("null");
        QTest::newRow("can daftar") << QByteArray(R"({"can":[]})");
        QTest::newRow("rows objek") << QByteArray(R"({"rows":{}})");
        QTest::newRow("baris tak terbaca") << QByteArray(R"({"rows":[{"id":7}]})");
        QTest::newRow("total teks") << QByteArray(R"({"total":"5"})");
        QTest::newRow("kpi teks") << QByteArray(R"({"kpi":"ada"})");
        QTest::newRow("angka kpi teks") << QByteArray(R"({"kpi":{"refunded_total":"0"}})");
    }
    void halamanTakTerbaca() {
        QFETCH(QByteArray, data);
        u.rute("GET", QStringLiteral("/deposits"), Jawaban::data(data));
        QVERIFY_THROWS_EXCEPTION(GalatBaca, tunggu(uang_muka_api::muatDaftarUangMuka()));
    }

    // The list, the receipt and the refund must all hand on the server's status, code and message
    // unchanged.
    void galatServerDiteruskan() {
        const Jawaban ditolak =
            Jawaban::galat(422, QStringLiteral("jumlah_tidak_valid"), QStringLiteral("Jumlah?"));
        u.rute("GET", QStringLiteral("/deposits"), ditolak);
        u.rute("POST", QStringLiteral("/deposits"), ditolak);
        u.rute("POST", QStringLiteral("/deposits/7/refund"), ditolak);
        // The three calls run one after the other while this list is built, before the first
        // comparison.
        for (const ApiException &e :
             {galatApi(uang_muka_api::muatDaftarUangMuka()),
              galatApi(
                  uang_muka_api::terimaUangMuka({.jumlah = 1, .metode = QStringLiteral("cash")})),
              galatApi(uang_muka_api::kembalikanUangMuka(7, QStringLiteral("x")))}) {
            QCOMPARE(e.status, 422);
            QCOMPARE(e.code, QStringLiteral("jumlah_tidak_valid"));
            QCOMPARE(e.message, QStringLiteral("Jumlah?"));
        }
    }

    // The body is compared as a whole object, so a member sent without need fails a row just as a
    // missing one does.
    void badanTerima_data() {
        QTest::addColumn<uang_muka_api::UangMukaBaru>("baru");
        QTest::addColumn<QJsonObject>("badan");
        // Text that is blank after trimming is left out, tabs included. The percentage is left out
        // because the method is cash, although 0.7 was given.
        QTest::newRow("tunai, persen diabaikan, teks kosong ditinggal")
            << uang_muka_api::UangMukaBaru{.jumlah = 150000,
                                           .metode = QStringLiteral("cash"),
                                           .namaPembayar = QStringLiteral("   "),
                                           .catatan = QStringLiteral(" \t "),
                                           .persenMdr = 0.7}
            << objekDari(R"({"amount":150000,"method":"cash"})");
        // The work order travels as wo_id. Its code is kept in the input for the texts shown to
        // the user and must not reach the server.
        QTest::newRow("qris lengkap, teks dirapikan, kode WO tidak dikirim")
            << uang_muka_api::UangMukaBaru{.jumlah = 200000,
                                           .metode = QStringLiteral("qris"),
                                           .idAkunBank = 4,
                                           .idWo = 12,
                                           .namaPembayar = QStringLiteral("  Budi "),
                                           .catatan = QStringLiteral(" DP servis "),
                                           .persenMdr = 0.7,
                                           .kodeWo = QStringLiteral("WO-12")}
            << objekDari(R"({"amount":200000,"method":"qris","bank_account_id":4,"wo_id":12,
                "payer_name":"Budi","note":"DP servis","mdr_percent":0.7})");
        QTest::newRow("qris tanpa persen")
            << uang_muka_api::UangMukaBaru{.jumlah = 1,
                                           .metode = QStringLiteral("qris"),
                                           .idAkunBank = 4}
            << objekDari(R"({"amount":1,"method":"qris","bank_account_id":4})");
        // Together with the next row this shows that the method decides, not the value: a
        // percentage of 0 is dropped for a transfer but sent as 0 for qris, where it differs from
        // no percentage at all.
        QTest::newRow("transfer, persen nol tetap tanpa mdr")
            << uang_muka_api::UangMukaBaru{.jumlah = 50000,
                                           .metode = QStringLiteral("transfer"),
                                           .idAkunBank = 2,
                                           .persenMdr = 0}
            << objekDari(R"({"amount":50000,"method":"transfer","bank_account_id":2})");
        QTest::newRow("qris persen nol dikirim")
            << uang_muka_api::UangMukaBaru{.jumlah = 50000,
                                           .metode = QStringLiteral("qris"),
                                           .persenMdr = 0}
            << objekDari(R"({"amount":50000,"method":"qris","mdr_percent":0})");
    }
    void badanTerima() {
        QFETCH(uang_muka_api::UangMukaBaru, baru);
        QFETCH(QJsonObject, badan);
        // The reply is the same for every row and differs from what was sent: the first row sends
        // cash and must still get "qris" back. The returned deposit is thus shown to come from the
        // server's reply and not from the input.
        u.rute("POST", QStringLiteral("/deposits"),
               Jawaban::data(R"({"id":9,"code":"DP-0009","amount":150000,"method":"qris"})"));
        const UangMuka dp = tunggu(uang_muka_api::terimaUangMuka(baru));
        QCOMPARE(dp.id, 9);
        QCOMPARE(dp.kode, QStringLiteral("DP-0009"));
        QCOMPARE(dp.metode, QStringLiteral("qris"));
        const PermintaanTercatat p = u.satu(QStringLiteral("/deposits"));
        QCOMPARE(p.metode, QByteArray("POST"));
        QVERIFY(p.kueri.isNull());
        QCOMPARE(QJsonDocument::fromJson(p.badan).object(), badan);
    }

    // The reason is trimmed before it is sent, and the result, including mdr_reversed, is read
    // from the reply.
    void kembalikan() {
        u.rute("POST", QStringLiteral("/deposits/7/refund"),
               Jawaban::data(R"({"id":7,"amount":150000,"status":"refunded",
                   "refund_reason":"Batal servis","mdr_reversed":true})"));
        const UangMuka dp =
            tunggu(uang_muka_api::kembalikanUangMuka(7, QStringLiteral("  Batal servis ")));
        QCOMPARE(dp, dpDengan([](UangMuka &d) {
                     d.status = StatusUangMuka::dikembalikan;
                     d.alasanRefund = QStringLiteral("Batal servis");
                     d.mdrDibalik = true;
                 }));
        const PermintaanTercatat p = u.satu(QStringLiteral("/deposits/7/refund"));
        QCOMPARE(p.metode, QByteArray("POST"));
        QCOMPARE(QJsonDocument::fromJson(p.badan).object(),
                 objekDari(R"({"reason":"Batal servis"})"));
    }

    // The actions read their replies as strictly as the lists do: a deposit without an amount, or
    // null data, throws GalatBaca even though the server accepted the request.
    void balasanAksiTakTerbaca() {
        u.rute("POST", QStringLiteral("/deposits"), Jawaban::data(R"({"id":9})"));
        u.rute("POST", QStringLiteral("/deposits/7/refund"), Jawaban::data("null"));
        QVERIFY_THROWS_EXCEPTION(GalatBaca, tunggu(uang_muka_api::terimaUangMuka(
                                                {.jumlah = 1, .metode = QStringLiteral("cash")})));
        QVERIFY_THROWS_EXCEPTION(GalatBaca,
                                 tunggu(uang_muka_api::kembalikanUangMuka(7, QStringLiteral("x"))));
    }

    // After a lost receipt the next save reads the deposits the payer's name finds. Only one
    // that holds what was sent and was received at or after the attempt started is the
    // attempt's; an older one of the same amount, or one without a time, is not offered, and
    // the receipt is sent. A server that stamps to the minute: a stamp of the attempt's
    // minute counts.
    void periksaTerima_data() {
        QTest::addColumn<QByteArray>("tambahan");      // over the deposit that holds what was sent
        QTest::addColumn<std::optional<int>>("detik"); // received, from the start; none: no time
        QTest::addColumn<bool>("berubah");             // the form sends other input now
        QTest::addColumn<int>("akhir");                // kiriman::Akhir of the next save
        QTest::addColumn<int>("jamServer");            // the server's clock, seconds from the PC's
        // The outcomes are held as int, so the enum needs no metatype declaration; the test casts
        // its result the same way.
        const int ada = int(kiriman::Akhir::sudahAda);
        const int kirim = int(kiriman::Akhir::terkirim);
        const QByteArray sama("{}");
        QTest::newRow("diterima sesudahnya") << sama << std::optional(5) << false << ada << 0;
        // The stamp loses the fraction, so it reads 09:41:30 for an attempt that began at
        // 09:41:30.250. A strict comparison would miss the attempt's own deposit.
        QTest::newRow("diterima pada detik mulainya")
            << sama << std::optional(0) << false << ada << 0;
        // Two clocks read to the second can be a second apart.
        QTest::newRow("diterima sedetik sebelumnya")
            << sama << std::optional(-1) << false << ada << 0;
        // 09:41:25 is too early: one second of difference is tolerated, five are not.
        QTest::newRow("diterima lima detik sebelumnya")
            << sama << std::optional(-5) << false << kirim << 0;
        // The same input two hours earlier, as when a customer pays the same amount twice in a
        // day. Taking it for the attempt's would lose the new receipt.
        QTest::newRow("lebih lama, jumlah sama")
            << sama << std::optional(-7200) << false << kirim << 0;
        // A PC 3 minutes ahead: the server's stamp is minutes before the PC's "now".
        QTest::newRow("jam PC 3 menit lebih cepat")
            << sama << std::optional(2) << false << ada << -180;
        // A PC 3 minutes behind: a deposit of the same input 20 seconds earlier is minutes
        // after the PC's "now", and still not this attempt's.
        QTest::newRow("jam PC 3 menit lebih lambat, 20 detik sebelumnya")
            << sama << std::optional(-20) << false << kirim << 180;
        QTest::newRow("tanpa waktu") << sama << std::optional<int>() << false << kirim << 0;
        // 30 seconds back is 09:41:00, a stamp on the full minute, and it counts because the
        // attempt began within that minute. Compare 09:41:25 above, which is nearer to the start
        // but refused, since it carries seconds.
        QTest::newRow("stempel menit, menit mulainya")
            << sama << std::optional(-30) << false << ada << 0;
        // 90 seconds back is 09:40:00, also a full minute, but the one before the attempt's.
        QTest::newRow("stempel menit, menit sebelumnya")
            << sama << std::optional(-90) << false << kirim << 0;
        QTest::newRow("nama lain") << QByteArray(R"({"display_name":"Bu Sari"})")
                                   << std::optional(5) << false << kirim << 0;
        // Names are compared without regard to case, so "pak joko" is still the payer that was
        // sent.
        QTest::newRow("nama, huruf lain") << QByteArray(R"({"display_name":"pak joko"})")
                                          << std::optional(5) << false << ada << 0;
        QTest::newRow("metode lain")
            << QByteArray(R"({"method":"transfer"})") << std::optional(5) << false << kirim << 0;
        // The attempt named no work order, so a deposit that hangs on one is another deposit, even
        // with the same payer, amount and time.
        QTest::newRow("pada work order")
            << QByteArray(R"({"wo_code":"WO-7"})") << std::optional(5) << false << kirim << 0;
        QTest::newRow("potongan lain")
            << QByteArray(R"({"mdr_percent":1})") << std::optional(5) << false << kirim << 0;
        // The deposit found belongs to the earlier input, and the form now holds something else.
        // Neither answer can be assumed, so the save ends in perluPilih, with the found deposit as
        // its record and nothing sent.
        QTest::newRow("isian berubah")
            << sama << std::optional(5) << true << int(kiriman::Akhir::perluPilih) << 0;
    }
    void periksaTerima() {
        QFETCH(QByteArray, tambahan);
        QFETCH(std::optional<int>, detik);
        QFETCH(bool, berubah);
        QFETCH(int, akhir);
        QFETCH(int, jamServer);
        // The attempt starts a quarter second into second 30 of its minute.
        u.sekarang = QDateTime(u.sekarang.date(), QTime(9, 41, 30, 250));
        // With the server 180 seconds behind, the attempt starts at 09:38:30 there and a stamp two
        // seconds later reads 09:38:32, well before the PC's 09:41:30, yet it counts. With the
        // server 180 ahead, a stamp 20 seconds before the start reads 09:44:10, after the PC's
        // time, and must not count. Comparing with the PC's clock would get both wrong.
        const auto jam = u.jamServer(jamServer);
        // The server stamps on its own clock, to the whole second.
        const QDateTime mulai = u.sekarang.addSecs(jamServer);
        Jawaban putus;
        putus.gangguan = Gangguan::putus;
        u.rute("POST", jalurDp, putus);
        // The same guard serves both saves: it carries the input and the start of the lost attempt
        // into the second one.
        uang_muka_api::PenjagaTerima p = uang_muka_api::penjagaTerima();
        const uang_muka_api::UangMukaBaru isi = terimaPakJoko();
        QCOMPARE(galatApi(p.simpan(isi)).message, kiriman::teksTakPasti);

        const std::optional<QDateTime> waktu =
            detik ? std::optional(mulai.addSecs(*detik)) : std::nullopt;
        // The routes are replaced only after the loss. The list now offers the deposit under test,
        // and a receipt sent from here on would get the code DP-1217-005.
        u.rute("GET", jalurDp,
               Jawaban::data(R"({"rows":[)" + json(dpPakJoko(waktu, tambahan)) + "]}"));
        u.rute("POST", jalurDp, Jawaban::data(json(dpJson(R"({"id":92,"code":"DP-1217-005"})"))));
        // Only the note changes. Payer, amount and method still fit the deposit on the server, so
        // the difference can be noticed only against the remembered input.
        uang_muka_api::UangMukaBaru kini = isi;
        if (berubah)
            kini.catatan = QStringLiteral("DP servis dan ganti oli");
        const kiriman::Hasil<UangMuka> h = tunggu(p.simpan(kini));
        QCOMPARE(int(h.akhir), akhir);
        QCOMPARE(h.rekaman.kode, akhir == int(kiriman::Akhir::terkirim)
                                     ? QStringLiteral("DP-1217-005")
                                     : QStringLiteral("DP-1217-004"));
        // Two sends mean the lost one and its repeat. Where the deposit was found, or the user has
        // to choose, the lost one must stay the only one.
        QCOMPARE(u.jumlah("POST", jalurDp), akhir == int(kiriman::Akhir::terkirim) ? 2 : 1);
        // Entry 0 is the lost receipt, so entry 1 has to be the check, made before anything is
        // sent again. It searches for the trimmed name.
        const PermintaanTercatat baca = u.log(jalurDp).at(1);
        QCOMPARE(baca.metode, QByteArray("GET"));
        QVERIFY(baca.kueri.contains(QStringLiteral("q=Pak+Joko&")));
    }

    // A receipt whose reply was lost is in the journal with all it sent: a new process
    // takes it over and, nothing of it on the server, sends exactly the same body again.
    void jurnalMengirimYangSama() {
        Jawaban putus;
        putus.gangguan = Gangguan::putus;
        u.rute("POST", jalurDp, putus);
        // No payer is named, so the check has no name to search for and must use the work order,
        // which the wo_id=44 in the log confirms.
        const uang_muka_api::UangMukaBaru isi{.jumlah = 75000,
                                              .metode = QStringLiteral("transfer"),
                                              .idAkunBank = 5,
                                              .idWo = 44,
                                              .catatan = QStringLiteral(" uang muka ban "),
                                              .kodeWo = QStringLiteral("WO-44")};
        // The guard is a temporary and is gone after this statement, so what follows cannot lean
        // on its memory.
        galatApi(uang_muka_api::penjagaTerima().simpan(isi));
        const QByteArray badan = u.satu(jalurDp).badan;

        // From here the input can come only from the journal. The body of the lost request was
        // copied first, for the comparison at the end.
        uji::prosesBaru();
        u.rute("GET", jalurDp, Jawaban::data(R"({"rows":[]})"));
        u.rute("POST", jalurDp, Jawaban::data(json(dpJson(R"({"id":93,"code":"DP-93"})"))));
        uang_muka_api::PenjagaTerima lagi = uang_muka_api::penjagaTerima();
        const std::optional<kiriman::Diambil<uang_muka_api::UangMukaBaru>> d = lagi.ambilAlih();
        QVERIFY(d && d->ragu);
        // The journal keeps the input as typed, with the spaces around the note and with kodeWo,
        // which is not in the body sent. The summary below needs that code.
        QCOMPARE(d->isi, isi);
        QCOMPARE(uang_muka_api::ringkas(d->isi), QStringLiteral("Uang muka Rp 75.000 · WO WO-44"));
        QCOMPARE(int(tunggu(lagi.simpan(d->isi)).akhir), int(kiriman::Akhir::terkirim));
        const QList<PermintaanTercatat> log = u.log(jalurDp);
        // The lost receipt, the check, and the repeat. The bodies are compared as raw bytes,
        // stricter than comparing the parsed members.
        QCOMPARE(log.size(), 3);
        QVERIFY(log.at(1).kueri.contains(QStringLiteral("wo_id=44&")));
        QCOMPARE(log.at(2).badan, badan);
        // Once the repeat is accepted the attempt is settled and must leave the journal, or it
        // would be offered again.
        QVERIFY(jurnal_ragu::milikCabang().isEmpty());
    }

    // The journal's check of the kind, as the deposits screen runs it after a restart: found,
    // the receipt is named with its code and settled; not found, its input waits for the
    // next form, which gets it back without a doubt.
    void periksaTertunda_data() {
        QTest::addColumn<bool>("tersimpan");
        QTest::addColumn<QString>("teks");
        QTest::newRow("tersimpan")
            << true << "Uang muka Rp 200.000 · Pak Joko sudah tercatat sebagai DP-1217-004.";
        QTest::newRow("tidak tersimpan")
            << false
            << "Uang muka Rp 200.000 · Pak Joko tidak tercatat di server; isiannya "
               "ditawarkan lagi di formulir berikutnya.";
    }
    void periksaTertunda() {
        QFETCH(bool, tersimpan);
        QFETCH(QString, teks);
        // The route handlers capture by copy, so the list is held by shared pointer: the handlers
        // and the final check all look at the same deposits.
        auto daftar = std::make_shared<QJsonArray>();
        // Either way the client sees just a lost reply. The difference is whether the server had
        // stored the deposit by then.
        auto putus = std::make_shared<Putus>(tersimpan ? Putus::sesudah : Putus::sebelum);
        const QDateTime waktu = u.sekarang;
        u.rute("POST", jalurDp, [=](const PermintaanTercatat &) {
            // The deposit joins the list only when the write is carried out; the last line of the
            // test confirms one entry or none.
            return tulisLalu(*putus, [&] {
                daftar->append(dpPakJoko(waktu));
                return json(daftar->last().toObject());
            });
        });
        // Answers with the list as it is at the time of the read, so the check finds the deposit
        // exactly when the write went through.
        u.rute("GET", jalurDp, [daftar](const PermintaanTercatat &) {
            return Jawaban::data(R"({"rows":)" + QJsonDocument(*daftar).toJson() + "}");
        });
        galatApi(uang_muka_api::penjagaTerima().simpan(terimaPakJoko()));

        uji::prosesBaru();
        // Both outcomes give one report that counts as finished, and no doubt is left. They differ
        // in the text and in what the next form is given.
        const QList<jurnal_ragu::Laporan> laporan = tunggu(uang_muka_api::periksaTertunda());
        QCOMPARE(laporan.size(), 1);
        QCOMPARE(laporan.first().teks, teks);
        QVERIFY(laporan.first().selesai);
        QCOMPARE(jurnal_ragu::jumlahRagu(), 0);
        uang_muka_api::PenjagaTerima form = uang_muka_api::penjagaTerima();
        const std::optional<kiriman::Diambil<uang_muka_api::UangMukaBaru>> d = form.ambilAlih();
        // A stored receipt must not come back, or it could be entered twice. One that was not
        // stored returns with its full input and `ragu` off, since the check has already answered
        // the question.
        QCOMPARE(d.has_value(), !tersimpan);
        if (d) {
            QVERIFY(!d->ragu);
            QCOMPARE(d->isi, terimaPakJoko());
        }
        // The check only reads; the single receipt counted is the one whose reply was lost.
        QCOMPARE(u.jumlah("POST", jalurDp), 1);
        QCOMPARE(daftar->size(), tersimpan ? 1 : 0);
    }

    // A refund whose reply was lost is remembered for its deposit, whoever refunds it next:
    // the reason stays, the check reads the deposit (one that cannot be read keeps the
    // doubt), and a refund found recorded is not sent again. A list that lags behind the
    // refund says the deposit is held and settles the doubt; the next refund reads the deposit
    // first, and counts as recorded when it is refunded there. Any other refund reads it first
    // as well: refunded by another desk, nothing is sent and the refusal names that change.
    // A 409 after a read that showed the deposit held (another desk, or the lost refund,
    // came in between) reads it once more and decides the same way.
    void kembalikanSetelahRagu_data() {
        QTest::addColumn<qint64>("id");
        QTest::addColumn<bool>("ragu");         // the first refund's reply is lost
        QTest::addColumn<QString>("periksa");   // the list at the check after it
        QTest::addColumn<QStringList>("kedua"); // the lists the second refund reads, in turn
        QTest::addColumn<int>("akhir");         // of the second refund; -1 refused
        QTest::addColumn<int>("pos");           // refunds sent
        QTest::addColumn<QString>("pesan");     // of the refusal, when refused
        // This is the server's own wording of the 409. The text in `berubah` is put together on
        // the client from the deposit's code and the status it read.
        const QString tolak = QStringLiteral("Uang muka sudah tidak dipegang.");
        const QString berubah =
            QStringLiteral("DP-7 diubah di tempat lain: status kini Dikembalikan");
        const int sudah = int(kiriman::Akhir::sudahAda);
        // In the list names "segar" is the server's present state, "lama" a copy that still shows
        // the deposit as held, and "putus" a dropped connection. Every row has its own id, because
        // doubts are remembered by deposit and must not meet across rows.
        QTest::newRow("baca putus, lalu terbaca")
            << qint64(71) << true << "putus" << QStringList{"segar"} << sudah << 1 << QString();
        QTest::newRow("daftar tertinggal, dibaca dulu")
            << qint64(72) << true << "lama" << QStringList{"segar"} << sudah << 1 << QString();
        // The second refund reads "lama", is sent and gets 409, then reads "segar" and finds the
        // deposit refunded. As a refund from here was lost before, that counts as recorded. The
        // last row reads the same lists without such a loss and ends in a refusal.
        QTest::newRow("daftar tertinggal, 409")
            << qint64(73) << true << "lama" << QStringList{"lama", "segar"} << sudah << 2
            << QString();
        // The last list name stays in force, so the read after the 409 still shows the deposit as
        // held. Nothing explains the refusal then, and the server's own message is passed on.
        QTest::newRow("daftar tertinggal, 409, tetap tertinggal")
            << qint64(74) << true << "lama" << QStringList{"lama"} << -1 << 2 << tolak;
        QTest::newRow("dibaca dulu tanpa ragu")
            << qint64(75) << false << "" << QStringList{"segar"} << -1 << 0 << berubah;
        QTest::newRow("409 tanpa ragu")
            << qint64(76) << false << "" << QStringList{"lama", "segar"} << -1 << 1 << berubah;
    }
    void kembalikanSetelahRagu() {
        QFETCH(qint64, id);
        QFETCH(bool, ragu);
        QFETCH(QString, periksa);
        QFETCH(QStringList, kedua);
        QFETCH(int, akhir);
        QFETCH(int, pos);
        QFETCH(QString, pesan);
        const QString jalur = QStringLiteral("/deposits/%1/refund").arg(id);
        const QJsonObject lama = dpJson(R"({"code":"DP-7","status":"active"})");
        // `simpanan` is the server's record and changes when a refund is stored; `lama` stays held
        // for good, which is what lets a list lag behind it.
        auto simpanan = std::make_shared<QJsonObject>(lama);
        simpanan->insert("id", id);
        auto putus = std::make_shared<Putus>(ragu ? Putus::sesudah : Putus::tidak);
        auto baca = std::make_shared<QStringList>();
        // A refunded deposit is refused before the loss of a reply is considered, so repeating a
        // refund that was stored gets a 409 and not a second success.
        u.rute("POST", jalur, [=](const PermintaanTercatat &) {
            if (simpanan->value(u"status").toString() == u"refunded")
                return Jawaban::galat(409, QStringLiteral("deposit_not_active"),
                                      QStringLiteral("Uang muka sudah tidak dipegang."));
            return tulisLalu(*putus, [&] {
                simpanan->insert("status", "refunded");
                return json(*simpanan);
            });
        });
        // Each read answers the next list named in `baca`; the last one stays.
        u.rute("GET", jalurDp, [=](const PermintaanTercatat &) {
            // While `baca` is still empty, as during the first refund of a doubtful row, value(0)
            // matches neither name and the present state is served. That read shows the deposit as
            // held, so the first refund goes out.
            const QString daftar = baca->size() > 1 ? baca->takeFirst() : baca->value(0);
            if (daftar == u"putus") {
                Jawaban j;
                j.gangguan = Gangguan::putus;
                return j;
            }
            // `lama` still has id 7 from dpJson(), so the row's id is put in, or the deposit
            // looked for would not be in the list.
            QJsonObject dp = daftar == u"lama" ? lama : *simpanan;
            dp.insert("id", id);
            return Jawaban::data(barisDari(dp));
        });
        const UangMuka dp{.id = id, .kode = QStringLiteral("DP-7"), .jumlah = 150000};
        const QString alasan = QStringLiteral("Batal servis");
        if (ragu) {
            QVERIFY(kiriman::takPasti(
                std::make_exception_ptr(galatApi(uang_muka_api::kembalikan(dp, alasan)))));
            QCOMPARE(uang_muka_api::alasanRagu(id), alasan);
            // The question before leaving names it.
            QCOMPARE(ragu_proses::semua(),
                     QStringList{QStringLiteral("Pengembalian uang muka DP-7 \u00b7 Rp 150.000 "
                                                "belum pasti tercatat; lihat di Uang Muka sebelum "
                                                "mengulangnya.")});
            *baca = QStringList{periksa};
            // A check that could not read anything proves nothing, so the error is passed on and
            // the reason stays. In the other branch the list shows the deposit as held: the check
            // returns false and the doubt is cleared.
            if (periksa == u"putus") {
                galatApi(uang_muka_api::pastikanKembalikan(dp));
                QCOMPARE(uang_muka_api::alasanRagu(id), alasan);
            } else {
                QVERIFY(!tunggu(uang_muka_api::pastikanKembalikan(dp)));
                QVERIFY(!uang_muka_api::alasanRagu(id));
            }
        } else {
            simpanan->insert("status", "refunded"); // by another desk
        }
        *baca = kedua;
        // Everything counted below belongs to the second refund alone, which is why the lost one
        // is added back when the total is compared.
        u.server.bersihkanLog();
        if (akhir < 0) {
            const ApiException e = galatApi(uang_muka_api::kembalikan(dp, alasan));
            // The status is 409 even in the row where no refund was sent: there the refusal is
            // made on the client after its read.
            QCOMPARE(e.status, 409);
            QCOMPARE(e.message, pesan);
        } else {
            const kiriman::Hasil<UangMuka> h = tunggu(uang_muka_api::kembalikan(dp, alasan));
            QCOMPARE(int(h.akhir), akhir);
            QCOMPARE(h.rekaman.status, StatusUangMuka::dikembalikan);
        }
        // The refund of now read the deposit once before it was sent, and once after a 409.
        const int dikirim = int(u.jumlah("POST", jalur));
        // In these rows every refund sent at this point meets a 409, so it brings one more read:
        // none sent gives one read, one sent gives two.
        QCOMPARE(u.log(jalurDp).size(), 1 + dikirim);
        QCOMPARE(dikirim + (ragu ? 1 : 0), pos);
        // Holds for every row, the refused ones included: a clear refusal is an answer and leaves
        // no doubt behind.
        QVERIFY(!uang_muka_api::alasanRagu(id));
        QVERIFY(ragu_proses::semua().isEmpty());
    }

    // The read before a refund that cannot tell the deposit's state sends nothing, leaves no
    // doubt, and is told as what it is.
    void kembalikanTakTerbaca_data() {
        QTest::addColumn<Jawaban>("baca");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("pesan");
        Jawaban putus;
        putus.gangguan = Gangguan::putus;
        // The lost request was only a read, so the user is told of the missing connection and not
        // of a write that may have been recorded.
        QTest::newRow("tanpa jawaban")
            << putus << 0 << QStringLiteral("Tidak ada koneksi ke server.");
        QTest::newRow("ditolak") << Jawaban::galat(500, QStringLiteral("galat"),
                                                   QStringLiteral("Server sibuk"))
                                 << 500 << QStringLiteral("Server sibuk");
        QTest::newRow("tak terbaca")
            << Jawaban::data("[]") << 0 << ApiException::tidakDikenal().message;
        // The server answered normally here. The 404 and its text come from the client, which did
        // not find id 77 in the list and so cannot tell whether the deposit is still held.
        QTest::newRow("tak ada di daftar")
            << Jawaban::data(R"({"rows":[]})") << 404
            << QStringLiteral("Uang muka DP-7 tidak ditemukan di daftar server, jadi keadaannya "
                              "belum dapat diperiksa; pengembalian tidak dikirim.");
    }
    void kembalikanTakTerbaca() {
        QFETCH(Jawaban, baca);
        QFETCH(int, status);
        QFETCH(QString, pesan);
        u.rute("GET", jalurDp, baca);
        // The refund would succeed if it were sent, so the count of zero below shows that the call
        // held back.
        u.rute("POST", QStringLiteral("/deposits/77/refund"), Jawaban::data(json(dpJson())));
        const UangMuka dp{.id = 77, .kode = QStringLiteral("DP-7"), .jumlah = 150000};
        const ApiException e = galatApi(uang_muka_api::kembalikan(dp, QStringLiteral("Batal")));
        QCOMPARE(e.status, status);
        // The text is compared as the user gets it from pesan_galat and not as the bare message of
        // the exception.
        QCOMPARE(pesan_galat::teks(e), pesan);
        QVERIFY(!kiriman::takPasti(std::make_exception_ptr(e)));
        QCOMPARE(u.jumlah("POST", QStringLiteral("/deposits/77/refund")), 0);
        QVERIFY(!uang_muka_api::alasanRagu(77));
        QVERIFY(ragu_proses::semua().isEmpty());
    }
};

// Runs the tests on a QCoreApplication, whose event loop the asynchronous calls need, without a
// display. As the Q_OBJECT class is defined in a .cpp file, its generated moc code has to be
// included after it.
QTEST_GUILESS_MAIN(UjiUangMukaApi)
#include "uang_muka_api_test.moc"
