#pragma once
// Damage to the journal's database the way a bad disk block does it, for the tests of what
// the journal salvages.

#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QTest>
#include <QVariant>

namespace uji {

// Overwrites the page of the database `berkas` where it keeps `nama` (a table or an index).
inline void rusakkanHalaman(const QString &berkas, const QString &nama) {
    qint64 halaman = 0;
    {
        QSqlDatabase db =
            QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("uji"));
        db.setDatabaseName(berkas);
        QVERIFY(db.open());
        QSqlQuery q(db);
        QVERIFY(q.exec(
            QStringLiteral("SELECT rootpage FROM sqlite_master WHERE name = '%1'").arg(nama)));
        QVERIFY(q.next());
        halaman = q.value(0).toLongLong();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("uji"));
    QFile f(berkas);
    QVERIFY(f.open(QIODevice::ReadWrite));
    QVERIFY(f.seek((halaman - 1) * 4096));
    f.write(QByteArray(4096, '\x5a'));
}

} // namespace uji
