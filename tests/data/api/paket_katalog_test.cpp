// Service packages in design mode (no API client): the sample packages and the
// local price split.

#include "data/api/paket_katalog.h"
#include "data/keadaan/stok_state.h"
#include "services/api_galat.h"
#include "services/layanan.h"
#include "support/tunggu.h"

#include <QTest>

using namespace uji;

// Exercises package search, package loading and the price split as they behave with no API client.
// Most tests are tables: a _data slot fills rows, and the slot of the same name fetches one row
// per run. Searching and loading are asynchronous and go through tunggu, while isiTiruan and
// uraikanPaket are called directly on made-up input. The amounts follow one pattern: below the
// normal total, each component but the last gets a rounded share of the price and the last gets
// the remainder. The local part list in stok_state is shared between tests, so a test that changes
// it has to put it back.
Q_DECLARE_METATYPE(JenisUnit)

namespace {

using Angka = QList<qint64>;

// Leaves stokTersedia at its default, so a test about stock has to set it itself. The name is
// fixed because the split does not depend on it.
IsiMentah isi(qint64 hargaSatuan, double qty, JenisItem jenis = JenisItem::jasa) {
    return {.jenis = jenis, .nama = QStringLiteral("Isi"), .hargaSatuan = hargaSatuan, .qty = qty};
}

// Takes a member pointer so that one helper can pull out gross, share or discount. Component order
// is kept, so comparing the result with a literal list checks count, order and amounts at once.
Angka ambil(const DetailPaket &d, qint64 KomponenPaket::*bidang) {
    Angka hasil;
    for (const KomponenPaket &k : d.komponen)
        hasil.append(k.*bidang);
    return hasil;
}

// Only the code is filled in. A name, price or note found in a loaded detail therefore came from
// the lookup by code, not from this argument.
PaketKatalog paketBerkode(const QString &kode) {
    return {.kode = kode};
}

} // namespace

