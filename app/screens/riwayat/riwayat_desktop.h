#pragma once
// The module page "Riwayat": the past sales of a date range with search, payment and
// status filters and paging, the detail panel of the selected sale, its reprint, and
// the way into the void and return dialogs.
//
// With the API client the list is the server's page in transaksi_state::daftarTransaksi
// (riwayat_api loads it from the shared query the screen writes); in design mode the
// screen filters and pages that shared list itself and has no date or reload controls.
// The screen rebuilds at most once per turn of the event loop, whatever changed.

#include "data/keadaan/transaksi_state.h"
#include "models/pengguna.h"
#include "models/transaksi.h"
#include "screens/bagian_dialog.h"

#include <QList>
#include <QString>
#include <QWidget>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>

class FooterHalaman;
class KeadaanDaftar;
class KolomCari;
class QLabel;
class QPushButton;
class QScrollArea;
class QTimer;
template <typename T> class KolamBaris;

namespace dialog_kasir {
class PilihChip;
}
namespace panel_riwayat {
class PanelDetail;
}
namespace tabel_riwayat {
class BarisTabel;
}

class RiwayatDesktop : public QWidget {
    Q_OBJECT
public:
    explicit RiwayatDesktop(Pengguna pengguna, QWidget *induk = nullptr);
    ~RiwayatDesktop() override;

    // The global API client existed when the screen was made.
    bool server() const { return server_; }
    const std::optional<QString> &terpilih() const { return terpilih_; }

protected:
    void resizeEvent(QResizeEvent *e) override;

private:
    QWidget *buatKepala();
    QWidget *buatSaring();
    void jadwalkan();
    void bangun();
    void bangunKepala();
    void bangunTabel(const QList<Transaksi> &rows, int total);
    void bangunPanel();
    panel_riwayat::PanelDetail *buatPanel(const Transaksi &t);
    void pilih(const std::optional<QString> &kode);
    void salinQuery() const;
    void muatServer();
    // The shared load's state, told to the list's state.
    void ikutiKeadaan();
    void aturFilter(FilterRiwayat f);
    void aturHalaman(int halaman);
    void aturUkuran(int ukuran);
    QCoro::Task<void> pilihTanggal(bool dari);
    QCoro::Task<void> cetak(Transaksi transaksi);
    QCoro::Task<void> batalkan(Transaksi transaksi);
    QCoro::Task<void> retur(Transaksi transaksi);
    void toast(const QString &teks, bool galat);
    bool boleUbah() const;

    Pengguna pengguna_;
    const bool server_;
    FilterRiwayat filter_ = FilterRiwayat::semua;
    int halaman_ = 1;
    int ukuran_ = 25;
    std::optional<QString> terpilih_;
    bool mencetak_ = false;
    bool terjadwal_ = false;
    // Until the application reports a change of its state, it counts as in front.
    bool latarDepan_ = true;

    QTimer *timer_ = nullptr; // the 60-second reload, server mode only
    KolomCari *cari_ = nullptr;
    QLabel *labelRentang_ = nullptr;
    QPushButton *tanggalDari_ = nullptr;
    QPushButton *tanggalSampai_ = nullptr;
    QPushButton *hariIni_ = nullptr;
    QPushButton *muatUlang_ = nullptr;
    QWidget *putar_ = nullptr;
    QList<bagian_dialog::PilihChip *> chip_;
    KeadaanDaftar *keadaan_ = nullptr;
    QWidget *wadahBaris_ = nullptr;
    std::unique_ptr<KolamBaris<tabel_riwayat::BarisTabel>> baris_;
    // The sales the table's rows show.
    QList<Transaksi> barisTampil_;
    FooterHalaman *footer_ = nullptr;
    QScrollArea *gulirTabel_ = nullptr;
    QWidget *wadahPanel_ = nullptr;
    panel_riwayat::PanelDetail *panel_ = nullptr;
};
