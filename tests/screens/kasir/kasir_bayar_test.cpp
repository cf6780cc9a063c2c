// Closing a sale on the cashier screen, in design mode on real widgets: the pay action
// through the real screen (what opens it, the work-order bill handed back, the method
// kept), the success dialog's texts, and its printing through a CUPS-PDF printer
// (automatic on a roll and on A4, by F6 only once per press while a print runs).
//
// The CUPS cases need the queue "PDF" that scripts/lib/dalam-sesi sets up, writing its
// files into $BRENVIK_CUPS_PDF. Without it they skip.

#include "data/api/sesi.h"
#include "data/keadaan/nota_draft.h"
#include "data/keadaan/wo_state.h"
#include "screens/kasir/kasir_bayar.h"
#include "screens/kasir/kasir_desktop.h"
#include "services/pencetak.h"
#include "services/pengaturan_cetak.h"
#include "services/struk.h"
#include "support/cups_uji.h"
#include "support/tunggu.h"
#include "support/widget_uji.h"
#include "theme/app_theme.h"
#include "utils/format.h"
#include "widgets/dialog_standar.h"
#include "widgets/notis.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDateTime>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinterInfo>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <cmath>
#include <memory>

using namespace uji;

// Drives the payment coroutines of kasir_bayar in a live window and checks what the cashier sees
// and what reaches the printer. A test starts a coroutine detached and gets a shared flag that
// turns true when it ends; where a dialog opens, the test works it by keyboard and mouse, closes
// it with F9 and waits for the flag. Print settings are process-wide and init() sets the receipt
// entry before each data row, so a test that needs others changes them before the dialog opens.
// Printing is followed through the dialog's labels, then through the PDF that the queue wrote.
Q_DECLARE_METATYPE(KertasCetak)
Q_DECLARE_METATYPE(Pembayaran)

namespace {

// A code no earlier run has printed: CUPS-PDF names its files after the job.
QString kodeUnik() {
    // The milliseconds since the epoch give each test its own code, so a PDF left by an earlier
    // run is not taken for this one's.
    return QStringLiteral("TRX-U") + QString::number(QDateTime::currentMSecsSinceEpoch());
}

// Builds the sale the tests share: 30,000 for one service plus 2 x 75,000 of oil is 180,000, and
// 11 percent on top makes 199,800. The amounts and change in the data rows are worked out from
// that total, so a new price, quantity or rate here means new figures there.
Transaksi penjualan(const QString &kode, Pembayaran bayar) {
    const QList<ItemNota> items{
        {.nama = QStringLiteral("Ganti oli"), .jenis = JenisItem::jasa, .harga = 30000},
        {.nama = QStringLiteral("Oli mesin 1 L"), .harga = 75000, .qty = 2},
    };
    return {.kode = kode,
            .waktu = QDateTime(QDate(2026, 12, 15), QTime(9, 30)),
            .items = items,
            .total = nota_hitung::hitungNota(items, 11),
            .pembayaran = bayar};
}

// Replaces the receipt entry alone: the map is copied, changed and set back whole, so the settings
// of other kinds of print keep their values.
void aturStruk(const PengaturanCetak &p) {
    PetaPengaturanCetak peta = pengaturan_cetak::pengaturanCetak().nilai();
    peta.insert(JenisCetak::struk, p);
    pengaturan_cetak::pengaturanCetak().setel(peta);
}

// Millimetres to PDF points, 72 to the inch: 58 mm gives about 164.4 points.
double mm(double n) {
    return n * 72 / 25.4;
}

} // namespace

class UjiKasirBayar : public QObject, DenganJendela {
    Q_OBJECT
    KasirDesktop *layar = nullptr;

    // Runs the event loop until the open dialog has this name and returns false when the wait runs
    // out. Callers must check the result, since their next steps reach into that dialog.
    bool dialogTerbuka(const QString &nama) const {
        return putarSampai([&] { return namaDialog() == nama; });
    }
    // Sends the key to the focused widget, as a keyboard would, after checking that the focus is
    // inside the open dialog. A failing QVERIFY returns from this helper alone: the failure is
    // recorded, but the calling test goes on with its next line.
    void tekan(Qt::Key kunci) {
        QWidget *fokus = QApplication::focusWidget();
        QVERIFY(fokus && dialog() && dialog()->isAncestorOf(fokus));
        QTest::keyClick(fokus, kunci);
    }

