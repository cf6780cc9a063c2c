/*
 * Ties an error label to a text field through one refresh step, run once at the start for text
 * already there and then on each change.
 */
#include "widgets/galat_medan.h"

#include "widgets/rakit.h"

#include <QLabel>
#include <QLineEdit>

namespace galat_medan {

QLabel *pasang(QLineEdit *medan, Aturan aturan, QWidget *induk, const QString &nama) {
    QLabel *l = rakit::labelBungkus(QString(), 12.5, 600, rakit::palet().galat, induk, nama);
    const auto segarkan = [l, medan, aturan = std::move(aturan)] {
        rakit::tampilkanGalat(l, aturan(medan->text()));
    };
    // With the label as context, the connection ends when the label is deleted.
    QObject::connect(medan, &QLineEdit::textChanged, l, segarkan);
    segarkan();
    return l;
}

} // namespace galat_medan
