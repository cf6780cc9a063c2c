#include "services/api_klien.h"

#include "data/api/koneksi.h"
#include "services/penyimpanan_token.h"
#include "services/permintaan_berjalan.h"
#include "utils/tugas.h"

#include <QIODevice>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLocale>
#include <QLockFile>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QTimer>
#include <cstring>
#include <qcoro/qcoronetworkreply.h>

#ifndef BRENVIK_APP_KEY
#define BRENVIK_APP_KEY "vintrel"
#endif

// ---- TokenPasangan ---------------------------------------------------------

TokenPasangan TokenPasangan::dariJson(const QJsonObject &data, const QDateTime &sekarang) {
    const QJsonValue akses = data.value(QStringLiteral("access_token"));
    const QJsonValue refresh = data.value(QStringLiteral("refresh_token"));
    const QJsonValue berlaku = data.value(QStringLiteral("expires_in"));
    if (!akses.isString() || !refresh.isString() || !berlaku.isDouble())
        throw ApiException::tidakDikenal();
    // Truncated to whole seconds; a value beyond any real lifetime is clamped so
    // the conversion cannot overflow.
    const double detik = std::clamp(berlaku.toDouble(), -1e9, 1e9);
    return {akses.toString(), sekarang.addSecs(static_cast<qint64>(detik) - 20),
            refresh.toString()};
}

// ---- ApiKlien --------------------------------------------------------------

namespace {

const QString sesiKode[] = {QStringLiteral("token_invalid"), QStringLiteral("token_expired"),
                            QStringLiteral("device_revoked"), QStringLiteral("token_reused")};
const QString akunKode[] = {QStringLiteral("account_inactive"), QStringLiteral("tenant_blocked")};

template <typename Daftar> bool memuat(const Daftar &daftar, const QString &kode) {
    return std::find(std::begin(daftar), std::end(daftar), kode) != std::end(daftar);
}

// Qt reports HTTP 4xx/5xx as reply errors too; a reply that came with a status is
// the server's answer. Only transport failures (connection, proxy, a body that
// broke off or timed out) count as no reply.
bool jawabanServer(const QNetworkReply &reply) {
    if (!reply.attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid())
        return false;
    const int e = reply.error();
    const bool gagalAngkut =
        (e >= QNetworkReply::ConnectionRefusedError && e <= QNetworkReply::UnknownProxyError) ||
        e == QNetworkReply::ProtocolFailure;
    return !gagalAngkut;
}

// Failures before any connection was made: the request never left.
bool belumTerkirim(QNetworkReply::NetworkError e) {
    switch (e) {
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::HostNotFoundError:
    case QNetworkReply::SslHandshakeFailedError:
    case QNetworkReply::ProxyConnectionRefusedError:
    case QNetworkReply::ProxyNotFoundError:
    case QNetworkReply::ProxyAuthenticationRequiredError:
        return true;
    default:
        return false;
    }
}

// A server that dies in the middle of a body can close the connection together with
// its last bytes; the network stack then finishes the reply as if it were whole. Only
// the announced length tells; a compressed body is announced at its compressed size.
bool badanTerpotong(const QNetworkReply &reply, const QByteArray &badan) {
    const QVariant panjang = reply.header(QNetworkRequest::ContentLengthHeader);
    const QByteArray kodean = reply.rawHeader("Content-Encoding");
    const bool tanpaKodean =
        kodean.isEmpty() || kodean.compare("identity", Qt::CaseInsensitive) == 0;
    return panjang.isValid() && tanpaKodean && badan.size() < panjang.toLongLong();
}

// Part headers are built from the file name: keep quotes and line breaks out.
QString namaBerkasAman(QString nama) {
    for (QChar &c : nama)
        if (c == u'"' || c == u'\\' || c == u'\r' || c == u'\n')
            c = u'_';
    return nama;
}

// A request the network stack may send again after a connection lost before any
// reply: a read, and a post whose body carries the key that makes the server's answer
// the same for a repeat (the sale's request id). HTTP calls PUT and DELETE idempotent,
// but a server's side effects (a note written per change) are not.
bool bolehDikirimUlang(const QByteArray &metode, const BadanPermintaan &badan) {
    if (metode == "GET" || metode == "HEAD")
        return true;
    const auto *objek = std::get_if<json_tulis::Objek>(&badan);
    return objek && objek->punya("client_request_id");
}

// A request body read once, front to back: it cannot be rewound, so the network
// stack cannot send it a second time.
class BadanSekaliBaca : public QIODevice {
public:
    explicit BadanSekaliBaca(QByteArray isi)
        : isi_(std::move(isi)) {
        open(QIODevice::ReadOnly);
    }
    bool isSequential() const override { return true; }
    bool reset() override { return false; }
    qint64 bytesAvailable() const override { return isi_.size() - posisi_ + QIODevice::bytesAvailable(); }

protected:
    qint64 readData(char *data, qint64 maks) override {
        const qint64 n = std::min(maks, qint64(isi_.size()) - posisi_);
        std::memcpy(data, isi_.constData() + posisi_, size_t(n));
        posisi_ += n;
        return n;
    }
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    QByteArray isi_;
    qint64 posisi_ = 0;
};

QByteArray buatBatas() {
    QByteArray acak(12, Qt::Uninitialized);
    QRandomGenerator::global()->fillRange(reinterpret_cast<quint32 *>(acak.data()), 3);
    return "BrenvikBatas" + acak.toHex();
}

// One form-data part holding the file, as the server's upload calls take it.
QByteArray badanMultipart(const BerkasUnggah &berkas, const QByteArray &batas) {
    QByteArray isi = "--" + batas + "\r\n";
    isi += QStringLiteral("Content-Disposition: form-data; name=\"%1\"; filename=\"%2\"\r\n")
               .arg(namaBerkasAman(berkas.namaField), namaBerkasAman(berkas.namaBerkas))
               .toUtf8();
    isi += "Content-Type: application/octet-stream\r\n\r\n";
    isi += berkas.bytes;
    isi += "\r\n--" + batas + "--\r\n";
    return isi;
}

constexpr const char *propertiHabis = "brenvik_waktu_habis";

int berjalan = 0;

struct HapusSaatSelesai {
    void operator()(QNetworkReply *r) const { r->deleteLater(); }
};

} // namespace

