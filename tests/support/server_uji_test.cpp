/*
 * Checks ServerUji from the client's side, with QNetworkAccessManager for ordinary traffic and raw
 * QTcpSockets where the exact bytes or the order of replies matter. Each test builds its own
 * server on its own port, registers routes, sends requests and compares both what the client
 * received and what the log recorded. Client and server share one thread, so neither makes
 * progress unless the event loop turns; that is why results are awaited with putarSampai() or
 * qWait() rather than by blocking. Tests that expect nothing to arrive wait out a short limit and
 * require the wait to fail.
 */
#include "support/server_uji.h"
#include "support/tunggu.h"

#include <QElapsedTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSignalSpy>
#include <QTcpSocket>
#include <QTest>
#include <memory>

using uji::Gangguan;
using uji::Jawaban;
using uji::PermintaanTercatat;
using uji::ServerUji;

namespace {

// The argument is resolved against the server's address, so "/b?x=1" keeps its query and gains the
// scheme, host and port.
QUrl urlDi(const ServerUji &server, const QString &jalurDanKueri) {
    return server.alamat().resolved(QUrl(jalurDanKueri));
}

// Gives 0 when no HTTP reply came, because the attribute is then an invalid QVariant; the rows of
// gangguan_data() rely on that.
int statusDari(const QNetworkReply *r) {
    return r->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
}

// True once the reply has finished, whether well or with an error, so callers still have to check
// error(). False when batasMs ran out first.
bool selesai(QNetworkReply *r, int batasMs = 5000) {
    return uji::putarSampai([r] { return r->isFinished(); }, batasMs);
}

struct JawabanMentah {
    QByteArray kepala;
    QByteArray badan;
};

// Takes every complete response off the front of what a raw socket has read so far.
QList<JawabanMentah> ambilJawaban(QByteArray &aliran) {
    QList<JawabanMentah> hasil;
    for (;;) {
        // A response counts only when its head and its whole announced body are there. Otherwise
        // the loop stops and leaves the bytes in aliran, so the caller can append more and call
        // again.
        const qsizetype akhir = aliran.indexOf("\r\n\r\n");
        if (akhir < 0)
            return hasil;
        const QByteArray kepala = aliran.left(akhir);
        const qsizetype posisi = kepala.indexOf("Content-Length: ");
        if (posisi < 0)
            return hasil;
        // sizeof counts the closing NUL, so 17 - 1 = 16 skips exactly the name, colon and space.
        const qsizetype awalAngka = posisi + qsizetype(sizeof("Content-Length: ") - 1);
        const qsizetype akhirAngka = kepala.indexOf("\r\n", awalAngka);
        // The head was cut off before its CRLFCRLF, so a Content-Length in last place has no CRLF
        // after it; -1 then takes everything to the end.
        const qsizetype panjang =
            kepala.mid(awalAngka, akhirAngka < 0 ? -1 : akhirAngka - awalAngka).toLongLong();
        if (aliran.size() < akhir + 4 + panjang)
            return hasil;
        hasil.append({kepala, aliran.mid(akhir + 4, panjang)});
        aliran.remove(0, akhir + 4 + panjang);
    }
}

} // namespace

