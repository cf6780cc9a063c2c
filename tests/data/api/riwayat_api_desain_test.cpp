// Design mode (no API client): the history loader does nothing, a void and a
// return are the local operations on the shared sales list, the stock and the
// work orders, a refused return is an ApiException, and the range still
// follows today.

#include "data/api/riwayat_api.h"
#include "data/keadaan/stok_state.h"
#include "data/keadaan/transaksi_state.h"
#include "data/keadaan/wo_state.h"
#include "services/layanan.h"
#include "support/tunggu.h"
#include "support/uji_api.h"

#include <QTest>

using namespace uji;

// QTest keeps table columns in QVariant, so PermintaanRetur has to be known to the meta type
// system before returDitolak_data can declare a column of it and returDitolak can fetch it.
Q_DECLARE_METATYPE(PermintaanRetur)

namespace {

// Builds a sale with one line and its code, and nothing else set. It serves both as seed for the
// shared list and as the argument of the actions, so the record an action receives is a separate
// copy that meets the stored one only through its code.
Transaksi nota(const QString &kode) {
    return {.kode = kode,
            .items = {{.nama = QStringLiteral("Oli"), .harga = 60000, .qty = 1}},
            .total = {.total = 60000}};
}

// Folds code and status into one text per sale, B for voided and L for any other status, so a
// single comparison covers the number of sales, their order and their status. The list seeded by
// init reads TRX-1L, TRX-2L, TRX-3L, TRX-4B.
QStringList statusDaftar() {
    QStringList hasil;
    for (const Transaksi &t : transaksi_state::daftarTransaksi().nilai())
        hasil << t.kode + QLatin1Char(t.status == StatusTransaksi::batal ? 'B' : 'L');
    return hasil;
}

} // namespace

