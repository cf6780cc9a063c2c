// The cash-session readers, the loads of the open and the closed sessions,
// opening and closing a session, and overlapping loads, against the loopback
// server through the global API client.

#include "data/api/sesi.h"
#include "data/api/shift_api.h"
#include "data/keadaan/shift_state.h"
#include "data/ragu/kiriman.h"
#include "data/ragu/ragu_proses.h"
#include "support/baca_uji.h"
#include "support/layanan_uji.h"
#include "support/uji_api.h"
#include "utils/tugas.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>
#include <memory>

using namespace uji;

// Plays scripted server replies to the loads, the open and the close, then compares the shared
// holders (open session, its totals, closed history) and often the request log with expected
// values. A typical case seeds the holders, sets a route per path, runs one task to its end and
// reads the results. Failed or unreadable loads must leave the holders alone, so those cases seed
// recognisable old values first. The overlap cases hold back or delay replies to fix the order in
// which answers arrive. The holders outlive a case, so init() resets them.
Q_DECLARE_METATYPE(ShiftKas)
Q_DECLARE_METATYPE(TotalShift)
Q_DECLARE_METATYPE(QList<ShiftKas>)
Q_DECLARE_METATYPE(uji::Jawaban)
Q_DECLARE_METATYPE(std::optional<qint64>)

namespace {

const QString jalurAktif = QStringLiteral("/cash-sessions/current");
// This path is also the prefix of the other three, and urutanJalur() relies on that to pick out
// the cash-session requests.
const QString jalurRiwayat = QStringLiteral("/cash-sessions");
const QString jalurBuka = QStringLiteral("/cash-sessions/open");
const QString jalurTutup = QStringLiteral("/cash-sessions/close");

// Local time, given to the test clock by init(). It shows up in expected values wherever the code
// has to fall back on the present moment or stamps a close.
const QDateTime jamUji(QDate(2026, 3, 14), QTime(10, 0));

// A complete reply whose reading is spelled out in shift12() and total12(). Changing a figure here
// means changing those two, and the expected cash of 1730000 that the closing cases use.
const QByteArray shiftLengkap = R"({"id":12,"opened_at":"2026-03-14T01:02:00Z",
    "opening_cash":500000,"by_method":{"cash":1200000,"qris":300000},"sale_count":9,
    "cash_out":50000,"cash_return":20000,"cash_deposit":100000})";

// The id gets the prefix "api-", and 01:02 UTC becomes 08:02 local time. The reply carries no
// cashier, so "Sari" comes from the signed-in user that init() sets.
ShiftKas shift12() {
    return {.id = QStringLiteral("api-12"),
            .kasir = QStringLiteral("Sari"),
            .waktuBuka = QDateTime(QDate(2026, 3, 14), QTime(8, 2)),
            .kasAwal = 500000};
}

// The totals of shiftLengkap; 1.730.000 expected in the drawer.
TotalShift total12() {
    // Expected drawer cash is opening plus cash sales plus deposits, less cash out and refunds:
    // 500000 + 1200000 + 100000 - 50000 - 20000 = 1730000. The 300000 of QRIS never enters the
    // drawer and does not count.
    return {.jumlahTransaksi = 9,
            .perMetode = {{MetodeBayar::tunai, 1200000}, {MetodeBayar::qris, 300000}},
            .kasKeluar = 50000,
            .kasRetur = 20000,
            .kasAwal = 500000,
            .kasUangMuka = 100000};
}

// What the holders held before a test's load.
ShiftKas shiftLama() {
    // Differs from shift12() in all four members, so a load that replaced only part of the session
    // would match neither value.
    return {.id = QStringLiteral("api-3"),
            .kasir = QStringLiteral("Budi"),
            .waktuBuka = QDateTime(QDate(2026, 3, 13), QTime(8, 0)),
            .kasAwal = 300000};
}

// Expected drawer cash here is 300000 + 10000 = 310000, the figure riwayatLama() closes with.
TotalShift totalLama() {
    return {.jumlahTransaksi = 1, .perMetode = {{MetodeBayar::tunai, 10000}}, .kasAwal = 300000};
}

// Closed with counted cash equal to expected cash, so its difference is 0. It comes from the same
// session as shiftLama(), which is fine because the cases compare the open session and the history
// separately.
ShiftKas riwayatLama() {
    return shiftLama().ditutup(QString(), 310000, 310000,
                               QDateTime(QDate(2026, 3, 13), QTime(17, 0)));
}

// Text that does not parse, or whose root is not an object, gives an empty object without any
// error. A typo in a fixture therefore surfaces only as a failed comparison later.
QJsonObject objekDari(const QByteArray &json) {
    return QJsonDocument::fromJson(json).object();
}

// The smallest readable open session with the given members added or replaced.
QByteArray aktifJson(const QByteArray &tambahan = "{}") {
    // These five members are the required ones: muatShiftAktifGagal_data() removes them one at a
    // time and expects the load to be refused. opened_at and by_method are left out because the
    // reader manages without them.
    QJsonObject o =
        objekDari(R"({"id":12,"opening_cash":500000,"sale_count":0,"cash_out":0,"cash_return":0})");
    const QJsonObject t = objekDari(tambahan);
    // insert() replaces a member that already exists, so {"id":null} turns the id into a JSON
    // null. It cannot take a member away; tanpa() does that.
    for (auto it = t.begin(); it != t.end(); ++it)
        o.insert(it.key(), it.value());
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}

// Yields a reply in which the member is absent, a different case from a member that is present
// with the value null. Naming a key that is not there changes nothing.
QByteArray tanpa(const QByteArray &json, const char *kunci) {
    QJsonObject o = objekDari(json);
    o.remove(QLatin1String(kunci));
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}

// The connection breaks instead of an answer arriving, so the client has no status or body to go
// by. For a POST this leaves open whether the server carried it out.
Jawaban putus() {
    Jawaban j;
    j.gangguan = Gangguan::putus;
    return j;
}

