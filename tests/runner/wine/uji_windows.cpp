// The runner's Windows layer and the program file's resources, under Wine in a prefix of the
// suite's own: the command line split the system's way, the title bar's mode from the user's
// registry value through the DWM seam, COM, the console, the primary screen and its DPI, the
// window class's icon, and the icon group, version block and manifest that this program carries
// (the very resources of kelvora.exe). Two cases start this program again ("--argumen",
// "--layar") to see what a new process gets from the system.

#include "inti/aturan_mulai.h"
#include "sistem/sistem.h"
#include "uji.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <io.h>
#include <objbase.h>
#include <optional>
#include <thread>
#include <windows.h>

using uji::periksa;
using uji::sama;

namespace {

using Teks = std::vector<std::string>;

// ---- this program as a child process ----------------------------------------------------

std::wstring programIni() {
    // The null module handle stands for the running executable, so the child processes and the
    // version and manifest cases all work on this very file. The path has to fit into MAX_PATH
    // characters, and its length comes from the call's answer.
    wchar_t jalur[MAX_PATH];
    const DWORD n = GetModuleFileNameW(nullptr, jalur, MAX_PATH);
    return std::wstring(jalur, n);
}

// Starts this program with `argumen` after its path; answers what it wrote to standard output.
std::string jalankanAnak(const std::wstring &argumen) {
    // The last field makes both ends of the pipe inheritable, which the child needs in order to
    // write into it.
    SECURITY_ATTRIBUTES warisan{sizeof warisan, nullptr, TRUE};
    HANDLE baca = nullptr;
    HANDLE tulis = nullptr;
    periksa(CreatePipe(&baca, &tulis, &warisan, 0), "pipa ke proses anak");
    // The child is to get the write end alone: CreateProcessW below hands over every inheritable
    // handle, so the read end is taken out first.
    SetHandleInformation(baca, HANDLE_FLAG_INHERIT, 0);
    STARTUPINFOW awal{};
    awal.cb = sizeof awal;
    // With this flag the child takes its streams from the fields below. Its standard error stays
    // the suite's own, so messages written there do not mix with the output that is parsed.
    awal.dwFlags = STARTF_USESTDHANDLES;
    awal.hStdOutput = tulis;
    awal.hStdError = GetStdHandle(STD_ERROR_HANDLE);
    const std::wstring program = programIni();
    // CreateProcessW may write into the command line it is given, so this is a modifiable string
    // passed by data(). The quotes keep a path with spaces together as the first word.
    std::wstring baris = L"\"" + program + L"\" " + argumen;
    PROCESS_INFORMATION proses{};
    const bool mulai = CreateProcessW(program.c_str(), baris.data(), nullptr, nullptr, TRUE, 0,
                                      nullptr, nullptr, &awal, &proses);
    // The parent's copy of the write end must go before reading starts. ReadFile reports the end
    // of the pipe only when no write handle is left, so with this one open the loop below would
    // wait forever after the child has ended.
    CloseHandle(tulis);
    std::string keluaran;
    if (mulai) {
        char penampung[4096];
        DWORD n = 0;
        // The output is drained before the wait for the process. A child that fills the pipe
        // blocks until someone reads, so waiting first could leave both sides waiting for each
        // other. When the child ends, ReadFile fails and the loop stops.
        while (ReadFile(baca, penampung, sizeof penampung, &n, nullptr) && n > 0)
            keluaran.append(penampung, n);
        WaitForSingleObject(proses.hProcess, INFINITE);
        CloseHandle(proses.hThread);
        CloseHandle(proses.hProcess);
    }
    CloseHandle(baca);
    // Checked only now because a failed check throws, which would skip the closing of the handles
    // above.
    periksa(mulai, "proses anak dimulai");
    return keluaran;
}

// The child writes each argument on a line of its own, "=" and the bytes in hexadecimal, so
// that empty arguments and any bytes come through a console's text handling unchanged.
void tulisArgumen(const Teks &argumen) {
    for (const std::string &a : argumen) {
        std::putchar('=');
        // The unsigned type matters: a signed byte 0xc3 would be widened to a negative int and
        // printed as ffffffc3 instead of c3.
        for (unsigned char c : a)
            std::printf("%02x", c);
        std::putchar('\n');
    }
}

// Reverses tulisArgumen. Lines that do not start with "=" are skipped, so other text in the output
// does no harm, and a bare "=" gives an empty argument instead of vanishing.
Teks bacaArgumen(const std::string &keluaran) {
    Teks hasil;
    std::size_t awal = 0;
    while (awal < keluaran.size()) {
        std::size_t akhir = keluaran.find('\n', awal);
        if (akhir == std::string::npos)
            akhir = keluaran.size();
        std::string baris = keluaran.substr(awal, akhir - awal);
        // Standard output in text mode writes each line end as "\r\n", and the "\r" must not reach
        // the hexadecimal digits.
        if (!baris.empty() && baris.back() == '\r')
            baris.pop_back();
        if (!baris.empty() && baris[0] == '=') {
            std::string a;
            // Two digits make one byte, from index 1 after the "=": "=622063" gives 62, 20, 63,
            // which is "b c". The bound i + 1 leaves out a last digit without a partner.
            for (std::size_t i = 1; i + 1 < baris.size(); i += 2)
                a.push_back(static_cast<char>(std::stoi(baris.substr(i, 2), nullptr, 16)));
            hasil.push_back(a);
        }
        // For a last line without "\n", akhir is the size of the text, so awal ends up past it and
        // the loop stops.
        awal = akhir + 1;
    }
    return hasil;
}

// ---- the command line -------------------------------------------------------------------

struct BarisPerintah {
    std::string nama;
    std::wstring baris;
    // The arguments in UTF-8 without the program's name, although `baris` carries that name as its
    // first word.
    Teks harapan;
};

void pemisahanBarisPerintah(const BarisPerintah &b) {
    sama(sistem::argumenDari(b.baris.c_str()), b.harapan, "argumen");
}

// Goes the whole way of a real start: the line passes through CreateProcessW, the new process
// splits it, and the result comes back in hexadecimal. The é leaves as one UTF-16 unit and must
// return as the two bytes c3 a9. The option itself is the first argument, since the program's path
// is not counted.
void argumenProsesBaru() {
    const std::string keluaran = jalankanAnak(L"--argumen a \"b c\" \"\" caf\u00e9");
    sama(bacaArgumen(keluaran), Teks{"--argumen", "a", "b c", "", "caf\xc3\xa9"}, "argumen anak");
}

struct BarisUtf16 {
    std::string nama;
    std::u16string teks;
};

// The conversion is the runner's own; Windows' converter, told to refuse invalid text, must
// agree with it on every text.
void utf8SepertiWindows(const BarisUtf16 &b) {
    // wchar_t is 16 bits wide on Windows, so each unit is carried over as it is, a lone surrogate
    // included.
    const std::wstring lebar(b.teks.begin(), b.teks.end());
    std::string windows;
    // The first call only asks for the length. It answers 0 for an empty text and, because of
    // WC_ERR_INVALID_CHARS, for a text with an unpaired surrogate. In both cases `windows` stays
    // empty, so the runner's conversion must give nothing at all for "a" followed by a lone
    // surrogate, not the "a" alone.
    const int n = WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, lebar.data(),
                                      static_cast<int>(lebar.size()), nullptr, 0, nullptr, nullptr);
    if (n > 0) {
        windows.resize(n);
        WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, lebar.data(),
                            static_cast<int>(lebar.size()), windows.data(), n, nullptr, nullptr);
    }
    sama(aturan_mulai::utf8DariUtf16(b.teks), windows, "UTF-8");
}

