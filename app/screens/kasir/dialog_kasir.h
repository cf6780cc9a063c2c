#pragma once
// The cashier's own small dialogs: the bill discount and the manual item (the saved bills
// are dialog_kasir_tersimpan; the dialogs of one line, which other modules open too, are
// dialog_baris).

#include "models/kasir.h"

#include <QString>
#include <optional>
#include <qcoro/qcorotask.h>

class NotaDraft;
class QWidget;

namespace dialog_kasir {

// "Diskon Manual": one discount on the whole bill, its services or its parts.
// Completes when the dialog closes; the bill is changed only by applying or removing.
QCoro::Task<void> tampilkanDialogDiskon(QWidget *konteks, NotaDraft *nota);

// Why the bill's manual discount is more than the signed-in user may give (above 10 %
// of its scope's base without "kasir.update"): the dialog's refusal text; none when it
// may stand. Lines added after the discount change its base, so the bill panel and the
// payment check this again on every change of the bill. Vouchers are not limited, nor is
// a bill whose payment is in doubt (it is posted again as it was sent).
std::optional<QString> galatIzinDiskon(const NotaDraft &nota);

// Adds a service or part that is not in the catalogue to `nota`.
QCoro::Task<void> tampilkanDialogItemManual(QWidget *konteks, NotaDraft *nota);

} // namespace dialog_kasir
