#pragma once
// The vehicle register of design mode, and what the new-work-order dialog does
// with it there: vehicle lookups, registering vehicles and customers, the next
// work-order code, and how busy each mechanic is.

#include "data/api/master_wo_api.h"
#include "models/kendaraan_pelanggan.h"
#include "models/master_data.h"
#include "models/work_order.h"
#include "utils/teramati.h"

#include <QList>
#include <QString>
#include <optional>

namespace kendaraan_state {

// Starts with the seven sample vehicles; design-mode work-order creation
// registers new ones. Never reset.
TeramatiDaftar<KendaraanPelanggan> &daftarKendaraanBengkel();

// The first vehicle whose plate has the same plate key (letters and digits only,
// upper case) as the given one.
std::optional<KendaraanPelanggan> cariKendaraanByPlat(const QString &plat);
// Up to `batas` vehicles, in register order, whose plate key contains the text's
// plate key, or whose owner or label contains the trimmed text, ignoring case;
// none for a blank text.
QList<KendaraanPelanggan> cariKendaraan(const QString &teks, int batas = 5);
// Replaces the first vehicle with the same key, or appends it.
void catatKendaraan(const KendaraanPelanggan &kendaraan);
// Adds a customer under "baru-<n>" unless one of exactly that name is known.
void daftarkanPelanggan(const QString &nama, const QString &telepon, const TipePelanggan &tipe);
// Appends a new work order to the work-order list.
void tambahWo(const WorkOrder &wo);
// "WO-" and one more than the largest number in any listed work-order code, in
// four digits or more.
QString buatKodeWo();

// Over the work orders of that mechanic: sibuk when one is in work, else hampir
// when one waits for parts, else tersedia.
StatusMekanik statusMekanik(const QString &nama);
// The mechanic's work orders that are neither finished nor cancelled.
int jumlahWoAktif(const QString &nama);

} // namespace kendaraan_state
