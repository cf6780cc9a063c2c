/*
 * Turns a failure into the text shown to the user, rethrowing a stored exception to find its type.
 */
#include "data/pesan_galat.h"

#include "services/api_klien.h"
#include "utils/json_baca.h"

namespace pesan_galat {

QString teks(const ApiException &e) {
    if (e.status == 0 && e.code == QLatin1String("jaringan"))
        return QStringLiteral("Tidak ada koneksi ke server.");
    // A success whose body is no envelope: the server answered, unreadably.
    if (e.status >= 200 && e.status <= 299)
        return ApiException::tidakDikenal().message;
    // An unknown outcome lands here too: its status is 0 but its code is not "jaringan".
    return e.message;
}

QString teks(std::exception_ptr galat) {
    try {
        // Needs a non-null galat; rethrowing a null one is undefined.
        std::rethrow_exception(std::move(galat));
    } catch (const ApiException &e) {
        return teks(e);
    } catch (const GalatBaca &) {
        return ApiException::tidakDikenal().message;
    } catch (...) {
        return QStringLiteral("Terjadi kesalahan. Coba lagi.");
    }
}

} // namespace pesan_galat
