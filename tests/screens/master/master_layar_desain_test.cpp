// The catalogue and the customer register in design mode (no API client): the sample
// repository answers inside the click, so rows, chips and switches are rebuilt while
// the click that asked for them still runs.

#include "data/api/master_repo.h"
#include "screens/master/katalog_desktop.h"
#include "screens/master/master_uji.h"
#include "screens/master/pelanggan_desktop.h"
#include "services/layanan.h"
#include "widgets/footer_halaman.h"
#include "widgets/kolom_cari.h"

using namespace uji;
using namespace uji_master;

// Drives the catalogue and customer screens with mouse and key events and reads the outcome back
// through widget object names. Each slot builds its own Jendela, but the repository behind
// masterRepo() is shared, so what one slot stores or switches is still there for the next. Qt Test
// runs slots in the order written, and the counts lean on that: five customers are expected before
// the last slot adds 25 more. Chip results are compared straight after the click, while notices
// and searches are polled with putarSampai.
class UjiMasterLayarDesain : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs no test slot once initTestCase fails, so a run with an API client set stops
    // here instead of failing later on the sample counts.
    void initTestCase() { QVERIFY(!layanan::api()); }

    void sakelarDanFormKatalog() {
        Jendela<KatalogDesktop> l;
        QCOMPARE(baris(l.layar, QStringLiteral("baris-katalog-")).size(), 8);
        QCOMPARE(teksAtauKosong(l.layar, QStringLiteral("daftar-jumlah")),
                 QStringLiteral("8 jasa"));
        klik(anak(l.layar, QStringLiteral("aktif-katalog-2")));
        QVERIFY(putarSampai([&] { return notisJudul(l.layar) == QStringLiteral("Ganti Oli Mesin + Filter dinonaktifkan."); }));
        QCOMPARE(anak<QAbstractButton>(l.layar, QStringLiteral("aktif-katalog-2"))->isChecked(),
                 false);
        // Switching the service back on restores the shared sample data, and the second notice
        // text proves that this click was handled too.
        klik(anak(l.layar, QStringLiteral("aktif-katalog-2")));
        QVERIFY(putarSampai([&] { return notisJudul(l.layar) == QStringLiteral("Ganti Oli Mesin + Filter diaktifkan."); }));

        klik(anak(l.layar, QStringLiteral("katalog-kat-2")));
        QCOMPARE(
            baris(l.layar, QStringLiteral("baris-katalog-")),
            (QStringList{QStringLiteral("baris-katalog-3"), QStringLiteral("baris-katalog-4")}));

        klik(anak(l.layar, QStringLiteral("katalog-tab-part")));
        klik(anak(l.layar, QStringLiteral("baris-katalog-2")));
        QPointer<QWidget> f = dialog(l.layar);
        QVERIFY(f);
        klik(anak(f, QStringLiteral("part-hapus")));
        // The confirmation now lies on top, so dialog() returns it and no longer the part form; f
        // still points at the form underneath.
        klik(anak(dialog(l.layar), QStringLiteral("konfirmasi-hapus-ya")));
        // The refusal is shown in the part form, not in the confirmation, and teksAtauKosong reads
        // a deleted form as empty, so this also proves the form stayed open.
        QVERIFY(putarSampai(
            [&] { return !teksAtauKosong(f, QStringLiteral("part-galat")).isEmpty(); }));
        QCOMPARE(
            teksAtauKosong(f, QStringLiteral("part-galat")),
            QStringLiteral("Part tidak dapat dihapus karena masih punya stok 3 unit di gudang. "
                           "Habiskan/pindahkan dulu stoknya, atau nonaktifkan part ini kalau "
                           "sudah tidak dipakai."));
        klik(anak(f, QStringLiteral("part-simpan-batal")));
        QVERIFY(putarSampai([&] { return !dialog(l.layar); }));
    }

    // The save ends inside the first click and the dialog is gone: the second click
    // of the double click falls on the list and must open nothing.
    void klikGandaSimpanPart() {
        Jendela<KatalogDesktop> l;
        klik(anak(l.layar, QStringLiteral("katalog-tab-part")));
        klik(anak(l.layar, QStringLiteral("katalog-part-baru")));
        QPointer<QWidget> f = dialog(l.layar);
        QCOMPARE(anak<QComboBox>(f, QStringLiteral("part-satuan"))->currentText(),
                 QStringLiteral("pcs"));
        // Index -1 means no category is chosen beforehand, unlike the unit; the save below goes
        // through without one.
        QCOMPARE(anak<QComboBox>(f, QStringLiteral("part-kategori"))->currentIndex(), -1);
        isi(medan(f, QStringLiteral("part-nama")), QStringLiteral("Kabel"));
        isi(medan(f, QStringLiteral("part-jual")), QStringLiteral("15000"));
        // Typed in lower case on purpose: the field itself must turn kbl-1 into KBL-1 before
        // anything is saved.
        isi(medan(f, QStringLiteral("part-sku")), QStringLiteral("kbl-1"));
        QCOMPARE(medan(f, QStringLiteral("part-sku"))->text(), QStringLiteral("KBL-1"));
        QWidget *simpan = anak(f, QStringLiteral("part-simpan"));
        // The point is taken in window coordinates before the click, because the button may be
        // gone once its own click has closed the dialog.
        const QPoint titik = simpan->mapTo(l.jendela.get(), simpan->rect().center());
        QTest::mouseClick(simpan, Qt::LeftButton, {}, simpan->rect().center());
        QVERIFY(!dialog(l.layar));
        // The second click comes once the event loop ran: the list is under it now.
        QVERIFY(
            putarSampai([&] { return notisJudul(l.layar) == QLatin1String("Part tersimpan."); }));
        // Looks up whatever widget now lies at that same point; mapFrom then turns the point into
        // that widget's own coordinates, which mouseClick expects.
        QWidget *bawah = l.jendela->childAt(titik);
        QVERIFY(bawah);
        QTest::mouseClick(bawah, Qt::LeftButton, {}, bawah->mapFrom(l.jendela.get(), titik));
        // Gives the event loop time to open a dialog late, so the check below does not pass merely
        // by looking too early.
        QTest::qWait(20);
        QVERIFY(!dialog(l.layar));
        // Asks the repository itself: a total of 1 shows that the double click stored a single
        // part.
        const auto h =
            tunggu(master_repo::masterRepo()->daftarPart(1, std::nullopt, QStringLiteral("kabel")));
        QCOMPARE(h.total, 1);
        QCOMPARE(h.rows.first().sku, QStringLiteral("KBL-1"));
    }

    void pelangganCariDanChip() {
        Jendela<PelangganDesktop> l;
        QCOMPARE(baris(l.layar, QStringLiteral("baris-pelanggan-")).size(), 5);
        QLineEdit *cari = l.layar->findChild<KolomCari *>()->medan();
        QTest::keyClicks(cari, QStringLiteral("0878"));
        QVERIFY(putarSampai(
            [&] { return baris(l.layar, QStringLiteral("baris-pelanggan-")).size() == 1; }));
        QVERIFY(anak(l.layar, QStringLiteral("daftar-hapus-cari")));
        klik(anak(l.layar, QStringLiteral("daftar-hapus-cari")));
        QVERIFY(putarSampai(
            [&] { return baris(l.layar, QStringLiteral("baris-pelanggan-")).size() == 5; }));

        // Customer 5 is switched off here and on again below; the next slot counts it among the
        // active ones.
        klik(anak(l.layar, QStringLiteral("aktif-pelanggan-5")));
        klik(anak(l.layar, QStringLiteral("filter-pelanggan-nonaktif")));
        QCOMPARE(baris(l.layar, QStringLiteral("baris-pelanggan-")),
                 QStringList{QStringLiteral("baris-pelanggan-5")});
        klik(anak(l.layar, QStringLiteral("aktif-pelanggan-5")));
        QCOMPARE(
            teksAtauKosong(l.layar, QStringLiteral("daftar-kosong")),
            QStringLiteral("Belum ada pelanggan yang cocok. Tambahkan lewat \"Pelanggan Baru\"."));
    }

    // A toggle under a filter that empties the last page shows the page before it.
    void halamanTerakhirKosong() {
        // Numbers run from 08550001000 to 08550001024, so no two added customers share a phone;
        // with the five samples that makes 30.
        for (int i = 0; i < 25; ++i)
            tunggu(master_repo::masterRepo()->simpanPelanggan(
                {.nama = QStringLiteral("Uji %1").arg(i),
                 .telepon = QStringLiteral("0855000%1").arg(1000 + i),
                 .idTier = 1}));
        Jendela<PelangganDesktop> l;
        klik(anak(l.layar, QStringLiteral("filter-pelanggan-aktif")));
        QCOMPARE(teksAtauKosong(l.layar, QStringLiteral("daftar-jumlah")),
                 QStringLiteral("30 pelanggan"));
        // Page 2 holds the last five; toggle them away one by one.
        auto *footer = l.layar->findChild<FooterHalaman *>();
        Q_EMIT footer->halamanDipilih(2);
        // baris() returns a list of names, not widgets, so the loop survives the rows being
        // rebuilt by each toggle. The id is what follows the prefix, and the switch is looked up
        // afresh each time.
        for (const QString &b : baris(l.layar, QStringLiteral("baris-pelanggan-"))) {
            const QString id = b.mid(QStringLiteral("baris-pelanggan-").size());
            klik(anak(l.layar, QStringLiteral("aktif-pelanggan-") + id));
        }
        // With 30 less five switched off, 25 remain and fill page 1 exactly; page 2 no longer
        // exists, so the footer must have moved back.
        QCOMPARE(baris(l.layar, QStringLiteral("baris-pelanggan-")).size(), 25);
        QCOMPARE(footer->isi().halaman, 1);
    }
};

QTEST_MAIN(UjiMasterLayarDesain)
#include "master_layar_desain_test.moc"
