#pragma once
// The catalogue panel's header: its title, the tabs "Jasa", "Part" and "Paket", the category
// chips, a progress circle and the Motor/Mobil switch of the direct-sale bill. The chips
// stand between the tabs and the vehicle switch while they have room for a few chips there;
// on a narrow panel they take a row of their own under it. The choice follows the header's
// width only (not where the chips stand), so it cannot swing to and fro.

#include "data/api/master_wo_api.h"
#include "models/kasir.h"

#include <QList>
#include <QWidget>
#include <functional>
#include <optional>

class BarisChip;
class Putaran;
class QHBoxLayout;
class QVBoxLayout;
class SakelarDua;
class TombolLukis;

class KepalaKatalog : public QWidget {
public:
    // What the cashier's clicks ask for; `pilihChip` gets the chip's index, 0 for "Semua".
    struct Aksi {
        std::function<void(JenisItem)> gantiJenis;
        std::function<void()> bukaPaket;
        std::function<void(int)> pilihChip;
        std::function<void(JenisUnit)> gantiUnit;
    };
    // What it shows: the tab, the categories offered and the one chosen, whether a load
    // runs, and the vehicle kind (the switch only for a direct-sale bill).
    struct Tampil {
        bool tabPaket = false;
        JenisItem jenis = JenisItem::jasa;
        QList<KategoriKatalog> kategori;
        std::optional<KategoriKatalog> dipilih;
        bool memuat = false;
        bool unitTampil = true;
        JenisUnit unit = JenisUnit::motor;
    };

    KepalaKatalog(Aksi aksi, QWidget *induk);

    void tampilkan(const Tampil &t);
    // The chips start again from "Semua".
    void mulaiUlangChip();

protected:
    void resizeEvent(QResizeEvent *e) override;

private:
    // `chip` stands at `posisi` of the top row while it is wide enough.
    void aturChip(BarisChip *chip, int posisi);

    Aksi aksi_;
    static constexpr int ruangChipMin = 300;

    QVBoxLayout *kolom_;
    QHBoxLayout *baris_;
    QHBoxLayout *bawah_;
    BarisChip *chip_ = nullptr;
    int posisi_ = 0;
    TombolLukis *tabJasa_ = nullptr;
    TombolLukis *tabPart_ = nullptr;
    TombolLukis *tabPaket_ = nullptr;
    Putaran *putaran_ = nullptr;
    SakelarDua *unit_ = nullptr;
};
