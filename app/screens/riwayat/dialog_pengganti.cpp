/*
 * Shows a modal list of parts with minus and plus steppers and hands the chosen quantities back to
 * the awaiting caller. The dialog holds the only record of quantities; rows keep just their
 * catalogue entry, send each click to the dialog and read the quantity back from it. With a
 * server, the list comes from asynchronous catalogue searches, otherwise from sample data filtered
 * by the search text. Search results and choices are kept apart, so a new search replaces the rows
 * without losing what was chosen. Saving returns the entries with a quantity of at least 1.
 */
#include "screens/riwayat/dialog_pengganti.h"

#include "data/api/master_wo_api.h"
#include "data/pesan_galat.h"
#include "screens/riwayat/bagian_riwayat.h"
#include "screens/riwayat/baris_riwayat.h"
#include "services/layanan.h"
#include "theme/app_theme.h"
#include "utils/format.h"
#include "utils/tugas.h"
#include "widgets/dialog_standar.h"
#include "widgets/kolom_cari.h"
#include "widgets/rakit.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <chrono>
#include <utility>

namespace dialog_pengganti {

namespace {

using bagian_riwayat::aturPesan;
using bagian_riwayat::judul;
using bagian_riwayat::tombolLangkah;
using baris_riwayat::bersihkanLatar;
using dialog_standar::Penutup;
using rakit::palet;
using rakit::tombol;

constexpr int lebarPengganti = 560;
constexpr int tinggiPengganti = 600;
constexpr std::chrono::milliseconds tundaPengganti{350};

// Available stock: stock less reserved, at least 0; none without a stock figure.
std::optional<qint64> tersedia(const ItemKatalog &k) {
    if (!k.stok)
        return std::nullopt;
    // Reservations may exceed the stock: stock 5 with 2 reserved gives 3, while stock 2 with 5
    // reserved gives 0 and not -3.
    return std::max<qint64>(*k.stok - k.dipesan, 0);
}

// The same part: the same catalogue id; in design mode, where parts have none, the same name.
bool samaPart(const ItemKatalog &a, const ItemKatalog &b) {
    // An id on one side only makes the two differ, even under the same name.
    if (a.id || b.id)
        return a.id == b.id;
    return a.nama == b.nama;
}

// Declared ahead because each class uses the other; the row's methods are defined after the
// dialog, where its members are known.
class DialogPengganti;

// One part of the picker's list; reads its quantity from the picker on every refresh.
class BarisPengganti : public QWidget {
public:
    BarisPengganti(ItemKatalog entri, DialogPengganti *dialog, QWidget *induk);
    void segarkan();
    const ItemKatalog &entri() const { return entri_; }

private:
    ItemKatalog entri_;
    // Not owned. The row sits in the dialog's own widget tree, so the dialog outlives it.
    DialogPengganti *dialog_;
    QToolButton *kurang_;
    QLabel *qty_;
    QToolButton *tambah_;
};

class DialogPengganti : public dialog_standar::KartuDialog {
public:
    // `penutup` is read for the parent before it is moved into its member, since the base class is
    // initialised first. `dipilih` seeds the known parts, so quantities from an earlier visit show
    // again.
    DialogPengganti(QList<PartDikenal> dipilih, Penutup<QList<PartDikenal>> penutup)
        : dialog_standar::KartuDialog(penutup.induk())
        , penutup_(std::move(penutup))
        , online_(layanan::adaServer())
        , dikenal_(std::move(dipilih)) {
        setObjectName(QStringLiteral("dialog-pengganti"));
        setMaximumSize(lebarPengganti, tinggiPengganti);
        auto *tata = new QVBoxLayout(this);
        tata->setContentsMargins(24, 22, 24, 20);
        tata->setSpacing(10);
        tata->addWidget(judul(
            QStringLiteral("Barang pengganti"),
            QStringLiteral("Part saja, dibatasi stok tersedia."), [] { return true; },
            [this] { penutup_.batal(); }, this));
        cari_ = new KolomCari(QStringLiteral("Cari part atau SKU"), QWIDGETSIZE_MAX, this);
        cari_->aturTunda(tundaPengganti);
        tata->addWidget(cari_);
        galat_ = rakit::label({}, 12, 600, palet().galat, this, QStringLiteral("galat"));
        galat_->setWordWrap(true);
        tata->addWidget(galat_);
        auto *gulir = new QScrollArea(this);
        gulir->setWidgetResizable(true);
        gulir->setFrameShape(QFrame::NoFrame);
        gulir->setMinimumHeight(260);
        auto *wadah = new QWidget(gulir);
        daftar_ = new QVBoxLayout(wadah);
        daftar_->setContentsMargins(0, 0, 0, 0);
        daftar_->setSpacing(0);
        // The stretch stays the last item for the dialog's whole life: it keeps the rows at the
        // top, and bangunDaftar counts on it when clearing.
        daftar_->addStretch(1);
        bersihkanLatar(gulir, wadah);
        gulir->setWidget(wadah);
        tata->addWidget(gulir, 1);
        auto *tombolTombol = new QHBoxLayout;
        tombolTombol->addStretch(1);
        auto *batal =
            tombol(QStringLiteral("Batal"), JenisTombol::teks, QStringLiteral("batal"), this);
        connect(batal, &QPushButton::clicked, this, [this] { penutup_.batal(); });
        auto *simpan = tombol(QStringLiteral("Simpan pilihan"), JenisTombol::isi,
                              QStringLiteral("simpan-pilihan"), this);
        connect(simpan, &QPushButton::clicked, this, [this] { penutup_.tutup(pilihan()); });
        tombolTombol->addWidget(batal);
        tombolTombol->addWidget(simpan);
        tata->addLayout(tombolTombol);

        // The source is settled once, when the dialog opens. With a server, a search request
        // starts a coroutine, and an empty search fills the first list; without one, each change
        // of the text rebuilds the list directly.
        if (online_) {
            connect(cari_, &KolomCari::cariDiminta, this,
                    [this](const QString &teks) { tugas::jalankan(cariServer(teks)); });
            tugas::jalankan(cariServer(QString()));
        } else {
            connect(cari_, &KolomCari::diubah, this, [this] { bangunDaftar(); });
        }
        cari_->medan()->setFocus();
        bangunDaftar();
    }

