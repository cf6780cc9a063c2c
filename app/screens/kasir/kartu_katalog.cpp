/*
 * Builds and paints the catalogue's two kinds of card, one for a single item and one for a
 * package. The owner passes an entry to atur, which fills the child widgets and keeps a copy; a
 * click on a button then hands that copy to the callback given at construction. The cards draw
 * their own surface and border, while the small painted parts (filled button, info button, accent
 * square, two-line name) draw themselves from the state last set on them. An item card also keeps
 * the quantity on the bill, which decides its badge and its border.
 */
#include "screens/kasir/kartu_katalog.h"

#include "screens/kasir/dialog_katalog.h"
#include "screens/kasir/isi_katalog.h"
#include "screens/kasir/kasir_desktop.h"
#include "screens/lencana.h"
#include "theme/app_theme.h"
#include "utils/format.h"
#include "utils/frt.h"
#include "widgets/ikon_garis.h"
#include "widgets/kendali.h"
#include "widgets/rakit.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>
#include <QVBoxLayout>

namespace kartu_katalog {

namespace {

constexpr int sisiKotak = 38;
constexpr int tinggiTombolKartu = 30;
constexpr qreal radiusKartu = 14;

using dialog_katalog::kodeAtauPaket;
using isi_katalog::BarisStok;
using isi_katalog::barisStok;
using isi_katalog::bisaTambah;
using isi_katalog::teksHarga;
using isi_katalog::warnaStok;
using rakit::label;
using rakit::palet;

// ---- icons, on the 24-unit grid ------------------------------------------------------------

using Gambar = void (*)(QPainter &);

using ikon_garis::gambarTambah;

// A closed box seen from above a corner, with the tape over its lid.
void gambarKotak(QPainter &p) {
    QPainterPath luar(QPointF(12, 2.8));
    luar.lineTo(20.5, 7.3);
    luar.lineTo(20.5, 16.7);
    luar.lineTo(12, 21.2);
    luar.lineTo(3.5, 16.7);
    luar.lineTo(3.5, 7.3);
    luar.closeSubpath();
    p.drawPath(luar);
    // The two near edges of the lid meet at (12, 11.8), the corner facing the viewer, and the
    // upright edge below starts from that same point.
    p.drawPolyline(QPolygonF({QPointF(3.5, 7.3), QPointF(12, 11.8), QPointF(20.5, 7.3)}));
    p.drawLine(QPointF(12, 11.8), QPointF(12, 21.2));
    // The tape runs between the middles of two opposite lid edges: (3.5, 7.3) to (12, 2.8) has its
    // middle at about (7.8, 5.05). Moving a lid corner means working out both ends again.
    p.drawLine(QPointF(7.8, 5.05), QPointF(16.2, 9.55));
}

void gambarInfo(QPainter &p) {
    p.drawEllipse(QPointF(12, 12), 9, 9);
    p.drawLine(QPointF(12, 11), QPointF(12, 16.5));
    ikon_garis::titik(p, QPointF(12, 7.6), 1.2);
}

// The white surface of a card with a hairline border, or the accent's border.
void lukisKartu(QWidget *w, const QColor &garis, qreal tebal) {
    QPainter p(w);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(garis, tebal));
    p.setBrush(palet().permukaan);
    // A pen is centred on its path, so the rectangle shrinks by half the width; at 1.5 that is
    // 0.75 on each side. Without it the outer half of the border would fall outside the widget and
    // be cut off.
    const qreal s = tebal / 2;
    p.drawRoundedRect(QRectF(w->rect()).adjusted(s, s, -s, -s), radiusKartu, radiusKartu);
}

// Whether two entries show the same on a card.
bool tampilSama(const ItemKatalog &a, const ItemKatalog &b) {
    // Compares only what the card draws from. A field newly shown on the card has to be added
    // here, or KartuItem::atur will leave the old value standing when that field alone changes.
    return a.nama == b.nama && a.jenis == b.jenis && a.harga == b.harga && a.stok == b.stok &&
           a.dipesan == b.dipesan;
}

} // namespace

// ---- the cards' painted parts --------------------------------------------------------------

// The filled buttons of the cards ("Tambah", "Tambah Paket +"), at 40 % when disabled.
// Reachable with Tab, so a bill can be built from the keyboard; a click leaves the focus.
class TombolKartu : public TombolLukis {
public:
    TombolKartu(const QString &teks, bool ikonTambah, QWidget *induk)
        : TombolLukis(induk)
        , ikonTambah_(ikonTambah) {
        setText(teks);
        setObjectName(QStringLiteral("kartu-tambah"));
        setFont(AppTheme::font(12, 700));
        setFocusPolicy(Qt::TabFocus);
        setFixedHeight(tinggiTombolKartu);
    }

