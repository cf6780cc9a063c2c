#include "screens/kasir/dialog_kasir.h"

#include "data/api/kasir_api.h"
#include "data/api/sesi.h"
#include "data/contoh/mock_kasir.h"
#include "data/keadaan/nota_draft.h"
#include "screens/bagian_layar.h"
#include "services/layanan.h"
#include "theme/aksen.h"
#include "theme/app_theme.h"
#include "utils/bulat.h"
#include "utils/desimal.h"
#include "utils/diskon_baris.h"
#include "utils/format.h"
#include "utils/frt.h"
#include "utils/nota_hitung.h"
#include "utils/ribuan.h"
#include "utils/tugas.h"
#include "widgets/dialog_standar.h"
#include "widgets/ikon_garis.h"
#include "widgets/kolom_angka.h"
#include "widgets/rakit.h"
#include "widgets/tata_alir.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QScrollBar>
#include <QShowEvent>
#include <QStyleOptionFrame>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <utility>

namespace dialog_kasir {
namespace {

using dialog_standar::Penutup;

const QString izinUbahKasir = QStringLiteral("kasir.update");

// ---- the bill discount's permission rule ---------------------------------------------------

// The base a bill discount of scope `cakupan` is taken from: the subtotals after the line
// discounts, before any bill-level discount.
qint64 basisCakupan(const NotaDraft &nota, CakupanDiskon cakupan) {
    const TotalNota dasar =
        nota_hitung::hitungNota(nota.items(), mock_kasir::pajakPersen(),
                                nota.pelanggan() ? nota.pelanggan()->diskonPersen : 0);
    switch (cakupan) {
    case CakupanDiskon::jasa:
        return dasar.subtotalJasa;
    case CakupanDiskon::part:
        return dasar.subtotalPart;
    case CakupanDiskon::semua:
        break;
    }
    return dasar.subtotalJasa + dasar.subtotalPart;
}

// The cut of a bill discount on `basis`; a percentage above 100 counts as 100.
qint64 potonganDiskon(ModeDiskon mode, qint64 nilai, qint64 basis) {
    const qint64 n = std::max<qint64>(nilai, 0);
    return mode == ModeDiskon::persen ? bulat::kaliBagiBulat(basis, std::min<qint64>(n, 100), 100)
                                      : std::min(n, basis);
}

// Above a tenth of its base a bill discount needs the right to change the cashier's prices.
std::optional<QString> galatIzin(qint64 basis, qint64 potongan) {
    if (sesi::bisaIzin(izinUbahKasir) || potongan <= bulat::kaliBagiBulat(basis, 10, 100))
        return std::nullopt;
    return QStringLiteral("Diskon di atas 10% hanya untuk akun dengan izin Ubah Kasir. Minta "
                          "persetujuan atasan.");
}

// ---- small pieces --------------------------------------------------------------------------

using rakit::tombol;

// A field with its label above and its error text below (hidden while there is none).
struct Isian {
    QWidget *kotak;
    QLabel *label; // null when the field has none
    KolomAngka *kolom;
    QLabel *galat;
};

Isian buatIsian(const QString &label, const QString &nama, qreal ukuran, int bobot,
                QWidget *induk) {
    const Palet &w = AppTheme::terpasang().warna;
    auto *kotak = new QWidget(induk);
    auto *tata = new QVBoxLayout(kotak);
    tata->setContentsMargins(0, 0, 0, 0);
    tata->setSpacing(6);
    auto *kolom = new KolomAngka(ukuran, bobot, kotak);
    kolom->setObjectName(nama);
    QLabel *judulKolom = nullptr;
    if (!label.isEmpty()) {
        judulKolom =
            rakit::label(label, 12.5, 600, w.teksKedua, kotak, QStringLiteral("label-") + nama);
        judulKolom->setBuddy(kolom);
        tata->addWidget(judulKolom);
    }
    tata->addWidget(kolom);
    auto *galat = rakit::label(QString(), 12, 600, w.galat, kotak, QStringLiteral("galat-") + nama);
    galat->setWordWrap(true);
    galat->hide();
    tata->addWidget(galat);
    return {kotak, judulKolom, kolom, galat};
}

// The middle of a dialog: as tall as its content, scrolling only when the window is too low
// to give it that much.
class GulirIsi : public QScrollArea {
public:
    GulirIsi(QWidget *isi, QWidget *induk)
        : QScrollArea(induk) {
        setObjectName(QStringLiteral("gulir-isi"));
        // A click on a chip must leave the focus in the dialog's field.
        setFocusPolicy(Qt::NoFocus);
        setFrameShape(QFrame::NoFrame);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setWidgetResizable(true);
        setWidget(isi);
        viewport()->setAutoFillBackground(false);
        isi->setAutoFillBackground(false);
        isi->installEventFilter(this);
        // While the scroll bar shows, the fields keep a gap to it.
        connect(verticalScrollBar(), &QScrollBar::rangeChanged, this, [isi](int, int maks) {
            QMargins m = isi->contentsMargins();
            m.setRight(maks > 0 ? jarakBatang : 0);
            if (m != isi->contentsMargins())
                isi->setContentsMargins(m);
        });
    }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int lebar) const override {
        const QWidget *isi = widget();
        return (isi->hasHeightForWidth() ? isi->heightForWidth(lebar) : isi->sizeHint().height()) +
               2 * frameWidth();
    }
    QSize sizeHint() const override {
        const int lebar = widget()->sizeHint().width();
        return {lebar, heightForWidth(lebar)};
    }
    QSize minimumSizeHint() const override { return {0, 0}; }

protected:
    static constexpr int jarakBatang = 10;

