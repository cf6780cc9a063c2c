#pragma once
// Expected JSON text written over several lines of a test, compared with the one line a body
// is sent as.

#include <QByteArray>

namespace uji {

// Each line break and the indent around it go; spaces inside a line stay.
inline QByteArray satuBaris(const QByteArray &teks) {
    QByteArray hasil;
    for (const QByteArray &baris : teks.split('\n'))
        hasil += baris.trimmed();
    return hasil;
}

} // namespace uji
