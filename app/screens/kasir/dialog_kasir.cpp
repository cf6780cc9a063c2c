/*
 * Edits a cashier's bill draft through two cards, one for a discount on the whole bill and one for
 * a line typed by hand. An opener builds its card, then waits until the card's Penutup closes it.
 * Inside a card, each change of input runs segarkan, which works out the state again and redraws
 * the chips, errors and buttons; the draft itself is written only on confirmation, just before
 * closing. The card for discounts and galatIzinDiskon share the same base, cut and permission
 * functions, so they judge a discount alike. A card cancels itself when its draft is destroyed.
 */
#include "screens/kasir/dialog_kasir.h"

#include "data/api/kasir_api.h"
#include "data/api/sesi.h"
#include "data/keadaan/nota_draft.h"
#include "screens/bagian_dialog.h"
#include "screens/bagian_layar.h"
#include "screens/dialog_baris.h"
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

using namespace bagian_dialog;
using dialog_baris::izinUbahKasir;
using dialog_standar::Penutup;
using rakit::tombol;

// ---- the bill discount's permission rule ---------------------------------------------------

// The base a bill discount of scope `cakupan` is taken from: the subtotals after the line
// discounts, before any bill-level discount.
qint64 basisCakupan(const NotaDraft &nota, CakupanDiskon cakupan) {
    // Leaving bill-level discounts out keeps a discount from shrinking its own base when it is
    // opened again for editing.
    const TotalNota dasar = nota.totalSebelumDiskonNota();
    switch (cakupan) {
    case CakupanDiskon::jasa:
        return dasar.subtotalJasa;
    case CakupanDiskon::part:
        return dasar.subtotalPart;
    case CakupanDiskon::semua:
        // The whole bill leaves the switch for the sum below, which also gives the function a
        // result on every path.
        break;
    }
    return dasar.subtotalJasa + dasar.subtotalPart;
}

// The cut of a bill discount on `basis`; a percentage above 100 counts as 100.
qint64 potonganDiskon(ModeDiskon mode, qint64 nilai, qint64 basis) {
    // A negative value counts as 0. On a base of 250.000, 10 percent cuts 25.000, and a fixed
    // 300.000 is held to 250.000, so the bill cannot go below zero through it.
    const qint64 n = std::max<qint64>(nilai, 0);
    return mode == ModeDiskon::persen ? bulat::kaliBagiBulat(basis, std::min<qint64>(n, 100), 100)
                                      : std::min(n, basis);
}

// Above a tenth of its base a bill discount needs the right to change the cashier's prices.
std::optional<QString> galatIzin(qint64 basis, qint64 potongan) {
    // The limit is compared in rupiah, so it binds fixed amounts as well as percentages. Exactly a
    // tenth still passes: on 250.000 a cut of 25.000 is accepted and 25.001 is refused.
    if (sesi::bisaIzin(izinUbahKasir) || potongan <= bulat::kaliBagiBulat(basis, 10, 100))
        return std::nullopt;
    return QStringLiteral("Diskon di atas 10% hanya untuk akun dengan izin Ubah Kasir. Minta "
                          "persetujuan atasan.");
}

// ---- "Diskon Manual" -----------------------------------------------------------------------

const QStringList &alasanDesain() {
    // These labels have no ids, so a discount made with one of them carries only its label.
    static const QStringList label{QStringLiteral("Pelanggan setia"),
                                   QStringLiteral("Kompensasi keterlambatan"),
                                   QStringLiteral("Promo bengkel")};
    return label;
}

