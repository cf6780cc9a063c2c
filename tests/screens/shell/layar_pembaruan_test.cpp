// The mandatory-update screen: what it says for each kind of update information,
// the content following the current information, and the download with its
// fallback notice, shown above the screen itself.

#include "data/api/bantuan_api.h"
#include "data/api/pembaruan.h"
#include "screens/shell/layar_pembaruan.h"
#include "support/tunggu.h"
#include "theme/app_theme.h"
#include "widgets/notis.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

// Feeds InfoPembaruan values to the update screen, through its constructor or the global
// pembaruan::infoPembaruan(), and reads the outcome back from child widgets found by object name.
// Addresses meant for the browser end in a replaced launcher, which records them in dibuka and
// answers with bukaBerhasil. The launcher and the current information are shared by the whole
// process, so init() resets the information and both members before each test and each data row.
// The metatype declared here lets the data table of isi() carry InfoPembaruan.
Q_DECLARE_METATYPE(InfoPembaruan)

namespace {

const QString tanpaVersi = QStringLiteral(
    "Versi Brenvik POS ini sudah terlalu lama. Pasang versi terbaru untuk melanjutkan.");

// Gives nullptr when no descendant of type T has this name. isi() uses that to check that a widget
// is absent; uraian() dereferences the result, so its label must exist.
template <typename T> T *cari(const QWidget *induk, const char *nama) {
    return induk->findChild<T *>(QLatin1String(nama));
}

QString uraian(const QWidget *layar) {
    return cari<QLabel>(layar, "uraian-pembaruan")->text();
}

// An empty string means that no notice is active.
QString judulNotis(QWidget *konteks) {
    QWidget *n = notis::aktif(konteks);
    return n ? cari<QLabel>(n, "notis-judul")->text() : QString();
}

} // namespace

class UjiLayarPembaruan : public QObject {
    Q_OBJECT
    QList<QUrl> dibuka;
    bool bukaBerhasil = true;

private Q_SLOTS:
    void initTestCase() {
        AppTheme::pasang();
        // bukaBerhasil is read at each call, so a test can change the outcome between two clicks
        // without installing the launcher again.
        bantuan_api::peluncurUrl() = [this](const QUrl &url) {
            dibuka.append(url);
            return bukaBerhasil;
        };
    }

    void init() {
        // A mandatory value left by an earlier test would take precedence over the information
        // that isi() passes to the constructor.
        pembaruan::infoPembaruan().setel(std::nullopt);
        dibuka.clear();
        bukaBerhasil = true;
    }

    void isi_data() {
        QTest::addColumn<InfoPembaruan>("info");
        QTest::addColumn<QString>("teks");
        QTest::newRow("tanpa rincian") << InfoPembaruan::wajibTanpaRincian() << tanpaVersi;
        // The expected texts hold the installed version as a literal, so this row and the next
        // pass only while the screen reports 1.0.44.
        QTest::newRow("berversi")
            << InfoPembaruan{.latest = QStringLiteral("1.0.50"), .wajib = true}
            << "Versi 1.0.50 wajib dipasang untuk melanjutkan. Versi terpasang: 1.0.44.";
        QTest::newRow("catatan dan unduhan")
            << InfoPembaruan{.latest = QStringLiteral("1.0.51"),
                             .wajib = true,
                             .catatan = QStringLiteral("Struk baru\nPerbaikan <b>printer</b>"),
                             .downloadUrl = QStringLiteral("https://unduh.contoh/a.exe")}
            << "Versi 1.0.51 wajib dipasang untuk melanjutkan. Versi terpasang: 1.0.44.";
    }
    void isi() {
        QFETCH(InfoPembaruan, info);
        QFETCH(QString, teks);
        LayarWajibUpdate layar(info);
        QVERIFY(cari<QWidget>(&layar, "layar-wajib-update"));
        QCOMPARE(uraian(&layar), teks);
        auto *catatan = cari<QLabel>(&layar, "catatan-pembaruan-teks");
        QCOMPARE(catatan != nullptr, info.catatan.has_value());
        if (catatan) {
            // The notes as the server wrote them, lines kept, markup shown as text.
            QCOMPARE(catatan->text(), *info.catatan);
            // text() returns the raw string in any format, so the comparison above would pass even
            // if the <b> were rendered. Only the format shows that it is not.
            QCOMPARE(catatan->textFormat(), Qt::PlainText);
        }
        // The button and the contact label exclude each other: the row with an address has the
        // button, the row "berversi" has the label.
        QCOMPARE(cari<QPushButton>(&layar, "tombol-perbarui") != nullptr,
                 info.downloadUrl.has_value());
        QCOMPARE(cari<QLabel>(&layar, "hubungi-admin-pembaruan") != nullptr,
                 !info.downloadUrl.has_value());
        QVERIFY(cari<QWidget>(&layar, "strip-jendela"));
    }

