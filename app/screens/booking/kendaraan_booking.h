#pragma once
// The vehicle and its owner in the booking dialog of a new booking: the search of the
// registered vehicles with its results, the chosen vehicle's card, and the fields of a new
// vehicle with its owner and the customer tier. Parts that the first frame does not show
// are made the first time they show, in their place.

#include "data/api/booking_api.h"

#include <QString>
#include <QWidget>
#include <functional>
#include <optional>
#include <qcoro/qcorotask.h>

namespace kendaraan_booking {

class BagianKendaraan : public QWidget {
public:
    using QWidget::QWidget;

    // The customer tiers a new owner can get (design mode's samples at once); without them
    // the server's default tier.
    virtual QCoro::Task<void> muatTipe() = 0;
    // The first check that stops a save: no vehicle chosen, a new one's missing plate or
    // owner, a year that is no number.
    virtual std::optional<QString> galatIsian() const = 0;
    // The vehicle's and owner's members of `f`, as chosen or typed.
    virtual void isiForm(FormBooking &f) const = 0;
    // Shows the vehicle of `f` (a booking taken over from the journal): chosen when the server
    // knows it, else typed into a new vehicle's fields, its tier chosen once the tiers are in.
    virtual void isiDari(const FormBooking &f) = 0;
};

// The part, made inside `induk`. `aturGalat` sets the dialog's failure line: a failed search
// fills it, and every choice clears it.
BagianKendaraan *buat(std::function<void(std::optional<QString>)> aturGalat, QWidget *induk);

} // namespace kendaraan_booking
