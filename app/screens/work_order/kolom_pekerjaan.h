#pragma once
// The jobs column of the "Work Order Baru" dialog: the symptoms and the complaint, the warranty
// claim, the catalogue to pick jobs and parts from, and the bill's lines with their subtotals.

#include "data/api/master_wo_api.h"
#include "models/kasir.h"
#include "screens/bagian_layar.h"
#include "screens/work_order/bagian_wo_baru.h"
#include "widgets/medan.h"

#include <QList>
#include <QObject>
#include <QStringList>
#include <QTimer>
#include <optional>
#include <qcoro/qcorotask.h>

class NotaDraft;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QScrollArea;
class QVBoxLayout;
class TeksLukis;
class WadahLukis;

namespace dialog_wo_baru {

class KolomKendaraan;

class KolomPekerjaan : public QObject {
public:
    // Prices follow the kind of `kendaraan`'s vehicle; `dialog` is what the lines' own small
    // dialogs open over.
    KolomPekerjaan(Bersama &bersama, const KolomKendaraan &kendaraan, QWidget *dialog);

    // Builds the column in `isi`.
    void bangun(WadahLukis *isi);
    // The catalogue's prices are for the vehicle the dialog opens with.
    void mulai();
    // The catalogue of the kind and search shown, for the vehicle's kind (server mode).
    void muatItem();
    // The vehicle's kind changed since the catalogue was priced: the lines are emptied and the
    // catalogue loads again.
    void cekUnit();

    // ---- views
    void segarkan();
    void segarkanMaster();
    void segarkanKatalog();
    void segarkanBarisNota();

    // ---- rules and input
    const NotaDraft &nota() const { return *nota_; }
    bool pekerjaanValid() const;
    QString keluhan() const;
    const QStringList &gejala() const { return gejala_; }
    std::optional<KlaimGaransi> klaim() const;
    // The claim, lines, complaint and symptoms of `isi`, taken to the server's body.
    void tulisKe(IsiBuatWo &isi) const;
    // The complaint and the claim as an attempt taken over left them.
    void isiDari(const IsiBuatWo &isi);
    void isiBaris(const QList<ItemNota> &baris);
    // The symptoms of the attempt taken over, once the master data are there.
    void terapkanMaster(const IsiBuatWo &isi);

private:
    QWidget *buatPemilihItem(QWidget *induk);
    QScrollArea *bangunAreaKatalog();
    QLabel *bangunKatalogKosong();
    void bangunSubtotal();
    QWidget *bangunGaransi();
    QWidget *bangunGejala();
    QList<ItemKatalog> daftarItem() const;
    QCoro::Task<void> jalankanMuatItem(int nomor, JenisItem jenis, QString teks, JenisUnit unit);
    void tambahItem(const ItemKatalog &k);
    void tambahLangkah(int i);

    Bersama &bersama_;
    const KolomKendaraan &kolomKendaraan_;

    NotaDraft *nota_;
    bagian_layar::AksiBaris aksiBaris_;
    QStringList gejala_; // in the order chosen
    bool garansi_ = false;
    JenisItem jenisKatalog_ = JenisItem::jasa;
    QList<ItemKatalog> katalog_;
    bool memuatKatalog_ = false;
    std::optional<QString> galatKatalog_;
    QTimer timerKatalog_;
    int nomorKatalog_ = 0;
    JenisUnit unitHarga_ = JenisUnit::motor;

    BlokMaster blokGejala_;
    letak_tunda::Letak letakGejala_;
    QWidget *chipGejala_ = nullptr;
    QList<QPushButton *> tombolGejala_;
    QPlainTextEdit *keluhan_ = nullptr;
    QPushButton *chipGaransi_ = nullptr;
    letak_tunda::Letak letakGaransi_;
    QWidget *isiGaransi_ = nullptr;
    medan::Medan referensi_;
    QPlainTextEdit *alasan_ = nullptr;
    TeksLukis *jumlahBaris_ = nullptr;
    QPushButton *jasa_ = nullptr;
    QPushButton *part_ = nullptr;
    QLineEdit *cariItem_ = nullptr;
    QProgressBar *barKatalog_ = nullptr;
    galat_ulang::GalatUlang galatKatalogUlang_;
    letak_tunda::Letak letakKatalog_;
    QScrollArea *areaKatalog_ = nullptr;
    QVBoxLayout *tataKatalog_ = nullptr;
    letak_tunda::Letak letakKosong_;
    QLabel *katalogKosong_ = nullptr;
    QLabel *barisKosong_ = nullptr;
    QWidget *kartuBaris_ = nullptr;
    bagian_layar::DaftarBaris baris_;
    QWidget *subtotal_ = nullptr;
    QLabel *subJasa_ = nullptr;
    QLabel *subPart_ = nullptr;
};

} // namespace dialog_wo_baru
