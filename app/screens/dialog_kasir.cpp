/*
 * Provides the cashier dialogs in their plainest form: the tasks finish at once without touching
 * the bill, and the chip keeps its selected state but paints nothing.
 */
#include "screens/dialog_kasir.h"

#include "data/nota_draft.h"

#include <QWidget>

namespace dialog_kasir {

QWidget *judul(const QString &, const std::optional<QString> &, std::function<void()>,
               QWidget *induk) {
    return new QWidget(induk);
}

// Only the address of aksen is kept, so the object passed in must outlive the chip.
PilihChip::PilihChip(const QString &label, bool dipilih, const Aksen &aksen, QWidget *induk)
    : QAbstractButton(induk), dipilih_(dipilih), aksen_(&aksen) {
    setText(label);
}

void PilihChip::aturDipilih(bool dipilih) {
    dipilih_ = dipilih;
    update();
}

QSize PilihChip::sizeHint() const { return {80, 30}; }

void PilihChip::paintEvent(QPaintEvent *) {}

QCoro::Task<void> tampilkanDialogDiskon(QWidget *, NotaDraft *) { co_return; }

std::optional<QString> galatIzinDiskon(const NotaDraft &) { return std::nullopt; }

QCoro::Task<void> tampilkanDialogDiskonBaris(QWidget *, ItemNota,
                                             std::function<void(std::optional<ModeDiskon>, double)>) {
    co_return;
}

QCoro::Task<void> tampilkanDialogItemManual(QWidget *, NotaDraft *) { co_return; }

// An empty result tells the caller that no quantity was chosen.
QCoro::Task<std::optional<double>> tampilkanDialogFrt(QWidget *, QString, double) {
    co_return std::nullopt;
}

} // namespace dialog_kasir
