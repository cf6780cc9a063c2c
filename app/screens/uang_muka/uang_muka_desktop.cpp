/*
 * Builds the deposits page: three key figures, status chips, a search field and a list that grows
 * page by page. A first-page load replaces the rows, figures and permissions together, while a
 * further load appends one page. Each first-page load takes a new number from a counter, and a
 * reply of either kind that finds another number there after its wait is dropped. Rows are kept
 * per page and each page has its own block of row widgets, so appending leaves the earlier blocks
 * alone. The check of receipts left in doubt runs beside the first load and holds back only the
 * receive button.
 */
#include "screens/uang_muka/uang_muka_desktop.h"

#include "data/api/uang_muka_api.h"
#include "data/ragu/jurnal_ragu.h"
#include "screens/bagian_dialog.h"
#include "screens/bagian_layar.h"
#include "screens/dialog_ragu.h"
#include "screens/uang_muka/bagian_uang_muka.h"
#include "screens/uang_muka/baris_uang_muka.h"
#include "screens/uang_muka/dialog_kembalikan_uang_muka.h"
#include "screens/uang_muka/dialog_terima_uang_muka.h"
#include "theme/aksen.h"
#include "theme/app_theme.h"
#include "utils/format.h"
#include "utils/tugas.h"
#include "widgets/keadaan_daftar.h"
#include "widgets/kolam_baris.h"
#include "widgets/kolom_cari.h"
#include "widgets/rakit.h"
#include "widgets/tata_tumpuk.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>
#include <utility>

using namespace uang_muka_api;
using namespace uang_muka_desktop;

namespace {

constexpr int lebarHalaman = 980;

using rakit::label;
using rakit::palet;
using rakit::tombol;

// One key figure: its caption and amount on a rounded patch.
struct KartuAngka {
    // Plain pointers: the widgets are owned by their Qt parents, so a KartuAngka can be copied
    // freely.
    bagian_layar::Kotak *kotak;
    QLabel *judul;
    QLabel *nilai;
    QLabel *basi; // shown while the figure may be old
};

// The main figure gets the green patch and larger digits, 22 against 17 for the others.
KartuAngka kartuAngka(const QString &nama, bool utama, QWidget *induk) {
    const Palet &w = palet();
    const Aksen &hijau = Aksen::hijau();
    auto *kotak = new bagian_layar::Kotak(utama ? hijau.lembut : w.permukaan,
                                          utama ? hijau.utama : w.garisHalus, induk);
    kotak->setObjectName(nama);
    auto *kolom = new QVBoxLayout(kotak);
    kolom->setContentsMargins(16, 12, 16, 12);
    kolom->setSpacing(4);
    // The caption starts empty: buatAngka sets the two fixed ones, and segarkan sets that of the
    // held figure because it carries a count.
    QLabel *judul =
        label(QString(), 12, 600, utama ? hijau.tua : w.teksKedua, kotak, QStringLiteral("judul"));
    QLabel *nilai = label(QString(), utama ? 22 : 17, 800, utama ? hijau.tua : w.teks, kotak,
                          QStringLiteral("nilai"));
    QLabel *basi = label(QStringLiteral("Mungkin sudah lama"), 11.5, 600, w.peringatan, kotak,
                         QStringLiteral("basi"));
    kolom->addWidget(judul);
    kolom->addWidget(nilai);
    kolom->addWidget(basi);
    return {kotak, judul, nilai, basi};
}

// The rows of one page. A page appended is filled while its block is still hidden and
// then shown at once: showing rows one by one in a shown list would lay the whole page
// out for each of them. The blocks and their rows are stacked at their own heights
// (TataTumpuk), so the pages above a new one keep their places and are not laid out again.
class BlokUangMuka : public QWidget {
public:
    explicit BlokUangMuka(QWidget *induk)
        : QWidget(induk)
        , baris_(new TataTumpuk(this, 10)) {}

