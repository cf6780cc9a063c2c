#pragma once
// What the program needs of the operating system itself, beside what Qt does for it: the
// console, COM, the command line in the system's own encoding, the primary screen, the title
// bar's dark mode and the program's icon on its window. Windows does each of these through
// Win32 (sistem_windows.cpp); elsewhere (sistem_portabel.cpp) there is nothing to do for most,
// and the command line is the one the program was given. No Qt: the Windows suite builds this
// unit without it.

#include <cstdint>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace sistem {

// A native window: its HWND on Windows.
using Pegangan = void *;

// Connects the standard streams to the console of the process that started the program; when
// there is none and a debugger is attached, to a console of the program's own (bukaKonsol).
void siapkanKonsol();
// Local time read from the system's zone file once: with TZ unset, the C library reads
// /etc/localtime again for every conversion to local time. Sets TZ to that file where it is
// unset; Windows needs nothing. Before any thread starts: it writes the environment.
void siapkanZonaWaktu();
// A new console of the program's own, with standard output and error written to it. Answers
// whether one could be made; nothing changes when not (the process already has one, say).
bool bukaKonsol();

// COM on the calling thread as a single-threaded apartment, for as long as the object lives.
class SesiCom {
public:
    SesiCom();
    ~SesiCom();
    SesiCom(const SesiCom &) = delete;
    SesiCom &operator=(const SesiCom &) = delete;

private:
    [[maybe_unused]] bool mulai_ = false;
};

// The application's arguments, without the program path. On Windows the command line is read
// again in UTF-16 and split the system's way (argc and argv are in the local code page there);
// elsewhere they are argv's.
std::vector<std::string> argumenBarisPerintah(int argc, char **argv);

struct Layar {
    int lebar = 0;  // pixels
    int tinggi = 0; // pixels
    int dpi = 0;
};
// Keeps a helper thread of the start off the processor the calling thread runs on (Linux; not
// when the process may use one processor only). On a busy machine no processor is idle, and
// the scheduler puts a new or woken thread beside the one that made or woke it: the main thread
// would then wait in the run queue while its own helper runs, instead of both running.
void jauhkanDariProsesorIni(std::jthread &pembantu);
// Lets the helper run on every processor of the process again: for when the calling thread is
// about to wait for it and leaves its processor free.
void tanpaBatas(std::jthread &pembantu);

// The primary screen and its DPI, where the system answers; none elsewhere (the caller asks Qt).
std::optional<Layar> layarUtama();

// Sets the window's title bar dark or light after the user's application mode; leaves it as the
// system draws it when the mode cannot be read.
void terapkanTemaBarJudul(Pegangan jendela);
// Makes the program's icon the icon of the window's class (big and small).
void pasangIkon(Pegangan jendela);
// To be called with every native message (Qt's event type name and the message): a change of
// the desktop's colourisation sent to `jendela` applies the title bar's mode again.
void tanggapiPesan(const char *jenis, const void *pesan, Pegangan jendela);

#ifdef _WIN32
// ---- Seen by the tests ----------------------------------------------------------------------

// The arguments from one command line, split by CommandLineToArgvW.
std::vector<std::string> argumenDari(const wchar_t *barisPerintah);
// The user's "AppsUseLightTheme" value; none when missing or not a 32-bit value.
std::optional<std::uint32_t> bacaTemaTerang();

// DwmSetWindowAttribute's shape. While a replacement is set, the title bar's mode is set
// through it; null brings the system's function back.
using AturAtributDwm = long (*)(Pegangan jendela, unsigned long atribut, const void *nilai,
                                unsigned long ukuran);
void gantiAturAtributDwm(AturAtributDwm pengganti);
#endif

} // namespace sistem
