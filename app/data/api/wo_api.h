#pragma once
// The work orders on the server: the work-order JSON (its readers are pembaca_wo), the
// queue board's pages, the full list kept in wo_state::daftarWo with its load state, the
// clearing of that data when the session changes, the small reads of one work order
// (notes, a fresh copy, the printable checklists), and every change made to one: stage
// actions, mechanic, ticks, lines, complaint, odometer and notes.
// It stays whole past 1,000 lines: every change to a work order goes through the same send,
// check and update of the list.
//
// Every operation looks at layanan::api() first; without a client (design
// mode) the reads do nothing or return an empty or unchanged result, and the
// changes are made at once on the list in memory (wo_state), without the busy flag.

#include "data/api/pembaca_wo.h"
#include "data/keadaan/garansi_state.h"
#include "data/keadaan/wo_state.h"
#include "data/ragu/salinan_lama.h"
#include "models/work_order.h"
#include "utils/teramati.h"

#include <QDateTime>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <optional>
#include <qcoro/qcorotask.h>

// The last full load of the work-order list.
struct KeadaanWo {
    bool memuat = false;
    std::optional<QString> galat{};   // why the last load failed
    std::optional<QDateTime> waktu{}; // the last successful load, local time
    bool tanpaKoneksi = false;        // the last load failed for want of a reply

    bool operator==(const KeadaanWo &) const = default;
};

namespace wo_api {

// The two checklists printed on the A4 work order.
struct ChecklistCetak {
    QStringList kondisi;     // condition items noted when the vehicle arrives
    QStringList pemeriksaan; // inspection points
};

// Written only by muatUlangWo and bersihkanDataWo.
Teramati<KeadaanWo> &keadaanWo();

// GET /work-orders?page=..&page_size=..[&q=..][&stage=..]. Server mode only.
// Fails with the client's ApiException, or ApiException::tidakDikenal() for a
// reply that cannot be read.
QCoro::Task<HalamanWo> muatHalamanWo(int halaman, QString teks, std::optional<TahapWo> tahap,
                                     int ukuranHalaman);

// Reloads the whole list into wo_state::daftarWo; never fails, failures go into
// keadaanWo. Unless `paksa`, a load under 10 seconds old is left as it is. At most
// one load runs at a time: a reload asked for meanwhile runs once the running one
// has ended (forced when any of the requests was), and its caller waits for it.
QCoro::Task<void> muatUlangWo(bool paksa = false);

// Forgets all work-order and cashier data held in memory, at once and without
// failing: at start-up, after a sign-in through the server, at sign-out and at
// every session end. A load still running when it is called changes nothing.
void bersihkanDataWo();

// The notes of one work order; empty in design mode and for a work order without
// a server id. Fails like muatHalamanWo.
QCoro::Task<QList<CatatanWo>> muatCatatanWo(WorkOrder wo);

// A fresh copy of the work order from the server; never fails: design mode, a work
// order without a server id and every failure give the work order unchanged.
QCoro::Task<WorkOrder> muatWoSegar(WorkOrder wo);

// GET /work-orders/print-checklists; never fails: design mode and every failure
// give two empty lists.
QCoro::Task<ChecklistCetak> muatChecklistCetak();

// ---- Changes. `wo` is the work order as the caller holds it; its code and
// server id say which one. The server's refusals arrive as ApiException. A change
// whose outcome is unknown (kiriman::takPasti: no reply, an unreadable one) may have
// been made: the work order is marked (tahapBelumPasti), the list is reloaded and the
// change fails with kiriman::galatTakPasti(kiriman::teksDimuatUlang), or with
// kiriman::teksTakPasti when the reload failed too; it is never sent again by itself.

// True while a change runs, from before its first request to after the forced full
// reload that shows its outcome, on every path; the panel starts no other change
// meanwhile. One flag, not a counter. Ticks and notes leave it alone.
Teramati<bool> &woSibuk();

// Starts the work: a work order without a mechanic gets the user as its mechanic
// first (refused with 400 "tanpa_id" "ID mekanik tidak diketahui." when the user has
// no employee id; inside the busy flag and followed by the reload), then advances.
QCoro::Task<void> aksiMulai(WorkOrder wo, QString namaPengguna, std::optional<qint64> idPengguna);
// How an edit (mechanic, lines, complaint, odometer) ended. Each one sends a whole field or
// list, so it reads the work order just before it sends (inside the busy flag): `wo` is the
// copy its dialog started from. The server notes every edit it receives in the work order's
// history, an edit that changes nothing included, so an edit the work order as read already
// holds is not sent. When what the edit replaces differs there from `wo` (another desk
// changed it), nothing is sent and the edit fails with WoBerubah, which holds the fresh
// copy: the same edit made on it is sent. A read that fails sends nothing and fails with
// its error, or, after an edit of that work order whose reply was lost, with
// kiriman::galatTakPasti().
using WoBerubah = salinan_lama::Berubah<WorkOrder>;
enum class HasilUbah {
    terkirim, // sent and answered
    sudahAda, // the work order already holds it: nothing was sent
};

// Refused like aksiMulai when there is no id, before anything is sent or marked busy.
QCoro::Task<HasilUbah> aksiTugaskanMekanik(WorkOrder wo, std::optional<qint64> idMekanik,
                                           QString namaMekanik);
// The reason trimmed, "Menunggu part" when nothing is left.
QCoro::Task<void> aksiMenungguPart(WorkOrder wo, std::optional<QString> alasan);
QCoro::Task<void> aksiLanjutkan(WorkOrder wo);
QCoro::Task<void> aksiSiapBayar(WorkOrder wo);
// The server refunds the work order's held deposits with it. After a lost reply the work
// order is read back: cancelled there, the cancel has succeeded.
QCoro::Task<void> aksiBatalkan(WorkOrder wo, QString alasan);
// Never fails with ApiException: a refusal or lost reply becomes the error text. After a
// lost reply the work order is read back: a claim finished there has succeeded, with the
// expense booked there.
QCoro::Task<HasilGaransi> aksiSelesaikanGaransi(WorkOrder wo);
// Ticks the line at `indeks` of `wo`, on the list and in centangTerakhir at once and
// then on the server. A line without a server id, or already so, sends nothing. The
// shared list is changed by the line's server id; a refusal undoes the tick at once and
// reloads; a lost reply leaves it to the reload; success reloads when a full load ran
// meanwhile. While the work order is marked (tahapBelumPasti) the list is loaded first
// and the tick goes to the line as loaded; it fails, sending nothing, while the load
// cannot show the line.
QCoro::Task<void> aksiCentang(WorkOrder wo, int indeks, bool selesai);
// A tick as screens show it before a load brings it: made (at once, before it is
// sent) or undone (after the server refused it). `nomor` makes each one new.
struct CentangWo {
    QString kode;
    qint64 idBaris = 0;
    bool selesai = false;
    quint64 nomor = 0;

