// The profile reader, and sign-in, restore, sign-out, session end and the
// permission refresh against the loopback server through the global API client.

#include "data/api/pembaruan.h"
#include "data/api/sesi.h"
#include "data/keadaan/wo_state.h"
#include "data/ragu/jurnal_ragu.h"
#include "support/jurnal_uji.h"
#include "support/layanan_uji.h"
#include "support/uji_api.h"

#include <QJsonDocument>
#include <QRegularExpression>
#include <QTest>
#include <algorithm>
#include <memory>

using namespace uji;

// Runs the profile reader and the session functions over one API client, one loopback server and
// one keyring entry that the tests share. A test routes the replies it needs, drives the client or
// a session function, then checks the global state, the stored token pair and the requests the
// server logged. Since all of this outlives a test, init() puts it back to a known start. Overlaps
// are staged by holding a reply at the server, acting in the meantime and then releasing it. The
// metatype declarations let replies and optional texts serve as data columns.
Q_DECLARE_METATYPE(uji::Jawaban)
Q_DECLARE_METATYPE(std::optional<QString>)

namespace {

// The name the token pair is stored under. pasanganDiKeyring() opens a second store with the same
// name, so it must match the one given to pasang().
const QString layananUji = QStringLiteral("Brenvik POS uji sesi");
// What the session message says after a 426. The server's own text reaches the caller's exception
// but not this message.
const QString pesanVersiLama =
    QStringLiteral("Versi aplikasi ini sudah terlalu lama. Perbarui aplikasi untuk melanjutkan.");
// Differs from the reader's defaults on purpose of comparison: a named branch that is not the head
// office and a list of two permissions, where a bare profile gives "-", head office and no list.
const QByteArray profilKasir =
    R"({"employee":{"id":7,"name":"Sari Dewi"},"role":{"name":"Kasir"},
        "branch":{"name":"Cabang Timur","is_hq":false},"permissions":["kasir.read","kasir.create"]})";

// The user is spliced in as raw JSON, so a test can pass an incomplete profile. The three-argument
// arg() replaces all markers in one pass, so text inside an argument is not expanded again.
Jawaban jawabanMasuk(const QByteArray &user, const QString &akses = QStringLiteral("A9"),
                     const QString &refresh = QStringLiteral("R9")) {
    return Jawaban::data(
        QStringLiteral(R"({"access_token":"%1","refresh_token":"%2","expires_in":3600,"user":%3})")
            .arg(akses, refresh, QString::fromUtf8(user))
            .toUtf8());
}

// The connection breaks instead of delivering the 200, so the caller sees status 0 and the code
// "jaringan".
Jawaban putus() {
    return Jawaban{200, "{}", "application/json", {}, Gangguan::putus, 0};
}

// A marker list: found empty later, the session data was cleared; found equal, it was left alone.
QList<WorkOrder> woPenanda() {
    return {WorkOrder{.kode = QStringLiteral("WO-PENANDA"), .id = 1}};
}

// A task started now and looked at later.
struct Hasil {
    // Set last, after galat, so whoever sees it true can already read the error.
    bool selesai = false;
    std::optional<ApiException> galat;
};
// The task and the result go in as parameters, not captures: parameters live in the coroutine
// frame, while captures would die with the temporary lambda at its first suspension. The result is
// shared, so it survives whichever side finishes first. Only ApiException is recorded; another
// exception leaves selesai false, and the test waiting for it fails.
template <typename T> std::shared_ptr<Hasil> mulai(QCoro::Task<T> tugas) {
    auto hasil = std::make_shared<Hasil>();
    [](QCoro::Task<T> t, std::shared_ptr<Hasil> h) -> QCoro::Task<void> {
        try {
            co_await std::move(t);
        } catch (const ApiException &e) {
            h->galat = e;
        }
        h->selesai = true;
    }(std::move(tugas), hasil);
    return hasil;
}

} // namespace

// Slots ending in _data supply the rows for the slot of the same name. QtTest runs init() before
// each row, so one row does not inherit the state of the row before it.
class UjiSesi : public QObject {
    Q_OBJECT
    LayananUji u;

    // Unreadable JSON becomes an empty object here, so a typing mistake in a test shows up as a
    // profile without an employee rather than as a parse error.
    static Pengguna baca(const QByteArray &json) {
        return layanan::penggunaDariProfil(QJsonDocument::fromJson(json).object());
    }

    ApiKlien &klien() { return u.klien(); }
    std::optional<TokenPasangan> pasangan() { return tunggu(klien().penyimpanan()->baca()); }
    // What the keyring itself holds, not the client's memory of it.
    static std::optional<TokenPasangan> pasanganDiKeyring() {
        PenyimpananTokenAman lain(layananUji);
        return tunggu(lain.baca());
    }
    // Polls rather than reading once, because a session can end inside another call and the
    // keyring may catch up only after that call has returned.
    bool pasanganDiKeyringAda(bool ada) {
        return putarSampai([&] { return pasanganDiKeyring().has_value() == ada; });
    }
    // Leaves the pair A9/R9 and an empty work order list. A test that needs the marker orders must
    // set them again after this.
    void masuk(const QByteArray &profil = profilKasir) {
        u.rute("POST", "/auth/login", jawabanMasuk(profil));
        tunggu(layanan::masukLewatApi(QStringLiteral("budi"), QStringLiteral("rahasia")));
    }
    // Three calls at once, each answered 403.
    bool ledakan403() {
        // All three are started before the event loop turns, so they overlap. The caller must have
        // routed "/dilarang" first. A true result means the calls have ended, not that the
        // permission refresh they set off has, so callers poll for that separately.
        QList<std::shared_ptr<Hasil>> semua;
        for (int i = 0; i < 3; ++i)
            semua.append(mulai(klien().ambil(QStringLiteral("/dilarang"))));
        return putarSampai([&] {
            return std::all_of(semua.begin(), semua.end(),
                               [](const auto &h) { return h->selesai; });
        });
    }

private Q_SLOTS:
    void initTestCase() { u.pasang(layananUji); }

