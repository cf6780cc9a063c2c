/*
 * Draws the screens' line icons and defines the small painted widgets built around them, up to the
 * editable line of a bill. An icon goes from lukis() or buat() through ikon_garis back into
 * gambar(), which strokes the figure on a grid centred on (12, 12). The bill starts at
 * DaftarBaris::tampilkan, which keeps a pool of BarisItem rows and refills them on each call.
 * Clicks leave a row through the callbacks of AksiBaris, with the index the row was last filled
 * with. Rows hold that AksiBaris by reference, so it has to outlive them.
 */
#include "screens/bagian_layar.h"

#include "screens/bagian_shell.h"
#include "screens/lencana.h"
#include "services/jendela_io.h"
#include "theme/aksen.h"
#include "theme/app_theme.h"
#include "utils/format.h"
#include "utils/frt.h"
#include "widgets/ikon_garis.h"
#include "widgets/rakit.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QScrollArea>
#include <QVBoxLayout>
#include <algorithm>

namespace bagian_layar {

namespace {

// Head and shoulders of a person whose head is centred at `kepala`.
void orang(QPainter &p, QPointF kepala, qreal r, qreal lebarBahu) {
    p.drawEllipse(kepala, r, r);
    // Both control points of the shoulder curve lie at this height, and the curve rises only three
    // quarters of the way to them. For a head at (12, 8) with radius 4 this is 14.5, and the
    // shoulders peak at 20 - 0.75 * 5.5 = 15.875, clear of the chin at 12.
    const qreal atasBahu = kepala.y() + r + 2.5;
    QPainterPath bahu(QPointF(kepala.x() - lebarBahu / 2, 20));
    bahu.cubicTo(QPointF(kepala.x() - lebarBahu / 2, atasBahu),
                 QPointF(kepala.x() + lebarBahu / 2, atasBahu),
                 QPointF(kepala.x() + lebarBahu / 2, 20));
    p.drawPath(bahu);
}

// A padlock whose body is `badan`; the shackle rises `tinggiSengkang` above it.
void gembok(QPainter &p, const QRectF &badan, qreal tinggiSengkang) {
    p.drawRoundedRect(badan, 2, 2);
    const qreal jari = badan.width() * 0.3;
    // The centre of the arc is set so that its top ends exactly `tinggiSengkang` above the body. A
    // body 14 wide with its top at 10.5 and a rise of 8 gives radius 4.2, centre y 6.7 and top
    // 2.5. The rise must be at least the radius, or the straight legs would run downwards.
    const QPointF tengah(badan.center().x(), badan.top() - tinggiSengkang + jari);
    QPainterPath sengkang(QPointF(tengah.x() - jari, badan.top()));
    sengkang.lineTo(tengah.x() - jari, tengah.y());
    // Qt counts angles counter-clockwise from three o'clock, so starting at 180 with a sweep of
    // -180 goes from the left leg over the top to the right one.
    sengkang.arcTo(QRectF(tengah.x() - jari, tengah.y() - jari, 2 * jari, 2 * jari), 180, -180);
    sengkang.lineTo(tengah.x() + jari, badan.top());
    p.drawPath(sengkang);
}

// Two quadratic curves meet at the corners of the eye. Each reaches only half way to its control
// point, so controls at 2.5 and 21.5 give lids at 7.25 and 16.75, which leaves room for the pupil
// of radius 3.
void mata(QPainter &p) {
    QPainterPath bentuk(QPointF(2, 12));
    bentuk.quadTo(QPointF(12, 2.5), QPointF(22, 12));
    bentuk.quadTo(QPointF(12, 21.5), QPointF(2, 12));
    p.drawPath(bentuk);
    p.drawEllipse(QPointF(12, 12), 3, 3);
}

// An arrow around (12, 12) from `awal` degrees over `sapuan` degrees, with its head at
// the start, and the hands of a clock inside.
void jamBerpanah(QPainter &p, qreal awal, qreal sapuan, bool panahDiAwal) {
    const QRectF lingkar(3.5, 3.5, 17, 17);
    QPainterPath busur;
    busur.arcMoveTo(lingkar, awal);
    busur.arcTo(lingkar, awal, sapuan);
    p.drawPath(busur);
    // A second, empty path serves only to find the point on the circle where the arrow head
    // belongs: the start of the arc or its end, as `panahDiAwal` says.
    QPainterPath ujung;
    ujung.arcMoveTo(lingkar, panahDiAwal ? awal : awal + sapuan);
    const QPointF u = ujung.currentPosition();
    // Mirrors the two strokes of the head from left to right; the long upward stroke goes up in
    // both cases.
    const qreal arah = panahDiAwal ? 1 : -1;
    p.drawLine(u, u + QPointF(-3.6 * arah, 0.2));
    p.drawLine(u, u + QPointF(0.2 * arah, -3.6));
    p.drawPolyline(QPolygonF{QPointF(12, 8), QPointF(12, 12.5), QPointF(15, 14.5)});
}

// No case sets a pen or brush, so colour and line width come from the painter handed in. There is
// no default case: an icon value without a case of its own draws nothing.
void gambar(QPainter &p, Ikon ikon) {
    switch (ikon) {
    case Ikon::orang:
        orang(p, QPointF(12, 8), 4, 15);
        break;
    case Ikon::gembok:
        gembok(p, QRectF(5, 10.5, 14, 10.5), 8);
        // The keyhole, at the centre of the body: 10.5 + 10.5 / 2 = 15.75. A point is drawn as
        // large as the pen is wide.
        p.drawPoint(QPointF(12, 15.75));
        break;
    case Ikon::mata:
        mata(p);
        break;
    case Ikon::mataCoret:
        mata(p);
        p.drawLine(QPointF(4, 4), QPointF(20, 20));
        break;
    case Ikon::kunciOrang:
        orang(p, QPointF(9.5, 7.5), 3.6, 13);
        gembok(p, QRectF(14.5, 15, 7.5, 6), 4);
        break;
    case Ikon::galat:
        p.drawEllipse(QPointF(12, 12), 9, 9);
        p.drawLine(QPointF(12, 7.5), QPointF(12, 13));
        p.drawPoint(QPointF(12, 16.5));
        break;
    case Ikon::bantuan: {
        QPainterPath bando;
        // The upper half of a circle of radius 8 around (12, 11), so the band ends at the height
        // where the two ear pieces begin.
        bando.arcMoveTo(QRectF(4, 3, 16, 16), 180);
        bando.arcTo(QRectF(4, 3, 16, 16), 180, -180);
        p.drawPath(bando);
        p.drawRoundedRect(QRectF(3.5, 11, 4, 6.5), 1.5, 1.5);
        p.drawRoundedRect(QRectF(16.5, 11, 4, 6.5), 1.5, 1.5);
        // Starts at the lower edge of the right ear piece, 11 + 6.5 = 17.5, so the microphone arm
        // joins it without a gap.
        QPainterPath mik(QPointF(18.5, 17.5));
        mik.quadTo(QPointF(18.5, 21), QPointF(13.5, 21));
        p.drawPath(mik);
        break;
    }
    case Ikon::perbarui:
        // Runs counter-clockwise from 60 to 360 degrees, which puts the head at three o'clock.
        jamBerpanah(p, 60, 300, false);
        break;
    case Ikon::riwayat:
        // Runs clockwise from 150 to -150 degrees, leaving a gap of 60 degrees at the left with
        // the head on its upper edge.
        jamBerpanah(p, 150, -300, true);
        break;
    case Ikon::unduh:
        p.drawLine(QPointF(12, 3.5), QPointF(12, 15));
        p.drawPolyline(QPolygonF{QPointF(7, 10), QPointF(12, 15), QPointF(17, 10)});
        p.drawPolyline(
            QPolygonF{QPointF(4.5, 16), QPointF(4.5, 20), QPointF(19.5, 20), QPointF(19.5, 16)});
        break;
    case Ikon::perbaikan: {
        // A ring spanner: an open ring at the top right, the handle down to the left.
        QPainterPath kepala;
        // Sweeping 290 degrees from 70 ends at 360, so the opening lies between 0 and 70 degrees.
        // The handle begins about 4.3 from the ring's centre, just inside its radius of 4.75, so
        // that the two strokes join.
        kepala.arcMoveTo(QRectF(11.5, 3, 9.5, 9.5), 70);
        kepala.arcTo(QRectF(11.5, 3, 9.5, 9.5), 70, 290);
        p.drawPath(kepala);
        p.drawLine(QPointF(13.2, 10.8), QPointF(4.5, 19.5));
        break;
    }
    case Ikon::kasir:
        p.drawRoundedRect(QRectF(3.5, 12, 17, 8.5), 1.5, 1.5);
        p.drawRoundedRect(QRectF(6.5, 3.5, 11, 5), 1, 1);
        p.drawLine(QPointF(12, 8.5), QPointF(12, 12));
        for (const qreal x : {7.5, 12.0, 16.5})
            p.drawPoint(QPointF(x, 16));
        break;
    case Ikon::belanja: {
        p.drawRoundedRect(QRectF(4.5, 8, 15, 12.5), 2, 2);
        // The handle starts and ends at 10.5, below the bag's upper edge at 8, so it seems to hang
        // over the front. Its sides stop at 7, the height of the arc's centre.
        QPainterPath pegangan(QPointF(9, 10.5));
        pegangan.lineTo(9, 7);
        pegangan.arcTo(QRectF(9, 4, 6, 6), 180, -180);
        pegangan.lineTo(15, 10.5);
        p.drawPath(pegangan);
        break;
    }
    case Ikon::silang:
        p.drawLine(QPointF(7, 7), QPointF(17, 17));
        p.drawLine(QPointF(17, 7), QPointF(7, 17));
        break;
    case Ikon::hapus:
        p.drawLine(QPointF(4.5, 6.5), QPointF(19.5, 6.5));
        p.drawPolyline(
            QPolygonF{QPointF(9, 6.5), QPointF(9.5, 3.5), QPointF(14.5, 3.5), QPointF(15, 6.5)});
        p.drawPolyline(QPolygonF{QPointF(6.5, 6.5), QPointF(7.5, 20.5), QPointF(16.5, 20.5),
                                 QPointF(17.5, 6.5)});
        p.drawLine(QPointF(10.3, 10.5), QPointF(10.3, 16.5));
        p.drawLine(QPointF(13.7, 10.5), QPointF(13.7, 16.5));
        break;
    case Ikon::kurang:
        p.drawLine(QPointF(6, 12), QPointF(18, 12));
        break;
    case Ikon::tambah:
        p.drawLine(QPointF(6, 12), QPointF(18, 12));
        p.drawLine(QPointF(12, 6), QPointF(12, 18));
        break;
    case Ikon::jamPasir:
        p.drawLine(QPointF(6, 3.5), QPointF(18, 3.5));
        p.drawLine(QPointF(6, 20.5), QPointF(18, 20.5));
        // Both halves of the glass touch at (12, 12); moving one of them means moving the other to
        // keep the neck closed.
        p.drawPolyline(QPolygonF{QPointF(7.5, 3.5), QPointF(7.5, 7), QPointF(12, 12),
                                 QPointF(7.5, 17), QPointF(7.5, 20.5)});
        p.drawPolyline(QPolygonF{QPointF(16.5, 3.5), QPointF(16.5, 7), QPointF(12, 12),
                                 QPointF(16.5, 17), QPointF(16.5, 20.5)});
        break;
    case Ikon::kotakPart:
        p.drawPolygon(QPolygonF{QPointF(12, 3), QPointF(20, 7), QPointF(20, 17), QPointF(12, 21),
                                QPointF(4, 17), QPointF(4, 7)});
        p.drawPolyline(QPolygonF{QPointF(4, 7), QPointF(12, 11), QPointF(20, 7)});
        p.drawLine(QPointF(12, 11), QPointF(12, 21));
        break;
    case Ikon::bayar:
        p.drawRoundedRect(QRectF(2.5, 6.5, 19, 11), 2, 2);
        p.drawEllipse(QPointF(12, 12), 2.6, 2.6);
        p.drawPoint(QPointF(6, 12));
        p.drawPoint(QPointF(18, 12));
        break;
    case Ikon::muatUlang: {
        QPainterPath busur;
        const QRectF lingkar(4.5, 4.5, 15, 15);
        // The arc runs from 45 to 345 degrees. Its start, near (17.3, 6.7), is where the corner of
        // the arrow head is placed, so a change of angle or circle needs new points for the head.
        busur.arcMoveTo(lingkar, 45);
        busur.arcTo(lingkar, 45, 300);
        p.drawPath(busur);
        p.drawPolyline(QPolygonF{QPointF(17.5, 2.8), QPointF(17.3, 7.2), QPointF(13, 7)});
        break;
    }
    case Ikon::motor:
        p.drawEllipse(QPointF(5.5, 16.5), 3.5, 3.5);
        p.drawEllipse(QPointF(18.5, 16.5), 3.5, 3.5);
        p.drawPolyline(
            QPolygonF{QPointF(5.5, 16.5), QPointF(9, 11), QPointF(14.5, 11), QPointF(18.5, 16.5)});
        p.drawPolyline(QPolygonF{QPointF(14.5, 11), QPointF(13, 6.5), QPointF(16, 6.5)});
        p.drawLine(QPointF(9, 11), QPointF(11.5, 16.5));
        break;
    case Ikon::mobil:
        p.drawPolyline(QPolygonF{QPointF(3, 16.5), QPointF(3, 12), QPointF(6, 11),
                                 QPointF(8.5, 6.5), QPointF(15.5, 6.5), QPointF(18, 11),
                                 QPointF(21, 12), QPointF(21, 16.5)});
        p.drawLine(QPointF(6, 11), QPointF(18, 11));
        p.drawEllipse(QPointF(7.5, 17), 2.3, 2.3);
        p.drawEllipse(QPointF(16.5, 17), 2.3, 2.3);
        p.drawLine(QPointF(9.8, 17), QPointF(14.2, 17));
        break;
    case Ikon::centang:
        p.drawEllipse(QPointF(12, 12), 9, 9);
        p.drawPolyline(QPolygonF{QPointF(8, 12.2), QPointF(11, 15), QPointF(16.5, 9.2)});
        break;
    case Ikon::tugasBaru:
        p.drawRoundedRect(QRectF(5, 4.5, 14, 17), 2, 2);
        p.drawRoundedRect(QRectF(9, 2.5, 6, 4), 1, 1);
        p.drawLine(QPointF(12, 10), QPointF(12, 17));
        p.drawLine(QPointF(8.5, 13.5), QPointF(15.5, 13.5));
        break;
    }
}

} // namespace

// Box and colour go to ikon_garis and the figure goes along as a callback, so the drawing code
// above knows nothing of position, size or colour.
void lukis(QPainter &p, Ikon ikon, const QRectF &kotak, const QColor &warna) {
    ikon_garis::lukis(p, kotak, warna, [ikon](QPainter &q) { gambar(q, ikon); });
}

QIcon buat(Ikon ikon, const QColor &warna, int ukuran) {
    // The lambda holds the icon and colour by reference and is therefore valid only during this
    // call.
    return ikon_garis::buat(ukuran,
                            [&](QPainter &q, const QRectF &r) { lukis(q, ikon, r, warna); });
}

Kotak::Kotak(const QColor &isi, const QColor &garis, QWidget *induk)
    : QWidget(induk)
    , isi_(isi)
    , garis_(garis) {}

// The icon comes first, then the text with all the spare width; widgets given to tambahAksi()
// follow at the right in the order of the calls.
Spanduk::Spanduk(const QString &nama, QWidget *induk)
    : Kotak(Aksen::kuning().lembut, Aksen::kuning().utama, induk)
    , baris_(new QHBoxLayout(this)) {
    setObjectName(nama);
    const QColor tua = Aksen::kuning().tua;
    baris_->setContentsMargins(12, 8, 12, 8);
    baris_->setSpacing(8);
    baris_->addWidget(new bagian_shell::LabelIkon(bagian_shell::Ikon::peringatan, 18, tua, this));
    teks_ = rakit::label({}, 12.5, 600, tua, this, QStringLiteral("teks"));
    teks_->setWordWrap(true);
    baris_->addWidget(teks_, 1);
    // A child hidden explicitly stays hidden when its parent is shown, so the banner appears only
    // once tampilkan() is given a text.
    hide();
}

// Without a value the text is cleared and the banner hidden. An empty string is still a value and
// shows a banner without words.
void Spanduk::tampilkan(const std::optional<QString> &teks) {
    teks_->setText(teks.value_or(QString()));
    setVisible(teks.has_value());
}

void Spanduk::tambahAksi(QWidget *w) {
    baris_->addWidget(w);
}

// The appended words begin with their own space, so `daftar` is passed without one at its end.
QString teksGagalMuatUlang(const QString &daftar) {
    return daftar + QStringLiteral(" gagal dimuat ulang setelah perubahan terakhir");
}

Kotak::Kotak(const QColor &isi, const QColor &garis, qreal radius, QWidget *induk)
    : QWidget(induk)
    , isi_(isi)
    , garis_(garis)
    , radius_(radius) {}

// Setting the same colours again, as a refresh of a screen may do, causes no repaint.
void Kotak::aturWarna(const QColor &isi, const QColor &garis) {
    if (isi_ == isi && garis_ == garis)
        return;
    isi_ = isi;
    garis_ = garis;
    update();
}

void Kotak::paintEvent(QPaintEvent *) {
    rakit::lukisKotak(this, isi_, garis_, radius_);
}

KotakIkon::KotakIkon(Ikon ikon, int sisi, int ukuranIkon, QWidget *induk)
    : QWidget(induk) {
    setFixedSize(sisi, sisi);
    auto *tata = new QVBoxLayout(this);
    tata->setContentsMargins(0, 0, 0, 0);
    // The icon's colour is read from the theme once, here, while paintEvent() reads the colour of
    // the square anew at each paint.
    tata->addWidget(new LabelIkon(ikon, ukuranIkon, AppTheme::terpasang().warna.primer), 0,
                    Qt::AlignCenter);
}

void KotakIkon::paintEvent(QPaintEvent *) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    QColor latar = AppTheme::terpasang().warna.primer;
    latar.setAlphaF(0.10);
    p.setBrush(latar);
    // The corner radius follows the size: a square of 40 gets corners of 12.
    p.drawRoundedRect(QRectF(rect()), width() * 0.3, width() * 0.3);
}

