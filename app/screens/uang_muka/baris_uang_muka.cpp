/*
 * Shows a deposit as a card that measures, places and partly paints itself, with a small badge for
 * its status. New content comes in through atur, which sets the texts and measures the painted
 * strings, then has tataUlang drop the remembered heights and place the parts again. One routine,
 * susun, answers both how tall the card is at a width and where each part goes, so the two cannot
 * drift apart. paintEvent draws into the boxes that the last placing run of susun left behind.
 */
#include "screens/uang_muka/baris_uang_muka.h"

#include "screens/uang_muka/bagian_uang_muka.h"
#include "theme/app_theme.h"
#include "theme/warna_layar.h"
#include "utils/format.h"
#include "widgets/rakit.h"

#include <QLabel>
#include <QPainter>
#include <QPushButton>

using namespace uang_muka_api;

namespace uang_muka_desktop {

// Refunded leaves the switch for the last return, so a value outside the three named ones gets the
// refunded colour too.
QColor warnaStatus(StatusUangMuka s) {
    switch (s) {
    case StatusUangMuka::dipegang:
        return warna_layar::uangMukaDipegang;
    case StatusUangMuka::terpakai:
        return warna_layar::uangMukaTerpakai;
    case StatusUangMuka::dikembalikan:
        break;
    }
    return warna_layar::uangMukaDikembalikan;
}

// The parent's width is read here, so unlike in the constructor induk must not be null.
BarisUangMuka *barisBaru(BarisUangMuka::Aksi aksi, bool tampilAsal, QWidget *induk) {
    auto *b = new BarisUangMuka(std::move(aksi), tampilAsal, induk);
    b->resize(induk->width(), b->height());
    return b;
}

} // namespace uang_muka_desktop

using namespace uang_muka_desktop;

// ---- LencanaUangMuka --------------------------------------------------------------------

LencanaUangMuka::LencanaUangMuka(StatusUangMuka status, QWidget *induk)
    : QWidget(induk)
    , status_(status) {
    setObjectName(QStringLiteral("lencana-uang-muka"));
    setFont(AppTheme::font(11, 700));
    setAccessibleName(labelStatus(status));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // Comes after setFont, because the width is taken from the metrics of the badge's font.
    ukur();
}

void LencanaUangMuka::aturStatus(StatusUangMuka status) {
    // An unchanged status costs no measuring and no layout request when a list is filled again.
    if (status == status_)
        return;
    status_ = status;
    setAccessibleName(labelStatus(status));
    ukur();
    // A visible parent without a layout gets a LayoutRequest from this; the row answers it in its
    // event by placing its parts again, as the new label may be wider.
    updateGeometry();
    update();
}

// Measured when the text or the font changes, not each time a layout asks.
void LencanaUangMuka::ukur() {
    // The text is drawn centred, so the 16 extra pixels leave 8 on each side: a label 60 wide
    // gives a badge of 76 by 20.
    ukuran_ = {fontMetrics().horizontalAdvance(labelStatus(status_)) + 16, 20};
}

QSize LencanaUangMuka::sizeHint() const {
    return ukuran_;
}

void LencanaUangMuka::changeEvent(QEvent *e) {
    if (e->type() == QEvent::FontChange) {
        ukur();
        updateGeometry();
    }
    QWidget::changeEvent(e);
}

void LencanaUangMuka::paintEvent(QPaintEvent *) {
    const QColor warna = warnaStatus(status_);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Without a pen the patch gets no outline; the pen set further down is for the text.
    p.setPen(Qt::NoPen);
    p.setBrush(denganAlfa(warna, 0.13));
    p.drawRoundedRect(QRectF(rect()), 6, 6);
    p.setPen(warna);
    p.drawText(rect(), Qt::AlignCenter, labelStatus(status_));
}

// ---- BarisUangMuka ----------------------------------------------------------------------