// A proper error reply with status, code and message, in contrast to putus(), where nothing comes
// back.
Jawaban galatServer() {
    return Jawaban::galat(500, QStringLiteral("galat"), QStringLiteral("Server sibuk."));
}

} // namespace

// Qt Test runs init() before every test function and every data row, and feeds each slot from the
// slot of the same name ending in _data. The server and client in u are set up once in
// initTestCase() and shared by all cases.
class UjiShiftApi : public QObject {
    Q_OBJECT
    LayananUji u;

    // Sets all three holders together so that masihLama() can afterwards tell whether any of them
    // was touched.
    static void setelLama() {
        shift_state::shiftAktif().setel(shiftLama());
        shift_api::totalShiftAktif().setel(totalLama());
        shift_state::riwayatShift().setel({riwayatLama()});
    }
    // True only if session, totals and history are all as setelLama() left them. A load that
    // replaced the session but kept the old totals would fail here.
    static bool masihLama() {
        return shift_state::shiftAktif().nilai() == shiftLama() &&
               shift_api::totalShiftAktif().nilai() == totalLama() &&
               shift_state::riwayatShift().nilai() == QList<ShiftKas>{riwayatLama()};
    }
    // Throws rather than using QVERIFY, whose failure path is a plain return and does not compile
    // in a function returning a value. It also insists on exactly one request, so a POST sent
    // twice fails the case even if both bodies are right.
    QJsonObject badanSatu(const QString &jalur) const {
        const QList<PermintaanTercatat> log = u.log(jalur);
        if (log.size() != 1 || log.first().metode != "POST")
            throw std::logic_error("bukan tepat satu POST");
        return QJsonDocument::fromJson(log.first().badan).object();
    }
    // The cash-session requests in the order the server received them. A request
    // resent by the network layer over a dropped connection counts once, and the
    // client's own calls (the permission refresh after a 403) are left out.
    QStringList urutanJalur() const {
        QStringList hasil;
        // The length of the API root that precedes each logged path; cutting it off lets the
        // entries be compared with the short paths used in the routes.
        const qsizetype akar = ServerApiUji::jalur(QString()).size();
        for (const PermintaanTercatat &p : u.server.log()) {
            const QString jalur = p.jalur.mid(akar);
            const QString entri = QString::fromLatin1(p.metode) + QLatin1Char(' ') + jalur;
            // Only neighbouring repeats are merged. GET, GET, POST becomes GET, POST, while GET,
            // POST, GET stays three entries, so a load repeated after the close would still be
            // seen.
            if (jalur.startsWith(jalurRiwayat) && (hasil.isEmpty() || hasil.last() != entri))
                hasil.append(entri);
        }
        return hasil;
    }
    // The refusal raised on this side when a close has no totals to work from. Status 0 sets it
    // apart from an error the server answered with.
    static ApiException belumTermuat() {
        return ApiException(0, QStringLiteral("shift_belum_termuat"),
                            QStringLiteral("Data shift belum termuat. Coba lagi sebentar lagi."));
    }
    // A failed QCOMPARE returns from this helper only. The failure is recorded, but the calling
    // test goes on to its next lines.
    static void samaGalat(const ApiException &a, const ApiException &b) {
        QCOMPARE(a.status, b.status);
        QCOMPARE(a.code, b.code);
        QCOMPARE(a.message, b.message);
    }

private Q_SLOTS:
    void initTestCase() {
        // The expected times hold only in a local zone of UTC+7: 01:02Z in the replies has to read
        // as 08:02.
        QVERIFY(zonaWaktu);
        u.pasang(QStringLiteral("Brenvik POS uji shift_api"));
    }

    void init() {
        // The cashier of a loaded open session is taken from this user, so it must be set before
        // any load whose result is compared with shift12().
        sesi::penggunaAktif().setel(Pengguna{.nama = QStringLiteral("Sari")});
        shift_state::shiftAktif().setel(std::nullopt);
        shift_api::totalShiftAktif().setel(std::nullopt);
        shift_state::riwayatShift().setel({});
        // tutup() moves the clock forward, so it has to be put back for the next case.
        u.sekarang = jamUji;
        // Several cases count requests or take the first one logged, which works only if the log
        // starts empty.
        u.server.bersihkanLog();
    }

