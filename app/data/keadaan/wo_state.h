#pragma once
// The work orders shared by the queue board, the cashier and the work-order
// dialogs, the two hand-over slots between modules, and the work-order rules
// that depend on the signed-in user.

#include "models/kasir.h"
#include "models/pengguna.h"
#include "models/work_order.h"
#include "utils/json_tulis.h"
#include "utils/teramati.h"

#include <QJsonObject>
#include <QList>
#include <functional>
#include <optional>

// One line of a work order's edited item list, as the item editor builds it.
struct BarisUbahItem {
    JenisItem jenis = JenisItem::part;
    std::optional<qint64> idKatalog{}; // none for a line entered by hand
    std::optional<qint64> idBaris{};   // the server line it continues; none for a new one
    QString nama{};
    qint64 harga = 0;
    double qty = 1;
    bool diskonDiubah = false;
    std::optional<ModeDiskon> modeDiskon{};
    double nilaiDiskon = 0;

    // The request object of the line: an existing hand-entered line by its line id
    // ("manual"), any other by its catalogue id; the discount keys only when the
    // discount was changed (type null and value 0 remove it).
    json_tulis::Objek json() const;

    bool operator==(const BarisUbahItem &) const = default;
};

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

// ---- Design mode: the work-order actions done on the list in memory, on every
// work order with the code, whatever its stage.

// In work; the mechanic stays when there is one, else it is `namaPengguna`.
void mulaiKerja(const QString &kode, const QString &namaPengguna);
// Waiting for parts, the reason trimmed ("Menunggu part" when there is none).
void tandaiMenungguPart(const QString &kode, const std::optional<QString> &alasan);
void lanjutkanKerja(const QString &kode);
void tandaiSiapBayar(const QString &kode);
// Ready to pay again: its sale was voided.
void bukaKembaliWo(const QString &kode);
void batalkanWo(const QString &kode);
// The complaint trimmed, "-" when nothing is left.
void ubahKeluhanLokal(const QString &kode, const QString &teks);
void ubahOdometerLokal(const QString &kode, qint64 km);
// The items become the edited lines. A line keeps the done flag, and unless its
// discount was changed the discount, of the current item of the same kind and
// name (the last such item when there are several).
void ubahItemLokal(const QString &kode, const QList<BarisUbahItem> &baris);

bool bisaUbahKeluhan(const WorkOrder &wo, const Pengguna &p);
bool bisaUbahItem(const WorkOrder &wo, const Pengguna &p);
bool bisaTugaskanMekanik(const WorkOrder &wo, const Pengguna &p);
bool bisaCentangItemDesktop(const WorkOrder &wo, const Pengguna &p);
QList<AksiWo> aksiUntukDesktop(const WorkOrder &wo, const Pengguna &p);

} // namespace wo_state
