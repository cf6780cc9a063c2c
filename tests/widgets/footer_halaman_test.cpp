// The page footer: page count and page numbers, what the footer shows for a result,
// and what its buttons ask for.

#include "support/tunggu.h"
#include "theme/aksen.h"
#include "theme/app_theme.h"
#include "widgets/footer_halaman.h"

#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <algorithm>

namespace {

// The page buttons and ellipses as shown, left to right: "1 … [10] …" with the
// selected page in brackets.
QString nomorTampil(FooterHalaman &f) {
    // Buttons and ellipsis labels go into one QWidget list so they can be ordered together; their
    // type is recovered later by a cast.
    QList<QWidget *> tampil;
    for (auto *t : f.findChildren<TombolHalaman *>())
        if (t->isVisible() && t->objectName().startsWith(QLatin1String("halaman-")) &&
            t->text().toInt() > 0)
            tampil.append(t);
    for (auto *l : f.findChildren<QLabel *>(QStringLiteral("halaman-elipsis")))
        if (l->isVisible())
            tampil.append(l);
    // The two searches return all buttons first and then all ellipses, so only the x position
    // restores the reading order. x() is relative to the parent, so this relies on them sharing
    // one.
    std::sort(tampil.begin(), tampil.end(), [](QWidget *a, QWidget *b) { return a->x() < b->x(); });
    QStringList bagian;
    for (QWidget *w : tampil) {
        // The cast gives null for a QLabel, and that is what marks an entry as an ellipsis.
        auto *t = qobject_cast<TombolHalaman *>(w);
        bagian.append(!t              ? QStringLiteral("…")
                      : t->terpilih() ? QLatin1Char('[') + t->text() + QLatin1Char(']')
                                      : t->text());
    }
    return bagian.join(QLatin1Char(' '));
}

// Returns null when no button has that name. One check below depends on that; the other callers
// dereference the result directly, so a missing button crashes the test rather than failing it.
TombolHalaman *tombol(FooterHalaman &f, const QString &nama) {
    return f.findChild<TombolHalaman *>(nama);
}

} // namespace

