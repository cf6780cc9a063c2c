#include "screens/riwayat/dialog_retur.h"

#include "data/api/kasir_api.h"
#include "data/keadaan/shift_state.h"
#include "data/keadaan/transaksi_state.h"
#include "data/pesan_galat.h"
#include "data/ragu/kiriman.h"
#include "screens/bagian_dialog.h"
#include "screens/bagian_shell.h"
#include "screens/dialog_baris.h"
#include "screens/riwayat/bagian_riwayat.h"
#include "screens/riwayat/baris_riwayat.h"
#include "screens/riwayat/dialog_pengganti.h"
#include "services/layanan.h"
#include "theme/aksen.h"
#include "theme/app_theme.h"
#include "utils/format.h"
#include "utils/frt.h"
#include "utils/nota_hitung.h"
#include "utils/tugas.h"
#include "widgets/dialog_standar.h"
#include "widgets/frame_pertama.h"
#include "widgets/rakit.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QSet>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cstdlib>
#include <utility>

namespace dialog_retur {

namespace {

using bagian_riwayat::aturPesan;
using bagian_riwayat::judul;
using bagian_riwayat::kolomAlasan;
using bagian_riwayat::tombolLangkah;
using baris_riwayat::Baris;
using baris_riwayat::benderaTeks;
using baris_riwayat::KartuJudul;
using baris_riwayat::TeksBungkus;
using baris_riwayat::ukurTeks;
using dialog_pengganti::barisPengganti;
using dialog_pengganti::PartDikenal;
using dialog_pengganti::pilihPengganti;
using dialog_standar::Penutup;
using rakit::labelBungkus;
using rakit::palet;
using rakit::tombol;

constexpr int lebarRetur = 900;
constexpr int tinggiRetur = 680;
constexpr int barisPerGiliran = 8;

// The return dialog's own style rules, set on it before anything inside it is made: its
// scroll area lets the card show through, the rows' quantity button is narrower than a text
// button and keeps the text colour where it cannot be pressed (a part's chosen quantity is a
// value, not a disabled control), and the summary's rule has the soft line colour. A sheet set on a
// part after its children exist styles them again, and a sheet of their own on those widgets would
// make and parse a style for each of them.
QString aturanRetur() {
    return QStringLiteral("QScrollArea { background: transparent; }"
                          " QPushButton#qty { min-width: 0; padding: 0 4px; }"
                          " QPushButton#qty:disabled { color: %2; }"
                          " QFrame#garis-ringkasan { color: %1; }")
        .arg(palet().garisLembut.name(), palet().teks.name());
}

// One sale line of the return: its name over what is left of it (or the note that nothing
// is), and the steppers of the chosen quantity beside them in a box. The row paints its two
// texts and the box itself and places the steppers, which it makes only once something is
// left to return: a label, a layout or a button more in every row would be one more widget
// to build, style and measure. Its name and the line under it are its accessible name and
// description. The sizes are those of its former layout of labels.
class BarisRetur : public QWidget {
public:
    BarisRetur(const ItemNota &item, QWidget *induk)
        : QWidget(induk)
        , jasa_(item.jenis == JenisItem::jasa)
        , nama_(item.nama, AppTheme::font(13, 700))
        , harga_(format::rupiah(item.harga)) {
        setAccessibleName(nama_.teks());
    }

    bool jasa() const { return jasa_; }

    // Shows `sisa` left and `dipilih` chosen; true when this made the steppers, which the
    // dialog then connects and puts on Tab.
    bool atur(double sisa, double dipilih) {
        const bool ada = sisa > 0;
        const bool baru = ada && !kurang;
        if (baru)
            buatLangkah();
        const QString bawah =
            ada ? QStringLiteral("Sisa bisa diretur: %1%2 · %3")
                      .arg(frt::qtyTeks(sisa), jasa_ ? QStringLiteral(" FRT") : QString(), harga_)
                : QStringLiteral("Sudah habis diretur");
        const QString teksQty = frt::qtyTeks(dipilih);
        const bool langkahBerubah = kurang && (ada != langkahTampil_ || qty->text() != teksQty);
        if (bawah == bawah_ && !langkahBerubah && !baru)
            return false;
        // The row's heights follow the steppers' box and the line under the name.
        const std::pair<QSize, QSize> ukuranLama{kotakLangkah(), ukuranBawah_};
        if (bawah != bawah_) {
            bawah_ = bawah;
            fontBawah_ = AppTheme::font(11.5, ada ? 500 : 600);
            warnaBawah_ = ada ? palet().teksRedup : palet().peringatan;
            ukuranBawah_ = ukurTeks(fontBawah_, bawah_, false);
            setAccessibleDescription(bawah_);
        }
        if (kurang) {
            qty->setText(teksQty);
            // As a layout gives it: its hint, never under its minimum. Asked once per text, as
            // the button measures its text anew each time.
            ukuranQty_ = qty->sizeHint()
                             .expandedTo(qty->minimumSizeHint())
                             .boundedTo(qty->maximumSize())
                             .expandedTo(qty->minimumSize());
            if (ada != langkahTampil_) {
                langkahTampil_ = ada;
                for (QWidget *w : std::initializer_list<QWidget *>{kurang, qty, tambah})
                    w->setVisible(ada);
            }
            tempatkan();
        }
        if (std::pair(kotakLangkah(), ukuranBawah_) != ukuranLama)
            updateGeometry();
        update();
        return baru;
    }

