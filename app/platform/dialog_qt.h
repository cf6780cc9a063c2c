#pragma once
// Qt's own dialogs (choosing a file, printing) in the program's look.

#include "theme/app_theme.h"

#include <QWidget>

namespace dialog_qt {

// The dialog that `buat` makes with the parent it is given, for `induk` (may be null). It is
// made under the theme's style sheet: such a dialog sizes parts of itself while it is built (the
// file dialog its tool buttons to the height of its name field).
template <typename Buat> auto buatBertema(QWidget *induk, Buat buat) {
    QWidget bertema;
    AppTheme::pasangLembar(&bertema);
    auto *dialog = buat(&bertema);
    AppTheme::pasangLembar(dialog);
    dialog->setParent(induk, dialog->windowFlags());
    return dialog;
}

} // namespace dialog_qt
