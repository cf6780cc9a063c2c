#include "screens/kasir/kasir_katalog.h"

#include "data/mock_kasir.h"
#include "data/nota_draft.h"
#include "data/pesan_galat.h"
#include "data/stok_state.h"
#include "screens/kasir/kasir_desktop.h"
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
#include "widgets/kolam_baris.h"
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

constexpr int lebarKartuMaks = 320;
constexpr int jarakKisi = 10;
constexpr int tinggiKartuItem = 108;
constexpr int tinggiKartuPaket = 132;
constexpr int halamanPaling = 9999;
constexpr std::chrono::milliseconds jedaCari{300};
constexpr int sisiKotak = 38;
constexpr int tinggiTombolKartu = 30;
constexpr qreal radiusPanel = 18;
constexpr qreal radiusKartu = 14;
constexpr int lebarDialogIsi = 460;
constexpr int lebarDialogUnit = 420;

const QList<int> &pilihanUkuran() {
    static const QList<int> pilihan{12, 24, 48};
    return pilihan;
}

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
    p.save();
    const QColor warna = p.pen().color();
    p.setPen(Qt::NoPen);
    p.setBrush(warna);
    p.drawEllipse(QPointF(12, 7.6), 1.2, 1.2);
    p.restore();
}

void gambarMotor(QPainter &p) {
    p.drawEllipse(QPointF(5.5, 16.5), 3.5, 3.5);
    p.drawEllipse(QPointF(18.5, 16.5), 3.5, 3.5);
    p.drawPolyline(QPolygonF(
        {QPointF(5.5, 16.5), QPointF(9, 10.5), QPointF(14.5, 10.5), QPointF(18.5, 16.5)}));
    p.drawLine(QPointF(14.5, 10.5), QPointF(15.8, 6.5));
    p.drawLine(QPointF(14.3, 6.5), QPointF(18, 6.5));
    p.drawLine(QPointF(7.5, 8.3), QPointF(11.5, 8.3));
}

void gambarMobil(QPainter &p) {
    QPainterPath badan(QPointF(4.8, 17));
    badan.lineTo(2.8, 17);
    badan.lineTo(2.8, 12.2);
    badan.lineTo(5.2, 11);
    badan.lineTo(7.6, 6.8);
    badan.lineTo(16.4, 6.8);
    badan.lineTo(18.8, 11);
    badan.lineTo(21.2, 12.2);
    badan.lineTo(21.2, 17);
    badan.lineTo(19.2, 17);
    badan.moveTo(9.2, 17);
    badan.lineTo(14.8, 17);
    p.drawPath(badan);
    p.drawLine(QPointF(5.2, 11), QPointF(18.8, 11));
    p.drawEllipse(QPointF(7, 17), 2.2, 2.2);
    p.drawEllipse(QPointF(17, 17), 2.2, 2.2);
}

// ---- what the cards show ----------------------------------------------------------------

// Units that can still be sold; a part without a stock figure counts as none. Reserved
// units below 0 mean nothing.
qint64 tersedia(const ItemKatalog &k) {
    return k.stok ? std::max<qint64>(*k.stok - std::max<qint64>(k.dipesan, 0), 0) : 0;
}

enum class NadaStok { biasa, terpakai, habis };

struct BarisStok {
    QString teks;
    NadaStok nada;
};

BarisStok barisStok(const ItemKatalog &k) {
    if (k.jenis == JenisItem::jasa)
        return {QStringLiteral("Jasa"), NadaStok::biasa};
    if (!k.stok)
        return {QStringLiteral("Stok belum tercatat"), NadaStok::habis};
    const qint64 stok = *k.stok;
    const qint64 dipesan = std::max<qint64>(k.dipesan, 0);
    const qint64 ada = tersedia(k);
    if (ada > 0 && dipesan >= 1)
        return {QStringLiteral("Stok %1 · fisik %2, %3 terpakai")
                    .arg(format::angka(ada), format::angka(stok), format::angka(dipesan)),
                NadaStok::terpakai};
    if (ada > 0)
        return {QStringLiteral("Stok %1").arg(format::angka(ada)), NadaStok::biasa};
    if (dipesan < 1 || stok < 1)
        return {QStringLiteral("Stok habis"), NadaStok::habis};
    return {QStringLiteral("Dipakai WO/nota lain"), NadaStok::habis};
}

