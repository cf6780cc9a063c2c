#include "screens/booking/dialog_booking.h"

#include "services/api_klien.h"
#include "utils/json_baca.h"

namespace dialog_booking {

QString pesanGalatBooking(const ApiException &e) {
    if (e.status == 0 && e.code == QLatin1String("jaringan"))
        return QStringLiteral("Tidak ada koneksi ke server.");
    return e.message;
}

QString pesanGalatBooking(std::exception_ptr galat) {
    try {
        std::rethrow_exception(std::move(galat));
    } catch (const ApiException &e) {
        return pesanGalatBooking(e);
    } catch (const GalatBaca &) {
        return ApiException::tidakDikenal().message;
    } catch (...) {
        return QStringLiteral("Terjadi kesalahan. Coba lagi.");
    }
}

} // namespace dialog_booking
