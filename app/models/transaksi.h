/*
 * Holds a recorded sale with its lines, totals, payment and returns. Cancelling it or adding a
 * return yields a changed copy, so the caller must keep the result.
 */
#pragma once
// A recorded sale.

#include "models/kasir.h"
#include "models/retur.h"
#include "utils/nota_hitung.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

enum class StatusTransaksi { lunas, batal };

struct Transaksi {
    QString kode;
    std::optional<qint64> id;
    QDateTime waktu;
    QString kasir = QStringLiteral("Kasir");
    std::optional<QString> pelanggan;
    std::optional<QString> tier;
    std::optional<QString> plat;
    std::optional<QString> kodeWo;
    QList<ItemNota> items;
    TotalNota total;
    std::optional<DiskonManual> diskonManual;
    Pembayaran pembayaran;
    std::optional<QString> shiftId;
    StatusTransaksi status = StatusTransaksi::lunas;
    // Filled together by dibatalkan, which also sets the status; the reason is stored trimmed.
    std::optional<QString> alasanBatal;
    std::optional<QString> batalOleh;
    std::optional<QDateTime> waktuBatal;
    QList<ReturTransaksi> retur; // newest first
    qint64 piutangSisa = 0;
    qint64 uangMuka = 0;
    QStringList catatanServis;

    bool operator==(const Transaksi &) const = default;

    // A deposit of 1 or more is named before the method, as in "Uang muka + Tunai".
    QString labelBayar() const;
    Transaksi dibatalkan(const QString &alasan, const QString &oleh, const QDateTime &waktu) const;
    // Puts the return at the front, which keeps the list's order, and leaves the total and
    // piutangSisa as they were.
    Transaksi denganRetur(const ReturTransaksi &r) const;
};
