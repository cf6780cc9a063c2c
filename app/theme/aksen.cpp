/*
 * Turns a hue into an accent of three shades and hands out shared accents from a fixed list of
 * eight. dariHue normalises the hue, then converts it at three fixed saturation and lightness
 * pairs. The named accessors and the key hash both pick from that list by position, so its order
 * matters.
 */
#include "theme/aksen.h"

#include <cmath>

namespace {

// HSL to RGB by the usual rule (chroma, second component, match value), each
// channel rounded to the nearest of 0 to 255.
QColor dariHsl(double hue, double saturasi, double terang) {
    const double kroma = (1.0 - std::abs(2.0 * terang - 1.0)) * saturasi;
    const double sektor = hue / 60.0;
    const double kedua = kroma * (1.0 - std::abs(std::fmod(sektor, 2.0) - 1.0));
    const double cocok = terang - kroma / 2.0;
    double r = 0, g = 0, b = 0;
    switch (static_cast<int>(sektor)) {
    case 0:
        r = kroma, g = kedua;
        break;
    case 1:
        r = kedua, g = kroma;
        break;
    case 2:
        g = kroma, b = kedua;
        break;
    case 3:
        g = kedua, b = kroma;
        break;
    case 4:
        r = kedua, b = kroma;
        break;
    // Sector 5, and also 6: a tiny negative hue plus 360 can round to exactly 360, which gives the
    // same red as 0.
    default:
        r = kroma, b = kedua;
        break;
    }
    const auto kanal = [cocok](double v) {
        return static_cast<int>(std::lround((v + cocok) * 255.0));
    };
    return QColor(kanal(r), kanal(g), kanal(b));
}

} // namespace

Aksen Aksen::dariHue(double hue) {
    // fmod keeps the sign, so -30 stays -30 here and becomes 330 below.
    double h = std::isfinite(hue) ? std::fmod(hue, 360.0) : 0.0;
    if (h < 0)
        h += 360.0;
    return {dariHsl(h, 0.80, 0.94), dariHsl(h, 0.70, 0.32), dariHsl(h, 0.72, 0.50)};
}

const Aksen &Aksen::untuk(const QString &kunci) {
    quint64 h = 0;
    for (const QChar c : kunci)
        h = (h * 31 + c.unicode()) & 0x7FFFFFFF;
    // "AB" hashes to 65 * 31 + 66 = 2081, so index 1; an empty key gives index 0.
    return semua()[static_cast<qsizetype>(h % 8)];
}

const Aksen &Aksen::merah() {
    return semua()[0];
}
const Aksen &Aksen::jingga() {
    return semua()[1];
}
const Aksen &Aksen::kuning() {
    return semua()[2];
}
const Aksen &Aksen::hijau() {
    return semua()[3];
}
const Aksen &Aksen::tosca() {
    return semua()[4];
}
const Aksen &Aksen::biru() {
    return semua()[5];
}
const Aksen &Aksen::ungu() {
    return semua()[6];
}
const Aksen &Aksen::pink() {
    return semua()[7];
}

const QList<Aksen> &Aksen::semua() {
    // The length must match the modulus in untuk.
    static const QList<Aksen> daftar{dariHue(8),   dariHue(28),  dariHue(44),  dariHue(145),
                                     dariHue(185), dariHue(215), dariHue(265), dariHue(335)};
    return daftar;
}
