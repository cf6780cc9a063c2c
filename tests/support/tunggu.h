#pragma once
// Runs a coroutine to completion inside a test, with a bound: a task that never
// finishes fails the test instead of hanging CI.

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTest>
#include <exception>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>
#include <stdexcept>

namespace uji {

// As the program starts: local time from the zone file read once, not for every conversion
// (glibc reads /etc/localtime again each time while TZ is unset). A test that sets a zone
// of its own keeps it.
inline const bool zonaSekali = qEnvironmentVariableIsSet("TZ") || qputenv("TZ", ":/etc/localtime");

struct WaktuHabis : std::runtime_error {
    WaktuHabis()
        : std::runtime_error("tugas tidak selesai dalam batas waktu") {}
};

// Runs the pending deleteLater calls: a view replaced a moment ago is gone, so
// a search by name finds only its successor.
inline void hapusTertunda() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Lets the event loop run until `selesai()` holds or `batasMs` passes. As QTest::qWait, each
// pass also deletes what was deleted later during it: a dialog closed during the wait is gone
// when the wait ends, in every build, so that a test reading it afterwards fails under the
// sanitizers at once, not only in a build fast enough to reach the deletion first. The bound
// only ends a wait that failed: it is generous, for a sanitised suite on a busy machine.
template <typename F> bool putarSampai(F selesai, int batasMs = 15000) {
    QDeadlineTimer batas(batasMs);
    while (!selesai() && !batas.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        hapusTertunda();
    }
    return selesai();
}

namespace detail {
// Held by the running coroutine too: a task that outlives its bound must not
// write into the test's stack frame once the test has moved on.
template <typename T> struct Keadaan {
    std::optional<T> hasil;
    std::exception_ptr galat;
    bool selesai = false;
};
struct KeadaanVoid {
    std::exception_ptr galat;
    bool selesai = false;
};

template <typename T>
QCoro::Task<void> jalankanKe(QCoro::Task<T> tugas, std::shared_ptr<Keadaan<T>> k) {
    try {
        k->hasil.emplace(co_await std::move(tugas));
    } catch (...) {
        k->galat = std::current_exception();
    }
    k->selesai = true;
}
inline QCoro::Task<void> jalankanKe(QCoro::Task<void> tugas, std::shared_ptr<KeadaanVoid> k) {
    try {
        co_await std::move(tugas);
    } catch (...) {
        k->galat = std::current_exception();
    }
    k->selesai = true;
}
} // namespace detail

// Result of the task, or its exception rethrown; WaktuHabis when it did not finish.
template <typename T> T tunggu(QCoro::Task<T> tugas, int batasMs = 15000) {
    auto k = std::make_shared<detail::Keadaan<T>>();
    detail::jalankanKe(std::move(tugas), k);
    if (!putarSampai([&] { return k->selesai; }, batasMs))
        throw WaktuHabis();
    if (k->galat)
        std::rethrow_exception(k->galat);
    return std::move(*k->hasil);
}

inline void tunggu(QCoro::Task<void> tugas, int batasMs = 15000) {
    auto k = std::make_shared<detail::KeadaanVoid>();
    detail::jalankanKe(std::move(tugas), k);
    if (!putarSampai([&] { return k->selesai; }, batasMs))
        throw WaktuHabis();
    if (k->galat)
        std::rethrow_exception(k->galat);
}

// Starts a task nobody awaits (its failure is dropped); the flag tells when it has ended.
inline std::shared_ptr<bool> mulaiLepas(QCoro::Task<void> tugas) {
    auto selesai = std::make_shared<bool>(false);
    [](QCoro::Task<void> t, std::shared_ptr<bool> s) -> QCoro::Task<void> {
        try {
            co_await std::move(t);
        } catch (...) {
        }
        *s = true;
    }(std::move(tugas), selesai);
    return selesai;
}

} // namespace uji
