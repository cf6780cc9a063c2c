#include "services/layanan.h"

#include "data/api/sesi.h"
#include "data/api/wo_api.h"
#include "services/api_klien.h"
#include "services/penyimpanan_token.h"
#include "utils/tugas.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <memory>

#ifndef BRENVIK_SERVER_ROOT
#define BRENVIK_SERVER_ROOT ""
#endif

namespace layanan {

namespace {
// Created once and kept until the process ends, like the client that uses them.
struct Terpasang {
    std::unique_ptr<QNetworkAccessManager> klienHttp;
    std::unique_ptr<PenyimpananTokenAman> penyimpanan;
    std::unique_ptr<ApiKlien> api;
};
Terpasang &terpasang() {
    static Terpasang t;
    return t;
}
// The network stack must go before the application object: a reply still in flight
// at exit would otherwise be finished by a network thread outliving the application.
void lepasTerpasang() {
    Terpasang &t = terpasang();
    t.api.reset();
    t.penyimpanan.reset();
    t.klienHttp.reset();
}
} // namespace

ApiKlien *api() {
    return terpasang().api.get();
}

bool adaServer() {
    return api() != nullptr;
}

Teramati<bool> &aplikasiSiap() {
    static Teramati<bool> nilai(true);
    return nilai;
}

PengaturanLayanan pengaturanTerpasang() {
    return {QStringLiteral(BRENVIK_SERVER_ROOT)};
}

QCoro::Task<void> siapkanLayanan(PengaturanLayanan pengaturan) {
    wo_api::bersihkanDataWo();
    Terpasang &t = terpasang();
    if (!t.api && !pengaturan.akarServer.isEmpty()) {
        t.klienHttp = std::make_unique<QNetworkAccessManager>();
        qAddPostRoutine(lepasTerpasang);
        t.penyimpanan = std::make_unique<PenyimpananTokenAman>(pengaturan.layananPenyimpanan);
        t.api = std::make_unique<ApiKlien>(
            pengaturan.akarServer + QStringLiteral("/api/mobile/v1"), t.klienHttp.get(),
            t.penyimpanan.get(), QString::fromLatin1(versiAplikasi),
            QString::fromLatin1(namaPerangkat), QString::fromLatin1(platform), &sesiBerakhir,
            [] { tugas::jalankan(segarkanIzin()); }, std::move(pengaturan.jam));
    }
    co_await pulihkanSesi();
}

QCoro::Task<void> pulihkanSesi() {
    ApiKlien *klien = api();
    if (!klien)
        co_return;
    try {
        if (!co_await klien->punyaSesi())
            co_return;
    } catch (...) {
        co_return; // a store that cannot be read holds no session we could use
    }
    aplikasiSiap().setel(false);
    try {
        const QJsonValue data = co_await klien->ambil(QStringLiteral("/me"));
        if (!data.isObject())
            throw ApiException::tidakDikenal();
        sesi::penggunaAktif().setel(penggunaDariProfil(data.toObject()));
    } catch (...) {
        // The client has already applied the session policy; the user stays
        // signed out and the start-up goes on.
    }
    aplikasiSiap().setel(true);
}

} // namespace layanan