// The discount being edited lives in mode_, cakupan_, alasan_ and the text of nilai_. The bill
// sees none of it until terapkan, so cancelling needs no undo.
class DialogDiskon : public KartuDialog {
public:
    // The parent is read from penutup for the base class, which is initialised before the members;
    // only then is penutup moved.
    DialogDiskon(NotaDraft *nota, Penutup<bool> penutup)
        : KartuDialog(480, QStringLiteral("dialog-diskon"), penutup.induk())
        , nota_(nota)
        , penutup_(std::move(penutup))
        , validatorRupiah_(new ribuan::RibuanFormatter(this)) {
        // Runs before the widgets exist and sets only the plain members, so that the field and
        // chips below are set up for the discount's own mode and scope.
        bawaDiskonAda();
        bangun();
        // Must come before the amount is filled in, because it empties the field and installs the
        // validator for the mode.
        aturKolomMode();
        if (const auto ada = nota_->diskonManual(); ada && !ada->kodeVoucher)
            nilai_->setText(ada->mode == ModeDiskon::rupiah ? format::angka(ada->nilai)
                                                            : QString::number(ada->nilai));
        bangunAlasan();
        // Called by hand once, as the connections are made only afterwards and the text set above
        // triggered nothing.
        segarkan();
        connect(nilai_, &QLineEdit::textChanged, this, [this] { segarkan(); });
        connect(nilai_, &QLineEdit::returnPressed, this, [this] { terapkan(); });
        // The base depends on the bill's lines, so a bill that changes under the open card gets a
        // new cut and a new permission check.
        connect(nota, &NotaDraft::berubah, this, [this] { segarkan(); });
        connect(nota, &QObject::destroyed, this, [p = penutup_] { p.batal(); });
        nilai_->setFocus();
        // The reasons load while the card is already usable. The check matters because muatAlasan
        // dereferences layanan::api() without testing it.
        if (layanan::adaServer())
            tugas::jalankan(muatAlasan());
    }

private:
    // A manual discount already on the bill is shown for editing; a voucher is not.
    void bawaDiskonAda() {
        const auto &ada = nota_->diskonManual();
        if (!ada || ada->kodeVoucher)
            return;
        // The amount is not taken over here, since the field for it does not exist yet; the
        // constructor fills it in after bangun.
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
        // A change of mode goes through pilihMode because the field must be emptied and dressed
        // anew; a change of scope further down keeps the amount and only recalculates.
        kolom->addLayout(chipMode_.bangun({{ModeDiskon::persen, QStringLiteral("Persen"),
                                            QStringLiteral("mode-persen"), &Aksen::jingga()},
                                           {ModeDiskon::rupiah, QStringLiteral("Nominal"),
                                            QStringLiteral("mode-nominal"), &Aksen::jingga()}},
                                          isi, [this](ModeDiskon mode) { pilihMode(mode); }));
        kolom->addSpacing(12);

        const Isian isian = buatIsian(QString(), QStringLiteral("nilai"), 24, 800, isi);
        nilai_ = isian.kolom;
        galatNilai_ = isian.galat;
        kolom->addWidget(isian.kotak);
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
        // Left empty here. bangunAlasan fills it, and may do so again once the server has
        // answered.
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
        // The gap above belongs to the label and not to the layout, so it goes away whenever the
        // label is hidden.
        galatIzin_->setContentsMargins(0, 10, 0, 0);
        kolom->addWidget(galatIzin_);
        // The stretch gives spare height to the scrolled part; the buttons added below stay
        // outside it and remain in view.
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
        // None means not loaded yet, while an empty list means the server has no reasons.
        // bangunAlasan treats both alike and shows the note.
        if (!petaAlasan_)
            return std::nullopt;
        QStringList label;
        for (const AlasanDiskon &a : *petaAlasan_)
            label.append(a.label);
        return label;
    }

    // Runs once from the constructor and again after loading. The new chips are all unmarked, so
    // segarkan has to follow to mark the chosen reason.
    void bangunAlasan() {
        // The pointers are dropped together with the chips, because segarkan walks this list and
        // would otherwise reach deleted widgets.
        qDeleteAll(chipAlasan_);
        chipAlasan_.clear();
        const QStringList label = daftarAlasan().value_or(QStringList());
        QWidget *isi = catatanAlasan_->parentWidget();
        // Tab reaches the reasons between the scopes and the buttons, though they come later.
        QWidget *sebelum = chipCakupan_.terakhir();
        for (const QString &l : label) {
            auto *chip = new PilihChip(l, false, Aksen::ungu(), isi);
            chip->setObjectName(QStringLiteral("alasan"));
            // The label is captured by value, as the loop variable is gone by the time the chip is
            // clicked.
            connect(chip, &QAbstractButton::clicked, this, [this, l] {
                alasan_ = l;
                segarkan();
            });
            tataAlasan_->addWidget(chip);
            // Shown now, not at the layout's next turn, so Tab reaches it at once.
            chip->show();
            chipAlasan_.append(chip);
            // The result becomes the starting point for the next chip, which chains the reasons in
            // the order of the list.
            sebelum = rakit::tabSetelah(sebelum, {chip});
        }
        catatanAlasan_->setVisible(label.isEmpty());
    }

