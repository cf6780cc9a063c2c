#pragma once
// The records of the customer, part and service registers, the customer tiers,
// the options of pick lists and one page of a server-side paged list.
//
// The readers throw GalatBaca on a reply of the wrong shape (utils/json_baca.h).

#include "utils/json_baca.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <functional>
#include <optional>

struct TipePelanggan {
    QString nama{};
    qint64 diskonPersen = 0;
    std::optional<qint64> id{};

    bool operator==(const TipePelanggan &) const = default;
};

template <typename T> struct HalamanMaster {
    QList<T> rows{};
    qint64 total = 0; // matching rows in the whole result, not only this page
    qint64 ukuranHalaman = 0;

    // From {rows, total, page, page_size}; all four are required, `page` is not kept.
    static HalamanMaster dariJson(const QJsonObject &o,
                                  const std::function<T(const QJsonObject &)> &bacaBaris) {
        HalamanMaster halaman;
        for (const QJsonValue &baris : json_baca::daftar(o.value(u"rows"), "rows"))
            halaman.rows.append(bacaBaris(json_baca::objek(baris, "baris rows")));
        halaman.total = json_baca::bulatPotong(o, "total");
        json_baca::bulatPotong(o, "page");
        halaman.ukuranHalaman = json_baca::bulatPotong(o, "page_size");
        return halaman;
    }

    bool operator==(const HalamanMaster &) const = default;
};

struct Pilihan {
    qint64 id = 0;
    QString nama{};

    static Pilihan dariJson(const QJsonObject &o);

    bool operator==(const Pilihan &) const = default;
};

struct PelangganMaster {
    qint64 id = 0;
    QString kode{};
    QString nama{};
    QString telepon{};
    qint64 idTier = 0;
    std::optional<QString> tier{};
    QString tipe = QStringLiteral("individu"); // "individu" / "perusahaan"
    std::optional<QString> alamat{};
    std::optional<QString> catatan{};
    qint64 jumlahKendaraan = 0;
    bool aktif = true;

    static PelangganMaster dariJson(const QJsonObject &o);

    bool operator==(const PelangganMaster &) const = default;
};

struct PartMaster {
    qint64 id = 0;
    QString sku{};
    std::optional<QString> barcode{};
    QString nama{};
    std::optional<QString> merek{};
    std::optional<qint64> idKategori{};
    std::optional<QString> kategori{};
    std::optional<qint64> idSatuan{};
    std::optional<QString> satuan{};
    qint64 hargaBeli = 0;
    qint64 hargaJual = 0;
    qint64 stokMin = 0;
    qint64 stok = 0;
    std::optional<QString> lokasiRak{};
    bool aktif = true;

    static PartMaster dariJson(const QJsonObject &o);
    PartMaster salin(bool aktif) const;

    bool operator==(const PartMaster &) const = default;
};

struct JasaMaster {
    qint64 id = 0;
    QString kode{};
    QString nama{};
    std::optional<qint64> idKategori{};
    std::optional<QString> kategori{};
    qint64 hargaMobil = 0;
    qint64 hargaMotor = 0;
    QString tipeKomisi = QStringLiteral("persen"); // "persen" / "nominal"
    double nilaiKomisi = 0;
    bool aktif = true;

    static JasaMaster dariJson(const QJsonObject &o);
    JasaMaster salin(bool aktif) const;

    bool operator==(const JasaMaster &) const = default;
};

// A vehicle of the sample customer register of design mode.
struct KendaraanMaster {
    qint64 id = 0;
    QString plat{};
    QString jenis{}; // "mobil" / "motor"
    QString merek{};
    QString model{};
    qint64 tahun = 0;
    qint64 odometer = 0;
    qint64 idPelanggan = 0; // the owning sample customer
    QString namaPelanggan{};
    QString teleponPelanggan{};
    std::optional<QString> label{}; // fleet caption

    bool operator==(const KendaraanMaster &) const = default;
};
