#pragma once
// The history page's table of sales: the column titles and the rows, which share the columns'
// widths at every width (the narrow ones where the customer's column would get too little),
// and the status badge of a sale and the row-placing helpers the detail panel shares.

#include "models/transaksi.h"
#include "screens/lencana.h"
#include "theme/aksen.h"
#include "theme/app_theme.h"
#include "widgets/kolam_baris.h"

#include <QFont>
#include <QFontMetrics>
#include <QList>
#include <QRect>
#include <QStaticText>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

class QLabel;

namespace kasir_desktop {
class Lencana;
}

namespace tabel_riwayat {

// The least width of the table: every column whole, with the narrow widths.
int lebarTabelTerkecil();

// Places `w` at `r` with that size fixed: a new text in a fixed-size label asks no
// layout pass of its row. A wrapping text is only placed: a label answers a height for a
// width of at least its least size, so the height it was given at one width would become the
// least it asks at every other.
void tempatkan(QWidget *w, const QRect &r);

// Shows `n` rows of `kolam`, whose rows lie in `wadah`. A row shown inside a visible
// widget lays out every layout above it there and then, once per row; rows shown while
// `wadah` is hidden cost one pass when it shows again.
template <typename T, typename Buat, typename Atur>
void isiKolam(KolamBaris<T> &kolam, QWidget *wadah, qsizetype n, Buat buat, Atur atur) {
    const bool tutup = wadah->isVisible() && n > kolam.tampil().size();
    if (tutup)
        wadah->hide();
    kolam.tampilkan(n, buat, atur);
    if (tutup)
        wadah->show();
}

// The status badge of a sale: "Dibatalkan" (red), "Ada retur" (yellow) or "Lunas" (green);
// "Belum pasti" (orange) while a void or return on it may have been recorded since its copy
// was read (riwayat_api::basi).
QString labelStatus(const Transaksi &t);
const Aksen &aksenStatus(const Transaksi &t);

// The status badge of `t` on `lencana`; `aksen`, the accent it shows, is set again only
// when it changes, since a new accent sets the badge's font and palette.
void aturStatus(lencana::Lencana *lencana, const Aksen *&aksen, const Transaksi &t);

// One row of the table, kept from fill to fill: `atur` gives it a sale. The row places
// its parts itself: every column but the customer's has a fixed width, so new texts
// measure and move nothing. The time is painted.
class BarisTabel : public QWidget {
public:
    BarisTabel(std::function<void(const QString &)> pilih, QWidget *induk);

    // The code of the sale shown; none before the first.
    std::optional<QString> kode() const { return isi_ ? std::optional(isi_->kode) : std::nullopt; }

    // The badge again: whether the sale's status is known changes with no change of its copy.
    void segarkanStatus();
    void atur(const Transaksi &t);
    void aturDipilih(bool dipilih);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *) override;
    void resizeEvent(QResizeEvent *) override { tata(); }
    void mousePressEvent(QMouseEvent *e) override;

private:
    void aturWo(const std::optional<QString> &wo);
    // The height the row's columns ask, a code broken onto two lines included.
    int tinggiPerlu() const;
    void tata();

    std::function<void(const QString &)> pilih_;
    std::optional<Transaksi> isi_;
    bool dipilih_ = false;
    const Aksen *aksen_ = &Aksen::hijau();
    QLabel *kode_;
    QLabel *pelanggan_;
    QLabel *wo_ = nullptr;
    QLabel *item_;
    QLabel *bayar_;
    lencana::Lencana *status_;
    QLabel *total_;
    const QFont fontJam_ = AppTheme::font(12.5, 500);
    const int tinggiJam_ = QFontMetrics(fontJam_).height();
    QStaticText jam_;
    QRect kolomJam_;
    int tinggiPelanggan_;
    int tinggiLencana_;
    int tinggiIsi_;
    // The code does not fit its column on one line: it is broken after its last hyphen.
    bool kodeDuaBaris_ = false;
};

// The column titles, placed over the rows' columns at every width.
class KepalaTabel : public QWidget {
public:
    explicit KepalaTabel(QWidget *induk);

    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *) override;

private:
    QList<QLabel *> judul_;
};

} // namespace tabel_riwayat