    QCoro::Task<void> muatAlasan() {
        // The card can be closed and deleted during the wait, so after it members are reached only
        // through this pointer, once it has been tested.
        QPointer<DialogDiskon> diri(this);
        try {
            const QList<AlasanDiskon> hasil =
                co_await kasir_api::muatAlasanDiskonApi(*layanan::api());
            // A card may still exist although it was already closed; it is left alone too.
            if (!diri || !diri->penutup_.terbuka())
                co_return;
            // The list must be stored before the rebuild, which reads it through daftarAlasan.
            // From here on a reason taken over from the bill can also find its id.
            diri->petaAlasan_ = hasil;
            diri->bangunAlasan();
            diri->segarkan();
        } catch (...) {
            // No reasons then: the note says where they are defined.
        }
    }

    void pilihMode(ModeDiskon mode) {
        // Set first, because aturKolomMode and segarkan both read it.
        mode_ = mode;
        aturKolomMode();
        segarkan();
    }

    // A percent field holds what is typed, so that a decimal sign is refused, not dropped.
    void aturKolomMode() {
        // An amount does not carry over between modes: 50.000 typed as rupiah must not be read as
        // a percentage.
        nilai_->clear();
        const bool rupiah = mode_ == ModeDiskon::rupiah;
        // The validator belongs to the dialog, so it outlives being taken off the field and is put
        // back when the mode returns to rupiah.
        nilai_->setValidator(rupiah ? validatorRupiah_ : nullptr);
        nilai_->aturHiasan(rupiah ? QStringLiteral("Rp ") : QString(),
                           rupiah ? QString() : QStringLiteral("%"));
    }

    // The refusal of what is typed: a whole percent, or a whole amount of rupiah.
    std::optional<QString> galatNilai() const {
        if (mode_ == ModeDiskon::rupiah)
            return ribuan::galatRibuan(nilai_->text());
        return desimal::bacaBulat(desimal::persenDiskon, nilai_->text()).galat;
    }

    // 0 while the field is empty or refuses what is typed.
    qint64 angka() const {
        // Uses the same readers as galatNilai, so a text that shows an error is not counted with
        // some other value.
        if (mode_ == ModeDiskon::rupiah)
            return ribuan::nominal(nilai_->text()).value_or(0);
        return desimal::bacaBulat(desimal::persenDiskon, nilai_->text()).nilai.value_or(0);
    }

    // Looks the id up by label, the first match winning. None in design mode, while the list has
    // not loaded, or when the label is not in it.
    std::optional<qint64> idAlasan() const {
        if (!alasan_ || !petaAlasan_)
            return std::nullopt;
        for (const AlasanDiskon &a : *petaAlasan_)
            if (a.label == *alasan_)
                return a.id;
        return std::nullopt;
    }

