#pragma once
// The server's announcements: polled every five minutes while the shell is open,
// shown under the update banner until the user closes them. A closed announcement
// stays closed on this machine, across restarts, until the server publishes a new
// version of it.

#include "utils/teramati.h"

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>
#include <chrono>
#include <optional>
#include <qcoro/qcorotask.h>

enum class TingkatPengumuman { info, peringatan, penting };

struct Pengumuman {
    qint64 id = 0;
    QString judul;
    std::optional<QString> isi; // trimmed; none when blank
    TingkatPengumuman tingkat = TingkatPengumuman::info;
    qint64 versi = 0;

    // One item of the announcement list. A missing or non-numeric id, or a
    // mistyped body or version, throws GalatBaca.
    static Pengumuman dariJson(const QJsonObject &o);
    // Id and version ("12_3"): closing is remembered per version.
    QString kunciTutup() const;

    bool operator==(const Pengumuman &) const = default;
};

namespace pengumuman_api {

// The result of the last successful poll, in the server's order.
Teramati<QList<Pengumuman>> &daftarPengumuman();
// The dismissal keys, in the order they were made; every change sets a new list.
Teramati<QStringList> &pengumumanDitutup();

// Loads the dismissal keys kept on this machine, then polls; polls again every
// five minutes. Replaces an earlier poll timer. The shell calls it in server mode.
void mulaiPemantauanPengumuman();
// Stops the polling and empties the list at once; a poll still in flight is
// dropped. The dismissal keys stay.
void hentikanPemantauanPengumuman();
// One poll of GET "/announcements" without sign-in. Never fails: a failed or
// unreadable reply leaves the list as it was. Does nothing in design mode.
QCoro::Task<void> muatPengumuman();

// The announcements not closed, in list order.
QList<Pengumuman> pengumumanTampil();
// Closes `p` at once and keeps its key on this machine (when the store can be
// written; otherwise for this run only).
void tutupPengumuman(const Pengumuman &p);

// ---- Settings, for tests ------------------------------------------------------

struct PengaturanPengumuman {
    std::chrono::milliseconds selang{std::chrono::seconds(300)};
};

const PengaturanPengumuman &pengaturan();
// Applies to the next start of the polling.
void aturPengaturan(PengaturanPengumuman baru);

} // namespace pengumuman_api
