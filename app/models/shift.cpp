/*
 * Closes a cash session into a copy and adds up the money totals of the open one.
 */
#include "models/shift.h"

#include "utils/bulat.h"

ShiftKas ShiftKas::ditutup(const QString &, qint64 kasAkhirBaru, qint64 kasDiharapkanBaru,
                           const QDateTime &waktu) const {
    ShiftKas salinan = *this;
    salinan.waktuTutup = waktu;
    salinan.kasAkhir = kasAkhirBaru;
    salinan.kasDiharapkan = kasDiharapkanBaru;
    // Counted minus expected, so a shortage is negative: 95000 counted against 100000 expected
    // gives -5000.
    salinan.selisih = bulat::kurang(kasAkhirBaru, kasDiharapkanBaru);
    return salinan;
}

qint64 TotalShift::omzet() const {
    qint64 jumlah = 0;
    for (const qint64 nilai : perMetode)
        jumlah = bulat::tambah(jumlah, nilai);
    return jumlah;
}

qint64 TotalShift::penjualanTunai() const {
    return perMetode.value(MetodeBayar::tunai, 0);
}

qint64 TotalShift::kasDiharapkan() const {
    // Net fields may be negative and then work the other way: 150 in with kasRetur at -10 gives
    // 150 - (-10) = 160.
    qint64 masuk = 0, keluar = 0;
    for (const qint64 nilai : {kasAwal, penjualanTunai(), kasUangMuka, kasBebas, kasPiutang})
        masuk = bulat::tambah(masuk, nilai);
    for (const qint64 nilai : {kasKeluar, kasRetur, kasTransfer, kasBon})
        keluar = bulat::tambah(keluar, nilai);
    return bulat::kurang(masuk, keluar);
}
