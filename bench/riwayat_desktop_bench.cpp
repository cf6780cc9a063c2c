// The history screen on the offscreen platform. In design mode, over 2,000 sales in
// the shared list: a filter chip and a search to the repainted table. Then against the
// loopback server holding 2,000 sales of the range, in pages of 50 (5 lines each, one
// in ten with a return): a reload to the painted table, a chip click to the repaint, a
// row click to the painted panel of a 40-line sale with 3 returns, and paging through
// all 40 pages; and a click on "Void" (a 5-line sale)
// and on "Retur" (the 40-line sale) to the dialog's first painted frame. Median and
// slowest of each.

#include "aplikasi_bench.h"
#include "buka_dialog.h"
#include "data/api/riwayat_api.h"
#include "data/keadaan/transaksi_state.h"
#include "models/pengguna.h"
#include "screens/riwayat/riwayat_desktop.h"
#include "support/layanan_uji.h"
#include "theme/app_theme.h"
#include "ukur_cat.h"
#include "widgets/footer_halaman.h"

#include <QAbstractButton>
#include <QApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QUrlQuery>
#include <vector>

namespace {

// Together with perHalaman this gives the 40 pages of the paging rounds. That loop divides one by
// the other, so keep jumlahNota a multiple of perHalaman or the last, shorter page goes
// unmeasured.
constexpr int jumlahNota = 2000;
constexpr int perHalaman = 50;

using bench::laporkan;
using bench::ukur;

// Every code has the same length, TRX-100000 to TRX-101999, so none is a prefix of another and a
// search for a full code cannot match a second sale's code.
QString kodeNota(int i) {
    return QStringLiteral("TRX-%1").arg(100000 + i);
}

Transaksi notaLokal(int i) {
    QList<ItemNota> items;
    for (int b = 0; b < 5; ++b)
        items.append({.nama = QStringLiteral("Part %1").arg(b), .harga = 10000 + b, .qty = 1});
    Transaksi t{.kode = kodeNota(i),
                .waktu = QDateTime::currentDateTime(),
                .pelanggan = QStringLiteral("Pelanggan %1").arg(i % 97),
                .items = items,
                .total = nota_hitung::hitungNota(items, 11)};
    // Consecutive sales cycle through the values 0 to 4.
    t.pembayaran.metode = static_cast<MetodeBayar>(i % 5);
    return t;
}

// `retur` must not exceed `baris`, because return r points at line r through item_index. Line ids
// stay unique up to 100 lines a sale: sale 0 with 40 lines takes 0 to 39, sale 1 starts at 100.
QJsonObject notaJson(int i, int baris, int retur) {
    QJsonArray items;
    for (int b = 0; b < baris; ++b)
        items.append(QJsonObject{{"id", i * 100 + b}, {"name", QStringLiteral("Part %1").arg(b)},
                                 {"type", b % 3 ? "part" : "jasa"}, {"price", 10000 + b},
                                 {"qty", 1}});
    QJsonArray returns;
    for (int r = 0; r < retur; ++r)
        returns.append(QJsonObject{
            {"code", QStringLiteral("RET-%1-%2").arg(i).arg(r)},
            {"net_amount", 10000},
            {"items", QJsonArray{QJsonObject{
                          {"item_index", r}, {"name", "Part"}, {"price", 10000}, {"qty", 1}}}}});
    return {{"id", i},
            {"code", kodeNota(i)},
            {"created_at", "2026-12-15T09:30:00"},
            {"customer", QStringLiteral("Pelanggan %1").arg(i % 97)},
            {"items", items},
            {"total", 55000},
            {"payment", QJsonObject{{"method", "cash"}, {"tendered", 60000}}},
            {"returns", returns}};
}

// The widget whose paints ukur counts. It is looked up again for each round, and ukur uses it at
// once, so the table must exist before the action runs.
QWidget *barisTabel(RiwayatDesktop &layar) {
    return layar.findChild<QWidget *>(QStringLiteral("baris-tabel"));
}

bool adaBaris(RiwayatDesktop &layar, const QString &kode) {
    return layar.findChild<QWidget *>(QStringLiteral("baris-") + kode) != nullptr;
}

QAbstractButton *tombol(RiwayatDesktop &layar, const QString &nama) {
    return layar.findChild<QAbstractButton *>(nama);
}

int desain() {
    QList<Transaksi> daftar;
    for (int i = 0; i < jumlahNota; ++i)
        daftar.append(notaLokal(i));
    // The shared list is filled before the screen is built, so its first table already holds the
    // sales.
    transaksi_state::daftarTransaksi().setel(daftar);
    RiwayatDesktop layar(Pengguna{.nama = QStringLiteral("Rina")});
    layar.resize(1400, 900);
    layar.show();
    if (!QTest::qWaitForWindowExposed(&layar))
        return 1;
    std::vector<double> chip, cari;
    for (int r = 0; r < 21; ++r) {
        // Odd rounds go back to filter-0 and even rounds walk through 1 to 5, so each click
        // changes the filter: r = 0 gives 1, r = 1 gives 0, r = 8 gives 5, r = 10 gives 1 again.
        const QString nama = QStringLiteral("filter-%1").arg(r % 2 ? 0 : 1 + r / 2 % 5);
        // The condition holds at once, so ukur asks for an update after the first turn of the
        // event loop and the round ends with the paint that follows.
        if (!ukur(chip, barisTabel(layar), [&] { tombol(layar, nama)->click(); }, [] { return true; }))
            return 1;
    }
    // The last chip round, r = 20, leaves filter-1 selected; the searches start from filter-0.
    tombol(layar, QStringLiteral("filter-0"))->click();
    auto *medan = layar.findChild<QLineEdit *>(QStringLiteral("kolom-cari-medan"));
    for (int r = 0; r < 21; ++r) {
        const QString kode = kodeNota(r * 37);
        // Clearing the field and typing all ten characters are both inside the measured time, so
        // any work the screen does per keystroke counts.
        if (!ukur(cari, barisTabel(layar), [&] {
                medan->clear();
                QTest::keyClicks(medan, kode);
            }, [&] { return adaBaris(layar, kode); }))
            return 1;
    }
    laporkan("desain: chip -> tabel tergambar", chip);
    laporkan("desain: cari kode -> tabel tergambar", cari);
    return 0;
}

// The void and the return dialog, each opened from the panel of the sale it applies to.
int dialogPanel(RiwayatDesktop &layar) {
    const struct {
        int nota;
        const char *tombol;
        const char *nama;
    } dialog[] = {{1, "void", "server: klik void -> dialog tergambar"},
                  {0, "retur", "server: klik retur 40 baris -> dialog tergambar"}};
    for (const auto &d : dialog) {
        QTest::mouseClick(layar.findChild<QWidget *>(QStringLiteral("baris-") + kodeNota(d.nota)),
                          Qt::LeftButton, {}, {20, 10});
        QAbstractButton *b = nullptr;
        // The panel may still show the previous sale, so its code label is compared before the
        // button is accepted. `b` is looked up again on every turn and so belongs to the panel
        // that passed the check.
        if (!QTest::qWaitFor(
                [&] {
                    const auto *p = layar.findChild<QWidget *>(QStringLiteral("panel-detail"));
                    const auto *k = p ? p->findChild<QLabel *>(QStringLiteral("kode")) : nullptr;
                    b = p ? p->findChild<QAbstractButton *>(QLatin1String(d.tombol)) : nullptr;
                    return k && k->text() == kodeNota(d.nota) && b && b->isVisible();
                },
                10000) ||
            !bench::laporBukaDialog(d.nama, 21, &layar,
                                    [b](int) { QTest::mouseClick(b, Qt::LeftButton); }))
            return 1;
    }
    return 0;
}

int server() {
    uji::LayananUji u;
    u.sekarang = QDateTime(QDate(2026, 12, 15), QTime(10, 0));
    u.pasang(QStringLiteral("Brenvik POS bench riwayat"));
    // Only the page and its size are read, so every filter chip gets the same sales back. Page 2
    // of 50 gives sales 50 to 99.
    u.rute("GET", "/sales", [](const uji::PermintaanTercatat &p) {
        const QUrlQuery q(p.kueri);
        const int halaman = q.queryItemValue(QStringLiteral("page")).toInt();
        const int ukuran = q.queryItemValue(QStringLiteral("page_size")).toInt();
        QJsonArray rows;
        for (int i = (halaman - 1) * ukuran; i < std::min(halaman * ukuran, jumlahNota); ++i)
            rows.append(i == 0 ? notaJson(i, 40, 3) : notaJson(i, 5, i % 10 == 0 ? 1 : 0));
        const QJsonObject o{{"rows", rows}, {"total", jumlahNota}};
        return uji::Jawaban::data(QJsonDocument(o).toJson(QJsonDocument::Compact));
    });
    // Declared after the server, the screen is destroyed before it.
    RiwayatDesktop layar(Pengguna{.nama = QStringLiteral("Rina")});
    layar.resize(1400, 900);
    layar.show();
    if (!QTest::qWaitForWindowExposed(&layar))
        return 1;
    auto *footer = layar.findChild<FooterHalaman *>();
    Q_EMIT footer->ukuranDipilih(perHalaman);
    // The flag does not tell which rows are on screen, so waits for a particular page or sale pair
    // it with adaBaris.
    const auto termuat = [] { return !riwayat_api::keadaanRiwayat().nilai().memuat; };
    // The rounds start from the page of that size, not while it is still loading.
    if (!QTest::qWaitFor([&] { return termuat() && adaBaris(layar, kodeNota(perHalaman - 1)); },
                         10000))
        return 1;
    std::vector<double> muat, chip, panel, halaman;
    // A reload brings back the same rows, so only the loading flag can mark its end. The click has
    // to raise that flag within the first turn of the event loop, or the round ends early.
    for (int r = 0; r < 21; ++r)
        if (!ukur(muat, barisTabel(layar), [&] { tombol(layar, "muat-ulang")->click(); }, termuat))
            return 1;
    for (int r = 0; r < 21; ++r) {
        const QString nama = QStringLiteral("filter-%1").arg(r % 2 ? 0 : 1);
        if (!ukur(chip, barisTabel(layar), [&] { tombol(layar, nama)->click(); }, [&] {
                return termuat() && adaBaris(layar, kodeNota(0));
            }))
            return 1;
    }
    QWidget *wadahPanel = nullptr;
    for (int r = 0; r < 21; ++r) {
        // Sale 0 with 40 lines gets 11 of the 21 rounds and sale 1 with 5 lines gets 10. If the
        // long sale is the slower one, the median is therefore its quickest round.
        const QString kode = kodeNota(r % 2 ? 1 : 0);
        QWidget *baris = layar.findChild<QWidget *>(QStringLiteral("baris-") + kode);
        // Paints are counted on the top-level window, taken once from the first row, while the row
        // itself is looked up each round.
        wadahPanel = wadahPanel ? wadahPanel : baris->window();
        if (!ukur(panel, wadahPanel, [&] { QTest::mouseClick(baris, Qt::LeftButton, {}, {20, 10}); },
                  [&] {
                      const auto *p = layar.findChild<QWidget *>(QStringLiteral("panel-detail"));
                      const auto *k = p ? p->findChild<QLabel *>(QStringLiteral("kode")) : nullptr;
                      return k && k->text() == kode;
                  }))
            return 1;
    }
    for (int h = 1; h <= jumlahNota / perHalaman; ++h) {
        // The first sale of a page is on no other page, so its row proves the page has changed: h
        // = 40 waits for sale 1950, TRX-101950.
        const QString pertama = kodeNota((h - 1) * perHalaman);
        if (!ukur(halaman, barisTabel(layar), [&] { Q_EMIT footer->halamanDipilih(h); },
                  [&] { return termuat() && adaBaris(layar, pertama); }))
            return 1;
    }
    // Printed only after all four groups succeed; a timeout in any of them ends the run without
    // these lines.
    laporkan("server: muat ulang -> tabel tergambar", muat);
    laporkan("server: chip -> tabel tergambar", chip);
    laporkan("server: klik baris -> panel tergambar", panel);
    laporkan("server: halaman 1..40 -> tabel tergambar", halaman);
    // Paging ended on page 40, but the dialogs need the rows of sales 0 and 1, which are on page
    // 1.
    Q_EMIT footer->halamanDipilih(1);
    if (!QTest::qWaitFor([&] { return termuat() && adaBaris(layar, kodeNota(1)); }, 10000))
        return 1;
    return dialogPanel(layar);
}

} // namespace

int main(int argc, char **argv) {
    bench::AplikasiBench app(argc, argv);
    // Design mode first: the global client cannot be removed once installed.
    if (const int r = desain())
        return r;
    // By now the design-mode screen is destroyed, and a failure there has already ended the
    // program.
    return server();
}