    // Content that grows or shrinks (an error text) changes the height the dialog wants.
    bool eventFilter(QObject *o, QEvent *e) override {
        if (o == widget() && e->type() == QEvent::LayoutRequest)
            updateGeometry();
        return QScrollArea::eventFilter(o, e);
    }
};

// The card of the cashier's dialogs: `lebar` wide at most, as tall as its content at that
// width.
class KartuKasir : public dialog_standar::KartuLebar {
public:
    KartuKasir(int lebar, const QString &nama, QWidget *induk)
        : dialog_standar::KartuLebar(lebar, induk) {
        setObjectName(nama);
    }

protected:
    static constexpr int tepi = 24;

    QVBoxLayout *tataUtama() {
        auto *tata = new QVBoxLayout(this);
        tata->setContentsMargins(tepi, tepi - 4, tepi, tepi);
        tata->setSpacing(0);
        return tata;
    }
};

QVBoxLayout *kolomIsi(QWidget *isi, int jarak) {
    auto *tata = new QVBoxLayout(isi);
    tata->setContentsMargins(0, 0, 0, 0);
    tata->setSpacing(jarak);
    return tata;
}

// A row of a label at the left and its value at the right.
QHBoxLayout *barisNilai(QLabel *label, QLabel *nilai) {
    auto *baris = new QHBoxLayout;
    baris->setContentsMargins(0, 0, 0, 0);
    baris->addWidget(label, 1);
    nilai->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    baris->addWidget(nilai);
    return baris;
}

// A row of choice chips, one per value, of which the dialog marks the one in force.
template <typename T> class DeretChip {
public:
    struct Pilihan {
        T nilai;
        QString label;
        QString nama; // the chip's object name
        const Aksen *aksen;
    };

    // The chips, left-aligned in a row; `pilih` runs with the value of the chip tapped.
    QHBoxLayout *bangun(const QList<Pilihan> &pilihan, QWidget *induk,
                        const std::function<void(T)> &pilih) {
        auto *baris = new QHBoxLayout;
        baris->setSpacing(8);
        for (const Pilihan &p : pilihan) {
            auto *chip = new PilihChip(p.label, false, *p.aksen, induk);
            chip->setObjectName(p.nama);
            QObject::connect(chip, &QAbstractButton::clicked, induk,
                             [pilih, nilai = p.nilai] { pilih(nilai); });
            chip_.append({p.nilai, chip});
            baris->addWidget(chip);
        }
        baris->addStretch(1);
        return baris;
    }

    void tandai(T nilai) const {
        for (const auto &[n, chip] : chip_)
            chip->aturDipilih(n == nilai);
    }

    PilihChip *terakhir() const { return chip_.last().second; }

private:
    QList<std::pair<T, PilihChip *>> chip_;
};

// ---- "Diskon Manual" -----------------------------------------------------------------------

const QStringList &alasanDesain() {
    static const QStringList label{QStringLiteral("Pelanggan setia"),
                                   QStringLiteral("Kompensasi keterlambatan"),
                                   QStringLiteral("Promo bengkel")};
    return label;
}

class DialogDiskon : public KartuKasir {
public:
    DialogDiskon(NotaDraft *nota, Penutup<bool> penutup)
        : KartuKasir(480, QStringLiteral("dialog-diskon"), penutup.induk())
        , nota_(nota)
        , penutup_(std::move(penutup))
        , validatorPersen_(new QRegularExpressionValidator(
              QRegularExpression(QStringLiteral("[0-9]{0,3}")), this)) {
        bawaDiskonAda();
        bangun();
        aturKolomMode();
        if (const auto ada = nota_->diskonManual(); ada && !ada->kodeVoucher)
            nilai_->setText(ada->mode == ModeDiskon::rupiah ? format::angka(ada->nilai)
                                                            : QString::number(ada->nilai));
        bangunAlasan();
        segarkan();
        connect(nilai_, &QLineEdit::textChanged, this, [this] { segarkan(); });
        connect(nilai_, &QLineEdit::returnPressed, this, [this] { terapkan(); });
        connect(nota, &NotaDraft::berubah, this, [this] { segarkan(); });
        connect(nota, &QObject::destroyed, this, [p = penutup_] { p.batal(); });
        nilai_->setFocus();
        if (layanan::adaServer())
            tugas::jalankan(muatAlasan());
    }

private:
    // A manual discount already on the bill is shown for editing; a voucher is not.
    void bawaDiskonAda() {
        const auto &ada = nota_->diskonManual();
        if (!ada || ada->kodeVoucher)
            return;
        mode_ = ada->mode;
        cakupan_ = ada->cakupan;
        alasan_ = ada->labelAlasan;
    }

