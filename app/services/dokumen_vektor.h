#pragma once
// One printable document as vector drawing: the same paint routine writes the
// PDF bytes (tests, files) and paints straight onto a printer, since Qt cannot
// print PDF bytes. The routine works in points (72 to the inch) from the paper's
// top-left corner, whatever the device's resolution, and starts further pages
// itself, so it can lay out with the device's own font metrics before painting.

#include <QByteArray>
#include <QFont>
#include <QRawFont>
#include <QRectF>
#include <QSizeF>
#include <functional>

class QPainter;
class QPagedPaintDevice;
class QPrinter;

namespace dokumen_vektor {

// Millimetres to points.
constexpr double mm(double nilai) {
    return nilai * 72.0 / 25.4;
}

class Kanvas {
public:
    Kanvas(QPainter &pelukis, QPagedPaintDevice &perangkat, QSizeF ukuranHalaman);

    // Scaled so that one unit is one point.
    QPainter &pelukis() const { return pelukis_; }
    QSizeF ukuranHalaman() const { return ukuranHalaman_; }
    // A font of the family at that size in points, for this device; hinting and kerning off.
    // Qt hands a QFont to its font engine in whole units of the painter, which is scaled to
    // points here, so text drawn with it (and QFontMetricsF) comes out at the size rounded to
    // a whole point: 7.677 pt is drawn at 8 pt. Use fontTepat and tulis for exact sizes.
    QFont font(const QString &keluarga, double ukuranPt, bool tebal = false) const;
    // The same font at exactly that size, with its design advances (Cousine: 0.6 of the size,
    // to 1/10000), ascent and descent.
    QRawFont fontTepat(const QString &keluarga, double ukuranPt, bool tebal = false) const;
    // Draws one line of text in the exact font, the baseline starting at the point. With
    // `langkah` > 0 every glyph takes exactly that advance (fixed-width text), else its design
    // advance. The glyphs are mapped one to one, without shaping: Latin text.
    void tulis(QPointF garisDasar, const QString &teks, const QRawFont &font,
               double langkah = 0) const;
    // The width tulis gives the text without `langkah`.
    static double lebar(const QString &teks, const QRawFont &font);
    void halamanBaru();
    int halaman() const { return halaman_; }

private:
    QPainter &pelukis_;
    QPagedPaintDevice &perangkat_;
    QSizeF ukuranHalaman_;
    int halaman_ = 1;
};

struct DokumenVektor {
    // Every page has this size, in points.
    QSizeF ukuranHalaman;
    // Paints the whole document; calls Kanvas::halamanBaru between pages.
    std::function<void(Kanvas &)> lukis;
};

// The PDF bytes of the document, fonts embedded; the title goes into the PDF.
// Throws std::runtime_error when the paint routine does.
QByteArray kePdf(const DokumenVektor &dokumen, const QString &judul = {});

// Paints the document on a printer whose page size, job name and margins the
// caller has set; the printer is switched to full-page mode so the document's own
// margins are the only ones. False when the printer refuses to start the job.
bool lukisKe(QPrinter &printer, const DokumenVektor &dokumen);
// The same, every page scaled uniformly to fit the area (points from the paper's top-left
// corner), centred across it, from its top.
bool lukisKe(QPrinter &printer, const DokumenVektor &dokumen, const QRectF &bidangPt);

} // namespace dokumen_vektor
