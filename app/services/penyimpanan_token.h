#pragma once
// The session's token pair and the installation's device identifier, kept in
// the platform's per-user secure store ("zr_token", "zr_device_uid").

#include "services/api_klien.h"

#include <QString>
#include <optional>
#include <qcoro/qcorotask.h>
#include <stdexcept>

// The secure store itself failed (locked, unavailable, refused). Not an
// ApiException: no server was involved.
class GalatPenyimpanan : public std::runtime_error {
public:
    explicit GalatPenyimpanan(const QString &pesan);
};

class PenyimpananTokenAman {
public:
    // `layanan` names the store's service; tests give their own so that they
    // never touch a real installation's entries.
    explicit PenyimpananTokenAman(QString layanan = QStringLiteral("Brenvik POS"));

    QCoro::Task<void> simpan(TokenPasangan pasangan);
    // Nothing when no pair is stored; an unreadable entry is deleted and reads as nothing.
    QCoro::Task<std::optional<TokenPasangan>> baca();
    QCoro::Task<void> hapus();
    // Made and written on first use, the same ever after.
    QCoro::Task<QString> idPerangkat();

    static constexpr auto kunciToken = "zr_token";
    static constexpr auto kunciIdPerangkat = "zr_device_uid";

    // Raw access for tests that plant malformed entries; the application never calls these.
    QCoro::Task<std::optional<QString>> bacaMentah(QString kunci);
    QCoro::Task<void> tulisMentah(QString kunci, QString nilai);

private:
    QCoro::Task<void> hapusMentah(QString kunci);
    static std::optional<TokenPasangan> uraikan(const QString &teks);

    QString layanan_;
    // Every write goes through this one instance, so reads are served from
    // memory after the first: an authenticated call must not pay a round trip
    // to the keyring each time.
    std::optional<std::optional<TokenPasangan>> tembolokPasangan_;
    std::optional<QString> tembolokId_;
    // Counts the pair's reads, writes and deletions: one that ends after a newer
    // one has started must not put its value into memory (a write finishing after
    // a sign-out's deletion would bring the session back).
    quint64 operasiPasangan_ = 0;
};
