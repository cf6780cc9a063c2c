// The announcements: the item reader, one poll against the loopback server, the
// polling and its stop, and the dismissal kept on this machine across restarts.

#include "data/api/pengumuman_api.h"
#include "support/layanan_uji.h"
#include "utils/json_baca.h"

#include <QJsonDocument>
#include <QSettings>
#include <QTest>

using namespace uji;
using namespace std::chrono_literals;

// Lets a whole announcement travel through a data column as the expected result.
Q_DECLARE_METATYPE(Pengumuman)

namespace {

const QString jalurPengumuman = QStringLiteral("/announcements");
// The key under which the closed announcements are stored. The tests read and write it directly,
// past the code under test, so it has to match the name used there.
const QString kunciSimpan = QStringLiteral("pengumuman_ditutup");

// Opens the store anew for each use, so the tests read what was written and not what memory holds.
// QSettings cannot be copied, so it has to be returned straight from its constructor.
QSettings pengaturanMesin() {
    return QSettings(QStringLiteral("Brenvik"), QStringLiteral("BrenvikPOS"));
}

QStringList kunciTersimpan() {
    return pengaturanMesin().value(kunciSimpan).toStringList();
}

// The body stays empty and the level at its default. The default version of 1 gives the dismissal
// key "id_1".
Pengumuman pengumuman(qint64 id, qint64 versi = 1) {
    return {.id = id, .judul = QStringLiteral("Pengumuman %1").arg(id), .versi = versi};
}

// Writes only the fields that pengumuman() sets. The reader fills in the rest, so the result
// equals the original and whole lists can be compared. The title goes in raw: a quote in it would
// break the JSON, and a %3 would be replaced by the version.
QByteArray json(const Pengumuman &p) {
    return QStringLiteral(R"({"id":%1,"title":"%2","version":%3})")
        .arg(p.id)
        .arg(p.judul)
        .arg(p.versi)
        .toUtf8();
}

// The ids left after the closed announcements are taken out, in the order of the list.
QList<qint64> idTampil() {
    QList<qint64> id;
    for (const Pengumuman &p : pengumuman_api::pengumumanTampil())
        id.append(p.id);
    return id;
}

} // namespace

// The list, the closed keys, the settings and the timer belong to pengumuman_api and outlive a
// test, and the closed keys are also stored on the machine. init puts all of them back, so each
// test starts as on a fresh machine.
class UjiPengumumanApi : public QObject {
    Q_OBJECT
    LayananUji u;

    // A poll that has been answered and read.
    void poll() { tunggu(pengumuman_api::muatPengumuman()); }
    // Replaces the answer for the polls that follow, so a test can change what the server says
    // while polling goes on.
    void jawab(const QByteArray &data) { u.rute("GET", jalurPengumuman, Jawaban::data(data)); }
    qsizetype jumlahPermintaan() const { return u.log(jalurPengumuman).size(); }
    // After a stop no timer goes on asking: once a poll in flight has reached the server,
    // several periods pass with no request.
    void tanpaPollLagi() {
        // Requests already on their way have to land before the count is taken, or one of them
        // would look like a new poll.
        QVERIFY(putarSampai(LayananUji::sepi));
        const qsizetype sesudahBerhenti = jumlahPermintaan();
        // Three periods of the 150 ms that the callers set. With a longer period the wait would
        // pass without proving anything.
        QTest::qWait(450);
        QCOMPARE(jumlahPermintaan(), sesudahBerhenti);
    }

private Q_SLOTS:
    void initTestCase() { u.pasang(QStringLiteral("Brenvik POS uji pengumuman_api")); }

    // The order matters: polling stops first, so that no late answer refills what is cleared next,
    // and the log is emptied last. The closed keys go from memory and from the store, since the
    // next start reads the stored ones back.
    void init() {
        pengumuman_api::hentikanPemantauanPengumuman();
        // Polls the last test's timer sent land here, not in this test's log.
        QVERIFY(putarSampai(LayananUji::sepi));
        pengumuman_api::pengumumanDitutup().setel({});
        pengaturanMesin().remove(kunciSimpan);
        pengumuman_api::aturPengaturan({});
        u.server.bersihkanLog();
    }