// ---- the title bar ------------------------------------------------------------------------

constexpr wchar_t kunciTema[] =
    L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize";
constexpr wchar_t nilaiTema[] = L"AppsUseLightTheme";

// Takes the type and the raw bytes, because the theme rows also store text, 64-bit and binary data
// under the same name. RegSetKeyValueW creates a missing key, so a row may follow one that deleted
// the whole key.
void tulisTema(DWORD jenis, const void *data, DWORD ukuran) {
    periksa(RegSetKeyValueW(HKEY_CURRENT_USER, kunciTema, nilaiTema, jenis, data, ukuran) ==
                ERROR_SUCCESS,
            "nilai registri ditulis");
}

void temaDword(DWORD nilai) {
    tulisTema(REG_DWORD, &nilai, sizeof nilai);
}

// One call as the seam received it. The value is copied out of the caller's memory, so it can
// still be checked after the call has returned.
struct Panggilan {
    sistem::Pegangan jendela;
    unsigned long atribut;
    unsigned long ukuran;
    BOOL nilai;
};

// catatDwm is handed over as a plain function pointer and can carry no state of its own, so it
// shares its list with the checks through this function.
std::vector<Panggilan> &panggilanDwm() {
    static std::vector<Panggilan> p;
    return p;
}

long catatDwm(sistem::Pegangan jendela, unsigned long atribut, const void *nilai,
              unsigned long ukuran) {
    // -1 is neither TRUE nor FALSE. A value of another size is not read at all and stays recorded
    // as -1, so it cannot pass for a proper BOOL.
    BOOL isi = -1;
    if (ukuran == sizeof isi)
        std::memcpy(&isi, nilai, sizeof isi);
    panggilanDwm().push_back({jendela, atribut, ukuran, isi});
    return S_OK;
}

// The DWM seam records the calls for as long as the object lives.
struct PerekamDwm {
    PerekamDwm() {
        // The list outlives each recorder, so it is emptied here. Otherwise the calls of an
        // earlier case would be counted in this one.
        panggilanDwm().clear();
        sistem::gantiAturAtributDwm(catatDwm);
    }
    // Runs also when a failed check throws out of the case, so the recorder does not stay in place
    // for the next one.
    ~PerekamDwm() { sistem::gantiAturAtributDwm(nullptr); }
};

