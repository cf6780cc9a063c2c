// The booking dialog against the loopback server on real widgets:
// a found vehicle and a new one, the checks before saving, the day and hour pickers, the
// slot warning and its numbered checks, a reschedule, and saves without a reply that
// must not record a booking twice, also when a later dialog meets them (after closing,
// leaving, signing in anew or a restart).

#include "data/api/sesi.h"
#include "data/ragu/jurnal_ragu.h"
#include "data/ragu/kiriman.h"
#include "screens/booking/dialog_booking.h"
#include "screens/booking/hasil_dialog.h"
#include "services/api_klien.h"
#include "support/baca_uji.h"
#include "support/jurnal_uji.h"
#include "support/layanan_uji.h"
#include "support/poles_uji.h"
#include "support/widget_uji.h"
#include "theme/app_theme.h"
#include "utils/format.h"
#include "widgets/dialog_standar.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QCalendarWidget>
#include <QComboBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QTest>
#include <QTimeEdit>
#include <QUrlQuery>
#include <utility>
#include <memory>

using namespace uji;

Q_DECLARE_METATYPE(std::optional<QString>)

namespace {

const QString jalurCari = QStringLiteral("/vehicles/lookup");
const QString jalurTipe = QStringLiteral("/customer-tiers");
const QString jalurSlot = QStringLiteral("/bookings/slot");
const QString jalurBooking = QStringLiteral("/bookings");

// 01:30 on 5 August local time (UTC+7): the UTC date is still the 4th.
const QDateTime dinihari(QDate(2026, 8, 5), QTime(1, 30));

const QByteArray kendaraanJson =
    R"([{"id":41,"plate":"B 1874 KRV","kind":"mobil","brand":"Morvane","model":"Gemala",
         "owner":{"name":"Hendra","phone":"0812"}},
        {"id":42,"plate":"B 1875 KRV","kind":"motor","brand":"Zephra","model":"Kilas",
         "owner":{"name":"Sari"}}])";

Jawaban putus() {
    Jawaban j;
    j.gangguan = Gangguan::putus;
    return j;
}

QString nilaiKueri(const PermintaanTercatat &p, const QString &kunci) {
    QString kueri = p.kueri;
    return QUrlQuery(kueri.replace(QLatin1Char('+'), QLatin1Char(' ')))
        .queryItemValue(kunci, QUrl::FullyDecoded);
}

} // namespace

// How the server answers a new booking's post.
enum class Balas {
    biasa,           // records it and answers
    simpanLaluPutus, // records it, then closes the connection without a reply
    putusSebelum,    // closes the connection before recording anything
    bukanJson,       // records it and answers 201 with a body that is not JSON
    tanpaKode,       // records it and answers an envelope whose data has no code
};

class UjiDialogBooking : public QObject, DenganJendela {
    Q_OBJECT
    LayananUji u;
    std::shared_ptr<HasilBooking> hasil;
    // The server's bookings behind POST and GET /bookings.
    QJsonArray tokoBooking;

    void ruteToko(Balas balas) {
        u.rute("GET", jalurBooking, [this](const PermintaanTercatat &) {
            const QJsonObject data{{"rows", tokoBooking},
                                   {"total", tokoBooking.size()},
                                   {"page", 1},
                                   {"page_size", 25}};
            return Jawaban::data(QJsonDocument(data).toJson(QJsonDocument::Compact));
        });
        u.rute("POST", jalurBooking, [this, balas](const PermintaanTercatat &p) {
            Jawaban j = Jawaban::data(R"({"code":"BKG-0031"})");
            if (balas == Balas::putusSebelum) {
                j.gangguan = Gangguan::putus;
                return j;
            }
            const QJsonObject b = QJsonDocument::fromJson(p.badan).object();
            tokoBooking.append(QJsonObject{{"id", 31},
                                           {"code", "BKG-0031"},
                                           {"date", b.value(u"date")},
                                           {"time", b.value(u"time")},
                                           {"status", "scheduled"},
                                           {"plate", "B 1874 KRV"},
                                           {"complaint", b.value(u"complaint")},
                                           {"note", b.value(u"note")}});
            if (balas == Balas::simpanLaluPutus)
                j.gangguan = Gangguan::putus;
            else if (balas == Balas::bukanJson)
                j = Jawaban{201, "ok", "text/plain", {}, Gangguan::tidakAda, 0};
            else if (balas == Balas::tanpaKode)
                j = Jawaban::data("{}");
            return j;
        });
    }

    // A booking of the vehicle on 5 August made before the test's save, its plate written
    // otherwise.
    void tambahBookingLama(int id, const QString &jam, const QString &keluhan) {
        tokoBooking.append(
            QJsonObject{{"id", id},
                        {"code", QStringLiteral("BKG-%1").arg(id, 4, 10, QLatin1Char('0'))},
                        {"date", "2026-08-05"},
                        {"time", jam},
                        {"status", "scheduled"},
                        {"plate", "B1874KRV"},
                        {"complaint", keluhan}});
    }

    // With `aktif`, the window holds the keyboard focus (the test presses Tab).
    // Booking 12 as the server holds it, written into by every PUT of it; the booking as a
    // list read it.
    Booking tokoBooking12(const QString &catatan = QString()) {
        tokoBooking = {QJsonObject{{"id", 12},
                                   {"code", "BKG-0012"},
                                   {"date", "2026-08-05"},
                                   {"time", "09:00"},
                                   {"status", "scheduled"},
                                   {"plate", "B 1 A"},
                                   {"complaint", "Rem"},
                                   {"note", catatan}}};
        ruteToko(Balas::biasa);
        u.rute("PUT", QStringLiteral("/bookings/12"), [this](const PermintaanTercatat &p) {
            tulisJadwal(p);
            return Jawaban::data("null");
        });
        return Booking{.id = 12,
                       .kode = QStringLiteral("BKG-0012"),
                       .tanggal = QDate(2026, 8, 5),
                       .jam = QStringLiteral("09:00"),
                       .plat = QStringLiteral("B 1 A"),
                       .keluhan = QStringLiteral("Rem"),
                       .catatan = catatan};
    }

    // Booking 12 of the store as another desk or a PUT left it.
    void ubahToko12(const QString &kunci, const QJsonValue &nilai) {
        QJsonObject b = tokoBooking.at(0).toObject();
        b.insert(kunci, nilai);
        tokoBooking = {b};
    }

    void tulisJadwal(const PermintaanTercatat &p) {
        const QJsonObject b = QJsonDocument::fromJson(p.badan).object();
        const QString jam = b.value(u"booking_time").toString();
        ubahToko12(QStringLiteral("date"), b.value(u"booking_date"));
        ubahToko12(QStringLiteral("time"), jam.isEmpty() ? QJsonValue() : QJsonValue(jam));
        ubahToko12(QStringLiteral("complaint"), b.value(u"complaint_text"));
        ubahToko12(QStringLiteral("note"), b.value(u"note"));
    }

    // The list of bookings as the store holds it; refused once whenever `gagalSekali` is set.
    void ruteDaftarGagalSekali(bool &gagalSekali) {
        u.rute("GET", jalurBooking, [&gagalSekali, this](const PermintaanTercatat &) {
            if (std::exchange(gagalSekali, false))
                return Jawaban::galat(500, QStringLiteral("x"), QStringLiteral("Server sibuk."));
            const QJsonObject data{{"rows", tokoBooking},
                                   {"total", tokoBooking.size()},
                                   {"page", 1},
                                   {"page_size", 50}};
            return Jawaban::data(QJsonDocument(data).toJson(QJsonDocument::Compact));
        });
    }