    // Some tests end with polling still on, and after the last one no init follows to stop it.
    void cleanupTestCase() { pengumuman_api::hentikanPemantauanPengumuman(); }

    void bacaItem_data() {
        QTest::addColumn<QByteArray>("item");
        QTest::addColumn<bool>("terbaca");
        QTest::addColumn<Pengumuman>("hasil");
        QTest::addColumn<QString>("kunci");
        // The body is trimmed at both ends, and the key that remembers a dismissal joins id and
        // version: "12_3".
        QTest::newRow("lengkap")
            << QByteArray(
                   R"({"id":12,"title":"Libur","body":"  Toko tutup.\n ","level":"penting","version":3})")
            << true
            << Pengumuman{12, QStringLiteral("Libur"), QStringLiteral("Toko tutup."),
                          TingkatPengumuman::penting, 3}
            << QStringLiteral("12_3");
        QTest::newRow("paling sedikit: judul kosong, info, versi 0")
            << QByteArray(R"({"id":5})") << true << Pengumuman{.id = 5} << QStringLiteral("5_0");
        // Fractions are cut, not rounded, and the key is made from the cut numbers: 12.9 and 3.7
        // give "12_3".
        QTest::newRow("bilangan real dipotong")
            << QByteArray(R"({"id":12.9,"version":3.7,"level":"peringatan"})") << true
            << Pengumuman{.id = 12, .tingkat = TingkatPengumuman::peringatan, .versi = 3}
            << QStringLiteral("12_3");
        // A number as the title is turned into text, and a body of nothing but spaces counts as
        // empty.
        QTest::newRow("judul angka, isi kosong")
            << QByteArray(R"({"id":1,"title":2026,"body":"   "})") << true
            << Pengumuman{.id = 1, .judul = QStringLiteral("2026")} << QStringLiteral("1_0");
        // Levels are matched exactly, including case. Anything unknown falls back to info, so a
        // level added on the server later does not hide the announcement.
        QTest::newRow("tingkat huruf besar dan bukan teks: info")
            << QByteArray(R"({"id":2,"level":"PENTING"})") << true << Pengumuman{.id = 2}
            << QStringLiteral("2_0");
        QTest::newRow("tingkat angka: info") << QByteArray(R"({"id":2,"level":3})") << true
                                             << Pengumuman{.id = 2} << QStringLiteral("2_0");
        QTest::newRow("tanpa id") << QByteArray(R"({"title":"x"})") << false << Pengumuman{}
                                  << QString();
        QTest::newRow("id teks") << QByteArray(R"({"id":"12"})") << false << Pengumuman{}
                                 << QString();
        // A body or a version of the wrong type refuses the item, where a title or level would be
        // tolerated. The text "2" is not converted: the version is part of the dismissal key.
        QTest::newRow("isi bukan teks")
            << QByteArray(R"({"id":1,"body":5})") << false << Pengumuman{} << QString();
        QTest::newRow("versi bukan angka")
            << QByteArray(R"({"id":1,"version":"2"})") << false << Pengumuman{} << QString();
    }
    void bacaItem() {
        QFETCH(QByteArray, item);
        QFETCH(bool, terbaca);
        QFETCH(Pengumuman, hasil);
        QFETCH(QString, kunci);
        const QJsonObject o = QJsonDocument::fromJson(item).object();
        if (!terbaca) {
            QVERIFY_THROWS_EXCEPTION(GalatBaca, Pengumuman::dariJson(o));
            // A refused row has only a placeholder as its result, so nothing after this applies to
            // it.
            return;
        }
        const Pengumuman p = Pengumuman::dariJson(o);
        QCOMPARE(p.id, hasil.id);
        QCOMPARE(p.judul, hasil.judul);
        QCOMPARE(p.isi, hasil.isi);
        QCOMPARE(p.tingkat, hasil.tingkat);
        QCOMPARE(p.versi, hasil.versi);
        QCOMPARE(p.kunciTutup(), kunci);
    }

