#pragma once
// The program's whole start, in Qt: the console and COM where the system has them, the main
// window (hidden, at its place and size, title bar after the user's mode), the application
// library from the data folder with its platform services registered, its entry point with the
// arguments, the window shown with its first frame, then the event loop until the window is
// closed. The rules live in inti/, the operating system's side in sistem/.

#include <array>
#include <functional>

class QMainWindow;

namespace peluncur {

// The platform services the program registers with the application library before its entry
// point runs, in this order, each by name through the library's kelvora_daftarkan_platform.
inline constexpr std::array<const char *, 6> layananPlatform = {
    "pemilihan_berkas", "penyimpanan_aman", "pencetakan",
    "info_layar",       "pembukaan_url",    "pengelolaan_jendela",
};

// Answers the exit code: 0 once the window was closed, 1 when the application library, one of
// its two functions or its start failed (with a message on standard error). `sebelumLoop` runs
// after the library's entry point and before the event loop (the start-up benchmark hooks its
// first-frame probe there).
int luncurkan(int argc, char *argv[], const std::function<void(QMainWindow &)> &sebelumLoop = {});

} // namespace peluncur