    void isi(const QList<UangMuka> &rows, bool bolehKembalikan, const BarisUangMuka::Aksi &aksi) {
        // The pages above the one just appended are the lists they were (an equal list that
        // shares its data compares at once): their rows are not gone through again.
        if (rows == rows_ && bolehKembalikan == bolehKembalikan_ && !isHidden())
            return;
        // A hidden block gets this far even when its list is equal, so one that comes into use is
        // filled before it is shown.
        rows_ = rows;
        bolehKembalikan_ = bolehKembalikan;
        // Filled while hidden, the block takes the list's width first (see barisBaru).
        if (isHidden())
            resize(parentWidget()->width(), height());
        baris_.tampilkan(
            rows.size(), [&](QWidget *induk) { return barisBaru(aksi, true, induk); },
            [&](BarisUangMuka *b, qsizetype i) { b->atur(rows.at(i), bolehKembalikan); });
    }

private:
    KolamBaris<BarisUangMuka> baris_;
    QList<UangMuka> rows_;
    bool bolehKembalikan_ = false;
};

} // namespace

struct UangMukaDesktop::Isi {
    UangMukaDesktop *layar;
    // No value means every status, the choice of the chip "Semua"; the page opens on the deposits
    // still held.
    std::optional<StatusUangMuka> status = StatusUangMuka::dipegang;
    QList<QList<UangMuka>> halamanBaris; // the rows shown, page by page
    // The sum of the sizes in halamanBaris; whatever changes that list must change this too, as
    // the load-more button depends on it.
    qsizetype jumlahBaris = 0;
    RingkasanUangMuka ringkasan;
    bool bisaTerima = false;
    bool bisaKembalikan = false;
    // How many deposits match in all, as told by the latest first-page load. With 45 here and 20
    // rows shown the load-more button is offered; at 45 rows it goes.
    qint64 total = 0;
    // The last page loaded, counted from 1; 0 after the rows were dropped for another filter.
    int halaman = 0;
    bool memuatLagi = false;
    // Raised by muat only. muatLagiTugas just reads it, so a new first-page load outdates the
    // further pages asked for before it.
    int nomor = 0;
    // The check of the receipts left in doubt runs: "Terima uang muka" waits for it.
    bool memeriksaJurnal = false;

    QPushButton *terima = nullptr;
    KartuAngka dipegang{};
    KartuAngka diterima{};
    KartuAngka dikembalikan{};
    QList<std::pair<std::optional<StatusUangMuka>, bagian_dialog::PilihChip *>> chip;
    KolomCari *cari = nullptr;
    KeadaanDaftar *keadaan = nullptr;
    QWidget *daftar = nullptr;
    // Filled by buatBadan, once the widget that holds the list exists.
    std::optional<KolamBaris<BlokUangMuka>> blok;
    QPushButton *lagi = nullptr;

    void bangun(QWidget *isi);
    QWidget *buatKepala(QWidget *induk);
    QWidget *buatAngka(QWidget *induk);
    QWidget *buatSaring(QWidget *induk);
    QWidget *buatBadan(QWidget *induk);
    void segarkan();
    void tambahHalaman(const QList<UangMuka> &rows);
    void tampilkanBaris();
    void kembalikan(const UangMuka &dp);
    void pilihStatus(std::optional<StatusUangMuka> s);
    void lepasBaris();
    std::function<void()> muatNanti();
    QCoro::Task<void> muat();
    QCoro::Task<void> muatLagiTugas();
    QCoro::Task<void> terimaTugas();
    QCoro::Task<void> periksaJurnal();
};

UangMukaDesktop::UangMukaDesktop(QWidget *induk)
    : QScrollArea(induk)
    , isi_(new Isi{this}) {
    setObjectName(QStringLiteral("halaman-uang-muka"));
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    viewport()->setAutoFillBackground(false);
    auto *isi = new QWidget;
    isi->setAutoFillBackground(false);
    isi_->bangun(isi);
    // The content has no parent until now; the scroll area takes ownership of it here, with its
    // layout already in place.
    setWidget(isi);
    // Gives the widgets a consistent first state before a reply is in; it needs those made by
    // bangun.
    isi_->segarkan();
    tugas::jalankan(isi_->muat());
    // Neither task waits for the other: this one touches the receive button and its report, not
    // the list or the figures.
    tugas::jalankan(isi_->periksaJurnal());
}

// Defaulted here because deleting Isi needs its complete type.
UangMukaDesktop::~UangMukaDesktop() = default;

