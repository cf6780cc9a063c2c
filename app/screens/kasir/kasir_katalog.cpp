#include "screens/kasir/kasir_katalog.h"

#include "data/keadaan/nota_draft.h"
#include "data/keadaan/stok_state.h"
#include "data/pesan_galat.h"
#include "screens/kasir/dialog_katalog.h"
#include "screens/kasir/isi_katalog.h"
#include "screens/kasir/kasir_desktop.h"
#include "screens/kasir/kepala_katalog.h"
#include "screens/kasir/kisi_katalog.h"
#include "screens/lencana.h"
#include "services/layanan.h"
#include "theme/aksen.h"
#include "theme/app_theme.h"
#include "utils/format.h"
#include "utils/frt.h"
#include "utils/tugas.h"
#include "widgets/dialog_standar.h"
#include "widgets/footer_halaman.h"
#include "widgets/ikon_garis.h"
#include "widgets/kendali.h"
#include "widgets/kolom_cari.h"
#include "widgets/rakit.h"

#include <QAbstractButton>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTextLayout>
#include <QTimer>
#include <QVBoxLayout>
#include <QVariantAnimation>
#include <algorithm>
#include <chrono>
#include <functional>

namespace {

constexpr int tinggiKartuItem = 108;
constexpr int tinggiKartuPaket = 132;
constexpr std::chrono::milliseconds jedaCari{300};
constexpr int sisiKotak = 38;
constexpr int tinggiTombolKartu = 30;
constexpr qreal radiusPanel = 18;
constexpr qreal radiusKartu = 14;

const QList<int> &pilihanUkuran() {
    static const QList<int> pilihan{12, 24, 48};
    return pilihan;
}

using dialog_katalog::kodeAtauPaket;
using isi_katalog::BarisStok;
using isi_katalog::barisStok;
using isi_katalog::bisaTambah;
using isi_katalog::iris;
using isi_katalog::Irisan;
using isi_katalog::kategoriContoh;
using isi_katalog::saringContoh;
using isi_katalog::teksHarga;
using isi_katalog::tersedia;
using isi_katalog::warnaStok;
using kisi_katalog::Garis;
using kisi_katalog::Kisi;
using rakit::palet;

// A load's reply, or the text its failure shows.
template <typename T> struct HasilMuat {
    std::optional<T> nilai;
    QString galat;
};

template <typename T>
QCoro::Task<HasilMuat<T>> muatAtauGalat(QCoro::Task<T> muat, QString galatBaca) {
    HasilMuat<T> hasil;
    try {
        hasil.nilai = co_await std::move(muat);
    } catch (const ApiException &e) {
        hasil.galat = pesan_galat::teks(e);
    } catch (...) {
        hasil.galat = galatBaca;
    }
    co_return hasil;
}

using rakit::label;

void aturWarnaTeks(QWidget *w, const QColor &warna) {
    if (w->palette().color(QPalette::WindowText) == warna)
        return;
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, warna);
    p.setColor(QPalette::Text, warna);
    w->setPalette(p);
}

// ---- icons, on the 24-unit grid -----------------------------------------------------------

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
    p.drawPolyline(QPolygonF({QPointF(3.5, 7.3), QPointF(12, 11.8), QPointF(20.5, 7.3)}));
    p.drawLine(QPointF(12, 11.8), QPointF(12, 21.2));
    p.drawLine(QPointF(7.8, 5.05), QPointF(16.2, 9.55));
}

void gambarInfo(QPainter &p) {
    p.drawEllipse(QPointF(12, 12), 9, 9);
    p.drawLine(QPointF(12, 11), QPointF(12, 16.5));
    ikon_garis::titik(p, QPointF(12, 7.6), 1.2);
}

// ---- small painted buttons -----------------------------------------------------------------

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
        const int tambahan = ikonTambah_ ? ukuranIkon + 4 : 0;
        return {2 * sisi + tambahan + fontMetrics().horizontalAdvance(text()), tinggiTombolKartu};
    }

