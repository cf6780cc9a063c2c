/*
 * Runs the API client against a local HTTP server and checks what goes out on the wire, how
 * replies and broken connections turn into ApiException, and how the token pair is refreshed,
 * shared and dropped. A test usually stores a pair, registers a reply for each path it needs, runs
 * the call to its end with tunggu or galatApi, and then reads the server's request log and the
 * recorded session ends. KlienUji holds the server, store, client and a clock the tests move by
 * hand, so expiry needs no waiting. Where two things must overlap, a reply is delayed or held and
 * released once the other side has got far enough.
 */
#include "data/api/koneksi.h"
#include "support/uji_api.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTcpServer>
#include <QTest>

using namespace uji;

// Registers both types with Qt's meta-type system, which addColumn, newRow and QFETCH use to carry
// a value from a data row to its test.
Q_DECLARE_METATYPE(Gangguan)
Q_DECLARE_METATYPE(Jawaban)

namespace {
// The keyring service that the stores in this program open. Two stores see each other's pair
// because they are given this same name; a different one would make the two-window tests pass or
// fail for the wrong reason.
const QString layananUji = QStringLiteral("Brenvik POS uji api_klien");

// A body that does not parse, or is not an object, comes back as an empty object. A check against
// an object with members therefore also proves that the body was readable.
QJsonObject jsonDari(const QByteArray &b) {
    return QJsonDocument::fromJson(b).object();
}

// A second window of the program on the same PC: a process of its own in real use,
// with its own token store over the same keyring and its own client of the same server.
struct JendelaLain {
    // Order matters here: klien is given pointers to http and penyimpanan, and its callback writes
    // to sesiBerakhir. Declared before klien, they exist when it is built and are still there when
    // it is destroyed.
    QNetworkAccessManager http;
    PenyimpananTokenAman penyimpanan{layananUji};
    std::vector<SesiBerakhirTercatat> sesiBerakhir;
    ApiKlien klien;

    // The clock is read through the KlienUji reference, so moving u.sekarang ages the pair for
    // both windows at once; that KlienUji must outlive this object. The session callback captures
    // this, so the object has to stay where it was built.
    explicit JendelaLain(KlienUji &u)
        : klien(u.server.alamat().toString() + QStringLiteral("/api/mobile/v1"), &http,
                &penyimpanan, QStringLiteral("1.0.44"), QStringLiteral("PC Kasir"),
                QStringLiteral("windows"),
                [this](AlasanSesiBerakhir a, std::optional<QString> p) {
                    sesiBerakhir.push_back({a, p});
                },
                [] {}, [&u] { return u.sekarang; }) {}
};

// Runs a call nobody awaits, keeping the ApiException it fails with.
QCoro::Task<void> catatGalat(QCoro::Task<QJsonValue> tugas,
                             std::shared_ptr<std::optional<ApiException>> galat) {
    // The task and the shared slot are taken by value and so live in the coroutine's own frame,
    // however long the call runs after its starter has returned. The slot stays empty when the
    // call succeeds, which lets a test tell success from failure with has_value().
    try {
        co_await std::move(tugas);
    } catch (const ApiException &e) {
        *galat = e;
    }
}
} // namespace

// Qt Test runs init() and cleanup() around each data row as well as each plain test, and pairs a
// slot with the rows of the slot named after it plus "_data". State that must survive within a
// test sits in u; nothing in u carries over to the next row.
class UjiApiKlien : public QObject {
    Q_OBJECT
    std::unique_ptr<KlienUji> u;

    // A client of a port nobody listens on: no request of it can leave.
    std::unique_ptr<ApiKlien> klienTanpaServer() {
        // Listening without a port number makes the system pick a free one. Closing the listener
        // again leaves a port that refuses connections, so a request fails before a byte of it is
        // sent.
        QTcpServer tutup;
        // Throws because QVERIFY returns without a value, which a function with a result cannot
        // do.
        if (!tutup.listen(QHostAddress::LocalHost))
            throw std::logic_error("tidak ada port bebas");
        // Read before close(): a QTcpServer that no longer listens reports port 0.
        const quint16 port = tutup.serverPort();
        tutup.close();
        // Uses the store, clock and session record of u, so a test can check through u what this
        // client did to them, and can carry on with u->klien over the same pair. The result must
        // be destroyed before cleanup() takes u away.
        return std::make_unique<ApiKlien>(
            QStringLiteral("http://127.0.0.1:%1").arg(port), &u->http, &u->penyimpanan,
            QStringLiteral("1.0.0"), QStringLiteral("uji"), QStringLiteral("linux"),
            [this](AlasanSesiBerakhir a, std::optional<QString> p) {
                u->sesiBerakhir.push_back({a, p});
            },
            [] {}, [this] { return u->sekarang; });
    }

private Q_SLOTS:
    void init() { u = std::make_unique<KlienUji>(layananUji); }
    // Destroyed here and not by the assignment in init(), which would build the next KlienUji
    // while this one was still alive on the same keyring service.
    void cleanup() { u.reset(); }

    // The upload row expects no JSON content type, because a multipart body has to announce its
    // own boundary. The public row expects an empty Authorization.
    void header_data() {
        QTest::addColumn<QString>("jenis");
        QTest::addColumn<bool>("adaJenisKonten");
        QTest::addColumn<QByteArray>("otorisasi");
        QTest::newRow("ambil") << "ambil" << true << QByteArray("Bearer A1");
        QTest::newRow("publik") << "publik" << true << QByteArray();
        QTest::newRow("unggah") << "unggah" << false << QByteArray("Bearer A1");
    }
    void header() {
        QFETCH(QString, jenis);
        QFETCH(bool, adaJenisKonten);
        QFETCH(QByteArray, otorisasi);
        // The pair (A1, R1) with 600 seconds left is stored for the public row too, so its empty
        // Authorization shows that the call leaves the token out, not that there was none.
        u->simpanPasangan(600);
        u->rute("GET", "/x", Jawaban::data("1"));
        // The upload below asks for PUT, yet only GET and POST have a route: an upload goes out as
        // POST whatever method the caller names.
        u->rute("POST", "/x", Jawaban::data("1"));
        if (jenis == QLatin1String("ambil"))
            tunggu(u->klien->ambil(QStringLiteral("/x")));
        else if (jenis == QLatin1String("publik"))
            tunggu(u->klien->ambilPublik(QStringLiteral("/x")));
        else
            tunggu(u->klien->ambil(QStringLiteral("/x"), "PUT",
                                   BerkasUnggah{"file", "abc", "nota.jpg"}));
        // Checked before first() is read, so that the headers below belong to the single request
        // made and not to one of several attempts.
        QCOMPARE(u->log("/x").size(), 1);
        const PermintaanTercatat p = u->log("/x").first();
        QCOMPARE(p.headerNilai("Accept"), QByteArray("application/json"));
        QCOMPARE(p.headerNilai("X-App-Version"), QByteArray("1.0.44"));
        QCOMPARE(p.headerNilai("X-App-Key"), QByteArray("vintrel"));
        QCOMPARE(p.headerNilai("Authorization"), otorisasi);
        if (adaJenisKonten)
            QCOMPARE(p.headerNilai("Content-Type"), QByteArray("application/json"));
        else
            QVERIFY(p.headerNilai("Content-Type").startsWith("multipart/form-data; boundary="));
    }

