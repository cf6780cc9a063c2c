// A sign-in and a session restored at start-up check the server about every write the
// journal holds in doubt for the branch, and say what they found in one notice that fits the
// window; a shell that went meanwhile shows nothing.

#include "data/api/booking_api.h"
#include "data/api/master_repo.h"
#include "data/api/sesi.h"
#include "data/api/uang_muka_api.h"
#include "data/ragu/jurnal_ragu.h"
#include "data/ragu/kiriman.h"
#include "main.h"
#include "screens/shell/shell_desktop.h"
#include "services/layanan.h"
#include "services/penyimpanan_token.h"
#include "support/baca_uji.h"
#include "support/jurnal_uji.h"
#include "support/layanan_uji.h"
#include "support/toko_master_uji.h"
#include "support/tulis_uji.h"
#include "support/widget_uji.h"
#include "theme/app_theme.h"
#include "widgets/notis.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QLayout>
#include <QPointer>
#include <QTest>

using namespace uji;

namespace {

const QString cabang = QStringLiteral("Cabang Utama");
// A booking clerk: the first page is the bookings, a list screen that checks its own kind.
const QByteArray profilAdmin =
    R"({"employee":{"id":7,"name":"Rina"},"role":{"name":"Admin"},
        "branch":{"name":"Cabang Utama","is_hq":false},"permissions":["booking.read"]})";
const QByteArray halamanKosong = R"({"rows":[],"total":0,"page":1,"page_size":25})";
const QString jenisUji = QStringLiteral("uji_masuk");

Pengguna penggunaLama() {
    return {.nama = QStringLiteral("Budi"), .peran = Peran::kasir, .cabang = cabang, .id = 3};
}

const FormBooking bookingRudi{.tanggal = QDate(2026, 12, 18),
                              .jam = QStringLiteral("09:00"),
                              .keluhan = QStringLiteral("Servis rutin"),
                              .plat = QStringLiteral("B 1234 CD"),
                              .namaPelanggan = QStringLiteral("Rudi"),
                              .telepon = QStringLiteral("0812345678")};
const uang_muka_api::UangMukaBaru dpJoko{.jumlah = 200000,
                                         .metode = QStringLiteral("cash"),
                                         .namaPembayar = QStringLiteral("Pak Joko"),
                                         .catatan = QStringLiteral("DP servis")};

// Counts the notices laid on `inang`: each is polished once, as it shows.
class HitungNotis : public QObject {
public:
    explicit HitungNotis(QWidget *inang)
        : QObject(inang) {
        inang->installEventFilter(this);
    }
    int jumlah = 0;

protected:
    bool eventFilter(QObject *, QEvent *e) override {
        if (e->type() == QEvent::ChildPolished &&
            static_cast<QChildEvent *>(e)->child()->objectName() == u"notis")
            ++jumlah;
        return false;
    }
};

} // namespace

class UjiPeriksaMasuk : public QObject {
    Q_OBJECT
    LayananUji u;
    TokoMaster toko;
    std::unique_ptr<QWidget> jendela;
    KelvoraApp *app = nullptr;

    // The root view in a window of the smallest size the program allows.
    void bukaJendela() {
        jendela = std::make_unique<QWidget>();
        jendela->resize(1100, 680);
        app = new KelvoraApp(jendela.get());
        app->resize(jendela->size());
        jendela->show();
        QVERIFY(QTest::qWaitForWindowExposed(jendela.get()));
    }
    QWidget *notisTampil() const { return notis::aktif(app->isi()); }
    QString teksNotis(const QString &nama) const {
        return notisTampil()->findChild<QLabel *>(nama)->text();
    }

