#pragma once
// The journal of writes in doubt as a test starts it: empty, in the test's own home, so
// that a doubt one test left is not met by the next. `prosesBaru` reads the same file anew,
// as a second start of the program on this PC would.

#include "data/jurnal_ragu.h"

#include <QFile>

namespace uji {

inline void jurnalKosong() {
    const QString berkas = jurnal_ragu::berkas();
    QFile::remove(berkas);
    jurnal_ragu::pesan().setel(std::nullopt);
    jurnal_ragu::buka(berkas);
}

inline void prosesBaru() {
    jurnal_ragu::buka(jurnal_ragu::berkas());
}

} // namespace uji