    void bangun() {
        const Palet &w = AppTheme::terpasang().warna;
        auto *tata = tataUtama();
        tata->addWidget(judul(
            QStringLiteral("Diskon Manual"), std::nullopt, [p = penutup_] { p.batal(); }, this));
        tata->addSpacing(16);

        auto *isi = new QWidget;
        auto *kolom = kolomIsi(isi, 0);
        kolom->addLayout(chipMode_.bangun({{ModeDiskon::persen, QStringLiteral("Persen"),
                                            QStringLiteral("mode-persen"), &Aksen::jingga()},
                                           {ModeDiskon::rupiah, QStringLiteral("Nominal"),
                                            QStringLiteral("mode-nominal"), &Aksen::jingga()}},
                                          isi, [this](ModeDiskon mode) { pilihMode(mode); }));
        kolom->addSpacing(12);

        nilai_ = new KolomAngka(24, 800, isi);
        nilai_->setObjectName(QStringLiteral("nilai"));
        kolom->addWidget(nilai_);
        kolom->addSpacing(18);

        kolom->addWidget(
            rakit::label(QStringLiteral("Berlaku untuk"), 12.5, 700, w.teksKedua, isi));
        kolom->addSpacing(8);
        const Aksen *biru = &Aksen::biru();
        kolom->addLayout(
            chipCakupan_.bangun({{CakupanDiskon::semua, QStringLiteral("Semua item"),
                                  QStringLiteral("cakupan-all"), biru},
                                 {CakupanDiskon::jasa, QStringLiteral("Jasa saja"),
                                  QStringLiteral("cakupan-jasa"), biru},
                                 {CakupanDiskon::part, QStringLiteral("Sparepart saja"),
                                  QStringLiteral("cakupan-part"), biru}},
                                isi, [this](CakupanDiskon c) {
                                    cakupan_ = c;
                                    segarkan();
                                }));
        kolom->addSpacing(18);

        kolom->addWidget(
            rakit::label(QStringLiteral("Alasan (wajib)"), 12.5, 700, w.teksKedua, isi));
        kolom->addSpacing(8);
        tataAlasan_ = new TataAlir(nullptr, 8);
        kolom->addLayout(tataAlasan_);
        catatanAlasan_ =
            rakit::label(QStringLiteral("Belum ada alasan diskon. Tambahkan lewat Data "
                                        "Master \u2192 Alasan Diskon (web)."),
                         12.5, 600, w.peringatan, isi, QStringLiteral("catatan-alasan"));
        catatanAlasan_->setWordWrap(true);
        kolom->addWidget(catatanAlasan_);
        kolom->addSpacing(18);

        auto *kotak = new bagian_layar::Kotak(w.latarHalaman, w.garisHalus, isi);
        auto *barisPotongan = new QHBoxLayout(kotak);
        barisPotongan->setContentsMargins(16, 12, 16, 12);
        potongan_ = rakit::label(QString(), 17, 800, w.teks, kotak, QStringLiteral("potongan"));
        barisPotongan->addLayout(barisNilai(
            rakit::label(QStringLiteral("Potongan"), 13, 600, w.teksKedua, kotak), potongan_));
        kolom->addWidget(kotak);

        galatIzin_ = rakit::label(QString(), 12.5, 600, w.galat, isi, QStringLiteral("galat-izin"));
        galatIzin_->setWordWrap(true);
        galatIzin_->setContentsMargins(0, 10, 0, 0);
        kolom->addWidget(galatIzin_);
        tata->addWidget(new GulirIsi(isi, this), 1);
        tata->addSpacing(20);

        auto *tombolBaris = new QHBoxLayout;
        tombolBaris->setSpacing(8);
        hapus_ = tombol(QStringLiteral("Hapus Diskon"), JenisTombol::garis,
                        QStringLiteral("hapus-diskon"), this);
        connect(hapus_, &QPushButton::clicked, this, [this] { hapusDiskon(); });
        tombolBaris->addWidget(hapus_);
        tombolBaris->addStretch(1);
        auto *batal =
            tombol(QStringLiteral("Batal"), JenisTombol::garis, QStringLiteral("batal"), this);
        connect(batal, &QPushButton::clicked, this, [p = penutup_] { p.batal(); });
        tombolBaris->addWidget(batal);
        terapkan_ = tombol(QStringLiteral("Terapkan Diskon"), JenisTombol::isi,
                           QStringLiteral("terapkan"), this);
        connect(terapkan_, &QPushButton::clicked, this, [this] { terapkan(); });
        tombolBaris->addWidget(terapkan_);
        tata->addLayout(tombolBaris);
    }

    // The labels offered: the fixed three in design mode, the server's once loaded.
    std::optional<QStringList> daftarAlasan() const {
        if (!layanan::adaServer())
            return alasanDesain();
        if (!petaAlasan_)
            return std::nullopt;
        QStringList label;
        for (const AlasanDiskon &a : *petaAlasan_)
            label.append(a.label);
        return label;
    }

    void bangunAlasan() {
        qDeleteAll(chipAlasan_);
        chipAlasan_.clear();
        const QStringList label = daftarAlasan().value_or(QStringList());
        QWidget *isi = catatanAlasan_->parentWidget();
        // Tab reaches the reasons between the scopes and the buttons, though they come later.
        QWidget *sebelum = chipCakupan_.terakhir();
        for (const QString &l : label) {
            auto *chip = new PilihChip(l, false, Aksen::ungu(), isi);
            chip->setObjectName(QStringLiteral("alasan"));
            connect(chip, &QAbstractButton::clicked, this, [this, l] {
                alasan_ = l;
                segarkan();
            });
            tataAlasan_->addWidget(chip);
            // Shown now, not at the layout's next turn, so Tab reaches it at once.
            chip->show();
            chipAlasan_.append(chip);
            sebelum = rakit::tabSetelah(sebelum, {chip});
        }
        catatanAlasan_->setVisible(label.isEmpty());
    }

    QCoro::Task<void> muatAlasan() {
        QPointer<DialogDiskon> diri(this);
        try {
            const QList<AlasanDiskon> hasil =
                co_await kasir_api::muatAlasanDiskonApi(*layanan::api());
            if (!diri || !diri->penutup_.terbuka())
                co_return;
            diri->petaAlasan_ = hasil;
            diri->bangunAlasan();
            diri->segarkan();
        } catch (...) {
            // No reasons then: the note says where they are defined.
        }
    }

    void pilihMode(ModeDiskon mode) {
        mode_ = mode;
        aturKolomMode();
        segarkan();
    }

    void aturKolomMode() {
        nilai_->clear();
        if (mode_ == ModeDiskon::rupiah) {
            nilai_->setValidator(ribuan::RibuanFormatter::instans());
            nilai_->aturHiasan(QStringLiteral("Rp "), QString());
        } else {
            nilai_->setValidator(validatorPersen_);
            nilai_->aturHiasan(QString(), QStringLiteral("%"));
        }
    }