QColor warnaStok(NadaStok nada) {
    switch (nada) {
    case NadaStok::terpakai:
        return palet().peringatan;
    case NadaStok::habis:
        return palet().galat;
    case NadaStok::biasa:
        break;
    }
    return palet().teksRedup;
}

bool bisaTambah(const ItemKatalog &k, double diNota, bool terkunci) {
    if (terkunci || k.harga < 1)
        return false;
    return k.jenis == JenisItem::jasa || diNota < static_cast<double>(tersedia(k));
}

QString teksHarga(qint64 harga) {
    return harga < 1 ? QStringLiteral("Belum ada tarif") : format::rupiah(harga);
}

QString kodeAtauPaket(const QString &kode) {
    return kode.isEmpty() ? QStringLiteral("Paket") : kode;
}

// ---- the sample catalogue of design mode --------------------------------------------------

QList<ItemKatalog> katalogContoh(JenisItem jenis) {
    return jenis == JenisItem::jasa ? mock_kasir::jasaContoh() : mock_kasir::katalogPart();
}

QList<ItemKatalog> saringContoh(JenisItem jenis, const QString &cari,
                                const std::optional<KategoriKatalog> &kategori) {
    const QString dicari = cari.trimmed().toLower();
    QList<ItemKatalog> hasil;
    for (const ItemKatalog &k : katalogContoh(jenis))
        if ((dicari.isEmpty() || k.nama.toLower().contains(dicari)) &&
            (!kategori || k.grup == kategori->nama))
            hasil.append(k);
    return hasil;
}

QList<KategoriKatalog> kategoriContoh(JenisItem jenis) {
    QStringList grup;
    for (const ItemKatalog &k : katalogContoh(jenis))
        if (k.grup && !k.grup->isEmpty() && !grup.contains(*k.grup))
            grup.append(*k.grup);
    std::sort(grup.begin(), grup.end());
    QList<KategoriKatalog> hasil;
    for (const QString &nama : std::as_const(grup))
        hasil.append({.nama = nama});
    return hasil;
}

// ---- paging ---------------------------------------------------------------------------------

struct Irisan {
    qsizetype total = 0; // entries of the whole list
    int halaman = 1;     // the page shown, after clamping
    qsizetype awal = 0;
    qsizetype jumlah = 0;
};

Irisan iris(qsizetype total, int halaman, int perHalaman) {
    const qsizetype jumlahHalaman =
        std::clamp<qsizetype>((total + perHalaman - 1) / perHalaman, 1, halamanPaling);
    const int tampil = static_cast<int>(std::clamp<qsizetype>(halaman, 1, jumlahHalaman));
    const qsizetype awal = qsizetype(tampil - 1) * perHalaman;
    return {total, tampil, awal, std::clamp<qsizetype>(total - awal, 0, perHalaman)};
}

// ---- small painted buttons -----------------------------------------------------------------

// The chips "Semua" and one per category; none without categories.
QList<BarisChip::Isi> chipKategori(const QList<KategoriKatalog> &daftar) {
    if (daftar.isEmpty())
        return {};
    QList<BarisChip::Isi> chip{{QStringLiteral("Semua"), QStringLiteral("katalog-chip-semua")}};
    for (const KategoriKatalog &k : daftar)
        chip.append({k.nama, QStringLiteral("katalog-chip-kategori")});
    return chip;
}

// The chip of `dipilih` among those of `daftar`: "Semua" for none, -1 when not offered.
int indeksKategori(const QList<KategoriKatalog> &daftar,
                   const std::optional<KategoriKatalog> &dipilih) {
    if (!dipilih)
        return 0;
    for (qsizetype i = 0; i < daftar.size(); ++i)
        if (daftar[i].nama == dipilih->nama)
            return int(i) + 1;
    return -1;
}