    // Its own size, as the return dialog has: its rows need the whole width for their
    // steppers, and its list scrolls instead of the dialog growing with the results.
    QSize sizeHint() const override { return {lebarPengganti, tinggiPengganti}; }
    bool hasHeightForWidth() const override { return false; }

    // The chosen quantity of a part, 0 for one never touched. Matching goes by samaPart, so an
    // entry from a newer search finds the quantity set on an older copy.
    int qty(const ItemKatalog &entri) const {
        for (const PartDikenal &d : dikenal_)
            if (samaPart(d.entri, entri))
                return d.qty;
        return 0;
    }

    // Changes a quantity by `perubahan` and keeps it within 0 and the available stock. With 3
    // available, a plus at 3 gives clamp(4, 0, 3) = 3; if 4 were chosen earlier and only 2 are
    // left, a minus gives clamp(3, 0, 2) = 2.
    void ubah(const ItemKatalog &entri, int perubahan) {
        // A part without a stock figure counts as having none, so a change to it ends at 0.
        const int batas = static_cast<int>(tersedia(entri).value_or(0));
        const int baru = std::clamp(qty(entri) + perubahan, 0, std::max(batas, 0));
        auto it = std::find_if(dikenal_.begin(), dikenal_.end(),
                               [&](const PartDikenal &d) { return samaPart(d.entri, entri); });
        // The stored entry is replaced along with the quantity, so it carries the stock figures of
        // the row last clicked. A quantity of 0 stays in the list and is filtered out where it is
        // read.
        if (it == dikenal_.end())
            dikenal_.append({.entri = entri, .qty = baru});
        else
            *it = {.entri = entri, .qty = baru};
        // The rows are refreshed in place, not rebuilt: the call comes from a click on one of
        // them, and a rebuild would delete that row while its signal is still being handled. A
        // part lowered to 0 therefore stays on screen until the next rebuild.
        for (BarisPengganti *b : baris_)
            b->segarkan();
    }

private:
    QList<ItemKatalog> sumber() const {
        if (online_)
            return hasil_;
        return master_wo_api::katalogContoh(JenisItem::part, cari_->medan()->text());
    }

