#pragma once
// A line of the "Booking Servis" table: the table's columns, the header line's frame, and the
// row of one booking (its schedule, vehicle, customer, complaint, status and actions), kept
// from fill to fill and given new values.

#include "data/api/booking_api.h"
#include "screens/lencana.h"

#include <QDate>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

class QHBoxLayout;
class QLabel;
class QPushButton;
class QToolButton;

namespace kasir_desktop {
class Lencana;
}

namespace baris_booking {

// The table's columns: header text and width (0: the rest of the row).
struct Kolom {
    const char *judul;
    int lebar;
};
inline constexpr Kolom kolomTabel[] = {{"JADWAL", 100},    {"PLAT", 110},  {"KENDARAAN", 170},
                                       {"PELANGGAN", 170}, {"KELUHAN", 0}, {"STATUS", 100},
                                       {"", 190}};
// The space left and right of a line's cells.
inline constexpr int jarakSisi = 16;

// The layout of a line's cells.
QHBoxLayout *tataBaris(QWidget *w);
// `isi` as the cell of column `kolom`, at its width.
void tambahSel(QHBoxLayout *tata, int kolom, QWidget *isi);

// A line of the table, with a thin rule under it.
class BarisTabel : public QWidget {
public:
    BarisTabel(int tinggi, QWidget *induk)
        : QWidget(induk) {
        setMinimumHeight(tinggi);
    }

protected:
    void paintEvent(QPaintEvent *) override;
};

// Everything a row shows: the booking and what its action column depends on.
struct IsiBaris {
    Booking booking;
    QDate hariIni;
    bool bisaBuatWo = false;
    bool bisaUbah = false;
    // The work order made from the booking and not yet marked (with "wo.create" only).
    std::optional<QString> woDibuat;

    bool operator==(const IsiBaris &) const = default;
};

// What a row's controls do, with the booking the row shows when they are used.
struct AksiBaris {
    std::function<void(const Booking &)> buatWo;
    std::function<void(QToolButton *, const Booking &)> menu;
};

class TeksTerpotong;

// One booking of the table. Rows are kept from fill to fill and given new values.
class BarisBooking : public BarisTabel {
public:
    BarisBooking(AksiBaris aksi, QWidget *induk);

    // Shows `isi`; the row's controls act on its booking from now on.
    void atur(IsiBaris isi);

private:
    QWidget *buatAksi();

    AksiBaris aksi_;
    std::optional<IsiBaris> isi_;
    QLabel *jam_;
    QLabel *hari_;
    QLabel *plat_;
    TeksTerpotong *kendaraan_;
    TeksTerpotong *nama_;
    QLabel *telepon_;
    TeksTerpotong *keluhan_;
    lencana::Lencana *status_;
    QLabel *dibuat_ = nullptr;
    QPushButton *wo_ = nullptr;
    QToolButton *lain_ = nullptr;
};

} // namespace baris_booking
