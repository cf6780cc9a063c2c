/*
 * Builds the card that edits a work order's odometer and shows it as a dialog that stays open
 * while the reading is sent. The field, its error text and the permission to confirm rest on one
 * check, galatOdometer(). The shared base card gets the typed text through isi() and the
 * permission through boleh(), and the field's signals lead back to its konfirmasi() and
 * segarkan().
 */
#include "screens/work_order/dialog_odometer.h"

#include "theme/app_theme.h"
#include "utils/desimal.h"
#include "widgets/galat_medan.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QVBoxLayout>

namespace dialog_odometer {

namespace {

using kartu_kirim::KartuIsi;
using kartu_kirim::KirimIsi;
using kartu_kirim::Penutup;
using rakit::palet;

constexpr int lebarOdometer = 360;

// Gives the error text for the typed reading, or nothing when it is acceptable. The error label
// and boleh() both use it, so the message and the permission to confirm cannot disagree.
std::optional<QString> galatOdometer(const QString &teks) {
    return desimal::bacaBulat(desimal::odometer, teks).galat;
}

class DialogOdometer : public KartuIsi {
public:
    DialogOdometer(const QString &kode, std::optional<qint64> km, Penutup<QString> penutup,
                   KirimIsi kirim)
        : KartuIsi(lebarOdometer, QStringLiteral("dialog-odometer"), std::move(penutup),
                   std::move(kirim)) {
        const Palet &w = palet();
        tambahJudul(QStringLiteral("Ubah odometer · ") + kode);
        tata_->addWidget(rakit::label(QStringLiteral("Odometer saat ini"), 12.5, 600, w.teksKedua,
                                      this, QStringLiteral("label")));
        tata_->addSpacing(6);
        auto *baris = new QHBoxLayout;
        baris->setSpacing(8);
        kolom_ = new QLineEdit(this);
        kolom_->setObjectName(QStringLiteral("odometer"));
        kolom_->setFont(AppTheme::font(14, 600));
        // A missing reading or one below 1 leaves the field empty: 0 shows nothing, 15200 shows
        // "15200".
        if (km && *km >= 1)
            kolom_->setText(QString::number(*km));
        baris->addWidget(kolom_, 1);
        baris->addWidget(rakit::label(QStringLiteral("km"), 13.5, 600, w.teksRedup, this));
        tata_->addLayout(baris);
        tata_->addWidget(
            galat_medan::pasang(kolom_, galatOdometer, this, QStringLiteral("galat-odometer")));
        tata_->addSpacing(6);
        tata_->addWidget(rakit::label(QStringLiteral("Perubahan tercatat di Catatan Mekanik."), 12,
                                      400, w.teksRedup, this));
        tambahKaki(kolom_, QStringLiteral("Simpan"));
        connect(kolom_, &QLineEdit::returnPressed, this, [this] { konfirmasi(); });
        connect(kolom_, &QLineEdit::textChanged, this, [this] { segarkan(); });
        // isi() and boleh() read kolom_, so the first refresh has to come after the field is made.
        segarkan();
        kolom_->setFocus();
    }

protected:
    QString isi() const override { return kolom_->text(); }
    bool boleh() const override { return !galatOdometer(kolom_->text()); }

private:
    QLineEdit *kolom_ = nullptr;
};

} // namespace

QCoro::Task<void> tampilkanOdometer(QWidget *konteks, QString kode, std::optional<qint64> km,
                                    KirimIsi kirim) {
    // The arguments are captured by value, because the builder is handed to a coroutine and must
    // not depend on this function's parameters.
    dialog_standar::Pembangun<QString> bangunDialog = [kode, km, kirim](Penutup<QString> penutup) {
        return new DialogOdometer(kode, km, std::move(penutup), kirim);
    };
    co_await dialog_standar::tampilDialog<QString>(konteks, std::move(bangunDialog),
                                                   kartu_kirim::opsiKirim);
}

} // namespace dialog_odometer
