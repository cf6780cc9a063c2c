// The work-order reader, the queue board's page, the full-list reload with its
// throttle and queue, the clearing, and the small reads of one work order,
// against the loopback server through the global API client.

#include "data/api/wo_api.h"
#include "data/keadaan/wo_state.h"
#include "support/baca_uji.h"
#include "support/layanan_uji.h"
#include "support/uji_api.h"
#include "utils/json_baca.h"
#include "utils/tugas.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>
#include <memory>

using namespace uji;

// The types that the data tables below pass through addColumn and QFETCH, which handle them as
// metatypes: work orders for woDariJson, replies for muatUlangGagal, optional texts for
// targetDariJson and optional stages for kueriHalaman.
Q_DECLARE_METATYPE(WorkOrder)
Q_DECLARE_METATYPE(uji::Jawaban)
Q_DECLARE_METATYPE(std::optional<QString>)
Q_DECLARE_METATYPE(std::optional<TahapWo>)

namespace {

// The full list and the board's page share this path. They differ only in the query: the reload
// sends none, the page sends at least page and page_size.
const QString jalurWo = QStringLiteral("/work-orders");
// Two orders, the second in "work". The size 2 tells this reply apart from the empty and one-row
// replies that other loads in the same case get.
const QByteArray duaWo =
    R"([{"id":1,"code":"WO-0001","stage":"queue"},{"id":2,"code":"WO-0002","stage":"work"}])";

// Text that does not parse gives an empty object and no error, so a slip in a literal passed to
// woJson would silently add nothing.
QJsonObject objekDari(const QByteArray &json) {
    return QJsonDocument::fromJson(json).object();
}

// The smallest readable work order with the given members added or replaced.
QJsonObject woJson(const QByteArray &tambahan = "{}") {
    // The arrival time is given, so that the result does not depend on the clock. 02:07 UTC is the
    // 09:07 local time that woDasar expects.
    QJsonObject o = objekDari(
        R"({"id":5,"code":"WO-0005","stage":"queue","checked_in_at":"2025-08-05T02:07:00Z"})");
    const QJsonObject t = objekDari(tambahan);
    // Only the top level is merged: a given "items" or "mechanic" replaces the whole member. A
    // null is inserted as null, so a case that needs a key to be absent must remove it itself.
    for (auto it = t.begin(); it != t.end(); ++it)
        o.insert(it.key(), it.value());
    return o;
}

// No zone is given, so this is local time. It matches the UTC times in the JSON only where local
// time is seven hours ahead of UTC.
QDateTime jamLokal(int jam, int menit) {
    return QDateTime(QDate(2025, 8, 5), QTime(jam, menit));
}

// What woJson() without additions must read as; the two have to be changed together. The fields
// not named here keep their defaults, which is how the rows below check that an absent member
// leaves no trace.
WorkOrder woDasar() {
    return {.kode = QStringLiteral("WO-0005"), .waktuMasuk = jamLokal(9, 7), .id = 5};
}

// Takes a plain function pointer, so the lambdas given to it cannot capture anything. The change
// is made on a fresh copy of woDasar.
WorkOrder woDengan(void (*ubah)(WorkOrder &)) {
    WorkOrder wo = woDasar();
    ubah(wo);
    return wo;
}

} // namespace

// Qt Test calls init before each case and each data row, so they all start with no orders, no load
// time, the same clock and an empty request log. Routes are not reset there, so a case that needs
// a certain reply sets the route itself, and may set it again midway to change the reply.
class UjiWoApi : public QObject {
    Q_OBJECT
    LayananUji u;

    QList<PermintaanTercatat> logWo() const { return u.log(jalurWo); }
    // A route whose first reply is held back, so that a load is still running.
    void ruteTertunda(const Jawaban &pertama, const Jawaban &berikut) {
        // The handler is called after this function has returned, so the count must live on the
        // heap. The first request makes it 1 and gets the held-back reply; from the second on the
        // other reply goes out without delay.
        auto n = std::make_shared<int>(0);
        u.rute("GET", jalurWo, [n, pertama, berikut](const PermintaanTercatat &) {
            return ++*n == 1 ? LayananUji::tunda(pertama, 300) : berikut;
        });
    }
    // Once the task ends: the loads the server had seen by then, and whether one still ran.
    std::shared_ptr<std::optional<QPair<qsizetype, bool>>> lanjutSetelah(QCoro::Task<void> tugas) {
        // Stays empty while the task runs, so callers can poll it to see whether the waiter has
        // gone on.
        auto dilihat = std::make_shared<std::optional<QPair<qsizetype, bool>>>();
        // The lambda captures nothing and takes everything as parameters. It is a temporary that
        // is gone after this statement, while the coroutine may still be suspended; parameters are
        // kept in the coroutine's own frame, captures would not be.
        [](QCoro::Task<void> t, auto d, const UjiWoApi *uji) -> QCoro::Task<void> {
            co_await std::move(t);
            // Both values are read in the same step in which the waiter resumes, before control
            // goes back to the event loop, so nothing that happens later can blur them.
            d->emplace(uji->logWo().size(), wo_api::keadaanWo().nilai().memuat);
        }(std::move(tugas), dilihat, this);
        return dilihat;
    }
    // Leaves two orders in the list, a load time equal to the test clock and one request in the
    // log. Cases that count requests afterwards must include that one.
    void muatSukses() {
        u.rute("GET", jalurWo, Jawaban::data(duaWo));
        tunggu(wo_api::muatUlangWo(true));
        QCOMPARE(wo_state::daftarWo().nilai().size(), 2);
    }

private Q_SLOTS:
    void initTestCase() {
        // The expected local times hold in one zone only. A failure here stops the run before the
        // time comparisons could fail with less obvious messages.
        QVERIFY(zonaWaktu);
        u.pasang(QStringLiteral("Brenvik POS uji wo_api"));
    }

