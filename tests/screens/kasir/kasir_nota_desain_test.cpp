// The bill panel of the cashier screen in design mode, on real widgets: the empty bill,
// the line rows (steppers, stock limit, packages, the locks of a work-order bill), the
// summary rows, the sample vouchers, the sample customer search and the permission rules.

#include "data/api/sesi.h"
#include "data/contoh/mock_kasir.h"
#include "data/keadaan/nota_draft.h"
#include "screens/kasir/dialog_kasir.h"
#include "screens/kasir/kasir_bayar.h"
#include "screens/kasir/kasir_desktop.h"
#include "screens/kasir/kasir_nota.h"
#include "screens/kasir/kasir_nota_uji.h"
#include "services/layanan.h"
#include "support/tunggu.h"
#include "theme/app_theme.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTest>

using namespace uji;

namespace {

// The key is built from the name but the id is 41 for any name, so two parts made here differ in
// key and share an id.
ItemKatalog partKatalog(const QString &nama, qint64 harga, std::optional<qint64> stok) {
    return {.kunci = QStringLiteral("p-") + nama,
            .nama = nama,
            .jenis = JenisItem::part,
            .harga = harga,
            .stok = stok,
            .id = 41};
}

// One jasa and one part, so the package spreads over both groups of the bill. The amounts balance
// and should stay so: 60.000 - 10.000 = 50.000 and 55.000 - 5.000 = 50.000, which add up to the
// package total of 100.000.
DetailPaket paketServis() {
    return {.id = 3,
            .kode = QStringLiteral("PK-01"),
            .nama = QStringLiteral("Paket Servis Hemat"),
            .harga = 100000,
            .total = 100000,
            .komponen = {{.jenis = JenisItem::jasa,
                          .nama = QStringLiteral("Servis ringan"),
                          .qty = 1,
                          .hargaSatuan = 60000,
                          .kotor = 60000,
                          .porsi = 50000,
                          .diskon = 10000},
                         {.jenis = JenisItem::part,
                          .nama = QStringLiteral("Oli mesin"),
                          .qty = 1,
                          .hargaSatuan = 55000,
                          .kotor = 55000,
                          .porsi = 50000,
                          .diskon = 5000}}};
}

// Worked amounts: 1,5 x 80.000 - 5.000 = 115.000 for the first line and 55.000 for the second,
// 170.000 together. The fractional quantity, the single discounted line and the customer's name
// are each relied on by notaWoTerkunci, so change them together with its expected texts.
WorkOrder woServis() {
    return {.kode = QStringLiteral("WO-0012"),
            .plat = QStringLiteral("B 1234 XY"),
            .kendaraan = QStringLiteral("Vario 125"),
            .pelanggan = QStringLiteral("Rangga Widyatmoko"),
            .items = {{.nama = QStringLiteral("Servis CVT"),
                       .jenis = JenisItem::jasa,
                       .qty = 1.5,
                       .harga = 80000,
                       .diskon = 5000},
                      {.nama = QStringLiteral("Oli mesin"),
                       .jenis = JenisItem::part,
                       .qty = 1,
                       .harga = 55000}},
            .id = 12};
}

// Leaves kodeVoucher unset, which is what makes the result a manual discount rather than a
// voucher.
DiskonManual diskonManual(ModeDiskon mode, qint64 nilai, CakupanDiskon cakupan,
                          const QString &alasan) {
    return {.mode = mode, .nilai = nilai, .cakupan = cakupan, .labelAlasan = alasan};
}

} // namespace

// Each test changes the bill through nota() or through clicks and typing, then checks both the
// draft and the texts on the panel. The screen in layar is rebuilt for each test and each data
// row, so no bill carries over. Expected amounts are written out as literals and follow from the
// prices a test adds, the 11% tax and the discounts, so a changed price means recalculating the
// texts below it.
class UjiKasirNotaDesain : public QObject {
    Q_OBJECT
    std::unique_ptr<KasirDesktop> layar;

    // The helpers go through layar on each call, so they follow along when a test replaces the
    // screen with one for another user.
    PanelNota *panel() const { return layar->panelNota(); }
    NotaDraft &nota() const { return layar->draft(); }
    QString teks(const QString &nama) const { return teksDi(panel(), nama); }
    bool tampak(const QString &nama) const { return tampil(panel(), nama) != nullptr; }
    // Finds the field even while it is hidden. The voucher test needs this, because it reads the
    // cleared text after the field has left the panel.
    QLineEdit *kolomVoucher() const {
        return panel()->findChild<QLineEdit *>(QStringLiteral("kolom-voucher"));
    }
    // Ignores visibility too: null means the button does not exist at all, whereas tampak is false
    // for a hidden button as well.
    QAbstractButton *tombol(const QString &nama) const {
        return panel()->findChild<QAbstractButton *>(nama);
    }
    // Matches the name shown on the row and returns the first hit, or null once the line has gone.
    // Tests therefore give the lines of one bill different names.
    QWidget *baris(const QString &nama) const {
        for (QWidget *b : barisNota(*layar))
            if (teksDi(b, QStringLiteral("nama-baris")) == nama)
                return b;
        return nullptr;
    }

private Q_SLOTS:
    void initTestCase() {
        // These tests rely on the sample data, so there must be no API. A failure here makes Qt
        // Test skip all the tests instead of running them against a service.
        QVERIFY(!layanan::api());
        AppTheme::pasang();
    }

