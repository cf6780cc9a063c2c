#pragma once
// The history page's detail panel of the selected sale: what was sold and paid, its void and
// returns, and the buttons to print it, return from it or void it.

#include "models/transaksi.h"
#include "screens/lencana.h"
#include "theme/aksen.h"

#include <QColor>
#include <QWidget>
#include <functional>

class QHBoxLayout;
class QLabel;
class QPushButton;
class QScrollArea;
class QVBoxLayout;

namespace kasir_desktop {
class Lencana;
}

namespace panel_riwayat {

// The panel's width where the page leaves it room.
inline constexpr int lebarPanel = 400;

// What the panel's buttons do: each but closing acts on the sale shown at the click.
struct AksiPanel {
    std::function<void()> tutup;
    std::function<void(const Transaksi &)> cetak;
    std::function<void(const Transaksi &)> retur;
    std::function<void(const Transaksi &)> batalkan;
};

class BarisItem;
class BarisNilai;
class KotakTeks;
template <typename T> class Kelompok;

// Made for the first sale selected and refilled for every other, so that a click on a
// row builds no panel once the rows of its lines exist. A refill whose sale is equal does
// nothing: a reload or a keystroke in the search leaves its body where it was scrolled to.
// What may change meanwhile (a print under way, a copy left stale, the user's rights)
// only switches its buttons.
class PanelDetail : public QWidget {
public:
    PanelDetail(const Transaksi &transaksi, AksiPanel aksi, QWidget *induk);

    // Shows `t`, from the top of its body.
    void isi(const Transaksi &t);

    // The next sale shown starts at the top of the body, also when it is the same again.
    void gulirKeAtas();

    // `boleUbah`: the user may void and return. `basi`: a void or return on the sale may
    // have been recorded since this copy was read (riwayat_api::basi).
    void atur(bool boleUbah, bool basi, bool mencetak);

protected:
    void paintEvent(QPaintEvent *) override;
    void resizeEvent(QResizeEvent *e) override;

private:
    QHBoxLayout *buatKepala();
    // The screen rebuilds on what the buttons start; they run once the click is over.
    void later(const std::function<void()> &f);
    BarisNilai *baris(const QString &label, QWidget *badan, bool tebal = false, QColor warna = {});
    // Every part a sale may show, each filled or hidden by isiSemua().
    void buatBadan(QWidget *badan);
    void isiSemua();
    void isiTotal(const Transaksi &t);
    void isiBayar(const Transaksi &t);
    QVBoxLayout *buatTombol();
    // The shown buttons share one row where their labels fit whole; else "Void" takes a row
    // of its own under the others.
    void tataTombol();
    QLabel *tambahCatatan(QVBoxLayout *tata, const QString &teks, const QString &nama);

    Transaksi transaksi_;
    AksiPanel aksi_;
    const Aksen *aksen_ = &Aksen::hijau();
    QLabel *kode_ = nullptr;
    lencana::Lencana *status_ = nullptr;
    QLabel *waktu_ = nullptr;
    QScrollArea *gulir_ = nullptr;
    QVBoxLayout *badan_ = nullptr;
    BarisNilai *pelanggan_ = nullptr;
    BarisNilai *wo_ = nullptr;
    KotakTeks *batal_ = nullptr;
    Kelompok<BarisItem> *jasa_ = nullptr;
    Kelompok<BarisItem> *part_ = nullptr;
    BarisNilai *subtotalJasa_ = nullptr;
    BarisNilai *subtotalPart_ = nullptr;
    BarisNilai *diskonOtomatis_ = nullptr;
    BarisNilai *diskonManual_ = nullptr;
    BarisNilai *pajak_ = nullptr;
    BarisNilai *total_ = nullptr;
    BarisNilai *pembayaran_ = nullptr;
    BarisNilai *uangMuka_ = nullptr;
    BarisNilai *diterima_ = nullptr;
    BarisNilai *kembali_ = nullptr;
    BarisNilai *rekening_ = nullptr;
    BarisNilai *edc_ = nullptr;
    Kelompok<KotakTeks> *riwayatRetur_ = nullptr;
    QPushButton *cetak_ = nullptr;
    QPushButton *retur_ = nullptr;
    QPushButton *void_ = nullptr;
    QHBoxLayout *barisTombol_ = nullptr;
    QHBoxLayout *barisVoid_ = nullptr;
    bool voidSendiri_ = false;
    QLabel *catatanBasi_ = nullptr;
    QLabel *catatanRetur_ = nullptr;
};

} // namespace panel_riwayat
