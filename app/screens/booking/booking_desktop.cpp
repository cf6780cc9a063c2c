/*
 * Shows the service bookings page by page under a search text, a date range and a status, and runs
 * the actions on them: new booking, new schedule, status change, work order. The handlers of the
 * search, chips and footer change the page's fields and call muatUlang or muatHalaman; muat
 * fetches with those fields and stores the rows and figures, and perbarui redraws from them. The
 * coroutines hold a QPointer, since the page can be gone after a wait. Bookings with a work order
 * but no mark yet stand in booking_api::woBelumDitandai, which a successful load goes through
 * again in tandaiUlang; dicoba_ keeps one page from repeating that mark by itself.
 */
#include "screens/booking/booking_desktop.h"

#include "data/api/master_wo_api.h"
#include "data/api/sesi.h"
#include "data/pesan_galat.h"
#include "data/ragu/jurnal_ragu.h"
#include "data/ragu/kiriman.h"
#include "data/ragu/waktu_klien.h"
#include "screens/bagian_dialog.h"
#include "screens/bagian_shell.h"
#include "screens/booking/baris_booking.h"
#include "screens/booking/dialog_booking.h"
#include "screens/dialog_ragu.h"
#include "screens/work_order/dialog_wo_baru.h"
#include "services/layanan.h"
#include "theme/aksen.h"
#include "theme/app_theme.h"
#include "utils/format.h"
#include "utils/tugas.h"
#include "widgets/dialog_standar.h"
#include "widgets/footer_halaman.h"
#include "widgets/keadaan_daftar.h"
#include "widgets/kendali.h"
#include "widgets/kolam_baris.h"
#include "widgets/kolom_cari.h"
#include "widgets/notis.h"
#include "widgets/rakit.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>
#include <functional>

