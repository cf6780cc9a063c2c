// Starts each probe program many times, in turns, and reports the median time from process
// start to its first painted frame (the real program: its login screen's) and the median of
// each round's ratios between them, then the peak resident memory of the real program signed
// in with the cashier page shown, beside the minimal program's at its first frame. The memory is
// taken as on a cashier's PC after its first journalled save, with the journal's database there
// (which the cashier page reads), and for reference on a PC that has never journalled anything,
// where no database is opened. The reference program (the minimal window with the login's texts
// alone) shows what drawing those texts costs any program, beside the bare window: the real program
// is held to it as well, as the floor of any program drawing that screen.

#include "data/ragu/jurnal_ragu.h"
#include "statistik.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <array>
#include <cstdio>
#include <optional>
#include <vector>

namespace {

// The real program's start to its first frame, against the minimal program's and against the
// login's texts alone (what drawing them costs any program); its peak memory.
constexpr double batasRasio = 1.4;
constexpr double batasRasioTeks = 1.05;
constexpr double batasRssMib = 45;
constexpr unsigned long jedaMs = 150;

struct Hasil {
    double ms = -1;
    double rssKib = -1;
};

// One start of `program`, waiting for the probe's line "<tanda> <peak KiB>".
Hasil sekali(const QString &program, const QStringList &argumen, const QByteArray &tanda) {
    // The previous start's teardown settles first.
    QThread::msleep(jedaMs);
    QProcess p;
    QElapsedTimer t;
    t.start();
    p.start(program, argumen);
    if (!p.waitForStarted(10000))
        return {};
    while (!p.canReadLine() && p.waitForReadyRead(15000)) {
    }
    const double ms = t.nsecsElapsed() / 1e6;
    const QList<QByteArray> baris = p.readLine().trimmed().split(' ');
    p.kill();
    p.waitForFinished();
    if (baris.size() != 2 || baris[0] != tanda)
        return {};
    return {ms, baris[1].toDouble()};
}

bool gagal(const Hasil &h) {
    return h.ms < 0;
}

// The median over the rounds of one program's start against another's in the same round. A
// virtual machine's speed changes from one second to the next, by more than the gap measured:
// the two starts of one round, a moment apart, mostly share it, where the medians of each
// program's own rounds depend on how many slow turns each drew.
double medianRasio(const std::vector<double> &a, const std::vector<double> &b) {
    std::vector<double> rasio;
    for (std::size_t i = 0; i < a.size(); ++i)
        rasio.push_back(a[i] / b[i]);
    return bench::median(rasio);
}

// The median peak memory of `kali` sign-ins; none when one failed.
std::optional<double> rssMasukMib(const QString &kelvora, int kali) {
    std::vector<double> rss;
    for (int i = 0; i < kali; ++i) {
        const Hasil h = sekali(kelvora, {QStringLiteral("--rss")}, "rss");
        if (gagal(h))
            return std::nullopt;
        rss.push_back(h.rssKib);
    }
    return bench::median(rss) / 1024;
}

} // namespace

