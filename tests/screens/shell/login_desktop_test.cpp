// The login screen against the loopback server through the global API client: the
// fields and their keys, the busy state, what the error box shows for every refusal
// and for an ended session, the support link's notices, and the way into the shell.

#include "data/api/bantuan_api.h"
#include "data/api/pembaruan.h"
#include "data/api/sesi.h"
#include "main.h"
#include "screens/shell/login_desktop.h"
#include "screens/shell/shell_desktop.h"
#include "services/permintaan_berjalan.h"
#include "support/layanan_uji.h"
#include "support/uji_api.h"
#include "theme/app_theme.h"
#include "widgets/notis.h"

#include <QAction>
#include <QHash>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>
#include <QVariantAnimation>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>
#include <utility>

using namespace uji;

Q_DECLARE_METATYPE(uji::Jawaban)

namespace {

const QString layananUji = QStringLiteral("Brenvik POS uji login");
const QString isiDulu = QStringLiteral("Isi nomor HP/username dan kata sandi.");
const QByteArray profilKasir =
    R"({"employee":{"id":7,"name":"Sari Dewi"},"role":{"name":"Kasir"},
        "branch":{"name":"Cabang Timur","is_hq":false},"permissions":["kasir.read"]})";

Jawaban jawabanMasuk(const QByteArray &user) {
    return Jawaban::data(
        QByteArray(R"({"access_token":"A9","refresh_token":"R9","expires_in":3600,"user":)") +
        user + "}");
}

// Counts the paint events of the widgets it watches.
class HitungCat : public QObject {
public:
    QHash<const QObject *, int> jumlah;

protected:
    bool eventFilter(QObject *o, QEvent *e) override {
        if (e->type() == QEvent::Paint)
            ++jumlah[o];
        return false;
    }
};

// The largest difference in one colour channel between two images of one size, and how many
// pixels differ by more than a trace.
struct Beda {
    int maks = 0;
    int piksel = 0;
};

Beda beda(const QImage &a, const QImage &b) {
    Beda hasil;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            const int m = std::max({std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                                    std::abs(qBlue(p) - qBlue(q))});
            hasil.maks = std::max(hasil.maks, m);
            hasil.piksel += m > 8;
        }
    return hasil;
}

// What the wheels paint at animation time `ms` over a grey ground (the light wheels vanish on
// white): through the widget's own paint, or straight from their outlines.
QImage catLatar(QWidget *latar, QVariantAnimation *putar, int ms, bool dariGaris) {
    putar->setCurrentTime(ms);
    QImage gambar(latar->size(), QImage::Format_ARGB32_Premultiplied);
    gambar.fill(QColor(0x80, 0x80, 0x80));
    if (dariGaris) {
        QPainter p(&gambar);
        LatarTavrik::lukis(p, latar->size(), putar->currentValue().toDouble());
    } else {
        latar->render(&gambar, QPoint(), QRegion(), {});
    }
    return gambar;
}

// How the layer's own paint at animation time `ms` differs from its wheels' outlines, and
// whether that is within antialiasing.
Beda bedaDariGaris(QWidget *latar, QVariantAnimation *putar, int ms) {
    return beda(catLatar(latar, putar, ms, false), catLatar(latar, putar, ms, true));
}

bool mirip(const Beda &b) {
    return b.maks <= 24 && b.piksel < 300;
}

// Waits for the wheels' images: a frame does not wait for them, and they are made on a pool
// thread once the layer shows.
bool tungguRoda(QWidget *latar, QVariantAnimation *putar) {
    const int ms = putar->currentTime();
    return putarSampai([&] { return mirip(bedaDariGaris(latar, putar, ms)); });
}

template <typename T> T *anak(const QWidget *induk, const char *nama) {
    T *w = induk->findChild<T *>(QLatin1String(nama));
    if (!w)
        qFatal("tidak ada anak %s", nama);
    return w;
}

// One login screen in a window of its own, as the root view shows it.
struct Layar {
    QWidget jendela;
    LoginScreen *login;

