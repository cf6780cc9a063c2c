#pragma once
// The form dialogs of the master data (part, service, customer) share one frame: a
// title, a scrolling column of fields, the error line, a divider and the buttons
// "Hapus", "Batal" and "Simpan", with the busy state that disables them, the steps of
// saving and deleting, and one way of opening and of asking before a deletion.

#include "data/api/master_repo.h"
#include "data/ragu/kiriman.h"
#include "models/master_data.h"
#include "widgets/dialog_standar.h"

#include <QBoxLayout>
#include <QList>
#include <QPointer>
#include <QString>
#include <QValidator>
#include <QWidget>
#include <exception>
#include <functional>
#include <optional>
#include <qcoro/qcorotask.h>
#include <type_traits>
#include <utility>

class GulirPas;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;
class Putaran;

namespace form_master {

// A check that stops a save: its text, shown beside the field it is about.
struct GalatIsi {
    QString teks;
    QWidget *bidang = nullptr; // the field's control, inside the form's column
};

// A record that the check after a lost reply offers, as the question shows it.
struct Tawaran {
    qint64 id = 0;  // what "Simpan perubahan ke <kode>" updates
    QString kode;   // "Buka <kode>"
    QString uraian; // one line: name and what tells it apart
    QString cari;   // what the list is searched for to show it
    // What saving the fields into it leaves as it is, told under the record in the question
    // ("Stok awal tidak bisa diubah ..."), and the notice once they are saved into it; empty
    // when everything goes in.
    QString catatan{};
    QString teksTersimpan{};
};

// How a form tells the record a check offered: its own input may add what the question says.
template <typename R> using Penawar = std::function<Tawaran(const R &)>;

// How a guarded save or deletion ended, for the frame to act on.
struct Akhir {
    kiriman::Akhir akhir = kiriman::Akhir::terkirim;
    std::optional<Tawaran> tawaran;   // with perluPilih
    kiriman::Pertanyaan pertanyaan{}; // with perluPilih
    bool terhapus = false;            // the check found the record deleted
    // Another desk changed the record since the form read it: nothing was sent, the form
    // took the fresh copy, and this says what changed.
    std::optional<QString> berubah{};
};

// A guarded write's end as the frame takes it, the record offered described by `tawaran`.
template <typename R>
Akhir akhirHasil(const kiriman::Hasil<std::optional<R>> &h,
                 const std::type_identity_t<Penawar<R>> &tawaran) {
    Akhir a{.akhir = h.akhir,
            .pertanyaan = h.pertanyaan,
            .terhapus = h.akhir == kiriman::Akhir::sudahAda && !h.rekaman};
    if (h.akhir == kiriman::Akhir::perluPilih && h.rekaman)
        a.tawaran = tawaran(*h.rekaman);
    return a;
}

template <typename R>
QCoro::Task<Akhir> akhirDari(QCoro::Task<kiriman::Hasil<std::optional<R>>> simpan,
                             std::type_identity_t<Penawar<R>> tawaran) {
    const kiriman::Hasil<std::optional<R>> h = co_await std::move(simpan);
    co_return akhirHasil(h, tawaran);
}

// A check of the server that sends nothing (kiriman::Penjaga::periksaSekarang), as the frame
// takes it; none when nothing of the attempt is there.
template <typename R>
QCoro::Task<std::optional<Akhir>>
akhirPeriksa(QCoro::Task<std::optional<kiriman::Hasil<std::optional<R>>>> periksa,
             std::type_identity_t<Penawar<R>> tawaran) {
    const std::optional<kiriman::Hasil<std::optional<R>>> h = co_await std::move(periksa);
    if (!h)
        co_return std::nullopt;
    co_return akhirHasil(*h, tawaran);
}

// An edit's save: the record is read first, and when another desk changed it since `awal`
// was read nothing is sent; `segar` runs with the fresh copy (while `penjaga` lives) for the
// form to take it. A record in doubt is left to its guard, whose own check reads it first
// (this form's own lost edit may be what changed it). A new record is saved at once.
template <typename R>
QCoro::Task<Akhir> simpanSalinan(QPointer<QObject> penjaga, std::optional<R> awal,
                                 master_repo::PenjagaRekaman<R> kirim,
                                 typename master_repo::IsiUntuk<R>::Jenis isi, bool baru,
                                 std::type_identity_t<Penawar<R>> tawaran,
                                 std::function<void(const R &)> segar) {
    if (awal && !kirim.ragu()) {
        const std::optional<R> kini = co_await master_repo::bacaBerubah<R>(*awal);
        if (kini) {
            Akhir a{.berubah = master_repo::teksBerubah(*awal, *kini)};
            if (penjaga)
                segar(*kini);
            co_return a;
        }
    }
    QCoro::Task<Akhir> t = akhirDari(kirim.simpan({.simpan = std::move(isi)}, baru), tawaran);
    co_return co_await std::move(t);
}

class KerangkaForm : public dialog_standar::KartuLebar {
    Q_OBJECT
public:
    struct Isi {
        QString judul;
        int lebar = 540;
        QString kunciGalat;
        QString kunciSimpan;
        QString kunciHapus;
        bool tampilHapus = false;
        // The deletion question's title and text.
        QString tanyaHapus;
        QString teksHapus;
    };
    KerangkaForm(const Isi &isi, dialog_standar::Penutup<QString> penutup);