// Failed QVERIFY and QCOMPARE checks return from the slot at once, which is why sizes are checked
// before indexing and shared state is restored before comparing.
class UjiPaketKatalog : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Guards the premise of the whole class: when initTestCase fails, Qt Test runs none of the
    // other slots, so sample figures are not compared with replies from a real client.
    void initTestCase() { QVERIFY(!layanan::api()); }

    void cari_data() {
        QTest::addColumn<QString>("teks");
        QTest::addColumn<QStringList>("kode");
        // An empty search text means no filter, and text of blanks alone counts as empty, so both
        // rows expect the full sample list in catalogue order.
        QTest::newRow("kosong") << "" << QStringList{"PKG-1001", "PKG-1002"};
        QTest::newRow("hanya spasi") << "   " << QStringList{"PKG-1001", "PKG-1002"};
        QTest::newRow("huruf besar") << "REM" << QStringList{"PKG-1002"};
        QTest::newRow("spasi di tepi") << "  servis " << QStringList{"PKG-1001"};
        // Both sample codes begin with "PKG", so an empty result shows that the search looks at
        // names and not at codes.
        QTest::newRow("kode bukan nama") << "PKG" << QStringList{};
    }
    void cari() {
        QFETCH(QString, teks);
        QFETCH(QStringList, kode);
        QStringList hasil;
        for (const PaketKatalog &p : tunggu(paket_katalog::cariPaket(teks, JenisUnit::motor)))
            hasil.append(p.kode);
        QCOMPARE(hasil, kode);
    }

    void hargaPerJenisKendaraan() {
        const QList<PaketKatalog> mobil = tunggu(paket_katalog::cariPaket("", JenisUnit::mobil));
        const QList<PaketKatalog> motor = tunggu(paket_katalog::cariPaket("", JenisUnit::motor));
        QCOMPARE(mobil.size(), 2);
        QCOMPARE(mobil[0].nama, QStringLiteral("Paket Servis Ringan"));
        QCOMPARE(mobil[1].nama, QStringLiteral("Paket Rem Depan"));
        // The extra parentheses are needed: the preprocessor would otherwise split the macro
        // arguments at the commas inside the braces.
        QCOMPARE((Angka{mobil[0].harga, mobil[1].harga}), (Angka{140000, 120000}));
        QCOMPARE((Angka{motor[0].harga, motor[1].harga}), (Angka{100000, 95000}));
        QCOMPARE((Angka{mobil[0].jumlahItem, mobil[1].jumlahItem}), (Angka{3, 3}));
        QVERIFY(!mobil[0].id && !mobil[1].id);
    }

    // The sample packages priced from the sample catalogue.
    void detailContoh_data() {
        QTest::addColumn<QString>("kode");
        QTest::addColumn<JenisUnit>("unit");
        QTest::addColumn<Angka>("kotor");
        QTest::addColumn<Angka>("porsi");
        QTest::addColumn<Angka>("diskon");
        // The gross amounts add up to 270000 against a price of 140000. The first share is 30000 ×
        // 140000 / 270000 = 15555.6, rounded to 15556, the second is 46667, and the last is 140000
        // - 15556 - 46667 = 77777.
        QTest::newRow("PKG-1001 mobil")
            << "PKG-1001" << JenisUnit::mobil << Angka{30000, 90000, 150000}
            << Angka{15556, 46667, 77777} << Angka{14444, 43333, 72223};
        QTest::newRow("PKG-1001 motor")
            << "PKG-1001" << JenisUnit::motor << Angka{30000, 90000, 150000}
            << Angka{11111, 33333, 55556} << Angka{18889, 56667, 94444};
        // Shows why the last share is a remainder: 75000 × 120000 / 130000 would round to 69231,
        // and with 32308 and 18462 the shares would add up to 120001. Taking what is left gives
        // 69230.
        QTest::newRow("PKG-1002 mobil")
            << "PKG-1002" << JenisUnit::mobil << Angka{35000, 20000, 75000}
            << Angka{32308, 18462, 69230} << Angka{2692, 1538, 5770};
        QTest::newRow("PKG-1002 motor")
            << "PKG-1002" << JenisUnit::motor << Angka{35000, 20000, 75000}
            << Angka{25577, 14615, 54808} << Angka{9423, 5385, 20192};
    }
    void detailContoh() {
        QFETCH(QString, kode);
        QFETCH(JenisUnit, unit);
        QFETCH(Angka, kotor);
        QFETCH(Angka, porsi);
        QFETCH(Angka, diskon);
        const DetailPaket d = tunggu(paket_katalog::muatDetailPaket(paketBerkode(kode), unit));
        QCOMPARE(d.kode, kode);
        QVERIFY(!d.id);
        QVERIFY(d.catatan && !d.catatan->isEmpty());
        QCOMPARE(ambil(d, &KomponenPaket::kotor), kotor);
        QCOMPARE(ambil(d, &KomponenPaket::porsi), porsi);
        QCOMPARE(ambil(d, &KomponenPaket::diskon), diskon);
        // Holds because both sample packages cost less than their contents and end in a component
        // with a price, so the remainder absorbs the rounding.
        QCOMPARE(d.total, d.harga);
        QVERIFY(!d.diAtasNormal);
    }

    // Only the part component carries the local stock, less nothing reserved.
    void komponenContoh() {
        const DetailPaket d =
            tunggu(paket_katalog::muatDetailPaket(paketBerkode("PKG-1001"), JenisUnit::mobil));
        QCOMPARE(d.nama, QStringLiteral("Paket Servis Ringan"));
        QCOMPARE(d.catatan, std::optional<QString>("Servis rutin: ganti oli + tune up."));
        QCOMPARE(d.harga, 140000);
        QCOMPARE(d.komponen.size(), 3);
        const KomponenPaket &oli = d.komponen[2];
        QCOMPARE(oli.nama, QStringLiteral("Oli mesin 1 L"));
        QCOMPARE(oli.jenis, JenisItem::part);
        QCOMPARE(oli.qty, 2.0);
        QCOMPARE(oli.hargaSatuan, 75000);
        // The expected stock is read from the shared list instead of being written as a number, so
        // it follows changes to the sample stock. It relies on the oil being entry 0 of that list.
        QCOMPARE(oli.stokTersedia, std::optional<qint64>(stok_state::daftarPart().nilai()[0].stok));
        QVERIFY(!oli.id);
        QCOMPARE(d.komponen[0].jenis, JenisItem::jasa);
        QVERIFY(!d.komponen[0].stokTersedia && !d.komponen[1].stokTersedia);
    }

    // The package load follows the local stock, and an overbooked part shows none left.
    void stokIkutPartLokal() {
        // Keeps a copy of the list for restoring it. Changing the second copy leaves this one
        // alone, because QList detaches on write.
        const QList<PartStok> awal = stok_state::daftarPart().nilai();
        QList<PartStok> habis = awal;
        habis[3] = habis[3].copyWith(-2); // "Kampas rem depan", sold beyond the count
        stok_state::daftarPart().setel(habis);
        const DetailPaket d =
            tunggu(paket_katalog::muatDetailPaket(paketBerkode("PKG-1002"), JenisUnit::motor));
        // Restored before the comparisons, since a failing QCOMPARE leaves the function and later
        // tests would then run with the altered stock.
        stok_state::daftarPart().setel(awal);
        QCOMPARE(d.komponen[2].nama, QStringLiteral("Kampas rem depan"));
        QCOMPARE(d.komponen[2].stokTersedia, std::optional<qint64>(0));
    }

    void kodeTidakDikenal() {
        try {
            // The load has to throw. If it returns normally, the QFAIL after it ends the test as
            // failed, and an exception of another type is not caught here.
            tunggu(paket_katalog::muatDetailPaket(paketBerkode("PKG-9999"), JenisUnit::mobil));
            QFAIL("paket tak dikenal termuat");
        } catch (const ApiException &e) {
            QCOMPARE(e.code, QStringLiteral("paket_tidak_ditemukan"));
            QCOMPARE(e.message, QStringLiteral("Paket tidak ditemukan."));
        }
    }

    // Components are found in the sample catalogue by kind and exact name.
    void isiTiruan_data() {
        QTest::addColumn<JenisItem>("jenis");
        QTest::addColumn<QString>("nama");
        QTest::addColumn<qint64>("harga");
        QTest::addColumn<bool>("adaStok");
        // The casts to qint64 matter: Qt Test checks each value against the column's declared
        // type, and a plain int literal does not match a qint64 column.
        QTest::newRow("jasa") << JenisItem::jasa << "Tune up" << qint64(90000) << false;
        QTest::newRow("part") << JenisItem::part << "Kampas rem depan" << qint64(75000) << true;
        QTest::newRow("huruf lain") << JenisItem::part << "kampas rem depan" << qint64(0) << false;
        QTest::newRow("spasi lebih") << JenisItem::jasa << "Tune up " << qint64(0) << false;
        // The name exists in the catalogue but as a part. Asking for it as a service has to miss,
        // as does the reverse case in the next row.
        QTest::newRow("jenis lain") << JenisItem::jasa << "Kampas rem depan" << qint64(0) << false;
        QTest::newRow("part bernama jasa") << JenisItem::part << "Tune up" << qint64(0) << false;
    }
    void isiTiruan() {
        QFETCH(JenisItem, jenis);
        QFETCH(QString, nama);
        QFETCH(qint64, harga);
        QFETCH(bool, adaStok);
        // A miss is not an error: the item still carries the requested kind, name and quantity,
        // with a price of 0 and no stock, so it adds nothing to the normal total.
        const IsiMentah i = paket_katalog::isiTiruan(jenis, nama, 1.5);
        QCOMPARE(i.jenis, jenis);
        QCOMPARE(i.nama, nama);
        QCOMPARE(i.qty, 1.5);
        QCOMPARE(i.hargaSatuan, harga);
        QCOMPARE(i.stokTersedia.has_value(), adaStok);
    }

    void urai_data() {
        QTest::addColumn<QList<IsiMentah>>("isi");
        QTest::addColumn<qint64>("harga");
        QTest::addColumn<Angka>("kotor");
        QTest::addColumn<Angka>("porsi");
        QTest::addColumn<qint64>("total");
        QTest::addColumn<bool>("diAtasNormal");
        QTest::newRow("di bawah normal")
            << QList<IsiMentah>{isi(30000, 1), isi(90000, 1), isi(75000, 2, JenisItem::part)}
            << qint64(140000) << Angka{30000, 90000, 150000} << Angka{15556, 46667, 77777}
            << qint64(140000) << false;
        // The boundary case: a price equal to the normal total already sets diAtasNormal, and each
        // share is simply the gross amount.
        QTest::newRow("sama dengan normal")
            << QList<IsiMentah>{isi(30000, 1), isi(90000, 1)} << qint64(120000)
            << Angka{30000, 90000} << Angka{30000, 90000} << qint64(120000) << true;
        QTest::newRow("di atas normal: total isi, bukan harga")
            << QList<IsiMentah>{isi(30000, 1), isi(90000, 1)} << qint64(150000)
            << Angka{30000, 90000} << Angka{30000, 90000} << qint64(120000) << true;
        // 45 × 0.7 is 31.4999… in binary floating point; the workshop expects 32.
        QTest::newRow("kotor pecahan tepat") << QList<IsiMentah>{isi(45, 0.7)} << qint64(100)
                                             << Angka{32} << Angka{32} << qint64(32) << true;
        // 4600 × 39999 / 79600 is exactly 2311.5; via a floating ratio it is 2311.4999….
        QTest::newRow("porsi setengah tepat")
            << QList<IsiMentah>{isi(2000, 2.3), isi(75000, 1, JenisItem::part)} << qint64(39999)
            << Angka{4600, 75000} << Angka{2312, 37687} << qint64(39999) << false;
        // With no contents the normal total is 0, so any price from 0 up counts as reaching it.
        // The total is then 0, not the price.
        QTest::newRow("tanpa isi")
            << QList<IsiMentah>{} << qint64(50000) << Angka{} << Angka{} << qint64(0) << true;
        // Here too the normal total is 0, so a proportional share would divide by zero. The
        // expected shares are the gross amounts instead.
        QTest::newRow("semua berharga 0") << QList<IsiMentah>{isi(0, 1), isi(0, 2)} << qint64(50000)
                                          << Angka{0, 0} << Angka{0, 0} << qint64(0) << true;
        // An unmatched component adds nothing to the normal total; as the last one
        // its remainder is limited to its gross of 0, so the total misses the price.
        QTest::newRow("isi tak bernilai di akhir")
            << QList<IsiMentah>{isi(1, 1), isi(1, 1), isi(0, 1)} << qint64(1) << Angka{1, 1, 0}
            << Angka{1, 1, 0} << qint64(2) << false;
        // A worthless component before the end does no harm: it gets 0, and the last one still
        // takes 60000 - 15000 - 0 = 45000, so the total matches the price.
        QTest::newRow("isi tak bernilai di tengah")
            << QList<IsiMentah>{isi(30000, 1), isi(0, 1), isi(90000, 1)} << qint64(60000)
            << Angka{30000, 0, 90000} << Angka{15000, 0, 45000} << qint64(60000) << false;
        // A price of 0 is a valid full discount: it lies below the normal total, so the flag stays
        // false and the shares are all 0.
        QTest::newRow("harga 0") << QList<IsiMentah>{isi(30000, 1), isi(90000, 1)} << qint64(0)
                                 << Angka{30000, 90000} << Angka{0, 0} << qint64(0) << false;
    }
    void urai() {
        // From here on this local list hides the helper function of the same name, so the helper
        // cannot be called in this slot.
        QFETCH(QList<IsiMentah>, isi);
        QFETCH(qint64, harga);
        QFETCH(Angka, kotor);
        QFETCH(Angka, porsi);
        QFETCH(qint64, total);
        QFETCH(bool, diAtasNormal);
        const DetailPaket d = paket_katalog::uraikanPaket(std::nullopt, isi, QStringLiteral("K"),
                                                          QStringLiteral("N"), harga);
        QCOMPARE(ambil(d, &KomponenPaket::kotor), kotor);
        QCOMPARE(ambil(d, &KomponenPaket::porsi), porsi);
        for (const KomponenPaket &k : d.komponen)
            QCOMPARE(k.diskon, k.kotor - k.porsi);
        // Total and price are compared with separate columns because they differ when the price
        // exceeds the contents, as with 120000 against 150000. The price itself is handed back
        // unchanged.
        QCOMPARE(d.total, total);
        QCOMPARE(d.diAtasNormal, diAtasNormal);
        QCOMPARE(d.harga, harga);
    }

    // Everything but the split is passed through.
    void uraiMeneruskan() {
        IsiMentah part = isi(75000, 2, JenisItem::part);
        part.nama = QStringLiteral("Oli mesin 1 L");
        part.stokTersedia = 4;
        const DetailPaket d = paket_katalog::uraikanPaket(QStringLiteral("Catatan"), {part},
                                                          "PKG-7", "Paket Uji", 100000);
        QVERIFY(!d.id);
        QCOMPARE(d.kode, QStringLiteral("PKG-7"));
        QCOMPARE(d.nama, QStringLiteral("Paket Uji"));
        QCOMPARE(d.catatan, std::optional<QString>("Catatan"));
        const KomponenPaket &k = d.komponen.first();
        QCOMPARE(k.jenis, JenisItem::part);
        QCOMPARE(k.nama, part.nama);
        QCOMPARE(k.qty, 2.0);
        QCOMPARE(k.hargaSatuan, 75000);
        QCOMPARE(k.stokTersedia, std::optional<qint64>(4));
        QVERIFY(!k.id);
        // A single component is also the last one, so it takes the whole price, which fits within
        // its gross of 150000.
        QCOMPARE(k.porsi, 100000);
    }
};

// Provides a QCoreApplication without any GUI. The moc include below is needed because the
// Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(UjiPaketKatalog)
#include "paket_katalog_test.moc"
