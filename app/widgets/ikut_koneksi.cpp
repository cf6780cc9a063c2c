/*
 * Keeps a failed load in step with the connection state. The owner reports its loads through
 * aturMuat, while the connection listener reports the server going and coming back. Both lead to
 * cobaLagiBilaTersambung, which decides from the stored flags whether to reload, and teks reads
 * the same flags to hold a failure back.
 */
#include "widgets/ikut_koneksi.h"

#include "data/api/koneksi.h"
#include "services/api_galat.h"

#include <QTimer>
#include <utility>

namespace ikut_koneksi {

bool tanpaKoneksi(const std::exception_ptr &galat) {
    try {
        // `galat` must not be null, as rethrowing a null exception_ptr is undefined.
        std::rethrow_exception(galat);
    } catch (const ApiException &e) {
        // Both must match: status 0 with another code counts as an ordinary failure.
        return e.status == 0 && e.code == QLatin1String("jaringan");
    } catch (...) {
        return false;
    }
}

IkutKoneksi::IkutKoneksi(QObject *layar, std::function<void()> muatUlang,
                         std::function<void()> tampilkan)
    : QObject(layar)
    , muatUlang_(std::move(muatUlang))
    , tampilkan_(std::move(tampilkan)) {
    koneksi::koneksiTerputus().dengar(this, [this] {
        if (koneksi::koneksiTerputus().nilai())
            bolehLangsung_ = true;
        else
            cobaLagiBilaTersambung();
        tampilkan_();
    });
}

void IkutKoneksi::aturMuat(bool memuat, bool tanpaKoneksi) {
    memuat_ = memuat;
    tanpaKoneksi_ = tanpaKoneksi;
    // A failure read after another request was answered: the pill already says "Online".
    // Started from the event loop, as the caller is still finishing its own load.
    if (!memuat && tanpaKoneksi && !koneksi::koneksiTerputus().nilai() &&
        std::exchange(bolehLangsung_, false))
        QTimer::singleShot(0, this, [this] { cobaLagiBilaTersambung(); });
}

std::optional<QString> IkutKoneksi::teks(const std::optional<QString> &galat) const {
    if (tanpaKoneksi_ && !koneksi::koneksiTerputus().nilai())
        return std::nullopt;
    return galat;
}

void IkutKoneksi::cobaLagiBilaTersambung() {
    // Checked at the moment of running, as a new load may have started or the server been lost
    // since the timer was queued.
    if (!memuat_ && tanpaKoneksi_ && !koneksi::koneksiTerputus().nilai())
        muatUlang_();
}

} // namespace ikut_koneksi
