#pragma once
// The branch's master records: parts, services, customers and the option lists of
// their forms (categories, units, customer tiers). The catalogue and customer screens
// reach them through nothing else.
//
// masterRepo() is asked at every operation and kept by nobody: with the server it is a
// new server variant over the global API client, in design mode the one sample
// repository of the process (master_contoh), which keeps its own records in memory (the
// cashier does not see its changes). A server refusal, a lost connection and a refusal of
// the sample repository fail with ApiException; a reply of the wrong shape with GalatBaca.
//
// Texts are passed as typed; the repository trims them.

#include "data/ragu/kiriman.h"
#include "models/master_data.h"

#include <QList>
#include <QString>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>

// A part as the form saves it; no id creates one. `sku` and `stokAwal` count only
// when creating.
struct IsiPart {
    std::optional<qint64> id{};
    QString nama{};
    std::optional<QString> sku{};
    QString barcode{};
    std::optional<qint64> idKategori{};
    std::optional<qint64> idSatuan{};
    QString merek{};
    qint64 hargaBeli = 0;
    qint64 hargaJual = 0;
    qint64 stokMin = 0;
    QString lokasiRak{};
    qint64 stokAwal = 0;

    bool operator==(const IsiPart &) const = default;
};

struct IsiJasa {
    std::optional<qint64> id{};
    QString nama{};
    std::optional<qint64> idKategori{};
    qint64 hargaMobil = 0;
    qint64 hargaMotor = 0;
    QString tipeKomisi = QStringLiteral("persen"); // "persen" / "nominal"
    double nilaiKomisi = 0;

    bool operator==(const IsiJasa &) const = default;
};

struct IsiPelanggan {
    std::optional<qint64> id{};
    QString nama{};
    QString telepon{};
    qint64 idTier = 0;
    QString tipe = QStringLiteral("individu"); // "individu" / "perusahaan"
    QString alamat{};
    QString catatan{};

    bool operator==(const IsiPelanggan &) const = default;
};

class MasterRepo {
public:
    virtual ~MasterRepo() = default;

    // "jasa" gives the service categories, any other kind the part categories.
    virtual QCoro::Task<QList<Pilihan>> kategori(QString jenis) = 0;
    virtual QCoro::Task<QList<Pilihan>> satuan() = 0;
    virtual QCoro::Task<QList<Pilihan>> tipePelanggan() = 0;

    // Pages count from 1 and hold 25 rows.
    virtual QCoro::Task<HalamanMaster<PartMaster>>
    daftarPart(int halaman, std::optional<qint64> idKategori, QString cari) = 0;
    virtual QCoro::Task<void> simpanPart(IsiPart isi) = 0;
    // The part's new active state.
    virtual QCoro::Task<bool> ubahStatusPart(qint64 id) = 0;
    virtual QCoro::Task<void> hapusPart(qint64 id) = 0;

    virtual QCoro::Task<HalamanMaster<JasaMaster>>
    daftarJasa(int halaman, std::optional<qint64> idKategori, QString cari) = 0;
    virtual QCoro::Task<void> simpanJasa(IsiJasa isi) = 0;
    virtual QCoro::Task<bool> ubahStatusJasa(qint64 id) = 0;
    virtual QCoro::Task<void> hapusJasa(qint64 id) = 0;

    // `status`: none for all, "aktif" or "nonaktif".
    virtual QCoro::Task<HalamanMaster<PelangganMaster>>
    daftarPelanggan(int halaman, QString cari, std::optional<QString> status) = 0;
    // The created customer as the server numbered it; none for an update.
    virtual QCoro::Task<std::optional<PelangganMaster>> simpanPelanggan(IsiPelanggan isi) = 0;
    virtual QCoro::Task<bool> ubahStatusPelanggan(qint64 id) = 0;
    virtual QCoro::Task<void> hapusPelanggan(qint64 id) = 0;
};

