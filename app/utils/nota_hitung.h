#pragma once
// The totals of a bill, and the values of returned and replacement lines.

#include "models/kasir.h"

#include <QList>
#include <optional>

struct TotalNota {
    qint64 subtotalJasa = 0;
    qint64 subtotalPart = 0;
    qint64 diskonOtomatis = 0; // customer-tier discount
    qint64 diskonManual = 0;   // bill discount
    qint64 pajak = 0;
    double pajakPersen = 11;
    qint64 total = 0;

    bool operator==(const TotalNota &) const = default;
};

namespace nota_hitung {

TotalNota hitungNota(const QList<ItemNota> &baris, double pajakPersen,
                     qint64 diskonPersenPelanggan = 0,
                     const std::optional<DiskonManual> &diskonManual = std::nullopt);

// Refund for q units of a sale line: its net value pro rata, less its share of
// the bill-level discounts, plus tax.
qint64 nilaiReturItem(const TotalNota &total, const ItemNota &baris, double qty);
qint64 nilaiPenggantiItem(qint64 harga, double qty, double pajakPersen);

} // namespace nota_hitung
