/*
 * Lets the user edit one bill line in a card, either its discount or its flat-rate quantity, and
 * writes the answer back to the bill. The cards work on copies and hand their result to a Penutup;
 * the coroutine awaiting the dialog receives it. The bill can change or be destroyed while a
 * dialog is open, so the two functions that write to it hold it in a QPointer and compare the line
 * again first. In the discount card, typing and mode switches both lead to one refresh, which
 * recalculates the amounts, the error and the state of the apply button.
 */
#include "screens/dialog_baris.h"

#include "data/api/sesi.h"
#include "data/keadaan/nota_draft.h"
#include "screens/bagian_dialog.h"
#include "theme/aksen.h"
#include "theme/app_theme.h"
#include "utils/bulat.h"
#include "utils/desimal.h"
#include "utils/diskon_baris.h"
#include "utils/format.h"
#include "utils/frt.h"
#include "utils/ribuan.h"
#include "widgets/dialog_standar.h"
#include "widgets/rakit.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <utility>

namespace dialog_baris {

// The extern declaration in the header gives this const external linkage; without it a const at
// namespace scope would be visible in this file only.
const QString izinUbahKasir = QStringLiteral("kasir.update");

namespace {

using namespace bagian_dialog;
using dialog_standar::Penutup;
using rakit::tombol;

// ---- "Diskon item" -------------------------------------------------------------------------

struct HasilDiskonBaris {
    // Empty means the discount is to be removed. Cancelling is a different answer: there the whole
    // HasilDiskonBaris is missing.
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

class DialogDiskonBaris : public KartuDialog {
public:
    // The base is built first, so penutup.induk() is read before penutup is moved into its member.
    // kotor_, mode_ and ada_ are computed from baris_, which must therefore stay declared before
    // them.
    DialogDiskonBaris(ItemNota baris, Penutup<HasilDiskonBaris> penutup)
        : KartuDialog(420, QStringLiteral("dialog-diskon-baris"), penutup.induk())
        , baris_(std::move(baris))
        , penutup_(std::move(penutup))
        , kotor_(frt::totalBaris(baris_.harga, baris_.qty))
        , mode_(baris_.mode.value_or(ModeDiskon::persen))
        , ada_(baris_.mode && baris_.diskon() >= 1)
        , validatorRupiah_(new ribuan::RibuanFormatter(this)) {
        // bangun() creates the field, labels and button that the following calls use.
        // aturKolomMode() empties the field, so the line's present value can only be filled in
        // after it.
        bangun();
        aturKolomMode();
        if (ada_)
            isian_.kolom->setText(teksNilaiBaris(baris_));
        // The text signal is not connected yet, so the prefilled value has to be worked out by
        // hand once.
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
                                             // Set before the two calls below, since both read the
                                             // mode through persen().
                                             mode_ = mode;
                                             aturKolomMode();
                                             // Clearing a field that is already empty emits no
                                             // textChanged, so the chips and amounts are refreshed
                                             // here in any case.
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
            // Gives the same result as applying 0, but without passing through galat(), so
            // removing does not depend on what is typed in the field.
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
        // A percentage gets no validator; its text is judged by desimal::baca in galat() instead.
        k->setValidator(persen() ? nullptr : validatorRupiah_);
        k->aturHiasan(persen() ? QString() : QStringLiteral("Rp "),
                      persen() ? QStringLiteral("%") : QString());
    }

    // None while the field refuses what is typed; an empty field is no discount.
    std::optional<double> angka() const {
        // The percent branch passes 0 as its fallback, so percent text that cannot be read must be
        // caught by galat(), not by looking for an empty result here.
        const QString teks = isian_.kolom->text();
        if (persen())
            return desimal::nilaiAtau(teks, 0);
        if (teks.isEmpty())
            return 0.0;
        if (const std::optional<qint64> n = ribuan::nominal(teks))
            return static_cast<double>(*n);
        return std::nullopt;
    }

    // Gives the first reason why the value cannot be applied. The text is judged before the
    // discount rules, so those are only asked about text the reader accepted. The permission is
    // looked up on each call, not kept from when the dialog opened.
    std::optional<QString> galat() const {
        const QString teks = isian_.kolom->text();
        if (const auto tolak = persen() ? desimal::baca(teks).galat : ribuan::galatRibuan(teks))
            return tolak;
        return diskon_baris::galatDiskonBaris(
            sesi::bisaIzin(izinUbahKasir), kotor_, persen(),
            baris_.grosirOtomatis ? std::optional<double>(baris_.nilai) : std::nullopt,
            baris_.rupiahBebas(), angka().value_or(0));
    }

