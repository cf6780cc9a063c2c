#pragma once
// The main window's least size at 100 % (96 DPI), where a pixel is one of Qt's logical pixels.
// Plain C++, without Qt: the runner's rules, their Windows build and the application library
// read this one value.

namespace ukuran_jendela {

inline constexpr int lebarTerkecil = 1100;
inline constexpr int tinggiTerkecil = 680;

} // namespace ukuran_jendela
