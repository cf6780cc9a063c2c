/*
 * Answers HTTP/1.1 requests on a loopback port for tests, from a table of routes, and can delay,
 * hold, cut short or drop a reply. Bytes arrive in bacaData(), which cuts whole requests out of a
 * per-connection buffer and hands them to layani(); that logs the request, asks the route's
 * handler for a reply and queues it. kirimAntrean() then sends the queue in request order until a
 * fault stops it. The entry in koneksi_ is what keeps a connection served: once lepas() has
 * removed it, later callbacks find nothing and return. Handlers and signal listeners may re-enter
 * or destroy the server, so state is looked up again after they run.
 */
#include "server_uji.h"

#include "tunggu.h"

#include <QHostAddress>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <algorithm>
#include <utility>

namespace uji {

namespace {

// Method and path joined by one space, as in "GET /b". Both parts are compared case-sensitively,
// and a trailing slash makes a different key.
QString kunciRute(const QByteArray &metode, const QString &jalur) {
    return QString::fromLatin1(metode) + u' ' + jalur;
}

// A code that is not listed still gets a phrase, "Status", so the status line keeps its three
// parts.
QByteArray frasaStatus(int status) {
    switch (status) {
    case 200:
        return "OK";
    case 201:
        return "Created";
    case 202:
        return "Accepted";
    case 204:
        return "No Content";
    case 301:
        return "Moved Permanently";
    case 302:
        return "Found";
    case 304:
        return "Not Modified";
    case 400:
        return "Bad Request";
    case 401:
        return "Unauthorized";
    case 403:
        return "Forbidden";
    case 404:
        return "Not Found";
    case 405:
        return "Method Not Allowed";
    case 408:
        return "Request Timeout";
    case 409:
        return "Conflict";
    case 410:
        return "Gone";
    case 413:
        return "Content Too Large";
    case 415:
        return "Unsupported Media Type";
    case 422:
        return "Unprocessable Content";
    case 429:
        return "Too Many Requests";
    case 500:
        return "Internal Server Error";
    case 502:
        return "Bad Gateway";
    case 503:
        return "Service Unavailable";
    case 504:
        return "Gateway Timeout";
    default:
        return "Status";
    }
}

// `panjang` is what Content-Length announces, which a stalled reply never delivers in full.
QByteArray kepala(const Jawaban &j, qsizetype panjang, const std::optional<QDateTime> &jam) {
    QByteArray hasil =
        "HTTP/1.1 " + QByteArray::number(j.status) + ' ' + frasaStatus(j.status) + "\r\n";
    // The C locale keeps the day and month names English, as HTTP dates require, whatever locale
    // the machine runs under. The conversion to UTC must come first, because 'GMT' is only literal
    // text in the format.
    if (jam)
        hasil += "Date: " +
                 QLocale::c()
                     .toString(jam->toUTC(), QStringLiteral("ddd, dd MMM yyyy HH:mm:ss 'GMT'"))
                     .toLatin1() +
                 "\r\n";
    if (!j.jenisKonten.isEmpty())
        hasil += "Content-Type: " + j.jenisKonten + "\r\n";
    hasil += "Content-Length: " + QByteArray::number(panjang) + "\r\n";
    for (const auto &[nama, nilai] : j.headerTambahan)
        hasil += nama + ": " + nilai + "\r\n";
    hasil += "Connection: keep-alive\r\n\r\n";
    return hasil;
}

// Parses the head of one request (everything before CRLFCRLF); false when it is not HTTP.
bool uraiKepala(QByteArrayView teks, PermintaanTercatat &p) {
    // Splitting on LF alone leaves a CR at the end of each line, which the trimmed() calls below
    // take off.
    const QList<QByteArray> baris = teks.toByteArray().split('\n');
    const QList<QByteArray> awal = baris.first().trimmed().split(' ');
    if (awal.size() != 3 || !awal[2].startsWith("HTTP/"))
        return false;
    p.metode = awal[0];
    const QByteArray &target = awal[1];
    // For the target "/a?x=1" the mark is at 2, so the path is "/a" and the query "x=1". Only the
    // first '?' splits; later ones stay in the query.
    const qsizetype tanya = target.indexOf('?');
    p.jalur = QString::fromUtf8(tanya < 0 ? target : target.left(tanya));
    p.kueri = tanya < 0 ? QString() : QString::fromUtf8(target.mid(tanya + 1));
    for (qsizetype i = 1; i < baris.size(); ++i) {
        const QByteArray b = baris[i].trimmed();
        if (b.isEmpty())
            continue;
        const qsizetype titikDua = b.indexOf(':');
        if (titikDua <= 0)
            return false;
        p.header.append({b.left(titikDua).trimmed(), b.mid(titikDua + 1).trimmed()});
    }
    return true;
}

} // namespace

// The first match in arrival order wins when a header is repeated.
QByteArray PermintaanTercatat::headerNilai(const QByteArray &nama) const {
    for (const auto &[n, nilai] : header) {
        if (n.compare(nama, Qt::CaseInsensitive) == 0)
            return nilai;
    }
    return {};
}

Jawaban Jawaban::json(int status, const QByteArray &badanJson) {
    Jawaban j;
    j.status = status;
    j.badan = badanJson;
    return j;
}

// The argument is pasted in as it stands, so it must already be valid JSON: "2" gives {"data":2},
// and a string needs its own quotes.
Jawaban Jawaban::data(const QByteArray &dataJson) {
    return json(200, "{\"data\":" + dataJson + '}');
}

Jawaban Jawaban::galat(int status, const QString &kode, const QString &pesan) {
    // Built through QJsonDocument rather than pasted together, so quotes and control characters in
    // the message are escaped.
    const QJsonObject isi{{QStringLiteral("code"), kode}, {QStringLiteral("message"), pesan}};
    return json(status, QJsonDocument(isi).toJson(QJsonDocument::Compact));
}

ServerUji::ServerUji(QObject *induk)
    : QObject(induk)
    , server_(new QTcpServer(this)) {
    connect(server_, &QTcpServer::newConnection, this, &ServerUji::terimaKoneksi);
    // Port 0 lets the system pick a free one, so servers running side by side do not collide. No
    // test could go on without a listener, hence the fatal exit.
    if (!server_->listen(QHostAddress::LocalHost, 0))
        qFatal("ServerUji: tidak bisa mendengar di 127.0.0.1: %s",
               qPrintable(server_->errorString()));
}

ServerUji::~ServerUji() {
    // Closing a connected socket emits disconnected(); it must not reach a server whose
    // members are already gone, so the sockets are cut loose and closed here, first.
    koneksi_.clear();
    // Accepted sockets are children of the QTcpServer, so this also finds those that lepas() has
    // already dropped from koneksi_ but that are not deleted yet.
    const auto semua = server_->findChildren<QTcpSocket *>(Qt::FindDirectChildrenOnly);
    for (QTcpSocket *s : semua) {
        s->disconnect(this);
        delete s;
    }
}

QUrl ServerUji::alamat() const {
    return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(port()));
}