    // The height with its name on one line: the least it takes at any width.
    int tinggiSebaris() const { return letak(QWIDGETSIZE_MAX).tinggi; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int lebar) const override { return letak(lebar).tinggi; }
    // The line under the name beside the steppers; a longer name wraps.
    QSize sizeHint() const override {
        const int lebar = jarakLangkah + kotakLangkah().width() + ukuranBawah_.width();
        return {lebar, heightForWidth(lebar)};
    }
    QSize minimumSizeHint() const override {
        return {jarakLangkah + kotakLangkah().width(), tinggiSebaris()};
    }

    QToolButton *kurang = nullptr;
    QPushButton *qty = nullptr;
    QToolButton *tambah = nullptr;

protected:
    void resizeEvent(QResizeEvent *) override { tempatkan(); }

    void paintEvent(QPaintEvent *) override {
        const Letak l = letak(width());
        QPainter p(this);
        p.setFont(nama_.font());
        p.setPen(palet().teks);
        p.drawText(l.nama, benderaTeks(nama_.teks(), true), nama_.teks());
        p.setFont(fontBawah_);
        p.setPen(warnaBawah_);
        p.drawText(l.bawah, benderaTeks(bawah_, false), bawah_);
        if (!l.kotak.isEmpty())
            rakit::lukisKotak(p, QRectF(l.kotak), palet().permukaan, palet().garisLembut, 12);
    }

private:
    static constexpr int tepiAtas = 6;     // above and below the texts and the box
    static constexpr int jarakTeks = 2;    // between the name and the line under it
    static constexpr int jarakLangkah = 8; // the texts keep it clear of the box or the edge
    static constexpr int tepiKotak = 4;    // around the steppers in the box, and between them
    static constexpr int sisiLangkah = 30; // a minus or plus (tombolLangkah)

    struct Letak {
        QRect nama;
        QRect bawah;
        QRect kotak; // the steppers' box; empty while they are hidden
        int tinggi = 0;
    };

    void buatLangkah() {
        kurang = tombolLangkah(QStringLiteral("−"), QStringLiteral("kurang"), this);
        qty = tombol({}, JenisTombol::teks, QStringLiteral("qty"), this);
        qty->setMinimumWidth(44);
        QFont f = AppTheme::font(13, 700);
        if (jasa_)
            f.setUnderline(true);
        qty->setFont(f);
        qty->setEnabled(jasa_);
        qty->setCursor(jasa_ ? Qt::PointingHandCursor : Qt::ArrowCursor);
        tambah = tombolLangkah(QStringLiteral("+"), QStringLiteral("tambah"), this);
        // Made inside a row on screen (a line that has something left again), they show now.
        if (isVisible())
            for (QWidget *w : std::initializer_list<QWidget *>{kurang, qty, tambah})
                w->show();
        langkahTampil_ = true;
    }

    QSize kotakLangkah() const {
        if (!kurang || !langkahTampil_)
            return {};
        return {2 * sisiLangkah + ukuranQty_.width() + 4 * tepiKotak,
                std::max(sisiLangkah, ukuranQty_.height()) + 2 * tepiKotak};
    }

    Letak letak(int lebar) const {
        const QSize kotak = kotakLangkah();
        const int kiri = std::max(0, lebar - jarakLangkah - kotak.width());
        const int nama = nama_.tinggi(kiri);
        const int isi = std::max(nama + jarakTeks + ukuranBawah_.height(), kotak.height());
        // The two texts share the height evenly, neither below its own, as a column of two
        // labels shares it.
        const int ruang = isi - jarakTeks;
        int atas = (ruang + 1) / 2;
        if (atas < nama)
            atas = nama;
        else if (ruang - atas < ukuranBawah_.height())
            atas = ruang - ukuranBawah_.height();
        return {.nama = QRect(0, tepiAtas, kiri, atas),
                .bawah = QRect(0, tepiAtas + atas + jarakTeks, kiri, ruang - atas),
                .kotak = kotak.isEmpty() ? QRect()
                                         : QRect(QPoint(lebar - kotak.width(),
                                                        tepiAtas + (isi - kotak.height()) / 2),
                                                 kotak),
                .tinggi = isi + 2 * tepiAtas};
    }

    // The steppers in a row in their box, each centred in its height.
    void tempatkan() {
        const QRect kotak = letak(width()).kotak;
        if (kotak.isEmpty())
            return;
        const int dalam = kotak.height() - 2 * tepiKotak;
        int x = kotak.x() + tepiKotak;
        for (QWidget *w : std::initializer_list<QWidget *>{kurang, qty, tambah}) {
            const QSize s = w == qty ? ukuranQty_ : QSize(sisiLangkah, sisiLangkah);
            w->setGeometry(x, kotak.y() + tepiKotak + (dalam - s.height()) / 2, s.width(),
                           s.height());
            x += s.width() + tepiKotak;
        }
    }

