/*
 * Builds the API client over an emptied token store and the fixture's own clock, and waits out the
 * store's coroutines so that tests call them as plain functions.
 */
#include "support/uji_api.h"

namespace uji {

KlienUji::KlienUji(const QString &layananPenyimpanan)
    : penyimpanan(layananPenyimpanan) {
    tunggu(penyimpanan.hapus());
    // The callbacks capture `this`, so the fixture must outlive the client; `sekarang` is read at
    // each call, so moving it takes effect at once.
    klien = std::make_unique<ApiKlien>(
        server.alamat().toString() + QStringLiteral("/api/mobile/v1"), &http, &penyimpanan,
        QStringLiteral("1.0.44"), QStringLiteral("PC Kasir"), QStringLiteral("windows"),
        [this](AlasanSesiBerakhir a, std::optional<QString> p) {
            sesiBerakhir.push_back({a, p});
        },
        [this] { ++izinBerubah; }, [this] { return sekarang; });
}

void KlienUji::simpanPasangan(int detik, const QString &akses, const QString &refresh) {
    // Counted from `sekarang`, not the real clock: -1 stores an access token already expired.
    tunggu(penyimpanan.simpan({akses, sekarang.addSecs(detik), refresh}));
}

std::optional<TokenPasangan> KlienUji::pasangan() {
    return tunggu(penyimpanan.baca());
}

Jawaban KlienUji::jawabanSegarkan(const QString &akses, const QString &refresh) {
    // The tokens go in unescaped, so a quote or backslash in one would break the JSON.
    return Jawaban::data(
        QStringLiteral(R"({"access_token":"%1","refresh_token":"%2","expires_in":3600})")
            .arg(akses, refresh)
            .toUtf8());
}

} // namespace uji
