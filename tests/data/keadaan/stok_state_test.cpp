// The local stock of design mode: sales, voids, returns and warranty claims move
// parts by name in whole units, never below zero, each change logged; a void or
// a return gives back no more than the sale took.

#include "data/contoh/mock_kasir.h"
#include "data/keadaan/stok_state.h"

#include <QTest>
#include <functional>

using Langkah = std::function<void()>;

// The test tables carry these types in their columns, so Qt's meta-type system has to know them. A
// Langkah column lets a row bring the code it runs along with the stock and log it expects.
Q_DECLARE_METATYPE(Langkah)
Q_DECLARE_METATYPE(QList<qint64>)
Q_DECLARE_METATYPE(QList<ItemNota>)

namespace {

// Prices have no influence on the stock movements checked here, so the selling price is simply the
// purchase price plus 5000.
PartStok part(const char *id, const char *nama, qint64 stok, qint64 hargaBeli = 10000) {
    return {.id = QString::fromUtf8(id),
            .nama = QString::fromUtf8(nama),
            .stok = stok,
            .hargaBeli = hargaBeli,
            .hargaJual = hargaBeli + 5000};
}

// The quantity is a double, as on a note, while stock is counted in whole units. The rows use
// fractions such as 1.5 to test the step between the two.
ItemNota barisPart(const char *nama, double qty) {
    return {.nama = QString::fromUtf8(nama), .jenis = JenisItem::part, .harga = 15000, .qty = qty};
}

// A service line can be given the name of a part on purpose, to show that the kind of the line
// decides whether stock moves, not the name alone.
ItemNota barisJasa(const char *nama, double qty) {
    return {.nama = QString::fromUtf8(nama), .jenis = JenisItem::jasa, .harga = 50000, .qty = qty};
}

// Gives the quantities in list order, so with the parts set by init() the four numbers stand for
// p1, p2, p3 and p4.
QList<qint64> stok() {
    QList<qint64> hasil;
    for (const PartStok &p : stok_state::daftarPart().nilai())
        hasil << p.stok;
    return hasil;
}

// "<in|out> <units> <part id>: <note>" for each entry of the log.
QStringList gerakTercatat() {
    QStringList hasil;
    for (const PergerakanStok &g : stok_state::daftarPergerakan().nilai()) {
        hasil << QStringLiteral("%1 %2 %3: %4")
                     .arg(QLatin1String(g.tipe == TipePergerakan::masuk ? "masuk" : "keluar"))
                     .arg(g.jumlah)
                     .arg(g.idPart, g.catatan);
    }
    return hasil;
}

} // namespace

class UjiStokState : public QObject {
    Q_OBJECT

    QList<PartStok> partAwal;
    QList<PergerakanStok> gerakAwal;

private Q_SLOTS:
    void initTestCase() {
        // Qt Test calls this before the first init(), which overwrites both holders, so this is
        // the last point at which the starting lists can be kept.
        partAwal = stok_state::daftarPart().nilai();
        gerakAwal = stok_state::daftarPergerakan().nilai();
    }

    // p1 Kampas 3, p2 Oli 5, p3 Kosong 0, and a second "Kampas" that is never found.
    void init() {
        // Qt Test calls init() before each test function and each data row, so a row starts from
        // 3, 5, 0, 9 whatever the row before it did. A lookup by name takes the first match, which
        // is why p4 stays at 9 throughout.
        stok_state::daftarPart().setel({part("p1", "Kampas", 3), part("p2", "Oli", 5),
                                        part("p3", "Kosong", 0), part("p4", "Kampas", 9)});
        // The log has to be emptied too, because operasi() compares the whole log and not just its
        // newest entries.
        stok_state::daftarPergerakan().setel({});
    }

    void cleanupTestCase() {
        stok_state::daftarPart().setel(partAwal);
        stok_state::daftarPergerakan().setel(gerakAwal);
    }

