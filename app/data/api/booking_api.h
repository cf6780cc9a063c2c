#pragma once
// Service bookings: the booking record and its status, the request of a new booking,
// one page of the booking list with its key figures, and the repository through which
// the booking screen and dialog reach bookings (the server, or the sample bookings of
// design mode).
//
// Days are calendar days (QDate): no time, no zone, never through UTC. They go to the
// server as yyyy-MM-dd (booking_api::tgl) and are read back as written.

#include "data/ragu/kiriman.h"
#include "models/kasir.h"
#include "models/master_data.h"
#include "models/work_order.h"
#include "utils/json_tulis.h"

#include <QDate>
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>

// Where a booking stands. Only a scheduled booking can still change; the three others
// are final.
class StatusBooking {
public:
    enum Nilai { terjadwal, selesai, batal, tidakHadir };

    constexpr StatusBooking(Nilai nilai = terjadwal)
        : nilai_(nilai) {}
    constexpr operator Nilai() const { return nilai_; }

    // The first status whose wire code is exactly `kode`; anything else is terjadwal.
    static StatusBooking dariKode(const std::optional<QString> &kode);

    QString kode() const;  // "scheduled", "done", "cancelled", "no_show"
    QString label() const; // "Terjadwal", "Selesai", "Dibatalkan", "Tidak hadir"
    // The last word of the status-change path; none for terjadwal (no way back).
    std::optional<QString> kataAksi() const;

private:
    Nilai nilai_;
};

struct Booking {
    qint64 id = 0;
    QString kode{};
    QDate tanggal{};
    std::optional<QString> jam{}; // "HH:mm"; none: no fixed hour
    StatusBooking status{};
    QString plat{};
    QString kendaraan{}; // brand and model, possibly empty
    QString namaPelanggan{};
    QString telepon{};
    QString keluhan{};
    QString catatan{};

    // Throws GalatBaca when `id`, `code` or `date` is missing or of the wrong form.
    static Booking dariJson(const QJsonObject &o);

    bool operator==(const Booking &) const = default;
};

struct KpiBooking {
    qint64 total = 0; // every status, cancelled included
    qint64 terjadwal = 0;
    qint64 selesai = 0;
    qint64 tidakHadir = 0;

    bool operator==(const KpiBooking &) const = default;
};

struct HalamanBooking {
    HalamanMaster<Booking> halaman{};
    KpiBooking kpi{};

    bool operator==(const HalamanBooking &) const = default;
};

// Another booking found in the same slot.
struct BentrokJam {
    QString plat{};

    bool operator==(const BentrokJam &) const = default;
};

// A new booking. With `idKendaraan` the server's vehicle is meant and the vehicle and
// customer texts are not sent.
struct FormBooking {
    QDate tanggal{};
    std::optional<QString> jam{};
    QString keluhan{};
    QString catatan{};
    std::optional<qint64> idKendaraan{};
    QString plat{};
    JenisUnit jenis = JenisUnit::motor;
    QString merek{};
    QString model{};
    std::optional<qint64> tahun{};
    QString namaPelanggan{};
    QString telepon{};
    std::optional<qint64> idTier{};

    // The body of POST /bookings; texts trimmed.
    json_tulis::Objek keJson() const;

    bool operator==(const FormBooking &) const = default;
};

// Server failures are the client's ApiException, passed on unchanged; a reply of the
// wrong shape is GalatBaca.
class BookingRepo {
public:
    virtual ~BookingRepo() = default;

    // One page of the bookings between the two days (each optional), matching the
    // search and the status.
    virtual QCoro::Task<HalamanBooking> daftar(std::optional<QDate> dari, int halaman,
                                               QString cari, std::optional<QDate> sampai,
                                               std::optional<StatusBooking> status,
                                               int ukuranHalaman) = 0;
    // The new booking's code.
    virtual QCoro::Task<QString> buat(FormBooking form) = 0;
    // Refused with std::invalid_argument, before any request, for terjadwal.
    virtual QCoro::Task<void> ubahStatus(qint64 id, StatusBooking status) = 0;
    virtual QCoro::Task<void> ubahJadwal(qint64 id, QString catatan, std::optional<QString> jam,
                                         QString keluhan, QDate tanggal) = 0;
    // The other bookings in the slot of `tanggal` at `jam` ("HH:mm"), `kecuali` left out.
    virtual QCoro::Task<QList<BentrokJam>> cekJamSama(QDate tanggal, QString jam,
                                                      std::optional<qint64> kecuali) = 0;
};

