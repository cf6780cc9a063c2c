#pragma once
// The receive form of a deposit, for a work order or a direct sale: amount, method, the bank
// account and its QRIS fee, the depositor and a note; it takes over a receipt an earlier
// form left in doubt.

#include "data/api/uang_muka_api.h"

#include <QString>
#include <functional>
#include <optional>
#include <qcoro/qcorotask.h>

class QWidget;

namespace uang_muka_desktop {

// The work order a deposit is received for.
struct UntukWo {
    qint64 id = 0;
    QString kode{};
};

struct OpsiTerima {
    // Binds the deposit to that work order; the form shows "Untuk WO <kode>".
    std::optional<UntukWo> wo{};
    // Called each time saving fails while the form stays open: the deposit may be
    // booked all the same, so the opener shows its list afresh.
    std::function<void()> setelahGagal{};
};

// What the receive form ended with: the deposit, and, when nothing was sent for it now
// because an earlier attempt had recorded it, what the user is told of that ("Uang muka
// Rp 250.000 · Rina sudah tercatat sebagai DP-90.").
struct Diterima {
    UangMuka dp;
    std::optional<QString> temuan{};
};

// The receive form; the new deposit, or none when it was closed without receiving.
// When it opens it takes over the oldest receipt left in doubt or found not recorded by an
// earlier form, session or process (of its work order, or without one): the input comes
// back, and a receipt in doubt is checked at once; nothing is sent until a check has read
// the server.
QCoro::Task<std::optional<Diterima>> tampilkanFormUangMuka(QWidget *konteks, OpsiTerima opsi = {});

} // namespace uang_muka_desktop