    void init() {
        // A failed check in init() keeps the test function from running, so the tests can use
        // layar without checking it again.
        layar = bukaKasir();
        QVERIFY(layar);
    }

    void cleanup() {
        // The active user is global state. Clearing it here, which happens after a failed test
        // too, keeps the permissions set by diskonDiLuarIzinMenahanBayar out of the next row.
        sesi::penggunaAktif().setel(std::nullopt);
        layar.reset();
        // Objects handed to deleteLater() wait for an event loop to delete them. Sending those
        // events now destroys them before the next screen is built.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void notaKosongMenonaktifkanSemua() {
        QVERIFY(tampak(QStringLiteral("nota-kosong")));
        QVERIFY(!tampak(QStringLiteral("daftar-baris")));
        const QStringList kosong{QStringLiteral("Belum ada jasa atau part di nota ini."),
                                 QStringLiteral("Pilih dari katalog.")};
        // The two sentences are searched by text among all labels of the empty state, so their
        // order does not matter, and the failure message names the one that is missing.
        for (const QString &t : kosong) {
            bool ada = false;
            for (QLabel *l : panel()
                                 ->findChild<QWidget *>(QStringLiteral("nota-kosong"))
                                 ->findChildren<QLabel *>())
                ada = ada || l->text() == t;
            QVERIFY2(ada, qPrintable(t));
        }
        QCOMPARE(teks(QStringLiteral("judul-nota")), QStringLiteral("Nota Baru"));
        QCOMPARE(teks(QStringLiteral("sub-nota")), QStringLiteral("Penjualan langsung"));
        QCOMPARE(tombol(QStringLiteral("tombol-kosongkan"))->toolTip(),
                 QStringLiteral("Kosongkan nota"));
        QVERIFY(tampak(QStringLiteral("kolom-pelanggan")));
        QVERIFY(!tampak(QStringLiteral("chip-pelanggan")));
        QCOMPARE(teks(QStringLiteral("tombol-bayar")), QStringLiteral("Bayar"));
        QCOMPARE(teks(QStringLiteral("label-total")), QStringLiteral("Rp 0"));
        for (const QString &nama :
             {QStringLiteral("tombol-bayar"), QStringLiteral("tombol-voucher"),
              QStringLiteral("tombol-simpan"), QStringLiteral("tombol-diskon")})
            QVERIFY2(!tombol(nama)->isEnabled(), qPrintable(nama));
        QVERIFY(!kolomVoucher()->isEnabled());
        // Checks the effect as well as the flag: keys sent to the disabled field must leave it
        // empty.
        QTest::keyClicks(kolomVoucher(), QStringLiteral("HEMAT10"));
        QCOMPARE(kolomVoucher()->text(), QString());

        // A single line is enough to switch everything on. The pay button includes tax: 45.000 +
        // 11% (4.950) = 49.950.
        nota().tambahManual(45000, JenisItem::part, QStringLiteral("Busi"), 1);
        QVERIFY(!tampak(QStringLiteral("nota-kosong")));
        QCOMPARE(namaBaris(*layar), QStringList{QStringLiteral("Busi")});
        QCOMPARE(teks(QStringLiteral("tombol-bayar")), QStringLiteral("Bayar Rp 49.950"));
        for (const QString &nama :
             {QStringLiteral("tombol-bayar"), QStringLiteral("tombol-voucher"),
              QStringLiteral("tombol-simpan"), QStringLiteral("tombol-diskon")})
            QVERIFY2(tombol(nama)->isEnabled(), qPrintable(nama));
        QVERIFY(kolomVoucher()->isEnabled());
    }

