/*
 * Shows one past sale in a side panel: header, scrolling body, action buttons and notes. The
 * widgets are built once in the constructor and refilled by isi when another sale, or a changed
 * copy, arrives; rows without a value are hidden rather than removed. What may be done with the
 * sale is decided separately in atur, which sets the buttons and notes from the sale held at that
 * moment, so it has to be called again after isi. Clicks leave through later, which runs the
 * owner's callbacks from the event loop. Text boxes and item rows compute their height from their
 * width, and their painting or placing follows the same arithmetic.
 */
#include "screens/riwayat/panel_riwayat.h"

#include "data/keadaan/transaksi_state.h"
#include "screens/bagian_layar.h"
#include "screens/bagian_shell.h"
#include "screens/lencana.h"
#include "screens/riwayat/baris_riwayat.h"
#include "screens/riwayat/tabel_riwayat.h"
#include "theme/app_theme.h"
#include "utils/format.h"
#include "utils/frt.h"
#include "widgets/kolam_baris.h"
#include "widgets/rakit.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <cstdlib>
#include <optional>
#include <utility>
#include <vector>

namespace panel_riwayat {

namespace {

using lencana::Lencana;
using rakit::palet;
using rakit::tombol;
using tabel_riwayat::aturStatus;
using tabel_riwayat::isiKolam;
using tabel_riwayat::tempatkan;

QString waktuTeks(const QDateTime &t) {
    return format::tanggalPendek(t) + QLatin1Char(' ') + format::jam(t);
}

// A missing name or reason is shown as "-", and a missing time is left out together with its
// separator.
QString teksBatal(const Transaksi &t) {
    QString teks = QStringLiteral("Dibatalkan oleh ") + t.batalOleh.value_or(QStringLiteral("-"));
    if (t.waktuBatal)
        teks += QStringLiteral(" · ") + waktuTeks(*t.waktuBatal);
    return teks + QStringLiteral("\nAlasan: ") + t.alasanBatal.value_or(QStringLiteral("-"));
}

// Builds one text with a line per fact: code and time, returned items marked "•", replacements
// marked "↔", the credit against the receivable if any, the money, and the reason.
QString teksRetur(const ReturTransaksi &r) {
    QStringList baris{r.kode + QStringLiteral(" · ") + waktuTeks(r.waktu)};
    for (const ItemRetur &i : r.items)
        baris << QStringLiteral("• %1 × %2").arg(i.nama, frt::qtyTeks(i.qty));
    for (const ItemNota &p : r.pengganti)
        baris << QStringLiteral("↔ %1 × %2").arg(p.nama, frt::qtyTeks(p.qty));
    if (r.kreditPiutang > 0)
        baris << QStringLiteral("Mengurangi piutang ") + format::rupiah(r.kreditPiutang);
    // The sign picks the wording and the amount is printed without it: -15000 reads as an extra
    // payment by the customer of 15000, 15000 as a refund, and 0 as an even exchange with no
    // amount after it.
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

} // namespace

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
        // An unchanged text returns early, which keeps the heights the label has already measured
        // and spares a new layout.
        if (teks_->text() == teks)
            return;
        teks_->setText(teks);
        // The layout is told that the height may differ. The label is also placed right away,
        // because no resize event comes when the box keeps its size.
        updateGeometry();
        tempatkan(teks_, rect().marginsRemoved(dalam));
    }

    bool hasHeightForWidth() const override { return true; }

