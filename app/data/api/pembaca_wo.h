#pragma once
// The readers of the server's work-order replies: one work order, a list of them, a page of
// the queue board, a note, and the dates and stages inside them. They are wo_api's own
// (wo_api.h includes this header), kept in its namespace.

#include "models/work_order.h"

#include <QDateTime>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <optional>

// One page of the queue board.
struct HalamanWo {
    QList<WorkOrder> rows{};
    qint64 total = 0; // matching work orders over all pages
    // Exactly antre, dikerjakan, menungguPart and siapBayar.
    QMap<TahapWo, qint64> hitungan{};

    bool operator==(const HalamanWo &) const = default;
};

namespace wo_api {

// One work-order object. A missing required member, a member of the wrong type or
// a check-in time that does not parse throws GalatBaca.
WorkOrder woDariJson(const QJsonObject &o);
// "queue", "work", "hold", "ready", "done", "cancelled"; anything else is antre.
TahapWo tahapDariServer(const QString &kode);
// The estimated finish: a date-time shown as local "5 Agu 2025 09:07", a free
// text trimmed, none for a blank text or a value that is not text.
std::optional<QString> targetDariJson(const QJsonValue &v);
// An ISO 8601 date-time in local time (a text without a zone is local); none
// when it does not parse.
std::optional<QDateTime> waktuLokal(const QString &iso);

// A list member's elements as text (teksBentuk); a missing or null member gives none.
QStringList daftarTeks(const QJsonObject &o, const char *kunci);
// The work orders of a list reply, in its order.
QList<WorkOrder> daftarWoDariJson(const QJsonValue &data);
// One note; a missing or null time gives now on the client's clock.
CatatanWo catatanDariJson(const QJsonObject &o);
// The open stages by their server code; the counts hold exactly these.
QMap<TahapWo, qint64> hitunganDariJson(const QJsonObject &jumlah);
// A page of the queue board; its work orders fail as woDariJson does.
HalamanWo halamanDariJson(const QJsonObject &o);

} // namespace wo_api
