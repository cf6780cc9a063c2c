// The administrator's chat contact against the loopback server: the number's load,
// every outcome of opening the chat, and the link that a hostile number cannot bend.

#include "data/api/bantuan_api.h"
#include "support/layanan_uji.h"
#include "support/uji_api.h"

#include <QTest>
#include <stdexcept>

using namespace uji;

// Runs the support-contact calls against the loopback server and checks what they return, what
// number they keep and what address they hand to the launcher. Most cases register a reply for
// /support, wait for the call with tunggu and compare the result with shared state. That state is
// the kept number, the launcher function and the request log. The launcher is swapped for a
// recorder once, before the cases, while number, recorder and log are reset before each case.
Q_DECLARE_METATYPE(uji::Jawaban)
Q_DECLARE_METATYPE(std::optional<QString>)
Q_DECLARE_METATYPE(HasilBantuan)

namespace {

const QString layananUji = QStringLiteral("Brenvik POS uji bantuan");
// Must match teksBantuan() once encoded. Comma and slash are escaped here, while parentheses and
// dots stay as they are, so a change of the help text, its version number included, has to be made
// here too.
const QByteArray teksTersandi = "Halo%2C%20saya%20butuh%20bantuan%20untuk%20masuk%2Fmemakai%20"
                                "aplikasi%20BrenvikKelvora%20(versi%201.0.44).";

} // namespace

class UjiBantuanApi : public QObject {
    Q_OBJECT
    LayananUji u;
    QList<QUrl> dibuka;
    // What the recording launcher answers; false stands for a system that declines to open the
    // address.
    bool bukaBerhasil = true;

private Q_SLOTS:
    void initTestCase() {
        u.pasang(layananUji);
        // The lambda reads bukaBerhasil when it is called, so a case can change the flag without
        // installing the launcher again.
        bantuan_api::peluncurUrl() = [this](const QUrl &url) {
            dibuka.append(url);
            return bukaBerhasil;
        };
    }

    // Qt Test calls this before each data row as well as before each plain case, so rows cannot
    // see each other's addresses or requests.
    void init() {
        // A number left here would be used without a load, and the next case's /support reply
        // would never be asked for.
        bantuan_api::nomorBantuan().setel(std::nullopt);
        dibuka.clear();
        bukaBerhasil = true;
        u.server.bersihkanLog();
    }

    void muatNomor_data() {
        QTest::addColumn<Jawaban>("jawaban");
        QTest::addColumn<std::optional<QString>>("nomor");
        QTest::newRow("nomor") << Jawaban::data(R"({"whatsapp":"+62 812-3456-7890"})")
                               << std::optional<QString>(QStringLiteral("+62 812-3456-7890"));
        QTest::newRow("teks kosong")
            << Jawaban::data(R"({"whatsapp":""})") << std::optional<QString>();
        QTest::newRow("tanpa anggota") << Jawaban::data("{}") << std::optional<QString>();
        QTest::newRow("data bukan objek") << Jawaban::data("[1]") << std::optional<QString>();
    }
    void muatNomor() {
        QFETCH(Jawaban, jawaban);
        QFETCH(std::optional<QString>, nomor);
        // An old number is put in first, so the rows that expect none prove that a successful load
        // without a number clears it.
        bantuan_api::nomorBantuan().setel(QStringLiteral("lama"));
        u.rute("GET", "/support", jawaban);
        QCOMPARE(tunggu(bantuan_api::muatNomorBantuan()), nomor);
        QCOMPARE(bantuan_api::nomorBantuan().nilai(), nomor);
        const QList<PermintaanTercatat> log = u.log("/support");
        QCOMPARE(log.size(), 1);
        // A public call: no token goes with it.
        QVERIFY(log.first().headerNilai("Authorization").isEmpty());
    }

    void muatNomorGagal_data() {
        QTest::addColumn<Jawaban>("jawaban");
        QTest::addColumn<int>("status");
        QTest::newRow("500") << Jawaban::galat(500, "galat", "Rusak.") << 500;
        // A number that is not text is a reply the application does not understand.
        QTest::newRow("nomor berupa angka")
            << Jawaban::data(R"({"whatsapp":62812})") << ApiException::tidakDikenal().status;
    }
    void muatNomorGagal() {
        QFETCH(Jawaban, jawaban);
        QFETCH(int, status);
        // Unlike a successful load that gives no number, a failed one must leave this old value in
        // place.
        bantuan_api::nomorBantuan().setel(QStringLiteral("lama"));
        u.rute("GET", "/support", jawaban);
        QCOMPARE(galatApi(bantuan_api::muatNomorBantuan()).status, status);
        QCOMPARE(bantuan_api::nomorBantuan().nilai(),
                 std::optional<QString>(QStringLiteral("lama")));
    }

