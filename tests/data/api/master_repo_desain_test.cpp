// The sample master-data repository of design mode (no API client). Its records live
// for the process and are never reset, so the tests run in order: the numbering
// test first, before any other record is created.

#include "data/api/master_repo.h"
#include "services/api_klien.h"
#include "services/layanan.h"
#include "support/tunggu.h"

#include <QTest>

using namespace uji;

namespace {

// Asked for again on each use. The tests depend on a record saved through one call being visible
// through the next.
std::shared_ptr<MasterRepo> repo() {
    return master_repo::masterRepo();
}

template <typename T> QStringList nama(const QList<T> &baris) {
    QStringList hasil;
    for (const T &b : baris)
        hasil.append(b.nama);
    return hasil;
}

// Runs a task that is expected to fail and hands back its refusal for inspection. A task that
// completes raises a logic_error instead, so a missing refusal fails the test; other exception
// types pass straight through.
ApiException tolakan(QCoro::Task<void> t) {
    try {
        tunggu(std::move(t));
    } catch (const ApiException &e) {
        return e;
    }
    throw std::logic_error("tidak ditolak");
}

// Reads page 1 alone, which holds the complete list here: there are at most six customers and a
// page takes 25.
QList<PelangganMaster> semuaPelanggan(const QString &cari = QString(),
                                      std::optional<QString> status = std::nullopt) {
    return tunggu(repo()->daftarPelanggan(1, cari, std::move(status))).rows;
}

// The reference points into the list passed in. Calling it on a temporary works just within the
// same full expression, as in the QCOMPARE lines of teleponGanda(); storing the reference would
// leave it dangling.
const PelangganMaster &pelanggan(const QList<PelangganMaster> &daftar, qint64 id) {
    for (const PelangganMaster &p : daftar)
        if (p.id == id)
            return p;
    throw std::logic_error("pelanggan tidak ada");
}

} // namespace