    int heightForWidth(int lebar) const override {
        // The text gets the width left inside the margins: a box 300 wide leaves 300 - 12 - 12 =
        // 276, and a text 32 high there makes the box 32 + 10 + 10 = 52.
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

// A label and its value (baris_riwayat::Baris), shown while there is a value.
class BarisNilai : public baris_riwayat::Baris {
public:
    BarisNilai(const QString &label, bool tebal, QColor warna, QWidget *induk)
        : Baris(label, {}, tebal, warna, induk) {}

    // Shown with `nilai` while there is one; a `label` given replaces the caption.
    void atur(const std::optional<QString> &nilai, const std::optional<QString> &label = {}) {
        // A row without a value is only hidden and keeps its old text, which is replaced before it
        // is shown again.
        setVisible(nilai.has_value());
        if (nilai)
            Baris::atur(label.value_or(Baris::label()), *nilai);
    }
};

namespace {

// One line of text that a row paints, measured as a label of it measured itself.
struct Sebaris {
    // The size is measured from the member, not the parameter, which has been moved from by then.
    // This relies on `teks` being declared before `ukuran`.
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

} // namespace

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

    // Prepares everything that painting and measuring need, so that neither has to format text
    // again.
    void atur(const ItemNota &i) {
        // An empty item_ compares unequal to any line, so the first call always fills the row;
        // later calls with an equal line cost nothing.
        if (item_ == i)
            return;
        item_ = i;
        const QString harga = format::rupiah(i.harga);
        const QString rincian =
            i.jenis == JenisItem::jasa
                ? QStringLiteral("Jasa · %1 FRT × %2").arg(frt::qtyTeks(i.qty), harga)
                : QStringLiteral("%1 × %2").arg(frt::qtyTeks(i.qty), harga);
        const std::optional<QString> diskon = i.labelDiskon();
        // The amount is net of the line's discount: a line total of 100000 with a discount of
        // 10000 shows 90000.
        const QString jumlah = format::rupiah(frt::totalBaris(i.harga, i.qty) - i.diskon());
        // nama_ and jumlah_ are both filled in this method and never cleared, so code that has
        // found nama_ set may use jumlah_ without a check.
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
        // Both calls are needed: the first lets the layout ask for the new height, the second
        // repaints even when the size stays the same.
        updateGeometry();
        update();
    }

    bool hasHeightForWidth() const override { return true; }

    // The taller side decides. A name 16 high with one line of 14 under it gives 16 + 1 + 14 = 31
    // at the left; beside an amount 16 high the row becomes 3 + 31 + 3 = 37.
    int heightForWidth(int lebar) const override {
        if (!nama_)
            return 2 * tepi;
        int kiri = tinggiNama(lebarKiri(lebar));
        for (const Sebaris &b : bawah_)
            kiri += 1 + b.ukuran.height();
        return tepi + std::max(kiri, jumlah_->ukuran.height()) + tepi;
    }

    QSize sizeHint() const override {
        // With this width the name is left exactly half of lebarPanel, once the amount and the gap
        // are taken off.
        const int lebar = (jumlah_ ? jumlah_->ukuran.width() : 0) + jarak + lebarPanel / 2;
        return {lebar, heightForWidth(lebar)};
    }

protected:
    // Walks down the same heights and one-pixel gaps that heightForWidth adds up. A change to one
    // must be made in the other, or texts are cut off or leave empty space.
    void paintEvent(QPaintEvent *) override {
        if (!nama_)
            return;
        QPainter p(this);
        const int kiri = lebarKiri(width());
        const auto lukis = [&p](const QString &teks, const QFont &font, const QColor &warna,
                                const QRect &r, bool bungkus, Qt::Alignment rata) {
            p.setFont(font);
            p.setPen(warna);
            p.drawText(r, baris_riwayat::benderaTeks(teks, bungkus, rata), teks);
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
        // The amount sits flush right at the top margin in a box of its own measured size, level
        // with the top of the name.
        lukis(j.teks, j.font, j.warna, {QPoint(width() - j.ukuran.width(), tepi), j.ukuran}, false,
              Qt::AlignRight | Qt::AlignTop);
    }

private:
    static constexpr int tepi = 3;  // above and below the texts
    static constexpr int jarak = 6; // between the texts at the left and the amount

    // Needs a filled row, as it reads jumlah_. A row 300 wide with an amount 90 wide leaves 300 -
    // 90 - 6 = 204 for the name; the floor of 0 covers a row narrower than its amount.
    int lebarKiri(int lebar) const { return std::max(0, lebar - jumlah_->ukuran.width() - jarak); }

    // The name wraps only where it does not fit on one line.
    int tinggiNama(int kiri) const {
        return sebarisNama_.width() <= kiri ? sebarisNama_.height() : nama_->tinggi(kiri);
    }

    std::optional<ItemNota> item_; // the line shown
    std::optional<baris_riwayat::TeksBungkus> nama_;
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

    // Shows `n` rows, using `buat` to make a row and `atur` to fill the one at a given index. With
    // `n` at 0 the heading disappears along with the rows.
    template <typename Buat, typename Atur> void tampilkan(qsizetype n, Buat buat, Atur atur) {
        isiKolam(baris_, this, n, buat, atur);
        setVisible(n > 0);
    }

private:
    // Must stay declared before baris_, which is constructed with it.
    QVBoxLayout *tata_;
    KolamBaris<T> baris_;
};

namespace {

// The lines of one kind in the sale's order.
QList<const ItemNota *> itemJenis(const Transaksi &t, JenisItem jenis) {
    // The pointers refer into `t.items`, so the result may be used only while that sale is alive
    // and its list unchanged.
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

// aksi_ has to be stored before buatTombol runs, because each action button takes its own copy of
// its callback there. isiSemua comes last since it writes to widgets made by the steps before it.
PanelDetail::PanelDetail(const Transaksi &transaksi, AksiPanel aksi, QWidget *induk)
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
    // The body follows the width of the view, so long texts wrap and the panel scrolls only
    // vertically.
    gulir_->setWidgetResizable(true);
    gulir_->setFrameShape(QFrame::NoFrame);
    gulir_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *badan = new QWidget(gulir_);
    badan_ = new QVBoxLayout(badan);
    // Room for the scroll bar, which lies over the content's right edge.
    badan_->setContentsMargins(0, 4, 14, 4);
    badan_->setSpacing(4);
    buatBadan(badan);
    // Takes up the spare height, so a short sale stays at the top instead of being spread out.
    badan_->addStretch(1);
    baris_riwayat::bersihkanLatar(gulir_, badan);
    gulir_->setWidget(badan);
    tata->addWidget(gulir_, 1);
    tata->addLayout(buatTombol());
    catatanBasi_ = tambahCatatan(tata,
                                 bagian_layar::teksGagalMuatUlang(QStringLiteral("Riwayat")) +
                                     QStringLiteral(". Muat ulang dulu sebelum retur atau void."),
                                 QStringLiteral("catatan-basi"));
    catatanRetur_ =
        tambahCatatan(tata, QStringLiteral("Nota yang sudah punya retur tidak bisa di-void."),
                      QStringLiteral("catatan-retur"));
    isiSemua();
}

void PanelDetail::isi(const Transaksi &t) {
    // A reload that brings the same sale changes nothing, so the reader keeps the scroll position;
    // a changed one is filled in afresh and scrolled to the top.
    if (t == transaksi_)
        return;
    transaksi_ = t;
    isiSemua();
}

void PanelDetail::gulirKeAtas() {
    gulir_->verticalScrollBar()->setValue(0);
}

// Retur and Void need both the right to change and a fresh copy. With the right but a stale copy,
// both are hidden and the stale note explains why. On a fresh paid sale that already has a return,
// Void gives way to the return note. Without the right, neither the two buttons nor the notes
// appear; Cetak stays and is only disabled while printing.
void PanelDetail::atur(bool boleUbah, bool basi, bool mencetak) {
    const Transaksi &t = transaksi_;
    const bool ubah = boleUbah && !basi;
    const bool lunas = t.status == StatusTransaksi::lunas;
    aturStatus(status_, aksen_, t);
    cetak_->setEnabled(!mencetak);
    retur_->setVisible(ubah && transaksi_state::bisaRetur(t));
    void_->setVisible(ubah && lunas && t.retur.isEmpty());
    // Runs after the visibility is set, because it measures the buttons that are shown.
    tataTombol();
    catatanBasi_->setVisible(boleUbah && basi);
    catatanRetur_->setVisible(ubah && lunas && !t.retur.isEmpty());
}

void PanelDetail::paintEvent(QPaintEvent *) {
    rakit::lukisKotak(this, palet().permukaan, palet().garisHalus, 16);
}

QHBoxLayout *PanelDetail::buatKepala() {
    auto *baris = new QHBoxLayout;
    baris->setSpacing(8);
    kode_ = rakit::label({}, 18, 800, palet().teks, this, QStringLiteral("kode"));
    baris->addWidget(kode_);
    // aksen_ is read here before the first aturStatus, so it must already hold a value when the
    // constructor's body runs.
    status_ = new Lencana({}, *aksen_, this);
    status_->setObjectName(QStringLiteral("status"));
    baris->addWidget(status_);
    baris->addStretch(1);
    auto *tutup = new bagian_shell::TombolIkon(bagian_shell::Ikon::tutup, 18, 32, palet().teksKedua,
                                               palet().latarHalaman, this);
    tutup->setObjectName(QStringLiteral("tutup-panel"));
    tutup->setToolTip(QStringLiteral("Tutup"));
    connect(tutup, &QAbstractButton::clicked, this, [this] { later(aksi_.tutup); });
    baris->addWidget(tutup);
    return baris;
}

// Runs `f` on a later turn of the event loop, after the click has been dealt with, so a callback
// may replace or delete this panel. The timer is tied to the parent, so the call survives the
// panel but is dropped when the parent is destroyed. An empty callback is ignored.
void PanelDetail::later(const std::function<void()> &f) {
    if (f)
        QTimer::singleShot(0, parentWidget(), f);
}

// Appends to the end of the body, so the order of the calls is the order on screen.
BarisNilai *PanelDetail::baris(const QString &label, QWidget *badan, bool tebal, QColor warna) {
    auto *b = new BarisNilai(label, tebal, warna, badan);
    badan_->addWidget(b);
    return b;
}

// Makes the rows for any kind of sale up front; which of them show is decided each time a sale is
// filled in.
void PanelDetail::buatBadan(QWidget *badan) {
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
    // Created without a caption, as is the tax row below, because isiTotal supplies one that
    // depends on the sale.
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

// Refills the header and body from transaksi_. The action buttons and notes are left as the last
// atur set them.
void PanelDetail::isiSemua() {
    const Transaksi &t = transaksi_;
    kode_->setText(t.kode);
    aturStatus(status_, aksen_, t);
    waktu_->setText(waktuTeks(t.waktu) + QStringLiteral(" · ") + t.kasir);
    pelanggan_->atur(t.pelanggan);
    wo_->atur(t.kodeWo);
    const bool batal = t.status == StatusTransaksi::batal;
    // The box is hidden for a sale that is not cancelled, and its old text is left in place, since
    // it is rewritten before the box shows again.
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
    // The new content starts at its top instead of at the offset where the previous one was left.
    gulirKeAtas();
}

// The subtotals, the tax and the total are shown even at zero, while a discount row appears only
// for an amount above zero.
void PanelDetail::isiTotal(const Transaksi &t) {
    const TotalNota &n = t.total;
    subtotalJasa_->atur(format::rupiah(n.subtotalJasa));
    subtotalPart_->atur(format::rupiah(n.subtotalPart));
    diskonOtomatis_->atur(potongan(n.diskonOtomatis));
    // The amount comes from the computed totals and the caption from the discount on the sale,
    // with a general caption when the sale carries none.
    diskonManual_->atur(potongan(n.diskonManual),
                        t.diskonManual ? t.diskonManual->label() : QStringLiteral("Diskon manual"));
    pajak_->atur(format::rupiah(n.pajak),
                 QStringLiteral("PPN %1%").arg(format::persenTeks(n.pajakPersen)));
    total_->atur(format::rupiah(n.total));
}

void PanelDetail::isiBayar(const Transaksi &t) {
    const Pembayaran &b = t.pembayaran;
    pembayaran_->atur(t.labelBayar());
    uangMuka_->atur(t.uangMuka > 0 ? std::optional(format::rupiah(t.uangMuka)) : std::nullopt);
    // Received and change rows make sense only when cash was handed over, so a cash sale settled
    // by its deposit hides both. Cash of 100000 with 15000 change shows the two amounts in their
    // rows.
    const bool tunai = b.metode == MetodeBayar::tunai && !b.lunasDariUangMuka;
    diterima_->atur(tunai ? std::optional(format::rupiah(b.jumlah)) : std::nullopt);
    kembali_->atur(tunai ? std::optional(format::rupiah(b.kembalian)) : std::nullopt);
    rekening_->atur(
        b.akunBank ? std::optional(b.akunBank->bank + QLatin1Char(' ') + b.akunBank->noRekening)
                   : std::nullopt);
    edc_->atur(b.mesinEdc ? std::optional(b.mesinEdc->label) : std::nullopt);
}

// Prepares two rows, with the three buttons in the first. The second starts empty and receives
// Void when tataTombol finds the first too narrow.
QVBoxLayout *PanelDetail::buatTombol() {
    auto *kolom = new QVBoxLayout;
    kolom->setSpacing(8);
    barisTombol_ = new QHBoxLayout;
    barisTombol_->setSpacing(8);
    kolom->addLayout(barisTombol_);
    barisVoid_ = new QHBoxLayout;
    kolom->addLayout(barisVoid_);
    const auto buat = [this](const QString &teks, JenisTombol jenis, const QString &nama,
                             const std::function<void(const Transaksi &)> &aksi) {
        auto *t = tombol(teks, jenis, nama, this);
        connect(t, &QPushButton::clicked, this, [this, aksi] {
            // The sale is copied at the click, so the callback acts on the one that was on screen
            // even if isi replaces it before the timer fires.
            if (aksi)
                later([aksi, t = transaksi_] { aksi(t); });
        });
        barisTombol_->addWidget(t, 1);
        return t;
    };
    cetak_ =
        buat(QStringLiteral("Cetak"), JenisTombol::garis, QStringLiteral("cetak"), aksi_.cetak);
    cetak_->setIcon(bagian_shell::buatIkon(bagian_shell::Ikon::printer, palet().primer, 16));
    retur_ =
        buat(QStringLiteral("Retur"), JenisTombol::garis, QStringLiteral("retur"), aksi_.retur);
    retur_->setIcon(bagian_shell::buatIkon(bagian_shell::Ikon::tukar, palet().primer, 16));
    void_ =
        buat(QStringLiteral("Void"), JenisTombol::bahaya, QStringLiteral("void"), aksi_.batalkan);
    void_->setIcon(bagian_shell::buatIkon(bagian_shell::Ikon::blokir, palet().diAtasPrimer, 16));
    return kolom;
}

// Moves Void to its own row when the visible buttons do not fit side by side. With a spacing of 8,
// three buttons of 100 need -8 + 3 × 108 = 316; a panel 340 wide with margins of 20 offers 300, so
// Void moves, while one 360 wide offers 320 and keeps it in the row.
void PanelDetail::tataTombol() {
    // Starts one spacing below zero because the loop adds a spacing for each button, one more than
    // there are gaps.
    int perlu = -barisTombol_->spacing();
    int n = 0;
    // isVisibleTo asks whether a button would show within the panel, so the count is also right
    // before the panel itself is on screen.
    for (const QPushButton *t : {cetak_, retur_, void_})
        if (t->isVisibleTo(this)) {
            perlu += t->sizeHint().width() + barisTombol_->spacing();
            ++n;
        }
    const QMargins tepi = layout()->contentsMargins();
    // A lone Void stays where it is, since a row of its own would give it no more room.
    const bool sendiri =
        n > 1 && void_->isVisibleTo(this) && perlu > width() - tepi.left() - tepi.right();
    // The layouts are touched only when the arrangement really changes, which keeps repeated calls
    // during resizing cheap.
    if (sendiri == voidSendiri_)
        return;
    voidSendiri_ = sendiri;
    (sendiri ? barisTombol_ : barisVoid_)->removeWidget(void_);
    (sendiri ? barisVoid_ : barisTombol_)->addWidget(void_, 1);
}

// A new width can change whether the buttons fit, so the arrangement is worked out again.
void PanelDetail::resizeEvent(QResizeEvent *e) {
    QWidget::resizeEvent(e);
    tataTombol();
}

QLabel *PanelDetail::tambahCatatan(QVBoxLayout *tata, const QString &teks, const QString &nama) {
    auto *catatan = rakit::label(teks, 11.5, 600, palet().peringatan, this, nama);
    catatan->setWordWrap(true);
    tata->addWidget(catatan);
    return catatan;
}

} // namespace panel_riwayat
