// The queue board in server mode, on real widgets against the loopback server: the
// search's wait, a superseded page reply and a failed one, the forced full reload (the
// page once, or the error icon), the poll that waits for the foreground, a page that
// the work orders thinned out under, a board built before it shows, whole from its
// first frame, and a new work order left in doubt settled when the board loads.

#include "data/api/master_wo_api.h"
#include "data/api/sesi.h"
#include "data/api/wo_api.h"
#include "data/keadaan/wo_state.h"
#include "data/ragu/jurnal_ragu.h"
#include "screens/work_order/antrean_desktop.h"
#include "support/jalan_ragu_uji.h"
#include "support/jurnal_uji.h"
#include "support/koneksi_uji.h"
#include "support/layanan_uji.h"
#include "support/tunggu.h"
#include "support/widget_uji.h"
#include "theme/app_theme.h"
#include "widgets/dialog_standar.h"
#include "widgets/footer_halaman.h"
#include "widgets/kolom_cari.h"
#include "widgets/notis.h"
#include "widgets/saat_peristiwa.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTest>
#include <QTimer>
#include <QUrlQuery>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

using namespace uji;

Q_DECLARE_METATYPE(Jawaban)

namespace {

const QString jalurWo = QStringLiteral("/work-orders");

// A space goes out as "+", which QUrlQuery leaves as it is.
QString nilaiKueri(const PermintaanTercatat &p, const QString &kunci) {
    return QUrlQuery(QString(p.kueri).replace(QLatin1Char('+'), QStringLiteral("%20")))
        .queryItemValue(kunci, QUrl::FullyDecoded);
}

bool kueriHalaman(const PermintaanTercatat &p) {
    return p.metode == "GET" && QUrlQuery(p.kueri).hasQueryItem(QStringLiteral("page"));
}

QJsonObject woJson(int i) {
    return {{QStringLiteral("id"), i},
            {QStringLiteral("code"), QStringLiteral("WO-%1").arg(i, 4, 10, QLatin1Char('0'))},
            {QStringLiteral("plate"), QStringLiteral("B %1 QA").arg(i)},
            {QStringLiteral("stage"), QStringLiteral("queue")},
            {QStringLiteral("checked_in_at"), QDateTime::currentDateTime().toString(Qt::ISODate)}};
}

// A page of `jumlah` rows from work order `dari` on, of `total` in all.
Jawaban halaman(int dari, int jumlah, int total) {
    QJsonArray rows;
    for (int i = dari; i < dari + jumlah; ++i)
        rows.append(woJson(i));
    const QJsonObject o{{QStringLiteral("rows"), rows},
                        {QStringLiteral("total"), total},
                        {QStringLiteral("counts"), QJsonObject{{QStringLiteral("queue"), total}}}};
    return Jawaban::data(QJsonDocument(o).toJson(QJsonDocument::Compact));
}

Pengguna penggunaWo() {
    const QStringList izin{QStringLiteral("wo.read"), QStringLiteral("wo.create")};
    return {.nama = QStringLiteral("Dewi Lestari"),
            .izin = QSet<QString>(izin.begin(), izin.end()),
            .id = 3};
}

} // namespace

class UjiAntreanDesktop : public QObject {
    Q_OBJECT
    LayananUji u;
    std::unique_ptr<AntreanDesktop> papan;
    // What the page query answers; the full list is always empty.
    std::function<Jawaban(const PermintaanTercatat &)> jawabHalaman;