    // Brings all that depends on the mode and the text up to date. The amounts are shown even for
    // a refused value, and only the button is held back. With kotor_ at 150000 and a potongan of
    // 15000, the last row shows 135000. Rupiah text that cannot be read counts as 0 here.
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

    // Enter in the field also leads here, whatever the state of the button, so the value is
    // checked again before closing.
    void terapkan() {
        if (galat())
            return;
        // Reading the optional unchecked relies on galatRibuan refusing whatever ribuan::nominal
        // cannot read; keep the two in step.
        const double n = *angka();
        // A value of 0 drops the mode. Typing 5 under percent closes with persen and 5, while an
        // empty field closes with no mode and 0, which removes the discount.
        penutup_.tutup({n > 0 ? std::optional<ModeDiskon>(mode_) : std::nullopt, n});
    }

    ItemNota baris_;
    Penutup<HasilDiskonBaris> penutup_;
    // The line's total before discount, fixed while the dialog is open because price and quantity
    // come from the copied line.
    qint64 kotor_;
    ModeDiskon mode_;
    // Whether the line came in with a mode and a discount of at least 1. It decides the prefilled
    // field and the Hapus button; a smaller discount opens the card as if there were none.
    bool ada_;
    // Owned by this dialog, as a line edit does not take over its validator, so it survives
    // switching to percent and back.
    QValidator *validatorRupiah_;
    Isian isian_{};
    DeretChip<ModeDiskon> chipMode_;
    QLabel *potongan_ = nullptr;
    QLabel *setelah_ = nullptr;
    QPushButton *terapkan_ = nullptr;
};

// ---- "Jumlah FRT" --------------------------------------------------------------------------

class DialogFrt : public KartuDialog {
public:
    DialogFrt(const QString &nama, double qty, Penutup<double> penutup)
        : KartuDialog(328, QStringLiteral("dialog-frt"), penutup.induk())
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
        // The whole quantity is selected, so the first digit typed replaces it.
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

        // Enter ignores the button's state, so text that cannot be read still reaches simpanQty()
        // this way and gets its message.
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

// Each dialog's task is made before the co_await: GCC 12 releases a temporary that holds
// captured values (a line, a name) once too often when it stands in the awaited expression.

QCoro::Task<void>
tampilkanDialogDiskonBaris(QWidget *konteks, ItemNota baris,
                           std::function<void(std::optional<ModeDiskon>, double)> terapkan) {
    auto dialog = dialog_standar::tampilDialog<HasilDiskonBaris>(
        konteks, [baris](Penutup<HasilDiskonBaris> p) -> QWidget * {
            return new DialogDiskonBaris(baris, std::move(p));
        });
    const std::optional<HasilDiskonBaris> hasil = co_await std::move(dialog);
    // No result means the dialog was cancelled and the line stays as it is. The callback is tested
    // too, because calling an empty std::function throws.
    if (hasil && terapkan)
        terapkan(hasil->mode, hasil->nilai);
}

// The name is taken by value because the coroutine keeps its parameters while suspended, when a
// caller's string behind a reference could already be gone.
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
    // Becomes null when the bill is destroyed during the wait. The bill must exist on entry, as it
    // is read at once.
    const QPointer<NotaDraft> nota(notaAwal);
    // value() returns a default line for an index out of range, where operator[] would not be
    // allowed.
    const ItemNota awal = nota->items().value(i);
    if (awal.jenis != JenisItem::jasa || awal.paketId || nota->kodeWo())
        co_return;
    const std::optional<double> qty = co_await tampilkanDialogFrt(konteks, awal.nama, awal.qty);
    if (qty && barisSama(nota, i, awal))
        nota->setQtyFrt(i, *qty);
}

// Takes a line of any jenis, unlike ubahFrtBaris; what may be applied is decided inside the dialog
// by galat().
QCoro::Task<void> ubahDiskonBaris(QWidget *konteks, NotaDraft *notaAwal, int i) {
    const QPointer<NotaDraft> nota(notaAwal);
    const ItemNota awal = nota->items().value(i);
    QCoro::Task<void> dialog = tampilkanDialogDiskonBaris(
        konteks, awal, [nota, i, awal](std::optional<ModeDiskon> mode, double nilai) {
            // Runs after the wait, so the bill and the line are checked here and not when the
            // dialog opens.
            if (barisSama(nota, i, awal))
                nota->setDiskonBaris(i, mode, nilai);
        });
    co_await std::move(dialog);
}

} // namespace dialog_baris
