#pragma once
// The date picker of the history page's range: a calendar from `min` to `maks`.

#include <QDate>
#include <QString>
#include <QWidget>
#include <optional>
#include <qcoro/qcorotask.h>

namespace dialog_tanggal {

// Opens the calendar titled `bantuan` on `awal` (kept within `min` and `maks`); the day picked,
// or none when it closed without one.
QCoro::Task<std::optional<QDate>> tampilkanTanggal(QWidget *konteks, QString bantuan, QDate awal,
                                                   QDate min, QDate maks);

} // namespace dialog_tanggal
