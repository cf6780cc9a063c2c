/*
 * Keeps the expenses in one list for the whole process, adds to it and sums it per cash session. A
 * new expense takes the next number, joins a copy of the list, and that copy is sorted before it
 * replaces the old one, so the stored list is not left unsorted in between. The session sum reads
 * the same list and is what shift_state counts as cash out.
 */
#include "data/keadaan/pengeluaran_state.h"

#include <QString>
#include <algorithm>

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
    // Written in the order urutkan would give, since nothing sorts the list before the first
    // booking.
    return {
        keluar(1, 0, 850000, std::nullopt),        keluar(2, 1, 65000, QStringLiteral("h5")),
        keluar(3, 2, 45000, QStringLiteral("h4")), keluar(4, 3, 300000, std::nullopt),
        keluar(5, 5, 30000, QStringLiteral("h1")), keluar(6, 9, 3500000, std::nullopt),
    };
}

// Compares ids as numbers after dropping the "e": as text, "e9" would rank above "e10". An id with
// no number there counts as 0.
int nomorId(const Pengeluaran &e) {
    return e.id.mid(1).toInt();
}

// Newer date first; on one day the larger id number first.
void urutkan(QList<Pengeluaran> &daftar) {
    std::stable_sort(daftar.begin(), daftar.end(), [](const Pengeluaran &a, const Pengeluaran &b) {
        return a.tanggal != b.tanggal ? a.tanggal > b.tanggal : nomorId(a) > nomorId(b);
    });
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

qint64 pengeluaranTunaiShift(const QString &shiftId) {
    qint64 jumlah = 0;
    for (const Pengeluaran &e : daftarPengeluaran().nilai()) {
        if (e.tunai && e.shiftId == shiftId)
            jumlah += e.jumlah;
    }
    return jumlah;
}

Pengeluaran catatPengeluaranOtomatis(qint64 jumlah) {
    // No session id is set, so pengeluaranTunaiShift counts this expense for no session.
    const Pengeluaran baru{.id = QStringLiteral("e%1").arg(++nomorPengeluaran()),
                           .tanggal = hari(0),
                           .jumlah = jumlah};
    QList<Pengeluaran> daftar = QList<Pengeluaran>{baru} + daftarPengeluaran().nilai();
    urutkan(daftar);
    daftarPengeluaran().setel(daftar);
    return baru;
}

} // namespace pengeluaran_state
