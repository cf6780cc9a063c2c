/*
 * Lays out the titled card and its button row, and gives the one-input card its lock and confirm
 * logic. Confirming passes the input to the sending code of the base class, which calls kunci()
 * before and after the wait.
 */
#include "screens/work_order/kartu_kirim.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace kartu_kirim {

using rakit::palet;

QLabel *paragraf(const QString &teks, qreal ukuran, int bobot, const QColor &warna, QWidget *induk,
                 const QString &nama) {
    QLabel *label = rakit::label(teks, ukuran, bobot, warna, induk, nama);
    label->setWordWrap(true);
    return label;
}

KartuPanel::KartuPanel(int lebar, const QString &nama, QWidget *induk)
    : dialog_standar::KartuSibuk(lebar, induk) {
    setObjectName(nama);
    tata_ = new QVBoxLayout(this);
    tata_->setContentsMargins(24, 20, 24, 20);
    tata_->setSpacing(0);
}

void KartuPanel::tambahJudul(const QString &judul) {
    tata_->addWidget(paragraf(judul, 18, 800, palet().teks, this, QStringLiteral("judul")));
    tata_->addSpacing(14);
}

// Only the cancel button is connected here; the confirm button is returned for the caller to
// connect.
QPushButton *KartuPanel::tambahTombol(const QString &kiri, const QString &kanan,
                                      std::function<void()> batal) {
    tata_->addSpacing(18);
    auto *baris = new QHBoxLayout;
    baris->setSpacing(8);
    baris->addStretch(1);
    QPushButton *b = rakit::tombol(kiri, JenisTombol::garis, QStringLiteral("batal"), this);
    connect(b, &QPushButton::clicked, this, std::move(batal));
    baris->addWidget(b);
    QPushButton *ya = rakit::tombol(kanan, JenisTombol::isi, QStringLiteral("konfirmasi"), this);
    baris->addWidget(ya);
    tata_->addLayout(baris);
    return ya;
}

void KartuIsi::tambahKaki(QWidget *medan, const QString &tombol) {
    medan_ = medan;
    tambahPesan();
    ya_ = tambahTombol(QStringLiteral("Batal"), tombol, [this] { batal(); });
    // tambahTombol() returns just the confirm button, so the other is found by the object name
    // given there.
    batal_ = findChild<QPushButton *>(QStringLiteral("batal"));
    connect(ya_, &QPushButton::clicked, this, [this] { konfirmasi(); });
}

void KartuIsi::segarkan() {
    ya_->setEnabled(!sibuk_ && boleh());
}

void KartuIsi::konfirmasi() {
    // Checked again here, so a call that does not come from the button obeys the same condition.
    if (boleh())
        kirim(isi());
}

void KartuIsi::kunci(bool terkunci) {
    medan_->setEnabled(!terkunci);
    batal_->setEnabled(!terkunci);
    // The sender changes `sibuk_` before calling kunci(), so this sees the new state.
    segarkan();
    if (!terkunci)
        medan_->setFocus();
}

} // namespace kartu_kirim