    const bool jasa_;
    const TeksBungkus nama_;
    const QString harga_;
    QString bawah_;
    QFont fontBawah_;
    QColor warnaBawah_;
    QSize ukuranBawah_;
    QSize ukuranQty_;
    bool langkahTampil_ = false;
};

const QStringList alasanCepat{QStringLiteral("Barang cacat"), QStringLiteral("Salah beli"),
                              QStringLiteral("Tukar tipe/ukuran"),
                              QStringLiteral("Salah input kasir")};

bool samaAkun(const AkunUang &a, const AkunUang &b) {
    return a.label == b.label && a.tunai == b.tunai && a.idAkun == b.idAkun;
}

class DialogRetur : public dialog_standar::KartuDialog, private bagian_riwayat::RaguKirim {
public:
    DialogRetur(Transaksi transaksi, Penutup<QString> penutup)
        : dialog_standar::KartuDialog(penutup.induk())
        , RaguKirim(transaksi.kode, sibuk_)
        , kode_(transaksi.kode)
        , terakhir_(std::move(transaksi))
        , penutup_(std::move(penutup))
        , online_(layanan::adaServer()) {
        setObjectName(QStringLiteral("dialog-retur"));
        setStyleSheet(aturanRetur());
        setMaximumSize(lebarRetur, tinggiRetur);
        auto *tata = new QVBoxLayout(this);
        tata->setContentsMargins(24, 22, 24, 20);
        tata->setSpacing(12);
        QWidget *kepala = judul(
            QStringLiteral("Retur ") + kode_, QStringLiteral("Transaksi asal tetap lunas."),
            [this] { return !sibuk_; }, [this] { penutup_.batal(); }, this);
        subJudul_ = kepala->findChild<QLabel *>(QStringLiteral("sub-judul"));
        tata->addWidget(kepala);

        auto *gulir = new QScrollArea(this);
        gulir->setWidgetResizable(true);
        gulir->setFrameShape(QFrame::NoFrame);
        gulir->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        gulir->viewport()->setAutoFillBackground(false);
        auto *badan = new QWidget(gulir->viewport());
        // While the body is empty: taken in later, it would be measured whole at once.
        gulir->setWidget(badan);
        auto *kolom = new QHBoxLayout(badan);
        kolom->setContentsMargins(0, 0, 4, 0);
        kolom->setSpacing(16);
        // The body gets at most the dialog's height less its margins, title, spacing and the
        // buttons under it (at least a dialog button's height).
        const int tinggiTombol =
            dialog_standar::temaDialog(AppTheme::terpasang()).tombolIsi->ukuranMin.height();
        const int tinggiBadan = tinggiRetur - tata->contentsMargins().top() -
                                tata->contentsMargins().bottom() - kepala->sizeHint().height() -
                                2 * tata->spacing() - tinggiTombol;
        QVBoxLayout *kiri = buatKiri(badan, tinggiBadan);
        kanan_ = new QVBoxLayout;
        kanan_->setSpacing(12);
        kanan_->addWidget(buatKartuRingkasan(badan));
        // The account card, under the summary, is made the first time money moves.
        kanan_->addWidget(buatKartuAlasan(badan));
        kanan_->addStretch(1);
        kolom->addLayout(kiri, 5);
        kolom->addLayout(kanan_, 4);
        gulir->setMinimumHeight(360);
        tata->addWidget(gulir, 1);
        // The failure line, under the body beside the buttons, is made with the first failure.
        auto *tombolTombol = new QHBoxLayout;
        tombolTombol->addStretch(1);
        batal_ = tombol(QStringLiteral("Batal"), JenisTombol::teks, QStringLiteral("batal"), this);
        connect(batal_, &QPushButton::clicked, this, [this] {
            if (!sibuk_)
                penutup_.batal();
        });
        proses_ = tombol(QStringLiteral("Proses retur"), JenisTombol::isi,
                         QStringLiteral("proses-retur"), this);
        connect(proses_, &QPushButton::clicked, this, [this] { tugas::jalankan(proses()); });
        tombolTombol->addWidget(batal_);
        tombolTombol->addWidget(proses_);
        tata->addLayout(tombolTombol);

        // A reload while the dialog is open may bring returns made elsewhere or a void, or
        // settle a doubt.
        transaksi_state::daftarTransaksi().dengar(this, [this] { bacaUlang(); });
        riwayat_api::notaBasi().dengar(this, [this] {
            putuskan();
            segarkan();
        });
        shift_state::shiftAktif().dengar(this, [this] { segarkan(); });
        if (online_)
            tugas::jalankan(muatAkun());
        segarkan();
    }

    // Its own size, not the height its wrapped texts would need at its width: the body
    // scrolls.
    QSize sizeHint() const override { return {lebarRetur, tinggiRetur}; }
    bool hasHeightForWidth() const override { return false; }

protected:
    void keyPressEvent(QKeyEvent *e) override {
        if (sibuk_ && e->key() == Qt::Key_Escape)
            e->accept();
        else
            KartuDialog::keyPressEvent(e);
    }

private:
    // The sale as the shared list holds it now; the last copy seen when a reload dropped it.
    const Transaksi &transaksi() {
        if (std::optional<Transaksi> t = transaksi_state::cariTransaksi(kode_))
            terakhir_ = std::move(*t);
        return terakhir_;
    }