    QList<PermintaanTercatat> logHalaman() const {
        QList<PermintaanTercatat> hasil;
        for (const PermintaanTercatat &p : u.log(jalurWo))
            if (kueriHalaman(p))
                hasil.append(p);
        return hasil;
    }
    int jumlahMuatPenuh() const {
        int n = 0;
        for (const PermintaanTercatat &p : u.log(jalurWo))
            n += !kueriHalaman(p);
        return n;
    }
    QStringList kodeTampil() const {
        return teksTombolTampil(papan.get(), QStringLiteral("baris-wo"));
    }
    FooterHalaman *footer() const { return papan->findChild<FooterHalaman *>(); }
    QAbstractButton *muatUlang() const {
        return papan->findChild<QAbstractButton *>(QStringLiteral("muat-ulang"));
    }
    // The full list empty, the page as `jawabHalaman` says.
    void ruteWo() {
        u.rute("GET", jalurWo, [this](const PermintaanTercatat &p) {
            return kueriHalaman(p) ? jawabHalaman(p) : Jawaban::data("[]");
        });
    }
    void buka() {
        papan = std::make_unique<AntreanDesktop>(penggunaWo(), [] {});
        papan->resize(1366, 800);
        papan->show();
        QVERIFY(QTest::qWaitForWindowExposed(papan.get()));
        QVERIFY(putarSampai([&] { return logHalaman().size() == 1 && !kodeTampil().isEmpty(); }));
    }
    void klikHalaman(int nomor) {
        for (TombolHalaman *t : footer()->findChildren<TombolHalaman *>())
            if (t->isVisible() && t->text() == QString::number(nomor)) {
                QTest::mouseClick(t, Qt::LeftButton);
                return;
            }
        QFAIL("tidak ada tombol halaman");
    }
    void ketikCari(const QString &teks) {
        QLineEdit *medan = papan->kolomCari()->medan();
        medan->setFocus();
        QTest::keyClicks(medan, teks);
    }

private Q_SLOTS:
    void initTestCase() {
        AppTheme::pasang();
        u.pasang(QStringLiteral("Brenvik POS uji antrean"));
        sesi::penggunaAktif().setel(penggunaWo());
        ruteWo();
    }

    void init() {
        uji::jurnalKosong();
        jawabHalaman = [](const PermintaanTercatat &) { return halaman(1, 3, 3); };
        u.server.bersihkanLog();
    }

