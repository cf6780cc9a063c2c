/*
 * Wraps one named Qt SQL connection. Each statement is prepared on first use and kept under its
 * SQL text, then rebound and rerun; buka must come first, and tutup drops the statements before
 * the connection they belong to.
 */
#include "data/ragu/basis_jurnal.h"

#include <QSqlDatabase>

namespace basis_jurnal {

int GagalSql::kode() const {
    bool angka = false;
    const int k = galat.nativeErrorCode().toInt(&angka);
    // Code 261, a busy variant, gives 261 & 0xff = 5, SQLITE_BUSY.
    return angka ? k & 0xff : -1; // an extended code carries the primary one in its low byte
}

void Basis::buka(const QString &berkas, int tungguMs, const QString &pilihan) {
    tutup();
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), nama_);
    db.setDatabaseName(berkas);
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(tungguMs) +
                         (pilihan.isEmpty() ? QString() : QLatin1Char(';') + pilihan));
    // Set before the open, so tutup also removes a connection that failed to open.
    terbuka_ = true;
    if (!db.open())
        throw GagalSql{db.lastError()};
}

void Basis::tutup() {
    // Queries go first: Qt warns when a connection is removed while one still uses it.
    disiapkan_.clear();
    if (std::exchange(terbuka_, false)) {
        QSqlDatabase::database(nama_, false).close();
        QSqlDatabase::removeDatabase(nama_);
    }
}

QSqlQuery &Basis::jalankan(const QString &sql, const QVariantList &nilai) {
    const auto [it, baru] = disiapkan_.try_emplace(sql, QSqlDatabase::database(nama_, false));
    QSqlQuery &q = it->second;
    if (baru && !q.prepare(sql)) {
        const QSqlError galat = q.lastError();
        // Forgotten, so the next call prepares it afresh instead of running an unprepared query.
        disiapkan_.erase(it);
        throw GagalSql{galat};
    }
    for (qsizetype i = 0; i < nilai.size(); ++i)
        q.bindValue(int(i), nilai.at(i));
    if (!q.exec()) {
        const QSqlError galat = q.lastError();
        q.finish();
        throw GagalSql{galat};
    }
    return q;
}

QVariant Basis::nilaiSatu(const QString &sql) {
    Bacaan q(*this, sql);
    // The value is copied out before q's destructor finishes the query.
    return q->next() ? q->value(0) : QVariant();
}

int Basis::ubah(const QString &sql, const QVariantList &nilai) {
    Bacaan q(*this, sql, nilai);
    return q->numRowsAffected();
}

void Basis::batalkan() {
    try {
        ubah(QStringLiteral("ROLLBACK"));
    } catch (const GagalSql &) {
    }
}

} // namespace basis_jurnal