    qint64 angka() const {
        if (mode_ == ModeDiskon::rupiah)
            return std::max<qint64>(ribuan::bacaRibuan(nilai_->text()).value_or(0), 0);
        bool ok = false;
        const qint64 n = nilai_->text().toLongLong(&ok);
        return ok ? std::max<qint64>(n, 0) : 0;
    }

    std::optional<qint64> idAlasan() const {
        if (!alasan_ || !petaAlasan_)
            return std::nullopt;
        for (const AlasanDiskon &a : *petaAlasan_)
            if (a.label == *alasan_)
                return a.id;
        return std::nullopt;
    }

    DiskonManual rancangan() const {
        const qint64 n = angka();
        return {.mode = mode_,
                .nilai = mode_ == ModeDiskon::persen ? std::min<qint64>(n, 100) : n,
                .cakupan = cakupan_,
                .labelAlasan = alasan_,
                .idAlasan = idAlasan()};
    }

    // Whether the discount may be applied, with the cut and the refusal shown for it.
    struct Keadaan {
        qint64 potongan;
        std::optional<QString> galat;
        bool bisa;
    };
    Keadaan keadaan() const {
        const qint64 basis = basisCakupan(*nota_, cakupan_);
        const qint64 potongan = potonganDiskon(mode_, angka(), basis);
        std::optional<QString> galat =
            mode_ == ModeDiskon::rupiah ? ribuan::galatRibuan(nilai_->text()) : std::nullopt;
        if (!galat)
            galat = galatIzin(basis, potongan);
        return {potongan, galat, angka() > 0 && alasan_ && !galat && !nota_->items().isEmpty()};
    }

    void segarkan() {
        if (!nota_)
            return;
        const Keadaan k = keadaan();
        chipMode_.tandai(mode_);
        chipCakupan_.tandai(cakupan_);
        for (PilihChip *chip : std::as_const(chipAlasan_))
            chip->aturDipilih(alasan_ == chip->text());
        potongan_->setText(format::rupiah(k.potongan));
        rakit::tampilkanGalat(galatIzin_, k.galat);
        hapus_->setVisible(nota_->diskonManual().has_value());
        terapkan_->setEnabled(k.bisa);
    }

    void terapkan() {
        if (!nota_ || !keadaan().bisa)
            return;
        nota_->setDiskon(rancangan());
        penutup_.tutup(true);
    }

    void hapusDiskon() {
        if (nota_)
            nota_->setDiskon(std::nullopt);
        penutup_.tutup(true);
    }

    QPointer<NotaDraft> nota_;
    Penutup<bool> penutup_;
    QValidator *validatorPersen_;
    ModeDiskon mode_ = ModeDiskon::persen;
    CakupanDiskon cakupan_ = CakupanDiskon::semua;
    std::optional<QString> alasan_;
    std::optional<QList<AlasanDiskon>> petaAlasan_;

    KolomAngka *nilai_ = nullptr;
    DeretChip<ModeDiskon> chipMode_;
    DeretChip<CakupanDiskon> chipCakupan_;
    QList<PilihChip *> chipAlasan_;
    TataAlir *tataAlasan_ = nullptr;
    QLabel *catatanAlasan_ = nullptr;
    QLabel *potongan_ = nullptr;
    QLabel *galatIzin_ = nullptr;
    QPushButton *hapus_ = nullptr;
    QPushButton *terapkan_ = nullptr;
};

// ---- "Diskon item" -------------------------------------------------------------------------

struct HasilDiskonBaris {
    std::optional<ModeDiskon> mode;
    double nilai = 0;
};

// The value of a line discount as the field shows it again: dot-grouped rupiah, or the
// percentage with a decimal point when it has decimals.
QString teksNilaiBaris(const ItemNota &baris) {
    if (baris.mode == ModeDiskon::rupiah)
        return format::angka(bulat::bulat(baris.nilai));
    return format::persenTeks(baris.nilai);
}

class DialogDiskonBaris : public KartuKasir {
public:
    DialogDiskonBaris(ItemNota baris, Penutup<HasilDiskonBaris> penutup)
        : KartuKasir(420, QStringLiteral("dialog-diskon-baris"), penutup.induk())
        , baris_(std::move(baris))
        , penutup_(std::move(penutup))
        , kotor_(frt::totalBaris(baris_.harga, baris_.qty))
        , mode_(baris_.mode.value_or(ModeDiskon::persen))
        , ada_(baris_.mode && baris_.diskon() >= 1)
        , validatorPersen_(new QRegularExpressionValidator(
              QRegularExpression(QStringLiteral("[0-9.,]*")), this)) {
        bangun();
        aturKolomMode();
        if (ada_)
            isian_.kolom->setText(teksNilaiBaris(baris_));
        segarkan();
        connect(isian_.kolom, &QLineEdit::textChanged, this, [this] { segarkan(); });
        connect(isian_.kolom, &QLineEdit::returnPressed, this, [this] { terapkan(); });
        isian_.kolom->setFocus();
    }

private:
    void bangun() {
        const Palet &w = AppTheme::terpasang().warna;
        auto *tata = tataUtama();
        tata->addWidget(judul(
            QStringLiteral("Diskon item"), baris_.nama, [p = penutup_] { p.batal(); }, this));
        tata->addSpacing(16);
        tata->addLayout(
            barisNilai(rakit::label(QStringLiteral("Nilai baris"), 13, 500, w.teksKedua, this),
                       rakit::label(format::rupiah(kotor_), 14, 800, w.teks, this,
                                    QStringLiteral("nilai-baris"))));
        tata->addSpacing(14);

        tata->addLayout(chipMode_.bangun({{ModeDiskon::persen, QStringLiteral("Persen"),
                                           QStringLiteral("mode-persen"), &Aksen::jingga()},
                                          {ModeDiskon::rupiah, QStringLiteral("Rupiah"),
                                           QStringLiteral("mode-rupiah"), &Aksen::jingga()}},
                                         this, [this](ModeDiskon mode) {
                                             mode_ = mode;
                                             aturKolomMode();
                                             segarkan();
                                         }));
        tata->addSpacing(12);

        isian_ = buatIsian(QString(), QStringLiteral("nilai"), 22, 800, this);
        tata->addWidget(isian_.kotak);
        tata->addSpacing(14);

        potongan_ = rakit::label(QString(), 13.5, 700, w.sukses, this, QStringLiteral("potongan"));
        tata->addLayout(barisNilai(
            rakit::label(QStringLiteral("Potongan"), 13, 500, w.teksKedua, this), potongan_));
        tata->addSpacing(6);
        setelah_ = rakit::label(QString(), 14, 800, w.teks, this, QStringLiteral("nilai-setelah"));
        tata->addLayout(barisNilai(
            rakit::label(QStringLiteral("Nilai setelah diskon"), 13, 500, w.teksKedua, this),
            setelah_));
        tata->addSpacing(22);

        auto *tombolBaris = new QHBoxLayout;
        tombolBaris->setSpacing(8);
        if (ada_) {
            auto *hapus =
                tombol(QStringLiteral("Hapus"), JenisTombol::garis, QStringLiteral("hapus"), this);
            connect(hapus, &QPushButton::clicked, this, [p = penutup_] {
                p.tutup({std::nullopt, 0});
            });
            tombolBaris->addWidget(hapus);
        }
        tombolBaris->addStretch(1);
        auto *batal =
            tombol(QStringLiteral("Batal"), JenisTombol::garis, QStringLiteral("batal"), this);
        connect(batal, &QPushButton::clicked, this, [p = penutup_] { p.batal(); });
        tombolBaris->addWidget(batal);
        terapkan_ =
            tombol(QStringLiteral("Terapkan"), JenisTombol::isi, QStringLiteral("terapkan"), this);
        connect(terapkan_, &QPushButton::clicked, this, [this] { terapkan(); });
        tombolBaris->addWidget(terapkan_);
        tata->addLayout(tombolBaris);
    }

