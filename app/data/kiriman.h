#pragma once
// Writes whose reply was lost. A write that may have reached the server and got no
// readable answer is neither a success nor a refusal: the input stays, the user is told
// that the record may already be saved, and the server's records are read before
// anything is sent again. Every write of the program goes through this one piece.

#include "data/waktu_klien.h"
#include "services/api_klien.h"

#include <QDateTime>
#include <QString>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>

namespace kiriman {

// The one text for a new record whose outcome is unknown.
extern const QString teksTakPasti;
// The one text for a change whose outcome is unknown and whose true state was read back.
extern const QString teksDimuatUlang;

// Whether a write that failed with `galat` may have been carried out all the same
// (ApiException::hasilTakPasti; any failure other than ApiException counts as unknown,
// an unreadable reply among them).
bool takPasti(const std::exception_ptr &galat);

// The failure a screen is given for a write whose outcome is unknown: status 0, code
// "hasil_tidak_pasti" and the text, which the failure-text function shows as it stands.
ApiException galatTakPasti(const QString &teks = teksTakPasti);
// Whether `galat` is such a failure: the write may be recorded, so a form closed now
// leaves its list to be read again.
bool ragu(const std::exception_ptr &galat);

// The question a form asks when the check found a record that may be the user's: its
// title and text (the record itself is shown with them), and the two answers.
extern const QString judulMungkin;
extern const QString teksMungkin;
QString tombolBuka(const QString &kode); // "Buka <kode>"
extern const QString tombolBaru;         // "Simpan sebagai baru"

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
    mungkin,  // a record that may or may not be the user's: ask
};

template <typename R> struct HasilPeriksa {
    Temuan temuan = Temuan::tidakAda;
    std::optional<R> rekaman; // with ada and mungkin

    static HasilPeriksa tidakAda() { return {}; }
    static HasilPeriksa ada(R r) { return {Temuan::ada, std::move(r)}; }
    static HasilPeriksa mungkin(R r) { return {Temuan::mungkin, std::move(r)}; }
};

// An attempt whose outcome is unknown: when it started (on the API client's clock) and
// what it sent.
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
};

// Guards the saves of one form's new record: one per form, living as long as its
// input. After an unknown outcome the next save first reads the server (`periksa`, given
// the doubtful attempt and the input of now) and sends only when nothing of it is there.
// `periksa` answers `ada` only for a record that is the attempt's beyond doubt (same
// content, made after it started) while the input is still what the attempt sent; a
// record that may be it, or the attempt's record when the input has changed since, is
// `mungkin`, and the form asks ("Buka <code>" or "Simpan sebagai baru").
// The state is shared with the running save, so a form closed mid-save is safe.
template <typename Isi, typename R> class Penjaga {
public:
    using Kirim = std::function<QCoro::Task<R>(Isi)>;
    using Periksa = std::function<QCoro::Task<HasilPeriksa<R>>(Percobaan<Isi>, Isi)>;

    Penjaga(Kirim kirim, Periksa periksa)
        : k_(std::make_shared<Keadaan>(std::move(kirim), std::move(periksa))) {}

    // An earlier attempt's outcome is unknown: the next save checks first.
    bool ragu() const { return k_->ragu.has_value(); }
    // The check of the server runs: the form stays locked only for so long.
    bool memeriksa() const { return k_->memeriksa; }
    // The user took the record a check offered as the one saved: the doubt is settled, and
    // the next save sends without a check.
    void lupakan() { k_->ragu.reset(); }

    // Saves `isi`. `baru`: the user chose to save anew beside a record the check offered.
    // Fails with galatTakPasti() when the outcome is unknown again, with the server's
    // refusal as it is otherwise; a failing check leaves the doubt for the next press.
    QCoro::Task<Hasil<R>> simpan(Isi isi, bool baru = false) {
        return simpanDengan(k_, std::move(isi), baru);
    }

    // Reads the server about the doubtful attempt now, sending nothing, where checking at
    // once is cheap: the record when it is there (sudahAda; the doubt is gone) or may be
    // (perluPilih); none when nothing of it is there (the doubt is gone, the next save
    // sends) and when there is no doubt. A failing check leaves the doubt.
    QCoro::Task<std::optional<Hasil<R>>> periksaSekarang(Isi isi) {
        return periksaDengan(k_, std::move(isi));
    }

private:
    struct Keadaan {
        Keadaan(Kirim kirim_, Periksa periksa_)
            : kirim(std::move(kirim_))
            , periksa(std::move(periksa_)) {}
        Kirim kirim;
        Periksa periksa;
        std::optional<Percobaan<Isi>> ragu;
        bool memeriksa = false;
    };

    static QCoro::Task<std::optional<Hasil<R>>> periksaDengan(std::shared_ptr<Keadaan> k, Isi isi) {
        if (!k->ragu)
            co_return std::nullopt;
        k->memeriksa = true;
        std::optional<HasilPeriksa<R>> hasil;
        try {
            QCoro::Task<HasilPeriksa<R>> periksa = k->periksa(*k->ragu, std::move(isi));
            hasil = co_await std::move(periksa);
        } catch (...) {
            k->memeriksa = false;
            throw;
        }
        k->memeriksa = false;
        if (hasil->temuan == Temuan::mungkin)
            co_return Hasil<R>{Akhir::perluPilih, *hasil->rekaman};
        k->ragu.reset();
        if (hasil->temuan == Temuan::ada)
            co_return Hasil<R>{Akhir::sudahAda, *hasil->rekaman};
        co_return std::nullopt;
    }

    static QCoro::Task<Hasil<R>> simpanDengan(std::shared_ptr<Keadaan> k, Isi isi, bool baru) {
        if (!baru) {
            QCoro::Task<std::optional<Hasil<R>>> periksa = periksaDengan(k, isi);
            if (std::optional<Hasil<R>> h = co_await std::move(periksa))
                co_return Hasil<R>(std::move(*h));
        }
        // Nothing of the earlier attempt is there, or the user chose to save anew.
        k->ragu.reset();
        Percobaan<Isi> percobaan{waktu_klien::sekarang(), isi};
        try {
            QCoro::Task<R> kirim = k->kirim(std::move(isi));
            R rekaman = co_await std::move(kirim);
            co_return Hasil<R>{Akhir::terkirim, std::move(rekaman)};
        } catch (...) {
            const std::exception_ptr galat = std::current_exception();
            if (!takPasti(galat))
                std::rethrow_exception(galat);
            k->ragu = std::move(percobaan);
        }
        throw galatTakPasti();
    }

    std::shared_ptr<Keadaan> k_;
};

} // namespace kiriman
