/*
 * Turns a table width into placed columns and paints the rows, heading, tiles and reload button by
 * hand. susunKolom fixes where each column stands; the rows and the heading draw at those places,
 * so they line up only when given the same list. Row, heading and tile-label texts are cut by
 * elide, kept in a TeksSel and drawn by tulis. A row's tampilkan only stores values and asks for a
 * repaint; the next paint calls susun to measure them, and the age is worked out anew as it is
 * painted.
 */
#include "screens/work_order/bagian_antrean.h"

#include "data/ragu/waktu_klien.h"
#include "screens/bagian_layar.h"
#include "screens/bagian_shell.h"
#include "theme/app_theme.h"
#include "theme/warna_layar.h"
#include "utils/format.h"
#include "widgets/rakit.h"

#include <QDateTime>
#include <QPainter>
#include <algorithm>
#include <chrono>

namespace bagian_antrean {

namespace {

using bagian_layar::Ikon;

// The margin at both table edges and the gap between neighbouring columns; susunKolom takes both
// off the width before sharing out the rest.
constexpr int tepiTabel = 16;
constexpr int jarakKolom = 12;

using rakit::palet;

// The colours of the stages, shared by the tiles, the pills and the table.
QColor warnaTahap(TahapWo t) {
    switch (t) {
    case TahapWo::antre:
        return warna_layar::tahapAntre;
    case TahapWo::dikerjakan:
        return warna_layar::tahapDikerjakan;
    case TahapWo::menungguPart:
        return warna_layar::tahapMenungguPart;
    case TahapWo::siapBayar:
        return warna_layar::tahapSiapBayar;
    case TahapWo::selesai:
        return warna_layar::tahapSelesai;
    case TahapWo::dibatalkan:
        return warna_layar::tahapDibatalkan;
    }
    // Reached only by a value outside the cases above; without a default, a compiler that checks
    // enum switches can point out a stage added later.
    return palet().teksRedup;
}

// Only three stages have an icon of their own; waiting, finished and cancelled ones share the
// hourglass.
Ikon ikonTahap(TahapWo t) {
    switch (t) {
    case TahapWo::dikerjakan:
        return Ikon::perbaikan;
    case TahapWo::menungguPart:
        return Ikon::kotakPart;
    case TahapWo::siapBayar:
        return Ikon::bayar;
    default:
        return Ikon::jamPasir;
    }
}

// `f` must be the font the text is later drawn with, or the cut will not match the width.
QString elide(const QFont &f, const QString &s, int lebar) {
    return QFontMetrics(f).elidedText(s, Qt::ElideRight, lebar);
}

// A lone "-" counts as no complaint, as does blank text, so the vehicle's cell keeps two lines
// instead of giving a third to a dash.
bool keluhanKosong(const QString &keluhan) {
    const QString t = keluhan.trimmed();
    return t.isEmpty() || t == QStringLiteral("-");
}

// `rata` carries the horizontal alignment only; the vertical centring is added here. The painter's
// font and pen stay changed afterwards.
void tulis(QPainter &p, const TeksSel &t) {
    p.setFont(t.font);
    p.setPen(t.warna);
    p.drawText(t.kotak, t.rata | Qt::AlignVCenter, t.isi);
}

} // namespace

// ---- table layout ------------------------------------------------------------------------

QList<Kolom> susunKolom(int lebar) {
    // The breakpoints look at the width given, not at the one laid out, which may be raised to
    // lebarMinTabel further down.
    const bool rapat = lebar < lebarRapat;
    QList<Kolom> kolom;
    if (rapat)
        kolom.append({QStringLiteral("KODE / PLAT"), IsiKolom::kodePlat, 0, 96});
    else
        kolom << Kolom{QStringLiteral("KODE"), IsiKolom::kode, 0, 120}
              << Kolom{QStringLiteral("PLAT"), IsiKolom::plat, 0, 100};
    // A negative width is a share of the free space, not pixels: the vehicle and the complaint,
    // both -3, split it evenly.
    kolom.append({QStringLiteral("KENDARAAN / PELANGGAN"), IsiKolom::kendaraan, 0, -3});
    if (lebar >= lebarKeluhan)
        kolom.append({QStringLiteral("KELUHAN"), IsiKolom::keluhan, 0, -3});
    if (rapat)
        kolom.append({QStringLiteral("TAHAP / MEKANIK"), IsiKolom::tahapMekanik, 0, 124});
    else
        kolom << Kolom{QStringLiteral("MEKANIK"), IsiKolom::mekanik, 0, 110}
              << Kolom{QStringLiteral("TAHAP"), IsiKolom::tahap, 0, 110};
    kolom.append({QStringLiteral("LAMA"), IsiKolom::lama, 0, rapat ? 76 : 96});
    kolom.append({QStringLiteral("TOTAL"), IsiKolom::total, 0, 110});

    // At 1000 wide the fixed columns take 646, six gaps 72 and the margins 32, leaving 250 for the
    // vehicle. At 1200 the complaint joins it: seven gaps take 84, 438 is left, and each of the
    // two gets 438 * 3 / 6 = 219.
    const int tata = std::max(lebar, lebarMinTabel);
    int tetap = 0;
    int bobot = 0;
    for (const Kolom &k : kolom) {
        if (k.lebar < 0)
            bobot -= k.lebar;
        else
            tetap += k.lebar;
    }
    const int bebas =
        std::max(0, tata - 2 * tepiTabel - tetap - jarakKolom * int(kolom.size() - 1));
    int x = tepiTabel;
    for (Kolom &k : kolom) {
        // `bobot` cannot be zero here, as the vehicle's column is in every layout. The division
        // rounds down, so a few pixels may stay unused at the right.
        if (k.lebar < 0)
            k.lebar = bebas * -k.lebar / bobot;
        k.x = x;
        x += k.lebar + jarakKolom;
    }
    return kolom;
}

// ---- painted parts ----------------------------------------------------------------------

void KartuKepala::paintEvent(QPaintEvent *) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(palet().garisHalus, 1));
    p.setBrush(palet().permukaan);
    // Moved in by half the pen's width, so the whole hairline falls inside the widget.
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 20, 20);
}

