#pragma once
// Who is signed in, the session's end and the refresh of permissions.

#include "models/pengguna.h"
#include "services/api_klien.h"
#include "utils/teramati.h"

#include <QDateTime>
#include <QJsonObject>
#include <optional>
#include <qcoro/qcorotask.h>

namespace sesi {

// None means signed out.
Teramati<std::optional<Pengguna>> &penggunaAktif();
// True when nobody is signed in.
bool bisaIzin(const QString &kode);

} // namespace sesi

namespace layanan {

// The message the login screen shows after a session ended.
Teramati<std::optional<QString>> &pesanSesi();

// Fails with ApiException 403 "profil_tidak_lengkap" when the employee data is missing.
Pengguna penggunaDariProfil(const QJsonObject &profil);

// The API client's session-ended callback.
void sesiBerakhir(AlasanSesiBerakhir alasan, std::optional<QString> pesan);
// The API client's permissions-changed callback; never fails.
QCoro::Task<void> segarkanIzin();

} // namespace layanan
