#pragma once
// Helpers for coroutines that nobody awaits and for results that several callers
// wait for together.

#include <QObject>
#include <QThreadPool>
#include <exception>
#include <future>
#include <memory>
#include <optional>
#include <qcoro/qcorosignal.h>
#include <qcoro/qcorotask.h>

namespace tugas {

// Starts a task that nobody awaits. QCoro drops the exception of such a task
// silently, and one escaping a slot would end the process, so whatever the task
// did not handle itself is swallowed here; callers show what matters first.
void jalankan(QCoro::Task<void> tugas);

// Qt shares every large gradient or translucent fill out to the global thread pool, which starts
// one thread per core the first time: a frame would wait for eight threads to start. The
// program's own work there is small (the login's wheel images, the card shadows' blur); two
// threads keep large fills shared. Called once at start, before anything is painted.
void batasiKolam();

// Runs `kerja` on one of Qt's pool threads; its result (or its exception) comes through the
// future. For pixel work with no widget in it: painting done there is not split again into
// hand-overs to further threads, as the raster engine splits large fills made on this one.
template <typename F> auto diKolam(F kerja) -> std::future<decltype(kerja())> {
    auto tugas = std::make_shared<std::packaged_task<decltype(kerja())()>>(std::move(kerja));
    std::future<decltype(kerja())> hasil = tugas->get_future();
    QThreadPool::globalInstance()->start([tugas] { (*tugas)(); });
    return hasil;
}

class SinyalSelesai : public QObject {
    Q_OBJECT
Q_SIGNALS:
    void selesai();
};

// One running operation whose outcome every waiter receives a copy of. QCoro's
// Task moves its result to the first awaiter only, so it cannot be shared as is.
template <typename T> class JanjiBersama : public std::enable_shared_from_this<JanjiBersama<T>> {
public:
    static std::shared_ptr<JanjiBersama> mulai(QCoro::Task<T> kerja) {
        auto janji = std::shared_ptr<JanjiBersama>(new JanjiBersama);
        janji->jalankanKerja(std::move(kerja));
        return janji;
    }

    bool selesai() const { return selesai_; }

    QCoro::Task<T> tunggu() {
        auto tetapHidup = this->shared_from_this();
        if (!selesai_)
            co_await qCoro(&sinyal_, &SinyalSelesai::selesai);
        if (galat_)
            std::rethrow_exception(galat_);
        // A copy for each waiter: QCoro 0.8 moves from a non-const lvalue given to co_return.
        co_return T(*hasil_);
    }

private:
    JanjiBersama() = default;

    void jalankanKerja(QCoro::Task<T> kerja) {
        [](std::shared_ptr<JanjiBersama> diri, QCoro::Task<T> kerja) -> QCoro::Task<void> {
            try {
                diri->hasil_.emplace(co_await std::move(kerja));
            } catch (...) {
                diri->galat_ = std::current_exception();
            }
            diri->selesai_ = true;
            Q_EMIT diri->sinyal_.selesai();
        }(this->shared_from_this(), std::move(kerja));
    }

    std::optional<T> hasil_;
    std::exception_ptr galat_;
    bool selesai_ = false;
    SinyalSelesai sinyal_;
};

} // namespace tugas
