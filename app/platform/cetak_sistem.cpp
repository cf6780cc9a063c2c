#include "platform/cetak_sistem.h"

#include "platform/dialog_qt.h"
#include "utils/tugas.h"
#include "widgets/dialog_standar.h"

#include <QApplication>
#include <QLabel>
#include <QLayout>
#include <QLibrary>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QScreen>
#include <algorithm>
#include <optional>
#include <qcoro/qcorosignal.h>

namespace cetak_sistem {
namespace {

Dialog &pengganti() {
    static Dialog f;
    return f;
}

constexpr int jarak = 16;

// The area the dialog may use: the free part of the screen of the window it is asked from.
QRect bidangLayar(const QWidget *dialog) {
    const QWidget *induk = dialog->parentWidget();
    const QScreen *layar = induk ? induk->window()->screen() : QGuiApplication::primaryScreen();
    return layar->availableGeometry();
}

// The in-window card the dialog is asked from (the sale's success card, with the change to hand
// back), if one holds the focus.
const QWidget *kartuAsal() {
    const QWidget *kartu = QApplication::focusWidget()
                               ? dialog_standar::isiTeratas(QApplication::focusWidget())
                               : nullptr;
    return kartu && kartu->isVisible() ? kartu : nullptr;
}

// The card's head, on the screen: from its top to the foot of its topmost text, its title.
QRect kepalaKartu(const QWidget *kartu) {
    std::optional<QRect> judul;
    for (const QLabel *l : kartu->findChildren<QLabel *>()) {
        const QRect r(l->mapTo(kartu, QPoint(0, 0)), l->size());
        if (l->isVisible() && !l->text().isEmpty() && (!judul || r.top() < judul->top()))
            judul = r;
    }
    return QRect(kartu->mapToGlobal(QPoint(0, 0)),
                 QSize(kartu->width(), judul ? judul->bottom() + 1 : 0));
}

// The top-left corner of a window frame of `ukuran` beside the card (on the side with more room
// on the screen, against the card where it fits there, else against the screen's edge), below
// the card's title where the two meet and there is room, and always inside `layar`.
QPoint tempatDiSamping(QSize ukuran, const QWidget *kartu, const QRect &layar) {
    const QRect k(kartu->mapToGlobal(QPoint(0, 0)), kartu->size());
    const bool kanan = layar.right() - k.right() >= k.left() - layar.left();
    const int x = kanan ? std::min(k.right() + 1 + jarak, layar.right() + 1 - ukuran.width())
                        : std::max(k.left() - jarak - ukuran.width(), layar.left());
    int y = k.center().y() - ukuran.height() / 2;
    const QRect kepala = kepalaKartu(kartu);
    if (QRect(QPoint(x, y), ukuran).intersects(kepala) &&
        kepala.bottom() + jarak + ukuran.height() <= layar.bottom() + 1)
        y = std::max(y, kepala.bottom() + 1 + jarak);
    return {x, y};
}

// `tempat` moved the least that puts a frame of `ukuran` inside `layar` (its top-left corner
// when it is larger).
QPoint diDalam(QPoint tempat, QSize ukuran, const QRect &layar) {
    return {std::clamp(tempat.x(), layar.left(),
                       std::max(layar.left(), layar.right() + 1 - ukuran.width())),
            std::clamp(tempat.y(), layar.top(),
                       std::max(layar.top(), layar.bottom() + 1 - ukuran.height()))};
}

// Qt's print dialog takes the size of what it shows first and grows in place when its options
// open, at a width short of theirs: on a small screen its printer name and buttons were cut and
// its "Cetak" and "Batal" could end off the screen. It is given what its content needs, within
// the screen of the window it is asked from, and moved back inside that screen whenever it grows.
class UkuranDialog : public QObject {
public:
    explicit UkuranDialog(QDialog *dialog)
        : QObject(dialog)
        , dialog_(dialog) {
        dialog->installEventFilter(this);
    }

    // Size and place before the dialog shows: beside the card it is asked from, if any.
    void siapkan() {
        dialog_->ensurePolished();
        if (dialog_->layout())
            dialog_->layout()->activate();
        const QRect layar = bidangLayar(dialog_);
        const QSize bingkai = perlu(layar);
        dialog_->resize(bingkai - tepiBingkai());
        const QWidget *kartu = kartuAsal();
        dialog_->move(diDalam(kartu ? tempatDiSamping(bingkai, kartu, layar) : tengah(bingkai),
                              bingkai, layar));
    }

protected:
    bool eventFilter(QObject *, QEvent *e) override {
        if (e->type() == QEvent::LayoutRequest || e->type() == QEvent::Resize ||
            e->type() == QEvent::Show)
            QMetaObject::invokeMethod(this, &UkuranDialog::sesuaikan, Qt::QueuedConnection);
        return false;
    }

private:
    // The window frame's share of the size (none until the window manager framed it).
    QSize tepiBingkai() const { return dialog_->frameGeometry().size() - dialog_->size(); }

    // Centred over the window it is asked from, as Qt would open it.
    QPoint tengah(QSize bingkai) const {
        const QWidget *induk = dialog_->parentWidget();
        const QRect atas = induk ? induk->window()->frameGeometry() : bidangLayar(dialog_);
        return atas.center() - QPoint(bingkai.width() / 2, bingkai.height() / 2);
    }

    // The frame size the content needs, bounded by the screen.
    QSize perlu(const QRect &layar) const {
        const QSize isi = dialog_->sizeHint().expandedTo(dialog_->minimumSizeHint());
        return (isi + tepiBingkai()).boundedTo(layar.size());
    }

    void sesuaikan() {
        if (!dialog_->isVisible())
            return;
        const QRect layar = bidangLayar(dialog_);
        const QSize bingkai = perlu(layar).expandedTo(dialog_->frameGeometry().size());
        const QSize ukuran = (bingkai - tepiBingkai()).boundedTo(layar.size() - tepiBingkai());
        if (ukuran != dialog_->size())
            dialog_->resize(ukuran);
        const QRect r = dialog_->frameGeometry();
        const QPoint tempat = diDalam(r.topLeft(), r.size(), layar);
        if (tempat != r.topLeft())
            dialog_->move(tempat);
    }

    QDialog *dialog_;
};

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
    // The keys go back where they were once the dialog is gone (the card it was asked from:
    // its print and close keys).
    const QPointer<QWidget> fokus = QApplication::focusWidget();
    QPointer<QPrintDialog> dialog =
        dialog_qt::buatBertema(QApplication::activeWindow(),
                               [&](QWidget *induk) { return new QPrintDialog(&printer, induk); });
    QObject::connect(dialog, &QDialog::finished, &tutup,
                     [&](int hasil) { akhiri(hasil == QDialog::Accepted); });
    QObject::connect(dialog, &QObject::destroyed, &tutup, [&] { akhiri(false); });
    (new UkuranDialog(dialog))->siapkan();
    dialog->open();
    co_await qCoro(&tutup, &tugas::SinyalSelesai::selesai);
    delete dialog.data();
    if (fokus) {
        fokus->activateWindow();
        fokus->setFocus(Qt::OtherFocusReason);
    }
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
