#include "data/jurnal_ragu.h"

#include "data/sesi.h"
#include "services/api_klien.h"
#include "utils/tugas.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLockFile>
#include <QMap>
#include <QStandardPaths>
#include <QUuid>
#include <algorithm>
#include <filesystem>
#include <map>
#include <system_error>

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

namespace jurnal_ragu {

namespace {

constexpr int versi = 1;

// Every change is made under this lock on the file as it is on disk, so that two windows
// of the program never write over each other's entries. It is held for milliseconds.
constexpr int tungguKunciMs = 3000;

// What the file holds: the entries, and which process holds which of them. A claim of a
// process that has gone (its lock file no longer held) counts for nothing.
struct IsiBerkas {
    QList<Entri> entri;
    QMap<QString, QString> klaim; // entry id -> process
};

struct Keadaan {
    QString berkas;
    bool terbuka = false;
    bool folderSiap = false;
    // The unreadable file could not be moved aside: it is never written over, and the
    // journal lives in memory for this run.
    bool hanyaMemori = false;
    // This process in the claims, and the lock it holds while it runs.
    QString proses;
    std::unique_ptr<QLockFile> hidup;
    QMap<QString, QString> klaim; // as last read or written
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

QString teksWaktu(const QDateTime &t) {
    return t.toString(Qt::ISODateWithMs);
}

QJsonObject keJson(const Entri &e) {
    return {{"id", e.id},
            {"jenis", e.jenis},
            {"isi", e.isi},
            {"mulai", teksWaktu(e.mulai)},
            {"pengguna", e.pengguna},
            {"cabang", e.cabang},
            {"ringkas", e.ringkas},
            {"belum_tercatat", e.belumTercatat}};
}

std::optional<Entri> entriDariJson(const QJsonValue &v) {
    const QJsonObject o = v.toObject();
    const QDateTime mulai = QDateTime::fromString(o.value("mulai").toString(), Qt::ISODateWithMs);
    if (!v.isObject() || !o.value("id").isString() || !o.value("jenis").isString() ||
        !o.value("isi").isObject() || !mulai.isValid() || !o.value("pengguna").isString() ||
        !o.value("cabang").isString() || !o.value("ringkas").isString() ||
        !o.value("belum_tercatat").isBool())
        return std::nullopt;
    return Entri{o.value("id").toString(),       o.value("jenis").toString(),
                 o.value("isi").toObject(),      mulai,
                 o.value("pengguna").toString(), o.value("cabang").toString(),
                 o.value("ringkas").toString(),  o.value("belum_tercatat").toBool()};
}

// What the file holds; none when it cannot be read whole. Claims that cannot be read are
// dropped: they only keep another window off an entry.
std::optional<IsiBerkas> bacaIsi(const QByteArray &data) {
    QJsonParseError galat{};
    const QJsonDocument doc = QJsonDocument::fromJson(data, &galat);
    const QJsonObject akar = doc.object();
    if (galat.error != QJsonParseError::NoError || !doc.isObject() ||
        akar.value("versi").toInt(-1) != versi || !akar.value("entri").isArray())
        return std::nullopt;
    IsiBerkas hasil;
    for (const QJsonValue &v : akar.value("entri").toArray()) {
        std::optional<Entri> e = entriDariJson(v);
        if (!e)
            return std::nullopt;
        hasil.entri.append(std::move(*e));
    }
    const QJsonObject klaim = akar.value("klaim").toObject();
    for (auto it = klaim.begin(); it != klaim.end(); ++it)
        if (it.value().isString())
            hasil.klaim.insert(it.key(), it.value().toString());
    return hasil;
}

QByteArray tulisIsi(const IsiBerkas &isi) {
    QJsonArray daftar;
    for (const Entri &e : isi.entri)
        daftar.append(keJson(e));
    QJsonObject klaim;
    for (auto it = isi.klaim.begin(); it != isi.klaim.end(); ++it)
        klaim.insert(it.key(), it.value());
    return QJsonDocument(QJsonObject{{"versi", versi}, {"entri", daftar}, {"klaim", klaim}})
        .toJson(QJsonDocument::Compact);
}

// Moves an unreadable journal out of the way under a name of its own, never over another.
QString sisihkan(const QString &berkas) {
    const QString cap = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString tujuan = berkas + QStringLiteral(".rusak-") + cap;
    for (int i = 2; QFileInfo::exists(tujuan); ++i)
        tujuan = berkas + QStringLiteral(".rusak-%1-%2").arg(cap).arg(i);
    return QFile::rename(berkas, tujuan) ? tujuan : QString();
}

QString teksDisisihkan(const QString &tujuan) {
    const QString awal = QStringLiteral("Catatan simpanan yang belum pasti tercatat tidak dapat "
                                        "dibaca");
    const QString akhir = QStringLiteral(". Periksa di server apakah simpanan terakhir sudah "
                                         "tercatat sebelum mengulanginya.");
    if (tujuan.isEmpty())
        return awal + QStringLiteral(" dan tidak dapat dipindahkan, jadi dibiarkan apa adanya; "
                                     "simpanan yang belum pasti hanya diingat sampai program "
                                     "ditutup") +
               akhir;
    return awal + QStringLiteral("; berkasnya disimpan sebagai ") +
           QDir::toNativeSeparators(tujuan) + akhir;
}

QString folderJurnal() {
    return QDir::toNativeSeparators(QFileInfo(keadaan().berkas).absolutePath());
}

QString teksTakTertulis() {
    return QStringLiteral("Catatan simpanan yang belum pasti tercatat di PC ini tidak dapat "
                          "diperbarui (folder ") +
           folderJurnal() +
           QStringLiteral("). Simpanan yang sudah pasti mungkin ditanyakan lagi; program "
                          "memeriksanya ke server sebelum mengirim apa pun.");
}

// The journal's folder, made once per file and readable by the user only.
bool siapkanFolder() {
    Keadaan &k = keadaan();
    if (k.folderSiap)
        return true;
    const QString folder = QFileInfo(k.berkas).absolutePath();
    k.folderSiap = QDir().mkpath(folder) &&
                   QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                     QFileDevice::ExeOwner);
    return k.folderSiap;
}

// Replaces `nama` whole with `data` through a file beside it, so a crash leaves the old
// journal or the new one, never half of one. `tahan`: on the disk before this returns (an
// attempt about to be sent must survive a power cut; a removal need not, as an entry that
// comes back only costs one more check of the server).
bool gantiBerkas(const QString &nama, const QByteArray &data, bool tahan) {
    const QString sementara = nama + QStringLiteral(".baru");
    QFile f(sementara);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        !f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner) ||
        f.write(data) != data.size() || !f.flush())
        return false;
#ifdef _WIN32
    const bool tertulis = !tahan || _commit(f.handle()) == 0;
#else
    const bool tertulis = !tahan || ::fdatasync(f.handle()) == 0;
#endif
    f.close();
    std::error_code galat;
    if (tertulis)
        std::filesystem::rename(sementara.toStdU16String(), nama.toStdU16String(), galat);
    return tertulis && !galat;
}

