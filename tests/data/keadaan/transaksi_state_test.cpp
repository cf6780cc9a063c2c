// The shared sales list and its operations: recording, lookup, what may still
// be returned, the amount due of a work order, the history filters, and the
// nine sample sales with the price rule that gives their totals; then the local
// operations of design mode: codes, voids, returns with their refusals in order,
// and the history search. The last class runs with an API client installed
// (server mode); the others in design mode.

#include "data/contoh/mock_kasir.h"
#include "data/keadaan/shift_state.h"
#include "data/keadaan/stok_state.h"
#include "data/keadaan/transaksi_state.h"
#include "data/keadaan/wo_state.h"
#include "services/layanan.h"
#include "support/layanan_uji.h"

#include <QRegularExpression>
#include <QTest>

// Drives the state functions directly: a test puts sales, parts or work orders into process-wide
// observable lists, calls one operation, then reads the same lists back. Because those lists
// outlive a test, the two design-mode classes copy them in initTestCase and write the copies back
// in cleanup, which QTest runs after every data row. The metatype declarations let the data tables
// carry the project's own types from the _data functions to QFETCH. The helpers build small sales
// with round prices, so the expected figures can be worked out by hand. main runs the server class
// last, since it changes the mode of the whole process.
Q_DECLARE_METATYPE(JenisItem)
Q_DECLARE_METATYPE(MetodeBayar)
Q_DECLARE_METATYPE(StatusTransaksi)
Q_DECLARE_METATYPE(FilterRiwayat)
Q_DECLARE_METATYPE(Transaksi)
Q_DECLARE_METATYPE(std::optional<qint64>)
Q_DECLARE_METATYPE(std::optional<QString>)
Q_DECLARE_METATYPE(QList<ItemNota>)
using QtyRetur = QList<QPair<int, double>>;
// The alias is needed because the macro takes one argument and would split QList<QPair<int,
// double>> at its comma. Retur below is another name for the same type, so this declaration serves
// its columns too.
Q_DECLARE_METATYPE(QtyRetur)

namespace {

// Returned quantities, one return per entry: (line index, quantity).
using Retur = QList<QPair<int, double>>;

// Builds a sale with no totals or payment, enough for rules that look at lines, returns and
// status. An index in retur must name an existing line, because its name is read with items.at.
Transaksi penjualan(const QList<ItemNota> &items, const Retur &retur = {},
                    StatusTransaksi status = StatusTransaksi::lunas) {
    Transaksi t{.kode = QStringLiteral("TRX-9"), .items = items, .status = status};
    for (const auto &[indeks, qty] : retur)
        t = t.denganRetur(
            {.kode = QStringLiteral("RET-1"),
             .items = {{.indeksItem = indeks, .nama = items.at(indeks).nama, .qty = qty}}});
    return t;
}

ItemNota baris(JenisItem jenis, double qty) {
    return {.nama = QStringLiteral("Baris"), .jenis = jenis, .harga = 10000, .qty = qty};
}

} // namespace

// Read-mostly tests of the starting data and the pure rules. A test may change the shared list
// freely as long as the list is the only state it leaves altered.
class UjiTransaksiState : public QObject {
    Q_OBJECT

    QList<Transaksi> awal;

private Q_SLOTS:
    void initTestCase() { awal = transaksi_state::daftarTransaksi().nilai(); }
    // Without this the sale recorded by catatTransaksiDiDepan would stay at the front and shift
    // the positions or lookups of later tests.
    void cleanup() { transaksi_state::daftarTransaksi().setel(awal); }

    // A sale paid again under a listed code keeps both; the lookup finds the new one.
    void catatTransaksiDiDepan() {
        QObject konteks;
        int kabar = 0;
        // Counts the notifications: recording one sale must tell listeners once, not once per step
        // of the change.
        transaksi_state::daftarTransaksi().dengar(&konteks, [&] { ++kabar; });
        const Transaksi baru{.kode = QStringLiteral("TRX-1042"), .kasir = QStringLiteral("Uji")};
        transaksi_state::catatTransaksi(baru);

        const QList<Transaksi> &daftar = transaksi_state::daftarTransaksi().nilai();
        QCOMPARE(kabar, 1);
        QCOMPARE(daftar.size(), awal.size() + 1);
        QCOMPARE(daftar.first().kasir, QStringLiteral("Uji"));
        QCOMPARE(daftar.mid(1).size(), awal.size());
        QCOMPARE(daftar.at(1).kode, awal.first().kode);
        QCOMPARE(transaksi_state::cariTransaksi("TRX-1042")->kasir, QStringLiteral("Uji"));
        // The lookup compares the code exactly: an older sale is still found behind the new one,
        // while lower case or a trailing space finds nothing. The history search further down is
        // the lenient one.
        QCOMPARE(transaksi_state::cariTransaksi("TRX-1041")->kode, QStringLiteral("TRX-1041"));
        QVERIFY(!transaksi_state::cariTransaksi("trx-1041"));
        QVERIFY(!transaksi_state::cariTransaksi("TRX-1041 "));
    }