// A text tab with a red underline when selected.
class TabGaris : public TombolLukis {
public:
    TabGaris(const QString &teks, const QString &nama, QWidget *induk)
        : TombolLukis(induk) {
        setText(teks);
        setObjectName(nama);
        setFont(AppTheme::font(13, 700));
    }

    QSize sizeHint() const override {
        return {fontMetrics().horizontalAdvance(text()) + 2 * sisi, 34};
    }

protected:
    void paintEvent(QPaintEvent *) override {
        const Palet &w = palet();
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(terpilih() ? w.teks : disorot() ? w.teksKedua : w.teksRedup);
        p.setFont(font());
        p.drawText(rect(), Qt::AlignCenter, text());
        if (!terpilih())
            return;
        p.setPen(Qt::NoPen);
        p.setBrush(w.primer);
        p.drawRoundedRect(QRectF(sisi, height() - 3, width() - 2 * sisi, 2.5), 1.25, 1.25);
    }

private:
    static constexpr int sisi = 10;
};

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
        , jumlah_(new kasir_desktop::Lencana({}, Aksen::merah(), this))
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
            inisial_->atur(aksen_, kasir_desktop::inisial(entri.nama));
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
    kasir_desktop::Lencana *jumlah_;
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
        auto *lencana = new kasir_desktop::Lencana(QStringLiteral("Paket"), Aksen::ungu(), this);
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

// A frameless area scrolling `isi` up and down (or sideways only), over the surface it
// lies on: the area fills the background of what it holds unless told not to.
QScrollArea *gulirBening(QWidget *isi, bool mendatar, QWidget *induk) {
    auto *gulir = new QScrollArea(induk);
    // A click on the cards leaves the focus to the screen: its keys keep working.
    gulir->setFocusPolicy(Qt::NoFocus);
    gulir->setFrameShape(QFrame::NoFrame);
    gulir->setWidgetResizable(true);
    gulir->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    if (mendatar)
        gulir->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    gulir->setWidget(isi);
    isi->setAutoFillBackground(false);
    gulir->viewport()->setAutoFillBackground(false);
    return gulir;
}

// Cards of one height in as many columns as fit at most 320 wide, 10 apart both ways;
// hidden cards take no place.
class TataKisi : public QLayout {
public:
    TataKisi(int tinggiKartu, QWidget *induk)
        : QLayout(induk)
        , tinggi_(tinggiKartu) {}
    ~TataKisi() override {
        while (QLayoutItem *item = takeAt(0))
            delete item;
    }

    void addItem(QLayoutItem *item) override { item_.append(item); }
    int count() const override { return static_cast<int>(item_.size()); }
    QLayoutItem *itemAt(int i) const override { return item_.value(i); }
    QLayoutItem *takeAt(int i) override {
        return i >= 0 && i < item_.size() ? item_.takeAt(i) : nullptr;
    }
    Qt::Orientations expandingDirections() const override { return {}; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int lebar) const override { return susun(QRect(0, 0, lebar, 0), false); }
    QSize minimumSize() const override {
        const QMargins m = contentsMargins();
        return {m.left() + m.right(), m.top() + m.bottom()};
    }
    QSize sizeHint() const override {
        const QMargins m = contentsMargins();
        const int lebar = lebarKartuMaks + m.left() + m.right();
        return {lebar, heightForWidth(lebar)};
    }
    void setGeometry(const QRect &r) override {
        QLayout::setGeometry(r);
        susun(r, true);
    }

private:
    // Lays the cards out in `r` (when `pasang`); the height they take.
    int susun(const QRect &r, bool pasang) const {
        const QMargins m = contentsMargins();
        const QRect isi = r.marginsRemoved(m);
        const int kolom = std::max(1, (isi.width() + jarakKisi + lebarKartuMaks + jarakKisi - 1) /
                                          (lebarKartuMaks + jarakKisi));
        const int lebar = std::max(0, (isi.width() - (kolom - 1) * jarakKisi) / kolom);
        int n = 0;
        for (QLayoutItem *item : item_) {
            if (item->isEmpty())
                continue;
            if (pasang)
                item->setGeometry(QRect(isi.x() + (n % kolom) * (lebar + jarakKisi),
                                        isi.y() + (n / kolom) * (tinggi_ + jarakKisi), lebar,
                                        tinggi_));
            ++n;
        }
        const int baris = (n + kolom - 1) / kolom;
        return m.top() + m.bottom() + (baris > 0 ? baris * tinggi_ + (baris - 1) * jarakKisi : 0);
    }

