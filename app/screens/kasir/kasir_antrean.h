#pragma once
// What ties the till to the rest of the workshop, above the catalogue of the cashier
// screen: the bay strip ("Antrean Bay", the open work orders with the ready-to-pay ones
// first) and the no-cash-session warning.

#include <QWidget>
#include <memory>

class KasirDesktop;

// The bay strip; it takes no space while no work order is open.
class StripAntrean : public QWidget {
    Q_OBJECT
public:
    explicit StripAntrean(KasirDesktop &layar, QWidget *induk = nullptr);
    ~StripAntrean() override;

private:
    struct Isi;

    QWidget *buatBarisJudul();
    // The cards again when the open work orders changed, else only their outlines.
    void segarkanDaftar();
    // The outline on the card of the bill on screen.
    void segarkanAktif();
    // The reload button follows the work-order load.
    void segarkanMuat();
    void aturCiut(bool ciut);

    std::unique_ptr<Isi> isi_;
};

// The yellow banner while no cash session is open, for users who may open one; it
// takes no space otherwise and never blocks selling.
class PeringatanShift : public QWidget {
    Q_OBJECT
public:
    explicit PeringatanShift(QWidget *induk = nullptr);

protected:
    void paintEvent(QPaintEvent *e) override;

private:
    void perbarui();
};
