/*
 * Reads wholesale tiers out of server JSON and picks the automatic discount of a line. A tier
 * percent reached at the quantity wins outright; the default discount counts only when no tier
 * applies.
 */
#include "utils/grosir.h"

#include "utils/bulat.h"
#include "utils/json_baca.h"

#include <QJsonArray>
#include <QJsonObject>
#include <algorithm>
#include <cmath>

namespace grosir {

double persenGrosir(const QList<TingkatGrosir> &tingkat, double qty) {
    double terbesar = 0;
    for (const TingkatGrosir &t : tingkat)
        if (t.persen > 0 && static_cast<double>(t.minQty) <= qty)
            terbesar = std::max(terbesar, t.persen);
    return terbesar;
}

QList<TingkatGrosir> tingkatDariJson(const QJsonValue &v) {
    QList<TingkatGrosir> hasil;
    for (const QJsonValue &e : v.toArray()) {
        const QJsonObject o = e.toObject();
        const QJsonValue min = o.value(QLatin1String("min_qty"));
        const QJsonValue persen = o.value(QLatin1String("discount_percent"));
        // Checked before reading, since bulatPotong throws on a non-number. A min_qty of 2.9 is
        // kept as 2.
        if (min.isDouble() && persen.isDouble())
            hasil.append({json_baca::bulatPotong(o, "min_qty"), persen.toDouble()});
    }
    return hasil;
}

std::optional<DiskonOtomatis> diskonOtomatis(const std::optional<QString> &tipe, qint64 harga,
                                             const QList<TingkatGrosir> &tingkat, double nilai,
                                             double qty) {
    const double g = persenGrosir(tingkat, qty);
    if (g > 0)
        return DiskonOtomatis{true, g};
    // Negated rather than `nilai <= 0`, so that NaN gives no discount too.
    if (!(nilai > 0))
        return std::nullopt;
    if (tipe == QLatin1String("nominal")) {
        // Per unit, never above the unit price.
        const double perUnit = std::min(nilai, static_cast<double>(harga));
        // A nilai of 5000 on a harga of 3000 counts as 3000 per unit, then is multiplied by qty.
        return DiskonOtomatis{false, static_cast<double>(bulat::kaliReal(perUnit, qty))};
    }
    // Any other tipe, or none, is read as a percent.
    return DiskonOtomatis{true, std::min(nilai, 100.0)};
}

} // namespace grosir
