// The booking dialog in design mode (no API client), on the sample bookings and tiers: the
// search results and the tier drop-down laid out whole, a new vehicle with the three sample
// tiers and the slot warning of the sample list, then a reschedule whose slot check leaves
// the booking itself out.

#include "screens/booking/dialog_booking.h"
#include "screens/booking/hasil_dialog.h"
#include "support/tunggu.h"
#include "support/widget_uji.h"
#include "theme/app_theme.h"
#include "theme/pilihan_masukan.h"
#include "widgets/dialog_standar.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTimeEdit>
#include <memory>

using namespace uji;

namespace {

const QString teksPeringatan = QStringLiteral(
    "Jam 09:00 sudah ada 1 booking: %1. Tetap boleh disimpan bila bay dan mekanik cukup.");

} // namespace

class UjiDialogBookingDesain : public QObject, DenganJendela {
    Q_OBJECT
    std::shared_ptr<HasilBooking> hasil;

    void buka(std::optional<Booking> ubah = {}) {
        hasil = std::make_shared<HasilBooking>();
        catatHasil(dialog_booking::tampilkanBookingBaru(jendela.get(), std::move(ubah)), hasil);
    }
    // Waits for the button to show (a picker opens on the next turn), then clicks it.
    void klik(const QString &nama) const {
        QVERIFY2(putarSampai([&] { return anak<QAbstractButton>(nama) != nullptr; }),
                 qPrintable(nama));
        DenganJendela::klik(nama);
    }
    void ketik(const QString &nama, const QString &teks) const {
        auto *m = anak<QLineEdit>(nama);
        QVERIFY2(m, qPrintable(nama));
        QTest::keyClicks(m, teks);
    }
    QString peringatan() const {
        return anak(QStringLiteral("peringatan-jam")) ? teks(QStringLiteral("teks-peringatan-jam"))
                                                      : QString();
    }
    void pilihJam(QTime jam) {
        klik(QStringLiteral("pilih-jam"));
        QVERIFY(putarSampai([&] { return anak<QTimeEdit>(QStringLiteral("jam")) != nullptr; }));
        anak<QTimeEdit>(QStringLiteral("jam"))->setTime(jam);
        klik(QStringLiteral("pilih"));
    }

private Q_SLOTS:
    void initTestCase() {
        AppTheme::pasang();
        QVERIFY(bukaJendela({1366, 800}));
    }

    void cleanupTestCase() { jendela.reset(); }

    // Every line of a search result shows whole inside its row, and the tier drop-down of a
    // new vehicle has the fields' look.
    void tampilanKendaraan() {
        buka();
        ketik(QStringLiteral("cari-kendaraan"), QStringLiteral("B 1"));
        QVERIFY(putarSampai([&] { return anak(QStringLiteral("kendaraan-1")) != nullptr; }));
        const auto utuh = [&](const QString &nama) {
            QWidget *baris = anak(nama);
            for (const QWidget *bagian : baris->findChildren<QWidget *>())
                if (!baris->rect().contains(bagian->geometry()) ||
                    bagian->height() < bagian->minimumSizeHint().height())
                    return false;
            return true;
        };
        QVERIFY(putarSampai([&] { return utuh("kendaraan-0") && utuh("kendaraan-1"); }));
        klik(QStringLiteral("daftarkan-baru"));
        QVERIFY(qobject_cast<PilihanMasukan *>(anak<QComboBox>(QStringLiteral("tipe-pelanggan"))));
        klik(QStringLiteral("batal"));
        QVERIFY(putarSampai([&] { return hasil->selesai; }));
    }

    // 09:00 today is BKG-0001's hour in the samples; the new booking is BKG-0005.
    void kendaraanBaru() {
        buka();
        klik(QStringLiteral("daftarkan-baru"));
        auto *tipe = anak<QComboBox>(QStringLiteral("tipe-pelanggan"));
        QVERIFY(tipe);
        QCOMPARE(tipe->count(), 3);
        QCOMPARE((QStringList{tipe->itemText(0), tipe->itemText(1), tipe->itemText(2)}),
                 (QStringList{"Umum", "Member", "Fleet"}));
        ketik(QStringLiteral("plat"), QStringLiteral("D 77 ZZ"));
        ketik(QStringLiteral("nama-pelanggan"), QStringLiteral("Sari"));
        pilihJam(QTime(9, 0));
        QVERIFY(putarSampai([&] { return !peringatan().isEmpty(); }));
        QCOMPARE(peringatan(), teksPeringatan.arg(QStringLiteral("B 1874 KRV")));
        klik(QStringLiteral("simpan"));
        QVERIFY(putarSampai([&] { return hasil->selesai; }));
        QCOMPARE(hasil->kode, QStringLiteral("BKG-0005"));
    }

    // BKG-0001 moved within its own hour: only the booking made above shares it.
    void ubahJadwal() {
        const QDate hariIni = QDate::currentDate();
        const HalamanBooking h =
            tunggu(booking_api::bookingRepo()->daftar(hariIni, 1, {}, hariIni, std::nullopt, 25));
        const Booking pertama =
            *std::find_if(h.halaman.rows.begin(), h.halaman.rows.end(),
                          [](const Booking &b) { return b.kode == "BKG-0001"; });
        buka(pertama);
        QVERIFY(putarSampai([&] { return !peringatan().isEmpty(); }));
        QCOMPARE(peringatan(), teksPeringatan.arg(QStringLiteral("D 77 ZZ")));
        klik(QStringLiteral("simpan"));
        QVERIFY(putarSampai([&] { return hasil->selesai; }));
        QCOMPARE(hasil->kode, QStringLiteral("BKG-0001"));
    }
};

QTEST_MAIN(UjiDialogBookingDesain)
#include "dialog_booking_desain_test.moc"
