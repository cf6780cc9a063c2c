// Design mode (no API client): the history loader does nothing, a void works on
// the shared sales list, a return is refused, and the range still follows today.

#include "data/riwayat_api.h"
#include "data/transaksi_state.h"
#include "services/layanan.h"
#include "support/tunggu.h"
#include "support/uji_api.h"

#include <QTest>

using namespace uji;

namespace {

// Builds a sale of one Oli line at 60000, whose total is that line's price times 1. Status and
// returns keep their defaults, so a test sets those on the result when it needs them.
Transaksi nota(const QString &kode) {
    return {.kode = kode,
            .items = {{.nama = QStringLiteral("Oli"), .harga = 60000, .qty = 1}},
            .total = {.total = 60000}};
}

// Folds the shared list into one text per sale, its code plus B for a voided sale or L for another
// status, so TRX-2B checks order, code and status in one comparison.
QStringList statusDaftar() {
    QStringList hasil;
    for (const Transaksi &t : transaksi_state::daftarTransaksi().nilai())
        hasil << t.kode + QLatin1Char(t.status == StatusTransaksi::batal ? 'B' : 'L');
    return hasil;
}

} // namespace

class UjiRiwayatApiDesain : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QVERIFY(!layanan::api()); }

    // Runs before each test function and each data row, so a void made by one cannot reach the
    // next. TRX-3 already has a return and TRX-4 is already void, the two states a void refuses.
    void init() {
        Transaksi beretur = nota(QStringLiteral("TRX-3"));
        beretur.retur = {{.kode = QStringLiteral("RET-1")}};
        Transaksi batal = nota(QStringLiteral("TRX-4"));
        batal.status = StatusTransaksi::batal;
        transaksi_state::daftarTransaksi().setel(
            {nota(QStringLiteral("TRX-1")), nota(QStringLiteral("TRX-2")), beretur, batal});
    }

    void muatUlangTidakBerbuatApa() {
        // The connections end with this object, so the lambdas, which hold a reference to a local
        // counter, are not called when a later init() writes the list.
        QObject konteks;
        int perubahan = 0;
        for (TeramatiDasar *t : std::initializer_list<TeramatiDasar *>{
                 &riwayat_api::keadaanRiwayat(), &riwayat_api::ringkasanRiwayat(),
                 &transaksi_state::daftarTransaksi()})
            QObject::connect(t, &TeramatiDasar::berubah, &konteks, [&] { ++perubahan; });
        tunggu(riwayat_api::muatUlangRiwayat());
        QCOMPARE(perubahan, 0);
        QCOMPARE(riwayat_api::keadaanRiwayat().nilai(), KeadaanRiwayat());
        QCOMPARE(transaksi_state::daftarTransaksi().nilai().size(), 4);
    }

    void voidLokal() {
        // Taken before the call, so it is a lower bound for the void time.
        const QDateTime sebelum = QDateTime::currentDateTime();
        tunggu(riwayat_api::aksiVoid(nota(QStringLiteral("TRX-2")), QStringLiteral("  Salah  "),
                                     QStringLiteral("Rina")));
        QCOMPARE(statusDaftar(), (QStringList{"TRX-1L", "TRX-2B", "TRX-3L", "TRX-4B"}));
        const Transaksi t = transaksi_state::daftarTransaksi().nilai().at(1);
        QCOMPARE(t.alasanBatal, std::optional<QString>(QStringLiteral("Salah")));
        QCOMPARE(t.batalOleh, std::optional<QString>(QStringLiteral("Rina")));
        QVERIFY(t.waktuBatal && *t.waktuBatal >= sebelum);
    }

    // Refused without a word, as the local void is: nothing changes.
    void voidLokalDitolak_data() {
        QTest::addColumn<QString>("kode");
        QTest::addColumn<QString>("alasan");
        QTest::newRow("alasan kosong") << "TRX-1"
                                       << "   ";
        QTest::newRow("sudah punya retur") << "TRX-3"
                                           << "Salah";
        QTest::newRow("sudah batal") << "TRX-4"
                                     << "Salah";
        QTest::newRow("tidak ada") << "TRX-9"
                                   << "Salah";
    }
    void voidLokalDitolak() {
        QFETCH(QString, kode);
        QFETCH(QString, alasan);
        // The sale passed in is a fresh one without returns or void status, even for TRX-3 and
        // TRX-4. The refusal there must therefore come from the entry in the shared list, found by
        // code.
        tunggu(riwayat_api::aksiVoid(nota(kode), alasan, QStringLiteral("Rina")));
        QCOMPARE(statusDaftar(), (QStringList{"TRX-1L", "TRX-2L", "TRX-3L", "TRX-4B"}));
    }

    void returDitolak() {
        const ApiException e = galatApi(riwayat_api::aksiRetur(
            nota(QStringLiteral("TRX-1")), {.alasan = QStringLiteral("Rusak"), .qty = {{0, 1}}}));
        QCOMPARE(e.status, 400);
        QCOMPARE(e.code, QStringLiteral("retur_gagal"));
        QCOMPARE(e.message, QStringLiteral("Retur belum bisa dicatat di Mode desain."));
        QCOMPARE(transaksi_state::daftarTransaksi().nilai().first().retur.size(), 0);
    }

    void rentang() {
        const QDate hariIni = QDate::currentDate();
        QCOMPARE(riwayat_api::rentangRiwayat(), (RentangRiwayat{hariIni, hariIni}));
        QVERIFY(riwayat_api::riwayatHariIni());
        // Moves off the first page beforehand, so the check below shows that choosing a range goes
        // back to page 1.
        riwayat_api::queryRiwayat().halaman = 3;
        tunggu(riwayat_api::pilihRentangRiwayat({hariIni.addDays(-3), hariIni}));
        QCOMPARE(riwayat_api::rentangRiwayat(), (RentangRiwayat{hariIni.addDays(-3), hariIni}));
        QVERIFY(!riwayat_api::riwayatHariIni());
        QCOMPARE(riwayat_api::queryRiwayat().halaman, 1);
    }
};

QTEST_GUILESS_MAIN(UjiRiwayatApiDesain)
#include "riwayat_api_desain_test.moc"
