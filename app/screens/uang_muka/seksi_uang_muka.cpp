/*
 * Shows the deposits of one work order and lets the user receive or refund them there. The state
 * lives in Isi: loads, receipts and refunds change it, and segarkan then redraws the widgets from
 * it. Each load takes a new number from a counter, and a reply that finds another number there
 * after its wait is dropped. The coroutines hold a QPointer to the section and test it after
 * waiting, since the section may be gone by then.
 */
#include "screens/uang_muka/seksi_uang_muka.h"

#include "data/api/uang_muka_api.h"
#include "data/pesan_galat.h"
#include "screens/bagian_layar.h"
#include "screens/uang_muka/bagian_uang_muka.h"
#include "screens/uang_muka/baris_uang_muka.h"
#include "screens/uang_muka/dialog_kembalikan_uang_muka.h"
#include "screens/uang_muka/dialog_terima_uang_muka.h"
#include "theme/app_theme.h"
#include "utils/format.h"
#include "utils/tugas.h"
#include "widgets/galat_ulang.h"
#include "widgets/ikut_koneksi.h"
#include "widgets/kolam_baris.h"
#include "widgets/rakit.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

using namespace uang_muka_api;
using namespace uang_muka_desktop;

namespace {

using rakit::label;
using rakit::palet;
using rakit::tombol;

} // namespace

// ---- SeksiUangMuka ----------------------------------------------------------------------

struct SeksiUangMuka::Isi {
    // The constructor fills the first five fields by position, so their order must match its
    // initializer list.
    SeksiUangMuka *seksi;
    qint64 idWo;
    QString kodeWo;
    bool bolehTerima;
    TahapWo tahap;
    // Empty until a load succeeds, and again after atur has moved to another id or stage. Empty
    // means not known yet, which is not the same as a page without rows.
    std::optional<HalamanUangMuka> halaman;
    // Why the latest load failed; with a page shown, that page is the one before it.
    std::optional<QString> galat;
    bool dimuat = false; // a load for the current id and stage was started
    // Raised by muat for each load and by atur on a new id or stage, so a running load can tell
    // that it is out of date.
    int nomor = 0;
    QWidget *kepala = nullptr;
    QPushButton *tombolTerima = nullptr;
    QLabel *ringkas = nullptr;
    QLabel *peringatan = nullptr;
    galat_ulang::GalatUlang galatMuat;
    ikut_koneksi::IkutKoneksi *koneksi = nullptr;
    // Optional because it needs the layout that bangun makes; segarkan uses it unchecked, so
    // bangun has to run first.
    std::optional<KolamBaris<BarisUangMuka>> kolam;

    void bangun();
    void segarkan();
    std::function<void()> muatNanti();
    // After a refund: one an earlier press had made is told; the rows are read again.
    std::function<void(const Dikembalikan &)> setelahKembalikan();
    QCoro::Task<void> muat();
    QCoro::Task<void> terima();
};

SeksiUangMuka::SeksiUangMuka(qint64 idWo, QString kodeWo, bool bolehTerima, TahapWo tahap,
                             QWidget *induk)
    : QWidget(induk)
    , isi_(new Isi{this, idWo, std::move(kodeWo), bolehTerima, tahap}) {
    setObjectName(QStringLiteral("seksi-uang-muka"));
    isi_->bangun();
    isi_->segarkan();
}

// Defaulted here, where Isi is a complete type, as the unique_ptr needs that to delete it.
SeksiUangMuka::~SeksiUangMuka() = default;

