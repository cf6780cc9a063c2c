#pragma once
// The ways a write in doubt must outlive what sent it, for the tables of the tests of the
// journal of writes in doubt: the form closed and another opened, the screen left, a
// sign-out and the next sign-in on this PC, a new process.

#include "data/api/sesi.h"
#include "support/jurnal_uji.h"

#include <QStringList>
#include <QTest>

namespace uji {

inline const QString lewatFormulir = QStringLiteral("formulir ditutup");
inline const QString lewatLayar = QStringLiteral("layar ditinggal");
inline const QString lewatKeluar = QStringLiteral("keluar lalu masuk");
inline const QString lewatProses = QStringLiteral("proses baru");
inline const QStringList jalanRagu{lewatFormulir, lewatLayar, lewatKeluar, lewatProses};

// Once the screen of `p` that held the attempt is gone: after a sign-out another user of the
// branch signs in; a new process reads the journal anew and `p` signs in again.
inline void lanjutkanSesi(const QString &jalan, const Pengguna &p) {
    if (jalan == lewatKeluar) {
        sesi::penggunaAktif().setel(std::nullopt);
        Pengguna lain = p;
        lain.nama = QStringLiteral("Rudi");
        lain.id = p.id.value_or(0) + 1;
        sesi::penggunaAktif().setel(lain);
    } else if (jalan == lewatProses) {
        prosesBaru();
        sesi::penggunaAktif().setel(p);
    }
}

// The table of an attempt that the server did or did not record, met again in this process
// or after a restart: the columns "tersimpan" and "prosesBaru".
inline void tabelTersimpanProsesBaru() {
    QTest::addColumn<bool>("tersimpan");
    QTest::addColumn<bool>("prosesBaru");
    QTest::newRow("tersimpan") << true << false;
    QTest::newRow("tersimpan, proses baru") << true << true;
    QTest::newRow("tidak tersimpan") << false << false;
    QTest::newRow("tidak tersimpan, proses baru") << false << true;
}

} // namespace uji