    bool persen() const { return mode_ == ModeDiskon::persen; }

    // Every switch empties the field, so that a percentage is never read as rupiah.
    void aturKolomMode() {
        KolomAngka *k = isian_.kolom;
        k->clear();
        if (persen()) {
            k->setValidator(validatorPersen_);
            k->aturHiasan(QString(), QStringLiteral("%"));
        } else {
            k->setValidator(ribuan::RibuanFormatter::instans());
            k->aturHiasan(QStringLiteral("Rp "), QString());
        }
    }

    // None while the percent typed cannot be read; an empty field is no discount.
    std::optional<double> angka() const {
        const QString teks = isian_.kolom->text();
        if (!persen())
            return static_cast<double>(std::max<qint64>(ribuan::bacaRibuan(teks).value_or(0), 0));
        return desimal::nilaiAtau(teks, 0);
    }

    std::optional<QString> galat() const {
        if (!persen())
            if (const auto pecahan = ribuan::galatRibuan(isian_.kolom->text()))
                return pecahan;
        const std::optional<double> n = angka();
        if (!n)
            return desimal::teksTakTerbaca;
        return diskon_baris::galatDiskonBaris(
            sesi::bisaIzin(izinUbahKasir), kotor_, persen(),
            baris_.grosirOtomatis ? std::optional<double>(baris_.nilai) : std::nullopt,
            baris_.rupiahBebas(), *n);
    }

    void segarkan() {
        chipMode_.tandai(mode_);
        const qint64 potongan =
            diskon_baris::hitungDiskonBaris(kotor_, persen(), angka().value_or(0));
        potongan_->setText(QStringLiteral("\u2212 ") + format::rupiah(potongan));
        setelah_->setText(format::rupiah(kotor_ - potongan));
        const auto g = galat();
        rakit::tampilkanGalat(isian_.galat, g);
        terapkan_->setEnabled(!g);
    }

    void terapkan() {
        if (galat())
            return;
        const double n = *angka();
        penutup_.tutup({n > 0 ? std::optional<ModeDiskon>(mode_) : std::nullopt, n});
    }