int api_klien::permintaanBerjalan() {
    return berjalan;
}

ApiKlien::ApiKlien(QString alamatDasar, QNetworkAccessManager *klienHttp,
                   PenyimpananTokenAman *penyimpanan, QString versiAplikasi, QString namaPerangkat,
                   QString platform, PanggilanSesiBerakhir onSesiBerakhir,
                   PanggilanIzinBerubah onIzinBerubah, Jam jam)
    : alamatDasar_(std::move(alamatDasar))
    , klienHttp_(klienHttp)
    , penyimpanan_(penyimpanan)
    , versiAplikasi_(std::move(versiAplikasi))
    , namaPerangkat_(std::move(namaPerangkat))
    , platform_(std::move(platform))
    , onSesiBerakhir_(std::move(onSesiBerakhir))
    , onIzinBerubah_(std::move(onIzinBerubah))
    , jam_(std::move(jam)) {}

ApiKlien::~ApiKlien() = default;

QList<QPair<QByteArray, QByteArray>> ApiKlien::header(const std::optional<QString> &token,
                                                      bool denganJenisKonten) const {
    QList<QPair<QByteArray, QByteArray>> h;
    h.emplaceBack("Accept", "application/json");
    if (denganJenisKonten)
        h.emplaceBack("Content-Type", "application/json");
    h.emplaceBack("X-App-Version", versiAplikasi_.toUtf8());
    h.emplaceBack("X-App-Key", BRENVIK_APP_KEY);
    if (token)
        h.emplaceBack("Authorization", "Bearer " + token->toUtf8());
    return h;
}

QUrl ApiKlien::uri(const QString &jalur) const {
    return QUrl(alamatDasar_ + jalur);
}

