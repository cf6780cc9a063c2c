// The vehicle register of design mode and what work-order creation does with
// it: lookups by plate and by text, registering vehicles and customers, the next
// work-order code, and the mechanics' status in the design-mode master data.

#include "data/api/master_wo_api.h"
#include "data/contoh/mock_kasir.h"
#include "data/contoh/mock_wo.h"
#include "data/keadaan/kendaraan_state.h"
#include "data/keadaan/wo_state.h"

#include <QTest>

// Exercises kendaraan_state against the shared design-mode lists of vehicles, work orders and
// added customers. The tests load or extend those lists, call the lookup, registration, numbering
// or mechanic functions, and compare the outcome by key, code or status. initTestCase copies the
// vehicle and work-order lists; cleanup puts the copies back and empties the added customers after
// each test and data row. Many expectations rest on the sample data as it stands at the start,
// such as the keys v1 to v4 and the mechanics' open orders, so a change to the samples has to be
// followed here.
Q_DECLARE_METATYPE(StatusMekanik)
Q_DECLARE_METATYPE(QList<TahapWo>)

namespace {

// Keeps the order of the list, so comparing the keys checks which vehicles were found and also
// their sequence.
QStringList kunci(const QList<KendaraanPelanggan> &daftar) {
    QStringList hasil;
    for (const KendaraanPelanggan &k : daftar)
        hasil << k.kunci;
    return hasil;
}

// Sets nothing but the code, which is what the numbering depends on.
QList<WorkOrder> woDenganKode(const QStringList &kode) {
    QList<WorkOrder> daftar;
    for (const QString &k : kode)
        daftar.append({.kode = k});
    return daftar;
}

} // namespace

class UjiKendaraanState : public QObject {
    Q_OBJECT

    QList<KendaraanPelanggan> kendaraanAwal;
    QList<WorkOrder> woAwal;

private Q_SLOTS:
    void initTestCase() {
        kendaraanAwal = kendaraan_state::daftarKendaraanBengkel().nilai();
        woAwal = wo_state::daftarWo().nilai();
    }

    // Added customers are cleared rather than restored, so the tests count on that list being
    // empty at the start: daftarkanPelanggan expects its first new key to be baru-1.
    void cleanup() {
        kendaraan_state::daftarKendaraanBengkel().setel(kendaraanAwal);
        wo_state::daftarWo().setel(woAwal);
        mock_kasir::pelangganTambahan().clear();
    }

    void cariByPlat() {
        const KendaraanPelanggan &v1 = kendaraanAwal.first();
        const QString plat = v1.plat; // "B 1874 KRV"
        QCOMPARE(kendaraan_state::cariKendaraanByPlat(plat)->kunci, v1.kunci);
        // Gives "b1874krv": letter case and spaces do not matter, and the next check adds dashes
        // and outer blanks.
        QCOMPARE(kendaraan_state::cariKendaraanByPlat(plat.toLower().remove(u' '))->kunci,
                 v1.kunci);
        QCOMPARE(kendaraan_state::cariKendaraanByPlat(QStringLiteral(" b-1874-krv "))->kunci,
                 v1.kunci);
        // The whole plate has to match. One character short finds nothing, and neither does an
        // empty plate.
        QVERIFY(!kendaraan_state::cariKendaraanByPlat(plat.chopped(1)));
        QVERIFY(!kendaraan_state::cariKendaraanByPlat(QString()));
    }

    void cari_data() {
        QTest::addColumn<QString>("teks");
        QTest::addColumn<int>("batas");
        QTest::addColumn<QStringList>("hasil");
        const KendaraanPelanggan &v1 = kendaraanAwal.at(0);
        const KendaraanPelanggan &v4 = kendaraanAwal.at(3);
        QTest::newRow("hanya spasi") << "   " << 5 << QStringList{};
        QTest::newRow("plat, spasi dan huruf lain") << " b1874 krv" << 5 << QStringList{"v1"};
        QTest::newRow("sebagian plat") << "1874" << 5 << QStringList{"v1"};
        // The owner of v1 also owns v2.
        QTest::newRow("nama pemilik") << v1.namaPemilik.toUpper() << 5 << QStringList{"v1", "v2"};
        QTest::newRow("label kendaraan") << v4.label().toLower() << 5 << QStringList{"v4"};
        // v2 or others may share the brand; the limit of 1 stops after the first vehicle in list
        // order.
        QTest::newRow("merek, dibatasi") << v1.merek << 1 << QStringList{"v1"};
        // The plate lookup drops dashes, and an empty text is contained in any plate, so a search
        // that loses all its characters this way must return nothing instead of everything.
        QTest::newRow("tanda baca saja") << "--" << 5 << QStringList{};
        QTest::newRow("tidak ada") << "Zz Tidak Ada" << 5 << QStringList{};
    }
    void cari() {
        QFETCH(QString, teks);
        QFETCH(int, batas);
        QFETCH(QStringList, hasil);
        QCOMPARE(kunci(kendaraan_state::cariKendaraan(teks, batas)), hasil);
    }

