#pragma once
// The deposit section of the work-order panel: a unit apart from the deposits page, so the
// panel takes it without the page.

#include "models/work_order.h"

#include <QString>
#include <QWidget>
#include <memory>

// The deposits of one work order inside its panel (server mode, a work order with a
// server id). Loads on first show, on a new id or stage, and after its own receive or
// refund; replies for another id are dropped. A load that fails says so with "Coba lagi"
// (loaded again once by itself when the server answers again); what the section showed
// before stays, with a warning that it may be old.
class SeksiUangMuka : public QWidget {
    Q_OBJECT
public:
    SeksiUangMuka(qint64 idWo, QString kodeWo, bool bolehTerima, TahapWo tahap,
                  QWidget *induk = nullptr);
    ~SeksiUangMuka() override;

    void atur(qint64 idWo, QString kodeWo, bool bolehTerima, TahapWo tahap);

protected:
    void showEvent(QShowEvent *e) override;

private:
    struct Isi;
    std::unique_ptr<Isi> isi_;
};
