// The deposits page, its rows, the receive form and the refund confirmation, and the
// work-order section, on real widgets against the loopback server: filters and paging,
// the server's rights, the QRIS fee, the checks before saving, receipts and refunds whose
// reply is lost (sent once, the shared text, the server read before anything is sent
// again, no deposit doubled or lost), a receipt in doubt that outlives its form, the
// screen, the session and the process, a failed reload after it, stale section rows after
// a switch, and closing with a dialog still waiting.

#include "data/api/sesi.h"
#include "data/ragu/jurnal_ragu.h"
#include "data/ragu/kiriman.h"
#include "screens/uang_muka/bagian_uang_muka.h"
#include "screens/uang_muka/baris_uang_muka.h"
#include "screens/uang_muka/dialog_terima_uang_muka.h"
#include "screens/uang_muka/seksi_uang_muka.h"
#include "screens/uang_muka/uang_muka_desktop.h"
#include "support/baca_uji.h"
#include "support/jurnal_uji.h"
#include "support/koneksi_uji.h"
#include "support/layanan_uji.h"
#include "support/poles_uji.h"
#include "support/tulis_uji.h"
#include "support/widget_uji.h"
#include "theme/app_theme.h"
#include "utils/desimal.h"
#include "utils/ribuan.h"
#include "widgets/dialog_standar.h"
#include "widgets/notis.h"

#include <QAbstractButton>
#include <QApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QUrlQuery>
#include <memory>
#include <utility>

using namespace uji;

Q_DECLARE_METATYPE(uji::Jawaban)

namespace {

const QString jalurDp = QStringLiteral("/deposits");
const QString jalurRef = QStringLiteral("/payment-refs");

QJsonObject objekDari(const QByteArray &json) {
    return QJsonDocument::fromJson(json).object();
}

QByteArray json(const QJsonValue &v) {
    return v.isObject() ? QJsonDocument(v.toObject()).toJson(QJsonDocument::Compact)
                        : QJsonDocument(v.toArray()).toJson(QJsonDocument::Compact);
}

// A held cash deposit with the given members added or replaced.
QJsonObject dp(qint64 id, const QByteArray &tambahan = "{}") {
    QJsonObject o{{QStringLiteral("id"), id},
                  {QStringLiteral("code"), QStringLiteral("DP-%1").arg(id)},
                  {QStringLiteral("amount"), 100000},
                  {QStringLiteral("method"), QStringLiteral("cash")},
                  {QStringLiteral("status"), QStringLiteral("active")},
                  {QStringLiteral("received_at"), QStringLiteral("2026-03-14T01:02:00Z")}};
    const QJsonObject t = objekDari(tambahan);
    for (auto it = t.begin(); it != t.end(); ++it)
        o.insert(it.key(), it.value());
    return o;
}

QJsonArray deret(qint64 dari, int n) {
    QJsonArray a;
    for (int i = 0; i < n; ++i)
        a.append(dp(dari + i));
    return a;
}

QByteArray halaman(const QJsonArray &rows, qint64 total, const QByteArray &can =
                                                             R"({"create":true,"refund":true})") {
    QJsonObject o{{QStringLiteral("rows"), rows},
                  {QStringLiteral("total"), total},
                  {QStringLiteral("kpi"),
                   objekDari(R"({"active_count":3,"active_total":450000,"received_total":900000,
                                "refunded_total":50000})")},
                  {QStringLiteral("can"), objekDari(can)}};
    return json(o);
}

QByteArray bank() {
    return R"({"banks":[{"id":5,"bank":"BCA","account_no":"123","qris_mdr_percent":0.7,
               "qris_mdr_min_amount":0},{"id":6,"bank":"BRI","account_no":"456",
               "qris_mdr_percent":0.7,"qris_mdr_min_amount":200000}],"edc":[]})";
}

Jawaban putus() {
    Jawaban j;
    j.gangguan = Gangguan::putus;
    return j;
}

QString kueri(const PermintaanTercatat &p, const QString &kunci) {
    return QUrlQuery(p.kueri).queryItemValue(kunci);
}

Jawaban jawabanMasuk() {
    return Jawaban::data(R"({"access_token":"A9","refresh_token":"R9","expires_in":3600,
        "user":{"employee":{"id":7,"name":"Rina"},"role":{"name":"Kasir"},
        "branch":{"name":"Cabang Timur","is_hq":false},"permissions":["kasir.create"]}})");
}

// Where a receipt in doubt was left before the next one is made.
enum class Jalan { formulir, layar, keluarMasuk, prosesBaru };

// The deposits the server holds: what a receipt or a refund commits, what the list shows.
struct TokoDp {
    QJsonArray daftar;
    qint64 berikut = 90;
    Putus putus = Putus::tidak;      // how the next write is answered
    bool bacaPutus = false;          // the list cannot be read
    bool bacaPutusSaatTulis = false; // from the next write on, the list cannot be read
    // What a list that lags behind the writes shows in place of `daftar`.
    std::optional<QJsonArray> lama;

    Jawaban terima(const QJsonObject &badan, const QDateTime &waktu) {
        return tulisLalu(putus, [&] {
            QJsonObject baru = dp(berikut++);
            baru.insert("amount", badan.value(u"amount"));
            baru.insert("display_name", badan.value(u"payer_name"));
            if (const QJsonValue wo = badan.value(u"wo_id"); !wo.isUndefined()) {
                baru.insert("wo_id", wo);
                baru.insert("wo_code", QStringLiteral("WO-%1").arg(wo.toInteger()));
            }
            baru.insert("received_at", waktu.toUTC().toString(Qt::ISODate));
            daftar.append(baru);
            return json(baru);
        });
    }
    Jawaban kembalikan(qsizetype i) {
        bacaPutus = bacaPutus || std::exchange(bacaPutusSaatTulis, false);
        return tulisLalu(putus, [&] {
            QJsonObject o = daftar.at(i).toObject();
            o.insert("status", "refunded");
            daftar.replace(i, o);
            return json(o);
        });
    }
    // A deposit no longer held is refused, as the server refuses it.
    Jawaban kembalikanYangDipegang(qsizetype i) {
        if (daftar.at(i).toObject().value(u"status").toString() != u"active")
            return Jawaban::galat(409, QStringLiteral("deposit_not_active"),
                                  QStringLiteral("Uang muka sudah tidak dipegang."));
        return kembalikan(i);
    }
    // The list, of one work order when the request names one.
    Jawaban baca(const PermintaanTercatat &p) const {
        if (bacaPutus)
            return ::putus();
        const QString wo = kueri(p, QStringLiteral("wo_id"));
        QJsonArray rows;
        for (const QJsonValue &v : lama.value_or(daftar))
            if (wo.isEmpty() || v.toObject().value(u"wo_id").toInteger() == wo.toLongLong())
                rows.append(v);
        return Jawaban::data(halaman(rows, rows.size()));
    }
};

} // namespace

class UjiUangMukaDesktop : public QObject, DenganJendela {
    Q_OBJECT
    LayananUji u;