    QSize sizeHint() const override {
        // The gap of 4 after the icon is repeated in paintEvent and must stay the same there. A
        // text 50 wide asks for 24 + 18 + 50 = 92 with the icon and 74 without.
        const int tambahan = ikonTambah_ ? ukuranIkon + 4 : 0;
        return {2 * sisi + tambahan + fontMetrics().horizontalAdvance(text()), tinggiTombolKartu};
    }

protected:
    void paintEvent(QPaintEvent *) override {
        const Palet &w = palet();
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setOpacity(isEnabled() ? 1 : 0.4);
        // Pressed is tested before hovered, since a button held down by the mouse is usually under
        // the pointer as well.
        const QColor isi = isDown()    ? w.primer.darker(112)
                           : disorot() ? w.primer.lighter(110)
                                       : w.primer;
        p.setPen(Qt::NoPen);
        p.setBrush(isi);
        p.drawRoundedRect(QRectF(rect()), 10, 10);
        const int lebarTeks = fontMetrics().horizontalAdvance(text());
        const int tambahan = ikonTambah_ ? ukuranIkon + 4 : 0;
        // Icon, gap and text are centred as one group. In a button 120 wide with a text of 50, the
        // icon starts at (120 - 50 - 18) / 2 = 26 and the text at 44.
        const int kiri = (width() - lebarTeks - tambahan) / 2;
        if (ikonTambah_)
            ikon_garis::lukis(p,
                              QRectF(kiri, (height() - ukuranIkon) / 2.0, ukuranIkon, ukuranIkon),
                              w.diAtasPrimer, gambarTambah);
        p.setPen(w.diAtasPrimer);
        p.setFont(font());
        p.drawText(QRect(kiri + tambahan, 0, lebarTeks + 1, height()), Qt::AlignVCenter, text());
        lukisFokus(p, QRectF(rect()), 10);
    }

private:
    static constexpr int ukuranIkon = 14;
    static constexpr int sisi = 12;
    bool ikonTambah_;
};

// The round info button of a package card.
class TombolInfo : public TombolLukis {
public:
    explicit TombolInfo(QWidget *induk)
        : TombolLukis(induk) {
        setObjectName(QStringLiteral("kartu-info"));
        setToolTip(QStringLiteral("Lihat isi paket"));
        setFocusPolicy(Qt::TabFocus);
        setFixedSize(28, 28);
    }

protected:
    void paintEvent(QPaintEvent *) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        if (disorot()) {
            p.setPen(Qt::NoPen);
            p.setBrush(palet().latarHalaman);
            p.drawEllipse(QRectF(rect()));
        }
        ikon_garis::lukis(p, QRectF(rect()).adjusted(5, 5, -5, -5), palet().teksKedua, gambarInfo);
        lukisFokus(p, QRectF(rect()), height() / 2.0);
    }
};

// A 38-px rounded square in an accent: the initials of an entry or the package icon.
class KotakAksen : public QWidget {
public:
    explicit KotakAksen(QWidget *induk)
        : QWidget(induk) {
        setFixedSize(sisiKotak, sisiKotak);
        setFont(AppTheme::font(13, 800));
    }

    void atur(const Aksen &aksen, const QString &teks, Gambar gambar = nullptr) {
        // Unchanged values cause no repaint. Leaving out the picture resets it to null, which
        // turns a square that showed an icon back to text.
        if (aksen_ == aksen && teks_ == teks && gambar_ == gambar)
            return;
        aksen_ = aksen;
        teks_ = teks;
        gambar_ = gambar;
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(aksen_.lembut);
        p.drawRoundedRect(QRectF(rect()), 11, 11);
        // A picture takes precedence over the text; with 9 taken off each side it gets 20 of the
        // 38 pixels.
        if (gambar_) {
            ikon_garis::lukis(p, QRectF(rect()).adjusted(9, 9, -9, -9), aksen_.tua, gambar_);
            return;
        }
        p.setPen(aksen_.tua);
        p.setFont(font());
        p.drawText(rect(), Qt::AlignCenter, teks_);
    }

private:
    Aksen aksen_;
    QString teks_;
    Gambar gambar_ = nullptr;
};

