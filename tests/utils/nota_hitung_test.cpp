// Pricing: quantities, line discounts and their permission rule, wholesale and
// default discounts, bill totals, return values.

#include "models/transaksi.h"
#include "utils/bulat.h"
#include "utils/diskon_baris.h"
#include "utils/frt.h"
#include "utils/nota_hitung.h"

#include <QJsonDocument>
#include <QTest>
#include <limits>

namespace {

// Sets just the fields that basic pricing needs and leaves the rest at their defaults, so tests
// add tiers or discounts themselves.
ItemNota baris(JenisItem jenis, qint64 harga, double qty) {
    ItemNota b;
    b.nama = QStringLiteral("baris");
    b.jenis = jenis;
    b.harga = harga;
    b.qty = qty;
    return b;
}

// A part with a 10 % tier from 5 units: customer price 9000, list price 10000.
ItemNota partBertingkat(double qty) {
    // hargaNormal applies below the tier. From 5 units the price moves to hargaList and the 10
    // percent comes off as a discount, which again makes 9000 a unit.
    ItemNota b = baris(JenisItem::part, 9000, qty);
    b.id = 5;
    b.hargaNormal = 9000;
    b.hargaList = 10000;
    b.tingkat = {{5, 10}};
    return b;
}

} // namespace

// Optional columns let a row tell "no value" apart from zero or false.
Q_DECLARE_METATYPE(std::optional<bool>)
Q_DECLARE_METATYPE(std::optional<double>)
Q_DECLARE_METATYPE(std::optional<QString>)

