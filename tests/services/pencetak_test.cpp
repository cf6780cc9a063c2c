// The printer service: the text layout and its PDF, the outcomes of a print, the system print
// dialog, and real jobs through a CUPS-PDF printer.
//
// The CUPS cases need the queues that scripts/lib/dalam-sesi sets up: "PDF", writing its files
// into $BRENVIK_CUPS_PDF, and "PDF-tolak", which refuses every job. Without them they skip.

#include "platform/cetak_sistem.h"
#include "services/api_klien.h"
#include "services/dokumen_a4.h"
#include "services/pencetak.h"
#include "services/struk.h"
#include "support/tunggu.h"
#include "utils/aset.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QPainter>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>
#include <memory>
#include <stdexcept>

using namespace uji;
using dokumen_vektor::DokumenVektor;
using dokumen_vektor::Kanvas;
using dokumen_vektor::mm;

Q_DECLARE_METATYPE(KertasCetak)

char *toString(const HasilCetak &h) {
    // The test library frees the returned text with delete[], so it must be a heap copy; the UTF-8
    // temporary is gone at the end of this statement.
    return qstrdup(QStringLiteral("{%1, \"%2\"}")
                       .arg(h.ok ? QStringLiteral("ok") : QStringLiteral("gagal"), h.pesan)
                       .toUtf8()
                       .constData());
}

namespace {

const QString fontTeks = QStringLiteral("assets/fonts/Cousine-Regular.ttf");

// The sale printed through CUPS, as a receipt and as the A4 invoice.
Transaksi penjualanUji() {
    // The second item sets no kind and so relies on the default of ItemNota.
    const QList<ItemNota> items{
        {.nama = QStringLiteral("Ganti oli"), .jenis = JenisItem::jasa, .harga = 30000},
        {.nama = QStringLiteral("Oli mesin 1 L"), .harga = 75000, .qty = 2},
    };
    // Worked out before the sale is put together, because the change is 200000 less this total and
    // must agree with it.
    const TotalNota total = nota_hitung::hitungNota(items, 11);
    return {.kode = QStringLiteral("TRX-9001"),
            .waktu = QDateTime(QDate(2026, 12, 15), QTime(9, 30)),
            .items = items,
            .total = total,
            .pembayaran = {
                .metode = MetodeBayar::tunai, .jumlah = 200000, .kembalian = 200000 - total.total}};
}

// Has the shape of a document builder, so cupsA4 can hand it to the print service and also call it
// itself to build the same invoice again.
QCoro::Task<DokumenVektor> notaUji() {
    co_return dokumen_a4::notaA4(penjualanUji());
}
const QStringList teksA4Uji{QStringLiteral("NOTA SERVIS"), QStringLiteral("TRX-9001"),
                            QStringLiteral("Oli mesin 1 L")};

// The code stays -1 when the program did not start, crashed or ran out of time, so a test for 0
// accepts only a real success.
struct Keluaran {
    int kode = -1;
    QString teks;
};

// Blocks for up to 30 seconds without running the event loop. Standard error is not returned, so a
// failed tool mostly shows as empty text.
Keluaran jalankan(const QString &program, const QStringList &argumen) {
    QProcess p;
    p.start(program, argumen);
    // An exit code means something only after a normal exit, hence the second check.
    if (!p.waitForFinished(30000) || p.exitStatus() != QProcess::NormalExit)
        return {};
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput())};
}

// The size of every page, from pdfinfo.
QList<QSizeF> halamanPdf(const QString &berkas) {
    // The page range makes pdfinfo print a numbered line per page, such as "Page 1 size: 164 x 142
    // pts". Without it there is one "Page size:" line, which the pattern does not match. If the
    // tool fails the list is empty, so callers compare its length before indexing.
    const Keluaran k = jalankan(QStringLiteral("pdfinfo"), {"-f", "1", "-l", "100000", berkas});
    QList<QSizeF> hasil;
    static const QRegularExpression pola(
        QStringLiteral(R"(^Page\s+\d+ size:\s+([\d.]+) x ([\d.]+) pts)"),
        QRegularExpression::MultilineOption);
    for (auto it = pola.globalMatch(k.teks); it.hasNext();) {
        const auto m = it.next();
        hasil.append(QSizeF(m.captured(1).toDouble(), m.captured(2).toDouble()));
    }
    return hasil;
}

