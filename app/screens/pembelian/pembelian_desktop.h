#pragma once
// The module page "Pembelian": the branch's direct purchases, paged, searchable and
// filtered by status, from which the purchase dialog opens for a new purchase or for a row.

#include "data/api/pembelian_api.h"
#include "models/pengguna.h"
#include "widgets/kolam_baris.h"

#include <QList>
#include <QWidget>
#include <optional>
#include <qcoro/qcorotask.h>

class FooterHalaman;
class KolomCari;
class QAbstractButton;
class QButtonGroup;
class QLabel;
class QPushButton;
class QStackedLayout;

class KeadaanDaftar;

class PembelianDesktop : public QWidget {
    Q_OBJECT
public:
    explicit PembelianDesktop(Pengguna pengguna, QWidget *induk = nullptr);

    // Page size choices of the footer.
    static const QList<int> &pilihanUkuran();

private:
    bool bisaBuat() const;
    QWidget *bangunKepala();
    QWidget *bangunChip();
    QWidget *bangunTabel();
    void segarkan();
    void isiBaris();
    class Baris;
    Baris *buatBaris(QWidget *induk);
    void muatUlang();
    void muatHalaman(int halaman);
    QCoro::Task<void> muat(int halaman);
    QCoro::Task<void> buka(std::optional<qint64> id);

    Pengguna pengguna_;
    std::optional<QString> status_;
    QList<PembelianRingkas> rows_;
    qint64 total_ = 0;
    int halaman_ = 1;
    int ukuran_ = 25;
    bool memuat_ = false;
    int nomor_ = 0;

    QLabel *jumlah_ = nullptr;
    KolomCari *cari_ = nullptr;
    QPushButton *catat_ = nullptr; // "Catat Belanja", with "pembelian-langsung.create"
    QWidget *hapusCari_ = nullptr;
    QStackedLayout *tumpukMuat_ = nullptr;
    QAbstractButton *muatUlang_ = nullptr;
    QButtonGroup *chip_ = nullptr;
    KeadaanDaftar *keadaan_ = nullptr;
    QStackedLayout *tumpukTabel_ = nullptr;
    std::optional<KolamBaris<Baris>> baris_;
    FooterHalaman *footer_ = nullptr;
};
