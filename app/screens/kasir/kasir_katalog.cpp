/*
 * Shows the cashier's catalogue as pages of item or package cards and puts a chosen card, or the
 * one entry a typed or scanned code finds, on the bill on screen. Clicks, search text and bill
 * changes alter the state in Isi, and segarkan redraws header, grid and footer from that state
 * without loading anything. In server mode the entries come from requests; in design mode the
 * local list is filtered at each redraw, while packages are loaded in both modes. Loads overlap
 * freely, so a reply is checked after its await against the panel's existence and against newer
 * requests before it touches the state. The first loads wait for mulai, which is called once the
 * panel is built.
 */
#include "screens/kasir/kasir_katalog.h"

#include "data/keadaan/nota_draft.h"
#include "data/keadaan/stok_state.h"
#include "data/pesan_galat.h"
#include "screens/kasir/dialog_katalog.h"
#include "screens/kasir/isi_katalog.h"
#include "screens/kasir/kartu_katalog.h"
#include "screens/kasir/kasir_desktop.h"
#include "screens/kasir/kepala_katalog.h"
#include "screens/kasir/kisi_katalog.h"
#include "screens/lencana.h"
#include "services/layanan.h"
#include "theme/app_theme.h"
#include "utils/format.h"
#include "utils/tugas.h"
#include "widgets/dialog_standar.h"
#include "widgets/footer_halaman.h"
#include "widgets/kolom_cari.h"
#include "widgets/rakit.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPointer>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <QVariantAnimation>
#include <algorithm>
#include <chrono>
#include <functional>

namespace {

// Each keystroke starts this wait again, so typing "oli" quickly costs one request, 300 ms after
// the last letter, instead of three.
constexpr std::chrono::milliseconds jedaCari{300};
constexpr qreal radiusPanel = 18;

// Built at the first call and shared from then on. It has to contain the starting page size of
// Isi, 24, for the footer to offer the size in use.
const QList<int> &pilihanUkuran() {
    static const QList<int> pilihan{12, 24, 48};
    return pilihan;
}

using isi_katalog::bisaTambah;
using isi_katalog::iris;
using isi_katalog::Irisan;
using isi_katalog::kategoriContoh;
using isi_katalog::saringContoh;
using isi_katalog::satuJawaban;
using isi_katalog::tersedia;
using kartu_katalog::aturWarnaTeks;
using kartu_katalog::KartuItem;
using kartu_katalog::KartuPaket;
using kisi_katalog::Garis;
using kisi_katalog::Kisi;
using rakit::palet;

// A load's reply, or the text its failure shows.
template <typename T> struct HasilMuat {
    // Test this one to learn whether the load worked: it stays empty on failure. An empty list is
    // still a success.
    std::optional<T> nilai;
    QString galat;
};

// Both arguments are taken by value because the coroutine outlives the call that started it. The
// exception of a failed load surfaces at the co_await and ends here as text, so callers need no
// try block of their own: an ApiException gives its own message, anything else gives galatBaca.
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

// Empty both for a bill without a customer and for a customer who has no server id.
std::optional<qint64> idPelanggan(const NotaDraft &nota) {
    return nota.pelanggan() ? nota.pelanggan()->idApi : std::nullopt;
}

struct Tolak {
    QString judul;
    QString sub;
};

// Why one more of `entri` cannot go on the bill on screen.
Tolak alasanTolak(const ItemKatalog &entri, bool notaWo) {
    // The order of the checks decides the message. A work-order bill refuses every entry, so its
    // reason comes before those about the entry itself, and a missing price comes before stock.
    if (notaWo)
        return {QStringLiteral("Tidak bisa menambah item"),
                QStringLiteral("Item tagihan work order diubah lewat Work Order.")};
    if (entri.harga < 1)
        return {QStringLiteral("Belum ada tarif"),
                QStringLiteral("Tarif \"%1\" belum diisi di Data Master.").arg(entri.nama)};
    // What reaches this point is reported as a matter of stock: no record gives "belum tercatat",
    // 3 left gives "hanya 3", and 0 or less gives "sudah habis". The two-argument form of arg
    // fills both places at once, so a "%2" inside an item's name is not taken for a placeholder.
    const qint64 ada = tersedia(entri);
    QString sub;
    if (!entri.stok)
        sub = QStringLiteral("Stok \"%1\" belum tercatat.").arg(entri.nama);
    else if (ada > 0)
        sub = QStringLiteral("Sisa stok \"%1\" hanya %2.").arg(entri.nama, format::angka(ada));
    else
        sub = QStringLiteral("Stok \"%1\" sudah habis.").arg(entri.nama);
    return {QStringLiteral("Stok tidak cukup"), sub};
}

const QString teksJumlahDitambah = QStringLiteral("Jumlah ditambah 1");

} // namespace