    // Writes of each kind whose replies were lost, in a session of another user of the branch:
    // the part, service and customer, and the two bookings (more than one, so that the bookings
    // page's own check would find one to take), never reached the server; the deposit did.
    void tinggalkanRaguTiapJenis() {
        auto dp = std::make_shared<QJsonArray>();
        auto putusDp = std::make_shared<Putus>(Putus::sesudah);
        const QDateTime waktu = u.sekarang;
        u.rute("POST", QStringLiteral("/deposits"), [=](const PermintaanTercatat &) {
            return tulisLalu(*putusDp, [&] {
                dp->append(QJsonObject{{"id", 91},
                                       {"code", "DP-1217-004"},
                                       {"amount", 200000},
                                       {"method", "cash"},
                                       {"display_name", "Pak Joko"},
                                       {"received_at", waktu.toUTC().toString(Qt::ISODate)}});
                return QJsonDocument(dp->last().toObject()).toJson(QJsonDocument::Compact);
            });
        });
        u.rute("GET", QStringLiteral("/deposits"), [dp](const PermintaanTercatat &) {
            return Jawaban::data(R"({"rows":)" + QJsonDocument(*dp).toJson() + "}");
        });
        Jawaban putus;
        putus.gangguan = Gangguan::putus;
        u.rute("POST", QStringLiteral("/bookings"), putus);

        sesi::penggunaAktif().setel(penggunaLama());
        toko.putus = Putus::sebelum;
        galatApi(master_repo::penjagaRekaman<PartMaster>().simpan(
            {.simpan = IsiPart{.nama = QStringLiteral("Kampas rem"), .hargaJual = 85000}}));
        toko.putus = Putus::sebelum;
        galatApi(master_repo::penjagaRekaman<JasaMaster>().simpan(
            {.simpan = IsiJasa{.nama = QStringLiteral("Tune up"), .hargaMotor = 60000}}));
        toko.putus = Putus::sebelum;
        galatApi(master_repo::penjagaRekaman<PelangganMaster>().simpan(
            {.simpan = IsiPelanggan{.nama = QStringLiteral("Pak Slamet"),
                                    .telepon = QStringLiteral("0813111222")}}));
        galatApi(booking_api::penjagaBaru().simpan(bookingRudi));
        FormBooking lain = bookingRudi;
        lain.plat = QStringLiteral("B 5678 EF");
        galatApi(booking_api::penjagaBaru().simpan(lain));
        galatApi(uang_muka_api::penjagaTerima().simpan(dpJoko));
        sesi::penggunaAktif().setel(std::nullopt);
    }

    // A check of its own kind that settles every entry of the branch (after `dulu`, when
    // given), leaving the first `tetap` of them in doubt.
    static void daftarkanPemeriksaUji(int tetap, std::function<QCoro::Task<void>()> dulu = {}) {
        jurnal_ragu::daftarkan(jenisUji, [=]() -> QCoro::Task<QList<jurnal_ragu::Laporan>> {
            const QList<jurnal_ragu::Entri> entri = jurnal_ragu::milikCabang(jenisUji);
            if (dulu)
                co_await dulu();
            QList<jurnal_ragu::Laporan> laporan;
            int i = 0;
            for (const jurnal_ragu::Entri &e : entri) {
                const bool selesai = i++ >= tetap;
                if (selesai)
                    jurnal_ragu::hapus(e.id);
                laporan.append({jenisUji,
                                selesai ? kiriman::teksTemuan(kiriman::Temuan::ada, e.ringkas,
                                                              QStringLiteral("X-%1").arg(i), false)
                                        : kiriman::teksTemuanGagal(e.ringkas),
                                selesai});
            }
            co_return laporan;
        });
    }
    static void catatUji(int jumlah) {
        sesi::penggunaAktif().setel(penggunaLama());
        for (int i = 1; i <= jumlah; ++i)
            jurnal_ragu::lepas(jurnal_ragu::catat(
                jenisUji, {}, QDateTime::currentDateTime(),
                QStringLiteral("Work order B %1 CD · ganti oli, kampas rem depan dan belakang, "
                               "setel klep, servis karburator")
                    .arg(1000 + i)));
        sesi::penggunaAktif().setel(std::nullopt);
    }

    // A sign-in whose check of one write in doubt waits for the server's answer until the
    // test lets it go.
    void masukDenganPeriksaTertahan() {
        Jawaban tahan = Jawaban::data("{}");
        tahan.gangguan = Gangguan::tahan;
        u.rute("GET", QStringLiteral("/uji/periksa"), tahan);
        daftarkanPemeriksaUji(0, []() -> QCoro::Task<void> {
            co_await layanan::api()->ambil(QStringLiteral("/uji/periksa"));
        });
        catatUji(1);
        bukaJendela();
        sesi::penggunaAktif().setel(penggunaLama());
        QVERIFY(putarSampai([this] { return !u.log(QStringLiteral("/uji/periksa")).isEmpty(); }));
    }

private Q_SLOTS:
    void initTestCase() {
        QVERIFY(zonaWaktu);
        AppTheme::pasang();
        u.pasang(QStringLiteral("Brenvik POS uji periksa_masuk"));
    }
    void cleanupTestCase() { QVERIFY(putarSampai(LayananUji::sepi)); }

