#pragma once
// The process's global API client (layanan::api()) against the loopback server,
// signed in, with a clock the test moves. The client is created once per
// process, so a test program holds one of these for all its tests.

#include "services/layanan.h"
#include "services/penyimpanan_token.h"
#include "services/permintaan_berjalan.h"
#include "support/tunggu.h"
#include "support/uji_api.h"

#include <QDateTime>
#include <QTest>

namespace uji {

class LayananUji : public ServerApiUji {
public:
    QDateTime sekarang = QDateTime::currentDateTime();

    // `layananPenyimpanan` keeps each test program's keyring entries apart.
    void pasang(const QString &layananPenyimpanan) {
        tunggu(layanan::siapkanLayanan(
            {server.alamat().toString(), layananPenyimpanan, [this] { return sekarang; }}));
        tunggu(layanan::api()->penyimpanan()->simpan(
            {QStringLiteral("A1"), sekarang.addYears(1), QStringLiteral("R1")}));
    }

    ApiKlien &klien() { return *layanan::api(); }

    // The server's clock `detik` from the test's clock (`sekarang`), as a PC whose clock is
    // off sees it: every reply says it in its Date, and one request has told the client
    // already. Leaving the scope sets the clocks together again.
    [[nodiscard]] auto jamServer(qint64 detik) {
        dengarJam(detik);
        return qScopeGuard([this] {
            dengarJam(0);
            server.jam = {};
        });
    }

    // A reply the client never gets: the connection is dropped (the client records the
    // server as unreachable; the header's pill says "Offline").
    static Jawaban tanpaBalasan() {
        Jawaban j;
        j.gangguan = Gangguan::putus;
        return j;
    }

    // The server answers a request of its own, as any other contact with it would: the
    // client records it as reachable again (the pill says "Online").
    void sambungLagi() {
        rute("GET", QStringLiteral("/sapa"), Jawaban::data("{}"));
        tunggu(klien().ambil(QStringLiteral("/sapa")));
    }

    // The rows of a list's first load that fails: no reply, and a refusal, each with the
    // failure text the screen shows for it (columns "gagal" and "teks").
    static void barisMuatGagal() {
        QTest::addColumn<Jawaban>("gagal");
        QTest::addColumn<QString>("teks");
        QTest::newRow("tanpa balasan")
            << tanpaBalasan() << QStringLiteral("Tidak ada koneksi ke server.");
        QTest::newRow("server sibuk") << Jawaban::galat(503, "sibuk", "Server sedang sibuk.")
                                      << QStringLiteral("Server sedang sibuk.");
    }

    // Every request has been answered and its caller has taken the answer in: what a
    // test started has landed and cannot reach the next one (`putarSampai(LayananUji::sepi)`).
    static bool sepi() { return api_klien::permintaanBerjalan() == 0; }

private:
    void dengarJam(qint64 detik) {
        server.jam = [this, detik] { return sekarang.addSecs(detik); };
        rute("GET", QStringLiteral("/jam-server"), Jawaban::data("{}"));
        tunggu(klien().ambil(QStringLiteral("/jam-server")));
    }
};

} // namespace uji
