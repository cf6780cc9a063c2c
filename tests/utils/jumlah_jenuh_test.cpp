// Sums of money and quantities at the edge of the 64-bit range, from the inputs
// that reach them: server replies and saved carts with amounts near 9.2 × 10^18.
// Under UndefinedBehaviorSanitizer a wrapped sum aborts the run.

#include "data/api/nota_draft_api.h"
#include "data/keadaan/nota_draft.h"
#include "models/shift.h"
#include "models/work_order.h"
#include "services/struk.h"
#include "utils/bulat.h"
#include "utils/format.h"
#include "utils/nota_hitung.h"

#include <QJsonDocument>
#include <QTest>
#include <functional>
#include <limits>

namespace {

// The ends where sums must stop. One step further would wrap to the opposite sign.
constexpr qint64 maks = std::numeric_limits<qint64>::max();
constexpr qint64 min = std::numeric_limits<qint64>::min();

// A JSON number such as 1e19 is beyond qint64 and arrives as a double, so the code reading the
// cart has to bring it into range.
QJsonObject cart(const char *json) {
    return QJsonDocument::fromJson(json).object();
}

// With a quantity of 1 the line's gross amount equals its price, so the price alone takes a row to
// the limit.
ItemNota baris(JenisItem jenis, qint64 harga) {
    ItemNota b;
    b.nama = QStringLiteral("baris");
    b.jenis = jenis;
    b.harga = harga;
    b.qty = 1;
    return b;
}

// The receipt line that names the payment method.
QString barisMetode(const QStringList &struk) {
    for (const QString &b : struk)
        if (b.startsWith(QStringLiteral("Transfer Bank")))
            return b;
    // Without a match the text is empty, which makes the caller's check fail rather than pass by
    // accident.
    return QString();
}

} // namespace

// Lets the table hold a calculation as a column value.
Q_DECLARE_METATYPE(std::function<qint64()>)

class UjiJumlahJenuh : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Rows store the calculation, not its outcome, so the arithmetic runs in the slot under the
    // row's own name. std::function takes its signature from the lambda, which therefore has to
    // return qint64 to fit the column.
    void jenuh_data() {
        QTest::addColumn<std::function<qint64()>>("hitung");
        QTest::addColumn<qint64>("hasil");
        QTest::newRow("tambah di batas")
            << std::function([] { return bulat::tambah(maks, 1); }) << maks;
        QTest::newRow("tambah di bawah")
            << std::function([] { return bulat::tambah(min, -1); }) << min;
        QTest::newRow("kurang di bawah")
            << std::function([] { return bulat::kurang(min, 1); }) << min;
        // 0 - min is 9223372036854775808, one above maks. Writing it as adding the negated value
        // would overflow before any limit applied.
        QTest::newRow("kurang ke atas")
            << std::function([] { return bulat::kurang(0, min); }) << maks;
        QTest::newRow("tambah biasa")
            << std::function([] { return bulat::tambah(-5, 3); }) << qint64(-2);
        // 1e19 lies above maks, so two steps are tested: bringing the price into range, then
        // adding 1 without wrapping to a negative total.
        QTest::newRow("wo harga 1e19 dan 1") << std::function([] {
            WorkOrder wo;
            wo.items = {ItemWo{.qty = 1, .harga = bulat::bulat(1e19)},
                        ItemWo{.qty = 1, .harga = 1}};
            return wo.total();
        }) << maks;
        // The 11 percent tax comes on top of a subtotal already at the limit.
        QTest::newRow("nota harga 1e19 dan 1") << std::function([] {
            return nota_hitung::hitungNota(
                       {baris(JenisItem::jasa, bulat::bulat(1e19)), baris(JenisItem::part, 1)}, 11)
                .total;
        }) << maks;
        // The two discounts overflow when added to each other, before they are set against the
        // subtotal. They exceed it, so nothing is left to refund.
        QTest::newRow("retur dengan diskon di batas") << std::function([] {
            const ItemNota b = baris(JenisItem::part, maks);
            TotalNota t = nota_hitung::hitungNota({b}, 11);
            t.diskonOtomatis = maks;
            t.diskonManual = maks;
            return nota_hitung::nilaiReturItem(t, b, 1);
        }) << qint64(0);
        QTest::newRow("cart harga 1e19 dan 1") << std::function([] {
            return NotaDraft::dariCart(
                       cart(
                           R"({"items":[{"type":"part","price":1e19},{"type":"part","price":1}]})"))
                ->total()
                .total;
        }) << maks;
        // This row and the next count the same two quantities along separate paths, the summary
        // and the draft, and both must stop at maks.
        QTest::newRow("cart qty 1e19 dua kali, ringkasan") << std::function([] {
            return nota_draft_api::hitungItem(cart(R"({"items":[{"qty":1e19},{"qty":1e19}]})"));
        }) << maks;
        QTest::newRow("cart qty 1e19 dua kali, nota") << std::function([] {
            return NotaDraft::dariCart(
                       cart(R"({"items":[{"type":"part","qty":1e19},{"type":"part","qty":1e19}]})"))
                ->jumlahItem();
        }) << maks;
        // Each amount fits, but their sum of 1.8e19 does not.
        QTest::newRow("shift kas awal dan tunai 9e18, diharapkan") << std::function([] {
            return TotalShift{.perMetode = {{MetodeBayar::tunai, 9'000'000'000'000'000'000}},
                              .kasAwal = 9'000'000'000'000'000'000}
                .kasDiharapkan();
        }) << maks;
        QTest::newRow("shift omzet") << std::function([] {
            return TotalShift{.perMetode = {{MetodeBayar::tunai, maks}, {MetodeBayar::qris, maks}}}
                .omzet();
        }) << maks;
        // -1 less maks is exactly min, so taking off the second maks is what leaves the range.
        QTest::newRow("shift keluar di batas") << std::function([] {
            return TotalShift{.kasKeluar = maks, .kasRetur = maks, .kasAwal = -1}.kasDiharapkan();
        }) << min;
        // The result is the second argument less the third: min - 1, held at min. The other way
        // round it would end at maks.
        QTest::newRow("shift selisih") << std::function([] {
            return *ShiftKas{}.ditutup(QString(), min, 1, QDateTime()).selisih;
        }) << min;
    }
    void jenuh() {
        QFETCH(std::function<qint64()>, hitung);
        QFETCH(qint64, hasil);
        QCOMPARE(hitung(), hasil);
    }

    // The receipt's remainder after a deposit, on a total at the bottom of the range.
    void strukSisaUangMuka() {
        // The remainder is min - 1. Wrapped, it would print as the largest positive amount.
        Transaksi t;
        t.kode = QStringLiteral("TRX-1");
        t.total.total = min;
        t.uangMuka = 1;
        t.pembayaran.metode = MetodeBayar::transfer;
        const QString baris = barisMetode(struk::susunStruk(t, 48));
        // The leading space makes the whole amount match, not just the tail of a longer one. On
        // failure the line found is printed.
        QVERIFY2(baris.endsWith(u' ' + format::rupiah(min)), qPrintable(baris));
    }
};

QTEST_GUILESS_MAIN(UjiJumlahJenuh)
#include "jumlah_jenuh_test.moc"
