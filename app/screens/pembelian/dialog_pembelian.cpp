#include "screens/pembelian/dialog_pembelian.h"

#include "data/pesan_galat.h"
#include "data/sesi.h"
#include "screens/bagian_layar.h"
#include "screens/bagian_shell.h"
#include "screens/dialog_ragu.h"
#include "screens/kasir/pembayaran_dialog.h"
#include "screens/pembelian/bagian_pembelian.h"
#include "services/api_galat.h"
#include "theme/aksen.h"
#include "theme/app_theme.h"
#include "theme/pilihan_masukan.h"
#include "utils/format.h"
#include "utils/tugas.h"
#include "widgets/dialog_standar.h"
#include "widgets/frame_pertama.h"
#include "widgets/gulir_pas.h"
#include "widgets/kendali.h"
#include "widgets/kolom_cari.h"
#include "widgets/notis.h"
#include "widgets/rakit.h"
#include "widgets/wadah_lukis.h"

#include <QApplication>
#include <QComboBox>
#include <QDateTime>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QSet>
#include <QStackedLayout>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <functional>
#include <memory>

namespace dialog_pembelian {

namespace {

using bagian_pembelian::BarisKlik;
using bagian_pembelian::garisTipis;
using bagian_pembelian::MedanUang;
using bagian_pembelian::PilihanSegmen;
using rakit::label;
using rakit::tombol;

const QString izinCatat = QStringLiteral("pembelian-langsung.create");
const QString teksTerlaluBesar = QStringLiteral("Jumlah terlalu besar.");
const QString teksFotoGagal = QStringLiteral("Foto tidak bisa dibuka.");
constexpr qint64 qtyMaks = 9999;
// A line row's margin above and below its two lines of text.
constexpr int jarakBaris = 9;

using rakit::palet;
using rakit::sisipkanSetelah;
using rakit::tampilBila;

// A note under a field, wrapped; it keeps the heights it measured.
QLabel *keterangan(const QString &teks, QWidget *induk = nullptr) {
    return rakit::labelBungkus(teks, 11.5, 500, palet().teksRedup, induk);
}

// A white box with a hairline border, rounded.
QWidget *kotakGaris(QWidget *induk) {
    return new bagian_layar::Kotak(palet().permukaan, palet().garisLembut, induk);
}

// ===================================================================================
// The line dialog
// ===================================================================================

class DialogBarang : public dialog_standar::KartuDialog {
public:
    DialogBarang(std::optional<BarisBelanja> baris, dialog_standar::Penutup<BarisBelanja> penutup)
        : KartuDialog(18, penutup.induk())
        , penutup_(std::move(penutup))
        , baru_(!baris) {
        setObjectName(QStringLiteral("dialog-barang"));
        setMaximumSize(520, 700);
        bangun();
        if (baris)
            isiDari(*baris);
        segarkan();
        if (baru_)
            mulaiCari(QString());
        tugas::jalankan(muatSatuan());
    }

    QSize sizeHint() const override { return {520, qMin(700, QWidget::sizeHint().height())}; }
    QWidget *fokusAwal() const { return baru_ ? cari_->medan() : static_cast<QWidget *>(qty_); }

private:
    void bangun() {
        auto *kolom = new QVBoxLayout(this);
        kolom->setContentsMargins(22, 20, 22, 18);
        kolom->setSpacing(14);
        kolom->addWidget(
            label(baru_ ? QStringLiteral("Tambah barang") : QStringLiteral("Ubah barang"), 17, 800,
                  palet().teks, this));

        auto *gulir = new GulirPas(this);
        auto *isi = new QWidget(gulir->viewport());
        auto *tata = new QVBoxLayout(isi);
        tata->setContentsMargins(0, 0, 4, 0);
        tata->setSpacing(12);

        if (baru_) {
            mode_ = new PilihanSegmen({{QStringLiteral("Dari katalog"), QStringLiteral("katalog")},
                                       {QStringLiteral("Non-katalog"), QStringLiteral("manual")}},
                                      isi);
            mode_->aturNilai(QStringLiteral("katalog"));
            connect(mode_, &PilihanSegmen::dipilih, this, [this](const QString &n) {
                katalog_ = n == u"katalog";
                galat_.reset();
                segarkan();
            });
            tata->addWidget(mode_);
        }
        bangunKatalog(isi, tata);
        bangunManual(isi, tata);
        bangunJumlah(isi, tata);

        auto *kotakSub = kotakGaris(isi);
        auto *barisSub = new QHBoxLayout(kotakSub);
        barisSub->setContentsMargins(14, 10, 14, 10);
        barisSub->addWidget(
            label(QStringLiteral("Subtotal barang ini"), 13, 600, palet().teksKedua, kotakSub));
        barisSub->addStretch(1);
        subtotal_ = label(QString(), 15, 800, palet().teks, kotakSub);
        subtotal_->setObjectName(QStringLiteral("subtotal-barang"));
        barisSub->addWidget(subtotal_);
        tata->addWidget(kotakSub);

        galatLabel_ = label(QString(), 12.5, 600, palet().galat, isi);
        galatLabel_->setObjectName(QStringLiteral("galat-barang"));
        galatLabel_->setWordWrap(true);
        tata->addWidget(galatLabel_);
        tata->addStretch(1);
        gulir->pasang(isi);
        kolom->addWidget(gulir, 1);

        auto *kaki = new QHBoxLayout;
        kaki->addStretch(1);
        QPushButton *batal = tombol(QStringLiteral("Batal"), JenisTombol::garis,
                                    QStringLiteral("batal-barang"), this);
        connect(batal, &QPushButton::clicked, this, [this] { penutup_.batal(); });
        QPushButton *ok = tombol(baru_ ? QStringLiteral("Tambahkan") : QStringLiteral("Simpan"),
                                 JenisTombol::isi, QStringLiteral("ok-barang"), this);
        ok->setDefault(true);
        connect(ok, &QPushButton::clicked, this, [this] { konfirmasi(); });
        kaki->addWidget(batal);
        kaki->addWidget(ok);
        kolom->addLayout(kaki);
    }

    void bangunKatalog(QWidget *isi, QVBoxLayout *tata) {
        kotakKatalog_ = new QWidget(isi);
        auto *kolom = new QVBoxLayout(kotakKatalog_);
        kolom->setContentsMargins(0, 0, 0, 0);
        kolom->setSpacing(8);
        if (baru_) {
            cari_ = new KolomCari(QStringLiteral("Cari nama, SKU, atau barcode"), 16777215,
                                  kotakKatalog_);
            cari_->setObjectName(QStringLiteral("cari-part"));
            connect(cari_, &KolomCari::cariDiminta, this,
                    [this](const QString &teks) { mulaiCari(teks); });
            connect(cari_->medan(), &QLineEdit::returnPressed, this, [this] {
                if (hasil_.size() == 1)
                    pilih(hasil_.first());
            });
            kolom->addWidget(cari_);
            auto *kotak = kotakGaris(kotakKatalog_);
            kotak->setFixedHeight(220);
            tumpukHasil_ = new QStackedLayout(kotak);
            auto *tengahPutar = new QWidget(kotak);
            auto *tp = new QHBoxLayout(tengahPutar);
            tp->addWidget(new Putaran(26, palet().primer, tengahPutar), 0, Qt::AlignCenter);
            tumpukHasil_->addWidget(tengahPutar);
            kosong_ = label(QStringLiteral("Tidak ada barang cocok. Pakai \"Non-katalog\" untuk "
                                           "barang baru."),
                            12.5, 500, palet().teksRedup, kotak);
            kosong_->setObjectName(QStringLiteral("hasil-kosong"));
            kosong_->setWordWrap(true);
            kosong_->setAlignment(Qt::AlignCenter);
            // The label's own margin: contents margins set on a label before the style
            // sheet polishes it (on its first show) are reset to none.
            kosong_->setMargin(16);
            tumpukHasil_->addWidget(kosong_);
            auto *gulir = new QScrollArea(kotak);
            gulir->setWidgetResizable(true);
            gulir->setFrameShape(QFrame::NoFrame);
            gulir->viewport()->setAutoFillBackground(false);
            auto *daftar = new QWidget(gulir->viewport());
            daftar->setObjectName(QStringLiteral("hasil-part"));
            tataHasil_ = new QVBoxLayout(daftar);
            tataHasil_->setContentsMargins(1, 1, 1, 1);
            tataHasil_->setSpacing(0);
            gulir->setWidget(daftar);
            // setWidget turns the fill on; the box's white stays visible.
            daftar->setAutoFillBackground(false);
            tumpukHasil_->addWidget(gulir);
            kolom->addWidget(kotak);
        } else {
            namaPart_ = label(QString(), 14, 800, palet().teks, kotakKatalog_);
            namaPart_->setObjectName(QStringLiteral("nama-part"));
            kolom->addWidget(namaPart_);
        }
        tata->addWidget(kotakKatalog_);
    }

    void bangunManual(QWidget *isi, QVBoxLayout *tata) {
        kotakManual_ = new QWidget(isi);
        auto *kolom = new QVBoxLayout(kotakManual_);
        kolom->setContentsMargins(0, 0, 0, 0);
        kolom->setSpacing(10);
        nama_ = new QLineEdit(kotakManual_);
        nama_->setObjectName(QStringLiteral("nama-manual"));
        bagian_pembelian::kapitalTiapKata(nama_);
        QVBoxLayout *blokNama = rakit::berlabel(QStringLiteral("Nama barang *"), nama_, 5);
        blokNama->addWidget(
            keterangan(QStringLiteral("Otomatis dibuat di katalog saat diposting"), kotakManual_));
        kolom->addLayout(blokNama);
        satuanPilih_ = new PilihanMasukan(kotakManual_);
        satuanPilih_->setObjectName(QStringLiteral("satuan"));
        connect(satuanPilih_, &QComboBox::activated, this,
                [this](int i) { idSatuan_ = satuanPilih_->itemData(i).toLongLong(); });
        kolom->addLayout(rakit::berlabel(QStringLiteral("Satuan"), satuanPilih_, 5));
        tata->addWidget(kotakManual_);
    }

