#pragma once
// The session's token pair and the installation's device identifier, kept in
// the platform's per-user secure store ("zr_token", "zr_device_uid").

#include "services/api_klien.h"

#include <QByteArray>
#include <QString>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>
#include <stdexcept>

// The secure store itself failed (locked, unavailable, refused). Not an
// ApiException: no server was involved.
class GalatPenyimpanan : public std::runtime_error {
public:
    explicit GalatPenyimpanan(const QString &pesan);
};

class QLockFile;

// Several processes of the same user share the keyring's pair: each write also
// rewrites a small stamp file beside it, so a process sees that another one
// changed the pair without asking the keyring on every call, and a lock file
// lets one process at a time refresh the pair.
class PenyimpananTokenAman {
public:
    // `layanan` names the store's service; tests give their own so that they
    // never touch a real installation's entries.
    explicit PenyimpananTokenAman(QString layanan = QStringLiteral("Brenvik POS"));

    QCoro::Task<void> simpan(TokenPasangan pasangan);
    // Nothing when no pair is stored; an unreadable entry is deleted and reads as nothing.
    QCoro::Task<std::optional<TokenPasangan>> baca();
    QCoro::Task<void> hapus();
    // Held while a refresh reads, renews and stores the pair, so that no two processes
    // spend the same refresh token. Waits only briefly for another process's hold (that
    // of a process that died is taken at once); none when it cannot be had by then or
    // cannot be made at all: the refresh then goes alone, after reading the pair again.
    QCoro::Task<std::shared_ptr<QLockFile>> kunciSegarkan();
    // Notes, where every window of the program sees it, a refresh token that a refresh
    // whose reply never came may have spent: the server rotated the pair, its successor
    // was lost, and whoever sends the old token again is refused as reusing it. Only a
    // hash is kept, since the token may just as well still be valid. Kept until a pair is
    // stored: from then on a refresh takes that pair instead of sending a token of its own.
    void tandaiHangus(const QString &refresh);
    bool hangus(const QString &refresh) const;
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

    // The pair as last read or written, and the stamp it went with: served from
    // memory while the stamp is unchanged, so an authenticated call does not pay
    // a round trip to the keyring each time. No stamp, no memory.
    struct Tembolok {
        std::optional<TokenPasangan> pasangan;
        QByteArray cap;
    };
    // Shared with the operations still running: a deletion nobody waits for may end
    // after this instance is gone.
    struct Ingatan {
        std::optional<Tembolok> tembolok;
        // Counts the pair's reads, writes and deletions: one that ends after a newer
        // one has started must not put its value into memory (a write finishing after
        // a sign-out's deletion would bring the session back).
        quint64 operasi = 0;

        // Keeps what operation `ke` read or wrote, unless a newer one has started since.
        void ingat(quint64 ke, std::optional<TokenPasangan> pasangan,
                   const std::optional<QByteArray> &cap);
    };

    QString layanan_;
    QString berkasCap_;
    QString berkasKunci_;
    QString berkasHangus_;
    std::shared_ptr<Ingatan> ingatan_ = std::make_shared<Ingatan>();
    std::optional<QString> tembolokId_;
};