QString berkasProses(const QString &proses) {
    return keadaan().berkas + QStringLiteral(".proses-") + proses;
}

// Whether the process that made a claim still runs: its lock file is held. Taking it, the
// lock of a process that ended (or crashed) is removed.
bool prosesHidup(const QString &proses) {
    if (proses == keadaan().proses)
        return true;
    QLockFile kunci(berkasProses(proses));
    kunci.setStaleLockTime(0);
    if (kunci.tryLock(0)) {
        kunci.unlock();
        return false;
    }
    return kunci.error() == QLockFile::LockFailedError;
}

// This process's lock, held while it runs so that the other windows keep off what it
// claims; the locks of processes that ended without removing theirs are cleared.
void mulaiProses() {
    Keadaan &k = keadaan();
    k.hidup.reset();
    k.proses = QUuid::createUuid().toString(QUuid::Id128);
    if (!siapkanFolder())
        return;
    const QFileInfo info(k.berkas);
    const QStringList lain =
        QDir(info.absolutePath())
            .entryList({info.fileName() + QStringLiteral(".proses-*")}, QDir::Files | QDir::Hidden);
    for (const QString &nama : lain)
        prosesHidup(nama.mid(info.fileName().size() + 8));
    k.hidup = std::make_unique<QLockFile>(berkasProses(k.proses));
    k.hidup->setStaleLockTime(0);
    if (!k.hidup->tryLock(0))
        k.hidup.reset();
}

void pastikanTerbuka() {
    if (!keadaan().terbuka)
        buka();
}

// What the file holds now: none when it cannot be read (the journal lives on in memory).
std::optional<IsiBerkas> bacaBerkas() {
    QFile f(keadaan().berkas);
    if (!f.exists())
        return IsiBerkas{};
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    return bacaIsi(f.readAll());
}

void pakai(IsiBerkas isi) {
    keadaan().klaim = std::move(isi.klaim);
    semua().setel(std::move(isi.entri));
}

// What another window changed since: the file is replaced whole, so a read without the
// lock sees one state of it.
void segarkan() {
    pastikanTerbuka();
    if (keadaan().hanyaMemori)
        return;
    if (std::optional<IsiBerkas> isi = bacaBerkas())
        pakai(std::move(*isi));
}

IsiBerkas diMemori() {
    return {semua().nilai(), keadaan().klaim};
}

