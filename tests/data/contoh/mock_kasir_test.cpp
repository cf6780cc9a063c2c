/*
 * Pins down the built-in sample data of the shop program: identity, customers, services, parts,
 * payment accounts, vouchers and stock movements. Other sample sets and dialogs refer to these
 * entries by name, key or price, so the checks compare exact values where something depends on
 * them and only the shape of the text elsewhere. Parts and movements are read through the
 * stok_state holders, the rest through mock_kasir. That state lives for the whole process: a test
 * that changes customers or stock puts them back, while the shop identity set by the first test
 * stays in force for the later ones.
 */
#include "data/contoh/mock_kasir.h"
#include "data/contoh/mock_part.h"
#include "data/keadaan/stok_state.h"

#include <QRegularExpression>
#include <QSet>
#include <QTest>

// Qt Test runs the private slots in declaration order and takes the rows for a test from the slot
// of the same name ending in _data. A failed QCOMPARE or QVERIFY returns from its own function
// only, so the next tests still run on whatever state was left behind.
class UjiMockKasir : public QObject {
    Q_OBJECT

    static int hitung(const QList<PartStok> &part, bool (*cocok)(const PartStok &)) {
        // The iterator difference is narrowed to int so that it has the same type as the plain
        // literals it is compared with. Since cocok is a bare function pointer, only lambdas
        // without captures can be passed.
        return static_cast<int>(std::count_if(part.begin(), part.end(), cocok));
    }

private Q_SLOTS:
    // Before any shop load a bill can be totalled and a receipt printed.
    void nilaiAwalLaluDiganti() {
        // These defaults can only be seen before setelIdentitas is called below, so this test has
        // to stay ahead of any other that replaces the identity.
        QCOMPARE(mock_kasir::footerStruk(),
                 QStringLiteral("Garansi jasa 14 hari \u00b7 garansi part sesuai kartu "
                                "pabrikan.\nNota ini sah tanpa tanda tangan."));
        QCOMPARE(mock_kasir::pajakPersen(), 11.0);
        QVERIFY(!mock_kasir::namaToko().isEmpty());
        QVERIFY(!mock_kasir::alamatToko().isEmpty());
        QVERIFY(!mock_kasir::teleponToko().isEmpty());

        mock_kasir::setelIdentitas({"Bengkel Uji", "Jl. Uji 1", "021-1", "Terima kasih", "", 12});
        QCOMPARE(mock_kasir::namaToko(), QStringLiteral("Bengkel Uji"));
        QCOMPARE(mock_kasir::footerStruk(), QStringLiteral("Terima kasih"));
        // An empty QString and a null one compare equal, so the "" passed above satisfies this
        // check in either form.
        QCOMPARE(mock_kasir::npwpToko(), QString());
        QCOMPARE(mock_kasir::pajakPersen(), 12.0);
    }

    // Work orders and saved bills find their customer's tier by the exact name.
    void cariPelangganByNama_data() {
        QTest::addColumn<QString>("nama");
        QTest::addColumn<QString>("kunci");
        // Taken from the samples instead of being spelled out, so renaming the first customer does
        // not break the rows. An empty kunci in a row means that nobody may be found.
        const QString pertama = mock_kasir::semuaPelanggan().first().nama;
        QTest::newRow("sama persis") << pertama << "c1";
        QTest::newRow("huruf lain") << pertama.toUpper() << "";
        QTest::newRow("spasi di belakang") << pertama + QLatin1Char(' ') << "";
        QTest::newRow("spasi di depan") << QLatin1Char(' ') + pertama << "";
        QTest::newRow("kosong") << ""
                                << "";
    }
    void cariPelangganByNama() {
        QFETCH(QString, nama);
        QFETCH(QString, kunci);
        const std::optional<Pelanggan> p = mock_kasir::cariPelangganByNama(nama);
        // No match becomes a null QString, which equals the "" of the rows that expect nobody.
        QCOMPARE(p ? p->kunci : QString(), kunci);
    }

    void pelangganContoh() {
        const QList<Pelanggan> semua = mock_kasir::semuaPelanggan();
        QCOMPARE(semua.size(), 6);
        // Digit groups joined by hyphens, at least two of them: "021-1" passes, "0211" and "021-"
        // do not.
        const QRegularExpression telepon(QStringLiteral("^\\d+(-\\d+)+$"));
        QMap<QString, QList<qint64>> perTier;
        for (int i = 0; i < semua.size(); ++i) {
            const Pelanggan &p = semua[i];
            QCOMPARE(p.kunci, QStringLiteral("c%1").arg(i + 1));
            QVERIFY2(telepon.match(p.telepon).hasMatch(), qPrintable(p.telepon));
            QVERIFY(!p.idApi);
            perTier[p.tier].append(p.diskonPersen);
        }
        // Discounts are gathered in list order under their tier. Three tiers with two customers
        // each account for all six samples, so a fourth tier cannot slip in unnoticed.
        QCOMPARE(perTier.value("Member"), (QList<qint64>{5, 5}));
        QCOMPARE(perTier.value("Umum"), (QList<qint64>{0, 0}));
        QCOMPARE(perTier.value("Fleet"), (QList<qint64>{10, 10}));
    }