// Two made-up handles, used as values to compare. They only have to differ from each other.
const auto jendelaUji = reinterpret_cast<sistem::Pegangan>(0x1230);
const auto jendelaLain = reinterpret_cast<sistem::Pegangan>(0x4560);

// Exactly one call, for the immersive dark mode (attribute 20) of the window, with a 4-byte
// BOOL; or none at all.
void periksaPanggilan(std::optional<BOOL> harapan) {
    const std::vector<Panggilan> &p = panggilanDwm();
    if (!harapan) {
        sama(p.size(), std::size_t{0}, "panggilan DWM");
        return;
    }
    sama(p.size(), std::size_t{1}, "panggilan DWM");
    periksa(p[0].jendela == jendelaUji, "atribut jendela itu sendiri");
    sama(p[0].atribut, 20ul, "atribut");
    sama(p[0].ukuran, 4ul, "ukuran nilai");
    sama(p[0].nilai, *harapan, "nilai BOOL");
}

// `siapkan` puts the registry into the row's state. An empty `harapan` means that no DWM call may
// be made at all, which is different from a call with FALSE.
struct BarisTema {
    std::string nama;
    void (*siapkan)();
    std::optional<BOOL> harapan;
};

void temaBarJudul(const BarisTema &b) {
    // The registry has to be ready before the mode is applied, and the recorder in place before
    // the call it is to catch.
    b.siapkan();
    const PerekamDwm perekam;
    sistem::terapkanTemaBarJudul(jendelaUji);
    periksaPanggilan(b.harapan);
}

// `jenis` is the event type's name passed along with the message, `tujuan` the window the message
// is addressed to. The handler is always called for jendelaUji, so a row with another target shows
// that foreign messages are left alone.
struct BarisPesan {
    std::string nama;
    const char *jenis;
    UINT pesan;
    sistem::Pegangan tujuan;
    bool diterapkan;
};

void pesanWarnaDwm(const BarisPesan &b) {
    // Dark mode is set for every row. A message that is acted on must therefore record TRUE, and a
    // row without a call cannot be explained by a missing registry value.
    temaDword(0);
    const PerekamDwm perekam;
    MSG pesan{};
    pesan.hwnd = static_cast<HWND>(b.tujuan);
    pesan.message = b.pesan;
    sistem::tanggapiPesan(b.jenis, &pesan, jendelaUji);
    periksaPanggilan(b.diterapkan ? std::optional<BOOL>(TRUE) : std::nullopt);
}

// The user switches between light and dark while the program runs: each colourisation message
// brings the title bar to the mode of that moment.
void modeBerubahSaatBerjalan() {
    const PerekamDwm perekam;
    MSG pesan{};
    pesan.hwnd = static_cast<HWND>(jendelaUji);
    pesan.message = WM_DWMCOLORIZATIONCOLORCHANGED;
    // The value is written before each message and no window is told otherwise. 1 must give FALSE
    // and then 0 must give TRUE, which fails if the mode read first were kept.
    temaDword(1);
    sistem::tanggapiPesan("windows_generic_MSG", &pesan, jendelaUji);
    temaDword(0);
    sistem::tanggapiPesan("windows_generic_MSG", &pesan, jendelaUji);
    const std::vector<Panggilan> &p = panggilanDwm();
    sama(p.size(), std::size_t{2}, "panggilan DWM");
    sama(p[0].nilai, FALSE, "terang dulu");
    sama(p[1].nilai, TRUE, "lalu gelap");
}

// ---- COM and the console ----------------------------------------------------------------

void comApartemenBerutasTunggal() {
    APTTYPE jenis{};
    APTTYPEQUALIFIER kualifikasi{};
    {
        // The object needs a name to live until the closing brace; an unnamed one would end in the
        // same statement, before the checks.
        const sistem::SesiCom com;
        sama(CoGetApartmentType(&jenis, &kualifikasi), S_OK, "COM berjalan");
        // A single-threaded apartment is reported as MAINSTA when it is the first of the process
        // and as STA otherwise, so both are accepted.
        periksa(jenis == APTTYPE_MAINSTA || jenis == APTTYPE_STA, "apartemen berutas tunggal");
    }
    sama(CoGetApartmentType(&jenis, &kualifikasi), HRESULT(CO_E_NOTINITIALIZED),
         "COM berakhir bersama objeknya");
}