    void init() {
        // The keyring entry outlasts a test, so a pair left by the previous one would otherwise be
        // picked up here.
        tunggu(klien().penyimpanan()->hapus());
        sesi::penggunaAktif().setel(std::nullopt);
        layanan::pesanSesi().setel(std::nullopt);
        pembaruan::infoPembaruan().setel(std::nullopt);
        wo_state::daftarWo().setel(woPenanda());
        u.sekarang = u.sekarang.addSecs(60); // past the spacing of the permission refresh
        // keluar() replaces this route with failing replies, so the normal one is put back each
        // time.
        u.rute("POST", "/auth/logout", Jawaban::data("null"));
        // Cleared after the rest of the reset, so that request counts and first() refer to the
        // test's own traffic.
        u.server.bersihkanLog();
    }

    // The role is found by a word anywhere in the name, whatever its case, and the cashier wins
    // when both words occur: "Mekanik-Kasir" is a cashier. Other names give staf with the trimmed
    // name as the label, so "  Admin Gudang " shows as "Admin Gudang"; a null role falls back to
    // "Staf".
    void peran_data() {
        QTest::addColumn<QByteArray>("role");
        QTest::addColumn<Peran>("peran");
        QTest::addColumn<QString>("label");
        QTest::newRow("kasir huruf campur")
            << QByteArray(R"({"name":"Kepala KASIR"})") << Peran::kasir << "Kasir";
        QTest::newRow("kasir dan mekanik")
            << QByteArray(R"({"name":"Mekanik-Kasir"})") << Peran::kasir << "Kasir";
        QTest::newRow("mekanik") << QByteArray(R"({"name":"mekanik senior"})") << Peran::mekanik
                                 << "Mekanik";
        QTest::newRow("staf bernama")
            << QByteArray(R"({"name":"  Admin Gudang "})") << Peran::staf << "Admin Gudang";
        QTest::newRow("tanpa peran") << QByteArray("null") << Peran::staf << "Staf";
    }
    void peran() {
        QFETCH(QByteArray, role);
        QFETCH(Peran, peran);
        QFETCH(QString, label);
        // The role is inserted unquoted, which lets the same line carry both an object and a bare
        // null.
        const Pengguna p = baca(R"({"employee":{"id":1,"name":"X"},"role":)" + role + "}");
        QCOMPARE(p.peran, peran);
        QCOMPARE(p.labelPeran(), label);
    }

    // Whole numbers count, also when sent as text. A fraction is not rounded: 15.5 gives no id
    // instead of 15. An unusable id leaves the field empty but does not reject the profile.
    void idKaryawan_data() {
        QTest::addColumn<QByteArray>("id");
        QTest::addColumn<std::optional<qint64>>("hasil");
        QTest::newRow("angka") << QByteArray("15") << std::optional<qint64>(15);
        QTest::newRow("teks angka") << QByteArray(R"("42")") << std::optional<qint64>(42);
        QTest::newRow("real") << QByteArray("15.5") << std::optional<qint64>();
        QTest::newRow("teks huruf") << QByteArray(R"("a1")") << std::optional<qint64>();
        QTest::newRow("null") << QByteArray("null") << std::optional<qint64>();
    }
    void idKaryawan() {
        QFETCH(QByteArray, id);
        QFETCH(std::optional<qint64>, hasil);
        QCOMPARE(baca(R"({"employee":{"id":)" + id + R"(,"name":"X"}})").id, hasil);
    }

    void izinDanCabang() {
        // With no permission list every right checked is granted, and with no branch the name is
        // "-" and the head office is assumed. Initials come from the first two words, so three
        // names still give "BS".
        const Pengguna semua = baca(R"({"employee":{"name":"Budi Santoso Wijaya"}})");
        QVERIFY(!semua.izin);
        QVERIFY(semua.bisa(QStringLiteral("katalog.delete")));
        QCOMPARE(semua.cabang, QStringLiteral("-"));
        QVERIFY(semua.pusat);
        QCOMPARE(semua.inisial(), QStringLiteral("BS"));

        // An empty list is not a missing one: it grants nothing. The text "1" counts as true for
        // is_hq, and a single lower-case word gives one capital initial.
        const Pengguna kosong = baca(
            R"({"employee":{"name":"budi"},"permissions":[],"branch":{"name":"Cabang Timur","is_hq":"1"}})");
        QVERIFY(!kosong.bisa(QStringLiteral("kasir.read")));
        QCOMPARE(kosong.cabang, QStringLiteral("Cabang Timur"));
        QVERIFY(kosong.pusat);
        QCOMPARE(kosong.inisial(), QStringLiteral("B"));

        // A numeric permission is kept as its text, 12 becoming "12". A blank name is accepted and
        // simply has no initials.
        const Pengguna angka = baca(
            R"({"employee":{"name":" "},"permissions":[12,"wo.read"],"branch":{"is_hq":false}})");
        QVERIFY(angka.bisa(QStringLiteral("12")));
        QVERIFY(angka.bisa(QStringLiteral("wo.read")));
        QVERIFY(!angka.pusat);
        QCOMPARE(angka.inisial(), QString());
    }

