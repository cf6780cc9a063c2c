#pragma once
// Whether the back-office server could be reached at the last contact.

#include "utils/teramati.h"

#include <QDateTime>

namespace koneksi {

// True while the server is unreachable; listeners hear changes only.
Teramati<bool> &koneksiTerputus();
// The last successful contact; before any, the time of first use.
QDateTime terakhirBerhasil();

void catatHubungan(bool tercapai);

} // namespace koneksi
