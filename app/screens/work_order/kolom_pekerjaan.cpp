/*
 * Lets the user pick services and parts, and keeps the chosen lines in a NotaDraft beside the
 * complaint, symptoms and warranty claim. In server mode, search text and kind go through muatItem
 * to a coroutine that fills katalog_; in sample mode daftarItem filters the sample list on the
 * spot. A clicked row goes to tambahItem, and the draft's berubah signal then redraws the lines,
 * the catalogue and the dialog. Bersama carries the mode, the master data and the message shown to
 * the user. bangun must run before the refresh and input methods, since they use its widgets
 * without checking them.
 */
#include "screens/work_order/kolom_pekerjaan.h"

#include "data/keadaan/nota_draft.h"
#include "data/pesan_galat.h"
#include "screens/dialog_baris.h"
#include "screens/work_order/kolom_kendaraan.h"
#include "services/layanan.h"
#include "theme/aksen.h"
#include "theme/app_theme.h"
#include "utils/format.h"
#include "utils/frt.h"
#include "utils/tugas.h"
#include "widgets/rakit.h"
#include "widgets/tata_alir.h"
#include "widgets/wadah_lukis.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>
#include <algorithm>
#include <exception>
#include <numeric>

namespace dialog_wo_baru {
namespace {

using bagian_layar::Ikon;
using galat_ulang::GalatUlang;
using letak_tunda::letakDi;
using letak_tunda::pertamaAda;
using letak_tunda::sisipkanTab;
using medan::buatMedan;
using medan::keterangan;
using rakit::kosongkanTata;
using rakit::palet;

// Used both for the list and for the room held before it exists: buatPemilihItem reserves 8 + 168
// = 176 pixels, spacing included, so what stands below need not move when the list comes in.
constexpr int tinggiKatalog = 168;

// Set by cekUnit when lines were really dropped; with an empty bill the catalogue reloads without
// a message.
const QString teksJenisBerubah =
    QStringLiteral("Jenis kendaraan berubah, daftar pekerjaan dikosongkan agar harga sesuai.");

} // namespace

// Makes no widgets: the handlers connected here use those of bangun, so the draft must not change
// before bangun has run.
KolomPekerjaan::KolomPekerjaan(Bersama &bersama, const KolomKendaraan &kendaraan, QWidget *dialog)
    : QObject(dialog)
    , bersama_(bersama)
    , kolomKendaraan_(kendaraan)
    , nota_(NotaDraft::langsung().release())
    // In server mode the catalogue loads from the first frame on.
    , memuatKatalog_(bersama.online) {
    // release() took the draft from its smart pointer, so this parent is what deletes it.
    nota_->setParent(this);
    // The plus button goes through tambahLangkah because a step up can be refused for lack of
    // stock and then needs a message. Removing is a change of quantity by its own negative: a line
    // of 3 gets -3.
    aksiBaris_ = {
        .kurangi = [this](int i) { nota_->kurangiLangkah(i); },
        .tambah = [this](int i) { tambahLangkah(i); },
        .hapus = [this](int i) { nota_->ubahQty(i, -nota_->items().value(i).qty); },
        .ubahFrt = [this, dialog](
                       int i) { tugas::jalankan(dialog_baris::ubahFrtBaris(dialog, nota_, i)); },
        .ubahDiskon =
            [this, dialog](int i) {
                tugas::jalankan(dialog_baris::ubahDiskonBaris(dialog, nota_, i));
            },
    };
    // Single shot and restarted by further typing, so a search goes out once the typing has paused
    // for tundaCari, not once per letter.
    timerKatalog_.setSingleShot(true);
    timerKatalog_.setInterval(tundaCari);
    connect(&timerKatalog_, &QTimer::timeout, this, [this] { muatItem(); });
    // The catalogue is redrawn along with the lines because its rows show the quantity already on
    // the bill.
    connect(nota_, &NotaDraft::berubah, this, [this] {
        segarkanBarisNota();
        segarkanKatalog();
        bersama_.segarkan();
    });
}

// Sets the kind cekUnit compares with until a load or an added item sets it again. Left at the
// default motor, a column starting on mobil would pass for a change of kind.
void KolomPekerjaan::mulai() {
    unitHarga_ = kolomKendaraan_.unitSekarang();
}

// Copies the state into the chips, never the other way. setChecked does not emit clicked, so the
// click handlers do not run again from here.
void KolomPekerjaan::segarkan() {
    // Until bangunGejala has made the chips the list is empty and nothing happens. The label is
    // read from the property set there, the same string gejala_ holds.
    for (int i = 0; i < tombolGejala_.size(); ++i)
        tombolGejala_[i]->setChecked(
            gejala_.contains(tombolGejala_[i]->property("label").toString()));
    chipGaransi_->setChecked(garansi_);
    rakit::tampilBila(isiGaransi_, garansi_, [this] { return bangunGaransi(); });
    jasa_->setChecked(jenisKatalog_ == JenisItem::jasa);
    part_->setChecked(jenisKatalog_ == JenisItem::part);
}

void KolomPekerjaan::segarkanMaster() {
    segarkanBlok(blokGejala_, !bersama_.master, bersama_);
    rakit::tampilBila(chipGejala_, bersama_.master.has_value(), [this] { return bangunGejala(); });
}

QString KolomPekerjaan::keluhan() const {
    return keluhan_->toPlainText().trimmed();
}

// Appends to idGejala without clearing it, so `isi` should come with none. Symptoms are kept by
// label and sent by id: without master data, or for a label without an id, nothing is added. The
// ids follow the master's order, not the order of choosing.
void KolomPekerjaan::tulisKe(IsiBuatWo &isi) const {
    isi.garansi = klaim();
    isi.baris = nota_->items();
    isi.keluhan = keluhan();
    if (bersama_.master)
        for (const GejalaMaster &g : bersama_.master->gejala)
            if (g.id && gejala_.contains(g.label))
                isi.idGejala.append(*g.id);
}

void KolomPekerjaan::isiDari(const IsiBuatWo &isi) {
    keluhan_->setPlainText(isi.keluhan);
    garansi_ = isi.garansi.has_value();
    // The claim's fields do not exist until bangunGaransi has run, so the form is made here before
    // its texts are set.
    if (garansi_) {
        rakit::tampilBila(isiGaransi_, true, [this] { return bangunGaransi(); });
        // A missing reference becomes an empty field, which klaim reads back as no reference.
        referensi_.edit->setText(isi.garansi->referensi.value_or(QString()));
        alasan_->setPlainText(isi.garansi->alasan);
    }
}

// Reads bersama_.master unchecked, so it may be called only once the master data are loaded. The
// ids are turned back into the labels gejala_ works with, replacing whatever was chosen before.
void KolomPekerjaan::terapkanMaster(const IsiBuatWo &isi) {
    gejala_.clear();
    for (const GejalaMaster &g : bersama_.master->gejala)
        if (g.id && isi.idGejala.contains(*g.id))
            gejala_.append(g.label);
}

// ---- building -----------------------------------------------------------------------------------

void KolomPekerjaan::bangun(WadahLukis *isi) {
    auto *kolom = new QVBoxLayout(isi);
    kolom->setContentsMargins(16, 16, 16, 20);
    kolom->setSpacing(10);
    kolom->addItem(judulSeksi(isi, QStringLiteral("Keluhan")));
    blokGejala_ = buatBlokMaster(kolom);
    // The next field on Tab is given as a function because keluhan_ is still null here and is made
    // a few lines below.
    tempatkanGalatMaster(
        blokGejala_, [this] { return keluhan_; }, bersama_);
    // Holds the chips' place in the column, as they can be made only when the master data arrive.
    letakGejala_ = letakDi(kolom);

    kolom->addItem(keterangan(isi, QStringLiteral("Keluhan pelanggan")));
    keluhan_ = new QPlainTextEdit(isi);
    keluhan_->setObjectName(QStringLiteral("kolom-keluhan"));
    keluhan_->setPlaceholderText(QStringLiteral("Ceritakan keluhan pelanggan"));
    // Tab moves on to the next field instead of typing a tab into the complaint.
    keluhan_->setTabChangesFocus(true);
    keluhan_->setFixedHeight(72);
    kolom->addWidget(keluhan_);

    chipGaransi_ =
        chip(QStringLiteral("Tandai sebagai klaim garansi"), QStringLiteral("chip-garansi"), isi);
    connect(chipGaransi_, &QAbstractButton::clicked, this, [this](bool aktif) {
        garansi_ = aktif;
        bersama_.segarkan();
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
    // The lines get a layout of their own, so they stay between the empty note and the subtotals,
    // which are appended to the card later.
    baris_.tata = new QVBoxLayout;
    baris_.tata->setSpacing(0);
    kartu->addLayout(baris_.tata);
    kolom->addWidget(kartuBaris_);
    kolom->addStretch(1);

    // The complaint has no part in pekerjaanValid, so the summary alone is refreshed; the claim's
    // reason does, and refreshes the whole dialog.
    connect(keluhan_, &QPlainTextEdit::textChanged, this, [this] { bersama_.segarkanRingkasan(); });
}

// The subtotals under the bill's lines, made when the first line is added.
void KolomPekerjaan::bangunSubtotal() {
    subtotal_ = new QWidget(kartuBaris_);
    auto *sub = new QVBoxLayout(subtotal_);
    sub->setContentsMargins(0, 8, 0, 0);
    sub->setSpacing(4);
    // Returns the value's label, whose parent is the row itself. segarkanBarisNota relies on that
    // to hide a row through parentWidget().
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

QWidget *KolomPekerjaan::buatPemilihItem(QWidget *induk) {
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
        // A click on the chip already chosen loads nothing, but the refresh still runs, since the
        // click itself may have unchecked the chip.
        connect(c, &QAbstractButton::clicked, this, [this, c] {
            const JenisItem jenis = c == part_ ? JenisItem::part : JenisItem::jasa;
            if (jenis != jenisKatalog_) {
                jenisKatalog_ = jenis;
                // muatItem reads the search text as it stands now, so a search still waiting on
                // the timer would only load the same list again.
                timerKatalog_.stop();
                muatItem();
            }
            // Needed in sample mode, where muatItem returns at once and the other kind's rows come
            // from this redraw.
            segarkanKatalog();
            bersama_.segarkan();
        });
    }
    cariItem_ = new QLineEdit(kartu);
    cariItem_->setObjectName(QStringLiteral("cari-item"));
    cariItem_->setPlaceholderText(QStringLiteral("Cari nama jasa atau part"));
    atas->addWidget(cariItem_, 1);
    // textEdited reports typing, not setText. In sample mode the redraw filters immediately; in
    // server mode the old rows stay until the timer's load is answered.
    connect(cariItem_, &QLineEdit::textEdited, this, [this] {
        if (bersama_.online)
            timerKatalog_.start();
        segarkanKatalog();
    });
    kolom->addLayout(atas);
    barKatalog_ = barTipis(kartu);
    kolom->addWidget(barKatalog_);

    // Tab goes to the list if it has been made, otherwise to the bill's card. Both are looked up
    // when needed, as neither exists yet at this point.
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

// Rows get their own layout, so that clearing them leaves the place of the "no results" note above
// and the stretch below untouched. The list is made late, hence its explicit place in the Tab
// order before the bill's card.
QScrollArea *KolomPekerjaan::bangunAreaKatalog() {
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

// Its place, letakKosong_, is set up by bangunAreaKatalog, so the list must exist first;
// segarkanKatalog keeps that order.
QLabel *KolomPekerjaan::bangunKatalogKosong() {
    QLabel *l = rakit::label(QStringLiteral("Tidak ada hasil."), 12, 500, palet().teksRedup,
                             letakKosong_.induk(), QStringLiteral("katalog-kosong"));
    l->setAlignment(Qt::AlignCenter);
    letakKosong_.isi(l);
    return l;
}

// ---- rules --------------------------------------------------------------------------------------

bool KolomPekerjaan::pekerjaanValid() const {
    // The order of the tests matters: alasan_ is null until the claim's form is made, and is read
    // only when a claim is marked. One line with a claim whose reason is just spaces is not valid.
    return !nota_->items().isEmpty() && (!garansi_ || !alasan_->toPlainText().trimmed().isEmpty());
}

// An attempt taken over waits for the master data to give back its symptoms, mechanic and

std::optional<KlaimGaransi> KolomPekerjaan::klaim() const {
    // Besides meaning "no claim", this return keeps the fields below from being read before they
    // are made.
    if (!garansi_)
        return std::nullopt;
    const QString referensi = referensi_.edit->text().trimmed();
    return KlaimGaransi{.referensi =
                            referensi.isEmpty() ? std::nullopt : std::optional<QString>(referensi),
                        .alasan = alasan_->toPlainText().trimmed()};
}

// In server mode this is the last list loaded, whatever has been typed since; in sample mode it is
// computed anew on every call from the kind and the text.
QList<ItemKatalog> KolomPekerjaan::daftarItem() const {
    if (bersama_.online)
        return katalog_;
    return master_wo_api::katalogContoh(jenisKatalog_, cariItem_->text());
}

void KolomPekerjaan::cekUnit() {
    if (!bersama_.online || kolomKendaraan_.unitSekarang() == unitHarga_)
        return;
    // The message is set before the lines are emptied, because the draft's berubah signal
    // refreshes the dialog and should find it there. Example: lines priced for motor, vehicle now
    // mobil: the bill is emptied, then the mobil catalogue loads.
    if (!nota_->items().isEmpty()) {
        bersama_.pesan = teksJenisBerubah;
        nota_->kosongkan();
    }
    muatItem();
}

// ---- jobs ---------------------------------------------------------------------------------------

void KolomPekerjaan::muatItem() {
    if (!bersama_.online)
        return;
    unitHarga_ = kolomKendaraan_.unitSekarang();
    // A new number makes any load still under way outdated, so its answer is dropped. The state is
    // set before the task starts, since a coroutine may run some way before it first waits.
    ++nomorKatalog_;
    memuatKatalog_ = true;
    galatKatalog_.reset();
    tugas::jalankan(jalankanMuatItem(nomorKatalog_, jenisKatalog_, cariItem_->text(), unitHarga_));
    segarkanKatalog();
}

// The text is taken by value because the coroutine outlives the call that started it.
QCoro::Task<void> KolomPekerjaan::jalankanMuatItem(int nomor, JenisItem jenis, QString teks,
                                                   JenisUnit unit) {
    if (!layanan::adaServer())
        co_return;
    // The column may be deleted while the request is out. After the wait `diri` is tested first,
    // as nomorKatalog_ is itself a member.
    QPointer<KolomPekerjaan> diri(this);
    try {
        QList<ItemKatalog> hasil =
            co_await master_wo_api::cariKatalogApi(*layanan::api(), jenis, std::move(teks), unit);
        // Example: load 4 is out when typing starts load 5. Answer 4 finds nomorKatalog_ at 5 and
        // returns, leaving the rows and the loading flag to load 5.
        if (!diri || nomor != nomorKatalog_)
            co_return;
        katalog_ = std::move(hasil);
    } catch (...) {
        if (!diri || nomor != nomorKatalog_)
            co_return;
        // katalog_ is left as it was, so a failed load shows its error above the earlier rows.
        galatKatalog_ = pesan_galat::teks(std::current_exception());
    }
    memuatKatalog_ = false;
    segarkanKatalog();
}

void KolomPekerjaan::tambahItem(const ItemKatalog &k) {
    // The kind at the time of adding becomes the one cekUnit compares with.
    unitHarga_ = kolomKendaraan_.unitSekarang();
    if (!nota_->tambah(k)) {
        bersama_.pesan = QStringLiteral("Stok ") + k.nama + QStringLiteral(" tidak cukup.");
        bersama_.segarkan();
        return;
    }
    // A success clears an earlier message, such as one about stock. The dialog is refreshed after
    // the reset, as a refresh set off by the added line came while the message still stood.
    if (bersama_.pesan) {
        bersama_.pesan.reset();
        bersama_.segarkan();
    }
}

// A successful step needs nothing more here, since the draft's signal does the redrawing. A
// refused one leaves the message and refreshes the dialog itself.
void KolomPekerjaan::tambahLangkah(int i) {
    if (nota_->tambahLangkah(i))
        return;
    bersama_.pesan =
        QStringLiteral("Stok ") + nota_->items().value(i).nama + QStringLiteral(" tidak cukup.");
    bersama_.segarkan();
}

// ---- views --------------------------------------------------------------------------------------

QWidget *KolomPekerjaan::bangunGaransi() {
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
    // pekerjaanValid depends on this text being filled, so each edit refreshes the whole dialog.
    connect(alasan_, &QPlainTextEdit::textChanged, this, [this] { bersama_.segarkan(); });
    garansi->addWidget(alasan_);
    // Made last, they would otherwise come last on Tab.
    rakit::tabSetelah(chipGaransi_, {referensi_.edit, alasan_});
    return isi;
}

// Needs the master data, which segarkanMaster checks before calling it. The buttons are kept in
// tombolGejala_ for segarkan to check and uncheck.
QWidget *KolomPekerjaan::bangunGejala() {
    auto *wadah = new QWidget(letakGejala_.induk());
    auto *alir = new TataAlir(wadah, 6);
    letakGejala_.isi(wadah);
    for (const GejalaMaster &g : bersama_.master->gejala) {
        QPushButton *c = chip(g.label, QStringLiteral("chip-gejala"), wadah);
        c->setProperty("label", g.label);
        alir->addWidget(c);
        tombolGejala_.append(c);
        // A copy, because the click handler lives on after the loop's reference is gone.
        const QString label = g.label;
        connect(c, &QAbstractButton::clicked, this, [this, label] {
            // Toggles by the list, not by the button: removeOne returns false when the label was
            // not chosen, and then it is added at the end.
            if (!gejala_.removeOne(label))
                gejala_.append(label);
            bersama_.segarkan();
        });
    }
    return wadah;
}

void KolomPekerjaan::segarkanKatalog() {
    barKatalog_->setVisible(bersama_.online && memuatKatalog_);
    galatKatalogUlang_.atur(bersama_.online ? galatKatalog_ : std::nullopt);
    const QList<ItemKatalog> daftar = daftarItem();
    // An empty list counts as "no results" only when no load is running. During the first load the
    // method returns below without making the list; if that load ends with no rows, the list is
    // made with its note.
    const bool kosong = daftar.isEmpty() && !(bersama_.online && memuatKatalog_);
    if (!areaKatalog_ && daftar.isEmpty() && !kosong)
        return;
    if (!areaKatalog_)
        areaKatalog_ = bangunAreaKatalog();
    rakit::tampilBila(katalogKosong_, kosong, [this] { return bangunKatalogKosong(); });
    // The rows are rebuilt from scratch on each refresh, so prices, stock and quantities need no
    // updating in place.
    kosongkanTata(tataKatalog_);
    const QString jenisUnit = kolomKendaraan_.unitSekarang() == JenisUnit::mobil
                                  ? QStringLiteral("mobil")
                                  : QStringLiteral("motor");
    QWidget *induk = tataKatalog_->parentWidget();
    for (const ItemKatalog &k : daftar) {
        // Stock less what is reserved, never below 0: 5 in stock with 2 reserved gives 3, with 7
        // reserved gives 0 and the row is disabled. An item without a stock figure has no limit
        // and is never out of stock.
        const std::optional<qint64> tersedia =
            k.stok ? std::optional<qint64>(std::max<qint64>(*k.stok - k.dipesan, 0)) : std::nullopt;
        const bool habis = tersedia && *tersedia == 0;
        // A service priced below 1 has no rate for this kind of vehicle and cannot be picked;
        // parts are not held to this.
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
        // The bill's quantity is looked up by name, not by id.
        const double qty = nota_->qtyDi(k.nama);
        if (qty > 0)
            tata->addWidget(rakit::label(QStringLiteral("\u00d7 ") + frt::qtyTeks(qty), 12, 800,
                                         palet().primer, baris, QStringLiteral("qty-katalog")));
        tata->addWidget(new bagian_layar::LabelIkon(
            Ikon::tambah, 18, mati ? palet().petunjuk : palet().primer, baris));
        // The labels lie over the row, so they let the mouse through and the click reaches the
        // row's button. The cast skips the layouts, which are children too.
        for (QObject *o : baris->children())
            if (auto *w = qobject_cast<QWidget *>(o))
                w->setAttribute(Qt::WA_TransparentForMouseEvents);
        // The item is captured by value, since the list it comes from is local to this method.
        connect(baris, &QAbstractButton::clicked, this, [this, k] { tambahItem(k); });
        tataKatalog_->addWidget(baris);
    }
}

void KolomPekerjaan::segarkanBarisNota() {
    const QList<ItemNota> items = nota_->items();
    // The indices of all the lines in order: three lines give 0, 1, 2.
    QList<int> semua(items.size());
    std::iota(semua.begin(), semua.end(), 0);
    baris_.tampilkan(aksiBaris_, items, semua, false);
    barisKosong_->setVisible(items.isEmpty());
    const TotalNota t = nota_->total();
    // With both sums at 0 the block is not made, or is hidden if it already was.
    const bool adaSub = t.subtotalJasa > 0 || t.subtotalPart > 0;
    if (adaSub && !subtotal_)
        bangunSubtotal();
    if (subtotal_) {
        subtotal_->setVisible(adaSub);
        const auto aturSub = [](QLabel *label, qint64 nilai) {
            label->setText(format::rupiah(nilai));
            // Hides the whole row, label included: services of 50,000 and no parts leave just the
            // "Jasa" row.
            label->parentWidget()->setVisible(nilai > 0);
        };
        aturSub(subJasa_, t.subtotalJasa);
        aturSub(subPart_, t.subtotalPart);
    }
    jumlahBaris_->aturTeks(
        items.isEmpty() ? QString() : QString::number(items.size()) + QStringLiteral(" baris"));
}

// ---- an attempt taken over ----------------------------------------------------------------------

void KolomPekerjaan::isiBaris(const QList<ItemNota> &baris) {
    for (const ItemNota &b : baris) {
        // Each line is turned back into a catalogue item so that it enters through the draft's own
        // tambah. For a line with hargaList the normal price is used where there is one: normal
        // 100,000 and price 90,000 gives 100,000.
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
        // A line the draft refuses is left out and the rest go on; without this the index below
        // would point at an earlier line.
        if (!nota_->tambah(k))
            continue;
        // The line just added is taken to be the last one. A service's quantity is set outright,
        // while a part's is given as a difference: wanted 4 with 1 on the line adds 3.
        const int i = int(nota_->items().size()) - 1;
        if (b.jenis == JenisItem::jasa)
            nota_->setQtyFrt(i, b.qty);
        else
            nota_->ubahQty(i, b.qty - nota_->items().at(i).qty);
        // Read again after the quantity was set, so the comparison is with the line as it stands
        // now. The discount is set only where its mode or value differs from the attempt's.
        const ItemNota kini = nota_->items().at(i);
        if (kini.mode != b.mode || kini.nilai != b.nilai)
            nota_->setDiskonBaris(i, b.mode, b.nilai);
    }
}

} // namespace dialog_wo_baru