// Gives the value of one pdfinfo line, or an empty string when the field is missing. The field
// name goes into the pattern unescaped, so it must be plain text.
QString infoPdf(const QString &berkas, const QString &medan) {
    const Keluaran k = jalankan(QStringLiteral("pdfinfo"), {berkas});
    const QRegularExpression pola(QStringLiteral("^%1:\\s+(.*)$").arg(medan),
                                  QRegularExpression::MultilineOption);
    return pola.match(k.teks).captured(1).trimmed();
}

// The sizes of every text object of the content streams (the operand of Tf).
QList<double> ukuranFontPdf(const QByteArray &pdf) {
    QList<double> hasil;
    static const QRegularExpression tf(QStringLiteral(R"(/F\d+ ([\d.]+) Tf)"));
    qsizetype dari = 0;
    while ((dari = pdf.indexOf("stream\n", dari)) >= 0) {
        // Steps over the seven characters of "stream\n" to the first data byte.
        dari += 7;
        const qsizetype sampai = pdf.indexOf("\nendstream", dari);
        if (sampai < 0)
            break;
        // Only the compressed streams: their dictionary stands just before.
        const qsizetype kamus = pdf.lastIndexOf("obj", dari);
        // The nearest "obj" before the data opens this stream's own object, so the text between
        // the two is its dictionary. Other streams are skipped because qUncompress cannot read
        // them.
        if (!pdf.mid(kamus, dari - kamus).contains("/FlateDecode")) {
            dari = sampai + 10; // past "\nendstream"
            continue;
        }
        // Flate data without the four-byte length qUncompress expects first.
        const QByteArray isi =
            qUncompress(QByteArray("\x00\x01\x00\x00", 4) + pdf.mid(dari, sampai - dari));
        // Latin-1 turns each byte into one character, so binary data cannot upset the search. Data
        // that does not decompress comes back empty and adds nothing.
        for (auto it = tf.globalMatch(QString::fromLatin1(isi)); it.hasNext();)
            hasil.append(it.next().captured(1).toDouble());
        // Restarting at `sampai` itself would find the "stream\n" inside "endstream\n" and take it
        // for the start of a new stream.
        dari = sampai + 10; // past "\nendstream"
    }
    return hasil;
}

// Positions are in points from the page's top-left corner, with y growing downwards; pages count
// from 1.
struct Kata {
    int halaman = 0;
    double x = 0;
    double y = 0;
    QString teks;
};

// Every word with its page and top-left corner, from pdftotext.
QList<Kata> kataPdf(const QString &berkas) {
    const Keluaran k = jalankan(QStringLiteral("pdftotext"), {"-bbox", berkas, "-"});
    // Two alternatives: a page tag, which has no captures, or a word with its position. The raw
    // string needs its own delimiter because the pattern contains a bracket followed by a quote.
    // Entities such as &amp; are not decoded.
    static const QRegularExpression pola(QStringLiteral(
        R"x(<page |<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="[\d.]+" yMax="[\d.]+">([^<]*)</word>)x"));
    QList<Kata> hasil;
    int halaman = 0;
    for (auto it = pola.globalMatch(k.teks); it.hasNext();) {
        const auto m = it.next();
        // The output lists each page before its words, so counting page tags on the way gives
        // every word its page.
        if (m.captured(0) == QLatin1String("<page ")) {
            ++halaman;
            continue;
        }
        hasil.append({halaman, m.captured(1).toDouble(), m.captured(2).toDouble(), m.captured(3)});
    }
    return hasil;
}

// The -layout option keeps text that stands side by side on one output line, so a label and its
// amount stay together.
QStringList barisTeks(const QString &berkas) {
    QStringList baris =
        jalankan(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), berkas, "-"})
            .teks.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (QString &b : baris)
        b = b.simplified();
    // Splitting dropped only the truly empty parts. Lines of blanks or a lone form feed at a page
    // break become empty once simplified and go here.
    baris.removeAll(QString());
    return baris;
}

// Lines as barisTeks reads them back: runs of blanks as one, blank lines gone.
QStringList tanpaSpasiGanda(QStringList baris) {
    // The list was passed by value, so the caller's lines keep their padding.
    for (QString &b : baris)
        b = b.simplified();
    baris.removeAll(QString());
    return baris;
}

// For n = 3 and "b" this gives b000, b001, b002. Without blanks each line reads back as a single
// word, and the fixed width holds up to 999.
QStringList nomorBaris(int n, const QString &awalan) {
    QStringList baris;
    for (int i = 0; i < n; ++i)
        baris << QStringLiteral("%1%2").arg(awalan).arg(i, 3, 10, QLatin1Char('0'));
    return baris;
}

// The tolerance itself still counts as close, and the unit is that of the arguments, points in
// these cases.
bool dekat(double a, double b, double toleransi) {
    return std::abs(a - b) <= toleransi;
}

