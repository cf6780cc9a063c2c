// The cashier screen at the smallest window (1100 × 680) in design mode: the queue
// cards keep their whole button, and the category chips leave the crowded header row
// for a row of their own, coming back when there is room again; in the shell, under its
// banners or not, the bill panel holds its pay button whole and clear of the method
// buttons, and two whole lines with their amounts and discount links; a locked bill of a tier
// customer under both banners shows its lock note, summary and buttons whole.

#include "data/api/pembaruan.h"
#include "data/api/pengumuman_api.h"
#include "data/api/sesi.h"
#include "data/keadaan/nota_draft.h"
#include "data/keadaan/wo_state.h"
#include "screens/kasir/kasir_desktop.h"
#include "screens/shell/shell_desktop.h"
#include "services/layanan.h"
#include "support/nota_uji.h"
#include "support/tunggu.h"
#include "support/widget_uji.h"
#include "theme/app_theme.h"

#include <QPushButton>
#include <QScrollArea>
#include <QTest>
#include <QVBoxLayout>

using namespace uji;

namespace {

// `w`'s rectangle in `acuan`'s coordinates.
QRect kotakDi(const QWidget *w, const QWidget *acuan) {
    return QRect(w->mapTo(acuan, QPoint(0, 0)), w->size());
}

} // namespace

