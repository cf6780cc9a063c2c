#include "theme/app_theme.h"

#include "theme/gulir.h"
#include "utils/aset.h"
#include "utils/tugas.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCache>
#include <QPaintEvent>
#include <QPainter>
#include <QRadialGradient>
#include <QStyle>
#include <QVBoxLayout>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <future>
#include <memory>
#include <utility>
#include <vector>

QColor denganAlfa(QColor c, qreal alfa) {
    c.setAlphaF(alfa);
    return c;
}

QColor kaliAlfa(QColor c, qreal alfa) {
    c.setAlphaF(c.alphaF() * alfa);
    return c;
}

namespace {

QColor rgba(QRgb nilai) {
    return QColor::fromRgba(nilai);
}

Tema buatLight() {
    Palet w;
    w.primer = rgba(0xFFEC3013);
    w.diAtasPrimer = rgba(0xFFFFFFFF);
    w.permukaan = rgba(0xFFFFFFFF);
    w.latarHalaman = rgba(0xFFF8F3F1);
    w.teks = rgba(0xFF201E1D);
    w.teksSedang = rgba(0xFF3D3733);
    w.teksKedua = rgba(0xFF5E5651);
    w.teksRedup = rgba(0xFF8A7F7C);
    w.petunjuk = rgba(0xFF9A918C);
    w.garis = rgba(0xFFCFC4BE);
    w.garisLembut = rgba(0xFFE6DDD9);
    w.garisHalus = rgba(0xFFEAE3E1);
    w.garisBar = rgba(0xFFEADFDB);
    w.garisChip = rgba(0xFFF0D9D3);
    w.isiNonaktif = rgba(0xFFEDE6E2);
    w.galat = rgba(0xFFAE1800);
    w.peringatan = rgba(0xFFAE7A00);
    w.sukses = rgba(0xFF1A7F4F);
    w.latarNotis = rgba(0xFF201E1D);
    w.penghalang = rgba(0x8A000000);

    Tema t;
    t.keluargaFont = QStringLiteral("Plus Jakarta Sans");
    t.warna = w;
    t.barAplikasi = {w.latarHalaman, 0, w.teks, 20, 800};
    t.masukan = {w.permukaan,
                 w.isiNonaktif,
                 QMargins(14, 12, 14, 12),
                 42,
                 12,
                 {w.garis, 1.2},
                 {w.garisLembut, 1.0},
                 {w.primer, 1.8},
                 w.teksKedua,
                 500,
                 w.teksSedang,
                 w.primer,
                 700,
                 w.petunjuk};
    t.tombolIsi = GayaTombol{12, QSize(64, 42), QMargins(20, 0, 20, 2), 13.5, 700};
    // The padding of an outlined button is not part of the theme: the toolkit's 24.
    t.tombolGaris = GayaTombol{12, QSize(64, 42), QMargins(24, 0, 24, 0), 13, 700};
    t.dialog = {w.permukaan, 30};
    t.radiusLembarBawah = 28;
    t.chip = {w.permukaan, w.primer, w.teks, w.diAtasPrimer, QMargins(8, 0, 8, 2),
              w.garisChip, 1,        20,     false};
    return t;
}

std::optional<Tema> &temaTerpasang() {
    static std::optional<Tema> tema;
    return tema;
}

// The style sheet that pasangLembar gives the parts; empty while the application carries it.
QString &lembarBagian() {
    static QString lembar;
    return lembar;
}

// Whether the installed theme's style sheet reaches `w`: on the application, or on `w` or
// one of its ancestors.
bool lembarSampai(const QWidget *w) {
    if (!qApp->styleSheet().isEmpty())
        return true;
    const QString &lembar = lembarBagian();
    for (; w && !lembar.isEmpty(); w = w->parentWidget())
        if (w->styleSheet() == lembar)
            return true;
    return false;
}

// --- style sheet -------------------------------------------------------------------

QString css(const QColor &c) {
    if (c.alpha() == 255)
        return c.name();
    return QStringLiteral("rgba(%1, %2, %3, %4)")
        .arg(c.red())
        .arg(c.green())
        .arg(c.blue())
        .arg(c.alpha());
}

// Font sizes are logical pixels; the style sheet takes points (96 dpi: 0.75 pt a pixel)
// so that fractional sizes such as 12.5 survive.
QString pt(qreal px) {
    return QString::number(px * 0.75, 'g', 6) + QStringLiteral("pt");
}

QString px(qreal v) {
    return QString::number(qRound(v)) + QStringLiteral("px");
}

// Style sheet borders are whole pixels.
int tebalUtuh(qreal tebal) {
    return qMax(1, qRound(tebal));
}

// A style sheet drops a corner radius larger than half the height; the toolkit's
// shapes round such a corner to a half circle instead.
qreal radiusMuat(qreal radius, int tinggi) {
    return qMin(radius, tinggi / 2.0);
}

// Shape and label of one button kind. The minimum size of a style sheet applies to the
// contents, inside padding and border.
QString bentukTombol(const GayaTombol &g, int garis) {
    const int lebarMin =
        qMax(0, g.ukuranMin.width() - g.jarak.left() - g.jarak.right() - 2 * garis);
    const int tinggiMin =
        qMax(0, g.ukuranMin.height() - g.jarak.top() - g.jarak.bottom() - 2 * garis);
    return QStringLiteral("border-radius: %1; min-width: %2; min-height: %3;"
                          " padding: %4 %5 %6 %7; font-size: %8; font-weight: %9;")
        .arg(px(radiusMuat(g.radius, g.ukuranMin.height())), px(lebarMin), px(tinggiMin),
             px(g.jarak.top()), px(g.jarak.right()), px(g.jarak.bottom()), px(g.jarak.left()),
             pt(g.ukuranLabel))
        .arg(g.bobotLabel);
}

QString aturanTombol(const Tema &t) {
    const Palet &w = t.warna;
    const GayaTombol isi = t.tombolIsi.value_or(GayaTombol{});
    const GayaTombol garis = t.tombolGaris.value_or(GayaTombol{});
    const GayaTombol teks = t.tombolTeks.value_or(GayaTombol{});
    const QString nonaktifTeks = css(denganAlfa(w.teks, 0.38));
    const QString nonaktifIsi = css(denganAlfa(w.teks, 0.12));
    const QString sorot = css(denganAlfa(w.primer, 0.08));
    const QString tekan = css(denganAlfa(w.primer, 0.14));
    QString s;
    s += QStringLiteral(
             "QPushButton { background: transparent; color: %1; border: 1px solid %2; %3 }\n")
             .arg(css(w.primer), css(w.garis), bentukTombol(garis, 1));
    s += QStringLiteral("QPushButton:hover { background: %1; }\n"
                        "QPushButton:pressed { background: %2; }\n"
                        "QPushButton:disabled { color: %3; border-color: %4; }\n")
             .arg(sorot, tekan, nonaktifTeks, nonaktifIsi);
    const auto berisi = [&](const QString &jenis, const QColor &warna) {
        return QStringLiteral(
                   "QPushButton[jenis=\"%1\"] { background: %2; color: %3; border: none; %4 }\n"
                   "QPushButton[jenis=\"%1\"]:hover { background: %5; }\n"
                   "QPushButton[jenis=\"%1\"]:pressed { background: %6; }\n"
                   "QPushButton[jenis=\"%1\"]:disabled { background: %7; color: %8; }\n")
            .arg(jenis, css(warna), css(w.diAtasPrimer), bentukTombol(isi, 0),
                 css(warna.lighter(110)), css(warna.darker(112)), nonaktifIsi, nonaktifTeks);
    };
    s += berisi(QStringLiteral("isi"), w.primer);
    s += berisi(QStringLiteral("bahaya"), w.galat);
    s += QStringLiteral(
             "QPushButton[jenis=\"teks\"] { background: transparent; color: %1;"
             " border: none; %2 }\n"
             "QPushButton[jenis=\"teks\"]:hover { background: %3; }\n"
             "QPushButton[jenis=\"teks\"]:pressed { background: %4; }\n"
             "QPushButton[jenis=\"teks\"]:disabled { background: transparent; color: %5; }\n")
             .arg(css(w.primer), bentukTombol(teks, 0), sorot, tekan, nonaktifTeks);
    // A chip is 32 high, as the toolkit's own chips are.
    constexpr int tinggiChip = 32;
    const GayaChip &c = t.chip;
    const int garisChip = tebalUtuh(c.tebalGaris);
    s += QStringLiteral("QPushButton[jenis=\"chip\"] { background: %1; color: %2;"
                        " border: %3 solid %4; border-radius: %5; min-width: 0px; min-height: %6;"
                        " padding: %7 %8 %9 %10; }\n")
             .arg(css(c.isi), css(c.label), px(garisChip), css(c.garis),
                  px(radiusMuat(c.radius, tinggiChip)),
                  px(tinggiChip - 2 * garisChip - c.jarakLabel.top() - c.jarakLabel.bottom()),
                  px(c.jarakLabel.top()), px(c.jarakLabel.right()), px(c.jarakLabel.bottom()))
             .arg(px(c.jarakLabel.left()));
    s += QStringLiteral("QPushButton[jenis=\"chip\"]:checked { background: %1; color: %2;"
                        " border-color: %1; }\n"
                        "QPushButton[jenis=\"chip\"]:disabled { color: %3; }\n")
             .arg(css(c.isiTerpilih), css(c.labelTerpilih), nonaktifTeks);
    return s;
}

// `awalan` scopes every rule to the descendants of one kind of widget ("QDialog ").
QString aturanMasukan(const GayaMasukan &m, const QString &awalan = QString()) {
    // Combo and spin boxes keep the style's own frame: a style sheet frame would take
    // their arrows away.
    const QString pemilih =
        QStringLiteral("%1QLineEdit%2, %1QPlainTextEdit%2, %1QTextEdit%2").arg(awalan);
    const int normal = tebalUtuh(m.garis.tebal);
    // A thicker border eats into the padding, so the text does not move on focus.
    const auto kotak = [&](const GarisMasukan &g) {
        const int tebal = tebalUtuh(g.tebal);
        const int susut = tebal - normal;
        return QStringLiteral("border: %1 solid %2; padding: %3 %4 %5 %6;")
            .arg(px(tebal), css(g.warna), px(m.jarakIsi.top() - susut),
                 px(m.jarakIsi.right() - susut), px(m.jarakIsi.bottom() - susut),
                 px(m.jarakIsi.left() - susut));
    };
    QString s;
    s += QStringLiteral("%1 { background: %2; border-radius: %3; %4 }\n")
             .arg(pemilih.arg(QString()), css(m.isi), px(m.radius), kotak(m.garis));
    s += QStringLiteral("%1 { %2 }\n")
             .arg(pemilih.arg(QStringLiteral(":focus")), kotak(m.garisFokus));
    s += QStringLiteral("%1 { background: %2; %3 }\n")
             .arg(pemilih.arg(QStringLiteral(":disabled")), css(m.isiNonaktif),
                  kotak(m.garisNonaktif));
    // A password's dots are the bullet "•". In the sheet that the field has from the start: a
    // field reads its password character as it is made.
    s += QStringLiteral("%1QLineEdit { lineedit-password-character: 8226; }\n").arg(awalan);
    // Bare fields: the search field's, and the editors inside combo and spin boxes.
    s += QStringLiteral("%1QLineEdit[gaya=\"polos\"], %1QLineEdit[gaya=\"polos\"]:focus,"
                        " %1QLineEdit[gaya=\"polos\"]:disabled, %1QComboBox QLineEdit,"
                        " %1QAbstractSpinBox QLineEdit"
                        " { background: transparent; border: none; padding: 0px; }\n")
             .arg(awalan);
    return s;
}

// The vertical bar's look (the horizontal one keeps the toolkit's).
QString aturanGulir(const Tema &t) {
    return PerilakuGulirDesktop::lembarGaya(denganAlfa(t.warna.teks, 0.28),
                                            denganAlfa(t.warna.teks, 0.45));
}

QString aturanTip(const Tema &t) {
    return QStringLiteral(
               "QToolTip { color: %1; background: %2; border: none; padding: 4px 8px; }\n")
        .arg(css(t.warna.diAtasPrimer), css(t.warna.teks));
}

// Qt's own dialogs (printing, choosing a file) lay out their buttons and fields for the
// style's compact metrics: the program's padding, minimum sizes and bold labels clip
// them ("Properties" became "operti"), and the outlined accent made every button look
// like a link. Inside a QDialog (the program's own dialogs are cards, not QDialogs)
// buttons and fields keep the program's colours at the style's sizes.
QString aturanDialogSistem(const Tema &t) {
    const Palet &w = t.warna;
    GayaMasukan m = t.masukan;
    m.radius = 4;
    m.jarakIsi = QMargins(6, 3, 6, 3);
    QString s = aturanMasukan(m, QStringLiteral("QDialog "));
    // The editors of combo and spin boxes stay bare also when focused or disabled.
    s += QStringLiteral("QDialog QComboBox QLineEdit:focus, QDialog QComboBox QLineEdit:disabled,"
                        " QDialog QAbstractSpinBox QLineEdit:focus,"
                        " QDialog QAbstractSpinBox QLineEdit:disabled"
                        " { background: transparent; border: none; padding: 0px; }\n");
    s +=
        QStringLiteral("QDialog QPushButton { background: %1; color: %2; border: 1px solid %3;"
                       " border-radius: 4px; padding: 3px 6px; min-width: 0px;"
                       " min-height: 0px; font-size: %4; font-weight: 400; }\n"
                       "QDialog QPushButton:hover { background: %5; }\n"
                       "QDialog QPushButton:pressed { background: %6; }\n"
                       "QDialog QPushButton:default { border-color: %7; }\n"
                       "QDialog QPushButton:disabled { color: %8; border-color: %3; }\n")
            .arg(css(w.permukaan), css(w.teks), css(w.garis), pt(14), css(denganAlfa(w.teks, 0.05)),
                 css(denganAlfa(w.teks, 0.1)), css(w.primer), css(w.petunjuk));
    return s;
}

// --- shadows -----------------------------------------------------------------------

qreal sigmaDari(qreal blur) {
    return blur > 0 ? blur * 0.57735 + 0.5 : 0;
}

int jangkauanBlur(qreal blur) {
    return static_cast<int>(std::ceil(3 * sigmaDari(blur)));
}

// Radii of three box blurs that together come close to a Gaussian of `sigma`.
std::array<int, 3> jariKotak(qreal sigma) {
    constexpr int n = 3;
    int bawah = static_cast<int>(std::floor(std::sqrt(12 * sigma * sigma / n + 1)));
    if (bawah % 2 == 0)
        --bawah;
    const int atas = bawah + 2;
    const double m =
        (12 * sigma * sigma - n * bawah * bawah - 4.0 * n * bawah - 3.0 * n) / (-4.0 * bawah - 4);
    const int jumlahBawah = static_cast<int>(std::lround(m));
    std::array<int, 3> jari{};
    for (int i = 0; i < n; ++i)
        jari[i] = ((i < jumlahBawah ? bawah : atas) - 1) / 2;
    return jari;
}

// The rounded mean (sum + width / 2) / width of a box of width 2r + 1, the division done as a
// multiplication by the reciprocal in 32-bit fixed point: exact for every sum of bytes below a
// width of 4096.
class RataKotak {
public:
    explicit RataKotak(int r)
        : lebar_(2 * r + 1)
        , kebalikan_(((quint64(1) << 32) + lebar_ - 1) / lebar_) {}

