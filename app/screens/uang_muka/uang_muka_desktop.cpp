#include "screens/uang_muka/uang_muka_desktop.h"

struct SeksiUangMuka::Isi {
    qint64 idWo;
    QString kodeWo;
    bool bolehTerima;
    TahapWo tahap;
};

SeksiUangMuka::SeksiUangMuka(qint64 idWo, QString kodeWo, bool bolehTerima, TahapWo tahap,
                             QWidget *induk)
    : QWidget(induk)
    , isi_(new Isi{idWo, std::move(kodeWo), bolehTerima, tahap}) {
    setObjectName(QStringLiteral("seksi-uang-muka"));
}

SeksiUangMuka::~SeksiUangMuka() = default;

void SeksiUangMuka::atur(qint64 idWo, QString kodeWo, bool bolehTerima, TahapWo tahap) {
    *isi_ = Isi{idWo, std::move(kodeWo), bolehTerima, tahap};
}
