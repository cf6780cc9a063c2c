#pragma once
// The process-wide services: the one API client and the ready flag.

#include "utils/teramati.h"

#include <QDateTime>
#include <QString>
#include <functional>
#include <qcoro/qcorotask.h>

class ApiKlien;

namespace layanan {

// The one API client, or nothing: its absence is design mode. Screens only hand it to data
// functions; they never call it.
ApiKlien *api();
// Whether this build talks to a server at all (false in design mode).
bool adaServer();
// False only while a stored session is being restored.
Teramati<bool> &aplikasiSiap();

struct PengaturanLayanan {
    // Scheme and host; empty means design mode (no API client at all).
    QString akarServer;
    // Name under which the secure store keeps this installation's entries.
    QString layananPenyimpanan = QStringLiteral("Brenvik POS");
    std::function<QDateTime()> jam = [] { return QDateTime::currentDateTime(); };
};

// The settings compiled into this build.
PengaturanLayanan pengaturanTerpasang();

// Creates the API client (once per process) and restores the stored session;
// completes when the restore has finished.
QCoro::Task<void> siapkanLayanan(PengaturanLayanan pengaturan);
// Never fails: any failure leaves the user signed out.
QCoro::Task<void> pulihkanSesi();

inline constexpr auto versiAplikasi = "1.0.44";
inline constexpr auto namaPerangkat = "PC Kasir";
inline constexpr auto platform = "windows";

} // namespace layanan