    void tanpaKaryawanDitolak() {
        try {
            // No server takes part here: the 403 and its code are made by the reader itself, which
            // throws instead of returning a user without an employee.
            baca(R"({"role":{"name":"Kasir"}})");
            QFAIL("profil tanpa karyawan diterima");
        } catch (const ApiException &e) {
            QCOMPARE(e.status, 403);
            QCOMPARE(e.code, QStringLiteral("profil_tidak_lengkap"));
            QCOMPARE(e.message, QStringLiteral("Data karyawan tidak ditemukan. Coba masuk lagi."));
        }
    }

    void masukBerhasil() {
        // A leftover reason from an earlier session, which a successful sign-in must wipe.
        layanan::pesanSesi().setel(QStringLiteral("Sesi berakhir."));
        u.rute("POST", "/auth/login", jawabanMasuk(profilKasir));
        // The identity is trimmed before it is sent, the password is not: "  budi " arrives as
        // "budi", while " rahasia" keeps its leading space because a space may be part of a
        // password.
        tunggu(layanan::masukLewatApi(QStringLiteral("  budi "), QStringLiteral(" rahasia")));

        const std::optional<Pengguna> &p = sesi::penggunaAktif().nilai();
        QVERIFY(p);
        QCOMPARE(p->id, std::optional<qint64>(7));
        QCOMPARE(p->nama, QStringLiteral("Sari Dewi"));
        QCOMPARE(p->peran, Peran::kasir);
        QCOMPARE(p->cabang, QStringLiteral("Cabang Timur"));
        QVERIFY(!p->pusat);
        QCOMPARE(p->izin, std::optional<QSet<QString>>({"kasir.read", "kasir.create"}));
        QCOMPARE(layanan::pesanSesi().nilai(), std::nullopt);
        // init() put the marker order there, so an empty list shows that the sign-in cleared it.
        QVERIFY(wo_state::daftarWo().nilai().isEmpty());
        QCOMPARE(pasanganDiKeyring()->akses, QStringLiteral("A9"));

        const QJsonObject badan =
            QJsonDocument::fromJson(u.log("/auth/login").first().badan).object();
        QCOMPARE(badan.value("identity").toString(), QStringLiteral("budi"));
        QCOMPARE(badan.value("password").toString(), QStringLiteral(" rahasia"));
        const QJsonObject perangkat = badan.value("device").toObject();
        // The device uid is 32 lower-case hexadecimal digits.
        static const QRegularExpression hex(QStringLiteral("^[0-9a-f]{32}$"));
        QVERIFY(hex.match(perangkat.value("uid").toString()).hasMatch());
        QCOMPARE(perangkat.value("name").toString(), QStringLiteral("PC Kasir"));
        QCOMPARE(perangkat.value("platform").toString(), QStringLiteral("windows"));

        // The installation keeps its identity across sign-out and sign-in.
        tunggu(layanan::keluarDariAplikasi());
        // The log is not cleared in between, so first() above was the first sign-in and last()
        // below is this one.
        masuk();
        QCOMPARE(QJsonDocument::fromJson(u.log("/auth/login").last().badan)
                     .object()
                     .value("device")
                     .toObject()
                     .value("uid"),
                 perangkat.value("uid"));
    }

