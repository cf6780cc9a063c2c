// Design mode (no API client): the loads do nothing, and opening and closing
// work on the session held in this process without any refusal, closing with
// the expected cash of the session's sales, returns and expenses.

#include "data/api/shift_api.h"
#include "data/keadaan/pengeluaran_state.h"
#include "data/keadaan/shift_state.h"
#include "data/keadaan/transaksi_state.h"
#include "services/layanan.h"
#include "support/tunggu.h"

#include <QTest>

using namespace uji;

class UjiShiftApiDesain : public QObject {
    Q_OBJECT

    static ShiftKas contoh() {
        return {.id = QStringLiteral("s0"),
                .kasir = QStringLiteral("Sari"),
                .waktuBuka = QDateTime(QDate::currentDate(), QTime(8, 2)),
                .kasAwal = 500000};
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY(!layanan::api()); }

    // One cash sale of 300000 in "s0" with 20000 refunded from the drawer, and
    // 50000 of expenses paid from it.
    void init() {
        shift_state::shiftAktif().setel(contoh());
        shift_state::riwayatShift().setel({});
        shift_api::totalShiftAktif().setel(std::nullopt);
        const Transaksi jual{.kode = QStringLiteral("TRX-1"),
                             .total = {.total = 300000},
                             .shiftId = QStringLiteral("s0")};
        transaksi_state::daftarTransaksi().setel({jual.denganRetur(
            {.nilaiBersih = 20000, .tunai = true, .shiftId = QStringLiteral("s0")})});
        pengeluaran_state::daftarPengeluaran().setel({{.id = QStringLiteral("e1"),
                                                       .jumlah = 50000,
                                                       .tunai = true,
                                                       .shiftId = QStringLiteral("s0")}});
    }

    void muatTidakMelakukanApaPun() {
        QObject konteks;
        int perubahan = 0;
        shift_state::shiftAktif().dengar(&konteks, [&] { ++perubahan; });
        shift_state::riwayatShift().dengar(&konteks, [&] { ++perubahan; });
        shift_api::totalShiftAktif().dengar(&konteks, [&] { ++perubahan; });
        tunggu(shift_api::muatShiftAktif());
        tunggu(shift_api::muatRiwayatShift());
        tunggu(shift_api::segarkanShift());
        QCOMPARE(perubahan, 0);
        QCOMPARE(shift_state::shiftAktif().nilai(), contoh());
    }

    void tutupLaluBuka() {
        const std::optional<ShiftKas> ditutup =
            tunggu(shift_api::aksiTutupShift(QStringLiteral("pas"), 480000));
        QVERIFY(ditutup);
        QCOMPARE(ditutup->id, QStringLiteral("s0"));
        QVERIFY(ditutup->waktuTutup);
        QCOMPARE(ditutup->kasAkhir, 480000);
        QCOMPARE(ditutup->kasDiharapkan, 730000);
        QCOMPARE(ditutup->selisih, -250000);
        QCOMPARE(shift_state::riwayatShift().nilai(), QList<ShiftKas>{*ditutup});
        QCOMPARE(shift_state::shiftAktif().nilai(), std::nullopt);

        // Nothing open: nothing to close, and no refusal either.
        QCOMPARE(tunggu(shift_api::aksiTutupShift(QString(), 1)), std::nullopt);

        const int nomor = shift_state::nomorShift();
        tunggu(shift_api::aksiBukaShift(250000, QStringLiteral("Budi")));
        const std::optional<ShiftKas> dibuka = shift_state::shiftAktif().nilai();
        QVERIFY(dibuka);
        QCOMPARE(dibuka->id, QStringLiteral("s%1").arg(nomor + 1));
        QCOMPARE(dibuka->kasir, QStringLiteral("Budi"));
        QCOMPARE(dibuka->kasAwal, 250000);
        QVERIFY(!dibuka->waktuTutup);

        // An open session stays as it is, and the counter with it.
        tunggu(shift_api::aksiBukaShift(1, QStringLiteral("Sari")));
        QCOMPARE(shift_state::shiftAktif().nilai(), dibuka);
        QCOMPARE(shift_state::nomorShift(), nomor + 1);
        QCOMPARE(shift_api::totalShiftAktif().nilai(), std::nullopt);
    }
};

QTEST_GUILESS_MAIN(UjiShiftApiDesain)
#include "shift_api_desain_test.moc"
