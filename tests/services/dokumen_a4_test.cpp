/*
 * Builds sample sales and work orders, renders them through dokumen_a4 to A4 PDFs and checks the
 * result by reading the PDF back. BerkasPdf writes the bytes to a temporary folder and runs
 * poppler's command-line tools on them, giving running text, words with page and position,
 * document properties or a rendered page. Wording is checked in the running text, layout by word
 * positions and filled shapes by counting dark pixels. Layout sizes are in px of 0.75 points, so
 * expected positions are px values times 0.75. The tests share the shop identity, which init sets
 * again before each of them, and poppler's tools must be on the path.
 */
#include "data/contoh/mock_kasir.h"
#include "services/dokumen_a4.h"
#include "support/tunggu.h"
#include "utils/aset.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <optional>

namespace {

// The fixed print time, "5 Agu 2025 09:07" in the footers. It differs from the sale time and the
// work order's entry time, so a document that mixes them up fails.
const QDateTime waktuCetak(QDate(2025, 8, 5), QTime(9, 7));

// ---- Reading our PDFs back with poppler's tools ----------------------------------------------

class BerkasPdf {
public:
    // The local QFile closes when the constructor ends, which puts the content on disk before a
    // tool opens it.
    explicit BerkasPdf(const QByteArray &isi) {
        QFile f(jalur());
        f.open(QIODevice::WriteOnly);
        f.write(isi);
    }

    QString jalur() const { return folder_.filePath(QStringLiteral("dokumen.pdf")); }

    // A tool that can't start, runs longer than 20 seconds or returns a non-zero code ends the
    // whole test program through qFatal, not just the current test. The exit code is looked at
    // only once the process has finished.
    QString jalankan(const QString &program, QStringList argumen) const {
        QProcess proses;
        proses.start(program, argumen);
        if (!proses.waitForFinished(20000) || proses.exitCode() != 0)
            qFatal("%s gagal: %s", qPrintable(program), proses.readAllStandardError().constData());
        return QString::fromUtf8(proses.readAllStandardOutput());
    }

    // The text with every run of white space made one space.
    QString teks() const {
        // With -layout, text standing side by side comes out on one line, so a label is followed
        // by its value and a table row reads from left to right. Once the white space is
        // collapsed, tests can look for a whole row such as "2 Oli mesin Part 2 Rp 55.000 Rp
        // 110.000".
        return jalankan(QStringLiteral("pdftotext"), {"-layout", jalur(), "-"}).simplified();
    }
    // The text without any white space: letters spaced 0.1 of their size apart (the small
    // titles) read as words of their own.
    QString teksRapat() const { return teks().remove(QLatin1Char(' ')); }

    // Finds the "key: value" line in pdfinfo's output. The key goes into the pattern as it is, so
    // it must not contain characters special to regular expressions. An unknown key gives an empty
    // string, and halaman() then gives 0.
    QString info(const QString &kunci) const {
        const QString semua = jalankan(QStringLiteral("pdfinfo"), {jalur()});
        const QRegularExpression pola(QStringLiteral("^%1:\\s*(.*)$").arg(kunci),
                                      QRegularExpression::MultilineOption);
        return pola.match(semua).captured(1).trimmed();
    }

    int halaman() const { return info(QStringLiteral("Pages")).toInt(); }

