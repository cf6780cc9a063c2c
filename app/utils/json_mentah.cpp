/*
 * Finds where JSON values start and end by scanning bytes, without building a document.
 */
#include "utils/json_mentah.h"

namespace json_mentah {

namespace {

bool spasi(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

} // namespace

qsizetype lewatiSpasi(const QByteArray &t, qsizetype i) {
    while (i < t.size() && spasi(t[i]))
        ++i;
    return i;
}

// For `[1,{"a":2}],3` the depth goes 1, 2, 1, 0 and the position after the outer `]` is returned.
qsizetype akhirNilai(const QByteArray &t, qsizetype i) {
    int kedalaman = 0;
    bool dalamTeks = false;
    for (; i < t.size(); ++i) {
        const char c = t[i];
        if (dalamTeks) {
            // The escaped character is skipped, so that \" does not end the text.
            if (c == '\\')
                ++i;
            else if (c == '"') {
                dalamTeks = false;
                if (kedalaman == 0)
                    return i + 1;
            }
        } else if (c == '"') {
            dalamTeks = true;
        } else if (c == '{' || c == '[') {
            ++kedalaman;
        } else if (c == '}' || c == ']') {
            if (kedalaman == 0)
                return i; // the end of the enclosing object
            if (--kedalaman == 0)
                return i + 1;
        } else if (kedalaman == 0 && (c == ',' || spasi(c))) {
            return i;
        }
    }
    // Not `i`: a backslash as the last byte leaves it one past the size.
    return t.size();
}

} // namespace json_mentah
