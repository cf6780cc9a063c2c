/*
 * Turns the UTF-16 command line into UTF-8 arguments and settles two small start-up choices from
 * values the caller passes in. Each element is decoded to code points, joining surrogate pairs,
 * and written out as one to four bytes. The program path is converted with the rest and dropped
 * last. Nothing here keeps state, so the functions can be called in any order.
 */
#include "aturan_mulai.h"

#include <utility>

namespace aturan_mulai {
namespace {

bool awalPasangan(char32_t c) {
    return c >= 0xD800 && c <= 0xDBFF;
}

bool akhirPasangan(char32_t c) {
    return c >= 0xDC00 && c <= 0xDFFF;
}

void tulisUtf8(std::string &keluar, char32_t c) {
    const auto bita = [&keluar](char32_t b) { keluar.push_back(static_cast<char>(b)); };
    if (c < 0x80) {
        bita(c);
    } else if (c < 0x800) {
        bita(0xC0 | (c >> 6));
        bita(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        bita(0xE0 | (c >> 12));
        bita(0x80 | ((c >> 6) & 0x3F));
        bita(0x80 | (c & 0x3F));
    } else {
        bita(0xF0 | (c >> 18));
        bita(0x80 | ((c >> 12) & 0x3F));
        bita(0x80 | ((c >> 6) & 0x3F));
        bita(0x80 | (c & 0x3F));
    }
}

} // namespace

std::string utf8DariUtf16(std::u16string_view teks) {
    std::string keluar;
    keluar.reserve(teks.size());
    for (std::size_t i = 0; i < teks.size(); ++i) {
        char32_t c = teks[i];
        // A pair's second half is consumed together with its first below, so one met here stands
        // alone and voids the whole text.
        if (akhirPasangan(c))
            return {};
        if (awalPasangan(c)) {
            if (i + 1 == teks.size() || !akhirPasangan(teks[i + 1]))
                return {};
            // D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600, written as F0 9F 98 80. The ++i
            // skips the second half.
            c = 0x10000 + ((c - 0xD800) << 10) + (teks[++i] - 0xDC00);
        }
        tulisUtf8(keluar, c);
    }
    return keluar;
}

std::vector<std::string> tanpaProgram(std::vector<std::string> semua) {
    if (!semua.empty())
        semua.erase(semua.begin());
    return semua;
}

std::vector<std::string> argumenDariUtf16(const std::vector<std::u16string> &semua) {
    std::vector<std::string> hasil;
    // An element that is not valid UTF-16 stays in the list as an empty text, so later arguments
    // keep their positions.
    for (const std::u16string &elemen : semua)
        hasil.push_back(utf8DariUtf16(elemen));
    return tanpaProgram(std::move(hasil));
}

bool perluKonsolBaru(bool menempelKeInduk, bool adaDebugger) {
    return !menempelKeInduk && adaDebugger;
}

std::optional<bool> barJudulGelap(std::optional<std::uint32_t> temaTerang) {
    if (!temaTerang)
        return std::nullopt;
    return *temaTerang == 0;
}

} // namespace aturan_mulai
