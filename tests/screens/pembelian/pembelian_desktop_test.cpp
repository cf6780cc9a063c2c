// The purchase list against the loopback server, on real widgets: the rows and the header
// count, paging, the status chips, the search pause, replies that arrive out of order, a
// failed reload, and opening rows with and without the right to record purchases.

#include "data/sesi.h"
#include "screens/pembelian/pembelian_desktop.h"
#include "screens/pembelian/pembelian_uji.h"
#include "support/baca_uji.h"
#include "support/layanan_uji.h"
#include "theme/app_theme.h"
#include "widgets/dialog_standar.h"
#include "widgets/footer_halaman.h"
#include "widgets/kolom_cari.h"

#include <QAbstractButton>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QUrlQuery>
#include <memory>

using namespace uji;

namespace {

const QString jalurDaftar = QStringLiteral("/direct-purchases");



// A page whose rows carry `awalan` in their codes and ids from `idAwal` + 1 on.
QByteArray halaman(const QString &awalan, int jumlah, int total, int idAwal = 0) {
    QJsonArray rows;
    const QStringList keperluan{QStringLiteral("stok"), QStringLiteral("wo"),
                                QStringLiteral("operasional"), QStringLiteral("lain")};
    for (int i = 0; i < jumlah; ++i)
        rows.append(QJsonObject{{"id", idAwal + i + 1},
                                {"code", QStringLiteral("%1-%2").arg(awalan).arg(i + 1)},
                                {"status", i % 2 ? "posted" : "draft"},
                                {"purpose", keperluan.at(i % 4)},
                                {"store_name", i == 0 ? QJsonValue() : QJsonValue("Toko")},
                                {"purchased_at", "2026-03-14T01:02:00Z"},
                                {"total", 1500},
                                {"item_count", 2}});
    return QJsonDocument(QJsonObject{{"data", QJsonObject{{"rows", rows},
                                                          {"total", total},
                                                          {"page", 1},
                                                          {"page_size", 25}}}})
        .toJson(QJsonDocument::Compact);
}

} // namespace

class UjiPembelianDesktop : public QObject {
    Q_OBJECT
    LayananUji u;
    std::unique_ptr<PembelianDesktop> layar;

    void buka(bool bolehCatat = true) {
        layar = std::make_unique<PembelianDesktop>(penggunaPembelian(bolehCatat));
        dialog_standar::jadikanInang(layar.get());
        layar->resize(1366, 740);
        layar->show();
        QVERIFY(QTest::qWaitForWindowExposed(layar.get()));
        QVERIFY(putarSampai([&] { return kodeTampil().size() > 0; }));
        u.server.bersihkanLog();
    }
    template <typename T = QWidget> T *anak(const QString &nama) const {
        hapusTertunda();
        return anakTampil<T>(layar.get(), nama);
    }
    // The code of each row shown, in order.
    QStringList kodeTampil() const {
        hapusTertunda();
        QStringList hasil;
        const QWidget *daftar = layar->findChild<QWidget *>(QStringLiteral("baris-pembelian"));
        for (const QWidget *b : daftar->findChildren<QWidget *>(QRegularExpression("^pembelian-\\d+$"),
                                                                Qt::FindDirectChildrenOnly))
            hasil.append(b->findChild<QLabel *>()->text());
        return hasil;
    }
    QStringList kueri() const {
        QStringList hasil;
        for (const PermintaanTercatat &p : u.log(jalurDaftar))
            hasil.append(p.kueri);
        return hasil;
    }
    void klik(const QString &nama) const {
        hapusTertunda();
        klikTombol(layar.get(), nama);
    }

private Q_SLOTS:
    void initTestCase() {
        QVERIFY(zonaWaktu);
        AppTheme::pasang();
        u.pasang(QStringLiteral("Brenvik POS uji pembelian_desktop"));
    }

