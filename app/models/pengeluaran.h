#pragma once
// An expense recorded in design mode.

#include <QDate>
#include <QString>
#include <optional>

struct Pengeluaran {
    QString id{}; // "e" + a running number
    QDate tanggal{};
    qint64 jumlah = 0;
    bool tunai = false; // paid from the cash drawer
    std::optional<QString> shiftId{};

    bool operator==(const Pengeluaran &) const = default;
};
