// The history screen in design mode, on real widgets without a server: the header
// without date or reload controls, filters, search and paging on the shared list, and
// a void and a return carried out locally with their stock and work order.

#include "data/contoh/mock_kasir.h"
#include "data/keadaan/stok_state.h"
#include "data/keadaan/transaksi_state.h"
#include "data/keadaan/wo_state.h"
#include "riwayat_uji.h"
#include "screens/riwayat/riwayat_desktop.h"
#include "screens/shell/shell_desktop.h"
#include "services/layanan.h"
#include "widgets/footer_halaman.h"
#include "widgets/notis.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <algorithm>

using namespace uji;
using namespace uji_riwayat;

namespace {

// Sells two Busi at 25000, so 50000 before hitungNota works out the total. The item name must
// match a part in stock, and the quantity of 2 is what voidLokal expects to see returned.
Transaksi penjualan(int nomor, std::optional<QString> wo = std::nullopt) {
    const QList<ItemNota> items{{.nama = QStringLiteral("Busi"), .harga = 25000, .qty = 2}};
    return {.kode = QStringLiteral("TRX-%1").arg(nomor),
            .waktu = QDateTime::currentDateTime(),
            .kodeWo = wo,
            .items = items,
            .total = nota_hitung::hitungNota(items, 11)};
}

// `w`'s rectangle in `acuan`'s coordinates.
QRect kotakDi(const QWidget *w, const QWidget *acuan) {
    // mapTo needs `acuan` to be an ancestor of `w`; siblings such as the panel and the table
    // become comparable by mapping both to the shell.
    return QRect(w->mapTo(acuan, QPoint(0, 0)), w->size());
}

// The name must exist in the stock list, since the lookup result is dereferenced at once. The
// number comes back by value, so a reading taken before an action can be compared with one taken
// after it.
qint64 stok(const QString &nama) {
    return stok_state::cariPartByNama(nama)->stok;
}

} // namespace

// init gives every test a new list of sales, window and screen. Stock is not reset between tests,
// so the void and return tests compare it with a reading of their own instead of fixed numbers.
class UjiRiwayatDesktopDesain : public QObject {
    Q_OBJECT
    std::unique_ptr<QWidget> jendela;
    // Owned by `jendela` through the parent link; this pointer is just a shortcut and must not be
    // deleted on its own.
    RiwayatDesktop *layar = nullptr;

    // Looked up on each call, because returLokal goes from one dialog to another and back, and a
    // kept pointer could refer to the wrong one.
    QWidget *dlg() const { return dialog(jendela.get()); }
    // The rows shown: every row built, once it is visible.
    int jumlahBaris() const {
        // Direct children with the anchored prefix, so widgets nested inside a row are not
        // counted. The table body must be on show, since the lookup is dereferenced without a
        // check.
        const QList<QWidget *> baris =
            anakTampil(layar, QStringLiteral("baris-tabel"))
                ->findChildren<QWidget *>(QRegularExpression("^baris-TRX"),
                                          Qt::FindDirectChildrenOnly);
        // isVisibleTo looks for a hidden widget between the row and its window. An empty list
        // passes, which gives a count of 0.
        const bool semua = std::all_of(baris.begin(), baris.end(),
                                       [&](QWidget *b) { return b->isVisibleTo(layar->window()); });
        // -1 equals no expected count, so a wait such as `jumlahBaris() == 5` keeps running while
        // a row is still hidden.
        return semua ? static_cast<int>(baris.size()) : -1;
    }
    // An empty string stands for no notice, so a wait on the title simply stays false until the
    // notice appears.
    QString notisAktif() const {
        QWidget *n = notis::aktif(layar);
        return n ? teksLabel(n, "notis-judul") : QString();
    }
    void pilihBaris(const QString &kode) {
        QWidget *baris = nullptr;
        // The lambda assigns and tests in one step: the wait ends on the first non-null row, and
        // `baris` then holds it for the click.
        QVERIFY(putarSampai(
            [&] { return baris = anakTampil(layar, QStringLiteral("baris-") + kode); }));
        QTest::mouseClick(baris, Qt::LeftButton, {}, QPoint(20, 10));
        // If a panel is already open this holds straight away, so callers compare the panel's code
        // themselves to prove the selection changed.
        QVERIFY(putarSampai([&] { return anakTampil(layar, QStringLiteral("panel-detail")); }));
    }

private Q_SLOTS:
    // Without an API object the screen works on local state, which every test here relies on. If
    // this check fails, Qt Test runs none of the tests.
    void initTestCase() {
        QVERIFY(!layanan::api());
        AppTheme::pasang();
    }

