#include "screens/work_order/dialog_wo_baru.h"

#include "data/kendaraan_state.h"
#include "data/master_wo_api.h"
#include "data/mock_kasir.h"
#include "data/nota_draft.h"
#include "data/pesan_galat.h"
#include "data/wo_api.h"
#include "screens/bagian_layar.h"
#include "screens/dialog_ragu.h"
#include "screens/kasir/dialog_kasir.h"
#include "screens/kasir/kasir_desktop.h"
#include "services/layanan.h"
#include "theme/aksen.h"
#include "theme/app_theme.h"
#include "theme/gulir.h"
#include "utils/format.h"
#include "utils/frt.h"
#include "utils/plat.h"
#include "utils/tugas.h"
#include "widgets/dialog_standar.h"
#include "widgets/frame_pertama.h"
#include "widgets/rakit.h"
#include "widgets/tata_alir.h"
#include "widgets/wadah_lukis.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QDate>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>
#include <QVariantAnimation>
#include <algorithm>
#include <array>
#include <chrono>
#include <exception>
#include <functional>
#include <numeric>

namespace dialog_wo_baru {
namespace {

using bagian_layar::AksiBaris;
using bagian_layar::Ikon;
using dialog_standar::Penutup;
using kasir_desktop::Lencana;
using rakit::kosongkanTata;
using rakit::palet;

constexpr std::chrono::milliseconds tundaCari{400};
constexpr int minimalCari = 3;
constexpr int lebarKiri = 330;
constexpr int lebarKanan = 320;
constexpr int tinggiKepala = 60;
constexpr int tinggiKatalog = 168;
// The right margin of the assignment column: room for its scroll bar and a gap.
constexpr int tepiKanan = 20;

const QString teksJenisBerubah =
    QStringLiteral("Jenis kendaraan berubah, daftar pekerjaan dikosongkan agar harga sesuai.");
// The internal note is the note typed, then the estimate chosen.
const QString pemisahCatatan = QStringLiteral(" \u2022 ");
const QString awalEstimasi = QStringLiteral("Estimasi keluar: ");
const QStringList pilihanEstimasi{QStringLiteral("\u00b1 1 jam"), QStringLiteral("\u00b1 2 jam"),
                                  QStringLiteral("Hari ini"), QStringLiteral("Besok")};

// A section's title in spaced capitals, painted by `wadah`.
QLayoutItem *judulSeksi(WadahLukis *wadah, const QString &judul) {
    QFont f = AppTheme::font(11, 800);
    f.setLetterSpacing(QFont::AbsoluteSpacing, 0.8);
    return wadah->teks(judul.toUpper(), f, palet().teksRedup);
}

// A field's caption, painted by `wadah`.
QLayoutItem *keterangan(WadahLukis *wadah, const QString &teks) {
    return wadah->teks(teks, AppTheme::font(11.5, 600), palet().teksKedua);
}

QPushButton *chip(const QString &label, const QString &nama, QWidget *induk) {
    QPushButton *c = rakit::tombol(label, JenisTombol::chip, nama, induk);
    c->setCheckable(true);
    return c;
}

QPushButton *tombolTeks(const QString &label, const QString &nama, QWidget *induk) {
    return rakit::tombol(label, JenisTombol::teks, nama, induk);
}

QProgressBar *barTipis(QWidget *induk) {
    auto *bar = new QProgressBar(induk);
    bar->setRange(0, 0);
    bar->setTextVisible(false);
    bar->setFixedHeight(3);
    bar->hide();
    return bar;
}

// A tinted box with a wrapped line of text in the accent's dark shade.
QWidget *notis(const QString &teks, const Aksen &aksen, QWidget *induk) {
    auto *kotak = new bagian_layar::Kotak(aksen.lembut, QColor(), induk);
    auto *baris = new QHBoxLayout(kotak);
    baris->setContentsMargins(10, 8, 10, 8);
    baris->addWidget(rakit::labelBungkus(teks, 11.5, 600, aksen.tua, kotak));
    return kotak;
}

void aturTeks(QLabel *label, const QString &isi) {
    if (label->text() != isi)
        label->setText(isi);
}

// Puts `w`, made after the widgets around it, just before `berikut` on Tab.
void sisipkanTab(QWidget *w, QWidget *berikut) {
    rakit::tabSetelah(rakit::tabSebelum(berikut), {w});
}

// The place in a column of a part made the first time it shows: an empty item, which takes
// no spacing, that the part goes in front of. Places made in column order keep their parts in
// that order whichever is made first. A place may hold the part's room (`tinggi`, the
// spacing before it included) until the part is there.
struct Letak {
    QBoxLayout *tata = nullptr;
    QSpacerItem *tanda = nullptr;

    QWidget *induk() const { return tata->parentWidget(); }
    void isi(QWidget *w, Qt::Alignment rata = {}) const {
        tata->insertWidget(tata->indexOf(tanda), w, 0, rata);
        if (tanda->sizeHint().height() == 0)
            return;
        tanda->changeSize(0, 0, QSizePolicy::Fixed, QSizePolicy::Fixed);
        tata->invalidate();
    }
};

Letak letakDi(QBoxLayout *tata, int tinggi = 0) {
    auto *tanda = new QSpacerItem(0, tinggi, QSizePolicy::Fixed, QSizePolicy::Fixed);
    tata->addItem(tanda);
    return {tata, tanda};
}

// The first of `calon` that is made.
QWidget *pertamaAda(std::initializer_list<QWidget *> calon) {
    for (QWidget *w : calon)
        if (w)
            return w;
    return nullptr;
}

// A failure and its "Coba lagi", made the first time there is one: at `letak`, the button on
// Tab before what `berikut` gives (the widget after it in the column, when it is made); beside
// the text in a row of their own, or `bertumpuk` under it.
class GalatUlang {
public:
    struct Tempat {
        Letak letak;
        std::function<QWidget *()> berikut;
        bool bertumpuk = false;
    };

    GalatUlang() = default;
    GalatUlang(Tempat tempat, QString nama, QString namaUlang, std::function<void()> ulang)
        : tempat_(tempat)
        , nama_(std::move(nama))
        , namaUlang_(std::move(namaUlang))
        , ulang_(std::move(ulang)) {}

    // Shows `galat`, or hides the line when there is none.
    void atur(const std::optional<QString> &galat) {
        if (!teks_ && !galat)
            return;
        if (!teks_)
            buat();
        for (QWidget *w : bagian())
            w->setVisible(galat.has_value());
        if (galat)
            aturTeks(teks_, *galat);
    }

private:
    QList<QWidget *> bagian() const {
        return wadah_ ? QList<QWidget *>{wadah_} : QList<QWidget *>{teks_, tombol_};
    }

    void buat() {
        const Letak &letak = tempat_.letak;
        QWidget *induk = letak.induk();
        QHBoxLayout *baris = nullptr;
        if (!tempat_.bertumpuk) {
            wadah_ = new QWidget(induk);
            induk = wadah_;
            letak.isi(wadah_);
            baris = new QHBoxLayout(wadah_);
            baris->setContentsMargins(0, 0, 0, 0);
        }
        teks_ = rakit::labelBungkus(QString(), 11.5, 600, palet().galat, induk, nama_);
        tombol_ = tombolTeks(QStringLiteral("Coba lagi"), namaUlang_, induk);
        QObject::connect(tombol_, &QAbstractButton::clicked, tombol_, ulang_);
        if (baris) {
            baris->addWidget(teks_, 1);
            baris->addWidget(tombol_);
        } else {
            letak.isi(teks_);
            letak.isi(tombol_, Qt::AlignLeft);
        }
        sisipkanTab(tombol_, tempat_.berikut());
    }

    Tempat tempat_;
    QString nama_;
    QString namaUlang_;
    std::function<void()> ulang_;
    QWidget *wadah_ = nullptr;
    QLabel *teks_ = nullptr;
    QPushButton *tombol_ = nullptr;
};

// A round mark with a letter (a mechanic) or an icon (the queue) filling `r`, at the origin.
void lukisTanda(QPainter &p, const QRectF &r, const QString &huruf, std::optional<Ikon> ikon) {
    const Aksen &a = ikon ? Aksen::biru() : Aksen::untuk(huruf);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(a.lembut);
    p.drawEllipse(r);
    if (ikon) {
        bagian_layar::lukis(p, *ikon, QRectF(8, 8, 18, 18), a.tua);
        return;
    }
    p.setPen(a.tua);
    p.setFont(AppTheme::font(13, 800));
    p.drawText(r.toRect(), Qt::AlignCenter, huruf);
}

// A selectable card: a mark (`huruf` or `ikon`), a bold title over an optional grey line,
// an optional badge and a radio mark; the whole card reacts. It paints its mark and texts
// itself.
class PilihanKartu : public QAbstractButton {
public:
    PilihanKartu(const QString &huruf, std::optional<Ikon> ikon, const QString &judul,
                 const QString &sub, QWidget *lencana, QWidget *induk)
        : QAbstractButton(induk) {
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::TabFocus);
        setText(judul);
        auto *baris = new QHBoxLayout(this);
        baris->setContentsMargins(10, 6, 36, 6);
        baris->setSpacing(10);
        baris->addItem(wadah_lukis::gambar(this, 34, [huruf, ikon](QPainter &p, const QRectF &r) {
            lukisTanda(p, r, huruf, ikon);
        }));
        auto *kolom = new QVBoxLayout;
        kolom->setSpacing(1);
        kolom->addItem(new TeksLukis(this, judul, AppTheme::font(12.5, 700), palet().teks,
                                     TeksLukis::Bentuk::potong));
        if (!sub.isEmpty())
            kolom->addItem(new TeksLukis(this, sub, AppTheme::font(11, 500), palet().teksRedup,
                                         TeksLukis::Bentuk::potong));
        baris->addLayout(kolom, 1);
        if (lencana) {
            lencana->setParent(this);
            lencana->setAttribute(Qt::WA_TransparentForMouseEvents);
            baris->addWidget(lencana);
        }
    }

    void aturTerpilih(bool terpilih) {
        if (terpilih_ == terpilih)
            return;
        terpilih_ = terpilih;
        setProperty("terpilih", terpilih);
        update();
    }

protected:
    void paintEvent(QPaintEvent *e) override {
        {
            QPainter p(this);
            p.setRenderHint(QPainter::Antialiasing);
            const QColor tepi = terpilih_ ? palet().primer : palet().garisLembut;
            const qreal tebal = terpilih_ ? 1.5 : 1;
            p.setPen(QPen(tepi, tebal));
            p.setBrush(palet().permukaan);
            p.drawRoundedRect(QRectF(rect()).adjusted(tebal / 2, tebal / 2, -tebal / 2, -tebal / 2),
                              12, 12);
            const QPointF pusat(width() - 20, height() / 2.0);
            p.setPen(QPen(terpilih_ ? palet().primer : palet().petunjuk, 1.5));
            p.setBrush(Qt::NoBrush);
            p.drawEllipse(pusat, 8, 8);
            if (terpilih_) {
                p.setPen(Qt::NoPen);
                p.setBrush(palet().primer);
                p.drawEllipse(pusat, 4.5, 4.5);
            }
        }
        // The mark and texts as their own widgets would paint them, each with a new painter.
        QPainter p(this);
        wadah_lukis::lukisIsi(p, layout(), e->rect());
    }

private:
    bool terpilih_ = false;
};

// A row of a list that reacts to a tap: the vehicle results and the catalogue entries.
class BarisPilih : public QAbstractButton {
public:
    explicit BarisPilih(QWidget *induk)
        : QAbstractButton(induk) {
        setCursor(Qt::PointingHandCursor);
        setAttribute(Qt::WA_Hover);
        setFocusPolicy(Qt::TabFocus);
    }

protected:
    void paintEvent(QPaintEvent *) override {
        QPainter p(this);
        if (underMouse() && isEnabled())
            p.fillRect(rect(), palet().latarHalaman);
        p.fillRect(QRect(0, height() - 1, width(), 1), palet().garisHalus);
    }
};

// The save button: its label, or a small white turning ring while a save runs.
class TombolSimpan : public QPushButton {
public:
    explicit TombolSimpan(QWidget *induk)
        : QPushButton(QStringLiteral("Simpan Work Order"), induk) {
        setObjectName(QStringLiteral("simpan-wo"));
        setCursor(Qt::PointingHandCursor);
        setFixedHeight(44);
        AppTheme::aturJenis(this, JenisTombol::isi);
        putar_.setStartValue(0.0);
        putar_.setEndValue(360.0);
        putar_.setDuration(900);
        putar_.setLoopCount(-1);
        connect(&putar_, &QVariantAnimation::valueChanged, this, [this] { update(); });
    }

    void aturSibuk(bool sibuk) {
        if (sibuk_ == sibuk)
            return;
        sibuk_ = sibuk;
        setProperty("sibuk", sibuk);
        setText(sibuk ? QString() : QStringLiteral("Simpan Work Order"));
        if (sibuk)
            putar_.start();
        else
            putar_.stop();
    }

protected:
    void paintEvent(QPaintEvent *e) override {
        QPushButton::paintEvent(e);
        if (!sibuk_)
            return;
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(palet().diAtasPrimer, 2.2, Qt::SolidLine, Qt::RoundCap));
        QRectF cincin(0, 0, 18, 18);
        cincin.moveCenter(QRectF(rect()).center());
        const int awal = int(-putar_.currentValue().toDouble() * 16);
        p.drawArc(cincin, awal, 270 * 16);
    }

private:
    bool sibuk_ = false;
    QVariantAnimation putar_;
};

