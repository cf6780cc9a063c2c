#pragma once
// The cashier's server data.

namespace kasir_api {

// Forgets the cashier's data held in memory (the shop settings and the sales
// list), at once and without failing. Called first by the work-order data reset.
void bersihkanDataKasir();

} // namespace kasir_api