    struct Kata {
        int halaman;
        QRectF kotak; // points from the page's top-left corner
        QString teks;
    };
    // Reads the words in document order with their page, counted from 1. One pattern matches both
    // a page's opening tag and a word, so the page counter has already moved on when that page's
    // words arrive. Coordinates are matched as digits and dots only, so a word with a negative
    // coordinate is left out.
    QList<Kata> kata() const {
        const QString html = jalankan(QStringLiteral("pdftotext"), {"-bbox", jalur(), "-"});
        static const QRegularExpression pola(
            QStringLiteral("<page |<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" "
                           "xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">([^<]*)</word>"));
        QList<Kata> hasil;
        int halaman = 0;
        for (const QRegularExpressionMatch &m : pola.globalMatch(html)) {
            if (m.captured(0) == QLatin1String("<page ")) {
                ++halaman;
                continue;
            }
            const QPointF a(m.captured(1).toDouble(), m.captured(2).toDouble());
            const QPointF b(m.captured(3).toDouble(), m.captured(4).toDouble());
            hasil.append({halaman, QRectF(a, b), m.captured(5)});
        }
        return hasil;
    }
    // The first word of that text; fails the test when there is none.
    Kata cari(const QString &teks, int dari = 0) const {
        // The count goes down only on words with the same text, because && skips the decrement for
        // the others. With dari = 1 the first match fails the comparison and lowers it to 0, so
        // the second match is returned. Each call runs pdftotext again.
        for (const Kata &k : kata())
            if (k.teks == teks && dari-- == 0)
                return k;
        qFatal("kata %s tidak ada", qPrintable(teks));
    }

    // One page at 72 dpi, so a pixel is a point.
    QImage gambar(int halaman) const {
        // -singlefile makes pdftoppm write exactly hal.png, without a page number in the name. A
        // later call overwrites it, which does no harm as the image has been loaded by then.
        const QString awalan = folder_.filePath(QStringLiteral("hal"));
        jalankan(QStringLiteral("pdftoppm"),
                 {"-r", "72", "-f", QString::number(halaman), "-l", QString::number(halaman),
                  "-png", "-singlefile", jalur(), awalan});
        return QImage(awalan + QStringLiteral(".png"));
    }

private:
    // The folder and the files in it are deleted with the object. A temporary BerkasPdf is fine
    // for a single expression because the readers return values that don't depend on the folder.
    QTemporaryDir folder_;
};

// Near-black pixels inside a rectangle of points.
int pikselGelap(const QImage &gambar, const QRectF &daerah) {
    // The rectangle grows to whole pixels and is then cut to the image, so pixel() never gets a
    // point outside it; a rectangle wholly outside counts 0. Grey below 60 of 255 counts as dark,
    // which leaves out the grey frames of open boxes.
    int n = 0;
    const QRect r = daerah.toAlignedRect().intersected(gambar.rect());
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            n += qGray(gambar.pixel(x, y)) < 60;
    return n;
}

// A4 is 210 by 297 mm; at 72 points per 25.4 mm that gives 595.28 by 841.89 points.
constexpr double lebarA4 = 595.28;
constexpr double tinggiA4 = 841.89;

// ---- Records ---------------------------------------------------------------------------------

ItemNota itemNota(int i, JenisItem jenis) {
    ItemNota b;
    b.nama = QStringLiteral("%1 %2").arg(jenis == JenisItem::jasa ? "Jasa" : "Part").arg(i + 1);
    b.jenis = jenis;
    b.harga = 25000;
    b.qty = jenis == JenisItem::jasa ? 1 : 2;
    return b;
}

// A sale with the given number of service and part lines. The totals are worked out here, not
// taken from the items, so a test that replaces the items and looks at the totals must set them
// too.
Transaksi transaksi(int jasa, int part) {
    Transaksi t;
    t.kode = QStringLiteral("TRX-0042");
    t.waktu = QDateTime(QDate(2025, 8, 4), QTime(14, 30));
    t.kasir = QStringLiteral("Rina");
    t.pelanggan = QStringLiteral("Budi Santoso");
    t.plat = QStringLiteral("B 1234 XY");
    for (int i = 0; i < jasa; ++i)
        t.items.append(itemNota(i, JenisItem::jasa));
    for (int i = 0; i < part; ++i)
        t.items.append(itemNota(i, JenisItem::part));
    t.total = {.subtotalJasa = 25000 * jasa,
               .subtotalPart = 50000 * part,
               .pajak = 0,
               .pajakPersen = 11,
               .total = 25000 * jasa + 50000 * part};
    // The tax is taken from the sum before tax and only then added to it; the other order would
    // tax the tax. For three services: 75000 x 11 / 100 = 8250, total 83250.
    t.total.pajak = t.total.total * 11 / 100;
    t.total.total += t.total.pajak;
    t.pembayaran = {.metode = MetodeBayar::tunai, .jumlah = 500000, .kembalian = 0};
    return t;
}

QByteArray pdfNota(const Transaksi &t) {
    return uji::tunggu(dokumen_a4::pdfNotaA4(t, waktuCetak));
}

// The name has no space, so the PDF gives it back as one word that cari() can find and locate.
// daftar() builds its names the same way.
ItemWo itemWo(int i, JenisItem jenis, bool selesai = false) {
    return {.nama = QStringLiteral("Pekerjaan%1").arg(i + 1),
            .jenis = jenis,
            .qty = 1,
            .harga = 40000,
            .selesai = selesai};
}

QStringList daftar(const QString &awalan, int n) {
    QStringList hasil;
    for (int i = 0; i < n; ++i)
        hasil << QStringLiteral("%1%2").arg(awalan).arg(i + 1);
    return hasil;
}

// The lines alternate, starting with a part: three lines are two parts and one service, and a
// single line is a part. Phone, colour, odometer, target and bay stay unset, and with 0 lines a
// test can add its own items.
WorkOrder workOrder(int baris) {
    WorkOrder wo{.kode = QStringLiteral("WO-0007"),
                 .plat = QStringLiteral("B 9876 ZZ"),
                 .kendaraan = QStringLiteral("Honda Vario 125"),
                 .pelanggan = QStringLiteral("Sari Wulandari"),
                 .keluhan = QStringLiteral("Rem belakang bunyi"),
                 .mekanik = QStringLiteral("Andi"),
                 .waktuMasuk = QDateTime(QDate(2025, 8, 5), QTime(8, 15)),
                 .dibuatOleh = QStringLiteral("Dewi")};
    for (int i = 0; i < baris; ++i)
        wo.items.append(itemWo(i, i % 2 ? JenisItem::jasa : JenisItem::part));
    return wo;
}

// Takes the condition items and the inspection points separately from the work order, so tests can
// change their numbers on their own.
QByteArray pdfWo(const WorkOrder &wo, const QStringList &kondisi, const QStringList &pemeriksaan) {
    return uji::tunggu(dokumen_a4::pdfPerintahKerjaA4(wo, kondisi, pemeriksaan, waktuCetak));
}

// The bottom of the page's content, in points, for a bottom margin in layout px.
double dasarIsi(double marginPx) {
    // For example, the invoice's 52 px margin is 39 points and puts the bottom at 802.89; the work
    // order's 44 px is 33 points and puts it at 808.89.
    return tinggiA4 - marginPx * 0.75;
}

// Compares the bottom of the word's box, not its baseline, hence the 2 points of tolerance.
bool diDasar(const BerkasPdf::Kata &kata, double marginPx) {
    return qAbs(kata.kotak.bottom() - dasarIsi(marginPx)) < 2;
}

// Counts whole words over the whole document, so "Titik2" doesn't count "Titik24".
int banyak(const BerkasPdf &f, const QString &teks) {
    int n = 0;
    for (const BerkasPdf::Kata &k : f.kata())
        n += k.teks == teks;
    return n;
}

// The bank account shared by the full and the partial transfer rows of bayar_data.
AkunBank bca() {
    return {.kunci = QStringLiteral("api-1"),
            .bank = QStringLiteral("BCA"),
            .noRekening = QStringLiteral("1234567890")};
}

} // namespace

// Needed for the data columns of these types, the optionals included, since QTest passes them
// through QVariant.
Q_DECLARE_METATYPE(Pembayaran)
Q_DECLARE_METATYPE(WorkOrder)
Q_DECLARE_METATYPE(std::optional<QString>)
Q_DECLARE_METATYPE(std::optional<DiskonManual>)

class UjiDokumenA4 : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Runs before each test and each data row, so the shop names and blank details set by logo and
    // infoToko don't reach other tests. The values go by position: name, address, phone, receipt
    // footer, tax number and tax percentage.
    void init() {
        mock_kasir::setelIdentitas(
            {QStringLiteral("Bengkel Sarvenda"), QStringLiteral("Jl. Anggrek Baru No. 27"),
             QStringLiteral("0812-3456-7890"), QStringLiteral("Terima kasih atas kunjungan Anda"),
             QStringLiteral("01.234.567.8-432.000"), 11});
    }

    // ---- Service invoice ---------------------------------------------------------------------

    void berkasNota() {
        const BerkasPdf f(pdfNota(transaksi(1, 1)));
        QCOMPARE(f.info(QStringLiteral("Title")), QStringLiteral("Nota TRX-0042"));
        QVERIFY2(f.info(QStringLiteral("Page size")).contains(QStringLiteral("(A4)")),
                 qPrintable(f.info(QStringLiteral("Page size"))));
        // pdffonts lists one font per line with yes/no columns, among them whether it is embedded.
        // The multiline option lets the font's name match at the start of any line of that table.
        const QString font = f.jalankan(QStringLiteral("pdffonts"), {f.jalur()});
        for (const char *nama : {"Roboto-Regular", "Roboto-Bold"}) {
            const QRegularExpression tertanam(QStringLiteral("^%1\\s.*\\syes\\s").arg(nama),
                                              QRegularExpression::MultilineOption);
            QVERIFY2(tertanam.match(font).hasMatch(), qPrintable(font));
        }
        const QString teks = f.teks();
        // The footer must carry the print time, while the line below expects the sale's own time,
        // a day earlier.
        QVERIFY(teks.contains(QStringLiteral("TRX-0042 \u00b7 dicetak dari BrenvikPOS \u00b7 "
                                             "5 Agu 2025 09:07")));
        QVERIFY(teks.contains(QStringLiteral("Tanggal 4 Agu 2025 14:30")));
        QVERIFY(teks.contains(QStringLiteral("Diterima oleh Rina")));
    }