// A name on at most two lines, the second cut with an ellipsis; the whole name is the
// label's text and its tooltip.
class NamaDuaBaris : public QLabel {
public:
    explicit NamaDuaBaris(QWidget *induk)
        : QLabel(induk) {
        setObjectName(QStringLiteral("kartu-nama"));
        setTextFormat(Qt::PlainText);
        AppTheme::aturTeks(this, 13, 700, palet().teks);
        // The label's own width hint would be that of the whole name, so it is ignored and a long
        // name cannot widen the card. The height stays at two lines even for a short name, which
        // keeps the rows below from shifting.
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        setFixedHeight(2 * fontMetrics().lineSpacing());
    }

    void atur(const QString &nama) {
        if (text() == nama)
            return;
        setText(nama);
        setToolTip(nama);
    }

protected:
    void paintEvent(QPaintEvent *) override {
        QPainter p(this);
        p.setPen(palette().color(QPalette::WindowText));
        p.setFont(font());
        const QFontMetrics fm = fontMetrics();
        const QString teks = text();
        QTextLayout tata(teks, font());
        QTextOption opsi;
        // Breaks inside a word only when the word alone is wider than the line, so a long unbroken
        // name still fills both lines.
        opsi.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        tata.setTextOption(opsi);
        tata.beginLayout();
        QTextLine pertama = tata.createLine();
        if (!pertama.isValid()) {
            tata.endLayout();
            return;
        }
        // The width must be set before the next line is created, because that decides where the
        // first line ends and the second starts.
        pertama.setLineWidth(width());
        // Only the start of this line is used. Everything from there on is elided as one string,
        // so the ellipsis also stands for text that would have needed a third line.
        const QTextLine kedua = tata.createLine();
        tata.endLayout();
        // With no second line the start equals the text's length, and the second drawing is
        // skipped. If the first line takes 18 of 30 characters, the second is drawn from index 18.
        const int awalKedua = kedua.isValid() ? kedua.textStart() : teks.size();
        p.drawText(QPoint(0, fm.ascent()),
                   teks.left(pertama.textStart() + pertama.textLength()).trimmed());
        if (awalKedua < teks.size())
            p.drawText(QPoint(0, fm.lineSpacing() + fm.ascent()),
                       fm.elidedText(teks.mid(awalKedua).trimmed(), Qt::ElideRight, width()));
    }
};

// ---- the cards -----------------------------------------------------------------------------

void aturWarnaTeks(QWidget *w, const QColor &warna) {
    // WindowText answers for both roles because they are set together below; an unchanged colour
    // skips the palette change and the repaint it brings.
    if (w->palette().color(QPalette::WindowText) == warna)
        return;
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, warna);
    p.setColor(QPalette::Text, warna);
    w->setPalette(p);
}

KartuItem::KartuItem(std::function<void(const ItemKatalog &)> tambah, QWidget *induk)
    : QWidget(induk)
    , inisial_(new KotakAksen(this))
    , nama_(new NamaDuaBaris(this))
    , stok_(label({}, 11.5, 500, palet().teksRedup, this, QStringLiteral("kartu-stok")))
    , jumlah_(new lencana::Lencana({}, Aksen::merah(), this))
    , harga_(label({}, 14, 800, palet().teks, this, QStringLiteral("kartu-harga")))
    , tambah_(new TombolKartu(QStringLiteral("Tambah"), true, this)) {
    setObjectName(QStringLiteral("katalog-kartu-item"));
    setFixedHeight(tinggiItem);
    jumlah_->setObjectName(QStringLiteral("kartu-jumlah"));
    jumlah_->hide();
    auto *tata = new QVBoxLayout(this);
    tata->setContentsMargins(12, 10, 12, 10);
    tata->setSpacing(4);
    auto *atas = new QHBoxLayout;
    atas->setSpacing(10);
    atas->addWidget(inisial_, 0, Qt::AlignTop);
    auto *teks = new QVBoxLayout;
    teks->setSpacing(0);
    teks->addWidget(nama_);
    teks->addWidget(stok_);
    atas->addLayout(teks, 1);
    atas->addWidget(jumlah_, 0, Qt::AlignTop);
    tata->addLayout(atas);
    tata->addStretch(1);
    auto *bawah = new QHBoxLayout;
    bawah->setSpacing(8);
    bawah->addWidget(harga_, 1);
    bawah->addWidget(tambah_);
    tata->addLayout(bawah);
    // The entry is read at the moment of the click, so the callback receives what atur stored
    // last, not what the card held when it was connected.
    connect(tambah_, &QAbstractButton::clicked, this, [this, tambah] { tambah(entri_); });
}