namespace {

using rakit::label;
using rakit::labelBungkus;
using rakit::palet;
using rakit::tombol;

// The plate follows the code only when there is one: code A7 gives "WO A7 · " and the plate, or
// just "WO A7".
QString teksAsal(const UangMuka &dp) {
    if (!dp.kodeWo)
        return QStringLiteral("Penjualan langsung");
    QString teks = QStringLiteral("WO ") + *dp.kodeWo;
    if (dp.plat && !dp.plat->isEmpty())
        teks += QStringLiteral(" · ") + *dp.plat;
    return teks;
}

// A missing percent is printed as 0 beside the real amount, since the row decides by the amount
// alone whether this line shows.
QString teksMdr(const UangMuka &dp) {
    return QStringLiteral("Potongan QRIS ") + format::persenTeks(dp.persenMdr.value_or(0)) +
           QStringLiteral("% · ") + format::rupiah(dp.biayaMdr) +
           (dp.mdrDibalik ? QStringLiteral(" (dibalik saat dikembalikan)")
                          : QStringLiteral(" (tercatat sebagai biaya)"));
}

QString teksInfo(const UangMuka &dp, bool tampilAsal) {
    // Collected first and joined last, so an absent payer or origin leaves no stray separator; the
    // method label is there in each case.
    QStringList bagian;
    if (dp.namaPembayar && !dp.namaPembayar->isEmpty())
        bagian.append(*dp.namaPembayar);
    if (tampilAsal)
        bagian.append(teksAsal(dp));
    bagian.append(labelMetode(dp.metode));
    return bagian.join(QStringLiteral(" · "));
}

QString teksWaktu(const UangMuka &dp) {
    QString waktu = tanggalPendekDp(dp.waktuTerima);
    if (dp.status == StatusUangMuka::terpakai && dp.kodeTransaksi)
        waktu += QStringLiteral(" · nota ") + *dp.kodeTransaksi;
    return waktu;
}

// An optional part of a row: made by `buat` when first needed, then shown under `nama`, or
// hidden without a name (nothing looking a deposit up finds the part of another).
template <typename T, typename Buat>
bool aturBagian(T *&bagian, bool tampil, const QString &nama, Buat buat) {
    // A part never needed is never made. bagian is a reference to the row's own pointer, so the
    // new part is found there the next time.
    if (tampil && !bagian)
        bagian = buat();
    if (bagian) {
        bagian->setObjectName(tampil ? nama : QString());
        bagian->setVisible(tampil);
    }
    // Handed back so that the caller sets a text only on a part that exists.
    return tampil;
}

// In pixels. susun and minimumSizeHint must count with the same values, or the narrowest width
// claimed would not hold what is placed.
constexpr int tepiX = 14;
constexpr int tepiY = 10;
constexpr int jarakKolom = 12;
constexpr int jarakBaris = 3;
constexpr int jarakKanan = 6;
constexpr int jarakLencana = 8;

bool ditampilkan(const QWidget *w) {
    // isHidden asks about the part itself. isVisible would also be false while the row or its
    // parent is not on screen yet, and the row would measure as if it had no lines.
    return w && !w->isHidden();
}

int tinggiDi(const QWidget *w, int lebar) {
    return w->hasHeightForWidth() ? w->heightForWidth(lebar) : w->sizeHint().height();
}

} // namespace

BarisUangMuka::BarisUangMuka(Aksi kembalikan, bool tampilAsal, QWidget *induk)
    : QWidget(induk)
    , kembalikan_(std::move(kembalikan))
    , tampilAsal_(tampilAsal)
    , hurufKode_(AppTheme::font(13.5, 800))
    , hurufJumlah_(AppTheme::font(14, 800)) {
    const Palet &w = palet();
    // Held is only a starting value; the first atur gives the badge the real status.
    lencana_ = new LencanaUangMuka(StatusUangMuka::dipegang, this);
    info_ = labelBungkus(QString(), 12, 500, w.teksKedua, this, QStringLiteral("dp-info"));
    waktu_ = label(QString(), 11.5, 500, w.teksRedup, this, QStringLiteral("dp-waktu"));
}

