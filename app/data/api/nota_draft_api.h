#pragma once
// Saved bills ("Nota Tersimpan"): unpaid bills put aside on the server as named
// carts, listed, resumed and deleted; the wholesale information of a bill's parts,
// fetched when a bill is resumed or its customer changes. Without the global API
// client the saved bills live in this process only (design mode).
// It stays whole past 1,000 lines: the saved bills' requests, their readers and the in-process
// store of design mode answer the same calls.

#include "data/api/gabung_cart.h"
#include "data/ragu/kiriman.h"
#include "services/api_galat.h"
#include "utils/grosir.h"
#include "utils/json_tulis.h"
#include "utils/teramati.h"

#include <QDateTime>
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>
#include <variant>

class ApiKlien;
class NotaDraft;

// One saved bill of the list.
struct RingkasanDraft {
    qint64 id = 0;
    std::optional<QString> label{};
    std::optional<QString> labelPelanggan{};
    std::optional<QString> kodeWo{}; // set: made from a work order
    qint64 jumlahItem = 0;
    qint64 total = 0;
    QDateTime waktuUbah{}; // local time
    std::optional<QString> namaKaryawan{};
    // Set: paid here as this sale, its deletion from the server still pending on this PC. It
    // is neither resumed nor paid again.
    std::optional<QString> kodeTerbayar{};

    // The label, else the customer, else "WO <code>", else "Nota tanpa nama".
    QString judul() const;
};

namespace nota_draft_api {

// What a save of a bill sends: the saved bill it updates (none: a new one), its label,
// total and cart.
struct IsiDraft {
    std::optional<qint64> id{};
    std::optional<QString> label{};
    qint64 total = 0;
    json_tulis::Objek cart{};

    static IsiDraft dari(const NotaDraft &nota, std::optional<QString> label);