    explicit Layar(int tinggi = 800)
        : login(new LoginScreen(&jendela)) {
        jendela.resize(1366, tinggi);
        login->resize(jendela.size());
        jendela.show();
        QVERIFY2(QTest::qWaitForWindowActive(&jendela), "jendela tidak aktif");
    }

    QLineEdit *identitas() const { return anak<QLineEdit>(login, "login-identitas"); }
    QLineEdit *sandi() const { return anak<QLineEdit>(login, "login-sandi"); }
    QPushButton *tombol() const { return anak<QPushButton>(login, "login-masuk"); }
    QWidget *pemutar() const { return anak<QWidget>(login, "login-pemutar"); }
    // The error box's text, or none while the box is hidden.
    std::optional<QString> galat() const {
        if (!anak<QWidget>(login, "login-galat")->isVisibleTo(login))
            return std::nullopt;
        return anak<QLabel>(login, "login-galat-teks")->text();
    }
    void isi(const QString &identitas, const QString &sandi) const {
        this->identitas()->clear();
        this->sandi()->clear();
        QTest::keyClicks(this->identitas(), identitas);
        QTest::keyClicks(this->sandi(), sandi);
    }
    QString notis() const {
        QWidget *n = notis::aktif(login);
        return n ? anak<QLabel>(n, "notis-judul")->text() : QString();
    }
};

} // namespace

class UjiLoginDesktop : public QObject {
    Q_OBJECT
    LayananUji u;
    QList<QUrl> dibuka;
    bool bukaBerhasil = true;

    bool sudahSelesai(const Layar &l) const { return l.tombol()->isEnabled(); }

private Q_SLOTS:
    void initTestCase() {
        // As the program installs it: the style sheet only where a part takes it.
        AppTheme::pasang(AppTheme::light(), LingkupLembar::bagian);
        u.pasang(layananUji);
        bantuan_api::peluncurUrl() = [this](const QUrl &url) {
            dibuka.append(url);
            return bukaBerhasil;
        };
    }

    void init() {
        // A request of the previous test still under way would set what is reset below.
        QVERIFY(putarSampai(LayananUji::sepi));
        tunggu(u.klien().penyimpanan()->hapus());
        sesi::penggunaAktif().setel(std::nullopt);
        layanan::pesanSesi().setel(std::nullopt);
        pembaruan::infoPembaruan().setel(std::nullopt);
        bantuan_api::nomorBantuan().setel(std::nullopt);
        dibuka.clear();
        bukaBerhasil = true;
        u.rute("GET", "/support", Jawaban::data(R"({"whatsapp":"6281"})"));
        u.rute("POST", "/auth/login",
               Jawaban::galat(401, "invalid_credentials", "Nomor HP atau kata sandi salah."));
        u.server.bersihkanLog();
    }

    // The identity is trimmed before it is judged empty; the password is not.
    void validasi_data() {
        QTest::addColumn<QString>("identitas");
        QTest::addColumn<QString>("sandi");
        QTest::addColumn<bool>("dikirim");
        QTest::newRow("keduanya kosong") << ""
                                         << "" << false;
        QTest::newRow("sandi kosong") << "budi"
                                      << "" << false;
        QTest::newRow("identitas kosong") << ""
                                          << "rahasia" << false;
        QTest::newRow("identitas spasi") << "   "
                                         << "rahasia" << false;
        QTest::newRow("sandi spasi") << "budi"
                                     << "   " << true;
    }
    void validasi() {
        QFETCH(QString, identitas);
        QFETCH(QString, sandi);
        QFETCH(bool, dikirim);
        Layar l;
        l.isi(identitas, sandi);
        QTest::mouseClick(l.tombol(), Qt::LeftButton);
        QVERIFY(putarSampai([&] { return sudahSelesai(l); }));
        QTest::qWait(50);
        const QList<PermintaanTercatat> log = u.log("/auth/login");
        QCOMPARE(log.size(), dikirim ? 1 : 0);
        QCOMPARE(l.galat(), dikirim ? QStringLiteral("Nomor HP atau kata sandi salah.") : isiDulu);
        if (dikirim)
            QVERIFY(log.first().badan.contains(R"("password":"   ")"));
    }