    // Returns made elsewhere leave less to return: no chosen quantity may stay above it.
    void bacaUlang() {
        const Transaksi &t = transaksi();
        for (auto &[indeks, jumlah] : qty_)
            jumlah = std::min(jumlah, transaksi_state::sisaRetur(t, indeks));
        segarkan();
    }

    double dipilih(int indeks) const {
        for (const auto &[i, jumlah] : qty_)
            if (i == indeks)
                return jumlah;
        return 0;
    }

    void aturQty(int indeks, double jumlah) {
        pesan_.reset();
        for (auto &[i, q] : qty_) {
            if (i == indeks) {
                q = jumlah;
                segarkan();
                return;
            }
        }
        qty_.append({indeks, jumlah});
        segarkan();
    }

    void langkah(int indeks, int arah) {
        const Transaksi &t = transaksi();
        if (indeks >= t.items.size())
            return;
        const bool jasa = t.items.at(indeks).jenis == JenisItem::jasa;
        const double baru = frt::bulatQty(jasa, dipilih(indeks) + arah * (jasa ? 0.1 : 1.0));
        aturQty(indeks, std::clamp(baru, 0.0, transaksi_state::sisaRetur(t, indeks)));
    }

    QCoro::Task<void> ubahFrt(int indeks) {
        const Transaksi t = transaksi();
        if (sibuk_ || indeks >= t.items.size())
            co_return;
        QPointer<DialogRetur> diri(this);
        const std::optional<double> jam = co_await dialog_baris::tampilkanDialogFrt(
            this, t.items.at(indeks).nama, dipilih(indeks));
        if (!diri || !jam)
            co_return;
        diri->aturQty(indeks,
                      std::min(*jam, transaksi_state::sisaRetur(diri->transaksi(), indeks)));
    }

    // The left column: the lines' card with the rows that the body's first frame can show
    // (those that begin within `tinggiBadan`, the most the body can show, each at its least
    // height), and under it the replacement card when that begins there too. The rest come
    // after that frame (lanjutkanBaris).
    QVBoxLayout *buatKiri(QWidget *induk, int tinggiBadan) {
        kiri_ = new QVBoxLayout;
        kiri_->setSpacing(12);
        kartuItem_ = new KartuJudul(QStringLiteral("Item yang diretur"), induk);
        kartuItem_->setObjectName(QStringLiteral("kartu-item"));
        kiri_->addWidget(kartuItem_);
        kiri_->addStretch(1);
        tabSebelumKartu_ = rakit::tabSebelum(kartuItem_);
        const int jumlah = static_cast<int>(transaksi().items.size());
        const QLayout *tata = kartuItem_->layout();
        const int jarak = kartuItem_->isi()->spacing();
        int atas = tata->contentsMargins().top();
        while (barisRetur_.size() < jumlah && atas < tinggiBadan)
            atas += tambahBaris()->tinggiSebaris() + jarak;
        const int awalPengganti =
            atas - jarak + tata->contentsMargins().bottom() + kiri_->spacing();
        if (barisRetur_.size() == jumlah && awalPengganti < tinggiBadan)
            buatKartuPengganti();
        else
            setelahFramePertama(this, [this] { lanjutkanBaris(); });
        return kiri_;
    }

    // The next line's row, at the end of the card and after the last row on Tab.
    BarisRetur *tambahBaris() {
        const int i = static_cast<int>(barisRetur_.size());
        auto *baris = new BarisRetur(transaksi().items.at(i), kartuItem_);
        baris->setObjectName(QStringLiteral("baris-retur-%1").arg(i));
        barisRetur_.append(baris);
        kartuItem_->isi()->addWidget(baris);
        aturBaris(i);
        return baris;
    }

    // The rows the first frame did not need, a few per turn of the event loop from the one
    // after the frame's, so that input and painting go on meanwhile; then the replacement
    // card, if it is not there yet.
    void lanjutkanBaris() {
        QTimer::singleShot(0, this, [this] {
            const int jumlah = static_cast<int>(transaksi().items.size());
            for (int n = 0; n < barisPerGiliran && barisRetur_.size() < jumlah; ++n)
                tambahBaris();
            if (barisRetur_.size() < jumlah)
                lanjutkanBaris();
            else
                buatKartuPengganti();
        });
    }

