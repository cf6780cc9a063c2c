#include "screens/work_order/panel_wo.h"

struct PanelWo::Isi {
    WorkOrder wo;
    Pengguna pengguna;
    std::function<void()> tutup;
    std::function<void()> bayar;
    int lebar;
};

PanelWo::PanelWo(WorkOrder wo, Pengguna pengguna, std::function<void()> tutup,
                 std::function<void()> bayar, int lebar, QWidget *induk)
    : QWidget(induk)
    , isi_(new Isi{std::move(wo), std::move(pengguna), std::move(tutup), std::move(bayar), lebar}) {
    setObjectName(QStringLiteral("panel-wo"));
    setFixedWidth(lebar);
}

PanelWo::~PanelWo() = default;

void PanelWo::aturWo(WorkOrder wo) {
    isi_->wo = std::move(wo);
}

void PanelWo::aturPengguna(Pengguna pengguna) {
    isi_->pengguna = std::move(pengguna);
}

void PanelWo::aturLebar(int lebar) {
    isi_->lebar = lebar;
    setFixedWidth(lebar);
}

const WorkOrder &PanelWo::wo() const {
    return isi_->wo;
}
