#pragma once
// The new-work-order dialog: the vehicle and its owner, the jobs and parts, the
// mechanic and the queue, saved as a new work order.

#include "data/api/booking_api.h"
#include "models/work_order.h"

#include <QString>
#include <optional>
#include <qcoro/qcorotask.h>

class QWidget;

namespace dialog_wo_baru {

// The work order the dialog closed with, and what the user is to be told of it.
struct WoTersimpan {
    WorkOrder wo;
    // What the check of an earlier save whose reply was lost found: "Work order B 1234 CD ·
    // Ganti oli sudah tercatat sebagai WO-0080."; none for a work order made now or taken
    // from the question.
    std::optional<QString> temuan;
};

// The created work order, or none when the dialog closed without saving. `platAwal`
// fills the plate (a booking's vehicle) without counting as an edit. In server mode the
// dialog takes over a new work order that an earlier dialog, session or process left in
// doubt (of that plate, when one is given): its input fills the dialog and the server is
// read at once.
QCoro::Task<std::optional<WoTersimpan>> tampilkanWoBaru(QWidget *konteks,
                                                        std::optional<QString> platAwal = {});
// The same for a work order made from `booking`: its plate fills the form, the dialog takes
// over only an attempt of that booking or of none, and the booking goes with every save into
// the journal, so that a check that later finds the work order, in any window or process,
// marks it served. The caller marks it served after a work order made now or taken from the
// question; one a check found (`temuan`) may have been marked by that check already.
QCoro::Task<std::optional<WoTersimpan>> tampilkanWoBooking(QWidget *konteks, Booking booking);

} // namespace dialog_wo_baru