    void sibukSelamaMasuk() {
        u.rute("POST", "/auth/login",
               ServerApiUji::tunda(Jawaban::galat(401, "invalid_credentials", "Salah."), 400));
        Layar l;
        QTest::mouseClick(l.tombol(), Qt::LeftButton);
        QCOMPARE(l.galat(), isiDulu);
        l.isi(QStringLiteral("budi"), QStringLiteral("rahasia"));
        QTest::mouseClick(l.tombol(), Qt::LeftButton);
        QVERIFY(!l.tombol()->isEnabled());
        QVERIFY(l.tombol()->text().isEmpty());
        QVERIFY(l.pemutar()->isVisible());
        QCOMPARE(l.galat(), std::nullopt); // the last attempt's error is gone
        QVERIFY(l.sandi()->hasFocus());    // not the support link after the button
        // Enter still reaches the password field, but a second sign-in is not started.
        QTest::keyClick(l.sandi(), Qt::Key_Return);
        QVERIFY(putarSampai([&] { return sudahSelesai(l); }));
        QCOMPARE(l.tombol()->text(), QStringLiteral("Masuk"));
        QVERIFY(!l.pemutar()->isVisible());
        QCOMPARE(l.galat(), QStringLiteral("Salah."));
        QCOMPARE(u.log("/auth/login").size(), 1);
    }

    void penolakan_data() {
        QTest::addColumn<Jawaban>("jawaban");
        QTest::addColumn<QString>("pesan");
        QTest::newRow("kredensial salah")
            << Jawaban::galat(401, "invalid_credentials", "Nomor HP atau kata sandi salah.")
            << "Nomor HP atau kata sandi salah.";
        QTest::newRow("akun nonaktif")
            << Jawaban::galat(403, "account_inactive", "Akun Anda dinonaktifkan.")
            << "Akun Anda dinonaktifkan.";
        QTest::newRow("422") << Jawaban::galat(422, "validasi", "Identitas tidak valid.")
                             << "Identitas tidak valid.";
        QTest::newRow("500 berpesan")
            << Jawaban::galat(500, "galat", "Server sedang gangguan.") << "Server sedang gangguan.";
        QTest::newRow("tanpa pesan")
            << Jawaban::json(500, R"({"code":"galat"})") << "Terjadi kesalahan (500).";
        QTest::newRow("bukan json")
            << Jawaban{502, "<html>Bad gateway</html>", "text/html", {}, Gangguan::tidakAda, 0}
            << "Terjadi kesalahan (502).";
        QTest::newRow("koneksi putus")
            << Jawaban{200, "{}", "application/json", {}, Gangguan::putus, 0}
            << "Tidak ada koneksi ke server.";
        QTest::newRow("tanpa data karyawan") << jawabanMasuk(R"({"role":{"name":"Kasir"}})")
                                             << "Data karyawan tidak ditemukan. Coba masuk lagi.";
        // Server texts are shown as they are, never as markup.
        QTest::newRow("teks bertanda")
            << Jawaban::galat(401, "invalid_credentials", "<b>Salah</b> &amp; ditolak")
            << "<b>Salah</b> &amp; ditolak";
    }
    void penolakan() {
        QFETCH(Jawaban, jawaban);
        QFETCH(QString, pesan);
        u.rute("POST", "/auth/login", jawaban);
        u.rute("POST", "/auth/logout", Jawaban::data("null"));
        Layar l;
        l.isi(QStringLiteral("budi"), QStringLiteral("rahasia"));
        QTest::mouseClick(l.tombol(), Qt::LeftButton);
        QVERIFY(putarSampai([&] { return sudahSelesai(l); }));
        const std::optional<QString> galat = l.galat();
        QVERIFY(galat);
        QCOMPARE(*galat, pesan);
        QCOMPARE(anak<QLabel>(l.login, "login-galat-teks")->textFormat(), Qt::PlainText);
        QVERIFY(!sesi::penggunaAktif().nilai());
    }