    // Up to 12 lines the footer stands at the bottom of the one page; from 13 the document
    // flows, the table breaks between rows with its head repeated, and the footer follows
    // the body.
    void halamanNota_data() {
        QTest::addColumn<int>("baris");
        QTest::addColumn<int>("halaman");
        QTest::addColumn<bool>("kakiDiDasar");
        QTest::addColumn<QList<int>>("kepalaTabel"); // per page
        // In the 13-line row the second page has no table head: the table ends on the first page
        // and only what comes after it moves on. With 40 lines the table reaches the second page,
        // where its head is repeated, and the third page has none.
        QTest::newRow("12 baris") << 12 << 1 << true << QList<int>{1};
        QTest::newRow("13 baris") << 13 << 2 << false << QList<int>{1, 0};
        QTest::newRow("40 baris") << 40 << 3 << false << QList<int>{1, 1, 0};
    }
    void halamanNota() {
        QFETCH(int, baris);
        QFETCH(int, halaman);
        QFETCH(bool, kakiDiDasar);
        QFETCH(QList<int>, kepalaTabel);
        // An odd count gives the extra line to the parts, so 13 becomes 6 services and 7 parts.
        // Both groups are present in each row, so the group bands take up their height too.
        const BerkasPdf f(pdfNota(transaksi(baris / 2, baris - baris / 2)));
        QCOMPARE(f.halaman(), halaman);
        // The word "dicetak" stands in the footer's print line, so its page and height tell where
        // the footer ended up.
        const BerkasPdf::Kata cetak = f.cari(QStringLiteral("dicetak"));
        QCOMPARE(cetak.halaman, halaman);
        QCOMPARE(diDasar(cetak, 52), kakiDiDasar);
        // A footer fixed at the bottom doesn't depend on where the body ends, so the distance
        // measured below applies to flowing documents only.
        if (kakiDiDasar)
            return;
        // The footer's rule and space (1 + 22 px) follow the 30 px gap: after the end of the
        // body, or at the top of a page when the body ended too low.
        const BerkasPdf::Kata akhirBadan = f.cari(QStringLiteral("rupiah"));
        // The caption over the customer's signature, which opens the footer. "rupiah" above closes
        // the amount in words, the last text of the body.
        const BerkasPdf::Kata ttd = f.cari(QStringLiteral("Pelanggan"));
        const double atas =
            ttd.halaman == akhirBadan.halaman ? akhirBadan.kotak.bottom() + 30 * 0.75 : 52 * 0.75;
        // On a page of its own the caption is expected at 39 + 17.25 = 56.25 points from the top.
        // Otherwise it stands 22.5 + 17.25 = 39.75 points below the amount in words. The 3 points
        // of tolerance cover the space inside the word boxes.
        QVERIFY2(qAbs(ttd.kotak.top() - (atas + 23 * 0.75)) < 3,
                 qPrintable(QString::number(ttd.kotak.top())));
        // One counter per page, with pages counted from 1 and the list from 0. "Uraian" is a
        // column heading, so it shows once for each table head.
        QList<int> kepala(halaman, 0);
        for (const BerkasPdf::Kata &k : f.kata())
            kepala[k.halaman - 1] += k.teks == QLatin1String("Uraian");
        QCOMPARE(kepala, kepalaTabel);
    }

    // A one-page invoice whose content is a little too tall is made smaller to stay on its
    // page; one far too tall flows.
    void notaTerlaluTinggi_data() {
        // Twelve lines are the most a one-page invoice takes, and the notes then add height: none
        // fits as it is, three are made to fit by shrinking, twelve go on to a second page.
        QTest::addColumn<int>("catatan");
        QTest::addColumn<int>("halaman");
        QTest::newRow("pas") << 0 << 1;
        QTest::newRow("sedikit lebih") << 3 << 1;
        QTest::newRow("jauh lebih") << 12 << 2;
    }
    void notaTerlaluTinggi() {
        QFETCH(int, catatan);
        QFETCH(int, halaman);
        Transaksi t = transaksi(6, 6);
        for (int i = 0; i < catatan; ++i)
            t.catatanServis << QStringLiteral("Catatan nomor %1 untuk pelanggan").arg(i + 1);
        const BerkasPdf f(pdfNota(t));
        QCOMPARE(f.halaman(), halaman);
        // The shrunk page must still have its footer at the real bottom of the sheet, not at a
        // height that shrank with the content.
        QCOMPARE(diDasar(f.cari(QStringLiteral("dicetak")), 52), halaman == 1);
        // The last note must be there in full, which shows that the page was made smaller and not
        // cut off.
        if (catatan > 0)
            QVERIFY(f.teks().contains(
                QStringLiteral("\u2022 Catatan nomor %1 untuk pelanggan").arg(catatan)));
    }

    // The group bands show only when both groups have lines.
    void bandKelompok_data() {
        QTest::addColumn<int>("jasa");
        QTest::addColumn<int>("part");
        QTest::newRow("jasa saja") << 3 << 0;
        QTest::newRow("part saja") << 0 << 3;
        QTest::newRow("keduanya") << 2 << 1;
    }
    void bandKelompok() {
        QFETCH(int, jasa);
        QFETCH(int, part);
        const QString teks = BerkasPdf(pdfNota(transaksi(jasa, part))).teks();
        // The last line gets the total number of lines but keeps its own group's name: two
        // services and one part end in "3 Part 1", three services alone in "3 Jasa 3".
        const bool band = jasa > 0 && part > 0;
        QCOMPARE(teks.contains(QStringLiteral("JASA SERVIS")), band);
        QCOMPARE(teks.contains(QStringLiteral("SPAREPART & BAHAN")), band);
        // Running numbers across both groups, services first.
        QCOMPARE(teks.contains(QStringLiteral("%1 %2 %3")
                                   .arg(jasa + part)
                                   .arg(part ? "Part" : "Jasa")
                                   .arg(part ? part : jasa)),
                 true);
    }

