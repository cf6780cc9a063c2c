#pragma once
// Numbers out of loose JSON: the back office sends some numbers as numbers and some
// as text, and callers need to know whether a value was whole or real.

#include <QJsonValue>
#include <QStringView>
#include <optional>
#include <variant>

namespace angka {

// A whole number or a real, as the value was written.
using Angka = std::variant<qint64, double>;

// A JSON number unchanged; a text trimmed of surrounding white space and read as a
// decimal number (digits with an optional sign give a whole number, a fraction or an
// exponent a real); anything else, and text that is no decimal number, none. A whole
// text beyond qint64 becomes a real; a real beyond double is none.
std::optional<Angka> angka(const QJsonValue &v);

// The text as a whole decimal number with an optional leading sign and nothing else
// (no white space, no separators); none when it is not one or exceeds qint64.
std::optional<qint64> bacaBulat(QStringView teks);

// A number going out: a whole value as a JSON integer (2, not 2.0), any other as the real.
QJsonValue keJson(double x);

} // namespace angka