    QWidget *siapkanJendela() { return bukaJendela({1366, 800}) ? jendela.get() : nullptr; }
    // The section of work order WO-44, in the window there is or a new one, its first load in.
    SeksiUangMuka *bukaSeksi() {
        if (!jendela && !siapkanJendela())
            return nullptr;
        auto *s = new SeksiUangMuka(44, QStringLiteral("WO-44"), true, TahapWo::dikerjakan,
                                    jendela.get());
        s->resize(400, 300);
        s->show();
        return putarSampai([&] { return anak(s, "dp-terima-wo"); }) ? s : nullptr;
    }
    // The deposits a receipt commits, read by the page and the section.
    std::shared_ptr<TokoDp> tokoDiServer() {
        auto toko = std::make_shared<TokoDp>();
        u.rute("GET", jalurDp, [toko](const PermintaanTercatat &p) { return toko->baca(p); });
        u.rute("POST", jalurDp, [this, toko](const PermintaanTercatat &p) {
            return toko->terima(QJsonDocument::fromJson(p.badan).object(), u.sekarang);
        });
        return toko;
    }
    // Opens the receive form of the page or of the section, once its button takes a press.
    void bukaForm(QWidget *asal) {
        const QString nama = qobject_cast<SeksiUangMuka *>(asal) ? QStringLiteral("dp-terima-wo")
                                                                 : QStringLiteral("dp-terima");
        QVERIFY(putarSampai([&] {
            auto *t = anak<QAbstractButton>(asal, nama);
            return t && t->isEnabled();
        }));
        klik(asal, nama);
        QVERIFY(dialog());
    }
    static QString teksNotis(QWidget *w) {
        QWidget *n = notis::aktif(w);
        return n ? teksLabel(n, QStringLiteral("notis-judul")) : QString();
    }
    void masuk() {
        u.rute("POST", QStringLiteral("/auth/login"), jawabanMasuk());
        tunggu(layanan::masukLewatApi(QStringLiteral("rina"), QStringLiteral("rahasia")));
    }
    // The page in a window, its first load in.
    UangMukaDesktop *bukaHalaman() {
        if (!siapkanJendela())
            return nullptr;
        auto *h = new UangMukaDesktop(jendela.get());
        h->resize(jendela->size());
        h->show();
        if (!putarSampai([&] { return !u.log(jalurDp).isEmpty() && !anak(h, "daftar-memuat"); }))
            return nullptr;
        return h;
    }
    // The shown widget of that name under `akar`.
    template <typename T = QWidget> static T *anak(QWidget *akar, const QString &nama) {
        hapusTertunda();
        return anakTampil<T>(akar, nama);
    }
    template <typename T = QWidget> T *diDialog(const QString &nama) const {
        return anak<T>(dialog(), nama);
    }
    static QString teks(QWidget *akar, const QString &nama) {
        hapusTertunda();
        return teksLabel(akar, nama);
    }
    // Also a disabled one: some cases show that pressing it does nothing.
    static void klik(QWidget *akar, const QString &nama) {
        auto *t = anak<QAbstractButton>(akar, nama);
        QVERIFY2(t, qPrintable(nama));
        QTest::mouseClick(t, Qt::LeftButton);
    }
    void ketik(const QString &nama, const QString &isi) const {
        auto *m = diDialog<QLineEdit>(nama);
        QVERIFY2(m, qPrintable(nama));
        m->setFocus();
        m->selectAll();
        QTest::keyClicks(m, isi);
    }
    int jumlahBaris(QWidget *akar) const {
        hapusTertunda();
        int n = 0;
        for (QWidget *w : akar->findChildren<BarisUangMuka *>())
            n += w->isVisibleTo(akar);
        return n;
    }
    QJsonObject badanPost() const {
        const QList<PermintaanTercatat> log = u.log(jalurDp);
        for (const PermintaanTercatat &p : log)
            if (p.metode == "POST")
                return QJsonDocument::fromJson(p.badan).object();
        return {};
    }
    int jumlahPost(const QString &jalur) const {
        int n = 0;
        for (const PermintaanTercatat &p : u.log(jalur))
            n += p.metode == "POST";
        return n;
    }
    int jumlahGet() const {
        int n = 0;
        for (const PermintaanTercatat &p : u.log(jalurDp))
            n += p.metode == "GET";
        return n;
    }
    // The receive form of the page: Rp 250.000 from Rina, saved, and the form's answer in.
    void terimaDariHalaman(UangMukaDesktop *h) {
        klik(h, QStringLiteral("dp-terima"));
        QVERIFY(putarSampai([&] { return diDialog(QStringLiteral("dp-jumlah")); }));
        ketik(QStringLiteral("dp-jumlah"), QStringLiteral("250.000"));
        ketik(QStringLiteral("dp-penitip"), QStringLiteral("Rina"));
        klik(dialog(), QStringLiteral("dp-simpan"));
        QVERIFY(putarSampai([&] { return diDialog(QStringLiteral("dp-galat")); }));
    }
    // The receive form of the page, with QRIS chosen and its accounts in.
    void bukaFormQris(UangMukaDesktop *h) {
        klik(h, QStringLiteral("dp-terima"));
        QVERIFY(putarSampai([&] { return diDialog(QStringLiteral("dp-jumlah")); }));
        klik(dialog(), QStringLiteral("dp-metode-qris"));
        QVERIFY(putarSampai([&] { return diDialog(QStringLiteral("dp-bank-5")); }));
    }

    // Deposit 1 (of work order 44 when `wo`) held at the server, whose refund takes it, and
    // the deposits page or the work order's section open on it with its "Kembalikan" shown;
    // none when it does not show.
    QWidget *bukaDpDipegang(bool wo, const std::shared_ptr<TokoDp> &toko, QJsonObject &ada) {
        if (wo)
            ada.insert("wo_id", 44);
        toko->daftar.append(ada);
        u.rute("POST", QStringLiteral("/deposits/1/refund"),
               [toko](const PermintaanTercatat &) { return toko->kembalikanYangDipegang(0); });
        QWidget *asal = wo ? static_cast<QWidget *>(bukaSeksi()) : bukaHalaman();
        if (!asal || !putarSampai([&] { return anak(asal, "dp-kembalikan-1"); }))
            return nullptr;
        return asal;
    }

private Q_SLOTS:
    void initTestCase() {
        QVERIFY(zonaWaktu);
        AppTheme::pasang();
        u.pasang(QStringLiteral("Brenvik POS uji uang_muka_desktop"));
        u.rute("POST", QStringLiteral("/auth/logout"), Jawaban::data("null"));
        masuk();
    }

    void cleanupTestCase() { QVERIFY(putarSampai(LayananUji::sepi)); }

    void init() {
        uji::jurnalKosong();
        u.rute("GET", jalurDp, Jawaban::data(halaman({}, 0)));
        u.rute("GET", jalurRef, Jawaban::data(bank()));
        u.rute("POST", jalurDp, Jawaban::data(json(dp(90))));
        u.server.bersihkanLog();
    }

    void cleanup() {
        jendela.reset();
        hapusTertunda();
        QVERIFY(putarSampai(LayananUji::sepi));
    }

    void tanggalPendekDp() {
        QCOMPARE(uang_muka_desktop::tanggalPendekDp(std::nullopt), QString());
        QCOMPARE(uang_muka_desktop::tanggalPendekDp(QDateTime(QDate(2025, 8, 5), QTime(9, 7))),
                 QStringLiteral("5 Agu 2025 09:07"));
    }

    // Opening the receive form polishes every widget of it once: none of it is polished
    // outside the dialog and polished again as it is moved in.
    void formDipolesSekali() {
        UangMukaDesktop *h = bukaHalaman();
        QVERIFY(h);
        const uji::HitungPoles hitung;
        klik(h, QStringLiteral("dp-terima"));
        QVERIFY(putarSampai([&] { return diDialog(QStringLiteral("dp-jumlah")); }));
        QCOMPARE(hitung.ganda(dialog()), QStringList());
    }

    // Held first; the empty texts differ by filter; "Semua" sends no status.
    void saringDanKosong() {
        UangMukaDesktop *h = bukaHalaman();
        QVERIFY(h);
        QCOMPARE(kueri(u.log(jalurDp).last(), QStringLiteral("status")), QStringLiteral("active"));
        QCOMPARE(teks(h, QStringLiteral("daftar-kosong")),
                 QStringLiteral("Tidak ada uang muka yang sedang dipegang."));
        QCOMPARE(teks(anak(h, QStringLiteral("dp-angka-dipegang")), QStringLiteral("judul")),
                 QStringLiteral("Dipegang bengkel (3)"));
        klik(h, QStringLiteral("dp-filter-semua"));
        QVERIFY(putarSampai([&] { return jumlahGet() == 2 && !anak(h, "daftar-memuat"); }));
        QVERIFY(!u.log(jalurDp).last().kueri.contains(QStringLiteral("status")));
        QCOMPARE(teks(h, QStringLiteral("daftar-kosong")), QStringLiteral("Belum ada data."));
        // Typing alone does not search; Enter does.
        auto *cari = anak<QLineEdit>(h, QStringLiteral("dp-cari"));
        cari->setFocus();
        QTest::keyClicks(cari, QStringLiteral("B 12"));
        // The point is that nothing goes out: a fixed wait, then still no request.
        QTest::qWait(500);
        QCOMPARE(jumlahGet(), 2);
        QTest::keyClick(cari, Qt::Key_Return);
        QVERIFY(putarSampai([&] { return jumlahGet() == 3; }));
        QVERIFY(u.log(jalurDp).last().kueri.contains(QStringLiteral("q=B+12&")));
    }

    void hakServer_data() {
        QTest::addColumn<QByteArray>("can");
        QTest::addColumn<bool>("terima");
        QTest::addColumn<bool>("kembalikan");
        QTest::newRow("keduanya") << QByteArray(R"({"create":true,"refund":true})") << true << true;
        QTest::newRow("bukan true persis")
            << QByteArray(R"({"create":1,"refund":"true"})") << false << false;
        QTest::newRow("tanpa can") << QByteArray("null") << false << false;
    }
    void hakServer() {
        QFETCH(QByteArray, can);
        QFETCH(bool, terima);
        QFETCH(bool, kembalikan);
        u.rute("GET", jalurDp, Jawaban::data(halaman(deret(1, 2), 2, can)));
        UangMukaDesktop *h = bukaHalaman();
        QVERIFY(h);
        QCOMPARE(jumlahBaris(h), 2);
        QCOMPARE(anak(h, QStringLiteral("dp-terima")) != nullptr, terima);
        QCOMPARE(anak(h, QStringLiteral("dp-kembalikan-1")) != nullptr, kembalikan);
    }

