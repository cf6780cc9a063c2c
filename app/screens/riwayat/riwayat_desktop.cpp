#include "screens/riwayat/riwayat_desktop.h"

#include "data/pesan_galat.h"
#include "data/riwayat_api.h"
#include "data/sesi.h"
#include "screens/bagian_layar.h"
#include "screens/bagian_shell.h"
#include "screens/kasir/dialog_kasir.h"
#include "screens/kasir/kasir_desktop.h"
#include "screens/kasir/pembayaran_dialog.h"
#include "screens/riwayat/dialog_riwayat.h"
#include "services/api_galat.h"
#include "services/dokumen_a4.h"
#include "services/layanan.h"
#include "services/pencetak.h"
#include "services/pengaturan_cetak.h"
#include "services/struk.h"
#include "theme/aksen.h"
#include "theme/app_theme.h"
#include "utils/format.h"
#include "utils/frt.h"
#include "utils/tugas.h"
#include "widgets/dialog_standar.h"
#include "widgets/footer_halaman.h"
#include "widgets/frame_pertama.h"
#include "widgets/ikut_koneksi.h"
#include "widgets/kendali.h"
#include "widgets/kolam_baris.h"
#include "widgets/kolom_cari.h"
#include "widgets/notis.h"
#include "widgets/rakit.h"

#include <QCalendarWidget>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStaticText>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>

namespace {

using kasir_desktop::Lencana;
using rakit::tombol;

constexpr std::chrono::seconds periodeMuat{60};
constexpr std::chrono::milliseconds tundaCari{400};
constexpr int lebarPanel = 400;
constexpr int lebarPanelSempit = 340;
constexpr int jarakPanel = 16;
constexpr int lebarTabel = 860;
constexpr int batasHari = 730;

const QList<FilterRiwayat> semuaFilter{
    FilterRiwayat::semua,    FilterRiwayat::tunai, FilterRiwayat::qris, FilterRiwayat::kartu,
    FilterRiwayat::transfer, FilterRiwayat::tempo, FilterRiwayat::batal};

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

using rakit::palet;

// "Today" follows the API client's clock, as the range the loader asks for does.
QDate hariIni() {
    const ApiKlien *klien = layanan::api();
    return (klien ? klien->sekarang() : QDateTime::currentDateTime()).date();
}

QString tanggal(const QDate &d) {
    return format::tanggalPendek(d.startOfDay());
}

QString labelRentang(const RentangRiwayat &r) {
    if (r.dari != r.sampai)
        return tanggal(r.dari) + QStringLiteral(" – ") + tanggal(r.sampai);
    return (riwayat_api::riwayatHariIni() ? QStringLiteral("Hari ini · ")
                                          : QStringLiteral("Tanggal · ")) +
           tanggal(r.dari);
}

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

// ---- the table ------------------------------------------------------------------------------

// The table's insets and the gap between its columns, in the header and in every row.
constexpr int tepiSisi = 16;
constexpr int tepiAtas = 10;
constexpr int jarakKolom = 8;
// The customer's title, "PELANGGAN / WO", whole.
constexpr int lebarMinimumPelanggan = 100;

// The width of every column but the customer's, with the insets and gaps.
int lebarTetap(bool sempit) {
    int lebar = 2 * tepiSisi + jarakKolom * static_cast<int>(kolomTabel.size() - 1);
    for (const Kolom &k : kolomTabel)
        lebar += sempit ? k.lebarSempit : k.lebar;
    return lebar;
}

// The least width of the table: every column whole, with the narrow widths.
int lebarTabelTerkecil() {
    return lebarTetap(true) + lebarMinimumPelanggan;
}

// The columns of a table row `lebar` wide, `tinggi` high inside its insets: the narrow
// widths only where the customer's column would get less than its least.
QList<QRect> kotakKolom(int lebar, int tinggi) {
    const bool sempit = lebar - lebarTetap(false) < lebarMinimumPelanggan;
    const int pelanggan = std::max(lebarMinimumPelanggan, lebar - lebarTetap(sempit));
    QList<QRect> kotak;
    int x = tepiSisi;
    for (const Kolom &k : kolomTabel) {
        const int w = k.lebar == 0 ? pelanggan : sempit ? k.lebarSempit : k.lebar;
        kotak.append(QRect(x, tepiAtas, w, tinggi));
        x += w + jarakKolom;
    }
    return kotak;
}

// Places `w` at `r` with that size fixed: a new text in a fixed-size label asks no
// layout pass of its row. A wrapping text is only placed: a label answers a height for a
// width of at least its least size, so the height it was given at one width would become the
// least it asks at every other.
void tempatkan(QWidget *w, const QRect &r) {
    const auto *label = qobject_cast<const QLabel *>(w);
    if (label && label->wordWrap()) {
        w->setGeometry(r);
        return;
    }
    w->setFixedSize(r.size());
    w->move(r.topLeft());
}

// Shows `n` rows of `kolam`, whose rows lie in `wadah`. A row shown inside a visible
// widget lays out every layout above it there and then, once per row; rows shown while
// `wadah` is hidden cost one pass when it shows again.
template <typename T, typename Buat, typename Atur>
void isiKolam(KolamBaris<T> &kolam, QWidget *wadah, qsizetype n, Buat buat, Atur atur) {
    const bool tutup = wadah->isVisible() && n > kolam.tampil().size();
    if (tutup)
        wadah->hide();
    kolam.tampilkan(n, buat, atur);
    if (tutup)
        wadah->show();
}

// The status badge of `t` on `lencana`; `aksen`, the accent it shows, is set again only
// when it changes, since a new accent sets the badge's font and palette.
void aturStatus(Lencana *lencana, const Aksen *&aksen, const Transaksi &t) {
    lencana->setText(riwayat_desktop::labelStatus(t));
    if (const Aksen &a = riwayat_desktop::aksenStatus(t); &a != aksen) {
        aksen = &a;
        lencana->aturAksen(a);
    }
}

} // namespace

namespace riwayat_desktop {

// One row of the table, kept from fill to fill: `atur` gives it a sale. The row places
// its parts itself: every column but the customer's has a fixed width, so new texts
// measure and move nothing. The time is painted.
class BarisTabel : public QWidget {
public:
    BarisTabel(std::function<void(const QString &)> pilih, QWidget *induk)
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

    // The code of the sale shown; none before the first.
    std::optional<QString> kode() const { return isi_ ? std::optional(isi_->kode) : std::nullopt; }

    // The badge again: whether the sale's status is known changes with no change of its copy.
    void segarkanStatus() {
        if (isi_)
            aturStatus(status_, aksen_, *isi_);
    }