// QtTest runs each private slot as a test, and a slot with a matching _data function once per row.
// The tests go from the pure page arithmetic to the footer as shown, then its signals, then the
// single button.
class UjiFooterHalaman : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Runs once before the other slots, so the theme is in place before any widget is built or a
    // colour is compared.
    void initTestCase() { AppTheme::pasang(); }

    void jumlahHalaman_data() {
        QTest::addColumn<int>("total");
        QTest::addColumn<int>("per");
        QTest::addColumn<int>("halaman");
        // No items still counts as one page, so there is always a page 1 to stand on.
        QTest::newRow("kosong") << 0 << 10 << 1;
        QTest::newRow("pas") << 30 << 10 << 3;
        QTest::newRow("sisa") << 25 << 10 << 3;
        QTest::newRow("satu lebih") << 11 << 10 << 2;
        // A page size of zero or less gives one page instead of a division by zero.
        QTest::newRow("ukuran 0") << 12 << 0 << 1;
        QTest::newRow("ukuran negatif") << 12 << -5 << 1;
        QTest::newRow("total negatif") << -7 << 10 << 1;
        // One item per page would need 2147483647 pages; the count is capped at 2^30, which leaves
        // room for adding to a page number without overflow.
        QTest::newRow("batas 2^30") << std::numeric_limits<int>::max() << 1 << (1 << 30);
        // 2147483647 / 1000 is 2147483.647, rounded up to 2147484. Rounding up by first adding per
        // - 1 to the total would overflow an int here.
        QTest::newRow("besar tanpa luap") << std::numeric_limits<int>::max() << 1000 << 2147484;
    }
    void jumlahHalaman() {
        QFETCH(int, total);
        QFETCH(int, per);
        QFETCH(int, halaman);
        QCOMPARE(footer_halaman::jumlahHalaman(total, per), halaman);
    }

    void nomorHalaman_data() {
        QTest::addColumn<int>("halaman");
        QTest::addColumn<int>("jumlah");
        QTest::addColumn<QList<int>>("nomor");
        // A 0 in the list stands for an ellipsis. The list holds the first page, the last page and
        // the current page with its direct neighbours.
        QTest::newRow("20: 1") << 1 << 20 << QList<int>{1, 2, 0, 20};
        QTest::newRow("20: 2") << 2 << 20 << QList<int>{1, 2, 3, 0, 20};
        // Neighbours 2 to 4 adjoin page 1, so there is no gap on the left; from 4 to 20 there is
        // one.
        QTest::newRow("20: 3") << 3 << 20 << QList<int>{1, 2, 3, 4, 0, 20};
        QTest::newRow("20: 10") << 10 << 20 << QList<int>{1, 0, 9, 10, 11, 0, 20};
        QTest::newRow("20: 19") << 19 << 20 << QList<int>{1, 0, 18, 19, 20};
        QTest::newRow("20: 20") << 20 << 20 << QList<int>{1, 0, 19, 20};
        // Up to seven pages are listed in full, whichever page is current.
        QTest::newRow("7: 1") << 1 << 7 << QList<int>{1, 2, 3, 4, 5, 6, 7};
        QTest::newRow("7: 4") << 4 << 7 << QList<int>{1, 2, 3, 4, 5, 6, 7};
        QTest::newRow("7: di luar") << 9 << 7 << QList<int>{1, 2, 3, 4, 5, 6, 7};
        // A gap gets an ellipsis even when it hides a single page: here the first 0 stands for
        // page 2 alone.
        QTest::newRow("8: 4") << 4 << 8 << QList<int>{1, 0, 3, 4, 5, 0, 8};
        QTest::newRow("8: 7") << 7 << 8 << QList<int>{1, 0, 6, 7, 8};
        QTest::newRow("1") << 1 << 1 << QList<int>{1};
        // The page is not clamped here: the neighbours of 25 all lie beyond 20 and drop out,
        // leaving only the first and last page.
        QTest::newRow("di luar halaman terakhir") << 25 << 20 << QList<int>{1, 0, 20};
        QTest::newRow("halaman 0") << 0 << 20 << QList<int>{1, 0, 20};
        QTest::newRow("2^30 halaman")
            << (1 << 30) << (1 << 30) << QList<int>{1, 0, (1 << 30) - 1, 1 << 30};
    }
    void nomorHalaman() {
        QFETCH(int, halaman);
        QFETCH(int, jumlah);
        QFETCH(QList<int>, nomor);
        QCOMPARE(footer_halaman::nomorHalaman(halaman, jumlah), nomor);
    }

    // Never more than five numbers and two ellipses from eight pages on.
    void palingLimaNomor() {
        for (int jumlah = 8; jumlah <= 40; ++jumlah)
            for (int h = 1; h <= jumlah; ++h) {
                const QList<int> n = footer_halaman::nomorHalaman(h, jumlah);
                QVERIFY(n.count(0) <= 2);
                QVERIFY(n.size() - n.count(0) <= 5);
                // The first and last page stay reachable from every page.
                QCOMPARE(n.first(), 1);
                QCOMPARE(n.last(), jumlah);
            }
    }

    void tampilan_data() {
        QTest::addColumn<int>("total");
        QTest::addColumn<int>("halaman");
        QTest::addColumn<int>("per");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("rentang");
        QTest::addColumn<QString>("nomor");
        QTest::addColumn<bool>("sebelumnya");
        QTest::addColumn<bool>("berikutnya");
        QTest::newRow("kosong") << 0 << 1 << 10 << "nota"
                                << "Tidak ada nota"
                                << "[1]" << false << false;
        // Page 3 starts at (3 - 1) * 10 + 1 = 21, and its end is cut from 30 to the total of 25.
        QTest::newRow("halaman terakhir") << 25 << 3 << 10 << "nota"
                                          << "Menampilkan 21–25 dari 25 nota"
                                          << "1 2 [3]" << true << false;
        // The widget does clamp: 12 items make two pages, so page 5 is shown as page 2, unlike in
        // nomorHalaman() above.
        QTest::newRow("halaman melewati akhir") << 12 << 5 << 10 << "WO"
                                                << "Menampilkan 11–12 dari 12 WO"
                                                << "1 [2]" << true << false;
        QTest::newRow("halaman pertama") << 12 << 1 << 10 << "item"
                                         << "Menampilkan 1–10 dari 12 item"
                                         << "[1] 2" << false << true;
        QTest::newRow("ukuran 0") << 12 << 3 << 0 << "booking"
                                  << "Menampilkan 1–0 dari 12 booking"
                                  << "[1]" << false << false;
        QTest::newRow("tengah 20 halaman") << 200 << 10 << 10 << "pelanggan"
                                           << "Menampilkan 91–100 dari 200 pelanggan"
                                           << "1 … 9 [10] 11 … 20" << true << true;
        // 12500 / 25 gives 500 pages, and the total is written with no grouping of its digits.
        QTest::newRow("tanpa pemisah ribuan") << 12500 << 2 << 25 << "catatan"
                                              << "Menampilkan 26–50 dari 12500 catatan"
                                              << "1 [2] 3 … 500" << true << true;
    }
    void tampilan() {
        QFETCH(int, total);
        QFETCH(int, halaman);
        QFETCH(int, per);
        QFETCH(QString, label);
        QFETCH(QString, rentang);
        QFETCH(QString, nomor);
        QFETCH(bool, sebelumnya);
        QFETCH(bool, berikutnya);
        FooterHalaman f({.total = total,
                         .halaman = halaman,
                         .perHalaman = per,
                         .pilihanUkuran = {10, 25, 50},
                         .label = label});
        f.resize(900, 48);
        f.show();
        // nomorTampil() reads isVisible() and x(), which mean something only once the window is
        // shown and laid out.
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        QCOMPARE(f.teksRentang(), rentang);
        QCOMPARE(f.findChild<QLabel *>(QStringLiteral("footer-rentang"))->text(), rentang);
        QCOMPARE(nomorTampil(f), nomor);
        QCOMPARE(tombol(f, QStringLiteral("halaman-sebelumnya"))->isEnabled(), sebelumnya);
        QCOMPARE(tombol(f, QStringLiteral("halaman-berikutnya"))->isEnabled(), berikutnya);
        for (const int ukuran : {10, 25, 50}) {
            TombolHalaman *pil = tombol(f, QStringLiteral("ukuran-%1").arg(ukuran));
            QVERIFY(pil->pil());
            // At most one pill is selected; with a page size that is not on offer, such as 0, none
            // is.
            QCOMPARE(pil->terpilih(), ukuran == per);
        }
    }

    // The footer only asks; the screen stores the answer and rebuilds it, even from
    // inside the click.
    void tombolMemintaHalamanDanUkuran() {
        FooterHalaman f({.total = 200,
                         .halaman = 10,
                         .perHalaman = 10,
                         .pilihanUkuran = {10, 25, 50},
                         .label = QStringLiteral("WO")});
        QList<int> halaman;
        QList<int> ukuran;
        connect(&f, &FooterHalaman::halamanDipilih, &f, [&](int h) {
            halaman.append(h);
            // Isi is copied, changed and handed back whole, so the fields not touched here keep
            // their values.
            FooterHalaman::Isi isi = f.isi();
            isi.halaman = h;
            f.atur(isi);
        });
        connect(&f, &FooterHalaman::ukuranDipilih, &f, [&](int n) {
            ukuran.append(n);
            FooterHalaman::Isi isi = f.isi();
            isi.perHalaman = n;
            // A page number belongs to the old page size: page 20 at 10 per page would not exist
            // at 100 per page.
            isi.halaman = 1;
            // Picking 10 passes {10, 100}, so the pills for 25 and 50 go away while the click on
            // one of them is still being handled.
            isi.pilihanUkuran = {n, 100}; // new choices from within a pill's own click
            f.atur(isi);
        });
        f.resize(900, 48);
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));

        QTest::mouseClick(tombol(f, QStringLiteral("halaman-11")), Qt::LeftButton);
        // A click on the current page is still reported, which is why 11 appears twice in the
        // expected list.
        QTest::mouseClick(tombol(f, QStringLiteral("halaman-11")), Qt::LeftButton); // current
        QTest::mouseClick(tombol(f, QStringLiteral("halaman-berikutnya")), Qt::LeftButton);
        QTest::mouseClick(tombol(f, QStringLiteral("halaman-sebelumnya")), Qt::LeftButton);
        QTest::mouseClick(tombol(f, QStringLiteral("halaman-20")), Qt::LeftButton);
        // Page 20 is the last, so the next arrow is disabled and this click adds nothing to the
        // list.
        QTest::mouseClick(tombol(f, QStringLiteral("halaman-berikutnya")), Qt::LeftButton); // off
        QCOMPARE(halaman, (QList<int>{11, 11, 12, 11, 20}));
        QCOMPARE(nomorTampil(f), QStringLiteral("1 … 19 [20]"));

        QTest::mouseClick(tombol(f, QStringLiteral("ukuran-10")), Qt::LeftButton); // selected
        QCOMPARE(ukuran, (QList<int>{10}));
        // The old pill can no longer be found by name even before the deferred deletions have run.
        QVERIFY(!tombol(f, QStringLiteral("ukuran-50")));
        // Objects passed to deleteLater() go only when their DeferredDelete event is handled, so
        // it is sent explicitly before counting.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Two arrows, seven number buttons and two pills. Page 1 of 20 shows only 1, 2 and 20, so
        // the count includes number buttons that are not on display.
        QCOMPARE(f.findChildren<TombolHalaman *>().size(), 2 + 7 + 2); // the old pills are gone
        QTest::mouseClick(tombol(f, QStringLiteral("ukuran-100")), Qt::LeftButton);
        QCOMPARE(ukuran, (QList<int>{10, 100}));
        QVERIFY(tombol(f, QStringLiteral("ukuran-100"))->terpilih());
        QCOMPARE(f.teksRentang(), QStringLiteral("Menampilkan 1–100 dari 200 WO"));
    }

    void tampilanTombol() {
        const Palet &w = AppTheme::light().warna;
        TombolHalaman halaman(QStringLiteral("3"), false);
        TombolHalaman pil(QStringLiteral("25"), true);
        QCOMPARE(halaman.sizeHint(), QSize(28, 28));
        QCOMPARE(pil.sizeHint().height(), 28);
        QVERIFY(pil.sizeHint().width() >= 40);
        // warnaSasaran() gives the colours the button is heading for, so they can be compared at
        // once without waiting for the fade.
        QCOMPARE(halaman.warnaSasaran(),
                 (TombolHalaman::Warna{w.permukaan, w.garisLembut, w.teks}));
        halaman.aturTerpilih(true);
        QCOMPARE(halaman.warnaSasaran(),
                 (TombolHalaman::Warna{w.primer, w.primer, w.diAtasPrimer}));
        pil.aturTerpilih(true);
        // A selected pill takes the soft accent fill with primary text, where a selected page
        // number is filled with the primary colour itself.
        QCOMPARE(pil.warnaSasaran().isi, Aksen::merah().lembut);
        QCOMPARE(pil.warnaSasaran().teks, w.primer);
        TombolHalaman mati(QStringLiteral("›"), false);
        mati.setEnabled(false);
        QCOMPARE(mati.warnaSasaran().teks, w.garis);
    }

    // A selection fades over instead of jumping.
    void warnaBerpindahPerlahan() {
        TombolHalaman t(QStringLiteral("4"), false);
        t.resize(t.sizeHint());
        t.show();
        QVERIFY(QTest::qWaitForWindowExposed(&t));
        // A point near the left edge at mid height shows the plain fill, away from the digit in
        // the middle and from the corners.
        const QPoint tengah(2, t.height() / 2);
        const QColor putih = t.grab().toImage().pixelColor(tengah);
        t.aturTerpilih(true);
        // Grabbed straight after the change, the pixel must still have the old colour; an instant
        // switch would fail here.
        QCOMPARE(t.grab().toImage().pixelColor(tengah), putih);
        const QColor primer = AppTheme::light().warna.primer;
        // Every poll grabs the button afresh, and only the exact final colour ends the wait, so a
        // fade that stops short fails.
        QVERIFY(uji::putarSampai([&] { return t.grab().toImage().pixelColor(tengah) == primer; }));
    }
};

QTEST_MAIN(UjiFooterHalaman)
#include "footer_halaman_test.moc"
