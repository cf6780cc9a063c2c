/*
 * Runs unawaited coroutines and caps Qt's global thread pool.
 */
#include "utils/tugas.h"

namespace tugas {

void jalankan(QCoro::Task<void> tugas) {
    // The task is a parameter because a capture would die with the lambda.
    [](QCoro::Task<void> t) -> QCoro::Task<void> {
        try {
            co_await std::move(t);
        } catch (...) {
        }
    }(std::move(tugas));
}

void batasiKolam() {
    QThreadPool *kolam = QThreadPool::globalInstance();
    // A limit already at 1 stays 1.
    kolam->setMaxThreadCount(qMin(kolam->maxThreadCount(), 2));
}

} // namespace tugas
