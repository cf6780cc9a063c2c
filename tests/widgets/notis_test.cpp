// Short notices: one at a time, above dialogs, gone by themselves (one that must be read
// when closed), never in the way of the pointer.

#include "support/tunggu.h"
#include "support/widget_uji.h"
#include "theme/app_theme.h"
#include "utils/tugas.h"
#include "widgets/dialog_standar.h"
#include "widgets/notis.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <optional>

using namespace std::chrono_literals;

namespace {

// Needs a notice that holds a title label: the lookup goes by object name, and its result is used
// without a null check.
QString judul(QWidget *n) {
    return n->findChild<QLabel *>(QStringLiteral("notis-judul"))->text();
}

// Counts the host's direct children that are not hidden and carry a title label somewhere inside.
// A replaced notice that still awaits deletion is hidden, so it does not count.
int jumlahTampil(QWidget *inang) {
    int n = 0;
    for (QWidget *w : inang->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        n += !w->isHidden() && w->findChild<QLabel *>(QStringLiteral("notis-judul")) ? 1 : 0;
    return n;
}

} // namespace

// QObject stands first among the bases because moc requires it. The window the tests share comes
// from the second base.
class UjiNotis : public QObject, uji::DenganJendela {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { AppTheme::pasang(); }

    // Runs before each test and each data row, so every case starts from a fresh 800 by 600
    // window.
    void init() { QVERIFY(bukaJendela({800, 600})); }

    // Destroying the window takes its child widgets with it, so no notice is left over for the
    // next case.
    void cleanup() { jendela.reset(); }

    void notisBaruMenggantikanYangLama() {
        notis::tampilkan(jendela.get(), {.judul = QStringLiteral("Nota disimpan")});
        // A QPointer, since the notice may be deleted once it is replaced; a raw pointer could
        // then dangle in the checks below.
        QPointer<QWidget> lama = notis::aktif(jendela.get());
        QVERIFY(lama);
        QCOMPARE(judul(lama), QStringLiteral("Nota disimpan"));
        notis::tampilkan(jendela.get(), {.judul = QStringLiteral("Voucher diterapkan"),
                                         .sub = QStringLiteral("HEMAT10"),
                                         .ikon = notis::Ikon::sukses});
        QVERIFY(!lama || lama->isHidden()); // hidden at once, not after its time
        QWidget *baru = notis::aktif(jendela.get());
        QVERIFY(baru != lama);
        QCOMPARE(judul(baru), QStringLiteral("Voucher diterapkan"));
        QCOMPARE(jumlahTampil(jendela.get()), 1);
        // Delivers pending deleteLater calls at once, without an event loop, so the null pointer
        // afterwards proves the old notice is destroyed and not merely hidden.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(lama.isNull());
    }

    void letakDanLebar_data() {
        QTest::addColumn<int>("lebarJendela");
        QTest::addColumn<int>("lebar");
        QTest::newRow("muat") << 800 << 380;
        // The requested 380 does not fit, so 16 is kept free on both sides: 300 - 2 * 16 = 268.
        QTest::newRow("jendela sempit") << 300 << 268;
    }
    void letakDanLebar() {
        QFETCH(int, lebarJendela);
        QFETCH(int, lebar);
        jendela->resize(lebarJendela, 600);
        notis::tampilkan(jendela.get(), {.judul = QStringLiteral("Stok tidak cukup"),
                                         .sub = QStringLiteral("Sisa stok \"Oli\" hanya 2."),
                                         .lebar = 380,
                                         .ikon = notis::Ikon::galat});
        QWidget *n = notis::aktif(jendela.get());
        // Waits for the width first, because the position checks below read the geometry just
        // once.
        QVERIFY(uji::putarSampai([&] { return n->width() == lebar; }));
        QCOMPARE(n->geometry().center().x(), jendela->rect().center().x());
        // QRect::bottom() is the last row inside the rectangle, hence the -1: in a window 600
        // high, 600 - 1 - 16 = 583.
        QCOMPARE(n->geometry().bottom(), jendela->height() - 1 - 16);
        // A heading with a second line is bold.
        QVERIFY(n->findChild<QLabel *>(QStringLiteral("notis-judul"))->font().weight() >=
                QFont::Bold);
        QVERIFY(n->findChild<QLabel *>(QStringLiteral("notis-sub")));
    }