// The scroll area is returned without a parent, so the caller has to place it. The card becomes a
// child of the inner widget and is deleted along with the scroll area.
QScrollArea *gulirTengah(QWidget *kartu, const QMargins &tepi) {
    auto *gulir = new QScrollArea;
    gulir->setFrameShape(QFrame::NoFrame);
    // The inner widget follows the size of the viewport, which gives the stretches room to centre
    // the card. When the card is taller than the viewport they shrink to nothing and scrolling
    // takes over.
    gulir->setWidgetResizable(true);
    gulir->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    gulir->viewport()->setAutoFillBackground(false);
    auto *isi = new QWidget;
    isi->setAutoFillBackground(false);
    // Centred by stretches rather than by alignment, so that the card's wrapped texts
    // are measured at the card's own width.
    auto *baris = new QHBoxLayout;
    baris->addStretch(1);
    baris->addWidget(kartu);
    baris->addStretch(1);
    auto *kolom = new QVBoxLayout(isi);
    kolom->setContentsMargins(tepi);
    kolom->addStretch(1);
    kolom->addLayout(baris);
    kolom->addStretch(1);
    // Has to come after the layout is in place: a scroll area does not show a widget whose layout
    // is added later.
    gulir->setWidget(isi);
    return gulir;
}

// The stretch pushes the window controls to the right end, and the area around the strip has a
// fixed height of 44. It is returned without a parent, for the caller to place.
QWidget *buatStripJendela() {
    auto *strip = new QWidget;
    auto *baris = new QHBoxLayout(strip);
    baris->setContentsMargins(0, 0, 6, 0);
    baris->addStretch(1);
    baris->addWidget(new KontrolJendela, 0, Qt::AlignVCenter);
    auto *area = new AreaSeretJendela(strip);
    area->setObjectName(QStringLiteral("strip-jendela"));
    area->setFixedHeight(44);
    return area;
}

