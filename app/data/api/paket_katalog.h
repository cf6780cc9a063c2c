#pragma once
// Service packages: fixed-price bundles of services and parts, with a price per
// vehicle kind. Server mode asks the server, which prices the components and
// splits the package price; design mode splits the sample packages locally.

#include "models/kasir.h"
#include "models/work_order.h"

#include <QJsonObject>
#include <QList>
#include <QString>
#include <optional>
#include <qcoro/qcorotask.h>

struct PaketKatalog {
    std::optional<qint64> id; // absent in design mode
    QString kode;
    QString nama;
    qint64 harga = 0; // for the vehicle kind asked for
    qint64 jumlahItem = 0;
};

struct KomponenPaket {
    JenisItem jenis = JenisItem::jasa;
    std::optional<qint64> id; // catalogue id; absent in design mode
    QString nama;
    double qty = 0;
    qint64 hargaSatuan = 0;
    qint64 kotor = 0;                   // hargaSatuan × qty, rounded
    qint64 porsi = 0;                   // share of the package price
    qint64 diskon = 0;                  // kotor − porsi
    std::optional<qint64> stokTersedia; // parts whose stock is known
};

struct DetailPaket {
    std::optional<qint64> id;
    QString kode;
    QString nama;
    std::optional<QString> catatan;
    qint64 harga = 0;
    qint64 total = 0; // sum of the shares
    // The price is not below the components' normal total: every component keeps
    // its gross value and carries no discount.
    bool diAtasNormal = false;
    QList<KomponenPaket> komponen;

    // Throws json_baca::GalatBaca on a missing or mistyped member.
    static DetailPaket dariJson(const QJsonObject &json);
};

// A design-mode component before pricing.
struct IsiMentah {
    JenisItem jenis = JenisItem::jasa;
    QString nama;
    qint64 hargaSatuan = 0;
    double qty = 0;
    std::optional<qint64> stokTersedia;
};

namespace paket_katalog {

// The packages whose name contains the trimmed text (all for an empty text),
// priced for the vehicle kind. A reply of the wrong shape fails with GalatBaca;
// server failures arrive as ApiException.
QCoro::Task<QList<PaketKatalog>> cariPaket(QString teks, JenisUnit unit);
// One package with its priced components. Server mode takes the server's split
// as sent; a package unknown to design mode (or without a server id in server
// mode) fails with ApiException "paket_tidak_ditemukan".
QCoro::Task<DetailPaket> muatDetailPaket(PaketKatalog paket, JenisUnit unit);

// The local price split: the last component takes the remainder, so the shares
// add up to the price unless a share had to be limited to its gross.
DetailPaket uraikanPaket(std::optional<QString> catatan, const QList<IsiMentah> &isi,
                         const QString &kode, const QString &nama, qint64 harga);

// ---- Internal, declared for the tests ----

// A design-mode component priced from the sample catalogue: the first entry of
// that kind whose name equals `nama` exactly gives the unit price and, for a
// stocked part, the units available; no entry gives price 0 and no stock.
IsiMentah isiTiruan(JenisItem jenis, const QString &nama, double qty);

} // namespace paket_katalog
