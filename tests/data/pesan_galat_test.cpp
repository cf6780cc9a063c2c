// The one failure text: only a missing reply reads as no connection, an unreadable one says
// so, the server's own refusal is shown as it wrote it.

#include "data/pesan_galat.h"
#include "services/api_klien.h"
#include "utils/json_baca.h"

#include <QTest>
#include <stdexcept>

class UjiPesanGalat : public QObject {
    Q_OBJECT

private Q_SLOTS:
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
        // The server answered, so it is no lost connection and no error of its own.
        QTest::newRow("sukses tanpa amplop")
            << 6 << "Data dari server tidak dapat dibaca. Perbarui aplikasi.";
    }
    void pesanGalat() {
        QFETCH(int, jenis);
        QFETCH(QString, pesan);
        std::exception_ptr galat;
        try {
            switch (jenis) {
            case 0:
                throw ApiException(0, "jaringan", "Tidak bisa terhubung ke server: x");
            case 1:
                throw ApiException::tidakDikenal();
            case 2:
                throw ApiException(422, "slot_penuh", "Slot sudah penuh.");
            case 3:
                throw ApiException(0, "shift_belum_termuat", "Data shift belum termuat.");
            case 4:
                throw GalatBaca(QStringLiteral("code bukan teks"));
            case 6:
                throw ApiException(200, "respons_tidak_valid", "Terjadi kesalahan (200).");
            default:
                throw std::runtime_error("lain");
            }
        } catch (...) {
            galat = std::current_exception();
        }
        QCOMPARE(pesan_galat::teks(galat), pesan);
    }
};

QTEST_GUILESS_MAIN(UjiPesanGalat)
#include "pesan_galat_test.moc"