    // Steppers act on the line at their position; the row shows the new values in place.
    void langkahMemperbaruiBarisDanTotal() {
        // One line of each kind, because they differ in unit caption, in step size and in whether
        // the quantity can be clicked.
        nota().tambahManual(80000, JenisItem::jasa, QStringLiteral("Servis CVT"), 1);
        nota().tambahManual(25000, JenisItem::part, QStringLiteral("Busi"), 2);
        QCOMPARE(namaBaris(*layar),
                 (QStringList{QStringLiteral("Servis CVT"), QStringLiteral("Busi")}));
        // A guarded pointer, because the test holds on to this row across several updates: if the
        // panel rebuilt the row, the pointer would turn null instead of dangling.
        QPointer<QWidget> jasa = baris(QStringLiteral("Servis CVT"));
        QVERIFY(jasa);
        QCOMPARE(teksDi(jasa, QStringLiteral("info-baris")),
                 QStringLiteral("Jasa \u00b7 Rp 80.000 / FRT"));
        QCOMPARE(teksDi(baris(QStringLiteral("Busi")), QStringLiteral("info-baris")),
                 QStringLiteral("Part \u00b7 Rp 25.000 / unit"));
        // Only the jasa quantity is marked as clickable; the part quantity has to stay plain.
        QVERIFY(tampil(jasa, QStringLiteral("qty-baris"))->property("bisaKlik").toBool());
        QVERIFY(!tampil(baris(QStringLiteral("Busi")), QStringLiteral("qty-baris"))
                     ->property("bisaKlik")
                     .toBool());

        // One step on a jasa line is 0,1, so 1 becomes 1,1 and the amount 80.000 x 1,1 = 88.000.
        // QCOMPARE compares doubles with a tolerance, so the binary rounding of 1.1 does no harm.
        klik(tampil(jasa, QStringLiteral("tambah-baris")));
        QCOMPARE(nota().items()[0].qty, 1.1);
        QCOMPARE(baris(QStringLiteral("Servis CVT")), jasa.data()); // the same row, updated
        QCOMPARE(teksDi(jasa, QStringLiteral("qty-baris")), QStringLiteral("1,1"));
        QCOMPARE(teksDi(jasa, QStringLiteral("jumlah-baris")), QStringLiteral("Rp 88.000"));
        // The summary follows from the lines: 88.000 + 50.000 = 138.000, 11% of that is 15.180,
        // and together they make 153.180.
        QCOMPARE(teks(QStringLiteral("nilai-jasa")), QStringLiteral("Rp 88.000"));
        QCOMPARE(teks(QStringLiteral("nilai-part")), QStringLiteral("Rp 50.000"));
        QCOMPARE(teks(QStringLiteral("label-pajak")), QStringLiteral("PPN 11%"));
        QCOMPARE(teks(QStringLiteral("nilai-pajak")), QStringLiteral("Rp 15.180"));
        QCOMPARE(teks(QStringLiteral("label-total")), QStringLiteral("Rp 153.180"));
        QCOMPARE(teks(QStringLiteral("tombol-bayar")), QStringLiteral("Bayar Rp 153.180"));

        // A line discount: its caption in the pill, and the link changes.
        QCOMPARE(teksDi(jasa, QStringLiteral("link-diskon")), QStringLiteral("+ Diskon"));
        QVERIFY(!tampil(jasa, QStringLiteral("diskon-baris")));
        // 10% of 88.000 is 8.800, which leaves 79.200. The pill is compared with the draft's own
        // caption, so this checks that the row passes it on, not how it is worded.
        nota().setDiskonBaris(0, ModeDiskon::persen, 10);
        QCOMPARE(teksDi(jasa, QStringLiteral("diskon-baris")), *nota().items()[0].labelDiskon());
        QCOMPARE(teksDi(jasa, QStringLiteral("link-diskon")), QStringLiteral("Ubah diskon"));
        QCOMPARE(teksDi(jasa, QStringLiteral("jumlah-baris")), QStringLiteral("Rp 79.200"));

        // Minus down to nothing removes the line, and its group with its caption.
        QWidget *busi = baris(QStringLiteral("Busi"));
        // A part steps by whole units: 2 goes to 1, and the next click takes the line off the
        // bill. busi is not used after that, since its row is gone.
        klik(tampil(busi, QStringLiteral("kurang-baris")));
        QCOMPARE(teksDi(busi, QStringLiteral("qty-baris")), QStringLiteral("1"));
        klik(tampil(busi, QStringLiteral("kurang-baris")));
        QCOMPARE(namaBaris(*layar), QStringList{QStringLiteral("Servis CVT")});
        QVERIFY(!tampak(QStringLiteral("grup-part")));
        QVERIFY(tampak(QStringLiteral("grup-jasa")));
        // Removing the last line through its own button must bring back the empty state, just as
        // stepping down to nothing does.
        klik(tampil(jasa, QStringLiteral("hapus-baris")));
        QVERIFY(nota().items().isEmpty());
        QVERIFY(tampak(QStringLiteral("nota-kosong")));
    }

    void batasStok() {
        // With a stock of 2, the first add stays below the limit and the second reaches it. The
        // caption may appear only at the second.
        const ItemKatalog kampas = partKatalog(QStringLiteral("Kampas rem"), 45000, 2);
        QVERIFY(nota().tambah(kampas));
        // Looked up once and used to the end: the row has to survive the second add and all the
        // steps, as the same line with a new quantity.
        QWidget *b = baris(QStringLiteral("Kampas rem"));
        QVERIFY(!tampil(b, QStringLiteral("maks-stok")));
        QVERIFY(nota().tambah(kampas));
        QCOMPARE(teksDi(b, QStringLiteral("maks-stok")), QStringLiteral("Maks stok"));
        QAbstractButton *plus = tampil<QAbstractButton>(b, QStringLiteral("tambah-baris"));
        QVERIFY(plus->property("redup").toBool());
        QVERIFY(plus->isEnabled()); // faint, but it still answers

        // A click at the limit changes nothing in the draft but explains itself in a notice that
        // names the item and the remaining stock. This is why the button must be faint rather than
        // disabled.
        klik(plus);
        QCOMPARE(nota().items()[0].qty, 2.0);
        QCOMPARE(notisTampil(layar.get()),
                 (QStringList{QStringLiteral("Stok tidak cukup"),
                              QStringLiteral("Sisa stok \"Kampas rem\" hanya 2.")}));

        // Going down to 1 lifts the limit, and the last click proves that the plus button really
        // works again by returning to 2.
        klik(tampil(b, QStringLiteral("kurang-baris")));
        QVERIFY(!tampil(b, QStringLiteral("maks-stok")));
        QVERIFY(!plus->property("redup").toBool());
        klik(plus);
        QCOMPARE(teksDi(b, QStringLiteral("qty-baris")), QStringLiteral("2"));
    }

