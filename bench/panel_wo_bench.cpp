// The work-order page on the offscreen platform in design mode, with a list of 300 work
// orders and the panel on one of 150 lines: the time from a flip of the busy flag, and
// from one tick of a line, to the panel painted again with the change.

#include "data/wo_api.h"
#include "data/wo_state.h"
#include "models/pengguna.h"
#include "screens/work_order/antrean_desktop.h"
#include "screens/work_order/panel_wo.h"
#include "statistik.h"
#include "theme/app_theme.h"
#include "utils/tugas.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QEvent>
#include <QLabel>
#include <QTest>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

// Counts paint events of the panel's item heading, whichever copy of it is current.
class HitungCat : public QObject {
public:
    int jumlah = 0;
    QString teks;

protected:
    bool eventFilter(QObject *o, QEvent *e) override {
        if (e->type() == QEvent::Paint && o->objectName() == QLatin1String("judul-item")) {
            ++jumlah;
            teks = static_cast<QLabel *>(o)->text();
        }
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

// Milliseconds from `ubah` to the heading painted with `harap` (any text when empty).
double sampaiTergambar(HitungCat &cat, const std::function<void()> &ubah,
                       const std::function<QString()> &harap) {
    const int sebelum = cat.jumlah;
    QElapsedTimer t;
    t.start();
    ubah();
    const QString teks = harap();
    QDeadlineTimer batas(10000);
    while (!(cat.jumlah > sebelum && (teks.isEmpty() || cat.teks == teks))) {
        if (batas.hasExpired())
            return -1;
        QCoreApplication::processEvents();
    }
    return t.nsecsElapsed() / 1e6;
}

} // namespace

int main(int argc, char **argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    AppTheme::pasang();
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
    HitungCat cat;
    app.installEventFilter(&cat);
    QTest::qWait(100);

    std::vector<double> sibuk;
    std::vector<double> centang;
    for (int r = 0; r < 21; ++r) {
        const bool nilai = r % 2 == 0;
        sibuk.push_back(sampaiTergambar(
            cat, [nilai] { wo_api::woSibuk().setel(nilai); }, [] { return QString(); }));
    }
    wo_api::woSibuk().setel(false);
    for (int r = 0; r < 21; ++r) {
        const int i = (r * 7) % 150;
        centang.push_back(sampaiTergambar(
            cat,
            [panel, i] {
                const WorkOrder wo = panel->wo();
                tugas::jalankan(wo_api::aksiCentang(wo, i, !wo.items.at(i).selesai));
            },
            [panel] {
                return QStringLiteral("Pekerjaan & part (%1/150 selesai)")
                    .arg(panel->wo().jumlahSelesai());
            }));
    }
    std::printf("panel 150 baris, daftar 300: woSibuk -> tergambar %7.2f ms (median), "
                "centang -> tergambar %7.2f ms (median)\n",
                bench::median(sibuk), bench::median(centang));
    return 0;
}
