// The purchase list and the purchase dialog in design mode on the offscreen platform, over
// 1,000 sample purchases: a page of 50 rows from the footer's click to the rows painted,
// each status chip, and a search from the moment its pause ends; a click on a purchase of
// 20 lines to its dialog painted with the lines; and in a purchase of 100 lines, one key in
// "Ongkos kirim" to the total painted anew.

#include "aplikasi_bench.h"
#include "buka_dialog.h"
#include "data/api/pembelian_api.h"
#include "data/api/sesi.h"
#include "hitung_cat.h"
#include "screens/pembelian/dialog_pembelian.h"
#include "screens/pembelian/pembelian_desktop.h"
#include "statistik.h"
#include "theme/app_theme.h"
#include "utils/format.h"
#include "utils/tugas.h"
#include "widgets/dialog_standar.h"
#include "widgets/footer_halaman.h"
#include "widgets/kolom_cari.h"

#include <QAbstractButton>
#include <algorithm>
#include <QApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

using bench::HitungCat;

// Blocks until `tugas` finishes while still running the event loop the task may depend on. The
// inner coroutine takes its task and result slot as parameters, since captures would vanish with
// the temporary lambda; the reference to `hasil` stays valid because this function does not return
// before it is filled.
template <typename T> T tungguSelesai(QCoro::Task<T> tugas) {
    std::optional<T> hasil;
    [](QCoro::Task<T> t, std::optional<T> &h) -> QCoro::Task<void> {
        h = co_await std::move(t);
    }(std::move(tugas), hasil);
    while (!hasil)
        QCoreApplication::processEvents();
    return *hasil;
}

// The same wait for a task without a value, so a flag marks the end instead of a filled optional.
void tunggu(QCoro::Task<void> tugas) {
    bool selesai = false;
    [](QCoro::Task<void> t, bool &s) -> QCoro::Task<void> {
        co_await std::move(t);
        s = true;
    }(std::move(tugas), selesai);
    while (!selesai)
        QCoreApplication::processEvents();
}

// Saves the purchases one after another, each wait ending before the next begins. Indexes
// divisible by 3 also get a proof file and are then posted, in that order: of 1000, that makes 334
// posted and 666 left as drafts. Store names repeat after 37.
void isiContoh(int n) {
    const auto repo = pembelian_api::pembelianRepo();
    for (int i = 0; i < n; ++i) {
        const FormPembelian f{.namaToko = QStringLiteral("Toko %1").arg(i % 37),
                              .sumberDana = QStringLiteral("pribadi"),
                              .barang = {{.idPart = 1, .nama = QStringLiteral("Oli"), .qty = 1,
                                          .hargaBeli = 45000 + i}}};
        const qint64 id = tungguSelesai(repo->simpanDraf(std::nullopt, f)).id;
        if (i % 3 == 0) {
            tunggu(repo->unggahBukti(id, {}, QStringLiteral("nota.jpg")));
            tunggu(repo->posting(id, false));
        }
    }
}

QList<BarisBelanja> barangContoh(int n) {
    QList<BarisBelanja> barang;
    for (int i = 0; i < n; ++i)
        barang.append({.idPart = i % 2 ? std::optional<qint64>(i) : std::nullopt,
                       .nama = QStringLiteral("Barang %1").arg(i),
                       .idSatuan = 1,
                       .satuan = QStringLiteral("pcs"),
                       .qty = 1 + i % 5,
                       .hargaBeli = 1000 + 17 * i});
    return barang;
}

// Saves one draft and returns its id, which the caller uses to find its row or to open it
// directly.
qint64 simpanContoh(const QString &toko, int baris) {
    return tungguSelesai(pembelian_api::pembelianRepo()->simpanDraf(
        std::nullopt, {.namaToko = toko, .idAkun = 1, .barang = barangContoh(baris)})).id;
}

// Needs at least one round, because the slowest is read through the iterator max_element returns.
void cetak(const char *nama, const std::vector<double> &putaran) {
    std::printf("%-44s %8.2f ms (median) %8.2f ms (terlama)\n", nama, bench::median(putaran),
                *std::max_element(putaran.begin(), putaran.end()));
    bench::ringkasInteraksi(nama, putaran);
}

// Runs `aksi` 21 times and reports how long each took until `w` was painted afterwards.
void ukur(const char *nama, QWidget *w, const std::function<void(int)> &aksi) {
    HitungCat cat;
    w->installEventFilter(&cat);
    std::vector<double> putaran;
    for (int r = 0; r < 21; ++r) {
        // The count is taken before the action, so a paint that happens inside `aksi` itself also
        // ends the round.
        const int sebelum = cat.jumlah;
        QElapsedTimer t;
        t.start();
        aksi(r);
        // A round without a paint ends after 5 seconds and goes into the results with that time.
        QDeadlineTimer batas(5000);
        while (cat.jumlah == sebelum && !batas.hasExpired())
            QCoreApplication::processEvents();
        putaran.push_back(t.nsecsElapsed() / 1e6);
    }
    w->removeEventFilter(&cat);
    cetak(nama, putaran);
}

} // namespace