namespace master_repo {

// Rows of every master page.
inline constexpr int ukuranHalaman = 25;

// The repository for one operation (see above).
std::shared_ptr<MasterRepo> masterRepo();

// A status reply's new state: the member `is_active` is exactly the number 1. Any other
// number is false; a value that is not a number fails when `wajibAngka` (parts and
// services) and is false otherwise (customers).
bool aktifDariStatus(const QJsonValue &data, bool wajibAngka);

// The digits of a text, in order ("0812-3456 01" gives "081234560").
QString hanyaAngka(const QString &teks);
// A phone as the register keeps it: digits only, a leading country code "62" read as the
// zero it stands for, leading zeros dropped, one "0" in front ("+62 812-5550" gives
// "08125550"); the empty text for a text without digits.
QString teleponNormal(const QString &teks);

// The guard of a form's record (kiriman::Penjaga): its saves and its deletion share it, so
// after any lost reply every write on the record reads the list first:
// - a new record: the rows of the same name, or of the typed SKU for a part and of the
//   same phone for a customer (which the server keeps one per record). A row holding what
//   the attempt sent is offered (`mungkin`; rows carry no time, so nothing tells the lost
//   attempt's record from an older one and none is taken as saved); a row that only shares
//   the name is offered as such (`namaSama`), one that only shares the SKU or phone is not
//   offered: the save is sent and the server's refusal tells the truth. Saving anew is
//   offered only where neither the input nor the attempt carries the SKU or phone of the
//   row found, and never beside a part that holds the attempt's opening stock or a service
//   that holds all the attempt sent;
// - an edit: saved (`ada`) when the record holds what the form holds now, else sent;
// - after a deletion, or for one: done (`ada`, no record) when the record is gone, else
//   sent.
template <typename R> struct IsiUntuk;
template <> struct IsiUntuk<PartMaster> { using Jenis = IsiPart; };
template <> struct IsiUntuk<JasaMaster> { using Jenis = IsiJasa; };
template <> struct IsiUntuk<PelangganMaster> { using Jenis = IsiPelanggan; };
// One write of a form: the input saved, or the record shown deleted.
template <typename R> struct TulisMaster {
    std::optional<typename IsiUntuk<R>::Jenis> simpan{};
    std::optional<R> hapus{};

    bool operator==(const TulisMaster &) const = default;
};
// Answers none for a write that was sent (the created customer for a new customer).
// A new record's saves are journalled (jurnal_ragu, kind jenisJurnal<R>): a doubt outlives
// the form, the session and the process, and the next new form of the kind takes it over.
template <typename R> using PenjagaRekaman = kiriman::Penjaga<TulisMaster<R>, std::optional<R>>;
template <typename R> PenjagaRekaman<R> penjagaRekaman();

// "part", "jasa", "pelanggan".
template <typename R> QString jenisJurnal();
template <> QString jenisJurnal<PartMaster>();
template <> QString jenisJurnal<JasaMaster>();
template <> QString jenisJurnal<PelangganMaster>();

// "Part Kampas rem depan", "Jasa Tune Up", "Pelanggan Pak Joko": a new record's input as the
// texts about an attempt name it; a name that begins with its kind's word ("Jasa Spooring")
// is told as it is.
QString ringkas(const IsiPart &isi);
QString ringkas(const IsiJasa &isi);
QString ringkas(const IsiPelanggan &isi);

// The input of a record's form as the record holds it.
IsiPart isiRekaman(const PartMaster &r);
IsiJasa isiRekaman(const JasaMaster &r);
IsiPelanggan isiRekaman(const PelangganMaster &r);

// An edit is made on a copy read earlier, and the back office keeps no version of a record:
// before an edit is sent, the record is read again (one request, found by what never changes
// of it: a part's SKU, a service's or customer's code).
// - bacaBerubah: the record as it is now when another desk changed what the form edits since
//   `awal` was read; none when it holds what `awal` holds, or when it is not found (the write
//   then tells what happened to it);
// - bidangBerubah: what differs between two copies, by the member names of the requests
//   ("name", "sell_price");
// - teksBerubah: "PT-0110 diubah di tempat lain: nama, harga jual.";
// - terapkan: the user's edit (what `kini` changed of `awal`) onto the fresh copy `segar`.
template <typename R> QCoro::Task<std::optional<R>> bacaBerubah(R awal);
template <typename R> QStringList bidangBerubah(const R &awal, const R &segar);
template <typename R> QString teksBerubah(const R &awal, const R &segar);
template <typename R>
typename IsiUntuk<R>::Jenis terapkan(const R &awal, const typename IsiUntuk<R>::Jenis &kini,
                                     const R &segar);

} // namespace master_repo
