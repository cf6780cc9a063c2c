/*
 * Asks for a reason, refunds a held deposit, and reads the deposit back when the outcome of
 * sending is unknown. kembalikanDariBaris opens the dialog for a row and passes its result on.
 * Inside the dialog, periksaDulu runs at opening for a refund already in doubt and kembalikan runs
 * on each press; both end in akhiri, which either closes with the refunded deposit or shows a
 * message. aturSibuk locks the controls around each wait, so that one request runs at a time.
 */
#include "screens/uang_muka/dialog_kembalikan_uang_muka.h"

#include "data/pesan_galat.h"
#include "data/ragu/salinan_lama.h"
#include "screens/bagian_layar.h"
#include "screens/uang_muka/bagian_uang_muka.h"
#include "theme/aksen.h"
#include "theme/app_theme.h"
#include "utils/format.h"
#include "utils/tugas.h"
#include "widgets/dialog_standar.h"
#include "widgets/rakit.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace uang_muka_desktop {

namespace {

constexpr int lebarKonfirmasi = 440;

using rakit::label;
using rakit::palet;
using rakit::tombol;

QString teksKembalikan(const UangMuka &dp) {
    // A missing and an empty payer name both fall back to the deposit's code; the dereference is
    // reached only for a name with text in it.
    const QString nama = dp.namaPembayar.value_or(QString()).isEmpty() ? dp.kode : *dp.namaPembayar;
    return format::rupiah(dp.jumlah) + QStringLiteral(" (") + nama +
           QStringLiteral(") dikembalikan ke pelanggan. Uang keluar dari ") +
           (dp.metode == u"cash" ? QStringLiteral("kas tunai")
                                 : QStringLiteral("rekening tempat uang itu diterima")) +
           QStringLiteral(" dan tercatat di pembukuan.");
}

// "Pengembalian uang muka DP-1 (Rp 100.000)": the refund as the texts of a check name it.
QString ringkasKembalikan(const UangMuka &dp) {
    // Used both for a check that found nothing and for a refund found already recorded, so the
    // user reads the same name in either message.
    return QStringLiteral("Pengembalian uang muka ") + dp.kode + QStringLiteral(" (") +
           format::rupiah(dp.jumlah) + QLatin1Char(')');
}

class KonfirmasiKembalikan : public KartuDp {
public:
    // The base is initialised first and asks penutup for its parent while the parameter is still
    // whole; only then does penutup_ take it over. The body must use the members, as the
    // parameters have been moved from.
    KonfirmasiKembalikan(dialog_standar::Penutup<Dikembalikan> penutup, UangMuka dp,
                         std::function<void()> setelahGagal)
        : KartuDp(lebarKonfirmasi, QStringLiteral("dialog-kembalikan-uang-muka"), penutup.induk())
        , penutup_(std::move(penutup))
        , dp_(std::move(dp))
        , setelahGagal_(std::move(setelahGagal)) {
        const Palet &w = palet();
        auto *tata = new QVBoxLayout(this);
        tata->setContentsMargins(tepiDialog, tepiDialog, tepiDialog, tepiDialog);
        tata->setSpacing(12);
        tata->addWidget(label(QStringLiteral("Kembalikan uang muka?"), 18, 800, w.teks, this,
                              QStringLiteral("judul")));
        QLabel *teks = paragraf(teksKembalikan(dp_), this, QStringLiteral("dp-kembalikan-teks"));
        AppTheme::aturTeks(teks, 13, 500, w.teksKedua);
        tata->addWidget(teks);
        // A deposit without a bank deduction has nothing to turn back, so it gets no note.
        if (dp_.biayaMdr >= 1)
            tata->addWidget(catatanMdr());
        tata->addWidget(label(QStringLiteral("Alasan"), 12.5, 600, w.teksKedua, this));
        alasan_ = new QLineEdit(this);
        alasan_->setObjectName(QStringLiteral("dp-alasan"));
        alasan_->setMaxLength(255);
        tata->addWidget(alasan_);
        galat_ = label(QString(), 12.5, 600, w.galat, this, QStringLiteral("dp-galat"));
        galat_->setWordWrap(true);
        // A hidden label takes no room or spacing in the layout until there is a message.
        galat_->hide();
        tata->addWidget(galat_);
        auto *baris = new QHBoxLayout;
        baris->addStretch(1);
        batal_ = tombol(QStringLiteral("Batal"), JenisTombol::garis, QStringLiteral("batal"), this);
        connect(batal_, &QPushButton::clicked, this, [this] { penutup_.batal(); });
        baris->addWidget(batal_);
        ya_ = tombol(QStringLiteral("Ya, kembalikan"), JenisTombol::bahaya,
                     QStringLiteral("dp-kembalikan-ya"), this);
        connect(ya_, &QPushButton::clicked, this, [this] { tugas::jalankan(kembalikan()); });
        baris->addWidget(ya_);
        tata->addLayout(baris);
        alasan_->setFocus();
        // An earlier refund of this deposit lost its reply: its reason comes back, and the
        // deposit is read before anything can be sent.
        if (const std::optional<QString> alasan = uang_muka_api::alasanRagu(dp_.id)) {
            alasan_->setText(*alasan);
            // A QCoro task runs at once up to its first wait, so the controls are already locked
            // when the dialog appears. This needs all the widgets made above and therefore stands
            // last.
            tugas::jalankan(periksaDulu());
        }
    }

private:
    // Built only for a deposit with a deduction. The figures are the deposit's own, with 0 printed
    // when it carries no percent.
    QWidget *catatanMdr() {
        const Aksen &hijau = Aksen::hijau();
        auto *kotak = new bagian_layar::Kotak(hijau.lembut, {}, this);
        kotak->setObjectName(QStringLiteral("dp-mdr-kembali"));
        auto *kolom = new QVBoxLayout(kotak);
        kolom->setContentsMargins(12, 10, 12, 10);
        QLabel *l = paragraf(
            QStringLiteral("Uang muka ini diterima lewat QRIS dan dulu dipotong bank ") +
                format::rupiah(dp_.biayaMdr) + QStringLiteral(" (") +
                format::persenTeks(dp_.persenMdr.value_or(0)) +
                QStringLiteral("%). Potongan itu ikut dibalik otomatis ke rekening penerimanya "
                               "(bank mengembalikannya), jadi biaya QRIS-nya tidak tercatat "
                               "lagi."),
            kotak);
        AppTheme::aturTeks(l, 12.5, 500, hijau.tua);
        kolom->addWidget(l);
        return kotak;
    }

