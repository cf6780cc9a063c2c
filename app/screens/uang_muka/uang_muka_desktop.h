#pragma once
// Deposits: the module page "Uang Muka", the receive and refund dialogs, and the
// section of a work order's panel that lists and takes its deposits.

#include "models/work_order.h"

#include <QWidget>
#include <memory>

// The deposits of one work order inside its panel (server mode, a work order with a
// server id). Loads on first show, on a new id or stage, and after its own receive or
// refund; replies for another id are dropped.
class SeksiUangMuka : public QWidget {
    Q_OBJECT
public:
    SeksiUangMuka(qint64 idWo, QString kodeWo, bool bolehTerima, TahapWo tahap,
                  QWidget *induk = nullptr);
    ~SeksiUangMuka() override;

    void atur(qint64 idWo, QString kodeWo, bool bolehTerima, TahapWo tahap);

private:
    struct Isi;
    std::unique_ptr<Isi> isi_;
};