UbinTahap::UbinTahap(std::optional<TahapWo> tahap, QWidget *induk)
    : QAbstractButton(induk)
    , tahap_(tahap) {
    setObjectName(tahap ? QStringLiteral("ubin-") + work_order::kodeTahap(*tahap)
                        : QStringLiteral("ubin-semua"));
    setText(tahap ? work_order::labelTahap(*tahap) : QStringLiteral("Semua"));
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
    setFocusPolicy(Qt::TabFocus);
    setFixedSize(172, 58);
    // Must agree with paintEvent, which starts at 14 and moves on by 38 past the icon: 14 + 38 =
    // 52. The label is cut once here, which holds because the size is fixed.
    const int x = tahap ? 52 : 14;
    label_ = {QRect(x, 32, width() - x - 10, 18), AppTheme::font(11.5, 600), palet().teksKedua,
              Qt::AlignLeft, elide(AppTheme::font(11.5, 600), text(), width() - x - 10)};
}

void UbinTahap::atur(std::optional<qint64> jumlah, bool terpilih) {
    // jumlah_ starts at -1 rather than empty, so a first call without a count still gets past this
    // test and sets the properties.
    if (jumlah_ == jumlah && terpilih_ == terpilih)
        return;
    jumlah_ = jumlah;
    terpilih_ = terpilih;
    setProperty("jumlah", jumlah ? QVariant(*jumlah) : QVariant());
    setProperty("terpilih", terpilih);
    update();
}