    void init() {
        u.rute("GET", jalurDaftar, Jawaban::json(200, halaman(QStringLiteral("BL"), 3, 31)));
        u.rute("GET", QStringLiteral("/direct-purchases/accounts"), Jawaban::data("[]"));
        u.rute("GET", QStringLiteral("/direct-purchases/1"),
               Jawaban::data(R"({"id":1,"code":"BL-1","status":"posted","items":[],
                                 "attachments":[]})"));
        sesi::penggunaAktif().setel(penggunaPembelian(true));
    }

    void cleanup() {
        layar.reset();
        hapusTertunda();
    }

    void barisDanJumlah() {
        buka();
        QCOMPARE(kodeTampil(), (QStringList{"BL-1", "BL-2", "BL-3"}));
        QCOMPARE(anak<QLabel>(QStringLiteral("jumlah-catatan"))->text(),
                 QStringLiteral("31 catatan belanja"));
        QStringList sel;
        for (QLabel *l : anak(QStringLiteral("pembelian-1"))->findChildren<QLabel *>())
            sel.append(l->text());
        QCOMPARE(sel, (QStringList{"BL-1", "14 Mar 2026", "Stok", "2", "Rp 1.500"}));
        const auto keperluan = [&](int id) {
            return anak(QStringLiteral("pembelian-%1").arg(id))->findChildren<QLabel *>().at(2)->text();
        };
        QCOMPARE(keperluan(2), QStringLiteral("Work Order"));
        QCOMPARE(keperluan(3), QStringLiteral("Operasional"));
    }

    void halamanDanUkuran() {
        buka();
        auto *footer = layar->findChild<FooterHalaman *>();
        Q_EMIT footer->halamanDipilih(2);
        QVERIFY(putarSampai([&] { return kueri().size() == 1; }));
        QCOMPARE(kueri().last(), QStringLiteral("page=2&page_size=25"));
        QVERIFY(putarSampai([&] { return footer->isi().halaman == 2; }));
        Q_EMIT footer->ukuranDipilih(50);
        QVERIFY(putarSampai([&] { return kueri().size() == 2; }));
        QCOMPARE(kueri().last(), QStringLiteral("page=1&page_size=50"));
    }

    void chipStatus() {
        buka();
        klik(QStringLiteral("chip-draft"));
        klik(QStringLiteral("chip-draft"));
        klik(QStringLiteral("chip-semua"));
        QVERIFY(putarSampai([&] { return kueri().size() == 3; }));
        QCOMPARE(kueri(), (QStringList{"status=draft&page=1&page_size=25",
                                       "status=draft&page=1&page_size=25",
                                       "page=1&page_size=25"}));
        QVERIFY(anak<QAbstractButton>(QStringLiteral("chip-semua"))->isChecked());
    }

    void cariSetelahJeda() {
        buka();
        auto *medan = layar->findChild<KolomCari *>()->medan();
        QElapsedTimer jam;
        QTest::keyClicks(medan, QStringLiteral("maju"));
        jam.start();
        QVERIFY(anak(QStringLiteral("hapus-cari")));
        QVERIFY(putarSampai([&] { return kueri().size() == 1; }));
        QVERIFY2(jam.elapsed() >= 285, qPrintable(QString::number(jam.elapsed())));
        QCOMPARE(kueri().first(), QStringLiteral("q=maju&page=1&page_size=25"));
        klik(QStringLiteral("hapus-cari"));
        QVERIFY(!anak(QStringLiteral("hapus-cari")));
        QVERIFY(putarSampai([&] { return kueri().size() == 2; }));
        QCOMPARE(kueri().last(), QStringLiteral("page=1&page_size=25"));
        QTest::qWait(500); // past the typing wait: clearing asked once, at once
        QCOMPARE(kueri().size(), 2);
    }

