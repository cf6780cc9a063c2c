#pragma once
// One printable document as vector drawing: the same paint routine writes the
// PDF bytes (tests, files) and paints straight onto a printer, since Qt cannot
// print PDF bytes. The routine works in points (72 to the inch) from the paper's
// top-left corner, whatever the device's resolution, and starts further pages
// itself, so it can lay out with the device's own font metrics before painting.

#include <QByteArray>
#include <QFont>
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
    // A font of the family at that size in points, for this device; hinting off,
    // so advances are the font's design advances (Cousine: 0.6 of the size).
    QFont font(const QString &keluarga, double ukuranPt, bool tebal = false) const;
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

} // namespace dokumen_vektor