QString folderCups() {
    return qEnvironmentVariable("BRENVIK_CUPS_PDF");
}

// Both queues must be there under exactly these names, as the comparison minds upper and lower
// case. An unset folder variable also counts as unavailable, since finished files could not be
// found.
bool adaCups() {
    const QStringList nama = QPrinterInfo::availablePrinterNames();
    return !folderCups().isEmpty() && nama.contains(QStringLiteral("PDF")) &&
           nama.contains(QStringLiteral("PDF-tolak"));
}

// Reads the whole map, replaces one job type and stores it again, so the settings of other types
// stay as they were.
void aturPengaturan(JenisCetak jenis, const PengaturanCetak &p) {
    PetaPengaturanCetak peta = pengaturan_cetak::pengaturanCetak().nilai();
    peta.insert(jenis, p);
    pengaturan_cetak::pengaturanCetak().setel(peta);
}

// A job's name, unique for this run: CUPS-PDF names its file after it.
QString namaUnik(const QString &awal) {
    // The blank before the number matters to the lookup: "Struk UJI 123" is searched for as
    // "Struk_UJI_123".
    return awal + QLatin1Char(' ') + QString::number(QDateTime::currentMSecsSinceEpoch());
}

// The file CUPS-PDF writes for a job: named after the job (blanks as "_"), complete once
// pdfinfo can read it.
QString tungguBerkasCups(const QString &namaPekerjaan, int batasMs = 60000) {
    // The copy is needed because replace changes the string in place. The search matches any
    // ending, so the name must be unique or another job's file could be returned.
    const QString awalan = QString(namaPekerjaan).replace(QLatin1Char(' '), QLatin1Char('_'));
    QDeadlineTimer batas(batasMs);
    while (!batas.hasExpired()) {
        const QStringList ada = QDir(folderCups()).entryList({awalan + QStringLiteral("*.pdf")});
        for (const QString &nama : ada) {
            const QString berkas = QDir(folderCups()).filePath(nama);
            // A file still being written makes pdfinfo fail, and the loop then tries again on the
            // next round.
            if (jalankan(QStringLiteral("pdfinfo"), {berkas}).kode == 0)
                return berkas;
        }
        // Waits with the event loop running. The deadline is looked at only between rounds, so the
        // last round may run past it.
        QTest::qWait(200);
    }
    // Out of time; callers have to check for the empty path.
    return {};
}

} // namespace

// One object serves all cases and data rows, so the dialog members keep their values until init
// resets them. The recorded name and page size are not reset, and are compared only in rows where
// the dialog opened.
class UjiPencetak : public QObject {
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> folder;
    // What the replaced system print dialog saw and answers.
    int dialogDibuka = 0;
    bool jawabanDialog = false;
    QString namaDiDialog;
    QSizeF halamanDiDialog;
    QString berkasDialog;

    // Returns the path, or an empty string when the write fails, which the tools then report as a
    // PDF without pages. The file is closed on return, so a program started by the caller sees all
    // of it.
    QString simpan(const QByteArray &pdf, const QString &nama) const {
        const QString berkas = folder->filePath(nama);
        QFile f(berkas);
        if (!f.open(QIODevice::WriteOnly) || f.write(pdf) != pdf.size())
            return {};
        return berkas;
    }

private Q_SLOTS:
    void init() {
        folder = std::make_unique<QTemporaryDir>();
        QVERIFY(folder->isValid());
        dialogDibuka = 0;
        jawabanDialog = false;
        berkasDialog = folder->filePath(QStringLiteral("dialog.pdf"));
        // The user's choice in the dialog: print to a file, or close it.
        cetak_sistem::gantiDialog([this](QPrinter &printer) -> QCoro::Task<bool> {
            ++dialogDibuka;
            namaDiDialog = printer.docName();
            halamanDiDialog = printer.pageLayout().fullRect(QPageLayout::Point).size();
            // Only an accepted dialog sends output to the file, so the file's existence later
            // shows whether anything was printed.
            if (jawabanDialog)
                printer.setOutputFileName(berkasDialog);
            co_return jawabanDialog;
        });
        // Drops what an earlier case saved; without this a stored printer would keep the dialog
        // from opening.
        pengaturan_cetak::pengaturanCetak().setel({});
    }
    void cleanup() {
        cetak_sistem::gantiDialog({});
        // Done here and not in the case that moves the asset root, because a failed check leaves
        // that case early.
        aset::aturAkar(QString());
        folder.reset();
    }