    bool buka(std::optional<Booking> ubah = {}, bool aktif = false) {
        if (!(aktif ? bukaJendelaAktif({1366, 800}) : bukaJendela({1366, 800})))
            return false;
        hasil = std::make_shared<HasilBooking>();
        catatHasil(dialog_booking::tampilkanBookingBaru(jendela.get(), std::move(ubah)), hasil);
        return dialog() != nullptr;
    }
    bool tampil(const QString &nama) const { return anak(nama) != nullptr; }
    void klik(const QString &nama) const {
        // A view just shown is laid out before it is clicked.
        QCoreApplication::processEvents();
        DenganJendela::klik(nama);
    }
    void ketik(const QString &nama, const QString &teks) const {
        auto *m = anak<QLineEdit>(nama);
        QVERIFY2(m, qPrintable(nama));
        QTest::keyClicks(m, teks);
    }
    QString teksTombol(const QString &nama) const {
        const auto *t = anak<QAbstractButton>(nama);
        return t ? t->text() : QString();
    }
    // Picks `jam` in the hour picker, which opens on `awal`.
    void pilihJam(QTime jam, QTime awal = QTime(9, 0)) {
        klik(QStringLiteral("pilih-jam"));
        QVERIFY(putarSampai([&] { return namaDialog() == "pemilih-jam"; }));
        auto *edit = anak<QTimeEdit>(QStringLiteral("jam"));
        QCOMPARE(edit->time(), awal);
        edit->setTime(jam);
        klik(QStringLiteral("pilih"));
        QVERIFY(putarSampai([&] {
            return teksTombol(QStringLiteral("pilih-jam")) == jam.toString(QStringLiteral("HH:mm"));
        }));
    }
    // Searches `teks` and chooses the first vehicle found.
    void pilihKendaraan(const QString &teks = QStringLiteral("B 18")) {
        u.rute("GET", jalurCari, Jawaban::data(kendaraanJson));
        ketik(QStringLiteral("cari-kendaraan"), teks);
        QVERIFY(putarSampai([&] { return tampil(QStringLiteral("kendaraan-0")); }));
        klik(QStringLiteral("kendaraan-0"));
        QVERIFY(putarSampai([&] { return tampil(QStringLiteral("kartu-kendaraan")); }));
    }
    QJsonObject badanTerakhir(const QString &jalur, const QByteArray &metode = "POST") const {
        QList<PermintaanTercatat> log = u.log(jalur);
        for (auto i = log.size() - 1; i >= 0; --i)
            if (log[i].metode == metode)
                return QJsonDocument::fromJson(log[i].badan).object();
        return {};
    }
    int jumlah(const QString &jalur, const QByteArray &metode) const {
        int n = 0;
        for (const PermintaanTercatat &p : u.log(jalur))
            n += p.metode == metode;
        return n;
    }
    void tungguTutup(const std::optional<QString> &kode) {
        QVERIFY(putarSampai([&] { return hasil->selesai; }));
        QCOMPARE(hasil->kode, kode);
    }
    // A new booking for B 1874 KRV at 10:00, "Rem bunyi", whose save ends as `balas` answers it:
    // in doubt.
    void simpanRagu(Balas balas) {
        pilihJam(QTime(10, 0));
        pilihKendaraan();
        anak<QPlainTextEdit>(QStringLiteral("keluhan"))->setPlainText(QStringLiteral("Rem bunyi"));
        ruteToko(balas);
        klik(QStringLiteral("simpan"));
        QVERIFY(
            putarSampai([&] { return teks(QStringLiteral("galat")) == kiriman::teksTakPasti; }));
    }
    // Closes the dialog with a save in doubt: "Batal" asks first, and "Tutup" closes it.
    void tutupDalamRagu() {
        QVERIFY(uji::tutupIsianDikembalikan(
            jendela.get(), [&] { klik(QStringLiteral("batal")); }, true));
        tungguTutup(std::nullopt);
    }

private Q_SLOTS:
    void initTestCase() {
        QVERIFY(zonaWaktu);
        AppTheme::pasang();
        u.pasang(QStringLiteral("Brenvik POS uji dialog_booking"));
        sesi::penggunaAktif().setel(Pengguna{.nama = QStringLiteral("Sari"), .id = 5});
    }

    void init() {
        uji::jurnalKosong();
        u.sekarang = dinihari;
        u.rute("GET", jalurTipe,
               Jawaban::data(
                   R"([{"id":3,"name":"Umum"},{"id":4,"name":"Member","discount_percent":5}])"));
        u.rute("GET", jalurSlot, Jawaban::data(R"({"rows":[]})"));
        u.rute("POST", jalurBooking, Jawaban::data(R"({"code":"BKG-0031"})"));
        u.rute("GET", jalurBooking,
               Jawaban::data(R"({"rows":[],"total":0,"page":1,"page_size":25})"));
        tokoBooking = {};
        u.server.bersihkanLog();
    }

    void cleanup() {
        jendela.reset();
        hapusTertunda();
        // Replies still on their way land before the next case reads the log.
        QVERIFY(putarSampai(LayananUji::sepi));
    }