void UbinTahap::paintEvent(QPaintEvent *) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor warna = tahap_ ? warnaTahap(*tahap_) : palet().primer;
    // Half of the thicker 1.5 outline, so selecting a tile neither clips its border nor shifts its
    // shape.
    const QRectF kotak = QRectF(rect()).adjusted(0.75, 0.75, -0.75, -0.75);
    p.setPen(QPen(terpilih_ ? warna : palet().garisHalus, terpilih_ ? 1.5 : 1));
    p.setBrush(terpilih_      ? kaliAlfa(warna, 0.10)
               : underMouse() ? palet().latarHalaman
                              : palet().permukaan);
    p.drawRoundedRect(kotak, 14, 14);
    int x = 14;
    if (tahap_) {
        const QRectF lingkar(x, 15, 28, 28);
        p.setPen(Qt::NoPen);
        p.setBrush(kaliAlfa(warna, 0.14));
        p.drawEllipse(lingkar);
        bagian_layar::lukis(p, ikonTahap(*tahap_), lingkar.adjusted(6, 6, -6, -6), warna);
        // The disc's 28 and a gap of 10; the count then starts where the constructor put the
        // label.
        x += 38;
    }
    p.setPen(terpilih_ ? warna : palet().teks);
    p.setFont(AppTheme::font(18, 800));
    p.drawText(QRect(x, 8, width() - x - 10, 26), Qt::AlignLeft | Qt::AlignVCenter,
               jumlah_ ? QString::number(*jumlah_) : QStringLiteral("\u2013"));
    tulis(p, label_);
}

BarisWo::BarisWo(QWidget *induk)
    : QAbstractButton(induk) {
    setObjectName(QStringLiteral("baris-wo"));
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
    setFocusPolicy(Qt::NoFocus);
}

void BarisWo::tampilkan(const WorkOrder &wo, bool dipilih, const QList<Kolom> &kolom,
                        bool sebarisKeluhan) {
    // The selection is compared apart from the content, since it changes only the background and
    // needs no new measuring.
    const bool isiSama = wo_ == wo && kolom_ == kolom && sebarisKeluhan_ == sebarisKeluhan;
    if (isiSama && dipilih_ == dipilih) {
        // With nothing else changed, the age may still have moved on. An empty box means no age
        // has been laid out yet, so there is no shown text to compare.
        if (!lama_.kotak.isEmpty() && teksLama() != lamaUtuh_)
            update();
        return;
    }
    dipilih_ = dipilih;
    setProperty("dipilih", dipilih);
    if (!isiSama) {
        wo_ = wo;
        kolom_ = kolom;
        sebarisKeluhan_ = sebarisKeluhan;
        setText(wo.kode);
        // susun places its lines for these same two heights; change them together.
        setFixedHeight(sebarisKeluhan ? 72 : 60);
        // Cut at the next paint: the rows scrolled out of sight are not measured.
        tersusun_ = false;
    }
    update();
}

void BarisWo::paintEvent(QPaintEvent *) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (dipilih_)
        p.fillRect(rect(), kaliAlfa(palet().primer, 0.07));
    else if (underMouse())
        p.fillRect(rect(), palet().latarHalaman);
    p.fillRect(QRect(0, height() - 1, width(), 1), palet().garisHalus);
    // Must come before the drawing below, which reads only what susun has prepared.
    if (!tersusun_)
        susun();
    for (const TeksSel &t : teks_)
        tulis(p, t);
    if (!pil_.isi.isEmpty()) {
        p.setPen(Qt::NoPen);
        p.setBrush(kaliAlfa(pil_.warna, 0.12));
        p.drawRoundedRect(pil_.kotak, 11, 11);
        tulis(p, pil_);
    }
    if (!lama_.kotak.isEmpty()) {
        // Reckoned as it is drawn; cut again only when the text changed.
        const QString durasi = teksLama();
        if (durasi != lamaUtuh_) {
            lamaUtuh_ = durasi;
            setProperty("lama", durasi);
            lama_.isi = elide(lama_.font, durasi, lama_.kotak.width());
        }
        tulis(p, lama_);
    }
}

// A check-in later than the current time counts as zero rather than a negative age, and so does a
// missing one.
QString BarisWo::teksLama() const {
    const qint64 ms =
        wo_.waktuMasuk.isValid()
            ? std::max<qint64>(0, wo_.waktuMasuk.msecsTo(waktu_klien::sekarangServer()))
            : 0;
    return format::durasi(std::chrono::milliseconds(ms));
}

