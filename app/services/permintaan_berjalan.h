#pragma once
// How many exchanges with the server are under way in this program.

namespace api_klien {

// Sent, and their reply not yet handed on. At zero every caller has taken its
// answer in and gone on to its next wait, so a test can wait for the replies it
// caused to land instead of waiting a while.
int permintaanBerjalan();

} // namespace api_klien
