// The booking screen against the loopback server on real widgets: the delayed search,
// the local days of the ranges, the rights of the action column, the confirmation of a
// status change, failures that keep the rows, and a new booking left in doubt settled when
// the screen loads.

#include "data/api/master_wo_api.h"
#include "data/api/sesi.h"
#include "data/ragu/jurnal_ragu.h"
#include "data/ragu/kiriman.h"
#include "screens/booking/booking_desktop.h"
#include "support/baca_uji.h"
#include "support/jalan_ragu_uji.h"
#include "support/jurnal_uji.h"
#include "support/koneksi_uji.h"
#include "support/layanan_uji.h"
#include "support/tunggu.h"
#include "support/widget_uji.h"
#include "theme/app_theme.h"
#include "widgets/dialog_standar.h"
#include "widgets/notis.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <memory>

using namespace uji;

Q_DECLARE_METATYPE(std::optional<QStringList>)

namespace {

const QString jalurBooking = QStringLiteral("/bookings");
const QDateTime dinihari(QDate(2026, 8, 5), QTime(1, 30));

const QByteArray halaman =
    R"({"rows":[{"id":12,"code":"BKG-0012","date":"2026-08-04","time":"09:00","status":"scheduled",
                 "plate":"B 1 A","customer":{"name":"Sari"}},
                {"id":13,"code":"BKG-0013","date":"2026-08-04","status":"done","plate":"D 2 B"}],
        "total":2,"page":1,"page_size":25,"kpi":{"total":2,"scheduled":1,"done":1}})";

// What the new-work-order dialog loads, and the work order its save makes.
void ruteWoBaru(LayananUji &u) {
    u.rute("GET", QStringLiteral("/customer-tiers"), Jawaban::data(R"([{"id":1,"name":"Umum"}])"));
    u.rute("GET", QStringLiteral("/symptoms"), Jawaban::data("[]"));
    u.rute("GET", QStringLiteral("/mechanics"), Jawaban::data(R"([{"id":21,"name":"Budi"}])"));
    u.rute("GET", QStringLiteral("/catalog"),
           Jawaban::data(R"([{"id":1,"name":"Ganti oli","type":"jasa","price":50000}])"));
    u.rute("GET", QStringLiteral("/vehicles/lookup"),
           Jawaban::data(R"([{"id":9,"plate":"B 1 A","kind":"mobil","brand":"Toyota",
                              "model":"Avanza","odometer":45000,"owner":{"id":4,"name":"Sari"}}])"));
    u.rute("GET", QStringLiteral("/work-orders"), Jawaban::data(R"({"rows":[],"total":0})"));
    u.rute("POST", QStringLiteral("/work-orders"), Jawaban::data(R"({"id":77,"code":"WO-0077"})"));
    u.rute("GET", QStringLiteral("/work-orders/77"),
           Jawaban::data(R"({"id":77,"code":"WO-0077","plate":"B 1 A","stage":"queue",
                             "checked_in_at":"2026-08-05T01:35:00+07:00"})"));
}

// The page with BKG-0012 in `status`.
QByteArray halamanStatus(const QByteArray &status) {
    return QByteArray(halaman).replace("\"status\":\"scheduled\"", "\"status\":\"" + status + '"');
}

// A work order WO-0070 of the list of work orders.
QByteArray woJson(const char *plat, const char *tahap, const char *masuk) {
    return QJsonDocument(QJsonObject{{"id", 70},
                                     {"code", "WO-0070"},
                                     {"plate", plat},
                                     {"stage", tahap},
                                     {"checked_in_at", masuk}})
        .toJson(QJsonDocument::Compact);
}

// The work order WO-0077 the server makes of a POST /work-orders body, as its queue lists it:
// the body's complaint, odometer and lines.
QJsonObject woDariBadan(const QByteArray &badan) {
    const QJsonObject b = QJsonDocument::fromJson(badan).object();
    QJsonArray items;
    for (const QJsonValue &v : b.value(u"lines").toArray())
        items.append(QJsonObject{{"id", 770},
                                 {"name", "Ganti oli"},
                                 {"type", v.toObject().value(u"type")},
                                 {"price", 50000},
                                 {"qty", v.toObject().value(u"qty")},
                                 {"catalog_id", v.toObject().value(u"id")}});
    const QString keluhan = b.value(u"complaint").toString();
    return {{"id", 77},
            {"code", "WO-0077"},
            {"plate", "B 1 A"},
            {"stage", "queue"},
            {"complaint", keluhan.isEmpty() ? QStringLiteral("-") : keluhan},
            {"odometer", b.value(u"odometer")},
            {"checked_in_at", "2026-08-05T01:35:00+07:00"},
            {"items", items}};
}

Pengguna pengguna(std::optional<QStringList> izin) {
    Pengguna p{.nama = QStringLiteral("Sari"), .id = 5};
    if (izin)
        p.izin = QSet<QString>(izin->begin(), izin->end());
    return p;
}

} // namespace

class UjiBookingDesktop : public QObject {
    Q_OBJECT
    LayananUji u;
    std::unique_ptr<QWidget> jendela;
    BookingDesktop *layar = nullptr;