void KartuItem::atur(const ItemKatalog &entri, double diNota, bool terkunci) {
    // The comparison needs the old entry, so it comes before the copy below. The ada_ flag forces
    // the first fill, even when the first entry looks the same as the empty one.
    if (!tampilSama(entri, entri_) || !ada_) {
        aksen_ = Aksen::untuk(entri.nama);
        inisial_->atur(aksen_, lencana::inisial(entri.nama));
        nama_->atur(entri.nama);
        const BarisStok stok = barisStok(entri);
        stok_->setText(stok.teks);
        aturWarnaTeks(stok_, warnaStok(stok.nada));
        harga_->setText(teksHarga(entri.harga));
        aturWarnaTeks(harga_, entri.harga < 1 ? palet().petunjuk : palet().teks);
        jumlah_->aturAksen(aksen_);
        update();
    }
    // Copied even when nothing visible changed, so that a click passes on the entry's other fields
    // as they are now.
    entri_ = entri;
    ada_ = true;
    // Kept apart from the entry's check, as the quantity can change while the entry stays the
    // same. Going from 0 to 2 shows the badge, and the update lets paintEvent swap the thin border
    // for the accent one.
    if (diNota != diNota_) {
        diNota_ = diNota;
        jumlah_->setVisible(diNota > 0);
        jumlah_->setText(frt::qtyTeks(diNota));
        update();
    }
    // Set on every call, outside both checks, because the lock can change while entry and quantity
    // do not.
    tambah_->setEnabled(bisaTambah(entri, diNota, terkunci));
}

void KartuItem::paintEvent(QPaintEvent *) {
    if (diNota_ > 0)
        lukisKartu(this, aksen_.utama, 1.5);
    else
        lukisKartu(this, palet().garisHalus, 1);
}

KartuPaket::KartuPaket(std::function<void(const PaketKatalog &)> info,
                       std::function<void(const PaketKatalog &)> tambah, QWidget *induk)
    : QWidget(induk)
    , ikon_(new KotakAksen(this))
    , nama_(new NamaDuaBaris(this))
    , kode_(label({}, 11.5, 500, palet().teksRedup, this, QStringLiteral("kartu-kode")))
    , harga_(label({}, 14, 800, palet().teks, this, QStringLiteral("kartu-harga")))
    , tambah_(new TombolKartu(QStringLiteral("Tambah Paket +"), false, this)) {
    setObjectName(QStringLiteral("katalog-kartu-paket"));
    setFixedHeight(tinggiPaket);
    // Set once here, since atur never touches the icon; the empty text is not drawn when a picture
    // is given.
    ikon_->atur(Aksen::ungu(), {}, gambarKotak);
    auto *tombolInfo = new TombolInfo(this);
    auto *tata = new QVBoxLayout(this);
    tata->setContentsMargins(12, 9, 12, 10);
    tata->setSpacing(4);
    auto *atas = new QHBoxLayout;
    atas->setSpacing(10);
    atas->addWidget(ikon_, 0, Qt::AlignTop);
    auto *teks = new QVBoxLayout;
    teks->setSpacing(0);
    teks->addWidget(nama_);
    teks->addWidget(kode_);
    atas->addLayout(teks, 1);
    atas->addWidget(tombolInfo, 0, Qt::AlignTop);
    tata->addLayout(atas);
    tata->addStretch(1);
    auto *baris = new QHBoxLayout;
    baris->setSpacing(8);
    baris->addWidget(harga_);
    // The variable has the same name as the namespace, which still resolves here because only
    // namespaces and types are considered before "::".
    auto *lencana = new lencana::Lencana(QStringLiteral("Paket"), Aksen::ungu(), this);
    lencana->setObjectName(QStringLiteral("kartu-lencana"));
    baris->addWidget(lencana);
    baris->addStretch(1);
    tata->addLayout(baris);
    tata->addWidget(tambah_);
    connect(tombolInfo, &QAbstractButton::clicked, this, [this, info] { info(paket_); });
    connect(tambah_, &QAbstractButton::clicked, this, [this, tambah] { tambah(paket_); });
}

// Refills the card on each call without comparing first. The lock disables only the add button, so
// the package's contents can still be looked up.
void KartuPaket::atur(const PaketKatalog &paket, bool terkunci) {
    paket_ = paket;
    nama_->atur(paket.nama);
    kode_->setText(QStringLiteral("%1 · %2 item")
                       .arg(kodeAtauPaket(paket.kode), format::angka(paket.jumlahItem)));
    harga_->setText(format::rupiah(paket.harga));
    tambah_->setEnabled(!terkunci);
}

void KartuPaket::paintEvent(QPaintEvent *) {
    lukisKartu(this, palet().garisHalus, 1);
}

} // namespace kartu_katalog
