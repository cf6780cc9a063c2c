/*
 * Builds the purchase dialog and keeps its widgets in step with the purchase it holds. The
 * constructor lays out the header, a loading page and the form page; user input then goes into the
 * widgets and into fields such as dana_, keperluan_ and barang_, and segarkan() derives texts,
 * visibility and enabled states from them. The goods and photo lists are rebuilt separately by
 * isiBarang() and isiFoto(), which call segarkan() themselves. form() gathers the values for the
 * API, isiDari() puts such values back, and galatDraf() and galatPosting() name the first reason
 * against saving or posting. Row handlers capture positions in the lists, so a list that changes
 * has to be rebuilt before its rows are used again.
 */
#include "screens/pembelian/tampilan_pembelian.h"

#include "data/api/sesi.h"
#include "data/pesan_galat.h"
#include "screens/bagian_shell.h"
#include "screens/pembelian/bagian_pembelian.h"
#include "screens/pembelian/baris_barang.h"
#include "theme/aksen.h"
#include "theme/pilihan_masukan.h"
#include "utils/format.h"
#include "utils/ribuan.h"
#include "utils/tugas.h"
#include "widgets/frame_pertama.h"
#include "widgets/galat_medan.h"
#include "widgets/gulir_pas.h"
#include "widgets/kendali.h"
#include "widgets/rakit.h"
#include "widgets/wadah_lukis.h"

#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedLayout>
#include <QTimer>
#include <QVBoxLayout>

namespace tampilan_pembelian {

namespace {

using bagian_pembelian::BarisKlik;
using bagian_pembelian::keterangan;
using bagian_pembelian::kotakGaris;
using bagian_pembelian::MedanUang;
using bagian_pembelian::PilihanSegmen;
using bagian_pembelian::teksTerlaluBesar;
using baris_barang::BarisBarang;
using baris_barang::jarakBaris;
using baris_barang::KotakDaftar;
using baris_barang::sisiHapus;
using baris_barang::teksBaris;
using letak_tunda::letakDi;
using rakit::label;
using rakit::palet;
using rakit::tampilBila;
using rakit::tombol;

// Without this permission ro() holds for every purchase, a new one included, and the whole form
// turns read-only.
const QString izinCatat = QStringLiteral("pembelian-langsung.create");

// The form's page: it paints the payment column's white with a hairline on its left, and
// the hairline above the footer, in the one-pixel gaps its layouts leave for them (a widget
// each, they were two more to make and style).
class HalamanForm : public QWidget {
public:
    using QWidget::QWidget;