    void unggahSatuBagian() {
        u->simpanPasangan(600);
        u->rute("POST", "/lampiran", Jawaban::data(R"({"id":9})"));
        // The file name holds quotes, which would end the quoted filename parameter early; each is
        // replaced, so nota "1".jpg arrives as nota _1_.jpg. The content starts with byte 0x89,
        // which is not valid UTF-8 by itself, so finding it unchanged shows that the file is not
        // passed through text.
        const QJsonValue data =
            tunggu(u->klien->ambil(QStringLiteral("/lampiran"), "PUT",
                                   BerkasUnggah{"file", "\x89PNG-isi", "nota \"1\".jpg"}));
        QCOMPARE(data.toObject().value("id").toInt(), 9);
        const PermintaanTercatat p = u->log("/lampiran").first();
        QCOMPARE(p.metode, QByteArray("POST"));
        // In the body a boundary line is the announced boundary with two dashes before it; the
        // header may put the value in quotes, which are not part of it. The closing line, with two
        // more dashes at its end, contains the same text and so is counted too.
        const QByteArray batas =
            "--" + p.headerNilai("Content-Type").split('=').last().replace('"', "");
        QCOMPARE(p.badan.count(batas), 2); // one part, then the closing boundary
        QVERIFY(p.badan.contains(
            "Content-Disposition: form-data; name=\"file\"; filename=\"nota _1_.jpg\""));
        QVERIFY(p.badan.contains("Content-Type: application/octet-stream"));
        QVERIFY(p.badan.contains("\x89PNG-isi"));
    }

    void badanJsonDanData() {
        u->simpanPasangan(600);
        u->rute("POST", "/sales", Jawaban::data(R"({"code":"TRX-1"})"));
        u->rute("GET", "/kosong", Jawaban::json(200, R"({"message":"ok"})"));
        const QJsonObject badan{{"total", 15000}, {"items", QJsonArray{1, 2}}};
        // The query string is part of the path given to the client. The server matches and logs
        // the request under /sales alone and keeps x=1 apart.
        const QJsonValue data =
            tunggu(u->klien->ambil(QStringLiteral("/sales?x=1"), "POST", QJsonValue(badan)));
        QCOMPARE(data.toObject().value("code").toString(), QStringLiteral("TRX-1"));
        // Compared as parsed objects, since key order and spacing in the sent text carry no
        // meaning.
        QCOMPARE(jsonDari(u->log("/sales").first().badan), badan);
        QCOMPARE(u->log("/sales").first().kueri, QStringLiteral("x=1"));
        // A JSON object without a "data" member is a success with an undefined result, not an
        // error and not null. A caller that needs data has to check for it.
        QVERIFY(tunggu(u->klien->ambil(QStringLiteral("/kosong"))).isUndefined());
    }

    // The server's clock is what its replies' Date says, whatever the PC's clock reads; a
    // reply without one leaves what an earlier reply said.
    void jamServerDariTanggal_data() {
        // Seconds by which the server is ahead of the PC, so a PC that runs 3 minutes fast is
        // -180.
        QTest::addColumn<int>("selisihDetik");
        QTest::newRow("PC tepat") << 0;
        QTest::newRow("PC 3 menit lebih cepat") << -180;
        QTest::newRow("PC 3 menit lebih lambat") << 180;
    }
    void jamServerDariTanggal() {
        QFETCH(int, selisihDetik);
        u->simpanPasangan(600);
        // Until a reply has brought a Date, the client's idea of the server's time is the PC clock
        // itself.
        QCOMPARE(u->klien->sekarangServer(), u->sekarang);
        const QDateTime server = u->sekarang.addSecs(selisihDetik);
        u->server.jam = [server] { return server; };
        u->rute("GET", "/me", Jawaban::data("{}"));
        tunggu(u->klien->ambil(QStringLiteral("/me")));
        // Date has whole seconds: the server's time is known to the second, never later.
        const qint64 beda = server.msecsTo(u->klien->sekarangServer());
        // With the server at 12:00:00.700 the header says 12:00:00 and the difference is -700 ms.
        // Zero is reached when the server's time falls on a whole second, and -1000 cannot be, as
        // only the fraction is lost.
        QVERIFY2(beda <= 0 && beda > -1000, qPrintable(QString::number(beda)));
        // From here on the replies carry no Date. The next check asks for the very same difference
        // as before, so falling back to the PC clock would show in the rows where the two clocks
        // differ.
        u->server.jam = {};
        tunggu(u->klien->ambil(QStringLiteral("/me")));
        QCOMPARE(server.msecsTo(u->klien->sekarangServer()), beda);
    }

    // A change without an idempotency key reaches the server at most once, on a
    // connection of its own; the sale's keyed post and the idempotent methods may be
    // resent by the network stack (the server here drops every attempt).
    void sekaliKirim_data() {
        // bolehUlang says whether more than one attempt may reach the server. "siap" and "kunci"
        // send the same kind of body object and differ in the client_request_id, so it is the key
        // and not the body type that permits a resend.
        QTest::addColumn<QByteArray>("metode");
        QTest::addColumn<QString>("badan");
        QTest::addColumn<bool>("bolehUlang");
        QTest::newRow("POST json") << QByteArray("POST") << "json" << false;
        QTest::newRow("POST tanpa badan") << QByteArray("POST") << "kosong" << false;
        QTest::newRow("PATCH json") << QByteArray("PATCH") << "json" << false;
        QTest::newRow("POST unggah") << QByteArray("POST") << "berkas" << false;
        QTest::newRow("POST json siap") << QByteArray("POST") << "siap" << false;
        QTest::newRow("POST dengan client_request_id") << QByteArray("POST") << "kunci" << true;
        // PUT and DELETE are held to a single send as well, although HTTP calls them idempotent;
        // among these rows only the keyed POST and GET may go out again.
        QTest::newRow("PUT json") << QByteArray("PUT") << "json" << false;
        QTest::newRow("DELETE tanpa badan") << QByteArray("DELETE") << "kosong" << false;
        QTest::newRow("GET") << QByteArray("GET") << "kosong" << true;
    }
    void sekaliKirim() {
        QFETCH(QByteArray, metode);
        QFETCH(QString, badan);
        QFETCH(bool, bolehUlang);
        u->simpanPasangan(600);
        u->rute("GET", "/me", Jawaban::data("{}"));
        Jawaban putus;
        putus.gangguan = Gangguan::putus;
        // Each request to /aksi is cut off without a reply, so the number of log entries is the
        // number of attempts made.
        u->rute(metode, "/aksi", putus);
        // An idle keep-alive connection is there to be reused.
        tunggu(u->klien->ambil(QStringLiteral("/me")));
        // Counted after the warm-up call, so a higher number later can only come from a connection
        // opened for /aksi.
        const int koneksiAwal = u->server.jumlahKoneksi();
        // The value "kosong" matches none of the branches and leaves the default, a call without a
        // body.
        BadanPermintaan isi;
        if (badan == QLatin1String("json"))
            isi = QJsonValue(QJsonObject{{"note", "x"}});
        else if (badan == QLatin1String("kunci"))
            isi = json_tulis::Objek{{"client_request_id", "r-1"}};
        else if (badan == QLatin1String("berkas"))
            isi = BerkasUnggah{"file", "abc", "nota.jpg"};
        else if (badan == QLatin1String("siap"))
            isi = json_tulis::Objek{{"commission_value", json_tulis::Nilai::pecahan(10)}};
        // Status 0 with code "jaringan" is how the client reports a call that got no complete
        // reply; callers tell it apart from a server's refusal by that status.
        const ApiException e = galatApi(u->klien->ambil(QStringLiteral("/aksi"), metode, isi));
        QCOMPARE(e.status, 0);
        QCOMPARE(e.code, QStringLiteral("jaringan"));
        if (bolehUlang) {
            // Proves that the server setup does provoke resends. Without this row type, a single
            // log entry in the other rows could just mean that the network stack had no wish to
            // retry.
            QVERIFY(u->log("/aksi").size() > 1);
        } else {
            // The stack reports the failure only once its resends are spent.
            QCOMPARE(u->log("/aksi").size(), 1);
            // A reused keep-alive connection may be closed by the server just as the request goes
            // out, and that is the case in which the network stack resends; a new connection
            // avoids it.
            QVERIFY(u->server.jumlahKoneksi() > koneksiAwal);
        }
        // Compared as bytes because parsing would hide the point: 10 and 10.0 are the same number
        // once read, but a fraction has to be written with its decimal.
        if (badan == QLatin1String("siap"))
            QCOMPARE(u->log("/aksi").first().badan, QByteArray(R"({"commission_value":10.0})"));
    }

