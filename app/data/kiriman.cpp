#include "data/kiriman.h"

namespace kiriman {

const QString teksTakPasti =
    QStringLiteral("Koneksi terputus sebelum server menjawab. Data mungkin sudah tersimpan; "
                   "server diperiksa dulu sebelum apa pun dikirim lagi.");

const QString teksDimuatUlang =
    QStringLiteral("Koneksi terputus sebelum server menjawab. Keadaan terbaru sudah dimuat "
                   "ulang dari server; periksa sebelum mengulang.");

bool takPasti(const std::exception_ptr &galat) {
    try {
        std::rethrow_exception(galat);
    } catch (const ApiException &e) {
        return e.hasilTakPasti();
    } catch (...) {
        return true;
    }
}

ApiException galatTakPasti(const QString &teks) {
    return ApiException(0, QStringLiteral("hasil_tidak_pasti"), teks);
}

QCoro::Task<void> ubahLaluMuatUlang(std::function<QCoro::Task<void>()> ubah,
                                    std::function<QCoro::Task<void>()> muatUlang) {
    return ubahLaluPastikan(std::move(ubah),
                            [muatUlang = std::move(muatUlang)]() -> QCoro::Task<bool> {
                                QCoro::Task<void> muat = muatUlang();
                                co_await std::move(muat);
                                co_return false;
                            });
}

QCoro::Task<void> ubahLaluPastikan(std::function<QCoro::Task<void>()> ubah,
                                   std::function<QCoro::Task<bool>()> periksa) {
    std::exception_ptr galat;
    try {
        QCoro::Task<void> kerja = ubah();
        co_await std::move(kerja);
        co_return;
    } catch (...) {
        galat = std::current_exception();
    }
    if (!takPasti(galat))
        std::rethrow_exception(galat);
    bool sudah = false;
    try {
        QCoro::Task<bool> baca = periksa();
        sudah = co_await std::move(baca);
    } catch (...) {
        throw galatTakPasti();
    }
    if (!sudah)
        throw galatTakPasti(teksDimuatUlang);
}

} // namespace kiriman
