#pragma once
// Timing a screen action to its painted result, and reporting the rounds.

#include "hitung_cat.h"
#include "statistik.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QEvent>
#include <QWidget>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace bench {

// One turn of the event loop, the deferred deletions (rows replaced, a closed dialog's
// layer) included.
inline void putar() {
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Turns the event loop until `syarat` holds; false after ten seconds.
inline bool putarSampai(const std::function<bool()> &syarat) {
    QDeadlineTimer batas(10000);
    while (!syarat()) {
        if (batas.hasExpired())
            return false;
        putar();
    }
    return true;
}

// One line: the median and the slowest of the rounds; and its row of the closing table.
inline void laporkan(const char *nama, const std::vector<double> &v) {
    const double paling = *std::max_element(v.begin(), v.end());
    std::printf("%-44s %8.2f ms (median) %8.2f ms (paling lama), %zu putaran\n", nama, median(v),
                paling, v.size());
    ringkasInteraksi(nama, v);
}

// Runs `aksi` and waits until `siap` holds and `w` has painted since; the milliseconds
// go to `hasil`. False when that took more than ten seconds.
inline bool ukur(std::vector<double> &hasil, QWidget *w, const std::function<void()> &aksi,
                 const std::function<bool()> &siap) {
    HitungCat cat;
    w->installEventFilter(&cat);
    QElapsedTimer t;
    t.start();
    aksi();
    QDeadlineTimer batas(10000);
    bool cukup = false;
    int sebelum = -1;
    while (!batas.hasExpired()) {
        QCoreApplication::processEvents();
        if (!cukup && siap()) {
            cukup = true;
            sebelum = cat.jumlah;
            w->update();
        }
        if (cukup && cat.jumlah > sebelum)
            break;
    }
    w->removeEventFilter(&cat);
    if (batas.hasExpired())
        return false;
    hasil.push_back(t.nsecsElapsed() / 1e6);
    return true;
}

} // namespace bench
