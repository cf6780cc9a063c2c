// Every documented request body, built by its own data function and sent to the loopback
// server: the text the server receives, members in the documented order.

#include "data/api/booking_api.h"
#include "data/api/kasir_api.h"
#include "data/api/master_repo.h"
#include "data/api/master_wo_api.h"
#include "data/api/nota_draft_api.h"
#include "data/api/pembelian_api.h"
#include "data/api/riwayat_api.h"
#include "data/api/shift_api.h"
#include "data/api/uang_muka_api.h"
#include "data/api/wo_api.h"
#include "data/keadaan/nota_draft.h"
#include "support/json_uji.h"
#include "support/layanan_uji.h"

#include <QJsonDocument>
#include <QTest>
#include <functional>

using namespace uji;

using Kirim = std::function<void(LayananUji &)>;
// QTest keeps each table cell by its metatype, so the function type is made known to Qt before
// addColumn and QFETCH use it. With a function as a cell, each row carries its own routes and its
// own call.
Q_DECLARE_METATYPE(Kirim)

namespace {

// Only the body is checked: what follows a write (a read back, a reload) is left to the
// server's 404 and its failure is not this test's.
template <typename T> void kirimAbaikanJawaban(QCoro::Task<T> tugas) {
    // Just ApiException is swallowed here; an exception of another type still ends the test.
    // Swallowing it does not hide a write that was never sent: badanTerkirim would then find no
    // logged body and fail.
    try {
        tunggu(std::move(tugas));
    } catch (const ApiException &) {
    }
}

// A direct-sale bill continuing saved bill 21: a service, a part with a line discount,
// a customer and a bill discount.
std::unique_ptr<NotaDraft> notaContoh() {
    // The keys are the cart's own. The saved-bill row expects them back nearly unchanged, while
    // the sale and work order rows expect them translated: `discType` becomes `discount_type`, and
    // in the sale the bill discount's mode "nominal" becomes "rupiah". A change to this sample
    // therefore changes the expected text of several rows.
    std::unique_ptr<NotaDraft> nota = NotaDraft::dariCart(QJsonDocument::fromJson(R"({"items":[
            {"type":"jasa","id":7,"name":"Servis rem","price":80000,"qty":1.5},
            {"type":"part","id":12,"name":"Kampas","price":45000,"qty":2,
             "discType":"persen","discValue":10}],
            "customerId":9,"customerLabel":"Budi",
            "manualDisc":{"mode":"nominal","value":5000,"scope":"all","reasonId":3}})")
                                                              .object());
    // The saved bill's id and label are attached after the cart is read, since the cart text does
    // not hold them. The 21 set here is the `draft_id` of the sale body and the `id` of the
    // saved-bill body.
    nota->pasangDraft(21, QStringLiteral("Budi sore"));
    return nota;
}

} // namespace

// One data-driven test over a single `u`. The data function describes the requests without sending
// them; badanTerkirim then runs once per row, lets the row set its routes and send through `u`,
// and compares what was logged. A new request body needs only a new row.
class UjiBadanPermintaan : public QObject {
    Q_OBJECT
    LayananUji u;

private Q_SLOTS:
    // Runs before the data function, which already needs the client for the device id.
    void initTestCase() { u.pasang(QStringLiteral("brenvik-uji-badan")); }
    // Runs after each row, so that requests a row left going are finished before the next row
    // clears the log and starts its own.
    void cleanup() { QVERIFY(putarSampai(LayananUji::sepi)); }

