#pragma once
// Opening a dialog: from the click that opens it to the first painted frame of its content
// (or of the widget inside it that shows it is filled), then closed with Escape; median and
// slowest of the rounds, in the same rows as the other interactions.

#include "hitung_cat.h"
#include "ukur_cat.h"
#include "widgets/dialog_standar.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QTest>
#include <functional>
#include <vector>

namespace bench {

// The widget whose paint ends a round, given the dialog's content: null while it is not
// there yet (a dialog that fills itself after it opens).
using TandaDialog = std::function<QWidget *(QWidget *isi)>;

// One round: `buka` (the click), then the wait for the paint of `tanda`'s widget (the
// content itself when none is given) on the dialog of `konteks`'s host; the dialog is then
// closed. False when it did not open or close within ten seconds.
inline bool ukurBukaDialog(std::vector<double> &hasil, const QWidget *konteks,
                           const std::function<void()> &buka, const TandaDialog &tanda = {}) {
    CatatCat &catatan = catatanAplikasi();
    catatan.tergambar.clear();
    QElapsedTimer t;
    t.start();
    buka();
    const bool terbuka = putarSampai([&] {
        QWidget *isi = dialog_standar::isiTeratas(konteks);
        QWidget *w = isi && tanda ? tanda(isi) : isi;
        return w && catatan.tergambar.contains(w);
    });
    if (!terbuka)
        return false;
    hasil.push_back(t.nsecsElapsed() / 1e6);
    QWidget *isi = dialog_standar::isiTeratas(konteks);
    // To the content, whichever of its fields has the focus. The screen must not be the host
    // (a window of its own): a shortcut of the screen would take the key.
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(isi, &escape);
    if (!putarSampai([&] { return !dialog_standar::isiTeratas(konteks); }))
        return false;
    // The screen repainted without the dialog, and no click taken for a double click.
    QTest::qWait(2 * QApplication::doubleClickInterval() + 20);
    return true;
}

// `putaran` rounds of ukurBukaDialog, reported under `nama`; false when one failed.
inline bool laporBukaDialog(const char *nama, int putaran, const QWidget *konteks,
                            const std::function<void(int)> &buka, const TandaDialog &tanda = {}) {
    std::vector<double> v;
    for (int r = 0; r < putaran; ++r)
        if (!ukurBukaDialog(v, konteks, [&] { buka(r); }, tanda)) {
            std::printf("%s: dialog tidak terbuka atau tidak tertutup\n", nama);
            ringkasInteraksi(nama, {});
            return false;
        }
    laporkan(nama, v);
    return true;
}

} // namespace bench