    void bangunJumlah(QWidget *isi, QVBoxLayout *tata) {
        auto *baris = new QHBoxLayout;
        baris->setSpacing(8);
        kurang_ =
            tombol(QStringLiteral("−"), JenisTombol::garis, QStringLiteral("qty-kurang"), isi);
        kurang_->setFixedWidth(44);
        connect(kurang_, &QPushButton::clicked, this, [this] { ubahQty(-1); });
        qty_ = new QLineEdit(QStringLiteral("1"), isi);
        qty_->setObjectName(QStringLiteral("qty"));
        qty_->setFixedWidth(72);
        qty_->setAlignment(Qt::AlignCenter);
        qty_->setInputMethodHints(Qt::ImhDigitsOnly);
        qty_->setValidator(
            new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d*")), qty_));
        connect(qty_, &QLineEdit::textChanged, this, [this] { segarkan(); });
        tambah_ =
            tombol(QStringLiteral("+"), JenisTombol::garis, QStringLiteral("qty-tambah"), isi);
        tambah_->setFixedWidth(44);
        connect(tambah_, &QPushButton::clicked, this, [this] { ubahQty(1); });

        auto *blokQty = new QVBoxLayout;
        blokQty->setSpacing(5);
        QLabel *labelQty = label(QStringLiteral("Jumlah"), 12, 600, palet().teksKedua, isi);
        labelQty->setBuddy(qty_);
        blokQty->addWidget(labelQty);
        auto *barisQty = new QHBoxLayout;
        barisQty->setSpacing(6);
        barisQty->addWidget(kurang_);
        barisQty->addWidget(qty_);
        barisQty->addWidget(tambah_);
        blokQty->addLayout(barisQty);
        blokQty->addStretch(1);
        baris->addLayout(blokQty);

        harga_ = new MedanUang(isi);
        harga_->setObjectName(QStringLiteral("harga-beli"));
        connect(harga_, &QLineEdit::textChanged, this, [this] { segarkan(); });
        QVBoxLayout *blokHarga = rakit::berlabel(QStringLiteral("Harga beli / satuan"), harga_, 5);
        QLabel *hpp = keterangan(
            QStringLiteral("Tujuan Stok: memperbarui HPP part (rata-rata bergerak)."), isi);
        hpp->setMaximumHeight(hpp->fontMetrics().lineSpacing() * 2 + 2);
        blokHarga->addWidget(hpp);
        baris->addLayout(blokHarga, 1);
        tata->addLayout(baris);
    }

    void isiDari(const BarisBelanja &b) {
        katalog_ = b.idPart.has_value();
        qty_->setText(QString::number(b.qty));
        harga_->setText(b.hargaBeli < 1 ? QString() : format::angka(b.hargaBeli));
        if (katalog_) {
            terpilih_ = PartBelanja{.id = *b.idPart,
                                    .nama = b.nama,
                                    .idSatuan = b.idSatuan,
                                    .satuan = b.satuan,
                                    .hargaBeli = b.hargaBeli};
            namaPart_->setText(b.nama);
        } else {
            nama_->setText(b.nama);
            idSatuan_ = b.idSatuan;
        }
    }

    // An empty quantity reads as 0; none when its digits go beyond qint64.
    std::optional<qint64> qtyNilai() const {
        const QString teks = qty_->text().trimmed();
        if (teks.isEmpty())
            return 0;
        bool ok = false;
        const qint64 n = teks.toLongLong(&ok);
        return ok ? std::optional<qint64>(n) : std::nullopt;
    }

    void ubahQty(int langkah) {
        const qint64 n = qtyNilai().value_or(qtyMaks);
        qty_->setText(QString::number(qBound<qint64>(1, n + langkah, qtyMaks)));
    }

    void segarkan() {
        kotakKatalog_->setVisible(katalog_);
        kotakManual_->setVisible(!katalog_);
        const std::optional<qint64> qty = qtyNilai();
        kurang_->setEnabled(qty.value_or(qtyMaks) >= 2);
        const std::optional<qint64> sub =
            qty ? pembelian_api::kaliTambah(*qty, harga_->nilai()) : std::nullopt;
        subtotal_->setText(sub ? format::rupiah(*sub) : teksTerlaluBesar);
        galatLabel_->setText(galat_.value_or(QString()));
        galatLabel_->setVisible(galat_.has_value());
        if (tumpukHasil_)
            tumpukHasil_->setCurrentIndex(hasil_.isEmpty() ? (mencari_ ? 0 : 1) : 2);
        for (const BarisHasil &h : barisHasil_) {
            const bool dipilih = terpilih_ && terpilih_->id == h.id;
            h.baris->aturTerpilih(dipilih);
            h.centang->setVisible(dipilih);
        }
    }

    void isiHasil() {
        rakit::kosongkanTata(tataHasil_);
        barisHasil_.clear();
        for (qsizetype i = 0; i < hasil_.size(); ++i) {
            if (i > 0)
                tataHasil_->addWidget(garisTipis(tataHasil_->parentWidget()));
            tataHasil_->addWidget(barisPart(hasil_.at(i)));
        }
        tataHasil_->addStretch(1);
    }

    BarisKlik *barisPart(const PartBelanja &p) {
        auto *baris = new BarisKlik(tataHasil_->parentWidget());
        baris->setObjectName(QStringLiteral("part-%1").arg(p.id));
        auto *tata = new QHBoxLayout(baris);
        tata->setContentsMargins(12, 8, 12, 8);
        auto *kiri = new QVBoxLayout;
        kiri->setSpacing(2);
        kiri->addWidget(label(p.nama, 13, 700, palet().teks, baris));
        QString sub = p.sku + QStringLiteral(" · stok ") + QString::number(p.stok);
        if (!p.satuan.isEmpty())
            sub += u' ' + p.satuan;
        kiri->addWidget(label(sub, 11.5, 500, palet().teksRedup, baris));
        tata->addLayout(kiri, 1);
        tata->addWidget(label(format::rupiah(p.hargaBeli), 13, 800, palet().primer, baris));
        QLabel *centang = label(QStringLiteral("✓"), 14, 800, palet().primer, baris);
        tata->addWidget(centang);
        connect(baris, &BarisKlik::diklik, this, [this, p] { pilih(p); });
        barisHasil_.append({p.id, baris, centang});
        return baris;
    }

    void pilih(const PartBelanja &p) {
        terpilih_ = p;
        galat_.reset();
        // Over an empty price or 0, never over one refused, which the cashier still sees.
        if (harga_->nilai() == 0 && !harga_->galat() && p.hargaBeli > 0)
            harga_->setText(format::angka(p.hargaBeli));
        segarkan();
    }

    void mulaiCari(const QString &teks) { tugas::jalankan(cariPart(teks)); }

    QCoro::Task<void> cariPart(QString teks) {
        QPointer<DialogBarang> diri(this);
        const int nomor = ++nomorCari_;
        mencari_ = true;
        segarkan();
        try {
            const auto repo = pembelian_api::pembelianRepo();
            QList<PartBelanja> hasil = co_await repo->cariPart(teks);
            if (diri && nomor == nomorCari_) {
                hasil_ = std::move(hasil);
                isiHasil();
                segarkan();
            }
        } catch (...) {
            // A failed search leaves the results as they were.
        }
        if (!diri || nomor != nomorCari_)
            co_return;
        mencari_ = false;
        segarkan();
    }

    QCoro::Task<void> muatSatuan() {
        QPointer<DialogBarang> diri(this);
        QList<Pilihan> satuan;
        try {
            const auto repo = pembelian_api::pembelianRepo();
            satuan = co_await repo->satuan();
        } catch (...) {
            // Without units a non-catalogue item cannot be confirmed; that says enough.
            co_return;
        }
        if (!diri)
            co_return;
        satuan_ = satuan;
        if (!idSatuan_ && !satuan_.isEmpty())
            idSatuan_ = satuan_.first().id;
        satuanPilih_->clear();
        for (const Pilihan &s : satuan_)
            satuanPilih_->addItem(s.nama, s.id);
        satuanPilih_->setCurrentIndex(idSatuan_ ? satuanPilih_->findData(*idSatuan_) : -1);
    }

    std::optional<QString> periksa() const {
        const std::optional<qint64> qty = qtyNilai();
        if (qty && *qty <= 0)
            return QStringLiteral("Jumlah harus lebih dari 0.");
        if (std::optional<QString> g = harga_->galat())
            return g;
        if (harga_->nilai() <= 0)
            return QStringLiteral("Isi harga beli per satuan.");
        if (!qty || !pembelian_api::kaliTambah(*qty, harga_->nilai()))
            return teksTerlaluBesar;
        if (katalog_)
            return terpilih_ ? std::nullopt
                             : std::optional<QString>(QStringLiteral("Pilih barang dari daftar."));
        if (nama_->text().trimmed().isEmpty())
            return QStringLiteral("Nama barang wajib diisi.");
        if (!idSatuan_)
            return QStringLiteral("Pilih satuan.");
        return std::nullopt;
    }

    void konfirmasi() {
        galat_ = periksa();
        if (galat_) {
            segarkan();
            return;
        }
        const qint64 qty = *qtyNilai();
        if (katalog_) {
            penutup_.tutup({.idPart = terpilih_->id,
                            .nama = terpilih_->nama,
                            .idSatuan = terpilih_->idSatuan,
                            .satuan = terpilih_->satuan,
                            .qty = qty,
                            .hargaBeli = harga_->nilai()});
            return;
        }
        QString namaSatuan;
        for (const Pilihan &s : satuan_)
            if (s.id == *idSatuan_)
                namaSatuan = s.nama;
        penutup_.tutup({.nama = nama_->text().trimmed(),
                        .idSatuan = idSatuan_,
                        .satuan = namaSatuan,
                        .qty = qty,
                        .hargaBeli = harga_->nilai()});
    }

    dialog_standar::Penutup<BarisBelanja> penutup_;
    const bool baru_;
    bool katalog_ = true;
    QList<PartBelanja> hasil_;
    std::optional<PartBelanja> terpilih_;
    QList<Pilihan> satuan_;
    std::optional<qint64> idSatuan_;
    bool mencari_ = false;
    int nomorCari_ = 0;
    std::optional<QString> galat_;

    PilihanSegmen *mode_ = nullptr;
    QWidget *kotakKatalog_ = nullptr;
    KolomCari *cari_ = nullptr;
    QStackedLayout *tumpukHasil_ = nullptr;
    QLabel *kosong_ = nullptr;
    QVBoxLayout *tataHasil_ = nullptr;
    struct BarisHasil {
        qint64 id;
        BarisKlik *baris;
        QLabel *centang;
    };
    QList<BarisHasil> barisHasil_;
    QLabel *namaPart_ = nullptr;
    QWidget *kotakManual_ = nullptr;
    QLineEdit *nama_ = nullptr;
    QComboBox *satuanPilih_ = nullptr;
    QPushButton *kurang_ = nullptr;
    QLineEdit *qty_ = nullptr;
    QPushButton *tambah_ = nullptr;
    MedanUang *harga_ = nullptr;
    QLabel *subtotal_ = nullptr;
    QLabel *galatLabel_ = nullptr;
};

// ===================================================================================
// The purchase dialog
// ===================================================================================

const QString teksDrafTersimpan = QStringLiteral("Draf belanja tersimpan");
const QString teksDrafDihapus = QStringLiteral("Draf dihapus");

QString teksDiposting(const QString &keperluan) {
    return keperluan == u"stok" ? QStringLiteral("Pembelian diposting — stok bertambah")
                                : QStringLiteral("Pembelian diposting");
}

// The form's page: it paints the payment column's white with a hairline on its left, and
// the hairline above the footer, in the one-pixel gaps its layouts leave for them (a widget
// each, they were two more to make and style).
class HalamanForm : public QWidget {
public:
    using QWidget::QWidget;

