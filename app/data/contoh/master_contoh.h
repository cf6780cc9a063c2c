#pragma once
// The sample variant of the master records (design mode): categories, units, tiers, parts,
// services and customers kept in memory and changed there, refusing what the back office
// refuses (a part with stock, a customer with vehicles, a phone another customer holds).

#include "data/api/master_repo.h"

#include <memory>

namespace master_contoh {

// The one sample repository of the process; its lists are filled at their first use.
std::shared_ptr<MasterRepo> repo();

} // namespace master_contoh
