// The cash-session dialog in design mode (no API client): the sample session and its
// locally computed totals, closing it into the sample history, opening a new one, and a
// close that finds no session open.

#include "data/api/sesi.h"
#include "data/keadaan/shift_state.h"
#include "screens/kasir/dialog_shift.h"
#include "support/tunggu.h"
#include "support/widget_uji.h"
#include "theme/app_theme.h"
#include "utils/format.h"
#include "widgets/dialog_standar.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <memory>

using namespace uji;

// Drives the cash-session dialog on a real window, with the state kept in process-wide holders
// instead of on a server. Each test opens the dialog through buka(), acts on named child widgets,
// then checks the widgets and the shift_state holders. Those holders outlive the window that
// cleanup() destroys, so the slots rely on Qt Test running them in declaration order: the first
// closes the sample session and leaves the sixth history entry that the second one counts.
class UjiDialogShiftDesain : public QObject, DenganJendela {
    Q_OBJECT
    std::shared_ptr<bool> tertutup;

    // Starts the dialog without waiting for it to end; the flag kept in tertutup turns true once
    // it has closed. Null when the window could not be opened.
    QWidget *buka() {
        if (!bukaJendela())
            return nullptr;
        tertutup = mulaiLepas(dialog_shift::tampilkanShiftKas(jendela.get()));
        return dialog();
    }
    // The confirmation may appear some event-loop turns after the click, so this polls the current
    // dialog until its object name matches.
    QWidget *konfirmasi() const {
        QWidget *k = nullptr;
        putarSampai([&] {
            k = dialog();
            return k && k->objectName() == QStringLiteral("konfirmasi-tutup-shift");
        });
        return k;
    }
    int jumlahRiwayat() const {
        return anak(QStringLiteral("riwayat-shift"))
            ->findChildren<QWidget *>(QStringLiteral("baris-riwayat"))
            .size();
    }

private Q_SLOTS:
    void initTestCase() { AppTheme::pasang(); }

    void cleanup() {
        jendela.reset();
        hapusTertunda();
    }

    // Runs first: the process still holds the sample session and history.
    void shiftContohDitutup() {
        const std::optional<ShiftKas> contoh = shift_state::shiftAktif().nilai();
        QVERIFY(contoh);
        // Without totals from a server, the figure has to equal what shift_state computes from the
        // session itself.
        const std::optional<TotalShift> total = dialog_shift::totalShiftSaatIni();
        QCOMPARE(total, shift_state::totalShift(*contoh));
        const qint64 diharapkan = total->kasDiharapkan();
        QVERIFY(buka());
        QCOMPARE(teks("kas-diharapkan"), format::rupiah(diharapkan));
        QCOMPARE(jumlahRiwayat(), 5);

        // The difference is counted minus expected: typing 5000 above the expected sum has to give
        // Lebih and Rp 5.000 whatever the sample figures are.
        QTest::keyClicks(anak<QLineEdit>(QStringLiteral("kas-fisik")),
                         QString::number(diharapkan + 5000));
        QCOMPARE(teks("label-selisih"), QStringLiteral("Lebih"));
        QCOMPARE(teks("nilai-selisih"), QStringLiteral("Rp 5.000"));
        klik(QStringLiteral("tombol-tutup"));
        QWidget *k = konfirmasi();
        QVERIFY(k);
        QTest::mouseClick(k->findChild<QPushButton *>(QStringLiteral("ya")), Qt::LeftButton);
        QVERIFY(putarSampai([&] { return anak(QStringLiteral("hasil-shift")) != nullptr; }));
        QVERIFY(anak(QStringLiteral("lencana-selisih")));
        QCOMPARE(shift_state::shiftAktif().nilai(), std::nullopt);
        const QList<ShiftKas> riwayat = shift_state::riwayatShift().nilai();
        QCOMPARE(riwayat.size(), 6);
        // The closed session goes to the front of the list, so the five sample entries become six
        // and first() is the one just closed.
        QCOMPARE(riwayat.first().id, contoh->id);
        QCOMPARE(riwayat.first().kasDiharapkan, diharapkan);
        QCOMPARE(riwayat.first().selisih, 5000);
        klik(QStringLiteral("selesai"));
        QVERIFY(putarSampai([&] { return *tertutup; }));
    }