    void init() {
        // The clock is put back to the same moment for every case. If the previous load time
        // stayed, an unforced reload would fall within the ten-second limit and send no request.
        wo_api::bersihkanDataWo();
        u.sekarang = QDateTime(QDate(2026, 3, 14), QTime(10, 0));
        u.server.bersihkanLog();
    }

    void woDariJson_data() {
        QTest::addColumn<QJsonObject>("json");
        QTest::addColumn<WorkOrder>("harapan");
        QTest::newRow("paling sedikit") << woJson() << woDasar();
        // The arrival time is written with +07:00 here but is the same instant as in the base
        // object, so the expected time does not change.
        QTest::newRow("lengkap")
            << woJson(R"({"plate":"B 1234 XYZ","vehicle":"Toyota Avanza","customer":"Budi",
                "customer_id":40.9,"customer_tier":"Member","customer_discount_percent":5.7,
                "customer_phone":"0812","vehicle_color":"Hitam","vehicle_kind":"mobil",
                "odometer":45210.6,"created_by":"Sari","complaint":" rem bunyi ",
                "mechanic":{"name":"Andi"},"bay":"Bay 2","stage":"work",
                "symptoms":["Rem bunyi",3,true],"internal_note":" pelanggan lama",
                "eta":"sore ini","checked_in_at":"2025-08-05T09:07:00+07:00",
                "items":[{"id":81,"name":"Servis rem","type":"jasa","price":80000.9,"qty":1.5,
                          "discount":10000,"catalog_id":7,"discount_type":"persen",
                          "discount_value":12.5,"package_id":3,"done":true},
                         {"id":82,"name":"Kampas rem","price":45000,"qty":2}]})")
            << woDengan([](WorkOrder &w) {
                   w.plat = QStringLiteral("B 1234 XYZ");
                   w.kendaraan = QStringLiteral("Toyota Avanza");
                   w.pelanggan = QStringLiteral("Budi");
                   // Whole-number fields drop the fraction and do not round: 40.9 gives 40, 5.7
                   // gives 5, 45210.6 gives 45210 and the price 80000.9 gives 80000. The quantity
                   // 1.5 and the discount value 12.5 keep theirs.
                   w.idPelanggan = 40;
                   w.tierPelanggan = QStringLiteral("Member");
                   w.diskonPersenPelanggan = 5;
                   w.teleponPelanggan = QStringLiteral("0812");
                   w.warnaKendaraan = QStringLiteral("Hitam");
                   w.jenisKendaraan = QStringLiteral("mobil");
                   w.odometer = 45210;
                   w.dibuatOleh = QStringLiteral("Sari");
                   // The spaces around the text stay. Only a complaint that is nothing but spaces
                   // counts as absent, as a row below shows; the internal note follows the same
                   // rule.
                   w.keluhan = QStringLiteral(" rem bunyi ");
                   w.mekanik = QStringLiteral("Andi");
                   w.bay = QStringLiteral("Bay 2");
                   w.tahap = TahapWo::dikerjakan;
                   // Entries that are not text are turned into text, so 3 becomes "3" and true
                   // becomes "true". A "symptoms" member that is not a list is refused, though, as
                   // woDariJsonGagal checks.
                   w.gejala = {QStringLiteral("Rem bunyi"), QStringLiteral("3"),
                               QStringLiteral("true")};
                   w.catatanInternal = QStringLiteral(" pelanggan lama");
                   w.target = QStringLiteral("sore ini");
                   w.items = {
                       {.nama = QStringLiteral("Servis rem"),
                        .jenis = JenisItem::jasa,
                        .qty = 1.5,
                        .harga = 80000,
                        .selesai = true,
                        .id = 81,
                        .diskon = 10000,
                        .idKatalog = 7,
                        .tipeDiskon = QStringLiteral("persen"),
                        .nilaiDiskon = 12.5,
                        .paketId = 3},
                       {.nama = QStringLiteral("Kampas rem"), .qty = 2, .harga = 45000, .id = 82},
                   };
               });
        // A null gives the same result as a missing key, for single values as well as for the
        // nested mechanic, items, symptoms and warranty. The required id, code and stage are not
        // among them.
        QTest::newRow("null berarti tidak ada")
            << woJson(R"({"plate":null,"customer_id":null,"mechanic":null,"items":null,
                "symptoms":null,"warranty":null,"hold_reason":null,"checked_in_at":
                "2025-08-05T02:07:00Z","complaint":null,"eta":null})")
            << woDasar();
        QTest::newRow("keluhan hanya spasi") << woJson(R"({"complaint":"   "})") << woDasar();
        QTest::newRow("catatan internal hanya spasi")
            << woJson(R"({"internal_note":" \t "})") << woDasar();
        QTest::newRow("mekanik tanpa nama") << woJson(R"({"mechanic":{}})") << woDasar();
        // An order on hold without a reason gets the standing note "Menunggu part".
        QTest::newRow("hold tanpa alasan")
            << woJson(R"({"stage":"hold"})") << woDengan([](WorkOrder &w) {
                   w.tahap = TahapWo::menungguPart;
                   w.catatan = QStringLiteral("Menunggu part");
               });
        // The standing note replaces a missing reason only. An empty reason that was sent is kept,
        // as a note that is present but empty.
        QTest::newRow("hold alasan kosong tetap kosong")
            << woJson(R"({"stage":"hold","hold_reason":""})") << woDengan([](WorkOrder &w) {
                   w.tahap = TahapWo::menungguPart;
                   w.catatan = QString();
               });
        // The standing note belongs to the hold stage; an order that is ready gets no note.
        QTest::newRow("ready tanpa alasan")
            << woJson(R"({"stage":"ready"})")
            << woDengan([](WorkOrder &w) { w.tahap = TahapWo::siapBayar; });
        // Stage names are compared by exact case. "Hold" is unknown, so the order is read as
        // queued and gets no standing note either.
        QTest::newRow("tahap asing, huruf besar bukan hold")
            << woJson(R"({"stage":"Hold"})") << woDasar();
        // "Jasa" is not "jasa", and neither the number 1 nor the text "true" is the JSON value
        // true. Such values are not refused: the item keeps its default kind and stays not done.
        QTest::newRow("jenis dan selesai hanya yang persis")
            << woJson(R"({"items":[{"id":1,"name":"A","type":"Jasa","price":1,"qty":1,"done":1},
                                   {"id":2,"name":"B","type":null,"price":1,"qty":1,"done":"true"}]})")
            << woDengan([](WorkOrder &w) {
                   w.items = {{.nama = QStringLiteral("A"), .qty = 1, .harga = 1, .id = 1},
                              {.nama = QStringLiteral("B"), .qty = 1, .harga = 1, .id = 2}};
               });
        // A finished claim without an amount has a charge of 0, which is not the same as the unset
        // charge of a claim still open in the next row.
        QTest::newRow("garansi selesai tanpa beban")
            << woJson(R"({"warranty":{"finished":true,"reference":null}})")
            << woDengan([](WorkOrder &w) { w.garansi = KlaimGaransi{.beban = 0}; });
        // The 50000 sent must not show up in the result: without "finished" the amount is left
        // out, and only the reference and the reason are read.
        QTest::newRow("garansi belum selesai, beban diabaikan")
            << woJson(
                   R"({"warranty":{"reference":"TRX-9","reason":"Bocor","expense_amount":50000}})")
            << woDengan([](WorkOrder &w) {
                   w.garansi = KlaimGaransi{.referensi = QStringLiteral("TRX-9"),
                                            .alasan = QStringLiteral("Bocor")};
               });
        QTest::newRow("garansi selesai dengan beban")
            << woJson(R"({"warranty":{"finished":true,"expense_amount":50000.8}})")
            << woDengan([](WorkOrder &w) { w.garansi = KlaimGaransi{.beban = 50000}; });
    }
    void woDariJson() {
        QFETCH(QJsonObject, json);
        QFETCH(WorkOrder, harapan);
        const WorkOrder wo = wo_api::woDariJson(json);
        QCOMPARE(wo, harapan);
        // QDateTime compares instants, so 02:07 UTC would equal the expected 09:07 local time in
        // the comparison above. These two checks make sure that the reader really converts to
        // local time.
        QCOMPARE(wo.waktuMasuk.timeSpec(), Qt::LocalTime);
        QCOMPARE(wo.waktuMasuk.time(), QTime(9, 7));
    }

    void woDariJsonGagal_data() {
        QTest::addColumn<QJsonObject>("json");
        // Takes one required key at a time out of an object that is otherwise readable, so each
        // row fails for that key alone.
        for (const char *kunci : {"id", "code", "stage"}) {
            QJsonObject o = woJson();
            o.remove(QLatin1String(kunci));
            QTest::newRow(qPrintable(QStringLiteral("tanpa %1").arg(QLatin1String(kunci)))) << o;
        }
        // A value of the wrong type is refused and not converted: the id "5" does not become 5,
        // nor the code 5 the text "5".
        QTest::newRow("id teks") << woJson(R"({"id":"5"})");
        QTest::newRow("code angka") << woJson(R"({"code":5})");
        QTest::newRow("stage null") << woJson(R"({"stage":null})");
        QTest::newRow("plate angka") << woJson(R"({"plate":1234})");
        QTest::newRow("customer_id teks") << woJson(R"({"customer_id":"40"})");
        QTest::newRow("odometer teks") << woJson(R"({"odometer":"45000"})");
        // A time that is sent but cannot be read is an error. Only a missing one falls back to the
        // clock, as waktuMasukKosongBerartiSekarang checks.
        QTest::newRow("waktu masuk tak terbaca") << woJson(R"({"checked_in_at":"kemarin"})");
        QTest::newRow("waktu masuk angka") << woJson(R"({"checked_in_at":1754359620})");
        QTest::newRow("mekanik teks") << woJson(R"({"mechanic":"Andi"})");
        QTest::newRow("nama mekanik angka") << woJson(R"({"mechanic":{"name":7}})");
        QTest::newRow("items objek") << woJson(R"({"items":{}})");
        QTest::newRow("item bukan objek") << woJson(R"({"items":[7]})");
        QTest::newRow("item tanpa harga") << woJson(R"({"items":[{"id":1,"name":"A","qty":1}]})");
        QTest::newRow("qty teks") << woJson(
            R"({"items":[{"id":1,"name":"A","price":1,"qty":"1"}]})");
        QTest::newRow("symptoms teks") << woJson(R"({"symptoms":"Rem"})");
        QTest::newRow("warranty teks") << woJson(R"({"warranty":"ya"})");
        // "finished" has to be true here, since the amount of an open claim plays no part in the
        // result.
        QTest::newRow("beban garansi teks")
            << woJson(R"({"warranty":{"finished":true,"expense_amount":"5"}})");
    }
    void woDariJsonGagal() {
        QFETCH(QJsonObject, json);
        QVERIFY_THROWS_EXCEPTION(GalatBaca, wo_api::woDariJson(json));
    }

    void waktuMasukKosongBerartiSekarang() {
        QJsonObject o = woJson();
        o.remove(QStringLiteral("checked_in_at"));
        // Compared with the clock that init sets, in March 2026, so the fallback must come from
        // that clock and not from the system time.
        QCOMPARE(wo_api::woDariJson(o).waktuMasuk, u.sekarang);
    }

    void targetDariJson_data() {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<std::optional<QString>>("harapan");
        const std::optional<QString> tidakAda;
        QTest::newRow("utc") << QByteArray(R"("2025-08-05T02:07:00Z")")
                             << std::optional<QString>(QStringLiteral("5 Agu 2025 09:07"));
        // 06:07 at +04:00 is 02:07 UTC, thus again 09:07 local time: the offset is applied before
        // the text is made.
        QTest::newRow("zona lain") << QByteArray(R"("2025-08-05T06:07:00+04:00")")
                                   << std::optional<QString>(QStringLiteral("5 Agu 2025 09:07"));
        // A time without a zone is taken as local already, so 16:30 stays 16:30.
        QTest::newRow("tanpa zona") << QByteArray(R"("2025-08-05T16:30:00")")
                                    << std::optional<QString>(QStringLiteral("5 Agu 2025 16:30"));
        QTest::newRow("teks bebas") << QByteArray(R"("  besok sore ")")
                                    << std::optional<QString>(QStringLiteral("besok sore"));
        // The compact form without dashes and colons is not recognised as a date; it passes
        // through unchanged, like free text.
        QTest::newRow("bukan tanggal berformat")
            << QByteArray(R"("20250805T020700Z")")
            << std::optional<QString>(QStringLiteral("20250805T020700Z"));
        // Blank text gives no target at all, not an empty one, and so do values that are not text,
        // without raising an error.
        QTest::newRow("kosong") << QByteArray(R"("  ")") << tidakAda;
        QTest::newRow("angka") << QByteArray("1754359620") << tidakAda;
        QTest::newRow("null") << QByteArray("null") << tidakAda;
    }
    void targetDariJson() {
        QFETCH(QByteArray, json);
        QFETCH(std::optional<QString>, harapan);
        // QJsonDocument reads an array or an object at the top level, so the bare value is wrapped
        // in a list of one and taken out again.
        const QJsonValue v = QJsonDocument::fromJson("[" + json + "]").array().first();
        QCOMPARE(wo_api::targetDariJson(v), harapan);
    }

    void tahapDariServer() {
        QCOMPARE(wo_api::tahapDariServer(QStringLiteral("queue")), TahapWo::antre);
        QCOMPARE(wo_api::tahapDariServer(QStringLiteral("work")), TahapWo::dikerjakan);
        QCOMPARE(wo_api::tahapDariServer(QStringLiteral("hold")), TahapWo::menungguPart);
        QCOMPARE(wo_api::tahapDariServer(QStringLiteral("ready")), TahapWo::siapBayar);
        QCOMPARE(wo_api::tahapDariServer(QStringLiteral("done")), TahapWo::selesai);
        QCOMPARE(wo_api::tahapDariServer(QStringLiteral("cancelled")), TahapWo::dibatalkan);
        // An unknown name falls back to the queue stage and does not fail. A reader that meets a
        // new stage name thus still gives a usable order.
        QCOMPARE(wo_api::tahapDariServer(QStringLiteral("Done")), TahapWo::antre);
    }

    void kueriHalaman_data() {
        QTest::addColumn<int>("halaman");
        QTest::addColumn<QString>("teks");
        QTest::addColumn<std::optional<TahapWo>>("tahap");
        QTest::addColumn<int>("ukuran");
        QTest::addColumn<QString>("kueri");
        // The search text is trimmed, then encoded: spaces become "+" and "&" becomes "%26",
        // without which it would end the value of q. The query is compared as one string, so the
        // order of the keys counts too.
        QTest::newRow("semua kunci") << 2 << "  rem & kampas " << std::optional(TahapWo::dikerjakan)
                                     << 25 << "page=2&page_size=25&q=rem+%26+kampas&stage=work";
        // A blank search and a missing stage leave their keys out altogether; no empty q or stage
        // is sent.
        QTest::newRow("tanpa cari dan tahap")
            << 1 << "   " << std::optional<TahapWo>() << 10 << "page=1&page_size=10";
        QTest::newRow("siap bayar") << 3 << "" << std::optional(TahapWo::siapBayar) << 50
                                    << "page=3&page_size=50&stage=ready";
    }
    void kueriHalaman() {
        QFETCH(int, halaman);
        QFETCH(QString, teks);
        QFETCH(std::optional<TahapWo>, tahap);
        QFETCH(int, ukuran);
        QFETCH(QString, kueri);
        u.rute("GET", jalurWo, Jawaban::data(R"({"rows":[]})"));
        tunggu(wo_api::muatHalamanWo(halaman, teks, tahap, ukuran));
        QCOMPARE(logWo().size(), 1);
        QCOMPARE(logWo().first().kueri, kueri);
    }

    void bacaHalaman() {
        u.rute("GET", jalurWo,
               Jawaban::data(R"({"rows":[{"id":1,"code":"WO-0001","stage":"work"}],"total":31.0,
                   "counts":{"queue":4,"work":2.9,"ready":1,"done":9}})"));
        const HalamanWo h = tunggu(wo_api::muatHalamanWo(1, QString(), std::nullopt, 25));
        QCOMPARE(h.rows.size(), 1);
        QCOMPARE(h.rows.first().kode, QStringLiteral("WO-0001"));
        QCOMPARE(h.total, 31);
        // The counts of the page are limited to these four stages. "work" 2.9 is cut to 2, "hold"
        // was not sent and gives 0, and "done" 9 is dropped.
        const QMap<TahapWo, qint64> hitungan{{TahapWo::antre, 4},
                                             {TahapWo::dikerjakan, 2},
                                             {TahapWo::menungguPart, 0},
                                             {TahapWo::siapBayar, 1}};
        QCOMPARE(h.hitungan, hitungan);

        u.rute("GET", jalurWo, Jawaban::data(R"({"rows":[]})"));
        const HalamanWo kosong = tunggu(wo_api::muatHalamanWo(1, QString(), std::nullopt, 25));
        QCOMPARE(kosong.total, 0);
        // Without "counts" the same four keys are still there, each with 0, so a user of the page
        // need not check whether a stage is present.
        QCOMPARE(kosong.hitungan.keys(), hitungan.keys());
        for (const qint64 n : kosong.hitungan)
            QCOMPARE(n, 0);
    }

    void halamanTakTerbaca_data() {
        QTest::addColumn<QByteArray>("data");
        QTest::newRow("tanpa rows") << QByteArray(R"({"total":3})");
        QTest::newRow("counts daftar") << QByteArray(R"({"rows":[],"counts":[]})");
        QTest::newRow("baris tanpa stage") << QByteArray(R"({"rows":[{"id":1,"code":"A"}]})");
        QTest::newRow("bukan objek") << QByteArray("[]");
    }
    void halamanTakTerbaca() {
        QFETCH(QByteArray, data);
        u.rute("GET", jalurWo, Jawaban::data(data));
        // The server's reply itself succeeds here; the error comes from reading it. That is why
        // the status is 0 and the code is that of an unknown response, while a refusal by the
        // server keeps its own status and text, as halamanDitolakServer shows.
        const ApiException e = galatApi(wo_api::muatHalamanWo(1, QString(), std::nullopt, 25));
        QCOMPARE(e.code, QStringLiteral("respons_tidak_dikenal"));
        QCOMPARE(e.status, 0);
    }

    void halamanDitolakServer() {
        u.rute("GET", jalurWo, Jawaban::galat(500, QStringLiteral("galat"), QStringLiteral("X")));
        const ApiException e = galatApi(wo_api::muatHalamanWo(1, QString(), std::nullopt, 25));
        QCOMPARE(e.status, 500);
        QCOMPARE(e.message, QStringLiteral("X"));
    }

    void muatUlangMenggantiDaftarLaluKeadaan() {
        u.rute("GET", jalurWo, Jawaban::data(duaWo));
        QObject konteks;
        QList<KeadaanWo> keadaan;
        bool daftarSudahBaru = false;
        // The list is checked inside the listener, at the moment the state first carries a load
        // time. After the reload has ended both would be in place, and the order in which they
        // were set could no longer be seen.
        wo_api::keadaanWo().dengar(&konteks, [&] {
            keadaan.append(wo_api::keadaanWo().nilai());
            if (keadaan.last().waktu)
                daftarSudahBaru = wo_state::daftarWo().nilai().size() == 2;
        });
        tunggu(wo_api::muatUlangWo());
        QCOMPARE(logWo().size(), 1);
        QCOMPARE(logWo().first().metode, QByteArray("GET"));
        QCOMPARE(logWo().first().kueri, QString());
        QCOMPARE(wo_state::daftarWo().nilai().at(1).tahap, TahapWo::dikerjakan);
        // Exactly two changes: loading starts, then one step that ends the loading and sets the
        // time. A listener never sees the load ended without its time.
        QCOMPARE(keadaan.size(), 2);
        QCOMPARE(keadaan[0], (KeadaanWo{.memuat = true}));
        QCOMPARE(keadaan[1], (KeadaanWo{.waktu = u.sekarang}));
        QVERIFY(daftarSudahBaru);
    }

    void muatUlangGagal_data() {
        QTest::addColumn<Jawaban>("jawaban");
        QTest::addColumn<QString>("galat");
        QTest::newRow("ditolak server")
            << Jawaban::galat(500, QStringLiteral("galat"), QStringLiteral("Server sibuk."))
            << "Server sibuk.";
        Jawaban putus;
        putus.gangguan = Gangguan::putus;
        QTest::newRow("tanpa koneksi") << putus << tanpaKoneksi;
        // The full list must be a bare array; the object with "rows" that the page reads is
        // refused here.
        QTest::newRow("bukan daftar") << Jawaban::data(R"({"rows":[]})") << takTerbaca;
        QTest::newRow("wo tanpa kode")
            << Jawaban::data(R"([{"id":1,"stage":"queue"}])") << takTerbaca;
        QTest::newRow("wo tanpa tahap")
            << Jawaban::data(R"([{"id":1,"code":"WO-1"}])") << takTerbaca;
    }
    void muatUlangGagal() {
        QFETCH(Jawaban, jawaban);
        QFETCH(QString, galat);
        // Starts from a good load, so that there is an old list and an old load time for the
        // failure to keep.
        muatSukses();
        const QList<WorkOrder> sebelum = wo_state::daftarWo().nilai();
        const QDateTime waktuSukses = u.sekarang;
        // A minute is beyond the ten-second limit, so the unforced reload below does run. It also
        // sets the clock apart from the time of the last success, which the failure must not move.
        u.sekarang = u.sekarang.addSecs(60);
        u.rute("GET", jalurWo, jawaban);
        tunggu(wo_api::muatUlangWo());
        QCOMPARE(wo_state::daftarWo().nilai(), sebelum);
        // The flag for a missing connection is expected only in the row whose reply is cut off;
        // the other failures carry a text alone.
        const KeadaanWo gagal{.memuat = false,
                              .galat = galat,
                              .waktu = waktuSukses,
                              .tanpaKoneksi = galat == tanpaKoneksi};
        QCOMPARE(wo_api::keadaanWo().nilai(), gagal);

        // The next success clears the error.
        u.rute("GET", jalurWo, Jawaban::data("[]"));
        tunggu(wo_api::muatUlangWo(true));
        QCOMPARE(wo_api::keadaanWo().nilai(), (KeadaanWo{.waktu = u.sekarang}));
        QVERIFY(wo_state::daftarWo().nilai().isEmpty());
    }

    void batasSepuluhDetik() {
        u.rute("GET", jalurWo, Jawaban::data(duaWo));
        tunggu(wo_api::muatUlangWo()); // nothing loaded yet: always runs
        QCOMPARE(logWo().size(), 1);
        const QDateTime t0 = u.sekarang;
        u.sekarang = t0.addMSecs(9999);
        tunggu(wo_api::muatUlangWo());
        QCOMPARE(logWo().size(), 1);
        tunggu(wo_api::muatUlangWo(true));
        QCOMPARE(logWo().size(), 2);
        QCOMPARE(wo_api::keadaanWo().nilai().waktu, std::optional(t0.addMSecs(9999)));
        // The limit counts from the last load, the forced one included. That one ran at t0 + 9999
        // ms, so at t0 + 19998 ms only 9999 ms have passed and nothing is sent; at t0 + 19999 ms
        // the full 10000 have passed and the reload runs.
        u.sekarang = t0.addMSecs(9999 + 9999);
        tunggu(wo_api::muatUlangWo());
        QCOMPARE(logWo().size(), 2);
        u.sekarang = t0.addMSecs(9999 + 10000);
        tunggu(wo_api::muatUlangWo());
        QCOMPARE(logWo().size(), 3);
    }

    void gagalTanpaWaktuTetapDicobaLagi() {
        u.rute("GET", jalurWo, Jawaban::galat(500, QStringLiteral("galat"), QStringLiteral("X")));
        tunggu(wo_api::muatUlangWo());
        // The clock has not moved, yet the second reload is sent: a failure sets no load time, and
        // without one the limit does not apply.
        tunggu(wo_api::muatUlangWo());
        QCOMPARE(logWo().size(), 2);
        QVERIFY(!wo_api::keadaanWo().nilai().waktu);
    }

    // While a load runs nothing overlaps it; what was asked for meanwhile runs once
    // afterwards, forced when any request was, and its callers wait for it.
    void muatUlangSaatMemuat_data() {
        QTest::addColumn<bool>("pertamaGagal");
        QTest::addColumn<QList<bool>>("selamaMemuat"); // paksa of each request
        QTest::addColumn<int>("jumlahMuat");
        QTest::newRow("paksa diantrekan") << false << QList<bool>{true} << 2;
        QTest::newRow("paksa lalu biasa tetap paksa") << false << QList<bool>{true, false} << 2;
        QTest::newRow("biasa lalu paksa, sekali saja")
            << false << QList<bool>{false, true, true} << 2;
        // The clock stands still, so once the first load succeeds the ordinary requests that
        // waited fall within the ten-second limit and are dropped. In the next row the first load
        // fails and leaves no time, so the waiting request does run.
        QTest::newRow("biasa setelah sukses tak perlu") << false << QList<bool>{false, false} << 1;
        QTest::newRow("biasa setelah gagal tanpa waktu") << true << QList<bool>{false} << 2;
    }
    void muatUlangSaatMemuat() {
        QFETCH(bool, pertamaGagal);
        QFETCH(QList<bool>, selamaMemuat);
        QFETCH(int, jumlahMuat);
        const Jawaban gagal = Jawaban::galat(500, QStringLiteral("galat"), QStringLiteral("X"));
        // The second reply is an empty list, so the final size tells which load wrote last: 2
        // after a single load, 0 after two.
        ruteTertunda(pertamaGagal ? gagal : Jawaban::data(duaWo), Jawaban::data("[]"));
        const auto pertama = mulaiLepas(wo_api::muatUlangWo());
        // The next requests are made only once the server has seen the first, so they surely
        // arrive while its reply is still held back.
        QVERIFY(putarSampai([&] { return logWo().size() == 1; }));
        QVERIFY(wo_api::keadaanWo().nilai().memuat);

        QList<std::shared_ptr<std::optional<QPair<qsizetype, bool>>>> menunggu;
        for (const bool paksa : selamaMemuat)
            menunggu.append(lanjutSetelah(wo_api::muatUlangWo(paksa)));
        QVERIFY(!*menunggu.first()); // waits for the reload it asked for
        QCOMPARE(logWo().size(), 1);

        // A waiter goes on a turn after the load that releases it, so each is waited for
        // and what it saw as it went on is checked: no load left running, none left to ask.
        QVERIFY(putarSampai([&] { return *pertama; }));
        for (const auto &dilihat : menunggu) {
            QVERIFY(putarSampai([&] { return dilihat->has_value(); }));
            QCOMPARE(**dilihat, (QPair<qsizetype, bool>{jumlahMuat, false}));
        }
        QCOMPARE(logWo().size(), jumlahMuat);
        QVERIFY(!wo_api::keadaanWo().nilai().memuat);
        QCOMPARE(wo_state::daftarWo().nilai().size(), jumlahMuat == 2 ? 0 : 2);
    }

    void bersihkanDataWo() {
        muatSukses();
        QObject konteks;
        QStringList urutan;
        wo_state::daftarWo().dengar(&konteks, [&] { urutan << QStringLiteral("daftar"); });
        wo_api::keadaanWo().dengar(&konteks, [&] { urutan << QStringLiteral("keadaan"); });
        wo_api::bersihkanDataWo();
        // The list is emptied before the state is reset, so a listener to the state already finds
        // no orders.
        QCOMPARE(urutan, (QStringList{QStringLiteral("daftar"), QStringLiteral("keadaan")}));
        QVERIFY(wo_state::daftarWo().nilai().isEmpty());
        QCOMPARE(wo_api::keadaanWo().nilai(), KeadaanWo());

        // An empty list is still replaced, and listeners told.
        urutan.clear();
        wo_api::bersihkanDataWo();
        // The state already has its default value and so tells nobody this time; the list tells
        // its listeners whatever it held before.
        QCOMPARE(urutan, QStringList{QStringLiteral("daftar")});

        // Without a load time the next reload runs at once.
        tunggu(wo_api::muatUlangWo());
        // The second request, after the one from muatSukses. The clock has not moved, so a load
        // time left behind would have held this reload back.
        QCOMPARE(logWo().size(), 2);
    }

    // A load that was running when the data were cleared belongs to the session
    // that ended: it brings nothing back, and a reload asked for since runs after it.
    void muatLamaSetelahBersihkan() {
        // The two replies differ in size and code, so orders brought back by the old load would
        // show in the checks at the end.
        ruteTertunda(Jawaban::data(duaWo),
                     Jawaban::data(R"([{"id":9,"code":"WO-9","stage":"queue"}])"));
        const auto lama = mulaiLepas(wo_api::muatUlangWo());
        QVERIFY(putarSampai([&] { return logWo().size() == 1; }));
        // Clears while the first reply is still held back. The state returns to its default at
        // once, without waiting for the request that is under way.
        wo_api::bersihkanDataWo();
        QCOMPARE(wo_api::keadaanWo().nilai(), KeadaanWo());
        const auto baru = mulaiLepas(wo_api::muatUlangWo());
        QVERIFY(putarSampai([&] { return *lama && *baru; }));
        QCOMPARE(logWo().size(), 2);
        QCOMPARE(wo_state::daftarWo().nilai().size(), 1);
        QCOMPARE(wo_state::daftarWo().nilai().first().kode, QStringLiteral("WO-9"));
        QCOMPARE(wo_api::keadaanWo().nilai(), (KeadaanWo{.waktu = u.sekarang}));
    }

    void muatCatatanWo() {
        u.rute("GET", QStringLiteral("/work-orders/5"), Jawaban::data(R"({"id":5,"notes":[
            {"text":"Kampas habis","by":"Andi","at":"2025-08-05T02:07:00Z"},
            {"at":null}]})"));
        const QList<CatatanWo> catatan = tunggu(wo_api::muatCatatanWo(woDasar()));
        QCOMPARE(catatan.size(), 2);
        QCOMPARE(catatan[0], (CatatanWo{QStringLiteral("Kampas habis"), QStringLiteral("Andi"),
                                        jamLokal(9, 7)}));
        QCOMPARE(catatan[0].waktu.timeSpec(), Qt::LocalTime);
        // A note without text and author is read with both empty, and a null time becomes the
        // present time of the test clock.
        QCOMPARE(catatan[1], (CatatanWo{.waktu = u.sekarang}));

        u.rute("GET", QStringLiteral("/work-orders/5"), Jawaban::data(R"({"id":5})"));
        QVERIFY(tunggu(wo_api::muatCatatanWo(woDasar())).isEmpty());

        u.server.bersihkanLog();
        WorkOrder tanpaId = woDasar();
        // Without an id there is nothing to ask the server for: the result is empty and no request
        // leaves.
        tanpaId.id.reset();
        QVERIFY(tunggu(wo_api::muatCatatanWo(tanpaId)).isEmpty());
        QVERIFY(u.server.log().isEmpty());
    }

    void catatanTakTerbaca_data() {
        QTest::addColumn<QByteArray>("data");
        QTest::newRow("notes objek") << QByteArray(R"({"notes":{}})");
        // A missing or null time is filled in, but one that cannot be read fails the whole call,
        // and no notes are returned.
        QTest::newRow("waktu tak terbaca") << QByteArray(R"({"notes":[{"at":"kemarin"}]})");
        QTest::newRow("teks angka") << QByteArray(R"({"notes":[{"text":5}]})");
        QTest::newRow("bukan objek") << QByteArray("[]");
    }
    void catatanTakTerbaca() {
        QFETCH(QByteArray, data);
        u.rute("GET", QStringLiteral("/work-orders/5"), Jawaban::data(data));
        QCOMPARE(galatApi(wo_api::muatCatatanWo(woDasar())).code,
                 QStringLiteral("respons_tidak_dikenal"));
    }

    void muatWoSegar() {
        WorkOrder lama = woDasar();
        lama.keluhan = QStringLiteral("lama");
        u.rute("GET", QStringLiteral("/work-orders/5"),
               Jawaban::data(QJsonDocument(woJson(R"({"complaint":"baru"})")).toJson()));
        QCOMPARE(tunggu(wo_api::muatWoSegar(lama)).keluhan, QStringLiteral("baru"));

        // A refusal and a reply without code and stage end alike: no error reaches the caller, who
        // gets back the order that was passed in, with the complaint "lama" still in place.
        for (const Jawaban &gagal :
             {Jawaban::galat(404, QStringLiteral("tidak_ada"), QStringLiteral("X")),
              Jawaban::data(R"({"id":5})")}) {
            u.rute("GET", QStringLiteral("/work-orders/5"), gagal);
            QCOMPARE(tunggu(wo_api::muatWoSegar(lama)), lama);
        }

        u.server.bersihkanLog();
        lama.id.reset();
        QCOMPARE(tunggu(wo_api::muatWoSegar(lama)), lama);
        QVERIFY(u.server.log().isEmpty());
    }

    void muatChecklistCetak() {
        const QString jalur = QStringLiteral("/work-orders/print-checklists");
        u.rute("GET", jalur,
               Jawaban::data(R"({"condition":["Lecet bodi",3,null],"inspection":["Rem"]})"));
        wo_api::ChecklistCetak c = tunggu(wo_api::muatChecklistCetak());
        // Entries are turned into text as for the symptoms, and null is not skipped: it becomes
        // the text "null".
        QCOMPARE(c.kondisi, (QStringList{QStringLiteral("Lecet bodi"), QStringLiteral("3"),
                                         QStringLiteral("null")}));
        QCOMPARE(c.pemeriksaan, QStringList{QStringLiteral("Rem")});

        u.rute("GET", jalur, Jawaban::data(R"({"inspection":["Rem"]})"));
        c = tunggu(wo_api::muatChecklistCetak());
        QVERIFY(c.kondisi.isEmpty());
        QCOMPARE(c.pemeriksaan, QStringList{QStringLiteral("Rem")});

        // Failures give empty lists and no error. In the last reply "inspection" is readable, but
        // the wrong type of "condition" empties both lists: the reply is taken whole or not at
        // all, while a missing list, as above, leaves the other intact.
        for (const Jawaban &gagal :
             {Jawaban::galat(500, QStringLiteral("galat"), QStringLiteral("X")),
              Jawaban::data("[]"),
              Jawaban::data(R"({"condition":"Lecet","inspection":["Rem"]})")}) {
            u.rute("GET", jalur, gagal);
            c = tunggu(wo_api::muatChecklistCetak());
            QVERIFY(c.kondisi.isEmpty());
            QVERIFY(c.pemeriksaan.isEmpty());
        }
    }
};

// Runs the cases under a QCoreApplication, which supplies the event loop without needing a
// display. The moc file is included after the class because Q_OBJECT is used in a source file.
QTEST_GUILESS_MAIN(UjiWoApi)
#include "wo_api_test.moc"
