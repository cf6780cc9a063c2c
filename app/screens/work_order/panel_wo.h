#pragma once
// The side panel of the queue board for one work order: what it is, its deposits and
// notes, and everything a user can do to it.

#include "models/pengguna.h"
#include "models/work_order.h"

#include <QWidget>
#include <functional>

class PanelWo : public QWidget {
    Q_OBJECT
public:
    // `tutup` clears the board's selection; `bayar` runs after the work order was
    // handed to the cashier. `lebar` is 420 or 360.
    PanelWo(WorkOrder wo, Pengguna pengguna, std::function<void()> tutup,
            std::function<void()> bayar, int lebar, QWidget *induk = nullptr);
    ~PanelWo() override;

    // A newer copy of the shown work order (or another one): the panel rebuilds in
    // place, keeping the note being typed, the focus and the scroll position.
    void aturWo(WorkOrder wo);
    void aturPengguna(Pengguna pengguna);
    void aturLebar(int lebar);
    const WorkOrder &wo() const;

private:
    struct Isi;
    std::unique_ptr<Isi> isi_;
};
