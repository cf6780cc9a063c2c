#pragma once
// Walking JSON as it is written, without parsing all of it: where a value starts and ends.
// For reading one member of a document as its own bytes, and for what can still be read of a
// document cut short.

#include <QByteArray>

namespace json_mentah {

// The first position from `i` on that is not white space.
qsizetype lewatiSpasi(const QByteArray &t, qsizetype i);
// One past the end of the value starting at `i` (a string, an object or array with what it
// holds, or a bare number or word). At a '}' or ']' that closes the enclosing value, that
// position; the end of the text when the value is cut short there.
qsizetype akhirNilai(const QByteArray &t, qsizetype i);

} // namespace json_mentah
