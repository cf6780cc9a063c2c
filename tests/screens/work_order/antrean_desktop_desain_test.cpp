// The queue board in design mode (no API client), paging the shared list itself: the
// columns and the panel by width, the page clamp, the "wo.create" right, the cashier's
// "Lihat" on a work order off the page, and a new work order created under a filter.

#include "data/api/sesi.h"
#include "data/keadaan/wo_state.h"
#include "screens/work_order/antrean_desktop.h"
#include "screens/work_order/panel_wo.h"
#include "support/tunggu.h"
#include "support/widget_uji.h"
#include "theme/app_theme.h"
#include "widgets/dialog_standar.h"
#include "widgets/footer_halaman.h"
#include "widgets/kolom_cari.h"
#include "widgets/notis.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QTest>
#include <memory>

using namespace uji;

namespace {

// Padded to four digits, so 7 gives WO-0007. The tests compare these strings with the row texts
// and with the code the board gives a new work order, so the format must match both.
QString kode(int i) {
    return QStringLiteral("WO-%1").arg(i, 4, 10, QLatin1Char('0'));
}

// `jumlah` open work orders in the queue, from WO-0001 on.
QList<WorkOrder> daftarContoh(int jumlah, TahapWo tahap = TahapWo::antre) {
    QList<WorkOrder> daftar;
    // Numbering starts at 1 on every call, so two joined lists repeat codes: daftarContoh(2) +
    // daftarContoh(1) holds WO-0001 twice. That does for checks on counts, not for checks that
    // look a work order up by code.
    for (int i = 1; i <= jumlah; ++i)
        daftar.append({.kode = kode(i),
                       .plat = QStringLiteral("B %1 QA").arg(i),
                       .kendaraan = QStringLiteral("Motor %1").arg(i),
                       .pelanggan = QStringLiteral("Pelanggan %1").arg(i),
                       .keluhan = QStringLiteral("Rem bunyi"),
                       .tahap = tahap,
                       .waktuMasuk = QDateTime::currentDateTime().addSecs(-600)});
    return daftar;
}

// The read right is there in both cases; `buat` adds only the right that decides whether the
// "wo-baru" button shows.
Pengguna pengguna(bool buat) {
    QSet<QString> izin{QStringLiteral("wo.read")};
    if (buat)
        izin.insert(QStringLiteral("wo.create"));
    // The leading spaces are deliberate: kepala() expects the greeting "Halo, Dewi", so the board
    // has to trim the name before it takes the first word.
    return {.nama = QStringLiteral("  Dewi Lestari"), .izin = izin, .id = 3};
}

} // namespace

// The helpers dereference `papan`, so a test calls buka() before any of them. The work order list
// is state shared outside the board: a test sets it before buka() to choose what the board opens
// with, or after it to see the open board react.
class UjiAntreanDesktopDesain : public QObject {
    Q_OBJECT
    std::unique_ptr<AntreanDesktop> papan;

    QStringList kodeTampil() const {
        return teksTombolTampil(papan.get(), QStringLiteral("baris-wo"));
    }
    // Ends the whole run when the name or type does not match, because callers use the pointer at
    // once and QVERIFY, which returns without a value, cannot stand in a function that returns
    // one.
    template <typename T = QWidget> T *anak(const QString &nama) const {
        T *w = papan->findChild<T *>(nama);
        if (!w)
            qFatal("tidak ada %s", qPrintable(nama));
        return w;
    }
    // A failed QVERIFY here returns from klik() only; the calling test runs on, already marked as
    // failed.
    static void klik(QWidget *w) {
        QVERIFY(w);
        QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
    }
    // The size is set before show(), so the first layout already has the width under test.
    void buka(int lebar = 1366, bool buat = true) {
        papan = std::make_unique<AntreanDesktop>(pengguna(buat), [] {});
        papan->resize(lebar, 800);
        papan->show();
        QVERIFY(QTest::qWaitForWindowExposed(papan.get()));
        // Waits for at least one row, so the shared list must not be empty when a test opens the
        // board.
        QVERIFY(putarSampai([&] { return !kodeTampil().isEmpty(); }));
    }
    // The footer uses the same button type for page numbers and rows per page, and the visible
    // text alone picks one: in halamanDiJepit() "10" sets the page size and "2" turns the page.
    void klikHalaman(const QString &teks) {
        for (TombolHalaman *t : papan->findChildren<TombolHalaman *>())
            if (t->isVisible() && t->text() == teks) {
                klik(t);
                return;
            }
        QFAIL("tidak ada tombol halaman");
    }

private Q_SLOTS:
    void initTestCase() {
        AppTheme::pasang();
        sesi::penggunaAktif().setel(pengguna(true));
    }