class UjiMasterRepoDesain : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QVERIFY(!layanan::api()); }

    // One counter serves all three kinds: the service takes 1001, the part 1002 and the customer
    // 1003, and each generated code repeats its number. Any record created earlier would shift all
    // of these values.
    void penomoranBersama() {
        tunggu(repo()->simpanJasa({.nama = QStringLiteral(" Cuci Mesin "), .idKategori = 1}));
        // New records are put at the front of the list, so first() is the one just saved.
        const JasaMaster jasa = tunggu(repo()->daftarJasa(1, std::nullopt, QString())).rows.first();
        QCOMPARE(jasa.id, 1001);
        QCOMPARE(jasa.kode, QStringLiteral("JSA-1001"));
        QCOMPARE(jasa.nama, QStringLiteral("Cuci Mesin"));
        QCOMPARE(jasa.kategori, QStringLiteral("Berkala"));

        // An SKU of nothing but spaces counts as missing and is generated from the id. The opening
        // stock of a new part becomes its stock, and a barcode left out is read back as no value,
        // not as an empty text.
        tunggu(repo()->simpanPart({.nama = QStringLiteral("Lampu"),
                                   .sku = QStringLiteral("  "),
                                   .idKategori = 14,
                                   .idSatuan = 1,
                                   .hargaJual = 20000,
                                   .stokAwal = 7}));
        const PartMaster part = tunggu(repo()->daftarPart(1, std::nullopt, QString())).rows.first();
        QCOMPARE(part.id, 1002);
        QCOMPARE(part.sku, QStringLiteral("PRT-1002"));
        QCOMPARE(part.stok, 7);
        QCOMPARE(part.satuan, QStringLiteral("pcs"));
        QCOMPARE(part.barcode, std::nullopt);

        const std::optional<PelangganMaster> p =
            tunggu(repo()->simpanPelanggan({.nama = QStringLiteral("Rina"),
                                            .telepon = QStringLiteral("0899-123-456"),
                                            .idTier = 2}));
        QVERIFY(p);
        QCOMPARE(p->id, 1003);
        QCOMPARE(p->kode, QStringLiteral("C-1003"));
        QCOMPARE(p->telepon, QStringLiteral("0899123456"));
        QCOMPARE(p->tier, QStringLiteral("Member Gold"));
        QCOMPARE(semuaPelanggan().first(), *p);
    }

    void ubahPartTidakMengubahSkuDanStok() {
        // The edit carries an SKU and an opening stock that must both be ignored, and no category.
        // Leaving the category out is not "unchanged": it clears it, so the filter on category 11
        // finds nothing afterwards.
        tunggu(repo()->simpanPart({.id = 2,
                                   .nama = QStringLiteral("Filter Oli Baru"),
                                   .sku = QStringLiteral("LAIN"),
                                   .hargaJual = 56000,
                                   .stokAwal = 99}));
        const QList<PartMaster> baris = tunggu(repo()->daftarPart(1, 11, QString())).rows;
        QCOMPARE(baris.size(), 0); // its category was cleared by the edit
        const QList<PartMaster> semua = tunggu(repo()->daftarPart(1, std::nullopt, QString())).rows;
        const PartMaster &p = semua.at(2); // kept in place, behind the new one
        QCOMPARE(p.id, 2);
        QCOMPARE(p.sku, QStringLiteral("PRT-1002"));
        QCOMPARE(p.stok, 3);
        QCOMPARE(p.nama, QStringLiteral("Filter Oli Baru"));
    }

    void penolakan() {
        // Relies on the previous test having left the stock of part 2 at 3, since the message
        // quotes that number. Part 3 can be deleted, and it was the last one in category 13.
        const ApiException stok = tolakan(repo()->hapusPart(2));
        QCOMPARE(stok.status, 409);
        QCOMPARE(stok.code, QStringLiteral("stok_masih_ada"));
        QCOMPARE(
            stok.message,
            QStringLiteral("Part tidak dapat dihapus karena masih punya stok 3 unit di gudang. "
                           "Habiskan/pindahkan dulu stoknya, atau nonaktifkan part ini kalau "
                           "sudah tidak dipakai."));
        tunggu(repo()->hapusPart(3));
        QCOMPARE(tunggu(repo()->daftarPart(1, 13, QString())).total, 0);

        const ApiException kendaraan = tolakan(repo()->hapusPelanggan(1));
        QCOMPARE(kendaraan.status, 409);
        QCOMPARE(kendaraan.code, QStringLiteral("masih_ada_kendaraan"));
        // Five samples and the customer created by the numbering test make six, so the refused
        // deletion removed nobody. Deleting customer 4 then brings the list to five, which the
        // later searches build on.
        QVERIFY(semuaPelanggan().size() == 6);
        tunggu(repo()->hapusPelanggan(4));
        QCOMPARE(semuaPelanggan().size(), 5);
    }

    void teleponGanda_data() {
        QTest::addColumn<std::optional<qint64>>("id");
        QTest::addColumn<QString>("telepon");
        QTest::addColumn<bool>("ditolak");
        // customer 2's phone is 081298760002
        QTest::newRow("baru, pemisah") << std::optional<qint64>() << "0812-9876-0002" << true;
        // 0081298760002 loses its surplus zero, and in the next row 81298760002 gains the missing
        // one, so both meet the stored 081298760002.
        QTest::newRow("baru, nol di depan") << std::optional<qint64>() << "00812 98760002" << true;
        QTest::newRow("baru, tanpa nol") << std::optional<qint64>() << "+812 9876 0002" << true;
        // The customer being edited is left out of the duplicate check; otherwise no one could be
        // saved without changing the phone.
        QTest::newRow("miliknya sendiri") << std::optional<qint64>(2) << "0812 9876 0002" << false;
        QTest::newRow("pelanggan lain") << std::optional<qint64>(5) << "081298760002" << true;
    }
    void teleponGanda() {
        QFETCH(std::optional<qint64>, id);
        QFETCH(QString, telepon);
        QFETCH(bool, ditolak);
        const QList<PelangganMaster> sebelum = semuaPelanggan();
        const IsiPelanggan isi{
            .id = id, .nama = QStringLiteral("Siti R"), .telepon = telepon, .idTier = 1};
        try {
            tunggu(repo()->simpanPelanggan(isi));
            QVERIFY(!ditolak);
            // Customer 2 can be looked up directly because the one accepted row edits that
            // customer. The vehicle count is not part of the input and has to survive the edit.
            QCOMPARE(pelanggan(semuaPelanggan(), 2).nama, QStringLiteral("Siti R"));
            QCOMPARE(pelanggan(semuaPelanggan(), 2).jumlahKendaraan, 1);
        } catch (const ApiException &e) {
            QVERIFY(ditolak);
            QCOMPARE(e.status, 422);
            QCOMPARE(e.code, QStringLiteral("validasi"));
            QCOMPARE(e.message, QStringLiteral("Nomor HP sudah dipakai pelanggan lain."));
            // Compares whole records, so a refusal that had already changed a name or added a
            // customer would show.
            QCOMPARE(semuaPelanggan(), sebelum);
        }
    }

    void cariPelanggan_data() {
        QTest::addColumn<QString>("cari");
        QTest::addColumn<QStringList>("harapan");
        QTest::newRow("huruf, besar kecil")
            << " DEWI " << QStringList{QStringLiteral("Dewi Lestari")};
        // A search without digits must not be tried against the phones as an empty digit string,
        // because every number contains that and all customers would match.
        QTest::newRow("huruf yang ada di nomor tidak")
            << "lestari" << QStringList{QStringLiteral("Dewi Lestari")};
        QTest::newRow("digit 0001")
            << "0001"
            << QStringList{QStringLiteral("Budi Santoso"), QStringLiteral("PT Sinar Logistik")};
        QTest::newRow("digit berpemisah")
            << "0878-1111" << QStringList{QStringLiteral("Dewi Lestari")};
    }
    void cariPelanggan() {
        QFETCH(QString, cari);
        QFETCH(QStringList, harapan);
        QCOMPARE(nama(semuaPelanggan(cari)), harapan);
    }

    void statusDanSaringStatus() {
        // The call flips the state and returns the new one. Customer 5 is flipped back below, so
        // the list is as before; service 8 and part 6 answer true at the first flip, so they
        // started inactive.
        QCOMPARE(tunggu(repo()->ubahStatusPelanggan(5)), false);
        QCOMPARE(nama(semuaPelanggan(QString(), QStringLiteral("nonaktif"))),
                 QStringList{QStringLiteral("Dewi Lestari")});
        QVERIFY(
            !nama(semuaPelanggan(QString(), QStringLiteral("aktif"))).contains(u"Dewi Lestari"));
        QCOMPARE(tunggu(repo()->ubahStatusPelanggan(5)), true);
        QCOMPARE(tunggu(repo()->ubahStatusJasa(8)), true);
        QCOMPARE(tunggu(repo()->ubahStatusPart(6)), true);
    }

    void halamanDanKategori() {
        const HalamanMaster<PartMaster> h2 = tunggu(repo()->daftarPart(2, std::nullopt, QString()));
        QVERIFY(h2.rows.isEmpty());
        QCOMPARE(h2.total, 6); // five samples left and the one created
        QCOMPARE(h2.ukuranHalaman, 25);
        // The name found does not contain the search text, so the search must cover other fields
        // of a part too.
        QCOMPARE(nama(tunggu(repo()->daftarPart(1, std::nullopt, QStringLiteral("ngk"))).rows),
                 QStringList{QStringLiteral("Busi Iridium")});
        // The service JSA-1001 from the numbering test also contains this text, but it is in
        // category 1; the total of 2 holds only if category and search are applied together.
        QCOMPARE(tunggu(repo()->daftarJasa(1, 2, QStringLiteral("jsa-100"))).total, 2);
        // An unknown type gets the part categories, not an empty list or an error.
        QCOMPARE(tunggu(repo()->kategori(QStringLiteral("part"))),
                 tunggu(repo()->kategori(QStringLiteral("lain"))));
        QCOMPARE(tunggu(repo()->kategori(QStringLiteral("jasa"))).size(), 5);
        QCOMPARE(tunggu(repo()->satuan()).size(), 4);
        QCOMPARE(tunggu(repo()->tipePelanggan()).last().nama, QStringLiteral("Korporat / Fleet"));
    }
};

QTEST_GUILESS_MAIN(UjiMasterRepoDesain)
#include "master_repo_desain_test.moc"
