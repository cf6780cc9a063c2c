#pragma once
// The one way the application opens a modal dialog, and the compact look of dialogs.
//
// A dialog is no window of its own. It lies inside the main window, centred on a
// dimming barrier that covers the host: the nearest ancestor of the context widget
// that was made a host with jadikanInang, else the context's window. The root view
// makes its content area (KelvoraApp::isi) the host, so its mandatory-update layer,
// which lies above that area, stays over every dialog, and disabling that area
// disables the dialogs with it.
//
// Opening returns a task that completes when the dialog closes. No nested event loop
// runs: timers, server replies and repaints go on while the dialog is open, and the
// call returns to its caller at once (the task starts by itself; awaiting it is what
// waits for the close):
//
//     QPointer<KasirDesktop> layar(this);
//     const std::optional<bool> jawab = co_await dialog_standar::tampilDialog<bool>(
//         this, [](dialog_standar::Penutup<bool> penutup) {
//             auto *kartu = new dialog_standar::KartuDialog(penutup.induk());
//             auto *ya = new QPushButton(QStringLiteral("Ganti"), kartu);
//             AppTheme::aturJenis(ya, JenisTombol::isi);
//             QObject::connect(ya, &QPushButton::clicked, kartu,
//                              [penutup] { penutup.tutup(true); });
//             ...
//             return kartu;
//         });
//     if (!layar) co_return; // the screen may be gone by now
//     if (jawab.value_or(false)) ...
//
// The dialog closes, and the task completes,
//   - with a value when the content calls Penutup::tutup(value);
//   - with none when the content calls Penutup::batal(); on Escape, unless the content
//     accepts that key itself (a dialog that must not close while busy handles
//     Escape); on a click on the barrier outside the content when barrierDismissible
//     is true; when the host is destroyed with the dialog open; and when the page that
//     opened it is taken down (tutupDialogDari: a session end, a sign-out).
// Enter on a button of the content that has the focus presses it (tick boxes and radio
// buttons excepted), unless the content takes that key itself.
// While a dialog is open the pointer cannot reach what lies under its barrier and Tab
// cycles inside the topmost dialog; focus goes into the content (to the child on which
// the builder called setFocus, else the first one that takes Tab focus) and returns
// to where it was when the dialog closes. A control that hides or is disabled while it
// has the focus hands it to the next field, never to a button (else to the content). Shortcuts of a
// screen should use Qt::WidgetWithChildrenShortcut so that they stay quiet while a dialog has the
// focus.
//
// The content is sized to its sizeHint (heightForWidth when it has one), bounded by
// its maximum size and by the host less Opsi::jarakTepi (its minimum size still wins),
// centred, and laid out again when its layout changes or the window is resized. Inside
// the content the theme of temaDialog applies: buttons are 36 high instead of 42.
// The content may outlive the screen that opened it (a session end replaces the
// shell, closing its dialogs first, but the screen is deleted only later): hold what it
// uses of the screen by QPointer.

#include "theme/app_theme.h"

#include <QMargins>
#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>
#include <optional>
#include <qcoro/qcorosignal.h>
#include <qcoro/qcorotask.h>

