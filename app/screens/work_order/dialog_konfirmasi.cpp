/*
 * Asks a yes-or-no question on a card and hands the answer to the waiting coroutine. Both buttons
 * close the card through the same `penutup`, which carries the answer back to konfirmasi.
 */
#include "screens/work_order/dialog_konfirmasi.h"

#include "screens/work_order/kartu_kirim.h"

#include <QPushButton>
#include <QVBoxLayout>

namespace dialog_konfirmasi {

namespace {

using kartu_kirim::KartuPanel;
using kartu_kirim::lebarTanya;
using kartu_kirim::paragraf;
using kartu_kirim::Penutup;
using rakit::palet;

class DialogKonfirmasi : public KartuPanel {
public:
    DialogKonfirmasi(const QString &judul, const QString &isi, const QString &label,
                     Penutup<bool> penutup)
        : KartuPanel(lebarTanya, QStringLiteral("dialog-konfirmasi"), penutup.induk()) {
        tambahJudul(judul);
        tata_->addWidget(paragraf(isi, 13.5, 400, palet().teksKedua, this, QStringLiteral("isi")));
        // The handler passed in answers no; the button returned is the confirming one, connected
        // below.
        QPushButton *ya =
            tambahTombol(QStringLiteral("Kembali"), label, [penutup] { penutup.tutup(false); });
        connect(ya, &QPushButton::clicked, this, [penutup] { penutup.tutup(true); });
        ya->setFocus();
    }
};

} // namespace

// The texts are taken by value, so they outlive the caller's own while the coroutine waits.
QCoro::Task<bool> konfirmasi(QWidget *konteks, QString judul, QString isi, QString label) {
    dialog_standar::Pembangun<bool> bangun = [judul, isi, label](Penutup<bool> penutup) {
        return new DialogKonfirmasi(judul, isi, label, std::move(penutup));
    };
    const std::optional<bool> jawab =
        co_await dialog_standar::tampilDialog<bool>(konteks, std::move(bangun));
    // A close without an answer counts as no.
    co_return jawab.value_or(false);
}

} // namespace dialog_konfirmasi
