#pragma once
// Writing request bodies as JSON text with their members in the order they are added.
//
// QJsonObject keeps its keys sorted, so a body built with it leaves the order its call
// documents; a server that signs or compares bodies sees the difference. Every body is
// built as an Objek and written once, by teks(). Numbers are written as QJsonDocument
// writes them (a whole qint64 without fraction, a real in its shortest form), except a
// pecahan, which always shows its fraction ("10.0").

#include <QByteArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <initializer_list>
#include <optional>
#include <type_traits>
#include <utility>

namespace json_tulis {

class Objek;

// One value, already written as JSON text.
class Nilai {
public:
    // Anything a QJsonValue is made of: null, bools, numbers, texts. A QJsonObject or
    // QJsonArray given here is written in its own (sorted) order.
    template <typename T>
    requires std::is_constructible_v<QJsonValue, T>
    Nilai(T &&nilai) // implicit, so that bodies read like the JSON they become
        : teks_(tulis(QJsonValue(std::forward<T>(nilai)))) {}
    Nilai(const Objek &objek);
    // A list, in its order.
    Nilai(const QList<Nilai> &daftar);

    // A real number that keeps a fraction when it has none: 10 is "10.0", 2.5 is "2.5".
    static Nilai pecahan(double x);

    const QByteArray &teks() const { return teks_; }
    bool operator==(const Nilai &) const = default;

private:
    friend class Objek; // reads values back as they were written
    explicit Nilai(QByteArray teks)
        : teks_(std::move(teks)) {}
    static QByteArray tulis(const QJsonValue &v);

    QByteArray teks_;
};

// A JSON object whose members keep the order they were added in.
class Objek {
public:
    Objek() = default;
    Objek(std::initializer_list<std::pair<const char *, Nilai>> anggota);
    // An object written by teks(), read back with its members in their order and every
    // value as it was written (a body kept to be sent again unchanged); none for a text
    // that is no JSON object.
    static std::optional<Objek> dariTeks(const QByteArray &teks);

    // Adds a member after the others.
    Objek &tambah(const char *kunci, Nilai nilai);
    // Adds the members of `lain` after the others, in their order.
    Objek &sambung(const Objek &lain);

    bool punya(const char *kunci) const;
    bool kosong() const { return anggota_.isEmpty(); }
    // Compact JSON text, members in order.
    QByteArray teks() const;
    // The same object for readers; the order is lost.
    QJsonObject objek() const;

    bool operator==(const Objek &) const = default;

private:
    QList<std::pair<QByteArray, Nilai>> anggota_;
};

// One value as compact JSON text, as QJsonDocument writes it.
QByteArray teks(const QJsonValue &nilai);

// The value, or JSON null where there is none.
template <typename T> QJsonValue atauNull(const std::optional<T> &v) {
    return v ? QJsonValue(*v) : QJsonValue(QJsonValue::Null);
}

} // namespace json_tulis