namespace {

using bagian_shell::Ikon;
using dialog_standar::Penutup;
using Rentang = BookingDesktop::Rentang;

using rakit::label;
using rakit::palet;
using rakit::tombol;

using baris_booking::BarisBooking;
using baris_booking::BarisTabel;
using baris_booking::IsiBaris;
using baris_booking::jarakSisi;
using baris_booking::kolomTabel;
using baris_booking::tambahSel;
using baris_booking::tataBaris;

// The columns with a width of their own take 840 of this (100 + 110 + 170 + 170 + 100 + 190) and
// the sides 2 × 16, so at the minimum "KELUHAN" is left with 88 at most. Widening a column in
// kolomTabel calls for a larger minimum here.
constexpr int lebarMinTabel = 960;
// Used for the rows above the table and again for the frame around the card, so that both start on
// the same vertical line. With it the table's content needs 24 + 960 + 24 = 1008 before it stops
// scrolling sideways.
constexpr int marginHalaman = 24;

// A frameless scroll area in `induk` that scrolls along `arah` only, the card behind it
// showing through.
QScrollArea *gulirBening(Qt::Orientation arah, QWidget *induk) {
    auto *gulir = new QScrollArea(induk);
    gulir->setFrameShape(QFrame::NoFrame);
    // The content follows the viewport's size but not below its own minimum. That is what makes
    // the table fill a wide window and scroll in a narrow one; without it the content would keep
    // its own size.
    gulir->setWidgetResizable(true);
    if (arah == Qt::Vertical)
        gulir->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    else
        gulir->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    gulir->viewport()->setAutoFillBackground(false);
    return gulir;
}

// `isi`, made in `gulir`'s viewport, becomes its content. setWidget paints the content with
// the window colour; the card shows through instead.
void pasangIsi(QScrollArea *gulir, QWidget *isi) {
    gulir->setWidget(isi);
    isi->setAutoFillBackground(false);
}

// What a status change asks before it goes out.
struct Konfirmasi {
    QString judul;
    QString teks;
    // Label of the confirming button only; the other one reads "Kembali" for each question.
    QString tombol;
};

// Texts for the three changes the row menu offers. Served is the fallback after the switch, so a
// further status passed in would get the "Tandai selesai?" wording until it has a case of its own.
Konfirmasi konfirmasiUntuk(const Booking &b, StatusBooking status) {
    // Both values go into one arg call, which replaces the two places in a single pass: a "%2"
    // inside the code would stay as it is. Code "A1" with plate "B 12 C" gives "A1 (B 12 C)".
    const QString siapa = QStringLiteral("%1 (%2)").arg(b.kode, b.plat);
    switch (status) {
    case StatusBooking::tidakHadir:
        return {QStringLiteral("Tandai tidak hadir?"),
                QStringLiteral("Pelanggan booking %1 tidak datang.").arg(siapa),
                QStringLiteral("Tandai tidak hadir")};
    case StatusBooking::batal:
        return {QStringLiteral("Batalkan booking?"),
                QStringLiteral("Booking %1 akan ditandai dibatalkan.").arg(siapa),
                QStringLiteral("Batalkan booking")};
    default:
        break;
    }
    return {QStringLiteral("Tandai selesai?"),
            QStringLiteral("Booking %1 sudah dilayani.").arg(siapa),
            QStringLiteral("Tandai selesai")};
}

// How the booking's work order came: "dibuat" here, or "dipakai" when an open one was taken.
QString teksWo(bool dipakai) {
    return dipakai ? QStringLiteral("dipakai") : QStringLiteral("dibuat");
}

// An open work order of the booking's vehicle, as the question of "Buat WO" shows it.
QString rincianWo(const WorkOrder &wo) {
    // First line of the text: code and plate, with the vehicle only when there is one, so that no
    // separator is left hanging at the end.
    QStringList judul{wo.kode, wo.plat};
    if (!wo.kendaraan.isEmpty())
        judul.append(wo.kendaraan);
    QStringList baris{judul.join(QStringLiteral(" · ")),
                      QStringLiteral("%1 · masuk %2 %3")
                          .arg(work_order::labelTahap(wo.tahap),
                               format::tanggalPendek(wo.waktuMasuk), format::jam(wo.waktuMasuk))};
    // A complaint of spaces only counts as none, and the text then ends after its second line.
    if (!wo.keluhan.trimmed().isEmpty())
        baris.append(wo.keluhan.trimmed());
    return baris.join(QLatin1Char('\n'));
}

// Words for the question buatWo puts when the vehicle has an open work order. `buka` labels the
// answer that takes that order for the booking, `simpanBaru` the one that goes on to the dialog
// for a new order.
dialog_ragu::Kata kataWoTerbuka(const WorkOrder &wo) {
    return {.judul = QStringLiteral("Kendaraan ini punya WO terbuka"),
            .saran = QStringLiteral("WO ini belum tentu dibuat untuk booking ini. Pakai WO ini "
                                    "untuk booking, atau buat WO baru untuk kunjungan ini."),
            .buka = QStringLiteral("Pakai ") + wo.kode,
            .simpanBaru = QStringLiteral("Buat WO baru")};
}

// Asks `k` in a dialog and gives true only for the confirming button. `k` is taken by value and
// copied into the builder, so the question depends on nothing the caller holds while it waits for
// the answer.
QCoro::Task<bool> tanya(QWidget *konteks, Konfirmasi k) {
    auto dialog =
        dialog_standar::tampilDialog<bool>(konteks, [k](Penutup<bool> penutup) -> QWidget * {
            auto *kartu = new dialog_standar::KartuLebar(420, penutup.induk());
            kartu->setObjectName(QStringLiteral("konfirmasi-booking"));
            auto *tata = new QVBoxLayout(kartu);
            tata->setContentsMargins(24, 20, 24, 20);
            tata->setSpacing(10);
            tata->addWidget(bagian_dialog::judul(
                k.judul, std::nullopt, [penutup] { penutup.batal(); }, kartu));
            auto *teks = label(k.teks, 13.5, 500, palet().teksKedua, kartu, QStringLiteral("teks"));
            teks->setWordWrap(true);
            tata->addWidget(teks);
            tata->addSpacing(8);
            auto *baris = new QHBoxLayout;
            baris->setSpacing(8);
            baris->addStretch(1);
            auto *kembali = tombol(QStringLiteral("Kembali"), JenisTombol::garis,
                                   QStringLiteral("kembali"), kartu);
            auto *ya = tombol(k.tombol, JenisTombol::isi, QStringLiteral("ya"), kartu);
            QObject::connect(kembali, &QPushButton::clicked, kartu,
                             [penutup] { penutup.tutup(false); });
            QObject::connect(ya, &QPushButton::clicked, kartu, [penutup] { penutup.tutup(true); });
            baris->addWidget(kembali);
            baris->addWidget(ya);
            tata->addLayout(baris);
            // The keyboard starts on the confirming button, so pressing Space there answers yes.
            ya->setFocus();
            return kartu;
        });
    // A dialog that closes without an answer gives no value; it counts as "no", the same as
    // "Kembali", and nothing is sent.
    const std::optional<bool> jawab = co_await std::move(dialog);
    co_return jawab.value_or(false);
}

// The filter row: the two chip groups side by side from 1000 wide, else the status
// chips on a line of their own, right-aligned.
class BarisSaring : public QWidget {
public:
    explicit BarisSaring(QWidget *induk)
        : QWidget(induk)
        , tata_(new QBoxLayout(QBoxLayout::LeftToRight, this))
        , rentang_(deretChip(this))
        , status_(deretChip(this)) {
        tata_->setContentsMargins(0, 0, 0, 0);
        tata_->setSpacing(10);
        // The alignment keeps each group at its own width at its side. Without it a group on a
        // line of its own would be stretched over the whole row.
        tata_->addWidget(rentang_, 0, Qt::AlignLeft);
        tata_->addStretch(1);
        tata_->addWidget(status_, 0, Qt::AlignRight);
    }

    // A chip of `teks` at the end of the date-range group, or of the status group.
    bagian_dialog::PilihChip *chipRentang(const QString &teks) {
        return tambahChip(rentang_, teks);
    }
    // Made without text: perbarui writes it, first the bare name and, once a load has succeeded,
    // the name with its count.
    bagian_dialog::PilihChip *chipStatus() { return tambahChip(status_, QString()); }

protected:
    void resizeEvent(QResizeEvent *) override {
        // Decided from the row's own width, not the window's: at 999 the groups stand on two
        // lines, at 1000 on one.
        const auto arah = width() >= 1000 ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom;
        if (tata_->direction() != arah)
            tata_->setDirection(arah);
    }

private:
    // Static because the constructor's initialiser list calls it while the object is still being
    // built; it may use only the parent it is given. The layout set here is the one tambahChip
    // later gets through layout().
    static QWidget *deretChip(QWidget *induk) {
        auto *w = new QWidget(induk);
        auto *tata = new QHBoxLayout(w);
        tata->setContentsMargins(0, 0, 0, 0);
        tata->setSpacing(8);
        return w;
    }

