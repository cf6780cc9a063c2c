// The operating system's side on Windows, through Win32.
#include "inti/aturan_mulai.h"
#include "sistem.h"

#include <cstdio>
#include <cstring>
#include <dwmapi.h>
#include <io.h>
#include <iostream>
#include <objbase.h>
#include <shellapi.h>
#include <shellscalingapi.h>
#include <string_view>
#include <windows.h>

namespace sistem {
namespace {

// DWMWA_USE_IMMERSIVE_DARK_MODE, which older SDKs do not name.
constexpr DWORD atributModeGelap = 20;
constexpr WORD idIkonProgram = 101;
constexpr wchar_t kunciPersonalisasi[] =
    L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize";

long aturAtributSistem(Pegangan jendela, unsigned long atribut, const void *nilai,
                       unsigned long ukuran) {
    return DwmSetWindowAttribute(static_cast<HWND>(jendela), atribut, nilai, ukuran);
}

AturAtributDwm &aturAtribut() {
    static AturAtributDwm f = aturAtributSistem;
    return f;
}

// Whether the process was given somewhere for this standard stream to go (a file or a pipe of
// the process that started it). A program of the GUI subsystem started otherwise has none.
bool diarahkan(DWORD aliran) {
    const HANDLE h = GetStdHandle(aliran);
    return h && h != INVALID_HANDLE_VALUE;
}

// Reopens `aliran` on the console; where that fails, descriptor `deskriptor` (1 or 2) becomes a
// copy of standard output's.
void keKonsol(FILE *aliran, int deskriptor) {
    FILE *baru = nullptr;
    if (freopen_s(&baru, "CONOUT$", "w", aliran) != 0)
        _dup2(_fileno(stdout), deskriptor);
}

// The C++ streams write through the C streams again, now that those lead to the console. Qt
// needs nothing of the kind: it decides where its messages go at the first one, after this.
void selaraskanAliran() {
    std::ios::sync_with_stdio();
}

} // namespace

void siapkanZonaWaktu() {}

void siapkanKonsol() {
    const bool keluaranDiarahkan = diarahkan(STD_OUTPUT_HANDLE);
    const bool galatDiarahkan = diarahkan(STD_ERROR_HANDLE);
    const bool menempel = AttachConsole(ATTACH_PARENT_PROCESS) != 0;
    if (aturan_mulai::perluKonsolBaru(menempel, IsDebuggerPresent() != 0)) {
        bukaKonsol();
        return;
    }
    if (!menempel)
        return;
    // Attaching gives the process a console, not C streams that write to it: those the starting
    // process did not redirect still lead nowhere until they are opened on the console.
    if (!keluaranDiarahkan)
        keKonsol(stdout, 1);
    if (!galatDiarahkan)
        keKonsol(stderr, 2);
    selaraskanAliran();
}

bool bukaKonsol() {
    if (!AllocConsole())
        return false;
    keKonsol(stdout, 1);
    keKonsol(stderr, 2);
    selaraskanAliran();
    return true;
}

// Balanced only where it began: a thread already in another apartment keeps it.
SesiCom::SesiCom()
    : mulai_(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) {}

SesiCom::~SesiCom() {
    if (mulai_)
        CoUninitialize();
}

std::vector<std::string> argumenDari(const wchar_t *barisPerintah) {
    int jumlah = 0;
    wchar_t **bagian = CommandLineToArgvW(barisPerintah, &jumlah);
    if (!bagian)
        return {};
    std::vector<std::u16string> semua;
    for (int i = 0; i < jumlah; ++i) {
        const std::wstring_view elemen(bagian[i]);
        semua.emplace_back(elemen.begin(), elemen.end());
    }
    LocalFree(bagian);
    return aturan_mulai::argumenDariUtf16(semua);
}

std::vector<std::string> argumenBarisPerintah(int, char **) {
    return argumenDari(GetCommandLineW());
}

// Windows keeps its own placement of the start's helper threads.
void jauhkanDariProsesorIni(std::jthread &) {}
void tanpaBatas(std::jthread &) {}

std::optional<Layar> layarUtama() {
    const int lebar = GetSystemMetrics(SM_CXSCREEN);
    const int tinggi = GetSystemMetrics(SM_CYSCREEN);
    if (lebar <= 0 || tinggi <= 0)
        return std::nullopt;
    // The primary monitor is the one at the desktop's origin, where the window's origin lies too.
    const HMONITOR monitor = MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY);
    UINT dpiX = 0;
    UINT dpiY = 0;
    if (FAILED(GetDpiForMonitor(monitor, MDT_EFFECTIVE_DPI, &dpiX, &dpiY)))
        dpiX = 0; // the rules take an unknown DPI as 100 %
    return Layar{lebar, tinggi, static_cast<int>(dpiX)};
}

std::optional<std::uint32_t> bacaTemaTerang() {
    DWORD nilai = 0;
    DWORD ukuran = sizeof nilai;
    if (RegGetValueW(HKEY_CURRENT_USER, kunciPersonalisasi, L"AppsUseLightTheme", RRF_RT_REG_DWORD,
                     nullptr, &nilai, &ukuran) != ERROR_SUCCESS)
        return std::nullopt;
    return nilai;
}

void terapkanTemaBarJudul(Pegangan jendela) {
    const std::optional<bool> gelap = aturan_mulai::barJudulGelap(bacaTemaTerang());
    if (!gelap)
        return;
    const BOOL nilai = *gelap ? TRUE : FALSE;
    aturAtribut()(jendela, atributModeGelap, &nilai, sizeof nilai);
}

void pasangIkon(Pegangan jendela) {
    const HWND hwnd = static_cast<HWND>(jendela);
    const auto pasang = [hwnd](int indeks, int metrikLebar, int metrikTinggi) {
        // Shared: the system keeps an icon of a standard size for as long as the program runs.
        const HANDLE ikon = LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(idIkonProgram),
                                       IMAGE_ICON, GetSystemMetrics(metrikLebar),
                                       GetSystemMetrics(metrikTinggi), LR_DEFAULTCOLOR | LR_SHARED);
        if (ikon)
            SetClassLongPtrW(hwnd, indeks, reinterpret_cast<LONG_PTR>(ikon));
    };
    pasang(GCLP_HICON, SM_CXICON, SM_CYICON);
    pasang(GCLP_HICONSM, SM_CXSMICON, SM_CYSMICON);
}

void tanggapiPesan(const char *jenis, const void *pesan, Pegangan jendela) {
    // Qt hands Windows messages on under these two names, each as an MSG.
    if (std::strcmp(jenis, "windows_generic_MSG") != 0 &&
        std::strcmp(jenis, "windows_dispatcher_MSG") != 0)
        return;
    const MSG &m = *static_cast<const MSG *>(pesan);
    if (m.message == WM_DWMCOLORIZATIONCOLORCHANGED && m.hwnd == static_cast<HWND>(jendela))
        terapkanTemaBarJudul(jendela);
}

void gantiAturAtributDwm(AturAtributDwm pengganti) {
    aturAtribut() = pengganti ? pengganti : aturAtributSistem;
}

} // namespace sistem