// A labelled field: caption, the field, and the help, warning and error lines under it,
// each made the first time it has something to say (most never do).
struct Medan {
    enum Baris { bantu, peringatan, galat };

    WadahLukis *lukis = nullptr; // holds the field and its lines, and paints the caption
    QVBoxLayout *kolom = nullptr;
    QLineEdit *edit = nullptr;
    std::array<QLabel *, 3> baris{};

    // Shows line `b` with `isi`, or hides it when there is none.
    void atur(Baris b, const std::optional<QString> &isi) {
        if (!baris[b] && !isi)
            return;
        if (!baris[b])
            buatBaris(b);
        baris[b]->setVisible(isi.has_value());
        if (isi && baris[b]->text() != *isi)
            baris[b]->setText(*isi);
    }

private:
    // In its place under the field: after the caption, the field and the lines before it.
    void buatBaris(Baris b) {
        static const char *const awalan[] = {"bantu-", "peringatan-", "galat-"};
        const QColor warna[] = {palet().teksRedup, palet().peringatan, palet().galat};
        // Help lines are short and fit on one line; warnings and failures may wrap.
        const auto buat = b == bantu ? rakit::label : rakit::labelBungkus;
        QLabel *l = buat(QString(), 11, b == bantu ? 500 : 600, warna[b], lukis,
                         QLatin1String(awalan[b]) + edit->objectName());
        const auto sebelum = std::count_if(baris.begin(), baris.begin() + b,
                                           [](const QLabel *x) { return x != nullptr; });
        kolom->insertWidget(int(2 + sebelum), l);
        baris[b] = l;
    }
};

// A field under its caption, added to `tata` (a layout of `lukis`) with `regang`.
Medan buatMedan(WadahLukis *lukis, QBoxLayout *tata, const QString &label, const QString &hint,
                const QString &nama, const QString &akhiran = {}, int regang = 0) {
    Medan m{.lukis = lukis, .kolom = new QVBoxLayout};
    QVBoxLayout *kolom = m.kolom;
    kolom->setContentsMargins(0, 0, 0, 0);
    kolom->setSpacing(4);
    tata->addLayout(kolom, regang);
    kolom->addItem(keterangan(lukis, label));
    m.edit = new QLineEdit(lukis);
    m.edit->setObjectName(nama);
    m.edit->setPlaceholderText(hint);
    if (akhiran.isEmpty()) {
        kolom->addWidget(m.edit);
    } else {
        auto *baris = new QHBoxLayout;
        baris->setSpacing(8);
        baris->addWidget(m.edit, 1);
        baris->addItem(lukis->teks(akhiran, AppTheme::font(12, 600), palet().teksRedup));
        kolom->addLayout(baris);
    }
    return m;
}

// A field's text, "" while the field is not made yet.
QString teksMedan(const Medan &m) {
    return m.edit ? m.edit->text() : QString();
}

int jumlahDigit(const QString &s) {
    return int(std::count_if(s.begin(), s.end(), [](QChar c) { return c >= u'0' && c <= u'9'; }));
}

std::optional<qint64> bacaBulat(const QString &s) {
    bool ok = false;
    const qint64 n = s.trimmed().toLongLong(&ok);
    return ok ? std::optional<qint64>(n) : std::nullopt;
}

// "5 Agu 2025".
QString tanggalKunjungan(const QDate &d) {
    static const char *const bulan[] = {"Jan", "Feb", "Mar", "Apr", "Mei", "Jun",
                                        "Jul", "Agu", "Sep", "Okt", "Nov", "Des"};
    return QString::number(d.day()) + QLatin1Char(' ') + QLatin1String(bulan[d.month() - 1]) +
           QLatin1Char(' ') + QString::number(d.year());
}

// The master-data stand-in: a progress indicator while loading, else the failure with
// "Coba lagi".
struct BlokMaster {
    QVBoxLayout *tata = nullptr; // in the column; its parts are made when they first show
    Letak letakMemuat;
    QProgressBar *memuat = nullptr;
    GalatUlang galat;
};

// ---- the dialog -------------------------------------------------------------------------

class WoBaru : public dialog_standar::KartuDialog {
public:
    WoBaru(std::optional<QString> platAwal, Penutup<WoTersimpan> penutup);

    void mulai();

