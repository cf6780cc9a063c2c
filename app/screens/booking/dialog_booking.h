#pragma once
// The booking dialog, and the one text every screen shows for a failure.

#include "data/booking_api.h"

#include <QString>
#include <exception>
#include <optional>
#include <qcoro/qcorotask.h>

class ApiException;
class QWidget;

namespace dialog_booking {

// No reply (status 0, code "jaringan"): no connection; a success whose body is no
// envelope, and a reply our readers rejected: the unreadable-reply text; any other
// ApiException its own message (an unknown outcome's text among them); anything else: a
// plain "try again".
QString pesanGalatBooking(const ApiException &e);
QString pesanGalatBooking(std::exception_ptr galat);


// Records a new booking, or with `ubah` reschedules that booking (day, hour, complaint
// and note; its vehicle and customer stay). Gives the saved booking's code, or none when
// the dialog closed without saving. A click beside the dialog does not close it.
QCoro::Task<std::optional<QString>> tampilkanBookingBaru(QWidget *konteks,
                                                         std::optional<Booking> ubah = {});

} // namespace dialog_booking
