#pragma once
// The Windows suite's own small harness (there is no Qt Test for MinGW here): a case is a
// function that throws at its first failed check; a table adds one case per row. Every case
// runs, each is reported, and the run closes with the line "N passed, N failed".

#include <cstdio>
#include <exception>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace uji {

struct Gagal {
    std::string pesan;
};

inline void periksa(bool benar, const std::string &apa) {
    if (!benar)
        throw Gagal{apa};
}

template <typename T> std::string tampil(const T &nilai) {
    std::ostringstream s;
    s << nilai;
    return s.str();
}

inline std::string tampil(const std::string &nilai) {
    return '"' + nilai + '"';
}

inline std::string tampil(const std::vector<std::string> &nilai) {
    std::string s = "[";
    for (std::size_t i = 0; i < nilai.size(); ++i)
        s += (i ? ", " : "") + tampil(nilai[i]);
    return s + "]";
}

template <typename T> void sama(const T &aktual, const T &harapan, const std::string &apa) {
    if (!(aktual == harapan))
        throw Gagal{apa + ": " + tampil(aktual) + ", diharapkan " + tampil(harapan)};
}

struct Kasus {
    std::string nama;
    std::function<void()> jalankan;
};

// One case per row, named "<nama>(<row's nama>)".
template <typename Baris>
void tabel(std::vector<Kasus> &daftar, const std::string &nama, const std::vector<Baris> &baris,
           void (*uji)(const Baris &)) {
    for (const Baris &b : baris)
        daftar.push_back({nama + "(" + b.nama + ")", [b, uji] { uji(b); }});
}

inline int jalankanSemua(const std::vector<Kasus> &daftar) {
    int lulus = 0;
    int gagal = 0;
    for (const Kasus &k : daftar) {
        std::string pesan;
        try {
            k.jalankan();
        } catch (const Gagal &g) {
            pesan = g.pesan;
        } catch (const std::exception &e) {
            pesan = std::string("pengecualian: ") + e.what();
        }
        if (pesan.empty()) {
            ++lulus;
            std::printf("PASS   : %s\n", k.nama.c_str());
        } else {
            ++gagal;
            std::printf("FAIL!  : %s: %s\n", k.nama.c_str(), pesan.c_str());
        }
    }
    std::printf("%d passed, %d failed\n", lulus, gagal);
    std::fflush(stdout);
    return gagal ? 1 : 0;
}

} // namespace uji
