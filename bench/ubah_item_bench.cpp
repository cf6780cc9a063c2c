// The edit-items dialog of a 150-line work order on the offscreen platform, in design
// mode (the sample catalogue): one tap on a catalogue row that appends a new line, to
// that line painted at the end of the scrolled list; and one "Tambah" stepper press on
// a line, to its quantity painted again. Median and slowest of each.

#include "aplikasi_bench.h"
#include "data/contoh/mock_kasir.h"
#include "models/work_order.h"
#include "screens/work_order/dialog_ubah_item.h"
#include "theme/app_theme.h"
#include "ukur_cat.h"
#include "utils/frt.h"
#include "utils/tugas.h"
#include "widgets/dialog_standar.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QLabel>
#include <QScrollArea>
#include <QTest>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

using bench::laporkan;

constexpr int jumlahBaris = 150;

// Work-order lines none of which is in the sample catalogue, so every tap there adds one.
WorkOrder wo150() {
    WorkOrder wo{.kode = QStringLiteral("WO-0001"),
                 .pelanggan = QStringLiteral("Pelanggan"),
                 .tahap = TahapWo::dikerjakan,
                 .jenisKendaraan = QStringLiteral("mobil")};
    for (int j = 0; j < jumlahBaris; ++j)
        wo.items.append({.nama = QStringLiteral("Baris %1").arg(j),
                         .jenis = j % 3 ? JenisItem::part : JenisItem::jasa,
                         .qty = 1,
                         .harga = 10000 + j,
                         .id = 1000 + j});
    return wo;
}

template <typename T = QWidget> T *cari(QWidget *akar, const QString &nama) {
    return akar ? akar->findChild<T *>(nama) : nullptr;
}

// Runs `aksi`, then spins until `siap` holds; the milliseconds, or none past 10 s.
bool ukur(std::vector<double> &hasil, bench::CatatCat &cat, const std::function<void()> &aksi,
          const std::function<bool()> &siap) {
    cat.tergambar.clear();
    QElapsedTimer t;
    t.start();
    aksi();
    QDeadlineTimer batas(10000);
    while (!siap()) {
        if (batas.hasExpired())
            return false;
        QCoreApplication::processEvents();
    }
    hasil.push_back(t.nsecsElapsed() / 1e6);
    return true;
}

} // namespace

int main(int argc, char **argv) {
    bench::AplikasiBench app(argc, argv);
    QWidget jendela;
    jendela.resize(1366, 800);
    jendela.show();
    if (!QTest::qWaitForWindowExposed(&jendela))
        return 1;
    bench::CatatCat cat;
    app.installEventFilter(&cat);
    const QString entri =
        QStringLiteral("ubah-item-katalog-") + mock_kasir::jasaContoh().first().nama;
    std::vector<double> tambahKatalog, stepper;
    for (int r = 0; r < 21; ++r) {
        auto selesai = std::make_shared<bool>(false);
        tugas::jalankan([](QWidget *k, std::shared_ptr<bool> s) -> QCoro::Task<void> {
            co_await dialog_ubah_item::tampilkanUbahItem(k, wo150());
            *s = true;
        }(&jendela, selesai));
        QWidget *d = nullptr;
        if (!QTest::qWaitFor([&] {
                d = dialog_standar::isiTeratas(&jendela);
                return cari(d, entri) && cari(d, QStringLiteral("ubah-item-tambah-149"));
            }))
            return 1;
        QTest::qWait(50);

        // A tap on a catalogue row: a 151st line, painted where the list scrolled to.
        const QString baru = QStringLiteral("ubah-item-tambah-%1").arg(jumlahBaris);
        if (!ukur(tambahKatalog, cat,
                  [&] { QTest::mouseClick(cari(d, entri), Qt::LeftButton, {}, {30, 10}); },
                  [&] {
                      auto *t = cari(d, baru);
                      return t && cat.tergambar.contains(t);
                  }))
            return 1;

        // A stepper press on a line in view.
        const int i = (r * 7) % jumlahBaris;
        auto *plus = cari<QAbstractButton>(d, QStringLiteral("ubah-item-tambah-%1").arg(i));
        QWidget *baris = plus->parentWidget();
        cari<QScrollArea>(d, QStringLiteral("ubah-item-baris"))->ensureWidgetVisible(baris);
        QTest::qWait(20);
        auto *qty = baris->findChild<QLabel *>(QStringLiteral("qty"));
        const QString harap = frt::qtyTeks(i % 3 ? 2 : 1.1);
        if (!ukur(stepper, cat, [&] { QTest::mouseClick(plus, Qt::LeftButton); },
                  [&] { return qty->text() == harap && cat.tergambar.contains(qty); }))
            return 1;

        QTest::mouseClick(cari<QAbstractButton>(d, QStringLiteral("ubah-item-batal")),
                          Qt::LeftButton);
        if (!QTest::qWaitFor([&] { return *selesai; }))
            return 1;
    }
    laporkan("ubah item 150 baris: ketuk katalog -> baris baru tergambar", tambahKatalog);
    laporkan("ubah item 150 baris: tombol tambah -> qty tergambar", stepper);
    return 0;
}