protected:
    void paintEvent(QPaintEvent *) override {
        const Palet &w = palet();
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setOpacity(isEnabled() ? 1 : 0.4);
        const QColor isi = isDown()    ? w.primer.darker(112)
                           : disorot() ? w.primer.lighter(110)
                                       : w.primer;
        p.setPen(Qt::NoPen);
        p.setBrush(isi);
        p.drawRoundedRect(QRectF(rect()), 10, 10);
        const int lebarTeks = fontMetrics().horizontalAdvance(text());
        const int tambahan = ikonTambah_ ? ukuranIkon + 4 : 0;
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
        opsi.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        tata.setTextOption(opsi);
        tata.beginLayout();
        QTextLine pertama = tata.createLine();
        if (!pertama.isValid()) {
            tata.endLayout();
            return;
        }
        pertama.setLineWidth(width());
        const QTextLine kedua = tata.createLine();
        tata.endLayout();
        const int awalKedua = kedua.isValid() ? kedua.textStart() : teks.size();
        p.drawText(QPoint(0, fm.ascent()),
                   teks.left(pertama.textStart() + pertama.textLength()).trimmed());
        if (awalKedua < teks.size())
            p.drawText(QPoint(0, fm.lineSpacing() + fm.ascent()),
                       fm.elidedText(teks.mid(awalKedua).trimmed(), Qt::ElideRight, width()));
    }
};

// The white surface of a card with a hairline border, or the accent's border.
void lukisKartu(QWidget *w, const QColor &garis, qreal tebal) {
    QPainter p(w);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(garis, tebal));
    p.setBrush(palet().permukaan);
    const qreal s = tebal / 2;
    p.drawRoundedRect(QRectF(w->rect()).adjusted(s, s, -s, -s), radiusKartu, radiusKartu);
}

// Whether two entries show the same on a card.
bool tampilSama(const ItemKatalog &a, const ItemKatalog &b) {
    return a.nama == b.nama && a.jenis == b.jenis && a.harga == b.harga && a.stok == b.stok &&
           a.dipesan == b.dipesan;
}

// A catalogue entry: initials, name, stock line, the quantity already on the bill, the
// price and "Tambah".
class KartuItem : public QWidget {
public:
    KartuItem(std::function<void(const ItemKatalog &)> tambah, QWidget *induk)
        : QWidget(induk)
        , inisial_(new KotakAksen(this))
        , nama_(new NamaDuaBaris(this))
        , stok_(label({}, 11.5, 500, palet().teksRedup, this, QStringLiteral("kartu-stok")))
        , jumlah_(new lencana::Lencana({}, Aksen::merah(), this))
        , harga_(label({}, 14, 800, palet().teks, this, QStringLiteral("kartu-harga")))
        , tambah_(new TombolKartu(QStringLiteral("Tambah"), true, this)) {
        setObjectName(QStringLiteral("katalog-kartu-item"));
        setFixedHeight(tinggiKartuItem);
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
        connect(tambah_, &QAbstractButton::clicked, this, [this, tambah] { tambah(entri_); });
    }

    void atur(const ItemKatalog &entri, double diNota, bool terkunci) {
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
        entri_ = entri;
        ada_ = true;
        if (diNota != diNota_) {
            diNota_ = diNota;
            jumlah_->setVisible(diNota > 0);
            jumlah_->setText(frt::qtyTeks(diNota));
            update();
        }
        tambah_->setEnabled(bisaTambah(entri, diNota, terkunci));
    }

protected:
    void paintEvent(QPaintEvent *) override {
        if (diNota_ > 0)
            lukisKartu(this, aksen_.utama, 1.5);
        else
            lukisKartu(this, palet().garisHalus, 1);
    }

private:
    KotakAksen *inisial_;
    NamaDuaBaris *nama_;
    QLabel *stok_;
    lencana::Lencana *jumlah_;
    QLabel *harga_;
    TombolKartu *tambah_;
    ItemKatalog entri_;
    bool ada_ = false;
    double diNota_ = -1;
    Aksen aksen_;
};

