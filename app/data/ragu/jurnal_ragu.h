#pragma once
// The journal of writes in doubt: a create or a payment is written here before it is
// sent, and stays until a readable reply arrives or a check of the server settles it.
// So a write whose reply was lost is remembered whatever happens to its form, the
// screen, the session or the process (a crash between sending and the reply leaves it).
// It stays whole past 1,000 lines: the entries, their claims and the recovery of a damaged
// database keep one discipline of transactions on one connection.
//
// A small SQLite database in the application's data folder (WAL, one short transaction per
// change), the user's alone. It holds what was sent (never a token or a secret), when it
// started on the API client's clock, and the user and branch. Its entries belong to this PC
// and branch, not to one user: whoever signs in next with the right for that kind meets them.
//
// Several windows of the program (processes) share it: entries are added and removed by id,
// and an entry is claimed, in its row, by the one guard that holds it (the form that sent it,
// or the form that took it over), so that two open forms, in one window or two, never both act
// on it. A claim is one conditional update: it takes the entry or reports that it could not,
// and a change the database did not take is never made in this process alone. A claim lasts
// as long as its process holds its lock file: one that ended or crashed frees its entries.

#include "utils/teramati.h"

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <functional>
#include <optional>
#include <qcoro/qcorotask.h>
#include <utility>

namespace jurnal_ragu {

struct Entri {
    QString id;
    QString jenis; // the kind of record: "uang_muka", "penjualan", "booking", …
    QJsonObject isi; // what was sent, in the kind's own form
    QDateTime mulai; // when the attempt started, on the API client's clock
    QString pengguna; // who sent it
    QString cabang;   // the branch it was sent for
    QString ringkas;  // what it was, for the user: "Uang muka Rp 200.000 · Pak Joko"
    // A check found nothing of it: it is no longer in doubt, and its input waits to be
    // offered back to the next form of its kind.
    bool belumTercatat = false;

    bool operator==(const Entri &) const = default;
};

// The journal's database: "ragu.db" in the application's data folder.
QString berkasBawaan();

// Opens the journal in `berkas` (at start-up; a test's second process reads the same
// database anew, as a process of its own: the claims of the earlier one are void). The journal
// of an earlier version ("ragu.json" beside it) is moved in once. A database or file that is
// damaged is set aside, readable by the user only, and what can still be read of it is kept
// and checked as usual; one that cannot be read for lack of rights is left where it is. Each
// is told in pesan(), which holds the message until the user has seen it, as it does when the
// journal can be read but not written.
void buka(const QString &berkas = berkasBawaan());
// Closes the journal and gives up this process's claims (when the program ends; a test, before
// its folder goes).
void tutup();
// The database the journal lives in; opens the default one on first use. With nothing of the
// journal's on the disk yet, the database is made when the first entry is written (or read once
// another window has made it); its folder is checked on that first use all the same.
QString berkas();

// Every entry of this PC, oldest first, as last read; told on every change.
TeramatiDaftar<Entri> &semua();
// The message about a journal that was set aside; none when it read well.
Teramati<std::optional<QString>> &pesan();

// The branch the journal's entries are read for now: the signed-in user's.
QString cabangAktif();
// The entries of `jenis` (all kinds when empty) of the branch signed in now.
QList<Entri> milikCabang(const QString &jenis = {});
// Those still in doubt (not belumTercatat).
qsizetype jumlahRagu();

// Why the journal could not record a change, each told in its own words.
enum class Sebab {
    terkunci, // another window of the program held the database longer than the wait
    folder,   // the folder or the database cannot be written
    penuh,    // the disk is full
    rusak,    // the database is damaged
    hak,      // the database cannot be opened for lack of rights
};

// Writes a new entry of `jenis` for the signed-in user and branch, claimed by the caller;
// its id. An entry that is not on the disk is not kept: the write must not go out (its
// doubt would be forgotten with the process), and this fails with the refusal
// "jurnal_tak_tertulis" (teksTakTercatat of the cause), status 0, which no check treats as a
// doubt.
QString catat(const QString &jenis, const QJsonObject &isi, const QDateTime &mulai,
              const QString &ringkas = {});
// "Simpanan ini belum dikirim: …", the cause and what to do about it.
QString teksTakTercatat(Sebab sebab = Sebab::folder);
// Removes the entry: its outcome is known. One the database did not let go stays, and
// pesan() says it may be asked about again.
void hapus(const QString &id);
// The check found nothing of the entry: keeps its input for the next form.
void tandaiBelumTercatat(const QString &id);

// Claims the oldest unclaimed entry of `jenis` of this branch that `cocok` takes (any
// when not given), for one guard of this process; none when there is none, and none when
// the claim could not be recorded (pesan() tells why): an entry is never handed out on a
// claim the database does not hold. A journal that can be read but not written (a read-only
// folder) sends nothing journalled at all: its claims are held in this process, so that its
// checks still run.
std::optional<Entri> klaim(const QString &jenis,
                           const std::function<bool(const Entri &)> &cocok = {});
// Gives a claim back (the guard's form closed): the entry waits for the next form. One the
// database did not give back stays this process's until it ends (pesan() tells).
void lepas(const QString &id);
bool diklaim(const QString &id);

// The claim of one entry by its one holder in this process (a form's guard, a bill's
// payment, a purchase not read back): the database says which process holds an entry, this says
// which of its holders. Given back when the holder goes, unless its outcome became known
// first (selesai). Moved, never copied.
class Pegangan {
public:
    Pegangan() = default;
    // The entry `id`, claimed by this process (catat, klaim).
    explicit Pegangan(QString id)
        : id_(std::move(id)) {}
    ~Pegangan() { lepaskan(); }
    Pegangan(Pegangan &&lain) noexcept
        : id_(std::exchange(lain.id_, std::nullopt)) {}
    Pegangan &operator=(Pegangan &&lain) noexcept {
        if (this != &lain) {
            lepaskan();
            id_ = std::exchange(lain.id_, std::nullopt);
        }
        return *this;
    }
    Pegangan(const Pegangan &) = delete;
    Pegangan &operator=(const Pegangan &) = delete;