    // Each row uses sale codes of its own: what a sale took is remembered for the process.
    void operasi_data() {
        QTest::addColumn<Langkah>("langkah");
        QTest::addColumn<QList<qint64>>("stok");
        QTest::addColumn<QStringList>("gerak");
        using stok_state::catatGaransiStok;
        using stok_state::catatPenjualanStok;
        using stok_state::catatReturStok;
        using stok_state::kembalikanPenjualanStok;

        // A fraction is cut off, not rounded: 1.5 takes 1 unit, leaving 3 - 1 = 2, and the log
        // records the 1 that moved.
        QTest::newRow("jual 1,5 mengambil 1")
            << Langkah([] { catatPenjualanStok("J-1", {barisPart("Kampas", 1.5)}); })
            << QList<qint64>{2, 5, 0, 9} << QStringList{"keluar 1 p1: Penjualan J-1"};
        // The sale asks for 5 and finds 3, so it takes 3 and stops at zero. The log states the 3
        // units taken, not the 5 sold.
        QTest::newRow("jual melebihi stok berhenti di 0")
            << Langkah([] { catatPenjualanStok("J-2", {barisPart("Kampas", 5)}); })
            << QList<qint64>{0, 5, 0, 9} << QStringList{"keluar 3 p1: Penjualan J-2"};
        // A movement of zero units is not logged, so the log holds real changes of stock.
        QTest::newRow("stok sudah 0: tanpa catatan")
            << Langkah([] { catatPenjualanStok("J-3", {barisPart("Kosong", 2)}); })
            << QList<qint64>{3, 5, 0, 9} << QStringList{};
        // Names must match exactly: a different case or a trailing space finds no part. An unknown
        // name is passed over without an error, and so is a service named like a part.
        QTest::newRow("jasa dan nama lain tidak bergerak") << Langkah([] {
            catatPenjualanStok("J-4", {barisJasa("Kampas", 1), barisPart("kampas", 1),
                                       barisPart("Kampas ", 1), barisPart("Busi", 1)});
        }) << QList<qint64>{3, 5, 0, 9} << QStringList{};
        // Each line is handled by itself: 2 leaves 3, 0.9 is cut to 0 and leaves no entry, and 2
        // leaves 1. Two entries of 2 are logged, not one of 4.
        QTest::newRow("dua baris satu part") << Langkah([] {
            catatPenjualanStok("J-5",
                               {barisPart("Oli", 2), barisPart("Oli", 0.9), barisPart("Oli", 2)});
        }) << QList<qint64>{3, 1, 0, 9}
                                             << QStringList{"keluar 2 p2: Penjualan J-5",
                                                            "keluar 2 p2: Penjualan J-5"};
        QTest::newRow("void mengembalikan semua yang diambil")
            << Langkah([] {
                   // The same lines go to the sale and to the void, because the void is given the
                   // lines again. The sale's code ties it to what was taken.
                   const QList<ItemNota> baris{barisPart("Kampas", 2), barisPart("Oli", 1)};
                   catatPenjualanStok("J-6", baris);
                   kembalikanPenjualanStok("J-6", baris);
               })
            << QList<qint64>{3, 5, 0, 9}
            << QStringList{"keluar 2 p1: Penjualan J-6", "keluar 1 p2: Penjualan J-6",
                           "masuk 2 p1: Void nota J-6", "masuk 1 p2: Void nota J-6"};
        // The sale found 3 of 5: the void gives back 3, not 5.
        QTest::newRow("void tidak membuat stok dari kosong")
            << Langkah([] {
                   catatPenjualanStok("J-7", {barisPart("Kampas", 5)});
                   kembalikanPenjualanStok("J-7", {barisPart("Kampas", 5)});
               })
            << QList<qint64>{3, 5, 0, 9}
            << QStringList{"keluar 3 p1: Penjualan J-7", "masuk 3 p1: Void nota J-7"};
        QTest::newRow("void penjualan yang stoknya sudah 0") << Langkah([] {
            // The sale is remembered as having taken nothing, so its void gives back nothing. That
            // differs from a sale with no record at all, such as the sample sale in the next row,
            // whose full quantity is given back.
            catatPenjualanStok("J-8", {barisPart("Kosong", 4)});
            kembalikanPenjualanStok("J-8", {barisPart("Kosong", 4)});
        }) << QList<qint64>{3, 5, 0, 9} << QStringList{};
        // A sale from before this process (the samples) gives back its quantity.
        QTest::newRow("void penjualan contoh")
            << Langkah([] { kembalikanPenjualanStok("TRX-1041", {barisPart("Kampas", 2)}); })
            << QList<qint64>{5, 5, 0, 9} << QStringList{"masuk 2 p1: Void nota TRX-1041"};
        // The returned goods come in before the replacement goes out: Kampas goes 3 - 2 + 1 = 2
        // and Oli 5 - 2 = 3. The limit is looked up by the sale's code, while the log entries
        // carry the return's code.
        QTest::newRow("retur lalu barang pengganti")
            << Langkah([] {
                   catatPenjualanStok("J-9", {barisPart("Kampas", 2)});
                   catatReturStok("R-9", "J-9", {barisPart("Kampas", 1)}, {barisPart("Oli", 2)});
               })
            << QList<qint64>{2, 3, 0, 9}
            << QStringList{"keluar 2 p1: Penjualan J-9", "masuk 1 p1: Retur R-9",
                           "keluar 2 p2: Barang pengganti retur R-9"};
        // The sale took 3: two returns of 2 give back 2 and then 1.
        QTest::newRow("retur dibatasi yang diambil") << Langkah([] {
            // What is left to give back shrinks with each return: 3 taken, 2 back leaves 1, so the
            // second return of 2 brings 1. The third finds nothing left and leaves no entry.
            catatPenjualanStok("J-10", {barisPart("Kampas", 5)});
            catatReturStok("R-10a", "J-10", {barisPart("Kampas", 2)}, {});
            catatReturStok("R-10b", "J-10", {barisPart("Kampas", 2)}, {});
            catatReturStok("R-10c", "J-10", {barisPart("Kampas", 1)}, {});
        }) << QList<qint64>{3, 5, 0, 9}
                                                     << QStringList{"keluar 3 p1: Penjualan J-10",
                                                                    "masuk 2 p1: Retur R-10a",
                                                                    "masuk 1 p1: Retur R-10b"};
        // A claim takes parts out just as a sale does, under its own note text. The service line
        // named Oli is skipped, so Oli drops by 1, from 5 to 4.
        QTest::newRow("klaim garansi") << Langkah([] {
            catatGaransiStok("WO-0001",
                             {barisPart("Kampas", 2), barisJasa("Oli", 1), barisPart("Oli", 1)});
        }) << QList<qint64>{1, 4, 0, 9}
                                       << QStringList{"keluar 2 p1: Klaim garansi WO-0001",
                                                      "keluar 1 p2: Klaim garansi WO-0001"};
    }
    void operasi() {
        QFETCH(Langkah, langkah);
        QFETCH(QList<qint64>, stok);
        QFETCH(QStringList, gerak);
        langkah();
        // The leading colons reach the helper function, because QFETCH has declared a local
        // variable of the same name.
        QCOMPARE(::stok(), stok);
        QCOMPARE(gerakTercatat(), gerak);
    }