    int tinggi_;
    QList<QLayoutItem *> item_;
};

// A scrolling grid whose cards are kept from build to build: a page shows the first
// cards with new values, so paging and bill changes build no widgets once the cards of
// one page exist.
template <typename T> class Kisi {
public:
    Kisi(int tinggiKartu, const QString &nama, QWidget *induk)
        : kartu_(buatTata(tinggiKartu), KolamBaris<T>::Nama::milikBaris) {
        gulir_ = gulirBening(tata_->parentWidget(), false, induk);
        gulir_->setObjectName(nama);
    }

    QScrollArea *gulir() const { return gulir_; }
    void keAtas() { gulir_->verticalScrollBar()->setValue(0); }

    // Shows `n` cards; `buat` makes one for a parent, `atur` sets card i.
    template <typename Buat, typename Atur> void tampilkan(qsizetype n, Buat buat, Atur atur) {
        kartu_.tampilkan(n, buat, atur);
    }

private:
    TataKisi *buatTata(int tinggiKartu) {
        tata_ = new TataKisi(tinggiKartu, new QWidget);
        tata_->setContentsMargins(16, 14, 16, 14);
        return tata_;
    }

    QScrollArea *gulir_ = nullptr;
    TataKisi *tata_ = nullptr;
    KolamBaris<T> kartu_;
};

// A one-pixel rule across the card.
class Garis : public QWidget {
public:
    explicit Garis(QWidget *induk)
        : QWidget(induk) {
        setFixedHeight(1);
    }

protected:
    void paintEvent(QPaintEvent *) override {
        QPainter(this).fillRect(rect(), palet().garisLembut);
    }
};

// ---- dialogs -------------------------------------------------------------------------------

QPushButton *tombolDialog(const QString &teks, const QString &nama, JenisTombol jenis,
                          QWidget *induk) {
    auto *tombol = new QPushButton(teks, induk);
    tombol->setObjectName(nama);
    AppTheme::aturJenis(tombol, jenis);
    return tombol;
}

QWidget *buatTanyaUnit(JenisUnit unit, dialog_standar::Penutup<bool> penutup) {
    const Palet &w = palet();
    auto *kartu = new dialog_standar::KartuDialog(penutup.induk());
    kartu->setObjectName(QStringLiteral("dialog-ganti-unit"));
    kartu->setFixedWidth(lebarDialogUnit);
    auto *tata = new QVBoxLayout(kartu);
    tata->setContentsMargins(24, 22, 24, 20);
    tata->setSpacing(10);
    tata->addWidget(label(QStringLiteral("Ganti ke %1?").arg(kasir::labelUnit(unit)), 17, 800,
                          w.teks, kartu, QStringLiteral("ganti-unit-judul")));
    QLabel *teks = label(QStringLiteral("Harga jasa berbeda untuk motor dan mobil, jadi jasa dan "
                                        "isi paket yang sudah ada di nota akan dihapus (part "
                                        "biasa tetap)."),
                         13, 400, w.teksKedua, kartu, QStringLiteral("ganti-unit-teks"));
    teks->setWordWrap(true);
    tata->addWidget(teks);
    tata->addSpacing(8);
    auto *tombol = new QHBoxLayout;
    tombol->setSpacing(8);
    tombol->addStretch(1);
    QPushButton *batal = tombolDialog(QStringLiteral("Batal"), QStringLiteral("ganti-unit-batal"),
                                      JenisTombol::garis, kartu);
    QPushButton *ganti = tombolDialog(QStringLiteral("Ganti"), QStringLiteral("ganti-unit-ganti"),
                                      JenisTombol::isi, kartu);
    tombol->addWidget(batal);
    tombol->addWidget(ganti);
    tata->addLayout(tombol);
    QObject::connect(batal, &QPushButton::clicked, kartu, [penutup] { penutup.tutup(false); });
    QObject::connect(ganti, &QPushButton::clicked, kartu, [penutup] { penutup.tutup(true); });
    return kartu;
}

