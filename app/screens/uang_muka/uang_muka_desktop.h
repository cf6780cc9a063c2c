#pragma once
// Deposits: the module page "Uang Muka", the receive and refund dialogs, the deposit
// row and its status badge, and the section of a work order's panel that lists and
// takes its deposits. Which actions a user may take is the server's word: the rights
// sent with the deposit list govern the receive and refund buttons.

#include "data/uang_muka_api.h"
#include "models/work_order.h"
#include "utils/ingat_tinggi.h"

#include <QColor>
#include <QFont>
#include <QScrollArea>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>

class QLabel;
class QPushButton;

namespace uang_muka_desktop {

// Held green, used red-orange, refunded grey.
QColor warnaStatus(StatusUangMuka s);
// "5 Agu 2025 09:07"; empty for none.
QString tanggalPendekDp(const std::optional<QDateTime> &t);

// The work order a deposit is received for.
struct UntukWo {
    qint64 id = 0;
    QString kode{};
};

struct OpsiTerima {
    // Binds the deposit to that work order; the form shows "Untuk WO <kode>".
    std::optional<UntukWo> wo{};
    // Called each time saving fails while the form stays open: the deposit may be
    // booked all the same, so the opener shows its list afresh.
    std::function<void()> setelahGagal{};
};

// What the receive form ended with: the deposit, and, when nothing was sent for it now
// because an earlier attempt had recorded it, what the user is told of that ("Uang muka
// Rp 250.000 · Rina sudah tercatat sebagai DP-90.").
struct Diterima {
    UangMuka dp;
    std::optional<QString> temuan{};
};

// The receive form; the new deposit, or none when it was closed without receiving.
// When it opens it takes over the oldest receipt left in doubt or found not recorded by an
// earlier form, session or process (of its work order, or without one): the input comes
// back, and a receipt in doubt is checked at once; nothing is sent until a check has read
// the server.
QCoro::Task<std::optional<Diterima>> tampilkanFormUangMuka(QWidget *konteks, OpsiTerima opsi = {});

// What the refund confirmation ended with: the deposit as refunded, and, when nothing was
// sent for it now because an earlier refund whose reply was lost had gone through, what the
// user is told of that ("Pengembalian uang muka DP-1 (Rp 100.000) sudah tercatat; tidak ada
// yang dikirim lagi.").
struct Dikembalikan {
    UangMuka dp;
    std::optional<QString> temuan{};
};

// The refund confirmation of a held deposit; none when it was not refunded. When a refund
// of that deposit is in doubt, it opens with the reason of that refund and reads the
// deposit back at once; nothing is sent until a check has read the server.
// `setelahGagal` as for the receive form.
QCoro::Task<std::optional<Dikembalikan>>
tampilkanKembalikanUangMuka(QWidget *konteks, UangMuka dp, std::function<void()> setelahGagal = {});

} // namespace uang_muka_desktop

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

// The module page "Uang Muka": key figures, filter chips, search and the deposit list,
// paged by "Muat lebih banyak". When it opens it settles the receipts left in doubt that no
// form holds and says what it found; "Terima uang muka" waits for that check. A reload
// after a change that fails keeps the rows, with a note that they and the figures may be
// old.
class UangMukaDesktop : public QScrollArea {
    Q_OBJECT
public:
    explicit UangMukaDesktop(QWidget *induk = nullptr);
    ~UangMukaDesktop() override;

private:
    struct Isi;
    std::unique_ptr<Isi> isi_;
};

// The deposits of one work order inside its panel (server mode, a work order with a
// server id). Loads on first show, on a new id or stage, and after its own receive or
// refund; replies for another id are dropped. A reload after a change that fails keeps
// the section with a warning that what it shows may be old.
class SeksiUangMuka : public QWidget {
    Q_OBJECT
public:
    SeksiUangMuka(qint64 idWo, QString kodeWo, bool bolehTerima, TahapWo tahap,
                  QWidget *induk = nullptr);
    ~SeksiUangMuka() override;

    void atur(qint64 idWo, QString kodeWo, bool bolehTerima, TahapWo tahap);

protected:
    void showEvent(QShowEvent *e) override;

private:
    struct Isi;
    std::unique_ptr<Isi> isi_;
};
