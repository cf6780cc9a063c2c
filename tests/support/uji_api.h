#pragma once
// A fixture of the API client against the loopback server, with the real
// secure store and a clock the test moves.

#include "services/api_klien.h"
#include "services/penyimpanan_token.h"
#include "services/permintaan_berjalan.h"
#include "support/server_uji.h"
#include "support/tunggu.h"

#include <QNetworkAccessManager>
#include <algorithm>
#include <memory>
#include <stdexcept>
#include <vector>

namespace uji {

struct SesiBerakhirTercatat {
    AlasanSesiBerakhir alasan;
    std::optional<QString> pesan;
};

// Why the session ended after a token refresh whose reply was lost.
inline const QString teksSesiTakDiperpanjang =
    QStringLiteral("Sesi tidak dapat diperpanjang karena jawaban server tidak sampai atau tidak "
                   "dapat dibaca. Silakan masuk lagi.");

// The loopback server with routes and logs written under the API's base path.
struct ServerApiUji {
    ServerUji server;

    static QString jalur(const QString &sub) { return QStringLiteral("/api/mobile/v1") + sub; }
    void rute(const QByteArray &metode, const QString &sub, const Jawaban &j) {
        server.rute(metode, jalur(sub), j);
    }
    void rute(const QByteArray &metode, const QString &sub, Penangan p) {
        server.rute(metode, jalur(sub), std::move(p));
    }
    QList<PermintaanTercatat> log(const QString &sub) const { return server.logUntuk(jalur(sub)); }
    // The requests of `metode` logged at `sub`, in order.
    QList<PermintaanTercatat> log(const QString &sub, const QByteArray &metode) const {
        QList<PermintaanTercatat> hasil;
        for (const PermintaanTercatat &p : log(sub))
            if (p.metode == metode)
                hasil.append(p);
        return hasil;
    }
    // How many requests of `metode` are logged at `sub`.
    qsizetype jumlah(const QByteArray &metode, const QString &sub) const {
        return log(sub, metode).size();
    }
    // The one request logged at `sub`; none or more fail the test through std::logic_error.
    PermintaanTercatat satu(const QString &sub) const {
        const QList<PermintaanTercatat> tercatat = log(sub);
        if (tercatat.size() != 1)
            throw std::logic_error("bukan tepat satu permintaan");
        return tercatat.first();
    }

    // The reply held back that long before its headers.
    static Jawaban tunda(Jawaban j, int ms) {
        j.gangguan = Gangguan::tundaSebelumHeader;
        j.tundaMs = ms;
        return j;
    }
    // The reply held back until `server.lepasTertahan()`.
    static Jawaban tahan(Jawaban j) {
        j.gangguan = Gangguan::tahan;
        return j;
    }
    // Every exchange of the API client but the held ones has ended and its caller has
    // gone on to its next wait: what the test set going now waits on held replies only.
    bool hanyaTertahan() const {
        return api_klien::permintaanBerjalan() == server.jumlahTertahan();
    }
};

class KlienUji : public ServerApiUji {
public:
    // `layananPenyimpanan` keeps each test program's keyring entries apart.
    explicit KlienUji(const QString &layananPenyimpanan);

    QNetworkAccessManager http;
    PenyimpananTokenAman penyimpanan;
    QDateTime sekarang = QDateTime::currentDateTime();
    std::vector<SesiBerakhirTercatat> sesiBerakhir;
    int izinBerubah = 0;
    std::unique_ptr<ApiKlien> klien;

    // Stores a pair ("A1", "R1") whose access token expires `detik` from now.
    void simpanPasangan(int detik, const QString &akses = QStringLiteral("A1"),
                        const QString &refresh = QStringLiteral("R1"));
    std::optional<TokenPasangan> pasangan();
    // A refresh reply handing out ("A2", "R2") valid for an hour.
    static Jawaban jawabanSegarkan(const QString &akses = QStringLiteral("A2"),
                                   const QString &refresh = QStringLiteral("R2"));
};

// The ApiException a task fails with; a task that succeeds or fails otherwise
// fails the test through std::logic_error.
template <typename T> ApiException galatApi(QCoro::Task<T> tugas, int batasMs = 15000) {
    try {
        tunggu(std::move(tugas), batasMs);
    } catch (const ApiException &e) {
        return e;
    }
    throw std::logic_error("tugas tidak gagal dengan ApiException");
}

} // namespace uji
