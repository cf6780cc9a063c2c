#pragma once
// Finding the controls a screen test drives: by object name, only those shown,
// and the topmost dialog over a test's own window with its controls.

#include "widgets/dialog_standar.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QLabel>
#include <QTest>
#include <QWidget>
#include <memory>

namespace uji {

// Runs the pending deleteLater calls: a view replaced a moment ago is gone, so
// a search by name finds only its successor.
inline void hapusTertunda() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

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

// The text of the shown label `nama` under `w`; when there is none, a text that
// says so, which reads plainly in a failed comparison.
inline QString teksLabel(const QWidget *w, const QString &nama) {
    const auto *label = anakTampil<QLabel>(w, nama);
    return label ? label->text() : QStringLiteral("<tidak ada %1>").arg(nama);
}

// Clicks the shown button `nama` under `w` as a mouse would; the test fails when
// it is missing or disabled (a click on it would silently do nothing).
inline void klikTombol(const QWidget *w, const QString &nama) {
    auto *t = anakTampil<QAbstractButton>(w, nama);
    QVERIFY2(t, qPrintable(QStringLiteral("tidak ada tombol %1").arg(nama)));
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
    // The content of the topmost dialog over the window; none when none is open.
    QWidget *dialog() const { return dialog_standar::isiTeratas(jendela.get()); }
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
};

} // namespace uji
