#include "data/api/koneksi.h"

namespace koneksi {

namespace {
// Kept as an instant: this runs after every request, and the local-time
// conversion is left to the rare reader.
qint64 &waktuTerakhir() {
    static qint64 nilai = QDateTime::currentMSecsSinceEpoch();
    return nilai;
}
} // namespace

Teramati<bool> &koneksiTerputus() {
    static Teramati<bool> nilai(false);
    return nilai;
}

QDateTime terakhirBerhasil() {
    return QDateTime::fromMSecsSinceEpoch(waktuTerakhir());
}

void catatHubungan(bool tercapai) {
    if (tercapai)
        waktuTerakhir() = QDateTime::currentMSecsSinceEpoch();
    koneksiTerputus().setel(!tercapai);
}

} // namespace koneksi