    bool buka(const Pengguna &p = pengguna(std::nullopt)) {
        sesi::penggunaAktif().setel(p);
        jendela = std::make_unique<QWidget>();
        jendela->resize(1366, 800);
        layar = new BookingDesktop(p, jendela.get());
        layar->resize(1366, 800);
        jendela->show();
        return QTest::qWaitForWindowExposed(jendela.get()) &&
               putarSampai([&] { return anak(QStringLiteral("baris-BKG-0012")) != nullptr; });
    }
    template <typename T = QWidget> T *anak(const QString &nama, QWidget *di = nullptr) const {
        hapusTertunda();
        return anakTampil<T>(di ? di : layar, nama);
    }
    QWidget *baris(const QString &kode) const { return anak(QStringLiteral("baris-") + kode); }
    QWidget *dialog() const { return dialog_standar::isiTeratas(layar); }
    // The first shown widget of that name in the topmost dialog whose text, for a button,
    // is `teks` (any text when empty).
    QAbstractButton *tombolDialog(const QString &nama, const QString &teks = {}) const {
        if (!dialog())
            return nullptr;
        for (QAbstractButton *b : dialog()->findChildren<QAbstractButton *>(nama))
            if (b->isVisibleTo(dialog()) && (teks.isEmpty() || b->text() == teks))
                return b;
        return nullptr;
    }
    bool klikDialog(const QString &nama, const QString &teks = {}) const {
        QAbstractButton *b = nullptr;
        if (!putarSampai([&] { return (b = tombolDialog(nama, teks)) && b->isEnabled(); }))
            return false;
        QTest::mouseClick(b, Qt::LeftButton, {}, b->rect().center());
        return true;
    }
    QString teksNotis(const QString &nama) const {
        QWidget *n = notis::aktif(layar);
        const auto *l = n ? n->findChild<QLabel *>(nama) : nullptr;
        return l ? l->text() : QString();
    }
    int jumlahGet() const { return int(u.log(jalurBooking).size()); }
    int jumlahPost(const QString &jalur) const {
        int n = 0;
        for (const PermintaanTercatat &p : u.log(jalur))
            n += p.metode == "POST";
        return n;
    }
    // The server of a work order whose creation is recorded and its reply lost (`wo`: what it
    // holds), and of BKG-0012 that "done" marks served. The booking's status on the server.
    std::shared_ptr<QByteArray> ruteWoHilang(std::shared_ptr<std::optional<QJsonObject>> wo) {
        ruteWoBaru(u);
        u.rute("POST", QStringLiteral("/work-orders"), [wo](const PermintaanTercatat &p) {
            *wo = woDariBadan(p.badan);
            Jawaban j = Jawaban::data(R"({"id":77,"code":"WO-0077"})");
            j.gangguan = Gangguan::putus;
            return j;
        });
        u.rute("GET", QStringLiteral("/work-orders"), [wo](const PermintaanTercatat &) {
            const QJsonArray rows = *wo ? QJsonArray{**wo} : QJsonArray();
            return Jawaban::data(QJsonDocument(QJsonObject{{"rows", rows}, {"total", rows.size()}})
                                     .toJson(QJsonDocument::Compact));
        });
        u.rute("GET", QStringLiteral("/work-orders/77"), [wo](const PermintaanTercatat &) {
            return Jawaban::data(QJsonDocument(wo->value_or(QJsonObject())).toJson());
        });
        auto status = std::make_shared<QByteArray>("scheduled");
        u.rute("GET", jalurBooking, [status](const PermintaanTercatat &) {
            return Jawaban::data(halamanStatus(*status));
        });
        u.rute("POST", QStringLiteral("/bookings/12/done"), [status](const PermintaanTercatat &) {
            *status = "done";
            return Jawaban::data("null");
        });
        return status;
    }
    // The program started again on this PC: the page gone, the journal read anew, nothing of
    // the earlier process held in memory.
    void mulaiLagi() {
        jendela.reset();
        hapusTertunda();
        QVERIFY(putarSampai(LayananUji::sepi));
        uji::prosesBaru();
        booking_api::woBelumDitandai().clear();
    }
    void pilihMenu(const QString &kode, const QString &aksi) {
        auto *tombol = anak<QAbstractButton>(QStringLiteral("aksi-lain"), baris(kode));
        QVERIFY(tombol);
        QTest::mouseClick(tombol, Qt::LeftButton);
        QMenu *menu = nullptr;
        QVERIFY(putarSampai([&] { return (menu = tombol->findChild<QMenu *>()) != nullptr; }));
        menu->findChild<QAction *>(aksi)->trigger();
        menu->close();
    }

private Q_SLOTS:
    void initTestCase() {
        QVERIFY(zonaWaktu);
        AppTheme::pasang();
        u.pasang(QStringLiteral("Brenvik POS uji booking_desktop"));
    }

    void init() {
        uji::jurnalKosong();
        u.sekarang = dinihari;
        u.rute("GET", jalurBooking, Jawaban::data(halaman));
        booking_api::woBelumDitandai().clear();
        u.server.bersihkanLog();
    }

    void cleanup() {
        jendela.reset();
        hapusTertunda();
        // Replies still on their way land before the next case reads the log.
        QVERIFY(putarSampai(LayananUji::sepi));
    }

    // At 01:30 local time the ranges still name the local day, not yesterday's UTC one.
    void rentangHariLokal() {
        QVERIFY(buka());
        QCOMPARE(u.log(jalurBooking).first().kueri,
                 QStringLiteral("date_from=2026-08-05&date_to=2026-08-05&page=1&page_size=25"));
        QTest::mouseClick(anak<QAbstractButton>(QStringLiteral("rentang-tujuh-hari")),
                          Qt::LeftButton);
        QVERIFY(putarSampai([&] { return jumlahGet() == 2; }));
        QCOMPARE(u.log(jalurBooking).last().kueri,
                 QStringLiteral("date_from=2026-08-05&date_to=2026-08-12&page=1&page_size=25"));
        QTest::mouseClick(anak<QAbstractButton>(QStringLiteral("rentang-semua-tanggal")),
                          Qt::LeftButton);
        QVERIFY(putarSampai([&] { return jumlahGet() == 3; }));
        QCOMPARE(u.log(jalurBooking).last().kueri, QStringLiteral("page=1&page_size=25"));
        QCOMPARE(anak<QLabel>(QStringLiteral("jumlah-terjadwal"))->text(),
                 QStringLiteral("1 terjadwal"));
        QCOMPARE(anak<QAbstractButton>(QStringLiteral("status-semua"))->text(),
                 QStringLiteral("Semua (2)"));
        QCOMPARE(anak<QAbstractButton>(QStringLiteral("status-batal"))->text(),
                 QStringLiteral("Dibatalkan"));
    }

    // Three quick keys make one load, on page 1, once the typing stops; so does the clear mark.
    void tigaTombolSatuMuat() {
        QVERIFY(buka());
        QLineEdit *cari = anak<QLineEdit>(QString(), anak(QStringLiteral("cari-booking")));
        QElapsedTimer jam;
        QTest::keyClicks(cari, QStringLiteral("b "));
        jam.start(); // from the last key, which starts the pause
        QTest::keyClicks(cari, QStringLiteral("1"));
        // The delay (400 ms) is the point: the load goes out no sooner, however busy the
        // machine is (a coarse timer may fire 5 % early).
        QCOMPARE(jumlahGet(), 1);
        QVERIFY(putarSampai([&] { return jumlahGet() == 2; }));
        QVERIFY2(jam.elapsed() >= 380, qPrintable(QString::number(jam.elapsed())));
        // And once it has fired, no second load follows for the same keys.
        QTest::qWait(500);
        QCOMPARE(jumlahGet(), 2);
        QVERIFY(u.log(jalurBooking).last().kueri.startsWith(QStringLiteral("q=b+1&")));
        // The clear mark empties the field as an edit would: one load, after the delay.
        QTest::mouseClick(anak<QAbstractButton>(QStringLiteral("hapus-cari")), Qt::LeftButton);
        QCOMPARE(cari->text(), QString());
        QVERIFY(!anak(QStringLiteral("hapus-cari")));
        QCOMPARE(jumlahGet(), 2);
        QVERIFY(putarSampai([&] { return jumlahGet() == 3; }));
        QVERIFY(u.log(jalurBooking).last().kueri.startsWith(QStringLiteral("date_from=")));
    }