    // Must be called before the page is first painted: paintEvent() uses both pointers unchecked.
    // The page only reads their geometry; ownership stays with the widget tree.
    void aturBagian(const QWidget *bayar, const QWidget *kaki) {
        bayar_ = bayar;
        kaki_ = kaki;
    }

protected:
    void paintEvent(QPaintEvent *) override {
        QPainter p(this);
        // Widened by one pixel to the left, into the gap the layout leaves. In a dialog 1040 wide
        // the column starts at 681 with width 359, so this gives 680 with width 360.
        const QRect bayar = bayar_->geometry().adjusted(-1, 0, 0, 0);
        p.fillRect(bayar, palet().permukaan);
        // Drawn after the white, since it covers that area's leftmost pixel column.
        p.fillRect(QRect(bayar.topLeft(), QSize(1, bayar.height())), palet().garisLembut);
        p.fillRect(QRect(0, kaki_->y() - 1, width(), 1), palet().garisLembut);
    }

private:
    const QWidget *bayar_ = nullptr;
    const QWidget *kaki_ = nullptr;
};

} // namespace

// The base class reads penutup.induk() before the member takes penutup over by move; bases are
// initialised first, so the order holds. Nothing is loaded here, and the id is only stored.
TampilanPembelian::TampilanPembelian(std::optional<qint64> id,
                                     dialog_standar::Penutup<QString> penutup)
    : Kartu(AppTheme::kartu(20, palet().latarHalaman), penutup.induk())
    , penutup_(std::move(penutup))
    , id_(id) {
    setObjectName(QStringLiteral("dialog-pembelian"));
    // A ceiling and not a fixed size. barisSeLayar() reads the height back to estimate how many
    // rows the first frame can show.
    setMaximumSize(1040, 780);
    bangun();
}

void TampilanPembelian::keyPressEvent(QKeyEvent *e) {
    // Escape does what the close button does, and nothing while it is disabled.
    if (e->key() != Qt::Key_Escape) {
        Kartu::keyPressEvent(e);
        return;
    }
    // Accepted while busy too, so that Escape is not passed on to a parent widget that would act
    // on it.
    e->accept();
    if (!sibuk_)
        tugas::jalankan(batal());
}

// ---- derived values ------------------------------------------------------------

bool TampilanPembelian::bolehCatat() const {
    return sesi::bisaIzin(izinCatat);
}

// Read-only once the purchase has left the draft state, or when the user may not record purchases.
// A new purchase has no detail_, so only the permission counts. Rows take this into account when
// they are built: after a change of detail_ the lists need isiBarang() and isiFoto(), as
// segarkan() alone would leave the old rows.
bool TampilanPembelian::ro() const {
    return (detail_ && !detail_->draf()) || !bolehCatat();
}

// ro() decides what is hidden, this decides what is disabled. While a draft is being saved its add
// buttons stay visible but grey.
bool TampilanPembelian::terkunci() const {
    return ro() || sibuk_;
}

// Empty when the sum is too large to be held, which the callers show as teksTerlaluBesar. Test it
// before dereferencing.
std::optional<qint64> TampilanPembelian::total() const {
    return pembelian_api::totalBarang(barang_, ongkir_->nilai());
}

// False while no limit is known, as for a purchase that has no detail_ yet. A total too large to
// be held counts as over. The limit itself is still allowed: with a limit of 500000, 500000 passes
// and 500001 does not. True implies that detail_ and its batas are set, which callers rely on when
// they print the limit.
bool TampilanPembelian::lewatBatas() const {
    const std::optional<qint64> t = total();
    return detail_ && detail_->batas && (!t || *detail_->batas < *t);
}

::FormPembelian TampilanPembelian::form() const {
    // The form offers two sources, the API values are three. Anything but "pribadi" becomes "kas"
    // if the chosen account is found in akun_ and its kas() holds, and "transfer" otherwise, also
    // when no account is chosen yet.
    QString sumber = QStringLiteral("pribadi");
    if (dana_ != u"pribadi") {
        sumber = QStringLiteral("transfer");
        for (const AkunSumber &a : akun_)
            if (a.id == idAkun_ && a.kas())
                sumber = QStringLiteral("kas");
    }
    // The account is left out for "pribadi" although idAkun_ keeps it, so switching the source
    // back brings the earlier choice up again.
    return {.namaToko = toko_->text(),
            .keperluan = keperluan_,
            .sumberDana = sumber,
            .idAkun = dana_ == u"pribadi" ? std::nullopt : idAkun_,
            .noNota = nota_->text(),
            .ongkosKirim = ongkir_->nilai(),
            .catatan = catatan_->toPlainText(),
            .barang = barang_};
}

// True means the caller has to stop: the shipping cost field reports an error, and the focus goes
// there. No footer message is set.
bool TampilanPembelian::tolakIsian() {
    if (!ongkir_->galat())
        return false;
    ongkir_->setFocus();
    return true;
}

// Empty means the draft may be saved. A draft needs only a shop name and a total that can be held;
// goods, account and photos may still be missing. The name is trimmed for the test alone, form()
// passes it on as typed.
std::optional<QString> TampilanPembelian::galatDraf() const {
    if (toko_->text().trimmed().isEmpty())
        return QStringLiteral("Nama toko/supplier wajib diisi.");
    if (!total())
        return teksTerlaluBesar;
    return std::nullopt;
}

// The order matters: the draft's checks come first, so the total has a value when it is
// dereferenced further down. Only the first reason found is returned.
std::optional<QString> TampilanPembelian::galatPosting() const {
    if (std::optional<QString> g = galatDraf())
        return g;
    if (barang_.isEmpty())
        return QStringLiteral("Tambahkan minimal satu barang.");
    const qint64 t = *total();
    // Lines may exist and still add up to nothing, for example one line priced at zero without
    // shipping cost.
    if (t < 1)
        return QStringLiteral("Total pembelian harus lebih dari nol.");
    if (lewatBatas())
        return QStringLiteral("Total %1 melebihi batas Pembelian Langsung %2. Untuk belanja "
                              "lebih besar gunakan Purchase Request / PO di web.")
            .arg(format::rupiah(t), format::rupiah(*detail_->batas));
    // With "pribadi" no account is involved, so none is asked for.
    if (dana_ != u"pribadi" && !idAkun_)
        return QStringLiteral("Pilih akun kas/bank sumber dana.");
    // One photo in any of the three lists is enough: attached when the purchase was read, uploaded
    // since then, or still waiting to be uploaded with the save.
    if (bukti_.isEmpty() && terunggah_.isEmpty() && tunda_.isEmpty())
        return QStringLiteral("Lampirkan minimal satu foto bukti nota sebelum diposting.");
    return std::nullopt;
}

QString TampilanPembelian::judul() const {
    if (detail_)
        return detail_->kode;
    // Until detail_ is there, the code held by belumDibaca_ serves as the title, provided it is
    // not empty.
    if (belumDibaca_ && !belumDibaca_->draf().kode.isEmpty())
        return belumDibaca_->draf().kode;
    return QStringLiteral("Catat Belanja");
}

// ---- layout --------------------------------------------------------------------

void TampilanPembelian::bangun() {
    auto *kolom = new QVBoxLayout(this);
    kolom->setContentsMargins(0, 0, 0, 0);
    kolom->setSpacing(0);
    kepala_ = bangunKepala();
    kolom->addWidget(kepala_);
    // The order in which the pages are added is their index: 0 is the loading page and 1 the form,
    // the numbers segarkan() switches by.
    tumpuk_ = new QStackedLayout;
    kolom->addLayout(tumpuk_, 1);

    auto *halamanMuat = new QWidget(this);
    auto *tm = new QVBoxLayout(halamanMuat);
    putarMuat_ = new Putaran(30, palet().primer, halamanMuat);
    tm->addStretch(1);
    tm->addWidget(putarMuat_, 0, Qt::AlignCenter);
    // The error text and the retry button are not made yet. Their places between the two stretches
    // are kept, and segarkan() fills them when a load has failed.
    letakGalatMuat_ = letakDi(tm);
    letakCobaLagi_ = letakDi(tm);
    tm->addStretch(1);
    tumpuk_->addWidget(halamanMuat);

    auto *halamanForm = new HalamanForm(this);
    auto *tf = new QVBoxLayout(halamanForm);
    tf->setContentsMargins(0, 0, 0, 0);
    tf->setSpacing(0);
    // The payment column, on the right, comes before the lines on Tab: it is made first.
    QScrollArea *bayar =
        gulir(halamanForm, [this](QWidget *induk) { return bangunKolomBayar(induk); });
    // With the hairline's pixel beside it the column takes up 360 pixels; the goods column gets
    // whatever is left.
    bayar->setFixedWidth(359);
    auto *duaKolom = new QHBoxLayout;
    duaKolom->setSpacing(0);
    duaKolom->addWidget(
        gulir(halamanForm, [this](QWidget *induk) { return bangunKolomBarang(induk); }), 1);
    // The hairline left of the payment column.
    duaKolom->addSpacing(1);
    duaKolom->addWidget(bayar);
    tf->addLayout(duaKolom, 1);
    // The hairline above the footer.
    tf->addSpacing(1);
    kaki_ = bangunKaki(halamanForm);
    tf->addWidget(kaki_);
    halamanForm->aturBagian(bayar, kaki_);
    tumpuk_->addWidget(halamanForm);
}

// The builder gets the viewport as parent, so the content is created in the widget it stays in. It
// is called at once and not kept.
QScrollArea *TampilanPembelian::gulir(QWidget *induk,
                                      const std::function<QWidget *(QWidget *)> &buat) {
    auto *g = new GulirPas(induk);
    g->pasang(buat(g->viewport()));
    return g;
}

QWidget *TampilanPembelian::bangunKepala() {
    auto *kepala = new QWidget(this);
    auto *baris = new QHBoxLayout(kepala);
    baris->setContentsMargins(22, 16, 16, 12);
    baris->setSpacing(10);
    baris->addWidget(new bagian_shell::LabelIkon(bagian_shell::Ikon::pembelian, 22,
                                                 Aksen::tosca().utama, kepala));
    judul_ = label(QStringLiteral("Pembelian langsung"), 18, 800, palet().teks, kepala);
    judul_->setObjectName(QStringLiteral("judul-pembelian"));
    baris->addWidget(judul_, 1);
    tutup_ = new bagian_shell::TombolIkon(bagian_shell::Ikon::tutup, 18, 34, palet().teksKedua,
                                          palet().garisLembut, kepala);
    tutup_->setObjectName(QStringLiteral("tutup-pembelian"));
    tutup_->setToolTip(QStringLiteral("Tutup"));
    tutup_->setFocusPolicy(Qt::StrongFocus);
    // The same path as Escape, through batal(), and not straight to penutup_ as the footer's
    // "Tutup" button does.
    connect(tutup_, &QAbstractButton::clicked, this, [this] { tugas::jalankan(batal()); });
    baris->addWidget(tutup_);
    return kepala;
}

// The result is a layout item painted by its container, not a widget, so callers add it with
// addItem().
TeksLukis *TampilanPembelian::judulSeksi(const QString &teks, WadahLukis *isi) {
    return isi->teks(teks.toUpper(), AppTheme::font(11.5, 800), palet().teksRedup);
}

QWidget *TampilanPembelian::bangunKolomBarang(QWidget *induk) {
    auto *isi = new WadahLukis(induk);
    auto *k = new QVBoxLayout(isi);
    k->setContentsMargins(22, 8, 22, 18);
    k->setSpacing(12);
    // Kept for atasDaftar(), which adds up the items above the goods list. Whatever is inserted
    // above the list is counted there without further work.
    kolomBarang_ = k;
    letakDiposting_ = letakDi(k);

    toko_ = new QLineEdit(isi);
    toko_->setObjectName(QStringLiteral("nama-toko"));
    bagian_pembelian::kapitalTiapKata(toko_);
    connect(toko_, &QLineEdit::textChanged, this, [this] { segarkan(); });
    k->addLayout(
        bagian_pembelian::berlabel(isi, QStringLiteral("Nama toko / supplier *"), toko_, 5));

    k->addItem(judulSeksi(QStringLiteral("Keperluan"), isi));
    keperluanPilih_ =
        new PilihanSegmen({{QStringLiteral("Tambah stok"), QStringLiteral("stok")},
                           {QStringLiteral("Operasional"), QStringLiteral("operasional")}},
                          isi);
    connect(keperluanPilih_, &PilihanSegmen::dipilih, this, [this](const QString &n) {
        keperluan_ = n;
        segarkan();
    });
    k->addWidget(keperluanPilih_);
    // Painted by the column, on one line: either text fits the column, whose width is
    // the same in every window (the dialog's 1040, which the smallest window has room
    // for).
    keperluanKet_ = isi->teks(QString(), AppTheme::font(11.5, 500), palet().teksRedup);
    k->addItem(keperluanKet_);

    auto *barisJudul = new QHBoxLayout;
    barisJudul->addItem(judulSeksi(QStringLiteral("Barang belanja"), isi));
    // addItem() takes no stretch factor, so it is set afterwards. The heading takes the spare
    // width and the button sits at the right edge.
    barisJudul->setStretch(0, 1);
    tambahBarang_ = tombol(QStringLiteral("+ Tambah barang"), JenisTombol::garis,
                           QStringLiteral("tambah-barang"), isi);
    // No index means a new line; a click on a row passes that row's index to the same method.
    connect(tambahBarang_, &QPushButton::clicked, this,
            [this] { tugas::jalankan(ubahBarang(std::nullopt)); });
    barisJudul->addWidget(tambahBarang_);
    k->addLayout(barisJudul);

    // The list is found again through tataBarang_->parentWidget(), so the layout has to stay
    // directly on this box.
    auto *kotak = new KotakDaftar(isi);
    kotak->setObjectName(QStringLiteral("daftar-barang"));
    tataBarang_ = new QVBoxLayout(kotak);
    tataBarang_->setContentsMargins(1, 1, 1, 1);
    // The row of a hairline between rows.
    tataBarang_->setSpacing(1);
    k->addWidget(kotak);

    ongkir_ = new MedanUang(isi);
    ongkir_->setObjectName(QStringLiteral("ongkos-kirim"));
    ongkir_->setFixedWidth(260);
    // The shipping cost is part of the total, so every keystroke also renews the amount and the
    // warning about the limit.
    connect(ongkir_, &QLineEdit::textChanged, this, [this] { segarkan(); });
    k->addLayout(
        bagian_pembelian::berlabel(isi, QStringLiteral("Ongkos kirim (opsional)"), ongkir_, 5));
    k->addWidget(galat_medan::pasang(ongkir_, ribuan::galatRibuan, isi,
                                     QStringLiteral("galat-ongkos-kirim")));

    auto *kotakTotal = kotakGaris(isi);
    auto *bt = new QHBoxLayout(kotakTotal);
    bt->setContentsMargins(16, 12, 16, 12);
    // Unwrapped, as the purpose's note: the total's text fits beside the amount.
    labelTotal_ = label(QString(), 13.5, 700, palet().teksKedua, kotakTotal);
    labelTotal_->setObjectName(QStringLiteral("label-total"));
    bt->addWidget(labelTotal_, 1);
    nilaiTotal_ = label(QString(), 17, 800, palet().teks, kotakTotal);
    nilaiTotal_->setObjectName(QStringLiteral("total-belanja"));
    bt->addWidget(nilaiTotal_);
    k->addWidget(kotakTotal);
    k->addStretch(1);
    return isi;
}

QWidget *TampilanPembelian::bangunKolomBayar(QWidget *induk) {
    auto *isi = new WadahLukis(induk);
    auto *k = new QVBoxLayout(isi);
    k->setContentsMargins(20, 8, 20, 18);
    k->setSpacing(12);
    k->addItem(judulSeksi(QStringLiteral("Pembayaran"), isi));
    danaPilih_ =
        new PilihanSegmen({{QStringLiteral("Akun kas/bank"), QStringLiteral("kas")},
                           {QStringLiteral("Talangan pribadi"), QStringLiteral("pribadi")}},
                          isi);
    // Only the source changes; the chosen account stays in idAkun_ while its box is hidden.
    connect(danaPilih_, &PilihanSegmen::dipilih, this, [this](const QString &n) {
        dana_ = n;
        segarkan();
    });
    k->addWidget(danaPilih_);

    kotakAkun_ = new QWidget(isi);
    // Made in the box it stays in: moved there, the drop-down would build its list.
    akunPilih_ = new PilihanMasukan(kotakAkun_);
    akunPilih_->setObjectName(QStringLiteral("akun"));
    akunPilih_->setPlaceholderText(QStringLiteral("Pilih akun kas/bank"));
    // activated is emitted for the user's choice only. The setCurrentIndex() in segarkan()
    // therefore cannot write back into idAkun_.
    connect(akunPilih_, &QComboBox::activated, this,
            [this](int i) { idAkun_ = akunPilih_->itemData(i).toLongLong(); });
    auto *ka = new QVBoxLayout(kotakAkun_);
    ka->setContentsMargins(0, 0, 0, 0);
    // Its label stays a widget: a drop-down is named by its value, assistive tools find
    // what it is for through its label.
    ka->addLayout(rakit::berlabel(QStringLiteral("Dibayar dari akun"), akunPilih_, 5));
    k->addWidget(kotakAkun_);
    // Places for two texts that take turns with the drop-down: the account's name when the
    // purchase is read-only, and the note about personal money.
    letakDibayarDari_ = letakDi(k);
    letakTalangan_ = letakDi(k);

    nota_ = new QLineEdit(isi);
    nota_->setObjectName(QStringLiteral("nomor-nota"));
    k->addLayout(
        bagian_pembelian::berlabel(isi, QStringLiteral("Nomor nota toko (opsional)"), nota_, 5));
    catatan_ = new QPlainTextEdit(isi);
    catatan_->setObjectName(QStringLiteral("catatan"));
    // Without this, Tab would be typed into the note and keyboard users could not leave the field
    // with it.
    catatan_->setTabChangesFocus(true);
    // Two lines of text plus 22 pixels for frame and padding: a line spacing of 17 gives 56.
    catatan_->setFixedHeight(catatan_->fontMetrics().lineSpacing() * 2 + 22);
    k->addLayout(bagian_pembelian::berlabel(isi, QStringLiteral("Catatan"), catatan_, 5));

    k->addItem(judulSeksi(QStringLiteral("Foto bukti nota"), isi));
    // A layout without a widget of its own. isiFoto() gives the rows the parent of tambahFoto_,
    // which is the same container.
    tataFoto_ = new QVBoxLayout;
    tataFoto_->setSpacing(6);
    k->addLayout(tataFoto_);
    tambahFoto_ = tombol(QStringLiteral("Tambah foto nota"), JenisTombol::garis,
                         QStringLiteral("tambah-foto"), isi);
    connect(tambahFoto_, &QPushButton::clicked, this, [this] { tugas::jalankan(tambahFoto()); });
    k->addWidget(tambahFoto_);
    petunjuk_ = keterangan(QString(), isi);
    k->addWidget(petunjuk_);
    k->addStretch(1);
    return isi;
}

QWidget *TampilanPembelian::bangunKaki(QWidget *induk) {
    auto *kaki = new QWidget(induk);
    auto *b = new QHBoxLayout(kaki);
    b->setContentsMargins(22, 12, 22, 14);
    b->setSpacing(10);
    hapusDraf_ =
        tombol(QStringLiteral("Hapus draf"), JenisTombol::teks, QStringLiteral("hapus-draf"), kaki);
    hapusDraf_->setStyleSheet(QStringLiteral("color: %1;").arg(palet().galat.name()));
    connect(hapusDraf_, &QPushButton::clicked, this, [this] { tugas::jalankan(hapusDraf()); });
    b->addWidget(hapusDraf_);
    pesanLabel_ = label(QString(), 12.5, 600, palet().galat, kaki);
    pesanLabel_->setObjectName(QStringLiteral("pesan-kaki"));
    pesanLabel_->setWordWrap(true);
    // Two lines always: the columns above keep their height when a message comes or goes.
    pesanLabel_->setFixedHeight(pesanLabel_->fontMetrics().lineSpacing() * 2 + 2);
    b->addWidget(pesanLabel_, 1);
    letakTutupBawah_ = letakDi(b);
    simpan_ = tombol(QStringLiteral("Simpan sebagai draf"), JenisTombol::garis,
                     QStringLiteral("simpan-draf"), kaki);
    connect(simpan_, &QPushButton::clicked, this, [this] { tugas::jalankan(simpanSaja(false)); });
    b->addWidget(simpan_);
    // The doubled ampersand shows as one; a single one would mark a shortcut letter.
    posting_ = tombol(QStringLiteral("Simpan && posting"), JenisTombol::isi,
                      QStringLiteral("simpan-posting"), kaki);
    // The text is taken away while the dialog is busy. The minimum width keeps the button from
    // shrinking to the spinner then and moving its neighbours.
    posting_->setMinimumWidth(150);
    connect(posting_, &QPushButton::clicked, this, [this] { tugas::jalankan(postingkan(false)); });
    b->addWidget(posting_);
    return kaki;
}

// ---- rebuild -------------------------------------------------------------------

void TampilanPembelian::segarkan() {
    // Callers change the fields first and then call this. While loading, or after a failed load,
    // only the loading page and the header are brought up to date; the form keeps its last state
    // behind them.
    const bool muat = memuat_ || galatMuat_;
    tumpuk_->setCurrentIndex(muat ? 0 : 1);
    putarMuat_->setVisible(memuat_);
    // The text is set outside the builder, so a second failure with another message replaces the
    // first text as well.
    if (tampilBila(galatMuatLabel_, galatMuat_.has_value(), [this] {
            QLabel *l = label(QString(), 13.5, 600, palet().galat, letakGalatMuat_.induk(),
                              QStringLiteral("galat-muat"));
            l->setAlignment(Qt::AlignCenter);
            l->setWordWrap(true);
            letakGalatMuat_.isi(l);
            return l;
        }))
        galatMuatLabel_->setText(galatMuat_.value_or(QString()));
    // Hidden during a new attempt, so the load cannot be started twice from here.
    tampilBila(cobaLagi_, !memuat_ && galatMuat_.has_value(), [this] {
        QPushButton *t = tombol(QStringLiteral("Coba lagi"), JenisTombol::garis,
                                QStringLiteral("coba-lagi"), letakCobaLagi_.induk());
        // The local variable muat hides the method of that name, hence the explicit this.
        connect(t, &QPushButton::clicked, this, [this] { tugas::jalankan(this->muat()); });
        letakCobaLagi_.isi(t, Qt::AlignCenter);
        return t;
    });
    judul_->setText(muat ? QStringLiteral("Pembelian langsung") : judul());
    tutup_->setEnabled(!sibuk_);
    if (muat)
        return;

    const bool baca = ro();
    const bool kunci = terkunci();
    aturCatatanDiposting();
    for (QWidget *w : std::initializer_list<QWidget *>{toko_, keperluanPilih_, ongkir_, danaPilih_,
                                                       akunPilih_, nota_, catatan_})
        w->setEnabled(!kunci);
    keperluanPilih_->aturNilai(keperluan_);
    keperluanKet_->aturTeks(keperluan_ == u"stok"
                                ? QStringLiteral("Barang masuk ke stok cabang ini.")
                                : QStringLiteral("Dipakai langsung (tidak menambah "
                                                 "stok), hanya dicatat sebagai "
                                                 "biaya."));
    tambahBarang_->setVisible(!baca);
    tambahBarang_->setEnabled(!kunci);
    // These are the rows of the latest build. isiBarang() has to empty the list before it calls
    // this method, or rows already removed would be touched here.
    for (QWidget *w : kendaliBaris_)
        w->setEnabled(!kunci);

    const std::optional<qint64> t = total();
    const bool lewat = lewatBatas();
    labelTotal_->setText(
        lewat ? QStringLiteral("Total (melebihi batas %1)").arg(format::rupiah(*detail_->batas))
              : QStringLiteral("Total belanja"));
    const QColor warnaTotal = lewat ? palet().galat : palet().teks;
    AppTheme::aturTeks(labelTotal_, 13.5, 700, lewat ? palet().galat : palet().teksKedua);
    AppTheme::aturTeks(nilaiTotal_, 17, 800, warnaTotal);
    nilaiTotal_->setText(t ? format::rupiah(*t) : teksTerlaluBesar);

    danaPilih_->aturNilai(dana_);
    const bool kas = dana_ != u"pribadi";
    // Three cases share this spot: an editable purchase paid from an account shows the drop-down,
    // a read-only one shows the account as text, and personal money shows the note instead of
    // either.
    kotakAkun_->setVisible(kas && !baca);
    if (tampilBila(dibayarDari_, kas && baca, [this] {
            QLabel *l = label(QString(), 13, 600, palet().teks, letakDibayarDari_.induk(),
                              QStringLiteral("dibayar-dari"));
            letakDibayarDari_.isi(l);
            return l;
        }))
        dibayarDari_->setText(
            QStringLiteral("Dibayar dari: ") +
            (detail_ ? detail_->namaAkun.value_or(QStringLiteral("-")) : QStringLiteral("-")));
    tampilBila(talangan_, !kas, [this] {
        QLabel *l = keterangan(
            QStringLiteral("Uang Anda sendiri dipakai dulu; Pemilik akan mengganti lewat "
                           "Pencairan Dana."),
            letakTalangan_.induk());
        letakTalangan_.isi(l);
        return l;
    });
    // The selection is looked up by id, as the position depends on the accounts in the list. With
    // no match it stays at -1, which shows the placeholder, while idAkun_ keeps its value.
    int indeks = -1;
    for (int i = 0; i < akunPilih_->count(); ++i)
        if (idAkun_ && akunPilih_->itemData(i).toLongLong() == *idAkun_)
            indeks = i;
    akunPilih_->setCurrentIndex(indeks);

    tambahFoto_->setVisible(!baca);
    tambahFoto_->setEnabled(!kunci);
    petunjuk_->setVisible(!baca);
    QString petunjuk = QStringLiteral("Posting menambah stok (keperluan Stok) dan mencatat "
                                      "pengeluaran dari akun yang dipilih. Foto bukti nota "
                                      "wajib.");
    if (detail_ && detail_->batas)
        petunjuk += QStringLiteral(" Belanja di atas %1 lewat Purchase Request/PO di web.")
                        .arg(format::rupiah(*detail_->batas));
    petunjuk_->setText(petunjuk);

    // Work on the side, counted in sampingan_, blocks saving, posting, deleting and the photo
    // buttons, but leaves the fields open for typing.
    const bool sampingan = sampingan_ > 0;
    // Before the buttons are disabled: a disabled widget loses the focus, and Qt would pass it on
    // to some other widget.
    if (kunci || sampingan)
        fokusKeBagian(kendaliFoto_, tambahFoto_);
    for (QWidget *w : kendaliFoto_)
        w->setEnabled(!kunci && !sampingan);
    // Only a draft that is stored and has been read can be deleted; a new purchase has nothing to
    // delete yet.
    hapusDraf_->setVisible(!baca && id_ && detail_ && detail_->draf());
    hapusDraf_->setEnabled(!sibuk_ && !sampingan);
    // A message from an action comes before the standing notice about the missing permission.
    pesanLabel_->setText(pesan_ ? pesan_->teks
                         : bolehCatat()
                             ? QString()
                             : QStringLiteral("Peran Anda tidak punya izin mencatat pembelian."));
    tampilBila(tutupBawah_, baca, [this] {
        QPushButton *t = tombol(QStringLiteral("Tutup"), JenisTombol::garis,
                                QStringLiteral("tutup-bawah"), letakTutupBawah_.induk());
        // This button appears only when nothing can be edited, so it closes directly without going
        // through batal().
        connect(t, &QPushButton::clicked, this, [this] { penutup_.batal(); });
        // Made last, it is last on Tab: where it shows, only the head's close button is
        // another stop.
        letakTutupBawah_.isi(t);
        return t;
    });
    simpan_->setVisible(!baca);
    posting_->setVisible(!baca);
    simpan_->setEnabled(!sibuk_ && !sampingan);
    posting_->setEnabled(!sibuk_ && !sampingan);
    // Emptied to make room for the spinner, which is centred below: with a button 150 wide and a
    // spinner 18 wide it sits at x = 66.
    posting_->setText(sibuk_ ? QString() : QStringLiteral("Simpan && posting"));
    if (tampilBila(putarPosting_, sibuk_,
                   [this] { return new Putaran(18, palet().diAtasPrimer, posting_); }))
        putarPosting_->move((posting_->width() - putarPosting_->width()) / 2,
                            (posting_->height() - putarPosting_->height()) / 2);
}

void TampilanPembelian::aturCatatanDiposting() {
    const bool tampil = detail_ && !detail_->draf();
    tampilBila(diposting_, tampil, [this] {
        QLabel *l = label(QString(), 13, 700, Aksen::hijau().tua, letakDiposting_.induk(),
                          QStringLiteral("catatan-diposting"));
        l->setWordWrap(true);
        l->setStyleSheet(QStringLiteral("background: %1; border-radius: 10px;"
                                        " padding: 10px 12px;")
                             .arg(Aksen::hijau().lembut.name()));
        letakDiposting_.isi(l);
        return l;
    });
    // Only under this condition, because teksSudahDiposting() dereferences detail_ without a test.
    if (tampil)
        diposting_->setText(teksSudahDiposting());
}

// Needs detail_ to be set. An account named "Kas Toko" gives "Sudah diposting dari Kas Toko. Tidak
// bisa diubah lagi."; for personal money the buyer, if known, and the pending reimbursement are
// put in between.
QString TampilanPembelian::teksSudahDiposting() const {
    QString t = QStringLiteral("Sudah diposting");
    if (detail_->namaAkun)
        t += QStringLiteral(" dari ") + *detail_->namaAkun;
    if (detail_->sumberDana == u"pribadi") {
        t += QStringLiteral(" — talangan");
        if (detail_->dibeliOleh)
            t += u' ' + *detail_->dibeliOleh;
        t += QStringLiteral(", menunggu pencairan Pemilik");
    }
    return t + QStringLiteral(". Tidak bisa diubah lagi.");
}

// Moves the focus from a control about to vanish or be disabled to the section's add button. It
// does nothing if the focus is elsewhere, or if the button is disabled and could not take it.
void TampilanPembelian::fokusKeBagian(const QList<QWidget *> &kendali, QWidget *tombol) {
    const QWidget *fokus = QApplication::focusWidget();
    if (fokus && tombol->isEnabled() && kendali.contains(fokus))
        tombol->setFocus(Qt::OtherFocusReason);
}

// To be called after each change to barang_ or to whether the purchase is read-only. Rows are made
// anew and never patched, because each one carries its index in its handlers.
void TampilanPembelian::isiBarang() {
    fokusKeBagian(kendaliBaris_, tambahBarang_);
    rakit::kosongkanTata(tataBarang_);
    // Emptied before segarkan() runs below, which walks through this list.
    kendaliBaris_.clear();
    QWidget *induk = tataBarang_->parentWidget();
    if (barang_.isEmpty()) {
        QLabel *kosong = label(ro() ? QStringLiteral("Tidak ada barang.")
                                    : QStringLiteral("Belum ada barang. Klik \"Tambah "
                                                     "barang\"."),
                               12.5, 500, palet().teksRedup, induk);
        kosong->setObjectName(QStringLiteral("barang-kosong"));
        kosong->setAlignment(Qt::AlignCenter);
        // Not contents margins, which the style sheet resets when it polishes the
        // label: the box was squashed to the text's own height.
        kosong->setMargin(18);
        tataBarang_->addWidget(kosong);
    }
    // The fields above the list take their texts before it measures them.
    segarkan();
    // Shown already, the list is rebuilt whole (a later row missing for a moment would
    // move a list scrolled down). Built before its first frame, it holds the rows that
    // frame can show; the others follow it.
    const int segera = induk->isVisible() ? int(barang_.size()) : barisSeLayar();
    // Every rebuild gets a new number. A continuation still waiting from an earlier rebuild
    // compares its number in lanjutkanBaris() and gives up; otherwise it would append its rows to
    // the new list as well.
    const int angkatan = ++angkatanBaris_;
    tambahBaris(0, segera);
    if (segera < barang_.size())
        setelahFramePertama(this, [this, angkatan, segera] { lanjutkanBaris(angkatan, segera); });
}

// Estimates from fonts and size hints, as the real geometry is not settled before the first frame.
// With 600 pixels between header and footer, the list starting at 260 and rows of 48, it is 340 /
// 48 = 7, plus 1 for a row cut off at the edge: 8. The result is at least 1, so the batches in
// lanjutkanBaris() always advance.
int TampilanPembelian::barisSeLayar() const {
    const int baris = 2 * jarakBaris + QFontMetrics(AppTheme::font(13, 700)).height() + 2 +
                      QFontMetrics(AppTheme::font(11.5, 500)).height();
    // The dialog can be no taller than its own maximum or its parent, whichever is less. A parent
    // widget is required.
    const int kolom = qMin(maximumHeight(), parentWidget()->height()) -
                      kepala_->sizeHint().height() - kaki_->sizeHint().height();
    return qMax(0, kolom - atasDaftar()) / baris + 1;
}

// Top margin plus height and spacing of each item that takes up room. Empty items are skipped, as
// the layout gives them no spacing either: margin 8, an empty place, then items of 60 and 20 with
// spacing 12 give 8 + 72 + 32 = 112. The loop ends only at the list, which must therefore be in
// this column.
int TampilanPembelian::atasDaftar() const {
    const QWidget *daftar = tataBarang_->parentWidget();
    int y = kolomBarang_->contentsMargins().top();
    for (int i = 0; kolomBarang_->itemAt(i)->widget() != daftar; ++i)
        if (!kolomBarang_->itemAt(i)->isEmpty())
            y += kolomBarang_->itemAt(i)->sizeHint().height() + kolomBarang_->spacing();
    return y;
}

// Adds one screenful at a time and returns to the event loop in between, so painting and input are
// not held up by a long list. Thirty rows at eight a time arrive as 0-7, 8-15, 16-23 and 24-29.
void TampilanPembelian::lanjutkanBaris(int angkatan, int dari) {
    if (angkatan != angkatanBaris_)
        return;
    const int sampai = tambahBaris(dari, barisSeLayar());
    if (sampai < barang_.size())
        QTimer::singleShot(0, this, [this, angkatan, sampai] { lanjutkanBaris(angkatan, sampai); });
}

// Builds rows from dari on, at most banyak of them, and returns the index after the last one,
// where the next batch starts.
int TampilanPembelian::tambahBaris(int dari, int banyak) {
    QWidget *induk = tataBarang_->parentWidget();
    const int sampai = int(qMin<qsizetype>(barang_.size(), dari + banyak));
    const qsizetype kendaliAwal = kendaliBaris_.size();
    for (int i = dari; i < sampai; ++i) {
        QWidget *baris = barisBarang(i, induk);
        tataBarang_->addWidget(baris);
        // A child added to a parent already visible stays hidden until it is shown. Done at once,
        // so that the layout pass below counts the row.
        if (induk->isVisible())
            baris->show();
    }
    // Continues the Tab chain across batches: with 16 controls present, the first new one, at 16,
    // is linked to the one at 15. The very first control has no predecessor, hence the lower bound
    // of 1.
    for (qsizetype i = qMax<qsizetype>(kendaliAwal, 1); i < kendaliBaris_.size(); ++i)
        QWidget::setTabOrder(kendaliBaris_.at(i - 1), kendaliBaris_.at(i));
    // isiBarang() calls segarkan() before the rows exist, and later batches do not call it at all,
    // so new controls get their enabled state here.
    for (qsizetype i = kendaliAwal; i < kendaliBaris_.size(); ++i)
        kendaliBaris_.at(i)->setEnabled(!terkunci());
    // Rows added to the list on screen are laid out before the next frame: left to the
    // layout requests that follow one another, a frame between them showed the rows
    // squeezed into the list's old height. Only the requests of the list and of what
    // holds it, up to the dialog, are taken: each one laid out asks its holder next.
    if (induk->isVisible())
        for (QWidget *w = induk; w != parentWidget(); w = w->parentWidget())
            QCoreApplication::sendPostedEvents(w, QEvent::LayoutRequest);
    return sampai;
}

// Also appends the button to kendali, through which it is later enabled, disabled and checked for
// focus. The caller must empty that list whenever it removes the rows.
template <typename F>
QWidget *TampilanPembelian::tombolHapus(QWidget *baris, int sisi, const QString &nama,
                                        const QString &petunjuk, QList<QWidget *> &kendali,
                                        F hapus) {
    auto *tombol = new bagian_shell::TombolIkon(bagian_shell::Ikon::tutup, 14, sisi,
                                                palet().teksRedup, palet().garisLembut, baris);
    tombol->setObjectName(nama);
    tombol->setToolTip(petunjuk);
    tombol->setFocusPolicy(Qt::StrongFocus);
    connect(tombol, &QAbstractButton::clicked, this, std::move(hapus));
    kendali.append(tombol);
    return tombol;
}

QWidget *TampilanPembelian::barisBarang(int indeks, QWidget *induk) {
    const BarisBelanja &b = barang_.at(indeks);
    // A read-only row is built on a plain widget: it takes no click, has no remove button and does
    // not enter kendaliBaris_.
    if (ro())
        return namaiBaris(new BarisBarang<QWidget>(teksBaris(b), induk), indeks);
    auto *baris = new BarisBarang<BarisKlik>(teksBaris(b), induk);
    connect(baris, &BarisKlik::diklik, this,
            [this, indeks] { tugas::jalankan(ubahBarang(indeks)); });
    // The row goes in before its remove button; this order becomes the Tab order in tambahBaris().
    kendaliBaris_.append(baris);
    baris->pasangHapus(tombolHapus(baris, sisiHapus, QStringLiteral("hapus-baris"),
                                   QStringLiteral("Hapus baris"), kendaliBaris_, [this, indeks] {
                                       barang_.removeAt(indeks);
                                       isiBarang();
                                   }));
    return namaiBaris(baris, indeks);
}

QWidget *TampilanPembelian::namaiBaris(QWidget *baris, int indeks) {
    baris->setObjectName(QStringLiteral("baris-barang-%1").arg(indeks));
    return baris;
}

// Lists stored attachments first, then those uploaded since the last read, then photos still
// waiting. The final segarkan() sets the enabled state of the new remove buttons.
void TampilanPembelian::isiFoto() {
    fokusKeBagian(kendaliFoto_, tambahFoto_);
    rakit::kosongkanTata(tataFoto_);
    kendaliFoto_.clear();
    QWidget *induk = tambahFoto_->parentWidget();
    for (const BuktiPembelian &b : bukti_) {
        QHBoxLayout *t = barisBukti(QStringLiteral("bukti-%1").arg(b.id), b.nama, induk);
        if (!ro()) {
            // Captures the attachment's id and not its position: the removal runs as a task, and
            // bukti_ may have changed before it finishes.
            t->addWidget(tombolHapus(
                t->parentWidget(), 28, QStringLiteral("hapus-bukti"), QStringLiteral("Hapus bukti"),
                kendaliFoto_, [this, idBukti = b.id] { tugas::jalankan(hapusBukti(idBukti)); }));
        }
    }
    // Uploaded since the purchase was last read: without the remove button, which needs
    // the attachment's id that the read tells.
    for (qsizetype i = 0; i < terunggah_.size(); ++i)
        barisBukti(QStringLiteral("bukti-terunggah-%1").arg(i), terunggah_.at(i), induk);
    for (qsizetype i = 0; i < tunda_.size(); ++i)
        tataFoto_->addWidget(barisTunda(int(i), induk));
    segarkan();
}

// Adds the row to tataFoto_ itself and returns the row's inner layout, so that the caller can
// append a remove button at its end.
QHBoxLayout *TampilanPembelian::barisBukti(const QString &objek, const QString &nama,
                                           QWidget *induk) {
    auto *baris = new QWidget(induk);
    baris->setObjectName(objek);
    auto *t = new QHBoxLayout(baris);
    t->setContentsMargins(0, 0, 0, 0);
    t->addWidget(
        new bagian_shell::LabelIkon(bagian_shell::Ikon::riwayat, 16, palet().teksKedua, baris));
    t->addWidget(
        new bagian_shell::TeksSebaris(nama, AppTheme::font(12.5, 600), palet().teks, baris), 1);
    tataFoto_->addWidget(baris);
    return t;
}

// Unlike barisBukti(), this leaves adding the row to the caller.
QWidget *TampilanPembelian::barisTunda(int indeks, QWidget *induk) {
    const FotoTunda &f = tunda_.at(indeks);
    auto *baris = new QWidget(induk);
    baris->setObjectName(QStringLiteral("foto-tunda-%1").arg(indeks));
    auto *t = new QHBoxLayout(baris);
    t->setContentsMargins(0, 0, 0, 0);
    auto *gambar = new QLabel(baris);
    gambar->setFixedSize(40, 40);
    gambar->setAlignment(Qt::AlignCenter);
    QPixmap pix;
    // The picture is scaled to fill the square and the label cuts off the excess evenly: 400 x 200
    // becomes 80 x 40, of which the middle 40 show. Bytes that cannot be read as an image give the
    // word "Foto" instead, and the row stays removable.
    if (pix.loadFromData(f.isi))
        gambar->setPixmap(
            pix.scaled(40, 40, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation));
    else
        gambar->setText(QStringLiteral("Foto"));
    t->addWidget(gambar);
    auto *kolom = new QVBoxLayout;
    kolom->setSpacing(0);
    kolom->addWidget(
        new bagian_shell::TeksSebaris(f.nama, AppTheme::font(12.5, 600), palet().teks, baris));
    kolom->addWidget(
        label(QStringLiteral("Diunggah saat disimpan"), 11, 500, palet().teksRedup, baris));
    t->addLayout(kolom, 1);
    t->addWidget(tombolHapus(baris, 28, QStringLiteral("hapus-foto-tunda"), QString(), kendaliFoto_,
                             [this, indeks] {
                                 // The photo exists only in this list so far, so removing it needs
                                 // no request to the server.
                                 tunda_.removeAt(indeks);
                                 isiFoto();
                             }));
    return baris;
}

void TampilanPembelian::aturSibuk(bool sibuk) {
    sibuk_ = sibuk;
    segarkan();
}

// There is one message at a time: a new one replaces the old, whatever its origin. The origin is
// kept so that hapusPesan() can tell whose message it is.
void TampilanPembelian::aturPesan(Asal asal, QString teks) {
    pesan_ = Pesan{asal, std::move(teks)};
    segarkan();
}

// Only meaningful inside a catch block, since it takes its text from the exception being handled.
void TampilanPembelian::aturGalat(Asal asal) {
    aturPesan(asal, pesan_galat::teks(std::current_exception()));
}

// Leaves a message of another origin standing. The footer is not redrawn here, the caller's next
// segarkan() does that.
void TampilanPembelian::hapusPesan(Asal asal) {
    if (pesan_ && pesan_->asal == asal)
        pesan_.reset();
}

// Does not rebuild the goods list, so isiBarang() has to follow. Setting the texts may already run
// segarkan() through textChanged while the fields assigned further down still hold their old
// values; what it shows then is provisional.
void TampilanPembelian::isiDari(const ::FormPembelian &f) {
    toko_->setText(f.namaToko);
    nota_->setText(f.noNota);
    // No shipping cost leaves the optional field empty instead of showing a zero.
    ongkir_->setText(f.ongkosKirim < 1 ? QString() : format::angka(f.ongkosKirim));
    catatan_->setPlainText(f.catatan);
    // Any value other than "operasional" falls back to stock, so that one of the two segments is
    // always selected.
    keperluan_ =
        f.keperluan == u"operasional" ? QStringLiteral("operasional") : QStringLiteral("stok");
    // "kas" and "transfer" both land on the account segment; form() tells them apart again by the
    // chosen account.
    dana_ = f.sumberDana == u"pribadi" ? QStringLiteral("pribadi") : QStringLiteral("kas");
    idAkun_ = f.idAkun;
    barang_ = f.barang;
}

} // namespace tampilan_pembelian