    // Signs the user in before building the screen, so the session and the user passed to the
    // screen agree from the start. The window is the screen's parent and deletes it in cleanup().
    void bukaLayar(const Pengguna &p) {
        sesi::penggunaAktif().setel(p);
        layar = new KasirDesktop(p, {}, {}, jendela.get());
        jendela->layout()->addWidget(layar);
        QCoreApplication::processEvents();
    }
    // Hands back the coroutine's end flag once the success dialog shows, or null when it does not
    // show in time. A caller checks the pointer first and, after closing the dialog, waits for the
    // value behind it to turn true.
    std::shared_ptr<bool> bukaBerhasil(const Transaksi &t) {
        auto selesai = mulaiLepas(kasir_bayar::tampilkanBerhasil(jendela.get(), t));
        return dialogTerbuka(QStringLiteral("dialog-berhasil")) ? selesai : nullptr;
    }

private Q_SLOTS:
    void initTestCase() { AppTheme::pasang(); }

    // Runs before each data row: a fresh window, and a receipt setting with a printer and 58 mm
    // paper but automatic printing left unset. The window must be active, because the tests find
    // the target of their keys through QApplication::focusWidget().
    void init() {
        aturStruk({.printer = QStringLiteral("PDF"), .kertas = KertasCetak::mm58});
        jendela = std::make_unique<QWidget>();
        new QHBoxLayout(jendela.get());
        jendela->resize(1366, 768);
        jendela->show();
        jendela->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(jendela.get()));
    }

    // Deleting the window deletes the screen with it, so layar is cleared by hand. Deferred
    // deletes are flushed here, or widgets of this row would still be waiting for deletion in the
    // next one.
    void cleanup() {
        jendela.reset();
        layar = nullptr;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // The method line names what the server recorded: deposits alone, or beside a method.
    void teksBerhasil_data() {
        QTest::addColumn<Pembayaran>("bayar");
        QTest::addColumn<qint64>("uangMuka");
        QTest::addColumn<QString>("via");
        QTest::addColumn<QString>("kembalian"); // empty: no change line
        // 250,000 paid on 199,800 leaves 50,200 in change.
        QTest::newRow("tunai dengan kembalian")
            << Pembayaran{.metode = MetodeBayar::tunai, .jumlah = 250000, .kembalian = 50200}
            << qint64(0) << "via Tunai"
            << "Kembalian Rp 50.200";
        QTest::newRow("tunai uang pas")
            << Pembayaran{.metode = MetodeBayar::tunai, .jumlah = 199800} << qint64(0)
            << "via Tunai"
            << "";
        QTest::newRow("kartu") << Pembayaran{.metode = MetodeBayar::kartu, .jumlah = 199800}
                               << qint64(0) << "via Kartu debit/kredit"
                               << "";
        // The deposit covers the whole 199,800. The method field still says cash, yet the line
        // must name the deposit alone.
        QTest::newRow("lunas dari uang muka")
            << Pembayaran{.metode = MetodeBayar::tunai, .lunasDariUangMuka = true} << qint64(199800)
            << "via Uang muka"
            << "";
        // 100,000 deposit plus 100,000 cash makes 200,000 against 199,800, so 200 goes back.
        QTest::newRow("uang muka dan tunai")
            << Pembayaran{.metode = MetodeBayar::tunai, .jumlah = 100000, .kembalian = 200}
            << qint64(100000) << "via Uang muka + Tunai"
            << "Kembalian Rp 200";
        QTest::newRow("tempo") << Pembayaran{.metode = MetodeBayar::tempo, .jumlah = 199800}
                               << qint64(0) << "via Tempo/piutang"
                               << "";
    }
    // Opens the dialog for one row and compares its labels. The test leaves the print settings as
    // init() made them, so no print may start by itself.
    void teksBerhasil() {
        QFETCH(Pembayaran, bayar);
        QFETCH(qint64, uangMuka);
        QFETCH(QString, via);
        QFETCH(QString, kembalian);
        Transaksi t = penjualan(QStringLiteral("TRX-2001"), bayar);
        t.uangMuka = uangMuka;
        const auto selesai = bukaBerhasil(t);
        QVERIFY(selesai);
        QCOMPARE(teksLabel(dialog(), QStringLiteral("judul-berhasil")),
                 QStringLiteral("Pembayaran berhasil"));
        QCOMPARE(teksLabel(dialog(), QStringLiteral("kode")), QStringLiteral("TRX-2001"));
        QCOMPARE(teksLabel(dialog(), QStringLiteral("total")), format::rupiah(t.total.total));
        QCOMPARE(teksLabel(dialog(), QStringLiteral("via")), via);
        // The change label must be present exactly when the row expects a text, so an exact
        // payment fails here if a change of zero is shown.
        QCOMPARE(anakTampil(dialog(), QStringLiteral("kembalian")) != nullptr,
                 !kembalian.isEmpty());
        if (!kembalian.isEmpty())
            QCOMPARE(teksLabel(dialog(), QStringLiteral("kembalian")), kembalian);
        // The button for a new sale has the focus as soon as the dialog is up, so the keyboard
        // works without a click first.
        QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("transaksi-baru"));
        QVERIFY(!anakTampil(dialog(), QStringLiteral("mencetak")));
        tekan(Qt::Key_F9);
        QVERIFY(putarSampai([&] { return *selesai; }));
    }

    // Automatic printing on: the print starts as the dialog shows, a receipt of the roll's
    // width on thermal paper, the A4 invoice on A4.
    void cetakOtomatis_data() {
        QTest::addColumn<KertasCetak>("kertas");
        QTest::newRow("58 mm") << KertasCetak::mm58;
        QTest::newRow("A4") << KertasCetak::a4;
    }
    // Follows one print from the dialog to the file: busy label, locked button, result message,
    // then the title and page size of the PDF.
    void cetakOtomatis() {
        QFETCH(KertasCetak, kertas);
        if (!adaCups())
            QSKIP("Antrean CUPS-PDF tidak tersedia");
        // Must come before the dialog opens, because the print starts as the dialog shows.
        aturStruk({.printer = QStringLiteral("PDF"), .kertas = kertas, .otomatis = true});
        const Transaksi t = penjualan(kodeUnik(), {.metode = MetodeBayar::tunai, .jumlah = 199800});
        const auto selesai = bukaBerhasil(t);
        QVERIFY(selesai);
        QVERIFY(putarSampai([&] { return anakTampil(dialog(), QStringLiteral("mencetak")); }));
        QVERIFY(!anakTampil<QAbstractButton>(dialog(), QStringLiteral("cetak-struk"))->isEnabled());
        // The job leaves this process for CUPS, so the wait gets its own limit of 30,000 ms.
        QVERIFY(putarSampai([&] { return anakTampil(dialog(), QStringLiteral("pesan-cetak")); },
                            30000));
        QCOMPARE(teksLabel(dialog(), QStringLiteral("pesan-cetak")),
                 QStringLiteral("Dikirim ke PDF."));

        const bool a4 = kertas == KertasCetak::a4;
        // The job name starts with Nota on A4 and with Struk on a roll. Together with the unique
        // code it picks out this run's file.
        const QString pekerjaan =
            (a4 ? QStringLiteral("Nota ") : QStringLiteral("Struk ")) + t.kode;
        const QString berkas = tungguBerkasCups(pekerjaan);
        QVERIFY2(!berkas.isEmpty(), qPrintable(pekerjaan));
        // The file name is chosen by CUPS-PDF; the title inside the document shows that the job
        // name itself arrived.
        QVERIFY(infoPdf(berkas, QStringLiteral("Title")).contains(pekerjaan));
        const QSizeF halaman = halamanPdf(berkas);
        // A roll is as long as the 32-character receipt needs; Ghostscript rounds to points.
        const int baris = int(struk::susunStruk(t, 32).size());
        // On a roll the height is the number of lines times 1.18 font sizes, plus 18 mm (about 51
        // points). A4 stays at about 595.3 x 841.9 points whatever the number of lines.
        const QSizeF harapan =
            a4 ? QSizeF(mm(210), mm(297))
               : QSizeF(mm(58), baris * 1.18 * pencetak::ukuranFont(KertasCetak::mm58) + mm(18));
        // Each side may be off by 1.5 points: for 58 mm, widths from about 162.9 to 165.9 pass.
        QVERIFY2(std::abs(halaman.width() - harapan.width()) <= 1.5 &&
                     std::abs(halaman.height() - harapan.height()) <= 1.5,
                 qPrintable(QStringLiteral("%1 x %2").arg(halaman.width()).arg(halaman.height())));
        QFile::remove(berkas);
        tekan(Qt::Key_F9);
        QVERIFY(putarSampai([&] { return *selesai; }));
    }

    // Automatic printing off: nothing until F6; F6 pressed twice while the first print runs
    // prints once.
    void cetakF6SekaliSaja() {
        if (!adaCups())
            QSKIP("Antrean CUPS-PDF tidak tersedia");
        const Transaksi t = penjualan(kodeUnik(), {.metode = MetodeBayar::tunai, .jumlah = 199800});
        const QString pekerjaan = QStringLiteral("Struk ") + t.kode;
        const auto selesai = bukaBerhasil(t);
        QVERIFY(selesai);
        // Gives an unwanted automatic print time to start and write its file; checking at once
        // would prove nothing.
        QTest::qWait(1500);
        QVERIFY(!anakTampil(dialog(), QStringLiteral("mencetak")));
        QVERIFY(berkasCups(pekerjaan).isEmpty());

        tekan(Qt::Key_F6);
        // Checked without waiting: the first press must show the busy state before it returns, so
        // that the second press below really meets a running print.
        QVERIFY(anakTampil(dialog(), QStringLiteral("mencetak")));
        tekan(Qt::Key_F6);
        QVERIFY(putarSampai([&] { return anakTampil(dialog(), QStringLiteral("pesan-cetak")); },
                            30000));
        QVERIFY(!tungguBerkasCups(pekerjaan).isEmpty());
        QTest::qWait(3000); // a second job would have come out by now
        // Listed again after the pause, because the wait above ends with the first file and says
        // nothing about a second.
        const QStringList berkas = berkasCups(pekerjaan);
        QCOMPARE(berkas.size(), 1);
        QFile::remove(berkas.value(0));
        tekan(Qt::Key_F9);
        QVERIFY(putarSampai([&] { return *selesai; }));
    }

    // No printer saved: F6 opens the system print dialog; cancelled with its own button or
    // Escape, the printing ends at once and the dialog says it was cancelled.
    void dialogCetakDibatalkan_data() {
        QTest::addColumn<bool>("escape");
        QTest::newRow("tombol batal") << false;
        QTest::newRow("escape") << true;
    }
    void dialogCetakDibatalkan() {
        QFETCH(bool, escape);
        // The printer is left out, so F6 has no saved target and has to ask through the system
        // dialog.
        aturStruk({.kertas = KertasCetak::mm58});
        const Transaksi t = penjualan(kodeUnik(), {.metode = MetodeBayar::tunai, .jumlah = 199800});
        const auto selesai = bukaBerhasil(t);
        QVERIFY(selesai);
        tekan(Qt::Key_F6);
        QVERIFY(anakTampil(dialog(), QStringLiteral("mencetak")));
        // A QPointer, because the print dialog is deleted while the test still refers to it; a
        // later wait relies on it turning null by itself.
        QPointer<QPrintDialog> cetak;
        QVERIFY(putarSampai([&] {
            // Searched below the window, so the print dialog has to be a descendant of it to be
            // found.
            cetak = jendela->findChild<QPrintDialog *>();
            return cetak && cetak->isVisible();
        }));
        if (escape) {
            QTest::keyClick(cetak, Qt::Key_Escape);
        } else {
            QDialogButtonBox *tombol = cetak->findChild<QDialogButtonBox *>();
            QVERIFY(tombol && tombol->button(QDialogButtonBox::Cancel));
            // The button is found by its standard role, so the test does not depend on the
            // language of its label.
            QTest::mouseClick(tombol->button(QDialogButtonBox::Cancel), Qt::LeftButton);
        }
        QVERIFY(putarSampai([&] { return anakTampil(dialog(), QStringLiteral("pesan-cetak")); }));
        QVERIFY(!anakTampil(dialog(), QStringLiteral("mencetak")));
        QCOMPARE(teksLabel(dialog(), QStringLiteral("pesan-cetak")),
                 QStringLiteral("Cetak dibatalkan."));
        // A cancelled print unlocks the button again, so the cashier can retry from the same
        // dialog.
        QVERIFY(anakTampil<QAbstractButton>(dialog(), QStringLiteral("cetak-struk"))->isEnabled());
        // The print dialog must be deleted, not merely hidden, before F9 goes to the success
        // dialog, where tekan() expects the focus.
        QVERIFY(putarSampai([&] { return cetak.isNull(); }));
        tekan(Qt::Key_F9);
        QVERIFY(putarSampai([&] { return *selesai; }));
    }

    // Nothing opens for an empty bill, a user who may not take payment, or a discount
    // above what the signed-in user may give (the refusal shows as a notice).
    void bayarTidakMembuka_data() {
        QTest::addColumn<QStringList>("izin");
        QTest::addColumn<bool>("adaBaris");
        QTest::addColumn<bool>("diskonBesar");
        // Each row has a single obstacle: no lines, no right to create a sale, or a 50 percent
        // discount without the right to give it.
        QTest::newRow("nota kosong") << QStringList{"kasir.create"} << false << false;
        QTest::newRow("tanpa kasir.create") << QStringList{"kasir.read"} << true << false;
        QTest::newRow("diskon di atas izin") << QStringList{"kasir.create"} << true << true;
    }
    void bayarTidakMembuka() {
        QFETCH(QStringList, izin);
        QFETCH(bool, adaBaris);
        QFETCH(bool, diskonBesar);
        bukaLayar(
            {.nama = QStringLiteral("Dewi"), .izin = QSet<QString>(izin.begin(), izin.end())});
        if (adaBaris)
            layar->draft().tambahManual(100000, JenisItem::jasa, QStringLiteral("Servis besar"), 1);
        if (diskonBesar)
            layar->draft().setDiskon(DiskonManual{.mode = ModeDiskon::persen,
                                                  .nilai = 50,
                                                  .labelAlasan = QStringLiteral("Promo bengkel")});
        // With nothing to answer, the coroutine has to end by itself; a dialog waiting for input
        // would keep the flag false.
        const auto selesai = mulaiLepas(kasir_bayar::bayar(*layar));
        QVERIFY(putarSampai([&] { return *selesai; }));
        QVERIFY(!dialog());
        // Of the three refusals only the discount leaves a notice, so the column that sets the
        // discount doubles as the expected result.
        QCOMPARE(notis::aktif(layar) != nullptr, diskonBesar);
    }

    // A paid work-order bill gives the screen back its direct-sale bill as it was; a paid
    // direct-sale bill stays on screen, emptied; the chosen method stays.
    void setelahBayar_data() {
        QTest::addColumn<bool>("notaWo");
        QTest::newRow("nota work order") << true;
        QTest::newRow("nota langsung") << false;
    }
    void setelahBayar() {
        QFETCH(bool, notaWo);
        // No list of rights is given at all, and such a user may take payment.
        bukaLayar({.nama = QStringLiteral("Dewi")});
        // The address is kept to prove later that the very same bill object comes back, not
        // another one with equal lines.
        NotaDraft *langsung = &layar->langsung();
        langsung->tambahManual(40000, JenisItem::jasa, QStringLiteral("Spooring"), 1);
        const WorkOrder wo{.kode = QStringLiteral("WO-9"),
                           .plat = QStringLiteral("B 9 XY"),
                           .kendaraan = QStringLiteral("Avanza"),
                           .pelanggan = QStringLiteral("Sari"),
                           .tahap = TahapWo::siapBayar,
                           .items = {{.nama = QStringLiteral("Servis rem"),
                                      .jenis = JenisItem::jasa,
                                      .qty = 1,
                                      .harga = 120000}}};
        if (notaWo) {
            // The order has to be in the shared list, because the end of the test looks it up
            // there by its code to read its new stage.
            wo_state::daftarWo().setel({wo});
            layar->muatWo(wo);
            QVERIFY(layar->notaWo());
        }
        // Set before paying, so the check after the sale can tell a method that was kept from one
        // that was reset.
        layar->setMetode(MetodeBayar::transfer);
        const auto selesai = mulaiLepas(kasir_bayar::bayar(*layar));
        QVERIFY(dialogTerbuka(QStringLiteral("dialog-pembayaran")));
        klik(QStringLiteral("akun-b1"));
        tekan(Qt::Key_F9);
        QVERIFY(dialogTerbuka(QStringLiteral("dialog-berhasil")));
        QCOMPARE(teksLabel(dialog(), QStringLiteral("via")), QStringLiteral("via Transfer bank"));

        // These checks run while the success dialog is still open: the bill must already have been
        // handed back or emptied by then, not only after the cashier closes the dialog.
        QVERIFY(!layar->notaWo());
        QCOMPARE(&layar->draft(), langsung);
        // In the work-order case the line added above is still there; in the direct case that line
        // was what got paid, so none is left.
        QCOMPARE(langsung->items().size(), notaWo ? 1 : 0);
        QCOMPARE(layar->metode(), MetodeBayar::transfer);
        if (notaWo)
            QCOMPARE(wo_state::cariWo(QStringLiteral("WO-9"))->tahap, TahapWo::selesai);
        tekan(Qt::Key_F9);
        QVERIFY(putarSampai([&] { return *selesai; }));
        QVERIFY(!dialog());
    }
};

QTEST_MAIN(UjiKasirBayar)
#include "kasir_bayar_test.moc"
