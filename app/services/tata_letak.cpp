/*
 * Turns nested blocks into painted pages in two steps. susun fixes a block's height at a given
 * width and returns a Susunan whose closure paints it, so a parent first places its children by
 * their heights and later calls their closures at an offset. The closures hold copies or shared
 * pointers of what they draw, except that Lukisan keeps the Alat by pointer. rakit packs the
 * blocks into a paint function that creates a Perakit, owner of the Alat, which either fits one
 * page or flows the pieces given by pecah. Every closure expects a painter already scaled to
 * layout px.
 */
#include "services/tata_letak.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPen>
#include <QRawFont>
#include <QTextLayout>
#include <algorithm>
#include <optional>

namespace tata_letak {
namespace {

// Floating-point slack when deciding whether something fits.
constexpr double kelonggaran = 0.01;
// Text measured at its own width must not wrap when laid out at that same width: the text
// engine rounds advances to 1/64.
constexpr double kelonggaranTeks = 1.0 / 32;
// Line width for unlimited text, in the enlarged units of the text layout: at skalaHuruf 100 it
// stands for 100,000 px.
constexpr double tanpaBatas = 1e7;

// Stands in for blocks that draw nothing. Parents call lukis without testing it, and calling an
// empty std::function throws.
void tanpaLukisan(QPainter &, QPointF) {}

// Reads a signed big-endian 16-bit number, as font tables store them: the bytes FF 38 give -200.
// The caller must have checked that posisi + 1 lies inside the table.
qint16 angka16(const QByteArray &tabel, int posisi) {
    return static_cast<qint16>((static_cast<uchar>(tabel[posisi]) << 8) |
                               static_cast<uchar>(tabel[posisi + 1]));
}

// Qt's own metrics take the font's clipping bounds on some platforms, a line a tenth taller
// than the typographic one the sizes of the documents are made for.
Alat::Garis garisDari(const QFont &font) {
    // Ascender and descender are read from hhea at bytes 4 and 6, the units per em from head at
    // byte 18, hence the size checks of 8 and 20 before any read. The em is unsigned, so the
    // signed result is cast back.
    const QRawFont mentah = QRawFont::fromFont(font);
    const QByteArray hhea = mentah.fontTable("hhea");
    const QByteArray head = mentah.fontTable("head");
    const double em = head.size() >= 20 ? static_cast<quint16>(angka16(head, 18)) : 0;
    // Without usable tables Qt's own metrics serve, divided by the pixel size so that they too are
    // parts of the size.
    if (hhea.size() < 8 || em <= 0)
        return {mentah.ascent() / mentah.pixelSize(), mentah.descent() / mentah.pixelSize()};
    // The descender is negative below the baseline, so its sign is turned to give a depth. With an
    // em of 1000, an ascender of 950 and a descender of -250 the result is 0.95 and 0.25.
    return {angka16(hhea, 4) / em, -angka16(hhea, 6) / em};
}

class Teks : public Blok {
public:
    // QTextLayout treats its text as one paragraph and breaks at a line separator, not at a
    // newline, so newlines are exchanged in the block's own copy.
    Teks(QString isi, Gaya gaya, Rata rata)
        : isi_(isi.replace(QLatin1Char('\n'), QChar::LineSeparator))
        , gaya_(std::move(gaya))
        , rata_(rata) {}

    // Wrapped between words; a word that stands out of the width by more than a letter's
    // size is cut, rather than run into the next column.
    Susunan susun(const Alat &alat, double lebar) const override {
        Letak letak = susunBaris(alat, lebar, QTextOption::WordWrap);
        // Word wrap leaves an overlong word whole, so the widest line tells whether one stood out.
        // At size 12 in a 50 px column a 60 px word stays and overhangs, while a 63 px word causes
        // a second layout that may cut inside words.
        if (letak.lebar > lebar + gaya_.ukuran)
            letak = susunBaris(alat, lebar, QTextOption::WrapAtWordBoundaryOrAnywhere);
        // The closure shares ownership of the finished layout, so it can paint after this block is
        // gone. The layout's coordinates are skalaHuruf times too large, which the inverse scale
        // undoes after the move to the corner, itself in layout px.
        return {letak.tinggi, [tata = letak.tata, warna = gaya_.warna](QPainter &p, QPointF asal) {
                    p.save();
                    p.translate(asal);
                    p.scale(1 / Alat::skalaHuruf, 1 / Alat::skalaHuruf);
                    p.setPen(warna);
                    tata->draw(&p, QPointF(0, 0));
                    p.restore();
                }};
    }

