#pragma once
// Loopback stand-in for the back-office server: per-test routes, a log of every
// request, and the faults a real network produces on demand.

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QScopeGuard>
#include <QString>
#include <QUrl>
#include <functional>
#include <optional>

class QTcpServer;
class QTcpSocket;

namespace uji {

struct PermintaanTercatat {
    QByteArray metode; // "GET", "POST", ...
    QString jalur;     // without the query, percent-encoding kept, e.g. "/api/mobile/v1/me"
    QString kueri;     // raw query string after '?', as sent (undecoded)
    QList<QPair<QByteArray, QByteArray>> header; // in arrival order, names as sent
    QByteArray badan;

    QByteArray headerNilai(const QByteArray &nama) const; // case-insensitive, empty if missing
};

enum class Gangguan {
    tidakAda,
    tundaSebelumHeader, // wait `tundaMs` before sending anything, then answer normally
    macetSetelahHeader, // send status + headers (Content-Length = real length), then some of
                        // the body, then nothing more; the connection stays open
    putus,              // close the connection without any reply
    putusDiTengahBadan, // send status + headers (Content-Length = real length) and half of the
                        // body, then close the connection: a server that died mid-reply
    tahan,              // send nothing until ServerUji::lepasTertahan(), then answer normally
};

struct Jawaban {
    int status = 200;
    QByteArray badan;
    QByteArray jenisKonten = "application/json";
    QList<QPair<QByteArray, QByteArray>> headerTambahan;
    Gangguan gangguan = Gangguan::tidakAda;
    int tundaMs = 0;

    static Jawaban json(int status, const QByteArray &badanJson);
    static Jawaban data(const QByteArray &dataJson); // 200 {"data": <dataJson>}
    static Jawaban galat(int status, const QString &kode, const QString &pesan);
};

using Penangan = std::function<Jawaban(const PermintaanTercatat &)>;

class ServerUji : public QObject {
    Q_OBJECT
public:
    explicit ServerUji(QObject *induk = nullptr); // listens on 127.0.0.1, free port
    ~ServerUji() override;

    QUrl alamat() const; // "http://127.0.0.1:<port>"
    quint16 port() const;

    // Route by method and exact path (without query). Later routes replace earlier ones.
    void rute(const QByteArray &metode, const QString &jalur, Penangan penangan);
    void rute(const QByteArray &metode, const QString &jalur, const Jawaban &jawaban);
    // Unrouted requests get 404 {"code":"tidak_ada_rute","message":"..."}.

    // The server's clock: while set, every reply carries its `Date` (to the second, in GMT,
    // as a web server writes it), from which the client keeps the server's time.
    std::function<QDateTime()> jam;

    const QList<PermintaanTercatat> &log() const;
    QList<PermintaanTercatat> logUntuk(const QString &jalur) const;
    void bersihkanLog();
    int jumlahKoneksi() const { return jumlahKoneksi_; } // connections accepted so far

    // Sends every reply held by Gangguan::tahan so far, in the order they were held. A test
    // that asserts a reply has not landed yet holds it rather than delays it, so that a busy
    // machine cannot let the reply in before the assertion.
    void lepasTertahan();
    // Waits until `jumlah` replies are held, then sends every one; false when they never were.
    [[nodiscard]] bool tungguLaluLepas(int jumlah = 1);
    // Sends the reply held first (of those to `jalur`, the path as logged, when given) and
    // leaves the others held; false when none is.
    bool lepasSatu(const QString &jalur = {});
    int jumlahTertahan() const { return int(tertahan_.size()); }
    // Releases whatever is still held when the test leaves, also when it fails half-way,
    // so that the next test does not inherit a connection that never answers.
    [[nodiscard]] auto lepasSaatKeluar() {
        return qScopeGuard([this] { lepasTertahan(); });
    }

Q_SIGNALS:
    void permintaanMasuk(); // emitted after each request is logged

private:
    // Answers leave a connection in request order, so a delayed one holds back the rest.
    struct Antre {
        QString jalur; // of the request answered
        Jawaban jawaban;
    };
    struct Koneksi {
        QByteArray penyangga;
        QList<Antre> antrean;
        bool menunda = false;
        bool macet = false; // a stalled reply owns the connection until the client leaves
    };
    struct Tertahan {
        QPointer<QTcpSocket> soket;
        Antre antre;
    };

    void terimaKoneksi();
    void bacaData(QTcpSocket *soket);
    void layani(QTcpSocket *soket, const PermintaanTercatat &p);
    void kirimAntrean(QTcpSocket *soket);
    void kirim(QTcpSocket *soket, const Jawaban &j);
    std::optional<QDateTime> tanggal() const;
    // Status, headers announcing the whole body, and only part of it.
    void kirimSebagian(QTcpSocket *soket, const Jawaban &j);
    void lepas(QTcpSocket *soket);
    void kirimTertahan(const Tertahan &t);

    QTcpServer *server_;
    QHash<QString, Penangan> rute_;
    QList<PermintaanTercatat> log_;
    QHash<QTcpSocket *, Koneksi> koneksi_;
    QList<Tertahan> tertahan_;
    int jumlahKoneksi_ = 0;
};

} // namespace uji
