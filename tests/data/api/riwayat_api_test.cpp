// The server's sale object, the history page with its query, range, load state
// and queued reload, the void and return posts with the read of the sale before them, and the
// sales left stale by them, against the loopback server through the global API client.

#include "data/api/riwayat_api.h"
#include "data/api/sesi.h"
#include "data/keadaan/transaksi_state.h"
#include "data/pesan_galat.h"
#include "data/ragu/kiriman.h"
#include "data/ragu/ragu_proses.h"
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

// Each of these types is a column in one of the data tables below, and QTest can store and fetch a
// column only if its type is declared to the meta type system.
Q_DECLARE_METATYPE(uji::Jawaban)
Q_DECLARE_METATYPE(MetodeBayar)
Q_DECLARE_METATYPE(QueryRiwayat)
Q_DECLARE_METATYPE(QtyRetur)
Q_DECLARE_METATYPE(QList<ItemNota>)
Q_DECLARE_METATYPE(std::optional<qint64>)

namespace {

// Used both to set routes on the test server and to filter its log, so a request is counted under
// the same path that answered it.
const QString jalurSales = QStringLiteral("/sales");
// Compared as a whole in belumSinkron, for the void as well as for the return, so both actions
// have to give the same wording down to the dash.
const QString pesanBelumSinkron =
    QStringLiteral("Nota ini baru dibuat dan datanya belum disinkronkan dari server. Riwayat "
                   "sedang dimuat ulang — tutup lalu buka lagi nota ini dari Riwayat.");

// Text that does not parse gives an empty object, not an error. A typing slip in a literal
// therefore shows up as a sale without its members, or as an empty expected body.
QJsonObject objekDari(const QByteArray &json) {
    return QJsonDocument::fromJson(json).object();
}

// The smallest readable sale with the given members added or replaced.
QJsonObject notaJson(const QByteArray &tambahan = "{}") {
    // These three members are the ones a sale cannot do without: transaksiDariJsonGagal_data
    // removes each in turn and expects a refusal.
    QJsonObject o = objekDari(R"({"id":7,"code":"TRX-7","total":50000})");
    // Inserting under an existing key replaces its value, so {"code":7} turns the good code into a
    // bad one. A null is inserted as a null member, which is not the same as leaving the key out.
    const QJsonObject t = objekDari(tambahan);
    for (auto it = t.begin(); it != t.end(); ++it)
        o.insert(it.key(), it.value());
    return o;
}

// Joins raw JSON text without checking it, which lets the tables build pages that are wrong on
// purpose. The second argument replaces the default count: passing only a summary gives a page
// without "total".
QByteArray halaman(const QByteArray &rows, const QByteArray &lain = R"("total":0)") {
    return R"({"rows":)" + rows + "," + lain + "}";
}

// A page holding only `nota`.
QByteArray halamanDari(const QJsonObject &nota) {
    return halaman("[" + QJsonDocument(nota).toJson(QJsonDocument::Compact) + "]");
}

// The page on which TRX-7 is neither voided nor returned, so an action that reads it before its
// post finds nothing changed and goes on.
QByteArray halamanSatu() {
    return halamanDari(notaJson());
}

// notaJson as another desk left it: voided, or with the return RET-9 of one line.
QJsonObject notaDiubah(bool retur) {
    // The returned line points to position 0, and the reader refuses a return that names no line
    // of its sale. For this reason the return comes together with a line in "items", while the
    // voided variant needs only its status.
    return notaJson(retur ? R"({"items":[{"id":11,"name":"Servis rem","price":80000,"qty":1.5}],
        "returns":[{"code":"RET-9","net_amount":80000,
                    "items":[{"item_index":0,"name":"Servis rem","price":80000,"qty":1}]}]})"
                          : R"({"status":"void"})");
}

// The JSON in the tables gives times in UTC and the expected records are local, seven hours ahead:
// 02:07Z on 5 August becomes 09:07 on the same day.
QDateTime jamLokal(int hari, int jam, int menit) {
    return QDateTime(QDate(2025, 8, hari), QTime(jam, menit));
}

// ---- Sales as text, so that a whole record compares in one step -----------

template <typename T> QString teksOpsi(const std::optional<T> &v) {
    // A missing value prints as a bare dash and a text is put in quotes, so an empty text, or a
    // text that is itself a dash, stays different from none.
    if (!v)
        return QStringLiteral("-");
    // A time gets L when it is local and ? otherwise, so one left in UTC fails even if it is the
    // same instant. The last branch casts to qint64, which lets numbers and enums share it but
    // would cut a fraction; teksPembayaran prints mdrPersen by itself.
    if constexpr (std::is_same_v<T, QString>)
        return QLatin1Char('"') + *v + QLatin1Char('"');
    else if constexpr (std::is_same_v<T, QDateTime>)
        return v->toString(Qt::ISODate) + (v->timeSpec() == Qt::LocalTime ? "L" : "?");
    else
        return QString::number(static_cast<qint64>(*v));
}

// Each arg call fills the lowest markers still open, and a call with several arguments fills as
// many. The calls must therefore stay in the order of the numbers in the text; a new field needs
// its marker and its call at the same place.
QString teksItem(const ItemNota &i) {
    return QStringLiteral("item %1 %2 harga=%3 qty=%4 id=%5 mode=%6 nilai=%7 tetap=%8 manual=%9 "
                          "paket=%10 batas=%11")
        .arg(i.nama, work_order::kodeJenis(i.jenis))
        .arg(i.harga)
        .arg(i.qty)
        .arg(teksOpsi(i.id), i.mode ? kasir::kodeModeDiskon(*i.mode) : QStringLiteral("-"))
        .arg(i.nilai)
        .arg(teksOpsi(i.diskonTetap))
        .arg(int(i.manual))
        .arg(teksOpsi(i.paketId), teksOpsi(i.batasStok));
}

// The bank and terminal lines appear only when the payment has such a record. A bank known by its
// id alone thus still differs from no bank at all, although its texts are empty.
QStringList teksPembayaran(const Pembayaran &p) {
    QStringList b{QStringLiteral("bayar %1 jumlah=%2 kembali=%3 deposit=%4")
                      .arg(kasir::kodeMetode(p.metode))
                      .arg(p.jumlah)
                      .arg(p.kembalian)
                      .arg(int(p.lunasDariUangMuka))};
    if (p.akunBank)
        b << QStringLiteral("bank %1 %2 %3 %4 id=%5 mdr=%6/%7")
                 .arg(p.akunBank->kunci, p.akunBank->bank, p.akunBank->noRekening,
                      p.akunBank->namaRekening, teksOpsi(p.akunBank->id))
                 .arg(p.akunBank->qrisMdrPersen)
                 .arg(p.akunBank->qrisMdrMin);
    if (p.mesinEdc)
        b << QStringLiteral("edc %1 %2 id=%3 mdr=%4/%5/%6/%7")
                 .arg(p.mesinEdc->kunci, p.mesinEdc->label, teksOpsi(p.mesinEdc->id))
                 .arg(p.mesinEdc->mdrDebit)
                 .arg(p.mesinEdc->mdrKredit)
                 .arg(p.mesinEdc->mdrDebitLain)
                 .arg(p.mesinEdc->mdrKreditLain);
    b << QStringLiteral("kartu %1 %2 %3 %4 %5")
             .arg(teksOpsi(p.kartu4), teksOpsi(p.kodeApproval), teksOpsi(p.tipeKartu),
                  teksOpsi(p.cakupanKartu), p.mdrPersen ? QString::number(*p.mdrPersen) : "-");
    b << QStringLiteral("tempo %1 %2 %3")
             .arg(teksOpsi(p.jatuhTempo), teksOpsi(p.picTempo), teksOpsi(p.noPoTempo));
    return b;
}

// The time is wrapped in an optional only to go through teksOpsi with its mark for local time.
// Returned lines and replacements carry different prefixes, so an item that ends up in the wrong
// list is noticed.
QStringList teksRetur(const ReturTransaksi &r) {
    QStringList b{QStringLiteral("retur %1 %2 alasan=%3 bersih=%4 akun=%5 tunai=%6 shift=%7 "
                                 "kredit=%8")
                      .arg(r.kode, teksOpsi(std::optional(r.waktu)), r.alasan)
                      .arg(r.nilaiBersih)
                      .arg(teksOpsi(r.akun))
                      .arg(int(r.tunai))
                      .arg(teksOpsi(r.shiftId))
                      .arg(r.kreditPiutang)};
    for (const ItemRetur &i : r.items)
        b << QStringLiteral("  dikembalikan %1 %2 %3 harga=%4 qty=%5")
                 .arg(i.indeksItem)
                 .arg(i.nama, work_order::kodeJenis(i.jenis))
                 .arg(i.harga)
                 .arg(i.qty);
    for (const ItemNota &i : r.pengganti)
        b << QStringLiteral("  pengganti ") + teksItem(i);
    return b;
}

// Only what is printed here is compared by transaksiDariJson, so a new field of a sale stays
// unchecked until it is added to this text. The list form helps when a row fails: QTest names the
// first line that differs instead of reporting two unequal records.
QStringList teksNota(const Transaksi &t) {
    QStringList b{
        QStringLiteral("nota %1 id=%2 waktu=%3 kasir=%4 pelanggan=%5 tier=%6 plat=%7 wo=%8")
            .arg(t.kode, teksOpsi(t.id), teksOpsi(std::optional(t.waktu)), t.kasir,
                 teksOpsi(t.pelanggan), teksOpsi(t.tier), teksOpsi(t.plat), teksOpsi(t.kodeWo)),
        QStringLiteral("total jasa=%1 part=%2 otomatis=%3 manual=%4 pajak=%5 persen=%6 total=%7")
            .arg(t.total.subtotalJasa)
            .arg(t.total.subtotalPart)
            .arg(t.total.diskonOtomatis)
            .arg(t.total.diskonManual)
            .arg(t.total.pajak)
            .arg(t.total.pajakPersen)
            .arg(t.total.total),
        QStringLiteral("status=%1 batal=%2/%3/%4 shift=%5 piutang=%6 uangmuka=%7 catatan=%8")
            .arg(t.status == StatusTransaksi::batal ? "batal" : "lunas")
            .arg(teksOpsi(t.alasanBatal), teksOpsi(t.batalOleh), teksOpsi(t.waktuBatal),
                 teksOpsi(t.shiftId))
            .arg(t.piutangSisa)
            .arg(t.uangMuka)
            .arg(t.catatanServis.join(QLatin1Char('|'))),
    };
    // Left out when the sale has no manual discount record. That is how the row with a manual
    // discount of 0 shows that no record was made, although the JSON gives a reason.
    if (t.diskonManual)
        b << QStringLiteral("diskon %1 %2 %3 alasan=%4 voucher=%5 idAlasan=%6")
                 .arg(kasir::kodeModeDiskon(t.diskonManual->mode))
                 .arg(t.diskonManual->nilai)
                 .arg(kasir::kodeCakupan(t.diskonManual->cakupan),
                      teksOpsi(t.diskonManual->labelAlasan), teksOpsi(t.diskonManual->kodeVoucher),
                      teksOpsi(t.diskonManual->idAlasan));
    for (const ItemNota &i : t.items)
        b << teksItem(i);
    b << teksPembayaran(t.pembayaran);
    for (const ReturTransaksi &r : t.retur)
        b << teksRetur(r);
    return b;
}