// The names and the button are settled on every call, as they also hang on bolehKembalikan; texts
// are set and measured only for a deposit that differs, and the parts are placed when either
// changed.
void BarisUangMuka::atur(const UangMuka &dp, bool bolehKembalikan) {
    const QString id = QString::number(dp.id);
    // A row shown again after hiding has lost its name (see KolamBaris).
    setObjectName(QStringLiteral("dp-baris-") + id);
    // An empty std::function counts as false, so a row made without an action never gets the
    // button.
    const bool adaTombol = kembalikan_ && bolehKembalikan && dp.status == StatusUangMuka::dipegang;
    // Read before aturBagian touches the button. Afterwards it would always match, and a button
    // that came or went would not move the other parts.
    const bool tombolSama = ditampilkan(tombol_) == adaTombol;
    aturBagian(tombol_, adaTombol, QStringLiteral("dp-kembalikan-") + id, [this] {
        QPushButton *t = tombol(QStringLiteral("Kembalikan"), JenisTombol::garis, QString(), this);
        // The deposit the row shows when pressed, not the one it was made for.
        connect(t, &QPushButton::clicked, this, [this] {
            if (dp_)
                kembalikan_(*dp_);
        });
        return t;
    });
    // An empty dp_ equals no deposit, so the first call always goes on.
    if (dp_ == dp && tombolSama)
        return;
    if (dp_ != dp) {
        dp_ = dp;
        teksJumlah_ = format::rupiah(dp.jumlah);
        ukuranKode_ = rakit::ukuranSebaris(hurufKode_, dp.kode);
        ukuranJumlah_ = rakit::ukuranSebaris(hurufJumlah_, teksJumlah_);
        setAccessibleName(dp.kode + QStringLiteral(" · ") + teksJumlah_);
        update();
        lencana_->aturStatus(dp.status);
        info_->setText(teksInfo(dp, tampilAsal_));
        waktu_->setText(teksWaktu(dp));
        const Palet &w = palet();
        if (aturBagian(mdr_, dp.biayaMdr > 0, QStringLiteral("dp-mdr-baris-") + id,
                       [&] { return label(QString(), 11.5, 500, w.teksRedup, this); }))
            mdr_->setText(teksMdr(dp));
        // Dereferencing the reason below rests on this test, which aturBagian returns unchanged.
        const bool adaAlasan = dp.status == StatusUangMuka::dikembalikan && dp.alasanRefund &&
                               !dp.alasanRefund->isEmpty();
        if (aturBagian(alasan_, adaAlasan, QStringLiteral("dp-alasan-refund"), [&] {
                return labelBungkus(QString(), 11.5, 500, w.teksKedua, this, QString());
            }))
            alasan_->setText(*dp.alasanRefund);
    }
    // Last, because susun skips hidden parts and measures the texts of the others.
    tataUlang();
}

int BarisUangMuka::lebarKanan() const {
    // An amount 90 wide over a button 110 wide makes a column of 110; without the button it is 90.
    return std::max(ukuranJumlah_.width(), ditampilkan(tombol_) ? tombol_->sizeHint().width() : 0);
}