// A thread already in the multi-threaded apartment cannot enter a single-threaded one; the
// object must then leave the apartment the thread had alone.
void comApartemenLainTetap() {
    HRESULT hasil = E_FAIL;
    APTTYPE jenis{};
    // The thread only collects results, and the checks follow after join(). A check that threw
    // inside the thread would end the whole program, because jalankanSemua catches on its own
    // thread only.
    std::thread utas([&] {
        // This initialisation counts once. If the object below answered its refused entry with a
        // CoUninitialize, the count would drop to zero and the query after it would no longer find
        // the thread's apartment.
        CoInitializeEx(nullptr, COINIT_MULTITHREADED);
        { const sistem::SesiCom com; }
        APTTYPEQUALIFIER kualifikasi{};
        hasil = CoGetApartmentType(&jenis, &kualifikasi);
        CoUninitialize();
    });
    utas.join();
    sama(hasil, S_OK, "COM utas masih berjalan");
    sama(static_cast<int>(jenis), static_cast<int>(APTTYPE_MTA), "apartemen utas");
}

// This program runs with a console of its own (Wine gives it one): neither attaching nor
// opening a console changes where its streams lead.
void konsolYangAdaTetap() {
    const HANDLE keluaran = GetStdHandle(STD_OUTPUT_HANDLE);
    const HANDLE galat = GetStdHandle(STD_ERROR_HANDLE);
    // The C stream's descriptor is compared as well as the system handles, since the stream could
    // be reopened on something else while the handles stay the same.
    const int deskriptor = _fileno(stdout);
    sistem::siapkanKonsol();
    periksa(!sistem::bukaKonsol(), "tidak ada konsol kedua");
    periksa(GetStdHandle(STD_OUTPUT_HANDLE) == keluaran, "keluaran standar tetap");
    periksa(GetStdHandle(STD_ERROR_HANDLE) == galat, "galat standar tetap");
    sama(_fileno(stdout), deskriptor, "deskriptor keluaran");
}

// ---- the screen -----------------------------------------------------------------------------

void layarUtama() {
    const std::optional<sistem::Layar> layar = sistem::layarUtama();
    // Must come before the reads below, which dereference the optional.
    periksa(layar.has_value(), "layar utama terbaca");
    sama(layar->lebar, GetSystemMetrics(SM_CXSCREEN), "lebar");
    sama(layar->tinggi, GetSystemMetrics(SM_CYSCREEN), "tinggi");
    sama(layar->dpi, 96, "DPI sebuah prefiks baru");
}

// Prints nothing when the screen cannot be read. dpiMonitor then finds no three numbers and fails,
// instead of taking a made-up size for an answer.
void tulisLayar() {
    const std::optional<sistem::Layar> layar = sistem::layarUtama();
    if (layar)
        std::printf("%d %d %d\n", layar->lebar, layar->tinggi, layar->dpi);
}

// The monitor's DPI as the system gives it to a new process at 125 %.
void dpiMonitor() {
    constexpr wchar_t desktop[] = L"Control Panel\\Desktop";
    // 125 % of the usual 96 is 120.
    const DWORD dpi = 120;
    periksa(RegSetKeyValueW(HKEY_CURRENT_USER, desktop, L"LogPixels", REG_DWORD, &dpi,
                            sizeof dpi) == ERROR_SUCCESS,
            "DPI 120 ditulis");
    const std::string keluaran = jalankanAnak(L"--layar");
    // Removed as soon as the child has answered and before the checks, which may throw, so that a
    // wrong answer does not leave the prefix at 125 % for processes started later.
    RegDeleteKeyValueW(HKEY_CURRENT_USER, desktop, L"LogPixels");
    int lebar = 0;
    int tinggi = 0;
    int terbaca = 0;
    // sscanf answers how many numbers it converted. Fewer than three fails the case, and the
    // message then shows what the child wrote.
    periksa(std::sscanf(keluaran.c_str(), "%d %d %d", &lebar, &tinggi, &terbaca) == 3,
            "anak membaca layar: " + keluaran);
    sama(terbaca, 120, "DPI monitor");
}

// ---- the program file's resources ----------------------------------------------------------

struct SumberDaya {
    const BYTE *data = nullptr;
    DWORD ukuran = 0;
};

// Answers a view into the loaded program, which nobody has to free, or an empty one when the
// resource does not exist. Callers check `data` before they read.
SumberDaya sumberDaya(const wchar_t *nama, const wchar_t *jenis) {
    const HRSRC r = FindResourceW(nullptr, nama, jenis);
    if (!r)
        return {};
    return {static_cast<const BYTE *>(LockResource(LoadResource(nullptr, r))),
            SizeofResource(nullptr, r)};
}

#pragma pack(push, 2)
struct KepalaGrupIkon {
    WORD cadangan;
    WORD jenis;
    WORD jumlah;
};
// Packed to two bytes an entry takes 14 bytes, as it lies in the resource. With natural alignment
// the compiler would round it up to 16, and every entry after the first would be read from the
// wrong place. `id` names the separate resource that holds the image itself.
struct EntriGrupIkon {
    BYTE lebar;
    BYTE tinggi;
    BYTE warna;
    BYTE cadangan;
    WORD bidang;
    WORD bit;
    DWORD ukuran;
    WORD id;
};
#pragma pack(pop)