    // Each row gives the reply to the sign-in, the error the caller must see, the session message
    // left behind and the number of sign-out requests sent. An ordinary refusal speaks through the
    // exception alone and leaves the session message unset.
    void masukDitolak_data() {
        QTest::addColumn<Jawaban>("jawaban");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("kode");
        QTest::addColumn<QString>("pesan"); // empty: the transport's own words
        QTest::addColumn<std::optional<QString>>("pesanSesi");
        QTest::addColumn<int>("logout");
        const std::optional<QString> tanpa;
        QTest::newRow("validasi") << Jawaban::galat(422, "validation_error",
                                                    "Nomor HP atau username wajib diisi.")
                                  << 422 << "validation_error"
                                  << "Nomor HP atau username wajib diisi." << tanpa << 0;
        QTest::newRow("kata sandi salah")
            << Jawaban::galat(401, "invalid_credentials", "Kata sandi salah.") << 401
            << "invalid_credentials"
            << "Kata sandi salah." << tanpa << 0;
        QTest::newRow("akun nonaktif")
            << Jawaban::galat(403, "account_inactive", "Akun Anda nonaktif.") << 403
            << "account_inactive"
            << "Akun Anda nonaktif." << tanpa << 0;
        QTest::newRow("tenant diblokir")
            << Jawaban::galat(403, "tenant_blocked", "Bengkel diblokir.") << 403 << "tenant_blocked"
            << "Bengkel diblokir." << tanpa << 0;
        QTest::newRow("versi lama")
            << Jawaban::galat(426, "upgrade_required", "Perbarui ke 1.1.0.") << 426
            << "upgrade_required"
            << "Perbarui ke 1.1.0." << std::optional<QString>(pesanVersiLama) << 0;
        // The server accepted this sign-in and issued a token; it is the profile that is refused.
        // The token therefore has to be revoked, hence the one sign-out request in this row.
        QTest::newRow("tanpa karyawan")
            << jawabanMasuk(R"({"role":{"name":"Kasir"}})") << 403 << "profil_tidak_lengkap"
            << "Data karyawan tidak ditemukan. Coba masuk lagi." << tanpa << 1;
        // No reply means no HTTP status, so the status is 0.
        QTest::newRow("tanpa koneksi") << putus() << 0 << "jaringan" << QString() << tanpa << 0;
    }
    void masukDitolak() {
        QFETCH(Jawaban, jawaban);
        QFETCH(int, status);
        QFETCH(QString, kode);
        QFETCH(QString, pesan);
        QFETCH(std::optional<QString>, pesanSesi);
        QFETCH(int, logout);
        u.rute("POST", "/auth/login", jawaban);

        const ApiException e =
            galatApi(layanan::masukLewatApi(QStringLiteral("budi"), QStringLiteral("x")));
        QCOMPARE(e.status, status);
        QCOMPARE(e.code, kode);
        // What follows this prefix comes from the network layer, so only the beginning is
        // compared.
        if (pesan.isEmpty())
            QVERIFY(e.message.startsWith(QStringLiteral("Tidak bisa terhubung ke server: ")));
        else
            QCOMPARE(e.message, pesan);
        QVERIFY(!sesi::penggunaAktif().nilai());
        QVERIFY(!pasangan());
        QVERIFY(!pasanganDiKeyring());
        QCOMPARE(layanan::pesanSesi().nilai(), pesanSesi);
        // Only the outdated version ends a session here; it also clears the data.
        QCOMPARE(pembaruan::infoPembaruan().nilai().has_value(), status == 426);
        QCOMPARE(wo_state::daftarWo().nilai().isEmpty(), status == 426);
        QCOMPARE(u.log("/auth/logout").size(), logout);
        // The sign-out carries the token from the refused reply, although no pair may remain in
        // the store.
        if (logout)
            QCOMPARE(u.log("/auth/logout").first().headerNilai("Authorization"),
                     QByteArray("Bearer A9"));
        QVERIFY(u.log("/me").isEmpty()); // a 403 at sign-in is no permission change
    }

    // Only a token the server rejects costs the stored pair. A lost connection, an incomplete or
    // misshapen profile and an outdated version also leave nobody signed in, but keep the pair for
    // a later restore. Of the failures, the rejected token and the outdated version are the two
    // that leave a message.
    void pulihkan_data() {
        QTest::addColumn<Jawaban>("me");
        QTest::addColumn<int>("detikBerlaku");
        QTest::addColumn<bool>("masuk");
        QTest::addColumn<bool>("pasanganTetap");
        QTest::addColumn<std::optional<QString>>("pesan");
        const std::optional<QString> tanpa;
        QTest::newRow("profil") << Jawaban::data(profilKasir) << 600 << true << true << tanpa;
        // Zero seconds puts the expiry at the present moment of the test clock, so the pair must
        // be renewed before the profile can be fetched.
        QTest::newRow("token kedaluwarsa")
            << Jawaban::data(profilKasir) << 0 << true << true << tanpa;
        QTest::newRow("token ditolak")
            << Jawaban::galat(401, "token_invalid", "Sesi Anda berakhir.") << 600 << false << false
            << std::optional<QString>("Sesi Anda berakhir.");
        QTest::newRow("tanpa koneksi") << putus() << 600 << false << true << tanpa;
        QTest::newRow("tanpa karyawan")
            << Jawaban::data(R"({"role":{"name":"Kasir"}})") << 600 << false << true << tanpa;
        QTest::newRow("bukan objek") << Jawaban::data("[]") << 600 << false << true << tanpa;
        QTest::newRow("versi lama") << Jawaban::galat(426, "upgrade_required", "Perbarui.") << 600
                                    << false << true << std::optional<QString>(pesanVersiLama);
    }
    void pulihkan() {
        QFETCH(Jawaban, me);
        QFETCH(int, detikBerlaku);
        QFETCH(bool, masuk);
        QFETCH(bool, pasanganTetap);
        QFETCH(std::optional<QString>, pesan);
        // Plants the pair directly in the client's store, as an earlier run would have left it.
        tunggu(klien().penyimpanan()->simpan(
            {QStringLiteral("A1"), u.sekarang.addSecs(detikBerlaku), QStringLiteral("R1")}));
        u.rute("POST", "/auth/refresh", KlienUji::jawabanSegarkan());
        u.rute("GET", "/me", me);
        QObject konteks;
        QList<bool> siap;
        // Records each change of the ready flag. It must drop once and rise once in every row,
        // failures included, or the application would stay waiting after a failed restore.
        layanan::aplikasiSiap().dengar(&konteks,
                                       [&] { siap.append(layanan::aplikasiSiap().nilai()); });

        tunggu(layanan::pulihkanSesi());
        QCOMPARE(siap, QList<bool>({false, true}));
        QCOMPARE(sesi::penggunaAktif().nilai().has_value(), masuk);
        QCOMPARE(layanan::pesanSesi().nilai(), pesan);
        QVERIFY(pasanganDiKeyringAda(pasanganTetap));
        // An expired pair costs exactly one refresh, and "/me" then carries the renewed A2. A pair
        // good for 600 seconds goes out unchanged as A1.
        QCOMPARE(u.log("/auth/refresh").size(), detikBerlaku == 0 ? 1 : 0);
        QCOMPARE(u.log("/me").first().headerNilai("Authorization"),
                 detikBerlaku == 0 ? QByteArray("Bearer A2") : QByteArray("Bearer A1"));
    }

