// The deposits screen on the offscreen platform against the loopback server holding 500
// deposits, in pages of 25: "Muat lebih banyak" pressed at the foot of the list until all
// 500 rows are shown, each press to the page painted with its new rows. Three rounds,
// each from a fresh first page. Median and slowest, overall and of the last page.

#include "aplikasi_bench.h"
#include "screens/uang_muka/uang_muka_desktop.h"
#include "ukur_cat.h"
#include "support/layanan_uji.h"
#include "theme/app_theme.h"

#include <QAbstractButton>
#include <QApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QScrollBar>
#include <QTest>
#include <QUrlQuery>
#include <cstdio>
#include <vector>

namespace {

constexpr int jumlahDp = 500;
constexpr int perHalaman = 25;

// A mix of what rows carry: names, work orders, methods, QRIS fees, used and refunded.
QJsonObject dpJson(int i) {
    static const char *const metode[] = {"cash", "transfer", "qris"};
    static const char *const status[] = {"active", "active", "applied", "refunded"};
    QJsonObject o{{"id", i + 1},
                  {"code", QStringLiteral("DP-%1").arg(10000 + i)},
                  {"amount", 50000 + 1000 * (i % 50)},
                  {"method", metode[i % 3]},
                  {"status", status[i % 4]},
                  {"display_name", QStringLiteral("Pelanggan %1").arg(i % 97)},
                  {"received_at", "2026-12-15T02:30:00Z"}};
    if (i % 2)
        o.insert("wo_code", QStringLiteral("WO-%1").arg(i, 4, 10, QLatin1Char('0')));
    if (i % 3 == 2)
        o.insert("mdr_percent", 0.7), o.insert("mdr_fee", 350);
    if (i % 4 == 2)
        o.insert("sale_code", QStringLiteral("INV-%1").arg(i));
    if (i % 4 == 3)
        o.insert("refund_reason", QStringLiteral("Servis dibatalkan pelanggan"));
    return o;
}

QByteArray halamanJson(int halaman) {
    QJsonArray rows;
    for (int i = (halaman - 1) * perHalaman; i < std::min(halaman * perHalaman, jumlahDp); ++i)
        rows.append(dpJson(i));
    const QJsonObject o{
        {"rows", rows},
        {"total", jumlahDp},
        {"kpi", QJsonObject{{"active_count", 250}, {"active_total", 15000000}}},
        {"can", QJsonObject{{"create", true}, {"refund", true}}}};
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}

bool adaBaris(UangMukaDesktop &layar, int id) {
    return layar.findChild<QWidget *>(QStringLiteral("dp-baris-%1").arg(id)) != nullptr;
}

} // namespace

int main(int argc, char **argv) {
    bench::AplikasiBench app(argc, argv);
    uji::LayananUji u;
    u.pasang(QStringLiteral("Brenvik POS bench uang muka"));
    u.rute("GET", "/deposits", [](const uji::PermintaanTercatat &p) {
        const int halaman = QUrlQuery(p.kueri).queryItemValue(QStringLiteral("page")).toInt();
        return uji::Jawaban::data(halamanJson(std::max(halaman, 1)));
    });
    UangMukaDesktop layar;
    layar.resize(1366, 800);
    layar.show();
    if (!QTest::qWaitForWindowExposed(&layar))
        return 1;
    auto *lagi = layar.findChild<QAbstractButton *>(QStringLiteral("dp-muat-lagi"));
    std::vector<double> semua, terakhir;
    for (int r = 0; r < 3; ++r) {
        // A fresh first page: another filter, then back.
        if (r > 0) {
            for (const char *chip : {"dp-filter-semua", "dp-filter-active"})
                layar.findChild<QAbstractButton *>(QLatin1String(chip))->click();
        }
        if (!QTest::qWaitFor([&] { return adaBaris(layar, 1) && !adaBaris(layar, 26) &&
                                          lagi->isVisible(); }, 10000))
            return 1;
        for (int h = 2; h <= jumlahDp / perHalaman; ++h) {
            // At the foot of the list, where the button is.
            layar.verticalScrollBar()->setValue(layar.verticalScrollBar()->maximum());
            QCoreApplication::processEvents();
            const int akhir = h * perHalaman;
            // The button first: it is disabled while the page loads, and a look-up by name
            // walks the whole list on every turn of the loop, a cost that grows with the list.
            if (!bench::ukur(semua, layar.widget(), [&] { lagi->click(); },
                      [&] { return lagi->isEnabled() && adaBaris(layar, akhir); }))
                return 1;
            if (h == jumlahDp / perHalaman)
                terakhir.push_back(semua.back());
        }
    }
    bench::laporkan("server: muat lebih banyak -> tergambar (s.d. 500)", semua);
    bench::laporkan("server: halaman ke-20 (475 -> 500 baris)", terakhir);
    return 0;
}