void periksaGambarIkon(const EntriGrupIkon &entri, int sisi) {
    const std::string apa = "gambar " + std::to_string(sisi) + " px";
    // A byte cannot hold 256, so the format writes 0 for that side.
    sama(entri.lebar ? int{entri.lebar} : 256, sisi, apa + ": lebar");
    sama(entri.tinggi ? int{entri.tinggi} : 256, sisi, apa + ": tinggi");
    sama(int{entri.bit}, 32, apa + ": bit per piksel");
    sama(int{entri.bidang}, 1, apa + ": bidang");
    const SumberDaya gambar = sumberDaya(MAKEINTRESOURCEW(entri.id), MAKEINTRESOURCEW(3));
    // Has to pass before the header and the pixels are read from this memory.
    periksa(gambar.data && gambar.ukuran == entri.ukuran, apa + ": ada, seukuran entrinya");
    BITMAPINFOHEADER kepala;
    std::memcpy(&kepala, gambar.data, sizeof kepala);
    sama(kepala.biWidth, LONG{sisi}, apa + ": lebar bitmap");
    // An icon's bitmap declares twice its height, the colour rows and then the mask rows: 32 for
    // the image of 16 pixels.
    sama(kepala.biHeight, LONG{2 * sisi}, apa + ": tinggi bitmap dengan maskernya");
    sama(int{kepala.biBitCount}, 32, apa + ": bit bitmap");
    // Rows bottom to top: the top-left corner lies outside the rounded square, the middle on it.
    const BYTE *piksel = gambar.data + kepala.biSize;
    const auto alfa = [&](int x, int y) {
        // Four bytes per pixel with alpha as the last one. For a side of 16, the corner (0, 0) is
        // in the last stored row: (15 * 16 + 0) * 4 + 3 = 963. The middle (8, 8) is at (7 * 16 +
        // 8) * 4 + 3 = 483.
        return int{piksel[((sisi - 1 - y) * sisi + x) * 4 + 3]};
    };
    sama(alfa(0, 0), 0, apa + ": sudut bening");
    sama(alfa(sisi / 2, sisi / 2), 255, apa + ": tengah pekat");
    const HICON ikon = CreateIconFromResourceEx(const_cast<BYTE *>(gambar.data), gambar.ukuran,
                                                TRUE, 0x00030000, sisi, sisi, LR_DEFAULTCOLOR);
    periksa(ikon != nullptr, apa + ": terbaca oleh Windows");
    DestroyIcon(ikon);
}

void grupIkon() {
    const SumberDaya grup = sumberDaya(MAKEINTRESOURCEW(101), MAKEINTRESOURCEW(14));
    periksa(grup.data != nullptr, "grup ikon 101 ada");
    KepalaGrupIkon kepala;
    // Copied out rather than read through a cast pointer, so nothing depends on how the resource
    // is aligned.
    std::memcpy(&kepala, grup.data, sizeof kepala);
    sama(int{kepala.jenis}, 1, "jenis grup");
    // The order is part of the check: image i of the group must have the side at index i.
    const int sisi[] = {256, 64, 48, 32, 16};
    // Checked before the loop, which reads exactly five entries.
    sama(int{kepala.jumlah}, 5, "jumlah gambar");
    for (int i = 0; i < 5; ++i) {
        EntriGrupIkon entri;
        // The entries follow the 6-byte header directly, so entry i starts at 6 + 14 * i: the
        // second one at byte 20.
        std::memcpy(&entri, grup.data + sizeof kepala + i * sizeof entri, sizeof entri);
        periksaGambarIkon(entri, sisi[i]);
    }
}

// The icon of a window's class is the program's, at the system's sizes.
void ikonKelasJendela() {
    const HINSTANCE program = GetModuleHandleW(nullptr);
    WNDCLASSW kelas{};
    kelas.lpfnWndProc = DefWindowProcW;
    kelas.hInstance = program;
    kelas.lpszClassName = L"UjiKelvora";
    periksa(RegisterClassW(&kelas) != 0, "kelas jendela terdaftar");
    // A message-only window: Wine without a display makes no others, and the class is the same.
    const HWND hwnd = CreateWindowExW(0, kelas.lpszClassName, L"Brenvik POS", 0, 0, 0, 0, 0,
                                      HWND_MESSAGE, nullptr, program, nullptr);
    // Both handles are only collected here and compared at the end. A check that threw earlier
    // would leave the window and its class behind.
    HANDLE besar = nullptr;
    HANDLE kecil = nullptr;
    if (hwnd) {
        sistem::pasangIkon(hwnd);
        // Read from the class and not from the window, since the icon is expected on the class.
        besar = reinterpret_cast<HANDLE>(GetClassLongPtrW(hwnd, GCLP_HICON));
        kecil = reinterpret_cast<HANDLE>(GetClassLongPtrW(hwnd, GCLP_HICONSM));
        DestroyWindow(hwnd);
    }
    // Comes after DestroyWindow because a class cannot be unregistered while one of its windows
    // exists.
    UnregisterClassW(kelas.lpszClassName, program);
    periksa(hwnd != nullptr, "jendela dibuat");
    const auto ikon = [program](int lebar, int tinggi) {
        // With LR_SHARED the system answers the same handle for the same resource at the same
        // size. That lets the cases compare handles instead of pixels, and such icons must not be
        // destroyed here.
        return LoadImageW(program, MAKEINTRESOURCEW(101), IMAGE_ICON, GetSystemMetrics(lebar),
                          GetSystemMetrics(tinggi), LR_DEFAULTCOLOR | LR_SHARED);
    };
    periksa(besar != nullptr && besar == ikon(SM_CXICON, SM_CYICON), "ikon besar dari grup 101");
    periksa(kecil != nullptr && kecil == ikon(SM_CXSMICON, SM_CYSMICON),
            "ikon kecil dari grup 101");
}

