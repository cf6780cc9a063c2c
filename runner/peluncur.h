#pragma once
// The program's whole start: the Qt application, the main window, the
// application library from the data folder, then the event loop.

#include <functional>

class QMainWindow;

namespace peluncur {

// `sebelumLoop` runs after the library's entry point and before the event loop
// (the start-up benchmark hooks its first-frame probe there).
int luncurkan(int argc, char *argv[], const std::function<void(QMainWindow &)> &sebelumLoop = {});

} // namespace peluncur