    void sisaRetur_data() {
        QTest::addColumn<JenisItem>("jenis");
        QTest::addColumn<double>("qty");
        QTest::addColumn<Retur>("retur");
        QTest::addColumn<int>("indeks");
        QTest::addColumn<double>("sisa");
        const JenisItem jasa = JenisItem::jasa;
        const JenisItem part = JenisItem::part;
        QTest::newRow("jasa 1,5 retur 0,7") << jasa << 1.5 << Retur{{0, 0.7}} << 0 << 0.8;
        QTest::newRow("jasa, dua retur") << jasa << 2.0 << Retur{{0, 0.3}, {0, 0.4}} << 0 << 1.3;
        // QCOMPARE allows doubles a relative tolerance, which shrinks to nothing at zero. So 1.5 -
        // 0.7 - 0.8 has to come out as exactly 0, not as a tiny rounding remainder.
        QTest::newRow("jasa habis") << jasa << 1.5 << Retur{{0, 0.7}, {0, 0.8}} << 0 << 0.0;
        QTest::newRow("part 2 retur 2") << part << 2.0 << Retur{{0, 2}} << 0 << 0.0;
        QTest::newRow("part 3 retur 1") << part << 3.0 << Retur{{0, 1}} << 0 << 2.0;
        QTest::newRow("retur baris lain") << part << 3.0 << Retur{{1, 2}} << 0 << 3.0;
        QTest::newRow("baris kedua") << part << 3.0 << Retur{{1, 2}, {0, 1}} << 1 << 2.0;
        QTest::newRow("indeks di luar") << part << 3.0 << Retur{} << 2 << 0.0;
        QTest::newRow("indeks negatif") << part << 3.0 << Retur{} << -1 << 0.0;
    }
    // The second line is always a part line of 4.
    void sisaRetur() {
        QFETCH(JenisItem, jenis);
        QFETCH(double, qty);
        QFETCH(Retur, retur);
        QFETCH(int, indeks);
        QFETCH(double, sisa);
        const Transaksi t = penjualan({baris(jenis, qty), baris(JenisItem::part, 4)}, retur);
        QCOMPARE(transaksi_state::sisaRetur(t, indeks), sisa);
    }

    void bisaRetur_data() {
        QTest::addColumn<Transaksi>("t");
        QTest::addColumn<bool>("bisa");
        const QList<ItemNota> dua{baris(JenisItem::jasa, 1.5), baris(JenisItem::part, 2)};
        QTest::newRow("belum diretur") << penjualan(dua) << true;
        QTest::newRow("sisa satu baris") << penjualan(dua, {{1, 2}}) << true;
        QTest::newRow("semua habis") << penjualan(dua, {{0, 0.7}, {1, 2}, {0, 0.8}}) << false;
        QTest::newRow("tanpa baris") << penjualan({}) << false;
        // Both lines still have their full quantity here; the cancelled status alone forbids the
        // return.
        QTest::newRow("dibatalkan") << penjualan(dua, {}, StatusTransaksi::batal) << false;
    }
    void bisaRetur() {
        QFETCH(Transaksi, t);
        QFETCH(bool, bisa);
        QCOMPARE(transaksi_state::bisaRetur(t), bisa);
    }

    // Service 100000, and two parts of 50000 with 10000 off the line: 190000
    // before the tier discount and the tax.
    void tagihanWo_data() {
        QTest::addColumn<QString>("pelanggan");
        QTest::addColumn<std::optional<qint64>>("idPelanggan");
        QTest::addColumn<qint64>("diskonPersen");
        QTest::addColumn<double>("pajak");
        QTest::addColumn<qint64>("tagihan");
        const QString member = mock_kasir::semuaPelanggan().first().nama; // 5 %
        const std::optional<qint64> tanpaId;
        // The order carries 10 percent but no customer id, and the name is not a sample customer,
        // so the percentage is ignored: 190000 * 1.11 = 210900.
        QTest::newRow("nama tak dikenal")
            << "Pelanggan Lain" << tanpaId << qint64(10) << 11.0 << qint64(210900);
        // The tax comes from the shop identity at the time of the call, not from a fixed 11:
        // 190000 * 1.12 = 212800.
        QTest::newRow("pajak toko berubah")
            << "Pelanggan Lain" << tanpaId << qint64(0) << 12.0 << qint64(212800);
        // Without an id the tier is found through the sample customer's name: 5 percent off 190000
        // leaves 180500, and 180500 * 1.11 = 200355.
        QTest::newRow("nama contoh") << member << tanpaId << qint64(0) << 11.0 << qint64(200355);
        // The name must match in case as well; in capitals it finds no tier and the full 210900 is
        // due.
        QTest::newRow("nama contoh, beda huruf")
            << member.toUpper() << tanpaId << qint64(0) << 11.0 << qint64(210900);
        // With an id the order's own 10 percent wins over the 5 percent tied to the same name:
        // 171000 * 1.11 = 189810.
        QTest::newRow("pelanggan server")
            << member << std::optional<qint64>(8) << qint64(10) << 11.0 << qint64(189810);
        // An id with 0 percent means no discount. The name must not be used as a fallback, which
        // would give 200355 instead of 210900.
        QTest::newRow("pelanggan server tanpa tier")
            << member << std::optional<qint64>(8) << qint64(0) << 11.0 << qint64(210900);
    }
    void tagihanWo() {
        QFETCH(QString, pelanggan);
        QFETCH(std::optional<qint64>, idPelanggan);
        QFETCH(qint64, diskonPersen);
        QFETCH(double, pajak);
        QFETCH(qint64, tagihan);
        const mock_kasir::IdentitasToko toko = mock_kasir::identitas();
        mock_kasir::IdentitasToko lain = toko;
        lain.pajakPersen = pajak;
        // The identity is shared by the whole process, so the tax rate is swapped only around the
        // one call under test.
        mock_kasir::setelIdentitas(lain);
        const WorkOrder wo{.kode = QStringLiteral("WO-0001"),
                           .pelanggan = pelanggan,
                           .items = {{.nama = QStringLiteral("Servis"),
                                      .jenis = JenisItem::jasa,
                                      .qty = 1,
                                      .harga = 100000},
                                     {.nama = QStringLiteral("Kampas"),
                                      .jenis = JenisItem::part,
                                      .qty = 2,
                                      .harga = 50000,
                                      .diskon = 10000}},
                           .idPelanggan = idPelanggan,
                           .diskonPersenPelanggan = diskonPersen};
        const qint64 hasil = transaksi_state::tagihanWo(wo);
        // Restored before the comparison, because a failing QCOMPARE returns from the function at
        // once and would leave the changed tax rate to the tests that follow.
        mock_kasir::setelIdentitas(toko);
        QCOMPARE(hasil, tagihan);
    }