    void ukuranHalaman_data() {
        QTest::addColumn<KertasCetak>("kertas");
        QTest::addColumn<int>("jumlahBaris");
        QTest::addColumn<QSizeF>("halaman");
        QTest::addColumn<int>("jumlahHalaman");
        QTest::addColumn<double>("ukuranFont");
        // 10 × 9.059 pt + 18 mm = 49.96 mm.
        QTest::newRow("10 baris 58 mm")
            << KertasCetak::mm58 << 10 << QSizeF(mm(58), mm(49.96)) << 1 << 7.677;
        // Without lines the page is just the 18 mm of margins, and still one page.
        QTest::newRow("tanpa baris 58 mm")
            << KertasCetak::mm58 << 0 << QSizeF(mm(58), mm(18)) << 1 << 7.677;
        // The line height is 1.18 times the font size: 1.18 × 7.283 = 8.594 pt. Rolls grow with
        // their lines, while A5 and A4 keep their height and add pages.
        QTest::newRow("10 baris 80 mm")
            << KertasCetak::mm80 << 10 << QSizeF(mm(80), 10 * 8.594 + mm(18)) << 1 << 7.283;
        // Five pages for 200 lines means that a full page holds between 40 and 49.
        QTest::newRow("200 baris A5")
            << KertasCetak::a5 << 200 << QSizeF(mm(148), mm(210)) << 5 << 8.099;
        QTest::newRow("10 baris A4")
            << KertasCetak::a4 << 10 << QSizeF(mm(210), mm(297)) << 1 << 9.554;
    }
    void ukuranHalaman() {
        QFETCH(KertasCetak, kertas);
        QFETCH(int, jumlahBaris);
        QFETCH(QSizeF, halaman);
        QFETCH(int, jumlahHalaman);
        QFETCH(double, ukuranFont);
        QVERIFY(dekat(pencetak::ukuranFont(kertas), ukuranFont, 0.0005));

        const DokumenVektor dokumen =
            pencetak::dokumenTeks(nomorBaris(jumlahBaris, QStringLiteral("baris-")), kertas);
        // The document's own size is checked tightly first, so a failure here points at the layout
        // and not at the PDF writer.
        QVERIFY2(dekat(dokumen.ukuranHalaman.width(), halaman.width(), 0.01) &&
                     dekat(dokumen.ukuranHalaman.height(), halaman.height(), 0.02),
                 qPrintable(QStringLiteral("%1 x %2 pt")
                                .arg(dokumen.ukuranHalaman.width())
                                .arg(dokumen.ukuranHalaman.height())));

        const QByteArray pdf = dokumen_vektor::kePdf(dokumen);
        const QList<QSizeF> halamanBerkas = halamanPdf(simpan(pdf, QStringLiteral("teks.pdf")));
        QCOMPARE(halamanBerkas.size(), jumlahHalaman);
        // Qt's PDF writer gives its pages whole points.
        for (const QSizeF &h : halamanBerkas)
            QVERIFY2(dekat(h.width(), halaman.width(), 0.5) &&
                         dekat(h.height(), halaman.height(), 0.5),
                     qPrintable(QStringLiteral("%1 x %2 pt").arg(h.width()).arg(h.height())));
        for (double f : ukuranFontPdf(pdf))
            QVERIFY2(dekat(f, ukuranFont, 0.001), qPrintable(QString::number(f)));
        // Without this the loop above would pass when no font size was found at all. A page
        // without lines may have none.
        if (jumlahBaris > 0)
            QVERIFY(!ukuranFontPdf(pdf).isEmpty());
    }