QWidget *barisKomponen(const KomponenPaket &k, QWidget *induk) {
    const Palet &w = palet();
    auto *baris = new QWidget(induk);
    baris->setObjectName(QStringLiteral("isi-paket-baris"));
    auto *tata = new QHBoxLayout(baris);
    tata->setContentsMargins(0, 4, 0, 4);
    tata->setSpacing(10);
    QLabel *nama = label(k.nama + QStringLiteral("  × ") + frt::qtyTeks(k.qty), 13, 500, w.teks,
                         baris, QStringLiteral("isi-paket-nama"));
    nama->setWordWrap(true);
    tata->addWidget(nama, 1);
    if (k.diskon > 0) {
        QLabel *kotor = label(format::rupiah(k.kotor), 12, 500, w.petunjuk, baris,
                              QStringLiteral("isi-paket-kotor"));
        QFont coret = kotor->font();
        coret.setStrikeOut(true);
        kotor->setFont(coret);
        tata->addWidget(kotor, 0, Qt::AlignTop);
    }
    tata->addWidget(
        label(format::rupiah(k.porsi), 13, 800, w.teks, baris, QStringLiteral("isi-paket-porsi")),
        0, Qt::AlignTop);
    return baris;
}

QWidget *buatIsiPaket(const DetailPaket &d, JenisUnit unit, bool bisaTambah,
                      dialog_standar::Penutup<bool> penutup) {
    const Palet &w = palet();
    auto *kartu = new dialog_standar::KartuDialog(penutup.induk());
    kartu->setObjectName(QStringLiteral("dialog-isi-paket"));
    kartu->setFixedWidth(lebarDialogIsi);
    auto *tata = new QVBoxLayout(kartu);
    tata->setContentsMargins(24, 22, 24, 20);
    tata->setSpacing(6);
    QLabel *judul = label(d.nama, 17, 800, w.teks, kartu, QStringLiteral("isi-paket-judul"));
    judul->setWordWrap(true);
    tata->addWidget(judul);
    tata->addWidget(
        label(QStringLiteral("%1 · tarif %2 %3")
                  .arg(kodeAtauPaket(d.kode), kasir::labelUnit(unit), format::rupiah(d.harga)),
              12.5, 500, w.teksRedup, kartu, QStringLiteral("isi-paket-tarif")));
    if (d.catatan && !d.catatan->trimmed().isEmpty()) {
        QLabel *catatan =
            label(*d.catatan, 12.5, 400, w.teksKedua, kartu, QStringLiteral("isi-paket-catatan"));
        catatan->setWordWrap(true);
        tata->addWidget(catatan);
    }
    tata->addSpacing(6);
    tata->addWidget(new Garis(kartu));

    // A long package scrolls inside the dialog instead of pushing the buttons away.
    auto *daftar = new QWidget;
    auto *tataDaftar = new QVBoxLayout(daftar);
    tataDaftar->setContentsMargins(0, 4, 0, 4);
    tataDaftar->setSpacing(0);
    for (const KomponenPaket &k : d.komponen)
        tataDaftar->addWidget(barisKomponen(k, daftar));
    tataDaftar->addStretch(1);
    tata->addWidget(gulirBening(daftar, false, kartu), 1);

    tata->addWidget(new Garis(kartu));
    auto *total = new QHBoxLayout;
    total->addWidget(label(QStringLiteral("Total paket"), 13, 700, w.teksKedua, kartu));
    total->addStretch(1);
    total->addWidget(
        label(format::rupiah(d.total), 16, 800, w.teks, kartu, QStringLiteral("isi-paket-total")));
    tata->addLayout(total);
    if (d.diAtasNormal) {
        QLabel *catatan =
            label(QStringLiteral("Tarif paket di atas harga normal isinya, jadi tanpa potongan."),
                  12, 500, w.peringatan, kartu, QStringLiteral("isi-paket-di-atas-normal"));
        catatan->setWordWrap(true);
        tata->addWidget(catatan);
    }
    tata->addSpacing(10);
    auto *tombol = new QHBoxLayout;
    tombol->setSpacing(8);
    tombol->addStretch(1);
    QPushButton *tutup = tombolDialog(QStringLiteral("Tutup"), QStringLiteral("isi-paket-tutup"),
                                      JenisTombol::garis, kartu);
    tombol->addWidget(tutup);
    QObject::connect(tutup, &QPushButton::clicked, kartu, [penutup] { penutup.tutup(false); });
    if (bisaTambah) {
        QPushButton *tambah =
            tombolDialog(QStringLiteral("Tambah Paket"), QStringLiteral("isi-paket-tambah"),
                         JenisTombol::isi, kartu);
        tombol->addWidget(tambah);
        QObject::connect(tambah, &QPushButton::clicked, kartu, [penutup] { penutup.tutup(true); });
    }
    tata->addLayout(tombol);
    return kartu;
}

