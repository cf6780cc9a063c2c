// The receipt layout and its text tools: golden receipts, word wrap, columns,
// centring, payment and discount lines, the amount in words.

#include "data/contoh/mock_kasir.h"
#include "golden.h"
#include "models/transaksi.h"
#include "services/struk.h"
#include "utils/nota_hitung.h"

#include <QTest>

namespace {

// Fixed, so the golden files see the same date and time on each run. Day, hour and minute are
// single digits, which brings out any zero padding.
const QDateTime waktuContoh(QDate(2025, 8, 5), QTime(9, 7));

// Phone and NPWP are empty, so the header has no contact line unless a test fills them in. Tests
// that need another shop change a copy and hand it to setelIdentitas.
mock_kasir::IdentitasToko identitasContoh() {
    return {.namaToko = QStringLiteral("Bengkel Contoh"),
            .alamatToko = QStringLiteral("Jl. Contoh No. 1"),
            .teleponToko = QString(),
            .footerStruk = QStringLiteral("Terima kasih atas kunjungan Anda"),
            .npwpToko = QString(),
            .pajakPersen = 11};
}

// Sets no qty; the sample totals count it as one, 75.000.
ItemNota servisRingan() {
    return {.nama = QStringLiteral("Servis ringan"), .jenis = JenisItem::jasa, .harga = 75000};
}

// Two at 55.000 make 110.000, the parts subtotal that barisDiskonNota uses to find its place.
ItemNota oliMesin() {
    return {.nama = QStringLiteral("Oli mesin 1 L"),
            .jenis = JenisItem::part,
            .harga = 55000,
            .qty = 2};
}

// Paid in cash with the total rounded up to the next Rp 10.000.
Transaksi penjualan(const QList<ItemNota> &items, double pajakPersen = 11) {
    // Computed from the items, so a caller can pass other lines or another tax rate without
    // working out totals.
    const TotalNota total = nota_hitung::hitungNota(items, pajakPersen);
    // Integer division drops the remainder after 9999 is added: 205.350 gives 215.349 / 10.000 =
    // 21, so 210.000 is paid and 4.650 comes back. An exact multiple stays as it is: 200.000 gives
    // 209.999 / 10.000 = 20.
    const qint64 tunai = (total.total + 9999) / 10000 * 10000;
    return {.kode = QStringLiteral("S-0001"),
            .waktu = waktuContoh,
            .kasir = QStringLiteral("Kasir 1"),
            .plat = QStringLiteral("B 1234 AB"),
            .items = items,
            .total = total,
            .pembayaran = {.metode = MetodeBayar::tunai,
                           .jumlah = tunai,
                           .kembalian = tunai - total.total},
            .catatanServis = {QStringLiteral("Ganti oli berikutnya pada 2.000 km lagi")}};
}

// The cash sale of one service and one part line: total Rp 205.350.
Transaksi penjualanContoh() {
    // 75.000 + 110.000 = 185.000, and 11% tax of 20.350 makes 205.350. Many expected lines below
    // are written out from these figures, so a changed price or rate has to be carried into them
    // and into the golden files.
    return penjualan({servisRingan(), oliMesin()});
}

// Takes the sale by value, so the caller's sample stays unchanged. The payment is replaced as a
// whole, not merged: fields the caller does not name fall back to their defaults, and the cash and
// change from penjualan are gone. The totals are left alone, so the amounts passed in must fit
// them, for example 205.350 - 55.350 = 150.000.
Transaksi denganBayar(Transaksi t, const Pembayaran &bayar, qint64 uangMuka = 0) {
    t.pembayaran = bayar;
    t.uangMuka = uangMuka;
    return t;
}

// The receipt shows the bank and the account number; kunci just repeats the bank name.
AkunBank akun(const QString &bank, const QString &rekening) {
    return {.kunci = bank, .bank = bank, .noRekening = rekening};
}

// A customer with a tier, a work order, line discounts on both kinds of line, the
// tier discount and a voucher.
Transaksi penjualanBerdiskon() {
    // First line: 1,5 x 80.000 = 120.000, less 10% leaves 108.000. Second line: 125.000 less the
    // fixed 5.000 leaves 120.000. Together 228.000.
    const QList<ItemNota> items = {
        {.nama = QStringLiteral("Servis rem depan"),
         .jenis = JenisItem::jasa,
         .harga = 80000,
         .qty = 1.5,
         .mode = ModeDiskon::persen,
         .nilai = 10},
        {.nama = QStringLiteral("Kampas rem depan original"),
         .jenis = JenisItem::part,
         .harga = 125000,
         .diskonTetap = 5000},
    };
    const DiskonManual voucher{.mode = ModeDiskon::rupiah,
                               .nilai = 10000,
                               .labelAlasan = QStringLiteral("Promo"),
                               .kodeVoucher = QStringLiteral("HEMAT10")};
    // The tier's 5% takes 11.400 off 228.000 and the voucher another 10.000, leaving 206.600; 11%
    // tax adds 22.726 for a total of 229.326. The change is written by hand as 250.000 - 229.326 =
    // 20.674, so it must follow any change to the items, rates or voucher.
    return {.kode = QStringLiteral("S-0002"),
            .waktu = waktuContoh,
            .kasir = QStringLiteral("Kasir 1"),
            .pelanggan = QStringLiteral("Budi Santoso"),
            .tier = QStringLiteral(" Member "),
            .plat = QStringLiteral("B 1234 XYZ"),
            .kodeWo = QStringLiteral("WO-0012"),
            .items = items,
            .total = nota_hitung::hitungNota(items, 11, 5, voucher),
            .diskonManual = voucher,
            .pembayaran = {.metode = MetodeBayar::tunai, .jumlah = 250000, .kembalian = 20674}};
}

// The lines between the total's closing double line and the next dashes.
QStringList barisBayar(const QStringList &struk) {
    // Searches from the end so that an earlier double line is not taken, then steps past the
    // match. It looks for exactly 48 characters, so the receipt has to be laid out at width 48.
    const qsizetype awal = struk.lastIndexOf(QString(48, u'=')) + 1;
    // Starting at awal skips the dashed lines higher up, such as the one below the shop's header.
    return struk.mid(awal, struk.indexOf(QString(48, u'-'), awal) - awal);
}

// Label flush left and value flush right on a 48-character line.
QString rata(const QString &label, const QString &nilai) {
    // Label and value together may not exceed 48 characters, or the fill count goes negative. "PPN
    // 0%" and "Rp 0" take 6 + 4, which leaves 38 spaces. Sizes are UTF-16 units; the middle dot in
    // the account labels is one.
    return label + QString(48 - label.size() - nilai.size(), u' ') + nilai;
}

} // namespace