    // NoWrap still honours the line separators, so for a text of several lines this is the width
    // of its longest line.
    double lebarAlami(const Alat &alat) const override {
        return susunBaris(alat, -1, QTextOption::NoWrap).lebar;
    }

private:
    struct Letak {
        std::shared_ptr<QTextLayout> tata;
        double tinggi;
        double lebar; // of the widest line
    };
    // Lays the lines out one under another at the face's line pitch, each placed by the
    // alignment; a negative width means unlimited. The layout itself is in px times
    // Alat::skalaHuruf, the result in px.
    Letak susunBaris(const Alat &alat, double lebar, QTextOption::WrapMode bungkus) const {
        auto tata = std::make_shared<QTextLayout>(isi_, alat.font(gaya_), alat.perangkat());
        QTextOption opsi;
        opsi.setWrapMode(bungkus);
        opsi.setUseDesignMetrics(true);
        tata->setTextOption(opsi);
        // Extra space between two lines, on top of the face's own pitch: size 12 with tinggiBaris
        // 1.5 adds 6 px. A value between 0 and 1 gives a negative gap and draws the lines closer.
        const double sela = gaya_.tinggiBaris > 0 ? (gaya_.tinggiBaris - 1) * gaya_.ukuran : 0;
        const Alat::Garis garis = alat.garisHuruf(gaya_.tebal);
        const double naik = garis.naik * gaya_.ukuran;
        const double k = Alat::skalaHuruf;
        double y = 0;
        double terlebar = 0;
        tata->beginLayout();
        for (QTextLine baris = tata->createLine(); baris.isValid(); baris = tata->createLine()) {
            // The slack goes into the wrapping width only. Alignment below uses the plain width,
            // so right-aligned text still ends on the block's edge.
            baris.setLineWidth(lebar >= 0 ? (lebar + kelonggaranTeks) * k : tanpaBatas);
            // The gap is added before each line but the first, so none stands above the text or
            // below its last line.
            if (baris.lineNumber() > 0)
                y += sela;
            const double isi = baris.naturalTextWidth() / k;
            terlebar = std::max(terlebar, isi);
            // Negative when a word overhangs the width: right-aligned text then starts left of the
            // block, and centred text stands out on both sides. With unlimited width it is 0, so
            // the alignment has no effect.
            const double sisa = lebar < 0 ? 0 : lebar - isi;
            const double x = rata_ == Rata::kanan ? sisa : rata_ == Rata::tengah ? sisa / 2 : 0;
            // Qt puts the baseline at its own ascent below the position.
            baris.setPosition(QPointF(x * k, (y + naik) * k - baris.ascent()));
            // Height grows by the face's pitch and not by Qt's line height, which keeps the
            // block's height in step with the baselines set above.
            y += (garis.naik + garis.turun) * gaya_.ukuran;
        }
        tata->endLayout();
        return {tata, y, terlebar};
    }

