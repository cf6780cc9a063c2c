#pragma once
// Who is signed in, the session's end and the refresh of permissions.

#include "models/pengguna.h"
#include "services/api_galat.h"
#include "utils/teramati.h"

#include <QDateTime>
#include <QJsonObject>
#include <functional>
#include <optional>
#include <qcoro/qcorotask.h>

enum class AlasanSesiBerakhir;

namespace sesi {

// None means signed out.
Teramati<std::optional<Pengguna>> &penggunaAktif();
// True when nobody is signed in.
bool bisaIzin(const QString &kode);
// Keeps `pengguna`, the user a screen was built for, in step with the signed-in user
// while `konteks` lives: a new value of that same user (a permission refresh) replaces
// it, then `berubah` runs. A sign-out or another user changes nothing (another user
// gets screens of their own).
void ikutiPenyegaran(const QObject *konteks, Pengguna &pengguna, std::function<void()> berubah);

} // namespace sesi

namespace layanan {

// The message the login screen shows after a session ended.
Teramati<std::optional<QString>> &pesanSesi();

// Fails with ApiException 403 "profil_tidak_lengkap" when the employee data is missing.
Pengguna penggunaDariProfil(const QJsonObject &profil);

// Signs in through the server: the user becomes the signed-in one, the
// work-order and cashier data are cleared and the session message is gone.
// Fails with an ApiException whose message the login screen shows; nobody is
// signed in then. A profile without employee data is signed out on the server.
QCoro::Task<void> masukLewatApi(QString identitas, QString kataSandi);
// Design mode only: the built-in sample user and the sample work orders.
// Refused with an ApiException in a build that installs the API client.
void masukModeDesain();
// The user's own sign-out; works offline. Afterwards nobody is signed in and,
// with an API client, the stored pair and the work-order and cashier data are gone.
QCoro::Task<void> keluarDariAplikasi();

// The API client's session-ended callback.
void sesiBerakhir(AlasanSesiBerakhir alasan, std::optional<QString> pesan);
// The API client's permissions-changed callback. An ApiException changes
// nothing; any other failure (the secure store's) is passed on.
QCoro::Task<void> segarkanIzin();

} // namespace layanan
