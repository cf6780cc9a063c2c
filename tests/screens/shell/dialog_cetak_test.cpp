// The print settings dialog on real widgets: its cards, the printer list and its reloads, every
// choice saved at once, the test print with its outcome and busy state, the test page, and a
// store that cannot keep the settings.
//
// The CUPS cases need the queues that scripts/lib/dalam-sesi sets up: "PDF", writing its files
// into $BRENVIK_CUPS_PDF, and "PDF-tolak", which refuses every job. Without them they skip.

#include "platform/cetak_sistem.h"
#include "screens/shell/dialog_cetak.h"
#include "services/golden.h"
#include "services/pencetak.h"
#include "support/cetak_uji.h"
#include "support/tunggu.h"
#include "support/widget_uji.h"
#include "theme/app_theme.h"
#include "utils/tugas.h"
#include "widgets/dialog_standar.h"
#include "widgets/notis.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <memory>
#include <stdexcept>

using namespace uji;

namespace {

// Exercises the print settings dialog in a real window while its outer ends are replaced: the
// system print dialog becomes a coroutine that answers from DialogSistem, the printer list comes
// from a queue of prepared reads, and the preferences live in a temporary folder. init() installs
// these and resets the process-wide settings before a test opens the dialog with buka(); saved
// settings and printer reads have to be prepared before that call, because opening already shows
// and reads them. Held print jobs and reads wait on signals that the test emits, so it decides
// their order. cleanup() releases what still waits before the window and the folder go.
const QString tanya = QStringLiteral("Tanya setiap kali (dialog cetak)");
// The order counts: susunan compares this list with the options from top to bottom.
const QStringList semuaKertas{"Thermal 58 mm", "Thermal 80 mm", "A5", "A4"};

// The system print dialog as the tests answer it: print to a file or close it, at once or
// once released.
struct DialogSistem {
    // Raised before a held dialog starts to wait, so a test can see that a print job got this far
    // while it is still unanswered.
    int dibuka = 0;
    // True prints to `berkas`, false closes the dialog. It is read after the wait, so a test may
    // still change it while the dialog is held.
    bool jawaban = false;
    // Read once per opening: clearing it later does not release a dialog that already waits; that
    // takes `lepas`.
    bool tahan = false;
    QString berkas;
    QString namaPekerjaan;
    // The full sheet in points, margins included, as the printer was set up when the dialog
    // opened.
    QSizeF halaman;
    // One emission resumes all the dialogs that wait at that moment. It is not remembered: a
    // dialog held afterwards needs another one.
    tugas::SinyalSelesai lepas;
};

// Runs inside the caller up to the first wait, which is why the tests can check `dibuka` directly
// after a click. Both arguments are pointers, so the printer and the state have to outlive a held
// dialog.
QCoro::Task<bool> jawabDialog(QPrinter *printer, DialogSistem *d) {
    ++d->dibuka;
    d->namaPekerjaan = printer->docName();
    d->halaman = printer->pageLayout().fullRect(QPageLayout::Point).size();
    if (d->tahan)
        co_await qCoro(&d->lepas, &tugas::SinyalSelesai::selesai);
    // The printer must have its output file before the coroutine returns true, as the caller
    // prints on it from then on.
    if (d->jawaban)
        printer->setOutputFileName(d->berkas);
    co_return d->jawaban;
}

// One read of the printer list: its answer, held until `lepas` fires when given, or a failure.
struct Bacaan {
    QStringList nama;
    // Shared between the test, which emits it, and the waiting read, which keeps it alive through
    // its own copy.
    std::shared_ptr<tugas::SinyalSelesai> lepas;
    bool gagal = false;
};

// Takes its argument by value on purpose: the coroutine keeps its own copy, while the caller's
// Bacaan is gone as soon as a held read suspends. Without `lepas` the read is finished by the time
// the call returns, so a test needs no event loop for it.
QCoro::Task<QStringList> bacaUji(Bacaan b) {
    if (b.lepas)
        co_await qCoro(b.lepas.get(), &tugas::SinyalSelesai::selesai);
    // Looked at after the wait, so a read can also be held first and fail later. The exception
    // reaches whoever awaits the task.
    if (b.gagal)
        throw std::runtime_error("daftar printer tidak terbaca");
    co_return b.nama;
}

// Reads answered in turn; once one is left, it answers every further read.
struct SumberUji {
    QList<Bacaan> antrean;
    // Counts reads as they start, so a read that is still held is included.
    int dibaca = 0;

    // The function captures this object, which therefore has to stay in place for as long as the
    // function is installed as the dialog's source.
    dialog_cetak::SumberPrinter fungsi() {
        return [this] {
            ++dibaca;
            // With reads A, B and C queued, the first two calls take A and B; C then stays and
            // answers the third call and those after it. An empty queue gives a default Bacaan: no
            // printers, no wait, no failure.
            const Bacaan b = antrean.size() > 1 ? antrean.takeFirst() : antrean.value(0);
            return bacaUji(b);
        };
    }
};

// entriDiBerkas finds the store's file through this object, so the two names have to be those
// under which the settings are saved.
std::unique_ptr<QSettings> preferensi() {
    return std::make_unique<QSettings>(QStringLiteral("Brenvik"), QStringLiteral("BrenvikPOS"));
}

// Applies to QSettings objects created from now on; one that already exists keeps its file. Both
// formats are redirected, so the user's own preferences stay out of the tests whichever of the two
// is used.
void aturFolderPreferensi(const QString &folder) {
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, folder);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, folder);
}