    void atur(const Transaksi &t) {
        const QString nama = QStringLiteral("baris-") + t.kode;
        if (objectName() != nama)
            setObjectName(nama);
        if (isi_ == t)
            return;
        isi_ = t;
        kode_->setText(t.kode);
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

    void aturDipilih(bool dipilih) {
        if (std::exchange(dipilih_, dipilih) != dipilih)
            update();
    }

    QSize sizeHint() const override { return {lebarTabel, height()}; }

protected:
    void paintEvent(QPaintEvent *) override {
        QPainter p(this);
        if (dipilih_)
            p.fillRect(rect(), bagian_shell::denganAlfa(palet().primer, 0.07));
        p.fillRect(QRect(0, height() - 1, width(), 1), palet().garisLembut);
        p.setFont(fontJam_);
        p.setPen(palet().teksKedua);
        p.drawStaticText(kolomJam_.left(), kolomJam_.top() + (kolomJam_.height() - tinggiJam_) / 2,
                         jam_);
    }

    void resizeEvent(QResizeEvent *) override { tata(); }

    void mousePressEvent(QMouseEvent *e) override {
        // The click selects what the row shows now; the screen rebuilds later.
        if (e->button() == Qt::LeftButton && isi_)
            pilih_(isi_->kode);
        QWidget::mousePressEvent(e);
    }

private:
    void aturWo(const std::optional<QString> &wo) {
        if (wo && !wo_)
            wo_ = rakit::label({}, 11, 500, palet().teksRedup, this, QStringLiteral("wo"));
        if (!wo_)
            return;
        wo_->setText(wo.value_or(QString()));
        wo_->setVisible(wo.has_value());
        // The customer's column holds the customer over the work order.
        const int isi =
            wo ? std::max(tinggiIsi_, tinggiPelanggan_ + 1 + wo_->fontMetrics().height())
               : tinggiIsi_;
        if (isi + 2 * tepiAtas != height())
            setFixedHeight(isi + 2 * tepiAtas);
        else
            tata();
    }

    void tata() {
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
            tempatkan(wo_,
                      {kolomPelanggan.left(), atas + tinggiPelanggan_ + 1, pelanggan, tinggiWo});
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

    std::function<void(const QString &)> pilih_;
    std::optional<Transaksi> isi_;
    bool dipilih_ = false;
    const Aksen *aksen_ = &Aksen::hijau();
    QLabel *kode_;
    QLabel *pelanggan_;
    QLabel *wo_ = nullptr;
    QLabel *item_;
    QLabel *bayar_;
    Lencana *status_;
    QLabel *total_;
    const QFont fontJam_ = AppTheme::font(12.5, 500);
    const int tinggiJam_ = QFontMetrics(fontJam_).height();
    QStaticText jam_;
    QRect kolomJam_;
    int tinggiPelanggan_;
    int tinggiLencana_;
    int tinggiIsi_;
};

} // namespace riwayat_desktop

namespace {

using riwayat_desktop::BarisTabel;

// The column titles, placed over the rows' columns at every width.
class KepalaTabel : public QWidget {
public:
    explicit KepalaTabel(QWidget *induk)
        : QWidget(induk) {
        setObjectName(QStringLiteral("kepala-tabel"));
        for (const Kolom &k : kolomTabel)
            judul_.append(rakit::label(k.judul, 11, 800, palet().teksRedup, this));
        judul_.last()->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        setFixedHeight(judul_.first()->fontMetrics().height() + 2 * tepiAtas);
        setMinimumWidth(lebarTabelTerkecil());
    }

    QSize sizeHint() const override { return {lebarTabel, height()}; }

protected:
    void resizeEvent(QResizeEvent *) override {
        const QList<QRect> kolom = kotakKolom(width(), height() - 2 * tepiAtas);
        for (qsizetype i = 0; i < judul_.size(); ++i)
            tempatkan(judul_.at(i), kolom.at(i));
    }

private:
    QList<QLabel *> judul_;
};

// ---- the detail panel -----------------------------------------------------------------------

// What the panel's buttons do: each but closing acts on the sale shown at the click.
struct AksiPanel {
    std::function<void()> tutup;
    std::function<void(const Transaksi &)> cetak;
    std::function<void(const Transaksi &)> retur;
    std::function<void(const Transaksi &)> batalkan;
};

QString waktuTeks(const QDateTime &t) {
    return format::tanggalPendek(t) + QLatin1Char(' ') + format::jam(t);
}

QString teksBatal(const Transaksi &t) {
    QString teks = QStringLiteral("Dibatalkan oleh ") + t.batalOleh.value_or(QStringLiteral("-"));
    if (t.waktuBatal)
        teks += QStringLiteral(" · ") + waktuTeks(*t.waktuBatal);
    return teks + QStringLiteral("\nAlasan: ") + t.alasanBatal.value_or(QStringLiteral("-"));
}

QString teksRetur(const ReturTransaksi &r) {
    QStringList baris{r.kode + QStringLiteral(" · ") + waktuTeks(r.waktu)};
    for (const ItemRetur &i : r.items)
        baris << QStringLiteral("• %1 × %2").arg(i.nama, frt::qtyTeks(i.qty));
    for (const ItemNota &p : r.pengganti)
        baris << QStringLiteral("↔ %1 × %2").arg(p.nama, frt::qtyTeks(p.qty));
    if (r.kreditPiutang > 0)
        baris << QStringLiteral("Mengurangi piutang ") + format::rupiah(r.kreditPiutang);
    QString uang = r.nilaiBersih >= 1  ? QStringLiteral("Refund")
                   : r.nilaiBersih < 0 ? QStringLiteral("Pelanggan bayar tambahan")
                                       : QStringLiteral("Impas (tanpa uang berpindah)");
    if (r.nilaiBersih != 0)
        uang += QLatin1Char(' ') + format::rupiah(std::abs(r.nilaiBersih));
    if (r.akun)
        uang += QStringLiteral(" · ") + *r.akun;
    baris << uang << QStringLiteral("Alasan: ") + r.alasan;
    return baris.join(QLatin1Char('\n'));
}

// The amount taken off, "-<amount>", while there is one.
std::optional<QString> potongan(qint64 jumlah) {
    return jumlah > 0 ? std::optional(QStringLiteral("-") + format::rupiah(jumlah)) : std::nullopt;
}

// A heading of the panel's body, set apart from what precedes it.
QLabel *judulKelompok(const QString &teks, QWidget *induk) {
    auto *judul = rakit::label(teks, 11, 800, palet().teksRedup, induk);
    judul->setContentsMargins(0, 8, 0, 0);
    return judul;
}

// Lets a widget's height follow its width.
void tinggiIkutLebar(QWidget *w) {
    QSizePolicy kebijakan(QSizePolicy::Preferred, QSizePolicy::Preferred);
    kebijakan.setHeightForWidth(true);
    w->setSizePolicy(kebijakan);
}

// A box in an accent's colours holding a wrapping text (named "teks"), which it places
// itself.
class KotakTeks : public bagian_layar::Kotak {
public:
    KotakTeks(const Aksen &aksen, const QString &nama, QWidget *induk)
        : Kotak(aksen.lembut, aksen.utama, induk)
        , teks_(rakit::labelBungkus({}, 12.5, 600, aksen.tua, this, QStringLiteral("teks"))) {
        setObjectName(nama);
        tinggiIkutLebar(this);
    }

    void aturTeks(const QString &teks) {
        if (teks_->text() == teks)
            return;
        teks_->setText(teks);
        updateGeometry();
        tempatkan(teks_, rect().marginsRemoved(dalam));
    }

