// The new-work-order dialog in server mode, on real widgets against the loopback server:
// the creation body it sends (a known vehicle; a new vehicle with a claim, a note and an
// estimate), the superseded vehicle lookups and catalogue loads, the kind change that
// empties the lines, the stock rule of the catalogue, closing, saves whose reply is lost or
// unreadable and the press after them, such a save met again by a dialog opened later (after
// closing, leaving, signing in anew or a restart), a new vehicle the server registered with a
// save that did not close the dialog, the owner's tier from the server, and an unreadable
// master-data reply.

#include "data/api/sesi.h"
#include "data/api/wo_api.h"
#include "data/ragu/jurnal_ragu.h"
#include "data/ragu/kiriman.h"
#include "screens/work_order/dialog_wo_baru.h"
#include "screens/work_order/wo_baru_uji.h"
#include "services/api_klien.h"
#include "support/jurnal_uji.h"
#include "support/layanan_uji.h"
#include "support/poles_uji.h"
#include "support/tulis_uji.h"
#include "support/tunggu.h"
#include "theme/app_theme.h"
#include "utils/desimal.h"
#include "utils/plat.h"
#include "widgets/dialog_standar.h"
#include "widgets/wadah_lukis.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QUrlQuery>
#include <algorithm>
#include <memory>

using namespace uji;

Q_DECLARE_METATYPE(uji::Jawaban)

namespace {

const QString jalurWo = QStringLiteral("/work-orders");
const QString jalurCari = QStringLiteral("/vehicles/lookup");
const QString jalurKatalog = QStringLiteral("/catalog");

QByteArray json(const QJsonValue &v) {
    return v.isArray() ? QJsonDocument(v.toArray()).toJson(QJsonDocument::Compact)
                       : QJsonDocument(v.toObject()).toJson(QJsonDocument::Compact);
}

QJsonObject objek(const QByteArray &teks) {
    return QJsonDocument::fromJson(teks).object();
}

// A space goes out as "+", which QUrlQuery leaves as it is.
QString nilaiKueri(const PermintaanTercatat &p, const QString &kunci) {
    return QUrlQuery(QString(p.kueri).replace(QLatin1Char('+'), QStringLiteral("%20")))
        .queryItemValue(kunci, QUrl::FullyDecoded);
}

// Two mechanics of one name: the card tapped is the one sent.
const QByteArray mekanikJson =
    R"([{"id":21,"name":"Budi","availability":"free","note":"2 WO aktif"},
        {"id":22,"name":"Budi","availability":"busy"},{"id":23,"name":"Sari"}])";

QJsonObject kendaraanJson(qint64 id, const QString &plat, const QString &jenis) {
    return {{QStringLiteral("id"), id},
            {QStringLiteral("plate"), plat},
            {QStringLiteral("kind"), jenis},
            {QStringLiteral("brand"), QStringLiteral("Toyota")},
            {QStringLiteral("model"), QStringLiteral("Avanza")},
            {QStringLiteral("year"), 2019},
            {QStringLiteral("odometer"), 45000},
            {QStringLiteral("owner"),
             QJsonObject{{QStringLiteral("id"), 4},
                         {QStringLiteral("name"), QStringLiteral("Andi")},
                         {QStringLiteral("phone"), QStringLiteral("0812345678")}}}};
}

// The catalogue of one kind: an entry per name, the prices by vehicle kind.
QByteArray katalogJson(const QString &jenis, const QString &unit) {
    const qint64 tambahan = unit == QLatin1String("mobil") ? 20000 : 0;
    QJsonArray daftar;
    if (jenis == QLatin1String("jasa")) {
        daftar.append(QJsonObject{
            {"id", 1}, {"name", "Ganti oli"}, {"type", "jasa"}, {"price", 50000 + tambahan}});
        daftar.append(QJsonObject{{"id", 2}, {"name", "Tune up"}, {"type", "jasa"}, {"price", 0}});
    } else {
        daftar.append(QJsonObject{{"id", 5},
                                  {"name", "Oli mesin"},
                                  {"type", "part"},
                                  {"price", 60000},
                                  {"stock", 3},
                                  {"reserved", 3}});
        daftar.append(QJsonObject{{"id", 6},
                                  {"name", "Busi"},
                                  {"type", "part"},
                                  {"price", 20000},
                                  {"stock", 2},
                                  {"reserved", 1}});
    }
    return json(daftar);
}

QJsonObject woJson(qint64 id, const QString &kode, const QString &plat, const QDateTime &masuk,
                   const QString &tahap = QStringLiteral("queue")) {
    return {{QStringLiteral("id"), id},
            {QStringLiteral("code"), kode},
            {QStringLiteral("plate"), plat},
            {QStringLiteral("stage"), tahap},
            {QStringLiteral("checked_in_at"), masuk.toUTC().toString(Qt::ISODate)}};
}

// The work orders the server holds: what a creation commits and what the queue lists; and
// the vehicles creations registered, which the lookup finds.
struct TokoWo {
    QJsonArray daftar;
    QJsonArray kendaraan;
    qint64 berikut = 80;
    Putus putus = Putus::tidak; // how the next creation is answered
    bool tanpaData = false;     // it is done and answered by an envelope without data

    // The new vehicle of a creation's body is registered, as the server does first.
    void daftarkan(const QJsonObject &badan) {
        if (!badan.contains(u"vehicle"))
            return;
        QJsonObject k = badan.value(u"vehicle").toObject();
        k.insert("id", 500 + kendaraan.size());
        k.insert("odometer", badan.value(u"odometer"));
        k.insert("owner", QJsonObject{{"name", badan.value(u"customer")[u"name"]}});
        kendaraan.append(k);
    }
    // GET /vehicles/lookup: the vehicles whose plate begins with `q`.
    QJsonArray cariKendaraan(const QString &q) const {
        QJsonArray hasil;
        for (const QJsonValue &k : kendaraan)
            if (plat::kunciPlat(k[u"plate"].toString()).startsWith(plat::kunciPlat(q)))
                hasil.append(k);
        return hasil;
    }
    // The plate of the new vehicle, or of the registered one the body names.
    QString plat(const QJsonObject &badan) const {
        for (const QJsonValue &k : kendaraan)
            if (k[u"id"].toInteger() == badan.value(u"vehicle_id").toInteger(-1))
                return k[u"plate"].toString();
        return badan.value(u"vehicle")[u"plate"].toString();
    }

    QJsonObject tambah(const QJsonObject &badan, const QDateTime &masuk) {
        daftarkan(badan);
        const qint64 id = berikut++;
        QJsonArray items;
        for (const QJsonValue &v : badan.value(u"lines").toArray()) {
            const QJsonObject b = v.toObject();
            items.append(
                QJsonObject{{"id", id * 10 + items.size()},
                            {"name", QStringLiteral("Baris %1").arg(b.value(u"id").toInt())},
                            {"type", b.value(u"type")},
                            {"price", 50000},
                            {"qty", b.value(u"qty")},
                            {"catalog_id", b.value(u"id")}});
        }
        QJsonObject wo = woJson(id, QStringLiteral("WO-%1").arg(id, 4, 10, QLatin1Char('0')),
                                plat(badan), masuk);
        wo.insert("complaint", badan.value(u"complaint"));
        wo.insert("odometer", badan.value(u"odometer"));
        wo.insert("items", items);
        daftar.append(wo);
        return wo;
    }
    std::optional<QJsonObject> cari(qint64 id) const {
        for (const QJsonValue &v : daftar)
            if (v.toObject().value(u"id").toInteger() == id)
                return v.toObject();
        return std::nullopt;
    }
};

// The painted text `teks` in `tata` or a layout in it; none when there is none.
const TeksLukis *teksLukis(const QLayout *tata, const QString &teks) {
    for (int i = 0; i < tata->count(); ++i) {
        QLayoutItem *item = tata->itemAt(i);
        if (const auto *t = dynamic_cast<const TeksLukis *>(item); t && t->teks() == teks)
            return t;
        if (const QLayout *anak = item->layout())
            if (const TeksLukis *t = teksLukis(anak, teks))
                return t;
    }
    return nullptr;
}

// The frame (the count of the window's update requests) in which each widget first painted.
class FramePertama : public QObject {
public:
    explicit FramePertama(QWidget *jendela)
        : jendela_(jendela) {
        QCoreApplication::instance()->installEventFilter(this);
    }
    ~FramePertama() override { QCoreApplication::instance()->removeEventFilter(this); }