    void baris() {
        Transaksi t = transaksi(0, 0);
        ItemNota servis = itemNota(0, JenisItem::jasa);
        servis.nama = QStringLiteral("Servis ringan");
        // 1.5 hours at 60000 is 90000, less the discount of 10000 gives the 80000 expected in both
        // the price and the amount column. The discount also shows below the name.
        servis.qty = 1.5;
        servis.harga = 60000;
        servis.diskonTetap = 10000;
        ItemNota oli = itemNota(0, JenisItem::part);
        oli.nama = QStringLiteral("Oli mesin");
        oli.qty = 2;
        oli.harga = 55000;
        // The part is put first on purpose; the document must still number the service 1 and the
        // part 2.
        t.items = {oli, servis};
        const QString teks = BerkasPdf(pdfNota(t)).teks();
        // Services first; a service shows its line amount as its price, a part its unit price.
        QVERIFY2(teks.contains(QStringLiteral("1 Servis ringan Jasa Rp 80.000 Rp 80.000")),
                 qPrintable(teks));
        QVERIFY(teks.contains(QStringLiteral("Diskon \u2212Rp 10.000")));
        QVERIFY(teks.contains(QStringLiteral("2 Oli mesin Part 2 Rp 55.000 Rp 110.000")));
    }

    // A name without spaces wider than its column is cut into lines inside the column
    // rather than written over the amounts.
    void namaPanjang() {
        Transaksi t = transaksi(1, 0);
        // Ninety letters without a space offer no place to break a line between words.
        t.items[0].nama = QString(90, QLatin1Char('X'));
        const BerkasPdf f(pdfNota(t));
        // The right edge of the description column: from the page width go the right margin of 56
        // px and the 367 px for what stands to the column's right, which leaves about 278 points.
        const double akhirUraian = (lebarA4 - 56 * 0.75) - (1 + 122 + 110 + 60 + 74) * 0.75;
        int potongan = 0;
        for (const BerkasPdf::Kata &k : f.kata()) {
            // Only the pieces of the long name begin with three X's. Two or more of them show that
            // it was cut rather than squeezed onto one line.
            if (!k.teks.startsWith(QLatin1String("XXX")))
                continue;
            ++potongan;
            QVERIFY2(k.kotak.right() < akhirUraian, qPrintable(QString::number(k.kotak.right())));
        }
        QVERIFY(potongan >= 2);
        // The amounts still read whole, so no piece of the name ran into them.
        QVERIFY(f.teks().contains(QStringLiteral("Jasa Rp 25.000 Rp 25.000")));
    }

    // The initials are the first letters of the first two words, in capitals. Tabs and line breaks
    // separate words like spaces do, a single word gives one letter, and a name without any word
    // gives "ZR".
    void logo_data() {
        QTest::addColumn<QString>("nama");
        QTest::addColumn<QString>("huruf");
        QTest::newRow("dua kata") << "bengkel maju jaya"
                                  << "BM";
        QTest::newRow("satu kata") << "Sentosa"
                                   << "S";
        QTest::newRow("spasi macam-macam") << " \tmaju\n  jaya "
                                           << "MJ";
        QTest::newRow("kosong") << ""
                                << "ZR";
        QTest::newRow("hanya spasi") << "   "
                                     << "ZR";
    }
    void logo() {
        QFETCH(QString, nama);
        QFETCH(QString, huruf);
        // Checks the function on its own first, then the letters as drawn. The box runs from 42 to
        // 76.5 points across the page.
        QCOMPARE(dokumen_a4::inisial(nama), huruf);
        mock_kasir::setelIdentitas({nama, QString(), QString(), QString(), QString(), 11});
        // In the logo box, 46 px square at the left margin.
        const BerkasPdf::Kata logo = BerkasPdf(pdfNota(transaksi(1, 0))).cari(huruf);
        QVERIFY2(logo.kotak.left() > 56 * 0.75 && logo.kotak.right() < (56 + 46) * 0.75,
                 qPrintable(QString::number(logo.kotak.right())));
    }

    void infoToko_data() {
        QTest::addColumn<QString>("alamat");
        QTest::addColumn<QString>("telepon");
        QTest::addColumn<QString>("npwp");
        QTest::addColumn<QString>("info");
        QTest::newRow("lengkap") << "Jl. Mawar 1"
                                 << "021-555"
                                 << "01.2"
                                 << "Jl. Mawar 1 021-555 \u00b7 NPWP 01.2";
        // Phone and tax number share a line, and the dot between them appears only when both are
        // there. The address stands apart, so no dot ever follows it.
        QTest::newRow("tanpa npwp") << "Jl. Mawar 1"
                                    << "021-555"
                                    << ""
                                    << "Jl. Mawar 1 021-555";
        QTest::newRow("tanpa telepon") << "Jl. Mawar 1"
                                       << " "
                                       << "01.2"
                                       << "Jl. Mawar 1 NPWP 01.2";
        QTest::newRow("tanpa alamat") << ""
                                      << "021-555"
                                      << ""
                                      << "021-555";
        // With nothing to show, no word may be left under the name, not even a lone "NPWP".
        QTest::newRow("kosong") << " "
                                << ""
                                << ""
                                << "";
    }
    void infoToko() {
        QFETCH(QString, alamat);
        QFETCH(QString, telepon);
        QFETCH(QString, npwp);
        QFETCH(QString, info);
        // The shop's name is a single word here, so cari() can find it, and the area searched is
        // placed from its position.
        mock_kasir::setelIdentitas(
            {QStringLiteral("Tokoku"), alamat, telepon, QString(), npwp, 11});
        const BerkasPdf f(pdfNota(transaksi(1, 0)));
        // The words under the shop name, left of the document's title.
        const QRectF nama = f.cari(QStringLiteral("Tokoku")).kotak;
        const QRectF daerah(nama.left() - 1, nama.bottom(), 250, 35);
        // A word counts when its centre lies in the area, so one that merely touches the edge
        // isn't picked up.
        QStringList kata;
        for (const BerkasPdf::Kata &k : f.kata())
            if (daerah.contains(k.kotak.center()))
                kata << k.teks;
        QCOMPARE(kata.join(QLatin1Char(' ')), info);
    }

