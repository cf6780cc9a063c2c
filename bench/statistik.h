#pragma once

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace bench {

// Median of the rounds: steadier than the mean against a stray slow round.
inline double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// One row of the table scripts/bench closes with, on a line of its own that it takes out of
// the report: "@ringkasan", the figure, what was measured, its target and whether that was met
// ("-" for both on a figure shown for comparison), separated by tabs.
inline void baris(const std::string &angka, const std::string &hasil, const std::string &target,
                  const char *tercapai) {
    std::printf("@ringkasan\t%s\t%s\t%s\t%s\n", angka.c_str(), hasil.c_str(), target.c_str(),
                tercapai);
    std::fflush(stdout);
}

inline void ringkas(const std::string &angka, const std::string &hasil, const std::string &target,
                    bool tercapai) {
    baris(angka, hasil, target, tercapai ? "ya" : "TIDAK");
}

// `nilai` with `desimal` decimals and its unit.
inline std::string tertulis(double nilai, int desimal, const char *satuan) {
    char teks[64];
    std::snprintf(teks, sizeof teks, "%.*f%s", desimal, nilai, satuan);
    return teks;
}

// A figure against its upper bound.
inline void ringkasBatas(const std::string &angka, double nilai, double batas, int desimal,
                         const char *satuan) {
    ringkas(angka, tertulis(nilai, desimal, satuan), "< " + tertulis(batas, desimal, satuan),
            nilai < batas);
}

// A figure shown for comparison, without a target of its own.
inline void ringkasAcuan(const std::string &angka, double nilai, int desimal, const char *satuan) {
    baris(angka, tertulis(nilai, desimal, satuan), "-", "-");
}

// An interaction to its painted result answers within one frame at the median and within two
// in the slowest round.
inline constexpr double satuFrameMs = 16.7;
inline constexpr double duaFrameMs = 33;

// No rounds: the interaction never reached its result.
inline void ringkasInteraksi(const std::string &angka, const std::vector<double> &ms) {
    char hasil[64] = "gagal", target[64];
    std::snprintf(target, sizeof target, "< %.1f / < %.0f ms", satuFrameMs, duaFrameMs);
    bool tercapai = false;
    if (!ms.empty()) {
        const double med = median(ms), paling = *std::max_element(ms.begin(), ms.end());
        std::snprintf(hasil, sizeof hasil, "%.1f / %.1f ms", med, paling);
        tercapai = med < satuFrameMs && paling < duaFrameMs;
    }
    ringkas(angka, hasil, target, tercapai);
}

} // namespace bench