    QString isi_;
    Gaya gaya_;
    Rata rata_;
};

// Paints one border, given as the strip it covers. A pen straddles its line, so a dotted border is
// drawn along the strip's centre with the strip's thickness: a strip from y 10 to 11 gets a 1 px
// pen at y 10.5. The longer side gives the direction.
void lukisSisi(QPainter &p, const QRectF &jalur, bool titik, const QColor &warna) {
    if (!titik) {
        p.fillRect(jalur, warna);
        return;
    }
    const bool mendatar = jalur.width() >= jalur.height();
    QPen pena(warna, mendatar ? jalur.height() : jalur.width(), Qt::DotLine, Qt::FlatCap);
    p.setPen(pena);
    const QPointF tengah = jalur.center();
    if (mendatar)
        p.drawLine(QPointF(jalur.left(), tengah.y()), QPointF(jalur.right(), tengah.y()));
    else
        p.drawLine(QPointF(tengah.x(), jalur.top()), QPointF(tengah.x(), jalur.bottom()));
}

// Paints background, borders and left bar in this order, each over the one before. The pen may
// stay changed afterwards, so whatever paints next must set its own.
void lukisHias(QPainter &p, const QRectF &r, const Hias &h) {
    if (h.latar.isValid()) {
        if (h.radius > 0) {
            p.setPen(Qt::NoPen);
            p.setBrush(h.latar);
            p.drawRoundedRect(r, h.radius, h.radius);
            p.setBrush(Qt::NoBrush);
        } else {
            p.fillRect(r, h.latar);
        }
    }
    const Tepi &g = h.garis;
    if (g.atas > 0)
        lukisSisi(p, QRectF(r.left(), r.top(), r.width(), g.atas), h.garisTitik, h.warnaGaris);
    if (g.bawah > 0)
        lukisSisi(p, QRectF(r.left(), r.bottom() - g.bawah, r.width(), g.bawah), h.garisTitik,
                  h.warnaGaris);
    if (g.kiri > 0)
        lukisSisi(p, QRectF(r.left(), r.top(), g.kiri, r.height()), h.garisTitik, h.warnaGaris);
    if (g.kanan > 0)
        lukisSisi(p, QRectF(r.right() - g.kanan, r.top(), g.kanan, r.height()), h.garisTitik,
                  h.warnaGaris);
    // The bar begins inside the left border but runs the full height, so it covers the top and
    // bottom borders where they cross it.
    if (h.batangKiri > 0)
        p.fillRect(QRectF(r.left() + g.kiri, r.top(), h.batangKiri, r.height()), h.warnaBatang);
}

// A frame and padding around one optional block. It does not override pecah, so in a page flow it
// moves as a whole, whatever it contains.
class Kotak : public Blok {
public:
    Kotak(PBlok isi, Tepi bantalan, Hias hias, double tinggiTetap)
        : isi_(std::move(isi))
        , hias_(std::move(hias))
        , tinggiTetap_(tinggiTetap) {
        // The insets from the outer edge to the content, used for both measuring and painting. A
        // left border of 1, a bar of 4 and padding of 12 put the content 17 px in.
        const Tepi &g = hias_.garis;
        dalam_ = {g.kiri + hias_.batangKiri + bantalan.kiri, g.atas + bantalan.atas,
                  g.kanan + bantalan.kanan, g.bawah + bantalan.bawah};
    }

    Susunan susun(const Alat &alat, double lebar) const override {
        Susunan isi{0, tanpaLukisan};
        // The content gets the width inside the insets, never below 0, because a negative width
        // would mean unlimited to Teks.
        if (isi_)
            isi = isi_->susun(alat, std::max(0.0, lebar - dalam_.kiri - dalam_.kanan));
        // A fixed height is the outer height, borders and padding included. Nothing is clipped, so
        // taller content paints past the box and over what follows.
        const double tinggi =
            tinggiTetap_ >= 0 ? tinggiTetap_ : isi.tinggi + dalam_.atas + dalam_.bawah;
        const QPointF geser(dalam_.kiri, dalam_.atas);
        return {tinggi, [hias = hias_, isi, geser, lebar, tinggi](QPainter &p, QPointF asal) {
                    lukisHias(p, QRectF(asal, QSizeF(lebar, tinggi)), hias);
                    isi.lukis(p, asal + geser);
                }};
    }

    double lebarAlami(const Alat &alat) const override {
        return (isi_ ? isi_->lebarAlami(alat) : 0) + dalam_.kiri + dalam_.kanan;
    }

private:
    PBlok isi_;
    Hias hias_;
    double tinggiTetap_;
    Tepi dalam_;
};

class Garis : public Blok {
public:
    Garis(double tebal, QColor warna)
        : tebal_(tebal)
        , warna_(warna) {}