void UangMukaDesktop::Isi::bangun(QWidget *isi) {
    auto *luar = new QHBoxLayout(isi);
    luar->setContentsMargins(24, 20, 24, 24);
    auto *kolom = new QWidget(isi);
    kolom->setMaximumWidth(lebarHalaman);
    auto *tata = rakit::tataPolos(kolom, 16);
    tata->addWidget(buatKepala(kolom));
    // Must exist before buatBadan runs, which places keadaan->tempat() above the rows.
    keadaan = new KeadaanDaftar(
        {}, [this] { tugas::jalankan(muat()); }, kolom);
    // muat never calls segarkan itself; the redraw after its outcome comes through this callback.
    keadaan->aturBerubah([this] { segarkan(); });
    tata->addWidget(keadaan);
    tata->addWidget(buatAngka(kolom));
    auto *catatan = new bagian_layar::Kotak(Aksen::biru().lembut, {}, kolom);
    catatan->setObjectName(QStringLiteral("dp-info-qris"));
    auto *kolomCatatan = new QVBoxLayout(catatan);
    kolomCatatan->setContentsMargins(14, 10, 14, 10);
    QLabel *teks = paragraf(
        QStringLiteral(
            "Uang muka lewat QRIS dan potongan bank: bank memotong biaya (MDR) dari uang QRIS "
            "yang masuk. Saat uang muka QRIS diterima, potongannya otomatis dicatat sebagai "
            "biaya dari rekening penerima (persen mengikuti pengaturan QRIS rekening, bisa "
            "diubah saat menerima). Bila uang muka dipakai membayar nota, termasuk sisanya "
            "dibayar tunai, potongan tetap menjadi biaya bengkel; bila dikembalikan ke "
            "pelanggan, potongannya ikut dibalik sebanding jumlah yang dikembalikan."),
        catatan);
    AppTheme::aturTeks(teks, 12, 500, Aksen::biru().tua);
    kolomCatatan->addWidget(teks);
    tata->addWidget(catatan);
    tata->addWidget(buatSaring(kolom));
    tata->addWidget(buatBadan(kolom));
    tata->addStretch(1);
    luar->addStretch(1);
    // The large stretch gives the column nearly all the width until it reaches its maximum; after
    // that the two sides share the rest and centre it. With 1352 px between the margins the column
    // stays at 980 and each side gets about 186.
    luar->addWidget(kolom, 100);
    luar->addStretch(1);
}

QWidget *UangMukaDesktop::Isi::buatKepala(QWidget *induk) {
    auto *kepala = new QWidget(induk);
    auto *baris = new QHBoxLayout(kepala);
    baris->setContentsMargins(0, 0, 0, 0);
    baris->addWidget(label(QStringLiteral("Uang Muka"), 20, 800, palet().teks, kepala,
                           QStringLiteral("judul-halaman")));
    baris->addStretch(1);
    terima = tombol(QStringLiteral("Terima uang muka"), JenisTombol::isi,
                    QStringLiteral("dp-terima"), kepala);
    QObject::connect(terima, &QPushButton::clicked, layar,
                     [this] { tugas::jalankan(terimaTugas()); });
    baris->addWidget(terima);
    return kepala;
}

QWidget *UangMukaDesktop::Isi::buatAngka(QWidget *induk) {
    auto *wadah = new QWidget(induk);
    auto *baris = new QHBoxLayout(wadah);
    baris->setContentsMargins(0, 0, 0, 0);
    baris->setSpacing(12);
    dipegang = kartuAngka(QStringLiteral("dp-angka-dipegang"), true, wadah);
    diterima = kartuAngka(QStringLiteral("dp-angka-diterima"), false, wadah);
    dikembalikan = kartuAngka(QStringLiteral("dp-angka-dikembalikan"), false, wadah);
    diterima.judul->setText(QStringLiteral("Diterima bulan ini"));
    dikembalikan.judul->setText(QStringLiteral("Dikembalikan bulan ini"));
    // The stretches share the width 3:2:2. In a 980 px column, less two gaps of 12, that is about
    // 410 px for the held figure and 273 for each of the others.
    baris->addWidget(dipegang.kotak, 3);
    baris->addWidget(diterima.kotak, 2);
    baris->addWidget(dikembalikan.kotak, 2);
    return wadah;
}

