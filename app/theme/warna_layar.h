#pragma once
// Colours a screen gives a meaning of its own (a stage, a status, the brand's marks) that
// the palette does not name, so that they are chosen here with the rest of the theme.

#include <QColor>

namespace warna_layar {

// The stages of a work order: the queue board's tiles, pills and table.
inline const QColor tahapAntre = QColor::fromRgb(0x607D8B);
inline const QColor tahapDikerjakan = QColor::fromRgb(0x1976D2);
inline const QColor tahapMenungguPart = QColor::fromRgb(0xAE7A00);
inline const QColor tahapSiapBayar = QColor::fromRgb(0x1A7F4F);
inline const QColor tahapSelesai = QColor::fromRgb(0x9E9E9E);
inline const QColor tahapDibatalkan = QColor::fromRgb(0xAE1800);

// The states of a deposit.
inline const QColor uangMukaDipegang = QColor::fromRgb(0x1A7F4F);
inline const QColor uangMukaTerpakai = QColor::fromRgb(0xEC3013);
inline const QColor uangMukaDikembalikan = QColor::fromRgb(0x757575);

// The sign-in's brand panel: its gradient and the dark red of the large wheel.
inline const QColor loginMerahTua = QColor::fromRgb(0xB5180A);
inline const QColor loginJinggaTerang = QColor::fromRgb(0xFF6A3D);
inline const QColor loginMerahGelapRoda = QColor::fromRgb(0x7C1405);

// The shell's own marks: a module tab's label and the logo's gradient.
inline const QColor shellLabelTab = QColor::fromRgb(0x554B49);
inline const QColor shellLogoAtas = QColor::fromRgb(0xFF6B3D);
inline const QColor shellLogoBawah = QColor::fromRgb(0xE5301A);

} // namespace warna_layar
