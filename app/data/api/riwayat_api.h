#pragma once
// The sales history from the server: the one reader of the server's sale
// object, the page of sales kept in transaksi_state::daftarTransaksi with its
// load state and counts, the query and the date range that choose the page,
// and the two actions on a past sale, void and return.
//
// Every operation looks at layanan::api() first; without a client (design mode)
// the loader does nothing and the actions work on the shared list in memory.

#include "data/keadaan/transaksi_state.h"
#include "models/kasir.h"
#include "models/transaksi.h"
#include "utils/teramati.h"

#include <QDate>
#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QPair>
#include <QSet>
#include <QString>
#include <exception>
#include <optional>
#include <qcoro/qcorotask.h>

// The last load of the history page.
struct KeadaanRiwayat {
    bool memuat = false;
    std::optional<QString> galat{};   // why the last load failed; none after a success
    std::optional<QDateTime> waktu{}; // the last successful load, local time

    bool operator==(const KeadaanRiwayat &) const = default;
};

// The counts of the last page loaded.
struct RingkasanRiwayat {
    qint64 total = 0; // sales matching the query over all pages
    qint64 lunas = 0;
    qint64 batal = 0;
    qint64 omzet = 0;

    bool operator==(const RingkasanRiwayat &) const = default;
};

// What the history screen asks for; written by the screen before each reload.
struct QueryRiwayat {
    int halaman = 1;
    int ukuranHalaman = 25;
    QString cari{}; // as typed; the loader trims it
    FilterRiwayat filter = FilterRiwayat::semua;
};

// Both ends included.
struct RentangRiwayat {
    QDate dari{};
    QDate sampai{};

    bool operator==(const RentangRiwayat &) const = default;
};

// The returned quantity of each sale line by its position in the sale's lines,
// one entry per line in the order the lines were first given a quantity; a
// position given twice keeps its first place and its last quantity.
using QtyRetur = QList<QPair<int, double>>;

// A return to record on a sale.
struct PermintaanRetur {
    std::optional<qint64> idAkun{};     // the server account the money moves through
    std::optional<QString> labelAkun{}; // its caption (kept only by the local return)
    QString alasan{};
    QList<ItemNota> pengganti{}; // replacement parts, with their catalogue id
    QtyRetur qty{};
    std::optional<QString> shiftId{};
    bool tunai = false; // the money moves through the cash drawer
};

namespace riwayat_api {

// Process-wide, never reset; written only by the loader.
Teramati<KeadaanRiwayat> &keadaanRiwayat();
Teramati<RingkasanRiwayat> &ringkasanRiwayat();
// Process-wide; the loader only reads it, except that choosing a range sets page 1.
QueryRiwayat &queryRiwayat();

// The chosen range, or today to today when none was chosen.
RentangRiwayat rentangRiwayat();
// The codes of the sales whose copy here may predate a void or return on them: one whose
// outcome is unknown, or one recorded whose reload failed. Process-wide, whichever dialog
// or page sent it: a sale leaves it only when a load that started after that write
// succeeds and shows the sale. No void or return is offered on such a copy. Written only
// here.
Teramati<QSet<QString>> &notaBasi();
bool basi(const QString &kode);
// Reads the history for the sale `kode`: its copy from a load that started after its last
// doubtful write (the one held when it is not stale). Fails with kiriman::galatTakPasti()
// while no such load could be read.
QCoro::Task<Transaksi> bacaNota(QString kode);

// Both ends of rentangRiwayat are today.
bool riwayatHariIni();
// Stores the range, goes back to page 1 and completes when the reload has.
QCoro::Task<void> pilihRentangRiwayat(RentangRiwayat rentang);

// One sale object. A missing required member, a member of the wrong type, or a
// returned line that names no line of the sale throws GalatBaca.
Transaksi transaksiDariJson(const QJsonObject &o);

// Reloads the page of the query and the range into transaksi_state::daftarTransaksi;
// never fails, failures go into keadaanRiwayat. At most one load runs at a time:
// a reload asked for meanwhile runs once the running one has ended (with the query
// as it is then), and its caller waits for it.
QCoro::Task<void> muatUlangRiwayat();
// Why the last load failed, none after one that succeeded: what keadaanRiwayat's text says.
std::exception_ptr galatMuatRiwayat();

// Voids a paid sale on the server, then waits for the reload. The history is loaded just
// before the post: when the sale changed there since `transaksi` (voided, returns recorded),
// nothing is sent and it fails with salinan_lama::Berubah<Transaksi> naming the change; a load
// that fails sends nothing and fails as it did, and a page that no longer holds the sale fails
// with 404 "nota_tidak_di_halaman". Once the post may have reached the server, the sale is in
// notaBasi until a later load shows it. A conflict (409) reloads the history and reads it as
// the load before the post. Otherwise it fails with the server's ApiException, or 409
// "belum_sinkron" for a sale the server has not numbered yet (a reload is started then). In design
// mode it is the local void of transaksi_state::voidTransaksi, whose refusal changes nothing and
// fails as 400 "void_gagal".
QCoro::Task<void> aksiVoid(Transaksi transaksi, QString alasan, QString oleh);

// Records a return, waits for the reload and gives the return's code ("-" when
// the server sends none); reads the sale first, marks it and reads a conflict as aksiVoid does.
// Fails with the server's ApiException, 409 "belum_sinkron" as aksiVoid, 400
// "item_retur_tidak_dikenal" when a returned line cannot be named to the server, or 200
// "respons_tidak_dikenal" when the server's answer cannot be read (the return may be recorded;
// nothing is reloaded then). In design mode it is the local return of transaksi_state::prosesRetur,
// whose refusal fails as 400 "retur_gagal" with its text.
QCoro::Task<QString> aksiRetur(Transaksi transaksi, PermintaanRetur retur);

} // namespace riwayat_api
