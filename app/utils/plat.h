#pragma once
// Licence plates: the form they are shown in, and the key they are compared by.

#include <QString>

namespace plat {

// "B 1234 XYZ" when the letters and digits of s are 1 or 2 letters, 1 to 4 digits and
// up to 3 letters; otherwise s in upper case with its white space tidied.
QString normalisasiPlat(const QString &s);

// s in upper case with everything but A to Z and 0 to 9 removed. Plates are compared
// and searched by this key, never by their shown text.
QString kunciPlat(const QString &s);

} // namespace plat