// The code and its badge, then the lines under them on the left; the amount and the button
// under it on the right. A row made taller by its button keeps its lines together at the top.
int BarisUangMuka::susun(int lebar, bool pasang) const {
    const int kanan = lebarKanan();
    // At 400 wide with a right column of 110 the left one gets 400 - 28 - 12 - 110 = 250. Too
    // narrow a row gives 0, not a negative width.
    const int lebarKiri = std::max(0, lebar - 2 * tepiX - jarakKolom - kanan);
    const QSize kode = ukuranKode_;
    const QSize lencana = lencana_->sizeHint();
    const int tinggiAtas = std::max(kode.height(), lencana.height());
    // Placing only on request keeps a height asked for some other width from moving what is on
    // screen.
    if (pasang) {
        kotakKode_ = QRect(tepiX, tepiY, std::min(kode.width(), lebarKiri), tinggiAtas);
        // Centred on the top line: beside a code 24 high, a badge 20 high starts 2 lower.
        lencana_->setGeometry(tepiX + kode.width() + jarakLencana,
                              tepiY + (tinggiAtas - lencana.height()) / 2, lencana.width(),
                              lencana.height());
    }
    int y = tepiY + tinggiAtas;
    // The order here is the order from top to bottom. A hidden line takes no gap either.
    for (QLabel *l : {info_, waktu_, mdr_, alasan_}) {
        if (!ditampilkan(l))
            continue;
        const int t = tinggiDi(l, lebarKiri);
        if (pasang)
            l->setGeometry(tepiX, y + jarakBaris, lebarKiri, t);
        y += jarakBaris + t;
    }
    const QSize jumlah = ukuranJumlah_;
    int yKanan = tepiY + jumlah.height();
    if (pasang)
        kotakJumlah_ =
            QRect(lebar - tepiX - jumlah.width(), tepiY, jumlah.width(), jumlah.height());
    if (ditampilkan(tombol_)) {
        const QSize t = tombol_->sizeHint();
        if (pasang)
            tombol_->setGeometry(lebar - tepiX - t.width(), yKanan + jarakKanan, t.width(),
                                 t.height());
        yKanan += jarakKanan + t.height();
    }
    // The taller column decides: left ending at 70 and right at 80 give a height of 90.
    return std::max(y, yKanan) + tepiY;
}

int BarisUangMuka::heightForWidth(int lebar) const {
    // Remembered heights hold only while each change of content goes through tataUlang, which
    // drops them.
    return tinggi_.untuk(lebar, [this](int l) { return susun(l, false); });
}

QSize BarisUangMuka::minimumSizeHint() const {
    // The lines that do not wrap set the narrowest the row can be. Its height is the one at
    // the width it has: at the narrowest width its lines would wrap more, and a long list of
    // rows claiming that much would leave the space it does not fill blank under it.
    int kiri = ukuranKode_.width() + jarakLencana + lencana_->sizeHint().width();
    for (const QLabel *l : {waktu_, mdr_})
        if (ditampilkan(l))
            kiri = std::max(kiri, l->sizeHint().width());
    // With a code of 80, a badge of 76 and a right column of 110, and no wider line below, this is
    // 28 + 164 + 12 + 110 = 314.
    const int lebar = 2 * tepiX + kiri + jarakKolom + lebarKanan();
    return {lebar, heightForWidth(std::max(width(), lebar))};
}

// Wrapping lines take the width they are given.
QSize BarisUangMuka::sizeHint() const {
    return minimumSizeHint();
}

void BarisUangMuka::tataUlang() {
    tinggi_.lupakan();
    updateGeometry();
    // Placed at once, since a change that leaves the row's own size alone brings no resizeEvent.
    susun(width(), true);
}

bool BarisUangMuka::event(QEvent *e) {
    // A part that changed its size (its text, its font) asks its row, which has no layout.
    if (e->type() == QEvent::LayoutRequest)
        tataUlang();
    return QWidget::event(e);
}

void BarisUangMuka::changeEvent(QEvent *e) {
    if (e->type() == QEvent::FontChange || e->type() == QEvent::StyleChange)
        tataUlang();
    QWidget::changeEvent(e);
}

void BarisUangMuka::resizeEvent(QResizeEvent *) {
    // Heights are kept by width and stay valid on a resize, so nothing is forgotten here and no
    // new layout is asked for.
    susun(width(), true);
}

void BarisUangMuka::paintEvent(QPaintEvent *) {
    QPainter p(this);
    rakit::lukisKotak(p, QRectF(rect()), palet().permukaan, palet().garisHalus, 14);
    // Before the first atur the card is an empty box.
    if (!dp_)
        return;
    p.setPen(palet().teks);
    p.setFont(hurufKode_);
    p.drawText(kotakKode_, Qt::AlignLeft | Qt::AlignVCenter, dp_->kode);
    p.setFont(hurufJumlah_);
    p.drawText(kotakJumlah_, Qt::AlignRight | Qt::AlignVCenter, teksJumlah_);
}