    // No pill for a blank plate, and "-" under "Plat".
    void plat_data() {
        QTest::addColumn<std::optional<QString>>("plat");
        QTest::addColumn<QString>("nilai");
        // The blanks around the plate are trimmed; a plate made only of blanks is treated like a
        // missing one.
        QTest::newRow("ada") << std::optional<QString>(" B 1234 XY ") << "B 1234 XY";
        QTest::newRow("tidak ada") << std::optional<QString>() << "-";
        QTest::newRow("kosong") << std::optional<QString>("") << "-";
        QTest::newRow("spasi") << std::optional<QString>("   ") << "-";
    }
    void plat() {
        QFETCH(std::optional<QString>, plat);
        QFETCH(QString, nilai);
        Transaksi t = transaksi(1, 0);
        t.plat = plat;
        const BerkasPdf f(pdfNota(t));
        // "Kasir" is the next label in the text, so the value between must be exactly the expected
        // one, with nothing after it.
        QVERIFY(f.teks().contains(QStringLiteral("Plat ") + nilai + QStringLiteral(" Kasir")));
        // The pill stands right-aligned under the sale code.
        const QRectF pil(lebarA4 - 56 * 0.75 - 50,
                         f.cari(QStringLiteral("TRX-0042")).kotak.bottom() + 6, 50, 10);
        // The search area is 50 by 10 points, about 500 pixels. More than 50 dark ones mean the
        // pill was drawn, and without a plate it must be absent. Text search couldn't tell, as it
        // doesn't see the filled shape.
        QCOMPARE(pikselGelap(f.gambar(1), pil) > 50, nilai != QLatin1String("-"));
    }

    void diskonDanPajak_data() {
        QTest::addColumn<std::optional<DiskonManual>>("manual");
        QTest::addColumn<std::optional<QString>>("tier");
        QTest::addColumn<QStringList>("ada");
        QTest::addColumn<QStringList>("tidakAda");
        // This discount has both a voucher code and a reason. The code takes the place in the
        // brackets and the reason must not appear.
        const DiskonManual voucher{.labelAlasan = QStringLiteral("Promo"),
                                   .kodeVoucher = QStringLiteral("HEMAT10")};
        const DiskonManual alasan{.labelAlasan = QStringLiteral("Pelanggan lama")};
        QTest::newRow("voucher") << std::optional(voucher) << std::optional<QString>(" Member ")
                                 << QStringList{"Diskon manual (Voucher HEMAT10) \u2212Rp 5.000",
                                                "Diskon otomatis (Member) \u2212Rp 10.000"}
                                 << QStringList{"Promo"};
        QTest::newRow("alasan") << std::optional(alasan) << std::optional<QString>()
                                << QStringList{"Diskon manual (Pelanggan lama) \u2212Rp 5.000",
                                               "Diskon otomatis \u2212Rp 10.000"}
                                << QStringList{"Voucher"};
        // Without a reason or a usable tier the two discount lines stay, as their amounts aren't
        // zero, but they have no empty brackets.
        QTest::newRow("tanpa keterangan")
            << std::optional<DiskonManual>() << std::optional<QString>("  ")
            << QStringList{"Diskon manual \u2212Rp 5.000", "Diskon otomatis \u2212Rp 10.000"}
            << QStringList{"Diskon manual (", "Diskon otomatis ("};
    }
    void diskonDanPajak() {
        QFETCH(std::optional<DiskonManual>, manual);
        QFETCH(std::optional<QString>, tier);
        QFETCH(QStringList, ada);
        QFETCH(QStringList, tidakAda);
        Transaksi t = transaksi(2, 0);
        t.diskonManual = manual;
        t.tier = tier;
        // Worked out by hand: 50000 - 10000 - 5000 = 35000. With a tax rate of 0 the tax line is
        // still printed.
        t.total = {.subtotalJasa = 50000,
                   .diskonOtomatis = 10000,
                   .diskonManual = 5000,
                   .pajak = 0,
                   .pajakPersen = 0,
                   .total = 35000};
        const QString teks = BerkasPdf(pdfNota(t)).teks();
        for (const QString &s : ada)
            QVERIFY2(teks.contains(s), qPrintable(s));
        for (const QString &s : tidakAda)
            QVERIFY2(!teks.contains(s), qPrintable(s));
        QVERIFY(teks.contains(QStringLiteral("PPN 0% Rp 0")));
        // The tier name is trimmed as in the discount line, but a blank one shows here as a dash.
        QVERIFY(teks.contains(QStringLiteral("Tipe ") + (tier && !tier->trimmed().isEmpty()
                                                             ? tier->trimmed()
                                                             : QStringLiteral("-"))));
        QVERIFY(teks.contains(QStringLiteral("TOTAL Rp 35.000")));
        QVERIFY(teks.contains(QStringLiteral("Terbilang: Tiga puluh lima ribu rupiah")));
    }

