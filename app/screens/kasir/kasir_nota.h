#pragma once
// The bill panel of the cashier screen, the right-hand column 384 wide: the bill's
// header with its customer (KepalaNota, kepala_nota), the lines grouped into services
// and parts with their steppers and line discounts, and the summary (subtotals, voucher,
// discounts, tax, save and discount buttons, total, payment-method buttons, pay button).
// It follows the bill on screen and redraws on every change of it.

#include <QWidget>
#include <memory>

class KasirDesktop;
class QLineEdit;

class PanelNota : public QWidget {
    Q_OBJECT
public:
    explicit PanelNota(KasirDesktop &layar, QWidget *induk = nullptr);
    ~PanelNota() override;

    // F3: focuses the customer search field (not shown while the bill has a customer).
    void fokusPelanggan();
    // The customer search field; its own Down, Up and Esc act before the screen's keys.
    QLineEdit *kolomPelanggan() const;
    // Empties the voucher field and the voucher refusal text.
    void bersihkanVoucher();

protected:
    void resizeEvent(QResizeEvent *e) override;

private:
    struct Isi;
    std::unique_ptr<Isi> isi_;
};
