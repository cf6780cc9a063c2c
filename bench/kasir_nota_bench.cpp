// The bill panel of the cashier screen on the offscreen platform: the time from one
// quantity change (NotaDraft::tambahLangkah / kurangiLangkah) to the totals label painted
// with the new total, on bills of 20 and 200 lines. The rows are updated in place, so the
// time should grow no more than linearly with the lines. Also the time to fill the bill
// line by line, each added line redrawing the panel once. And on the bill of 20 lines, a
// click on "Bayar" to the payment dialog's first painted frame.

#include "aplikasi_bench.h"
#include "buka_dialog.h"
#include "data/keadaan/nota_draft.h"
#include "hitung_cat.h"
#include "models/pengguna.h"
#include "screens/kasir/kasir_desktop.h"
#include "statistik.h"
#include "theme/app_theme.h"
#include "utils/format.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QEvent>
#include <QLabel>
#include <QTest>
#include <QWidget>
#include <cstdio>
#include <vector>

namespace {

using bench::HitungCat;

Pengguna penggunaKasir() {
    const QStringList izin{QStringLiteral("kasir.read"), QStringLiteral("kasir.create"),
                           QStringLiteral("kasir.update")};
    return {.nama = QStringLiteral("Rina Kasir"),
            .peran = Peran::kasir,
            .izin = QSet<QString>(izin.begin(), izin.end()),
            .id = 7};
}

void isiNota(NotaDraft &nota, int n) {
    for (int i = 0; i < n; ++i) {
        const bool jasa = i % 3 == 0;
        nota.tambahManual(12500 + 137 * i, jasa ? JenisItem::jasa : JenisItem::part,
                          QStringLiteral("Baris %1").arg(i), jasa ? 1.0 : 2.0);
        if (i % 4 == 0)
            nota.setDiskonBaris(i, ModeDiskon::persen, 5);
    }
}

bool tungguCat(const QLabel *total, const HitungCat &cat, int sebelum, const QString &harap) {
    QDeadlineTimer batas(5000);
    while (!(total->text() == harap && cat.jumlah > sebelum)) {
        if (batas.hasExpired())
            return false;
        QCoreApplication::processEvents();
    }
    return true;
}

} // namespace

int main(int argc, char **argv) {
    bench::AplikasiBench app(argc, argv);
    for (const int n : {20, 200}) {
        // The window hosts the dialogs beside the screen, as the program's content area does.
        QWidget jendela;
        jendela.resize(1366, 768);
        KasirDesktop layar(penggunaKasir(), {}, {}, &jendela);
        layar.resize(jendela.size());
        jendela.show();
        if (!QTest::qWaitForWindowExposed(&jendela))
            return 1;
        NotaDraft &nota = layar.draft();
        QElapsedTimer isi;
        isi.start();
        isiNota(nota, n);
        const double msIsi = isi.nsecsElapsed() / 1e6;
        QTest::qWait(50);

        auto *total = layar.findChild<QLabel *>(QStringLiteral("label-total"));
        HitungCat cat;
        total->installEventFilter(&cat);
        std::vector<double> putaran;
        for (int r = 0; r < 41; ++r) {
            // A different line each pair of rounds; up then down, so the bill stays the same.
            const int i = (r / 2 * 7) % n;
            const int sebelum = cat.jumlah;
            QElapsedTimer t;
            t.start();
            if (r % 2 == 0)
                nota.tambahLangkah(i);
            else
                nota.kurangiLangkah(i);
            if (!tungguCat(total, cat, sebelum, format::rupiah(nota.total().total)))
                return 1;
            putaran.push_back(t.nsecsElapsed() / 1e6);
        }
        std::printf("nota %3d baris: ubah qty -> total tergambar %7.2f ms (median), "
                    "isi baris demi baris %8.1f ms\n",
                    n, bench::median(putaran), msIsi);
        bench::ringkasInteraksi("nota " + std::to_string(n) + " baris: ubah qty -> total tergambar",
                                putaran);
        if (n == 20) {
            auto *bayar = layar.findChild<QAbstractButton *>(QStringLiteral("tombol-bayar"));
            if (!bench::laporBukaDialog("nota 20 baris: klik bayar -> dialog pembayaran tergambar",
                                        21, &layar, [bayar](int) { QTest::mouseClick(bayar, Qt::LeftButton); }))
                return 1;
        }
    }
    return 0;
}