namespace dialog_standar {

struct Opsi {
    // A click on the barrier outside the dialog closes it without a result. Dialogs
    // that must not be lost by a stray click (payment, new work order) pass false.
    bool barrierDismissible = true;
    // Least distance between the dialog and the sides of its host.
    QMargins jarakTepi{40, 24, 40, 24};
};

namespace detail {

// What the opener waits on: closed once, by whichever way comes first.
class KeadaanDialog : public QObject {
    Q_OBJECT
public:
    bool tertutup() const { return tertutup_; }
    // Takes the barrier down (when it is still there) and tells the waiting opener.
    void tutup();
    void pasangLapisan(QWidget *lapisan) { lapisan_ = lapisan; }
    void lepasLapisan() { lapisan_ = nullptr; }
    // The barrier the content is built in, while the builder runs.
    QWidget *induk() const { return induk_; }
    void aturInduk(QWidget *induk) { induk_ = induk; }

Q_SIGNALS:
    void selesai();

private:
    bool tertutup_ = false;
    QPointer<QWidget> lapisan_;
    QPointer<QWidget> induk_;
};

template <typename T> class Keadaan : public KeadaanDialog {
public:
    std::optional<T> hasil;
};

// A new barrier over the host of `konteks`, hidden until its content is put on it.
QWidget *siapkan(QWidget *konteks, const Opsi &opsi, KeadaanDialog *keadaan);
// Puts `isi`, built inside `lapisan`, on it and shows both; or deletes both when the
// builder has closed the dialog already.
void buka(QWidget *lapisan, QWidget *isi, KeadaanDialog *keadaan);

} // namespace detail

// The content's handle on its dialog; cheap to copy into the slots of its buttons.
// Only the first close counts.
template <typename T> class Penutup {
public:
    explicit Penutup(std::shared_ptr<detail::Keadaan<T>> keadaan)
        : keadaan_(std::move(keadaan)) {}

    // Closes the dialog; the opener's task completes with `hasil`.
    void tutup(T hasil) const {
        if (keadaan_->tertutup())
            return;
        keadaan_->hasil.emplace(std::move(hasil));
        keadaan_->tutup();
    }
    // Closes the dialog without a result (a close mark, "Batal").
    void batal() const { keadaan_->tutup(); }
    bool terbuka() const { return !keadaan_->tertutup(); }
    // The parent of the content while the builder makes it: the content's outermost widget
    // is made inside it, so that the dialogs' style sheet polishes every widget once.
    QWidget *induk() const { return keadaan_->induk(); }

private:
    std::shared_ptr<detail::Keadaan<T>> keadaan_;
};

// Makes the content of a dialog; called once, before the dialog shows. The content's
// outermost widget is made with Penutup::induk() as its parent.
template <typename T> using Pembangun = std::function<QWidget *(Penutup<T>)>;

// Opens a modal dialog whose content `pembangun` makes, over the host of `konteks`.
// Completes with the value the content closes it with, or none (see above). A null
// `konteks` shows nothing and completes with none.
template <typename T>
QCoro::Task<std::optional<T>> tampilDialog(QWidget *konteks, Pembangun<T> pembangun,
                                           Opsi opsi = {}) {
    auto keadaan = std::make_shared<detail::Keadaan<T>>();
    if (konteks) {
        QWidget *lapisan = detail::siapkan(konteks, opsi, keadaan.get());
        keadaan->aturInduk(lapisan);
        QWidget *isi = pembangun(Penutup<T>(keadaan));
        keadaan->aturInduk(nullptr);
        detail::buka(lapisan, isi, keadaan.get());
    } else {
        keadaan->tutup();
    }
    if (!keadaan->tertutup())
        co_await qCoro(keadaan.get(), &detail::KeadaanDialog::selesai);
    co_return std::optional<T>(keadaan->hasil);
}

// The compact theme of dialogs: a copy of `tema` in which the filled, outlined and text
// buttons (the theme's own style of each, or the toolkit's when it has none) are at
// least 64 × 36, padded 16 left and right and 0 above and below, with labels of 12.5
// and weight 700. Everything else is kept.
Tema temaDialog(const Tema &tema);

// The usual surface of a dialog: the theme's dialog colour (white) and corner radius
// (30, or the one given), with the card's shadows. The content lays itself out in it.
class KartuDialog : public Kartu {
    Q_OBJECT
public:
    explicit KartuDialog(QWidget *induk = nullptr);
    explicit KartuDialog(qreal radius, QWidget *induk = nullptr);
};

// A dialog card at most `lebar` wide whose height follows its content at the width it
// is given.
class KartuLebar : public KartuDialog {
    Q_OBJECT
public:
    explicit KartuLebar(int lebar, QWidget *induk = nullptr);

    QSize sizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int lebar) const override;

private:
    int lebar_;
};

// A dialog card at most `lebar` wide that Escape does not close while a request of its
// own runs (its answer would be lost to the opener); the content sets `sibuk_`.
class KartuSibuk : public KartuLebar {
    Q_OBJECT
public:
    explicit KartuSibuk(int lebar, QWidget *induk = nullptr)
        : KartuLebar(lebar, induk) {}

protected:
    void keyPressEvent(QKeyEvent *e) override;

    bool sibuk_ = false;
};

// Makes `inang` the place where the dialogs and short notices of the widgets inside
// it appear. The root view does this for its content area.
void jadikanInang(QWidget *inang);
// The host for `konteks`: its nearest ancestor (or itself) made a host, else its window;
// null for a null `konteks`.
QWidget *inangUntuk(const QWidget *konteks);
// The content of the topmost open dialog on the host of `konteks`, or null: lets a
// caller (or a test) see whether a dialog is open and reach its widgets.
QWidget *isiTeratas(const QWidget *konteks);

// Closes, as if cancelled, every open dialog on the host `inang` opened from inside
// `asal` (its context is `asal` or lies in it, or is gone), and the dialogs opened from
// those; returns how many. The root view calls it when a session's shell goes, so that
// no dialog of that session stays over the login.
int tutupDialogDari(QWidget *inang, const QWidget *asal);

// Keeps `lapisan`, a child of a host, above the dialogs of that host, also those that
// open later (the short notice uses this).
void jagaDiAtas(QWidget *lapisan);

} // namespace dialog_standar