    // Chosen parts that the source does not hold stay visible at the top.
    QList<ItemKatalog> tampil() const {
        // A part found in the source is shown by the source's entry, with its current price and
        // stock, and not by the remembered copy.
        const QList<ItemKatalog> s = sumber();
        QList<ItemKatalog> atas;
        for (const PartDikenal &d : dikenal_) {
            const bool ada = std::any_of(
                s.begin(), s.end(), [&](const ItemKatalog &k) { return samaPart(k, d.entri); });
            if (d.qty >= 1 && !ada)
                atas.append(d.entri);
        }
        return atas + s;
    }

    // Makes the list anew from tampil(). It runs when the dialog opens, at the start and end of a
    // search, and on typing when there is no server.
    void bangunDaftar() {
        aturPesan(galat_, galatCari_);
        // Stops at one item, the trailing stretch. Taking an item out of a layout does not delete
        // its widget, so both are deleted here.
        while (daftar_->count() > 1) {
            QLayoutItem *item = daftar_->takeAt(0);
            delete item->widget();
            delete item;
        }
        // The pointers now refer to deleted rows and must go before ubah can walk them.
        baris_.clear();
        const QList<ItemKatalog> daftar = tampil();
        // The progress bar shows only when there is nothing else to show; during a later search
        // the previous rows stay usable.
        if (daftar.isEmpty()) {
            if (memuat_) {
                auto *putar = new QProgressBar(this);
                putar->setObjectName(QStringLiteral("memuat"));
                putar->setRange(0, 0);
                putar->setTextVisible(false);
                putar->setFixedHeight(4);
                daftar_->insertWidget(0, putar);
            } else {
                auto *kosong = rakit::label(QStringLiteral("Tidak ada part yang cocok."), 12.5, 500,
                                            palet().teksRedup, this, QStringLiteral("kosong"));
                kosong->setAlignment(Qt::AlignCenter);
                kosong->setMinimumHeight(80);
                daftar_->insertWidget(0, kosong);
            }
            return;
        }
        // Inserting at `i` keeps the rows in order and ahead of the stretch; the layout also moves
        // each row under the scrolled content.
        for (int i = 0; i < daftar.size(); ++i) {
            auto *baris = new BarisPengganti(daftar.at(i), this, this);
            baris->setObjectName(QStringLiteral("part-%1").arg(i));
            baris_.append(baris);
            daftar_->insertWidget(i, baris);
        }
    }

    // `teks` is taken by value so that the coroutine owns it after the signal that passed it has
    // returned.
    QCoro::Task<void> cariServer(QString teks) {
        if (!layanan::adaServer())
            co_return;
        // The dialog may be closed while the request runs; the guarded pointer turns null then.
        QPointer<DialogPengganti> diri(this);
        // Each search takes the next number. If search 2 starts before the reply to search 1, that
        // reply finds 1 != 2 and is dropped, whichever order they arrive in.
        const int nomor = ++nomor_;
        memuat_ = true;
        galatCari_.reset();
        bangunDaftar();
        std::optional<QList<ItemKatalog>> hasil;
        std::optional<QString> galat;
        try {
            hasil = co_await master_wo_api::cariKatalogApi(*layanan::api(), JenisItem::part,
                                                           teks.trimmed(), JenisUnit::motor);
        } catch (...) {
            galat = pesan_galat::teks(std::current_exception());
        }
        // The pointer is tested first, as `nomor_` is a member of the dialog that may be gone. A
        // superseded search leaves `memuat_` set, because the newer one is still loading.
        if (!diri || nomor != nomor_)
            co_return;
        memuat_ = false;
        // A failed search keeps the previous results, shown under the error message.
        if (hasil)
            hasil_ = *hasil;
        galatCari_ = galat;
        bangunDaftar();
    }

    // Drops the parts that were lowered back to 0.
    QList<PartDikenal> pilihan() const {
        QList<PartDikenal> hasil;
        for (const PartDikenal &d : dikenal_)
            if (d.qty >= 1)
                hasil.append(d);
        return hasil;
    }

