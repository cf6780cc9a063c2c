// The shared sales list and its operations: recording, lookup, what may still
// be returned, the amount due of a work order, the history filters, and the
// nine sample sales with the price rule that gives their totals. The last class
// runs with an API client installed (server mode); the first in design mode.

#include "data/mock_kasir.h"
#include "data/shift_state.h"
#include "data/transaksi_state.h"
#include "services/layanan.h"
#include "support/layanan_uji.h"

#include <QTest>

// These types are used as test data columns, which store values through Qt's meta-type system, so
// they are declared to it here.
Q_DECLARE_METATYPE(JenisItem)
Q_DECLARE_METATYPE(MetodeBayar)
Q_DECLARE_METATYPE(StatusTransaksi)
Q_DECLARE_METATYPE(FilterRiwayat)
Q_DECLARE_METATYPE(Transaksi)
Q_DECLARE_METATYPE(std::optional<qint64>)

namespace {

// Returned quantities, one return per entry: (line index, quantity).
using Retur = QList<QPair<int, double>>;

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

// Runs without an API client, against the list as it stands at start, which holds the nine sample
// sales. awal keeps that list: cleanup() puts it back after each test function and data row, so a
// sale recorded in one test is not seen by the sample checks.
class UjiTransaksiState : public QObject {
    Q_OBJECT

    QList<Transaksi> awal;

private Q_SLOTS:
    void initTestCase() { awal = transaksi_state::daftarTransaksi().nilai(); }
    void cleanup() { transaksi_state::daftarTransaksi().setel(awal); }

    // A sale paid again under a listed code keeps both; the lookup finds the new one.
    void catatTransaksiDiDepan() {
        // The listener captures a local by reference and must not outlive this function, since
        // cleanup() writes the list afterwards; this context object is destroyed on return.
        QObject konteks;
        int kabar = 0;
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
        QCOMPARE(transaksi_state::cariTransaksi("TRX-1041")->kode, QStringLiteral("TRX-1041"));
        // Codes match exactly: neither letter case nor a trailing space is forgiven.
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
        // What is left is the line's quantity less what was returned from it: 1.5 - 0.7 = 0.8.
        // Service lines may have fractions, so rounding must not spoil the result.
        QTest::newRow("jasa 1,5 retur 0,7") << jasa << 1.5 << Retur{{0, 0.7}} << 0 << 0.8;
        QTest::newRow("jasa, dua retur") << jasa << 2.0 << Retur{{0, 0.3}, {0, 0.4}} << 0 << 1.3;
        // QCOMPARE on doubles is relative, so an expected 0.0 passes for exact zero alone. A tiny
        // remainder of 1.5 - 0.7 - 0.8 would fail this row.
        QTest::newRow("jasa habis") << jasa << 1.5 << Retur{{0, 0.7}, {0, 0.8}} << 0 << 0.0;
        QTest::newRow("part 2 retur 2") << part << 2.0 << Retur{{0, 2}} << 0 << 0.0;
        QTest::newRow("part 3 retur 1") << part << 3.0 << Retur{{0, 1}} << 0 << 2.0;
        QTest::newRow("retur baris lain") << part << 3.0 << Retur{{1, 2}} << 0 << 3.0;
        QTest::newRow("baris kedua") << part << 3.0 << Retur{{1, 2}, {0, 1}} << 1 << 2.0;
        // An index past the end or below zero gives 0 left instead of a failure.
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
        // The part line is used up but the 1.5 of service is still there, and one line with
        // something left is enough.
        QTest::newRow("sisa satu baris") << penjualan(dua, {{1, 2}}) << true;
        // 0.7 + 0.8 uses up the service line and 2 the part line. A rounding remainder on the
        // first would wrongly keep the sale returnable.
        QTest::newRow("semua habis") << penjualan(dua, {{0, 0.7}, {1, 2}, {0, 0.8}}) << false;
        QTest::newRow("tanpa baris") << penjualan({}) << false;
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
        // Without a customer id the order's own 10 % is ignored, and the unknown name gives no
        // tier: 190000 * 1.11 = 210900.
        QTest::newRow("nama tak dikenal")
            << "Pelanggan Lain" << tanpaId << qint64(10) << 11.0 << qint64(210900);
        QTest::newRow("pajak toko berubah")
            << "Pelanggan Lain" << tanpaId << qint64(0) << 12.0 << qint64(212800);
        // The name is found among the sample customers, whose 5 % applies: 190000 - 9500 = 180500,
        // and with 11 % tax 200355.
        QTest::newRow("nama contoh") << member << tanpaId << qint64(0) << 11.0 << qint64(200355);
        QTest::newRow("nama contoh, beda huruf")
            << member.toUpper() << tanpaId << qint64(0) << 11.0 << qint64(210900);
        // With an id the order's 10 % counts, not the 5 % of the sample customer with that name:
        // 171000 * 1.11 = 189810.
        QTest::newRow("pelanggan server")
            << member << std::optional<qint64>(8) << qint64(10) << 11.0 << qint64(189810);
        // With an id, 0 % means no discount; it does not fall back to the name's 5 %.
        QTest::newRow("pelanggan server tanpa tier")
            << member << std::optional<qint64>(8) << qint64(0) << 11.0 << qint64(210900);
    }
    void tagihanWo() {
        QFETCH(QString, pelanggan);
        QFETCH(std::optional<qint64>, idPelanggan);
        QFETCH(qint64, diskonPersen);
        QFETCH(double, pajak);
        QFETCH(qint64, tagihan);
        // The shop identity is shared by the whole process, so it is copied first and only the tax
        // rate is changed in the replacement.
        const mock_kasir::IdentitasToko toko = mock_kasir::identitas();
        mock_kasir::IdentitasToko lain = toko;
        lain.pajakPersen = pajak;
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
        // once. The changed tax would then stay and upset the later tests that read pajakPersen().
        mock_kasir::setelIdentitas(toko);
        QCOMPARE(hasil, tagihan);
    }