    void balasanBasiDiabaikan() {
        buka();
        u.rute("GET", jalurDaftar, [](const PermintaanTercatat &p) {
            if (p.kueri.contains(u"status=draft"))
                return ServerApiUji::tahan(Jawaban::json(200, halaman("LAMA", 1, 1)));
            return Jawaban::json(200, halaman("BARU", 2, 2));
        });
        const auto lepas = u.server.lepasSaatKeluar();
        klik(QStringLiteral("chip-draft"));
        klik(QStringLiteral("chip-posted"));
        QVERIFY(putarSampai([&] { return kodeTampil() == QStringList({"BARU-1", "BARU-2"}); }));
        QVERIFY(putarSampai([&] { return kueri().size() == 2; }));
        QVERIFY(u.server.tungguLaluLepas()); // the older reply lands last
        QVERIFY(putarSampai(LayananUji::sepi));
        QCOMPARE(kodeTampil(), (QStringList{"BARU-1", "BARU-2"}));
    }

    void gagalMenyimpanBaris() {
        buka();
        u.rute("GET", jalurDaftar,
               Jawaban::galat(500, QStringLiteral("galat"), QStringLiteral("Server sibuk.")));
        klik(QStringLiteral("muat-ulang"));
        QVERIFY(putarSampai([&] { return anak(QStringLiteral("spanduk-galat")) != nullptr; }));
        QCOMPARE(anak<QLabel>(QStringLiteral("teks-galat"))->text(), QStringLiteral("Server sibuk."));
        QCOMPARE(kodeTampil().size(), 3);
        QCOMPARE(anak<QLabel>(QStringLiteral("jumlah-catatan"))->text(),
                 QStringLiteral("31 catatan belanja"));
        u.rute("GET", jalurDaftar, Jawaban::json(200, halaman(QStringLiteral("LAGI"), 1, 1)));
        klik(QStringLiteral("coba-lagi"));
        QVERIFY(putarSampai([&] { return kodeTampil() == QStringList{"LAGI-1"}; }));
        QVERIFY(!anak(QStringLiteral("spanduk-galat")));
    }

    // The rows of one page show the next page: a click opens what the row shows now.
    void barisMembukaCatatanTampil() {
        buka();
        u.rute("GET", jalurDaftar, Jawaban::json(200, halaman(QStringLiteral("LAIN"), 2, 2, 7)));
        klik(QStringLiteral("muat-ulang"));
        QVERIFY(putarSampai([&] { return kodeTampil() == QStringList({"LAIN-1", "LAIN-2"}); }));
        QVERIFY(!anak(QStringLiteral("pembelian-3")));
        QTest::mouseClick(anak(QStringLiteral("pembelian-9")), Qt::LeftButton);
        const auto diminta = [&](int id) {
            return !u.log(QStringLiteral("/direct-purchases/%1").arg(id)).isEmpty();
        };
        QVERIFY(putarSampai([&] { return diminta(9); }));
        QVERIFY(!diminta(2));
        QVERIFY(putarSampai(LayananUji::sepi));
    }

    void barisDibukaTanpaHakCatat() {
        sesi::penggunaAktif().setel(penggunaPembelian(false));
        buka(false);
        QVERIFY(!anak(QStringLiteral("catat-belanja")));
        QWidget *baris = anak(QStringLiteral("pembelian-1"));
        baris->setFocus();
        QTest::keyClick(baris, Qt::Key_Return);
        QVERIFY(putarSampai([&] {
            QWidget *d = dialog_standar::isiTeratas(layar.get());
            return d && d->findChild<QWidget *>(QStringLiteral("tutup-bawah")) &&
                   d->findChild<QWidget *>(QStringLiteral("tutup-bawah"))->isVisible();
        }));
        QTest::mouseClick(dialog_standar::isiTeratas(layar.get())
                              ->findChild<QAbstractButton *>(QStringLiteral("tutup-bawah")),
                          Qt::LeftButton);
        QVERIFY(putarSampai([&] { return !dialog_standar::isiTeratas(layar.get()); }));
        QTest::qWait(100);
        QVERIFY(kueri().isEmpty()); // closed without a change: no reload
    }
};

QTEST_MAIN(UjiPembelianDesktop)
#include "pembelian_desktop_test.moc"