    // As large as the window allows, whatever the columns hold.
    QSize sizeHint() const override { return maximumSize(); }
    bool hasHeightForWidth() const override { return false; }

protected:
    void paintEvent(QPaintEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;

private:
    // ---- building
    QHBoxLayout *buatKepala();
    void buatKolomKendaraan(WadahLukis *isi);
    void buatKolomPekerjaan(WadahLukis *isi);
    QWidget *buatKolomPenugasan();
    void buatIsiPenugasan(WadahLukis *isi);
    QWidget *buatPemilihItem(QWidget *induk);
    QScrollArea *bangunAreaKatalog();
    QLabel *bangunKatalogKosong();
    BlokMaster buatBlokMaster(QBoxLayout *kolom);
    // The failure of `b`, whose column goes on with what `berikut` gives.
    void tempatkanGalatMaster(BlokMaster &b, std::function<QWidget *()> berikut);
    // A scroll area in `induk` whose column `isi` fills.
    QScrollArea *gulir(QWidget *induk, int lebar, const std::function<void(WadahLukis *)> &isi);

    // ---- derived views
    void segarkan();
    void segarkanKendaraan();
    void segarkanPelanggan();
    void segarkanMaster();
    // Shows `b` while `tampil`: its bar while the master data load, else their failure.
    void segarkanBlok(BlokMaster &b, bool tampil);
    void segarkanHasil();
    void segarkanKatalog();
    void segarkanBarisNota();
    void segarkanRingkasan();
    void segarkanTipe();
    QWidget *bangunTipe();
    QProgressBar *bangunBarCari();
    QWidget *bangunHasil();
    bagian_layar::Tautan *bangunDaftarkan();
    QLabel *bangunCatatanPemilik();
    QLabel *bangunTipeTetap();
    QWidget *bangunFormBaru();
    void bangunOdo();
    void bangunDipilih();
    void bangunSubtotal();
    QWidget *bangunGaransi();
    QWidget *bangunGejala();
    QWidget *bangunMekanik();

    // ---- rules
    JenisUnit unitSekarang() const;
    bool platIsi() const;
    std::optional<qint64> odoAngka() const;
    std::optional<qint64> tahunAngka() const;
    bool tahunValid() const;
    std::optional<QString> kurangKendaraan() const;
    bool kendaraanValid() const;
    bool pelangganValid() const;
    bool pekerjaanValid() const;
    bool siap() const;
    std::optional<QString> kekurangan() const;
    bool adaIsian() const;
    QString catatanGabung() const;
    std::optional<KlaimGaransi> klaim() const;
    QList<KendaraanPelanggan> hasilTampil() const;
    QList<ItemKatalog> daftarItem() const;

    // ---- vehicle and customer
    void platDiedit(const QString &teks);
    void jadwalkanCari();
    QCoro::Task<void> cariKendaraan(int nomor, QString teks);
    // The server may hold the new vehicle's plate by now: it is looked up again.
    void platMungkinTerdaftar(const IsiBuatWo &isi);
    QCoro::Task<void> cariPlatLagi();
    void pilihKendaraan(const KendaraanPelanggan &k);
    void isiDariKendaraan(const KendaraanPelanggan &k);
    void lepasKendaraan();
    // Server mode: the tier the server gives the chosen vehicle's owner.
    QCoro::Task<void> muatTier(int nomor, KendaraanPelanggan k);
    void cekUnit();
    QCoro::Task<void> muatMaster();
    void muatSetelahFramePertama();

    // ---- jobs
    void muatItem();
    QCoro::Task<void> jalankanMuatItem(int nomor, JenisItem jenis, QString teks, JenisUnit unit);
    void tambahItem(const ItemKatalog &k);
    void tambahLangkah(int i);

    // ---- saving and closing
    IsiBuatWo isiBuatWo() const;
    // `baru`: the user chose to save beside the work order the check offered.
    void simpan(bool baru = false);
    QCoro::Task<void> simpanServer(bool baru);
    // The work order a save made or a check found (for `isi`) closes the dialog; one that
    // may be it is asked about.
    QCoro::Task<void> tuntaskan(kiriman::Hasil<WorkOrder> hasil, IsiBuatWo isi);
    // The check found a work order that may be the one saved: the user says.
    QCoro::Task<void> tanyaTercatat(WorkOrder wo, kiriman::Pertanyaan pertanyaan);

    // ---- a save an earlier dialog, session or process left in doubt
    std::optional<kiriman::Diambil<IsiBuatWo>> ambilTertunda();
    void isiDari(const IsiBuatWo &isi);
    void isiKendaraanBaru(const IsiBuatWo &isi);
    void isiBaris(const QList<ItemNota> &baris);
    void terapkanMaster(const IsiBuatWo &isi);
    // The vehicle of the attempt among the lookup's results is chosen: a known one by its id,
    // a new one by its plate.
    void pilihKendaraanAmbil();
    QCoro::Task<void> lanjutkanAmbil(kiriman::Diambil<IsiBuatWo> diambil);
    void simpanTiruan();
    std::optional<dialog_ragu::TanyaTutup> tanyaTutup() const;
    QCoro::Task<void> tutup();

    Penutup<WoTersimpan> penutup_;
    std::optional<QString> platAwal_;
    const bool online_;

    // vehicle and customer state
    std::optional<KendaraanPelanggan> kendaraan_;
    bool daftarkanBaru_ = false;
    JenisUnit unitBaru_ = JenisUnit::motor;
    bool pemilikTerisi_ = false;
    TipePelanggan tipe_{.nama = QStringLiteral("Umum"), .diskonPersen = 0};
    std::optional<MasterWo> master_;
    bool memuatMaster_ = false;
    std::optional<QString> galatMaster_;
    QList<KendaraanPelanggan> hasil_;
    bool mencari_ = false;
    std::optional<QString> galatCari_;
    QTimer timerCari_;
    int nomorCari_ = 0;
    std::optional<Pelanggan> pemilikServer_; // the chosen vehicle's owner, with the tier
    int nomorTier_ = 0;

    // jobs and assignment state
    NotaDraft *nota_;
    AksiBaris aksiBaris_;
    QStringList gejala_; // in the order chosen
    bool garansi_ = false;
    JenisItem jenisKatalog_ = JenisItem::jasa;
    QList<ItemKatalog> katalog_;
    bool memuatKatalog_ = false;
    std::optional<QString> galatKatalog_;
    QTimer timerKatalog_;
    int nomorKatalog_ = 0;
    JenisUnit unitHarga_ = JenisUnit::motor;
    std::optional<qsizetype> mekanik_; // the tapped card, by its place in the master list
    bool antre_ = false;
    std::optional<QString> estimasi_;
    bool menyimpan_ = false;
    std::optional<QString> pesan_;
    // Server mode: after a save whose reply was lost, the next one reads the queue first.
    master_wo_api::PenjagaBuatWo penjaga_ = master_wo_api::penjagaBuatWo();
    // Of an attempt taken over from the journal: what waits for the master data, and for
    // the lookup that finds its known vehicle. A new vehicle the server may have registered
    // since (sent by a save that did not close the dialog, or by the attempt taken over)
    // waits for the lookup in the same way.
    std::optional<IsiBuatWo> ambilMaster_;
    std::optional<IsiBuatWo> ambilKendaraan_;

    // left column
    Medan plat_;
    Letak letakBarCari_;
    QProgressBar *barCari_ = nullptr;
    GalatUlang galatCariUlang_;
    Letak letakHasil_;
    QWidget *kartuHasil_ = nullptr;
    QVBoxLayout *tataHasil_ = nullptr;
    QList<KendaraanPelanggan> hasilTerbangun_;
    Letak letakDaftarkan_;
    bagian_layar::Tautan *daftarkan_ = nullptr;
    Letak letakDipilih_;
    QWidget *kartuDipilih_ = nullptr;
    bagian_layar::LabelIkon *ikonDipilih_ = nullptr;
    QLabel *labelDipilih_ = nullptr;
    QLabel *subDipilih_ = nullptr;
    std::optional<JenisUnit> ikonDipilihUntuk_;
    Letak letakForm_;
    QWidget *formBaru_ = nullptr;
    QPushButton *motor_ = nullptr;
    QPushButton *mobil_ = nullptr;
    Medan merek_;
    Medan model_;
    Medan tahun_;
    Letak letakOdo_;
    WadahLukis *wadahOdo_ = nullptr;
    Medan odo_;
    Letak letakRiwayat_;
    QWidget *kartuRiwayat_ = nullptr;
    QLabel *judulRiwayat_ = nullptr;
    QVBoxLayout *tataRiwayat_ = nullptr;
    Letak letakCatatanPemilik_;
    QLabel *catatanPemilik_ = nullptr;
    Medan nama_;
    Medan telepon_;
    Letak letakTipeTetap_;
    QLabel *tipeTetap_ = nullptr;
    Letak letakTipe_;
    QWidget *chipTipe_ = nullptr;
    QList<QPushButton *> tombolTipe_;
    BlokMaster blokTipe_;

    // middle column
    QScrollArea *areaTengah_ = nullptr;
    BlokMaster blokGejala_;
    Letak letakGejala_;
    QWidget *chipGejala_ = nullptr;
    QList<QPushButton *> tombolGejala_;
    QPlainTextEdit *keluhan_ = nullptr;
    QPushButton *chipGaransi_ = nullptr;
    Letak letakGaransi_;
    QWidget *isiGaransi_ = nullptr;
    Medan referensi_;
    QPlainTextEdit *alasan_ = nullptr;
    TeksLukis *jumlahBaris_ = nullptr;
    QPushButton *jasa_ = nullptr;
    QPushButton *part_ = nullptr;
    QLineEdit *cariItem_ = nullptr;
    QProgressBar *barKatalog_ = nullptr;
    GalatUlang galatKatalogUlang_;
    Letak letakKatalog_;
    QScrollArea *areaKatalog_ = nullptr;
    QVBoxLayout *tataKatalog_ = nullptr;
    Letak letakKosong_;
    QLabel *katalogKosong_ = nullptr;
    QLabel *barisKosong_ = nullptr;
    QWidget *kartuBaris_ = nullptr;
    bagian_layar::DaftarBaris baris_;
    QWidget *subtotal_ = nullptr;
    QLabel *subJasa_ = nullptr;
    QLabel *subPart_ = nullptr;

    // right column
    BlokMaster blokMekanik_;
    Letak letakMekanik_;
    QWidget *daftarMekanik_ = nullptr;
    QList<PilihanKartu *> kartuMekanik_;
    PilihanKartu *kartuAntre_ = nullptr;
    QList<QPushButton *> chipEstimasi_;
    QLineEdit *catatan_ = nullptr;
    TeksLukis *ringKendaraan_ = nullptr;
    TeksLukis *ringPelanggan_ = nullptr;
    TeksLukis *ringPekerjaan_ = nullptr;
    TeksLukis *ringBiaya_ = nullptr;
    QLabel *status_ = nullptr;
    TombolSimpan *simpan_ = nullptr;
};

WoBaru::WoBaru(std::optional<QString> platAwal, Penutup<WoTersimpan> penutup)
    : dialog_standar::KartuDialog(20, penutup.induk())
    , penutup_(std::move(penutup))
    , platAwal_(std::move(platAwal))
    , online_(layanan::api() != nullptr)
    , nota_(NotaDraft::langsung().release()) {
    setObjectName(QStringLiteral("dialog-wo-baru"));
    nota_->setParent(this);
    setMaximumSize(1240, 780);
    aksiBaris_ = {
        .kurangi = [this](int i) { nota_->kurangiLangkah(i); },
        .tambah = [this](int i) { tambahLangkah(i); },
        .hapus = [this](int i) { nota_->ubahQty(i, -nota_->items().value(i).qty); },
        .ubahFrt = [this](int i) { tugas::jalankan(dialog_kasir::ubahFrtBaris(this, nota_, i)); },
        .ubahDiskon =
            [this](int i) { tugas::jalankan(dialog_kasir::ubahDiskonBaris(this, nota_, i)); },
    };

    auto *kolom = new QVBoxLayout(this);
    kolom->setContentsMargins(0, 0, 0, 0);
    kolom->setSpacing(0);
    kolom->addLayout(buatKepala());
    // Room for the hairline the card paints under the title row.
    kolom->addSpacing(1);
    auto *isi = new QHBoxLayout;
    isi->setContentsMargins(0, 0, 0, 0);
    isi->setSpacing(0);
    isi->addWidget(
        gulir(this, lebarKiri, [this](WadahLukis *kolom) { buatKolomKendaraan(kolom); }));
    areaTengah_ = gulir(this, 0, [this](WadahLukis *kolom) { buatKolomPekerjaan(kolom); });
    isi->addWidget(areaTengah_, 1);
    isi->addWidget(buatKolomPenugasan());
    kolom->addLayout(isi, 1);

    timerCari_.setSingleShot(true);
    timerCari_.setInterval(tundaCari);
    timerKatalog_.setSingleShot(true);
    timerKatalog_.setInterval(tundaCari);
    connect(&timerKatalog_, &QTimer::timeout, this, [this] { muatItem(); });
    connect(nota_, &NotaDraft::berubah, this, [this] {
        segarkanBarisNota();
        segarkanKatalog();
        segarkan();
    });
}

void WoBaru::paintEvent(QPaintEvent *e) {
    dialog_standar::KartuDialog::paintEvent(e);
    QPainter p(this);
    p.fillRect(QRect(0, tinggiKepala, width(), 1), palet().garisHalus);
    wadah_lukis::lukisIsi(p, layout(), e->rect());
}

void WoBaru::keyPressEvent(QKeyEvent *e) {
    if (e->key() == Qt::Key_Escape) {
        e->accept();
        tugas::jalankan(tutup());
        return;
    }
    dialog_standar::KartuDialog::keyPressEvent(e);
}

// The area is made inside the widget whose layout takes it, and the column inside the area's
// viewport, where they stay: taken in from elsewhere, either would be styled anew. The column
// goes into the area before it is filled: the area sizes what it is given at once, which for
// a full column would measure and style all of it a first time before the dialog is laid out.
QScrollArea *WoBaru::gulir(QWidget *induk, int lebar,
                           const std::function<void(WadahLukis *)> &isi) {
    auto *area = new QScrollArea(induk);
    area->setFrameShape(QFrame::NoFrame);
    area->setWidgetResizable(true);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->viewport()->setAutoFillBackground(false);
    area->setAutoFillBackground(false);
    auto *kolom = new WadahLukis(area->viewport());
    area->setWidget(kolom);
    kolom->setAutoFillBackground(false);
    // The column takes the width it is given; its long texts cut or wrap inside it.
    kolom->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    if (lebar > 0)
        area->setFixedWidth(lebar);
    isi(kolom);
    return area;
}

// The title row, its icon and title painted by the card.
QHBoxLayout *WoBaru::buatKepala() {
    auto *baris = new QHBoxLayout;
    baris->setContentsMargins(20, 0, 14, 0);
    baris->setSpacing(10);
    baris->addItem(
        wadah_lukis::gambar(this, 22, [warna = palet().primer](QPainter &p, const QRectF &r) {
            bagian_layar::lukis(p, Ikon::tugasBaru, r, warna);
        }));
    baris->addItem(new TeksLukis(this, QStringLiteral("Work Order Baru"), AppTheme::font(16, 800),
                                 palet().teks, TeksLukis::Bentuk::utuh));
    baris->addStretch(1);
    auto *tutup =
        new bagian_layar::TombolIkon(Ikon::silang, 34, 18, palet().teksKedua, QColor(), this);
    tutup->setObjectName(QStringLiteral("tutup-wo-baru"));
    tutup->setToolTip(QStringLiteral("Tutup"));
    connect(tutup, &QAbstractButton::clicked, this, [this] { tugas::jalankan(this->tutup()); });
    baris->addWidget(tutup);
    // The row's height, which takes no room across it.
    baris->addItem(new QSpacerItem(0, tinggiKepala, QSizePolicy::Fixed, QSizePolicy::Fixed));
    return baris;
}

BlokMaster WoBaru::buatBlokMaster(QBoxLayout *kolom) {
    BlokMaster b{.tata = new QVBoxLayout};
    b.tata->setSpacing(4);
    kolom->addLayout(b.tata);
    b.letakMemuat = letakDi(b.tata);
    return b;
}

void WoBaru::tempatkanGalatMaster(BlokMaster &b, std::function<QWidget *()> berikut) {
    b.galat =
        GalatUlang({.letak = letakDi(b.tata), .berikut = std::move(berikut), .bertumpuk = true},
                   QStringLiteral("galat-master"), QStringLiteral("ulang-master"),
                   [this] { tugas::jalankan(muatMaster()); });
}

// ---- left column: vehicle and customer --------------------------------------------------

void WoBaru::buatKolomKendaraan(WadahLukis *isi) {
    auto *kolom = new QVBoxLayout(isi);
    kolom->setContentsMargins(20, 16, 14, 20);
    kolom->setSpacing(10);
    kolom->addItem(judulSeksi(isi, QStringLiteral("Kendaraan")));

    plat_ = buatMedan(isi, kolom, QStringLiteral("Plat nomor"), QStringLiteral("B 1234 XYZ"),
                      QStringLiteral("kolom-plat"));
    connect(plat_.edit, &QLineEdit::textEdited, this, [this](const QString &t) { platDiedit(t); });

    // The lookup's bar, its failure and results, "Daftarkan baru", the chosen vehicle's card,
    // the new vehicle's fields, the odometer and the service history, each made when it
    // first shows.
    letakBarCari_ = letakDi(kolom);
    galatCariUlang_ =
        GalatUlang({.letak = letakDi(kolom),
                    .berikut =
                        [this] {
                            return pertamaAda({daftarkan_, motor_, odo_.edit, nama_.edit});
                        }},
                   QStringLiteral("galat-cari-kendaraan"), QStringLiteral("ulang-cari"), [this] {
                       jadwalkanCari();
                       segarkan();
                   });
    for (Letak *l :
         {&letakHasil_, &letakDaftarkan_, &letakDipilih_, &letakForm_, &letakOdo_, &letakRiwayat_})
        *l = letakDi(kolom);

    kolom->addSpacing(8);
    kolom->addItem(judulSeksi(isi, QStringLiteral("Pelanggan")));
    letakCatatanPemilik_ = letakDi(kolom);
    nama_ = buatMedan(isi, kolom, QStringLiteral("Nama pelanggan"), QString(),
                      QStringLiteral("kolom-nama"));
    telepon_ = buatMedan(isi, kolom, QStringLiteral("Nomor WhatsApp"),
                         QStringLiteral("0812-3456-7890"), QStringLiteral("kolom-telepon"));
    telepon_.edit->setInputMethodHints(Qt::ImhDialableCharactersOnly);
    kolom->addItem(keterangan(isi, QStringLiteral("Tipe pelanggan")));
    letakTipeTetap_ = letakDi(kolom);
    blokTipe_ = buatBlokMaster(kolom);
    // On Tab its "Coba lagi" ends the column, before the middle one.
    tempatkanGalatMaster(blokTipe_, [this] { return areaTengah_; });
    letakTipe_ = letakDi(kolom);
    kolom->addStretch(1);

    for (const Medan *m : {&nama_, &telepon_})
        connect(m->edit, &QLineEdit::textEdited, this, [this] { segarkan(); });
}

QProgressBar *WoBaru::bangunBarCari() {
    QProgressBar *bar = barTipis(letakBarCari_.induk());
    letakBarCari_.isi(bar);
    return bar;
}

QWidget *WoBaru::bangunHasil() {
    auto *kartu =
        new bagian_layar::Kotak(palet().permukaan, palet().garisHalus, letakHasil_.induk());
    kartu->setObjectName(QStringLiteral("hasil-kendaraan"));
    tataHasil_ = new QVBoxLayout(kartu);
    tataHasil_->setContentsMargins(4, 4, 4, 4);
    tataHasil_->setSpacing(0);
    letakHasil_.isi(kartu);
    return kartu;
}

bagian_layar::Tautan *WoBaru::bangunDaftarkan() {
    auto *tautan = new bagian_layar::Tautan(letakDaftarkan_.induk());
    tautan->setObjectName(QStringLiteral("daftarkan-baru"));
    tautan->aturTeks(QStringLiteral("Bukan salah satunya? Daftarkan baru"));
    connect(tautan, &QAbstractButton::clicked, this, [this] {
        daftarkanBaru_ = true;
        segarkan();
    });
    letakDaftarkan_.isi(tautan, Qt::AlignLeft);
    sisipkanTab(tautan, pertamaAda({motor_, odo_.edit, nama_.edit}));
    return tautan;
}

QLabel *WoBaru::bangunCatatanPemilik() {
    QLabel *l =
        rakit::labelBungkus(QString(), 11, 500, palet().teksRedup, letakCatatanPemilik_.induk(),
                            QStringLiteral("catatan-pemilik"));
    letakCatatanPemilik_.isi(l);
    return l;
}

QLabel *WoBaru::bangunTipeTetap() {
    QLabel *l = rakit::label(QString(), 12.5, 800, palet().teks, letakTipeTetap_.induk(),
                             QStringLiteral("tipe-tetap"));
    letakTipeTetap_.isi(l);
    return l;
}

// The chosen vehicle's card above the new vehicle's fields and its service history under the
// odometer, made the first time a vehicle is chosen.
void WoBaru::bangunDipilih() {
    QWidget *isi = letakDipilih_.induk();
    kartuDipilih_ = new bagian_layar::Kotak(Aksen::hijau().lembut, Aksen::hijau().utama, isi);
    kartuDipilih_->setObjectName(QStringLiteral("kendaraan-dipilih"));
    auto *barisDipilih = new QHBoxLayout(kartuDipilih_);
    barisDipilih->setContentsMargins(12, 10, 12, 10);
    barisDipilih->setSpacing(10);
    auto *kolomDipilih = new QVBoxLayout;
    kolomDipilih->setSpacing(2);
    labelDipilih_ = rakit::labelBungkus(QString(), 13, 800, palet().teks, kartuDipilih_,
                                        QStringLiteral("label-dipilih"));
    subDipilih_ = rakit::labelBungkus(QString(), 11.5, 500, palet().teksKedua, kartuDipilih_,
                                      QStringLiteral("sub-dipilih"));
    kolomDipilih->addWidget(labelDipilih_);
    kolomDipilih->addWidget(subDipilih_);
    barisDipilih->addLayout(kolomDipilih, 1);
    barisDipilih->addWidget(
        new bagian_layar::LabelIkon(Ikon::centang, Aksen::hijau().tua, 22, kartuDipilih_));
    letakDipilih_.isi(kartuDipilih_);

    if (!odo_.edit)
        bangunOdo();
    kartuRiwayat_ = new bagian_layar::Kotak(palet().latarHalaman, palet().garisHalus, isi);
    kartuRiwayat_->setObjectName(QStringLiteral("riwayat-servis"));
    tataRiwayat_ = new QVBoxLayout(kartuRiwayat_);
    tataRiwayat_->setContentsMargins(12, 10, 12, 10);
    tataRiwayat_->setSpacing(4);
    judulRiwayat_ = rakit::label(QString(), 11.5, 800, palet().teksKedua, kartuRiwayat_);
    tataRiwayat_->addWidget(judulRiwayat_);
    letakRiwayat_.isi(kartuRiwayat_);
}

// The odometer, made under the new vehicle's fields the first time a vehicle is chosen or
// registered.
void WoBaru::bangunOdo() {
    // A part of its own: it hides while no vehicle is chosen or registered.
    wadahOdo_ = new WadahLukis(letakOdo_.induk());
    odo_ = buatMedan(wadahOdo_, rakit::tataPolos(wadahOdo_, 0), QStringLiteral("Odometer saat ini"),
                     QString(), QStringLiteral("kolom-odometer"), QStringLiteral("km"));
    // Seven digits, as the work order's odometer editor takes: more cannot be typed, so no
    // reading is ever too long to hold.
    odo_.edit->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,7}")), odo_.edit));
    odo_.edit->setInputMethodHints(Qt::ImhDigitsOnly);
    connect(odo_.edit, &QLineEdit::textEdited, this, [this] { segarkan(); });
    letakOdo_.isi(wadahOdo_);
    sisipkanTab(odo_.edit, nama_.edit);
}

