#pragma once
// Short notices: a floating notice at the bottom centre of the window that goes away
// by itself. It lies above open dialogs, at the top of the window while one is open so that
// it never covers the dialog's buttons, and lets the pointer through to what is under
// it. One notice shows at a time on a host (see dialog_standar::inangUntuk): showing
// one hides the notice still showing first. A notice that must be read (Notis::tetap)
// stays until it is clicked or its close mark is pressed: a newer notice lies over it for
// its time, and it shows again once that one is gone. One whose text keeps it more than a
// few seconds carries the close mark too, and takes the pointer.
//
//     notis::tampilkan(this, {.judul = QStringLiteral("Nota disimpan"),
//                             .sub = QStringLiteral("Bisa dilanjutkan dari tombol Nota
//                             Tersimpan."), .lebar = 380, .lama = std::chrono::milliseconds(1600),
//                             .ikon = notis::Ikon::sukses});

#include <QString>
#include <chrono>
#include <optional>

class QWidget;

namespace notis {

enum class Ikon {
    tidakAda,
    sukses, // a green check before the text
    galat,  // a red-orange error mark before the text
};

struct Notis {
    // The text; bold when the notice has an icon or a second line.
    QString judul;
    // A second line in dimmed white; empty for none.
    QString sub;
    // Width; less when the window is narrower.
    int lebar = 420;
    // How long it stays at least: a longer text stays as long as it takes to read.
    std::chrono::milliseconds lama{4000};
    Ikon ikon = Ikon::tidakAda;
    // The error red background instead of the near-black one.
    bool latarGalat = false;
    // Centred across this widget of the window rather than across the whole window, so that it
    // keeps clear of what stands beside it; null for the window.
    const QWidget *tengahDi = nullptr;
    // Stays until the user closes it (a click, or its close mark "notis-tutup"), whatever `lama`
    // says; for a notice that must be read or asks the user to do something;
    // the pointer does not pass through it.
    bool tetap = false;
};

// How long `notis` stays: `lama`, or the time its texts take to read when that is longer;
// none for one that stays until it is closed (tetap).
std::optional<std::chrono::milliseconds> lamaTampil(const Notis &notis);

// Hides the notice showing on the host of `konteks`, if any, and shows `notis`. A null
// `konteks` shows nothing.
void tampilkan(QWidget *konteks, const Notis &notis);
// Hides the notice showing on the host of `konteks`, if any; one that stays until closed
// stays.
void sembunyikan(QWidget *konteks);
// The notice showing on the host of `konteks`, or null.
QWidget *aktif(const QWidget *konteks);

} // namespace notis
