#pragma once
// The small block layout of the A4 documents. Sizes are layout pixels (1 px = 0.75 pt). Blocks
// are built first, as plain descriptions; when the document is painted each block measures
// itself for the width it is given, with the painting device's own font metrics, and only then
// paints, so what is measured is what is drawn. The page assembler puts the blocks on one page
// with the footer at the bottom, or flows them over as many pages as they need.

#include "services/dokumen_vektor.h"

#include <QColor>
#include <QFont>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <functional>
#include <memory>

class QPainter;
class QPaintDevice;

namespace tata_letak {

// Layout pixels to points.
constexpr double pt(double px) {
    return px * 0.75;
}

enum class Rata { kiri, tengah, kanan };
enum class RataTegak { atas, tengah, bawah };

struct Gaya {
    double ukuran = 12; // px
    bool tebal = false;
    double jarakHuruf = 0;  // px between letters
    double tinggiBaris = 0; // line height as a multiple of the size; 0 keeps the font's own
    QColor warna = Qt::black;
};

// What measuring and painting need: the device, its painter (scaled to layout px while the
// document is painted) and the font family whose regular and bold faces the documents use.
class Alat {
public:
    Alat(dokumen_vektor::Kanvas &kanvas, QString keluarga);

    QPaintDevice *perangkat() const;
    QPainter &pelukis() const { return kanvas_.pelukis(); }

    // Qt sizes a font in whole units of the painter, so text is shaped and drawn at this many
    // times its size, the painter scaled down by as much: 12.5 px stays 12.5 px, not 13.
    static constexpr double skalaHuruf = 100;
    // The font of a style at skalaHuruf times its size.
    QFont font(const Gaya &gaya) const;
    // The face's typographic line (its horizontal header's ascender and descender), as parts
    // of the size: the line pitch every text uses, on any platform.
    struct Garis {
        double naik;
        double turun;
    };
    Garis garisHuruf(bool tebal) const;

    // One line of text centred in a rectangle of layout px.
    void tulisDiTengah(QPainter &pelukis, const QRectF &kotak, const QString &teks,
                       const Gaya &gaya) const;

private:
    dokumen_vektor::Kanvas &kanvas_;
    QString keluarga_;
    double skalaJarakHuruf_;
    Garis garisBiasa_;
    Garis garisTebal_;
};

// A block laid out at one width: its height and how it paints with its top-left corner at a
// point (the painter in layout px).
struct Susunan {
    double tinggi = 0;
    std::function<void(QPainter &, QPointF)> lukis;
};

class Blok {
public:
    virtual ~Blok() = default;
    virtual Susunan susun(const Alat &alat, double lebar) const = 0;
    // The width the block takes when nothing limits it (text unwrapped).
    virtual double lebarAlami(const Alat &alat) const = 0;
    // The block cut for a page flow: pieces that are never split, the first one fitting in
    // `sisa` (what is left of the current page) where it can, the others in `penuh` (a whole
    // page). By default the block is one piece.
    virtual QList<Susunan> pecah(const Alat &alat, double lebar, double sisa, double penuh) const;
};
using PBlok = std::shared_ptr<const Blok>;

// Four sides: padding, border widths, margins.
struct Tepi {
    double kiri = 0;
    double atas = 0;
    double kanan = 0;
    double bawah = 0;

    static Tepi sama(double semua) { return {semua, semua, semua, semua}; }
    static Tepi sisi(double mendatar, double tegak) { return {mendatar, tegak, mendatar, tegak}; }
};

// The look of a box. Borders are straight (a rounded box has a background only); a border may
// be dotted; the left bar is a coloured strip inside the left edge.
struct Hias {
    QColor latar; // invalid: none
    Tepi garis;
    QColor warnaGaris;
    bool garisTitik = false;
    double radius = 0;
    double batangKiri = 0;
    QColor warnaBatang;
};

// Text in one style, wrapped at word boundaries (a word more than a letter's size wider than
// the width is cut), its line breaks kept, each line aligned within the width.
PBlok teks(const QString &isi, const Gaya &gaya, Rata rata = Rata::kiri);

// A box around a block (which may be absent): padding inside the borders; with a fixed height
// the content stands at the top.
PBlok kotak(PBlok isi, Tepi bantalan, const Hias &hias = {}, double tinggiTetap = -1);

// A horizontal rule across the width.
PBlok garis(double tebal, QColor warna);

// Fixed empty space. In a page flow a gap that does not fit ends the page.
PBlok jarak(double tinggi);

// A piece of a fixed size painted by hand.
using Pelukis = std::function<void(const Alat &, QPainter &, QRectF)>;
PBlok lukisan(QSizeF ukuran, Pelukis lukis);

// Blocks one under another, each stretched to the width ...
PBlok kolom(QList<PBlok> anak);
// ... or each at its own width (at most the column's), aligned.
PBlok kolomRata(QList<PBlok> anak, Rata rata);

// A member of a row: a fixed width, its own width, or a share of the width left.
struct Anak {
    enum class Lebar { tetap, alami, lentur };
    PBlok blok;
    Lebar jenis = Lebar::lentur;
    double nilai = 1; // the fixed width, or the share
};
Anak tetap(double lebar, PBlok blok);
Anak alami(PBlok blok);
Anak lentur(PBlok blok, double bagian = 1);
Anak celah(double lebar);

// Blocks side by side, aligned vertically within the tallest.
PBlok baris(QList<Anak> anak, RataTegak rata = RataTegak::atas);

// Rows inside a 1 px frame. In a page flow the table breaks between rows, never inside one;
// every page's part has its own frame and repeats the head.
PBlok tabel(PBlok kepala, QList<PBlok> isi, QColor warnaBingkai);

// The page of a document, in layout px.
struct Halaman {
    QSizeF ukuranPt; // the paper, in points
    double marginTegak = 0;
    double marginDatar = 0;
};

// A document from its body blocks and footer.
// One page: the body from the top, the footer at the bottom of the page. Body and footer a
// little taller than the page are drawn smaller to stay on it (down to 85 %, laid out wider
// so that they still span the page); taller still, they flow after all.
// Flow: the body over as many pages as needed, the footer 30 px after the body's end. A piece
// taller than a whole page (a work order's checklists of well over a hundred entries) runs
// past the page's bottom.
dokumen_vektor::DokumenVektor rakit(const QString &keluarga, const Halaman &halaman,
                                    QList<PBlok> badan, PBlok kaki, bool satuHalaman);

} // namespace tata_letak
