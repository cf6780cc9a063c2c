#include "platform/cetak_sistem.h"

#include "platform/dialog_qt.h"
#include "utils/tugas.h"
#include "widgets/dialog_standar.h"

#include <QApplication>
#include <QLibrary>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QScreen>
#include <algorithm>
#include <qcoro/qcorosignal.h>

namespace cetak_sistem {
namespace {

Dialog &pengganti() {
    static Dialog f;
    return f;
}

// The dialog beside the in-window card it was asked from (the sale's success card, with the
// change to hand back) rather than over it: on the side with more room on the screen, against
// the card where it fits there, else against the screen's edge. Without such a card it opens
// where Qt centres it.
void letakkanDiSamping(QDialog *dialog) {
    const QWidget *kartu = QApplication::focusWidget()
                               ? dialog_standar::isiTeratas(QApplication::focusWidget())
                               : nullptr;
    if (!kartu || !kartu->isVisible())
        return;
    constexpr int jarak = 16;
    const QRect k(kartu->mapToGlobal(QPoint(0, 0)), kartu->size());
    const QRect layar = kartu->screen()->availableGeometry();
    const QSize ukuran = dialog->sizeHint().expandedTo(dialog->minimumSize());
    const bool kanan = layar.right() - k.right() >= k.left() - layar.left();
    const int x = kanan ? std::min(k.right() + 1 + jarak, layar.right() + 1 - ukuran.width())
                        : std::max(k.left() - jarak - ukuran.width(), layar.left());
    const int y = std::clamp(k.center().y() - ukuran.height() / 2, layar.top(),
                             std::max(layar.top(), layar.bottom() + 1 - ukuran.height()));
    dialog->move(x, y);
}

QCoro::Task<bool> dialogSistem(QPrinter &printer) {
    // The dialog is awaited through an object of this frame: the dialog itself may go before it
    // finishes (its window closed), and then it must count as closed without printing.
    tugas::SinyalSelesai tutup;
    bool selesai = false;
    bool dicetak = false;
    const auto akhiri = [&](bool hasil) {
        if (selesai)
            return;
        selesai = true;
        dicetak = hasil;
        Q_EMIT tutup.selesai();
    };
    QPointer<QPrintDialog> dialog =
        dialog_qt::buatBertema(QApplication::activeWindow(),
                               [&](QWidget *induk) { return new QPrintDialog(&printer, induk); });
    QObject::connect(dialog, &QDialog::finished, &tutup,
                     [&](int hasil) { akhiri(hasil == QDialog::Accepted); });
    QObject::connect(dialog, &QObject::destroyed, &tutup, [&] { akhiri(false); });
    letakkanDiSamping(dialog);
    dialog->open();
    co_await qCoro(&tutup, &tugas::SinyalSelesai::selesai);
    delete dialog.data();
    co_return dicetak;
}

#ifndef Q_OS_WIN
// CUPS keeps the status of the last request of each thread; the job is submitted on this
// thread when the painter ends. Statuses below 0x0100 are the successful ones.
bool cupsMenerima() {
    using StatusTerakhir = int (*)();
    static const auto status = [] {
        QLibrary cups(QStringLiteral("cups"), 2);
        return reinterpret_cast<StatusTerakhir>(cups.resolve("cupsLastError"));
    }();
    return !status || status() < 0x0100;
}
#endif

} // namespace

QCoro::Task<bool> tanyaDialog(QPrinter &printer) {
    if (pengganti())
        return pengganti()(printer);
    return dialogSistem(printer);
}

void gantiDialog(Dialog f) {
    pengganti() = std::move(f);
}

bool pekerjaanDiterima(const QPrinter &printer) {
    if (printer.printerState() == QPrinter::Error || printer.printerState() == QPrinter::Aborted)
        return false;
#ifndef Q_OS_WIN
    if (printer.outputFormat() == QPrinter::NativeFormat && printer.outputFileName().isEmpty())
        return cupsMenerima();
#endif
    return true;
}

} // namespace cetak_sistem
