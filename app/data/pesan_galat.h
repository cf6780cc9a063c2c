#pragma once
// The one text every screen shows for a failure, so that the user reads the same words for
// the same fault wherever it happened and never an error's raw message.

#include <QString>
#include <exception>

class ApiException;

namespace pesan_galat {

// No reply (status 0, code "jaringan"): no connection; a success whose body is no
// envelope, and a reply our readers rejected: the unreadable-reply text; any other
// ApiException its own message (an unknown outcome's text among them); anything else: a
// plain "try again".
QString teks(const ApiException &e);
QString teks(std::exception_ptr galat);

} // namespace pesan_galat
