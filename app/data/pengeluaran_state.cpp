#include "data/pengeluaran_state.h"

#include <QString>

namespace pengeluaran_state {

namespace {

// That many days before today, without time.
QDate hari(int hariLalu) {
    return QDate::currentDate().addDays(-hariLalu);
}

// The cash ones were paid from the drawer of a sample closed session of that day.
QList<Pengeluaran> pengeluaranAwal() {
    const auto keluar = [](int n, int hariLalu, qint64 jumlah, std::optional<QString> shiftId) {
        return Pengeluaran{.id = QStringLiteral("e%1").arg(n),
                           .tanggal = hari(hariLalu),
                           .jumlah = jumlah,
                           .tunai = shiftId.has_value(),
                           .shiftId = std::move(shiftId)};
    };
    return {
        keluar(1, 0, 850000, std::nullopt),        keluar(2, 1, 65000, QStringLiteral("h5")),
        keluar(3, 2, 45000, QStringLiteral("h4")), keluar(4, 3, 300000, std::nullopt),
        keluar(5, 5, 30000, QStringLiteral("h1")), keluar(6, 9, 3500000, std::nullopt),
    };
}

} // namespace

TeramatiDaftar<Pengeluaran> &daftarPengeluaran() {
    static TeramatiDaftar<Pengeluaran> nilai(pengeluaranAwal());
    return nilai;
}

int &nomorPengeluaran() {
    static int nomor = 6;
    return nomor;
}

} // namespace pengeluaran_state