    void filterRiwayat_data() {
        QTest::addColumn<FilterRiwayat>("filter");
        QTest::addColumn<MetodeBayar>("metode");
        QTest::addColumn<StatusTransaksi>("status");
        QTest::addColumn<bool>("lolos");
        const StatusTransaksi lunas = StatusTransaksi::lunas;
        const StatusTransaksi batal = StatusTransaksi::batal;
        // The filter for all sales hides nothing, cancelled ones included.
        QTest::newRow("semua, batal") << FilterRiwayat::semua << MetodeBayar::qris << batal << true;
        QTest::newRow("semua, lunas")
            << FilterRiwayat::semua << MetodeBayar::tempo << lunas << true;
        QTest::newRow("tunai") << FilterRiwayat::tunai << MetodeBayar::tunai << lunas << true;
        // The payment filters look at the method alone, so a cancelled cash sale still passes the
        // cash filter.
        QTest::newRow("tunai, batal")
            << FilterRiwayat::tunai << MetodeBayar::tunai << batal << true;
        QTest::newRow("tunai, qris") << FilterRiwayat::tunai << MetodeBayar::qris << lunas << false;
        QTest::newRow("qris") << FilterRiwayat::qris << MetodeBayar::qris << lunas << true;
        QTest::newRow("kartu") << FilterRiwayat::kartu << MetodeBayar::kartu << lunas << true;
        QTest::newRow("kartu, transfer")
            << FilterRiwayat::kartu << MetodeBayar::transfer << lunas << false;
        QTest::newRow("transfer") << FilterRiwayat::transfer << MetodeBayar::transfer << lunas
                                  << true;
        QTest::newRow("tempo") << FilterRiwayat::tempo << MetodeBayar::tempo << batal << true;
        QTest::newRow("tempo, tunai")
            << FilterRiwayat::tempo << MetodeBayar::tunai << lunas << false;
        // This filter works the other way round: it looks at the status and disregards the method.
        QTest::newRow("batal") << FilterRiwayat::batal << MetodeBayar::kartu << batal << true;
        QTest::newRow("batal, lunas")
            << FilterRiwayat::batal << MetodeBayar::tunai << lunas << false;
    }
    void filterRiwayat() {
        QFETCH(FilterRiwayat, filter);
        QFETCH(MetodeBayar, metode);
        QFETCH(StatusTransaksi, status);
        QFETCH(bool, lolos);
        const Transaksi t{.pembayaran = {.metode = metode}, .status = status};
        QCOMPARE(filter_riwayat::cocok(filter, t), lolos);
    }

    void labelFilter() {
        QStringList label;
        for (const FilterRiwayat f :
             {FilterRiwayat::semua, FilterRiwayat::tunai, FilterRiwayat::qris, FilterRiwayat::kartu,
              FilterRiwayat::transfer, FilterRiwayat::tempo, FilterRiwayat::batal})
            label << filter_riwayat::label(f);
        // The words are compared in full because they are shown to the user, and the order follows
        // the list in the loop above.
        QCOMPARE(label, (QStringList{"Semua", "Tunai", "QRIS", "Kartu", "Transfer", "Tempo",
                                     "Dibatalkan"}));
    }

    void hargaBarisAwal_data() {
        QTest::addColumn<qint64>("total");
        QTest::addColumn<double>("pajak");
        QTest::addColumn<qint64>("harga");
        // The rule works back from a total that includes tax: 250000 / 1.11 = 225225.2, so 225225.
        // Its tax is 24774.75, rounded to 24775, and the two add up to 250000 again.
        QTest::newRow("250000 dengan 11 %") << qint64(250000) << 11.0 << qint64(225225);
        QTest::newRow("150000 dengan 11 %") << qint64(150000) << 11.0 << qint64(135135);
        // A rate with a fraction: 100 / 1.125 = 88.9, so 89, whose tax of 11.125 rounds to 11 and
        // brings back 100.
        QTest::newRow("pajak 12,5 %") << qint64(100) << 12.5 << qint64(89);
        QTest::newRow("tanpa pajak") << qint64(200000) << 0.0 << qint64(200000);
        // 4 makes 4 and 5 makes 6: no price makes 5, the estimate stays.
        QTest::newRow("tak tercapai") << qint64(5) << 11.0 << qint64(5);
    }
    void hargaBarisAwal() {
        QFETCH(qint64, total);
        QFETCH(double, pajak);
        QFETCH(qint64, harga);
        QCOMPARE(transaksi_state::hargaBarisAwal(total, pajak), harga);
    }