    ItemNota baris_;
    Penutup<HasilDiskonBaris> penutup_;
    qint64 kotor_;
    ModeDiskon mode_;
    bool ada_;
    QValidator *validatorPersen_;
    Isian isian_{};
    DeretChip<ModeDiskon> chipMode_;
    QLabel *potongan_ = nullptr;
    QLabel *setelah_ = nullptr;
    QPushButton *terapkan_ = nullptr;
};

// ---- "Item Manual" -------------------------------------------------------------------------

// A part quantity: a whole number from 1 to 999, spaces around it allowed.
std::optional<double> qtyPart(const QString &teks) {
    bool ok = false;
    const qint64 n = teks.trimmed().toLongLong(&ok);
    if (!ok || n < 1 || n > 999)
        return std::nullopt;
    return static_cast<double>(n);
}

class DialogItemManual : public KartuKasir {
public:
    DialogItemManual(NotaDraft *nota, Penutup<bool> penutup)
        : KartuKasir(440, QStringLiteral("dialog-item-manual"), penutup.induk())
        , nota_(nota)
        , penutup_(std::move(penutup)) {
        bangun();
        segarkan();
        const std::initializer_list<QLineEdit *> kolom{nama_, harga_.kolom, qty_.kolom};
        for (QLineEdit *k : kolom)
            connect(k, &QLineEdit::textChanged, this, [this] { segarkan(); });
        connect(qty_.kolom, &QLineEdit::returnPressed, this, [this] { tambah(); });
        connect(nota, &QObject::destroyed, this, [p = penutup_] { p.batal(); });
        nama_->setFocus();
    }

private:
    void bangun() {
        const Palet &w = AppTheme::terpasang().warna;
        auto *tata = tataUtama();
        tata->addWidget(judul(
            QStringLiteral("Item Manual"),
            QStringLiteral("Jasa/part yang tidak ada di katalog \u2014 tanpa stok & HPP."),
            [p = penutup_] { p.batal(); }, this));
        tata->addSpacing(16);

        auto *isi = new QWidget;
        auto *kolom = kolomIsi(isi, 0);
        kolom->addLayout(chipJenis_.bangun({{JenisItem::jasa, QStringLiteral("Jasa"),
                                             QStringLiteral("jenis-jasa"), &Aksen::jingga()},
                                            {JenisItem::part, QStringLiteral("Part"),
                                             QStringLiteral("jenis-part"), &Aksen::hijau()}},
                                           isi, [this](JenisItem jenis) {
                                               jenis_ = jenis;
                                               qty_.kolom->setText(QStringLiteral("1"));
                                               segarkan();
                                           }));
        kolom->addSpacing(16);

        auto *labelNama = rakit::label(QStringLiteral("Nama item"), 12.5, 600, w.teksKedua, isi,
                                       QStringLiteral("label-nama"));
        kolom->addWidget(labelNama);
        kolom->addSpacing(6);
        nama_ = new QLineEdit(isi);
        nama_->setObjectName(QStringLiteral("nama"));
        nama_->setMaxLength(150);
        nama_->setFont(AppTheme::font(14));
        labelNama->setBuddy(nama_);
        kolom->addWidget(nama_);
        kolom->addSpacing(14);

        auto *barisAngka = new QHBoxLayout;
        barisAngka->setSpacing(12);
        harga_ = buatIsian(QStringLiteral("Tarif per FRT"), QStringLiteral("harga"), 14, 600, isi);
        harga_.kolom->setValidator(ribuan::RibuanFormatter::instans());
        harga_.kolom->aturHiasan(QStringLiteral("Rp "), QString());
        harga_.kolom->setPlaceholderText(QString());
        qty_ = buatIsian(QStringLiteral("Jumlah (FRT)"), QStringLiteral("qty"), 14, 600, isi);
        qty_.kolom->setText(QStringLiteral("1"));
        qty_.kolom->setPlaceholderText(QString());
        barisAngka->addWidget(harga_.kotak, 3, Qt::AlignTop);
        barisAngka->addWidget(qty_.kotak, 2, Qt::AlignTop);
        kolom->addLayout(barisAngka);
        tata->addWidget(new GulirIsi(isi, this), 1);
        tata->addSpacing(16);

        nilaiBaris_ =
            rakit::label(QString(), 13.5, 700, w.teks, this, QStringLiteral("nilai-baris"));
        nilaiBaris_->setContentsMargins(0, 0, 0, 12);
        tata->addWidget(nilaiBaris_);

        auto *tombolBaris = new QHBoxLayout;
        tombolBaris->setSpacing(8);
        tombolBaris->addStretch(1);
        auto *batal =
            tombol(QStringLiteral("Batal"), JenisTombol::garis, QStringLiteral("batal"), this);
        connect(batal, &QPushButton::clicked, this, [p = penutup_] { p.batal(); });
        tombolBaris->addWidget(batal);
        tambah_ = tombol(QStringLiteral("Tambah ke Nota"), JenisTombol::isi,
                         QStringLiteral("tambah"), this);
        connect(tambah_, &QPushButton::clicked, this, [this] { tambah(); });
        tombolBaris->addWidget(tambah_);
        tata->addLayout(tombolBaris);
    }

    bool jasa() const { return jenis_ == JenisItem::jasa; }
    qint64 hargaAngka() const { return ribuan::bacaRibuan(harga_.kolom->text()).value_or(0); }
    std::optional<double> qtyAngka() const {
        const QString teks = qty_.kolom->text();
        return jasa() ? frt::parseFrt(teks) : qtyPart(teks);
    }
    bool bisa() const {
        return !nama_->text().trimmed().isEmpty() && hargaAngka() > 0 && qtyAngka().has_value();
    }

    void segarkan() {
        chipJenis_.tandai(jenis_);
        const QString labelHarga =
            jasa() ? QStringLiteral("Tarif per FRT") : QStringLiteral("Harga satuan");
        const QString labelQty = jasa() ? QStringLiteral("Jumlah (FRT)") : QStringLiteral("Jumlah");
        harga_.label->setText(labelHarga);
        qty_.label->setText(labelQty);
        rakit::tampilkanGalat(harga_.galat, ribuan::galatRibuan(harga_.kolom->text()));
        const auto qty = qtyAngka();
        // A flat-rate text that cannot be read says how to write it.
        const auto galat = jasa() ? desimal::baca(qty_.kolom->text()).galat : std::nullopt;
        rakit::tampilkanGalat(qty_.galat,
                              qty ? std::nullopt
                                  : std::optional(galat.value_or(QStringLiteral("Tidak valid"))));
        const bool siap = bisa();
        nilaiBaris_->setVisible(siap);
        if (siap)
            nilaiBaris_->setText(QStringLiteral("Nilai baris: ") +
                                 format::rupiah(frt::totalBaris(hargaAngka(), *qty)));
        tambah_->setEnabled(siap);
    }

    void tambah() {
        if (!nota_ || !bisa())
            return;
        nota_->tambahManual(hargaAngka(), jenis_, nama_->text().trimmed(), *qtyAngka());
        penutup_.tutup(true);
    }