    // The action column by right; served bookings never show actions.
    void hakAksi_data() {
        QTest::addColumn<std::optional<QStringList>>("izin");
        QTest::addColumn<bool>("buatWo");
        QTest::addColumn<bool>("menu");
        QTest::addColumn<bool>("baru");
        QTest::newRow("semua izin") << std::optional<QStringList>() << true << true << true;
        QTest::newRow("wo.create saja")
            << std::optional<QStringList>(QStringList{"wo.create"}) << true << false << false;
        QTest::newRow("booking.update saja")
            << std::optional<QStringList>(QStringList{"booking.update"}) << false << true << false;
        QTest::newRow("tanpa keduanya")
            << std::optional<QStringList>(QStringList{"booking.create"}) << false << false << true;
    }
    void hakAksi() {
        QFETCH(std::optional<QStringList>, izin);
        QFETCH(bool, buatWo);
        QFETCH(bool, menu);
        QFETCH(bool, baru);
        QVERIFY(buka(pengguna(izin)));
        QCOMPARE(anak(QStringLiteral("buat-wo"), baris("BKG-0012")) != nullptr, buatWo);
        QCOMPARE(anak(QStringLiteral("aksi-lain"), baris("BKG-0012")) != nullptr, menu);
        QCOMPARE(anak(QStringLiteral("booking-baru")) != nullptr, baru);
        QVERIFY(!anak(QStringLiteral("buat-wo"), baris("BKG-0013")));
        QVERIFY(!anak(QStringLiteral("aksi-lain"), baris("BKG-0013")));
        // The overdue scheduled booking's day is red; the served one's is not.
        const QColor merah = AppTheme::terpasang().warna.galat;
        QCOMPARE(anak<QLabel>(QStringLiteral("tanggal"), baris("BKG-0012"))
                     ->palette()
                     .color(QPalette::WindowText),
                 merah);
        QVERIFY(anak<QLabel>(QStringLiteral("tanggal"), baris("BKG-0013"))
                    ->palette()
                    .color(QPalette::WindowText) != merah);
    }

    // A permission refresh shows the new rights without a reload.
    void penyegaranIzin() {
        QVERIFY(buka(pengguna(QStringList{"wo.create"})));
        sesi::penggunaAktif().setel(pengguna(QStringList{"booking.update"}));
        QVERIFY(putarSampai([&] { return anak(QStringLiteral("aksi-lain"), baris("BKG-0012")); }));
        QVERIFY(!anak(QStringLiteral("buat-wo"), baris("BKG-0012")));
        QCOMPARE(jumlahGet(), 1);
    }

    // "Kembali" sends nothing; a refused change shows the server's words and reloads.
    void ubahStatus() {
        QVERIFY(buka());
        u.rute("POST", QStringLiteral("/bookings/12/no-show"),
               Jawaban::galat(409, QStringLiteral("final"),
                              QStringLiteral("Booking sudah dilayani.")));
        pilihMenu(QStringLiteral("BKG-0012"), QStringLiteral("tidak-hadir"));
        QVERIFY(putarSampai([&] { return dialog() != nullptr; }));
        QCOMPARE(dialog()->findChild<QLabel *>(QStringLiteral("teks"))->text(),
                 QStringLiteral("Pelanggan booking BKG-0012 (B 1 A) tidak datang."));
        QTest::mouseClick(dialog()->findChild<QAbstractButton *>(QStringLiteral("kembali")),
                          Qt::LeftButton);
        QVERIFY(putarSampai([&] { return dialog() == nullptr; }));

        pilihMenu(QStringLiteral("BKG-0012"), QStringLiteral("tidak-hadir"));
        QVERIFY(putarSampai([&] { return dialog() != nullptr; }));
        QTest::mouseClick(dialog()->findChild<QAbstractButton *>(QStringLiteral("ya")),
                          Qt::LeftButton);
        QVERIFY(putarSampai([&] { return jumlahGet() == 2; }));
        // One change went out: the one confirmed, none for "Kembali" before it.
        QCOMPARE(u.log(QStringLiteral("/bookings/12/no-show")).size(), 1);
        QCOMPARE(teksNotis(QStringLiteral("notis-judul")),
                 QStringLiteral("Booking sudah dilayani."));
        QCOMPARE(teksNotis(QStringLiteral("notis-sub")), QString());
    }

    // A page chosen keeps the filters; a page size goes back to page 1.
    void halamanDanUkuran() {
        u.rute("GET", jalurBooking,
               Jawaban::data(QByteArray(halaman).replace(R"("total":2)", R"("total":100)")));
        QVERIFY(buka());
        QTest::mouseClick(anak<QAbstractButton>(QStringLiteral("status-terjadwal")),
                          Qt::LeftButton);
        QVERIFY(putarSampai([&] { return jumlahGet() == 2 && anak(QStringLiteral("halaman-3")); }));
        QTest::mouseClick(anak<QAbstractButton>(QStringLiteral("halaman-3")), Qt::LeftButton);
        QVERIFY(putarSampai([&] { return jumlahGet() == 3; }));
        QCOMPARE(
            u.log(jalurBooking).last().kueri,
            QStringLiteral(
                "status=scheduled&date_from=2026-08-05&date_to=2026-08-05&page=3&page_size=25"));
        QVERIFY(putarSampai([&] { return anak(QStringLiteral("ukuran-50")) != nullptr; }));
        QTest::mouseClick(anak<QAbstractButton>(QStringLiteral("ukuran-50")), Qt::LeftButton);
        QVERIFY(putarSampai([&] { return jumlahGet() == 4; }));
        QCOMPARE(
            u.log(jalurBooking).last().kueri,
            QStringLiteral(
                "status=scheduled&date_from=2026-08-05&date_to=2026-08-05&page=1&page_size=50"));
    }