// ---- the bill line ------------------------------------------------------------------------

namespace {

// Together with the gap below, this is also the indent of the second and third rows in susun(): 32
// + 10 = 42 puts them under the name.
constexpr int sisiAvatar = 32;
constexpr int jarakAvatar = 10;

using rakit::palet;

// The initials of a line on a rounded square in the colours of its name.
class AvatarBaris : public QWidget {
public:
    explicit AvatarBaris(QWidget *induk)
        : QWidget(induk) {
        setFixedSize(sisiAvatar, sisiAvatar);
        // Mouse events over the initials go to the row underneath.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

    void aturNama(const QString &nama) {
        if (nama == nama_)
            return;
        nama_ = nama;
        // Worked out once per change of name rather than at each paint.
        inisial_ = lencana::inisial(nama);
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override {
        // Looked up by the whole name, not by the initials, so lines with equal initials can still
        // differ in colour.
        const Aksen &a = Aksen::untuk(nama_);
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(a.lembut);
        p.drawRoundedRect(QRectF(rect()), 9, 9);
        p.setPen(a.tua);
        p.setFont(AppTheme::font(11.5, 800));
        p.drawText(rect(), Qt::AlignCenter, inisial_);
    }

private:
    QString nama_;
    QString inisial_;
};

} // namespace

TombolIkon::TombolIkon(Ikon ikon, int sisi, int ukuranIkon, const QColor &warna,
                       const QColor &latar, QWidget *induk)
    : QAbstractButton(induk)
    , ikon_(ikon)
    , ukuranIkon_(ukuranIkon)
    , warna_(warna)
    , latar_(latar) {
    setFixedSize(sisi, sisi);
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover); // repainted as the pointer comes and goes
    // Tab reaches the button, but a click on it leaves the focus where it was, for instance in a
    // field being edited.
    setFocusPolicy(Qt::TabFocus);
}

void TombolIkon::aturIkon(Ikon ikon) {
    if (ikon_ != ikon) {
        ikon_ = ikon;
        update();
    }
}

// Only dims the button: it stays enabled and still sends clicks. The dynamic property makes the
// state readable from outside the class.
void TombolIkon::aturRedup(bool redup) {
    if (redup_ != redup) {
        redup_ = redup;
        setProperty("redup", redup);
        update();
    }
}

void TombolIkon::paintEvent(QPaintEvent *) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal alfa = redup_ || !isEnabled() ? 0.4 : 1;
    // An invalid `latar_` means no background at rest; under the pointer such a button gets a
    // faint tint of the text colour, while one with a background gets a slightly darker one. A
    // dimmed button still reacts to the pointer, a disabled one does not.
    QColor isi = latar_;
    if (underMouse() && isEnabled())
        isi = latar_.isValid() ? latar_.darker(106) : kaliAlfa(palet().teks, 0.07);
    if (isi.isValid()) {
        p.setPen(Qt::NoPen);
        p.setBrush(kaliAlfa(isi, alfa));
        p.drawRoundedRect(QRectF(rect()), 7, 7);
    }
    // Centred in floating point: an icon of 14 on a button of 24 covers 5 to 19 both ways.
    QRectF kotak(0, 0, ukuranIkon_, ukuranIkon_);
    kotak.moveCenter(QRectF(rect()).center());
    lukis(p, ikon_, kotak, kaliAlfa(warna_, alfa));
}