    uchar operator()(int jumlah) const {
        const int pembilang = jumlah + lebar_ / 2;
        return static_cast<uchar>(lebar_ < 4096 ? (pembilang * kebalikan_) >> 32
                                                : pembilang / lebar_);
    }

private:
    int lebar_;
    quint64 kebalikan_;
};

// One pass of a box blur along a row of `n` bytes; outside is 0.
void kotakBaris(const uchar *dari, uchar *ke, int n, int r) {
    const RataKotak rata(r);
    int jumlah = 0;
    for (int i = 0; i <= r && i < n; ++i)
        jumlah += dari[i];
    for (int i = 0; i < n; ++i) {
        ke[i] = rata(jumlah);
        if (i + r + 1 < n)
            jumlah += dari[i + r + 1];
        if (i - r >= 0)
            jumlah -= dari[i - r];
    }
}

// The same pass down every column of `w` × `h` bytes, rows `baris` apart, swept row by row
// (one running sum per column) so that memory is read in order.
void kotakKolom(const uchar *dari, uchar *ke, int w, int h, qsizetype baris, int r) {
    const RataKotak rata(r);
    std::vector<int> jumlah(w, 0);
    for (int i = 0; i <= r && i < h; ++i)
        for (int x = 0; x < w; ++x)
            jumlah[x] += dari[i * baris + x];
    for (int i = 0; i < h; ++i) {
        uchar *keBaris = ke + i * baris;
        for (int x = 0; x < w; ++x)
            keBaris[x] = rata(jumlah[x]);
        if (i + r + 1 < h)
            for (int x = 0; x < w; ++x)
                jumlah[x] += dari[(i + r + 1) * baris + x];
        if (i - r >= 0)
            for (int x = 0; x < w; ++x)
                jumlah[x] -= dari[(i - r) * baris + x];
    }
}

// Blurs the `w` × `h` bytes at `alfa`, rows `baris` apart, in place. A row equal to the one
// above it blurs along the row as that one did, so its result is copied: the straight sides
// of a rounded rectangle make most rows equal.
void blurAlfa(uchar *alfa, int w, int h, qsizetype baris, qreal sigma) {
    // Every byte of it that is read has been written first.
    const auto sementara = std::make_unique_for_overwrite<uchar[]>(baris * h);
    for (const int r : jariKotak(sigma)) {
        for (int y = 0; y < h; ++y) {
            const uchar *dari = alfa + y * baris;
            uchar *ke = sementara.get() + y * baris;
            if (y > 0 && std::memcmp(dari, dari - baris, w) == 0)
                std::memcpy(ke, ke - baris, w);
            else
                kotakBaris(dari, ke, w, r);
        }
        kotakKolom(sementara.get(), alfa, w, h, baris, r);
    }
}

// The blurred shadow of a rounded rectangle of `ukuran`, with `tepi` of room around it.
QImage gambarBayangan(QSize ukuran, qreal radius, const QColor &warna, qreal blur, int tepi) {
    const int w = ukuran.width() + 2 * tepi;
    const int h = ukuran.height() + 2 * tepi;
    QImage topeng(w, h, QImage::Format_Alpha8);
    topeng.fill(0);
    {
        QPainter p(&topeng);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::black);
        p.drawRoundedRect(QRectF(tepi, tepi, ukuran.width(), ukuran.height()), radius, radius);
    }
    if (blur > 0)
        blurAlfa(topeng.bits(), w, h, topeng.bytesPerLine(), sigmaDari(blur));
    // The shadow's colour at each of the 256 mask values, premultiplied.
    std::array<QRgb, 256> warnaDi{};
    const int merah = warna.red(), hijau = warna.green(), biru = warna.blue();
    for (int m = 0; m < 256; ++m) {
        const int a = m * warna.alpha() / 255;
        warnaDi[m] = qRgba(merah * a / 255, hijau * a / 255, biru * a / 255, a);
    }
    QImage hasil(w, h, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < h; ++y) {
        const uchar *sumber = topeng.constScanLine(y);
        auto *tujuan = reinterpret_cast<QRgb *>(hasil.scanLine(y));
        for (int x = 0; x < w; ++x)
            tujuan[x] = warnaDi[sumber[x]];
    }
    return hasil;
}

