#pragma once
// The catalogue's cards, which the grid keeps from build to build and shows new values
// in: an entry with its stock line, the quantity already on the bill and "Tambah", and a
// service package with its contents button and "Tambah Paket +".

#include "data/api/paket_katalog.h"
#include "models/kasir.h"
#include "screens/lencana.h"
#include "theme/aksen.h"

#include <QWidget>
#include <functional>

class QLabel;

namespace kasir_desktop {
class Lencana;
}

namespace kartu_katalog {

constexpr int tinggiItem = 108;
constexpr int tinggiPaket = 132;

// Gives `w` that text colour; a palette that has it already is left alone, so showing the
// same values again repaints nothing.
void aturWarnaTeks(QWidget *w, const QColor &warna);

class KotakAksen;
class NamaDuaBaris;
class TombolKartu;

// A catalogue entry: initials, name, stock line, the quantity already on the bill, the
// price and "Tambah".
class KartuItem : public QWidget {
public:
    KartuItem(std::function<void(const ItemKatalog &)> tambah, QWidget *induk);

    // `diNota`: what the bill on screen holds of the entry; `terkunci`: a work-order bill.
    void atur(const ItemKatalog &entri, double diNota, bool terkunci);

protected:
    void paintEvent(QPaintEvent *) override;

private:
    KotakAksen *inisial_;
    NamaDuaBaris *nama_;
    QLabel *stok_;
    lencana::Lencana *jumlah_;
    QLabel *harga_;
    TombolKartu *tambah_;
    ItemKatalog entri_;
    bool ada_ = false;
    double diNota_ = -1;
    Aksen aksen_;
};

// A service package: its icon, name, code and item count, contents button, price and
// "Tambah Paket +".
class KartuPaket : public QWidget {
public:
    KartuPaket(std::function<void(const PaketKatalog &)> info,
               std::function<void(const PaketKatalog &)> tambah, QWidget *induk);

    void atur(const PaketKatalog &paket, bool terkunci);

protected:
    void paintEvent(QPaintEvent *) override;

private:
    KotakAksen *ikon_;
    NamaDuaBaris *nama_;
    QLabel *kode_;
    QLabel *harga_;
    TombolKartu *tambah_;
    PaketKatalog paket_;
};

} // namespace kartu_katalog
