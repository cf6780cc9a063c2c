#pragma once
// Work-order data held in memory.

namespace wo_api {

// Forgets all work-order and cashier data held in memory, at once and without
// failing: at start-up, after a sign-in through the server, at sign-out and at
// every session end.
void bersihkanDataWo();

} // namespace wo_api