    bool hasHeightForWidth() const override { return true; }

    int heightForWidth(int lebar) const override {
        return teks_->heightForWidth(lebar - dalam.left() - dalam.right()) + dalam.top() +
               dalam.bottom();
    }

    QSize sizeHint() const override { return {lebarPanel / 2, heightForWidth(lebarPanel / 2)}; }

protected:
    void resizeEvent(QResizeEvent *) override { tempatkan(teks_, rect().marginsRemoved(dalam)); }

private:
    static constexpr QMargins dalam{12, 10, 12, 10};

    QLabel *teks_; // a rakit::labelBungkus: it keeps the heights it measured
};

// A label and its value (dialog_riwayat::Baris), shown while there is a value.
class BarisNilai : public dialog_riwayat::Baris {
public:
    BarisNilai(const QString &label, bool tebal, QColor warna, QWidget *induk)
        : Baris(label, {}, tebal, warna, induk) {}

    // Shown with `nilai` while there is one; a `label` given replaces the caption.
    void atur(const std::optional<QString> &nilai, const std::optional<QString> &label = {}) {
        setVisible(nilai.has_value());
        if (nilai)
            Baris::atur(label.value_or(Baris::label()), *nilai);
    }
};

// One line of text that a row paints, measured as a label of it measured itself.
struct Sebaris {
    Sebaris(QString teks, const QFont &font, QColor warna)
        : teks(std::move(teks))
        , font(font)
        , warna(warna)
        , ukuran(rakit::ukuranSebaris(font, this->teks)) {}

    QString teks;
    QFont font;
    QColor warna;
    QSize ukuran;
};

// A line of the sale: its name, under it the quantity and price and the discount caption
// when it has one, at the right its net amount. The row paints its texts itself where its
// former labels stood: three or four labels in each of a long sale's rows were as many
// widgets to build, style and measure. Its name is its accessible name; the lines under it
// and the amount are its description.
class BarisItem : public QWidget {
public:
    explicit BarisItem(QWidget *induk)
        : QWidget(induk) {
        setObjectName(QStringLiteral("item"));
        tinggiIkutLebar(this);
    }

    void atur(const ItemNota &i) {
        if (item_ == i)
            return;
        item_ = i;
        const QString harga = format::rupiah(i.harga);
        const QString rincian =
            i.jenis == JenisItem::jasa
                ? QStringLiteral("Jasa · %1 FRT × %2").arg(frt::qtyTeks(i.qty), harga)
                : QStringLiteral("%1 × %2").arg(frt::qtyTeks(i.qty), harga);
        const std::optional<QString> diskon = i.labelDiskon();
        const QString jumlah = format::rupiah(frt::totalBaris(i.harga, i.qty) - i.diskon());
        nama_.emplace(i.nama, AppTheme::font(12.5, 600));
        sebarisNama_ = rakit::ukuranSebaris(nama_->font(), i.nama);
        bawah_ = {Sebaris(rincian, AppTheme::font(11.5, 500), palet().teksRedup)};
        if (diskon)
            bawah_.push_back(Sebaris(*diskon, AppTheme::font(11.5, 600), palet().sukses));
        jumlah_.emplace(jumlah, AppTheme::font(12.5, 700), palet().teks);
        QStringList deskripsi;
        for (const Sebaris &b : bawah_)
            deskripsi << b.teks;
        setAccessibleName(i.nama);
        setAccessibleDescription((deskripsi << jumlah).join(QLatin1Char('\n')));
        updateGeometry();
        update();
    }

    bool hasHeightForWidth() const override { return true; }

    int heightForWidth(int lebar) const override {
        if (!nama_)
            return 2 * tepi;
        int kiri = tinggiNama(lebarKiri(lebar));
        for (const Sebaris &b : bawah_)
            kiri += 1 + b.ukuran.height();
        return tepi + std::max(kiri, jumlah_->ukuran.height()) + tepi;
    }

    QSize sizeHint() const override {
        const int lebar = (jumlah_ ? jumlah_->ukuran.width() : 0) + jarak + lebarPanel / 2;
        return {lebar, heightForWidth(lebar)};
    }

protected:
    void paintEvent(QPaintEvent *) override {
        if (!nama_)
            return;
        QPainter p(this);
        const int kiri = lebarKiri(width());
        const auto lukis = [&p](const QString &teks, const QFont &font, const QColor &warna,
                                const QRect &r, bool bungkus, Qt::Alignment rata) {
            p.setFont(font);
            p.setPen(warna);
            p.drawText(r, dialog_riwayat::benderaTeks(teks, bungkus, rata), teks);
        };
        const Qt::Alignment kiriTengah = Qt::AlignLeft | Qt::AlignVCenter;
        int y = tepi;
        const int tinggi = tinggiNama(kiri);
        lukis(nama_->teks(), nama_->font(), palet().teks, {0, y, kiri, tinggi}, true, kiriTengah);
        y += tinggi + 1;
        for (const Sebaris &b : bawah_) {
            lukis(b.teks, b.font, b.warna, {0, y, kiri, b.ukuran.height()}, false, kiriTengah);
            y += b.ukuran.height() + 1;
        }
        const Sebaris &j = *jumlah_;
        lukis(j.teks, j.font, j.warna, {QPoint(width() - j.ukuran.width(), tepi), j.ukuran}, false,
              Qt::AlignRight | Qt::AlignTop);
    }

private:
    static constexpr int tepi = 3;  // above and below the texts
    static constexpr int jarak = 6; // between the texts at the left and the amount

    int lebarKiri(int lebar) const { return std::max(0, lebar - jumlah_->ukuran.width() - jarak); }

    // The name wraps only where it does not fit on one line.
    int tinggiNama(int kiri) const {
        return sebarisNama_.width() <= kiri ? sebarisNama_.height() : nama_->tinggi(kiri);
    }

