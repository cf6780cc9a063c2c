#pragma once
// Type-checked reading of server JSON into records.
//
// Qt's accessors never fail: toString() of a number is "" and toInt() of a text
// is 0, so a reader built on them silently turns a wrong reply into plausible
// zeros. These helpers check the type of every member they read. A required
// member that is missing or of the wrong type, and an optional member of the
// wrong type, throw GalatBaca; a missing (or null) optional member takes its
// default. The data functions turn GalatBaca into the system's own message.

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <optional>
#include <stdexcept>

// A reply that does not have the shape its reader expects. Not an ApiException:
// the call itself succeeded.
class GalatBaca : public std::runtime_error {
public:
    explicit GalatBaca(const QString &pesan);
};

namespace json_baca {

// The value as an object/list, or GalatBaca naming `apa`.
QJsonObject objek(const QJsonValue &v, const char *apa = "objek");
QJsonArray daftar(const QJsonValue &v, const char *apa = "daftar");

// The list `v` (named `apa`) read element by element with `baca`, each element an object
// (named `apaElemen`), or GalatBaca.
template <typename T, typename F>
QList<T> daftarObjek(const QJsonValue &v, const char *apa, const char *apaElemen, F baca) {
    QList<T> hasil;
    for (const QJsonValue &elemen : daftar(v, apa))
        hasil.append(baca(objek(elemen, apaElemen)));
    return hasil;
}

// Missing or JSON null.
bool kosong(const QJsonValue &v);

// Required members.
QString teks(const QJsonObject &o, const char *kunci);
double angka(const QJsonObject &o, const char *kunci);
qint64 bulatPotong(const QJsonObject &o, const char *kunci); // integer part of a number

// Optional members: missing or null -> the default / none.
QString teksAtau(const QJsonObject &o, const char *kunci, const QString &baku = QString());
std::optional<QString> teksOpsional(const QJsonObject &o, const char *kunci);
// As teksOpsional, but an empty (or blank, when `trim`) text is none too.
std::optional<QString> teksIsi(const QJsonObject &o, const char *kunci, bool trim = false);
double angkaAtau(const QJsonObject &o, const char *kunci, double baku = 0);
std::optional<double> angkaOpsional(const QJsonObject &o, const char *kunci);
std::optional<qint64> bulatPotongOpsional(const QJsonObject &o, const char *kunci);
qint64 bulatPotongAtau(const QJsonObject &o, const char *kunci, qint64 baku = 0);
// An object / list member that may be missing or null; any other type is a bad reply.
std::optional<QJsonObject> objekOpsional(const QJsonObject &o, const char *kunci);
QJsonArray daftarAtauKosong(const QJsonObject &o, const char *kunci);
// Money: a number rounded half away from zero to whole rupiah; 0 when missing.
qint64 rupiah(const QJsonObject &o, const char *kunci);
// True unless the member is exactly the JSON value false.
bool aktif(const QJsonObject &o, const char *kunci);
// True only when the member is exactly the JSON value true.
bool benar(const QJsonObject &o, const char *kunci);

// A list element as text: a text as it is, anything else as its JSON form (3, true).
QString teksBentuk(const QJsonValue &v);

// "api-" + the id as the server wrote it (a number or a text).
QString idApi(const QJsonObject &o, const char *kunci);

// What `baca` reads, or none where it fails with GalatBaca: for what this program keeps
// itself, which another version may have written in a shape this one does not read.
template <typename F> auto bacaAtauKosong(F baca) -> std::optional<decltype(baca())> {
    try {
        return baca();
    } catch (const GalatBaca &) {
        return std::nullopt;
    }
}

} // namespace json_baca
