// The queue board in design mode on the offscreen platform with 600 open work orders: the
// time from one search keystroke (the design-mode search runs at once) to the table
// repainted with the rows of the new search. Alternating keys, so every round changes the
// rows.

#include "aplikasi_bench.h"
#include "data/api/sesi.h"
#include "data/keadaan/wo_state.h"
#include "hitung_cat.h"
#include "screens/work_order/antrean_desktop.h"
#include "statistik.h"
#include "theme/app_theme.h"
#include "widgets/kolom_cari.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QEvent>
#include <QLineEdit>
#include <QTest>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

using bench::HitungCat;

QList<WorkOrder> daftar(int n) {
    const TahapWo tahap[] = {TahapWo::antre, TahapWo::dikerjakan, TahapWo::menungguPart,
                             TahapWo::siapBayar};
    QList<WorkOrder> hasil;
    for (int i = 1; i <= n; ++i)
        hasil.append({.kode = QStringLiteral("WO-%1").arg(i, 4, 10, QLatin1Char('0')),
                      .plat = QStringLiteral("B %1 QA").arg(i),
                      .kendaraan = QStringLiteral("Motor %1").arg(i % 37),
                      .pelanggan = QStringLiteral("Pelanggan %1").arg(i % 91),
                      .keluhan = QStringLiteral("Rem bunyi saat direm mendadak"),
                      .tahap = tahap[i % 4],
                      .waktuMasuk = QDateTime::currentDateTime().addSecs(-60 * i),
                      .items = {{.nama = QStringLiteral("Ganti oli"), .qty = 1, .harga = 30000}}});
    return hasil;
}

// The first row shown carries that code and the table has painted since.
bool tunggu(const AntreanDesktop &papan, const HitungCat &cat, int sebelum, const QString &kode) {
    QDeadlineTimer batas(5000);
    for (;;) {
        for (QAbstractButton *b : papan.findChildren<QAbstractButton *>(QStringLiteral("baris-wo")))
            if (b->isVisible() && b->y() < 5 * 72 && b->text() == kode && cat.jumlah > sebelum)
                return true;
        if (batas.hasExpired())
            return false;
        QCoreApplication::processEvents();
    }
}

} // namespace

int main(int argc, char **argv) {
    bench::AplikasiBench app(argc, argv);
    const Pengguna p{.nama = QStringLiteral("Dewi"), .id = 3};
    sesi::penggunaAktif().setel(p);
    wo_state::daftarWo().setel(daftar(600));
    AntreanDesktop papan(p, [] {});
    papan.resize(1366, 800);
    papan.show();
    if (!QTest::qWaitForWindowExposed(&papan))
        return 1;
    QTest::qWait(100);
    QLineEdit *medan = papan.kolomCari()->medan();
    medan->setFocus();
    QTest::keyClicks(medan, QStringLiteral("WO-0"));
    QTest::qWait(100);
    HitungCat cat;
    QWidget *tabel = papan.findChild<QWidget *>(QStringLiteral("kepala-tabel"))->parentWidget();
    tabel->installEventFilter(&cat);
    std::vector<double> putaran;
    for (int r = 0; r < 41; ++r) {
        // "WO-01" then back to "WO-0": the first row moves between WO-0100 and WO-0001.
        const bool ketik = r % 2 == 0;
        const int sebelum = cat.jumlah;
        QElapsedTimer t;
        t.start();
        if (ketik)
            QTest::keyClick(medan, Qt::Key_1);
        else
            QTest::keyClick(medan, Qt::Key_Backspace);
        if (!tunggu(papan, cat, sebelum,
                    ketik ? QStringLiteral("WO-0100") : QStringLiteral("WO-0001")))
            return 1;
        putaran.push_back(t.nsecsElapsed() / 1e6);
    }
    std::sort(putaran.begin(), putaran.end());
    const char *nama = "antrean 600 WO (desain): ketik cari -> tabel tergambar";
    std::printf("%s %7.2f ms (median), %7.2f ms (terlama)\n", nama, bench::median(putaran),
                putaran.back());
    bench::ringkasInteraksi(nama, putaran);
    return 0;
}
