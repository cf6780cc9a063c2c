// The booking reader, the list query and its page, the new-booking body, the status
// changes, the reschedule and the slot check, against the loopback server through the
// global API client.

#include "data/api/booking_api.h"
#include "support/baca_uji.h"
#include "support/layanan_uji.h"
#include "utils/json_baca.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

using namespace uji;

// Checks each booking call from two sides: the request it sends and what it makes of the reply. A
// typical case registers a reply with u.rute, waits for a bookingRepo() call with tunggu, then
// compares the result or the logged request, and the log is cleared before each case. Replies are
// built from one smallest booking, so a data row states just what differs from it. The
// declarations below let the data tables carry these types through QFETCH.
Q_DECLARE_METATYPE(Booking)
Q_DECLARE_METATYPE(FormBooking)
Q_DECLARE_METATYPE(KpiBooking)
Q_DECLARE_METATYPE(std::optional<QDate>)
Q_DECLARE_METATYPE(std::optional<StatusBooking>)
Q_DECLARE_METATYPE(std::optional<qint64>)
Q_DECLARE_METATYPE(std::optional<QString>)

namespace {

const QString jalurDaftar = QStringLiteral("/bookings");
const QString jalurSlot = QStringLiteral("/bookings/slot");

// Text that does not parse, or is not an object, gives an empty object and no error. Comparing
// objects made here leaves member order and spacing out of the comparison, but a missing member
// and a null one still differ.
QJsonObject objekDari(const QByteArray &json) {
    return QJsonDocument::fromJson(json).object();
}

QByteArray json(const QJsonObject &o) {
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}

// The smallest readable booking with the given members added or replaced.
QJsonObject bookingJson(const QByteArray &tambahan = "{}") {
    // These three members are the ones a booking cannot do without; dasar() holds the same values,
    // so the two must change together.
    QJsonObject o = objekDari(R"({"id":7,"code":"BKG-0007","date":"2026-08-05"})");
    const QJsonObject t = objekDari(tambahan);
    // insert() replaces a member that is already there, so an added "date" would win over the one
    // above.
    for (auto it = t.begin(); it != t.end(); ++it)
        o.insert(it.key(), it.value());
    return o;
}

// The total of 31, page 2 and size 10 fit neither the single row nor the request for page 1 of 25,
// so a case can tell that they come from the reply. kpi is pasted in as raw JSON and must be valid
// by itself.
QByteArray halamanJson(const QJsonObject &baris, const QByteArray &kpi = "null") {
    return R"({"rows":[)" + json(baris) + R"(],"total":31,"page":2,"page_size":10,"kpi":)" + kpi +
           "}";
}

// What the reader must give for bookingJson() with nothing added: the members not named here stay
// at their defaults.
Booking dasar() {
    return {.id = 7, .kode = QStringLiteral("BKG-0007"), .tanggal = QDate(2026, 8, 5)};
}

} // namespace

class UjiBookingApi : public QObject {
    Q_OBJECT
    LayananUji u;

    // Asks for the first page without filters. A reading error comes out of tunggu as an
    // exception, which bacaGagal relies on.
    HalamanBooking daftarSatuHalaman() {
        return tunggu(
            booking_api::bookingRepo()->daftar(std::nullopt, 1, {}, std::nullopt, std::nullopt, 25));
    }

private Q_SLOTS:
    void initTestCase() {
        // Checked ahead of the service setup; if initTestCase fails, Qt Test runs none of the
        // cases.
        QVERIFY(zonaWaktu);
        u.pasang(QStringLiteral("Brenvik POS uji booking_api"));
    }

    void init() { u.server.bersihkanLog(); }

    void tgl() {
        // Month and day are padded to two digits: 5 August becomes 08-05.
        QCOMPARE(booking_api::tgl(QDate(2025, 8, 5)), QStringLiteral("2025-08-05"));
        QCOMPARE(booking_api::tgl(QDate(2026, 12, 31)), QStringLiteral("2026-12-31"));
    }

