#pragma once
// The work orders shared by the queue board, the cashier and the work-order
// dialogs, the two hand-over slots between modules, and the work-order rules
// that depend on the signed-in user.

#include "models/pengguna.h"
#include "models/work_order.h"
#include "utils/teramati.h"

#include <QList>
#include <functional>
#include <optional>

// What the work-order panel may offer, in this order.
enum class AksiWo { mulai, menungguPart, lanjutkan, siapBayar, bayar, selesaikanGaransi, batalkan };

namespace wo_state {

// The whole work-order list of the branch. Every change sets a new list. Starts
// with the sample work orders; the start-up clears it before the first screen.
TeramatiDaftar<WorkOrder> &daftarWo();

// Hand-over slots: one sender sets, the one receiver takes and sets back to none.
Teramati<std::optional<WorkOrder>> &woUntukKasir();   // work order to pay
Teramati<std::optional<QString>> &woDipilihAntrean(); // code to select on the board

std::optional<WorkOrder> cariWo(const QString &kode);
// The only way local code changes a work order: every one with the code is replaced.
void perbaruiWo(const QString &kode, const std::function<WorkOrder(const WorkOrder &)> &ubah);
void selesaikanWo(const QString &kode);
void ubahItemSelesai(const QString &kode, int indeks, bool selesai);
// The sample work orders again (design-mode sign-in).
void setelWoAwal();

bool bisaUbahKeluhan(const WorkOrder &wo, const Pengguna &p);
bool bisaUbahItem(const WorkOrder &wo, const Pengguna &p);
bool bisaTugaskanMekanik(const WorkOrder &wo, const Pengguna &p);
bool bisaCentangItemDesktop(const WorkOrder &wo, const Pengguna &p);
QList<AksiWo> aksiUntukDesktop(const WorkOrder &wo, const Pengguna &p);

} // namespace wo_state