    // The outdated-version refusal shows the server's words under the update screen.
    void penolakan426() {
        u.rute("POST", "/auth/login",
               Jawaban::galat(426, "upgrade_required", "Versi kedaluwarsa."));
        Layar l;
        l.isi(QStringLiteral("budi"), QStringLiteral("rahasia"));
        QTest::keyClick(l.sandi(), Qt::Key_Enter);
        QVERIFY(putarSampai([&] { return sudahSelesai(l); }));
        QCOMPARE(l.galat(), QStringLiteral("Versi kedaluwarsa."));
        QVERIFY(pembaruan::infoPembaruan().nilai() && pembaruan::infoPembaruan().nilai()->wajib);
    }

    // An ended session's message shows until an attempt of this screen replaces it.
    void pesanSesi() {
        layanan::pesanSesi().setel(QStringLiteral("Sesi Anda berakhir."));
        Layar l;
        QCOMPARE(l.galat(), QStringLiteral("Sesi Anda berakhir."));
        layanan::pesanSesi().setel(QStringLiteral("Akun diblokir."));
        QCOMPARE(l.galat(), QStringLiteral("Akun diblokir."));
        l.isi(QStringLiteral("budi"), QStringLiteral("salah"));
        QTest::mouseClick(l.tombol(), Qt::LeftButton);
        QVERIFY(putarSampai([&] { return sudahSelesai(l); }));
        QCOMPARE(l.galat(), QStringLiteral("Nomor HP atau kata sandi salah."));
        layanan::pesanSesi().setel(std::nullopt);
        QCOMPARE(l.galat(), QStringLiteral("Nomor HP atau kata sandi salah."));
    }

    // A session ended by a refresh whose reply was lost says so, not what the server says
    // of a reused token.
    void pesanSegarkanTanpaJawaban() {
        tunggu(u.klien().penyimpanan()->simpan(
            {QStringLiteral("A1"), u.sekarang.addSecs(-1), QStringLiteral("R1")}));
        u.rute("POST", "/auth/refresh",
               Jawaban{200, "{}", "application/json", {}, Gangguan::putus, 0});
        galatApi(u.klien().ambil(QStringLiteral("/me")));
        Layar l;
        QCOMPARE(l.galat(), teksSesiTakDiperpanjang);
        QCOMPARE(u.log("/auth/refresh").size(), 1);
    }

    // The form's fields, button and scroll bar carry their rules of the style sheet: the form
    // looks as it does under the application's sheet, and the busy button keeps its colour.
    void tampakSepertiLembarAplikasi() {
        const auto kembali = qScopeGuard([kedip = QApplication::cursorFlashTime()] {
            AppTheme::pasang(AppTheme::light(), LingkupLembar::bagian);
            QApplication::setCursorFlashTime(kedip);
        });
        QApplication::setCursorFlashTime(0); // a blinking cursor would differ between grabs
        u.rute("POST", "/auth/login",
               ServerApiUji::tunda(Jawaban::galat(401, "invalid_credentials", "Salah."), 400));
        const auto tampak = [this](LingkupLembar lingkup) {
            AppTheme::pasang(AppTheme::light(), lingkup);
            Layar l(420); // low enough for the card to scroll
            auto *form = anak<QWidget>(l.login, "panel-form");
            if (!putarSampai([form] {
                    return form->findChild<QScrollArea *>()->verticalScrollBar()->isVisible();
                }))
                qFatal("kartu login tidak bergulir");
            l.isi(QStringLiteral("budi"), QStringLiteral("rahasia"));
            const QImage gambar = form->grab().toImage();
            QTest::mouseClick(l.tombol(), Qt::LeftButton);
            const QColor sibuk = l.tombol()->grab().toImage().pixelColor(12, 24);
            putarSampai([&] { return sudahSelesai(l); });
            return std::pair(gambar, sibuk);
        };
        const auto [bagian, sibukBagian] = tampak(LingkupLembar::bagian);
        const auto [aplikasi, sibukAplikasi] = tampak(LingkupLembar::aplikasi);
        QVERIFY(!bagian.isNull());
        QCOMPARE(bagian, aplikasi);
        QCOMPARE(sibukBagian, AppTheme::light().warna.primer);
        QCOMPARE(sibukAplikasi, sibukBagian);
    }

