// The history screen against the loopback server: the opening query, a change made
// while a load runs, the 60-second tick and the background, the table rows and the
// detail panel with the user's rights, the panel kept across reloads while its sale
// stays the same, a return whose reload failed, a void or return whose reply was lost
// kept as the sale's doubt past its dialog and page, and reprint on the CUPS-PDF queues
// (58 mm, A5, A4, a refusing printer).
//
// The CUPS cases need the queues "PDF" and "PDF-tolak" that scripts/lib/dalam-sesi sets
// up, writing into $BRENVIK_CUPS_PDF. Without them they skip.

#include "data/api/kasir_api.h"
#include "data/api/koneksi.h"
#include "data/api/riwayat_api.h"
#include "data/api/sesi.h"
#include "data/keadaan/shift_state.h"
#include "data/keadaan/transaksi_state.h"
#include "riwayat_uji.h"
#include "screens/riwayat/riwayat_desktop.h"
#include "services/pengaturan_cetak.h"
#include "support/layanan_uji.h"
#include "widgets/footer_halaman.h"
#include "widgets/notis.h"

#include <QCalendarWidget>
#include <QDir>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPrinterInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <algorithm>

using namespace uji;
using namespace uji_riwayat;

Q_DECLARE_METATYPE(KertasCetak)

namespace {

const Pengguna pemilik{.nama = QStringLiteral("Rina")};
const Pengguna pembaca{.nama = QStringLiteral("Dodi"),
                       .izin = QSet<QString>{QStringLiteral("riwayat-transaksi.read")}};

QString jalankan(const QString &program, const QStringList &argumen) {
    QProcess p;
    p.start(program, argumen);
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

QString folderCups() {
    return qEnvironmentVariable("BRENVIK_CUPS_PDF");
}

bool adaCups() {
    const QStringList printer = QPrinterInfo::availablePrinterNames();
    return !folderCups().isEmpty() && printer.contains(QStringLiteral("PDF")) &&
           printer.contains(QStringLiteral("PDF-tolak"));
}

// The first complete PDF that CUPS-PDF wrote for that job (blanks as "_").
QString tungguBerkasCups(const QString &namaPekerjaan) {
    const QString awalan = QString(namaPekerjaan).replace(u' ', u'_');
    QString berkas;
    putarSampai(
        [&] {
            for (const QString &nama :
                 QDir(folderCups()).entryList({awalan + QStringLiteral("*.pdf")})) {
                const QString jalur = QDir(folderCups()).filePath(nama);
                if (!jalankan(QStringLiteral("pdfinfo"), {jalur}).isEmpty())
                    berkas = jalur;
            }
            return !berkas.isEmpty();
        },
        60000);
    return berkas;
}

double lebarPdfMm(const QString &berkas) {
    const QRegularExpression pola(QStringLiteral(R"(Page size:\s+([\d.]+) x)"));
    return pola.match(jalankan(QStringLiteral("pdfinfo"), {berkas})).captured(1).toDouble() *
           25.4 / 72;
}

// The sale TRX-7 with 40 part lines: its panel's body scrolls.
QJsonObject notaPanjang(const QByteArray &tambahan = "{}") {
    QJsonArray items;
    for (int i = 0; i < 40; ++i)
        items.append(QJsonObject{{"id", 100 + i},
                                 {"name", QStringLiteral("Part %1").arg(i)},
                                 {"type", "part"},
                                 {"price", 1000},
                                 {"qty", 1}});
    QJsonObject o = notaJson(tambahan);
    o.insert(u"items", items);
    return o;
}

void aturStruk(const PengaturanCetak &p) {
    PetaPengaturanCetak peta = pengaturan_cetak::pengaturanCetak().nilai();
    peta.insert(JenisCetak::struk, p);
    pengaturan_cetak::pengaturanCetak().setel(peta);
}

} // namespace

class UjiRiwayatDesktop : public QObject {
    Q_OBJECT
    LayananUji u;
    std::unique_ptr<QWidget> jendela;
    RiwayatDesktop *layar = nullptr;
    QList<QJsonObject> rows;

    // Pages of `rows` as they are when asked for; the first one held when told.
    void ruteSales(bool tahanPertama = false) {
        auto tahan = std::make_shared<bool>(tahanPertama);
        u.rute("GET", "/sales", [this, tahan](const PermintaanTercatat &) {
            const Jawaban j = Jawaban::data(halamanJson(rows));
            return std::exchange(*tahan, false) ? ServerApiUji::tahan(j) : j;
        });
    }

    bool tidakMemuat() const {
        return putarSampai([] { return !riwayat_api::keadaanRiwayat().nilai().memuat; });
    }

