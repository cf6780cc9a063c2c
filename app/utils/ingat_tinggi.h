#pragma once
// The heights a wrapping text (or a row holding one) measured at the last few widths it was
// asked: a layout asks each of them again, at several widths, on every pass, and a measure
// lays the text out anew.

#include <algorithm>
#include <array>
#include <cstddef>

template <std::size_t N> class IngatTinggi {
public:
    // The height at `lebar`: the one kept, else `ukur(lebar)`, kept in place of the oldest.
    template <typename Ukur> int untuk(int lebar, Ukur ukur) const {
        for (const Tinggi &t : ingat_)
            if (t.lebar == lebar)
                return t.tinggi;
        const int tinggi = ukur(lebar);
        ingat_[berikut_] = {lebar, tinggi};
        berikut_ = (berikut_ + 1) % N;
        return tinggi;
    }

    // After a change of what is measured.
    void lupakan() const { ingat_.fill({}); }

private:
    struct Tinggi {
        int lebar = -1;
        int tinggi = 0;
    };
    mutable std::array<Tinggi, N> ingat_{};
    mutable std::size_t berikut_ = 0;
};