    // The roll layout relies on every Cousine glyph advancing 0.6 of the size, and on the
    // glyphs standing at exact multiples of it in the PDF.
    void hurufSelebarEnamPersepuluh() {
        const QString keluarga = aset::muatFont(fontTeks);
        const double ukuran = pencetak::ukuranFont(KertasCetak::mm58);
        QString melenceng;
        // Glyph widths need a Kanvas, so they are measured in a drawing callback. It captures
        // locals by reference, which must live until kePdf has run.
        const DokumenVektor ukur{QSizeF(100, 100), [&](Kanvas &kanvas) {
                                     const QRawFont font = kanvas.fontTepat(keluarga, ukuran);
                                     // Covers printable ASCII, from the blank to the tilde. At
                                     // 7.677 pt each glyph must advance 4.606 pt, within about
                                     // 0.0015 pt; the strays are collected so that the message
                                     // names them all.
                                     for (char16_t c = 0x20; c < 0x7f; ++c)
                                         if (!dekat(Kanvas::lebar(QString(QChar(c)), font),
                                                    0.6 * ukuran, 0.0002 * ukuran))
                                             melenceng += QChar(c);
                                 }};
        // The PDF is thrown away; only the measuring done while drawing matters.
        dokumen_vektor::kePdf(ukur);
        QVERIFY2(melenceng.isEmpty(), qPrintable(melenceng));

        // A full line of 32 characters: every other one a word of its own.
        QString penuh;
        for (int i = 0; i < 16; ++i)
            penuh += QStringLiteral("M ");
        // The sixteen pairs end in a blank, which gives way to a W. That leaves fifteen single M
        // words and a final "MW" in columns 30 and 31.
        penuh.chop(1);
        penuh += QLatin1Char('W');
        QCOMPARE(penuh.size(), 32);
        const QString berkas = simpan(
            dokumen_vektor::kePdf(pencetak::dokumenTeks({penuh}, KertasCetak::mm58)), "a.pdf");
        const QList<Kata> kata = kataPdf(berkas);
        QCOMPARE(kata.size(), 16);
        // Word j starts in column 2j after the 3 mm margin: word 1 stands at 8.504 + 2 × 4.606 =
        // 17.716 pt. The size follows from the same sum, as 52 mm is 147.40 pt and 147.40 / (32 ×
        // 0.6) = 7.677.
        for (int j = 0; j < kata.size(); ++j)
            QVERIFY2(dekat(kata[j].x, mm(3) + 2 * j * 0.6 * ukuran, 0.02),
                     qPrintable(QStringLiteral("%1: %2").arg(j).arg(kata[j].x)));
        // The last character ends at the right margin.
        QVERIFY(dekat(kata.last().x + 2 * 0.6 * ukuran, mm(58) - mm(3), 0.02));
    }

    void barisKosongTetapTinggi() {
        // Every third line empty, over several A5 pages.
        QStringList baris = nomorBaris(200, QStringLiteral("baris-"));
        for (int i = 2; i < baris.size(); i += 3)
            baris[i].clear();
        const QString berkas =
            simpan(dokumen_vektor::kePdf(pencetak::dokumenTeks(baris, KertasCetak::a5)), "a5.pdf");
        const QList<Kata> kata = kataPdf(berkas);
        QCOMPARE(kata.size(), 200 - 66);

        // Line i stands at i × pitch on its page, counting the empty ones.
        const double jarak = kata[1].y - kata[0].y;
        QVERIFY(jarak > 8.099);
        // n lines of one font height, 2 pt apart, inside the 14 mm margins.
        const int perHalaman = int((mm(210) - 2 * mm(14) + 2) / jarak);
        for (const Kata &k : kata) {
            // Drops the six characters of "baris-", so "baris-041" gives 41, the line's index with
            // empty lines counted.
            const int i = k.teks.mid(6).toInt();
            QCOMPARE(k.halaman, i / perHalaman + 1);
            QVERIFY2(dekat(k.y, kata[0].y + (i % perHalaman) * jarak, 0.01), qPrintable(k.teks));
        }
        QCOMPARE(kata.last().halaman, 5);
    }

    void barisPanjangDibungkus() {
        const QString panjang = QStringLiteral("0123456789").repeated(4);
        const DokumenVektor dokumen =
            pencetak::dokumenTeks({panjang, QStringLiteral("akhir")}, KertasCetak::mm58);
        // Forty digits without a blank break after 32, so with "akhir" there are three lines: 3 ×
        // 9.059 pt plus 18 mm of margins.
        QVERIFY(dekat(dokumen.ukuranHalaman.height(), 3 * 1.18 * 7.677 + mm(18), 0.02));
        const QString berkas = simpan(dokumen_vektor::kePdf(dokumen), "panjang.pdf");
        QCOMPARE(barisTeks(berkas),
                 QStringList({panjang.left(32), panjang.mid(32), QStringLiteral("akhir")}));
    }

    void fontTertanam() {
        const QString berkas = simpan(
            dokumen_vektor::kePdf(pencetak::dokumenTeks({"Struk"}, KertasCetak::mm80)), "f.pdf");
        const QStringList baris =
            jalankan(QStringLiteral("pdffonts"), {berkas}).teks.split(QLatin1Char('\n'));
        // name, type..., encoding, emb, sub, uni, object, generation
        const QRegularExpression pola(QStringLiteral(
            R"(^\S*Cousine\S*\s.*\s(yes|no)\s+(yes|no)\s+(yes|no)\s+\d+\s+\d+\s*$)"));
        // If no line names the font, value(0) is an empty string, the match fails and the whole
        // listing is shown. The \S* before the name lets a subset prefix through.
        const auto cocok = pola.match(baris.filter(QStringLiteral("Cousine")).value(0));
        QVERIFY2(cocok.hasMatch(), qPrintable(baris.join(QLatin1Char('\n'))));
        QCOMPARE(cocok.captured(1), QStringLiteral("yes"));
    }