// Qt Test runs the private slots as tests, and a slot ending in _data supplies the rows for the
// slot it is named after.
class UjiServerUji : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // One routed POST followed by a GET, checking the reply as the client sees it and the request
    // as the server logged it.
    void jawabanBeruteDanLog() {
        ServerUji server;
        QSignalSpy masuk(&server, &ServerUji::permintaanMasuk);
        QStringList jalurSaatSinyal; // what a listener sees in the log when the signal fires
        // Reads the log from inside the signal, so it fails if the signal were ever emitted before
        // the request was logged.
        connect(&server, &ServerUji::permintaanMasuk, this, [&] {
            jalurSaatSinyal.append(server.log().isEmpty() ? QString() : server.log().last().jalur);
        });
        // Registered only to be replaced by the next call: if the old route survived, the client
        // would see 500 instead of 201.
        server.rute("POST", "/api/mobile/v1/servis", Jawaban::galat(500, "lama", "tertimpa"));
        server.rute("POST", "/api/mobile/v1/servis", [](const PermintaanTercatat &p) {
            // Echoes the request body inside the reply, so the comparison below also proves that
            // the handler was given the body intact.
            Jawaban j = Jawaban::json(201, "{\"diterima\":" + p.badan + '}');
            j.headerTambahan = {{"X-Jejak", "j-42"}, {"Cache-Control", "no-store"}};
            return j;
        });
        server.rute("GET", "/api/mobile/v1/me", Jawaban::data("{\"nama\":\"Sari\"}"));

        QNetworkAccessManager nam;
        // The %20 has to come back undecoded in the logged query, while the path must match the
        // route without the query.
        QNetworkRequest minta(urlDi(server, "/api/mobile/v1/servis?cari=ban%20dalam&hal=2"));
        minta.setRawHeader("X-App-Key", "vintrel");
        minta.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
        const QByteArray badan = R"({"plat":"B 1234 XY"})";
        std::unique_ptr<QNetworkReply> r(nam.post(minta, badan));
        QVERIFY(selesai(r.get()));

        QCOMPARE(r->error(), QNetworkReply::NoError);
        QCOMPARE(statusDari(r.get()), 201);
        QCOMPARE(r->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString(), "Created");
        QCOMPARE(r->header(QNetworkRequest::ContentTypeHeader).toString(), "application/json");
        QCOMPARE(r->rawHeader("X-Jejak"), "j-42");
        QCOMPARE(r->rawHeader("Cache-Control"), "no-store");
        QCOMPARE(r->readAll(), "{\"diterima\":" + badan + '}');

        QCOMPARE(masuk.count(), 1);
        QCOMPARE(server.log().size(), 1);
        // Refers into the log itself, so it is used only before the next request is sent, which
        // may make the list reallocate.
        const PermintaanTercatat &p = server.log().first();
        QCOMPARE(p.metode, "POST");
        QCOMPARE(p.jalur, "/api/mobile/v1/servis");
        QCOMPARE(p.kueri, "cari=ban%20dalam&hal=2");
        QCOMPARE(p.badan, badan);
        QVERIFY(p.header.contains(qMakePair(QByteArray("X-App-Key"), QByteArray("vintrel"))));
        // Asked for in another case than it was sent in, here and for HOST, to cover the
        // case-insensitive lookup.
        QCOMPARE(p.headerNilai("x-app-key"), "vintrel");
        QCOMPARE(p.headerNilai("HOST"), "127.0.0.1:" + QByteArray::number(server.port()));
        QVERIFY(p.headerNilai("X-Tidak-Dikirim").isNull());

        // The manager reuses the idle connection; a mis-framed first reply would break this one.
        std::unique_ptr<QNetworkReply> kedua(
            nam.get(QNetworkRequest(urlDi(server, "/api/mobile/v1/me"))));
        QVERIFY(selesai(kedua.get()));
        QCOMPARE(kedua->error(), QNetworkReply::NoError);
        QCOMPARE(kedua->readAll(), R"({"data":{"nama":"Sari"}})");
        QCOMPARE(masuk.count(), 2);
        // One entry for each signal, in request order: at each emission the last log entry was the
        // request just received.
        QCOMPARE(jalurSaatSinyal, QStringList({"/api/mobile/v1/servis", "/api/mobile/v1/me"}));
        QCOMPARE(server.logUntuk("/api/mobile/v1/me").size(), 1);
        QCOMPARE(server.logUntuk("/api/mobile/v1/me").first().metode, "GET");

        server.bersihkanLog();
        QVERIFY(server.log().isEmpty());
    }

    void duaPermintaanSatuKoneksi_data() {
        // The body is 12 bytes long and the header is computed from it, so the text can be changed
        // without breaking the framing.
        const QByteArray badan = R"({"n":"satu"})";
        const QByteArray pertama = "POST /a?x=1 HTTP/1.1\r\nHost: uji\r\nContent-Length: " +
                                   QByteArray::number(badan.size()) + "\r\n\r\n" + badan;
        // Has no Content-Length, so the server must take its body as empty instead of waiting for
        // more. The lower-case header name is deliberate variety in what the parser is given.
        const QByteArray kedua = "GET /b HTTP/1.1\r\nhost: uji\r\n\r\n";
        QTest::addColumn<QByteArray>("aliran");
        // End offsets of the pieces to write. The total length is left out because the test
        // appends it, so an empty list means a single write.
        QTest::addColumn<QList<qsizetype>>("potongan");

        const QByteArray semua = pertama + kedua;
        QTest::newRow("satu tulisan per permintaan") << semua << QList<qsizetype>{pertama.size()};
        QTest::newRow("dua dalam satu tulisan") << semua << QList<qsizetype>{};
        // Cuts inside the request line, a header, the blank line and the body.
        QTest::newRow("terpecah-pecah") << semua
                                        << QList<qsizetype>{2, 25, pertama.indexOf("\r\n\r\n") + 2,
                                                            pertama.size() - 4, pertama.size() + 3};
    }

    // Sends two requests over one raw connection, cut up as the row says, and expects two
    // correctly framed replies in order.
    void duaPermintaanSatuKoneksi() {
        QFETCH(QByteArray, aliran);
        QFETCH(QList<qsizetype>, potongan);

        ServerUji server;
        server.rute("POST", "/a",
                    [](const PermintaanTercatat &p) { return Jawaban::data(p.badan); });
        server.rute("GET", "/b", Jawaban::data("2"));

        QTcpSocket soket;
        soket.connectToHost(QHostAddress::LocalHost, server.port());
        QVERIFY(soket.waitForConnected(2000));
        qsizetype dari = 0;
        potongan.append(aliran.size());
        for (const qsizetype sampai : potongan) {
            // With the single offset pertama.size() this loop writes twice, once for each request.
            // flush() hands the piece to the system at once, so it is not merged with the next one
            // in the socket's own buffer.
            soket.write(aliran.mid(dari, sampai - dari));
            soket.flush();
            dari = sampai;
            // Lets the server read each piece on its own.
            QTest::qWait(30);
        }

        QByteArray diterima;
        QList<JawabanMentah> jawaban;
        QVERIFY(uji::putarSampai([&] {
            diterima += soket.readAll();
            // ambilJawaban() removes what it returns, so diterima holds just the unfinished tail
            // between turns.
            jawaban += ambilJawaban(diterima);
            return jawaban.size() >= 2;
        }));
        QCOMPARE(jawaban.size(), 2);
        QVERIFY(jawaban[0].kepala.startsWith("HTTP/1.1 200 OK\r\n"));
        QVERIFY(jawaban[0].kepala.contains("\r\nConnection: keep-alive"));
        QCOMPARE(jawaban[0].badan, R"({"data":{"n":"satu"}})");
        QCOMPARE(jawaban[1].badan, R"({"data":2})");
        // Nothing may be left over: a surplus byte would mean that a body was longer than its
        // announced length.
        QVERIFY(diterima.isEmpty());
        // The connection must outlast both replies, as their keep-alive header promises.
        QCOMPARE(soket.state(), QAbstractSocket::ConnectedState);

        QCOMPARE(server.log().size(), 2);
        QCOMPARE(server.log()[0].kueri, "x=1");
        QCOMPARE(server.log()[0].badan, R"({"n":"satu"})");
        QCOMPARE(server.logUntuk("/b").size(), 1);
        QVERIFY(server.logUntuk("/b").first().badan.isEmpty());
    }

    void gangguan_data() {
        QTest::addColumn<Gangguan>("gangguan");
        QTest::addColumn<QByteArray>("badan");
        // Whether the client's reply finishes by itself. It stays false for the stalls, where the
        // connection is left open and the test has to abort.
        QTest::addColumn<bool>("selesaiSendiri");
        QTest::addColumn<int>("status"); // 0: no HTTP reply at all

        QTest::newRow("tunda sebelum header")
            << Gangguan::tundaSebelumHeader << QByteArray(R"({"data":"lambat"})") << true << 200;
        QTest::newRow("macet setelah header")
            << Gangguan::macetSetelahHeader << QByteArray(R"({"data":"potongan"})") << false << 200;
        // A single byte cannot be halved: 1 is announced and none is sent.
        QTest::newRow("macet, badan satu bita")
            << Gangguan::macetSetelahHeader << QByteArray("7") << false << 200;
        // Announcing the true length of 0 would complete the reply, so the server announces 10
        // bytes and sends none.
        QTest::newRow("macet, badan kosong")
            << Gangguan::macetSetelahHeader << QByteArray() << false << 200;
        QTest::newRow("putus") << Gangguan::putus << QByteArray(R"({"data":1})") << true << 0;
        QTest::newRow("putus di tengah badan")
            << Gangguan::putusDiTengahBadan << QByteArray(R"({"data":"potongan"})") << true << 200;
    }

    // Runs one fault against a real HTTP client, then checks that the server still answers a
    // healthy route.
    void gangguan() {
        QFETCH(Gangguan, gangguan);
        QFETCH(QByteArray, badan);
        QFETCH(bool, selesaiSendiri);
        QFETCH(int, status);
        constexpr int tundaMs = 300;

        ServerUji server;
        Jawaban j = Jawaban::json(200, badan);
        j.gangguan = gangguan;
        j.tundaMs = gangguan == Gangguan::tundaSebelumHeader ? tundaMs : 0;
        server.rute("GET", "/gangguan", j);
        server.rute("GET", "/sehat", Jawaban::data("true"));

        QNetworkAccessManager nam;
        // Started before the request is sent, so the measured time covers the whole delay and can
        // only come out longer than it.
        QElapsedTimer jam;
        jam.start();
        std::unique_ptr<QNetworkReply> r(nam.get(QNetworkRequest(urlDi(server, "/gangguan"))));
        bool adaMetadata = false;
        QByteArray diterima;
        // metaDataChanged() tells that the headers have been parsed, which is how a stalled reply
        // is seen to have begun although it never finishes.
        connect(r.get(), &QNetworkReply::metaDataChanged, this, [&] { adaMetadata = true; });
        connect(r.get(), &QNetworkReply::readyRead, this, [&] { diterima += r->readAll(); });

        // The request is on record before any answer leaves.
        QVERIFY(uji::putarSampai([&] { return !server.log().isEmpty(); }));

        if (selesaiSendiri) {
            QVERIFY(selesai(r.get()));
            // Takes whatever the last readyRead() had not yet collected.
            diterima += r->readAll();
            QCOMPARE(statusDari(r.get()), status);
            if (status == 0) {
                QVERIFY(r->error() != QNetworkReply::NoError);
                // Not merely an error: no status line may have been received at all.
                QVERIFY(!r->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid());
            } else if (gangguan == Gangguan::putusDiTengahBadan) {
                // Whether the stack calls this an error depends on whether the close came
                // in with the last bytes; only the length tells the cut for certain.
                QVERIFY(badan.startsWith(diterima));
                // The body here is 19 bytes, of which the server sends 9, while the header checked
                // next must still announce all 19.
                QVERIFY(diterima.size() < badan.size());
                QCOMPARE(r->header(QNetworkRequest::ContentLengthHeader).toLongLong(),
                         badan.size());
            } else {
                QCOMPARE(r->error(), QNetworkReply::NoError);
                QCOMPARE(diterima, badan);
                // Leaves 20 ms for timer rounding, so anything from 280 ms passes. There is no
                // upper bound, because a busy machine may be late.
                QVERIFY2(jam.elapsed() >= tundaMs - 20, qPrintable(QString::number(jam.elapsed())));
            }
        } else {
            QVERIFY(uji::putarSampai([&] { return adaMetadata; }));
            QCOMPARE(statusDari(r.get()), status);
            // The wait has to run out: half a second after the headers the reply must still be
            // open.
            QVERIFY(!selesai(r.get(), 500));
            QVERIFY(badan.startsWith(diterima));
            // The empty body is exempt, since nothing can be shorter than 0 bytes.
            QVERIFY(diterima.size() < badan.size() || badan.isEmpty());
            // The client gives up here, which finishes the reply on its side and frees the
            // server's connection.
            r->abort();
            QVERIFY(r->isFinished());
            QCOMPARE(r->error(), QNetworkReply::OperationCanceledError);
        }

        // A new request to the same server, so a fault that disturbed more than its own connection
        // would show here.
        std::unique_ptr<QNetworkReply> sehat(nam.get(QNetworkRequest(urlDi(server, "/sehat"))));
        QVERIFY(selesai(sehat.get()));
        QCOMPARE(statusDari(sehat.get()), 200);
    }

    // A held reply holds back the next one on its connection, and a released reply
    // whose client has gone harms nothing.
    void tahanSampaiDilepas() {
        ServerUji server;
        Jawaban tahan = Jawaban::data("1");
        tahan.gangguan = Gangguan::tahan;
        server.rute("GET", "/tahan", tahan);
        server.rute("GET", "/b", Jawaban::data("2"));

        QTcpSocket soket;
        soket.connectToHost(QHostAddress::LocalHost, server.port());
        QVERIFY(soket.waitForConnected(2000));
        // Both requests go out in one write, so /b is read and logged while the reply to /tahan is
        // still held.
        soket.write("GET /tahan HTTP/1.1\r\nHost: uji\r\n\r\nGET /b HTTP/1.1\r\nHost: uji\r\n\r\n");
        QNetworkAccessManager nam;
        std::unique_ptr<QNetworkReply> ditinggal(nam.get(QNetworkRequest(urlDi(server, "/tahan"))));
        // Two requests from the raw socket and one from the manager.
        QVERIFY(uji::putarSampai([&] { return server.log().size() == 3; }));
        // Only the two /tahan replies are held. The one to /b merely waits in its connection's
        // queue and is not counted.
        QCOMPARE(server.jumlahTertahan(), 2);
        // Leaves a held reply without a client. Whether the server notices before or after the
        // release, the release must cope with it.
        ditinggal->abort();

        QByteArray diterima;
        QList<JawabanMentah> jawaban;
        // Neither reply may arrive within 200 ms, not even the one to /b, which has no fault of
        // its own.
        QVERIFY(!uji::putarSampai(
            [&] {
                diterima += soket.readAll();
                return !diterima.isEmpty();
            },
            200));
        server.lepasTertahan();
        // Stays at 0 after the release because the reply queued behind, to /b, is an ordinary one
        // and goes straight out.
        QCOMPARE(server.jumlahTertahan(), 0);
        QVERIFY(uji::putarSampai([&] {
            diterima += soket.readAll();
            jawaban += ambilJawaban(diterima);
            return jawaban.size() >= 2;
        }));
        // The order matters as much as the content: the held reply must come before the one it
        // kept waiting.
        QCOMPARE(jawaban[0].badan, R"({"data":1})");
        QCOMPARE(jawaban[1].badan, R"({"data":2})");
    }

    // One at a time, in the order they were held or by path: a test decides which reply
    // lands first.
    void lepasSatuPerSatu() {
        ServerUji server;
        server.rute("GET", "/tahan", [&server](const PermintaanTercatat &) {
            // The request is already in the log when the handler runs, so the replies are numbered
            // from 1 and show which request they answer.
            Jawaban j = Jawaban::data(QByteArray::number(server.log().size()));
            j.gangguan = Gangguan::tahan;
            return j;
        });
        QTcpSocket pertama, kedua;
        for (QTcpSocket *s : {&pertama, &kedua}) {
            s->connectToHost(QHostAddress::LocalHost, server.port());
            QVERIFY(s->waitForConnected(2000));
            s->write("GET /tahan HTTP/1.1\r\nHost: uji\r\n\r\n");
            // Taken after the write but before the event loop turns again, so the server cannot
            // have logged this request yet. Waiting for the log to grow before the second socket
            // connects fixes the order in which the replies are held.
            const qsizetype sebelum = server.log().size();
            QVERIFY(uji::putarSampai([&] { return server.log().size() > sebelum; }));
        }
        QCOMPARE(server.jumlahTertahan(), 2);

        // What each socket has received, read as replies.
        QByteArray dariPertama, dariKedua;
        QList<JawabanMentah> jawabanPertama, jawabanKedua;
        // Reads both sockets every time, so a reply that went to the wrong client is noticed too.
        const auto baca = [&] {
            dariPertama += pertama.readAll();
            jawabanPertama += ambilJawaban(dariPertama);
            dariKedua += kedua.readAll();
            jawabanKedua += ambilJawaban(dariKedua);
        };
        // Without a path the reply held longest goes first, which is the one to the first socket.
        QVERIFY(server.lepasSatu());
        QCOMPARE(server.jumlahTertahan(), 1);
        QVERIFY(uji::putarSampai([&] {
            baca();
            return !jawabanPertama.isEmpty();
        }));
        QCOMPARE(jawabanPertama.first().badan, R"({"data":1})");
        // The second reply must still be held, although its path is the same as that of the
        // released one.
        QVERIFY(jawabanKedua.isEmpty());

        // A path that matches no held reply returns false and releases nothing, so the next call
        // still finds the one to /tahan.
        QVERIFY(!server.lepasSatu(QStringLiteral("/lain")));
        QVERIFY(server.lepasSatu(QStringLiteral("/tahan")));
        QVERIFY(uji::putarSampai([&] {
            baca();
            return !jawabanKedua.isEmpty();
        }));
        QCOMPARE(jawabanKedua.first().badan, R"({"data":2})");
        // Nothing is held any more, so even a call without a path must return false.
        QVERIFY(!server.lepasSatu());
    }

    // The server knows GET /api/ada alone; the rows vary the query, the path, the method and the
    // trailing slash around it.
    void pencocokanRute_data() {
        QTest::addColumn<QByteArray>("metode");
        QTest::addColumn<QString>("jalurDanKueri");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("pesan"); // empty when routed

        QTest::newRow("cocok") << QByteArray("GET") << "/api/ada" << 200 << QString();
        QTest::newRow("kueri tidak ikut dicocokkan")
            << QByteArray("GET") << "/api/ada?hal=2" << 200 << QString();
        // The message names the path without "?x=1", because it is built from the logged path and
        // not from the raw target.
        QTest::newRow("jalur tak dikenal") << QByteArray("GET") << "/api/tidak-ada?x=1" << 404
                                           << "Tidak ada rute: GET /api/tidak-ada";
        QTest::newRow("metode lain")
            << QByteArray("DELETE") << "/api/ada" << 404 << "Tidak ada rute: DELETE /api/ada";
        QTest::newRow("garis miring di ujung")
            << QByteArray("GET") << "/api/ada/" << 404 << "Tidak ada rute: GET /api/ada/";
        // A mere prefix of a registered path must not match.
        QTest::newRow("awalan jalur")
            << QByteArray("GET") << "/api" << 404 << "Tidak ada rute: GET /api";
    }

    void pencocokanRute() {
        QFETCH(QByteArray, metode);
        QFETCH(QString, jalurDanKueri);
        QFETCH(int, status);
        QFETCH(QString, pesan);

        ServerUji server;
        server.rute("GET", "/api/ada", Jawaban::data("true"));
        QNetworkAccessManager nam;
        // sendCustomRequest() takes the method from the row, so a single test covers GET and
        // DELETE.
        std::unique_ptr<QNetworkReply> r(
            nam.sendCustomRequest(QNetworkRequest(urlDi(server, jalurDanKueri)), metode));
        QVERIFY(selesai(r.get()));

        QCOMPARE(statusDari(r.get()), status);
        // Requests without a route are logged as well, so the count is 1 in every row.
        QCOMPARE(server.log().size(), 1);
        if (pesan.isEmpty()) {
            QCOMPARE(r->readAll(), R"({"data":true})");
            return;
        }
        QCOMPARE(r->header(QNetworkRequest::ContentTypeHeader).toString(), "application/json");
        // Parsed rather than compared as text, so the order of the keys does not matter.
        const QJsonObject galat = QJsonDocument::fromJson(r->readAll()).object();
        QCOMPARE(galat.value("code").toString(), "tidak_ada_rute");
        QCOMPARE(galat.value("message").toString(), pesan);
    }

    // Destroys the server while one connection is stalled and another waits for its timer; both
    // clients must finish, and nothing may run on the deleted server later.
    void dihancurkanSaatKoneksiMenunggu() {
        auto server = std::make_unique<ServerUji>();
        Jawaban macet = Jawaban::data("\"tak pernah utuh\"");
        macet.gangguan = Gangguan::macetSetelahHeader;
        Jawaban tunda = Jawaban::data("1");
        tunda.gangguan = Gangguan::tundaSebelumHeader;
        tunda.tundaMs = 200;
        server->rute("GET", "/macet", macet);
        server->rute("GET", "/tunda", tunda);

        QNetworkAccessManager nam;
        std::unique_ptr<QNetworkReply> r1(nam.get(QNetworkRequest(urlDi(*server, "/macet"))));
        std::unique_ptr<QNetworkReply> r2(nam.get(QNetworkRequest(urlDi(*server, "/tunda"))));
        // The stalled connection accepts no further request, so the second one has to arrive on a
        // connection of its own.
        QVERIFY(uji::putarSampai([&] { return server->log().size() == 2; }));
        // The stalled head and half body have reached the client before the server goes,
        // so the reply holds the announced length however the close is then taken.
        QVERIFY(uji::putarSampai([&] { return r1->bytesAvailable() > 0; }));

        // A stalled socket and a pending delay timer both outlive nothing they point at.
        server.reset();
        // Closing the sockets is what ends both replies; neither would get there otherwise, as one
        // is stalled and the other's timer went with the server.
        QVERIFY(uji::putarSampai([&] { return r1->isFinished() && r2->isFinished(); }));
        // A close that finds the body's bytes all read may be taken for its end, whatever
        // length the head announced: only the length tells the cut for certain.
        const QByteArray diterima = r1->readAll();
        QVERIFY(macet.badan.startsWith(diterima));
        // The body is 26 bytes and the server sends 13 of them, so the client must hold less than
        // the whole.
        QVERIFY(diterima.size() < macet.badan.size());
        QCOMPARE(r1->header(QNetworkRequest::ContentLengthHeader).toLongLong(), macet.badan.size());
        // This reply had received nothing when the connection closed, so here an error is certain.
        QVERIFY(r2->error() != QNetworkReply::NoError);
        // Waits beyond the 200 ms of the delay, so that a timer which had survived the server
        // would fire while the test is still running.
        QTest::qWait(300);
    }
};

// A QCoreApplication is enough for sockets and timers, so the test needs no display. The moc
// output is included below because the Q_OBJECT class is defined in a source file.
QTEST_GUILESS_MAIN(UjiServerUji)
#include "server_uji_test.moc"
