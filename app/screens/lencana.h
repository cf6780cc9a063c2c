#pragma once
// The badge and the initials that the screens of every module show: a status, a count, a
// mechanic's or a customer's initials.

#include "models/work_order.h"

#include <QColor>
#include <QLabel>
#include <QString>

struct Aksen;

namespace lencana {

// The first letters of the first two words, upper-cased; "" for a blank name.
QString inisial(const QString &nama);

// The colour of a work-order stage's badge.
const Aksen &aksenTahap(TahapWo tahap);

// A pill with round ends showing a short text in the light background and dark text
// colours of one accent.
class Lencana : public QLabel {
    Q_OBJECT
public:
    Lencana(const QString &teks, const Aksen &aksen, QWidget *induk = nullptr);
    void aturAksen(const Aksen &aksen);

private:
    void paintEvent(QPaintEvent *e) override;

    QColor latar_;
};

} // namespace lencana
