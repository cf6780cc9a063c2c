#pragma once
// A bill of four lines for a tier customer: long enough that the bill panel must choose what
// stays in view at the smallest window.

#include "data/keadaan/nota_draft.h"

#include <QString>

namespace uji {

inline void isiNotaPelangganTier(NotaDraft &nota) {
    for (int i = 0; i < 4; ++i)
        nota.tambahManual(20000 + i, i % 2 ? JenisItem::part : JenisItem::jasa,
                          QStringLiteral("Baris %1").arg(i), 1);
    nota.setPelanggan(Pelanggan{.kunci = QStringLiteral("c7"),
                                .nama = QStringLiteral("Budi Santoso"),
                                .tier = QStringLiteral("Gold"),
                                .diskonPersen = 5});
}

} // namespace uji