    // Entries that are not objects are skipped, and the others keep the server's order. The
    // request carries no Authorization header, so the poll does not depend on anyone being signed
    // in.
    void pollMengisiDaftarTanpaToken() {
        jawab("[" + json(pengumuman(3)) + R"(,"bukan objek",7,)" + json(pengumuman(1)) + "]");
        poll();
        QCOMPARE(pengumuman_api::daftarPengumuman().nilai(),
                 (QList<Pengumuman>{pengumuman(3), pengumuman(1)}));
        const QList<PermintaanTercatat> log = u.log(jalurPengumuman);
        QCOMPARE(log.size(), 1);
        QVERIFY(log.first().headerNilai("Authorization").isEmpty());
    }

    void pollGagalMembiarkanDaftar_data() {
        QTest::addColumn<Jawaban>("jawaban");
        // An object without an id fails the whole poll, unlike the entries that are not objects.
        // The readable announcement 9 beside it must not reach the list either.
        QTest::newRow("satu item tanpa id")
            << Jawaban::data("[" + json(pengumuman(9)) + R"(,{"title":"tanpa id"}])");
        QTest::newRow("data bukan daftar") << Jawaban::data(R"({"rows":[]})");
        QTest::newRow("tanpa data") << Jawaban::json(200, R"({"message":"ok"})");
        QTest::newRow("galat server")
            << Jawaban::galat(500, QStringLiteral("galat"), QStringLiteral("Server sibuk."));
        Jawaban putus;
        putus.gangguan = Gangguan::putus;
        QTest::newRow("koneksi putus") << putus;
        QTest::newRow("bukan json") << Jawaban::json(200, "<html>");
    }
    // The first poll fills the list, so a failure that emptied it would be seen. What the user is
    // reading stays until a poll succeeds.
    void pollGagalMembiarkanDaftar() {
        QFETCH(Jawaban, jawaban);
        jawab("[" + json(pengumuman(1)) + "]");
        poll();
        u.rute("GET", jalurPengumuman, jawaban);
        poll(); // never fails
        QCOMPARE(pengumuman_api::daftarPengumuman().nilai(), QList<Pengumuman>{pengumuman(1)});
    }

    void pemantauanBerulangLaluBerhenti() {
        pengumuman_api::aturPengaturan({.selang = 150ms});
        jawab("[" + json(pengumuman(4)) + "]");
        pengumuman_api::mulaiPemantauanPengumuman();
        QCOMPARE(jumlahPermintaan(), 0); // the first poll is under way, not done
        QVERIFY(putarSampai([&] { return !pengumuman_api::daftarPengumuman().nilai().isEmpty(); }));
        // The start itself sends one request, so the third can only come from the repeating timer.
        QVERIFY(putarSampai([&] { return jumlahPermintaan() >= 3; }));
        pengumuman_api::hentikanPemantauanPengumuman();
        QVERIFY(pengumuman_api::daftarPengumuman().nilai().isEmpty()); // at once
        tanpaPollLagi();
        // Checked again after the wait, since an answer arriving late could have filled the list
        // that the stop had emptied.
        QVERIFY(pengumuman_api::daftarPengumuman().nilai().isEmpty());
    }

    // A second start replaces the first one's timer: after the stop, neither ticks.
    void mulaiLagiMenggantiTimer() {
        pengumuman_api::aturPengaturan({.selang = 150ms});
        jawab("[]");
        pengumuman_api::mulaiPemantauanPengumuman();
        pengumuman_api::mulaiPemantauanPengumuman();
        QVERIFY(putarSampai([&] { return jumlahPermintaan() >= 3; })); // the two first, a tick
        pengumuman_api::hentikanPemantauanPengumuman();
        tanpaPollLagi();
    }

