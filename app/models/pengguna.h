#pragma once
// The signed-in employee and what that person may do.

#include <QJsonObject>
#include <QSet>
#include <QString>
#include <optional>

enum class Peran { kasir, mekanik, staf };

struct Pengguna {
    QString nama;
    Peran peran = Peran::staf;
    QString cabang = QStringLiteral("-");
    std::optional<QSet<QString>> izin; // absent: every permission is granted
    std::optional<qint64> id;
    std::optional<QString> namaPeran;
    bool pusat = true;

    bool bisa(const QString &kode) const { return !izin || izin->contains(kode); }
    QString labelPeran() const;
    QString inisial() const;
    Pengguna denganIzin(std::optional<QSet<QString>> baru) const;

    bool operator==(const Pengguna &) const = default;
};