    // What a row says of where a deposit came from, its sale, fee and refund reason.
    void isiBaris() {
        QJsonArray rows{
            dp(1, R"({"display_name":"Bu Rina","method":"transfer"})"),
            dp(2, R"({"wo_code":"WO-7","plate":"B 1 X","status":"applied","sale_code":"INV-9"})"),
            dp(3, R"({"method":"qris","mdr_percent":0.7,"mdr_fee":700,"status":"refunded",
                     "mdr_reversed":true,"refund_reason":"Batal servis"})")};
        u.rute("GET", jalurDp, Jawaban::data(halaman(rows, 3)));
        UangMukaDesktop *h = bukaHalaman();
        QVERIFY(h);
        QWidget *b1 = anak(h, QStringLiteral("dp-baris-1"));
        QWidget *b2 = anak(h, QStringLiteral("dp-baris-2"));
        QWidget *b3 = anak(h, QStringLiteral("dp-baris-3"));
        QCOMPARE(teks(b1, QStringLiteral("dp-info")),
                 QStringLiteral("Bu Rina · Penjualan langsung · Transfer"));
        QCOMPARE(teks(b2, QStringLiteral("dp-info")), QStringLiteral("WO WO-7 · B 1 X · Tunai"));
        QCOMPARE(teks(b2, QStringLiteral("dp-waktu")),
                 QStringLiteral("14 Mar 2026 08:02 · nota INV-9"));
        QCOMPARE(teks(b3, QStringLiteral("dp-mdr-baris-3")),
                 QStringLiteral("Potongan QRIS 0,7% · Rp 700 (dibalik saat dikembalikan)"));
        QCOMPARE(teks(b3, QStringLiteral("dp-alasan-refund")), QStringLiteral("Batal servis"));
        // Only a held deposit can be refunded.
        QVERIFY(anak(b1, QStringLiteral("dp-kembalikan-1")));
        QVERIFY(!anak(b2, QStringLiteral("dp-kembalikan-2")));
        QVERIFY(!anak(b3, QStringLiteral("dp-kembalikan-3")));
    }

    // 25 of 30, then page 2, then no button; a filter change drops a page still loading.
    void muatLebihBanyak() {
        u.rute("GET", jalurDp, [](const PermintaanTercatat &p) {
            const bool kedua = kueri(p, QStringLiteral("page")) == u"2";
            const bool semua = !p.kueri.contains(QStringLiteral("status"));
            Jawaban j = Jawaban::data(
                halaman(kedua ? deret(semua ? 200 : 26, 5) : deret(semua ? 100 : 1, 25), 30));
            if (kedua && !semua)
                j = ServerApiUji::tahan(j);
            return j;
        });
        const auto lepas = u.server.lepasSaatKeluar();
        UangMukaDesktop *h = bukaHalaman();
        QVERIFY(h);
        QCOMPARE(jumlahBaris(h), 25);
        klik(h, QStringLiteral("dp-muat-lagi"));
        auto *lagi = anak<QAbstractButton>(h, QStringLiteral("dp-muat-lagi"));
        QCOMPARE(lagi->text(), QStringLiteral("Memuat…"));
        QVERIFY(!lagi->isEnabled());
        // The late page 2 of the held filter must not land in the list of "Semua".
        klik(h, QStringLiteral("dp-filter-semua"));
        QVERIFY(putarSampai([&] { return anak(h, "dp-baris-100"); }));
        // The late page comes now and is dropped.
        QVERIFY(u.server.tungguLaluLepas());
        QVERIFY(putarSampai(LayananUji::sepi));
        QVERIFY(!h->findChild<QWidget *>(QStringLiteral("dp-baris-26")));
        QCOMPARE(jumlahBaris(h), 25);
        klik(h, QStringLiteral("dp-muat-lagi"));
        QVERIFY(putarSampai([&] { return jumlahBaris(h) == 30; }));
        QVERIFY(anak(h, QStringLiteral("dp-baris-204")));
        QCOMPARE(kueri(u.log(jalurDp).last(), QStringLiteral("page")), QStringLiteral("2"));
        QVERIFY(!anak(h, QStringLiteral("dp-muat-lagi")));
    }

    // Fault: the rows of a page appended were never painted (their updates stayed off).
    void halamanBaruTergambar() {
        u.rute("GET", jalurDp, [](const PermintaanTercatat &p) {
            const bool kedua = kueri(p, QStringLiteral("page")) == u"2";
            return Jawaban::data(halaman(kedua ? deret(26, 5) : deret(1, 25), 30));
        });
        UangMukaDesktop *h = bukaHalaman();
        QVERIFY(h);
        klik(h, QStringLiteral("dp-muat-lagi"));
        QVERIFY(putarSampai([&] { return jumlahBaris(h) == 30; }));
        for (const char *nama : {"dp-baris-1", "dp-baris-26", "dp-baris-30"})
            QVERIFY2(anak(h, QLatin1String(nama))->updatesEnabled(), nama);
    }

    // A first load that fails says so with "Coba lagi": no empty list, no figure of 0.
    void galatMuat() {
        u.rute("GET", jalurDp, Jawaban::galat(500, QStringLiteral("x"), QStringLiteral("Rusak")));
        UangMukaDesktop *h = bukaHalaman();
        QVERIFY(h);
        QCOMPARE(teks(h, QStringLiteral("teks-galat")), QStringLiteral("Rusak"));
        QVERIFY(!anak(h, QStringLiteral("teks-basi")));
        QVERIFY(!anak(h, QStringLiteral("daftar-kosong")));
        QCOMPARE(teks(anak(h, QStringLiteral("dp-angka-dipegang")), QStringLiteral("judul")),
                 QStringLiteral("Dipegang bengkel"));
        for (const char *kartu :
             {"dp-angka-dipegang", "dp-angka-diterima", "dp-angka-dikembalikan"})
            QCOMPARE(teks(anak(h, QLatin1String(kartu)), QStringLiteral("nilai")),
                     QStringLiteral("\u2013"));
        u.rute("GET", jalurDp, Jawaban::data(halaman(deret(1, 1), 1)));
        klik(h, QStringLiteral("coba-lagi"));
        QVERIFY(putarSampai([&] { return jumlahBaris(h) == 1; }));
        QVERIFY(!anak(h, QStringLiteral("teks-galat")));
        QCOMPARE(teks(anak(h, QStringLiteral("dp-angka-dipegang")), QStringLiteral("judul")),
                 QStringLiteral("Dipegang bengkel (3)"));
    }

    // The work order panel's section whose load fails says so with "Coba lagi" rather than
    // vanish; when the server answers again it loads by itself, once.
    void seksiGagalMuat() {
        u.rute("GET", jalurDp, LayananUji::tanpaBalasan());
        QVERIFY(siapkanJendela());
        auto *s = new SeksiUangMuka(44, QStringLiteral("WO-44"), true, TahapWo::dikerjakan,
                                    jendela.get());
        s->resize(400, 300);
        s->show();
        QVERIFY(putarSampai([&] { return anak(s, "dp-galat-wo") && LayananUji::sepi(); }));
        QCOMPARE(teks(s, QStringLiteral("dp-galat-wo")),
                 QStringLiteral("Tidak ada koneksi ke server."));
        QVERIFY(anak(s, QStringLiteral("dp-coba-lagi-wo")));
        QCOMPARE(s->maximumHeight(), QWIDGETSIZE_MAX); // the panel gives it room
        QVERIFY(!anak(s, QStringLiteral("dp-ringkas-wo")));

        QJsonObject ada = dp(1);
        ada.insert("wo_id", 44);
        u.rute("GET", jalurDp, Jawaban::data(halaman(QJsonArray{ada}, 1)));
        const qsizetype sebelum = jumlahGet();
        u.sambungLagi();
        QVERIFY(putarSampai([&] { return anak(s, "dp-baris-1"); }));
        QVERIFY(putarSampai(LayananUji::sepi));
        QCOMPARE(jumlahGet(), sebelum + 1);
        QVERIFY(!anak(s, QStringLiteral("dp-galat-wo")));
        QVERIFY(anak(s, QStringLiteral("dp-ringkas-wo")));
    }

    // A page opened without a reply says so under an offline pill; the next request the
    // server answers turns the pill "Online" and loads the list.
    void tersambungLagi() {
        UangMukaDesktop *h = nullptr;
        ujiTersambungLagi(u, {.jalur = jalurDp,
                              .berhasil = Jawaban::data(halaman(deret(1, 1), 1)),
                              .muat = [&] { QVERIFY((h = bukaHalaman())); },
                              .teksGalat = [&] { return teksAtauKosong(h, "teks-galat"); },
                              .dimuatLagi = [&] { return jumlahBaris(h) == 1; }});
    }

    // The accounts of a bank method failed to load, then loaded when the method was chosen
    // again: the failure goes with them.
    void akunGagalLaluTermuat() {
        u.rute("GET", jalurRef,
               Jawaban::galat(500, QStringLiteral("x"), QStringLiteral("Rekening gagal dimuat.")));
        UangMukaDesktop *h = bukaHalaman();
        QVERIFY(h);
        klik(h, QStringLiteral("dp-terima"));
        QVERIFY(putarSampai([&] { return diDialog(QStringLiteral("dp-jumlah")); }));
        klik(dialog(), QStringLiteral("dp-metode-qris"));
        QVERIFY(putarSampai([&] {
            return teks(dialog(), QStringLiteral("dp-galat")) == "Rekening gagal dimuat.";
        }));
        u.rute("GET", jalurRef, Jawaban::data(bank()));
        klik(dialog(), QStringLiteral("dp-metode-cash"));
        klik(dialog(), QStringLiteral("dp-metode-qris"));
        QVERIFY(putarSampai([&] { return diDialog(QStringLiteral("dp-bank-5")); }));
        QVERIFY(!diDialog(QStringLiteral("dp-galat")));
    }

