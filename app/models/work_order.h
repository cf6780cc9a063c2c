#pragma once
// The work orders of the workshop floor: their lines, warranty claim, stage
// and notes.
//
// Every member has a default initializer so that callers can build records
// with designated initializers naming only what they set (GCC warns about
// omitted members that have none).

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

enum class JenisItem { jasa, part };
enum class TahapWo { antre, dikerjakan, menungguPart, siapBayar, selesai, dibatalkan };

namespace work_order {

QString kodeJenis(JenisItem j);               // "jasa" / "part"
JenisItem jenisDariKode(const QString &kode); // "jasa" -> jasa, else part
QString labelTahap(TahapWo t);                // "Antre", "Dikerjakan", ...
QString kodeTahap(TahapWo t);                 // "queue", "work", ...
TahapWo tahapDariKode(const QString &kode);   // unknown -> antre

} // namespace work_order

struct ItemWo {
    QString nama{};
    JenisItem jenis = JenisItem::part;
    double qty = 0; // flat-rate hours for services
    qint64 harga = 0;
    bool selesai = false;
    std::optional<qint64> id{};
    qint64 diskon = 0; // rupiah for the whole line
    std::optional<qint64> idKatalog{};
    std::optional<QString> tipeDiskon{}; // "persen" / "nominal", as the server gave it
    double nilaiDiskon = 0;
    std::optional<qint64> paketId{};

    qint64 subtotal() const;

    bool operator==(const ItemWo &) const = default;
};

struct KlaimGaransi {
    std::optional<QString> referensi{};
    QString alasan = QStringLiteral("-");
    std::optional<qint64> beban{}; // known once the claim is finished

    KlaimGaransi denganBeban(qint64 jumlah) const;

    bool operator==(const KlaimGaransi &) const = default;
};

struct CatatanWo {
    QString teks{};
    QString oleh = QStringLiteral("-");
    QDateTime waktu{};

    bool operator==(const CatatanWo &) const = default;
};

// The replacements of WorkOrder::copyWith; an absent member keeps the field.
// `catatan` and `mekanik` can also be cleared: give them an empty inner value,
// `.mekanik = std::optional<QString>()` (a bare std::nullopt would mean "keep").
struct SalinWo {
    std::optional<std::optional<QString>> catatan{};
    std::optional<KlaimGaransi> garansi{};
    std::optional<QList<ItemWo>> items{};
    std::optional<QString> keluhan{};
    std::optional<std::optional<QString>> mekanik{};
    std::optional<qint64> odometer{};
    std::optional<TahapWo> tahap{};
};

struct WorkOrder {
    QString kode{};
    QString plat{};
    QString kendaraan{};
    QString pelanggan{};
    QString keluhan = QStringLiteral("-");
    TahapWo tahap = TahapWo::antre;
    std::optional<QString> mekanik{};
    std::optional<QString> bay{};
    QDateTime waktuMasuk{};
    QList<ItemWo> items{};
    std::optional<QString> catatan{}; // hold reason while waiting for parts
    QStringList gejala{};
    std::optional<QString> catatanInternal{};
    std::optional<KlaimGaransi> garansi{};
    std::optional<qint64> id{};
    std::optional<qint64> idPelanggan{};
    std::optional<QString> tierPelanggan{};
    qint64 diskonPersenPelanggan = 0;
    std::optional<QString> teleponPelanggan{};
    std::optional<QString> warnaKendaraan{};
    std::optional<qint64> odometer{};
    std::optional<QString> target{}; // ready for display
    std::optional<QString> dibuatOleh{};
    std::optional<QString> jenisKendaraan{}; // "mobil" / "motor", as the server sent it

    // The lines only: the tier discount and tax belong to the bill.
    qint64 total() const;
    qint64 jumlahSelesai() const;
    WorkOrder copyWith(const SalinWo &ubah) const;

    bool operator==(const WorkOrder &) const = default;
};
