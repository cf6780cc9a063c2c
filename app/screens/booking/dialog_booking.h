#pragma once
// The booking dialog.

#include "data/api/booking_api.h"

#include <QString>
#include <optional>
#include <qcoro/qcorotask.h>

class QWidget;

namespace dialog_booking {

// Records a new booking, or with `ubah` reschedules that booking (day, hour, complaint
// and note; its vehicle and customer stay). Gives the saved booking's code, or none when
// the dialog closed without saving. A click beside the dialog does not close it.
QCoro::Task<std::optional<QString>> tampilkanBookingBaru(QWidget *konteks,
                                                         std::optional<Booking> ubah = {});

} // namespace dialog_booking