    void buka(const Pengguna &p = pemilik) {
        layar = new RiwayatDesktop(p, jendela.get());
        jendela->layout()->addWidget(layar);
        QVERIFY(tidakMemuat());
        QCoreApplication::processEvents();
    }

    QWidget *panel() const { return anakTampil(layar, QStringLiteral("panel-detail")); }

    void pilihBaris(const QString &kode) {
        QWidget *baris = nullptr;
        QVERIFY(putarSampai(
            [&] { return baris = anakTampil(layar, QStringLiteral("baris-") + kode); }));
        QTest::mouseClick(baris, Qt::LeftButton, {}, QPoint(20, 10));
        QVERIFY(putarSampai([&] { return panel() && teksLabel(panel(), "kode") == kode; }));
    }

    QStringList tombolPanel() const {
        QStringList hasil;
        for (const QString nama : {"cetak", "retur", "void"})
            if (anakTampil(panel(), nama))
                hasil << nama;
        return hasil;
    }

    QString notisAktif() const {
        QWidget *n = notis::aktif(layar);
        if (!n)
            return {};
        QStringList semua;
        for (const QLabel *l : n->findChildren<QLabel *>())
            semua << l->text();
        return semua.join(QLatin1Char(' '));
    }

private Q_SLOTS:
    void initTestCase() {
        AppTheme::pasang();
        u.sekarang = QDateTime(QDate(2026, 12, 15), QTime(10, 0));
        u.pasang(QStringLiteral("Brenvik POS uji riwayat_desktop"));
        kasir_api::tokoServer().setel(TokoServer{.nama = "Bengkel", .idAkunKas = 5});
        u.rute("GET", "/payment-refs", Jawaban::data(R"({"banks":[],"edc":[]})"));
    }

    void init() {
        rows = {notaJson()};
        ruteSales();
        jendela = buatJendela();
        u.server.bersihkanLog();
    }

    void cleanup() {
        jendela.reset();
        layar = nullptr;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        tidakMemuat();
    }

    void cleanupTestCase() { QVERIFY(putarSampai(LayananUji::sepi)); }

    // Every opening starts from page 1 of everything, today only when no range was
    // chosen; the header shows today and no "Hari ini".
    void bukaPertama() {
        riwayat_api::queryRiwayat() = {.halaman = 3, .cari = QStringLiteral("lama"),
                                       .filter = FilterRiwayat::batal};
        buka();
        const QList<PermintaanTercatat> log = u.log("/sales");
        QCOMPARE(log.size(), 1);
        QCOMPARE(log.first().kueri,
                 QStringLiteral("paged=1&date_from=2026-12-15&date_to=2026-12-15&page=1&page_size=25"));
        QCOMPARE(teksLabel(layar, "label-rentang"), QStringLiteral("Hari ini · 15 Des 2026"));
        QVERIFY(!anakTampil(layar, QStringLiteral("hari-ini")));
        QWidget *baris = nullptr;
        QVERIFY(
            putarSampai([&] { return baris = anakTampil(layar, QStringLiteral("baris-TRX-7")); }));
        QCOMPARE(teksLabel(baris, "pelanggan"), QStringLiteral("Budi"));
        QCOMPARE(teksLabel(baris, "bayar"), QStringLiteral("Tempo/piutang"));
        QCOMPARE(teksLabel(baris, "status"), QStringLiteral("Lunas"));
        QCOMPARE(teksLabel(baris, "total"), QStringLiteral("Rp 330.000"));
    }