// ---- the panel -----------------------------------------------------------------------------

struct PanelKatalog::Isi {
    // Starts on the tab kept with the bill. The search field is read from the screen here, so the
    // screen must have made it before it makes this panel.
    explicit Isi(KasirDesktop &l)
        : layar(l)
        , online(l.online())
        , cari(l.kolomCari()->medan())
        , jenis(l.tampilanKatalog().jenis)
        , tabPaket(l.tampilanKatalog().paket) {}

    // A plain reference, so it may be used after an await only once the QPointer to the panel has
    // been found still set.
    KasirDesktop &layar;
    const bool online;
    // Becomes null when the field is destroyed; teksCari then gives an empty text.
    QPointer<QLineEdit> cari;

    JenisItem jenis;
    bool tabPaket;
    // Filled in server mode only, and already filtered by the server; design mode leaves it empty
    // and katalog filters the local entries instead.
    QList<ItemKatalog> hasilKatalog;
    bool memuatKatalog = false;
    // When set, its text takes the place of the grid, even if an earlier list is still held. The
    // start of the next load clears it.
    std::optional<QString> galatKatalog;
    // The number of the latest request. If request 5 starts while 4 is under way, the reply to 4
    // finds 5 here and leaves list and flags alone, in whichever order the two arrive.
    int nomorKatalog = 0;
    QList<PaketKatalog> daftarPaket;
    bool memuatPaket = false;
    std::optional<QString> galatPaket;
    int nomorPaket = 0;
    QList<KategoriKatalog> kategoriServer;
    std::optional<KategoriKatalog> kategori;
    // Counts from 1. This is the page asked for; the page drawn and shown in the footer is the one
    // iris returns for the list at hand.
    int halaman = 1;
    int perHalaman = 24;
    // Lets saatCariBerubah pass over a signal that brings the same text again, which would
    // otherwise send the cashier back to page 1.
    QString cariTerakhir;
    QTimer tundaCari;
    // The tab for which the delay was started. If the cashier types and changes tab within the 300
    // ms, the load still goes to the list the text was typed for.
    bool tundaUntukPaket = false;
    // The vehicle kind the latest package load priced for: a bill that comes on screen
    // with another kind (a resumed car bill) needs the other prices. The screen itself
    // reloads the catalogue for such a bill.
    std::optional<JenisUnit> unitPaket;
    // The link to the bill on screen, kept so that ikutiDraft can cut it when another bill takes
    // its place.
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

    // Gives the whole filtered list, not a page: paging is done here with iris, so turning a page
    // needs no request.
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
                     // Chip 0 stands for no category, so chip i belongs to entry i - 1: with three
                     // categories, chip 2 picks daftar[1], while 0 or 4 clears the choice. The
                     // range check matters because the list is read at the click and may have
                     // changed since the chips were drawn.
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
        // The vehicle kind shown is that of the direct-sale bill, since prices are loaded for it;
        // the choice is hidden while a work-order bill is on screen.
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
        kisiItem = std::make_unique<Kisi<KartuItem>>(kartu_katalog::tinggiItem,
                                                     QStringLiteral("katalog-kisi-item"), badan);
        kisiPaket = std::make_unique<Kisi<KartuPaket>>(kartu_katalog::tinggiPaket,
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
        // Repeats the load of the tab in view at the time of the click, because both tabs share
        // this one button.
        QObject::connect(cobaLagi, &QPushButton::clicked, panel, [this, panel] {
            tugas::jalankan(tabPaket ? panel->muatPaket() : panel->muatKatalog());
        });
        return badan;
    }

