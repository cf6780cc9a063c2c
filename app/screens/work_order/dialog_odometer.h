#pragma once
// "Ubah odometer": the work order's odometer reading, sent while the dialog stays open.

#include "screens/work_order/kartu_kirim.h"

#include <QString>
#include <optional>
#include <qcoro/qcorotask.h>

class QWidget;

namespace dialog_odometer {

// Shows the dialog of work order `kode` in front of `konteks`, filled with `km` when it is
// a reading; `kirim` sends the digits typed.
QCoro::Task<void> tampilkanOdometer(QWidget *konteks, QString kode, std::optional<qint64> km,
                                    kartu_kirim::KirimIsi kirim);

} // namespace dialog_odometer