    // The fee shown before saving, by the account's minimum; what is sent for it.
    void potonganQris() {
        UangMukaDesktop *h = bukaHalaman();
        QVERIFY(h);
        bukaFormQris(h);
        QVERIFY(diDialog(QStringLiteral("dp-mdr-info")));
        QVERIFY(!diDialog(QStringLiteral("dp-mdr")));
        ketik(QStringLiteral("dp-jumlah"), QStringLiteral("1000000"));
        QCOMPARE(diDialog<QLineEdit>(QStringLiteral("dp-jumlah"))->text(),
                 QStringLiteral("1.000.000"));
        klik(dialog(), QStringLiteral("dp-bank-5"));
        QCOMPARE(diDialog<QLineEdit>(QStringLiteral("dp-mdr"))->text(), QStringLiteral("0,7"));
        QCOMPARE(teks(dialog(), QStringLiteral("dp-mdr-est")),
                 QStringLiteral("Potongan Rp 7.000 · yang benar-benar masuk rekening Rp 993.000"));
        // Below the minimum of account 6 no fee applies.
        ketik(QStringLiteral("dp-jumlah"), QStringLiteral("150000"));
        klik(dialog(), QStringLiteral("dp-bank-6"));
        QCOMPARE(diDialog<QLineEdit>(QStringLiteral("dp-mdr"))->text(), QStringLiteral("0"));
        QCOMPARE(teks(dialog(), QStringLiteral("dp-mdr-est")), QStringLiteral("Tanpa potongan."));
        // An edited fee the field refuses is said under it as it is typed, in place of the
        // estimate, and a save sends nothing; "1,5" is sent as 1.5.
        ketik(QStringLiteral("dp-penitip"), QStringLiteral("Pak Hendra"));
        const std::pair<const char *, QString> ditolak[] = {
            {"12", desimal::teksPotonganBank},
            {"9999999999999", desimal::teksPotonganBank},
            {"-3", desimal::teksTakTerbaca},
            {"1,5.5", desimal::teksTakTerbaca}};
        for (const auto &[ketikan, galat] : ditolak) {
            ketik(QStringLiteral("dp-mdr"), QLatin1String(ketikan));
            QCOMPARE(teks(dialog(), QStringLiteral("dp-mdr-est")), galat);
            klik(dialog(), QStringLiteral("dp-simpan"));
            QVERIFY(!diDialog(QStringLiteral("dp-galat")));
            QCOMPARE(QApplication::focusWidget(), diDialog(QStringLiteral("dp-mdr")));
            QCOMPARE(jumlahPost(jalurDp), 0);
        }
        ketik(QStringLiteral("dp-mdr"), QStringLiteral("1,5"));
        klik(dialog(), QStringLiteral("dp-simpan"));
        QVERIFY(putarSampai([&] { return !dialog(); }));
        const QJsonObject b = badanPost();
        QCOMPARE(b.value(u"mdr_percent").toDouble(), 1.5);
        QCOMPARE(b.value(u"bank_account_id").toInt(), 6);
        QCOMPARE(b.value(u"method").toString(), QStringLiteral("qris"));
        QCOMPARE(b.value(u"payer_name").toString(), QStringLiteral("Pak Hendra"));
        QVERIFY(putarSampai([&] { return notis::aktif(h); }));
    }

    // Another method clears the account and the fee; an unedited fee is not sent.
    void gantiMetode() {
        UangMukaDesktop *h = bukaHalaman();
        QVERIFY(h);
        bukaFormQris(h);
        ketik(QStringLiteral("dp-jumlah"), QStringLiteral("500000"));
        klik(dialog(), QStringLiteral("dp-bank-5"));
        ketik(QStringLiteral("dp-mdr"), QStringLiteral("2"));
        klik(dialog(), QStringLiteral("dp-metode-transfer"));
        QVERIFY(!diDialog(QStringLiteral("dp-mdr")));
        klik(dialog(), QStringLiteral("dp-metode-qris"));
        QVERIFY(!diDialog(QStringLiteral("dp-mdr")));
        klik(dialog(), QStringLiteral("dp-simpan"));
        QCOMPARE(teks(dialog(), QStringLiteral("dp-galat")),
                 QStringLiteral("Pilih rekening tujuan."));
        klik(dialog(), QStringLiteral("dp-bank-5"));
        QCOMPARE(diDialog<QLineEdit>(QStringLiteral("dp-mdr"))->text(), QStringLiteral("0,7"));
        ketik(QStringLiteral("dp-penitip"), QStringLiteral("Rina"));
        klik(dialog(), QStringLiteral("dp-simpan"));
        QVERIFY(putarSampai([&] { return !dialog(); }));
        QVERIFY(!badanPost().contains(u"mdr_percent"));
        // The accounts were asked for once.
        QCOMPARE(u.log(jalurRef).size(), 1);
    }

    void periksaSebelumSimpan_data() {
        QTest::addColumn<QString>("jumlah");
        QTest::addColumn<QString>("penitip");
        QTest::addColumn<QString>("galat");
        QTest::newRow("nol") << "0" << "Rina" << "Isi jumlah uang muka.";
        QTest::newRow("kosong") << "" << "Rina" << "Isi jumlah uang muka.";
        QTest::newRow("penitip spasi") << "50000" << "   " << "Isi nama penitip.";
    }
    void periksaSebelumSimpan() {
        QFETCH(QString, jumlah);
        QFETCH(QString, penitip);
        QFETCH(QString, galat);
        UangMukaDesktop *h = bukaHalaman();
        QVERIFY(h);
        klik(h, QStringLiteral("dp-terima"));
        QVERIFY(putarSampai([&] { return diDialog(QStringLiteral("dp-jumlah")); }));
        ketik(QStringLiteral("dp-jumlah"), jumlah);
        ketik(QStringLiteral("dp-penitip"), penitip);
        klik(dialog(), QStringLiteral("dp-simpan"));
        QCOMPARE(teks(dialog(), QStringLiteral("dp-galat")), galat);
        QVERIFY(putarSampai(LayananUji::sepi));
        QCOMPARE(jumlahPost(jalurDp), 0);
        // Typing again clears the error.
        ketik(QStringLiteral("dp-jumlah"), QStringLiteral("1"));
        QVERIFY(!diDialog(QStringLiteral("dp-galat")));
    }

    // An amount that is no whole rupiah stays as typed and is refused under the field as it
    // is typed; a save sends nothing and leaves the foot of the form to its own checks.
    void jumlahDitolak_data() {
        QTest::addColumn<QString>("ketikan");
        QTest::addColumn<QString>("tampil");
        QTest::addColumn<QString>("galat");
        const QString tolak = ribuan::teksTakTerbaca;
        QTest::newRow("pecahan") << "250000,50"
                                 << "250.000,50" << tolak;
        QTest::newRow("titik desimal") << "2.5"
                                       << "2.5" << tolak;
        QTest::newRow("dua titik") << "2.5.1"
                                   << "2.5.1" << tolak;
        QTest::newRow("minus") << "-3"
                               << "-3" << tolak;
        QTest::newRow("eksponen") << "1e5"
                                  << "1e5" << tolak;
        QTest::newRow("tiga belas digit") << "9999999999999"
                                          << "9.999.999.999999" << ribuan::teksBatas;
    }
    void jumlahDitolak() {
        QFETCH(QString, ketikan);
        QFETCH(QString, tampil);
        QFETCH(QString, galat);
        UangMukaDesktop *h = bukaHalaman();
        QVERIFY(h);
        klik(h, QStringLiteral("dp-terima"));
        QVERIFY(putarSampai([&] { return diDialog(QStringLiteral("dp-jumlah")); }));
        ketik(QStringLiteral("dp-penitip"), QStringLiteral("Rina"));
        ketik(QStringLiteral("dp-jumlah"), ketikan);
        auto *jumlah = diDialog<QLineEdit>(QStringLiteral("dp-jumlah"));
        QCOMPARE(jumlah->text(), tampil);
        QCOMPARE(teks(dialog(), QStringLiteral("dp-jumlah-galat")), galat);
        QWidget *garis = diDialog(QStringLiteral("dp-jumlah-galat"));
        QVERIFY(garis->mapTo(dialog(), QPoint()).y() >=
                jumlah->mapTo(dialog(), QPoint()).y() + jumlah->height());
        klik(dialog(), QStringLiteral("dp-simpan"));
        QVERIFY(!diDialog(QStringLiteral("dp-galat")));
        QVERIFY(putarSampai(LayananUji::sepi));
        QCOMPARE(jumlahPost(jalurDp), 0);
        ketik(QStringLiteral("dp-jumlah"), QStringLiteral("250000"));
        QVERIFY(!diDialog(QStringLiteral("dp-jumlah-galat")));
    }

