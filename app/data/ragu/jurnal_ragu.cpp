#include "data/ragu/jurnal_ragu.h"

#include "data/api/sesi.h"
#include "data/ragu/basis_jurnal.h"
#include "data/ragu/jurnal_lama.h"
#include "services/api_klien.h"
#include "utils/berkas_pribadi.h"
#include "utils/tugas.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QJsonDocument>
#include <QLockFile>
#include <QMap>
#include <QSet>
#include <QStandardPaths>
#include <QStorageInfo>
#include <QTemporaryFile>
#include <QUrl>
#include <QUuid>
#include <algorithm>
#include <map>

namespace jurnal_ragu {

namespace {

constexpr int versiSkema = 1;
// How long a change waits for another window's: theirs take a millisecond or two, so one held
// longer is stuck, and the change is refused and told rather than made on a guess.
constexpr int tungguKunciMs = 3000;
// How long a journal set aside as damaged is kept for the user to look into.
constexpr int hariSisihan = 30;

struct Keadaan {
    QString berkas;
    bool terbuka = false;
    // Opened with nothing on the disk to read: SQLite is opened (and the database made) only
    // when the first entry is written, or when another window has made it meanwhile.
    bool tertunda = false;
    bool siap = false;                // the database is open and its table there
    bool hanyaBaca = false;           // read, never written: its folder cannot be written
    Sebab sebabTutup = Sebab::folder; // why it is not open, or only read
    Sebab sebabGagal = Sebab::folder; // why the last change was refused
    // This process in the claims: the name of the lock file it holds while it runs. Without
    // that lock it claims nothing (nobody could tell its claims from those of an ended one).
    QString proses;
    std::unique_ptr<QLockFile> hidup;
    bool sinkronPenuh = true;
    qint64 versiData = -1;
    QHash<QString, Entri> tembolok; // entries as read, by id: only their flag changes
    QMap<QString, QString> klaim;   // entry id -> holder, as last read
    QSet<QString> klaimLokal;       // of a journal only read: this process's claims
    std::map<QString, Pemeriksa> pemeriksa;
    std::map<QString, Penjelas> penjelas;
    // The check of every kind, for the branch it reads, while it runs: a second caller
    // waits for the same one.
    std::shared_ptr<tugas::JanjiBersama<QList<Laporan>>> periksaSemua;
    QString cabangPeriksaSemua;
};

Keadaan &keadaan() {
    static Keadaan k;
    return k;
}

// An entry's columns as every read and write of a whole row names them, and the values of
// a row with its holder.
const QString kolomEntri =
    QStringLiteral("id, jenis, isi, mulai, pengguna, cabang, ringkas, belum_tercatat");
const QString sisipan = QStringLiteral("VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)");

using basis_jurnal::Bacaan;
using basis_jurnal::GagalSql;

basis_jurnal::Basis &utama() {
    static basis_jurnal::Basis b(QStringLiteral("jurnal_ragu"));
    return b;
}

// A text as a row holds it: a null QString would be bound as NULL.
QVariant teks(const QString &t) {
    return t.isNull() ? QVariant(QStringLiteral("")) : QVariant(t);
}

// The values of an entry's row in kolomEntri's order, and its holder.
QVariantList nilaiBaris(const Entri &e, const QVariant &pemegang) {
    return {e.id,
            teks(e.jenis),
            QJsonDocument(e.isi).toJson(QJsonDocument::Compact),
            e.mulai.toString(Qt::ISODateWithMs),
            teks(e.pengguna),
            teks(e.cabang),
            teks(e.ringkas),
            e.belumTercatat,
            pemegang};
}

QString folderJurnal() {
    return QFileInfo(keadaan().berkas).absolutePath();
}

QString diFolder(const QString &nama) {
    return folderJurnal() + QLatin1Char('/') + nama;
}

QString asli(const QString &jalur) {
    return QDir::toNativeSeparators(jalur);
}

// The names in the journal's folder that hold `potongan`, as the wildcard "*potongan*" matches
// them. Compared as text: QDir's wildcards are compiled into a regular expression, and this
// runs at every sign-in, where nothing else needs the regular-expression engine's code in
// memory.
QStringList namaDiFolder(const QString &potongan, QDir::Filters jenis) {
    QStringList nama = QDir(folderJurnal()).entryList(jenis);
    nama.removeIf([&](const QString &n) { return !n.contains(potongan, Qt::CaseInsensitive); });
    return nama;
}

// ---- why a change was refused, in the user's words

// What writing a file of the size of one change in the journal's folder found: little space
// left, whether the folder takes new files, and whether the disk took the whole change.
struct Percobaan {
    bool sempit = false;
    bool dibuat = false;
    bool muat = false;
};

Percobaan cobaTulis() {
    constexpr qint64 ruangPerubahan = 64 * 1024;
    const QStorageInfo ruang(folderJurnal());
    Percobaan hasil{.sempit = ruang.isValid() && ruang.bytesAvailable() >= 0 &&
                              ruang.bytesAvailable() < ruangPerubahan};
    QTemporaryFile coba(diFolder(QStringLiteral(".ruang-XXXXXX")));
    hasil.dibuat = coba.open();
    hasil.muat = hasil.dibuat && !hasil.sempit &&
                 coba.write(QByteArray(ruangPerubahan, '\0')) == ruangPerubahan && coba.flush();
    return hasil;
}

// Whether the journal's disk has no room for a change: little space left, or a file of the
// size of one change cannot be written in its folder although the folder takes new files.
// SQLite reports some writes a full disk refuses (its shared memory's) as input/output errors.
bool diskPenuh() {
    const Percobaan coba = cobaTulis();
    return coba.sempit || (coba.dibuat && !coba.muat);
}

// A refusal of the disk's: full, or the folder or file not to be written.
Sebab sebabBerkas() {
    if (diskPenuh())
        return Sebab::penuh;
    const QFileInfo db(keadaan().berkas);
    return db.exists() && !db.isReadable() ? Sebab::hak : Sebab::folder;
}

Sebab sebabDari(const GagalSql &gagal) {
    switch (gagal.kode()) {
    case 5: // SQLITE_BUSY
    case 6: // SQLITE_LOCKED
        return Sebab::terkunci;
    case 13: // SQLITE_FULL
        return Sebab::penuh;
    case 11: // SQLITE_CORRUPT
    case 26: // SQLITE_NOTADB
        return Sebab::rusak;
    default: // read-only, cannot open, input/output
        return sebabBerkas();
    }
}

QString alasan(Sebab sebab) {
    switch (sebab) {
    case Sebab::terkunci:
        return QStringLiteral("catatannya sedang dipakai jendela lain program ini terlalu lama "
                              "(folder ") +
               asli(folderJurnal()) + QLatin1Char(')');
    case Sebab::penuh:
        return QStringLiteral("disk PC ini penuh (folder ") + asli(folderJurnal()) +
               QLatin1Char(')');
    case Sebab::rusak:
        return QStringLiteral("berkas catatannya rusak (") + asli(keadaan().berkas) +
               QLatin1Char(')');
    case Sebab::hak:
        return QStringLiteral("program tidak diizinkan membuka berkas catatannya (") +
               asli(keadaan().berkas) + QLatin1Char(')');
    case Sebab::folder:
        break;
    }
    return QStringLiteral("folder ") + asli(folderJurnal()) +
           QStringLiteral(" tidak dapat ditulis");
}

QString saran(Sebab sebab) {
    switch (sebab) {
    case Sebab::terkunci:
        return QStringLiteral("coba lagi sebentar lagi");
    case Sebab::penuh:
        return QStringLiteral("kosongkan sebagian disk, lalu coba lagi");
    case Sebab::rusak:
        return QStringLiteral("tutup lalu buka lagi program ini agar catatannya dipulihkan, "
                              "lalu coba lagi");
    case Sebab::hak:
        return QStringLiteral("periksa hak akses berkas itu, lalu coba lagi");
    case Sebab::folder:
        break;
    }
    return QStringLiteral("periksa folder itu, lalu coba lagi");
}

QString teksTakDiperbarui(Sebab sebab, const QString &akibat) {
    return QStringLiteral("Catatan simpanan yang belum pasti tercatat di PC ini tidak dapat "
                          "diperbarui: ") +
           alasan(sebab) + QStringLiteral(". ") + akibat;
}

void kabarkan(const QString &akibat) {
    pesan().setel(teksTakDiperbarui(keadaan().sebabGagal, akibat));
}

// A removal or a mark the database did not take: the entry is asked about again.
void kabarkanTakTertulis() {
    if (!keadaan().hanyaBaca) // told when it was opened
        kabarkan(QStringLiteral("Simpanan yang sudah pasti mungkin ditanyakan lagi; program "
                                "memeriksanya ke server sebelum mengirim apa pun."));
}

// ---- the processes that hold claims

// A holder as the rows name it: a lock file of this journal's (or of the earlier version's
// file) in its folder, never a path elsewhere.
bool namaKunciSah(const QString &nama) {
    const QString awal = QFileInfo(keadaan().berkas).fileName() + QStringLiteral(".proses-");
    return (nama.startsWith(awal) || nama.startsWith(jurnal_lama::berkasProses({}))) &&
           !nama.contains(QLatin1Char('/')) && !nama.contains(QLatin1Char('\\'));
}

// Whether the process that made a claim still runs: its lock file is held. Taking it, the
// lock of a process that ended (or crashed) is removed.
bool prosesHidup(const QString &nama) {
    const Keadaan &k = keadaan();
    if (nama == k.proses)
        return k.hidup != nullptr;
    if (!namaKunciSah(nama))
        return false;
    QLockFile kunci(diFolder(nama));
    kunci.setStaleLockTime(0);
    if (kunci.tryLock(0)) {
        kunci.unlock();
        return false;
    }
    return kunci.error() == QLockFile::LockFailedError;
}

bool diklaimHidup(const QString &id) {
    const Keadaan &k = keadaan();
    if (k.klaimLokal.contains(id))
        return true;
    const auto it = k.klaim.constFind(id);
    return it != k.klaim.cend() && prosesHidup(it.value());
}

// The locks of processes that ended without removing theirs go; this process takes its own.
void mulaiProses() {
    Keadaan &k = keadaan();
    k.hidup.reset();
    k.proses = QFileInfo(k.berkas).fileName() + QStringLiteral(".proses-") +
               QUuid::createUuid().toString(QUuid::Id128);
    const QStringList lain =
        namaDiFolder(QStringLiteral(".proses-"), QDir::Files | QDir::Hidden | QDir::System);
    for (const QString &nama : lain)
        prosesHidup(nama);
    auto kunci = std::make_unique<QLockFile>(diFolder(k.proses));
    kunci->setStaleLockTime(0);
    if (kunci->tryLock(0) && berkas_pribadi::jadikanPribadi(diFolder(k.proses)))
        k.hidup = std::move(kunci);
}

// ---- reading

// The entry of a row read with kolomEntri; none when it is not this version's.
std::optional<Entri> entriDari(const QSqlQuery &q) {
    const QJsonDocument isi = QJsonDocument::fromJson(q.value(2).toByteArray());
    const QDateTime mulai = QDateTime::fromString(q.value(3).toString(), Qt::ISODateWithMs);
    if (!isi.isObject() || !mulai.isValid())
        return std::nullopt;
    return Entri{
        q.value(0).toString(), q.value(1).toString(), isi.object(),          mulai,
        q.value(4).toString(), q.value(5).toString(), q.value(6).toString(), q.value(7).toBool()};
}

std::optional<Entri> bacaEntri(const QString &id) {
    Bacaan q(utama(), QStringLiteral("SELECT %1 FROM entri WHERE id = ?").arg(kolomEntri), {id});
    return q->next() ? entriDari(*q) : std::nullopt;
}

bool samaIsi(const QList<Entri> &a, const QList<Entri> &b) {
    return std::equal(a.cbegin(), a.cend(), b.cbegin(), b.cend(),
                      [](const Entri &x, const Entri &y) {
                          return x.id == y.id && x.belumTercatat == y.belumTercatat;
                      });
}

// The entries and their holders as they now stand, told when they changed.
void pakai(QList<Entri> daftar, QMap<QString, QString> klaim) {
    Keadaan &k = keadaan();
    k.tembolok.clear();
    for (const Entri &e : daftar)
        k.tembolok.insert(e.id, e);
    k.klaim = std::move(klaim);
    if (!samaIsi(daftar, semua().nilai()))
        semua().setel(std::move(daftar));
}

// Reads the rows anew: only their ids, flags and holders, and whole only the entries not
// read before (an entry's content never changes). Kept as last read when they cannot be read.
void bacaSemua() {
    Keadaan &k = keadaan();
    if (!k.siap)
        return;
    try {
        Bacaan q(utama(),
                 QStringLiteral("SELECT id, belum_tercatat, pemegang FROM entri ORDER BY urut"));
        QList<Entri> daftar;
        QMap<QString, QString> klaim;
        while (q->next()) {
            const QString id = q->value(0).toString();
            const auto lama = k.tembolok.constFind(id);
            std::optional<Entri> e = lama != k.tembolok.cend() ? *lama : bacaEntri(id);
            if (!e)
                continue; // not this version's: left for the one that wrote it
            e->belumTercatat = q->value(1).toBool();
            if (!q->value(2).isNull())
                klaim.insert(id, q->value(2).toString());
            daftar.append(std::move(*e));
        }
        pakai(std::move(daftar), std::move(klaim));
    } catch (const GagalSql &) {
    }
}

void bukaSaatDipakai();

void pastikanTerbuka() {
    const Keadaan &k = keadaan();
    if (!k.terbuka)
        bukaSaatDipakai();
    else if (k.tertunda && QFileInfo::exists(k.berkas))
        buka(k.berkas);
}

// Before an entry is written: the database exists from then on.
void pastikanAdaBasis() {
    pastikanTerbuka();
    if (keadaan().tertunda)
        buka(keadaan().berkas);
}

// What another window changed since the last read; nothing is read when nothing changed.
void segarkan() {
    pastikanTerbuka();
    Keadaan &k = keadaan();
    if (!k.siap)
        return;
    try {
        const qint64 versi = utama().nilaiSatu(QStringLiteral("PRAGMA data_version")).toLongLong();
        if (versi == k.versiData)
            return;
        k.versiData = versi;
    } catch (const GagalSql &) {
        return;
    }
    bacaSemua();
}

// ---- changing

bool bisaTulis() {
    return keadaan().siap && !keadaan().hanyaBaca;
}

// What a change does to the entries and their holders as this process knows them.
using Terapkan = std::function<void(QList<Entri> &, QMap<QString, QString> &)>;

// Runs one statement that changes the journal, as a transaction of its own; the rows it
// changed, none when the database refused it (sebabGagal says why), and then nothing of it
// holds, here or on the disk. What another window changed is read first, so that what this
// process knows afterwards is that and `terapkan`; when the statement changed nothing
// (another window got there first), the rows are read anew. `tahan`: on the disk before this
// returns (an attempt about to be sent must survive a power cut; a removal or a claim need
// not, as an entry that comes back only costs one more check of the server, and a power cut
// ends every claim).
std::optional<int> ubah(const QString &sql, const QVariantList &nilai, const Terapkan &terapkan,
                        bool tahan = false) {
    Keadaan &k = keadaan();
    if (k.tertunda)
        return 0; // no database yet, so no row to change
    if (!bisaTulis()) {
        k.sebabGagal = k.sebabTutup;
        return std::nullopt;
    }
    segarkan();
    std::optional<int> baris;
    try {
        if (k.sinkronPenuh != tahan) {
            utama().ubah(tahan ? QStringLiteral("PRAGMA synchronous = FULL")
                               : QStringLiteral("PRAGMA synchronous = NORMAL"));
            k.sinkronPenuh = tahan;
        }
        baris = utama().ubah(sql, nilai);
    } catch (const GagalSql &g) {
        k.sebabGagal = sebabDari(g);
        return std::nullopt;
    }
    if (*baris == 0) {
        bacaSemua();
        return baris;
    }
    QList<Entri> daftar = semua().nilai();
    QMap<QString, QString> klaim = k.klaim;
    terapkan(daftar, klaim);
    pakai(std::move(daftar), std::move(klaim));
    return baris;
}

// A claim's change: `id` now held by `proses`, or by none.
Terapkan pegangOleh(const QString &id, const std::optional<QString> &proses) {
    return [id, proses](QList<Entri> &, QMap<QString, QString> &klaim) {
        if (proses)
            klaim.insert(id, *proses);
        else
            klaim.remove(id);
    };
}

// Why this process cannot claim an entry (nor journal a write, which it claims): the journal
// cannot be written, or the process has no lock of its own, without which nobody could tell
// its claims from those of one that ended.
std::optional<Sebab> tolakKlaim() {
    const Keadaan &k = keadaan();
    if (!bisaTulis())
        return k.sebabTutup;
    if (!k.hidup)
        return sebabBerkas();
    return std::nullopt;
}

// Several rows at once, all or none: one transaction that waits for the others' like a
// single change, and is on the disk when it returns.
bool tambahSemua(const QList<Entri> &entri, const QMap<QString, QString> &pemegang) {
    Keadaan &k = keadaan();
    if (!bisaTulis()) {
        k.sebabGagal = k.sebabTutup;
        return false;
    }
    bool jadi = false;
    try {
        utama().ubah(QStringLiteral("PRAGMA synchronous = FULL"));
        k.sinkronPenuh = true;
        utama().ubah(QStringLiteral("BEGIN IMMEDIATE"));
        try {
            for (const Entri &e : entri)
                utama().ubah(QStringLiteral("INSERT OR IGNORE INTO entri (%1, pemegang) %2")
                                 .arg(kolomEntri, sisipan),
                             nilaiBaris(e, pemegang.contains(e.id) ? QVariant(pemegang.value(e.id))
                                                                   : QVariant()));
            utama().ubah(QStringLiteral("COMMIT"));
            jadi = true;
        } catch (const GagalSql &) {
            utama().batalkan();
            throw;
        }
    } catch (const GagalSql &g) {
        k.sebabGagal = sebabDari(g);
    }
    bacaSemua();
    return jadi;
}

// ---- opening

const QStringList &akhiranBasis() {
    static const QStringList akhiran{QString(), QStringLiteral("-wal"), QStringLiteral("-shm")};
    return akhiran;
}

// The table, once per database: an earlier start, or another window, may have made it.
void siapkanSkema() {
    if (utama().nilaiSatu(QStringLiteral("PRAGMA journal_mode = WAL")).toString() != u"wal") {
        // SQLite keeps the old mode, without a word, when another connection holds the file:
        // that one is then told as the holder it is, not as a folder that cannot be written.
        utama().ubah(QStringLiteral("BEGIN EXCLUSIVE"));
        utama().batalkan();
        throw GagalSql{QSqlError({}, {}, QSqlError::UnknownError, QStringLiteral("10"))};
    }
    utama().ubah(QStringLiteral("PRAGMA synchronous = FULL"));
    keadaan().sinkronPenuh = true;
    const int versi = utama().nilaiSatu(QStringLiteral("PRAGMA user_version")).toInt();
    if (versi > versiSkema) // a newer version's: what it holds is read as from a damaged one
        throw GagalSql{QSqlError({}, {}, QSqlError::UnknownError, QStringLiteral("26"))};
    if (versi == 0) {
        utama().ubah(QStringLiteral("BEGIN IMMEDIATE"));
        utama().ubah(QStringLiteral(
            "CREATE TABLE IF NOT EXISTS entri (urut INTEGER PRIMARY KEY AUTOINCREMENT, "
            "id TEXT NOT NULL UNIQUE, jenis TEXT NOT NULL, isi TEXT NOT NULL, "
            "mulai TEXT NOT NULL, pengguna TEXT NOT NULL, cabang TEXT NOT NULL, "
            "ringkas TEXT NOT NULL, belum_tercatat INTEGER NOT NULL DEFAULT 0, pemegang TEXT)"));
        utama().ubah(QStringLiteral("PRAGMA user_version = %1").arg(versiSkema));
        utama().ubah(QStringLiteral("COMMIT"));
    }
    if (utama().nilaiSatu(QStringLiteral("PRAGMA quick_check")).toString() != u"ok")
        throw GagalSql{QSqlError({}, {}, QSqlError::UnknownError, QStringLiteral("11"))};
    for (const QString &a : akhiranBasis())
        berkas_pribadi::jadikanPribadi(keadaan().berkas + a);
}

// Opens the database for reading and writing; the cause when it cannot be.
std::optional<Sebab> bukaTulis() {
    const QString &berkas = keadaan().berkas;
    if (!berkas_pribadi::siapkanFolder(folderJurnal()))
        return sebabBerkas();
    // Made here, so that it and the files SQLite makes beside it (which take its rights) are
    // the user's alone from the start.
    if (!QFileInfo::exists(berkas)) {
        QFile baru(berkas);
        // Another window may make it meanwhile, writing its first entry too: then it is opened
        // as that window made it.
        const bool dibuat = baru.open(QIODevice::WriteOnly | QIODevice::NewOnly);
        if (dibuat ? !berkas_pribadi::jadikanPribadi(berkas) : !QFileInfo::exists(berkas))
            return sebabBerkas();
    }
    if (!QFileInfo(berkas).isReadable())
        return Sebab::hak;
    try {
        utama().buka(berkas, tungguKunciMs);
        siapkanSkema();
        return std::nullopt;
    } catch (const GagalSql &g) {
        utama().tutup();
        return sebabDari(g);
    }
}

// Opens the database only to read it (its folder cannot be written): through SQLite's shared
// memory where it is there, else as a file nobody changes meanwhile.
bool bukaBaca() {
    const QString &berkas = keadaan().berkas;
    const QString uri =
        QUrl::fromLocalFile(berkas).toString(QUrl::FullyEncoded) + QStringLiteral("?immutable=1");
    for (const auto &[nama, pilihan] :
         {std::pair{berkas, QStringLiteral("QSQLITE_OPEN_READONLY")},
          std::pair{uri, QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_OPEN_URI")}}) {
        try {
            utama().buka(nama, tungguKunciMs, pilihan);
            utama().nilaiSatu(QStringLiteral("SELECT count(*) FROM entri"));
            return true;
        } catch (const GagalSql &) {
        }
    }
    utama().tutup();
    return false;
}

// Moves a damaged journal out of the way under a name of its own, never over another, readable
// by the user only; the new name, or none when it could not be moved.
QString sisihkan(const QString &berkas, const QStringList &akhiran = {QString()}) {
    const QString cap = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString tujuan = berkas + QStringLiteral(".rusak-") + cap;
    for (int i = 2; QFileInfo::exists(tujuan); ++i)
        tujuan = berkas + QStringLiteral(".rusak-%1-%2").arg(cap).arg(i);
    if (!QFile::rename(berkas, tujuan))
        return {};
    berkas_pribadi::jadikanPribadi(tujuan);
    for (const QString &a : akhiran.mid(1))
        if (QFile::rename(berkas + a, tujuan + a))
            berkas_pribadi::jadikanPribadi(tujuan + a);
    return tujuan;
}

// Journals set aside more than the kept days ago (by the date in their name) go.
void hapusSisihanLama() {
    const QDate batas = QDate::currentDate().addDays(-hariSisihan);
    QDir folder(folderJurnal());
    for (const QString &nama :
         namaDiFolder(QStringLiteral(".rusak-"), QDir::Files | QDir::Hidden)) {
        const QDate tanggal = QDate::fromString(nama.section(QStringLiteral(".rusak-"), 1).left(8),
                                                QStringLiteral("yyyyMMdd"));
        if (tanggal.isValid() && tanggal < batas)
            folder.remove(nama);
    }
}

// What can still be read of a damaged database set aside as `sisa`, in its order.
QList<Entri> bacaSisa(const QString &sisa) {
    QList<Entri> hasil;
    basis_jurnal::Basis basis(QStringLiteral("jurnal_ragu_sisa"));
    try {
        basis.buka(sisa, tungguKunciMs, QStringLiteral("QSQLITE_OPEN_READONLY"));
        // The table alone, in its order: an index of it may be what is damaged.
        Bacaan q(basis, QStringLiteral("SELECT %1 FROM entri ORDER BY urut").arg(kolomEntri));
        while (q->next())
            if (std::optional<Entri> e = entriDari(*q))
                hasil.append(std::move(*e));
    } catch (const GagalSql &) {
        // as far as it could be read
    }
    return hasil;
}

// What a journal this program could not read leaves to the user.
QString periksaDiServer() {
    return QStringLiteral(" Periksa di server apakah simpanan terakhir sudah tercatat sebelum "
                          "mengulanginya.");
}

QString daftarRingkas(const QList<Entri> &entri) {
    QStringList teks;
    for (const Entri &e : entri)
        teks.append(e.ringkas.isEmpty() ? e.jenis : e.ringkas);
    return teks.join(QStringLiteral("; "));
}

// The message about a journal that could not be read whole and was set aside as `tujuan`
// (none when it could not be moved): what was recovered, and what it may have held besides.
QString teksDisisihkan(const QString &tujuan, const QList<Entri> &pulih, const QStringList &jejak) {
    QString teks = QStringLiteral("Catatan simpanan yang belum pasti tercatat tidak dapat dibaca "
                                  "utuh");
    if (tujuan.isEmpty())
        teks += QStringLiteral(" dan tidak dapat dipindahkan, jadi dibiarkan apa adanya.");
    else
        teks += QStringLiteral("; berkasnya disimpan sebagai ") + asli(tujuan) +
                QStringLiteral(" (hanya dapat dibuka pengguna ini, dihapus setelah %1 hari).")
                    .arg(hariSisihan);
    if (!pulih.isEmpty())
        teks += QStringLiteral(" Yang masih terbaca dipulihkan dan diperiksa ke server seperti "
                               "biasa: ") +
                daftarRingkas(pulih) + QLatin1Char('.');
    if (!jejak.isEmpty())
        teks += QStringLiteral(" Yang tidak terbaca lagi mungkin: ") +
                jejak.join(QStringLiteral("; ")) + QLatin1Char('.');
    if (pulih.isEmpty() || !jejak.isEmpty())
        teks += periksaDiServer();
    return teks;
}

// A damaged database goes aside and a new one takes what can still be read of it.
void pulihkanRusak() {
    Keadaan &k = keadaan();
    utama().tutup();
    const QString tujuan = sisihkan(k.berkas, akhiranBasis());
    const QList<Entri> pulih = tujuan.isEmpty() ? QList<Entri>{} : bacaSisa(tujuan);
    const std::optional<Sebab> gagal = tujuan.isEmpty() ? Sebab::rusak : bukaTulis();
    k.siap = !gagal;
    k.sebabTutup = gagal.value_or(Sebab::folder);
    if (k.siap && !tambahSemua(pulih, {}))
        pesan().setel(teksTakDiperbarui(k.sebabGagal, teksDisisihkan(tujuan, {}, {})));
    else
        pesan().setel(teksDisisihkan(tujuan, pulih, {}));
}

// The journal of the earlier version, moved in once: the file goes only when its rows are
// committed. One that cannot be read for lack of rights stays where it is until it can be.
void pindahkanLama() {
    const QString lama = diFolder(QStringLiteral("ragu.json"));
    QFile f(lama);
    if (!f.exists())
        return;
    if (!f.open(QIODevice::ReadOnly)) {
        pesan().setel(QStringLiteral("Catatan simpanan yang belum pasti tercatat dari versi "
                                     "sebelumnya (") +
                      asli(lama) +
                      QStringLiteral(") tidak dapat dibuka: hak aksesnya tidak mengizinkan. "
                                     "Berkas itu dibiarkan apa adanya dan dipindahkan begitu "
                                     "dapat dibaca; periksa hak aksesnya.") +
                      periksaDiServer());
        return;
    }
    const jurnal_lama::Isi isi = jurnal_lama::baca(f.readAll());
    f.close();
    QMap<QString, QString> pemegang;
    for (auto it = isi.klaim.cbegin(); it != isi.klaim.cend(); ++it)
        pemegang.insert(it.key(), jurnal_lama::berkasProses(it.value()));
    if (!tambahSemua(isi.entri, pemegang)) {
        pesan().setel(teksTakDiperbarui(keadaan().sebabGagal,
                                        QStringLiteral("Catatan dari versi sebelumnya dibiarkan "
                                                       "dan dipindahkan pada pembukaan "
                                                       "berikutnya.")));
        return;
    }
    if (isi.utuh)
        f.remove();
    else
        pesan().setel(teksDisisihkan(sisihkan(lama), isi.entri, isi.jejak));
    QFile::remove(lama + QStringLiteral(".baru")); // a write of its that never finished
    QLockFile ubahLama(lama + QStringLiteral(".kunci"));
    if (ubahLama.tryLock(0))
        ubahLama.unlock();
}

// The message when the journal can be read but not written, or not opened at all.
QString teksTakTerbuka(Sebab sebab, bool dibaca) {
    return QStringLiteral("Catatan simpanan yang belum pasti tercatat di PC ini ") +
           (dibaca ? QStringLiteral("hanya dapat dibaca") : QStringLiteral("tidak dapat dibuka")) +
           QStringLiteral(": ") + alasan(sebab) +
           (dibaca ? QStringLiteral(". Yang tercatat di sana tetap diperiksa ke server, tetapi ")
                   : QStringLiteral(". ")) +
           QStringLiteral("simpanan baru yang perlu dicatat tidak dikirim sampai itu diperbaiki.") +
           (dibaca ? QString() : periksaDiServer());
}

// Whether the journal's folder takes the database: it is there or can be made, a file can be
// written in it, and the disk has room for a change.
bool folderMenerima() {
    return berkas_pribadi::siapkanFolder(folderJurnal()) && cobaTulis().muat;
}

// The default journal on its first use. Most starts find nothing to read and write nothing, so
// with neither the database nor the earlier version's journal on the disk, SQLite waits for
// the first entry. The folder is still checked now: one that cannot take the database is told
// at start-up, by the full opening.
void bukaSaatDipakai() {
    Keadaan &k = keadaan();
    tutup();
    k.berkas = berkasBawaan();
    if (QFileInfo::exists(k.berkas) || QFileInfo::exists(diFolder(QStringLiteral("ragu.json"))) ||
        !folderMenerima()) {
        buka(k.berkas);
        return;
    }
    k.terbuka = k.tertunda = true;
    semua().setel({});
}

} // namespace

QString berkasBawaan() {
#ifdef _WIN32
    const QString folder = QDir::fromNativeSeparators(qEnvironmentVariable("APPDATA")) +
                           QStringLiteral("/BrenvikPOS/Brenvik POS");
#else
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
                           QStringLiteral("/Brenvik/BrenvikPOS");
#endif
    return folder + QStringLiteral("/ragu.db");
}

void buka(const QString &nama) {
    tutup();
    Keadaan &k = keadaan();
    static const bool ditutupDiAkhir = [] {
        qAddPostRoutine(tutup);
        return true;
    }();
    Q_UNUSED(ditutupDiAkhir);
    k.berkas = nama;
    k.terbuka = true;
    k.tertunda = false;
    k.tembolok.clear();
    k.klaim.clear();
    k.klaimLokal.clear();
    k.versiData = -1;
    const std::optional<Sebab> gagal = bukaTulis();
    k.siap = !gagal;
    k.hanyaBaca = false;
    k.sebabTutup = gagal.value_or(Sebab::folder);
    if (gagal == Sebab::rusak) {
        pulihkanRusak();
    } else if (gagal) {
        k.siap = k.hanyaBaca = *gagal != Sebab::hak && *gagal != Sebab::terkunci && bukaBaca();
        pesan().setel(teksTakTerbuka(*gagal, k.siap));
    }
    if (bisaTulis()) {
        mulaiProses();
        hapusSisihanLama();
        pindahkanLama();
    }
    bacaSemua();
    if (!k.siap)
        semua().setel({});
}

void tutup() {
    Keadaan &k = keadaan();
    utama().tutup();
    k.hidup.reset();
    k.siap = false;
    k.terbuka = k.tertunda = false;
}

QString berkas() {
    pastikanTerbuka();
    return keadaan().berkas;
}

TeramatiDaftar<Entri> &semua() {
    static TeramatiDaftar<Entri> s;
    return s;
}

Teramati<std::optional<QString>> &pesan() {
    static Teramati<std::optional<QString>> p;
    return p;
}

QString cabangAktif() {
    const std::optional<Pengguna> &p = sesi::penggunaAktif().nilai();
    return p ? p->cabang : QString();
}

QList<Entri> milikCabang(const QString &jenis) {
    segarkan();
    QList<Entri> hasil;
    if (!sesi::penggunaAktif().nilai())
        return hasil;
    const QString cabang = cabangAktif();
    for (const Entri &e : semua().nilai())
        if (e.cabang == cabang && (jenis.isEmpty() || e.jenis == jenis))
            hasil.append(e);
    return hasil;
}

qsizetype jumlahRagu() {
    qsizetype n = 0;
    for (const Entri &e : milikCabang())
        n += e.belumTercatat ? 0 : 1;
    return n;
}

QString catat(const QString &jenis, const QJsonObject &isi, const QDateTime &mulai,
              const QString &ringkas) {
    pastikanAdaBasis();
    Keadaan &k = keadaan();
    const std::optional<Pengguna> &p = sesi::penggunaAktif().nilai();
    const Entri e{QUuid::createUuid().toString(QUuid::WithoutBraces),
                  jenis,
                  isi,
                  mulai,
                  p ? p->nama : QString(),
                  cabangAktif(),
                  ringkas,
                  false};
    if (const std::optional<Sebab> tolak = tolakKlaim())
        k.sebabGagal = *tolak;
    else if (ubah(
                 QStringLiteral("INSERT INTO entri (%1, pemegang) %2").arg(kolomEntri, sisipan),
                 nilaiBaris(e, k.proses),
                 [&](QList<Entri> &daftar, QMap<QString, QString> &klaim) {
                     daftar.append(e);
                     klaim.insert(e.id, k.proses);
                 },
                 true)
                 .value_or(0) == 1)
        return e.id;
    // Not on the disk, so not sent: a lost reply would be forgotten with the process.
    throw ApiException(0, QStringLiteral("jurnal_tak_tertulis"), teksTakTercatat(k.sebabGagal));
}

QString teksTakTercatat(Sebab sebab) {
    pastikanTerbuka();
    return QStringLiteral("Simpanan ini belum dikirim: program tidak dapat mencatatnya di PC ini "
                          "(") +
           alasan(sebab) + QStringLiteral("). Isian tetap di formulir; ") + saran(sebab) +
           QLatin1Char('.');
}

void hapus(const QString &id) {
    segarkan();
    Keadaan &k = keadaan();
    k.klaimLokal.remove(id);
    if (!k.tembolok.contains(id))
        return;
    if (!ubah(QStringLiteral("DELETE FROM entri WHERE id = ?"), {id},
              [&](QList<Entri> &daftar, QMap<QString, QString> &klaim) {
                  daftar.removeIf([&](const Entri &e) { return e.id == id; });
                  klaim.remove(id);
              }))
        kabarkanTakTertulis();
}

void tandaiBelumTercatat(const QString &id) {
    if (!ubah(QStringLiteral("UPDATE entri SET belum_tercatat = 1 WHERE id = ?"), {id},
              [&](QList<Entri> &daftar, QMap<QString, QString> &) {
                  for (Entri &e : daftar)
                      e.belumTercatat = e.belumTercatat || e.id == id;
              }))
        kabarkanTakTertulis();
}

std::optional<Entri> klaim(const QString &jenis, const std::function<bool(const Entri &)> &cocok) {
    segarkan();
    Keadaan &k = keadaan();
    if (!sesi::penggunaAktif().nilai())
        return std::nullopt;
    const QString cabang = cabangAktif();
    const QList<Entri> calon = semua().nilai();
    for (const Entri &e : calon) {
        if (e.cabang != cabang || e.jenis != jenis || diklaimHidup(e.id) || (cocok && !cocok(e)))
            continue;
        if (k.siap && k.hanyaBaca) {
            k.klaimLokal.insert(e.id);
            return e;
        }
        // Taken only from the holder it was read with (none, or a process that ended): a
        // window that took it meanwhile keeps it.
        const QVariant lama = k.klaim.contains(e.id) ? QVariant(k.klaim.value(e.id)) : QVariant();
        const std::optional<Sebab> tolak = tolakKlaim();
        const std::optional<int> baris =
            tolak ? std::nullopt
                  : ubah(QStringLiteral(
                             "UPDATE entri SET pemegang = ? WHERE id = ? AND pemegang IS ?"),
                         {k.proses, e.id, lama}, pegangOleh(e.id, k.proses));
        if (!baris) {
            k.sebabGagal = tolak.value_or(k.sebabGagal);
            kabarkan(QStringLiteral("Simpanan yang menunggu kepastian tidak diambil alih di "
                                    "jendela ini sampai catatannya dapat diperbarui; tidak ada "
                                    "yang dikirim ulang."));
            return std::nullopt;
        }
        if (*baris == 1)
            return e;
    }
    return std::nullopt;
}

void lepas(const QString &id) {
    Keadaan &k = keadaan();
    if (k.klaimLokal.remove(id) || k.klaim.value(id) != k.proses)
        return;
    if (!ubah(QStringLiteral("UPDATE entri SET pemegang = NULL WHERE id = ? AND pemegang = ?"),
              {id, k.proses}, pegangOleh(id, std::nullopt)))
        kabarkan(QStringLiteral("Simpanan itu tetap dipegang jendela ini sampai jendela ini "
                                "ditutup."));
}

bool diklaim(const QString &id) {
    segarkan();
    return diklaimHidup(id);
}

bool daftarkan(const QString &jenis, Pemeriksa pemeriksa) {
    if (!pemeriksa)
        keadaan().pemeriksa.erase(jenis);
    else
        keadaan().pemeriksa[jenis] = std::move(pemeriksa);
    return true;
}

namespace {

bool periksaSemuaBerjalan() {
    const Keadaan &k = keadaan();
    return k.periksaSemua && !k.periksaSemua->selesai() && k.cabangPeriksaSemua == cabangAktif();
}

QCoro::Task<QList<Laporan>> periksaJenis(QString jenis) {
    const auto it = keadaan().pemeriksa.find(jenis);
    const QList<Entri> entri = milikCabang(jenis);
    const bool ada = std::any_of(entri.cbegin(), entri.cend(),
                                 [](const Entri &e) { return !e.belumTercatat && !diklaim(e.id); });
    if (it == keadaan().pemeriksa.end() || !ada)
        co_return QList<Laporan>{};
    QCoro::Task<QList<Laporan>> kerja = it->second();
    co_return co_await std::move(kerja);
}

QCoro::Task<QList<Laporan>> periksaTiapJenis() {
    QList<Laporan> hasil;
    QStringList jenis;
    for (const auto &[nama, _] : keadaan().pemeriksa)
        jenis.append(nama);
    for (const QString &j : jenis) {
        QCoro::Task<QList<Laporan>> kerja = periksaJenis(j);
        hasil.append(co_await std::move(kerja));
    }
    co_return hasil;
}

} // namespace

QCoro::Task<QList<Laporan>> periksa(QString jenis) {
    // The check of every kind holds this kind's entries too, and tells what it found of them.
    if (periksaSemuaBerjalan()) {
        const auto janji = keadaan().periksaSemua;
        QCoro::Task<QList<Laporan>> tunggu = janji->tunggu();
        co_await std::move(tunggu);
        co_return QList<Laporan>{};
    }
    QCoro::Task<QList<Laporan>> kerja = periksaJenis(std::move(jenis));
    co_return co_await std::move(kerja);
}

QCoro::Task<QList<Laporan>> periksaSemua() {
    Keadaan &k = keadaan();
    if (!periksaSemuaBerjalan()) {
        k.cabangPeriksaSemua = cabangAktif();
        k.periksaSemua = tugas::JanjiBersama<QList<Laporan>>::mulai(periksaTiapJenis());
    }
    const auto janji = k.periksaSemua;
    QCoro::Task<QList<Laporan>> tunggu = janji->tunggu();
    co_return co_await std::move(tunggu);
}

bool daftarkanPenjelas(const QString &jenis, Penjelas penjelas) {
    keadaan().penjelas[jenis] = std::move(penjelas);
    return true;
}

QStringList teksTiapRagu(const QList<Laporan> &laporan) {
    QStringList hasil;
    const Keadaan &k = keadaan();
    for (const Entri &e : milikCabang()) {
        // Input given back that a form here still shows: the question tells it too.
        const bool diFormIni = k.klaimLokal.contains(e.id) || k.klaim.value(e.id) == k.proses;
        if (e.belumTercatat && diFormIni)
            hasil.append((e.ringkas.isEmpty() ? e.jenis : e.ringkas) +
                         QStringLiteral(" ada di formulir yang masih terbuka dan belum dikirim; "
                                        "isiannya ditawarkan lagi di formulir berikutnya."));
        if (e.belumTercatat)
            continue;
        const auto dilaporkan = std::find_if(laporan.cbegin(), laporan.cend(),
                                             [&](const Laporan &l) { return l.id == e.id; });
        const auto dijelaskan = keadaan().penjelas.find(e.jenis);
        const QString ringkas = e.ringkas.isEmpty() ? e.jenis : e.ringkas;
        if (dilaporkan != laporan.cend())
            hasil.append(dilaporkan->teks);
        else if (dijelaskan != keadaan().penjelas.end())
            hasil.append(dijelaskan->second(ringkas));
        else
            // Held by a form, or of a kind without a check: whoever takes it next reads the
            // server first.
            hasil.append(ringkas + QStringLiteral(" belum pasti tercatat; server diperiksa dulu "
                                                  "sebelum apa pun dikirim lagi."));
    }
    return hasil;
}

QString teksMasihRagu(qsizetype jumlah) {
    return QStringLiteral("Ada %1 simpanan yang belum pasti tercatat, masing-masing dengan "
                          "keterangannya di atas. Lanjutkan?")
        .arg(jumlah);
}

} // namespace jurnal_ragu