    // The history, the cash-session totals and the receipts read these.
    void penjualanContoh_data() {
        QTest::addColumn<QString>("kode");
        QTest::addColumn<QTime>("jam");
        QTest::addColumn<MetodeBayar>("metode");
        QTest::addColumn<QString>("barang");
        QTest::addColumn<JenisItem>("jenis");
        QTest::addColumn<qint64>("total");
        QTest::addColumn<qint64>("diserahkan");
        QTest::addColumn<QString>("tier");
        const JenisItem jasa = JenisItem::jasa;
        const JenisItem part = JenisItem::part;
        // Keeps each sale to one row, named after its code. A diserahkan of 0 stands for a payment
        // without cash handed over, and an empty tier for a sale without a customer; the test
        // below reads both that way. The lambda hides the helper function of the same name.
        const auto baris = [](const char *kode, int jam, int menit, MetodeBayar m,
                              const char *barang, JenisItem j, qint64 total, qint64 diserahkan,
                              const char *tier) {
            QTest::newRow(kode) << QString::fromUtf8(kode) << QTime(jam, menit) << m
                                << QString::fromUtf8(barang) << j << total << diserahkan
                                << QString::fromUtf8(tier);
        };
        baris("TRX-1042", 13, 20, MetodeBayar::tunai, "Servis AC mobil", jasa, 250000, 300000,
              "Member");
        baris("TRX-1041", 12, 50, MetodeBayar::kartu, "Busi", part, 150000, 0, "");
        baris("TRX-1040", 12, 10, MetodeBayar::qris, "Filter oli", part, 250000, 0, "");
        baris("TRX-1039", 11, 30, MetodeBayar::tunai, "Spooring", jasa, 300000, 300000, "");
        baris("TRX-1038", 10, 50, MetodeBayar::transfer, "Kampas rem depan", part, 200000, 0,
              "Umum");
        baris("TRX-1037", 10, 15, MetodeBayar::kartu, "Tune up", jasa, 250000, 0, "Umum");
        baris("TRX-1036", 9, 40, MetodeBayar::tunai, "Aki 45 Ah", part, 400000, 500000, "");
        baris("TRX-1035", 9, 5, MetodeBayar::qris, "Servis berkala motor", jasa, 450000, 0,
              "Member");
        baris("TRX-1034", 8, 20, MetodeBayar::tunai, "Ganti oli", jasa, 200000, 200000, "");
    }
    void penjualanContoh() {
        QFETCH(QString, kode);
        QFETCH(QTime, jam);
        QFETCH(MetodeBayar, metode);
        QFETCH(QString, barang);
        QFETCH(JenisItem, jenis);
        QFETCH(qint64, total);
        QFETCH(qint64, diserahkan);
        QFETCH(QString, tier);
        const std::optional<Transaksi> t = transaksi_state::cariTransaksi(kode);
        // QVERIFY leaves the function when the sale is missing, so the dereferences below run only
        // on a found sale.
        QVERIFY(t);
        QCOMPARE(t->waktu, QDateTime(QDate::currentDate(), jam));
        QCOMPARE(t->kasir, mock_kasir::kasirContoh());
        QCOMPARE(t->shiftId, std::optional<QString>("s0"));
        QCOMPARE(t->status, StatusTransaksi::lunas);
        QVERIFY(t->retur.isEmpty() && t->catatanServis.isEmpty());
        QCOMPARE(t->piutangSisa, 0);
        QCOMPARE(t->uangMuka, 0);
        QCOMPARE(t->items.size(), 1);
        const ItemNota &b = t->items.first();
        QCOMPARE(b.nama, barang);
        QCOMPARE(b.jenis, jenis);
        QCOMPARE(b.qty, 1.0);
        // The expected price is computed from the current tax rate rather than written down, so
        // the nine rows do not depend on a particular rate.
        QCOMPARE(b.harga, transaksi_state::hargaBarisAwal(total, mock_kasir::pajakPersen()));
        QCOMPARE(t->total.total, total);
        // The tax must be exactly what is left of the total, so price and tax add up with no stray
        // rupiah: 250000 - 225225 = 24775 at 11 percent.
        QCOMPARE(t->total.pajak, total - b.harga);
        QCOMPARE(t->tier.value_or(QString()), tier);
        QCOMPARE(t->pelanggan.has_value(), !tier.isEmpty());

        const Pembayaran &p = t->pembayaran;
        QCOMPARE(p.metode, metode);
        // Cash records what was handed over, the other methods record the total. For TRX-1042 that
        // is 300000 received and 300000 - 250000 = 50000 change; TRX-1039 is paid exactly and has
        // 0.
        QCOMPARE(p.jumlah, diserahkan ? diserahkan : total);
        QCOMPARE(p.kembalian, diserahkan ? diserahkan - total : 0);
        const bool keBank = metode == MetodeBayar::qris || metode == MetodeBayar::transfer;
        const bool kartu = metode == MetodeBayar::kartu;
        // QRIS and transfer name the bank account, cards name the card machine, and cash names
        // neither. A missing value is compared as an empty string.
        QCOMPARE(p.akunBank ? p.akunBank->kunci : QString(), QString(keBank ? "b1" : ""));
        QCOMPARE(p.mesinEdc ? p.mesinEdc->kunci : QString(), QString(kartu ? "e1" : ""));
        if (kartu) {
            QCOMPARE(p.kartu4->size(), 4);
            // mid(4) drops the prefix TRX-, so the approval code follows from the sale number:
            // 1041 - 1033 + 100200 = 100208, and 100204 for TRX-1037. This keeps the codes of the
            // two card sales apart.
            QCOMPARE(p.kodeApproval, QString::number(kode.mid(4).toInt() - 1033 + 100200));
        } else {
            QVERIFY(!p.kartu4 && !p.kodeApproval);
        }
    }

    void penjualanContohBerurutan() {
        QStringList kode;
        for (const Transaksi &t : awal)
            kode << t.kode;
        // Newest first. The history list and the positions used below rely on this order.
        QCOMPARE(kode, (QStringList{"TRX-1042", "TRX-1041", "TRX-1040", "TRX-1039", "TRX-1038",
                                    "TRX-1037", "TRX-1036", "TRX-1035", "TRX-1034"}));
        // With 11 % the largest sale has the price the rule is known for.
        QCOMPARE(awal.first().items.first().harga, 225225);
        // The first and the eighth are the same Member; the two Umum are different people.
        QCOMPARE(awal.at(0).pelanggan, awal.at(7).pelanggan);
        // Positions 4 and 5 are TRX-1038 and TRX-1037. Each name must also be found among the
        // sample customers, which the loop checks.
        QVERIFY(awal.at(4).pelanggan != awal.at(5).pelanggan);
        for (const int i : {0, 4, 5})
            QVERIFY(mock_kasir::cariPelangganByNama(*awal.at(i).pelanggan));
        // The next design-mode sale code is not one of these.
        QVERIFY(
            !kode.contains(QStringLiteral("TRX-%1").arg(transaksi_state::nomorTransaksi() + 1)));
        // The counter starts at or above the highest sample number, so codes made by counting up
        // cannot run into the listed ones.
        QVERIFY(transaksi_state::nomorTransaksi() >= 1042);
    }
};