std::optional<qint64> idPelanggan(const NotaDraft &nota) {
    return nota.pelanggan() ? nota.pelanggan()->idApi : std::nullopt;
}

} // namespace

// ---- the panel -----------------------------------------------------------------------------

// The catalogue header. The category chips stand between the tabs and the vehicle switch
// while they have room for a few chips there; on a narrow panel they take a row of their
// own under it. The choice follows the header's width only (not where the chips stand),
// so it cannot swing to and fro.
class KepalaKatalog : public QWidget {
public:
    explicit KepalaKatalog(QWidget *induk)
        : QWidget(induk)
        , kolom_(new QVBoxLayout(this))
        , baris_(new QHBoxLayout)
        , bawah_(new QHBoxLayout) {
        kolom_->setContentsMargins(18, 8, 12, 6);
        kolom_->setSpacing(6);
        baris_->setSpacing(4);
        bawah_->setContentsMargins(0, 0, 0, 0);
        kolom_->addLayout(baris_);
        kolom_->addLayout(bawah_);
    }

    QHBoxLayout *baris() const { return baris_; }
    // `chip` stands at `posisi` of the top row while it is wide enough.
    void aturChip(BarisChip *chip, int posisi) {
        chip_ = chip;
        posisi_ = posisi;
        baris_->insertWidget(posisi, chip, 1);
    }

protected:
    void resizeEvent(QResizeEvent *e) override {
        QWidget::resizeEvent(e);
        const QMargins m = kolom_->contentsMargins();
        // The chip row's own hint is of no width: the row's hint is what the rest needs.
        const bool sendiri =
            width() - m.left() - m.right() - baris_->sizeHint().width() < ruangChipMin;
        if (!chip_ || sendiri == (bawah_->indexOf(chip_) >= 0))
            return;
        // On a row of their own the chips start at the left, under the title.
        chip_->aturRataKanan(!sendiri);
        if (sendiri) {
            baris_->removeWidget(chip_);
            baris_->insertStretch(posisi_, 1);
            bawah_->addWidget(chip_, 1);
        } else {
            bawah_->removeWidget(chip_);
            delete baris_->takeAt(posisi_);
            baris_->insertWidget(posisi_, chip_, 1);
        }
    }

private:
    static constexpr int ruangChipMin = 300;