// Cards of the same size share one image per shadow; a resize makes a new one. The images are
// made on one of Qt's pool threads (tugas::diKolam): ordered as a card shows, an image is
// mostly ready by the card's first paint, which then waits for none of the blurring.
using GambarNanti = std::shared_future<QImage>;

GambarNanti gambarBayanganTersimpan(QSize ukuran, qreal radius, const Bayangan &b, int tepi) {
    static QCache<QString, GambarNanti> simpanan(48 * 1024); // cost in KiB
    const QString kunci = QStringLiteral("%1x%2 %3 %4 %5")
                              .arg(ukuran.width())
                              .arg(ukuran.height())
                              .arg(radius)
                              .arg(b.warna.rgba())
                              .arg(b.blur);
    if (const GambarNanti *ada = simpanan.object(kunci))
        return *ada;
    const GambarNanti gambar =
        tugas::diKolam([ukuran, radius, warna = b.warna, blur = b.blur, tepi] {
            return gambarBayangan(ukuran, radius, warna, blur, tepi);
        }).share();
    // An image larger than the whole cache is dropped at once and made again next time.
    const qsizetype kib =
        qsizetype(ukuran.width() + 2 * tepi) * (ukuran.height() + 2 * tepi) * 4 / 1024;
    simpanan.insert(kunci, new GambarNanti(gambar), qMax<qsizetype>(1, kib));
    return gambar;
}

