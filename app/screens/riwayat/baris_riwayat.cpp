#include "screens/riwayat/baris_riwayat.h"

#include "screens/bagian_layar.h"
#include "theme/aksen.h"
#include "theme/app_theme.h"
#include "widgets/rakit.h"

#include <QFontMetrics>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QStyle>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>

namespace baris_riwayat {

namespace {

using rakit::palet;

// The same for measuring, from the top and the left as the label measures: placed in the
// large measuring box, a text's fractional offset would round its size up.
int benderaUkur(const QString &teks, bool bungkus) {
    return benderaTeks(teks, bungkus, Qt::AlignLeft | Qt::AlignTop);
}

} // namespace

int benderaTeks(const QString &teks, bool bungkus, Qt::Alignment rata) {
    const bool kiriKeKanan = !teks.isRightToLeft();
    return int(QStyle::visualAlignment(kiriKeKanan ? Qt::LeftToRight : Qt::RightToLeft, rata)) |
           Qt::TextExpandTabs | (bungkus ? Qt::TextWordWrap : 0) |
           (kiriKeKanan ? Qt::TextForceLeftToRight : Qt::TextForceRightToLeft);
}

TeksBungkus::TeksBungkus(QString teks, QFont font)
    : teks_(std::move(teks))
    , font_(std::move(font))
    , sebaris_(ukurTeks(font_, teks_, false)) {}

int TeksBungkus::tinggi(int lebar) const {
    if (lebar >= sebaris_.width())
        return sebaris_.height();
    return ingat_.untuk(lebar, [this](int l) {
        return ukurTeks(font_, teks_, true, QRect(0, 0, l, 2000)).height();
    });
}

QSize ukurTeks(const QFont &font, const QString &teks, bool bungkus, QRect kotak) {
    return QFontMetrics(font).boundingRect(kotak, benderaUkur(teks, bungkus), teks).size();
}

void bersihkanLatar(QScrollArea *gulir, QWidget *isi) {
    gulir->viewport()->setAutoFillBackground(false);
    isi->setAutoFillBackground(false);
    gulir->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
}

QWidget *kotakAksen(const QString &teks, const Aksen &aksen, const QString &nama, QWidget *induk) {
    auto *kotak = new bagian_layar::Kotak(aksen.lembut, aksen.utama, induk);
    kotak->setObjectName(nama);
    auto *tata = new QVBoxLayout(kotak);
    tata->setContentsMargins(12, 10, 12, 10);
    auto *label = rakit::label(teks, 12.5, 600, aksen.tua, kotak, QStringLiteral("teks"));
    label->setWordWrap(true);
    tata->addWidget(label);
    return kotak;
}

namespace {

constexpr int tepiBaris = 2;   // above and below a label-value row's texts
constexpr int jarakBaris = 12; // between its label and its value

} // namespace

Baris::Baris(const QString &label, const QString &nilai, bool tebal, QColor warna, QWidget *induk)
    : QWidget(induk)
    , label_(label, AppTheme::font(tebal ? 13.5 : 12.5, tebal ? 800 : 500))
    , fontNilai_(AppTheme::font(tebal ? 15 : 12.5, tebal ? 800 : 600))
    , warnaLabel_(warna.isValid() ? warna : palet().teksKedua)
    , warnaNilai_(warna.isValid() ? warna : palet().teks) {
    setAccessibleName(label);
    aturNilai(nilai);
}

// As a label's new text does, an equal one changes nothing.
void Baris::atur(const QString &label, const QString &nilai) {
    if (label == label_.teks() && nilai == nilai_)
        return;
    if (label != label_.teks()) {
        label_ = TeksBungkus(label, label_.font());
        setAccessibleName(label);
    }
    if (nilai != nilai_)
        aturNilai(nilai);
    updateGeometry();
    update();
}

void Baris::aturNilai(const QString &nilai) {
    nilai_ = nilai;
    ukuranNilai_ = ukurTeks(fontNilai_, nilai_, false);
    setAccessibleDescription(nilai_);
}

// What the value, at its own width, leaves the label.
int Baris::lebarLabel(int lebar) const {
    return std::max(0, lebar - jarakBaris - ukuranNilai_.width());
}

int Baris::heightForWidth(int lebar) const {
    return std::max(label_.tinggi(lebarLabel(lebar)), ukuranNilai_.height()) + 2 * tepiBaris;
}

// The label asks for at most about 40 characters beside the value, as a wrapped label does.
QSize Baris::sizeHint() const {
    const int label =
        std::min(label_.sebaris().width(), QFontMetrics(label_.font()).averageCharWidth() * 40);
    const int lebar = label + jarakBaris + ukuranNilai_.width();
    return {lebar, heightForWidth(lebar)};
}

QSize Baris::minimumSizeHint() const {
    return {jarakBaris + ukuranNilai_.width(),
            std::max(label_.sebaris().height(), ukuranNilai_.height()) + 2 * tepiBaris};
}

// The label centred in the row's height, the value at its top right.
void Baris::paintEvent(QPaintEvent *) {
    QPainter p(this);
    p.setFont(label_.font());
    p.setPen(warnaLabel_);
    p.drawText(QRect(0, tepiBaris, lebarLabel(width()), height() - 2 * tepiBaris),
               benderaTeks(label_.teks(), true), label_.teks());
    p.setFont(fontNilai_);
    p.setPen(warnaNilai_);
    p.drawText(QRect(QPoint(width() - ukuranNilai_.width(), tepiBaris), ukuranNilai_),
               benderaTeks(nilai_, false, Qt::AlignRight | Qt::AlignTop), nilai_);
}

namespace {

// Around a titled card's content, and its title's place above it.
constexpr QMargins tepiKartu{14, 12, 14, 12};
constexpr int jarakJudul = 8; // between the title and the content

QFont fontJudul() {
    return AppTheme::font(13, 800);
}

} // namespace

KartuJudul::KartuJudul(const QString &judul, QWidget *induk)
    : QWidget(induk) {
    isi_ = new QVBoxLayout(this);
    isi_->setSpacing(6);
    aturJudul(judul);
}

// As a label's new text does, an equal one changes nothing.
void KartuJudul::aturJudul(const QString &judul) {
    if (judul == judul_ && ukuranJudul_.isValid())
        return;
    judul_ = judul;
    setAccessibleName(judul_);
    ukuranJudul_ = ukurTeks(fontJudul(), judul_, false);
    isi_->setContentsMargins(tepiKartu + QMargins(0, ukuranJudul_.height() + jarakJudul, 0, 0));
    updateGeometry();
    update();
}

QSize KartuJudul::sizeHint() const {
    return QWidget::sizeHint().expandedTo(
        {ukuranJudul_.width() + tepiKartu.left() + tepiKartu.right(), 0});
}

QSize KartuJudul::minimumSizeHint() const {
    return QWidget::minimumSizeHint().expandedTo(
        {ukuranJudul_.width() + tepiKartu.left() + tepiKartu.right(), 0});
}

void KartuJudul::paintEvent(QPaintEvent *) {
    QPainter p(this);
    rakit::lukisKotak(p, QRectF(rect()), palet().permukaan, palet().garisHalus, 14);
    p.setFont(fontJudul());
    p.setPen(palet().teks);
    p.drawText(QRect(tepiKartu.left(), tepiKartu.top(),
                     width() - tepiKartu.left() - tepiKartu.right(), ukuranJudul_.height()),
               benderaTeks(judul_, false), judul_);
}

} // namespace baris_riwayat