QNetworkAccessManager *ApiKlien::klienSekaliKirim() {
    // Owned by the shared manager, so it ends with the network stack at the latest.
    auto *http = new QNetworkAccessManager(klienHttp_);
    http->setProxy(klienHttp_->proxy());
    return http;
}

QNetworkReply *ApiKlien::mulaiKirim(const QByteArray &metode, const QString &jalur,
                                    const BadanPermintaan &badan,
                                    const std::optional<QString> &token) {
    QNetworkRequest req(uri(jalur));
    // The bearer token must never follow a redirect to another host.
    req.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                     QNetworkRequest::ManualRedirectPolicy);
    const auto *berkas = std::get_if<BerkasUnggah>(&badan);
    for (const auto &[nama, nilai] : header(token, berkas == nullptr))
        req.setRawHeader(nama, nilai);

    // Uploads are always posts.
    const QByteArray metodeKirim = berkas ? QByteArrayLiteral("POST") : metode;
    QByteArray isi;
    if (berkas) {
        const QByteArray batas = buatBatas();
        req.setRawHeader("Content-Type", "multipart/form-data; boundary=" + batas);
        isi = badanMultipart(*berkas, batas);
    } else if (const auto *json = std::get_if<QJsonValue>(&badan)) {
        isi = json_tulis::teks(*json);
    } else if (const auto *objek = std::get_if<json_tulis::Objek>(&badan)) {
        isi = objek->teks();
    }

    if (bolehDikirimUlang(metodeKirim, badan)) {
        if (std::holds_alternative<std::monostate>(badan))
            return klienHttp_->sendCustomRequest(req, metodeKirim);
        return klienHttp_->sendCustomRequest(req, metodeKirim, isi);
    }
    // The stack resends a request whose connection closed before any reply, unless
    // its body cannot be rewound; then the reply fails and counts as no reply.
    req.setHeader(QNetworkRequest::ContentLengthHeader, isi.size());
    req.setAttribute(QNetworkRequest::DoNotBufferUploadDataAttribute, true);
    QNetworkAccessManager *http = klienSekaliKirim();
    auto *perangkat = new BadanSekaliBaca(std::move(isi));
    QNetworkReply *reply = http->sendCustomRequest(req, metodeKirim, perangkat);
    perangkat->setParent(reply);
    QObject::connect(reply, &QObject::destroyed, http, &QObject::deleteLater);
    return reply;
}

QCoro::Task<QJsonObject> ApiKlien::kirim(QByteArray metode, QString jalur, BadanPermintaan badan,
                                         std::optional<QString> token) {
    std::unique_ptr<QNetworkReply, HapusSaatSelesai> reply(mulaiKirim(metode, jalur, badan, token));
    ++berjalan;
    const auto selesai = qScopeGuard([] { --berjalan; });

    // Bounds the whole exchange: a server that stalls in the middle of the body
    // must not hang a sign-in or a payment.
    QNetworkReply *r = reply.get();
    QTimer::singleShot(batasWaktu_, r, [r] {
        r->setProperty(propertiHabis, true);
        r->abort();
    });
    co_await r;
    if (r->property(propertiHabis).toBool()) {
        koneksi::catatHubungan(false);
        throw ApiException::jaringan(QStringLiteral("waktu tunggu habis"));
    }
    if (!jawabanServer(*reply)) {
        koneksi::catatHubungan(false);
        throw ApiException::jaringan(reply->errorString(), belumTerkirim(reply->error()));
    }
    const QByteArray isiBalasan = reply->readAll();
    if (badanTerpotong(*reply, isiBalasan)) {
        koneksi::catatHubungan(false);
        throw ApiException::jaringan(QStringLiteral("balasan terputus"));
    }
    koneksi::catatHubungan(true);
    catatJamServer(*reply);

    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    QJsonParseError galatUrai{};
    const QJsonDocument dok = QJsonDocument::fromJson(isiBalasan, &galatUrai);
    const bool objek = galatUrai.error == QJsonParseError::NoError && dok.isObject();
    const QJsonObject isi = objek ? dok.object() : QJsonObject{};
    if (objek && status >= 200 && status <= 299)
        co_return isi;

    const QJsonValue kode = isi.value(QStringLiteral("code"));
    const QJsonValue pesan = isi.value(QStringLiteral("message"));
    throw ApiException(status,
                       kode.isString() ? kode.toString()
                       : objek         ? QStringLiteral("galat")
                                       : QStringLiteral("respons_tidak_valid"),
                       pesan.isString() ? pesan.toString()
                                        : QStringLiteral("Terjadi kesalahan (%1).").arg(status));
}