    // A vehicle found by search goes as its id only; the day is the local one at 01:30.
    void kendaraanDitemukan() {
        QVERIFY(buka());
        QCOMPARE(anak<QAbstractButton>(QStringLiteral("pilih-tanggal"))->text(),
                 QStringLiteral("5 Agu 2026"));
        QCOMPARE(teksTombol(QStringLiteral("simpan")), QStringLiteral("Simpan Booking"));
        pilihKendaraan();
        QCOMPARE(nilaiKueri(u.log(jalurCari).last(), QStringLiteral("q")), QStringLiteral("B 18"));
        QCOMPARE(teks(QStringLiteral("judul-kendaraan")),
                 QStringLiteral("B 1874 KRV · Morvane Gemala"));
        QVERIFY(!tampil(QStringLiteral("hasil-kendaraan")));
        QTest::keyClicks(anak<QPlainTextEdit>(QStringLiteral("keluhan")),
                         QStringLiteral("Servis "));
        klik(QStringLiteral("simpan"));
        tungguTutup(QStringLiteral("BKG-0031"));
        QCOMPARE(badanTerakhir(jalurBooking),
                 QJsonDocument::fromJson(R"({"date":"2026-08-05","complaint":"Servis","note":"",
                                            "vehicle_id":41})")
                     .object());
    }

    // A new vehicle: the searched plate carried over in capitals, no year, the first tier;
    // the tiers also reach a form opened before they arrived.
    void kendaraanBaru_data() {
        QTest::addColumn<QByteArray>("tipe");
        QTest::addColumn<int>("jumlahTipe");
        QTest::addColumn<QJsonValue>("idTier");
        QTest::addColumn<bool>("tibaSetelahForm");
        const QByteArray duaTipe(R"([{"id":3,"name":"Umum"},{"id":4,"name":"Member"}])");
        QTest::newRow("dua tipe") << duaTipe << 2 << QJsonValue(3) << false;
        QTest::newRow("satu tipe")
            << QByteArray(R"([{"id":7,"name":"Umum"}])") << 1 << QJsonValue(7) << false;
        QTest::newRow("gagal dimuat")
            << QByteArray("oops") << 0 << QJsonValue(QJsonValue::Undefined) << false;
        QTest::newRow("dua tipe tiba setelah form dibuka") << duaTipe << 2 << QJsonValue(3) << true;
    }
    void kendaraanBaru() {
        QFETCH(QByteArray, tipe);
        QFETCH(int, jumlahTipe);
        QFETCH(QJsonValue, idTier);
        QFETCH(bool, tibaSetelahForm);
        const Jawaban jawabTipe =
            tipe == "oops" ? Jawaban::galat(500, "x", "x") : Jawaban::data(tipe);
        u.rute("GET", jalurTipe, tibaSetelahForm ? ServerApiUji::tahan(jawabTipe) : jawabTipe);
        const auto lepas = u.server.lepasSaatKeluar();
        u.rute("GET", jalurCari, Jawaban::data("[]"));
        QVERIFY(buka());
        // The tiers are in, or held (a failure leaves none, as before it landed).
        QVERIFY(putarSampai([&] { return !u.log(jalurTipe).isEmpty(); }));
        QVERIFY(putarSampai([&] { return tibaSetelahForm ? u.hanyaTertahan() : u.sepi(); }));
        ketik(QStringLiteral("cari-kendaraan"), QStringLiteral(" b 77 zz"));
        klik(QStringLiteral("daftarkan-baru"));
        QCOMPARE(anak<QLineEdit>(QStringLiteral("plat"))->text(), QStringLiteral("B 77 ZZ"));
        const auto *pilihanTipe = anak<QComboBox>(QStringLiteral("tipe-pelanggan"));
        if (tibaSetelahForm) {
            QVERIFY(!pilihanTipe);
            u.server.lepasTertahan();
            QVERIFY(putarSampai([&] { return anak(QStringLiteral("tipe-pelanggan")); }));
            pilihanTipe = anak<QComboBox>(QStringLiteral("tipe-pelanggan"));
        }
        QCOMPARE(pilihanTipe != nullptr, jumlahTipe >= 2);
        QCOMPARE(dialog()->findChild<QComboBox *>(QStringLiteral("tipe-pelanggan"))->count(),
                 jumlahTipe);
        klik(QStringLiteral("jenis-mobil"));
        ketik(QStringLiteral("nama-pelanggan"), QStringLiteral("Sari"));
        klik(QStringLiteral("simpan"));
        tungguTutup(QStringLiteral("BKG-0031"));
        QJsonObject pelanggan{{QStringLiteral("name"), QStringLiteral("Sari")},
                              {QStringLiteral("phone"), QString()}};
        if (!idTier.isUndefined())
            pelanggan.insert(QStringLiteral("tier_id"), idTier);
        const QJsonObject badan = badanTerakhir(jalurBooking);
        QCOMPARE(
            badan.value(u"vehicle").toObject(),
            QJsonDocument::fromJson(R"({"plate":"B 77 ZZ","kind":"mobil","brand":"","model":""})")
                .object());
        QCOMPARE(badan.value(u"customer").toObject(), pelanggan);
    }

    // What the first frame does not show (the search's ring and results, the chosen vehicle's
    // card, the new vehicle's fields, the failure line, the slot warning, the hour's clear
    // mark) is made the first time it is needed, in its place, and the server is asked nothing
    // before that frame: each widget is styled once, the card and the fields stand above the
    // complaint, Tab runs through the new fields between the search and the complaint and from
    // the hour to its clear mark, and the failure shows above the buttons.
    void dibuatSaatPerlu() {
        const HitungPoles hitung;
        QVERIFY(buka({}, true));
        // The tiers are asked for once the first frame is out.
        QCOMPARE(api_klien::permintaanBerjalan(), 0);
        QVERIFY(putarSampai([&] { return dialog()->isVisible(); }));
        for (const char *nama :
             {"mencari", "hasil-kendaraan", "kartu-kendaraan", "plat", "tipe-pelanggan", "galat",
              "teks-peringatan-jam", "pilih-tanggal-hapus", "pilih-jam-hapus"})
            QVERIFY2(!dialog()->findChild<QWidget *>(QLatin1String(nama)), nama);
        // The tiers are in.
        QVERIFY(putarSampai([&] { return !u.log(jalurTipe).isEmpty() && u.sepi(); }));
        QCOMPARE(hitung.ganda(dialog()), QStringList());
        const auto atas = [&](const QString &nama) {
            return anak(nama)->mapTo(dialog(), QPoint()).y();
        };
        // `pertama` shows, laid out under the hour, with `terakhir` (its last part) above the
        // complaint; nothing is styled twice.
        const auto diTempat = [&](const QString &pertama, const QString &terakhir) {
            QVERIFY(putarSampai([&] { return tampil(pertama); }));
            QVERIFY(tertata(anak(pertama)));
            QVERIFY(atas(QStringLiteral("pilih-jam")) < atas(pertama));
            QVERIFY(atas(terakhir) < atas(QStringLiteral("keluhan")));
            QCOMPARE(hitung.ganda(dialog()), QStringList());
        };

        u.rute("GET", jalurCari, ServerApiUji::tahan(Jawaban::data(kendaraanJson)));
        {
            const auto lepas = u.server.lepasSaatKeluar();
            ketik(QStringLiteral("cari-kendaraan"), QStringLiteral("B 18"));
            QVERIFY(putarSampai([&] { return tampil(QStringLiteral("mencari")); }));
            QVERIFY(u.server.tungguLaluLepas());
        }
        QVERIFY(putarSampai([&] { return tampil(QStringLiteral("kendaraan-1")); }));
        QVERIFY(!tampil(QStringLiteral("mencari")));
        klik(QStringLiteral("kendaraan-0"));
        diTempat(QStringLiteral("kartu-kendaraan"), QStringLiteral("kartu-kendaraan"));
        if (QTest::currentTestFailed())
            return;
        klik(QStringLiteral("ganti"));

        klik(QStringLiteral("daftarkan-baru"));
        diTempat(QStringLiteral("plat"), QStringLiteral("cari-terdaftar"));
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(QApplication::focusWidget(), anak(QStringLiteral("plat")));
        QStringList urutan;
        for (int i = 0; i < 13; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            urutan << QApplication::focusWidget()->objectName();
        }
        QCOMPARE(urutan, (QStringList{"jenis-motor", "jenis-mobil", "merek", "model", "tahun",
                                      "nama-pelanggan", "telepon", "tipe-pelanggan",
                                      "cari-terdaftar", "keluhan", "catatan", "batal", "simpan"}));

        ketik(QStringLiteral("plat"), QStringLiteral("B 1 A"));
        klik(QStringLiteral("simpan"));
        QCOMPARE(teks(QStringLiteral("galat")), QStringLiteral("Nama pelanggan wajib diisi."));
        QVERIFY(tertata(anak(QStringLiteral("galat"))));
        const QWidget *galat = anak(QStringLiteral("galat"));
        const QWidget *gulir = dialog()->findChild<QScrollArea *>();
        QVERIFY(gulir->mapTo(dialog(), QPoint()).y() + gulir->height() <
                atas(QStringLiteral("galat")));
        QVERIFY(atas(QStringLiteral("galat")) + galat->height() < atas(QStringLiteral("simpan")));
        QCOMPARE(hitung.ganda(dialog()), QStringList());

        u.rute("GET", jalurSlot, Jawaban::data(R"({"rows":[{"code":"BKG-1","plate":"B 1 A"}]})"));
        pilihJam(QTime(10, 0));
        QVERIFY(putarSampai([&] { return tampil(QStringLiteral("peringatan-jam")); }));
        QCOMPARE(hitung.ganda(dialog()), QStringList());
        anak(QStringLiteral("pilih-jam"))->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), anak(QStringLiteral("pilih-jam-hapus")));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), anak(QStringLiteral("plat")));
    }

    // The typed plate is never overwritten by the search text.
    void platTidakDitimpa() {
        QVERIFY(buka());
        klik(QStringLiteral("daftarkan-baru"));
        ketik(QStringLiteral("plat"), QStringLiteral("D 1 A"));
        klik(QStringLiteral("cari-terdaftar"));
        ketik(QStringLiteral("cari-kendaraan"), QStringLiteral("B 9"));
        klik(QStringLiteral("daftarkan-baru"));
        QCOMPARE(anak<QLineEdit>(QStringLiteral("plat"))->text(), QStringLiteral("D 1 A"));
    }

    // A plate typed in small letters is written in capitals as it is typed.
    void platHurufBesar() {
        QVERIFY(buka());
        klik(QStringLiteral("daftarkan-baru"));
        ketik(QStringLiteral("plat"), QStringLiteral("d 12 ab"));
        QCOMPARE(anak<QLineEdit>(QStringLiteral("plat"))->text(), QStringLiteral("D 12 AB"));
        ketik(QStringLiteral("nama-pelanggan"), QStringLiteral("Sari"));
        klik(QStringLiteral("simpan"));
        tungguTutup(QStringLiteral("BKG-0031"));
        QCOMPARE(badanTerakhir(jalurBooking).value(u"vehicle").toObject().value(u"plate"),
                 QJsonValue(QStringLiteral("D 12 AB")));
    }

    void pemeriksaan_data() {
        QTest::addColumn<bool>("baru");
        QTest::addColumn<QString>("plat");
        QTest::addColumn<QString>("nama");
        QTest::addColumn<QString>("tahun");
        QTest::addColumn<QString>("galat");
        QTest::newRow("belum memilih") << false << ""
                                       << ""
                                       << ""
                                       << "Pilih kendaraan dari hasil pencarian, atau daftarkan "
                                          "kendaraan baru.";
        QTest::newRow("tanpa plat") << true << " "
                                    << "Sari"
                                    << ""
                                    << "Plat nomor wajib diisi.";
        QTest::newRow("tanpa nama") << true << "B 1 A"
                                    << " "
                                    << ""
                                    << "Nama pelanggan wajib diisi.";
        QTest::newRow("tahun berhuruf") << true << "B 1 A"
                                        << "Sari"
                                        << "20a1"
                                        << "Tahun kendaraan tidak valid.";
    }
    void pemeriksaan() {
        QFETCH(bool, baru);
        QFETCH(QString, plat);
        QFETCH(QString, nama);
        QFETCH(QString, tahun);
        QFETCH(QString, galat);
        QVERIFY(buka());
        if (baru) {
            klik(QStringLiteral("daftarkan-baru"));
            ketik(QStringLiteral("plat"), plat);
            ketik(QStringLiteral("nama-pelanggan"), nama);
            ketik(QStringLiteral("tahun"), tahun);
        }
        klik(QStringLiteral("simpan"));
        QCOMPARE(teks(QStringLiteral("galat")), galat);
        // Nothing may go out: a short fixed wait for the absence of a request.
        QTest::qWait(50);
        QCOMPARE(jumlah(jalurBooking, "POST"), 0);
        QVERIFY(!hasil->selesai);
    }

    // Two other bookings in the hour: the warning names both; clearing the hour removes it,
    // and the warning never stops the save.
    void peringatanJam() {
        u.rute("GET", jalurSlot, Jawaban::data(R"({"rows":[{"code":"BKG-1","plate":"B 1 A"},
                                                            {"code":"BKG-2","plate":"D 2 B"}]})"));
        QVERIFY(buka());
        pilihJam(QTime(10, 0));
        QVERIFY(putarSampai([&] { return tampil(QStringLiteral("peringatan-jam")); }));
        QCOMPARE(teks(QStringLiteral("teks-peringatan-jam")),
                 QStringLiteral("Jam 10:00 sudah ada 2 booking: B 1 A, D 2 B. Tetap boleh disimpan "
                                "bila bay dan mekanik cukup."));
        const PermintaanTercatat cek = u.log(jalurSlot).last();
        QCOMPARE(cek.kueri, QStringLiteral("date=2026-08-05&time=10:00"));
        klik(QStringLiteral("pilih-jam-hapus"));
        QVERIFY(!tampil(QStringLiteral("peringatan-jam")));
        QCOMPARE(teksTombol(QStringLiteral("pilih-jam")), QStringLiteral("Jam (opsional)"));
        pilihJam(QTime(10, 0));
        QVERIFY(putarSampai([&] { return tampil(QStringLiteral("peringatan-jam")); }));
        pilihKendaraan();
        klik(QStringLiteral("simpan"));
        tungguTutup(QStringLiteral("BKG-0031"));
        QCOMPARE(badanTerakhir(jalurBooking).value(u"time").toString(), QStringLiteral("10:00"));
    }

    // A slow reply for an hour no longer chosen does not overwrite the later one; a failed
    // check clears the warning.
    void slotLambatLaluCepat() {
        u.rute("GET", jalurSlot, [](const PermintaanTercatat &p) {
            if (p.kueri.contains(QStringLiteral("10:00")))
                return ServerApiUji::tahan(Jawaban::data(R"({"rows":[{"plate":"LAMBAT"}]})"));
            if (p.kueri.contains(QStringLiteral("12:00")))
                return Jawaban::galat(500, QStringLiteral("x"), QStringLiteral("x"));
            return Jawaban::data(R"({"rows":[{"plate":"CEPAT"}]})");
        });
        const auto lepas = u.server.lepasSaatKeluar();
        QVERIFY(buka());
        pilihJam(QTime(10, 0));
        pilihJam(QTime(11, 0), QTime(10, 0));
        QVERIFY(putarSampai([&] { return tampil(QStringLiteral("peringatan-jam")); }));
        QVERIFY(teks(QStringLiteral("teks-peringatan-jam")).contains(QStringLiteral("CEPAT")));
        // The slow reply lands later and changes nothing.
        QVERIFY(u.server.tungguLaluLepas());
        QVERIFY(putarSampai(LayananUji::sepi));
        QVERIFY(teks(QStringLiteral("teks-peringatan-jam")).contains(QStringLiteral("CEPAT")));
        pilihJam(QTime(12, 0), QTime(11, 0));
        QVERIFY(putarSampai([&] { return !tampil(QStringLiteral("peringatan-jam")); }));
    }

    // The day picker runs from today to a year ahead; a picked day is checked again.
    void pilihTanggal() {
        QVERIFY(buka());
        pilihJam(QTime(9, 30));
        klik(QStringLiteral("pilih-tanggal"));
        QVERIFY(putarSampai([&] { return namaDialog() == "pemilih-tanggal"; }));
        auto *kalender = anak<QCalendarWidget>(QStringLiteral("kalender"));
        QCOMPARE(kalender->minimumDate(), QDate(2026, 8, 5));
        QCOMPARE(kalender->maximumDate(), QDate(2027, 8, 5));
        kalender->setSelectedDate(QDate(2026, 8, 9));
        // Escape closes the picker only, without a change.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QVERIFY(putarSampai([&] { return namaDialog() == "dialog-booking"; }));
        QCOMPARE(teksTombol(QStringLiteral("pilih-tanggal")), QStringLiteral("5 Agu 2026"));
        klik(QStringLiteral("pilih-tanggal"));
        QVERIFY(putarSampai([&] { return namaDialog() == "pemilih-tanggal"; }));
        anak<QCalendarWidget>(QStringLiteral("kalender"))->setSelectedDate(QDate(2026, 8, 9));
        klik(QStringLiteral("pilih"));
        QVERIFY(putarSampai(
            [&] { return teksTombol(QStringLiteral("pilih-tanggal")) == "9 Agu 2026"; }));
        QVERIFY(putarSampai([&] {
            return u.log(jalurSlot).last().kueri == QStringLiteral("date=2026-08-09&time=09:30");
        }));
    }

    // Digits typed on the calendar read as day, month, year: shown as typed; six that give
    // no day in the range are refused in words and the day stays; a day in it is selected,
    // and Enter picks it. Enter on fewer digits, or on a refused day, picks nothing.
    void tanggalDiketik_data() {
        QTest::addColumn<QString>("ketik"); // "\b": Backspace
        QTest::addColumn<QString>("tampil");
        QTest::addColumn<QDate>("dipilih");
        QTest::addColumn<QString>("setelahEnter"); // empty: the picker closed on the day
        const QDate hariIni(2026, 8, 5);
        const QString diLuar = QStringLiteral("Tanggal %1 di luar rentang yang bisa dipilih.");
        QTest::newRow("31 Februari")
            << "310227"
            << "Tanggal 31/02/27 tidak ada." << hariIni << "Tanggal 31/02/27 tidak ada.";
        QTest::newRow("kemarin") << "040826" << diLuar.arg("04/08/26") << hariIni
                                 << diLuar.arg("04/08/26");
        QTest::newRow("lewat setahun")
            << "060827" << diLuar.arg("06/08/27") << hariIni << diLuar.arg("06/08/27");
        QTest::newRow("dalam rentang") << "310127"
                                       << "Diketik: 31/01/27" << QDate(2027, 1, 31) << "";
        QTest::newRow("dibetulkan") << "310227\b\b\b\b0127"
                                    << "Diketik: 31/01/27" << QDate(2027, 1, 31) << "";
        QTest::newRow("belum lengkap") << "3101"
                                       << "Diketik: 31/01" << hariIni
                                       << "Ketik enam angka: tanggal, bulan, tahun (mis. 310727).";
    }
    void tanggalDiketik() {
        QFETCH(QString, ketik);
        QFETCH(QString, tampil);
        QFETCH(QDate, dipilih);
        QFETCH(QString, setelahEnter);
        QVERIFY(buka());
        klik(QStringLiteral("pilih-tanggal"));
        QVERIFY(putarSampai([&] { return namaDialog() == "pemilih-tanggal"; }));
        auto *kalender = anak<QCalendarWidget>(QStringLiteral("kalender"));
        auto *tabel = kalender->findChild<QAbstractItemView *>();
        QTest::keyClicks(tabel, ketik);
        QCOMPARE(teks(QStringLiteral("tanggal-ketik")), tampil);
        QCOMPARE(kalender->selectedDate(), dipilih);
        QTest::keyClick(tabel, Qt::Key_Return);
        if (setelahEnter.isEmpty()) {
            QVERIFY(putarSampai([&] {
                return teksTombol(QStringLiteral("pilih-tanggal")) ==
                       format::tanggalPendek(dipilih.startOfDay());
            }));
            return;
        }
        QCOMPARE(namaDialog(), QStringLiteral("pemilih-tanggal"));
        QCOMPARE(teks(QStringLiteral("tanggal-ketik")), setelahEnter);
        QCOMPARE(kalender->selectedDate(), dipilih);
        // A day picked on the calendar itself forgets the typing.
        kalender->setSelectedDate(QDate(2026, 8, 9));
        QVERIFY(!anak(QStringLiteral("tanggal-ketik")));
    }

    // Last week's booking opens on today with its hour padded; its own id is left out of
    // the slot check; the reschedule sends the day, the hour or "", complaint and note.
    void ubahJadwal_data() {
        QTest::addColumn<std::optional<QString>>("jam");
        QTest::addColumn<QString>("tampilJam");
        QTest::addColumn<QString>("kirimJam");
        QTest::newRow("9:5") << std::optional<QString>(QStringLiteral("9:5")) << "09:05"
                             << "09:05";
        QTest::newRow("tanpa jam") << std::optional<QString>() << "Jam (opsional)"
                                   << "";
    }
    void ubahJadwal() {
        QFETCH(std::optional<QString>, jam);
        QFETCH(QString, tampilJam);
        QFETCH(QString, kirimJam);
        tokoBooking = {QJsonObject{{"id", 12},
                                   {"code", "BKG-0012"},
                                   {"date", "2026-07-29"},
                                   {"time", jam ? QJsonValue(*jam) : QJsonValue()},
                                   {"plate", "B 1 A"},
                                   {"complaint", "Rem"},
                                   {"note", "Pagi"}}};
        ruteToko(Balas::biasa);
        u.rute("PUT", QStringLiteral("/bookings/12"), Jawaban::data("null"));
        QVERIFY(buka(Booking{.id = 12,
                             .kode = QStringLiteral("BKG-0012"),
                             .tanggal = QDate(2026, 7, 29),
                             .jam = jam,
                             .plat = QStringLiteral("B 1 A"),
                             .kendaraan = QStringLiteral("Zephra Kilas"),
                             .namaPelanggan = QStringLiteral("Sari"),
                             .keluhan = QStringLiteral("Rem"),
                             .catatan = QStringLiteral("Pagi")}));
        QCOMPARE(teksTombol(QStringLiteral("pilih-tanggal")), QStringLiteral("5 Agu 2026"));
        QCOMPARE(teksTombol(QStringLiteral("pilih-jam")), tampilJam);
        QCOMPARE(teksTombol(QStringLiteral("simpan")), QStringLiteral("Simpan Jadwal"));
        QVERIFY(tampil(QStringLiteral("kartu-booking")));
        QVERIFY(!tampil(QStringLiteral("cari-kendaraan")));
        if (jam) {
            QVERIFY(putarSampai([&] { return !u.log(jalurSlot).isEmpty(); }));
            QCOMPARE(u.log(jalurSlot).last().kueri,
                     QStringLiteral("date=2026-08-05&time=09:05&exclude_id=12"));
        }
        klik(QStringLiteral("simpan"));
        tungguTutup(QStringLiteral("BKG-0012"));
        QCOMPARE(badanTerakhir(QStringLiteral("/bookings/12"), "PUT"),
                 (QJsonObject{{QStringLiteral("booking_date"), QStringLiteral("2026-08-05")},
                              {QStringLiteral("booking_time"), kirimJam},
                              {QStringLiteral("complaint_text"), QStringLiteral("Rem")},
                              {QStringLiteral("note"), QStringLiteral("Pagi")}}));
    }

    // A lost reply keeps the dialog with its input and the shared text; the next press reads
    // the bookings first. Bookings carry no time of making, so a scheduled booking holding
    // what was sent is shown and the user decides; nothing of it, or only another booking of
    // the vehicle that day: the booking is posted.
    void tanpaBalasan_data() {
        QTest::addColumn<int>("balas");       // how the first post is answered (Balas)
        QTest::addColumn<bool>("lama");       // an older booking of the vehicle at 10:00 exists
        QTest::addColumn<bool>("ubahJam");    // the hour changed after the failure
        QTest::addColumn<QString>("tawaran"); // the booking the question shows; none: no question
        QTest::addColumn<QString>("pilihan"); // the button answering it
        QTest::addColumn<int>("post");
        QTest::addColumn<int>("tercatat"); // bookings of the vehicle on the server at the end
        QTest::newRow("tersimpan lalu putus")
            << int(Balas::simpanLaluPutus) << false << false << "BKG-0031"
            << "buka-ragu" << 1 << 1;
        QTest::newRow("putus sebelum tersimpan") << int(Balas::putusSebelum) << false << false << ""
                                                 << "" << 2 << 1;
        QTest::newRow("booking lama tidak ditawarkan")
            << int(Balas::putusSebelum) << true << false << ""
            << "" << 2 << 2;
        QTest::newRow("jam diubah setelah gagal")
            << int(Balas::simpanLaluPutus) << false << true << "BKG-0031"
            << "buka-ragu" << 1 << 1;
        QTest::newRow("201 bukan json") << int(Balas::bukanJson) << false << false << "BKG-0031"
                                        << "buka-ragu" << 1 << 1;
        QTest::newRow("amplop tanpa code") << int(Balas::tanpaKode) << false << false << "BKG-0031"
                                           << "buka-ragu" << 1 << 1;
    }
    void tanpaBalasan() {
        QFETCH(int, balas);
        QFETCH(bool, lama);
        QFETCH(bool, ubahJam);
        QFETCH(QString, tawaran);
        QFETCH(QString, pilihan);
        QFETCH(int, post);
        QFETCH(int, tercatat);
        QVERIFY(buka());
        pilihJam(QTime(10, 0));
        pilihKendaraan();
        if (lama)
            tambahBookingLama(9, QStringLiteral("10:00"), QStringLiteral("Ganti aki"));
        ruteToko(Balas(balas));
        klik(QStringLiteral("simpan"));
        QVERIFY(
            putarSampai([&] { return teks(QStringLiteral("galat")) == kiriman::teksTakPasti; }));
        QVERIFY(anak<QAbstractButton>(QStringLiteral("simpan"))->isEnabled());
        QVERIFY(tampil(QStringLiteral("kartu-kendaraan")));
        QCOMPARE(jumlah(jalurBooking, "POST"), 1);
        if (ubahJam)
            pilihJam(QTime(11, 0), QTime(10, 0));

        ruteToko(Balas::biasa);
        klik(QStringLiteral("simpan"));
        if (!tawaran.isEmpty()) {
            QVERIFY(putarSampai([&] { return namaDialog() == "tanya-ragu"; }));
            QVERIFY2(
                teks(QStringLiteral("rincian-ragu")).startsWith(tawaran + QStringLiteral(" · B")),
                qPrintable(teks(QStringLiteral("rincian-ragu"))));
            QVERIFY(
                teks(QStringLiteral("rincian-ragu")).contains(QStringLiteral("5 Agu 2026, 10:00")));
            QCOMPARE(teksTombol(QStringLiteral("buka-ragu")), QStringLiteral("Buka ") + tawaran);
            // Nothing goes out while the user decides.
            QCOMPARE(jumlah(jalurBooking, "POST"), 1);
            klik(pilihan);
        }
        tungguTutup(pilihan == "buka-ragu" ? tawaran : QStringLiteral("BKG-0031"));
        QCOMPARE(jumlah(jalurBooking, "POST"), post);
        QCOMPARE(tokoBooking.size(), tercatat);
        // The check asks for the attempt's vehicle and day.
        QCOMPARE(u.log(jalurBooking).value(1).kueri,
                 QStringLiteral("q=B+1874+KRV&status=scheduled&date_from=2026-08-05&"
                                "date_to=2026-08-05&page=1&page_size=25"));
    }

    // A save whose reply was lost outlives its dialog: the next new booking, however the
    // first went (closed, its screen left, a sign-out and another user's sign-in, a
    // restart), takes it over with its input and reads the bookings at once. Saved, it is
    // shown for the user to take; not saved, the input is given back and sends the same
    // body, and an older booking of the vehicle that day is not offered as the one saved.
    // One booking of the attempt either way.
    void raguMelampauiDialog_data() {
        QTest::addColumn<int>("jalan"); // 0 closed, 1 screen left, 2 sign-out and in, 3 restart
        QTest::addColumn<bool>("tersimpan");
        QTest::addColumn<bool>("lama"); // BKG-0001 of the vehicle that day, 09:00
        const char *nama[] = {"ditutup", "layar ditinggal", "keluar lalu masuk", "proses baru"};
        for (int jalan = 0; jalan < 4; ++jalan) {
            QTest::addRow("%s, tersimpan", nama[jalan]) << jalan << true << false;
            QTest::addRow("%s, tidak tersimpan", nama[jalan]) << jalan << false << false;
        }
        QTest::newRow("proses baru, tidak tersimpan, booking lama") << 3 << false << true;
    }
    void raguMelampauiDialog() {
        QFETCH(int, jalan);
        QFETCH(bool, tersimpan);
        QFETCH(bool, lama);
        if (lama)
            tambahBookingLama(1, QStringLiteral("09:00"), QStringLiteral("Servis berkala"));
        QVERIFY(buka());
        simpanRagu(tersimpan ? Balas::simpanLaluPutus : Balas::putusSebelum);
        const QJsonObject badan = badanTerakhir(jalurBooking);
        if (jalan == 0) {
            tutupDalamRagu();
        } else {
            jendela.reset();
            QVERIFY(putarSampai([&] { return hasil->selesai; }));
        }
        hapusTertunda();
        if (jalan == 3)
            uji::prosesBaru();
        if (jalan >= 2) {
            sesi::penggunaAktif().setel(std::nullopt);
            sesi::penggunaAktif().setel(Pengguna{.nama = QStringLiteral("Budi"), .id = 6});
        }
        QCOMPARE(jurnal_ragu::jumlahRagu(), 1);

        ruteToko(Balas::biasa);
        QVERIFY(buka());
        if (tersimpan) {
            QVERIFY(putarSampai([&] { return namaDialog() == "tanya-ragu"; }));
            QVERIFY2(
                teks(QStringLiteral("rincian-ragu")).startsWith(QStringLiteral("BKG-0031 · B")),
                qPrintable(teks(QStringLiteral("rincian-ragu"))));
            klik(QStringLiteral("buka-ragu"));
        } else {
            QVERIFY(putarSampai([&] {
                return teks(QStringLiteral("galat")) ==
                       QStringLiteral("Booking B 1874 KRV · 05/08 10:00 tidak tercatat di server; "
                                      "isiannya dikembalikan ke formulir ini.");
            }));
            QCOMPARE(teks(QStringLiteral("judul-kendaraan")),
                     QStringLiteral("B 1874 KRV · Morvane Gemala"));
            QCOMPARE(teksTombol(QStringLiteral("pilih-jam")), QStringLiteral("10:00"));
            QCOMPARE(anak<QPlainTextEdit>(QStringLiteral("keluhan"))->toPlainText(),
                     QStringLiteral("Rem bunyi"));
            klik(QStringLiteral("simpan"));
        }
        tungguTutup(QStringLiteral("BKG-0031"));
        QCOMPARE(jumlah(jalurBooking, "POST"), tersimpan ? 1 : 2);
        // Nothing entered was lost: the same body once more.
        QCOMPARE(badanTerakhir(jalurBooking), badan);
        QCOMPARE(tokoBooking.size(), lama ? 2 : 1);
        QVERIFY(jurnal_ragu::milikCabang().isEmpty());
        sesi::penggunaAktif().setel(Pengguna{.nama = QStringLiteral("Sari"), .id = 5});
    }

    // A booking in doubt asks before it closes, however it is closed, in the words the new
    // work order uses: "Lanjut mengisi" keeps the dialog and its doubt, "Tutup" leaves the
    // attempt to the journal, for the next "Booking Baru".
    void tutupRagu_data() {
        QTest::addColumn<QString>("cara"); // "tutup", "batal", "escape"
        QTest::addColumn<bool>("buang");
        for (const char *cara : {"tutup", "batal", "escape"})
            for (const bool buang : {false, true})
                QTest::addRow("%s, %s", cara, buang ? "tutup" : "lanjut mengisi")
                    << QString::fromLatin1(cara) << buang;
    }
    void tutupRagu() {
        QFETCH(QString, cara);
        QFETCH(bool, buang);
        QVERIFY(buka());
        simpanRagu(Balas::simpanLaluPutus);
        QWidget *form = dialog();
        if (cara == u"escape")
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        else
            klik(cara);
        QVERIFY(putarSampai([&] { return namaDialog() == "konfirmasi-tutup"; }));
        QCOMPARE(teks(QStringLiteral("teks-tutup")),
                 QStringLiteral("Booking ini mungkin sudah tercatat di server. Isian yang tadi "
                                "dikirim tetap tersimpan di PC ini dan ditawarkan lagi di "
                                "\"Booking Baru\" berikutnya; server diperiksa dulu sebelum apa "
                                "pun dikirim lagi."));
        QCOMPARE(teksTombol(QStringLiteral("buang-isian")), QStringLiteral("Tutup"));
        klik(buang ? QStringLiteral("buang-isian") : QStringLiteral("lanjut-mengisi"));
        if (buang) {
            tungguTutup(std::nullopt);
        } else {
            QVERIFY(putarSampai([&] { return dialog() == form; }));
            QCOMPARE(teks(QStringLiteral("galat")), kiriman::teksTakPasti);
        }
        QCOMPARE(jurnal_ragu::jumlahRagu(), 1);
        QCOMPARE(jumlah(jalurBooking, "POST"), 1);
    }

    // Given back by the next dialog's check, a booking's input is only in that dialog, and
    // closing it asks first.
    void tutupIsianDikembalikan_data() {
        QTest::addColumn<QString>("cara"); // "tutup", "batal", "escape"
        QTest::addColumn<bool>("buang");
        for (const char *cara : {"tutup", "batal", "escape"})
            for (const bool buang : {false, true})
                QTest::addRow("%s, %s", cara, buang ? "buang" : "lanjut mengisi")
                    << QString::fromLatin1(cara) << buang;
    }
    void tutupIsianDikembalikan() {
        QFETCH(QString, cara);
        QFETCH(bool, buang);
        QVERIFY(buka());
        simpanRagu(Balas::putusSebelum);
        tutupDalamRagu();
        ruteToko(Balas::biasa);
        QVERIFY(buka());
        QVERIFY(putarSampai([&] {
            return teks(QStringLiteral("galat"))
                .endsWith(QStringLiteral("isiannya dikembalikan ke formulir ini."));
        }));
        QVERIFY(uji::tutupIsianDikembalikan(
            jendela.get(),
            [&] {
                if (cara == u"escape")
                    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
                else
                    klik(cara);
            },
            buang));
        if (buang)
            tungguTutup(std::nullopt);
        else
            QCOMPARE(anak<QPlainTextEdit>(QStringLiteral("keluhan"))->toPlainText(),
                     QStringLiteral("Rem bunyi"));
        QVERIFY(jurnal_ragu::milikCabang().isEmpty());
        QCOMPARE(jumlah(jalurBooking, "POST"), 1);
    }

    // A booking for a new vehicle comes back whole, the tier chosen once the tiers are there.
    void ambilAlihKendaraanBaru() {
        const auto tier = [this] { return anak<QComboBox>(QStringLiteral("tipe-pelanggan")); };
        QVERIFY(buka());
        klik(QStringLiteral("daftarkan-baru"));
        ketik(QStringLiteral("plat"), QStringLiteral("D 77 KL"));
        klik(QStringLiteral("jenis-mobil"));
        ketik(QStringLiteral("merek"), QStringLiteral("Honda"));
        ketik(QStringLiteral("model"), QStringLiteral("Jazz"));
        ketik(QStringLiteral("tahun"), QStringLiteral("2020"));
        ketik(QStringLiteral("nama-pelanggan"), QStringLiteral("Sinta"));
        ketik(QStringLiteral("telepon"), QStringLiteral("0812"));
        QVERIFY(putarSampai([&] { return tier() && tier()->count() == 2; }));
        tier()->setCurrentIndex(1);
        ketik(QStringLiteral("catatan"), QStringLiteral("Pagi"));
        ruteToko(Balas::putusSebelum);
        klik(QStringLiteral("simpan"));
        QVERIFY(
            putarSampai([&] { return teks(QStringLiteral("galat")) == kiriman::teksTakPasti; }));
        const QJsonObject badan = badanTerakhir(jalurBooking);
        QCOMPARE(badan.value("customer").toObject().value("tier_id"), QJsonValue(4));
        jendela.reset();
        QVERIFY(putarSampai([&] { return hasil->selesai; }));
        hapusTertunda();

        ruteToko(Balas::biasa);
        QVERIFY(buka());
        QVERIFY(
            putarSampai([&] { return teks(QStringLiteral("galat")).contains(u"dikembalikan"); }));
        QCOMPARE(anak<QLineEdit>(QStringLiteral("plat"))->text(), QStringLiteral("D 77 KL"));
        QVERIFY(putarSampai([&] { return tier() && tier()->currentIndex() == 1; }));
        klik(QStringLiteral("simpan"));
        tungguTutup(QStringLiteral("BKG-0031"));
        QCOMPARE(badanTerakhir(jalurBooking), badan);
    }

    // A check that cannot read the server sends nothing and leaves the form usable; closing
    // the question decides nothing either.
    void periksaGagal() {
        QVERIFY(buka());
        pilihKendaraan();
        ruteToko(Balas::simpanLaluPutus);
        klik(QStringLiteral("simpan"));
        QVERIFY(
            putarSampai([&] { return teks(QStringLiteral("galat")) == kiriman::teksTakPasti; }));
        u.rute("GET", jalurBooking, putus());
        klik(QStringLiteral("simpan"));
        // The warning that the booking may be saved stays.
        QVERIFY(putarSampai([&] {
            return teks(QStringLiteral("galat")) ==
                   kiriman::teksBelumDiperiksa(kiriman::Tulis::simpan);
        }));
        QVERIFY(anak<QAbstractButton>(QStringLiteral("simpan"))->isEnabled());
        QCOMPARE(jumlah(jalurBooking, "POST"), 1);

        ruteToko(Balas::biasa);
        klik(QStringLiteral("simpan"));
        QVERIFY(putarSampai([&] { return namaDialog() == "tanya-ragu"; }));
        QTest::keyClick(dialog(), Qt::Key_Escape);
        QVERIFY(putarSampai([&] { return namaDialog() == "dialog-booking"; }));
        QVERIFY(anak<QAbstractButton>(QStringLiteral("simpan"))->isEnabled());
        QCOMPARE(jumlah(jalurBooking, "POST"), 1);
        QVERIFY(!hasil->selesai);
    }

    // A reschedule whose reply was lost reads the booking back: the new schedule there
    // closes the dialog as saved; the old one keeps the input, and the next press sends.
    // When that read fails too, the text promises a check, and the next press reads first.
    void ubahJadwalTanpaBalasan_data() {
        QTest::addColumn<bool>("tersimpan");
        QTest::addColumn<bool>("bacaGagal");
        QTest::newRow("tersimpan lalu putus") << true << false;
        QTest::newRow("putus sebelum tersimpan") << false << false;
        QTest::newRow("tersimpan lalu putus, daftar gagal") << true << true;
        QTest::newRow("putus sebelum tersimpan, daftar gagal") << false << true;
    }
    void ubahJadwalTanpaBalasan() {
        QFETCH(bool, tersimpan);
        QFETCH(bool, bacaGagal);
        const QString jalur = QStringLiteral("/bookings/12");
        const Booking asal = tokoBooking12();
        bool gagalSekali = false;
        u.rute("PUT", jalur, [&, this](const PermintaanTercatat &p) {
            if (tersimpan)
                tulisJadwal(p);
            gagalSekali = bacaGagal;
            Jawaban j = Jawaban::data("null");
            j.gangguan = Gangguan::putus;
            return j;
        });
        ruteDaftarGagalSekali(gagalSekali);
        QVERIFY(buka(asal));
        pilihJam(QTime(10, 0));
        klik(QStringLiteral("simpan"));
        if (tersimpan && !bacaGagal) {
            tungguTutup(QStringLiteral("BKG-0012"));
        } else {
            const QString harapan = bacaGagal ? kiriman::teksTakPasti : kiriman::teksDimuatUlang;
            QVERIFY(putarSampai([&] { return teks(QStringLiteral("galat")) == harapan; }));
            QCOMPARE(teksTombol(QStringLiteral("pilih-jam")), QStringLiteral("10:00"));
            const qsizetype bacaan = u.log(jalurBooking).size();
            u.rute("PUT", jalur, [this](const PermintaanTercatat &p) {
                tulisJadwal(p);
                return Jawaban::data("null");
            });
            klik(QStringLiteral("simpan"));
            tungguTutup(QStringLiteral("BKG-0012"));
            QCOMPARE(u.log(jalurBooking).size(), bacaan + 1);
        }
        QCOMPARE(jumlah(jalur, "PUT"), tersimpan ? 1 : 2);
        QCOMPARE(tokoBooking.at(0).toObject().value(u"time"), QJsonValue("10:00"));
        QCOMPARE(u.log(jalurBooking).last().kueri, QStringLiteral("q=B+1+A&page=1&page_size=50"));
    }

    // Two reschedules in a row whose replies were lost and could not be checked, of which
    // only the first landed: the booking holding the first one is this dialog's own doing,
    // so the next press sends the input instead of telling of a change at another desk.
    void ubahJadwalDuaKaliTanpaBalasan() {
        const QString jalur = QStringLiteral("/bookings/12");
        const Booking asal = tokoBooking12();
        bool tulis = true;
        bool gagalSekali = false;
        u.rute("PUT", jalur, [&, this](const PermintaanTercatat &p) {
            if (std::exchange(tulis, false))
                tulisJadwal(p);
            gagalSekali = true;
            Jawaban j = Jawaban::data("null");
            j.gangguan = Gangguan::putus;
            return j;
        });
        ruteDaftarGagalSekali(gagalSekali);
        QVERIFY(buka(asal));
        const QList<QTime> jam{QTime(9, 0), QTime(10, 0), QTime(11, 0)};
        for (qsizetype kali = 1; kali < jam.size(); ++kali) {
            pilihJam(jam.at(kali), jam.at(kali - 1));
            klik(QStringLiteral("simpan"));
            QVERIFY(putarSampai([&] {
                return jumlah(jalur, "PUT") == int(kali) && !gagalSekali &&
                       teks(QStringLiteral("galat")) == kiriman::teksTakPasti &&
                       anak<QAbstractButton>(QStringLiteral("simpan"))->isEnabled();
            }));
        }
        QCOMPARE(tokoBooking.at(0).toObject().value(u"time"), QJsonValue("10:00"));
        u.rute("PUT", jalur, [this](const PermintaanTercatat &p) {
            tulisJadwal(p);
            return Jawaban::data("null");
        });
        klik(QStringLiteral("simpan"));
        tungguTutup(QStringLiteral("BKG-0012"));
        QCOMPARE(jumlah(jalur, "PUT"), 3);
        QCOMPARE(tokoBooking.at(0).toObject().value(u"time"), QJsonValue("11:00"));
    }

    // A booking changed at another desk after the dialog opened: nothing is sent, the
    // change and the booking as it is now are shown, the input stays and what was left as
    // it was follows the fresh copy; the next press applies the input to the fresh copy.
    void ubahJadwalDiubahLain_data() {
        QTest::addColumn<QString>("kunci");  // what the other desk changed
        QTest::addColumn<QString>("nilai");
        QTest::addColumn<QString>("ketikKeluhan"); // typed into the complaint here; "": none
        QTest::addColumn<QString>("perubahan");
        QTest::addColumn<QString>("jamKirim");
        QTest::addColumn<QString>("keluhanKirim");
        QTest::newRow("jam") << "time" << "11:00" << "" << "jam 09:00 diganti 11:00"
                             << "10:00" << "Rem";
        QTest::newRow("keluhan, jam di sini")
            << "complaint" << "Rem blong" << "" << "keluhan diubah" << "10:00" << "Rem blong";
        QTest::newRow("keluhan di dua tempat")
            << "complaint" << "Rem blong" << "Rem depan" << "keluhan diubah" << "10:00"
            << "Rem depan";
    }
    void ubahJadwalDiubahLain() {
        QFETCH(QString, kunci);
        QFETCH(QString, nilai);
        QFETCH(QString, ketikKeluhan);
        QFETCH(QString, perubahan);
        QFETCH(QString, jamKirim);
        QFETCH(QString, keluhanKirim);
        QVERIFY(buka(tokoBooking12()));
        pilihJam(QTime(10, 0));
        if (!ketikKeluhan.isEmpty()) {
            auto *keluhan = anak<QPlainTextEdit>(QStringLiteral("keluhan"));
            keluhan->selectAll();
            QTest::keyClicks(keluhan, ketikKeluhan);
        }
        ubahToko12(kunci, nilai);
        const QJsonObject lain = tokoBooking.at(0).toObject();
        klik(QStringLiteral("simpan"));
        QVERIFY(putarSampai([&] { return tampil(QStringLiteral("galat")); }));
        QCOMPARE(teks(QStringLiteral("galat")),
                 QStringLiteral("BKG-0012 diubah di tempat lain: ") + perubahan +
                     QStringLiteral(". Di server sekarang: 05/08/2026 ") +
                     lain.value(u"time").toString() + QStringLiteral(" \u00b7 keluhan \u201c") +
                     lain.value(u"complaint").toString() +
                     QStringLiteral("\u201d \u00b7 catatan kosong. Jadwal ini belum dikirim; "
                                    "tekan Simpan Jadwal lagi untuk menerapkannya."));
        QCOMPARE(jumlah(QStringLiteral("/bookings/12"), "PUT"), 0);
        QCOMPARE(tokoBooking.at(0).toObject(), lain);
        QCOMPARE(teksTombol(QStringLiteral("pilih-jam")), jamKirim);
        QCOMPARE(anak<QPlainTextEdit>(QStringLiteral("keluhan"))->toPlainText(), keluhanKirim);

        klik(QStringLiteral("simpan"));
        tungguTutup(QStringLiteral("BKG-0012"));
        QCOMPARE(badanTerakhir(QStringLiteral("/bookings/12"), "PUT"),
                 (QJsonObject{{QStringLiteral("booking_date"), QStringLiteral("2026-08-05")},
                              {QStringLiteral("booking_time"), jamKirim},
                              {QStringLiteral("complaint_text"), keluhanKirim},
                              {QStringLiteral("note"), QString()}}));
    }

    // While a save is on its way: one request per press, and neither Escape nor the close
    // mark leaves; afterwards Escape closes like the close mark. A click beside does not.
    void sibukMenyimpan() {
        QVERIFY(buka());
        pilihKendaraan();
        u.rute("POST", jalurBooking, ServerApiUji::tahan(Jawaban::data(R"({"code":"BKG-0031"})")));
        const auto lepas = u.server.lepasSaatKeluar();
        klik(QStringLiteral("simpan"));
        QCOMPARE(teksTombol(QStringLiteral("simpan")), QStringLiteral("Menyimpan…"));
        QVERIFY(!anak<QAbstractButton>(QStringLiteral("simpan"))->isEnabled());
        QVERIFY(!anak<QAbstractButton>(QStringLiteral("tutup"))->isEnabled());
        anak<QAbstractButton>(QStringLiteral("simpan"))->click();
        QTest::keyClick(dialog(), Qt::Key_Escape);
        QVERIFY(!hasil->selesai);
        QVERIFY(u.server.tungguLaluLepas());
        tungguTutup(QStringLiteral("BKG-0031"));
        QCOMPARE(jumlah(jalurBooking, "POST"), 1);

        QVERIFY(buka());
        QTest::mouseClick(dialog()->parentWidget(), Qt::LeftButton, {}, QPoint(5, 5));
        QVERIFY(!hasil->selesai);
        QTest::keyClick(anak(QStringLiteral("cari-kendaraan")), Qt::Key_Escape);
        tungguTutup(std::nullopt);
    }

    // Every edit and every choice supersedes the search in flight.
    void cariTerlambat() {
        u.rute("GET", jalurCari, ServerApiUji::tunda(Jawaban::data(kendaraanJson), 500));
        QVERIFY(buka());
        ketik(QStringLiteral("cari-kendaraan"), QStringLiteral("B 18"));
        QVERIFY(putarSampai([&] { return !u.log(jalurCari).isEmpty(); }));
        QTest::keyClick(anak(QStringLiteral("cari-kendaraan")), Qt::Key_Backspace);
        QTest::keyClick(anak(QStringLiteral("cari-kendaraan")), Qt::Key_Backspace);
        QTest::keyClick(anak(QStringLiteral("cari-kendaraan")), Qt::Key_Backspace);
        // The reply in flight lands and must show nothing.
        QVERIFY(putarSampai(LayananUji::sepi));
        QVERIFY(!tampil(QStringLiteral("hasil-kendaraan")));
        QCOMPARE(u.log(jalurCari).size(), 1);

        // A choice made while a later search is on its way: "Ganti" shows no stale lines.
        u.rute("GET", jalurCari, Jawaban::data(kendaraanJson));
        ketik(QStringLiteral("cari-kendaraan"), QStringLiteral("18"));
        QVERIFY(putarSampai([&] { return tampil(QStringLiteral("kendaraan-0")); }));
        u.rute("GET", jalurCari, ServerApiUji::tunda(Jawaban::data(kendaraanJson), 500));
        ketik(QStringLiteral("cari-kendaraan"), QStringLiteral("7"));
        QVERIFY(putarSampai([&] { return u.log(jalurCari).size() == 3; }));
        klik(QStringLiteral("kendaraan-1"));
        klik(QStringLiteral("ganti"));
        // As above: the superseded reply lands and must show nothing.
        QVERIFY(putarSampai(LayananUji::sepi));
        QVERIFY(tampil(QStringLiteral("cari-kendaraan")));
        QVERIFY(!tampil(QStringLiteral("hasil-kendaraan")));
        QCOMPARE(anak<QLineEdit>(QStringLiteral("cari-kendaraan"))->text(), QString());
    }

    // One character makes no request.
    void satuHuruf() {
        u.rute("GET", jalurCari, Jawaban::data(kendaraanJson));
        QVERIFY(buka());
        ketik(QStringLiteral("cari-kendaraan"), QStringLiteral("B"));
        // Past the search delay nothing has gone out.
        QTest::qWait(600);
        QCOMPARE(u.log(jalurCari).size(), 0);
    }

    void cariGagal() {
        u.rute("GET", jalurCari,
               Jawaban::galat(500, QStringLiteral("x"), QStringLiteral("Server sibuk.")));
        QVERIFY(buka());
        ketik(QStringLiteral("cari-kendaraan"), QStringLiteral("B 18"));
        QVERIFY(putarSampai([&] { return teks(QStringLiteral("galat")) == "Server sibuk."; }));
        QVERIFY(!tampil(QStringLiteral("hasil-kendaraan")));
    }
};

QTEST_MAIN(UjiDialogBooking)
#include "dialog_booking_test.moc"