// Answers a copy of the whole block. VerQueryValueW gives pointers into it, so a caller has to
// keep the vector for as long as it uses what it looked up.
std::vector<BYTE> blokVersi() {
    const std::wstring program = programIni();
    DWORD abaikan = 0;
    const DWORD ukuran = GetFileVersionInfoSizeW(program.c_str(), &abaikan);
    periksa(ukuran > 0, "blok versi ada");
    std::vector<BYTE> blok(ukuran);
    periksa(GetFileVersionInfoW(program.c_str(), 0, ukuran, blok.data()), "blok versi terbaca");
    return blok;
}

void versiTetap() {
    std::vector<BYTE> blok = blokVersi();
    VS_FIXEDFILEINFO *tetap = nullptr;
    UINT n = 0;
    periksa(VerQueryValueW(blok.data(), L"\\", reinterpret_cast<void **>(&tetap), &n) && tetap,
            "bagian tetap");
    // 1.0.44.45: the high and low word of each half.
    sama(tetap->dwFileVersionMS, DWORD{0x00010000}, "versi berkas 1.0");
    // 44 in the high word and 45 in the low one, 0x002C002D.
    sama(tetap->dwFileVersionLS, DWORD{(44 << 16) | 45}, "versi berkas 44.45");
    sama(tetap->dwProductVersionMS, DWORD{0x00010000}, "versi produk 1.0");
    sama(tetap->dwProductVersionLS, DWORD{(44 << 16) | 45}, "versi produk 44.45");
    sama(tetap->dwFileType, DWORD{VFT_APP}, "sebuah program");
}

struct BarisVersi {
    std::string nama; // the key
    std::string harapan;
};

// The strings lie under a name built from language and code page, so the first translation pair is
// read from the block itself. A pair of 0409 and 04b0, for example, would lead to the table
// "040904b0". The size check makes sure that at least one whole pair is there.
void teksVersi(const BarisVersi &b) {
    std::vector<BYTE> blok = blokVersi();
    struct Terjemahan {
        WORD bahasa;
        WORD halaman;
    } *t = nullptr;
    UINT n = 0;
    periksa(VerQueryValueW(blok.data(), L"\\VarFileInfo\\Translation",
                           reinterpret_cast<void **>(&t), &n) &&
                n >= sizeof *t,
            "terjemahan");
    wchar_t jalur[128];
    // %hs takes the narrow key inside a wide format. The longest key here, OriginalFilename, gives
    // a path of 41 characters, well within the 128.
    std::swprintf(jalur, 128, L"\\StringFileInfo\\%04x%04x\\%hs", t->bahasa, t->halaman,
                  b.nama.c_str());
    wchar_t *nilai = nullptr;
    periksa(VerQueryValueW(blok.data(), jalur, reinterpret_cast<void **>(&nilai), &n) && nilai,
            b.nama + " ada");
    const std::wstring_view lebar(nilai);
    sama(aturan_mulai::utf8DariUtf16(std::u16string(lebar.begin(), lebar.end())), b.harapan,
         b.nama);
}

