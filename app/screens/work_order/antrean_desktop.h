#pragma once
// The "Work Order" page: the open work orders of the branch, and the work-order panel
// of the one selected. The cashier's "Lihat" hands it a code to select.

#include "models/pengguna.h"

#include <QWidget>
#include <functional>
#include <memory>

class AntreanDesktop : public QWidget {
    Q_OBJECT
public:
    // `bayar` runs after the panel has handed a work order to the cashier.
    AntreanDesktop(Pengguna pengguna, std::function<void()> bayar, QWidget *induk = nullptr);
    ~AntreanDesktop() override;

protected:
    void resizeEvent(QResizeEvent *e) override;

private:
    struct Isi;
    std::unique_ptr<Isi> isi_;
};