    void bukaShiftBaru() {
        shift_state::shiftAktif().setel(std::nullopt);
        QVERIFY(buka());
        QCOMPARE(dialog_shift::totalShiftSaatIni(), std::nullopt);
        // Six rows are the five samples plus the session closed by shiftContohDitutup(); run
        // alone, this test would count differently.
        QCOMPARE(jumlahRiwayat(), 6);
        klik(QStringLiteral("cepat-500000"));
        klik(QStringLiteral("tombol-buka"));
        QVERIFY(putarSampai([&] { return anak(QStringLiteral("kartu-berjalan")) != nullptr; }));
        const std::optional<ShiftKas> baru = shift_state::shiftAktif().nilai();
        QVERIFY(baru);
        QCOMPARE(baru->kasAwal, 500000);
        // Nobody is signed in: the session is the till's.
        QCOMPARE(baru->kasir, QStringLiteral("Kasir"));
        // No sale has been made yet, so the cash expected in the drawer equals the opening cash.
        QCOMPARE(teks("kas-diharapkan"), QStringLiteral("Rp 500.000"));
        QCOMPARE(dialog_shift::totalShiftSaatIni(), shift_state::totalShift(*baru));
    }

    void namaKasirYangMasuk() {
        shift_state::shiftAktif().setel(std::nullopt);
        sesi::penggunaAktif().setel(Pengguna{.nama = QStringLiteral("Rina Kasir")});
        QVERIFY(buka());
        klik(QStringLiteral("tombol-buka"));
        QVERIFY(putarSampai([&] { return shift_state::shiftAktif().nilai().has_value(); }));
        QCOMPARE(shift_state::shiftAktif().nilai()->kasir, QStringLiteral("Rina Kasir"));
        // The opening cash field was left blank, which counts as 0 and does not stop the opening.
        QCOMPARE(shift_state::shiftAktif().nilai()->kasAwal, 0);
        sesi::penggunaAktif().setel(std::nullopt);
    }

    // The session went while the confirmation was open: nothing is closed, no error
    // shows and the dialog stays on its view.
    void tutupTanpaShiftTetapDiTampilan() {
        shift_state::bukaShift(100000, QStringLiteral("Kasir"));
        // Compared relatively, since earlier tests have already added entries to the shared
        // history.
        const int sebelum = shift_state::riwayatShift().nilai().size();
        QVERIFY(buka());
        QTest::keyClicks(anak<QLineEdit>(QStringLiteral("kas-fisik")), QStringLiteral("100000"));
        klik(QStringLiteral("tombol-tutup"));
        QWidget *k = konfirmasi();
        QVERIFY(k);
        // Emptied while the confirmation is up, so the answer below acts on a session that was
        // there at the click but is gone by now.
        shift_state::shiftAktif().setel(std::nullopt);
        QTest::mouseClick(k->findChild<QPushButton *>(QStringLiteral("ya")), Qt::LeftButton);
        QVERIFY(putarSampai([&] { return namaDialog() == "dialog-shift"; }));
        QVERIFY(putarSampai([&] { return anak(QStringLiteral("form-buka")) != nullptr; }));
        QVERIFY(!anak(QStringLiteral("hasil-shift")));
        QVERIFY(!anak(QStringLiteral("galat-shift")));
        QCOMPARE(shift_state::riwayatShift().nilai().size(), sebelum);
        QVERIFY(!*tertutup);
    }
};

QTEST_MAIN(UjiDialogShiftDesain)
#include "dialog_shift_desain_test.moc"
