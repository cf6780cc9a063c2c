#pragma once
// What the server says about this version of the application, the check that
// asks it, and the watch on the connection that probes a silent server and
// reacts when it comes back.

#include "utils/teramati.h"

#include <QDateTime>
#include <QJsonObject>
#include <QString>
#include <QUrl>
#include <chrono>
#include <functional>
#include <optional>
#include <qcoro/qcorotask.h>

struct InfoPembaruan {
    std::optional<QString> latest;
    bool wajib = false;
    bool tersedia = false;
    std::optional<QString> catatan;
    // Only an https address, or one on the server's own host: the reply that
    // carries it is not signed in, and the user is asked to run what it leads to.
    // Without it the update is shown without a download action.
    std::optional<QString> downloadUrl;

    // From the `data` object of the update reply; `server` is the server root the
    // check asked. A member of the wrong type throws GalatBaca.
    static InfoPembaruan dariJson(const QJsonObject &data, const QUrl &server);
    // What a 426 answer stands for before the server's version details are known.
    static InfoPembaruan wajibTanpaRincian();

    bool operator==(const InfoPembaruan &) const = default;
};

namespace pembaruan {

// The latest update information; none until a check has succeeded.
Teramati<std::optional<InfoPembaruan>> &infoPembaruan();
// The version whose banner the user closed during this run.
Teramati<std::optional<QString>> &versiSpanduDitutup();

// The update the banner offers now, or none: no information, not available,
// mandatory (the full-window screen shows it instead), or its version is the
// closed one (also when neither has a version).
std::optional<InfoPembaruan> infoSpandu();
// Closes the banner of the version it shows, until a check reports another one.
void tutupSpandu();

// One update check: GET "/app-version" without token on an HTTP client of its
// own, bounded as a whole. Records the contact in koneksi; a readable 200 reply
// replaces infoPembaruan, anything else leaves it. Never fails. Does nothing
// without a server root.
QCoro::Task<void> cekPembaruan();
// A check now (not waited for) and then every 3 hours; replaces an earlier timer.
void mulaiPemeriksaanPembaruan();
// Every 20 seconds, a check when the server is unreachable or has been silent
// for 55 seconds or more; when it comes back, a check and then `aksiSambungUlang`.
// Replaces an earlier heartbeat and listener.
void mulaiPemantauanKoneksi(std::function<void()> aksiSambungUlang);
// The start-up's reconnect action: a forced reload of the work-order list, only
// with an API client and a signed-in user who may "wo.read".
void aksiSambungUlang();

// ---- Settings and stops, for tests --------------------------------------------

struct PengaturanPembaruan {
    // Scheme and host, the API client's; empty: no check and no heartbeat.
    QString akarServer;
    // The whole update request, headers and body.
    std::chrono::milliseconds batasWaktu{8000};
    std::chrono::milliseconds selangPemeriksaan{std::chrono::hours(3)};
    std::chrono::milliseconds selangDenyut{std::chrono::seconds(20)};
    // A server silent this long is probed although it counts as reachable.
    std::chrono::milliseconds batasSenyap{std::chrono::seconds(55)};
    std::function<QDateTime()> jam = [] { return QDateTime::currentDateTime(); };
};

// Starts from this build's server root; timers started earlier keep their period.
const PengaturanPembaruan &pengaturan();
void aturPengaturan(PengaturanPembaruan baru);
void hentikanPemeriksaanPembaruan();
void hentikanPemantauanKoneksi();
// Checks started and not yet ended, whoever started them. Each runs on a client of
// its own, out of sight of api_klien::permintaanBerjalan, so a test waits for this
// to reach zero before it counts what reached the server.
int pemeriksaanBerjalan();

} // namespace pembaruan