void ApiKlien::catatJamServer(const QNetworkReply &reply) {
    // HTTP dates are always GMT, with English day and month names.
    const QDateTime server =
        QLocale::c().toDateTime(QString::fromLatin1(reply.rawHeader("Date")).trimmed(),
                                QStringLiteral("ddd, dd MMM yyyy HH:mm:ss 'GMT'"));
    if (server.isValid())
        selisihServerMs_ = jam_().msecsTo(QDateTime(server.date(), server.time(), Qt::UTC));
}

QCoro::Task<QJsonValue> ApiKlien::ambil(QString jalur, QByteArray metode, BadanPermintaan badan) {
    // The pair is still stored while the sign-out is on the wire, and the server may have
    // revoked it already.
    if (keluarBerjalan_)
        throw ApiException::belumMasuk();
    co_return co_await ambilDalamSesi(std::move(jalur), std::move(metode), std::move(badan));
}

QCoro::Task<QJsonValue> ApiKlien::ambilDalamSesi(QString jalur, QByteArray metode,
                                                 BadanPermintaan badan) {
    const quint64 generasi = generasiSesi_;
    std::optional<TokenPasangan> tersimpan = co_await penyimpanan_->baca();
    // A pair that belongs to a session that ended meanwhile is never used.
    auto pastikanSesiSama = [&] {
        if (generasiSesi_ != generasi)
            throw ApiException::belumMasuk();
    };
    if (!tersimpan) {
        // The store held this session's pair and no longer does: another window of the
        // program signed out, or lost the reply of a refresh, and this one must follow.
        if (generasiBerpasangan_ == generasi && generasiSesi_ == generasi) {
            akhiriSesiBerjalan();
            onSesiBerakhir_(AlasanSesiBerakhir::sesiBerakhir, api_klien::teksSesiBerakhirDiLuar);
        }
        throw ApiException::belumMasuk();
    }
    pastikanSesiSama();
    generasiBerpasangan_ = generasi;
    TokenPasangan pasangan = *tersimpan;

    if (!(jam_() < pasangan.kedaluwarsa)) {
        pasangan = co_await segarkanSebelumKirim(pasangan);
        pastikanSesiSama();
    }

    std::optional<ApiException> galat;
    try {
        co_return (co_await kirim(metode, jalur, badan, pasangan.akses))
            .value(QStringLiteral("data"));
    } catch (const ApiException &e) {
        galat = e;
    }
    // The answer of a session that has ended (signed out meanwhile, perhaps
    // because the server revoked this very token) must not end the next one.
    if (generasiSesi_ != generasi)
        throw *galat;
    if (!(galat->status == 401 && galat->code == QLatin1String("token_expired"))) {
        tanganiGalatSesi(*galat);
        throw *galat;
    }

    pasangan = co_await segarkanSebelumKirim(pasangan);
    pastikanSesiSama();
    try {
        co_return (co_await kirim(metode, jalur, badan, pasangan.akses))
            .value(QStringLiteral("data"));
    } catch (const ApiException &e) {
        if (generasiSesi_ == generasi)
            tanganiGalatSesi(e);
        throw;
    }
}

QCoro::Task<TokenPasangan> ApiKlien::segarkan(TokenPasangan pasangan) {
    auto janji = segarkanBerjalan_;
    if (!janji) {
        janji = tugas::JanjiBersama<TokenPasangan>::mulai(prosesSegarkan(std::move(pasangan)));
        if (!janji->selesai())
            segarkanBerjalan_ = janji;
    }
    co_return co_await janji->tunggu();
}