    // "Buat WO" opens the new-work-order dialog on the booking's plate; the work order made
    // marks the booking served at once. When that is refused the work order still stands:
    // the notice names it, says the booking is not marked and gives the server's words, and
    // the row, still scheduled after the reload, names the work order without claiming how it
    // came and offers no second check-in.
    void buatWo_data() {
        QTest::addColumn<bool>("ditolak");
        QTest::addColumn<QString>("judul");
        QTest::addColumn<QString>("sub");
        QTest::newRow("ditandai selesai") << false << "Booking BKG-0012: selesai."
                                          << "WO-0077";
        QTest::newRow("tanda ditolak") << true << "WO-0077 dibuat, booking belum ditandai selesai"
                                       << "Booking sudah dibatalkan. Coba tandai selesai lagi.";
    }
    void buatWo() {
        QFETCH(bool, ditolak);
        QFETCH(QString, judul);
        QFETCH(QString, sub);
        ruteWoBaru(u);
        const QString jalurSelesai = QStringLiteral("/bookings/12/done");
        u.rute("POST", jalurSelesai,
               ditolak ? Jawaban::galat(409, QStringLiteral("final"),
                                        QStringLiteral("Booking sudah dibatalkan."))
                       : Jawaban::data("null"));
        QVERIFY(buka());
        QTest::mouseClick(anak<QAbstractButton>(QStringLiteral("buat-wo"), baris("BKG-0012")),
                          Qt::LeftButton);
        QVERIFY(putarSampai(
            [&] { return dialog() && dialog()->findChild<QLineEdit *>("kolom-plat"); }));
        QCOMPARE(dialog()->findChild<QLineEdit *>("kolom-plat")->text(), QStringLiteral("B 1 A"));
        QVERIFY(klikDialog(QStringLiteral("baris-kendaraan")));
        QVERIFY(klikDialog(QStringLiteral("baris-katalog"), QStringLiteral("Ganti oli")));
        QVERIFY(klikDialog(QStringLiteral("kartu-mekanik")));
        QVERIFY(klikDialog(QStringLiteral("simpan-wo")));
        QVERIFY(
            putarSampai([&] { return jumlahGet() == 2 && !teksNotis("notis-judul").isEmpty(); }));
        // The reload has landed once the refresh button is back.
        QVERIFY(putarSampai([&] { return anak(QStringLiteral("muat-ulang")) != nullptr; }));
        QCOMPARE(u.log(jalurSelesai).size(), 1);
        QCOMPARE(u.log(jalurSelesai).first().badan, QByteArray("{}"));
        QCOMPARE(teksNotis(QStringLiteral("notis-judul")), judul);
        QCOMPARE(teksNotis(QStringLiteral("notis-sub")), sub);
        QVERIFY(putarSampai([&] { return baris(QStringLiteral("BKG-0012")) != nullptr; }));
        QCOMPARE(anak(QStringLiteral("buat-wo"), baris("BKG-0012")) == nullptr, ditolak);
        if (ditolak) {
            QCOMPARE(anak<QLabel>(QStringLiteral("wo-dibuat"), baris("BKG-0012"))->text(),
                     QStringLiteral("WO-0077"));
            QCOMPARE(anak<QLabel>(QStringLiteral("wo-dibuat"), baris("BKG-0012"))->toolTip(),
                     QStringLiteral("WO untuk booking ini. Booking belum ditandai selesai."));
            QVERIFY(anak(QStringLiteral("aksi-lain"), baris("BKG-0012")));
        }
    }