    void barisPaketTerkunciTapiBisaDihapus() {
        // The package goes in before the manual line, yet the rows come out by kind: both jasa
        // lines first, then the part. Cuci motor therefore ends up between the two package lines.
        nota().tambahPaket(paketServis());
        nota().tambahManual(20000, JenisItem::jasa, QStringLiteral("Cuci motor"), 1);
        QCOMPARE(namaBaris(*layar),
                 (QStringList{QStringLiteral("Servis ringan"), QStringLiteral("Cuci motor"),
                              QStringLiteral("Oli mesin")}));
        QWidget *servis = baris(QStringLiteral("Servis ringan"));
        // The locked quantity is a plain label under a different name, so qty-tetap has to be
        // present while the stepper and the discount link are absent.
        QCOMPARE(teksDi(servis, QStringLiteral("qty-tetap")), QStringLiteral("\u00d7 1"));
        QVERIFY(!tampil(servis, QStringLiteral("stepper-baris")));
        QVERIFY(!tampil(servis, QStringLiteral("link-diskon")));
        // The discount shown is the component's own share from the package: 60.000 - 10.000 =
        // 50.000.
        QCOMPARE(teksDi(servis, QStringLiteral("diskon-baris")),
                 QStringLiteral("Diskon \u2212Rp 10.000"));
        QCOMPARE(teksDi(servis, QStringLiteral("jumlah-baris")), QStringLiteral("Rp 50.000"));
        QWidget *pil = tampil(servis, QStringLiteral("pil-paket"));
        QVERIFY(pil);
        QCOMPARE(pil->toolTip(), QStringLiteral("Bagian dari Paket Servis Hemat \u2014 jumlah "
                                                "dikunci, hapus untuk membuang"));
        QVERIFY(!tampil(servis, QStringLiteral("pil-manual")));

        // The manual line is the counterpart: it has its own pill and keeps its stepper, so the
        // lock must apply per line and not to the whole bill.
        QWidget *cuci = baris(QStringLiteral("Cuci motor"));
        QWidget *manual = tampil(cuci, QStringLiteral("pil-manual"));
        QVERIFY(manual);
        QCOMPARE(manual->toolTip(), QStringLiteral("Tidak ada di katalog & tidak ikut stok"));
        QVERIFY(tampil(cuci, QStringLiteral("stepper-baris")));

        // The × of one package line takes the whole package.
        klik(tampil(baris(QStringLiteral("Oli mesin")), QStringLiteral("hapus-baris")));
        // Clicking on Oli mesin also removed Servis ringan. The part group goes with them, because
        // the package line was the only part on the bill.
        QCOMPARE(namaBaris(*layar), QStringList{QStringLiteral("Cuci motor")});
        QVERIFY(!tampak(QStringLiteral("grup-part")));
    }

    void notaWoTerkunci() {
        layar->muatWo(woServis());
        QCOMPARE(teks(QStringLiteral("judul-nota")), QStringLiteral("Tagihan WO-0012"));
        QCOMPARE(teks(QStringLiteral("sub-nota")), QStringLiteral("B 1234 XY \u2022 Vario 125"));
        QCOMPARE(tombol(QStringLiteral("tombol-kosongkan"))->toolTip(),
                 QStringLiteral("Nota baru"));
        // The work order holds only the customer's name, but the chip must show the member rate as
        // well.
        QCOMPARE(teks(QStringLiteral("label-pelanggan")),
                 QStringLiteral("Rangga Widyatmoko \u00b7 Member (5%)"));
        // The customer, the voucher and the discounts cannot be changed on a work-order bill, and
        // it cannot be saved as a draft. Paying is the one action left.
        QVERIFY(!tampak(QStringLiteral("lepas-pelanggan")));
        QVERIFY(!tampak(QStringLiteral("kolom-pelanggan")));
        QVERIFY(!tampak(QStringLiteral("baris-voucher")));
        QVERIFY(!tampak(QStringLiteral("tombol-simpan")));
        QVERIFY(!tampak(QStringLiteral("tombol-diskon")));
        QVERIFY(tampak(QStringLiteral("tombol-bayar")));

        QCOMPARE(namaBaris(*layar),
                 (QStringList{QStringLiteral("Servis CVT"), QStringLiteral("Oli mesin")}));
        // Checks each row for both the missing remove button and the missing edit controls; a
        // package line, by contrast, keeps its remove button.
        for (QWidget *b : barisNota(*layar)) {
            QVERIFY(!tampil(b, QStringLiteral("hapus-baris")));
            QVERIFY(!tampil(b, QStringLiteral("stepper-baris")));
            QVERIFY(!tampil(b, QStringLiteral("link-diskon")));
        }
        QWidget *cvt = baris(QStringLiteral("Servis CVT"));
        QCOMPARE(teksDi(cvt, QStringLiteral("qty-tetap")), QStringLiteral("\u00d7 1,5"));
        QCOMPARE(teksDi(cvt, QStringLiteral("diskon-baris")),
                 QStringLiteral("Diskon \u2212Rp 5.000"));
        QCOMPARE(teksDi(cvt, QStringLiteral("jumlah-baris")), QStringLiteral("Rp 115.000"));
        // A line without a caption and without links has no third row at all.
        QVERIFY(!tampil(baris(QStringLiteral("Oli mesin")), QStringLiteral("diskon-baris")));
        // The member discount is taken after the line discount: 115.000 + 55.000 = 170.000, and 5%
        // of that is 8.500.
        QCOMPARE(teks(QStringLiteral("nilai-member")), QStringLiteral("-Rp 8.500"));

        // Back to the direct-sale bill: its own header and its field again.
        layar->kembaliKeLangsung();
        // The direct-sale bill was empty before the work order was loaded and must be so again,
        // with none of the work order's lines left in it.
        QCOMPARE(teks(QStringLiteral("judul-nota")), QStringLiteral("Nota Baru"));
        QVERIFY(tampak(QStringLiteral("kolom-pelanggan")));
        QVERIFY(tampak(QStringLiteral("baris-voucher")));
        QVERIFY(tampak(QStringLiteral("nota-kosong")));
    }

