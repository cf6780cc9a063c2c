#pragma once
// Quantities of a bill line: flat-rate hours (steps of 0.1) for services, whole
// units for parts; the gross value of a line and the discount fields sent to
// the server.

#include "utils/json_tulis.h"

#include <QString>
#include <optional>

struct ItemNota;

namespace frt {

double bulatQty(bool frt, double x);
// round(harga × qty) on the exact decimal quantity.
qint64 totalBaris(qint64 harga, double qty);
QString qtyTeks(double x);
std::optional<double> parseFrt(const QString &teks);
// In the order the server documents: "dd", "discount_type", "discount_value".
json_tulis::Objek jsonDiskonBaris(const ItemNota &baris);

} // namespace frt