    // init() has erased the pair, so the restore has nothing to do: the ready flag does not even
    // flicker and no request is sent.
    void pulihkanTanpaPasangan() {
        QObject konteks;
        int berubah = 0;
        layanan::aplikasiSiap().dengar(&konteks, [&] { ++berubah; });
        tunggu(layanan::pulihkanSesi());
        QCOMPARE(berubah, 0);
        QVERIFY(u.server.log().isEmpty());
        QVERIFY(!sesi::penggunaAktif().nilai());
    }

    // The error code decides, not the status alone: 401 "token_invalid" ends the session while 401
    // "unauthorized" does not, and 403 goes both ways as well. A 426 ends the session but keeps
    // the pair, since the token itself was not refused.
    void sesiBerakhir_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("kode");
        QTest::addColumn<bool>("berakhir");
        QTest::addColumn<bool>("pasanganTetap");
        QTest::newRow("401 token_invalid") << 401 << "token_invalid" << true << false;
        QTest::newRow("403 token_expired") << 403 << "token_expired" << true << false;
        QTest::newRow("401 device_revoked") << 401 << "device_revoked" << true << false;
        QTest::newRow("403 token_reused") << 403 << "token_reused" << true << false;
        QTest::newRow("401 account_inactive") << 401 << "account_inactive" << true << false;
        QTest::newRow("403 tenant_blocked") << 403 << "tenant_blocked" << true << false;
        QTest::newRow("426") << 426 << "upgrade_required" << true << true;
        QTest::newRow("403 lain") << 403 << "forbidden" << false << true;
        QTest::newRow("401 lain") << 401 << "unauthorized" << false << true;
        QTest::newRow("500") << 500 << "server_error" << false << true;
    }
    void sesiBerakhir() {
        QFETCH(int, status);
        QFETCH(QString, kode);
        QFETCH(bool, berakhir);
        QFETCH(bool, pasanganTetap);
        masuk();
        // Set after the sign-in, which empties the list; otherwise the check for cleared data
        // would prove nothing.
        wo_state::daftarWo().setel(woPenanda());
        // A 403 that does not end the session sets off a permission refresh. It gets the same
        // profile back, so nothing changes under the checks below.
        u.rute("GET", "/me", Jawaban::data(profilKasir));
        u.rute("GET", "/x", Jawaban::galat(status, kode, "Pesan server."));

        QCOMPARE(galatApi(klien().ambil(QStringLiteral("/x"))).code, kode);
        QCOMPARE(sesi::penggunaAktif().nilai().has_value(), !berakhir);
        QCOMPARE(wo_state::daftarWo().nilai().isEmpty(), berakhir);
        // Three outcomes: no message while the session goes on, the fixed text for an outdated
        // version, and the server's own words for the other endings.
        const std::optional<QString> pesan = !berakhir ? std::nullopt
                                             : status == 426
                                                 ? std::optional<QString>(pesanVersiLama)
                                                 : std::optional<QString>("Pesan server.");
        QCOMPARE(layanan::pesanSesi().nilai(), pesan);
        // init() removed any update information, so the 426 has to supply the mandatory notice
        // without details.
        QCOMPARE(pembaruan::infoPembaruan().nilai(),
                 status == 426 ? std::optional<InfoPembaruan>(InfoPembaruan::wajibTanpaRincian())
                               : std::nullopt);
        QVERIFY(pasanganDiKeyringAda(pasanganTetap));
    }

    // A refresh whose reply was lost ends the session with the reason (its token may be
    // spent), and what the journal holds in doubt stays, on disk too, for the next sign-in.
    void segarkanTanpaJawabanMenjagaJurnal() {
        jurnalKosong();
        masuk();
        const QString id = jurnal_ragu::catat(
            QStringLiteral("uang_muka"), QJsonObject{{"amount", 200000}}, klien().sekarangServer(),
            QStringLiteral("Uang muka Rp 200.000 · Pak Joko"));
        jurnal_ragu::lepas(id);
        // The sign-in granted 3600 seconds, so this step lands exactly on the expiry and the next
        // call has to refresh first.
        u.sekarang = u.sekarang.addSecs(3600); // the pair has expired
        u.rute("POST", "/auth/refresh", putus());

        galatApi(klien().ambil(QStringLiteral("/x")));
        QVERIFY(!sesi::penggunaAktif().nilai());
        QCOMPARE(layanan::pesanSesi().nilai(), std::optional<QString>(teksSesiTakDiperpanjang));
        QVERIFY(pasanganDiKeyringAda(false));
        // The lost refresh is not tried a second time.
        QCOMPARE(u.log("/auth/refresh").size(), 1);
        prosesBaru();
        QCOMPARE(jurnal_ragu::semua().nilai().size(), 1);
        QCOMPARE(jurnal_ragu::semua().nilai().first().id, id);
        QVERIFY(!jurnal_ragu::semua().nilai().first().belumTercatat);
    }

    void versiLamaMenjagaInfoWajib() {
        // Details already known must survive the 426. Replacing them with the bare notice seen in
        // sesiBerakhir() would lose the version and the release note.
        const InfoPembaruan ada{.latest = QStringLiteral("1.1.0"),
                                .wajib = true,
                                .tersedia = true,
                                .catatan = QStringLiteral("Perbaikan kasir")};
        pembaruan::infoPembaruan().setel(ada);
        masuk();
        u.rute("GET", "/x", Jawaban::galat(426, "upgrade_required", "Perbarui."));
        galatApi(klien().ambil(QStringLiteral("/x")));
        QCOMPARE(pembaruan::infoPembaruan().nilai(), std::optional<InfoPembaruan>(ada));
        QVERIFY(!sesi::penggunaAktif().nilai());
    }

    // The sign-out must end the same way whether the server confirms it, cannot be reached or says
    // the session is already dead.
    void keluar_data() {
        QTest::addColumn<Jawaban>("logout");
        QTest::newRow("daring") << Jawaban::data("null");
        QTest::newRow("tanpa koneksi") << putus();
        QTest::newRow("sesi sudah mati") << Jawaban::galat(401, "token_invalid", "Sesi berakhir.");
    }
    void keluar() {
        QFETCH(Jawaban, logout);
        masuk();
        wo_state::daftarWo().setel(woPenanda());
        u.rute("POST", "/auth/logout", logout);

        tunggu(layanan::keluarDariAplikasi());
        QVERIFY(!sesi::penggunaAktif().nilai());
        // In the third row the reply to the sign-out is itself "token_invalid". A sign-out the
        // user asked for must not turn into a session end with a reason.
        QCOMPARE(layanan::pesanSesi().nilai(), std::nullopt);
        QVERIFY(wo_state::daftarWo().nilai().isEmpty());
        QVERIFY(!pasangan());
        QVERIFY(!pasanganDiKeyring());
        QCOMPARE(u.log("/auth/logout").first().headerNilai("Authorization"),
                 QByteArray("Bearer A9"));

        // Signed out, nothing reaches the server any more.
        u.server.bersihkanLog();
        // The refusal comes from the client: the message is its own and the server log stays
        // empty.
        const ApiException e =
            galatApi(klien().ambil(QStringLiteral("/sales"), "POST", QJsonValue(QJsonObject{})));
        QCOMPARE(e.message, QStringLiteral("Belum masuk."));
        QVERIFY(u.server.log().isEmpty());
    }

    // The refresh was on the wire when the user signed out: its new pair is
    // stored nowhere and the call it served is not sent again.
    void keluarSaatSegarkan() {
        masuk();
        // An expired token makes the client refresh and, normally, send the call again. Holding
        // the refresh reply opens the gap in which the user signs out.
        u.rute("GET", "/x", Jawaban::galat(401, "token_expired", "Kedaluwarsa."));
        u.rute("POST", "/auth/refresh", LayananUji::tahan(KlienUji::jawabanSegarkan()));
        const auto lepas = u.server.lepasSaatKeluar();
        const auto x = mulai(klien().ambil(QStringLiteral("/x")));
        // Wait until the refresh has reached the server; signing out earlier would not test the
        // overlap.
        QVERIFY(putarSampai([&] { return u.server.jumlahTertahan() == 1; }));

        tunggu(layanan::keluarDariAplikasi());
        // The sign-out finished without waiting for the held refresh.
        QVERIFY(!x->selesai);
        u.server.lepasTertahan();
        QVERIFY(putarSampai([&] { return x->selesai; }));
        QCOMPARE(x->galat->message, QStringLiteral("Belum masuk."));
        // Only the first attempt is in the log, so the late pair did not cause a resend.
        QCOMPARE(u.log("/x").size(), 1);
        QVERIFY(!pasangan());
        QVERIFY(!pasanganDiKeyring());
        QVERIFY(!sesi::penggunaAktif().nilai());
        QCOMPARE(layanan::pesanSesi().nilai(), std::nullopt);
    }

    // The next session's callers start a refresh of their own rather than
    // wait for one that belongs to the session signed out of.
    void sesiBaruTidakMenungguSegarkanLama() {
        masuk();
        u.rute("GET", "/x", Jawaban::galat(401, "token_expired", "Kedaluwarsa."));
        u.rute("POST", "/auth/refresh", LayananUji::tahan(KlienUji::jawabanSegarkan()));
        const auto lepas = u.server.lepasSaatKeluar();
        // This call belongs to the first session and hangs on the held refresh until the release
        // near the end.
        const auto lama = mulai(klien().ambil(QStringLiteral("/x")));
        QVERIFY(putarSampai([&] { return u.server.jumlahTertahan() == 1; }));
        tunggu(layanan::keluarDariAplikasi());

        // A pair that expires at once: the first call of the new session refreshes.
        u.rute("POST", "/auth/login",
               Jawaban::data(R"({"access_token":"A10","refresh_token":"R10","expires_in":0,
                                 "user":{"employee":{"id":8,"name":"Rina"}}})"));
        tunggu(layanan::masukLewatApi(QStringLiteral("rina"), QStringLiteral("x")));
        // Replaces the held route, so the new session's refresh is answered at once with A11 while
        // the old one is still waiting.
        u.rute("POST", "/auth/refresh", KlienUji::jawabanSegarkan(QStringLiteral("A11")));
        u.rute("GET", "/y", Jawaban::data("5"));
        // The old refresh stays unanswered: a call that waited for it would never end.
        QCOMPARE(tunggu(klien().ambil(QStringLiteral("/y"))).toInt(), 5);
        // A11 and not the A10 from the sign-in: the call went out only after a refresh of its own.
        QCOMPARE(u.log("/y").first().headerNilai("Authorization"), QByteArray("Bearer A11"));
        QVERIFY(!lama->selesai);

        // Its late pair replaces nothing.
        u.server.lepasTertahan();
        QVERIFY(putarSampai([&] { return lama->selesai; }));
        QCOMPARE(lama->galat->message, QStringLiteral("Belum masuk."));
        // The old refresh has been answered by now, yet the stored pair is still the new
        // session's.
        QCOMPARE(pasangan()->akses, QStringLiteral("A11"));
    }

    // The sign-in reply came after a sign-out: nobody is signed in, no pair.
    void keluarSaatMasuk() {
        u.rute("POST", "/auth/login", LayananUji::tahan(jawabanMasuk(profilKasir)));
        const auto lepas = u.server.lepasSaatKeluar();
        // Started but not awaited, so that the sign-out can run while the server holds the reply.
        const auto m = mulai(layanan::masukLewatApi(QStringLiteral("budi"), QStringLiteral("x")));
        QVERIFY(putarSampai([&] { return u.server.jumlahTertahan() == 1; }));

        tunggu(layanan::keluarDariAplikasi());
        QVERIFY(!m->selesai);
        u.server.lepasTertahan();
        QVERIFY(putarSampai([&] { return m->selesai; }));
        // The held reply was a successful one, so this error comes from the application noticing
        // the sign-out, not from the server.
        QCOMPARE(m->galat->code, QStringLiteral("masuk_dibatalkan"));
        QVERIFY(!sesi::penggunaAktif().nilai());
        QVERIFY(!pasangan());
        QVERIFY(!pasanganDiKeyring());
    }

    // Signing out revokes the token, so a call still on the wire comes back
    // "token_invalid": that answer belongs to the old session and must not
    // end the one signed in since.
    void jawabanSesiLamaTidakMengakhiriSesiBaru() {
        masuk();
        u.rute("GET", "/lambat",
               LayananUji::tahan(Jawaban::galat(401, "token_invalid", "Token dicabut.")));
        const auto lepas = u.server.lepasSaatKeluar();
        // Sent with the first session's token and answered only after the second user has signed
        // in.
        const auto lambat = mulai(klien().ambil(QStringLiteral("/lambat")));
        QVERIFY(putarSampai([&] { return u.server.jumlahTertahan() == 1; }));
        tunggu(layanan::keluarDariAplikasi());
        u.rute("POST", "/auth/login",
               jawabanMasuk(R"({"employee":{"id":8,"name":"Rina"}})", QStringLiteral("A10"),
                            QStringLiteral("R10")));
        tunggu(layanan::masukLewatApi(QStringLiteral("rina"), QStringLiteral("x")));

        QVERIFY(!lambat->selesai);
        u.server.lepasTertahan();
        QVERIFY(putarSampai([&] { return lambat->selesai; }));
        // The caller still receives the server's error as it came; only its effect on the session
        // is dropped.
        QCOMPARE(lambat->galat->code, QStringLiteral("token_invalid"));
        QCOMPARE(sesi::penggunaAktif().nilai()->id, std::optional<qint64>(8));
        QCOMPARE(layanan::pesanSesi().nilai(), std::nullopt);
        QCOMPARE(pasangan()->akses, QStringLiteral("A10"));
        // Both the client's view and the keyring must hold the second user's pair, since a wrongly
        // ended session would have erased it.
        QCOMPARE(pasanganDiKeyring()->akses, QStringLiteral("A10"));
    }

    void izinDisegarkanPaling15Detik() {
        masuk();
        u.rute("GET", "/dilarang", Jawaban::galat(403, "forbidden", "Tidak boleh."));
        // Only the permissions are taken over; the rest stays the signed-in user's.
        u.rute("GET", "/me",
               Jawaban::data(R"({"employee":{"id":7,"name":"Nama Lain"},"role":{"name":"Mekanik"},
                                "permissions":["kasir.read","wo.read"]})"));

        // Three refusals at once must lead to a single "/me", as the count below shows.
        QVERIFY(ledakan403());
        // The refresh runs apart from the refused calls and may finish after them, so its effect
        // is polled for.
        QVERIFY(putarSampai([] { return sesi::bisaIzin(QStringLiteral("wo.read")); }));
        QCOMPARE(u.log("/me").size(), 1);
        const Pengguna p = *sesi::penggunaAktif().nilai();
        // The new list replaces the old one instead of being merged with it: "wo.read" is gained
        // and "kasir.create" is lost.
        QVERIFY(!p.bisa(QStringLiteral("kasir.create")));
        QCOMPARE(p.nama, QStringLiteral("Sari Dewi"));
        QCOMPARE(p.peran, Peran::kasir);
        QCOMPARE(p.cabang, QStringLiteral("Cabang Timur"));

        // Ten seconds after the first refresh is still inside the 15-second spacing, so this burst
        // must not ask again.
        u.sekarang = u.sekarang.addSecs(10);
        QVERIFY(ledakan403());
        // Showing that no request comes means waiting out the whole limit, so a limit is given
        // explicitly here.
        QVERIFY(!putarSampai([&] { return u.log("/me").size() > 1; }, 300));

        // 10 + 6 = 16 seconds since the first refresh, just past the spacing, so one more request
        // is due.
        u.sekarang = u.sekarang.addSecs(6);
        QVERIFY(ledakan403());
        QVERIFY(putarSampai([&] { return u.log("/me").size() == 2; }));
    }

    // Replies that must leave the user alone. Employee 99 is not the signed-in 7; the same
    // permissions in another order are an equal set; a missing list keeps the two permissions
    // held, although the profile reader alone would take it as unrestricted. The rest are unusable
    // profiles and errors.
    void izinTidakBerubah_data() {
        QTest::addColumn<Jawaban>("me");
        QTest::newRow("karyawan lain")
            << Jawaban::data(R"({"employee":{"id":99,"name":"X"},"permissions":["wo.read"]})");
        QTest::newRow("urutan lain") << Jawaban::data(
            R"({"employee":{"id":7,"name":"X"},"permissions":["kasir.create","kasir.read"]})");
        QTest::newRow("tanpa daftar") << Jawaban::data(R"({"employee":{"id":7,"name":"X"}})");
        QTest::newRow("tanpa karyawan") << Jawaban::data(R"({"permissions":["wo.read"]})");
        QTest::newRow("bukan objek") << Jawaban::data("[]");
        QTest::newRow("galat server") << Jawaban::galat(500, "galat", "Rusak.");
        QTest::newRow("ditolak lagi") << Jawaban::galat(403, "forbidden", "Tidak boleh.");
    }
    void izinTidakBerubah() {
        QFETCH(Jawaban, me);
        masuk();
        u.rute("GET", "/me", me);
        const Pengguna sebelum = *sesi::penggunaAktif().nilai();
        QObject konteks;
        int berubah = 0;
        // Counts notifications as well as comparing values, because listeners should not be woken
        // when nothing has changed.
        sesi::penggunaAktif().dengar(&konteks, [&] { ++berubah; });

        // An exception would surface here and fail the test, so the error rows also show that the
        // refresh keeps its failures to itself.
        tunggu(layanan::segarkanIzin());
        QCOMPARE(u.log("/me").size(), 1); // a 403 to "/me" itself starts no second one
        QCOMPARE(berubah, 0);
        QCOMPARE(*sesi::penggunaAktif().nilai(), sebelum);
    }

    void izinSetelahKeluarTidakMengubah() {
        masuk();
        u.rute("GET", "/me",
               LayananUji::tahan(Jawaban::data(
                   R"({"employee":{"id":7,"name":"X"},"permissions":["wo.read"]})")));
        const auto lepas = u.server.lepasSaatKeluar();
        // The refresh is on its way when the user signs out. Its reply names the same employee 7,
        // so a match on the id must not bring that user back.
        const auto segarkan = mulai(layanan::segarkanIzin());
        QVERIFY(putarSampai([&] { return u.server.jumlahTertahan() == 1; }));
        tunggu(layanan::keluarDariAplikasi());
        u.server.lepasTertahan();
        QVERIFY(putarSampai([&] { return segarkan->selesai; }));
        QVERIFY(!sesi::penggunaAktif().nilai());
    }

    void bisaIzin() {
        // With nobody signed in there is no list to check against, and the answer is yes. After
        // the sign-in the profile's own list decides.
        QVERIFY(sesi::bisaIzin(QStringLiteral("katalog.delete"))); // nobody signed in
        masuk();
        QVERIFY(sesi::bisaIzin(QStringLiteral("kasir.read")));
        QVERIFY(!sesi::bisaIzin(QStringLiteral("katalog.delete")));
    }

    void modeDesainDitolakBilaAdaKlien() {
        try {
            // The counterpart of the design mode tests: with a client installed, the sign-in
            // without credentials is refused.
            layanan::masukModeDesain();
            QFAIL("masuk mode desain diterima padahal ada klien API");
        } catch (const ApiException &e) {
            QCOMPARE(e.code, QStringLiteral("mode_desain_ditolak"));
        }
        QVERIFY(!sesi::penggunaAktif().nilai());
        // The marker orders are untouched, so the refusal came before any sample data was loaded.
        QCOMPARE(wo_state::daftarWo().nilai(), woPenanda());
    }
};

// Runs on a QCoreApplication: there is an event loop for the network and the coroutines, but no
// display is needed. The class is declared in this source file, so its moc output has to be
// included below.
QTEST_GUILESS_MAIN(UjiSesi)
#include "sesi_test.moc"