    // The percentage gets the same ceiling of 100 as in potonganDiskon, so the stored discount
    // gives the cut that was shown. kodeVoucher stays unset, which is what marks the discount as
    // manual.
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
        // Holds only the refusal for lack of permission; an error in the typed text comes from
        // galatNilai and has its own label.
        std::optional<QString> galat;
        bool bisa;
    };
    // Dereferences nota_, so callers test it first. Example without the right: a base of 200.000
    // and 15 percent give a cut of 30.000, above the limit of 20.000, so galat is set and bisa is
    // false.
    Keadaan keadaan() const {
        const qint64 basis = basisCakupan(*nota_, cakupan_);
        const qint64 potongan = potonganDiskon(mode_, angka(), basis);
        const std::optional<QString> galat = galatIzin(basis, potongan);
        return {potongan, galat,
                angka() > 0 && alasan_ && !galat && !galatNilai() && !nota_->items().isEmpty()};
    }

    // Brings the widgets in line with the members and the bill, and may run any number of times.
    // It does nothing once the draft is gone.
    void segarkan() {
        if (!nota_)
            return;
        const Keadaan k = keadaan();
        chipMode_.tandai(mode_);
        chipCakupan_.tandai(cakupan_);
        // An unset alasan_ equals no chip's text, so nothing is marked until a reason is chosen.
        for (PilihChip *chip : std::as_const(chipAlasan_))
            chip->aturDipilih(alasan_ == chip->text());
        potongan_->setText(format::rupiah(k.potongan));
        rakit::tampilkanGalat(galatNilai_, galatNilai());
        rakit::tampilkanGalat(galatIzin_, k.galat);
        // Shown for a voucher as well, even though bawaDiskonAda does not load one for editing.
        hapus_->setVisible(nota_->diskonManual().has_value());
        terapkan_->setEnabled(k.bisa);
    }

    void terapkan() {
        // Enter in the amount field comes here without passing the button, so a disabled button
        // alone would not stop an incomplete discount.
        if (!nota_ || !keadaan().bisa)
            return;
        nota_->setDiskon(rancangan());
        penutup_.tutup(true);
    }

    // Takes the discount off the bill at once, whatever is typed in the card, and closes even when
    // the draft is already gone.
    void hapusDiskon() {
        if (nota_)
            nota_->setDiskon(std::nullopt);
        penutup_.tutup(true);
    }

    // Guarded, because the draft is not owned here and can be destroyed while the card is open.
    QPointer<NotaDraft> nota_;
    Penutup<bool> penutup_;
    QValidator *validatorRupiah_;
    ModeDiskon mode_ = ModeDiskon::persen;
    CakupanDiskon cakupan_ = CakupanDiskon::semua;
    // Kept as the label and not as a chip or position, so the choice survives a rebuild of the
    // chips.
    std::optional<QString> alasan_;
    std::optional<QList<AlasanDiskon>> petaAlasan_;

    KolomAngka *nilai_ = nullptr;
    QLabel *galatNilai_ = nullptr;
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

// ---- "Item Manual" -------------------------------------------------------------------------

// A part quantity: a whole number from 1 to 999, spaces around it allowed.
std::optional<double> qtyPart(const QString &teks) {
    // " 12 " gives 12; an empty text, "0", "2,5" and "1000" give none. The result is a double
    // because a flat-rate quantity shares the same path and may have a fraction.
    bool ok = false;
    const qint64 n = teks.trimmed().toLongLong(&ok);
    if (!ok || n < 1 || n > 999)
        return std::nullopt;
    return static_cast<double>(n);
}

// jenis_ decides how the quantity is read and what the two number fields are called. The line
// reaches the bill only in tambah.
class DialogItemManual : public KartuDialog {
public:
    DialogItemManual(NotaDraft *nota, Penutup<bool> penutup)
        : KartuDialog(440, QStringLiteral("dialog-item-manual"), penutup.induk())
        , nota_(nota)
        , penutup_(std::move(penutup)) {
        bangun();
        segarkan();
        // Listed as plain line edits so that the name and the two number fields share one
        // connection loop.
        const std::initializer_list<QLineEdit *> kolom{nama_, harga_.kolom, qty_.kolom};
        for (QLineEdit *k : kolom)
            connect(k, &QLineEdit::textChanged, this, [this] { segarkan(); });
        // Only the last field adds the line on Enter; in the name and price fields Enter is not
        // connected to anything here.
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
                                               // The kind is set before the quantity because
                                               // setText can run segarkan at once, which must
                                               // already read the text by the new kind's rule.
                                               jenis_ = jenis;
                                               // Goes back to 1, since a fraction valid for a
                                               // service would be refused for a part. The price is
                                               // kept.
                                               qty_.kolom->setText(QStringLiteral("1"));
                                               // Still needed: when the quantity already was "1",
                                               // setText changes nothing and sends no signal.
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
        // The field is the validator's parent, so both are deleted together.
        harga_.kolom->setValidator(new ribuan::RibuanFormatter(harga_.kolom));
        harga_.kolom->aturHiasan(QStringLiteral("Rp "), QString());
        harga_.kolom->setPlaceholderText(QString());
        qty_ = buatIsian(QStringLiteral("Jumlah (FRT)"), QStringLiteral("qty"), 14, 600, isi);
        qty_.kolom->setText(QStringLiteral("1"));
        qty_.kolom->setPlaceholderText(QString());
        // The widths are shared 3 to 2, so 300 pixels split into 180 and 120. Aligning to the top
        // keeps one field in place when an error appears below the other.
        barisAngka->addWidget(harga_.kotak, 3, Qt::AlignTop);
        barisAngka->addWidget(qty_.kotak, 2, Qt::AlignTop);
        kolom->addLayout(barisAngka);
        tata->addWidget(new GulirIsi(isi, this), 1);
        tata->addSpacing(16);

        nilaiBaris_ =
            rakit::label(QString(), 13.5, 700, w.teks, this, QStringLiteral("nilai-baris"));
        // The space below is part of the label, so hiding the label while the input is incomplete
        // leaves no gap. It stands outside the scrolled part, next to the buttons.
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
    // An empty or unreadable price becomes 0, which bisa refuses, so a line without a price cannot
    // be added.
    qint64 hargaAngka() const { return ribuan::nominal(harga_.kolom->text()).value_or(0); }
    std::optional<double> qtyAngka() const {
        const QString teks = qty_.kolom->text();
        return jasa() ? frt::parseFrt(teks) : qtyPart(teks);
    }
    // A name of spaces counts as empty, matching the trimmed name that tambah stores.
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
        // An error shows only when the quantity gives no number. Parts use the general text, and
        // so does a flat-rate text that desimal::baca accepts but parseFrt refuses.
        rakit::tampilkanGalat(qty_.galat,
                              qty ? std::nullopt
                                  : std::optional(galat.value_or(QStringLiteral("Tidak valid"))));
        // Covers the quantity too, which is why *qty may be read below only when this holds.
        const bool siap = bisa();
        nilaiBaris_->setVisible(siap);
        if (siap)
            nilaiBaris_->setText(QStringLiteral("Nilai baris: ") +
                                 format::rupiah(frt::totalBaris(hargaAngka(), *qty)));
        tambah_->setEnabled(siap);
    }