    // The page of packages, or the text in its place.
    Irisan tampilkanPaket(PanelKatalog *panel) {
        const Irisan irisan = iris(daftarPaket.size(), halaman, perHalaman);
        const bool terkunci = layar.notaWo();
        // The order of the cases matters. A failure hides the cards still held, while a running
        // load leaves them in view, so "Memuat…" appears only when there is nothing to show. The
        // slice is returned in every case because the footer needs its total and page.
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
                    // Card i of the page shows entry awal + i of the list: with awal at 24, the
                    // first card shows daftarPaket[24]. The function captures locals by reference,
                    // so the grid must run it before tampilkan returns and must not keep it.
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
        // One copy serves both the slice and the cards, so the indexes of the slice fit the list
        // being drawn.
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
                    // The quantity on the bill is looked up by the entry's name, the same key
                    // tambahSatu uses. A locked card gets 0, so it shows no quantity from a
                    // work-order bill.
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

    // Covers both grids with the text. The retry button appears only for a failure, since an empty
    // result or a running load gives nothing to retry.
    void tampilPesan(const QString &teks, bool galat) {
        pesan->setText(teks);
        aturWarnaTeks(pesan, galat ? palet().galat : palet().teksRedup);
        cobaLagi->setVisible(galat);
        badan->setCurrentWidget(halamanPesan);
    }

    // Moves both grids, including the hidden one, so that it does not come up later at an old
    // scroll position.
    void keAtas() {
        kisiItem->keAtas();
        kisiPaket->keAtas();
    }
};

// Builds header, body and footer and connects them, but starts no load itself.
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
    if (s.cari) {
        connect(s.cari, &QLineEdit::textChanged, this,
                [this](const QString &teks) { saatCariBerubah(teks); });
        connect(s.cari, &QLineEdit::returnPressed, this,
                [this] { tugas::jalankan(cariSekarang()); });
    }
    // Text already in the field counts as known, so it does not pass for a change later; mulai
    // loads with it.
    s.cariTerakhir = s.teksCari();
    connect(&layar, &KasirDesktop::draftDiganti, this, [this] { ikutiDraft(); });
    // Design mode sells from the local stock, which a sale or a return changes.
    if (!s.online)
        stok_state::daftarPart().dengar(this, [this] { segarkan(); });
    // Must come last: it draws for the first time and needs the header, the grids and the footer.
    // No package load follows from it, because unitPaket is still empty.
    ikutiDraft();
}

PanelKatalog::~PanelKatalog() = default;

// Packages are asked for in either mode, so their load stands before the server check; the
// catalogue and its category chips are requests in server mode only.
void PanelKatalog::mulai() {
    if (isi_->tabPaket)
        tugas::jalankan(muatPaket());
    if (!isi_->online)
        return;
    tugas::jalankan(muatKatalog());
    tugas::jalankan(muatKategori());
}

// Safe to call after any change of state, because it only draws; the loads call it themselves,
// when they start and when their reply is taken. The footer gets the page from the slice, not the
// one asked for, so that it agrees with the cards.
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

// The design-mode catalogue is filtered by the redraw at the end. The other cases wait for the
// timer, and until the reply comes the cards already held stay in view.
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
    // Cut first, because draftDiganti also comes for a bill that was rebuilt: without this an
    // earlier bill would go on redrawing the panel, or the same bill would do so twice for one
    // change.
    QObject::disconnect(s.sambunganDraft);
    s.sambunganDraft = connect(&s.layar.draft(), &NotaDraft::berubah, this, [this] { segarkan(); });
    if (s.tabPaket && s.unitPaket && s.layar.langsung().unit() != *s.unitPaket)
        tugas::jalankan(muatPaket());
    segarkan();
}

