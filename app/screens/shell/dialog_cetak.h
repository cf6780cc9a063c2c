#pragma once
// The dialog "Pengaturan Cetak", opened from the user menu of the top bar: for each kind of
// printed document the printer, the paper and (for receipts) automatic printing after a
// payment, and a test page per kind. It keeps nothing of its own: every choice is saved at once
// through pengaturan_cetak and the cards follow the process-wide settings, so there is no save
// button. A choice the preferences store could not keep still holds for this run, and a short
// notice says so.

#include "services/pengaturan_cetak.h"

#include <QDateTime>
#include <QStringList>
#include <functional>
#include <qcoro/qcorotask.h>

class QWidget;

namespace dialog_cetak {

// Opens the dialog over the host of `konteks`; a click outside closes it too. Completes when it
// closes. Opening it reads the installed printers once.
QCoro::Task<void> tampilkanPengaturanCetak(QWidget *konteks);

// ---- Exposed for tests ----

// The test page of a kind at `lebar` characters per line, stamped with `waktu`: ten lines,
// framed by rules of `lebar` "-", ending with the width it was laid out for.
QStringList contoh(JenisCetak jenis, int lebar, const QDateTime &waktu);

// Where the dialog reads the installed printers from (pencetak::daftarPrinter unless replaced);
// an empty function brings pencetak::daftarPrinter back.
using SumberPrinter = std::function<QCoro::Task<QStringList>()>;
void gantiSumberPrinter(SumberPrinter sumber);

} // namespace dialog_cetak
