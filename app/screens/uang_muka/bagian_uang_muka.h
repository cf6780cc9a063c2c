#pragma once
// The pieces the deposits units share: the short date of a deposit, the name of how it was
// paid, the paragraph and the notice of what was done, and the card of the receive and
// refund dialogs.

#include "widgets/dialog_standar.h"

#include <QDateTime>
#include <QString>
#include <optional>

class QLabel;
class QWidget;

namespace uang_muka_desktop {

// "5 Agu 2025 09:07"; empty for none.
QString tanggalPendekDp(const std::optional<QDateTime> &t);
// "Tunai", "Transfer" or "QRIS" for a method's code.
QString labelMetode(const QString &kode);

// A wrapping paragraph in the muted text.
QLabel *paragraf(const QString &teks, QWidget *induk = nullptr, const QString &nama = {});
// A short notice of what was done, with a second line when `sub` is given.
void info(QWidget *konteks, const QString &teks, const QString &sub = {});

// The card of the receive and refund dialogs, and its margin.
inline constexpr int tepiDialog = 24;

class KartuDp : public dialog_standar::KartuSibuk {
public:
    KartuDp(int lebar, const QString &nama, QWidget *induk)
        : dialog_standar::KartuSibuk(lebar, induk) {
        setObjectName(nama);
    }
};

} // namespace uang_muka_desktop