    void catatKendaraan() {
        const KendaraanPelanggan lama = kendaraanAwal.at(2);
        // Same key as an existing vehicle: the entry is replaced where it stands, so the size and
        // index 2 stay and only the odometer moves.
        kendaraan_state::catatKendaraan(lama.copyWith(lama.odometer + 500));
        QCOMPARE(kendaraan_state::daftarKendaraanBengkel().nilai().size(), kendaraanAwal.size());
        QCOMPARE(kendaraan_state::daftarKendaraanBengkel().nilai().at(2).odometer,
                 lama.odometer + 500);

        // A key one past the current size is not in use yet, so this vehicle is appended as the
        // last entry.
        const QString baru = QStringLiteral("v%1").arg(kendaraanAwal.size() + 1);
        kendaraan_state::catatKendaraan({.kunci = baru, .plat = QStringLiteral("K 77 QA")});
        QCOMPARE(kunci(kendaraan_state::daftarKendaraanBengkel().nilai()).last(), baru);
        QCOMPARE(kendaraan_state::cariKendaraanByPlat(QStringLiteral("k77qa"))->kunci, baru);
    }

    void daftarkanPelanggan() {
        const Pelanggan contoh = mock_kasir::semuaPelanggan().first();
        const TipePelanggan fleet{.nama = QStringLiteral("Fleet"), .diskonPersen = 10};
        // A name that already belongs to a sample customer is not registered again, even with
        // another phone number and type.
        kendaraan_state::daftarkanPelanggan(contoh.nama, QStringLiteral("1"), fleet);
        QVERIFY(mock_kasir::pelangganTambahan().isEmpty());

        kendaraan_state::daftarkanPelanggan(QStringLiteral("Tirta Wibisana"),
                                            QStringLiteral("0819-2200-1"), fleet);
        // Another case is another name: it is registered too.
        kendaraan_state::daftarkanPelanggan(contoh.nama.toUpper(), QStringLiteral("2"), {});
        // The name was added just before, so this call is ignored and the first phone, tier and
        // key remain. With the upper-case name that makes two entries, numbered in order of
        // arrival.
        kendaraan_state::daftarkanPelanggan(QStringLiteral("Tirta Wibisana"), QStringLiteral("3"),
                                            {});
        const QList<Pelanggan> &baru = mock_kasir::pelangganTambahan();
        QCOMPARE(baru.size(), 2);
        QCOMPARE(baru[0].kunci, QStringLiteral("baru-1"));
        QCOMPARE(baru[0].telepon, QStringLiteral("0819-2200-1"));
        QCOMPARE(baru[0].tier, QStringLiteral("Fleet"));
        QCOMPARE(baru[0].diskonPersen, 10);
        // Customers registered in design mode carry no server id.
        QVERIFY(!baru[0].idApi);
        QCOMPARE(baru[1].kunci, QStringLiteral("baru-2"));
        QCOMPARE(mock_kasir::cariPelangganByNama(QStringLiteral("Tirta Wibisana"))->kunci,
                 QStringLiteral("baru-1"));
    }

    void buatKodeWo_data() {
        QTest::addColumn<QStringList>("kode");
        QTest::addColumn<QString>("berikut");
        QTest::newRow("contoh") << QStringList{"WO-0142", "WO-0143", "WO-0141", "WO-0140",
                                               "WO-0144"}
                                << "WO-0145";
        // The highest number plus one, not the first gap (143) and not the count of orders.
        QTest::newRow("142 dan 144") << QStringList{"WO-0142", "WO-0144"} << "WO-0145";
        QTest::newRow("kosong") << QStringList{} << "WO-0001";
        QTest::newRow("tanpa angka") << QStringList{"WO", "WO-BARU"} << "WO-0001";
        QTest::newRow("lima angka") << QStringList{"WO-0142", "WO-12345"} << "WO-12346";
        // Four digits are a minimum width: 9999 grows to five digits instead of wrapping.
        QTest::newRow("9999") << QStringList{"WO-9999"} << "WO-10000";
        // The digits of the whole code are joined, so A1-B2 reads as 12 and the next is 13.
        QTest::newRow("semua angka kode") << QStringList{"A1-B2"} << "WO-0013";
        // Larger than a 64-bit integer holds, so a conversion to qint64 would fail here; the carry
        // has to run through every digit.
        QTest::newRow("lebih panjang dari bilangan mana pun")
            << QStringList{"WO-99999999999999999999999"} << "WO-100000000000000000000000";
    }
    void buatKodeWo() {
        QFETCH(QStringList, kode);
        QFETCH(QString, berikut);
        wo_state::daftarWo().setel(woDenganKode(kode));
        QCOMPARE(kendaraan_state::buatKodeWo(), berikut);
        // The generated code is used at once, which also checks that tambahWo appends at the end.
        kendaraan_state::tambahWo({.kode = berikut});
        QCOMPARE(wo_state::daftarWo().nilai().last().kode, berikut);
        QCOMPARE(wo_state::daftarWo().nilai().size(), kode.size() + 1);
    }

