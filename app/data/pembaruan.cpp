/*
 * Builds the bare mandatory-update value and holds the process-wide update state, empty until
 * something sets it.
 */
#include "data/pembaruan.h"

InfoPembaruan InfoPembaruan::wajibTanpaRincian() {
    InfoPembaruan info;
    info.wajib = true;
    return info;
}

namespace pembaruan {

Teramati<std::optional<InfoPembaruan>> &infoPembaruan() {
    static Teramati<std::optional<InfoPembaruan>> nilai;
    return nilai;
}

} // namespace pembaruan