    std::optional<ItemNota> item_; // the line shown
    std::optional<dialog_riwayat::TeksBungkus> nama_;
    QSize sebarisNama_;          // the name on one line
    std::vector<Sebaris> bawah_; // the quantity and price, then the discount if any
    std::optional<Sebaris> jumlah_;
};

// A heading over rows kept from sale to sale; hidden while it has no rows.
template <typename T> class Kelompok : public QWidget {
public:
    Kelompok(const QString &judul, QWidget *induk)
        : QWidget(induk)
        , tata_(rakit::tataPolos(this, 4))
        , baris_(tata_, KolamBaris<T>::Nama::milikBaris, 1) {
        tata_->addWidget(judulKelompok(judul, this));
    }

    template <typename Buat, typename Atur> void tampilkan(qsizetype n, Buat buat, Atur atur) {
        isiKolam(baris_, this, n, buat, atur);
        setVisible(n > 0);
    }

private:
    QVBoxLayout *tata_;
    KolamBaris<T> baris_;
};

// The lines of one kind in the sale's order.
QList<const ItemNota *> itemJenis(const Transaksi &t, JenisItem jenis) {
    QList<const ItemNota *> hasil;
    for (const ItemNota &i : t.items)
        if (i.jenis == jenis)
            hasil.append(&i);
    return hasil;
}

void isiKelompok(Kelompok<BarisItem> *kelompok, const QList<const ItemNota *> &items) {
    kelompok->tampilkan(
        items.size(), [](QWidget *induk) { return new BarisItem(induk); },
        [&](BarisItem *b, qsizetype i) { b->atur(*items.at(i)); });
}

} // namespace

namespace riwayat_desktop {

// Made for the first sale selected and refilled for every other, so that a click on a
// row builds no panel once the rows of its lines exist. A refill whose sale is equal does
// nothing: a reload or a keystroke in the search leaves its body where it was scrolled to.
// What may change meanwhile (a print under way, a copy left stale, the user's rights)
// only switches its buttons.
class PanelDetail : public QWidget {
public:
    PanelDetail(const Transaksi &transaksi, AksiPanel aksi, QWidget *induk)
        : QWidget(induk)
        , transaksi_(transaksi)
        , aksi_(std::move(aksi)) {
        setObjectName(QStringLiteral("panel-detail"));
        auto *tata = new QVBoxLayout(this);
        tata->setContentsMargins(20, 18, 20, 16);
        tata->setSpacing(8);
        tata->addLayout(buatKepala());
        waktu_ = rakit::label({}, 12, 500, palet().teksRedup, this, QStringLiteral("waktu"));
        tata->addWidget(waktu_);
        gulir_ = new QScrollArea(this);
        gulir_->setWidgetResizable(true);
        gulir_->setFrameShape(QFrame::NoFrame);
        gulir_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        auto *badan = new QWidget(gulir_);
        badan_ = new QVBoxLayout(badan);
        // Room for the scroll bar, which lies over the content's right edge.
        badan_->setContentsMargins(0, 4, 14, 4);
        badan_->setSpacing(4);
        buatBadan(badan);
        badan_->addStretch(1);
        dialog_riwayat::bersihkanLatar(gulir_, badan);
        gulir_->setWidget(badan);
        tata->addWidget(gulir_, 1);
        tata->addLayout(buatTombol());
        catatanBasi_ =
            tambahCatatan(tata,
                          bagian_layar::teksGagalMuatUlang(QStringLiteral("Riwayat")) +
                              QStringLiteral(". Muat ulang dulu sebelum retur atau void."),
                          QStringLiteral("catatan-basi"));
        catatanRetur_ =
            tambahCatatan(tata, QStringLiteral("Nota yang sudah punya retur tidak bisa di-void."),
                          QStringLiteral("catatan-retur"));
        isiSemua();
    }

    // Shows `t`, from the top of its body.
    void isi(const Transaksi &t) {
        if (t == transaksi_)
            return;
        transaksi_ = t;
        isiSemua();
    }

    // The next sale shown starts at the top of the body, also when it is the same again.
    void gulirKeAtas() { gulir_->verticalScrollBar()->setValue(0); }

    // `boleUbah`: the user may void and return. `basi`: a void or return on the sale may
    // have been recorded since this copy was read (riwayat_api::basi).
    void atur(bool boleUbah, bool basi, bool mencetak) {
        const Transaksi &t = transaksi_;
        const bool ubah = boleUbah && !basi;
        const bool lunas = t.status == StatusTransaksi::lunas;
        aturStatus(status_, aksen_, t);
        cetak_->setEnabled(!mencetak);
        retur_->setVisible(ubah && transaksi_state::bisaRetur(t));
        void_->setVisible(ubah && lunas && t.retur.isEmpty());
        catatanBasi_->setVisible(boleUbah && basi);
        catatanRetur_->setVisible(ubah && lunas && !t.retur.isEmpty());
    }

protected:
    void paintEvent(QPaintEvent *) override {
        rakit::lukisKotak(this, palet().permukaan, palet().garisHalus, 16);
    }

private:
    QHBoxLayout *buatKepala() {
        auto *baris = new QHBoxLayout;
        baris->setSpacing(8);
        kode_ = rakit::label({}, 18, 800, palet().teks, this, QStringLiteral("kode"));
        baris->addWidget(kode_);
        status_ = new Lencana({}, *aksen_, this);
        status_->setObjectName(QStringLiteral("status"));
        baris->addWidget(status_);
        baris->addStretch(1);
        auto *tutup = new bagian_shell::TombolIkon(bagian_shell::Ikon::tutup, 18, 32,
                                                   palet().teksKedua, palet().latarHalaman, this);
        tutup->setObjectName(QStringLiteral("tutup-panel"));
        tutup->setToolTip(QStringLiteral("Tutup"));
        connect(tutup, &QAbstractButton::clicked, this, [this] { later(aksi_.tutup); });
        baris->addWidget(tutup);
        return baris;
    }

    // The screen rebuilds on what the buttons start; they run once the click is over.
    void later(const std::function<void()> &f) {
        if (f)
            QTimer::singleShot(0, parentWidget(), f);
    }

    BarisNilai *baris(const QString &label, QWidget *badan, bool tebal = false, QColor warna = {}) {
        auto *b = new BarisNilai(label, tebal, warna, badan);
        badan_->addWidget(b);
        return b;
    }

    // Every part a sale may show, each filled or hidden by isiSemua().
    void buatBadan(QWidget *badan) {
        pelanggan_ = baris(QStringLiteral("Pelanggan"), badan);
        wo_ = baris(QStringLiteral("Work order"), badan);
        batal_ = new KotakTeks(Aksen::merah(), QStringLiteral("kotak-batal"), badan);
        badan_->addWidget(batal_);
        jasa_ = new Kelompok<BarisItem>(QStringLiteral("JASA SERVIS"), badan);
        badan_->addWidget(jasa_);
        part_ = new Kelompok<BarisItem>(QStringLiteral("SPAREPART & BAHAN"), badan);
        badan_->addWidget(part_);
        badan_->addSpacing(8);
        subtotalJasa_ = baris(QStringLiteral("Jasa servis"), badan);
        subtotalPart_ = baris(QStringLiteral("Sparepart & bahan"), badan);
        diskonOtomatis_ = baris(QStringLiteral("Diskon otomatis"), badan, false, palet().galat);
        diskonManual_ = baris({}, badan, false, palet().galat);
        pajak_ = baris({}, badan);
        auto *garis = new QFrame(badan);
        garis->setFrameShape(QFrame::HLine);
        garis->setStyleSheet(QStringLiteral("color: %1;").arg(palet().garisLembut.name()));
        badan_->addWidget(garis);
        total_ = baris(QStringLiteral("TOTAL"), badan, true);
        badan_->addSpacing(8);
        pembayaran_ = baris(QStringLiteral("Pembayaran"), badan);
        uangMuka_ = baris(QStringLiteral("Uang muka dipakai"), badan);
        diterima_ = baris(QStringLiteral("Diterima"), badan);
        kembali_ = baris(QStringLiteral("Kembali"), badan);
        rekening_ = baris(QStringLiteral("Rekening"), badan);
        edc_ = baris(QStringLiteral("Mesin EDC"), badan);
        riwayatRetur_ = new Kelompok<KotakTeks>(QStringLiteral("Riwayat retur"), badan);
        badan_->addWidget(riwayatRetur_);
    }

