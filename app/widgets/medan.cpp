/*
 * Builds a form field straight into the caller's layout and hands back a plain struct of pointers
 * to its parts; the lines under the field are made on first use. The struct remembers which lines
 * exist, so keep one per field: a copy taken before a line is made would make that line a second
 * time.
 */
#include "widgets/medan.h"

#include "theme/app_theme.h"
#include "widgets/rakit.h"
#include "widgets/wadah_lukis.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>
#include <algorithm>

namespace medan {

using rakit::palet;

void Medan::atur(Baris b, const std::optional<QString> &isi) {
    // No value for a line never made costs nothing; an empty string still counts as a value and
    // shows the line.
    if (!baris[b] && !isi)
        return;
    if (!baris[b])
        buatBaris(b);
    baris[b]->setVisible(isi.has_value());
    if (isi && baris[b]->text() != *isi)
        baris[b]->setText(*isi);
}

// In its place under the field: after the caption, the field and the lines before it.
void Medan::buatBaris(Baris b) {
    // Both tables are indexed by the line's enum value and must keep its order. The label's name
    // is built from the field's, so a field "harga" gets "galat-harga".
    static const char *const awalan[] = {"bantu-", "peringatan-", "galat-"};
    const QColor warna[] = {palet().teksRedup, palet().peringatan, palet().galat};
    // Help lines are short and fit on one line; warnings and failures may wrap.
    const auto buat = b == bantu ? rakit::label : rakit::labelBungkus;
    QLabel *l = buat(QString(), 11, b == bantu ? 500 : 600, warna[b], lukis,
                     QLatin1String(awalan[b]) + edit->objectName());
    // The caption is item 0 and the field item 1, so lines start at 2. A warning made first goes
    // to 2; a help line made later also goes to 2 and pushes it to 3.
    const auto sebelum = std::count_if(baris.begin(), baris.begin() + b,
                                       [](const QLabel *x) { return x != nullptr; });
    kolom->insertWidget(int(2 + sebelum), l);
    baris[b] = l;
}

QLayoutItem *keterangan(WadahLukis *wadah, const QString &teks) {
    return wadah->teks(teks, AppTheme::font(11.5, 600), palet().teksKedua);
}

Medan buatMedan(WadahLukis *lukis, QBoxLayout *tata, const QString &label, const QString &hint,
                const QString &nama, const QString &akhiran, int regang) {
    Medan m{.lukis = lukis, .kolom = new QVBoxLayout};
    QVBoxLayout *kolom = m.kolom;
    kolom->setContentsMargins(0, 0, 0, 0);
    kolom->setSpacing(4);
    tata->addLayout(kolom, regang);
    kolom->addItem(keterangan(lukis, label));
    m.edit = new QLineEdit(lukis);
    m.edit->setObjectName(nama);
    m.edit->setPlaceholderText(hint);
    if (akhiran.isEmpty()) {
        kolom->addWidget(m.edit);
    } else {
        // Field and unit share one row, so the column still has two items before its lines, as
        // their insert position expects.
        auto *baris = new QHBoxLayout;
        baris->setSpacing(8);
        baris->addWidget(m.edit, 1);
        baris->addItem(lukis->teks(akhiran, AppTheme::font(12, 600), palet().teksRedup));
        kolom->addLayout(baris);
    }
    return m;
}

QString teksMedan(const Medan &m) {
    return m.edit ? m.edit->text() : QString();
}

} // namespace medan