    void mataMembukaSandi() {
        Layar l;
        QTest::keyClicks(l.sandi(), QStringLiteral("rahasia"));
        auto *mata = anak<QAction>(l.login, "login-mata");
        QCOMPARE(l.sandi()->echoMode(), QLineEdit::Password);
        QCOMPARE(mata->toolTip(), QStringLiteral("Tampilkan"));
        QCOMPARE(l.sandi()->displayText(), QString(7, QChar(0x2022)));
        // The eye is a button at the end of the field.
        QToolButton *tombolMata = nullptr;
        for (QToolButton *b : l.sandi()->findChildren<QToolButton *>())
            if (b->defaultAction() == mata)
                tombolMata = b;
        QVERIFY(tombolMata);
        QTest::mouseClick(tombolMata, Qt::LeftButton);
        QCOMPARE(l.sandi()->echoMode(), QLineEdit::Normal);
        QCOMPARE(l.sandi()->displayText(), QStringLiteral("rahasia"));
        QCOMPARE(mata->toolTip(), QStringLiteral("Sembunyikan"));
        mata->trigger();
        QCOMPARE(l.sandi()->echoMode(), QLineEdit::Password);
        QCOMPARE(mata->toolTip(), QStringLiteral("Tampilkan"));
    }

    void bantuan_data() {
        QTest::addColumn<Jawaban>("jawaban");
        QTest::addColumn<bool>("berhasil"); // what the URL opener answers
        QTest::addColumn<bool>("diluncurkan");
        QTest::addColumn<QString>("pesan"); // empty: no notice
        QTest::newRow("dibuka") << Jawaban::data(R"({"whatsapp":"6281"})") << true << true
                                << QString();
        QTest::newRow("nomor kosong") << Jawaban::data(R"({"whatsapp":""})") << true << false
                                      << "Nomor admin belum diatur. Hubungi pengelola BrenvikPOS.";
        QTest::newRow("gagal muat") << Jawaban::galat(500, "galat", "Rusak.") << true << false
                                    << "Tidak dapat menghubungi server. Periksa koneksi internet.";
        QTest::newRow("gagal buka") << Jawaban::data(R"({"whatsapp":"6281"})") << false << true
                                    << "WhatsApp tidak dapat dibuka di komputer ini.";
    }
    void bantuan() {
        QFETCH(Jawaban, jawaban);
        QFETCH(bool, berhasil);
        QFETCH(bool, diluncurkan);
        QFETCH(QString, pesan);
        u.rute("GET", "/support", jawaban);
        bukaBerhasil = berhasil;
        Layar l;
        // The screen asks for the number as it opens.
        QVERIFY(putarSampai([&] { return u.log("/support").size() == 1; }));
        QTest::qWait(50);
        notis::tampilkan(l.login, {.judul = QStringLiteral("lama")});
        QTest::mouseClick(anak<QWidget>(l.login, "hubungi-admin"), Qt::LeftButton);
        QVERIFY(
            putarSampai([&] { return l.notis() != QStringLiteral("lama") || !dibuka.isEmpty(); }));
        QTest::qWait(50);
        QCOMPARE(dibuka.size(), diluncurkan ? 1 : 0);
        if (diluncurkan)
            QVERIFY(
                dibuka.first().toString().startsWith(QStringLiteral("https://wa.me/6281?text=")));
        // When the chat opened the notice that was showing stays; otherwise it gives way.
        QCOMPARE(l.notis(), pesan.isEmpty() ? QStringLiteral("lama") : pesan);
    }

    // The number is asked for once the screen has painted its first frame, not while it is
    // built: the program's first request sets up TLS, which held that frame back.
    void nomorDimintaSetelahFramePertama() {
        QVERIFY(putarSampai(LayananUji::sepi));
        QWidget jendela;
        auto *login = new LoginScreen(&jendela);
        QCOMPARE(api_klien::permintaanBerjalan(), 0);
        jendela.resize(1366, 800);
        login->resize(jendela.size());
        jendela.show();
        QVERIFY(putarSampai([&] { return u.log("/support").size() == 1; }));
    }

