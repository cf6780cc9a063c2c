#include "screens/riwayat/tabel_riwayat.h"

#include "data/api/riwayat_api.h"
#include "screens/lencana.h"
#include "theme/app_theme.h"
#include "utils/format.h"
#include "widgets/rakit.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <utility>

namespace tabel_riwayat {

namespace {

using lencana::Lencana;
using rakit::palet;

constexpr int lebarTabel = 860;

// The columns of the table: title, width, and the width it gives way to when the detail
// panel leaves the table too little room (the time and the line count are short, the badge
// and the code have room to spare); 0 takes the rest.
struct Kolom {
    QString judul;
    int lebar;
    int lebarSempit;
};
const QList<Kolom> kolomTabel{
    {QStringLiteral("NOTA"), 120, 110},       {QStringLiteral("JAM"), 60, 48},
    {QStringLiteral("PELANGGAN / WO"), 0, 0}, {QStringLiteral("ITEM"), 60, 40},
    {QStringLiteral("BAYAR"), 90, 90},        {QStringLiteral("STATUS"), 100, 90},
    {QStringLiteral("TOTAL"), 120, 110}};

// The payment caption in the width of its column: the method's label to its first blank
// ("Tunai", "QRIS", "Kartu", "Transfer", "Tempo/piutang"), "Uang muka" for a sale paid from
// deposits alone, "DP + Tunai" for deposits and a method.
QString bayarSingkat(const Transaksi &t) {
    if (t.pembayaran.lunasDariUangMuka)
        return t.labelBayar();
    const MetodeBayar m = t.pembayaran.metode;
    const QString metode = kasir::labelMetode(m).section(QLatin1Char(' '), 0, 0);
    if (t.uangMuka < 1)
        return metode;
    return QStringLiteral("DP + ") + (m == MetodeBayar::tempo ? QStringLiteral("Tempo") : metode);
}

// The table's insets and the gap between its columns, in the header and in every row.
constexpr int tepiSisi = 16;
constexpr int tepiAtas = 10;
constexpr int jarakKolom = 8;
// The customer's title, "PELANGGAN / WO", whole.
constexpr int lebarMinimumPelanggan = 100;
// What the customer's column keeps before the code's takes more of it.
constexpr int lebarLegaPelanggan = 200;

// The width a long code of the server's ("INV-261217-000123") takes on one line.
int lebarKodePanjang() {
    return QFontMetrics(AppTheme::font(12.5, 700))
        .horizontalAdvance(QStringLiteral("INV-000000-000000"));
}

// The width of every column but the customer's, with the insets and gaps.
int lebarTetap(bool sempit) {
    int lebar = 2 * tepiSisi + jarakKolom * static_cast<int>(kolomTabel.size() - 1);
    for (const Kolom &k : kolomTabel)
        lebar += sempit ? k.lebarSempit : k.lebar;
    return lebar;
}

// The columns of a table row `lebar` wide, `tinggi` high inside its insets: the narrow
// widths only where the customer's column would get less than its least; where it has room
// to spare, the code's column grows to hold a long code on one line.
QList<QRect> kotakKolom(int lebar, int tinggi) {
    const bool sempit = lebar - lebarTetap(false) < lebarMinimumPelanggan;
    int pelanggan = std::max(lebarMinimumPelanggan, lebar - lebarTetap(sempit));
    const Kolom &nota = kolomTabel.first();
    const int lebarNota = sempit ? nota.lebarSempit : nota.lebar;
    const int tambahNota =
        std::clamp(pelanggan - lebarLegaPelanggan, 0, std::max(0, lebarKodePanjang() - lebarNota));
    pelanggan -= tambahNota;
    QList<QRect> kotak;
    int x = tepiSisi;
    for (const Kolom &k : kolomTabel) {
        const int w = &k == &nota    ? lebarNota + tambahNota
                      : k.lebar == 0 ? pelanggan
                      : sempit       ? k.lebarSempit
                                     : k.lebar;
        kotak.append(QRect(x, tepiAtas, w, tinggi));
        x += w + jarakKolom;
    }
    return kotak;
}

} // namespace

int lebarTabelTerkecil() {
    return lebarTetap(true) + lebarMinimumPelanggan;
}

void tempatkan(QWidget *w, const QRect &r) {
    const auto *label = qobject_cast<const QLabel *>(w);
    if (label && label->wordWrap()) {
        w->setGeometry(r);
        return;
    }
    w->setFixedSize(r.size());
    w->move(r.topLeft());
}

QString labelStatus(const Transaksi &t) {
    if (riwayat_api::basi(t.kode))
        return QStringLiteral("Belum pasti");
    if (t.status == StatusTransaksi::batal)
        return QStringLiteral("Dibatalkan");
    return t.retur.isEmpty() ? QStringLiteral("Lunas") : QStringLiteral("Ada retur");
}

const Aksen &aksenStatus(const Transaksi &t) {
    if (riwayat_api::basi(t.kode))
        return Aksen::jingga();
    if (t.status == StatusTransaksi::batal)
        return Aksen::merah();
    return t.retur.isEmpty() ? Aksen::hijau() : Aksen::kuning();
}

void aturStatus(Lencana *lencana, const Aksen *&aksen, const Transaksi &t) {
    lencana->setText(labelStatus(t));
    if (const Aksen &a = aksenStatus(t); &a != aksen) {
        aksen = &a;
        lencana->aturAksen(a);
    }
}

BarisTabel::BarisTabel(std::function<void(const QString &)> pilih, QWidget *induk)
    : QWidget(induk)
    , pilih_(std::move(pilih)) {
    setCursor(Qt::PointingHandCursor);
    kode_ = rakit::label({}, 12.5, 700, palet().teks, this, QStringLiteral("kode"));
    pelanggan_ = rakit::label({}, 12.5, 600, palet().teks, this, QStringLiteral("pelanggan"));
    item_ = rakit::label({}, 12.5, 500, palet().teksKedua, this, QStringLiteral("item"));
    // Smaller, so that "Tempo/piutang" fits its column.
    bayar_ = rakit::label({}, 11.5, 500, palet().teksKedua, this, QStringLiteral("bayar"));
    status_ = new Lencana({}, *aksen_, this);
    status_->setObjectName(QStringLiteral("status"));
    total_ = rakit::label({}, 12.5, 700, palet().teks, this, QStringLiteral("total"));
    total_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    jam_.setTextFormat(Qt::PlainText);
    // The heights the labels would ask for: one line of their font each.
    tinggiPelanggan_ = pelanggan_->fontMetrics().height();
    tinggiLencana_ = status_->fontMetrics().height() + status_->contentsMargins().top() +
                     status_->contentsMargins().bottom();
    tinggiIsi_ =
        std::max({kode_->fontMetrics().height(), tinggiPelanggan_, tinggiLencana_, tinggiJam_});
    setFixedHeight(tinggiIsi_ + 2 * tepiAtas);
}

void BarisTabel::segarkanStatus() {
    if (isi_)
        aturStatus(status_, aksen_, *isi_);
}

void BarisTabel::atur(const Transaksi &t) {
    const QString nama = QStringLiteral("baris-") + t.kode;
    if (objectName() != nama)
        setObjectName(nama);
    if (isi_ == t)
        return;
    isi_ = t;
    const bool batal = t.status == StatusTransaksi::batal;
    if (kode_->font().strikeOut() != batal) {
        QFont f = kode_->font();
        f.setStrikeOut(batal);
        kode_->setFont(f);
    }
    jam_.setText(format::jam(t.waktu));
    pelanggan_->setText(t.pelanggan.value_or(QStringLiteral("Pelanggan umum")));
    item_->setText(QString::number(t.items.size()));
    bayar_->setText(bayarSingkat(t));
    aturStatus(status_, aksen_, t);
    total_->setText(format::rupiah(t.total.total));
    aturWo(t.kodeWo);
    update();
}

void BarisTabel::aturDipilih(bool dipilih) {
    if (std::exchange(dipilih_, dipilih) != dipilih)
        update();
}

QSize BarisTabel::sizeHint() const {
    return {lebarTabel, height()};
}

void BarisTabel::paintEvent(QPaintEvent *) {
    QPainter p(this);
    if (dipilih_)
        p.fillRect(rect(), denganAlfa(palet().primer, 0.07));
    p.fillRect(QRect(0, height() - 1, width(), 1), palet().garisLembut);
    p.setFont(fontJam_);
    p.setPen(palet().teksKedua);
    p.drawStaticText(kolomJam_.left(), kolomJam_.top() + (kolomJam_.height() - tinggiJam_) / 2,
                     jam_);
}

void BarisTabel::mousePressEvent(QMouseEvent *e) {
    // The click selects what the row shows now; the screen rebuilds later.
    if (e->button() == Qt::LeftButton && isi_)
        pilih_(isi_->kode);
    QWidget::mousePressEvent(e);
}

void BarisTabel::aturWo(const std::optional<QString> &wo) {
    if (wo && !wo_)
        wo_ = rakit::label({}, 11, 500, palet().teksRedup, this, QStringLiteral("wo"));
    if (wo_) {
        wo_->setText(wo.value_or(QString()));
        wo_->setVisible(wo.has_value());
    }
    if (tinggiPerlu() + 2 * tepiAtas != height())
        setFixedHeight(tinggiPerlu() + 2 * tepiAtas);
    else
        tata();
}

int BarisTabel::tinggiPerlu() const {
    int isi = tinggiIsi_;
    // The customer's column holds the customer over the work order.
    if (wo_ && !wo_->isHidden())
        isi = std::max(isi, tinggiPelanggan_ + 1 + wo_->fontMetrics().height());
    if (kodeDuaBaris_)
        isi = std::max(isi, 2 * kode_->fontMetrics().height());
    return isi;
}

void BarisTabel::tata() {
    // Whether the code takes two lines follows the width alone, so the height it asks
    // cannot swing it back.
    const QRect kolomKode = kotakKolom(width(), 0).at(0);
    const QString kode = isi_ ? isi_->kode : QString();
    const auto potong = kode.lastIndexOf(QLatin1Char('-')) + 1;
    kodeDuaBaris_ = potong > 0 && kode_->fontMetrics().horizontalAdvance(kode) > kolomKode.width();
    const QString teksKode =
        kodeDuaBaris_ ? kode.left(potong) + QLatin1Char('\n') + kode.mid(potong) : kode;
    if (kode_->text() != teksKode)
        kode_->setText(teksKode);
    if (tinggiPerlu() + 2 * tepiAtas != height())
        setFixedHeight(tinggiPerlu() + 2 * tepiAtas);
    const int tinggi = height() - 2 * tepiAtas;
    const QList<QRect> kolom = kotakKolom(width(), tinggi);
    const int pelanggan = kolom.at(2).width();
    tempatkan(kode_, kolom.at(0));
    kolomJam_ = kolom.at(1);
    const QRect kolomPelanggan = kolom.at(2);
    if (wo_ && !wo_->isHidden()) {
        const int tinggiWo = wo_->fontMetrics().height();
        const int atas = kolomPelanggan.top() + (tinggi - tinggiPelanggan_ - 1 - tinggiWo) / 2;
        tempatkan(pelanggan_, {kolomPelanggan.left(), atas, pelanggan, tinggiPelanggan_});
        tempatkan(wo_, {kolomPelanggan.left(), atas + tinggiPelanggan_ + 1, pelanggan, tinggiWo});
    } else {
        tempatkan(pelanggan_, kolomPelanggan);
    }
    tempatkan(item_, kolom.at(3));
    tempatkan(bayar_, kolom.at(4));
    const QRect kolomStatus = kolom.at(5);
    tempatkan(status_, {kolomStatus.left(), kolomStatus.top() + (tinggi - tinggiLencana_) / 2,
                        kolomStatus.width(), tinggiLencana_});
    tempatkan(total_, kolom.at(6));
}

KepalaTabel::KepalaTabel(QWidget *induk)
    : QWidget(induk) {
    setObjectName(QStringLiteral("kepala-tabel"));
    for (const Kolom &k : kolomTabel)
        judul_.append(rakit::label(k.judul, 11, 800, palet().teksRedup, this));
    judul_.last()->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setFixedHeight(judul_.first()->fontMetrics().height() + 2 * tepiAtas);
    setMinimumWidth(lebarTabelTerkecil());
}

QSize KepalaTabel::sizeHint() const {
    return {lebarTabel, height()};
}

void KepalaTabel::resizeEvent(QResizeEvent *) {
    const QList<QRect> kolom = kotakKolom(width(), height() - 2 * tepiAtas);
    for (qsizetype i = 0; i < judul_.size(); ++i)
        tempatkan(judul_.at(i), kolom.at(i));
}

} // namespace tabel_riwayat