void SeksiUangMuka::atur(qint64 idWo, QString kodeWo, bool bolehTerima, TahapWo tahap) {
    Isi &i = *isi_;
    // Both comparisons must come before the fields are overwritten below. A change of only the
    // code or the permission keeps the page held and just redraws.
    const bool lain = idWo != i.idWo || tahap != i.tahap;
    const bool sama = !lain && kodeWo == i.kodeWo && bolehTerima == i.bolehTerima;
    i.idWo = idWo;
    i.kodeWo = std::move(kodeWo);
    i.bolehTerima = bolehTerima;
    i.tahap = tahap;
    if (sama)
        return;
    if (lain) {
        // What was loaded belongs to another work order or stage: a cancel may have
        // refunded it. Nothing of it is offered until the new load is in.
        i.halaman.reset();
        i.galat.reset();
        i.dimuat = false;
        // A hidden section starts no new load here, so without this step a reply for the previous
        // work order would still match the counter and be shown.
        ++i.nomor;
        if (isVisible())
            tugas::jalankan(i.muat());
    }
    i.segarkan();
}

void SeksiUangMuka::showEvent(QShowEvent *e) {
    QWidget::showEvent(e);
    // A failed load leaves dimuat set, so showing the section again does not repeat it; the retry
    // button and koneksi do that.
    if (!isi_->dimuat)
        tugas::jalankan(isi_->muat());
}

// The function returned may be called after the section is gone, so it carries a guarded pointer
// instead of this.
std::function<void()> SeksiUangMuka::Isi::muatNanti() {
    QPointer<SeksiUangMuka> s(seksi);
    return [s] {
        if (s)
            tugas::jalankan(s->isi_->muat());
    };
}

std::function<void(const Dikembalikan &)> SeksiUangMuka::Isi::setelahKembalikan() {
    QPointer<SeksiUangMuka> s(seksi);
    return [s](const Dikembalikan &d) {
        if (!s)
            return;
        if (d.temuan)
            info(s, QStringLiteral("Uang muka dikembalikan"), *d.temuan);
        tugas::jalankan(s->isi_->muat());
    };
}

QCoro::Task<void> SeksiUangMuka::Isi::muat() {
    QPointer<SeksiUangMuka> s(seksi);
    dimuat = true;
    // Two loads in a row get 1 and 2; if the reply to 1 comes last, the counter stands at 2 and
    // that reply is dropped.
    const int ini = ++nomor;
    koneksi->aturMuat(true, false);
    std::optional<HalamanUangMuka> hasil;
    std::optional<QString> gagal;
    bool tanpaKoneksi = false;
    try {
        const SaringUangMuka saring{.woId = idWo};
        auto tugas = muatDaftarUangMuka(saring);
        hasil = co_await std::move(tugas);
    } catch (...) {
        // What the section showed before stays, with the warning.
        gagal = pesan_galat::teks(std::current_exception());
        tanpaKoneksi = ikut_koneksi::tanpaKoneksi(std::current_exception());
    }
    // The pointer is tested first, because nomor lies in Isi, which goes with the section.
    if (!s || ini != nomor)
        co_return;
    if (hasil)
        halaman = hasil;
    // Empty after a success, so it also clears the error of an earlier load.
    galat = gagal;
    // Must precede segarkan, which asks koneksi for the error text.
    koneksi->aturMuat(false, tanpaKoneksi);
    segarkan();
}

