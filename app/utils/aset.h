#pragma once
// Files delivered with the application (fonts) in the "data" folder beside the
// program. Tests and benchmarks, which run from elsewhere, name that folder in
// the environment variable BRENVIK_DATA_UJI.

#include <QString>

namespace aset {

// Absolute path of a file under the data folder ("assets/fonts/Roboto-Bold.ttf").
QString jalur(const QString &relatif);

// Loads a font file of the assets into the application's font database once and
// gives its family name. A failure throws std::runtime_error with the reason and
// keeps nothing, so the next call tries again.
QString muatFont(const QString &relatif);

// Test seam: another data folder (empty = back to the default).
void aturAkar(const QString &folder);

} // namespace aset