    Susunan susun(const Alat &, double lebar) const override {
        return {tebal_, [tebal = tebal_, warna = warna_, lebar](QPainter &p, QPointF asal) {
                    p.fillRect(QRectF(asal, QSizeF(lebar, tebal)), warna);
                }};
    }
    // With no width of its own, a rule vanishes as an alami member of a row or inside kolomRata;
    // it needs a parent that gives it a width.
    double lebarAlami(const Alat &) const override { return 0; }

private:
    double tebal_;
    QColor warna_;
};

class Jarak : public Blok {
public:
    explicit Jarak(double tinggi)
        : tinggi_(tinggi) {}

    Susunan susun(const Alat &, double) const override { return {tinggi_, tanpaLukisan}; }
    double lebarAlami(const Alat &) const override { return 0; }
    // Space left at the bottom of a page needs no carrying over to the next.
    QList<Susunan> pecah(const Alat &, double, double sisa, double) const override {
        // With 12 px left on the page a gap of 30 shrinks to 12, so the gap itself never starts a
        // page and the next block opens one at its top. The height must not be negative, as
        // std::clamp needs ordered bounds.
        return {Susunan{std::clamp(sisa, 0.0, tinggi_), tanpaLukisan}};
    }

private:
    double tinggi_;
};

class Lukisan : public Blok {
public:
    Lukisan(QSizeF ukuran, Pelukis lukis)
        : ukuran_(ukuran)
        , lukis_(std::move(lukis)) {}

    // The painting runs while the document paints, so the tools are still there.
    Susunan susun(const Alat &alat, double) const override {
        // The size stays as given even when the parent offers less width. The save and restore
        // around the call let the hand-written painter change pen, font or transform freely.
        return {ukuran_.height(),
                [alat = &alat, lukis = lukis_, ukuran = ukuran_](QPainter &p, QPointF asal) {
                    p.save();
                    lukis(*alat, p, QRectF(asal, ukuran));
                    p.restore();
                }};
    }
    double lebarAlami(const Alat &) const override { return ukuran_.width(); }

private:
    QSizeF ukuran_;
    Pelukis lukis_;
};

// Pieces laid out one under another, each at its x offset.
Susunan tumpuk(const QList<std::pair<double, Susunan>> &bagian) {
    double tinggi = 0;
    for (const auto &b : bagian)
        tinggi += b.second.tinggi;
    // Offsets are added up again from the same heights while painting, so a piece's tinggi must be
    // the height its painting really takes.
    return {tinggi, [bagian](QPainter &p, QPointF asal) {
                double y = 0;
                for (const auto &[x, s] : bagian) {
                    s.lukis(p, asal + QPointF(x, y));
                    y += s.tinggi;
                }
            }};
}

// Stacks its children, either stretched or each at its own width. In a page flow it stays one
// piece; blocks that may be parted belong directly in the list given to rakit.
class Kolom : public Blok {
public:
    Kolom(QList<PBlok> anak, std::optional<Rata> rata)
        : anak_(std::move(anak))
        , rata_(rata) {}

    Susunan susun(const Alat &alat, double lebar) const override {
        QList<std::pair<double, Susunan>> bagian;
        for (const PBlok &a : anak_) {
            // An empty optional equals no Rata value, so stretched children fall through to x 0 at
            // the full width. An aligned child 80 px wide in 200 px starts at 120 when
            // right-aligned, at 60 when centred.
            const double w = rata_ ? std::min(a->lebarAlami(alat), lebar) : lebar;
            const double x = rata_ == Rata::kanan    ? lebar - w
                             : rata_ == Rata::tengah ? (lebar - w) / 2
                                                     : 0;
            bagian.append({x, a->susun(alat, w)});
        }
        return tumpuk(bagian);
    }

    double lebarAlami(const Alat &alat) const override {
        double lebar = 0;
        for (const PBlok &a : anak_)
            lebar = std::max(lebar, a->lebarAlami(alat));
        return lebar;
    }

private:
    QList<PBlok> anak_;
    std::optional<Rata> rata_; // none: stretched
};

class Baris : public Blok {
public:
    Baris(QList<Anak> anak, RataTegak rata)
        : anak_(std::move(anak))
        , rata_(rata) {}