// The new vehicle's fields, made inside their place under the search when first needed.
QWidget *WoBaru::bangunFormBaru() {
    auto *formBaru = new WadahLukis(letakForm_.induk());
    formBaru->setObjectName(QStringLiteral("form-kendaraan-baru"));
    letakForm_.isi(formBaru);
    auto *form = new QVBoxLayout(formBaru);
    form->setContentsMargins(0, 0, 0, 0);
    form->setSpacing(10);
    form->addWidget(notis(QStringLiteral("Plat belum terdaftar. Isi data kendaraan baru."),
                          Aksen::kuning(), formBaru));
    auto *barisJenis = new QHBoxLayout;
    barisJenis->setSpacing(6);
    motor_ = chip(QStringLiteral("Motor"), QStringLiteral("unit-motor"), formBaru);
    mobil_ = chip(QStringLiteral("Mobil"), QStringLiteral("unit-mobil"), formBaru);
    for (QPushButton *c : {motor_, mobil_}) {
        barisJenis->addWidget(c);
        connect(c, &QAbstractButton::clicked, this, [this, c] {
            unitBaru_ = c == mobil_ ? JenisUnit::mobil : JenisUnit::motor;
            cekUnit();
            segarkan();
        });
    }
    barisJenis->addStretch(1);
    form->addLayout(barisJenis);
    auto *barisMerek = new QHBoxLayout;
    barisMerek->setSpacing(10);
    form->addLayout(barisMerek);
    merek_ = buatMedan(formBaru, barisMerek, QStringLiteral("Merek"), QStringLiteral("Honda"),
                       QStringLiteral("kolom-merek"), {}, 1);
    model_ = buatMedan(formBaru, barisMerek, QStringLiteral("Model"), QStringLiteral("Beat"),
                       QStringLiteral("kolom-model"), {}, 1);
    tahun_ = buatMedan(formBaru, form, QStringLiteral("Tahun"), QStringLiteral("mis. 2021"),
                       QStringLiteral("kolom-tahun"));
    tahun_.edit->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("\\d{0,4}")), tahun_.edit));
    for (const Medan *m : {&merek_, &model_, &tahun_})
        connect(m->edit, &QLineEdit::textEdited, this, [this] { segarkan(); });
    // Made later, they would otherwise come last on Tab.
    sisipkanTab(motor_, pertamaAda({odo_.edit, nama_.edit}));
    rakit::tabSetelah(motor_, {mobil_, merek_.edit, model_.edit, tahun_.edit});
    return formBaru;
}

// ---- middle column: complaint and jobs ---------------------------------------------------

void WoBaru::buatKolomPekerjaan(WadahLukis *isi) {
    auto *kolom = new QVBoxLayout(isi);
    kolom->setContentsMargins(16, 16, 16, 20);
    kolom->setSpacing(10);
    kolom->addItem(judulSeksi(isi, QStringLiteral("Keluhan")));
    blokGejala_ = buatBlokMaster(kolom);
    tempatkanGalatMaster(blokGejala_, [this] { return keluhan_; });
    letakGejala_ = letakDi(kolom);

    kolom->addItem(keterangan(isi, QStringLiteral("Keluhan pelanggan")));
    keluhan_ = new QPlainTextEdit(isi);
    keluhan_->setObjectName(QStringLiteral("kolom-keluhan"));
    keluhan_->setPlaceholderText(QStringLiteral("Ceritakan keluhan pelanggan"));
    keluhan_->setTabChangesFocus(true);
    keluhan_->setFixedHeight(72);
    kolom->addWidget(keluhan_);

    chipGaransi_ =
        chip(QStringLiteral("Tandai sebagai klaim garansi"), QStringLiteral("chip-garansi"), isi);
    connect(chipGaransi_, &QAbstractButton::clicked, this, [this](bool aktif) {
        garansi_ = aktif;
        segarkan();
    });
    kolom->addWidget(chipGaransi_, 0, Qt::AlignLeft);
    // Made the first time the claim is marked: most work orders are no claim.
    letakGaransi_ = letakDi(kolom);

    auto *barisJudul = new QHBoxLayout;
    barisJudul->addItem(judulSeksi(isi, QStringLiteral("Pekerjaan & part")));
    barisJudul->addStretch(1);
    jumlahBaris_ = isi->teks(QString(), AppTheme::font(11.5, 700), palet().teksRedup);
    barisJudul->addItem(jumlahBaris_);
    kolom->addSpacing(6);
    kolom->addLayout(barisJudul);
    kolom->addWidget(buatPemilihItem(isi));

    kartuBaris_ = new bagian_layar::Kotak(palet().permukaan, palet().garisHalus, isi);
    kartuBaris_->setObjectName(QStringLiteral("kartu-baris"));
    auto *kartu = new QVBoxLayout(kartuBaris_);
    kartu->setContentsMargins(12, 8, 12, 10);
    kartu->setSpacing(0);
    barisKosong_ = rakit::labelBungkus(
        QStringLiteral("Belum ada pekerjaan. Tambahkan minimal satu jasa atau part."), 12, 500,
        palet().teksRedup, kartuBaris_, QStringLiteral("baris-kosong"));
    kartu->addWidget(barisKosong_);
    baris_.tata = new QVBoxLayout;
    baris_.tata->setSpacing(0);
    kartu->addLayout(baris_.tata);
    kolom->addWidget(kartuBaris_);
    kolom->addStretch(1);

    connect(keluhan_, &QPlainTextEdit::textChanged, this, [this] { segarkanRingkasan(); });
}

// The subtotals under the bill's lines, made when the first line is added.
void WoBaru::bangunSubtotal() {
    subtotal_ = new QWidget(kartuBaris_);
    auto *sub = new QVBoxLayout(subtotal_);
    sub->setContentsMargins(0, 8, 0, 0);
    sub->setSpacing(4);
    const auto barisSub = [&](const QString &label, const QString &nama) {
        auto *baris = new QWidget(subtotal_);
        auto *tata = new QHBoxLayout(baris);
        tata->setContentsMargins(0, 0, 0, 0);
        tata->addWidget(rakit::label(label, 12, 500, palet().teksKedua, baris));
        tata->addStretch(1);
        QLabel *nilai = rakit::label(QString(), 12.5, 800, palet().teks, baris, nama);
        tata->addWidget(nilai);
        sub->addWidget(baris);
        return nilai;
    };
    subJasa_ = barisSub(QStringLiteral("Jasa"), QStringLiteral("subtotal-jasa"));
    subPart_ = barisSub(QStringLiteral("Sparepart"), QStringLiteral("subtotal-part"));
    kartuBaris_->layout()->addWidget(subtotal_);
}

QWidget *WoBaru::buatPemilihItem(QWidget *induk) {
    auto *kartu = new bagian_layar::Kotak(palet().permukaan, palet().garisHalus, induk);
    kartu->setObjectName(QStringLiteral("pemilih-item"));
    auto *kolom = new QVBoxLayout(kartu);
    kolom->setContentsMargins(10, 10, 10, 10);
    kolom->setSpacing(8);
    auto *atas = new QHBoxLayout;
    atas->setSpacing(6);
    jasa_ = chip(QStringLiteral("Jasa"), QStringLiteral("katalog-jasa"), kartu);
    part_ = chip(QStringLiteral("Part"), QStringLiteral("katalog-part"), kartu);
    for (QPushButton *c : {jasa_, part_}) {
        atas->addWidget(c);
        connect(c, &QAbstractButton::clicked, this, [this, c] {
            const JenisItem jenis = c == part_ ? JenisItem::part : JenisItem::jasa;
            if (jenis != jenisKatalog_) {
                jenisKatalog_ = jenis;
                timerKatalog_.stop();
                muatItem();
            }
            segarkanKatalog();
            segarkan();
        });
    }
    cariItem_ = new QLineEdit(kartu);
    cariItem_->setObjectName(QStringLiteral("cari-item"));
    cariItem_->setPlaceholderText(QStringLiteral("Cari nama jasa atau part"));
    atas->addWidget(cariItem_, 1);
    connect(cariItem_, &QLineEdit::textEdited, this, [this] {
        if (online_)
            timerKatalog_.start();
        segarkanKatalog();
    });
    kolom->addLayout(atas);
    barKatalog_ = barTipis(kartu);
    kolom->addWidget(barKatalog_);

    galatKatalogUlang_ = GalatUlang({.letak = letakDi(kolom),
                                     .berikut =
                                         [this] {
                                             return pertamaAda({areaKatalog_, kartuBaris_});
                                         }},
                                    QStringLiteral("galat-katalog"),
                                    QStringLiteral("ulang-katalog"), [this] { muatItem(); });
    // The list is made once it has rows or says there are none; while the first ones load,
    // its room stays empty.
    letakKatalog_ = letakDi(kolom, kolom->spacing() + tinggiKatalog);
    return kartu;
}

QScrollArea *WoBaru::bangunAreaKatalog() {
    QScrollArea *area = gulir(letakKatalog_.induk(), 0, [this](WadahLukis *daftar) {
        auto *tata = new QVBoxLayout(daftar);
        tata->setContentsMargins(0, 0, 0, 0);
        tata->setSpacing(0);
        letakKosong_ = letakDi(tata);
        tataKatalog_ = new QVBoxLayout;
        tataKatalog_->setSpacing(0);
        tata->addLayout(tataKatalog_);
        tata->addStretch(1);
    });
    area->setObjectName(QStringLiteral("daftar-katalog"));
    area->setFixedHeight(tinggiKatalog);
    letakKatalog_.isi(area);
    sisipkanTab(area, kartuBaris_);
    area->show();
    return area;
}

QLabel *WoBaru::bangunKatalogKosong() {
    QLabel *l = rakit::label(QStringLiteral("Tidak ada hasil."), 12, 500, palet().teksRedup,
                             letakKosong_.induk(), QStringLiteral("katalog-kosong"));
    l->setAlignment(Qt::AlignCenter);
    letakKosong_.isi(l);
    return l;
}

// ---- right column: assignment and summary ------------------------------------------------

QWidget *WoBaru::buatKolomPenugasan() {
    auto *kolomKanan = new WadahLukis(this);
    kolomKanan->setFixedWidth(lebarKanan);
    auto *luar = new QVBoxLayout(kolomKanan);
    luar->setContentsMargins(0, 0, 0, 0);
    luar->setSpacing(0);

    QScrollArea *area =
        gulir(kolomKanan, lebarKanan, [this](WadahLukis *kolom) { buatIsiPenugasan(kolom); });
    QWidget *isi = area->widget();
    auto *kolom = static_cast<QVBoxLayout *>(isi->layout());
    // With more mechanics than it shows, the column's scroll bar stands in its right margin:
    // the cards keep their width and their titles ("Masuk antrean tanpa mekanik") stay whole.
    connect(area->verticalScrollBar(), &QScrollBar::rangeChanged, isi, [kolom](int, int maks) {
        QMargins m = kolom->contentsMargins();
        m.setRight(maks > 0 ? tepiKanan - PerilakuGulirDesktop::lebarBatang : tepiKanan);
        kolom->setContentsMargins(m);
    });
    luar->addWidget(area, 1);
    luar->addItem(kolomKanan->garis(palet().garisHalus));

    // The summary under the column, its texts painted by the column.
    auto *bawah = new QVBoxLayout;
    bawah->setContentsMargins(14, 12, tepiKanan, 16);
    bawah->setSpacing(4);
    const auto barisRingkasan = [&](const QString &label) {
        auto *baris = new QHBoxLayout;
        baris->setSpacing(10);
        baris->addItem(kolomKanan->teks(label, AppTheme::font(11.5, 500), palet().teksRedup));
        TeksLukis *nilai = kolomKanan->teks(QString(), AppTheme::font(12, 700), palet().teks,
                                            TeksLukis::Bentuk::potong);
        baris->addItem(nilai);
        baris->setStretch(1, 1);
        bawah->addLayout(baris);
        return nilai;
    };
    ringKendaraan_ = barisRingkasan(QStringLiteral("Kendaraan"));
    ringPelanggan_ = barisRingkasan(QStringLiteral("Pelanggan"));
    ringPekerjaan_ = barisRingkasan(QStringLiteral("Pekerjaan"));
    auto *barisBiaya = new QHBoxLayout;
    barisBiaya->addItem(kolomKanan->teks(QStringLiteral("Estimasi biaya"),
                                         AppTheme::font(12.5, 700), palet().teks));
    barisBiaya->addStretch(1);
    ringBiaya_ = kolomKanan->teks(QString(), AppTheme::font(15, 800), palet().teks);
    barisBiaya->addItem(ringBiaya_);
    bawah->addSpacing(2);
    bawah->addLayout(barisBiaya);
    status_ = rakit::labelBungkus(QString(), 11.5, 600, palet().teksRedup, kolomKanan,
                                  QStringLiteral("status-wo-baru"));
    bawah->addWidget(status_);
    simpan_ = new TombolSimpan(kolomKanan);
    connect(simpan_, &QAbstractButton::clicked, this, [this] { simpan(); });
    bawah->addWidget(simpan_);
    luar->addLayout(bawah);
    return kolomKanan;
}