    int frame(const QObject *w) const { return pertama_.value(w, -1); }

    bool eventFilter(QObject *o, QEvent *e) override {
        if (o == jendela_ && e->type() == QEvent::UpdateRequest)
            ++frame_;
        else if (e->type() == QEvent::Paint && !pertama_.contains(o))
            pertama_.insert(o, frame_);
        return false;
    }

private:
    const QWidget *jendela_;
    int frame_ = 0;
    QHash<const QObject *, int> pertama_;
};

} // namespace

class UjiDialogWoBaru : public QObject, DialogWoBaruUji {
    Q_OBJECT
    LayananUji u;

    QLineEdit *medan(const QString &nama) const { return anak<QLineEdit>(nama); }
    QStringList teksTampil(const QString &nama) const { return teksTombolTampil(isi(), nama); }
    void tekanEscape() const {
        QWidget *w = QApplication::focusWidget();
        QTest::keyClick(w ? w : isi(), Qt::Key_Escape);
    }
    QAbstractButton *simpan() const { return anak<QAbstractButton>(QStringLiteral("simpan-wo")); }
    bool masterTampil() const {
        return putarSampai([&] { return !tampil(QStringLiteral("kartu-mekanik")).isEmpty(); });
    }

    bool tertutup() const {
        return putarSampai([&] { return hasil->selesai; }) && isi() == nullptr;
    }
    // Adds the catalogue entry of that name from the list shown.
    void tambah(const QString &nama) {
        QVERIFY(putarSampai([&] { return tombol(QStringLiteral("baris-katalog"), nama); }));
        klik(tombol(QStringLiteral("baris-katalog"), nama));
    }
    // Types a plate and picks the lookup's first result.
    void pilihKendaraan(const QString &plat) {
        ketik(QStringLiteral("kolom-plat"), plat);
        QVERIFY(putarSampai([&] { return !tampil(QStringLiteral("baris-kendaraan")).isEmpty(); }));
        klik(tampil(QStringLiteral("baris-kendaraan")).first());
    }
    // A new vehicle with everything the readiness asks for and a service line.
    void isiKendaraanBaru() {
        ketik(QStringLiteral("kolom-plat"), QStringLiteral("d 77 kl"));
        QVERIFY(putarSampai([&] { return tampak(QStringLiteral("form-kendaraan-baru")); }));
        ketik(QStringLiteral("kolom-merek"), QStringLiteral("Honda"));
        ketik(QStringLiteral("kolom-model"), QStringLiteral("Jazz"));
        ketik(QStringLiteral("kolom-tahun"), QStringLiteral("2020"));
        ketik(QStringLiteral("kolom-odometer"), QStringLiteral("1200"));
        ketik(QStringLiteral("kolom-nama"), QStringLiteral("Sinta"));
    }
    // The dialog filled for a new vehicle in the queue with one service, and saved.
    void bukaLaluSimpan() {
        buka();
        QVERIFY(masterTampil());
        isiKendaraanBaru();
        tambah(QStringLiteral("Ganti oli"));
        klik(anak(QStringLiteral("pilihan-antre")));
        klik(simpan());
    }
    // A save whose connection drops before the server did anything: the dialog stays in doubt;
    // with `lagi`, it is closed and a new one takes the attempt over, whose check finds nothing
    // and gives the input back.
    void bukaDenganSimpanHilang(bool lagi) {
        auto toko = std::make_shared<TokoWo>();
        toko->putus = Putus::sebelum;
        u.rute("POST", jalurWo, [toko, masuk = u.sekarang](const PermintaanTercatat &p) {
            return tulisLalu(toko->putus,
                             [&] { return json(toko->tambah(objek(p.badan), masuk)); });
        });
        ruteBacaToko(toko);
        bukaLaluSimpan();
        QVERIFY(putarSampai([&] { return status() == kiriman::teksTakPasti; }));
        if (!lagi)
            return;
        jendela.reset();
        QVERIFY(putarSampai([&] { return hasil->selesai; }));
        QVERIFY(bukaJendela());
        buka();
        QVERIFY(putarSampai([&] {
            return status().endsWith(QStringLiteral("isiannya dikembalikan ke formulir ini."));
        }));
        QVERIFY(putarSampai(LayananUji::sepi));
    }
    QList<PermintaanTercatat> posWo() const { return u.log(jalurWo, "POST"); }
    // The list reload, the queue's page and the work orders read back, from `toko`.
    void ruteBacaToko(const std::shared_ptr<TokoWo> &toko) {
        u.rute("GET", jalurWo, [toko](const PermintaanTercatat &p) {
            if (p.kueri.isEmpty())
                return Jawaban::data(json(toko->daftar));
            return Jawaban::data(
                json(QJsonObject{{"rows", toko->daftar}, {"total", toko->daftar.size()}}));
        });
        for (qint64 id : {70, 80, 81})
            u.rute("GET", jalurWo + QLatin1Char('/') + QString::number(id),
                   [toko, id](const PermintaanTercatat &) {
                       const std::optional<QJsonObject> wo = toko->cari(id);
                       return wo ? Jawaban::data(json(*wo))
                                 : Jawaban::galat(404, "tidak_ada", "Tidak ada.");
                   });
    }
    void ruteSimpanBerhasil() {
        u.rute("POST", jalurWo, Jawaban::data(R"({"id":77,"code":"WO-0077"})"));
        u.rute("GET", jalurWo + QStringLiteral("/77"),
               Jawaban::data(json(woJson(77, "WO-0077", "D 77 KL", QDateTime::currentDateTime()))));
    }

private Q_SLOTS:
    void initTestCase() {
        AppTheme::pasang();
        // Attempts start mid-second, so a stamp of their own second reads earlier than they do.
        u.sekarang = u.sekarang.addMSecs(632 - u.sekarang.time().msec());
        u.pasang(QStringLiteral("Brenvik POS uji dialog wo baru"));
        sesi::penggunaAktif().setel(Pengguna{.nama = QStringLiteral("Rina"), .id = 1});
    }

    void init() {
        uji::jurnalKosong();
        u.rute("GET", QStringLiteral("/customer-tiers"),
               Jawaban::data(R"([{"id":1,"name":"Umum","discount_percent":0},
                                 {"id":2,"name":"Member","discount_percent":5}])"));
        u.rute("GET", QStringLiteral("/symptoms"),
               Jawaban::data(R"([{"id":11,"label":"Oli bocor"},{"id":12,"label":"Getar"}])"));
        u.rute("GET", QStringLiteral("/mechanics"), Jawaban::data(mekanikJson));
        u.rute("GET", jalurKatalog, [](const PermintaanTercatat &p) {
            return Jawaban::data(katalogJson(nilaiKueri(p, "type"), nilaiKueri(p, "kind")));
        });
        u.rute("GET", jalurCari, [](const PermintaanTercatat &p) {
            QJsonArray daftar;
            if (plat::kunciPlat(nilaiKueri(p, "q")).startsWith(QLatin1String("B12")))
                daftar.append(
                    kendaraanJson(9, QStringLiteral("B 1234 XYZ"), QStringLiteral("mobil")));
            return Jawaban::data(json(daftar));
        });
        u.rute("GET", jalurWo, Jawaban::data(R"({"rows":[],"total":0})"));
        ruteSimpanBerhasil();
        u.server.bersihkanLog();
        QVERIFY(bukaJendela());
    }