    void muatShiftAktif_data() {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<ShiftKas>("shift");
        QTest::addColumn<TotalShift>("total");
        // The session expected from the smallest reply. Without a readable opened_at the opening
        // time is the test clock's present moment, jamUji.
        const ShiftKas dasar{.id = QStringLiteral("api-12"),
                             .kasir = QStringLiteral("Sari"),
                             .waktuBuka = jamUji,
                             .kasAwal = 500000};
        // With by_method and the optional cash flows missing, the totals hold the opening cash and
        // nothing else.
        QTest::newRow("paling sedikit") << aktifJson() << dasar << TotalShift{.kasAwal = 500000};
        // Amounts round to the nearest whole number with halves going away from zero: 500000.5
        // gives 500001, -0.5 gives -1 and 10000.49 gives 10000. The sale count is cut instead,
        // 12.9 to 12. The method keys "voucher" and "deposit" are not known and are skipped before
        // their value is looked at, so even the text "x" does no harm.
        QTest::newRow("lengkap, dibulatkan")
            << QByteArray(R"({"id":"A-7","opened_at":"2026-03-14T01:02:00Z",
                "opening_cash":500000.5,"by_method":{"cash":1200000.5,"qris":300000.4,
                "card":150000,"transfer":-0.5,"tempo":90000,"voucher":5,"deposit":"x"},
                "sale_count":12.9,"cash_out":50000.5,"cash_return":-20000.5,
                "cash_transfer":200000,"cash_advance":25000,"cash_deposit":100000,
                "cash_receivable":70000,"cash_free":10000.49})")
            << ShiftKas{.id = QStringLiteral("api-A-7"),
                        .kasir = QStringLiteral("Sari"),
                        .waktuBuka = QDateTime(QDate(2026, 3, 14), QTime(8, 2)),
                        .kasAwal = 500001}
            << TotalShift{.jumlahTransaksi = 12,
                          .perMetode = {{MetodeBayar::tunai, 1200001},
                                        {MetodeBayar::qris, 300000},
                                        {MetodeBayar::kartu, 150000},
                                        {MetodeBayar::transfer, -1},
                                        {MetodeBayar::tempo, 90000}},
                          .kasKeluar = 50001,
                          .kasRetur = -20001,
                          .kasAwal = 500001,
                          .kasTransfer = 200000,
                          .kasBon = 25000,
                          .kasUangMuka = 100000,
                          .kasPiutang = 70000,
                          .kasBebas = 10000};
        // For optional members null means the same as absent. Required members get no such
        // leniency: an id of null fails the load.
        QTest::newRow("arus kas opsional null")
            << aktifJson(R"({"cash_transfer":null,"cash_advance":null,"cash_deposit":null,
                "cash_receivable":null,"cash_free":null,"by_method":null,"opened_at":null})")
            << dasar << TotalShift{.kasAwal = 500000};
        // A by_method that is not an object counts as having no methods and the load still
        // succeeds, whereas an object holding a text amount for a known method fails it.
        QTest::newRow("by_method bukan objek")
            << aktifJson(R"({"by_method":[1200000]})") << dasar << TotalShift{.kasAwal = 500000};
        QTest::newRow("by_method teks")
            << aktifJson(R"({"by_method":"cash"})") << dasar << TotalShift{.kasAwal = 500000};
        // The null method is left out of the map rather than stored as 0, while the method next to
        // it is kept.
        QTest::newRow("by_method dengan null")
            << aktifJson(R"({"by_method":{"cash":null,"qris":1000}})") << dasar
            << TotalShift{.perMetode = {{MetodeBayar::qris, 1000}}, .kasAwal = 500000};
        // Text that is no date falls back to the present moment. A number in the same place fails
        // the load, see muatShiftAktifGagal_data().
        QTest::newRow("waktu buka tak terbaca")
            << aktifJson(R"({"opened_at":"pagi tadi"})") << dasar << TotalShift{.kasAwal = 500000};
    }
    void muatShiftAktif() {
        QFETCH(QByteArray, data);
        QFETCH(ShiftKas, shift);
        QFETCH(TotalShift, total);
        // Starting from old values proves that session and totals are really replaced, and that
        // the history is left alone by this load.
        setelLama();
        u.rute("GET", jalurAktif, Jawaban::data(data));
        tunggu(shift_api::muatShiftAktif());
        QCOMPARE(shift_state::shiftAktif().nilai(), shift);
        // QDateTime equality compares moments, so a UTC value could pass as equal to the local
        // one. The time spec is therefore checked separately.
        QCOMPARE(shift_state::shiftAktif().nilai()->waktuBuka.timeSpec(), Qt::LocalTime);
        QCOMPARE(shift_api::totalShiftAktif().nilai(), total);
        QCOMPARE(shift_state::riwayatShift().nilai(), QList<ShiftKas>{riwayatLama()});
        QCOMPARE(urutanJalur(), QStringList{QStringLiteral("GET /cash-sessions/current")});
        // A null query means the path was requested without any question mark part.
        QVERIFY(u.log(jalurAktif).first().kueri.isNull());
    }

    // With nobody signed in the load still succeeds and shows a dash for the cashier.
    void kasirTanpaPengguna() {
        sesi::penggunaAktif().setel(std::nullopt);
        u.rute("GET", jalurAktif, Jawaban::data(aktifJson()));
        tunggu(shift_api::muatShiftAktif());
        QCOMPARE(shift_state::shiftAktif().nilai()->kasir, QStringLiteral("-"));
    }

    // Data that is null and a successful reply with no data member both mean that no session is
    // open. The empty byte array is only a marker that makes the test send "{}".
    void tidakAdaShiftMengosongkan_data() {
        QTest::addColumn<QByteArray>("data");
        QTest::newRow("null") << QByteArray("null");
        QTest::newRow("tanpa data") << QByteArray();
    }
    // An answer that says there is no session is a success, so unlike a failed load it clears both
    // the session and its totals.
    void tidakAdaShiftMengosongkan() {
        QFETCH(QByteArray, data);
        setelLama();
        u.rute("GET", jalurAktif, data.isEmpty() ? Jawaban::json(200, "{}") : Jawaban::data(data));
        tunggu(shift_api::muatShiftAktif());
        QCOMPARE(shift_state::shiftAktif().nilai(), std::nullopt);
        QCOMPARE(shift_api::totalShiftAktif().nilai(), std::nullopt);
    }

    // One fault per row on an otherwise readable reply. Optional members may be absent or null,
    // but a value of the wrong type, such as "0" or true for an amount, makes the whole reply
    // unreadable.
    void muatShiftAktifGagal_data() {
        QTest::addColumn<Jawaban>("jawaban");
        QTest::newRow("tanpa opening_cash") << Jawaban::data(tanpa(aktifJson(), "opening_cash"));
        QTest::newRow("tanpa cash_out") << Jawaban::data(tanpa(aktifJson(), "cash_out"));
        QTest::newRow("tanpa cash_return") << Jawaban::data(tanpa(aktifJson(), "cash_return"));
        QTest::newRow("tanpa sale_count") << Jawaban::data(tanpa(aktifJson(), "sale_count"));
        QTest::newRow("tanpa id") << Jawaban::data(tanpa(aktifJson(), "id"));
        QTest::newRow("id null") << Jawaban::data(aktifJson(R"({"id":null})"));
        QTest::newRow("opening_cash teks")
            << Jawaban::data(aktifJson(R"({"opening_cash":"500000"})"));
        QTest::newRow("sale_count teks") << Jawaban::data(aktifJson(R"({"sale_count":"9"})"));
        QTest::newRow("cash_transfer teks") << Jawaban::data(aktifJson(R"({"cash_transfer":"0"})"));
        QTest::newRow("cash_free benar") << Jawaban::data(aktifJson(R"({"cash_free":true})"));
        QTest::newRow("nilai metode teks")
            << Jawaban::data(aktifJson(R"({"by_method":{"cash":"1000"}})"));
        QTest::newRow("opened_at angka") << Jawaban::data(aktifJson(R"({"opened_at":1})"));
        QTest::newRow("balasan daftar") << Jawaban::data("[]");
        QTest::newRow("balasan teks") << Jawaban::data(R"("ada")");
        QTest::newRow("galat server") << galatServer();
        QTest::newRow("koneksi putus") << putus();
    }
    // The load reports no error to its caller: tunggu() returns normally even for a 500 or a
    // broken connection, and only the unchanged holders show the failure.
    void muatShiftAktifGagal() {
        QFETCH(Jawaban, jawaban);
        setelLama();
        u.rute("GET", jalurAktif, jawaban);
        tunggu(shift_api::muatShiftAktif());
        // A session that reads beside totals that do not would pair it with the
        // previous session's money: neither is taken.
        QVERIFY(masihLama());
        // Shows that the values are old because the request failed, not because none was sent. The
        // count is left open since a dropped GET may be resent.
        QVERIFY(!u.log(jalurAktif).isEmpty());
    }

    void muatRiwayat_data() {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<QList<ShiftKas>>("harapan");
        // Rows keep the server's order. Id 5 is a number and id "4" a text, and both are accepted.
        // The null closing members of the second row stay unset, its missing opened_at becomes
        // jamUji, and a difference of -0.5 rounds to -1. The cashier is a dash because the rows
        // carry none.
        QTest::newRow("urutan server, dibulatkan")
            << QByteArray(R"({"rows":[{"id":5,"opened_at":"2026-03-13T01:00:00Z",
                "closed_at":"2026-03-13T10:30:00Z","opening_cash":500000.5,
                "closing_cash":2080000.4,"expected_cash":2080000,"difference":-0.5,"note":"ok"},
                {"id":"4","opening_cash":400000,"closing_cash":null,"expected_cash":null,
                "difference":null,"closed_at":null,"note":null}]})")
            << QList<ShiftKas>{{.id = QStringLiteral("api-5"),
                                .kasir = QStringLiteral("-"),
                                .waktuBuka = QDateTime(QDate(2026, 3, 13), QTime(8, 0)),
                                .kasAwal = 500001,
                                .waktuTutup = QDateTime(QDate(2026, 3, 13), QTime(17, 30)),
                                .kasAkhir = 2080000,
                                .kasDiharapkan = 2080000,
                                .selisih = -1},
                               {.id = QStringLiteral("api-4"),
                                .kasir = QStringLiteral("-"),
                                .waktuBuka = jamUji,
                                .kasAwal = 400000}};
        // The two times fall back differently: an unreadable opening time becomes the present
        // moment, while an unreadable closing time is left unset.
        QTest::newRow("waktu tak terbaca")
            << QByteArray(R"({"rows":[{"id":6,"opened_at":"pagi","closed_at":"sore",
                "opening_cash":1}]})")
            << QList<ShiftKas>{{.id = QStringLiteral("api-6"),
                                .kasir = QStringLiteral("-"),
                                .waktuBuka = jamUji,
                                .kasAwal = 1}};
        // An empty list is a valid answer and replaces the old history, unlike a missing or null
        // "rows".
        QTest::newRow("kosong") << QByteArray(R"({"rows":[]})") << QList<ShiftKas>();
    }
    // Counterpart of muatShiftAktif(): here the history is replaced and the open session must
    // stay.
    void muatRiwayat() {
        QFETCH(QByteArray, data);
        QFETCH(QList<ShiftKas>, harapan);
        setelLama();
        u.rute("GET", jalurRiwayat, Jawaban::data(data));
        tunggu(shift_api::muatRiwayatShift());
        QCOMPARE(shift_state::riwayatShift().nilai(), harapan);
        QCOMPARE(shift_state::shiftAktif().nilai(), shiftLama());
        const QList<PermintaanTercatat> log = u.log(jalurRiwayat);
        QCOMPARE(log.size(), 1);
        QCOMPARE(log.first().metode, QByteArray("GET"));
        QVERIFY(log.first().kueri.isNull());
    }

    void muatRiwayatGagal_data() {
        QTest::addColumn<Jawaban>("jawaban");
        const QByteArray baris = R"({"id":5,"opening_cash":1})";
        // Adds one wrong member to a row that would otherwise be read, so that member alone is the
        // reason for the refusal.
        const auto dengan = [&](const QByteArray &tambahan) {
            QJsonObject o = objekDari(baris);
            const QJsonObject t = objekDari(tambahan);
            for (auto it = t.begin(); it != t.end(); ++it)
                o.insert(it.key(), it.value());
            return Jawaban::data(R"({"rows":[)" + QJsonDocument(o).toJson(QJsonDocument::Compact) +
                                 "]}");
        };
        // A single bad row or a "rows" that is no list rejects the whole reply; there is no
        // partial history.
        QTest::newRow("tanpa rows") << Jawaban::data("{}");
        QTest::newRow("rows null") << Jawaban::data(R"({"rows":null})");
        QTest::newRow("rows objek") << Jawaban::data(R"({"rows":{}})");
        QTest::newRow("balasan daftar") << Jawaban::data("[]");
        QTest::newRow("baris angka") << Jawaban::data(R"({"rows":[5]})");
        QTest::newRow("tanpa id") << Jawaban::data(R"({"rows":[{"opening_cash":1}]})");
        QTest::newRow("tanpa opening_cash") << Jawaban::data(R"({"rows":[{"id":5}]})");
        QTest::newRow("opening_cash teks") << dengan(R"({"opening_cash":"1"})");
        QTest::newRow("closing_cash teks") << dengan(R"({"closing_cash":"1"})");
        QTest::newRow("expected_cash teks") << dengan(R"({"expected_cash":"1"})");
        QTest::newRow("difference teks") << dengan(R"({"difference":"0"})");
        QTest::newRow("note angka") << dengan(R"({"note":1})");
        QTest::newRow("closed_at angka") << dengan(R"({"closed_at":1})");
        QTest::newRow("opened_at angka") << dengan(R"({"opened_at":1})");
        QTest::newRow("galat server") << galatServer();
        QTest::newRow("koneksi putus") << putus();
    }
    // As with the open session, the failure is swallowed and the holders keep their values.
    void muatRiwayatGagal() {
        QFETCH(Jawaban, jawaban);
        setelLama();
        u.rute("GET", jalurRiwayat, jawaban);
        tunggu(shift_api::muatRiwayatShift());
        QVERIFY(masihLama());
    }

    // The two flags are independent: each list is taken or kept on the strength of its own reply.
    void segarkan_data() {
        QTest::addColumn<Jawaban>("aktif");
        QTest::addColumn<Jawaban>("riwayat");
        QTest::addColumn<bool>("aktifBerubah");
        QTest::addColumn<bool>("riwayatBerubah");
        const Jawaban aktifBaik = Jawaban::data(shiftLengkap);
        const Jawaban riwayatBaik = Jawaban::data(R"({"rows":[]})");
        QTest::newRow("keduanya berhasil") << aktifBaik << riwayatBaik << true << true;
        QTest::newRow("aktif gagal, riwayat tetap dimuat")
            << galatServer() << riwayatBaik << false << true;
        QTest::newRow("riwayat tak terbaca")
            << aktifBaik << Jawaban::data(R"({"rows":null})") << true << false;
        QTest::newRow("keduanya putus") << putus() << putus() << false << false;
        // The two replies fail in different ways at once. The 403 also makes the client refresh
        // permissions by itself, a request urutanJalur() filters out.
        QTest::newRow("aktif tak terbaca, riwayat ditolak")
            << Jawaban::data(tanpa(shiftLengkap, "cash_out"))
            << Jawaban::galat(403, QStringLiteral("forbidden"), QStringLiteral("Tidak boleh."))
            << false << false;
    }
    void segarkan() {
        QFETCH(Jawaban, aktif);
        QFETCH(Jawaban, riwayat);
        QFETCH(bool, aktifBerubah);
        QFETCH(bool, riwayatBerubah);
        setelLama();
        u.rute("GET", jalurAktif, aktif);
        u.rute("GET", jalurRiwayat, riwayat);
        tunggu(shift_api::segarkanShift());
        // Both requests go out, the open session first, even when the first one fails. Stopping at
        // the first error would leave the history stale.
        QCOMPARE(urutanJalur(), (QStringList{QStringLiteral("GET /cash-sessions/current"),
                                             QStringLiteral("GET /cash-sessions")}));
        // Session and totals must change together, so they share one flag.
        QCOMPARE(shift_state::shiftAktif().nilai(),
                 aktifBerubah ? std::optional(shift12()) : std::optional(shiftLama()));
        QCOMPARE(shift_api::totalShiftAktif().nilai(),
                 aktifBerubah ? std::optional(total12()) : std::optional(totalLama()));
        QCOMPARE(shift_state::riwayatShift().nilai(),
                 riwayatBerubah ? QList<ShiftKas>() : QList<ShiftKas>{riwayatLama()});
    }

    // An opening cash of 0 is a real amount and must appear in the body instead of being dropped
    // as empty.
    void buka_data() {
        QTest::addColumn<qint64>("kasAwal");
        QTest::newRow("nol tetap dikirim") << qint64(0);
        QTest::newRow("biasa") << qint64(250000);
    }
    void buka() {
        QFETCH(qint64, kasAwal);
        // The reply of the open is not read: the session comes from the load after it.
        u.rute("POST", jalurBuka, Jawaban::data(R"("dibuka")"));
        u.rute("GET", jalurAktif, Jawaban::data(shiftLengkap));
        // The name passed in differs from the signed-in user on purpose. It is neither sent in the
        // body nor shown: the loaded session has "Sari".
        tunggu(shift_api::aksiBukaShift(kasAwal, QStringLiteral("Bukan Sari")));
        QCOMPARE(badanSatu(jalurBuka), (QJsonObject{{QStringLiteral("opening_cash"), kasAwal}}));
        QCOMPARE(urutanJalur(), (QStringList{QStringLiteral("POST /cash-sessions/open"),
                                             QStringLiteral("GET /cash-sessions/current")}));
        QCOMPARE(shift_state::shiftAktif().nilai(), shift12());
        QCOMPARE(shift_api::totalShiftAktif().nilai(), total12());
    }

    // The server's refusal reaches the caller with its status, code and message unchanged.
    void bukaGagal() {
        setelLama();
        const Jawaban ditolak = Jawaban::galat(409, QStringLiteral("shift_sudah_buka"),
                                               QStringLiteral("Shift sudah dibuka."));
        u.rute("POST", jalurBuka, ditolak);
        u.rute("GET", jalurAktif, Jawaban::data(shiftLengkap));
        samaGalat(galatApi(shift_api::aksiBukaShift(100000, QStringLiteral("Sari"))),
                  ApiException(409, QStringLiteral("shift_sudah_buka"),
                               QStringLiteral("Shift sudah dibuka.")));
        // The route would have answered, so an empty log proves that no load follows a refused
        // open.
        QVERIFY(u.log(jalurAktif).isEmpty());
        QVERIFY(masihLama());
    }

    // The note goes out untrimmed, but one made only of white space is left out of the body
    // altogether, as is an empty one.
    void tutup_data() {
        QTest::addColumn<QString>("catatan");
        QTest::addColumn<QJsonObject>("badan");
        QTest::newRow("catatan dikirim apa adanya")
            << QStringLiteral("  uang pas ")
            << objekDari(R"({"closing_cash":1725000,"note":"  uang pas "})");
        QTest::newRow("catatan hanya spasi tidak dikirim")
            << QStringLiteral(" \t ") << objekDari(R"({"closing_cash":1725000})");
        QTest::newRow("tanpa catatan") << QString() << objekDari(R"({"closing_cash":1725000})");
    }
    void tutup() {
        QFETCH(QString, catatan);
        QFETCH(QJsonObject, badan);
        shift_state::shiftAktif().setel(shift12());
        shift_api::totalShiftAktif().setel(total12());
        shift_state::riwayatShift().setel({riwayatLama()});
        u.rute("GET", jalurAktif, Jawaban::data(shiftLengkap));
        u.rute("POST", jalurTutup, Jawaban::data(R"({"expected_cash":1})"));
        // Eight hours after jamUji, so the closing time can only match if it is read from the
        // clock at the close.
        u.sekarang = jamUji.addSecs(8 * 3600);
        const std::optional<ShiftKas> ditutup = tunggu(shift_api::aksiTutupShift(catatan, 1725000));
        // Expected cash from the totals as loaded, not from the server's reply.
        const ShiftKas harapan =
            shift12().ditutup(catatan, 1725000, 1730000, jamUji.addSecs(8 * 3600));
        QCOMPARE(ditutup, harapan);
        // Counted less expected: 1725000 - 1730000 = -5000, negative when cash is short.
        QCOMPARE(ditutup->selisih, -5000);
        QCOMPARE(badanSatu(jalurTutup), badan);
        // The totals are reloaded before the POST and nothing is loaded after it; the history
        // entry is built on this side.
        QCOMPARE(urutanJalur(), (QStringList{QStringLiteral("GET /cash-sessions/current"),
                                             QStringLiteral("POST /cash-sessions/close")}));
        // The newly closed session goes in front of the older ones.
        QCOMPARE(shift_state::riwayatShift().nilai(), (QList<ShiftKas>{harapan, riwayatLama()}));
        QCOMPARE(shift_state::shiftAktif().nilai(), std::nullopt);
        QCOMPARE(shift_api::totalShiftAktif().nilai(), std::nullopt);
    }

    // A close whose reply was lost and could not be settled, then a session opened since:
    // that session's close is sent, not the doubtful one's summary shown.
    void tutupRaguLaluSesiBaru() {
        shift_state::shiftAktif().setel(shift12());
        shift_api::totalShiftAktif().setel(total12());
        // The reload before the close is dropped too, so the close goes ahead with the totals
        // already held.
        u.rute("GET", jalurAktif, putus());
        u.rute("POST", jalurTutup, putus());
        QCOMPARE(galatApi(shift_api::aksiTutupShift(QString(), 1730000)).message,
                 kiriman::teksTakPasti);
        // Unlike a GET, the dropped POST is not sent again: the server may already have recorded
        // the close.
        QCOMPARE(u.log(jalurTutup).size(), 1);
        // The question before leaving names it.
        QCOMPARE(ragu_proses::semua(),
                 QStringList{QStringLiteral("Penutupan shift \u00b7 kas akhir Rp 1.730.000 belum "
                                            "pasti tercatat; lihat di Shift & Kas sebelum "
                                            "mengulangnya.")});

        // Works on a copy because replace() changes the array in place. Only the id differs, so
        // the result cannot be told apart by its amounts.
        const QByteArray sesi13 = QByteArray(shiftLengkap).replace(R"("id":12)", R"("id":13)");
        u.rute("GET", jalurAktif, Jawaban::data(sesi13));
        // Lets the doubtful close be settled: session 12 is listed with the closing cash that was
        // sent.
        u.rute(
            "GET", jalurRiwayat,
            Jawaban::data(R"({"rows":[{"id":12,"opening_cash":500000,"closing_cash":1730000}]})"));
        u.rute("POST", jalurTutup, Jawaban::data("null"));
        tunggu(shift_api::muatShiftAktif());
        // The counted cash of 1000 differs from the earlier 1730000, so id and amount together
        // show which close was returned.
        const std::optional<ShiftKas> ditutup = tunggu(shift_api::aksiTutupShift(QString(), 1000));
        QCOMPARE(u.log(jalurTutup).size(), 2);
        QCOMPARE(ditutup->id, QStringLiteral("api-13"));
        QCOMPARE(ditutup->kasAkhir, 1000);
        QVERIFY(ragu_proses::semua().isEmpty());
    }

    // A close whose reply was lost is settled when the lists are reloaded, as its next press
    // would settle it, and nothing is sent; while the server cannot be read it stays.
    void segarkanMenyelesaikanTutupRagu() {
        shift_state::shiftAktif().setel(shift12());
        shift_api::totalShiftAktif().setel(total12());
        u.rute("GET", jalurAktif, putus());
        u.rute("GET", jalurRiwayat, putus());
        u.rute("POST", jalurTutup, putus());
        // Only needed to leave a doubtful close behind; its error is checked in
        // tutupRaguLaluSesiBaru().
        galatApi(shift_api::aksiTutupShift(QString(), 1730000));
        const QStringList ragu = ragu_proses::semua();
        QCOMPARE(ragu.size(), 1);
        tunggu(shift_api::segarkanShift());
        // With both lists unreachable there is no evidence either way, so the doubt must not be
        // dropped.
        QCOMPARE(ragu_proses::semua(), ragu);

        // Now the server says that nothing is open and lists session 12 as closed, which is enough
        // to clear the doubt.
        u.rute("GET", jalurAktif, Jawaban::data("null"));
        u.rute(
            "GET", jalurRiwayat,
            Jawaban::data(R"({"rows":[{"id":12,"opening_cash":500000,"closing_cash":1730000}]})"));
        tunggu(shift_api::segarkanShift());
        QVERIFY(ragu_proses::semua().isEmpty());
        QCOMPARE(shift_state::shiftAktif().nilai(), std::nullopt);
        QCOMPARE(shift_state::riwayatShift().nilai().size(), 1);
        // Still the single POST from the start: settling reads the lists and does not repeat the
        // close.
        QCOMPARE(u.log(jalurTutup).size(), 1);
    }

    // The held session has no totals and is not the one the server reports. The close takes both
    // from the load, so it returns session 12 and not the held "api-3".
    void tutupMemuatTotalDulu() {
        shift_state::shiftAktif().setel(shiftLama());
        u.rute("GET", jalurAktif, Jawaban::data(shiftLengkap));
        u.rute("POST", jalurTutup, Jawaban::data("null"));
        const std::optional<ShiftKas> ditutup =
            tunggu(shift_api::aksiTutupShift(QString(), 1730000));
        QCOMPARE(urutanJalur(), (QStringList{QStringLiteral("GET /cash-sessions/current"),
                                             QStringLiteral("POST /cash-sessions/close")}));
        // Counted and expected cash are both 1730000, and the closing time is jamUji because the
        // clock was not moved.
        QCOMPARE(ditutup, shift12().ditutup(QString(), 1730000, 1730000, jamUji));
        QCOMPARE(ditutup->selisih, 0);
    }

    // With no totals held, a reload that brings none leaves nothing to calculate the expected cash
    // from. Whether a session is held makes no difference.
    void tutupBelumTermuat_data() {
        QTest::addColumn<Jawaban>("aktif");
        QTest::addColumn<bool>("adaShift");
        QTest::newRow("server: tidak ada shift") << Jawaban::data("null") << true;
        QTest::newRow("muat gagal, shift tanpa total") << galatServer() << true;
        QTest::newRow("muat tak terbaca")
            << Jawaban::data(tanpa(shiftLengkap, "cash_out")) << false;
        QTest::newRow("muat putus, tidak ada apa-apa") << putus() << false;
    }
    void tutupBelumTermuat() {
        QFETCH(Jawaban, aktif);
        QFETCH(bool, adaShift);
        if (adaShift)
            shift_state::shiftAktif().setel(shiftLama());
        shift_state::riwayatShift().setel({riwayatLama()});
        u.rute("GET", jalurAktif, aktif);
        u.rute("POST", jalurTutup, Jawaban::data("null"));
        samaGalat(galatApi(shift_api::aksiTutupShift(QStringLiteral("x"), 1000)), belumTermuat());
        QVERIFY(!u.log(jalurAktif).isEmpty());
        // The refusal must come before the POST. Otherwise the server would close a session for
        // which no summary can be made here.
        QVERIFY(u.log(jalurTutup).isEmpty());
        QCOMPARE(shift_state::riwayatShift().nilai(), QList<ShiftKas>{riwayatLama()});
    }

    // After a refusal by the server the session is still open, so it keeps its totals and no entry
    // is added to the history.
    void tutupGagal() {
        setelLama();
        u.rute("POST", jalurTutup,
               Jawaban::galat(422, QStringLiteral("shift_tutup"), QStringLiteral("Sudah tutup.")));
        samaGalat(galatApi(shift_api::aksiTutupShift(QString(), 1000)),
                  ApiException(422, QStringLiteral("shift_tutup"), QStringLiteral("Sudah tutup.")));
        QVERIFY(masihLama());
    }

    // A load that left before the close and answers after it still shows the
    // session as open: it must not bring it back, nor drop the closed session
    // from the history.
    void muatLamaTidakMenghidupkanShiftTertutup() {
        shift_state::shiftAktif().setel(shift12());
        shift_api::totalShiftAktif().setel(total12());
        shift_state::riwayatShift().setel({riwayatLama()});
        // Only the first load is held: the close's own reload answers at once.
        auto n = std::make_shared<int>(0);
        // The counter sits behind a shared pointer because the lambda's call operator is const and
        // the test keeps its own handle on it.
        u.rute("GET", jalurAktif, [n](const PermintaanTercatat &) {
            return ++*n == 1 ? LayananUji::tahan(Jawaban::data(shiftLengkap))
                             : Jawaban::data(shiftLengkap);
        });
        // This reply lacks session 12. Taken after the close, it would wipe out the entry the
        // close has just added.
        u.rute("GET", jalurRiwayat,
               LayananUji::tahan(Jawaban::data(R"({"rows":[{"id":3,"opening_cash":300000}]})")));
        u.rute("POST", jalurTutup, Jawaban::data("null"));
        // Kept in a variable so that it spans the whole test, including the early return of a
        // failed QVERIFY.
        const auto lepas = u.server.lepasSaatKeluar();
        const auto aktifSelesai = mulaiLepas(shift_api::muatShiftAktif());
        const auto riwayatSelesai = mulaiLepas(shift_api::muatRiwayatShift());
        // Both requests must have reached the server before the close begins. Otherwise the
        // close's own reload could be the first GET and be held, and the loads would not be older
        // than the close.
        QVERIFY(putarSampai([&] { return u.server.jumlahTertahan() == 2; }));

        const std::optional<ShiftKas> ditutup =
            tunggu(shift_api::aksiTutupShift(QString(), 1730000));
        // Confirms the intended order: neither load had finished when the close did.
        QVERIFY(!*aktifSelesai && !*riwayatSelesai);
        u.server.lepasTertahan();
        QVERIFY(putarSampai([&] { return *aktifSelesai && *riwayatSelesai; }));

        QCOMPARE(shift_state::shiftAktif().nilai(), std::nullopt);
        QCOMPARE(shift_api::totalShiftAktif().nilai(), std::nullopt);
        QCOMPARE(shift_state::riwayatShift().nilai(), (QList<ShiftKas>{*ditutup, riwayatLama()}));

        // A load started after the close is taken as usual.
        u.rute("GET", jalurAktif, Jawaban::data(shiftLengkap));
        // The same reply for the same session is accepted now, so what rules a load out is when it
        // started, not which session it brings.
        tunggu(shift_api::muatShiftAktif());
        QCOMPARE(shift_state::shiftAktif().nilai(), shift12());
    }

    // The close counts what happened since the figures on screen were loaded (a sale
    // at another desk): the totals are reloaded right before it. A reload that fails
    // keeps the figures last loaded; one that finds no open session posts nothing.
    void tutupMemuatUlangTotal_data() {
        QTest::addColumn<Jawaban>("aktif");
        QTest::addColumn<std::optional<qint64>>("kasDiharapkan");
        // Two more cash sales since total12 was loaded: 1.730.000 + 300.000.
        QTest::newRow("total terbaru dipakai")
            << Jawaban::data(R"({"id":12,"opened_at":"2026-03-14T01:02:00Z",
                "opening_cash":500000,"by_method":{"cash":1500000,"qris":300000},
                "sale_count":11,"cash_out":50000,"cash_return":20000,"cash_deposit":100000})")
            << std::optional<qint64>(2030000);
        QTest::newRow("muat ulang gagal: total terakhir")
            << galatServer() << std::optional<qint64>(1730000);
        QTest::newRow("muat ulang putus: total terakhir")
            << putus() << std::optional<qint64>(1730000);
        QTest::newRow("muat ulang tak terbaca: total terakhir")
            << Jawaban::data(tanpa(shiftLengkap, "cash_out")) << std::optional<qint64>(1730000);
        // An empty optional stands for an expected refusal, which the test handles in a branch of
        // its own.
        QTest::newRow("server: shift sudah tidak ada")
            << Jawaban::data("null") << std::optional<qint64>();
    }
    void tutupMemuatUlangTotal() {
        QFETCH(Jawaban, aktif);
        QFETCH(std::optional<qint64>, kasDiharapkan);
        shift_state::shiftAktif().setel(shift12());
        shift_api::totalShiftAktif().setel(total12());
        u.rute("GET", jalurAktif, aktif);
        u.rute("POST", jalurTutup, Jawaban::data("null"));
        // The totals held beforehand do not help here: the server's answer that no session is open
        // overrides them, while a failed reload does not.
        if (!kasDiharapkan) {
            samaGalat(galatApi(shift_api::aksiTutupShift(QString(), 2030000)), belumTermuat());
            QVERIFY(u.log(jalurTutup).isEmpty());
            QCOMPARE(shift_state::riwayatShift().nilai(), QList<ShiftKas>());
            return;
        }
        const std::optional<ShiftKas> ditutup =
            tunggu(shift_api::aksiTutupShift(QString(), 2030000));
        QCOMPARE(urutanJalur(), (QStringList{QStringLiteral("GET /cash-sessions/current"),
                                             QStringLiteral("POST /cash-sessions/close")}));
        QCOMPARE(ditutup->kasDiharapkan, kasDiharapkan);
        // The counted cash is 2030000 in every row, so the difference is 0 with the fresh totals
        // and 300000 with the ones held before.
        QCOMPARE(ditutup->selisih, 2030000 - *kasDiharapkan);
        QCOMPARE(shift_state::riwayatShift().nilai(), QList<ShiftKas>{*ditutup});
        QCOMPARE(shift_state::shiftAktif().nilai(), std::nullopt);
        QCOMPARE(shift_api::totalShiftAktif().nilai(), std::nullopt);
    }

    // The older load answers last with an open session, after the newer one has already said that
    // there is none. The newer answer must stand.
    void muatBaruMenggantikanYangLama() {
        auto n = std::make_shared<int>(0);
        u.rute("GET", jalurAktif, [n](const PermintaanTercatat &) {
            return ++*n == 1 ? LayananUji::tahan(Jawaban::data(shiftLengkap))
                             : Jawaban::data("null");
        });
        const auto lepas = u.server.lepasSaatKeluar();
        const auto lamaSelesai = mulaiLepas(shift_api::muatShiftAktif());
        // The first load has to be counted before the second starts, or the second could be given
        // the held reply.
        QVERIFY(putarSampai([&] { return *n == 1; }));
        tunggu(shift_api::muatShiftAktif());
        QCOMPARE(shift_state::shiftAktif().nilai(), std::nullopt);
        u.server.lepasTertahan();
        QVERIFY(putarSampai([&] { return *lamaSelesai; }));
        QCOMPARE(shift_state::shiftAktif().nilai(), std::nullopt);
        QCOMPARE(shift_api::totalShiftAktif().nilai(), std::nullopt);
    }

    // An older load that answers first is still taken while nothing newer has
    // written; the newer one then replaces it.
    void muatLamaYangDuluanTetapDipakai() {
        auto n = std::make_shared<int>(0);
        u.rute("GET", jalurAktif, [n](const PermintaanTercatat &) {
            // The delay leaves time to start the second load before the first is answered; the
            // second reply is held until the first has been examined.
            return ++*n == 1 ? LayananUji::tunda(Jawaban::data(shiftLengkap), 100)
                             : LayananUji::tahan(Jawaban::data("null"));
        });
        const auto lepas = u.server.lepasSaatKeluar();
        const auto lamaSelesai = mulaiLepas(shift_api::muatShiftAktif());
        QVERIFY(putarSampai([&] { return *n == 1; }));
        const auto baruSelesai = mulaiLepas(shift_api::muatShiftAktif());
        QVERIFY(putarSampai([&] { return *lamaSelesai; }));
        // The older result below is checked while the newer load is still under way, so a newer
        // load merely having started is no reason to drop it.
        QVERIFY(!*baruSelesai);
        QCOMPARE(shift_state::shiftAktif().nilai(), shift12());
        // The second request may not have arrived yet. Releasing before it is held would release
        // nothing, and the load would go on waiting.
        QVERIFY(putarSampai([&] { return u.server.jumlahTertahan() == 1; }));
        u.server.lepasTertahan();
        QVERIFY(putarSampai([&] { return *baruSelesai; }));
        QCOMPARE(shift_state::shiftAktif().nilai(), std::nullopt);
    }
};

// Provides a main() with an event loop but no GUI, which the network traffic and the waiting
// helpers depend on.
QTEST_GUILESS_MAIN(UjiShiftApi)
#include "shift_api_test.moc"
