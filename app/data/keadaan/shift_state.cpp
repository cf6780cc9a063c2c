/*
 * Holds the open cash session and the closed ones for the whole process and works out what a
 * session's drawer should contain. Closing first totals the open session from the sales and
 * expense lists, then puts the closed copy in the history and empties the open slot. Sales,
 * returns and expenses are matched to a session by its id alone, so two sessions must not share
 * one.
 */
#include "data/keadaan/shift_state.h"

#include "data/contoh/mock_kasir.h"
#include "data/keadaan/pengeluaran_state.h"
#include "data/keadaan/transaksi_state.h"
#include "services/api_klien.h"
#include "services/layanan.h"
#include "utils/bulat.h"

namespace shift_state {

namespace {

QDateTime hariLalu(int hari, int jam, int menit) {
    return QDateTime(QDate::currentDate().addDays(-hari), QTime(jam, menit));
}

QDateTime hariIni() {
    return hariLalu(0, 8, 2);
}

// Each ran from 08:00 to 17:30 of its day.
ShiftKas shiftTutup(int n, int hari, qint64 kasAwal, qint64 kasDiharapkan, qint64 kasAkhir) {
    return ShiftKas{.id = QStringLiteral("h%1").arg(n),
                    .kasir = mock_kasir::kasirContoh(),
                    .waktuBuka = hariLalu(hari, 8, 0),
                    .kasAwal = kasAwal}
        .ditutup(QString(), kasAkhir, kasDiharapkan, hariLalu(hari, 17, 30));
}

QList<ShiftKas> riwayatAwal() {
    // Asked only once, when riwayatShift is first called: an API client installed after that finds
    // the samples already in the list.
    if (layanan::api())
        return {};
    // The last two amounts are expected and counted cash: "h4" expected 1940000 and counted
    // 1920000, so it closed 20000 short, while "h3" closed 15000 over.
    return {
        shiftTutup(5, 1, 500000, 2080000, 2080000), shiftTutup(4, 2, 500000, 1940000, 1920000),
        shiftTutup(3, 3, 500000, 2310000, 2325000), shiftTutup(2, 4, 400000, 1560000, 1560000),
        shiftTutup(1, 5, 500000, 1870000, 1850000),
    };
}

} // namespace

Teramati<std::optional<ShiftKas>> &shiftAktif() {
    static Teramati<std::optional<ShiftKas>> nilai(ShiftKas{.id = QStringLiteral("s0"),
                                                            .kasir = mock_kasir::kasirContoh(),
                                                            .waktuBuka = hariIni(),
                                                            .kasAwal = 500000});
    return nilai;
}

TeramatiDaftar<ShiftKas> &riwayatShift() {
    static TeramatiDaftar<ShiftKas> nilai(riwayatAwal());
    return nilai;
}

int &nomorShift() {
    static int nomor = 0;
    return nomor;
}

ShiftKas bukaShift(qint64 kasAwal, const QString &kasir) {
    // The opening cash and cashier passed in are then ignored, and no session number is used up.
    if (const std::optional<ShiftKas> &aktif = shiftAktif().nilai())
        return *aktif;
    const ShiftKas baru{.id = QStringLiteral("s%1").arg(++nomorShift()),
                        .kasir = kasir,
                        .waktuBuka = QDateTime::currentDateTime(),
                        .kasAwal = kasAwal};
    shiftAktif().setel(baru);
    return baru;
}

std::optional<ShiftKas> tutupShift(const QString &catatan, qint64 kasAkhir) {
    const std::optional<ShiftKas> aktif = shiftAktif().nilai();
    if (!aktif)
        return std::nullopt;
    const ShiftKas ditutup = aktif->ditutup(catatan, kasAkhir, totalShift(*aktif).kasDiharapkan(),
                                            QDateTime::currentDateTime());
    // The history is set before the open slot is emptied, so whoever sees that no session is open
    // already finds the closed one there.
    riwayatShift().setel(QList<ShiftKas>{ditutup} + riwayatShift().nilai());
    shiftAktif().setel(std::nullopt);
    return ditutup;
}

TotalShift totalShift(const ShiftKas &shift) {
    TotalShift total{.kasKeluar = pengeluaran_state::pengeluaranTunaiShift(shift.id),
                     .kasAwal = shift.kasAwal};
    for (const Transaksi &t : transaksi_state::daftarTransaksi().nilai()) {
        if (t.shiftId == shift.id && t.status == StatusTransaksi::lunas) {
            ++total.jumlahTransaksi;
            qint64 &perMetode = total.perMetode[t.pembayaran.metode];
            perMetode = bulat::tambah(perMetode, t.total.total);
        }
        // Outside the check above on purpose of the count: a return belongs to the session it was
        // made in, whatever the sale's own session or status. A sale paid in "s1" and returned for
        // cash in "s2" counts as a sale of "s1" and as a cash return of "s2".
        for (const ReturTransaksi &r : t.retur) {
            if (r.shiftId == shift.id && r.tunai)
                total.kasRetur = bulat::tambah(total.kasRetur, r.nilaiBersih);
        }
    }
    return total;
}

} // namespace shift_state
