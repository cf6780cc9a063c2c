/*
 * Builds the cashier page and decides which bill it works on. draft_ points either to the
 * direct-sale bill, kept in langsung_, or to a work order's bill, kept in notaWo_. Each switch
 * repoints draft_, clears the voucher and then emits draftDiganti, so listeners already see the
 * new bill. Payment and catalogue loading are passed on to kasir_bayar and the catalogue panel.
 */
#include "screens/kasir_desktop.h"

#include "data/nota_draft.h"
#include "data/wo_state.h"
#include "screens/kasir_antrean.h"
#include "screens/kasir_bayar.h"
#include "screens/kasir_katalog.h"
#include "screens/kasir_nota.h"
#include "services/layanan.h"
#include "theme/aksen.h"
#include "widgets/kolom_cari.h"
#include "widgets/notis.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

KasirDesktop::KasirDesktop(Pengguna pengguna, std::function<void()> onLihatAntrean,
                           std::function<void()> onRiwayat, QWidget *induk)
    : QWidget(induk)
    , pengguna_(std::move(pengguna))
    , onLihatAntrean_(std::move(onLihatAntrean))
    , onRiwayat_(std::move(onRiwayat))
    , online_(layanan::api() != nullptr)
    , langsung_(NotaDraft::langsung())
    , draft_(langsung_.get()) {
    setObjectName(QStringLiteral("halaman-kasir"));
    auto *baris = new QHBoxLayout(this);
    auto *kiri = new QVBoxLayout;
    cari_ = new KolomCari(QStringLiteral("Cari jasa, part, SKU, barcode"), 360, this);
    kiri->addWidget(cari_);
    kiri->addWidget(new PeringatanShift(this));
    if (pengguna_.bisa(QStringLiteral("wo.read")))
        kiri->addWidget(new StripAntrean(*this, this));
    panelKatalog_ = new PanelKatalog(*this, this);
    kiri->addWidget(panelKatalog_, 1);
    baris->addLayout(kiri, 1);
    panelNota_ = new PanelNota(*this, this);
    panelNota_->setFixedWidth(384);
    baris->addWidget(panelNota_);
    panelKatalog_->mulai();
}

KasirDesktop::~KasirDesktop() = default;

bool KasirDesktop::boleBayar() const { return pengguna_.bisa(QStringLiteral("kasir.create")); }

bool KasirDesktop::notaWo() const { return draft_->kodeWo().has_value(); }

void KasirDesktop::setMetode(MetodeBayar metode) {
    // Choosing the current method again emits nothing, so a listener that sets it back cannot
    // start a loop.
    if (metode_ == metode)
        return;
    metode_ = metode;
    Q_EMIT metodeBerubah();
}

void KasirDesktop::toast(const QString &judul, const QString &sub, bool galat) {
    // isVisible() is also false when a parent is hidden, so a result that arrives after the user
    // has left the page shows no notice.
    if (!isVisible())
        return;
    notis::tampilkan(this, {.judul = judul,
                            .sub = sub,
                            .lebar = 380,
                            .lama = std::chrono::milliseconds(galat ? 3200 : 1600),
                            .ikon = galat ? notis::Ikon::galat : notis::Ikon::sukses});
}

void KasirDesktop::kosongkan() {}

QCoro::Task<void> KasirDesktop::simpanNota() { co_return; }

QCoro::Task<void> KasirDesktop::bukaNotaTersimpan() { co_return; }

QCoro::Task<void> KasirDesktop::diskon() { co_return; }

QCoro::Task<void> KasirDesktop::segarkanJumlahDraft() { co_return; }

QCoro::Task<void> KasirDesktop::bayar() { return kasir_bayar::bayar(*this); }

QCoro::Task<void> KasirDesktop::muatKatalog() { return panelKatalog_->muatKatalog(); }

void KasirDesktop::muatWo(const WorkOrder &wo) {
    // Replaces any work-order bill already open, so draft_ must be repointed before anything reads
    // it. The direct-sale bill is left untouched and keeps its items for kembaliKeLangsung.
    notaWo_ = NotaDraft::dariWo(wo);
    draft_ = notaWo_.get();
    bersihkanVoucher();
    Q_EMIT draftDiganti();
}

void KasirDesktop::ambilWoDariLuar() {
    const std::optional<WorkOrder> wo = wo_state::woUntukKasir().nilai();
    if (!wo)
        return;
    // Emptied before loading so the same work order is not picked up twice; wo is a copy and stays
    // valid.
    wo_state::woUntukKasir().setel(std::nullopt);
    muatWo(*wo);
}

void KasirDesktop::kembaliKeLangsung() {
    draft_ = langsung_.get();
    bersihkanVoucher();
    Q_EMIT draftDiganti();
    // Released last: directly connected listeners can still detach from the work-order bill while
    // it exists.
    notaWo_.reset();
}

void KasirDesktop::bersihkanVoucher() {
    if (panelNota_)
        panelNota_->bersihkanVoucher();
}

void KasirDesktop::lihatAntrean() {
    if (onLihatAntrean_)
        onLihatAntrean_();
}

namespace kasir_desktop {

// Takes the first letter of up to two words, in capitals: "budi santoso wijaya" gives "BS", "budi"
// gives "B", and a blank name gives an empty string.
QString inisial(const QString &nama) {
    QString hasil;
    for (const QString &kata : nama.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        hasil += kata.left(1).toUpper();
        if (hasil.size() == 2)
            break;
    }
    return hasil;
}

Kbd::Kbd(const QString &tombol, QWidget *induk) : QLabel(tombol, induk) {}

Lencana::Lencana(const QString &teks, const Aksen &aksen, QWidget *induk) : QLabel(teks, induk) {
    aturAksen(aksen);
}

void Lencana::aturAksen(const Aksen &) {}

} // namespace kasir_desktop