void BarisWo::susun() {
    tersusun_ = true;
    teks_.clear();
    pil_ = {};
    lama_ = {};
    // Emptied so that the next paint sees a changed age and cuts it for the new column width.
    lamaUtuh_.clear();
    const int tinggi = sebarisKeluhan_ ? 72 : 60;
    const int tengah = tinggi / 2;
    const auto tambah = [this](const Kolom &k, const QFont &f, const QColor &warna,
                               const QString &s, int y, int t, int rata = Qt::AlignLeft) {
        teks_.append({QRect(k.x, y, k.lebar, t), f, warna, rata, elide(f, s, k.lebar)});
    };
    // A missing name and an empty one look the same: a muted, small "Belum ditugaskan".
    const auto mekanik = [&](const Kolom &k, const QFont &f, int y, int t) {
        if (wo_.mekanik && !wo_.mekanik->isEmpty())
            tambah(k, f, palet().teks, *wo_.mekanik, y, t);
        else
            tambah(k, font_.kecil, palet().teksRedup, QStringLiteral("Belum ditugaskan"), y, t);
    };
    for (const Kolom &k : std::as_const(kolom_)) {
        switch (k.isi) {
        case IsiKolom::kode:
            tambah(k, font_.tebal, palet().teks, wo_.kode, 0, tinggi);
            break;
        case IsiKolom::plat:
            tambah(k, font_.biasa, palet().teks, wo_.plat, 0, tinggi);
            break;
        case IsiKolom::kodePlat:
            tambah(k, font_.tebal, palet().teks, wo_.kode, tengah - 18, 18);
            tambah(k, font_.kecil, palet().teksKedua, wo_.plat, tengah, 17);
            break;
        case IsiKolom::kendaraan: {
            const bool keluhan = sebarisKeluhan_ && !keluhanKosong(wo_.keluhan);
            // Three lines of 18, 17 and 17 start 27 above the middle: in a row of 72 they begin at
            // 9, 27 and 44. Without a complaint, two lines start 18 above it.
            const int atas = keluhan ? tengah - 27 : tengah - 18;
            tambah(k, font_.biasa, palet().teks, wo_.kendaraan, atas, 18);
            tambah(k, font_.kecil, palet().teksRedup, wo_.pelanggan, atas + 18, 17);
            if (keluhan)
                tambah(k, font_.kecil, palet().teksKedua,
                       wo_.keluhan.section(QLatin1Char('\n'), 0, 0), atas + 35, 17);
            break;
        }
        case IsiKolom::keluhan: {
            const QStringList dua =
                bagian_shell::potongBaris(font_.kecil, wo_.keluhan.simplified(), k.lebar, 2);
            const int t = QFontMetrics(font_.kecil).height();
            int y = tengah - t * int(dua.size()) / 2;
            for (const QString &b : dua) {
                tambah(k, font_.kecil, palet().teksKedua, b, y, t);
                y += t;
            }
            break;
        }
        case IsiKolom::mekanik:
            mekanik(k, font_.biasa, 0, tinggi);
            break;
        case IsiKolom::tahap:
            pil_ = pil(wo_.tahap, QPoint(k.x, tengah));
            break;
        case IsiKolom::tahapMekanik:
            // The pill is 22 high and centred 9 above the middle, so it ends 2 below it, leaving 2
            // free before the mechanic's line at 4.
            pil_ = pil(wo_.tahap, QPoint(k.x, tengah - 9));
            mekanik(k, font_.kecil, tengah + 4, 17);
            break;
        case IsiKolom::lama:
            // The text stays empty here; paintEvent fills it in, as the age depends on the moment
            // of drawing.
            lama_ = {
                QRect(k.x, 0, k.lebar, tinggi), font_.kecil, palet().teksKedua, Qt::AlignLeft, {}};
            break;
        case IsiKolom::total:
            tambah(k, font_.tebal, palet().teks, format::rupiah(wo_.total()), 0, tinggi,
                   Qt::AlignRight);
            break;
        }
    }
}

