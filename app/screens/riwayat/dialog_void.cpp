/*
 * Posts the void of one past sale from a card that asks for a reason, and reports true only when
 * the void is known to be recorded. The button starts jalankanVoid, which ends in one of three
 * ways: success closes the dialog, a definite refusal leaves it open with a message, and an
 * uncertain reply is handed to RaguKirim. The widgets are brought up to date in segarkan, from the
 * busy flag, the lock, the reason and the newest copy of the sale, so state changes have to be
 * followed by it.
 */
#include "screens/riwayat/dialog_void.h"

#include "data/api/riwayat_api.h"
#include "data/api/sesi.h"
#include "data/pesan_galat.h"
#include "data/ragu/kiriman.h"
#include "data/ragu/salinan_lama.h"
#include "screens/riwayat/bagian_riwayat.h"
#include "screens/riwayat/baris_riwayat.h"
#include "theme/aksen.h"
#include "theme/app_theme.h"
#include "utils/format.h"
#include "utils/tugas.h"
#include "widgets/dialog_standar.h"
#include "widgets/rakit.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>
#include <utility>

namespace dialog_void {

namespace {

using bagian_riwayat::aturPesan;
using bagian_riwayat::judul;
using bagian_riwayat::kolomAlasan;
using baris_riwayat::kotakAksen;
using dialog_standar::Penutup;
using rakit::palet;
using rakit::tombol;

constexpr int lebarVoid = 460;

// The sale as another desk left it, when `galat` is the refusal that says so.
std::optional<Transaksi> notaBerubah(const std::exception_ptr &galat) {
    try {
        // Rethrowing is how a stored exception is matched by type. The pointer must not be null,
        // which holds because jalankanVoid asks only after a failure.
        std::rethrow_exception(galat);
    } catch (const salinan_lama::Berubah<Transaksi> &e) {
        return e.segar;
    } catch (...) {
        return std::nullopt;
    }
}

// The person voiding: the signed-in user, else the sale's cashier.
QString namaPembatal(const Transaksi &t) {
    const std::optional<Pengguna> &p = sesi::penggunaAktif().nilai();
    return p ? p->nama : t.kasir;
}

// The bases are built before the members, so RaguKirim takes the sale's code from the parameter
// before that is moved into transaksi_. KartuSibuk comes first because RaguKirim is handed sibuk_.
class DialogVoid : public dialog_standar::KartuSibuk, private bagian_riwayat::RaguKirim {
public:
    DialogVoid(Transaksi transaksi, Penutup<bool> penutup)
        : dialog_standar::KartuSibuk(lebarVoid, penutup.induk())
        , RaguKirim(transaksi.kode, sibuk_)
        , transaksi_(std::move(transaksi))
        , penutup_(std::move(penutup)) {
        setObjectName(QStringLiteral("dialog-void"));
        auto *tata = new QVBoxLayout(this);
        tata->setContentsMargins(24, 22, 24, 20);
        tata->setSpacing(12);
        tata->addWidget(judul(
            QStringLiteral("Void nota ") + transaksi_.kode, format::rupiah(transaksi_.total.total),
            [this] { return !sibuk_; }, [this] { penutup_.batal(); }, this));
        // The work order clause is added only for a sale that has one, and it brings its own
        // comma, so the sentence reads correctly with or without it.
        QString peringatan = QStringLiteral("Stok part dikembalikan, uang dibalik, dan");
        if (transaksi_.kodeWo)
            peringatan += QStringLiteral(" WO %1 kembali ke Siap bayar,").arg(*transaksi_.kodeWo);
        peringatan += QStringLiteral(" nota berstatus Dibatalkan. Tidak bisa dikembalikan.");
        tata->addWidget(
            kotakAksen(peringatan, Aksen::kuning(), QStringLiteral("peringatan"), this));
        alasan_ = kolomAlasan(tata, this);
        galat_ = rakit::label({}, 12, 600, palet().galat, this, QStringLiteral("galat"));
        galat_->setWordWrap(true);
        tata->addWidget(galat_);
        // Typing clears an old refusal, but not the message of a send under way or in doubt, which
        // still applies whatever the reason says.
        connect(alasan_, &QPlainTextEdit::textChanged, this, [this] {
            if (!sibuk_ && !ragu_)
                pesan_.reset();
            segarkan();
        });
        auto *tombolTombol = new QHBoxLayout;
        tombolTombol->addStretch(1);
        batal_ = tombol(QStringLiteral("Batal"), JenisTombol::teks, QStringLiteral("batal"), this);
        connect(batal_, &QPushButton::clicked, this, [this] {
            if (!sibuk_)
                penutup_.tutup(false);
        });
        // A later load (the history's own tick) may settle a doubt while the dialog waits.
        riwayat_api::notaBasi().dengar(this, [this] {
            // The doubt is decided before the widgets are refreshed, so the buttons reflect its
            // outcome.
            putuskan();
            segarkan();
        });
        void_ = tombol(QStringLiteral("Void nota"), JenisTombol::bahaya,
                       QStringLiteral("void-nota"), this);
        connect(void_, &QPushButton::clicked, this, [this] { tugas::jalankan(jalankanVoid()); });
        tombolTombol->addWidget(batal_);
        tombolTombol->addWidget(void_);
        tata->addLayout(tombolTombol);
        alasan_->setFocus();
        // The first refresh waits until here because segarkan uses both buttons and the error
        // label without null checks.
        segarkan();
    }

private:
    QString alasanBersih() const { return alasan_->toPlainText().trimmed(); }