    // The payment text: the method and what it paid, after the deposit used.
    void bayar_data() {
        QTest::addColumn<Pembayaran>("bayar");
        QTest::addColumn<qint64>("uangMuka");
        QTest::addColumn<QStringList>("ada");
        QTest::addColumn<QStringList>("tidakAda");
        const QStringList tanpaUangMuka{"Uang Muka", "uang muka"};
        const MesinEdc edc{.kunci = QStringLiteral("api-2"), .label = QStringLiteral("EDC BRI")};
        const QDateTime tempo(QDate(2025, 9, 4), QTime(0, 0));
        // The method isn't given and cash is expected, so cash is the default. 100000 paid less
        // 16750 change is the total of 83250.
        QTest::newRow("tunai") << Pembayaran{.jumlah = 100000, .kembalian = 16750} << qint64(0)
                               << QStringList{"Tunai Rp 100.000 \u00b7 kembali Rp 16.750"}
                               << tanpaUangMuka;
        QTest::newRow("transfer") << Pembayaran{.metode = MetodeBayar::transfer,
                                                .jumlah = 83250,
                                                .akunBank = bca()}
                                  << qint64(0)
                                  << QStringList{"Transfer Bank Rp 83.250 (BCA \u00b7 1234567890)"}
                                  << tanpaUangMuka;
        // No account is given, so the text must end after the amount without opening a bracket.
        QTest::newRow("qris tanpa akun")
            << Pembayaran{.metode = MetodeBayar::qris, .jumlah = 83250} << qint64(0)
            << QStringList{"QRIS Rp 83.250"} << QStringList{"QRIS Rp 83.250 ("};
        // No paid amount is set here or in the row below, and the text then shows the sale's
        // total.
        QTest::newRow("kartu") << Pembayaran{.metode = MetodeBayar::kartu, .mesinEdc = edc}
                               << qint64(0) << QStringList{"Kartu Debit/Kredit Rp 83.250 (EDC BRI)"}
                               << tanpaUangMuka;
        QTest::newRow("tempo") << Pembayaran{.metode = MetodeBayar::tempo, .jatuhTempo = tempo}
                               << qint64(0)
                               << QStringList{"Tempo/Piutang Rp 83.250 (Jatuh tempo 4 Sep 2025)"}
                               << tanpaUangMuka;
        QTest::newRow("lunas dari uang muka")
            << Pembayaran{.lunasDariUangMuka = true} << qint64(83250)
            << QStringList{"Dibayar uang muka Rp 83.250"} << QStringList{"Tunai", "kembali"};
        // The flag alone decides: with no deposit amount recorded, the text still says that the
        // deposit paid the total.
        QTest::newRow("lunas, uang muka tak tercatat")
            << Pembayaran{.lunasDariUangMuka = true} << qint64(0)
            << QStringList{"Dibayar uang muka Rp 83.250"} << QStringList{"Tunai", "kembali"};
        // Deposit and transfer make up the total: 50000 + 33250 = 83250. The transfer must show
        // only its own share.
        QTest::newRow("sebagian, transfer")
            << Pembayaran{.metode = MetodeBayar::transfer, .jumlah = 33250, .akunBank = bca()}
            << qint64(50000)
            << QStringList{"Uang Muka Rp 50.000", "Transfer Bank Rp 33.250 (BCA \u00b7 1234567890)"}
            << QStringList{"Transfer Bank Rp 83.250"};
        // Change is given on the cash part: 50000 + 50000 - 16750 = 83250. The wording for a sale
        // paid wholly by deposit must not appear.
        QTest::newRow("sebagian, tunai")
            << Pembayaran{.jumlah = 50000, .kembalian = 16750} << qint64(50000)
            << QStringList{"Uang Muka Rp 50.000", "Tunai Rp 50.000 \u00b7 kembali Rp 16.750"}
            << QStringList{"Dibayar uang muka"};
    }
    void bayar() {
        QFETCH(Pembayaran, bayar);
        QFETCH(qint64, uangMuka);
        QFETCH(QStringList, ada);
        QFETCH(QStringList, tidakAda);
        // Three services of 25000 are 75000, and 11 % tax adds 8250. The amounts in the rows are
        // chosen to match this total.
        Transaksi t = transaksi(3, 0); // total Rp 83.250
        t.pembayaran = bayar;
        t.uangMuka = uangMuka;
        const QString teks = BerkasPdf(pdfNota(t)).teks();
        for (const QString &s : ada)
            QVERIFY2(teks.contains(s), qPrintable(teks));
        for (const QString &s : tidakAda)
            QVERIFY2(!teks.contains(s), qPrintable(s));
    }

    void pelangganUmum() {
        Transaksi t = transaksi(1, 0);
        // Without a customer the document uses "Pelanggan Umum" in the info block and in the
        // signature. A sale made from a work order shows that order's code as well.
        t.pelanggan = std::nullopt;
        t.kodeWo = QStringLiteral("WO-0031");
        const QString teks = BerkasPdf(pdfNota(t)).teks();
        QVERIFY(teks.contains(QStringLiteral("Nama Pelanggan Umum")));
        QVERIFY(teks.contains(QStringLiteral("Work order WO-0031")));
        // The customer's signature names the walk-in customer too.
        QVERIFY(teks.contains(QStringLiteral("Pelanggan Umum Rina TRX-0042 \u00b7 dicetak")));
    }

    // ---- Work order --------------------------------------------------------------------------

    void berkasWo() {
        // Empty lists are enough here, as the checks concern the document's title, head, times and
        // table heading.
        const BerkasPdf f(pdfWo(workOrder(2), {}, {}));
        QCOMPARE(f.info(QStringLiteral("Title")), QStringLiteral("Perintah kerja WO-0007"));
        QCOMPARE(f.halaman(), 1);
        // A heading a hair wider than its narrow column stays whole.
        QCOMPARE(banyak(f, QStringLiteral("No")), 1);
        const QString teks = f.teks();
        QVERIFY(teks.contains(QStringLiteral("WO-0007 \u00b7 dicetak dari BrenvikPOS \u00b7 "
                                             "5 Agu 2025 09:07")));
        // On the work order a dot joins address and phone, while the invoice keeps them apart.
        QVERIFY(teks.contains(QStringLiteral("Jl. Anggrek Baru No. 27 \u00b7 0812-3456-7890")));
        QVERIFY(teks.contains(QStringLiteral("Masuk 5 Agu 2025 08:15")));
    }

    // Up to 8 lines, 24 inspection points and 8 condition items the footer stands at the
    // bottom of the one page; one more of any of them and the document flows.
    void halamanWo_data() {
        QTest::addColumn<int>("baris");
        QTest::addColumn<int>("titik");
        QTest::addColumn<int>("kondisi");
        QTest::addColumn<bool>("satuHalaman");
        // The largest one-page order has the three counts at their limits together. Each of the
        // next three rows passes just one limit, so a wrong limit shows up by itself.
        QTest::newRow("batas") << 8 << 24 << 8 << true;
        QTest::newRow("baris ke-9") << 9 << 24 << 8 << false;
        QTest::newRow("titik ke-25") << 8 << 25 << 8 << false;
        QTest::newRow("kondisi ke-9") << 8 << 24 << 9 << false;
        QTest::newRow("sedikit") << 1 << 0 << 0 << true;
    }
    void halamanWo() {
        QFETCH(int, baris);
        QFETCH(int, titik);
        QFETCH(int, kondisi);
        QFETCH(bool, satuHalaman);
        const BerkasPdf f(pdfWo(workOrder(baris), daftar(QStringLiteral("Kondisi"), kondisi),
                                daftar(QStringLiteral("Titik"), titik)));
        const BerkasPdf::Kata cetak = f.cari(QStringLiteral("dicetak"));
        if (satuHalaman) {
            QCOMPARE(f.halaman(), 1);
            QVERIFY(diDasar(cetak, 44));
        } else {
            // A flowing document may still be short enough for one page. Then the footer follows
            // the body and so isn't at the bottom.
            QVERIFY(f.halaman() > 1 || !diDasar(cetak, 44));
        }
        // The last inspection point must appear exactly once, neither lost nor repeated at a page
        // break. With no points the word looked for is "Titik0", which must not appear.
        QCOMPARE(banyak(f, QStringLiteral("Titik%1").arg(titik)), titik > 0 ? 1 : 0);
    }

    void garansi() {
        WorkOrder wo = workOrder(3);
        // A claim without a cost is enough to make the order free. No amount in rupiah may be left
        // anywhere in the document.
        wo.garansi = KlaimGaransi{.alasan = QStringLiteral("Bunyi lagi")};
        const BerkasPdf f(pdfWo(wo, {}, {}));
        // Each line, the closing band and the estimate box.
        QCOMPARE(banyak(f, QStringLiteral("GRATIS")), 3 + 2);
        QVERIFY(f.teks().contains(QStringLiteral("TOTAL ESTIMASI GRATIS")));
        QVERIFY(!f.teks().contains(QStringLiteral("Rp")));
    }