// A service package: its icon, name, code and item count, contents button, price and
// "Tambah Paket +".
class KartuPaket : public QWidget {
public:
    KartuPaket(std::function<void(const PaketKatalog &)> info,
               std::function<void(const PaketKatalog &)> tambah, QWidget *induk)
        : QWidget(induk)
        , ikon_(new KotakAksen(this))
        , nama_(new NamaDuaBaris(this))
        , kode_(label({}, 11.5, 500, palet().teksRedup, this, QStringLiteral("kartu-kode")))
        , harga_(label({}, 14, 800, palet().teks, this, QStringLiteral("kartu-harga")))
        , tambah_(new TombolKartu(QStringLiteral("Tambah Paket +"), false, this)) {
        setObjectName(QStringLiteral("katalog-kartu-paket"));
        setFixedHeight(tinggiKartuPaket);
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
        auto *lencana = new lencana::Lencana(QStringLiteral("Paket"), Aksen::ungu(), this);
        lencana->setObjectName(QStringLiteral("kartu-lencana"));
        baris->addWidget(lencana);
        baris->addStretch(1);
        tata->addLayout(baris);
        tata->addWidget(tambah_);
        connect(tombolInfo, &QAbstractButton::clicked, this, [this, info] { info(paket_); });
        connect(tambah_, &QAbstractButton::clicked, this, [this, tambah] { tambah(paket_); });
    }

    void atur(const PaketKatalog &paket, bool terkunci) {
        paket_ = paket;
        nama_->atur(paket.nama);
        kode_->setText(QStringLiteral("%1 · %2 item")
                           .arg(kodeAtauPaket(paket.kode), format::angka(paket.jumlahItem)));
        harga_->setText(format::rupiah(paket.harga));
        tambah_->setEnabled(!terkunci);
    }

protected:
    void paintEvent(QPaintEvent *) override { lukisKartu(this, palet().garisHalus, 1); }

private:
    KotakAksen *ikon_;
    NamaDuaBaris *nama_;
    QLabel *kode_;
    QLabel *harga_;
    TombolKartu *tambah_;
    PaketKatalog paket_;
};

std::optional<qint64> idPelanggan(const NotaDraft &nota) {
    return nota.pelanggan() ? nota.pelanggan()->idApi : std::nullopt;
}

} // namespace

// ---- the panel -----------------------------------------------------------------------------

struct PanelKatalog::Isi {
    explicit Isi(KasirDesktop &l)
        : layar(l)
        , online(l.online())
        , cari(l.kolomCari()->medan())
        , jenis(l.tampilanKatalog().jenis)
        , tabPaket(l.tampilanKatalog().paket) {}

    KasirDesktop &layar;
    const bool online;
    QPointer<QLineEdit> cari;

    JenisItem jenis;
    bool tabPaket;
    QList<ItemKatalog> hasilKatalog;
    bool memuatKatalog = false;
    std::optional<QString> galatKatalog;
    int nomorKatalog = 0;
    QList<PaketKatalog> daftarPaket;
    bool memuatPaket = false;
    std::optional<QString> galatPaket;
    int nomorPaket = 0;
    QList<KategoriKatalog> kategoriServer;
    std::optional<KategoriKatalog> kategori;
    int halaman = 1;
    int perHalaman = 24;
    QString cariTerakhir;
    QTimer tundaCari;
    bool tundaUntukPaket = false;
    // The vehicle kind the latest package load priced for: a bill that comes on screen
    // with another kind (a resumed car bill) needs the other prices. The screen itself
    // reloads the catalogue for such a bill.
    std::optional<JenisUnit> unitPaket;
    QMetaObject::Connection sambunganDraft;

    KepalaKatalog *kepala = nullptr;
    QStackedWidget *badan = nullptr;
    std::unique_ptr<Kisi<KartuItem>> kisiItem;
    std::unique_ptr<Kisi<KartuPaket>> kisiPaket;
    QWidget *halamanPesan = nullptr;
    QLabel *pesan = nullptr;
    QPushButton *cobaLagi = nullptr;
    FooterHalaman *footer = nullptr;