    void cleanup() {
        jendela.reset();
        if (hasil)
            QVERIFY(putarSampai([&] { return hasil->selesai; }));
        hasil.reset();
        u.klien().aturBatasWaktu(ApiKlien::batasWaktuBaku);
        // Replies still on their way land before the next test.
        QVERIFY(putarSampai(LayananUji::sepi));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // At the smallest window the assignment column shows whole with a workshop's three
    // mechanics, the note field above the summary; with more mechanics it scrolls, and its
    // cards keep their titles whole beside the scroll bar.
    void kolomPenugasanDiJendelaTerkecil_data() {
        QTest::addColumn<int>("mekanik");
        QTest::addColumn<bool>("bergulir");
        QTest::newRow("tiga mekanik") << 3 << false;
        QTest::newRow("enam mekanik") << 6 << true;
    }
    void kolomPenugasanDiJendelaTerkecil() {
        QFETCH(int, mekanik);
        QFETCH(bool, bergulir);
        QJsonArray daftar;
        for (int i = 1; i <= mekanik; ++i)
            daftar.append(QJsonObject{{QStringLiteral("id"), 30 + i},
                                      {QStringLiteral("name"), QStringLiteral("Mekanik %1").arg(i)},
                                      {QStringLiteral("availability"), QStringLiteral("free")},
                                      {QStringLiteral("note"), QStringLiteral("2 WO aktif")}});
        u.rute("GET", QStringLiteral("/mechanics"), Jawaban::data(json(daftar)));
        jendela->resize(1100, 680);
        buka();
        QVERIFY(masterTampil());
        QWidget *catatan = anak(QStringLiteral("kolom-catatan"));
        QScrollArea *area = nullptr;
        for (QWidget *w = catatan; w && !area; w = w->parentWidget())
            area = qobject_cast<QScrollArea *>(w);
        QVERIFY(area);
        QVERIFY(
            putarSampai([&] { return (area->verticalScrollBar()->maximum() > 0) == bergulir; }));
        if (!bergulir)
            QVERIFY(area->viewport()->rect().contains(
                QRect(catatan->mapTo(area->viewport(), QPoint()), catatan->size())));
        QList<QAbstractButton *> kartu = tampil(QStringLiteral("kartu-mekanik"));
        kartu.append(anak<QAbstractButton>(QStringLiteral("pilihan-antre")));
        for (const QAbstractButton *k : std::as_const(kartu)) {
            const TeksLukis *judul = teksLukis(k->layout(), k->text());
            QVERIFY2(judul && judul->geometry().width() >= judul->sizeHint().width(),
                     qPrintable(k->text()));
        }
    }

    // Every part of the dialog is built where it is shown, the scroll areas inside the
    // columns that hold them: the style polishes each widget once, on opening, after the
    // lists arrive and when the claim or the new vehicle's fields are first shown.
    void dipolesSekali() {
        const HitungPoles hitung;
        buka();
        QVERIFY(putarSampai([&] { return isi()->isVisible(); }));
        QCOMPARE(hitung.ganda(isi()), QStringList());
        QVERIFY(masterTampil());
        QCOMPARE(hitung.ganda(isi()), QStringList());
        // The claim's fields, made when it is first marked, follow its chip on Tab.
        auto *chipGaransi = anak<QWidget>(QStringLiteral("chip-garansi"));
        klik(chipGaransi);
        QVERIFY(putarSampai([&] { return anak(QStringLiteral("kolom-alasan"))->isVisible(); }));
        QCOMPARE(hitung.ganda(isi()), QStringList());
        chipGaransi->setFocus();
        QTest::keyClick(chipGaransi, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), medan(QStringLiteral("kolom-referensi")));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), anak(QStringLiteral("kolom-alasan")));
        // So do the new vehicle's, made when a plate is first not found: the odometer
        // follows the year, the owner's name the odometer.
        ketik(QStringLiteral("kolom-plat"), QStringLiteral("d 77 kl"));
        QVERIFY(putarSampai([&] { return tampak(QStringLiteral("form-kendaraan-baru")); }));
        QCOMPARE(hitung.ganda(isi()), QStringList());
        medan(QStringLiteral("kolom-tahun"))->setFocus();
        QTest::keyClick(medan(QStringLiteral("kolom-tahun")), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), medan(QStringLiteral("kolom-odometer")));
        QTest::keyClick(medan(QStringLiteral("kolom-odometer")), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), medan(QStringLiteral("kolom-nama")));
    }

    void badanBuatWo_data() {
        QTest::addColumn<bool>("dikenal");
        QTest::addColumn<QByteArray>("harap");
        // A known vehicle goes by its id alone; the first of two namesakes is sent.
        QTest::newRow("kendaraan dikenal")
            << true
            << QByteArray(R"({"vehicle_id":9,"odometer":45000,"symptom_ids":[],"complaint":"",
                "internal_note":"","eta":null,"mechanic_id":21,
                "lines":[{"type":"jasa","id":1,"qty":1}]})");
        QTest::newRow("kendaraan baru, klaim, catatan, besok")
            << false << QByteArray(R"({"vehicle":{"plate":"D 77 KL","kind":"mobil","brand":"Honda",
                "model":"Jazz","year":2020},"customer":{"name":"Sinta","phone":"0812-3456-789",
                "tier_id":2},"odometer":1200,"symptom_ids":[11,12],"complaint":"Bunyi",
                "internal_note":"tunggu \u2022 Estimasi keluar: Besok","eta":"Besok",
                "mechanic_id":null,"lines":[{"type":"jasa","id":1,"qty":1}],
                "warranty":{"reference":"INV-1","reason":"Bunyi lagi"}})");
    }

    void badanBuatWo() {
        QFETCH(bool, dikenal);
        QFETCH(QByteArray, harap);
        buka();
        QVERIFY(masterTampil());
        if (dikenal) {
            pilihKendaraan(QStringLiteral("B12"));
            QCOMPARE(medan(QStringLiteral("kolom-nama"))->text(), QStringLiteral("Andi"));
            QVERIFY(!medan(QStringLiteral("kolom-nama"))->isEnabled());
            tambah(QStringLiteral("Ganti oli"));
            klik(tampil(QStringLiteral("kartu-mekanik")).first());
            const QList<QAbstractButton *> kartu = tampil(QStringLiteral("kartu-mekanik"));
            QCOMPARE(kartu[0]->property("terpilih").toBool(), true);
            QCOMPARE(kartu[1]->property("terpilih").toBool(), false);
        } else {
            isiKendaraanBaru();
            klik(anak(QStringLiteral("unit-mobil")));
            ketik(QStringLiteral("kolom-telepon"), QStringLiteral("0812-3456-789"));
            klik(tombol(QStringLiteral("chip-tipe"), QStringLiteral("Member \u2022 5%")));
            klik(tombol(QStringLiteral("chip-gejala"), QStringLiteral("Getar")));
            klik(tombol(QStringLiteral("chip-gejala"), QStringLiteral("Oli bocor")));
            ketik(QStringLiteral("kolom-keluhan"), QStringLiteral("  Bunyi "));
            klik(anak(QStringLiteral("chip-garansi")));
            ketik(QStringLiteral("kolom-referensi"), QStringLiteral("INV-1"));
            ketik(QStringLiteral("kolom-alasan"), QStringLiteral("Bunyi lagi"));
            ketik(QStringLiteral("kolom-catatan"), QStringLiteral(" tunggu "));
            klik(tombol(QStringLiteral("chip-estimasi"), QStringLiteral("Besok")));
            // The kind switch reloads the catalogue for cars before a line is added.
            QVERIFY(putarSampai([&] {
                const QList<PermintaanTercatat> log = u.log(jalurKatalog);
                return !log.isEmpty() && nilaiKueri(log.last(), "kind") == QLatin1String("mobil");
            }));
            tambah(QStringLiteral("Ganti oli"));
            klik(anak(QStringLiteral("pilihan-antre")));
        }
        QCOMPARE(status(), QString());
        QVERIFY(simpan()->isEnabled());
        klik(simpan());
        QVERIFY(tertutup());
        QCOMPARE(hasil->wo->kode, QStringLiteral("WO-0077"));
        QCOMPARE(posWo().size(), 1);
        QJsonObject badan = objek(posWo().first().badan);
        const QJsonObject harapan = QJsonDocument::fromJson(harap).object();
        if (!dikenal) {
            // The mobil price was the one added.
            QCOMPARE(badan.value("lines").toArray().size(), 1);
        }
        QCOMPARE(badan, harapan);
    }

    // The odometer takes whole kilometres of at most seven digits: anything else stays as
    // typed and is refused under the field, the work order waiting; it goes out with the
    // reading once the field takes it.
    void odometerDigitSaja_data() {
        QTest::addColumn<QString>("ketikan");
        QTest::newRow("huruf dan tanda") << "12a.3-45";
        QTest::newRow("titik ribuan") << "45.210";
        QTest::newRow("delapan digit") << "12345678";
    }
    void odometerDigitSaja() {
        QFETCH(QString, ketikan);
        buka();
        QVERIFY(masterTampil());
        pilihKendaraan(QStringLiteral("B12"));
        tambah(QStringLiteral("Ganti oli"));
        klik(tampil(QStringLiteral("kartu-mekanik")).first());
        medan(QStringLiteral("kolom-odometer"))->clear();
        ketik(QStringLiteral("kolom-odometer"), ketikan);
        QCOMPARE(medan(QStringLiteral("kolom-odometer"))->text(), ketikan);
        QVERIFY(tampak(QStringLiteral("galat-kolom-odometer")));
        QCOMPARE(anak<QLabel>(QStringLiteral("galat-kolom-odometer"))->text(),
                 desimal::odometer.galat);
        QVERIFY(!simpan()->isEnabled());
        medan(QStringLiteral("kolom-odometer"))->clear();
        ketik(QStringLiteral("kolom-odometer"), QStringLiteral("1234567"));
        QVERIFY(!tampak(QStringLiteral("galat-kolom-odometer")));
        QCOMPARE(status(), QString());
        klik(simpan());
        QVERIFY(tertutup());
        QCOMPARE(objek(posWo().first().badan).value("odometer").toInteger(), 1234567);
    }

    // A lookup or catalogue reply that a newer edit or a choice superseded is dropped; no
    // lookup goes out under three characters; a booking's plate is searched as given.
    void balasanLamaDibuang() {
        u.rute("GET", jalurCari, [](const PermintaanTercatat &p) {
            const QString q = nilaiKueri(p, "q");
            QJsonArray daftar{kendaraanJson(q.size() == 3 ? 1 : 2, q + QStringLiteral(" X"),
                                            QStringLiteral("motor"))};
            Jawaban j = Jawaban::data(json(daftar));
            return q.size() == 3 ? ServerApiUji::tahan(j) : j;
        });
        const auto lepas = u.server.lepasSaatKeluar();
        buka(QStringLiteral("b1234xyz"));
        QCOMPARE(medan(QStringLiteral("kolom-plat"))->text(), QStringLiteral("B 1234 XYZ"));
        QVERIFY(putarSampai([&] { return u.log(jalurCari).size() == 1; }));
        QCOMPARE(nilaiKueri(u.log(jalurCari).first(), "q"), QStringLiteral("B 1234 XYZ"));
        QVERIFY(putarSampai([&] { return !tampil(QStringLiteral("baris-kendaraan")).isEmpty(); }));

        QLineEdit *plat = medan(QStringLiteral("kolom-plat"));
        plat->setFocus();
        plat->selectAll();
        QTest::keyClicks(plat, QStringLiteral("b1"));
        QCOMPARE(plat->text(), QStringLiteral("B1"));
        // Nothing is asked for under three characters: past the 400 ms pause, no request.
        QTest::qWait(600);
        QCOMPARE(u.log(jalurCari).size(), 1);
        QVERIFY(tampil(QStringLiteral("baris-kendaraan")).isEmpty());

        QTest::keyClicks(plat, QStringLiteral("c"));
        QVERIFY(putarSampai([&] { return u.log(jalurCari).size() == 2; }));
        QTest::keyClicks(plat, QStringLiteral("d"));
        QVERIFY(putarSampai([&] {
            return teksTampil(QStringLiteral("baris-kendaraan")) ==
                   QStringList{QStringLiteral("B1CD X")};
        }));
        // The slow reply for "B1C" lands now and changes nothing.
        u.server.lepasTertahan();
        QVERIFY(putarSampai(LayananUji::sepi));
        QCOMPARE(teksTampil(QStringLiteral("baris-kendaraan")),
                 QStringList{QStringLiteral("B1CD X")});

        // Catalogue: a slow search overtaken by a kind switch.
        u.rute("GET", jalurKatalog, [](const PermintaanTercatat &p) {
            const QString jenis = nilaiKueri(p, "type");
            Jawaban j = Jawaban::data(katalogJson(jenis, nilaiKueri(p, "kind")));
            return jenis == QLatin1String("jasa") ? ServerApiUji::tahan(j) : j;
        });
        const qsizetype sebelum = u.log(jalurKatalog).size();
        QElapsedTimer jam;
        jam.start(); // from the key that starts the pause
        ketik(QStringLiteral("cari-item"), QStringLiteral("o"));
        // Not before the 400 ms pause, however busy the machine (a coarse timer may fire
        // 5 % early).
        QCOMPARE(u.log(jalurKatalog).size(), sebelum);
        QVERIFY(putarSampai([&] { return u.log(jalurKatalog).size() == sebelum + 1; }));
        QVERIFY2(jam.elapsed() >= 380, qPrintable(QString::number(jam.elapsed())));
        // The kind switch asks at once.
        klik(anak(QStringLiteral("katalog-part")));
        QVERIFY(putarSampai([&] { return u.log(jalurKatalog).size() == sebelum + 2; }));
        QVERIFY(putarSampai([&] {
            return teksTampil(QStringLiteral("baris-katalog")) ==
                   QStringList{QStringLiteral("Oli mesin"), QStringLiteral("Busi")};
        }));
        u.server.lepasTertahan();
        QVERIFY(putarSampai(LayananUji::sepi)); // the slow "jasa" reply has landed
        QCOMPARE(teksTampil(QStringLiteral("baris-katalog")),
                 (QStringList{QStringLiteral("Oli mesin"), QStringLiteral("Busi")}));
    }

    // Releasing a car for a plate edit prices the lines as a motorcycle's: they go.
    void jenisBerubahMengosongkan() {
        buka();
        QVERIFY(masterTampil());
        pilihKendaraan(QStringLiteral("B12"));
        QVERIFY(putarSampai([&] {
            return nilaiKueri(u.log(jalurKatalog).last(), "kind") == QLatin1String("mobil");
        }));
        tambah(QStringLiteral("Ganti oli"));
        QCOMPARE(tampil<QWidget>(QStringLiteral("baris-nota")).size(), 1);
        ketik(QStringLiteral("kolom-plat"), QStringLiteral("Z"));
        QCOMPARE(medan(QStringLiteral("kolom-nama"))->text(), QString());
        QVERIFY(tampil<QWidget>(QStringLiteral("baris-nota")).isEmpty());
        QCOMPARE(status(), QStringLiteral("Jenis kendaraan berubah, daftar pekerjaan dikosongkan "
                                          "agar harga sesuai."));
        QVERIFY(putarSampai([&] {
            return nilaiKueri(u.log(jalurKatalog).last(), "kind") == QLatin1String("motor");
        }));
    }

    // A part without free stock cannot be tapped; one free unit goes once.
    void stokKatalog() {
        buka();
        klik(anak(QStringLiteral("katalog-part")));
        QVERIFY(putarSampai([&] { return tombol(QStringLiteral("baris-katalog"), "Busi"); }));
        QAbstractButton *oli = tombol(QStringLiteral("baris-katalog"), QStringLiteral("Oli mesin"));
        QVERIFY(!oli->isEnabled());
        QCOMPARE(oli->findChild<QLabel *>(QStringLiteral("info-katalog"))->text(),
                 QStringLiteral("Stok habis"));
        tambah(QStringLiteral("Busi"));
        tambah(QStringLiteral("Busi"));
        QCOMPARE(status(), QStringLiteral("Stok Busi tidak cukup."));
        QCOMPARE(tampil<QWidget>(QStringLiteral("baris-nota")).size(), 1);
        klik(anak(QStringLiteral("katalog-jasa")));
        QVERIFY(putarSampai([&] { return tombol(QStringLiteral("baris-katalog"), "Tune up"); }));
        QAbstractButton *tanpaTarif =
            tombol(QStringLiteral("baris-katalog"), QStringLiteral("Tune up"));
        QVERIFY(!tanpaTarif->isEnabled());
        QCOMPARE(tanpaTarif->findChild<QLabel *>(QStringLiteral("info-katalog"))->text(),
                 QStringLiteral("Belum ada tarif untuk motor"));
    }

    // Closing asks while something would be lost or is kept elsewhere, in words that say which:
    // input typed here; a save in doubt, whose input the journal keeps for the next "WO Baru";
    // input a check gave back, whose only copy the form holds.
    void tutup_data() {
        QTest::addColumn<QString>("medan");
        QTest::addColumn<int>("asal");     // 0 typed here, 1 a save in doubt, 2 given back
        QTest::addColumn<QString>("teks"); // what closing asks; none when it closes at once
        const QString hilang = QStringLiteral("Data yang sudah diisi akan hilang.");
        QTest::newRow("kosong") << QString() << 0 << QString();
        QTest::newRow("hanya keluhan") << QStringLiteral("kolom-keluhan") << 0 << QString();
        QTest::newRow("plat") << QStringLiteral("kolom-plat") << 0 << hilang;
        QTest::newRow("nama") << QStringLiteral("kolom-nama") << 0 << hilang;
        QTest::newRow("simpanan belum pasti")
            << QString() << 1
            << QStringLiteral("Work order ini mungkin sudah tercatat di server. Isian yang tadi "
                              "dikirim tetap tersimpan di PC ini dan ditawarkan lagi di \"WO "
                              "Baru\" berikutnya; server diperiksa dulu sebelum apa pun dikirim "
                              "lagi.");
        QTest::newRow("isian dikembalikan")
            << QString() << 2
            << QStringLiteral("Isian ini tidak tercatat di server dan hanya ada di formulir ini; "
                              "jika formulir ditutup, isiannya hilang.");
    }

    void tutup() {
        QFETCH(QString, medan);
        QFETCH(int, asal);
        QFETCH(QString, teks);
        if (asal == 0)
            buka();
        else
            bukaDenganSimpanHilang(asal == 2);
        QWidget *dialog = isi();
        if (!medan.isEmpty())
            ketik(medan, QStringLiteral("Z"));
        tekanEscape();
        if (teks.isEmpty()) {
            QVERIFY(tertutup());
            QVERIFY(!hasil->wo);
            return;
        }
        QVERIFY(putarSampai([&] { return isi() != dialog; }));
        QCOMPARE(isi()->objectName(), QStringLiteral("konfirmasi-batal-wo"));
        QCOMPARE(isi()->findChild<QLabel *>(QStringLiteral("teks-tutup"))->text(), teks);
        klik(isi()->findChild<QAbstractButton *>(QStringLiteral("lanjut-mengisi")));
        QVERIFY(putarSampai([&] { return isi() == dialog; }));
        klik(anak(QStringLiteral("tutup-wo-baru")));
        QVERIFY(putarSampai([&] { return isi() != dialog; }));
        klik(isi()->findChild<QAbstractButton *>(QStringLiteral("batalkan-wo")));
        QVERIFY(tertutup());
        QVERIFY(!hasil->wo);
        // The attempt in doubt waits for the next dialog; input given back is gone.
        QCOMPARE(jurnal_ragu::jumlahRagu(), asal == 1 ? 1 : 0);
    }

    // A save whose reply never comes: the lost-reply text, nothing entered is lost, and
    // the dialog cannot be closed while it runs.
    void waktuHabis() {
        Jawaban lambat = Jawaban::data(R"({"id":77,"code":"WO-0077"})");
        lambat.gangguan = Gangguan::macetSetelahHeader;
        u.rute("POST", jalurWo, lambat);
        buka();
        QVERIFY(masterTampil());
        // Short only for the save, and long enough on a busy machine for the request to
        // arrive before it runs out.
        u.klien().aturBatasWaktu(std::chrono::milliseconds(1500));
        isiKendaraanBaru();
        tambah(QStringLiteral("Ganti oli"));
        klik(anak(QStringLiteral("pilihan-antre")));
        klik(simpan());
        QVERIFY(!simpan()->isEnabled());
        tekanEscape();
        QCOMPARE(isi()->objectName(), QStringLiteral("dialog-wo-baru"));
        QVERIFY(putarSampai([&] { return posWo().size() == 1; }));
        QVERIFY(putarSampai([&] { return status() == kiriman::teksTakPasti; }));
        QVERIFY(simpan()->isEnabled());
        QCOMPARE(medan(QStringLiteral("kolom-plat"))->text(), QStringLiteral("D 77 KL"));
        QCOMPARE(tampil<QWidget>(QStringLiteral("baris-nota")).size(), 1);
        QCOMPARE(posWo().size(), 1);
    }

    // A save whose outcome is unknown keeps the input and says so; the next press reads the
    // queue for the plate first and decides from what the server holds: one work order
    // whatever the server did, and none lost to an older one of the plate, which is never
    // offered as the one saved.
    void tekanLagiSetelahBalasanHilang_data() {
        QTest::addColumn<int>("putus");     // uji::Putus of the first press
        QTest::addColumn<bool>("lama");     // an older open work order of the plate exists
        QTest::addColumn<bool>("diubah");   // a line added after the failure
        QTest::addColumn<QString>("pilih"); // the answer to the question, "" when none comes
        QTest::addColumn<int>("pos");       // creations sent in all
        QTest::addColumn<QString>("kode");  // the work order the dialog closes with
        // When the server stamps the work order, in seconds from the attempt's start on the
        // server's clock (whole seconds, "Z"), and how far that clock is from the PC's.
        QTest::addColumn<int>("detik");
        QTest::addColumn<int>("jamServer");
        const int sesudah = int(Putus::sesudah);
        QTest::newRow("tersimpan lalu putus")
            << sesudah << false << false << "" << 1 << "WO-0080" << 1 << 0;
        QTest::newRow("tersimpan pada detik mulainya")
            << sesudah << false << false << "" << 1 << "WO-0080" << 0 << 0;
        QTest::newRow("tersimpan sedetik sebelumnya menurut jam PC")
            << sesudah << false << false << "" << 1 << "WO-0080" << -1 << 0;
        QTest::newRow("tersimpan dua detik sesudahnya")
            << sesudah << false << false << "" << 1 << "WO-0080" << 2 << 0;
        QTest::newRow("jam PC 3 menit lebih cepat")
            << sesudah << false << false << "" << 1 << "WO-0080" << 0 << -180;
        QTest::newRow("jam PC 3 menit lebih lambat")
            << sesudah << false << false << "" << 1 << "WO-0080" << 0 << 180;
        QTest::newRow("putus sebelum tersimpan")
            << int(Putus::sebelum) << false << false << "" << 2 << "WO-0080" << 1 << 0;
        QTest::newRow("bukan json")
            << int(Putus::bukanJson) << false << false << "" << 1 << "WO-0080" << 1 << 0;
        // An envelope without data: the 2xx carries no work order to read.
        QTest::newRow("amplop tanpa data")
            << -1 << false << false << "" << 1 << "WO-0080" << 1 << 0;
        QTest::newRow("wo lama") << int(Putus::sebelum) << true << false << "" << 2 << "WO-0080"
                                 << 1 << 0;
        QTest::newRow("diubah, buka")
            << sesudah << false << true << "buka-ragu" << 1 << "WO-0080" << 1 << 0;
    }
    void tekanLagiSetelahBalasanHilang() {
        QFETCH(int, putus);
        QFETCH(bool, lama);
        QFETCH(bool, diubah);
        QFETCH(QString, pilih);
        QFETCH(int, pos);
        QFETCH(QString, kode);
        QFETCH(int, detik);
        QFETCH(int, jamServer);
        const auto jam = u.jamServer(jamServer);
        auto toko = std::make_shared<TokoWo>();
        toko->tanpaData = putus < 0;
        toko->putus = toko->tanpaData ? Putus::tidak : Putus(putus);
        if (lama) {
            QJsonObject wo = woJson(70, "WO-0070", "D77KL", u.sekarang.addSecs(jamServer - 300));
            wo.insert("complaint", "Rem bunyi");
            toko->daftar.append(wo);
        }
        const QDateTime masuk = u.sekarang.addSecs(jamServer + detik);
        u.rute("POST", jalurWo, [toko, masuk](const PermintaanTercatat &p) {
            const Jawaban j =
                tulisLalu(toko->putus, [&] { return json(toko->tambah(objek(p.badan), masuk)); });
            return std::exchange(toko->tanpaData, false)
                       ? Jawaban::json(201, R"({"message":"Dibuat"})")
                       : j;
        });
        ruteBacaToko(toko);
        bukaLaluSimpan();
        QVERIFY(putarSampai([&] { return status() == kiriman::teksTakPasti; }));
        QVERIFY(simpan()->isEnabled());
        QCOMPARE(medan(QStringLiteral("kolom-plat"))->text(), QStringLiteral("D 77 KL"));
        QCOMPARE(tampil<QWidget>(QStringLiteral("baris-nota")).size(), 1);
        QCOMPARE(posWo().size(), 1);
        if (diubah)
            tambah(QStringLiteral("Ganti oli"));

        QWidget *dialog = isi();
        u.server.bersihkanLog();
        klik(simpan());
        if (!pilih.isEmpty()) {
            QVERIFY(putarSampai([&] { return isi() != dialog; }));
            QCOMPARE(isi()->objectName(), QStringLiteral("tanya-ragu"));
            klik(isi()->findChild<QAbstractButton *>(pilih));
        }
        QVERIFY(tertutup());
        QCOMPARE(hasil->wo->kode, kode);
        // The check read the queue for the plate before anything else.
        const QList<PermintaanTercatat> tanya = u.log(jalurWo);
        QVERIFY(!tanya.isEmpty());
        QCOMPARE(tanya.first().metode, QByteArray("GET"));
        QCOMPARE(nilaiKueri(tanya.first(), "q"), QStringLiteral("D 77 KL"));
        QCOMPARE(1 + posWo().size(), pos);
        // Exactly the records the user meant: the older one untouched, one new.
        QCOMPARE(toko->daftar.size(), (lama ? 1 : 0) + 1);
        QVERIFY(jurnal_ragu::milikCabang().isEmpty());
    }

    // A save whose reply was lost outlives its dialog: the next dialog, however the first
    // went (closed, its screen left, a sign-out and another user's sign-in, a restart),
    // takes it over with its input and reads the queue at once. Saved, it closes with that
    // work order and says so; not saved, the input is given back and sends the same body.
    // One work order either way.
    void raguMelampauiDialog_data() {
        QTest::addColumn<int>("jalan"); // 0 closed, 1 screen left, 2 sign-out and in, 3 restart
        QTest::addColumn<bool>("tersimpan");
        const char *nama[] = {"ditutup", "layar ditinggal", "keluar lalu masuk", "proses baru"};
        for (int jalan = 0; jalan < 4; ++jalan) {
            QTest::addRow("%s, tersimpan", nama[jalan]) << jalan << true;
            QTest::addRow("%s, tidak tersimpan", nama[jalan]) << jalan << false;
        }
    }
    void raguMelampauiDialog() {
        QFETCH(int, jalan);
        QFETCH(bool, tersimpan);
        auto toko = std::make_shared<TokoWo>();
        toko->putus = tersimpan ? Putus::sesudah : Putus::sebelum;
        // Committed in the second the attempt started, as the back office stamps it.
        const QDateTime masuk = u.sekarang;
        u.rute("POST", jalurWo, [toko, masuk](const PermintaanTercatat &p) {
            return tulisLalu(toko->putus,
                             [&] { return json(toko->tambah(objek(p.badan), masuk)); });
        });
        ruteBacaToko(toko);
        bukaLaluSimpan();
        QVERIFY(putarSampai([&] { return status() == kiriman::teksTakPasti; }));
        const QByteArray badan = posWo().first().badan;
        if (jalan == 0) {
            klik(anak(QStringLiteral("tutup-wo-baru")));
            QVERIFY(putarSampai([&] { return isi()->objectName() == u"konfirmasi-batal-wo"; }));
            klik(isi()->findChild<QAbstractButton *>(QStringLiteral("batalkan-wo")));
            QVERIFY(tertutup());
        } else {
            jendela.reset();
            QVERIFY(putarSampai([&] { return hasil->selesai; }));
            QVERIFY(bukaJendela());
        }
        if (jalan == 3)
            uji::prosesBaru();
        if (jalan >= 2) {
            sesi::penggunaAktif().setel(std::nullopt);
            sesi::penggunaAktif().setel(Pengguna{.nama = QStringLiteral("Budi"), .id = 2});
        }
        QCOMPARE(jurnal_ragu::jumlahRagu(), 1);

        buka();
        const QString ringkas = QStringLiteral("Work order D 77 KL \u00b7 Ganti oli");
        if (tersimpan) {
            QVERIFY(tertutup());
            QCOMPARE(hasil->wo->kode, QStringLiteral("WO-0080"));
            QCOMPARE(hasil->temuan, ringkas + QStringLiteral(" sudah tercatat sebagai WO-0080."));
        } else {
            QVERIFY(putarSampai([&] {
                return status() == ringkas + QStringLiteral(" tidak tercatat di server; isiannya "
                                                            "dikembalikan ke formulir ini.");
            }));
            QCOMPARE(medan(QStringLiteral("kolom-plat"))->text(), QStringLiteral("D 77 KL"));
            QCOMPARE(medan(QStringLiteral("kolom-merek"))->text(), QStringLiteral("Honda"));
            QCOMPARE(medan(QStringLiteral("kolom-nama"))->text(), QStringLiteral("Sinta"));
            QCOMPARE(tampil<QWidget>(QStringLiteral("baris-nota")).size(), 1);
            QVERIFY(masterTampil());
            QVERIFY(putarSampai([&] { return simpan()->isEnabled(); }));
            klik(simpan());
            QVERIFY(tertutup());
            QCOMPARE(hasil->wo->kode, QStringLiteral("WO-0080"));
            QVERIFY(!hasil->temuan);
            // Nothing entered was lost: the same body once more.
            QCOMPARE(posWo().last().badan, badan);
        }
        QCOMPARE(posWo().size(), tersimpan ? 1 : 2);
        QCOMPARE(toko->daftar.size(), 1);
        QVERIFY(jurnal_ragu::milikCabang().isEmpty());
        sesi::penggunaAktif().setel(Pengguna{.nama = QStringLiteral("Rina"), .id = 1});
    }

    // A save with a new vehicle that did not close the dialog may have left the vehicle
    // registered: the plate is looked up again, the new vehicle's fields staying meanwhile.
    // Registered, its vehicle is chosen with the odometer typed and the next creation names
    // it by its id (saved anew from the question, sent after a refusal, or by a later dialog
    // that took the attempt over); the check still takes the work order made with the new
    // vehicle for the one saved. Still unknown, or the lookup failing, the fields keep their
    // input; the next press looks the plate up once more where the lookup failed, and sends
    // the same body where the plate is unknown. One vehicle of the plate.
    void platTerdaftarSetelahGagal_data() {
        // How the first creation ends: 0 the work order and the vehicle made, the reply lost;
        // 1 only the vehicle registered, the reply lost; 2 the vehicle registered, then
        // refused (422); 3 refused, nothing registered.
        QTest::addColumn<int>("awal");
        QTest::addColumn<bool>("diubah"); // a line added, then "Simpan sebagai baru"
        QTest::addColumn<bool>("ambil");  // the dialog closed, a new one takes the attempt over
        QTest::addColumn<bool>("cariGagal"); // the lookup after the first creation fails
        QTest::addColumn<int>("pos");     // creations sent in all
        QTest::addColumn<QString>("kode"); // the work order the dialog closes with
        QTest::newRow("balasan hilang, diubah")
            << 0 << true << false << false << 2 << QStringLiteral("WO-0081");
        QTest::newRow("balasan hilang, tanpa perubahan")
            << 0 << false << false << false << 1 << QStringLiteral("WO-0080");
        QTest::newRow("hanya kendaraan, diambil alih")
            << 1 << false << true << false << 2 << QStringLiteral("WO-0080");
        QTest::newRow("ditolak, plat terdaftar")
            << 2 << false << false << false << 2 << QStringLiteral("WO-0080");
        QTest::newRow("ditolak, pencarian gagal")
            << 2 << false << false << true << 2 << QStringLiteral("WO-0080");
        QTest::newRow("ditolak, plat belum terdaftar")
            << 3 << false << false << false << 2 << QStringLiteral("WO-0080");
    }
    void platTerdaftarSetelahGagal() {
        QFETCH(int, awal);
        QFETCH(bool, diubah);
        QFETCH(bool, ambil);
        QFETCH(bool, cariGagal);
        QFETCH(int, pos);
        QFETCH(QString, kode);
        const bool terdaftar = awal != 3;
        const bool dipilih = terdaftar && !cariGagal;
        const auto lepas = u.server.lepasSaatKeluar();
        auto toko = std::make_shared<TokoWo>();
        // After the first creation the lookups are held until the test lets them go.
        auto pertama = std::make_shared<bool>(true);
        auto tahanCari = std::make_shared<bool>(false);
        // Committed in the second the attempt started, as the back office stamps it.
        const QDateTime masuk = u.sekarang;
        u.rute("POST", jalurWo,
               [toko, pertama, tahanCari, awal, masuk](const PermintaanTercatat &p) {
                   const QJsonObject badan = objek(p.badan);
                   if (std::exchange(*pertama, false)) {
                       *tahanCari = true;
                       if (awal > 0) {
                           if (awal < 3)
                               toko->daftarkan(badan);
                           Jawaban j = Jawaban::galat(422, "validasi", "Tarif jasa berubah.");
                           if (awal == 1)
                               j.gangguan = Gangguan::putus;
                           return j;
                       }
                       toko->putus = Putus::sesudah;
                   }
                   return tulisLalu(toko->putus, [&] { return json(toko->tambah(badan, masuk)); });
               });
        u.rute("GET", jalurCari, [toko, tahanCari, cariGagal](const PermintaanTercatat &p) {
            const Jawaban j = Jawaban::data(json(toko->cariKendaraan(nilaiKueri(p, "q"))));
            if (!*tahanCari)
                return j;
            return ServerApiUji::tahan(cariGagal ? Jawaban::galat(500, "server", "Gagal.") : j);
        });
        ruteBacaToko(toko);
        bukaLaluSimpan();
        QVERIFY(putarSampai([&] { return u.server.jumlahTertahan() == 1; }));
        QCOMPARE(status(), awal < 2 ? kiriman::teksTakPasti : QStringLiteral("Tarif jasa berubah."));
        const QByteArray badan = posWo().first().badan;
        QVERIFY(objek(badan).contains("vehicle"));
        QVERIFY(tampak(QStringLiteral("form-kendaraan-baru")));
        *tahanCari = false;
        u.server.lepasTertahan();
        QVERIFY(putarSampai(LayananUji::sepi));
        if (ambil) {
            klik(anak(QStringLiteral("tutup-wo-baru")));
            QVERIFY(putarSampai([&] { return isi()->objectName() == u"konfirmasi-batal-wo"; }));
            klik(isi()->findChild<QAbstractButton *>(QStringLiteral("batalkan-wo")));
            QVERIFY(tertutup());
            buka();
            QVERIFY(putarSampai([&] {
                return status().endsWith(QStringLiteral("isiannya dikembalikan ke formulir ini."));
            }));
            QVERIFY(putarSampai(LayananUji::sepi));
        }
        QCOMPARE(tampak(QStringLiteral("kendaraan-dipilih")), dipilih);
        QCOMPARE(tampak(QStringLiteral("form-kendaraan-baru")), !dipilih);
        QCOMPARE(tampak(QStringLiteral("galat-cari-kendaraan")), cariGagal);
        QCOMPARE(medan(QStringLiteral("kolom-odometer"))->text(), QStringLiteral("1200"));
        if (!dipilih) {
            const QList<std::pair<QString, QString>> isian{{"kolom-merek", "Honda"},
                                                           {"kolom-model", "Jazz"},
                                                           {"kolom-tahun", "2020"},
                                                           {"kolom-nama", "Sinta"}};
            for (const auto &[nama, teks] : isian)
                QCOMPARE(medan(nama)->text(), teks);
        }
        if (diubah)
            tambah(QStringLiteral("Ganti oli"));

        QWidget *dialog = isi();
        QVERIFY(putarSampai([&] { return simpan()->isEnabled(); }));
        klik(simpan());
        if (diubah) {
            QVERIFY(putarSampai([&] { return isi() != dialog; }));
            QCOMPARE(isi()->objectName(), QStringLiteral("tanya-ragu"));
            klik(isi()->findChild<QAbstractButton *>(QStringLiteral("simpan-baru")));
        }
        QVERIFY(tertutup());
        QCOMPARE(hasil->wo->kode, kode);
        QCOMPARE(posWo().size(), pos);
        const QJsonObject akhir = objek(posWo().last().badan);
        if (!terdaftar) {
            QCOMPARE(posWo().last().badan, badan);
        } else if (pos == 2) {
            QCOMPARE(akhir.value("vehicle_id").toInteger(), 500);
            QVERIFY(!akhir.contains("vehicle"));
            QVERIFY(!akhir.contains("customer"));
            QCOMPARE(akhir.value("odometer").toInteger(), 1200);
        }
        QCOMPARE(toko->kendaraan.size(), 1);
        QVERIFY(jurnal_ragu::milikCabang().isEmpty());
    }

    // Everything the form held comes back: the claim, the symptoms, the mechanic, the
    // estimate and the note, a known vehicle found again by the lookup and chosen, and a
    // line's quantity; sent again, the body is the attempt's. A dialog opened for another
    // plate (a booking's) leaves the attempt for the next one.
    void ambilAlihSemuaIsian() {
        Jawaban putus;
        putus.gangguan = Gangguan::putus;
        u.rute("POST", jalurWo, putus);
        buka();
        QVERIFY(masterTampil());
        pilihKendaraan(QStringLiteral("B12"));
        medan(QStringLiteral("kolom-odometer"))->clear();
        ketik(QStringLiteral("kolom-odometer"), QStringLiteral("46000"));
        klik(tombol(QStringLiteral("chip-gejala"), QStringLiteral("Getar")));
        ketik(QStringLiteral("kolom-keluhan"), QStringLiteral("Bunyi"));
        klik(anak(QStringLiteral("chip-garansi")));
        ketik(QStringLiteral("kolom-referensi"), QStringLiteral("INV-1"));
        ketik(QStringLiteral("kolom-alasan"), QStringLiteral("Bunyi lagi"));
        ketik(QStringLiteral("kolom-catatan"), QStringLiteral("tunggu"));
        klik(tombol(QStringLiteral("chip-estimasi"), QStringLiteral("Besok")));
        QVERIFY(putarSampai([&] {
            return nilaiKueri(u.log(jalurKatalog).last(), "kind") == QLatin1String("mobil");
        }));
        tambah(QStringLiteral("Ganti oli"));
        tambah(QStringLiteral("Ganti oli"));
        klik(tampil(QStringLiteral("kartu-mekanik")).at(1));
        klik(simpan());
        QVERIFY(putarSampai([&] { return status() == kiriman::teksTakPasti; }));
        const QByteArray badan = posWo().first().badan;
        QVERIFY(objek(badan).contains("vehicle_id"));
        jendela.reset();
        QVERIFY(putarSampai([&] { return hasil->selesai; }));
        QVERIFY(bukaJendela());

        buka(QStringLiteral("Z 1 A"));
        QCOMPARE(medan(QStringLiteral("kolom-plat"))->text(), QStringLiteral("Z 1 A"));
        jendela.reset();
        QVERIFY(putarSampai([&] { return hasil->selesai; }));
        QVERIFY(bukaJendela());

        u.rute("GET", jalurWo, Jawaban::data(R"({"rows":[],"total":0})"));
        ruteSimpanBerhasil();
        buka(QStringLiteral("b 1234 xyz"));
        QVERIFY(putarSampai([&] { return tampak(QStringLiteral("kendaraan-dipilih")); }));
        QCOMPARE(medan(QStringLiteral("kolom-nama"))->text(), QStringLiteral("Andi"));
        QCOMPARE(medan(QStringLiteral("kolom-odometer"))->text(), QStringLiteral("46000"));
        QCOMPARE(anak<QPlainTextEdit>(QStringLiteral("kolom-alasan"))->toPlainText(),
                 QStringLiteral("Bunyi lagi"));
        QCOMPARE(medan(QStringLiteral("kolom-catatan"))->text(), QStringLiteral("tunggu"));
        QVERIFY(masterTampil());
        QVERIFY(tombol(QStringLiteral("chip-gejala"), QStringLiteral("Getar"))->isChecked());
        QVERIFY(tampil(QStringLiteral("kartu-mekanik")).at(1)->property("terpilih").toBool());
        QVERIFY(putarSampai([&] { return simpan()->isEnabled(); }));
        klik(simpan());
        QVERIFY(tertutup());
        QCOMPARE(posWo().size(), 2);
        QCOMPARE(posWo().last().badan, badan);
    }

    // A check that cannot read the queue sends nothing and leaves the form usable.
    void periksaGagal() {
        Jawaban putus;
        putus.gangguan = Gangguan::putus;
        u.rute("POST", jalurWo, putus);
        bukaLaluSimpan();
        QVERIFY(putarSampai([&] { return status() == kiriman::teksTakPasti; }));
        u.rute("GET", jalurWo, Jawaban::galat(500, "server", "Gagal"));
        u.server.bersihkanLog();
        klik(simpan());
        QVERIFY(putarSampai([&] { return !u.log(jalurWo).isEmpty() && simpan()->isEnabled(); }));
        // The warning that the work order may be saved stays.
        QCOMPARE(status(), kiriman::teksBelumDiperiksa(kiriman::Tulis::simpan));
        QCOMPARE(posWo().size(), 0);
        QCOMPARE(tampil<QWidget>(QStringLiteral("baris-nota")).size(), 1);
    }

    // The tier of a chosen vehicle's owner is the server's, found by the owner's id; a
    // sample customer of the same name is design mode's only; without the server's word
    // no tier shows.
    void tierPemilik_data() {
        QTest::addColumn<Jawaban>("pelanggan");
        QTest::addColumn<QString>("tier"); // "" when none shows
        QTest::newRow("dari server")
            << Jawaban::data(R"([{"id":3,"name":"Hendra Saptono","tier":"Umum"},
                                 {"id":4,"name":"Hendra Saptono","tier":"Gold",
                                  "discount_percent":5}])")
            << QStringLiteral("Gold \u2022 diskon 5%");
        QTest::newRow("tidak ditemukan")
            << Jawaban::data(R"([{"id":3,"name":"Hendra Saptono","tier":"Fleet"}])") << QString();
        QTest::newRow("gagal") << Jawaban::galat(500, "server", "Gagal.") << QString();
    }
    void tierPemilik() {
        QFETCH(Jawaban, pelanggan);
        QFETCH(QString, tier);
        QJsonObject k = kendaraanJson(9, QStringLiteral("B 1234 XYZ"), QStringLiteral("mobil"));
        k.insert("owner", QJsonObject{{"id", 4}, {"name", "Hendra Saptono"}});
        u.rute("GET", jalurCari, Jawaban::data(json(QJsonArray{k})));
        u.rute("GET", QStringLiteral("/customers"), pelanggan);
        buka();
        pilihKendaraan(QStringLiteral("b1234"));
        QVERIFY(putarSampai([&] { return !u.log("/customers").isEmpty() && LayananUji::sepi(); }));
        QCOMPARE(nilaiKueri(u.log("/customers").first(), "q"), QStringLiteral("Hendra Saptono"));
        QCOMPARE(tampak(QStringLiteral("tipe-tetap"))
                     ? anak<QLabel>(QStringLiteral("tipe-tetap"))->text()
                     : QString(),
                 tier);
    }

    // The dialog's first frame waits neither for sending the list requests nor for the
    // loading bars' moving stripes: both follow it.
    void frameTanpaMenungguDaftar() {
        const auto lepas = u.server.lepasSaatKeluar();
        for (const QString &jalur : {QStringLiteral("/customer-tiers"), QStringLiteral("/symptoms"),
                                     QStringLiteral("/mechanics"), jalurKatalog})
            u.rute("GET", jalur, LayananUji::tahan(Jawaban::data("[]")));
        const FramePertama frame(jendela.get());
        buka();
        QCOMPARE(api_klien::permintaanBerjalan(), 0);
        QList<QProgressBar *> bar;
        for (QProgressBar *b : isi()->findChildren<QProgressBar *>())
            if (b->isVisibleTo(isi()))
                bar.append(b);
        QCOMPARE(bar.size(), 4);
        QVERIFY(putarSampai([&] {
            return std::all_of(bar.begin(), bar.end(),
                               [&](auto *b) { return frame.frame(b) >= 0; });
        }));
        for (const QProgressBar *b : std::as_const(bar))
            QVERIFY(frame.frame(b) > frame.frame(isi()));
        QVERIFY(putarSampai([&] { return u.server.jumlahTertahan() == 4; }));
    }

    // The dialog opens with what it shows and nothing hidden besides the scroll bars of its
    // scroll areas: help, warning and error lines, the lookup's bar and results, "Daftarkan
    // baru", the chosen vehicle's card, the new vehicle's fields, the owner's note and tier,
    // the claim, the lists of the master data, the catalogue's list, the subtotals and the
    // failures with their "Coba lagi" are made the first time they have something to show.
    void dibangunSaatPerlu() {
        buka();
        QVERIFY(putarSampai([&] { return isi()->isVisible(); }));
        const auto bagianQt = [&](const QWidget *w) {
            for (; w != isi(); w = w->parentWidget())
                if (w->objectName().startsWith(QLatin1String("qt_")))
                    return true;
            return false;
        };
        QStringList tersembunyi;
        for (const QWidget *w : isi()->findChildren<QWidget *>())
            if (!w->isVisibleTo(isi()) && !bagianQt(w))
                tersembunyi.append(w->objectName().isEmpty()
                                       ? QString::fromLatin1(w->metaObject()->className())
                                       : w->objectName());
        QCOMPARE(tersembunyi, QStringList());
    }

    // While the catalogue's first entries load, the room of its list is kept: its card is as
    // tall as during a later load, which shows the bar over the list it has.
    void ruangKatalogTetap() {
        const auto lepas = u.server.lepasSaatKeluar();
        u.rute("GET", jalurKatalog, LayananUji::tahan(Jawaban::data(katalogJson("jasa", "motor"))));
        buka();
        QVERIFY(putarSampai([&] { return isi()->isVisible() && u.server.jumlahTertahan() == 1; }));
        QWidget *kartu = anak(QStringLiteral("pemilih-item"));
        QCoreApplication::processEvents();
        const int tinggi = kartu->height();
        u.server.lepasTertahan();
        QVERIFY(putarSampai([&] { return tombol(QStringLiteral("baris-katalog"), "Ganti oli"); }));
        ketik(QStringLiteral("cari-item"), QStringLiteral("oli"));
        QVERIFY(putarSampai([&] { return u.server.jumlahTertahan() == 1; }));
        QVERIFY(putarSampai([&] { return kartu->height() == tinggi; }));
        QVERIFY(tombol(QStringLiteral("baris-katalog"), "Ganti oli"));
    }

    // Failures made when they happen take their place on Tab between the fields around
    // them, as if they had always been there.
    void gagalDiTempatnya() {
        const Jawaban gagal = Jawaban::galat(500, "server", "Gagal.");
        u.rute("GET", QStringLiteral("/mechanics"), gagal);
        u.rute("GET", jalurKatalog, gagal);
        u.rute("GET", jalurCari, gagal);
        buka();
        ketik(QStringLiteral("kolom-plat"), QStringLiteral("b12"));
        QVERIFY(putarSampai([&] {
            return tampak(QStringLiteral("ulang-cari")) &&
                   tampak(QStringLiteral("ulang-katalog")) &&
                   tampil(QStringLiteral("ulang-master")).size() == 3;
        }));
        // Once round, from the plate back to it; "" are the columns' scroll areas.
        QStringList urutan{QStringLiteral("kolom-plat")};
        medan(urutan.first())->setFocus();
        do {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            urutan.append(QApplication::focusWidget()->objectName());
        } while (urutan.last() != urutan.first() && urutan.size() < 40);
        QCOMPARE(urutan, (QStringList{"kolom-plat",    "ulang-cari",     "kolom-nama",
                                      "kolom-telepon", "ulang-master",   "",
                                      "ulang-master",  "kolom-keluhan",  "chip-garansi",
                                      "katalog-jasa",  "katalog-part",   "cari-item",
                                      "ulang-katalog", "daftar-katalog", "",
                                      "ulang-master",  "pilihan-antre",  "chip-estimasi",
                                      "chip-estimasi", "chip-estimasi",  "chip-estimasi",
                                      "kolom-catatan", "tutup-wo-baru",  "",
                                      "kolom-plat"}));
    }

    // An unreadable master-data reply is said to be unreadable, not a lost connection; a
    // retry that succeeds brings the choices.
    void masterTakTerbaca() {
        u.rute("GET", QStringLiteral("/mechanics"), Jawaban::data(R"("rusak")"));
        buka();
        QVERIFY(
            putarSampai([&] { return !tampil<QLabel>(QStringLiteral("galat-master")).isEmpty(); }));
        QCOMPARE(tampil<QLabel>(QStringLiteral("galat-master")).first()->text(),
                 ApiException::tidakDikenal().message);
        // The queue still takes the work order.
        QVERIFY(anak(QStringLiteral("pilihan-antre"))->isVisibleTo(isi()));
        u.rute("GET", QStringLiteral("/mechanics"), Jawaban::data(mekanikJson));
        klik(tampil(QStringLiteral("ulang-master")).first());
        QVERIFY(masterTampil());
        QCOMPARE(teksTampil(QStringLiteral("chip-tipe")),
                 (QStringList{QStringLiteral("Umum"), QStringLiteral("Member \u2022 5%")}));
    }
};

QTEST_MAIN(UjiDialogWoBaru)
#include "dialog_wo_baru_test.moc"