QCoro::Task<TokenPasangan> ApiKlien::segarkanSebelumKirim(TokenPasangan pasangan) {
    std::optional<ApiException> galat;
    try {
        co_return co_await segarkan(std::move(pasangan));
    } catch (const ApiException &e) {
        galat = e.tanpaKiriman();
    }
    throw *galat;
}

QCoro::Task<TokenPasangan> ApiKlien::prosesSegarkan(TokenPasangan pasangan) {
    // Emptied the moment this refresh ends, before any waiter resumes; after a
    // change of session the field was emptied then and may hold a newer refresh.
    const quint64 generasi = generasiSesi_;
    struct Kosongkan {
        ApiKlien *klien;
        quint64 generasi;
        ~Kosongkan() {
            if (klien->generasiSesi_ == generasi)
                klien->segarkanBerjalan_.reset();
        }
    } kosongkan{this, generasi};

    // Another window of this user may be spending this refresh token, or have spent it
    // already: one refresh at a time runs, and the pair is read after the lock, so that
    // the pair another window stored is taken instead of sending the spent token (the
    // server would end the session of both).
    QCoro::Task<std::shared_ptr<QLockFile>> ambilKunci = penyimpanan_->kunciSegarkan();
    std::shared_ptr<QLockFile> kunci = co_await std::move(ambilKunci);
    if (generasiSesi_ != generasi)
        throw ApiException::belumMasuk();
    kunciSegarkan_ = kunci;
    const std::optional<TokenPasangan> tersimpan = co_await penyimpanan_->baca();
    if (tersimpan && tersimpan->refresh != pasangan.refresh)
        co_return *tersimpan;
    // A refresh whose reply never came, here or in another window, may have spent it.
    if (penyimpanan_->hangus(pasangan.refresh)) {
        akhiriSesiTakDiperpanjang();
        throw ApiException::belumMasuk();
    }

    try {
        // GCC 12 cannot lower QStringLiteral inside a co_await expression: build the body first.
        const QJsonObject badan{{QStringLiteral("refresh_token"), pasangan.refresh}};
        const QJsonObject amplop =
            co_await kirim("POST", QStringLiteral("/auth/refresh"), badan, std::nullopt);
        const TokenPasangan baru =
            TokenPasangan::dariJson(amplop.value(QStringLiteral("data")).toObject(), jam_());
        // Signed out (or someone else signed in) while the refresh was on the
        // wire: the new pair belongs to nobody and must not be stored.
        if (generasiSesi_ != generasi)
            throw ApiException::belumMasuk();
        co_await penyimpanan_->simpan(baru);
        co_return baru;
    } catch (const ApiException &e) {
        if (generasiSesi_ != generasi)
            throw;
        if (e.hasilTakPasti()) {
            // Marked before the lock is freed, so the window that takes it next sees it.
            penyimpanan_->tandaiHangus(pasangan.refresh);
            akhiriSesiTakDiperpanjang();
        } else {
            tanganiGalatSesi(e);
        }
        throw;
    }
}

void ApiKlien::akhiriSesiTakDiperpanjang() {
    // The server ends the session of whoever sends that token again, and says it was
    // used elsewhere, which is not what happened.
    hapusPasanganTanpaMenunggu();
    onSesiBerakhir_(AlasanSesiBerakhir::sesiBerakhir, api_klien::teksSegarkanTanpaJawaban);
}

void ApiKlien::akhiriSesiBerjalan() {
    ++generasiSesi_;
    segarkanBerjalan_.reset();
    if (const std::shared_ptr<QLockFile> kunci = kunciSegarkan_.lock())
        kunci->unlock();
    kunciSegarkan_.reset();
}

void ApiKlien::hapusPasanganTanpaMenunggu() {
    akhiriSesiBerjalan();
    tugas::jalankan(penyimpanan_->hapus());
}