    // A missing font fails the print with its reason and leaves nothing behind: the next print
    // loads it again.
    void fontHilangDicobaLagi() {
        // Resolved before the asset root moves, as the same call later gives the path inside the
        // temporary folder.
        const QString asli = aset::jalur(fontTeks);
        QTemporaryDir data;
        aset::aturAkar(data.path());
        aturPengaturan(JenisCetak::struk, {.kertas = KertasCetak::mm58});

        QCOMPARE(tunggu(pencetak::cetakTeks({"a"}, JenisCetak::struk, "Tes")),
                 (HasilCetak{false, QStringLiteral("Gagal mencetak: Font "
                                                   "assets/fonts/Cousine-Regular.ttf tidak "
                                                   "ditemukan.")}));
        // The font is needed before the dialog, so a print that cannot succeed does not ask the
        // user anything.
        QCOMPARE(dialogDibuka, 0);

        QVERIFY(QDir(data.path()).mkpath(QStringLiteral("assets/fonts")));
        // Copies to the path under the new root. The folder had to be made first, since
        // QFile::copy creates none.
        QVERIFY(QFile::copy(asli, aset::jalur(fontTeks)));
        // Now the print gets as far as the dialog, whose default answer is no. A cancelled print
        // therefore shows that the font was loaded.
        QCOMPARE(tunggu(pencetak::cetakTeks({"a"}, JenisCetak::struk, "Tes")),
                 (HasilCetak{false, QStringLiteral("Cetak dibatalkan.")}));
        QCOMPARE(dialogDibuka, 1);
    }

    void pembuatGagal_data() {
        QTest::addColumn<QString>("jenisGalat");
        QTest::addColumn<QString>("pesan");
        QTest::newRow("runtime_error") << "runtime"
                                       << "Gagal mencetak: data nota kosong";
        QTest::newRow("ApiException")
            << "api"
            << "Gagal mencetak: ApiException(0, jaringan): Tidak ada koneksi";
    }
    void pembuatGagal() {
        QFETCH(QString, jenisGalat);
        QFETCH(QString, pesan);
        aturPengaturan(JenisCetak::struk, {.kertas = KertasCetak::a4});
        const bool api = jenisGalat == QLatin1String("api");
        // The captured flag lives in this lambda object and not in the coroutine, so the object
        // must outlast the task; here it stays until tunggu returns.
        const pencetak::PembuatDokumen gagal = [api]() -> QCoro::Task<DokumenVektor> {
            if (api)
                throw ApiException(0, QStringLiteral("jaringan"),
                                   QStringLiteral("Tidak ada koneksi"));
            throw std::runtime_error("data nota kosong");
            // Not reached, but it makes the lambda a coroutine. Without it the exception would
            // leave the call itself instead of travelling through the task.
            co_return DokumenVektor{};
        };
        QCOMPARE(tunggu(pencetak::cetakPdfA4(gagal, JenisCetak::struk, "Nota X")),
                 (HasilCetak{false, pesan}));
        QCOMPARE(dialogDibuka, 0);
    }