    static bagian_dialog::PilihChip *tambahChip(QWidget *deret, const QString &teks) {
        auto *chip = new bagian_dialog::PilihChip(teks, false, Aksen::biru(), deret);
        deret->layout()->addWidget(chip);
        return chip;
    }

    // The initialisers run in this order of declaration, whatever order the constructor lists them
    // in.
    QBoxLayout *tata_;
    QWidget *rentang_;
    QWidget *status_;
};

} // namespace

// ---- the widgets of the page ------------------------------------------------------------------

class BookingDesktop::Tampilan {
public:
    // The widgets are owned by their Qt parents; these pointers only reach them and delete
    // nothing. They are null until the constructor of BookingDesktop has filled them in.
    QLabel *sub = nullptr;
    KolomCari *cari = nullptr;
    QToolButton *hapusCari = nullptr;
    QPushButton *baru = nullptr;
    bagian_shell::TombolIkon *muatUlang = nullptr;
    QWidget *putaran = nullptr;
    // Each chip is kept with the value it stands for, so perbarui can tell the chosen one by
    // comparing that value with the page's field.
    QList<std::pair<Rentang, bagian_dialog::PilihChip *>> chipRentang;
    QList<std::pair<std::optional<StatusBooking>, bagian_dialog::PilihChip *>> chipStatus;
    KeadaanDaftar *keadaan = nullptr;
    QWidget *badan = nullptr;
    // Optional because the pool needs the layout of the table's body, which is made late in the
    // constructor.
    std::optional<KolamBaris<BarisBooking>> baris;
    FooterHalaman *footer = nullptr;
};

namespace {

// The status chips in their order: no status ("Semua") first; the object name's key.
const std::pair<std::optional<StatusBooking>, const char *> chipStatus[] = {
    {std::nullopt, "semua"},
    {StatusBooking::terjadwal, "terjadwal"},
    {StatusBooking::selesai, "selesai"},
    {StatusBooking::tidakHadir, "tidak-hadir"},
    {StatusBooking::batal, "batal"}};

// A chip's name alone, while no load has told its count.
QString namaChipStatus(const std::optional<StatusBooking> &s) {
    return s ? s->label() : QStringLiteral("Semua");
}

// "Semua (n)", "<label> (n)", and "Dibatalkan" alone: there is no figure for it.
QString teksChipStatus(const std::optional<StatusBooking> &s, const KpiBooking &kpi) {
    if (!s)
        return QStringLiteral("Semua (%1)").arg(kpi.total);
    if (*s == StatusBooking::batal)
        return s->label();
    // The null case and "batal" have returned above, so the last branch is the no-show count. With
    // kpi.selesai at 3 the served chip reads its label followed by "(3)".
    const qint64 angka = *s == StatusBooking::terjadwal ? kpi.terjadwal
                         : *s == StatusBooking::selesai ? kpi.selesai
                                                        : kpi.tidakHadir;
    return QStringLiteral("%1 (%2)").arg(s->label()).arg(angka);
}

} // namespace