// The manifest as the system reads it from this program's resource: run at the level of the user
// who starts it without access to other programs' windows, Windows 10 among the supported
// systems, and aware of each monitor's DPI (PerMonitorV2).
void manifest() {
    ACTCTXW permintaan{};
    permintaan.cbSize = sizeof permintaan;
    // Tells the system that lpResourceName is filled in, so the manifest is taken from that
    // resource of the file in lpSource.
    permintaan.dwFlags = ACTCTX_FLAG_RESOURCE_NAME_VALID;
    const std::wstring program = programIni();
    permintaan.lpSource = program.c_str();
    permintaan.lpResourceName = MAKEINTRESOURCEW(1);
    const HANDLE konteks = CreateActCtxW(&permintaan);
    periksa(konteks != INVALID_HANDLE_VALUE, "manifest terbaca oleh sistem");

    // All three answers are fetched first, then the context is released, and only then are they
    // checked: a failed check throws and would otherwise skip the release.
    ACTIVATION_CONTEXT_RUN_LEVEL_INFORMATION tingkat{};
    SIZE_T n = 0;
    const bool adaTingkat = QueryActCtxW(
        0, konteks, nullptr, RunlevelInformationInActivationContext, &tingkat, sizeof tingkat, &n);
    SIZE_T ukuranKecocokan = 0;
    // The element layout of the compatibility list differs between SDKs: the GUID is looked for
    // in the answer's bytes.
    alignas(8) BYTE kecocokan[512] = {};
    const bool adaKecocokan =
        QueryActCtxW(0, konteks, nullptr, CompatibilityInformationInActivationContext, kecocokan,
                     sizeof kecocokan, &ukuranKecocokan);
    wchar_t dpi[32] = {};
    const bool adaDpi =
        QueryActCtxSettingsW(0, konteks, L"http://schemas.microsoft.com/SMI/2016/WindowsSettings",
                             L"dpiAwareness", dpi, 32, &n);
    ReleaseActCtx(konteks);

    periksa(adaTingkat, "tingkat eksekusi");
    sama(static_cast<int>(tingkat.RunLevel), static_cast<int>(ACTCTX_RUN_LEVEL_AS_INVOKER),
         "asInvoker");
    sama(tingkat.UiAccess, DWORD{0}, "tanpa uiAccess");
    constexpr GUID windows10 = {
        0x8e0f7a12, 0xbfb3, 0x4fe8, {0xb9, 0xa5, 0xf5, 0x1b, 0xe4, 0xd5, 0xd2, 0xce}};
    const BYTE *awal = kecocokan;
    // The reported size can be larger than the buffer when the answer does not fit, so the search
    // is limited to the bytes that really exist.
    const BYTE *akhir = kecocokan + std::min<SIZE_T>(ukuranKecocokan, sizeof kecocokan);
    const auto *guid = reinterpret_cast<const BYTE *>(&windows10);
    // The query's own success is asked first. The search then accepts the identifier at any
    // offset, which is why the layout of the list does not matter.
    periksa(adaKecocokan && std::search(awal, akhir, guid, guid + sizeof windows10) != akhir,
            "Windows 10 didukung");
    periksa(adaDpi, "kesadaran DPI");
    sama(aturan_mulai::utf8DariUtf16(std::u16string(dpi, dpi + std::wcslen(dpi))),
         std::string("PerMonitorV2"), "kesadaran DPI");
}

