#pragma once
// The question a form asks after a save whose reply was lost, when the server holds a
// record that may be the one just saved: it shows that record and lets the user take it
// ("Buka <code>") or save anew beside it ("Simpan sebagai baru").

#include <QString>
#include <optional>
#include <qcoro/qcorotask.h>

class QWidget;

namespace dialog_ragu {

enum class Pilihan { buka, simpanBaru };

// `rincian`: the record the server holds, in a line or two; `kode`: what names it on the
// button "Buka <kode>". None when the question was closed otherwise: nothing is decided.
QCoro::Task<std::optional<Pilihan>> tanya(QWidget *konteks, QString rincian, QString kode);
// As tanya, for a form whose taking does more than open the record: `teksAmbil` is the text
// of the button that answers `buka` and says what it does.
QCoro::Task<std::optional<Pilihan>> tanyaDengan(QWidget *konteks, QString rincian,
                                                QString teksAmbil);

} // namespace dialog_ragu