    // Runs before each test and each data row, so a list set by one test does not leak into the
    // next.
    void init() { wo_state::daftarWo().setel(daftarContoh(3)); }

    // The board goes first; then the deletions it may have put off with deleteLater() are
    // delivered by hand, so that no leftover widget lives into the next test.
    void cleanup() {
        papan.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void kepala() {
        // Two open work orders and one finished: both the summary and the "ubin-semua" count must
        // say 2, not 3.
        wo_state::daftarWo().setel(daftarContoh(2) + daftarContoh(1, TahapWo::selesai));
        buka();
        QCOMPARE(anak<QLabel>(QStringLiteral("sapa-antrean"))->text(),
                 QStringLiteral("Halo, Dewi"));
        QCOMPARE(anak<QLabel>(QStringLiteral("ringkas-antrean"))->text(),
                 QStringLiteral("2 work order sedang berjalan"));
        QCOMPARE(anak(QStringLiteral("ubin-semua"))->property("jumlah").toLongLong(), 2);
        QVERIFY(anak(QStringLiteral("wo-baru"))->isVisibleTo(papan.get()));
        // Without this, make_unique would build the second board while the first still exists, as
        // the old one is freed only on assignment.
        papan.reset();
        buka(1366, false);
        QVERIFY(!anak(QStringLiteral("wo-baru"))->isVisibleTo(papan.get()));
    }

    // The columns follow the width the table is given: narrower, the plate goes under the code
    // and the mechanic under the stage, and the age and the total stay; it scrolls sideways
    // only below the least width those columns need, which no window of the program gives.
    void kolom_data() {
        QTest::addColumn<int>("lebar");
        QTest::addColumn<bool>("keluhan");
        QTest::addColumn<bool>("rapat");
        QTest::addColumn<bool>("gulir");
        QTest::newRow("lebar") << 1366 << true << false << false;
        QTest::newRow("di bawah 1100") << 1100 << false << false << false;
        QTest::newRow("di bawah 940") << 960 << false << true << false;
        QTest::newRow("jendela terkecil, di samping panel") << 724 << false << true << false;
        QTest::newRow("di bawah 640") << 660 << false << true << true;
    }

    void kolom() {
        QFETCH(int, lebar);
        QFETCH(bool, keluhan);
        QFETCH(bool, rapat);
        QFETCH(bool, gulir);
        buka(lebar);
        // The heading publishes its current titles as a property, so the column set can be checked
        // without measuring pixels.
        const QStringList judul =
            anak(QStringLiteral("kepala-tabel"))->property("kolom").toStringList();
        QCOMPARE(judul.contains(QStringLiteral("KELUHAN")), keluhan);
        QCOMPARE(judul.contains(QStringLiteral("KODE / PLAT")), rapat);
        QCOMPARE(judul.contains(QStringLiteral("TAHAP / MEKANIK")), rapat);
        QCOMPARE(judul.contains(QStringLiteral("PLAT")), !rapat);
        // The last two titles are compared in order, whichever columns were merged or dropped
        // before them.
        QCOMPARE(judul.mid(judul.size() - 2), (QStringList{"LAMA", "TOTAL"}));
        auto *area = anak<QScrollArea>(QStringLiteral("gulir-mendatar"));
        QCOMPARE(area->horizontalScrollBarPolicy() == Qt::ScrollBarAlwaysOn, gulir);
        if (gulir)
            QCOMPARE(area->widget()->width(), 640);
    }

    // One pixel on each side of the step: the panel is 360 wide up to 1279 and 420 from 1280.
    void lebarPanel_data() {
        QTest::addColumn<int>("lebar");
        QTest::addColumn<int>("panel");
        QTest::newRow("1279") << 1279 << 360;
        QTest::newRow("1280") << 1280 << 420;
    }

    void lebarPanel() {
        QFETCH(int, lebar);
        QFETCH(int, panel);
        buka(lebar);
        klik(papan->findChildren<QAbstractButton *>(QStringLiteral("baris-wo")).first());
        QVERIFY(papan->panel());
        QCOMPARE(papan->panel()->width(), panel);
    }

    // Page 2 of 10 rows with 3 open work orders shows page 1.
    void halamanDiJepit() {
        wo_state::daftarWo().setel(daftarContoh(15));
        buka();
        klikHalaman(QStringLiteral("10"));
        QCOMPARE(kodeTampil().size(), 10);
        klikHalaman(QStringLiteral("2"));
        QCOMPARE(kodeTampil().value(0), kode(11));
        // The list shrinks under an open page 2, whose first row would be the 11th of 3. The
        // checks follow without a wait, so the board must clamp and redraw within setel().
        wo_state::daftarWo().setel(daftarContoh(3));
        QCOMPARE(kodeTampil(), (QStringList{kode(1), kode(2), kode(3)}));
        QCOMPARE(papan->findChild<FooterHalaman *>()->teksRentang(),
                 QStringLiteral("Menampilkan 1\u20133 dari 3 WO"));
    }

    // The cashier's "Lihat" on a work order that is not on the page still opens the panel.
    void lihatDariLuar() {
        wo_state::daftarWo().setel(daftarContoh(40));
        buka();
        QVERIFY(!kodeTampil().contains(kode(35)));
        // The selection is a one-time request: the board opens the panel and sets the value back
        // to empty before setel() returns, as the next check shows.
        wo_state::woDipilihAntrean().setel(kode(35));
        QCOMPARE(wo_state::woDipilihAntrean().nilai(), std::nullopt);
        QVERIFY(papan->panel());
        QCOMPARE(papan->panel()->wo().kode, kode(35));
        // A reload brings the newer copy to the same panel.
        PanelWo *panel = papan->panel();
        wo_state::perbaruiWo(kode(35), [](const WorkOrder &w) {
            return w.copyWith({.tahap = TahapWo::dikerjakan});
        });
        // Compares pointers: the update must reach the open panel, not replace it with a new one.
        QCOMPARE(papan->panel(), panel);
        QCOMPARE(panel->wo().tahap, TahapWo::dikerjakan);
    }

    // A new work order clears the search and the stage filter, goes to page 1, is
    // selected and announced.
    void buatDenganSaring() {
        wo_state::daftarWo().setel(daftarContoh(30));
        buka();
        klik(anak(QStringLiteral("ubin-work")));
        papan->kolomCari()->medan()->setFocus();
        QTest::keyClicks(papan->kolomCari()->medan(), QStringLiteral("zzz"));
        QVERIFY(putarSampai([&] { return kodeTampil().isEmpty(); }));
        klik(anak(QStringLiteral("wo-baru")));
        QWidget *isi = dialog_standar::isiTeratas(papan.get());
        QVERIFY(isi);
        // Finds a field of the open dialog by object name and types into it. It holds `isi`, so it
        // is of use only until "simpan-wo" closes the dialog.
        const auto ketik = [isi](const char *nama, const QString &teks) {
            QWidget *w = isi->findChild<QWidget *>(QString::fromLatin1(nama));
            w->setFocus();
            QTest::keyClicks(w, teks);
        };
        ketik("kolom-plat", QStringLiteral("Z 9 QQ"));
        ketik("kolom-merek", QStringLiteral("Honda"));
        ketik("kolom-model", QStringLiteral("Beat"));
        ketik("kolom-tahun", QStringLiteral("2021"));
        ketik("kolom-odometer", QStringLiteral("100"));
        ketik("kolom-nama", QStringLiteral("Sinta"));
        // All catalogue rows share one object name, so the row is picked by its text, and hidden
        // ones are passed over.
        for (QAbstractButton *b :
             isi->findChildren<QAbstractButton *>(QStringLiteral("baris-katalog")))
            if (b->isVisibleTo(isi) && b->text() == QStringLiteral("Ganti oli"))
                klik(b);
        klik(isi->findChild<QWidget *>(QStringLiteral("pilihan-antre")));
        klik(isi->findChild<QWidget *>(QStringLiteral("simpan-wo")));
        QVERIFY(putarSampai([&] { return dialog_standar::isiTeratas(papan.get()) == nullptr; }));
        // The samples take WO-0001 to WO-0030, so the next code in design mode is WO-0031.
        const QString baru = kode(31);
        QVERIFY(putarSampai([&] { return papan->panel() != nullptr; }));
        QCOMPARE(papan->panel()->wo().kode, baru);
        QCOMPARE(papan->kolomCari()->medan()->text(), QString());
        QCOMPARE(anak(QStringLiteral("ubin-semua"))->property("terpilih").toBool(), true);
        // The list starts again at the first sample; the new work order is shown by the panel, not
        // by moving to the top.
        QCOMPARE(kodeTampil().value(0), kode(1));
        QWidget *notis = notis::aktif(papan.get());
        QVERIFY(notis);
        bool ada = false;
        // The notice is made of several labels, and it is enough that one reads "WO-0031 dibuat".
        for (QLabel *l : notis->findChildren<QLabel *>())
            ada = ada || l->text() == baru + QStringLiteral(" dibuat");
        QVERIFY(ada);
    }
};

// Supplies main() with a QApplication, which widgets need. The .moc include after it is required
// because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(UjiAntreanDesktopDesain)
#include "antrean_desktop_desain_test.moc"
