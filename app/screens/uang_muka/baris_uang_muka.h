#pragma once
// A deposit as a card in a list, and the status badge on it: the rows of the deposits page
// and of a work order's deposit section.

#include "data/api/uang_muka_api.h"
#include "utils/ingat_tinggi.h"

#include <QColor>
#include <QFont>
#include <QWidget>
#include <functional>
#include <optional>

class QLabel;
class QPushButton;

// The status label in the status colour on a patch of that colour.
class LencanaUangMuka : public QWidget {
    Q_OBJECT
public:
    explicit LencanaUangMuka(StatusUangMuka status, QWidget *induk = nullptr);

    void aturStatus(StatusUangMuka status);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void changeEvent(QEvent *e) override;
    void paintEvent(QPaintEvent *e) override;

private:
    void ukur();

    StatusUangMuka status_;
    QSize ukuran_;
};

// One deposit as a card, kept from one list fill to the next: `atur` gives it the deposit
// it shows. `kembalikan`, when given, is offered as "Kembalikan" while the deposit shown
// is held and refunding is allowed, and is handed that deposit; `tampilAsal` adds where
// it came from (a work order or a direct sale).
//
// The card places its lines itself and keeps its heights by width: a list of hundreds of
// cards asks each of them for its height at several widths on every change, and a card
// with layouts inside would work all of them out again each time. The code and the amount
// are painted: a list that grows by a page makes every part of 25 cards at once.
class BarisUangMuka : public QWidget {
    Q_OBJECT
public:
    using Aksi = std::function<void(const UangMuka &)>;

    BarisUangMuka(Aksi kembalikan, bool tampilAsal, QWidget *induk = nullptr);

    void atur(const UangMuka &dp, bool bolehKembalikan);

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int lebar) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool event(QEvent *e) override;
    void changeEvent(QEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;
    void paintEvent(QPaintEvent *e) override;

private:
    // The height at `lebar`; with `pasang` the lines are also placed.
    int susun(int lebar, bool pasang) const;
    int lebarKanan() const;
    // After a change of what it shows: heights measured afresh, the lines placed again.
    void tataUlang();

    Aksi kembalikan_;
    bool tampilAsal_;
    std::optional<UangMuka> dp_;
    QFont hurufKode_;
    QFont hurufJumlah_;
    QString teksJumlah_;
    QSize ukuranKode_;
    QSize ukuranJumlah_;
    mutable QRect kotakKode_;
    mutable QRect kotakJumlah_;
    LencanaUangMuka *lencana_;
    QLabel *info_;
    QLabel *waktu_;
    // Made when a deposit first needs them.
    QLabel *mdr_ = nullptr;
    QLabel *alasan_ = nullptr;
    QPushButton *tombol_ = nullptr;
    IngatTinggi<4> tinggi_;
};

namespace uang_muka_desktop {

// Held green, used red-orange, refunded grey.
QColor warnaStatus(StatusUangMuka s);

// A row made for `induk` takes its width at once: its first layout then measures the texts
// at the width they will have, not at the width of a widget never laid out.
BarisUangMuka *barisBaru(BarisUangMuka::Aksi aksi, bool tampilAsal, QWidget *induk);

} // namespace uang_muka_desktop
