#pragma once
// The assignment column of the "Work Order Baru" dialog: the mechanic or the queue, the
// estimate, the internal note, and under them the summary with the save button.

#include "data/api/master_wo_api.h"
#include "screens/work_order/bagian_wo_baru.h"

#include <QList>
#include <QObject>
#include <QString>
#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
class TeksLukis;
class WadahLukis;

namespace pilihan_kartu {
class PilihanKartu;
} // namespace pilihan_kartu

namespace dialog_wo_baru {

class TombolSimpan;

// What the summary under the column shows.
struct Ringkasan {
    QString kendaraan;
    QString pelanggan; // "" while no name is typed
    QString pekerjaan;
    QString biaya;
    // A failure or notice, in the failure colour; else what still holds the save back.
    std::optional<QString> pesan;
    std::optional<QString> kurang;
    bool menyimpan = false;
    bool siap = false;
};

class KolomPenugasan : public QObject {
public:
    // `simpan`: the save button's press.
    KolomPenugasan(Bersama &bersama, std::function<void()> simpan, QObject *induk);

    // The column, made in `dialog`.
    QWidget *bangun(QWidget *dialog);

    void segarkan();
    void segarkanMaster();
    void aturRingkasan(const Ringkasan &r);

    // A mechanic chosen, or the queue.
    bool adaPenugasan() const { return mekanik_ || antre_; }
    // The internal note is the note typed, then the estimate chosen.
    QString catatanGabung() const;
    // The chosen mechanic's name, none for the queue.
    std::optional<QString> namaMekanik() const;
    // The note, estimate and mechanic of `isi`, taken to the server's body.
    void tulisKe(IsiBuatWo &isi) const;
    // The estimate, the note and the queue as an attempt taken over left them.
    void isiDari(const IsiBuatWo &isi);
    // The mechanic of the attempt taken over, once the master data are there.
    void terapkanMaster(const IsiBuatWo &isi);

private:
    void buatIsi(WadahLukis *isi);
    QWidget *bangunMekanik();

    Bersama &bersama_;
    std::function<void()> kirim_;

    std::optional<qsizetype> mekanik_; // the tapped card, by its place in the master list
    bool antre_ = false;
    std::optional<QString> estimasi_;

    BlokMaster blokMekanik_;
    letak_tunda::Letak letakMekanik_;
    QWidget *daftarMekanik_ = nullptr;
    QList<pilihan_kartu::PilihanKartu *> kartuMekanik_;
    pilihan_kartu::PilihanKartu *kartuAntre_ = nullptr;
    QList<QPushButton *> chipEstimasi_;
    QLineEdit *catatan_ = nullptr;
    TeksLukis *ringKendaraan_ = nullptr;
    TeksLukis *ringPelanggan_ = nullptr;
    TeksLukis *ringPekerjaan_ = nullptr;
    TeksLukis *ringBiaya_ = nullptr;
    QLabel *status_ = nullptr;
    TombolSimpan *simpan_ = nullptr;
};

} // namespace dialog_wo_baru