    // A receipt whose outcome is unknown: the shared text, which an edit does not clear, the
    // form usable; the next press reads the deposits first: one deposit whatever the server
    // did, and the user told when it had been recorded. An older deposit of the same amount
    // is not offered; input changed since the attempt asks about the deposit it made.
    void terimaSetelahBalasanHilang_data() {
        QTest::addColumn<int>("putus");       // uji::Putus of the first press
        QTest::addColumn<bool>("lama");       // an older deposit of the same amount exists
        QTest::addColumn<QString>("catatan"); // typed after the lost reply
        QTest::addColumn<QString>("pilih");   // the answer to the question, "" when none comes
        QTest::addColumn<int>("pos");         // receipts sent in all
        QTest::addColumn<QString>("notis");   // what the page says when the form has closed
        const QString tercatat =
            QStringLiteral("Uang muka Rp 250.000 · Rina sudah tercatat sebagai DP-90.");
        const QString diterima = QStringLiteral("Uang muka DP-90 diterima (Rp 250.000)");
        QTest::newRow("tersimpan lalu putus") << int(Putus::sesudah) << false << ""
                                              << "" << 1 << tercatat;
        QTest::newRow("putus sebelum tersimpan") << int(Putus::sebelum) << false << ""
                                                 << "" << 2 << diterima;
        QTest::newRow("tak terbaca") << int(Putus::bukanJson) << false << ""
                                     << "" << 1 << tercatat;
        QTest::newRow("lama tidak ditawarkan") << int(Putus::sebelum) << true << ""
                                               << "" << 2 << diterima;
        QTest::newRow("lama, tersimpan lalu putus") << int(Putus::sesudah) << true << ""
                                                    << "" << 1 << tercatat;
        QTest::newRow("isian berubah, buka") << int(Putus::sesudah) << false << "Ganti ban"
                                             << "buka-ragu" << 1 << diterima;
        QTest::newRow("isian berubah, simpan baru")
            << int(Putus::sesudah) << false << "Ganti ban"
            << "simpan-baru" << 2 << "Uang muka DP-91 diterima (Rp 250.000)";
    }
    void terimaSetelahBalasanHilang() {
        QFETCH(int, putus);
        QFETCH(bool, lama);
        QFETCH(QString, catatan);
        QFETCH(QString, pilih);
        QFETCH(int, pos);
        QFETCH(QString, notis);
        std::shared_ptr<TokoDp> toko = tokoDiServer();
        toko->putus = Putus(putus);
        if (lama) {
            QJsonObject dulu = dp(50, R"({"amount":250000,"display_name":"Rina"})");
            dulu.insert("received_at", u.sekarang.addSecs(-3600).toUTC().toString(Qt::ISODate));
            toko->daftar.append(dulu);
        }
        UangMukaDesktop *h = bukaHalaman();
        QVERIFY(h);
        terimaDariHalaman(h);
        QCOMPARE(teks(dialog(), QStringLiteral("dp-galat")), kiriman::teksTakPasti);
        // An edit leaves the warning and the button.
        ketik(QStringLiteral("dp-penitip"), QStringLiteral("Rina"));
        if (!catatan.isEmpty())
            ketik(QStringLiteral("dp-catatan"), catatan);
        QCOMPARE(teks(dialog(), QStringLiteral("dp-galat")), kiriman::teksTakPasti);
        auto *simpan = diDialog<QAbstractButton>(QStringLiteral("dp-simpan"));
        QVERIFY(simpan->isEnabled());
        QVERIFY(putarSampai(LayananUji::sepi));

        QWidget *form = dialog();
        simpan->click();
        if (!pilih.isEmpty()) {
            QVERIFY(putarSampai([&] { return dialog() != form; }));
            QCOMPARE(dialog()->objectName(), QStringLiteral("tanya-ragu"));
            klik(dialog(), pilih);
        }
        QVERIFY(putarSampai([&] { return !dialog() && notis::aktif(h); }));
        QCOMPARE(teksNotis(h), notis);
        QVERIFY(putarSampai(LayananUji::sepi));
        QCOMPARE(jumlahPost(jalurDp), pos);
        QCOMPARE(toko->daftar.size(), (lama ? 1 : 0) + pos - (Putus(putus) == Putus::sebelum));
        QVERIFY(jurnal_ragu::milikCabang().isEmpty());
    }

    // A receipt in doubt outlives its form, the screen, the session and the process: the next
    // form of its kind (the page's, or the work order's section) takes it over and checks
    // before it sends, or the deposits screen built afresh settles it and says what it found.
    // Exactly one deposit, the user told which (its code, or that the input came back), no
    // input lost. A check that cannot read the server sends nothing and keeps the warning.
    void raguMelampauiFormulir_data() {
        QTest::addColumn<bool>("wo");
        QTest::addColumn<int>("jalan");
        QTest::addColumn<bool>("tersimpan");
        QTest::addColumn<bool>("bacaGagal"); // the list cannot be read when the form opens
        const char *const namaJalan[] = {"formulir ditutup", "layar ditinggal", "keluar lalu masuk",
                                         "proses baru"};
        for (const bool wo : {false, true})
            for (const Jalan jalan :
                 {Jalan::formulir, Jalan::layar, Jalan::keluarMasuk, Jalan::prosesBaru})
                for (const bool tersimpan : {true, false})
                    QTest::addRow("%s, %s, %s", wo ? "WO" : "bebas", namaJalan[int(jalan)],
                                  tersimpan ? "tersimpan lalu putus" : "putus sebelum tersimpan")
                        << wo << int(jalan) << tersimpan << false;
        QTest::newRow("bebas, formulir ditutup, tersimpan lalu putus, baca gagal")
            << false << int(Jalan::formulir) << true << true;
        QTest::newRow("WO, proses baru, putus sebelum tersimpan, baca gagal")
            << true << int(Jalan::prosesBaru) << false << true;
    }
    void raguMelampauiFormulir() {
        QFETCH(bool, wo);
        QFETCH(int, jalan);
        QFETCH(bool, tersimpan);
        QFETCH(bool, bacaGagal);
        const Jalan j = Jalan(jalan);
        std::shared_ptr<TokoDp> toko = tokoDiServer();
        QWidget *asal = wo ? static_cast<QWidget *>(bukaSeksi()) : bukaHalaman();
        QVERIFY(asal);
        bukaForm(asal);
        ketik(QStringLiteral("dp-jumlah"), QStringLiteral("250.000"));
        if (!wo)
            ketik(QStringLiteral("dp-penitip"), QStringLiteral("Rina"));
        toko->putus = tersimpan ? Putus::sesudah : Putus::sebelum;
        klik(dialog(), QStringLiteral("dp-simpan"));
        QVERIFY(putarSampai([&] { return teks(dialog(), "dp-galat") == kiriman::teksTakPasti; }));
        klik(dialog(), QStringLiteral("tutup"));
        QVERIFY(putarSampai([&] { return !dialog() && LayananUji::sepi(); }));
        QCOMPARE(jurnal_ragu::jumlahRagu(), 1);

        if (j != Jalan::formulir)
            jendela.reset();
        if (j == Jalan::keluarMasuk) {
            tunggu(layanan::keluarDariAplikasi());
            masuk();
        } else if (j == Jalan::prosesBaru) {
            sesi::penggunaAktif().setel(std::nullopt);
            uji::prosesBaru();
            masuk();
        }
        const QString ringkas = wo ? QStringLiteral("Uang muka Rp 250.000 · WO WO-44")
                                   : QStringLiteral("Uang muka Rp 250.000 · Rina");
        const QString kode = QStringLiteral("DP-90");
        // The deposits screen built afresh settles what no form holds (a free receipt's only
        // form is on it).
        const bool diperiksa = j == Jalan::layar || (!wo && j != Jalan::formulir);
        if (diperiksa) {
            UangMukaDesktop *h = bukaHalaman();
            QVERIFY(h);
            const QString laporan = kiriman::teksTemuan(
                tersimpan ? kiriman::Temuan::ada : kiriman::Temuan::tidakAda, ringkas, kode, false);
            QVERIFY(putarSampai([&] { return teksNotis(h) == laporan; }));
            asal = wo ? static_cast<QWidget *>(bukaSeksi()) : h;
        } else if (j != Jalan::formulir) {
            asal = bukaSeksi();
        }
        QVERIFY(asal);
        // Found by the screen, the receipt needs no form; else the next form takes it over.
        if (!(diperiksa && tersimpan)) {
            toko->bacaPutus = bacaGagal;
            bukaForm(asal);
            // The input is back at once.
            QCOMPARE(diDialog<QLineEdit>(QStringLiteral("dp-jumlah"))->text(),
                     QStringLiteral("250.000"));
            if (!wo)
                QCOMPARE(diDialog<QLineEdit>(QStringLiteral("dp-penitip"))->text(),
                         QStringLiteral("Rina"));
            if (bacaGagal) {
                const QString belum = kiriman::teksBelumDiperiksa(kiriman::Tulis::simpan);
                QVERIFY(putarSampai([&] { return teks(dialog(), "dp-galat") == belum; }));
                QCOMPARE(jumlahPost(jalurDp), 1);
                toko->bacaPutus = false;
                klik(dialog(), QStringLiteral("dp-simpan"));
            } else if (!tersimpan) {
                const QString kembali =
                    kiriman::teksTemuan(kiriman::Temuan::tidakAda, ringkas, {}, true);
                QVERIFY(putarSampai([&] { return teks(dialog(), "dp-temuan") == kembali; }));
                klik(dialog(), QStringLiteral("dp-simpan"));
            }
            // Sent, the form closes; found recorded, it closes by itself and says so.
            const QString ada = kiriman::teksTemuan(kiriman::Temuan::ada, ringkas, kode, true);
            QVERIFY(
                putarSampai([&] { return !dialog() && (!tersimpan || teksNotis(asal) == ada); }));
        }
        // The list shows the one deposit.
        QVERIFY(putarSampai([&] { return anak(asal, "dp-baris-90") && LayananUji::sepi(); }));
        QCOMPARE(toko->daftar.size(), 1);
        QCOMPARE(jumlahPost(jalurDp), tersimpan ? 1 : 2);
        QVERIFY(jurnal_ragu::milikCabang().isEmpty());
    }

