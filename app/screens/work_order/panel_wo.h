#pragma once
// The side panel of the queue board for one work order: what it is, its deposits and
// notes, and everything a user can do to it.
//
// Object names of its controls (for the board and for tests): "tutup-panel",
// "ubah-odometer", "tugaskan-mekanik", "ubah-keluhan", "ubah-item", "centang-<line
// index>", "catatan-baru", "kirim-catatan", "aksi-<action>" (mulai, menunggu-part,
// lanjutkan, siap-bayar, bayar, selesaikan-garansi), "cetak-wo" and "batalkan-wo".

#include "data/keadaan/wo_state.h"
#include "models/pengguna.h"
#include "models/work_order.h"

#include <QWidget>
#include <functional>
#include <memory>

namespace panel_wo {

// The label of an action's button; bayar shows what the cashier will charge.
QString labelAksi(AksiWo aksi, const WorkOrder &wo);
// The object name of an action's button: "aksi-mulai", ..., "batalkan-wo".
QString namaAksi(AksiWo aksi);

} // namespace panel_wo

class PanelWo : public QWidget {
    Q_OBJECT
public:
    // `tutup` clears the board's selection; `bayar` runs after the work order was
    // handed to the cashier. `lebar` is 420 or 360.
    PanelWo(WorkOrder wo, Pengguna pengguna, std::function<void()> tutup,
            std::function<void()> bayar, int lebar, QWidget *induk = nullptr);
    ~PanelWo() override;

    // A newer copy of the shown work order (or another one): the panel rebuilds in
    // place, keeping the focus and the scroll position. A note being typed stays with its
    // work order: kept while another one is shown, back in the input when it is again.
    void aturWo(WorkOrder wo);
    void aturPengguna(Pengguna pengguna);
    void aturLebar(int lebar);
    const WorkOrder &wo() const;

    // An action runs from its press to its end, dialogs included; no other starts
    // meanwhile.
    bool aksiBerjalan() const;

protected:
    void resizeEvent(QResizeEvent *e) override;
    void showEvent(QShowEvent *e) override;

private:
    struct Isi;
    std::unique_ptr<Isi> isi_;
};