    QPointer<NotaDraft> nota_;
    Penutup<bool> penutup_;
    JenisItem jenis_ = JenisItem::jasa;
    DeretChip<JenisItem> chipJenis_;
    QLineEdit *nama_ = nullptr;
    Isian harga_{};
    Isian qty_{};
    QLabel *nilaiBaris_ = nullptr;
    QPushButton *tambah_ = nullptr;
};

// ---- "Jumlah FRT" --------------------------------------------------------------------------

class DialogFrt : public KartuKasir {
public:
    DialogFrt(const QString &nama, double qty, Penutup<double> penutup)
        : KartuKasir(328, QStringLiteral("dialog-frt"), penutup.induk())
        , penutup_(std::move(penutup)) {
        const Palet &w = AppTheme::terpasang().warna;
        auto *tata = tataUtama();
        tata->addWidget(rakit::label(QStringLiteral("Jumlah FRT"), 18, 800, w.teks, this,
                                     QStringLiteral("judul")));
        tata->addSpacing(12);
        auto *labelNama = rakit::label(nama, 14, 700, w.teks, this, QStringLiteral("nama"));
        labelNama->setWordWrap(true);
        tata->addWidget(labelNama);
        tata->addSpacing(4);
        auto *bantuan = rakit::label(
            QStringLiteral("FRT = jam kerja standar. Kelipatan 0,1 (mis. 0,5 atau 1,5)."), 12, 400,
            w.teksRedup, this, QStringLiteral("bantuan"));
        bantuan->setWordWrap(true);
        tata->addWidget(bantuan);
        tata->addSpacing(14);

        isian_ = buatIsian(QStringLiteral("Jumlah"), QStringLiteral("qty"), 15, 600, this);
        isian_.kolom->aturHiasan(QString(), QStringLiteral("FRT"));
        isian_.kolom->aturPilihSemuaSaatKlik();
        isian_.kolom->setPlaceholderText(QString());
        isian_.kolom->setText(frt::qtyTeks(qty));
        isian_.kolom->selectAll();
        isian_.kotak->setFixedWidth(280);
        tata->addWidget(isian_.kotak);
        tata->addSpacing(22);

        auto *tombolBaris = new QHBoxLayout;
        tombolBaris->setSpacing(8);
        tombolBaris->addStretch(1);
        auto *batal =
            tombol(QStringLiteral("Batal"), JenisTombol::teks, QStringLiteral("batal"), this);
        connect(batal, &QPushButton::clicked, this, [p = penutup_] { p.batal(); });
        tombolBaris->addWidget(batal);
        auto *simpan =
            tombol(QStringLiteral("Simpan"), JenisTombol::isi, QStringLiteral("simpan"), this);
        connect(simpan, &QPushButton::clicked, this, [this] { simpanQty(); });
        tombolBaris->addWidget(simpan);
        tata->addLayout(tombolBaris);

        connect(isian_.kolom, &QLineEdit::returnPressed, this, [this] { simpanQty(); });
        // Nothing that cannot be read is saved: the button waits for a quantity.
        connect(isian_.kolom, &QLineEdit::textChanged, simpan, [this, simpan] {
            simpan->setEnabled(frt::parseFrt(isian_.kolom->text()).has_value());
        });
        isian_.kolom->setFocus();
    }

private:
    // A refusal stays shown until the dialog closes.
    void simpanQty() {
        if (const auto v = frt::parseFrt(isian_.kolom->text()))
            penutup_.tutup(*v);
        else
            rakit::tampilkanGalat(isian_.galat, QStringLiteral("Isi angka, mis. 1,5"));
    }

    Penutup<double> penutup_;
    Isian isian_{};
};

} // namespace

// ---- shared pieces -------------------------------------------------------------------------

QWidget *judul(const QString &judul, const std::optional<QString> &sub, std::function<void()> tutup,
               QWidget *induk) {
    const Palet &w = AppTheme::terpasang().warna;
    auto *baris = new QWidget(induk);
    baris->setObjectName(QStringLiteral("judul-dialog"));
    auto *tata = new QHBoxLayout(baris);
    tata->setContentsMargins(0, 0, 0, 0);
    tata->setSpacing(8);
    auto *teks = new QVBoxLayout;
    teks->setSpacing(2);
    auto *labelJudul = rakit::label(judul, 18, 800, w.teks, baris, QStringLiteral("judul"));
    labelJudul->setWordWrap(true);
    teks->addWidget(labelJudul);
    if (sub) {
        auto *labelSub =
            rakit::label(*sub, 12.5, 400, w.teksRedup, baris, QStringLiteral("sub-judul"));
        labelSub->setWordWrap(true);
        teks->addWidget(labelSub);
    }
    tata->addLayout(teks, 1);

    auto *silang = new QToolButton(baris);
    silang->setObjectName(QStringLiteral("tutup"));
    silang->setToolTip(QStringLiteral("Tutup"));
    silang->setAutoRaise(true);
    silang->setCursor(Qt::PointingHandCursor);
    const QColor warna = w.teksKedua;
    silang->setIcon(ikon_garis::buat(20, [warna](QPainter &p, const QRectF &kotak) {
        ikon_garis::lukis(p, kotak, warna, ikon_garis::gambarSilang);
    }));
    silang->setIconSize(QSize(20, 20));
    silang->setFixedSize(34, 34);
    QObject::connect(silang, &QToolButton::clicked, baris, [tutup = std::move(tutup)] {
        if (tutup)
            tutup();
    });
    tata->addWidget(silang, 0, Qt::AlignTop);
    return baris;
}

