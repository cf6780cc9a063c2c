#pragma once
// What the server says about this version of the application.

#include "utils/teramati.h"

#include <QString>
#include <optional>

struct InfoPembaruan {
    std::optional<QString> latest;
    bool wajib = false;
    bool tersedia = false;
    std::optional<QString> catatan;
    std::optional<QString> downloadUrl;

    // What a 426 answer stands for before the server's version details are known.
    static InfoPembaruan wajibTanpaRincian();

    bool operator==(const InfoPembaruan &) const = default;
};

namespace pembaruan {

Teramati<std::optional<InfoPembaruan>> &infoPembaruan();

} // namespace pembaruan