    void tambah() {
        // Tested again because Enter in the quantity field arrives here even while the button is
        // disabled.
        if (!nota_ || !bisa())
            return;
        // The quantity has a value here, as bisa has just required it for the same text.
        nota_->tambahManual(hargaAngka(), jenis_, nama_->text().trimmed(), *qtyAngka());
        penutup_.tutup(true);
    }

    QPointer<NotaDraft> nota_;
    Penutup<bool> penutup_;
    JenisItem jenis_ = JenisItem::jasa;
    DeretChip<JenisItem> chipJenis_;
    QLineEdit *nama_ = nullptr;
    // The braces set its pointers to null until bangun assigns the real widgets.
    Isian harga_{};
    Isian qty_{};
    QLabel *nilaiBaris_ = nullptr;
    QPushButton *tambah_ = nullptr;
};

} // namespace

// ---- the permission re-check ---------------------------------------------------------------

std::optional<QString> galatIzinDiskon(const NotaDraft &nota) {
    const auto &d = nota.diskonManual();
    // A payment in doubt is posted again as it was sent, whatever the discount.
    if (!d || d->kodeVoucher || nota.bayarRagu())
        return std::nullopt;
    // The base is worked out afresh, as the lines may have changed since the discount was applied.
    // A fixed 20.000 is within the limit on 250.000, but once the base falls to 150.000 the limit
    // is 15.000 and the discount is refused.
    const qint64 basis = basisCakupan(nota, d->cakupan);
    return galatIzin(basis, potonganDiskon(d->mode, d->nilai, basis));
}

// ---- the openers ---------------------------------------------------------------------------

// Each dialog's task is made before the co_await: GCC 12 releases a temporary that holds
// captured values (a line, a name) once too often when it stands in the awaited expression.

QCoro::Task<void> tampilkanDialogDiskon(QWidget *konteks, NotaDraft *nota) {
    // Without a draft there is nothing to edit, so the task ends without showing a card.
    if (!nota)
        co_return;
    auto dialog = dialog_standar::tampilDialog<bool>(konteks, [nota](Penutup<bool> p) -> QWidget * {
        return new DialogDiskon(nota, std::move(p));
    });
    // The answer is not used: a confirmed change is already in the draft, and a cancelled card
    // left it as it was.
    co_await std::move(dialog);
}

QCoro::Task<void> tampilkanDialogItemManual(QWidget *konteks, NotaDraft *nota) {
    if (!nota)
        co_return;
    auto dialog = dialog_standar::tampilDialog<bool>(konteks, [nota](Penutup<bool> p) -> QWidget * {
        return new DialogItemManual(nota, std::move(p));
    });
    // Ends when the card closes, whether the line was added or not; a caller that needs to know
    // looks at the draft.
    co_await std::move(dialog);
}

} // namespace dialog_kasir
