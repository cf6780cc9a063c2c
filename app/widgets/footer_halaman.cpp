/*
 * Works out which page numbers to offer, paints the pill, page and arrow buttons, and lays them
 * out in a footer. Data goes one way: atur() stores the values in isi_, then refreshes the range
 * text, the size pills, the page slots and the arrows from them. Clicks do not touch isi_; they
 * leave as signals, and the look follows when atur() is called again. Each button holds its own
 * fade between two sets of colours, so calling atur() with unchanged values starts no animation.
 */
#include "widgets/footer_halaman.h"

#include "theme/aksen.h"
#include "theme/app_theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <set>

namespace footer_halaman {

// Adding perHalaman - 1 before dividing rounds up: 25 rows at 10 a page give (25 + 9) / 10 = 3,
// and 20 rows give 29 / 10 = 2.
int jumlahHalaman(int total, int perHalaman) {
    if (perHalaman <= 0)
        return 1;
    // The cap leaves room to add 1 to a page number in int, as the next arrow does. The sum below
    // is done in 64 bits because total and perHalaman may both be near the int limit.
    constexpr qint64 paling = qint64(1) << 30;
    const qint64 t = total;
    // Rounded up; for a negative total the quotient rounds towards zero, which is up.
    const qint64 hasil = t > 0 ? (t + perHalaman - 1) / perHalaman : t / perHalaman;
    return static_cast<int>(std::clamp<qint64>(hasil, 1, paling));
}

QList<int> nomorHalaman(int halaman, int jumlah) {
    QList<int> hasil;
    // A count of 0 or less gives an empty list.
    if (jumlah <= 7) {
        for (int i = 1; i <= jumlah; ++i)
            hasil.append(i);
        return hasil;
    }
    // The set sorts the candidates and merges equal ones. For page 1 of 20 they are 1, 20, 0, 1
    // and 2; 0 is out of range, which leaves 1, 2, 20 and so the result 1, 2, 0, 20. The 64-bit
    // type keeps halaman + 1 from overflowing.
    std::set<qint64> pilihan;
    for (const qint64 n :
         {qint64(1), qint64(jumlah), qint64(halaman) - 1, qint64(halaman), qint64(halaman) + 1})
        if (n >= 1 && n <= jumlah)
            pilihan.insert(n);
    // Starting at 0 means page 1, which is in the set here, follows without a gap and no ellipsis
    // leads the row.
    qint64 terakhir = 0;
    for (const qint64 n : pilihan) {
        // A single skipped page also becomes an ellipsis: page 4 of 20 gives 1, 0, 3, 4, 5, 0, 20.
        // That is the longest form, so a row has at most 7 entries.
        if (n - terakhir > 1)
            hasil.append(0);
        hasil.append(static_cast<int>(n));
        terakhir = n;
    }
    return hasil;
}

} // namespace footer_halaman

// --- TombolHalaman ------------------------------------------------------------------

