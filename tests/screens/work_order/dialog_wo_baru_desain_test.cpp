// The new-work-order dialog in design mode (no API client): what it still asks for at each
// step, the validity texts of the vehicle and customer, a booking's plate that names a
// registered vehicle, and a design-mode save into the lists in memory.

#include "data/api/sesi.h"
#include "data/keadaan/kendaraan_state.h"
#include "data/keadaan/wo_state.h"
#include "screens/work_order/dialog_wo_baru.h"
#include "screens/work_order/wo_baru_uji.h"
#include "support/tunggu.h"
#include "theme/app_theme.h"
#include "widgets/dialog_standar.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <memory>

using namespace uji;

// Lets an optional string be a test data column: addColumn and QFETCH pass values through Qt's
// metatype system. The macro has to stand at global scope, before the first use of the type there.
Q_DECLARE_METATYPE(std::optional<QString>)

namespace {

// The steps a readiness row takes, in this order.
enum Langkah : int {
    // Each step is one bit, so a row is the OR of the steps it takes. The enum is unscoped over
    // int so that the result fits the int column.
    plat = 1,
    merek = 2,
    model = 4,
    tahunUnit = 8,
    odometer = 16,
    // A mask of four bits, 2 + 4 + 8 + 16 = 30. Tested with & it is true as soon as one of the
    // four fields is to be filled.
    kendaraan = merek | model | tahunUnit | odometer,
    nama = 32,
    teleponPendek = 64,
    baris = 128,
    klaim = 256, // the claim chip, without a reason
    alasan = 512,
    antre = 1024,
};

} // namespace

// Qt Test runs init, the slot and cleanup once for each row its _data slot lists, so each row
// works on its own window. DialogWoBaruUji supplies the window, the result and the typing and
// clicking helpers. QObject has to stay the first base, as moc requires. The lists in wo_state and
// kendaraan_state are not reset in cleanup, so what a save adds can reach the slots after it.
class UjiDialogWoBaruDesain : public QObject, DialogWoBaruUji {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() {
        AppTheme::pasang();
        sesi::penggunaAktif().setel(Pengguna{.nama = QStringLiteral("Rina"), .id = 1});
    }

    void init() { QVERIFY(bukaJendela()); }

