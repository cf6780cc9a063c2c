// Cost of one authenticated GET through the API client beside a bare
// QNetworkAccessManager GET to the same loopback route, in alternating rounds.
// The server answers from a thread of its own so that only the client side is
// measured on the main thread.

#include "statistik.h"
#include "support/uji_api.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QNetworkReply>
#include <QThread>
#include <algorithm>
#include <cstdio>
#include <qcoro/qcoronetworkreply.h>

using namespace uji;

namespace {

// One request is in flight at a time: the next starts only after the previous reply has finished.
// The caller owns the reply that get() returns, so the unique_ptr frees it each round. `url` is
// taken by value because it must live in the coroutine frame across the suspensions; `http` is a
// reference and must outlive the task.
QCoro::Task<void> getPolos(QNetworkAccessManager &http, QUrl url, int n) {
    for (int i = 0; i < n; ++i) {
        std::unique_ptr<QNetworkReply> r(http.get(QNetworkRequest(url)));
        co_await r.get();
        r->readAll();
    }
}

// Sequential like getPolos, so the two timings differ by the cost per request and not by
// parallelism.
QCoro::Task<void> getKlien(ApiKlien &klien, int n) {
    for (int i = 0; i < n; ++i)
        co_await klien.ambil(QStringLiteral("/ping"));
}

} // namespace

int main(int argc, char *argv[]) {
    QCoreApplication aplikasi(argc, argv);
    QThread utasServer;
    utasServer.start();
    ServerUji *server = nullptr;
    QObject penanda;
    penanda.moveToThread(&utasServer);
    // The functor runs in the thread of `penanda`, so the server is created in utasServer. The
    // blocking call returns only once `server` is set, which makes the by-reference captures and
    // the address read below valid. Calling it from utasServer itself would deadlock.
    QMetaObject::invokeMethod(
        &penanda,
        [&] {
            server = new ServerUji;
            server->rute("GET", KlienUji::jalur(QStringLiteral("/ping")),
                         Jawaban::data(R"({"ok":true,"waktu":"2026-12-15T08:00:00"})"));
        },
        Qt::BlockingQueuedConnection);
    const QUrl url(server->alamat().toString() + KlienUji::jalur(QStringLiteral("/ping")));

    QNetworkAccessManager http;
    PenyimpananTokenAman penyimpanan(QStringLiteral("Brenvik POS bench"));
    // The clock given to the client returns this same instant on each call, so the token stays one
    // day from expiry however long the run takes.
    const QDateTime sekarang = QDateTime::currentDateTime();
    tunggu(penyimpanan.simpan({QStringLiteral("A1"), sekarang.addDays(1), QStringLiteral("R1")}));
    ApiKlien klien(
        server->alamat().toString() + QStringLiteral("/api/mobile/v1"), &http, &penyimpanan,
        QStringLiteral("1.0.44"), QStringLiteral("PC Kasir"), QStringLiteral("windows"),
        [](AlasanSesiBerakhir, std::optional<QString>) {}, [] {}, [sekarang] { return sekarang; });
    QNetworkAccessManager polos;

    const int perPutaran = 300, putaran = 15;
    tunggu(getPolos(polos, url, 100), 30000); // warm-up: connections, caches
    tunggu(getKlien(klien, 100), 30000);
    std::vector<double> a, b;
    for (int i = 0; i < putaran; ++i) {
        // Both sides are timed within one round, so a slow drift of the machine touches both. A
        // round of 60 ms over 300 requests gives 60,000 / 300 = 200 us per request.
        QElapsedTimer t;
        t.start();
        tunggu(getPolos(polos, url, perPutaran), 60000);
        a.push_back(t.nsecsElapsed() / 1e3 / perPutaran);
        t.restart();
        tunggu(getKlien(klien, perPutaran), 60000);
        b.push_back(t.nsecsElapsed() / 1e3 / perPutaran);
    }
    const double ma = bench::median(a), mb = bench::median(b);
    constexpr double batasRasio = 1.2;
    std::printf("GET per permintaan (median %d x %d): QNetworkAccessManager %.1f us, "
                "ApiKlien::ambil %.1f us, "
                "rasio %.2f (target < %.1f)\n",
                putaran, perPutaran, ma, mb, mb / ma, batasRasio);
    bench::ringkasBatas("rasio GET ApiKlien / QNetworkAccessManager", mb / ma, batasRasio, 2, "");
    // The server is deleted in its own thread and before quit(): once the event loop has ended, a
    // blocking queued call would wait forever. wait() then has to finish before utasServer is
    // destroyed, as destroying a running QThread aborts the program.
    QMetaObject::invokeMethod(
        &penanda, [&] { delete server; }, Qt::BlockingQueuedConnection);
    utasServer.quit();
    utasServer.wait();
    return 0;
}