LabelPotong::LabelPotong(qreal ukuran, int bobot, const QColor &warna, QWidget *induk)
    : QLabel(induk) {
    setTextFormat(Qt::PlainText);
    AppTheme::aturTeks(this, ukuran, bobot, warna);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

// The extra pixel keeps a text that is given exactly its preferred width from being cut by
// rounding.
QSize LabelPotong::sizeHint() const {
    return {fontMetrics().horizontalAdvance(text()) + 1, fontMetrics().height()};
}

// A minimum width of 0 lets the layout squeeze a long name instead of widening the row;
// paintEvent() then shortens what is drawn.
QSize LabelPotong::minimumSizeHint() const {
    return {0, fontMetrics().height()};
}

// Replaces QLabel's own painting. Only the drawn text is shortened to the present width; text()
// still returns the whole of it, and the size hint is measured on that.
void LabelPotong::paintEvent(QPaintEvent *) {
    QPainter p(this);
    p.setPen(palette().color(QPalette::WindowText));
    p.drawText(rect(), Qt::AlignVCenter | Qt::AlignLeft,
               fontMetrics().elidedText(text(), Qt::ElideRight, width()));
}

Tautan::Tautan(QWidget *induk)
    : QAbstractButton(induk) {
    setFont(AppTheme::font(11.5, 700));
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void Tautan::aturTeks(const QString &teks) {
    if (teks == text())
        return;
    setText(teks);
    updateGeometry();
}

QSize Tautan::sizeHint() const {
    return {fontMetrics().horizontalAdvance(text()) + 2, fontMetrics().height() + 4};
}

void Tautan::paintEvent(QPaintEvent *) {
    QPainter p(this);
    QFont f = font();
    // Underlined only under the pointer; WA_Hover, set in the constructor, brings the repaint when
    // the pointer enters or leaves.
    f.setUnderline(underMouse());
    p.setFont(f);
    p.setPen(palet().primer);
    p.drawText(rect(), Qt::AlignVCenter | Qt::AlignLeft, text());
}

TombolQty::TombolQty(QWidget *induk)
    : QAbstractButton(induk) {
    setFont(AppTheme::font(12.5, 800));
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

// The text is handled before the early return because it can change while the clickable state
// stays the same. Without clicks the mouse events pass through and the dotted line is left out.
void TombolQty::atur(const QString &teks, bool bisaKlik) {
    if (teks != text()) {
        setText(teks);
        updateGeometry();
    }
    if (bisaKlik_ == bisaKlik)
        return;
    bisaKlik_ = bisaKlik;
    setProperty("bisaKlik", bisaKlik);
    setAttribute(Qt::WA_TransparentForMouseEvents, !bisaKlik);
    setCursor(bisaKlik ? Qt::PointingHandCursor : Qt::ArrowCursor);
    update();
}

QSize TombolQty::sizeHint() const {
    // The minimum of 34 keeps the plus button in place for short quantities: a text 15 wide would
    // need 27 and gets 34, one 30 wide gets 42.
    return {std::max(34, fontMetrics().horizontalAdvance(text()) + 12), 24};
}

void TombolQty::paintEvent(QPaintEvent *) {
    QPainter p(this);
    p.setPen(palet().teks);
    p.drawText(rect(), Qt::AlignCenter, text());
    if (!bisaKlik_)
        return;
    const int lebar = fontMetrics().horizontalAdvance(text());
    // Puts the line just under the digits. At a height of 24 the integer centre is 11, so an
    // ascent of 12 gives 11 + 6 + 3 = 20.
    const qreal y = rect().center().y() + fontMetrics().ascent() / 2.0 + 3;
    const qreal x = (width() - lebar) / 2.0;
    p.setPen(QPen(palet().teksRedup, 1, Qt::DotLine));
    p.drawLine(QPointF(x, y), QPointF(x + lebar, y));
}

using lencana::Lencana;

// The parts of one row, kept as plain pointers because their Qt parents own them and delete them
// with the row.
struct BarisItem::Isi {
    const AksiBaris &aksi;
    // Position in the bill of the line shown last, passed to the callbacks; -1 until tampilkan()
    // has run.
    int indeks = -1;
    AvatarBaris *avatar;
    LabelPotong *nama;
    Lencana *manual;
    Lencana *paket;
    LabelPotong *info;
    TombolIkon *hapus;
    QWidget *stepper;
    TombolIkon *kurang;
    TombolQty *qty;
    TombolIkon *tambah;
    QLabel *qtyTetap;
    QLabel *maks;
    QLabel *jumlah;
    QWidget *baris3;
    Lencana *diskon;
    Tautan *link;

    void susun(BarisItem *baris);
};

BarisItem::BarisItem(const AksiBaris &aksi, QWidget *induk)
    : QWidget(induk) {
    // These two are created ahead of the rest because other parts need them as parents.
    auto *stepper = new QWidget(this);
    auto *baris3 = new QWidget(this);
    // Designated initialisers must follow the order of the members in Isi. `indeks` is left out
    // and keeps its -1.
    isi_.reset(new Isi{
        .aksi = aksi,
        .avatar = new AvatarBaris(this),
        .nama = new LabelPotong(12.5, 700, palet().teks, this),
        .manual = new Lencana(QStringLiteral("Manual"), Aksen::kuning(), this),
        .paket = new Lencana(QStringLiteral("Paket"), Aksen::ungu(), this),
        .info = new LabelPotong(11, 500, palet().teksRedup, this),
        .hapus = new TombolIkon(Ikon::silang, 24, 14, palet().teksRedup, QColor(), this),
        .stepper = stepper,
        .kurang = new TombolIkon(Ikon::kurang, 24, 14, palet().teks, palet().latarHalaman, stepper),
        .qty = new TombolQty(stepper),
        .tambah = new TombolIkon(Ikon::tambah, 24, 14, palet().teks, palet().latarHalaman, stepper),
        .qtyTetap = rakit::label({}, 12, 700, palet().teksKedua, this),
        .maks = rakit::label(QStringLiteral("Maks stok"), 10.5, 600, palet().teksRedup, this),
        .jumlah = rakit::label({}, 13, 800, palet().teks, this),
        .baris3 = baris3,
        .diskon = new Lencana(QString(), Aksen::hijau(), baris3),
        .link = new Tautan(baris3),
    });
    Isi &s = *isi_;
    setObjectName(QStringLiteral("baris-nota"));
    s.nama->setObjectName(QStringLiteral("nama-baris"));
    s.manual->setObjectName(QStringLiteral("pil-manual"));
    s.manual->setToolTip(QStringLiteral("Tidak ada di katalog & tidak ikut stok"));
    s.paket->setObjectName(QStringLiteral("pil-paket"));
    s.info->setObjectName(QStringLiteral("info-baris"));
    s.hapus->setObjectName(QStringLiteral("hapus-baris"));
    s.hapus->setToolTip(QStringLiteral("Hapus dari nota"));
    s.stepper->setObjectName(QStringLiteral("stepper-baris"));
    s.kurang->setObjectName(QStringLiteral("kurang-baris"));
    s.qty->setObjectName(QStringLiteral("qty-baris"));
    s.tambah->setObjectName(QStringLiteral("tambah-baris"));
    s.qtyTetap->setObjectName(QStringLiteral("qty-tetap"));
    s.maks->setObjectName(QStringLiteral("maks-stok"));
    s.jumlah->setObjectName(QStringLiteral("jumlah-baris"));
    s.diskon->setObjectName(QStringLiteral("diskon-baris"));
    s.link->setObjectName(QStringLiteral("link-diskon"));
    s.susun(this);
    // The callbacks read the index at the moment of the click, so a reused row reports the line it
    // shows now. Capturing `s` by reference works because Isi lives on the heap as long as the
    // row.
    connect(s.kurang, &QAbstractButton::clicked, this, [&s] { s.aksi.kurangi(s.indeks); });
    connect(s.tambah, &QAbstractButton::clicked, this, [&s] { s.aksi.tambah(s.indeks); });
    connect(s.hapus, &QAbstractButton::clicked, this, [&s] { s.aksi.hapus(s.indeks); });
    connect(s.qty, &QAbstractButton::clicked, this, [&s] { s.aksi.ubahFrt(s.indeks); });
    connect(s.link, &QAbstractButton::clicked, this, [&s] { s.aksi.ubahDiskon(s.indeks); });
}

// Defined here, where Isi is complete, because deleting what isi_ holds needs the full type.
BarisItem::~BarisItem() = default;

// Rows are reused for other lines, so whatever depends on the line has to be set or hidden here on
// every call; a part left out would keep the state of the line before.
void BarisItem::tampilkan(const ItemNota &b, int indeks, bool notaWo) {
    Isi &s = *isi_;
    s.indeks = indeks;
    const bool jasa = b.jenis == JenisItem::jasa;
    // With a fixed quantity the plain text replaces the stepper, and the link for the discount
    // goes too.
    const bool tetap = notaWo || b.paketId.has_value();
    // A line without a stock limit never counts as full. With a limit of 3, a quantity of 2 is
    // below it and 3 is at it.
    const bool diBatas = b.batasStok && b.qty >= double(*b.batasStok);
    s.avatar->aturNama(b.nama);
    s.nama->setText(b.nama);
    s.manual->setVisible(b.manual);
    s.paket->setVisible(b.paketId.has_value());
    if (b.paketId) {
        // A package without a name is called simply "paket" in the tip.
        const QString tip = QStringLiteral("Bagian dari ") +
                            b.paketNama.value_or(QStringLiteral("paket")) +
                            QStringLiteral(" \u2014 jumlah dikunci, hapus untuk membuang");
        if (s.paket->toolTip() != tip)
            s.paket->setToolTip(tip);
    }
    s.info->setText((jasa ? QStringLiteral("Jasa \u00b7 ") : QStringLiteral("Part \u00b7 ")) +
                    format::rupiah(b.harga) +
                    (jasa ? QStringLiteral(" / FRT") : QStringLiteral(" / unit")));
    // Depends on `notaWo` alone, not on `tetap`: a line from a package has a locked quantity but
    // can still be removed, as its tip says.
    s.hapus->setVisible(!notaWo);
    const QString qty = frt::qtyTeks(b.qty);
    s.stepper->setVisible(!tetap);
    s.qtyTetap->setVisible(tetap);
    // Only the visible one of the two quantity widgets is updated. On the stepper the number
    // itself can be clicked for services only, which leads to ubahFrt.
    if (tetap)
        s.qtyTetap->setText(QStringLiteral("\u00d7 ") + qty);
    else
        s.qty->atur(qty, jasa);
    // At the limit the plus button is dimmed but still calls `tambah`, so the callback has to deal
    // with a quantity already at its limit.
    s.tambah->aturRedup(diBatas);
    s.maks->setVisible(!tetap && diBatas);
    s.jumlah->setText(format::rupiah(frt::totalBaris(b.harga, b.qty) - b.diskon()));
    const std::optional<QString> keterangan = b.labelDiskon();
    // The third row goes only when it would be empty. A fixed line with a discount keeps it and
    // shows the label without the link.
    s.baris3->setVisible(keterangan || !tetap);
    s.diskon->setVisible(keterangan.has_value());
    if (keterangan)
        s.diskon->setText(*keterangan);
    s.link->setVisible(!tetap);
    s.link->aturTeks(keterangan ? QStringLiteral("Ubah diskon") : QStringLiteral("+ Diskon"));
}

void BarisItem::paintEvent(QPaintEvent *) {
    QPainter p(this);
    // The hairline lies within the bottom margin of 8 set in susun(), so no child covers it.
    p.fillRect(QRect(0, height() - 1, width(), 1), palet().garisHalus);
}

void BarisItem::Isi::susun(BarisItem *baris) {
    auto *kolom = new QVBoxLayout(baris);
    kolom->setContentsMargins(2, 7, 2, 8);
    kolom->setSpacing(3);

    auto *atas = new QHBoxLayout;
    atas->setSpacing(jarakAvatar);
    atas->addWidget(avatar, 0, Qt::AlignTop);
    auto *teks = new QVBoxLayout;
    teks->setSpacing(1);
    auto *judul = new QHBoxLayout;
    judul->setSpacing(6);
    // The name takes the spare width, and since its minimum is 0 it gives way first when the
    // labels beside it need room.
    judul->addWidget(nama, 1);
    judul->addWidget(manual);
    judul->addWidget(paket);
    teks->addLayout(judul);
    teks->addWidget(info);
    atas->addLayout(teks, 1);
    atas->addWidget(hapus, 0, Qt::AlignTop);
    kolom->addLayout(atas);

    auto *langkah = new QHBoxLayout(stepper);
    langkah->setContentsMargins(0, 0, 0, 0);
    langkah->setSpacing(2);
    langkah->addWidget(kurang);
    langkah->addWidget(qty);
    langkah->addWidget(tambah);
    auto *tengah = new QHBoxLayout;
    tengah->setContentsMargins(sisiAvatar + jarakAvatar, 0, 0, 0);
    tengah->setSpacing(8);
    tengah->addWidget(stepper);
    tengah->addWidget(qtyTetap);
    tengah->addWidget(maks);
    tengah->addStretch(1);
    tengah->addWidget(jumlah);
    kolom->addLayout(tengah);

    // baris3 is a widget and not a bare layout, so hiding it removes its margins and children from
    // the row in one step.
    auto *bawah = new QHBoxLayout(baris3);
    bawah->setContentsMargins(sisiAvatar + jarakAvatar, 0, 0, 0);
    bawah->setSpacing(8);
    bawah->addWidget(diskon);
    bawah->addWidget(link);
    bawah->addStretch(1);
    kolom->addWidget(baris3);
}

// Shows the lines of `items` picked by `indeks`, in that order; each entry must be a valid
// position in `items`. `aksi` reaches only rows created in this call, so existing rows keep the
// one they were built with.
void DaftarBaris::tampilkan(const AksiBaris &aksi, const QList<ItemNota> &items,
                            const QList<int> &indeks, bool notaWo) {
    // The pool grows and never shrinks. New rows take the widget that carries `tata` as parent, so
    // the layout must already be installed on one.
    while (baris.size() < indeks.size()) {
        auto *b = new BarisItem(aksi, tata->parentWidget());
        tata->addWidget(b);
        baris.append(b);
    }
    for (qsizetype k = 0; k < baris.size(); ++k) {
        if (k < indeks.size())
            baris[k]->tampilkan(items[indeks[k]], indeks[k], notaWo);
        baris[k]->setVisible(k < indeks.size());
    }
}

} // namespace bagian_layar
