/*
 * Builds the sample vehicle register once, from a compact table whose rows name their owner by
 * position among the customers of mock_kasir. Each row is turned into a full record with the
 * owner's name and phone copied in, and the finished list is then shared by reference for the
 * whole process.
 */
#include "data/contoh/mock_kendaraan_bengkel.h"

#include "data/contoh/mock_kasir.h"

namespace mock_kendaraan_bengkel {

namespace {

struct Unit {
    const char *kunci;
    const char *plat;
    JenisUnit unit;
    const char *merek;
    const char *model;
    qint64 tahun;
    qint64 odometer;
    // Must lie within the list, here 0 to 5, since it is passed to at() unchecked. "v6" has 4,
    // which is customer "c5".
    int pemilik; // position among the sample customers
    QList<Kunjungan> riwayat;
};

// Month comes before day: (3, 14) is 14 March 2026. Every visit gets the same time, 09:30.
Kunjungan kunjungan(int bulan, int tanggal, const char *keluhan) {
    return {.waktu = QDateTime(QDate(2026, bulan, tanggal), QTime(9, 30)),
            .keluhan = QString::fromUtf8(keluhan)};
}

// The owner is taken by value because semuaPelanggan returns a temporary list; a reference into it
// would dangle after that statement.
KendaraanPelanggan kendaraan(const Unit &u) {
    // The sample customers come first in semuaPelanggan, in key order.
    const Pelanggan pemilik = mock_kasir::semuaPelanggan().at(u.pemilik);
    return {.kunci = QString::fromUtf8(u.kunci),
            .plat = QString::fromUtf8(u.plat),
            .unit = u.unit,
            .merek = QString::fromUtf8(u.merek),
            .model = QString::fromUtf8(u.model),
            .tahun = u.tahun,
            .odometer = u.odometer,
            .namaPemilik = pemilik.nama,
            .teleponPemilik = pemilik.telepon,
            .riwayat = u.riwayat};
}

} // namespace

const QList<KendaraanPelanggan> &mockKendaraan() {
    static const QList<KendaraanPelanggan> daftar = [] {
        const JenisUnit mobil = JenisUnit::mobil;
        const JenisUnit motor = JenisUnit::motor;
        // Row order matters beyond this list: the sample work orders pick a vehicle by position,
        // so 3 must remain "v4". Add rows at the end. An empty last field means no earlier visits.
        const QList<Unit> unit{
            {"v1",
             "B 1874 KRV",
             mobil,
             "Morvane",
             "Gemala",
             2020,
             68200,
             0,
             {kunjungan(3, 14, "Servis berkala"), kunjungan(6, 2, "AC kurang dingin"),
              kunjungan(9, 5, "Rem bunyi")}},
            {"v2", "B 3521 TKA", motor, "Zephra", "Kilas 125", 2021, 18450, 0, {}},
            {"v3", "D 4410 SNA", motor, "Zephra", "Lumen 150", 2019, 32700, 1, {}},
            {"v4",
             "B 2096 PLD",
             mobil,
             "Solvika",
             "Paraya",
             2018,
             154000,
             2,
             {kunjungan(4, 21, "Ganti oli"), kunjungan(8, 11, "Mesin brebet")}},
            {"v5", "F 6132 WLN", motor, "Ravika", "Sela 110", 2022, 21900, 3, {}},
            {"v6",
             "B 1457 HSN",
             mobil,
             "Morvane",
             "Senjani",
             2021,
             45300,
             4,
             {kunjungan(7, 8, "Spooring")}},
            {"v7",
             "B 9023 LAR",
             mobil,
             "Solvika",
             "Truvana",
             2019,
             112800,
             5,
             {kunjungan(5, 27, "Aki lemah")}},
        };
        QList<KendaraanPelanggan> hasil;
        for (const Unit &u : unit)
            hasil.append(kendaraan(u));
        return hasil;
    }();
    return daftar;
}

} // namespace mock_kendaraan_bengkel
