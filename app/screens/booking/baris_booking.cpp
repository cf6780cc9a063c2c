#include "screens/booking/baris_booking.h"

#include "screens/bagian_shell.h"
#include "screens/lencana.h"
#include "theme/aksen.h"
#include "theme/app_theme.h"
#include "utils/format.h"
#include "widgets/rakit.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QStaticText>
#include <QToolButton>
#include <QtMath>

namespace baris_booking {

namespace {

using bagian_shell::Ikon;
using rakit::label;
using rakit::palet;
using rakit::tombol;

// In the order of StatusBooking's values: terjadwal, selesai, batal, tidakHadir.
const Aksen &aksenStatus(StatusBooking s) {
    static const Aksen &(*const aksen[])() = {&Aksen::biru, &Aksen::hijau, &Aksen::merah,
                                              &Aksen::kuning};
    return aksen[int(s)]();
}

// A booking row's least height and the space above and below its cells.
constexpr int tinggiBaris = 58;
constexpr int jarakTegak = 8;

// A cell of `baris` whose lines, made inside it, stack in the middle of its height.
QWidget *sel(QWidget *baris) {
    auto *w = new QWidget(baris);
    rakit::tataPolos(w, 2)->setAlignment(Qt::AlignVCenter);
    return w;
}

// Fixes `l`, a label of one line, at `lebar` and its line's height: a new text then changes
// neither its size nor its row's layout, and is not measured (a label measures its text by
// laying it out).
void satuBaris(QLabel *l, int lebar) {
    l->setFixedSize(lebar, qCeil(QFontMetricsF(l->font()).height()));
}

// Gives `w` its font and colour when they differ from what it has: a refilled row sets
// its look again on every fill, and an equal look set again still sends change events.
void aturTampilan(QWidget *w, qreal ukuran, int bobot, const QColor &warna) {
    if (w->font() != AppTheme::font(ukuran, bobot) ||
        w->palette().color(QPalette::WindowText) != warna)
        AppTheme::aturTeks(w, ukuran, bobot, warna);
}

} // namespace

QHBoxLayout *tataBaris(QWidget *w) {
    auto *tata = new QHBoxLayout(w);
    tata->setContentsMargins(jarakSisi, 0, jarakSisi, 0);
    tata->setSpacing(12);
    return tata;
}

void tambahSel(QHBoxLayout *tata, int kolom, QWidget *isi) {
    const int lebar = kolomTabel[kolom].lebar;
    if (lebar > 0)
        isi->setFixedWidth(lebar);
    tata->addWidget(isi, lebar > 0 ? 0 : 1);
}

// Plain text of at most `maksBaris` lines, the last one cut with an ellipsis when the
// text goes on. Always that many lines high, the text centred in them, so that it lines
// up with the lines beside it. The lines are laid out once per text and width, not on
// every paint.
class TeksTerpotong : public QWidget {
public:
    TeksTerpotong(int maksBaris, const QFont &font, const QColor &warna, QWidget *induk)
        : QWidget(induk)
        , maksBaris_(maksBaris)
        , warna_(warna) {
        setFont(font);
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        setFixedHeight(maksBaris * fontMetrics().lineSpacing());
    }