QWidget *UangMukaDesktop::Isi::buatSaring(QWidget *induk) {
    auto *wadah = new QWidget(induk);
    auto *baris = new QHBoxLayout(wadah);
    baris->setContentsMargins(0, 0, 0, 0);
    baris->setSpacing(8);
    const QList<std::optional<StatusUangMuka>> pilihan{StatusUangMuka::dipegang,
                                                       StatusUangMuka::terpakai,
                                                       StatusUangMuka::dikembalikan, std::nullopt};
    for (const std::optional<StatusUangMuka> &s : pilihan) {
        auto *c = new bagian_dialog::PilihChip(s ? labelStatus(*s) : QStringLiteral("Semua"),
                                               s == status, Aksen::hijau(), wadah);
        c->setObjectName(QStringLiteral("dp-filter-") +
                         (s ? kodeStatus(*s) : QStringLiteral("semua")));
        // The status is captured by value, since s refers to an element of a list that ends with
        // this function.
        QObject::connect(c, &QAbstractButton::clicked, layar, [this, s] { pilihStatus(s); });
        // Kept with its status so that segarkan can mark the chosen chip by comparing the two.
        chip.append({s, c});
        baris->addWidget(c);
    }
    baris->addStretch(1);
    cari = new KolomCari(QStringLiteral("Cari kode, nama, WO, atau plat"), 300, wadah);
    cari->setFixedWidth(300);
    cari->medan()->setObjectName(QStringLiteral("dp-cari"));
    // Typing alone does not search: the list reloads when the field is submitted.
    QObject::connect(cari->medan(), &QLineEdit::returnPressed, layar, [this] {
        // The old rows go first, as they answered another search, and muat then reports to keadaan
        // that no rows are on show.
        lepasBaris();
        tugas::jalankan(muat());
    });
    baris->addWidget(cari);
    return wadah;
}

QWidget *UangMukaDesktop::Isi::buatBadan(QWidget *induk) {
    auto *badan = new QWidget(induk);
    auto *kolom = rakit::tataPolos(badan, 10);
    kolom->addWidget(keadaan->tempat());
    daftar = new QWidget(badan);
    daftar->setObjectName(QStringLiteral("dp-daftar"));
    // Two levels of pools: this one holds a block for each page, and each block holds the rows of
    // its page.
    blok.emplace(new TataTumpuk(daftar, 10), KolamBaris<BlokUangMuka>::Nama::milikBaris);
    kolom->addWidget(daftar);

    lagi = tombol(QStringLiteral("Muat lebih banyak"), JenisTombol::garis,
                  QStringLiteral("dp-muat-lagi"), badan);
    QObject::connect(lagi, &QPushButton::clicked, layar,
                     [this] { tugas::jalankan(muatLagiTugas()); });
    kolom->addWidget(lagi, 0, Qt::AlignHCenter);
    return badan;
}

// Redraws all that surrounds the rows from the current state; the rows themselves are filled by
// tampilkanBaris.
void UangMukaDesktop::Isi::segarkan() {
    terima->setVisible(bisaTerima);
    terima->setEnabled(!memeriksaJurnal);
    // Figures no load has told are not shown as zeros; those of an earlier load are marked.
    const bool termuat = keadaan->termuat();
    for (const KartuAngka &k : {dipegang, diterima, dikembalikan})
        k.basi->setVisible(termuat && keadaan->gagalTerakhir());
    const auto angka = [termuat](qint64 rupiah) {
        return termuat ? format::rupiah(rupiah) : QStringLiteral("\u2013");
    };
    // The count is part of the caption, so three held deposits read "Dipegang bengkel (3)"; before
    // a load has succeeded the number is left out.
    dipegang.judul->setText(termuat
                                ? QStringLiteral("Dipegang bengkel (") +
                                      QString::number(ringkasan.jumlahDipegang) + QLatin1Char(')')
                                : QStringLiteral("Dipegang bengkel"));
    dipegang.nilai->setText(angka(ringkasan.totalDipegang));
    diterima.nilai->setText(angka(ringkasan.totalDiterima));
    dikembalikan.nilai->setText(angka(ringkasan.totalDikembalikan));
    for (const auto &[s, c] : std::as_const(chip))
        c->aturDipilih(s == status);

    // Only the filter for held deposits has its own sentence; the other statuses and "Semua" share
    // the general one.
    keadaan->aturTeksKosong(status == StatusUangMuka::dipegang
                                ? QStringLiteral("Tidak ada uang muka yang sedang dipegang.")
                                : QStringLiteral("Belum ada data."));
    const bool adaBaris = jumlahBaris > 0;
    daftar->setVisible(termuat && adaBaris);
    // The button needs rows on show and more of them on the server, so a complete list does not
    // offer it.
    lagi->setVisible(termuat && adaBaris && jumlahBaris < total);
    lagi->setEnabled(!memuatLagi);
    lagi->setText(memuatLagi ? QStringLiteral("Memuat…") : QStringLiteral("Muat lebih banyak"));
}