    void cleanup() {
        jendela.reset();
        hasil.reset();
        // Widgets released with deleteLater are otherwise destroyed only when an event loop gets
        // to them. Flushing here keeps them from living on into the next row.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // The rows walk down the readiness checks: each expects the text of the first check that
    // fails. An empty text means the dialog is ready to save.
    void kesiapan_data() {
        QTest::addColumn<int>("langkah");
        QTest::addColumn<QString>("harap");
        const auto kendaraanKurang = [](const char *bidang) {
            return QStringLiteral("Lengkapi data kendaraan dan odometer: %1.")
                .arg(QLatin1String(bidang));
        };
        const QString pelangganKurang =
            QStringLiteral("Isi nama pelanggan (dan nomor telepon valid).");
        // The first field still missing, in the order the fields stand.
        QTest::newRow("kosong") << 0 << kendaraanKurang("Plat nomor");
        // The cast matters for a lone enumerator, which would otherwise be streamed as Langkah
        // into an int column.
        QTest::newRow("plat saja") << int(plat) << kendaraanKurang("Merek");
        QTest::newRow("tanpa model")
            << int(plat | merek | tahunUnit | odometer) << kendaraanKurang("Model");
        QTest::newRow("tanpa tahun")
            << int(plat | merek | model | odometer) << kendaraanKurang("Tahun");
        QTest::newRow("tanpa odometer")
            << int(plat | merek | model | tahunUnit) << kendaraanKurang("Odometer saat ini");
        QTest::newRow("tanpa nama") << int(plat | kendaraan | baris | antre) << pelangganKurang;
        // The name is given, so the phone alone blocks here. The "siap" row leaves the phone empty
        // and passes: the number is optional, but one that is typed must be long enough.
        QTest::newRow("telepon 8 digit")
            << int(plat | kendaraan | nama | teleponPendek | baris | antre) << pelangganKurang;
        QTest::newRow("tanpa baris") << int(plat | kendaraan | nama | antre)
                                     << QStringLiteral("Tambahkan minimal satu jasa atau part.");
        QTest::newRow("klaim tanpa alasan") << int(plat | kendaraan | nama | baris | klaim | antre)
                                            << QStringLiteral("Isi alasan klaim garansi.");
        QTest::newRow("tanpa penugasan")
            << int(plat | kendaraan | nama | baris)
            << QStringLiteral("Pilih mekanik, atau masukkan ke antrean tanpa mekanik.");
        QTest::newRow("siap") << int(plat | kendaraan | nama | baris | klaim | alasan | antre)
                              << QString();
    }

    // Replays the row's steps in a fixed order, because some fields exist only after an earlier
    // step: the new vehicle's after an unknown plate, the claim's reason after its chip.
    void kesiapan() {
        QFETCH(int, langkah);
        QFETCH(QString, harap);
        buka();
        if (langkah & plat)
            ketik(QStringLiteral("kolom-plat"), QStringLiteral("Z 9 QQ"));
        // No waiting is needed: without a server the plate is looked up in memory, and the form is
        // there as soon as the plate is typed.
        if (langkah & kendaraan)
            QVERIFY(tampak(QStringLiteral("form-kendaraan-baru")));
        // Fills just the fields whose bit is set. "tanpa model" is 1 + 2 + 8 + 16 = 27, and 27 & 4
        // is 0, so the model stays empty.
        for (const auto &[bit, kolom, isi] :
             {std::tuple(merek, "kolom-merek", "Honda"), std::tuple(model, "kolom-model", "Beat"),
              std::tuple(tahunUnit, "kolom-tahun", "2021"),
              std::tuple(odometer, "kolom-odometer", "100")})
            if (langkah & bit)
                ketik(QLatin1String(kolom), QLatin1String(isi));
        if (langkah & nama)
            ketik(QStringLiteral("kolom-nama"), QStringLiteral("Sinta"));
        if (langkah & teleponPendek)
            ketik(QStringLiteral("kolom-telepon"), QStringLiteral("0812-345-6"));
        if (langkah & baris)
            klik(tombol(QStringLiteral("baris-katalog"), QStringLiteral("Ganti oli")));
        if (langkah & klaim)
            klik(anak(QStringLiteral("chip-garansi")));
        if (langkah & alasan)
            ketik(QStringLiteral("kolom-alasan"), QStringLiteral("Bocor lagi"));
        if (langkah & antre)
            klik(anak(QStringLiteral("pilihan-antre")));
        QCOMPARE(status(), harap);
        QCOMPARE(anak<QAbstractButton>(QStringLiteral("simpan-wo"))->isEnabled(), harap.isEmpty());
        // The cast turns the masked value, 64 or 0, into a bool, since QCOMPARE wants both sides
        // of one type.
        QCOMPARE(tampak(QStringLiteral("galat-kolom-telepon")), bool(langkah & teleponPendek));
    }

    void tahun_data() {
        QTest::addColumn<QString>("tahun");
        QTest::addColumn<bool>("galat");
        // The upper limit moves with the calendar: in 2030 the year 2031 passes and 2032 is
        // refused.
        const int sekarang = QDate::currentDate().year();
        QTest::newRow("1979") << QStringLiteral("1979") << true;
        QTest::newRow("1980") << QStringLiteral("1980") << false;
        QTest::newRow("tahun depan") << QString::number(sekarang + 1) << false;
        QTest::newRow("dua tahun lagi") << QString::number(sekarang + 2) << true;
        // A year still being typed raises no error, although 202 is below 1980.
        QTest::newRow("tiga digit") << QStringLiteral("202") << false;
    }

    void tahun() {
        QFETCH(QString, tahun);
        QFETCH(bool, galat);
        buka();
        // The year field belongs to the new vehicle's form, which an unknown plate brings up.
        ketik(QStringLiteral("kolom-plat"), QStringLiteral("Z 9 QQ"));
        ketik(QStringLiteral("kolom-tahun"), tahun);
        QCOMPARE(tampak(QStringLiteral("galat-kolom-tahun")), galat);
    }

    // A chosen vehicle shows its card above the odometer, the last reading under the field,
    // a warning once a lower one is typed, and its service history under the odometer.
    void kendaraanDipilih() {
        buka(QStringLiteral("b1874krv"));
        QVERIFY(putarSampai([&] { return isi()->isVisible(); }));
        QCOMPARE(anak<QLabel>(QStringLiteral("bantu-kolom-odometer"))->text(),
                 QStringLiteral("Terakhir tercatat 68.200 km"));
        QVERIFY(!tampak(QStringLiteral("peringatan-kolom-odometer")));
        auto *odo = anak<QLineEdit>(QStringLiteral("kolom-odometer"));
        // Emptied first, so that the field holds exactly 100, far below the 68,200 km on record.
        odo->clear();
        ketik(QStringLiteral("kolom-odometer"), QStringLiteral("100"));
        QVERIFY(tampak(QStringLiteral("peringatan-kolom-odometer")));
        QCOMPARE(anak<QLabel>(QStringLiteral("peringatan-kolom-odometer"))->text(),
                 QStringLiteral("Odometer lebih kecil dari catatan terakhir. Periksa kembali."));
        QVERIFY(putarSampai([&] { return odo->isVisible(); }));
        // Maps a widget's top edge into the dialog's coordinates, so that widgets with different
        // parents can be compared. mapTo requires the dialog to be an ancestor of the widget.
        const auto atas = [&](const QString &nama) {
            const QWidget *w = anak(nama);
            return w->mapTo(isi(), QPoint(0, 0)).y();
        };
        QVERIFY(tampak(QStringLiteral("riwayat-servis")));
        QVERIFY(atas(QStringLiteral("kendaraan-dipilih")) < atas(QStringLiteral("kolom-odometer")));
        QVERIFY(atas(QStringLiteral("kolom-odometer")) <
                atas(QStringLiteral("bantu-kolom-odometer")));
        QVERIFY(atas(QStringLiteral("bantu-kolom-odometer")) <
                atas(QStringLiteral("peringatan-kolom-odometer")));
        QVERIFY(atas(QStringLiteral("peringatan-kolom-odometer")) <
                atas(QStringLiteral("riwayat-servis")));
    }

    // A booking's plate that names a registered vehicle chooses it at once; a plate edit
    // releases it and its owner.
    void platAwalTerdaftar() {
        buka(QStringLiteral("b3521tka"));
        QVERIFY(tampak(QStringLiteral("kendaraan-dipilih")));
        QCOMPARE(anak<QLineEdit>(QStringLiteral("kolom-plat"))->text(),
                 QStringLiteral("B 3521 TKA"));
        QVERIFY(!anak<QLineEdit>(QStringLiteral("kolom-nama"))->text().isEmpty());
        QVERIFY(!anak<QLineEdit>(QStringLiteral("kolom-nama"))->isEnabled());
        // The vehicle, its odometer and its owner already satisfy the earlier checks, so the first
        // thing still asked for is a line.
        QCOMPARE(status(), QString("Tambahkan minimal satu jasa atau part."));
        ketik(QStringLiteral("kolom-plat"), QStringLiteral("X"));
        QVERIFY(!tampak(QStringLiteral("kendaraan-dipilih")));
        QCOMPARE(anak<QLineEdit>(QStringLiteral("kolom-nama"))->text(), QString());
        QVERIFY(anak<QLineEdit>(QStringLiteral("kolom-nama"))->isEnabled());
    }

    // Without a complaint the symptoms in the order chosen make it; the work order joins
    // the list and its vehicle the register; an internal note is set only when there is one.
    void simpanTiruan_data() {
        QTest::addColumn<QString>("plat");
        QTest::addColumn<bool>("estimasi");
        QTest::addColumn<std::optional<QString>>("catatan");
        // Each row has a plate of its own, because the save registers the vehicle and a second
        // save would find it known. The slots above also rely on Z 9 QQ being unknown, so this one
        // has to run after them.
        QTest::newRow("estimasi") << "z 9 qq" << true
                                  << std::optional<QString>(
                                         QStringLiteral("Estimasi keluar: Besok"));
        QTest::newRow("tanpa catatan") << "z 8 qq" << false << std::optional<QString>();
    }
    void simpanTiruan() {
        QFETCH(QString, plat);
        QFETCH(bool, estimasi);
        QFETCH(std::optional<QString>, catatan);
        // Counted before the save and compared as a difference, since the list may already hold
        // work orders, such as an earlier row's.
        const qsizetype jumlahWo = wo_state::daftarWo().nilai().size();
        buka();
        ketik(QStringLiteral("kolom-plat"), plat);
        ketik(QStringLiteral("kolom-merek"), QStringLiteral("Honda"));
        ketik(QStringLiteral("kolom-model"), QStringLiteral("Beat"));
        ketik(QStringLiteral("kolom-tahun"), QStringLiteral("2021"));
        ketik(QStringLiteral("kolom-odometer"), QStringLiteral("100"));
        ketik(QStringLiteral("kolom-nama"), QStringLiteral("Sinta"));
        // The order of these two clicks decides the complaint expected below, "Oli bocor, Getar".
        klik(tombol(QStringLiteral("chip-gejala"), QStringLiteral("Oli bocor")));
        klik(tombol(QStringLiteral("chip-gejala"), QStringLiteral("Getar")));
        klik(tombol(QStringLiteral("baris-katalog"), QStringLiteral("Ganti oli")));
        if (estimasi)
            klik(tombol(QStringLiteral("chip-estimasi"), QStringLiteral("Besok")));
        klik(anak(QStringLiteral("pilihan-antre")));
        klik(anak(QStringLiteral("simpan-wo")));
        QVERIFY(putarSampai([&] { return hasil->selesai; }));
        // Guards the dereference below: a dialog closed without saving finishes with no work
        // order.
        QVERIFY(hasil->wo);
        const WorkOrder &wo = *hasil->wo;
        QCOMPARE(wo.keluhan, QStringLiteral("Oli bocor, Getar"));
        QCOMPARE(wo.plat, plat.toUpper());
        QCOMPARE(wo.tahap, TahapWo::antre);
        // Putting the work order in the queue leaves it without a mechanic.
        QCOMPARE(wo.mekanik, std::optional<QString>());
        QCOMPARE(wo.catatanInternal, catatan);
        QVERIFY(wo.kode.startsWith(QStringLiteral("WO-")));
        QCOMPARE(wo_state::daftarWo().nilai().size(), jumlahWo + 1);
        // Strips the spaces from the local plate, "z 9 qq" becoming "z9qq", so the lookup must
        // ignore case and spacing. It changes plat in place and so has to follow the comparison
        // with wo.plat.
        QVERIFY(kendaraan_state::cariKendaraanByPlat(plat.remove(u' ')));
    }
};

// Creates the QApplication that widgets need. The moc file is included below because the Q_OBJECT
// class is defined in this source file and not in a header.
QTEST_MAIN(UjiDialogWoBaruDesain)
#include "dialog_wo_baru_desain_test.moc"
