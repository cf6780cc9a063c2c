// The cashier's server calls against the loopback server: the shop settings and
// the shop identity they carry, discount reasons, payment references, vouchers,
// the customer search, and the sale body and its post, journalled while in doubt.

#include "data/api/kasir_api.h"
#include "data/api/sesi.h"
#include "data/contoh/mock_kasir.h"
#include "data/keadaan/nota_draft.h"
#include "data/keadaan/transaksi_state.h"
#include "data/ragu/jurnal_ragu.h"
#include "support/baca_uji.h"
#include "support/json_uji.h"
#include "support/jurnal_uji.h"
#include "support/uji_api.h"
#include "utils/json_baca.h"

#include <QDir>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QSet>
#include <QSignalSpy>
#include <QTest>
#include <memory>

using namespace uji;

using Nota = std::shared_ptr<NotaDraft>;

// QTest moves the columns of the data tables through the meta-type system, so a type used in
// addColumn and QFETCH is declared here. The macro specialises a Qt template and has to stand at
// file scope, outside the anonymous namespace and the test class.
Q_DECLARE_METATYPE(TokoServer)
Q_DECLARE_METATYPE(mock_kasir::IdentitasToko)
Q_DECLARE_METATYPE(Pembayaran)
Q_DECLARE_METATYPE(DiskonManual)
Q_DECLARE_METATYPE(HasilBayar)
Q_DECLARE_METATYPE(Nota)
Q_DECLARE_METATYPE(std::optional<qint64>)
Q_DECLARE_METATYPE(uji::Jawaban)

namespace {

// The fixed clock of the run, given to the client in initTestCase. A sale whose reply has no
// readable payment time is expected to carry exactly this moment, so the result does not depend on
// when the test runs. It is built as local time.
const QDateTime jamUji(QDate(2026, 3, 14), QTime(10, 0));

// The identity that init() puts back before each test. Its values differ from those the replies
// carry, so a field that was kept can be told from one that was written. The tax is 10 for the
// same reason: a reply without tax_percent leads to 11, not 10.
const mock_kasir::IdentitasToko identitasAwal{
    .namaToko = QStringLiteral("Bengkel Lama"),
    .alamatToko = QStringLiteral("Jl. Lama 1"),
    .teleponToko = QStringLiteral("021-000"),
    .footerStruk = QStringLiteral("Footer lama"),
    .npwpToko = QStringLiteral("01.000"),
    .pajakPersen = 10,
};

// Parses a fixture written in this file. It returns a value, so QVERIFY, which leaves a void
// function, cannot be used here. A malformed fixture aborts the whole run through qFatal, because
// a test that went on with an empty object could pass for the wrong reason.
QJsonObject objekDari(const QByteArray &json) {
    QJsonParseError galat;
    const QJsonDocument d = QJsonDocument::fromJson(json, &galat);
    // Valid JSON is not enough: fromJson also accepts a list at the top level, and object() would
    // then quietly give an empty object.
    if (galat.error != QJsonParseError::NoError || !d.isObject())
        qFatal("JSON uji rusak: %s", json.constData());
    return d.object();
}

// Builds the full switch table with all five methods present, the listed ones off. QMap equality
// compares keys as well as values, so a method missing from the parsed map counts as a difference.
// For example, metodeKecuali({kartu}) holds kartu as false and the other four as true.
QMap<MetodeBayar, bool> metodeKecuali(const QList<MetodeBayar> &mati = {}) {
    QMap<MetodeBayar, bool> hasil;
    for (const MetodeBayar m : {MetodeBayar::tunai, MetodeBayar::qris, MetodeBayar::kartu,
                                MetodeBayar::transfer, MetodeBayar::tempo})
        hasil.insert(m, !mati.contains(m));
    return hasil;
}

// Compares field by field so that a failure names the field. QCOMPARE returns from this helper and
// not from the calling test: the failure is recorded, but the caller's next statements still run.
// The same holds for the other overloads.
void samakan(const mock_kasir::IdentitasToko &a, const mock_kasir::IdentitasToko &b) {
    QCOMPARE(a.namaToko, b.namaToko);
    QCOMPARE(a.alamatToko, b.alamatToko);
    QCOMPARE(a.teleponToko, b.teleponToko);
    QCOMPARE(a.footerStruk, b.footerStruk);
    QCOMPARE(a.npwpToko, b.npwpToko);
    QCOMPARE(a.pajakPersen, b.pajakPersen);
}

void samakan(const Pelanggan &a, const Pelanggan &b) {
    QCOMPARE(a.kunci, b.kunci);
    QCOMPARE(a.nama, b.nama);
    QCOMPARE(a.telepon, b.telepon);
    QCOMPARE(a.tier, b.tier);
    QCOMPARE(a.diskonPersen, b.diskonPersen);
    QCOMPARE(a.idApi, b.idApi);
}

// The label, voucher code and reason id are optionals and are compared as such. An absent code and
// an empty one therefore differ here, whereas rupa() folds them together.
void samakan(const DiskonManual &a, const DiskonManual &b) {
    QCOMPARE(a.mode, b.mode);
    QCOMPARE(a.nilai, b.nilai);
    QCOMPARE(a.cakupan, b.cakupan);
    QCOMPARE(a.labelAlasan, b.labelAlasan);
    QCOMPARE(a.kodeVoucher, b.kodeVoucher);
    QCOMPARE(a.idAlasan, b.idAlasan);
}

// Leaves out the recorded total and change, so expected values used with it need not set them.
// hasilBayarTotalKembalian checks those two.
void samakan(const HasilBayar &a, const HasilBayar &b) {
    QCOMPARE(a.id, b.id);
    QCOMPARE(a.kode, b.kode);
    QCOMPARE(a.waktuBayar, b.waktuBayar);
    // QDateTime equality looks at the instant, so 03:05 UTC and 10:05 at UTC+7 compare equal. The
    // time spec is checked apart from that, because a payment time left in UTC would pass the
    // comparison above and still show the wrong hour.
    QCOMPARE(a.waktuBayar.timeSpec(), Qt::LocalTime);
    QCOMPARE(a.catatanServis, b.catatanServis);
}

// True when the task fails with GalatBaca; any other outcome fails the test.
template <typename T> bool gagalBaca(QCoro::Task<T> t) {
    try {
        // The result is dropped, since the way the task ends is all that counts. The task is taken
        // by value and moved on, so it is used up by this one wait.
        tunggu(std::move(t));
    } catch (const GalatBaca &) {
        return true;
    } catch (...) {
    }
    // Reached both after a normal result and after an exception of another type, so a QVERIFY
    // around the call fails in either case.
    return false;
}

// A reply that is a lost connection and not an HTTP status. The client reports it as an
// ApiException with status 0 and code "jaringan", as bayarGagal checks, and a payment that ends
// this way stays in doubt.
Jawaban putus() {
    Jawaban j;
    j.gangguan = Gangguan::putus;
    return j;
}

// Bills of the sale-body table.

ItemKatalog part(qint64 id, const char *nama, qint64 harga) {
    // The key is derived from the id, so two calls with the same id describe the same catalogue
    // item. notaLengkap relies on this to get one line with quantity 2 out of two additions.
    return {.kunci = QStringLiteral("p") + QString::number(id),
            .nama = QLatin1String(nama),
            .harga = harga,
            .id = id};
}

// The key "api-31" and the number 31 name the same customer in two forms. The sale body carries
// the number, as customer_id. The discount percentage is left at its default.
const Pelanggan budi{.kunci = QStringLiteral("api-31"),
                     .nama = QStringLiteral("Budi"),
                     .telepon = QStringLiteral("0812"),
                     .tier = QStringLiteral("Gold"),
                     .idApi = 31};

// A mobil bill with every kind of line, a customer, a reasoned bill discount and
// a saved-bill link.
Nota notaLengkap() {
    Nota n(NotaDraft::langsung());
    // Has to be set for the body to say "mobil": the bills here that leave the unit alone go out
    // with vehicle_kind "motor".
    n->setUnit(JenisUnit::mobil);
    // A line typed by hand has no catalogue id, so the body sends its name and price together with
    // "id":null and "manual":true. The quantity 1.5 is the fraction that qtyDiKawat looks for.
    n->tambahManual(60000, JenisItem::jasa, QStringLiteral("Servis CVT"), 1.5);
    // Line discounts are addressed by position, so the order of the calls matters: index 0 is the
    // manual line because it was added first.
    n->setDiskonBaris(0, ModeDiskon::persen, 10);
    n->tambah(part(12, "Oli mesin", 45000));
    // Adding the same part again raises the quantity of its line and opens no new one. The oil
    // therefore stays at index 1 with quantity 2, which is the line the next discount goes to.
    n->tambah(part(12, "Oli mesin", 45000));
    n->setDiskonBaris(1, ModeDiskon::rupiah, 5000);
    ItemKatalog kampas = part(20, "Kampas rem", 48000);
    kampas.hargaList = 50000;
    // The part brings its own discount. In the body these three fields become "dd":1 with
    // discount_type "persen" and discount_value 5, in the same members that a discount set by the
    // cashier uses on other lines.
    kampas.dd = true;
    kampas.ddTipe = QStringLiteral("persen");
    kampas.ddNilai = 5;
    n->tambah(kampas);
    // A package with a single component. Its share of 25000 is the gross 30000 less the discount
    // of 5000. The body sends the component's id 5 with package_id 77 and quantity 1, and neither
    // price nor discount.
    n->tambahPaket({.id = 77,
                    .nama = QStringLiteral("Paket servis"),
                    .komponen = {{.jenis = JenisItem::jasa,
                                  .id = 5,
                                  .nama = QStringLiteral("Ganti oli"),
                                  .qty = 1,
                                  .hargaSatuan = 30000,
                                  .kotor = 30000,
                                  .porsi = 25000,
                                  .diskon = 5000}}});
    n->setPelanggan(budi);
    // A reason has a label for people and an id for the server. Of the two, the body carries
    // reason_id 4, while rupa() reads both, so a bill brought back from the journal must have kept
    // the label too.
    n->setDiskon(DiskonManual{.mode = ModeDiskon::rupiah,
                              .nilai = 10000,
                              .cakupan = CakupanDiskon::part,
                              .labelAlasan = QStringLiteral("Pelanggan setia"),
                              .idAlasan = 4});
    // Links the bill to saved bill 55. The body sends the number as draft_id and leaves the label
    // out.
    n->pasangDraft(55, QStringLiteral("Meja 2"));
    return n;
}

// One part line, no customer; `diskon` as the bill discount.
Nota notaSatuPart(std::optional<DiskonManual> diskon = std::nullopt) {
    // Without an argument the discount is set to nullopt, and the body then has no "discount"
    // member. A discount with a voucher code goes out as "voucher_code" instead of a "discount"
    // object.
    Nota n(NotaDraft::langsung());
    n->tambah(part(12, "Oli mesin", 45000));
    n->setDiskon(diskon);
    return n;
}

Nota notaWo() {
    // A bill that comes from a work order. Its body names the order through wo_id 901 and leaves
    // out lines, vehicle_kind and customer_id, although the bill itself has a line and a customer.
    Nota n(NotaDraft::dariWo({.kode = QStringLiteral("WO-0901"),
                              .plat = QStringLiteral("B 1234 XYZ"),
                              .kendaraan = QStringLiteral("Avanza"),
                              .pelanggan = QStringLiteral("Budi"),
                              .items = {{.nama = QStringLiteral("Tune up"),
                                         .jenis = JenisItem::jasa,
                                         .qty = 1,
                                         .harga = 150000,
                                         .diskon = 10000}},
                              .id = 901,
                              .idPelanggan = 31}));
    // The scope and the reason are left at their defaults, which the body writes out as
    // "scope":"all" and "reason_id":null.
    n->setDiskon(DiskonManual{.mode = ModeDiskon::persen, .nilai = 5});
    return n;
}

// Both constants pair a text key with a numeric id. The body carries the id, as bank_account_id 4
// and edc_machine_id 2; the bank name and the machine label stay behind.
const AkunBank akunBca{.kunci = QStringLiteral("api-4"), .bank = QStringLiteral("BCA"), .id = 4};
const MesinEdc edcBri{.kunci = QStringLiteral("api-2"), .label = QStringLiteral("BRI"), .id = 2};

// What the screen and the receipt read of a bill, line by line: its lines as shown, its
// total, customer, discount, vehicle kind and links.
QStringList rupa(const NotaDraft &n) {
    // Turns a bill into text so that two bills can be compared with one QCOMPARE, which then
    // points to the first differing entry. Missing ids become -1, a missing package 0 and missing
    // texts an empty string, so this view cannot tell an absent text from an empty one.
    QStringList r;
    // Passing the strings to one arg() call fills the markers in a single pass. With chained
    // calls, an item name that contains something like %2 would be taken for a marker and filled
    // in turn.
    for (const ItemNota &b : n.items())
        r << QStringLiteral("%1 %2 %3x%4 id%5 -%6 %7 m%8 p%9")
                 .arg(b.nama, work_order::kodeJenis(b.jenis), QString::number(b.harga),
                      QString::number(b.qty), QString::number(b.id.value_or(-1)),
                      QString::number(b.diskon()), b.labelDiskon().value_or(QString()),
                      QString::number(b.manual), QString::number(b.paketId.value_or(0)));
    const TotalNota t = n.total();
    // Chaining is fine for this entry because the values are numbers and cannot bring in a marker
    // of their own.
    r << QStringLiteral("total %1 %2 %3 %4 %5 %6")
             .arg(t.subtotalJasa)
             .arg(t.subtotalPart)
             .arg(t.diskonOtomatis)
             .arg(t.diskonManual)
             .arg(t.pajak)
             .arg(t.total);
    // The entry is added just for a bill with a customer. A bill that lost its customer on the way
    // gives a shorter list, which already differs in size.
    if (const std::optional<Pelanggan> &p = n.pelanggan())
        r << QStringLiteral("pelanggan %1 %2 %3 %4 %5 %6")
                 .arg(p->kunci, p->nama, p->telepon, p->tier, QString::number(p->diskonPersen),
                      QString::number(p->idApi.value_or(-1)));
    if (const std::optional<DiskonManual> &d = n.diskonManual())
        r << QStringLiteral("diskon %1 %2 %3 %4 %5 %6")
                 .arg(kasir::kodeModeDiskon(d->mode), QString::number(d->nilai),
                      kasir::kodeCakupan(d->cakupan), d->labelAlasan.value_or(QString()),
                      d->kodeVoucher.value_or(QString()),
                      QString::number(d->idAlasan.value_or(-1)));
    // These three entries are present for any bill, so a lost work order or draft link shows up as
    // a changed entry with -1 in it.
    r << QStringLiteral("unit ") + kasir::kodeUnit(n.unit())
      << QStringLiteral("wo %1 %2 %3")
             .arg(n.kodeWo().value_or(QString()), QString::number(n.woId().value_or(-1)),
                  n.label().value_or(QString()))
      << QStringLiteral("draf %1 %2")
             .arg(QString::number(n.draftId().value_or(-1)), n.draftLabel().value_or(QString()));
    return r;
}

using Pembuat = Nota (*)();

} // namespace