namespace {

ItemNota part(const char *nama, double qty, qint64 harga) {
    return {.nama = QString::fromUtf8(nama), .jenis = JenisItem::part, .harga = harga, .qty = qty};
}

// Kampas 3 (2 of them returned already), Spooring 1.5 hours, Oli 1; paid in cash
// in session "s0". Kampas is in stock 3 times, Oli 5 times.
Transaksi penjualanUji(const QString &kode = QStringLiteral("TRX-9001")) {
    const QList<ItemNota> items{
        part("Kampas", 3, 50000),
        {.nama = QStringLiteral("Spooring"), .jenis = JenisItem::jasa, .harga = 100000, .qty = 1.5},
        part("Oli", 1, 40000)};
    // The totals are worked out from the full quantities, 150000 + 150000 + 40000 = 340000 before
    // tax, and the earlier return is added only afterwards.
    Transaksi t{.kode = kode,
                .items = items,
                .total = nota_hitung::hitungNota(items, 11),
                .shiftId = QStringLiteral("s0")};
    return t.denganRetur(
        {.kode = QStringLiteral("RET-LAMA"),
         .items = {{.indeksItem = 0, .nama = QStringLiteral("Kampas"), .harga = 50000, .qty = 2}}});
}

// Packs code and status into one string, such as TRX-9001L for a paid sale, so a single comparison
// checks order, number and status. Anything other than paid gets a B.
QStringList kodeDanStatus(const QList<Transaksi> &daftar) {
    QStringList hasil;
    for (const Transaksi &t : daftar)
        hasil << t.kode + QLatin1Char(t.status == StatusTransaksi::lunas ? 'L' : 'B');
    return hasil;
}

// The part must be in the stock list, since the result of the lookup is dereferenced without a
// check.
qint64 stokPart(const char *nama) {
    return stok_state::cariPartByNama(QString::fromUtf8(nama))->stok;
}

} // namespace

// Tests of operations that change several lists at once, so sales, parts, stock movements and work
// orders are all saved and restored. The number counters are not restored; tests therefore compare
// with the value read just before the call.
class UjiOperasiLokal : public QObject {
    Q_OBJECT

    QList<Transaksi> transaksiAwal;
    QList<PartStok> partAwal;
    QList<PergerakanStok> gerakAwal;
    QList<WorkOrder> woAwal;

private Q_SLOTS:
    void initTestCase() {
        transaksiAwal = transaksi_state::daftarTransaksi().nilai();
        partAwal = stok_state::daftarPart().nilai();
        gerakAwal = stok_state::daftarPergerakan().nilai();
        woAwal = wo_state::daftarWo().nilai();
    }

    // Runs before every test and every data row, so each starts from the same stock and two sales:
    // TRX-9001, paid, and TRX-9002, cancelled. On TRX-9001 there is still 1 Kampas, 1.5 Spooring
    // and 1 Oli to return.
    void init() {
        stok_state::daftarPart().setel(
            {{.id = "p1", .nama = "Kampas", .stok = 3}, {.id = "p2", .nama = "Oli", .stok = 5}});
        Transaksi batal = penjualanUji(QStringLiteral("TRX-9002"));
        batal.status = StatusTransaksi::batal;
        transaksi_state::daftarTransaksi().setel({penjualanUji(), batal});
    }

    void cleanup() {
        transaksi_state::daftarTransaksi().setel(transaksiAwal);
        stok_state::daftarPart().setel(partAwal);
        stok_state::daftarPergerakan().setel(gerakAwal);
        wo_state::daftarWo().setel(woAwal);
    }

    void kode() {
        // Read first because the counter goes on from whatever earlier calls left. Each call then
        // uses up one number.
        const int nomor = transaksi_state::nomorTransaksi();
        QCOMPARE(transaksi_state::buatKodeTransaksi(), QStringLiteral("TRX-%1").arg(nomor + 1));
        QCOMPARE(transaksi_state::buatKodeTransaksi(), QStringLiteral("TRX-%1").arg(nomor + 2));

        const int retur = transaksi_state::nomorRetur();
        const QDate hariIni = QDate::currentDate();
        const QString awalan = QStringLiteral("RET-") + hariIni.toString(QStringLiteral("yyMM"));
        // The return code holds year and month and a number padded with zeros to four digits;
        // number 7 in March 2025 would give RET-2503-0007.
        QCOMPARE(transaksi_state::buatKodeRetur(),
                 awalan + QStringLiteral("-%1").arg(retur + 1, 4, 10, QLatin1Char('0')));
        // The function hands out the counter itself, so it can be set here. Four digits are a
        // minimum width: 12344 is followed by 12345 in full, neither cut nor wrapped. Later tests
        // in this class go on from here.
        transaksi_state::nomorRetur() = 12344;
        QCOMPARE(transaksi_state::buatKodeRetur(), awalan + QStringLiteral("-12345"));
        QVERIFY(QRegularExpression(QStringLiteral("^RET-\\d{4}-\\d{4,}$"))
                    .match(transaksi_state::buatKodeRetur())
                    .hasMatch());
    }

    void voidLunas() {
        Transaksi wo = penjualanUji(QStringLiteral("TRX-9003"));
        // A sale that has a return cannot be voided, so the return that penjualanUji adds must go
        // first.
        wo.retur.clear();
        wo.kodeWo = QStringLiteral("WO-0300");
        transaksi_state::catatTransaksi(wo);
        // Two finished work orders, of which only the one named by the sale may move back.
        wo_state::daftarWo().setel({{.kode = "WO-0300", .tahap = TahapWo::selesai},
                                    {.kode = "WO-0301", .tahap = TahapWo::selesai}});
        const QDateTime sebelum = QDateTime::currentDateTime();

        QVERIFY(transaksi_state::voidTransaksi(wo.kode, QStringLiteral(" Salah input "),
                                               QStringLiteral("Rina")));
        // The voided sale stays in its place with a new status; it is not removed, and its
        // neighbours are untouched.
        QCOMPARE(kodeDanStatus(transaksi_state::daftarTransaksi().nilai()),
                 (QStringList{"TRX-9003B", "TRX-9001L", "TRX-9002B"}));
        const Transaksi t = *transaksi_state::cariTransaksi(wo.kode);
        // The reason is stored without the spaces around it.
        QCOMPARE(t.alasanBatal, std::optional<QString>("Salah input"));
        QCOMPARE(t.batalOleh, std::optional<QString>("Rina"));
        QVERIFY(t.waktuBatal && *t.waktuBatal >= sebelum);
        // A sale from before this process gives its parts back in full.
        QCOMPARE(stokPart("Kampas"), 6);
        QCOMPARE(stokPart("Oli"), 6);
        // With its payment undone the work order goes back from finished to ready to pay, so it
        // can be paid again.
        QCOMPARE(wo_state::cariWo("WO-0300")->tahap, TahapWo::siapBayar);
        QCOMPARE(wo_state::cariWo("WO-0301")->tahap, TahapWo::selesai);
        QCOMPARE(stok_state::daftarPergerakan().nilai().last().catatan,
                 QStringLiteral("Void nota TRX-9003"));

        // Twice: no longer paid.
        QVERIFY(!transaksi_state::voidTransaksi(wo.kode, QStringLiteral("Lagi"), QString()));
        // The refused second void must not return the parts again, or Kampas would stand at 9.
        QCOMPARE(stokPart("Kampas"), 6);
    }