    Susunan susun(const Alat &alat, double lebar) const override {
        const QList<double> w = lebarAnak(alat, lebar);
        QList<std::pair<double, Susunan>> bagian;
        double x = 0;
        double tinggi = 0;
        for (int i = 0; i < anak_.size(); ++i) {
            bagian.append({x, anak_[i].blok->susun(alat, w[i])});
            tinggi = std::max(tinggi, bagian.last().second.tinggi);
            x += w[i];
        }
        // The vertical offset waits until painting, since the tallest member is known only after
        // all are laid out. In a row 40 px high a member of 30 starts at 10 for bawah and 5 for
        // tengah.
        return {tinggi, [bagian, tinggi, rata = rata_](QPainter &p, QPointF asal) {
                    for (const auto &[x, s] : bagian) {
                        const double sisa = tinggi - s.tinggi;
                        const double y = rata == RataTegak::bawah    ? sisa
                                         : rata == RataTegak::tengah ? sisa / 2
                                                                     : 0;
                        s.lukis(p, asal + QPointF(x, y));
                    }
                }};
    }

    double lebarAlami(const Alat &alat) const override {
        double lebar = 0;
        // A flexible member counts with its block's own width, as its share means nothing until a
        // total width is known.
        for (const Anak &a : anak_)
            lebar += a.jenis == Anak::Lebar::tetap ? a.nilai : a.blok->lebarAlami(alat);
        return lebar;
    }

private:
    // Fixed widths first, then own widths out of what is left, then the shares of the rest.
    QList<double> lebarAnak(const Alat &alat, double lebar) const {
        // For 500 px with a fixed 100, an own width of 80 and shares of 1 and 3, 320 px remain and
        // the shares get 80 and 240. Fixed widths are never reduced, so they can push the row past
        // its width.
        QList<double> w(anak_.size(), 0);
        double terpakai = 0;
        double bagian = 0;
        for (int i = 0; i < anak_.size(); ++i) {
            if (anak_[i].jenis == Anak::Lebar::tetap) {
                w[i] = anak_[i].nilai;
                terpakai += w[i];
            } else if (anak_[i].jenis == Anak::Lebar::lentur) {
                bagian += anak_[i].nilai;
            }
        }
        // A separate pass, because a fixed member standing further right must already be
        // subtracted. Own widths are served from left to right, so when room runs out the later
        // ones shrink, down to 0.
        for (int i = 0; i < anak_.size(); ++i) {
            if (anak_[i].jenis != Anak::Lebar::alami)
                continue;
            w[i] =
                std::clamp(anak_[i].blok->lebarAlami(alat), 0.0, std::max(0.0, lebar - terpakai));
            terpakai += w[i];
        }
        const double sisa = std::max(0.0, lebar - terpakai);
        for (int i = 0; i < anak_.size(); ++i)
            if (anak_[i].jenis == Anak::Lebar::lentur)
                w[i] = sisa * anak_[i].nilai / bagian;
        return w;
    }

    QList<Anak> anak_;
    RataTegak rata_;
};

class Tabel : public Blok {
public:
    Tabel(PBlok kepala, QList<PBlok> isi, QColor warnaBingkai)
        : kepala_(std::move(kepala))
        , isi_(std::move(isi))
        , warna_(warnaBingkai) {}

    Susunan susun(const Alat &alat, double lebar) const override {
        const double dalam = lebar - 2 * bingkai;
        QList<Susunan> baris;
        for (const PBlok &b : isi_)
            baris.append(b->susun(alat, dalam));
        return bagian(kepala_->susun(alat, dalam), baris, lebar);
    }

    double lebarAlami(const Alat &alat) const override {
        return kepala_->lebarAlami(alat) + 2 * bingkai;
    }