    void cleanup() {
        papan.reset();
        QVERIFY(putarSampai(LayananUji::sepi)); // replies on their way land before the next test
        wo_api::bersihkanDataWo();
        jawabHalaman = [](const PermintaanTercatat &) { return halaman(1, 3, 3); };
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // A new work order whose save an earlier dialog, session or process left in doubt is
    // settled when the board loads, and the board says what it found; one found not
    // recorded comes back, with its input, in the next "Work Order Baru". One work order
    // on the server at most, the one the attempt made.
    void tertundaSaatMuat_data() { tabelTersimpanProsesBaru(); }
    void tertundaSaatMuat() {
        QFETCH(bool, tersimpan);
        QFETCH(bool, prosesBaru);
        for (const char *jalur : {"/customer-tiers", "/symptoms", "/mechanics", "/catalog"})
            u.rute("GET", QLatin1String(jalur), Jawaban::data("[]"));
        QJsonObject wo = woJson(80);
        wo.insert("plate", "D 77 KL");
        wo.insert("complaint", "Oli rembes");
        wo.insert("checked_in_at", u.sekarang.addSecs(1).toString(Qt::ISODate));
        wo.insert("items", QJsonArray{QJsonObject{{"id", 801},
                                                  {"name", "Ganti oli"},
                                                  {"type", "jasa"},
                                                  {"price", 50000},
                                                  {"qty", 1},
                                                  {"catalog_id", 1}}});
        auto tercatat = std::make_shared<QJsonArray>();
        u.rute("POST", jalurWo, [=](const PermintaanTercatat &) {
            if (tersimpan)
                tercatat->append(wo);
            Jawaban j;
            j.gangguan = Gangguan::putus;
            return j;
        });
        jawabHalaman = [tercatat](const PermintaanTercatat &p) {
            if (nilaiKueri(p, "q") != u"D 77 KL")
                return halaman(1, 3, 3);
            return Jawaban::data(QJsonDocument(QJsonObject{{"rows", *tercatat}, {"total", 1}})
                                     .toJson(QJsonDocument::Compact));
        };
        galatApi(master_wo_api::penjagaBuatWo().simpan(
            {.baris = {{.nama = QStringLiteral("Ganti oli"), .jenis = JenisItem::jasa, .id = 1}},
             .keluhan = QStringLiteral("Oli rembes"),
             .kendaraan = master_wo_api::objekKendaraan(QStringLiteral("D 77 KL"), JenisUnit::motor,
                                                        QStringLiteral("Honda"),
                                                        QStringLiteral("Beat"), 2021),
             .pelanggan = master_wo_api::objekPelanggan(QStringLiteral("Sinta"), {}, {})}));
        QCOMPARE(jurnal_ragu::jumlahRagu(), 1);
        if (prosesBaru)
            uji::prosesBaru();

        papan = std::make_unique<AntreanDesktop>(penggunaWo(), [] {});
        papan->resize(1366, 800);
        papan->show();
        QVERIFY(QTest::qWaitForWindowExposed(papan.get()));
        const auto notisJudul = [&] {
            QWidget *n = notis::aktif(papan.get());
            const auto *l = n ? n->findChild<QLabel *>(QStringLiteral("notis-judul")) : nullptr;
            return l ? l->text() : QString();
        };
        const QString ringkas = QStringLiteral("Work order D 77 KL \u00b7 Oli rembes");
        QVERIFY(putarSampai([&] { return !notisJudul().isEmpty(); }));
        QCOMPARE(notisJudul(),
                 ringkas + (tersimpan ? QStringLiteral(" sudah tercatat sebagai WO-0080.")
                                      : QStringLiteral(" tidak tercatat di server; isiannya "
                                                       "ditawarkan lagi di formulir berikutnya.")));
        QCOMPARE(jurnal_ragu::jumlahRagu(), 0);
        QCOMPARE(jurnal_ragu::milikCabang().size(), tersimpan ? 0 : 1);
        QVERIFY(!kodeTampil().isEmpty());
        if (!tersimpan) {
            QTest::mouseClick(papan->findChild<QAbstractButton *>(QStringLiteral("wo-baru")),
                              Qt::LeftButton);
            QWidget *dialog = nullptr;
            QVERIFY(
                putarSampai([&] { return (dialog = dialog_standar::isiTeratas(papan.get())); }));
            QCOMPARE(dialog->findChild<QLineEdit *>(QStringLiteral("kolom-plat"))->text(),
                     QStringLiteral("D 77 KL"));
            QCOMPARE(dialog->findChild<QLabel *>(QStringLiteral("status-wo-baru"))->text(),
                     ringkas + QStringLiteral(" tidak tercatat di server; isiannya dikembalikan "
                                              "ke formulir ini."));
            // The journal keeps the input while the dialog shows it, for a crash meanwhile;
            // throwing the dialog away throws the input away.
            QCOMPARE(jurnal_ragu::milikCabang().size(), 1);
            QTest::mouseClick(dialog->findChild<QAbstractButton *>(QStringLiteral("tutup-wo-baru")),
                              Qt::LeftButton);
            QAbstractButton *buang = nullptr;
            QVERIFY(putarSampai([&] {
                QWidget *t = dialog_standar::isiTeratas(papan.get());
                return t &&
                       (buang = t->findChild<QAbstractButton *>(QStringLiteral("batalkan-wo")));
            }));
            QTest::mouseClick(buang, Qt::LeftButton);
            QVERIFY(putarSampai([&] { return !dialog_standar::isiTeratas(papan.get()); }));
            QVERIFY(jurnal_ragu::milikCabang().isEmpty());
        }
        int post = 0;
        for (const PermintaanTercatat &p : u.log(jalurWo))
            post += p.metode == "POST";
        QCOMPARE(post, 1);
    }

    // Five quick keys: one page query, 400 ms after the last, for page 1.
    void limaTombolSatuPermintaan() {
        buka();
        QElapsedTimer jam;
        ketikCari(QStringLiteral("b 12"));
        jam.start(); // from the last key, which starts the pause
        ketikCari(QStringLiteral("q"));
        // Not before the 400 ms pause, however busy the machine (a coarse timer may fire
        // 5 % early).
        QCOMPARE(logHalaman().size(), 1);
        QVERIFY(putarSampai([&] { return logHalaman().size() == 2; }));
        QVERIFY2(jam.elapsed() >= 380, qPrintable(QString::number(jam.elapsed())));
        QCOMPARE(nilaiKueri(logHalaman().last(), "q"), QStringLiteral("b 12q"));
        QCOMPARE(nilaiKueri(logHalaman().last(), "page"), QStringLiteral("1"));
        // And nothing more after it.
        QTest::qWait(500);
        QCOMPARE(logHalaman().size(), 2);
    }

    // Only the latest page load counts; a failed one keeps the rows.
    void balasanHalamanLamaDanGagal() {
        jawabHalaman = [](const PermintaanTercatat &p) {
            const QString q = nilaiKueri(p, "q");
            if (q == QLatin1String("lama"))
                return ServerApiUji::tahan(halaman(50, 1, 1));
            if (q == QLatin1String("baru"))
                return halaman(60, 1, 1);
            if (q == QLatin1String("rusak"))
                return Jawaban::galat(500, "server", "Gagal");
            return halaman(1, 3, 3);
        };
        const auto lepas = u.server.lepasSaatKeluar();
        buka();
        ketikCari(QStringLiteral("lama"));
        QVERIFY(putarSampai([&] { return logHalaman().size() == 2; }));
        papan->kolomCari()->medan()->clear();
        ketikCari(QStringLiteral("baru"));
        QVERIFY(
            putarSampai([&] { return kodeTampil() == QStringList{QStringLiteral("WO-0060")}; }));
        u.server.lepasTertahan();
        QVERIFY(putarSampai(LayananUji::sepi)); // the slow "lama" reply has landed
        QCOMPARE(kodeTampil(), QStringList{QStringLiteral("WO-0060")});

        papan->kolomCari()->medan()->clear();
        ketikCari(QStringLiteral("rusak"));
        QVERIFY(putarSampai([&] { return logHalaman().size() == 4; }));
        QVERIFY(putarSampai(
            [&] { return !papan->findChild<QWidget *>(QStringLiteral("bar-muat"))->isVisible(); }));
        QCOMPARE(kodeTampil(), QStringList{QStringLiteral("WO-0060")});
    }

    // A forced full reload that succeeds reloads the page once; one that fails leaves it
    // and shows its text on the error icon.
    void muatUlangPaksa_data() {
        QTest::addColumn<bool>("berhasil");
        QTest::newRow("berhasil") << true;
        QTest::newRow("gagal") << false;
    }

    void muatUlangPaksa() {
        QFETCH(bool, berhasil);
        buka();
        if (!berhasil)
            u.rute("GET", jalurWo, [this](const PermintaanTercatat &p) {
                return kueriHalaman(p) ? jawabHalaman(p)
                                       : Jawaban::galat(503, "sibuk", "Server sedang sibuk.");
            });
        const int penuh = jumlahMuatPenuh();
        QTest::mouseClick(muatUlang(), Qt::LeftButton);
        QVERIFY(putarSampai([&] { return jumlahMuatPenuh() == penuh + 1; }));
        QVERIFY(putarSampai([&] { return muatUlang()->isEnabled(); }));
        QVERIFY(putarSampai(LayananUji::sepi)); // the page load a success starts has landed
        QCOMPARE(logHalaman().size(), berhasil ? 2 : 1);
        QCOMPARE(muatUlang()->property("galat").toBool(), !berhasil);
        QCOMPARE(muatUlang()->toolTip(),
                 berhasil ? QStringLiteral("Muat ulang") : QStringLiteral("Server sedang sibuk."));
        ruteWo();
    }

    // A reload that gets no reply shows the failure on the reload button under an offline
    // pill; the next request the server answers turns the pill "Online" and loads the list,
    // then the page, again.
    void tersambungLagi() {
        buka();
        const auto pulihkan = qScopeGuard([&] { ruteWo(); });
        ujiTersambungLagi(
            u, {.jalur = jalurWo,
                .penangan =
                    [](const PermintaanTercatat &p) {
                        return kueriHalaman(p) ? halaman(1, 2, 2) : Jawaban::data("[]");
                    },
                .muat = [&] { QTest::mouseClick(muatUlang(), Qt::LeftButton); },
                .teksGalat =
                    [&] {
                        return muatUlang()->property("galat").toBool() ? muatUlang()->toolTip()
                                                                       : QString();
                    },
                .dimuatLagi = [&] { return kodeTampil().size() == 2; },
                .tanpaKoneksi = QStringLiteral(
                    "Tidak ada koneksi ke server. Data yang tampil mungkin sudah lama."),
                .jumlahMuat = [&] { return qsizetype(jumlahMuatPenuh()); }});
    }

    // A first load that fails says so with "Coba lagi", never as an empty board ("Belum ada
    // work order aktif", counts of 0, "Tidak ada WO"). The board loads again by itself once the
    // server answers again after no reply, and on "Coba lagi" after a refusal.
    void muatPertamaGagal_data() { LayananUji::barisMuatGagal(); }
    void muatPertamaGagal() {
        QFETCH(Jawaban, gagal);
        QFETCH(QString, teks);
        jawabHalaman = [gagal](const PermintaanTercatat &) { return gagal; };
        papan = std::make_unique<AntreanDesktop>(penggunaWo(), [] {});
        papan->resize(1366, 800);
        papan->show();
        QVERIFY(QTest::qWaitForWindowExposed(papan.get()));
        QVERIFY(putarSampai([&] { return !teksAtauKosong(papan.get(), "teks-galat").isEmpty(); }));
        QVERIFY(putarSampai(LayananUji::sepi));
        QCOMPARE(teksAtauKosong(papan.get(), "teks-galat"), teks);
        QCOMPARE(teksLabel(papan.get(), QStringLiteral("ringkas-antrean")),
                 QStringLiteral("Jumlah work order belum dapat dimuat."));
        for (const QString &ubin : {QStringLiteral("ubin-semua"), QStringLiteral("ubin-queue")})
            QVERIFY2(!papan->findChild<QWidget *>(ubin)->property("jumlah").isValid(),
                     qPrintable(ubin));
        QCOMPARE(teksAtauKosong(papan.get(), "daftar-kosong"), QString());
        QVERIFY(!footer()->isVisible());

        jawabHalaman = [](const PermintaanTercatat &) { return halaman(1, 3, 3); };
        const qsizetype sebelum = logHalaman().size();
        if (gagal.gangguan == Gangguan::putus)
            u.sambungLagi();
        else
            klikTombol(papan.get(), QStringLiteral("coba-lagi"));
        QVERIFY(putarSampai([&] { return kodeTampil().size() == 3; }));
        QVERIFY(putarSampai(LayananUji::sepi));
        QCOMPARE(logHalaman().size(), sebelum + 1);
        QCOMPARE(teksAtauKosong(papan.get(), "teks-galat"), QString());
        QCOMPARE(teksLabel(papan.get(), QStringLiteral("ringkas-antrean")),
                 QStringLiteral("3 work order sedang berjalan"));
        QCOMPARE(papan->findChild<QWidget *>(QStringLiteral("ubin-queue"))->property("jumlah"),
                 QVariant(qint64(3)));
        QVERIFY(footer()->isVisible());
    }

    // The poll waits while the application is in the background.
    void pollHanyaDiDepan() {
        buka();
        auto *timer = papan->findChild<QTimer *>(QStringLiteral("timer-poll"));
        QVERIFY(timer && timer->isActive());
        QCOMPARE(timer->interval(), 30000);
        Q_EMIT qApp->applicationStateChanged(Qt::ApplicationInactive);
        timer->setInterval(60);
        // Several ticks of the poll pass without a load.
        QTest::qWait(300);
        QCOMPARE(logHalaman().size(), 1);
        Q_EMIT qApp->applicationStateChanged(Qt::ApplicationActive);
        QVERIFY(putarSampai([&] { return logHalaman().size() >= 2; }));
        // The poll reloads the page only.
        QCOMPARE(jumlahMuatPenuh(), 0);
        timer->stop();
    }

    // The board as the first page of a shell made before it shows (a restored session):
    // its table is as wide as its card from the first frame on, whether the page's reply
    // came before it showed or after.
    void lebarPenuhSejakFramePertama_data() {
        QTest::addColumn<bool>("balasanDulu");
        QTest::newRow("balasan sebelum tampil") << true;
        QTest::newRow("tampil sebelum balasan") << false;
    }
    void lebarPenuhSejakFramePertama() {
        QFETCH(bool, balasanDulu);
        QStackedWidget akar;
        akar.resize(1366, 800);
        akar.addWidget(new QWidget);
        akar.show();
        QVERIFY(QTest::qWaitForWindowExposed(&akar));
        auto *shell = new QWidget;
        auto *tata = new QHBoxLayout(shell);
        tata->setContentsMargins(240, 0, 0, 0); // the menu bar's place
        auto *antrean = new AntreanDesktop(penggunaWo(), [] {});
        tata->addWidget(antrean);
        antrean->show();
        akar.addWidget(shell);
        if (balasanDulu)
            QVERIFY(putarSampai([&] { return logHalaman().size() == 1 && LayananUji::sepi(); }));
        auto *kepala = antrean->findChild<QWidget *>(QStringLiteral("kepala-tabel"));
        auto *gulir = antrean->findChild<QScrollArea *>(QStringLiteral("gulir-mendatar"));
        std::optional<std::pair<int, int>> lebarFramePertama; // headings, viewport
        new SaatPeristiwa(kepala, QEvent::Paint, [&] {
            if (!lebarFramePertama)
                lebarFramePertama.emplace(kepala->width(), gulir->viewport()->width());
        });
        akar.setCurrentWidget(shell);
        QVERIFY(putarSampai([&] { return lebarFramePertama.has_value(); }));
        QVERIFY(lebarFramePertama->second > 1000);
        QCOMPARE(lebarFramePertama->first, lebarFramePertama->second);
        QVERIFY(putarSampai([&] {
            return LayananUji::sepi() &&
                   teksTombolTampil(antrean, QStringLiteral("baris-wo")).size() == 3;
        }));
        QCOMPARE(kepala->width(), gulir->viewport()->width());
        QCOMPARE(kepala->property("kolom").toStringList().mid(3),
                 (QStringList{"MEKANIK", "TAHAP", "LAMA", "TOTAL"}));
    }

    // A work order's age is reckoned on the server's clock, which stamped its check-in, not
    // on a PC clock hours ahead of it.
    void lamaMenurutJamServer() {
        const auto jam = u.jamServer(-3 * 3600);
        jawabHalaman = [this](const PermintaanTercatat &) {
            QJsonObject wo = woJson(1);
            wo.insert("checked_in_at",
                      u.sekarang.addSecs(-3 * 3600 - 10 * 60).toUTC().toString(Qt::ISODate));
            const QJsonObject o{{"rows", QJsonArray{wo}}, {"total", 1}};
            return Jawaban::data(QJsonDocument(o).toJson(QJsonDocument::Compact));
        };
        buka();
        auto *baris = papan->findChild<QWidget *>(QStringLiteral("baris-wo"));
        QVERIFY(baris);
        QVERIFY(putarSampai([&] { return baris->property("lama").isValid(); }));
        QCOMPARE(baris->property("lama").toString(), QStringLiteral("10 mnt"));
    }

    // A page beyond the last one the total allows moves to the last page.
    void halamanDiJepit() {
        int total = 60;
        jawabHalaman = [&total](const PermintaanTercatat &p) {
            const int h = nilaiKueri(p, "page").toInt();
            const int dari = (h - 1) * 25 + 1;
            return halaman(dari, std::max(0, std::min(25, total - dari + 1)), total);
        };
        buka();
        klikHalaman(3);
        QVERIFY(putarSampai([&] { return kodeTampil().value(0) == QStringLiteral("WO-0051"); }));
        total = 30;
        klikHalaman(3);
        QVERIFY(putarSampai([&] { return kodeTampil().value(0) == QStringLiteral("WO-0026"); }));
        QCOMPARE(nilaiKueri(logHalaman().last(), "page"), QStringLiteral("2"));
        QCOMPARE(footer()->isi().halaman, 2);
        QCOMPARE(footer()->isi().total, 30);
    }
};

QTEST_MAIN(UjiAntreanDesktop)
#include "antrean_desktop_test.moc"
