/*
 * Turns five short rows into stock movement records at the first call and shares that one list
 * from then on.
 */
#include "data/contoh/mock_part.h"

namespace mock_part {

const QList<PergerakanStok> &mockPergerakan() {
    // The quantity is positive in both directions; only the type tells incoming from outgoing.
    // After it come day, hour and minute, so 24, 12, 10, 20 means 24 pieces on 12 September at
    // 10:20. The part name is written out in each row, not looked up by id.
    const auto gerak = [](const char *idPart, const char *nama, TipePergerakan tipe, qint64 jumlah,
                          int tanggal, int jam, int menit, const char *catatan) {
        return PergerakanStok{.idPart = QString::fromUtf8(idPart),
                              .namaPart = QString::fromUtf8(nama),
                              .tipe = tipe,
                              .jumlah = jumlah,
                              .waktu = QDateTime(QDate(2026, 9, tanggal), QTime(jam, menit)),
                              .catatan = QString::fromUtf8(catatan)};
    };
    const auto masuk = TipePergerakan::masuk;
    const auto keluar = TipePergerakan::keluar;
    static const QList<PergerakanStok> daftar{
        gerak("p1", "Oli mesin 1 L", masuk, 24, 12, 10, 20, "Pembelian dari pemasok"),
        gerak("p4", "Kampas rem depan", keluar, 2, 15, 14, 5, "Pemakaian servis"),
        gerak("p7", "Busi", masuk, 30, 8, 9, 40, "Pembelian dari pemasok"),
        gerak("p11", "Filter udara", keluar, 4, 10, 16, 15, "Pemakaian servis"),
        gerak("p5", "Kampas rem belakang", keluar, 1, 17, 11, 0, "Penyesuaian stok opname"),
    };
    return daftar;
}

} // namespace mock_part