    // However long its text, a notice stays inside the window: no nearer its top than its
    // bottom.
    void teksPanjangTetapDiJendela() {
        // Sixty lines would have to fit in 600 - 32 = 568 pixels, under 10 each, so the text is
        // sure to reach the height limit.
        QStringList baris;
        for (int i = 1; i <= 60; ++i)
            baris.append(QStringLiteral("Uang muka Rp %1.000 belum pasti tercatat").arg(i));
        notis::tampilkan(jendela.get(), {.judul = QStringLiteral("Pemeriksaan"),
                                         .sub = baris.join(QLatin1Char('\n'))});
        QWidget *n = notis::aktif(jendela.get());
        // Top at 16 and bottom at 583 make a height of 568. Both are read without a wait, so the
        // notice must have its final geometry when the call returns.
        QCOMPARE(n->y(), 16);
        QCOMPARE(n->geometry().bottom(), jendela->height() - 1 - 16);
    }

    void hilangSendiri() {
        notis::tampilkan(jendela.get(),
                         {.judul = QStringLiteral("Nota dilanjutkan"), .lama = 50ms});
        // Checked before the event loop runs again, so the 50 ms cannot have ended the notice yet.
        QVERIFY(notis::aktif(jendela.get()));
        QVERIFY(uji::putarSampai([&] { return !notis::aktif(jendela.get()); }));
        QCOMPARE(jumlahTampil(jendela.get()), 0);
    }

    // A notice that must be read stays until its close mark is pressed, whatever its time,
    // and takes the pointer: a newer one lies over it for its own time, and it shows again.
    void tetapSampaiDitutup() {
        notis::tampilkan(
            jendela.get(),
            {.judul = QStringLiteral("Jurnal disisihkan"), .lama = 50ms, .tetap = true});
        const QPointer<QWidget> tetap = notis::aktif(jendela.get());
        QVERIFY(tetap);
        QVERIFY(!tetap->testAttribute(Qt::WA_TransparentForMouseEvents));
        // Hiding from code does not take down a notice that must be read; only its close mark
        // does.
        notis::sembunyikan(jendela.get());
        QCOMPARE(notis::aktif(jendela.get()), tetap.data());
        // Two newer notices in a row: the second replaces the first, while the one that must be
        // read stays hidden beneath and is not lost.
        for (const QString &baru : {QStringLiteral("Nota disimpan"), QStringLiteral("Voucher")}) {
            notis::tampilkan(jendela.get(), {.judul = baru, .lama = 50ms});
            QVERIFY(tetap->isHidden());
            QCOMPARE(judul(notis::aktif(jendela.get())), baru);
            QCOMPARE(jumlahTampil(jendela.get()), 1);
        }
        // Its own 50 ms count for nothing here: it comes back once the last newer notice has run
        // out.
        QVERIFY(uji::putarSampai([&] { return notis::aktif(jendela.get()) == tetap; }));
        QCOMPARE(jumlahTampil(jendela.get()), 1);
        QTest::mouseClick(tetap->findChild<QAbstractButton *>(QStringLiteral("notis-tutup")),
                          Qt::LeftButton);
        QVERIFY(!notis::aktif(jendela.get()));
        // Closing clears the active notice at once, but the widget is deleted later, so its end is
        // waited for.
        QVERIFY(uji::putarSampai([&] { return tetap.isNull(); }));
    }