    // Customers registered in design mode follow the samples; a lookup by name
    // takes the first match, so a sample is never shadowed.
    void pelangganTambahanDiBelakang() {
        const Pelanggan contoh = mock_kasir::semuaPelanggan().first();
        mock_kasir::pelangganTambahan().append(
            {.kunci = "c-baru", .nama = "Yosua Pranadipa", .tier = "Member", .diskonPersen = 5});
        // Same name as the first sample but another key, so the key tells which of the two a
        // lookup returned.
        mock_kasir::pelangganTambahan().append({.kunci = "c-kembar", .nama = contoh.nama});
        const QList<Pelanggan> semua = mock_kasir::semuaPelanggan();
        // Six samples plus the two added here; the additions therefore sit at indexes 6 and 7.
        QCOMPARE(semua.size(), 8);
        QCOMPARE(semua[6].kunci, QStringLiteral("c-baru"));
        QCOMPARE(semua[7].kunci, QStringLiteral("c-kembar"));
        QCOMPARE(mock_kasir::cariPelangganByNama("Yosua Pranadipa")->diskonPersen, 5);
        QCOMPARE(mock_kasir::cariPelangganByNama(contoh.nama)->kunci, contoh.kunci);
        // The list is shared by the whole process, so the additions are removed before other tests
        // read the customers.
        mock_kasir::pelangganTambahan().clear();
    }

    // The packages and the work-order dialogs rely on these names and prices.
    void jasaContoh() {
        struct Harapan {
            const char *nama;
            qint64 harga;
            const char *grup;
        };
        // Position matters as well as content: row i must carry key j(i+1), so "Ganti oli" is j1
        // and "Jasa pasang aki" is j8. Inserting a service in the middle shifts the keys after it.
        const QList<Harapan> harapan{
            {"Ganti oli", 30000, "Berkala"},
            {"Tune up", 90000, "Berkala"},
            {"Servis berkala motor", 75000, "Berkala"},
            {"Servis AC mobil", 250000, "Kelistrikan"},
            {"Spooring", 200000, "Kaki-kaki"},
            {"Cek rem", 20000, "Rem"},
            {"Jasa pasang kampas rem", 35000, "Rem"},
            {"Jasa pasang aki", 30000, "Kelistrikan"},
        };
        const QList<ItemKatalog> &jasa = mock_kasir::jasaContoh();
        // Stops the test on a different length, which keeps harapan[i] within range in the loop.
        QCOMPARE(jasa.size(), harapan.size());
        for (int i = 0; i < jasa.size(); ++i) {
            const ItemKatalog &j = jasa[i];
            QCOMPARE(j.kunci, QStringLiteral("j%1").arg(i + 1));
            QCOMPARE(j.nama, QString::fromUtf8(harapan[i].nama));
            QCOMPARE(j.harga, harapan[i].harga);
            QCOMPARE(j.grup, std::optional<QString>(QString::fromUtf8(harapan[i].grup)));
            QCOMPARE(j.jenis, JenisItem::jasa);
            // A service has no stok value at all, which is different from a part whose stok is 0.
            QVERIFY(!j.stok && j.dipesan == 0 && !j.id && !j.hargaList && j.tingkat.isEmpty());
            QVERIFY(!j.dd);
        }
    }

    void partContoh() {
        const QList<PartStok> &part = stok_state::daftarPart().nilai();
        QCOMPARE(part.size(), 14);
        // Capitals, a hyphen, then capitals or digits: "AB-12" passes, "AB12" and "ab-12" fail.
        // The shelf pattern below takes one capital and one digit, so "A1" passes and "A10" fails.
        const QRegularExpression kode(QStringLiteral("^[A-Z]+-[A-Z0-9]+$"));
        const QRegularExpression rak(QStringLiteral("^[A-Z][0-9]$"));
        const QSet<QString> kategori{"Oli & cairan", "Rem", "Kelistrikan", "Filter",
                                     "Ban",          "AC",  "Transmisi"};
        QSet<QString> kategoriDipakai;
        for (int i = 0; i < part.size(); ++i) {
            const PartStok &p = part[i];
            QCOMPARE(p.id, QStringLiteral("p%1").arg(i + 1));
            QVERIFY2(kode.match(p.kode).hasMatch(), qPrintable(p.kode));
            QVERIFY2(rak.match(p.rak).hasMatch(), qPrintable(p.rak));
            QVERIFY2(p.hargaJual > p.hargaBeli, qPrintable(p.nama));
            QVERIFY(p.stok >= 0);
            QVERIFY(!p.nama.isEmpty() && !p.merek.isEmpty() && !p.pemasok.isEmpty());
            kategoriDipakai.insert(p.kategori);
        }
        // Set equality works both ways: a part with an unlisted category fails, and so does a
        // listed category that no part uses.
        QCOMPARE(kategoriDipakai, kategori);
        // The samples must show both stock warnings exactly once. Requiring stok > 0 in the second
        // count keeps the sold-out part out of it; with stokMin 5, a stok of 2 counts and a stok
        // of 5 does not.
        QCOMPARE(hitung(part, [](const PartStok &p) { return p.stok == 0; }), 1);
        QCOMPARE(hitung(part, [](const PartStok &p) { return p.stok > 0 && p.stok < p.stokMin; }),
                 1);
    }