    void segarkan() override {
        batal_->setEnabled(!sibuk_);
        // Once a refusal has brought a newer copy, that copy decides whether a void is still
        // possible. The reason counts without surrounding spaces: "  ok " has two characters and
        // keeps the button off.
        void_->setEnabled(!sibuk_ && !terkunci() && bisaDivoid(segar_.value_or(transaksi_)) &&
                          alasanBersih().size() >= 3);
        void_->setText(sibuk_ ? QStringLiteral("Memproses…") : QStringLiteral("Void nota"));
        aturPesan(galat_, pesan_);
    }

    // After this dialog's void lost its reply, a void in the sale as loaded closes the
    // dialog as done.
    bool tutupBilaTercatat(const Transaksi &t) override {
        if (t.status != StatusTransaksi::batal)
            return false;
        penutup_.tutup(true);
        return true;
    }

    // The conditions are tested again on entry, so a call that arrives while a void is being sent
    // ends without posting a second one.
    QCoro::Task<void> jalankanVoid() {
        if (sibuk_ || terkunci() || alasanBersih().size() < 3)
            co_return;
        // The card can be destroyed while the reply is awaited, so this pointer is checked before
        // any member is used again.
        QPointer<DialogVoid> diri(this);
        // Set before the first co_await, so that a click handled during the wait finds the dialog
        // busy.
        sibuk_ = true;
        pesan_.reset();
        segarkan();
        const QString alasan = alasanBersih();
        const QString oleh = namaPembatal(transaksi_);
        // The failure is kept and handled after the catch block, because C++ does not allow
        // co_await inside a handler and the uncertain case has to await.
        std::exception_ptr galat;
        try {
            co_await riwayat_api::aksiVoid(transaksi_, alasan, oleh);
        } catch (...) {
            galat = std::current_exception();
        }
        if (!diri)
            co_return;
        if (!galat) {
            penutup_.tutup(true);
            co_return;
        }
        // A failure that is not uncertain means the void was not recorded, so the dialog can show
        // the reason and stay open.
        if (!kiriman::takPasti(galat)) {
            segar_ = notaBerubah(galat);
            akhiri(pesan_galat::teks(galat));
            co_return;
        }
        // The void may or may not have been recorded, so neither true nor a plain refusal can be
        // reported here.
        co_await ragukan(this);
    }

    const Transaksi transaksi_;
    std::optional<Transaksi> segar_; // as another desk left it, once a refusal said so
    Penutup<bool> penutup_;
    QPlainTextEdit *alasan_ = nullptr;
    QLabel *galat_ = nullptr;
    QPushButton *batal_ = nullptr;
    QPushButton *void_ = nullptr;
};

} // namespace

bool bisaDivoid(const Transaksi &t) {
    return t.status == StatusTransaksi::lunas && t.retur.isEmpty();
}

QCoro::Task<bool> tampilkan(QWidget *konteks, Transaksi transaksi) {
    dialog_standar::Pembangun<bool> pembangun =
        [t = std::move(transaksi)](Penutup<bool> penutup) -> QWidget * {
        return new DialogVoid(t, std::move(penutup));
    };
    // A click outside the card does not close it, so leaving goes through the card's own controls,
    // which check sibuk_.
    const dialog_standar::Opsi opsi{.barrierDismissible = false};
    const std::optional<bool> hasil =
        co_await dialog_standar::tampilDialog<bool>(konteks, std::move(pembangun), opsi);
    // Closing without a result, as the title's close action does, counts as no void.
    co_return hasil.value_or(false);
}

} // namespace dialog_void