int main(int argc, char **argv) {
    bench::AplikasiBench app(argc, argv);
    sesi::penggunaAktif().setel(Pengguna{.nama = QStringLiteral("Dewi")});
    // Filled before the page is built, so the page starts with the whole list behind it.
    isiContoh(1000);

    PembelianDesktop layar(Pengguna{.nama = QStringLiteral("Dewi")});
    dialog_standar::jadikanInang(&layar);
    layar.resize(1366, 800);
    layar.show();
    if (!QTest::qWaitForWindowExposed(&layar))
        return 1;
    // Lets the window's first paints pass, so they do not end the first measured round early.
    QTest::qWait(50);
    auto *footer = layar.findChild<FooterHalaman *>();
    auto *baris = layar.findChild<QWidget *>(QStringLiteral("baris-pembelian"));
    // The signal is emitted by hand in place of a user's choice, and the switch to 50 rows settles
    // before any timing.
    Q_EMIT footer->ukuranDipilih(50);
    QTest::qWait(50);

    // At 50 rows a page, 1000 purchases fill 20 pages: round 0 asks for page 1, round 19 for page
    // 20, and round 20 for page 1 again.
    ukur("1000 pembelian: halaman 50 baris", baris,
         [&](int r) { Q_EMIT footer->halamanDipilih(r % 20 + 1); });
    const QStringList chip{QStringLiteral("chip-draft"), QStringLiteral("chip-posted"),
                           QStringLiteral("chip-semua")};
    for (const QString &c : chip) {
        auto *t = layar.findChild<QAbstractButton *>(c);
        ukur(qPrintable(QStringLiteral("1000 pembelian: ") + c), baris, [&](int) { t->click(); });
    }
    auto *cari = layar.findChild<KolomCari *>();
    // Emitting the search signal directly leaves the typing pause out of the time. The text
    // differs from one round to the next, running from "toko 0" to "toko 9" and starting over.
    ukur("1000 pembelian: cari sejak jeda habis", baris, [&](int r) {
        const QString teks = QStringLiteral("toko %1").arg(r % 10);
        cari->medan()->setText(teks);
        Q_EMIT cari->cariDiminta(teks);
    });

    // The one purchase of that store, found by a search.
    const QString dua = QStringLiteral("pembelian-%1").arg(simpanContoh(QStringLiteral("Dua Puluh"), 20));
    cari->medan()->setText(QStringLiteral("dua puluh"));
    Q_EMIT cari->cariDiminta(QStringLiteral("dua puluh"));
    QWidget *barisDua = nullptr;
    // The row is looked up again on each poll because it appears only once the search result is
    // shown; the null check has to come before isVisible.
    if (!QTest::qWaitFor([&] { return (barisDua = baris->findChild<QWidget *>(dua)) && barisDua->isVisible(); }, 5000))
        return 1;
    // The lookup gives null until the first line's row exists, so a dialog frame without lines can
    // be told from one with them.
    if (!bench::laporBukaDialog(
            "pembelian 20 baris: klik baris -> dialog tergambar", 21, &layar,
            [barisDua](int) { QTest::mouseClick(barisDua, Qt::LeftButton); },
            [](QWidget *isi) { return isi->findChild<QWidget *>(QStringLiteral("baris-barang-0")); }))
        return 1;

    const qint64 id = simpanContoh(QStringLiteral("Besar"), 100);
    // The widget and the id are passed as parameters so that the coroutine keeps its own copies
    // after the lambda is gone. Main does not await the dialog but goes on to poll for its
    // contents.
    tugas::jalankan([](QWidget *w, qint64 id) -> QCoro::Task<void> {
        co_await dialog_pembelian::tampilkanPembelian(w, id);
    }(&layar, id));
    // Open with all its lines: the rows its first frame does not show follow that frame.
    QLineEdit *ongkir = nullptr;
    QDeadlineTimer batas(5000);
    // Rows are numbered from 0, so 99 is the last of the 100 lines.
    while (!(ongkir = layar.findChild<QLineEdit *>(QStringLiteral("ongkos-kirim"))) ||
           !ongkir->isVisible() ||
           !layar.findChild<QWidget *>(QStringLiteral("baris-barang-99"))) {
        if (batas.hasExpired())
            return 1;
        QCoreApplication::processEvents();
    }
    QTest::qWait(50);
    ongkir->setFocus();
    // This round ends when the new total is set and the event queue, the repaint
    // included, has been worked off.
    auto *total = layar.findChild<QLabel *>(QStringLiteral("total-belanja"));
    std::vector<double> putaran;
    for (int r = 0; r < 21; ++r) {
        // Keeps the amount short over the 21 rounds. Clearing comes before the old total is read
        // and the clock started, so neither its cost nor its change of the total counts.
        if (ongkir->text().size() >= 6)
            ongkir->clear();
        const QString sebelum = total->text();
        QElapsedTimer t;
        t.start();
        // Types the digits 1 to 9 in turn, never 0: a zero in an empty field would add nothing to
        // the total, and the wait below ends only when the total's text changes.
        QTest::keyClick(ongkir, char('1' + r % 9));
        while (total->text() == sebelum)
            QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        putaran.push_back(t.nsecsElapsed() / 1e6);
    }
    cetak("pembelian 100 baris: tombol ongkos kirim", putaran);
    return 0;
}
