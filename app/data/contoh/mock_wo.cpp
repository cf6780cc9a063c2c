/*
 * Builds the sample work orders by joining short rows with two other lists: the vehicle register
 * gives plate, label and customer, and namaMekanik gives the mechanic, both by position. Arrival
 * times are counted back from the clock when the list is first asked for. They stay fixed
 * afterwards, so the orders grow older while the program runs.
 */
#include "data/contoh/mock_wo.h"

#include "data/contoh/mock_kendaraan_bengkel.h"

#include <optional>

namespace mock_wo {

namespace {

QDateTime menitLalu(int menit) {
    // The LL suffix makes the product 64-bit, and the minus sign goes back in time: 85 minutes
    // become -5100 seconds.
    return QDateTime::currentDateTime().addSecs(-60LL * menit);
}

ItemWo item(JenisItem jenis, const char *nama, qint64 harga, bool selesai) {
    return {.nama = QString::fromUtf8(nama),
            .jenis = jenis,
            .qty = 1,
            .harga = harga,
            .selesai = selesai};
}
ItemWo jasa(const char *nama, qint64 harga, bool selesai = false) {
    return item(JenisItem::jasa, nama, harga, selesai);
}
ItemWo part(const char *nama, qint64 harga, bool selesai = false) {
    return item(JenisItem::part, nama, harga, selesai);
}

// Rows are filled in field order, so the fields that may be missing stand last. A waiting order
// such as WO-0143 simply stops after its items.
struct Isi {
    const char *kode;
    int kendaraan; // position in the sample register
    const char *keluhan;
    TahapWo tahap;
    int menit; // since arrival
    QList<ItemWo> items;
    // Optional because 0 is a real position, the first mechanic, and could not also mean that none
    // is assigned.
    std::optional<int> mekanik{}; // position in namaMekanik
    const char *bay = nullptr;
    const char *catatan = nullptr;
};

// Null means the value is absent; an empty string would still count as present.
std::optional<QString> teks(const char *s) {
    return s ? std::optional<QString>(QString::fromUtf8(s)) : std::nullopt;
}

// The vehicle gives the plate, the label and the customer.
WorkOrder wo(const Isi &isi) {
    // Keeping a reference is fine here, as the register is a static list that outlives the call.
    const KendaraanPelanggan &k = mock_kendaraan_bengkel::mockKendaraan().at(isi.kendaraan);
    return {.kode = QString::fromUtf8(isi.kode),
            .plat = k.plat,
            .kendaraan = k.label(),
            .pelanggan = k.namaPemilik,
            .keluhan = QString::fromUtf8(isi.keluhan),
            .tahap = isi.tahap,
            .mekanik =
                isi.mekanik ? std::optional<QString>(namaMekanik().at(*isi.mekanik)) : std::nullopt,
            .bay = teks(isi.bay),
            .waktuMasuk = menitLalu(isi.menit),
            .items = isi.items,
            .catatan = teks(isi.catatan)};
}

} // namespace

// The order is part of the data: work order rows refer to these names by position, 0 to 2.
const QStringList &namaMekanik() {
    static const QStringList nama{QStringLiteral("Bagas Wiranata"),
                                  QStringLiteral("Yoga Prasetyadi"),
                                  QStringLiteral("Ilham Kurniaji")};
    return nama;
}

const QList<WorkOrder> &mockWorkOrder() {
    // Item flags agree with the stage: both siapBayar orders have all items done, the antre order
    // has none, and in WO-0144 the awaited part is still open while the check is done.
    static const QList<WorkOrder> daftar{
        wo({"WO-0142",
            3,
            "Mesin brebet saat digas",
            TahapWo::dikerjakan,
            85,
            {part("Kampas rem belakang", 65000, true), jasa("Tune up", 90000),
             jasa("Ganti oli", 30000)},
            0,
            "Bay 1"}),
        wo({"WO-0143",
            5,
            "AC tidak dingin dan berbau apek",
            TahapWo::antre,
            20,
            {jasa("Servis AC mobil", 250000), part("Freon AC R134a", 180000),
             part("Filter udara", 95000), jasa("Kuras radiator", 105000)}}),
        wo({"WO-0141",
            2,
            "Rem depan berdecit",
            TahapWo::siapBayar,
            150,
            {part("Kampas rem depan", 75000, true), jasa("Jasa pasang kampas rem", 35000, true)},
            1,
            "Bay 2"}),
        wo({"WO-0140",
            0,
            "Susah starter di pagi hari",
            TahapWo::siapBayar,
            210,
            {part("Aki 45 Ah", 720000, true), jasa("Jasa pasang aki", 30000, true)},
            0,
            "Bay 3"}),
        wo({"WO-0144",
            4,
            "Rem kurang pakem",
            TahapWo::menungguPart,
            60,
            {part("Kampas rem depan", 75000), jasa("Cek rem", 20000, true)},
            1,
            "Bay 4",
            "Menunggu kampas rem depan dari pemasok"}),
    };
    return daftar;
}

} // namespace mock_wo