    void aturBagian(const QWidget *bayar, const QWidget *kaki) {
        bayar_ = bayar;
        kaki_ = kaki;
    }

protected:
    void paintEvent(QPaintEvent *) override {
        QPainter p(this);
        const QRect bayar = bayar_->geometry().adjusted(-1, 0, 0, 0);
        p.fillRect(bayar, palet().permukaan);
        p.fillRect(QRect(bayar.topLeft(), QSize(1, bayar.height())), palet().garisLembut);
        p.fillRect(QRect(0, kaki_->y() - 1, width(), 1), palet().garisLembut);
    }

private:
    const QWidget *bayar_ = nullptr;
    const QWidget *kaki_ = nullptr;
};

// The list of lines: the hairlines between its rows are painted here, not made a widget
// each.
class KotakDaftar : public bagian_layar::Kotak {
public:
    explicit KotakDaftar(QWidget *induk)
        : Kotak(palet().permukaan, palet().garisLembut, induk) {}

protected:
    void paintEvent(QPaintEvent *e) override {
        Kotak::paintEvent(e);
        QPainter p(this);
        for (int i = 1; i < layout()->count(); ++i)
            if (const QWidget *w = layout()->itemAt(i)->widget(); w && !w->isHidden())
                p.fillRect(QRect(1, w->y() - 1, width() - 2, 1), palet().garisLembut);
    }
};

// What a line row shows.
struct TeksBaris {
    QString nama;
    QString rinci;
    QString jumlah;
};

TeksBaris teksBaris(const BarisBelanja &b) {
    QString rinci = QString::number(b.qty) + (b.satuan.isEmpty() ? QString() : u' ' + b.satuan) +
                    QStringLiteral(" × ") + format::rupiah(b.hargaBeli);
    if (!b.idPart)
        rinci += QStringLiteral(" · non-katalog");
    const std::optional<qint64> jumlah = b.jumlah();
    return {b.nama, rinci, jumlah ? format::rupiah(*jumlah) : teksTerlaluBesar};
}

// The side of a line's remove button, and the gaps of a line row: its margins, and the
// space between its columns.
constexpr int sisiHapus = 30;
constexpr int kiriBaris = 14;
constexpr int kananBaris = 8;
constexpr int jarakKolom = 6;

// A line row that paints its texts itself: the name over the quantity × price line on the
// left, the amount on the right, before the remove button (its one child, placed by the
// row). Three labels and two layouts in each row were most of the widgets a purchase's first
// frame made; the texts lie where those labels lay, shaped once for measuring and painting.
// They are also the row's accessible name and description. `Dasar` is BarisKlik for a row that
// opens its line, QWidget for one that only shows it.
template <typename Dasar> class BarisBarang : public Dasar {
public:
    BarisBarang(const TeksBaris &teks, QWidget *induk)
        : Dasar(induk)
        , nama_(teks.nama, AppTheme::font(13, 700))
        , rinci_(teks.rinci, AppTheme::font(11.5, 500))
        , jumlah_(teks.jumlah, AppTheme::font(13.5, 800)) {
        this->setAccessibleName(teks.nama);
        this->setAccessibleDescription(teks.rinci + QStringLiteral(" = ") + teks.jumlah);
    }

    void pasangHapus(QWidget *hapus) { hapus_ = hapus; }

    QSize sizeHint() const override {
        const int kiri = qMax(nama_.ukuran().width(), rinci_.ukuran().width());
        const int tinggi = std::max({nama_.ukuran().height() + 2 + rinci_.ukuran().height(),
                                     jumlah_.ukuran().height(), hapus_ ? sisiHapus : 0});
        return {kiriBaris + kiri + jarakKolom + jumlah_.ukuran().width() + lebarHapus() +
                    kananBaris,
                2 * jarakBaris + tinggi};
    }
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void resizeEvent(QResizeEvent *e) override {
        Dasar::resizeEvent(e);
        if (hapus_)
            hapus_->move(this->width() - kananBaris - sisiHapus,
                         jarakBaris + (tinggiIsi() - sisiHapus) / 2);
    }

    void paintEvent(QPaintEvent *e) override {
        Dasar::paintEvent(e);
        const int lebarJumlah = jumlah_.ukuran().width();
        const int xJumlah = this->width() - kananBaris - lebarHapus() - lebarJumlah;
        const int lebarKiri = xJumlah - jarakKolom - kiriBaris;
        const int tinggiNama = nama_.ukuran().height();
        QPainter p(this);
        nama_.lukis(p, {kiriBaris, jarakBaris, lebarKiri, tinggiNama}, palet().teks);
        rinci_.lukis(p,
                     {kiriBaris, jarakBaris + tinggiNama + 2, lebarKiri, rinci_.ukuran().height()},
                     palet().teksRedup);
        jumlah_.lukis(p, {xJumlah, jarakBaris, lebarJumlah, tinggiIsi()}, palet().teks);
    }

private:
    int lebarHapus() const { return hapus_ ? jarakKolom + sisiHapus : 0; }
    int tinggiIsi() const { return this->height() - 2 * jarakBaris; }

    BarisTeks nama_;
    BarisTeks rinci_;
    BarisTeks jumlah_;
    QWidget *hapus_ = nullptr;
};

// The lines with `baris` put in: at `indeks`, else merged into the line of the same
// catalogue part (quantities added), else appended. None when a quantity or the total with
// `ongkir` would no longer fit.
std::optional<QList<BarisBelanja>> gabungBaris(QList<BarisBelanja> barang,
                                               const BarisBelanja &baris, std::optional<int> indeks,
                                               qint64 ongkir) {
    const auto samaPart = [&](const BarisBelanja &b) {
        return baris.idPart && b.idPart == baris.idPart;
    };
    const auto sama = std::find_if(barang.begin(), barang.end(), samaPart);
    if (indeks) {
        barang[*indeks] = baris;
    } else if (sama != barang.end()) {
        qint64 qty = 0;
        if (__builtin_add_overflow(sama->qty, baris.qty, &qty))
            return std::nullopt;
        *sama = baris.salin(qty);
    } else {
        barang.append(baris);
    }
    if (!pembelian_api::totalBarang(barang, ongkir))
        return std::nullopt;
    return barang;
}

// A photo picked and not uploaded yet.
struct FotoTunda {
    QByteArray isi;
    QString nama;
};

// Shared with the opener: whether any save went through, so that closing the dialog
// afterwards still shows the stored draft in the list.
struct Jejak {
    bool tersimpan = false;
};

class DialogFormPembelian : public Kartu {
public:
    DialogFormPembelian(std::optional<qint64> id, std::shared_ptr<Jejak> jejak,
                        dialog_standar::Penutup<QString> penutup)
        : Kartu(AppTheme::kartu(20, palet().latarHalaman), penutup.induk())
        , penutup_(std::move(penutup))
        , jejak_(std::move(jejak))
        , id_(id)
        , penjaga_(id ? pembelian_api::penjagaUbah(*id) : pembelian_api::penjagaBaru()) {
        setObjectName(QStringLiteral("dialog-pembelian"));
        setMaximumSize(1040, 780);
        bangun();
        tugas::jalankan(muat());
    }

    QSize sizeHint() const override { return {1040, 780}; }
    // The dialog keeps its size, and so its place on the screen, whatever its content: the
    // wrapped labels inside would make it as high as their text, so that a footer message
    // shown or gone moved the whole dialog.
    bool hasHeightForWidth() const override { return false; }

protected:
    void keyPressEvent(QKeyEvent *e) override {
        // Escape does what the close button does, and nothing while it is disabled.
        if (e->key() != Qt::Key_Escape) {
            Kartu::keyPressEvent(e);
            return;
        }
        e->accept();
        if (!sibuk_)
            tugas::jalankan(batal());
    }

private:
    // The work whose failure the footer message tells.
    enum class Asal { simpan, barang, foto, bukti, draf };
    struct Pesan {
        Asal asal;
        QString teks;
    };

    // ---- derived values ------------------------------------------------------------

    bool bolehCatat() const { return sesi::bisaIzin(izinCatat); }
    bool ro() const { return (detail_ && !detail_->draf()) || !bolehCatat(); }
    // Read-only, or a save running: no field takes input.
    bool terkunci() const { return ro() || sibuk_; }
    std::optional<qint64> total() const {
        return pembelian_api::totalBarang(barang_, ongkir_->nilai());
    }
    bool lewatBatas() const {
        const std::optional<qint64> t = total();
        return detail_ && detail_->batas && (!t || *detail_->batas < *t);
    }

