#pragma once
// The rows of a purchase's lines and the box that lists them: a row paints its name, its
// quantity × price line and its amount itself, its remove button its one child; the box
// paints the hairlines between its rows.

#include "data/api/pembelian_api.h"
#include "screens/bagian_layar.h"
#include "screens/pembelian/bagian_pembelian.h"
#include "widgets/wadah_lukis.h"

#include <QString>
#include <QWidget>

namespace baris_barang {

// A line row's margin above and below its two lines of text.
constexpr int jarakBaris = 9;
// The side of a line's remove button.
constexpr int sisiHapus = 30;

// The list of lines: the hairlines between its rows are painted here, not made a widget
// each.
class KotakDaftar : public bagian_layar::Kotak {
public:
    explicit KotakDaftar(QWidget *induk);

protected:
    void paintEvent(QPaintEvent *e) override;
};

// What a line row shows.
struct TeksBaris {
    QString nama;
    QString rinci;
    QString jumlah;
};

TeksBaris teksBaris(const BarisBelanja &b);

// A line row that paints its texts itself: the name over the quantity × price line on the
// left, the amount on the right, before the remove button (its one child, placed by the
// row). Three labels and two layouts in each row were most of the widgets a purchase's first
// frame made; the texts lie where those labels lay, shaped once for measuring and painting.
// They are also the row's accessible name and description. `Dasar` is BarisKlik for a row that
// opens its line, QWidget for one that only shows it.
template <typename Dasar> class BarisBarang : public Dasar {
public:
    BarisBarang(const TeksBaris &teks, QWidget *induk);

    void pasangHapus(QWidget *hapus) { hapus_ = hapus; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void resizeEvent(QResizeEvent *e) override;
    void paintEvent(QPaintEvent *e) override;

private:
    int lebarHapus() const;
    int tinggiIsi() const { return this->height() - 2 * jarakBaris; }

    BarisTeks nama_;
    BarisTeks rinci_;
    BarisTeks jumlah_;
    QWidget *hapus_ = nullptr;
};

extern template class BarisBarang<QWidget>;
extern template class BarisBarang<bagian_pembelian::BarisKlik>;

} // namespace baris_barang