std::function<void()> UangMukaDesktop::Isi::muatNanti() {
    QPointer<UangMukaDesktop> l(layar);
    return [l] {
        if (l)
            tugas::jalankan(l->isi_->muat());
    };
}

void UangMukaDesktop::Isi::tambahHalaman(const QList<UangMuka> &rows) {
    // An empty page is not kept, so halamanBaris never holds a page without rows and no empty
    // block is made for one.
    if (!rows.isEmpty())
        halamanBaris.append(rows);
    jumlahBaris += rows.size();
    tampilkanBaris();
}

void UangMukaDesktop::Isi::tampilkanBaris() {
    // A page that goes takes its rows' names with it.
    const QList<BlokUangMuka *> tampil = blok->tampil();
    // Blocks beyond the pages left are emptied before the pool is told the new number. With three
    // blocks shown and one page left, those at 1 and 2 are emptied here.
    for (qsizetype i = halamanBaris.size(); i < tampil.size(); ++i)
        tampil.at(i)->isi({}, false, {});
    blok->tampilkan(
        halamanBaris.size(), [](QWidget *induk) { return new BlokUangMuka(induk); },
        [this](BlokUangMuka *b, qsizetype i) {
            b->isi(halamanBaris.at(i), bisaKembalikan,
                   [this](const UangMuka &dp) { kembalikan(dp); });
        });
}

// A refund changes the key figures and can take the deposit out of the chosen status, so the list
// is read again from page 1 instead of correcting the one row.
void UangMukaDesktop::Isi::kembalikan(const UangMuka &dp) {
    QPointer<UangMukaDesktop> l(layar);
    kembalikanDariBaris(
        layar, dp,
        [l](const Dikembalikan &d) {
            if (!l)
                return;
            info(l, QStringLiteral("Uang muka dikembalikan"), d.temuan.value_or(QString()));
            tugas::jalankan(l->isi_->muat());
        },
        muatNanti());
}

void UangMukaDesktop::Isi::pilihStatus(std::optional<StatusUangMuka> s) {
    // Set before muat starts, which builds its filter from this field. Pressing the chip already
    // chosen simply reloads the list.
    status = s;
    lepasBaris();
    tugas::jalankan(muat());
}

// The rows of another filter never stand for this one's, not even as old ones.
void UangMukaDesktop::Isi::lepasBaris() {
    // This does not outdate running loads by itself; both callers start muat right afterwards, and
    // that raises nomor.
    halaman = 0;
    halamanBaris.clear();
    jumlahBaris = 0;
    tampilkanBaris();
}