quint16 ServerUji::port() const {
    return server_->serverPort();
}

void ServerUji::rute(const QByteArray &metode, const QString &jalur, Penangan penangan) {
    rute_.insert(kunciRute(metode, jalur), std::move(penangan));
}

void ServerUji::rute(const QByteArray &metode, const QString &jalur, const Jawaban &jawaban) {
    // The reply is captured by value and copied out on each request, so the caller's object may go
    // away or change afterwards.
    rute(metode, jalur, [jawaban](const PermintaanTercatat &) { return jawaban; });
}

const QList<PermintaanTercatat> &ServerUji::log() const {
    return log_;
}

QList<PermintaanTercatat> ServerUji::logUntuk(const QString &jalur) const {
    QList<PermintaanTercatat> hasil;
    std::copy_if(log_.cbegin(), log_.cend(), std::back_inserter(hasil),
                 [&](const PermintaanTercatat &p) { return p.jalur == jalur; });
    return hasil;
}

void ServerUji::bersihkanLog() {
    log_.clear();
}

void ServerUji::terimaKoneksi() {
    // One newConnection() may stand for several waiting clients, so the queue is emptied each
    // time.
    while (QTcpSocket *s = server_->nextPendingConnection()) {
        koneksi_.insert(s, Koneksi{});
        ++jumlahKoneksi_;
        connect(s, &QTcpSocket::readyRead, this, [this, s] { bacaData(s); });
        connect(s, &QTcpSocket::disconnected, this, [this, s] { lepas(s); });
        // The client may already be gone, and then disconnected() will never come.
        if (s->state() != QAbstractSocket::ConnectedState)
            lepas(s);
    }
}