    // Everything outside the lambdas is evaluated once, while the table is built; the lambdas run
    // later, one per row. The routes are therefore set inside them, and each one builds a fresh
    // sample bill instead of sharing one between rows.
    void badanTerkirim_data() {
        QTest::addColumn<QByteArray>("metode");
        QTest::addColumn<QString>("jalur");
        QTest::addColumn<Kirim>("kirim");
        QTest::addColumn<QByteArray>("harapan");

        // The device id is not a constant the test could spell out, so it is read from the
        // client's own storage and put into the expected login body in place of %1. The row passes
        // only if the client still sends that same id when it runs.
        const QString uid = tunggu(u.klien().penyimpanan()->idPerangkat());
        // The identity is typed with a space on both sides and expected without them: " kasir1 "
        // is sent as "kasir1".
        QTest::newRow("masuk")
            << QByteArray("POST") << "/auth/login" << Kirim([](LayananUji &u) {
                   // The login is awaited without kirimAbaikanJawaban, so the answer has to be one
                   // the client accepts: both tokens, a lifetime and a user.
                   u.rute("POST", QStringLiteral("/auth/login"),
                          Jawaban::data(R"({"access_token":"A1","refresh_token":"R1",
                                            "expires_in":3600,"user":{}})"));
                   tunggu(u.klien().masuk(QStringLiteral(" kasir1 "), QStringLiteral("rahasia")));
               })
            << QStringLiteral(R"({"identity":"kasir1","password":"rahasia",)"
                              R"("device":{"uid":"%1","name":"PC Kasir","platform":"windows"}})")
                   .arg(uid)
                   .toUtf8();

        QTest::newRow("penjualan") << QByteArray("POST") << "/sales" << Kirim([](LayananUji &u) {
            u.rute("POST", QStringLiteral("/sales"), Jawaban::data(R"({"id":501})"));
            // The amount handed over, 200000, is expected as `tendered`, apart from the total to
            // be paid.
            const Pembayaran tunai{.metode = MetodeBayar::tunai, .jumlah = 200000};
            // The figures after the payment are the expected total, the deposit used and the
            // deposit's ids. They are plain arguments and need not agree with the sample bill's
            // own total: 190000 comes out as `expected_total`, and 10000 with id 4 as the
            // `deposit` object.
            tunggu(kasir_api::bayarApi(u.klien(),
                                       kasir_api::susunBadanBayar(*notaContoh(), std::nullopt,
                                                                  QStringLiteral("ID1"), tunai,
                                                                  190000, 10000, {4})));
        }) << satuBaris(R"({"client_request_id":"ID1","draft_id":21,"lines":[
                   {"type":"jasa","id":7,"qty":1.5},
                   {"type":"part","id":12,"qty":2,"discount_type":"persen","discount_value":10}],
                   "vehicle_kind":"motor","customer_id":9,
                   "discount":{"mode":"rupiah","value":5000,"scope":"all","reason_id":3},
                   "expected_total":190000,"deposit":{"ids":[4],"amount":10000},
                   "payment":{"method":"cash","tendered":200000}})");

        // The body holds members the sample cart never set, with their defaults: `manual` false,
        // `customerTierDiscount` 0, `reasonLabel` null and `vehicleKind` "motor". The total is
        // taken from the sample bill itself, so this row checks that the bill's total is sent, not
        // that its arithmetic is right.
        QTest::newRow("nota tersimpan")
            << QByteArray("POST") << "/drafts" << Kirim([](LayananUji &u) {
                   u.rute("POST", QStringLiteral("/drafts"), Jawaban::data(R"({"id":21})"));
                   tunggu(
                       nota_draft_api::simpanDraftApi(*notaContoh(), QStringLiteral("Budi sore")));
               })
            << satuBaris(R"({"id":21,"label":"Budi sore","total":%1,"cart":{"items":[
                   {"type":"jasa","id":7,"name":"Servis rem","price":80000,"qty":1.5,"manual":false},
                   {"type":"part","id":12,"name":"Kampas","price":45000,"qty":2,"manual":false,
                    "discType":"persen","discValue":10}],
                   "customerId":9,"customerLabel":"Budi","customerTierDiscount":0,
                   "manualDisc":{"mode":"nominal","value":5000,"scope":"all","reasonId":3,
                    "reasonLabel":null},
                   "vehicleKind":"motor"}})")
                   .replace("%1", QByteArray::number(notaContoh()->total().total));

        // Only the sample bill's lines are passed on, so its discount of 5000 has no place in this
        // body, while the line discount of 10 percent does. The mechanic and the `eta` are not
        // given and are expected as explicit nulls, not left out.
        QTest::newRow("work order baru")
            << QByteArray("POST") << "/work-orders" << Kirim([](LayananUji &u) {
                   u.rute("POST", QStringLiteral("/work-orders"),
                          Jawaban::data(R"({"id":77,"code":"WO-77"})"));
                   // Designated initialisers have to follow the order in which the struct declares
                   // its fields, which is not the order of the body: the warranty is set second
                   // here and is sent last.
                   IsiBuatWo isi{
                       .catatanInternal = QStringLiteral("Cek juga"),
                       .garansi = KlaimGaransi{.alasan = QStringLiteral("Bocor lagi")},
                       .idGejala = {2, 5},
                       .baris = notaContoh()->items(),
                       .keluhan = QStringLiteral("Rem bunyi"),
                       .kendaraan = {{"plate", "B 1234 XYZ"},
                                     {"kind", "mobil"},
                                     {"brand", "Toyota"},
                                     {"model", "Avanza"},
                                     {"year", 2019}},
                       .odometer = 45000,
                       .pelanggan = {{"name", "Budi"}, {"phone", "0812"}, {"tier_id", 2}}};
                   tunggu(
                       master_wo_api::buatWoApi(u.klien(), master_wo_api::susunBadanBuatWo(isi)));
               })
            << satuBaris(R"({"vehicle":{"plate":"B 1234 XYZ","kind":"mobil","brand":"Toyota",
                   "model":"Avanza","year":2019},
                   "customer":{"name":"Budi","phone":"0812","tier_id":2},
                   "odometer":45000,"symptom_ids":[2,5],"complaint":"Rem bunyi",
                   "internal_note":"Cek juga","eta":null,"mechanic_id":null,"lines":[
                   {"type":"jasa","id":7,"qty":1.5},
                   {"type":"part","id":12,"qty":2,"discount_type":"persen","discount_value":10}],
                   "warranty":{"reference":null,"reason":"Bocor lagi"}})");

        // Only the read has a route. The PUT itself is answered with the server's 404, which is
        // why this row goes through kirimAbaikanJawaban; the body is logged all the same.
        QTest::newRow("daftar item work order")
            << QByteArray("PUT") << "/work-orders/77/items" << Kirim([](LayananUji &u) {
                   // The work order as read before the edit: as the caller holds it.
                   u.rute("GET", QStringLiteral("/work-orders/77"),
                          Jawaban::data(R"({"id":77,"code":"WO-77","stage":"work"})"));
                   // One line of each kind. The first names an existing line, 90, and is sent as
                   // `manual` with `item_id`; its discount is not marked as changed, so no
                   // discount members are expected. The second names catalogue entry 3 and gives
                   // no type, which comes out as "part". Its discount of 12.5 rupiah is sent as a
                   // whole number, 13, under the type "nominal".
                   const QList<BarisUbahItem> baris{
                       {.jenis = JenisItem::jasa, .idBaris = 90, .qty = 1},
                       {.idKatalog = 3,
                        .qty = 2,
                        .diskonDiubah = true,
                        .modeDiskon = ModeDiskon::rupiah,
                        .nilaiDiskon = 12.5}};
                   kirimAbaikanJawaban(wo_api::aksiUbahItem(
                       WorkOrder{.kode = QStringLiteral("WO-77"), .id = 77}, baris));
               })
            << satuBaris(R"({"lines":[{"manual":true,"item_id":90,"type":"jasa","qty":1},
                   {"type":"part","id":3,"qty":2,"discount_type":"nominal","discount_value":13}]})");

        // The path holds the sale's id, 7, which is also the id of the sample's service line; in
        // the body, 7 is the line.
        QTest::newRow("retur")
            << QByteArray("POST") << "/sales/7/returns" << Kirim([](LayananUji &u) {
                   u.rute("POST", QStringLiteral("/sales/7/returns"),
                          Jawaban::data(R"({"code":"RET-1"})"));
                   // The sale is read before the return is sent.
                   u.rute("GET", QStringLiteral("/sales"),
                          Jawaban::data(R"({"rows":[{"id":7,"code":"TRX-7","total":0}]})"));
                   // The sale of the sample bill: its lines carry the server ids 7 and 12.
                   const Transaksi nota{
                       .kode = QStringLiteral("TRX-7"), .id = 7, .items = notaContoh()->items()};
                   // Of the replacement only the id and the quantity are expected in the body; its
                   // name and price stay behind.
                   const ItemNota pengganti{
                       .nama = QStringLiteral("Kampas baru"), .harga = 45000, .qty = 1, .id = 30};
                   // The keys of `qty` are positions in the sale's lines, not ids: {1, 1} is one
                   // piece of the second line, sent as `sale_item_id` 12, and {0, 0.5} is half of
                   // the first, sent as 7. The body keeps the order given here.
                   kirimAbaikanJawaban(
                       riwayat_api::aksiRetur(nota, {.idAkun = 2,
                                                     .alasan = QStringLiteral("Rusak"),
                                                     .pengganti = {pengganti},
                                                     .qty = {{1, 1}, {0, 0.5}}}));
               })
            << satuBaris(R"({"reason":"Rusak","returned_items":[
                   {"sale_item_id":12,"qty":1},{"sale_item_id":7,"qty":0.5}],
                   "replacement_items":[{"part_id":30,"qty":1}],"account_id":2})");

        QTest::newRow("pembelian langsung")
            << QByteArray("POST") << "/direct-purchases" << Kirim([](LayananUji &u) {
                   u.rute("POST", QStringLiteral("/direct-purchases"),
                          Jawaban::data(R"({"id":41})"));
                   // The two goods cover both forms of a line: one with a part id is sent as
                   // `part_id`, one without is sent by `manual_name` with a null `unit_id`.
                   // Purpose and fund source are not set here, so the expected "stok" and "kas"
                   // are the form's defaults.
                   const FormPembelian form{
                       .namaToko = QStringLiteral("Maju Jaya"),
                       .idAkun = 3,
                       .noNota = QStringLiteral("88"),
                       .ongkosKirim = 5000,
                       .catatan = QStringLiteral("cepat"),
                       .barang = {{.idPart = 4, .qty = 2, .hargaBeli = 45000},
                                  {.nama = QStringLiteral("Baut"), .qty = 3, .hargaBeli = 500}}};
                   // No id is passed, so the draft is a new one and goes out as a POST.
                   tunggu(pembelian_api::pembelianRepo()->simpanDraf(std::nullopt, form));
               })
            << satuBaris(R"({"store_name":"Maju Jaya","purpose":"stok","fund_source":"kas",
                   "account_id":3,"receipt_no":"88","shipping_cost":5000,"note":"cepat","items":[
                   {"part_id":4,"qty":2,"cost_price":45000},
                   {"manual_name":"Baut","unit_id":null,"qty":3,"cost_price":500}]})");

        QTest::newRow("part") << QByteArray("POST") << "/master/parts" << Kirim([](LayananUji &u) {
            u.rute("POST", QStringLiteral("/master/parts"), Jawaban::data("{}"));
            // The name is expected trimmed, and the unit, which is not given, as null.
            tunggu(master_repo::masterRepo()->simpanPart({.nama = QStringLiteral(" Kampas "),
                                                          .sku = QStringLiteral("KP-1"),
                                                          .barcode = QStringLiteral("899"),
                                                          .idKategori = 2,
                                                          .merek = QStringLiteral("Aspira"),
                                                          .hargaBeli = 30000,
                                                          .hargaJual = 45000,
                                                          .stokMin = 5,
                                                          .lokasiRak = QStringLiteral("A1"),
                                                          .stokAwal = 10}));
        }) << satuBaris(R"({"name":"Kampas","barcode":"899","category_id":2,"unit_id":null,
                   "brand":"Aspira","cost_price":30000,"sell_price":45000,"min_stock":5,
                   "shelf_location":"A1","sku":"KP-1","initial_stock":10})");

        QTest::newRow("pelanggan")
            << QByteArray("POST") << "/master/customers" << Kirim([](LayananUji &u) {
                   u.rute("POST", QStringLiteral("/master/customers"),
                          Jawaban::data(R"({"id":5})"));
                   // The customer type is not given; "individu" is expected in its place.
                   tunggu(master_repo::masterRepo()->simpanPelanggan(
                       {.nama = QStringLiteral("Budi"),
                        .telepon = QStringLiteral("0812"),
                        .idTier = 2,
                        .alamat = QStringLiteral("Jl. Mawar"),
                        .catatan = QStringLiteral("-")}));
               })
            << satuBaris(R"({"name":"Budi","phone":"0812","tier_id":2,"customer_type":"individu",
                   "address":"Jl. Mawar","note":"-"})");

        // The comparison is of text, so the way a number is written counts too: the commission is
        // expected as 10.0, the prices without a decimal point.
        QTest::newRow("jasa")
            << QByteArray("POST") << "/master/services" << Kirim([](LayananUji &u) {
                   u.rute("POST", QStringLiteral("/master/services"), Jawaban::data("{}"));
                   tunggu(master_repo::masterRepo()->simpanJasa({.nama = QStringLiteral("Tune up"),
                                                                 .idKategori = 1,
                                                                 .hargaMobil = 150000,
                                                                 .hargaMotor = 75000,
                                                                 .nilaiKomisi = 10}));
               })
            << satuBaris(R"({"name":"Tune up","category_id":1,"price_car":150000,
                   "price_moto":75000,"commission_type":"persen","commission_value":10.0})");

        QTest::newRow("booking baru")
            << QByteArray("POST") << "/bookings" << Kirim([](LayananUji &u) {
                   u.rute("POST", QStringLiteral("/bookings"),
                          Jawaban::data(R"({"code":"BKG-1"})"));
                   // The flat form is sent as two nested objects, `vehicle` and `customer`. The
                   // complaint is trimmed and the date written as year, month, day.
                   tunggu(booking_api::bookingRepo()->buat({.tanggal = QDate(2026, 3, 14),
                                                            .jam = QStringLiteral("09:30"),
                                                            .keluhan = QStringLiteral(" Rem "),
                                                            .catatan = QStringLiteral("pagi"),
                                                            .plat = QStringLiteral("B 1 A"),
                                                            .jenis = JenisUnit::mobil,
                                                            .merek = QStringLiteral("Toyota"),
                                                            .model = QStringLiteral("Avanza"),
                                                            .tahun = 2019,
                                                            .namaPelanggan = QStringLiteral("Budi"),
                                                            .telepon = QStringLiteral("0812"),
                                                            .idTier = 2}));
               })
            << satuBaris(R"({"date":"2026-03-14","time":"09:30","complaint":"Rem","note":"pagi",
                   "vehicle":{"plate":"B 1 A","kind":"mobil","brand":"Toyota","model":"Avanza",
                   "year":2019},"customer":{"name":"Budi","phone":"0812","tier_id":2}})");

        QTest::newRow("jadwal booking")
            << QByteArray("PUT") << "/bookings/5" << Kirim([](LayananUji &u) {
                   u.rute("PUT", QStringLiteral("/bookings/5"), Jawaban::data("{}"));
                   // Note, time and complaint are three strings in a row, so swapping two of them
                   // would still compile. Their different values make such a swap show up in the
                   // body. The member names differ from those of a new booking: `booking_date`
                   // here, `date` there.
                   tunggu(booking_api::bookingRepo()->ubahJadwal(
                       5, QStringLiteral(" sore "), QStringLiteral("15:00"), QStringLiteral("Oli"),
                       QDate(2026, 3, 15)));
               })
            << satuBaris(R"({"booking_date":"2026-03-15","booking_time":"15:00",
                   "complaint_text":"Oli","note":"sore"})");

        QTest::newRow("uang muka")
            << QByteArray("POST") << "/deposits" << Kirim([](LayananUji &u) {
                   u.rute("POST", QStringLiteral("/deposits"),
                          Jawaban::data(R"({"id":3,"code":"DP-3","amount":150000})"));
                   // The payer's name is expected trimmed, and the percentage as the fraction it
                   // was given, 0.7.
                   tunggu(uang_muka_api::terimaUangMuka({.jumlah = 150000,
                                                         .metode = QStringLiteral("qris"),
                                                         .idAkunBank = 4,
                                                         .idWo = 77,
                                                         .namaPembayar = QStringLiteral(" Joko "),
                                                         .catatan = QStringLiteral("DP servis"),
                                                         .persenMdr = 0.7}));
               })
            << satuBaris(R"({"amount":150000,"method":"qris","bank_account_id":4,"wo_id":77,
                   "payer_name":"Joko","note":"DP servis","mdr_percent":0.7})");

        QTest::newRow("tutup kas")
            << QByteArray("POST") << "/cash-sessions/close" << Kirim([](LayananUji &u) {
                   // The current session has a route as well, so that reading it is answered
                   // instead of ending in a 404. Its id, 12, is not part of the closing body.
                   u.rute("GET", QStringLiteral("/cash-sessions/current"),
                          Jawaban::data(R"({"id":12,"opening_cash":500000,"sale_count":0,
                                            "cash_out":0,"cash_return":0})"));
                   u.rute("POST", QStringLiteral("/cash-sessions/close"), Jawaban::data("{}"));
                   // The note comes first in the call, the counted cash first in the body.
                   tunggu(shift_api::aksiTutupShift(QStringLiteral("Selisih receh"), 480000));
               })
            << satuBaris(R"({"closing_cash":480000,"note":"Selisih receh"})");
    }
    void badanTerkirim() {
        QFETCH(QByteArray, metode);
        QFETCH(QString, jalur);
        QFETCH(Kirim, kirim);
        QFETCH(QByteArray, harapan);
        // Cleared right before sending, so that only this row's requests are in the log, not those
        // of an earlier row or of the table's preparation.
        u.server.bersihkanLog();
        kirim(u);
        // The write alone: a reload after it may read the same path.
        QList<QByteArray> badan;
        // The work order row shows the need for the method: a GET and a PUT may both concern one
        // work order, and only the PUT carries the body under test.
        for (const PermintaanTercatat &p : u.log(jalur))
            if (p.metode == metode)
                badan.append(p.badan);
        // The whole list is compared with a list of one, so a write that was not sent, or was sent
        // twice, fails as well as a wrong body. The bytes must match exactly, including the order
        // of the members.
        QCOMPARE(badan, QList<QByteArray>{harapan});
    }
};

// The requests need an event loop but no windows, so the test runs on a QCoreApplication and needs
// no display.
QTEST_GUILESS_MAIN(UjiBadanPermintaan)
#include "badan_permintaan_test.moc"
