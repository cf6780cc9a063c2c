#include "models/shift.h"

ShiftKas ShiftKas::ditutup(const QString &, qint64 kasAkhirBaru, qint64 kasDiharapkanBaru,
                           const QDateTime &waktu) const {
    ShiftKas salinan = *this;
    salinan.waktuTutup = waktu;
    salinan.kasAkhir = kasAkhirBaru;
    salinan.kasDiharapkan = kasDiharapkanBaru;
    salinan.selisih = kasAkhirBaru - kasDiharapkanBaru;
    return salinan;
}

qint64 TotalShift::omzet() const {
    qint64 jumlah = 0;
    for (const qint64 nilai : perMetode)
        jumlah += nilai;
    return jumlah;
}

qint64 TotalShift::penjualanTunai() const {
    return perMetode.value(MetodeBayar::tunai, 0);
}

qint64 TotalShift::kasDiharapkan() const {
    const qint64 masuk = kasAwal + penjualanTunai() + kasUangMuka + kasBebas + kasPiutang;
    const qint64 keluar = kasKeluar + kasRetur + kasTransfer + kasBon;
    return masuk - keluar;
}
