#include "data/api/pembaruan.h"

#include "data/api/koneksi.h"
#include "data/api/sesi.h"
#include "data/api/wo_api.h"
#include "services/api_klien.h"
#include "services/layanan.h"
#include "utils/json_baca.h"
#include "utils/tugas.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QScopeGuard>
#include <QTimer>
#include <memory>
#include <qcoro/qcoronetworkreply.h>
#include <utility>

namespace {

// The update reply comes without sign-in, so whoever answers it must not pick
// the site the user downloads a program from: https anywhere, plain http only
// on the server's own host.
std::optional<QString> alamatUnduhanAman(const std::optional<QString> &alamat, const QUrl &server) {
    if (!alamat)
        return std::nullopt;
    const QUrl url(*alamat, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty())
        return std::nullopt;
    const bool https = url.scheme() == QLatin1String("https");
    const bool hostServer = url.scheme() == QLatin1String("http") &&
                            url.host().compare(server.host(), Qt::CaseInsensitive) == 0;
    return https || hostServer ? alamat : std::nullopt;
}

} // namespace

InfoPembaruan InfoPembaruan::dariJson(const QJsonObject &data, const QUrl &server) {
    return {
        .latest = json_baca::teksOpsional(data, "latest"),
        .wajib = json_baca::benar(data, "must_update"),
        .tersedia = json_baca::benar(data, "update_available"),
        .catatan = json_baca::teksIsi(data, "notes", true),
        .downloadUrl = alamatUnduhanAman(json_baca::teksIsi(data, "download_url"), server),
    };
}

InfoPembaruan InfoPembaruan::wajibTanpaRincian() {
    InfoPembaruan info;
    info.wajib = true;
    return info;
}

namespace pembaruan {

namespace {

PengaturanPembaruan &pengaturanBerlaku() {
    static PengaturanPembaruan nilai{layanan::pengaturanTerpasang().akarServer};
    return nilai;
}

// Children of the application, so they go with it and not with the statics.
QPointer<QTimer> &timerPembaruan() {
    static QPointer<QTimer> timer;
    return timer;
}
// Owns the heartbeat timer and is the context of the connectivity listener:
// deleting it stops both.
QPointer<QObject> &pantauan() {
    static QPointer<QObject> konteks;
    return konteks;
}

template <typename F>
QTimer *timerBerulang(std::chrono::milliseconds selang, QObject *induk, F tiapDetak) {
    auto *timer = new QTimer(induk);
    timer->setInterval(selang);
    QObject::connect(timer, &QTimer::timeout, timer, std::move(tiapDetak));
    timer->start();
    return timer;
}

void mulaiCek() {
    tugas::jalankan(cekPembaruan());
}

bool perluDenyut() {
    const PengaturanPembaruan &p = pengaturanBerlaku();
    return koneksi::koneksiTerputus().nilai() ||
           koneksi::terakhirBerhasil().msecsTo(p.jam()) >= p.batasSenyap.count();
}

constexpr const char *propertiHabis = "brenvik_waktu_habis";

int berjalan = 0;

// The reply resumes the check from inside its own signal, so the client (and the
// reply, its child) may only go once control is back in the event loop.
struct HapusNanti {
    void operator()(QObject *o) const { o->deleteLater(); }
};

QNetworkRequest permintaanCek(const QString &akarServer) {
    QNetworkRequest req(QUrl(akarServer + QStringLiteral("/api/mobile/v1/app-version")));
    req.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                     QNetworkRequest::ManualRedirectPolicy);
    req.setRawHeader("Accept", "application/json");
    req.setRawHeader("X-App-Version", layanan::versiAplikasi);
    req.setRawHeader("X-App-Key", BRENVIK_APP_KEY);
    return req;
}

} // namespace

Teramati<std::optional<InfoPembaruan>> &infoPembaruan() {
    static Teramati<std::optional<InfoPembaruan>> nilai;
    return nilai;
}

Teramati<std::optional<QString>> &versiSpanduDitutup() {
    static Teramati<std::optional<QString>> nilai;
    return nilai;
}