// The scrolled part of the right column: the mechanics and the estimate, and the note.
void WoBaru::buatIsiPenugasan(WadahLukis *isi) {
    auto *kolom = new QVBoxLayout(isi);
    kolom->setContentsMargins(14, 16, tepiKanan, 12);
    // Close enough that with a workshop's few mechanics the column shows whole in the
    // smallest window, "Catatan internal" above the summary.
    kolom->setSpacing(6);
    kolom->addItem(judulSeksi(isi, QStringLiteral("Penugasan")));
    blokMekanik_ = buatBlokMaster(kolom);
    tempatkanGalatMaster(blokMekanik_, [this] { return kartuAntre_; });
    letakMekanik_ = letakDi(kolom);
    kartuAntre_ =
        new PilihanKartu(QString(), Ikon::jamPasir, QStringLiteral("Masuk antrean tanpa mekanik"),
                         QStringLiteral("Mekanik mengambil sendiri dari antrean"), nullptr, isi);
    kartuAntre_->setObjectName(QStringLiteral("pilihan-antre"));
    connect(kartuAntre_, &QAbstractButton::clicked, this, [this] {
        antre_ = true;
        mekanik_.reset();
        segarkan();
    });
    kolom->addWidget(kartuAntre_);

    kolom->addSpacing(4);
    kolom->addItem(judulSeksi(isi, QStringLiteral("Estimasi keluar")));
    auto *alir = new TataAlir(nullptr, 6);
    kolom->addLayout(alir);
    for (const QString &pilihan : pilihanEstimasi) {
        QPushButton *c = chip(pilihan, QStringLiteral("chip-estimasi"), isi);
        alir->addWidget(c);
        chipEstimasi_.append(c);
        connect(c, &QAbstractButton::clicked, this, [this, pilihan] {
            if (estimasi_ == pilihan)
                estimasi_.reset();
            else
                estimasi_ = pilihan;
            segarkan();
        });
    }
    kolom->addSpacing(4);
    kolom->addItem(keterangan(isi, QStringLiteral("Catatan internal")));
    catatan_ = new QLineEdit(isi);
    catatan_->setObjectName(QStringLiteral("kolom-catatan"));
    catatan_->setPlaceholderText(QStringLiteral("mis. pelanggan menunggu di tempat"));
    kolom->addWidget(catatan_);
    kolom->addStretch(1);
}

// ---- start-up ------------------------------------------------------------------------------

void WoBaru::mulai() {
    connect(&timerCari_, &QTimer::timeout, this,
            [this] { tugas::jalankan(cariKendaraan(nomorCari_, plat_.edit->text().trimmed())); });
    if (online_)
        memuatKatalog_ = true;
    else
        master_ = master_wo_api::masterWoTiruan();
    const std::optional<kiriman::Diambil<IsiBuatWo>> diambil = ambilTertunda();
    if (diambil) {
        isiDari(diambil->isi);
    } else if (platAwal_ && !platAwal_->trimmed().isEmpty()) {
        const std::optional<KendaraanPelanggan> dikenal =
            online_ ? std::nullopt : kendaraan_state::cariKendaraanByPlat(*platAwal_);
        if (dikenal) {
            isiDariKendaraan(*dikenal);
        } else {
            plat_.edit->setText(plat::normalisasiPlat(*platAwal_));
            jadwalkanCari();
        }
    }
    unitHarga_ = unitSekarang();
    segarkanMaster();
    segarkanBarisNota();
    segarkanKatalog();
    segarkan();
    if (online_)
        muatSetelahFramePertama();
    if (diambil)
        tugas::jalankan(lanjutkanAmbil(*diambil));
}

// The lists load from the first frame on: sending them, and painting the moving stripes of
// the loading bars, would take a good part of that frame. Until then the bars stand still
// in their places, with nothing painted yet.
void WoBaru::muatSetelahFramePertama() {
    const QList<QProgressBar *> bar = findChildren<QProgressBar *>();
    for (QProgressBar *b : bar)
        b->setUpdatesEnabled(false);
    setelahFramePertama(this, [this, bar] {
        for (QProgressBar *b : bar)
            b->setUpdatesEnabled(true);
        tugas::jalankan(muatMaster());
        muatItem();
    });
}

QCoro::Task<void> WoBaru::muatMaster() {
    ApiKlien *klien = layanan::api();
    if (!klien)
        co_return;
    QPointer<WoBaru> diri(this);
    memuatMaster_ = true;
    galatMaster_.reset();
    segarkanMaster();
    try {
        MasterWo master = co_await master_wo_api::muatMasterWoApi(*klien);
        if (!diri)
            co_return;
        memuatMaster_ = false;
        if (!master.tipe.isEmpty())
            tipe_ = master.tipe.first();
        master_ = std::move(master);
        if (ambilMaster_)
            terapkanMaster(*std::exchange(ambilMaster_, std::nullopt));
    } catch (...) {
        if (!diri)
            co_return;
        memuatMaster_ = false;
        galatMaster_ = pesan_galat::teks(std::current_exception());
    }
    segarkanMaster();
    segarkan();
}

// ---- rules ---------------------------------------------------------------------------------

JenisUnit WoBaru::unitSekarang() const {
    return kendaraan_ ? kendaraan_->unit : unitBaru_;
}

bool WoBaru::platIsi() const {
    return plat::kunciPlat(plat_.edit->text()).size() >= 3;
}

std::optional<qint64> WoBaru::odoAngka() const {
    return bacaBulat(teksMedan(odo_));
}

std::optional<qint64> WoBaru::tahunAngka() const {
    return bacaBulat(teksMedan(tahun_));
}

bool WoBaru::tahunValid() const {
    const std::optional<qint64> tahun = tahunAngka();
    return tahun && *tahun >= 1980 && *tahun <= QDate::currentDate().year() + 1;
}

// The label of the first vehicle field, in the order they stand, that is still empty or wrong.
std::optional<QString> WoBaru::kurangKendaraan() const {
    if (!platIsi())
        return QStringLiteral("Plat nomor");
    if (!kendaraan_) {
        if (teksMedan(merek_).trimmed().isEmpty())
            return QStringLiteral("Merek");
        if (teksMedan(model_).trimmed().isEmpty())
            return QStringLiteral("Model");
        if (!tahunValid())
            return QStringLiteral("Tahun");
    }
    if (!odoAngka())
        return QStringLiteral("Odometer saat ini");
    return std::nullopt;
}

bool WoBaru::kendaraanValid() const {
    return !kurangKendaraan();
}

bool WoBaru::pelangganValid() const {
    const int digit = jumlahDigit(telepon_.edit->text());
    return !nama_.edit->text().trimmed().isEmpty() && (digit == 0 || digit >= 9);
}

bool WoBaru::pekerjaanValid() const {
    return !nota_->items().isEmpty() && (!garansi_ || !alasan_->toPlainText().trimmed().isEmpty());
}

// An attempt taken over waits for the master data to give back its symptoms, mechanic and
// tier before it can be sent again.
bool WoBaru::siap() const {
    return kendaraanValid() && pelangganValid() && pekerjaanValid() && (mekanik_ || antre_) &&
           !ambilMaster_;
}

std::optional<QString> WoBaru::kekurangan() const {
    // Which field holds the save back: the form does not mark them.
    if (const std::optional<QString> kurang = kurangKendaraan())
        return QStringLiteral("Lengkapi data kendaraan dan odometer: %1.").arg(*kurang);
    if (!pelangganValid())
        return QStringLiteral("Isi nama pelanggan (dan nomor telepon valid).");
    if (!pekerjaanValid())
        return nota_->items().isEmpty() ? QStringLiteral("Tambahkan minimal satu jasa atau part.")
                                        : QStringLiteral("Isi alasan klaim garansi.");
    if (!mekanik_ && !antre_)
        return QStringLiteral("Pilih mekanik, atau masukkan ke antrean tanpa mekanik.");
    return std::nullopt;
}

bool WoBaru::adaIsian() const {
    return !plat_.edit->text().isEmpty() || !nama_.edit->text().isEmpty() ||
           !nota_->items().isEmpty();
}

QString WoBaru::catatanGabung() const {
    QStringList bagian;
    const QString catatan = catatan_->text().trimmed();
    if (!catatan.isEmpty())
        bagian.append(catatan);
    if (estimasi_)
        bagian.append(awalEstimasi + *estimasi_);
    return bagian.join(pemisahCatatan);
}

std::optional<KlaimGaransi> WoBaru::klaim() const {
    if (!garansi_)
        return std::nullopt;
    const QString referensi = referensi_.edit->text().trimmed();
    return KlaimGaransi{.referensi =
                            referensi.isEmpty() ? std::nullopt : std::optional<QString>(referensi),
                        .alasan = alasan_->toPlainText().trimmed()};
}

QList<KendaraanPelanggan> WoBaru::hasilTampil() const {
    return online_ ? hasil_ : kendaraan_state::cariKendaraan(plat_.edit->text());
}

QList<ItemKatalog> WoBaru::daftarItem() const {
    if (online_)
        return katalog_;
    const QList<ItemKatalog> semua =
        jenisKatalog_ == JenisItem::jasa ? mock_kasir::jasaContoh() : mock_kasir::katalogPart();
    const QString cari = cariItem_->text().trimmed().toLower();
    QList<ItemKatalog> hasil;
    for (const ItemKatalog &k : semua)
        if (k.nama.toLower().contains(cari))
            hasil.append(k);
    return hasil;
}

// ---- vehicle and customer ------------------------------------------------------------------

void WoBaru::platDiedit(const QString &) {
    rakit::besarkan(plat_.edit);
    ambilKendaraan_.reset();
    if (kendaraan_)
        lepasKendaraan();
    daftarkanBaru_ = false;
    jadwalkanCari();
    cekUnit();
    segarkan();
}

void WoBaru::jadwalkanCari() {
    timerCari_.stop();
    ++nomorCari_;
    hasil_.clear();
    galatCari_.reset();
    if (!online_ || plat_.edit->text().trimmed().size() < minimalCari) {
        mencari_ = false;
        return;
    }
    mencari_ = true;
    timerCari_.start();
}

QCoro::Task<void> WoBaru::cariKendaraan(int nomor, QString teks) {
    ApiKlien *klien = layanan::api();
    if (!klien)
        co_return;
    QPointer<WoBaru> diri(this);
    try {
        QList<KendaraanPelanggan> hasil = co_await master_wo_api::cariKendaraanApi(*klien, teks);
        if (!diri || nomor != nomorCari_)
            co_return;
        hasil_ = std::move(hasil);
        if (ambilKendaraan_) {
            pilihKendaraanAmbil();
            co_return;
        }
    } catch (...) {
        if (!diri || nomor != nomorCari_)
            co_return;
        galatCari_ = pesan_galat::teks(std::current_exception());
    }
    mencari_ = false;
    segarkan();
}

// A save that sent a new vehicle did not close the dialog (its outcome in doubt, refused or
// failed), or an attempt with one was taken over: the server may have registered the plate.
// Sending the vehicle again would register it twice or be refused, so the plate is looked
// up at once and, found, its vehicle is chosen. The form stays as it is meanwhile, and as
// it is when the plate is still unknown. A doubtful save's check still takes the work order
// made with the new vehicle for the one sent: it names a registered vehicle by its plate.
void WoBaru::platMungkinTerdaftar(const IsiBuatWo &isi) {
    if (isi.idKendaraan || kendaraan_)
        return;
    ambilKendaraan_ = isi;
    daftarkanBaru_ = true;
    tugas::jalankan(cariPlatLagi());
}

QCoro::Task<void> WoBaru::cariPlatLagi() {
    timerCari_.stop();
    galatCari_.reset();
    co_await cariKendaraan(++nomorCari_, plat_.edit->text().trimmed());
}

void WoBaru::pilihKendaraan(const KendaraanPelanggan &k) {
    timerCari_.stop();
    ++nomorCari_;
    mencari_ = false;
    // Chosen, by the user or as the attempt's, no vehicle waits for a lookup any more.
    ambilKendaraan_.reset();
    isiDariKendaraan(k);
    tugas::jalankan(muatTier(++nomorTier_, k));
    cekUnit();
    segarkan();
}

QCoro::Task<void> WoBaru::muatTier(int nomor, KendaraanPelanggan k) {
    ApiKlien *klien = layanan::api();
    if (!klien || !k.idPemilik)
        co_return;
    QPointer<WoBaru> diri(this);
    std::optional<Pelanggan> pemilik;
    try {
        pemilik = co_await master_wo_api::muatPelangganApi(*klien, *k.idPemilik, k.namaPemilik);
    } catch (...) {
        // Without the server's word no tier is shown.
    }
    if (!diri || nomor != nomorTier_)
        co_return;
    pemilikServer_ = pemilik;
    segarkan();
}