    bool operator==(const IsiDraft &) const = default;
};

// The saves of one bill, guarded against a lost reply. The record is the saved bill as
// listed (after a send: its id, label, total and item count). A new saved bill's save is
// kept in the journal of writes in doubt (kind "nota_tersimpan") while its outcome is
// unknown; an update of a saved bill keeps its doubt with its bill.
using PenjagaDraft = kiriman::Penjaga<IsiDraft, RingkasanDraft>;
// `nota`'s guard. It lives as long as the bill, so a save dialog closed after a lost
// reply and opened again still reads the server before sending.
PenjagaDraft &penjagaDraft(NotaDraft &nota);

// Another desk changed the saved bill since this bill was resumed from it or last saved
// into it: nothing was sent. What changed and what the saved bill holds now, in the user's
// words ("Nota tersimpan “Pak Budi” diubah di tempat lain: item Ganti oli ditambahkan. …"),
// and its name now.
struct DraftDiubah {
    QString teks;
    std::optional<QString> label;
};
using HasilSimpanNota = std::variant<kiriman::Hasil<RingkasanDraft>, DraftDiubah>;
// Saves `nota` under `label` through its guard; an empty label of a bill linked to a saved
// bill keeps the saved bill's name. An update of a saved bill this bill was resumed from reads
// that saved bill first, just before the save; when its cart or name is no longer what the
// bill started from (nor what an attempt of this bill left in doubt sent), nothing is sent:
// the fresh copy becomes what the next save replaces, the bill takes its name and becomes
// that copy with its own changes applied (gabungCart; not while a payment of it is in doubt,
// nor when the changes cannot be told apart, which the text says), and the change comes back.
// A saved bill gone meanwhile (paid or deleted at another desk) sends nothing: ApiException 404
// "draft_hilang".
QCoro::Task<HasilSimpanNota> simpanNota(NotaDraft *nota, std::optional<QString> label,
                                        bool sebagaiBaru = false);

// Paying a bill resumed from a saved bill reads that saved bill just before the sale is
// posted, as its update does: still what the bill started from, none (pay); changed at
// another desk, the change, the bill become the fresh copy with its own changes applied
// and nothing to be posted for the total the payment was opened with; gone, ApiException
// 404 "draft_hilang" (paid or deleted at another desk). A payment of it in doubt held by
// another bill of this PC is refused with ApiException 409 "draft_ragu". No read for a
// bill in doubt itself (its retry posts what the server may have recorded), nor for one
// linked to no copy read from the server.
QCoro::Task<std::optional<DraftDiubah>> bacaSebelumBayar(NotaDraft *nota);

// What the save dialog of a new saved bill takes over from the journal: the label of the
// attempt, and what to tell (the save may be recorded, so the next save checks first; or a
// check found it not recorded, and its label is offered back).
struct SimpanDiambil {
    std::optional<QString> label;
    QString teks;
};
// `nota`'s guard takes over the oldest journalled save of a new saved bill that no bill
// holds (one left by a bill gone, a sign-out or a restart) and that saved these very lines,
// customer and discount. None when there is none or the guard has a doubt of its own; the
// others wait for their own bill, and the saved-bill list settles them.
std::optional<SimpanDiambil> ambilAlihSimpan(NotaDraft &nota);
// Settles the journalled saves of new saved bills that no bill holds, reading the saved
// bills (the saved-bill list as it loads); what was found, in the user's words.
QCoro::Task<QList<jurnal_ragu::Laporan>> selesaikanSimpanTertunda();

// After a save whose reply was lost, from the saved bills: a new bill's attempt is there
// when a saved bill holds its label, total and cart, changed after the attempt started
// (`mungkin` when it changed earlier, or the input has changed since); an update is there
// when its saved bill holds the cart and label sent.
QCoro::Task<kiriman::HasilPeriksa<RingkasanDraft>> periksaDraft(kiriman::Percobaan<IsiDraft> p,
                                                                IsiDraft sekarang);

// GET /drafts, in the server's order, after the pending deletions of paid saved bills were
// sent again; a bill still pending is marked paid (kodeTerbayar). A reply of the wrong shape
// throws GalatBaca. Every read that comes back tells jumlahDraft the bills not paid.
QCoro::Task<QList<RingkasanDraft>> daftarDraftApi();
// How many saved bills the list held at its latest read (the check after a lost reply
// included); a read that started before another one that came back counts no longer.
// 0 before the first.
Teramati<qsizetype> &jumlahDraft();
// POST /drafts; the id of the saved bill.
QCoro::Task<qint64> simpanDraftApi(const NotaDraft &nota, std::optional<QString> label);
QCoro::Task<qint64> simpanDraftApi(IsiDraft isi);
// GET /drafts/<id>: the bill rebuilt from its cart, linked to the saved bill, its
// parts' wholesale information refreshed (server mode; a failure there keeps the
// prices as saved), holding its payment's request id (one made now for a bill saved by an
// older version). A bill made from a work order is refused with ApiException 422
// "draft_dari_wo": it is paid from its work-order card. A cart that cannot be read
// throws GalatBaca. A saved bill whose payment is in doubt is never paid under a new
// client request id: its bill as it was paid comes back instead, without a request, or,
// while another bill of this process holds it, it is refused with ApiException 409
// "draft_ragu". A saved bill paid here whose deletion is pending is refused with ApiException
// 409 "draft_terbayar", as is its payment (bacaSebelumBayar).
QCoro::Task<std::unique_ptr<NotaDraft>> muatDraftApi(qint64 id);
// DELETE /drafts/<id>.
QCoro::Task<void> hapusDraftApi(qint64 id);
// The saved bill `id` (named `label`) of the sale `kode` just recorded goes; never fails.
// The DELETE is kept in the journal of writes in doubt (kind "nota_terbayar") before it is
// sent and until the server confirms the bill gone (gone already, 404, counts: every desk
// pays it under its one request id, so there is one sale); a failed one is sent again when
// the list loads and by the journal's checks (sign-in, sign-out), after reading whether the
// bill is still there. Not journalled, it is not sent.
QCoro::Task<void> hapusSetelahBayar(qint64 id, std::optional<QString> label, QString kode);
// GET /catalog/wholesale for the item ids; no ids, no request. A reply that is no
// object gives nothing; a member of the wrong type throws GalatBaca.
QCoro::Task<QHash<qint64, InfoGrosir>> muatInfoGrosirApi(ApiKlien &klien, QList<qint64> ids,
                                                         std::optional<qint64> idPelanggan);
// The wholesale and customer prices of the bill's catalogue part lines for its
// customer, applied to the bill. Server mode only; never fails. The bill may be gone
// when the reply arrives: it is then left alone.
QCoro::Task<void> segarkanTingkatDraft(NotaDraft *nota);

// ---- design mode, open to its tests ---------------------------------------------------

// One saved bill of the in-memory store used without an API client.
struct DraftTiruan {
    qint64 id = 0;
    std::optional<QString> label{};
    QJsonObject cart{};
    qint64 total = 0;
    QDateTime waktu{}; // of the last save
};

// The store, in the order the bills were first saved; lost when the program ends.
QList<DraftTiruan> &draftTiruan();
// The item count of a cart: 1 per service line plus the rounded quantity of every
// other line (1 when it has none).
qint64 hitungItem(const QJsonObject &cart);

} // namespace nota_draft_api
