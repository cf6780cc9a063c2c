#pragma once
// Small parts the history's void, return and replacement dialogs share: the title row, the
// reason field, the failure line, the text after a reply that may have been lost, and the
// minus and plus of a quantity.

#include <QString>
#include <functional>
#include <optional>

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

// The small minus and plus of a quantity: tool buttons, outside the dialog's button sizes.
QToolButton *tombolLangkah(const QString &teks, const QString &nama, QWidget *induk);

} // namespace bagian_riwayat