    void bacaBooking_data() {
        QTest::addColumn<QByteArray>("tambahan");
        QTest::addColumn<Booking>("harap");
        QTest::newRow("minimal") << QByteArray("{}") << dasar();
        Booking lengkap = dasar();
        lengkap.jam = QStringLiteral("09:30");
        lengkap.status = StatusBooking::tidakHadir;
        lengkap.plat = QStringLiteral("B 1874 KRV");
        lengkap.kendaraan = QStringLiteral("Morvane Gemala");
        lengkap.namaPelanggan = QStringLiteral("Hendra");
        lengkap.telepon = QStringLiteral("0812");
        lengkap.keluhan = QStringLiteral("Servis");
        lengkap.catatan = QStringLiteral("Telepon dulu");
        // Brand and model come as two members and are joined with a space into one vehicle text;
        // name and phone are lifted out of the customer object.
        QTest::newRow("lengkap") << QByteArray(
            R"({"time":"09:30","status":"no_show","plate":"B 1874 KRV",
                "vehicle":{"brand":"Morvane","model":"Gemala"},
                "customer":{"name":"Hendra","phone":"0812"},
                "complaint":"Servis","note":"Telepon dulu"})") << lengkap;
        // An unknown status word does not make the booking unreadable; the status stays at its
        // default.
        QTest::newRow("status tak dikenal") << QByteArray(R"({"status":"Done"})") << dasar();
        // For these members null means the same as absent.
        QTest::newRow("semua null") << QByteArray(
            R"({"time":null,"status":null,"plate":null,"vehicle":null,"customer":null,
                "complaint":null,"note":null})") << dasar();
        Booking model = dasar();
        model.kendaraan = QStringLiteral("Gemala");
        // A brand of "-" counts as no brand, so the model stands alone without a dash or a leading
        // space.
        QTest::newRow("merek strip")
            << QByteArray(R"({"vehicle":{"brand":"-","model":"Gemala"}})") << model;
        // A brand that is a number is ignored, not turned into text, and with an empty model the
        // vehicle stays empty.
        QTest::newRow("merek angka, model kosong")
            << QByteArray(R"({"vehicle":{"brand":12,"model":""}})") << dasar();
        Booking status = dasar();
        status.status = StatusBooking::batal;
        // The status word is "cancelled", while the action sent by ubahStatus is "cancel".
        QTest::newRow("dibatalkan") << QByteArray(R"({"status":"cancelled"})") << status;
    }
    void bacaBooking() {
        QFETCH(QByteArray, tambahan);
        QFETCH(Booking, harap);
        // The booking travels inside a whole page, so the page reader is exercised along with the
        // booking reader.
        u.rute("GET", jalurDaftar, Jawaban::data(halamanJson(bookingJson(tambahan))));
        const HalamanBooking h = daftarSatuHalaman();
        // Must come before first(), which needs a list that is not empty.
        QCOMPARE(h.halaman.rows.size(), 1);
        QCOMPARE(h.halaman.rows.first(), harap);
    }

    // The day is exactly year-month-day: what Qt's ISO reading would take by its first ten
    // characters is an unreadable booking, not a day.
    void tanggalIso_data() {
        QTest::addColumn<QString>("tanggal");
        QTest::addColumn<QDate>("harap"); // invalid: refused
        QTest::newRow("ISO") << "2025-08-05" << QDate(2025, 8, 5);
        QTest::newRow("berekor") << "2025-08-05x" << QDate();
        QTest::newRow("spasi di belakang") << "2025-08-05 " << QDate();
        QTest::newRow("garis miring") << "2025/08/05" << QDate();
        QTest::newRow("tanggal dan jam") << "2025-08-05T09:30:00" << QDate();
        // The shape is right but February has no 30th, so the shape alone is not enough.
        QTest::newRow("hari tak ada") << "2025-02-30" << QDate();
    }
    void tanggalIso() {
        QFETCH(QString, tanggal);
        QFETCH(QDate, harap);
        QJsonObject o = bookingJson();
        // Replaces the valid day that bookingJson() brings.
        o.insert(QStringLiteral("date"), tanggal);
        // An invalid QDate in the table stands for a refusal, which is an exception and not a
        // booking without a day.
        if (harap.isValid())
            QCOMPARE(Booking::dariJson(o).tanggal, harap);
        else
            QVERIFY_THROWS_EXCEPTION(GalatBaca, Booking::dariJson(o));
    }

    // A page with a booking the reader refuses fails as unreadable, not as rows of zeros.
    void bacaGagal_data() {
        QTest::addColumn<QByteArray>("data");
        QTest::newRow("tanpa id") << halamanJson(objekDari(R"({"code":"B","date":"2026-08-05"})"));
        // The code must be text; a number is not converted, unlike the plate in the slot check.
        QTest::newRow("code angka")
            << halamanJson(objekDari(R"({"id":1,"code":5,"date":"2026-08-05"})"));
        QTest::newRow("tanggal bukan ISO")
            << halamanJson(objekDari(R"({"id":1,"code":"B","date":"05/08/2026"})"));
        // The rows are fine, being empty, but a page without its total cannot be read either.
        QTest::newRow("tanpa total") << QByteArray(R"({"rows":[],"page":1,"page_size":25})");
        QTest::newRow("data bukan objek") << QByteArray("[]");
    }
    void bacaGagal() {
        QFETCH(QByteArray, data);
        u.rute("GET", jalurDaftar, Jawaban::data(data));
        QVERIFY_THROWS_EXCEPTION(GalatBaca, daftarSatuHalaman());
    }

    void kpi_data() {
        QTest::addColumn<QByteArray>("kpi");
        QTest::addColumn<KpiBooking>("harap");
        // Without key figures the page is still read, and the figures are all zero.
        QTest::newRow("tanpa kpi") << QByteArray("null") << KpiBooking{};
        // 9.8 is cut to 9, not rounded to 10; a null "done" and an absent "no_show" both give 0.
        QTest::newRow("tanpa no_show")
            << QByteArray(R"({"total":9.8,"scheduled":5,"done":null})")
            << KpiBooking{.total = 9, .terjadwal = 5};
        // The unnamed values follow the order total, scheduled, done, not shown up.
        QTest::newRow("lengkap") << QByteArray(R"({"total":9,"scheduled":5,"done":2,"no_show":1})")
                                 << KpiBooking{9, 5, 2, 1};
    }
    void kpi() {
        QFETCH(QByteArray, kpi);
        QFETCH(KpiBooking, harap);
        u.rute("GET", jalurDaftar, Jawaban::data(halamanJson(bookingJson(), kpi)));
        const HalamanBooking h = daftarSatuHalaman();
        QCOMPARE(h.kpi, harap);
        // The reply holds one row, so 31 can only be the server's own total, and 10 its own page
        // size and not the 25 asked for.
        QCOMPARE(h.halaman.total, 31);
        QCOMPARE(h.halaman.ukuranHalaman, 10);
    }

    void kueriDaftar_data() {
        QTest::addColumn<std::optional<QDate>>("dari");
        QTest::addColumn<int>("halaman");
        QTest::addColumn<QString>("cari");
        QTest::addColumn<std::optional<QDate>>("sampai");
        QTest::addColumn<std::optional<StatusBooking>>("status");
        QTest::addColumn<int>("ukuran");
        QTest::addColumn<QString>("kueri");
        const std::optional<QDate> tanpa;
        QTest::newRow("tanpa saringan")
            << tanpa << 1 << QString() << tanpa << std::optional<StatusBooking>() << 25
            << "page=1&page_size=25";
        // Trimming leaves nothing, so no "q" is sent at all, just as for an empty search.
        QTest::newRow("cari spasi saja")
            << tanpa << 1 << QStringLiteral("   ") << tanpa << std::optional<StatusBooking>() << 25
            << "page=1&page_size=25";
        // The search is trimmed, its inner space becomes a plus and its ampersand %26; a bare
        // ampersand would end the search text and start another parameter. The query is compared
        // as text, so the order of its members counts as well.
        QTest::newRow("semua anggota")
            << std::optional(QDate(2025, 8, 5)) << 3 << QStringLiteral(" b 12&x ")
            << std::optional(QDate(2025, 8, 12)) << std::optional<StatusBooking>(StatusBooking::tidakHadir)
            << 50
            << "q=b+12%26x&status=no_show&date_from=2025-08-05&date_to=2025-08-12&page=3&page_size=50";
        // Filters that are not set are left out instead of being sent empty.
        QTest::newRow("hanya dibatalkan")
            << tanpa << 2 << QString() << tanpa
            << std::optional<StatusBooking>(StatusBooking::batal) << 10
            << "status=cancelled&page=2&page_size=10";
    }
    void kueriDaftar() {
        QFETCH(std::optional<QDate>, dari);
        QFETCH(int, halaman);
        QFETCH(QString, cari);
        QFETCH(std::optional<QDate>, sampai);
        QFETCH(std::optional<StatusBooking>, status);
        QFETCH(int, ukuran);
        QFETCH(QString, kueri);
        // An empty page is enough here, since this case looks at the request alone.
        u.rute("GET", jalurDaftar, Jawaban::data(R"({"rows":[],"total":0,"page":1,"page_size":25})"));
        tunggu(booking_api::bookingRepo()->daftar(dari, halaman, cari, sampai, status, ukuran));
        QCOMPARE(u.satu(jalurDaftar).kueri, kueri);
    }

    void buat_data() {
        QTest::addColumn<FormBooking>("form");
        QTest::addColumn<QByteArray>("badan");
        // Most texts carry spaces at an end, so the expected bodies show that they are trimmed. No
        // kind is set, and the default one is sent as "motor".
        const FormBooking dasarForm{.tanggal = QDate(2026, 8, 5),
                                    .keluhan = QStringLiteral(" Servis "),
                                    .catatan = QStringLiteral(" "),
                                    .plat = QStringLiteral(" b 12 x "),
                                    .merek = QStringLiteral("Zephra "),
                                    .model = QStringLiteral(" Kilas"),
                                    .namaPelanggan = QStringLiteral(" Sari "),
                                    .telepon = QStringLiteral("0812 ")};
        FormBooking dikenal = dasarForm;
        dikenal.jam = QStringLiteral("09:05");
        // A vehicle id makes the body carry "vehicle_id" alone: the plate, brand and customer
        // still in the form are not sent.
        dikenal.idKendaraan = 41;
        QTest::newRow("kendaraan dikenal") << dikenal << QByteArray(
            R"({"date":"2026-08-05","time":"09:05","complaint":"Servis","note":"","vehicle_id":41})");
        // Hour, year and tier are left out when unset, while the note of a single space is still
        // sent, as an empty text.
        QTest::newRow("kendaraan baru tanpa tahun dan tier") << dasarForm << QByteArray(
            R"({"date":"2026-08-05","complaint":"Servis","note":"",
                "vehicle":{"plate":"b 12 x","kind":"motor","brand":"Zephra","model":"Kilas"},
                "customer":{"name":"Sari","phone":"0812"}})");
        // The year belongs inside "vehicle" and the tier inside "customer", each added only when
        // set.
        FormBooking lengkap = dasarForm;
        lengkap.jenis = JenisUnit::mobil;
        lengkap.tahun = 2021;
        lengkap.idTier = 3;
        QTest::newRow("kendaraan baru lengkap") << lengkap << QByteArray(
            R"({"date":"2026-08-05","complaint":"Servis","note":"",
                "vehicle":{"plate":"b 12 x","kind":"mobil","brand":"Zephra","model":"Kilas","year":2021},
                "customer":{"name":"Sari","phone":"0812","tier_id":3}})");
    }
    void buat() {
        QFETCH(FormBooking, form);
        QFETCH(QByteArray, badan);
        u.rute("POST", jalurDaftar, Jawaban::data(R"({"code":"BKG-0031","id":31})"));
        // The result is the code from the reply; the id beside it is not returned.
        QCOMPARE(tunggu(booking_api::bookingRepo()->buat(form)), QStringLiteral("BKG-0031"));
        const PermintaanTercatat p = u.satu(jalurDaftar);
        QCOMPARE(p.metode, QByteArray("POST"));
        // Compared as objects, so member order is free, but an extra or missing member fails the
        // row.
        QCOMPARE(QJsonDocument::fromJson(p.badan).object(), objekDari(badan));
    }

    void buatBalasanTanpaKode() {
        // The booking may have been made, but without a code there is nothing to return, so the
        // call fails as unreadable instead of giving an empty code.
        u.rute("POST", jalurDaftar, Jawaban::data(R"({"id":31})"));
        QVERIFY_THROWS_EXCEPTION(GalatBaca, tunggu(booking_api::bookingRepo()->buat({})));
    }

    void ubahStatus_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("kata");
        // These are action words for the path, not the status words used in lists: "cancel"
        // against "cancelled", and "no-show" with a hyphen against "no_show".
        QTest::newRow("selesai") << int(StatusBooking::selesai) << "done";
        QTest::newRow("batal") << int(StatusBooking::batal) << "cancel";
        QTest::newRow("tidak hadir") << int(StatusBooking::tidakHadir) << "no-show";
    }
    void ubahStatus() {
        QFETCH(int, status);
        QFETCH(QString, kata);
        const QString jalur = QStringLiteral("/bookings/12/") + kata;
        u.rute("POST", jalur, Jawaban::data("null"));
        // The table carries the status as an int, so it is turned back into the enum here.
        tunggu(booking_api::bookingRepo()->ubahStatus(12, StatusBooking::Nilai(status)));
        // The path says everything, yet the body is still an empty JSON object and not zero bytes.
        QCOMPARE(u.satu(jalur).badan, QByteArray("{}"));
    }

    void ubahStatusKeTerjadwalDitolak() {
        try {
            // Going back to scheduled has no action on the server, so this is refused as a wrong
            // argument and not as an API error.
            tunggu(booking_api::bookingRepo()->ubahStatus(12, StatusBooking::terjadwal));
            QFAIL("tidak ditolak");
        } catch (const std::invalid_argument &e) {
            QCOMPARE(QString::fromUtf8(e.what()), QStringLiteral("Tidak ada aksi ke terjadwal"));
        }
        // The empty log proves that the refusal comes before any request is sent.
        QCOMPARE(u.server.log().size(), 0);
    }

    void ubahJadwal_data() {
        QTest::addColumn<std::optional<QString>>("jam");
        QTest::addColumn<QByteArray>("badan");
        // The member names differ from those of a new booking: booking_date, booking_time and
        // complaint_text, with "note" alone the same.
        QTest::newRow("dengan jam") << std::optional<QString>(QStringLiteral("14:30")) << QByteArray(
            R"({"booking_date":"2026-01-09","booking_time":"14:30","complaint_text":"Rem","note":"Ok"})");
        // A missing hour is sent as an empty text, whereas a new booking leaves the member out.
        QTest::newRow("tanpa jam") << std::optional<QString>() << QByteArray(
            R"({"booking_date":"2026-01-09","booking_time":"","complaint_text":"Rem","note":"Ok"})");
    }
    void ubahJadwal() {
        QFETCH(std::optional<QString>, jam);
        QFETCH(QByteArray, badan);
        u.rute("PUT", QStringLiteral("/bookings/12"), Jawaban::data("null"));
        // Note and complaint are both texts, on either side of the hour. Swapping them would still
        // compile; the differing values "Ok" and "Rem" expose it.
        tunggu(booking_api::bookingRepo()->ubahJadwal(12, QStringLiteral(" Ok "), jam,
                                                      QStringLiteral("Rem "), QDate(2026, 1, 9)));
        const PermintaanTercatat p = u.satu(QStringLiteral("/bookings/12"));
        QCOMPARE(p.metode, QByteArray("PUT"));
        QCOMPARE(QJsonDocument::fromJson(p.badan).object(), objekDari(badan));
    }

    void cekJamSama_data() {
        QTest::addColumn<std::optional<qint64>>("kecuali");
        QTest::addColumn<QString>("kueri");
        // The colon in the hour is sent as it is, not escaped.
        QTest::newRow("tanpa pengecualian") << std::optional<qint64>() << "date=2026-08-05&time=09:00";
        // A booking being moved would otherwise clash with itself, so its own id goes along as
        // exclude_id.
        QTest::newRow("kecuali booking sendiri")
            << std::optional<qint64>(12) << "date=2026-08-05&time=09:00&exclude_id=12";
    }
    void cekJamSama() {
        QFETCH(std::optional<qint64>, kecuali);
        QFETCH(QString, kueri);
        // The second and third rows have no customer, which the reader must accept, since a clash
        // is known by its plate alone.
        u.rute("GET", jalurSlot, Jawaban::data(R"({"rows":[
            {"code":"BKG-1","plate":"B 1 A","customer":"Sari"},
            {"code":"BKG-2","plate":null},{"code":"BKG-3","plate":77}]})"));
        const QList<BentrokJam> hasil = tunggu(booking_api::bookingRepo()->cekJamSama(
            QDate(2026, 8, 5), QStringLiteral("09:00"), kecuali));
        // A null plate becomes an empty text and the number 77 becomes "77". A row is kept even
        // without a plate, because the hour is still taken.
        QCOMPARE(hasil, (QList<BentrokJam>{{QStringLiteral("B 1 A")}, {QString()}, {QStringLiteral("77")}}));
        QCOMPARE(u.satu(jalurSlot).kueri, kueri);
    }

    void cekJamTanpaBaris() {
        // Null rows mean that nobody holds the hour; this is not a reading error.
        u.rute("GET", jalurSlot, Jawaban::data(R"({"rows":null})"));
        QVERIFY(tunggu(booking_api::bookingRepo()->cekJamSama(QDate(2026, 8, 5),
                                                              QStringLiteral("09:00"), {}))
                    .isEmpty());
    }

    // After a lost reply: only a scheduled booking that holds what the attempt sent (its
    // vehicle by plate key, day, hour and texts) is offered; bookings carry no time of
    // making, so even that one is offered, never taken. Another booking of the vehicle that
    // day is not the attempt's and is not offered at all.
    void periksaBaru_data() {
        QTest::addColumn<QByteArray>("rows");
        QTest::addColumn<QString>("tawaran"); // none: nothing of it
        QTest::newRow("tidak ada") << QByteArray("[]") << QString();
        // The sought plate is the beginning of this one, so a text search could return it;
        // comparing whole plates must rule it out.
        QTest::newRow("plat lain")
            << QByteArray(R"([{"id":8,"code":"BKG-0008","date":"2026-08-05","time":"10:00",
                               "plate":"B 1874 KRVA","complaint":"Servis"}])")
            << QString();
        // Plate and day match in spite of the different spelling, but hour and complaint do not.
        QTest::newRow("jam dan keluhan lain")
            << QByteArray(R"([{"id":1,"code":"BKG-0001","date":"2026-08-05","time":"09:00",
                               "plate":"b1874krv","complaint":"Ganti aki"}])")
            << QString();
        // Everything but the day matches, so the day of the row itself is checked even though the
        // query already limits it.
        QTest::newRow("hari lain")
            << QByteArray(R"([{"id":8,"code":"BKG-0008","date":"2026-08-06","time":"10:00",
                               "plate":"B 1874 KRV","complaint":"Servis"}])")
            << QString();
        // The first row is the same vehicle on the same day at 14:00 and must be passed over. The
        // second matches although its plate is written "b1874krv", without spaces or capitals.
        QTest::newRow("isinya di antara yang lain")
            << QByteArray(R"([{"id":8,"code":"BKG-0008","date":"2026-08-05","time":"14:00",
                               "plate":"B 1874 KRV"},
                              {"id":9,"code":"BKG-0009","date":"2026-08-05","time":"10:00",
                               "plate":"b1874krv","complaint":"Servis"}])")
            << "BKG-0009";
    }
    void periksaBaru() {
        QFETCH(QByteArray, rows);
        QFETCH(QString, tawaran);
        u.rute("GET", jalurDaftar,
               Jawaban::data(R"({"rows":)" + rows + R"(,"total":2,"page":1,"page_size":25})"));
        // The complaint has spaces around it while the server's rows hold "Servis", so the
        // comparison must use the text as it was sent. The plate is filled in beside the vehicle
        // id because the search goes by plate.
        const FormBooking f{.tanggal = QDate(2026, 8, 5),
                            .jam = QStringLiteral("10:00"),
                            .keluhan = QStringLiteral(" Servis "),
                            .idKendaraan = 41,
                            .plat = QStringLiteral("B 1874 KRV")};
        const kiriman::HasilPeriksa<Booking> h =
            tunggu(booking_api::periksaBaru({QDateTime::currentDateTime(), f}, f));
        // A match is reported as mungkin, a possible one, and otherwise the finding is tidakAda.
        // The casts to int let QCOMPARE print the values.
        QCOMPARE(int(h.temuan),
                 int(tawaran.isEmpty() ? kiriman::Temuan::tidakAda : kiriman::Temuan::mungkin));
        // Without a finding there may be no record, so its code is read only after that check.
        QCOMPARE(h.rekaman ? h.rekaman->kode : QString(), tawaran);
        // The search is narrowed to the plate, the scheduled status and that single day, with both
        // date limits equal.
        QCOMPARE(u.satu(jalurDaftar).kueri,
                 QStringLiteral("q=B+1874+KRV&status=scheduled&date_from=2026-08-05&"
                                "date_to=2026-08-05&page=1&page_size=25"));
    }

    // The journal keeps the form whole, a chosen vehicle's texts with it; what this version
    // cannot read stays unread.
    void jurnalBolakBalik() {
        const kiriman::Jurnal<FormBooking, Booking> j = booking_api::jurnalBaru();
        QCOMPARE(j.jenis, QStringLiteral("booking"));
        // Holds an id and the vehicle's texts together. A request would send the id alone, so this
        // form shows that the journal does not drop the rest.
        const FormBooking dikenal{.tanggal = QDate(2026, 12, 18),
                                  .jam = QStringLiteral("09:00"),
                                  .keluhan = QStringLiteral(" Servis "),
                                  .idKendaraan = 41,
                                  .plat = QStringLiteral("B 1234 CD"),
                                  .jenis = JenisUnit::mobil,
                                  .merek = QStringLiteral("Morvane"),
                                  .model = QStringLiteral("Gemala"),
                                  .namaPelanggan = QStringLiteral("Hendra"),
                                  .telepon = QStringLiteral("0812")};
        // The opposite case: no id and no hour, with year and tier set. The space at the end of
        // the plate must survive the journal as typed.
        const FormBooking baru{.tanggal = QDate(2026, 12, 18),
                               .catatan = QStringLiteral("Pagi"),
                               .plat = QStringLiteral("d 77 kl "),
                               .tahun = 2020,
                               .namaPelanggan = QStringLiteral("Sinta"),
                               .idTier = 4};
        for (const FormBooking &f : {dikenal, baru}) {
            // The form goes through JSON text and back, not just through an object in memory, so a
            // value that text cannot carry would show up.
            const QJsonObject json =
                QJsonDocument::fromJson(QJsonDocument(j.keJson(f)).toJson()).object();
            QCOMPARE(j.dariJson(json), std::optional<FormBooking>(f));
        }
        // The summary gives day and month without the year, and the hour only when there is one.
        QCOMPARE(j.ringkas(dikenal), QStringLiteral("Booking B 1234 CD \u00b7 18/12 09:00"));
        // Here the plate is shown trimmed, although the journal keeps its trailing space.
        QCOMPARE(j.ringkas(baru), QStringLiteral("Booking d 77 kl \u00b7 18/12"));
        QJsonObject rusak = j.keJson(baru);
        // Replaces the stored day with one in another notation; the whole form is then given up as
        // an empty optional, with no exception and no form without a day.
        rusak.insert("date", "18/12/2026");
        QVERIFY(!j.dariJson(rusak));
    }

    // The server's refusal reaches the caller unchanged.
    void penolakanDiteruskan() {
        u.rute("POST", QStringLiteral("/bookings/12/done"),
               Jawaban::galat(409, QStringLiteral("booking_final"),
                              QStringLiteral("Booking sudah dilayani.")));
        // The action has no result to inspect, so the refusal is caught as the exception itself,
        // and both the status and the server's sentence must come through.
        const ApiException e = galatApi(booking_api::bookingRepo()->ubahStatus(12, StatusBooking::selesai));
        QCOMPARE(e.status, 409);
        QCOMPARE(e.message, QStringLiteral("Booking sudah dilayani."));
    }
};

QTEST_GUILESS_MAIN(UjiBookingApi)
#include "booking_api_test.moc"