// How far `b` reaches past a card's side, and the least size of its image for a card of
// `ukuran`: one whose middle row and column lie past every pixel a corner's curve reaches
// through the blur (or the card's own, when smaller). The blur spreads a pixel by the sum of
// its three boxes' radii; the curve's antialiasing takes one pixel more than the radius.
struct UkuranBayangan {
    int tepi;
    QSize kecil;
};

UkuranBayangan ukuranBayangan(QSize ukuran, qreal radius, const Bayangan &b) {
    const int tepi = jangkauanBlur(b.blur);
    int sebaran = 0;
    if (b.blur > 0)
        for (const int r : jariKotak(sigmaDari(b.blur)))
            sebaran += r;
    const int sudut = static_cast<int>(std::ceil(radius)) + 1 + sebaran;
    return {tepi, QSize(std::min(ukuran.width(), 2 * sudut + 1),
                        std::min(ukuran.height(), 2 * sudut + 1))};
}

// Whether `p` maps `titik` to a corner of a whole device pixel, and everything else by the same
// whole-pixel shift.
bool diPikselUtuh(const QPainter &p, QPointF titik) {
    const QTransform &t = p.deviceTransform();
    return t.type() <= QTransform::TxTranslate && t.dx() == std::round(t.dx()) &&
           t.dy() == std::round(t.dy()) && titik == titik.toPoint();
}

