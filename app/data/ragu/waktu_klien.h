#pragma once
// "Now" and "today" on the API client's clock, so that the dates a screen shows and
// sends follow the same time as its requests (and the clock a test moves). Without a
// client (design mode) the system clock.

#include <QDate>
#include <QDateTime>

namespace waktu_klien {

QDateTime sekarang();
// Now on the server's clock (ApiKlien::sekarangServer): what the server's stamps are
// compared with. Without a client the system clock.
QDateTime sekarangServer();
// The local calendar day of sekarang(): the shop's day, never the UTC one.
QDate hariIni();

} // namespace waktu_klien
