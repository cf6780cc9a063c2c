#pragma once
// A small register of parts and customers on the test server, for the tests of writes
// whose reply was lost: what the server holds is what it took, whatever the client heard.

#include "support/layanan_uji.h"
#include "support/tulis_uji.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QRegularExpression>
#include <QUrlQuery>

namespace uji {

// The parts, services and customers behind the routes the guards read and write: rows as
// the server keeps the bodies it took, numbered from 110, found by `q` in a name, SKU or
// phone. The part numbered 110 can also be replaced and deleted.
struct TokoMaster {
    QList<QJsonObject> part;
    QList<QJsonObject> jasa;
    QList<QJsonObject> pelanggan;
    int berikut = 110;
    Putus putus = Putus::tidak;

    static QString digit(QString t) { return t.remove(QRegularExpression(QStringLiteral("\\D"))); }

    static bool cocok(const QJsonObject &r, const QString &q) {
        const QString d = digit(q);
        return r.value(u"name").toString().contains(q, Qt::CaseInsensitive) ||
               r.value(u"sku").toString().contains(q, Qt::CaseInsensitive) ||
               (!d.isEmpty() && digit(r.value(u"phone").toString()).contains(d));
    }
    static Jawaban halaman(const QList<QJsonObject> &baris, const PermintaanTercatat &p) {
        const QString q = QUrlQuery(QString(p.kueri).replace(u'+', u' '))
                              .queryItemValue(QStringLiteral("q"), QUrl::FullyDecoded);
        QJsonArray rows;
        for (const QJsonObject &r : baris)
            if (cocok(r, q))
                rows.append(r);
        const QJsonObject h{{"rows", rows}, {"total", rows.size()}, {"page", 1}, {"page_size", 25}};
        return Jawaban::data(QJsonDocument(h).toJson(QJsonDocument::Compact));
    }
    Jawaban tulis(const std::function<QByteArray()> &lakukan) { return tulisLalu(putus, lakukan); }
    static QByteArray id(const QJsonObject &r) {
        return "{\"id\":" + QByteArray::number(r.value(u"id").toInteger()) + '}';
    }
    QJsonObject tambah(QList<QJsonObject> &ke, QJsonObject r, const QString &kunci,
                       const QString &kode) {
        r.insert(QStringLiteral("id"), berikut);
        // A typed SKU is kept; the server makes the code otherwise.
        if (!r.contains(kunci))
            r.insert(kunci, kode.arg(berikut));
        ++berikut;
        ke.append(r);
        return r;
    }

    void pasang(LayananUji &u) {
        u.rute("GET", QStringLiteral("/master/parts"),
               [this](const PermintaanTercatat &p) { return halaman(part, p); });
        u.rute("GET", QStringLiteral("/master/services"),
               [this](const PermintaanTercatat &p) { return halaman(jasa, p); });
        u.rute("GET", QStringLiteral("/master/customers"),
               [this](const PermintaanTercatat &p) { return halaman(pelanggan, p); });
        u.rute("POST", QStringLiteral("/master/parts"), [this](const PermintaanTercatat &p) {
            return tulis([&] {
                return id(tambah(part, QJsonDocument::fromJson(p.badan).object(),
                                 QStringLiteral("sku"), QStringLiteral("PT-%1")));
            });
        });
        u.rute("POST", QStringLiteral("/master/services"), [this](const PermintaanTercatat &p) {
            return tulis([&] {
                return id(tambah(jasa, QJsonDocument::fromJson(p.badan).object(),
                                 QStringLiteral("code"), QStringLiteral("JS-%1")));
            });
        });
        u.rute("POST", QStringLiteral("/master/customers"), [this](const PermintaanTercatat &p) {
            return tulis([&] {
                return id(tambah(pelanggan, QJsonDocument::fromJson(p.badan).object(),
                                 QStringLiteral("code"), QStringLiteral("C-%1")));
            });
        });
        u.rute("PUT", QStringLiteral("/master/parts/110"), [this](const PermintaanTercatat &p) {
            return tulis([&] {
                QJsonObject r = QJsonDocument::fromJson(p.badan).object();
                r.insert(QStringLiteral("id"), 110);
                r.insert(QStringLiteral("sku"), part.first().value(u"sku"));
                part.first() = r;
                return QByteArray("{}");
            });
        });
        u.rute("DELETE", QStringLiteral("/master/parts/110"), [this](const PermintaanTercatat &) {
            return tulis([&] {
                part.removeFirst();
                return QByteArray("null");
            });
        });
    }
};

} // namespace uji