class UjiNotaHitung : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Halves round away from zero on the decimal value, not the binary one. 45 × 0.7 is 31.5 on
    // paper but about 31.499999999999996 in doubles, so plain rounding would give 31 instead of
    // 32. 85 × 0.7 has the same trap at 59.5.
    void pembulatan_data() {
        QTest::addColumn<qint64>("harga");
        QTest::addColumn<double>("qty");
        QTest::addColumn<qint64>("kotor");
        QTest::newRow("45 x 0.7") << qint64(45) << 0.7 << qint64(32);
        QTest::newRow("85 x 0.7") << qint64(85) << 0.7 << qint64(60);
        QTest::newRow("333 x 1.5 seri naik") << qint64(333) << 1.5 << qint64(500);
        QTest::newRow("negatif seri menjauh nol") << qint64(-333) << 1.5 << qint64(-500);
        QTest::newRow("80000 x 1.5") << qint64(80000) << 1.5 << qint64(120000);
        QTest::newRow("0.1 jam") << qint64(12345) << 0.1 << qint64(1235);
        // Three times the maximum stays at the maximum.
        QTest::newRow("jenuh") << std::numeric_limits<qint64>::max() << 3.0
                               << std::numeric_limits<qint64>::max();
    }
    void pembulatan() {
        QFETCH(qint64, harga);
        QFETCH(double, qty);
        QFETCH(qint64, kotor);
        QCOMPARE(frt::totalBaris(harga, qty), kotor);
    }

    void qty() {
        // The first argument picks the step: true rounds to one decimal, false to whole units.
        // 0.35 is stored slightly below its decimal value and must still go up to 0.4.
        QCOMPARE(frt::bulatQty(true, 1.25), 1.3);
        QCOMPARE(frt::bulatQty(true, 0.35), 0.4);
        QCOMPARE(frt::bulatQty(false, 2.5), 3.0);
        // At most two decimals are shown and trailing zeros are dropped, so 1.999 rounds to 2.00
        // and prints as "2".
        QCOMPARE(frt::qtyTeks(2.0), QStringLiteral("2"));
        QCOMPARE(frt::qtyTeks(1.5), QStringLiteral("1,5"));
        QCOMPARE(frt::qtyTeks(0.25), QStringLiteral("0,25"));
        QCOMPARE(frt::qtyTeks(1.333), QStringLiteral("1,33"));
        QCOMPARE(frt::qtyTeks(1.999), QStringLiteral("2"));
    }

    // Readable input is rounded to one decimal and held between 0.1 and 999.9. Input that can't be
    // used gives an empty optional instead of a bound.
    void parseFrt_data() {
        QTest::addColumn<QString>("teks");
        QTest::addColumn<std::optional<double>>("hasil");
        QTest::newRow("koma") << "1,5" << std::optional<double>(1.5);
        // Rounding alone would make this 0, so the lower bound has to lift it to 0.1.
        QTest::newRow("di bawah 0.1") << "0,04" << std::optional<double>(0.1);
        QTest::newRow("di atas batas") << "1200" << std::optional<double>(999.9);
        QTest::newRow("dibulatkan") << " 2.25 " << std::optional<double>(2.3);
        QTest::newRow("negatif") << "-3" << std::optional<double>();
        QTest::newRow("dua tanda desimal") << "1,51.5" << std::optional<double>();
        QTest::newRow("kosong") << "" << std::optional<double>();
        QTest::newRow("bukan angka") << "satu" << std::optional<double>();
        // Qt's number parser accepts "inf". Without a check of its own it could end up as the
        // upper bound 999.9.
        QTest::newRow("tak hingga") << "inf" << std::optional<double>();
    }
    void parseFrt() {
        QFETCH(QString, teks);
        QFETCH(std::optional<double>, hasil);
        // Inside an optional the doubles are compared exactly, without QCOMPARE's usual tolerance,
        // so " 2.25 " must give the very double written as 2.3.
        QCOMPARE(frt::parseFrt(teks), hasil);
    }

    // persen is true for a percentage, false for an amount in rupiah and empty for no discount, in
    // which case nilai is ignored. The result does not exceed the line's gross amount.
    void diskonBaris_data() {
        QTest::addColumn<qint64>("kotor");
        QTest::addColumn<std::optional<bool>>("persen");
        QTest::addColumn<double>("nilai");
        QTest::addColumn<qint64>("diskon");
        QTest::newRow("persen dibatasi 100")
            << qint64(10000) << std::optional<bool>(true) << 150.0 << qint64(10000);
        QTest::newRow("rupiah dibatasi kotor")
            << qint64(10000) << std::optional<bool>(false) << 12000.0 << qint64(10000);
        // 999 × 12.5 % is 124.875, rounded to 125.
        QTest::newRow("12.5 persen dari 999")
            << qint64(999) << std::optional<bool>(true) << 12.5 << qint64(125);
        QTest::newRow("tanpa mode") << qint64(999) << std::optional<bool>() << 50.0 << qint64(0);
        QTest::newRow("nilai nol") << qint64(999) << std::optional<bool>(true) << 0.0 << qint64(0);
        QTest::newRow("kotor nol") << qint64(0) << std::optional<bool>(false) << 10.0 << qint64(0);
        QTest::newRow("rupiah pecahan")
            << qint64(999) << std::optional<bool>(false) << 10.5 << qint64(11);
    }
    void diskonBaris() {
        QFETCH(qint64, kotor);
        QFETCH(std::optional<bool>, persen);
        QFETCH(double, nilai);
        QFETCH(qint64, diskon);
        QCOMPARE(diskon_baris::hitungDiskonBaris(kotor, persen, nilai), diskon);
    }

    // An empty galat means the discount is allowed. The slot passes a gross amount of 100000, so
    // the 10 percent limit without permission equals Rp 10000.
    void izinDiskon_data() {
        QTest::addColumn<bool>("izin");
        QTest::addColumn<bool>("persen");
        QTest::addColumn<std::optional<double>>("otomatis");
        QTest::addColumn<qint64>("bebas");
        QTest::addColumn<double>("nilai");
        QTest::addColumn<std::optional<QString>>("galat");
        const std::optional<QString> ok;
        const std::optional<QString> butuh(
            QStringLiteral("Diskon di atas 10% butuh izin Ubah Kasir. Minta persetujuan atasan."));
        const std::optional<double> tanpa;
        QTest::newRow("10 persen") << false << true << tanpa << qint64(0) << 10.0 << ok;
        QTest::newRow("10.01 persen") << false << true << tanpa << qint64(0) << 10.01 << butuh;
        QTest::newRow("Rp 10000") << false << false << tanpa << qint64(0) << 10000.0 << ok;
        QTest::newRow("Rp 10001") << false << false << tanpa << qint64(0) << 10001.0 << butuh;
        QTest::newRow("dengan izin") << true << true << tanpa << qint64(0) << 60.0 << ok;
        // A free amount of 15000 lifts the limit above the usual 10000, and one rupiah more needs
        // permission again.
        QTest::newRow("bebas 15000") << false << false << tanpa << qint64(15000) << 15000.0 << ok;
        QTest::newRow("bebas 15001")
            << false << false << tanpa << qint64(15000) << 15001.0 << butuh;
        // An automatic 40 percent may be entered again without permission. The comparison forgives
        // 0.004 but not 0.01, as the next row shows.
        QTest::newRow("sama otomatis")
            << false << true << std::optional<double>(40) << qint64(0) << 40.004 << ok;
        QTest::newRow("lewat otomatis")
            << false << true << std::optional<double>(40) << qint64(0) << 40.01 << butuh;
        QTest::newRow("hapus") << false << true << tanpa << qint64(0) << 0.0 << ok;
        // Permission lifts the 10 percent rule but not the hard limits. These two rows have izin
        // set and still fail, each with its own message.
        QTest::newRow("persen di atas 100")
            << true << true << tanpa << qint64(0) << 100.5
            << std::optional<QString>(QStringLiteral("Diskon persen maksimal 100%."));
        QTest::newRow("rupiah di atas kotor")
            << true << false << tanpa << qint64(0) << 100001.0
            << std::optional<QString>(
                   QStringLiteral("Diskon (Rp) tidak boleh melebihi nilai barisnya."));
    }
    void izinDiskon() {
        QFETCH(bool, izin);
        QFETCH(bool, persen);
        QFETCH(std::optional<double>, otomatis);
        QFETCH(qint64, bebas);
        QFETCH(double, nilai);
        QFETCH(std::optional<QString>, galat);
        QCOMPARE(diskon_baris::galatDiskonBaris(izin, 100000, persen, otomatis, bebas, nilai),
                 galat);
    }

    void diskonTetapMenang() {
        // 10 percent of 25000 is 2500. The label uses the minus sign U+2212, not a hyphen, so a
        // text comparison has to use it too.
        ItemNota b = baris(JenisItem::jasa, 25000, 1).denganDiskon(ModeDiskon::persen, 10);
        QCOMPARE(b.diskon(), qint64(2500));
        QCOMPARE(b.labelDiskon(),
                 std::optional<QString>(QStringLiteral("Diskon 10% \u2212Rp 2.500")));
        // Zero is a set value here, not an absent one: it overrides the 10 percent, and the label
        // disappears with the discount.
        b.diskonTetap = 0;
        QCOMPARE(b.diskon(), qint64(0));
        QVERIFY(!b.labelDiskon());
        // A fixed amount also takes the percentage out of the label, since the two need not agree.
        b.diskonTetap = 3000;
        QCOMPARE(b.labelDiskon(), std::optional<QString>(QStringLiteral("Diskon \u2212Rp 3.000")));
    }

    void salinDiskon() {
        const ItemNota b = baris(JenisItem::jasa, 1000, 1).denganDiskon(ModeDiskon::rupiah, 100);
        // An empty mode could mean "leave alone" or "remove", so salin looks at mode and nilai
        // only when ubahDiskon is set. The 5 is ignored here while qty changes.
        const ItemNota tanpaUbah = b.salin({.mode = std::nullopt, .nilai = 5, .qty = 2});
        QCOMPARE(tanpaUbah.mode, std::optional<ModeDiskon>(ModeDiskon::rupiah));
        QCOMPARE(tanpaUbah.nilai, 100.0);
        QCOMPARE(tanpaUbah.qty, 2.0);
        // With the flag set, an empty mode removes the discount and forces nilai to 0, whatever
        // was passed.
        const ItemNota hapus = b.salin({.mode = std::nullopt, .nilai = 5, .ubahDiskon = true});
        QVERIFY(!hapus.mode);
        QCOMPARE(hapus.nilai, 0.0);
        // Changing the mode without a value starts from 0. The old 100 rupiah must not turn into
        // 100 percent.
        QCOMPARE(b.salin({.mode = ModeDiskon::persen, .ubahDiskon = true}).nilai, 0.0);
    }

    // qty 4 -> customer price, 5 -> list price less the tier, back to 4 -> cleared.
    void tingkatMengikutiQty() {
        // salin changes the quantity and sinkronGrosir then brings price and discount in line with
        // it, so the calls come in that order.
        ItemNota b = partBertingkat(4).sinkronGrosir();
        QCOMPARE(b.harga, qint64(9000));
        QVERIFY(!b.mode);
        b = b.salin({.qty = 5}).sinkronGrosir();
        QCOMPARE(b.harga, qint64(10000));
        QCOMPARE(b.mode, std::optional<ModeDiskon>(ModeDiskon::persen));
        QCOMPARE(b.nilai, 10.0);
        QVERIFY(b.grosirOtomatis);
        // 5 × 10000 is 50000, and 10 percent of that is 5000.
        QCOMPARE(b.diskon(), qint64(5000));
        QCOMPARE(b.labelOtomatis(), QStringLiteral("Grosir"));
        QCOMPARE(b.labelDiskon(),
                 std::optional<QString>(QStringLiteral("Diskon 10% \u2212Rp 5.000 \u00b7 Grosir")));
        b = b.salin({.qty = 4}).sinkronGrosir();
        QCOMPARE(b.harga, qint64(9000));
        QVERIFY(!b.mode);
        QVERIFY(!b.grosirOtomatis);
    }

    void diskonKasirPadaTingkat() {
        // The cashier's 5 percent is kept instead of the tier's 10, yet the price still moves to
        // the list price once the tier is reached.
        ItemNota lima =
            partBertingkat(4).denganDiskon(ModeDiskon::persen, 5).salin({.qty = 5}).sinkronGrosir();
        QCOMPARE(lima.nilai, 5.0);
        QVERIFY(!lima.grosirOtomatis);
        QCOMPARE(lima.harga, qint64(10000));
        // Entering the value the tier already gives does not turn it into a cashier's discount:
        // the automatic flag stays.
        ItemNota sepuluh = partBertingkat(5).sinkronGrosir().denganDiskon(ModeDiskon::persen, 10);
        QVERIFY(sepuluh.grosirOtomatis);
        // Removed by the cashier: not applied again while the tier holds.
        ItemNota dihapus = sepuluh.denganDiskon(std::nullopt, 0);
        QVERIFY(dihapus.grosirDihapus);
        QCOMPARE(dihapus.harga, qint64(9000));
        // 6 units still meet the tier, so without grosirDihapus this call would put the discount
        // back.
        dihapus = dihapus.salin({.qty = 6}).sinkronGrosir();
        QVERIFY(!dihapus.mode);
        QCOMPARE(dihapus.harga, qint64(9000));
        // Below every tier the removal is forgotten.
        QVERIFY(!dihapus.salin({.qty = 2}).sinkronGrosir().grosirDihapus);
    }

    void diskonDefault() {
        // The default discount is 3000 a unit but the list price just 2000, so it is capped at
        // 2000 and three units give 6000. The starting price of 2500 is replaced and plays no
        // part.
        ItemNota b = baris(JenisItem::part, 2500, 3);
        b.hargaList = 2000;
        b.dd = true;
        b.ddTipe = QStringLiteral("nominal");
        b.ddNilai = 3000;
        b = b.sinkronGrosir();
        QCOMPARE(b.harga, qint64(2000)); // always the list price
        QCOMPARE(b.mode, std::optional<ModeDiskon>(ModeDiskon::rupiah));
        QCOMPARE(b.diskon(), qint64(6000)); // per unit, never above the unit price
        QVERIFY(b.grosirOtomatis);
        QCOMPARE(b.labelOtomatis(), QStringLiteral("Diskon katalog"));
        QCOMPARE(b.rupiahBebas(), qint64(6000));
        // The body carries the amount for the whole line, 6000, not the 3000 set per unit, and
        // names the rupiah mode "nominal".
        QCOMPARE(frt::jsonDiskonBaris(b).teks(),
                 QByteArray(R"({"dd":1,"discount_type":"nominal","discount_value":6000})"));
        const ItemNota dihapus = b.denganDiskon(std::nullopt, 0);
        QVERIFY(dihapus.grosirDihapus);
        // Changing the quantity does not bring a removed default discount back.
        QVERIFY(!dihapus.salin({.qty = 4}).sinkronGrosir().mode);
    }

    void infoGrosir() {
        ItemNota b = baris(JenisItem::part, 9500, 5);
        b.id = 5;
        // The values are list price, customer price, tiers, then the default discount's switch,
        // type and value. They are positional, and the two prices are easy to swap.
        const InfoGrosir bertingkat{10000, 9000, {{5, 10}}, false, std::nullopt, 0};
        // Taking in the info also applies it: at 5 units the tier holds at once, without a
        // separate call to sinkronGrosir.
        const ItemNota t = b.denganInfoGrosir(bertingkat);
        QCOMPARE(t.harga, qint64(10000));
        QCOMPARE(t.nilai, 10.0);
        // New info without tiers clears the automatic discount that the old info had set and falls
        // back to the customer price, now 8800.
        const ItemNota polos = t.denganInfoGrosir({10000, 8800, {}, false, std::nullopt, 0});
        QCOMPARE(polos.harga, qint64(8800));
        QVERIFY(!polos.mode);
        QVERIFY(!polos.grosirOtomatis);
        ItemNota manual = b;
        // A line marked manual keeps its own price of 9500 even though its quantity meets the
        // tier.
        manual.manual = true;
        QCOMPARE(manual.denganInfoGrosir(bertingkat).harga, qint64(9500));
        const ItemNota dd =
            b.denganInfoGrosir({10000, 9000, {}, true, QStringLiteral("persen"), 7.5});
        QCOMPARE(dd.harga, qint64(10000));
        QCOMPARE(dd.nilai, 7.5);
        // The percentage must reach the body with its fraction; cut to a whole number it would be
        // 7.
        QCOMPARE(frt::jsonDiskonBaris(dd).objek().value("discount_value").toDouble(), 7.5);
    }

    void hitungNota_data() {
        QTest::addColumn<qint64>("jasa");
        QTest::addColumn<qint64>("part");
        QTest::addColumn<qint64>("tier");
        QTest::addColumn<int>("mode"); // -1 none, 0 percent, 1 rupiah
        QTest::addColumn<qint64>("nilai");
        QTest::addColumn<int>("cakupan");
        QTest::addColumn<double>("pajak");
        QTest::addColumn<QList<qint64>>("hasil"); // T, M, X, total
        // The tier takes 5 % of 150000 = 7500, and the bill discount takes 10 % of the parts alone
        // = 5000. Tax is 11 % of the remaining 137500 = 15125, which makes 152625.
        QTest::newRow("contoh") << qint64(100000) << qint64(50000) << qint64(5) << 0 << qint64(10)
                                << int(CakupanDiskon::part) << 11.0
                                << QList<qint64>{7500, 5000, 15125, 152625};
        // 80000 is cut to the 50000 of parts it applies to, so services stay whole: 100000 plus
        // 11000 tax.
        QTest::newRow("rupiah dipotong ke dasar")
            << qint64(100000) << qint64(50000) << qint64(0) << 1 << qint64(80000)
            << int(CakupanDiskon::part) << 11.0 << QList<qint64>{0, 50000, 11000, 111000};
        // Both percentages are taken from the full 100000, not one after the other. Together they
        // make 110000, so tax and total stop at 0 while the discounts are still reported uncut.
        QTest::newRow("diskon melebihi subtotal")
            << qint64(100000) << qint64(0) << qint64(50) << 0 << qint64(60)
            << int(CakupanDiskon::semua) << 11.0 << QList<qint64>{50000, 60000, 0, 0};
        // 11.5 % of 12345 is 1419.675, rounded to 1420.
        QTest::newRow("tanpa diskon pajak pecahan")
            << qint64(12345) << qint64(0) << qint64(0) << -1 << qint64(0)
            << int(CakupanDiskon::semua) << 11.5 << QList<qint64>{0, 0, 1420, 13765};
        QTest::newRow("persen jasa")
            << qint64(30000) << qint64(20000) << qint64(0) << 0 << qint64(15)
            << int(CakupanDiskon::jasa) << 0.0 << QList<qint64>{0, 4500, 0, 45500};
    }
    void hitungNota() {
        QFETCH(qint64, jasa);
        QFETCH(qint64, part);
        QFETCH(qint64, tier);
        QFETCH(int, mode);
        QFETCH(qint64, nilai);
        QFETCH(int, cakupan);
        QFETCH(double, pajak);
        QFETCH(QList<qint64>, hasil);
        std::optional<DiskonManual> dm;
        // With mode -1 the optional stays empty, and the row's nilai and cakupan are not used.
        if (mode >= 0)
            dm = DiskonManual{mode == 0 ? ModeDiskon::persen : ModeDiskon::rupiah, nilai,
                              CakupanDiskon(cakupan)};
        const TotalNota t = nota_hitung::hitungNota(
            {baris(JenisItem::jasa, jasa, 1), baris(JenisItem::part, part, 1)}, pajak, tier, dm);
        QCOMPARE(t.subtotalJasa, jasa);
        QCOMPARE(t.subtotalPart, part);
        // The extra parentheses keep the commas of the braced list from being read as separate
        // macro arguments.
        QCOMPARE((QList<qint64>{t.diskonOtomatis, t.diskonManual, t.pajak, t.total}), hasil);
        QCOMPARE(t.pajakPersen, pajak);
    }

    void nilaiRetur() {
        // The line is worth 2 × 100000 less a fixed 20000. That discount belongs to the whole
        // line, so returning one of two units carries 10000 of it.
        ItemNota jasa = baris(JenisItem::jasa, 100000, 2);
        jasa.diskonTetap = 20000;
        const ItemNota part = baris(JenisItem::part, 50000, 1);
        const TotalNota tanpaDiskon = nota_hitung::hitungNota({jasa, part}, 11);
        // Half of the line: (100000 - 10000) + 11 %.
        QCOMPARE(nota_hitung::nilaiReturItem(tanpaDiskon, jasa, 1), qint64(99900));
        // A quarter of the bill taken off by tier and bill discounts.
        TotalNota berdiskon = tanpaDiskon;
        // The subtotal after line discounts is 180000 + 50000 = 230000, and 57500 is a quarter of
        // it. The part keeps 37500, and 11 % tax makes 41625. Tax and total in this copy are not
        // recalculated, so the refund must not depend on them.
        berdiskon.diskonOtomatis = 20000;
        berdiskon.diskonManual = 37500;
        QCOMPARE(nota_hitung::nilaiReturItem(berdiskon, part, 1), qint64(41625));
        // Discounts beyond the subtotal never make a refund negative.
        berdiskon.diskonManual = 500000;
        QCOMPARE(nota_hitung::nilaiReturItem(berdiskon, part, 1), qint64(0));
        // 45 × 0.7 is rounded to 32 before tax, and 11 % on top gives 35.52, so 36. Rounding just
        // once at the end would give 34.965, so 35.
        QCOMPARE(nota_hitung::nilaiPenggantiItem(45, 0.7, 11), qint64(36));
    }

    void transaksi() {
        Transaksi t;
        t.pembayaran.metode = MetodeBayar::qris;
        QCOMPARE(t.labelBayar(), QStringLiteral("QRIS"));
        // Even a deposit of 1 shows in the label. Once the deposit covers the whole bill, the
        // payment method is left out.
        t.uangMuka = 1;
        QCOMPARE(t.labelBayar(), QStringLiteral("Uang muka + QRIS"));
        t.pembayaran.lunasDariUangMuka = true;
        QCOMPARE(t.labelBayar(), QStringLiteral("Uang muka"));
        ReturTransaksi a, b, c;
        a.kode = "R1";
        b.kode = "R2";
        c.kode = "R3";
        // denganRetur puts the newest return first, so R3 leads although it was added last.
        t = t.denganRetur(a).denganRetur(b).denganRetur(c);
        QCOMPARE(t.retur.size(), 3);
        QCOMPARE(t.retur.first().kode, QStringLiteral("R3"));
        const QDateTime kapan(QDate(2026, 12, 1), QTime(10, 0));
        // dibatalkan works on a copy: the result carries the trimmed reason and the three returns,
        // while t keeps its status.
        const Transaksi batal =
            t.dibatalkan(QStringLiteral("  salah input "), QStringLiteral("Rina"), kapan);
        QCOMPARE(batal.status, StatusTransaksi::batal);
        QCOMPARE(batal.alasanBatal, std::optional<QString>("salah input"));
        QCOMPARE(batal.retur.size(), 3);
        QCOMPARE(t.status, StatusTransaksi::lunas);
        // The voucher code takes precedence over the 5 percent in the label.
        QCOMPARE((DiskonManual{ModeDiskon::persen, 5, CakupanDiskon::semua, std::nullopt,
                               QStringLiteral("HEMAT"), std::nullopt}
                      .label()),
                 QStringLiteral("Voucher HEMAT"));
        QCOMPARE(DiskonManual{}.label(), QStringLiteral("Diskon manual"));
    }

    void kodeKawat() {
        // Codes off the usual list still read as a value instead of failing: "deposit" becomes
        // cash, "lain" the whole bill and "Mobil" motor.
        QCOMPARE(kasir::metodeDariKode("card"), MetodeBayar::kartu);
        QCOMPARE(kasir::metodeDariKode("deposit"), MetodeBayar::tunai);
        QCOMPARE(kasir::labelMetode(MetodeBayar::tempo), QStringLiteral("Tempo/piutang"));
        QCOMPARE(kasir::cakupanDariKode("lain"), CakupanDiskon::semua);
        QCOMPARE(kasir::unitDariKode("Mobil"), JenisUnit::motor);
        QCOMPARE(kasir::modeDiskonDariKode("nominal"),
                 std::optional<ModeDiskon>(ModeDiskon::rupiah));
    }
};

QTEST_GUILESS_MAIN(UjiNotaHitung)
#include "nota_hitung_test.moc"