    ::FormPembelian form() const {
        QString sumber = QStringLiteral("pribadi");
        if (dana_ != u"pribadi") {
            sumber = QStringLiteral("transfer");
            for (const AkunSumber &a : akun_)
                if (a.id == idAkun_ && a.kas())
                    sumber = QStringLiteral("kas");
        }
        return {.namaToko = toko_->text(),
                .keperluan = keperluan_,
                .sumberDana = sumber,
                .idAkun = dana_ == u"pribadi" ? std::nullopt : idAkun_,
                .noNota = nota_->text(),
                .ongkosKirim = ongkir_->nilai(),
                .catatan = catatan_->toPlainText(),
                .barang = barang_};
    }

    std::optional<QString> galatDraf() const {
        if (toko_->text().trimmed().isEmpty())
            return QStringLiteral("Nama toko/supplier wajib diisi.");
        if (std::optional<QString> g = ongkir_->galat())
            return g;
        if (!total())
            return teksTerlaluBesar;
        return std::nullopt;
    }

    std::optional<QString> galatPosting() const {
        if (std::optional<QString> g = galatDraf())
            return g;
        if (barang_.isEmpty())
            return QStringLiteral("Tambahkan minimal satu barang.");
        const qint64 t = *total();
        if (t < 1)
            return QStringLiteral("Total pembelian harus lebih dari nol.");
        if (lewatBatas())
            return QStringLiteral("Total %1 melebihi batas Pembelian Langsung %2. Untuk belanja "
                                  "lebih besar gunakan Purchase Request / PO di web.")
                .arg(format::rupiah(t), format::rupiah(*detail_->batas));
        if (dana_ != u"pribadi" && !idAkun_)
            return QStringLiteral("Pilih akun kas/bank sumber dana.");
        if (bukti_.isEmpty() && terunggah_.isEmpty() && tunda_.isEmpty())
            return QStringLiteral("Lampirkan minimal satu foto bukti nota sebelum diposting.");
        return std::nullopt;
    }

    // The purchase's code once a read or its create's reply told it.
    QString judul() const {
        if (detail_)
            return detail_->kode;
        if (belumDibaca_ && !belumDibaca_->draf().kode.isEmpty())
            return belumDibaca_->draf().kode;
        return QStringLiteral("Catat Belanja");
    }

    // ---- layout --------------------------------------------------------------------