    // The payment column names what the server recorded, deposits included, in its width;
    // the detail panel spells it out.
    void kolomBayar_data() {
        QTest::addColumn<QByteArray>("bayar");
        QTest::addColumn<QString>("kolom");
        QTest::addColumn<QString>("rincian");
        QTest::newRow("tunai") << QByteArray(R"({"payment":{"method":"cash"}})") << "Tunai"
                               << "Tunai";
        QTest::newRow("kartu") << QByteArray(R"({"payment":{"method":"card"}})") << "Kartu"
                               << "Kartu debit/kredit";
        QTest::newRow("uang muka saja")
            << QByteArray(R"({"payment":{"method":"deposit"},"deposit_amount":330000})")
            << "Uang muka" << "Uang muka";
        QTest::newRow("uang muka tanpa jumlah")
            << QByteArray(R"({"payment":{"method":"deposit"}})") << "Uang muka" << "Uang muka";
        QTest::newRow("uang muka dan tunai")
            << QByteArray(R"({"payment":{"method":"cash"},"deposit_amount":30000})")
            << "DP + Tunai" << "Uang muka + Tunai";
        QTest::newRow("uang muka dan transfer")
            << QByteArray(R"({"payment":{"method":"transfer"},"deposit_amount":30000})")
            << "DP + Transfer" << "Uang muka + Transfer bank";
        QTest::newRow("uang muka dan tempo")
            << QByteArray(R"({"payment":{"method":"tempo"},"deposit_amount":30000})")
            << "DP + Tempo" << "Uang muka + Tempo/piutang";
    }
    void kolomBayar() {
        QFETCH(QByteArray, bayar);
        QFETCH(QString, kolom);
        QFETCH(QString, rincian);
        rows = {notaJson(bayar)};
        buka();
        QWidget *baris = nullptr;
        QVERIFY(
            putarSampai([&] { return baris = anakTampil(layar, QStringLiteral("baris-TRX-7")); }));
        auto *label = anakTampil<QLabel>(baris, QStringLiteral("bayar"));
        QCOMPARE(label->text(), kolom);
        QVERIFY(label->fontMetrics().horizontalAdvance(kolom) <= label->width());
        pilihBaris(QStringLiteral("TRX-7"));
        const QList<QWidget *> isi = panel()->findChildren<QWidget *>();
        const auto pembayaran = std::find_if(isi.begin(), isi.end(), [](const QWidget *w) {
            return w->accessibleName() == QLatin1String("Pembayaran") && w->isVisible();
        });
        QVERIFY(pembayaran != isi.end());
        QCOMPARE((*pembayaran)->accessibleDescription(), rincian);
    }

    // A chip chosen while a load runs is not lost: its load follows the running one, so
    // the table ends on the chosen filter's rows. A cursor move alone changes nothing.
    void perubahanSaatMuat() {
        buka();
        u.server.bersihkanLog();
        ruteSales(true);
        const auto lepas = u.server.lepasSaatKeluar();
        QVERIFY(klik(layar, QStringLiteral("muat-ulang")));
        QVERIFY(putarSampai([&] { return u.log("/sales").size() == 1; }));
        QVERIFY(klik(layar, QStringLiteral("filter-6")));
        rows = {notaJson(R"({"code":"TRX-8","id":8,"status":"void"})")};
        QCOMPARE(u.log("/sales").size(), 1); // after the running load
        u.server.lepasTertahan();
        QVERIFY(putarSampai([&] { return u.log("/sales").size() == 2; }));
        QVERIFY(u.log("/sales").at(1).kueri.contains(QStringLiteral("&status=void")));
        QVERIFY(tidakMemuat());
        QVERIFY(putarSampai([&] { return anakTampil(layar, QStringLiteral("baris-TRX-8")); }));
        QCOMPARE(teksLabel(anakTampil(layar, "baris-TRX-8"), "status"),
                 QStringLiteral("Dibatalkan"));
        QVERIFY(anakTampil<QLabel>(anakTampil(layar, "baris-TRX-8"), "kode")->font().strikeOut());

        auto *medan = anakTampil<QLineEdit>(layar, QStringLiteral("kolom-cari-medan"));
        medan->setFocus();
        QTest::keyClick(medan, Qt::Key_Home);
        QTest::qWait(600); // past the typing wait: a key that changes no text asks nothing
        QCOMPARE(u.log("/sales").size(), 2);
        QTest::keyClicks(medan, QStringLiteral("bud"));
        QVERIFY(putarSampai([&] { return u.log("/sales").size() == 3; }));
        QVERIFY(u.log("/sales").at(2).kueri.contains(QStringLiteral("&q=bud")));
    }

    // The tick reloads while the application is in front, and not behind another window.
    void tickLatar() {
        buka();
        auto *timer = layar->findChild<QTimer *>(QStringLiteral("timer-riwayat"));
        QVERIFY(timer);
        QCOMPARE(timer->interval(), 60000);
        u.server.bersihkanLog();
        Q_EMIT qGuiApp->applicationStateChanged(Qt::ApplicationInactive);
        timer->setInterval(30);
        QTest::qWait(300); // ten ticks behind another window load nothing
        QCOMPARE(u.log("/sales").size(), 0);
        Q_EMIT qGuiApp->applicationStateChanged(Qt::ApplicationActive);
        QVERIFY(putarSampai([&] { return u.log("/sales").size() >= 1; }));
        timer->stop();
    }