// The order counts where cases share the registry. Each theme and message row writes or deletes
// the value it needs itself, so none relies on the row before it.
std::vector<uji::Kasus> semuaKasus() {
    std::vector<uji::Kasus> k;
    // Three backslashes before a quote give one backslash and a literal quote; two give one
    // backslash and a quote that opens a quoted part. In the doubled-quote row the blank after b
    // does not separate, so one argument comes out. In the last row each argument with a lone
    // surrogate becomes empty but keeps its place, and the "b" between them is untouched.
    uji::tabel<BarisPerintah>(
        k, "pemisahanBarisPerintah",
        {
            {"dua argumen", L"kelvora.exe a b", {"a", "b"}},
            {"tanpa argumen", L"kelvora.exe", {}},
            {"baris kosong", L"", {}},
            {"jalur program berspasi", L"\"C:\\Program Files\\Brenvik\\kelvora.exe\" a", {"a"}},
            {"tanda kutip", L"kelvora.exe \"a b\" c", {"a b", "c"}},
            {"argumen kosong", L"kelvora.exe \"\" a", {"", "a"}},
            {"tab memisah", L"kelvora.exe\ta\tb", {"a", "b"}},
            {"garis miring tanpa kutip", L"kelvora.exe C:\\data\\x", {"C:\\data\\x"}},
            {"garis miring ganjil lalu kutip", L"kelvora.exe a\\\\\\\"b", {"a\\\"b"}},
            {"garis miring genap lalu kutip", L"kelvora.exe a\\\\\"b c\"", {"a\\b c"}},
            {"kutip ganda dalam kutip", L"kelvora.exe \"a\"\"b\" c", {"a\"b c"}},
            {"bukan ASCII",
             L"kelvora.exe caf\u00e9 \U0001F697",
             {"caf\xc3\xa9", "\xf0\x9f\x9a\x97"}},
            {"UTF-16 tidak sah", L"kelvora.exe a\xD800 b \xDC00", {"", "b", ""}},
        },
        pemisahanBarisPerintah);
    k.push_back({"argumenProsesBaru", argumenProsesBaru});
    // In the three rows with unpaired surrogates both sides must be empty. One literal is written
    // in two parts because the "b" would otherwise be read as a further digit of the hexadecimal
    // escape.
    uji::tabel<BarisUtf16>(k, "utf8SepertiWindows",
                           {
                               {"ASCII", u"Brenvik POS"},
                               {"kosong", u""},
                               {"Latin", u"caf\u00e9"},
                               {"pasangan surogat", u"\U0001F697"},
                               {"awal pasangan di ujung", u"a\xD800"},
                               {"akhir pasangan sendiri", u"\xDC00"
                                                          u"b"},
                               {"pasangan terbalik", u"\xDC00\xD800"},
                           },
                           utf8SepertiWindows);
    // Only a DWORD counts: 0 is dark and any other number light. The text "0" with its terminator
    // and the binary row are both 4 bytes long, just like a DWORD, so those rows fail if the size
    // is checked but the type is not.
    uji::tabel<BarisTema>(
        k, "temaBarJudul",
        {
            {"0 gelap", [] { temaDword(0); }, TRUE},
            {"1 terang", [] { temaDword(1); }, FALSE},
            {"nilai lain terang", [] { temaDword(2); }, FALSE},
            {"tanpa nilai", [] { RegDeleteKeyValueW(HKEY_CURRENT_USER, kunciTema, nilaiTema); },
             std::nullopt},
            {"tanpa kunci", [] { RegDeleteTreeW(HKEY_CURRENT_USER, kunciTema); }, std::nullopt},
            {"teks", [] { tulisTema(REG_SZ, L"0", 2 * sizeof(wchar_t)); }, std::nullopt},
            {"64 bit",
             [] {
                 const ULONGLONG nol = 0;
                 tulisTema(REG_QWORD, &nol, sizeof nol);
             },
             std::nullopt},
            {"biner 4 bita",
             [] {
                 const BYTE nol[4] = {};
                 tulisTema(REG_BINARY, nol, sizeof nol);
             },
             std::nullopt},
        },
        temaBarJudul);
    // The same message is acted on under both Windows event types. The last row differs from the
    // first only in the type's name, which has to be enough to leave the message alone.
    uji::tabel<BarisPesan>(k, "pesanWarnaDwm",
                           {
                               {"ke jendela ini", "windows_generic_MSG",
                                WM_DWMCOLORIZATIONCOLORCHANGED, jendelaUji, true},
                               {"lewat dispatcher", "windows_dispatcher_MSG",
                                WM_DWMCOLORIZATIONCOLORCHANGED, jendelaUji, true},
                               {"pesan lain", "windows_generic_MSG", WM_SIZE, jendelaUji, false},
                               {"ke jendela lain", "windows_generic_MSG",
                                WM_DWMCOLORIZATIONCOLORCHANGED, jendelaLain, false},
                               {"bukan pesan Windows", "xcb_generic_event_t",
                                WM_DWMCOLORIZATIONCOLORCHANGED, jendelaUji, false},
                           },
                           pesanWarnaDwm);
    k.push_back({"modeBerubahSaatBerjalan", modeBerubahSaatBerjalan});
    k.push_back({"comApartemenBerutasTunggal", comApartemenBerutasTunggal});
    k.push_back({"comApartemenLainTetap", comApartemenLainTetap});
    k.push_back({"konsolYangAdaTetap", konsolYangAdaTetap});
    // Stands before dpiMonitor, which changes the prefix's DPI for a while, because this case
    // expects the untouched 96.
    k.push_back({"layarUtama", layarUtama});
    k.push_back({"dpiMonitor", dpiMonitor});
    k.push_back({"grupIkon", grupIkon});
    k.push_back({"ikonKelasJendela", ikonKelasJendela});
    k.push_back({"versiTetap", versiTetap});
    // The texts join the build number with a plus sign, while versiTetap expects the same numbers
    // as four separate words.
    uji::tabel<BarisVersi>(k, "teksVersi",
                           {
                               {"CompanyName", "BrenvikPOS"},
                               {"FileDescription", "Brenvik Kelvora"},
                               {"FileVersion", "1.0.44+45"},
                               {"InternalName", "kelvora"},
                               {"OriginalFilename", "kelvora.exe"},
                               {"ProductName", "Brenvik POS"},
                               {"ProductVersion", "1.0.44+45"},
                           },
                           teksVersi);
    k.push_back({"manifest", manifest});
    return k;
}

} // namespace

int main() {
    // The arguments passed are empty, so what comes back can only stem from the system's own
    // command line, without the program's name.
    const Teks argumen = sistem::argumenBarisPerintah(0, nullptr);
    // The child modes are handled before anything else. They must write nothing but their answer,
    // and a child that ran the suite would start children of its own again and again.
    if (!argumen.empty() && argumen[0] == "--argumen") {
        tulisArgumen(argumen);
        return 0;
    }
    if (!argumen.empty() && argumen[0] == "--layar") {
        tulisLayar();
        return 0;
    }
    // The exit status is 0 when every case passed and 1 otherwise, whatever the number of
    // failures.
    return uji::jalankanSemua(semuaKasus());
}
