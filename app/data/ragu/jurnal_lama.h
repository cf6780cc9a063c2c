#pragma once
// The journal as earlier versions kept it: one JSON file, "ragu.json", with its entries and
// which process held which. Read once, when the database takes it over; a file cut short or
// partly overwritten gives what can still be read of it.

#include "data/ragu/jurnal_ragu.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

namespace jurnal_lama {

struct Isi {
    QList<jurnal_ragu::Entri> entri;
    QMap<QString, QString> klaim; // entry id -> the process that held it
    bool utuh = true;             // read whole; otherwise what could be read
    // Of what could not be read: what it seems to have been ("Uang muka Rp 200.000 · Pak
    // Joko", else the kind), with when, as far as the bytes still say.
    QStringList jejak;
};

Isi baca(const QByteArray &data);

// The lock file name by which the earlier version's process `proses` held its claims.
QString berkasProses(const QString &proses);

} // namespace jurnal_lama