    // Names other sample sets look up: the packages take their prices from here,
    // the sample sales sell these parts.
    void partYangDirujuk_data() {
        QTest::addColumn<QString>("nama");
        QTest::addColumn<qint64>("harga"); // 0: any price
        // The cast is needed because a row value must have exactly the type of its column; a plain
        // int is not accepted for qint64.
        QTest::newRow("oli paket") << "Oli mesin 1 L" << qint64(75000);
        QTest::newRow("kampas paket") << "Kampas rem depan" << qint64(75000);
        QTest::newRow("busi") << "Busi" << qint64(0);
        QTest::newRow("filter oli") << "Filter oli" << qint64(0);
        QTest::newRow("aki") << "Aki 45 Ah" << qint64(0);
    }
    void partYangDirujuk() {
        QFETCH(QString, nama);
        QFETCH(qint64, harga);
        const QList<ItemKatalog> katalog = mock_kasir::katalogPart();
        const auto it = std::find_if(katalog.begin(), katalog.end(),
                                     [&](const ItemKatalog &k) { return k.nama == nama; });
        // Must come before the iterator is dereferenced; a missing name ends the test here.
        QVERIFY(it != katalog.end());
        QVERIFY(*it->stok > 0);
        if (harga)
            QCOMPARE(it->harga, harga);
    }

    // The design-mode catalogue follows the local stock, entry by entry.
    void katalogPartIkutStok() {
        // A copy, not a reference, because it has to survive setel and be put back afterwards.
        const QList<PartStok> awal = stok_state::daftarPart().nilai();
        QList<PartStok> baru = awal;
        // Two changes that the catalogue must reflect: the first part loses 3 units, and dropping
        // the last part leaves 13 of 14 entries.
        baru[0] = baru[0].copyWith(baru[0].stok - 3);
        baru.removeLast();
        stok_state::daftarPart().setel(baru);

        const QList<ItemKatalog> katalog = mock_kasir::katalogPart();
        // Restored before the first check, because a failing QCOMPARE returns at once and would
        // leave the altered stock to later tests. The catalogue was already taken as a separate
        // list.
        stok_state::daftarPart().setel(awal);
        QCOMPARE(katalog.size(), baru.size());
        for (int i = 0; i < katalog.size(); ++i) {
            const ItemKatalog &k = katalog[i];
            QCOMPARE(k.kunci, baru[i].id);
            QCOMPARE(k.nama, baru[i].nama);
            QCOMPARE(k.jenis, JenisItem::part);
            QCOMPARE(k.harga, baru[i].hargaJual);
            QCOMPARE(k.stok, std::optional<qint64>(baru[i].stok));
            QCOMPARE(k.grup, std::optional<QString>(baru[i].kategori));
            QVERIFY(k.dipesan == 0 && !k.id && !k.hargaList && k.tingkat.isEmpty() && !k.dd);
        }
        // The loop compares with the altered list; this ties the result to the original, so a
        // first stok of 20 must show as 17.
        QCOMPARE(katalog[0].stok, std::optional<qint64>(awal[0].stok - 3));
    }

