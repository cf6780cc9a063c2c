#pragma once
// A return made on a sale.

#include "models/kasir.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

struct ItemRetur {
    qint64 indeksItem = 0; // position of the line in the sale's items
    QString nama;
    JenisItem jenis = JenisItem::part;
    qint64 harga = 0;
    double qty = 0;

    bool operator==(const ItemRetur &) const = default;
};

struct ReturTransaksi {
    QString kode;
    QDateTime waktu;
    QString alasan = QStringLiteral("-");
    QList<ItemRetur> items;
    QList<ItemNota> pengganti; // replacement parts: name, unit price and quantity only
    qint64 nilaiBersih = 0;    // positive: money back to the customer
    std::optional<QString> akun;
    bool tunai = false;
    std::optional<QString> shiftId;
    qint64 kreditPiutang = 0;

    bool operator==(const ReturTransaksi &) const = default;
};