// Builds the page from top to bottom, connects each control to a field and a load, and starts the
// first load at the end. Later changes to texts, visibility and rows go through perbarui or
// isiBaris, so a new widget that depends on state belongs there as well.
BookingDesktop::BookingDesktop(Pengguna pengguna, QWidget *induk)
    : QWidget(induk)
    , pengguna_(std::move(pengguna))
    , tampilan_(std::make_unique<Tampilan>()) {
    setObjectName(QStringLiteral("halaman-booking"));
    const Palet &w = palet();
    Tampilan &t = *tampilan_;
    // The table's scroll area runs to the page's edges, so that the card's shadow fades
    // out inside it instead of being cut 24 from the edge; the rows above keep the margin.
    auto *halaman = new QVBoxLayout(this);
    halaman->setContentsMargins(0, 20, 0, 0);
    halaman->setSpacing(0);
    auto *kolom = new QVBoxLayout;
    kolom->setContentsMargins(marginHalaman, 0, marginHalaman, 0);
    kolom->setSpacing(14);
    halaman->addLayout(kolom);

    // Header row.
    auto *kepala = new QHBoxLayout;
    kepala->setSpacing(10);
    auto *judul = new QVBoxLayout;
    judul->setSpacing(2);
    judul->addWidget(label(QStringLiteral("Booking Servis"), 20, 800, w.teks, this,
                           QStringLiteral("judul-halaman")));
    t.sub = label(QString(), 12.5, 600, w.teksRedup, this, QStringLiteral("jumlah-terjadwal"));
    judul->addWidget(t.sub);
    kepala->addLayout(judul);
    kepala->addStretch(1);
    t.cari = new KolomCari(QStringLiteral("Cari plat atau nama pelanggan"), 300, this);
    t.cari->setObjectName(QStringLiteral("cari-booking"));
    t.cari->aturTunda(std::chrono::milliseconds(400));
    t.hapusCari = new QToolButton(t.cari);
    t.hapusCari->setObjectName(QStringLiteral("hapus-cari"));
    t.hapusCari->setToolTip(QStringLiteral("Hapus pencarian"));
    t.hapusCari->setAutoRaise(true);
    t.hapusCari->setCursor(Qt::PointingHandCursor);
    t.hapusCari->setIcon(bagian_shell::buatIkon(Ikon::tutup, w.teksRedup, 14));
    t.hapusCari->setFixedSize(24, 24);
    t.hapusCari->hide();
    t.cari->aturTrailing(t.hapusCari);
    // Typing only records the text and shows or hides the clear button; the load waits for
    // cariDiminta. A load started by something else in between, such as a chip, already searches
    // with the new text.
    connect(t.cari, &KolomCari::diubah, this, [this](const QString &teks) {
        cari_ = teks;
        tampilan_->hapusCari->setVisible(!teks.isEmpty());
    });
    connect(t.cari, &KolomCari::cariDiminta, this, [this](const QString &teks) {
        cari_ = teks;
        muatUlang();
    });
    // The button empties the field and nothing more; cari_ is written only by the two handlers
    // above.
    connect(t.hapusCari, &QToolButton::clicked, t.cari, &KolomCari::kosongkanTeks);
    // Shares the spare width with the stretch before it, up to its own 300.
    kepala->addWidget(t.cari, 1);
    t.baru = tombol(QStringLiteral("Booking Baru"), JenisTombol::isi,
                    QStringLiteral("booking-baru"), this);
    connect(t.baru, &QPushButton::clicked, this, [this] { tugas::jalankan(baru()); });
    kepala->addWidget(t.baru);
    t.muatUlang = new bagian_shell::TombolIkon(Ikon::pembaruan, 20, 40, w.teksKedua,
                                               denganAlfa(w.teks, 0.06), this);
    t.muatUlang->setObjectName(QStringLiteral("muat-ulang"));
    t.muatUlang->setToolTip(QStringLiteral("Muat ulang"));
    connect(t.muatUlang, &QAbstractButton::clicked, this, [this] { muatUlang(); });
    kepala->addWidget(t.muatUlang);
    t.putaran = new Putaran(20, w.primer, this);
    t.putaran->setObjectName(QStringLiteral("memuat"));
    t.putaran->setFixedSize(40, 40);
    kepala->addWidget(t.putaran);
    kolom->addLayout(kepala);

    // Filter row.
    auto *saring = new BarisSaring(this);
    const std::pair<Rentang, QString> daftarRentang[] = {
        {Rentang::hariIni, QStringLiteral("Hari ini")},
        {Rentang::tujuhHari, QStringLiteral("7 hari ke depan")},
        {Rentang::semua, QStringLiteral("Semua tanggal")}};
    // Indexed below by the number of the enumerator, not by the position in daftarRentang. The
    // keys must therefore stand in the order in which Rentang declares its values, and a new range
    // needs an entry in both arrays.
    const QString kunciRentang[] = {QStringLiteral("hari-ini"), QStringLiteral("tujuh-hari"),
                                    QStringLiteral("semua-tanggal")};
    for (const auto &[r, teks] : daftarRentang) {
        auto *chip = saring->chipRentang(teks);
        chip->setObjectName(QStringLiteral("rentang-") + kunciRentang[int(r)]);
        // `r = r` stores a copy in the handler. The binding refers to an element of the local
        // array, which is gone by the time the chip is clicked.
        connect(chip, &QAbstractButton::clicked, this, [this, r = r] {
            rentang_ = r;
            muatUlang();
        });
        t.chipRentang.append({r, chip});
    }
    for (const auto &[s, kunci] : chipStatus) {
        auto *chip = saring->chipStatus();
        chip->setObjectName(QStringLiteral("status-") + QLatin1String(kunci));
        connect(chip, &QAbstractButton::clicked, this, [this, s = s] {
            status_ = s;
            muatUlang();
        });
        t.chipStatus.append({s, chip});
    }
    kolom->addWidget(saring);

    // The callback loads the current page again with the same filters; muatUlang would send the
    // user back to page 1.
    t.keadaan = new KeadaanDaftar(
        QStringLiteral("Tidak ada booking pada rentang ini. Catat janji "
                       "servis lewat \"Booking Baru\"."),
        [this] { muatHalaman(); }, this);
    // This object appears in two places: itself here above the table, and the widget from tempat()
    // inside the table's body, where it is moved further down.
    kolom->addWidget(t.keadaan);

    // The table: a card at least 960 wide that scrolls sideways in a narrower window.
    auto *gulirSamping = gulirBening(Qt::Horizontal, this);
    gulirSamping->setObjectName(QStringLiteral("gulir-tabel"));
    auto *bingkai = new QWidget(gulirSamping->viewport());
    auto *tataBingkai = new QVBoxLayout(bingkai);
    tataBingkai->setContentsMargins(marginHalaman, 14, marginHalaman, 20);
    auto *kartu = new Kartu(AppTheme::kartu(), bingkai);
    kartu->setObjectName(QStringLiteral("tabel-booking"));
    kartu->setMinimumWidth(lebarMinTabel);
    tataBingkai->addWidget(kartu);
    auto *tataKartu = new QVBoxLayout(kartu);
    tataKartu->setContentsMargins(0, 8, 0, 8);
    tataKartu->setSpacing(0);
    // The heading is built from the same class, layout and column widths as the booking rows,
    // which keeps its titles above their cells.
    auto *kepalaTabel = new BarisTabel(38, kartu);
    kepalaTabel->setObjectName(QStringLiteral("kepala-tabel"));
    auto *tataKepala = tataBaris(kepalaTabel);
    // The last column has an empty title but still gets its cell: the 190 it takes is what keeps
    // the other titles in line with the rows, whose actions stand there.
    for (int i = 0; i < int(std::size(kolomTabel)); ++i)
        tambahSel(
            tataKepala, i,
            label(QString::fromLatin1(kolomTabel[i].judul), 11, 800, w.teksRedup, kepalaTabel));
    tataKartu->addWidget(kepalaTabel);
    auto *gulirBaris = gulirBening(Qt::Vertical, kartu);
    gulirBaris->setObjectName(QStringLiteral("gulir-baris"));
    tataKartu->addWidget(gulirBaris, 1);
    t.badan = new QWidget(gulirBaris->viewport());
    // From here to the end of the constructor this name means the body's layout and hides the
    // function tataBaris, which laid out the heading.
    QVBoxLayout *tataBaris = rakit::tataPolos(t.badan, 0);
    // Must come before the first load, because isiBaris uses the pool without asking whether it is
    // there.
    t.baris.emplace(tataBaris);
    // With no rows, the list's state fills the table; else the rows stand at its top (the
    // stretch takes the rest only while nothing else in it stretches).
    t.keadaan->tempat()->setParent(t.badan);
    tataBaris->addWidget(t.keadaan->tempat(), 1);
    tataBaris->addStretch(0);
    pasangIsi(gulirBaris, t.badan);
    t.footer = new FooterHalaman({.total = 0,
                                  .halaman = halaman_,
                                  .perHalaman = ukuran_,
                                  .pilihanUkuran = {10, 25, 50},
                                  .label = QStringLiteral("booking"),
                                  .jarakSisi = jarakSisi},
                                 kartu);
    t.footer->setObjectName(QStringLiteral("footer-booking"));
    // Turning the page keeps the filters and the page size, so it loads through muatHalaman and
    // leaves halaman_ as chosen.
    connect(t.footer, &FooterHalaman::halamanDipilih, this, [this](int h) {
        halaman_ = h;
        muatHalaman();
    });
    // A page number means other rows under another size: page 5 holds rows 41 to 50 at 10 per
    // page, but 101 to 125 at 25. The list therefore starts again from page 1.
    connect(t.footer, &FooterHalaman::ukuranDipilih, this, [this](int n) {
        ukuran_ = n;
        muatUlang();
    });
    tataKartu->addWidget(t.footer);
    pasangIsi(gulirSamping, bingkai);
    halaman->addWidget(gulirSamping, 1);

    // A refreshed value of the same user: the rights change, the filters and page stay.
    sesi::ikutiPenyegaran(this, pengguna_, [this] { perbarui(); });
    // Comes after the widgets are made: muat runs at once up to its first wait, and before that it
    // already draws through perbarui.
    muatUlang();
    if (layanan::adaServer())
        tugas::jalankan(selesaikanTertunda());
}

