#pragma once
// One SQLite connection of the journal's through Qt SQL: its statements prepared once (a
// save runs the same few again and again), every read left as soon as it has been read (a
// read left open would hold an old view of the database and keep other windows' changes
// from it), and a refusal carried with SQLite's own code, for the journal to tell its cause.

#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QVariant>
#include <map>

namespace basis_jurnal {

struct GagalSql {
    QSqlError galat;
    // SQLite's primary result code (SQLITE_BUSY, SQLITE_FULL, …); -1 when it gave none.
    int kode() const;
};

class Basis {
public:
    explicit Basis(QString nama)
        : nama_(std::move(nama)) {}
    ~Basis() { tutup(); }
    Basis(const Basis &) = delete;
    Basis &operator=(const Basis &) = delete;

    // A new connection to `berkas` (any earlier one closed), waiting up to `tungguMs` for
    // another connection's write lock, with Qt's further `pilihan`. Throws GagalSql.
    void buka(const QString &berkas, int tungguMs, const QString &pilihan = {});
    // Closes the connection; the program closes it before Qt's application object goes.
    void tutup();

    // Runs `sql` with the values of its "?" in order; the query, to be read through a Bacaan.
    // Throws GagalSql.
    QSqlQuery &jalankan(const QString &sql, const QVariantList &nilai = {});
    // The first column of the first row; none when there is no row.
    QVariant nilaiSatu(const QString &sql);
    // A statement that changes rows; how many it changed.
    int ubah(const QString &sql, const QVariantList &nilai = {});
    // Ends the transaction begun, keeping nothing of it; a failure to is left to SQLite,
    // which ends it with the connection.
    void batalkan();

private:
    QString nama_;
    bool terbuka_ = false; // a connection of Qt's is there under nama_
    std::map<QString, QSqlQuery> disiapkan_;
};

// A statement run and read, left when the reader goes, however it goes.
class Bacaan {
public:
    Bacaan(Basis &basis, const QString &sql, const QVariantList &nilai = {})
        : q_(basis.jalankan(sql, nilai)) {}
    ~Bacaan() { q_.finish(); }
    Bacaan(const Bacaan &) = delete;
    Bacaan &operator=(const Bacaan &) = delete;
    QSqlQuery &operator*() { return q_; }
    QSqlQuery *operator->() { return &q_; }

private:
    QSqlQuery &q_;
};

} // namespace basis_jurnal