    // Under the lines' card, and on Tab after its rows.
    void buatKartuPengganti() {
        if (pilihPengganti_)
            return;
        auto *kartu = new KartuJudul(QStringLiteral("Barang pengganti (opsional)"),
                                     kartuItem_->parentWidget());
        kartu->setObjectName(QStringLiteral("kartu-pengganti"));
        kartu->isi()->addWidget(
            labelBungkus(QStringLiteral("Isi bila pelanggan menukar dengan part lain."), 12, 500,
                         palet().teksRedup, kartu, {}));
        daftarPengganti_ = new QVBoxLayout;
        daftarPengganti_->setSpacing(4);
        kartu->isi()->addLayout(daftarPengganti_);
        pilihPengganti_ = tombol(QStringLiteral("Tambah barang pengganti"), JenisTombol::teks,
                                 QStringLiteral("pilih-pengganti"), kartu);
        pilihPengganti_->setIcon(
            bagian_shell::buatIkon(bagian_shell::Ikon::tukar, palet().primer, 16));
        connect(pilihPengganti_, &QPushButton::clicked, this,
                [this] { tugas::jalankan(ubahPengganti()); });
        kartu->isi()->addWidget(pilihPengganti_, 0, Qt::AlignLeft);
        QWidget::setTabOrder(tabSebelumBaris(static_cast<int>(barisRetur_.size())),
                             pilihPengganti_);
        kiri_->insertWidget(kiri_->indexOf(kartuItem_) + 1, kartu);
    }

    void bangunPengganti() {
        rakit::hapusIsiTata(daftarPengganti_);
        const QList<ItemNota> daftar = barisPengganti(pengganti_);
        for (int i = 0; i < daftar.size(); ++i) {
            const ItemNota &p = daftar.at(i);
            auto *baris = new Baris(QStringLiteral("%1 × %2").arg(p.nama, frt::qtyTeks(p.qty)),
                                    format::rupiah(frt::totalBaris(p.harga, p.qty) - p.diskon()));
            baris->setObjectName(QStringLiteral("pengganti-%1").arg(i));
            daftarPengganti_->addWidget(baris);
        }
        pilihPengganti_->setText(pengganti_.isEmpty() ? QStringLiteral("Tambah barang pengganti")
                                                      : QStringLiteral("Ubah barang pengganti"));
    }

    QCoro::Task<void> ubahPengganti() {
        if (sibuk_)
            co_return;
        QPointer<DialogRetur> diri(this);
        const std::optional<QList<PartDikenal>> hasil = co_await pilihPengganti(this, pengganti_);
        if (!diri || !hasil)
            co_return;
        pengganti_ = *hasil;
        pesan_.reset();
        bangunPengganti();
        segarkan();
    }

    // The rows of the replacement value, of the receivable and of the money back are made
    // the first time they show (tampilBaris).
    QWidget *buatKartuRingkasan(QWidget *induk) {
        auto *kartu = new KartuJudul(QStringLiteral("Ringkasan"), induk);
        kartuRingkasan_ = kartu;
        kartu->setObjectName(QStringLiteral("kartu-ringkasan"));
        rDiretur_ = new Baris({}, {}, false, {}, kartu);
        rDiretur_->setObjectName(QStringLiteral("ringkasan-diretur"));
        kartu->isi()->addWidget(rDiretur_);
        auto *garis = new QFrame(kartu);
        garis->setObjectName(QStringLiteral("garis-ringkasan"));
        garis->setFrameShape(QFrame::HLine);
        kartu->isi()->addWidget(garis);
        rNet_ = new Baris({}, {}, true, {}, kartu);
        rNet_->setObjectName(QStringLiteral("ringkasan-net"));
        kartu->isi()->addWidget(rNet_);
        kartu->isi()->addWidget(labelBungkus(QStringLiteral("Sesuai yang dibayar pelanggan: sudah "
                                                            "termasuk PPN dan bagian diskon nota."),
                                             11, 500, palet().teksRedup, kartu, {}));
        return kartu;
    }

    // The summary row in `baris`, shown or hidden; made, after `sebelum`, the first time it
    // shows. None while it was never shown.
    Baris *tampilBaris(Baris *&baris, bool tampil, const QWidget *sebelum, const QString &nama,
                       bool tebal = false) {
        if (!baris && !tampil)
            return nullptr;
        if (!baris) {
            baris = new Baris({}, {}, tebal, {}, kartuRingkasan_);
            baris->setObjectName(nama);
            QVBoxLayout *isi = kartuRingkasan_->isi();
            isi->insertWidget(isi->indexOf(sebelum) + 1, baris);
        }
        baris->setVisible(tampil);
        return baris;
    }

    QWidget *buatKartuAkun(QWidget *induk) {
        kartuAkun_ = new KartuJudul(QString(), induk);
        kartuAkun_->setObjectName(QStringLiteral("kartu-akun"));
        memuatAkun_ = new QProgressBar(kartuAkun_);
        memuatAkun_->setObjectName(QStringLiteral("memuat-akun"));
        memuatAkun_->setRange(0, 0);
        memuatAkun_->setTextVisible(false);
        memuatAkun_->setFixedHeight(3);
        kartuAkun_->isi()->addWidget(memuatAkun_);
        galatAkun_ =
            rakit::label({}, 12, 600, palet().galat, kartuAkun_, QStringLiteral("galat-akun"));
        galatAkun_->setWordWrap(true);
        kartuAkun_->isi()->addWidget(galatAkun_);
        auto *wadah = new QWidget(kartuAkun_);
        chipAkun_ = new QVBoxLayout(wadah);
        chipAkun_->setContentsMargins(0, 0, 0, 0);
        chipAkun_->setSpacing(6);
        kartuAkun_->isi()->addWidget(wadah);
        catatanShift_ =
            rakit::label(QStringLiteral("Belum ada shift, uang tunai ini tidak masuk "
                                        "hitungan kas."),
                         12, 600, palet().peringatan, kartuAkun_, QStringLiteral("catatan-shift"));
        catatanShift_->setWordWrap(true);
        kartuAkun_->isi()->addWidget(catatanShift_);
        bangunChipAkun();
        return kartuAkun_;
    }