// addColumn and QFETCH carry values through Qt's meta-type system, which needs these types
// declared. The macro has to stand at global scope, before the first column uses the type.
Q_DECLARE_METATYPE(Transaksi)
Q_DECLARE_METATYPE(MetodeBayar)
Q_DECLARE_METATYPE(std::optional<QString>)
Q_DECLARE_METATYPE(std::optional<DiskonManual>)

class UjiStruk : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // susunStruk takes the shop's identity from shared state, not from an argument. Two tests
    // replace it, so it is put back before each test and each data row.
    void init() { mock_kasir::setelIdentitas(identitasContoh()); }

    // Each row names the golden file that holds its expected receipt. The first three print the
    // same sale, so they differ only by width and, at 70 columns, by the amount in words.
    void golden_data() {
        QTest::addColumn<Transaksi>("transaksi");
        QTest::addColumn<int>("lebar");
        QTest::addColumn<bool>("terbilang");
        QTest::addColumn<QString>("berkas");
        const Transaksi contoh = penjualanContoh();
        QTest::newRow("contoh 32") << contoh << 32 << false << "struk_32.txt";
        QTest::newRow("contoh 48") << contoh << 48 << false << "struk_48.txt";
        QTest::newRow("contoh 70 terbilang") << contoh << 70 << true << "struk_70_terbilang.txt";
        QTest::newRow("transfer 48")
            << denganBayar(contoh,
                           {.metode = MetodeBayar::transfer,
                            .jumlah = 205350,
                            .akunBank = akun(QStringLiteral("BCA"), QStringLiteral("1234567890"))})
            << 48 << false << "struk_transfer_48.txt";
        // The down payment equals the whole total, so nothing is left to pay.
        QTest::newRow("lunas uang muka") << denganBayar(contoh, {.lunasDariUangMuka = true}, 205350)
                                         << 32 << false << "struk_lunas_uang_muka_32.txt";
        // 205.350 - 55.350 = 150.000, paid exactly. No method is named; barisPembayaran shows that
        // default printed as Tunai.
        QTest::newRow("tunai dengan uang muka")
            << denganBayar(contoh, {.jumlah = 150000, .kembalian = 0}, 55350) << 32 << false
            << "struk_tunai_uang_muka_32.txt";
        // 75.000 plus 8.250 tax is 83.250, so penjualan pays 90.000 and 6.750 comes back.
        QTest::newRow("jasa saja")
            << penjualan({servisRingan()}) << 32 << false << "struk_jasa_saja_32.txt";
        // 110.000 plus 12.100 tax is 122.100, paid with 130.000 for 7.900 change.
        QTest::newRow("part saja")
            << penjualan({oliMesin()}) << 32 << false << "struk_part_saja_32.txt";
        // "Rp 75.000" at 18 leaves exactly 8 columns beside it, at 17 only 7.
        QTest::newRow("8 kolom label")
            << penjualan({servisRingan()}) << 18 << false << "struk_lebar_18.txt";
        // The kolomBungkus rows for widths 18 and 17 show the same label and value on their own:
        // one column less moves the value to a separate line.
        QTest::newRow("7 kolom label")
            << penjualan({servisRingan()}) << 17 << false << "struk_lebar_17.txt";
        // The only golden row with discounts, a customer and a work order.
        QTest::newRow("diskon 32") << penjualanBerdiskon() << 32 << false << "struk_diskon_32.txt";
    }
    void golden() {
        QFETCH(Transaksi, transaksi);
        QFETCH(int, lebar);
        QFETCH(bool, terbilang);
        QFETCH(QString, berkas);
        BANDINGKAN_GOLDEN(berkas, struk::susunStruk(transaksi, lebar, terbilang));
    }

    // Covers the top and bottom of a 32-column receipt. Centred lines get half the free width on
    // the left: BENGKEL CONTOH has 14 characters, so (32 - 14) / 2 = 9 spaces. The name is printed
    // in capitals, though the identity stores it in mixed case.
    void kepalaDanKakiToko_data() {
        QTest::addColumn<QString>("telepon");
        QTest::addColumn<QString>("npwp");
        QTest::addColumn<QString>("footer");
        QTest::addColumn<QStringList>("kepala");
        QTest::addColumn<QStringList>("kaki");
        const QString garis(32, u'-');
        // The receipt's last line, centred: (32 - 6) / 2 = 13 spaces.
        const QString kode = QStringLiteral("             S-0001");
        // Blank footer lines are dropped and each remaining one is wrapped by itself, flush left.
        // The last breaks after 28 characters, since the next word would make it 35.
        QTest::newRow("telepon dan npwp")
            << "021-555"
            << "01.234"
            << "Garansi 14 hari\n\n  \nNota sah tanpa tanda tangan, simpan baik-baik."
            << QStringList{QStringLiteral("         BENGKEL CONTOH"),
                           QStringLiteral("        Jl. Contoh No. 1"),
                           QStringLiteral("     021-555 \u00b7 NPWP 01.234"), garis}
            << QStringList{QStringLiteral("Garansi 14 hari"),
                           QStringLiteral("Nota sah tanpa tanda tangan,"),
                           QStringLiteral("simpan baik-baik."), QString(), kode};
        // A phone of spaces counts as absent, so the separating dot goes with it.
        QTest::newRow("npwp saja") << "  "
                                   << "01.234"
                                   << "Terima kasih"
                                   << QStringList{QStringLiteral("         BENGKEL CONTOH"),
                                                  QStringLiteral("        Jl. Contoh No. 1"),
                                                  QStringLiteral("          NPWP 01.234"), garis}
                                   << QStringList{QStringLiteral("Terima kasih"), QString(), kode};
        // With neither phone nor NPWP the contact line disappears. A footer of blanks prints
        // nothing, so the dashes stand directly above the empty line and the code.
        QTest::newRow("footer kosong")
            << ""
            << ""
            << " \n\n "
            << QStringList{QStringLiteral("         BENGKEL CONTOH"),
                           QStringLiteral("        Jl. Contoh No. 1"), garis}
            << QStringList{garis, QString(), kode};
    }
    void kepalaDanKakiToko() {
        QFETCH(QString, telepon);
        QFETCH(QString, npwp);
        QFETCH(QString, footer);
        QFETCH(QStringList, kepala);
        QFETCH(QStringList, kaki);
        mock_kasir::IdentitasToko toko = identitasContoh();
        toko.teleponToko = telepon;
        toko.npwpToko = npwp;
        toko.footerStruk = footer;
        // Has to come before susunStruk, which picks up the identity when it runs.
        mock_kasir::setelIdentitas(toko);
        const QStringList struk = struk::susunStruk(penjualanContoh(), 32);
        QCOMPARE(struk.mid(0, kepala.size()), kepala);
        // Counted from the end, so the length of the middle part does not matter.
        QCOMPARE(struk.mid(struk.size() - kaki.size()), kaki);
    }

    // An address of spaces is left out instead of printing an empty line. Phone and NPWP are empty
    // too, so the dashes follow the name directly.
    void alamatKosongDilewati() {
        mock_kasir::IdentitasToko toko = identitasContoh();
        toko.alamatToko = QStringLiteral("   ");
        mock_kasir::setelIdentitas(toko);
        const QStringList struk = struk::susunStruk(penjualanContoh(), 32);
        QCOMPARE(struk.mid(0, 2),
                 (QStringList{QStringLiteral("         BENGKEL CONTOH"), QString(32, u'-')}));
    }

    // The non-cash rows set no jumlah and still print an amount: it is the total less the down
    // payment, not a figure from the payment.
    void barisPembayaran_data() {
        QTest::addColumn<Transaksi>("transaksi");
        QTest::addColumn<QStringList>("baris");
        const Transaksi c = penjualanContoh();
        const AkunBank bca = akun(QStringLiteral("BCA"), QStringLiteral("1234567890"));
        QTest::newRow("qris dengan akun")
            << denganBayar(c, {.metode = MetodeBayar::qris, .akunBank = bca})
            << QStringList{rata("QRIS (BCA \u00b7 1234567890)", "Rp 205.350")};
        QTest::newRow("qris tanpa akun") << denganBayar(c, {.metode = MetodeBayar::qris})
                                         << QStringList{rata("QRIS", "Rp 205.350")};
        // The brackets hold the card machine's label here, where QRIS and transfer show bank and
        // account number.
        QTest::newRow("kartu dengan mesin")
            << denganBayar(c, {.metode = MetodeBayar::kartu,
                               .mesinEdc = MesinEdc{.label = QStringLiteral("EDC Mandiri")}})
            << QStringList{rata("Kartu Debit/Kredit (EDC Mandiri)", "Rp 205.350")};
        QTest::newRow("kartu tanpa mesin") << denganBayar(c, {.metode = MetodeBayar::kartu})
                                           << QStringList{rata("Kartu Debit/Kredit", "Rp 205.350")};
        QTest::newRow("transfer tanpa akun") << denganBayar(c, {.metode = MetodeBayar::transfer})
                                             << QStringList{rata("Transfer Bank", "Rp 205.350")};
        // The value takes 10 columns and a space, which leaves 37 for the label. The full label
        // has 38 characters, so it wraps and the amount sits on its last line.
        QTest::newRow("tempo dengan jatuh tempo")
            << denganBayar(c, {.metode = MetodeBayar::tempo,
                               .jatuhTempo = QDateTime(QDate(2025, 9, 5), QTime(0, 0))})
            << QStringList{"Tempo/Piutang (Jatuh tempo 5 Sep", rata("2025)", "Rp 205.350")};
        QTest::newRow("tempo tanpa jatuh tempo")
            << denganBayar(c, {.metode = MetodeBayar::tempo})
            << QStringList{rata("Tempo/Piutang", "Rp 205.350")};
        // 205.350 - 50.000 = 155.350 is what the transfer line shows; the down payment stands
        // above it with a minus sign.
        QTest::newRow("transfer dengan uang muka")
            << denganBayar(c, {.metode = MetodeBayar::transfer, .akunBank = bca}, 50000)
            << QStringList{rata("Uang Muka", "-Rp 50.000"),
                           rata("Transfer Bank (BCA \u00b7 1234567890)", "Rp 155.350")};
        // The flag is set but no down payment is recorded, so the Uang Muka line is missing and
        // the whole total is shown as paid.
        QTest::newRow("lunas uang muka tanpa jumlah")
            << denganBayar(c, {.lunasDariUangMuka = true})
            << QStringList{rata("Dibayar uang muka", "Rp 205.350")};
        // The flag wins over the method: transfer is set, yet its label does not appear.
        QTest::newRow("lunas uang muka")
            << denganBayar(c, {.metode = MetodeBayar::transfer, .lunasDariUangMuka = true}, 205350)
            << QStringList{rata("Uang Muka", "-Rp 205.350"),
                           rata("Dibayar uang muka", "Rp 205.350")};
        // 150.000 remains after the down payment; 160.000 is handed over, so 10.000 comes back.
        // Tunai shows the money received, not the amount due.
        QTest::newRow("tunai dengan uang muka")
            << denganBayar(c, {.jumlah = 160000, .kembalian = 10000}, 55350)
            << QStringList{rata("Uang Muka", "-Rp 55.350"), rata("Tunai", "Rp 160.000"),
                           rata("Kembali", "Rp 10.000")};
    }
    void barisPembayaran() {
        QFETCH(Transaksi, transaksi);
        QFETCH(QStringList, baris);
        // barisBayar and rata both assume 48 columns, so this width cannot change alone.
        QCOMPARE(barisBayar(struk::susunStruk(transaksi, 48)), baris);
    }

    // The rows vary only the labels; the amounts are set in the test body. A voucher code takes
    // precedence over the reason, and with neither of them the brackets disappear.
    void barisDiskonNota_data() {
        QTest::addColumn<std::optional<QString>>("tier");
        QTest::addColumn<std::optional<DiskonManual>>("diskon");
        QTest::addColumn<QStringList>("baris");
        const DiskonManual alasan{.nilai = 10, .labelAlasan = QStringLiteral("Langganan")};
        // A copy of alasan, so it carries both a reason and a code and the row can show which one
        // is printed.
        DiskonManual voucher = alasan;
        voucher.kodeVoucher = QStringLiteral("HEMAT10");
        QTest::newRow("voucher menang atas alasan")
            << std::optional<QString>() << std::optional(voucher)
            << QStringList{rata("Diskon manual (Voucher HEMAT10)", "-Rp 18.500")};
        QTest::newRow("alasan") << std::optional<QString>() << std::optional(alasan)
                                << QStringList{rata("Diskon manual (Langganan)", "-Rp 18.500")};
        QTest::newRow("tanpa alasan")
            << std::optional<QString>() << std::optional(DiskonManual{.nilai = 10})
            << QStringList{rata("Diskon manual", "-Rp 18.500")};
        // With no discount record the line is still printed, from the amount in the totals.
        QTest::newRow("tanpa catatan diskon")
            << std::optional<QString>() << std::optional<DiskonManual>()
            << QStringList{rata("Diskon manual", "-Rp 18.500")};
        QTest::newRow("tier") << std::optional<QString>(QStringLiteral(" Gold "))
                              << std::optional<DiskonManual>()
                              << QStringList{rata("Diskon otomatis (Gold)", "-Rp 9.250"),
                                             rata("Diskon manual", "-Rp 18.500")};
        // A blank tier drops the brackets but not the line.
        QTest::newRow("tier kosong")
            << std::optional<QString>(QStringLiteral("  ")) << std::optional<DiskonManual>()
            << QStringList{rata("Diskon otomatis", "-Rp 9.250"),
                           rata("Diskon manual", "-Rp 18.500")};
    }
    void barisDiskonNota() {
        QFETCH(std::optional<QString>, tier);
        QFETCH(std::optional<DiskonManual>, diskon);
        QFETCH(QStringList, baris);
        Transaksi t = penjualanContoh();
        t.tier = tier;
        t.diskonManual = diskon;
        // Asks whether the optional holds a value, not whether the text is blank, so the "tier
        // kosong" row gets 9.250 as well. 9.250 and 18.500 are 5% and 10% of the 185.000 subtotal.
        // Tax and total are not recomputed, so this receipt's sums do not add up and only its
        // discount lines are compared.
        t.total.diskonOtomatis = tier ? 9250 : 0;
        t.total.diskonManual = 18500;
        const QStringList struk = struk::susunStruk(t, 48);
        // The discount lines follow the parts subtotal. If that line is not found, indexOf gives
        // -1, awal becomes 0 and the comparison runs against the receipt's first lines and fails.
        const qsizetype awal = struk.indexOf(rata("Sparepart & bahan", "Rp 110.000")) + 1;
        QCOMPARE(struk.mid(awal, baris.size()), baris);
        // The tax line has to come right after, which shows that no further discount line was
        // printed. Without a tier, that rules out an automatic discount of 0.
        QVERIFY(struk.at(awal + baris.size()).startsWith(QStringLiteral("PPN 11%")));
    }

    // A rate of 0 keeps its line instead of dropping it. A fractional rate is printed with a
    // decimal comma: 12,5% of 75.000 is 9.375.
    void pajakNolTetapDicetak() {
        const QStringList struk = struk::susunStruk(penjualan({servisRingan()}, 0), 48);
        QVERIFY(struk.contains(rata("PPN 0%", "Rp 0")));
        const QStringList pecahan = struk::susunStruk(penjualan({servisRingan()}, 12.5), 48);
        QVERIFY(pecahan.contains(rata("PPN 12,5%", "Rp 9.375")));
    }

    // Without service notes their section goes away with its heading and its own dashes: a single
    // dashed line follows the change, then the footer.
    void tanpaCatatanServis() {
        Transaksi t = penjualanContoh();
        t.catatanServis.clear();
        const QStringList struk = struk::susunStruk(t, 32);
        QVERIFY(!struk.contains(QStringLiteral("CATATAN SERVIS")));
        // The label, 17 spaces and the amount fill the 32 columns; the change is 210.000 - 205.350
        // = 4.650.
        QCOMPARE(struk.at(struk.indexOf(QStringLiteral("Kembali                 Rp 4.650")) + 1),
                 QString(32, u'-'));
        QCOMPARE(struk.at(struk.indexOf(QStringLiteral("Kembali                 Rp 4.650")) + 2),
                 QStringLiteral("Terima kasih atas kunjungan Anda"));
    }

    // Widths that are negative, zero or too narrow for an amount must still end with some output;
    // a wrapping loop that took nothing off the text would hang here. The layout itself is not
    // checked.
    void lebarSempitTetapSelesai() {
        for (int lebar = -2; lebar <= 12; ++lebar) {
            const QStringList struk = struk::susunStruk(penjualanBerdiskon(), lebar, true);
            QVERIFY(!struk.isEmpty());
        }
    }

    void bungkusTeks_data() {
        QTest::addColumn<QString>("teks");
        QTest::addColumn<int>("lebar");
        QTest::addColumn<QStringList>("baris");
        // Empty or blank text gives one empty line, not an empty list.
        QTest::newRow("kosong") << "" << 10 << QStringList{QString()};
        QTest::newRow("hanya spasi") << "    " << 10 << QStringList{QString()};
        QTest::newRow("dipangkas") << "  halo dunia  " << 20 << QStringList{"halo dunia"};
        QTest::newRow("pas selebar") << "abcde fghij" << 11 << QStringList{"abcde fghij"};
        // The space at index 5 lies just past the width and still counts as a break, so the first
        // word fills its line.
        QTest::newRow("spasi tepat di lebar")
            << "abcde fghij" << 5 << QStringList{"abcde", "fghij"};
        // The text up to "pada" has 25 characters; with the next word it would be 31, one too
        // many.
        QTest::newRow("putus di spasi terakhir")
            << "Ganti oli berikutnya pada 2.000 km lagi" << 30
            << QStringList{"Ganti oli berikutnya pada", "2.000 km lagi"};
        QTest::newRow("kata panjang dipotong")
            << "abcdefghijkl" << 5 << QStringList{"abcde", "fghij", "kl"};
        // The break goes to the space after "ab" although more would fit; the 10-letter word is
        // then cut into fives.
        QTest::newRow("kata panjang sesudah kata pendek")
            << "ab cdefghijkl" << 5 << QStringList{"ab", "cdefg", "hijkl"};
        QTest::newRow("spasi berderet") << "ab    cd" << 4 << QStringList{"ab", "cd"};
        // The run of spaces after a full line is swallowed, so the next line does not start with
        // blanks.
        QTest::newRow("spasi berderet di potongan keras")
            << "abcdef   gh" << 6 << QStringList{"abcdef", "gh"};
        // Widths below 1 are raised to 1, so a line can still take a character off the text.
        QTest::newRow("lebar nol dianggap satu") << "ab" << 0 << QStringList{"a", "b"};
        QTest::newRow("lebar negatif dianggap satu") << "a b" << -3 << QStringList{"a", "b"};
        // Whole characters: a surrogate pair and a letter with its combining accent.
        QTest::newRow("emoji utuh") << QString::fromUtf8("😀😀😀") << 2
                                    << QStringList{QString::fromUtf8("😀😀"), QString::fromUtf8("😀")};
        // The first word is 5 UTF-16 units but 4 columns; counting units would cut the accent off
        // its letter.
        QTest::newRow("huruf beraksen utuh")
            << QStringLiteral("Cafe\u0301 Re\u0301mi") << 4
            << QStringList{QStringLiteral("Cafe\u0301"), QStringLiteral("Re\u0301mi")};
        // Each full line is 2 characters but 3 UTF-16 units.
        QTest::newRow("emoji dipotong keras")
            << QString::fromUtf8("a😀b😀c") << 2
            << QStringList{QString::fromUtf8("a😀"), QString::fromUtf8("b😀"), "c"};
    }
    void bungkusTeks() {
        QFETCH(QString, teks);
        QFETCH(int, lebar);
        QFETCH(QStringList, baris);
        QCOMPARE(struk::bungkusTeks(teks, lebar), baris);
    }

    // The result is a single line in which the right text has priority: the left one is cut to
    // width - right - 1 columns.
    void kolomTeks_data() {
        QTest::addColumn<QString>("kiri");
        QTest::addColumn<QString>("kanan");
        QTest::addColumn<int>("lebar");
        QTest::addColumn<QString>("baris");
        QTest::newRow("muat") << "Nota"
                              << "S-0001" << 16 << "Nota      S-0001";
        QTest::newRow("kiri pas dengan satu spasi") << "abcdef"
                                                    << "123" << 10 << "abcdef 123";
        // 7 + 3 would fill the 10 columns exactly, but a separating space is kept, so the left
        // text loses a letter.
        QTest::newRow("kiri menyentuh kanan dipotong") << "abcdefg"
                                                       << "123" << 10 << "abcdef 123";
        QTest::newRow("kiri terlalu panjang") << "abcdefghijkl"
                                              << "123" << 10 << "abcdef 123";
        // 10 - 9 - 1 leaves nothing for the left text; only the space remains.
        QTest::newRow("kanan sisa satu kolom") << "abc"
                                               << "123456789" << 10 << " 123456789";
        QTest::newRow("kanan selebar baris") << "abc"
                                             << "1234567890" << 10 << "1234567890";
        // The right text is not cut: its 12 characters overrun the width of 10.
        QTest::newRow("kanan lebih lebar") << "abc"
                                           << "123456789012" << 10 << "123456789012";
        QTest::newRow("keduanya kosong") << ""
                                         << "" << 5 << "     ";
        // The separating space is reserved even for an empty right side, which leaves 4 of 5
        // columns.
        QTest::newRow("kanan kosong") << "abcdef"
                                      << "" << 5 << "abcd ";
        // 6 - 2 - 1 = 3 columns, and an emoji takes one although it is two UTF-16 units.
        QTest::newRow("emoji kiri dipotong utuh")
            << QString::fromUtf8("😀😀😀😀") << "12" << 6 << QString::fromUtf8("😀😀😀 12");
        QTest::newRow("emoji kanan satu kolom")
            << "abc" << QString::fromUtf8("😀") << 5 << QString::fromUtf8("abc 😀");
    }
    void kolomTeks() {
        QFETCH(QString, kiri);
        QFETCH(QString, kanan);
        QFETCH(int, lebar);
        QFETCH(QString, baris);
        QCOMPARE(struk::kolomTeks(kiri, kanan, lebar), baris);
    }

    // Unlike kolomTeks, this keeps the whole label: it wraps, and the value goes on the last line.
    // That needs at least 8 columns beside the value, counted as width - value - 1; with fewer,
    // the value gets a line of its own.
    void kolomBungkus_data() {
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("nilai");
        QTest::addColumn<int>("lebar");
        QTest::addColumn<QStringList>("baris");
        QTest::newRow("muat") << "Nota"
                              << "S-0001" << 16 << QStringList{"Nota      S-0001"};
        QTest::newRow("label pas dengan satu spasi") << "abcdefgh"
                                                     << "123" << 12 << QStringList{"abcdefgh 123"};
        // 12 - 3 - 1 = 8 columns for 9 letters: the ninth starts a second line, and the value
        // joins it.
        QTest::newRow("8 kolom: dibungkus di samping")
            << "abcdefghi"
            << "123" << 12 << QStringList{"abcdefgh", "i        123"};
        QTest::newRow("8 kolom: kata dibungkus")
            << "Servis ringan"
            << "Rp 75.000" << 18 << QStringList{"Servis", "ringan   Rp 75.000"};
        // 17 - 9 - 1 = 7, so the label may use all 17 columns and the value is pushed right by 8
        // spaces.
        QTest::newRow("7 kolom: nilai di baris sendiri")
            << "Servis ringan"
            << "Rp 75.000" << 17 << QStringList{"Servis ringan", "        Rp 75.000"};
        // The label's 21 characters wrap at the full width of 17, not at the 7 columns beside the
        // value.
        QTest::newRow("7 kolom: label lebih panjang dari lebar")
            << "Servis ringan berkala"
            << "Rp 75.000" << 17 << QStringList{"Servis ringan", "berkala", "        Rp 75.000"};
        // The value stays whole although its 16 characters exceed the width; a shortened figure
        // would read as another amount.
        QTest::newRow("nilai lebih lebar dari baris")
            << "TOTAL"
            << "Rp 1.000.000.000" << 10 << QStringList{"TOTAL", "Rp 1.000.000.000"};
        QTest::newRow("nilai selebar baris")
            << "TOTAL"
            << "Rp 1.000.000" << 12 << QStringList{"TOTAL", "Rp 1.000.000"};
    }
    void kolomBungkus() {
        QFETCH(QString, label);
        QFETCH(QString, nilai);
        QFETCH(int, lebar);
        QFETCH(QStringList, baris);
        QCOMPARE(struk::kolomBungkus(label, nilai, lebar), baris);
    }

    // Padding is added on the left only, half the free width rounded down, so the lines carry no
    // trailing spaces.
    void tengah_data() {
        QTest::addColumn<QString>("teks");
        QTest::addColumn<int>("lebar");
        QTest::addColumn<QStringList>("baris");
        QTest::newRow("genap") << "abcd" << 8 << QStringList{"  abcd"};
        QTest::newRow("sisa ganjil ke kanan") << "abc" << 6 << QStringList{" abc"};
        QTest::newRow("selebar baris") << "abcdef" << 6 << QStringList{"abcdef"};
        // The text is wrapped first and each line centred by its own length: (9 - 3) / 2 = 3
        // spaces, then (9 - 7) / 2 = 1.
        QTest::newRow("tiap baris sendiri")
            << "abc defghij" << 9 << QStringList{"   abc", " defghij"};
        // An empty text still gives one line, padded with 5 / 2 = 2 spaces.
        QTest::newRow("kosong") << "" << 5 << QStringList{"  "};
    }
    void tengah() {
        QFETCH(QString, teks);
        QFETCH(int, lebar);
        QFETCH(QStringList, baris);
        QCOMPARE(struk::tengah(teks, lebar), baris);
    }

    // The qint64 casts are needed because a data value must have exactly the type of its column.
    void terbilang_data() {
        QTest::addColumn<qint64>("n");
        QTest::addColumn<QString>("kata");
        QTest::addColumn<QString>("teks");
        // terbilang gives an empty text for 0; the word Nol comes only from formatTerbilang.
        QTest::newRow("0") << qint64(0) << ""
                           << "Terbilang: Nol rupiah";
        QTest::newRow("1") << qint64(1) << "satu"
                           << "Terbilang: Satu rupiah";
        QTest::newRow("10") << qint64(10) << "sepuluh"
                            << "Terbilang: Sepuluh rupiah";
        QTest::newRow("11") << qint64(11) << "sebelas"
                            << "Terbilang: Sebelas rupiah";
        QTest::newRow("12") << qint64(12) << "dua belas"
                            << "Terbilang: Dua belas rupiah";
        QTest::newRow("20") << qint64(20) << "dua puluh"
                            << "Terbilang: Dua puluh rupiah";
        QTest::newRow("99") << qint64(99) << "sembilan puluh sembilan"
                            << "Terbilang: Sembilan puluh sembilan rupiah";
        QTest::newRow("100") << qint64(100) << "seratus"
                             << "Terbilang: Seratus rupiah";
        QTest::newRow("115") << qint64(115) << "seratus lima belas"
                             << "Terbilang: Seratus lima belas rupiah";
        QTest::newRow("250") << qint64(250) << "dua ratus lima puluh"
                             << "Terbilang: Dua ratus lima puluh rupiah";
        QTest::newRow("1000") << qint64(1000) << "seribu"
                              << "Terbilang: Seribu rupiah";
        QTest::newRow("1001") << qint64(1001) << "seribu satu"
                              << "Terbilang: Seribu satu rupiah";
        // The count of thousands is spelled like any other number; only a count of exactly 1 turns
        // into "seribu".
        QTest::newRow("11000") << qint64(11000) << "sebelas ribu"
                               << "Terbilang: Sebelas ribu rupiah";
        QTest::newRow("205350") << qint64(205350) << "dua ratus lima ribu tiga ratus lima puluh"
                                << "Terbilang: Dua ratus lima ribu tiga ratus lima puluh rupiah";
        QTest::newRow("1000000") << qint64(1000000) << "satu juta"
                                 << "Terbilang: Satu juta rupiah";
        // The empty thousands group adds no word.
        QTest::newRow("1000001") << qint64(1000001) << "satu juta satu"
                                 << "Terbilang: Satu juta satu rupiah";
        QTest::newRow("2000000000") << qint64(2000000000) << "dua miliar"
                                    << "Terbilang: Dua miliar rupiah";
        // One million and one billion are written with "satu", while one thousand stays "seribu"
        // inside the larger number too.
        QTest::newRow("1001001001") << qint64(1001001001) << "satu miliar satu juta seribu satu"
                                    << "Terbilang: Satu miliar satu juta seribu satu rupiah";
    }
    void terbilang() {
        QFETCH(qint64, n);
        QFETCH(QString, kata);
        QFETCH(QString, teks);
        QCOMPARE(struk::terbilang(n), kata);
        // formatTerbilang adds the prefix, a capital first letter and the currency; terbilang
        // returns bare lower-case words.
        QCOMPARE(struk::formatTerbilang(n), teks);
    }

    // The bare labels; barisPembayaran shows them extended with the bank account, card machine or
    // due date.
    void labelMetode_data() {
        QTest::addColumn<MetodeBayar>("metode");
        QTest::addColumn<QString>("label");
        QTest::newRow("tunai") << MetodeBayar::tunai << "Tunai";
        QTest::newRow("qris") << MetodeBayar::qris << "QRIS";
        QTest::newRow("kartu") << MetodeBayar::kartu << "Kartu Debit/Kredit";
        QTest::newRow("transfer") << MetodeBayar::transfer << "Transfer Bank";
        QTest::newRow("tempo") << MetodeBayar::tempo << "Tempo/Piutang";
    }
    void labelMetode() {
        QFETCH(MetodeBayar, metode);
        QFETCH(QString, label);
        QCOMPARE(struk::labelMetode(metode), label);
    }
};

// Runs on QCoreApplication, so no display is needed. The .moc include after it is required because
// a class with Q_OBJECT is defined in this .cpp file.
QTEST_GUILESS_MAIN(UjiStruk)
#include "struk_test.moc"