    void bukaObrolan_data() {
        QTest::addColumn<Jawaban>("jawaban");
        QTest::addColumn<bool>("berhasil");
        QTest::addColumn<HasilBantuan>("hasil");
        QTest::newRow("dibuka") << Jawaban::data(R"({"whatsapp":"6281234"})") << true
                                << HasilBantuan::dibuka;
        // The number is good and the address is built; the false flag alone turns the result into
        // gagalBuka.
        QTest::newRow("peluncur menolak")
            << Jawaban::data(R"({"whatsapp":"6281234"})") << false << HasilBantuan::gagalBuka;
        QTest::newRow("nomor kosong")
            << Jawaban::data(R"({"whatsapp":""})") << true << HasilBantuan::nomorKosong;
        // The load succeeds with "admin", but without a digit there is no link, so the result is
        // the same as for an empty number.
        QTest::newRow("nomor tanpa angka")
            << Jawaban::data(R"({"whatsapp":"admin"})") << true << HasilBantuan::nomorKosong;
        QTest::newRow("gagal muat")
            << Jawaban::galat(503, "galat", "Sibuk.") << true << HasilBantuan::gagalMuat;
        QTest::newRow("tak terbaca")
            << Jawaban::data(R"({"whatsapp":true})") << true << HasilBantuan::gagalMuat;
    }
    void bukaObrolan() {
        QFETCH(Jawaban, jawaban);
        QFETCH(bool, berhasil);
        QFETCH(HasilBantuan, hasil);
        bukaBerhasil = berhasil;
        u.rute("GET", "/support", jawaban);
        QCOMPARE(tunggu(bantuan_api::bukaBantuanWhatsapp()), hasil);
        // Both outcomes reach the launcher, so one address is recorded even when it declines; the
        // other outcomes must stop before it.
        const bool adaTautan = hasil == HasilBantuan::dibuka || hasil == HasilBantuan::gagalBuka;
        QCOMPARE(dibuka.size(), adaTautan ? 1 : 0);
        // The guard also keeps first() from being called on an empty list.
        if (adaTautan)
            QCOMPARE(dibuka.first().toEncoded(), "https://wa.me/6281234?text=" + teksTersandi);
    }

    void peluncurGagalBerartiGagalBuka() {
        // With a number already kept, the case needs no reply for /support.
        bantuan_api::nomorBantuan().setel(QStringLiteral("6281234"));
        // A copy of the recorder is taken because init() does not reinstall it; later cases need
        // it back.
        const bantuan_api::PeluncurUrl asli = bantuan_api::peluncurUrl();
        bantuan_api::peluncurUrl() = [](const QUrl &) -> bool {
            throw std::runtime_error("tidak ada peramban");
        };
        QCOMPARE(tunggu(bantuan_api::bukaBantuanWhatsapp()), HasilBantuan::gagalBuka);
        bantuan_api::peluncurUrl() = asli;
    }

    // Once loaded the number is kept; a load that gave none is tried again next time.
    void nomorDisimpanKosongDicobaLagi() {
        u.rute("GET", "/support", Jawaban::data(R"({"whatsapp":""})"));
        QCOMPARE(tunggu(bantuan_api::bukaBantuanWhatsapp()), HasilBantuan::nomorKosong);
        u.rute("GET", "/support", Jawaban::data(R"({"whatsapp":"6281"})"));
        QCOMPARE(tunggu(bantuan_api::bukaBantuanWhatsapp()), HasilBantuan::dibuka);
        QCOMPARE(tunggu(bantuan_api::bukaBantuanWhatsapp()), HasilBantuan::dibuka);
        // Three openings make two loads: the empty answer is asked again, then "6281" is kept and
        // serves the third. The first opening had no number, so two addresses are recorded.
        QCOMPARE(u.log("/support").size(), 2);
        QCOMPARE(dibuka.size(), 2);
    }

    // The number comes from a reply nobody signed; only its digits reach the address.
    void tautan_data() {
        QTest::addColumn<QString>("nomor");
        QTest::addColumn<QByteArray>("awal"); // the address before "?text="
        // A leading plus is kept, while spaces and hyphens go.
        QTest::newRow("internasional")
            << "+62 812-3456-7890" << QByteArray("https://wa.me/+6281234567890");
        // The leading zero stays; no country code is put in its place.
        QTest::newRow("lokal") << "0812 3456" << QByteArray("https://wa.me/08123456");
        QTest::newRow("plus di tengah") << "62+812" << QByteArray("https://wa.me/62812");
        // Path, query and fragment signs are dropped and their digits join the number: 62812 and
        // the 1 from "y=1" give 628121.
        QTest::newRow("jalur dan kueri")
            << "62812/../../evil?text=x&y=1#z" << QByteArray("https://wa.me/628121");
        QTest::newRow("host lain") << "@evil.example/62" << QByteArray("https://wa.me/62");
        // Spaces before the plus do not make it a plus in the middle, so it is kept.
        QTest::newRow("spasi di depan") << "  +62 8" << QByteArray("https://wa.me/+628");
        QTest::newRow("tanpa angka") << "+" << QByteArray();
        QTest::newRow("huruf saja") << "admin" << QByteArray();
        // Digits of another script do not count, so this number gives no link at all.
        QTest::newRow("angka lain") << QStringLiteral("٦٢٨١") << QByteArray();
    }
    void tautan() {
        QFETCH(QString, nomor);
        QFETCH(QByteArray, awal);
        const std::optional<QUrl> url = bantuan_api::tautanObrolan(nomor);
        // An empty awal marks a row where no link may be made.
        QCOMPARE(url.has_value(), !awal.isEmpty());
        if (!url)
            return;
        QCOMPARE(url->toEncoded(), awal + "?text=" + teksTersandi);
        QCOMPARE(url->host(), QStringLiteral("wa.me"));
        // Decoding the query must give back the plain text, which ties teksTersandi to
        // teksBantuan().
        QCOMPARE(url->query(QUrl::FullyDecoded),
                 QStringLiteral("text=") + bantuan_api::teksBantuan());
    }
};

QTEST_MAIN(UjiBantuanApi)
#include "bantuan_api_test.moc"