    // The panel of each kind of sale, and its buttons for who may change sales.
    void panelDetail_data() {
        QTest::addColumn<QByteArray>("tambahan");
        QTest::addColumn<bool>("bolehUbah");
        QTest::addColumn<QStringList>("tombol");
        QTest::addColumn<QString>("kotak"); // name of the box shown, with its text
        QTest::addColumn<QString>("teksKotak");
        QTest::newRow("lunas") << QByteArray("{}") << true
                               << QStringList{"cetak", "retur", "void"} << QString() << QString();
        QTest::newRow("dibatalkan")
            << QByteArray(R"({"status":"void","void":{"reason":"Salah input","by":"Rina",
                 "at":"2026-12-15T10:05:00"}})")
            << true << QStringList{"cetak"} << "kotak-batal"
            << "Dibatalkan oleh Rina · 15 Des 2026 10.05\nAlasan: Salah input";
        QTest::newRow("ada retur")
            << QByteArray(R"({"returns":[{"code":"RET-5","created_at":"2026-12-15T11:00:00",
                 "reason":"Barang cacat","net_amount":60000,"account":"BCA 123",
                 "items":[{"item_index":0,"name":"Oli mesin","price":60000,"qty":1}],
                 "replacement_items":[{"name":"Kampas rem","price":45000,"qty":1}]}]})")
            << true << QStringList{"cetak", "retur"} << "kotak-retur"
            << "RET-5 · 15 Des 2026 11.00\n• Oli mesin × 1\n↔ Kampas rem × 1\n"
               "Refund Rp 60.000 · BCA 123\nAlasan: Barang cacat";
        QTest::newRow("tanpa izin ubah") << QByteArray("{}") << false << QStringList{"cetak"}
                                         << QString() << QString();
    }
    void panelDetail() {
        QFETCH(QByteArray, tambahan);
        QFETCH(bool, bolehUbah);
        QFETCH(QStringList, tombol);
        QFETCH(QString, kotak);
        QFETCH(QString, teksKotak);
        rows = {notaJson(tambahan)};
        buka(bolehUbah ? pemilik : pembaca);
        pilihBaris(QStringLiteral("TRX-7"));
        QCOMPARE(tombolPanel(), tombol);
        if (!kotak.isEmpty())
            QCOMPARE(teksLabel(anakTampil(panel(), kotak), "teks"), teksKotak);
        const bool catatan = tombol.contains("retur") && !tombol.contains("void");
        QCOMPARE(anakTampil(panel(), QStringLiteral("catatan-retur")) != nullptr, catatan);
        QCOMPARE(teksLabel(panel(), "waktu"), QStringLiteral("15 Des 2026 09.30 · Rina"));
        // A reload that no longer holds the sale takes the panel away.
        rows.clear();
        QVERIFY(klik(layar, QStringLiteral("muat-ulang")));
        QVERIFY(putarSampai(
            [&] { return !panel() && anakTampil(layar, QStringLiteral("daftar-kosong")); }));
    }

    // A permission refresh reaches the open panel: void and return go with the right.
    void penyegaranIzin() {
        sesi::penggunaAktif().setel(pemilik);
        const auto keluar = qScopeGuard([] { sesi::penggunaAktif().setel(std::nullopt); });
        buka(pemilik);
        pilihBaris(QStringLiteral("TRX-7"));
        QCOMPARE(tombolPanel(), (QStringList{"cetak", "retur", "void"}));
        sesi::penggunaAktif().setel(pemilik.denganIzin(pembaca.izin));
        QVERIFY(putarSampai([&] { return tombolPanel() == QStringList{"cetak"}; }));
        QCOMPARE(teksLabel(panel(), "kode"), QStringLiteral("TRX-7"));
    }

    // The panel stays while its sale does: a reload and a keystroke in the search (with
    // the reload it starts) keep it where its body was scrolled to; a reload that
    // changes the sale shows the change.
    void panelTetap() {
        rows = {notaPanjang()};
        buka();
        pilihBaris(QStringLiteral("TRX-7"));
        const QPointer<QWidget> awal = panel();
        QScrollBar *gulir = awal->findChild<QScrollArea *>()->verticalScrollBar();
        // Well inside the range, which the panel's last layout steps may still narrow.
        const int posisi = 400;
        QVERIFY(putarSampai([&] { return gulir->maximum() > 2 * posisi; }));
        gulir->setValue(posisi);
        // Each reload brings one more sale: its row shows once the screen has rebuilt
        // from that reload.
        const auto tetap = [&](const QString &baru) {
            return putarSampai(
                       [&] { return anakTampil(layar, QStringLiteral("baris-") + baru); }) &&
                   panel() == awal && gulir->value() == posisi;
        };
        rows.append(notaJson(R"({"code":"TRX-8","id":8})"));
        QVERIFY(klik(layar, QStringLiteral("muat-ulang")));
        QVERIFY(tetap(QStringLiteral("TRX-8")));
        rows.append(notaJson(R"({"code":"TRX-9","id":9})"));
        auto *medan = anakTampil<QLineEdit>(layar, QStringLiteral("kolom-cari-medan"));
        medan->setFocus();
        QTest::keyClicks(medan, QStringLiteral("t"));
        QVERIFY(tetap(QStringLiteral("TRX-9")));

        rows.first() = notaPanjang(R"({"status":"void"})");
        QVERIFY(klik(layar, QStringLiteral("muat-ulang")));
        QVERIFY(putarSampai([&] { return anakTampil(panel(), QStringLiteral("kotak-batal")); }));
        QCOMPARE(teksLabel(panel(), "status"), QStringLiteral("Dibatalkan"));
        QCOMPARE(tombolPanel(), QStringList{"cetak"});
    }

    // A return recorded whose reload failed: the notice, and no further void or return
    // on the copy shown until a load succeeds.
    void panelBasi() {
        buka();
        pilihBaris(QStringLiteral("TRX-7"));
        u.rute("POST", "/sales/7/returns", [this](const PermintaanTercatat &) {
            u.rute("GET", "/sales", Jawaban::galat(500, "galat", "Server sibuk"));
            return Jawaban::data(R"({"code":"RET-1"})");
        });
        QVERIFY(klik(panel(), QStringLiteral("retur")));
        QVERIFY(dialogTerbuka(jendela.get(), QStringLiteral("dialog-retur")));
        QVERIFY(klik(anakTampil(dialog(jendela.get()), "baris-retur-0"), QStringLiteral("tambah")));
        QVERIFY(klik(dialog(jendela.get()), QStringLiteral("alasan-cepat-1")));
        QVERIFY(putarSampai(
            [&] { return anakTampil(dialog(jendela.get()), QStringLiteral("akun-0")); }));
        QVERIFY(klik(dialog(jendela.get()), QStringLiteral("akun-0")));
        QVERIFY(klik(dialog(jendela.get()), QStringLiteral("proses-retur")));
        QVERIFY(putarSampai([&] { return !dialog(jendela.get()); }));
        QVERIFY(putarSampai([&] { return notisAktif() == QStringLiteral("Retur RET-1 dicatat."); }));
        QVERIFY(putarSampai([&] { return anakTampil(panel(), QStringLiteral("catatan-basi")); }));
        QCOMPARE(tombolPanel(), QStringList{"cetak"});
        QCOMPARE(teksAtauKosong(layar, "teks-galat"), QStringLiteral("Server sibuk"));
        ruteSales();
        QVERIFY(klik(layar, QStringLiteral("muat-ulang")));
        QVERIFY(putarSampai([&] { return tombolPanel() == QStringList({"cetak", "retur", "void"}); }));
        QCOMPARE(teksAtauKosong(layar, "teks-galat"), QString());
    }

    // Another desk voided the sale while its dialog was open, before the press (read first,
    // nothing is sent) or between that read and the post (refused, read again): the row and
    // the panel show it voided, with no void or return left, and the dialog says so.
    void ditolakDiTempatLain_data() {
        QTest::addColumn<bool>("retur");
        QTest::addColumn<bool>("dulu");
        for (const bool retur : {false, true})
            for (const bool dulu : {false, true})
                QTest::addRow("%s, %s", retur ? "retur" : "void",
                              dulu ? "sebelum ditekan" : "sesudah dibaca")
                    << retur << dulu;
    }
    void ditolakDiTempatLain() {
        QFETCH(bool, retur);
        QFETCH(bool, dulu);
        buka();
        pilihBaris(QStringLiteral("TRX-7"));
        ruteKonflik(u, rows, retur, dulu ? QString() : QStringLiteral("void"));
        QVERIFY(klik(panel(), retur ? QStringLiteral("retur") : QStringLiteral("void")));
        QVERIFY(dialogTerbuka(jendela.get(), retur ? QStringLiteral("dialog-retur")
                                                   : QStringLiteral("dialog-void")));
        const auto dlg = [this] { return dialog(jendela.get()); };
        if (retur) {
            QVERIFY(klik(anakTampil(dlg(), "baris-retur-0"), QStringLiteral("tambah")));
            QVERIFY(putarSampai([&] { return aktif(dlg(), QStringLiteral("akun-0")); }));
            QVERIFY(klik(dlg(), QStringLiteral("akun-0")));
            QVERIFY(klik(dlg(), QStringLiteral("alasan-cepat-0")));
        } else {
            QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Salah input"));
        }
        if (dulu)
            rows = {notaSetelah(false)};
        QVERIFY(klik(dlg(), retur ? QStringLiteral("proses-retur") : QStringLiteral("void-nota")));
        QVERIFY(putarSampai([&] {
            return teksLabel(dlg(), "galat") ==
                   QStringLiteral("TRX-7 diubah di tempat lain: status kini Dibatalkan");
        }));
        // The screen rebuilds from the reload on its next turn.
        QVERIFY(putarSampai([&] {
            return teksLabel(panel(), "status") == QStringLiteral("Dibatalkan") &&
                   teksLabel(anakTampil(layar, "baris-TRX-7"), "status") ==
                       QStringLiteral("Dibatalkan");
        }));
        QCOMPARE(tombolPanel(), QStringList{"cetak"});
        QVERIFY(
            !aktif(dlg(), retur ? QStringLiteral("proses-retur") : QStringLiteral("void-nota")));
        QCOMPARE(u.log(retur ? "/sales/7/returns" : "/sales/7/void").size(), dulu ? 0 : 1);
    }

    // A void or return whose reply was lost while the history could not be read: however
    // the locked dialog is left, and on a page built afresh, the sale's copy offers no
    // void or return and its row and panel say its status is not known, until a load after
    // it shows the sale as the server holds it.
    void raguMilikNota_data() {
        QTest::addColumn<bool>("retur");
        QTest::addColumn<QString>("akhir"); // how the dialog is left
        for (const bool retur : {false, true})
            for (const QString akhir : {"batal", "tutup", "escape"})
                QTest::addRow("%s, %s", retur ? "retur" : "void", qPrintable(akhir))
                    << retur << akhir;
    }
    void raguMilikNota() {
        QFETCH(bool, retur);
        QFETCH(QString, akhir);
        buka();
        pilihBaris(QStringLiteral("TRX-7"));
        const QString jalur =
            retur ? QStringLiteral("/sales/7/returns") : QStringLiteral("/sales/7/void");
        rutePutus(u, rows, retur, true);
        QWidget *const jendelaUji = jendela.get();
        const auto dlg = [jendelaUji] { return dialog(jendelaUji); };
        QVERIFY(klik(panel(), retur ? QStringLiteral("retur") : QStringLiteral("void")));
        QVERIFY(dialogTerbuka(jendelaUji, retur ? QStringLiteral("dialog-retur")
                                                : QStringLiteral("dialog-void")));
        kirimSampaiTerkunci(jendelaUji, retur);
        if (akhir == QStringLiteral("batal")) {
            QVERIFY(klik(dlg(), QStringLiteral("batal")));
        } else if (akhir == QStringLiteral("tutup")) {
            QVERIFY(
                klik(anakTampil(dlg(), QStringLiteral("judul-dialog")), QStringLiteral("tutup")));
        } else {
            QWidget *fokus = QApplication::focusWidget();
            QTest::keyClick(fokus && dlg()->isAncestorOf(fokus) ? fokus : dlg(), Qt::Key_Escape);
        }
        QVERIFY(putarSampai([&] { return !dlg(); }));
        const auto basi = [this] {
            return putarSampai([&] {
                return anakTampil(panel(), QStringLiteral("catatan-basi")) &&
                       tombolPanel() == QStringList{"cetak"} &&
                       teksLabel(panel(), "status") == QStringLiteral("Belum pasti") &&
                       teksLabel(anakTampil(layar, "baris-TRX-7"), "status") ==
                           QStringLiteral("Belum pasti");
            });
        };
        QVERIFY(basi());

        // Away and back: a page built afresh, whose opening load fails again.
        delete layar;
        buka();
        pilihBaris(QStringLiteral("TRX-7"));
        QVERIFY(basi());

        ruteSales();
        QVERIFY(klik(layar, QStringLiteral("muat-ulang")));
        QVERIFY(putarSampai([&] { return !anakTampil(panel(), QStringLiteral("catatan-basi")); }));
        QCOMPARE(teksLabel(panel(), "status"),
                 retur ? QStringLiteral("Ada retur") : QStringLiteral("Dibatalkan"));
        QCOMPARE(teksLabel(anakTampil(layar, "baris-TRX-7"), "status"),
                 retur ? QStringLiteral("Ada retur") : QStringLiteral("Dibatalkan"));
        QCOMPARE(tombolPanel(), retur ? QStringList({"cetak", "retur"}) : QStringList{"cetak"});
        QCOMPARE(u.log(jalur).size(), 1);
    }

    // A failed load never reads as an empty list: no "nothing matches" until a load has
    // been read; before that neither the footer counts sales nor the banner calls data old.
    void kosongSebelumDimuat_data() {
        QTest::addColumn<bool>("pernahDimuat"); // a load was read earlier in this run
        QTest::addColumn<bool>("putus");        // the load gets no reply at all
        QTest::addColumn<QString>("banner");
        QTest::newRow("awal program") << false << false << "Server sibuk";
        QTest::newRow("awal program tanpa koneksi")
            << false << true << "Tidak ada koneksi ke server.";
        QTest::newRow("sudah pernah dimuat") << true << false << "Server sibuk";
        QTest::newRow("sudah pernah dimuat, tanpa koneksi")
            << true << true << "Tidak ada koneksi ke server.";
    }
    void kosongSebelumDimuat() {
        QFETCH(bool, pernahDimuat);
        QFETCH(bool, putus);
        QFETCH(QString, banner);
        transaksi_state::daftarTransaksi().setel({});
        riwayat_api::keadaanRiwayat().setel(
            {.waktu = pernahDimuat ? std::optional(u.sekarang) : std::nullopt});
        Jawaban gagal = Jawaban::galat(500, "galat", "Server sibuk");
        if (putus)
            gagal.gangguan = Gangguan::putus;
        u.rute("GET", "/sales", gagal);
        buka();
        QVERIFY(putarSampai([&] { return !teksAtauKosong(layar, "teks-galat").isEmpty(); }));
        QCOMPARE(teksAtauKosong(layar, "teks-galat"), banner);
        QCOMPARE(anakTampil(layar, QStringLiteral("teks-basi")) != nullptr, pernahDimuat);
        QCOMPARE(teksAtauKosong(layar, "daftar-kosong"), QString());
        QCOMPARE(layar->findChild<FooterHalaman *>()->isVisible(), pernahDimuat);

        rows.clear();
        ruteSales();
        QVERIFY(klik(layar, QStringLiteral("muat-ulang")));
        QVERIFY(putarSampai([&] {
            return teksAtauKosong(layar, "daftar-kosong") ==
                   QStringLiteral("Tidak ada transaksi yang cocok.");
        }));
        QCOMPARE(teksAtauKosong(layar, "teks-galat"), QString());
        QCOMPARE(layar->findChild<FooterHalaman *>()->teksRentang(),
                 QStringLiteral("Tidak ada nota"));
        QVERIFY(layar->findChild<FooterHalaman *>()->isVisible());
    }

    // A first load that fails shows the failure and "Coba lagi", no empty list and no count
    // of sales; "Coba lagi", or the server answering again, loads it once.
    void muatPertamaGagal_data() { LayananUji::barisMuatGagal(); }
    void muatPertamaGagal() {
        QFETCH(Jawaban, gagal);
        QFETCH(QString, teks);
        transaksi_state::daftarTransaksi().setel({});
        riwayat_api::keadaanRiwayat().setel({});
        u.rute("GET", "/sales", gagal);
        buka();
        QVERIFY(putarSampai([&] { return !teksAtauKosong(layar, "teks-galat").isEmpty(); }));
        QVERIFY(putarSampai(LayananUji::sepi));
        QCOMPARE(teksAtauKosong(layar, "teks-galat"), teks);
        QVERIFY(anakTampil(layar, QStringLiteral("coba-lagi")));
        QCOMPARE(teksAtauKosong(layar, "daftar-kosong"), QString());
        QVERIFY(!layar->findChild<FooterHalaman *>()->isVisible());

        ruteSales();
        const qsizetype sebelum = u.log("/sales").size();
        if (gagal.gangguan == Gangguan::putus)
            u.sambungLagi();
        else
            QVERIFY(klik(layar, QStringLiteral("coba-lagi")));
        QVERIFY(putarSampai([&] { return anakTampil(layar, QStringLiteral("baris-TRX-7")); }));
        QVERIFY(putarSampai(LayananUji::sepi));
        QCOMPARE(u.log("/sales").size(), sebelum + 1);
        QCOMPARE(teksAtauKosong(layar, "teks-galat"), QString());
        QCOMPARE(layar->findChild<FooterHalaman *>()->teksRentang(),
                 QStringLiteral("Menampilkan 1–1 dari 1 nota"));
    }

    // A load that failed for want of a connection is retried as soon as the server answers
    // another request: meanwhile the banner no longer says there is no connection, as the
    // header's badge says "Online" then.
    void tersambungLagi() {
        Jawaban putus;
        putus.gangguan = Gangguan::putus;
        u.rute("GET", "/sales", putus);
        buka();
        QVERIFY(putarSampai([&] { return anakTampil(layar, QStringLiteral("spanduk-galat")); }));
        QVERIFY(koneksi::koneksiTerputus().nilai());
        rows = {notaJson()};
        ruteSales(true);
        const qsizetype sebelum = u.log("/sales").size();
        koneksi::catatHubungan(true);
        QVERIFY(putarSampai([&] { return u.log("/sales").size() > sebelum; }));
        QVERIFY(!anakTampil(layar, QStringLiteral("spanduk-galat")));
        u.server.lepasTertahan();
        QVERIFY(
            putarSampai([&] { return anakTampil(layar, QStringLiteral("baris-TRX-7")) != nullptr; }));
        QVERIFY(!anakTampil(layar, QStringLiteral("spanduk-galat")));
    }

    // A first day after the last makes a one-day range; "Hari ini" goes back.
    void rentangTanggal() {
        buka();
        QVERIFY(klik(layar, QStringLiteral("tanggal-dari")));
        QVERIFY(dialogTerbuka(jendela.get(), QStringLiteral("dialog-tanggal")));
        auto *kalender =
            anakTampil<QCalendarWidget>(dialog(jendela.get()), QStringLiteral("kalender"));
        QCOMPARE(kalender->maximumDate(), QDate(2026, 12, 15));
        QCOMPARE(kalender->minimumDate(), QDate(2026, 12, 15).addDays(-730));
        QVERIFY(klik(dialog(jendela.get()), QStringLiteral("batal")));
        QVERIFY(putarSampai([&] { return !dialog(jendela.get()); }));
        QVERIFY(klik(layar, QStringLiteral("tanggal-sampai")));
        QVERIFY(dialogTerbuka(jendela.get(), QStringLiteral("dialog-tanggal")));
        kalender = anakTampil<QCalendarWidget>(dialog(jendela.get()), QStringLiteral("kalender"));
        kalender->setSelectedDate(QDate(2026, 12, 1));
        QVERIFY(klik(dialog(jendela.get()), QStringLiteral("pilih")));
        QVERIFY(putarSampai(
            [&] { return teksLabel(layar, "label-rentang") == "Tanggal · 1 Des 2026"; }));
        QVERIFY(tidakMemuat());
        QVERIFY(u.log("/sales").last().kueri.contains("date_from=2026-12-01&date_to=2026-12-01"));
        QVERIFY(klik(layar, QStringLiteral("hari-ini")));
        QVERIFY(putarSampai(
            [&] { return teksLabel(layar, "label-rentang") == "Hari ini · 15 Des 2026"; }));
        QVERIFY(tidakMemuat());
    }

    void cetak_data() {
        QTest::addColumn<QString>("printer");
        QTest::addColumn<KertasCetak>("kertas");
        QTest::addColumn<double>("lebarMm"); // 0: refused
        QTest::newRow("58 mm") << "PDF" << KertasCetak::mm58 << 58.0;
        QTest::newRow("A5") << "PDF" << KertasCetak::a5 << 148.0;
        QTest::newRow("A4") << "PDF" << KertasCetak::a4 << 210.0;
        QTest::newRow("printer menolak") << "PDF-tolak" << KertasCetak::mm58 << 0.0;
    }
    void cetak() {
        if (!adaCups())
            QSKIP("antrean CUPS-PDF tidak ada");
        QFETCH(QString, printer);
        QFETCH(KertasCetak, kertas);
        QFETCH(double, lebarMm);
        const QString kode = QStringLiteral("TRX-R") + QString::number(QDateTime::currentMSecsSinceEpoch());
        rows = {notaJson(QJsonDocument(QJsonObject{{"code", kode}}).toJson())};
        aturStruk({.printer = printer, .kertas = kertas});
        buka();
        pilihBaris(kode);
        QVERIFY(klik(panel(), QStringLiteral("cetak")));
        QVERIFY(putarSampai([&] { return !notisAktif().isEmpty(); }, 60000));
        // The notice's own fill: the error red for a refused print.
        QWidget *n = notis::aktif(layar);
        const QColor latar = n->grab().toImage().pixelColor(8, n->height() / 2);
        QCOMPARE(latar == AppTheme::terpasang().warna.galat, lebarMm == 0);
        if (lebarMm == 0)
            return;
        const QString berkas = tungguBerkasCups(
            (kertas == KertasCetak::a4 ? QStringLiteral("Nota ") : QStringLiteral("Struk ")) + kode);
        QVERIFY(!berkas.isEmpty());
        QVERIFY(qAbs(lebarPdfMm(berkas) - lebarMm) < 2);
    }
};

QTEST_MAIN(UjiRiwayatDesktop)
#include "riwayat_desktop_test.moc"
