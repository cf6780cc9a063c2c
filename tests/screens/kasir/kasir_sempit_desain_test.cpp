// The cashier screen at the smallest window (1100 × 680) in design mode: the queue
// cards keep their whole button, and the category chips leave the crowded header row
// for a row of their own, coming back when there is room again.

#include "data/sesi.h"
#include "data/wo_state.h"
#include "screens/kasir/kasir_desktop.h"
#include "services/layanan.h"
#include "support/tunggu.h"
#include "support/widget_uji.h"
#include "theme/app_theme.h"

#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

using namespace uji;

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
        auto *layar = new KasirDesktop(p, [] {}, [] {}, &jendela);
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
};

QTEST_MAIN(UjiKasirSempitDesain)
#include "kasir_sempit_desain_test.moc"
