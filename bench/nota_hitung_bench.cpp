// nota_hitung::hitungNota on bills of 10, 100 and 1000 lines: time per call and
// per line, which should stay flat (linear growth).

#include "statistik.h"
#include "utils/nota_hitung.h"

#include <QElapsedTimer>
#include <cstdio>
#include <vector>

namespace {

QList<ItemNota> tagihan(int n) {
    QList<ItemNota> baris;
    for (int i = 0; i < n; ++i) {
        ItemNota b;
        b.nama = QStringLiteral("Baris %1").arg(i);
        b.jenis = i % 3 == 0 ? JenisItem::jasa : JenisItem::part;
        b.harga = 12500 + 137 * i;
        // Services get fractional quantities from 0.1 to 2.5 in tenths, parts whole ones from 1 to
        // 4.
        b.qty = b.jenis == JenisItem::jasa ? 0.1 * (1 + i % 25) : 1 + i % 4;
        if (i % 2 == 0)
            b = b.denganDiskon(i % 4 == 0 ? ModeDiskon::persen : ModeDiskon::rupiah,
                               i % 4 == 0 ? 7.5 : 1500);
        baris.append(b);
    }
    return baris;
}

} // namespace

int main() {
    const DiskonManual diskon{ModeDiskon::persen, 10,           CakupanDiskon::part,
                              std::nullopt,       std::nullopt, std::nullopt};
    qint64 jejak = 0; // keeps the optimiser from dropping the calls
    for (int n : {10, 100, 1000}) {
        const QList<ItemNota> baris = tagihan(n);
        // Gives 20000, 2000 and 200 calls, so a round works through 200000 lines at each size and
        // short bills still run long enough to time.
        const int ulang = 200'000 / n;
        std::vector<double> putaran;
        for (int r = 0; r < 9; ++r) {
            QElapsedTimer t;
            t.start();
            for (int i = 0; i < ulang; ++i)
                jejak += nota_hitung::hitungNota(baris, 11, 5, diskon).total;
            putaran.push_back(t.nsecsElapsed() / 1e3 / ulang);
        }
        const double us = bench::median(putaran);
        std::printf("hitungNota %4d baris: %9.2f us per panggilan, %6.1f ns per baris\n", n, us,
                    us * 1000 / n);
    }
    return jejak == 42 ? 1 : 0;
}
