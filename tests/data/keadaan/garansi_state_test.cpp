// Finishing a warranty claim in design mode: its refusals in their order, its
// cost (parts at cost plus a tenth of the services), and what it changes.

#include "data/keadaan/garansi_state.h"
#include "data/keadaan/pengeluaran_state.h"
#include "data/keadaan/stok_state.h"
#include "data/keadaan/wo_state.h"

#include <QTest>

// Each test loads work orders into the shared design-mode state, calls garansi_state, then reads
// the work-order, part, stock-movement and expense lists back to see what moved. initTestCase
// copies the four lists once, init puts in two known parts, and cleanup restores the copies. Qt
// Test runs init and cleanup around each data row too, so no row sees what an earlier one left in
// those lists. The expense counter is not among the restored values, so the tests read it before a
// call and compare relative to it.
Q_DECLARE_METATYPE(WorkOrder)
Q_DECLARE_METATYPE(QList<ItemWo>)

namespace {

ItemWo jasa(qint64 harga, double qty = 1, qint64 diskon = 0) {
    return {.nama = QStringLiteral("Jasa"),
            .jenis = JenisItem::jasa,
            .qty = qty,
            .harga = harga,
            .diskon = diskon};
}

ItemWo part(const char *nama, double qty, qint64 harga = 75000) {
    return {.nama = QString::fromUtf8(nama), .jenis = JenisItem::part, .qty = qty, .harga = harga};
}

// A missing beban marks a claim whose cost has not been booked yet; a booked cost of 0 is a value
// of its own, as in the "sudah selesai" row.
WorkOrder klaim(const QList<ItemWo> &items, TahapWo tahap = TahapWo::siapBayar,
                std::optional<qint64> beban = std::nullopt) {
    return {.kode = QStringLiteral("WO-0200"),
            .tahap = tahap,
            .items = items,
            .garansi = KlaimGaransi{.alasan = QStringLiteral("Bunyi lagi"), .beban = beban}};
}

} // namespace

class UjiGaransiState : public QObject {
    Q_OBJECT

    QList<WorkOrder> woAwal;
    QList<PartStok> partAwal;
    QList<PergerakanStok> gerakAwal;
    QList<Pengeluaran> pengeluaranAwal;

private Q_SLOTS:
    void initTestCase() {
        woAwal = wo_state::daftarWo().nilai();
        partAwal = stok_state::daftarPart().nilai();
        gerakAwal = stok_state::daftarPergerakan().nilai();
        pengeluaranAwal = pengeluaran_state::daftarPengeluaran().nilai();
    }

    // Kampas: 1 in stock, bought at 52000; Oli: 10, bought at 10001.
    void init() {
        stok_state::daftarPart().setel(
            {{.id = "p1", .nama = "Kampas", .stok = 1, .hargaBeli = 52000, .hargaJual = 75000},
             {.id = "p2", .nama = "Oli", .stok = 10, .hargaBeli = 10001, .hargaJual = 15000}});
    }

    void cleanup() {
        wo_state::daftarWo().setel(woAwal);
        stok_state::daftarPart().setel(partAwal);
        stok_state::daftarPergerakan().setel(gerakAwal);
        pengeluaran_state::daftarPengeluaran().setel(pengeluaranAwal);
    }

    void ditolak_data() {
        QTest::addColumn<WorkOrder>("wo");
        QTest::addColumn<QString>("galat");
        const QList<ItemWo> cukup{jasa(100000), part("Kampas", 1)};
        // No claim, wrong stage and no items at once: the expected message shows that the claim
        // check comes before the other two.
        WorkOrder bukan = klaim({}, TahapWo::antre);
        bukan.garansi.reset();
        WorkOrder lain = klaim(cukup);
        // The test asks for WO-0200, so this otherwise complete claim must not be found.
        lain.kode = QStringLiteral("WO-0201");
        QTest::newRow("tidak ada") << lain << "Work order tidak ditemukan.";
        QTest::newRow("bukan klaim") << bukan << "Work order ini bukan klaim garansi.";
        // The stage is not siapBayar and there are no items, yet "already settled" is the refusal
        // that wins.
        QTest::newRow("sudah selesai, bukan siap bayar")
            << klaim({}, TahapWo::selesai, 0) << "Klaim garansi ini sudah diselesaikan sebelumnya.";
        QTest::newRow("belum siap bayar, tanpa item")
            << klaim({}, TahapWo::dikerjakan)
            << "Klaim garansi baru bisa diselesaikan saat Siap bayar.";
        QTest::newRow("tanpa item") << klaim({})
                                    << "Tambahkan minimal satu jasa atau part sebelum "
                                       "menyelesaikan klaim.";
        QTest::newRow("stok kurang")
            << klaim({jasa(100000), part("Kampas", 2)})
            << "Stok Kampas tidak cukup untuk klaim garansi (tersedia 1, dibutuhkan 2).";
        // Oli needs 1 of 10 and passes. Kampas needs 1.5 of 1, and the message shows the fraction
        // with a decimal comma instead of rounding it.
        QTest::newRow("stok kurang, pecahan")
            << klaim({part("Oli", 1), part("Kampas", 1.5)})
            << "Stok Kampas tidak cukup untuk klaim garansi (tersedia 1, dibutuhkan 1,5).";
    }
    void ditolak() {
        QFETCH(WorkOrder, wo);
        QFETCH(QString, galat);
        wo_state::daftarWo().setel({wo});
        // Read before the call, because a refused claim must leave the order, the stock, the
        // movements, the expenses and the counter exactly as they were.
        const QList<PartStok> stok = stok_state::daftarPart().nilai();
        const int nomor = pengeluaran_state::nomorPengeluaran();

        const HasilGaransi hasil = garansi_state::selesaikanGaransi(QStringLiteral("WO-0200"));
        QCOMPARE(hasil, (HasilGaransi{.galat = galat}));
        QCOMPARE(wo_state::daftarWo().nilai(), QList<WorkOrder>{wo});
        QCOMPARE(stok_state::daftarPart().nilai(), stok);
        QCOMPARE(stok_state::daftarPergerakan().nilai(), gerakAwal);
        QCOMPARE(pengeluaran_state::daftarPengeluaran().nilai(), pengeluaranAwal);
        QCOMPARE(pengeluaran_state::nomorPengeluaran(), nomor);
    }