    // A number that was not loaded when the screen opened is asked for at the click.
    void bantuanMemuatNomorSaatDiklik() {
        u.rute("GET", "/support", Jawaban::galat(503, "galat", "Sibuk."));
        Layar l;
        QVERIFY(putarSampai([&] { return u.log("/support").size() == 1; }));
        QTest::qWait(50);
        u.rute("GET", "/support", Jawaban::data(R"({"whatsapp":"+62 811"})"));
        QTest::mouseClick(anak<QWidget>(l.login, "hubungi-admin"), Qt::LeftButton);
        QVERIFY(putarSampai([&] { return !dibuka.isEmpty(); }));
        QCOMPARE(u.log("/support").size(), 2);
        QVERIFY(dibuka.first().toString().startsWith(QStringLiteral("https://wa.me/+62811?text=")));
        QCOMPARE(l.notis(), QString());
    }

    // One wheel: teeth between the root and the tip circle, the hub a hole.
    void rodaBergigi() {
        const QPointF pusat(200, 200);
        const QPainterPath roda = LatarTavrik::roda(26, pusat, 90, 100, 22, 0);
        QCOMPARE(roda.elementAt(0).x, 290.0);
        QCOMPARE(roda.elementAt(0).y, 200.0);
        QCOMPARE(roda.fillRule(), Qt::OddEvenFill);
        QVERIFY(!roda.contains(pusat));                       // the hub hole
        QVERIFY(roda.contains(pusat + QPointF(50, 0)));       // the body
        QVERIFY(!roda.contains(pusat + QPointF(0, -105)));    // beyond the tips
        QVERIFY(qAbs(roda.boundingRect().width() - 200) < 1); // tips reach the tip radius
        // Turning by one tooth gives the same outline.
        const QPainterPath satuGigi =
            LatarTavrik::roda(26, pusat, 90, 100, 22, 2 * std::numbers::pi / 26);
        QVERIFY(satuGigi.subtracted(roda).boundingRect().width() < 1);
        // The small wheel turns the other way at 26/11 of the large wheel's speed.
        const qreal langkah = 0.3;
        QVERIFY(qAbs(LatarTavrik::rotasiRodaKecil(1 + langkah) - LatarTavrik::rotasiRodaKecil(1) +
                     langkah * 26 / 11) < 1e-9);
    }

