#pragma once
// The rupiah amount of a line discount and whether the cashier may give it.

#include <QString>
#include <optional>

namespace diskon_baris {

// `persen`: none = no discount, true = percent, false = rupiah for the whole line.
qint64 hitungDiskonBaris(qint64 kotor, std::optional<bool> persen, double nilai);

// None when the discount may be given, else the refusal text.
std::optional<QString> galatDiskonBaris(bool punyaIzin, qint64 kotor, bool persen,
                                        std::optional<double> persenOtomatis, qint64 rupiahBebas,
                                        double nilai);

} // namespace diskon_baris