namespace booking_api {

// The repository in use: over the global API client when there is one (a new cheap
// wrapper on every call), else the one sample repository of the process.
std::shared_ptr<BookingRepo> bookingRepo();

// 2025-08-05: the form of every day sent to the server.
QString tgl(const QDate &hari);

// ---- writes whose reply may be lost -------------------------------------------------------

// The saves of one dialog's new booking: the record is the booking as sent with the code
// the server gave (its id unknown) or, from a check, the booking the server holds. Its
// creates are kept in the journal of writes in doubt (jurnalBaru), so the doubt outlives
// the dialog, the session and the process.
using PenjagaBaru = kiriman::Penjaga<FormBooking, Booking>;
PenjagaBaru penjagaBaru();
// The kind "booking" of the journal: the form whole, named "Booking B 1234 CD · 18/12
// 09:00", the record by its code.
kiriman::Jurnal<FormBooking, Booking> jurnalBaru();

// After a new booking's reply was lost: a scheduled booking that holds what the attempt
// sent (its vehicle by plate key, day, hour, complaint and note). Bookings carry no time
// of making, so even that one cannot be told from an identical older one: it is offered
// (`mungkin`), never taken as the attempt's. Any other booking of the vehicle and day is
// not the attempt's and is not offered: `tidakAda`.
QCoro::Task<kiriman::HasilPeriksa<Booking>> periksaBaru(kiriman::Percobaan<FormBooking> p,
                                                        FormBooking sekarang);

// The booking as the server holds it now, looked up by its plate; none when it is not
// found.
QCoro::Task<std::optional<Booking>> muatBooking(Booking b);

// What a reschedule sets of a booking, texts trimmed.
struct JadwalBooking {
    QDate tanggal{};
    std::optional<QString> jam{}; // "HH:mm"; none: no fixed hour
    QString keluhan{};
    QString catatan{};

    static JadwalBooking dari(const Booking &b);
    // `isian`, typed over `dulu`, applied to `kini`: each part left as it was takes kini's.
    static JadwalBooking terapkan(const JadwalBooking &dulu, const JadwalBooking &isian,
                                  const JadwalBooking &kini);

    bool operator==(const JadwalBooking &) const = default;
};

// Another desk changed what a reschedule replaces since the dialog read the booking: nothing
// was sent. The booking as it is now, and what changed and what it holds, in the user's words
// ("BKG-0012 diubah di tempat lain: jam 09:00 diganti 11:00. …").
struct JadwalDiubah {
    Booking kini;
    QString teks;
};

// Reschedules `asal`, the booking as the dialog started from it, to `baru`. The booking is
// read first, just before the send: when it already holds `baru` nothing is sent and the
// change counts as done; when it holds neither what the dialog started from nor any of `ragu`
// (what the attempts of this dialog whose replies were lost sent), nothing is sent and the
// change comes back; a booking no longer found is refused with ApiException 404
// "booking_not_found". A first read that fails while `ragu` is not empty fails with
// kiriman's not-yet-checked text. After
// a lost reply the booking is read back: the change counts as done when it holds the new
// schedule, else fails with kiriman's re-read failure (no read: the unknown outcome).
QCoro::Task<std::optional<JadwalDiubah>> aksiUbahJadwal(Booking asal, JadwalBooking baru,
                                                        QList<JadwalBooking> ragu);
// Changes the status of `b`, settled the same way after a lost reply.
QCoro::Task<void> aksiUbahStatus(Booking b, StatusBooking status);

// Work orders made from bookings (here, or chosen for them in the question of "Buat WO")
// whose marking as served has not gone through yet: booking id -> the work order's code.
// Kept for the life of the process, so the booking page shows the work order, not
// "Buat WO", when it is opened again, and marks the booking served once more.
QHash<qint64, QString> &woBelumDitandai();

// Marks `b` served unless the server already holds it so: it is read first, and nothing is
// sent when it is served. For a work order made from it that a check of the journal found,
// whose settling may have marked it already (in this window or another). Fails as
// muatBooking and aksiUbahStatus do.
QCoro::Task<void> aksiSelesaiSekali(Booking b);
// The check of a journalled work order found `kodeWo`, made for `b`: the booking is linked to
// it (woBelumDitandai) and marked served once (aksiSelesaiSekali). Never fails: a mark that
// did not go through leaves the link, which the booking page marks again.
QCoro::Task<void> layaniBooking(Booking b, QString kodeWo);

// The newest open work order (neither finished nor cancelled) of `b`'s vehicle, from the
// queue (the server's first page for the plate, or the local list in design mode); none
// when there is none. Nothing in a work order tells which booking it was made for: it
// may be an earlier visit's, or one made at another desk for this booking.
QCoro::Task<std::optional<WorkOrder>> woTerbuka(Booking b);

} // namespace booking_api
