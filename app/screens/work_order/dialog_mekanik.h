#pragma once
// "Tugaskan mekanik": the mechanic picker of a work order. A tap sends the choice while the
// dialog stays open; the work order's mechanic is marked "Saat ini".

#include "data/api/master_wo_api.h"
#include "models/work_order.h"
#include "screens/work_order/kartu_kirim.h"

#include <QList>
#include <optional>
#include <qcoro/qcorotask.h>

class QWidget;

namespace dialog_mekanik {

// Offers `mekanik` for `wo` in front of `konteks`; `kirim` sends the one tapped. Gives the
// mechanic once it is sent. After a failed send the mark follows the work order as the
// shared list holds it then.
QCoro::Task<std::optional<MekanikMaster>> pilihMekanik(QWidget *konteks, WorkOrder wo,
                                                       QList<MekanikMaster> mekanik,
                                                       kartu_kirim::Kirim<MekanikMaster> kirim);

} // namespace dialog_mekanik
