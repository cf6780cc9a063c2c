#pragma once
// Catalogue entries that the bill tests add, as the server lists them.

#include "models/kasir.h"

namespace uji {

// An entry of `jenis` numbered `id`. Services and parts are numbered apart, so its key is
// the kind's letter and the id ("j21", "p11").
inline ItemKatalog itemKatalog(JenisItem jenis, qint64 id, const QString &nama, qint64 harga) {
    const QString huruf = jenis == JenisItem::jasa ? QStringLiteral("j") : QStringLiteral("p");
    return {.kunci = huruf + QString::number(id),
            .nama = nama,
            .jenis = jenis,
            .harga = harga,
            .id = id};
}

inline ItemKatalog spooring() {
    return itemKatalog(JenisItem::jasa, 21, QStringLiteral("Spooring"), 80000);
}

inline ItemKatalog kampas() {
    return itemKatalog(JenisItem::part, 11, QStringLiteral("Kampas rem"), 45000);
}

// The service and the oil of a plain bill at the cashier; ten litres in stock.
inline ItemKatalog gantiOli() {
    return itemKatalog(JenisItem::jasa, 1, QStringLiteral("Ganti oli"), 30000);
}

inline ItemKatalog oliSeliter() {
    ItemKatalog oli = itemKatalog(JenisItem::part, 2, QStringLiteral("Oli mesin 1 L"), 75000);
    oli.stok = 10;
    return oli;
}

} // namespace uji
