/*
 * Both tasks finish at once without using their arguments, answering false and a null pointer.
 */
#include "screens/dialog_kasir.h"

#include "data/nota_draft.h"

namespace dialog_kasir {

QCoro::Task<bool> tampilkanSimpanNota(QWidget *, NotaDraft *) { co_return false; }

QCoro::Task<std::unique_ptr<NotaDraft>> tampilkanNotaTersimpan(QWidget *, bool) {
    co_return std::unique_ptr<NotaDraft>();
}

} // namespace dialog_kasir