    void aturTeks(const QString &teks) {
        if (teks == teks_)
            return;
        teks_ = teks;
        lebarBaris_ = -1;
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override {
        if (lebarBaris_ != width())
            susun();
        QPainter p(this);
        p.setPen(warna_);
        const QFontMetrics fm = fontMetrics();
        const int tinggiBaris = fm.lineSpacing();
        // The lines centred as a block, each text centred in its line.
        int y = (height() - int(baris_.size()) * tinggiBaris) / 2 + (tinggiBaris - fm.height()) / 2;
        for (const QStaticText &b : baris_) {
            p.drawStaticText(0, y, b);
            y += tinggiBaris;
        }
    }

private:
    // The lines to paint at the current width.
    void susun() {
        baris_.clear();
        for (const QString &b : bagian_shell::potongBaris(font(), teks_, width(), maksBaris_)) {
            QStaticText teks(b);
            teks.setTextFormat(Qt::PlainText);
            baris_.append(teks);
        }
        lebarBaris_ = width();
    }

    int maksBaris_;
    QColor warna_;
    QString teks_;
    QList<QStaticText> baris_;
    int lebarBaris_ = -1;
};

void BarisTabel::paintEvent(QPaintEvent *) {
    QPainter p(this);
    p.setPen(palet().garisHalus);
    p.drawLine(jarakSisi, height() - 1, width() - jarakSisi, height() - 1);
}

BarisBooking::BarisBooking(AksiBaris aksi, QWidget *induk)
    : BarisTabel(tinggiBaris, induk)
    , aksi_(std::move(aksi)) {
    const Palet &w = palet();
    QHBoxLayout *tata = tataBaris(this);
    tata->setContentsMargins(jarakSisi, jarakTegak, jarakSisi, jarakTegak);

    QWidget *jadwal = sel(this);
    jam_ = label(QString(), 13.5, 800, w.teks, jadwal, QStringLiteral("jam"));
    hari_ = label(QString(), 12, 500, w.teksRedup, jadwal, QStringLiteral("tanggal"));
    for (QLabel *l : {jam_, hari_}) {
        satuBaris(l, kolomTabel[0].lebar);
        jadwal->layout()->addWidget(l);
    }
    tambahSel(tata, 0, jadwal);
    plat_ = label(QString(), 13.5, 800, w.teks, this, QStringLiteral("plat"));
    // The row's inner height, its text centred in it as in a cell that fills the row.
    plat_->setFixedHeight(tinggiBaris - 2 * jarakTegak);
    tambahSel(tata, 1, plat_);
    kendaraan_ = new TeksTerpotong(1, AppTheme::font(13, 500), w.teksKedua, this);
    kendaraan_->setObjectName(QStringLiteral("kendaraan"));
    tambahSel(tata, 2, kendaraan_);
    QWidget *pelanggan = sel(this);
    nama_ = new TeksTerpotong(1, AppTheme::font(13, 700), w.teks, pelanggan);
    nama_->setObjectName(QStringLiteral("pelanggan"));
    telepon_ = label(QString(), 12, 500, w.teksRedup, pelanggan, QStringLiteral("telepon"));
    satuBaris(telepon_, kolomTabel[3].lebar);
    pelanggan->layout()->addWidget(nama_);
    pelanggan->layout()->addWidget(telepon_);
    tambahSel(tata, 3, pelanggan);
    keluhan_ = new TeksTerpotong(2, AppTheme::font(12.5, 500), w.teksKedua, this);
    keluhan_->setObjectName(QStringLiteral("keluhan"));
    tambahSel(tata, 4, keluhan_);
    auto *lencana = new QWidget(this);
    auto *tataLencana = new QHBoxLayout(lencana);
    tataLencana->setContentsMargins(0, 0, 0, 0);
    status_ = new lencana::Lencana(QString(), aksenStatus(StatusBooking::terjadwal), lencana);
    status_->setObjectName(QStringLiteral("status-booking"));
    tataLencana->addWidget(status_);
    tataLencana->addStretch(1);
    tambahSel(tata, 5, lencana);
    tambahSel(tata, 6, buatAksi());
}

void BarisBooking::atur(IsiBaris isi) {
    const Booking &b = isi.booking;
    // Also when nothing else changed: a row that was hidden lost its name.
    setObjectName(QStringLiteral("baris-") + b.kode);
    if (isi_ == isi)
        return;
    const Palet &w = palet();
    jam_->setText(b.jam.value_or(QStringLiteral("Jam bebas")));
    aturTampilan(jam_, 13.5, b.jam ? 800 : 600, b.jam ? w.teks : w.teksRedup);
    const bool terlambat = b.status == StatusBooking::terjadwal && b.tanggal < isi.hariIni;
    hari_->setText(b.tanggal == isi.hariIni ? QStringLiteral("Hari ini")
                                            : format::tanggalPendek(b.tanggal.startOfDay()));
    aturTampilan(hari_, 12, terlambat ? 800 : 500, terlambat ? w.galat : w.teksRedup);
    plat_->setText(b.plat);
    kendaraan_->aturTeks(b.kendaraan.isEmpty() ? QStringLiteral("-") : b.kendaraan);
    nama_->aturTeks(b.namaPelanggan);
    telepon_->setText(b.telepon);
    telepon_->setVisible(!b.telepon.isEmpty());
    const QString keluhan = b.keluhan.isEmpty() ? QStringLiteral("-") : b.keluhan;
    keluhan_->aturTeks(keluhan);
    keluhan_->setToolTip(keluhan);
    if (!isi_ || isi_->booking.status != b.status) {
        status_->setText(b.status.label());
        status_->aturAksen(aksenStatus(b.status));
    }
    const bool terjadwal = b.status == StatusBooking::terjadwal;
    dibuat_->setText(isi.woDibuat.value_or(QString()));
    dibuat_->setVisible(terjadwal && isi.woDibuat);
    wo_->setVisible(terjadwal && isi.bisaBuatWo && !isi.woDibuat);
    lain_->setVisible(terjadwal && isi.bisaUbah);
    isi_ = std::move(isi);
}

QWidget *BarisBooking::buatAksi() {
    auto *aksi = new QWidget(this);
    aksi->setObjectName(QStringLiteral("aksi"));
    auto *tata = new QHBoxLayout(aksi);
    tata->setContentsMargins(0, 0, 0, 0);
    tata->setSpacing(6);
    tata->addStretch(1);
    dibuat_ = label(QString(), 12.5, 800, Aksen::hijau().tua, aksi, QStringLiteral("wo-dibuat"));
    // Made from the booking or an open one taken for it: the row cannot tell which.
    dibuat_->setToolTip(QStringLiteral("WO untuk booking ini. Booking belum ditandai selesai."));
    tata->addWidget(dibuat_);
    wo_ = tombol(QStringLiteral("Buat WO"), JenisTombol::isi, QStringLiteral("buat-wo"), aksi);
    QObject::connect(wo_, &QPushButton::clicked, this, [this] { aksi_.buatWo(isi_->booking); });
    tata->addWidget(wo_);
    lain_ = new QToolButton(aksi);
    lain_->setObjectName(QStringLiteral("aksi-lain"));
    lain_->setToolTip(QStringLiteral("Aksi lain"));
    lain_->setAutoRaise(true);
    lain_->setCursor(Qt::PointingHandCursor);
    lain_->setIcon(bagian_shell::buatIkon(Ikon::lainnya, palet().teksKedua, 18));
    lain_->setFixedSize(34, 34);
    QObject::connect(lain_, &QToolButton::clicked, this,
                     [this] { aksi_.menu(lain_, isi_->booking); });
    tata->addWidget(lain_);
    return aksi;
}

} // namespace baris_booking
