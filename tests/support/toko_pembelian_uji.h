#pragma once
// The direct purchases of the test server, for the tests of writes whose reply was lost:
// what the server holds is what it took, whatever the client heard, and posting a draft
// moves the stock of its catalogue lines.

#include "support/layanan_uji.h"
#include "support/tulis_uji.h"

#include <QDateTime>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QUrlQuery>
#include <optional>

namespace uji {

// The drafts behind the routes the guards read and write: a new one is numbered from 41
// and dated by the server's clock (`jam`; none leaves it undated); it holds what it was
// sent, and the reply of its creation names its id and code. The list is searched by `q`
// in the store's name and filtered by `status`.
struct TokoPembelian {
    static constexpr qint64 idPertama = 41;
    // The drafts whose own routes (read, replace, attach, post) there are.
    static constexpr qint64 idTerakhir = 44;

    QList<QJsonObject> draf;
    std::optional<QDateTime> jam;
    Putus putus = Putus::tidak;
    // The reads of single purchases drop their connection, resends too.
    bool bacaPutus = false;
    // How much each catalogue part gained from the postings.
    QHash<qint64, qint64> stok;

    static QJsonObject dariBadan(qint64 id, const QJsonObject &b, const QJsonValue &tanggal) {
        QJsonArray items;
        qint64 total = b.value(u"shipping_cost").toInteger();
        for (const QJsonValue &v : b.value(u"items").toArray()) {
            QJsonObject i = v.toObject();
            if (i.contains(u"manual_name"))
                i.insert(QStringLiteral("name"), i.take(u"manual_name"));
            total += i.value(u"qty").toInteger() * i.value(u"cost_price").toInteger();
            items.append(i);
        }
        QJsonObject d = b;
        d.insert(QStringLiteral("id"), id);
        d.insert(QStringLiteral("code"), QStringLiteral("BL-%1").arg(id, 4, 10, QLatin1Char('0')));
        d.insert(QStringLiteral("status"), QStringLiteral("draft"));
        d.insert(QStringLiteral("purchased_at"), tanggal);
        d.insert(QStringLiteral("total"), total);
        d.insert(QStringLiteral("item_count"), items.size());
        d.insert(QStringLiteral("items"), items);
        d.insert(QStringLiteral("attachments"), QJsonArray());
        return d;
    }
    QJsonObject tambah(const QJsonObject &badan, const std::optional<QDateTime> &tanggal) {
        const QJsonValue t = tanggal ? QJsonValue(tanggal->toUTC().toString(Qt::ISODate))
                                     : QJsonValue(QJsonValue::Null);
        draf.append(dariBadan(idPertama + draf.size(), badan, t));
        return draf.last();
    }
    Jawaban halaman(const PermintaanTercatat &p) const {
        const QUrlQuery kueri(QString(p.kueri).replace(u'+', u' '));
        const QString q = kueri.queryItemValue(QStringLiteral("q"), QUrl::FullyDecoded);
        const QString status = kueri.queryItemValue(QStringLiteral("status"));
        QJsonArray rows;
        for (const QJsonObject &d : draf)
            if (d.value(u"store_name").toString().contains(q, Qt::CaseInsensitive) &&
                (status.isEmpty() || d.value(u"status").toString() == status))
                rows.append(d);
        const QJsonObject h{{"rows", rows}, {"total", rows.size()}, {"page", 1}, {"page_size", 50}};
        return Jawaban::data(QJsonDocument(h).toJson(QJsonDocument::Compact));
    }
    // What a purchase's own route answers: `f` of the purchase, 404 for one not stored.
    Jawaban untuk(qint64 id, const std::function<Jawaban(QJsonObject &)> &f) {
        if (id - idPertama >= draf.size())
            return Jawaban::galat(404, QStringLiteral("tidak_ada"),
                                  QStringLiteral("Pembelian tidak ditemukan."));
        return f(draf[id - idPertama]);
    }
    static QByteArray json(const QJsonObject &o) {
        return QJsonDocument(o).toJson(QJsonDocument::Compact);
    }
    void posting(QJsonObject &d) {
        d.insert(QStringLiteral("status"), QStringLiteral("posted"));
        for (const QJsonValue &v : d.value(u"items").toArray())
            if (!v[u"part_id"].isNull())
                stok[v[u"part_id"].toInteger()] += v[u"qty"].toInteger();
    }

    void pasangBarang(LayananUji &u, qint64 id) {
        const QString jalur = QStringLiteral("/direct-purchases/%1").arg(id);
        u.rute("GET", jalur, [this, id](const PermintaanTercatat &) {
            if (bacaPutus) {
                Jawaban j;
                j.gangguan = Gangguan::putus;
                return j;
            }
            return untuk(id, [](QJsonObject &d) { return Jawaban::data(json(d)); });
        });
        u.rute("PUT", jalur, [this, id](const PermintaanTercatat &p) {
            return untuk(id, [&](QJsonObject &d) {
                return tulisLalu(putus, [&] {
                    d = dariBadan(id, QJsonDocument::fromJson(p.badan).object(),
                                  d.value(u"purchased_at"));
                    return QByteArray("null");
                });
            });
        });
        u.rute("POST", jalur + QStringLiteral("/attachments"),
               [this, id](const PermintaanTercatat &) {
                   return untuk(id, [](QJsonObject &d) {
                       QJsonArray bukti = d.value(u"attachments").toArray();
                       bukti.append(QJsonObject{{"id", 100 + bukti.size()}, {"name", "nota.jpg"}});
                       d.insert(QStringLiteral("attachments"), bukti);
                       return Jawaban::data("{}");
                   });
               });
        u.rute("POST", jalur + QStringLiteral("/post"), [this, id](const PermintaanTercatat &) {
            return untuk(id, [this](QJsonObject &d) {
                posting(d);
                return Jawaban::data("null");
            });
        });
    }

    void pasang(LayananUji &u) {
        u.rute("GET", QStringLiteral("/direct-purchases"),
               [this](const PermintaanTercatat &p) { return halaman(p); });
        u.rute("POST", QStringLiteral("/direct-purchases"), [this](const PermintaanTercatat &p) {
            return tulisLalu(putus, [&] {
                const QJsonObject d = tambah(QJsonDocument::fromJson(p.badan).object(), jam);
                return json({{"id", d.value(u"id")}, {"code", d.value(u"code")}});
            });
        });
        for (qint64 id = idPertama; id <= idTerakhir; ++id)
            pasangBarang(u, id);
    }
};

} // namespace uji
