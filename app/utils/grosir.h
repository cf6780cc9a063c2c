#pragma once
// Wholesale tiers and default (catalogue) discounts of parts.

#include <QJsonValue>
#include <QList>
#include <QString>
#include <optional>

struct TingkatGrosir {
    qint64 minQty = 0; // smallest quantity on the line from which the tier applies
    double persen = 0;

    bool operator==(const TingkatGrosir &) const = default;
};

// The automatic discount of a line: a percent, or rupiah for the whole line.
struct DiskonOtomatis {
    bool persen = true;
    double nilai = 0;
};

// The server's wholesale information of one part for the bill's customer.
struct InfoGrosir {
    qint64 hargaList = 0;
    qint64 harga = 0;
    QList<TingkatGrosir> tingkat;
    bool adaDiskonDefault = false;
    std::optional<QString> tipe;
    double nilai = 0;
};

namespace grosir {

// The largest percent among the tiers reached at qty; 0 when none.
double persenGrosir(const QList<TingkatGrosir> &tingkat, double qty);
// Elements that are not {min_qty: number, discount_percent: number} are skipped.
QList<TingkatGrosir> tingkatDariJson(const QJsonValue &v);
std::optional<DiskonOtomatis> diskonOtomatis(const std::optional<QString> &tipe, qint64 harga,
                                             const QList<TingkatGrosir> &tingkat, double nilai,
                                             double qty);

} // namespace grosir