void WoBaru::isiDariKendaraan(const KendaraanPelanggan &k) {
    kendaraan_ = k;
    daftarkanBaru_ = false;
    plat_.edit->setText(k.plat);
    if (!odo_.edit)
        bangunOdo();
    odo_.edit->setText(QString::number(k.odometer));
    nama_.edit->setText(k.namaPemilik);
    telepon_.edit->setText(k.teleponPemilik);
    pemilikTerisi_ = true;
}

void WoBaru::lepasKendaraan() {
    kendaraan_.reset();
    ++nomorTier_;
    pemilikServer_.reset();
    if (!pemilikTerisi_)
        return;
    nama_.edit->clear();
    telepon_.edit->clear();
    pemilikTerisi_ = false;
}

void WoBaru::cekUnit() {
    if (!online_ || unitSekarang() == unitHarga_)
        return;
    if (!nota_->items().isEmpty()) {
        pesan_ = teksJenisBerubah;
        nota_->kosongkan();
    }
    muatItem();
}

// ---- jobs ----------------------------------------------------------------------------------

void WoBaru::muatItem() {
    if (!online_)
        return;
    unitHarga_ = unitSekarang();
    ++nomorKatalog_;
    memuatKatalog_ = true;
    galatKatalog_.reset();
    tugas::jalankan(jalankanMuatItem(nomorKatalog_, jenisKatalog_, cariItem_->text(), unitHarga_));
    segarkanKatalog();
}

QCoro::Task<void> WoBaru::jalankanMuatItem(int nomor, JenisItem jenis, QString teks,
                                           JenisUnit unit) {
    ApiKlien *klien = layanan::api();
    if (!klien)
        co_return;
    QPointer<WoBaru> diri(this);
    try {
        QList<ItemKatalog> hasil =
            co_await master_wo_api::cariKatalogApi(*klien, jenis, std::move(teks), unit);
        if (!diri || nomor != nomorKatalog_)
            co_return;
        katalog_ = std::move(hasil);
    } catch (...) {
        if (!diri || nomor != nomorKatalog_)
            co_return;
        galatKatalog_ = pesan_galat::teks(std::current_exception());
    }
    memuatKatalog_ = false;
    segarkanKatalog();
}

void WoBaru::tambahItem(const ItemKatalog &k) {
    unitHarga_ = unitSekarang();
    if (!nota_->tambah(k)) {
        pesan_ = QStringLiteral("Stok ") + k.nama + QStringLiteral(" tidak cukup.");
        segarkan();
        return;
    }
    if (pesan_) {
        pesan_.reset();
        segarkan();
    }
}

void WoBaru::tambahLangkah(int i) {
    if (nota_->tambahLangkah(i))
        return;
    pesan_ =
        QStringLiteral("Stok ") + nota_->items().value(i).nama + QStringLiteral(" tidak cukup.");
    segarkan();
}

// ---- derived views ------------------------------------------------------------------------

void WoBaru::segarkan() {
    segarkanKendaraan();
    segarkanPelanggan();
    segarkanHasil();
    for (int i = 0; i < tombolGejala_.size(); ++i)
        tombolGejala_[i]->setChecked(
            gejala_.contains(tombolGejala_[i]->property("label").toString()));
    chipGaransi_->setChecked(garansi_);
    rakit::tampilBila(isiGaransi_, garansi_, [this] { return bangunGaransi(); });
    for (int i = 0; i < kartuMekanik_.size(); ++i)
        kartuMekanik_[i]->aturTerpilih(!antre_ && mekanik_ == i);
    kartuAntre_->aturTerpilih(antre_);
    for (QPushButton *c : chipEstimasi_)
        c->setChecked(estimasi_ == c->text());
    jasa_->setChecked(jenisKatalog_ == JenisItem::jasa);
    part_->setChecked(jenisKatalog_ == JenisItem::part);
    segarkanRingkasan();
}

void WoBaru::segarkanKendaraan() {
    const bool dipilih = kendaraan_.has_value();
    plat_.atur(Medan::bantu, dipilih ? QStringLiteral("Kendaraan terdaftar")
                                     : QStringLiteral("Ketik plat, nama pemilik, atau merek"));
    rakit::tampilBila(barCari_, online_ && mencari_, [this] { return bangunBarCari(); });
    galatCariUlang_.atur(online_ ? galatCari_ : std::nullopt);

    if (dipilih && !kartuDipilih_)
        bangunDipilih();
    if (kartuDipilih_) {
        kartuDipilih_->setVisible(dipilih);
        kartuRiwayat_->setVisible(dipilih && !kendaraan_->riwayat.isEmpty());
    }
    if (dipilih) {
        const KendaraanPelanggan &k = *kendaraan_;
        if (ikonDipilihUntuk_ != k.unit) {
            delete ikonDipilih_;
            ikonDipilih_ =
                new bagian_layar::LabelIkon(k.unit == JenisUnit::mobil ? Ikon::mobil : Ikon::motor,
                                            Aksen::hijau().tua, 24, kartuDipilih_);
            static_cast<QHBoxLayout *>(kartuDipilih_->layout())->insertWidget(0, ikonDipilih_);
            ikonDipilihUntuk_ = k.unit;
        }
        aturTeks(labelDipilih_, k.label());
        aturTeks(subDipilih_, k.plat + QStringLiteral(" \u2022 ") + k.namaPemilik);
        odo_.atur(Medan::bantu,
                  QStringLiteral("Terakhir tercatat ") + format::kilometer(k.odometer));
        const std::optional<qint64> odo = odoAngka();
        odo_.atur(Medan::peringatan,
                  odo && *odo < k.odometer
                      ? std::optional<QString>(QStringLiteral(
                            "Odometer lebih kecil dari catatan terakhir. Periksa kembali."))
                      : std::nullopt);
        aturTeks(judulRiwayat_, QStringLiteral("Riwayat servis \u00b7 ") +
                                    QString::number(k.riwayat.size()) +
                                    QStringLiteral(" kunjungan"));
        while (tataRiwayat_->count() > 1) {
            QLayoutItem *item = tataRiwayat_->takeAt(1);
            delete item->widget();
            delete item;
        }
        for (const Kunjungan &v : k.riwayat.mid(0, 3)) {
            QLabel *baris = rakit::labelBungkus(tanggalKunjungan(v.waktu.date()) +
                                                    QStringLiteral("   ") + v.keluhan,
                                                11.5, 500, palet().teksKedua, kartuRiwayat_);
            tataRiwayat_->addWidget(baris);
        }
    } else if (odo_.edit) {
        odo_.atur(Medan::bantu, std::nullopt);
        odo_.atur(Medan::peringatan, std::nullopt);
    }
    const QList<KendaraanPelanggan> hasil = hasilTampil();
    // Fields the user chose to fill stay while their plate is looked up again, and when
    // that lookup fails.
    const bool form =
        !dipilih && platIsi() &&
        (daftarkanBaru_ || ((!online_ || (!mencari_ && !galatCari_)) && hasil.isEmpty()));
    rakit::tampilBila(formBaru_, form, [this] { return bangunFormBaru(); });
    if ((dipilih || form) && !odo_.edit)
        bangunOdo();
    if (odo_.edit)
        wadahOdo_->setVisible(dipilih || form);
    if (motor_) {
        motor_->setChecked(unitBaru_ == JenisUnit::motor);
        mobil_->setChecked(unitBaru_ == JenisUnit::mobil);
        tahun_.atur(Medan::galat, tahun_.edit->text().size() == 4 && !tahunValid()
                                      ? std::optional<QString>(QStringLiteral("Tahun tidak valid"))
                                      : std::nullopt);
    }
    rakit::tampilBila(daftarkan_, !dipilih && !hasil.isEmpty() && !daftarkanBaru_ && platIsi(),
                      [this] { return bangunDaftarkan(); });
}

void WoBaru::segarkanPelanggan() {
    const bool dipilih = kendaraan_.has_value();
    if (rakit::tampilBila(catatanPemilik_, dipilih, [this] { return bangunCatatanPemilik(); }) &&
        dipilih)
        aturTeks(catatanPemilik_, QStringLiteral("Data pemilik diambil dari kendaraan ") +
                                      kendaraan_->plat + QLatin1Char('.'));
    for (QLineEdit *e : {nama_.edit, telepon_.edit}) {
        e->setReadOnly(dipilih);
        e->setEnabled(!dipilih);
    }
    const QString telepon = telepon_.edit->text();
    telepon_.atur(Medan::galat,
                  !dipilih && !telepon.isEmpty() && jumlahDigit(telepon) < 9
                      ? std::optional<QString>(QStringLiteral("Nomor telepon tidak valid"))
                      : std::nullopt);
    // The sample customers are design mode's; in server mode only the server's word counts.
    const std::optional<Pelanggan> p = !dipilih ? std::nullopt
                                       : online_
                                           ? pemilikServer_
                                           : mock_kasir::cariPelangganByNama(nama_.edit->text());
    const bool tier = dipilih && (p || !online_);
    if (rakit::tampilBila(tipeTetap_, tier, [this] { return bangunTipeTetap(); }) && tier)
        aturTeks(tipeTetap_, p ? p->tier + QStringLiteral(" \u2022 diskon ") +
                                     QString::number(p->diskonPersen) + QLatin1Char('%')
                               : QStringLiteral("Umum"));
    segarkanBlok(blokTipe_, !dipilih && !master_);
    segarkanTipe();
    for (QPushButton *c : tombolTipe_)
        c->setChecked(c->property("nama").toString() == tipe_.nama);
}

void WoBaru::segarkanHasil() {
    const QList<KendaraanPelanggan> hasil =
        kendaraan_ ? QList<KendaraanPelanggan>() : hasilTampil();
    if (!rakit::tampilBila(kartuHasil_, !hasil.isEmpty(), [this] { return bangunHasil(); }) ||
        hasil == hasilTerbangun_)
        return;
    hasilTerbangun_ = hasil;
    kosongkanTata(tataHasil_);
    for (const KendaraanPelanggan &k : hasil) {
        auto *baris = new BarisPilih(kartuHasil_);
        baris->setObjectName(QStringLiteral("baris-kendaraan"));
        baris->setText(k.plat);
        auto *tata = new QHBoxLayout(baris);
        tata->setContentsMargins(8, 6, 8, 6);
        tata->setSpacing(10);
        tata->addWidget(new bagian_layar::LabelIkon(
            k.unit == JenisUnit::mobil ? Ikon::mobil : Ikon::motor, palet().teksKedua, 20, baris));
        auto *kolom = new QVBoxLayout;
        kolom->setSpacing(0);
        auto *platLabel = new bagian_layar::LabelPotong(12.5, 800, palet().teks, baris);
        platLabel->setText(k.plat);
        auto *sub = new bagian_layar::LabelPotong(11, 500, palet().teksRedup, baris);
        sub->setText(k.label() + QStringLiteral(" \u2022 ") + k.namaPemilik);
        for (QWidget *w : {static_cast<QWidget *>(platLabel), static_cast<QWidget *>(sub)}) {
            w->setAttribute(Qt::WA_TransparentForMouseEvents);
            kolom->addWidget(w);
        }
        tata->addLayout(kolom, 1);
        connect(baris, &QAbstractButton::clicked, this, [this, k] { pilihKendaraan(k); });
        tataHasil_->addWidget(baris);
    }
}

void WoBaru::segarkanBlok(BlokMaster &b, bool tampil) {
    // A layout with nothing shown in it still takes its margins.
    const int tepi = tampil ? 2 : 0;
    b.tata->setContentsMargins(0, tepi, 0, tepi);
    const bool gagal = !memuatMaster_ && galatMaster_.has_value();
    rakit::tampilBila(b.memuat, tampil && !gagal, [&b] {
        QProgressBar *bar = barTipis(b.letakMemuat.induk());
        b.letakMemuat.isi(bar);
        return bar;
    });
    b.galat.atur(tampil && gagal ? galatMaster_ : std::nullopt);
}

void WoBaru::segarkanMaster() {
    segarkanBlok(blokTipe_, !kendaraan_ && !master_);
    segarkanTipe();
    segarkanBlok(blokGejala_, !master_);
    rakit::tampilBila(chipGejala_, master_.has_value(), [this] { return bangunGejala(); });
    segarkanBlok(blokMekanik_, !master_);
    rakit::tampilBila(daftarMekanik_, master_.has_value(), [this] { return bangunMekanik(); });
}

// The tiers to choose from, while no vehicle is chosen (its owner's tier is shown then).
void WoBaru::segarkanTipe() {
    rakit::tampilBila(chipTipe_, !kendaraan_ && master_.has_value(),
                      [this] { return bangunTipe(); });
}

QWidget *WoBaru::bangunTipe() {
    auto *wadah = new QWidget(letakTipe_.induk());
    auto *alir = new TataAlir(wadah, 6);
    letakTipe_.isi(wadah);
    for (const TipePelanggan &t : master_->tipe) {
        const QString label = t.diskonPersen >= 1
                                  ? t.nama + QStringLiteral(" \u2022 ") +
                                        QString::number(t.diskonPersen) + QLatin1Char('%')
                                  : t.nama;
        QPushButton *c = chip(label, QStringLiteral("chip-tipe"), wadah);
        c->setProperty("nama", t.nama);
        alir->addWidget(c);
        tombolTipe_.append(c);
        connect(c, &QAbstractButton::clicked, this, [this, t] {
            tipe_ = t;
            segarkan();
        });
    }
    return wadah;
}

