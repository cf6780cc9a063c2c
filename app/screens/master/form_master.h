#pragma once
// The form dialogs of the master data (part, service, customer) share one frame: a
// title, a scrolling column of fields, the error line, a divider and the buttons
// "Hapus", "Batal" and "Simpan", with the busy state that disables them, the steps of
// saving and deleting, and one way of opening and of asking before a deletion.

#include "models/master_data.h"
#include "widgets/dialog_standar.h"

#include <QList>
#include <QString>
#include <QValidator>
#include <exception>
#include <functional>
#include <optional>
#include <qcoro/qcorotask.h>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;
class Putaran;

namespace form_master {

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
    void aturGalat(const std::optional<QString> &galat);
    // "Simpan" stays off for good when saving is not allowed.
    void aturBolehSimpan(bool boleh);
    // A failed save or deletion: not busy, its text under the fields. When no reply came
    // the change may be recorded all the same: the text says so, and closing the form
    // then reloads the list.
    void gagal(std::exception_ptr galat);

protected:
    // The first check that stops a save, none when it may go.
    virtual std::optional<QString> galatIsi() const = 0;
    // Sends the record as the fields hold it.
    virtual QCoro::Task<void> kirimSimpan() = 0;
    // Sends the deletion of the record shown.
    virtual QCoro::Task<void> kirimHapus() = 0;

    void keyPressEvent(QKeyEvent *e) override;

private:
    // Checks, then sends while busy; closes with "simpan" once it is recorded.
    QCoro::Task<void> simpan();
    // Asks, then sends while busy; closes with "hapus" once it is recorded.
    QCoro::Task<void> hapus();
    // Busy until `kirim` ends; closes with `hasil`, or shows why it failed.
    QCoro::Task<void> kirimSibuk(QCoro::Task<void> kirim, QString hasil);
    void batal();

    dialog_standar::Penutup<QString> penutup_;
    QVBoxLayout *bidang_;
    QLabel *galat_;
    QPushButton *hapus_ = nullptr;
    QPushButton *batal_;
    QPushButton *simpan_;
    Putaran *putaran_;
    bool sibuk_ = false;
    bool bolehSimpan_ = true;
    bool mungkinTersimpan_ = false;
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

// A caption over `kontrol`, and a dimmed line under it when `bawah` is given.
QWidget *bidang(const QString &label, QWidget *kontrol, const QString &bawah = QString());
// Two fields side by side, the first on the left.
QWidget *berdampingan(QWidget *kiri, QWidget *kanan);
// A one-line text field under `kunci`.
QLineEdit *medan(const QString &kunci, const QString &hint = QString());
// A fixed text in the field before (`awalan`) or after what is typed.
void pasangImbuhan(QLineEdit *medan, const QString &imbuhan, bool awalan);
// A drop-down of options under `kunci`.
QComboBox *pilihan(const QString &kunci);
// Fills `kotak` with `opsi` by name, valued by id, showing `id` only when offered.
void isiPilihan(QComboBox *kotak, const QList<Pilihan> &opsi, std::optional<qint64> id);

// Rewrites what is typed: the first letter of every word in capitals (`perKata`), or
// every letter in capitals.
class Kapital : public QValidator {
    Q_OBJECT
public:
    Kapital(bool perKata, QObject *induk);
    State validate(QString &teks, int &posisi) const override;

private:
    bool perKata_;
};

// Digits only, at most 10 of them, so that any stock figure fits.
const QValidator *validatorAngka();

} // namespace form_master
