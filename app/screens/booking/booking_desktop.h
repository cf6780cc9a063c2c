#pragma once
// The module page "Booking Servis": the bookings of the branch filtered by a date range,
// a status and a search text, paged, with key figures per status; new bookings, and the
// actions on a scheduled one (make a work order from it, reschedule, served, no-show,
// cancel). Bookings are read and changed only through booking_api::bookingRepo.
//
// The rights follow the signed-in user: a permission refresh (a new value of the same
// user in sesi::penggunaAktif) shows or hides the actions without a reload, keeping the
// filters and the page.

#include "data/api/booking_api.h"
#include "models/pengguna.h"

#include <QSet>
#include <QWidget>
#include <exception>
#include <memory>
#include <optional>

class QToolButton;

class BookingDesktop : public QWidget {
    Q_OBJECT
public:
    explicit BookingDesktop(Pengguna pengguna, QWidget *induk = nullptr);
    ~BookingDesktop() override;

    // The date ranges of the chips, in chip order.
    enum class Rentang { hariIni, tujuhHari, semua };

private:
    class Tampilan;

    void muatUlang();
    void muatHalaman();
    QCoro::Task<void> muat();
    // `barisBerubah`: the table's rows are refilled too.
    void perbarui(bool barisBerubah = true);
    void isiBaris();
    void bukaMenu(QToolButton *tombol, const Booking &b);
    bool bisaBuat() const;
    bool bisaUbah() const;
    bool bisaBuatWo() const;

    QCoro::Task<void> baru();
    QCoro::Task<void> ubahJadwal(Booking booking);
    QCoro::Task<void> ubahStatus(Booking booking, StatusBooking status);
    // The work order a booking is served with: made from it, or an open one taken for it.
    struct WoBooking {
        QString kode;
        bool dipakai = false;
        // Found by a check of a save whose reply was lost: that check may have marked the
        // booking already.
        bool ditemukan = false;
    };
    // `wo`: the booking's work order, named when the change fails.
    QCoro::Task<void> jalankanUbah(Booking booking, StatusBooking status,
                                   std::optional<WoBooking> wo = {});
    // The notice after a status change: done, or `galat` (the work order named beside it).
    void beritahuUbah(const Booking &booking, StatusBooking status,
                      const std::optional<WoBooking> &wo, std::exception_ptr galat);
    QCoro::Task<void> buatWo(Booking booking);
    // Marks served, without a word, the bookings on the page whose work order was made
    // while marking them failed: once per booking while the page is open.
    void tandaiUlang();
    // Settles the journalled bookings and work orders no form holds; a work order found marks
    // its booking served, and the list is read again to show it.
    QCoro::Task<void> selesaikanTertunda();
    QCoro::Task<void> tandaiSelesai(Booking booking);
    void info(const QString &teks, const QString &sub = {});

    Pengguna pengguna_;
    QString cari_;
    std::optional<StatusBooking> status_;
    Rentang rentang_ = Rentang::hariIni;
    QList<Booking> baris_;
    KpiBooking kpi_;
    int total_ = 0;
    int halaman_ = 1;
    int ukuran_ = 25;
    bool memuat_ = false;
    int nomor_ = 0;
    // Bookings this page has marked served, or tried to: a failure is not tried again at
    // once, only when the page is opened again.
    QSet<qint64> dicoba_;
    std::unique_ptr<Tampilan> tampilan_;
};
