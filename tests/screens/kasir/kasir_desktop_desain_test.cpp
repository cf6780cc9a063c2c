// The cashier screen without the API client (design mode): it loads nothing from a
// server and runs no work-order reload, shows the built-in shop name, counts the saved
// bills of this process for its badge; and the initials shared by the screen's panels.

#include "data/api/nota_draft_api.h"
#include "data/api/sesi.h"
#include "data/contoh/mock_kasir.h"
#include "data/keadaan/nota_draft.h"
#include "data/keadaan/wo_state.h"
#include "screens/kasir/kasir_desktop.h"
#include "screens/lencana.h"
#include "services/layanan.h"
#include "support/tunggu.h"
#include "support/widget_uji.h"
#include "theme/aksen.h"
#include "theme/app_theme.h"
#include "widgets/kolom_cari.h"

#include <QAbstractButton>
#include <QLabel>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <memory>

using namespace uji;

// Builds the cashier screen with no API client installed and checks that it still works from the
// state of this process. initTestCase() makes sure there is no client, which the other tests take
// for granted. The saved bills, the signed-in user and the hand-over slot live outside the screen,
// so layarTanpaServer() prepares them before it builds one. The remaining tests cover parts shared
// with the panels: initials, the header at two window widths, and the key hint and badge widgets.
class UjiKasirDesktopDesain : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() {
        AppTheme::pasang();
        QVERIFY(!layanan::api());
    }

    // Rows for the rule that the first character of each of the first two words is taken in upper
    // case. A third word is ignored, and text without words gives an empty result.
    void inisial_data() {
        QTest::addColumn<QString>("nama");
        QTest::addColumn<QString>("hasil");
        QTest::newRow("dua kata") << "Budi Santoso"
                                  << "BS";
        QTest::newRow("huruf kecil, tiga kata") << "budi santoso putra"
                                                << "BS";
        QTest::newRow("satu kata") << "oli"
                                   << "O";
        QTest::newRow("spasi berlebih dan tab") << "  ganti \t\n  kampas rem "
                                                << "GK";
        // A no-break space separates words just as a plain space does.
        QTest::newRow("spasi tak putus") << QStringLiteral("Aki\u00A0Kering") << "AK";
        QTest::newRow("huruf beraksen")
            << QStringLiteral("\u00e9lan vital") << QStringLiteral("\u00c9V");
        // A digit counts as an initial and stays as it is: 10W-40 gives its 1.
        QTest::newRow("angka dan tanda") << "10W-40 oli"
                                         << "1O";
        // This symbol takes two UTF-16 units, so taking a single QChar would cut it in half.
        QTest::newRow("di luar bidang dasar")
            << QStringLiteral("\U0001F527 Servis") << QStringLiteral("\U0001F527S");
        QTest::newRow("kosong") << ""
                                << "";
        QTest::newRow("hanya spasi") << " \t "
                                     << "";
    }
    void inisial() {
        QFETCH(QString, nama);
        QFETCH(QString, hasil);
        QCOMPARE(lencana::inisial(nama), hasil);
    }

    void layarTanpaServer() {
        const Pengguna p{.nama = QStringLiteral("Rina"), .peran = Peran::kasir, .id = 3};
        sesi::penggunaAktif().setel(p);
        // Emptied before the screen exists, so that it starts on its direct-sale bill and not on
        // an order left in the slot.
        wo_state::woUntukKasir().setel(std::nullopt);
        // Two saved bills of this process.
        for (const QString &nama : {QStringLiteral("Oli"), QStringLiteral("Busi")}) {
            auto nota = NotaDraft::langsung();
            nota->tambahManual(20000, JenisItem::part, nama, 1);
            tunggu(nota_draft_api::simpanDraftApi(*nota, nama));
        }
        QWidget jendela;
        auto *layar = new KasirDesktop(p, [] {}, [] {}, &jendela);
        QVERIFY(uji::tampilkanMengisi(jendela, layar, {1366, 768}));
        QVERIFY(!layar->online());
        QVERIFY(!layar->findChild<QTimer *>(QStringLiteral("timer-wo")));
        QCOMPARE(layar->findChild<QWidget *>(QStringLiteral("nama-toko"))->toolTip(),
                 mock_kasir::namaToko());
        auto *lencana = layar->findChild<QLabel *>(QStringLiteral("lencana-jumlah-draft"));
        // The count arrives through the event loop, hence the wait. It covers the saved bills of
        // the whole process, so another test here that saves one would change the expected 2.
        QVERIFY(putarSampai([&] { return layar->jumlahDraft() == 2; }));
        QVERIFY(lencana->isVisible());
        QCOMPARE(lencana->text(), QStringLiteral("2"));
        // The hand-over works without a server too.
        wo_state::woUntukKasir().setel(
            WorkOrder{.kode = QStringLiteral("WO-9"), .tahap = TahapWo::siapBayar});
        // Read without waiting: the visible screen takes the order while the slot is being set,
        // then empties the slot so the order is not taken twice.
        QCOMPARE(layar->draft().kodeWo(), std::optional(QStringLiteral("WO-9")));
        QCOMPARE(wo_state::woUntukKasir().nilai(), std::nullopt);
    }

    // At the smallest window the header buttons give up their labels, not the search
    // field its width; with room again the labels come back.
    void kepalaSempit() {
        const Pengguna p{.nama = QStringLiteral("Rina"), .peran = Peran::kasir, .id = 3};
        sesi::penggunaAktif().setel(p);
        QWidget jendela;
        auto *layar = new KasirDesktop(p, [] {}, [] {}, &jendela);
        QVERIFY(uji::tampilkanMengisi(jendela, layar, {1100, 680}));
        auto *kepala = layar->findChild<QWidget *>(QStringLiteral("kepala-kasir"));
        auto *cari = kepala->findChild<KolomCari *>();
        auto *riwayat = kepala->findChild<QAbstractButton *>(QStringLiteral("tombol-riwayat"));
        // The layout settles in the event loop. The search must keep at least 260 pixels even in
        // the 1100-pixel window.
        QVERIFY(putarSampai([&] { return cari->width() >= 260; }));
        // The tooltip stands in for the hidden label, so a filled tooltip means a narrow button
        // and an empty one means the label is back.
        QCOMPARE(riwayat->toolTip(), QStringLiteral("Riwayat"));
        jendela.resize(1600, 800);
        QVERIFY(putarSampai([&] { return riwayat->toolTip().isEmpty(); }));
        QCOMPARE(cari->width(), cari->maximumWidth());
    }

    void kbdDanLencana() {
        kasir_desktop::Kbd kbd(QStringLiteral("F9"));
        QCOMPARE(kbd.text(), QStringLiteral("F9"));
        // Mouse events pass through the hint, so it does not swallow a click meant for the widget
        // beneath it.
        QVERIFY(kbd.testAttribute(Qt::WA_TransparentForMouseEvents));
        lencana::Lencana lencana(QStringLiteral("3 unit"), Aksen::merah());
        QCOMPARE(lencana.palette().color(QPalette::WindowText), Aksen::merah().tua);
        lencana.aturAksen(Aksen::hijau());
        QCOMPARE(lencana.palette().color(QPalette::WindowText), Aksen::hijau().tua);
        // Filled in the accent's light colour, with round ends.
        lencana.resize(lencana.sizeHint());
        // The middle of the second pixel row lies in the fill and the corner pixel outside the
        // round end, so the two samples show both colour and shape.
        const QImage gambar = lencana.grab().toImage();
        QCOMPARE(gambar.pixelColor(gambar.width() / 2, 1), Aksen::hijau().lembut);
        QVERIFY(gambar.pixelColor(0, 0) != Aksen::hijau().lembut);
    }
};

QTEST_MAIN(UjiKasirDesktopDesain)
#include "kasir_desktop_desain_test.moc"