    // The column the fields go into.
    QVBoxLayout *kolomBidang() const { return bidang_; }
    bool sibuk() const { return sibuk_; }
    // Busy: the three buttons off, "Simpan" turning.
    void aturSibuk(bool sibuk);
    // "Simpan" stays off for good when saving is not allowed.
    void aturBolehSimpan(bool boleh);
    // The amount formatter of `medan` (ribuan), made once per field.
    const QValidator *ribuanUntuk(QLineEdit *medan);
    // The refusal of a number field's text, none when it is taken.
    using Aturan = std::function<std::optional<QString>(const QString &teks)>;
    // A number field keeps what is typed: while `aturan` refuses it the line under the field
    // says why, until an edit mends it, and a save goes to the first such field instead.
    void aturanAngka(QLineEdit *medan, Aturan aturan);
    // The line under `medan` after a change of its rule (a percent field switched to rupiah).
    void periksaAngka(QLineEdit *medan);
    // A field of the record as the server holds it: the request member it is sent as, its
    // control, and the server's value as the field would show it.
    struct NilaiServer {
        QString kunci;
        QWidget *kontrol = nullptr;
        QString teks;
    };
    // The server's value under each field of `semua` whose member is in `berubah` (what
    // another desk changed); the ones shown before go.
    void tandaiServer(const QList<NilaiServer> &semua, const QStringList &berubah);
    // Takes another desk's copy `segar` of the record edited: the fields (`isiDari`) get the
    // user's edit of now (`kini`) applied to it, and the fields as it holds them (`nilai`)
    // show under what it changed.
    template <typename R>
    void ambilSalinan(
        std::optional<R> &rekaman, const R &segar,
        const typename master_repo::IsiUntuk<R>::Jenis &kini,
        const std::function<void(const typename master_repo::IsiUntuk<R>::Jenis &)> &isiDari,
        const QList<NilaiServer> &nilai) {
        const auto gabung = master_repo::terapkan(*rekaman, kini, segar);
        const QStringList berubah = master_repo::bidangBerubah(*rekaman, segar);
        rekaman = segar;
        isiDari(gabung);
        tandaiServer(nilai, berubah);
    }

protected:
    // The first check that stops a save, none when it may go.
    virtual std::optional<GalatIsi> galatIsi() const = 0;
    // Saves the record as the fields hold it, through the form's guard (the one of its
    // record, which its deletion shares); `baru`: the user answered the question about the
    // record a check offered, so it goes out unchecked.
    virtual QCoro::Task<Akhir> kirimSimpan(bool baru) = 0;
    // Deletes the record shown, through the form's guard.
    virtual QCoro::Task<Akhir> kirimHapus() = 0;
    // Reads the server about the attempt in doubt of the form's guard, sending nothing
    // (kiriman::Penjaga::periksaSekarang with the fields of now); none when nothing of it is
    // there.
    virtual QCoro::Task<std::optional<Akhir>> periksaSekarang() = 0;
    // The user took the record a check offered as the one saved: the guard's doubt is
    // settled, in the journal too.
    virtual void lupakan() = 0;

