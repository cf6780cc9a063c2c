#pragma once
// Closing a sale on the cashier screen: the pay action, the payment-method buttons of
// the bill panel, and the success dialog that shows the change and prints the receipt
// (by itself when the receipt settings ask for it).

#include "models/kasir.h"
#include "models/transaksi.h"

#include <QAbstractButton>
#include <qcoro/qcorotask.h>

class KasirDesktop;

namespace kasir_bayar {

// One payment method of the bill panel: its icon above its short label, 50 high. A
// click emits clicked(); the panel sets the screen's method.
class TombolMetode : public QAbstractButton {
    Q_OBJECT
public:
    TombolMetode(MetodeBayar metode, bool dipilih, QWidget *induk = nullptr);
    MetodeBayar metode() const { return metode_; }
    void aturDipilih(bool dipilih);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *e) override;

private:
    MetodeBayar metode_;
    bool dipilih_;
};

// The pay action (F9, the pay button): opens the payment dialog on the bill on screen
// and, after a recorded sale, brings the screen back to a fresh bill and shows the
// success dialog. Nothing for an empty bill or a user without "kasir.create".
QCoro::Task<void> bayar(KasirDesktop &layar);

// The success dialog of a recorded sale; completes when it closes.
QCoro::Task<void> tampilkanBerhasil(QWidget *konteks, Transaksi transaksi);

} // namespace kasir_bayar