    // A notice that stays long carries the close mark and takes the pointer; a short one
    // lets the pointer through.
    void lamaBisaDitutup_data() {
        QTest::addColumn<QString>("teks");
        QTest::addColumn<bool>("tetap");
        QTest::addColumn<bool>("bisaDitutup");
        QTest::newRow("pendek") << QStringLiteral("Nota disimpan") << false << false;
        // No time is given in any row, so length alone separates this text of 19 * 12 = 228
        // characters from the short one of 13.
        QTest::newRow("panjang") << QStringLiteral("Periksa di server. ").repeated(12) << false
                                 << true;
        QTest::newRow("tetap") << QStringLiteral("Jurnal disisihkan") << true << true;
    }
    void lamaBisaDitutup() {
        QFETCH(QString, teks);
        QFETCH(bool, tetap);
        QFETCH(bool, bisaDitutup);
        notis::tampilkan(jendela.get(), {.judul = teks, .tetap = tetap});
        const QPointer<QWidget> n = notis::aktif(jendela.get());
        QVERIFY(n);
        // The two go together: a widget transparent to the mouse could not receive the click on
        // its close mark.
        QCOMPARE(n->testAttribute(Qt::WA_TransparentForMouseEvents), !bisaDitutup);
        auto *tutup = n->findChild<QAbstractButton *>(QStringLiteral("notis-tutup"));
        QCOMPARE(tutup != nullptr, bisaDitutup);
        if (!tutup)
            return;
        QTest::mouseClick(tutup, Qt::LeftButton);
        QVERIFY(!notis::aktif(jendela.get()));
    }

    // While a dialog is open a notice stands clear of its buttons, also one shown before the
    // dialog opened, and goes back to the foot of the window once the dialog has closed.
    void tidakMenutupTombolDialog() {
        jendela->resize(1100, 680);
        notis::tampilkan(jendela.get(),
                         {.judul = QStringLiteral("Periksa lagi. ").repeated(20), .lebar = 520});
        QWidget *n = notis::aktif(jendela.get());
        // Filled in by the dialog's builder below, so that the test can close the dialog from
        // outside.
        std::optional<dialog_standar::Penutup<int>> penutup;
        // The coroutine takes its data as parameters, not captures: the lambda is a temporary that
        // is gone when the coroutine resumes after the dialog closes. The reference stays valid
        // because the optional outlives the wait.
        tugas::jalankan([](QWidget *konteks,
                           std::optional<dialog_standar::Penutup<int>> &p) -> QCoro::Task<void> {
            co_await dialog_standar::tampilDialog<int>(konteks, [&p](auto penutup) -> QWidget * {
                p = penutup;
                auto *kartu = new dialog_standar::KartuDialog(penutup.induk());
                kartu->setMinimumSize(480, 420);
                auto *tata = new QVBoxLayout(kartu);
                // The stretch pushes the buttons to the foot of the card, the part nearest to
                // where a notice normally stands.
                tata->addStretch(1);
                auto *baris = new QHBoxLayout;
                for (const char *nama : {"Batal", "Simpan Booking"})
                    baris->addWidget(new QPushButton(QString::fromLatin1(nama), kartu));
                tata->addLayout(baris);
                return kartu;
            });
        }(jendela.get(), penutup));
        QWidget *kartu = dialog_standar::isiTeratas(jendela.get());
        QVERIFY(kartu);
        // Maps each button into window coordinates, the ones the notice's geometry uses. It
        // captures n by reference, so after n is reassigned below it checks the newer notice.
        const auto bebas = [&] {
            for (const QPushButton *b : kartu->findChildren<QPushButton *>()) {
                const QRect r(b->mapTo(jendela.get(), QPoint()), b->size());
                if (n->geometry().intersects(r))
                    return false;
            }
            return true;
        };
        QVERIFY(uji::putarSampai([&] { return n->isVisible() && bebas(); }));
        // Shown with the card as its context, yet found through the window: both lead to the same
        // host.
        notis::tampilkan(kartu, {.judul = QStringLiteral("Booking belum tersimpan. ").repeated(8),
                                 .lebar = 520});
        n = notis::aktif(jendela.get());
        QVERIFY(uji::putarSampai([&] { return n->isVisible() && bebas(); }));
        penutup->batal();
        // Both conditions must hold together: the dialog is gone and the notice's bottom is back
        // at 680 - 1 - 16 = 663.
        QVERIFY(uji::putarSampai([&] {
            return !dialog_standar::isiTeratas(jendela.get()) &&
                   n->geometry().bottom() == jendela->height() - 1 - 16;
        }));
    }

