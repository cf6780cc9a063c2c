#pragma once
// The save of the "Work Order Baru" dialog: what holds it back, the attempt and its guard (after
// a lost reply the next press reads the server first), an attempt an earlier dialog, session or
// process left in doubt taken over and checked, the design-mode save, and the closing question.

#include "data/api/master_wo_api.h"
#include "data/ragu/kiriman.h"
#include "screens/dialog_ragu.h"
#include "screens/work_order/dialog_wo_baru.h"
#include "widgets/dialog_standar.h"

#include <QObject>
#include <QString>
#include <optional>
#include <qcoro/qcorotask.h>

class QWidget;

namespace dialog_wo_baru {

struct Bersama;
class KolomKendaraan;
class KolomPekerjaan;
class KolomPenugasan;

class SimpanWoBaru : public QObject {
public:
    // Reads the form from the columns; `dialog` is what its questions open over. `booking`:
    // the booking the work order is made for, which goes with every save.
    SimpanWoBaru(dialog_standar::Penutup<WoTersimpan> penutup, std::optional<Booking> booking,
                 Bersama &bersama, KolomKendaraan &kendaraan, KolomPekerjaan &pekerjaan,
                 KolomPenugasan &penugasan, QWidget *dialog);

    // ---- the checks
    bool siap() const;
    // What holds the save back, in words.
    std::optional<QString> kekurangan() const;
    bool menyimpan() const { return menyimpan_; }
    // A save's reply was lost: the next one reads the queue first.
    bool ragu() const { return penjaga_.ragu(); }

    // `baru`: the user chose to save beside the work order the check offered.
    void simpan(bool baru = false);

    // ---- a save an earlier dialog, session or process left in doubt
    // Takes over the oldest new work order of the journal that no other form holds (of
    // `platAwal`, when the dialog was opened for one; of the dialog's booking or of none, when
    // it was opened for a booking). The booking of an attempt taken over becomes the form's.
    std::optional<kiriman::Diambil<IsiBuatWo>>
    ambilTertunda(const std::optional<QString> &platAwal);
    // The form as the attempt left it; the symptoms, the mechanic and the tier once the master
    // data are there.
    void isiDari(const IsiBuatWo &isi);
    void lanjutkanAmbil(const kiriman::Diambil<IsiBuatWo> &diambil);
    // The master data came: an attempt taken over that waited for them gets them back.
    void masterTiba();

    // Closes the dialog, asking first when something would be lost or is in doubt.
    QCoro::Task<void> tutup();

private:
    bool adaIsian() const;
    IsiBuatWo isiBuatWo() const;
    QCoro::Task<void> simpanServer(bool baru);
    // The work order a save made or a check found (for `isi`) closes the dialog; one that
    // may be it is asked about.
    QCoro::Task<void> tuntaskan(kiriman::Hasil<WorkOrder> hasil, IsiBuatWo isi);
    // The check found a work order that may be the one saved: the user says.
    QCoro::Task<void> tanyaTercatat(WorkOrder wo, kiriman::Pertanyaan pertanyaan);
    void terapkanMaster(const IsiBuatWo &isi);
    // A booking the form took over from the journal has no caller to mark it served: the work
    // order the form closes with does.
    void layaniBookingDiambil(const WorkOrder &wo) const;
    void simpanTiruan();
    std::optional<dialog_ragu::TanyaTutup> tanyaTutup() const;

    dialog_standar::Penutup<WoTersimpan> penutup_;
    Bersama &bersama_;
    KolomKendaraan &kendaraan_;
    KolomPekerjaan &pekerjaan_;
    KolomPenugasan &penugasan_;
    QWidget *dialog_;

    bool menyimpan_ = false;
    // Server mode: after a save whose reply was lost, the next one reads the queue first.
    master_wo_api::PenjagaBuatWo penjaga_ = master_wo_api::penjagaBuatWo();
    // Of an attempt taken over from the journal: what waits for the master data.
    std::optional<IsiBuatWo> ambilMaster_;
    std::optional<Booking> booking_;
    // booking_ came from the journal, not from the caller.
    bool bookingDiambil_ = false;
};

} // namespace dialog_wo_baru