    void init() {
        jurnalKosong();
        toko = {};
        toko.pasang(u);
        u.rute("GET", QStringLiteral("/announcements"), Jawaban::data("[]"));
        u.rute("GET", QStringLiteral("/cash-sessions/current"), Jawaban::data("null"));
        u.rute("GET", QStringLiteral("/cash-sessions"), Jawaban::data(R"({"rows":[]})"));
        u.rute("GET", QStringLiteral("/bookings"), Jawaban::data(halamanKosong));
        u.rute("GET", QStringLiteral("/me"), Jawaban::data(profilAdmin));
        u.rute("POST", QStringLiteral("/auth/login"),
               Jawaban::data(R"({"access_token":"A9","refresh_token":"R9","expires_in":3600,)"
                             R"("user":)" +
                             profilAdmin + "}"));
        u.server.bersihkanLog();
    }
    void cleanup() {
        QVERIFY(putarSampai(LayananUji::sepi));
        jendela.reset();
        app = nullptr;
        hapusTertunda();
        sesi::penggunaAktif().setel(std::nullopt);
        jurnal_ragu::daftarkan(jenisUji, {});
    }

    // After a restart, whether the user signs in or the stored session is restored, the
    // check of every kind in doubt reads the server; what it settled leaves the journal or
    // waits for the next form, and one notice counts what was found and lists the first few.
    void masukMemeriksaTiapJenis_data() {
        QTest::addColumn<bool>("pulihkan");
        QTest::newRow("masuk") << false;
        QTest::newRow("sesi dipulihkan") << true;
    }
    void masukMemeriksaTiapJenis() {
        QFETCH(bool, pulihkan);
        tinggalkanRaguTiapJenis();
        prosesBaru();
        QCOMPARE(jurnal_ragu::semua().nilai().size(), 6);
        u.server.bersihkanLog();
        bukaJendela();
        auto *hitung = new HitungNotis(app->isi());
        if (pulihkan) {
            tunggu(u.klien().penyimpanan()->simpan(
                {QStringLiteral("A1"), u.sekarang.addYears(1), QStringLiteral("R1")}));
            tunggu(layanan::pulihkanSesi());
        } else {
            tunggu(layanan::masukLewatApi(QStringLiteral("rina"), QStringLiteral("rahasia")));
        }
        QCOMPARE(app->halaman(), KelvoraApp::Halaman::shell);

        QVERIFY(putarSampai([] { return jurnal_ragu::jumlahRagu() == 0; }));
        QVERIFY(putarSampai(LayananUji::sepi));
        // Each attempt is looked up once, by the one check of all kinds.
        for (const char *jalur :
             {"/master/parts", "/master/services", "/master/customers", "/deposits"})
            QCOMPARE(u.jumlah("GET", QLatin1String(jalur)), 1);
        const QList<PermintaanTercatat> booking = u.log(QStringLiteral("/bookings"));
        for (const QString &plat : {QStringLiteral("q=B+1234+CD"), QStringLiteral("q=B+5678+EF")})
            QCOMPARE(
                std::count_if(booking.cbegin(), booking.cend(),
                              [&](const PermintaanTercatat &p) { return p.kueri.contains(plat); }),
                1);
        QCOMPARE(u.jumlah("POST", QStringLiteral("/bookings")), 0);
        // The deposit the server took is gone; the inputs it never took wait for their forms.
        QStringList tertinggal;
        for (const jurnal_ragu::Entri &e : jurnal_ragu::semua().nilai()) {
            QVERIFY(e.belumTercatat);
            tertinggal.append(e.jenis);
        }
        tertinggal.sort();
        QCOMPARE(tertinggal, (QStringList{QStringLiteral("booking"), QStringLiteral("booking"),
                                          QStringLiteral("jasa"), QStringLiteral("part"),
                                          QStringLiteral("pelanggan")}));

        // The report is posted once the check has ended: it shows a turn of the loop later.
        QVERIFY(putarSampai([&] { return hitung->jumlah > 0; }));
        QCOMPARE(hitung->jumlah, 1);
        QVERIFY(notisTampil());
        QCOMPARE(teksNotis(QStringLiteral("notis-judul")),
                 QStringLiteral("6 simpanan yang belum pasti tercatat sudah diperiksa."));
        const QStringList baris = teksNotis(QStringLiteral("notis-sub")).split(u'\n');
        QCOMPARE(baris.size(), 4);
        QCOMPARE(baris.first(),
                 kiriman::teksTemuan(kiriman::Temuan::tidakAda,
                                     booking_api::jurnalBaru().ringkas(bookingRudi), {}, false));
        QCOMPARE(baris.last(),
                 QStringLiteral("\u2026 dan 3 lainnya; lihat di daftar masing-masing."));
    }