// What the reader must make of the smallest sale. A missing cashier becomes a dash and a missing
// time becomes the time of reading, which is why the time is a parameter; everything else keeps
// its default.
Transaksi notaDasar(const QDateTime &waktu) {
    return {.kode = QStringLiteral("TRX-7"),
            .id = 7,
            .waktu = waktu,
            .kasir = QStringLiteral("-"),
            .total = {.total = 50000}};
}

// Three lines with server ids 11, 12 and 13.
Transaksi notaTigaBaris() {
    // Stands for the copy an open dialog holds. Positions 0, 1 and 2 map to the ids 11, 12 and 13
    // in the bodies of returns. The page read before a post usually shows TRX-7 without lines and
    // with a total of 50000, and the actions still go on, so such differences do not count as a
    // change made elsewhere.
    return {.kode = QStringLiteral("TRX-7"),
            .id = 7,
            .items = {{.nama = QStringLiteral("Servis rem"),
                       .jenis = JenisItem::jasa,
                       .harga = 80000,
                       .qty = 1.5,
                       .id = 11},
                      {.nama = QStringLiteral("Kampas rem"), .harga = 45000, .qty = 2, .id = 12},
                      {.nama = QStringLiteral("Oli"), .harga = 60000, .qty = 3, .id = 13}}};
}

// A replacement item of the default type. Without an id it stands for a part the catalogue does
// not have, which the body of a return leaves out.
ItemNota part(std::optional<qint64> id, double qty) {
    return {.nama = QStringLiteral("Pengganti"), .harga = 1000, .qty = qty, .id = id};
}

} // namespace

// The tests go through one server and one client, installed once, and through the global history
// state. init resets the clock, the query, the list, the summary, the load state and the user
// before each row. Routes stay until they are replaced, so each test sets those it needs, and a
// chosen range stays for good, so pilihRentang comes last.
class UjiRiwayatApi : public QObject {
    Q_OBJECT
    LayananUji u;

    QList<PermintaanTercatat> logSales() const { return u.log(jalurSales); }
    // The methods and paths of every request since the last log clearing.
    QStringList urutanPermintaan() const {
        // Cuts the server's base path off by its length, so entries read like "GET /sales". The
        // query string is kept apart in the log and does not appear here. Comparing the whole list
        // checks the order of the requests and that there were no others.
        QStringList hasil;
        for (const PermintaanTercatat &p : u.server.log())
            hasil << QString::fromLatin1(p.metode) + QLatin1Char(' ') +
                         p.jalur.mid(ServerApiUji::jalur(QString()).size());
        return hasil;
    }
    // A GET /sales route whose first reply is held back, so that a load is still running.
    void ruteTertunda(const Jawaban &pertama, const Jawaban &berikut) {
        // The counter is on the heap because the handler may be copied and its captures are
        // constant; all copies then count together. Only the first request gets the delayed reply.
        // Setting the route again starts a new count, so the next load is held back again.
        auto n = std::make_shared<int>(0);
        u.rute("GET", jalurSales, [n, pertama, berikut](const PermintaanTercatat &) {
            return ++*n == 1 ? LayananUji::tunda(pertama, 300) : berikut;
        });
    }
    // GET /sales answers a page holding the sale as the object returned holds it then,
    // notaJson() to begin with.
    std::shared_ptr<QJsonObject> ruteNota() {
        // The handler looks at the object at each request, not when the route is set. A post
        // handler holding the same pointer can change the sale, and the next read shows it, as
        // with a real server.
        auto nota = std::make_shared<QJsonObject>(notaJson());
        u.rute("GET", jalurSales,
               [nota](const PermintaanTercatat &) { return Jawaban::data(halamanDari(*nota)); });
        return nota;
    }
    // Gives the failure tests something to lose: one sale and a summary that is not zero. If a
    // failed load cleared or replaced either, the comparison would show it.
    void muatSukses() {
        u.rute(
            "GET", jalurSales,
            Jawaban::data(halaman(R"([{"id":1,"code":"TRX-1","total":1000}])",
                                  R"("total":41,"summary":{"paid":40,"void":1,"revenue":9000})")));
        tunggu(riwayat_api::muatUlangRiwayat());
        QCOMPARE(transaksi_state::daftarTransaksi().nilai().size(), 1);
    }
    // Runs an action to its end, whichever way it ends.
    template <typename T> static void selesaikan(QCoro::Task<T> tugas) {
        // Swallows only ApiException, the way an action reports a refusal or a lost reply. Another
        // exception type still breaks the test. It is for tests that look at what an action leaves
        // behind and not at how it ended.
        try {
            tunggu(std::move(tugas));
        } catch (const ApiException &) {
        }
    }
    // An empty log gives an empty object, so a request that was never sent fails the comparison of
    // the body instead of reading the last entry of an empty list.
    QJsonObject badanTerakhir(const QString &jalur) const {
        const QList<PermintaanTercatat> log = u.log(jalur);
        return log.isEmpty() ? QJsonObject() : QJsonDocument::fromJson(log.last().badan).object();
    }

private Q_SLOTS:
    void initTestCase() {
        // The expected local times hold in one time zone only. When this check fails QTest skips
        // all tests, which gives one clear failure instead of many shifted hours.
        QVERIFY(zonaWaktu);
        u.pasang(QStringLiteral("Brenvik POS uji riwayat_api"));
    }

    // Runs before each row as well, so rows do not see each other's list or state. The clock is
    // fixed at 10:00 on 14 March 2026, a value the expected queries and the reading time repeat as
    // literals. The chosen range is not reset here.
    void init() {
        u.sekarang = QDateTime(QDate(2026, 3, 14), QTime(10, 0));
        riwayat_api::queryRiwayat() = QueryRiwayat();
        transaksi_state::daftarTransaksi().setel({});
        riwayat_api::ringkasanRiwayat().setel(RingkasanRiwayat());
        riwayat_api::keadaanRiwayat().setel(KeadaanRiwayat());
        sesi::penggunaAktif().setel(std::nullopt);
        u.server.bersihkanLog();
    }

    // ---- The sale reader ----------------------------------------------------

