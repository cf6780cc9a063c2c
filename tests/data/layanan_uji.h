#pragma once
// The process's global API client (layanan::api()) against the loopback server,
// signed in, with a clock the test moves. The client is created once per
// process, so a test program holds one of these for all its tests.

#include "services/layanan.h"
#include "services/penyimpanan_token.h"
#include "support/server_uji.h"
#include "support/tunggu.h"

#include <QDateTime>

namespace uji {

class LayananUji {
public:
    ServerUji server;
    QDateTime sekarang = QDateTime::currentDateTime();

    // `layananPenyimpanan` keeps each test program's keyring entries apart.
    void pasang(const QString &layananPenyimpanan) {
        tunggu(layanan::siapkanLayanan(
            {server.alamat().toString(), layananPenyimpanan, [this] { return sekarang; }}));
        tunggu(layanan::api()->penyimpanan()->simpan(
            {QStringLiteral("A1"), sekarang.addYears(1), QStringLiteral("R1")}));
    }

    ApiKlien &klien() { return *layanan::api(); }

    static QString jalur(const QString &sub) { return QStringLiteral("/api/mobile/v1") + sub; }
    void rute(const QByteArray &metode, const QString &sub, const Jawaban &j) {
        server.rute(metode, jalur(sub), j);
    }
    void rute(const QByteArray &metode, const QString &sub, Penangan p) {
        server.rute(metode, jalur(sub), std::move(p));
    }
    QList<PermintaanTercatat> log(const QString &sub) const { return server.logUntuk(jalur(sub)); }

    static Jawaban tunda(Jawaban j, int ms) {
        j.gangguan = Gangguan::tundaSebelumHeader;
        j.tundaMs = ms;
        return j;
    }
};

} // namespace uji
