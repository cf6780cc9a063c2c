// Draws the program's icon, the brand mark (a white toothed wheel on the brand's red-orange
// rounded square), and writes it as an icon file of five images: 256, 64, 48, 32 and 16 pixels,
// 32 bits per pixel. Run by the build: buat_ikon <file>. Plain C++, so that the build can run
// it wherever it compiles the program, under an emulator when it cross-compiles.

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <numbers>
#include <vector>

namespace {

constexpr int ukuranIkon[] = {256, 64, 48, 32, 16};
// Samples per pixel along each axis: the edges are anti-aliased by coverage.
constexpr int sampel = 6;

// The mark on a unit square, y downwards.
constexpr double tepi = 1.0 / 32;     // the square's margin
constexpr double radiusSudut = 0.2;   // of the square's corners
constexpr int jumlahGigi = 8;         // of the wheel
constexpr double radiusAkar = 0.245;  // the wheel between its teeth
constexpr double radiusUjung = 0.335; // the wheel at its teeth
constexpr double radiusLubang = 0.11; // the hub's hole, through which the square shows

struct Warna {
    double r, g, b;
};
// The brand's gradient, top left to bottom right.
constexpr Warna warnaAwal{0xFF, 0x6B, 0x3D};
constexpr Warna warnaAkhir{0xE5, 0x30, 0x1A};
constexpr Warna putih{0xFF, 0xFF, 0xFF};

bool diKotak(double x, double y) {
    // Distance past the rounded corner's centre, per axis (zero along the straight sides).
    const double dx = std::fmax(std::fabs(x - 0.5) - (0.5 - tepi - radiusSudut), 0.0);
    const double dy = std::fmax(std::fabs(y - 0.5) - (0.5 - tepi - radiusSudut), 0.0);
    return std::fabs(x - 0.5) <= 0.5 - tepi && std::fabs(y - 0.5) <= 0.5 - tepi &&
           dx * dx + dy * dy <= radiusSudut * radiusSudut;
}

bool diRoda(double x, double y) {
    const double r = std::hypot(x - 0.5, y - 0.5);
    if (r < radiusLubang || r > radiusUjung)
        return false;
    // Where along one tooth's period the point lies: 0 at a tooth's middle, 0.5 between two.
    const double periode = 2 * std::numbers::pi / jumlahGigi;
    const double sudut = std::atan2(y - 0.5, x - 0.5) + periode / 2;
    const double fase = std::fabs(sudut / periode - std::floor(sudut / periode) - 0.5);
    // Flat tops, slanted flanks.
    const double naik = std::fmin(std::fmax((0.3 - fase) / 0.08, 0.0), 1.0);
    return r <= radiusAkar + (radiusUjung - radiusAkar) * naik;
}

Warna gradien(double x, double y) {
    const double t = std::fmin(std::fmax((x + y) / 2, 0.0), 1.0);
    return {warnaAwal.r + (warnaAkhir.r - warnaAwal.r) * t,
            warnaAwal.g + (warnaAkhir.g - warnaAwal.g) * t,
            warnaAwal.b + (warnaAkhir.b - warnaAwal.b) * t};
}

std::uint8_t bita(double v) {
    return static_cast<std::uint8_t>(std::lround(std::fmin(std::fmax(v, 0.0), 255.0)));
}

// One image, rows top to bottom, BGRA with straight alpha.
std::vector<std::uint8_t> lukis(int ukuran) {
    std::vector<std::uint8_t> piksel;
    piksel.reserve(static_cast<std::size_t>(ukuran) * ukuran * 4);
    for (int py = 0; py < ukuran; ++py) {
        for (int px = 0; px < ukuran; ++px) {
            double r = 0, g = 0, b = 0;
            int tertutup = 0;
            for (int sy = 0; sy < sampel; ++sy) {
                for (int sx = 0; sx < sampel; ++sx) {
                    const double x = (px + (sx + 0.5) / sampel) / ukuran;
                    const double y = (py + (sy + 0.5) / sampel) / ukuran;
                    if (!diKotak(x, y))
                        continue;
                    const Warna w = diRoda(x, y) ? putih : gradien(x, y);
                    r += w.r;
                    g += w.g;
                    b += w.b;
                    ++tertutup;
                }
            }
            const double n = tertutup ? tertutup : 1;
            piksel.insert(piksel.end(), {bita(b / n), bita(g / n), bita(r / n),
                                         bita(255.0 * tertutup / (sampel * sampel))});
        }
    }
    return piksel;
}

void tulis16(std::vector<std::uint8_t> &k, unsigned v) {
    k.push_back(static_cast<std::uint8_t>(v));
    k.push_back(static_cast<std::uint8_t>(v >> 8));
}

void tulis32(std::vector<std::uint8_t> &k, std::uint32_t v) {
    tulis16(k, v & 0xFFFF);
    tulis16(k, v >> 16);
}

// One image as the icon format keeps it: a bitmap header of twice the height, the colour rows
// bottom to top, then the 1-bit mask (set where the image is transparent) for older readers.
std::vector<std::uint8_t> dib(int ukuran) {
    const std::vector<std::uint8_t> piksel = lukis(ukuran);
    const int barisMasker = (ukuran + 31) / 32 * 4;
    std::vector<std::uint8_t> k;
    tulis32(k, 40);
    tulis32(k, ukuran);
    tulis32(k, ukuran * 2);
    tulis16(k, 1);  // planes
    tulis16(k, 32); // bits per pixel
    tulis32(k, 0);  // uncompressed
    tulis32(k, ukuran * ukuran * 4 + barisMasker * ukuran);
    for (int i = 0; i < 4; ++i)
        tulis32(k, 0);
    for (int y = ukuran - 1; y >= 0; --y) {
        const auto awal = piksel.begin() + static_cast<std::ptrdiff_t>(y) * ukuran * 4;
        k.insert(k.end(), awal, awal + ukuran * 4);
    }
    for (int y = ukuran - 1; y >= 0; --y) {
        std::vector<std::uint8_t> baris(barisMasker, 0);
        for (int x = 0; x < ukuran; ++x)
            if (piksel[(static_cast<std::size_t>(y) * ukuran + x) * 4 + 3] == 0)
                baris[x / 8] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
        k.insert(k.end(), baris.begin(), baris.end());
    }
    return k;
}

std::vector<std::uint8_t> berkasIkon() {
    std::vector<std::vector<std::uint8_t>> gambar;
    for (int ukuran : ukuranIkon)
        gambar.push_back(dib(ukuran));
    std::vector<std::uint8_t> k;
    tulis16(k, 0);
    tulis16(k, 1); // an icon
    tulis16(k, static_cast<unsigned>(gambar.size()));
    std::uint32_t letak = 6 + 16 * static_cast<std::uint32_t>(gambar.size());
    for (std::size_t i = 0; i < gambar.size(); ++i) {
        const int ukuran = ukuranIkon[i];
        k.push_back(static_cast<std::uint8_t>(ukuran == 256 ? 0 : ukuran)); // 0 stands for 256
        k.push_back(static_cast<std::uint8_t>(ukuran == 256 ? 0 : ukuran));
        k.push_back(0); // no palette
        k.push_back(0);
        tulis16(k, 1);
        tulis16(k, 32);
        tulis32(k, static_cast<std::uint32_t>(gambar[i].size()));
        tulis32(k, letak);
        letak += static_cast<std::uint32_t>(gambar[i].size());
    }
    for (const auto &g : gambar)
        k.insert(k.end(), g.begin(), g.end());
    return k;
}

} // namespace

int main(int argc, char *argv[]) {
    if (argc != 2) {
        std::fputs("pemakaian: buat_ikon <berkas.ico>\n", stderr);
        return 2;
    }
    const std::vector<std::uint8_t> isi = berkasIkon();
    std::ofstream keluar(argv[1], std::ios::binary);
    keluar.write(reinterpret_cast<const char *>(isi.data()),
                 static_cast<std::streamsize>(isi.size()));
    keluar.close();
    if (!keluar) {
        std::fprintf(stderr, "buat_ikon: %s tidak dapat ditulis\n", argv[1]);
        return 1;
    }
    return 0;
}