    void transaksiDariJson_data() {
        QTest::addColumn<QJsonObject>("json");
        QTest::addColumn<QStringList>("harapan");
        // The reading time of the tests (init's clock).
        const QDateTime kini = QDateTime(QDate(2026, 3, 14), QTime(10, 0));
        // Starts from the expected smallest sale and applies only what a row changes, so each row
        // shows its one difference and the rest is still compared in full.
        auto dengan = [&](auto ubah) {
            Transaksi t = notaDasar(kini);
            ubah(t);
            return teksNota(t);
        };

        QTest::newRow("paling sedikit") << notaJson() << teksNota(notaDasar(kini));
        // For members a sale can do without, null reads the same as absent. The total is not one
        // of them: a null there is refused, as a row of transaksiDariJsonGagal_data shows.
        QTest::newRow("null berarti tidak ada")
            << notaJson(R"({"created_at":null,"cashier":null,"customer":null,"wo_code":null,
                "items":null,"subtotal_jasa":null,"tax_percent":null,"payment":null,
                "status":null,"void":null,"returns":null,"service_notes":null,
                "discount_reason":null,"deposit_amount":null})")
            << teksNota(notaDasar(kini));
        // Covers the number rules in one record. Amounts and ids lose their fraction toward zero:
        // 109999.5 becomes 109999, -5550.5 becomes -5550 and the id 12.9 becomes 12. Quantities
        // and the tax percentage keep theirs, as 1.5 and 12.5. The type is matched exactly, so
        // "Jasa" with a capital falls back to the default type.
        QTest::newRow("lengkap")
            << notaJson(R"j({"id":7.0,"created_at":"2025-08-05T02:07:00Z","cashier":"Sari",
                "customer":"Budi","wo_code":"WO-0005",
                "items":[{"id":11,"name":"Servis rem","type":"jasa","price":80000,"qty":1.5,
                          "discount":10000.5},
                         {"id":12.9,"name":"Kampas rem","type":"Jasa","price":45000.4,"qty":2},
                         {"name":"Baut","price":500,"qty":3,"discount":null}],
                "subtotal_jasa":109999.5,"subtotal_part":91500,"auto_discount":5000,
                "manual_discount":10000,"discount_reason":"Langganan","tax":20000,
                "tax_percent":12.5,"total":205000.5,
                "payment":{"method":"transfer","tendered":210000,"amount":205000,"change":5000,
                  "bank":{"id":3,"bank":"BCA","account_no":"123","account_name":"Bengkel",
                          "qris_mdr_percent":0.7},
                  "edc":{"id":4.0},"card_last4":"4321","approval_code":"AP1",
                  "card_type":"debit","tempo_due_date":"2025-09-01T00:00:00Z","tempo_pic":"Andi",
                  "tempo_po_no":"PO-1"},
                "status":"paid","void":{"reason":"Salah","by":"Rina","at":"2025-08-05T03:00:00Z"},
                "returns":[{"code":"RET-1","created_at":"2025-08-06T02:07:00Z","by":"Sari",
                  "reason":"Rusak","items":[{"item_index":1,"name":"Kampas rem","type":"part",
                  "price":45000,"qty":1,"line_total":45000},{"item_index":0.0,"name":"Servis rem",
                  "type":"jasa","price":80000,"qty":0.5}],
                  "replacement_items":[{"name":"Kampas rem B","price":50000.5,"qty":1}],
                  "net_amount":-5550.5,"account":"Tunai (kas laci)","cash":true,
                  "receivable_credit":1000},
                  {"code":"RET-2","net_amount":0,"cash":1}],
                "receivable_outstanding":1500.4,"deposit_amount":20000,
                "tier":"Member","plate":"B 1","cash_session_id":"s1",
                "service_notes":["Cek lagi",3,true,{"a":1}]})j")
            << dengan([](Transaksi &t) {
                   t.waktu = jamLokal(5, 9, 7);
                   t.kasir = QStringLiteral("Sari");
                   t.pelanggan = QStringLiteral("Budi");
                   t.kodeWo = QStringLiteral("WO-0005");
                   // A line read from the server has its fixed discount set in each case: 10000.5
                   // becomes 10000, and both a missing and a null discount become 0 and not an
                   // empty value.
                   t.items = {
                       {.nama = QStringLiteral("Servis rem"),
                        .jenis = JenisItem::jasa,
                        .harga = 80000,
                        .qty = 1.5,
                        .id = 11,
                        .diskonTetap = 10000},
                       {.nama = QStringLiteral("Kampas rem"),
                        .harga = 45000,
                        .qty = 2,
                        .id = 12,
                        .diskonTetap = 0},
                       {.nama = QStringLiteral("Baut"), .harga = 500, .qty = 3, .diskonTetap = 0}};
                   t.total = {.subtotalJasa = 109999,
                              .subtotalPart = 91500,
                              .diskonOtomatis = 5000,
                              .diskonManual = 10000,
                              .pajak = 20000,
                              .pajakPersen = 12.5,
                              .total = 205000};
                   // Made from two separate members of the sale: the amount comes from
                   // manual_discount and the label from discount_reason. The mode is rupiah, since
                   // the server gives an amount.
                   t.diskonManual = DiskonManual{.mode = ModeDiskon::rupiah,
                                                 .nilai = 10000,
                                                 .labelAlasan = QStringLiteral("Langganan")};
                   // The amount received is the 210000 tendered, not the 205000 in "amount". The
                   // keys of bank and terminal are built from their ids, so 3 gives api-3. The due
                   // date is midnight UTC and so 07:00 local. The card type in the JSON has no
                   // counterpart in the expected record.
                   t.pembayaran = {
                       .metode = MetodeBayar::transfer,
                       .jumlah = 210000,
                       .kembalian = 5000,
                       .akunBank = AkunBank{.kunci = QStringLiteral("api-3"),
                                            .bank = QStringLiteral("BCA"),
                                            .noRekening = QStringLiteral("123"),
                                            .namaRekening = QStringLiteral("Bengkel"),
                                            .id = 3},
                       .mesinEdc = MesinEdc{.kunci = QStringLiteral("api-4"), .id = 4},
                       .kartu4 = QStringLiteral("4321"),
                       .kodeApproval = QStringLiteral("AP1"),
                       .jatuhTempo = QDateTime(QDate(2025, 9, 1), QTime(7, 0)),
                       .picTempo = QStringLiteral("Andi"),
                       .noPoTempo = QStringLiteral("PO-1"),
                   };
                   // The details of a void are read whatever the status says. Here the status is
                   // "paid", so the sale stays paid although reason, name and time are filled in.
                   t.alasanBatal = QStringLiteral("Salah");
                   t.batalOleh = QStringLiteral("Rina");
                   t.waktuBatal = jamLokal(5, 10, 0);
                   // The first return keeps the order of its lines, and the index 0.0 counts as 0.
                   // The second has no time and gets the time of reading; its "cash":1 is a number
                   // and not true, so it does not count as cash.
                   t.retur = {
                       {.kode = QStringLiteral("RET-1"),
                        .waktu = jamLokal(6, 9, 7),
                        .alasan = QStringLiteral("Rusak"),
                        .items = {{.indeksItem = 1,
                                   .nama = QStringLiteral("Kampas rem"),
                                   .harga = 45000,
                                   .qty = 1},
                                  {.indeksItem = 0,
                                   .nama = QStringLiteral("Servis rem"),
                                   .jenis = JenisItem::jasa,
                                   .harga = 80000,
                                   .qty = 0.5}},
                        .pengganti = {{.nama = QStringLiteral("Kampas rem B"),
                                       .harga = 50000,
                                       .qty = 1}},
                        .nilaiBersih = -5550,
                        .akun = QStringLiteral("Tunai (kas laci)"),
                        .tunai = true,
                        .kreditPiutang = 1000},
                       {.kode = QStringLiteral("RET-2"),
                        .waktu = QDateTime(QDate(2026, 3, 14), QTime(10, 0))},
                   };
                   t.piutangSisa = 1500;
                   t.uangMuka = 20000;
                   // Notes that are not text are kept as their JSON text instead of being refused:
                   // 3 becomes "3" and an object its compact form.
                   t.catatanServis = {QStringLiteral("Cek lagi"), QStringLiteral("3"),
                                      QStringLiteral("true"), QStringLiteral("{\"a\":1}")};
               });
        // The comparison is exact, so capitals do not void a sale. An unknown status, or one that
        // is not text, also leaves it paid, while most other members of a wrong type are refused.
        QTest::newRow("status hanya void persis")
            << notaJson(R"({"status":"VOID"})") << teksNota(notaDasar(kini));
        QTest::newRow("status bukan teks")
            << notaJson(R"({"status":1})") << teksNota(notaDasar(kini));
        // An empty "void" object is enough; reason, name and time then stay unset. The status
        // alone decides.
        QTest::newRow("status void")
            << notaJson(R"({"status":"void","void":{}})")
            << dengan([](Transaksi &t) { t.status = StatusTransaksi::batal; });
        // A time given as text that cannot be parsed is treated as absent: the sale takes the time
        // of reading, the void and the due date stay unset. A time given as a number is refused
        // instead.
        QTest::newRow("waktu tak terbaca berarti tidak ada")
            << notaJson(R"({"created_at":"kemarin","void":{"at":"tadi"},
                "payment":{"tempo_due_date":"besok"}})")
            << teksNota(notaDasar(kini));
        QTest::newRow("diskon manual 0 tanpa diskon nota")
            << notaJson(R"({"manual_discount":0,"discount_reason":"Langganan"})")
            << teksNota(notaDasar(kini));
        // The amount alone makes the discount record, from 1 upwards in these rows. The missing
        // reason leaves only the label empty.
        QTest::newRow("diskon manual tanpa alasan")
            << notaJson(R"({"manual_discount":1})") << dengan([](Transaksi &t) {
                   t.total.diskonManual = 1;
                   t.diskonManual = DiskonManual{.mode = ModeDiskon::rupiah, .nilai = 1};
               });
        // "amount" is used only when "tendered" is absent, and is cut to whole rupiah like the
        // other amounts.
        QTest::newRow("diterima dari amount")
            << notaJson(R"({"payment":{"amount":50000.5}})")
            << dengan([](Transaksi &t) { t.pembayaran.jumlah = 50000; });
        // Presence decides, not the value: a tendered amount of 0 is taken as 0 and the 50000
        // beside it is ignored.
        QTest::newRow("tendered menang atas amount")
            << notaJson(R"({"payment":{"tendered":0,"amount":50000}})")
            << teksNota(notaDasar(kini));
        // The id is all that a terminal must have. The key follows from it, and the label is left
        // empty and not filled with a substitute.
        QTest::newRow("edc tanpa label")
            << notaJson(R"({"payment":{"edc":{"id":9}}})") << dengan([](Transaksi &t) {
                   t.pembayaran.mesinEdc = MesinEdc{.kunci = QStringLiteral("api-9"), .id = 9};
               });
        QTest::newRow("bank tanpa teks")
            << notaJson(R"({"payment":{"bank":{"id":2}}})") << dengan([](Transaksi &t) {
                   t.pembayaran.akunBank = AkunBank{.kunci = QStringLiteral("api-2"), .id = 2};
               });
    }
    // Both sides go through teksNota, so a failing row points to the line of text that differs.
    void transaksiDariJson() {
        QFETCH(QJsonObject, json);
        QFETCH(QStringList, harapan);
        QCOMPARE(teksNota(riwayat_api::transaksiDariJson(json)), harapan);
    }

    // A code the reader does not know, a different case or no code at all falls back to cash and
    // is not refused. A deposit is also cash, told apart by the flag alone, so code that looks
    // only at the method would take it for money received.
    void metodeBayar_data() {
        QTest::addColumn<QByteArray>("pembayaran");
        QTest::addColumn<MetodeBayar>("metode");
        QTest::addColumn<bool>("lunasDariUangMuka");
        QTest::newRow("qris") << QByteArray(R"({"method":"qris"})") << MetodeBayar::qris << false;
        QTest::newRow("card") << QByteArray(R"({"method":"card"})") << MetodeBayar::kartu << false;
        QTest::newRow("transfer") << QByteArray(R"({"method":"transfer"})") << MetodeBayar::transfer
                                  << false;
        QTest::newRow("tempo") << QByteArray(R"({"method":"tempo"})") << MetodeBayar::tempo
                               << false;
        QTest::newRow("cash") << QByteArray(R"({"method":"cash"})") << MetodeBayar::tunai << false;
        QTest::newRow("deposit") << QByteArray(R"({"method":"deposit"})") << MetodeBayar::tunai
                                 << true;
        // The application's own word for the method is not accepted, only the server's "card".
        QTest::newRow("kartu bukan kode server")
            << QByteArray(R"({"method":"kartu"})") << MetodeBayar::tunai << false;
        QTest::newRow("huruf besar")
            << QByteArray(R"({"method":"QRIS"})") << MetodeBayar::tunai << false;
        QTest::newRow("tanpa metode") << QByteArray("{}") << MetodeBayar::tunai << false;
    }
    void metodeBayar() {
        QFETCH(QByteArray, pembayaran);
        QFETCH(MetodeBayar, metode);
        QFETCH(bool, lunasDariUangMuka);
        // The payment is placed in an otherwise good sale and read by the public reader, so the
        // method is checked along the same path as in a real page.
        QJsonObject o = notaJson();
        o.insert(QStringLiteral("payment"), objekDari(pembayaran));
        const Pembayaran p = riwayat_api::transaksiDariJson(o).pembayaran;
        QCOMPARE(p.metode, metode);
        QCOMPARE(p.lunasDariUangMuka, lunasDariUangMuka);
    }

    void transaksiDariJsonGagal_data() {
        QTest::addColumn<QJsonObject>("json");
        // Removes one required member at a time and leaves the other two, so each is shown to be
        // required by itself.
        for (const char *kunci : {"id", "code", "total"}) {
            QJsonObject o = notaJson();
            o.remove(QLatin1String(kunci));
            QTest::newRow(qPrintable(QStringLiteral("tanpa %1").arg(QLatin1String(kunci)))) << o;
        }
        // Adds a single wrong member to a sale that reads well without it, so the refusal can have
        // no other cause.
        const auto baris = [](const char *nama, const QByteArray &tambahan) {
            QTest::newRow(nama) << notaJson(tambahan);
        };
        baris("id teks", R"({"id":"7"})");
        baris("code angka", R"({"code":7})");
        baris("total teks", R"({"total":"50000"})");
        baris("total null", R"({"total":null})");
        // A wrong type is refused even for members that may be missing. The reader forgives
        // absence, not a value it would have to convert, such as a number written as text.
        baris("waktu angka", R"({"created_at":1754359620})");
        baris("kasir angka", R"({"cashier":5})");
        baris("pelanggan objek", R"({"customer":{}})");
        baris("wo angka", R"({"wo_code":5})");
        baris("subtotal teks", R"({"subtotal_jasa":"1000"})");
        baris("pajak persen teks", R"({"tax_percent":"11"})");
        baris("diskon manual teks", R"({"manual_discount":"1000"})");
        baris("alasan diskon angka", R"({"discount_reason":3})");
        baris("piutang teks", R"({"receivable_outstanding":"0"})");
        baris("uang muka teks", R"({"deposit_amount":"0"})");
        baris("items objek", R"({"items":{}})");
        baris("item bukan objek", R"({"items":[7]})");
        // Name, price and quantity are required in each line, while id and discount may be missing
        // but must be numbers when given.
        baris("item tanpa nama", R"({"items":[{"price":1,"qty":1}]})");
        baris("item tanpa harga", R"({"items":[{"name":"A","qty":1}]})");
        baris("item tanpa qty", R"({"items":[{"name":"A","price":1}]})");
        baris("item harga teks", R"({"items":[{"name":"A","price":"1","qty":1}]})");
        baris("item id teks", R"({"items":[{"id":"1","name":"A","price":1,"qty":1}]})");
        baris("item diskon teks", R"({"items":[{"name":"A","price":1,"qty":1,"discount":"0"}]})");
        baris("payment teks", R"({"payment":"cash"})");
        baris("method angka", R"({"payment":{"method":1}})");
        baris("tendered teks", R"({"payment":{"tendered":"5"}})");
        baris("amount teks", R"({"payment":{"amount":"5"}})");
        baris("change teks", R"({"payment":{"change":"5"}})");
        // Without an id there is nothing to build the key from, so a bank or terminal that has
        // only its name is refused.
        baris("bank tanpa id", R"({"payment":{"bank":{"bank":"BCA"}}})");
        baris("bank id teks", R"({"payment":{"bank":{"id":"3"}}})");
        baris("nama bank angka", R"({"payment":{"bank":{"id":3,"bank":1}}})");
        baris("bank daftar", R"({"payment":{"bank":[]}})");
        baris("edc tanpa id", R"({"payment":{"edc":{"label":"BRI"}}})");
        baris("label edc angka", R"({"payment":{"edc":{"id":4,"label":4}}})");
        baris("kartu4 angka", R"({"payment":{"card_last4":4321}})");
        baris("jatuh tempo angka", R"({"payment":{"tempo_due_date":20250901}})");
        baris("void teks", R"({"void":"ya"})");
        baris("alasan void angka", R"({"void":{"reason":1}})");
        baris("returns objek", R"({"returns":{}})");
        baris("retur bukan objek", R"({"returns":[1]})");
        // A return needs its code and its net amount; the rows after these keep both, so that only
        // the added member is wrong.
        baris("retur tanpa code", R"({"returns":[{"net_amount":0}]})");
        baris("retur tanpa net", R"({"returns":[{"code":"R"}]})");
        baris("retur net teks", R"({"returns":[{"code":"R","net_amount":"0"}]})");
        baris("retur by angka", R"({"returns":[{"code":"R","net_amount":0,"by":1}]})");
        baris("retur alasan angka", R"({"returns":[{"code":"R","net_amount":0,"reason":1}]})");
        baris("retur akun angka", R"({"returns":[{"code":"R","net_amount":0,"account":1}]})");
        baris("retur kredit teks",
              R"({"returns":[{"code":"R","net_amount":0,"receivable_credit":"1"}]})");
        baris("retur items objek", R"({"returns":[{"code":"R","net_amount":0,"items":{}}]})");
        // Replacement items follow the same rule as sold lines, and one bad item refuses the whole
        // sale.
        baris("pengganti tanpa harga", R"({"returns":[{"code":"R","net_amount":0,
            "replacement_items":[{"name":"A","qty":1}]}]})");
        baris("pengganti tanpa nama", R"({"returns":[{"code":"R","net_amount":0,
            "replacement_items":[{"price":1,"qty":1}]}]})");
        baris("pengganti tanpa qty", R"({"returns":[{"code":"R","net_amount":0,
            "replacement_items":[{"name":"A","price":1}]}]})");
        // The member itself must be a list, although its elements may be of different types.
        baris("catatan servis teks", R"({"service_notes":"cek"})");

        // A returned line must name a line of the sale by its position.
        const QByteArray satuBaris = R"("items":[{"id":1,"name":"A","price":1,"qty":2}],)";
        const auto diretur = [&](const char *nama, const QByteArray &item) {
            baris(nama, "{" + satuBaris + R"("returns":[{"code":"R","net_amount":0,"items":[)" +
                            item + "]}]}");
        };
        diretur("dikembalikan tanpa item_index", R"({"name":"A","price":1,"qty":1})");
        diretur("item_index null", R"({"item_index":null,"name":"A","price":1,"qty":1})");
        diretur("item_index teks", R"({"item_index":"0","name":"A","price":1,"qty":1})");
        // A position is not cut to a whole number as an id is, since 0.5 would otherwise quietly
        // point to the first line.
        diretur("item_index pecahan", R"({"item_index":0.5,"name":"A","price":1,"qty":1})");
        diretur("item_index negatif", R"({"item_index":-1,"name":"A","price":1,"qty":1})");
        diretur("item_index di luar nota", R"({"item_index":1,"name":"A","price":1,"qty":1})");
        diretur("dikembalikan tanpa nama", R"({"item_index":0,"price":1,"qty":1})");
        diretur("dikembalikan tanpa harga", R"({"item_index":0,"name":"A","qty":1})");
        diretur("dikembalikan tanpa qty", R"({"item_index":0,"name":"A","price":1})");
        // The line total is checked for its type when it is given, although the expected records
        // have no field for it.
        diretur("line_total teks",
                R"({"item_index":0,"name":"A","price":1,"qty":1,"line_total":"1"})");
        // A valid index is still refused when the sale lists no lines, because there is nothing it
        // could point to.
        baris("retur tanpa baris nota",
              R"({"returns":[{"code":"R","net_amount":0,"items":[{"item_index":0,"name":"A",
                  "price":1,"qty":1}]}]})");
    }
    // The type of the exception matters: the loader has to tell an unreadable answer from a
    // refused one, and muatUlangGagal checks the text the user then sees.
    void transaksiDariJsonGagal() {
        QFETCH(QJsonObject, json);
        QVERIFY_THROWS_EXCEPTION(GalatBaca, riwayat_api::transaksiDariJson(json));
    }

    // ---- The page loader -----------------------------------------------------

    void kueriHalaman_data() {
        QTest::addColumn<QueryRiwayat>("query");
        QTest::addColumn<QString>("kueri");
        // The dates come from the clock set in init, as no range has been chosen yet. The rows
        // append the rest, so each one shows only what its query adds.
        const QString hariIni = QStringLiteral("paged=1&date_from=2026-03-14&date_to=2026-03-14");
        QTest::newRow("awal") << QueryRiwayat() << hariIni + "&page=1&page_size=25";
        // The blanks at both ends go and the one inside becomes a plus sign. The ampersand has to
        // be encoded or it would begin a new parameter, and the umlaut is sent as its two UTF-8
        // bytes.
        QTest::newRow("cari dikodekan dan dipangkas")
            << QueryRiwayat{.halaman = 3, .ukuranHalaman = 10, .cari = QStringLiteral(" B 12&ä ")}
            << hariIni + "&page=3&page_size=10&q=B+12%26%C3%A4";
        // Once trimmed nothing is left, and then the parameter is not sent at all instead of being
        // sent empty.
        QTest::newRow("cari hanya spasi")
            << QueryRiwayat{.cari = QStringLiteral(" \t ")} << hariIni + "&page=1&page_size=25";
        // Being voided is a status while the other filters are payment methods, so exactly one of
        // the two parameters is sent.
        QTest::newRow("dibatalkan: status tanpa method")
            << QueryRiwayat{.filter = FilterRiwayat::batal}
            << hariIni + "&page=1&page_size=25&status=void";
        QTest::newRow("tunai: method cash tanpa status")
            << QueryRiwayat{.ukuranHalaman = 50, .filter = FilterRiwayat::tunai}
            << hariIni + "&page=1&page_size=50&method=cash";
        QTest::newRow("qris") << QueryRiwayat{.filter = FilterRiwayat::qris}
                              << hariIni + "&page=1&page_size=25&method=qris";
        QTest::newRow("kartu") << QueryRiwayat{.filter = FilterRiwayat::kartu}
                               << hariIni + "&page=1&page_size=25&method=card";
        // Search and filter can be combined, and the search text comes before the method.
        QTest::newRow("transfer dengan cari")
            << QueryRiwayat{.cari = QStringLiteral("TRX"), .filter = FilterRiwayat::transfer}
            << hariIni + "&page=1&page_size=25&q=TRX&method=transfer";
        QTest::newRow("tempo") << QueryRiwayat{.filter = FilterRiwayat::tempo}
                               << hariIni + "&page=1&page_size=25&method=tempo";
    }
    // The query is compared as text, so the order of its parameters counts too. The count of one
    // shows that a load does not ask twice.
    void kueriHalaman() {
        QFETCH(QueryRiwayat, query);
        QFETCH(QString, kueri);
        u.rute("GET", jalurSales, Jawaban::data(halaman("[]")));
        riwayat_api::queryRiwayat() = query;
        tunggu(riwayat_api::muatUlangRiwayat());
        QCOMPARE(logSales().size(), 1);
        QCOMPARE(logSales().first().metode, QByteArray("GET"));
        QCOMPARE(logSales().first().kueri, kueri);
    }

    // Without a chosen range the history is today's, by the client's clock.
    void tanpaRentangHariIni() {
        // One minute before midnight, on a date other than that of init: the range must follow the
        // clock at the time of asking and not a date remembered from before.
        u.sekarang = QDateTime(QDate(2027, 1, 2), QTime(23, 59));
        QCOMPARE(riwayat_api::rentangRiwayat(),
                 (RentangRiwayat{QDate(2027, 1, 2), QDate(2027, 1, 2)}));
        QVERIFY(riwayat_api::riwayatHariIni());
        u.rute("GET", jalurSales, Jawaban::data(halaman("[]")));
        tunggu(riwayat_api::muatUlangRiwayat());
        QVERIFY(logSales().first().kueri.startsWith(
            QStringLiteral("paged=1&date_from=2027-01-02&date_to=2027-01-02&")));
    }

    void muatUlangMenggantiDaftar() {
        // A sale that is only in the local list must be gone after the load. The page replaces the
        // list and is not merged into it.
        transaksi_state::daftarTransaksi().setel({notaTigaBaris()}); // put in front by the cashier
        // The counts carry fractions to show that they are cut like amounts: 41.9 gives 41, 40.7
        // gives 40 and 9000.5 gives 9000.
        u.rute("GET", jalurSales,
               Jawaban::data(halaman(R"([{"id":2,"code":"TRX-2","total":2000},
                                         {"id":1,"code":"TRX-1","total":1000}])",
                                     R"("total":41.9,"page":1,"summary":{"paid":40.7,"void":1,
                                        "revenue":9000.5})")));
        QObject konteks;
        QList<KeadaanRiwayat> keadaan;
        bool sudahBaru = false;
        // Looks at the list and the summary at the very moment the state reports success. The
        // loader has to set both before the state, or a screen that redraws on this signal would
        // show old rows under a new time.
        riwayat_api::keadaanRiwayat().dengar(&konteks, [&] {
            keadaan.append(riwayat_api::keadaanRiwayat().nilai());
            if (keadaan.last().waktu)
                sudahBaru = transaksi_state::daftarTransaksi().nilai().size() == 2 &&
                            riwayat_api::ringkasanRiwayat().nilai().total == 41;
        });
        tunggu(riwayat_api::muatUlangRiwayat());
        const QList<Transaksi> &daftar = transaksi_state::daftarTransaksi().nilai();
        QCOMPARE(daftar.size(), 2);
        QCOMPARE(daftar[0].kode, QStringLiteral("TRX-2"));
        QCOMPARE(daftar[1].kode, QStringLiteral("TRX-1"));
        QCOMPARE(riwayat_api::ringkasanRiwayat().nilai(),
                 (RingkasanRiwayat{.total = 41, .lunas = 40, .batal = 1, .omzet = 9000}));
        // Exactly two changes: loading, then done. The second has the time of the clock and no
        // error.
        QCOMPARE(keadaan.size(), 2);
        QCOMPARE(keadaan[0], (KeadaanRiwayat{.memuat = true}));
        QCOMPARE(keadaan[1], (KeadaanRiwayat{.waktu = u.sekarang}));
        QVERIFY(sudahBaru);

        // Without summary and total the counts are 0.
        u.rute("GET", jalurSales, Jawaban::data(R"({"rows":[]})"));
        tunggu(riwayat_api::muatUlangRiwayat());
        QCOMPARE(riwayat_api::ringkasanRiwayat().nilai(), RingkasanRiwayat());
        QVERIFY(transaksi_state::daftarTransaksi().nilai().isEmpty());
    }

    void muatUlangGagal_data() {
        QTest::addColumn<Jawaban>("jawaban");
        QTest::addColumn<QString>("galat");
        QTest::newRow("ditolak server")
            << Jawaban::galat(500, QStringLiteral("galat"), QStringLiteral("Server sibuk."))
            << "Server sibuk.";
        // The connection is cut instead of answered, so there is no status and no server text, and
        // the message for a missing connection is expected.
        Jawaban putus;
        putus.gangguan = Gangguan::putus;
        QTest::newRow("tanpa koneksi") << putus << tanpaKoneksi;
        QTest::newRow("bukan objek") << Jawaban::data("[]") << takTerbaca;
        // A status of 200 is not enough: without the data member the reply counts as unreadable,
        // as do the wrong shapes in the rows below.
        QTest::newRow("tanpa data") << Jawaban::json(200, "{}") << takTerbaca;
        QTest::newRow("tanpa rows") << Jawaban::data(R"({"total":0})") << takTerbaca;
        QTest::newRow("rows objek") << Jawaban::data(R"({"rows":{}})") << takTerbaca;
        QTest::newRow("baris bukan objek") << Jawaban::data(halaman("[1]")) << takTerbaca;
        QTest::newRow("nota tanpa code")
            << Jawaban::data(halaman(R"([{"id":2,"total":1}])")) << takTerbaca;
        QTest::newRow("bank tanpa id")
            << Jawaban::data(halaman(R"([{"id":2,"code":"A","total":1,"payment":{"bank":{}}}])"))
            << takTerbaca;
        QTest::newRow("item tanpa harga")
            << Jawaban::data(
                   halaman(R"([{"id":2,"code":"A","total":1,"items":[{"name":"X","qty":1}]}])"))
            << takTerbaca;
        QTest::newRow("summary daftar")
            << Jawaban::data(halaman("[]", R"("summary":[])")) << takTerbaca;
        QTest::newRow("total teks") << Jawaban::data(halaman("[]", R"("total":"3")")) << takTerbaca;
        // Read whole before anything is replaced: good rows with a bad count change nothing.
        QTest::newRow("baris baik, ringkasan buruk")
            << Jawaban::data(
                   halaman(R"([{"id":2,"code":"A","total":1}])", R"("summary":{"paid":"1"})"))
            << takTerbaca;
    }
    void muatUlangGagal() {
        QFETCH(Jawaban, jawaban);
        QFETCH(QString, galat);
        // A good load comes first, so that list, summary and time hold values a failed load could
        // damage.
        muatSukses();
        const QDateTime waktuSukses = u.sekarang;
        const RingkasanRiwayat ringkasanSukses = riwayat_api::ringkasanRiwayat().nilai();
        // Moved on by a minute so that the time of the last success differs from now. If a failure
        // stamped its own time, the comparison below would show it.
        u.sekarang = u.sekarang.addSecs(60);
        u.rute("GET", jalurSales, jawaban);
        tunggu(riwayat_api::muatUlangRiwayat());
        QCOMPARE(transaksi_state::daftarTransaksi().nilai().size(), 1);
        QCOMPARE(transaksi_state::daftarTransaksi().nilai().first().kode, QStringLiteral("TRX-1"));
        QCOMPARE(riwayat_api::ringkasanRiwayat().nilai(), ringkasanSukses);
        // After a failure the state has the new error beside the old time, so the user can see how
        // old the rows still on the screen are.
        const KeadaanRiwayat gagal{.memuat = false, .galat = galat, .waktu = waktuSukses};
        QCOMPARE(riwayat_api::keadaanRiwayat().nilai(), gagal);

        // The warning stays while the next load runs, and goes with its success.
        QObject konteks;
        QList<KeadaanRiwayat> keadaan;
        riwayat_api::keadaanRiwayat().dengar(
            &konteks, [&] { keadaan.append(riwayat_api::keadaanRiwayat().nilai()); });
        u.rute("GET", jalurSales, Jawaban::data(halaman("[]")));
        tunggu(riwayat_api::muatUlangRiwayat());
        QCOMPARE(keadaan.size(), 2);
        // While the next load runs, only the loading flag differs from the failed state; error and
        // time stay. Success then leaves a state with nothing but its new time.
        KeadaanRiwayat memuatLagi = gagal;
        memuatLagi.memuat = true;
        QCOMPARE(keadaan[0], memuatLagi);
        QCOMPARE(keadaan[1], (KeadaanRiwayat{.waktu = u.sekarang}));
        QVERIFY(transaksi_state::daftarTransaksi().nilai().isEmpty());
    }

    // A reload asked for while one runs is not lost: it runs once afterwards, with
    // the query as it is then, and every caller waits for it.
    void muatUlangSaatMemuat() {
        // The two replies hold different sales, so the list at the end shows which of them was
        // applied last.
        ruteTertunda(Jawaban::data(halaman(R"([{"id":1,"code":"TRX-1","total":1}])")),
                     Jawaban::data(halaman(R"([{"id":2,"code":"TRX-2","total":2}])")));
        const auto pertama = mulaiLepas(riwayat_api::muatUlangRiwayat());
        // Waits until the first request has reached the server. Otherwise the change of page below
        // could still get into that request, and the two queries would not differ.
        QVERIFY(putarSampai([&] { return logSales().size() == 1; }));
        QVERIFY(riwayat_api::keadaanRiwayat().nilai().memuat);

        riwayat_api::queryRiwayat().halaman = 2;
        // Both calls come during the held load. They share one following load, so neither may have
        // ended yet and no second request may be out.
        const auto kedua = mulaiLepas(riwayat_api::muatUlangRiwayat());
        const auto ketiga = mulaiLepas(riwayat_api::muatUlangRiwayat());
        QVERIFY(!*kedua && !*ketiga);
        QCOMPARE(logSales().size(), 1);

        // Three callers lead to two requests. The first has page 1, the second page 2, because the
        // query is read when the following load starts.
        QVERIFY(putarSampai([&] { return *pertama && *kedua && *ketiga; }));
        QCOMPARE(logSales().size(), 2);
        QVERIFY(logSales()[0].kueri.contains(QStringLiteral("&page=1&")));
        QVERIFY(logSales()[1].kueri.contains(QStringLiteral("&page=2&")));
        QCOMPARE(transaksi_state::daftarTransaksi().nilai().size(), 1);
        QCOMPARE(transaksi_state::daftarTransaksi().nilai().first().kode, QStringLiteral("TRX-2"));
        QVERIFY(!riwayat_api::keadaanRiwayat().nilai().memuat);

        // Nothing is left queued: the next reload is one request.
        tunggu(riwayat_api::muatUlangRiwayat());
        QCOMPARE(logSales().size(), 3);
    }

    // A page asked for by one user that arrives after the session changed brings
    // nothing back.
    void muatLamaSetelahSesiBerganti() {
        // The user is set before the load starts, so that the load belongs to a session which can
        // then end under it.
        sesi::penggunaAktif().setel(Pengguna{.nama = QStringLiteral("Sari"), .id = 1});
        ruteTertunda(
            Jawaban::data(halaman(R"([{"id":1,"code":"TRX-1","total":1}])", R"("total":1)")),
            Jawaban::data(halaman("[]")));
        const auto lama = mulaiLepas(riwayat_api::muatUlangRiwayat());
        QVERIFY(putarSampai([&] { return logSales().size() == 1; }));
        // The session ends while the reply is still held, and the list is emptied by hand. When
        // the page arrives it must not fill the list again, and the state must not stay at loading
        // either.
        sesi::penggunaAktif().setel(std::nullopt);
        transaksi_state::daftarTransaksi().setel({});
        QVERIFY(putarSampai([&] { return *lama; }));
        QVERIFY(transaksi_state::daftarTransaksi().nilai().isEmpty());
        QCOMPARE(riwayat_api::ringkasanRiwayat().nilai(), RingkasanRiwayat());
        QCOMPARE(riwayat_api::keadaanRiwayat().nilai(), KeadaanRiwayat());

        // A permission refresh of the same user is no new session.
        sesi::penggunaAktif().setel(Pengguna{.nama = QStringLiteral("Sari"), .id = 1});
        // Setting the route again starts a new count, so the first reply is held once more. The
        // log was not cleared, which is why the wait below looks for a second request.
        ruteTertunda(Jawaban::data(halaman(R"([{"id":1,"code":"TRX-1","total":1}])")),
                     Jawaban::data(halaman("[]")));
        const auto sama = mulaiLepas(riwayat_api::muatUlangRiwayat());
        QVERIFY(putarSampai([&] { return logSales().size() == 2; }));
        // Only the permissions change and the user's id stays the same. A loader that compared
        // whole user records would wrongly drop this page.
        sesi::penggunaAktif().setel(sesi::penggunaAktif().nilai()->denganIzin(
            QSet<QString>{QStringLiteral("kasir.create")}));
        QVERIFY(putarSampai([&] { return *sama; }));
        QCOMPARE(transaksi_state::daftarTransaksi().nilai().size(), 1);
    }

    // ---- Void ---------------------------------------------------------------

    // Read first, posted once, read again.
    void aksiVoid() {
        // The post handler turns the shared sale into a voided one. The first read therefore shows
        // it paid and lets the void through, and the second brings the new status into the list.
        const std::shared_ptr<QJsonObject> nota = ruteNota();
        u.rute("POST", QStringLiteral("/sales/7/void"), [nota](const PermintaanTercatat &) {
            *nota = notaJson(R"({"status":"void","void":{"reason":"Salah input","by":"Rina"}})");
            return Jawaban::data("{}");
        });
        tunggu(riwayat_api::aksiVoid(notaTigaBaris(), QStringLiteral("Salah input"),
                                     QStringLiteral("Rina")));
        QCOMPARE(urutanPermintaan(),
                 (QStringList{QStringLiteral("GET /sales"), QStringLiteral("POST /sales/7/void"),
                              QStringLiteral("GET /sales")}));
        // The body holds the reason alone. The name of the person is passed to the action but not
        // sent.
        QCOMPARE(badanTerakhir(QStringLiteral("/sales/7/void")),
                 objekDari(R"({"reason":"Salah input"})"));
        QCOMPARE(transaksi_state::daftarTransaksi().nilai().first().status, StatusTransaksi::batal);
    }

    // The server's status, code and message must arrive unchanged. The list of requests ends with
    // the post: a refusal changed nothing, so no reload follows.
    void aksiVoidDitolak() {
        u.rute("GET", jalurSales, Jawaban::data(halamanSatu()));
        u.rute("POST", QStringLiteral("/sales/7/void"),
               Jawaban::galat(422, QStringLiteral("sudah_retur"),
                              QStringLiteral("Nota sudah punya retur.")));
        const ApiException e = galatApi(
            riwayat_api::aksiVoid(notaTigaBaris(), QStringLiteral("X"), QStringLiteral("Rina")));
        QCOMPARE(e.status, 422);
        QCOMPARE(e.code, QStringLiteral("sudah_retur"));
        QCOMPARE(e.message, QStringLiteral("Nota sudah punya retur."));
        QCOMPARE(urutanPermintaan(),
                 (QStringList{QStringLiteral("GET /sales"), QStringLiteral("POST /sales/7/void")}));
    }

    // ---- Return -------------------------------------------------------------

    void badanRetur_data() {
        // Each row gives the lines, the replacements and the account of one return, and the exact
        // body they must produce from the sale with the ids 11, 12 and 13 and a fourth line
        // without one.
        QTest::addColumn<QtyRetur>("qty");
        QTest::addColumn<QList<ItemNota>>("pengganti");
        QTest::addColumn<std::optional<qint64>>("idAkun");
        QTest::addColumn<QByteArray>("badan");
        // Positions become ids, 2 to 13 and 0 to 11, in the order given and not in that of the
        // sale. Position 1 has quantity 0 and is dropped. With no account chosen its key is
        // absent.
        QTest::newRow("urutan pemberian, nol tidak dikirim")
            << QtyRetur{{2, 2.0}, {0, 0.5}, {1, 0}} << QList<ItemNota>() << std::optional<qint64>()
            << QByteArray(R"({"reason":"Rusak","returned_items":[{"sale_item_id":13,"qty":2},
                              {"sale_item_id":11,"qty":0.5}]})");
        // Position 1 comes twice. It keeps its first place in the list but takes the later
        // quantity, so the id 12 is sent once, first, with 2 and not with 1 or 3.
        QTest::newRow("posisi berulang: tempat pertama, qty terakhir")
            << QtyRetur{{1, 1}, {2, 1}, {1, 2}} << QList<ItemNota>() << std::optional<qint64>(5)
            << QByteArray(R"({"reason":"Rusak","returned_items":[{"sale_item_id":12,"qty":2},
                              {"sale_item_id":13,"qty":1}],"account_id":5})");
        // Of the five items only 21 and 24 are sent. The others have no id, are labour, or have
        // quantity 0. The account 0 is sent because it was set; only an empty optional leaves the
        // key out.
        QTest::newRow("pengganti hanya part berkatalog dengan qty")
            << QtyRetur{{1, 1}}
            << QList<ItemNota>{part(21, 1),
                               part(std::nullopt, 1),
                               {.nama = QStringLiteral("Jasa"),
                                .jenis = JenisItem::jasa,
                                .qty = 1,
                                .id = 22},
                               part(23, 0),
                               part(24, 2.5)}
            << std::optional<qint64>(0)
            << QByteArray(R"({"reason":"Rusak","returned_items":[{"sale_item_id":12,"qty":1}],
                              "replacement_items":[{"part_id":21,"qty":1},{"part_id":24,"qty":2.5}],
                              "account_id":0})");
        // When filtering leaves no replacement the key is missing altogether and not sent as an
        // empty list.
        QTest::newRow("tanpa pengganti terkirim, kunci tidak ada")
            << QtyRetur{{0, 1.5}} << QList<ItemNota>{part(std::nullopt, 2)}
            << std::optional<qint64>()
            << QByteArray(R"({"reason":"Rusak","returned_items":[{"sale_item_id":11,"qty":1.5}]})");
        // 1e19 is whole but greater than the largest qint64, about 9.22e18. Converting it to an
        // integer because it has no fraction would spoil it, so it must stay a floating point
        // number.
        QTest::newRow("qty utuh di luar qint64 tetap angkanya")
            << QtyRetur{{0, 1e19}} << QList<ItemNota>{part(21, 1e19)} << std::optional<qint64>()
            << QByteArray(R"({"reason":"Rusak","returned_items":[{"sale_item_id":11,"qty":1e19}],
                              "replacement_items":[{"part_id":21,"qty":1e19}]})");
        // Position 3 is the line without an id. Lines with quantity 0 are dropped before the id is
        // needed, so it does not block the return.
        QTest::newRow("baris tanpa id boleh bila qty 0")
            << QtyRetur{{3, 0}, {0, 1}} << QList<ItemNota>() << std::optional<qint64>()
            << QByteArray(R"({"reason":"Rusak","returned_items":[{"sale_item_id":11,"qty":1}]})");
    }
    void badanRetur() {
        QFETCH(QtyRetur, qty);
        QFETCH(QList<ItemNota>, pengganti);
        QFETCH(std::optional<qint64>, idAkun);
        QFETCH(QByteArray, badan);
        Transaksi nota = notaTigaBaris();
        // Becomes position 3, a line the server has not given an id. The rows that do not name it
        // show that its presence alone does no harm.
        nota.items.append({.nama = QStringLiteral("Tanpa id"), .qty = 1});
        const QString jalur = QStringLiteral("/sales/7/returns");
        u.rute("POST", jalur, Jawaban::data(R"({"code":"RET-2603-0001"})"));
        u.rute("GET", jalurSales, Jawaban::data(halamanSatu()));
        // Label, shift and cash flag are given although no expected body contains them: with a
        // server they stay on this side.
        const QString kode =
            tunggu(riwayat_api::aksiRetur(nota, {.idAkun = idAkun,
                                                 .labelAkun = QStringLiteral("BCA 123"),
                                                 .alasan = QStringLiteral("Rusak"),
                                                 .pengganti = pengganti,
                                                 .qty = qty,
                                                 .shiftId = QStringLiteral("api-3"),
                                                 .tunai = true}));
        QCOMPARE(kode, QStringLiteral("RET-2603-0001"));
        // Compared as objects, so the order of keys and the spacing do not matter while the order
        // of the lines does. As 2 and 2.0 are equal in this form, the raw text is searched
        // afterwards.
        QCOMPARE(badanTerakhir(jalur), objekDari(badan));
        // Whole quantities go as JSON integers.
        QVERIFY(!u.log(jalur).last().badan.contains(".0"));
        QCOMPARE(urutanPermintaan(),
                 (QStringList{QStringLiteral("GET /sales"), QStringLiteral("POST /sales/7/returns"),
                              QStringLiteral("GET /sales")}));
    }

    // The return was accepted, so a reply without a code is not a failure. The caller gets a dash
    // to show in its place. A code of the wrong type is another matter, as the next table shows.
    void kodeReturTidakAda() {
        u.rute("POST", QStringLiteral("/sales/7/returns"), Jawaban::data(R"({"id":3})"));
        u.rute("GET", jalurSales, Jawaban::data(halamanSatu()));
        QCOMPARE(tunggu(riwayat_api::aksiRetur(notaTigaBaris(),
                                               {.alasan = QStringLiteral("R"), .qty = {{0, 1}}})),
                 QStringLiteral("-"));
    }

    // The server may have recorded the return: the user is told so, not "no connection",
    // and nothing is reloaded.
    void jawabanReturTakTerbaca_data() {
        // Each reply has status 200 but cannot be understood, which leaves open whether the return
        // was recorded.
        QTest::addColumn<Jawaban>("jawaban");
        QTest::newRow("daftar") << Jawaban::data("[]");
        QTest::newRow("teks") << Jawaban::data(R"("ok")");
        QTest::newRow("tanpa data") << Jawaban::json(200, "{}");
        QTest::newRow("code angka") << Jawaban::data(R"({"code":5})");
    }
    void jawabanReturTakTerbaca() {
        QFETCH(Jawaban, jawaban);
        u.rute("GET", jalurSales, Jawaban::data(halamanSatu()));
        u.rute("POST", QStringLiteral("/sales/7/returns"), jawaban);
        const ApiException e = galatApi(riwayat_api::aksiRetur(
            notaTigaBaris(), {.alasan = QStringLiteral("R"), .qty = {{0, 1}}}));
        // The status 200 is kept in the exception, since the server did answer. The message warns
        // against trying again at once, which could record the return twice.
        QCOMPARE(e.status, 200);
        QCOMPARE(e.code, QStringLiteral("respons_tidak_dikenal"));
        QCOMPARE(e.message, QStringLiteral("Jawaban server tidak dapat dibaca; retur mungkin sudah "
                                           "tercatat. Periksa Riwayat sebelum mencoba lagi."));
        // The read before the post is there but none after it.
        QCOMPARE(urutanPermintaan(), (QStringList{QStringLiteral("GET /sales"),
                                                  QStringLiteral("POST /sales/7/returns")}));
    }

    // A returned line is named to the server by its own id; without one (or
    // outside the sale) it is refused before anything is sent.
    void itemReturTakDikenal_data() {
        QTest::addColumn<QtyRetur>("qty");
        QTest::addColumn<QString>("pesan");
        // Position 0 is good, but one unknown line refuses the whole return; it is not sent in
        // part. The message names the line so that the user knows which one is meant.
        QTest::newRow("baris tanpa id")
            << QtyRetur{{0, 1}, {3, 1}}
            << "Item Tanpa id pada nota ini belum dikenali server. Muat ulang Riwayat lalu coba "
               "lagi.";
        // The sale has four lines here, positions 0 to 3, so 4 is the first one outside.
        QTest::newRow("posisi di luar nota")
            << QtyRetur{{4, 1}} << "Item yang diretur tidak ada pada nota ini.";
        QTest::newRow("posisi negatif")
            << QtyRetur{{-1, 1}} << "Item yang diretur tidak ada pada nota ini.";
    }
    void itemReturTakDikenal() {
        QFETCH(QtyRetur, qty);
        QFETCH(QString, pesan);
        Transaksi nota = notaTigaBaris();
        nota.items.append({.nama = QStringLiteral("Tanpa id"), .qty = 1});
        const ApiException e =
            galatApi(riwayat_api::aksiRetur(nota, {.alasan = QStringLiteral("R"), .qty = qty}));
        QCOMPARE(e.status, 400);
        QCOMPARE(e.code, QStringLiteral("item_retur_tidak_dikenal"));
        QCOMPARE(e.message, pesan);
        // Not even the sale is read. The lines are checked before the first request, so this
        // refusal needs no server.
        QVERIFY(u.server.log().isEmpty());
    }

    // The counterpart of aksiVoidDitolak for returns: the server's own error passes through and no
    // reload follows.
    void aksiReturDitolak() {
        u.rute("GET", jalurSales, Jawaban::data(halamanSatu()));
        u.rute("POST", QStringLiteral("/sales/7/returns"),
               Jawaban::galat(422, QStringLiteral("qty_melebihi"), QStringLiteral("Qty lebih.")));
        const ApiException e = galatApi(riwayat_api::aksiRetur(
            notaTigaBaris(), {.alasan = QStringLiteral("R"), .qty = {{0, 1}}}));
        QCOMPARE(e.status, 422);
        QCOMPARE(e.code, QStringLiteral("qty_melebihi"));
        QCOMPARE(e.message, QStringLiteral("Qty lebih."));
        QCOMPARE(urutanPermintaan(), (QStringList{QStringLiteral("GET /sales"),
                                                  QStringLiteral("POST /sales/7/returns")}));
    }

    // ---- Both actions -------------------------------------------------------

    // A sale recorded here without a server id: refused, and the reload that brings
    // its server copy is started.
    void belumSinkron() {
        u.rute("GET", jalurSales, Jawaban::data(halaman("[]")));
        Transaksi nota = notaTigaBaris();
        // The server's paths are built from the id, so without one there is no address to post to.
        // The code alone does not help.
        nota.id.reset();
        // The void and the return must refuse in the same way, with the same status, code and
        // text. The log is cleared in each round so that the requests of the first do not count in
        // the second.
        for (int i = 0; i < 2; ++i) {
            u.server.bersihkanLog();
            const ApiException e =
                i == 0 ? galatApi(riwayat_api::aksiVoid(nota, QStringLiteral("X"), QString()))
                       : galatApi(riwayat_api::aksiRetur(
                             nota, {.alasan = QStringLiteral("R"), .qty = {{0, 1}}}));
            QCOMPARE(e.status, 409);
            QCOMPARE(e.code, QStringLiteral("belum_sinkron"));
            QCOMPARE(e.message, pesanBelumSinkron);
            // The reload runs by itself after the action has failed. Both conditions are needed:
            // before it starts the state is not loading either, so without the look at the log the
            // wait could end too early.
            QVERIFY(putarSampai([&] {
                return !riwayat_api::keadaanRiwayat().nilai().memuat && !u.server.log().isEmpty();
            }));
            // One reload and no post. The caller is refused, but the history is already being
            // brought up to date.
            QCOMPARE(urutanPermintaan(), QStringList{QStringLiteral("GET /sales")});
        }
    }

    // Another desk voided the sale or returned some of it since the dialog's copy, or the
    // read before the post cannot tell: nothing is posted, the sale is not left in doubt,
    // the user is told through the one failure text, and the history holds the sale as read.
    void dibacaSebelumKirim_data() {
        QTest::addColumn<bool>("retur");
        QTest::addColumn<Jawaban>("baca"); // GET /sales before the post
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("pesan");
        QTest::addColumn<QJsonObject>("segar"); // the sale the history then holds, if any
        const QString batal = QStringLiteral("TRX-7 diubah di tempat lain: status kini Dibatalkan");
        const QString diretur =
            QStringLiteral("TRX-7 diubah di tempat lain: retur RET-9 ditambahkan");
        // Both actions are crossed with both kinds of change, because each must stop at either: a
        // void at a return made elsewhere, and a return at a void.
        for (const bool retur : {false, true}) {
            const char *aksi = retur ? "retur" : "void";
            QTest::addRow("%s, sudah di-void", aksi)
                << retur << Jawaban::data(halamanDari(notaDiubah(false))) << 409 << batal
                << notaDiubah(false);
            QTest::addRow("%s, sudah diretur", aksi)
                << retur << Jawaban::data(halamanDari(notaDiubah(true))) << 409 << diretur
                << notaDiubah(true);
        }
        Jawaban putus;
        putus.gangguan = Gangguan::putus;
        // The sale may exist on another page or day, so its absence here proves nothing. The
        // action stops instead of guessing, and the text tells the user to look the sale up first.
        QTest::newRow("void, tak di halaman")
            << false << Jawaban::data(halaman("[]")) << 404
            << QStringLiteral("TRX-7 tidak ada di halaman Riwayat yang baru dimuat, jadi "
                              "keadaannya di server belum dapat diperiksa; tidak ada yang "
                              "dikirim. Cari nota ini di Riwayat lalu coba lagi.")
            << QJsonObject();
        // When the read itself fails, its own error is what the user sees. Without an answer, or
        // with one that cannot be read, the status is 0.
        QTest::newRow("retur, muat ditolak")
            << true << Jawaban::galat(500, QStringLiteral("galat"), QStringLiteral("Server sibuk"))
            << 500 << QStringLiteral("Server sibuk") << QJsonObject();
        QTest::newRow("void, tanpa jawaban")
            << false << putus << 0 << QStringLiteral("Tidak ada koneksi ke server.")
            << QJsonObject();
        QTest::newRow("retur, tak terbaca")
            << true << Jawaban::data("[]") << 0 << ApiException::tidakDikenal().message
            << QJsonObject();
    }
    void dibacaSebelumKirim() {
        QFETCH(bool, retur);
        QFETCH(Jawaban, baca);
        QFETCH(int, status);
        QFETCH(QString, pesan);
        QFETCH(QJsonObject, segar);
        const QString jalur =
            retur ? QStringLiteral("/sales/7/returns") : QStringLiteral("/sales/7/void");
        u.rute("GET", jalurSales, baca);
        // The post route is set and would succeed. A post sent by mistake would therefore be
        // counted below and not hidden behind an unknown path.
        u.rute("POST", jalur, Jawaban::data(R"({"code":"RET-1"})"));
        const ApiException e =
            retur ? galatApi(riwayat_api::aksiRetur(
                        notaTigaBaris(), {.alasan = QStringLiteral("R"), .qty = {{0, 1}}}))
                  : galatApi(riwayat_api::aksiVoid(notaTigaBaris(), QStringLiteral("X"), {}));
        QCOMPARE(e.status, status);
        // The text is taken through the same function that words failures for the user, so it
        // checks what is shown and not only what the exception holds.
        QCOMPARE(pesan_galat::teks(e), pesan);
        // Nothing was posted, so the outcome is certain. The sale must not be marked stale, nor
        // may it appear among the writes whose result is in doubt.
        QVERIFY(!kiriman::takPasti(std::make_exception_ptr(e)));
        QCOMPARE(u.jumlah("POST", jalur), 0);
        QVERIFY(!riwayat_api::basi(QStringLiteral("TRX-7")));
        QVERIFY(ragu_proses::semua().isEmpty());
        // Rows with an empty object brought no readable sale, so there is nothing to compare. In
        // the others the history must hold the changed sale, ready for the dialog to be opened
        // again.
        if (!segar.isEmpty())
            QCOMPARE(transaksi_state::cariTransaksi(QStringLiteral("TRX-7")),
                     std::optional(riwayat_api::transaksiDariJson(segar)));
    }

    // An action while a timed load runs reads the sale from a load started after it was
    // asked, and still waits for a reload that follows it.
    void aksiSaatMemuat() {
        const std::shared_ptr<QJsonObject> nota = ruteNota();
        u.rute("POST", QStringLiteral("/sales/7/void"), [nota](const PermintaanTercatat &) {
            *nota = notaJson(R"({"status":"void"})");
            return Jawaban::data("{}");
        });
        // Takes over from the route set by ruteNota. The page is built when the request arrives,
        // before the delay, so the held first reply shows the sale as it was then.
        u.rute("GET", jalurSales, [nota, n = std::make_shared<int>(0)](const PermintaanTercatat &) {
            const Jawaban j = Jawaban::data(halamanDari(*nota));
            return ++*n == 1 ? LayananUji::tunda(j, 300) : j;
        });
        const auto berjalan = mulaiLepas(riwayat_api::muatUlangRiwayat());
        QVERIFY(putarSampai([&] { return logSales().size() == 1; }));
        // Asked for while the timed load is held. The page of that load was built before the void
        // was asked for, so the action must not rely on it and needs a read of its own.
        tunggu(riwayat_api::aksiVoid(notaTigaBaris(), QStringLiteral("X"), QString()));
        QVERIFY(*berjalan);
        // Four requests: the timed load, the read for the action, the post and the reload after
        // it. The voided status in the list can only come from the last.
        QCOMPARE(urutanPermintaan(),
                 (QStringList{QStringLiteral("GET /sales"), QStringLiteral("GET /sales"),
                              QStringLiteral("POST /sales/7/void"), QStringLiteral("GET /sales")}));
        QCOMPARE(transaksi_state::daftarTransaksi().nilai().first().status, StatusTransaksi::batal);
    }

    // A sale whose write may have reached the server is stale until a later load shows it,
    // whichever way the write ended; a refusal leaves it as it was.
    void tandaBasi_data() {
        // The last two columns differ on purpose. Stale means that the history does not show the
        // write yet; in doubt means that nobody knows whether it was recorded.
        QTest::addColumn<bool>("retur");
        QTest::addColumn<Jawaban>("jawaban");
        QTest::addColumn<bool>("muatGagal"); // the reload after the post fails
        QTest::addColumn<bool>("basi");
        QTest::addColumn<bool>("ragu"); // its outcome unknown, the question before leaving names it
        Jawaban putus;
        putus.gangguan = Gangguan::putus;
        const Jawaban ok = Jawaban::data(R"({"code":"RET-1"})");
        const Jawaban ditolak = Jawaban::galat(422, QStringLiteral("ditolak"), QStringLiteral("X"));
        for (const bool retur : {false, true}) {
            const char *aksi = retur ? "retur" : "void";
            // A lost reply gives both marks. A recorded write whose reload fails is stale but not
            // in doubt, as the server has confirmed it. A good reload or a refusal leaves neither.
            QTest::addRow("%s balasan hilang", aksi) << retur << putus << false << true << true;
            QTest::addRow("%s dicatat, muat gagal", aksi) << retur << ok << true << true << false;
            QTest::addRow("%s dicatat, muat berhasil", aksi)
                << retur << ok << false << false << false;
            QTest::addRow("%s ditolak", aksi) << retur << ditolak << false << false << false;
        }
        // An answer that cannot be read is treated like a lost one, since neither tells whether
        // the return was recorded.
        QTest::newRow("retur jawaban tak terbaca")
            << true << Jawaban::data("[]") << false << true << true;
    }
    void tandaBasi() {
        QFETCH(bool, retur);
        QFETCH(Jawaban, jawaban);
        QFETCH(bool, muatGagal);
        QFETCH(bool, basi);
        QFETCH(bool, ragu);
        const QString kode = QStringLiteral("TRX-7");
        const Jawaban halamanNota = Jawaban::data(halamanSatu());
        const QString jalur =
            retur ? QStringLiteral("/sales/7/returns") : QStringLiteral("/sales/7/void");
        // The read before the post succeeds; only the reload after it may fail.
        u.rute("GET", jalurSales,
               [this, muatGagal, jalur, halamanNota](const PermintaanTercatat &) {
                   return muatGagal && !u.log(jalur).isEmpty()
                              ? Jawaban::galat(500, "galat", "Server sibuk")
                              : halamanNota;
               });
        u.rute("POST", jalur, jawaban);
        // How the action ends differs from row to row and is checked elsewhere, so selesaikan lets
        // refusals pass and only the marks are looked at.
        if (retur)
            selesaikan(riwayat_api::aksiRetur(notaTigaBaris(),
                                              {.alasan = QStringLiteral("R"), .qty = {{0, 1}}}));
        else
            selesaikan(riwayat_api::aksiVoid(notaTigaBaris(), QStringLiteral("X"), {}));
        // The query by code and the observable set have to agree, because a screen may use either.
        QCOMPARE(riwayat_api::basi(kode), basi);
        QCOMPARE(riwayat_api::notaBasi().nilai().contains(kode), basi);
        const QString teksRagu = (retur ? QStringLiteral("Retur") : QStringLiteral("Void")) +
                                 QStringLiteral(" nota TRX-7 belum pasti tercatat; lihat di "
                                                "Riwayat Transaksi sebelum mengulangnya.");
        // The whole list is compared, so the row also fails when the sale is named twice or an
        // entry of an earlier row is left over.
        QCOMPARE(ragu_proses::semua(), ragu ? QStringList{teksRagu} : QStringList{});
        if (!basi)
            return;
        // A good page without the sale says nothing of it; one with it settles it.
        u.rute("GET", jalurSales, Jawaban::data(halaman("[]")));
        tunggu(riwayat_api::muatUlangRiwayat());
        QVERIFY(riwayat_api::basi(kode));
        u.rute("GET", jalurSales, halamanNota);
        tunggu(riwayat_api::muatUlangRiwayat());
        QVERIFY(!riwayat_api::basi(kode));
        QVERIFY(riwayat_api::notaBasi().nilai().isEmpty());
        QVERIFY(ragu_proses::semua().isEmpty());
    }

    // A load that was already running when the write ended may have been answered before
    // the server took it: its page settles nothing, the next one does.
    void basiSetelahMuatBerjalan() {
        const Jawaban halamanNota = Jawaban::data(halamanSatu());
        // Answers the read before the post at once. The handler below replaces this route only
        // when the post has arrived.
        u.rute("GET", jalurSales, halamanNota);
        const auto lepas = u.server.lepasSaatKeluar();
        // While the post is on its way, a load starts (the screen's tick) and is held.
        auto berjalan = std::make_shared<std::shared_ptr<bool>>();
        // Three steps in this order while the post is being handled: later reads are held, a load
        // starts, and the post loses its connection. The load is thus older than the end of the
        // write. The outer pointer carries the flag of that load from the handler back to the
        // test, which needs it to see when the load has ended.
        u.rute("POST", QStringLiteral("/sales/7/void"),
               [this, halamanNota, berjalan](const PermintaanTercatat &) {
                   u.rute("GET", jalurSales, ServerApiUji::tahan(halamanNota));
                   *berjalan = mulaiLepas(riwayat_api::muatUlangRiwayat());
                   Jawaban putus;
                   putus.gangguan = Gangguan::putus;
                   return putus;
               });
        galatApi(riwayat_api::aksiVoid(notaTigaBaris(), QStringLiteral("X"), {}));
        // Makes sure the load is really waiting at the server before its reply is released, so the
        // order the test is about is certain.
        QVERIFY(putarSampai([&] { return u.server.jumlahTertahan() == 1; }));
        QVERIFY(riwayat_api::basi(QStringLiteral("TRX-7")));
        u.server.lepasTertahan();
        QVERIFY(putarSampai([&] { return **berjalan; }));
        // The page was applied, since the list holds its sale, and still the mark stays. Showing
        // the sale is not enough; the load must have started after the write ended.
        QCOMPARE(transaksi_state::daftarTransaksi().nilai().size(), 1);
        QVERIFY(riwayat_api::basi(QStringLiteral("TRX-7")));
        u.rute("GET", jalurSales, halamanNota);
        // This load starts after the write has ended, so the same page content now clears the
        // mark.
        tunggu(riwayat_api::muatUlangRiwayat());
        QVERIFY(!riwayat_api::basi(QStringLiteral("TRX-7")));
    }

    // ---- Range (last: a chosen range is never forgotten) --------------------

    void pilihRentang() {
        u.rute("GET", jalurSales, Jawaban::data(halaman("[]")));
        // Page 4 and a filter are set beforehand to show the difference: a new range goes back to
        // page 1, as the old page number may not exist in it, but keeps the filter.
        riwayat_api::queryRiwayat().halaman = 4;
        riwayat_api::queryRiwayat().filter = FilterRiwayat::qris;
        tunggu(riwayat_api::pilihRentangRiwayat({QDate(2026, 3, 1), QDate(2026, 3, 9)}));
        QCOMPARE(riwayat_api::rentangRiwayat(),
                 (RentangRiwayat{QDate(2026, 3, 1), QDate(2026, 3, 9)}));
        QVERIFY(!riwayat_api::riwayatHariIni());
        QCOMPARE(riwayat_api::queryRiwayat().halaman, 1);
        // Choosing a range loads by itself and once; the caller does not have to ask for a reload.
        QCOMPARE(logSales().size(), 1);
        QCOMPARE(logSales().first().kueri,
                 QStringLiteral("paged=1&date_from=2026-03-01&date_to=2026-03-09&page=1&"
                                "page_size=25&method=qris"));

        // The range holds on another day too; choosing that day makes it today's.
        u.sekarang = QDateTime(QDate(2026, 3, 9), QTime(8, 0));
        // Today is the last day of the range from 1 to 9 March, but the history is today's only
        // when the range begins and ends today.
        QVERIFY(!riwayat_api::riwayatHariIni());
        tunggu(riwayat_api::pilihRentangRiwayat({QDate(2026, 3, 9), QDate(2026, 3, 9)}));
        QVERIFY(riwayat_api::riwayatHariIni());
        // A day later the chosen range still reads 9 March. Unlike the range that applies when
        // nothing was chosen, it does not move with the clock, so it stops being today's.
        u.sekarang = QDateTime(QDate(2026, 3, 10), QTime(8, 0));
        QVERIFY(!riwayat_api::riwayatHariIni());
        QCOMPARE(riwayat_api::rentangRiwayat(),
                 (RentangRiwayat{QDate(2026, 3, 9), QDate(2026, 3, 9)}));
    }
};

// Runs the suite on a QCoreApplication, which gives the event loop that the network and the
// coroutines need without a display. The moc file has to be included because a class with Q_OBJECT
// is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(UjiRiwayatApi)
#include "riwayat_api_test.moc"
