// The work-order page on the offscreen platform in design mode, with a list of 300 work
// orders and the panel on one of 150 lines: the time from a flip of the busy flag, and
// from one tick of a line, to the panel painted again with the change (median and slowest
// of 21 rounds).

#include "aplikasi_bench.h"
#include "data/api/wo_api.h"
#include "data/keadaan/wo_state.h"
#include "models/pengguna.h"
#include "screens/work_order/antrean_desktop.h"
#include "screens/work_order/panel_wo.h"
#include "statistik.h"
#include "theme/app_theme.h"
#include "utils/tugas.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QEvent>
#include <QLabel>
#include <QTest>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

// Waits for a paint of a widget that `cocok` accepts: the copy of it that is current.
class PengamatCat : public QObject {
public:
    std::function<bool(QObject *)> cocok;
    bool tergambar = false;

protected:
    bool eventFilter(QObject *o, QEvent *e) override {
        if (e->type() == QEvent::Paint && cocok && cocok(o))
            tergambar = true;
        return QObject::eventFilter(o, e);
    }
};

QList<WorkOrder> daftar300() {
    QList<WorkOrder> daftar;
    for (int i = 0; i < 300; ++i) {
        WorkOrder wo{.kode = QStringLiteral("WO-%1").arg(i + 1, 4, 10, QLatin1Char('0')),
                     .plat = QStringLiteral("B %1 XY").arg(1000 + i),
                     .kendaraan = QStringLiteral("Avanza"),
                     .pelanggan = QStringLiteral("Pelanggan %1").arg(i),
                     .tahap = TahapWo::dikerjakan,
                     .mekanik = QStringLiteral("Andi"),
                     .waktuMasuk = QDateTime::currentDateTime()};
        const int baris = i == 0 ? 150 : 3;
        for (int j = 0; j < baris; ++j)
            wo.items.append({.nama = QStringLiteral("Baris %1").arg(j),
                             .jenis = j % 3 ? JenisItem::part : JenisItem::jasa,
                             .qty = 1,
                             .harga = 10000 + j});
        daftar.append(wo);
    }
    return daftar;
}

// Milliseconds from `ubah` to a paint that `cocok` (asked after `ubah`) accepts; -1 when
// none comes within 10 s.
double sampaiTergambar(PengamatCat &cat, const std::function<void()> &ubah,
                       const std::function<std::function<bool(QObject *)>()> &cocok) {
    cat.tergambar = false;
    QElapsedTimer t;
    t.start();
    ubah();
    cat.cocok = cocok();
    QDeadlineTimer batas(10000);
    while (!cat.tergambar) {
        if (batas.hasExpired())
            return -1;
        QCoreApplication::processEvents();
    }
    return t.nsecsElapsed() / 1e6;
}

void lapor(const char *apa, const std::vector<double> &ms) {
    std::printf("panel 150 baris, daftar 300: %s -> tergambar %7.2f ms (median), %7.2f ms "
                "(terlama)\n",
                apa, bench::median(ms), *std::max_element(ms.begin(), ms.end()));
    bench::ringkasInteraksi(std::string("panel 150 baris, daftar 300: ") + apa, ms);
}

} // namespace

int main(int argc, char **argv) {
    bench::AplikasiBench app(argc, argv);
    wo_state::daftarWo().setel(daftar300());
    wo_state::woDipilihAntrean().setel(QStringLiteral("WO-0001"));
    const Pengguna kasir{.nama = QStringLiteral("Sari"), .peran = Peran::kasir};
    AntreanDesktop halaman(kasir, {});
    halaman.resize(1366, 800);
    halaman.show();
    if (!QTest::qWaitForWindowExposed(&halaman))
        return 1;
    auto *panel = halaman.findChild<PanelWo *>();
    if (!panel)
        return 1;
    PengamatCat cat;
    app.installEventFilter(&cat);
    QTest::qWait(100);

    // A flip shows on the action buttons: they open or close with it.
    std::vector<double> sibuk;
    for (int r = 0; r < 21; ++r) {
        const bool nilai = r % 2 == 0;
        sibuk.push_back(sampaiTergambar(
            cat, [nilai] { wo_api::woSibuk().setel(nilai); },
            [nilai] {
                return [nilai](QObject *o) {
                    auto *b = qobject_cast<QAbstractButton *>(o);
                    return b && b->objectName().startsWith(QLatin1String("aksi-")) &&
                           b->isEnabled() == !nilai;
                };
            }));
    }
    wo_api::woSibuk().setel(false);
    // A tick shows on the item heading's count.
    std::vector<double> centang;
    for (int r = 0; r < 21; ++r) {
        const int i = (r * 7) % 150;
        centang.push_back(sampaiTergambar(
            cat,
            [panel, i] {
                const WorkOrder wo = panel->wo();
                tugas::jalankan(wo_api::aksiCentang(wo, i, !wo.items.at(i).selesai));
            },
            [panel] {
                const QString harap = QStringLiteral("Pekerjaan & part (%1/150 selesai)")
                                          .arg(panel->wo().jumlahSelesai());
                return [harap](QObject *o) {
                    auto *l = qobject_cast<QLabel *>(o);
                    return l && l->objectName() == QLatin1String("judul-item") &&
                           l->text() == harap;
                };
            }));
    }
    lapor("woSibuk", sibuk);
    lapor("centang", centang);
    return 0;
}
