/*
 * Builds a vehicle's caption and copies a vehicle with a new odometer reading.
 */
#include "models/kendaraan_pelanggan.h"

#include <QStringList>

QString KendaraanPelanggan::label() const {
    QStringList bagian;
    // Year 0 becomes an empty string, so a blank model and year 0 leave just the brand.
    for (const QString &teks : {merek, model, tahun > 0 ? QString::number(tahun) : QString()}) {
        const QString rapi = teks.trimmed();
        if (!rapi.isEmpty())
            bagian.append(rapi);
    }
    return bagian.join(u' ');
}

KendaraanPelanggan KendaraanPelanggan::copyWith(qint64 odometerBaru) const {
    KendaraanPelanggan salinan = *this;
    salinan.odometer = odometerBaru;
    return salinan;
}
