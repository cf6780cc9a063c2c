#pragma once
// The program's decisions at start-up that need neither Qt nor the operating system: what the
// application gets as its arguments, when the program opens a console of its own, how the title
// bar follows the user's application mode, and the program's exit codes. Plain C++: the Windows
// build and its tests use it without Qt.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace aturan_mulai {

enum KodeKeluar : int {
    selesai = 0,    // the window was closed and the event loop ended
    gagalMulai = 1, // the window or the application could not be started
};

// UTF-16 text as UTF-8. Text that is not valid UTF-16 (a surrogate without its partner) gives
// an empty text rather than a text with a replacement character in it.
std::string utf8DariUtf16(std::u16string_view teks);

// The application's arguments: the command line without its first element, the program path.
std::vector<std::string> tanpaProgram(std::vector<std::string> semua);
// The same from the elements of a command line in UTF-16, each converted by utf8DariUtf16.
std::vector<std::string> argumenDariUtf16(const std::vector<std::u16string> &semua);

// Whether the program opens a console of its own: only when it could not attach to the console
// of the process that started it and a debugger is watching, so that the debugger shows its
// output. A program started otherwise has no console.
bool perluKonsolBaru(bool menempelKeInduk, bool adaDebugger);

// The title bar's dark mode from the user's "AppsUseLightTheme" value: dark for 0, light for
// any other value, and no decision (the title bar stays as the system draws it) without one.
std::optional<bool> barJudulGelap(std::optional<std::uint32_t> temaTerang);

} // namespace aturan_mulai
