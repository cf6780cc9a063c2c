#pragma once
// The head of the cashier's bill panel, on a fade of the bill's accent: the bill's title and
// sub-line, the button that empties it (or leaves a work-order bill), and its customer: a
// search field with up to five suggestions while the bill has none, else the customer chip.
// Also the line icons and the corner radius the rest of the panel shares with it.

#include "widgets/ikon_garis.h"

#include <QColor>
#include <QWidget>
#include <memory>

class KasirDesktop;
class NotaDraft;
class QLineEdit;

namespace kepala_nota {

// The panel card's corners; the head is rounded at the top like it.
inline constexpr qreal radiusPanel = 20;

enum class Ikon { cariOrang, orang, tag };

// Draws `ikon` in `warna`, scaled to fill `kotak`.
void lukisIkon(QPainter &p, Ikon ikon, const QRectF &kotak, const QColor &warna);

// One line icon, `ukuran` square; clicks go through it.
using LabelIkon = ikon_garis::LabelIkon<Ikon, lukisIkon>;

} // namespace kepala_nota

class KepalaNota : public QWidget {
public:
    KepalaNota(KasirDesktop &layar, QWidget *induk);
    ~KepalaNota() override;

    // Shows `nota`: a work-order bill (`notaWo`) or one whose payment is in doubt (`ragu`)
    // keeps its customer.
    void segarkan(const NotaDraft &nota, bool notaWo, bool ragu);
    // Focuses the customer search field while it shows.
    void fokusPelanggan();
    QLineEdit *kolomPelanggan() const;

protected:
    void paintEvent(QPaintEvent *) override;

private:
    struct Isi;
    std::unique_ptr<Isi> isi_;
};
