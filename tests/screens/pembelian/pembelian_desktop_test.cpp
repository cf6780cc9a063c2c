// The purchase list against the loopback server, on real widgets: the rows and the header
// count, paging, the status chips, the search pause, replies that arrive out of order, a
// failed reload, opening rows with and without the right to record purchases, and a draft
// whose reply was lost, met again by the next purchase dialog, the screen, a new sign-in
// and a new process.

#include "data/api/pembelian_api.h"
#include "data/api/sesi.h"
#include "data/ragu/kiriman.h"
#include "screens/pembelian/pembelian_desktop.h"
#include "screens/pembelian/pembelian_uji.h"
#include "support/baca_uji.h"
#include "support/jalan_ragu_uji.h"
#include "support/jurnal_uji.h"
#include "support/koneksi_uji.h"
#include "support/layanan_uji.h"
#include "support/toko_pembelian_uji.h"
#include "theme/app_theme.h"
#include "widgets/dialog_standar.h"
#include "widgets/footer_halaman.h"
#include "widgets/kolom_cari.h"
#include "widgets/notis.h"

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
    // The drafts of the tests whose writes lose their reply; routes to it outlive a test.
    TokoPembelian toko;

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
    QWidget *dialog() const {
        hapusTertunda();
        return dialog_standar::isiTeratas(layar.get());
    }
    QString notisJudul() const {
        const QWidget *n = notis::aktif(layar.get());
        const QLabel *l = n ? n->findChild<QLabel *>(QStringLiteral("notis-judul")) : nullptr;
        return l ? l->text() : QString();
    }
    // The screen again, as the shell builds it for `p`, once what it asked has landed.
    void bukaLagi(const Pengguna &p) {
        layar = std::make_unique<PembelianDesktop>(p);
        dialog_standar::jadikanInang(layar.get());
        layar->resize(1366, 740);
        layar->show();
        QVERIFY(QTest::qWaitForWindowExposed(layar.get()));
        QVERIFY(putarSampai(LayananUji::sepi));
    }
    // "Catat Belanja": the new purchase dialog, once it has read what it needs.
    QWidget *catatBelanja() {
        klik(QStringLiteral("catat-belanja"));
        if (!putarSampai([&] {
                return dialog() && anakTampil(dialog(), QStringLiteral("nama-toko")) &&
                       LayananUji::sepi();
            }))
            return nullptr;
        return dialog();
    }
    static QString pesanKaki(const QWidget *d) {
        const auto *l = anakTampil<QLabel>(d, QStringLiteral("pesan-kaki"));
        return l ? l->text() : QString();
    }
    // The routes of a purchase from the dialog to the posting: the accounts, units and
    // parts the dialog reads, and the drafts of `toko`, none yet.
    void ruteBelanja() {
        toko = {};
        toko.jam = u.sekarang;
        u.rute("GET", QStringLiteral("/direct-purchases/accounts"),
               Jawaban::data(R"([{"id":1,"type":"cash","name":"Kas Tunai"}])"));
        u.rute("GET", QStringLiteral("/direct-purchases/units"),
               Jawaban::data(R"([{"id":1,"name":"pcs"}])"));
        u.rute("GET", QStringLiteral("/direct-purchases/parts"),
               Jawaban::data(R"([{"id":4,"name":"Oli","sku":"P-4","unit_id":1,"unit":"pcs",
                                  "cost_price":45000,"stock":3}])"));
        toko.pasang(u);
    }

