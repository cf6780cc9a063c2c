// The booking screen in design mode (no API client), on the sample bookings: today's list
// and its figures, all days in order, a new booking from the dialog joining today's list,
// and a status change counted in the chips.

#include "screens/booking/booking_desktop.h"
#include "support/tunggu.h"
#include "support/widget_uji.h"
#include "theme/app_theme.h"
#include "widgets/dialog_standar.h"
#include "widgets/notis.h"

#include <QAbstractButton>
#include <QAction>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QScrollArea>
#include <QTest>
#include <memory>

using namespace uji;

// Drives one live BookingDesktop with mouse clicks and key presses and checks the rows, chips,
// counts and notices it shows. The window built in initTestCase serves all the cases, and Qt Test
// runs them in the order they are declared. Each change carries over: the booking saved in
// bookingBaru is counted in tandaiSelesai, and the one served there makes the later total 2.
// Moving a case or running it alone therefore changes the expected figures. Steps whose result may
// come later poll through putarSampai instead of reading the screen once.
class UjiBookingDesktopDesain : public QObject {
    Q_OBJECT
    std::unique_ptr<QWidget> jendela;
    // Created with `jendela` as its parent, which owns it: resetting `jendela` in cleanupTestCase
    // destroys the screen too, so nothing may use this pointer afterwards.
    BookingDesktop *layar = nullptr;

    // A null `di` means the whole screen. A search inside baris(kode) is thus limited to that row
    // only while the row is shown; otherwise it can find another row's button, so make sure of the
    // row first.
    template <typename T = QWidget> T *anak(const QString &nama, QWidget *di = nullptr) const {
        hapusTertunda();
        return anakTampil<T>(di ? di : layar, nama);
    }
    QWidget *baris(const QString &kode) const { return anak(QStringLiteral("baris-") + kode); }
    // The codes of the rows shown, top to bottom.
    QStringList kodeBaris() const {
        hapusTertunda();
        QStringList kode;
        // Read from the layout because its item order is the order on screen, which the order of
        // findChildren need not be.
        QLayout *tata =
            layar->findChild<QScrollArea *>(QStringLiteral("gulir-baris"))->widget()->layout();
        // Spacer items have no widget and are skipped, as is anything not named as a row. mid(6)
        // cuts the six characters of the prefix: "baris-BKG-0001" gives "BKG-0001".
        for (int i = 0; i < tata->count(); ++i)
            if (QWidget *w = tata->itemAt(i)->widget(); w && w->objectName().startsWith("baris-"))
                kode.append(w->objectName().mid(6));
        return kode;
    }
    // Waits until exactly these rows are shown, top to bottom.
    bool barisTampil(const QStringList &kode) const {
        // Both checks are needed: the layout also lists hidden rows, so matching codes alone do
        // not prove that each row can be seen.
        return putarSampai([&] {
            if (kodeBaris() != kode)
                return false;
            for (const QString &k : kode)
                if (!baris(k))
                    return false;
            return true;
        });
    }
    // Gives an empty string when the label is not found, so a comparison fails with a readable
    // message instead of a null dereference.
    QString teks(const QString &nama) const {
        const auto *l = anak<QLabel>(nama);
        return l ? l->text() : QString();
    }
    // The order is fixed, and callers rely on it: at(2) is the "Selesai" chip. All five chips must
    // be on screen.
    QStringList teksChip() const {
        QStringList hasil;
        for (const char *nama : {"status-semua", "status-terjadwal", "status-selesai",
                                 "status-tidak-hadir", "status-batal"})
            hasil.append(anak<QAbstractButton>(QString::fromLatin1(nama))->text());
        return hasil;
    }
    QString teksNotis() const {
        QWidget *n = notis::aktif(layar);
        const auto *l = n ? n->findChild<QLabel *>(QStringLiteral("notis-judul")) : nullptr;
        return l ? l->text() : QString();
    }
    QWidget *dialog() const { return dialog_standar::isiTeratas(layar); }
    // Looks up the topmost dialog afresh on every turn, since the click before may still be
    // opening or replacing it. The button's name is the failure message.
    void klikDialog(const QString &nama) const {
        QAbstractButton *b = nullptr;
        QVERIFY2(putarSampai([&] {
                     b = dialog() ? dialog()->findChild<QAbstractButton *>(nama) : nullptr;
                     return b && b->isVisibleTo(dialog());
                 }),
                 qPrintable(nama));
        QTest::mouseClick(b, Qt::LeftButton);
    }

private Q_SLOTS:
    void initTestCase() {
        AppTheme::pasang();
        jendela = std::make_unique<QWidget>();
        jendela->resize(1366, 800);
        layar =
            new BookingDesktop(Pengguna{.nama = QStringLiteral("Sari"), .id = 5}, jendela.get());
        layar->resize(1366, 800);
        jendela->show();
        // The window must be exposed before the cases send it mouse and key events.
        QVERIFY(QTest::qWaitForWindowExposed(jendela.get()));
    }

    void cleanupTestCase() { jendela.reset(); }

    // The cases run in order on the one sample list of the process.
    void contohHariIni() {
        QVERIFY(barisTampil({"BKG-0001", "BKG-0002"}));
        QCOMPARE(teks(QStringLiteral("jumlah-terjadwal")), QStringLiteral("2 terjadwal"));
        // The cancelled chip carries no count; the others add up to the first, 2 + 0 + 0 = 2.
        QCOMPARE(teksChip(), (QStringList{"Semua (2)", "Terjadwal (2)", "Selesai (0)",
                                          "Tidak hadir (0)", "Dibatalkan"}));
    }

