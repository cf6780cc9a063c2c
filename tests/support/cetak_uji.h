/*
 * Lets both types serve as QTest data columns, and QCOMPARE spell out settings that differ.
 */
#pragma once
// Print settings as Qt Test data and in failure messages.

#include "services/pengaturan_cetak.h"

#include <QMetaType>
#include <QTest>

Q_DECLARE_METATYPE(JenisCetak)
Q_DECLARE_METATYPE(PengaturanCetak)

inline char *toString(const PengaturanCetak &p) {
    // Quotes tell a printer's name, even an empty one, from the bare - of none.
    const QString teks =
        QStringLiteral("{printer %1, kertas %2, otomatis %3}")
            .arg(p.printer ? QLatin1Char('"') + *p.printer + QLatin1Char('"') : QStringLiteral("-"),
                 pengaturan_cetak::kode(p.kertas),
                 p.otomatis ? QStringLiteral("ya") : QStringLiteral("tidak"));
    // QTest frees the text with delete[], so it must be qstrdup's new[] copy.
    return qstrdup(teks.toUtf8().constData());
}
