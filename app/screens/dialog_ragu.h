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

// The words of the question: its title, the advice under the record and the two answers.
struct Kata {
    QString judul;
    QString saran;
    QString buka;       // answers Pilihan::buka
    QString simpanBaru; // answers Pilihan::simpanBaru
};

// The same question in other words, for a record that may be the one meant without any
// save having been lost.
QCoro::Task<std::optional<Pilihan>> tanya(QWidget *konteks, QString rincian, Kata kata);

} // namespace dialog_ragu
