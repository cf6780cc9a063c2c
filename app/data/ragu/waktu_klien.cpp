/*
 * Reads the time from the API client when there is one and from the system clock otherwise;
 * hariIni derives its date from sekarang.
 */
#include "data/ragu/waktu_klien.h"

#include "services/api_klien.h"
#include "services/layanan.h"

namespace waktu_klien {

QDateTime sekarang() {
    const ApiKlien *klien = layanan::api();
    return klien ? klien->sekarang() : QDateTime::currentDateTime();
}

QDateTime sekarangServer() {
    const ApiKlien *klien = layanan::api();
    return klien ? klien->sekarangServer() : QDateTime::currentDateTime();
}

QDate hariIni() {
    return sekarang().toLocalTime().date();
}

} // namespace waktu_klien