// Reads page 1 under the current filter and replaces the list. It serves the first load, retries,
// searches, status changes and the reload after a receipt or refund.
QCoro::Task<void> UangMukaDesktop::Isi::muat() {
    QPointer<UangMukaDesktop> l(layar);
    const int ini = ++nomor;
    keadaan->mulaiMuat(jumlahBaris > 0);
    std::optional<HalamanUangMuka> hasil;
    // Carried out of the handler so that the check for an outdated reply comes first; an outdated
    // failure is dropped like an outdated page.
    std::exception_ptr gagal;
    try {
        // GCC 12 would destroy a filter built inside the co_await twice.
        const SaringUangMuka saring{.halaman = 1, .kata = cari->medan()->text(), .status = status};
        auto tugas = muatDaftarUangMuka(saring);
        hasil = co_await std::move(tugas);
    } catch (...) {
        gagal = std::current_exception();
    }
    // The page pointer is tested first, because nomor belongs to Isi and is gone with the page.
    if (!l || ini != nomor)
        co_return;
    // A page that was still loading for the list replaced here is dropped.
    memuatLagi = false;
    if (!hasil) {
        // The list and figures shown stay, marked, rather than give way to a bare failure.
        keadaan->gagal(gagal);
        co_return;
    }
    total = hasil->total;
    ringkasan = hasil->ringkasan;
    bisaTerima = hasil->bisaTerima;
    // Set before tambahHalaman, which passes it on to the rows it fills.
    bisaKembalikan = hasil->bisaKembalikan;
    halaman = 1;
    // Cleared only now, so the old rows stay visible during the wait. Nothing is redrawn between
    // this and tambahHalaman, so the blocks go straight from the old rows to the new.
    halamanBaris.clear();
    jumlahBaris = 0;
    tambahHalaman(hasil->rows);
    // Comes last, because the redraw it leads to reads the totals and permissions set above.
    keadaan->berhasil(jumlahBaris > 0);
}

QCoro::Task<void> UangMukaDesktop::Isi::muatLagiTugas() {
    // Guards against a second press while a page is on its way, which would fetch and append the
    // same page twice, and against asking beyond the last row.
    if (memuatLagi || jumlahBaris >= total)
        co_return;
    QPointer<UangMukaDesktop> l(layar);
    // Read without raising it: a further page adds to the current list and must not outdate a
    // first-page load.
    const int ini = nomor;
    memuatLagi = true;
    segarkan();
    std::optional<HalamanUangMuka> hasil;
    try {
        const SaringUangMuka saring{
            .halaman = halaman + 1, .kata = cari->medan()->text(), .status = status};
        auto tugas = muatDaftarUangMuka(saring);
        hasil = co_await std::move(tugas);
    } catch (...) {
        // The rows shown stay; the button offers the page again.
    }
    // memuatLagi is left as it is here: the newer muat clears it, and a later press may have set
    // it again since.
    if (!l || ini != nomor)
        co_return;
    memuatLagi = false;
    if (hasil) {
        // Raised only once the page is in. With two pages shown page 3 is asked for, and after a
        // failure the next press asks for 3 again.
        ++halaman;
        tambahHalaman(hasil->rows);
    }
    // Needed on success and failure alike to enable the button again, as this load does not report
    // to keadaan and so triggers no redraw through it.
    segarkan();
}

QCoro::Task<void> UangMukaDesktop::Isi::terimaTugas() {
    QPointer<UangMukaDesktop> l(layar);
    // No work order is given, so the deposit stands on its own. When saving fails with the form
    // still open, the list behind it is loaded again.
    auto tugasForm = tampilkanFormUangMuka(layar, {.setelahGagal = muatNanti()});
    const std::optional<Diterima> baru = co_await std::move(tugasForm);
    if (!l || !baru)
        co_return;
    // A finding about an earlier attempt takes the place of the usual message. Otherwise a deposit
    // DP-90 of 250.000 reads "Uang muka DP-90 diterima (Rp 250.000)".
    info(layar, baru->temuan.value_or(QStringLiteral("Uang muka ") + baru->dp.kode +
                                      QStringLiteral(" diterima (") +
                                      format::rupiah(baru->dp.jumlah) + QLatin1Char(')')));
    co_await muat();
}

QCoro::Task<void> UangMukaDesktop::Isi::periksaJurnal() {
    QPointer<UangMukaDesktop> l(layar);
    // The receive form takes over receipts in doubt as well, so its button stays disabled until
    // this check has finished with them.
    memeriksaJurnal = true;
    segarkan();
    QCoro::Task<QList<jurnal_ragu::Laporan>> periksa = periksaTertunda();
    const QList<jurnal_ragu::Laporan> laporan = co_await std::move(periksa);
    if (!l)
        co_return;
    // Released before the report is shown, so the button does not depend on how long the report
    // stays open.
    memeriksaJurnal = false;
    segarkan();
    dialog_ragu::tampilkanLaporan(layar, laporan);
}