// The entries of one kind as they stand in the store's file on disk, which is what the next
// start reads.
QVariantMap entriDiBerkas(JenisCetak jenis) {
    // Reads the raw text because QSettings objects on the same file share values in memory: asking
    // one of them could return a choice that has not reached the disk.
    QFile berkas(preferensi()->fileName());
    QVariantMap entri;
    if (!berkas.open(QIODevice::ReadOnly))
        return entri;
    // The closing dot ends the kind's code: for the work order the prefix is "cetak.wo.", which
    // matches a line such as "cetak.wo.kertas=a4".
    const QString awalan = QStringLiteral("cetak.") + pengaturan_cetak::kode(jenis) + u'.';
    for (const QString &baris : QString::fromUtf8(berkas.readAll()).split(u'\n')) {
        // Splits at the first "=", so a value that contains one stays whole. A section header has
        // none: indexOf gives -1 and the line is skipped. Values remain text as written, for
        // example "false".
        const qsizetype sama = baris.indexOf(u'=');
        if (sama > 0 && baris.startsWith(awalan))
            entri.insert(baris.left(sama), baris.mid(sama + 1));
    }
    return entri;
}

// Replaces one kind in a copy of the current map and sets the whole map back, so the other kinds
// keep their settings. The tests call it before buka() to have the cards open on these values.
void aturPengaturan(JenisCetak jenis, const PengaturanCetak &p) {
    PetaPengaturanCetak peta = pengaturan_cetak::pengaturanCetak().nilai();
    peta.insert(jenis, p);
    pengaturan_cetak::pengaturanCetak().setel(peta);
}

// Holds an entry for each kind, so setting this map leaves nothing of an earlier test's choices.
PetaPengaturanCetak petaBawaan() {
    PetaPengaturanCetak peta;
    for (JenisCetak j : pengaturan_cetak::semuaJenis())
        peta.insert(j, pengaturan_cetak::bawaan(j));
    return peta;
}

// The object name is built from the kind's code, for example "kartu-wo". Gives null when the
// dialog has no such card.
QWidget *kartu(QWidget *dialog, JenisCetak jenis) {
    return dialog->findChild<QWidget *>(QStringLiteral("kartu-") + pengaturan_cetak::kode(jenis));
}

// Searches within the card, because the three cards use the same object names for their controls;
// a search from the dialog could return another card's. The card has to exist.
QComboBox *pilihanPrinter(QWidget *dialog, JenisCetak jenis) {
    return kartu(dialog, jenis)->findChild<QComboBox *>(QStringLiteral("printer"));
}

QComboBox *pilihanKertas(QWidget *dialog, JenisCetak jenis) {
    return kartu(dialog, jenis)->findChild<QComboBox *>(QStringLiteral("kertas"));
}

QPushButton *tombolTes(QWidget *dialog, JenisCetak jenis) {
    return kartu(dialog, jenis)->findChild<QPushButton *>(QStringLiteral("cetak-tes"));
}

QLabel *pesanTes(QWidget *dialog, JenisCetak jenis) {
    return kartu(dialog, jenis)->findChild<QLabel *>(QStringLiteral("pesan-tes"));
}

// Belongs to the dialog and not to a card: one warning serves all three.
QLabel *peringatan(QWidget *dialog) {
    return dialog->findChild<QLabel *>(QStringLiteral("peringatan-printer"));
}

QStringList teksPilihan(const QComboBox *c) {
    QStringList teks;
    for (int i = 0; i < c->count(); ++i)
        teks << c->itemText(i);
    return teks;
}

// Picks an option the way a user does: opens the list and clicks the option.
bool pilih(QComboBox *c, const QString &teks) {
    // findText matches the whole text, case included. An unknown option gives -1 and fails here,
    // before the list is opened.
    const int i = c->findText(teks);
    if (i < 0)
        return false;
    QTest::mouseClick(c, Qt::LeftButton);
    QAbstractItemView *daftar = c->view();
    if (!putarSampai([&] { return daftar->isVisible(); }))
        return false;
    // The open list ignores a release that comes within a double-click time of its opening.
    QTest::qWait(QApplication::doubleClickInterval() + 50);
    const QModelIndex indeks = c->model()->index(i, 0);
    // Scrolls first, since visualRect of an option outside the visible part lies outside the
    // viewport and the click would miss it.
    daftar->scrollTo(indeks);
    const QPoint titik = daftar->visualRect(indeks).center();
    QTest::mouseMove(daftar->viewport(), titik);
    QTest::mouseClick(daftar->viewport(), Qt::LeftButton, {}, titik);
    // Succeeds only if the list closed and the wanted option became current, so a click that the
    // list ignored is reported as false.
    return putarSampai([&] { return !daftar->isVisible(); }) && c->currentIndex() == i;
}

QColor warnaTeks(const QWidget *w) {
    return w->palette().color(QPalette::WindowText);
}

// Takes the pixmap in the disabled look whatever state the button is in. sibukSelamaTes compares
// icons from before, during and after a print; drawn in the button's own state they would differ
// just because the button was disabled.
QImage gambarIkon(const QAbstractButton *tombol) {
    return tombol->icon().pixmap(tombol->iconSize(), QIcon::Disabled).toImage();
}

