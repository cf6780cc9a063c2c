/*
 * Builds the pieces that dialogs have in common: a heading row with a close button, a selectable
 * chip, a labelled number field with an error line, and two layout helpers. The heading and the
 * field take their colours from the theme once, when built, while the chip looks up the palette at
 * each paint. The chip does not select itself on a click: its owner reacts and calls aturDipilih.
 */
#include "screens/bagian_dialog.h"

#include "theme/aksen.h"
#include "theme/app_theme.h"
#include "widgets/ikon_garis.h"
#include "widgets/rakit.h"

#include <QPainter>
#include <QToolButton>

namespace bagian_dialog {

QWidget *judul(const QString &judul, const std::optional<QString> &sub, std::function<void()> tutup,
               QWidget *induk) {
    const Palet &w = AppTheme::terpasang().warna;
    auto *baris = new QWidget(induk);
    baris->setObjectName(QStringLiteral("judul-dialog"));
    auto *tata = new QHBoxLayout(baris);
    tata->setContentsMargins(0, 0, 0, 0);
    tata->setSpacing(8);
    auto *teks = new QVBoxLayout;
    teks->setSpacing(2);
    auto *labelJudul = rakit::label(judul, 18, 800, w.teks, baris, QStringLiteral("judul"));
    labelJudul->setWordWrap(true);
    teks->addWidget(labelJudul);
    if (sub) {
        auto *labelSub =
            rakit::label(*sub, 12.5, 400, w.teksRedup, baris, QStringLiteral("sub-judul"));
        labelSub->setWordWrap(true);
        teks->addWidget(labelSub);
    }
    // The stretch gives the texts all spare width, which keeps the cross at the right edge.
    tata->addLayout(teks, 1);

    auto *silang = new QToolButton(baris);
    silang->setObjectName(QStringLiteral("tutup"));
    silang->setToolTip(QStringLiteral("Tutup"));
    silang->setAutoRaise(true);
    silang->setCursor(Qt::PointingHandCursor);
    // Copied by value, so that the icon's drawing function keeps no reference to the palette.
    const QColor warna = w.teksKedua;
    silang->setIcon(ikon_garis::buat(20, [warna](QPainter &p, const QRectF &kotak) {
        ikon_garis::lukis(p, kotak, warna, ikon_garis::gambarSilang);
    }));
    silang->setIconSize(QSize(20, 20));
    silang->setFixedSize(34, 34);
    // An empty function leaves the button without effect. With the row as context, the connection
    // ends when the row is destroyed.
    QObject::connect(silang, &QToolButton::clicked, baris, [tutup = std::move(tutup)] {
        if (tutup)
            tutup();
    });
    tata->addWidget(silang, 0, Qt::AlignTop);
    return baris;
}

// Only the address of the accent is kept, so it must outlive the chip; never pass a temporary.
PilihChip::PilihChip(const QString &label, bool dipilih, const Aksen &aksen, QWidget *induk)
    : QAbstractButton(induk)
    , dipilih_(dipilih)
    , aksen_(&aksen) {
    setText(label);
    setFont(AppTheme::font(12.5, 700));
    setCursor(Qt::PointingHandCursor);
    // Reachable by Tab, but a click leaves the focus in the dialog's field.
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void PilihChip::aturDipilih(bool dipilih) {
    if (dipilih_ == dipilih)
        return;
    dipilih_ = dipilih;
    update();
}

QSize PilihChip::sizeHint() const {
    // 16 pixels on each side of the text: a label 60 wide gives a chip of 92 by 34. The fixed size
    // policy makes layouts keep to it.
    return {fontMetrics().horizontalAdvance(text()) + 2 * 16, 34};
}

void PilihChip::paintEvent(QPaintEvent *) {
    const Palet &w = AppTheme::terpasang().warna;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    constexpr qreal tebal = 1.4;
    // A pen straddles its path, so the path moves in by half the width to keep the outline inside
    // the widget: 34 high becomes 32.6.
    const QRectF pil = QRectF(rect()).adjusted(tebal / 2, tebal / 2, -tebal / 2, -tebal / 2);
    if (hasFocus()) {
        QColor cincin = w.primer;
        cincin.setAlphaF(0.35);
        p.setPen(QPen(cincin, 2));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(pil, pil.height() / 2, pil.height() / 2);
    }
    p.setPen(QPen(dipilih_ ? aksen_->utama : w.garisLembut, tebal));
    p.setBrush(dipilih_ ? aksen_->lembut : w.permukaan);
    // With focus the chip shrinks inside the ring instead of painting over it: 32.6 high becomes
    // 28.6.
    const QRectF dalam = hasFocus() ? pil.adjusted(2, 2, -2, -2) : pil;
    p.drawRoundedRect(dalam, dalam.height() / 2, dalam.height() / 2);
    QColor warnaTeks = dipilih_ ? aksen_->tua : w.teksKedua;
    // Disabling fades the text alone; outline and fill stay as they were.
    if (!isEnabled())
        warnaTeks.setAlphaF(0.45);
    p.setPen(warnaTeks);
    p.setFont(font());
    p.drawText(rect(), Qt::AlignCenter, text());
}

Isian buatIsian(const QString &label, const QString &nama, qreal ukuran, int bobot,
                QWidget *induk) {
    const Palet &w = AppTheme::terpasang().warna;
    auto *kotak = new QWidget(induk);
    auto *tata = new QVBoxLayout(kotak);
    tata->setContentsMargins(0, 0, 0, 0);
    tata->setSpacing(6);
    auto *kolom = new KolomAngka(ukuran, bobot, kotak);
    kolom->setObjectName(nama);
    // Stays null when the label is empty, so callers must check it before use.
    QLabel *judulKolom = nullptr;
    if (!label.isEmpty()) {
        judulKolom =
            rakit::label(label, 12.5, 600, w.teksKedua, kotak, QStringLiteral("label-") + nama);
        judulKolom->setBuddy(kolom);
        tata->addWidget(judulKolom);
    }
    tata->addWidget(kolom);
    auto *galat = rakit::label(QString(), 12, 600, w.galat, kotak, QStringLiteral("galat-") + nama);
    galat->setWordWrap(true);
    // While hidden it takes no room in the layout; the caller sets the text and shows it.
    galat->hide();
    tata->addWidget(galat);
    return {kotak, judulKolom, kolom, galat};
}

QVBoxLayout *kolomIsi(QWidget *isi, int jarak) {
    // Becomes the layout of the widget itself, which must not have one yet.
    auto *tata = new QVBoxLayout(isi);
    tata->setContentsMargins(0, 0, 0, 0);
    tata->setSpacing(jarak);
    return tata;
}

// A row of a label at the left and its value at the right.
QHBoxLayout *barisNilai(QLabel *label, QLabel *nilai) {
    // Has no parent yet: the caller must add it to another layout or a widget, which then owns it.
    auto *baris = new QHBoxLayout;
    baris->setContentsMargins(0, 0, 0, 0);
    baris->addWidget(label, 1);
    nilai->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    baris->addWidget(nilai);
    return baris;
}

} // namespace bagian_dialog
