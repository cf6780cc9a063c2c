#pragma once
// Where the main window opens and how small it may get. The rules are stated in the screen's
// own pixels at its DPI (96 is 100 %); Qt places windows in device-independent pixels, into
// which keLogis turns them. Plain C++: the Windows build and its tests use it without Qt.

#include "bersama/ukuran_jendela.h"

namespace tata_jendela {

struct Ukuran {
    int lebar = 0;
    int tinggi = 0;
    bool operator==(const Ukuran &) const = default;
};

struct Persegi {
    int x = 0;
    int y = 0;
    int lebar = 0;
    int tinggi = 0;
    bool operator==(const Persegi &) const = default;
};

// The DPI of a screen at 100 %; a DPI the system could not tell (0 or less) counts as this.
inline constexpr int dpiDasar = 96;
// At 100 %: the window's size, its least size, and the screen sizes above which it is centred
// rather than put at the screen's edge.
inline constexpr Ukuran ukuranJendela{1366, 800};
inline constexpr Ukuran ukuranTerkecil{ukuran_jendela::lebarTerkecil,
                                       ukuran_jendela::tinggiTerkecil};
inline constexpr Ukuran batasTengah{1400, 860};

// `nilai` at 100 % in pixels at `dpi`, truncated.
int skala(int nilai, int dpi);

// The window on the primary screen's free area of `layar` pixels at `dpi`: its size scaled, or
// on an axis where the screen cannot hold it the screen's size but at least the scaled least
// size; centred on each axis where the screen exceeds the scaled threshold, else at the screen's
// edge (a window as large as the screen is at its edge and centred alike). Size and offsets are
// in the same pixels, so the whole window stays on a screen that can hold it.
Persegi jendelaAwal(Ukuran layar, int dpi);

// The least size of the window on a screen at `dpi`.
Ukuran ukuranMinimum(int dpi);

// Pixels at `dpi` in device-independent pixels, rounded to the nearest.
Persegi keLogis(Persegi piksel, int dpi);
Ukuran keLogis(Ukuran piksel, int dpi);

} // namespace tata_jendela
