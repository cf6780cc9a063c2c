#pragma once
// The saved-bill dialogs of the cashier: saving the bill on screen under a name, and the
// list of saved bills from which one is resumed or deleted.

#include <memory>
#include <qcoro/qcorotask.h>

class NotaDraft;
class QWidget;

namespace dialog_kasir {

// Saves `nota` as a named saved bill; true only when it was saved.
QCoro::Task<bool> tampilkanSimpanNota(QWidget *konteks, NotaDraft *nota);

// The saved bills: resume one (returned) or delete some. `konfirmasi` asks before the
// current bill is replaced. Null when closed without resuming.
QCoro::Task<std::unique_ptr<NotaDraft>> tampilkanNotaTersimpan(QWidget *konteks, bool konfirmasi);

} // namespace dialog_kasir