    bool operator==(const CentangWo &) const = default;
};
// The latest tick made or undone. A page the board holds does not reload for it: the
// board applies it to its own rows. Pages and full loads that started before the server
// answered a tick come back with it applied, since their reply may predate it.
Teramati<std::optional<CentangWo>> &centangTerakhir();
// `wo` with the line of that server id done or not; unchanged for another work order.
WorkOrder denganCentang(const WorkOrder &wo, const CentangWo &centang);
// The lines become `baris`, in order.
QCoro::Task<HasilUbah> aksiUbahItem(WorkOrder wo, QList<BarisUbahItem> baris);
// The text trimmed; an empty text is sent empty.
QCoro::Task<HasilUbah> aksiUbahKeluhan(WorkOrder wo, QString teks);
QCoro::Task<HasilUbah> aksiUbahOdometer(WorkOrder wo, qint64 km);
// The text trimmed; a blank one, design mode and a work order without a server id
// send nothing. Completes once the note is recorded. After a lost reply the notes are
// read back at once: the note is recorded when they hold it, written since the attempt
// started; otherwise it fails with kiriman::galatTakPasti(kiriman::teksDimuatUlang), or
// with galatTakPasti() when they could not be read, and then the next note of that work
// order reads them first (the attempt's text found there is not sent again).
QCoro::Task<void> kirimCatatanWo(WorkOrder wo, QString teks);

// After a change of this work order whose reply was lost, its state is unknown until a
// full load that started afterwards has succeeded: an advance may already have moved it
// on, and a second one would take it one stage too far; a tick may have flipped a line.
bool tahapBelumPasti(const QString &kode);

} // namespace wo_api
