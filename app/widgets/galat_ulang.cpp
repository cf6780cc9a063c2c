/*
 * Builds an error text and a retry button when atur() first receives an error, then reuses them:
 * later calls only show, hide or reword them. A null teks_ means nothing has been built yet.
 */
#include "widgets/galat_ulang.h"

#include "widgets/rakit.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace galat_ulang {

GalatUlang::GalatUlang(Tempat tempat, QString nama, QString namaUlang, std::function<void()> ulang)
    : tempat_(tempat)
    , nama_(std::move(nama))
    , namaUlang_(std::move(namaUlang))
    , ulang_(std::move(ulang)) {}

void GalatUlang::atur(const std::optional<QString> &galat) {
    if (!teks_ && !galat)
        return;
    if (!teks_)
        buat();
    for (QWidget *w : bagian())
        w->setVisible(galat.has_value());
    // When the error clears, the old text stays in the hidden label; setting it again is skipped
    // if the same error returns.
    if (galat && teks_->text() != *galat)
        teks_->setText(*galat);
}

// Hiding wadah_ hides both its children; without it, when stacked, the text and button are
// switched separately.
QList<QWidget *> GalatUlang::bagian() const {
    return wadah_ ? QList<QWidget *>{wadah_} : QList<QWidget *>{teks_, tombol_};
}

void GalatUlang::buat() {
    const letak_tunda::Letak &letak = tempat_.letak;
    QWidget *induk = letak.induk();
    QHBoxLayout *baris = nullptr;
    if (!tempat_.bertumpuk) {
        wadah_ = new QWidget(induk);
        induk = wadah_;
        letak.isi(wadah_);
        baris = new QHBoxLayout(wadah_);
        baris->setContentsMargins(0, 0, 0, 0);
    }
    teks_ = rakit::labelBungkus(QString(), 11.5, 600, rakit::palet().galat, induk, nama_);
    tombol_ = rakit::tombol(QStringLiteral("Coba lagi"), JenisTombol::teks, namaUlang_, induk);
    QObject::connect(tombol_, &QAbstractButton::clicked, tombol_, ulang_);
    if (baris) {
        baris->addWidget(teks_, 1);
        baris->addWidget(tombol_);
    } else {
        letak.isi(teks_);
        letak.isi(tombol_, Qt::AlignLeft);
    }
    // berikut() is asked now, at build time, so it can give a widget made after this object was.
    letak_tunda::sisipkanTab(tombol_, tempat_.berikut());
}

} // namespace galat_ulang
