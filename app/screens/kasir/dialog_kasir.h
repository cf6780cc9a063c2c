#pragma once
// The cashier's small dialogs: the bill discount, the line discount, the manual item,
// the flat-rate time of a service line (the saved bills are dialog_kasir_tersimpan); with
// the title row and the choice chip they share. The line-discount and flat-rate
// dialogs are also opened by the work-order and history modules: they keep no state
// and hand their result back.
// It stays whole past 1,000 lines: four small dialogs on one card, scroll area and rows.

#include "models/kasir.h"

#include <QAbstractButton>
#include <QString>
#include <functional>
#include <optional>
#include <qcoro/qcorotask.h>

struct Aksen;
class NotaDraft;
class QWidget;

namespace dialog_kasir {

// The title row of the cashier dialogs: the title (large, bold), the grey sub-title
// under it when given, and at the right a close button that runs `tutup`.
QWidget *judul(const QString &judul, const std::optional<QString> &sub, std::function<void()> tutup,
               QWidget *induk = nullptr);

// A selectable chip: a pill with a 1.4 border; selected, the accent's light fill, main
// border and dark text; else white, a light grey border and dark grey text.
class PilihChip : public QAbstractButton {
    Q_OBJECT
public:
    PilihChip(const QString &label, bool dipilih, const Aksen &aksen, QWidget *induk = nullptr);
    void aturDipilih(bool dipilih);
    bool dipilih() const { return dipilih_; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *e) override;

private:
    bool dipilih_;
    const Aksen *aksen_;
};

// "Diskon Manual": one discount on the whole bill, its services or its parts.
// Completes when the dialog closes; the bill is changed only by applying or removing.
QCoro::Task<void> tampilkanDialogDiskon(QWidget *konteks, NotaDraft *nota);

// Why the bill's manual discount is more than the signed-in user may give (above 10 %
// of its scope's base without "kasir.update"): the dialog's refusal text; none when it
// may stand. Lines added after the discount change its base, so the bill panel and the
// payment check this again on every change of the bill. Vouchers are not limited, nor is
// a bill whose payment is in doubt (it is posted again as it was sent).
std::optional<QString> galatIzinDiskon(const NotaDraft &nota);

// The discount of one line. `terapkan` is called at most once, after the dialog has
// closed, with the mode (none removes the discount) and the value.
QCoro::Task<void>
tampilkanDialogDiskonBaris(QWidget *konteks, ItemNota baris,
                           std::function<void(std::optional<ModeDiskon>, double)> terapkan);

// The flat-rate time of line `i` of `nota` (a service line outside packages on a bill
// that is not locked), and the discount of that line: each through its dialog, applied
// only when the line is still the one the dialog was opened for.
QCoro::Task<void> ubahFrtBaris(QWidget *konteks, NotaDraft *nota, int i);
QCoro::Task<void> ubahDiskonBaris(QWidget *konteks, NotaDraft *nota, int i);

// Adds a service or part that is not in the catalogue to `nota`.
QCoro::Task<void> tampilkanDialogItemManual(QWidget *konteks, NotaDraft *nota);

// The quantity of a service line in flat-rate hours; none when left without saving.
QCoro::Task<std::optional<double>> tampilkanDialogFrt(QWidget *konteks, QString nama, double qty);

} // namespace dialog_kasir