// A piece of a shadow's image drawn over `tujuan`, but for what `tertutup` covers. A side is its
// image's one middle column (or row) stretched along the card: where the painter maps it to
// whole device pixels, it is laid down tile by tile from a strip of that column instead, the same
// pixels without a scaled draw's cost for each of them. Each tile, like a corner, is a plain copy
// (lukisUbin): a clip of the rim's shape would send each piece to Qt's thread pool as well.
void lukisPotongan(QPainter &p, const QRectF &tujuan, const QImage &gambar, const QRect &sumber,
                   const QRegion &tertutup) {
    constexpr int panjangUbin = 64;
    const bool utuh = diPikselUtuh(p, tujuan.topLeft());
    const bool sepanjang = sumber.width() == 1 && sumber.height() == tujuan.height();
    const bool menurun = sumber.height() == 1 && sumber.width() == tujuan.width();
    const bool sesuai = QSizeF(sumber.size()) == tujuan.size();
    if (!utuh || !(sepanjang || menurun || sesuai)) {
        if (!utuh || !(QRegion(tujuan.toRect()) - tertutup).isEmpty())
            p.drawImage(tujuan, gambar, QRectF(sumber));
        return;
    }
    // The tiles: the piece itself, or a strip of its column (row) repeated along it.
    QImage ubin = gambar;
    QRect asalUbin = sumber;
    if (!sesuai) {
        const QImage irisan = gambar.copy(sumber);
        ubin = sepanjang ? irisan.scaled(panjangUbin, irisan.height())
                         : irisan.scaled(irisan.width(), panjangUbin);
        asalUbin = ubin.rect();
    }
    const QRect semua = tujuan.toRect();
    lukisUbin(p, QRegion(semua) - tertutup, semua.topLeft(), ubin, asalUbin);
}

} // namespace

// --- lukisUbin, Bayangan, DekorasiKartu ----------------------------------------------

void lukisUbin(QPainter &p, const QRegion &area, QPoint acuan, const QImage &ubin,
               const QRect &asal) {
    const int lebar = asal.width(), tinggi = asal.height();
    // Where the tile that holds `v` begins, tiles of `n` laid from `a`.
    const auto awal = [](int v, int a, int n) { return v - ((v - a) % n + n) % n; };
    for (const QRect &bagian : area) {
        for (int y = awal(bagian.top(), acuan.y(), tinggi); y <= bagian.bottom(); y += tinggi) {
            for (int x = awal(bagian.left(), acuan.x(), lebar); x <= bagian.right(); x += lebar) {
                const QRect sel = QRect(x, y, lebar, tinggi) & bagian;
                p.drawImage(sel.topLeft(), ubin, sel.translated(asal.topLeft() - QPoint(x, y)));
            }
        }
    }
}

QMarginsF Bayangan::jangkauan() const {
    const qreal r = jangkauanBlur(blur);
    return {qMax<qreal>(0, r - geser.x()), qMax<qreal>(0, r - geser.y()),
            qMax<qreal>(0, r + geser.x()), qMax<qreal>(0, r + geser.y())};
}

QMarginsF DekorasiKartu::jangkauan() const {
    QMarginsF hasil;
    for (const Bayangan &b : bayangan) {
        const QMarginsF m = b.jangkauan();
        hasil = QMarginsF(qMax(hasil.left(), m.left()), qMax(hasil.top(), m.top()),
                          qMax(hasil.right(), m.right()), qMax(hasil.bottom(), m.bottom()));
    }
    return hasil;
}

