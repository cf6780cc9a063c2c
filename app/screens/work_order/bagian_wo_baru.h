#pragma once
// What the parts of the "Work Order Baru" dialog share: the form-wide state and the dialog's
// refreshes they call, the master-data stand-in every column holds, and the small makers of
// their common looks (section titles, chips, thin busy bars, tinted notices, tappable rows).

#include "data/api/master_wo_api.h"
#include "widgets/galat_ulang.h"
#include "widgets/letak_tunda.h"

#include <QAbstractButton>
#include <QString>
#include <chrono>
#include <functional>
#include <optional>

struct Aksen;
class QBoxLayout;
class QLabel;
class QLayoutItem;
class QProgressBar;
class QPushButton;
class QScrollArea;
class QVBoxLayout;
class WadahLukis;

namespace dialog_wo_baru {

inline constexpr std::chrono::milliseconds tundaCari{400};

// The dialog's own state that its columns read, and what they ask of it.
struct Bersama {
    bool online = false;
    std::optional<MasterWo> master;
    bool memuatMaster = false;
    std::optional<QString> galatMaster;
    // The status line's message above the save button (a failure, a refused line).
    std::optional<QString> pesan;

    // Every view again from the state.
    std::function<void()> segarkan;
    // The summary and the save button only.
    std::function<void()> segarkanRingkasan;
    // The master data again (their "Coba lagi").
    std::function<void()> muatMaster;
    // The vehicle's kind may have changed: the bill's prices with it.
    std::function<void()> cekUnit;
};

// The master-data stand-in: a progress indicator while loading, else the failure with
// "Coba lagi".
struct BlokMaster {
    QVBoxLayout *tata = nullptr; // in the column; its parts are made when they first show
    letak_tunda::Letak letakMemuat;
    QProgressBar *memuat = nullptr;
    galat_ulang::GalatUlang galat;
};

BlokMaster buatBlokMaster(QBoxLayout *kolom);
// The failure of `b`, whose column goes on with what `berikut` gives; its "Coba lagi" loads
// the master data again.
void tempatkanGalatMaster(BlokMaster &b, std::function<QWidget *()> berikut,
                          const Bersama &bersama);
// Shows `b` while `tampil`: its bar while the master data load, else their failure.
void segarkanBlok(BlokMaster &b, bool tampil, const Bersama &bersama);

// A section's title in spaced capitals, painted by `wadah`.
QLayoutItem *judulSeksi(WadahLukis *wadah, const QString &judul);
QPushButton *chip(const QString &label, const QString &nama, QWidget *induk);
QProgressBar *barTipis(QWidget *induk);
// A tinted box with a wrapped line of text in the accent's dark shade.
QWidget *notis(const QString &teks, const Aksen &aksen, QWidget *induk);
void aturTeks(QLabel *label, const QString &isi);

// A scroll area in `induk` whose column `isi` fills.
QScrollArea *gulir(QWidget *induk, int lebar, const std::function<void(WadahLukis *)> &isi);

// A row of a list that reacts to a tap: the vehicle results and the catalogue entries.
class BarisPilih : public QAbstractButton {
public:
    explicit BarisPilih(QWidget *induk);

protected:
    void paintEvent(QPaintEvent *) override;
};

} // namespace dialog_wo_baru
