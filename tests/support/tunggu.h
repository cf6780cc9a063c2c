#pragma once
// Runs a coroutine to completion inside a test, with a bound: a task that never
// finishes fails the test instead of hanging CI.

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTest>
#include <exception>
#include <optional>
#include <qcoro/qcorotask.h>
#include <stdexcept>

namespace uji {

struct WaktuHabis : std::runtime_error {
    WaktuHabis()
        : std::runtime_error("tugas tidak selesai dalam batas waktu") {}
};

// Lets the event loop run until `selesai()` holds or `batasMs` passes.
template <typename F> bool putarSampai(F selesai, int batasMs = 5000) {
    QDeadlineTimer batas(batasMs);
    while (!selesai() && !batas.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return selesai();
}

namespace detail {
template <typename T>
QCoro::Task<void> jalankanKe(QCoro::Task<T> tugas, std::optional<T> &hasil,
                             std::exception_ptr &galat, bool &selesai) {
    try {
        hasil.emplace(co_await std::move(tugas));
    } catch (...) {
        galat = std::current_exception();
    }
    selesai = true;
}
inline QCoro::Task<void> jalankanKe(QCoro::Task<void> tugas, std::exception_ptr &galat,
                                    bool &selesai) {
    try {
        co_await std::move(tugas);
    } catch (...) {
        galat = std::current_exception();
    }
    selesai = true;
}
} // namespace detail

// Result of the task, or its exception rethrown; WaktuHabis when it did not finish.
template <typename T> T tunggu(QCoro::Task<T> tugas, int batasMs = 5000) {
    std::optional<T> hasil;
    std::exception_ptr galat;
    bool selesai = false;
    auto pembungkus = detail::jalankanKe(std::move(tugas), hasil, galat, selesai);
    if (!putarSampai([&] { return selesai; }, batasMs))
        throw WaktuHabis();
    if (galat)
        std::rethrow_exception(galat);
    return std::move(*hasil);
}

inline void tunggu(QCoro::Task<void> tugas, int batasMs = 5000) {
    std::exception_ptr galat;
    bool selesai = false;
    auto pembungkus = detail::jalankanKe(std::move(tugas), galat, selesai);
    if (!putarSampai([&] { return selesai; }, batasMs))
        throw WaktuHabis();
    if (galat)
        std::rethrow_exception(galat);
}

} // namespace uji
