#pragma once
// The local stock of design mode and its movement log.

#include <QDateTime>
#include <QString>

struct PartStok {
    QString id{};
    QString kode{};
    QString nama{};
    QString merek{};
    QString kategori{};
    QString rak{}; // shelf
    qint64 stok = 0;
    qint64 stokMin = 0;
    qint64 hargaBeli = 0;
    qint64 hargaJual = 0;
    QString pemasok{}; // supplier

    PartStok copyWith(qint64 stokBaru) const;

    bool operator==(const PartStok &) const = default;
};

enum class TipePergerakan { masuk, keluar };

// One change of the local stock; the log is kept for completeness, nothing reads it.
struct PergerakanStok {
    QString idPart{};
    QString namaPart{};
    TipePergerakan tipe = TipePergerakan::masuk;
    qint64 jumlah = 0; // units moved, always positive: `tipe` gives the direction
    QDateTime waktu{};
    QString catatan{};

    bool operator==(const PergerakanStok &) const = default;
};
