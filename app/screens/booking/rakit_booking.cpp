/*
 * Makes section titles and length-limited text fields for a form, each a child of the widget
 * passed in so that Qt deletes it with its parent, and switches parts of the form on or off.
 */
#include "screens/booking/rakit_booking.h"

#include "theme/app_theme.h"
#include "widgets/rakit.h"

#include <QLabel>
#include <QLineEdit>

namespace rakit_booking {

QLabel *labelSeksi(const QString &teks, QWidget *induk) {
    return rakit::label(teks, 12.5, 700, AppTheme::terpasang().warna.teksKedua, induk);
}

QLineEdit *medan(const QString &petunjuk, const QString &nama, int maks, QWidget *induk) {
    auto *m = new QLineEdit(induk);
    m->setObjectName(nama);
    m->setPlaceholderText(petunjuk);
    m->setMaxLength(maks);
    return m;
}

void aturTampil(QWidget *bagian, bool tampil) {
    if (bagian)
        bagian->setVisible(tampil);
}

} // namespace rakit_booking
