#include "screens/bagian_layar.h"

#include "services/jendela_io.h"
#include "theme/app_theme.h"
#include "widgets/ikon_garis.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QScrollArea>
#include <QVBoxLayout>

namespace bagian_layar {

namespace {

// Head and shoulders of a person whose head is centred at `kepala`.
void orang(QPainter &p, QPointF kepala, qreal r, qreal lebarBahu) {
    p.drawEllipse(kepala, r, r);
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
    const QPointF tengah(badan.center().x(), badan.top() - tinggiSengkang + jari);
    QPainterPath sengkang(QPointF(tengah.x() - jari, badan.top()));
    sengkang.lineTo(tengah.x() - jari, tengah.y());
    sengkang.arcTo(QRectF(tengah.x() - jari, tengah.y() - jari, 2 * jari, 2 * jari), 180, -180);
    sengkang.lineTo(tengah.x() + jari, badan.top());
    p.drawPath(sengkang);
}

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
    QPainterPath ujung;
    ujung.arcMoveTo(lingkar, panahDiAwal ? awal : awal + sapuan);
    const QPointF u = ujung.currentPosition();
    const qreal arah = panahDiAwal ? 1 : -1;
    p.drawLine(u, u + QPointF(-3.6 * arah, 0.2));
    p.drawLine(u, u + QPointF(0.2 * arah, -3.6));
    p.drawPolyline(QPolygonF{QPointF(12, 8), QPointF(12, 12.5), QPointF(15, 14.5)});
}

void gambar(QPainter &p, Ikon ikon) {
    switch (ikon) {
    case Ikon::orang:
        orang(p, QPointF(12, 8), 4, 15);
        break;
    case Ikon::gembok:
        gembok(p, QRectF(5, 10.5, 14, 10.5), 8);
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
        bando.arcMoveTo(QRectF(4, 3, 16, 16), 180);
        bando.arcTo(QRectF(4, 3, 16, 16), 180, -180);
        p.drawPath(bando);
        p.drawRoundedRect(QRectF(3.5, 11, 4, 6.5), 1.5, 1.5);
        p.drawRoundedRect(QRectF(16.5, 11, 4, 6.5), 1.5, 1.5);
        QPainterPath mik(QPointF(18.5, 17.5));
        mik.quadTo(QPointF(18.5, 21), QPointF(13.5, 21));
        p.drawPath(mik);
        break;
    }
    case Ikon::perbarui:
        jamBerpanah(p, 60, 300, false);
        break;
    case Ikon::riwayat:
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
        QPainterPath pegangan(QPointF(9, 10.5));
        pegangan.lineTo(9, 7);
        pegangan.arcTo(QRectF(9, 4, 6, 6), 180, -180);
        pegangan.lineTo(15, 10.5);
        p.drawPath(pegangan);
        break;
    }
    }
}

} // namespace

void lukis(QPainter &p, Ikon ikon, const QRectF &kotak, const QColor &warna) {
    ikon_garis::lukis(p, kotak, warna, [ikon](QPainter &q) { gambar(q, ikon); });
}

QIcon buat(Ikon ikon, const QColor &warna, int ukuran) {
    return ikon_garis::buat(ukuran,
                            [&](QPainter &q, const QRectF &r) { lukis(q, ikon, r, warna); });
}

LabelIkon::LabelIkon(Ikon ikon, const QColor &warna, int ukuran, QWidget *induk)
    : QWidget(induk)
    , ikon_(ikon)
    , warna_(warna) {
    setFixedSize(ukuran, ukuran);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void LabelIkon::paintEvent(QPaintEvent *) {
    QPainter p(this);
    lukis(p, ikon_, QRectF(rect()), warna_);
}

Kotak::Kotak(const QColor &isi, const QColor &garis, QWidget *induk)
    : QWidget(induk)
    , isi_(isi)
    , garis_(garis) {}

void Kotak::paintEvent(QPaintEvent *) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(garis_.isValid() ? QPen(garis_, 1) : QPen(Qt::NoPen));
    p.setBrush(isi_);
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
}

KotakIkon::KotakIkon(Ikon ikon, int sisi, int ukuranIkon, QWidget *induk)
    : QWidget(induk) {
    setFixedSize(sisi, sisi);
    auto *tata = new QVBoxLayout(this);
    tata->setContentsMargins(0, 0, 0, 0);
    tata->addWidget(new LabelIkon(ikon, AppTheme::terpasang().warna.primer, ukuranIkon), 0,
                    Qt::AlignCenter);
}

void KotakIkon::paintEvent(QPaintEvent *) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    QColor latar = AppTheme::terpasang().warna.primer;
    latar.setAlphaF(0.10);
    p.setBrush(latar);
    p.drawRoundedRect(QRectF(rect()), width() * 0.3, width() * 0.3);
}

QWidget *gulirTengah(QWidget *kartu, const QMargins &tepi) {
    auto *gulir = new QScrollArea;
    gulir->setFrameShape(QFrame::NoFrame);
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
    gulir->setWidget(isi);
    return gulir;
}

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

} // namespace bagian_layar
