#include "tata_jendela.h"

#include <algorithm>
#include <cstdint>

namespace tata_jendela {
namespace {

int dpiSah(int dpi) {
    return dpi > 0 ? dpi : dpiDasar;
}

// Whole numbers throughout: a scale such as 110 / 96 has no exact double, and a product with
// it can land just below a whole pixel and lose that pixel to the truncation.
int bagiBulat(std::int64_t pembilang, std::int64_t penyebut) {
    const std::int64_t separuh = penyebut / 2;
    return static_cast<int>(pembilang >= 0 ? (pembilang + separuh) / penyebut
                                           : -((-pembilang + separuh) / penyebut));
}

int logis(int piksel, int dpi) {
    return bagiBulat(std::int64_t{piksel} * dpiDasar, dpiSah(dpi));
}

int tepiAtauTengah(int layar, int jendela, int batas) {
    return layar > batas ? (layar - jendela) / 2 : 0;
}

// The window's side on a screen's side: its own size where the screen has room for it, else the
// whole screen, but never below its least size.
int sisiJendela(int layar, int jendela, int terkecil) {
    return std::max(std::min(jendela, layar), terkecil);
}

} // namespace

int skala(int nilai, int dpi) {
    return static_cast<int>(std::int64_t{nilai} * dpiSah(dpi) / dpiDasar);
}

Persegi jendelaAwal(Ukuran layar, int dpi) {
    const int lebar =
        sisiJendela(layar.lebar, skala(ukuranJendela.lebar, dpi), skala(ukuranTerkecil.lebar, dpi));
    const int tinggi = sisiJendela(layar.tinggi, skala(ukuranJendela.tinggi, dpi),
                                   skala(ukuranTerkecil.tinggi, dpi));
    return {
        .x = tepiAtauTengah(layar.lebar, lebar, skala(batasTengah.lebar, dpi)),
        .y = tepiAtauTengah(layar.tinggi, tinggi, skala(batasTengah.tinggi, dpi)),
        .lebar = lebar,
        .tinggi = tinggi,
    };
}

Ukuran ukuranMinimum(int dpi) {
    return {skala(ukuranTerkecil.lebar, dpi), skala(ukuranTerkecil.tinggi, dpi)};
}

Persegi keLogis(Persegi piksel, int dpi) {
    return {logis(piksel.x, dpi), logis(piksel.y, dpi), logis(piksel.lebar, dpi),
            logis(piksel.tinggi, dpi)};
}

Ukuran keLogis(Ukuran piksel, int dpi) {
    return {logis(piksel.lebar, dpi), logis(piksel.tinggi, dpi)};
}

} // namespace tata_jendela