void DekorasiKartu::pesanBayangan(const QSizeF &ukuranPermukaan) const {
    const QSize ukuran = ukuranPermukaan.toSize();
    if (ukuran.isEmpty())
        return;
    for (const Bayangan &b : bayangan) {
        const auto [tepi, kecil] = ukuranBayangan(ukuran, radius, b);
        gambarBayanganTersimpan(kecil, radius, b, tepi);
    }
}

QRegion DekorasiKartu::tertutup(const QRect &permukaan) const {
    if (warna.alpha() < 255)
        return {};
    const int r = static_cast<int>(std::ceil(radius));
    return QRegion(permukaan.adjusted(r, 0, -r, 0)) + QRegion(permukaan.adjusted(0, r, 0, -r));
}

QRegion DekorasiKartu::tertutup(const QPainter &p, const QRectF &permukaan) const {
    const bool utuh = diPikselUtuh(p, permukaan.topLeft()) && permukaan == permukaan.toRect();
    return utuh ? tertutup(permukaan.toRect()) : QRegion();
}

void DekorasiKartu::lukisBayangan(QPainter &p, const QRectF &permukaan) const {
    const QSize ukuran = permukaan.size().toSize();
    if (ukuran.isEmpty())
        return;
    // The surface is painted over its shadows: what it hides of them is left out.
    const QRegion tutup = tertutup(p, permukaan);
    for (const Bayangan &b : bayangan) {
        // Along a straight side the blur is the same at every point: the shadow is made
        // once at its least size, and its middle row and column are stretched to the card.
        // Cards of one shape share one image whatever their size, and a resize blurs nothing.
        // Not a structured binding: the lambda below captures the margin, and Clang 14
        // cannot capture a binding.
        const UkuranBayangan u = ukuranBayangan(ukuran, radius, b);
        const int tepi = u.tepi;
        const QSize kecil = u.kecil;
        const QPointF asal = permukaan.topLeft() + b.geser - QPointF(tepi, tepi);
        const QImage gambar = gambarBayanganTersimpan(kecil, radius, b, tepi).get();
        // Source and target spans of the three columns and rows: the corners' part,
        // the stretched middle, the far corners' part.
        const auto potongan = [tepi](int kecil, int penuh) {
            const int ujung = kecil / 2 + tepi;
            return std::array<std::pair<int, int>, 3>{
                {{ujung, ujung}, {kecil % 2, penuh - 2 * (kecil / 2)}, {ujung, ujung}}};
        };
        const auto kolom = potongan(kecil.width(), ukuran.width());
        const auto baris = potongan(kecil.height(), ukuran.height());
        int sy = 0;
        qreal ty = asal.y();
        for (const auto &[tinggiSumber, tinggiTujuan] : baris) {
            int sx = 0;
            qreal tx = asal.x();
            for (const auto &[lebarSumber, lebarTujuan] : kolom) {
                if (lebarSumber > 0 && tinggiSumber > 0)
                    lukisPotongan(p, QRectF(tx, ty, lebarTujuan, tinggiTujuan), gambar,
                                  QRect(sx, sy, lebarSumber, tinggiSumber), tutup);
                sx += lebarSumber;
                tx += lebarTujuan;
            }
            sy += tinggiSumber;
            ty += tinggiTujuan;
        }
    }
}

void DekorasiKartu::lukis(QPainter &p, const QRectF &permukaan) const {
    lukisBayangan(p, permukaan);
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(warna);
    p.drawRoundedRect(permukaan, radius, radius);
    p.restore();
}

// --- AppTheme ----------------------------------------------------------------------

const Tema &AppTheme::light() {
    static const Tema tema = buatLight();
    return tema;
}

DekorasiKartu AppTheme::kartu(qreal radius, const QColor &warna) {
    return {warna,
            radius,
            {{rgba(0x14B5442B), QPointF(0, 10), 26}, {rgba(0x0A201E1D), QPointF(0, 1), 3}}};
}

const Tema &AppTheme::terpasang() {
    const auto &tema = temaTerpasang();
    return tema ? *tema : light();
}

QString AppTheme::muatFontUi() {
    QString keluarga;
    for (const char *berat : {"Regular", "Medium", "SemiBold", "Bold", "ExtraBold"})
        keluarga = aset::muatFont(
            QStringLiteral("assets/fonts/PlusJakartaSans-%1.ttf").arg(QLatin1String(berat)));
    return keluarga;
}

void AppTheme::pasang(const Tema &tema, LingkupLembar lingkup) {
    try {
        muatFontUi();
    } catch (const std::exception &) {
        // The font files travel with the program; without them the toolkit's font
        // still gives a usable screen.
    }
    temaTerpasang() = tema;
    QApplication::setStyle(QStringLiteral("Fusion"));
    QApplication::setPalette(palet(tema));
    QApplication::setFont(font(14));
    PerilakuGulirDesktop::pasangAturanRoda();
    const QString lembar = lembarGaya(tema);
    const bool diAplikasi = lingkup == LingkupLembar::aplikasi;
    qApp->setStyleSheet(diAplikasi ? lembar : QString());
    lembarBagian() = diAplikasi ? QString() : lembar;
}

