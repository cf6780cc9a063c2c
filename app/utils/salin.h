#pragma once
// The one step of every record copy: a field given replaces the old value, a
// field left absent keeps it.

#include <optional>

namespace salin {

template <typename F, typename V> void ganti(F &medan, const std::optional<V> &baru) {
    if (baru)
        medan = *baru;
}

} // namespace salin
