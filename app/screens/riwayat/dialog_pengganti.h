#pragma once
// The picker of replacement parts of a return: parts only, searched in the catalogue, each
// chosen up to its available stock.

#include "models/kasir.h"

#include <QList>
#include <QWidget>
#include <optional>
#include <qcoro/qcorotask.h>

namespace dialog_pengganti {

// A part the picker knows, with its chosen quantity. The return dialog keeps the ones
// chosen, entry and all, so that reopening the picker still knows their stock when the
// new search results do not list them.
struct PartDikenal {
    ItemKatalog entri;
    int qty = 0;
};

// The chosen parts as lines of a sale.
QList<ItemNota> barisPengganti(const QList<PartDikenal> &dipilih);

// Opens the picker on the parts `dipilih` holds; the parts chosen, or none when it closed
// without saving.
QCoro::Task<std::optional<QList<PartDikenal>>> pilihPengganti(QWidget *konteks,
                                                              QList<PartDikenal> dipilih);

} // namespace dialog_pengganti