    // A receipt in doubt closes without a question (the journal keeps it); given back by the
    // next form's check, its input is only in that form, and closing it asks first.
    void tutupIsianDikembalikan_data() { uji::tabelTutupIsianDikembalikan(); }
    void tutupIsianDikembalikan() {
        QFETCH(bool, escape);
        QFETCH(bool, buang);
        std::shared_ptr<TokoDp> toko = tokoDiServer();
        UangMukaDesktop *h = bukaHalaman();
        QVERIFY(h);
        bukaForm(h);
        ketik(QStringLiteral("dp-jumlah"), QStringLiteral("250.000"));
        ketik(QStringLiteral("dp-penitip"), QStringLiteral("Rina"));
        toko->putus = Putus::sebelum;
        klik(dialog(), QStringLiteral("dp-simpan"));
        QVERIFY(putarSampai([&] { return teks(dialog(), "dp-galat") == kiriman::teksTakPasti; }));
        klik(dialog(), QStringLiteral("tutup"));
        QVERIFY(putarSampai([&] { return !dialog() && LayananUji::sepi(); }));
        bukaForm(h);
        const QString kembali = kiriman::teksTemuan(
            kiriman::Temuan::tidakAda, QStringLiteral("Uang muka Rp 250.000 · Rina"), {}, true);
        QVERIFY(putarSampai([&] { return teks(dialog(), "dp-temuan") == kembali; }));
        QVERIFY(uji::tutupIsianDikembalikan(
            jendela.get(), escape, [&] { klik(dialog(), QStringLiteral("tutup")); }, buang));
        if (!buang)
            QCOMPARE(diDialog<QLineEdit>(QStringLiteral("dp-jumlah"))->text(),
                     QStringLiteral("250.000"));
        QVERIFY(jurnal_ragu::milikCabang().isEmpty());
        QCOMPARE(jumlahPost(jalurDp), 1);
    }

    // After a receipt in doubt the list cannot be read again: the page keeps its rows with
    // the note and its figures marked, the section keeps its rows with its warning. The next
    // press reads the server, finds the deposit and the reload clears both.
    void muatUlangGagalSetelahRagu_data() {
        QTest::addColumn<bool>("wo");
        QTest::newRow("halaman") << false;
        QTest::newRow("seksi WO") << true;
    }
    void muatUlangGagalSetelahRagu() {
        QFETCH(bool, wo);
        std::shared_ptr<TokoDp> toko = tokoDiServer();
        QJsonObject ada = dp(1);
        if (wo)
            ada.insert("wo_id", 44);
        toko->daftar.append(ada);
        QWidget *asal = wo ? static_cast<QWidget *>(bukaSeksi()) : bukaHalaman();
        QVERIFY(asal);
        QVERIFY(putarSampai([&] { return anak(asal, "dp-baris-1"); }));
        bukaForm(asal);
        ketik(QStringLiteral("dp-jumlah"), QStringLiteral("250.000"));
        if (!wo)
            ketik(QStringLiteral("dp-penitip"), QStringLiteral("Rina"));
        toko->putus = Putus::sesudah;
        toko->bacaPutus = true;
        const qsizetype dibaca = jumlahGet();
        klik(dialog(), QStringLiteral("dp-simpan"));
        QVERIFY(putarSampai([&] {
            return jumlahGet() > dibaca && LayananUji::sepi() && !anak(asal, "daftar-memuat");
        }));
        QCOMPARE(teks(dialog(), QStringLiteral("dp-galat")), kiriman::teksTakPasti);
        QVERIFY(anak(asal, QStringLiteral("dp-baris-1")));
        const QString peringatan = wo ? QStringLiteral("dp-basi-wo") : QStringLiteral("teks-basi");
        if (wo) {
            QCOMPARE(teks(asal, peringatan),
                     QStringLiteral("Uang muka WO ini gagal dimuat ulang setelah perubahan "
                                    "terakhir; yang tampil mungkin sudah lama."));
        } else {
            QCOMPARE(teks(asal, QStringLiteral("teks-galat")),
                     QStringLiteral("Tidak ada koneksi ke server."));
            QCOMPARE(teks(asal, QStringLiteral("teks-basi")),
                     QStringLiteral("Data yang tampil mungkin sudah lama."));
            for (const char *kartu :
                 {"dp-angka-dipegang", "dp-angka-diterima", "dp-angka-dikembalikan"})
                QVERIFY2(anak(anak(asal, QLatin1String(kartu)), QStringLiteral("basi")), kartu);
        }

        toko->bacaPutus = false;
        klik(dialog(), QStringLiteral("dp-simpan"));
        QVERIFY(putarSampai([&] { return !dialog() && anak(asal, "dp-baris-90"); }));
        QVERIFY(!anak(asal, peringatan));
        QVERIFY(!anak(asal, QStringLiteral("basi")));
        QCOMPARE(toko->daftar.size(), 2);
        QCOMPARE(jumlahPost(jalurDp), 1);
    }

    // A refusal is no doubt: its text, cleared by an edit, and the next press sends.
    void terimaDitolak() {
        u.rute("POST", jalurDp,
               Jawaban::galat(422, QStringLiteral("x"), QStringLiteral("Shift belum dibuka.")));
        UangMukaDesktop *h = bukaHalaman();
        QVERIFY(h);
        terimaDariHalaman(h);
        QCOMPARE(teks(dialog(), QStringLiteral("dp-galat")), QStringLiteral("Shift belum dibuka."));
        // The list behind the form is asked again.
        QVERIFY(putarSampai([&] { return jumlahGet() == 2; }));
        ketik(QStringLiteral("dp-penitip"), QStringLiteral("Rina"));
        QVERIFY(!diDialog(QStringLiteral("dp-galat")));
        u.rute("POST", jalurDp, Jawaban::data(json(dp(90))));
        klik(dialog(), QStringLiteral("dp-simpan"));
        QVERIFY(putarSampai([&] { return !dialog() && jumlahGet() == 3; }));
        QCOMPARE(jumlahPost(jalurDp), 2);
        // No check of the deposits before the second receipt: the page's loads only.
        for (const PermintaanTercatat &p : u.log(jalurDp))
            QVERIFY(kueri(p, QStringLiteral("q")).isEmpty());
    }

