// Starts each probe program many times, alternating, and reports the median
// time from process start to its first painted frame.

#include "statistik.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

double sekali(const QString &program) {
    QProcess p;
    QElapsedTimer t;
    t.start();
    p.start(program, {});
    if (!p.waitForStarted(10000))
        return -1;
    while (!p.canReadLine() && p.waitForReadyRead(10000)) {
    }
    const double ms = t.nsecsElapsed() / 1e6;
    const bool ok = p.readLine().startsWith("frame");
    p.kill();
    p.waitForFinished();
    return ok ? ms : -1;
}

} // namespace

int main(int argc, char *argv[]) {
    QCoreApplication aplikasi(argc, argv);
    const QDir dir(QCoreApplication::applicationDirPath() + QStringLiteral("/.."));
    const QString kelvora = dir.filePath(QStringLiteral("bench_mulai_kelvora"));
    const QString minimal = dir.filePath(QStringLiteral("bench_mulai_minimal"));
    const int putaran = argc > 1 ? std::max(3, atoi(argv[1])) : 21;

    sekali(kelvora); // warm the file cache for both
    sekali(minimal);
    std::vector<double> a, b;
    for (int i = 0; i < putaran; ++i) {
        a.push_back(sekali(kelvora));
        b.push_back(sekali(minimal));
        if (a.back() < 0 || b.back() < 0) {
            std::fprintf(stderr, "probe gagal menggambar frame pertama\n");
            return 1;
        }
    }
    const double ma = bench::median(a), mb = bench::median(b);
    std::printf("mulai sampai frame pertama (median %d kali): kelvora %.1f ms, minimal %.1f ms, "
                "rasio %.2f (target < 1.5)\n",
                putaran, ma, mb, ma / mb);
    return 0;
}
