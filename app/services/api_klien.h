#pragma once
// The one client of the back-office REST server: fixed headers, a bound on every
// request, the JSON envelope, one error record for every failure, the shared
// token refresh and the session policy.

// Screens and widgets never call the client: they call data functions, which do.
#ifdef BRENVIK_LAPIS_LAYAR
#error "a screen or widget includes the API client: call a data function instead"
#endif

#include "services/api_galat.h"
#include "utils/json_tulis.h"

#include <QByteArray>
#include <QDateTime>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>
#include <variant>

class QLockFile;
class QNetworkAccessManager;
class QNetworkReply;
class PenyimpananTokenAman;
namespace tugas {
template <typename T> class JanjiBersama;
}

struct TokenPasangan {
    QString akses;
    QDateTime kedaluwarsa; // from this instant the access token counts as expired
    QString refresh;

    // From a login or refresh `data` object; expiry = now + expires_in - 20 s.
    // A member of the wrong type fails with ApiException::tidakDikenal().
    static TokenPasangan dariJson(const QJsonObject &data, const QDateTime &sekarang);

    bool operator==(const TokenPasangan &) const = default;
};

struct BerkasUnggah {
    QString namaField;
    QByteArray bytes;
    QString namaBerkas;
};

struct HasilLogin {
    QJsonObject user;
};

enum class AlasanSesiBerakhir { sesiBerakhir, akunDitolak, perluPembaruan };

// Body of a call: none, any JSON value, one file sent as multipart form data, or an
// object written with its members in the order they were added (every documented body).
using BadanPermintaan = std::variant<std::monostate, QJsonValue, BerkasUnggah, json_tulis::Objek>;

class ApiKlien {
public:
    using PanggilanSesiBerakhir = std::function<void(AlasanSesiBerakhir, std::optional<QString>)>;
    using PanggilanIzinBerubah = std::function<void()>;
    using Jam = std::function<QDateTime()>;

    ApiKlien(QString alamatDasar, QNetworkAccessManager *klienHttp,
             PenyimpananTokenAman *penyimpanan, QString versiAplikasi, QString namaPerangkat,
             QString platform, PanggilanSesiBerakhir onSesiBerakhir,
             PanggilanIzinBerubah onIzinBerubah, Jam jam);
    ~ApiKlien();
    ApiKlien(const ApiKlien &) = delete;
    ApiKlien &operator=(const ApiKlien &) = delete;

    // Authenticated call; returns the envelope's `data` (undefined when absent).
    QCoro::Task<QJsonValue> ambil(QString jalur, QByteArray metode = "GET",
                                  BadanPermintaan badan = {});
    // GET without token, refresh or session policy.
    QCoro::Task<QJsonValue> ambilPublik(QString jalur);
    QCoro::Task<HasilLogin> masuk(QString identitas, QString kataSandi);
    QCoro::Task<void> keluar();
    QCoro::Task<bool> punyaSesi();

    PenyimpananTokenAman *penyimpanan() const { return penyimpanan_; }
    QDateTime sekarang() const { return jam_(); }
    // "Now" on the server's clock, as far as its replies' `Date` tell it (to the second, and
    // never later than the server's own time but for the time a reply takes to arrive); the
    // client's clock until a reply said.
    QDateTime sekarangServer() const { return jam_().addMSecs(selisihServerMs_); }

    // The whole request, headers and body, must finish within this time.
    void aturBatasWaktu(std::chrono::milliseconds batas) { batasWaktu_ = batas; }
    static constexpr std::chrono::milliseconds batasWaktuBaku{20000};

private:
    QCoro::Task<QJsonValue> ambilDalamSesi(QString jalur, QByteArray metode, BadanPermintaan badan);
    QCoro::Task<QJsonObject> kirim(QByteArray metode, QString jalur, BadanPermintaan badan,
                                   std::optional<QString> token);
    QNetworkReply *mulaiKirim(const QByteArray &metode, const QString &jalur,
                              const BadanPermintaan &badan, const std::optional<QString> &token);
    // A manager of its own for one request that must go out at most once: a fresh
    // connection, never an idle one that the server may have closed meanwhile.
    QNetworkAccessManager *klienSekaliKirim();
    QList<QPair<QByteArray, QByteArray>> header(const std::optional<QString> &token,
                                                bool denganJenisKonten) const;
    QUrl uri(const QString &jalur) const;
    QCoro::Task<TokenPasangan> segarkan(TokenPasangan pasangan);
    // The refresh a request waits for before it goes: its failure is no doubt of the request.
    QCoro::Task<TokenPasangan> segarkanSebelumKirim(TokenPasangan pasangan);
    QCoro::Task<TokenPasangan> prosesSegarkan(TokenPasangan pasangan);
    void tanganiGalatSesi(const ApiException &e);
    // The session's refresh token may be spent and its successor lost (a refresh, here or
    // in another window, got no readable reply): the session cannot be renewed.
    void akhiriSesiTakDiperpanjang();
    void laporkanBilaPerluPembaruan(const ApiException &e);
    void hapusPasanganTanpaMenunggu();
    // Starts a new session generation: what is still on the wire for the old
    // one (replies, a refresh) can no longer store a pair or end a session.
    void akhiriSesiBerjalan();
    // Keeps how far the server's clock is from the client's, from a reply's `Date`.
    void catatJamServer(const QNetworkReply &reply);

    QString alamatDasar_;
    QNetworkAccessManager *klienHttp_;
    PenyimpananTokenAman *penyimpanan_;
    QString versiAplikasi_;
    QString namaPerangkat_;
    QString platform_;
    PanggilanSesiBerakhir onSesiBerakhir_;
    PanggilanIzinBerubah onIzinBerubah_;
    Jam jam_;
    std::chrono::milliseconds batasWaktu_ = batasWaktuBaku;

    // The refresh of the current session generation, while it runs.
    std::shared_ptr<tugas::JanjiBersama<TokenPasangan>> segarkanBerjalan_;
    // The lock that refresh holds over the other processes (PenyimpananTokenAman::
    // kunciSegarkan): freed when its session ends, so that the next session's refresh
    // never waits for one whose pair nobody will store.
    std::weak_ptr<QLockFile> kunciSegarkan_;
    // Changes at a sign-out, whenever the stored pair is deleted and when a
    // sign-in stores a new one, so a call, refresh or sign-in that outlived its
    // session can tell and stand down.
    quint64 generasiSesi_ = 0;
    // The session generation in which the store last held a pair: one that vanishes from
    // the store within it was ended by another window.
    std::optional<quint64> generasiBerpasangan_;
    // The sign-out is on the wire: nothing else goes out with its pair.
    bool keluarBerjalan_ = false;
    // The server's clock less the client's, from the latest reply that carried its `Date`.
    qint64 selisihServerMs_ = 0;
};

namespace api_klien {
// Why the session ended when another window of the program ended it.
extern const QString teksSesiBerakhirDiLuar;
// Why the session ended after a refresh whose reply never came.
extern const QString teksSegarkanTanpaJawaban;
// A new installation identifier: 16 secure random bytes as 32 lower-case hex digits.
QString buatIdPerangkat();
} // namespace api_klien