QString AppTheme::lembarTombol(const Tema &tema, const QWidget *induk) {
    return lembarSampai(induk) ? aturanTombol(tema) : lembarGaya(tema);
}

void AppTheme::pasangLembar(QWidget *akar) {
    if (!lembarBagian().isEmpty())
        akar->setStyleSheet(lembarBagian());
}

void AppTheme::pasangLembarTip(QWidget *akar) {
    if (!lembarBagian().isEmpty())
        akar->setStyleSheet(aturanTip(terpasang()));
}

void AppTheme::pasangLembarPada(QWidget *w, AturanLembar aturan, const QString &sendiri) {
    QString lembar;
    if (!lembarBagian().isEmpty()) {
        const Tema &t = terpasang();
        switch (aturan) {
        case AturanLembar::tombol:
            lembar = aturanTombol(t);
            break;
        case AturanLembar::masukan:
            lembar = aturanMasukan(t.masukan) + aturanTip(t);
            break;
        case AturanLembar::gulir:
            lembar = aturanGulir(t);
            break;
        }
    }
    lembar += sendiri;
    if (!lembar.isEmpty())
        w->setStyleSheet(lembar);
}

QFont AppTheme::font(qreal ukuran, int bobot) {
    QFont f(terpasang().keluargaFont);
    f.setPointSizeF(ukuran * 0.75);
    f.setWeight(static_cast<QFont::Weight>(bobot));
    return f;
}

void AppTheme::aturTeks(QWidget *w, qreal ukuran, int bobot, const QColor &warna) {
    w->setFont(font(ukuran, bobot));
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, warna);
    p.setColor(QPalette::Text, warna);
    w->setPalette(p);
}

void AppTheme::aturJenis(QAbstractButton *tombol, JenisTombol jenis) {
    static const char *const nama[] = {"garis", "isi", "bahaya", "teks", "chip"};
    tombol->setProperty("jenis", QLatin1String(nama[static_cast<int>(jenis)]));
    if (jenis == JenisTombol::chip)
        tombol->setCheckable(true);
    // Property selectors of a style sheet are read when the widget is polished: a button
    // already polished is polished again, a new one reads them when it is first polished.
    if (tombol->testAttribute(Qt::WA_WState_Polished)) {
        tombol->style()->unpolish(tombol);
        tombol->style()->polish(tombol);
    }
    tombol->update();
}

QString AppTheme::lembarGaya(const Tema &tema) {
    QString s = aturanMasukan(tema.masukan);
    s += aturanTombol(tema);
    s += aturanDialogSistem(tema);
    s += aturanTip(tema);
    s += aturanGulir(tema);
    return s;
}

QPalette AppTheme::palet(const Tema &tema) {
    const Palet &w = tema.warna;
    QPalette p;
    p.setColor(QPalette::Window, w.latarHalaman);
    p.setColor(QPalette::WindowText, w.teks);
    p.setColor(QPalette::Base, w.permukaan);
    p.setColor(QPalette::AlternateBase, w.latarHalaman);
    p.setColor(QPalette::Text, w.teks);
    p.setColor(QPalette::Button, w.permukaan);
    p.setColor(QPalette::ButtonText, w.teks);
    p.setColor(QPalette::BrightText, w.diAtasPrimer);
    p.setColor(QPalette::Highlight, w.primer);
    p.setColor(QPalette::HighlightedText, w.diAtasPrimer);
    p.setColor(QPalette::PlaceholderText, tema.masukan.petunjuk);
    p.setColor(QPalette::Link, w.primer);
    p.setColor(QPalette::ToolTipBase, w.teks);
    p.setColor(QPalette::ToolTipText, w.diAtasPrimer);
    p.setColor(QPalette::Disabled, QPalette::Base, tema.masukan.isiNonaktif);
    for (const auto peran : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        p.setColor(QPalette::Disabled, peran, w.petunjuk);
    return p;
}

// --- Kartu -------------------------------------------------------------------------

// The shadows of one card, in the card's parent just under the card, over the card's
// geometry grown by how far the shadows reach. It takes no mouse events and no focus.
class BayanganKartu : public QWidget {
    Q_OBJECT
public:
    explicit BayanganKartu(Kartu *kartu)
        : QWidget(kartu->parentWidget())
        , kartu_(kartu) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        ikutiKartu();
    }

    // Takes the card's parent, stacking and visibility, then its geometry.
    void ikutiKartu() {
        if (parentWidget() != kartu_->parentWidget())
            setParent(kartu_->parentWidget());
        stackUnder(kartu_);
        ikutiTampil();
        ikutiGeometri();
    }
    void ikutiTampil() { setVisible(!kartu_->isHidden()); }
    void ikutiGeometri() {
        const QMarginsF jangkauan = kartu_->dekorasi().jangkauan();
        const auto bulat = [](qreal v) { return static_cast<int>(std::ceil(v)); };
        const QSize sebelum = size();
        setGeometry(kartu_->geometry().marginsAdded(
            QMargins(bulat(jangkauan.left()), bulat(jangkauan.top()), bulat(jangkauan.right()),
                     bulat(jangkauan.bottom()))));
        // A card that only moved keeps its images.
        if (isVisible() && size() != sebelum)
            pesanGambar();
    }

protected:
    void showEvent(QShowEvent *e) override {
        QWidget::showEvent(e);
        pesanGambar();
    }

    void paintEvent(QPaintEvent *e) override {
        if (dalamKartu())
            return;
        const QRect kartu = kartu_->geometry().translated(-pos());
        // A repaint inside the card paints no shadow.
        if ((e->region() - kartu_->dekorasi().tertutup(kartu)).isEmpty())
            return;
        QPainter p(this);
        kartu_->dekorasi().lukisBayangan(p, QRectF(kartu));
    }

private:
    // The card's size as it shows: what its first paint will ask for.
    void pesanGambar() const {
        if (!dalamKartu())
            kartu_->dekorasi().pesanBayangan(kartu_->size());
    }

    // A card inside another card (a search field in a dialog, say) shows no shadows of
    // its own: the screens were designed so. Asked at paint time, as any ancestor may
    // move into a card.
    bool dalamKartu() const {
        for (const QWidget *w = parentWidget(); w; w = w->parentWidget()) {
            if (qobject_cast<const Kartu *>(w))
                return true;
            if (w->isWindow())
                break;
        }
        return false;
    }

    Kartu *kartu_;
};