    // Rows are kept from load to load: after a reload that brings other bookings, each
    // row's actions are those of the booking it now shows, and act on it.
    void barisDiisiUlang() {
        ruteWoBaru(u);
        QVERIFY(buka());
        u.rute("GET", jalurBooking,
               Jawaban::data(
                   R"({"rows":[{"id":20,"code":"BKG-0020","date":"2026-08-05","status":"scheduled",
                                "plate":"D 9 Z"},
                               {"id":12,"code":"BKG-0012","date":"2026-08-04","status":"scheduled",
                                "plate":"B 1 A"}],
                       "total":2,"page":1,"page_size":25,"kpi":{"total":2,"scheduled":2}})"));
        QTest::mouseClick(anak<QAbstractButton>(QStringLiteral("muat-ulang")), Qt::LeftButton);
        QVERIFY(putarSampai([&] { return baris(QStringLiteral("BKG-0020")) != nullptr; }));
        QVERIFY(!baris(QStringLiteral("BKG-0013")));
        pilihMenu(QStringLiteral("BKG-0012"), QStringLiteral("tidak-hadir"));
        QVERIFY(putarSampai([&] { return dialog() != nullptr; }));
        QCOMPARE(dialog()->findChild<QLabel *>(QStringLiteral("teks"))->text(),
                 QStringLiteral("Pelanggan booking BKG-0012 (B 1 A) tidak datang."));
        QVERIFY(klikDialog(QStringLiteral("kembali")));
        QVERIFY(putarSampai([&] { return dialog() == nullptr; }));
        QTest::mouseClick(anak<QAbstractButton>(QStringLiteral("buat-wo"), baris("BKG-0020")),
                          Qt::LeftButton);
        QVERIFY(putarSampai([&] { return !u.log(QStringLiteral("/work-orders")).isEmpty(); }));
        QCOMPARE(u.log(QStringLiteral("/work-orders")).first().kueri,
                 QStringLiteral("page=1&page_size=25&q=D+9+Z"));
    }

    // Nothing in a work order names its booking, so an open one of the vehicle (today's, on
    // hold, or an earlier day's) is only offered: taken, the booking is marked served with
    // it (when that fails, the notice says the work order was taken, not made); declined,
    // the new-work-order dialog opens; the question closed does nothing. A finished or
    // cancelled one, or another plate's, is not asked about.
    void buatWoSudahAda_data() {
        QTest::addColumn<QByteArray>("wo");
        QTest::addColumn<QString>("jawaban"); // empty: no question
        QTest::addColumn<bool>("ditolak");    // marking the booking served is refused
        const QByteArray hariIni = woJson("B1A", "hold", "2026-08-05T01:10:00+07:00");
        QTest::newRow("hari ini dipakai") << hariIni << "buka-ragu" << false;
        QTest::newRow("hari ini dipakai, tanda ditolak") << hariIni << "buka-ragu" << true;
        QTest::newRow("hari ini, WO baru") << hariIni << "simpan-baru" << false;
        QTest::newRow("hari ini, pertanyaan ditutup") << hariIni << "tutup" << false;
        QTest::newRow("sebelum hari booking")
            << woJson("B 1 A", "work", "2026-08-03T10:00:00+07:00") << "simpan-baru" << false;
        QTest::newRow("dibatalkan")
            << woJson("B 1 A", "cancelled", "2026-08-05T01:10:00+07:00") << "" << false;
        QTest::newRow("selesai") << woJson("B 1 A", "done", "2026-08-05T01:10:00+07:00") << ""
                                 << false;
        QTest::newRow("plat lain")
            << woJson("B 1 AB", "queue", "2026-08-05T01:10:00+07:00") << "" << false;
    }
    void buatWoSudahAda() {
        QFETCH(QByteArray, wo);
        QFETCH(QString, jawaban);
        QFETCH(bool, ditolak);
        ruteWoBaru(u);
        u.rute("GET", QStringLiteral("/work-orders"),
               Jawaban::data("{\"rows\":[" + wo + "],\"total\":1}"));
        const QString jalurSelesai = QStringLiteral("/bookings/12/done");
        u.rute("POST", jalurSelesai,
               ditolak
                   ? Jawaban::galat(500, QStringLiteral("sibuk"), QStringLiteral("Server sibuk."))
                   : Jawaban::data("null"));
        QVERIFY(buka());
        QTest::mouseClick(anak<QAbstractButton>(QStringLiteral("buat-wo"), baris("BKG-0012")),
                          Qt::LeftButton);
        QVERIFY(putarSampai([&] { return !u.log(QStringLiteral("/work-orders")).isEmpty(); }));
        QCOMPARE(u.log(QStringLiteral("/work-orders")).first().kueri,
                 QStringLiteral("page=1&page_size=25&q=B+1+A"));
        const auto dialogBaru = [&] {
            return dialog() && dialog()->findChild<QLineEdit *>("kolom-plat");
        };
        if (!jawaban.isEmpty()) {
            QVERIFY(putarSampai([&] { return tombolDialog(QStringLiteral("buka-ragu")); }));
            QCOMPARE(
                teksLabel(dialog(), QStringLiteral("rincian-ragu")).section('\n', 0, 0),
                QStringLiteral("WO-0070 · ") +
                    QJsonDocument::fromJson(wo).object().value(QStringLiteral("plate")).toString());
            QCOMPARE(tombolDialog(QStringLiteral("buka-ragu"))->text(),
                     QStringLiteral("Pakai WO-0070"));
            QCOMPARE(tombolDialog(QStringLiteral("simpan-baru"))->text(),
                     QStringLiteral("Buat WO baru"));
            if (jawaban == QLatin1String("tutup"))
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
            else
                QVERIFY(klikDialog(jawaban));
        }
        if (jawaban == QLatin1String("buka-ragu")) {
            QVERIFY(putarSampai([&] { return !teksNotis("notis-judul").isEmpty(); }));
            QCOMPARE(teksNotis(QStringLiteral("notis-judul")),
                     ditolak ? QStringLiteral("WO-0070 dipakai, booking belum ditandai selesai")
                             : QStringLiteral("Booking BKG-0012: selesai."));
            QCOMPARE(teksNotis(QStringLiteral("notis-sub")),
                     ditolak ? QStringLiteral("Server sibuk. Coba tandai selesai lagi.")
                             : QStringLiteral("WO-0070"));
            QVERIFY(!dialog());
            QCOMPARE(u.log(jalurSelesai).size(), 1);
            QVERIFY(putarSampai([&] {
                return booking_api::woBelumDitandai().isEmpty() != ditolak && LayananUji::sepi();
            }));
            return;
        }
        if (jawaban == QLatin1String("tutup")) {
            QVERIFY(putarSampai([&] { return dialog() == nullptr; }));
            QVERIFY(putarSampai(LayananUji::sepi));
            QVERIFY(booking_api::woBelumDitandai().isEmpty());
        } else {
            QVERIFY(putarSampai(dialogBaru));
            QCOMPARE(dialog()->findChild<QLineEdit *>("kolom-plat")->text(),
                     QStringLiteral("B 1 A"));
        }
        QVERIFY(u.log(jalurSelesai).isEmpty());
    }

    // A work order taken for the booking whose mark-as-served lost its reply: the page is
    // read before the notice says anything of the booking, so the notice and the row beside
    // it agree, also when the check just after the mark could not read the booking. One
    // that asks to mark it again stays until it is clicked away.
    void buatWoTandaTanpaBalasan_data() {
        QTest::addColumn<bool>("tercatat");  // the server marked it before the reply was lost
        QTest::addColumn<bool>("bacaGagal"); // the reads after the mark fail: check, page
        QTest::addColumn<bool>("halamanGagal");
        QTest::addColumn<QString>("judul");
        QTest::addColumn<QString>("sub");
        QTest::newRow("tercatat, dipastikan")
            << true << false << false << "Booking BKG-0012: selesai."
            << "WO-0070";
        QTest::newRow("tercatat, pemeriksaan gagal")
            << true << true << false << "Booking BKG-0012: selesai."
            << "WO-0070";
        QTest::newRow("tak tercatat")
            << false << false << false << "WO-0070 dipakai, booking belum ditandai selesai"
            << kiriman::teksDimuatUlang + QStringLiteral(" Coba tandai selesai lagi.");
        QTest::newRow("tak tercatat, pemeriksaan gagal")
            << false << true << false << "WO-0070 dipakai, booking belum ditandai selesai"
            << kiriman::teksDimuatUlang + QStringLiteral(" Coba tandai selesai lagi.");
        QTest::newRow("tak terbaca sama sekali")
            << true << true << true << "WO-0070 dipakai, status booking belum pasti"
            << kiriman::teksTakPasti;
    }
    void buatWoTandaTanpaBalasan() {
        QFETCH(bool, tercatat);
        QFETCH(bool, bacaGagal);
        QFETCH(bool, halamanGagal);
        QFETCH(QString, judul);
        QFETCH(QString, sub);
        u.rute("GET", QStringLiteral("/work-orders"),
               Jawaban::data("{\"rows\":[" + woJson("B 1 A", "hold", "2026-08-05T01:10:00+07:00") +
                             "],\"total\":1}"));
        auto status = std::make_shared<QByteArray>("scheduled");
        const Jawaban gagal = Jawaban::galat(500, QStringLiteral("galat"), QStringLiteral("Galat"));
        auto sudahDitandai = std::make_shared<bool>(false);
        u.rute("GET", jalurBooking, [=](const PermintaanTercatat &p) {
            const bool periksa = p.kueri.startsWith(QLatin1String("q="));
            if (*sudahDitandai && ((periksa && bacaGagal) || (!periksa && halamanGagal)))
                return gagal;
            return Jawaban::data(halamanStatus(*status));
        });
        const QString jalurSelesai = QStringLiteral("/bookings/12/done");
        u.rute("POST", jalurSelesai, [=](const PermintaanTercatat &) {
            *sudahDitandai = true;
            if (tercatat)
                *status = "done";
            Jawaban j = Jawaban::data("null");
            j.gangguan = Gangguan::putus;
            return j;
        });
        QVERIFY(buka());
        QTest::mouseClick(anak<QAbstractButton>(QStringLiteral("buat-wo"), baris("BKG-0012")),
                          Qt::LeftButton);
        QVERIFY(klikDialog(QStringLiteral("buka-ragu")));
        QVERIFY(putarSampai([&] { return !teksNotis("notis-judul").isEmpty(); }));
        QCOMPARE(teksNotis(QStringLiteral("notis-judul")), judul);
        QCOMPARE(teksNotis(QStringLiteral("notis-sub")), sub);
        QCOMPARE(u.log(jalurSelesai).size(), 1);
        QVERIFY(putarSampai(LayananUji::sepi));
        const bool selesai = judul.startsWith(QLatin1String("Booking"));
        QCOMPARE(booking_api::woBelumDitandai().isEmpty(), selesai);
        if (!halamanGagal) {
            // The row says what the notice says: served, or the work order still to mark.
            QVERIFY(putarSampai([&] {
                return (anak(QStringLiteral("aksi-lain"), baris("BKG-0012")) == nullptr) == selesai;
            }));
            QCOMPARE(anak(QStringLiteral("wo-dibuat"), baris("BKG-0012")) != nullptr, !selesai);
        }
        if (sub.endsWith(QLatin1String("Coba tandai selesai lagi."))) {
            QWidget *n = notis::aktif(layar);
            QVERIFY(!n->testAttribute(Qt::WA_TransparentForMouseEvents));
            QTest::mouseClick(n, Qt::LeftButton);
            QVERIFY(putarSampai([&] { return notis::aktif(layar) == nullptr; }));
        }
    }

    // A work order made while marking the booking failed survives leaving the
    // page: the page opened again names it in place of "Buat WO" and marks the
    // booking served once more, until that goes through.
    void buatWoBertahan() {
        ruteWoBaru(u);
        const QString jalurSelesai = QStringLiteral("/bookings/12/done");
        u.rute("POST", jalurSelesai,
               Jawaban::galat(500, QStringLiteral("sibuk"), QStringLiteral("Server sibuk.")));
        QVERIFY(buka());
        QTest::mouseClick(anak<QAbstractButton>(QStringLiteral("buat-wo"), baris("BKG-0012")),
                          Qt::LeftButton);
        QVERIFY(putarSampai(
            [&] { return dialog() && dialog()->findChild<QLineEdit *>("kolom-plat"); }));
        QVERIFY(klikDialog(QStringLiteral("baris-kendaraan")));
        QVERIFY(klikDialog(QStringLiteral("baris-katalog"), QStringLiteral("Ganti oli")));
        QVERIFY(klikDialog(QStringLiteral("kartu-mekanik")));
        QVERIFY(klikDialog(QStringLiteral("simpan-wo")));
        QVERIFY(putarSampai([&] {
            return teksNotis("notis-judul") == "WO-0077 dibuat, booking belum ditandai selesai";
        }));
        QVERIFY(putarSampai([&] { return jumlahGet() == 2 && LayananUji::sepi(); }));
        // The reload that follows the failure does not try again at once.
        QCOMPARE(u.log(jalurSelesai).size(), 1);

        // The page again: the work order is named, and marking is tried once more.
        QVERIFY(buka());
        QCOMPARE(teksLabel(baris("BKG-0012"), QStringLiteral("wo-dibuat")),
                 QStringLiteral("WO-0077"));
        QVERIFY(!anak(QStringLiteral("buat-wo"), baris("BKG-0012")));
        QVERIFY(putarSampai([&] { return u.log(jalurSelesai).size() == 2; }));
        QVERIFY(putarSampai(LayananUji::sepi));
        QCOMPARE(teksLabel(baris("BKG-0012"), QStringLiteral("wo-dibuat")),
                 QStringLiteral("WO-0077"));

        // Once it goes through, the reloaded row is the server's: served, no
        // actions.
        auto selesai = std::make_shared<bool>(false);
        u.rute("POST", jalurSelesai, [selesai](const PermintaanTercatat &) {
            *selesai = true;
            return Jawaban::data("null");
        });
        u.rute("GET", jalurBooking, [selesai](const PermintaanTercatat &) {
            return Jawaban::data(halamanStatus(*selesai ? "done" : "scheduled"));
        });
        QVERIFY(buka());
        QVERIFY(putarSampai([&] { return u.log(jalurSelesai).size() == 3; }));
        QVERIFY(putarSampai([&] { return booking_api::woBelumDitandai().isEmpty(); }));
        QVERIFY(putarSampai([&] {
            return !anak(QStringLiteral("wo-dibuat"), baris("BKG-0012")) && LayananUji::sepi();
        }));
    }

    // A status change whose reply was lost reads the booking back: the notice
    // tells what the server holds, and the list shows it.
    void ubahStatusTanpaBalasan_data() {
        QTest::addColumn<bool>("tersimpan");
        QTest::addColumn<QString>("judul");
        QTest::newRow("tersimpan lalu putus") << true << "Booking BKG-0012: tidak hadir.";
        QTest::newRow("putus sebelum tersimpan") << false << kiriman::teksDimuatUlang;
    }
    void ubahStatusTanpaBalasan() {
        QFETCH(bool, tersimpan);
        QFETCH(QString, judul);
        auto status = std::make_shared<QByteArray>("scheduled");
        u.rute("GET", jalurBooking, [status](const PermintaanTercatat &) {
            return Jawaban::data(halamanStatus(*status));
        });
        QVERIFY(buka());
        const QString jalur = QStringLiteral("/bookings/12/no-show");
        u.rute("POST", jalur, [status, tersimpan](const PermintaanTercatat &) {
            if (tersimpan)
                *status = "no_show";
            Jawaban j = Jawaban::data("null");
            j.gangguan = Gangguan::putus;
            return j;
        });
        pilihMenu(QStringLiteral("BKG-0012"), QStringLiteral("tidak-hadir"));
        QVERIFY(klikDialog(QStringLiteral("ya")));
        QVERIFY(putarSampai([&] { return !teksNotis("notis-judul").isEmpty(); }));
        QCOMPARE(teksNotis(QStringLiteral("notis-judul")), judul);
        QCOMPARE(u.log(jalur).size(), 1);
        // The booking was read back by its plate, then the page reloaded.
        QCOMPARE(u.log(jalurBooking).at(1).kueri, QStringLiteral("q=B+1+A&page=1&page_size=50"));
        QVERIFY(putarSampai([&] { return jumlahGet() == 3 && LayananUji::sepi(); }));
        // The rows rebuilt from the reload show on the next turn of the event loop.
        QVERIFY(putarSampai([&] {
            return (anak(QStringLiteral("aksi-lain"), baris("BKG-0012")) == nullptr) == tersimpan;
        }));
    }

    // A new booking whose save an earlier dialog, session or process left in doubt is
    // checked when the screen loads, which says what it found: one holding what was sent
    // may be it and stays in doubt until the next "Booking Baru" shows it; one found not
    // recorded (an older booking of the vehicle that day is not it) comes back there with
    // its input. One booking of the attempt on the server either way.
    void tertundaSaatMuat_data() { tabelTersimpanProsesBaru(); }
    void tertundaSaatMuat() {
        QFETCH(bool, tersimpan);
        QFETCH(bool, prosesBaru);
        sesi::penggunaAktif().setel(pengguna(std::nullopt));
        u.rute("GET", QStringLiteral("/customer-tiers"), Jawaban::data("[]"));
        u.rute("GET", QStringLiteral("/bookings/slot"), Jawaban::data(R"({"rows":[]})"));
        // The vehicle's older booking that day, and what the posts record.
        auto toko = std::make_shared<QJsonArray>(QJsonArray{QJsonObject{{"id", 12},
                                                                        {"code", "BKG-0012"},
                                                                        {"date", "2026-08-05"},
                                                                        {"time", "09:00"},
                                                                        {"status", "scheduled"},
                                                                        {"plate", "B 1 A"},
                                                                        {"complaint", "Servis"}}});
        const auto rutePost = [&](bool putus) {
            u.rute("POST", jalurBooking, [toko, putus, tersimpan](const PermintaanTercatat &p) {
                const QJsonObject b = QJsonDocument::fromJson(p.badan).object();
                Jawaban j = Jawaban::data(R"({"code":"BKG-0031"})");
                if (putus)
                    j.gangguan = Gangguan::putus;
                if (!putus || tersimpan)
                    toko->append(QJsonObject{{"id", 31},
                                             {"code", "BKG-0031"},
                                             {"date", b.value(u"date")},
                                             {"time", b.value(u"time")},
                                             {"status", "scheduled"},
                                             {"plate", "B 1 A"},
                                             {"complaint", b.value(u"complaint")}});
                return j;
            });
        };
        u.rute("GET", jalurBooking, [toko](const PermintaanTercatat &p) {
            if (!p.kueri.startsWith(u"q="))
                return Jawaban::data(halaman);
            return Jawaban::data(QJsonDocument(QJsonObject{{"rows", *toko},
                                                           {"total", toko->size()},
                                                           {"page", 1},
                                                           {"page_size", 25}})
                                     .toJson(QJsonDocument::Compact));
        });
        rutePost(true);
        galatApi(booking_api::penjagaBaru().simpan({.tanggal = QDate(2026, 8, 5),
                                                    .jam = QStringLiteral("10:00"),
                                                    .keluhan = QStringLiteral("Rem bunyi"),
                                                    .idKendaraan = 9,
                                                    .plat = QStringLiteral("B 1 A"),
                                                    .jenis = JenisUnit::mobil,
                                                    .merek = QStringLiteral("Toyota"),
                                                    .model = QStringLiteral("Avanza"),
                                                    .namaPelanggan = QStringLiteral("Sari")}));
        if (prosesBaru)
            uji::prosesBaru();
        rutePost(false);

        QVERIFY(buka());
        const QString ringkas = QStringLiteral("Booking B 1 A \u00b7 05/08 10:00");
        QVERIFY(putarSampai([&] { return !teksNotis(QStringLiteral("notis-judul")).isEmpty(); }));
        QCOMPARE(teksNotis(QStringLiteral("notis-judul")),
                 ringkas + (tersimpan ? QStringLiteral(" mungkin sudah tercatat sebagai BKG-0031; "
                                                       "buka formulirnya untuk memastikan sebelum "
                                                       "mengulang.")
                                      : QStringLiteral(" tidak tercatat di server; isiannya "
                                                       "ditawarkan lagi di formulir berikutnya.")));
        QCOMPARE(jurnal_ragu::jumlahRagu(), tersimpan ? 1 : 0);

        QTest::mouseClick(anak<QAbstractButton>(QStringLiteral("booking-baru")), Qt::LeftButton);
        if (tersimpan) {
            QVERIFY(klikDialog(QStringLiteral("buka-ragu"), QStringLiteral("Buka BKG-0031")));
        } else {
            QVERIFY(putarSampai([&] {
                const auto *l =
                    dialog() ? dialog()->findChild<QLabel *>(QStringLiteral("galat")) : nullptr;
                return l && l->text() == ringkas + QStringLiteral(" tidak tercatat di server; "
                                                                  "isiannya dikembalikan ke "
                                                                  "formulir ini.");
            }));
            QVERIFY(klikDialog(QStringLiteral("simpan")));
        }
        QVERIFY(putarSampai([&] {
            return teksNotis(QStringLiteral("notis-judul")) == "Booking BKG-0031 tersimpan.";
        }));
        QList<QByteArray> post;
        for (const PermintaanTercatat &p : u.log(jalurBooking))
            if (p.metode == "POST")
                post.append(p.badan);
        QCOMPARE(post.size(), tersimpan ? 1 : 2);
        // Nothing entered was lost: the same body once more.
        QCOMPARE(post.last(), post.first());
        QCOMPARE(toko->size(), 2);
        QVERIFY(jurnal_ragu::milikCabang().isEmpty());
    }

    // A work order made from a booking whose reply was lost keeps the booking in the journal:
    // after a restart, the check that finds the work order (the booking page loading, or the
    // check of every doubt a sign-in runs, run a second time as well) marks the booking served,
    // once, and no second work order is made. The page loaded again sends nothing more.
    void woBookingTanpaBalasan_data() {
        QTest::addColumn<bool>("halaman"); // the page's own check, else the sign-in's
        QTest::newRow("halaman dimuat") << true;
        QTest::newRow("periksa semua, dua kali") << false;
    }
    void woBookingTanpaBalasan() {
        QFETCH(bool, halaman);
        auto wo = std::make_shared<std::optional<QJsonObject>>();
        const std::shared_ptr<QByteArray> status = ruteWoHilang(wo);
        const QString jalurSelesai = QStringLiteral("/bookings/12/done");
        QVERIFY(buka());
        QTest::mouseClick(anak<QAbstractButton>(QStringLiteral("buat-wo"), baris("BKG-0012")),
                          Qt::LeftButton);
        QVERIFY(klikDialog(QStringLiteral("baris-kendaraan")));
        QVERIFY(klikDialog(QStringLiteral("baris-katalog"), QStringLiteral("Ganti oli")));
        QVERIFY(klikDialog(QStringLiteral("kartu-mekanik")));
        QVERIFY(klikDialog(QStringLiteral("simpan-wo")));
        QVERIFY(putarSampai([&] { return wo->has_value() && LayananUji::sepi(); }));
        QVERIFY(klikDialog(QStringLiteral("tutup-wo-baru")));
        QVERIFY(klikDialog(QStringLiteral("batalkan-wo")));
        QVERIFY(putarSampai([&] { return dialog() == nullptr; }));
        QCOMPARE(jurnal_ragu::jumlahRagu(), 1);
        QVERIFY(u.log(jalurSelesai).isEmpty());

        mulaiLagi();
        if (!halaman)
            for (int i = 0; i < 2; ++i)
                tunggu(jurnal_ragu::periksaSemua());
        QVERIFY(buka());
        QVERIFY(putarSampai([&] {
            return *status == "done" && !anak(QStringLiteral("aksi-lain"), baris("BKG-0012")) &&
                   LayananUji::sepi();
        }));
        QVERIFY(!anak(QStringLiteral("wo-dibuat"), baris("BKG-0012")));
        QCOMPARE(u.log(jalurSelesai).size(), 1);
        QCOMPARE(jumlahPost(QStringLiteral("/work-orders")), 1);
        QVERIFY(jurnal_ragu::milikCabang().isEmpty());
        QVERIFY(booking_api::woBelumDitandai().isEmpty());
        QTest::mouseClick(anak<QAbstractButton>(QStringLiteral("muat-ulang")), Qt::LeftButton);
        QVERIFY(
            putarSampai([&] { return anak(QStringLiteral("muat-ulang")) && LayananUji::sepi(); }));
        QCOMPARE(u.log(jalurSelesai).size(), 1);
    }

    // A work order journalled without its booking, as the earlier version wrote it, still
    // settles when the page loads: found, it leaves the journal and says so; the booking, which
    // it does not name, is left as it is, with "Buat WO".
    void woTanpaBookingDiJurnal() {
        auto wo = std::make_shared<std::optional<QJsonObject>>();
        ruteWoHilang(wo);
        const IsiBuatWo isi{.baris = {{.nama = QStringLiteral("Ganti oli"),
                                       .jenis = JenisItem::jasa,
                                       .harga = 50000,
                                       .id = 1}},
                            .keluhan = QStringLiteral("Servis"),
                            .kendaraan = master_wo_api::objekKendaraan(
                                QStringLiteral("B 1 A"), JenisUnit::mobil, QStringLiteral("Toyota"),
                                QStringLiteral("Avanza"), std::nullopt),
                            .idKendaraan = 9,
                            .idMekanik = 21,
                            .odometer = 45000,
                            .pelanggan = master_wo_api::objekPelanggan(QStringLiteral("Sari"),
                                                                       QString(), std::nullopt)};
        const kiriman::Jurnal<IsiBuatWo, WorkOrder> jurnal = master_wo_api::jurnalBuatWo();
        QJsonObject lama = jurnal.keJson(isi);
        lama.remove(QStringLiteral("booking"));
        *wo = woDariBadan(master_wo_api::susunBadanBuatWo(isi).teks());
        sesi::penggunaAktif().setel(pengguna(std::nullopt));
        jurnal_ragu::catat(jurnal.jenis, lama, dinihari, jurnal.ringkas(isi));
        mulaiLagi();

        QVERIFY(buka());
        QVERIFY(putarSampai([&] {
            return teksNotis(QStringLiteral("notis-judul")) ==
                   "Work order B 1 A \u00b7 Servis sudah tercatat sebagai WO-0077.";
        }));
        QVERIFY(
            putarSampai([&] { return anak(QStringLiteral("muat-ulang")) && LayananUji::sepi(); }));
        QVERIFY(jurnal_ragu::milikCabang().isEmpty());
        QVERIFY(u.log(QStringLiteral("/bookings/12/done")).isEmpty());
        QCOMPARE(jumlahPost(QStringLiteral("/work-orders")), 0);
        QVERIFY(anak(QStringLiteral("buat-wo"), baris("BKG-0012")));
    }

    // Closing the new-work-order dialog without a work order changes nothing.
    void buatWoBatal() {
        ruteWoBaru(u);
        QVERIFY(buka());
        QTest::mouseClick(anak<QAbstractButton>(QStringLiteral("buat-wo"), baris("BKG-0012")),
                          Qt::LeftButton);
        QVERIFY(putarSampai([&] { return dialog() != nullptr; }));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        // The booking's plate counts as input: leaving asks first.
        QVERIFY(klikDialog(QStringLiteral("batalkan-wo")));
        QVERIFY(putarSampai([&] { return dialog() == nullptr; }));
        QVERIFY(u.log(QStringLiteral("/bookings/12/done")).isEmpty());
        QCOMPARE(jumlahGet(), 1);
    }

    // A first load that fails says so with "Coba lagi": no empty table's invitation, no
    // count of 0.
    void muatPertamaGagal() {
        u.rute("GET", jalurBooking,
               Jawaban::galat(500, QStringLiteral("x"), QStringLiteral("Server sibuk.")));
        sesi::penggunaAktif().setel(pengguna(std::nullopt));
        jendela = std::make_unique<QWidget>();
        jendela->resize(1366, 800);
        layar = new BookingDesktop(pengguna(std::nullopt), jendela.get());
        layar->resize(1366, 800);
        jendela->show();
        QVERIFY(QTest::qWaitForWindowExposed(jendela.get()));
        QVERIFY(putarSampai([&] { return anak(QStringLiteral("teks-galat")) != nullptr; }));
        QCOMPARE(anak<QLabel>(QStringLiteral("teks-galat"))->text(),
                 QStringLiteral("Server sibuk."));
        QVERIFY(!anak(QStringLiteral("daftar-kosong")));
        QVERIFY(!anak(QStringLiteral("teks-basi")));
        QCOMPARE(anak<QLabel>(QStringLiteral("jumlah-terjadwal"))->text(),
                 QStringLiteral("\u2013 terjadwal"));
        QCOMPARE(anak<QAbstractButton>(QStringLiteral("status-semua"))->text(),
                 QStringLiteral("Semua"));
        u.rute("GET", jalurBooking, Jawaban::data(halaman));
        QTest::mouseClick(anak<QAbstractButton>(QStringLiteral("coba-lagi")), Qt::LeftButton);
        QVERIFY(putarSampai([&] { return baris(QStringLiteral("BKG-0012")) != nullptr; }));
        QVERIFY(!anak(QStringLiteral("spanduk-galat")));
        QCOMPARE(anak<QLabel>(QStringLiteral("jumlah-terjadwal"))->text(),
                 QStringLiteral("1 terjadwal"));
    }

    // A failed reload keeps the rows under the banner, which says they may be old.
    void muatGagal() {
        QVERIFY(buka());
        u.rute("GET", jalurBooking,
               Jawaban::galat(500, QStringLiteral("x"), QStringLiteral("Server sibuk.")));
        QTest::mouseClick(anak<QAbstractButton>(QStringLiteral("muat-ulang")), Qt::LeftButton);
        QVERIFY(putarSampai([&] { return anak(QStringLiteral("spanduk-galat")) != nullptr; }));
        QCOMPARE(anak<QLabel>(QStringLiteral("teks-galat"))->text(),
                 QStringLiteral("Server sibuk."));
        QCOMPARE(anak<QLabel>(QStringLiteral("teks-basi"))->text(),
                 QStringLiteral("Data yang tampil mungkin sudah lama."));
        QVERIFY(baris(QStringLiteral("BKG-0012")));
        u.rute("GET", jalurBooking, Jawaban::data(halaman));
        QTest::mouseClick(anak<QAbstractButton>(QStringLiteral("coba-lagi")), Qt::LeftButton);
        QVERIFY(putarSampai(
            [&] { return anak(QStringLiteral("spanduk-galat")) == nullptr && jumlahGet() == 3; }));
    }

    // A reload that gets no reply says so under an offline pill; the next request the server
    // answers turns the pill "Online" and loads the page again.
    void tersambungLagi() {
        QVERIFY(buka());
        const QByteArray empat = QByteArray(halaman).replace("\"scheduled\":1", "\"scheduled\":4");
        ujiTersambungLagi(
            u, {.jalur = jalurBooking,
                .berhasil = Jawaban::data(empat),
                .muat = [&] { klikTombol(layar, QStringLiteral("muat-ulang")); },
                .teksGalat = [&] { return teksAtauKosong(layar, "teks-galat"); },
                .dimuatLagi = [&] { return teksLabel(layar, "jumlah-terjadwal") == "4 terjadwal"; }});
    }
};

QTEST_MAIN(UjiBookingDesktop)
#include "booking_desktop_test.moc"