    void sembunyikan() {
        notis::tampilkan(jendela.get(), {.judul = QStringLiteral("Odometer diperbarui.")});
        notis::sembunyikan(jendela.get());
        QVERIFY(!notis::aktif(jendela.get()));
        notis::sembunyikan(jendela.get()); // nothing showing: nothing happens
        // Without a place to show it the call must simply return; getting past this line is the
        // whole check.
        notis::tampilkan(nullptr, {.judul = QStringLiteral("tanpa tempat")});
    }

    // Shown from inside a dialog, and also with a dialog opened after it: above the
    // barriers; the pointer goes through the notice to what lies under it.
    void diAtasDialogDanTembusKlik() {
        int klik = 0;
        auto *tombol = new QPushButton(QStringLiteral("Di bawah notis"), jendela.get());
        // Its centre is (399, 559), on the window's middle column and above the notice's bottom
        // row of 583, so the notice covers it.
        tombol->setGeometry(300, 540, 200, 40);
        connect(tombol, &QPushButton::clicked, [&klik] { ++klik; });
        tombol->show();
        notis::tampilkan(tombol, {.judul = QStringLiteral("Paket ditambahkan"), .lebar = 420});
        QWidget *n = notis::aktif(jendela.get());
        const QPoint tengah = tombol->geometry().center();
        QVERIFY(n->geometry().contains(tengah));
        // Sent to the window, not to the button: Qt then picks the widget under the point as for a
        // real pointer. A click aimed at the button would reach it whatever lay on top.
        QTest::mouseClick(jendela->windowHandle(), Qt::LeftButton, {}, tengah);
        QCOMPARE(klik, 1);

        // Becomes true only when the awaited dialog has ended, which is how the test learns that
        // it closed.
        bool selesai = false;
        tugas::jalankan([](QWidget *konteks, bool &selesai) -> QCoro::Task<void> {
            co_await dialog_standar::tampilDialog<int>(konteks, [](auto p) -> QWidget * {
                return new dialog_standar::KartuDialog(p.induk());
            });
            selesai = true;
        }(jendela.get(), selesai));
        QWidget *penghalang = dialog_standar::isiTeratas(jendela.get())->parentWidget();
        // Sibling widgets are stacked in the order of this list, later ones on top. It is a
        // reference to the live list, so the check further down also sees the notice added after
        // this line.
        const QObjectList &anak = jendela->children();
        QVERIFY(anak.indexOf(n) > anak.indexOf(penghalang));
        // Shown from within the dialog: on the same host, above the barrier.
        notis::tampilkan(dialog_standar::isiTeratas(jendela.get()),
                         {.judul = QStringLiteral("Dari dialog")});
        QWidget *dariDialog = notis::aktif(jendela.get());
        QCOMPARE(dariDialog->parentWidget(), jendela.get());
        QVERIFY(anak.indexOf(dariDialog) > anak.indexOf(penghalang));
        // Through the notice the click lands on the barrier, which closes the dialog.
        QTest::mouseClick(jendela->windowHandle(), Qt::LeftButton, {}, tengah);
        QVERIFY(uji::putarSampai([&] { return selesai; }));
        // Still 1: the barrier took the second click and the button under it got nothing.
        QCOMPARE(klik, 1);
    }
};

// Widgets need a QApplication, which this main creates. The moc file is included below because the
// Q_OBJECT class is defined in a source file.
QTEST_MAIN(UjiNotis)
#include "notis_test.moc"
