#pragma once
// Shared by the tests of the server readers and loads.

#include <QString>
#include <QtGlobal>

namespace uji {

// Local time is UTC+7 in every program that includes this (set before main), so a
// reader that forgets to convert to local time shows.
inline const bool zonaWaktu = qputenv("TZ", "WIB-7");

// The load errors the user sees.
inline const QString takTerbaca =
    QStringLiteral("Data dari server tidak dapat dibaca. Perbarui aplikasi.");
inline const QString tanpaKoneksi =
    QStringLiteral("Tidak ada koneksi ke server. Data yang tampil mungkin sudah lama.");

} // namespace uji
