/*
 * Computes a line discount in whole rupiah and decides whether it may be given. The check refuses
 * out-of-range values first, then converts the rest with hitungDiskonBaris, so the limits compare
 * the same amount that the calculation yields, in either mode.
 */
#include "utils/diskon_baris.h"

#include "utils/bulat.h"

#include <algorithm>
#include <cmath>

namespace diskon_baris {

qint64 hitungDiskonBaris(qint64 kotor, std::optional<bool> persen, double nilai) {
    // Written as !(nilai > 0) so that NaN gives no discount either.
    if (!persen || !(nilai > 0) || kotor <= 0)
        return 0;
    // 12.5 percent of 45000 is 5625; 150 percent is cut to 100 and gives the full 45000.
    const qint64 d = *persen ? bulat::kaliBagi(kotor, std::min(nilai, 100.0), 100)
                             : std::min(bulat::bulat(nilai), kotor);
    return std::clamp<qint64>(d, 0, kotor);
}

std::optional<QString> galatDiskonBaris(bool punyaIzin, qint64 kotor, bool persen,
                                        std::optional<double> persenOtomatis, qint64 rupiahBebas,
                                        double nilai) {
    if (!(nilai > 0))
        return std::nullopt; // removing a discount is always allowed
    if (persen && nilai > 100)
        return QStringLiteral("Diskon persen maksimal 100%.");
    if (!persen && nilai > static_cast<double>(kotor))
        return QStringLiteral("Diskon (Rp) tidak boleh melebihi nilai barisnya.");
    const qint64 d = hitungDiskonBaris(kotor, persen, nilai);
    // Compared with a tolerance: 12.504 matches an automatic 12.5, 12.51 does not.
    const bool samaOtomatis = persen && persenOtomatis && std::abs(nilai - *persenOtomatis) < 0.005;
    const bool dalamBebas = rupiahBebas >= 1 && d <= rupiahBebas;
    // The limit is rounded too: for 1005 it is 100.5, hence 101, so a discount of 101 passes.
    const bool dalamSepuluhPersen = d <= bulat::kaliBagiBulat(kotor, 10, 100);
    if (punyaIzin || samaOtomatis || dalamBebas || dalamSepuluhPersen)
        return std::nullopt;
    return QStringLiteral("Diskon di atas 10% butuh izin Ubah Kasir. Minta persetujuan atasan.");
}

} // namespace diskon_baris