    bool ada() const { return id_.has_value(); }
    bool milik(const QString &id) const { return id_ == id; }

    // The outcome is known: the entry leaves the journal.
    void selesai() {
        if (id_)
            hapus(*std::exchange(id_, std::nullopt));
    }

private:
    void lepaskan() {
        if (id_)
            lepas(*std::exchange(id_, std::nullopt));
    }

    std::optional<QString> id_;
};

// What settling one pending entry found, in the user's words.
struct Laporan {
    QString jenis;
    QString teks;
    bool selesai = false; // settled (found, or found not recorded)
    QString id = {};      // the entry it is about
};

// The check of one kind's pending entries, as its data unit registers it (a list screen
// runs it when it loads; a sign-in, a restored session, sign-out and closing the program run
// them all).
using Pemeriksa = std::function<QCoro::Task<QList<Laporan>>()>;
// Registers the check of `jenis`; a data unit does it once, at load. An empty one removes it.
bool daftarkan(const QString &jenis, Pemeriksa pemeriksa);
// Runs the registered check of `jenis` when it has entries in doubt; none otherwise. While
// periksaSemua runs for the branch, waits for it instead and answers none: what it found of
// the kind is told with all it found.
QCoro::Task<QList<Laporan>> periksa(QString jenis);
// Runs every registered check that has entries in doubt; what they found. A call while one
// runs for the branch waits for it and gets the same.
QCoro::Task<QList<Laporan>> periksaSemua();

// How an entry of a kind that no read of the server can settle (a sale) is told while it
// stays in doubt, given what it was (its summary): what becomes of it. Its data unit
// registers it once, at load.
using Penjelas = std::function<QString(const QString &ringkas)>;
bool daftarkanPenjelas(const QString &jenis, Penjelas penjelas);
// The entries of the branch still in doubt, and the input given back that a form of this
// process still shows, one text each, as the question before signing out or closing tells
// them: what `laporan` (the check just run) found of an entry it read the
// server about or could not; else its kind's own words; else that the server is read before
// anything is sent again.
QStringList teksTiapRagu(const QList<Laporan> &laporan);

// "Ada <n> simpanan yang belum pasti tercatat…", the question before signing out or
// closing with writes still in doubt, told one by one above it.
QString teksMasihRagu(qsizetype jumlah);

} // namespace jurnal_ragu
