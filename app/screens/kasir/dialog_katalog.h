#pragma once
// The catalogue panel's two dialogs: a package's contents priced for the bill's vehicle kind
// (with "Tambah Paket" where the bill takes it), and the question before a change of the
// vehicle kind empties the bill of its services and package lines.

#include "data/api/paket_katalog.h"
#include "models/kasir.h"
#include "widgets/dialog_standar.h"

#include <QString>
#include <QWidget>

namespace dialog_katalog {

// Closes with true for "Ganti", false for "Batal".
QWidget *buatTanyaUnit(JenisUnit unit, dialog_standar::Penutup<bool> penutup);

// `d`'s lines and total; closes with true for "Tambah Paket" (offered when `bisaTambah`).
QWidget *buatIsiPaket(const DetailPaket &d, JenisUnit unit, bool bisaTambah,
                      dialog_standar::Penutup<bool> penutup);

// A package's code as a card and the dialog show it: "Paket" for one without.
QString kodeAtauPaket(const QString &kode);

} // namespace dialog_katalog