    void voidDitolak_data() {
        QTest::addColumn<QString>("kode");
        QTest::addColumn<QString>("alasan");
        QTest::newRow("tidak ada") << "TRX-0000"
                                   << "Salah";
        QTest::newRow("sudah batal") << "TRX-9002"
                                     << "Salah";
        QTest::newRow("sudah diretur") << "TRX-9001"
                                       << "Salah";
        // Uses TRX-9004, which is paid and has no returns, so the blank reason is the only ground
        // for refusal.
        QTest::newRow("alasan kosong") << "TRX-9004"
                                       << "  ";
    }
    void voidDitolak() {
        QFETCH(QString, kode);
        QFETCH(QString, alasan);
        // Recorded for every row although only the last one names it; for the others it is a
        // bystander that must stay unchanged.
        Transaksi tanpaRetur = penjualanUji(QStringLiteral("TRX-9004"));
        tanpaRetur.retur.clear();
        transaksi_state::catatTransaksi(tanpaRetur);
        const QStringList sebelum = kodeDanStatus(transaksi_state::daftarTransaksi().nilai());
        const qsizetype gerak = stok_state::daftarPergerakan().nilai().size();
        // A refusal has to come before any change: statuses, stock and the number of stock
        // movements are all compared with their values from before the call.
        QVERIFY(!transaksi_state::voidTransaksi(kode, alasan, QStringLiteral("Rina")));
        QCOMPARE(kodeDanStatus(transaksi_state::daftarTransaksi().nilai()), sebelum);
        QCOMPARE(stokPart("Kampas"), 3);
        QCOMPARE(stok_state::daftarPergerakan().nilai().size(), gerak);
    }

    // Each row breaks the rules from its own one onwards: only the first is told.
    void returDitolak_data() {
        QTest::addColumn<QString>("kode");
        QTest::addColumn<QString>("alasan");
        QTest::addColumn<QtyRetur>("qty");
        QTest::addColumn<std::optional<QString>>("akun");
        QTest::addColumn<QList<ItemNota>>("pengganti");
        QTest::addColumn<QString>("galat");
        const std::optional<QString> tanpa;
        const std::optional<QString> kas(QStringLiteral("Tunai (kas laci)"));
        // Far more than the 3 in stock, so every row also breaks the stock rule, which is the last
        // one checked.
        const QList<ItemNota> banyak{part("Kampas", 99, 50000)};
        QTest::newRow("tidak ada")
            << "TRX-0000"
            << "" << QtyRetur{{0, 9}} << tanpa << banyak << "Transaksi tidak ditemukan.";
        QTest::newRow("tidak lunas")
            << "TRX-9002"
            << "" << QtyRetur{{0, 9}} << tanpa << banyak << "Transaksi ini tidak berstatus lunas.";
        QTest::newRow("alasan kosong")
            << "TRX-9001"
            << "   " << QtyRetur{{0, 9}} << tanpa << banyak << "Alasan retur wajib diisi.";
        // Oli is within its limit and passes; Kampas was sold 3 times and returned 2 times, so 2
        // more exceed the 1 that is left.
        QTest::newRow("sisa part 1")
            << "TRX-9001"
            << "Rusak" << QtyRetur{{2, 1}, {0, 2}} << tanpa << banyak
            << "Qty retur Kampas melebihi sisa yang bisa diretur (sisa 1).";
        // A service may be returned in fractions, and the message writes the rest with a decimal
        // comma, 1,5.
        QTest::newRow("sisa jasa 1,5")
            << "TRX-9001"
            << "Rusak" << QtyRetur{{1, 1.6}} << tanpa << banyak
            << "Qty retur Spooring melebihi sisa yang bisa diretur (sisa 1,5).";
        // Both quantities are too high. The message names Oli because the request lists it first,
        // although Kampas stands earlier on the sale.
        QTest::newRow("yang pertama dulu")
            << "TRX-9001"
            << "Rusak" << QtyRetur{{2, 3}, {0, 2}} << tanpa << banyak
            << "Qty retur Oli melebihi sisa yang bisa diretur (sisa 1).";
        QTest::newRow("baris di luar nota") << "TRX-9001"
                                            << "Rusak" << QtyRetur{{3, 1}} << tanpa << banyak
                                            << "Item yang diretur tidak ada pada nota ini.";
        // Quantities of zero or less count as not chosen, and with nothing else in the request no
        // item is left.
        QTest::newRow("tanpa item") << "TRX-9001"
                                    << "Rusak" << QtyRetur{{0, 0}, {1, -1}} << tanpa << banyak
                                    << "Pilih minimal 1 item yang diretur.";
        // One Oli against 99 Kampas is far from even, so money would change hands and an account
        // is required.
        QTest::newRow("tanpa akun") << "TRX-9001"
                                    << "Rusak" << QtyRetur{{2, 1}} << tanpa << banyak
                                    << "Pilih akun untuk perpindahan uang retur ini.";
        // An account that is present but empty is refused just like a missing one.
        QTest::newRow("akun kosong")
            << "TRX-9001"
            << "Rusak" << QtyRetur{{2, 1}} << std::optional<QString>(QString()) << banyak
            << "Pilih akun untuk perpindahan uang retur ini.";
        // With every earlier rule met, the stock check finally speaks: 99 wanted, 3 available.
        QTest::newRow("stok pengganti")
            << "TRX-9001"
            << "Rusak" << QtyRetur{{2, 1}} << kas << banyak
            << "Stok Kampas tidak cukup untuk barang pengganti (tersedia 3).";
    }
    void returDitolak() {
        QFETCH(QString, kode);
        QFETCH(QString, alasan);
        QFETCH(QtyRetur, qty);
        QFETCH(std::optional<QString>, akun);
        QFETCH(QList<ItemNota>, pengganti);
        QFETCH(QString, galat);
        const int nomor = transaksi_state::nomorRetur();
        const HasilRetur hasil =
            transaksi_state::prosesRetur(kode, akun, alasan, pengganti, qty, QString("s0"), true);
        QCOMPARE(hasil.galat, std::optional<QString>(galat));
        QVERIFY(!hasil.retur);
        // A refused return must not use up a number, or the return codes would show gaps.
        QCOMPARE(transaksi_state::nomorRetur(), nomor);
        QCOMPARE(transaksi_state::cariTransaksi("TRX-9001")->retur.size(), 1);
        QCOMPARE(stokPart("Kampas"), 3);
        QCOMPARE(stok_state::daftarPergerakan().nilai(), gerakAwal);
    }

