#pragma once
// Small parts the history's void, return and replacement dialogs share: the title row, the
// reason field, the failure line, the text after a reply that may have been lost and what
// follows such a reply, and the minus and plus of a quantity.

#include "models/transaksi.h"

#include <QPointer>
#include <QString>
#include <functional>
#include <optional>
#include <qcoro/qcorotask.h>

class QLabel;
class QPlainTextEdit;
class QToolButton;
class QVBoxLayout;
class QWidget;

namespace bagian_riwayat {

// Shows `pesan` on `label`, hidden while there is none.
void aturPesan(QLabel *label, const std::optional<QString> &pesan);

// The reason field under its label, which stays while the field holds text, added to
// `tata`: two lines high, Tab leaves it.
QPlainTextEdit *kolomAlasan(QVBoxLayout *tata, QWidget *induk);

// The title row of the three dialogs; its close button does nothing while `bisaTutup`
// says no.
QWidget *judul(const QString &judul, const QString &sub, std::function<bool()> bisaTutup,
               std::function<void()> tutup, QWidget *induk);

// The failure shown after a reply that may have been lost: while the sale is stale, that it
// may be recorded and the server is read before anything is sent again; once a later load
// showed it without the change, that the true state is on screen.
QString pesanRagu(const QString &kode);

// What follows when the reply to a dialog's one change to sale `kode` (the void, the return)
// may have been lost: the dialog stays locked, saying so, until a load of the history that
// followed shows the sale; then it closes as done when the change is there, else shows the
// true state. The dialog derives from it beside its card and hands it its busy flag.
class RaguKirim {
protected:
    RaguKirim(QString kode, bool &sibuk);
    virtual ~RaguKirim() = default;

    // The sale's copy may predate a change that was recorded: nothing is sent from it.
    bool terkunci() const;
    // Leaves the busy state showing `pesan`.
    void akhiri(std::optional<QString> pesan);
    // After the change's reply was lost: shows the doubt and decides once the history's
    // reload has landed, unless `dialog` went meanwhile.
    QCoro::Task<void> ragukan(QPointer<QWidget> dialog);
    // Decides a doubt from the latest load of the history; nothing while busy.
    void putuskan();

    virtual void segarkan() = 0;
    // Closes the dialog as done when `t`, the sale as a load after the doubt shows it, holds
    // this dialog's change; false when it does not.
    virtual bool tutupBilaTercatat(const Transaksi &t) = 0;

    bool ragu_ = false; // the change lost its reply and is not decided yet
    std::optional<QString> pesan_;

private:
    const QString kodeNota_;
    bool &sibukDialog_;
};

// The small minus and plus of a quantity: tool buttons, outside the dialog's button sizes.
QToolButton *tombolLangkah(const QString &teks, const QString &nama, QWidget *induk);

} // namespace bagian_riwayat