QList<TeksSel> BarisWo::selTampil() const {
    QList<TeksSel> sel = teks_;
    // The pill and the age are kept apart from teks_, so they are added here, after the other
    // texts whatever the column order.
    for (const TeksSel *t : {&pil_, &lama_})
        if (!t->isi.isEmpty())
            sel.append(*t);
    return sel;
}

// The width follows the label, with 9 to spare on each side, and is not held to the column.
// `kiriTengah` is the middle of the pill's left edge.
TeksSel BarisWo::pil(TahapWo t, QPoint kiriTengah) const {
    const QString label = work_order::labelTahap(t);
    const int lebar = QFontMetrics(font_.pil).horizontalAdvance(label) + 18;
    return {QRect(kiriTengah.x(), kiriTengah.y() - 11, lebar, 22), font_.pil, warnaTahap(t),
            Qt::AlignHCenter, label};
}

KepalaTabel::KepalaTabel(QWidget *induk)
    : QWidget(induk) {
    setObjectName(QStringLiteral("kepala-tabel"));
    setFixedHeight(38);
    // Set before aturKolom measures with this font, so that the cut allows for the wider spacing.
    font_.setLetterSpacing(QFont::AbsoluteSpacing, 0.6);
}

void KepalaTabel::aturKolom(const QList<Kolom> &kolom) {
    QStringList judul;
    teks_.clear();
    for (const Kolom &k : kolom) {
        judul.append(k.judul);
        // The total's heading is set right like the amounts under it.
        teks_.append({QRect(k.x, 0, k.lebar, height()), font_, palet().teksRedup,
                      k.isi == IsiKolom::total ? Qt::AlignRight : Qt::AlignLeft,
                      elide(font_, k.judul, k.lebar)});
    }
    setProperty("kolom", judul);
    update();
}

void KepalaTabel::paintEvent(QPaintEvent *) {
    QPainter p(this);
    p.fillRect(QRect(0, height() - 1, width(), 1), palet().garisHalus);
    for (const TeksSel &t : teks_)
        tulis(p, t);
}

TombolMuatUlang::TombolMuatUlang(QWidget *induk)
    : QAbstractButton(induk) {
    setObjectName(QStringLiteral("muat-ulang"));
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
    setFixedSize(40, 40);
    putar_.setStartValue(0.0);
    putar_.setEndValue(360.0);
    putar_.setDuration(900);
    // Loops without end; atur stops it once the load is over.
    putar_.setLoopCount(-1);
    connect(&putar_, &QVariantAnimation::valueChanged, this, [this] { update(); });
}

void TombolMuatUlang::atur(bool memuat, const std::optional<QString> &galat) {
    memuat_ = memuat;
    // An earlier failure is not shown while a new load runs; the button is also disabled then, so
    // a tap cannot ask for a second one.
    galat_ = !memuat && galat.has_value();
    setEnabled(!memuat);
    setToolTip(galat_ ? *galat : QStringLiteral("Muat ulang"));
    setProperty("galat", galat_);
    if (memuat_)
        putar_.start();
    else
        putar_.stop();
    update();
}

void TombolMuatUlang::paintEvent(QPaintEvent *) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(palet().garisHalus, 1));
    p.setBrush(underMouse() && isEnabled() ? palet().latarHalaman : palet().permukaan);
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
    const QRectF ikon(11, 11, 18, 18);
    if (memuat_) {
        p.setPen(QPen(palet().primer, 2.2, Qt::SolidLine, Qt::RoundCap));
        // drawArc counts in sixteenths of a degree, anticlockwise when positive. The negated angle
        // turns the ring clockwise, and the span of 270 degrees leaves a quarter open.
        p.drawArc(ikon.adjusted(1, 1, -1, -1), int(-putar_.currentValue().toDouble() * 16),
                  270 * 16);
        return;
    }
    bagian_layar::lukis(p, galat_ ? Ikon::galat : Ikon::muatUlang, ikon,
                        galat_ ? palet().galat : palet().teksKedua);
}

} // namespace bagian_antrean