Kartu::Kartu(DekorasiKartu dekorasi, QWidget *induk)
    : QWidget(induk)
    , dekorasi_(std::move(dekorasi)) {
    pasangBayangan();
}

Kartu::Kartu(QWidget *induk)
    : Kartu(AppTheme::kartu(), induk) {}

Kartu::~Kartu() {
    delete bayangan_;
}

void Kartu::aturDekorasi(DekorasiKartu dekorasi) {
    if (dekorasi == dekorasi_)
        return;
    dekorasi_ = std::move(dekorasi);
    if (bayangan_) {
        bayangan_->ikutiGeometri();
        bayangan_->update();
    }
    update();
}

void Kartu::pasangBayangan() {
    if (!parentWidget() || isWindow()) {
        delete bayangan_;
    } else if (bayangan_) {
        bayangan_->ikutiKartu();
    } else {
        bayangan_ = new BayanganKartu(this);
    }
}

bool Kartu::event(QEvent *e) {
    switch (e->type()) {
    case QEvent::ParentChange:
        pasangBayangan();
        break;
    case QEvent::Move:
    case QEvent::Resize:
        if (bayangan_)
            bayangan_->ikutiGeometri();
        break;
    case QEvent::ZOrderChange:
        if (bayangan_)
            bayangan_->stackUnder(this);
        break;
    case QEvent::ShowToParent:
    case QEvent::HideToParent:
        if (bayangan_)
            bayangan_->ikutiTampil();
        break;
    default:
        break;
    }
    return QWidget::event(e);
}

void Kartu::paintEvent(QPaintEvent *) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(dekorasi_.warna);
    p.drawRoundedRect(QRectF(rect()), dekorasi_.radius, dekorasi_.radius);
}

// --- LatarWarnaWarni -----------------------------------------------------------------

namespace {

struct Cahaya {
    QRgb warna;
    qreal opasitas;
    QPointF pusat; // -1..1 across the area, as an alignment
    qreal radius;  // a fraction of the area's shorter side
};

constexpr QRgb dasarLatar = 0xFFF7F0F0;
constexpr std::array<Cahaya, 5> cahayaLatar{{
    {0xFFFFD6C9, 0.85, QPointF(-0.9, -1.2), 0.9},
    {0xFFD6E4FF, 0.70, QPointF(0.1, -1.3), 0.8},
    {0xFFD5F2DF, 0.70, QPointF(1.1, 1.2), 0.8},
    {0xFFE6D8FF, 0.75, QPointF(-1.1, 1.1), 0.75},
    {0xFFFFCFE0, 0.80, QPointF(1.15, -1.1), 0.7},
}};

} // namespace

LatarWarnaWarni::LatarWarnaWarni(QWidget *anak, QWidget *induk)
    : QWidget(induk)
    , anak_(anak) {
    auto *tata = new QVBoxLayout(this);
    tata->setContentsMargins(0, 0, 0, 0);
    tata->setSpacing(0);
    tata->addWidget(anak_);
}

void LatarWarnaWarni::paintEvent(QPaintEvent *e) {
    QPainter p(this);
    const QRectF area = rect();
    p.fillRect(e->rect(), rgba(dasarLatar));
    const qreal sisiPendek = qMin(area.width(), area.height());
    for (const Cahaya &c : cahayaLatar) {
        const QPointF pusat(area.width() / 2 * (1 + c.pusat.x()),
                            area.height() / 2 * (1 + c.pusat.y()));
        QColor dalam = rgba(c.warna);
        dalam.setAlphaF(c.opasitas);
        QColor luar = rgba(c.warna);
        luar.setAlpha(0);
        QRadialGradient gradien(pusat, c.radius * sisiPendek);
        gradien.setColorAt(0, dalam);
        gradien.setColorAt(1, luar);
        p.fillRect(e->rect(), gradien);
    }
}

#include "app_theme.moc"
