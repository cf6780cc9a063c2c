#pragma once
// The one way the application writes amounts, numbers, percentages, dates, times,
// durations and distances. Written by hand rather than through QLocale so that the
// output never depends on the workstation's language settings.

#include <QDateTime>
#include <QString>
#include <chrono>

namespace format {

// "Rp 1.234.567"; a negative amount gets its minus before the prefix: "-Rp 1.500".
QString rupiah(qint64 n);

// The absolute value grouped by threes with "."; callers write any sign themselves.
QString angka(qint64 n);

// "12.345 km".
QString kilometer(qint64 n);

// A whole value as an integer ("10"), otherwise the shortest decimal text that reads
// back as x with "," for "." ("12,5"). Never an exponent form. A value that is not a
// finite number gives "0".
QString persenTeks(double x);

// The functions below read the fields of t as they stand (no time zone conversion).
// An invalid date-time gives the empty text.

// "5 Agu 2025".
QString tanggalPendek(const QDateTime &t);

// "5 Agu 2025 09:07".
QString tanggalWaktuWeb(const QDateTime &t);

// "05/08/2025 09:07".
QString tanggalJam(const QDateTime &t);

// "09.07".
QString jam(const QDateTime &t);

// "45 mnt" below one hour, else "2 j 15 mnt". Seconds are dropped, a negative span
// counts as none.
QString durasi(std::chrono::milliseconds d);

} // namespace format