    void statusMekanik_data() {
        QTest::addColumn<QList<TahapWo>>("tahap");
        QTest::addColumn<StatusMekanik>("status");
        QTest::addColumn<int>("aktif");
        using T = TahapWo;
        QTest::newRow("tanpa wo") << QList<T>{} << StatusMekanik::tersedia << 0;
        // One order in work is enough for sibuk, whatever the others are. Without one, a single
        // order waiting for parts gives hampir; otherwise the mechanic is tersedia.
        QTest::newRow("dikerjakan menang")
            << QList<T>{T::menungguPart, T::dikerjakan} << StatusMekanik::sibuk << 2;
        QTest::newRow("menunggu part")
            << QList<T>{T::siapBayar, T::menungguPart} << StatusMekanik::hampir << 2;
        QTest::newRow("antre dan siap bayar")
            << QList<T>{T::antre, T::siapBayar} << StatusMekanik::tersedia << 2;
        // Finished and cancelled orders do not count, so only the queued one of the three is
        // active.
        QTest::newRow("selesai dan batal tidak aktif")
            << QList<T>{T::selesai, T::dibatalkan, T::antre} << StatusMekanik::tersedia << 1;
    }
    void statusMekanik() {
        QFETCH(QList<TahapWo>, tahap);
        QFETCH(StatusMekanik, status);
        QFETCH(int, aktif);
        const QString nama = QStringLiteral("Mekanik Uji");
        // Two orders in work that must not be counted: one has no mechanic and one has the name in
        // lower case. Matching either would turn the status to sibuk and raise the count.
        QList<WorkOrder> daftar{{.kode = "WO-1", .tahap = TahapWo::dikerjakan}, // nobody's
                                {.kode = "WO-2",
                                 .tahap = TahapWo::dikerjakan,
                                 .mekanik = QStringLiteral("mekanik uji")}};
        for (const TahapWo t : tahap)
            daftar.append({.kode = "WO-3", .tahap = t, .mekanik = nama});
        wo_state::daftarWo().setel(daftar);
        QCOMPARE(kendaraan_state::statusMekanik(nama), status);
        QCOMPARE(kendaraan_state::jumlahWoAktif(nama), aktif);
    }

    // Over the sample work orders: the first mechanic is in work on WO-0142 and
    // holds WO-0140, the second waits on WO-0144 and holds WO-0141.
    void masterWoTiruan() {
        const MasterWo m = master_wo_api::masterWoTiruan();
        QCOMPARE(m.tipe, (QList<TipePelanggan>{{QStringLiteral("Umum"), 0},
                                               {QStringLiteral("Member"), 5},
                                               {QStringLiteral("Fleet"), 10}}));
        QStringList gejala;
        for (const GejalaMaster &g : m.gejala) {
            // Design-mode symptoms have a label but no server id.
            QVERIFY(!g.id);
            gejala << g.label;
        }
        QCOMPARE(gejala, (QStringList{"Mesin susah hidup", "Rem blong", "Suara kasar",
                                      "AC tidak dingin", "Oli bocor", "Lampu mati", "Aki lemah",
                                      "Ban bocor", "Getar", "Overheat"}));
        const QStringList &nama = mock_wo::namaMekanik();
        QCOMPARE(m.mekanik,
                 (QList<MekanikMaster>{
                     {.nama = nama[0], .status = StatusMekanik::sibuk, .catatan = "2 WO aktif"},
                     {.nama = nama[1], .status = StatusMekanik::hampir, .catatan = "2 WO aktif"},
                     {.nama = nama[2], .status = StatusMekanik::tersedia, .catatan = "0 WO aktif"},
                 }));

        // Taken from the list at the moment of the call.
        wo_state::selesaikanWo(QStringLiteral("WO-0140"));
        // The first mechanic drops from two open orders to one when WO-0140 is finished. The
        // second goes from hampir to sibuk, because WO-0144 is in work again.
        wo_state::lanjutkanKerja(QStringLiteral("WO-0144"));
        const MasterWo sesudah = master_wo_api::masterWoTiruan();
        QCOMPARE(sesudah.mekanik[0].catatan, QStringLiteral("1 WO aktif"));
        QCOMPARE(sesudah.mekanik[1].status, StatusMekanik::sibuk);
    }
};

QTEST_GUILESS_MAIN(UjiKendaraanState)
#include "kendaraan_state_test.moc"
