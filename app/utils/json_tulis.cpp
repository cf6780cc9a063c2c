#include "utils/json_tulis.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QLocale>
#include <algorithm>
#include <cmath>

namespace json_tulis {

Nilai::Nilai(const Objek &objek)
    : teks_(objek.teks()) {}

Nilai::Nilai(const QList<Nilai> &daftar)
    : teks_("[") {
    for (const Nilai &n : daftar) {
        if (teks_.size() > 1)
            teks_ += ',';
        teks_ += n.teks_;
    }
    teks_ += ']';
}

Nilai Nilai::pecahan(double x) {
    // JSON has no infinity or NaN.
    const double nilai = std::isfinite(x) ? x : 0;
    QByteArray teks = QString::number(nilai, 'f', QLocale::FloatingPointShortest).toLatin1();
    if (!teks.contains('.'))
        teks += ".0";
    return Nilai(std::move(teks));
}

QByteArray Nilai::tulis(const QJsonValue &v) {
    return json_tulis::teks(v);
}

namespace {

// The closing quote of the JSON text whose opening quote is at `awal`.
qsizetype akhirTeks(const QByteArray &teks, qsizetype awal) {
    for (qsizetype i = awal + 1; i < teks.size(); ++i) {
        if (teks.at(i) == '\\')
            ++i;
        else if (teks.at(i) == '"')
            return i;
    }
    return teks.size();
}

// Where the JSON value that starts at `i` of a valid JSON text ends: at the comma or the
// closing bracket after it, outside texts and nested values.
qsizetype akhirNilai(const QByteArray &teks, qsizetype i) {
    for (int dalam = 0; i < teks.size(); ++i) {
        const char c = teks.at(i);
        if (c == '"')
            i = akhirTeks(teks, i);
        else if (c == '{' || c == '[')
            ++dalam;
        else if ((c == '}' || c == ']' || c == ',') && dalam == 0)
            return i;
        else if (c == '}' || c == ']')
            --dalam;
    }
    return i;
}

} // namespace

std::optional<Objek> Objek::dariTeks(const QByteArray &teks) {
    QJsonParseError galat{};
    if (!QJsonDocument::fromJson(teks, &galat).isObject() ||
        galat.error != QJsonParseError::NoError)
        return std::nullopt;
    Objek hasil;
    // Valid JSON: every member is a key text, a colon and a value, up to the closing brace.
    for (qsizetype i = teks.indexOf('{') + 1;;) {
        const qsizetype awal = teks.indexOf('"', i);
        if (awal < 0)
            break;
        const qsizetype akhirKunci = akhirTeks(teks, awal);
        const QByteArray kunci = teks.mid(awal, akhirKunci - awal + 1);
        const qsizetype titikDua = teks.indexOf(':', akhirKunci);
        const qsizetype akhir = akhirNilai(teks, titikDua + 1);
        // The key as the text it names: escapes undone.
        const QString nama = QJsonDocument::fromJson("[" + kunci + "]").array().at(0).toString();
        hasil.anggota_.append(
            {nama.toUtf8(), Nilai(teks.mid(titikDua + 1, akhir - titikDua - 1).trimmed())});
        if (teks.at(akhir) == '}')
            break;
        i = akhir + 1;
    }
    return hasil;
}

Objek::Objek(std::initializer_list<std::pair<const char *, Nilai>> anggota) {
    for (const auto &[kunci, nilai] : anggota)
        tambah(kunci, nilai);
}

Objek &Objek::tambah(const char *kunci, Nilai nilai) {
    anggota_.append({QByteArray(kunci), std::move(nilai)});
    return *this;
}

Objek &Objek::sambung(const Objek &lain) {
    anggota_.append(lain.anggota_);
    return *this;
}

bool Objek::punya(const char *kunci) const {
    return std::any_of(anggota_.begin(), anggota_.end(),
                       [kunci](const auto &a) { return a.first == kunci; });
}

QByteArray Objek::teks() const {
    QByteArray hasil = "{";
    for (const auto &[kunci, nilai] : anggota_) {
        if (hasil.size() > 1)
            hasil += ',';
        hasil += json_tulis::teks(QString::fromUtf8(kunci)) + ':' + nilai.teks();
    }
    return hasil + '}';
}

QJsonObject Objek::objek() const {
    return QJsonDocument::fromJson(teks()).object();
}

// QJsonDocument holds only objects and lists; a lone value is written inside a list and
// taken back out.
QByteArray teks(const QJsonValue &nilai) {
    if (nilai.isObject())
        return QJsonDocument(nilai.toObject()).toJson(QJsonDocument::Compact);
    if (nilai.isArray())
        return QJsonDocument(nilai.toArray()).toJson(QJsonDocument::Compact);
    const QByteArray daftar = QJsonDocument(QJsonArray{nilai}).toJson(QJsonDocument::Compact);
    return daftar.mid(1, daftar.size() - 2);
}

} // namespace json_tulis