    void kepalaNotaTersimpan() {
        nota().pasangDraft(5, QStringLiteral("Pak Budi ambil sore"));
        nota().tambahManual(20000, JenisItem::jasa, QStringLiteral("Cuci motor"), 1);
        QCOMPARE(teks(QStringLiteral("judul-nota")), QStringLiteral("Pak Budi ambil sore"));
        QCOMPARE(teks(QStringLiteral("sub-nota")),
                 QStringLiteral("Nota tersimpan \u00b7 dilanjutkan"));
        // The same draft id with an empty label falls back to the standard title, so the header is
        // not left blank.
        nota().pasangDraft(5, QString());
        QCOMPARE(teks(QStringLiteral("judul-nota")), QStringLiteral("Nota Baru"));
    }

    // A row with an empty nilaiDiskon expects a refusal, and voucherContoh branches on that. The
    // prices lie on and just below each minimum: 100.000 is accepted for HEMAT10 and 99.999 is
    // not.
    void voucherContoh_data() {
        QTest::addColumn<QString>("kode");
        QTest::addColumn<qint64>("harga");
        QTest::addColumn<qint64>("diskonBaris");
        QTest::addColumn<QStringList>("notis");
        QTest::addColumn<QString>("galat");
        QTest::addColumn<QString>("nilaiDiskon"); // empty: no voucher applied
        const QString tolak = QStringLiteral("Voucher tidak bisa dipakai");
        const QString minimal10 = QStringLiteral("Minimal belanja Rp 100.000.");
        const QString minimal25 = QStringLiteral("Minimal belanja Rp 150.000.");
        const QString takDikenal = QStringLiteral("Kode voucher tidak dikenal.");
        QTest::newRow("huruf kecil dan spasi: HEMAT10")
            << QStringLiteral(" hemat10 ") << qint64(120000) << qint64(0)
            << QStringList{QStringLiteral("Voucher diterapkan"), QStringLiteral("HEMAT10")}
            << QString() << QStringLiteral("-Rp 12.000");
        QTest::newRow("HEMAT10 tepat di minimal")
            << QStringLiteral("HEMAT10") << qint64(100000) << qint64(0)
            << QStringList{QStringLiteral("Voucher diterapkan"), QStringLiteral("HEMAT10")}
            << QString() << QStringLiteral("-Rp 10.000");
        QTest::newRow("HEMAT10 di bawah minimal")
            << QStringLiteral("HEMAT10") << qint64(99999) << qint64(0)
            << QStringList{tolak, minimal10} << minimal10 << QString();
        // The minimum is measured after line discounts: 110.000 - 15.000 = 95.000, which is under
        // 100.000 although the price alone is above it.
        QTest::newRow("diskon baris menurunkan subtotal di bawah minimal")
            << QStringLiteral("HEMAT10") << qint64(110000) << qint64(15000)
            << QStringList{tolak, minimal10} << minimal10 << QString();
        QTest::newRow("POTONG25 tepat di minimal")
            << QStringLiteral("potong25") << qint64(150000) << qint64(0)
            << QStringList{QStringLiteral("Voucher diterapkan"), QStringLiteral("POTONG25")}
            << QString() << QStringLiteral("-Rp 25.000");
        QTest::newRow("POTONG25 di bawah minimal")
            << QStringLiteral("POTONG25") << qint64(149000) << qint64(0)
            << QStringList{tolak, minimal25} << minimal25 << QString();
        // Spaces are trimmed only at the ends, so a space inside the code makes it unknown. The
        // price of 150.000 meets both minimums, which leaves the code as the only reason for
        // refusal.
        QTest::newRow("kode tak dikenal")
            << QStringLiteral("HEMAT 10") << qint64(150000) << qint64(0)
            << QStringList{tolak, takDikenal} << takDikenal << QString();
        // A code of spaces only counts as nothing typed: the notice has a title alone and no error
        // appears under the field.
        QTest::newRow("kode kosong")
            << QStringLiteral("   ") << qint64(150000) << qint64(0)
            << QStringList{QStringLiteral("Ketik dulu kode vouchernya")} << QString() << QString();
    }
    void voucherContoh() {
        QFETCH(QString, kode);
        QFETCH(qint64, harga);
        QFETCH(qint64, diskonBaris);
        QFETCH(QStringList, notis);
        QFETCH(QString, galat);
        QFETCH(QString, nilaiDiskon);
        nota().tambahManual(harga, JenisItem::part, QStringLiteral("Ban luar"), 1);
        // Zero in the table means no line discount, so the setter is skipped. It must run before
        // the code is sent, because it lowers the subtotal being checked.
        if (diskonBaris)
            nota().setDiskonBaris(0, ModeDiskon::rupiah, double(diskonBaris));
        QTest::keyClicks(kolomVoucher(), kode);
        // Sends the code with Return; voucherMenggantiDiskonManual covers the button.
        QTest::keyClick(kolomVoucher(), Qt::Key_Return);

        // Accepted and refused codes both end in a notice, so waiting for one works for each row,
        // and the checks below run only after the answer is in.
        QVERIFY(putarSampai([&] { return !notisTampil(layar.get()).isEmpty(); }));
        QCOMPARE(notisTampil(layar.get()), notis);
        QCOMPARE(tombol(QStringLiteral("tombol-voucher"))->text(), QStringLiteral("Terapkan"));
        QCOMPARE(teks(QStringLiteral("galat-voucher")), galat);
        if (nilaiDiskon.isEmpty()) {
            QVERIFY(!nota().diskonManual());
            QCOMPARE(kolomVoucher()->text(), kode); // the code stays for correcting
            QVERIFY(!tampak(QStringLiteral("baris-diskon")));
            return;
        }
        // Repeats the expected clean-up on the test's side: " hemat10 " has to be stored and shown
        // as HEMAT10.
        const QString kodeVoucher = kode.trimmed().toUpper();
        QCOMPARE(nota().diskonManual()->kodeVoucher, kodeVoucher);
        QCOMPARE(nota().diskonManual()->cakupan, CakupanDiskon::semua);
        // The field is hidden by now but must have been emptied too, or the old code would be back
        // when the voucher is taken off.
        QCOMPARE(kolomVoucher()->text(), QString());
        QVERIFY(!tampak(QStringLiteral("kolom-voucher")));
        QCOMPARE(teks(QStringLiteral("label-voucher")), QStringLiteral("Voucher ") + kodeVoucher);
        QCOMPARE(teks(QStringLiteral("label-diskon")), QStringLiteral("Voucher ") + kodeVoucher);
        QCOMPARE(teks(QStringLiteral("nilai-diskon")), nilaiDiskon);
    }