// Blocks until the program ends, for up to 30 seconds. A program that does not start, times out,
// crashes or exits with an error gives an empty string, and so does one that prints nothing.
QString jalankan(const QString &program, const QStringList &argumen) {
    QProcess p;
    p.start(program, argumen);
    if (!p.waitForFinished(30000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The lines of a printed PDF as pdftotext lays them out, blank lines dropped.
QStringList barisPdf(const QString &berkas) {
    // The last argument, "-", sends the text to standard output, where jalankan picks it up.
    QStringList baris = jalankan(QStringLiteral("pdftotext"), {"-layout", berkas, "-"})
                            .split(u'\n', Qt::SkipEmptyParts);
    for (QString &b : baris)
        b = b.trimmed();
    // The split drops lines that were empty from the start; this drops those that became empty by
    // trimming, such as the form feed that pdftotext puts at the end of a page.
    baris.removeAll(QString());
    return baris;
}

QString folderCups() {
    return qEnvironmentVariable("BRENVIK_CUPS_PDF");
}

// The folder has to be set as well as the queues: QDir takes an empty path for the current
// directory, and berkasCups would then search there.
bool adaCups() {
    const QStringList nama = QPrinterInfo::availablePrinterNames();
    return !folderCups().isEmpty() && nama.contains(QStringLiteral("PDF")) &&
           nama.contains(QStringLiteral("PDF-tolak"));
}

// The PDF files CUPS-PDF has written for jobs of that name (blanks as "_").
QStringList berkasCups(const QString &namaPekerjaan) {
    // "Tes cetak Work Order" becomes "Tes_cetak_Work_Order", and the wildcard behind it accepts
    // whatever else the file name carries. Files of earlier jobs with that name match too, so the
    // caller compares with a list taken beforehand.
    const QString awalan = QString(namaPekerjaan).replace(u' ', u'_');
    QStringList hasil;
    for (const QString &nama : QDir(folderCups()).entryList({awalan + QStringLiteral("*.pdf")}))
        hasil << QDir(folderCups()).filePath(nama);
    return hasil;
}

// A file of that job that was not there before, once pdfinfo can read it.
QString tungguBerkasCupsBaru(const QString &namaPekerjaan, const QStringList &sebelum) {
    // Looks about five times a second for up to a minute. A file that is still being written is
    // passed over, because pdfinfo fails on it and jalankan returns nothing.
    QDeadlineTimer batas(60000);
    while (!batas.hasExpired()) {
        for (const QString &berkas : berkasCups(namaPekerjaan))
            if (!sebelum.contains(berkas) &&
                !jalankan(QStringLiteral("pdfinfo"), {berkas}).isEmpty())
                return berkas;
        QTest::qWait(200);
    }
    // Reached when the time is up; hasilTes turns the empty path into a failure.
    return {};
}

} // namespace

// The members are shared by init(), the tests and cleanup(). The installed replacement functions
// point into dialogSistem and sumber, which is why both are members here and not locals of init().
class UjiDialogCetak : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> folder;
    std::unique_ptr<QWidget> jendela;
    // Set by buka() and turned true when the dialog's task ends. It stays null in tests that open
    // no dialog, such as contohGolden.
    std::shared_ptr<bool> tertutup;
    DialogSistem dialogSistem;
    SumberUji sumber;

    // Opens the dialog and gives its content.
    QWidget *buka() {
        // Starts the dialog's task without waiting for its end, so control comes back here with
        // the dialog open and the test can drive it.
        tertutup = mulaiLepas(dialog_cetak::tampilkanPengaturanCetak(jendela.get()));
        return dialog_standar::isiTeratas(jendela.get());
    }

    // Call it before buka(), because opening the dialog already makes the first read. The count
    // starts again at 0, so `dibaca` then includes that opening read.
    void pakaiSumber(QList<Bacaan> antrean) {
        sumber.antrean = std::move(antrean);
        sumber.dibaca = 0;
        dialog_cetak::gantiSumberPrinter(sumber.fungsi());
    }

private Q_SLOTS:
    // Installed once for the whole run; the colour checks compare with this installed palette.
    void initTestCase() { AppTheme::pasang(); }

    void init() {
        folder = std::make_unique<QTemporaryDir>();
        QVERIFY(folder->isValid());
        // Has to come before anything is saved, so that the test writes into its own folder.
        aturFolderPreferensi(folder->path());
        // The current settings live in memory for the whole process; a fresh folder alone would
        // leave the previous test's choices in force.
        pengaturan_cetak::pengaturanCetak().setel(petaBawaan());
        // The job name and page size are not reset: they mean something only once `dibuka` has
        // risen in the same test.
        dialogSistem.dibuka = 0;
        dialogSistem.jawaban = false;
        dialogSistem.tahan = false;
        dialogSistem.berkas = folder->filePath(QStringLiteral("dialog.pdf"));
        cetak_sistem::gantiDialog(
            [this](QPrinter &printer) { return jawabDialog(&printer, &dialogSistem); });
        // The usual source: two printers, answered at once, so the cards are filled when buka()
        // returns.
        pakaiSumber({{.nama = {QStringLiteral("Kasir 1"), QStringLiteral("Kasir 2")}}});
        // The window has to be active for the keyboard focus that the Escape case of tutup relies
        // on.
        QVERIFY(jendelaAktif(jendela, {1366, 800}));
    }

    void cleanup() {
        // Whatever a test left waiting finishes before the next one starts.
        Q_EMIT dialogSistem.lepas.selesai();
        // Destroying the window takes an open dialog with it, which lets the dialog's task end;
        // the next line waits for that end.
        jendela.reset();
        QVERIFY(!tertutup || putarSampai([this] { return *tertutup; }));
        tertutup.reset();
        // Objects handed to deleteLater go now, while what they may refer to still exists, and not
        // during the next test.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Drops the two functions that point into this object.
        cetak_sistem::gantiDialog({});
        dialog_cetak::gantiSumberPrinter({});
        // Goes last, because a print released above may still write its file into the folder, and
        // this deletes it.
        folder.reset();
    }

    // Three cards in the kinds' order, each showing its current settings; the switch only on
    // the receipt card.
    void susunan() {
        // Both values differ from the defaults, so the check below fails if the card shows
        // defaults instead of the current settings.
        aturPengaturan(JenisCetak::wo,
                       {.printer = QStringLiteral("Kasir 2"), .kertas = KertasCetak::a5});
        QWidget *d = buka();
        QVERIFY(d);
        QCOMPARE(d->findChild<QLabel *>(QStringLiteral("judul"))->text(),
                 QStringLiteral("Pengaturan Cetak"));
        QCOMPARE(d->findChild<QLabel *>(QStringLiteral("bantuan"))->text(),
                 QStringLiteral("Pilih printer untuk tiap jenis dokumen — boleh sama, boleh "
                                "berbeda. Pengaturan tersimpan di komputer ini."));
        QVERIFY(d->width() <= 640 && d->height() <= 640);

        // Starts below zero so that a first card at the very top, y = 0, passes as well.
        int yLalu = -1;
        for (JenisCetak j : pengaturan_cetak::semuaJenis()) {
            QWidget *k = kartu(d, j);
            QVERIFY(k && k->isVisible());
            // Measured in the dialog's coordinates, so the cards are comparable whatever their
            // direct parents are.
            const int y = k->mapTo(d, QPoint(0, 0)).y();
            QVERIFY(y > yLalu);
            yLalu = y;
            QCOMPARE(k->findChild<QLabel *>(QStringLiteral("label-jenis"))->text(),
                     pengaturan_cetak::label(j));
            QCOMPARE(k->findChild<QLabel *>(QStringLiteral("keterangan-jenis"))->text(),
                     pengaturan_cetak::keterangan(j));
            QCOMPARE(teksPilihan(pilihanKertas(d, j)), semuaKertas);
            QCOMPARE(teksPilihan(pilihanPrinter(d, j)),
                     QStringList({tanya, QStringLiteral("Kasir 1"), QStringLiteral("Kasir 2")}));
            QVERIFY(tombolTes(d, j)->isEnabled());
            QVERIFY(pesanTes(d, j)->isHidden());
            // Compares in both directions: a receipt card without the switch fails just as another
            // card with one does.
            QCOMPARE(k->findChild<QAbstractButton *>(QStringLiteral("otomatis")) != nullptr,
                     j == JenisCetak::struk);
        }
        QCOMPARE(pilihanPrinter(d, JenisCetak::struk)->currentText(), tanya);
        QCOMPARE(pilihanKertas(d, JenisCetak::struk)->currentText(),
                 QStringLiteral("Thermal 58 mm"));
        QCOMPARE(pilihanPrinter(d, JenisCetak::wo)->currentText(), QStringLiteral("Kasir 2"));
        QCOMPARE(pilihanKertas(d, JenisCetak::wo)->currentText(), QStringLiteral("A5"));
        QCOMPARE(pilihanKertas(d, JenisCetak::estimasi)->currentText(), QStringLiteral("A4"));
        QVERIFY(kartu(d, JenisCetak::struk)
                    ->findChild<QAbstractButton *>(QStringLiteral("otomatis"))
                    ->isChecked());
        QVERIFY(peringatan(d)->isHidden());
        // One read serves all three cards.
        QCOMPARE(sumber.dibaca, 1);
        QVERIFY(!*tertutup);
    }

    void tutup_data() {
        QTest::addColumn<QString>("cara");
        QTest::newRow("tombol silang") << "silang";
        QTest::newRow("klik di luar") << "luar";
        QTest::newRow("Escape") << "escape";
    }
    void tutup() {
        QFETCH(QString, cara);
        QWidget *d = buka();
        QVERIFY(d);
        // The click outside goes to the content's parent near its corner, away from the content.
        // Escape goes to the widget with the focus, as a real key would, or to the content when
        // nothing has it.
        if (cara == QLatin1String("silang"))
            QTest::mouseClick(d->findChild<QToolButton *>(QStringLiteral("tutup")), Qt::LeftButton);
        else if (cara == QLatin1String("luar"))
            QTest::mouseClick(d->parentWidget(), Qt::LeftButton, {}, QPoint(5, 5));
        else
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : d,
                            Qt::Key_Escape);
        QVERIFY(putarSampai([this] { return *tertutup; }));
        QVERIFY(!dialog_standar::isiTeratas(jendela.get()));
    }

    // The installed printers as the print system lists them, in character-code order.
    void daftarPrinterCups() {
        if (!adaCups())
            QSKIP("Antrean CUPS-PDF tidak tersedia");
        // With no source installed the dialog reads the printers of the system itself.
        dialog_cetak::gantiSumberPrinter({});
        QWidget *d = buka();
        const QStringList terpasang = tunggu(pencetak::daftarPrinter());
        QVERIFY(terpasang.contains(QStringLiteral("PDF")));
        // "PDF" is a prefix of "PDF-tolak", so character-code order puts it first.
        QVERIFY(terpasang.indexOf(QStringLiteral("PDF")) <
                terpasang.indexOf(QStringLiteral("PDF-tolak")));
        for (JenisCetak j : pengaturan_cetak::semuaJenis())
            QCOMPARE(teksPilihan(pilihanPrinter(d, j)), QStringList({tanya}) + terpasang);
        QVERIFY(peringatan(d)->isHidden());
    }

    // A saved printer that is no longer installed stays shown and selected on its own card
    // only; a test print then names it in red.
    void printerTersimpanHilang() {
        aturPengaturan(JenisCetak::struk, {.printer = QStringLiteral("Kasir Lama"),
                                           .kertas = KertasCetak::mm58,
                                           .otomatis = true});
        QWidget *d = buka();
        QComboBox *printer = pilihanPrinter(d, JenisCetak::struk);
        // The missing printer comes after those that were found.
        QCOMPARE(teksPilihan(printer), QStringList({tanya, "Kasir 1", "Kasir 2", "Kasir Lama"}));
        QCOMPARE(printer->currentText(), QStringLiteral("Kasir Lama"));
        QCOMPARE(teksPilihan(pilihanPrinter(d, JenisCetak::wo)),
                 QStringList({tanya, "Kasir 1", "Kasir 2"}));

        QTest::mouseClick(d->findChild<QPushButton *>(QStringLiteral("muat-ulang-printer")),
                          Qt::LeftButton);
        // Needs no waiting: the source answers at once, so the second read is over when the click
        // returns.
        QCOMPARE(sumber.dibaca, 2);
        QCOMPARE(printer->currentText(), QStringLiteral("Kasir Lama"));

        QTest::mouseClick(tombolTes(d, JenisCetak::struk), Qt::LeftButton);
        QLabel *pesan = pesanTes(d, JenisCetak::struk);
        QVERIFY(putarSampai([&] { return pesan->isVisible(); }));
        QCOMPARE(pesan->text(),
                 QStringLiteral("Printer \"Kasir Lama\" tidak ditemukan. Cek Pengaturan Cetak."));
        QCOMPARE(warnaTeks(pesan), AppTheme::terpasang().warna.galat);
        // The missing printer is reported without falling back to the system dialog.
        QCOMPARE(dialogSistem.dibuka, 0);
    }

    // Every choice is current and on disk at once; the rest of the kind's settings and the
    // other kinds stay as they were.
    void pilihanTersimpan_data() {
        QTest::addColumn<QString>("jenis");
        QTest::addColumn<QString>("kontrol");
        QTest::addColumn<QString>("pilihan");
        QTest::addColumn<PengaturanCetak>("harapan");
        QTest::addColumn<QVariantMap>("entri");
        QTest::newRow("printer wo")
            << "wo"
            << "printer"
            << "Kasir 2" << PengaturanCetak{QStringLiteral("Kasir 2"), KertasCetak::a4, false}
            << QVariantMap{{"cetak.wo.printer", "Kasir 2"},
                           {"cetak.wo.kertas", "a4"},
                           {"cetak.wo.otomatis", "false"}};
        // With no printer chosen the key must be gone from the file and not merely empty, so the
        // expected entries have no printer line.
        QTest::newRow("kembali ke dialog cetak")
            << "struk"
            << "printer" << tanya << PengaturanCetak{std::nullopt, KertasCetak::mm58, true}
            << QVariantMap{{"cetak.struk.kertas", "mm58"}, {"cetak.struk.otomatis", "true"}};
        QTest::newRow("kertas struk A5")
            << "struk"
            << "kertas"
            << "A5" << PengaturanCetak{QStringLiteral("Kasir 1"), KertasCetak::a5, true}
            << QVariantMap{{"cetak.struk.printer", "Kasir 1"},
                           {"cetak.struk.kertas", "a5"},
                           {"cetak.struk.otomatis", "true"}};
        QTest::newRow("kertas estimasi thermal 80")
            << "estimasi"
            << "kertas"
            << "Thermal 80 mm" << PengaturanCetak{std::nullopt, KertasCetak::mm80, false}
            << QVariantMap{{"cetak.estimasi.kertas", "mm80"}, {"cetak.estimasi.otomatis", "false"}};
        // `pilihan` is empty because this control is clicked and has no list to pick from.
        QTest::newRow("cetak otomatis mati")
            << "struk"
            << "otomatis"
            << "" << PengaturanCetak{QStringLiteral("Kasir 1"), KertasCetak::mm58, false}
            << QVariantMap{{"cetak.struk.printer", "Kasir 1"},
                           {"cetak.struk.kertas", "mm58"},
                           {"cetak.struk.otomatis", "false"}};
    }
    void pilihanTersimpan() {
        QFETCH(QString, jenis);
        QFETCH(QString, kontrol);
        QFETCH(QString, pilihan);
        QFETCH(PengaturanCetak, harapan);
        QFETCH(QVariantMap, entri);
        // The receipt's printer is on disk already, so that going back to none must remove it.
        const PengaturanCetak strukAwal{QStringLiteral("Kasir 1"), KertasCetak::mm58, true};
        QVERIFY(tunggu(pengaturan_cetak::simpanPengaturanCetak(JenisCetak::struk, strukAwal)));
        // Taken after the save above, so the comparison of the other kinds expects the receipt's
        // "Kasir 1" as well.
        const PetaPengaturanCetak sebelum = pengaturan_cetak::pengaturanCetak().nilai();
        const JenisCetak j = jenis == QLatin1String("struk") ? JenisCetak::struk
                             : jenis == QLatin1String("wo")  ? JenisCetak::wo
                                                             : JenisCetak::estimasi;
        QWidget *d = buka();

        if (kontrol == QLatin1String("otomatis"))
            QTest::mouseClick(kartu(d, j)->findChild<QAbstractButton *>(kontrol), Qt::LeftButton);
        else
            QVERIFY(pilih(kartu(d, j)->findChild<QComboBox *>(kontrol), pilihan));

        QCOMPARE(pengaturan_cetak::pengaturanUntuk(j), harapan);
        // Compares the kind's complete set of entries: a leftover key fails as much as a missing
        // one.
        QCOMPARE(entriDiBerkas(j), entri);
        for (JenisCetak lain : pengaturan_cetak::semuaJenis())
            if (lain != j)
                QCOMPARE(pengaturan_cetak::pengaturanUntuk(lain), sebelum.value(lain));
        // The card shows what is now current.
        QCOMPARE(pilihanPrinter(d, j)->currentText(), harapan.printer.value_or(tanya));
        QCOMPARE(pilihanKertas(d, j)->currentText(), pengaturan_cetak::label(harapan.kertas));
        // A notice here would mean that the save was reported as failed.
        QVERIFY(!notis::aktif(jendela.get()));
    }

    // While the list is read the warning is hidden and each card offers only the first option
    // and its own saved printer; an empty list shows the warning. Only the latest read counts.
    void muatUlangPrinter() {
        aturPengaturan(
            JenisCetak::struk,
            {.printer = QStringLiteral("Kasir 1"), .kertas = KertasCetak::mm58, .otomatis = true});
        auto pertama = std::make_shared<tugas::SinyalSelesai>();
        auto kedua = std::make_shared<tugas::SinyalSelesai>();
        auto ketiga = std::make_shared<tugas::SinyalSelesai>();
        // The answers are told apart by content: none, "Lama" for the read that gets overtaken,
        // and the two printers of the latest read.
        pakaiSumber(
            {{.nama = {}, .lepas = pertama},
             {.nama = {QStringLiteral("Lama")}, .lepas = kedua},
             {.nama = {QStringLiteral("Kasir 1"), QStringLiteral("Kasir 2")}, .lepas = ketiga}});
        QWidget *d = buka();
        QComboBox *struk = pilihanPrinter(d, JenisCetak::struk);
        QComboBox *wo = pilihanPrinter(d, JenisCetak::wo);
        QPushButton *muatUlang = d->findChild<QPushButton *>(QStringLiteral("muat-ulang-printer"));
        const auto sedangMembaca = [&] {
            QVERIFY(peringatan(d)->isHidden());
            QCOMPARE(teksPilihan(struk), QStringList({tanya, "Kasir 1"}));
            QCOMPARE(struk->currentText(), QStringLiteral("Kasir 1"));
            QCOMPARE(teksPilihan(wo), QStringList({tanya}));
            QVERIFY(muatUlang->isEnabled());
        };
        sedangMembaca();
        // A failed check inside the lambda returns from the lambda only, so the test has to ask
        // and stop by itself.
        if (QTest::currentTestFailed())
            return;

        // The first read ends with no printers: the warning appears, while the saved "Kasir 1"
        // remains on its own card.
        Q_EMIT pertama->selesai();
        QVERIFY(putarSampai([&] { return peringatan(d)->isVisible(); }));
        QCOMPARE(teksPilihan(struk), QStringList({tanya, "Kasir 1"}));
        QCOMPARE(teksPilihan(wo), QStringList({tanya}));

        // Two reloads; the older answer comes last and changes nothing.
        QTest::mouseClick(muatUlang, Qt::LeftButton);
        sedangMembaca();
        if (QTest::currentTestFailed())
            return;
        QTest::mouseClick(muatUlang, Qt::LeftButton);
        QCOMPARE(sumber.dibaca, 3);
        // Answers the third read while the second still waits, so the older one is bound to come
        // last.
        Q_EMIT ketiga->selesai();
        const QStringList baru{tanya, "Kasir 1", "Kasir 2"};
        QVERIFY(putarSampai([&] { return teksPilihan(struk) == baru; }));
        QCOMPARE(teksPilihan(struk), baru);
        QCOMPARE(struk->currentText(), QStringLiteral("Kasir 1"));
        QCOMPARE(teksPilihan(wo), baru);
        QCOMPARE(wo->currentText(), tanya);
        Q_EMIT kedua->selesai();
        // Nothing is expected to happen, so there is no condition to wait for; this gives a wrong
        // late update the time to show.
        QTest::qWait(50);
        QCOMPARE(teksPilihan(wo), baru);
        QVERIFY(peringatan(d)->isHidden());
    }

    void tanpaPrinter_data() {
        QTest::addColumn<bool>("gagal");
        QTest::newRow("tidak ada printer") << false;
        QTest::newRow("daftar tidak terbaca") << true;
    }
    void tanpaPrinter() {
        QFETCH(bool, gagal);
        // Both rows expect the same result: a read that throws must look to the user like an empty
        // list.
        pakaiSumber({{.nama = {}, .gagal = gagal}});
        QWidget *d = buka();
        QVERIFY(peringatan(d)->isVisible());
        QCOMPARE(peringatan(d)->text(),
                 QStringLiteral("Tidak ada printer terbaca. Pasang printer di Windows, lalu tekan "
                                "\"Muat ulang printer\"."));
        QCOMPARE(warnaTeks(peringatan(d)), AppTheme::terpasang().warna.peringatan);
        for (JenisCetak j : pengaturan_cetak::semuaJenis())
            QCOMPARE(teksPilihan(pilihanPrinter(d, j)), QStringList({tanya}));
    }

    // The outcome of a test print on its card, green or red, in the printer service's words.
    void hasilTes_data() {
        QTest::addColumn<QString>("printer"); // empty: none saved, the system dialog asks
        QTest::addColumn<bool>("jawaban");    // of the system dialog
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("pesan");
        QTest::newRow("dialog, dicetak") << "" << true << true << "Dikirim ke printer.";
        QTest::newRow("dialog, ditutup") << "" << false << false << "Cetak dibatalkan.";
        QTest::newRow("PDF menerima") << "PDF" << false << true << "Dikirim ke PDF.";
        QTest::newRow("PDF-tolak menolak")
            << "PDF-tolak" << false << false << "Printer menolak pekerjaan cetak.";
    }
    void hasilTes() {
        QFETCH(QString, printer);
        QFETCH(bool, jawaban);
        QFETCH(bool, ok);
        QFETCH(QString, pesan);
        if (!printer.isEmpty() && !adaCups())
            QSKIP("Antrean CUPS-PDF tidak tersedia");
        const QString nama = QStringLiteral("Tes cetak Work Order");
        // Files of earlier runs may carry the same job name; with this list they are not taken for
        // the new one.
        const QStringList sebelum = printer.isEmpty() ? QStringList() : berkasCups(nama);
        dialogSistem.jawaban = jawaban;
        aturPengaturan(JenisCetak::wo,
                       {.printer = printer.isEmpty() ? std::nullopt : std::optional(printer),
                        .kertas = KertasCetak::mm58});
        QWidget *d = buka();

        QTest::mouseClick(tombolTes(d, JenisCetak::wo), Qt::LeftButton);
        QLabel *label = pesanTes(d, JenisCetak::wo);
        // Allows 30 seconds, because two of the rows go through the real print system.
        QVERIFY(putarSampai([&] { return label->isVisible(); }, 30000));
        QCOMPARE(label->text(), pesan);
        const Palet &w = AppTheme::terpasang().warna;
        QCOMPARE(warnaTeks(label), ok ? w.sukses : w.galat);
        QVERIFY(pesanTes(d, JenisCetak::struk)->isHidden());
        QVERIFY(tombolTes(d, JenisCetak::wo)->isEnabled());
        // A saved printer is used directly; the system dialog opens only in the rows without one.
        QCOMPARE(dialogSistem.dibuka, printer.isEmpty() ? 1 : 0);
        if (printer.isEmpty())
            QCOMPARE(dialogSistem.namaPekerjaan, nama);
        if (printer == QLatin1String("PDF")) {
            const QString berkas = tungguBerkasCupsBaru(nama, sebelum);
            QVERIFY2(!berkas.isEmpty(), "CUPS-PDF tidak menulis berkas tes cetak");
            // Removed so that the shared output folder does not fill up over the runs.
            QFile::remove(berkas);
        }
    }

    // While its test print is on its way a card's button is disabled and spins, its last
    // message is gone; the other cards can still print.
    void sibukSelamaTes() {
        QWidget *d = buka();
        QPushButton *struk = tombolTes(d, JenisCetak::struk);
        QPushButton *wo = tombolTes(d, JenisCetak::wo);
        // Taken before the first print, as the reference for the icon during and after printing.
        const QImage ikonPrinter = gambarIkon(struk);
        QTest::mouseClick(struk, Qt::LeftButton);
        QVERIFY(putarSampai([&] { return pesanTes(d, JenisCetak::struk)->isVisible(); }));
        // This first print is answered with "closed" at once. It leaves a message on the card that
        // the second print has to clear.
        QCOMPARE(pesanTes(d, JenisCetak::struk)->text(), QStringLiteral("Cetak dibatalkan."));

        dialogSistem.tahan = true;
        QTest::mouseClick(struk, Qt::LeftButton);
        // The first print counted 1 and this held one makes 2. The click on the disabled button
        // further down must not raise it; the work order's print then makes 3.
        QCOMPARE(dialogSistem.dibuka, 2);
        QVERIFY(!struk->isEnabled());
        QVERIFY(pesanTes(d, JenisCetak::struk)->isHidden());
        const QImage putaran = gambarIkon(struk);
        QVERIFY(putaran != ikonPrinter);
        // The icon already differs from the printer's; that it changes once more shows it moving
        // and not merely replaced.
        QVERIFY(putarSampai([&] { return gambarIkon(struk) != putaran; }));
        QTest::mouseClick(struk, Qt::LeftButton);
        QCOMPARE(dialogSistem.dibuka, 2);

        QVERIFY(wo->isEnabled());
        QTest::mouseClick(wo, Qt::LeftButton);
        QCOMPARE(dialogSistem.dibuka, 3);
        QVERIFY(!wo->isEnabled());
        QVERIFY(tombolTes(d, JenisCetak::estimasi)->isEnabled());

        // Set while both dialogs are held, which works because they read their answer after the
        // wait. The single emission that follows releases both.
        dialogSistem.jawaban = true;
        Q_EMIT dialogSistem.lepas.selesai();
        for (JenisCetak j : {JenisCetak::struk, JenisCetak::wo}) {
            QVERIFY(putarSampai([&] { return pesanTes(d, j)->isVisible(); }));
            QCOMPARE(pesanTes(d, j)->text(), QStringLiteral("Dikirim ke printer."));
            QVERIFY(tombolTes(d, j)->isEnabled());
        }
        QCOMPARE(gambarIkon(struk), ikonPrinter);
    }

    // A test print that ends after the dialog closed changes nothing and leaves nothing behind.
    void tesSelesaiSetelahDitutup() {
        dialogSistem.tahan = true;
        dialogSistem.jawaban = true;
        QWidget *d = buka();
        QTest::mouseClick(tombolTes(d, JenisCetak::estimasi), Qt::LeftButton);
        // Makes sure that the print is really waiting in the system dialog before the settings
        // dialog is closed.
        QCOMPARE(dialogSistem.dibuka, 1);
        QTest::mouseClick(d->findChild<QToolButton *>(QStringLiteral("tutup")), Qt::LeftButton);
        QVERIFY(putarSampai([this] { return *tertutup; }));
        // Destroys the closed dialog's widgets for good before the print goes on, so that its end
        // finds them gone.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Q_EMIT dialogSistem.lepas.selesai();
        // The print itself is not cancelled by closing the dialog: its file still appears.
        QVERIFY(putarSampai([this] { return QFile::exists(dialogSistem.berkas); }));
        QVERIFY(!dialog_standar::isiTeratas(jendela.get()));
    }

    // Receipts switched to A5 print their test page at 70 characters, on an A5 sheet.
    void halamanTesA5() {
        dialogSistem.jawaban = true;
        QWidget *d = buka();
        QVERIFY(pilih(pilihanKertas(d, JenisCetak::struk), QStringLiteral("A5")));
        QCOMPARE(pengaturan_cetak::pengaturanUntuk(JenisCetak::struk).kertas, KertasCetak::a5);
        QTest::mouseClick(tombolTes(d, JenisCetak::struk), Qt::LeftButton);
        QVERIFY(putarSampai([&] { return pesanTes(d, JenisCetak::struk)->isVisible(); }));
        QCOMPARE(pesanTes(d, JenisCetak::struk)->text(), QStringLiteral("Dikirim ke printer."));
        QCOMPARE(dialogSistem.namaPekerjaan, QStringLiteral("Tes cetak Struk / nota"));
        // A5 is 148 × 210 mm. At 72 points per 25.4 mm that is about 419.5 × 595.3 points, and the
        // tolerance of 1 accepts sizes rounded to whole points, such as 420 × 595.
        QVERIFY(qAbs(dialogSistem.halaman.width() - 148 * 72 / 25.4) < 1);
        QVERIFY(qAbs(dialogSistem.halaman.height() - 210 * 72 / 25.4) < 1);

        const QStringList baris = barisPdf(dialogSistem.berkas);
        const QString garis(70, u'-');
        QCOMPARE(baris.size(), 9); // the empty seventh line prints as a blank
        QCOMPARE(baris.value(0), garis);
        QCOMPARE(baris.value(1), QStringLiteral("TES CETAK - STRUK / NOTA"));
        QCOMPARE(baris.value(2), garis);
        QCOMPARE(baris.value(5), QStringLiteral("sudah siap dipakai."));
        // The page carries the time of printing, so only its form is checked. barisPdf drops the
        // blank line before it, which puts this eighth printed line at index 6.
        QVERIFY2(QRegularExpression(QStringLiteral(R"(^Waktu : \d\d/\d\d/\d{4} \d\d:\d\d$)"))
                     .match(baris.value(6))
                     .hasMatch(),
                 qPrintable(baris.value(6)));
        QCOMPARE(baris.value(7), QStringLiteral("Lebar : 70 karakter"));
        QCOMPARE(baris.value(8), garis);
    }

    void contohGolden_data() {
        QTest::addColumn<JenisCetak>("jenis");
        QTest::addColumn<int>("lebar");
        QTest::addColumn<QString>("golden");
        QTest::newRow("struk A5") << JenisCetak::struk << 70 << "tes_cetak_struk_70.txt";
        QTest::newRow("wo 58 mm") << JenisCetak::wo << 32 << "tes_cetak_wo_32.txt";
        QTest::newRow("estimasi A4") << JenisCetak::estimasi << 90 << "tes_cetak_estimasi_90.txt";
    }
    void contohGolden() {
        QFETCH(JenisCetak, jenis);
        QFETCH(int, lebar);
        QFETCH(QString, golden);
        // A fixed time keeps the result the same on each run; the single-digit day, month, hour
        // and minute bring out the zero padding.
        const QStringList baris =
            dialog_cetak::contoh(jenis, lebar, QDateTime(QDate(2026, 1, 5), QTime(9, 7)));
        BANDINGKAN_GOLDEN(golden, baris);
        // Checked apart from the golden text, so that a golden file with a line too long for the
        // paper fails too.
        for (const QString &b : baris)
            QVERIFY2(b.size() <= lebar, qPrintable(b));
    }

    // A store that cannot keep a choice: it still holds for this run, and the user is told.
    void simpanGagal() {
        const QString berkas = folder->filePath(QStringLiteral("berkas"));
        // An empty plain file, created to stand where the preferences path below expects a folder.
        QFile f(berkas);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        // Even root cannot make a folder below a plain file.
        aturFolderPreferensi(berkas + QStringLiteral("/pref"));
        QWidget *d = buka();
        QVERIFY(pilih(pilihanKertas(d, JenisCetak::struk), QStringLiteral("Thermal 80 mm")));
        // The choice is current in memory although it could not be written.
        QCOMPARE(pengaturan_cetak::pengaturanUntuk(JenisCetak::struk).kertas, KertasCetak::mm80);
        QCOMPARE(pilihanKertas(d, JenisCetak::struk)->currentText(),
                 QStringLiteral("Thermal 80 mm"));
        QWidget *n = notis::aktif(jendela.get());
        QVERIFY(n);
        QCOMPARE(n->findChild<QLabel *>(QStringLiteral("notis-judul"))->text(),
                 QStringLiteral("Pengaturan cetak tidak tersimpan"));
        QVERIFY(!n->findChild<QLabel *>(QStringLiteral("notis-sub"))->text().isEmpty());
        // The failed save leaves the dialog open, so the user can carry on choosing.
        QVERIFY(dialog_standar::isiTeratas(jendela.get()));
    }
};

// Supplies main() with a QApplication, which the widgets need. The .moc include after it is
// required because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(UjiDialogCetak)
#include "dialog_cetak_test.moc"
