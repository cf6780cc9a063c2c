/*
 * Holds the payment-method button, which keeps its own chosen flag.
 */
#include "screens/kasir_bayar.h"

#include "screens/kasir_desktop.h"

namespace kasir_bayar {

TombolMetode::TombolMetode(MetodeBayar metode, bool dipilih, QWidget *induk)
    : QAbstractButton(induk), metode_(metode), dipilih_(dipilih) {}

// Does not look at the old value: setting the same flag again still schedules a repaint.
void TombolMetode::aturDipilih(bool dipilih) {
    dipilih_ = dipilih;
    update();
}

QSize TombolMetode::sizeHint() const { return {60, 50}; }

void TombolMetode::paintEvent(QPaintEvent *) {}

QCoro::Task<void> bayar(KasirDesktop &) { co_return; }

QCoro::Task<void> tampilkanBerhasil(QWidget *, Transaksi) { co_return; }

} // namespace kasir_bayar