    QVBoxLayout *kolom_;
    QHBoxLayout *baris_;
    QHBoxLayout *bawah_;
    BarisChip *chip_ = nullptr;
    int posisi_ = 0;
};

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

    TabGaris *tabJasa = nullptr;
    TabGaris *tabPart = nullptr;
    TabGaris *tabPaketTombol = nullptr;
    BarisChip *chip = nullptr;
    Putaran *putaran = nullptr;
    SakelarDua *unit = nullptr;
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

    // The title, the tabs, the chips, the progress circle and the Motor/Mobil switch.
    QWidget *buatKepala(PanelKatalog *panel, QWidget *kartu) {
        auto *wadah = new KepalaKatalog(kartu);
        QHBoxLayout *kepala = wadah->baris();
        kepala->addWidget(label(QStringLiteral("Katalog"), 15, 800, palet().teks, kartu));
        kepala->addSpacing(10);
        tabJasa = new TabGaris(QStringLiteral("Jasa"), QStringLiteral("katalog-tab-jasa"), kartu);
        tabPart = new TabGaris(QStringLiteral("Part"), QStringLiteral("katalog-tab-part"), kartu);
        tabPaketTombol =
            new TabGaris(QStringLiteral("Paket"), QStringLiteral("katalog-tab-paket"), kartu);
        for (TabGaris *tab : {tabJasa, tabPart, tabPaketTombol})
            kepala->addWidget(tab);
        QObject::connect(tabJasa, &QAbstractButton::clicked, panel,
                         [panel] { panel->gantiJenis(JenisItem::jasa); });
        QObject::connect(tabPart, &QAbstractButton::clicked, panel,
                         [panel] { panel->gantiJenis(JenisItem::part); });
        QObject::connect(tabPaketTombol, &QAbstractButton::clicked, panel,
                         [panel] { panel->bukaTabPaket(); });
        kepala->addSpacing(8);
        chip = new BarisChip(
            [this, panel](int i) {
                const QList<KategoriKatalog> daftar = daftarKategori();
                panel->pilihKategori(i > 0 && i <= daftar.size()
                                         ? std::optional<KategoriKatalog>(daftar[i - 1])
                                         : std::nullopt);
            },
            QStringLiteral("katalog-chip"), kartu);
        chip->setObjectName(QStringLiteral("katalog-chip"));
        wadah->aturChip(chip, kepala->count());
        kepala->addSpacing(6);
        putaran = new Putaran(18, palet().primer, kartu);
        putaran->setObjectName(QStringLiteral("katalog-memuat"));
        // Coming and going, it must not push the row beside it about.
        QSizePolicy tetap = putaran->sizePolicy();
        tetap.setRetainSizeWhenHidden(true);
        putaran->setSizePolicy(tetap);
        putaran->hide();
        kepala->addWidget(putaran);
        kepala->addSpacing(6);
        const auto segmen = [](JenisUnit u) {
            return SakelarDua::Segmen{kasir::labelUnit(u),
                                      QStringLiteral("katalog-unit-") + kasir::kodeUnit(u),
                                      u == JenisUnit::mobil ? gambarMobil : gambarMotor};
        };
        unit = new SakelarDua(
            segmen(JenisUnit::motor), segmen(JenisUnit::mobil),
            [panel](int i) {
                tugas::jalankan(panel->gantiUnit(i == 0 ? JenisUnit::motor : JenisUnit::mobil));
            },
            kartu);
        unit->setObjectName(QStringLiteral("katalog-unit"));
        kepala->addWidget(unit);
        return wadah;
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

    void segarkanKepala() {
        tabJasa->aturTerpilih(!tabPaket && jenis == JenisItem::jasa);
        tabPart->aturTerpilih(!tabPaket && jenis == JenisItem::part);
        tabPaketTombol->aturTerpilih(tabPaket);
        chip->atur(chipKategori(daftarKategori()), indeksKategori(daftarKategori(), kategori));
        putaran->setVisible(tabPaket ? memuatPaket : memuatKatalog);
        unit->setVisible(!layar.notaWo());
        unit->tampilkan(layar.langsung().unit() == JenisUnit::motor ? 0 : 1);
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
    s.chip->mulaiUlang();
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
    s.chip->mulaiUlang();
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
    ApiKlien *api = layanan::api();
    if (!isi_->online || !api)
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
    HasilMuat<QList<ItemKatalog>> hasil =
        co_await muatAtauGalat(master_wo_api::cariKatalogApi(*api, jenis, teks, unit, saring),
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
    ApiKlien *api = layanan::api();
    if (!isi_->online || !api)
        co_return;
    const JenisItem jenis = isi_->jenis;
    QPointer<PanelKatalog> diri(this);
    try {
        QList<KategoriKatalog> daftar = co_await master_wo_api::muatKategoriKatalogApi(*api, jenis);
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
            return buatTanyaUnit(unit, p);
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
        return buatIsiPaket(d, unit, bisaTambah, p);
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