// A booking, or a work order made from one, whose save an earlier dialog, session or process
// left in doubt.
QCoro::Task<void> BookingDesktop::selesaikanTertunda() {
    QPointer<BookingDesktop> diri(this);
    const QString jenisWo = master_wo_api::jurnalBuatWo().jenis;
    // Asked before the wait, since settling the saves can change what the journal holds. Only a
    // pending work order leads to the second load below.
    const bool adaWo = !jurnal_ragu::milikCabang(jenisWo).isEmpty();
    QCoro::Task<void> selesaikan =
        dialog_ragu::selesaikanTertunda(this, {booking_api::jurnalBaru().jenis, jenisWo});
    co_await std::move(selesaikan);
    if (diri && adaWo)
        muatUlang();
}

// Defined here, where Tampilan is complete: the unique_ptr that holds it could not delete it from
// a place that knows only its declaration.
BookingDesktop::~BookingDesktop() = default;

// ---- rights ---------------------------------------------------------------------------------

bool BookingDesktop::bisaBuat() const {
    // The rights are read from pengguna_ at each call and not stored, so that a refreshed user
    // takes effect with the next perbarui.
    return pengguna_.bisa(QStringLiteral("booking.create"));
}
bool BookingDesktop::bisaUbah() const {
    return pengguna_.bisa(QStringLiteral("booking.update"));
}
bool BookingDesktop::bisaBuatWo() const {
    return pengguna_.bisa(QStringLiteral("wo.create"));
}

// ---- loading --------------------------------------------------------------------------------

void BookingDesktop::muatUlang() {
    // For whatever changes which rows match, such as a filter, a search or an action: the old page
    // number may no longer exist in the new result. muatHalaman alone keeps the page.
    halaman_ = 1;
    muatHalaman();
}

void BookingDesktop::muatHalaman() {
    tugas::jalankan(muat());
}

