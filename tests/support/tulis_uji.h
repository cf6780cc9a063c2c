#pragma once
// A write that the test server carries out or not, then answers the way a lost or
// unreadable reply comes: the faults of the tests on unknown outcomes.

#include "support/server_uji.h"

#include <QByteArray>
#include <functional>
#include <utility>

namespace uji {

// How the server answers the next write.
enum class Putus {
    tidak,     // it does the write and answers
    sesudah,   // it does the write, then drops the connection without a reply
    sebelum,   // it drops the connection, doing nothing
    bukanJson, // it does the write and answers 201 with a body that is not JSON
};

// Does the write `lakukan`, which gives the reply's data, unless the connection drops
// first, and answers as `putus` said; `putus` goes back to `tidak`.
inline Jawaban tulisLalu(Putus &putus, const std::function<QByteArray()> &lakukan) {
    const Putus kali = std::exchange(putus, Putus::tidak);
    Jawaban j;
    if (kali != Putus::sebelum)
        j = Jawaban::data(lakukan());
    if (kali == Putus::bukanJson)
        j = Jawaban::json(201, "OK");
    if (kali == Putus::sesudah || kali == Putus::sebelum)
        j.gangguan = Gangguan::putus;
    return j;
}

} // namespace uji
