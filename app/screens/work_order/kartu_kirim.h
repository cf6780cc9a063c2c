#pragma once
// The cards of the work-order panel's dialogs: a titled card with its buttons, and the card
// whose confirmed input is sent while it stays open, locked until the answer.

#include "utils/tugas.h"
#include "widgets/dialog_standar.h"
#include "widgets/rakit.h"

#include <QLabel>
#include <QPointer>
#include <QString>
#include <QVBoxLayout>
#include <functional>
#include <optional>
#include <qcoro/qcorotask.h>

class QPushButton;

namespace kartu_kirim {

using dialog_standar::Penutup;

inline constexpr int lebarTanya = 420;

// The dialogs that send stay open while they do: a stray click beside one must not close it.
inline constexpr dialog_standar::Opsi opsiKirim{.barrierDismissible = false};

QLabel *paragraf(const QString &teks, qreal ukuran, int bobot, const QColor &warna,
                 QWidget *induk = nullptr, const QString &nama = {});

class KartuPanel : public dialog_standar::KartuSibuk {
public:
    KartuPanel(int lebar, const QString &nama, QWidget *induk);

protected:
    QVBoxLayout *tata_;

    void tambahJudul(const QString &judul);
    // "Batal" (or `kiri`) and the filled confirm button at the right.
    QPushButton *tambahTombol(const QString &kiri, const QString &kanan,
                              std::function<void()> batal);
};

// What became of a dialog's input sent while the dialog stays open: the text the dialog
// shows under the input it keeps, `galat` false for one that is no failure (the work order
// already holds the input); or, with `tutup`, the dialog closes without a result (the work
// order changed meanwhile, or its panel has gone). `berubah`: another desk changed what the
// input replaces; the input stands, to be made on the fresh copy.
struct Balasan {
    QString teks{};
    bool galat = true;
    bool tutup = false;
    bool berubah = false;
};
// Sends a dialog's confirmed input: none once it is done, and the dialog closes with it.
template <typename T> using Kirim = std::function<QCoro::Task<std::optional<Balasan>>(T)>;
using KirimIsi = Kirim<QString>;

// A dialog whose confirmed input is sent while it stays open, locked until the answer: a
// dropped request or a refusal leaves the input there with the answer under it.
template <typename T> class KartuKirim : public KartuPanel {
public:
    KartuKirim(int lebar, const QString &nama, Penutup<T> penutup, Kirim<T> kirim)
        : KartuPanel(lebar, nama, penutup.induk())
        , penutup_(std::move(penutup))
        , kirim_(std::move(kirim)) {}

protected:
    // The line of the answer.
    void tambahPesan() {
        pesan_ = paragraf(QString(), 12.5, 600, rakit::palet().galat, this,
                          QStringLiteral("pesan-kirim"));
        pesan_->setContentsMargins(0, 10, 0, 0);
        pesan_->hide();
        tata_->addWidget(pesan_);
    }
    void kirim(T nilai) {
        if (!sibuk_)
            tugas::jalankan(kirimkan(std::move(nilai)));
    }
    void batal() {
        if (!sibuk_)
            penutup_.batal();
    }
    // Locks what the user may not touch while the input is sent, or opens it again.
    virtual void kunci(bool terkunci) = 0;
    // The last input sent was refused because another desk changed the work order.
    bool ditolakBerubah() const { return berubah_; }

private:
    QCoro::Task<void> kirimkan(T nilai) {
        QPointer<KartuKirim> diri(this);
        sibuk_ = true;
        kunci(true);
        QCoro::Task<std::optional<Balasan>> tugas = kirim_(nilai);
        const std::optional<Balasan> balasan = co_await std::move(tugas);
        if (!diri)
            co_return;
        sibuk_ = false;
        berubah_ = balasan && balasan->berubah;
        kunci(false);
        if (!balasan)
            penutup_.tutup(std::move(nilai));
        else if (balasan->tutup)
            penutup_.batal();
        else
            rakit::tampilkanPesan(pesan_, balasan->teks, balasan->galat);
    }

    Penutup<T> penutup_;
    Kirim<T> kirim_;
    QLabel *pesan_ = nullptr;
    bool berubah_ = false;
};

// A dialog of one input and a confirm button.
class KartuIsi : public KartuKirim<QString> {
public:
    using KartuKirim::KartuKirim;

protected:
    // The answer line and the buttons under `medan`, which is locked with them.
    void tambahKaki(QWidget *medan, const QString &tombol);
    virtual QString isi() const = 0;
    virtual bool boleh() const { return true; }
    void segarkan();
    void konfirmasi();
    void kunci(bool terkunci) override;

private:
    QWidget *medan_ = nullptr;
    QPushButton *ya_ = nullptr;
    QPushButton *batal_ = nullptr;
};

} // namespace kartu_kirim