    // The design-mode payment choices and what the sample sales were paid into.
    void bankDanEdcContoh() {
        const QList<AkunBank> &bank = mock_kasir::bankContoh();
        QCOMPARE(bank.size(), 2);
        const QRegularExpression sepuluhAngka(QStringLiteral("^\\d{10}$"));
        for (int i = 0; i < bank.size(); ++i) {
            const AkunBank &b = bank[i];
            QCOMPARE(b.kunci, QStringLiteral("b%1").arg(i + 1));
            QVERIFY(!b.bank.isEmpty());
            QVERIFY2(sepuluhAngka.match(b.noRekening).hasMatch(), qPrintable(b.noRekening));
            // Compared with the name now in force, not a fixed text: in a full run that is the
            // "Bengkel Uji" set by the first test.
            QCOMPARE(b.namaRekening, mock_kasir::namaToko());
            QVERIFY(!b.id);
            QCOMPARE(b.qrisMdrPersen, 0.0);
            QCOMPARE(b.qrisMdrMin, 0);
        }
        const QList<MesinEdc> &edc = mock_kasir::edcContoh();
        QCOMPARE(edc.size(), 2);
        for (int i = 0; i < edc.size(); ++i) {
            const MesinEdc &e = edc[i];
            QCOMPARE(e.kunci, QStringLiteral("e%1").arg(i + 1));
            // The prefix is four characters long, so a size above 4 demands some text after it.
            QVERIFY2(e.label.startsWith(QStringLiteral("EDC ")) && e.label.size() > 4,
                     qPrintable(e.label));
            QVERIFY(!e.id);
            QVERIFY(e.mdrDebit == 0 && e.mdrKredit == 0 && e.mdrDebitLain == 0 &&
                    e.mdrKreditLain == 0);
        }
        QVERIFY(!mock_kasir::kasirContoh().isEmpty());
    }

    // The design-mode return dialog moves money through these.
    void akunUang() {
        const QList<AkunUang> &akun = mock_kasir::daftarAkunUang();
        const QList<AkunBank> &bank = mock_kasir::bankContoh();
        // Cash comes first and pushes the banks up by one: akun[1] belongs to bank[0], akun[2] to
        // bank[1].
        QCOMPARE(akun.size(), bank.size() + 1);
        QCOMPARE(akun[0].label, QStringLiteral("Tunai (kas laci)"));
        QVERIFY(akun[0].tunai);
        for (int i = 0; i < bank.size(); ++i) {
            QCOMPARE(akun[i + 1].label, bank[i].bank + QLatin1Char(' ') + bank[i].noRekening);
            QVERIFY(!akun[i + 1].tunai);
        }
        for (const AkunUang &a : akun)
            QVERIFY(!a.idAkun);
    }

    // The design-mode voucher row checks the typed code against these.
    void voucherContoh() {
        const QList<mock_kasir::Voucher> &v = mock_kasir::voucherContoh();
        QCOMPARE(v.size(), 2);
        const QRegularExpression kode(QStringLiteral("^[A-Z0-9]+$"));
        for (const mock_kasir::Voucher &x : v)
            QVERIFY2(kode.match(x.kode).hasMatch(), qPrintable(x.kode));
        QVERIFY(v[0].kode != v[1].kode);
        // The unit of nilai depends on the mode: 10 is a percentage here, while the 25000 below is
        // an amount in rupiah.
        QCOMPARE(v[0].mode, ModeDiskon::persen);
        QCOMPARE(v[0].nilai, 10);
        QCOMPARE(v[0].minimum, 100000);
        QCOMPARE(v[1].mode, ModeDiskon::rupiah);
        QCOMPARE(v[1].nilai, 25000);
        QCOMPARE(v[1].minimum, 150000);
    }

    // Movements of sample parts, dated in September 2026 in this order.
    void pergerakanContoh() {
        const QList<PergerakanStok> &gerak = mock_part::mockPergerakan();
        // Holds only while no earlier test changes the movements; the stock test above replaces
        // the parts alone.
        QCOMPARE(stok_state::daftarPergerakan().nilai(), gerak);
        // List order, not date order: 8 September follows 15 September. Sorting the samples by
        // time would break this check.
        const QList<QDateTime> waktu{
            {QDate(2026, 9, 12), QTime(10, 20)}, {QDate(2026, 9, 15), QTime(14, 5)},
            {QDate(2026, 9, 8), QTime(9, 40)},   {QDate(2026, 9, 10), QTime(16, 15)},
            {QDate(2026, 9, 17), QTime(11, 0)},
        };
        QCOMPARE(gerak.size(), waktu.size());
        const QList<PartStok> &part = stok_state::daftarPart().nilai();
        for (int i = 0; i < gerak.size(); ++i) {
            const PergerakanStok &g = gerak[i];
            QCOMPARE(g.waktu, waktu[i]);
            QVERIFY(g.jumlah > 0 && !g.catatan.isEmpty());
            const auto p = std::find_if(part.begin(), part.end(),
                                        [&](const PartStok &x) { return x.id == g.idPart; });
            QVERIFY2(p != part.end(), qPrintable(g.idPart));
            // A movement carries its own copy of the part name, so renaming a sample part means
            // changing its movements too.
            QCOMPARE(g.namaPart, p->nama);
        }
    }
};

// Runs the tests with a QCoreApplication, so no display is needed. The moc include after it is
// required because the Q_OBJECT class is declared in a .cpp file.
QTEST_GUILESS_MAIN(UjiMockKasir)
#include "mock_kasir_test.moc"