namespace {

constexpr int tinggiTombol = 28;
constexpr int ukuranIkon = 16;

// Blends each channel, alpha included, in a straight line: t = 0 gives a, t = 1 gives b, and from
// 100 to 200 at t = 0.25 it is 125.
QColor campur(const QColor &a, const QColor &b, qreal t) {
    const auto antara = [t](int x, int y) { return qRound(x + (y - x) * t); };
    return QColor(antara(a.red(), b.red()), antara(a.green(), b.green()),
                  antara(a.blue(), b.blue()), antara(a.alpha(), b.alpha()));
}

// A chevron pointing left or right, dark when enabled and pale when not.
QIcon ikonPanah(bool kiri) {
    const Palet &w = AppTheme::terpasang().warna;
    QIcon ikon;
    for (const auto &[mode, warna] :
         {std::pair{QIcon::Normal, w.teks}, {QIcon::Disabled, w.garis}}) {
        // Twice the pixels with a ratio of 2 keeps the arrow sharp on dense screens, while the
        // coordinates below still run from 0 to 16.
        QPixmap gambar(ukuranIkon * 2, ukuranIkon * 2);
        gambar.setDevicePixelRatio(2);
        gambar.fill(Qt::transparent);
        QPainter p(&gambar);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(warna, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        // The tip's x and the x of the two open ends swap with the direction: a left arrow has its
        // tip at 6 and its ends at 10.
        const qreal ujung = kiri ? 6 : 10;
        const qreal pangkal = kiri ? 10 : 6;
        QPainterPath jalur(QPointF(pangkal, 4));
        jalur.lineTo(ujung, 8);
        jalur.lineTo(pangkal, 12);
        p.drawPath(jalur);
        p.end();
        ikon.addPixmap(gambar, mode);
    }
    return ikon;
}

} // namespace

TombolHalaman::TombolHalaman(QWidget *induk)
    : QAbstractButton(induk) {
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setFont(AppTheme::font(12, 700));
    peralihan_.setDuration(200);
    peralihan_.setStartValue(0.0);
    peralihan_.setEndValue(1.0);
    connect(&peralihan_, &QVariantAnimation::valueChanged, this, [this] { update(); });
    // Both ends of the fade start as the real colours, so the first ubahWarna() has a valid look
    // to compare with and to fade from.
    dari_ = ke_ = warnaSasaran();
}

TombolHalaman::TombolHalaman(const QString &teks, bool pil, QWidget *induk)
    : TombolHalaman(induk) {
    setText(teks);
    aturPil(pil);
}

// The early return lets the footer set this on each refresh without disturbing a fade under way.
void TombolHalaman::aturTerpilih(bool terpilih) {
    if (terpilih_ == terpilih)
        return;
    terpilih_ = terpilih;
    ubahWarna();
}

void TombolHalaman::aturPil(bool pil) {
    if (pil_ == pil)
        return;
    pil_ = pil;
    updateGeometry();
    ubahWarna();
}

// Disabled wins over selected. A selected pill gets a soft fill with a translucent border, a
// selected page button a solid fill; unselected, the two share the same colours.
TombolHalaman::Warna TombolHalaman::warnaSasaran() const {
    const Palet &w = AppTheme::terpasang().warna;
    const Warna biasa{w.permukaan, w.garisLembut, w.teks};
    if (!isEnabled())
        return {w.permukaan, w.garisLembut, w.garis};
    if (!terpilih_)
        return biasa;
    if (pil_) {
        // A copy, as the alpha must not change the theme's own colour.
        QColor pink = w.primer;
        pink.setAlphaF(0.35);
        return {Aksen::merah().lembut, pink, w.primer};
    }
    return {w.primer, w.primer, w.diAtasPrimer};
}

// The animation's value counts only while it runs; otherwise the target colours apply, also for a
// button that has never faded.
TombolHalaman::Warna TombolHalaman::warnaSekarang() const {
    if (peralihan_.state() != QAbstractAnimation::Running)
        return ke_;
    const qreal t = peralihan_.currentValue().toReal();
    return {campur(dari_.isi, ke_.isi, t), campur(dari_.garis, ke_.garis, t),
            campur(dari_.teks, ke_.teks, t)};
}

void TombolHalaman::ubahWarna() {
    const Warna baru = warnaSasaran();
    if (baru == ke_)
        return;
    // Must come before ke_ is replaced, since warnaSekarang() reads it. A change in the middle of
    // a fade thus goes on from the colours on screen instead of jumping.
    dari_ = warnaSekarang();
    ke_ = baru;
    // A hidden button starts no fade, so the selection set while the footer is being built is
    // there at once when it is shown.
    if (isVisible()) {
        // start() does nothing on a running animation, so it is stopped first to begin again from
        // 0.
        peralihan_.stop();
        peralihan_.start();
    }
    update();
}

void TombolHalaman::changeEvent(QEvent *e) {
    QAbstractButton::changeEvent(e);
    // Qt also sends this event when a parent is enabled or disabled, so the cursor and colours
    // follow that too.
    if (e->type() == QEvent::EnabledChange) {
        setCursor(isEnabled() ? Qt::PointingHandCursor : Qt::ArrowCursor);
        ubahWarna();
    }
}

// Content plus padding on both sides, with a lower limit. Text 30 wide gives 54 for a pill and 42
// for a page button; an arrow gives 16 + 2 * 6 = 28, a square.
QSize TombolHalaman::sizeHint() const {
    const int sisi = pil_ ? 12 : 6;
    const int lebarMin = pil_ ? 40 : 28;
    const int isi = icon().isNull() ? fontMetrics().horizontalAdvance(text()) : ukuranIkon;
    return {qMax(lebarMin, isi + 2 * sisi), tinggiTombol};
}

void TombolHalaman::paintEvent(QPaintEvent *) {
    const Warna w = warnaSekarang();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Half a pixel inwards puts the 1-wide border on whole pixels and inside the widget. At a
    // height of 28 this leaves 27, so a pill's radius is 13.5.
    const QRectF kotak = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const qreal radius = pil_ ? kotak.height() / 2 : 8;
    p.setPen(QPen(w.garis, 1));
    p.setBrush(w.isi);
    p.drawRoundedRect(kotak, radius, radius);
    if (!icon().isNull()) {
        QRect r(0, 0, ukuranIkon, ukuranIkon);
        r.moveCenter(rect().center());
        icon().paint(&p, r, Qt::AlignCenter, isEnabled() ? QIcon::Normal : QIcon::Disabled);
        return;
    }
    p.setPen(w.teks);
    p.setFont(font());
    p.drawText(rect(), Qt::AlignCenter, text());
}

// --- FooterHalaman ------------------------------------------------------------------

FooterHalaman::FooterHalaman(Isi isi, QWidget *induk)
    : QWidget(induk)
    , tata_(new QHBoxLayout(this))
    , rentang_(new QLabel(this))
    , tataUkuran_(new QHBoxLayout)
    , sebelumnya_(new TombolHalaman(this))
    , tataNomor_(new QHBoxLayout)
    , berikutnya_(new TombolHalaman(this)) {
    setObjectName(QStringLiteral("footer-halaman"));
    const Palet &w = AppTheme::terpasang().warna;
    tata_->setSpacing(8);
    rentang_->setObjectName(QStringLiteral("footer-rentang"));
    AppTheme::aturTeks(rentang_, 12, 500, w.teksKedua);
    tata_->addWidget(rentang_);
    auto *titik = new QLabel(QStringLiteral("·"), this);
    AppTheme::aturTeks(titik, 14, 800, w.primer);
    tata_->addWidget(titik);
    auto *baris = new QLabel(QStringLiteral("Baris"), this);
    AppTheme::aturTeks(baris, 12, 500, w.teksKedua);
    tata_->addWidget(baris);
    tataUkuran_->setSpacing(6);
    // The inner layouts are made without a parent; addLayout() hands them to tata_.
    tata_->addLayout(tataUkuran_);
    tata_->addStretch(1);

    sebelumnya_->setObjectName(QStringLiteral("halaman-sebelumnya"));
    // The arrows work out their page at the moment of the click, from the page shown and not the
    // raw isi_.halaman.
    sebelumnya_->setIcon(ikonPanah(true));
    connect(sebelumnya_, &QAbstractButton::clicked, this,
            [this] { Q_EMIT halamanDipilih(halamanTampil() - 1); });
    berikutnya_->setObjectName(QStringLiteral("halaman-berikutnya"));
    berikutnya_->setIcon(ikonPanah(false));
    connect(berikutnya_, &QAbstractButton::clicked, this,
            [this] { Q_EMIT halamanDipilih(halamanTampil() + 1); });
    tataNomor_->setSpacing(4);
    tata_->addWidget(sebelumnya_);
    tata_->addLayout(tataNomor_);
    tata_->addWidget(berikutnya_);
    // Last, because it fills the labels, layouts and arrows set up above.
    atur(std::move(isi));
}

// Brings a page outside the range back into it, as when rows were deleted: page 9 of 3 shows as 3.
// The page count is at least 1, so the bounds are valid for clamp.
int FooterHalaman::halamanTampil() const {
    return std::clamp(isi_.halaman, 1, footer_halaman::jumlahHalaman(isi_.total, isi_.perHalaman));
}

QString FooterHalaman::teksRentang() const {
    const qint64 total = qMax(0, isi_.total);
    const QString label = isi_.label.isEmpty() ? QString() : QLatin1Char(' ') + isi_.label;
    if (total == 0)
        return QStringLiteral("Tidak ada") + label;
    const qint64 halaman = halamanTampil();
    const qint64 per = isi_.perHalaman;
    // Page 3 at 10 a page starts at 10 * 2 + 1 = 21; its end, 30, is cut to the total, 25. 64 bits
    // because the product can pass the int range.
    const qint64 pertama = per * (halaman - 1) + 1;
    const qint64 terakhir = std::clamp<qint64>(per * halaman, 0, total);
    return QStringLiteral("Menampilkan %1–%2 dari %3").arg(pertama).arg(terakhir).arg(total) +
           label;
}

void FooterHalaman::atur(Isi isi) {
    // Stored first, as each step below reads isi_.
    isi_ = std::move(isi);
    tata_->setContentsMargins(isi_.jarakSisi, 8, isi_.jarakSisi, 8);
    rentang_->setText(teksRentang());
    aturUkuran();
    aturNomor();
}

void FooterHalaman::aturUkuran() {
    // Pills are rebuilt only when the choices differ; otherwise the same buttons stay and can
    // fade.
    if (ukuranTerpasang_ != isi_.pilihanUkuran) {
        // Later: a pill's own click may be what brought new choices.
        for (TombolHalaman *lama : std::as_const(tombolUkuran_)) {
            // The old pill lives on until the event loop runs, so it gives up its name, which a
            // new pill may take at once.
            lama->setObjectName(QString());
            lama->hide();
            lama->deleteLater();
        }
        tombolUkuran_.clear();
        for (const int ukuran : std::as_const(isi_.pilihanUkuran)) {
            auto *pil = new TombolHalaman(QString::number(ukuran), true, this);
            pil->setObjectName(QStringLiteral("ukuran-%1").arg(ukuran));
            connect(pil, &QAbstractButton::clicked, this,
                    [this, ukuran] { Q_EMIT ukuranDipilih(ukuran); });
            tataUkuran_->addWidget(pil);
            tombolUkuran_.append(pil);
        }
        ukuranTerpasang_ = isi_.pilihanUkuran;
    }
    // The pills were built from this list in this order, so an index fits both. A page size that
    // is not among the choices leaves all pills unselected.
    for (qsizetype i = 0; i < tombolUkuran_.size(); ++i)
        tombolUkuran_[i]->aturTerpilih(isi_.pilihanUkuran[i] == isi_.perHalaman);
}

// Each slot is a button and an ellipsis side by side, of which at most one is visible. Slots are
// added when the row grows and hidden, not deleted, when it shrinks.
void FooterHalaman::aturNomor() {
    const int jumlah = footer_halaman::jumlahHalaman(isi_.total, isi_.perHalaman);
    const int halaman = halamanTampil();
    const QList<int> nomor = footer_halaman::nomorHalaman(halaman, jumlah);
    // The slots are kept from build to build, so a selection that moves fades over.
    while (tombolNomor_.size() < nomor.size()) {
        auto *tombol = new TombolHalaman(this);
        // A slot's number changes between refreshes, so the click reads it from the property
        // instead of capturing it.
        connect(tombol, &QAbstractButton::clicked, this,
                [this, tombol] { Q_EMIT halamanDipilih(tombol->property("nomor").toInt()); });
        auto *elipsis = new QLabel(QStringLiteral("…"), this);
        elipsis->setObjectName(QStringLiteral("halaman-elipsis"));
        AppTheme::aturTeks(elipsis, 12, 700, AppTheme::terpasang().warna.petunjuk);
        tataNomor_->addWidget(tombol);
        tataNomor_->addWidget(elipsis);
        tombolNomor_.append(tombol);
        elipsis_.append(elipsis);
    }
    for (qsizetype i = 0; i < tombolNomor_.size(); ++i) {
        // -1 marks a spare slot, which hides both its button and its ellipsis.
        const int n = i < nomor.size() ? nomor[i] : -1;
        TombolHalaman *tombol = tombolNomor_[i];
        tombol->setVisible(n > 0);
        elipsis_[i]->setVisible(n == 0);
        tombol->setObjectName(n > 0 ? QStringLiteral("halaman-%1").arg(n) : QString());
        if (n > 0) {
            tombol->setText(QString::number(n));
            tombol->setProperty("nomor", n);
            tombol->aturTerpilih(n == halaman);
            tombol->updateGeometry();
        }
    }
    sebelumnya_->setEnabled(halaman >= 2);
    berikutnya_->setEnabled(halaman < jumlah);
}

void FooterHalaman::paintEvent(QPaintEvent *) {
    QPainter p(this);
    p.fillRect(QRect(0, 0, width(), 1), AppTheme::terpasang().warna.garisLembut);
}
