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
// the server keeps the bodies it took, numbered from 110, found by `q` in a name, SKU, code
// or phone. The record numbered 110 of each kind can also be replaced and deleted.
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
               r.value(u"code").toString().contains(q, Qt::CaseInsensitive) ||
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

    // The routes of one kind at `jalur`: its list, its creation (codes from `kode` under
    // `kunci`), and the replacement and deletion of its record 110, which keeps its code.
    void pasangJenis(LayananUji &u, const QString &jalur, QList<QJsonObject> *daftar,
                     const QString &kunci, const QString &kode) {
        u.rute("GET", jalur, [daftar](const PermintaanTercatat &p) { return halaman(*daftar, p); });
        u.rute("POST", jalur, [this, daftar, kunci, kode](const PermintaanTercatat &p) {
            return tulis([&] {
                return id(tambah(*daftar, QJsonDocument::fromJson(p.badan).object(), kunci, kode));
            });
        });
        const QString satu = jalur + QStringLiteral("/110");
        u.rute("PUT", satu, [this, daftar, kunci](const PermintaanTercatat &p) {
            return tulis([&] {
                QJsonObject r = QJsonDocument::fromJson(p.badan).object();
                r.insert(QStringLiteral("id"), 110);
                r.insert(kunci, daftar->first().value(kunci));
                daftar->first() = r;
                return QByteArray("{}");
            });
        });
        u.rute("DELETE", satu, [this, daftar](const PermintaanTercatat &) {
            return tulis([&] {
                daftar->removeFirst();
                return QByteArray("null");
            });
        });
    }

    void pasang(LayananUji &u) {
        pasangJenis(u, QStringLiteral("/master/parts"), &part, QStringLiteral("sku"),
                    QStringLiteral("PT-%1"));
        pasangJenis(u, QStringLiteral("/master/services"), &jasa, QStringLiteral("code"),
                    QStringLiteral("JS-%1"));
        pasangJenis(u, QStringLiteral("/master/customers"), &pelanggan, QStringLiteral("code"),
                    QStringLiteral("C-%1"));
    }
};

} // namespace uji
