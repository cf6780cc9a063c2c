#pragma once
// The queue board behind "Work Order": the open work orders of the branch as a paged
// table with a search field and stage tiles, the check-in of a new vehicle, and the
// work-order panel beside the table for the selected work order.
//
// Server mode shows one page asked from the server; design mode pages the shared list
// itself. The board reloads its page once per new full load of the work orders, every
// 30 seconds while the application is in front (server mode), and on every search,
// filter or page change; only the reply of the latest page load counts.

#include "models/pengguna.h"

#include <QWidget>
#include <functional>
#include <memory>

class KolomCari;
class PanelWo;

class AntreanDesktop : public QWidget {
    Q_OBJECT
public:
    // `bayar` runs after the panel has handed a work order to the cashier.
    AntreanDesktop(Pengguna pengguna, std::function<void()> bayar, QWidget *induk = nullptr);
    ~AntreanDesktop() override;

    KolomCari *kolomCari() const;
    // The panel of the selected work order; null while none is shown.
    PanelWo *panel() const;

protected:
    void resizeEvent(QResizeEvent *e) override;

private:
    struct Isi;
    std::unique_ptr<Isi> isi_;
};