// Loads one page with the current filters and draws it. Several loads can be under way at once,
// for instance after two quick clicks on chips; only the one started last may change the page's
// state, in success and in failure.
QCoro::Task<void> BookingDesktop::muat() {
    QPointer<BookingDesktop> diri(this);
    // This load's own number. If load 4 starts while 3 still waits, nomor_ is 4 and the reply of 3
    // is dropped, even when it arrives last.
    const int nomor = ++nomor_;
    memuat_ = true;
    tampilan_->keadaan->mulaiMuat(!baris_.isEmpty());
    // Rows on screen stay while the page loads; an empty table turns to the progress ring.
    perbarui(baris_.isEmpty());
    const QDate hariIni = waktu_klien::hariIni();
    std::optional<QDate> dari;
    std::optional<QDate> sampai;
    // With "Semua tanggal" both ends stay empty and no date limit is sent. "Hari ini" sends today
    // twice; "7 hari ke depan" on 1 March sends 1 March and 8 March.
    if (rentang_ != Rentang::semua) {
        dari = hariIni;
        sampai = rentang_ == Rentang::tujuhHari ? hariIni.addDays(7) : hariIni;
    }
    bool termuat = false;
    try {
        auto tugasDaftar =
            booking_api::bookingRepo()->daftar(dari, halaman_, cari_, sampai, status_, ukuran_);
        HalamanBooking h = co_await std::move(tugasDaftar);
        // The pointer is tested first because nomor_ is a member and cannot be read once the page
        // is gone. An outdated load also leaves memuat_ alone: the newer one is still running and
        // will clear it.
        if (!diri || nomor != nomor_)
            co_return;
        total_ = int(h.halaman.total);
        kpi_ = h.kpi;
        baris_ = std::move(h.halaman.rows);
        termuat = true;
        // Needs the rows just stored, and comes before the redraw: entries it drops for bookings
        // that are no longer scheduled are then gone when isiBaris looks them up.
        tandaiUlang();
        tampilan_->keadaan->berhasil(!baris_.isEmpty());
    } catch (...) {
        // An outdated load's error is dropped like its rows, so it cannot put a failure over a
        // newer result.
        if (!diri || nomor != nomor_)
            co_return;
        tampilan_->keadaan->gagal();
    }
    memuat_ = false;
    // A failure keeps the rows; an empty table turns from the ring to its empty text.
    perbarui(termuat || baris_.isEmpty());
}

// ---- what is shown follows the state ----------------------------------------------------------

void BookingDesktop::perbarui(bool barisBerubah) {
    // Brings the widgets in line with the fields; it can be called at any time and loads nothing.
    // With `barisBerubah` false the rows are left as they are, which suits a load that has only
    // begun or has failed over rows already on screen.
    Tampilan &t = *tampilan_;
    // No figure before a load has told it.
    const bool diketahui = t.keadaan->termuat();
    t.sub->setText(diketahui ? QStringLiteral("%1 terjadwal").arg(kpi_.terjadwal)
                             : QStringLiteral("\u2013 terjadwal"));
    t.baru->setVisible(bisaBuat());
    // The button and the ring take turns: while a load runs the ring stands in for the button, so
    // a second reload cannot be asked for there.
    t.muatUlang->setEnabled(!memuat_);
    t.muatUlang->setVisible(!memuat_);
    t.putaran->setVisible(memuat_);
    for (const auto &[r, chip] : t.chipRentang)
        chip->aturDipilih(r == rentang_);
    for (const auto &[s, chip] : t.chipStatus) {
        chip->setText(diketahui ? teksChipStatus(s, kpi_) : namaChipStatus(s));
        chip->aturDipilih(s == status_);
    }
    if (barisBerubah)
        isiBaris();
    t.footer->setVisible(diketahui);
    t.footer->atur({.total = total_,
                    .halaman = halaman_,
                    .perHalaman = ukuran_,
                    .pilihanUkuran = {10, 25, 50},
                    .label = QStringLiteral("booking"),
                    .jarakSisi = jarakSisi});
}

// Fills the table from baris_, the rights and the table of unmarked work orders. It is separate
// from perbarui so that buatWo can refresh the rows alone, without a load. Rights and date are
// read once, which gives all rows of a fill the same basis.
void BookingDesktop::isiBaris() {
    Tampilan &t = *tampilan_;
    const QDate hariIni = waktu_klien::hariIni();
    const bool bolehWo = bisaBuatWo();
    const bool bolehUbah = bisaUbah();
    const QHash<qint64, QString> &woDibuat = booking_api::woBelumDitandai();
    // Called for a row the pool has to make. The handlers are bound to the page and not to a
    // booking, since the same row may show another booking after the next fill; the row passes the
    // booking along.
    const auto buat = [this](QWidget *induk) {
        return new BarisBooking(
            {.buatWo = [this](const Booking &b) { tugas::jalankan(buatWo(b)); },
             .menu = [this](QToolButton *tombol, const Booking &b) { bukaMenu(tombol, b); }},
            induk);
    };
    t.baris->tampilkan(baris_.size(), buat, [&](BarisBooking *baris, qsizetype i) {
        const Booking &b = baris_[i];
        baris->atur({.booking = b,
                     .hariIni = hariIni,
                     .bisaBuatWo = bolehWo,
                     .bisaUbah = bolehUbah,
                     .woDibuat = bolehWo && woDibuat.contains(b.id)
                                     ? std::optional(woDibuat.value(b.id))
                                     : std::nullopt});
    });
}

