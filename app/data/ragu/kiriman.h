#pragma once
// Writes whose reply was lost. A write that may have reached the server and got no
// readable answer is neither a success nor a refusal: the input stays, the user is told
// that the record may already be saved, and the server's records are read before
// anything is sent again. Every write of the program goes through this one piece.

#include "data/ragu/jurnal_ragu.h"
#include "services/api_galat.h"

#include <QDateTime>
#include <QJsonObject>
#include <QSet>
#include <QString>
#include <concepts>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>

namespace kiriman {

// What every text of an unknown outcome begins with: no reply came, or one that could not
// be read (a 2xx without its envelope); both leave the outcome open.
extern const QString teksTanpaJawaban;
// The one text for a new record whose outcome is unknown.
extern const QString teksTakPasti;
// The one text for a change whose outcome is unknown and whose true state was read back.
extern const QString teksDimuatUlang;

// What a guarded write does to its record, so that its texts tell of that write.
enum class Tulis { simpan, hapus };
// teksTakPasti for a save; "... Data mungkin sudah terhapus; ..." for a deletion.
QString teksTakPastiUntuk(Tulis tulis);
// The check after an unknown outcome could not read the server: the warning that the
// earlier write may be done stays, and the next press checks again.
QString teksBelumDiperiksa(Tulis tulis);

// Whether a write that failed with `galat` may have been carried out all the same, so that
// it is checked before anything is sent again and a form closed now leaves its list to be
// read again: ApiException::hasilTakPasti (a lost or unreadable reply, and galatTakPasti
// below); any failure other than ApiException counts as unknown, an unreadable reply among
// them.
bool takPasti(const std::exception_ptr &galat);

// The refusal of a save whose input another form holds in the journal, still in doubt or on
// its way (another window of the program, or another form of this one): nothing is sent, and
// the next press reads the server about that attempt first. Status 0, code "sama_menunggu".
ApiException galatSamaMenunggu();

// The failure a screen is given for a write whose outcome is unknown: status 0, code
// ApiException::kodeTakPasti and the text, which the failure-text function shows as it
// stands.
ApiException galatTakPasti(const QString &teks = teksTakPasti);

// The question a form asks when the check found a record that may be the user's: its
// title and text (the record itself is shown with them), and the two answers.
extern const QString judulMungkin;
extern const QString teksMungkin;
QString tombolBuka(const QString &kode);     // "Buka <kode>"
extern const QString tombolBaru;             // "Simpan sebagai baru"
QString tombolSimpanKe(const QString &kode); // "Simpan perubahan ke <kode>"

// Runs a change (a flip, a status change, a refund); when its outcome is unknown, reads
// the true state back with `muatUlang` and then fails with galatTakPasti(teksDimuatUlang),
// so the screen shows what the server holds and a second press acts on that. A refusal
// is passed on as it is; a failing read-back leaves the unknown-outcome failure.
QCoro::Task<void> ubahLaluMuatUlang(std::function<QCoro::Task<void>()> ubah,
                                    std::function<QCoro::Task<void>()> muatUlang);

// As ubahLaluMuatUlang, for a change whose result can be seen in what is read back (a
// deletion, a new schedule, a status): when its outcome is unknown, `periksa` reads the
// state back and answers whether it already is what the change asked for. Then the change
// counts as done; otherwise it fails with galatTakPasti(teksDimuatUlang). A refusal is
// passed on as it is; a failing read-back leaves the unknown-outcome failure.
QCoro::Task<void> ubahLaluPastikan(std::function<QCoro::Task<void>()> ubah,
                                   std::function<QCoro::Task<bool>()> periksa);

// What reading the server's records found about an attempt whose outcome is unknown.
enum class Temuan {
    tidakAda, // nothing of it: send
    ada,      // it is there, as it was sent, made after the attempt started: show it
    mungkin,  // a record holding what the attempt sent, which may be the user's: ask
    namaSama, // a record that only shares the attempt's name: saving anew is the plain choice
};

template <typename R> struct HasilPeriksa {
    Temuan temuan = Temuan::tidakAda;
    std::optional<R> rekaman; // with ada, mungkin and namaSama
    // Whether the server accepts a second record beside the one found (false where it
    // keeps one record per SKU or phone and the input carries that of the one found).
    bool bolehBaru = true;

    static HasilPeriksa tidakAda() { return {}; }
    static HasilPeriksa ada(R r) { return {Temuan::ada, std::move(r)}; }
    static HasilPeriksa mungkin(R r, bool bolehBaru = true) {
        return {Temuan::mungkin, std::move(r), bolehBaru};
    }
    static HasilPeriksa namaSama(R r, bool bolehBaru = true) {
        return {Temuan::namaSama, std::move(r), bolehBaru};
    }
};

// The question after a check found a record (mungkin or namaSama): what it may say and
// offer. The default is the question about a record that may be the user's, input as sent.
struct Pertanyaan {
    Temuan temuan = Temuan::mungkin;
    // The input changed since the attempt: its own record is offered its update.
    bool berubah = false;
    bool bolehBaru = true;