    // The large wheel turns once every 240 seconds, repainted at every tick.
    void putaranLatar() {
        Layar l;
        auto *putar = l.login->findChild<QVariantAnimation *>();
        QVERIFY(putar);
        QCOMPARE(putar->duration(), 240'000);
        QCOMPARE(putar->loopCount(), -1);
        QCOMPARE(putar->state(), QAbstractAnimation::Running);
        auto *latar = anak<QWidget>(l.login, "latar-tavrik");
        QVERIFY(latar->testAttribute(Qt::WA_TransparentForMouseEvents));
        putar->pause();
        putar->setCurrentTime(0);
        QVERIFY(tungguRoda(latar, putar));
        const QImage awal = latar->grab().toImage();
        putar->setCurrentTime(60'000);
        QCOMPARE(putar->currentValue().toDouble(), 0.25);
        QVERIFY(latar->grab().toImage() != awal);
    }

    // After the first frame the wheels are images made once and turned. They look as drawn
    // from their outlines, also half a tooth of the large wheel away from where the images
    // were made, where the outlines of the two angles differ most.
    void rodaDariGambar_data() {
        QTest::addColumn<int>("ms");
        QTest::newRow("saat gambar dibuat") << 0;
        QTest::newRow("setengah gigi roda besar") << LoginScreen::lamaPutaranMs / 52;
        QTest::newRow("seperempat putaran") << LoginScreen::lamaPutaranMs / 4;
    }

    void rodaDariGambar() {
        QFETCH(int, ms);
        Layar l;
        auto *putar = l.login->findChild<QVariantAnimation *>();
        auto *latar = anak<QWidget>(l.login, "latar-tavrik");
        putar->pause();
        putar->setCurrentTime(0);
        QVERIFY(tungguRoda(latar, putar));
        const Beda b = bedaDariGaris(latar, putar, ms);
        QVERIFY2(mirip(b),
                 qPrintable(QStringLiteral("maks %1, %2 piksel").arg(b.maks).arg(b.piksel)));
    }

    // The brand panel's ground is its gradient across, the same on every row down to the last,
    // whatever the panel's height.
    void gradienMerek_data() {
        QTest::addColumn<QSize>("jendela");
        QTest::newRow("1366 x 800") << QSize(1366, 800);
        QTest::newRow("1024 x 601") << QSize(1024, 601);
        QTest::newRow("900 x 647") << QSize(900, 647);
    }
    void gradienMerek() {
        QFETCH(QSize, jendela);
        Layar l;
        l.jendela.resize(jendela);
        l.login->resize(jendela);
        auto *panel = anak<QWidget>(l.login, "panel-merek");
        QVERIFY(putarSampai([&] { return panel->height() == jendela.height(); }));
        QImage dilukis(panel->size(), QImage::Format_ARGB32_Premultiplied);
        dilukis.fill(Qt::black);
        panel->render(&dilukis, QPoint(), QRegion(), {});
        QImage harap(panel->size(), QImage::Format_ARGB32_Premultiplied);
        QPainter p(&harap);
        QLinearGradient gradien(0, 0, panel->width(), 0);
        gradien.setColorAt(0, QColor(0xB5180A));
        gradien.setColorAt(0.5, QColor(0xEC3013));
        gradien.setColorAt(1, QColor(0xFF6A3D));
        p.fillRect(harap.rect(), gradien);
        p.end();
        QCOMPARE(dilukis, harap);
    }

    // A tick repaints the wheels' area, not the texts beside them.
    void tikHanyaWilayahRoda() {
        Layar l;
        auto *putar = l.login->findChild<QVariantAnimation *>();
        auto *latar = anak<QWidget>(l.login, "latar-tavrik");
        auto *nama = anak<QWidget>(l.login, "nama-produk");
        putar->pause();
        HitungCat cat;
        latar->installEventFilter(&cat);
        nama->installEventFilter(&cat);
        putar->setCurrentTime(1000);
        QVERIFY(putarSampai([&] { return cat.jumlah.value(latar) > 0; }));
        QCOMPARE(cat.jumlah.value(nama), 0);
    }

    // Enter in the identity moves on, Enter in the password signs in, and the shell
    // of the signed-in user replaces the login screen.
    void enterMasukKeShell() {
        u.rute("POST", "/auth/login", jawabanMasuk(profilKasir));
        QWidget jendela;
        auto *app = new KelvoraApp(&jendela);
        jendela.resize(1366, 800);
        app->resize(jendela.size());
        jendela.show();
        QVERIFY(QTest::qWaitForWindowActive(&jendela));
        QPointer<LoginScreen> login = app->login();
        QVERIFY(login);
        QLineEdit *identitas = anak<QLineEdit>(login, "login-identitas");
        QLineEdit *sandi = anak<QLineEdit>(login, "login-sandi");
        QVERIFY(identitas->hasFocus());
        QTest::keyClicks(identitas, QStringLiteral(" budi "));
        QTest::keyClick(identitas, Qt::Key_Return);
        QVERIFY(sandi->hasFocus());
        QTest::keyClicks(sandi, QStringLiteral("rahasia"));
        QTest::keyClick(sandi, Qt::Key_Return);
        QVERIFY(putarSampai([&] { return app->halaman() == KelvoraApp::Halaman::shell; }));
        QVERIFY(app->shell());
        QCOMPARE(app->shell()->pengguna().id, std::optional<qint64>(7));
        QVERIFY(app->shell()->isVisible());
        QVERIFY(u.log("/auth/login").first().badan.contains(R"("identity":"budi")"));
        QTRY_VERIFY(login.isNull()); // nothing typed stays behind

        // Signing out brings a fresh screen: the password is not kept.
        u.rute("POST", "/auth/logout", Jawaban::data("null"));
        tunggu(layanan::keluarDariAplikasi());
        QCOMPARE(app->halaman(), KelvoraApp::Halaman::login);
        QVERIFY(app->login());
        QVERIFY(anak<QLineEdit>(app->login(), "login-sandi")->text().isEmpty());
        QVERIFY(!app->shell());
    }
};

QTEST_MAIN(UjiLoginDesktop)
#include "login_desktop_test.moc"