    void aturSibuk(bool sibuk) {
        sibuk_ = sibuk;
        batal_->setEnabled(!sibuk);
        // berubah_ outlasts the busy state: once the deposit proved changed, the confirm button
        // and the reason stay off and only "Batal" comes back.
        ya_->setEnabled(!sibuk && !berubah_);
        alasan_->setEnabled(!sibuk && !berubah_);
    }

    // Refunded there, the dialog closes as refunded and tells it; still held, it says so and
    // the next press refunds; unread, the warning stays and the next press reads it first.
    QCoro::Task<void> periksaDulu() {
        QPointer<KonfirmasiKembalikan> diri(this);
        aturSibuk(true);
        std::optional<kiriman::Hasil<UangMuka>> hasil;
        std::optional<QString> galat;
        try {
            QCoro::Task<std::optional<kiriman::Hasil<UangMuka>>> periksa =
                uang_muka_api::pastikanKembalikan(dp_);
            hasil = co_await std::move(periksa);
            // Set even when the check found the refund, because akhiri looks at hasil first and
            // then ignores this text.
            galat =
                kiriman::teksTemuan(kiriman::Temuan::tidakAda, ringkasKembalikan(dp_), {}, true);
        } catch (...) {
            galat = kiriman::teksBelumDiperiksa(kiriman::Tulis::simpan);
        }
        if (!diri)
            co_return;
        aturSibuk(false);
        akhiri(hasil, galat);
    }

