#pragma once
// The vehicle and customer column of the "Work Order Baru" dialog: the plate and its lookup,
// the chosen vehicle or the new one's fields, the odometer, the owner and the tier.

#include "data/api/master_wo_api.h"
#include "models/kasir.h"
#include "models/kendaraan_pelanggan.h"
#include "screens/work_order/bagian_wo_baru.h"
#include "widgets/medan.h"

#include <QList>
#include <QObject>
#include <QTimer>
#include <functional>
#include <optional>
#include <qcoro/qcorotask.h>

class QLabel;
class QProgressBar;
class QPushButton;
class QVBoxLayout;
class WadahLukis;

namespace bagian_layar {
class Tautan;
} // namespace bagian_layar

namespace dialog_wo_baru {

class KolomKendaraan : public QObject {
public:
    // `berikut`: what follows the column on Tab.
    KolomKendaraan(Bersama &bersama, std::function<QWidget *()> berikut, QObject *induk);

    // Builds the column in `isi`.
    void bangun(WadahLukis *isi);

    // ---- views
    void segarkan();
    void segarkanMaster();

    // ---- rules
    JenisUnit unitSekarang() const;
    bool platIsi() const;
    // The label of the first vehicle field, in the order they stand, that is still empty or
    // wrong.
    std::optional<QString> kurangKendaraan() const;
    bool kendaraanValid() const;
    bool pelangganValid() const;
    // The plate or the customer's name typed.
    bool adaIsian() const;
    // The summary's vehicle line ("-" without a plate) and customer name.
    QString teksRingkasan() const;
    QString namaPelanggan() const;

    // ---- the form's input
    // The plate a booking gave, without counting as an edit.
    void isiPlatAwal(const QString &plat);
    // The vehicle, odometer and customer of `isi`, taken to the server's body.
    void tulisKe(IsiBuatWo &isi) const;
    // The vehicle and customer as an attempt taken over left them. A known vehicle is chosen
    // once the lookup finds it again, a new one once the lookup finds it registered.
    void isiDari(const IsiBuatWo &isi);
    // The first tier of the master data just loaded.
    void aturTipeAwal(const MasterWo &master);
    // The tier of the attempt taken over, once the master data are there.
    void terapkanMaster(const IsiBuatWo &isi);

    // ---- a new vehicle the server may have registered
    // The server may hold the new vehicle's plate by now: it is looked up again.
    void platMungkinTerdaftar(const IsiBuatWo &isi);
    // A vehicle waits for the lookup to find it before a save may send it.
    bool menungguKendaraan() const { return ambilKendaraan_.has_value(); }
    QCoro::Task<void> cariPlatLagi();

    // Design mode: the vehicle (a new one with its owner) recorded in the sample lists.
    KendaraanPelanggan catatKendaraanTiruan();

private:
    void segarkanKendaraan();
    void segarkanPelanggan();
    void segarkanHasil();
    void segarkanTipe();
    QWidget *bangunTipe();
    QProgressBar *bangunBarCari();
    QWidget *bangunHasil();
    bagian_layar::Tautan *bangunDaftarkan();
    QLabel *bangunCatatanPemilik();
    QLabel *bangunTipeTetap();
    QWidget *bangunFormBaru();
    void bangunOdo();
    void bangunDipilih();

    std::optional<qint64> odoAngka() const;
    std::optional<qint64> tahunAngka() const;
    bool tahunValid() const;
    QList<KendaraanPelanggan> hasilTampil() const;

    void platDiedit(const QString &teks);
    void jadwalkanCari();
    QCoro::Task<void> cariKendaraan(int nomor, QString teks);
    void pilihKendaraan(const KendaraanPelanggan &k);
    void isiDariKendaraan(const KendaraanPelanggan &k);
    void lepasKendaraan();
    // Server mode: the tier the server gives the chosen vehicle's owner.
    QCoro::Task<void> muatTier(int nomor, KendaraanPelanggan k);
    void isiKendaraanBaru(const IsiBuatWo &isi);
    // The vehicle of the attempt among the lookup's results is chosen: a known one by its id,
    // a new one by its plate.
    void pilihKendaraanAmbil();

    Bersama &bersama_;
    std::function<QWidget *()> berikut_;

    std::optional<KendaraanPelanggan> kendaraan_;
    bool daftarkanBaru_ = false;
    JenisUnit unitBaru_ = JenisUnit::motor;
    bool pemilikTerisi_ = false;
    TipePelanggan tipe_{.nama = QStringLiteral("Umum"), .diskonPersen = 0};
    QList<KendaraanPelanggan> hasil_;
    bool mencari_ = false;
    std::optional<QString> galatCari_;
    QTimer timerCari_;
    int nomorCari_ = 0;
    std::optional<Pelanggan> pemilikServer_; // the chosen vehicle's owner, with the tier
    int nomorTier_ = 0;
    // Of an attempt taken over from the journal: what waits for the lookup that finds its
    // known vehicle. A new vehicle the server may have registered since (sent by a save that
    // did not close the dialog, or by the attempt taken over) waits for the lookup in the same
    // way.
    std::optional<IsiBuatWo> ambilKendaraan_;

    medan::Medan plat_;
    letak_tunda::Letak letakBarCari_;
    QProgressBar *barCari_ = nullptr;
    galat_ulang::GalatUlang galatCariUlang_;
    letak_tunda::Letak letakHasil_;
    QWidget *kartuHasil_ = nullptr;
    QVBoxLayout *tataHasil_ = nullptr;
    QList<KendaraanPelanggan> hasilTerbangun_;
    letak_tunda::Letak letakDaftarkan_;
    bagian_layar::Tautan *daftarkan_ = nullptr;
    letak_tunda::Letak letakDipilih_;
    QWidget *kartuDipilih_ = nullptr;
    QWidget *ikonDipilih_ = nullptr;
    QLabel *labelDipilih_ = nullptr;
    QLabel *subDipilih_ = nullptr;
    std::optional<JenisUnit> ikonDipilihUntuk_;
    letak_tunda::Letak letakForm_;
    QWidget *formBaru_ = nullptr;
    QPushButton *motor_ = nullptr;
    QPushButton *mobil_ = nullptr;
    medan::Medan merek_;
    medan::Medan model_;
    medan::Medan tahun_;
    letak_tunda::Letak letakOdo_;
    WadahLukis *wadahOdo_ = nullptr;
    medan::Medan odo_;
    letak_tunda::Letak letakRiwayat_;
    QWidget *kartuRiwayat_ = nullptr;
    QLabel *judulRiwayat_ = nullptr;
    QVBoxLayout *tataRiwayat_ = nullptr;
    letak_tunda::Letak letakCatatanPemilik_;
    QLabel *catatanPemilik_ = nullptr;
    medan::Medan nama_;
    medan::Medan telepon_;
    letak_tunda::Letak letakTipeTetap_;
    QLabel *tipeTetap_ = nullptr;
    letak_tunda::Letak letakTipe_;
    QWidget *chipTipe_ = nullptr;
    QList<QPushButton *> tombolTipe_;
    BlokMaster blokTipe_;
};

} // namespace dialog_wo_baru
