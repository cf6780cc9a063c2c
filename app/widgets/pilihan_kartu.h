#pragma once
// A selectable card of a list to choose one from (a person, a way to go on): a painted mark, a
// bold title over an optional grey line, an optional badge and a radio mark.

#include <QAbstractButton>
#include <functional>

class QPainter;
class QRectF;

namespace pilihan_kartu {

// The whole card reacts. It paints its mark (`tanda`, in a square of 34 at the left), its texts
// and its radio mark itself; `lencana`, when given, is taken in at the right and lets the
// clicks through.
class PilihanKartu : public QAbstractButton {
public:
    using Tanda = std::function<void(QPainter &, const QRectF &)>;

    PilihanKartu(Tanda tanda, const QString &judul, const QString &sub, QWidget *lencana,
                 QWidget *induk);

    void aturTerpilih(bool terpilih);

protected:
    void paintEvent(QPaintEvent *e) override;

private:
    bool terpilih_ = false;
};

} // namespace pilihan_kartu