    QList<AkunUang> daftarAkun() const {
        return online_ ? akunServer_ : kasir_api::akunUangContoh();
    }

    // The account chips, in their place on Tab after the replacement button (after the rows
    // while it is not made yet): made after the rest of the dialog, they would otherwise come
    // last.
    void bangunChipAkun() {
        if (!kartuAkun_)
            return;
        rakit::hapusIsiTata(chipAkun_);
        chip_.clear();
        const QList<AkunUang> daftar = daftarAkun();
        QWidget *sebelum = pilihPengganti_ ? pilihPengganti_
                                           : tabSebelumBaris(static_cast<int>(barisRetur_.size()));
        for (int i = 0; i < daftar.size(); ++i) {
            auto *chip = new bagian_dialog::PilihChip(daftar.at(i).label, false, Aksen::biru(),
                                                      chipAkun_->parentWidget());
            chip->setObjectName(QStringLiteral("akun-%1").arg(i));
            connect(chip, &QAbstractButton::clicked, this, [this, akun = daftar.at(i)] {
                akun_ = akun;
                pesan_.reset();
                segarkan();
            });
            chip_.append(chip);
            chipAkun_->addWidget(chip, 0, Qt::AlignLeft);
            sebelum = rakit::tabSetelah(sebelum, {chip});
        }
    }

    QCoro::Task<void> muatAkun() {
        if (!layanan::adaServer())
            co_return;
        QPointer<DialogRetur> diri(this);
        memuat_ = true;
        galatMuatAkun_.reset();
        std::optional<RefBayar> ref;
        std::optional<QString> galat;
        try {
            ref = co_await kasir_api::muatRefBayar(*layanan::api());
        } catch (...) {
            galat = pesan_galat::teks(std::current_exception());
        }
        if (!diri)
            co_return;
        memuat_ = false;
        galatMuatAkun_ = galat;
        if (ref) {
            QList<AkunUang> akun;
            const std::optional<TokoServer> &toko = kasir_api::tokoServer().nilai();
            if (toko && toko->idAkunKas)
                akun.append({.label = QStringLiteral("Tunai (kas laci)"),
                             .tunai = true,
                             .idAkun = toko->idAkunKas});
            for (const AkunBank &b : ref->akunBank)
                akun.append(
                    {.label = QStringLiteral("%1 %2").arg(b.bank, b.noRekening), .idAkun = b.id});
            akunServer_ = akun;
        }
        bangunChipAkun();
        segarkan();
    }

    QWidget *buatKartuAlasan(QWidget *induk) {
        auto *kartu = new KartuJudul(QStringLiteral("Alasan retur"), induk);
        kartu->setObjectName(QStringLiteral("kartu-alasan"));
        auto *chips = new QGridLayout;
        chips->setSpacing(6);
        for (int i = 0; i < alasanCepat.size(); ++i) {
            auto *chip =
                new bagian_dialog::PilihChip(alasanCepat.at(i), false, Aksen::biru(), kartu);
            chip->setObjectName(QStringLiteral("alasan-cepat-%1").arg(i));
            connect(chip, &QAbstractButton::clicked, this,
                    [this, teks = alasanCepat.at(i)] { alasan_->setPlainText(teks); });
            chips->addWidget(chip, i / 2, i % 2, Qt::AlignLeft);
        }
        kartu->isi()->addLayout(chips);
        alasan_ = kolomAlasan(kartu->isi(), kartu);
        connect(alasan_, &QPlainTextEdit::textChanged, this, [this] {
            if (!sibuk_ && !ragu_)
                pesan_.reset();
            segarkan();
        });
        return kartu;
    }

    UangRetur uang() { return hitungUang(transaksi(), qty_, barisPengganti(pengganti_)); }

    double jumlahDipilih() const {
        double jumlah = 0;
        for (const auto &[i, q] : qty_)
            jumlah += q;
        return jumlah;
    }

    bool siap() {
        const UangRetur u = uang();
        return !sibuk_ && !terkunci() && transaksi().status == StatusTransaksi::lunas &&
               jumlahDipilih() > 0 && !alasan_->toPlainText().trimmed().isEmpty() &&
               (u.kas == 0 || akun_.has_value());
    }