    // The current information while it is mandatory, else the one it was built with.
    void mengikutiInfoWajib() {
        LayarWajibUpdate layar(InfoPembaruan::wajibTanpaRincian());
        QCOMPARE(uraian(&layar), tanpaVersi);
        // The checks follow without running the event loop, so the screen has to change within
        // setel(). The widgets are looked up again each time, since the change may replace them.
        pembaruan::infoPembaruan().setel(
            InfoPembaruan{.latest = QStringLiteral("1.0.50"),
                          .wajib = true,
                          .downloadUrl = QStringLiteral("https://unduh.contoh/b.exe")});
        QVERIFY(uraian(&layar).startsWith(QStringLiteral("Versi 1.0.50 wajib")));
        QVERIFY(cari<QPushButton>(&layar, "tombol-perbarui"));
        // Version 1.0.52 is available but not mandatory, so the text returns to the constructor's
        // information instead of naming it.
        pembaruan::infoPembaruan().setel(
            InfoPembaruan{.latest = QStringLiteral("1.0.52"), .tersedia = true});
        QCOMPARE(uraian(&layar), tanpaVersi);
        QCOMPARE(layar.infoTampil(), InfoPembaruan::wajibTanpaRincian());
    }

    void unduh() {
        QWidget jendela;
        auto *layar = new LayarWajibUpdate(
            {.wajib = true, .downloadUrl = QStringLiteral("https://unduh.contoh/a.exe")}, &jendela);
        jendela.resize(1100, 700);
        layar->resize(jendela.size());
        jendela.show();
        QVERIFY(QTest::qWaitForWindowExposed(&jendela));
        QTest::mouseClick(cari<QPushButton>(layar, "tombol-perbarui"), Qt::LeftButton);
        QCOMPARE(dibuka.size(), 1);
        QCOMPARE(dibuka.first().toString(), QStringLiteral("https://unduh.contoh/a.exe"));
        QCOMPARE(notis::aktif(layar), nullptr);

        bukaBerhasil = false;
        // The launcher records this address too before it answers false, so the notice comes from
        // the failed opening, not from a skipped one.
        QTest::mouseClick(cari<QPushButton>(layar, "tombol-perbarui"), Qt::LeftButton);
        QCOMPARE(judulNotis(layar), QStringLiteral("Tidak dapat membuka browser. Salin alamat "
                                                   "ini: https://unduh.contoh/a.exe"));
        // The notice belongs to the screen, so it lies above it.
        QCOMPARE(notis::aktif(layar)->parentWidget(), layar);
        // The screen is 1100 wide here, so the notice does not simply fill its parent.
        QCOMPARE(notis::aktif(layar)->width(), 520);
    }

    // The first address has an unclosed bracket and does not parse; the second parses but is
    // relative, without a scheme. Neither may reach the launcher, which would answer true here, so
    // the notice stems from the address itself. The title names the second address: the later
    // notice is the active one.
    void alamatTakTerbaca() {
        QWidget layar;
        layar.resize(800, 600);
        pembaruan_desktop::bukaUnduhanPembaruan(&layar, QStringLiteral("http://[::1"));
        pembaruan_desktop::bukaUnduhanPembaruan(&layar, QStringLiteral("unduh/a.exe"));
        QVERIFY(dibuka.isEmpty());
        QCOMPARE(judulNotis(&layar),
                 QStringLiteral("Tidak dapat membuka browser. Salin alamat ini: unduh/a.exe"));
    }
};

QTEST_MAIN(UjiLayarPembaruan)
#include "layar_pembaruan_test.moc"
