#include "utils/frt.h"

#include "models/kasir.h"
#include "utils/angka.h"
#include "utils/bulat.h"
#include "utils/desimal.h"
#include "utils/format.h"

#include <cmath>

namespace frt {

double bulatQty(bool frt, double x) {
    // On the exact decimal: 0.35 hours is 0.4, though 0.35 × 10 is 3.4999… in binary.
    return frt ? static_cast<double>(bulat::kaliBagi(10, x)) / 10
               : static_cast<double>(bulat::kaliBagi(1, x));
}

qint64 totalBaris(qint64 harga, double qty) {
    return bulat::kaliBagi(harga, qty);
}

QString qtyTeks(double x) {
    // Two decimals at most, then the same writing as a percentage (1,5; 2 not 2,0).
    return format::persenTeks(static_cast<double>(bulat::kaliBagi(100, x)) / 100);
}

std::optional<double> parseFrt(const QString &teks) {
    const std::optional<double> v = desimal::baca(teks).nilai;
    if (!v)
        return std::nullopt;
    return std::clamp(bulatQty(true, *v), 0.1, 999.9);
}

json_tulis::Objek jsonDiskonBaris(const ItemNota &baris) {
    json_tulis::Objek o;
    if (baris.dd && !baris.paketId)
        o.tambah("dd", 1);
    if (baris.diskonTetap || !baris.mode || baris.diskon() <= 0)
        return o;
    o.tambah("discount_type", kasir::kodeModeDiskon(*baris.mode));
    if (*baris.mode == ModeDiskon::rupiah)
        o.tambah("discount_value", baris.diskon()); // the line's rupiah, not what was typed
    else
        o.tambah("discount_value", angka::keJson(baris.nilai));
    return o;
}

} // namespace frt
