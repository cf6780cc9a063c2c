#pragma once
// The question a form asks after a write whose reply was lost, when the check found a
// record on the server: it shows that record and tells what the check knows of it (it
// holds what was sent and may be the one just saved, or it only shares the name), and
// offers only what is true and what the server takes: "Buka <code>", "Simpan perubahan ke
// <code>" (the input changed since the attempt), "Simpan sebagai baru" (alone beside a
// record that only shares the name). Also the rest of the shared doubt dialogs: the question
// before a form's input is thrown away, the checks of the journal and what they found, the
// question before signing out, and the one flow of a form that took over an attempt of the
// journal.

#include "data/ragu/kiriman.h"

#include <QPointer>
#include <QString>
#include <functional>
#include <optional>
#include <qcoro/qcorotask.h>

class QWidget;

namespace dialog_ragu {

enum class Pilihan {
    buka,       // the record found is taken as it is
    simpanBaru, // saved anew beside it
    simpanKe,   // the input of now saved into it (its update)
};

// `rincian`: the record the server holds, in a line or two; `kode`: what names it on the
// buttons; `pertanyaan`: what the check found (kiriman::Hasil::pertanyaan). None when the
// question was closed otherwise: nothing is decided.
QCoro::Task<std::optional<Pilihan>> tanya(QWidget *konteks, QString rincian, QString kode,
                                          kiriman::Pertanyaan pertanyaan);
// The question about a record that may be the user's, input as sent: "Buka <kode>" or
// "Simpan sebagai baru".
QCoro::Task<std::optional<Pilihan>> tanya(QWidget *konteks, QString rincian, QString kode);

// The words of the question: its title, the advice under the record and the two answers.
struct Kata {
    QString judul;
    QString saran;
    QString buka;       // answers Pilihan::buka
    QString simpanBaru; // answers Pilihan::simpanBaru
};

// The same question in the caller's words, where taking the record found does more than
// open it (a saved bill updated with the bill of now) or where no save was lost (an open
// work order offered for a booking).
QCoro::Task<std::optional<Pilihan>> tanya(QWidget *konteks, QString rincian, Kata kata);

// The question before a form's input is thrown away (its close mark, "Batal", Escape), in
// the form's words; `nama` and `namaBuang` name the card and the button that throws it away.
struct TanyaTutup {
    QString judul;
    QString teks;
    QString buang;
    QString nama = QStringLiteral("konfirmasi-tutup");
    QString namaBuang = QStringLiteral("buang-isian");
};
// Asks it: true when the user chose to close (`buang`), false for "Lanjut mengisi" and when
// the question was closed otherwise.
QCoro::Task<bool> bolehTutup(QWidget *konteks, TanyaTutup tanya);
// The question of a form whose input a check of the journal gave back
// (kiriman::Penjaga::isianDikembalikan): closing the form throws it away.
TanyaTutup tanyaIsianKembali();
// How the closing question names what a form makes ("Work order") and the button that opens
// the next form of its kind ("WO Baru").
struct NamaForm {
    QString rekaman;
    QString tombol;
};
// What closing a form whose creates are journalled asks first, the same in every such form:
// while its save is in doubt (`ragu`), that the record may already be on the server and that
// its input waits in the journal for the next form of its kind; while it shows input given
// back (`dikembalikan`), tanyaIsianKembali; otherwise what the form itself asks (`lain`), if
// anything.
std::optional<TanyaTutup> tanyaTutupForm(bool ragu, bool dikembalikan, const NamaForm &nama,
                                         std::optional<TanyaTutup> lain = {});
// Whether a form may close now: without a question, at once; otherwise once the user chose to
// close. False when `form` went meanwhile.
QCoro::Task<bool> bolehTutupForm(QWidget *form, std::optional<TanyaTutup> tanya);
// The same for a form whose only question is about input given back (`dikembalikan`).
QCoro::Task<bool> bolehTutupForm(QWidget *form, bool dikembalikan);

// What a form does with an attempt of the journal of writes in doubt that it took over
// (kiriman::Penjaga::ambilAlih) and whose input it shows: `H` is what its check gives for a
// record the server holds (kiriman::Hasil<R>, or the form's own reading of it).
template <typename H> struct Ambilan {
    // The attempt in the user's words (kiriman::Jurnal::ringkas), for the texts.
    QString ringkas;
    // Reads the server about it, sending nothing (kiriman::Penjaga::periksaSekarang with the
    // fields of now); none when nothing of it is there.
    std::function<QCoro::Task<std::optional<H>>()> periksa;
    // The form locked while the server is read (true), and unlocked (false) just before what
    // the read found is shown, which refreshes the form.
    std::function<void(bool)> sibuk;
    // The input is the form's to send now: "<ringkas> tidak tercatat di server; isiannya
    // dikembalikan ke formulir ini."
    std::function<void(QString)> kembalikan;
    // A record there, or one that may be the attempt's: closed as saved, or asked about.
    std::function<QCoro::Task<void>(H)> tuntaskan;
    // The server could not be read: the warning `teksGagal` stays, and the next save checks
    // first. Shown where `kembalikan` shows when not given.
    std::function<void(QString)> peringatkan = {};
    QString teksGagal = kiriman::teksBelumDiperiksa(kiriman::Tulis::simpan);
};

// Goes on with what `form` (the form, or the part of it that holds the guard) took over: input that
// a check found not recorded (`ragu` false) is only given back; one still in doubt has the server
// read at once, and what it holds closes the form or is asked about, nothing there gives the input
// back, and a read that fails keeps the warning. Nothing more is done once `form` went.
template <typename H>
QCoro::Task<void> periksaAmbilan(QObject *form, bool ragu, Ambilan<H> ambilan) {
    QPointer<QObject> diri(form);
    const QString dikembalikan =
        kiriman::teksTemuan(kiriman::Temuan::tidakAda, ambilan.ringkas, QString(), true);
    if (!ragu) {
        ambilan.kembalikan(dikembalikan);
        co_return;
    }
    ambilan.sibuk(true);
    std::optional<H> hasil;
    try {
        QCoro::Task<std::optional<H>> periksa = ambilan.periksa();
        hasil = co_await std::move(periksa);
    } catch (...) {
        if (diri) {
            ambilan.sibuk(false);
            (ambilan.peringatkan ? ambilan.peringatkan : ambilan.kembalikan)(ambilan.teksGagal);
        }
        co_return;
    }
    if (!diri)
        co_return;
    ambilan.sibuk(false);
    if (!hasil) {
        ambilan.kembalikan(dikembalikan);
        co_return;
    }
    QCoro::Task<void> tuntas = ambilan.tuntaskan(std::move(*hasil));
    co_await std::move(tuntas);
}

// Settles the journalled writes of the kinds `jenis` that no form holds
// (jurnal_ragu::periksa), as a list screen does when it loads, and tells over `layar` what
// was found; nothing shows when there was nothing to settle.
QCoro::Task<void> selesaikanTertunda(QWidget *layar, QStringList jenis);
// What checks of the journal found, in one notice over `layar`: a warning while any stays in
// doubt, and long enough to be read. A long report gives its count and its first few lines
// (those still in doubt first); the list screens hold the rest.
void tampilkanLaporan(QWidget *layar, const QList<jurnal_ragu::Laporan> &laporan);
// Once a user's shell is up (a sign-in, a session restored at start-up): the server is read
// about every journalled write in doubt of the branch, as the sign-out question promised,
// and what was found is told over `shell`, after a notice still showing there; nothing shows
// when the shell went meanwhile.
QCoro::Task<void> periksaSaatMasuk(QWidget *shell);

// Before signing out or closing the program: the server is read about every journalled
// write in doubt (what it settles is told in a notice), and the data units about those they
// hold of their own (ragu_proses); when some stay in doubt, the user sees each one as it
// stands and goes on only by pressing `lanjut`. The journal's entries stay for the next sign-in on
// this PC. True when nothing is in doubt or the user went on.
QCoro::Task<bool> bolehPergi(QWidget *konteks, QString lanjut);
// Closing `jendela` (its button, the system's close) goes through bolehPergi, asked on
// `konteks`, whenever writes are in doubt.
void jagaPenutupan(QWidget *jendela, QWidget *konteks);

} // namespace dialog_ragu