    void hasilCetak_data() {
        QTest::addColumn<QString>("printer"); // empty: none saved
        QTest::addColumn<bool>("jawaban");    // of the print dialog
        QTest::addColumn<bool>("perluCups");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("pesan");
        QTest::addColumn<int>("dialog");
        QTest::newRow("tanpa printer, dicetak")
            << "" << true << false << true << "Dikirim ke printer." << 1;
        QTest::newRow("tanpa printer, dialog ditutup")
            << "" << false << false << false << "Cetak dibatalkan." << 1;
        // A saved printer that is missing is an error and does not fall back to the dialog,
        // although the dialog would have answered yes.
        QTest::newRow("printer tidak terpasang")
            << "Kasir 9" << true << false << false
            << "Printer \"Kasir 9\" tidak ditemukan. Cek Pengaturan Cetak." << 0;
        // Needs the real "PDF" queue, because only beside it does the refusal of "pdf" show that
        // names are matched exactly.
        QTest::newRow("beda huruf saja")
            << "pdf" << true << true << false
            << "Printer \"pdf\" tidak ditemukan. Cek Pengaturan Cetak." << 0;
        QTest::newRow("printer menolak")
            << "PDF-tolak" << true << true << false << "Printer menolak pekerjaan cetak." << 0;
        QTest::newRow("printer menerima")
            << "PDF" << true << true << true << "Dikirim ke PDF." << 0;
    }
    void hasilCetak() {
        QFETCH(QString, printer);
        QFETCH(bool, jawaban);
        QFETCH(bool, perluCups);
        QFETCH(bool, ok);
        QFETCH(QString, pesan);
        QFETCH(int, dialog);
        // Skips this row only; rows that need no queue still run.
        if (perluCups && !adaCups())
            QSKIP("Antrean CUPS-PDF tidak tersedia");
        jawabanDialog = jawaban;
        aturPengaturan(JenisCetak::struk,
                       {.printer = printer.isEmpty() ? std::nullopt : std::optional(printer),
                        .kertas = KertasCetak::mm58});
        const QString nama = namaUnik(QStringLiteral("Struk UJI"));

        QCOMPARE(tunggu(pencetak::cetakTeks(nomorBaris(10, "b"), JenisCetak::struk, nama)),
                 (HasilCetak{ok, pesan}));
        QCOMPARE(dialogDibuka, dialog);
        // The result only says that the job was handed over. Waiting for the file shows that it
        // was printed, and removing it keeps the output folder from filling up.
        if (printer == QLatin1String("PDF")) {
            const QString berkas = tungguBerkasCups(nama);
            QVERIFY2(!berkas.isEmpty(), qPrintable(nama));
            QFile::remove(berkas);
        }
        if (dialog == 0)
            return;
        // The dialog starts from the document's page and the job's name ...
        QCOMPARE(namaDiDialog, nama);
        QVERIFY(dekat(halamanDiDialog.width(), mm(58), 0.5) &&
                dekat(halamanDiDialog.height(), mm(49.96), 0.5));
        // ... and what it printed are the document's pages as they are.
        QCOMPARE(QFile::exists(berkasDialog), jawaban);
        if (jawaban) {
            const QList<QSizeF> halaman = halamanPdf(berkasDialog);
            QCOMPARE(halaman.size(), 1);
            QVERIFY(dekat(halaman[0].width(), mm(58), 0.5) &&
                    dekat(halaman[0].height(), mm(49.96), 0.5));
            QCOMPARE(barisTeks(berkasDialog), nomorBaris(10, "b"));
        }
    }

    void daftarPrinterUrut() {
        QStringList harapan = QPrinterInfo::availablePrinterNames();
        // Sorts by character code and not by the rules of a language.
        std::sort(harapan.begin(), harapan.end());
        const QStringList nama = tunggu(pencetak::daftarPrinter());
        QCOMPARE(nama, harapan);
        if (adaCups()) // capitals first: "PDF" before "PDF-tolak" and any lower-case name
            QVERIFY(nama.indexOf(QStringLiteral("PDF")) <
                    nama.indexOf(QStringLiteral("PDF-tolak")));
    }

    // The real dialog: opened without blocking, over the active window, and a close or the
    // window going away counts as cancelled.
    void dialogSistem_data() {
        QTest::addColumn<bool>("tutupJendela");
        QTest::newRow("dialog ditutup") << false;
        QTest::newRow("jendela ditutup") << true;
    }
    void dialogSistem() {
        QFETCH(bool, tutupJendela);
        cetak_sistem::gantiDialog({});
        aturPengaturan(JenisCetak::wo, {.kertas = KertasCetak::a5});
        auto jendela = std::make_unique<QWidget>();
        jendela->resize(400, 300);
        jendela->show();
        jendela->activateWindow();
        // The dialog attaches itself to the active window, and the search below looks only among
        // this window's children.
        QVERIFY(QTest::qWaitForWindowActive(jendela.get()));

        // Shared with the coroutine, which may still be waiting when a failed check ends this
        // function; a plain local would then be written to after its end.
        auto hasil = std::make_shared<std::optional<HasilCetak>>();
        // The pointer is a parameter and not a capture: parameters are copied into the coroutine's
        // frame, while captures would vanish with this temporary lambda at the end of the
        // statement.
        [](std::shared_ptr<std::optional<HasilCetak>> h) -> QCoro::Task<void> {
            const QStringList baris{QStringLiteral("a")};
            *h = co_await pencetak::cetakTeks(baris, JenisCetak::wo, "Tes cetak Work Order");
        }(hasil);

        QPointer<QPrintDialog> dialog;
        QVERIFY(putarSampai([&] {
            dialog = jendela->findChild<QPrintDialog *>();
            return dialog && dialog->isVisible();
        }));
        QCOMPARE(dialog->windowModality(), Qt::WindowModal);
        // Still no result while the dialog is open, so the print is waiting without holding up the
        // event loop.
        QVERIFY(!hasil->has_value());
        if (tutupJendela)
            jendela.reset();
        else
            dialog->reject();
        QVERIFY(putarSampai([&] { return hasil->has_value(); }));
        QCOMPARE(**hasil, (HasilCetak{false, QStringLiteral("Cetak dibatalkan.")}));
        // Whichever way it ended, the dialog object must be deleted and not just hidden.
        QVERIFY(putarSampai([&] { return dialog.isNull(); }));
    }