    QString teksCari() const { return cari ? cari->text() : QString(); }
    // The tab is kept for the next screen built for the bill.
    void ingatTab() const {
        layar.tampilanKatalog().jenis = jenis;
        layar.tampilanKatalog().paket = tabPaket;
    }

    QList<ItemKatalog> katalog() const {
        return online ? hasilKatalog : saringContoh(jenis, teksCari(), kategori);
    }

    QList<KategoriKatalog> daftarKategori() const {
        if (tabPaket)
            return {};
        return online ? kategoriServer : kategoriContoh(jenis);
    }

    // The header's clicks go to the panel.
    KepalaKatalog *buatKepala(PanelKatalog *panel, QWidget *kartu) {
        kepala = new KepalaKatalog(
            {.gantiJenis = [panel](JenisItem j) { panel->gantiJenis(j); },
             .bukaPaket = [panel] { panel->bukaTabPaket(); },
             .pilihChip =
                 [this, panel](int i) {
                     const QList<KategoriKatalog> daftar = daftarKategori();
                     panel->pilihKategori(i > 0 && i <= daftar.size()
                                              ? std::optional<KategoriKatalog>(daftar[i - 1])
                                              : std::nullopt);
                 },
             .gantiUnit = [panel](JenisUnit u) { tugas::jalankan(panel->gantiUnit(u)); }},
            kartu);
        return kepala;
    }

    void segarkanKepala() {
        kepala->tampilkan({.tabPaket = tabPaket,
                           .jenis = jenis,
                           .kategori = daftarKategori(),
                           .dipilih = kategori,
                           .memuat = tabPaket ? memuatPaket : memuatKatalog,
                           .unitTampil = !layar.notaWo(),
                           .unit = layar.langsung().unit()});
    }

    // The two grids and the place of the loading, empty and error texts.
    QStackedWidget *buatBadan(PanelKatalog *panel, QWidget *kartu) {
        badan = new QStackedWidget(kartu);
        kisiItem = std::make_unique<Kisi<KartuItem>>(tinggiKartuItem,
                                                     QStringLiteral("katalog-kisi-item"), badan);
        kisiPaket = std::make_unique<Kisi<KartuPaket>>(tinggiKartuPaket,
                                                       QStringLiteral("katalog-kisi-paket"), badan);
        badan->addWidget(kisiItem->gulir());
        badan->addWidget(kisiPaket->gulir());
        halamanPesan = new QWidget(badan);
        auto *tata = new QVBoxLayout(halamanPesan);
        tata->setContentsMargins(24, 24, 24, 24);
        tata->setSpacing(12);
        tata->addStretch(1);
        pesan =
            label({}, 13, 500, palet().teksRedup, halamanPesan, QStringLiteral("katalog-pesan"));
        pesan->setAlignment(Qt::AlignCenter);
        pesan->setWordWrap(true);
        tata->addWidget(pesan);
        cobaLagi = new QPushButton(QStringLiteral("Coba lagi"), halamanPesan);
        cobaLagi->setObjectName(QStringLiteral("katalog-coba-lagi"));
        cobaLagi->setFocusPolicy(Qt::TabFocus);
        tata->addWidget(cobaLagi, 0, Qt::AlignHCenter);
        tata->addStretch(1);
        badan->addWidget(halamanPesan);
        QObject::connect(cobaLagi, &QPushButton::clicked, panel, [this, panel] {
            tugas::jalankan(tabPaket ? panel->muatPaket() : panel->muatKatalog());
        });
        return badan;
    }