    // An at-most-once write that gets its answer reads it as any other call.
    void sekaliKirimBerhasil() {
        // The counterpart of the dropped sends above: the path that forbids resending must still
        // return data, send the JSON body whole and set its content type.
        u->simpanPasangan(600);
        u->rute("POST", "/aksi", Jawaban::data(R"({"ok":true})"));
        const QJsonValue data = tunggu(u->klien->ambil(QStringLiteral("/aksi"), "POST",
                                                       QJsonValue(QJsonObject{{"a", 1}})));
        QCOMPARE(data.toObject().value("ok").toBool(), true);
        QCOMPARE(jsonDari(u->log("/aksi").first().badan), QJsonObject({{"a", 1}}));
        QCOMPARE(u->log("/aksi").first().headerNilai("Content-Type"),
                 QByteArray("application/json"));

        // Same path, other method: the log is kept by path, so the DELETE is its second entry. A
        // reply whose data is null must not be taken for a failure.
        u->rute("DELETE", "/aksi", Jawaban::data("null"));
        tunggu(u->klien->ambil(QStringLiteral("/aksi"), "DELETE"));
        QCOMPARE(u->log("/aksi").size(), 2);
        QCOMPARE(u->log("/aksi").last().metode, QByteArray("DELETE"));
    }

    // Whether a failed write may have been carried out: every way a reply can fail to
    // come back, or come back unreadable, leaves the outcome unknown; the server's own
    // refusal, and a request that never left, do not.
    void hasilTakPasti_data() {
        QTest::addColumn<Jawaban>("jawaban");
        QTest::addColumn<bool>("takPasti");
        // The reply itself would be a good one; only the disturbance on its way differs, so the
        // outcome in these rows comes from the transport alone.
        const auto dengan = [](Gangguan g) {
            Jawaban j = Jawaban::data(R"({"id":7})");
            j.gangguan = g;
            return j;
        };
        QTest::newRow("putus") << dengan(Gangguan::putus) << true;
        QTest::newRow("putus di tengah badan") << dengan(Gangguan::putusDiTengahBadan) << true;
        QTest::newRow("waktu habis") << dengan(Gangguan::tahan) << true;
        QTest::newRow("macet setelah header") << dengan(Gangguan::macetSetelahHeader) << true;
        // The 2xx status says the write was probably carried out, but its result cannot be read. A
        // list instead of an object, in the next row, is unreadable in the same sense.
        QTest::newRow("201 bukan json")
            << Jawaban{201, "dibuat", "text/plain", {}, Gangguan::tidakAda, 0} << true;
        QTest::newRow("200 daftar json") << Jawaban::json(200, "[1]") << true;
        // Without a code in the body the 502 may come from a gateway that had already passed the
        // write on. The 500 in the next row carries a code, so the server itself has spoken and
        // the outcome counts as known.
        QTest::newRow("502 gateway")
            << Jawaban{502, "<h1>Bad Gateway</h1>", "text/html", {}, Gangguan::tidakAda, 0}
            << true;
        QTest::newRow("500 dengan kode")
            << Jawaban::galat(500, QStringLiteral("server_error"), QStringLiteral("Galat."))
            << false;
        QTest::newRow("422 ditolak")
            << Jawaban::galat(422, QStringLiteral("validasi"), QStringLiteral("Nama wajib."))
            << false;
        // An HTML body alone does not make the outcome unknown: a 404 without a code still means
        // that nothing was done.
        QTest::newRow("404 tanpa kode")
            << Jawaban{404, "<h1>Not Found</h1>", "text/html", {}, Gangguan::tidakAda, 0}
            << false;
    }
    void hasilTakPasti() {
        QFETCH(Jawaban, jawaban);
        QFETCH(bool, takPasti);
        u->simpanPasangan(600);
        // Short only for a reply that never comes: one that comes has the whole usual limit,
        // however busy the machine.
        if (jawaban.gangguan == Gangguan::tahan || jawaban.gangguan == Gangguan::macetSetelahHeader)
            u->klien->aturBatasWaktu(std::chrono::milliseconds(300));
        u->rute("POST", "/tulis", jawaban);
        // The guard needs a name. A discarded temporary would end on this line, whereas this one
        // lasts to the end of the test, also when a failed check returns early while a reply is
        // still held.
        const auto lepas = u->server.lepasSaatKeluar();
        const ApiException e = galatApi(
            u->klien->ambil(QStringLiteral("/tulis"), "POST", QJsonValue(QJsonObject{{"a", 1}})));
        QCOMPARE(e.hasilTakPasti(), takPasti);
        // Uncertainty is reported to the caller, never settled by sending the write again.
        QCOMPARE(u->log("/tulis").size(), 1);
    }

    // A write refused for its expired token, or held back by an expired pair, was never
    // taken: when the refresh it waits for fails (no reply, an unreadable one), the write's
    // outcome is known, whatever that failure says of the refresh itself.
    void segarkanGagalBukanRagu_data() {
        QTest::addColumn<int>("sisaDetik"); // the pair's lifetime left when the write starts
        QTest::addColumn<Jawaban>("segarkan");
        Jawaban putus = Jawaban::data("{}");
        putus.gangguan = Gangguan::putus;
        const Jawaban bukanJson{200, "<html>", "text/html", {}, Gangguan::tidakAda, 0};
        QTest::newRow("401 lalu segarkan putus") << 600 << putus;
        QTest::newRow("401 lalu segarkan tak terbaca") << 600 << bukanJson;
        QTest::newRow("kedaluwarsa lalu segarkan putus") << -10 << putus;
    }
    // The pair's remaining life picks the path. With 600 seconds left the write goes out, is
    // refused with token_expired and then waits for the refresh; with -10 the refresh comes first
    // and the write is held back.
    void segarkanGagalBukanRagu() {
        QFETCH(int, sisaDetik);
        QFETCH(Jawaban, segarkan);
        u->simpanPasangan(sisaDetik);
        u->rute("POST", "/tulis", Jawaban::galat(401, "token_expired", "Kedaluwarsa"));
        u->rute("POST", "/auth/refresh", segarkan);
        const auto lepas = u->server.lepasSaatKeluar();
        const ApiException e = galatApi(
            u->klien->ambil(QStringLiteral("/tulis"), "POST", QJsonValue(QJsonObject{{"a", 1}})));
        QVERIFY(!e.hasilTakPasti());
        // One entry when the write went out and was refused, none when it never left. In neither
        // case is it sent after the failed refresh.
        QCOMPARE(u->log("/tulis").size(), sisaDetik > 0 ? 1 : 0);
    }