    void beban_data() {
        QTest::addColumn<QList<ItemWo>>("items");
        QTest::addColumn<qint64>("beban");
        // 100000 / 10 + 2 x 52000 = 114000. The buying price counts, not the item's 75000, and the
        // calculation does not mind that only 1 Kampas is in stock.
        QTest::newRow("jasa 100000, 2 part @52000")
            << QList<ItemWo>{jasa(100000), part("Kampas", 2)} << qint64(114000);
        // Busi is not in the part list, so there is no buying price to charge and it adds nothing.
        QTest::newRow("part di luar stok") << QList<ItemWo>{part("Busi", 3)} << qint64(0);
        // The tenth is taken after the discount: (100000 - 10000) / 10.
        QTest::newRow("diskon jasa") << QList<ItemWo>{jasa(100000, 1, 10000)} << qint64(9000);
        QTest::newRow("jam jasa") << QList<ItemWo>{jasa(45000, 1.5)} << qint64(6750);
        QTest::newRow("separuh ke atas") << QList<ItemWo>{jasa(5)} << qint64(1);
        // Rounded once: 0.5 + 0.5 is 1, not 1 + 1.
        QTest::newRow("dibulatkan di akhir") << QList<ItemWo>{jasa(5), jasa(5)} << qint64(1);
        // 1.5 x 10001 = 15001.5, and the half goes up.
        QTest::newRow("part pecahan") << QList<ItemWo>{part("Oli", 1.5)} << qint64(15002);
    }
    void beban() {
        QFETCH(QList<ItemWo>, items);
        QFETCH(qint64, beban);
        QCOMPARE(garansi_state::hitungBebanGaransi(klaim(items)), beban);
    }

    void selesai() {
        const WorkOrder wo = klaim({jasa(100000), part("Kampas", 1), part("Busi", 2)});
        // The same claim under another code, placed first, shows that only the order with the
        // requested code changes.
        WorkOrder lain = wo;
        lain.kode = QStringLiteral("WO-0199");
        wo_state::daftarWo().setel({lain, wo});
        const int nomor = pengeluaran_state::nomorPengeluaran();

        const HasilGaransi hasil = garansi_state::selesaikanGaransi(wo.kode);
        // 10000 for the service plus 52000 for Kampas; Busi adds 0.
        QCOMPARE(hasil, (HasilGaransi{.beban = 62000}));

        const WorkOrder sesudah = wo_state::daftarWo().nilai().at(1);
        QCOMPARE(sesudah.tahap, TahapWo::selesai);
        QCOMPARE(sesudah.garansi, wo.garansi->denganBeban(62000));
        QCOMPARE(sesudah.items, wo.items);
        QCOMPARE(wo_state::daftarWo().nilai().first(), lain);

        QCOMPARE(stok_state::cariPartByNama("Kampas")->stok, 0);
        const PergerakanStok &g = stok_state::daftarPergerakan().nilai().last();
        // Two part lines give one movement, since only Kampas is a stocked part. Movements are
        // appended at the end, while the new expense is put at the front.
        QCOMPARE(stok_state::daftarPergerakan().nilai().size(), gerakAwal.size() + 1);
        QCOMPARE(g.catatan, QStringLiteral("Klaim garansi WO-0200"));
        QCOMPARE(g.jumlah, 1);

        const Pengeluaran &e = pengeluaran_state::daftarPengeluaran().nilai().first();
        QCOMPARE(e, (Pengeluaran{.id = QStringLiteral("e%1").arg(nomor + 1),
                                 .tanggal = QDate::currentDate(),
                                 .jumlah = 62000}));
        QCOMPARE(pengeluaran_state::daftarPengeluaran().nilai().size(), pengeluaranAwal.size() + 1);

        // Once booked, never twice.
        QCOMPARE(garansi_state::selesaikanGaransi(wo.kode).galat,
                 std::optional<QString>("Klaim garansi ini sudah diselesaikan sebelumnya."));
    }
};

// Runs on a QCoreApplication, without a GUI platform. The .moc include is needed because a
// Q_OBJECT class is defined in this .cpp.
QTEST_GUILESS_MAIN(UjiGaransiState)
#include "garansi_state_test.moc"
