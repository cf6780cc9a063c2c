#pragma once
// What the operating system's printing offers beyond Qt's printer classes: the system print
// dialog awaited without a nested event loop, and whether the print system took a job.

#include <functional>
#include <qcoro/qcorotask.h>

class QPrinter;

namespace cetak_sistem {

// Opens the system print dialog for the printer (job name and page already set on it), as a
// child of the active window, and completes when it closes: true when the user chose to print,
// the printer then being set up as the dialog says. The printer must outlive the task.
QCoro::Task<bool> tanyaDialog(QPrinter &printer);

// Test seam: while set, tanyaDialog hands the printer to `pengganti` instead of showing the
// dialog; an empty function brings the real dialog back.
using Dialog = std::function<QCoro::Task<bool>(QPrinter &)>;
void gantiDialog(Dialog pengganti);

// Whether the print system took the job just painted on the printer (after QPainter::end).
// Qt reports a refusal on Windows by failing to start the job; its CUPS engine drops the
// answer to the submission, so there it is read from the CUPS library itself.
bool pekerjaanDiterima(const QPrinter &printer);

} // namespace cetak_sistem
