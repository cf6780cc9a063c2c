#pragma once
// Finishing a warranty claim in design mode: the workshop bears the cost, books
// it as an expense and takes the parts from the local stock.

#include "models/work_order.h"

#include <QString>
#include <optional>

// The outcome of finishing a warranty claim: exactly one of the two is set.
struct HasilGaransi {
    std::optional<qint64> beban{};  // the expense booked
    std::optional<QString> galat{}; // why it could not be finished, for the user

    bool operator==(const HasilGaransi &) const = default;
};

namespace garansi_state {

// Finishes the claim of the work order with that code: its cost is booked as an
// expense, its parts leave stock and it is finished with the cost on its claim.
// Refused, in this order and changing nothing, when there is no such work order,
// it carries no claim, the claim is already finished, it is not ready to pay,
// it has no items, or a stocked part has less stock than the item needs.
HasilGaransi selesaikanGaransi(const QString &kodeWo);

// What a claim costs the workshop: the parts at their buy price (0 for a part
// not in stock) plus 10 % of the net value of the services, rounded once at the end.
qint64 hitungBebanGaransi(const WorkOrder &wo);

} // namespace garansi_state