void ServerUji::bacaData(QTcpSocket *soket) {
    auto it = koneksi_.find(soket);
    if (it == koneksi_.end())
        return;
    // Read before the stall check, so that input on a stalled connection is drained and thrown
    // away rather than left to pile up in the socket.
    const QByteArray masuk = soket->readAll();
    if (it->macet)
        return;
    it->penyangga += masuk;

    // Test code runs inside layani() (the signal, the handler) and may close the socket or
    // delete the server, so nothing is held across it.
    const QPointer<ServerUji> hidup(this);
    const QPointer<QTcpSocket> jaga(soket);
    // One read may bring several requests, or only part of one. Each turn serves one complete
    // request; an incomplete one stays in the buffer until the next readyRead().
    for (;;) {
        it = koneksi_.find(soket);
        if (it == koneksi_.end() || it->macet)
            return;
        QByteArray &penyangga = it->penyangga;
        const qsizetype akhirKepala = penyangga.indexOf("\r\n\r\n");
        if (akhirKepala < 0)
            return;

        PermintaanTercatat p;
        bool panjangSah = true;
        const bool sah = uraiKepala(QByteArrayView(penyangga).first(akhirKepala), p);
        // Without a Content-Length the body counts as empty. A value that is not a number clears
        // panjangSah, and that ends the connection just as a malformed head does.
        const QByteArray teksPanjang = p.headerNilai("Content-Length");
        const qint64 panjang = teksPanjang.isEmpty() ? 0 : teksPanjang.toLongLong(&panjangSah);
        if (!sah || !panjangSah || panjang < 0) {
            qWarning("ServerUji: permintaan bukan HTTP yang dikenal, koneksi diputus");
            soket->abort();
            // abort() may already have reached lepas() through disconnected(). Calling it again is
            // harmless: the entry is simply absent, and deleteLater() keeps the socket alive until
            // control is back in the event loop.
            lepas(soket);
            return;
        }
        // The 4 skips the CRLFCRLF itself. If the body is still short, nothing is consumed, and
        // the head is parsed afresh when more bytes arrive.
        const qsizetype awalBadan = akhirKepala + 4;
        if (penyangga.size() - awalBadan < panjang)
            return;
        p.badan = penyangga.mid(awalBadan, panjang);
        // Taken off the buffer before layani() runs: a handler that spins the event loop can
        // re-enter bacaData(), which would otherwise serve the same request twice.
        penyangga.remove(0, awalBadan + panjang);

        layani(soket, p);
        if (!hidup || !jaga)
            return;
    }
}

void ServerUji::layani(QTcpSocket *soket, const PermintaanTercatat &p) {
    // Logged before the signal and the handler, so both find the current request as the last entry
    // of the log.
    log_.append(p);
    const QPointer<ServerUji> hidup(this);
    const QPointer<QTcpSocket> jaga(soket);
    Q_EMIT permintaanMasuk();
    if (!hidup || !jaga)
        return;

    Jawaban j;
    const auto r = rute_.constFind(kunciRute(p.metode, p.jalur));
    if (r == rute_.cend()) {
        j = Jawaban::galat(
            404, QStringLiteral("tidak_ada_rute"),
            QStringLiteral("Tidak ada rute: %1 %2").arg(QString::fromLatin1(p.metode), p.jalur));
    } else {
        // A copy, because the handler may register a route that replaces itself.
        const Penangan penangan = *r;
        j = penangan(p);
        if (!hidup || !jaga)
            return;
    }

    // Looked up only now, since the handler may have dropped this connection or added others,
    // which would invalidate an earlier iterator.
    const auto it = koneksi_.find(soket);
    if (it == koneksi_.end())
        return;
    it->antrean.append({p.jalur, j});
    kirimAntrean(soket);
}