    void segarkanRingkasan(const UangRetur &u) {
        rDiretur_->atur(QStringLiteral("Nilai dikembalikan"), format::rupiah(u.diretur));
        if (Baris *b = tampilBaris(rPengganti_, u.pengganti > 0, rDiretur_,
                                   QStringLiteral("ringkasan-pengganti")))
            b->atur(QStringLiteral("Nilai barang pengganti"),
                    QStringLiteral("-") + format::rupiah(u.pengganti));
        const bool kredit = u.kredit > 0;
        rNet_->setVisible(!kredit);
        if (!kredit) {
            const QString label = u.net >= 1  ? QStringLiteral("Refund ke pelanggan")
                                  : u.net < 0 ? QStringLiteral("Pelanggan bayar tambahan")
                                              : QStringLiteral("Impas (tanpa uang berpindah)");
            rNet_->atur(label, format::rupiah(std::abs(u.net)));
        }
        if (Baris *b = tampilBaris(rPiutang_, kredit, rNet_, QStringLiteral("ringkasan-piutang")))
            b->atur(QStringLiteral("Mengurangi piutang nota"),
                    QStringLiteral("-") + format::rupiah(u.kredit));
        if (Baris *b = tampilBaris(rKas_, kredit, rPiutang_, QStringLiteral("ringkasan-kas"), true))
            b->atur(u.kas >= 1 ? QStringLiteral("Dikembalikan ke pelanggan")
                               : QStringLiteral("Tidak ada uang yang dikembalikan"),
                    format::rupiah(u.kas));
    }

    void segarkanAkun(const UangRetur &u) {
        if (!kartuAkun_ && u.kas == 0)
            return;
        if (!kartuAkun_) {
            kanan_->insertWidget(kanan_->indexOf(kartuRingkasan_) + 1,
                                 buatKartuAkun(kartuRingkasan_->parentWidget()));
        }
        kartuAkun_->setVisible(u.kas != 0);
        kartuAkun_->aturJudul(u.net >= 1 ? QStringLiteral("Refund dibayarkan lewat")
                                         : QStringLiteral("Tambahan bayar diterima lewat"));
        memuatAkun_->setVisible(memuat_);
        aturPesan(galatAkun_, galatMuatAkun_);
        const QList<AkunUang> daftar = daftarAkun();
        for (int i = 0; i < chip_.size() && i < daftar.size(); ++i)
            chip_.at(i)->aturDipilih(akun_ && samaAkun(*akun_, daftar.at(i)));
        catatanShift_->setVisible(akun_ && akun_->tunai && !shift_state::shiftAktif().nilai());
    }

    void aturBaris(int i) {
        if (barisRetur_.at(i)->atur(transaksi_state::sisaRetur(transaksi(), i), dipilih(i)))
            pasangLangkah(i);
    }

    // The steppers row `i` has just made: their clicks, and their place on Tab after the
    // steppers of the rows above (a line returned whole has none).
    void pasangLangkah(int i) {
        BarisRetur *baris = barisRetur_.at(i);
        connect(baris->kurang, &QToolButton::clicked, this, [this, i] { langkah(i, -1); });
        connect(baris->tambah, &QToolButton::clicked, this, [this, i] { langkah(i, +1); });
        if (baris->jasa())
            connect(baris->qty, &QPushButton::clicked, this,
                    [this, i] { tugas::jalankan(ubahFrt(i)); });
        rakit::tabSetelah(tabSebelumBaris(i), {baris->kurang, baris->qty, baris->tambah});
    }

    // The last Tab stop before row `i`'s steppers: those of the nearest row above that has
    // them, else the one before the lines' card.
    QWidget *tabSebelumBaris(int i) const {
        for (int j = std::min(i, static_cast<int>(barisRetur_.size())) - 1; j >= 0; --j)
            if (QWidget *w = barisRetur_.at(j)->tambah)
                return w;
        return tabSebelumKartu_;
    }

    void segarkan() override {
        for (int i = 0; i < barisRetur_.size(); ++i)
            aturBaris(i);
        const UangRetur u = uang();
        segarkanRingkasan(u);
        segarkanAkun(u);
        segarkanGalat();
        // A void made meanwhile (seen in a reload) is why nothing can be returned any more.
        subJudul_->setText(transaksi().status == StatusTransaksi::batal
                               ? QStringLiteral("Nota sudah dibatalkan, tidak bisa diretur.")
                               : QStringLiteral("Transaksi asal tetap lunas."));
        batal_->setEnabled(!sibuk_);
        proses_->setEnabled(siap());
        proses_->setText(sibuk_ ? QStringLiteral("Memproses…") : QStringLiteral("Proses retur"));
    }

    void segarkanGalat() {
        if (!galat_ && !pesan_)
            return;
        if (!galat_) {
            galat_ = rakit::label({}, 12.5, 700, palet().galat, this, QStringLiteral("galat"));
            galat_->setWordWrap(true);
            // Beside the buttons, in the room their row leaves: a line of its own would take
            // that height from the body and push the reason field out of view.
            auto *tata = static_cast<QVBoxLayout *>(layout());
            auto *tombol = static_cast<QHBoxLayout *>(tata->itemAt(tata->count() - 1)->layout());
            delete tombol->takeAt(0); // the stretch before the buttons
            tombol->insertWidget(0, galat_, 1);
        }
        aturPesan(galat_, pesan_);
    }