    // Lays out head and rows once, then deals the rows out to parts. With a head of 30, rows of 40
    // and 150 px left, the first part takes two rows (32 + 80 = 112, a third would make 152); a
    // full page of 1000 then takes 24.
    QList<Susunan> pecah(const Alat &alat, double lebar, double sisa, double penuh) const override {
        const double dalam = lebar - 2 * bingkai;
        const Susunan kepala = kepala_->susun(alat, dalam);
        QList<Susunan> baris;
        for (const PBlok &b : isi_)
            baris.append(b->susun(alat, dalam));

        QList<Susunan> hasil;
        double muat = sisa;
        qsizetype i = 0;
        // The second condition makes a table without rows still yield one part, holding the head
        // alone.
        while (i < baris.size() || hasil.isEmpty()) {
            double tinggi = kepala.tinggi + 2 * bingkai;
            qsizetype j = i;
            while (j < baris.size() && tinggi + baris[j].tinggi <= muat + kelonggaran)
                tinggi += baris[j++].tinggi;
            // Not even one row fits what is left of this page: the table starts on the next.
            if (j == i && hasil.isEmpty() && muat < penuh) {
                // No page is started here: the part is only filled for a whole page, and
                // Perakit::alir breaks the page when it sees that the part does not fit. Since
                // muat now equals penuh, this branch cannot repeat forever.
                muat = penuh;
                continue;
            }
            // A row taller than a page goes alone rather than never.
            if (j == i && j < baris.size())
                ++j;
            hasil.append(bagian(kepala, baris.mid(i, j - i), lebar));
            i = j;
            muat = penuh;
        }
        return hasil;
    }

private:
    static constexpr double bingkai = 1;

    Susunan bagian(const Susunan &kepala, const QList<Susunan> &baris, double lebar) const {
        QList<std::pair<double, Susunan>> tumpukan{{0.0, kepala}};
        for (const Susunan &b : baris)
            tumpukan.append({0.0, b});
        const Susunan isi = tumpuk(tumpukan);
        const double tinggi = isi.tinggi + 2 * bingkai;
        // The frame is painted after the rows, so it covers whatever reaches into its 1 px. That
        // works only while latar stays invalid; a background here would hide the rows.
        Hias hias;
        hias.garis = Tepi::sama(bingkai);
        hias.warnaGaris = warna_;
        return {tinggi, [isi, hias, lebar, tinggi](QPainter &p, QPointF asal) {
                    isi.lukis(p, asal + QPointF(bingkai, bingkai));
                    lukisHias(p, QRectF(asal, QSizeF(lebar, tinggi)), hias);
                }};
    }

    PBlok kepala_;
    QList<PBlok> isi_;
    QColor warna_;
};

// Paints the document in layout px, page after page.
class Perakit {
public:
    // The paper is turned from points to px by dividing by 0.75: 600 pt give 800 px, and margins
    // of 40 leave a lebar_ of 720. bawah_ is the y position of the lower margin, not a height.
    Perakit(dokumen_vektor::Kanvas &kanvas, const QString &keluarga, const Halaman &h)
        : kanvas_(kanvas)
        , alat_(kanvas, keluarga)
        , kiri_(h.marginDatar)
        , atas_(h.marginTegak)
        , lebar_(h.ukuranPt.width() / pt(1) - 2 * h.marginDatar)
        , bawah_(h.ukuranPt.height() / pt(1) - h.marginTegak) {}