    // The method filters look at the payment method and ignore the status, so a voided cash sale
    // still passes tunai. The batal filter does the reverse, and semua lets both states through.
    void filterRiwayat_data() {
        QTest::addColumn<FilterRiwayat>("filter");
        QTest::addColumn<MetodeBayar>("metode");
        QTest::addColumn<StatusTransaksi>("status");
        QTest::addColumn<bool>("lolos");
        const StatusTransaksi lunas = StatusTransaksi::lunas;
        const StatusTransaksi batal = StatusTransaksi::batal;
        QTest::newRow("semua, batal") << FilterRiwayat::semua << MetodeBayar::qris << batal << true;
        QTest::newRow("semua, lunas")
            << FilterRiwayat::semua << MetodeBayar::tempo << lunas << true;
        QTest::newRow("tunai") << FilterRiwayat::tunai << MetodeBayar::tunai << lunas << true;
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
        QCOMPARE(label, (QStringList{"Semua", "Tunai", "QRIS", "Kartu", "Transfer", "Tempo",
                                     "Dibatalkan"}));
    }

    // Finds the price before tax whose price plus rounded tax gives the total. For 250000 at 11 %:
    // 250000 / 1.11 is about 225225.2, taken as 225225; its tax is 24774.75, rounded to 24775, and
    // the sum is 250000 again.
    void hargaBarisAwal_data() {
        QTest::addColumn<qint64>("total");
        QTest::addColumn<double>("pajak");
        QTest::addColumn<qint64>("harga");
        QTest::newRow("250000 dengan 11 %") << qint64(250000) << 11.0 << qint64(225225);
        QTest::newRow("150000 dengan 11 %") << qint64(150000) << 11.0 << qint64(135135);
        // 100 / 1.125 is about 88.9, so 89; its tax 11.125 rounds to 11, and 89 + 11 = 100.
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
        // 0 where no cash was handed over; the payment checks then expect the exact total.
        QTest::addColumn<qint64>("diserahkan");
        QTest::addColumn<QString>("tier");
        const JenisItem jasa = JenisItem::jasa;
        const JenisItem part = JenisItem::part;
        // Hides the free function baris inside this function; it turns one sample sale into one
        // row named after its code, which is also the lookup key.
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
        // Computed with the current tax rate, so the row lists only the total; for TRX-1042 at 11
        // % this is 225225.
        QCOMPARE(b.harga, transaksi_state::hargaBarisAwal(total, mock_kasir::pajakPersen()));
        QCOMPARE(t->total.total, total);
        // The tax is the rest of the total, 250000 - 225225 = 24775, so price and tax add up
        // without a rounding gap.
        QCOMPARE(t->total.pajak, total - b.harga);
        QCOMPARE(t->tier.value_or(QString()), tier);
        QCOMPARE(t->pelanggan.has_value(), !tier.isEmpty());

        const Pembayaran &p = t->pembayaran;
        QCOMPARE(p.metode, metode);
        // Non-cash rows have 0 handed over: the amount is then the total and the change 0.
        // TRX-1036 takes 500000 for 400000 and gives back 100000.
        QCOMPARE(p.jumlah, diserahkan ? diserahkan : total);
        QCOMPARE(p.kembalian, diserahkan ? diserahkan - total : 0);
        // QRIS and transfer name bank account b1, card names EDC machine e1 and cash names
        // neither; the unset ones compare as an empty string.
        const bool keBank = metode == MetodeBayar::qris || metode == MetodeBayar::transfer;
        const bool kartu = metode == MetodeBayar::kartu;
        QCOMPARE(p.akunBank ? p.akunBank->kunci : QString(), QString(keBank ? "b1" : ""));
        QCOMPARE(p.mesinEdc ? p.mesinEdc->kunci : QString(), QString(kartu ? "e1" : ""));
        if (kartu) {
            QCOMPARE(p.kartu4->size(), 4);
            // The approval code follows from the sale number: TRX-1041 gives 1041 - 1033 + 100200
            // = 100208. mid(4) drops the "TRX-" prefix.
            QCOMPARE(p.kodeApproval, QString::number(kode.mid(4).toInt() - 1033 + 100200));
        } else {
            QVERIFY(!p.kartu4 && !p.kodeApproval);
        }
    }