    // After this dialog's return lost its reply, a return in the sale as loaded that was
    // not there before closes the dialog with its code.
    bool tutupBilaTercatat(const Transaksi &t) override {
        for (const ReturTransaksi &r : t.retur) {
            if (!sebelum_.contains(r.kode)) {
                penutup_.tutup(r.kode);
                return true;
            }
        }
        return false;
    }

    PermintaanRetur permintaan() const {
        const std::optional<ShiftKas> &shift = shift_state::shiftAktif().nilai();
        return {
            .idAkun = akun_ ? akun_->idAkun : std::nullopt,
            .labelAkun = akun_ ? std::optional<QString>(akun_->label) : std::nullopt,
            .alasan = alasan_->toPlainText().trimmed(),
            .pengganti = barisPengganti(pengganti_),
            .qty = qty_,
            .shiftId = shift ? std::optional<QString>(shift->id) : std::nullopt,
            .tunai = akun_ && akun_->tunai,
        };
    }

    static QSet<QString> kodeRetur(const Transaksi &t) {
        QSet<QString> kode;
        for (const ReturTransaksi &r : t.retur)
            kode.insert(r.kode);
        return kode;
    }

    QCoro::Task<void> proses() {
        if (!siap())
            co_return;
        QPointer<DialogRetur> diri(this);
        sibuk_ = true;
        pesan_.reset();
        segarkan();
        const Transaksi t = transaksi();
        sebelum_ = kodeRetur(t);
        PermintaanRetur retur = permintaan();
        std::optional<QString> kode;
        std::exception_ptr galat;
        try {
            kode = co_await riwayat_api::aksiRetur(t, std::move(retur));
        } catch (...) {
            galat = std::current_exception();
        }
        if (!diri)
            co_return;
        if (kode) {
            penutup_.tutup(*kode);
            co_return;
        }
        if (!kiriman::takPasti(galat)) {
            akhiri(pesan_galat::teks(galat));
            co_return;
        }
        co_await ragukan(this);
    }

    const QString kode_;
    Transaksi terakhir_;
    Penutup<QString> penutup_;
    const bool online_;
    bool sibuk_ = false;
    QSet<QString> sebelum_; // the sale's returns when the last return was sent
    QtyRetur qty_;
    QList<PartDikenal> pengganti_; // the replacement parts chosen, with their entries
    std::optional<AkunUang> akun_;
    QList<AkunUang> akunServer_;
    bool memuat_ = false;
    std::optional<QString> galatMuatAkun_;

    QVBoxLayout *kiri_ = nullptr;
    KartuJudul *kartuItem_ = nullptr;
    QWidget *tabSebelumKartu_ = nullptr; // the last Tab stop before the lines' card
    QList<BarisRetur *> barisRetur_;
    QVBoxLayout *daftarPengganti_ = nullptr;
    QPushButton *pilihPengganti_ = nullptr;
    QVBoxLayout *kanan_ = nullptr;
    KartuJudul *kartuRingkasan_ = nullptr;
    Baris *rDiretur_ = nullptr;
    Baris *rPengganti_ = nullptr;
    Baris *rNet_ = nullptr;
    Baris *rPiutang_ = nullptr;
    Baris *rKas_ = nullptr;
    KartuJudul *kartuAkun_ = nullptr;
    QProgressBar *memuatAkun_ = nullptr;
    QLabel *galatAkun_ = nullptr;
    QVBoxLayout *chipAkun_ = nullptr;
    QList<bagian_dialog::PilihChip *> chip_;
    QLabel *catatanShift_ = nullptr;
    QPlainTextEdit *alasan_ = nullptr;
    QLabel *galat_ = nullptr;
    QLabel *subJudul_ = nullptr;
    QPushButton *batal_ = nullptr;
    QPushButton *proses_ = nullptr;
};

} // namespace

UangRetur hitungUang(const Transaksi &t, const QtyRetur &qty, const QList<ItemNota> &pengganti) {
    UangRetur u;
    for (const auto &[indeks, jumlah] : qty)
        if (indeks >= 0 && indeks < t.items.size())
            u.diretur += nota_hitung::nilaiReturItem(t.total, t.items.at(indeks), jumlah);
    for (const ItemNota &p : pengganti)
        u.pengganti += nota_hitung::nilaiPenggantiItem(p.harga, p.qty, t.total.pajakPersen);
    u.net = u.diretur - u.pengganti;
    u.kredit = u.net < 1 ? 0 : std::min(u.net, t.piutangSisa);
    u.kas = u.net - u.kredit;
    return u;
}

QCoro::Task<std::optional<QString>> tampilkan(QWidget *konteks, Transaksi transaksi) {
    dialog_standar::Pembangun<QString> pembangun =
        [t = std::move(transaksi)](Penutup<QString> penutup) -> QWidget * {
        return new DialogRetur(t, std::move(penutup));
    };
    const dialog_standar::Opsi opsi{.barrierDismissible = false};
    co_return co_await dialog_standar::tampilDialog<QString>(konteks, std::move(pembangun), opsi);
}

} // namespace dialog_retur
