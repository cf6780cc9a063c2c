#pragma once
// The refund confirmation of a held deposit, with the reason asked and, for one received by
// QRIS, the note that the bank's fee is turned back; also opened from a deposit row.

#include "data/api/uang_muka_api.h"

#include <QString>
#include <functional>
#include <optional>
#include <qcoro/qcorotask.h>

class QWidget;

namespace uang_muka_desktop {

// What the refund confirmation ended with: the deposit as refunded, and, when nothing was
// sent for it now because an earlier refund whose reply was lost had gone through, what the
// user is told of that ("Pengembalian uang muka DP-1 (Rp 100.000) sudah tercatat; tidak ada
// yang dikirim lagi.").
struct Dikembalikan {
    UangMuka dp;
    std::optional<QString> temuan{};
};

// The refund confirmation of a held deposit; none when it was not refunded. When a refund
// of that deposit is in doubt, it opens with the reason of that refund and reads the
// deposit back at once; nothing is sent until a check has read the server.
// `setelahGagal` as for the receive form.
QCoro::Task<std::optional<Dikembalikan>>
tampilkanKembalikanUangMuka(QWidget *konteks, UangMuka dp, std::function<void()> setelahGagal = {});

// The refund confirmation of a row's deposit, then `selesai` when it refunded; `muat`
// after a failure, as the refund may have gone through.
void kembalikanDariBaris(QWidget *konteks, const UangMuka &dp,
                         std::function<void(const Dikembalikan &)> selesai,
                         std::function<void()> muat);

} // namespace uang_muka_desktop
