/*
 * Runs a change and sorts its failure into refusal or unknown outcome. The change runs once; a
 * refusal is rethrown untouched, while an unknown outcome triggers one read-back, which ends in
 * success or in a failure marked with a private code that ragu recognises later.
 */
#include "data/kiriman.h"

namespace kiriman {

namespace {

const QString kodeTakPasti = QStringLiteral("hasil_tidak_pasti");

} // namespace

const QString teksTakPasti =
    QStringLiteral("Koneksi terputus sebelum server menjawab. Data mungkin sudah tersimpan; "
                   "server diperiksa dulu sebelum apa pun dikirim lagi.");

const QString teksDimuatUlang =
    QStringLiteral("Koneksi terputus sebelum server menjawab. Keadaan terbaru sudah dimuat "
                   "ulang dari server; periksa sebelum mengulang.");

const QString judulMungkin = QStringLiteral("Mungkin sudah tersimpan");

const QString teksMungkin =
    QStringLiteral("Data ini sudah ada di server dan mungkin yang tadi tersimpan. Buka untuk "
                   "memeriksanya, atau simpan sebagai data baru.");

const QString tombolBaru = QStringLiteral("Simpan sebagai baru");

QString tombolBuka(const QString &kode) {
    return QStringLiteral("Buka ") + kode;
}

bool takPasti(const std::exception_ptr &galat) {
    try {
        std::rethrow_exception(galat);
    } catch (const ApiException &e) {
        return e.hasilTakPasti();
    } catch (...) {
        // A failure of another type proves nothing about the server, so it counts as possibly
        // saved.
        return true;
    }
}

ApiException galatTakPasti(const QString &teks) {
    return ApiException(0, kodeTakPasti, teks);
}

bool ragu(const std::exception_ptr &galat) {
    try {
        std::rethrow_exception(galat);
    } catch (const ApiException &e) {
        // Both must match: status 0 alone also covers a plain lost connection.
        return e.status == 0 && e.code == kodeTakPasti;
    } catch (...) {
        return false;
    }
}

QCoro::Task<void> ubahLaluMuatUlang(std::function<QCoro::Task<void>()> ubah,
                                    std::function<QCoro::Task<void>()> muatUlang) {
    // The lambda is moved into the callee's coroutine frame, so its captured muatUlang outlasts
    // each suspension.
    return ubahLaluPastikan(std::move(ubah),
                            [muatUlang = std::move(muatUlang)]() -> QCoro::Task<bool> {
                                QCoro::Task<void> muat = muatUlang();
                                co_await std::move(muat);
                                // False even after a good reload: nothing here compares states, so
                                // the caller gets teksDimuatUlang.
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
        // Kept for after the handler, since co_await is not allowed inside a catch block.
        galat = std::current_exception();
    }
    if (!takPasti(galat))
        std::rethrow_exception(galat);
    bool sudah = false;
    try {
        QCoro::Task<bool> baca = periksa();
        sudah = co_await std::move(baca);
    } catch (...) {
        // The read-back's own error is dropped: what matters is that the change is still in doubt.
        throw galatTakPasti();
    }
    if (!sudah)
        throw galatTakPasti(teksDimuatUlang);
}

} // namespace kiriman
