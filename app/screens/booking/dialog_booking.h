#pragma once
// The booking dialog, and the one text every screen shows for a failure.

#include <QString>
#include <exception>

class ApiException;

namespace dialog_booking {

// No reply (status 0, code "jaringan"): no connection; any other ApiException its
// own message, an unreadable reply included; a reply our readers rejected: the
// unreadable-reply text; anything else: a plain "try again".
QString pesanGalatBooking(const ApiException &e);
QString pesanGalatBooking(std::exception_ptr galat);

} // namespace dialog_booking
