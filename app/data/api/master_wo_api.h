#pragma once
// The reference data of bills and new work orders from the server: the catalogue
// search and its categories, the customer tiers, symptoms and mechanics, the
// vehicle lookup, and the creation of a work order.
//
// Every call takes the API client; without one (design mode) the callers use the
// sample data instead. Request failures are the client's ApiException.

#include "data/api/booking_api.h"
#include "data/ragu/kiriman.h"
#include "models/kasir.h"
#include "models/kendaraan_pelanggan.h"
#include "models/master_data.h"
#include "models/work_order.h"
#include "services/api_galat.h"
#include "utils/json_tulis.h"

#include <QJsonObject>
#include <QList>
#include <QString>
#include <optional>
#include <qcoro/qcorotask.h>

class ApiKlien;

struct KategoriKatalog {
    std::optional<qint64> id{}; // absent for the design-mode categories
    QString nama{};

    bool operator==(const KategoriKatalog &) const = default;
};

struct GejalaMaster {
    std::optional<qint64> id{}; // absent in design mode
    QString label{};

    bool operator==(const GejalaMaster &) const = default;
};

enum class StatusMekanik { tersedia, sibuk, hampir };

struct MekanikMaster {
    std::optional<qint64> id{}; // absent in design mode
    QString nama{};
    StatusMekanik status = StatusMekanik::tersedia;
    QString catatan{};

    bool operator==(const MekanikMaster &) const = default;
};

// The master data of the new-work-order dialog and the mechanic picker, each list
// in the server's order.
struct MasterWo {
    QList<TipePelanggan> tipe{};
    QList<GejalaMaster> gejala{};
    QList<MekanikMaster> mekanik{};

    bool operator==(const MasterWo &) const = default;
};

// Optional narrowing of the catalogue search.
struct SaringKatalog {
    std::optional<qint64> idPelanggan{};
    std::optional<qint64> kategoriId{};
};

// What the new-work-order dialog has gathered; susunBadanBuatWo turns it into the
// body of POST /work-orders. The vehicle's members are filled for a known vehicle too
// (its plate and kind, which the check and the journal read), though only its id is sent.
struct IsiBuatWo {
    QString catatanInternal{};
    std::optional<QString> eta{};
    std::optional<KlaimGaransi> garansi{};
    QList<qint64> idGejala{}; // in the order of the master list
    QList<ItemNota> baris{};
    QString keluhan{};
    json_tulis::Objek kendaraan{};       // sent only for a vehicle the server does not know
    std::optional<qint64> idKendaraan{}; // the server's vehicle, when one was looked up
    std::optional<qint64> idMekanik{};
    qint64 odometer = 0;
    json_tulis::Objek pelanggan{}; // sent with `kendaraan`
    // The booking the work order is made for (its id, code and plate), never sent: kept in
    // the journal, so that whichever check finds the work order marks the booking served.
    std::optional<Booking> booking{};
};

namespace master_wo_api {

// GET /catalog?q=..&type=..&kind=..&with_tiers=1[&customer_id=..]&limit=50[&category_id=..].
// A reply of the wrong shape throws GalatBaca.
QCoro::Task<QList<ItemKatalog>> cariKatalogApi(ApiKlien &klien, JenisItem jenis, QString teks,
                                               JenisUnit unit, SaringKatalog saring = {});
// GET /catalog/categories?type=jasa|part. A reply of the wrong shape throws GalatBaca.
QCoro::Task<QList<KategoriKatalog>> muatKategoriKatalogApi(ApiKlien &klien, JenisItem jenis);
// The three lists requested together. The request that failed first decides the
// failure, raised once all three have ended; an unreadable reply is
// ApiException::tidakDikenal().
QCoro::Task<MasterWo> muatMasterWoApi(ApiKlien &klien);
// GET /customer-tiers, in the server's order. An unreadable reply is
// ApiException::tidakDikenal().
QCoro::Task<QList<TipePelanggan>> muatTipePelangganApi(ApiKlien &klien);
// GET /vehicles/lookup?q=<teks as given>. A reply of the wrong shape throws GalatBaca.
QCoro::Task<QList<KendaraanPelanggan>> cariKendaraanApi(ApiKlien &klien, QString teks);

// POST /work-orders, then the new work order read back. Once the POST has
// succeeded the creation does not fail on the read back: a minimal work order
// stands in, and a forced reload of the work-order list is started either way.
QCoro::Task<WorkOrder> buatWoApi(ApiKlien &klien, json_tulis::Objek badan);
json_tulis::Objek susunBadanBuatWo(const IsiBuatWo &isi);
// The members `vehicle` and `customer` of a new vehicle's body, in their order.
json_tulis::Objek objekKendaraan(const QString &plat, JenisUnit unit, const QString &merek,
                                 const QString &model, std::optional<qint64> tahun);
json_tulis::Objek objekPelanggan(const QString &nama, const QString &telepon,
                                 std::optional<qint64> idTier);

// The guard of one new-work-order form (kiriman::Penjaga): it posts with buatWoApi.
// After a creation whose reply was lost, the next save reads the queue for the plate
// first (periksaBuatWo). Its creates are kept in the journal of writes in doubt
// (jurnalBuatWo), so the doubt outlives the form, the session and the process. A check that
// finds the work order of an attempt made for a booking marks that booking served
// (booking_api::layaniBooking) before it answers. Server mode only.
using PenjagaBuatWo = kiriman::Penjaga<IsiBuatWo, WorkOrder>;
PenjagaBuatWo penjagaBuatWo();
// The kind "work_order" of the journal: everything the form holds (the lines whole, the
// booking when there is one; an entry without it reads as made without a booking), named
// "Work order B 1234 CD · Ganti oli" (the complaint, else the first lines), the record by
// its code.
kiriman::Jurnal<IsiBuatWo, WorkOrder> jurnalBuatWo();
// The queue's first page for the plate of the attempt (GET /work-orders?q=<plate>): a
// work order of the plate checked in since the attempt started with what it sent
// (complaint, lines, odometer) is the attempt's: `ada` while `sekarang` still sends the
// same (a vehicle the attempt registered may be named by its id now), else `mungkin`.
// Another one checked in since only shares the plate (`namaSama`, the newest); one older
// than the attempt is never its record. None is `tidakAda`. Fails like muatHalamanWo.
QCoro::Task<kiriman::HasilPeriksa<WorkOrder>> periksaBuatWo(kiriman::Percobaan<IsiBuatWo> p,
                                                            IsiBuatWo sekarang);

// The customer of that server id as the customer search finds them by `nama`
// (GET /customers?q=<nama>), with their tier; none when it does not.
QCoro::Task<std::optional<Pelanggan>> muatPelangganApi(ApiKlien &klien, qint64 id, QString nama);

// The master data of design mode: the three tiers, the ten symptoms and the three
// sample mechanics, each with its status and "<n> WO aktif" from the work-order
// list as it is at the call.
MasterWo masterWoTiruan();

// The readers; each throws GalatBaca on a missing or mistyped required member.
ItemKatalog itemKatalogDariJson(const QJsonObject &o);
TipePelanggan tipeDariJson(const QJsonObject &o);
MekanikMaster mekanikDariJson(const QJsonObject &o);
KendaraanPelanggan kendaraanDariJson(const QJsonObject &o);

// The sample catalogue of one kind (design mode): the entries whose name holds `cari`,
// trimmed, in either case; all of them for an empty text.
QList<ItemKatalog> katalogContoh(JenisItem jenis, const QString &cari = {});

} // namespace master_wo_api