    // Real jobs through CUPS-PDF: a receipt on 58 mm and an A4 document.
    void cupsStruk58() {
        if (!adaCups())
            QSKIP("Antrean CUPS-PDF tidak tersedia");
        aturPengaturan(JenisCetak::struk,
                       {.printer = QStringLiteral("PDF"), .kertas = KertasCetak::mm58});
        // Laid out for 32 columns, the full width of 58 mm paper, so no line wraps and the page
        // height follows from the number of lines.
        const QStringList baris = struk::susunStruk(penjualanUji(), 32);
        const QString nama = namaUnik(QStringLiteral("Struk TRX-9001"));
        QCOMPARE(tunggu(pencetak::cetakTeks(baris, JenisCetak::struk, nama)),
                 (HasilCetak{true, QStringLiteral("Dikirim ke PDF.")}));
        periksaBerkasCups(nama, QSizeF(mm(58), baris.size() * 1.18 * 7.677 + mm(18)));
        // A failed check inside periksaBerkasCups returns only from that helper, so this case has
        // to stop by itself.
        if (QTest::currentTestFailed())
            return;

        // CUPS-PDF re-encodes the fonts, so the text is read from our own PDF.
        const QString sendiri =
            simpan(dokumen_vektor::kePdf(pencetak::dokumenTeks(baris, KertasCetak::mm58)), "s.pdf");
        QCOMPARE(barisTeks(sendiri), tanpaSpasiGanda(baris));
    }

    void cupsA4() {
        if (!adaCups())
            QSKIP("Antrean CUPS-PDF tidak tersedia");
        aturPengaturan(JenisCetak::struk,
                       {.printer = QStringLiteral("PDF"), .kertas = KertasCetak::a4});
        const QString nama = namaUnik(QStringLiteral("Nota TRX-9001"));
        QCOMPARE(tunggu(pencetak::cetakPdfA4(notaUji, JenisCetak::struk, nama)),
                 (HasilCetak{true, QStringLiteral("Dikirim ke PDF.")}));
        periksaBerkasCups(nama, QSizeF(mm(210), mm(297)));
        if (QTest::currentTestFailed())
            return;

        // Built afresh, because the print service consumed its own copy from the builder and the
        // text is read from a PDF made here.
        const DokumenVektor dokumen = tunggu(notaUji());
        const QString sendiri = simpan(dokumen_vektor::kePdf(dokumen), "a4.pdf");
        const QString teks = barisTeks(sendiri).join(QLatin1Char('\n'));
        for (const QString &t : teksA4Uji)
            QVERIFY2(teks.contains(t), qPrintable(t));
    }

private:
    // Not a slot, so the test runner does not take it for a case. It waits for the job's file,
    // then checks its title and its single page.
    void periksaBerkasCups(const QString &nama, QSizeF halaman) {
        const QString berkas = tungguBerkasCups(nama);
        QVERIFY2(!berkas.isEmpty(), qPrintable(QStringLiteral("tidak ada berkas untuk ") + nama));
        QVERIFY2(infoPdf(berkas, QStringLiteral("Title")).contains(nama),
                 qPrintable(infoPdf(berkas, QStringLiteral("Title"))));
        const QList<QSizeF> ukuran = halamanPdf(berkas);
        QCOMPARE(ukuran.size(), 1);
        // Ghostscript rounds the page to whole points.
        QVERIFY2(
            dekat(ukuran[0].width(), halaman.width(), 1.5) &&
                dekat(ukuran[0].height(), halaman.height(), 1.5),
            qPrintable(QStringLiteral("%1 x %2").arg(ukuran[0].width()).arg(ukuran[0].height())));
        // Reached only when every check passed; after a failure the file stays in the folder to be
        // looked at.
        QFile::remove(berkas);
    }
};

// The print dialog and its parent window are widgets, so the tests need the application object
// this main function creates.
QTEST_MAIN(UjiPencetak)
#include "pencetak_test.moc"