    // Body from the top, footer at the bottom. Content a little taller than the page is
    // scaled down to fit (laid out wider, so that it still spans the page); false when it
    // would have to shrink below the smallest scale, and then nothing is painted.
    bool satuHalaman(const QList<PBlok> &badan, const PBlok &kaki) {
        const double tersedia = bawah_ - atas_;
        auto [isi, bawah] = susunSatuHalaman(badan, kaki, lebar_);
        double skala = 1;
        if (isi.tinggi + bawah.tinggi > tersedia + kelonggaran) {
            // With 1000 px available, content of 1100 gives a scale of about 0.91 and goes on,
            // while 1200 gives 0.83 and is refused.
            skala = tersedia / (isi.tinggi + bawah.tinggi);
            if (skala < skalaTerkecil)
                return false;
            // Laid out at lebar_ / skala, the content spans exactly lebar_ once shrunk. The new
            // width changes the wrapping and so the heights, which is why the fit is tested again,
            // in unshrunk units.
            std::tie(isi, bawah) = susunSatuHalaman(badan, kaki, lebar_ / skala);
            if (isi.tinggi + bawah.tinggi > tersedia / skala + kelonggaran)
                return false;
        }
        QPainter &p = alat_.pelukis();
        p.save();
        p.translate(kiri_, atas_);
        p.scale(skala, skala);
        isi.lukis(p, QPointF(0, 0));
        // The painter is already shrunk, so the page's bottom lies at tersedia / skala here; the
        // footer's own height is taken off to stand it on the margin.
        bawah.lukis(p, QPointF(0, tersedia / skala - bawah.tinggi));
        p.restore();
        return true;
    }

    void alir(const QList<PBlok> &blok) {
        const double penuh = bawah_ - atas_;
        double y = atas_;
        bool kosong = true;
        for (const PBlok &b : blok) {
            // The room left is measured when the block is cut, and the pieces of one block rely on
            // it, so y must be up to date before the next block is asked.
            for (const Susunan &s : b->pecah(alat_, lebar_, bawah_ - y, penuh)) {
                // kosong holds only until the first piece is painted. It keeps a first piece
                // taller than the page from leaving a blank page before it.
                if (y + s.tinggi > bawah_ + kelonggaran && !kosong) {
                    kanvas_.halamanBaru();
                    y = atas_;
                }
                s.lukis(alat_.pelukis(), QPointF(kiri_, y));
                y += s.tinggi;
                kosong = false;
            }
        }
    }

private:
    // Below this a one-page document reads worse than the same content over two pages.
    static constexpr double skalaTerkecil = 0.85;

    std::pair<Susunan, Susunan> susunSatuHalaman(const QList<PBlok> &badan, const PBlok &kaki,
                                                 double lebar) const {
        QList<std::pair<double, Susunan>> isi;
        for (const PBlok &b : badan)
            isi.append({0.0, b->susun(alat_, lebar)});
        return {tumpuk(isi), kaki->susun(alat_, lebar)};
    }

