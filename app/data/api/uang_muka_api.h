#pragma once
// Customer deposits ("uang muka"): money left with the workshop before paying,
// held until it is applied to a bill or refunded. The server keeps and books
// them; the client lists them, takes new ones and refunds them.
//
// Deposits exist only with the server: without the global API client (design
// mode) the calls refuse with "mode_desain", except the deposits offered at
// payment, which are then simply none.
//
// Every call asks the server again; nothing is cached. A reply that cannot be
// read fails with GalatBaca (an ordinary error, not an ApiException).

#include "data/ragu/kiriman.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>
#include <qcoro/qcorotask.h>

enum class StatusUangMuka { dipegang, terpakai, dikembalikan };

struct UangMuka {
    qint64 id = 0;
    QString kode{};
    qint64 jumlah = 0;
    QString metode{}; // wire code of how it came in: "cash", "transfer" or "qris"
    StatusUangMuka status = StatusUangMuka::dipegang;
    std::optional<QString> kodeWo{};
    std::optional<QString> plat{};
    std::optional<QString> namaPembayar{};  // the name the server shows the deposit under
    std::optional<QDateTime> waktuTerima{}; // local time
    std::optional<QString> kodeTransaksi{}; // the sale that used it
    std::optional<QString> alasanRefund{};
    std::optional<double> persenMdr{}; // the bank's QRIS fee
    qint64 biayaMdr = 0;
    bool mdrDibalik = false; // the QRIS fee was reversed by a refund

    bool operator==(const UangMuka &) const = default;
};

// The key figures above the deposit list; all zero before the first load.
struct RingkasanUangMuka {
    qint64 jumlahDipegang = 0; // how many deposits are held
    qint64 totalDipegang = 0;
    qint64 totalDiterima = 0;
    qint64 totalDikembalikan = 0;

    bool operator==(const RingkasanUangMuka &) const = default;
};

// One page of the deposit list, with the rights the server grants on it.
struct HalamanUangMuka {
    QList<UangMuka> rows{};
    qint64 total = 0; // matching deposits over all pages
    RingkasanUangMuka ringkasan{};
    bool bisaTerima = false;
    bool bisaKembalikan = false;

    bool operator==(const HalamanUangMuka &) const = default;
};

namespace uang_muka_api {

// "active", "applied", "refunded".
QString kodeStatus(StatusUangMuka s);
// "Dipegang", "Terpakai", "Dikembalikan".
QString labelStatus(StatusUangMuka s);
// Any code outside the three, and none, is dipegang.
StatusUangMuka statusDariKode(const std::optional<QString> &kode);

struct SaringUangMuka {
    int halaman = 1;
    QString kata{}; // search text; blank sends none
    std::optional<StatusUangMuka> status{};
    std::optional<qint64> woId{};
};

// What the cashier enters for a new deposit.
struct UangMukaBaru {
    qint64 jumlah = 0;
    QString metode{};
    std::optional<qint64> idAkunBank{};
    std::optional<qint64> idWo{};
    std::optional<QString> namaPembayar{}; // sent trimmed, left out when blank
    QString catatan{};                     // as the payer name
    std::optional<double> persenMdr{};     // sent only with "qris"
    std::optional<QString> kodeWo{};       // names the work order in texts; not sent

    bool operator==(const UangMukaBaru &) const = default;
};

// "Uang muka Rp 200.000 · Pak Joko" (the payer trimmed, else "WO " and the work order's
// code): how a receipt is named to the user.
QString ringkas(const UangMukaBaru &baru);

// GET /deposits, 25 rows a page. Fails with the client's ApiException.
QCoro::Task<HalamanUangMuka> muatDaftarUangMuka(SaringUangMuka saring = {});

// The deposits that may be applied to a bill, in the server's order. Never an
// ApiException: design mode and every failed request give none.
QCoro::Task<QList<UangMuka>> muatUangMukaTersedia(std::optional<qint64> idPelanggan,
                                                  std::optional<qint64> idWo);

// POST /deposits; the new deposit. Fails with the client's ApiException.
QCoro::Task<UangMuka> terimaUangMuka(UangMukaBaru baru);

// POST /deposits/<id>/refund with the trimmed reason; the deposit as refunded.
QCoro::Task<UangMuka> kembalikanUangMuka(qint64 id, QString alasan);

// The guard of one receive form (kiriman::Penjaga): it posts with terimaUangMuka, and keeps
// each receipt in the journal of writes in doubt (kind "uang_muka", all it sends), so that a
// lost reply outlives the form, the session and the process. After a lost reply the next
// save first reads the deposits of the work order, or those the payer's name finds. Only a
// deposit that holds what the attempt sent (the amount, the method, no work order for a free
// one, the payer's name, the QRIS percent given) and was received at or after the attempt
// started, on the API client's clock, is the attempt's: `ada` while the form still sends
// the same, else `mungkin`. The server stamps to the second, or to the minute (a stamp with
// no seconds): the start is cut to the same before comparing. A deposit received before
// the attempt, or at no time the server gives, is someone else's and never offered.
// The journal's check of the kind (jurnal_ragu::periksa("uang_muka")) is registered here.
using PenjagaTerima = kiriman::Penjaga<UangMukaBaru, UangMuka>;
PenjagaTerima penjagaTerima();
// Settles the receipts in doubt that no form holds (the deposits screen when it opens);
// what was found, in the user's words.
QCoro::Task<QList<jurnal_ragu::Laporan>> periksaTertunda();

// The refund of a held deposit ("Kembalikan"), through that deposit's one guard
// (kiriman::Penjaga), kept for the life of the process: a refund whose reply was lost
// outlives its dialog, and the next refund of that deposit, from whichever dialog, reads the
// deposit back first (found by its code): refunded there, the refund is done and nothing is
// sent (`sudahAda`); still held, it is sent; a deposit the list does not show fails the
// check. Any other refund reads the deposit just before it is sent, and nothing is sent when
// the status there is not `dp`'s: refunded once a reply of that deposit's refund was lost,
// the refund is done (`sudahAda`); else, another desk having applied or refunded it, it fails
// with salinan_lama::Berubah<UangMuka> naming the change. That read failing sends nothing and
// fails as it did (404 "uang_muka_tidak_terbaca" when the list does not show the deposit). A
// 409 refusal, another desk having acted between the read and the post, reads the deposit
// once more and decides the same way; else the refusal is passed on.
// Fails as Penjaga::simpan does otherwise.
QCoro::Task<kiriman::Hasil<UangMuka>> kembalikan(UangMuka dp, QString alasan);
// The reason of the refund of deposit `idDp` whose outcome is unknown; none when there is none.
std::optional<QString> alasanRagu(qint64 idDp);
// Reads back, sending nothing, the deposit whose refund is in doubt: `sudahAda` when it is
// refunded; none when there is no doubt and when it is still held (the doubt is gone, the
// next refund sends). A failing read leaves the doubt and passes its failure on.
QCoro::Task<std::optional<kiriman::Hasil<UangMuka>>> pastikanKembalikan(UangMuka dp);

} // namespace uang_muka_api