// Opens the menu of one row. The entries take their own copy of the booking: `b` is only a
// reference, and a reload can replace the rows while the menu is open.
void BookingDesktop::bukaMenu(QToolButton *tombolMenu, const Booking &b) {
    auto *menu = new QMenu(tombolMenu);
    menu->setObjectName(QStringLiteral("menu-aksi"));
    // popup returns at once, so the menu cannot be a local object; it deletes itself when it
    // closes.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->setFont(AppTheme::font(13, 600));
    const auto tambah = [&](const QString &teks, const QString &nama, auto jalankan) {
        QAction *a = menu->addAction(teks);
        a->setObjectName(nama);
        connect(a, &QAction::triggered, this, jalankan);
    };
    tambah(QStringLiteral("Ubah jadwal"), QStringLiteral("ubah-jadwal"),
           [this, b] { tugas::jalankan(ubahJadwal(b)); });
    tambah(QStringLiteral("Tandai selesai"), QStringLiteral("tandai-selesai"),
           [this, b] { tugas::jalankan(ubahStatus(b, StatusBooking::selesai)); });
    tambah(QStringLiteral("Tidak hadir"), QStringLiteral("tidak-hadir"),
           [this, b] { tugas::jalankan(ubahStatus(b, StatusBooking::tidakHadir)); });
    tambah(QStringLiteral("Batalkan booking"), QStringLiteral("batalkan"),
           [this, b] { tugas::jalankan(ubahStatus(b, StatusBooking::batal)); });
    // Placed 4 below the button and shifted left: for a button 30 wide the menu starts at x =
    // -150, and one that is 180 wide then ends at the button's right edge.
    menu->popup(
        tombolMenu->mapToGlobal(QPoint(tombolMenu->width() - 180, tombolMenu->height() + 4)));
}

// ---- actions --------------------------------------------------------------------------------

void BookingDesktop::info(const QString &teks, const QString &sub) {
    notis::tampilkan(this, {.judul = teks, .sub = sub});
}

QCoro::Task<void> BookingDesktop::baru() {
    QPointer<BookingDesktop> diri(this);
    auto dialog = dialog_booking::tampilkanBookingBaru(this);
    const std::optional<QString> kode = co_await std::move(dialog);
    if (!diri)
        co_return;
    if (kode)
        info(QStringLiteral("Booking %1 tersimpan.").arg(*kode));
    // Also after a dialog closed unsaved: a save whose reply was lost may have recorded it.
    muatUlang();
}

// Opens the booking dialog with the existing booking in it. The parameter is a copy, as in the
// other actions, because the coroutine still needs it after the wait, when the row's own value may
// have been replaced. Without a code returned there is neither a notice nor a reload.
QCoro::Task<void> BookingDesktop::ubahJadwal(Booking booking) {
    QPointer<BookingDesktop> diri(this);
    auto dialog = dialog_booking::tampilkanBookingBaru(this, booking);
    const std::optional<QString> kode = co_await std::move(dialog);
    if (!diri || !kode)
        co_return;
    info(QStringLiteral("Jadwal booking %1 diperbarui.").arg(*kode));
    muatUlang();
}

// Only the question stands here; sending, notice and reload are left to jalankanUbah, which buatWo
// uses too, without this question.
QCoro::Task<void> BookingDesktop::ubahStatus(Booking booking, StatusBooking status) {
    QPointer<BookingDesktop> diri(this);
    auto pertanyaan = tanya(this, konfirmasiUntuk(booking, status));
    const bool ya = co_await std::move(pertanyaan);
    if (!diri || !ya)
        co_return;
    co_await jalankanUbah(booking, status);
}

// Sends the change, then tells the user and reloads. `wo` is set when the change follows "Buat
// WO"; in that case an error that leaves the outcome open is settled by reading the page first,
// instead of being reported as a failure straight away.
QCoro::Task<void> BookingDesktop::jalankanUbah(Booking booking, StatusBooking status,
                                               std::optional<WoBooking> wo) {
    QPointer<BookingDesktop> diri(this);
    std::exception_ptr galat;
    try {
        // aksiSelesaiSekali takes no status, so a caller that sets `ditemukan` must pass "selesai"
        // as the status, as buatWo does. Otherwise the notice would name a change that was not
        // sent.
        auto tugasUbah = wo && wo->ditemukan ? booking_api::aksiSelesaiSekali(booking)
                                             : booking_api::aksiUbahStatus(booking, status);
        co_await std::move(tugasUbah);
    } catch (...) {
        // Kept for later because C++ allows no co_await inside a catch block, and the doubtful
        // case has to wait for a load.
        galat = std::current_exception();
    }
    if (!diri)
        co_return;
    // The short way covers success, a change without a work order, and an error that is certain.
    // Only a doubtful reply after "Buat WO" goes on below.
    if (!galat || !wo || !kiriman::takPasti(galat)) {
        beritahuUbah(booking, status, wo, galat);
        muatUlang();
        co_return;
    }
    // The booking's work order stands whatever came of the mark: the page is read before
    // the notice says anything of the booking, so the two agree.
    halaman_ = 1;
    // Awaited, unlike muatUlang, because the comparison below needs the rows this load brings.
    co_await muat();
    if (!diri)
        co_return;
    // Looks only through the loaded page under the current filters. With the "terjadwal" chip
    // chosen, a booking that did become served can be missing here; the notice then calls its
    // status uncertain instead of claiming either outcome.
    const auto kini = std::find_if(baris_.cbegin(), baris_.cend(),
                                   [&](const Booking &b) { return b.id == booking.id; });
    if (tampilan_->keadaan->gagalTerakhir() || kini == baris_.cend())
        info(QStringLiteral("%1 %2, status booking belum pasti").arg(wo->kode, teksWo(wo->dipakai)),
             pesan_galat::teks(galat));
    else if (kini->status == status)
        beritahuUbah(booking, status, wo, {});
    else
        beritahuUbah(booking, status, wo,
                     std::make_exception_ptr(kiriman::galatTakPasti(kiriman::teksDimuatUlang)));
}