PilihChip::PilihChip(const QString &label, bool dipilih, const Aksen &aksen, QWidget *induk)
    : QAbstractButton(induk)
    , dipilih_(dipilih)
    , aksen_(&aksen) {
    setText(label);
    setFont(AppTheme::font(12.5, 700));
    setCursor(Qt::PointingHandCursor);
    // Reachable by Tab, but a click leaves the focus in the dialog's field.
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void PilihChip::aturDipilih(bool dipilih) {
    if (dipilih_ == dipilih)
        return;
    dipilih_ = dipilih;
    update();
}

QSize PilihChip::sizeHint() const {
    return {fontMetrics().horizontalAdvance(text()) + 2 * 16, 34};
}

void PilihChip::paintEvent(QPaintEvent *) {
    const Palet &w = AppTheme::terpasang().warna;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    constexpr qreal tebal = 1.4;
    const QRectF pil = QRectF(rect()).adjusted(tebal / 2, tebal / 2, -tebal / 2, -tebal / 2);
    if (hasFocus()) {
        QColor cincin = w.primer;
        cincin.setAlphaF(0.35);
        p.setPen(QPen(cincin, 2));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(pil, pil.height() / 2, pil.height() / 2);
    }
    p.setPen(QPen(dipilih_ ? aksen_->utama : w.garisLembut, tebal));
    p.setBrush(dipilih_ ? aksen_->lembut : w.permukaan);
    const QRectF dalam = hasFocus() ? pil.adjusted(2, 2, -2, -2) : pil;
    p.drawRoundedRect(dalam, dalam.height() / 2, dalam.height() / 2);
    QColor warnaTeks = dipilih_ ? aksen_->tua : w.teksKedua;
    if (!isEnabled())
        warnaTeks.setAlphaF(0.45);
    p.setPen(warnaTeks);
    p.setFont(font());
    p.drawText(rect(), Qt::AlignCenter, text());
}

// ---- the permission re-check ---------------------------------------------------------------

std::optional<QString> galatIzinDiskon(const NotaDraft &nota) {
    const auto &d = nota.diskonManual();
    // A payment in doubt is posted again as it was sent, whatever the discount.
    if (!d || d->kodeVoucher || nota.bayarRagu())
        return std::nullopt;
    const qint64 basis = basisCakupan(nota, d->cakupan);
    return galatIzin(basis, potonganDiskon(d->mode, d->nilai, basis));
}

// ---- the openers ---------------------------------------------------------------------------

// Each dialog's task is made before the co_await: GCC 12 releases a temporary that holds
// captured values (a line, a name) once too often when it stands in the awaited expression.

QCoro::Task<void> tampilkanDialogDiskon(QWidget *konteks, NotaDraft *nota) {
    if (!nota)
        co_return;
    auto dialog = dialog_standar::tampilDialog<bool>(konteks, [nota](Penutup<bool> p) -> QWidget * {
        return new DialogDiskon(nota, std::move(p));
    });
    co_await std::move(dialog);
}

QCoro::Task<void>
tampilkanDialogDiskonBaris(QWidget *konteks, ItemNota baris,
                           std::function<void(std::optional<ModeDiskon>, double)> terapkan) {
    auto dialog = dialog_standar::tampilDialog<HasilDiskonBaris>(
        konteks, [baris](Penutup<HasilDiskonBaris> p) -> QWidget * {
            return new DialogDiskonBaris(baris, std::move(p));
        });
    const std::optional<HasilDiskonBaris> hasil = co_await std::move(dialog);
    if (hasil && terapkan)
        terapkan(hasil->mode, hasil->nilai);
}

QCoro::Task<void> tampilkanDialogItemManual(QWidget *konteks, NotaDraft *nota) {
    if (!nota)
        co_return;
    auto dialog = dialog_standar::tampilDialog<bool>(konteks, [nota](Penutup<bool> p) -> QWidget * {
        return new DialogItemManual(nota, std::move(p));
    });
    co_await std::move(dialog);
}

QCoro::Task<std::optional<double>> tampilkanDialogFrt(QWidget *konteks, QString nama, double qty) {
    auto dialog =
        dialog_standar::tampilDialog<double>(konteks, [nama, qty](Penutup<double> p) -> QWidget * {
            return new DialogFrt(nama, qty, std::move(p));
        });
    co_return co_await std::move(dialog);
}

namespace {

// Line i of the bill still is the line a dialog was opened for.
bool barisSama(const NotaDraft *nota, int i, const ItemNota &awal) {
    if (!nota || i < 0 || i >= nota->items().size())
        return false;
    const ItemNota &b = nota->items()[i];
    return b.nama == awal.nama && b.jenis == awal.jenis && b.paketId == awal.paketId;
}

} // namespace

QCoro::Task<void> ubahFrtBaris(QWidget *konteks, NotaDraft *notaAwal, int i) {
    const QPointer<NotaDraft> nota(notaAwal);
    const ItemNota awal = nota->items().value(i);
    if (awal.jenis != JenisItem::jasa || awal.paketId || nota->kodeWo())
        co_return;
    const std::optional<double> qty = co_await tampilkanDialogFrt(konteks, awal.nama, awal.qty);
    if (qty && barisSama(nota, i, awal))
        nota->setQtyFrt(i, *qty);
}

QCoro::Task<void> ubahDiskonBaris(QWidget *konteks, NotaDraft *notaAwal, int i) {
    const QPointer<NotaDraft> nota(notaAwal);
    const ItemNota awal = nota->items().value(i);
    QCoro::Task<void> dialog = tampilkanDialogDiskonBaris(
        konteks, awal, [nota, i, awal](std::optional<ModeDiskon> mode, double nilai) {
            if (barisSama(nota, i, awal))
                nota->setDiskonBaris(i, mode, nilai);
        });
    co_await std::move(dialog);
}

} // namespace dialog_kasir