    // A poll that was sent before the shell closed must not bring its list back.
    void pollSebelumBerhentiDibuang() {
        // The shell closes while the server holds the request: the answer always comes
        // after the stop, however busy the machine.
        u.rute("GET", jalurPengumuman, [](const PermintaanTercatat &) {
            pengumuman_api::hentikanPemantauanPengumuman();
            return Jawaban::data("[" + json(pengumuman(8)) + "]");
        });
        // Started without waiting, so the test can go on and watch for the end. The poll still
        // finishes normally, and only its result is thrown away.
        const auto selesai = mulaiLepas(pengumuman_api::muatPengumuman());
        QVERIFY(putarSampai([&] { return *selesai; }));
        QCOMPARE(jumlahPermintaan(), 1);
        QVERIFY(pengumuman_api::daftarPengumuman().nilai().isEmpty());
        // A poll sent afterwards counts again.
        jawab("[" + json(pengumuman(8)) + "]");
        // The stop drops only polls sent before it. This one is sent later and fills the list
        // although the timer was not started again.
        poll();
        QCOMPARE(idTampil(), QList<qint64>{8});
    }

    void tutupBertahanSetelahMulaiUlang() {
        jawab("[" + json(pengumuman(12, 3)) + "," + json(pengumuman(13)) + "]");
        poll();
        QCOMPARE(idTampil(), (QList<qint64>{12, 13}));
        pengumuman_api::tutupPengumuman(pengumuman(12, 3));
        QCOMPARE(idTampil(), QList<qint64>{13}); // at once
        QCOMPARE(kunciTersimpan(), QStringList{QStringLiteral("12_3")});

        // A restart: nothing in memory, the shell starts the polling again.
        pengumuman_api::hentikanPemantauanPengumuman();
        pengumuman_api::pengumumanDitutup().setel({});
        pengumuman_api::mulaiPemantauanPengumuman();
        // The stored keys are back as soon as the start returns, before the first answer, so a
        // closed announcement does not flash up in between.
        QCOMPARE(pengumuman_api::pengumumanDitutup().nilai(), QStringList{QStringLiteral("12_3")});
        QVERIFY(putarSampai([&] { return !pengumuman_api::daftarPengumuman().nilai().isEmpty(); }));
        QCOMPARE(idTampil(), QList<qint64>{13});

        // A new version of the same announcement shows again.
        jawab("[" + json(pengumuman(12, 4)) + "," + json(pengumuman(13)) + "]");
        poll();
        QCOMPARE(idTampil(), (QList<qint64>{12, 13}));
    }

    void simpananHanyaBertambah() {
        // Keys of an earlier run on this machine, and one closed in this run that the
        // store could not keep.
        pengaturanMesin().setValue(kunciSimpan, QStringList{QStringLiteral("1_1")});
        pengumuman_api::pengumumanDitutup().setel({QStringLiteral("2_1")});
        jawab("[]");
        pengumuman_api::mulaiPemantauanPengumuman();
        // The start joins both sides, the stored keys first and then those only in memory.
        // Replacing one with the other would bring back an announcement already closed.
        QCOMPARE(pengumuman_api::pengumumanDitutup().nilai(),
                 (QStringList{QStringLiteral("1_1"), QStringLiteral("2_1")}));
        pengumuman_api::tutupPengumuman(pengumuman(3, 1));
        pengumuman_api::tutupPengumuman(pengumuman(3, 1)); // twice: kept once
        // Closing an announcement writes the whole joined list, so "2_1", which was in memory
        // only, is now stored too.
        QCOMPARE(kunciTersimpan(), (QStringList{QStringLiteral("1_1"), QStringLiteral("2_1"),
                                                QStringLiteral("3_1")}));
    }
};

// Timers and network need an event loop but no windows, so the test runs without a GUI
// application.
QTEST_GUILESS_MAIN(UjiPengumumanApi)
#include "pengumuman_api_test.moc"
