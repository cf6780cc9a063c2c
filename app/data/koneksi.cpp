/*
 * Records whether the last reported contact reached the server and when one last did.
 */
#include "data/koneksi.h"

namespace koneksi {

namespace {
QDateTime &waktuTerakhir() {
    // Starts at the first call, so the time is valid before any success.
    static QDateTime nilai = QDateTime::currentDateTime();
    return nilai;
}
} // namespace

Teramati<bool> &koneksiTerputus() {
    static Teramati<bool> nilai(false);
    return nilai;
}

QDateTime terakhirBerhasil() {
    return waktuTerakhir();
}

void catatHubungan(bool tercapai) {
    if (tercapai)
        waktuTerakhir() = QDateTime::currentDateTime();
    koneksiTerputus().setel(!tercapai);
}

} // namespace koneksi
