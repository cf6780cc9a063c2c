#pragma once
// Shared by the tests of the purchase screens.

#include "models/pengguna.h"
#include "support/server_uji.h"
#include "support/uji_api.h"
#include "support/widget_uji.h"

#include <QStringList>

namespace uji {

// A user who may read purchases and, when `bolehCatat`, record them.
inline Pengguna penggunaPembelian(bool bolehCatat) {
    Pengguna p{.nama = QStringLiteral("Dewi")};
    p.izin = QSet<QString>{QStringLiteral("pembelian-langsung.read")};
    if (bolehCatat)
        p.izin->insert(QStringLiteral("pembelian-langsung.create"));
    return p;
}

} // namespace uji