    // A voucher replaces a manual bill discount; the discount button follows.
    void voucherMenggantiDiskonManual() {
        nota().tambahManual(200000, JenisItem::jasa, QStringLiteral("Servis besar"), 1);
        nota().setDiskon(
            diskonManual(ModeDiskon::persen, 5, CakupanDiskon::semua, QStringLiteral("Langganan")));
        // The button text says whether there is a manual discount to edit. 5% of 200.000 gives the
        // 10.000 in the row.
        QCOMPARE(teks(QStringLiteral("tombol-diskon")), QStringLiteral("Ubah Diskon"));
        QCOMPARE(teks(QStringLiteral("label-diskon")), QStringLiteral("Langganan"));
        QCOMPARE(teks(QStringLiteral("nilai-diskon")), QStringLiteral("-Rp 10.000"));
        QVERIFY(tampak(QStringLiteral("kolom-voucher"))); // still offered

        QTest::keyClicks(kolomVoucher(), QStringLiteral("POTONG25"));
        klik(tombol(QStringLiteral("tombol-voucher")));
        // The lambda can dereference the discount while it waits because the manual one is already
        // set; what changes is that a voucher code appears in it.
        QVERIFY(putarSampai([&] { return nota().diskonManual()->kodeVoucher.has_value(); }));
        QCOMPARE(nota().diskonManual()->nilai, 25000);
        // A voucher is not edited through the discount button, so its text goes back to the plain
        // form even though a discount is active.
        QCOMPARE(teks(QStringLiteral("tombol-diskon")), QStringLiteral("Diskon"));
        QCOMPARE(teks(QStringLiteral("label-diskon")), QStringLiteral("Voucher POTONG25"));

        klik(tombol(QStringLiteral("lepas-voucher")));
        // Taking the voucher off leaves no discount at all: the 5% it replaced does not come back.
        QVERIFY(!nota().diskonManual());
        QVERIFY(tampak(QStringLiteral("kolom-voucher")));
        QVERIFY(!tampak(QStringLiteral("strip-voucher")));
        QVERIFY(!tampak(QStringLiteral("baris-diskon")));
    }

    void barisDiskonHanyaBilaBernilai_data() {
        QTest::addColumn<int>("cakupan");
        QTest::addColumn<bool>("ada");
        // A discount limited to parts has nothing to work on in a bill with only a jasa line, so
        // its value is 0 and the row stays away.
        QTest::newRow("diskon part pada nota jasa: tanpa baris")
            << int(CakupanDiskon::part) << false;
        QTest::newRow("diskon jasa pada nota jasa") << int(CakupanDiskon::jasa) << true;
    }
    void barisDiskonHanyaBilaBernilai() {
        QFETCH(int, cakupan);
        QFETCH(bool, ada);
        nota().tambahManual(100000, JenisItem::jasa, QStringLiteral("Tune up"), 1);
        nota().setDiskon(diskonManual(ModeDiskon::rupiah, 10000, CakupanDiskon(cakupan),
                                      QStringLiteral("Promo")));
        QCOMPARE(tampak(QStringLiteral("baris-diskon")), ada);
        // Holds for both rows: the discount exists even when it is worth nothing, so the button
        // must still offer to change it.
        QCOMPARE(teks(QStringLiteral("tombol-diskon")), QStringLiteral("Ubah Diskon"));
    }

