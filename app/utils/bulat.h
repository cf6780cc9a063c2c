#pragma once
// Rounding to whole rupiah, half away from zero, on the exact value.
//
// Quantities and percentages are real numbers that the user types as short
// decimals (0.7 hours, 12.5 %). In binary floating point 45 × 0.7 is
// 31.4999…, which would round to 31 where the workshop expects 32, so every
// product of money and a real is computed on the real's exact decimal (scaled
// to millionths) in 128-bit integers. Results beyond qint64 saturate, and so
// do the sums built on them: amounts come from the server and from saved carts,
// and a wrapped sum would be undefined behaviour and a wrong total.

#include <QtGlobal>

namespace bulat {

// Half away from zero of a real (0.5 -> 1, -0.5 -> -1), saturated to qint64.
qint64 bulat(double x);

// round(a × b / pembagi) with b taken as the decimal it was written as (to six
// places) and pembagi a positive whole number.
qint64 kaliBagi(qint64 a, double b, qint64 pembagi = 1);

// round(a × b) of two reals, each taken as its decimal to six places.
qint64 kaliReal(double a, double b);

// round(a × p / q) with p and q taken as their decimals; 0 when q is 0.
qint64 kaliRasio(qint64 a, double p, double q);

// round(a × b / c) of whole numbers; 0 when c is 0.
qint64 kaliBagiBulat(qint64 a, qint64 b, qint64 c);

// a + b and a − b saturated to qint64: every sum of money or quantities.
qint64 tambah(qint64 a, qint64 b);
qint64 kurang(qint64 a, qint64 b);

} // namespace bulat