std::optional<InfoPembaruan> infoSpandu() {
    const std::optional<InfoPembaruan> &info = infoPembaruan().nilai();
    if (!info || !info->tersedia || info->wajib || info->latest == versiSpanduDitutup().nilai())
        return std::nullopt;
    return info;
}

void tutupSpandu() {
    if (const std::optional<InfoPembaruan> info = infoSpandu())
        versiSpanduDitutup().setel(info->latest);
}

QCoro::Task<void> cekPembaruan() {
    // A copy: settings changed meanwhile do not touch a check in flight.
    const PengaturanPembaruan p = pengaturanBerlaku();
    if (p.akarServer.isEmpty())
        co_return;
    ++berjalan;
    const auto selesai = qScopeGuard([] { --berjalan; });
    // A client of its own: no token, no refresh and no session policy apply here.
    const std::unique_ptr<QNetworkAccessManager, HapusNanti> http(new QNetworkAccessManager);
    QNetworkReply *reply = http->get(permintaanCek(p.akarServer));
    // Bounds headers and body alike: a server stalling mid-body counts as gone.
    QTimer::singleShot(p.batasWaktu, reply, [reply] {
        reply->setProperty(propertiHabis, true);
        reply->abort();
    });
    co_await reply;

    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (reply->property(propertiHabis).toBool() || !status.isValid()) {
        koneksi::catatHubungan(false);
        co_return;
    }
    // Any answer, an error status included, shows the server is there.
    koneksi::catatHubungan(true);
    if (status.toInt() != 200 || reply->error() != QNetworkReply::NoError)
        co_return;
    try {
        const QJsonDocument dok = QJsonDocument::fromJson(reply->readAll());
        const QJsonObject data =
            json_baca::objek(dok.object().value(QStringLiteral("data")), "data");
        infoPembaruan().setel(InfoPembaruan::dariJson(data, QUrl(p.akarServer)));
    } catch (const GalatBaca &) {
        // An unreadable answer leaves the information the last one gave.
    }
}

void mulaiPemeriksaanPembaruan() {
    hentikanPemeriksaanPembaruan();
    const PengaturanPembaruan &p = pengaturanBerlaku();
    if (p.akarServer.isEmpty())
        return;
    mulaiCek();
    timerPembaruan() =
        timerBerulang(p.selangPemeriksaan, QCoreApplication::instance(), [] { mulaiCek(); });
}

void mulaiPemantauanKoneksi(std::function<void()> aksiSambungUlang) {
    hentikanPemantauanKoneksi();
    const PengaturanPembaruan &p = pengaturanBerlaku();
    if (p.akarServer.isEmpty())
        return;
    auto *konteks = new QObject(QCoreApplication::instance());
    pantauan() = konteks;
    koneksi::koneksiTerputus().dengar(
        konteks, [terputusSebelumnya = koneksi::koneksiTerputus().nilai(),
                  aksi = std::move(aksiSambungUlang)]() mutable {
            const bool terputus = koneksi::koneksiTerputus().nilai();
            // Only the way back matters: losing the server has nothing to redo.
            if (!std::exchange(terputusSebelumnya, terputus) || terputus)
                return;
            mulaiCek();
            if (aksi)
                aksi();
        });
    // The check is the probe: its outcome moves koneksiTerputus.
    timerBerulang(p.selangDenyut, konteks, [] {
        if (perluDenyut())
            mulaiCek();
    });
}

void aksiSambungUlang() {
    const std::optional<Pengguna> &pengguna = sesi::penggunaAktif().nilai();
    if (layanan::api() && pengguna && pengguna->bisa(QStringLiteral("wo.read")))
        tugas::jalankan(wo_api::muatUlangWo(true));
}

const PengaturanPembaruan &pengaturan() {
    return pengaturanBerlaku();
}

void aturPengaturan(PengaturanPembaruan baru) {
    pengaturanBerlaku() = std::move(baru);
}

void hentikanPemeriksaanPembaruan() {
    delete timerPembaruan().data();
}

void hentikanPemantauanKoneksi() {
    delete pantauan().data();
}

int pemeriksaanBerjalan() {
    return berjalan;
}

} // namespace pembaruan