    void penggantiCukup_data() {
        QTest::addColumn<QString>("kodeJual");
        QTest::addColumn<QList<ItemNota>>("dikembalikan");
        QTest::addColumn<QList<ItemNota>>("pengganti");
        QTest::addColumn<QString>("galat");
        // An empty message means the replacement can be supplied. This code has no recorded sale
        // here, so the returned quantity counts in full.
        const QList<ItemNota> duaKampas{barisPart("Kampas", 2)};
        QTest::newRow("stok 3 + 2 kembali, 5 keluar")
            << "TRX-1040" << duaKampas << QList<ItemNota>{barisPart("Kampas", 5)} << "";
        // The available amount in the message includes the goods coming back: 3 in stock + 2
        // returned = 5, one short of the 6 asked for.
        QTest::newRow("6 keluar ditolak")
            << "TRX-1040" << duaKampas << QList<ItemNota>{barisPart("Kampas", 6)}
            << "Stok Kampas tidak cukup untuk barang pengganti (tersedia 5).";
        QTest::newRow("yang kembali part lain")
            << "TRX-1040" << QList<ItemNota>{barisPart("Oli", 2)}
            << QList<ItemNota>{barisPart("Kampas", 4)}
            << "Stok Kampas tidak cukup untuk barang pengganti (tersedia 3).";
        QTest::newRow("jasa yang kembali tidak dihitung")
            << "TRX-1040" << QList<ItemNota>{barisJasa("Kampas", 2)}
            << QList<ItemNota>{barisPart("Kampas", 4)}
            << "Stok Kampas tidak cukup untuk barang pengganti (tersedia 3).";
        // Lines for one part draw on the same stock: the first takes 3 of 5, so the second finds 2
        // and is refused. Checked one by one against 5, both lines would pass.
        QTest::newRow("dua baris pengganti satu part")
            << "TRX-1040" << QList<ItemNota>{}
            << QList<ItemNota>{barisPart("Oli", 3), barisPart("Oli", 3)}
            << "Stok Oli tidak cukup untuk barang pengganti (tersedia 2).";
        // Both lines ask for too much. The message names the first in the order of the list, not
        // the order of the stock.
        QTest::newRow("yang pertama ditolak lebih dulu")
            << "TRX-1040" << QList<ItemNota>{}
            << QList<ItemNota>{barisPart("Oli", 9), barisPart("Kampas", 9)}
            << "Stok Oli tidak cukup untuk barang pengganti (tersedia 5).";
        // Busi is not among the parts set by init(). A name without a stock entry has nothing to
        // be compared with, so it passes at any quantity.
        QTest::newRow("part tanpa stok tidak diuji")
            << "TRX-1040" << QList<ItemNota>{} << QList<ItemNota>{barisPart("Busi", 50)} << "";
        QTest::newRow("jasa pengganti tidak diuji")
            << "TRX-1040" << QList<ItemNota>{} << QList<ItemNota>{barisJasa("Oli", 50)} << "";
        // That sale took only 3 of the 5 it sold: 5 returned bring back 3.
        QTest::newRow("yang kembali sebatas yang diambil")
            << "P-1" << QList<ItemNota>{barisPart("Kampas", 5)}
            << QList<ItemNota>{barisPart("Kampas", 4)}
            << "Stok Kampas tidak cukup untuk barang pengganti (tersedia 3).";
    }
    void penggantiCukup() {
        QFETCH(QString, kodeJual);
        QFETCH(QList<ItemNota>, dikembalikan);
        QFETCH(QList<ItemNota>, pengganti);
        QFETCH(QString, galat);
        // The one row that needs a recorded sale makes it here. Selling 5 takes the 3 in stock, so
        // the shelf is at 0, and returning 5 makes 0 + 3 = 3 available, less than the 4 asked for.
        if (kodeJual == u"P-1")
            stok_state::catatPenjualanStok(kodeJual, {barisPart("Kampas", 5)});
        // Both snapshots are taken after that sale, so the comparisons at the end show what the
        // check itself changes: neither stock nor log, since it just answers.
        const qsizetype gerak = stok_state::daftarPergerakan().nilai().size();
        const QList<qint64> sebelum = stok();
        QCOMPARE(stok_state::galatStokPengganti(kodeJual, dikembalikan, pengganti).value_or(""),
                 galat);
        QCOMPARE(stok(), sebelum);
        QCOMPARE(stok_state::daftarPergerakan().nilai().size(), gerak);
    }