void SeksiUangMuka::Isi::bangun() {
    QVBoxLayout *tata = rakit::tataPolos(seksi, 8);
    kepala = new QWidget(seksi);
    auto *baris = new QHBoxLayout(kepala);
    baris->setContentsMargins(0, 0, 0, 0);
    baris->addWidget(label(QStringLiteral("Uang Muka"), 14, 800, palet().teks, kepala));
    baris->addStretch(1);
    tombolTerima = tombol(QStringLiteral("Terima"), JenisTombol::garis,
                          QStringLiteral("dp-terima-wo"), kepala);
    QObject::connect(tombolTerima, &QPushButton::clicked, seksi,
                     [this] { tugas::jalankan(terima()); });
    baris->addWidget(tombolTerima);
    tata->addWidget(kepala);
    ringkas = paragraf(QString(), seksi, QStringLiteral("dp-ringkas-wo"));
    tata->addWidget(ringkas);
    peringatan = label(bagian_layar::teksGagalMuatUlang(QStringLiteral("Uang muka WO ini")) +
                           QStringLiteral("; yang tampil mungkin sudah lama."),
                       12, 600, palet().peringatan, seksi, QStringLiteral("dp-basi-wo"));
    peringatan->setWordWrap(true);
    tata->addWidget(peringatan);
    galatMuat =
        galat_ulang::GalatUlang({.letak = letak_tunda::letakDi(tata),
                                 .berikut = [this] { return tombolTerima->nextInFocusChain(); }},
                                QStringLiteral("dp-galat-wo"), QStringLiteral("dp-coba-lagi-wo"),
                                [this] { tugas::jalankan(muat()); });
    koneksi = new ikut_koneksi::IkutKoneksi(
        seksi, [this] { tugas::jalankan(muat()); }, [this] { segarkan(); });
    // Made after the other widgets, because it is given the number of items the layout holds by
    // now.
    kolam.emplace(tata, KolamBaris<BarisUangMuka>::Nama::milikIsi, tata->count());
}

void SeksiUangMuka::Isi::segarkan() {
    const bool bisaTerima = halaman && halaman->bisaTerima && bolehTerima;
    // A section that could not load says so; one with nothing to show takes no room.
    const bool kosong = !galat && (!halaman || (halaman->rows.isEmpty() && !bisaTerima));
    // The section is collapsed by height and not hidden: hiding it would make isVisible false in
    // atur, and a new work order would then not be loaded.
    seksi->setMaximumHeight(kosong ? 0 : QWIDGETSIZE_MAX);
    kepala->setVisible(!kosong);
    ringkas->setVisible(!kosong && halaman);
    peringatan->setVisible(halaman && galat);
    galatMuat.atur(koneksi->teks(galat));
    tombolTerima->setVisible(bisaTerima);
    const QList<UangMuka> rows = halaman ? halaman->rows : QList<UangMuka>();
    // Only deposits still held count: held rows of 100.000 and 50.000 beside a refunded one of
    // 70.000 give 150.000.
    qint64 dipegang = 0;
    for (const UangMuka &dp : rows)
        if (dp.status == StatusUangMuka::dipegang)
            dipegang += dp.jumlah;
    ringkas->setText(
        dipegang < 1 ? QStringLiteral("Belum ada uang muka aktif.")
                     : format::rupiah(dipegang) +
                           QStringLiteral(" dipegang bengkel — otomatis dipotong saat WO dibayar. "
                                          "Jika WO dibatalkan, uang muka dikembalikan."));
    const bool bisaKembalikan = halaman && halaman->bisaKembalikan;
    kolam->tampilkan(
        rows.size(),
        [this](QWidget *induk) {
            return barisBaru(
                [this](const UangMuka &dp) {
                    // The deposit comes in as an argument, so the action is not tied to the one
                    // the row was made for.
                    kembalikanDariBaris(seksi, dp, setelahKembalikan(), muatNanti());
                },
                false, induk);
        },
        [&](BarisUangMuka *b, qsizetype i) { b->atur(rows.at(i), bisaKembalikan); });
}

QCoro::Task<void> SeksiUangMuka::Isi::terima() {
    QPointer<SeksiUangMuka> s(seksi);
    // Kept from before the wait, because atur may give the section another work order while the
    // form is open.
    const qint64 untukWo = idWo;
    const OpsiTerima opsi{.wo = UntukWo{untukWo, kodeWo}, .setelahGagal = muatNanti()};
    auto tugasForm = tampilkanFormUangMuka(seksi, opsi);
    const std::optional<Diterima> baru = co_await std::move(tugasForm);
    if (!s || !baru)
        co_return;
    if (baru->temuan)
        info(seksi, *baru->temuan);
    // If the work order has changed meanwhile, atur has already dropped the old page and arranged
    // the load for the new one.
    if (idWo == untukWo)
        co_await muat();
}
