/*
 * Keeps the branch's work orders in one shared list, changes them by code and decides which
 * actions a user may be offered. Local edits go through perbaruiWo, which builds a new list and
 * sets it once. The edit functions check neither stage nor user; the rules at the end answer that
 * separately, so a caller has to ask them first. Those rules combine the stage of the order,
 * whether the user is its mechanic, and the user's permissions.
 */
#include "data/keadaan/wo_state.h"

#include "data/contoh/mock_wo.h"
#include "utils/angka.h"
#include "utils/bulat.h"
#include "utils/diskon_baris.h"
#include "utils/frt.h"

#include <QHash>

json_tulis::Objek BarisUbahItem::json() const {
    json_tulis::Objek o;
    // A catalogue id wins when a line has both ids. A line with neither goes to the other branch
    // and is sent with a null id.
    if (!idKatalog && idBaris) {
        o.tambah("manual", true);
        o.tambah("item_id", *idBaris);
        o.tambah("type", work_order::kodeJenis(jenis));
    } else {
        o.tambah("type", work_order::kodeJenis(jenis));
        o.tambah("id", idKatalog ? QJsonValue(*idKatalog) : QJsonValue());
    }
    o.tambah("qty", angka::keJson(qty));
    if (!diskonDiubah)
        return o;
    // A mode with a value of 0 or less counts as removing the discount.
    if (modeDiskon && nilaiDiskon > 0) {
        const bool rupiah = *modeDiskon == ModeDiskon::rupiah;
        o.tambah("discount_type", kasir::kodeModeDiskon(*modeDiskon));
        // An amount in rupiah is sent as a whole number, while a percentage keeps its decimals,
        // such as 12.5.
        o.tambah("discount_value",
                 rupiah ? QJsonValue(bulat::bulat(nilaiDiskon)) : angka::keJson(nilaiDiskon));
    } else {
        o.tambah("discount_type", QJsonValue());
        o.tambah("discount_value", 0);
    }
    return o;
}