void BookingDesktop::beritahuUbah(const Booking &booking, StatusBooking status,
                                  const std::optional<WoBooking> &wo, std::exception_ptr galat) {
    if (!galat) {
        // Done for whichever status went through, so the row stops naming the work order and no
        // later load marks the booking again. For a booking without an entry the removal does
        // nothing.
        booking_api::woBelumDitandai().remove(booking.id);
        info(QStringLiteral("Booking %1: %2.").arg(booking.kode, status.label().toLower()),
             wo ? wo->kode : QString());
    } else if (wo) {
        // The cashier is to act on it: it stays until dismissed.
        notis::tampilkan(
            this, {.judul = QStringLiteral("%1 %2, booking belum ditandai selesai")
                                .arg(wo->kode, teksWo(wo->dipakai)),
                   .sub = pesan_galat::teks(galat) + QStringLiteral(" Coba tandai selesai lagi."),
                   .tetap = true});
    } else {
        info(pesan_galat::teks(galat));
    }
}

// Only a work order made here for this booking settles it without a word (its row names
// it until the mark goes through, and "Buat WO" is not offered meanwhile). Any other open
// work order of the vehicle may be an earlier visit's, or this booking's made at another
// desk: the user takes it or makes a new one, never the program on a guess.
QCoro::Task<void> BookingDesktop::buatWo(Booking booking) {
    QPointer<BookingDesktop> diri(this);
    std::optional<WorkOrder> terbuka;
    try {
        auto cari = booking_api::woTerbuka(booking);
        terbuka = co_await std::move(cari);
    } catch (...) {
        if (diri)
            info(pesan_galat::teks(std::current_exception()));
        co_return;
    }
    if (!diri)
        co_return;
    std::optional<WoBooking> wo;
    // Three ways out of the question: closing it ends the action with nothing changed, `buka`
    // takes the open order, and the other answer leaves `wo` empty so that the dialog for a new
    // one follows.
    if (terbuka) {
        auto pertanyaan = dialog_ragu::tanya(this, rincianWo(*terbuka), kataWoTerbuka(*terbuka));
        const std::optional<dialog_ragu::Pilihan> pilihan = co_await std::move(pertanyaan);
        if (!diri || !pilihan)
            co_return;
        if (*pilihan == dialog_ragu::Pilihan::buka)
            wo = WoBooking{.kode = terbuka->kode, .dipakai = true};
    }
    if (!wo) {
        auto dialog = dialog_wo_baru::tampilkanWoBooking(this, booking);
        const std::optional<dialog_wo_baru::WoTersimpan> baru = co_await std::move(dialog);
        if (!diri || !baru)
            co_return;
        // `ditemukan` tells jalankanUbah that the dialog's result carried a `temuan`; the booking
        // is then marked through aksiSelesaiSekali instead of the plain status change.
        wo = WoBooking{.kode = baru->wo.kode, .ditemukan = baru->temuan.has_value()};
    }
    // Until the booking is marked served its row names the work order.
    booking_api::woBelumDitandai().insert(booking.id, wo->kode);
    // At once: the row's "Buat WO" must not stay tappable while the change runs.
    isiBaris();
    // Set before the change goes out: the load that follows it runs tandaiUlang, which would
    // otherwise find the entry just inserted and send the mark a second time.
    dicoba_.insert(booking.id);
    co_await jalankanUbah(booking, StatusBooking::selesai, wo);
}

// Tries again to mark bookings whose work order exists but whose mark did not go through. It sees
// only the loaded rows; an entry whose booking is on another page waits until a load brings that
// booking.
void BookingDesktop::tandaiUlang() {
    QHash<qint64, QString> &wo = booking_api::woBelumDitandai();
    for (const Booking &b : std::as_const(baris_)) {
        // One attempt per booking and page object. Since the attempt itself ends in a reload when
        // it succeeds, and other loads come at any time, going without this check could send the
        // same mark repeatedly.
        if (!wo.contains(b.id) || dicoba_.contains(b.id))
            continue;
        // Any other status means there is nothing left to mark, whoever changed it, so the entry
        // is dropped.
        if (b.status == StatusBooking::terjadwal)
            tugas::jalankan(tandaiSelesai(b));
        else
            wo.remove(b.id);
    }
}

// The silent counterpart of jalankanUbah: the user did not ask for it now, so neither success nor
// failure gives a notice.
QCoro::Task<void> BookingDesktop::tandaiSelesai(Booking booking) {
    QPointer<BookingDesktop> diri(this);
    // Runs before the first wait, so a load that ends while the request is under way already skips
    // this booking.
    dicoba_.insert(booking.id);
    try {
        auto tugasUbah = booking_api::aksiUbahStatus(booking, StatusBooking::selesai);
        co_await std::move(tugasUbah);
    } catch (...) {
        // The row keeps naming the work order; the page opened again tries once more.
        co_return;
    }
    // Comes before the check of the page because the table of unmarked orders is not the page's:
    // the mark went through even if the page was closed meanwhile, and a page opened later must
    // not send it again.
    booking_api::woBelumDitandai().remove(booking.id);
    if (diri)
        muatUlang();
}
