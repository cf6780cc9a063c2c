#pragma once
// Shared by the master-data screen tests: a screen in a window, and its rows,
// buttons, notices and forms as the office staff see them.

#include "data/api/sesi.h"
#include "models/pengguna.h"
#include "support/tunggu.h"
#include "support/widget_uji.h"
#include "widgets/dialog_standar.h"
#include "widgets/notis.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <algorithm>
#include <memory>

namespace uji_master {

inline Pengguna pengguna(std::optional<QSet<QString>> izin = std::nullopt, bool pusat = true,
                         Peran peran = Peran::staf) {
    return {.nama = QStringLiteral("Dina Admin"),
            .peran = peran,
            .izin = std::move(izin),
            .id = 3,
            .pusat = pusat};
}

// The screen filling a window of an office PC's size; the user is the active one too.
template <typename Layar> struct Jendela {
    std::unique_ptr<QWidget> jendela = std::make_unique<QWidget>();
    QPointer<Layar> layar;
    bool tampil = false;

    explicit Jendela(const Pengguna &p = pengguna(), QSize ukuran = {1366, 768}) {
        sesi::penggunaAktif().setel(p);
        jendela->resize(ukuran);
        layar = new Layar(p, jendela.get());
        layar->setGeometry(jendela->rect());
        jendela->show();
        layar->show();
        tampil = QTest::qWaitForWindowExposed(jendela.get());
    }
};

using uji::anakTampil;

// The shown child of that name, as these tests call it.
template <typename T = QWidget> T *anak(const QWidget *w, const QString &nama) {
    return anakTampil<T>(w, nama);
}

inline void klik(QWidget *w) {
    QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
}

// The object names of the rows shown, top to bottom.
inline QStringList baris(const QWidget *layar, const QString &awalan) {
    QStringList nama;
    for (const QWidget *w : uji::barisTampil(layar, awalan))
        nama.append(w->objectName());
    return nama;
}

// The title of the notice showing, "" when none.
inline QString notisJudul(const QWidget *layar) {
    const QWidget *n = notis::aktif(layar);
    if (!n)
        return {};
    const auto *l = n->findChild<QLabel *>(QStringLiteral("notis-judul"));
    return l ? l->text() : QStringLiteral("<notis tanpa judul>");
}

// The content of the dialog on top, or null.
inline QWidget *dialog(const QWidget *layar) {
    return dialog_standar::isiTeratas(layar);
}

inline QLineEdit *medan(const QWidget *w, const QString &nama) {
    return anak<QLineEdit>(w, nama);
}

// Replaces a field's text as typed.
inline void isi(QLineEdit *m, const QString &teks) {
    m->selectAll();
    QTest::keyClick(m, Qt::Key_Backspace);
    QTest::keyClicks(m, teks);
}

// A closed form is deleted at a later pass of posted events, which may come within the
// same processEvents slice as the close or many slices later: tests hold forms in a
// QPointer, and a form gone reads as no text.
using uji::teksAtauKosong;

// Whether the shown label `nama` of the form `f` is wholly in sight: inside the window,
// the form and, when it sits in the form's scrolling column, the part of it scrolled into
// view.
inline bool galatTerlihat(const QWidget *f, const QString &nama) {
    const auto *l = anakTampil<QLabel>(f, nama);
    if (!l || l->text().isEmpty())
        return false;
    QList<const QWidget *> lihat{l->window(), f};
    if (const auto *gulir = f->findChild<QScrollArea *>(); gulir && gulir->isAncestorOf(l))
        lihat.append(gulir->viewport());
    return std::all_of(lihat.cbegin(), lihat.cend(), [l](const QWidget *w) {
        return w->rect().contains(QRect(l->mapTo(w, QPoint()), l->size()));
    });
}

// How far under the field `bidang` of the form `f` its shown label `nama` begins.
inline int jarakDiBawah(const QWidget *f, const QString &nama, const QString &bidang) {
    const QWidget *m = anakTampil(f, bidang);
    const QWidget *l = anakTampil(f, nama);
    return l->mapTo(f, QPoint()).y() - m->mapTo(f, m->rect().bottomLeft()).y();
}

// Scrolls the form's column to its end, as after typing into its last field.
inline void gulirKeAkhir(const QWidget *f) {
    auto *gulir = f->findChild<QScrollArea *>();
    gulir->verticalScrollBar()->setValue(gulir->verticalScrollBar()->maximum());
}

} // namespace uji_master
