#pragma once
// A cash session of the drawer and the money totals of the open one.

#include "models/kasir.h"

#include <QDateTime>
#include <QMap>
#include <QString>
#include <optional>

struct ShiftKas {
    QString id{}; // "api-" + the server id; local sessions have local ids
    QString kasir{};
    QDateTime waktuBuka{};
    qint64 kasAwal = 0;
    std::optional<QDateTime> waktuTutup{}; // absent while open
    std::optional<qint64> kasAkhir{};      // counted at closing
    std::optional<qint64> kasDiharapkan{};
    std::optional<qint64> selisih{}; // kasAkhir - kasDiharapkan

    // The closing note goes to the server with the closing; the record keeps none.
    ShiftKas ditutup(const QString &catatan, qint64 kasAkhirBaru, qint64 kasDiharapkanBaru,
                     const QDateTime &waktu) const;

    bool operator==(const ShiftKas &) const = default;
};

struct TotalShift {
    qint64 jumlahTransaksi = 0;
    QMap<MetodeBayar, qint64> perMetode{}; // sales per payment method
    qint64 kasKeluar = 0;                  // expenses paid from the drawer
    qint64 kasRetur = 0; // cash refunded on returns, net (negative: customers paid in)
    qint64 kasAwal = 0;
    qint64 kasTransfer = 0; // to and from the bank, net (positive: out of the drawer)
    qint64 kasBon = 0;      // advances to employees, net
    qint64 kasUangMuka = 0; // customer deposits in cash, net of refunds
    qint64 kasPiutang = 0;  // receivable instalments paid in cash
    qint64 kasBebas = 0;    // other receipts, net

    qint64 omzet() const;
    qint64 penjualanTunai() const;
    // What should be in the drawer now.
    qint64 kasDiharapkan() const;

    bool operator==(const TotalShift &) const = default;
};
