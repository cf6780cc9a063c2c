#include "data/mock_kasir.h"
#include "services/dokumen_a4.h"
#include "support/tunggu.h"
#include "utils/aset.h"

#include <QBuffer>
#include <QImage>
#include <QTextLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QDateTime waktuCetak(QDate(2025, 8, 5), QTime(9, 7));

// ---- Reading our PDFs back with poppler's tools ----------------------------------------------

class BerkasPdf {
public:
    explicit BerkasPdf(const QByteArray &isi) {
        QFile f(jalur());
        f.open(QIODevice::WriteOnly);
        f.write(isi);
    }

    QString jalur() const { return folder_.filePath(QStringLiteral("dokumen.pdf")); }

    QString jalankan(const QString &program, QStringList argumen) const {
        QProcess proses;
        proses.start(program, argumen);
        if (!proses.waitForFinished(20000) || proses.exitCode() != 0)
            qFatal("%s gagal: %s", qPrintable(program), proses.readAllStandardError().constData());
        return QString::fromUtf8(proses.readAllStandardOutput());
    }

    // The text with every run of white space made one space.
    QString teks() const {
        return jalankan(QStringLiteral("pdftotext"), {"-layout", jalur(), "-"}).simplified();
    }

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
        for (const Kata &k : kata())
            if (k.teks == teks && dari-- == 0)
                return k;
        qFatal("kata %s tidak ada", qPrintable(teks));
    }

    // One page at 72 dpi, so a pixel is a point.
    QImage gambar(int halaman) const {
        const QString awalan = folder_.filePath(QStringLiteral("hal"));
        jalankan(QStringLiteral("pdftoppm"),
                 {"-r", "72", "-f", QString::number(halaman), "-l", QString::number(halaman),
                  "-png", "-singlefile", jalur(), awalan});
        return QImage(awalan + QStringLiteral(".png"));
    }

private:
    QTemporaryDir folder_;
};

// Pixels darker than mid-grey inside a rectangle of points.
[[maybe_unused]] int pikselGelap(const QImage &gambar, const QRectF &daerah) {
    int n = 0;
    const QRect r = daerah.toAlignedRect().intersected(gambar.rect());
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            n += qGray(gambar.pixel(x, y)) < 110;
    return n;
}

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
    t.total.pajak = t.total.total * 11 / 100;
    t.total.total += t.total.pajak;
    t.pembayaran = {.metode = MetodeBayar::tunai, .jumlah = 500000, .kembalian = 0};
    return t;
}

QByteArray pdfNota(const Transaksi &t) {
    return uji::tunggu(dokumen_a4::pdfNotaA4(t, waktuCetak));
}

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

QByteArray pdfWo(const WorkOrder &wo, const QStringList &kondisi, const QStringList &pemeriksaan) {
    return uji::tunggu(dokumen_a4::pdfPerintahKerjaA4(wo, kondisi, pemeriksaan, waktuCetak));
}

} // namespace

class UjiDokumenA4 : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() {
        mock_kasir::setelIdentitas(
            {QStringLiteral("Bengkel Maju Jaya"), QStringLiteral("Jl. Raya Kalimalang No. 27"),
             QStringLiteral("0812-3456-7890"), QStringLiteral("Terima kasih atas kunjungan Anda"),
             QStringLiteral("01.234.567.8-432.000"), 11});
    }

    void ukur() {
        QByteArray b;
        QBuffer buf(&b);
        buf.open(QIODevice::WriteOnly);
        QPdfWriter w(&buf);
        QPainter p(&w);
        const QString fam = aset::muatFont("assets/fonts/Roboto-Regular.ttf");
        aset::muatFont("assets/fonts/Roboto-Bold.ttf");
        dokumen_vektor::Kanvas k(p, w, QSizeF(595, 842));
        QFont f = k.font(fam, 100);
        QFontMetricsF m(f, &w);
        qDebug() << fam << m.ascent() << m.descent() << m.height() << m.leading() << m.lineSpacing()
                 << m.horizontalAdvance("AAAA") << w.logicalDpiY() << QFontInfo(f).family();
        for (double sp : {1.0, 10.0, 50.0, 100.0}) { QFont g = f; g.setLetterSpacing(QFont::AbsoluteSpacing, sp); qDebug() << sp << QFontMetricsF(g, &w).horizontalAdvance("x"); }
        f.setLetterSpacing(QFont::AbsoluteSpacing, 10);
        QFontMetricsF m2(f, &w);
        qDebug() << m2.horizontalAdvance("AAAA") << m2.horizontalAdvance("x") << QFontMetricsF(k.font(fam,100), &w).horizontalAdvance("x");
        QTextLayout t("AAAA", f, &w); t.beginLayout(); auto l = t.createLine(); l.setLineWidth(10000); t.endLayout();
        qDebug() << l.naturalTextWidth();
        f.setLetterSpacing(QFont::AbsoluteSpacing, 0);
        QTextLayout t2("AAAA", f, &w); t2.beginLayout(); auto l2 = t2.createLine(); l2.setLineWidth(10000); t2.endLayout();
        qDebug() << l2.naturalTextWidth();
    }
    void coba() {
        const QByteArray a = pdfNota(transaksi(5, 7));
        QFile f("/tmp/h3-nota.pdf");
        f.open(QIODevice::WriteOnly);
        f.write(a);
        QFile g("/tmp/h3-wo.pdf");
        g.open(QIODevice::WriteOnly);
        g.write(pdfWo(workOrder(8), daftar("Kondisi", 8), daftar("Titik", 24)));
    }
};

QTEST_MAIN(UjiDokumenA4)
#include "dokumen_a4_test.moc"
