#include "screens/booking/dialog_booking.h"
#include "services/api_klien.h"
#include "utils/json_baca.h"

#include <QTest>

class UjiDialogBooking : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Only a missing reply reads as no connection; an unreadable one says so.
    void pesanGalat_data() {
        QTest::addColumn<int>("jenis");
        QTest::addColumn<QString>("pesan");
        QTest::newRow("tanpa balasan") << 0 << "Tidak ada koneksi ke server.";
        QTest::newRow("balasan tak terbaca")
            << 1 << "Data dari server tidak dapat dibaca. Perbarui aplikasi.";
        QTest::newRow("ditolak server") << 2 << "Slot sudah penuh.";
        QTest::newRow("status 0 lain") << 3 << "Data shift belum termuat.";
        QTest::newRow("pembaca menolak")
            << 4 << "Data dari server tidak dapat dibaca. Perbarui aplikasi.";
        QTest::newRow("lainnya") << 5 << "Terjadi kesalahan. Coba lagi.";
    }
    void pesanGalat() {
        QFETCH(int, jenis);
        QFETCH(QString, pesan);
        std::exception_ptr galat;
        try {
            switch (jenis) {
            case 0: throw ApiException(0, "jaringan", "Tidak bisa terhubung ke server: x");
            case 1: throw ApiException::tidakDikenal();
            case 2: throw ApiException(422, "slot_penuh", "Slot sudah penuh.");
            case 3: throw ApiException(0, "shift_belum_termuat", "Data shift belum termuat.");
            case 4: throw GalatBaca(QStringLiteral("code bukan teks"));
            default: throw std::runtime_error("lain");
            }
        } catch (...) {
            galat = std::current_exception();
        }
        QCOMPARE(dialog_booking::pesanGalatBooking(galat), pesan);
    }
};

QTEST_GUILESS_MAIN(UjiDialogBooking)
#include "dialog_booking_test.moc"