    void semuaTanggal() {
        QTest::mouseClick(anak<QAbstractButton>(QStringLiteral("rentang-semua-tanggal")),
                          Qt::LeftButton);
        QVERIFY(barisTampil({"BKG-0000", "BKG-0001", "BKG-0002", "BKG-0003"}));
        // Yesterday's served booking offers nothing; tomorrow's has no fixed hour.
        QVERIFY(!anak(QStringLiteral("buat-wo"), baris("BKG-0000")));
        QCOMPARE(anak<QLabel>(QStringLiteral("jam"), baris("BKG-0003"))->text(),
                 QStringLiteral("Jam bebas"));
        // Back to today's range, which the next case expects to start from.
        QTest::mouseClick(anak<QAbstractButton>(QStringLiteral("rentang-hari-ini")),
                          Qt::LeftButton);
        QVERIFY(barisTampil({"BKG-0001", "BKG-0002"}));
    }

    // A vehicle found in the sample register, saved: today's list holds it (no hour first).
    void bookingBaru() {
        QTest::mouseClick(anak<QAbstractButton>(QStringLiteral("booking-baru")), Qt::LeftButton);
        QVERIFY(putarSampai(
            [&] { return dialog() && dialog()->findChild<QLineEdit *>("cari-kendaraan"); }));
        QTest::keyClicks(dialog()->findChild<QLineEdit *>(QStringLiteral("cari-kendaraan")),
                         QStringLiteral("1874"));
        // The wait inside klikDialog also covers the time the search takes to list its first
        // match.
        klikDialog(QStringLiteral("kendaraan-0"));
        klikDialog(QStringLiteral("simpan"));
        QVERIFY(barisTampil({"BKG-0005", "BKG-0001", "BKG-0002"}));
        QCOMPARE(teksNotis(), QStringLiteral("Booking BKG-0005 tersimpan."));
        QCOMPARE(anak<QLabel>(QStringLiteral("plat"), baris("BKG-0005"))->text(),
                 QStringLiteral("B 1874 KRV"));
        QCOMPARE(teks(QStringLiteral("jumlah-terjadwal")), QStringLiteral("3 terjadwal"));
    }

    void tandaiSelesai() {
        auto *lain = anak<QAbstractButton>(QStringLiteral("aksi-lain"), baris("BKG-0001"));
        QTest::mouseClick(lain, Qt::LeftButton);
        QMenu *menu = nullptr;
        // The menu is looked up as a child of the button and may appear only some time after the
        // click.
        QVERIFY(putarSampai([&] { return (menu = lain->findChild<QMenu *>()) != nullptr; }));
        // trigger() runs the action but leaves the popup open, so it is closed by hand before the
        // confirmation is clicked.
        menu->findChild<QAction *>(QStringLiteral("tandai-selesai"))->trigger();
        menu->close();
        klikDialog(QStringLiteral("ya"));
        QVERIFY(putarSampai([&] {
            return teksChip().at(2) == QStringLiteral("Selesai (1)") && baris("BKG-0001");
        }));
        QCOMPARE(teksNotis(), QStringLiteral("Booking BKG-0001: selesai."));
        // Only the status moved: 3 scheduled less 1 leaves 2, and the total stays 3.
        QCOMPARE(teksChip(), (QStringList{"Semua (3)", "Terjadwal (2)", "Selesai (1)",
                                          "Tidak hadir (0)", "Dibatalkan"}));
        QVERIFY(!anak(QStringLiteral("aksi-lain"), baris("BKG-0001")));
    }

    // BKG-0002's vehicle is in the sample queue (WO-0141, ready for payment): "Buat WO"
    // offers it rather than taking it. Declined, the new-work-order dialog opens on the
    // plate; taken, the booking is marked served with it.
    void buatWoTanya() {
        // Run twice, as declining the offer must leave the booking able to ask the same question
        // again.
        const auto tekanBuatWo = [&] {
            QTest::mouseClick(anak<QAbstractButton>(QStringLiteral("buat-wo"), baris("BKG-0002")),
                              Qt::LeftButton);
            QVERIFY(putarSampai(
                [&] { return dialog() && dialog()->findChild<QLabel *>("rincian-ragu"); }));
            QCOMPARE(dialog()->findChild<QAbstractButton *>(QStringLiteral("buka-ragu"))->text(),
                     QStringLiteral("Pakai WO-0141"));
        };
        tekanBuatWo();
        klikDialog(QStringLiteral("simpan-baru"));
        QLineEdit *plat = nullptr;
        QVERIFY(putarSampai(
            [&] { return dialog() && (plat = dialog()->findChild<QLineEdit *>("kolom-plat")); }));
        QCOMPARE(plat->text(), QStringLiteral("D 4410 SNA"));
        // Escape does not close the dialog outright: the plate is already filled in, so leaving
        // has to be confirmed with "batalkan-wo".
        QTest::keyClick(plat, Qt::Key_Escape);
        klikDialog(QStringLiteral("batalkan-wo"));
        QVERIFY(putarSampai([&] { return dialog() == nullptr; }));
        // Still offering "buat-wo" shows that the abandoned dialog did not mark the booking
        // served.
        QVERIFY(anak(QStringLiteral("buat-wo"), baris("BKG-0002")));

        tekanBuatWo();
        klikDialog(QStringLiteral("buka-ragu"));
        // BKG-0001 from tandaiSelesai plus this booking makes 2.
        QVERIFY(putarSampai([&] { return teksChip().at(2) == QStringLiteral("Selesai (2)"); }));
        QCOMPARE(teksNotis(), QStringLiteral("Booking BKG-0002: selesai."));
    }
};

// Supplies main() with a QApplication, which widgets need. The .moc include below is required
// because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(UjiBookingDesktopDesain)
#include "booking_desktop_desain_test.moc"