    // A new record's form takes over the oldest attempt of its kind that the journal holds
    // and no other form does (kiriman::Penjaga::ambilAlih): `isi` fills the fields with its
    // input. Found not recorded, that is said; still in doubt, the server is read at once
    // and what it holds is told or asked about; a read that fails keeps the warning.
    template <typename R, typename F>
    void ambilAlih(master_repo::PenjagaRekaman<R> &penjaga, F isi) {
        if (const auto d = penjaga.ambilAlih()) {
            dikembalikan_ = [penjaga] { return penjaga.isianDikembalikan(); };
            buangIsian_ = [penjaga]() mutable { penjaga.buangIsian(); };
            isi(*d->isi.simpan);
            lanjutkanPercobaan(master_repo::ringkas(*d->isi.simpan), d->ragu);
        }
    }
    // The record a new record's fields are saved into since the user chose "Simpan
    // perubahan ke <kode>": from then on the saves are its updates.
    std::optional<qint64> idDipilih() const { return idDipilih_; }

    void keyPressEvent(QKeyEvent *e) override;

private:
    // Checks, then sends while busy; closes with "simpan" once it is recorded, or asks
    // about the record a check offered.
    QCoro::Task<void> simpan(bool baru);
    // Closes with "simpan" once the write is recorded (with "hapus" when it found the
    // record deleted), or asks about the record a check offered.
    QCoro::Task<void> ikuti(Akhir akhir);
    // The attempt taken over: given back, or checked at once (dialog_ragu::periksaAmbilan).
    void lanjutkanPercobaan(const QString &ringkas, bool ragu);
    // Asks, then sends while busy; closes with "hapus" once it is done.
    QCoro::Task<void> hapus();
    // The end of `kirim`, started while busy; none after a failure, which the form shows.
    QCoro::Task<std::optional<Akhir>> kirimSibuk(QCoro::Task<Akhir> kirim);
    // "Buka <kode>" closes the form for the list to show that record; "Simpan sebagai
    // baru" saves anew; "Simpan perubahan ke <kode>" saves the fields into it; a click
    // outside leaves the form as it is.
    QCoro::Task<void> pilih(Tawaran tawaran, kiriman::Pertanyaan pertanyaan);
    // A failure next to the buttons, none to clear it (and a check's text beside its field).
    void aturGalat(const std::optional<QString> &galat);
    void tampilkanGalatIsi(const GalatIsi &galat);
    // The first number field its rule refuses, before the form's own checks.
    std::optional<GalatIsi> galatAngka() const;
    // The line beside the field alone, a failure next to the buttons left as it is.
    void letakkanGalatIsi(const GalatIsi &galat);
    void gagal(std::exception_ptr galat);
    // Input given back from the journal is only here: closing asks first.
    QCoro::Task<void> batal();