    void barisPajak_data() {
        QTest::addColumn<double>("persen");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("nilai");
        QTest::newRow("0 %: tetap tampil")
            << 0.0 << QStringLiteral("PPN 0%") << QStringLiteral("Rp 0");
        QTest::newRow("12,5 %") << 12.5 << QStringLiteral("PPN 12,5%")
                                << QStringLiteral("Rp 12.500");
    }
    void barisPajak() {
        QFETCH(double, persen);
        QFETCH(QString, label);
        QFETCH(QString, nilai);
        // The shop identity is shared by all tests in the program, so the old one is kept for
        // putting back.
        const mock_kasir::IdentitasToko lama = mock_kasir::identitas();
        mock_kasir::IdentitasToko baru = lama;
        baru.pajakPersen = persen;
        mock_kasir::setelIdentitas(baru);
        nota().tambahManual(100000, JenisItem::jasa, QStringLiteral("Tune up"), 1);
        // Texts are read first and compared last. A failing QCOMPARE returns at once, and if it
        // came before the restore, the changed tax rate would leak into later tests.
        const QString labelTampil = teks(QStringLiteral("label-pajak"));
        const QString nilaiTampil = teks(QStringLiteral("nilai-pajak"));
        mock_kasir::setelIdentitas(lama);
        QCOMPARE(labelTampil, label);
        QCOMPARE(nilaiTampil, nilai);
    }

    void tanpaIzinKasirCreate() {
        // Replaces the screen from init() with one for a user who may only read.
        layar = bukaKasir(penggunaKasir(QStringList{QStringLiteral("kasir.read")}));
        QVERIFY(layar);
        nota().tambahManual(20000, JenisItem::jasa, QStringLiteral("Cuci motor"), 1);
        // The pay button must not exist at all here, which is stricter than the hidden save button
        // below. The discount button and the five payment methods stay.
        QVERIFY(!tombol(QStringLiteral("tombol-bayar")));
        QVERIFY(!tampak(QStringLiteral("tombol-simpan")));
        QVERIFY(tampak(QStringLiteral("tombol-diskon")));
        QCOMPARE(semuaTampil(panel(), QStringLiteral("tombol-metode")).size(), 5);
    }

    void tombolMetodeSamaLebarDanMemilih() {
        // A difference of one pixel is allowed, since the panel's width need not divide evenly by
        // five.
        const QList<QWidget *> metode = semuaTampil(panel(), QStringLiteral("tombol-metode"));
        QCOMPARE(metode.size(), 5);
        for (QWidget *m : metode)
            QVERIFY(qAbs(m->width() - metode.first()->width()) <= 1);
        // Fixes the order as well: the third button has to be kartu before the click can show that
        // the screen takes its method from the button.
        auto *kartu = qobject_cast<kasir_bayar::TombolMetode *>(metode[2]);
        QCOMPARE(kartu->metode(), MetodeBayar::kartu);
        klik(kartu);
        QCOMPARE(layar->metode(), MetodeBayar::kartu);
    }

    void cariPelangganContoh_data() {
        QTest::addColumn<QString>("teks");
        QTest::addColumn<QStringList>("nama");
        QTest::newRow("nama, huruf besar")
            << QStringLiteral("SEKAR") << QStringList{QStringLiteral("Sekar Ayuningtyas")};
        QTest::newRow("telepon") << QStringLiteral("0812")
                                 << QStringList{QStringLiteral("Rangga Widyatmoko")};
        // The text may stand anywhere in a name, as in Rangga, Prameswari and Hendra. The hits
        // keep the order of the customer list rather than being sorted by name.
        QTest::newRow("beberapa, urut daftar")
            << QStringLiteral("ra")
            << QStringList{QStringLiteral("Rangga Widyatmoko"), QStringLiteral("Wulan Prameswari"),
                           QStringLiteral("Hendra Saptono")};
        QTest::newRow("tak ada") << QStringLiteral("zz") << QStringList();
    }
    void cariPelangganContoh() {
        // This local hides the member function teks() for the rest of the method.
        QFETCH(QString, teks);
        QFETCH(QStringList, nama);
        QLineEdit *kolom = panel()->kolomPelanggan();
        QTest::keyClicks(kolom, teks);
        const auto tampilNama = [&] {
            QStringList hasil;
            for (QAbstractButton *b :
                 semuaTampil<QAbstractButton>(panel(), QStringLiteral("saran-pelanggan")))
                hasil.append(b->text());
            return hasil;
        };
        // The result of the wait is dropped on purpose: the comparison after it fails in the same
        // cases but also reports how the lists differ.
        putarSampai([&] { return tampilNama() == nama; });
        QCOMPARE(tampilNama(), nama);
    }