    // Fifty writes in doubt: the notice counts them, lists first the few still in doubt, and
    // lies whole inside the smallest window, its text shown in full.
    void laporanPanjangMuatDiJendela() {
        daftarkanPemeriksaUji(2);
        catatUji(50);
        bukaJendela();
        sesi::penggunaAktif().setel(penggunaLama());
        QVERIFY(putarSampai([this] { return notisTampil() != nullptr; }));
        QCOMPARE(jurnal_ragu::semua().nilai().size(), 2);

        QCOMPARE(teksNotis(QStringLiteral("notis-judul")),
                 QStringLiteral("50 simpanan yang belum pasti tercatat diperiksa; 2 masih belum "
                                "pasti."));
        const QStringList baris = teksNotis(QStringLiteral("notis-sub")).split(u'\n');
        QCOMPARE(baris.size(), 4);
        for (int i = 0; i < 2; ++i)
            QCOMPARE(baris.at(i),
                     kiriman::teksTemuanGagal(jurnal_ragu::semua().nilai().at(i).ringkas));
        QVERIFY(baris.at(2).contains(QStringLiteral(" sudah tercatat sebagai X-3.")));
        QCOMPARE(baris.at(3),
                 QStringLiteral("\u2026 dan 47 lainnya; lihat di daftar masing-masing."));

        QWidget *n = notisTampil();
        QVERIFY2(app->isi()->rect().contains(n->geometry()),
                 qPrintable(QStringLiteral("%1,%2 %3x%4")
                                .arg(n->x())
                                .arg(n->y())
                                .arg(n->width())
                                .arg(n->height())));
        QCOMPARE(n->height(), n->layout()->totalHeightForWidth(n->width()));
    }

    // The check outlives a shell that went before the server answered: it still settles the
    // journal, and nothing is told over what came after.
    void shellPergiHasilDibuang() {
        const auto lepas = u.server.lepasSaatKeluar();
        masukDenganPeriksaTertahan();
        const QPointer<ShellDesktop> shell = app->shell();
        sesi::penggunaAktif().setel(std::nullopt);
        QCOMPARE(app->halaman(), KelvoraApp::Halaman::login);
        QVERIFY(putarSampai([&] { return !shell; }));
        QVERIFY(u.server.tungguLaluLepas());
        QVERIFY(putarSampai([] { return jurnal_ragu::semua().nilai().isEmpty(); }));
        QVERIFY(putarSampai(LayananUji::sepi));
        QVERIFY(!notisTampil());
    }

    // A notice still showing when the check ends (the cashier's, of a sale in doubt brought
    // back onto the bill) is not hidden by the report, which follows it.
    void laporanMengikutiNotisYangTampil() {
        const auto lepas = u.server.lepasSaatKeluar();
        masukDenganPeriksaTertahan();
        notis::tampilkan(app->shell(), {.judul = QStringLiteral("Nota dikembalikan"),
                                        .lama = std::chrono::minutes(1)});
        const QPointer<QWidget> dulu = notisTampil();
        QVERIFY(u.server.tungguLaluLepas());
        QVERIFY(putarSampai([] { return jurnal_ragu::semua().nilai().isEmpty(); }));
        QVERIFY(putarSampai(LayananUji::sepi));
        QCoreApplication::sendPostedEvents(app->shell(), QEvent::MetaCall);
        QCOMPARE(notisTampil(), dulu.data());
        notis::sembunyikan(app->isi());
        QVERIFY(putarSampai([&] { return notisTampil() && notisTampil() != dulu; }));
        QVERIFY(teksNotis(QStringLiteral("notis-judul"))
                    .endsWith(QStringLiteral(" sudah tercatat sebagai X-1.")));
    }
};

QTEST_MAIN(UjiPeriksaMasuk)
#include "periksa_masuk_test.moc"