    QString judul() const;
    QString teks() const;
    // "Simpan perubahan ke <kode>", the input of now saved into the record found, in place
    // of "Buka <kode>", which would drop the changes.
    bool tawarSimpanKe() const { return temuan == Temuan::mungkin && berubah; }
    // "Simpan sebagai baru": only where the server takes it.
    bool tawarBaru() const { return bolehBaru; }
};

// When an attempt starts: now on the server's clock, with which its check compares the
// server's stamps (a PC's clock can be minutes off the server's).
QDateTime mulaiPercobaan();
// Whether a record stamped `stempel` by the server can have been made by the attempt that
// started at `mulai` (mulaiPercobaan). The back office stamps whole seconds (some stamps
// only minutes), and the server's clock is known to the second: a stamp counts from a small
// margin before the start, taken down to the stamp's own precision, so a record committed in
// the attempt's own second, or a second off, is found. What the record holds tells it from
// an older one of that margin. Offsets are compared as the instants they name.
bool dibuatSejak(const QDateTime &stempel, const QDateTime &mulai);
bool dibuatSejak(const std::optional<QDateTime> &stempel, const QDateTime &mulai);

// An attempt whose outcome is unknown: when it started (mulaiPercobaan) and what it sent.
template <typename Isi> struct Percobaan {
    QDateTime mulai;
    Isi isi;
};

// How a guarded save ended.
enum class Akhir {
    terkirim,   // sent and answered
    sudahAda,   // an earlier attempt had saved it: nothing was sent
    perluPilih, // a record that may be the user's: nothing was sent, the user chooses
};

template <typename R> struct Hasil {
    Akhir akhir;
    R rekaman;
    Pertanyaan pertanyaan{}; // with perluPilih
};

// How a guard keeps its creates in the journal of writes in doubt (jurnal_ragu), so that
// a doubt outlives the form, the session and the process: the kind, what an attempt is
// on disk, and how it is named to the user.
template <typename Isi, typename R> struct Jurnal {
    QString jenis;
    std::function<QJsonObject(const Isi &)> keJson;
    // None for what this version cannot read: the entry is left as it is.
    std::function<std::optional<Isi>(const QJsonObject &)> dariJson;
    // "Uang muka Rp 200.000 · Pak Joko": what the attempt was, for the texts.
    std::function<QString(const Isi &)> ringkas;
    std::function<QString(const R &)> kode;
    // Whether a write makes a new record; only those are journalled (all when not given):
    // a change of a record read earlier stays with its form.
    std::function<bool(const Isi &)> baru = {};
};

// What a check of a journalled attempt found, for the user: "<ringkas> sudah tercatat
// sebagai <kode>" and the like. `adaIsian`: the attempt's input is in a form now.
QString teksTemuan(Temuan temuan, const QString &ringkas, const QString &kode, bool adaIsian);
// The check of a journalled attempt could not read the server.
QString teksTemuanGagal(const QString &ringkas);

// A form took over an attempt of the journal: its input, and whether it is still in doubt
// (else a check found it not recorded, and the input is only offered back).
template <typename Isi> struct Diambil {
    Isi isi;
    bool ragu = true;
};

// Guards the writes of one form's record: one per record (its saves and its deletion
// alike), living as long as its input. After an unknown outcome the next write, whichever
// it is, first reads the server (`periksa`, given the doubtful attempt and the write of
// now) and sends only when nothing of the attempt is there.
// `periksa` answers `ada` only for a record that is the attempt's beyond doubt (same
// content, made after it started) while the input is still what the attempt sent; a
// record that holds what the attempt sent is `mungkin`, one that only shares its name
// `namaSama`, and the form asks (Pertanyaan: "Buka <code>", "Simpan perubahan ke <code>"
// once the input changed, "Simpan sebagai baru" where the server takes it).
// `jenis` tells a write's kind for its texts (a save when not given).
// With a Jurnal its creates are journalled before they are sent and stay there while in
// doubt; a new form of the kind takes over (ambilAlih) what an earlier form, session or
// process left, and its checks settle the entry.
// The state is shared with the running write, so a form closed mid-write is safe.
template <typename Isi, typename R> class Penjaga {
public:
    using Kirim = std::function<QCoro::Task<R>(Isi)>;
    using Periksa = std::function<QCoro::Task<HasilPeriksa<R>>(Percobaan<Isi>, Isi)>;
    using Jenis = std::function<Tulis(const Isi &)>;

    Penjaga(Kirim kirim, Periksa periksa, Jenis jenis = {},
            std::optional<Jurnal<Isi, R>> jurnal = std::nullopt)
        : k_(std::make_shared<Keadaan>(std::move(kirim), std::move(periksa), std::move(jenis),
                                       std::move(jurnal))) {}

    // An earlier attempt's outcome is unknown: the next save checks first.
    bool ragu() const { return k_->ragu.has_value(); }
    // The check of the server runs: the form stays locked only for so long.
    bool memeriksa() const { return k_->memeriksa; }
    // The user took the record a check offered as the one saved: the doubt is settled, and
    // the next save sends without a check.
    void lupakan() { ditemukan(*k_); }
    // The form shows input it took over from the journal (ambilAlih) that is in doubt no more:
    // a check found it not recorded, or a refusal settled it since. Closing the form throws it
    // away (the journal keeps it only while the form holds it, for a crash or a kill).
    bool isianDikembalikan() const { return k_->diambil && !k_->ragu; }
    // The user threw away the input given back: it leaves the journal too.
    void buangIsian() {
        if (isianDikembalikan())
            selesai(*k_);
    }

    // Takes over the oldest journalled attempt of this kind that no other form holds and
    // that `cocok` takes (a work order's deposits: those of that work order): the form shows
    // its input, and, while it is in doubt, its next save checks the server first. None
    // when there is none, when this guard has a doubt of its own, and without a journal.
    std::optional<Diambil<Isi>> ambilAlih(std::function<bool(const Isi &)> cocok = {}) {
        Keadaan &k = *k_;
        if (k.ragu || !k.jurnal)
            return std::nullopt;
        const std::optional<jurnal_ragu::Entri> e =
            jurnal_ragu::klaim(k.jurnal->jenis, [&](const jurnal_ragu::Entri &e) {
                const std::optional<Isi> isi = k.jurnal->dariJson(e.isi);
                return isi && (!cocok || cocok(*isi));
            });
        if (!e)
            return std::nullopt;
        Isi isi = *k.jurnal->dariJson(e->isi);
        k.diambil = true;
        // Input given back stays in the journal, held by this guard, until it is sent or the
        // user throws it away (buangIsian): a crash or a kill meanwhile loses nothing.
        k.pegangan = jurnal_ragu::Pegangan(e->id);
        if (e->belumTercatat)
            return Diambil<Isi>{std::move(isi), false};
        k.ragu = Percobaan<Isi>{e->mulai, isi};
        return Diambil<Isi>{std::move(isi), true};
    }

    // Checks every journalled attempt of this kind that no form holds (a list screen when
    // it loads, a sign-out): found, it is settled; found not recorded, its input waits for
    // the next form; anything else stays in doubt. What was found, in the user's words.
    QCoro::Task<QList<jurnal_ragu::Laporan>> selesaikanTertunda() {
        return selesaikanDengan(k_);
    }

    // Writes `isi`. `baru`: the user chose an answer of the question (to save anew, or into
    // the record offered), so it is sent without a further check.
    // Fails with galatTakPasti(teksTakPastiUntuk(kind)) when the outcome is unknown again,
    // with galatTakPasti(teksBelumDiperiksa(kind of the attempt)) when the check cannot read
    // the server (the doubt stays for the next press), with the server's refusal as it is
    // otherwise.
    QCoro::Task<Hasil<R>> simpan(Isi isi, bool baru = false) {
        return simpanDengan(k_, std::move(isi), baru);
    }

    // Reads the server about the doubtful attempt now, sending nothing, where checking at
    // once is cheap: the record when it is there (sudahAda; the doubt is gone) or may be
    // (perluPilih); none when nothing of it is there (the doubt is gone, the next save
    // sends) and when there is no doubt. A failing check leaves the doubt and passes its
    // failure on.
    QCoro::Task<std::optional<Hasil<R>>> periksaSekarang(Isi isi) {
        return periksaDengan(k_, std::move(isi));
    }
    // periksaSekarang with what the doubtful attempt sent, for a check that holds no input of
    // its own (the one before leaving).
    QCoro::Task<std::optional<Hasil<R>>> periksaRagu() { return periksaRaguDengan(k_); }

private:
    struct Keadaan {
        Keadaan(Kirim kirim_, Periksa periksa_, Jenis jenis_, std::optional<Jurnal<Isi, R>> jurnal_)
            : kirim(std::move(kirim_))
            , periksa(std::move(periksa_))
            , jenis(std::move(jenis_))
            , jurnal(std::move(jurnal_)) {}
        Tulis tulis(const Isi &isi) const { return jenis ? jenis(isi) : Tulis::simpan; }
        bool dicatat(const Isi &isi) const { return jurnal && (!jurnal->baru || jurnal->baru(isi)); }
        Kirim kirim;
        Periksa periksa;
        Jenis jenis;
        std::optional<Jurnal<Isi, R>> jurnal;
        std::optional<Percobaan<Isi>> ragu;
        // The journal's entry of the attempt held: when the form goes, an attempt still in
        // doubt waits there for the next one.
        jurnal_ragu::Pegangan pegangan;
        // The entry of another holder whose attempt `ragu` is: this guard reads the server
        // about it, and sends nothing while that holder keeps it.
        std::optional<QString> lain;
        bool memeriksa = false;
        bool diambil = false; // the input came from the journal
    };

    // The attempt held is settled: out of the form and out of the journal.
    static void selesai(Keadaan &k) {
        k.ragu.reset();
        k.lain.reset();
        k.pegangan.selesai();
    }
    // The record of the attempt is on the server: settled for whoever holds its entry.
    static void ditemukan(Keadaan &k) {
        if (k.lain)
            jurnal_ragu::hapus(*k.lain);
        selesai(k);
    }

    // Whether the input of now differs from what the attempt sent; inputs that cannot be
    // compared count as unchanged.
    static bool berubah(const Isi &dulu, const Isi &sekarang) {
        if constexpr (std::equality_comparable<Isi>)
            return !(dulu == sekarang);
        else
            return false;
    }

    static QCoro::Task<std::optional<Hasil<R>>> periksaDengan(std::shared_ptr<Keadaan> k, Isi isi) {
        if (!k->ragu)
            co_return std::nullopt;
        k->memeriksa = true;
        const bool lain = berubah(k->ragu->isi, isi);
        std::optional<HasilPeriksa<R>> hasil;
        try {
            QCoro::Task<HasilPeriksa<R>> periksa = k->periksa(*k->ragu, std::move(isi));
            hasil = co_await std::move(periksa);
        } catch (...) {
            k->memeriksa = false;
            throw;
        }
        k->memeriksa = false;
        if (hasil->temuan == Temuan::mungkin || hasil->temuan == Temuan::namaSama)
            co_return Hasil<R>{Akhir::perluPilih, *hasil->rekaman,
                               Pertanyaan{hasil->temuan, lain, hasil->bolehBaru}};
        if (hasil->temuan == Temuan::ada) {
            ditemukan(*k);
            co_return Hasil<R>{Akhir::sudahAda, *hasil->rekaman};
        }
        selesai(*k);
        co_return std::nullopt;
    }

    static QCoro::Task<std::optional<Hasil<R>>> periksaRaguDengan(std::shared_ptr<Keadaan> k) {
        if (!k->ragu)
            co_return std::nullopt;
        QCoro::Task<std::optional<Hasil<R>>> periksa = periksaDengan(k, k->ragu->isi);
        co_return co_await std::move(periksa);
    }

    static QCoro::Task<QList<jurnal_ragu::Laporan>> selesaikanDengan(std::shared_ptr<Keadaan> k) {
        QList<jurnal_ragu::Laporan> laporan;
        if (!k->jurnal)
            co_return laporan;
        const Jurnal<Isi, R> j = *k->jurnal;
        QSet<QString> dilihat;
        while (const std::optional<jurnal_ragu::Entri> e =
                   jurnal_ragu::klaim(j.jenis, [&](const jurnal_ragu::Entri &e) {
                       return !e.belumTercatat && !dilihat.contains(e.id) &&
                              j.dariJson(e.isi).has_value();
                   })) {
            dilihat.insert(e->id);
            const Isi isi = *j.dariJson(e->isi);
            const QString ringkas = j.ringkas(isi);
            std::optional<HasilPeriksa<R>> hasil;
            try {
                QCoro::Task<HasilPeriksa<R>> periksa = k->periksa(Percobaan<Isi>{e->mulai, isi}, isi);
                hasil = co_await std::move(periksa);
            } catch (...) {
            }
            jurnal_ragu::lepas(e->id);
            if (!hasil) {
                laporan.append({j.jenis, teksTemuanGagal(ringkas), false, e->id});
                continue;
            }
            const QString kode = hasil->rekaman ? j.kode(*hasil->rekaman) : QString();
            const bool tuntas = hasil->temuan == Temuan::ada || hasil->temuan == Temuan::tidakAda;
            if (hasil->temuan == Temuan::ada)
                jurnal_ragu::hapus(e->id);
            else if (hasil->temuan == Temuan::tidakAda)
                jurnal_ragu::tandaiBelumTercatat(e->id);
            laporan.append(
                {j.jenis, teksTemuan(hasil->temuan, ringkas, kode, false), tuntas, e->id});
        }
        co_return laporan;
    }

    // The check before a write; a check that cannot read the server keeps the warning
    // about the attempt.
    static QCoro::Task<std::optional<Hasil<R>>> periksaDulu(std::shared_ptr<Keadaan> k, Isi isi) {
        const Tulis dulu = k->ragu ? k->tulis(k->ragu->isi) : Tulis::simpan;
        try {
            QCoro::Task<std::optional<Hasil<R>>> periksa = periksaDengan(k, std::move(isi));
            co_return co_await std::move(periksa);
        } catch (...) {
        }
        throw galatTakPasti(teksBelumDiperiksa(dulu));
    }

    // An attempt of the journal with the very input of now, still in doubt, that this guard
    // does not hold (another window's, another form's, or one whose form went): this guard
    // takes it over when nobody holds it, and otherwise checks the server about it without
    // taking it. Either way the save of now reads the server about that attempt first.
    static void ikutiYangSama(Keadaan &k, const Isi &isi) {
        // The other holder has let it go since: it is this guard's now.
        if (k.lain && ambil(k, *k.lain))
            k.lain.reset();
        if (k.ragu || !k.dicatat(isi))
            return;
        const QJsonObject dikirim = k.jurnal->keJson(isi);
        for (const jurnal_ragu::Entri &e : jurnal_ragu::milikCabang(k.jurnal->jenis)) {
            const std::optional<Isi> dulu =
                e.belumTercatat || e.isi != dikirim ? std::nullopt : k.jurnal->dariJson(e.isi);
            if (!dulu || k.pegangan.milik(e.id))
                continue;
            k.ragu = Percobaan<Isi>{e.mulai, *dulu};
            if (!ambil(k, e.id))
                k.lain = e.id;
            return;
        }
    }

    // Claims the entry `id` for this guard; false when another holds it (or this guard holds
    // one already).
    static bool ambil(Keadaan &k, const QString &id) {
        if (k.pegangan.ada() ||
            !jurnal_ragu::klaim(k.jurnal->jenis,
                                [&](const jurnal_ragu::Entri &e) { return e.id == id; }))
            return false;
        k.pegangan = jurnal_ragu::Pegangan(id);
        return true;
    }

    static QCoro::Task<Hasil<R>> simpanDengan(std::shared_ptr<Keadaan> k, Isi isi, bool baru) {
        if (!baru) {
            ikutiYangSama(*k, isi);
            const std::optional<QString> lain = k->lain;
            const std::optional<Percobaan<Isi>> dulu = k->ragu;
            QCoro::Task<std::optional<Hasil<R>>> periksa = periksaDulu(k, isi);
            if (std::optional<Hasil<R>> h = co_await std::move(periksa))
                co_return Hasil<R>(std::move(*h));
            // Not on the server yet, and its form still holds it: its request may be on its
            // way, or be sent again from there.
            if (lain && jurnal_ragu::diklaim(*lain)) {
                k->ragu = dulu;
                k->lain = lain;
                throw galatSamaMenunggu();
            }
        }
        // Nothing of the earlier attempt is there, or the user chose to save anew. Input given
        // back leaves the journal only once this attempt, which carries it, is there.
        jurnal_ragu::Pegangan dikembalikan;
        if (!k->ragu)
            dikembalikan = std::move(k->pegangan);
        selesai(*k);
        const Tulis tulis = k->tulis(isi);
        Percobaan<Isi> percobaan{mulaiPercobaan(), isi};
        if (k->dicatat(isi)) {
            try {
                k->pegangan = jurnal_ragu::Pegangan(
                    jurnal_ragu::catat(k->jurnal->jenis, k->jurnal->keJson(isi), percobaan.mulai,
                                       k->jurnal->ringkas(isi)));
            } catch (...) {
                k->pegangan = std::move(dikembalikan);
                throw;
            }
        }
        dikembalikan.selesai();
        try {
            QCoro::Task<R> kirim = k->kirim(std::move(isi));
            R rekaman = co_await std::move(kirim);
            selesai(*k);
            co_return Hasil<R>{Akhir::terkirim, std::move(rekaman)};
        } catch (...) {
            const std::exception_ptr galat = std::current_exception();
            if (!takPasti(galat)) {
                selesai(*k);
                std::rethrow_exception(galat);
            }
            k->ragu = std::move(percobaan);
        }
        throw galatTakPasti(teksTakPastiUntuk(tulis));
    }

    std::shared_ptr<Keadaan> k_;
};

} // namespace kiriman