    dokumen_vektor::Kanvas &kanvas_;
    Alat alat_;
    double kiri_;
    double atas_;
    double lebar_;
    double bawah_;
};

} // namespace

Alat::Alat(dokumen_vektor::Kanvas &kanvas, QString keluarga)
    : kanvas_(kanvas)
    , keluarga_(std::move(keluarga)) {
    // Qt scales an absolute letter spacing by the device's resolution over the screen's;
    // measured once, so that a spacing is what it says on any device.
    QFont f = kanvas_.font(keluarga_, 100);
    const double rapat = QFontMetricsF(f, perangkat()).horizontalAdvance(QStringLiteral("x"));
    f.setLetterSpacing(QFont::AbsoluteSpacing, 100);
    const double renggang = QFontMetricsF(f, perangkat()).horizontalAdvance(QStringLiteral("x"));
    // The extra advance for a spacing of 100, divided by 100, is Qt's factor: from 50 to 250 it is
    // 2, and font() then halves each spacing it sets. If the advance did not grow, 1 leaves
    // spacings as they are.
    skalaJarakHuruf_ = renggang > rapat ? (renggang - rapat) / 100 : 1;
    // Both faces are measured once, at any convenient size, because the results are parts of the
    // size.
    garisBiasa_ = garisDari(kanvas_.font(keluarga_, 100, false));
    garisTebal_ = garisDari(kanvas_.font(keluarga_, 100, true));
}

// The painter is scaled to layout px while a document paints, so the canvas's point sizes
// are px here.
QFont Alat::font(const Gaya &gaya) const {
    QFont f = kanvas_.font(keluarga_, gaya.ukuran * skalaHuruf, gaya.tebal);
    if (gaya.jarakHuruf != 0)
        f.setLetterSpacing(QFont::AbsoluteSpacing, gaya.jarakHuruf * skalaHuruf / skalaJarakHuruf_);
    return f;
}

void Alat::tulisDiTengah(QPainter &p, const QRectF &kotak, const QString &teks,
                         const Gaya &gaya) const {
    p.save();
    // The origin moves to the rectangle's corner before the shrinking, so only the rectangle's
    // size has to be enlarged to match the font.
    p.translate(kotak.topLeft());
    p.scale(1 / skalaHuruf, 1 / skalaHuruf);
    p.setFont(font(gaya));
    p.setPen(gaya.warna);
    p.drawText(QRectF(QPointF(0, 0), kotak.size() * skalaHuruf), Qt::AlignCenter, teks);
    p.restore();
}

Alat::Garis Alat::garisHuruf(bool tebal) const {
    return tebal ? garisTebal_ : garisBiasa_;
}

QPaintDevice *Alat::perangkat() const {
    return kanvas_.pelukis().device();
}

QList<Susunan> Blok::pecah(const Alat &alat, double lebar, double, double) const {
    // The room left is ignored; Perakit::alir decides whether the piece still goes on the page.
    return {susun(alat, lebar)};
}

PBlok teks(const QString &isi, const Gaya &gaya, Rata rata) {
    return std::make_shared<Teks>(isi, gaya, rata);
}

PBlok kotak(PBlok isi, Tepi bantalan, const Hias &hias, double tinggiTetap) {
    return std::make_shared<Kotak>(std::move(isi), bantalan, hias, tinggiTetap);
}

PBlok garis(double tebal, QColor warna) {
    return std::make_shared<Garis>(tebal, warna);
}

PBlok jarak(double tinggi) {
    return std::make_shared<Jarak>(tinggi);
}

PBlok lukisan(QSizeF ukuran, Pelukis lukis) {
    return std::make_shared<Lukisan>(ukuran, std::move(lukis));
}

PBlok kolom(QList<PBlok> anak) {
    return std::make_shared<Kolom>(std::move(anak), std::nullopt);
}

PBlok kolomRata(QList<PBlok> anak, Rata rata) {
    return std::make_shared<Kolom>(std::move(anak), rata);
}

Anak tetap(double lebar, PBlok blok) {
    return {std::move(blok), Anak::Lebar::tetap, lebar};
}

Anak alami(PBlok blok) {
    return {std::move(blok), Anak::Lebar::alami, 0};
}

Anak lentur(PBlok blok, double bagian) {
    return {std::move(blok), Anak::Lebar::lentur, bagian};
}

Anak celah(double lebar) {
    // A gap of zero height widens the row without ever affecting how tall it is.
    return tetap(lebar, jarak(0));
}

PBlok baris(QList<Anak> anak, RataTegak rata) {
    return std::make_shared<Baris>(std::move(anak), rata);
}

PBlok tabel(PBlok kepala, QList<PBlok> isi, QColor warnaBingkai) {
    return std::make_shared<Tabel>(std::move(kepala), std::move(isi), warnaBingkai);
}

dokumen_vektor::DokumenVektor rakit(const QString &keluarga, const Halaman &halaman,
                                    QList<PBlok> badan, PBlok kaki, bool satuHalaman) {
    // The flowing version is prepared beforehand, with the gap and footer as ordinary last blocks.
    // The gap may shrink at a page's end, and the footer then opens the next page.
    QList<PBlok> alir = badan;
    alir << jarak(30) << kaki;
    // Captures by value, so the document can be painted after the arguments are gone; the shared
    // blocks are const and stay unchanged by painting.
    return {halaman.ukuranPt, [=](dokumen_vektor::Kanvas &kanvas) {
                QPainter &p = kanvas.pelukis();
                p.save();
                p.scale(pt(1), pt(1));
                Perakit perakit(kanvas, keluarga, halaman);
                // satuHalaman refuses before it paints, so alir can start on an untouched page.
                if (!satuHalaman || !perakit.satuHalaman(badan, kaki))
                    perakit.alir(alir);
                p.restore();
            }};
}

} // namespace tata_letak
