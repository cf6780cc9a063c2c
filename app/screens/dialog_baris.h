#pragma once
// The dialogs of one bill line that the cashier, the work-order and the history modules
// open: the line's discount and its flat-rate time. They keep no state and hand their
// result back.

#include "models/kasir.h"

#include <QString>
#include <functional>
#include <optional>
#include <qcoro/qcorotask.h>

class NotaDraft;
class QWidget;

namespace dialog_baris {

// The permission that lifts the cashier's discount limits.
extern const QString izinUbahKasir;

// The discount of one line. `terapkan` is called at most once, after the dialog has
// closed, with the mode (none removes the discount) and the value.
QCoro::Task<void>
tampilkanDialogDiskonBaris(QWidget *konteks, ItemNota baris,
                           std::function<void(std::optional<ModeDiskon>, double)> terapkan);

// The flat-rate time of line `i` of `nota` (a service line outside packages on a bill
// that is not locked), and the discount of that line: each through its dialog, applied
// only when the line is still the one the dialog was opened for.
QCoro::Task<void> ubahFrtBaris(QWidget *konteks, NotaDraft *nota, int i);
QCoro::Task<void> ubahDiskonBaris(QWidget *konteks, NotaDraft *nota, int i);

// The quantity of a service line in flat-rate hours; none when left without saving.
QCoro::Task<std::optional<double>> tampilkanDialogFrt(QWidget *konteks, QString nama, double qty);

} // namespace dialog_baris
