/*
 * Draws the catalogue header and turns its clicks into calls of the functions in Aksi. A click
 * handler here changes nothing on screen; the new state comes back through tampilkan, which sets
 * the tabs, chips, progress circle and vehicle switch in one go. The chip row is the one movable
 * piece: resizeEvent shifts it between the top row and a row below. A stretch holds its place in
 * the top row meanwhile, so the stored position stays valid for the way back.
 */
#include "screens/kasir/kepala_katalog.h"

#include "theme/app_theme.h"
#include "widgets/kendali.h"
#include "widgets/rakit.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace {

using rakit::label;
using rakit::palet;

// ---- icons, on the 24-unit grid -----------------------------------------------------------

void gambarMotor(QPainter &p) {
    // Both wheels have radius 3.5 around y 16.5, so they rest on y 20. The frame's polyline starts
    // and ends at their centres.
    p.drawEllipse(QPointF(5.5, 16.5), 3.5, 3.5);
    p.drawEllipse(QPointF(18.5, 16.5), 3.5, 3.5);
    p.drawPolyline(QPolygonF(
        {QPointF(5.5, 16.5), QPointF(9, 10.5), QPointF(14.5, 10.5), QPointF(18.5, 16.5)}));
    p.drawLine(QPointF(14.5, 10.5), QPointF(15.8, 6.5));
    p.drawLine(QPointF(14.3, 6.5), QPointF(18, 6.5));
    p.drawLine(QPointF(7.5, 8.3), QPointF(11.5, 8.3));
}

void gambarMobil(QPainter &p) {
    // The lower edge is left open where the wheels go: a wheel of radius 2.2 at x 7 fills 4.8 to
    // 9.2, the one at x 17 fills 14.8 to 19.2. Moving a wheel means moving these ends too.
    QPainterPath badan(QPointF(4.8, 17));
    badan.lineTo(2.8, 17);
    badan.lineTo(2.8, 12.2);
    badan.lineTo(5.2, 11);
    badan.lineTo(7.6, 6.8);
    badan.lineTo(16.4, 6.8);
    badan.lineTo(18.8, 11);
    badan.lineTo(21.2, 12.2);
    badan.lineTo(21.2, 17);
    badan.lineTo(19.2, 17);
    badan.moveTo(9.2, 17);
    badan.lineTo(14.8, 17);
    p.drawPath(badan);
    p.drawLine(QPointF(5.2, 11), QPointF(18.8, 11));
    p.drawEllipse(QPointF(7, 17), 2.2, 2.2);
    p.drawEllipse(QPointF(17, 17), 2.2, 2.2);
}

// The chips "Semua" and one per category; none without categories.
QList<BarisChip::Isi> chipKategori(const QList<KategoriKatalog> &daftar) {
    if (daftar.isEmpty())
        return {};
    QList<BarisChip::Isi> chip{{QStringLiteral("Semua"), QStringLiteral("katalog-chip-semua")}};
    for (const KategoriKatalog &k : daftar)
        chip.append({k.nama, QStringLiteral("katalog-chip-kategori")});
    return chip;
}

// The chip of `dipilih` among those of `daftar`: "Semua" for none, -1 when not offered.
int indeksKategori(const QList<KategoriKatalog> &daftar,
                   const std::optional<KategoriKatalog> &dipilih) {
    if (!dipilih)
        return 0;
    // Matching goes by name. Chip 0 is "Semua", so the category at index 2 is chip 3.
    for (qsizetype i = 0; i < daftar.size(); ++i)
        if (daftar[i].nama == dipilih->nama)
            return int(i) + 1;
    return -1;
}

// A text tab with a red underline when selected.
class TabGaris : public TombolLukis {
public:
    TabGaris(const QString &teks, const QString &nama, QWidget *induk)
        : TombolLukis(induk) {
        setText(teks);
        setObjectName(nama);
        setFont(AppTheme::font(13, 700));
    }

    // The text gets 10 pixels on either side. The underline keeps the same inset, so at this width
    // it is exactly as long as the text.
    QSize sizeHint() const override {
        return {fontMetrics().horizontalAdvance(text()) + 2 * sisi, 34};
    }

protected:
    void paintEvent(QPaintEvent *) override {
        const Palet &w = palet();
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(terpilih() ? w.teks : disorot() ? w.teksKedua : w.teksRedup);
        p.setFont(font());
        p.drawText(rect(), Qt::AlignCenter, text());
        if (!terpilih())
            return;
        p.setPen(Qt::NoPen);
        p.setBrush(w.primer);
        p.drawRoundedRect(QRectF(sisi, height() - 3, width() - 2 * sisi, 2.5), 1.25, 1.25);
    }

private:
    static constexpr int sisi = 10;
};

} // namespace