    void penjualanContohBerurutan() {
        QStringList kode;
        for (const Transaksi &t : awal)
            kode << t.kode;
        QCOMPARE(kode, (QStringList{"TRX-1042", "TRX-1041", "TRX-1040", "TRX-1039", "TRX-1038",
                                    "TRX-1037", "TRX-1036", "TRX-1035", "TRX-1034"}));
        // With 11 % the largest sale has the price the rule is known for.
        QCOMPARE(awal.first().items.first().harga, 225225);
        // The first and the eighth are the same Member; the two Umum are different people.
        QCOMPARE(awal.at(0).pelanggan, awal.at(7).pelanggan);
        QVERIFY(awal.at(4).pelanggan != awal.at(5).pelanggan);
        // Of the sales with a customer, index 7 has the same one as index 0. The other sales have
        // none, so dereferencing their customer would be undefined.
        for (const int i : {0, 4, 5})
            QVERIFY(mock_kasir::cariPelangganByNama(*awal.at(i).pelanggan));
        // The next design-mode sale code is not one of these.
        QVERIFY(
            !kode.contains(QStringLiteral("TRX-%1").arg(transaksi_state::nomorTransaksi() + 1)));
        // The check above would also pass for a counter of 1000, which would later reach TRX-1034.
        // At 1042 or more the next codes lie beyond the samples.
        QVERIFY(transaksi_state::nomorTransaksi() >= 1042);
    }
};

// With an API client installed: the amount due follows the cashier's bill, which
// gives no sample customer's tier to a real customer of the same name; and no
// sample cash session is shown as one of the shop's.
class UjiStateServer : public QObject {
    Q_OBJECT
    uji::LayananUji u;

private Q_SLOTS:
    // The client is installed here and not on construction, because main() creates this object
    // before the design-mode tests run. The first check shows that they ran without a client.
    void initTestCase() {
        QVERIFY(!layanan::api());
        u.pasang(QStringLiteral("Brenvik POS uji transaksi_state"));
        QVERIFY(layanan::api());
    }

    void tagihanWoTanpaTierContoh() {
        const Pelanggan member = mock_kasir::semuaPelanggan().first();
        // With the 5 % the bill would be 95000 * 1.11 = 105450, so the expected 111000 proves that
        // the sample tier was not used.
        QCOMPARE(member.diskonPersen, 5);
        const WorkOrder wo{.kode = QStringLiteral("WO-0001"),
                           .pelanggan = member.nama,
                           .items = {{.nama = QStringLiteral("Servis"),
                                      .jenis = JenisItem::jasa,
                                      .qty = 1,
                                      .harga = 100000}}};
        QCOMPARE(transaksi_state::tagihanWo(wo), 111000);
    }

    // Without a client the same list holds five sample sessions, as shift_state_test checks.
    void riwayatShiftKosong() { QVERIFY(shift_state::riwayatShift().nilai().isEmpty()); }
};

// Design mode first: the API client, once installed, stays for the process.
int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    UjiTransaksiState desain;
    UjiStateServer server;
    // Kept in its own statement: the operands of | have no fixed order of evaluation, so with both
    // calls in one expression the server tests could run first. The combined value is zero only if
    // both runs return zero.
    const int hasilDesain = QTest::qExec(&desain, argc, argv);
    return hasilDesain | QTest::qExec(&server, argc, argv);
}

#include "transaksi_state_test.moc"