    QCoro::Task<void> kembalikan() {
        if (sibuk_)
            co_return;
        // Spaces alone count as no reason; otherwise the text is sent as typed.
        if (alasan_->text().trimmed().isEmpty()) {
            rakit::tampilkanGalat(galat_, QStringLiteral("Alasan wajib diisi."));
            co_return;
        }
        QPointer<KonfirmasiKembalikan> diri(this);
        aturSibuk(true);
        rakit::tampilkanGalat(galat_, std::nullopt);
        // Asked before sending, since this very press may leave the refund in doubt. Afterwards an
        // earlier doubt could not be told from a new one.
        const bool raguDulu = uang_muka_api::alasanRagu(dp_.id).has_value();
        std::optional<kiriman::Hasil<UangMuka>> hasil;
        std::optional<QString> galat;
        bool berubah = false;
        try {
            QCoro::Task<kiriman::Hasil<UangMuka>> kirim =
                uang_muka_api::kembalikan(dp_, alasan_->text());
            hasil = co_await std::move(kirim);
        } catch (const salinan_lama::Berubah<UangMuka> &e) {
            // This catch must stand before the general one, which would take the same exception
            // and leave the flag false, and the confirm button would come back.
            berubah = true;
            galat = pesan_galat::teks(e);
        } catch (...) {
            galat = pesan_galat::teks(std::current_exception());
        }
        // diri comes first, as dp_ may be read only while the dialog lives. A failure that left no
        // refund in doubt skips the reading back and keeps its own message.
        if (diri && !hasil && uang_muka_api::alasanRagu(dp_.id)) {
            // Money may have left the drawer: the deposit is read back at once. Refunded
            // there, it was this press, unless an earlier one had left it in doubt.
            try {
                QCoro::Task<std::optional<kiriman::Hasil<UangMuka>>> periksa =
                    uang_muka_api::pastikanKembalikan(dp_);
                // With a doubt from before this press the result is sudahAda, and akhiri tells the
                // user of an earlier refund; without one it is terkirim, and the dialog closes
                // with no such notice.
                if (const auto baca = co_await std::move(periksa))
                    hasil = kiriman::Hasil<UangMuka>{raguDulu ? kiriman::Akhir::sudahAda
                                                              : kiriman::Akhir::terkirim,
                                                     baca->rekaman};
                // Replaces the message of the failed sending once the deposit could be read. When
                // that reading throws, this line is skipped and the first message stays.
                galat = kiriman::teksDimuatUlang;
            } catch (...) {
                // Still unknown: the next press reads it first.
            }
        }
        if (!diri)
            co_return;
        // Another desk applied or refunded it: there is nothing left to refund here.
        berubah_ = berubah;
        // Must follow the setting of berubah_, which decides here whether the confirm button is
        // offered again.
        aturSibuk(false);
        akhiri(hasil, galat);
    }

    // Refunded, the dialog closes, telling a refund that an earlier press had made; else it
    // shows `galat`, and the opener reads its list again, as the refund may have gone through.
    void akhiri(const std::optional<kiriman::Hasil<UangMuka>> &hasil,
                const std::optional<QString> &galat) {
        if (hasil) {
            const bool lebihDulu = hasil->akhir == kiriman::Akhir::sudahAda;
            // The second value is the notice for the opener; it stays empty for a refund made by
            // this press.
            penutup_.tutup(
                {hasil->rekaman,
                 lebihDulu ? std::optional<QString>(ringkasKembalikan(dp_) +
                                                    QStringLiteral(" sudah tercatat; tidak ada "
                                                                   "yang dikirim lagi."))
                           : std::nullopt});
            return;
        }
        rakit::tampilkanGalat(galat_, galat);
        // The opener may have passed no callback. It is also reached when the check at opening did
        // not find a refund, so a list can be read again without any press.
        if (setelahGagal_)
            setelahGagal_();
    }

    dialog_standar::Penutup<Dikembalikan> penutup_;
    UangMuka dp_;
    std::function<void()> setelahGagal_;
    bool berubah_ = false; // a refusal showed the deposit no longer held
    QLineEdit *alasan_;
    QLabel *galat_;
    QPushButton *batal_;
    QPushButton *ya_;
};

} // namespace

QCoro::Task<std::optional<Dikembalikan>>
tampilkanKembalikanUangMuka(QWidget *konteks, UangMuka dp, std::function<void()> setelahGagal) {
    // The captures are const inside this lambda, so the dialog gets copies of the deposit and the
    // callback while the builder keeps its own.
    dialog_standar::Pembangun<Dikembalikan> pembangun =
        [dp = std::move(dp), setelahGagal = std::move(setelahGagal)](
            dialog_standar::Penutup<Dikembalikan> penutup) -> QWidget * {
        return new KonfirmasiKembalikan(std::move(penutup), dp, setelahGagal);
    };
    co_return co_await dialog_standar::tampilDialog<Dikembalikan>(konteks, std::move(pembangun),
                                                                  {.barrierDismissible = false});
}

void kembalikanDariBaris(QWidget *konteks, const UangMuka &dp,
                         std::function<void(const Dikembalikan &)> selesai,
                         std::function<void()> muat) {
    // Everything is passed as parameters, not captured: a coroutine keeps its parameters in its
    // own frame, while the captures would die with this temporary lambda at the end of the
    // statement, long before the dialog closes.
    tugas::jalankan([](QPointer<QWidget> k, UangMuka dp,
                       std::function<void(const Dikembalikan &)> selesai,
                       std::function<void()> muat) -> QCoro::Task<void> {
        // muat is handed over as the dialog's failure callback, so it can run several times while
        // the dialog is still open.
        auto tugasDialog = tampilkanKembalikanUangMuka(k, std::move(dp), muat);
        const std::optional<Dikembalikan> hasil = co_await std::move(tugasDialog);
        // selesai runs only for a refund, and only while the widget that opened the dialog still
        // exists; a cancelled dialog gives no value.
        if (k && hasil)
            selesai(*hasil);
    }(konteks, dp, std::move(selesai), std::move(muat)));
}

} // namespace uang_muka_desktop
