#include "data/ragu/jurnal_lama.h"

#include "utils/json_mentah.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

namespace jurnal_lama {

namespace {

constexpr int versi = 1;

std::optional<jurnal_ragu::Entri> entriDariJson(const QJsonValue &v) {
    const QJsonObject o = v.toObject();
    const QDateTime mulai = QDateTime::fromString(o.value("mulai").toString(), Qt::ISODateWithMs);
    if (!v.isObject() || !o.value("id").isString() || !o.value("jenis").isString() ||
        !o.value("isi").isObject() || !mulai.isValid() || !o.value("pengguna").isString() ||
        !o.value("cabang").isString() || !o.value("ringkas").isString() ||
        !o.value("belum_tercatat").isBool())
        return std::nullopt;
    return jurnal_ragu::Entri{o.value("id").toString(),       o.value("jenis").toString(),
                              o.value("isi").toObject(),      mulai,
                              o.value("pengguna").toString(), o.value("cabang").toString(),
                              o.value("ringkas").toString(),  o.value("belum_tercatat").toBool()};
}

// The whole file; none when any of it cannot be read.
std::optional<Isi> bacaUtuh(const QByteArray &data) {
    QJsonParseError galat{};
    const QJsonDocument doc = QJsonDocument::fromJson(data, &galat);
    const QJsonObject akar = doc.object();
    if (galat.error != QJsonParseError::NoError || !doc.isObject() ||
        akar.value("versi").toInt(-1) != versi || !akar.value("entri").isArray())
        return std::nullopt;
    Isi hasil;
    for (const QJsonValue &v : akar.value("entri").toArray()) {
        std::optional<jurnal_ragu::Entri> e = entriDariJson(v);
        if (!e)
            return std::nullopt;
        hasil.entri.append(std::move(*e));
    }
    const QJsonObject klaim = akar.value("klaim").toObject();
    for (auto it = klaim.begin(); it != klaim.end(); ++it)
        if (it.value().isString())
            hasil.klaim.insert(it.key(), it.value().toString());
    return hasil;
}

// The entries that are whole, in the order written, from the list of entries on: as far as
// the file goes, past any that cannot be read. Claims are not looked for: they only kept
// another window off an entry, and the entries are checked anew.
QList<jurnal_ragu::Entri> entriUtuh(const QByteArray &data) {
    QList<jurnal_ragu::Entri> hasil;
    const qsizetype daftar = data.indexOf("\"entri\"");
    qsizetype i = daftar < 0 ? -1 : data.indexOf('[', daftar);
    if (i < 0)
        return hasil;
    for (++i; (i = json_mentah::lewatiSpasi(data, i)) < data.size() && data[i] == '{';) {
        const qsizetype akhir = json_mentah::akhirNilai(data, i);
        const QJsonDocument doc = QJsonDocument::fromJson(data.mid(i, akhir - i));
        if (std::optional<jurnal_ragu::Entri> e = entriDariJson(doc.object()); doc.isObject() && e)
            hasil.append(std::move(*e));
        i = json_mentah::lewatiSpasi(data, akhir);
        if (i >= data.size() || data[i] != ',')
            break;
        ++i;
    }
    return hasil;
}

QStringList teksMember(const QByteArray &data, const QString &nama) {
    static const QString pola = QStringLiteral(R"re("%1"\s*:\s*"((?:[^"\\]|\\.)*)")re");
    QStringList hasil;
    const QString teks = QString::fromUtf8(data);
    QRegularExpressionMatchIterator it = QRegularExpression(pola.arg(nama)).globalMatch(teks);
    while (it.hasNext())
        hasil.append(it.next().captured(1));
    return hasil;
}

// What the bytes still say of the entries that could not be read: each one's summary, else
// its kind, with its start where it is there.
QStringList jejakDari(const QByteArray &data, const QList<jurnal_ragu::Entri> &terbaca) {
    const QStringList ringkas = teksMember(data, QStringLiteral("ringkas"));
    const QStringList jenis = teksMember(data, QStringLiteral("jenis"));
    const QStringList mulai = teksMember(data, QStringLiteral("mulai"));
    QStringList hasil;
    for (qsizetype i = terbaca.size(); i < std::max(ringkas.size(), jenis.size()); ++i) {
        QString apa = ringkas.value(i).isEmpty() ? jenis.value(i) : ringkas.value(i);
        const QDateTime kapan = QDateTime::fromString(mulai.value(i), Qt::ISODateWithMs);
        if (kapan.isValid())
            apa += kapan.toString(QStringLiteral(" (dd-MM-yyyy HH:mm)"));
        if (!apa.trimmed().isEmpty())
            hasil.append(apa);
    }
    return hasil;
}

} // namespace

Isi baca(const QByteArray &data) {
    if (std::optional<Isi> utuh = bacaUtuh(data))
        return *utuh;
    Isi hasil;
    hasil.utuh = false;
    hasil.entri = entriUtuh(data);
    hasil.jejak = jejakDari(data, hasil.entri);
    return hasil;
}

QString berkasProses(const QString &proses) {
    return QStringLiteral("ragu.json.proses-") + proses;
}

} // namespace jurnal_lama