private Q_SLOTS:
    void initTestCase() {
        QVERIFY(zonaWaktu);
        AppTheme::pasang();
        u.pasang(QStringLiteral("Brenvik POS uji pembelian_desktop"));
    }

    void init() {
        uji::jurnalKosong();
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
        u.rute("GET", jalurDaftar, [](const PermintaanTercatat &p) {
            return Jawaban::json(200, p.kueri.contains(u"status=draft") ? halaman("DRAF", 1, 1)
                                                                        : halaman("SEMUA", 2, 2));
        });
        klik(QStringLiteral("chip-draft"));
        klik(QStringLiteral("chip-draft"));
        klik(QStringLiteral("chip-semua"));
        // The three loads run side by side and reach the server in any order: the screen
        // shows the one asked last.
        QVERIFY(putarSampai([&] { return kueri().size() == 3 && LayananUji::sepi(); }));
        QStringList diminta = kueri();
        diminta.sort();
        QCOMPARE(diminta, (QStringList{"page=1&page_size=25", "status=draft&page=1&page_size=25",
                                       "status=draft&page=1&page_size=25"}));
        QVERIFY(putarSampai([&] { return kodeTampil() == QStringList({"SEMUA-1", "SEMUA-2"}); }));
        QVERIFY(anak<QAbstractButton>(QStringLiteral("chip-semua"))->isChecked());
    }

    void cariSetelahJeda() {
        buka();
        auto *medan = layar->findChild<KolomCari *>()->medan();
        QElapsedTimer jam;
        QTest::keyClicks(medan, QStringLiteral("maj"));
        jam.start(); // from the last key, which starts the pause
        QTest::keyClicks(medan, QStringLiteral("u"));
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

    // A reload that gets no reply says so under an offline pill, over the rows shown; the
    // next request the server answers turns the pill "Online" and loads the list again.
    void tersambungLagi() {
        buka();
        ujiTersambungLagi(
            u, {.jalur = jalurDaftar,
                .berhasil = Jawaban::json(200, halaman(QStringLiteral("LAGI"), 1, 1)),
                .muat = [&] { klik(QStringLiteral("muat-ulang")); },
                .teksGalat = [&] { return teksAtauKosong(layar.get(), "teks-galat"); },
                .dimuatLagi = [&] { return kodeTampil() == QStringList{"LAGI-1"}; }});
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

    // "Simpan sebagai draf" whose reply was lost, committed or not, or that stored the draft
    // and then could not read it back; then the dialog is closed and a new one opened, the screen left, the user signed out and another one of
    // the branch signed in, or the program started again. Whoever meets the attempt next
    // (the new dialog, or the screen as it loads) checks the server before anything is
    // sent and says what it found: exactly one draft is stored, its input is never lost,
    // and posting all drafts moves the stock once.
    void raguMelampauiDialog_data() {
        QTest::addColumn<QString>("jalan");
        QTest::addColumn<bool>("tersimpan");
        QTest::addColumn<bool>("bacaGagal"); // the reply came, the read after it failed
        for (const QString &jalan : jalanRagu) {
            QTest::addRow("%s, tersimpan", qPrintable(jalan)) << jalan << true << false;
            QTest::addRow("%s, tidak tersimpan", qPrintable(jalan)) << jalan << false << false;
            QTest::addRow("%s, tersimpan, gagal dibaca", qPrintable(jalan))
                << jalan << true << true;
        }
    }
    void raguMelampauiDialog() {
        QFETCH(QString, jalan);
        QFETCH(bool, tersimpan);
        QFETCH(bool, bacaGagal);
        ruteBelanja();
        u.server.bersihkanLog();
        const Pengguna dewi = penggunaPembelian(true);
        bukaLagi(dewi);
        QWidget *d = catatBelanja();
        QVERIFY(d);
        ketikDi(d, QStringLiteral("nama-toko"), QStringLiteral("Maju"));
        tambahBarangKatalog(layar.get(), 4, QStringLiteral("2"));
        QVERIFY(putarSampai([&] {
            return teksLabel(d, QStringLiteral("total-belanja")) == QStringLiteral("Rp 90.000");
        }));
        if (bacaGagal)
            toko.bacaPutus = true;
        else
            toko.putus = tersimpan ? Putus::sesudah : Putus::sebelum;
        klikTombol(d, QStringLiteral("simpan-draf"));
        QVERIFY(putarSampai([&] {
            return pesanKaki(d) == (bacaGagal ? QStringLiteral("Tidak ada koneksi ke server.")
                                              : kiriman::teksTakPasti);
        }));
        if (bacaGagal)
            QCOMPARE(teksLabel(d, QStringLiteral("judul-pembelian")), QStringLiteral("BL-0041"));
        toko.bacaPutus = false;
        QCOMPARE(jurnal_ragu::jumlahRagu(), 1);

        const QString ringkas = QStringLiteral("Belanja Rp 90.000 · Maju");
        if (jalan == lewatFormulir) {
            klikTombol(d, QStringLiteral("tutup-pembelian"));
            QVERIFY(putarSampai([&] { return !dialog() && LayananUji::sepi(); }));
        } else {
            layar.reset();
            lanjutkanSesi(jalan, dewi);
            bukaLagi(*sesi::penggunaAktif().nilai());
            // The screen settles what no dialog holds as it loads, and says so.
            QCOMPARE(notisJudul(),
                     tersimpan ? ringkas + QStringLiteral(" sudah tercatat sebagai BL-0041.")
                               : ringkas + QStringLiteral(" tidak tercatat di server; isiannya "
                                                          "ditawarkan lagi di formulir "
                                                          "berikutnya."));
        }

        const bool dialogMemeriksa = jalan == lewatFormulir;
        klik(QStringLiteral("catat-belanja"));
        if (tersimpan && dialogMemeriksa) {
            // The new dialog finds the draft at once and closes with its code.
            QVERIFY(putarSampai([&] {
                return notisJudul() == ringkas + QStringLiteral(" sudah tercatat sebagai BL-0041.");
            }));
            QVERIFY(putarSampai([&] { return !dialog() && LayananUji::sepi(); }));
        } else {
            QVERIFY(putarSampai([&] {
                return dialog() && anakTampil(dialog(), QStringLiteral("nama-toko")) &&
                       LayananUji::sepi();
            }));
            d = dialog();
            QCOMPARE(anakTampil<QLineEdit>(d, QStringLiteral("nama-toko"))->text(),
                     tersimpan ? QString() : QStringLiteral("Maju"));
            if (tersimpan) {
                klikTombol(d, QStringLiteral("tutup-pembelian"));
            } else {
                QCOMPARE(teksLabel(d, QStringLiteral("total-belanja")),
                         QStringLiteral("Rp 90.000"));
                QCOMPARE(pesanKaki(d), ringkas + QStringLiteral(" tidak tercatat di server; "
                                                                "isiannya dikembalikan ke "
                                                                "formulir ini."));
                klikTombol(d, QStringLiteral("simpan-draf"));
                QVERIFY(putarSampai(
                    [&] { return notisJudul() == QStringLiteral("Draf belanja tersimpan"); }));
            }
            QVERIFY(putarSampai([&] { return !dialog() && LayananUji::sepi(); }));
        }

        QCOMPARE(toko.draf.size(), 1);
        const QList<PermintaanTercatat> kirim = u.log(jalurDaftar);
        QList<QByteArray> badan;
        for (const PermintaanTercatat &p : kirim)
            if (p.metode == "POST")
                badan.append(p.badan);
        QCOMPARE(badan.size(), tersimpan ? 1 : 2);
        QCOMPARE(badan.first(), badan.last()); // sent again as it was sent
        QVERIFY(jurnal_ragu::milikCabang().isEmpty());
        uji::prosesBaru();
        QVERIFY(jurnal_ragu::milikCabang().isEmpty());
        for (const QJsonObject &draf : std::as_const(toko.draf))
            tunggu(pembelian_api::pembelianRepo()->posting(draf.value(u"id").toInteger(), false));
        QCOMPARE(toko.stok.value(4), 2);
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
