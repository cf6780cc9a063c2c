#pragma once
// A customer's vehicle known to the workshop, with its earlier visits.

#include "models/kasir.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

struct Kunjungan {
    QDateTime waktu{};
    QString keluhan = QStringLiteral("Servis");

    bool operator==(const Kunjungan &) const = default;
};

struct KendaraanPelanggan {
    QString kunci{}; // "api-" + the server id; sample vehicles have keys of their own
    QString plat{};
    JenisUnit unit = JenisUnit::motor;
    QString merek{};
    QString model{};
    qint64 tahun = 0; // 0: not known
    qint64 odometer = 0;
    QString namaPemilik{};
    QString teleponPemilik{};
    QList<Kunjungan> riwayat{};
    std::optional<qint64> idServer{};
    std::optional<qint64> idPemilik{};

    // Brand, model and year, blank parts left out.
    QString label() const;
    KendaraanPelanggan copyWith(qint64 odometerBaru) const;

    bool operator==(const KendaraanPelanggan &) const = default;
};
