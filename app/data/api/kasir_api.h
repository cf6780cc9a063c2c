#pragma once
// The cashier's server data: the shop settings (and with them the shop identity
// values of mock_kasir), the discount reasons, the payment references, voucher
// checks, the customer search, and the sale: its client request id, its body and
// its post.
//
// Every call that sends a request takes the API client; the callers pass the
// global one and call them only in server mode. Request failures are the
// client's ApiException and pass through unchanged, except in muatToko.

#include "models/kasir.h"
#include "services/api_galat.h"
#include "utils/json_tulis.h"
#include "utils/teramati.h"

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>

class ApiKlien;
class NotaDraft;
class PenahanRagu;
struct BayarRagu;

// The shop settings as the server gives them.
struct TokoServer {
    QString nama{};
    QString alamat{};
    QString telepon{};
    double pajakPersen = 11;
    // Always all five methods; a method is off only when the server says exactly false.
    QMap<MetodeBayar, bool> metode{};
    std::optional<qint64> idAkunKas{}; // the cash drawer's money account

    bool operator==(const TokoServer &) const = default;
};

// The bank accounts and card terminals offered at payment, in the server's order.
struct RefBayar {
    QList<AkunBank> akunBank{};
    QList<MesinEdc> mesinEdc{};
};

// One reason for a manual bill discount.
struct AlasanDiskon {
    QString label{};
    qint64 id = 0;

    bool operator==(const AlasanDiskon &) const = default;
};

// What the client keeps of a posted sale.
struct HasilBayar {
    qint64 id = 0; // 0 when the reply could not be read
    QString kode{};
    QDateTime waktuBayar{}; // local time
    QStringList catatanServis{};
    // What the server recorded, when its reply says so (whole rupiah). A retry after a
    // lost reply gets the sale recorded first, which is what the receipt must show.
    std::optional<qint64> total{};
    std::optional<qint64> kembalian{};
    // When the server recorded the sale ("paid_at"), when its reply says so.
    std::optional<QDateTime> stempel{};
    // The sale was recorded before this payment was first posted: another desk paid the same
    // saved bill under its request id, and the server answered with that sale. This payment
    // recorded nothing.
    bool dibayarLain = false;
};

namespace kasir_api {

// None until a shop load has succeeded, and again after bersihkanDataKasir.
Teramati<std::optional<TokoServer>> &tokoServer();

// GET /shop into tokoServer and the shop identity values. Never fails: without a
// client, and on any failure of the request or of the reading, nothing changes.
QCoro::Task<void> muatToko(ApiKlien *klien);
// A member of the wrong type throws GalatBaca.
TokoServer tokoDariJson(const QJsonObject &o);

// GET /discount-reasons, in the server's order; a label given twice keeps its
// first place and takes the later id. A reply of the wrong shape throws GalatBaca.
QCoro::Task<QList<AlasanDiskon>> muatAlasanDiskonApi(ApiKlien &klien);

// GET /payment-refs. A reply of the wrong shape fails as ApiException::tidakDikenal().
QCoro::Task<RefBayar> muatRefBayar(ApiKlien &klien);

// GET /vouchers/validate?code=..&subtotal=.. with the code trimmed and upper-cased.
// A refused code is the server's ApiException; a reply of the wrong shape throws
// GalatBaca.
QCoro::Task<DiskonManual> validasiVoucherApi(ApiKlien &klien, QString kode, qint64 subtotal);

// GET /customers?q=<trimmed text>. A reply of the wrong shape throws GalatBaca.
QCoro::Task<QList<Pelanggan>> cariPelangganApi(ApiKlien &klien, QString teks);
Pelanggan pelangganDariJson(const QJsonObject &o);

// 24 lower-case hex digits from 12 secure random bytes. One payment dialog makes
// one and sends it with every attempt, so the server can tell a retry.
QString idPermintaanBaru();

// "Nota ini sudah dibayar di kasir lain sebagai <kode>; tidak ada pembayaran baru": a payment
// answered with the sale another desk made of the same saved bill.
QString teksDibayarLain(const QString &kode);

// The body of POST /sales. `idUangMuka` in the order the deposits are applied.
json_tulis::Objek susunBadanBayar(const NotaDraft &nota, std::optional<qint64> hariTempo,
                                  const QString &idPermintaan, const Pembayaran &bayar,
                                  qint64 totalHarapan, qint64 jumlahUangMuka,
                                  const QList<qint64> &idUangMuka);

// POST /sales with the body as given. Once the server has accepted the sale a
// reply that cannot be read does not fail: the sale is recorded, so the result
// has id 0, the reply's code or "NOTA", and the current time.
QCoro::Task<HasilBayar> bayarApi(ApiKlien &klien, json_tulis::Objek badan);

// POST /sales of a bill's payment, kept in the journal of writes in doubt while its outcome
// is unknown: `penahan` (the bill's) writes the bill as it is now (`nota`, from
// NotaDraft::keJurnal) and the payment there before the body is sent, and then holds the
// outcome: none after a readable reply or a refusal (the entry goes), the payment after an
// unknown one (the entry stays, so the bill comes back after a sign-out or a restart).
// The answer tells whether its sale was recorded before the payment's first post started
// (HasilBayar::dibayarLain). Fails as bayarApi does.
QCoro::Task<HasilBayar> bayarTercatat(ApiKlien &klien, std::shared_ptr<PenahanRagu> penahan,
                                      QJsonObject nota, BayarRagu bayar);

// ---- design mode: what the screens show without a server

// The shop's name as bills and documents show it: the loaded settings', else the built-in one.
const QString &namaToko();

// The sample bank accounts and card terminals offered at payment.
RefBayar refBayarContoh();

// The money accounts of a return: the cash drawer first, then one per sample bank account.
const QList<AkunUang> &akunUangContoh();

// The sample voucher of that code as a bill discount; a code not known or a subtotal under
// its minimum is refused as the server would (ApiException 409, code "voucher").
DiskonManual validasiVoucherContoh(const QString &kode, qint64 subtotal);

// The sample customers whose name holds the text (either case) or whose phone holds it.
QList<Pelanggan> cariPelangganContoh(const QString &teks);
// The sample customer of exactly that name (case and blanks count).
std::optional<Pelanggan> pelangganContoh(const QString &nama);

// Forgets the cashier's data held in memory (the shop settings and the sales
// list), at once and without failing. Called first by the work-order data reset.
// The shop identity values stay as the last load set them.
void bersihkanDataKasir();

} // namespace kasir_api