class UjiKasirSempitDesain : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() {
        AppTheme::pasang();
        QVERIFY(!layanan::api());
    }

    void jendelaTerkecil() {
        const Pengguna p{.nama = QStringLiteral("Rina"), .peran = Peran::kasir, .id = 3};
        sesi::penggunaAktif().setel(p);
        // The longest stage label beside the widest button, with a two-digit count.
        WorkOrder wo{.kode = QStringLiteral("WO-0141"),
                     .plat = QStringLiteral("D 4410 SNA"),
                     .kendaraan = QStringLiteral("Honda Vario"),
                     .tahap = TahapWo::siapBayar,
                     .id = 141};
        for (int i = 0; i < 12; ++i)
            wo.items.append(
                ItemWo{.nama = QStringLiteral("Servis %1").arg(i + 1), .jenis = JenisItem::jasa});
        wo_state::daftarWo().setel({wo});
        QWidget jendela;
        auto *layar = new KasirDesktop(
            p, [] {}, [] {}, &jendela);
        QVERIFY(uji::tampilkanMengisi(jendela, layar, {1100, 680}));

        QPushButton *buka = nullptr;
        QVERIFY(putarSampai([&] {
            buka = layar->findChild<QPushButton *>(QStringLiteral("buka-nota"));
            return buka && buka->isVisible();
        }));
        QVERIFY(putarSampai([&] { return buka->width() >= buka->sizeHint().width(); }));

        auto *chip = layar->findChild<QWidget *>(QStringLiteral("katalog-chip"));
        auto *tab = layar->findChild<QWidget *>(QStringLiteral("katalog-tab-jasa"));
        QVERIFY(chip && tab);
        const auto bawahTab = [&] { return chip->y() >= tab->y() + tab->height(); };
        QVERIFY(putarSampai([&] { return bawahTab() && chip->width() >= 300; }));
        jendela.resize(1600, 800);
        QVERIFY(putarSampai([&] { return !bawahTab(); }));
    }

    void notaDiJendelaTerkecil_data() {
        QTest::addColumn<bool>("spanduk");
        QTest::addColumn<int>("baris");
        for (const bool spanduk : {false, true})
            for (const int baris : {0, 4})
                QTest::addRow("%s, %d baris", spanduk ? "dua spanduk" : "tanpa spanduk", baris)
                    << spanduk << baris;
    }
    void notaDiJendelaTerkecil() {
        QFETCH(bool, spanduk);
        QFETCH(int, baris);
        const Pengguna p{.nama = QStringLiteral("Rina"), .peran = Peran::kasir, .id = 3};
        sesi::penggunaAktif().setel(p);
        if (spanduk) {
            pembaruan::infoPembaruan().setel(
                InfoPembaruan{.latest = QStringLiteral("1.0.45"), .tersedia = true});
            pengumuman_api::daftarPengumuman().setel(
                {Pengumuman{.id = 1, .judul = QStringLiteral("Libur"), .versi = 1}});
        }
        ShellDesktop shell(p);
        // The window cannot grow past the screen: the page must fit what it is given.
        shell.setFixedSize(1100, 680);
        shell.show();
        QVERIFY(QTest::qWaitForWindowExposed(&shell));
        shell.pilih(MenuPos::kasir);
        auto *layar = shell.findChild<KasirDesktop *>();
        QVERIFY(layar);
        for (int i = 0; i < baris; ++i)
            layar->draft().tambahManual(20000 + i, i % 2 ? JenisItem::part : JenisItem::jasa,
                                        QStringLiteral("Baris %1").arg(i), 1);
        auto *panel = layar->findChild<QWidget *>(QStringLiteral("panel-nota"));
        QWidget *bayar = anakTampil(panel, QStringLiteral("tombol-bayar"));
        QVERIFY(bayar && tertata(bayar));
        QCoreApplication::processEvents();

        const QRect bidangPanel = kotakDi(panel, &shell);
        const QRect kotakBayar = kotakDi(bayar, &shell);
        QVERIFY(shell.rect().contains(bidangPanel));
        QVERIFY2(bidangPanel.contains(kotakBayar), qPrintable(QStringLiteral("%1,%2 %3x%4")
                                                                  .arg(kotakBayar.x())
                                                                  .arg(kotakBayar.y())
                                                                  .arg(kotakBayar.width())
                                                                  .arg(kotakBayar.height())));
        for (const QWidget *m : semuaTampil<QWidget>(panel, QStringLiteral("tombol-metode")))
            QVERIFY(!kotakDi(m, &shell).intersects(kotakBayar));
        if (baris == 0)
            return;
        auto *daftar = panel->findChild<QScrollArea *>(QStringLiteral("daftar-baris"));
        // The first two rows whole in the list's view, their amounts and discount links too.
        const auto duaBarisUtuh = [&] {
            const QRect tampak = kotakDi(daftar->viewport(), &shell);
            const QList<QWidget *> b = semuaTampil<QWidget>(daftar, QStringLiteral("baris-nota"));
            return b.size() == baris && std::all_of(b.begin(), b.begin() + 2, [&](QWidget *r) {
                       return tampak.contains(kotakDi(r, &shell)) &&
                              tampak.contains(
                                  kotakDi(r->findChild<QWidget *>(QStringLiteral("jumlah-baris")),
                                          &shell)) &&
                              tampak.contains(kotakDi(
                                  r->findChild<QWidget *>(QStringLiteral("link-diskon")), &shell));
                   });
        };
        QVERIFY(putarSampai(duaBarisUtuh));
    }

    // A bill whose payment is in doubt, for a tier customer, in the shell under both banners at
    // 1366 × 800 and at the smallest window: the lock note, every line of the summary and the
    // "Simpan Nota" and "Diskon" buttons each show whole and over nothing else (where the
    // summary scrolls with the lines, once scrolled to).
    void notaTerkunciUtuh_data() {
        QTest::addColumn<QSize>("ukuran");
        QTest::newRow("1366x800") << QSize(1366, 800);
        QTest::newRow("1100x680") << QSize(1100, 680);
    }
    void notaTerkunciUtuh() {
        QFETCH(QSize, ukuran);
        const Pengguna p{.nama = QStringLiteral("Rina"), .peran = Peran::kasir, .id = 3};
        sesi::penggunaAktif().setel(p);
        pembaruan::infoPembaruan().setel(
            InfoPembaruan{.latest = QStringLiteral("1.0.45"), .tersedia = true});
        pengumuman_api::daftarPengumuman().setel(
            {Pengumuman{.id = 1, .judul = QStringLiteral("Libur"), .versi = 1}});
        ShellDesktop shell(p);
        shell.setFixedSize(ukuran);
        shell.show();
        QVERIFY(QTest::qWaitForWindowExposed(&shell));
        shell.pilih(MenuPos::kasir);
        auto *layar = shell.findChild<KasirDesktop *>();
        QVERIFY(layar);
        NotaDraft &nota = layar->draft();
        uji::isiNotaPelangganTier(nota);
        auto *panel = layar->findChild<QWidget *>(QStringLiteral("panel-nota"));
        // The doubt comes to a bill on screen, as a payment's lost reply does.
        QVERIFY(tertata(anakTampil(panel, QStringLiteral("baris-member"))));
        QCoreApplication::processEvents();
        nota.penahanRagu()->setel(BayarRagu{.total = nota.total()});
        QWidget *catatan = anakTampil(panel, QStringLiteral("nota-ragu"));
        QVERIFY(catatan && tertata(catatan));
        auto *daftar = panel->findChild<QScrollArea *>(QStringLiteral("daftar-baris"));
        for (const char *nama :
             {"nota-ragu", "baris-jasa", "baris-part", "baris-member", "baris-pajak",
              "tombol-simpan", "tombol-diskon", "label-total", "tombol-bayar"}) {
            QWidget *w = nullptr;
            QVERIFY2(putarSampai([&] {
                         return (w = anakTampil(panel, QString::fromLatin1(nama))) && tertata(w);
                     }),
                     nama);
            if (daftar->widget()->isAncestorOf(w))
                daftar->ensureWidgetVisible(w, 0, 0);
            QCoreApplication::processEvents();
            QVERIFY2(w->height() >= w->minimumSizeHint().height() &&
                         (!w->hasHeightForWidth() || w->height() >= w->heightForWidth(w->width())),
                     nama);
            const QRect r = w->rect().adjusted(1, 1, -2, -2);
            for (const QPoint &sudut :
                 {r.topLeft(), r.topRight(), r.bottomLeft(), r.bottomRight()}) {
                const QWidget *di = shell.childAt(w->mapTo(&shell, sudut));
                QVERIFY2(di && (di == w || w->isAncestorOf(di)), nama);
            }
        }
    }

    void cleanup() {
        pembaruan::infoPembaruan().setel(std::nullopt);
        pengumuman_api::daftarPengumuman().setel({});
        hapusTertunda();
    }
};

QTEST_MAIN(UjiKasirSempitDesain)
#include "kasir_sempit_desain_test.moc"