// The claim's fields, made inside their place under the chip when it is first marked.
QWidget *WoBaru::bangunGaransi() {
    auto *isi = new WadahLukis(letakGaransi_.induk());
    letakGaransi_.isi(isi);
    auto *garansi = new QVBoxLayout(isi);
    garansi->setContentsMargins(0, 0, 0, 0);
    garansi->setSpacing(8);
    garansi->addWidget(notis(QStringLiteral("Pekerjaan dan part di WO ini tidak ditagih. Biayanya "
                                            "dicatat sebagai beban garansi saat klaim "
                                            "diselesaikan."),
                             Aksen::ungu(), isi));
    referensi_ = buatMedan(isi, garansi, QStringLiteral("Referensi nota/servis asal (opsional)"),
                           QStringLiteral("mis. INV-2609-0142 atau tanggal servis"),
                           QStringLiteral("kolom-referensi"));
    garansi->addItem(keterangan(isi, QStringLiteral("Alasan klaim garansi (wajib)")));
    alasan_ = new QPlainTextEdit(isi);
    alasan_->setObjectName(QStringLiteral("kolom-alasan"));
    alasan_->setPlaceholderText(QStringLiteral("Keluhan yang muncul lagi setelah servis"));
    alasan_->setTabChangesFocus(true);
    alasan_->setFixedHeight(72);
    connect(alasan_, &QPlainTextEdit::textChanged, this, [this] { segarkan(); });
    garansi->addWidget(alasan_);
    // Made last, they would otherwise come last on Tab.
    rakit::tabSetelah(chipGaransi_, {referensi_.edit, alasan_});
    return isi;
}

QWidget *WoBaru::bangunGejala() {
    auto *wadah = new QWidget(letakGejala_.induk());
    auto *alir = new TataAlir(wadah, 6);
    letakGejala_.isi(wadah);
    for (const GejalaMaster &g : master_->gejala) {
        QPushButton *c = chip(g.label, QStringLiteral("chip-gejala"), wadah);
        c->setProperty("label", g.label);
        alir->addWidget(c);
        tombolGejala_.append(c);
        const QString label = g.label;
        connect(c, &QAbstractButton::clicked, this, [this, label] {
            if (!gejala_.removeOne(label))
                gejala_.append(label);
            segarkan();
        });
    }
    return wadah;
}

QWidget *WoBaru::bangunMekanik() {
    auto *wadah = new QWidget(letakMekanik_.induk());
    auto *tataMekanik = new QVBoxLayout(wadah);
    tataMekanik->setContentsMargins(0, 0, 0, 0);
    tataMekanik->setSpacing(6);
    letakMekanik_.isi(wadah);
    const QList<MekanikMaster> &daftar = master_->mekanik;
    for (qsizetype i = 0; i < daftar.size(); ++i) {
        const MekanikMaster &m = daftar[i];
        const QString huruf = m.nama.isEmpty() ? QStringLiteral("?") : m.nama.left(1).toUpper();
        const Aksen &aksen = m.status == StatusMekanik::tersedia ? Aksen::hijau()
                             : m.status == StatusMekanik::sibuk  ? Aksen::merah()
                                                                 : Aksen::kuning();
        const QString status = m.status == StatusMekanik::tersedia ? QStringLiteral("Tersedia")
                               : m.status == StatusMekanik::sibuk  ? QStringLiteral("Sibuk")
                                                                   : QStringLiteral("Hampir");
        auto *kartu = new PilihanKartu(huruf, std::nullopt, m.nama, m.catatan,
                                       new Lencana(status, aksen, nullptr), wadah);
        kartu->setObjectName(QStringLiteral("kartu-mekanik"));
        tataMekanik->addWidget(kartu);
        kartuMekanik_.append(kartu);
        connect(kartu, &QAbstractButton::clicked, this, [this, i] {
            mekanik_ = i;
            antre_ = false;
            segarkan();
        });
    }
    return wadah;
}

void WoBaru::segarkanKatalog() {
    barKatalog_->setVisible(online_ && memuatKatalog_);
    galatKatalogUlang_.atur(online_ ? galatKatalog_ : std::nullopt);
    const QList<ItemKatalog> daftar = daftarItem();
    const bool kosong = daftar.isEmpty() && !(online_ && memuatKatalog_);
    if (!areaKatalog_ && daftar.isEmpty() && !kosong)
        return;
    if (!areaKatalog_)
        areaKatalog_ = bangunAreaKatalog();
    rakit::tampilBila(katalogKosong_, kosong, [this] { return bangunKatalogKosong(); });
    kosongkanTata(tataKatalog_);
    const QString jenisUnit =
        unitSekarang() == JenisUnit::mobil ? QStringLiteral("mobil") : QStringLiteral("motor");
    QWidget *induk = tataKatalog_->parentWidget();
    for (const ItemKatalog &k : daftar) {
        const std::optional<qint64> tersedia =
            k.stok ? std::optional<qint64>(std::max<qint64>(*k.stok - k.dipesan, 0)) : std::nullopt;
        const bool habis = tersedia && *tersedia == 0;
        const bool tanpaTarif = k.jenis == JenisItem::jasa && k.harga < 1;
        const bool mati = habis || tanpaTarif;
        auto *baris = new BarisPilih(induk);
        baris->setObjectName(QStringLiteral("baris-katalog"));
        baris->setText(k.nama);
        baris->setEnabled(!mati);
        auto *tata = new QHBoxLayout(baris);
        tata->setContentsMargins(6, 6, 6, 6);
        tata->setSpacing(8);
        auto *kolom = new QVBoxLayout;
        kolom->setSpacing(0);
        auto *nama =
            new bagian_layar::LabelPotong(12.5, 700, mati ? palet().petunjuk : palet().teks, baris);
        nama->setText(k.nama);
        QString info;
        QColor warnaInfo = palet().teksRedup;
        if (tanpaTarif) {
            info = QStringLiteral("Belum ada tarif untuk ") + jenisUnit;
        } else if (k.jenis == JenisItem::jasa) {
            info =
                QStringLiteral("Jasa \u00b7 ") + format::rupiah(k.harga) + QStringLiteral(" / FRT");
        } else if (habis) {
            info = QStringLiteral("Stok habis");
            warnaInfo = palet().galat;
        } else {
            info = QStringLiteral("Part \u00b7 ") + format::rupiah(k.harga);
            if (tersedia)
                info += QStringLiteral(" \u00b7 stok ") + QString::number(*tersedia);
        }
        auto *sub = new bagian_layar::LabelPotong(11, 500, warnaInfo, baris);
        sub->setObjectName(QStringLiteral("info-katalog"));
        sub->setText(info);
        kolom->addWidget(nama);
        kolom->addWidget(sub);
        tata->addLayout(kolom, 1);
        const double qty = nota_->qtyDi(k.nama);
        if (qty > 0)
            tata->addWidget(rakit::label(QStringLiteral("\u00d7 ") + frt::qtyTeks(qty), 12, 800,
                                         palet().primer, baris, QStringLiteral("qty-katalog")));
        tata->addWidget(new bagian_layar::LabelIkon(
            Ikon::tambah, mati ? palet().petunjuk : palet().primer, 18, baris));
        for (QObject *o : baris->children())
            if (auto *w = qobject_cast<QWidget *>(o))
                w->setAttribute(Qt::WA_TransparentForMouseEvents);
        connect(baris, &QAbstractButton::clicked, this, [this, k] { tambahItem(k); });
        tataKatalog_->addWidget(baris);
    }
}

void WoBaru::segarkanBarisNota() {
    const QList<ItemNota> items = nota_->items();
    QList<int> semua(items.size());
    std::iota(semua.begin(), semua.end(), 0);
    baris_.tampilkan(aksiBaris_, items, semua, false);
    barisKosong_->setVisible(items.isEmpty());
    const TotalNota t = nota_->total();
    const bool adaSub = t.subtotalJasa > 0 || t.subtotalPart > 0;
    if (adaSub && !subtotal_)
        bangunSubtotal();
    if (subtotal_) {
        subtotal_->setVisible(adaSub);
        const auto aturSub = [](QLabel *label, qint64 nilai) {
            label->setText(format::rupiah(nilai));
            label->parentWidget()->setVisible(nilai > 0);
        };
        aturSub(subJasa_, t.subtotalJasa);
        aturSub(subPart_, t.subtotalPart);
    }
    jumlahBaris_->aturTeks(
        items.isEmpty() ? QString() : QString::number(items.size()) + QStringLiteral(" baris"));
}

void WoBaru::segarkanRingkasan() {
    QString kendaraan = QStringLiteral("-");
    if (platIsi()) {
        const QString label =
            kendaraan_
                ? kendaraan_->label()
                : (teksMedan(merek_).trimmed() + QLatin1Char(' ') + teksMedan(model_).trimmed())
                      .trimmed();
        kendaraan = plat::normalisasiPlat(plat_.edit->text());
        if (!label.isEmpty())
            kendaraan += QStringLiteral(" \u2022 ") + label;
    }
    ringKendaraan_->aturTeks(kendaraan);
    const QString nama = nama_.edit->text().trimmed();
    ringPelanggan_->aturTeks(nama.isEmpty() ? QStringLiteral("-") : nama);
    ringPekerjaan_->aturTeks(QString::number(nota_->jumlahItem()) + QStringLiteral(" item"));
    const TotalNota t = nota_->total();
    ringBiaya_->aturTeks(format::rupiah(t.subtotalJasa + t.subtotalPart));
    const std::optional<QString> kurang = kekurangan();
    // After a lost reply the next save checks the server first: the form keeps saying so
    // while nothing more pressing shows.
    std::optional<QString> pesan = pesan_;
    if (!pesan && !kurang && penjaga_.ragu())
        pesan = kiriman::teksTakPasti;
    const bool galat = pesan.has_value();
    status_->setVisible(galat || kurang);
    aturTeks(status_, galat ? *pesan : kurang.value_or(QString()));
    if (status_->property("galat").toBool() != galat) {
        status_->setProperty("galat", galat);
        AppTheme::aturTeks(status_, 11.5, 600, galat ? palet().galat : palet().teksRedup);
    }
    simpan_->aturSibuk(menyimpan_);
    simpan_->setEnabled(siap() && !menyimpan_);
}

// ---- saving and closing --------------------------------------------------------------------

IsiBuatWo WoBaru::isiBuatWo() const {
    IsiBuatWo isi{.catatanInternal = catatanGabung(),
                  .eta = estimasi_,
                  .garansi = klaim(),
                  .baris = nota_->items(),
                  .keluhan = keluhan_->toPlainText().trimmed(),
                  .odometer = odoAngka().value_or(0)};
    if (master_) {
        for (const GejalaMaster &g : master_->gejala)
            if (g.id && gejala_.contains(g.label))
                isi.idGejala.append(*g.id);
        if (!antre_ && mekanik_)
            isi.idMekanik = master_->mekanik.value(*mekanik_).id;
    }
    if (kendaraan_)
        isi.idKendaraan = kendaraan_->idServer;
    // A known vehicle's kind, which the journal keeps to price the lines again.
    isi.kendaraan = master_wo_api::objekKendaraan(plat::normalisasiPlat(plat_.edit->text()),
                                                  unitSekarang(), teksMedan(merek_).trimmed(),
                                                  teksMedan(model_).trimmed(), tahunAngka());
    isi.pelanggan = master_wo_api::objekPelanggan(nama_.edit->text().trimmed(),
                                                  telepon_.edit->text().trimmed(), tipe_.id);
    return isi;
}

void WoBaru::simpan(bool baru) {
    if (!siap() || menyimpan_)
        return;
    if (online_)
        tugas::jalankan(simpanServer(baru));
    else
        simpanTiruan();
}

QCoro::Task<void> WoBaru::simpanServer(bool baru) {
    QPointer<WoBaru> diri(this);
    menyimpan_ = true;
    pesan_.reset();
    segarkanRingkasan();
    // A new vehicle the server may hold is not sent before the lookup has had its say (a
    // press before the lookup answered, or after it failed). A vehicle of another kind
    // empties the lines: then there is nothing to send yet.
    if (ambilKendaraan_) {
        co_await cariPlatLagi();
        if (!diri)
            co_return;
        if (!siap()) {
            menyimpan_ = false;
            segarkan();
            co_return;
        }
    }
    const IsiBuatWo isi = isiBuatWo();
    std::optional<kiriman::Hasil<WorkOrder>> hasil;
    std::optional<QString> galat;
    try {
        QCoro::Task<kiriman::Hasil<WorkOrder>> simpan = penjaga_.simpan(isi, baru);
        hasil = co_await std::move(simpan);
    } catch (...) {
        galat = pesan_galat::teks(std::current_exception());
    }
    if (!diri)
        co_return;
    menyimpan_ = false;
    if (!hasil) {
        pesan_ = galat;
        platMungkinTerdaftar(isi);
        segarkan();
        co_return;
    }
    co_await tuntaskan(*hasil, isi);
}

QCoro::Task<void> WoBaru::tuntaskan(kiriman::Hasil<WorkOrder> hasil, IsiBuatWo isi) {
    if (hasil.akhir == kiriman::Akhir::perluPilih) {
        segarkan();
        co_await tanyaTercatat(hasil.rekaman, hasil.pertanyaan);
        co_return;
    }
    if (hasil.akhir == kiriman::Akhir::terkirim) {
        penutup_.tutup({hasil.rekaman, std::nullopt});
        co_return;
    }
    // The creation reloads the list itself; a work order found by the check does not.
    tugas::jalankan(wo_api::muatUlangWo(true));
    const QString ringkas = master_wo_api::jurnalBuatWo().ringkas(isi);
    penutup_.tutup({hasil.rekaman,
                    kiriman::teksTemuan(kiriman::Temuan::ada, ringkas, hasil.rekaman.kode, true)});
}