    void isiSemua() {
        const Transaksi &t = transaksi_;
        kode_->setText(t.kode);
        aturStatus(status_, aksen_, t);
        waktu_->setText(waktuTeks(t.waktu) + QStringLiteral(" · ") + t.kasir);
        pelanggan_->atur(t.pelanggan);
        wo_->atur(t.kodeWo);
        const bool batal = t.status == StatusTransaksi::batal;
        batal_->setVisible(batal);
        if (batal)
            batal_->aturTeks(teksBatal(t));
        isiKelompok(jasa_, itemJenis(t, JenisItem::jasa));
        isiKelompok(part_, itemJenis(t, JenisItem::part));
        isiTotal(t);
        isiBayar(t);
        riwayatRetur_->tampilkan(
            t.retur.size(),
            [](QWidget *induk) {
                return new KotakTeks(Aksen::kuning(), QStringLiteral("kotak-retur"), induk);
            },
            [&](KotakTeks *kotak, qsizetype i) { kotak->aturTeks(teksRetur(t.retur.at(i))); });
        gulirKeAtas();
    }

    void isiTotal(const Transaksi &t) {
        const TotalNota &n = t.total;
        subtotalJasa_->atur(format::rupiah(n.subtotalJasa));
        subtotalPart_->atur(format::rupiah(n.subtotalPart));
        diskonOtomatis_->atur(potongan(n.diskonOtomatis));
        diskonManual_->atur(potongan(n.diskonManual), t.diskonManual
                                                          ? t.diskonManual->label()
                                                          : QStringLiteral("Diskon manual"));
        pajak_->atur(format::rupiah(n.pajak),
                     QStringLiteral("PPN %1%").arg(format::persenTeks(n.pajakPersen)));
        total_->atur(format::rupiah(n.total));
    }

    void isiBayar(const Transaksi &t) {
        const Pembayaran &b = t.pembayaran;
        pembayaran_->atur(t.labelBayar());
        uangMuka_->atur(t.uangMuka > 0 ? std::optional(format::rupiah(t.uangMuka)) : std::nullopt);
        const bool tunai = b.metode == MetodeBayar::tunai && !b.lunasDariUangMuka;
        diterima_->atur(tunai ? std::optional(format::rupiah(b.jumlah)) : std::nullopt);
        kembali_->atur(tunai ? std::optional(format::rupiah(b.kembalian)) : std::nullopt);
        rekening_->atur(
            b.akunBank ? std::optional(b.akunBank->bank + QLatin1Char(' ') + b.akunBank->noRekening)
                       : std::nullopt);
        edc_->atur(b.mesinEdc ? std::optional(b.mesinEdc->label) : std::nullopt);
    }

    QHBoxLayout *buatTombol() {
        auto *baris = new QHBoxLayout;
        baris->setSpacing(8);
        const auto buat = [this, baris](const QString &teks, JenisTombol jenis, const QString &nama,
                                        const std::function<void(const Transaksi &)> &aksi) {
            auto *t = tombol(teks, jenis, nama, this);
            connect(t, &QPushButton::clicked, this, [this, aksi] {
                if (aksi)
                    later([aksi, t = transaksi_] { aksi(t); });
            });
            baris->addWidget(t, 1);
            return t;
        };
        cetak_ =
            buat(QStringLiteral("Cetak"), JenisTombol::garis, QStringLiteral("cetak"), aksi_.cetak);
        cetak_->setIcon(bagian_shell::buatIkon(bagian_shell::Ikon::printer, palet().primer, 16));
        retur_ =
            buat(QStringLiteral("Retur"), JenisTombol::garis, QStringLiteral("retur"), aksi_.retur);
        retur_->setIcon(bagian_shell::buatIkon(bagian_shell::Ikon::tukar, palet().primer, 16));
        void_ = buat(QStringLiteral("Void"), JenisTombol::bahaya, QStringLiteral("void"),
                     aksi_.batalkan);
        void_->setIcon(
            bagian_shell::buatIkon(bagian_shell::Ikon::blokir, palet().diAtasPrimer, 16));
        return baris;
    }

    QLabel *tambahCatatan(QVBoxLayout *tata, const QString &teks, const QString &nama) {
        auto *catatan = rakit::label(teks, 11.5, 600, palet().peringatan, this, nama);
        catatan->setWordWrap(true);
        tata->addWidget(catatan);
        return catatan;
    }