// Makes the change `f` to the journal as it is on disk, under the lock, and writes it;
// false when the file could not be read or written, and then the change holds in this
// process only. Claims of processes that ended go with it.
bool ubah(const std::function<void(IsiBerkas &)> &f, bool tahan = false) {
    pastikanTerbuka();
    Keadaan &k = keadaan();
    const auto diSini = [&] {
        IsiBerkas isi = diMemori();
        f(isi);
        pakai(std::move(isi));
        return false;
    };
    if (k.hanyaMemori || !siapkanFolder())
        return diSini();
    QLockFile kunci(k.berkas + QStringLiteral(".kunci"));
    if (!kunci.tryLock(tungguKunciMs))
        return diSini();
    std::optional<IsiBerkas> isi = bacaBerkas();
    if (!isi)
        return diSini();
    const IsiBerkas dibaca = *isi;
    f(*isi);
    isi->klaim.removeIf([&](const auto &it) {
        return !prosesHidup(it.value()) ||
               std::none_of(isi->entri.cbegin(), isi->entri.cend(),
                            [&](const Entri &e) { return e.id == it.key(); });
    });
    // A form opened with nothing to take over changes nothing: the disk is left alone.
    const bool sama = isi->entri == dibaca.entri && isi->klaim == dibaca.klaim;
    const bool tertulis = sama || gantiBerkas(k.berkas, tulisIsi(*isi), tahan);
    pakai(std::move(*isi));
    return tertulis;
}

// A change made in memory only is told: a settled entry may come back at the next start.
void ubahAtauKabarkan(const std::function<void(IsiBerkas &)> &f) {
    if (!ubah(f))
        pesan().setel(teksTakTertulis());
}

bool diklaimHidup(const QMap<QString, QString> &klaim, const QString &id) {
    const auto it = klaim.constFind(id);
    return it != klaim.cend() && prosesHidup(it.value());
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
    return folder + QStringLiteral("/ragu.json");
}

void buka(const QString &nama) {
    Keadaan &k = keadaan();
    k.berkas = nama;
    k.terbuka = true;
    k.folderSiap = false;
    k.hanyaMemori = false;
    k.klaim.clear();
    mulaiProses();
    if (!QFile::exists(nama)) {
        semua().setel({});
        return;
    }
    std::optional<IsiBerkas> isi = bacaBerkas();
    if (!isi) {
        semua().setel({});
        const QString tujuan = sisihkan(nama);
        k.hanyaMemori = tujuan.isEmpty();
        pesan().setel(teksDisisihkan(tujuan));
        return;
    }
    pakai(std::move(*isi));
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
    const std::optional<Pengguna> &p = sesi::penggunaAktif().nilai();
    Entri e{QUuid::createUuid().toString(QUuid::WithoutBraces),
            jenis,
            isi,
            mulai,
            p ? p->nama : QString(),
            cabangAktif(),
            ringkas,
            false};
    const QString proses = keadaan().proses;
    const auto tambah = [&](IsiBerkas &d) {
        d.entri.append(e);
        d.klaim.insert(e.id, proses);
    };
    if (!ubah(tambah, true)) {
        // Not on the disk, so not sent: a lost reply would be forgotten with the process.
        IsiBerkas d = diMemori();
        d.entri.removeIf([&](const Entri &x) { return x.id == e.id; });
        d.klaim.remove(e.id);
        pakai(std::move(d));
        throw ApiException(0, QStringLiteral("jurnal_tak_tertulis"), teksTakTercatat());
    }
    return e.id;
}

QString teksTakTercatat() {
    pastikanTerbuka();
    return QStringLiteral("Simpanan ini belum dikirim: program tidak dapat mencatatnya di PC ini "
                          "(folder ") +
           folderJurnal() +
           QStringLiteral(" tidak dapat ditulis). Isian tetap di formulir; periksa folder itu, "
                          "lalu coba lagi.");
}

void hapus(const QString &id) {
    segarkan();
    if (std::none_of(semua().nilai().cbegin(), semua().nilai().cend(),
                     [&](const Entri &e) { return e.id == id; })) {
        keadaan().klaim.remove(id);
        return;
    }
    ubahAtauKabarkan([&](IsiBerkas &d) {
        d.entri.removeIf([&](const Entri &e) { return e.id == id; });
        d.klaim.remove(id);
    });
}

void tandaiBelumTercatat(const QString &id) {
    ubahAtauKabarkan([&](IsiBerkas &d) {
        for (Entri &e : d.entri)
            if (e.id == id)
                e.belumTercatat = true;
    });
}

std::optional<Entri> klaim(const QString &jenis, const std::function<bool(const Entri &)> &cocok) {
    std::optional<Entri> diambil;
    const QString proses = keadaan().proses;
    const QString cabang = cabangAktif();
    const bool masuk = sesi::penggunaAktif().nilai().has_value();
    ubah([&](IsiBerkas &d) {
        if (!masuk)
            return;
        for (const Entri &e : d.entri) {
            if (e.cabang != cabang || e.jenis != jenis || diklaimHidup(d.klaim, e.id) ||
                (cocok && !cocok(e)))
                continue;
            d.klaim.insert(e.id, proses);
            diambil = e;
            return;
        }
    });
    return diambil;
}

void lepas(const QString &id) {
    const QString proses = keadaan().proses;
    if (keadaan().klaim.value(id) != proses)
        return;
    ubah([&](IsiBerkas &d) {
        if (d.klaim.value(id) == proses)
            d.klaim.remove(id);
    });
}

bool diklaim(const QString &id) {
    segarkan();
    return diklaimHidup(keadaan().klaim, id);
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
    for (const Entri &e : milikCabang()) {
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