namespace wo_state {

TeramatiDaftar<WorkOrder> &daftarWo() {
    // The start-up clears it before the first screen; design mode brings the
    // sample work orders back at sign-in.
    static TeramatiDaftar<WorkOrder> daftar(mock_wo::mockWorkOrder());
    return daftar;
}

Teramati<std::optional<WorkOrder>> &woUntukKasir() {
    static Teramati<std::optional<WorkOrder>> slot;
    return slot;
}

Teramati<std::optional<QString>> &woDipilihAntrean() {
    static Teramati<std::optional<QString>> slot;
    return slot;
}

std::optional<WorkOrder> cariWo(const QString &kode) {
    for (const WorkOrder &wo : daftarWo().nilai())
        if (wo.kode == kode)
            return wo;
    return std::nullopt;
}

void perbaruiWo(const QString &kode, const std::function<WorkOrder(const WorkOrder &)> &ubah) {
    // `ubah` runs while the old list is still in place, so it may read it. `lama` must not be used
    // once the new list is set. A code that matches nothing still sets an equal list.
    QList<WorkOrder> baru;
    const QList<WorkOrder> &lama = daftarWo().nilai();
    baru.reserve(lama.size());
    for (const WorkOrder &wo : lama)
        baru.append(wo.kode == kode ? ubah(wo) : wo);
    daftarWo().setel(std::move(baru));
}

void selesaikanWo(const QString &kode) {
    perbaruiWo(kode, [](const WorkOrder &wo) { return wo.copyWith({.tahap = TahapWo::selesai}); });
}

void ubahItemSelesai(const QString &kode, int indeks, bool selesai) {
    perbaruiWo(kode, [&](const WorkOrder &wo) {
        // An index outside the items leaves the order as it was. The index is a position, so it
        // has to come from the current item list.
        if (indeks < 0 || indeks >= wo.items.size())
            return wo;
        QList<ItemWo> items = wo.items;
        items[indeks].selesai = selesai;
        return wo.copyWith({.items = items});
    });
}

void setelWoAwal() {
    daftarWo().setel(mock_wo::mockWorkOrder());
}

namespace {

// For changes that do not depend on the order's present values. mulaiKerja and the item edits need
// those values and call perbaruiWo themselves.
void ubahSemua(const QString &kode, const SalinWo &ubah) {
    perbaruiWo(kode, [&](const WorkOrder &wo) { return wo.copyWith(ubah); });
}

// The hold reason goes when work goes on.
const std::optional<std::optional<QString>> tanpaAlasan = std::optional<QString>();

// The kind is part of the key, so a service and a part with the same name stay apart.
QString kunciItem(JenisItem jenis, const QString &nama) {
    return work_order::kodeJenis(jenis) + QLatin1Char('|') + nama;
}

// True for a percentage, false for rupiah, none when there is no discount mode.
std::optional<bool> persen(const std::optional<ModeDiskon> &mode) {
    return mode ? std::optional<bool>(*mode == ModeDiskon::persen) : std::nullopt;
}

ItemWo itemDariBaris(const BarisUbahItem &b, const QHash<QString, ItemWo> &lama) {
    // The match is by kind and name, so a renamed line counts as new: it starts not done and,
    // unless a discount was entered, without one.
    const auto ada = lama.constFind(kunciItem(b.jenis, b.nama));
    const bool dikenal = ada != lama.cend();
    // A changed discount is worked out again from the new price and quantity. An unchanged one
    // keeps its amount: 10000 off stays 10000 when the quantity goes from 1 to 2.
    const qint64 diskon = b.diskonDiubah
                              ? diskon_baris::hitungDiskonBaris(frt::totalBaris(b.harga, b.qty),
                                                                persen(b.modeDiskon), b.nilaiDiskon)
                              : (dikenal ? ada->diskon : 0);
    return {.nama = b.nama,
            .jenis = b.jenis,
            .qty = b.qty,
            .harga = b.harga,
            .selesai = dikenal && ada->selesai,
            .diskon = diskon};
}

} // namespace

void mulaiKerja(const QString &kode, const QString &namaPengguna) {
    perbaruiWo(kode, [&](const WorkOrder &wo) {
        // The note is an optional inside an optional: the outer one says that the field changes,
        // the empty inner one that it becomes none. Leaving the field out would keep the old
        // reason.
        return wo.copyWith({.catatan = tanpaAlasan,
                            .mekanik = std::optional<QString>(wo.mekanik.value_or(namaPengguna)),
                            .tahap = TahapWo::dikerjakan});
    });
}

void tandaiMenungguPart(const QString &kode, const std::optional<QString> &alasan) {
    const QString rapi = alasan.value_or(QString()).trimmed();
    ubahSemua(kode, {.catatan = std::optional<QString>(
                         rapi.isEmpty() ? QStringLiteral("Menunggu part") : rapi),
                     .tahap = TahapWo::menungguPart});
}

void lanjutkanKerja(const QString &kode) {
    ubahSemua(kode, {.catatan = tanpaAlasan, .tahap = TahapWo::dikerjakan});
}

void tandaiSiapBayar(const QString &kode) {
    ubahSemua(kode, {.tahap = TahapWo::siapBayar});
}

void bukaKembaliWo(const QString &kode) {
    ubahSemua(kode, {.tahap = TahapWo::siapBayar});
}

void batalkanWo(const QString &kode) {
    ubahSemua(kode, {.tahap = TahapWo::dibatalkan});
}

void ubahKeluhanLokal(const QString &kode, const QString &teks) {
    const QString rapi = teks.trimmed();
    ubahSemua(kode, {.keluhan = rapi.isEmpty() ? QStringLiteral("-") : rapi});
}

void ubahOdometerLokal(const QString &kode, qint64 km) {
    ubahSemua(kode, {.odometer = km});
}

void ubahItemLokal(const QString &kode, const QList<BarisUbahItem> &baris) {
    perbaruiWo(kode, [&](const WorkOrder &wo) {
        QHash<QString, ItemWo> lama;
        for (const ItemWo &i : wo.items)
            lama.insert(kunciItem(i.jenis, i.nama), i);
        // The result follows the order of the edited lines, and a current item that no line
        // matches is gone.
        QList<ItemWo> items;
        for (const BarisUbahItem &b : baris)
            items.append(itemDariBaris(b, lama));
        return wo.copyWith({.items = items});
    });
}

namespace {

// Finished or cancelled: nothing more happens to it.
bool tuntas(const WorkOrder &wo) {
    return wo.tahap == TahapWo::selesai || wo.tahap == TahapWo::dibatalkan;
}

bool mekanik(const Pengguna &p) {
    return p.peran == Peran::mekanik;
}

// A work order without a mechanic is nobody's own.
bool milikSendiri(const WorkOrder &wo, const Pengguna &p) {
    return wo.mekanik && *wo.mekanik == p.nama;
}

bool mekanikLain(const WorkOrder &wo, const Pengguna &p) {
    return mekanik(p) && wo.mekanik && *wo.mekanik != p.nama;
}

bool bukanMekanikAtauMilik(const WorkOrder &wo, const Pengguna &p) {
    return !mekanik(p) || milikSendiri(wo, p);
}

// An order without a mechanic can be started by any mechanic while it is queued, because
// mekanikLain is false for it. Once it is in work or waiting for parts, a mechanic must be the one
// named on it. Other roles are not held back by the name.
QList<AksiWo> aksiTahap(const WorkOrder &wo, const Pengguna &p) {
    switch (wo.tahap) {
    case TahapWo::antre:
        if (mekanikLain(wo, p))
            return {};
        return {AksiWo::mulai, AksiWo::menungguPart};
    case TahapWo::dikerjakan:
        if (!bukanMekanikAtauMilik(wo, p))
            return {};
        return {AksiWo::siapBayar, AksiWo::menungguPart};
    case TahapWo::menungguPart:
        if (!bukanMekanikAtauMilik(wo, p))
            return {};
        return {AksiWo::lanjutkan};
    case TahapWo::siapBayar:
        if (mekanik(p))
            return {};
        // A warranty order is finished here without a payment, so it gets its own action in place
        // of paying.
        return {wo.garansi ? AksiWo::selesaikanGaransi : AksiWo::bayar};
    case TahapWo::selesai:
    case TahapWo::dibatalkan:
        break;
    }
    return {};
}

bool diizinkan(AksiWo aksi, const Pengguna &p) {
    switch (aksi) {
    case AksiWo::bayar:
        return p.bisa(QStringLiteral("kasir.create"));
    case AksiWo::batalkan:
        // Cancelling needs the update permission and one of the other two; update alone is not
        // enough.
        return p.bisa(QStringLiteral("wo.update")) &&
               (p.bisa(QStringLiteral("wo.create")) || p.bisa(QStringLiteral("wo.delete")));
    default:
        return p.bisa(QStringLiteral("wo.update"));
    }
}

} // namespace

bool bisaUbahKeluhan(const WorkOrder &wo, const Pengguna &p) {
    return p.bisa(QStringLiteral("wo.update")) && !tuntas(wo);
}

bool bisaUbahItem(const WorkOrder &wo, const Pengguna &p) {
    // Once the warranty has a `beban` the items are frozen, while the complaint can still be
    // edited.
    const bool bebanTercatat = wo.garansi && wo.garansi->beban;
    return bisaUbahKeluhan(wo, p) && !bebanTercatat;
}

bool bisaTugaskanMekanik(const WorkOrder &wo, const Pengguna &p) {
    // The role is tested besides the permissions: a mechanic is refused even with both of them.
    return !tuntas(wo) && !mekanik(p) && p.bisa(QStringLiteral("wo.update")) &&
           p.bisa(QStringLiteral("wo.create"));
}

bool bisaCentangItemDesktop(const WorkOrder &wo, const Pengguna &p) {
    return p.bisa(QStringLiteral("wo.update")) && wo.tahap == TahapWo::dikerjakan &&
           bukanMekanikAtauMilik(wo, p);
}

QList<AksiWo> aksiUntukDesktop(const WorkOrder &wo, const Pengguna &p) {
    if (tuntas(wo))
        return {};
    // The stage gives the candidates and the permissions then thin them out without changing their
    // order. For an order in work, a user who is not a mechanic and holds only wo.update gets
    // siapBayar and menungguPart; batalkan is added and then dropped.
    QList<AksiWo> aksi = aksiTahap(wo, p);
    if (!mekanik(p))
        aksi.append(AksiWo::batalkan);
    QList<AksiWo> boleh;
    for (const AksiWo a : std::as_const(aksi))
        if (diizinkan(a, p))
            boleh.append(a);
    return boleh;
}

} // namespace wo_state
