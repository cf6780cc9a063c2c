/*
 * Puts the cashier screen in a real window and lets tests look at it through object names and
 * on-screen positions. A test builds Jendela, checks its tampil flag, then hands panel() to the
 * finders for cards, chips, buttons and messages, and layar to the helpers for notices and
 * dialogs. Card lists come back sorted by position, and the name helpers read them through teks.
 * Some finders, such as kartu and chip, skip hidden widgets, while teks, tombol and footer also
 * find hidden ones. Nothing is cached, so look widgets up again after the panel changes.
 */
#pragma once
// Shared by the catalogue panel's test programs: the cashier screen in a window, and
// the cards, texts, buttons, notices and dialogs as a cashier sees them.

#include "screens/kasir/kasir_desktop.h"
#include "screens/kasir/kasir_katalog.h"
#include "support/tunggu.h"
#include "support/widget_uji.h"
#include "widgets/dialog_standar.h"
#include "widgets/footer_halaman.h"
#include "widgets/kolom_cari.h"
#include "widgets/notis.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <algorithm>
#include <memory>

namespace uji_katalog {

using uji::anakTampil;

// A cashier without "wo.read": no bay strip and no work-order reloads beside the catalogue.
inline Pengguna kasir() {
    return {.nama = QStringLiteral("Rina Kasir"),
            .peran = Peran::kasir,
            .izin = QSet<QString>{QStringLiteral("kasir.read"), QStringLiteral("kasir.create"),
                                  QStringLiteral("kasir.update")},
            .id = 7};
}

// The screen filling a window of a counter PC's size.
struct Jendela {
    // Owns the whole widget tree. The screen is its child, so layar is only a guarded pointer that
    // turns null when the window is destroyed.
    std::unique_ptr<QWidget> jendela = std::make_unique<QWidget>();
    QPointer<KasirDesktop> layar;

    explicit Jendela(const Pengguna &p = kasir()) {
        layar = new KasirDesktop(p, {}, {}, jendela.get());
        jendela->resize(1366, 768);
        // No layout holds the screen, so it takes its size from the window here; the resize has to
        // come first.
        layar->setGeometry(jendela->rect());
        jendela->show();
        layar->show();
        // A constructor cannot fail a test, so the result of the wait is kept for the caller to
        // check.
        tampil = QTest::qWaitForWindowExposed(jendela.get());
    }

    bool tampil = false;

    PanelKatalog *panel() const { return layar->panelKatalog(); }
    QLineEdit *cari() const { return layar->kolomCari()->medan(); }
};

// The visible cards of a kind, in reading order.
inline QList<QWidget *> kartu(const QWidget *panel, const QString &nama) {
    QList<QWidget *> tampil;
    // isVisibleTo looks only at hidden states between the card and the panel, so cards still count
    // if the window itself is not shown.
    for (QWidget *k : panel->findChildren<QWidget *>(nama))
        if (k->isVisibleTo(panel))
            tampil.append(k);
    // Orders by row, then by column: cards at (200,0), (0,100) and (0,0) come out as (0,0),
    // (200,0), (0,100). Cards of one row must share exactly the same y.
    std::sort(tampil.begin(), tampil.end(), [panel](QWidget *a, QWidget *b) {
        const QPoint pa = a->mapTo(panel, QPoint());
        const QPoint pb = b->mapTo(panel, QPoint());
        return pa.y() != pb.y() ? pa.y() < pb.y() : pa.x() < pb.x();
    });
    return tampil;
}

inline QList<QWidget *> kartuItem(const QWidget *panel) {
    return kartu(panel, QStringLiteral("katalog-kartu-item"));
}
inline QList<QWidget *> kartuPaket(const QWidget *panel) {
    return kartu(panel, QStringLiteral("katalog-kartu-paket"));
}

inline QString teks(const QWidget *w, const QString &nama) {
    const QLabel *l = w ? w->findChild<QLabel *>(nama) : nullptr;
    // A missing label gives a marker holding its name instead of an empty string, so a failed
    // comparison shows which label was not found.
    return l ? l->text() : QStringLiteral("<tidak ada %1>").arg(nama);
}

inline QStringList namaKartu(const QList<QWidget *> &daftar) {
    QStringList nama;
    for (const QWidget *k : daftar)
        nama.append(teks(k, QStringLiteral("kartu-nama")));
    return nama;
}

inline QWidget *kartuBernama(const QList<QWidget *> &daftar, const QString &nama) {
    for (QWidget *k : daftar)
        if (teks(k, QStringLiteral("kartu-nama")) == nama)
            return k;
    return nullptr;
}

inline QAbstractButton *tombol(const QWidget *w, const QString &nama) {
    return w ? w->findChild<QAbstractButton *>(nama) : nullptr;
}

inline void klik(QWidget *w) {
    // Dereferences w, so a lookup that may return null needs checking first.
    QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
}

// The chips shown, left to right.
inline QStringList chipTampil(const QWidget *panel) {
    QList<QAbstractButton *> chip;
    for (QAbstractButton *b : panel->findChildren<QAbstractButton *>())
        if (b->objectName().startsWith(QLatin1String("katalog-chip-")) && !b->text().isEmpty() &&
            b->isVisibleTo(panel))
            chip.append(b);
    // Compares x alone, which gives a meaningful order only while the chips sit in one row.
    std::sort(chip.begin(), chip.end(), [panel](QWidget *a, QWidget *b) {
        return a->mapTo(panel, QPoint()).x() < b->mapTo(panel, QPoint()).x();
    });
    QStringList label;
    for (const QAbstractButton *b : chip)
        label.append(b->text());
    return label;
}

inline QAbstractButton *chip(const QWidget *panel, const QString &label) {
    for (QAbstractButton *b : panel->findChildren<QAbstractButton *>())
        if (b->objectName().startsWith(QLatin1String("katalog-chip-")) && b->text() == label &&
            b->isVisibleTo(panel))
            return b;
    return nullptr;
}

// The text shown in place of the grid, or "" while the grid shows.
inline QString pesan(const QWidget *panel) {
    const QLabel *l = anakTampil<QLabel>(panel, QStringLiteral("katalog-pesan"));
    return l ? l->text() : QString();
}

inline FooterHalaman *footer(const QWidget *panel) {
    return panel->findChild<FooterHalaman *>();
}

inline bool memuat(const QWidget *panel) {
    return anakTampil(panel, QStringLiteral("katalog-memuat")) != nullptr;
}

// Title and second line of the notice showing, "" when none.
inline QStringList notisTampil(const QWidget *layar) {
    const QWidget *n = notis::aktif(layar);
    if (!n)
        return {};
    // The second label is looked up first so that a notice without one yields an empty string, not
    // the marker from teks.
    return {teks(n, QStringLiteral("notis-judul")),
            n->findChild<QLabel *>(QStringLiteral("notis-sub"))
                ? teks(n, QStringLiteral("notis-sub"))
                : QString()};
}

inline QWidget *dialogTerbuka(const QWidget *layar) {
    return dialog_standar::isiTeratas(layar);
}

inline void tutupNotis(QWidget *layar) {
    notis::sembunyikan(layar);
}

} // namespace uji_katalog
