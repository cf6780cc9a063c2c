#include "services/dokumen_vektor.h"

#include <QBuffer>
#include <QGlyphRun>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <algorithm>

namespace dokumen_vektor {
namespace {

QPageLayout tataHalaman(QSizeF ukuran) {
    return QPageLayout(QPageSize(ukuran, QPageSize::Point, QString(), QPageSize::ExactMatch),
                       QPageLayout::Portrait, QMarginsF(0, 0, 0, 0), QPageLayout::Point);
}

QFont fontDasar(const QString &keluarga, bool tebal) {
    QFont f(keluarga);
    f.setBold(tebal);
    f.setHintingPreference(QFont::PreferNoHinting);
    f.setKerning(false);
    return f;
}

// `penempatan` maps the document's points onto the paper's points.
void lukisDi(QPagedPaintDevice &perangkat, QPainter &pelukis, const DokumenVektor &dokumen,
             const QTransform &penempatan = {}) {
    const double skala = perangkat.logicalDpiX() / 72.0;
    pelukis.scale(skala, skala);
    pelukis.setTransform(penempatan, true);
    pelukis.setRenderHint(QPainter::Antialiasing);
    pelukis.setRenderHint(QPainter::TextAntialiasing);
    Kanvas kanvas(pelukis, perangkat, dokumen.ukuranHalaman);
    dokumen.lukis(kanvas);
}

// The design advances of the glyphs at the font's size. A raw font gives its advances in
// 1/64 of its pixel, too coarse at text sizes (7.677 pt: 4.594 instead of 4.607), so they
// are read at one pixel per font unit, where they are whole numbers, and scaled.
QList<double> majuDesain(const QRawFont &font, const QList<quint32> &glyph) {
    QRawFont satuan(font);
    const double em = font.unitsPerEm();
    satuan.setPixelSize(em);
    QList<double> maju;
    maju.reserve(glyph.size());
    for (const QPointF &m : satuan.advancesForGlyphIndexes(glyph, QRawFont::UseDesignMetrics))
        maju.append(m.x() * font.pixelSize() / em);
    return maju;
}

} // namespace

Kanvas::Kanvas(QPainter &pelukis, QPagedPaintDevice &perangkat, QSizeF ukuranHalaman)
    : pelukis_(pelukis)
    , perangkat_(perangkat)
    , ukuranHalaman_(ukuranHalaman) {}

QFont Kanvas::font(const QString &keluarga, double ukuranPt, bool tebal) const {
    QFont f = fontDasar(keluarga, tebal);
    // The painter is scaled to points, so the size is given in device-independent
    // units: the device's dpi would otherwise be applied twice.
    f.setPointSizeF(ukuranPt * 72.0 / perangkat_.logicalDpiY());
    return f;
}

QRawFont Kanvas::fontTepat(const QString &keluarga, double ukuranPt, bool tebal) const {
    // A raw font keeps a fractional pixel size, and its pixels are the painter's units (points).
    QFont f = fontDasar(keluarga, tebal);
    f.setPixelSize(100);
    QRawFont mentah = QRawFont::fromFont(f);
    mentah.setPixelSize(ukuranPt);
    return mentah;
}

void Kanvas::tulis(QPointF garisDasar, const QString &teks, const QRawFont &font,
                   double langkah) const {
    const QList<quint32> glyph = font.glyphIndexesForString(teks);
    if (glyph.isEmpty())
        return;
    QList<QPointF> posisi;
    posisi.reserve(glyph.size());
    if (langkah > 0) {
        for (qsizetype i = 0; i < glyph.size(); ++i)
            posisi.append(QPointF(i * langkah, 0));
    } else {
        double x = 0;
        for (double maju : majuDesain(font, glyph)) {
            posisi.append(QPointF(x, 0));
            x += maju;
        }
    }
    QGlyphRun run;
    run.setRawFont(font);
    run.setGlyphIndexes(glyph);
    run.setPositions(posisi);
    pelukis_.drawGlyphRun(garisDasar, run);
}

double Kanvas::lebar(const QString &teks, const QRawFont &font) {
    double jumlah = 0;
    for (double maju : majuDesain(font, font.glyphIndexesForString(teks)))
        jumlah += maju;
    return jumlah;
}

void Kanvas::halamanBaru() {
    perangkat_.newPage();
    ++halaman_;
}

QByteArray kePdf(const DokumenVektor &dokumen, const QString &judul) {
    QByteArray bytes;
    {
        QBuffer penampung(&bytes);
        penampung.open(QIODevice::WriteOnly);
        QPdfWriter penulis(&penampung);
        penulis.setTitle(judul);
        penulis.setCreator(QStringLiteral("BrenvikPOS"));
        penulis.setPageLayout(tataHalaman(dokumen.ukuranHalaman));
        QPainter pelukis(&penulis);
        lukisDi(penulis, pelukis, dokumen);
    }
    return bytes;
}

bool lukisKe(QPrinter &printer, const DokumenVektor &dokumen) {
    return lukisKe(printer, dokumen, QRectF(QPointF(0, 0), dokumen.ukuranHalaman));
}

bool lukisKe(QPrinter &printer, const DokumenVektor &dokumen, const QRectF &bidangPt) {
    const QSizeF halaman = dokumen.ukuranHalaman;
    const double skala = halaman.isEmpty() ? 1.0
                                           : std::min(bidangPt.width() / halaman.width(),
                                                      bidangPt.height() / halaman.height());
    QTransform penempatan;
    penempatan.translate(bidangPt.x() + (bidangPt.width() - halaman.width() * skala) / 2,
                         bidangPt.y());
    penempatan.scale(skala, skala);

    printer.setFullPage(true);
    QPainter pelukis;
    if (!pelukis.begin(&printer))
        return false;
    lukisDi(printer, pelukis, dokumen, penempatan);
    return pelukis.end();
}

} // namespace dokumen_vektor