    void returTunai() {
        const Transaksi t = penjualanUji();
        const int nomor = transaksi_state::nomorRetur();
        const QDateTime sebelum = QDateTime::currentDateTime();
        // Oli given twice: its first place, its last quantity.
        const HasilRetur hasil = transaksi_state::prosesRetur(
            t.kode, QStringLiteral("Tunai (kas laci)"), QStringLiteral(" Bocor "),
            {{.nama = QStringLiteral("Cek rem"), .jenis = JenisItem::jasa, .harga = 20000},
             part("Kampas", 0, 50000)},
            {{2, 5}, {1, 0.5}, {2, 1}}, QStringLiteral("s0"), true);
        QVERIFY(!hasil.galat);
        const ReturTransaksi &r = *hasil.retur;
        QCOMPARE(r.kode, QStringLiteral("RET-%1-%2")
                             .arg(QDate::currentDate().toString(QStringLiteral("yyMM")))
                             .arg(nomor + 1, 4, 10, QLatin1Char('0')));
        QVERIFY(r.waktu >= sebelum);
        QCOMPARE(r.alasan, QStringLiteral("Bocor"));
        // Three entries were given but two items remain. The first Oli quantity, 5, would exceed
        // the 1 left, yet it causes no refusal because the later 1 replaces it.
        QCOMPARE(r.items.size(), 2);
        QCOMPARE(r.items[0].indeksItem, 2);
        QCOMPARE(r.items[0].qty, 1.0);
        QCOMPARE(r.items[0].nama, QStringLiteral("Oli"));
        QCOMPARE(r.items[0].harga, 40000);
        QCOMPARE(r.items[1].indeksItem, 1);
        QCOMPARE(r.items[1].jenis, JenisItem::jasa);
        // Neither replacement is kept: Kampas was given with quantity 0 and the service with no
        // quantity at all. So neither may lower the refund checked next.
        QVERIFY(r.pengganti.isEmpty());
        // The refund is worked out per line from the totals of the sale, for 1 Oli and half an
        // hour of Spooring, with nothing taken off.
        const qint64 nilai = nota_hitung::nilaiReturItem(t.total, t.items[2], 1) +
                             nota_hitung::nilaiReturItem(t.total, t.items[1], 0.5);
        QCOMPARE(r.nilaiBersih, nilai);
        QCOMPARE(r.akun, std::optional<QString>("Tunai (kas laci)"));
        QVERIFY(r.tunai);
        QCOMPARE(r.shiftId, std::optional<QString>("s0"));
        QCOMPARE(r.kreditPiutang, 0);

        const Transaksi sesudah = *transaksi_state::cariTransaksi(t.kode);
        QCOMPARE(sesudah.retur.size(), 2);
        // The newest return comes first; RET-LAMA moves to second place.
        QCOMPARE(sesudah.retur.first().kode, r.kode);
        QCOMPARE(transaksi_state::sisaRetur(sesudah, 2), 0.0);
        // Half an hour of the 1.5 is returned, so 1 is left. Only Oli, a part, goes back into
        // stock: 5 + 1 = 6.
        QCOMPARE(transaksi_state::sisaRetur(sesudah, 1), 1.0);
        QCOMPARE(stokPart("Oli"), 6);
        QCOMPARE(stok_state::daftarPergerakan().nilai().last().catatan,
                 QStringLiteral("Retur ") + r.kode);
        // Returns block a void.
        QVERIFY(!transaksi_state::voidTransaksi(t.kode, QStringLiteral("x"), QString()));
    }

    // An even exchange moves no money: no account needed, none and no drawer kept.
    void tukarSeimbang() {
        // The returned Oli and the replacement Kampas both cost 40000, so the two sides cancel
        // out. The account and the cash flag are passed on purpose to show that they are dropped.
        const HasilRetur hasil = transaksi_state::prosesRetur(
            QStringLiteral("TRX-9001"), QStringLiteral("Bank"), QStringLiteral("Tukar"),
            {part("Kampas", 1, 40000)}, {{2, 1}}, QStringLiteral("s0"), true);
        QVERIFY(hasil.retur);
        QCOMPARE(hasil.retur->nilaiBersih, 0);
        QCOMPARE(hasil.retur->akun, std::nullopt);
        QVERIFY(!hasil.retur->tunai);
        QCOMPARE(hasil.retur->pengganti.size(), 1);
        // Stock moves both ways even though no money does: Kampas 3 - 1 = 2 and Oli 5 + 1 = 6.
        QCOMPARE(stokPart("Kampas"), 2);
        QCOMPARE(stokPart("Oli"), 6);

        // Here 0.4 hours at 100000 is worth 40000, the price of one Oli. The account is missing
        // and still nothing is refused, because the account rule applies only when the net value
        // is not zero.
        const HasilRetur tanpaAkun = transaksi_state::prosesRetur(
            QStringLiteral("TRX-9001"), std::nullopt, QStringLiteral("Tukar"),
            {part("Oli", 1, 40000)}, {{1, 0.4}}, std::nullopt, false);
        QVERIFY2(tanpaAkun.retur, qPrintable(tanpaAkun.galat.value_or("")));
        QCOMPARE(tanpaAkun.retur->nilaiBersih, 0);
        // The replacement takes one Oli out, 6 - 1 = 5, while the returned service puts nothing
        // back.
        QCOMPARE(stokPart("Oli"), 5);
    }

