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