    void tanpaGaransi() {
        WorkOrder wo = workOrder(0);
        // The part comes to 2 x 45000 - 5000 = 85000 and the service to 1.5 x 60000 = 90000,
        // together 175000. Unlike the invoice, the work order lists parts before services.
        wo.items = {{.nama = QStringLiteral("Kampas rem"),
                     .jenis = JenisItem::part,
                     .qty = 2,
                     .harga = 45000,
                     .diskon = 5000},
                    {.nama = QStringLiteral("Servis rem"),
                     .jenis = JenisItem::jasa,
                     .qty = 1.5,
                     .harga = 60000}};
        const QString teks = BerkasPdf(pdfWo(wo, {}, {})).teks();
        // Parts first, the quantity only for a part, the amount after the line discount.
        QVERIFY2(teks.contains(QStringLiteral("SPAREPART 1 Kampas rem 2 Rp 85.000 JASA 2 Servis "
                                              "rem Rp 90.000 TOTAL ESTIMASI Rp 175.000")),
                 qPrintable(teks));
        // The estimate box stands beside the complaint, so the text runs from the box's title
        // through the complaint to the amount. White space is removed because the letters of the
        // small titles are spaced apart.
        QVERIFY(BerkasPdf(pdfWo(wo, {}, {}))
                    .teksRapat()
                    .contains(QStringLiteral("ESTIMASIRembelakangbunyiRp175.000")));
    }

    void tanpaItem() {
        // An order without items keeps its total line at Rp 0 and shows the placeholder in place
        // of the group headings.
        const QString teks = BerkasPdf(pdfWo(workOrder(0), {}, {})).teks();
        QVERIFY(teks.contains(QStringLiteral("Belum ada item. TOTAL ESTIMASI Rp 0")));
        QVERIFY(!teks.contains(QStringLiteral("SPAREPART")));
    }

    void keluhan_data() {
        QTest::addColumn<QString>("keluhan");
        QTest::addColumn<QStringList>("gejala");
        QTest::addColumn<QString>("judul"); // empty: no complaint block
        QTest::newRow("tanpa keluhan dan gejala") << "  " << QStringList() << "";
        QTest::newRow("keluhan saja") << "Rem bunyi" << QStringList() << "KELUHAN PELANGGAN";
        // The symptoms go into the block's title in capitals, so the block is shown even when the
        // complaint itself is empty.
        QTest::newRow("gejala tanpa keluhan") << "" << QStringList{"Rem bunyi", "Oli bocor"}
                                              << "KELUHAN PELANGGAN \u00b7 REM BUNYI, OLI BOCOR";
    }
    void keluhan() {
        QFETCH(QString, keluhan);
        QFETCH(QStringList, gejala);
        QFETCH(QString, judul);
        WorkOrder wo = workOrder(1);
        wo.keluhan = keluhan;
        wo.gejala = gejala;
        const BerkasPdf f(pdfWo(wo, {}, {}));
        const QString teks = f.teksRapat();
        // A complaint of blanks alone, with no symptoms, leaves out the whole block, and the
        // estimate box with it.
        QCOMPARE(teks.contains(QStringLiteral("KELUHAN")), !judul.isEmpty());
        // "ESTIMASI" of the closing band, and of the estimate box with the complaint.
        QCOMPARE(teks.count(QStringLiteral("ESTIMASI")), judul.isEmpty() ? 1 : 2);
        if (judul.isEmpty())
            return;
        // The box's title follows directly on the block's title, so the two stand side by side.
        // The fetched title is changed in place here, so it must not be needed with its spaces
        // afterwards.
        QVERIFY2(teks.contains(judul.remove(QLatin1Char(' ')) + QStringLiteral("ESTIMASI")),
                 qPrintable(teks));
        if (keluhan.trimmed().isEmpty()) {
            // A dash at the complaint's place, left of the info values' column.
            const QList<BerkasPdf::Kata> kata = f.kata();
            // Other empty fields print dashes too. Only one starting less than 58.5 points from
            // the left edge can belong to the complaint.
            QVERIFY(std::any_of(kata.begin(), kata.end(), [](const BerkasPdf::Kata &k) {
                return k.teks == QLatin1String("-") && k.kotak.left() < (48 + 30) * 0.75;
            }));
        }
    }

    // The left column takes the larger half; the right column follows on the same rows.
    void pemeriksaanGanjil() {
        // Five points split into three on the left and two on the right, so the fourth stands
        // beside the first and the fifth beside the second.
        const BerkasPdf f(pdfWo(workOrder(1), {}, daftar(QStringLiteral("Titik"), 5)));
        QList<BerkasPdf::Kata> t;
        for (int i = 1; i <= 5; ++i)
            t << f.cari(QStringLiteral("Titik%1").arg(i));
        // The three left-hand points share one left edge, and the fourth must start more than 100
        // points further right to count as a second column.
        for (int i : {1, 2})
            QCOMPARE(t[i].kotak.left(), t[0].kotak.left());
        QVERIFY(t[3].kotak.left() > t[0].kotak.left() + 100);
        QCOMPARE(t[4].kotak.left(), t[3].kotak.left());
        QVERIFY(qAbs(t[3].kotak.top() - t[0].kotak.top()) < 0.5);
        QVERIFY(qAbs(t[4].kotak.top() - t[1].kotak.top()) < 0.5);
        QVERIFY(t[2].kotak.top() > t[1].kotak.top());
    }

    // The two lists are independent: an empty one shows its own placeholder while the other is
    // printed as usual.
    void daftarKosong_data() {
        QTest::addColumn<int>("kondisi");
        QTest::addColumn<int>("titik");
        QTest::newRow("keduanya kosong") << 0 << 0;
        QTest::newRow("kondisi kosong") << 0 << 2;
        QTest::newRow("pemeriksaan kosong") << 2 << 0;
    }
    void daftarKosong() {
        QFETCH(int, kondisi);
        QFETCH(int, titik);
        const QString teks =
            BerkasPdf(pdfWo(workOrder(1), daftar(QStringLiteral("Kondisi"), kondisi),
                            daftar(QStringLiteral("Titik"), titik)))
                .teks();
        QCOMPARE(teks.contains(QStringLiteral("Belum ada item kondisi diatur.")), kondisi == 0);
        QCOMPARE(teks.contains(QStringLiteral("Belum ada item pemeriksaan diatur.")), titik == 0);
        // A condition item is followed by underscores, a line to fill in by hand.
        QCOMPARE(teks.contains(QStringLiteral("Kondisi1 ______")), kondisi > 0);
        QVERIFY(teks.contains(QStringLiteral("Kolom 1 = baik Kolom 2 = perlu tindakan")));
        // remove() changes the string it is called on, so it works on a copy. The headings are
        // compared without white space because their letters are spaced apart.
        const QString rapat = QString(teks).remove(QLatin1Char(' '));
        QVERIFY(rapat.contains(QStringLiteral("PEMERIKSAAN20TITIK")));
        QVERIFY(rapat.contains(QStringLiteral("KONDISIUNITSAATMASUK")));
        QVERIFY(rapat.contains(QStringLiteral("CATATANTAMBAHANMEKANIK")));
    }