    // The page of packages, or the text in its place.
    Irisan tampilkanPaket(PanelKatalog *panel) {
        const Irisan irisan = iris(daftarPaket.size(), halaman, perHalaman);
        const bool terkunci = layar.notaWo();
        if (galatPaket) {
            tampilPesan(*galatPaket, true);
        } else if (irisan.jumlah > 0) {
            kisiPaket->tampilkan(
                irisan.jumlah,
                [panel](QWidget *induk) {
                    return new KartuPaket(
                        [panel](const PaketKatalog &p) { tugas::jalankan(panel->infoPaket(p)); },
                        [panel](const PaketKatalog &p) { tugas::jalankan(panel->tambahPaket(p)); },
                        induk);
                },
                [&](KartuPaket *k, qsizetype i) {
                    k->atur(daftarPaket[irisan.awal + i], terkunci);
                });
            badan->setCurrentWidget(kisiPaket->gulir());
        } else if (memuatPaket) {
            tampilPesan(QStringLiteral("Memuat…"), false);
        } else if (!teksCari().trimmed().isEmpty()) {
            tampilPesan(QStringLiteral("Tidak ada paket yang cocok dengan “%1”.").arg(teksCari()),
                        false);
        } else {
            tampilPesan(QStringLiteral("Belum ada paket aktif — buat dulu di Data Master › "
                                       "Paket Servis (web)."),
                        false);
        }
        return irisan;
    }

    // The page of catalogue entries with what the bill on screen holds of each, or the
    // text in its place.
    Irisan tampilkanKatalog(PanelKatalog *panel) {
        const QList<ItemKatalog> daftar = katalog();
        const Irisan irisan = iris(daftar.size(), halaman, perHalaman);
        const bool terkunci = layar.notaWo();
        const NotaDraft &nota = layar.draft();
        if (galatKatalog) {
            tampilPesan(*galatKatalog, true);
        } else if (irisan.jumlah > 0) {
            kisiItem->tampilkan(
                irisan.jumlah,
                [panel](QWidget *induk) {
                    return new KartuItem([panel](const ItemKatalog &k) { panel->tambahKeNota(k); },
                                         induk);
                },
                [&](KartuItem *k, qsizetype i) {
                    const ItemKatalog &entri = daftar[irisan.awal + i];
                    k->atur(entri, terkunci ? 0 : nota.qtyDi(entri.nama), terkunci);
                });
            badan->setCurrentWidget(kisiItem->gulir());
        } else if (memuatKatalog) {
            tampilPesan(QStringLiteral("Memuat…"), false);
        } else {
            tampilPesan(QStringLiteral("Tidak ada item yang cocok dengan “%1”.").arg(teksCari()),
                        false);
        }
        return irisan;
    }

    void tampilPesan(const QString &teks, bool galat) {
        pesan->setText(teks);
        aturWarnaTeks(pesan, galat ? palet().galat : palet().teksRedup);
        cobaLagi->setVisible(galat);
        badan->setCurrentWidget(halamanPesan);
    }

    void keAtas() {
        kisiItem->keAtas();
        kisiPaket->keAtas();
    }
};

PanelKatalog::PanelKatalog(KasirDesktop &layar, QWidget *induk)
    : QWidget(induk)
    , isi_(new Isi(layar)) {
    Isi &s = *isi_;
    setObjectName(QStringLiteral("panel-katalog"));
    auto *luar = new QVBoxLayout(this);
    luar->setContentsMargins(0, 0, 0, 0);
    auto *kartu = new Kartu(AppTheme::kartu(radiusPanel), this);
    luar->addWidget(kartu);
    auto *tata = new QVBoxLayout(kartu);
    tata->setContentsMargins(0, 0, 0, 0);
    tata->setSpacing(0);
    tata->addWidget(s.buatKepala(this, kartu));
    tata->addWidget(new Garis(kartu));
    tata->addWidget(s.buatBadan(this, kartu), 1);
    s.footer = new FooterHalaman({.total = 0,
                                  .halaman = 1,
                                  .perHalaman = s.perHalaman,
                                  .pilihanUkuran = pilihanUkuran(),
                                  .label = QStringLiteral("item"),
                                  .jarakSisi = 18},
                                 kartu);
    tata->addWidget(s.footer);
    connect(s.footer, &FooterHalaman::halamanDipilih, this, [this](int h) { pilihHalaman(h); });
    connect(s.footer, &FooterHalaman::ukuranDipilih, this, [this](int n) { pilihUkuran(n); });

    s.tundaCari.setSingleShot(true);
    s.tundaCari.setInterval(jedaCari);
    connect(&s.tundaCari, &QTimer::timeout, this,
            [this] { tugas::jalankan(isi_->tundaUntukPaket ? muatPaket() : muatKatalog()); });
    if (s.cari)
        connect(s.cari, &QLineEdit::textChanged, this,
                [this](const QString &teks) { saatCariBerubah(teks); });
    s.cariTerakhir = s.teksCari();
    connect(&layar, &KasirDesktop::draftDiganti, this, [this] { ikutiDraft(); });
    // Design mode sells from the local stock, which a sale or a return changes.
    if (!s.online)
        stok_state::daftarPart().dengar(this, [this] { segarkan(); });
    ikutiDraft();
}