    dialog_standar::Penutup<QString> penutup_;
    GulirPas *gulir_;
    QVBoxLayout *bidang_;
    QLabel *galat_;    // next to the buttons
    QLabel *galatIsi_; // beside the field a check is about
    QList<std::pair<QLineEdit *, Aturan>> aturanAngka_;
    QPointer<QWidget> galatAngkaDi_; // the field whose rule galatIsi_ tells
    QPushButton *hapus_ = nullptr;
    QPushButton *batal_;
    QPushButton *simpan_;
    Putaran *putaran_;
    bool sibuk_ = false;
    bool bolehSimpan_ = true;
    // A write whose reply was lost may be recorded: closing the form reloads the list.
    bool mungkinTersimpan_ = false;
    std::optional<qint64> idDipilih_;
    // Whether the fields hold input the journal gave back that is in doubt no more (set by
    // ambilAlih); none for a form that took nothing over.
    std::function<bool()> dikembalikan_;
    std::function<void()> buangIsian_; // the input given back, thrown away with the form
    // The notice of a save into the record chosen, when it differs from the plain one.
    QString teksTersimpan_;
    QString tanyaHapus_;
    QString teksHapus_;
};

// Opens a form whose content `buat` makes: not closed by a click outside, 20 from the
// window's edges. Completes with the form's result, none after "Batal".
QCoro::Task<std::optional<QString>>
buka(QWidget *konteks, std::function<QWidget *(dialog_standar::Penutup<QString>)> buat);

// Opens the form `Form` made from `arg...` and its closer.
template <typename Form, typename... Arg>
QCoro::Task<std::optional<QString>> bukaForm(QWidget *konteks, Arg... arg) {
    return buka(konteks, [arg...](dialog_standar::Penutup<QString> penutup) -> QWidget * {
        return new Form(arg..., std::move(penutup));
    });
}

// Fills a form's drop-down once `opsi` arrives: `pakai` runs while `penjaga` lives; a
// failure leaves the drop-down as it is.
void isiNanti(QObject *penjaga, QCoro::Task<QList<Pilihan>> opsi,
              std::function<void(QList<Pilihan>)> pakai);

// The deletion question: `judul`, `teks`, "Kembali" (false) and a red "Hapus" (true); a
// click outside answers none.
QCoro::Task<std::optional<bool>> konfirmasiHapus(QWidget *konteks, QString judul, QString teks);

// A caption over a control, with a dimmed line under it when `bawah` is given. The control is
// made inside it and put under the caption with `taruh`: made where it stays, it is styled once.
class Bidang : public QWidget {
public:
    Bidang(const QString &label, const QString &bawah, QWidget *induk);
    // The caption, for a form whose caption follows a choice.
    QLabel *judul() const { return judul_; }
    template <typename W> W *taruh(W *kontrol) {
        kolom_->insertWidget(1, kontrol);
        return kontrol;
    }

private:
    QVBoxLayout *kolom_;
    QLabel *judul_;
};
// A field at the end of `kolom` (a form's column).
Bidang *bidang(QBoxLayout *kolom, const QString &label, const QString &bawah = QString());
// Two fields side by side at the end of `kolom`, each half the row and at its top; the first
// one made is on the left.
class Berdampingan {
public:
    explicit Berdampingan(QBoxLayout *kolom);
    Bidang *bidang(const QString &label, const QString &bawah = QString());

private:
    QHBoxLayout *baris_;
};
// A one-line text field under `kunci`, in `tempat`.
QLineEdit *medan(Bidang *tempat, const QString &kunci, const QString &hint = QString());
// A fixed text in the field before (`awalan`) or after what is typed.
void pasangImbuhan(QLineEdit *medan, const QString &imbuhan, bool awalan);
// A drop-down of options under `kunci`, in `tempat`.
QComboBox *pilihan(Bidang *tempat, const QString &kunci);
// Fills `kotak` with `opsi` by name, valued by id, showing `id` only when offered.
void isiPilihan(QComboBox *kotak, const QList<Pilihan> &opsi, std::optional<qint64> id);

// Rewrites what the user types into `medan`: the first letter of every word in capitals
// (`perKata`), or every letter in capitals. A text set by the program (a stored value) is
// kept as it is, and so is what the user leaves of it.
void kapitalkanKetikan(QLineEdit *medan, bool perKata);

} // namespace form_master