    void pilihDanLepasPelanggan() {
        nota().tambahManual(100000, JenisItem::jasa, QStringLiteral("Tune up"), 1);
        QLineEdit *kolom = panel()->kolomPelanggan();
        QTest::keyClicks(kolom, QStringLiteral("rangga"));
        // Suggestions do not have to be there as soon as the typing ends, so the click waits for
        // one to show.
        QVERIFY(putarSampai([&] { return tampak(QStringLiteral("saran-pelanggan")); }));
        klik(tampil(panel(), QStringLiteral("saran-pelanggan")));
        QCOMPARE(nota().pelanggan()->nama, QStringLiteral("Rangga Widyatmoko"));
        // Choosing a customer must empty the search field and close the suggestions, so that the
        // field starts blank when it returns.
        QCOMPARE(kolom->text(), QString());
        QVERIFY(!tampak(QStringLiteral("kolom-pelanggan")));
        QVERIFY(!tampak(QStringLiteral("saran-pelanggan")));
        QCOMPARE(teks(QStringLiteral("label-pelanggan")),
                 QStringLiteral("Rangga Widyatmoko \u00b7 Member (5%)"));
        QCOMPARE(teks(QStringLiteral("label-member")), QStringLiteral("Diskon Member"));
        // 5% of the single 100.000 line.
        QCOMPARE(teks(QStringLiteral("nilai-member")), QStringLiteral("-Rp 5.000"));

        klik(tombol(QStringLiteral("lepas-pelanggan")));
        QVERIFY(!nota().pelanggan());
        // Releasing the customer must undo the whole choice: the field is back, and both the chip
        // and the member row are gone.
        QVERIFY(tampak(QStringLiteral("kolom-pelanggan")));
        QVERIFY(!tampak(QStringLiteral("chip-pelanggan")));
        QVERIFY(!tampak(QStringLiteral("baris-member")));
    }

    // The discount is set on the empty bill, whose base is 0, and the line comes after:
    // what the user may give is measured against the bill as it now stands.
    void diskonDiLuarIzinMenahanBayar_data() {
        QTest::addColumn<bool>("ubahKasir");
        QTest::addColumn<int>("mode");
        QTest::addColumn<qint64>("nilai");
        QTest::addColumn<bool>("voucher");
        QTest::addColumn<bool>("ditolak");
        const int persen = int(ModeDiskon::persen);
        const int rupiah = int(ModeDiskon::rupiah);
        QTest::newRow("50 % tanpa izin ubah") << false << persen << qint64(50) << false << true;
        // On the 100.000 line added later, 150.000 rupiah amounts to 150%, so the limit has to
        // cover amounts as well as percentages.
        QTest::newRow("150 % dalam rupiah") << false << rupiah << qint64(150000) << false << true;
        // The limit includes its end: without kasir.update, exactly 10% still passes.
        QTest::newRow("tepat 10 %") << false << persen << qint64(10) << false << false;
        QTest::newRow("voucher tidak dibatasi") << false << persen << qint64(50) << true << false;
        QTest::newRow("dengan izin ubah kasir") << true << persen << qint64(50) << false << false;
    }
    void diskonDiLuarIzinMenahanBayar() {
        QFETCH(bool, ubahKasir);
        QFETCH(int, mode);
        QFETCH(qint64, nilai);
        QFETCH(bool, voucher);
        QFETCH(bool, ditolak);
        QStringList izin{QStringLiteral("kasir.read"), QStringLiteral("kasir.create")};
        if (ubahKasir)
            izin.append(QStringLiteral("kasir.update"));
        // The active user is set before the screen is built and is the same one the screen gets,
        // so the permission rule and the panel judge by the same rights.
        sesi::penggunaAktif().setel(penggunaKasir(izin));
        layar = bukaKasir(*sesi::penggunaAktif().nilai());
        QVERIFY(layar);
        DiskonManual d =
            diskonManual(ModeDiskon(mode), nilai, CakupanDiskon::semua, QStringLiteral("Teman"));
        // The right side is built completely before it is assigned, so it can read mode and nilai
        // from the old d. The label is dropped, and the code turns the discount into a voucher.
        if (voucher)
            d = {.mode = d.mode, .nilai = d.nilai, .kodeVoucher = QStringLiteral("HEMAT50")};
        nota().setDiskon(d);
        nota().tambahManual(100000, JenisItem::jasa, QStringLiteral("Tune up"), 1);

        // The rule is asked directly and then compared with the panel, so the three checks tie
        // together the rule, the message shown and the state of the pay button.
        const std::optional<QString> galat = dialog_kasir::galatIzinDiskon(nota());
        QCOMPARE(galat.has_value(), ditolak);
        QCOMPARE(teks(QStringLiteral("galat-izin-diskon")), galat.value_or(QString()));
        QCOMPARE(tombol(QStringLiteral("tombol-bayar"))->isEnabled(), !ditolak);
        if (!ditolak)
            return;
        // Corrected to what the user may give, the bill can be paid again.
        nota().setDiskon(
            diskonManual(ModeDiskon::persen, 10, CakupanDiskon::semua, QStringLiteral("Teman")));
        // The bill is corrected in place, on the same screen: a smaller discount has to clear the
        // message and release the button without anything being reopened.
        QVERIFY(!tampak(QStringLiteral("galat-izin-diskon")));
        QVERIFY(tombol(QStringLiteral("tombol-bayar"))->isEnabled());
    }
};

QTEST_MAIN(UjiKasirNotaDesain)
#include "kasir_nota_desain_test.moc"