    Penutup<QList<PartDikenal>> penutup_;
    const bool online_;
    QList<PartDikenal> dikenal_;
    QList<ItemKatalog> hasil_;
    bool memuat_ = false;
    std::optional<QString> galatCari_;
    int nomor_ = 0;
    KolomCari *cari_ = nullptr;
    QLabel *galat_ = nullptr;
    QVBoxLayout *daftar_ = nullptr;
    QList<BarisPengganti *> baris_;
};

BarisPengganti::BarisPengganti(ItemKatalog entri, DialogPengganti *dialog, QWidget *induk)
    : QWidget(induk)
    , entri_(std::move(entri))
    , dialog_(dialog) {
    auto *tata = new QHBoxLayout(this);
    tata->setContentsMargins(4, 10, 4, 10);
    tata->setSpacing(8);
    auto *kiri = new QVBoxLayout;
    kiri->setSpacing(2);
    auto *nama = rakit::label(entri_.nama, 13, 700, palet().teks, this, QStringLiteral("nama"));
    nama->setWordWrap(true);
    kiri->addWidget(nama);
    // "-" stands for a missing stock figure, as distinct from a real 0.
    const std::optional<qint64> ada = tersedia(entri_);
    kiri->addWidget(rakit::label(
        QStringLiteral("%1 · stok %2")
            .arg(format::rupiah(entri_.harga), ada ? QString::number(*ada) : QStringLiteral("-")),
        11.5, 500, palet().teksRedup, this, QStringLiteral("info")));
    tata->addLayout(kiri, 1);
    kurang_ = tombolLangkah(QStringLiteral("−"), QStringLiteral("kurang"), this);
    qty_ = rakit::label({}, 13, 700, palet().teks, this, QStringLiteral("qty"));
    qty_->setAlignment(Qt::AlignCenter);
    qty_->setMinimumWidth(28);
    tambah_ = tombolLangkah(QStringLiteral("+"), QStringLiteral("tambah"), this);
    tata->addWidget(kurang_);
    tata->addWidget(qty_);
    tata->addWidget(tambah_);
    connect(kurang_, &QToolButton::clicked, this, [this] { dialog_->ubah(entri_, -1); });
    connect(tambah_, &QToolButton::clicked, this, [this] { dialog_->ubah(entri_, +1); });
    // The quantity label is made empty, so the first refresh fills it and sets the buttons. It
    // needs `dialog_` and all three stepper widgets in place.
    segarkan();
}

void BarisPengganti::segarkan() {
    const int qty = dialog_->qty(entri_);
    qty_->setText(QString::number(qty));
    kurang_->setEnabled(qty >= 1);
    const std::optional<qint64> ada = tersedia(entri_);
    // At the limit, or without a stock figure, plus is disabled; ubah enforces the same limit by
    // clamping.
    tambah_->setEnabled(ada && qty < *ada);
}

} // namespace

// Copies every entry given, without looking at the quantity; the picker's result already leaves
// out zeros. The quantity widens to double, the type a sale line uses.
QList<ItemNota> barisPengganti(const QList<PartDikenal> &dipilih) {
    QList<ItemNota> baris;
    for (const PartDikenal &d : dipilih)
        baris.append({.nama = d.entri.nama,
                      .jenis = JenisItem::part,
                      .harga = d.entri.harga,
                      .qty = static_cast<double>(d.qty),
                      .id = d.entri.id});
    return baris;
}

// Saving with nothing chosen gives an empty list, which clears the caller's earlier choice;
// cancelling gives no value, so the caller can keep it.
QCoro::Task<std::optional<QList<PartDikenal>>> pilihPengganti(QWidget *konteks,
                                                              QList<PartDikenal> dipilih) {
    dialog_standar::Pembangun<QList<PartDikenal>> pembangun =
        [dipilih](Penutup<QList<PartDikenal>> penutup) -> QWidget * {
        // `dipilih` is copied into the dialog, so the caller's list stays unchanged while the
        // picker is open.
        return new DialogPengganti(dipilih, std::move(penutup));
    };
    co_return co_await dialog_standar::tampilDialog<QList<PartDikenal>>(konteks,
                                                                        std::move(pembangun));
}

} // namespace dialog_pengganti
