/*
 * Reads JSON members with their type checked, so that a wrong reply throws GalatBaca instead of
 * yielding a plausible default. The required readers go through wajib and most optional ones
 * through opsional, each handing over the QJsonValue predicate to test. The `...Atau` readers put
 * their default on top of the optional ones. aktif and benar stand apart: they compare with an
 * exact bool and accept a wrong type silently.
 */
#include "utils/json_baca.h"

#include "utils/bulat.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <cmath>

GalatBaca::GalatBaca(const QString &pesan)
    : std::runtime_error(pesan.toStdString()) {}

namespace json_baca {

bool kosong(const QJsonValue &v) {
    return v.isUndefined() || v.isNull();
}

namespace {

// Being noreturn lets idApi end in this call without a return value.
[[noreturn]] void gagal(const char *kunci, const char *harapan) {
    throw GalatBaca(QStringLiteral("anggota \"%1\" bukan %2")
                        .arg(QLatin1String(kunci), QLatin1String(harapan)));
}

// A missing member comes back as Undefined, which fails every predicate passed here, so a single
// test covers both missing and wrong type.
QJsonValue wajib(const QJsonObject &o, const char *kunci, bool (QJsonValue::*jenis)() const,
                 const char *harapan) {
    const QJsonValue v = o.value(QLatin1String(kunci));
    if (!(v.*jenis)())
        gagal(kunci, harapan);
    return v;
}

std::optional<QJsonValue> opsional(const QJsonObject &o, const char *kunci,
                                   bool (QJsonValue::*jenis)() const, const char *harapan) {
    const QJsonValue v = o.value(QLatin1String(kunci));
    // Tested before the type: a null would otherwise fail the predicate and throw.
    if (kosong(v))
        return std::nullopt;
    if (!(v.*jenis)())
        gagal(kunci, harapan);
    return v;
}

// The fraction is cut before bulat sees the number, so 2.9 gives 2 and -2.9 gives -2, not 3 and
// -3. NaN has no integer part and becomes 0.
qint64 potong(double x) {
    if (std::isnan(x))
        return 0;
    return bulat::bulat(std::trunc(x));
}

} // namespace

QJsonObject objek(const QJsonValue &v, const char *apa) {
    if (!v.isObject())
        throw GalatBaca(QStringLiteral("%1 bukan objek JSON").arg(QLatin1String(apa)));
    return v.toObject();
}

QJsonArray daftar(const QJsonValue &v, const char *apa) {
    if (!v.isArray())
        throw GalatBaca(QStringLiteral("%1 bukan daftar JSON").arg(QLatin1String(apa)));
    return v.toArray();
}

QString teks(const QJsonObject &o, const char *kunci) {
    return wajib(o, kunci, &QJsonValue::isString, "teks").toString();
}

double angka(const QJsonObject &o, const char *kunci) {
    return wajib(o, kunci, &QJsonValue::isDouble, "angka").toDouble();
}

qint64 bulatPotong(const QJsonObject &o, const char *kunci) {
    return potong(angka(o, kunci));
}

QString teksAtau(const QJsonObject &o, const char *kunci, const QString &baku) {
    return teksOpsional(o, kunci).value_or(baku);
}

std::optional<QString> teksOpsional(const QJsonObject &o, const char *kunci) {
    const auto v = opsional(o, kunci, &QJsonValue::isString, "teks");
    return v ? std::optional<QString>(v->toString()) : std::nullopt;
}

std::optional<QString> teksIsi(const QJsonObject &o, const char *kunci, bool trim) {
    std::optional<QString> t = teksOpsional(o, kunci);
    // The trimmed text is also what is returned: with trim, " a " gives "a" and " " gives none.
    // Without it, " " is kept as it is.
    if (t && trim)
        t = t->trimmed();
    return t && !t->isEmpty() ? t : std::nullopt;
}

double angkaAtau(const QJsonObject &o, const char *kunci, double baku) {
    return angkaOpsional(o, kunci).value_or(baku);
}

std::optional<double> angkaOpsional(const QJsonObject &o, const char *kunci) {
    const auto v = opsional(o, kunci, &QJsonValue::isDouble, "angka");
    return v ? std::optional<double>(v->toDouble()) : std::nullopt;
}

std::optional<qint64> bulatPotongOpsional(const QJsonObject &o, const char *kunci) {
    const auto v = angkaOpsional(o, kunci);
    return v ? std::optional<qint64>(potong(*v)) : std::nullopt;
}

// Only the number read is cut to its integer part. A member of the wrong type still throws rather
// than giving baku.
qint64 bulatPotongAtau(const QJsonObject &o, const char *kunci, qint64 baku) {
    return bulatPotongOpsional(o, kunci).value_or(baku);
}

qint64 rupiah(const QJsonObject &o, const char *kunci) {
    return bulat::bulat(angkaAtau(o, kunci, 0));
}

bool aktif(const QJsonObject &o, const char *kunci) {
    // A missing member, null, 0 or the text "false" all count as active, because none of them
    // equals the bool false.
    return o.value(QLatin1String(kunci)) != QJsonValue(false);
}

bool benar(const QJsonObject &o, const char *kunci) {
    // The number 1 and the text "true" are not the bool true, so they give false.
    return o.value(QLatin1String(kunci)) == QJsonValue(true);
}

// The number 7 and the text "7" both give "api-7". An empty text is refused like a missing member,
// since it would leave the bare prefix as an id.
QString idApi(const QJsonObject &o, const char *kunci) {
    const QJsonValue v = o.value(QLatin1String(kunci));
    if (v.isString() && !v.toString().isEmpty())
        return QStringLiteral("api-") + v.toString();
    if (v.isDouble())
        return QStringLiteral("api-") + QString::number(bulatPotong(o, kunci));
    gagal(kunci, "id");
}

std::optional<QJsonObject> objekOpsional(const QJsonObject &o, const char *kunci) {
    const QJsonValue v = o.value(QLatin1String(kunci));
    if (kosong(v))
        return std::nullopt;
    return objek(v, kunci);
}

QJsonArray daftarAtauKosong(const QJsonObject &o, const char *kunci) {
    const QJsonValue v = o.value(QLatin1String(kunci));
    return kosong(v) ? QJsonArray() : daftar(v, kunci);
}

QString teksBentuk(const QJsonValue &v) {
    if (v.isString())
        return v.toString();
    // QJsonDocument holds only lists and objects, so the value is wrapped in a list and the two
    // brackets are cut off again: 3 becomes [3], then 3.
    const QByteArray json = QJsonDocument(QJsonArray{v}).toJson(QJsonDocument::Compact);
    return QString::fromUtf8(json.mid(1, json.size() - 2));
}

} // namespace json_baca