// Stands apart from the other declarations because the alias is defined inside the anonymous
// namespace above. A table can thus carry the way to build a bill in place of a built one.
Q_DECLARE_METATYPE(Pembuat)

class UjiKasirApi : public QObject {
    Q_OBJECT
    KlienUji k{QStringLiteral("Brenvik POS uji kasir_api")};

    // The same constant registers a route and filters the request log, so a test cannot answer one
    // path and count requests on another.
    const QString jalurToko = QStringLiteral("/shop");
    const QString jalurRef = QStringLiteral("/payment-refs");
    const QString jalurJual = QStringLiteral("/sales");

private Q_SLOTS:
    // Runs once. If the check in it fails, QTest skips the test functions, which is intended:
    // expected payment times are written in local time, 03:05 UTC being 10:05, and would mean
    // nothing in another zone.
    void initTestCase() {
        QVERIFY(zonaWaktu);
        k.sekarang = jamUji;
        k.simpanPasangan(3600);
        // The user and the branch are set once for the run; init() does not set them again. A test
        // that changed the active user would have to restore it itself.
        sesi::penggunaAktif().setel(
            Pengguna{.nama = QStringLiteral("Rina"), .cabang = QStringLiteral("Pusat")});
    }

    // Runs before each row of a table, not once per function. QTest has already called the _data
    // function by then, so objects built there, such as the bills of badanBayar, came into being
    // before this reset.
    void init() {
        // Several tests count journal entries exactly, and an entry left by an earlier row would
        // also be offered when a bill is brought back.
        uji::jurnalKosong();
        k.server.bersihkanLog();
        mock_kasir::setelIdentitas(identitasAwal);
        // Empty means that no settings have been loaded yet. muatTokoTanpaKlien depends on this,
        // since it checks that the holder is still empty.
        kasir_api::tokoServer().setel(std::nullopt);
    }

    // The shop settings.