PanelKatalog::~PanelKatalog() = default;

void PanelKatalog::mulai() {
    if (isi_->tabPaket)
        tugas::jalankan(muatPaket());
    if (!isi_->online)
        return;
    tugas::jalankan(muatKatalog());
    tugas::jalankan(muatKategori());
}

void PanelKatalog::segarkan() {
    Isi &s = *isi_;
    s.segarkanKepala();
    const Irisan irisan = s.tabPaket ? s.tampilkanPaket(this) : s.tampilkanKatalog(this);
    s.footer->atur({.total = static_cast<int>(irisan.total),
                    .halaman = irisan.halaman,
                    .perHalaman = s.perHalaman,
                    .pilihanUkuran = pilihanUkuran(),
                    .label = QStringLiteral("item"),
                    .jarakSisi = 18});
}

void PanelKatalog::saatCariBerubah(const QString &teks) {
    Isi &s = *isi_;
    if (teks == s.cariTerakhir)
        return;
    s.cariTerakhir = teks;
    s.halaman = 1;
    s.keAtas();
    if (s.tabPaket || s.online) {
        s.tundaUntukPaket = s.tabPaket;
        s.tundaCari.start();
    }
    segarkan();
}

void PanelKatalog::ikutiDraft() {
    Isi &s = *isi_;
    QObject::disconnect(s.sambunganDraft);
    s.sambunganDraft = connect(&s.layar.draft(), &NotaDraft::berubah, this, [this] { segarkan(); });
    if (s.tabPaket && s.unitPaket && s.layar.langsung().unit() != *s.unitPaket)
        tugas::jalankan(muatPaket());
    segarkan();
}

void PanelKatalog::gantiJenis(JenisItem jenis) {
    Isi &s = *isi_;
    if (jenis == s.jenis && !s.tabPaket)
        return;
    s.tabPaket = false;
    s.jenis = jenis;
    s.ingatTab();
    s.kategori.reset();
    s.kategoriServer.clear();
    s.halaman = 1;
    s.kepala->mulaiUlangChip();
    s.keAtas();
    segarkan();
    if (!s.online)
        return;
    tugas::jalankan(muatKatalog());
    tugas::jalankan(muatKategori());
}

void PanelKatalog::bukaTabPaket() {
    Isi &s = *isi_;
    if (s.tabPaket)
        return;
    s.tabPaket = true;
    s.ingatTab();
    s.halaman = 1;
    s.kepala->mulaiUlangChip();
    s.keAtas();
    segarkan();
    tugas::jalankan(muatPaket());
}

void PanelKatalog::pilihKategori(std::optional<KategoriKatalog> kategori) {
    Isi &s = *isi_;
    s.kategori = std::move(kategori);
    s.halaman = 1;
    s.keAtas();
    segarkan();
    if (s.online)
        tugas::jalankan(muatKatalog());
}

void PanelKatalog::pilihHalaman(int halaman) {
    isi_->halaman = halaman;
    isi_->keAtas();
    segarkan();
}

