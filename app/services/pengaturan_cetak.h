#pragma once
// The print settings of each kind of document: the printer it goes to (or the system print
// dialog every time), the paper it is laid out for and, for receipts, whether it prints by
// itself after a payment. They belong to the computer, not to the signed-in user: they live in
// the machine's preferences store (QSettings, per user of the computer) under
// "cetak.<kind>.printer|kertas|otomatis" and in one process-wide value.

#include "utils/teramati.h"

#include <QList>
#include <QMap>
#include <QString>
#include <optional>
#include <qcoro/qcorotask.h>

// The kinds of printable document, in the order the settings dialog shows them.
enum class JenisCetak { struk, wo, estimasi };
// The papers: thermal rolls and sheets.
enum class KertasCetak { mm58, mm80, a5, a4 };

// The settings of one kind of document.
struct PengaturanCetak {
    // The exact name of an installed printer; none: the system print dialog asks every time.
    std::optional<QString> printer;
    KertasCetak kertas = KertasCetak::mm58;
    // Print by itself after a payment; only receipts use it.
    bool otomatis = false;

    // A field left absent keeps its value; `printer` = std::optional<QString>() clears it.
    struct Salin {
        std::optional<std::optional<QString>> printer;
        std::optional<KertasCetak> kertas;
        std::optional<bool> otomatis;
    };
    PengaturanCetak salin(const Salin &s) const;

    bool operator==(const PengaturanCetak &) const = default;
};

using PetaPengaturanCetak = QMap<JenisCetak, PengaturanCetak>;

namespace pengaturan_cetak {

const QList<JenisCetak> &semuaJenis();
const QList<KertasCetak> &semuaKertas();

QString kode(JenisCetak jenis);           // "struk", "wo", "estimasi": part of the stored keys
QString label(JenisCetak jenis);          // "Struk / nota", ...
QString keterangan(JenisCetak jenis);     // "Dicetak setelah pembayaran.", ...
QString kode(KertasCetak kertas);         // "mm58", "mm80", "a5", "a4": what is stored
QString label(KertasCetak kertas);        // "Thermal 58 mm", ...
int kolom(KertasCetak kertas);            // characters per text line: 32, 48, 70, 90
bool gulungan(KertasCetak kertas);        // thermal roll (58 or 80 mm) rather than a sheet
PengaturanCetak bawaan(JenisCetak jenis); // the built-in settings of a kind

// The current settings of every kind. Starts with the built-in ones; every change installs a
// new map.
Teramati<PetaPengaturanCetak> &pengaturanCetak();

// The current settings of a kind (its built-in ones when the map lacks it). Read before every
// print.
PengaturanCetak pengaturanUntuk(JenisCetak jenis);

// Loads every kind from the preferences store and installs them in one step. An unknown or
// missing paper or flag falls back to the kind's built-in value; a store that cannot be read or
// an entry of the wrong type abandons the load, leaving the settings as they were. Never fails.
QCoro::Task<void> muatPengaturanCetak();

// Makes the settings of the kind current at once (listeners are told before anything is
// written), then writes them to the store. Never fails: false means the store did not keep
// them, so they hold for this run only.
QCoro::Task<bool> simpanPengaturanCetak(JenisCetak jenis, PengaturanCetak pengaturan);

} // namespace pengaturan_cetak