    // The design-mode catalogue follows the stock as a sale lowers it.
    void katalogIkutPenjualan() {
        // The list set by init() has no Busi, so the starting parts are put back for this test.
        stok_state::daftarPart().setel(partAwal);
        // Asks for the catalogue again on each call, so the second reading can show the sale. A
        // missing entry or missing stock gives -1.
        const auto stokBusi = [] {
            for (const ItemKatalog &k : mock_kasir::katalogPart())
                if (k.nama == u"Busi")
                    return k.stok.value_or(-1);
            return qint64(-1);
        };
        const qint64 awal = stokBusi();
        // More than 2 in stock means that the sale can take its full quantity, so the drop must be
        // exactly 2. It also rules out the -1 of a missing entry.
        QVERIFY(awal > 2);
        stok_state::catatPenjualanStok("J-K", {barisPart("Busi", 2)});
        QCOMPARE(stokBusi(), awal - 2);
    }

    void tiapPerubahanDiberitahukan() {
        QObject konteks;
        int part = 0;
        int gerak = 0;
        stok_state::daftarPart().dengar(&konteks, [&] { ++part; });
        stok_state::daftarPergerakan().dengar(&konteks, [&] { ++gerak; });
        stok_state::catatPenjualanStok("J-B", {barisPart("Kampas", 1), barisPart("Oli", 1)});
        // Two parts move, so both holders report twice: once per part moved, not once per sale.
        // The changes made by init() came before listening began and are not counted.
        QCOMPARE(part, 2);
        QCOMPARE(gerak, 2);
        // New entries go to the end of this log, so the last one belongs to the second line of the
        // sale.
        const PergerakanStok &g = stok_state::daftarPergerakan().nilai().last();
        QCOMPARE(g.namaPart, QStringLiteral("Oli"));
        QVERIFY(qAbs(g.waktu.secsTo(QDateTime::currentDateTime())) < 60);
    }
};

QTEST_GUILESS_MAIN(UjiStokState)
#include "stok_state_test.moc"