void PanelKatalog::pilihUkuran(int ukuran) {
    isi_->perHalaman = ukuran;
    isi_->halaman = 1;
    isi_->keAtas();
    segarkan();
}

void PanelKatalog::tambahKeNota(const ItemKatalog &entri) {
    KasirDesktop &layar = isi_->layar;
    NotaDraft &nota = layar.draft();
    if (layar.tolakUbah(nota))
        return;
    const double sebelum = nota.qtyDi(entri.nama);
    if (nota.tambah(entri)) {
        layar.toast(entri.nama, sebelum > 0 ? QStringLiteral("Jumlah ditambah 1")
                                            : QStringLiteral("Ditambahkan ke nota"));
        return;
    }
    const qint64 ada = tersedia(entri);
    layar.toast(
        QStringLiteral("Stok tidak cukup"),
        entri.stok && ada > 0
            ? QStringLiteral("Sisa stok \"%1\" hanya %2.").arg(entri.nama, format::angka(ada))
            : QStringLiteral("Stok \"%1\" sudah habis.").arg(entri.nama),
        true);
}

QCoro::Task<void> PanelKatalog::muatKatalog() {
    if (!isi_->online || !layanan::adaServer())
        co_return;
    Isi &s = *isi_;
    const int nomor = ++s.nomorKatalog;
    s.memuatKatalog = true;
    s.galatKatalog.reset();
    const JenisItem jenis = s.jenis;
    const QString teks = s.teksCari();
    const JenisUnit unit = s.layar.langsung().unit();
    SaringKatalog saring{.idPelanggan = idPelanggan(s.layar.draft())};
    if (s.kategori)
        saring.kategoriId = s.kategori->id;
    segarkan();

    QPointer<PanelKatalog> diri(this);
    HasilMuat<QList<ItemKatalog>> hasil = co_await muatAtauGalat(
        master_wo_api::cariKatalogApi(*layanan::api(), jenis, teks, unit, saring),
        QStringLiteral("Data katalog tidak dapat dibaca."));
    // A newer request owns the flags; a screen that has gone owns nothing.
    if (!diri || nomor != isi_->nomorKatalog)
        co_return;
    isi_->memuatKatalog = false;
    if (hasil.nilai)
        isi_->hasilKatalog = std::move(*hasil.nilai);
    else
        isi_->galatKatalog = hasil.galat;
    segarkan();
}

QCoro::Task<void> PanelKatalog::muatKategori() {
    if (!isi_->online || !layanan::adaServer())
        co_return;
    const JenisItem jenis = isi_->jenis;
    QPointer<PanelKatalog> diri(this);
    try {
        QList<KategoriKatalog> daftar =
            co_await master_wo_api::muatKategoriKatalogApi(*layanan::api(), jenis);
        if (!diri || isi_->jenis != jenis)
            co_return;
        isi_->kategoriServer = std::move(daftar);
        segarkan();
    } catch (...) {
        // The chips stay as they were.
    }
}

QCoro::Task<void> PanelKatalog::muatPaket() {
    Isi &s = *isi_;
    const int nomor = ++s.nomorPaket;
    s.memuatPaket = true;
    s.galatPaket.reset();
    const QString teks = s.teksCari();
    const JenisUnit unit = s.layar.langsung().unit();
    s.unitPaket = unit;
    segarkan();

    QPointer<PanelKatalog> diri(this);
    HasilMuat<QList<PaketKatalog>> hasil = co_await muatAtauGalat(
        paket_katalog::cariPaket(teks, unit), QStringLiteral("Data paket tidak dapat dibaca."));
    if (!diri || nomor != isi_->nomorPaket)
        co_return;
    isi_->memuatPaket = false;
    if (hasil.nilai)
        isi_->daftarPaket = std::move(*hasil.nilai);
    else
        isi_->galatPaket = hasil.galat;
    segarkan();
}