    // Runs before each test. Counting down puts TRX-30 first, so with 25 rows to a page TRX-30 to
    // TRX-6 fill page one and TRX-5 to TRX-1 page two.
    void init() {
        QList<Transaksi> daftar;
        for (int i = 30; i >= 1; --i)
            daftar << penjualan(i, i == 5 ? std::optional<QString>(QStringLiteral("WO-0141"))
                                          : std::nullopt);
        // TRX-30 becomes the one voided sale by its status alone; no reason is recorded and no
        // stock moves.
        daftar[0].status = StatusTransaksi::batal;
        // The list is set before the screen is built, so the screen starts from this data and not
        // from what the previous test left.
        transaksi_state::daftarTransaksi().setel(daftar);
        jendela = buatJendela();
        layar = new RiwayatDesktop(Pengguna{.nama = QStringLiteral("Rina")}, jendela.get());
        jendela->layout()->addWidget(layar);
        QCoreApplication::processEvents();
    }

    // Deleting the window deletes the screen with it, hence the cleared pointer. Objects waiting
    // on deleteLater are then destroyed here, before the next test builds its own window.
    void cleanup() {
        jendela.reset();
        layar = nullptr;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // No date or reload controls; filters, search and paging on the shared list.
    void saringLokal() {
        QVERIFY(!anakTampil(layar, QStringLiteral("tanggal-dari")));
        QVERIFY(!anakTampil(layar, QStringLiteral("muat-ulang")));
        QVERIFY(!anakTampil(layar, QStringLiteral("hari-ini")));
        QVERIFY(teksLabel(layar, "label-rentang").startsWith(QStringLiteral("Hari ini · ")));
        QCOMPARE(jumlahBaris(), 25);
        auto *footer = layar->findChild<FooterHalaman *>();
        // Sends the footer's signal directly, so the test does not depend on how the page buttons
        // are laid out. Pages count from 1.
        Q_EMIT footer->halamanDipilih(2);
        QVERIFY(putarSampai([&] { return jumlahBaris() == 5; }));
        QCOMPARE(footer->teksRentang(), QStringLiteral("Menampilkan 26–30 dari 30 nota"));

        // Chosen while page two is open: the single voided sale must still show, so the filter may
        // not leave the list on a page that no longer exists.
        QVERIFY(klik(layar, QStringLiteral("filter-6")));
        QVERIFY(putarSampai([&] { return jumlahBaris() == 1; }));
        QVERIFY(anakTampil(layar, QStringLiteral("baris-TRX-30")));
        // Back to the unfiltered list first, because TRX-5 is not voided and the search below
        // would otherwise find nothing.
        QVERIFY(klik(layar, QStringLiteral("filter-0")));
        auto *medan = anakTampil<QLineEdit>(layar, QStringLiteral("kolom-cari-medan"));
        // Lower case against the stored WO-0141: the search ignores case and covers the work order
        // code. TRX-5 is not on page one, so its appearance proves the search has been applied.
        QTest::keyClicks(medan, QStringLiteral("wo-0141"));
        QVERIFY(putarSampai([&] { return anakTampil(layar, QStringLiteral("baris-TRX-5")); }));
        QCOMPARE(jumlahBaris(), 1);
        // Typed after the existing text, making "wo-0141x", which matches no sale and brings up
        // the empty state.
        QTest::keyClicks(medan, QStringLiteral("x"));
        QVERIFY(putarSampai([&] { return anakTampil(layar, QStringLiteral("daftar-kosong")); }));
    }

    // The panel is made and styled, hidden, once the list has painted; the first sale clicked
    // fills that panel and shows it.
    void panelSiapSebelumDiklik() {
        // findChild returns hidden widgets too, which is needed to reach the panel before it is
        // first shown.
        const auto panel = [&] { return layar->findChild<QWidget *>("panel-detail"); };
        QVERIFY(putarSampai([&] { return panel() != nullptr; }));
        const QWidget *siap = panel();
        QVERIFY(!siap->isVisible());
        QVERIFY(siap->testAttribute(Qt::WA_WState_Polished));
        // Each widget carries its own polished flag, so a child is checked as well as the panel.
        QVERIFY(siap->findChild<QWidget *>("kode")->testAttribute(Qt::WA_WState_Polished));
        pilihBaris(QStringLiteral("TRX-29"));
        // The same pointer proves the prepared panel was filled, and the count below rules out a
        // second one beside it.
        QCOMPARE(anakTampil(layar, "panel-detail"), siap);
        QCOMPARE(teksLabel(siap, "kode"), QStringLiteral("TRX-29"));
        QCOMPARE(layar->findChildren<QWidget *>("panel-detail").size(), 1);
    }

    // Long texts of the panel take the height of their wrapped lines, however the layout asked
    // on the way: the void's reason, and a line's name, which adds one line to its row.
    void teksPanjangSetinggiIsinya() {
        Transaksi t = penjualan(31);
        const QString panjang =
            QStringLiteral("Kampas rem depan cakram ganda original pabrikan untuk motor matik");
        // Added after the total was worked out, so the total still covers the Busi line alone;
        // this test reads heights, not amounts.
        t.items.append({.nama = panjang, .harga = 90000, .qty = 1});
        t = t.dibatalkan(QStringLiteral("Salah input harga dan jumlah barang oleh kasir shift "
                                        "pagi, sudah diganti dengan nota yang baru"),
                         QStringLiteral("Rina"), QDateTime::currentDateTime());
        transaksi_state::daftarTransaksi().setel({t});
        pilihBaris(QStringLiteral("TRX-31"));
        QWidget *panel = anakTampil(layar, QStringLiteral("panel-detail"));
        const auto *alasan = anakTampil<QLabel>(anakTampil(panel, "kotak-batal"), "teks");
        // Measures the text wrapped at the label's real width; 2000 is merely a height large
        // enough not to limit the result.
        const QRect baris = alasan->fontMetrics().boundingRect(QRect(0, 0, alasan->width(), 2000),
                                                               Qt::TextWordWrap, alasan->text());
        QVERIFY(baris.height() > alasan->fontMetrics().height()); // it wraps
        // Equality catches both a cut-off last line and spare space left from a height worked out
        // for another width.
        QCOMPARE(alasan->height(), baris.height());

        QMap<QString, int> tinggi;
        // Keyed by accessible name, which holds the item's name. Equal names would merge into one
        // entry, so the size check below also proves the two rows are distinct.
        for (const QWidget *b : panel->findChildren<QWidget *>(QStringLiteral("item")))
            tinggi[b->accessibleName()] = b->height();
        QCOMPARE(tinggi.size(), 2);
        // Bounds instead of exact heights, so the font may vary: if the short row were 40 high,
        // the long one would pass from 41 to 79.
        QVERIFY(tinggi[panjang] > tinggi[QStringLiteral("Busi")]);
        QVERIFY(tinggi[panjang] < 2 * tinggi[QStringLiteral("Busi")]);
    }

    // With a sale's detail open in the shell, the table shows every column without a sideways
    // scroll bar, at the smallest window and a common one: every title and every cell but the
    // customer's (which gives way) whole inside the table's view, at least as wide as its text,
    // and the panel beside the table, inside the window. The widest texts: a large total on
    // credit terms, a voided sale's badge, a long customer with a work order.
    void semuaKolomDenganDetail_data() {
        // Qt Test pairs this with the test of the same name through the `_data` suffix and runs
        // that test once per row, with init and cleanup around each run.
        QTest::addColumn<QSize>("ukuran");
        QTest::newRow("1100x680") << QSize(1100, 680);
        QTest::newRow("1366x800") << QSize(1366, 800);
    }
    void semuaKolomDenganDetail() {
        QFETCH(QSize, ukuran);
        const QList<ItemNota> items{
            {.nama = QStringLiteral("Overhaul mesin"), .harga = 10990000, .qty = 1}};
        Transaksi besar = penjualan(31, QStringLiteral("WO-0141"));
        besar.items = items;
        // Changing the items does not touch the stored total, so it is worked out again for the
        // large amount.
        besar.total = nota_hitung::hitungNota(items, 11);
        besar.pelanggan = QStringLiteral("PT Sumber Makmur Sejahtera Abadi Motor Bandung");
        besar.pembayaran.metode = MetodeBayar::tempo;
        QList<Transaksi> daftar = transaksi_state::daftarTransaksi().nilai();
        // Put first so that it lands on page one, where its row can be clicked without paging.
        daftar.prepend(besar.dibatalkan(QStringLiteral("Salah input"), QStringLiteral("Rina"),
                                        QDateTime::currentDateTime()));
        transaksi_state::daftarTransaksi().setel(daftar);
        const Pengguna p{.nama = QStringLiteral("Rina")};
        // A window of its own next to the one from init, so the lookups below start from `halaman`
        // and not from `layar`.
        ShellDesktop shell(p);
        // A fixed size keeps the layout from widening the window to fit its contents, which would
        // hide a table that is too wide.
        shell.setFixedSize(ukuran);
        shell.show();
        QVERIFY(QTest::qWaitForWindowExposed(&shell));
        shell.pilih(MenuPos::riwayat);
        auto *halaman = shell.findChild<RiwayatDesktop *>();
        QVERIFY(halaman);
        QWidget *baris = nullptr;
        QVERIFY(putarSampai([&] { return baris = anakTampil(halaman, "baris-TRX-31"); }));
        QTest::mouseClick(baris, Qt::LeftButton, {}, QPoint(20, 10));
        QWidget *panel = nullptr;
        QVERIFY(putarSampai([&] { return panel = anakTampil(halaman, "panel-detail"); }));
        auto *gulir = halaman->findChild<QScrollArea *>(QStringLiteral("tabel"));
        QVERIFY(tertata(panel));
        QCoreApplication::processEvents();

        QVERIFY(!gulir->horizontalScrollBar()->isVisible());
        QVERIFY(gulir->verticalScrollBar()->isVisible()); // its width counted too
        const QRect bidangPanel = kotakDi(panel, &shell);
        QVERIFY(shell.rect().contains(bidangPanel));
        QVERIFY(!kotakDi(gulir, &shell).intersects(bidangPanel));
        // The viewport leaves out the scroll bars, so a cell reaching under the vertical bar
        // counts as cut off.
        const QRect tampak = kotakDi(gulir->viewport(), &shell);
        // Whole sideways (rows below the view scroll into it), with room for its text.
        const auto utuh = [&](const QWidget *w) {
            // The text is read as a property, so one check serves labels and other widgets that
            // have a `text` property. With text 80 wide and side margins of 8 each, the widget
            // must be at least 96 wide.
            const QRect r = kotakDi(w, &shell);
            const QString teks = w->property("text").toString();
            const QMargins m = w->contentsMargins();
            const int perlu = w->fontMetrics().horizontalAdvance(teks) + m.left() + m.right();
            QVERIFY2(r.left() >= tampak.left() && r.right() <= tampak.right() &&
                         w->width() >= perlu,
                     qPrintable(QStringLiteral("%1 %2: %3 lebar, perlu %4")
                                    .arg(w->objectName(), teks)
                                    .arg(w->width())
                                    .arg(perlu)));
        };
        for (const QLabel *judul : anakTampil(halaman, "kepala-tabel")->findChildren<QLabel *>())
            utuh(judul);
        for (const QWidget *b : barisTampil(anakTampil(halaman, "baris-tabel"), "baris-TRX"))
            for (const char *nama : {"kode", "item", "bayar", "status", "total"})
                utuh(b->findChild<QWidget *>(QLatin1String(nama)));
        // The narrower panel keeps its buttons' labels whole.
        for (const QPushButton *t : semuaTampil<QPushButton>(panel, QString())) {
            // Text plus icon, without the button's own padding, so this is the least width: a 60
            // wide label with a 16 wide icon needs 76.
            const int perlu = t->fontMetrics().horizontalAdvance(t->text()) +
                              (t->icon().isNull() ? 0 : t->iconSize().width());
            QVERIFY2(t->width() >= perlu && bidangPanel.contains(kotakDi(t, &shell)),
                     qPrintable(t->objectName()));
        }
    }

    // Rows show what the page holds now, with paging back and forth: the struck-out code
    // of a void sale, the work order, and a click selects the sale shown.
    void barisHalamanBerganti() {
        // Finds the row again on every call, since paging changes which rows are on show.
        const auto kode = [&](const QString &baris) {
            return anakTampil<QLabel>(anakTampil(layar, baris), QStringLiteral("kode"));
        };
        QVERIFY(kode("baris-TRX-30")->font().strikeOut());
        QVERIFY(!anakTampil(anakTampil(layar, "baris-TRX-30"), QStringLiteral("wo")));
        auto *footer = layar->findChild<FooterHalaman *>();
        Q_EMIT footer->halamanDipilih(2);
        QVERIFY(putarSampai([&] { return jumlahBaris() == 5; }));
        QVERIFY(!anakTampil(layar, QStringLiteral("baris-TRX-30")));
        // TRX-5 heads page two as TRX-30 heads page one, so a strike-out carried over from the
        // earlier page would show up here.
        QVERIFY(!kode("baris-TRX-5")->font().strikeOut());
        QCOMPARE(teksLabel(anakTampil(layar, "baris-TRX-5"), "wo"), QStringLiteral("WO-0141"));
        pilihBaris(QStringLiteral("TRX-5"));
        QCOMPARE(teksLabel(anakTampil(layar, "panel-detail"), "kode"), QStringLiteral("TRX-5"));
        Q_EMIT footer->halamanDipilih(1);
        QVERIFY(putarSampai([&] { return jumlahBaris() == 25; }));
        QVERIFY(kode("baris-TRX-30")->font().strikeOut());
        // The reverse case: the work order shown for TRX-5 must not stay behind in the first row
        // after paging back.
        QVERIFY(!anakTampil(anakTampil(layar, "baris-TRX-30"), QStringLiteral("wo")));
        pilihBaris(QStringLiteral("TRX-30"));
        QCOMPARE(teksLabel(anakTampil(layar, "panel-detail"), "kode"), QStringLiteral("TRX-30"));
        QCOMPARE(teksLabel(anakTampil(layar, "panel-detail"), "status"),
                 QStringLiteral("Dibatalkan"));
    }

    // The void gives the parts back and reopens the work order; the panel follows.
    void voidLokal() {
        // Put back to the starting data and then finished, in that order, so the void has a
        // completed work order to reopen whatever ran before.
        wo_state::setelWoAwal();
        wo_state::selesaikanWo(QStringLiteral("WO-0141"));
        const qint64 busi = stok(QStringLiteral("Busi"));
        // Brings TRX-5 over from page two. Codes run from 1 to 30, so no other code contains
        // "TRX-5".
        QTest::keyClicks(anakTampil<QLineEdit>(layar, "kolom-cari-medan"), QStringLiteral("TRX-5"));
        QVERIFY(putarSampai([&] { return jumlahBaris() == 1; }));
        pilihBaris(QStringLiteral("TRX-5"));
        QVERIFY(klik(anakTampil(layar, "panel-detail"), QStringLiteral("void")));
        QVERIFY(dialogTerbuka(jendela.get(), QStringLiteral("dialog-void")));
        QVERIFY(teksLabel(anakTampil(dlg(), "peringatan"), "teks")
                    .contains(QStringLiteral("WO WO-0141")));
        QTest::keyClicks(anakTampil<QPlainTextEdit>(dlg(), "alasan"),
                         QStringLiteral("Salah input"));
        QVERIFY(klik(dlg(), QStringLiteral("void-nota")));
        QVERIFY(putarSampai([&] { return notisAktif() == "Nota TRX-5 dibatalkan."; }));
        // Both Busi of the sale come back, since a void covers the full quantity.
        QCOMPARE(stok(QStringLiteral("Busi")), busi + 2);
        QCOMPARE(wo_state::cariWo(QStringLiteral("WO-0141"))->tahap, TahapWo::siapBayar);
        QVERIFY(putarSampai([&] { return anakTampil(layar, QStringLiteral("kotak-batal")); }));
        // A sale already voided must not offer the action again.
        QVERIFY(!anakTampil(layar, QStringLiteral("void")));
    }

    // A return with a replacement from the local catalogue through the cash drawer.
    void returLokal() {
        // The stock sums at the end need this to be a part other than Busi: with the same part,
        // one in and one out would cancel out.
        const QString pengganti = mock_kasir::katalogPart().first().nama;
        const qint64 busi = stok(QStringLiteral("Busi"));
        const qint64 ganti = stok(pengganti);
        pilihBaris(QStringLiteral("TRX-29"));
        QVERIFY(klik(anakTampil(layar, "panel-detail"), QStringLiteral("retur")));
        QVERIFY(dialogTerbuka(jendela.get(), QStringLiteral("dialog-retur")));
        // One press returns one of the two Busi sold.
        QVERIFY(klik(anakTampil(dlg(), "baris-retur-0"), QStringLiteral("tambah")));
        QVERIFY(klik(dlg(), QStringLiteral("pilih-pengganti")));
        QVERIFY(dialogTerbuka(jendela.get(), QStringLiteral("dialog-pengganti")));
        // The keys go to whatever has focus, so the dialog must focus its search field on opening.
        // Six letters narrow the list, and the wait lasts until the first hit is the wanted part.
        QTest::keyClicks(QApplication::focusWidget(), pengganti.left(6));
        QVERIFY(putarSampai(
            [&] { return teksLabel(anakTampil(dlg(), "part-0"), "nama") == pengganti; }));
        QVERIFY(klik(anakTampil(dlg(), "part-0"), QStringLiteral("tambah")));
        QVERIFY(klik(dlg(), QStringLiteral("simpan-pilihan")));
        // Saving the choice leads back to the return dialog, so the calls to dlg() from here on
        // must find that one.
        QVERIFY(dialogTerbuka(jendela.get(), QStringLiteral("dialog-retur")));
        QVERIFY(putarSampai([&] {
            return teksBaris(dlg(), QStringLiteral("pengganti-0")) ==
                   pengganti + QStringLiteral(" × 1");
        }));
        QVERIFY(klik(dlg(), QStringLiteral("alasan-cepat-2")));
        // The account card is not required here; when it is on show, an account is picked before
        // processing.
        if (anakTampil(dlg(), QStringLiteral("kartu-akun")))
            QVERIFY(klik(dlg(), QStringLiteral("akun-0")));
        QVERIFY(klik(dlg(), QStringLiteral("proses-retur")));
        // The return's number is not known beforehand, so the start of the title is all that is
        // compared.
        QVERIFY(putarSampai([&] { return notisAktif().startsWith("Retur RET-"); }));
        QCOMPARE(stok(QStringLiteral("Busi")), busi + 1);
        // The replacement leaves stock as the returned part enters it, one piece each.
        QCOMPARE(stok(pengganti), ganti - 1);
        QVERIFY(putarSampai([&] { return anakTampil(layar, QStringLiteral("kotak-retur")); }));
        QCOMPARE(teksLabel(anakTampil(layar, "panel-detail"), "status"),
                 QStringLiteral("Ada retur"));
    }
};

// Supplies main with a QApplication and runs the private slots as tests. The moc include after it
// is needed because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(UjiRiwayatDesktopDesain)
#include "riwayat_desktop_desain_test.moc"