    void bangun() {
        auto *kolom = new QVBoxLayout(this);
        kolom->setContentsMargins(0, 0, 0, 0);
        kolom->setSpacing(0);
        kepala_ = bangunKepala();
        kolom->addWidget(kepala_);
        tumpuk_ = new QStackedLayout;
        kolom->addLayout(tumpuk_, 1);

        auto *halamanMuat = new QWidget(this);
        auto *tm = new QVBoxLayout(halamanMuat);
        putarMuat_ = new Putaran(30, palet().primer, halamanMuat);
        tm->addStretch(1);
        tm->addWidget(putarMuat_, 0, Qt::AlignCenter);
        tm->addStretch(1);
        tumpuk_->addWidget(halamanMuat);

        auto *halamanForm = new HalamanForm(this);
        auto *tf = new QVBoxLayout(halamanForm);
        tf->setContentsMargins(0, 0, 0, 0);
        tf->setSpacing(0);
        // The payment column, on the right, comes before the lines on Tab: it is made first.
        QScrollArea *bayar =
            gulir(halamanForm, [this](QWidget *induk) { return bangunKolomBayar(induk); });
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

    // A scroll area made inside `induk`, its column inside the area's viewport: built where
    // they stay, they are styled once.
    static QScrollArea *gulir(QWidget *induk, const std::function<QWidget *(QWidget *)> &buat) {
        auto *g = new GulirPas(induk);
        g->pasang(buat(g->viewport()));
        return g;
    }

    QWidget *bangunKepala() {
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
        connect(tutup_, &QAbstractButton::clicked, this, [this] { tugas::jalankan(batal()); });
        baris->addWidget(tutup_);
        return kepala;
    }

    static TeksLukis *judulSeksi(const QString &teks, WadahLukis *isi) {
        return isi->teks(teks.toUpper(), AppTheme::font(11.5, 800), palet().teksRedup);
    }

    QWidget *bangunKolomBarang(QWidget *induk) {
        auto *isi = new WadahLukis(induk);
        auto *k = new QVBoxLayout(isi);
        k->setContentsMargins(22, 8, 22, 18);
        k->setSpacing(12);
        kolomBarang_ = k;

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
        barisJudul->setStretch(0, 1);
        tambahBarang_ = tombol(QStringLiteral("+ Tambah barang"), JenisTombol::garis,
                               QStringLiteral("tambah-barang"), isi);
        connect(tambahBarang_, &QPushButton::clicked, this,
                [this] { tugas::jalankan(ubahBarang(std::nullopt)); });
        barisJudul->addWidget(tambahBarang_);
        k->addLayout(barisJudul);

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
        connect(ongkir_, &QLineEdit::textChanged, this, [this] { segarkan(); });
        k->addLayout(
            bagian_pembelian::berlabel(isi, QStringLiteral("Ongkos kirim (opsional)"), ongkir_, 5));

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

    QWidget *bangunKolomBayar(QWidget *induk) {
        auto *isi = new WadahLukis(induk);
        auto *k = new QVBoxLayout(isi);
        k->setContentsMargins(20, 8, 20, 18);
        k->setSpacing(12);
        k->addItem(judulSeksi(QStringLiteral("Pembayaran"), isi));
        danaPilih_ =
            new PilihanSegmen({{QStringLiteral("Akun kas/bank"), QStringLiteral("kas")},
                               {QStringLiteral("Talangan pribadi"), QStringLiteral("pribadi")}},
                              isi);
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
        connect(akunPilih_, &QComboBox::activated, this,
                [this](int i) { idAkun_ = akunPilih_->itemData(i).toLongLong(); });
        auto *ka = new QVBoxLayout(kotakAkun_);
        ka->setContentsMargins(0, 0, 0, 0);
        // Its label stays a widget: a drop-down is named by its value, assistive tools find
        // what it is for through its label.
        ka->addLayout(rakit::berlabel(QStringLiteral("Dibayar dari akun"), akunPilih_, 5));
        k->addWidget(kotakAkun_);

        nota_ = new QLineEdit(isi);
        nota_->setObjectName(QStringLiteral("nomor-nota"));
        k->addLayout(bagian_pembelian::berlabel(isi, QStringLiteral("Nomor nota toko (opsional)"),
                                                nota_, 5));
        catatan_ = new QPlainTextEdit(isi);
        catatan_->setObjectName(QStringLiteral("catatan"));
        catatan_->setTabChangesFocus(true);
        catatan_->setFixedHeight(catatan_->fontMetrics().lineSpacing() * 2 + 22);
        k->addLayout(bagian_pembelian::berlabel(isi, QStringLiteral("Catatan"), catatan_, 5));

        k->addItem(judulSeksi(QStringLiteral("Foto bukti nota"), isi));
        tataFoto_ = new QVBoxLayout;
        tataFoto_->setSpacing(6);
        k->addLayout(tataFoto_);
        tambahFoto_ = tombol(QStringLiteral("Tambah foto nota"), JenisTombol::garis,
                             QStringLiteral("tambah-foto"), isi);
        connect(tambahFoto_, &QPushButton::clicked, this,
                [this] { tugas::jalankan(tambahFoto()); });
        k->addWidget(tambahFoto_);
        petunjuk_ = keterangan(QString(), isi);
        k->addWidget(petunjuk_);
        k->addStretch(1);
        return isi;
    }

    QWidget *bangunKaki(QWidget *induk) {
        auto *kaki = new QWidget(induk);
        auto *b = new QHBoxLayout(kaki);
        b->setContentsMargins(22, 12, 22, 14);
        b->setSpacing(10);
        hapusDraf_ = tombol(QStringLiteral("Hapus draf"), JenisTombol::teks,
                            QStringLiteral("hapus-draf"), kaki);
        hapusDraf_->setStyleSheet(QStringLiteral("color: %1;").arg(palet().galat.name()));
        connect(hapusDraf_, &QPushButton::clicked, this, [this] { tugas::jalankan(hapusDraf()); });
        b->addWidget(hapusDraf_);
        pesanLabel_ = label(QString(), 12.5, 600, palet().galat, kaki);
        pesanLabel_->setObjectName(QStringLiteral("pesan-kaki"));
        pesanLabel_->setWordWrap(true);
        // Two lines always: the columns above keep their height when a message comes or goes.
        pesanLabel_->setFixedHeight(pesanLabel_->fontMetrics().lineSpacing() * 2 + 2);
        b->addWidget(pesanLabel_, 1);
        simpan_ = tombol(QStringLiteral("Simpan sebagai draf"), JenisTombol::garis,
                         QStringLiteral("simpan-draf"), kaki);
        connect(simpan_, &QPushButton::clicked, this, [this] { tugas::jalankan(simpanSaja()); });
        b->addWidget(simpan_);
        posting_ = tombol(QStringLiteral("Simpan && posting"), JenisTombol::isi,
                          QStringLiteral("simpan-posting"), kaki);
        posting_->setMinimumWidth(150);
        connect(posting_, &QPushButton::clicked, this,
                [this] { tugas::jalankan(postingkan(false)); });
        b->addWidget(posting_);
        return kaki;
    }

    // ---- rebuild -------------------------------------------------------------------

    // Updates every part in place, so that a field keeps its focus and caret.
    void segarkan() {
        const bool muat = memuat_ || galatMuat_;
        tumpuk_->setCurrentIndex(muat ? 0 : 1);
        putarMuat_->setVisible(memuat_);
        if (tampilBila(galatMuatLabel_, galatMuat_.has_value(), [this] {
                QLabel *l = label(QString(), 13.5, 600, palet().galat, putarMuat_->parentWidget(),
                                  QStringLiteral("galat-muat"));
                l->setAlignment(Qt::AlignCenter);
                l->setWordWrap(true);
                sisipkanSetelah(putarMuat_, l);
                return l;
            }))
            galatMuatLabel_->setText(galatMuat_.value_or(QString()));
        tampilBila(cobaLagi_, !memuat_ && galatMuat_.has_value(), [this] {
            QPushButton *t = tombol(QStringLiteral("Coba lagi"), JenisTombol::garis,
                                    QStringLiteral("coba-lagi"), putarMuat_->parentWidget());
            connect(t, &QPushButton::clicked, this, [this] { tugas::jalankan(this->muat()); });
            sisipkanSetelah(galatMuatLabel_, t, Qt::AlignCenter);
            return t;
        });
        judul_->setText(muat ? QStringLiteral("Pembelian langsung") : judul());
        tutup_->setEnabled(!sibuk_);
        if (muat)
            return;

        const bool baca = ro();
        const bool kunci = terkunci();
        aturCatatanDiposting();
        for (QWidget *w : std::initializer_list<QWidget *>{toko_, keperluanPilih_, ongkir_,
                                                           danaPilih_, akunPilih_, nota_, catatan_})
            w->setEnabled(!kunci);
        keperluanPilih_->aturNilai(keperluan_);
        keperluanKet_->aturTeks(keperluan_ == u"stok"
                                    ? QStringLiteral("Barang masuk ke stok cabang ini.")
                                    : QStringLiteral("Dipakai langsung (tidak menambah "
                                                     "stok), hanya dicatat sebagai "
                                                     "biaya."));
        tambahBarang_->setVisible(!baca);
        tambahBarang_->setEnabled(!kunci);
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
        kotakAkun_->setVisible(kas && !baca);
        if (tampilBila(dibayarDari_, kas && baca, [this] {
                QLabel *l = label(QString(), 13, 600, palet().teks, kotakAkun_->parentWidget(),
                                  QStringLiteral("dibayar-dari"));
                sisipkanSetelah(kotakAkun_, l);
                return l;
            }))
            dibayarDari_->setText(
                QStringLiteral("Dibayar dari: ") +
                (detail_ ? detail_->namaAkun.value_or(QStringLiteral("-")) : QStringLiteral("-")));
        tampilBila(talangan_, !kas, [this] {
            QLabel *l = keterangan(
                QStringLiteral("Uang Anda sendiri dipakai dulu; Pemilik akan mengganti lewat "
                               "Pencairan Dana."),
                kotakAkun_->parentWidget());
            sisipkanSetelah(dibayarDari_ ? static_cast<QWidget *>(dibayarDari_) : kotakAkun_, l);
            return l;
        });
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

        const bool sampingan = sampingan_ > 0;
        if (kunci || sampingan)
            fokusKeBagian(kendaliFoto_, tambahFoto_);
        for (QWidget *w : kendaliFoto_)
            w->setEnabled(!kunci && !sampingan);
        hapusDraf_->setVisible(!baca && id_ && detail_ && detail_->draf());
        hapusDraf_->setEnabled(!sibuk_ && !sampingan);
        pesanLabel_->setText(
            pesan_         ? pesan_->teks
            : bolehCatat() ? QString()
                           : QStringLiteral("Peran Anda tidak punya izin mencatat pembelian."));
        tampilBila(tutupBawah_, baca, [this] {
            QPushButton *t = tombol(QStringLiteral("Tutup"), JenisTombol::garis,
                                    QStringLiteral("tutup-bawah"), pesanLabel_->parentWidget());
            connect(t, &QPushButton::clicked, this, [this] { penutup_.batal(); });
            // Made last, it is last on Tab: where it shows, only the head's close button is
            // another stop.
            sisipkanSetelah(pesanLabel_, t);
            return t;
        });
        simpan_->setVisible(!baca);
        posting_->setVisible(!baca);
        simpan_->setEnabled(!sibuk_ && !sampingan);
        posting_->setEnabled(!sibuk_ && !sampingan);
        posting_->setText(sibuk_ ? QString() : QStringLiteral("Simpan && posting"));
        if (tampilBila(putarPosting_, sibuk_,
                       [this] { return new Putaran(18, palet().diAtasPrimer, posting_); }))
            putarPosting_->move((posting_->width() - putarPosting_->width()) / 2,
                                (posting_->height() - putarPosting_->height()) / 2);
    }

    // The notice of a posted purchase, made above the store's name the first time it shows:
    // drafts, most of what the dialog opens, have none.
    void aturCatatanDiposting() {
        const bool tampil = detail_ && !detail_->draf();
        tampilBila(diposting_, tampil, [this] {
            QLabel *l = label(QString(), 13, 700, Aksen::hijau().tua, toko_->parentWidget(),
                              QStringLiteral("catatan-diposting"));
            l->setWordWrap(true);
            l->setStyleSheet(QStringLiteral("background: %1; border-radius: 10px;"
                                            " padding: 10px 12px;")
                                 .arg(Aksen::hijau().lembut.name()));
            kolomBarang_->insertWidget(0, l);
            return l;
        });
        if (tampil)
            diposting_->setText(teksSudahDiposting());
    }

    QString teksSudahDiposting() const {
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

    // Before the rows of a section are rebuilt or locked: the focus on one of them goes to
    // the section's own button, not to whichever field follows them in the focus chain.
    static void fokusKeBagian(const QList<QWidget *> &kendali, QWidget *tombol) {
        const QWidget *fokus = QApplication::focusWidget();
        if (fokus && tombol->isEnabled() && kendali.contains(fokus))
            tombol->setFocus(Qt::OtherFocusReason);
    }

    void isiBarang() {
        fokusKeBagian(kendaliBaris_, tambahBarang_);
        rakit::kosongkanTata(tataBarang_);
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
        const int angkatan = ++angkatanBaris_;
        tambahBaris(0, segera);
        if (segera < barang_.size())
            setelahFramePertama(this,
                                [this, angkatan, segera] { lanjutkanBaris(angkatan, segera); });
    }

    // At most how many line rows a first frame shows: the lines' column is at most as high
    // as the dialog can be less its head and footer, the list starts below the fields above
    // it, and a row is at least two lines of text between its margins.
    int barisSeLayar() const {
        const int baris = 2 * jarakBaris + QFontMetrics(AppTheme::font(13, 700)).height() + 2 +
                          QFontMetrics(AppTheme::font(11.5, 500)).height();
        const int kolom = qMin(maximumHeight(), parentWidget()->height()) -
                          kepala_->sizeHint().height() - kaki_->sizeHint().height();
        return qMax(0, kolom - atasDaftar()) / baris + 1;
    }

    // Where the list of lines starts in its column, scrolled to the top: below the fields.
    int atasDaftar() const {
        const QWidget *daftar = tataBarang_->parentWidget();
        int y = kolomBarang_->contentsMargins().top();
        for (int i = 0; kolomBarang_->itemAt(i)->widget() != daftar; ++i)
            if (!kolomBarang_->itemAt(i)->isEmpty())
                y += kolomBarang_->itemAt(i)->sizeHint().height() + kolomBarang_->spacing();
        return y;
    }

    // The rows from `dari` on, as many as a first frame shows, until all are there; none
    // once the list was rebuilt since (`angkatan`).
    void lanjutkanBaris(int angkatan, int dari) {
        if (angkatan != angkatanBaris_)
            return;
        const int sampai = tambahBaris(dari, barisSeLayar());
        if (sampai < barang_.size())
            QTimer::singleShot(0, this,
                               [this, angkatan, sampai] { lanjutkanBaris(angkatan, sampai); });
    }

    // Up to `banyak` rows from `dari`; where the next would begin. Rows added to a list on
    // screen follow the rows before them on Tab, before the photos, and take the lock the
    // fields have.
    int tambahBaris(int dari, int banyak) {
        QWidget *induk = tataBarang_->parentWidget();
        const int sampai = int(qMin<qsizetype>(barang_.size(), dari + banyak));
        const qsizetype kendaliAwal = kendaliBaris_.size();
        for (int i = dari; i < sampai; ++i) {
            QWidget *baris = barisBarang(i, induk);
            tataBarang_->addWidget(baris);
            if (induk->isVisible())
                baris->show();
        }
        for (qsizetype i = qMax<qsizetype>(kendaliAwal, 1); i < kendaliBaris_.size(); ++i)
            QWidget::setTabOrder(kendaliBaris_.at(i - 1), kendaliBaris_.at(i));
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

    QWidget *barisBarang(int indeks, QWidget *induk) {
        const BarisBelanja &b = barang_.at(indeks);
        if (ro())
            return namaiBaris(new BarisBarang<QWidget>(teksBaris(b), induk), indeks);
        auto *baris = new BarisBarang<BarisKlik>(teksBaris(b), induk);
        connect(baris, &BarisKlik::diklik, this,
                [this, indeks] { tugas::jalankan(ubahBarang(indeks)); });
        kendaliBaris_.append(baris);
        baris->pasangHapus(tombolHapus(baris, sisiHapus, QStringLiteral("hapus-baris"),
                                       QStringLiteral("Hapus baris"), kendaliBaris_,
                                       [this, indeks] {
                                           barang_.removeAt(indeks);
                                           isiBarang();
                                       }));
        return namaiBaris(baris, indeks);
    }

    static QWidget *namaiBaris(QWidget *baris, int indeks) {
        baris->setObjectName(QStringLiteral("baris-barang-%1").arg(indeks));
        return baris;
    }

    void isiFoto() {
        fokusKeBagian(kendaliFoto_, tambahFoto_);
        rakit::kosongkanTata(tataFoto_);
        kendaliFoto_.clear();
        QWidget *induk = tambahFoto_->parentWidget();
        for (const BuktiPembelian &b : bukti_) {
            QHBoxLayout *t = barisBukti(QStringLiteral("bukti-%1").arg(b.id), b.nama, induk);
            if (!ro()) {
                t->addWidget(
                    tombolHapus(t->parentWidget(), 28, QStringLiteral("hapus-bukti"),
                                QStringLiteral("Hapus bukti"), kendaliFoto_,
                                [this, idBukti = b.id] { tugas::jalankan(hapusBukti(idBukti)); }));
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

    // An attachment's row in the photos' list: its icon and name; its layout, for more.
    QHBoxLayout *barisBukti(const QString &objek, const QString &nama, QWidget *induk) {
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

    QWidget *barisTunda(int indeks, QWidget *induk) {
        const FotoTunda &f = tunda_.at(indeks);
        auto *baris = new QWidget(induk);
        baris->setObjectName(QStringLiteral("foto-tunda-%1").arg(indeks));
        auto *t = new QHBoxLayout(baris);
        t->setContentsMargins(0, 0, 0, 0);
        auto *gambar = new QLabel(baris);
        gambar->setFixedSize(40, 40);
        gambar->setAlignment(Qt::AlignCenter);
        QPixmap pix;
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
        t->addWidget(tombolHapus(baris, 28, QStringLiteral("hapus-foto-tunda"), QString(),
                                 kendaliFoto_, [this, indeks] {
                                     tunda_.removeAt(indeks);
                                     isiFoto();
                                 }));
        return baris;
    }

    // A line's or a photo's remove button, reached with Tab, and one of the `kendali` that
    // hand the focus on when their list is made again.
    template <typename F>
    QWidget *tombolHapus(QWidget *baris, int sisi, const QString &nama, const QString &petunjuk,
                         QList<QWidget *> &kendali, F hapus) {
        auto *tombol = new bagian_shell::TombolIkon(bagian_shell::Ikon::tutup, 14, sisi,
                                                    palet().teksRedup, palet().garisLembut, baris);
        tombol->setObjectName(nama);
        tombol->setToolTip(petunjuk);
        tombol->setFocusPolicy(Qt::StrongFocus);
        connect(tombol, &QAbstractButton::clicked, this, std::move(hapus));
        kendali.append(tombol);
        return tombol;
    }

    void aturSibuk(bool sibuk) {
        sibuk_ = sibuk;
        segarkan();
    }

    void aturPesan(Asal asal, QString teks) {
        pesan_ = Pesan{asal, std::move(teks)};
        segarkan();
    }
    // The failure shown for the caught exception.
    void aturGalat(Asal asal) { aturPesan(asal, pesan_galat::teks(std::current_exception())); }
    // A success answers the failure of the same work: its message goes; one of other work
    // (a save's lost reply beside a photo removed) still holds.
    void hapusPesan(Asal asal) {
        if (pesan_ && pesan_->asal == asal)
            pesan_.reset();
    }

    // ---- loading -------------------------------------------------------------------

    QCoro::Task<void> muat() {
        QPointer<DialogFormPembelian> diri(this);
        memuat_ = true;
        galatMuat_.reset();
        segarkan();
        try {
            QList<AkunSumber> akun;
            if (bolehCatat()) {
                const auto repo = pembelian_api::pembelianRepo();
                akun = co_await repo->akun();
            }
            std::optional<PembelianDetail> detail;
            if (id_) {
                const auto repo = pembelian_api::pembelianRepo();
                detail = co_await repo->detail(*id_);
            }
            if (!diri)
                co_return;
            terapkan(akun, detail);
            if (!id_)
                ambilAlih();
        } catch (...) {
            if (!diri)
                co_return;
            memuat_ = false;
            galatMuat_ = pesan_galat::teks(std::current_exception());
            segarkan();
        }
    }

    void terapkan(const QList<AkunSumber> &akun, const std::optional<PembelianDetail> &detail) {
        akun_ = akun;
        detail_ = detail;
        akunPilih_->clear();
        for (const AkunSumber &a : akun_)
            akunPilih_->addItem(a.nama, a.id);
        dasar_ = detail;
        if (detail) {
            isiDari(::FormPembelian::dari(*detail));
            dibaca(*detail);
        } else if (!idAkun_ && !akun_.isEmpty()) {
            idAkun_ = akun_.first().id;
        }
        memuat_ = false;
        isiBarang();
        isiFoto();
        if (!ro())
            toko_->setFocus();
    }

    // The fields from a payload: a purchase read, or an attempt taken over.
    void isiDari(const ::FormPembelian &f) {
        toko_->setText(f.namaToko);
        nota_->setText(f.noNota);
        ongkir_->setText(f.ongkosKirim < 1 ? QString() : format::angka(f.ongkosKirim));
        catatan_->setPlainText(f.catatan);
        keperluan_ =
            f.keperluan == u"operasional" ? QStringLiteral("operasional") : QStringLiteral("stok");
        dana_ = f.sumberDana == u"pribadi" ? QStringLiteral("pribadi") : QStringLiteral("kas");
        idAkun_ = f.idAkun;
        barang_ = f.barang;
    }

    // ---- lines and photos ----------------------------------------------------------

    QCoro::Task<void> ubahBarang(std::optional<int> indeks) {
        QPointer<DialogFormPembelian> diri(this);
        std::optional<BarisBelanja> awal;
        if (indeks)
            awal = barang_.at(*indeks);
        auto tugasBarang = tampilkanBarang(this, awal);
        const std::optional<BarisBelanja> baris = co_await std::move(tugasBarang);
        if (!diri || !baris || sibuk_)
            co_return;
        const std::optional<QList<BarisBelanja>> baru =
            gabungBaris(barang_, *baris, indeks, ongkir_->nilai());
        if (!baru) {
            aturPesan(Asal::barang, teksTerlaluBesar);
            co_return;
        }
        hapusPesan(Asal::barang);
        barang_ = *baru;
        isiBarang();
    }

    QCoro::Task<void> tambahFoto() {
        QPointer<DialogFormPembelian> diri(this);
        try {
            auto pilih = pembelian_api::pemilihFoto()(SumberFoto::galeri);
            const std::optional<FotoTerpilih> foto = co_await std::move(pilih);
            if (!foto || !diri)
                co_return;
            const QByteArray isi = foto->baca();
            const bool tanpaNama = foto->jalur.section(u'\\', -1).isEmpty();
            hapusPesan(Asal::foto);
            tunda_.append(
                {.isi = isi,
                 .nama =
                     tanpaNama
                         ? QStringLiteral("nota-%1.jpg").arg(QDateTime::currentMSecsSinceEpoch())
                         : foto->nama});
            isiFoto();
        } catch (...) {
            if (diri)
                aturPesan(Asal::foto, teksFotoGagal);
        }
    }

    // Work beside a save (removing a photo, deleting the draft): the save buttons wait.
    void mulaiSampingan() {
        ++sampingan_;
        aturSibuk(sibuk_);
    }
    void akhiriSampingan() {
        --sampingan_;
        aturSibuk(sibuk_);
    }

    QCoro::Task<void> hapusBukti(qint64 idBukti) {
        QPointer<DialogFormPembelian> diri(this);
        mulaiSampingan();
        try {
            const qint64 id = *id_;
            QCoro::Task<void> hapus = ubahDiperiksa([id, idBukti]() -> QCoro::Task<void> {
                const auto repo = pembelian_api::pembelianRepo();
                co_await repo->hapusBukti(id, idBukti);
            });
            co_await std::move(hapus);
            if (!diri)
                co_return;
            bukti_.removeIf([&](const BuktiPembelian &b) { return b.id == idBukti; });
            hapusPesan(Asal::bukti);
            isiFoto();
        } catch (...) {
            if (!diri || !penutup_.terbuka())
                co_return;
            aturGalat(Asal::bukti);
        }
        akhiriSampingan();
    }

    QCoro::Task<void> hapusDraf() {
        QPointer<DialogFormPembelian> diri(this);
        const dialog_standar::Pembangun<bool> pembangun = [](dialog_standar::Penutup<bool> p) {
            return konfirmasi(QStringLiteral("Hapus draf belanja ini?"),
                              QStringLiteral("Draf dan foto buktinya terhapus permanen."),
                              QStringLiteral("Batal"), QStringLiteral("Hapus"), JenisTombol::bahaya,
                              p);
        };
        auto tanya = dialog_standar::tampilDialog<bool>(this, pembangun);
        const std::optional<bool> jawab = co_await std::move(tanya);
        if (!diri || !jawab.value_or(false) || !id_)
            co_return;
        mulaiSampingan();
        try {
            const qint64 id = *id_;
            QCoro::Task<void> hapus = ubahDiperiksa([id]() -> QCoro::Task<void> {
                const auto repo = pembelian_api::pembelianRepo();
                co_await repo->hapusDraf(id);
            });
            co_await std::move(hapus);
            if (diri)
                penutup_.tutup(teksDrafDihapus);
            co_return;
        } catch (...) {
            if (!diri || !penutup_.terbuka())
                co_return;
            aturGalat(Asal::draf);
        }
        akhiriSampingan();
    }

    // A question with `tidak` (false) and `ya` (true); a click outside answers none.
    static QWidget *konfirmasi(const QString &judul, const QString &teks, const QString &tidak,
                               const QString &ya, JenisTombol jenis,
                               dialog_standar::Penutup<bool> penutup) {
        auto *kartu = new dialog_standar::KartuLebar(420, penutup.induk());
        kartu->setObjectName(QStringLiteral("konfirmasi"));
        auto *k = new QVBoxLayout(kartu);
        k->setContentsMargins(24, 22, 24, 18);
        k->setSpacing(12);
        k->addWidget(label(judul, 16, 800, palet().teks, kartu));
        QLabel *isi = label(teks, 13, 500, palet().teksKedua, kartu);
        isi->setWordWrap(true);
        k->addWidget(isi);
        auto *b = new QHBoxLayout;
        b->addStretch(1);
        QPushButton *batal =
            tombol(tidak, JenisTombol::garis, QStringLiteral("konfirmasi-batal"), kartu);
        QObject::connect(batal, &QPushButton::clicked, kartu, [penutup] { penutup.tutup(false); });
        QPushButton *lanjut = tombol(ya, jenis, QStringLiteral("konfirmasi-ya"), kartu);
        QObject::connect(lanjut, &QPushButton::clicked, kartu, [penutup] { penutup.tutup(true); });
        b->addWidget(batal);
        b->addWidget(lanjut);
        k->addLayout(b);
        batal->setFocus();
        return kartu;
    }

    // ---- saving and posting --------------------------------------------------------

    // The ids of the attachments shown now.
    QSet<qint64> idBukti() const {
        QSet<qint64> id;
        for (const BuktiPembelian &b : bukti_)
            id.insert(b.id);
        return id;
    }

    // Runs a change of the purchase (an upload, a posting, a removal, the deletion). When
    // its reply is lost the purchase is read again at once, and until a read succeeds,
    // before anything else is sent for it.
    QCoro::Task<void> ubahDiperiksa(std::function<QCoro::Task<void>()> ubah) {
        QPointer<DialogFormPembelian> diri(this);
        QCoro::Task<void> t =
            kiriman::ubahLaluMuatUlang(std::move(ubah), [diri]() -> QCoro::Task<void> {
                if (!diri)
                    co_return;
                diri->perluCek_ = true;
                co_await diri->bacaUlang();
            });
        co_await std::move(t);
    }

    // Reads the purchase and shows what the server holds. Closes the dialog when it was
    // posted or deleted meanwhile; false then, or when the dialog is gone.
    QCoro::Task<bool> bacaUlang() {
        QPointer<DialogFormPembelian> diri(this);
        std::optional<PembelianDetail> d;
        try {
            const auto repo = pembelian_api::pembelianRepo();
            d = co_await repo->detail(*id_);
        } catch (const ApiException &e) {
            if (e.status != 404)
                throw;
        }
        if (!diri)
            co_return false;
        perluCek_ = false;
        if (!d || !d->draf()) {
            lupakanBelumDibaca();
            penutup_.tutup(d ? teksDiposting(keperluan_) : teksDrafDihapus);
            co_return false;
        }
        dibaca(*d);
        isiFoto();
        co_return true;
    }

    // After an upload whose reply was lost, and a read of the purchase since: whether the
    // photo is there (an attachment of its name that was not there before), in which case
    // it leaves the queue. A new attachment of another name tells nothing: the photo stays,
    // for the user to look.
    bool selesaikanUnggahRagu() {
        const Unggahan u = *raguUnggah_;
        raguUnggah_.reset();
        const bool ada = std::any_of(bukti_.cbegin(), bukti_.cend(), [&](const BuktiPembelian &b) {
            return b.nama == u.nama && !u.idSebelum.contains(b.id);
        });
        if (ada) {
            const auto foto = std::find_if(tunda_.begin(), tunda_.end(),
                                           [&](const FotoTunda &f) { return f.nama == u.nama; });
            if (foto != tunda_.end())
                tunda_.erase(foto);
            isiFoto();
        }
        return ada;
    }

    // Before a save: a change whose outcome is still unknown is settled by reading the
    // purchase first. False when the dialog must not go on (closed, gone, or the read
    // failed and says so).
    QCoro::Task<bool> pastikanSiap() {
        if (!perluCek_)
            co_return true;
        QPointer<DialogFormPembelian> diri(this);
        try {
            const bool lanjut = co_await bacaUlang();
            if (!diri || !lanjut)
                co_return false;
            if (raguUnggah_)
                selesaikanUnggahRagu();
            co_return true;
        } catch (...) {
            if (diri)
                aturGalat(Asal::simpan);
            co_return false;
        }
    }

    // What a read of the purchase showed: its attachments take the place of the photos
    // uploaded since, and a purchase created here is no longer in doubt.
    void dibaca(const PembelianDetail &d) {
        detail_ = d;
        bukti_ = d.bukti;
        terunggah_.clear();
        lupakanBelumDibaca();
    }
    void lupakanBelumDibaca() {
        if (belumDibaca_)
            belumDibaca_->selesai();
        belumDibaca_.reset();
    }

    // The dialog holds the draft `id` from now on. One that a check found is the one the
    // user took: the doubt about the attempt is settled, in the journal too.
    void pakaiId(qint64 id) {
        if (id_ != id) {
            penjaga_.lupakan();
            penjaga_ = pembelian_api::penjagaUbah(id);
        }
        id_ = id;
        jejak_->tersimpan = true;
    }

    // The fields, through the guard: a new purchase is stored, a draft replaced. `baru`: the
    // user answered the question about a draft a check found, so it goes out unchecked.
    // False when the save stopped: the question was closed, or the draft offered took the
    // fields' place.
    QCoro::Task<bool> simpanIsi(::FormPembelian isi, bool baru) {
        QPointer<DialogFormPembelian> diri(this);
        const bool buat = !id_;
        const QDateTime mulai = kiriman::mulaiPercobaan();
        QCoro::Task<kiriman::Hasil<PembelianRingkas>> simpan = penjaga_.simpan(isi, baru);
        const kiriman::Hasil<PembelianRingkas> h = co_await std::move(simpan);
        if (!diri)
            co_return false;
        if (h.akhir != kiriman::Akhir::perluPilih) {
            // Created here: in doubt until a read shows it, whatever fails before that.
            if (buat)
                belumDibaca_.emplace(h.rekaman, isi, mulai);
            pakaiId(h.rekaman.id);
            co_return true;
        }
        QCoro::Task<bool> jawab = jawabTemuan(h);
        if (!co_await std::move(jawab) || !diri)
            co_return false;
        QCoro::Task<bool> lagi = simpanIsi(std::move(isi), true);
        co_return co_await std::move(lagi);
    }

    // The question about a draft a check found (dialog_ragu): "Buka <code>" shows it in place
    // of the fields (offered only while they hold what the attempt sent; the photos picked
    // stay queued). True when the fields are to be saved as the answer chose: into that draft
    // ("Simpan perubahan ke <code>"; the dialog holds it from then on) or as a new one.
    // Closed unanswered it decides nothing: the footer keeps saying that the server is read
    // before anything is sent again.
    QCoro::Task<bool> jawabTemuan(kiriman::Hasil<PembelianRingkas> h) {
        QPointer<DialogFormPembelian> diri(this);
        const PembelianRingkas &r = h.rekaman;
        QString uraian = r.kode + QStringLiteral(" · ") + r.namaToko + QStringLiteral(" · ") +
                         format::rupiah(r.total) +
                         QStringLiteral(" · %1 barang").arg(r.jumlahBarang);
        if (r.tanggal)
            uraian += QStringLiteral(" · ") + format::tanggalPendek(*r.tanggal);
        QCoro::Task<std::optional<dialog_ragu::Pilihan>> tanya =
            dialog_ragu::tanya(this, uraian, r.kode, h.pertanyaan);
        const std::optional<dialog_ragu::Pilihan> pilihan = co_await std::move(tanya);
        if (!diri)
            co_return false;
        if (!pilihan) {
            aturPesan(Asal::simpan, kiriman::teksTakPasti);
            co_return false;
        }
        if (*pilihan == dialog_ragu::Pilihan::simpanKe)
            pakaiId(r.id);
        if (*pilihan != dialog_ragu::Pilihan::buka)
            co_return true;
        std::optional<PembelianDetail> d;
        try {
            const auto repo = pembelian_api::pembelianRepo();
            d = co_await repo->detail(r.id);
        } catch (...) {
            if (diri)
                aturGalat(Asal::simpan);
            co_return false;
        }
        if (diri) {
            pakaiId(r.id);
            terapkan(akun_, d);
        }
        co_return false;
    }

    // Input given back from the journal is only here: closing asks first.
    QCoro::Task<void> batal() {
        QPointer<DialogFormPembelian> diri(this);
        QCoro::Task<bool> boleh = dialog_ragu::bolehTutupForm(this, penjaga_.isianDikembalikan());
        if (co_await std::move(boleh) && diri && !sibuk_)
            penutup_.batal();
    }

    // A new purchase takes over the oldest attempt that an earlier dialog, session or
    // process left in the journal: its fields come back, and while it may be recorded the
    // server is read at once, sending nothing.
    void ambilAlih() {
        const std::optional<kiriman::Diambil<::FormPembelian>> d = penjaga_.ambilAlih();
        if (!d)
            return;
        isiDari(d->isi);
        isiBarang();
        if (d->ragu) {
            jejak_->tersimpan = true;
            tugas::jalankan(periksaAmbilan(d->isi));
            return;
        }
        aturPesan(Asal::simpan, kiriman::teksTemuan(kiriman::Temuan::tidakAda,
                                                    pembelian_api::ringkas(d->isi), {}, true));
    }

    // What the server holds of the attempt taken over: its draft closes the dialog with its
    // code, as a save that found it does; nothing leaves the fields to the user; a draft
    // that may be it is asked about. A read that fails keeps the warning, and the next
    // save reads again.
    QCoro::Task<void> periksaAmbilan(::FormPembelian isi) {
        QPointer<DialogFormPembelian> diri(this);
        const QString ringkas = pembelian_api::ringkas(isi);
        aturSibuk(true);
        std::optional<kiriman::Hasil<PembelianRingkas>> h;
        try {
            QCoro::Task<std::optional<kiriman::Hasil<PembelianRingkas>>> periksa =
                penjaga_.periksaSekarang(isi);
            h = co_await std::move(periksa);
        } catch (...) {
            if (diri) {
                aturSibuk(false);
                aturPesan(Asal::simpan, kiriman::teksTemuanGagal(ringkas));
            }
            co_return;
        }
        if (!diri)
            co_return;
        aturSibuk(false);
        if (!h) {
            aturPesan(Asal::simpan,
                      kiriman::teksTemuan(kiriman::Temuan::tidakAda, ringkas, {}, true));
            co_return;
        }
        if (h->akhir == kiriman::Akhir::sudahAda) {
            pakaiId(h->rekaman.id);
            penutup_.tutup(
                kiriman::teksTemuan(kiriman::Temuan::ada, ringkas, h->rekaman.kode, true));
            co_return;
        }
        QCoro::Task<bool> jawab = jawabTemuan(*h);
        if (co_await std::move(jawab) && diri)
            co_await simpanSaja(true);
    }

    // Uploads the first queued photo. When its reply is lost and the read since shows it
    // among the attachments, it counts as uploaded; otherwise the save stops there.
    QCoro::Task<void> unggahPertama() {
        QPointer<DialogFormPembelian> diri(this);
        const FotoTunda foto = tunda_.first();
        const qint64 id = *id_;
        raguUnggah_ = Unggahan{foto.nama, idBukti()};
        std::exception_ptr galat;
        try {
            QCoro::Task<void> unggah = ubahDiperiksa([id, foto]() -> QCoro::Task<void> {
                const auto repo = pembelian_api::pembelianRepo();
                co_await repo->unggahBukti(id, foto.isi, foto.nama);
            });
            co_await std::move(unggah);
        } catch (...) {
            galat = std::current_exception();
        }
        if (!diri)
            co_return;
        if (!galat) {
            raguUnggah_.reset();
            tunda_.removeFirst();
            terunggah_.append(foto.nama);
            isiFoto();
            co_return;
        }
        // A read that failed leaves the doubt to the next one; a refusal uploaded nothing.
        const bool terunggah =
            penutup_.terbuka() && !perluCek_ && kiriman::takPasti(galat) && selesaikanUnggahRagu();
        if (!perluCek_)
            raguUnggah_.reset();
        if (!terunggah)
            std::rethrow_exception(galat);
    }

    // Another desk changed the draft since the fields were filled: they take its copy with
    // the user's edit made on it, and the footer says what changed and what it is now, so
    // that the next save sends the edit without undoing the other desk's work.
    void ambilSalinan(const pembelian_api::DrafBerubah &e, const ::FormPembelian &kini) {
        const ::FormPembelian gabung = pembelian_api::terapkan(*dasar_, kini, e.segar);
        dasar_ = e.segar;
        dibaca(e.segar);
        isiDari(gabung);
        isiBarang();
        isiFoto();
        aturPesan(Asal::simpan,
                  pesan_galat::teks(e) + QStringLiteral(". Isian Anda diterapkan pada data "
                                                        "terbaru; simpan lagi untuk mengirimnya."));
    }

    // `baru` as simpanIsi takes it. A draft in doubt is left to the guard, whose own check
    // reads it first (this dialog's own lost save may be what changed it).
    QCoro::Task<bool> simpanDraf(bool baru = false) {
        QPointer<DialogFormPembelian> diri(this);
        const ::FormPembelian isi = form();
        try {
            if (dasar_ && !baru && !penjaga_.ragu()) {
                QCoro::Task<void> baca = pembelian_api::tolakBilaBerubah(*dasar_);
                co_await std::move(baca);
                if (!diri)
                    co_return false;
            }
            if (!co_await simpanIsi(isi, baru))
                co_return false;
            while (diri && !tunda_.isEmpty())
                co_await unggahPertama();
            if (!diri)
                co_return false;
            const auto repo = pembelian_api::pembelianRepo();
            const PembelianDetail d = co_await repo->detail(*id_);
            if (!diri)
                co_return false;
            dasar_ = d;
            dibaca(d);
            isiFoto();
            co_return true;
        } catch (const pembelian_api::DrafBerubah &e) {
            if (diri && penutup_.terbuka())
                ambilSalinan(e, isi);
            co_return false;
        } catch (...) {
            if (diri && penutup_.terbuka()) {
                if (kiriman::takPasti(std::current_exception()))
                    jejak_->tersimpan = true;
                aturGalat(Asal::simpan);
                isiFoto();
            }
            co_return false;
        }
    }

    QCoro::Task<void> simpanSaja(bool baru = false) {
        QPointer<DialogFormPembelian> diri(this);
        if (const std::optional<QString> g = galatDraf()) {
            aturPesan(Asal::simpan, *g);
            co_return;
        }
        pesan_.reset();
        aturSibuk(true);
        bool ok = co_await pastikanSiap();
        if (ok)
            ok = co_await simpanDraf(baru);
        if (!diri || !penutup_.terbuka())
            co_return;
        aturSibuk(false);
        if (ok)
            penutup_.tutup(teksDrafTersimpan);
    }

    QCoro::Task<void> postingkan(bool lanjut) {
        QPointer<DialogFormPembelian> diri(this);
        if (const std::optional<QString> g = galatPosting()) {
            aturPesan(Asal::simpan, *g);
            co_return;
        }
        pesan_.reset();
        aturSibuk(true);
        bool ok = co_await pastikanSiap();
        if (ok && !lanjut)
            ok = co_await simpanDraf();
        if (!diri || !penutup_.terbuka())
            co_return;
        if (!ok) {
            aturSibuk(false);
            co_return;
        }
        const QString keperluan = keperluan_;
        std::optional<ApiException> tolak;
        try {
            const qint64 id = *id_;
            QCoro::Task<void> posting = ubahDiperiksa([id, lanjut]() -> QCoro::Task<void> {
                const auto repo = pembelian_api::pembelianRepo();
                co_await repo->posting(id, lanjut);
            });
            co_await std::move(posting);
            if (diri)
                penutup_.tutup(teksDiposting(keperluan));
            co_return;
        } catch (const ApiException &e) {
            tolak = e;
        } catch (...) {
            if (diri && penutup_.terbuka()) {
                aturGalat(Asal::simpan);
                aturSibuk(false);
            }
            co_return;
        }
        // A lost reply has read the purchase back: posted meanwhile, it closed already.
        if (!diri || !penutup_.terbuka())
            co_return;
        aturSibuk(false);
        if (tolak->code != u"low_balance") {
            aturPesan(Asal::simpan, pesan_galat::teks(*tolak));
            co_return;
        }
        const QString pesan =
            pesan_galat::teks(*tolak) + QStringLiteral(" Tetap catat pembelian ini?");
        const dialog_standar::Pembangun<bool> pembangun = [pesan](dialog_standar::Penutup<bool> p) {
            return konfirmasi(QStringLiteral("Saldo tidak cukup"), pesan, QStringLiteral("Batal"),
                              QStringLiteral("Tetap catat"), JenisTombol::isi, p);
        };
        auto tanya = dialog_standar::tampilDialog<bool>(this, pembangun);
        const std::optional<bool> jawab = co_await std::move(tanya);
        if (diri && jawab.value_or(false))
            co_await postingkan(true);
    }

    dialog_standar::Penutup<QString> penutup_;
    std::shared_ptr<Jejak> jejak_;
    std::optional<qint64> id_;
    pembelian_api::PenjagaDraf penjaga_;
    std::optional<PembelianDetail> detail_;
    // The draft as the fields started from it: a save replaces what it held.
    std::optional<PembelianDetail> dasar_;
    QString keperluan_ = QStringLiteral("stok");
    QString dana_ = QStringLiteral("kas");
    std::optional<qint64> idAkun_;
    QList<AkunSumber> akun_;
    QList<BarisBelanja> barang_;
    QList<BuktiPembelian> bukti_;
    // The names of the photos uploaded since the purchase was last read.
    QStringList terunggah_;
    QList<FotoTunda> tunda_;
    bool memuat_ = true;
    bool sibuk_ = false;
    // Counts the rebuilds of the line rows: rows still to come belong to the latest only.
    int angkatanBaris_ = 0;
    int sampingan_ = 0;
    // A change whose reply was lost, not yet settled by a read of the purchase.
    bool perluCek_ = false;
    // An upload whose reply was lost: the photo's name and the attachments there before.
    struct Unggahan {
        QString nama;
        QSet<qint64> idSebelum;
    };
    std::optional<Unggahan> raguUnggah_;
    std::optional<Pesan> pesan_;
    std::optional<QString> galatMuat_;
    // The purchase this dialog created, while no read of it has succeeded.
    std::optional<pembelian_api::DrafBelumDibaca> belumDibaca_;

    QStackedLayout *tumpuk_ = nullptr;
    Putaran *putarMuat_ = nullptr;
    QLabel *galatMuatLabel_ = nullptr;
    QPushButton *cobaLagi_ = nullptr;
    QWidget *kepala_ = nullptr;
    QLabel *judul_ = nullptr;
    bagian_shell::TombolIkon *tutup_ = nullptr;
    QVBoxLayout *kolomBarang_ = nullptr;
    QLabel *diposting_ = nullptr;
    QLineEdit *toko_ = nullptr;
    PilihanSegmen *keperluanPilih_ = nullptr;
    TeksLukis *keperluanKet_ = nullptr;
    QPushButton *tambahBarang_ = nullptr;
    QVBoxLayout *tataBarang_ = nullptr;
    QList<QWidget *> kendaliBaris_;
    MedanUang *ongkir_ = nullptr;
    QLabel *labelTotal_ = nullptr;
    QLabel *nilaiTotal_ = nullptr;
    PilihanSegmen *danaPilih_ = nullptr;
    QWidget *kotakAkun_ = nullptr;
    QComboBox *akunPilih_ = nullptr;
    QLabel *dibayarDari_ = nullptr;
    QLabel *talangan_ = nullptr;
    QLineEdit *nota_ = nullptr;
    QPlainTextEdit *catatan_ = nullptr;
    QVBoxLayout *tataFoto_ = nullptr;
    QList<QWidget *> kendaliFoto_;
    QPushButton *tambahFoto_ = nullptr;
    QLabel *petunjuk_ = nullptr;
    QWidget *kaki_ = nullptr;
    QPushButton *hapusDraf_ = nullptr;
    QLabel *pesanLabel_ = nullptr;
    QPushButton *tutupBawah_ = nullptr;
    QPushButton *simpan_ = nullptr;
    QPushButton *posting_ = nullptr;
    Putaran *putarPosting_ = nullptr;
};

} // namespace

QCoro::Task<std::optional<BarisBelanja>> tampilkanBarang(QWidget *konteks,
                                                         std::optional<BarisBelanja> baris) {
    const dialog_standar::Pembangun<BarisBelanja> pembangun =
        [baris](dialog_standar::Penutup<BarisBelanja> penutup) {
            auto *d = new DialogBarang(baris, std::move(penutup));
            d->fokusAwal()->setFocus();
            return d;
        };
    auto tugasDialog = dialog_standar::tampilDialog<BarisBelanja>(konteks, pembangun);
    co_return co_await std::move(tugasDialog);
}

QCoro::Task<bool> tampilkanPembelian(QWidget *konteks, std::optional<qint64> id) {
    QPointer<QWidget> layar(konteks);
    auto jejak = std::make_shared<Jejak>();
    const dialog_standar::Pembangun<QString> pembangun =
        [id, jejak](dialog_standar::Penutup<QString> penutup) {
            return new DialogFormPembelian(id, jejak, std::move(penutup));
        };
    auto tugasDialog = dialog_standar::tampilDialog<QString>(
        konteks, pembangun, {.barrierDismissible = false, .jarakTepi = QMargins(20, 20, 20, 20)});
    const std::optional<QString> hasil = co_await std::move(tugasDialog);
    if (hasil && layar)
        notis::tampilkan(layar, {.judul = *hasil, .lebar = 420, .ikon = notis::Ikon::sukses});
    co_return hasil.has_value() || jejak->tersimpan;
}

} // namespace dialog_pembelian