    // The code is "jaringan", as for a lost reply, so the code alone does not tell whether a write
    // may have happened; callers have to ask hasilTakPasti().
    void tanpaKoneksiBelumTerkirim() {
        u->simpanPasangan(600);
        const std::unique_ptr<ApiKlien> klien = klienTanpaServer();
        const ApiException e = galatApi(
            klien->ambil(QStringLiteral("/tulis"), "POST", QJsonValue(QJsonObject{{"a", 1}})));
        QCOMPARE(e.code, QStringLiteral("jaringan"));
        QVERIFY(!e.hasilTakPasti());
        // The same status and code, built without saying that the request never left, count as
        // uncertain. Unknown errors do too, so the cautious answer is the default.
        QVERIFY(ApiException(0, QStringLiteral("jaringan"), QString()).hasilTakPasti());
        QVERIFY(ApiException::tidakDikenal().hasilTakPasti());
    }

    // In the rows with statusGalat 0 no whole reply arrived. Their pesan is left empty because the
    // test then checks only how the message begins.
    void pemetaanGalat_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("jenisKonten");
        QTest::addColumn<QByteArray>("badan");
        QTest::addColumn<Gangguan>("gangguan");
        QTest::addColumn<int>("statusGalat");
        QTest::addColumn<QString>("kode");
        QTest::addColumn<QString>("pesan");
        const QByteArray json = "application/json";
        // A body that is no JSON object gives "respons_tidak_valid" and a general text with the
        // status. Nothing of the HTML reaches the user.
        QTest::newRow("500 html") << 500 << QByteArray("text/html") << QByteArray("<h1>Error</h1>")
                                  << Gangguan::tidakAda << 500 << "respons_tidak_valid"
                                  << "Terjadi kesalahan (500).";
        // A readable object without a code gets "galat" and keeps the server's message, unlike an
        // unreadable body.
        QTest::newRow("404 pesan tanpa kode")
            << 404 << json << QByteArray(R"({"message":"Tidak ada."})") << Gangguan::tidakAda << 404
            << "galat"
            << "Tidak ada.";
        QTest::newRow("200 bukan json") << 200 << json << QByteArray("halo") << Gangguan::tidakAda
                                        << 200 << "respons_tidak_valid"
                                        << "Terjadi kesalahan (200).";
        QTest::newRow("200 daftar json") << 200 << json << QByteArray("[1]") << Gangguan::tidakAda
                                         << 200 << "respons_tidak_valid"
                                         << "Terjadi kesalahan (200).";
        QTest::newRow("422 kode server")
            << 422 << json << QByteArray(R"({"code":"stok_kurang","message":"Stok kurang."})")
            << Gangguan::tidakAda << 422 << "stok_kurang"
            << "Stok kurang.";
        // A code or message of the wrong type is treated as missing and not converted: 5 does not
        // become "5", and 7 gives way to the general text.
        QTest::newRow("400 kode bukan teks")
            << 400 << json << QByteArray(R"({"code":5,"message":7})") << Gangguan::tidakAda << 400
            << "galat"
            << "Terjadi kesalahan (400).";
        // The redirect is reported as it came. Its empty body is not a JSON object, hence the same
        // code as for the HTML page.
        QTest::newRow("302 tidak diikuti")
            << 302 << json << QByteArray() << Gangguan::tidakAda << 302 << "respons_tidak_valid"
            << "Terjadi kesalahan (302).";
        QTest::newRow("putus") << 200 << json << QByteArray("{}") << Gangguan::putus << 0
                               << "jaringan" << QString();
        // What arrived reads as a whole answer; only its announced length shows the cut.
        QTest::newRow("putus di tengah badan")
            << 200 << json << QByteArray(R"({"data":{"id":7}})" + QByteArray(40, ' '))
            << Gangguan::putusDiTengahBadan << 0 << "jaringan" << QString();
    }
    void pemetaanGalat() {
        QFETCH(int, status);
        QFETCH(QByteArray, jenisKonten);
        QFETCH(QByteArray, badan);
        QFETCH(Gangguan, gangguan);
        QFETCH(int, statusGalat);
        QFETCH(QString, kode);
        QFETCH(QString, pesan);
        u->simpanPasangan(600);
        Jawaban j{status, badan, jenisKonten, {}, gangguan, 0};
        if (status == 302)
            j.headerTambahan = {{"Location", u->server.alamat().toString().toUtf8() + "/lain"}};
        // Registered on the server directly, since the Location above lies outside the client's
        // /api/mobile/v1 prefix. It would answer well, so a followed redirect would show both as a
        // missing exception and in the log.
        u->server.rute("GET", "/lain", Jawaban::data("1"));
        u->rute("GET", "/x", j);

        const ApiException e = galatApi(u->klien->ambil(QStringLiteral("/x")));
        QCOMPARE(e.status, statusGalat);
        QCOMPARE(e.code, kode);
        // What follows the prefix is the network stack's own wording, so only the beginning is
        // compared.
        if (statusGalat == 0)
            QVERIFY(e.message.startsWith(QStringLiteral("Tidak bisa terhubung ke server: ")));
        else
            QCOMPARE(e.message, pesan);
        // The disconnected flag is kept in koneksi, outside the client. A missing reply sets it,
        // while an answer of any status, a 500 included, leaves it off.
        QCOMPARE(koneksi::koneksiTerputus().nilai(), statusGalat == 0);
        QVERIFY(u->server.logUntuk("/lain").isEmpty());
        // None of these failures may sign the user out; that is left to the codes in
        // kebijakanSesi_data().
        QVERIFY(u->sesiBerakhir.empty());
    }

    void batasWaktuSeluruhPermintaan_data() {
        QTest::addColumn<Gangguan>("gangguan");
        QTest::newRow("sebelum header") << Gangguan::tahan;
        QTest::newRow("macet di tengah badan") << Gangguan::macetSetelahHeader;
    }
    // The limit covers the exchange as a whole. In the second row the header arrives in time and
    // the body stalls, so a limit that stopped at the first sign of life would leave the call
    // hanging.
    void batasWaktuSeluruhPermintaan() {
        QFETCH(Gangguan, gangguan);
        u->simpanPasangan(600);
        u->klien->aturBatasWaktu(std::chrono::milliseconds(300));
        u->rute("GET", "/lambat",
                Jawaban{200,
                        R"({"data":{"panjang":"xxxxxxxxxxxxxxxx"}})",
                        "application/json",
                        {},
                        gangguan});
        const auto lepas = u->server.lepasSaatKeluar();
        // galatApi gives up after 5 s, far short of the client's default limit.
        const ApiException e = galatApi(u->klien->ambil(QStringLiteral("/lambat")));
        QCOMPARE(e.status, 0);
        QCOMPARE(e.code, QStringLiteral("jaringan"));
        QVERIFY(koneksi::koneksiTerputus().nilai());

        // Any answer, even a failure, means the server is reachable again.
        u->klien->aturBatasWaktu(ApiKlien::batasWaktuBaku);
        // The usual limit is set back first, so a slow machine cannot turn this quick 500 into
        // another timeout and keep the flag on.
        u->rute("GET", "/rusak", Jawaban{500, "x", "text/plain", {}, Gangguan::tidakAda, 0});
        galatApi(u->klien->ambil(QStringLiteral("/rusak")));
        QVERIFY(!koneksi::koneksiTerputus().nilai());
    }

    // The 401 is made by the client itself, as the empty server log shows: without a pair neither
    // the call nor a refresh goes out. No session end is reported, because there was no session to
    // end.
    void tanpaPasanganTidakMengirim() {
        u->rute("GET", "/x", Jawaban::data("1"));
        const ApiException e = galatApi(u->klien->ambil(QStringLiteral("/x")));
        QCOMPARE(e.status, 401);
        QCOMPARE(e.code, QStringLiteral("token_invalid"));
        QCOMPARE(e.message, QStringLiteral("Belum masuk."));
        QVERIFY(u->server.log().isEmpty());
        QVERIFY(u->sesiBerakhir.empty());
    }

    void tigaPanggilanSatuSegarkan() {
        u->simpanPasangan(0); // expiry equal to now counts as expired
        // The delay keeps the refresh running while the other two calls arrive, so they have to
        // join it. A quick reply could let the test pass without any overlap.
        u->rute("POST", "/auth/refresh", [](const PermintaanTercatat &) {
            Jawaban j = KlienUji::jawabanSegarkan();
            j.gangguan = Gangguan::tundaSebelumHeader;
            j.tundaMs = 100;
            return j;
        });
        u->rute("GET", "/a", Jawaban::data("1"));
        u->rute("GET", "/b", Jawaban::data("2"));
        u->rute("GET", "/c", Jawaban::data("3"));
        // QCoro tasks start when they are created, so all three calls are under way before the
        // first co_await. The client comes in as a parameter and not a capture: captures live in
        // the lambda object, a temporary that may be gone while the coroutine is still suspended.
        const int hasil = tunggu([](ApiKlien *k) -> QCoro::Task<int> {
            auto a = k->ambil(QStringLiteral("/a"));
            auto b = k->ambil(QStringLiteral("/b"));
            auto c = k->ambil(QStringLiteral("/c"));
            const int x = (co_await std::move(a)).toInt();
            const int y = (co_await std::move(b)).toInt();
            const int z = (co_await std::move(c)).toInt();
            // The digits keep the answers apart: 123 comes out only if each call got the reply of
            // its own path.
            co_return x * 100 + y * 10 + z;
        }(u->klien.get()));
        QCOMPARE(hasil, 123);
        QCOMPARE(u->log("/auth/refresh").size(), 1);
        QCOMPARE(jsonDari(u->log("/auth/refresh").first().badan),
                 QJsonObject({{"refresh_token", "R1"}}));
        // Not one of the calls went out with the expired A1; they waited for the refresh and used
        // its token.
        for (const char *j : {"/a", "/b", "/c"})
            QCOMPARE(u->log(QString::fromLatin1(j)).first().headerNilai("Authorization"),
                     QByteArray("Bearer A2"));
        const auto p = u->pasangan();
        QCOMPARE(p->akses, QStringLiteral("A2"));
        // The reply grants 3600 seconds and the client stores 20 fewer, so the pair counts as
        // expired after 3580, before the server would refuse it.
        QCOMPARE(p->kedaluwarsa, u->sekarang.addSecs(3600 - 20));
    }

    // The first send carries A1 and is refused. The client then finds another pair in the store
    // than the one it used and sends again with A2, which explains two entries for /x and none for
    // the refresh.
    void pasanganSudahDiputarTidakDisegarkanLagi() {
        // This caller read (A1, R1) before another refresh stored (A2, R2).
        u->simpanPasangan(600, QStringLiteral("A2"), QStringLiteral("R2"));
        u->rute("GET", "/x", [](const PermintaanTercatat &p) {
            return p.headerNilai("Authorization") == "Bearer A2"
                       ? Jawaban::data("1")
                       : Jawaban::galat(401, "token_expired", "Kedaluwarsa");
        });
        tunggu([](KlienUji *u) -> QCoro::Task<void> {
            // Reads the cached pair, so plant the stale one in memory first.
            const TokenPasangan lama{"A1", u->sekarang.addSecs(600), "R1"};
            const TokenPasangan baru{"A2", u->sekarang.addSecs(600), "R2"};
            // The order is the test: the old pair is in memory when the call starts, and the new
            // one replaces it before the 401 is dealt with. Storing both first would send A2
            // straight away and prove nothing.
            co_await u->penyimpanan.simpan(lama);
            auto tugas = u->klien->ambil(QStringLiteral("/x"));
            co_await u->penyimpanan.simpan(baru);
            co_await std::move(tugas);
        }(u.get()));
        QVERIFY(u->log("/auth/refresh").isEmpty());
        QCOMPARE(u->log("/x").size(), 2);
    }

    // The server spends a refresh token once: sending it again ends the session.
    // Both windows read (A1, R1) before it expired; the refresh of one carries the other,
    // whether it comes before or while the other's refresh runs.
    void duaJendelaSatuKeyring_data() {
        QTest::addColumn<bool>("bersamaan");
        QTest::newRow("berurutan") << false;
        QTest::newRow("bersamaan") << true;
    }
    void duaJendelaSatuKeyring() {
        QFETCH(bool, bersamaan);
        JendelaLain lain(*u);
        u->simpanPasangan(600);
        // Shared because the handler is stored by the server and keeps its record of spent tokens
        // between requests.
        auto terpakai = std::make_shared<QSet<QByteArray>>();
        // Plays a server that accepts a refresh token once. A second use gets token_reused, which
        // would end a session and so fail the checks below.
        u->rute("POST", "/auth/refresh", [terpakai](const PermintaanTercatat &p) {
            const QByteArray r = jsonDari(p.badan).value("refresh_token").toString().toUtf8();
            if (terpakai->contains(r))
                return Jawaban::galat(403, "token_reused", "Sesi ini sudah dipakai di tempat lain.");
            terpakai->insert(r);
            // 100 ms are enough for the other window's call to start while this refresh is still
            // running, as the concurrent row needs.
            return ServerApiUji::tunda(KlienUji::jawabanSegarkan(), 100);
        });
        u->rute("GET", "/x", [](const PermintaanTercatat &p) {
            return p.headerNilai("Authorization") == "Bearer A2"
                       ? Jawaban::data("1")
                       : Jawaban::galat(401, "token_expired", "Kedaluwarsa");
        });
        u->rute("GET", "/awal", Jawaban::data("0"));
        // Makes the second window read (A1, R1) into its own memory while the pair is still valid;
        // the header check confirms it.
        tunggu(lain.klien.ambil(QStringLiteral("/awal")));
        QCOMPARE(u->log("/awal").first().headerNilai("Authorization"), QByteArray("Bearer A1"));
        // 700 seconds pass for a pair that had 600 left. Both clients read this clock, so the pair
        // expires for both together.
        u->sekarang = u->sekarang.addSecs(700);

        // In the sequential row x is awaited before y is created. In the concurrent row both are
        // started first, and the two refreshes meet.
        const int hasil = tunggu([](ApiKlien *a, ApiKlien *b, bool bersamaan) -> QCoro::Task<int> {
            int jumlah = 0;
            QCoro::Task<QJsonValue> x = a->ambil(QStringLiteral("/x"));
            if (!bersamaan)
                jumlah += (co_await std::move(x)).toInt();
            QCoro::Task<QJsonValue> y = b->ambil(QStringLiteral("/x"));
            if (bersamaan)
                jumlah += (co_await std::move(x)).toInt();
            co_return jumlah + (co_await std::move(y)).toInt();
        }(u->klien.get(), &lain.klien, bersamaan));
        QCOMPARE(hasil, 2);
        QCOMPARE(u->log("/auth/refresh").size(), 1);
        // One entry per window: each waited for the new pair and went out with A2, without first
        // being refused for A1.
        QCOMPARE(u->log("/x").size(), 2);
        QVERIFY(u->sesiBerakhir.empty());
        QVERIFY(lain.sesiBerakhir.empty());
        // Read through the second window's own store: it holds the pair that the refresh rotated
        // in, even where the first window did the refreshing.
        QCOMPARE(tunggu(lain.penyimpanan.baca())->refresh, QStringLiteral("R2"));
    }

    // A refresh that went out and got no readable reply may have spent its token: the server
    // rotated the pair and the new one was lost. Neither this window nor another one sharing
    // the store (its call comes while the refresh is on the wire) sends that token again, and
    // each ends its session once, saying what happened rather than what the server would say
    // of a reused token.
    void segarkanTanpaJawaban_data() {
        // Each row is a refresh that reached the server but gave the client no complete pair,
        // whether it was cut off, timed out or could not be read.
        QTest::addColumn<Jawaban>("segarkan");
        const auto dengan = [](Gangguan g) {
            Jawaban j = KlienUji::jawabanSegarkan();
            j.gangguan = g;
            return j;
        };
        QTest::newRow("putus setelah permintaan") << dengan(Gangguan::putus);
        QTest::newRow("putus di tengah badan") << dengan(Gangguan::putusDiTengahBadan);
        QTest::newRow("waktu habis") << dengan(Gangguan::tahan);
        const auto html = [](int status) {
            return Jawaban{status, "<h1>Bad Gateway</h1>", "text/html", {}, Gangguan::tidakAda, 0};
        };
        QTest::newRow("200 html") << html(200);
        QTest::newRow("502 tanpa kode") << html(502);
        // Readable JSON with an access token but no refresh token is no usable pair either. It
        // also has no "data" member.
        QTest::newRow("200 tanpa token baru") << Jawaban::data(R"({"access_token":"A2"})");
    }
    void segarkanTanpaJawaban() {
        QFETCH(Jawaban, segarkan);
        JendelaLain lain(*u);
        u->simpanPasangan(600);
        u->rute("GET", "/awal", Jawaban::data("0"));
        tunggu(lain.klien.ambil(QStringLiteral("/awal"))); // it holds (A1, R1) too
        u->sekarang = u->sekarang.addSecs(700);
        // Set for the held reply, which would otherwise last for the whole usual limit. The second
        // window's client keeps its own limit.
        u->klien->aturBatasWaktu(std::chrono::milliseconds(300));
        auto galatLain = std::make_shared<std::optional<ApiException>>();
        // The outer pointer is a slot shared with the handler; the inner one is the flag that
        // mulaiLepas returns. While the inner one is null the other window's call has not been
        // started.
        auto lainSelesai = std::make_shared<std::shared_ptr<bool>>();
        ApiKlien *klienLain = &lain.klien;
        u->rute("POST", "/auth/refresh",
                [segarkan, galatLain, lainSelesai, klienLain](const PermintaanTercatat &) {
                    // Starting the other call from inside the handler guarantees that this
                    // window's refresh is on the wire at that moment. The null check keeps a
                    // repeated refresh request from starting a second call.
                    if (!*lainSelesai)
                        *lainSelesai = mulaiLepas(
                            catatGalat(klienLain->ambil(QStringLiteral("/x")), galatLain));
                    return segarkan;
                });
        u->rute("GET", "/x", Jawaban::data("1"));
        const auto lepas = u->server.lepasSaatKeluar();

        const ApiException e = galatApi(u->klien->ambil(QStringLiteral("/x")));
        QVERIFY(!e.hasilTakPasti()); // the call itself never went
        // The double dereference is valid because the handler has run by now: the call above could
        // fail only after its refresh had reached the server.
        QVERIFY(putarSampai([&] { return **lainSelesai; }));
        QVERIFY(galatLain->has_value());
        QCOMPARE((*galatLain)->message, QStringLiteral("Belum masuk."));
        // Both windows must report the end once and with the same explanation, although only one
        // of them sent the refresh.
        for (const auto *berakhir : {&u->sesiBerakhir, &lain.sesiBerakhir}) {
            QCOMPARE(berakhir->size(), size_t(1));
            QCOMPARE(berakhir->front().alasan, AlasanSesiBerakhir::sesiBerakhir);
            QCOMPARE(berakhir->front().pesan, std::optional<QString>(teksSesiTakDiperpanjang));
        }
        // A store of its own, with nothing in memory, so it sees what the keyring really holds. It
        // is asked repeatedly because the deletion may finish after the failed call has returned.
        PenyimpananTokenAman keyring(layananUji);
        QVERIFY(putarSampai([&] { return !tunggu(keyring.baca()).has_value(); }));

        // The next calls of either window send nothing.
        for (ApiKlien *k : {u->klien.get(), klienLain})
            QCOMPARE(galatApi(k->ambil(QStringLiteral("/x"))).message,
                     QStringLiteral("Belum masuk."));
        // Still a single refresh after four calls in two windows: R1 was never sent again, and the
        // later calls added no second session end.
        QCOMPARE(u->log("/auth/refresh").size(), 1);
        QVERIFY(u->log("/x").isEmpty());
        QCOMPARE(u->sesiBerakhir.size(), size_t(1));
        QCOMPARE(lain.sesiBerakhir.size(), size_t(1));
    }

    // A refresh that never left, or that the server refused with its own code, spent nothing:
    // the pair stays, the session goes on, and the next call refreshes with that same token.
    void segarkanGagalTanpaRagu_data() {
        // In the row without a server the refresh reply is never asked for; the column merely
        // needs a value.
        QTest::addColumn<bool>("tanpaServer");
        QTest::addColumn<Jawaban>("segarkan");
        QTest::newRow("tak tersambung") << true << KlienUji::jawabanSegarkan();
        QTest::newRow("503 dengan kode")
            << false << Jawaban::galat(503, "pemeliharaan", "Server sedang dirawat.");
    }
    void segarkanGagalTanpaRagu() {
        QFETCH(bool, tanpaServer);
        QFETCH(Jawaban, segarkan);
        u->simpanPasangan(-10);
        u->rute("POST", "/auth/refresh", segarkan);
        // klienMati owns the client of the dead port and stays null in the other row; klien only
        // points to whichever of the two is used.
        const std::unique_ptr<ApiKlien> klienMati = tanpaServer ? klienTanpaServer() : nullptr;
        ApiKlien *klien = tanpaServer ? klienMati.get() : u->klien.get();
        QVERIFY(!galatApi(klien->ambil(QStringLiteral("/x"))).hasilTakPasti());
        QVERIFY(u->sesiBerakhir.empty());
        // The refresh token is the one that was there before. Deleting the pair here would sign
        // the user out over a short outage.
        QCOMPARE(u->pasangan()->refresh, QStringLiteral("R1"));

        // Replaces the failing reply. The retry runs through u->klien in both rows; since the
        // clients share a store, it finds the expired pair and has to refresh with R1 first.
        u->rute("POST", "/auth/refresh", KlienUji::jawabanSegarkan());
        u->rute("GET", "/x", Jawaban::data("1"));
        QCOMPARE(tunggu(u->klien->ambil(QStringLiteral("/x"))).toInt(), 1);
        QCOMPARE(jsonDari(u->log("/auth/refresh").last().badan),
                 QJsonObject({{"refresh_token", "R1"}}));
        QVERIFY(u->sesiBerakhir.empty());
    }

    // A1 is refused, the refresh brings A2, and A2 is refused as well. The client stops there: a
    // second token_expired ends the session instead of starting another round, which could go on
    // forever.
    void kedaluwarsaDuaKaliMengakhiriSesiSekali() {
        u->simpanPasangan(600);
        u->rute("POST", "/auth/refresh", KlienUji::jawabanSegarkan());
        u->rute("GET", "/x", Jawaban::galat(401, "token_expired", "Sesi habis."));
        const ApiException e = galatApi(u->klien->ambil(QStringLiteral("/x")));
        QCOMPARE(e.code, QStringLiteral("token_expired"));
        QCOMPARE(u->log("/x").size(), 2);
        QCOMPARE(u->log("/x").last().headerNilai("Authorization"), QByteArray("Bearer A2"));
        QCOMPARE(u->sesiBerakhir.size(), size_t(1));
        QCOMPARE(u->sesiBerakhir[0].alasan, AlasanSesiBerakhir::sesiBerakhir);
        // The text is the server's own, passed on from the second refusal.
        QCOMPARE(u->sesiBerakhir[0].pesan, std::optional<QString>("Sesi habis."));
        QVERIFY(!u->pasangan());
        // The deletion reached the store itself, not only this instance's memory.
        PenyimpananTokenAman lain(layananUji);
        QVERIFY(putarSampai([&] { return !tunggu(lain.baca()).has_value(); }));
    }

    // Each row ties a status and code to three effects: the number of permission-change callbacks,
    // the reason for the session's end and whether the pair survives. Every 403 here reports a
    // permission change, also when it ends the session.
    void kebijakanSesi_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("kode");
        QTest::addColumn<int>("izinBerubah");
        QTest::addColumn<int>("alasan"); // -1: no session end
        QTest::addColumn<bool>("pasanganTetap");
        const int sesi = int(AlasanSesiBerakhir::sesiBerakhir),
                  akun = int(AlasanSesiBerakhir::akunDitolak),
                  versi = int(AlasanSesiBerakhir::perluPembaruan);
        QTest::newRow("401 token_invalid") << 401 << "token_invalid" << 0 << sesi << false;
        QTest::newRow("401 device_revoked") << 401 << "device_revoked" << 0 << sesi << false;
        QTest::newRow("403 token_reused") << 403 << "token_reused" << 1 << sesi << false;
        QTest::newRow("401 account_inactive") << 401 << "account_inactive" << 0 << akun << false;
        QTest::newRow("403 tenant_blocked") << 403 << "tenant_blocked" << 1 << akun << false;
        QTest::newRow("403 lain") << 403 << "forbidden" << 1 << -1 << true;
        // An unknown code under 401 ends nothing and, as the single log entry shows, does not lead
        // to a resend either.
        QTest::newRow("401 lain") << 401 << "unauthorized" << 0 << -1 << true;
        // The session ends because the program is too old, but the pair is kept, unlike with the
        // other reasons.
        QTest::newRow("426") << 426 << "upgrade_required" << 0 << versi << true;
        // The code counts only together with a fitting status: token_invalid under 404 has no
        // effect on the session.
        QTest::newRow("404 token_invalid") << 404 << "token_invalid" << 0 << -1 << true;
    }
    void kebijakanSesi() {
        QFETCH(int, status);
        QFETCH(QString, kode);
        QFETCH(int, izinBerubah);
        QFETCH(int, alasan);
        QFETCH(bool, pasanganTetap);
        u->simpanPasangan(600);
        u->rute("GET", "/x", Jawaban::galat(status, kode, "Pesan server."));
        const ApiException e = galatApi(u->klien->ambil(QStringLiteral("/x")));
        QCOMPARE(e.status, status);
        QCOMPARE(e.code, kode);
        QCOMPARE(u->izinBerubah, izinBerubah);
        QCOMPARE(u->sesiBerakhir.size(), size_t(alasan >= 0 ? 1 : 0));
        if (alasan >= 0) {
            QCOMPARE(int(u->sesiBerakhir[0].alasan), alasan);
            QCOMPARE(u->sesiBerakhir[0].pesan, std::optional<QString>("Pesan server."));
        }
        QCOMPARE(u->pasangan().has_value(), pasanganTetap);
        QCOMPARE(u->log("/x").size(), 1);
    }

    // A refresh that completes after the session ended stores nothing and
    // the waiting request is not sent again.
    void segarkanSetelahSesiBerakhirTidakDisimpan() {
        u->simpanPasangan(600);
        // Three replies interlock here. The refusal of /a starts a refresh, which is held, and /b
        // is held too; letting /b go first ends the session while the refresh still waits for its
        // answer.
        u->rute("GET", "/a", Jawaban::galat(401, "token_expired", "Kedaluwarsa"));
        u->rute("GET", "/b", KlienUji::tahan(Jawaban::galat(401, "token_invalid", "Ditolak.")));
        u->rute("POST", "/auth/refresh", KlienUji::tahan(KlienUji::jawabanSegarkan()));
        const auto lepas = u->server.lepasSaatKeluar();
        auto galat = std::make_shared<std::optional<ApiException>>();
        const auto selesai = mulaiLepas(
            [](ApiKlien *k, std::shared_ptr<std::optional<ApiException>> g) -> QCoro::Task<void> {
                auto a = k->ambil(QStringLiteral("/a"));
                auto b = k->ambil(QStringLiteral("/b"));
                try {
                    // The failure of /b is expected and serves only to end the session. It is
                    // swallowed so that the coroutine can go on to collect what happens to /a.
                    co_await std::move(b);
                } catch (const ApiException &) {
                }
                try {
                    co_await std::move(a);
                } catch (const ApiException &e) {
                    *g = e;
                }
            }(u->klien.get(), galat));
        // The refresh is on its way when the session ends; it completes afterwards.
        QVERIFY(putarSampai([&] { return u->server.jumlahTertahan() == 2; }));
        // Releases /b alone. Letting both go together would leave it to chance whether the refresh
        // or the session's end came first.
        QVERIFY(u->server.lepasSatu(KlienUji::jalur(QStringLiteral("/b"))));
        QVERIFY(putarSampai([&] { return u->sesiBerakhir.size() == 1; }));
        u->server.lepasTertahan();
        QVERIFY(putarSampai([&] { return *selesai; }));
        QVERIFY(galat->has_value());
        // The caller gets the client's own "Belum masuk." and not the token_expired that /a first
        // received, since by now there is no session to renew.
        QCOMPARE((*galat)->code, QStringLiteral("token_invalid"));
        QCOMPARE((*galat)->message, QStringLiteral("Belum masuk."));
        QCOMPARE(u->log("/a").size(), 1);
        QCOMPARE(u->log("/auth/refresh").size(), 1);
        // The refresh brought a good pair (A2, R2). Storing it would have brought the ended
        // session back to life.
        QVERIFY(!u->pasangan());
        QCOMPARE(u->sesiBerakhir.size(), size_t(1));
    }

    void masukMenyimpanPasangan() {
        u->rute(
            "POST", "/auth/login",
            Jawaban::data(
                R"({"access_token":"A9","refresh_token":"R9","expires_in":900.7,"user":{"employee":{"id":3}}})"));
        // The identity is trimmed and the password is sent exactly as typed, because spaces may
        // belong to it.
        const HasilLogin hasil =
            tunggu(u->klien->masuk(QStringLiteral("  budi  "), QStringLiteral(" rahasia ")));
        QCOMPARE(hasil.user.value("employee").toObject().value("id").toInt(), 3);
        const QJsonObject badan = jsonDari(u->log("/auth/login").first().badan);
        QCOMPARE(badan.value("identity").toString(), QStringLiteral("budi"));
        QCOMPARE(badan.value("password").toString(), QStringLiteral(" rahasia "));
        const QJsonObject perangkat = badan.value("device").toObject();
        // The device id comes from the token store, so the server is told the same id that the
        // store gives out.
        QCOMPARE(perangkat.value("uid").toString(), tunggu(u->penyimpanan.idPerangkat()));
        QCOMPARE(perangkat.value("name").toString(), QStringLiteral("PC Kasir"));
        QCOMPARE(perangkat.value("platform").toString(), QStringLiteral("windows"));
        QVERIFY(u->log("/auth/login").first().headerNilai("Authorization").isEmpty());
        const auto p = u->pasangan();
        QCOMPARE(p->akses, QStringLiteral("A9"));
        // The 900.7 of the reply is cut to 900 whole seconds and then shortened by the usual 20,
        // which makes 880.
        QCOMPARE(p->kedaluwarsa, u->sekarang.addSecs(900 - 20));
    }

    // The replies with status 200 are valid JSON of the wrong shape, hence "respons_tidak_dikenal"
    // and not the "respons_tidak_valid" given to an unreadable body.
    void masukGagal_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("badan");
        QTest::addColumn<QString>("kode");
        QTest::addColumn<bool>("perluPembaruan");
        QTest::newRow("426") << 426 << QByteArray(R"({"code":"upgrade","message":"Perbarui."})")
                             << "upgrade" << true;
        // The same status and code end the session in kebijakanSesi_data(). At sign-in they only
        // mean a wrong password, so no session end is reported.
        QTest::newRow("kata sandi salah")
            << 401 << QByteArray(R"({"code":"token_invalid","message":"Salah."})")
            << "token_invalid" << false;
        QTest::newRow("data tanpa token")
            << 200 << QByteArray(R"({"data":{"user":{}}})") << "respons_tidak_dikenal" << false;
        // A lifetime sent as text is refused, not converted. Guessing here would store a pair with
        // an uncertain expiry.
        QTest::newRow("expires_in teks")
            << 200
            << QByteArray(
                   R"({"data":{"access_token":"a","refresh_token":"r","expires_in":"60","user":{}}})")
            << "respons_tidak_dikenal" << false;
    }
    void masukGagal() {
        QFETCH(int, status);
        QFETCH(QByteArray, badan);
        QFETCH(QString, kode);
        QFETCH(bool, perluPembaruan);
        u->rute("POST", "/auth/login", Jawaban::json(status, badan));
        const ApiException e =
            galatApi(u->klien->masuk(QStringLiteral("budi"), QStringLiteral("x")));
        QCOMPARE(e.code, kode);
        // 426 is reported through the session callback even though nobody was signed in yet, as
        // the program has to be updated before any sign-in can work.
        QCOMPARE(u->sesiBerakhir.size(), size_t(perluPembaruan ? 1 : 0));
        if (perluPembaruan)
            QCOMPARE(u->sesiBerakhir[0].alasan, AlasanSesiBerakhir::perluPembaruan);
        QVERIFY(!u->pasangan()); // a refused sign-in never deletes or plants a pair
    }

    // The store no longer holds the pair this window was using: another window of the program
    // signed out (or lost a refresh's reply and deleted it). Nothing is sent and the session
    // ends here too, once, saying so; after a sign-out of its own it only says "Belum masuk.".
    void sesiDiakhiriDiLuar_data() {
        QTest::addColumn<bool>("diJendelaLain");
        QTest::newRow("keluar di jendela lain") << true;
        QTest::newRow("keluar di jendela ini") << false;
    }
    void sesiDiakhiriDiLuar() {
        QFETCH(bool, diJendelaLain);
        JendelaLain lain(*u);
        u->simpanPasangan(600);
        u->rute("GET", "/x", Jawaban::data("1"));
        u->rute("POST", "/auth/logout", Jawaban::data("{}"));
        // Makes this window use the pair first. Without that it would have no session of its own
        // that could be ended from outside.
        tunggu(u->klien->ambil(QStringLiteral("/x")));
        tunggu(diJendelaLain ? lain.klien.keluar() : u->klien->keluar());
        // The second round shows that the session's end is reported once and not again with each
        // failing call.
        for (int i = 0; i < 2; ++i) {
            const ApiException e = galatApi(u->klien->ambil(QStringLiteral("/x")));
            QCOMPARE(e.message, QStringLiteral("Belum masuk."));
        }
        QCOMPARE(u->log("/x").size(), 1);
        QCOMPARE(u->sesiBerakhir.size(), size_t(diJendelaLain ? 1 : 0));
        if (diJendelaLain) {
            QCOMPARE(u->sesiBerakhir[0].alasan, AlasanSesiBerakhir::sesiBerakhir);
            QCOMPARE(u->sesiBerakhir[0].pesan,
                     std::optional<QString>(api_klien::teksSesiBerakhirDiLuar));
        }
        // Empty in both rows: the second window either signed out itself, which is no surprise to
        // it, or never used the pair.
        QVERIFY(lain.sesiBerakhir.empty());
    }

    // What asks the server while the sign-out is on the wire goes nowhere: the server may
    // have revoked the token already.
    void tidakMengirimSelamaKeluar() {
        u->simpanPasangan(600);
        u->rute("POST", "/auth/logout", KlienUji::tahan(Jawaban::data("{}")));
        u->rute("GET", "/work-orders", Jawaban::data("[]"));
        const auto lepas = u->server.lepasSaatKeluar();
        const auto keluar = mulaiLepas(u->klien->keluar());
        // Waits until the server holds the sign-out request, so the next call is certain to fall
        // into the time when the reply is still pending.
        QVERIFY(putarSampai([&] { return u->server.jumlahTertahan() == 1; }));
        const ApiException e = galatApi(u->klien->ambil(QStringLiteral("/work-orders")));
        QCOMPARE(e.message, QStringLiteral("Belum masuk."));
        u->server.lepasTertahan();
        QVERIFY(putarSampai([&] { return *keluar; }));
        // Asked again after the sign-out has finished: the refusal must not end along with the
        // request that caused it.
        galatApi(u->klien->ambil(QStringLiteral("/work-orders")));
        QVERIFY(u->log("/work-orders").isEmpty());
        QVERIFY(u->sesiBerakhir.empty());
    }

    void keluarTanpaKoneksiTetapMenghapus() {
        u->simpanPasangan(600);
        // The connection is dropped without a reply. Signing out must still finish without an
        // exception and delete the pair, or the user would stay signed in on this PC whenever the
        // network is down.
        u->rute("POST", "/auth/logout",
                Jawaban{200, "{}", "application/json", {}, Gangguan::putus, 0});
        tunggu(u->klien->keluar());
        QVERIFY(!u->pasangan());
        QCOMPARE(jsonDari(u->log("/auth/logout").first().badan), QJsonObject());
    }
};

// No window is needed, but sockets, timers and coroutines need the event loop of the application
// object that this main creates. The moc file is included below because the Q_OBJECT class is
// defined in a source file and not in a header.
QTEST_GUILESS_MAIN(UjiApiKlien)
#include "api_klien_test.moc"
