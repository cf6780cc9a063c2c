#include "utils/bulat.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace bulat {

namespace {

// __extension__ keeps -Wpedantic quiet about the GCC/Clang 128-bit type.
__extension__ typedef __int128 i128;

constexpr qint64 skala = 1'000'000;

qint64 jenuh(i128 x) {
    if (x > std::numeric_limits<qint64>::max())
        return std::numeric_limits<qint64>::max();
    if (x < std::numeric_limits<qint64>::min())
        return std::numeric_limits<qint64>::min();
    return static_cast<qint64>(x);
}

// n / d rounded half away from zero; d > 0.
template <typename T> T bagiBulatDalam(T n, T d) {
    const T q = n / d, r = n % d;
    const T sisa = r < 0 ? -r : r;
    if (sisa >= d - sisa) // 2 × sisa >= d without overflowing
        return n < 0 ? q - 1 : q + 1;
    return q;
}

// Bills hold small numbers: 64-bit division is several times cheaper than 128-bit.
i128 bagiBulat(i128 n, i128 d) {
    constexpr i128 batas = std::numeric_limits<qint64>::max();
    if (n <= batas && n >= -batas && d <= batas)
        return bagiBulatDalam<qint64>(static_cast<qint64>(n), static_cast<qint64>(d));
    return bagiBulatDalam<i128>(n, d);
}

} // namespace

qint64 bulat(double x) {
    if (std::isnan(x))
        return 0;
    if (x >= 9.2e18)
        return std::numeric_limits<qint64>::max();
    if (x <= -9.2e18)
        return std::numeric_limits<qint64>::min();
    return static_cast<qint64>(std::round(x));
}

namespace {

// A real as a whole number of millionths. Beyond ±9e12 there are no millionths
// worth keeping; the clamp keeps the scaled value within 64 bits.
i128 skalakan(double x) {
    return static_cast<i128>(std::llround(std::clamp(x, -9e12, 9e12) * skala));
}

} // namespace

qint64 kaliBagi(qint64 a, double b, qint64 pembagi) {
    if (!std::isfinite(b) || pembagi <= 0)
        return 0;
    return jenuh(bagiBulat(static_cast<i128>(a) * skalakan(b), static_cast<i128>(pembagi) * skala));
}

qint64 kaliReal(double a, double b) {
    if (!std::isfinite(a) || !std::isfinite(b))
        return 0;
    return jenuh(bagiBulat(skalakan(a) * skalakan(b), static_cast<i128>(skala) * skala));
}

qint64 kaliRasio(qint64 a, double p, double q) {
    if (!std::isfinite(p) || !std::isfinite(q))
        return 0;
    i128 penyebut = skalakan(q), pembilang = static_cast<i128>(a) * skalakan(p);
    if (penyebut == 0)
        return 0;
    if (penyebut < 0) {
        penyebut = -penyebut;
        pembilang = -pembilang;
    }
    return jenuh(bagiBulat(pembilang, penyebut));
}

qint64 kaliBagiBulat(qint64 a, qint64 b, qint64 c) {
    if (c == 0)
        return 0;
    const i128 n = static_cast<i128>(a) * b;
    return jenuh(c < 0 ? bagiBulat(-n, -static_cast<i128>(c)) : bagiBulat(n, c));
}

qint64 tambah(qint64 a, qint64 b) {
    qint64 hasil = 0;
    if (!__builtin_add_overflow(a, b, &hasil))
        return hasil;
    return b > 0 ? std::numeric_limits<qint64>::max() : std::numeric_limits<qint64>::min();
}

qint64 kurang(qint64 a, qint64 b) {
    qint64 hasil = 0;
    if (!__builtin_sub_overflow(a, b, &hasil))
        return hasil;
    return b < 0 ? std::numeric_limits<qint64>::max() : std::numeric_limits<qint64>::min();
}

} // namespace bulat