    void riwayat_data() {
        QTest::addColumn<FilterRiwayat>("filter");
        QTest::addColumn<QString>("teks");
        QTest::addColumn<QStringList>("kode");
        const QString member = mock_kasir::semuaPelanggan().first().nama;
        // Text made only of spaces counts as no search text, and the result keeps the order of the
        // list.
        QTest::newRow("semua") << FilterRiwayat::semua << "  "
                               << QStringList{"TRX-5000", "TRX-1042", "TRX-1041", "TRX-1040",
                                              "TRX-1039", "TRX-1038", "TRX-1037", "TRX-1036",
                                              "TRX-1035", "TRX-1034"};
        QTest::newRow("tunai") << FilterRiwayat::tunai << ""
                               << QStringList{"TRX-1042", "TRX-1039", "TRX-1036", "TRX-1034"};
        // The text is trimmed, compared without regard to case and matched as part of the code, so
        // it finds the three codes that begin with TRX-104.
        QTest::newRow("kode, huruf kecil") << FilterRiwayat::semua << " trx-104 "
                                           << QStringList{"TRX-1042", "TRX-1041", "TRX-1040"};
        QTest::newRow("nama baris") << FilterRiwayat::semua << "BUSI" << QStringList{"TRX-1041"};
        QTest::newRow("pelanggan")
            << FilterRiwayat::semua << member.toLower() << QStringList{"TRX-1042", "TRX-1035"};
        // Filter and text must both match: the start of the name fits TRX-1042 and TRX-1035, but
        // the first of these was paid in cash.
        QTest::newRow("pelanggan, qris")
            << FilterRiwayat::qris << member.left(4) << QStringList{"TRX-1035"};
        QTest::newRow("kode wo") << FilterRiwayat::semua << "wo-0777" << QStringList{"TRX-5000"};
        QTest::newRow("batal") << FilterRiwayat::batal << "" << QStringList{"TRX-5000"};
        QTest::newRow("tempo yang batal") << FilterRiwayat::tempo << "" << QStringList{"TRX-5000"};
        QTest::newRow("tidak ada") << FilterRiwayat::semua << "zzz" << QStringList{};
    }
    void riwayat() {
        QFETCH(FilterRiwayat, filter);
        QFETCH(QString, teks);
        QFETCH(QStringList, kode);
        // Replaces the two sales set up by init with the nine samples, which the expected codes
        // refer to.
        transaksi_state::daftarTransaksi().setel(transaksiAwal);
        // A cancelled credit sale with a work order code but no lines and no customer, so it can
        // be found through that code, by its method and by its status.
        transaksi_state::catatTransaksi({.kode = QStringLiteral("TRX-5000"),
                                         .kodeWo = QStringLiteral("WO-0777"),
                                         .pembayaran = {.metode = MetodeBayar::tempo},
                                         .status = StatusTransaksi::batal});
        QStringList hasil;
        for (const Transaksi &t : transaksi_state::cariRiwayat(filter, teks))
            hasil << t.kode;
        QCOMPARE(hasil, kode);
    }
};

// With an API client installed: the amount due follows the cashier's bill, which
// gives no sample customer's tier to a real customer of the same name; and no
// sample cash session is shown as one of the shop's.
class UjiStateServer : public QObject {
    Q_OBJECT
    uji::LayananUji u;

private Q_SLOTS:
    void initTestCase() {
        // Confirms that design mode is still in force before the client is installed; if a client
        // were already there, the earlier classes might have run in the wrong mode.
        QVERIFY(!layanan::api());
        u.pasang(QStringLiteral("Brenvik POS uji transaksi_state"));
        QVERIFY(layanan::api());
    }

    void tagihanWoTanpaTierContoh() {
        const Pelanggan member = mock_kasir::semuaPelanggan().first();
        // Guards the test itself: if the first sample customer had no discount, the comparison
        // below would pass without showing anything.
        QCOMPARE(member.diskonPersen, 5);
        const WorkOrder wo{.kode = QStringLiteral("WO-0001"),
                           .pelanggan = member.nama,
                           .items = {{.nama = QStringLiteral("Servis"),
                                      .jenis = JenisItem::jasa,
                                      .qty = 1,
                                      .harga = 100000}}};
        // The full 100000 * 1.11 = 111000. Taking the tier from the name, as design mode does,
        // would give 95000 * 1.11 = 105450.
        QCOMPARE(transaksi_state::tagihanWo(wo), 111000);
    }

    void riwayatShiftKosong() { QVERIFY(shift_state::riwayatShift().nilai().isEmpty()); }
};

// Design mode first: the API client, once installed, stays for the process.
int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    UjiTransaksiState desain;
    UjiOperasiLokal lokal;
    UjiStateServer server;
    // C++ does not fix which operand of | runs first, so neither of these two classes may depend
    // on the other having run. The results are combined so that a failure in either is kept.
    const int hasilDesain = QTest::qExec(&desain, argc, argv) | QTest::qExec(&lokal, argc, argv);
    // A statement of its own guarantees that the client is installed only after both design-mode
    // classes are done. The exit code is zero only if all three runs succeed.
    return hasilDesain | QTest::qExec(&server, argc, argv);
}

#include "transaksi_state_test.moc"