int main(int argc, char *argv[]) {
    QCoreApplication aplikasi(argc, argv);
    const QDir dir(QCoreApplication::applicationDirPath() + QStringLiteral("/.."));
    const QString kelvora = dir.filePath(QStringLiteral("bench_mulai_kelvora"));
    const QString minimal = dir.filePath(QStringLiteral("bench_mulai_minimal"));
    const QString teksLogin = dir.filePath(QStringLiteral("bench_mulai_teks_login"));
    const int putaran = argc > 1 ? std::max(3, atoi(argv[1])) : 21;
    const int putaranRss = std::max(3, putaran / 4);

    enum { iKelvora, iMinimal, iTeksLogin };
    const std::array<QString, 3> program = {kelvora, minimal, teksLogin};
    for (const QString &p : program)
        sekali(p, {}, "frame"); // warm the file cache for each
    std::array<std::vector<double>, 3> ms;
    std::vector<double> rssMinimal;
    for (int i = 0; i < putaran; ++i) {
        // Each round starts them in another order, so that each takes every place equally: on a
        // virtual machine a start right after another one is killed can run much slower or
        // faster than the next, and one fixed order would give one program the slow turns.
        std::array<Hasil, 3> h;
        for (std::size_t k = 0; k < program.size(); ++k) {
            const std::size_t j = (k + i) % program.size();
            h[j] = sekali(program[j], {}, "frame");
        }
        if (std::any_of(h.begin(), h.end(), gagal)) {
            std::fprintf(stderr, "probe gagal menggambar frame pertama\n");
            return 1;
        }
        for (std::size_t j = 0; j < h.size(); ++j)
            ms[j].push_back(h[j].ms);
        rssMinimal.push_back(h[iMinimal].rssKib);
    }
    // Each sign-in case in a data folder of its own, which the probes inherit: a new one, and one
    // holding the journal's database as the first journalled save leaves it.
    const QTemporaryDir dataBaru, dataJurnal;
    qputenv("XDG_DATA_HOME", QFile::encodeName(dataBaru.path()));
    const std::optional<double> rssTanpaJurnal = rssMasukMib(kelvora, putaranRss);
    qputenv("XDG_DATA_HOME", QFile::encodeName(dataJurnal.path()));
    jurnal_ragu::buka();
    jurnal_ragu::tutup();
    const std::optional<double> rssJurnal = rssMasukMib(kelvora, putaranRss);
    if (!rssTanpaJurnal || !rssJurnal) {
        std::fprintf(stderr, "probe gagal masuk sampai kasir tampil\n");
        return 1;
    }
    const double ma = bench::median(ms[iKelvora]), mb = bench::median(ms[iMinimal]),
                 mt = bench::median(ms[iTeksLogin]);
    const double rasio = medianRasio(ms[iKelvora], ms[iMinimal]),
                 rasioAcuan = medianRasio(ms[iTeksLogin], ms[iMinimal]),
                 rasioTeks = medianRasio(ms[iKelvora], ms[iTeksLogin]);
    const double rssMib = *rssJurnal;
    std::printf("mulai sampai frame pertama layar login (median %d kali): kelvora %.1f ms, "
                "minimal %.1f ms, minimal dengan teks login saja %.1f ms; median rasio per "
                "putaran: kelvora terhadap minimal %.2f (target < %.1f; rasio median %.2f), teks "
                "login saja terhadap minimal %.2f, kelvora terhadap teks login saja %.2f (target "
                "< %.2f; rasio median %.2f)\n",
                putaran, ma, mb, mt, rasio, batasRasio, ma / mb, rasioAcuan, rasioTeks,
                batasRasioTeks, ma / mt);
    std::printf("puncak RSS (median %d kali): kelvora masuk dengan kasir tampil %.1f MiB "
                "(target < %.0f; tanpa basis catatan ragu %.1f MiB), minimal pada frame pertama "
                "%.1f MiB\n",
                putaranRss, rssMib, batasRssMib, *rssTanpaJurnal, bench::median(rssMinimal) / 1024);
    bench::ringkasBatas("rasio mulai kelvora / minimal sampai frame pertama", rasio, batasRasio, 2,
                        "");
    bench::ringkasAcuan("rasio mulai teks login saja / minimal (acuan)", rasioAcuan, 2, "");
    bench::ringkasBatas("rasio mulai kelvora / teks login saja sampai frame pertama", rasioTeks,
                        batasRasioTeks, 2, "");
    bench::ringkasBatas("puncak RSS masuk dengan kasir tampil", rssMib, batasRssMib, 1, " MiB");
    bench::ringkasAcuan("puncak RSS masuk tanpa basis catatan ragu (acuan)", *rssTanpaJurnal, 1,
                        " MiB");
    return 0;
}