QCoro::Task<void> PanelKatalog::gantiUnit(JenisUnit unit) {
    KasirDesktop &layar = isi_->layar;
    QPointer<NotaDraft> nota(&layar.langsung());
    if (layar.notaWo() || unit == nota->unit() || layar.tolakUbah(*nota))
        co_return;
    const QList<ItemNota> baris = nota->items();
    const bool adaJasaAtauPaket = std::any_of(baris.cbegin(), baris.cend(), [](const ItemNota &b) {
        return b.jenis == JenisItem::jasa || b.paketId.has_value();
    });
    if (adaJasaAtauPaket) {
        QPointer<PanelKatalog> diri(this);
        const dialog_standar::Pembangun<bool> tanya = [unit](dialog_standar::Penutup<bool> p) {
            return dialog_katalog::buatTanyaUnit(unit, p);
        };
        const std::optional<bool> jawab = co_await dialog_standar::tampilDialog<bool>(this, tanya);
        // The answer was about this bill only.
        if (!diri || !nota || nota != &isi_->layar.langsung() || !jawab.value_or(false))
            co_return;
    }
    nota->setUnit(unit);
    if (isi_->online)
        tugas::jalankan(muatKatalog());
    if (isi_->tabPaket)
        tugas::jalankan(muatPaket());
    segarkan();
}

QCoro::Task<std::optional<DetailPaket>> PanelKatalog::muatDetail(PaketKatalog paket,
                                                                 JenisUnit unit) {
    QPointer<PanelKatalog> diri(this);
    std::optional<DetailPaket> detail;
    QString galat;
    try {
        detail = co_await paket_katalog::muatDetailPaket(paket, unit);
    } catch (const ApiException &e) {
        galat = pesan_galat::teks(e);
    } catch (...) {
        galat = QStringLiteral("Coba lagi.");
    }
    if (diri && !detail)
        isi_->layar.toast(QStringLiteral("Gagal memuat paket"), galat, true);
    co_return detail;
}

QCoro::Task<void> PanelKatalog::infoPaket(PaketKatalog paket) {
    QPointer<PanelKatalog> diri(this);
    const JenisUnit unit = isi_->layar.langsung().unit();
    const std::optional<DetailPaket> detail = co_await muatDetail(paket, unit);
    if (!diri || !detail)
        co_return;
    const bool bisaTambah = !isi_->layar.notaWo();
    const dialog_standar::Pembangun<bool> buat = [d = *detail, unit,
                                                  bisaTambah](dialog_standar::Penutup<bool> p) {
        return dialog_katalog::buatIsiPaket(d, unit, bisaTambah, p);
    };
    const std::optional<bool> tambah = co_await dialog_standar::tampilDialog<bool>(this, buat);
    if (!diri || !tambah.value_or(false))
        co_return;
    co_await tambahPaket(paket);
}

QCoro::Task<void> PanelKatalog::tambahPaket(PaketKatalog paket) {
    QPointer<PanelKatalog> diri(this);
    QPointer<NotaDraft> nota(&isi_->layar.draft());
    const JenisUnit unit = isi_->layar.langsung().unit();
    const std::optional<DetailPaket> detail = co_await muatDetail(paket, unit);
    if (!diri || !detail)
        co_return;
    KasirDesktop &layar = isi_->layar;
    // Priced for a bill that has left the screen or changed its vehicle kind meanwhile.
    if (!nota || nota != &layar.draft() || unit != layar.langsung().unit())
        co_return;
    if (layar.tolakUbah(*nota))
        co_return;
    if (const std::optional<QString> tolak = nota->galatTambahPaket(*detail)) {
        layar.toast(QStringLiteral("Tidak bisa menambah paket"), *tolak, true);
        co_return;
    }
    nota->tambahPaket(*detail);
    QString sub = QStringLiteral("%1 item · %2")
                      .arg(format::angka(detail->komponen.size()), format::rupiah(detail->total));
    if (detail->diAtasNormal)
        sub += QStringLiteral(" (tarif paket di atas harga normal isinya)");
    layar.toast(QStringLiteral("Paket \"%1\" ditambahkan").arg(detail->nama), sub);
}