    Transaksi transaksi_;
    AksiPanel aksi_;
    const Aksen *aksen_ = &Aksen::hijau();
    QLabel *kode_ = nullptr;
    Lencana *status_ = nullptr;
    QLabel *waktu_ = nullptr;
    QScrollArea *gulir_ = nullptr;
    QVBoxLayout *badan_ = nullptr;
    BarisNilai *pelanggan_ = nullptr;
    BarisNilai *wo_ = nullptr;
    KotakTeks *batal_ = nullptr;
    Kelompok<BarisItem> *jasa_ = nullptr;
    Kelompok<BarisItem> *part_ = nullptr;
    BarisNilai *subtotalJasa_ = nullptr;
    BarisNilai *subtotalPart_ = nullptr;
    BarisNilai *diskonOtomatis_ = nullptr;
    BarisNilai *diskonManual_ = nullptr;
    BarisNilai *pajak_ = nullptr;
    BarisNilai *total_ = nullptr;
    BarisNilai *pembayaran_ = nullptr;
    BarisNilai *uangMuka_ = nullptr;
    BarisNilai *diterima_ = nullptr;
    BarisNilai *kembali_ = nullptr;
    BarisNilai *rekening_ = nullptr;
    BarisNilai *edc_ = nullptr;
    Kelompok<KotakTeks> *riwayatRetur_ = nullptr;
    QPushButton *cetak_ = nullptr;
    QPushButton *retur_ = nullptr;
    QPushButton *void_ = nullptr;
    QLabel *catatanBasi_ = nullptr;
    QLabel *catatanRetur_ = nullptr;
};

} // namespace riwayat_desktop

namespace {

// ---- the date picker ------------------------------------------------------------------------

QCoro::Task<std::optional<QDate>> tampilkanTanggal(QWidget *konteks, QString bantuan, QDate awal,
                                                   QDate min, QDate maks) {
    dialog_standar::Pembangun<QDate> pembangun =
        [=](dialog_standar::Penutup<QDate> penutup) -> QWidget * {
        auto *kartu = new dialog_standar::KartuLebar(380, penutup.induk());
        kartu->setObjectName(QStringLiteral("dialog-tanggal"));
        auto *tata = new QVBoxLayout(kartu);
        tata->setContentsMargins(22, 20, 22, 18);
        tata->setSpacing(12);
        tata->addWidget(dialog_kasir::judul(
            bantuan, std::nullopt, [penutup] { penutup.batal(); }, kartu));
        auto *kalender = new QCalendarWidget(kartu);
        kalender->setObjectName(QStringLiteral("kalender"));
        kalender->setLocale(QLocale(QLocale::Indonesian, QLocale::Indonesia));
        kalender->setFirstDayOfWeek(Qt::Monday);
        kalender->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
        kalender->setDateRange(min, maks);
        kalender->setSelectedDate(std::clamp(awal, min, maks));
        tata->addWidget(kalender);
        auto *baris = new QHBoxLayout;
        baris->addStretch(1);
        auto *batal =
            tombol(QStringLiteral("Batal"), JenisTombol::teks, QStringLiteral("batal"), kartu);
        QObject::connect(batal, &QPushButton::clicked, kartu, [penutup] { penutup.batal(); });
        auto *ok =
            tombol(QStringLiteral("Pilih"), JenisTombol::isi, QStringLiteral("pilih"), kartu);
        QObject::connect(ok, &QPushButton::clicked, kartu,
                         [penutup, kalender] { penutup.tutup(kalender->selectedDate()); });
        QObject::connect(kalender, &QCalendarWidget::activated, kartu,
                         [penutup](QDate d) { penutup.tutup(d); });
        baris->addWidget(batal);
        baris->addWidget(ok);
        tata->addLayout(baris);
        kalender->setFocus();
        return kartu;
    };
    co_return co_await dialog_standar::tampilDialog<QDate>(konteks, std::move(pembangun));
}

} // namespace

namespace riwayat_desktop {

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

} // namespace riwayat_desktop

RiwayatDesktop::RiwayatDesktop(Pengguna pengguna, QWidget *induk)
    : QWidget(induk)
    , pengguna_(std::move(pengguna))
    , server_(layanan::api() != nullptr) {
    setObjectName(QStringLiteral("halaman-riwayat"));
    auto *tata = new QVBoxLayout(this);
    tata->setContentsMargins(24, 20, 24, 20);
    tata->setSpacing(12);
    tata->addWidget(buatKepala());
    tata->addWidget(buatSaring());
    banner_ = new bagian_layar::Spanduk(QStringLiteral("banner-keadaan"), this);
    tata->addWidget(banner_);

    auto *badan = new QHBoxLayout;
    badan->setSpacing(jarakPanel);
    auto *gulir = gulirTabel_ = new QScrollArea(this);
    gulir->setObjectName(QStringLiteral("tabel"));
    gulir->setWidgetResizable(true);
    gulir->setFrameShape(QFrame::NoFrame);
    auto *tabel = new Kartu(AppTheme::kartu(16), gulir);
    tabel->setMinimumWidth(lebarTabelTerkecil());
    auto *kolom = new QVBoxLayout(tabel);
    kolom->setContentsMargins(0, 4, 0, 8);
    kolom->setSpacing(0);
    kolom->addWidget(new KepalaTabel(tabel));
    auto *garis = new QFrame(tabel);
    garis->setFrameShape(QFrame::HLine);
    garis->setStyleSheet(QStringLiteral("color: %1;").arg(palet().garisLembut.name()));
    kolom->addWidget(garis);
    wadahBaris_ = new QWidget(tabel);
    wadahBaris_->setObjectName(QStringLiteral("baris-tabel"));
    baris_ = std::make_unique<KolamBaris<BarisTabel>>(rakit::tataPolos(wadahBaris_, 0));
    kolom->addWidget(wadahBaris_);
    kosong_ = rakit::label(QStringLiteral("Tidak ada transaksi yang cocok."), 13, 500,
                           palet().teksRedup, tabel, QStringLiteral("kosong"));
    kosong_->setAlignment(Qt::AlignCenter);
    kosong_->setMinimumHeight(120);
    kolom->addWidget(kosong_);
    footer_ = new FooterHalaman({.total = 0,
                                 .halaman = 1,
                                 .perHalaman = ukuran_,
                                 .pilihanUkuran = {10, 25, 50},
                                 .label = QStringLiteral("nota")},
                                tabel);
    connect(footer_, &FooterHalaman::halamanDipilih, this, [this](int h) { aturHalaman(h); });
    connect(footer_, &FooterHalaman::ukuranDipilih, this, [this](int n) { aturUkuran(n); });
    kolom->addWidget(footer_);
    kolom->addStretch(1);
    gulir->setWidget(tabel);
    badan->addWidget(gulir, 1);
    wadahPanel_ = new QWidget(this);
    wadahPanel_->setFixedWidth(lebarPanel);
    auto *tataPanel = new QVBoxLayout(wadahPanel_);
    tataPanel->setContentsMargins(0, 0, 0, 0);
    badan->addWidget(wadahPanel_);
    tata->addLayout(badan, 1);

    transaksi_state::daftarTransaksi().dengar(this, [this] { jadwalkan(); });
    riwayat_api::ringkasanRiwayat().dengar(this, [this] { jadwalkan(); });
    // The void and return actions follow a permission refresh.
    sesi::ikutiPenyegaran(this, pengguna_, [this] { jadwalkan(); });
    riwayat_api::notaBasi().dengar(this, [this] { jadwalkan(); });
    koneksi_ = new ikut_koneksi::IkutKoneksi(
        this,
        [this] {
            if (server_)
                tugas::jalankan(riwayat_api::muatUlangRiwayat());
        },
        [this] { jadwalkan(); });
    ikutiKeadaan();
    riwayat_api::keadaanRiwayat().dengar(this, [this] { ikutiKeadaan(); });
    if (server_) {
        riwayat_api::queryRiwayat() = QueryRiwayat{};
        tugas::jalankan(riwayat_api::muatUlangRiwayat());
        timer_ = new QTimer(this);
        timer_->setObjectName(QStringLiteral("timer-riwayat"));
        timer_->setInterval(periodeMuat);
        connect(timer_, &QTimer::timeout, this, [this] {
            if (latarDepan_)
                tugas::jalankan(riwayat_api::muatUlangRiwayat());
        });
        timer_->start();
        connect(qApp, &QGuiApplication::applicationStateChanged, this,
                [this](Qt::ApplicationState keadaan) {
                    latarDepan_ = keadaan == Qt::ApplicationActive;
                });
    }
    bangun();
    // The panel's frame (its heading, rows of totals and buttons) is made and styled while the
    // user reads the list, so that the first sale clicked only fills it.
    setelahFramePertama(this, [this] {
        if (!panel_)
            buatPanel(Transaksi{})->ensurePolished();
    });
}

RiwayatDesktop::~RiwayatDesktop() = default;

// The detail panel is 400 wide where the table beside it still shows every column whole, its
// vertical scroll bar too; on a narrower page it gives way, down to its least.
void RiwayatDesktop::resizeEvent(QResizeEvent *e) {
    const QMargins tepi = layout()->contentsMargins();
    const int ruang = width() - tepi.left() - tepi.right() - jarakPanel -
                      gulirTabel_->verticalScrollBar()->sizeHint().width() - lebarTabelTerkecil();
    wadahPanel_->setFixedWidth(std::clamp(ruang, lebarPanelSempit, lebarPanel));
    QWidget::resizeEvent(e);
}

QWidget *RiwayatDesktop::buatKepala() {
    auto *kepala = new QWidget(this);
    auto *baris = new QHBoxLayout(kepala);
    baris->setContentsMargins(0, 0, 0, 0);
    baris->setSpacing(8);
    auto *judul = new QVBoxLayout;
    judul->setSpacing(2);
    judul->addWidget(rakit::label(QStringLiteral("Riwayat Transaksi"), 20, 800, palet().teks,
                                  kepala, QStringLiteral("judul-halaman")));
    labelRentang_ =
        rakit::label({}, 12.5, 500, palet().teksRedup, kepala, QStringLiteral("label-rentang"));
    judul->addWidget(labelRentang_);
    baris->addLayout(judul, 1);
    if (!server_)
        return kepala;
    const auto tombolTanggal = [this, kepala](const QString &nama, bool dari) {
        auto *t = tombol({}, JenisTombol::garis, nama, kepala);
        t->setIcon(bagian_shell::buatIkon(bagian_shell::Ikon::booking, palet().teksKedua, 16));
        connect(t, &QPushButton::clicked, this,
                [this, dari] { tugas::jalankan(pilihTanggal(dari)); });
        return t;
    };
    tanggalDari_ = tombolTanggal(QStringLiteral("tanggal-dari"), true);
    tanggalSampai_ = tombolTanggal(QStringLiteral("tanggal-sampai"), false);
    baris->addWidget(tanggalDari_);
    baris->addWidget(rakit::label(QStringLiteral("–"), 13, 600, palet().teksKedua, kepala));
    baris->addWidget(tanggalSampai_);
    hariIni_ =
        tombol(QStringLiteral("Hari ini"), JenisTombol::teks, QStringLiteral("hari-ini"), kepala);
    connect(hariIni_, &QPushButton::clicked, this, [this] {
        terpilih_.reset();
        halaman_ = 1;
        salinQuery();
        tugas::jalankan(riwayat_api::pilihRentangRiwayat({hariIni(), hariIni()}));
        jadwalkan();
    });
    baris->addWidget(hariIni_);
    putar_ = new Putaran(18, palet().primer, kepala);
    putar_->setObjectName(QStringLiteral("memuat"));
    baris->addWidget(putar_);
    muatUlang_ = tombol({}, JenisTombol::garis, QStringLiteral("muat-ulang"), kepala);
    muatUlang_->setToolTip(QStringLiteral("Muat ulang"));
    muatUlang_->setIcon(
        bagian_shell::buatIkon(bagian_shell::Ikon::pembaruan, palet().teksKedua, 16));
    connect(muatUlang_, &QPushButton::clicked, this, [this] { muatServer(); });
    baris->addWidget(muatUlang_);
    return kepala;
}

QWidget *RiwayatDesktop::buatSaring() {
    auto *saring = new QWidget(this);
    auto *baris = new QHBoxLayout(saring);
    baris->setContentsMargins(0, 0, 0, 0);
    baris->setSpacing(8);
    cari_ = new KolomCari(QStringLiteral("Cari kode, pelanggan, atau plat"), 300, saring);
    cari_->aturTunda(tundaCari);
    cari_->medan()->setClearButtonEnabled(true);
    // Only an edit of the text goes back to page 1; moving the cursor changes nothing.
    connect(cari_, &KolomCari::diubah, this, [this] {
        halaman_ = 1;
        jadwalkan();
    });
    connect(cari_, &KolomCari::cariDiminta, this, [this] {
        if (server_)
            muatServer();
    });
    baris->addWidget(cari_, 1);
    for (int i = 0; i < semuaFilter.size(); ++i) {
        const FilterRiwayat f = semuaFilter.at(i);
        auto *chip = new dialog_kasir::PilihChip(filter_riwayat::label(f), f == filter_,
                                                 Aksen::biru(), saring);
        chip->setObjectName(QStringLiteral("filter-%1").arg(i));
        connect(chip, &QAbstractButton::clicked, this, [this, f] { aturFilter(f); });
        chip_.append(chip);
        baris->addWidget(chip);
    }
    baris->addStretch(1);
    return saring;
}

bool RiwayatDesktop::boleUbah() const {
    return pengguna_.bisa(QStringLiteral("riwayat-transaksi.update"));
}

void RiwayatDesktop::jadwalkan() {
    if (std::exchange(terjadwal_, true))
        return;
    QTimer::singleShot(0, this, [this] {
        if (terjadwal_)
            bangun();
    });
}

void RiwayatDesktop::bangun() {
    terjadwal_ = false;
    bangunKepala();
    for (int i = 0; i < chip_.size(); ++i)
        chip_.at(i)->aturDipilih(semuaFilter.at(i) == filter_);
    banner_->tampilkan(koneksi_->teks(riwayat_api::keadaanRiwayat().nilai().galat));
    if (server_) {
        bangunTabel(transaksi_state::daftarTransaksi().nilai(),
                    static_cast<int>(riwayat_api::ringkasanRiwayat().nilai().total));
    } else {
        const QList<Transaksi> cocok =
            transaksi_state::cariRiwayat(filter_, cari_->medan()->text());
        const int total = static_cast<int>(cocok.size());
        halaman_ = std::clamp(halaman_, 1, footer_halaman::jumlahHalaman(total, ukuran_));
        bangunTabel(cocok.mid((halaman_ - 1) * ukuran_, ukuran_), total);
    }
    bangunPanel();
}

void RiwayatDesktop::bangunKepala() {
    const RentangRiwayat r = riwayat_api::rentangRiwayat();
    labelRentang_->setText(labelRentang(r));
    if (!server_)
        return;
    tanggalDari_->setText(tanggal(r.dari));
    tanggalSampai_->setText(tanggal(r.sampai));
    hariIni_->setVisible(!riwayat_api::riwayatHariIni());
    const bool memuat = riwayat_api::keadaanRiwayat().nilai().memuat;
    putar_->setVisible(memuat);
    muatUlang_->setEnabled(!memuat);
}

void RiwayatDesktop::bangunTabel(const QList<Transaksi> &rows, int total) {
    // Only new rows refill the table; a click on a row changes no more than the tint.
    if (rows != barisTampil_) {
        barisTampil_ = rows;
        isiKolam(
            *baris_, wadahBaris_, rows.size(),
            [this](QWidget *induk) {
                return new BarisTabel([this](const QString &kode) { pilih(kode); }, induk);
            },
            [&rows](BarisTabel *b, qsizetype i) { b->atur(rows.at(i)); });
    }
    for (BarisTabel *b : baris_->tampil()) {
        b->aturDipilih(terpilih_ == b->kode());
        b->segarkanStatus();
    }
    // Before any load could be read, an empty table says nothing of the sales, nor does
    // the footer count them.
    const bool dimuat = !server_ || riwayat_api::keadaanRiwayat().nilai().waktu;
    kosong_->setText(dimuat ? QStringLiteral("Tidak ada transaksi yang cocok.")
                            : QStringLiteral("Daftar transaksi belum dimuat."));
    kosong_->setVisible(rows.isEmpty());
    footer_->setVisible(dimuat);
    const int halaman = std::clamp(halaman_, 1, footer_halaman::jumlahHalaman(total, ukuran_));
    const FooterHalaman::Isi &isi = footer_->isi();
    if (isi.total != total || isi.halaman != halaman || isi.perHalaman != ukuran_)
        footer_->atur({.total = total,
                       .halaman = halaman,
                       .perHalaman = ukuran_,
                       .pilihanUkuran = {10, 25, 50},
                       .label = QStringLiteral("nota")});
}

void RiwayatDesktop::bangunPanel() {
    const std::optional<Transaksi> t =
        terpilih_ ? transaksi_state::cariTransaksi(*terpilih_) : std::nullopt;
    wadahPanel_->setVisible(t.has_value());
    if (!t) {
        if (panel_)
            panel_->gulirKeAtas();
        return;
    }
    if (!panel_)
        buatPanel(*t);
    panel_->isi(*t);
    panel_->atur(boleUbah(), riwayat_api::basi(t->kode), mencetak_);
}

riwayat_desktop::PanelDetail *RiwayatDesktop::buatPanel(const Transaksi &t) {
    panel_ = new riwayat_desktop::PanelDetail(
        t,
        {.tutup = [this] { pilih(std::nullopt); },
         .cetak = [this](const Transaksi &x) { tugas::jalankan(cetak(x)); },
         .retur = [this](const Transaksi &x) { tugas::jalankan(retur(x)); },
         .batalkan = [this](const Transaksi &x) { tugas::jalankan(batalkan(x)); }},
        wadahPanel_);
    wadahPanel_->layout()->addWidget(panel_);
    // At once: the show a layout schedules for a new child can wait behind a busy event
    // loop, and until then the selected sale's panel is missing.
    panel_->show();
    return panel_;
}

void RiwayatDesktop::pilih(const std::optional<QString> &kode) {
    terpilih_ = kode;
    jadwalkan();
}

void RiwayatDesktop::salinQuery() const {
    riwayat_api::queryRiwayat() = {.halaman = halaman_,
                                   .ukuranHalaman = ukuran_,
                                   .cari = cari_->medan()->text(),
                                   .filter = filter_};
}

void RiwayatDesktop::ikutiKeadaan() {
    const KeadaanRiwayat &keadaan = riwayat_api::keadaanRiwayat().nilai();
    koneksi_->aturMuat(keadaan.memuat, keadaan.tanpaKoneksi);
    jadwalkan();
}

void RiwayatDesktop::muatServer() {
    if (!server_)
        return;
    salinQuery();
    tugas::jalankan(riwayat_api::muatUlangRiwayat());
}

void RiwayatDesktop::aturFilter(FilterRiwayat f) {
    filter_ = f;
    halaman_ = 1;
    terpilih_.reset();
    muatServer();
    jadwalkan();
}

void RiwayatDesktop::aturHalaman(int halaman) {
    halaman_ = halaman;
    terpilih_.reset();
    muatServer();
    jadwalkan();
}

void RiwayatDesktop::aturUkuran(int ukuran) {
    ukuran_ = ukuran;
    halaman_ = 1;
    terpilih_.reset();
    muatServer();
    jadwalkan();
}

QCoro::Task<void> RiwayatDesktop::pilihTanggal(bool dari) {
    QPointer<RiwayatDesktop> diri(this);
    const RentangRiwayat r = riwayat_api::rentangRiwayat();
    const QDate hari = hariIni();
    const std::optional<QDate> d = co_await tampilkanTanggal(
        this, dari ? QStringLiteral("Dari tanggal") : QStringLiteral("Sampai tanggal"),
        dari ? r.dari : r.sampai, hari.addDays(-batasHari), hari);
    if (!diri || !d)
        co_return;
    RentangRiwayat baru = r;
    if (dari) {
        baru.dari = *d;
        baru.sampai = std::max(baru.sampai, *d);
    } else {
        baru.sampai = *d;
        baru.dari = std::min(baru.dari, *d);
    }
    terpilih_.reset();
    halaman_ = 1;
    salinQuery();
    tugas::jalankan(riwayat_api::pilihRentangRiwayat(baru));
    jadwalkan();
}

void RiwayatDesktop::toast(const QString &teks, bool galat) {
    notis::tampilkan(this, {.judul = teks, .lebar = 420, .latarGalat = galat});
}

// One print at a time; every print reads the receipt settings afresh.
QCoro::Task<void> RiwayatDesktop::cetak(Transaksi t) {
    if (mencetak_)
        co_return;
    QPointer<RiwayatDesktop> diri(this);
    mencetak_ = true;
    jadwalkan();
    const PengaturanCetak p = pengaturan_cetak::pengaturanUntuk(JenisCetak::struk);
    HasilCetak hasil;
    if (p.kertas == KertasCetak::a4) {
        // Built before the co_await: GCC 12 destroys a converted temporary there twice.
        pencetak::PembuatDokumen pembuat = [t]() -> QCoro::Task<dokumen_vektor::DokumenVektor> {
            co_return dokumen_a4::notaA4(t);
        };
        hasil = co_await pencetak::cetakPdfA4(std::move(pembuat), JenisCetak::struk,
                                              QStringLiteral("Nota ") + t.kode);
    } else {
        const int kolom = pengaturan_cetak::kolom(p.kertas);
        hasil = co_await pencetak::cetakTeks(struk::susunStruk(t, kolom, kolom >= 70),
                                             JenisCetak::struk, QStringLiteral("Struk ") + t.kode);
    }
    if (!diri)
        co_return;
    mencetak_ = false;
    jadwalkan();
    toast(hasil.pesan, !hasil.ok);
}

namespace {

// Runs a dialog opener; a failure before it opened (a stale copy that could not be read)
// comes back as its text.
template <typename T>
QCoro::Task<std::optional<QString>> bukaDialog(QCoro::Task<T> buka, T &hasil) {
    try {
        hasil = co_await std::move(buka);
    } catch (...) {
        co_return pesan_galat::teks(std::current_exception());
    }
    co_return std::nullopt;
}

} // namespace

QCoro::Task<void> RiwayatDesktop::batalkan(Transaksi t) {
    QPointer<RiwayatDesktop> diri(this);
    bool hasil = false;
    QCoro::Task<bool> buka = dialog_riwayat::tampilkanVoid(this, t);
    const std::optional<QString> galat = co_await bukaDialog(std::move(buka), hasil);
    if (!diri)
        co_return;
    if (galat)
        toast(*galat, true);
    else if (hasil)
        toast(QStringLiteral("Nota %1 dibatalkan (void).").arg(t.kode), false);
}

QCoro::Task<void> RiwayatDesktop::retur(Transaksi t) {
    QPointer<RiwayatDesktop> diri(this);
    std::optional<QString> kode;
    QCoro::Task<std::optional<QString>> buka = dialog_riwayat::tampilkanRetur(this, t);
    const std::optional<QString> galat = co_await bukaDialog(std::move(buka), kode);
    if (!diri)
        co_return;
    if (galat)
        toast(*galat, true);
    else if (kode)
        toast(QStringLiteral("Retur %1 dicatat.").arg(*kode), false);
}