// All four functions of aksi must be set, as the handlers call them unchecked and an empty
// std::function throws. The order of the addWidget and addSpacing calls is the order on screen,
// and it also fixes the index at which the chips stand.
KepalaKatalog::KepalaKatalog(Aksi aksi, QWidget *induk)
    : QWidget(induk)
    , aksi_(std::move(aksi))
    , kolom_(new QVBoxLayout(this))
    , baris_(new QHBoxLayout)
    , bawah_(new QHBoxLayout) {
    kolom_->setContentsMargins(18, 8, 12, 6);
    kolom_->setSpacing(6);
    baris_->setSpacing(4);
    bawah_->setContentsMargins(0, 0, 0, 0);
    kolom_->addLayout(baris_);
    kolom_->addLayout(bawah_);
    QHBoxLayout *kepala = baris_;
    kepala->addWidget(label(QStringLiteral("Katalog"), 15, 800, palet().teks, this));
    kepala->addSpacing(10);
    tabJasa_ = new TabGaris(QStringLiteral("Jasa"), QStringLiteral("katalog-tab-jasa"), this);
    tabPart_ = new TabGaris(QStringLiteral("Part"), QStringLiteral("katalog-tab-part"), this);
    tabPaket_ = new TabGaris(QStringLiteral("Paket"), QStringLiteral("katalog-tab-paket"), this);
    for (TombolLukis *tab : {tabJasa_, tabPart_, tabPaket_})
        kepala->addWidget(tab);
    connect(tabJasa_, &QAbstractButton::clicked, this,
            [this] { aksi_.gantiJenis(JenisItem::jasa); });
    connect(tabPart_, &QAbstractButton::clicked, this,
            [this] { aksi_.gantiJenis(JenisItem::part); });
    connect(tabPaket_, &QAbstractButton::clicked, this, [this] { aksi_.bukaPaket(); });
    kepala->addSpacing(8);
    chip_ =
        new BarisChip([this](int i) { aksi_.pilihChip(i); }, QStringLiteral("katalog-chip"), this);
    chip_->setObjectName(QStringLiteral("katalog-chip"));
    // The count taken here is the chips' place: title, gap, three tabs and a gap make 6. Items
    // added to the row before this point shift it by themselves; an item inserted before it later
    // would make posisi_ wrong.
    aturChip(chip_, kepala->count());
    kepala->addSpacing(6);
    putaran_ = new Putaran(18, palet().primer, this);
    putaran_->setObjectName(QStringLiteral("katalog-memuat"));
    // Coming and going, it must not push the row beside it about.
    QSizePolicy tetap = putaran_->sizePolicy();
    tetap.setRetainSizeWhenHidden(true);
    putaran_->setSizePolicy(tetap);
    putaran_->hide();
    kepala->addWidget(putaran_);
    kepala->addSpacing(6);
    const auto segmen = [](JenisUnit u) {
        return SakelarDua::Segmen{kasir::labelUnit(u),
                                  QStringLiteral("katalog-unit-") + kasir::kodeUnit(u),
                                  u == JenisUnit::mobil ? gambarMobil : gambarMotor};
    };
    // Segment 0 is the motorcycle and segment 1 the car. tampilkan uses the same numbering, so the
    // two must change together.
    unit_ = new SakelarDua(
        segmen(JenisUnit::motor), segmen(JenisUnit::mobil),
        [this](int i) { aksi_.gantiUnit(i == 0 ? JenisUnit::motor : JenisUnit::mobil); }, this);
    unit_->setObjectName(QStringLiteral("katalog-unit"));
    kepala->addWidget(unit_);
}

void KepalaKatalog::tampilkan(const Tampil &t) {
    tabJasa_->aturTerpilih(!t.tabPaket && t.jenis == JenisItem::jasa);
    tabPart_->aturTerpilih(!t.tabPaket && t.jenis == JenisItem::part);
    tabPaket_->aturTerpilih(t.tabPaket);
    // The list and the choice go in together, so the index counts within the list just built.
    // Without categories and without a choice this passes no chips and index 0.
    chip_->atur(chipKategori(t.kategori), indeksKategori(t.kategori, t.dipilih));
    putaran_->setVisible(t.memuat);
    unit_->setVisible(t.unitTampil);
    unit_->tampilkan(t.unit == JenisUnit::motor ? 0 : 1);
}

// Stretch 1 gives the chips the row's spare width, which pushes the circle and the switch to the
// right edge.
void KepalaKatalog::aturChip(BarisChip *chip, int posisi) {
    chip_ = chip;
    posisi_ = posisi;
    baris_->insertWidget(posisi, chip, 1);
}

void KepalaKatalog::mulaiUlangChip() {
    chip_->mulaiUlang();
}

// Example: the side margins take 30. If the rest of the top row needs 400, a header 729 wide
// leaves 299 and the chips move below, while at 730 they have 300 and stay.
void KepalaKatalog::resizeEvent(QResizeEvent *e) {
    QWidget::resizeEvent(e);
    const QMargins m = kolom_->contentsMargins();
    // The chip row's own hint is of no width: the row's hint is what the rest needs.
    const bool sendiri = width() - m.left() - m.right() - baris_->sizeHint().width() < ruangChipMin;
    // Leaves when the chips already stand in the wanted row; without this the swap below would run
    // again on each resize and put a second stretch into the top row.
    if (!chip_ || sendiri == (bawah_->indexOf(chip_) >= 0))
        return;
    // On a row of their own the chips start at the left, under the title.
    chip_->aturRataKanan(!sendiri);
    if (sendiri) {
        baris_->removeWidget(chip_);
        // The stretch takes over the chips' index and their spare width, so the circle and the
        // switch stay at the right.
        baris_->insertStretch(posisi_, 1);
        bawah_->addWidget(chip_, 1);
    } else {
        bawah_->removeWidget(chip_);
        // takeAt hands the stretch over to the caller, so it has to be deleted here. It must go
        // before the chips return to the same index.
        delete baris_->takeAt(posisi_);
        baris_->insertWidget(posisi_, chip_, 1);
    }
}
