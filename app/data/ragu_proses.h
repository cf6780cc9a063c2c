#pragma once
// Writes in doubt that a data unit keeps in this process only, beside the journal of writes
// in doubt: a work order's change or note, a refund, a cash session's opening or close, a void
// or return. Each unit registers how to list what it holds, so that the question before
// signing out or closing the program counts and names them with the journal's entries.

#include <QString>
#include <QStringList>
#include <functional>

namespace ragu_proses {

// The doubts a unit holds now, each one sentence for the user (teks).
using Sumber = std::function<QStringList()>;
// Registers the doubts of the unit `nama`; a data unit does it once, at load.
bool daftarkan(const QString &nama, Sumber sumber);
// Every doubt held now, unit by unit.
QStringList semua();

// "<apa> belum pasti tercatat; lihat di <tempat> sebelum mengulangnya."
QString teks(const QString &apa, const QString &tempat);

} // namespace ragu_proses