void PanelKatalog::gantiJenis(JenisItem jenis) {
    Isi &s = *isi_;
    // The same kind still counts as a change when the package tab is open, since the click then
    // leads back to the catalogue.
    if (jenis == s.jenis && !s.tabPaket)
        return;
    s.tabPaket = false;
    s.jenis = jenis;
    s.ingatTab();
    // The chosen category and the server's chips belong to the kind being left. They must go
    // before the load below, which would otherwise filter the new kind by the old category id.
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

// An empty value means all categories. In design mode the redraw already applies the choice.
void PanelKatalog::pilihKategori(std::optional<KategoriKatalog> kategori) {
    Isi &s = *isi_;
    s.kategori = std::move(kategori);
    s.halaman = 1;
    s.keAtas();
    segarkan();
    if (s.online)
        tugas::jalankan(muatKatalog());
}

// The whole list is held, so this only draws another slice of it.
void PanelKatalog::pilihHalaman(int halaman) {
    isi_->halaman = halaman;
    isi_->keAtas();
    segarkan();
}

void PanelKatalog::pilihUkuran(int ukuran) {
    isi_->perHalaman = ukuran;
    // A page number means other entries under another size: page 3 covers entries 25 to 36 at 12 a
    // page, but 97 to 144 at 48. Hence the return to page 1.
    isi_->halaman = 1;
    isi_->keAtas();
    segarkan();
}

void PanelKatalog::tambahKeNota(const ItemKatalog &entri) {
    if (const std::optional<double> sebelum = tambahSatu(entri))
        isi_->layar.toast(entri.nama, *sebelum > 0 ? teksJumlahDitambah
                                                   : QStringLiteral("Ditambahkan ke nota"));
}

// Returns the quantity before the addition, or empty when refused, in which case the cashier has
// already been told why. A first addition returns 0, so callers must test whether there is a
// value, not the value itself.
std::optional<double> PanelKatalog::tambahSatu(const ItemKatalog &entri) {
    KasirDesktop &layar = isi_->layar;
    NotaDraft &nota = layar.draft();
    if (layar.tolakUbah(nota))
        return std::nullopt;
    const double sebelum = nota.qtyDi(entri.nama);
    if (bisaTambah(entri, sebelum, layar.notaWo()) && nota.tambah(entri))
        return sebelum;
    const Tolak tolak = alasanTolak(entri, layar.notaWo());
    layar.toast(tolak.judul, tolak.sub, true);
    return std::nullopt;
}

QCoro::Task<void> PanelKatalog::cariSekarang() {
    Isi &s = *isi_;
    // Taken before any await, because the field may hold other text by the time the reply comes.
    const QString kode = s.teksCari().trimmed();
    if (kode.isEmpty())
        co_return;
    // Otherwise the pending delay would load the same text a second time.
    s.tundaCari.stop();
    // On the package tab Enter only loads the list; no package goes on the bill without a click.
    if (s.tabPaket) {
        co_await muatPaket();
        co_return;
    }
    if (!s.online) {
        ambilJawaban(kode, s.katalog());
        co_return;
    }
    QPointer<PanelKatalog> diri(this);
    const std::optional<QList<ItemKatalog>> daftar = co_await cariKatalog();
    // A failed load shows its text in place of the grid.
    if (diri && daftar)
        ambilJawaban(kode, *daftar);
}

// Settles a search ended with Enter by the number of answers: a single one goes on the bill, none
// gives an error notice, and several leave the bill as it is.
void PanelKatalog::ambilJawaban(const QString &kode, const QList<ItemKatalog> &daftar) {
    KasirDesktop &layar = isi_->layar;
    // The field may hold the next code by now, which stays as typed.
    const bool masihDiMedan = isi_->teksCari().trimmed() == kode;
    if (const std::optional<ItemKatalog> entri = satuJawaban(daftar, kode)) {
        const std::optional<double> sebelum = tambahSatu(*entri);
        // After a refusal the code stays in the field, and tambahSatu has already shown the
        // reason.
        if (!sebelum)
            return;
        if (masihDiMedan)
            layar.kolomCari()->kosongkanTeks();
        layar.toast(QStringLiteral("Ditambahkan: ") + entri->nama,
                    *sebelum > 0 ? teksJumlahDitambah : QString());
    } else if (daftar.isEmpty()) {
        layar.toast(QStringLiteral("Tidak ada item untuk “%1”").arg(kode), {}, true);
        // The next scan replaces the code instead of running on from it.
        if (masihDiMedan)
            isi_->cari->selectAll();
    }
    // Several answer: the list stays for the cashier to choose from.
}

// For callers that want the list refreshed and have no use for the entries themselves.
QCoro::Task<void> PanelKatalog::muatKatalog() {
    co_await cariKatalog();
}

QCoro::Task<std::optional<QList<ItemKatalog>>> PanelKatalog::cariKatalog() {
    // The mode was fixed when the screen was made, so the server is checked again before the API
    // pointer is dereferenced below.
    if (!isi_->online || !layanan::adaServer())
        co_return std::nullopt;
    Isi &s = *isi_;
    const int nomor = ++s.nomorKatalog;
    s.memuatKatalog = true;
    s.galatKatalog.reset();
    const JenisItem jenis = s.jenis;
    const QString teks = s.teksCari();
    // The vehicle kind comes from the direct-sale bill, but the customer from the bill on screen,
    // which may be a work order's.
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
    if (!diri)
        co_return std::nullopt;
    // A reply overtaken by a newer request still goes to its own caller: a scanned code is thus
    // resolved from its own answer even when the grid already waits for the next one.
    if (nomor != isi_->nomorKatalog)
        co_return hasil.nilai;
    // A failure keeps the former list. It is hidden behind the error text and comes back into view
    // when a retry clears that text.
    isi_->memuatKatalog = false;
    if (hasil.nilai)
        isi_->hasilKatalog = *hasil.nilai;
    else
        isi_->galatKatalog = hasil.galat;
    segarkan();
    co_return hasil.nilai;
}

QCoro::Task<void> PanelKatalog::muatKategori() {
    if (!isi_->online || !layanan::adaServer())
        co_return;
    const JenisItem jenis = isi_->jenis;
    QPointer<PanelKatalog> diri(this);
    try {
        QList<KategoriKatalog> daftar =
            co_await master_wo_api::muatKategoriKatalogApi(*layanan::api(), jenis);
        // Needs no request number: the categories depend on the kind alone, so a reply fits as
        // long as its kind is the current one, even if the cashier went to another tab and back
        // meanwhile.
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
    // Noted at the start of the load, not at its reply, so that ikutiDraft does not start a second
    // load for a kind already being fetched.
    s.unitPaket = unit;
    segarkan();

    QPointer<PanelKatalog> diri(this);
    HasilMuat<QList<PaketKatalog>> hasil = co_await muatAtauGalat(
        paket_katalog::cariPaket(teks, unit), QStringLiteral("Data paket tidak dapat dibaca."));
    // A reply overtaken by a newer load is dropped whole; that newer load clears the loading flag.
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
    // tolakUbah stands last because it shows a notice: choosing the kind already set stays silent
    // even on a locked bill.
    if (layar.notaWo() || unit == nota->unit() || layar.tolakUbah(*nota))
        co_return;
    const QList<ItemNota> baris = nota->items();
    // Only a service line or a line that came with a package calls for the question; a bill with
    // neither, or an empty one, changes kind at once.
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
    // The catalogue is loaded again even while the package tab hides it, since its prices are for
    // the former kind. Packages need a load only when in view, because opening their tab loads
    // them anyway.
    if (isi_->online)
        tugas::jalankan(muatKatalog());
    if (isi_->tabPaket)
        tugas::jalankan(muatPaket());
    segarkan();
}

// Tells the cashier about a failure itself, so a caller that gets an empty result just stops. The
// package is taken by value because the caller's copy might not last through the await.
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
    // Within this method the name hides the function isi_katalog::bisaTambah. It decides whether
    // the dialog is built as one that can add the package.
    const bool bisaTambah = !isi_->layar.notaWo();
    const dialog_standar::Pembangun<bool> buat = [d = *detail, unit,
                                                  bisaTambah](dialog_standar::Penutup<bool> p) {
        return dialog_katalog::buatIsiPaket(d, unit, bisaTambah, p);
    };
    const std::optional<bool> tambah = co_await dialog_standar::tampilDialog<bool>(this, buat);
    if (!diri || !tambah.value_or(false))
        co_return;
    // Loads the contents again instead of using those the dialog showed, so that bill and vehicle
    // kind are taken as they are after the dialog has closed.
    co_await tambahPaket(paket);
}

QCoro::Task<void> PanelKatalog::tambahPaket(PaketKatalog paket) {
    QPointer<PanelKatalog> diri(this);
    // Remembered before the load, so that the package cannot land on another bill that came on
    // screen while its contents were being fetched.
    QPointer<NotaDraft> nota(&isi_->layar.draft());
    const JenisUnit unit = isi_->layar.langsung().unit();
    const std::optional<DetailPaket> detail = co_await muatDetail(paket, unit);
    if (!diri || !detail)
        co_return;
    KasirDesktop &layar = isi_->layar;
    // Priced for a bill that has left the screen or changed its vehicle kind meanwhile.
    if (!nota || nota != &layar.draft() || unit != layar.langsung().unit())
        co_return;
    // Asked after the load, not before it, because the bill's payment may have fallen into doubt
    // in the meantime.
    if (layar.tolakUbah(*nota))
        co_return;
    // Asked before anything is added, so a refused package leaves the bill untouched.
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
