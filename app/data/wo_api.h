#pragma once
// Work-order data held in memory.

#include <QStringList>
#include <qcoro/qcorotask.h>

namespace wo_api {

// The two checklists printed on the A4 work order.
struct ChecklistCetak {
    QStringList kondisi;     // condition items noted when the vehicle arrives
    QStringList pemeriksaan; // inspection points
};

// Forgets all work-order and cashier data held in memory, at once and without
// failing: at start-up, after a sign-in through the server, at sign-out and at
// every session end.
void bersihkanDataWo();

// GET /work-orders/print-checklists; never fails: design mode and every failure
// give two empty lists.
QCoro::Task<ChecklistCetak> muatChecklistCetak();

} // namespace wo_api
