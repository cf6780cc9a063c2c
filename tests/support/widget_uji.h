#pragma once
// Finding the controls a screen test drives: by object name, only those shown,
// and the topmost dialog over a test's own window with its controls.

#include "support/tunggu.h"
#include "widgets/dialog_standar.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QLabel>
#include <QPointer>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>
#include <algorithm>
#include <functional>
#include <memory>

namespace uji {

// The first child of `w` named `nama` that shows whenever `w`'s window does
// (parts of hidden pages and views do not count); none when `w` is none.
template <typename T = QWidget> T *anakTampil(const QWidget *w, const QString &nama) {
    if (!w)
        return nullptr;
    for (T *t : w->findChildren<T *>(nama))
        if (t->isVisibleTo(w->window()))
            return t;
    return nullptr;
}

// The widgets of that name shown inside `w`, top to bottom (rows kept hidden for later
// use do not count); with `juga`, only those it accepts.
template <typename T = QWidget>
QList<T *> semuaTampil(const QWidget *w, const QString &nama,
                       const std::function<bool(const T *)> &juga = {}) {
    QList<T *> hasil;
    for (T *t : w->findChildren<T *>(nama))
        if ((!juga || juga(t)) && t->isVisibleTo(w->window()))
            hasil.append(t);
    std::stable_sort(hasil.begin(), hasil.end(), [w](const QWidget *a, const QWidget *b) {
        return a->mapTo(w->window(), QPoint()).y() < b->mapTo(w->window(), QPoint()).y();
    });
    return hasil;
}

// The shown children of `w` whose name starts with `awalan` (a list's rows), top to bottom.
inline QList<QWidget *> barisTampil(const QWidget *w, const QString &awalan) {
    return semuaTampil<QWidget>(w, QString(), [&awalan](const QWidget *b) {
        return b->objectName().startsWith(awalan);
    });
}

// The texts of the shown buttons of that name inside `w`, top to bottom.
inline QStringList teksTombolTampil(const QWidget *w, const QString &nama) {
    QStringList teks;
    for (const QAbstractButton *b : semuaTampil<QAbstractButton>(w, nama))
        teks.append(b->text());
    return teks;
}

// The text of the shown label `nama` under `w`; when there is none, a text that
// says so, which reads plainly in a failed comparison.
inline QString teksLabel(const QWidget *w, const QString &nama) {
    const auto *label = anakTampil<QLabel>(w, nama);
    return label ? label->text() : QStringLiteral("<tidak ada %1>").arg(nama);
}

// The text of the shown label of that name; "" while none shows, so that a wait for an
// error line reads as a wait for text (teksLabel names the missing label instead).
inline QString teksAtauKosong(const QWidget *w, const QString &nama) {
    const auto *l = anakTampil<QLabel>(w, nama);
    return l ? l->text() : QString();
}

// `jendela` replaced by a new window of `ukuran`, shown and holding the keyboard focus
// (the test types into it); false when it never becomes active.
inline bool jendelaAktif(std::unique_ptr<QWidget> &jendela, QSize ukuran = {1366, 768}) {
    jendela = std::make_unique<QWidget>();
    jendela->resize(ukuran);
    jendela->show();
    jendela->activateWindow();
    return QTest::qWaitForWindowActive(jendela.get());
}

// `isi` laid out to fill `jendela`, shown at `ukuran`; false when it is never exposed.
inline bool tampilkanMengisi(QWidget &jendela, QWidget *isi, QSize ukuran) {
    if (!jendela.layout())
        new QVBoxLayout(&jendela);
    jendela.layout()->addWidget(isi);
    jendela.resize(ukuran);
    jendela.show();
    return QTest::qWaitForWindowExposed(&jendela);
}

// Whether `w` has been given a size. A widget shown a moment ago keeps no height
// until the posted layout pass of its window has run, and a click on an empty
// rectangle misses it without a word; a mouse could not reach it either.
inline bool tertata(QWidget *w) {
    const QPointer<QWidget> p(w);
    return putarSampai([&] { return !p || !p->rect().isEmpty(); }) && p;
}

// Clicks the shown button `nama` under `w` as a mouse would, once it has its size;
// the test fails when it is missing, disabled or never laid out (a click on it
// would silently do nothing).
inline void klikTombol(const QWidget *w, const QString &nama) {
    auto *t = anakTampil<QAbstractButton>(w, nama);
    QVERIFY2(t, qPrintable(QStringLiteral("tidak ada tombol %1").arg(nama)));
    QVERIFY2(tertata(t), qPrintable(QStringLiteral("tombol %1 tidak berukuran").arg(nama)));
    QVERIFY2(t->isEnabled(), qPrintable(QStringLiteral("tombol %1 nonaktif").arg(nama)));
    QTest::mouseClick(t, Qt::LeftButton);
}

// For a test class whose dialogs open over a window of its own: inherit it
// beside QObject (`class UjiX : public QObject, uji::DenganJendela`) and the
// topmost dialog's controls are `anak`, `teks` and `klik` by name.
class DenganJendela {
protected:
    std::unique_ptr<QWidget> jendela;

    // A new window of that size, shown and exposed; false when the platform
    // did not expose it.
    bool bukaJendela(QSize ukuran = {1366, 768}) {
        jendela = std::make_unique<QWidget>();
        jendela->resize(ukuran);
        jendela->show();
        return QTest::qWaitForWindowExposed(jendela.get());
    }
    // The same holding the keyboard focus, for tests that type into the dialog.
    bool bukaJendelaAktif(QSize ukuran = {1366, 768}) { return jendelaAktif(jendela, ukuran); }
    // The content of the topmost dialog over the window; none when none is open.
    QWidget *dialog() const { return dialog_standar::isiTeratas(jendela.get()); }
    // Its name, empty when none is open: one closing and the next opening leave a moment
    // with none.
    QString namaDialog() const {
        const QWidget *d = dialog();
        return d ? d->objectName() : QString();
    }
    template <typename T = QWidget> T *anak(const QString &nama) const {
        hapusTertunda();
        return anakTampil<T>(dialog(), nama);
    }
    QString teks(const QString &nama) const {
        hapusTertunda();
        return teksLabel(dialog(), nama);
    }
    void klik(const QString &nama) const {
        hapusTertunda();
        klikTombol(dialog(), nama);
    }
    // The names of the widgets Tab stops at in the dialog, from `awal` round to it again.
    QStringList putaranTab(const QString &awal) const {
        QWidget *mula = anak(awal);
        if (!mula)
            return {};
        mula->setFocus();
        QStringList urutan;
        for (int i = 0; i < 40; ++i) {
            urutan << QApplication::focusWidget()->objectName();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            if (QApplication::focusWidget() == mula)
                break;
        }
        return urutan;
    }
};

} // namespace uji