    void infoDanTandaTangan_data() {
        QTest::addColumn<WorkOrder>("wo");
        QTest::addColumn<QStringList>("ada");
        WorkOrder lengkap = workOrder(1);
        // The phone is given with blanks around it and is expected trimmed. Label and value are
        // looked for together, which is why the bay reads "Bay Bay 2".
        lengkap.teleponPelanggan = QStringLiteral(" 0812 ");
        lengkap.warnaKendaraan = QStringLiteral("Merah");
        lengkap.odometer = 12345;
        lengkap.target = QStringLiteral("5 Agu 2025 16:00");
        lengkap.bay = QStringLiteral("Bay 2");
        QTest::newRow("lengkap") << lengkap
                                 << QStringList{"Nama Sari Wulandari",
                                                "Telepon 0812",
                                                "Warna Merah",
                                                "Odometer 12.345 km",
                                                "Target 5 Agu 2025 16:00",
                                                "Bay Bay 2",
                                                "Mekanik Andi",
                                                "Dibuat oleh Dewi",
                                                "Pelanggan Mekanik Service advisor",
                                                "Sari Wulandari Andi Dewi WO-0007"};
        // Covers several kinds of missing value: blanks, an empty string, unset optionals, an
        // odometer of 0 and an invalid entry time. They print a dash, apart from the mechanic.
        // Here the signature too says "Belum ditugaskan", where the text document prints a dash.
        WorkOrder kosong = workOrder(1);
        kosong.pelanggan = QStringLiteral("  ");
        kosong.kendaraan.clear();
        kosong.mekanik = std::nullopt;
        kosong.dibuatOleh = std::nullopt;
        kosong.odometer = 0;
        kosong.waktuMasuk = QDateTime();
        QTest::newRow("kosong") << kosong
                                << QStringList{"Nama -",
                                               "Telepon -",
                                               "Unit -",
                                               "Warna -",
                                               "Odometer -",
                                               "Masuk -",
                                               "Target -",
                                               "Bay -",
                                               "Mekanik Belum ditugaskan",
                                               "Dibuat oleh -",
                                               "Pelanggan Mekanik Service advisor",
                                               "- Belum ditugaskan - WO-0007"};
    }
    void infoDanTandaTangan() {
        QFETCH(WorkOrder, wo);
        QFETCH(QStringList, ada);
        // The footer's order code comes right after the names, so the last expected string can
        // only match the signature row and not the info block.
        const QString teks = BerkasPdf(pdfWo(wo, {}, {})).teks();
        for (const QString &s : ada)
            QVERIFY2(teks.contains(s), qPrintable(s + QStringLiteral(" | ") + teks));
    }

    // Done boxes hold a black tick in a black frame; open ones are a grey frame only.
    void kotakSelesai() {
        // The same three lines are drawn open and done, so the count of dark pixels depends only
        // on the boxes.
        QList<int> gelap;
        for (bool selesai : {false, true}) {
            WorkOrder wo = workOrder(0);
            for (int i = 0; i < 3; ++i)
                wo.items << itemWo(i, JenisItem::part, selesai);
            const BerkasPdf f(pdfWo(wo, {}, {}));
            const double kanan = lebarA4 - 48 * 0.75;
            // The area is the last 62 px of the table, from just above the first line down to the
            // total row. It stops 2 points before the right margin.
            const double atas = f.cari(QStringLiteral("Pekerjaan1")).kotak.top() - 4;
            const double bawah = f.cari(QStringLiteral("TOTAL")).kotak.top();
            gelap << pikselGelap(f.gambar(1),
                                 QRectF(kanan - 62 * 0.75, atas, 62 * 0.75 - 2, bawah - atas));
        }
        QCOMPARE(gelap[0], 0);
        // Three done boxes must give more than 30 dark pixels, over ten for each on average. Open
        // boxes must give none, as their grey is lighter than the limit of 60.
        QVERIFY(gelap[1] > 3 * 10);
    }

    void kotakCentang_data() {
        QTest::addColumn<bool>("selesai");
        QTest::newRow("terbuka") << false;
        QTest::newRow("selesai") << true;
    }
    void kotakCentang() {
        QFETCH(bool, selesai);
        // The box measures 14 units and is drawn ten times larger, so single points of the frame
        // and the tick can be read without blur from neighbouring lines.
        QImage gambar(140, 140, QImage::Format_RGB32);
        gambar.fill(Qt::white);
        {
            // The painter lives in its own block so that it has finished with the image before
            // pixels are read.
            QPainter p(&gambar);
            p.scale(10, 10);
            dokumen_a4::lukisKotakCentang(p, QRectF(0, 0, 14, 14), selesai);
        }
        // Takes a point in the box's own units; (0.5, 7), half-way down the left edge, is pixel
        // (5, 70).
        const auto abu = [&](double x, double y) { return qGray(gambar.pixel(x * 10, y * 10)); };
        // The frame: black when done, grey when open.
        QCOMPARE(abu(0.5, 7) < 30, selesai);
        // Holds for both states: an open box still needs a visible frame, not a white edge.
        QVERIFY(abu(0.5, 7) < 200);
        // The tick's corner at 42 % across and 28 % up from the lower-left corner, and the
        // middle of its long stroke.
        QCOMPARE(abu(0.42 * 14, 0.72 * 14) < 30, selesai);
        // With both points black only when done, the tick must have its corner and its long stroke
        // in the right places. The last check then makes sure that the box wasn't simply filled.
        QCOMPARE(abu(0.61 * 14, 0.48 * 14) < 30, selesai);
        // Nothing in the empty corner above the tick's short stroke.
        QVERIFY(abu(0.25 * 14, 0.2 * 14) > 240);
    }
};

// Drawing text and images needs fonts and so a GUI application, unlike the plain-text documents.
QTEST_MAIN(UjiDokumenA4)
#include "dokumen_a4_test.moc"
