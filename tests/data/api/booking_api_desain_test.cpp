// The sample bookings of design mode (no API client): the lists, the key figures, a new
// booking's code, the status change, the reschedule and the slot check.

#include "data/api/booking_api.h"
#include "support/tunggu.h"

#include <QTest>

using namespace uji;

namespace {

// Checks the sample bookings through the same repository calls that the application uses,
// comparing codes, totals and key figures. The repository keeps what a case changes, so order
// matters: two cases read the untouched samples, then the last one adds, cancels and moves
// bookings. Sample dates follow the current day, which is why the expectations are built from
// hariIni.
QStringList kode(const HalamanBooking &h) {
    QStringList hasil;
    for (const Booking &b : h.halaman.rows)
        hasil.append(b.kode);
    return hasil;
}

// Puts the filters in an order handy for the cases; the repository itself takes start day, page,
// search, end day, status and page size.
HalamanBooking daftar(std::optional<QDate> dari, std::optional<QDate> sampai,
                      std::optional<StatusBooking> status = {}, QString cari = {}, int halaman = 1,
                      int ukuran = 25) {
    return tunggu(booking_api::bookingRepo()->daftar(dari, halaman, cari, sampai, status, ukuran));
}

} // namespace

class UjiBookingApiDesain : public QObject {
    Q_OBJECT
    const QDate hariIni = QDate::currentDate();

private Q_SLOTS:
    // Runs first: a booking made by a later case would join these lists.
    void daftarContoh() {
        const HalamanBooking hari = daftar(hariIni, hariIni);
        QCOMPARE(kode(hari), (QStringList{"BKG-0001", "BKG-0002"}));
        // The figures are total, scheduled, done and not shown up, in that order: two today, both
        // still scheduled.
        QCOMPARE(hari.kpi, (KpiBooking{2, 2, 0, 0}));
        QCOMPARE(hari.halaman.total, 2);

        const HalamanBooking semua = daftar(std::nullopt, std::nullopt);
        QCOMPARE(kode(semua), (QStringList{"BKG-0000", "BKG-0001", "BKG-0002", "BKG-0003"}));
        QCOMPARE(semua.halaman.rows.at(2).tanggal, hariIni);
        QCOMPARE(semua.halaman.rows.at(3).jam, std::nullopt);
        // Four samples split into three scheduled and one done; BKG-0000 is the done one.
        QCOMPARE(semua.kpi, (KpiBooking{4, 3, 1, 0}));
    }

    // The status filter narrows the rows and the total, not the key figures.
    void saringStatusDanHalaman() {
        const HalamanBooking selesai = daftar(std::nullopt, std::nullopt, StatusBooking::selesai);
        QCOMPARE(kode(selesai), QStringList{"BKG-0000"});
        QCOMPARE(selesai.halaman.total, 1);
        QCOMPARE(selesai.kpi.total, 4);

        // With three rows to a page, page two of four bookings holds just the last, while the
        // total still counts all four.
        const HalamanBooking kedua = daftar(std::nullopt, std::nullopt, {}, {}, 2, 3);
        QCOMPARE(kode(kedua), QStringList{"BKG-0003"});
        QCOMPARE(kedua.halaman.total, 4);
        QCOMPARE(kedua.halaman.ukuranHalaman, 3);

        // Spaces around the search text must not count.
        QCOMPARE(kode(daftar(std::nullopt, std::nullopt, {}, QStringLiteral("  RINA "))),
                 QStringList{"BKG-0002"});
    }

    void buatUbahDanSlot() {
        auto repo = booking_api::bookingRepo();
        const QString kodeBaru = tunggu(repo->buat({.tanggal = hariIni,
                                                    .jam = QStringLiteral("09:00"),
                                                    .merek = QStringLiteral("Zephra"),
                                                    .namaPelanggan = QStringLiteral("Sari")}));
        // The samples end at BKG-0003, yet the first new code is 0005, and the calls below use 5
        // as its id.
        QCOMPARE(kodeBaru, QStringLiteral("BKG-0005"));
        // Index 1 puts the new booking after booking 1, which has the same hour, and before
        // BKG-0002.
        const Booking baru = daftar(hariIni, hariIni).halaman.rows.at(1);
        QCOMPARE(baru.kode, kodeBaru);
        // The form gave no plate, so a fixed text stands in its place; the brand alone makes up
        // the vehicle.
        QCOMPARE(baru.plat, QStringLiteral("(kendaraan terpilih)"));
        QCOMPARE(baru.kendaraan, QStringLiteral("Zephra"));

        // Booking 1 and the new one share 09:00 today; each check leaves itself out.
        const QList<BentrokJam> bentrok =
            tunggu(repo->cekJamSama(hariIni, QStringLiteral("09:00"), 5));
        QCOMPARE(bentrok, QList<BentrokJam>{{QStringLiteral("B 1874 KRV")}});
        QCOMPARE(tunggu(repo->cekJamSama(hariIni, QStringLiteral("09:00"), {})).size(), 2);

        // A cancelled booking no longer holds its hour, so the check that found booking 1 above
        // now finds nothing.
        tunggu(repo->ubahStatus(1, StatusBooking::batal));
        QVERIFY(tunggu(repo->cekJamSama(hariIni, QStringLiteral("09:00"), 5)).isEmpty());

        // The order is id, note, hour, complaint, day. Passing no hour clears the earlier 09:00,
        // and both texts are stored trimmed.
        tunggu(repo->ubahJadwal(5, QStringLiteral(" catatan "), std::nullopt,
                                QStringLiteral(" rem "), hariIni.addDays(3)));
        // value(0) gives a default booking if the list is empty, so a failed move shows as a wrong
        // code below.
        const Booking dipindah =
            daftar(hariIni.addDays(3), hariIni.addDays(3)).halaman.rows.value(0);
        QCOMPARE(dipindah.kode, kodeBaru);
        QCOMPARE(dipindah.jam, std::nullopt);
        QCOMPARE(dipindah.keluhan, QStringLiteral("rem"));
        QCOMPARE(dipindah.catatan, QStringLiteral("catatan"));
        // Even an empty form is accepted, and its code follows on from 5.
        QCOMPARE(tunggu(repo->buat({})), QStringLiteral("BKG-0006"));
    }
};

QTEST_GUILESS_MAIN(UjiBookingApiDesain)
#include "booking_api_desain_test.moc"
