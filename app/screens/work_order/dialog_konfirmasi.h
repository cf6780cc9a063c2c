#pragma once
// The work-order panel's yes-or-no question before a step that cannot be taken back
// (ready to pay with lines left undone, closing a warranty claim).

#include <QString>
#include <qcoro/qcorotask.h>

class QWidget;

namespace dialog_konfirmasi {

// True once the user confirms with `label`; false on "Kembali" or any other close.
QCoro::Task<bool> konfirmasi(QWidget *konteks, QString judul, QString isi, QString label);

} // namespace dialog_konfirmasi
