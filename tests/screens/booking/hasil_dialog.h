#pragma once
// The booking dialog's result once it has closed, recorded while the test drives it.

#include <QString>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>

namespace uji {

struct HasilBooking {
    bool selesai = false;
    std::optional<QString> kode;
};

// Awaits the dialog `t` and writes its result into `h` (shared: the dialog may outlive
// the test case that opened it).
inline QCoro::Task<void> catatHasil(QCoro::Task<std::optional<QString>> t,
                                    std::shared_ptr<HasilBooking> h) {
    h->kode = co_await std::move(t);
    h->selesai = true;
}

} // namespace uji