    void tokoDariJson_data() {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<TokoServer>("harapan");
        // The expected value sets no tax and so takes the default of the type, 11 by the row's
        // name.
        QTest::newRow("kosong: pajak 11, semua metode")
            << QByteArray("{}") << TokoServer{.metode = metodeKecuali()};
        // A method is switched off by the JSON value false and nothing else here: 1, the text
        // "false" and null leave qris, transfer and tempo on, while card goes off. The account id
        // 7.9 is cut to 7, not rounded to 8.
        QTest::newRow("lengkap")
            << QByteArray(R"({"name":"Bengkel A","address":"Jl. B","phone":"021","tax_percent":12.5,
                "cash_account_id":7.9,
                "methods":{"cash":true,"qris":1,"card":false,"transfer":"false","tempo":null}})")
            << TokoServer{.nama = QStringLiteral("Bengkel A"),
                          .alamat = QStringLiteral("Jl. B"),
                          .telepon = QStringLiteral("021"),
                          .pajakPersen = 12.5,
                          .metode = metodeKecuali({MetodeBayar::kartu}),
                          .idAkunKas = 7};
        QTest::newRow("null berarti tidak ada")
            << QByteArray(R"({"name":null,"tax_percent":null,"cash_account_id":null,
                "methods":null})")
            << TokoServer{.metode = metodeKecuali()};
        // A tax of 0 is a real setting and must not fall back to the default of 11, unlike null in
        // the row before.
        QTest::newRow("pajak nol, semua mati")
            << QByteArray(R"({"tax_percent":0,"methods":{"cash":false,"qris":false,
                "card":false,"transfer":false,"tempo":false}})")
            << TokoServer{.pajakPersen = 0,
                          .metode = metodeKecuali({MetodeBayar::tunai, MetodeBayar::qris,
                                                   MetodeBayar::kartu, MetodeBayar::transfer,
                                                   MetodeBayar::tempo})};
    }
    void tokoDariJson() {
        QFETCH(QByteArray, json);
        QFETCH(TokoServer, harapan);
        const TokoServer t = kasir_api::tokoDariJson(objekDari(json));
        QCOMPARE(t.nama, harapan.nama);
        QCOMPARE(t.alamat, harapan.alamat);
        QCOMPARE(t.telepon, harapan.telepon);
        QCOMPARE(t.pajakPersen, harapan.pajakPersen);
        // Compares the whole map, so a method that is missing from the parsed settings fails as
        // much as one with the wrong switch.
        QCOMPARE(t.metode, harapan.metode);
        QCOMPARE(t.idAkunKas, harapan.idAkunKas);
    }

    // Each row has one member of the wrong type and nothing else. Absent or null members have
    // defaults, but a value of another type is refused. The same goes for "methods" itself, which
    // must be an object even though the values inside it are read loosely.
    void tokoDariJsonGagal_data() {
        QTest::addColumn<QByteArray>("json");
        QTest::newRow("nama angka") << QByteArray(R"({"name":5})");
        QTest::newRow("alamat boolean") << QByteArray(R"({"address":true})");
        QTest::newRow("telepon objek") << QByteArray(R"({"phone":{}})");
        QTest::newRow("pajak teks") << QByteArray(R"({"tax_percent":"11"})");
        QTest::newRow("akun kas teks") << QByteArray(R"({"cash_account_id":"4"})");
        QTest::newRow("methods daftar") << QByteArray(R"({"methods":[]})");
        QTest::newRow("methods boolean") << QByteArray(R"({"methods":false})");
    }
    void tokoDariJsonGagal() {
        QFETCH(QByteArray, json);
        QVERIFY_THROWS_EXCEPTION(GalatBaca, kasir_api::tokoDariJson(objekDari(json)));
    }

    // The rows show three sources for the identity: the branch's values, the shop's values, and
    // what was there before. Which one is used depends on what the reply leaves blank, and the
    // choice is made field by field except where the shop's name is empty.
    void muatTokoMenulisIdentitas_data() {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<mock_kasir::IdentitasToko>("harapan");
        // Filled branch values win over the shop's and are trimmed at both ends, the tab before
        // the phone number included. The line break inside the footer is kept, since it is part of
        // the text.
        QTest::newRow("nilai cabang dirapikan")
            << QByteArray(R"({"name":"Pusat","address":"Jl. Pusat","phone":"021-1",
                "branch_name":"  Cabang Timur ","branch_address":" Jl. Timur 2 ",
                "branch_phone":"\t0812 ","receipt_footer":"  Terima kasih\nDatang lagi  ",
                "npwp":" 02.111 ","tax_percent":12.5})")
            << mock_kasir::IdentitasToko{"Cabang Timur", "Jl. Timur 2",
                                         "0812",         "Terima kasih\nDatang lagi",
                                         "02.111",       12.5};
        // A branch value that is blank, null or absent gives way to the shop's, which is taken as
        // it stands: "  Pusat " keeps its spaces. A blank footer leaves the old footer in place,
        // whereas a missing npwp clears the old one and a missing tax becomes 11.
        QTest::newRow("cabang kosong: nilai toko apa adanya, tanpa npwp")
            << QByteArray(R"({"name":"  Pusat ","address":"Jl. Pusat","phone":"021-1",
                "branch_name":"   ","branch_address":null,"receipt_footer":"   "})")
            << mock_kasir::IdentitasToko{"  Pusat ", "Jl. Pusat", "021-1", "Footer lama", "", 11};
        // With an empty shop name, the name, address and phone all stay as they were, even though
        // the reply has branch values for each. The tax number and the tax of 0 are still written.
        QTest::newRow("nilai toko kosong menjaga identitas")
            << QByteArray(R"({"name":"","branch_name":"Cabang","branch_address":"Jl. C",
                "branch_phone":"0813","npwp":"03.1","tax_percent":0})")
            << mock_kasir::IdentitasToko{"Bengkel Lama", "Jl. Lama 1", "021-000",
                                         "Footer lama",  "03.1",       0};
    }
    void muatTokoMenulisIdentitas() {
        QFETCH(QByteArray, data);
        QFETCH(mock_kasir::IdentitasToko, harapan);
        k.rute("GET", jalurToko, Jawaban::data(data));
        // The holder is set last: its listeners find the identity already written.
        QObject konteks;
        QStringList namaSaatDiberitahu;
        // The listener notes the shop name at the moment it is told. If the holder were set before
        // the identity, it would note "Bengkel Lama" and the comparison below would fail.
        kasir_api::tokoServer().dengar(&konteks,
                                       [&] { namaSaatDiberitahu << mock_kasir::namaToko(); });

        tunggu(kasir_api::muatToko(k.klien.get()));

        samakan(mock_kasir::identitas(), harapan);
        // The holder must contain what tokoDariJson reads from the same reply. The branch values
        // shape the identity alone and do not alter the settings held here.
        QCOMPARE(kasir_api::tokoServer().nilai(),
                 std::optional<TokoServer>(kasir_api::tokoDariJson(objekDari(data))));
        // A list with one name checks two things at once: the listener saw the new identity, and
        // it was told exactly once.
        QCOMPARE(namaSaatDiberitahu, QStringList{harapan.namaToko});
        const QList<PermintaanTercatat> log = k.log(jalurToko);
        QCOMPARE(log.size(), 1);
        QCOMPARE(log.first().metode, QByteArray("GET"));
        QCOMPARE(log.first().kueri, QString());
    }

    // A load that fails anywhere changes nothing, and the caller never hears of it.
    void muatTokoGagalTakMengubahApaPun_data() {
        // Most rows with an object pair the broken member with a good name and a tax of 12. Were
        // the identity or the holder written while reading, 12 would replace the old 10 and show
        // that the load had stopped halfway.
        QTest::addColumn<Jawaban>("jawaban");
        QTest::newRow("ditolak server")
            << Jawaban::galat(500, QStringLiteral("galat"), QStringLiteral("Galat."));
        QTest::newRow("koneksi putus") << putus();
        QTest::newRow("data daftar") << Jawaban::data("[]");
        QTest::newRow("tanpa data") << Jawaban::data("null");
        QTest::newRow("nama angka") << Jawaban::data(R"({"name":5,"tax_percent":12})");
        QTest::newRow("methods bukan objek")
            << Jawaban::data(R"({"name":"A","tax_percent":12,"methods":true})");
        QTest::newRow("pajak teks") << Jawaban::data(R"({"name":"A","tax_percent":"12"})");
        QTest::newRow("nama cabang angka")
            << Jawaban::data(R"({"name":"A","tax_percent":12,"branch_name":5})");
        QTest::newRow("footer angka")
            << Jawaban::data(R"({"name":"A","tax_percent":12,"receipt_footer":1})");
        QTest::newRow("npwp angka") << Jawaban::data(R"({"name":"A","tax_percent":12,"npwp":1})");
    }
    void muatTokoGagalTakMengubahApaPun() {
        QFETCH(Jawaban, jawaban);
        const TokoServer lama{.nama = QStringLiteral("Toko lama"), .metode = metodeKecuali()};
        // Set before the listener is attached, so that this change is not counted and the counter
        // can be expected to stay at 0.
        kasir_api::tokoServer().setel(lama);
        k.rute("GET", jalurToko, jawaban);
        QObject konteks;
        int pemberitahuan = 0;
        kasir_api::tokoServer().dengar(&konteks, [&] { ++pemberitahuan; });

        // The wait itself is a check: an exception that came out of the load would end the test
        // here as a failure.
        tunggu(kasir_api::muatToko(k.klien.get()));

        // Shows that the load did reach the server, since a load that did nothing would pass the
        // checks below as well. The number of requests is left open for failures.
        QVERIFY(!k.log(jalurToko).isEmpty());
        samakan(mock_kasir::identitas(), identitasAwal);
        QCOMPARE(kasir_api::tokoServer().nilai(), std::optional<TokoServer>(lama));
        QCOMPARE(pemberitahuan, 0);
    }

    // A null client is a valid call that does nothing. The route still has a good reply ready, so
    // if a request were sent after all, it would show in the log and in the identity.
    void muatTokoTanpaKlien() {
        k.rute("GET", jalurToko, Jawaban::data(R"({"name":"Baru","tax_percent":12})"));
        tunggu(kasir_api::muatToko(nullptr));
        QVERIFY(k.server.log().isEmpty());
        samakan(mock_kasir::identitas(), identitasAwal);
        QVERIFY(!kasir_api::tokoServer().nilai());
    }

    // Both holders are filled first and the listeners attached afterwards. Each counter then sees
    // the clearing alone and must end at exactly 1.
    void bersihkanDataKasir() {
        kasir_api::tokoServer().setel(TokoServer{.nama = QStringLiteral("A")});
        transaksi_state::daftarTransaksi().setel({Transaksi{.kode = QStringLiteral("INV-1")}});
        QObject konteks;
        int tokoBerubah = 0;
        int daftarBerubah = 0;
        kasir_api::tokoServer().dengar(&konteks, [&] { ++tokoBerubah; });
        transaksi_state::daftarTransaksi().dengar(&konteks, [&] { ++daftarBerubah; });

        // The namespace is needed here: the test slot has the same name, and without the qualifier
        // the call would find the slot and run into itself.
        kasir_api::bersihkanDataKasir();

        QVERIFY(!kasir_api::tokoServer().nilai());
        QVERIFY(transaksi_state::daftarTransaksi().nilai().isEmpty());
        QCOMPARE(tokoBerubah, 1);
        QCOMPARE(daftarBerubah, 1);
        // The shop's identity outlives the session.
        samakan(mock_kasir::identitas(), identitasAwal);
    }

    // Discount reasons.

    void alasanDiskon() {
        // Two reasons share a label. The list that comes back has one entry for it, at the place
        // of the first but with the id of the last, 8. The id 4.9 is cut to 4.
        k.rute("GET", QStringLiteral("/discount-reasons"), Jawaban::data(R"([
            {"label":"Pelanggan setia","id":3},{"label":"Promo","id":4.9},
            {"label":"Pelanggan setia","id":8}])"));
        const QList<AlasanDiskon> hasil = tunggu(kasir_api::muatAlasanDiskonApi(*k.klien));
        QCOMPARE(hasil, (QList<AlasanDiskon>{{QStringLiteral("Pelanggan setia"), 8},
                                             {QStringLiteral("Promo"), 4}}));
        const QList<PermintaanTercatat> log = k.log(QStringLiteral("/discount-reasons"));
        QCOMPARE(log.size(), 1);
        QCOMPARE(log.first().metode, QByteArray("GET"));
    }

    // A reply of another shape is a reading failure, not an ApiException: the
    // dialog then simply offers no reasons.
    void alasanDiskonSalahBentuk_data() {
        // Both members of a reason are required, and one bad element makes the whole list
        // unreadable; the good ones are not returned without it.
        QTest::addColumn<QByteArray>("data");
        QTest::newRow("objek") << QByteArray(R"({"rows":[]})");
        QTest::newRow("elemen teks") << QByteArray(R"(["Promo"])");
        QTest::newRow("tanpa label") << QByteArray(R"([{"id":3}])");
        QTest::newRow("label angka") << QByteArray(R"([{"id":3,"label":3}])");
        QTest::newRow("tanpa id") << QByteArray(R"([{"label":"Promo"}])");
        QTest::newRow("id teks") << QByteArray(R"([{"id":"3","label":"Promo"}])");
    }
    void alasanDiskonSalahBentuk() {
        QFETCH(QByteArray, data);
        k.rute("GET", QStringLiteral("/discount-reasons"), Jawaban::data(data));
        QVERIFY(gagalBaca(kasir_api::muatAlasanDiskonApi(*k.klien)));
    }

    // Payment references.

    void refBayar() {
        // The first bank and the first machine have all their members. The second ones have little
        // more than an id and show the defaults.
        k.rute("GET", jalurRef, Jawaban::data(R"({
            "banks":[{"id":4,"bank":"BCA","account_no":"123","account_name":"PT Maju",
                      "qris_mdr_percent":0.7,"qris_mdr_min_amount":2.5},
                     {"id":9.8,"qris_mdr_min_amount":-2.5,"account_name":null}],
            "edc":[{"id":2,"label":"BRI","mdr_debit":0.5,"mdr_credit":1.8,
                    "mdr_debit_other":1,"mdr_credit_other":2.25},
                   {"id":3}]})"));
        const RefBayar r = tunggu(kasir_api::muatRefBayar(*k.klien));
        QCOMPARE(k.log(jalurRef).size(), 1);

        QCOMPARE(r.akunBank.size(), 2);
        const AkunBank &bca = r.akunBank[0];
        QCOMPARE(bca.kunci, QStringLiteral("api-4"));
        QCOMPARE(bca.bank, QStringLiteral("BCA"));
        QCOMPARE(bca.noRekening, QStringLiteral("123"));
        QCOMPARE(bca.namaRekening, QStringLiteral("PT Maju"));
        QCOMPARE(bca.id, 4);
        QCOMPARE(bca.qrisMdrPersen, 0.7);
        // Two rules for fractions meet in this reply: the minimum amount is rounded, 2.5 to 3 and
        // -2.5 to -3, while an id is cut, 9.8 to 9.
        QCOMPARE(bca.qrisMdrMin, 3); // halves away from zero
        const AkunBank &kosong = r.akunBank[1];
        // The key is built from the id after it was cut, so key and id agree.
        QCOMPARE(kosong.kunci, QStringLiteral("api-9"));
        QCOMPARE(kosong.id, 9);
        QCOMPARE(kosong.bank, QString());
        QCOMPARE(kosong.noRekening, QString());
        QCOMPARE(kosong.namaRekening, QString());
        QCOMPARE(kosong.qrisMdrPersen, 0.0);
        QCOMPARE(kosong.qrisMdrMin, -3);

        QCOMPARE(r.mesinEdc.size(), 2);
        const MesinEdc &bri = r.mesinEdc[0];
        QCOMPARE(bri.kunci, QStringLiteral("api-2"));
        QCOMPARE(bri.label, QStringLiteral("BRI"));
        QCOMPARE(bri.id, 2);
        QCOMPARE(bri.mdrDebit, 0.5);
        QCOMPARE(bri.mdrKredit, 1.8);
        QCOMPARE(bri.mdrDebitLain, 1.0);
        QCOMPARE(bri.mdrKreditLain, 2.25);
        const MesinEdc &polos = r.mesinEdc[1];
        QCOMPARE(polos.kunci, QStringLiteral("api-3"));
        // A machine without a label is called "EDC", so it still has a name to show. A bank
        // without a name gets an empty text instead.
        QCOMPARE(polos.label, QStringLiteral("EDC"));
        QCOMPARE(polos.mdrDebit + polos.mdrKredit + polos.mdrDebitLain + polos.mdrKreditLain, 0.0);
    }

    // "banks" and "edc" must both be present and be lists, even if empty. Inside them the id is
    // required, and the other members may be missing but not of another type. One bad element is
    // enough to refuse the whole reply.
    void refBayarTakTerbaca_data() {
        QTest::addColumn<QByteArray>("data");
        QTest::newRow("tanpa edc") << QByteArray(R"({"banks":[]})");
        QTest::newRow("tanpa banks") << QByteArray(R"({"edc":[]})");
        QTest::newRow("banks null") << QByteArray(R"({"banks":null,"edc":[]})");
        QTest::newRow("edc objek") << QByteArray(R"({"banks":[],"edc":{}})");
        QTest::newRow("bank bukan objek") << QByteArray(R"({"banks":[4],"edc":[]})");
        QTest::newRow("bank tanpa id") << QByteArray(R"({"banks":[{"bank":"BCA"}],"edc":[]})");
        QTest::newRow("id bank teks") << QByteArray(R"({"banks":[{"id":"4"}],"edc":[]})");
        QTest::newRow("nama bank angka") << QByteArray(R"({"banks":[{"id":4,"bank":1}],"edc":[]})");
        QTest::newRow("no rekening boolean")
            << QByteArray(R"({"banks":[{"id":4,"account_no":true}],"edc":[]})");
        QTest::newRow("persen qris teks")
            << QByteArray(R"({"banks":[{"id":4,"qris_mdr_percent":"0.7"}],"edc":[]})");
        QTest::newRow("minimal qris teks")
            << QByteArray(R"({"banks":[{"id":4,"qris_mdr_min_amount":"10"}],"edc":[]})");
        QTest::newRow("edc tanpa id") << QByteArray(R"({"banks":[],"edc":[{"label":"BRI"}]})");
        QTest::newRow("label angka") << QByteArray(R"({"banks":[],"edc":[{"id":2,"label":2}]})");
        QTest::newRow("mdr kredit teks")
            << QByteArray(R"({"banks":[],"edc":[{"id":2,"mdr_credit":"1"}]})");
        QTest::newRow("data daftar") << QByteArray("[]");
        QTest::newRow("tanpa data") << QByteArray("null");
    }
    // An unreadable reply comes out as an ApiException with status 0 and its own code. This
    // differs from the discount reasons, vouchers and customers, where the GalatBaca itself
    // reaches the caller.
    void refBayarTakTerbaca() {
        QFETCH(QByteArray, data);
        k.rute("GET", jalurRef, Jawaban::data(data));
        const ApiException e = galatApi(kasir_api::muatRefBayar(*k.klien));
        QCOMPARE(e.status, 0);
        QCOMPARE(e.code, QStringLiteral("respons_tidak_dikenal"));
        QCOMPARE(e.message, takTerbaca);
    }

    // A refusal keeps the server's status, code and message, so it can be told from a reply that
    // could not be read.
    void refBayarDitolak() {
        k.rute("GET", jalurRef,
               Jawaban::galat(409, QStringLiteral("cabang"), QStringLiteral("Cabang ditutup.")));
        const ApiException e = galatApi(kasir_api::muatRefBayar(*k.klien));
        QCOMPARE(e.status, 409);
        QCOMPARE(e.code, QStringLiteral("cabang"));
        QCOMPARE(e.message, QStringLiteral("Cabang ditutup."));
    }

    // Vouchers.

    void kueriVoucher_data() {
        // The code is trimmed and put in capitals before it is encoded. In "DISKON%2650" the %26
        // is the ampersand and 50 is the rest of the code; sent as it is, the ampersand would
        // start a new parameter. A subtotal of 0 is still sent.
        QTest::addColumn<QString>("kode");
        QTest::addColumn<qint64>("subtotal");
        QTest::addColumn<QString>("kueri");
        QTest::newRow("dirapikan, huruf besar, spasi jadi plus")
            << "  promo hemat " << qint64(150000) << "code=PROMO+HEMAT&subtotal=150000";
        QTest::newRow("ampersand dikodekan")
            << "diskon&50" << qint64(0) << "code=DISKON%2650&subtotal=0";
    }
    void kueriVoucher() {
        QFETCH(QString, kode);
        QFETCH(qint64, subtotal);
        QFETCH(QString, kueri);
        // The reply has to be a readable voucher, or the call would throw before the log is looked
        // at. Its contents play no part in this test.
        k.rute("GET", QStringLiteral("/vouchers/validate"),
               Jawaban::data(R"({"mode":"persen","value":10,"code":"X"})"));
        tunggu(kasir_api::validasiVoucherApi(*k.klien, kode, subtotal));
        const QList<PermintaanTercatat> log = k.log(QStringLiteral("/vouchers/validate"));
        QCOMPARE(log.size(), 1);
        QCOMPARE(log.first().metode, QByteArray("GET"));
        QCOMPARE(log.first().kueri, kueri);
    }

    void bacaVoucher_data() {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<DiskonManual>("harapan");
        // The expected discount leaves scope, reason and label at their defaults, because a
        // voucher reply fills in just the mode, the value and the code.
        const auto voucher = [](ModeDiskon m, qint64 nilai, const char *kode) {
            return DiskonManual{.mode = m, .nilai = nilai, .kodeVoucher = QLatin1String(kode)};
        };
        // The value 10.9 is cut to 10. The code kept is the server's "HEMAT10", not the "hemat10"
        // that the test asks with.
        QTest::newRow("persen, kode dari server")
            << QByteArray(R"({"mode":"persen","value":10.9,"code":"HEMAT10"})")
            << voucher(ModeDiskon::persen, 10, "HEMAT10");
        QTest::newRow("nominal") << QByteArray(R"({"mode":"nominal","value":25000,"code":"A"})")
                                 << voucher(ModeDiskon::rupiah, 25000, "A");
        // The mode is matched exactly: "persen" gives a percentage, and anything else tried here,
        // "Persen" and a missing mode included, gives an amount in rupiah. The 5 then means 5
        // rupiah and not 5 percent.
        QTest::newRow("huruf besar bukan persen")
            << QByteArray(R"({"mode":"Persen","value":5,"code":"B"})")
            << voucher(ModeDiskon::rupiah, 5, "B");
        QTest::newRow("tanpa mode")
            << QByteArray(R"({"value":5,"code":"C"})") << voucher(ModeDiskon::rupiah, 5, "C");
    }
    void bacaVoucher() {
        QFETCH(QByteArray, data);
        QFETCH(DiskonManual, harapan);
        k.rute("GET", QStringLiteral("/vouchers/validate"), Jawaban::data(data));
        samakan(tunggu(kasir_api::validasiVoucherApi(*k.klien, QStringLiteral("hemat10"), 1)),
                harapan);
    }

    // Unlike the mode, the value and the code have no default: a reply without either is a reading
    // failure.
    void voucherSalahBentuk_data() {
        QTest::addColumn<QByteArray>("data");
        QTest::newRow("tanpa nilai") << QByteArray(R"({"mode":"persen","code":"A"})");
        QTest::newRow("nilai teks") << QByteArray(R"({"mode":"persen","value":"5","code":"A"})");
        QTest::newRow("tanpa kode") << QByteArray(R"({"mode":"persen","value":5})");
        QTest::newRow("kode angka") << QByteArray(R"({"mode":"persen","value":5,"code":5})");
        QTest::newRow("data daftar") << QByteArray("[]");
    }
    void voucherSalahBentuk() {
        QFETCH(QByteArray, data);
        k.rute("GET", QStringLiteral("/vouchers/validate"), Jawaban::data(data));
        QVERIFY(gagalBaca(kasir_api::validasiVoucherApi(*k.klien, QStringLiteral("A"), 1)));
    }

    // A refused voucher keeps the message of the server, which is the text that tells the cashier
    // the reason.
    void voucherDitolak() {
        k.rute("GET", QStringLiteral("/vouchers/validate"),
               Jawaban::galat(409, QStringLiteral("voucher"),
                              QStringLiteral("Voucher sudah kedaluwarsa.")));
        const ApiException e =
            galatApi(kasir_api::validasiVoucherApi(*k.klien, QStringLiteral("LAMA"), 1));
        QCOMPARE(e.status, 409);
        QCOMPARE(e.code, QStringLiteral("voucher"));
        QCOMPARE(e.message, QStringLiteral("Voucher sudah kedaluwarsa."));
    }

    // Customers.

    void cariPelanggan() {
        // The id 12.7 and the discount 5.9 are cut to 12 and 5, and the key is made from the cut
        // id. A null phone becomes an empty text, and a null tier leaves the default tier of the
        // type.
        k.rute("GET", QStringLiteral("/customers"), Jawaban::data(R"([
            {"id":12.7,"name":"Budi","phone":"0812","tier":"Gold","discount_percent":5.9},
            {"id":3,"name":"Ani","phone":null,"tier":null}])"));
        const QList<Pelanggan> hasil =
            tunggu(kasir_api::cariPelangganApi(*k.klien, QStringLiteral("  budi & ani ")));
        // The search text is trimmed at the ends, its inner spaces become plus signs and the
        // ampersand is encoded, so it stays one parameter.
        QCOMPARE(k.log(QStringLiteral("/customers")).first().kueri,
                 QStringLiteral("q=budi+%26+ani"));
        QCOMPARE(hasil.size(), 2);
        samakan(hasil[0], Pelanggan{.kunci = QStringLiteral("api-12"),
                                    .nama = QStringLiteral("Budi"),
                                    .telepon = QStringLiteral("0812"),
                                    .tier = QStringLiteral("Gold"),
                                    .diskonPersen = 5,
                                    .idApi = 12});
        samakan(hasil[1], Pelanggan{.kunci = QStringLiteral("api-3"),
                                    .nama = QStringLiteral("Ani"),
                                    .telepon = QString(),
                                    .idApi = 3});
    }

    void pelangganSalahBentuk_data() {
        // The id and the name are required. Phone and discount may be missing, but a number for a
        // phone or a text for a percentage makes the whole list unreadable.
        QTest::addColumn<QByteArray>("data");
        QTest::newRow("objek") << QByteArray(R"({"rows":[]})");
        QTest::newRow("elemen angka") << QByteArray("[3]");
        QTest::newRow("tanpa nama") << QByteArray(R"([{"id":3}])");
        QTest::newRow("tanpa id") << QByteArray(R"([{"name":"Ani"}])");
        QTest::newRow("id teks") << QByteArray(R"([{"id":"3","name":"Ani"}])");
        QTest::newRow("telepon angka") << QByteArray(R"([{"id":3,"name":"Ani","phone":812}])");
        QTest::newRow("diskon teks")
            << QByteArray(R"([{"id":3,"name":"Ani","discount_percent":"5"}])");
    }
    void pelangganSalahBentuk() {
        QFETCH(QByteArray, data);
        k.rute("GET", QStringLiteral("/customers"), Jawaban::data(data));
        QVERIFY(gagalBaca(kasir_api::cariPelangganApi(*k.klien, QStringLiteral("a"))));
    }

    // The sale.

    void idPermintaan() {
        // The id is 24 lower-case hexadecimal digits, matched from start to end. The expression is
        // static, so it is compiled once.
        static const QRegularExpression bentuk(QStringLiteral("^[0-9a-f]{24}$"));
        QSet<QString> semua;
        for (int i = 0; i < 50; ++i) {
            const QString id = kasir_api::idPermintaanBaru();
            QVERIFY2(bentuk.match(id).hasMatch(), qPrintable(id));
            semua.insert(id);
        }
        // The set drops duplicates, so a size of 50 means that no id came twice.
        QCOMPARE(semua.size(), 50);
    }

    void badanBayar_data() {
        // A row holds everything the body is built from and then the expected text. The total and
        // the deposit are given by hand as arguments, so the numbers in a row need not follow from
        // the prices of its bill.
        QTest::addColumn<Nota>("nota");
        QTest::addColumn<std::optional<qint64>>("hariTempo");
        QTest::addColumn<Pembayaran>("bayar");
        QTest::addColumn<qint64>("total");
        QTest::addColumn<qint64>("uangMuka");
        QTest::addColumn<QList<qint64>>("idUangMuka");
        QTest::addColumn<QByteArray>("harapan");
        // The stream operator checks each value against the type of its column. A bare
        // std::nullopt or an empty brace has no such type, which is why these two typed empty
        // values exist.
        const std::optional<qint64> tanpaHari;
        const QList<qint64> tanpaId;

        // The cash sent is what was handed over, 300000. The change of 13000 that remains after
        // 287000 is not part of the body.
        QTest::newRow("nota langsung lengkap, tunai")
            << notaLengkap() << tanpaHari
            << Pembayaran{.metode = MetodeBayar::tunai, .jumlah = 300000, .kembalian = 13000}
            << qint64(287000) << qint64(0) << tanpaId
            << QByteArray(R"({"client_request_id":"ID1","draft_id":55,
                "lines":[
                  {"type":"jasa","id":null,"manual":true,"name":"Servis CVT","price":60000,
                   "qty":1.5,"discount_type":"persen","discount_value":10},
                  {"type":"part","id":12,"qty":2,"discount_type":"nominal","discount_value":5000},
                  {"type":"part","id":20,"qty":1,"dd":1,"discount_type":"persen",
                   "discount_value":5},
                  {"type":"jasa","id":5,"package_id":77,"qty":1}],
                "vehicle_kind":"mobil","customer_id":31,
                "discount":{"mode":"rupiah","value":10000,"scope":"part","reason_id":4},
                "expected_total":287000,
                "payment":{"method":"cash","tendered":300000}})");
        // The bank's share is sent as mdr_percent because the payment has its own value for it.
        // The next row has none, and the member is then absent, not 0.
        QTest::newRow("tanpa pelanggan, voucher, QRIS dengan potongan diubah")
            << notaSatuPart(DiskonManual{.mode = ModeDiskon::persen,
                                         .nilai = 10,
                                         .kodeVoucher = QStringLiteral("HEMAT10")})
            << tanpaHari
            << Pembayaran{.metode = MetodeBayar::qris,
                          .jumlah = 44955,
                          .akunBank = akunBca,
                          .mdrPersen = 0.7}
            << qint64(44955) << qint64(0) << tanpaId << QByteArray(R"({"client_request_id":"ID1",
                "lines":[{"type":"part","id":12,"qty":1}],"vehicle_kind":"motor",
                "customer_id":null,"voucher_code":"HEMAT10","expected_total":44955,
                "payment":{"method":"qris","bank_account_id":4,"mdr_percent":0.7}})");
        QTest::newRow("QRIS dengan potongan bawaan")
            << notaSatuPart() << tanpaHari
            << Pembayaran{.metode = MetodeBayar::qris, .jumlah = 49950, .akunBank = akunBca}
            << qint64(49950) << qint64(0) << tanpaId << QByteArray(R"({"client_request_id":"ID1",
                "lines":[{"type":"part","id":12,"qty":1}],"vehicle_kind":"motor",
                "customer_id":null,"expected_total":49950,
                "payment":{"method":"qris","bank_account_id":4}})");
        // The paid 135000 and the deposit of 20000 make up the total of 155000. The card type and
        // scope were not set and go out with their defaults, "debit" and "own".
        QTest::newRow("nota work order, kartu di mesin terpilih, uang muka sebagian")
            << notaWo() << tanpaHari
            << Pembayaran{.metode = MetodeBayar::kartu,
                          .jumlah = 135000,
                          .mesinEdc = edcBri,
                          .kartu4 = QStringLiteral("4321"),
                          .kodeApproval = QStringLiteral("A1B2")}
            << qint64(155000) << qint64(20000) << QList<qint64>{7}
            << QByteArray(R"({"client_request_id":"ID1","wo_id":901,
                "discount":{"mode":"persen","value":5,"scope":"all","reason_id":null},
                "expected_total":155000,"deposit":{"ids":[7],"amount":20000},
                "payment":{"method":"card","edc_machine_id":2,"card_last4":"4321",
                  "approval_code":"A1B2","card_type":"debit","card_scope":"own"}})");
        // Without a chosen machine, edc_machine_id is left out and not sent as null. The tempo
        // rows do the opposite with their missing members, so the two must not be treated alike.
        QTest::newRow("kartu tanpa mesin, kredit bank lain, potongan diubah")
            << notaSatuPart() << tanpaHari
            << Pembayaran{.metode = MetodeBayar::kartu,
                          .jumlah = 49950,
                          .kartu4 = QStringLiteral("9876"),
                          .kodeApproval = QStringLiteral("X9"),
                          .tipeKartu = QStringLiteral("credit"),
                          .cakupanKartu = QStringLiteral("other"),
                          .mdrPersen = 2.5}
            << qint64(49950) << qint64(0) << tanpaId << QByteArray(R"({"client_request_id":"ID1",
                "lines":[{"type":"part","id":12,"qty":1}],"vehicle_kind":"motor",
                "customer_id":null,"expected_total":49950,
                "payment":{"method":"card","card_last4":"9876","approval_code":"X9",
                  "card_type":"credit","card_scope":"other","mdr_percent":2.5}})");
        // The payment does hold a percentage of 1, but the body for a transfer ignores it. A value
        // left over from another method therefore does no harm.
        QTest::newRow("transfer tidak membawa potongan")
            << notaSatuPart() << tanpaHari
            << Pembayaran{.metode = MetodeBayar::transfer,
                          .jumlah = 49950,
                          .akunBank = akunBca,
                          .mdrPersen = 1}
            << qint64(49950) << qint64(0) << tanpaId << QByteArray(R"({"client_request_id":"ID1",
                "lines":[{"type":"part","id":12,"qty":1}],"vehicle_kind":"motor",
                "customer_id":null,"expected_total":49950,
                "payment":{"method":"transfer","bank_account_id":4}})");
        // Both tempo rows share this one bill through the pointer, so the test body must not
        // change the bill it fetches.
        Nota tempoBudi = notaSatuPart();
        tempoBudi->setPelanggan(budi);
        // The due date is not sent, just the number of days. An empty person in charge and a
        // missing order number both go out as null.
        QTest::newRow("tempo tanpa penanggung jawab dan PO")
            << tempoBudi << std::optional<qint64>(14)
            << Pembayaran{.metode = MetodeBayar::tempo,
                          .jumlah = 49950,
                          .jatuhTempo = jamUji.addDays(14),
                          .picTempo = QString()}
            << qint64(49950) << qint64(0) << tanpaId << QByteArray(R"({"client_request_id":"ID1",
                "lines":[{"type":"part","id":12,"qty":1}],"vehicle_kind":"motor",
                "customer_id":31,"expected_total":49950,
                "payment":{"method":"tempo","tempo_days":14,"tempo_pic":null,
                  "tempo_po_no":null}})");
        QTest::newRow("tempo lengkap, tanpa hari")
            << tempoBudi << tanpaHari
            << Pembayaran{.metode = MetodeBayar::tempo,
                          .jumlah = 49950,
                          .picTempo = QStringLiteral("Pak Dedi"),
                          .noPoTempo = QStringLiteral("PO-77")}
            << qint64(49950) << qint64(0) << tanpaId << QByteArray(R"({"client_request_id":"ID1",
                "lines":[{"type":"part","id":12,"qty":1}],"vehicle_kind":"motor",
                "customer_id":31,"expected_total":49950,
                "payment":{"method":"tempo","tempo_days":null,"tempo_pic":"Pak Dedi",
                  "tempo_po_no":"PO-77"}})");
        // The method set on the payment is cash, yet the body says "deposit", because the deposit
        // pays the whole total and lunasDariUangMuka is set. The ids keep the order they were
        // given in, 5 before 3, in both places.
        QTest::newRow("uang muka melunasi")
            << notaSatuPart() << tanpaHari
            << Pembayaran{.metode = MetodeBayar::tunai, .lunasDariUangMuka = true} << qint64(49950)
            << qint64(49950) << QList<qint64>{5, 3} << QByteArray(R"({"client_request_id":"ID1",
                "lines":[{"type":"part","id":12,"qty":1}],"vehicle_kind":"motor",
                "customer_id":null,"expected_total":49950,
                "deposit":{"ids":[5,3],"amount":49950},
                "payment":{"method":"deposit","deposit_ids":[5,3],"tendered":0}})");
        // After the deposit, 49950 - 20000 = 29950 is left to pay. The customer hands over 30000
        // and gets 50 back; the body has the 30000.
        QTest::newRow("uang muka sebagian, sisa tunai")
            << notaSatuPart() << tanpaHari
            << Pembayaran{.metode = MetodeBayar::tunai, .jumlah = 30000, .kembalian = 50}
            << qint64(49950) << qint64(20000) << QList<qint64>{5}
            << QByteArray(R"({"client_request_id":"ID1",
                "lines":[{"type":"part","id":12,"qty":1}],"vehicle_kind":"motor",
                "customer_id":null,"expected_total":49950,
                "deposit":{"ids":[5],"amount":20000},
                "payment":{"method":"cash","tendered":30000}})");
        // An amount without the ids it is drawn from is dropped. The row after the next shows the
        // other half: an id with an amount of 0 sends no deposit either.
        QTest::newRow("jumlah uang muka tanpa id tidak dikirim")
            << notaSatuPart() << tanpaHari
            << Pembayaran{.metode = MetodeBayar::tunai, .jumlah = 50000} << qint64(49950)
            << qint64(20000) << tanpaId << QByteArray(R"({"client_request_id":"ID1",
                "lines":[{"type":"part","id":12,"qty":1}],"vehicle_kind":"motor",
                "customer_id":null,"expected_total":49950,
                "payment":{"method":"cash","tendered":50000}})");
        // A total of 0 is not taken for a bill paid by deposit. Without the flag and with a
        // deposit of 0 it remains a cash payment with 0 handed over.
        QTest::newRow("total nol tanpa uang muka tetap tunai")
            << notaSatuPart(DiskonManual{.mode = ModeDiskon::persen, .nilai = 100}) << tanpaHari
            << Pembayaran{.metode = MetodeBayar::tunai} << qint64(0) << qint64(0)
            << QList<qint64>{5} << QByteArray(R"({"client_request_id":"ID1",
                "lines":[{"type":"part","id":12,"qty":1}],"vehicle_kind":"motor",
                "customer_id":null,
                "discount":{"mode":"persen","value":100,"scope":"all","reason_id":null},
                "expected_total":0,"payment":{"method":"cash","tendered":0}})");
    }
    void badanBayar() {
        QFETCH(Nota, nota);
        QFETCH(std::optional<qint64>, hariTempo);
        QFETCH(Pembayaran, bayar);
        QFETCH(qint64, total);
        QFETCH(qint64, uangMuka);
        QFETCH(QList<qint64>, idUangMuka);
        QFETCH(QByteArray, harapan);
        const json_tulis::Objek badan = kasir_api::susunBadanBayar(
            *nota, hariTempo, QStringLiteral("ID1"), bayar, total, uangMuka, idUangMuka);
        // The exact text: members in the documented order.
        QCOMPARE(badan.teks(), satuBaris(harapan));
    }

    // A whole quantity goes out as a JSON integer, a flat-rate time as a real.
    void qtyDiKawat() {
        // The payment, total and deposit are empty because the test looks at the lines alone.
        const QJsonObject badan = kasir_api::susunBadanBayar(*notaLengkap(), std::nullopt,
                                                             QStringLiteral("ID1"), {}, 0, 0, {})
                                      .objek();
        const QJsonArray baris = badan.value(u"lines").toArray();
        // The first line is the manual one with 1.5, the second the oil with 2. The variant's type
        // shows how the number is stored, which a comparison of values would hide, 2 and 2.0 being
        // equal.
        QCOMPARE(baris[0].toObject().value(u"qty").toVariant().typeId(), QMetaType::Double);
        QCOMPARE(baris[1].toObject().value(u"qty").toVariant().typeId(), QMetaType::LongLong);
    }

    // A saved bill comes back with whatever numbers the server holds: a whole quantity
    // or percentage beyond qint64 goes out as that number, not wrapped to a negative.
    void angkaRaksasaDiKawat() {
        // 1e19 lies above the largest qint64, about 9.22e18. Turning it into an integer merely
        // because it is whole would overflow, so it has to stay a real number on its way into the
        // body.
        const Nota n(NotaDraft::dariCart(objekDari(R"({"items":[{"type":"part","id":12,
            "price":1000,"qty":1e19,"discType":"persen","discValue":1e19}]})")));
        const QJsonObject baris =
            kasir_api::susunBadanBayar(*n, std::nullopt, QStringLiteral("ID1"), {}, 0, 0, {})
                .objek()
                .value(u"lines")[0]
                .toObject();
        QCOMPARE(baris.value(u"qty"), QJsonValue(1e19));
        QCOMPARE(baris.value(u"discount_value"), QJsonValue(1e19));
    }

    void bayarMengirimBadanApaAdanya() {
        k.rute("POST", jalurJual,
               Jawaban::data(R"({"id":501,"code":"INV-1","total":49950,"change":50})"));
        // The id is made once, outside the call that posts. That is the condition for a repeat to
        // carry the same id, which lets both posts be recognised as one sale.
        const QString id = kasir_api::idPermintaanBaru();
        const json_tulis::Objek badan = kasir_api::susunBadanBayar(
            *notaSatuPart(), std::nullopt, id, {.metode = MetodeBayar::tunai, .jumlah = 50000},
            49950, 0, {});
        tunggu(kasir_api::bayarApi(*k.klien, badan));
        tunggu(kasir_api::bayarApi(*k.klien, badan));
        const QList<PermintaanTercatat> log = k.log(jalurJual);
        QCOMPARE(log.size(), 2);
        for (const PermintaanTercatat &p : log) {
            QCOMPARE(p.metode, QByteArray("POST"));
            // Both requests have the bytes of the built body, so bayarApi neither adds members nor
            // makes an id of its own.
            QCOMPARE(p.badan, badan.teks());
            QCOMPARE(QJsonDocument::fromJson(p.badan).object().value(u"client_request_id"),
                     QJsonValue(id));
        }
    }

    // A posted payment is in the journal from before it leaves until a readable reply or a
    // refusal; after an unknown outcome it stays, and with it the bill as it was paid: a
    // bill brought back (also by a new process) shows the same lines, totals, customer and
    // links, and holds the same payment, body text and client request id included.
    void bayarTercatat_data() {
        // The column holds a function and not a bill. A bill in the table would keep one more
        // owner for the whole row, and the nota.reset() in the test would then not destroy it or
        // let go of its journal entry.
        QTest::addColumn<Pembuat>("buat");
        QTest::addColumn<Pembayaran>("bayar");
        QTest::addColumn<qint64>("uangMuka");
        QTest::addColumn<Jawaban>("jawaban");
        QTest::addColumn<bool>("ragu");
        const Jawaban terjawab = Jawaban::data(R"({"id":501,"code":"INV-1","total":1})");
        // Status 200, but the text is not JSON at all, so nobody can say whether the sale was
        // stored. This counts as doubt. In hasilBayar, by contrast, the server's reply can be read
        // as such and just the data in it is odd, and the sale counts as recorded.
        Jawaban html = Jawaban::json(200, "<html>Bad gateway</html>");
        QTest::newRow("lengkap, kartu, putus")
            << Pembuat(notaLengkap)
            << Pembayaran{.metode = MetodeBayar::kartu,
                          .jumlah = 287000,
                          .mesinEdc = edcBri,
                          .kartu4 = QStringLiteral("4321"),
                          .kodeApproval = QStringLiteral("A77"),
                          .tipeKartu = QStringLiteral("kredit"),
                          .cakupanKartu = QStringLiteral("other"),
                          .mdrPersen = 2.5}
            << qint64(0) << putus() << true;
        QTest::newRow("nota WO, tempo, balasan HTML")
            << Pembuat(notaWo)
            << Pembayaran{.metode = MetodeBayar::tempo,
                          .jumlah = 151050,
                          .jatuhTempo = QDateTime(QDate(2026, 4, 13), QTime(0, 0)),
                          .picTempo = QStringLiteral("Pak Andi"),
                          .noPoTempo = QStringLiteral("PO-9")}
            << qint64(0) << html << true;
        // The lambda captures nothing and can therefore become a plain function pointer. The
        // amount of 24955 is the total 44955 less the deposit of 20000.
        QTest::newRow("voucher, QRIS, uang muka, putus") << Pembuat([] {
            return notaSatuPart(DiskonManual{
                .mode = ModeDiskon::persen, .nilai = 10, .kodeVoucher = QStringLiteral("HEMAT10")});
        })
                                                         << Pembayaran{.metode = MetodeBayar::qris,
                                                                       .jumlah = 24955,
                                                                       .akunBank = akunBca,
                                                                       .mdrPersen = 0.7}
                                                         << qint64(20000) << putus() << true;
        QTest::newRow("terjawab") << Pembuat(notaLengkap)
                                  << Pembayaran{.metode = MetodeBayar::tunai, .jumlah = 300000}
                                  << qint64(0) << terjawab << false;
        // A refusal is a clear answer: nothing was sold, so the entry leaves the journal and the
        // bill is free again.
        QTest::newRow("ditolak") << Pembuat(notaLengkap)
                                 << Pembayaran{.metode = MetodeBayar::tunai, .jumlah = 300000}
                                 << qint64(0)
                                 << Jawaban::galat(409, QStringLiteral("total_changed"),
                                                   QStringLiteral("Berubah."))
                                 << false;
    }
    void bayarTercatat() {
        QFETCH(Pembuat, buat);
        Nota nota = buat();
        // Taken before the payment starts, as the reference for the bill that is brought back
        // later.
        const QStringList dibayar = rupa(*nota);
        QFETCH(Pembayaran, bayar);
        QFETCH(qint64, uangMuka);
        QFETCH(Jawaban, jawaban);
        QFETCH(bool, ragu);
        const QString jenis = QStringLiteral("penjualan");
        const TotalNota total = nota->total();
        // Built once and kept, because the bill, the journal and the repeated request are all
        // compared with it. The 30 days show in the tempo row; the deposit id 11 is added just
        // when there is a deposit, as an amount without ids would be dropped.
        const BayarRagu dikirim{kasir_api::susunBadanBayar(
                                    *nota, 30, kasir_api::idPermintaanBaru(), bayar, total.total,
                                    uangMuka, uangMuka > 0 ? QList<qint64>{11} : QList<qint64>{}),
                                bayar, total, uangMuka};
        // Starts at -1 so that a request that was not made can be told from one that was made with
        // an empty journal.
        qsizetype dicatatSaatKirim = -1;
        // The handler runs while the request is being answered, so the count it takes shows what
        // the journal held before the client could know the outcome.
        k.rute("POST", jalurJual, [&](const PermintaanTercatat &) {
            dicatatSaatKirim = jurnal_ragu::milikCabang(jenis).size();
            return jawaban;
        });
        QSignalSpy berubah(nota.get(), &NotaDraft::berubah);
        QCoro::Task<HasilBayar> kirim =
            kasir_api::bayarTercatat(*k.klien, nota->penahanRagu(), nota->keJurnal(), dikirim);
        // The status alone does not decide: the HTML reply also has 200 and no disturbance, yet it
        // ends in an ApiException. The flag for doubt sends it to the other branch, together with
        // the lost connections and the refusal.
        if (jawaban.status == 200 && jawaban.gangguan == Gangguan::tidakAda && !ragu)
            tunggu(std::move(kirim));
        else
            galatApi(std::move(kirim));
        QCOMPARE(dicatatSaatKirim, 1);
        // The journal and the bill must agree: either both hold the payment or neither does.
        QCOMPARE(jurnal_ragu::milikCabang(jenis).size(), ragu ? 1 : 0);
        QCOMPARE(nota->bayarRagu(), ragu ? std::optional(dikirim) : std::nullopt);
        // Whatever the outcome, the bill announces one change for the whole payment.
        QCOMPARE(berubah.size(), 1);
        if (!ragu)
            return;
        // While the bill holds it, nothing else brings it back.
        QVERIFY(!NotaDraft::kembalikanRagu());
        QCOMPARE(NotaDraft::jumlahRaguTertunda(), 0);

        // The first pass brings the bill back within the same process, the second after a
        // simulated restart. The second pass starts from the bill that the first one restored, so
        // restoring twice must lose nothing either.
        for (const bool prosesBaru : {false, true}) {
            // Has to come first: a living bill holds its entry, and the count of waiting entries
            // would stay 0. Dropping the last owner lets go of the entry but leaves it in the
            // journal.
            nota.reset();
            if (prosesBaru)
                uji::prosesBaru();
            QCOMPARE(NotaDraft::jumlahRaguTertunda(), 1);
            nota = NotaDraft::kembalikanRagu();
            QVERIFY(nota);
            QCOMPARE(rupa(*nota), dibayar);
            QCOMPARE(nota->bayarRagu(), std::optional(dikirim));
            // The text is compared on its own because a repeat has to send the same bytes, client
            // request id included, and not just an equal object.
            QCOMPARE(nota->bayarRagu()->badan.teks(), dikirim.badan.teks());
            QCOMPARE(NotaDraft::jumlahRaguTertunda(), 0);
            // A second process of the same bill would be a second sale: the entry is held.
            QVERIFY(!NotaDraft::kembalikanRagu());
        }
        // Posting it again sends the same body; its reply settles it for good.
        k.rute("POST", jalurJual, Jawaban::data(R"({"id":501,"code":"INV-1","total":1})"));
        // The payment comes from the restored bill and not from the local copy, so this also shows
        // that what was read back can be posted.
        tunggu(kasir_api::bayarTercatat(*k.klien, nota->penahanRagu(), nota->keJurnal(),
                                        *nota->bayarRagu()));
        QCOMPARE(k.log(jalurJual).last().badan, dikirim.badan.teks());
        QVERIFY(!nota->bayarRagu());
        QVERIFY(jurnal_ragu::milikCabang(jenis).isEmpty());
    }

    // A payment whose journal entry cannot reach the disk is not posted: were its reply lost,
    // nothing would remember it past the process. The bill stays as it was, unlocked.
    void bayarTanpaJurnalTidakDikirim() {
        Nota nota = notaLengkap();
        const Pembayaran bayar{.metode = MetodeBayar::tunai, .jumlah = 300000};
        const TotalNota total = nota->total();
        const BayarRagu dikirim{kasir_api::susunBadanBayar(*nota, 30, kasir_api::idPermintaanBaru(),
                                                           bayar, total.total, 0, {}),
                                bayar, total, 0};
        k.rute("POST", jalurJual, Jawaban::data(R"({"id":501,"code":"INV-1","total":1})"));
        // Kept in an optional so that the obstacle ends at a chosen moment. It is in place during
        // the payment and is removed before the journal is read again below.
        std::optional<uji::JurnalTakTertulis> takTertulis(std::in_place);
        const ApiException e = galatApi(
            kasir_api::bayarTercatat(*k.klien, nota->penahanRagu(), nota->keJurnal(), dikirim));
        // The error is the journal's own message and not one from the network, which shows where
        // the payment stopped.
        QCOMPARE(e.message, jurnal_ragu::teksTakTercatat());
        takTertulis.reset();
        // The route has a good reply ready, so an empty log means that the request was held back
        // and did not merely fail.
        QVERIFY(k.log(jalurJual).isEmpty());
        QVERIFY(!nota->bayarRagu());
        QCOMPARE(nota->items().size(), notaLengkap()->items().size());
        QVERIFY(jurnal_ragu::milikCabang(QStringLiteral("penjualan")).isEmpty());
    }

    // An entry this version cannot read is left as it is, never taken for a bill.
    void jurnalTakTerbaca() {
        // The payload has a number where the bill should be. The entry is let go at once, since a
        // held entry is not offered for restoring, and the refusal below would then say nothing
        // about its contents.
        jurnal_ragu::lepas(jurnal_ragu::catat(QStringLiteral("penjualan"), {{"nota", 1}}, jamUji));
        QVERIFY(!NotaDraft::kembalikanRagu());
        QCOMPARE(jurnal_ragu::milikCabang(QStringLiteral("penjualan")).size(), 1);
    }

    void hasilBayar_data() {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<HasilBayar>("harapan");
        // What an unreadable reply is expected to give: id 0, the time of the clock, no service
        // notes, and the sale code if it could be read as text, otherwise "NOTA".
        const auto dicatat = [](const char *kode) {
            return HasilBayar{.id = 0, .kode = QLatin1String(kode), .waktuBayar = jamUji};
        };
        // The id 501.9 is cut to 501 and 03:05 UTC becomes 10:05 local time. Service notes that
        // are not text are kept as text, so 3 and true become "3" and "true".
        QTest::newRow("lengkap")
            << QByteArray(R"({"id":501.9,"code":"INV-1","total":150000,"change":0,
                "paid_at":"2026-03-14T03:05:00Z","service_notes":["Ganti oli 2000 km",3,true]})")
            << HasilBayar{.id = 501,
                          .kode = QStringLiteral("INV-1"),
                          .waktuBayar = QDateTime(QDate(2026, 3, 14), QTime(10, 5)),
                          .catatanServis = {QStringLiteral("Ganti oli 2000 km"),
                                            QStringLiteral("3"), QStringLiteral("true")}};
        // A payment time that is text but not a date is tolerated: id and code are kept and the
        // clock fills in. A number in the same place, as in a later row, makes the whole reply
        // unreadable and the id becomes 0.
        QTest::newRow("waktu tak terbaca memakai sekarang")
            << QByteArray(R"({"id":7,"code":"INV-2","total":1,"paid_at":"kemarin"})")
            << HasilBayar{.id = 7, .kode = QStringLiteral("INV-2"), .waktuBayar = jamUji};
        QTest::newRow("tanpa pilihan, null berarti tidak ada")
            << QByteArray(R"({"id":7,"code":"INV-3","total":1,"change":null,"paid_at":null,
                "service_notes":null})")
            << HasilBayar{.id = 7, .kode = QStringLiteral("INV-3"), .waktuBayar = jamUji};
        // Unreadable replies: the sale is recorded all the same.
        QTest::newRow("tanpa kode") << QByteArray(R"({"id":5,"total":1})") << dicatat("NOTA");
        QTest::newRow("kode angka")
            << QByteArray(R"({"id":5,"code":7,"total":1})") << dicatat("NOTA");
        QTest::newRow("id teks") << QByteArray(R"({"id":"5","code":"INV-4","total":1})")
                                 << dicatat("INV-4");
        // The total is required. Without it the rest is not used either, apart from the code: the
        // id 5 and the note "x" are both dropped.
        QTest::newRow("tanpa total")
            << QByteArray(R"({"id":5,"code":"INV-5","service_notes":["x"]})") << dicatat("INV-5");
        QTest::newRow("kembalian teks")
            << QByteArray(R"({"id":5,"code":"INV-6","total":1,"change":"0"})") << dicatat("INV-6");
        QTest::newRow("waktu angka")
            << QByteArray(R"({"id":5,"code":"INV-7","total":1,"paid_at":20260314})")
            << dicatat("INV-7");
        QTest::newRow("catatan objek")
            << QByteArray(R"({"id":5,"code":"INV-8","total":1,"service_notes":{"a":1}})")
            << dicatat("INV-8");
        // The code is looked for in an object at the top; the one inside the list is not found, so
        // the result is "NOTA".
        QTest::newRow("data daftar")
            << QByteArray(R"([{"id":5,"code":"INV-9"}])") << dicatat("NOTA");
        QTest::newRow("tanpa data") << QByteArray("null") << dicatat("NOTA");
    }
    void hasilBayar() {
        QFETCH(QByteArray, data);
        QFETCH(HasilBayar, harapan);
        k.rute("POST", jalurJual, Jawaban::data(data));
        // The body is empty because the reply is all that matters here.
        samakan(tunggu(kasir_api::bayarApi(*k.klien, json_tulis::Objek())), harapan);
    }

    // The recorded total and change are kept for the receipt; an unreadable reply gives neither.
    void hasilBayarTotalKembalian_data() {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<std::optional<qint64>>("total");
        QTest::addColumn<std::optional<qint64>>("kembalian");
        const std::optional<qint64> tidakAda;
        QTest::newRow("keduanya") << QByteArray(
                                         R"({"id":1,"code":"INV-1","total":150000,"change":50000})")
                                  << std::optional<qint64>(150000) << std::optional<qint64>(50000);
        // A change of 0 is a stated value and differs from the next row, where the reply has no
        // change at all.
        QTest::newRow("kembalian 0")
            << QByteArray(R"({"id":1,"code":"INV-1","total":1,"change":0})")
            << std::optional<qint64>(1) << std::optional<qint64>(0);
        QTest::newRow("tanpa kembalian") << QByteArray(R"({"id":1,"code":"INV-1","total":7})")
                                         << std::optional<qint64>(7) << tidakAda;
        // Money is rounded and not cut: 49950.5 becomes 49951 and 49.5 becomes 50. The id in the
        // same reply follows the other rule.
        QTest::newRow("pecahan dibulatkan menjauhi nol")
            << QByteArray(R"({"id":1,"code":"INV-1","total":49950.5,"change":49.5})")
            << std::optional<qint64>(49951) << std::optional<qint64>(50);
        // The missing code makes the reply unreadable, so the total of 7 and the change of 3 are
        // not used although both are valid numbers.
        QTest::newRow("tak terbaca")
            << QByteArray(R"({"id":1,"total":7,"change":3})") << tidakAda << tidakAda;
    }
    void hasilBayarTotalKembalian() {
        QFETCH(QByteArray, data);
        QFETCH(std::optional<qint64>, total);
        QFETCH(std::optional<qint64>, kembalian);
        k.rute("POST", jalurJual, Jawaban::data(data));
        const HasilBayar h = tunggu(kasir_api::bayarApi(*k.klien, json_tulis::Objek()));
        QCOMPARE(h.total, total);
        QCOMPARE(h.kembalian, kembalian);
    }

    void bayarGagal_data() {
        // The two ways in which bayarApi throws: a refusal by the server and a lost connection. An
        // odd reply to an accepted sale is not among them, as hasilBayar shows.
        QTest::addColumn<Jawaban>("jawaban");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("kode");
        QTest::newRow("total berubah")
            << Jawaban::galat(409, QStringLiteral("total_changed"),
                              QStringLiteral("Total berubah, periksa lagi."))
            << 409 << "total_changed";
        QTest::newRow("koneksi putus") << putus() << 0 << "jaringan";
    }
    void bayarGagal() {
        QFETCH(Jawaban, jawaban);
        QFETCH(int, status);
        QFETCH(QString, kode);
        k.rute("POST", jalurJual, jawaban);
        const ApiException e = galatApi(kasir_api::bayarApi(*k.klien, json_tulis::Objek()));
        QCOMPARE(e.status, status);
        QCOMPARE(e.code, kode);
        // The message is checked for the refusal alone, where it is the server's. For a lost
        // connection the code is what counts, and its wording is left open.
        if (status != 0)
            QCOMPARE(e.message, QStringLiteral("Total berubah, periksa lagi."));
    }
};

// Runs the tests with a QCoreApplication, so there is an event loop but no need for a display. The
// include after it brings in the moc output, which a class with Q_OBJECT needs when it is defined
// in a source file.
QTEST_GUILESS_MAIN(UjiKasirApi)
#include "kasir_api_test.moc"