QCoro::Task<void> WoBaru::tanyaTercatat(WorkOrder wo, kiriman::Pertanyaan pertanyaan) {
    QPointer<WoBaru> diri(this);
    QString kendaraan = wo.kode + QStringLiteral(" \u00b7 ") + wo.plat;
    if (!wo.kendaraan.isEmpty())
        kendaraan += QStringLiteral(" \u00b7 ") + wo.kendaraan;
    QStringList rincian{kendaraan, QStringLiteral("Masuk ") + format::tanggalPendek(wo.waktuMasuk) +
                                       QLatin1Char(' ') + format::jam(wo.waktuMasuk)};
    if (!wo.pelanggan.isEmpty())
        rincian.last() += QStringLiteral(" \u00b7 ") + wo.pelanggan;
    rincian.append(wo.keluhan);
    auto tanya = dialog_ragu::tanya(this, rincian.join(QLatin1Char('\n')), wo.kode, pertanyaan);
    const std::optional<dialog_ragu::Pilihan> pilihan = co_await std::move(tanya);
    if (!diri || !pilihan || !penutup_.terbuka())
        co_return;
    if (*pilihan == dialog_ragu::Pilihan::simpanBaru) {
        simpan(true);
        co_return;
    }
    // Taken as the one saved: the doubt is settled, in the journal too.
    penjaga_.lupakan();
    tugas::jalankan(wo_api::muatUlangWo(true));
    penutup_.tutup({wo, std::nullopt});
}

// ---- a save an earlier dialog, session or process left in doubt --------------------------

// Takes over the oldest new work order of the journal that no other form holds (of the
// booking's plate, when the dialog was opened for one).
std::optional<kiriman::Diambil<IsiBuatWo>> WoBaru::ambilTertunda() {
    if (!online_)
        return std::nullopt;
    const std::optional<QString> plat = platAwal_;
    return penjaga_.ambilAlih([plat](const IsiBuatWo &isi) {
        return !plat || plat::kunciPlat(*plat) ==
                            plat::kunciPlat(isi.kendaraan.objek().value(u"plate").toString());
    });
}

// The form as the attempt left it. A known vehicle is chosen once the lookup finds it again,
// a new one once the lookup finds it registered; the symptoms, the mechanic and the tier once
// the master data are there.
void WoBaru::isiDari(const IsiBuatWo &isi) {
    const QJsonObject kendaraan = isi.kendaraan.objek();
    unitBaru_ = kasir::unitDariKode(kendaraan.value(u"kind").toString());
    plat_.edit->setText(kendaraan.value(u"plate").toString());
    if (isi.idKendaraan) {
        ambilKendaraan_ = isi;
        jadwalkanCari();
    } else {
        isiKendaraanBaru(isi);
    }
    if (!odo_.edit)
        bangunOdo();
    odo_.edit->setText(QString::number(isi.odometer));
    platMungkinTerdaftar(isi);
    keluhan_->setPlainText(isi.keluhan);
    garansi_ = isi.garansi.has_value();
    if (garansi_) {
        rakit::tampilBila(isiGaransi_, true, [this] { return bangunGaransi(); });
        referensi_.edit->setText(isi.garansi->referensi.value_or(QString()));
        alasan_->setPlainText(isi.garansi->alasan);
    }
    estimasi_ = isi.eta;
    // The internal note without the estimate that catatanGabung put after it.
    QString catatan = isi.catatanInternal;
    if (isi.eta && catatan.endsWith(awalEstimasi + *isi.eta)) {
        catatan.chop((awalEstimasi + *isi.eta).size());
        if (catatan.endsWith(pemisahCatatan))
            catatan.chop(pemisahCatatan.size());
    }
    catatan_->setText(catatan);
    antre_ = !isi.idMekanik;
    isiBaris(isi.baris);
    ambilMaster_ = isi;
}

void WoBaru::isiKendaraanBaru(const IsiBuatWo &isi) {
    const QJsonObject k = isi.kendaraan.objek();
    const QJsonObject p = isi.pelanggan.objek();
    daftarkanBaru_ = true;
    rakit::tampilBila(formBaru_, true, [this] { return bangunFormBaru(); });
    merek_.edit->setText(k.value(u"brand").toString());
    model_.edit->setText(k.value(u"model").toString());
    const QJsonValue tahun = k.value(u"year");
    tahun_.edit->setText(tahun.isDouble() ? QString::number(tahun.toInteger()) : QString());
    nama_.edit->setText(p.value(u"name").toString());
    telepon_.edit->setText(p.value(u"phone").toString());
}

// Each line as the catalogue adds it, brought to the quantity and discount it had.
void WoBaru::isiBaris(const QList<ItemNota> &baris) {
    for (const ItemNota &b : baris) {
        const ItemKatalog k{.nama = b.nama,
                            .jenis = b.jenis,
                            .harga = b.hargaList ? b.hargaNormal.value_or(b.harga) : b.harga,
                            .stok = b.batasStok,
                            .id = b.id,
                            .hargaList = b.hargaList,
                            .tingkat = b.tingkat,
                            .dd = b.dd,
                            .ddTipe = b.ddTipe,
                            .ddNilai = b.ddNilai};
        if (!nota_->tambah(k))
            continue;
        const int i = int(nota_->items().size()) - 1;
        if (b.jenis == JenisItem::jasa)
            nota_->setQtyFrt(i, b.qty);
        else
            nota_->ubahQty(i, b.qty - nota_->items().at(i).qty);
        const ItemNota kini = nota_->items().at(i);
        if (kini.mode != b.mode || kini.nilai != b.nilai)
            nota_->setDiskonBaris(i, b.mode, b.nilai);
    }
}

void WoBaru::terapkanMaster(const IsiBuatWo &isi) {
    gejala_.clear();
    for (const GejalaMaster &g : master_->gejala)
        if (g.id && isi.idGejala.contains(*g.id))
            gejala_.append(g.label);
    for (qsizetype i = 0; i < master_->mekanik.size(); ++i)
        if (isi.idMekanik && master_->mekanik.at(i).id == isi.idMekanik)
            mekanik_ = i;
    const QJsonValue tier = isi.pelanggan.objek().value(u"tier_id");
    for (const TipePelanggan &t : master_->tipe)
        if (tier.isDouble() && t.id == tier.toInteger())
            tipe_ = t;
}

void WoBaru::pilihKendaraanAmbil() {
    const IsiBuatWo isi = *std::exchange(ambilKendaraan_, std::nullopt);
    const QString plat = plat::kunciPlat(isi.kendaraan.objek().value(u"plate").toString());
    const auto k = std::find_if(hasil_.cbegin(), hasil_.cend(), [&](const KendaraanPelanggan &v) {
        return isi.idKendaraan ? v.idServer == isi.idKendaraan : plat::kunciPlat(v.plat) == plat;
    });
    if (k == hasil_.cend()) {
        // Not found again: the results stay for the user to choose.
        mencari_ = false;
        segarkan();
        return;
    }
    // The odometer is the one typed, not the vehicle's last record: it is what the attempt
    // sent, and what the check of a doubtful save compares.
    const QString odometer = odo_.edit->text();
    pilihKendaraan(*k);
    odo_.edit->setText(odometer);
    segarkan();
}

// Still in doubt, the server is read at once: found, the dialog closes with the work order
// and says so; may be, the user is asked; not there, the input waits here to be sent. Found
// not recorded by an earlier check, the input is only given back.
QCoro::Task<void> WoBaru::lanjutkanAmbil(kiriman::Diambil<IsiBuatWo> diambil) {
    QPointer<WoBaru> diri(this);
    const QString ringkas = master_wo_api::jurnalBuatWo().ringkas(diambil.isi);
    const QString dikembalikan =
        kiriman::teksTemuan(kiriman::Temuan::tidakAda, ringkas, QString(), true);
    if (!diambil.ragu) {
        pesan_ = dikembalikan;
        segarkan();
        co_return;
    }
    menyimpan_ = true;
    segarkanRingkasan();
    std::optional<kiriman::Hasil<WorkOrder>> hasil;
    bool terbaca = true;
    try {
        QCoro::Task<std::optional<kiriman::Hasil<WorkOrder>>> periksa =
            penjaga_.periksaSekarang(diambil.isi);
        hasil = co_await std::move(periksa);
    } catch (...) {
        terbaca = false;
    }
    if (!diri)
        co_return;
    menyimpan_ = false;
    if (hasil) {
        co_await tuntaskan(*hasil, diambil.isi);
        co_return;
    }
    pesan_ = terbaca ? dikembalikan : kiriman::teksBelumDiperiksa(kiriman::Tulis::simpan);
    segarkan();
}

void WoBaru::simpanTiruan() {
    const qint64 odometer = odoAngka().value_or(0);
    const QString nama = nama_.edit->text().trimmed();
    KendaraanPelanggan k;
    if (kendaraan_) {
        k = kendaraan_->copyWith(odometer);
    } else {
        k = {.kunci = QStringLiteral("v") +
                      QString::number(kendaraan_state::daftarKendaraanBengkel().nilai().size() + 1),
             .plat = plat::normalisasiPlat(plat_.edit->text()),
             .unit = unitBaru_,
             .merek = teksMedan(merek_).trimmed(),
             .model = teksMedan(model_).trimmed(),
             .tahun = tahunAngka().value_or(0),
             .odometer = odometer,
             .namaPemilik = nama,
             .teleponPemilik = telepon_.edit->text().trimmed()};
        kendaraan_state::daftarkanPelanggan(nama, telepon_.edit->text().trimmed(), tipe_);
    }
    kendaraan_state::catatKendaraan(k);
    QList<ItemWo> items;
    for (const ItemNota &b : nota_->items())
        items.append({.nama = b.nama, .jenis = b.jenis, .qty = b.qty, .harga = b.harga});
    QString keluhan = keluhan_->toPlainText().trimmed();
    if (keluhan.isEmpty())
        keluhan = gejala_.join(QStringLiteral(", "));
    if (keluhan.isEmpty()) {
        QStringList nama2;
        for (const ItemWo &i : items.mid(0, 2))
            nama2.append(i.nama);
        keluhan = nama2.join(QStringLiteral(", "));
    }
    const QString catatan = catatanGabung();
    std::optional<QString> mekanik;
    if (!antre_ && mekanik_ && master_)
        mekanik = master_->mekanik.value(*mekanik_).nama;
    const WorkOrder wo{.kode = kendaraan_state::buatKodeWo(),
                       .plat = k.plat,
                       .kendaraan = k.label(),
                       .pelanggan = nama,
                       .keluhan = keluhan,
                       .tahap = TahapWo::antre,
                       .mekanik = mekanik,
                       .waktuMasuk = QDateTime::currentDateTime(),
                       .items = items,
                       .gejala = gejala_,
                       .catatanInternal =
                           catatan.isEmpty() ? std::nullopt : std::optional<QString>(catatan),
                       .garansi = klaim(),
                       .diskonPersenPelanggan = 0};
    kendaraan_state::tambahWo(wo);
    penutup_.tutup({wo, std::nullopt});
}

// What closing asks: a save in doubt keeps its input in the journal and may have made the work
// order, input given back by a check is only here, anything else typed is lost.
std::optional<dialog_ragu::TanyaTutup> WoBaru::tanyaTutup() const {
    std::optional<dialog_ragu::TanyaTutup> t;
    if (penjaga_.ragu())
        t = dialog_ragu::TanyaTutup{
            .judul = QStringLiteral("Tutup work order baru?"),
            .teks = QStringLiteral("Work order ini mungkin sudah tercatat di server. Isian yang "
                                   "tadi dikirim tetap tersimpan di PC ini dan ditawarkan lagi "
                                   "di \"WO Baru\" berikutnya; server diperiksa dulu sebelum apa "
                                   "pun dikirim lagi."),
            .buang = QStringLiteral("Tutup")};
    else if (penjaga_.isianDikembalikan())
        t = dialog_ragu::tanyaIsianKembali();
    else if (adaIsian())
        t = dialog_ragu::TanyaTutup{.judul = QStringLiteral("Batalkan work order baru?"),
                                    .teks = QStringLiteral("Data yang sudah diisi akan hilang."),
                                    .buang = QStringLiteral("Batalkan")};
    if (t) {
        t->nama = QStringLiteral("konfirmasi-batal-wo");
        t->namaBuang = QStringLiteral("batalkan-wo");
    }
    return t;
}

QCoro::Task<void> WoBaru::tutup() {
    if (menyimpan_ || !penutup_.terbuka())
        co_return;
    const std::optional<dialog_ragu::TanyaTutup> tanya = tanyaTutup();
    if (!tanya) {
        penutup_.batal();
        co_return;
    }
    QPointer<WoBaru> diri(this);
    QCoro::Task<bool> boleh = dialog_ragu::bolehTutup(this, *tanya);
    const bool tutup = co_await std::move(boleh);
    if (diri && tutup && !menyimpan_)
        penutup_.batal();
}

} // namespace

QCoro::Task<std::optional<WoTersimpan>> tampilkanWoBaru(QWidget *konteks,
                                                        std::optional<QString> platAwal) {
    return dialog_standar::tampilDialog<WoTersimpan>(
        konteks,
        [platAwal](Penutup<WoTersimpan> penutup) -> QWidget * {
            auto *wo = new WoBaru(platAwal, std::move(penutup));
            wo->mulai();
            return wo;
        },
        {.barrierDismissible = false, .jarakTepi = QMargins(20, 20, 20, 20)});
}

} // namespace dialog_wo_baru
