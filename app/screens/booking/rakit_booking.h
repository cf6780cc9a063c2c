#pragma once
// Small widget makers the parts of the booking dialog share.

#include <QString>

class QLabel;
class QLineEdit;
class QWidget;

namespace rakit_booking {

// A section's title ("Jadwal kedatangan", "Kendaraan", "Pemilik").
QLabel *labelSeksi(const QString &teks, QWidget *induk);
// A one-line field named `nama`, at most `maks` long.
QLineEdit *medan(const QString &petunjuk, const QString &nama, int maks, QWidget *induk);
// Shows or hides a part that is made the first time it shows; nothing while it is not made.
void aturTampil(QWidget *bagian, bool tampil);

} // namespace rakit_booking