void ApiKlien::tanganiGalatSesi(const ApiException &e) {
    if (e.status == 0)
        return;
    if (e.status == 426) {
        onSesiBerakhir_(AlasanSesiBerakhir::perluPembaruan, e.message);
        return;
    }
    if (e.status == 403)
        onIzinBerubah_();
    if (e.status != 401 && e.status != 403)
        return;
    if (memuat(akunKode, e.code)) {
        hapusPasanganTanpaMenunggu();
        onSesiBerakhir_(AlasanSesiBerakhir::akunDitolak, e.message);
    } else if (memuat(sesiKode, e.code)) {
        hapusPasanganTanpaMenunggu();
        onSesiBerakhir_(AlasanSesiBerakhir::sesiBerakhir, e.message);
    }
}

void ApiKlien::laporkanBilaPerluPembaruan(const ApiException &e) {
    if (e.status == 426)
        onSesiBerakhir_(AlasanSesiBerakhir::perluPembaruan, e.message);
}

QCoro::Task<HasilLogin> ApiKlien::masuk(QString identitas, QString kataSandi) {
    // A sign-out or session end while the sign-in is on the wire wins: its
    // reply then signs nobody in and stores nothing.
    const quint64 generasi = generasiSesi_;
    const QString idPerangkat = co_await penyimpanan_->idPerangkat();
    const json_tulis::Objek badan{{"identity", identitas.trimmed()},
                                  {"password", kataSandi},
                                  {"device", json_tulis::Objek{{"uid", idPerangkat},
                                                               {"name", namaPerangkat_},
                                                               {"platform", platform_}}}};
    QJsonObject amplop;
    try {
        amplop = co_await kirim("POST", QStringLiteral("/auth/login"), badan, std::nullopt);
    } catch (const ApiException &e) {
        laporkanBilaPerluPembaruan(e);
        throw;
    }
    const QJsonValue data = amplop.value(QStringLiteral("data"));
    const QJsonValue user = data.toObject().value(QStringLiteral("user"));
    if (!data.isObject() || !user.isObject())
        throw ApiException::tidakDikenal();
    const TokenPasangan pasangan = TokenPasangan::dariJson(data.toObject(), jam_());
    if (generasiSesi_ != generasi)
        throw ApiException::masukDibatalkan();
    akhiriSesiBerjalan();
    const quint64 sesiIni = generasiSesi_;
    co_await penyimpanan_->simpan(pasangan);
    if (generasiSesi_ != sesiIni)
        throw ApiException::masukDibatalkan(); // signed out while the pair was being written
    generasiBerpasangan_ = sesiIni;
    co_return HasilLogin{user.toObject()};
}

QCoro::Task<void> ApiKlien::keluar() {
    // From here on nothing still on the wire for this session counts: a
    // refresh reply stores nothing, a late session code ends nothing.
    akhiriSesiBerjalan();
    keluarBerjalan_ = true;
    struct Selesai {
        ApiKlien *klien;
        ~Selesai() { klien->keluarBerjalan_ = false; }
    } selesai{this};
    try {
        co_await ambilDalamSesi(QStringLiteral("/auth/logout"), "POST", QJsonValue(QJsonObject{}));
    } catch (const ApiException &) {
        // Signing out works offline and with a dead session alike.
    }
    akhiriSesiBerjalan(); // and calls started while the sign-out was on the wire
    co_await penyimpanan_->hapus();
}

QCoro::Task<QJsonValue> ApiKlien::ambilPublik(QString jalur) {
    co_return (co_await kirim("GET", std::move(jalur), {}, std::nullopt))
        .value(QStringLiteral("data"));
}

QCoro::Task<bool> ApiKlien::punyaSesi() {
    co_return (co_await penyimpanan_->baca()).has_value();
}

namespace api_klien {

const QString teksSesiBerakhirDiLuar =
    QStringLiteral("Sesi ini sudah diakhiri di jendela lain aplikasi ini. Silakan masuk lagi.");

const QString teksSegarkanTanpaJawaban =
    QStringLiteral("Sesi tidak dapat diperpanjang karena jawaban server tidak sampai atau tidak "
                   "dapat dibaca. Silakan masuk lagi.");

QString buatIdPerangkat() {
    QByteArray acak(16, Qt::Uninitialized);
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32 *>(acak.data()), 4);
    return QString::fromLatin1(acak.toHex());
}

} // namespace api_klien
