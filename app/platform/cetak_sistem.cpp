#include "platform/cetak_sistem.h"

#include "platform/dialog_qt.h"
#include "utils/tugas.h"

#include <QApplication>
#include <QLibrary>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <qcoro/qcorosignal.h>

namespace cetak_sistem {
namespace {

Dialog &pengganti() {
    static Dialog f;
    return f;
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
