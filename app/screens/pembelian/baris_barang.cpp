/*
 * Turns a purchase line into three strings and paints them as one row, and draws the hairlines of
 * the box that lists such rows. teksBaris formats the strings and the row's constructor shapes
 * them; sizeHint and paintEvent then work from the same shaped sizes, so the space asked for fits
 * what is painted. The remove button is optional, and its room enters both through lebarHapus.
 */
#include "screens/pembelian/baris_barang.h"

#include "theme/app_theme.h"
#include "utils/format.h"
#include "widgets/rakit.h"

#include <QLayout>
#include <QPainter>
#include <QResizeEvent>
#include <algorithm>

namespace baris_barang {

namespace {

using rakit::palet;

// The gaps of a line row: its margins, and the space between its columns.
constexpr int kiriBaris = 14;
constexpr int kananBaris = 8;
constexpr int jarakKolom = 6;

} // namespace

// ---- KotakDaftar ----------------------------------------------------------------------------

KotakDaftar::KotakDaftar(QWidget *induk)
    : Kotak(palet().permukaan, palet().garisLembut, induk) {}

void KotakDaftar::paintEvent(QPaintEvent *e) {
    Kotak::paintEvent(e);
    QPainter p(this);
    // Starts at 1 so that nothing is drawn above the first row. Each rule takes the pixel just
    // above its row, inset by one at both sides to spare the border, and a hidden row gets none.
    // The layout must be set before the first paint.
    for (int i = 1; i < layout()->count(); ++i)
        if (const QWidget *w = layout()->itemAt(i)->widget(); w && !w->isHidden())
            p.fillRect(QRect(1, w->y() - 1, width() - 2, 1), palet().garisLembut);
}

// ---- TeksBaris ------------------------------------------------------------------------------

TeksBaris teksBaris(const BarisBelanja &b) {
    // With quantity 3 and unit "pcs" this starts "3 pcs × "; without a unit it starts "3 × ".
    QString rinci = QString::number(b.qty) + (b.satuan.isEmpty() ? QString() : u' ' + b.satuan) +
                    QStringLiteral(" × ") + format::rupiah(b.hargaBeli);
    if (!b.idPart)
        rinci += QStringLiteral(" · non-katalog");
    const std::optional<qint64> jumlah = b.jumlah();
    return {b.nama, rinci, jumlah ? format::rupiah(*jumlah) : bagian_pembelian::teksTerlaluBesar};
}

// ---- BarisBarang ----------------------------------------------------------------------------

template <typename Dasar>
BarisBarang<Dasar>::BarisBarang(const TeksBaris &teks, QWidget *induk)
    : Dasar(induk)
    , nama_(teks.nama, AppTheme::font(13, 700))
    , rinci_(teks.rinci, AppTheme::font(11.5, 500))
    , jumlah_(teks.jumlah, AppTheme::font(13.5, 800)) {
    this->setAccessibleName(teks.nama);
    this->setAccessibleDescription(teks.rinci + QStringLiteral(" = ") + teks.jumlah);
}

template <typename Dasar> QSize BarisBarang<Dasar>::sizeHint() const {
    const int kiri = qMax(nama_.ukuran().width(), rinci_.ukuran().width());
    // The tallest of the two text lines, the amount and the button decides, so a row with a button
    // is at least 30 + 18 = 48 high.
    const int tinggi = std::max({nama_.ukuran().height() + 2 + rinci_.ukuran().height(),
                                 jumlah_.ukuran().height(), hapus_ ? sisiHapus : 0});
    return {kiriBaris + kiri + jarakKolom + jumlah_.ukuran().width() + lebarHapus() + kananBaris,
            2 * jarakBaris + tinggi};
}

template <typename Dasar> void BarisBarang<Dasar>::resizeEvent(QResizeEvent *e) {
    Dasar::resizeEvent(e);
    // Centres the button between the margins: in a row 60 high the content is 42, so y is 9 + (42
    // - 30) / 2 = 15.
    if (hapus_)
        hapus_->move(this->width() - kananBaris - sisiHapus,
                     jarakBaris + (tinggiIsi() - sisiHapus) / 2);
}

template <typename Dasar> void BarisBarang<Dasar>::paintEvent(QPaintEvent *e) {
    Dasar::paintEvent(e);
    const int lebarJumlah = jumlah_.ukuran().width();
    const int xJumlah = this->width() - kananBaris - lebarHapus() - lebarJumlah;
    // The left texts get what remains: at width 400 with a button and an amount 90 wide, the
    // amount starts at 266 and the texts get 246.
    const int lebarKiri = xJumlah - jarakKolom - kiriBaris;
    const int tinggiNama = nama_.ukuran().height();
    QPainter p(this);
    nama_.lukis(p, {kiriBaris, jarakBaris, lebarKiri, tinggiNama}, palet().teks);
    rinci_.lukis(p, {kiriBaris, jarakBaris + tinggiNama + 2, lebarKiri, rinci_.ukuran().height()},
                 palet().teksRedup);
    jumlah_.lukis(p, {xJumlah, jarakBaris, lebarJumlah, tinggiIsi()}, palet().teks);
}

template <typename Dasar> int BarisBarang<Dasar>::lebarHapus() const {
    return hapus_ ? jarakKolom + sisiHapus : 0;
}

// The member bodies are in this source alone, so another base class needs its own instantiation
// here and an extern line in the header.
template class BarisBarang<QWidget>;
template class BarisBarang<bagian_pembelian::BarisKlik>;

} // namespace baris_barang