// Works on process-wide state. init puts back only the sales list, so stock, work orders, the
// return counter and the chosen range carry over from one test to the next. Tests that depend on
// these read the value first and compare against it, or stand last.
class UjiRiwayatApiDesain : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The local path is taken only while no client is installed. QTest runs no test at all when
    // initTestCase fails, so the checks below cannot run against a client by mistake.
    void initTestCase() { QVERIFY(!layanan::api()); }

    // Runs before every test and every table row. The four sales cover the cases the actions tell
    // apart: two plain ones, one that already has a return, and one already voided.
    void init() {
        Transaksi beretur = nota(QStringLiteral("TRX-3"));
        beretur.retur = {{.kode = QStringLiteral("RET-1")}};
        Transaksi batal = nota(QStringLiteral("TRX-4"));
        batal.status = StatusTransaksi::batal;
        transaksi_state::daftarTransaksi().setel(
            {nota(QStringLiteral("TRX-1")), nota(QStringLiteral("TRX-2")), beretur, batal});
    }

    void muatUlangTidakBerbuatApa() {
        QObject konteks;
        int perubahan = 0;
        // The three observables hold different value types, so they are reached through their
        // common base to share one listener. A single change signal from one of them is enough to
        // fail the test.
        for (TeramatiDasar *t : std::initializer_list<TeramatiDasar *>{
                 &riwayat_api::keadaanRiwayat(), &riwayat_api::ringkasanRiwayat(),
                 &transaksi_state::daftarTransaksi()})
            QObject::connect(t, &TeramatiDasar::berubah, &konteks, [&] { ++perubahan; });
        tunggu(riwayat_api::muatUlangRiwayat());
        QCOMPARE(perubahan, 0);
        QCOMPARE(riwayat_api::keadaanRiwayat().nilai(), KeadaanRiwayat());
        QCOMPARE(transaksi_state::daftarTransaksi().nilai().size(), 4);
    }

    // The sale's parts go back to stock and its work order is ready to pay again.
    void voidLokal() {
        // Recorded under a code the list already has, so TRX-2 then stands there twice, with this
        // copy in front. Only this copy carries the two spark plugs and the work order.
        Transaksi wo = nota(QStringLiteral("TRX-2"));
        wo.items = {{.nama = QStringLiteral("Busi"), .qty = 2}};
        wo.kodeWo = QStringLiteral("WO-0141");
        transaksi_state::catatTransaksi(wo);
        wo_state::setelWoAwal();
        wo_state::selesaikanWo(QStringLiteral("WO-0141"));
        // Read just before the void, since stock is not reset between tests. The check afterwards
        // is relative: the line sold 2, so 2 must be added to whatever was there.
        const qint64 busi = stok_state::cariPartByNama(QStringLiteral("Busi"))->stok;
        const QDateTime sebelum = QDateTime::currentDateTime();

        // The sale handed over has neither the parts nor the work order. The stock and stage
        // checked below therefore come from the recorded sale, found by its code. The blanks
        // around the reason must be gone when it is stored.
        tunggu(riwayat_api::aksiVoid(nota(QStringLiteral("TRX-2")), QStringLiteral("  Salah  "),
                                     QStringLiteral("Rina")));
        // Both entries with the code TRX-2 become voided, the others keep their status, and the
        // order stays as it was.
        QCOMPARE(statusDaftar(), (QStringList{"TRX-2B", "TRX-1L", "TRX-2B", "TRX-3L", "TRX-4B"}));
        const Transaksi t = transaksi_state::daftarTransaksi().nilai().at(0);
        QCOMPARE(t.alasanBatal, std::optional<QString>(QStringLiteral("Salah")));
        QCOMPARE(t.batalOleh, std::optional<QString>(QStringLiteral("Rina")));
        // Presence is tested before the optional is dereferenced. The lower bound taken before the
        // call shows that the time was set by this void.
        QVERIFY(t.waktuBatal && *t.waktuBatal >= sebelum);
        QCOMPARE(stok_state::cariPartByNama(QStringLiteral("Busi"))->stok, busi + 2);
        QCOMPARE(wo_state::cariWo(QStringLiteral("WO-0141"))->tahap, TahapWo::siapBayar);
    }

    // Refused as the server would refuse, so the dialog cannot report it done: nothing
    // changes.
    void voidLokalDitolak_data() {
        QTest::addColumn<QString>("kode");
        QTest::addColumn<QString>("alasan");
        // Blanks count as no reason. TRX-1 itself could be voided, so the reason is the only cause
        // of refusal in this row.
        QTest::newRow("alasan kosong") << "TRX-1"
                                       << "   ";
        QTest::newRow("sudah punya retur") << "TRX-3"
                                           << "Salah";
        QTest::newRow("sudah batal") << "TRX-4"
                                     << "Salah";
        QTest::newRow("tidak ada") << "TRX-9"
                                   << "Salah";
    }
    // Four different causes share one status and one code, so a caller cannot tell them apart by
    // these. The list is compared whole to show that no sale was touched, also when the code is
    // not in it.
    void voidLokalDitolak() {
        QFETCH(QString, kode);
        QFETCH(QString, alasan);
        const ApiException e = galatApi(riwayat_api::aksiVoid(nota(kode), alasan, QStringLiteral("Rina")));
        QCOMPARE(e.status, 400);
        QCOMPARE(e.code, QStringLiteral("void_gagal"));
        QCOMPARE(statusDaftar(), (QStringList{"TRX-1L", "TRX-2L", "TRX-3L", "TRX-4B"}));
    }

    // The refusal reaches the return dialog as the server's would.
    void returDitolak_data() {
        // The quantities are pairs of line position and amount: {0, 1} returns one piece of the
        // first line. Each row has one obstacle, so the message shows which rule refused it.
        QTest::addColumn<QString>("kode");
        QTest::addColumn<PermintaanRetur>("retur");
        QTest::addColumn<QString>("pesan");
        QTest::newRow("batal") << "TRX-4" << PermintaanRetur{.alasan = "Rusak", .qty = {{0, 1}}}
                               << "Transaksi ini tidak berstatus lunas.";
        QTest::newRow("alasan") << "TRX-1" << PermintaanRetur{.alasan = " ", .qty = {{0, 1}}}
                                << "Alasan retur wajib diisi.";
        // Reason and quantity are good here and idAkun is left unset, so the missing account is
        // the one thing left to refuse.
        QTest::newRow("tanpa akun")
            << "TRX-1" << PermintaanRetur{.alasan = "Rusak", .qty = {{0, 1}}}
            << "Pilih akun untuk perpindahan uang retur ini.";
    }
    void returDitolak() {
        QFETCH(QString, kode);
        QFETCH(PermintaanRetur, retur);
        QFETCH(QString, pesan);
        const ApiException e = galatApi(riwayat_api::aksiRetur(nota(kode), retur));
        QCOMPARE(e.status, 400);
        QCOMPARE(e.code, QStringLiteral("retur_gagal"));
        QCOMPARE(e.message, pesan);
        QCOMPARE(transaksi_state::daftarTransaksi().nilai().first().retur.size(), 0);
    }

    // Recorded on the shared list; the code comes back as the server's would.
    void returLokal() {
        // The counter is read before the return because earlier tests may have raised it. The new
        // code must end in the next number, padded to four digits: a counter of 7 gives a code
        // ending in -0008.
        const int nomor = transaksi_state::nomorRetur();
        const QString kode = tunggu(riwayat_api::aksiRetur(
            nota(QStringLiteral("TRX-1")), {.idAkun = 9,
                                            .labelAkun = QStringLiteral("Tunai (kas laci)"),
                                            .alasan = QStringLiteral("Rusak"),
                                            .qty = {{0, 1}},
                                            .shiftId = QStringLiteral("s0"),
                                            .tunai = true}));
        QVERIFY2(kode.startsWith(QStringLiteral("RET-")) &&
                     kode.endsWith(QStringLiteral("-%1").arg(nomor + 1, 4, 10, QLatin1Char('0'))),
                 qPrintable(kode));
        // init gives TRX-1 no returns and puts it first in the list, so the first return found
        // there is the one just made.
        const ReturTransaksi r = transaksi_state::daftarTransaksi().nilai().first().retur.first();
        QCOMPARE(r.kode, kode);
        QCOMPARE(r.nilaiBersih, 66600); // 60000 and 11 % tax
        QVERIFY(r.tunai);
        QCOMPARE(r.shiftId, std::optional<QString>("s0"));
    }

    // Stands last because the range chosen here is not put back by init, and its opening check
    // needs that no range was chosen before.
    void rentang() {
        const QDate hariIni = QDate::currentDate();
        QCOMPARE(riwayat_api::rentangRiwayat(), (RentangRiwayat{hariIni, hariIni}));
        QVERIFY(riwayat_api::riwayatHariIni());
        // Moved off the first page beforehand, so the return to page 1 is seen to come from
        // choosing a range.
        riwayat_api::queryRiwayat().halaman = 3;
        tunggu(riwayat_api::pilihRentangRiwayat({hariIni.addDays(-3), hariIni}));
        QCOMPARE(riwayat_api::rentangRiwayat(), (RentangRiwayat{hariIni.addDays(-3), hariIni}));
        QVERIFY(!riwayat_api::riwayatHariIni());
        QCOMPARE(riwayat_api::queryRiwayat().halaman, 1);
    }
};

QTEST_GUILESS_MAIN(UjiRiwayatApiDesain)
#include "riwayat_api_desain_test.moc"
