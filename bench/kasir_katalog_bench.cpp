// The catalogue grid of the cashier screen on the offscreen platform, with 1,000 parts in
// the catalogue (design mode) and 48 cards per page: scrolling the grid through one page
// in steps of 40 pixels, and paging through all 21 pages with the footer's next button.
// Each step ends when the window has painted it. Median and slowest step of each.

#include "data/keadaan/stok_state.h"
#include "models/pengguna.h"
#include "screens/kasir/kasir_desktop.h"
#include "screens/kasir/kasir_katalog.h"
#include "statistik.h"
#include "theme/app_theme.h"
#include "widgets/footer_halaman.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

// At 48 cards a page, 1000 parts fill 20 whole pages and a last one of 40 cards, which makes the
// 21 pages.
constexpr int jumlahPart = 1000;
constexpr int langkahGulir = 40;
constexpr int putaran = 5;

// The values depend on `i` alone, so each run shows the same cards. Stock runs from 0 to 8 against
// a minimum of 2, which mixes empty, low and well-stocked parts on every full page.
QList<PartStok> partBanyak() {
    const QStringList kategori{QStringLiteral("Oli & cairan"), QStringLiteral("Rem"),
                               QStringLiteral("Kelistrikan"),  QStringLiteral("Filter"),
                               QStringLiteral("Ban"),          QStringLiteral("Transmisi")};
    QList<PartStok> part;
    for (int i = 1; i <= jumlahPart; ++i)
        part.append({.id = QStringLiteral("p%1").arg(i),
                     .kode = QStringLiteral("PRT-%1").arg(i, 4, 10, QLatin1Char('0')),
                     .nama = QStringLiteral("Suku cadang nomor %1 untuk motor dan mobil").arg(i),
                     .merek = QStringLiteral("Kampora"),
                     .kategori = kategori[i % kategori.size()],
                     .rak = QStringLiteral("A1"),
                     .stok = i % 9,
                     .stokMin = 2,
                     .hargaBeli = 8000 + 50 * i,
                     .hargaJual = 10000 + 75 * i});
    return part;
}

Pengguna penggunaKasir() {
    return {.nama = QStringLiteral("Rina Kasir"),
            .peran = Peran::kasir,
            .izin = QSet<QString>{QStringLiteral("kasir.read"), QStringLiteral("kasir.create")}};
}

// Runs a step and lets the window paint it; milliseconds.
double ukur(const std::function<void()> &langkah) {
    QElapsedTimer t;
    t.start();
    langkah();
    // Without these two calls the time would cover the handler alone: a changed widget only asks
    // for a repaint, which is carried out when events are delivered.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    return t.nsecsElapsed() / 1e6;
}

// `ms` must hold at least one step, since the result of max_element is read without a check.
void cetak(const char *apa, std::vector<double> ms) {
    const double paling = *std::max_element(ms.begin(), ms.end());
    std::printf("%-44s %5zu langkah: median %7.3f ms, paling lama %7.3f ms\n", apa, ms.size(),
                bench::median(ms), paling);
    bench::ringkasInteraksi(apa, ms);
}

} // namespace

int main(int argc, char **argv) {
    QApplication app(argc, argv);
    AppTheme::pasang();
    stok_state::daftarPart().setel(partBanyak());

    QWidget jendela;
    jendela.resize(1366, 768);
    auto *layar = new KasirDesktop(penggunaKasir(), {}, {}, &jendela);
    layar->setGeometry(jendela.rect());
    jendela.show();
    // A window not yet exposed does not paint, so steps timed before this point would leave out
    // the painting.
    if (!QTest::qWaitForWindowExposed(&jendela))
        return 1;
    PanelKatalog *panel = layar->panelKatalog();
    panel->findChild<QAbstractButton *>(QStringLiteral("katalog-tab-part"))->click();
    auto *footer = panel->findChild<FooterHalaman *>();
    footer->findChild<QAbstractButton *>(QStringLiteral("ukuran-48"))->click();
    // Lets the 48-card page be filled and laid out before the scroll range is read.
    QTest::qWait(100);
    auto *gulir = panel->findChild<QScrollArea *>(QStringLiteral("katalog-kisi-item"));
    QScrollBar *batang = gulir->verticalScrollBar();
    const int halaman = footer_halaman::jumlahHalaman(footer->isi().total, 48);
    std::printf("katalog: %d item, %d halaman, gulir 0..%d px\n", footer->isi().total, halaman,
                batang->maximum());

    std::vector<double> gulirMs;
    for (int r = 0; r < putaran; ++r) {
        // Starts at 40 because the bar already stands at the top, and setting an unchanged value
        // would scroll nothing. With a maximum of 1010 the way down ends at 1000 and the way up
        // runs from 970 to 10.
        for (int v = langkahGulir; v <= batang->maximum(); v += langkahGulir)
            gulirMs.push_back(ukur([&] { batang->setValue(v); }));
        for (int v = batang->maximum() - langkahGulir; v >= 0; v -= langkahGulir)
            gulirMs.push_back(ukur([&] { batang->setValue(v); }));
    }
    cetak("gulir kisi 48 kartu, 40 px per langkah", gulirMs);

    std::vector<double> halamanMs;
    QAbstractButton *berikut =
        footer->findChild<QAbstractButton *>(QStringLiteral("halaman-berikutnya"));
    for (int r = 0; r < putaran; ++r) {
        // Page 1 is already showing, so 21 pages give 20 clicks a round and 100 over the five
        // rounds.
        for (int h = 2; h <= halaman; ++h)
            halamanMs.push_back(ukur([&] { berikut->click(); }));
        // The way back to page 1 is painted through `ukur` too, but its time is dropped: it is not
        // a click on the next button.
        ukur([&] { footer->findChild<QAbstractButton *>(QStringLiteral("halaman-1"))->click(); });
    }
    cetak("halaman berikutnya, 48 kartu diisi ulang", halamanMs);
    // Every round ends on page 1, so any other page here means that the clicks did not lead where
    // the figures assume.
    return footer->isi().halaman == 1 ? 0 : 1;
}
