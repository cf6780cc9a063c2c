#include "screens/work_order/bagian_wo_baru.h"

#include "screens/bagian_layar.h"
#include "theme/aksen.h"
#include "theme/app_theme.h"
#include "widgets/rakit.h"
#include "widgets/wadah_lukis.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace dialog_wo_baru {

using rakit::palet;

BlokMaster buatBlokMaster(QBoxLayout *kolom) {
    BlokMaster b{.tata = new QVBoxLayout};
    b.tata->setSpacing(4);
    kolom->addLayout(b.tata);
    b.letakMemuat = letak_tunda::letakDi(b.tata);
    return b;
}

void tempatkanGalatMaster(BlokMaster &b, std::function<QWidget *()> berikut,
                          const Bersama &bersama) {
    b.galat = galat_ulang::GalatUlang(
        {.letak = letak_tunda::letakDi(b.tata), .berikut = std::move(berikut), .bertumpuk = true},
        QStringLiteral("galat-master"), QStringLiteral("ulang-master"),
        [&bersama] { bersama.muatMaster(); });
}

void segarkanBlok(BlokMaster &b, bool tampil, const Bersama &bersama) {
    // A layout with nothing shown in it still takes its margins.
    const int tepi = tampil ? 2 : 0;
    b.tata->setContentsMargins(0, tepi, 0, tepi);
    const bool gagal = !bersama.memuatMaster && bersama.galatMaster.has_value();
    rakit::tampilBila(b.memuat, tampil && !gagal, [&b] {
        QProgressBar *bar = barTipis(b.letakMemuat.induk());
        b.letakMemuat.isi(bar);
        return bar;
    });
    b.galat.atur(tampil && gagal ? bersama.galatMaster : std::nullopt);
}

QLayoutItem *judulSeksi(WadahLukis *wadah, const QString &judul) {
    QFont f = AppTheme::font(11, 800);
    f.setLetterSpacing(QFont::AbsoluteSpacing, 0.8);
    return wadah->teks(judul.toUpper(), f, palet().teksRedup);
}

QPushButton *chip(const QString &label, const QString &nama, QWidget *induk) {
    QPushButton *c = rakit::tombol(label, JenisTombol::chip, nama, induk);
    c->setCheckable(true);
    return c;
}

QProgressBar *barTipis(QWidget *induk) {
    auto *bar = new QProgressBar(induk);
    bar->setRange(0, 0);
    bar->setTextVisible(false);
    bar->setFixedHeight(3);
    bar->hide();
    return bar;
}

QWidget *notis(const QString &teks, const Aksen &aksen, QWidget *induk) {
    auto *kotak = new bagian_layar::Kotak(aksen.lembut, QColor(), induk);
    auto *baris = new QHBoxLayout(kotak);
    baris->setContentsMargins(10, 8, 10, 8);
    baris->addWidget(rakit::labelBungkus(teks, 11.5, 600, aksen.tua, kotak));
    return kotak;
}

void aturTeks(QLabel *label, const QString &isi) {
    if (label->text() != isi)
        label->setText(isi);
}

// The area is made inside the widget whose layout takes it, and the column inside the area's
// viewport, where they stay: taken in from elsewhere, either would be styled anew. The column
// goes into the area before it is filled: the area sizes what it is given at once, which for
// a full column would measure and style all of it a first time before the dialog is laid out.
QScrollArea *gulir(QWidget *induk, int lebar, const std::function<void(WadahLukis *)> &isi) {
    auto *area = new QScrollArea(induk);
    area->setFrameShape(QFrame::NoFrame);
    area->setWidgetResizable(true);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->viewport()->setAutoFillBackground(false);
    area->setAutoFillBackground(false);
    auto *kolom = new WadahLukis(area->viewport());
    area->setWidget(kolom);
    kolom->setAutoFillBackground(false);
    // The column takes the width it is given; its long texts cut or wrap inside it.
    kolom->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    if (lebar > 0)
        area->setFixedWidth(lebar);
    isi(kolom);
    return area;
}

BarisPilih::BarisPilih(QWidget *induk)
    : QAbstractButton(induk) {
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
    setFocusPolicy(Qt::TabFocus);
}

void BarisPilih::paintEvent(QPaintEvent *) {
    QPainter p(this);
    if (underMouse() && isEnabled())
        p.fillRect(rect(), palet().latarHalaman);
    p.fillRect(QRect(0, height() - 1, width(), 1), palet().garisHalus);
}

} // namespace dialog_wo_baru