// Sends queued replies until the queue is empty or a fault blocks it. Whoever clears menunda must
// call this again, or the replies behind the delayed one would stay queued.
void ServerUji::kirimAntrean(QTcpSocket *soket) {
    for (;;) {
        const auto it = koneksi_.find(soket);
        if (it == koneksi_.end() || it->menunda || it->macet || it->antrean.isEmpty())
            return;
        const Antre antre = it->antrean.takeFirst();
        const Jawaban &j = antre.jawaban;
        switch (j.gangguan) {
        case Gangguan::tidakAda:
            kirim(soket, j);
            break;
        case Gangguan::tundaSebelumHeader:
            it->menunda = true;
            // With this as its context the timer dies with the server, and the QPointer covers a
            // socket deleted in the meantime. The reply is captured by value because the local one
            // is gone by the time the timer fires.
            QTimer::singleShot(std::max(0, j.tundaMs), this, [this, jaga = QPointer(soket), j] {
                if (!jaga)
                    return;
                const auto k = koneksi_.find(jaga.data());
                if (k == koneksi_.end())
                    return;
                k->menunda = false;
                kirim(jaga, j);
                kirimAntrean(jaga);
            });
            return;
        case Gangguan::tahan:
            it->menunda = true;
            tertahan_.append({QPointer(soket), antre});
            return;
        case Gangguan::macetSetelahHeader:
            // The reply was taken out of the queue first, so clearing the queue leaves j valid.
            // Requests already queued behind it are never answered.
            it->macet = true;
            it->antrean.clear();
            it->penyangga.clear();
            kirimSebagian(soket, j);
            return;
        case Gangguan::putusDiTengahBadan:
            kirimSebagian(soket, j);
            // Written data leaves before the close.
            soket->disconnectFromHost();
            return;
        case Gangguan::putus:
            soket->abort();
            lepas(soket);
            return;
        }
    }
}

void ServerUji::lepasTertahan() {
    // A reply queued behind a released one may be held in turn: it waits for the next call.
    const auto semua = std::exchange(tertahan_, {});
    // Works on the list moved out above, because kirimTertahan() may append newly held replies to
    // tertahan_ while the loop runs.
    for (const Tertahan &t : semua)
        kirimTertahan(t);
}

bool ServerUji::tungguLaluLepas(int jumlah) {
    // The count is a minimum: waiting for 1 while 3 are held releases all 3.
    if (!putarSampai([&] { return jumlahTertahan() >= jumlah; }))
        return false;
    lepasTertahan();
    return true;
}

bool ServerUji::lepasSatu(const QString &jalur) {
    const auto it = std::find_if(tertahan_.begin(), tertahan_.end(), [&](const Tertahan &t) {
        return jalur.isEmpty() || t.antre.jalur == jalur;
    });
    if (it == tertahan_.end())
        return false;
    // Copied and erased before sending, since the send may hold the next queued reply and so
    // change tertahan_.
    const Tertahan t = *it;
    tertahan_.erase(it);
    kirimTertahan(t);
    return true;
}

void ServerUji::kirimTertahan(const Tertahan &t) {
    if (!t.soket)
        return;
    const auto k = koneksi_.find(t.soket.data());
    if (k == koneksi_.end())
        return;
    k->menunda = false;
    kirim(t.soket, t.antre.jawaban);
    kirimAntrean(t.soket);
}

void ServerUji::kirim(QTcpSocket *soket, const Jawaban &j) {
    // The clock is read at sending time, so a delayed or held reply carries the moment it left,
    // not the moment it was asked for.
    soket->write(kepala(j, j.badan.size(), tanggal()) + j.badan);
}

void ServerUji::kirimSebagian(QTcpSocket *soket, const Jawaban &j) {
    // A body too short to split still leaves the client short of what was announced.
    const qsizetype panjang = j.badan.isEmpty() ? 10 : j.badan.size();
    // Half the body, at least one byte, but always less than the whole. 20 bytes send 10; 1 byte
    // gives min(1, 0), so none; an empty body gives min(1, -1), which is raised to 0 below,
    // against 10 announced.
    const qsizetype dikirim =
        std::min(std::max<qsizetype>(1, j.badan.size() / 2), j.badan.size() - 1);
    soket->write(kepala(j, panjang, tanggal()) + j.badan.left(std::max<qsizetype>(0, dikirim)));
}

std::optional<QDateTime> ServerUji::tanggal() const {
    if (!jam)
        return std::nullopt;
    return jam();
}

// Forgets a connection. The socket is deleted later rather than at once because this often runs
// inside one of its own signals.
void ServerUji::lepas(QTcpSocket *soket) {
    // A held reply whose client has left is no longer waited for.
    tertahan_.removeIf([soket](const Tertahan &t) { return t.soket == soket; });
    koneksi_.remove(soket);
    soket->deleteLater();
}

} // namespace uji