    // While saving, Escape and the close mark leave the form open; closing the window then
    // ends it without a result.
    void tutupSaatMenyimpan() {
        u.rute("POST", jalurDp, ServerApiUji::tahan(Jawaban::data(json(dp(90)))));
        const auto lepas = u.server.lepasSaatKeluar();
        UangMukaDesktop *h = bukaHalaman();
        QVERIFY(h);
        klik(h, QStringLiteral("dp-terima"));
        QVERIFY(putarSampai([&] { return diDialog(QStringLiteral("dp-jumlah")); }));
        ketik(QStringLiteral("dp-jumlah"), QStringLiteral("1000"));
        ketik(QStringLiteral("dp-penitip"), QStringLiteral("Rina"));
        klik(dialog(), QStringLiteral("dp-simpan"));
        QVERIFY(putarSampai([&] { return jumlahPost(jalurDp) == 1; }));
        QCOMPARE(diDialog<QAbstractButton>(QStringLiteral("dp-simpan"))->text(),
                 QStringLiteral("Menyimpan…"));
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : dialog(),
                        Qt::Key_Escape);
        klik(dialog(), QStringLiteral("tutup"));
        QVERIFY(dialog());
        jendela.reset();
        // The reply lands on a form that is gone.
        u.server.lepasTertahan();
        QVERIFY(putarSampai(LayananUji::sepi));
    }

    // Opened for a work order: the "for" text, no payer name, the work order sent.
    void terimaUntukWo() {
        u.rute("GET", jalurDp, Jawaban::data(halaman({}, 0)));
        QVERIFY(siapkanJendela());
        auto *s = new SeksiUangMuka(44, QStringLiteral("WO-44"), true, TahapWo::dikerjakan,
                                    jendela.get());
        s->resize(400, 300);
        s->show();
        QVERIFY(putarSampai([&] { return anak(s, "dp-terima-wo"); }));
        QCOMPARE(kueri(u.log(jalurDp).last(), QStringLiteral("wo_id")), QStringLiteral("44"));
        QCOMPARE(teks(s, QStringLiteral("dp-ringkas-wo")),
                 QStringLiteral("Belum ada uang muka aktif."));
        klik(s, QStringLiteral("dp-terima-wo"));
        QVERIFY(putarSampai([&] { return diDialog(QStringLiteral("dp-jumlah")); }));
        QCOMPARE(teks(dialog(), QStringLiteral("sub-judul")), QStringLiteral("Untuk WO WO-44"));
        QVERIFY(!diDialog(QStringLiteral("dp-penitip")));
        ketik(QStringLiteral("dp-jumlah"), QStringLiteral("75000"));
        u.rute("GET", jalurDp, Jawaban::data(halaman({dp(90, R"({"amount":75000})")}, 1)));
        klik(dialog(), QStringLiteral("dp-simpan"));
        QVERIFY(putarSampai([&] { return anak(s, "dp-baris-90"); }));
        const QJsonObject b = badanPost();
        QCOMPARE(b.value(u"wo_id").toInt(), 44);
        QVERIFY(!b.contains(u"payer_name"));
        QCOMPARE(teks(s, QStringLiteral("dp-ringkas-wo")),
                 QStringLiteral("Rp 75.000 dipegang bengkel — otomatis dipotong saat WO dibayar. "
                                "Jika WO dibatalkan, uang muka dikembalikan."));
    }

    // The held sum counts held rows only; a closed work order offers no "Terima"; with
    // nothing to show the section takes no room.
    void seksiTahap() {
        QJsonArray rows{dp(1, R"({"amount":40000})"), dp(2, R"({"status":"applied"})"),
                        dp(3, R"({"amount":60000})")};
        u.rute("GET", jalurDp, Jawaban::data(halaman(rows, 3)));
        QVERIFY(siapkanJendela());
        auto *s = new SeksiUangMuka(44, QStringLiteral("WO-44"), false, TahapWo::selesai,
                                    jendela.get());
        s->show();
        QVERIFY(putarSampai([&] { return anak(s, "dp-baris-3"); }));
        QVERIFY(!anak(s, QStringLiteral("dp-terima-wo")));
        QVERIFY(teks(s, QStringLiteral("dp-ringkas-wo")).startsWith(QStringLiteral("Rp 100.000 ")));
        QCOMPARE(teks(anak(s, QStringLiteral("dp-baris-1")), QStringLiteral("dp-info")),
                 QStringLiteral("Tunai"));
        u.rute("GET", jalurDp, Jawaban::data(halaman({}, 0)));
        s->atur(45, QStringLiteral("WO-45"), false, TahapWo::selesai);
        QVERIFY(putarSampai([&] { return jumlahGet() == 2 && LayananUji::sepi(); }));
        QCOMPARE(jumlahBaris(s), 0);
        QCOMPARE(s->maximumHeight(), 0);
    }

    // Fault: after a switch or a stage change, old rows are not offered and an old-id
    // reply is dropped.
    void seksiGantiWo() {
        u.rute("GET", jalurDp, [](const PermintaanTercatat &p) {
            const bool lama = kueri(p, QStringLiteral("wo_id")) == u"1";
            Jawaban j = Jawaban::data(halaman({dp(lama ? 10 : 20)}, 1));
            return lama ? ServerApiUji::tahan(j) : j;
        });
        const auto lepas = u.server.lepasSaatKeluar();
        QVERIFY(siapkanJendela());
        auto *s = new SeksiUangMuka(1, QStringLiteral("WO-1"), true, TahapWo::antre, jendela.get());
        s->show();
        QVERIFY(putarSampai([&] { return jumlahGet() == 1; }));
        s->atur(2, QStringLiteral("WO-2"), true, TahapWo::antre);
        QVERIFY(putarSampai([&] { return anak(s, "dp-baris-20"); }));
        // The old work order's late reply comes now and is dropped.
        u.server.lepasTertahan();
        QVERIFY(putarSampai(LayananUji::sepi));
        QVERIFY(!s->findChild<QWidget *>(QStringLiteral("dp-baris-10")));
        QVERIFY(anak(s, QStringLiteral("dp-kembalikan-20")));
        // The same work order cancelled: its stale rows go until the new load is in.
        u.rute("GET", jalurDp,
               ServerApiUji::tunda(
                   Jawaban::data(halaman({dp(20, R"({"status":"refunded"})")}, 1)), 400));
        s->atur(2, QStringLiteral("WO-2"), false, TahapWo::dibatalkan);
        QVERIFY(!anak(s, QStringLiteral("dp-kembalikan-20")));
        QVERIFY(putarSampai([&] { return anak(s, "dp-baris-20"); }));
        QVERIFY(!anak(s, QStringLiteral("dp-kembalikan-20")));
        QCOMPARE(jumlahGet(), 3);
        // A value that changes neither id nor stage loads nothing.
        s->atur(2, QStringLiteral("WO-2"), false, TahapWo::dibatalkan);
        QVERIFY(putarSampai(LayananUji::sepi));
        QCOMPARE(jumlahGet(), 3);
    }

    void kembalikanTeks_data() {
        QTest::addColumn<QByteArray>("tambahan");
        QTest::addColumn<QString>("teks");
        QTest::newRow("tunai") << QByteArray(R"({"display_name":"Rina"})")
                               << "Rp 100.000 (Rina) dikembalikan ke pelanggan. Uang keluar dari "
                                  "kas tunai dan tercatat di pembukuan.";
        QTest::newRow("transfer tanpa nama")
            << QByteArray(R"({"method":"transfer"})")
            << "Rp 100.000 (DP-1) dikembalikan ke pelanggan. Uang keluar dari rekening tempat "
               "uang itu diterima dan tercatat di pembukuan.";
    }
    void kembalikanTeks() {
        QFETCH(QByteArray, tambahan);
        QFETCH(QString, teks);
        u.rute("GET", jalurDp, Jawaban::data(halaman({dp(1, tambahan)}, 1)));
        UangMukaDesktop *h = bukaHalaman();
        QVERIFY(h);
        klik(h, QStringLiteral("dp-kembalikan-1"));
        QVERIFY(putarSampai([&] { return diDialog(QStringLiteral("dp-alasan")); }));
        QCOMPARE(UjiUangMukaDesktop::teks(dialog(), QStringLiteral("dp-kembalikan-teks")), teks);
        QVERIFY(!diDialog(QStringLiteral("dp-mdr-kembali")));
    }

    // A blank reason sends nothing; every press reads the deposit before it sends; a refusal
    // shows its text after reading the deposit back (still held: the server's text) and
    // reloads; success closes, tells and reloads.
    void kembalikan() {
        const QString jalurRefund = QStringLiteral("/deposits/1/refund");
        u.rute("GET", jalurDp,
               Jawaban::data(halaman({dp(1, R"({"method":"qris","mdr_fee":700,
                                               "mdr_percent":0.7})")},
                                     1)));
        u.rute("POST", jalurRefund,
               Jawaban::galat(409, QStringLiteral("x"), QStringLiteral("Sudah dipakai.")));
        UangMukaDesktop *h = bukaHalaman();
        QVERIFY(h);
        klik(h, QStringLiteral("dp-kembalikan-1"));
        QVERIFY(putarSampai([&] { return diDialog(QStringLiteral("dp-alasan")); }));
        QVERIFY(diDialog(QStringLiteral("dp-mdr-kembali")));
        ketik(QStringLiteral("dp-alasan"), QStringLiteral("   "));
        klik(dialog(), QStringLiteral("dp-kembalikan-ya"));
        QCOMPARE(teks(dialog(), QStringLiteral("dp-galat")), QStringLiteral("Alasan wajib diisi."));
        QVERIFY(putarSampai(LayananUji::sepi));
        QCOMPARE(jumlahPost(jalurRefund), 0);
        ketik(QStringLiteral("dp-alasan"), QStringLiteral(" Batal "));
        klik(dialog(), QStringLiteral("dp-kembalikan-ya"));
        QVERIFY(putarSampai([&] { return teks(dialog(), "dp-galat") == "Sudah dipakai."; }));
        QVERIFY(putarSampai([&] { return jumlahGet() == 4; }));
        QCOMPARE(QJsonDocument::fromJson(u.log(jalurRefund).first().badan).object(),
                 objekDari(R"({"reason":"Batal"})"));
        u.rute("POST", jalurRefund, Jawaban::data(json(dp(1, R"({"status":"refunded"})"))));
        klik(dialog(), QStringLiteral("dp-kembalikan-ya"));
        QVERIFY(putarSampai([&] { return !dialog() && notis::aktif(h); }));
        QVERIFY(putarSampai([&] { return jumlahGet() == 6; }));
        QCOMPARE(jumlahPost(jalurRefund), 2);
    }

    // Another desk applied or refunded the deposit since the rows were read, from the page or
    // a work order's section: before the refund is sent, read first, nothing is sent; between
    // that read and the post, the refund is refused with 409 and the deposit read back. Either
    // way the dialog says what changed and offers no second press, and the rows read again
    // show the deposit with no refund left.
    void kembalikanBerubahDiTempatLain_data() {
        QTest::addColumn<bool>("wo");
        QTest::addColumn<QString>("status"); // as the other desk left it
        QTest::addColumn<QString>("label");
        QTest::addColumn<bool>("antara"); // it acted between the read and the post
        for (const bool wo : {false, true})
            for (const auto &[status, label] :
                 {std::pair{"applied", "Terpakai"}, {"refunded", "Dikembalikan"}})
                for (const bool antara : {false, true})
                    QTest::addRow("%s, %s%s", wo ? "seksi WO" : "halaman", status,
                                  antara ? ", sesudah dibaca" : "")
                        << wo << QString::fromLatin1(status) << QString::fromUtf8(label) << antara;
    }
    void kembalikanBerubahDiTempatLain() {
        QFETCH(bool, wo);
        QFETCH(QString, status);
        QFETCH(QString, label);
        QFETCH(bool, antara);
        const QString jalurRefund = QStringLiteral("/deposits/1/refund");
        std::shared_ptr<TokoDp> toko = tokoDiServer();
        QJsonObject ada = dp(1);
        QWidget *asal = bukaDpDipegang(wo, toko, ada);
        QVERIFY(asal);
        ada.insert("status", status);
        if (antara)
            u.rute("POST", jalurRefund, [toko, ada](const PermintaanTercatat &) {
                toko->daftar.replace(0, ada);
                return toko->kembalikanYangDipegang(0);
            });
        else
            toko->daftar.replace(0, ada);
        klik(asal, QStringLiteral("dp-kembalikan-1"));
        QVERIFY(putarSampai([&] { return diDialog(QStringLiteral("dp-alasan")); }));
        ketik(QStringLiteral("dp-alasan"), QStringLiteral("Batal servis"));
        klik(dialog(), QStringLiteral("dp-kembalikan-ya"));
        QVERIFY(putarSampai([&] {
            return teks(dialog(), "dp-galat") ==
                   QStringLiteral("DP-1 diubah di tempat lain: status kini ") + label;
        }));
        QVERIFY(!diDialog<QAbstractButton>(QStringLiteral("dp-kembalikan-ya"))->isEnabled());
        QVERIFY(diDialog<QAbstractButton>(QStringLiteral("batal"))->isEnabled());
        QVERIFY(putarSampai([&] {
            return anak(asal, "dp-baris-1") && !anak(asal, "dp-kembalikan-1") && LayananUji::sepi();
        }));
        QVERIFY(!uang_muka_api::alasanRagu(1));
        QCOMPARE(jumlahPost(jalurRefund), antara ? 1 : 0);
    }

    // A refund whose outcome is unknown: the deposit is read back at once. Refunded there,
    // the dialog closes as refunded; still held, the shared text and the next press refunds;
    // unreadable, the shared text and the next press reads it first. One refund whatever.
    void kembalikanSetelahBalasanHilang_data() {
        QTest::addColumn<int>("putus");
        QTest::addColumn<bool>("bacaPutus");
        QTest::addColumn<QString>("galat"); // after the first press, "" when it closed
        QTest::addColumn<int>("pos");
        QTest::newRow("dikembalikan lalu putus") << int(Putus::sesudah) << false << "" << 1;
        QTest::newRow("putus sebelum dikembalikan")
            << int(Putus::sebelum) << false << kiriman::teksDimuatUlang << 2;
        QTest::newRow("tak terbaca") << int(Putus::bukanJson) << false << "" << 1;
        QTest::newRow("dikembalikan, baca putus")
            << int(Putus::sesudah) << true << kiriman::teksTakPasti << 1;
    }
    void kembalikanSetelahBalasanHilang() {
        QFETCH(int, putus);
        QFETCH(bool, bacaPutus);
        QFETCH(QString, galat);
        QFETCH(int, pos);
        const QString jalurRefund = QStringLiteral("/deposits/1/refund");
        auto toko = std::make_shared<TokoDp>();
        toko->daftar.append(dp(1));
        u.rute("GET", jalurDp, [toko](const PermintaanTercatat &p) { return toko->baca(p); });
        u.rute("POST", jalurRefund,
               [toko](const PermintaanTercatat &) { return toko->kembalikan(0); });
        UangMukaDesktop *h = bukaHalaman();
        QVERIFY(h);
        klik(h, QStringLiteral("dp-kembalikan-1"));
        QVERIFY(putarSampai([&] { return diDialog(QStringLiteral("dp-alasan")); }));
        ketik(QStringLiteral("dp-alasan"), QStringLiteral("Batal servis"));
        toko->putus = Putus(putus);
        toko->bacaPutusSaatTulis = bacaPutus;
        klik(dialog(), QStringLiteral("dp-kembalikan-ya"));
        if (!galat.isEmpty()) {
            QVERIFY(putarSampai([&] { return teks(dialog(), "dp-galat") == galat; }));
            QVERIFY(diDialog<QAbstractButton>(QStringLiteral("dp-kembalikan-ya"))->isEnabled());
            toko->bacaPutus = false;
            klik(dialog(), QStringLiteral("dp-kembalikan-ya"));
        }
        QVERIFY(putarSampai([&] { return !dialog() && notis::aktif(h); }));
        QCOMPARE(teksLabel(notis::aktif(h), QStringLiteral("notis-judul")),
                 QStringLiteral("Uang muka dikembalikan"));
        QVERIFY(putarSampai(LayananUji::sepi));
        QCOMPARE(jumlahPost(jalurRefund), pos);
        QCOMPARE(toko->daftar.at(0).toObject().value(u"status").toString(),
                 QStringLiteral("refunded"));
    }

    // A refund whose reply was lost and whose reloads failed, from the page or a work order's
    // section; "Kembalikan" again later. The new dialog brings the reason back and reads the
    // deposit before anything can be sent: found refunded, it closes and tells that the
    // refund was recorded; unread, it keeps the warning and its press reads first; held in a
    // list that lags behind, its press reads the deposit first and, refunded there, tells the
    // refund as recorded. One refund whatever, and the rows are read again.
    void kembalikanLagiSetelahRagu_data() {
        QTest::addColumn<bool>("wo");
        QTest::addColumn<QString>("jalan"); // "terbaca", "belum terbaca", "tertinggal"
        for (const bool wo : {false, true})
            for (const char *jalan : {"terbaca", "belum terbaca", "tertinggal"})
                QTest::addRow("%s, %s", wo ? "seksi WO" : "halaman", jalan)
                    << wo << QString::fromLatin1(jalan);
    }
    void kembalikanLagiSetelahRagu() {
        QFETCH(bool, wo);
        QFETCH(QString, jalan);
        const QString jalurRefund = QStringLiteral("/deposits/1/refund");
        std::shared_ptr<TokoDp> toko = tokoDiServer();
        QJsonObject ada = dp(1);
        QWidget *asal = bukaDpDipegang(wo, toko, ada);
        QVERIFY(asal);
        klik(asal, QStringLiteral("dp-kembalikan-1"));
        QVERIFY(putarSampai([&] { return diDialog(QStringLiteral("dp-alasan")); }));
        ketik(QStringLiteral("dp-alasan"), QStringLiteral("Batal servis"));
        toko->putus = Putus::sesudah;
        toko->bacaPutusSaatTulis = true;
        klik(dialog(), QStringLiteral("dp-kembalikan-ya"));
        QVERIFY(putarSampai([&] {
            return teks(dialog(), "dp-galat") == kiriman::teksTakPasti && LayananUji::sepi();
        }));
        klik(dialog(), QStringLiteral("batal"));
        QVERIFY(putarSampai([&] { return !dialog(); }));
        // The rows could not be read again: the deposit still offers its refund.
        QVERIFY(anak(asal, QStringLiteral("dp-kembalikan-1")));

        toko->bacaPutus = jalan == u"belum terbaca";
        if (jalan == u"tertinggal")
            toko->lama = QJsonArray{ada};
        klik(asal, QStringLiteral("dp-kembalikan-1"));
        if (jalan != u"terbaca") {
            const QString galat =
                jalan == u"tertinggal"
                    ? QStringLiteral("Pengembalian uang muka DP-1 (Rp 100.000) tidak tercatat di "
                                     "server; isiannya dikembalikan ke formulir ini.")
                    : kiriman::teksBelumDiperiksa(kiriman::Tulis::simpan);
            QVERIFY(putarSampai([&] {
                auto *ya = diDialog<QAbstractButton>(QStringLiteral("dp-kembalikan-ya"));
                return ya && ya->isEnabled() && teks(dialog(), "dp-galat") == galat;
            }));
            QCOMPARE(diDialog<QLineEdit>(QStringLiteral("dp-alasan"))->text(),
                     QStringLiteral("Batal servis"));
            QCOMPARE(jumlahPost(jalurRefund), 1);
            toko->bacaPutus = false;
            toko->lama.reset();
            klik(dialog(), QStringLiteral("dp-kembalikan-ya"));
        }
        QVERIFY(putarSampai([&] { return !dialog() && notis::aktif(asal); }));
        QCOMPARE(teksNotis(asal), QStringLiteral("Uang muka dikembalikan"));
        QCOMPARE(teksLabel(notis::aktif(asal), QStringLiteral("notis-sub")),
                 QStringLiteral("Pengembalian uang muka DP-1 (Rp 100.000) sudah tercatat; tidak "
                                "ada yang dikirim lagi."));
        // Read again, the deposit shows refunded, with nothing more to refund.
        QVERIFY(putarSampai([&] {
            return anak(asal, "dp-baris-1") && !anak(asal, "dp-kembalikan-1") && LayananUji::sepi();
        }));
        QCOMPARE(jumlahPost(jalurRefund), 1);
        QCOMPARE(toko->daftar.at(0).toObject().value(u"status").toString(),
                 QStringLiteral("refunded"));
    }

    // The window goes while the refund waits for its reply.
    void tutupSaatKembalikan() {
        u.rute("GET", jalurDp, Jawaban::data(halaman({dp(1)}, 1)));
        u.rute("POST", QStringLiteral("/deposits/1/refund"),
               ServerApiUji::tunda(Jawaban::data(json(dp(1))), 1500));
        UangMukaDesktop *h = bukaHalaman();
        QVERIFY(h);
        klik(h, QStringLiteral("dp-kembalikan-1"));
        QVERIFY(putarSampai([&] { return diDialog(QStringLiteral("dp-alasan")); }));
        ketik(QStringLiteral("dp-alasan"), QStringLiteral("Batal"));
        klik(dialog(), QStringLiteral("dp-kembalikan-ya"));
        QVERIFY(putarSampai([&] { return !u.log("/deposits/1/refund").isEmpty(); }));
        jendela.reset();
        QVERIFY(putarSampai(LayananUji::sepi));
    }
};

QTEST_MAIN(UjiUangMukaDesktop)
#include "uang_muka_desktop_test.moc"
