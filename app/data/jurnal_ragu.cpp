#include "data/jurnal_ragu.h"

#include "data/sesi.h"
#include "utils/tugas.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>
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

struct Keadaan {
    QString berkas;
    bool terbuka = false;
    bool folderSiap = false;
    // The unreadable file could not be moved aside: it is never written over, and the
    // journal lives in memory for this run.
    bool hanyaMemori = false;
    QSet<QString> klaim;
    std::map<QString, Pemeriksa> pemeriksa;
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

// The entries the file holds; none when it cannot be read whole.
std::optional<QList<Entri>> bacaIsi(const QByteArray &data) {
    QJsonParseError galat{};
    const QJsonDocument doc = QJsonDocument::fromJson(data, &galat);
    const QJsonObject akar = doc.object();
    if (galat.error != QJsonParseError::NoError || !doc.isObject() ||
        akar.value("versi").toInt(-1) != versi || !akar.value("entri").isArray())
        return std::nullopt;
    QList<Entri> hasil;
    for (const QJsonValue &v : akar.value("entri").toArray()) {
        std::optional<Entri> e = entriDariJson(v);
        if (!e)
            return std::nullopt;
        hasil.append(std::move(*e));
    }
    return hasil;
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

const QString teksTakTertulis =
    QStringLiteral("Catatan simpanan yang belum pasti tercatat tidak dapat ditulis ke disk; "
                   "hanya diingat sampai program ditutup.");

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

void tulis(bool tahan) {
    if (keadaan().hanyaMemori)
        return;
    QJsonArray daftar;
    for (const Entri &e : semua().nilai())
        daftar.append(keJson(e));
    const QByteArray data =
        QJsonDocument(QJsonObject{{"versi", versi}, {"entri", daftar}}).toJson(QJsonDocument::Compact);
    if (!siapkanFolder() || !gantiBerkas(berkas(), data, tahan))
        pesan().setel(teksTakTertulis);
}

void pastikanTerbuka() {
    if (!keadaan().terbuka)
        buka();
}

void ubah(const std::function<void(QList<Entri> &)> &f, bool tahan = false) {
    pastikanTerbuka();
    QList<Entri> baru = semua().nilai();
    f(baru);
    semua().setel(std::move(baru));
    tulis(tahan);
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
    QFile f(nama);
    if (!f.exists()) {
        semua().setel({});
        return;
    }
    std::optional<QList<Entri>> isi;
    if (f.open(QIODevice::ReadOnly))
        isi = bacaIsi(f.readAll());
    f.close();
    if (!isi) {
        semua().setel({});
        const QString tujuan = sisihkan(nama);
        k.hanyaMemori = tujuan.isEmpty();
        pesan().setel(teksDisisihkan(tujuan));
        return;
    }
    semua().setel(std::move(*isi));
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
    pastikanTerbuka();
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
    ubah([&](QList<Entri> &d) { d.append(e); }, true);
    keadaan().klaim.insert(e.id);
    return e.id;
}

void hapus(const QString &id) {
    keadaan().klaim.remove(id);
    if (std::none_of(semua().nilai().cbegin(), semua().nilai().cend(),
                     [&](const Entri &e) { return e.id == id; }))
        return;
    ubah([&](QList<Entri> &d) { d.removeIf([&](const Entri &e) { return e.id == id; }); });
}

void tandaiBelumTercatat(const QString &id) {
    ubah([&](QList<Entri> &d) {
        for (Entri &e : d)
            if (e.id == id)
                e.belumTercatat = true;
    });
}

void ganti(const QString &id, const QJsonObject &isi) {
    ubah(
        [&](QList<Entri> &d) {
            for (Entri &e : d)
                if (e.id == id)
                    e.isi = isi;
        },
        true);
}

std::optional<Entri> klaim(const QString &jenis, const std::function<bool(const Entri &)> &cocok) {
    for (const Entri &e : milikCabang(jenis)) {
        if (keadaan().klaim.contains(e.id) || (cocok && !cocok(e)))
            continue;
        keadaan().klaim.insert(e.id);
        return e;
    }
    return std::nullopt;
}

void lepas(const QString &id) {
    keadaan().klaim.remove(id);
}

bool diklaim(const QString &id) {
    return keadaan().klaim.contains(id);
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

QString teksMasihRagu(qsizetype jumlah) {
    return QStringLiteral("Ada %1 simpanan yang belum pasti tercatat, dan server belum dapat "
                          "diperiksa. Catatannya tetap di PC ini dan diperiksa lagi saat masuk "
                          "berikutnya; lanjutkan?")
        .arg(jumlah);
}

} // namespace jurnal_ragu
