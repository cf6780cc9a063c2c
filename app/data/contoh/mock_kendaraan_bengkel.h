#pragma once
// The sample vehicle register of design mode.

#include "models/kendaraan_pelanggan.h"

#include <QList>

namespace mock_kendaraan_bengkel {

// Seven vehicles ("v1" to "v7"), three motorcycles and four cars, owned by the
// sample customers (the first of them owns two); four carry earlier visits.
// The sample work orders are for some of them.
const QList<KendaraanPelanggan> &mockKendaraan();

} // namespace mock_kendaraan_bengkel
