#include "services/penyimpanan_token.h"

#include "utils/angka.h"
#include "utils/berkas_pribadi.h"
#include "utils/json_mentah.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLockFile>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTimeZone>
#include <chrono>
#include <qcoro/qcorosignal.h>
#include <qcoro/qcorotimer.h>
#include <qt6keychain/keychain.h>

GalatPenyimpanan::GalatPenyimpanan(const QString &pesan)
    : std::runtime_error(("Penyimpanan aman gagal: " + pesan).toStdString()) {}

namespace {

// Connects before start so a job that finishes at once is not missed.
QCoro::Task<void> selesaikan(QKeychain::Job &job) {
    bool selesai = false;
    QObject::connect(&job, &QKeychain::Job::finished, &job, [&selesai] { selesai = true; });
    job.setAutoDelete(false);
    // Never fall back to a plain settings file: the pair must not lie in the clear.
    job.setInsecureFallback(false);
    job.start();
    if (!selesai)
        co_await qCoro(&job, &QKeychain::Job::finished);
}

void periksa(const QKeychain::Job &job) {
    if (job.error() != QKeychain::NoError)
        throw GalatPenyimpanan(job.errorString());
}

// The text of the value of a top-level member of a valid JSON object, as written.
std::optional<QByteArray> teksNilaiAnggota(const QByteArray &t, const QString &kunci) {
    using json_mentah::akhirNilai;
    using json_mentah::lewatiSpasi;
    std::optional<QByteArray> hasil;
    qsizetype i = lewatiSpasi(t, 0) + 1; // past '{'
    while (true) {
        i = lewatiSpasi(t, i);
        if (i >= t.size() || t[i] != '"')
            return hasil;
        const qsizetype akhirKunci = akhirNilai(t, i);
        const QString nama =
            QJsonDocument::fromJson("[" + t.mid(i, akhirKunci - i) + "]").array().at(0).toString();
        i = lewatiSpasi(t, lewatiSpasi(t, akhirKunci) + 1); // past ':'
        const qsizetype akhir = akhirNilai(t, i);
        if (nama == kunci)
            hasil = t.mid(i, akhir - i);
        i = lewatiSpasi(t, akhir) + 1; // past ',' or '}'
    }
}

// Longer than a refresh can take (the request's bound and the keyring's write): a lock
// older than this belongs to a process that hangs. A refresh waits for another one far
// less than that: one held longer is most likely stuck, and waiting would stop every call.
constexpr std::chrono::milliseconds umurKunciBasi{30000};
constexpr std::chrono::milliseconds batasTungguKunci{3000};
constexpr std::chrono::milliseconds jedaCobaKunci{25};

// The files beside the keyring's entries that every process of the user sees, named
// after the store's service so that stores of different services never meet.
QString berkasBersama(const QString &layanan, const QString &akhiran) {
    const QByteArray nama =
        QCryptographicHash::hash(layanan.toUtf8(), QCryptographicHash::Sha1).toHex().left(16);
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/Brenvik/BrenvikPOS/token-") + QString::fromLatin1(nama) + akhiran;
}

std::optional<QByteArray> bacaCap(const QString &berkas) {
    QFile f(berkas);
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray isi = f.readAll();
    return isi.isEmpty() ? std::nullopt : std::optional<QByteArray>(isi);
}

// A new random stamp, swapped in whole so a reader never sees half of one. None when
// it cannot be written: the pair is then read from the keyring every time.
std::optional<QByteArray> tulisCap(const QString &berkas) {
    berkas_pribadi::siapkanFolder(QFileInfo(berkas).path());
    const QByteArray cap = api_klien::buatIdPerangkat().toLatin1();
    QSaveFile f(berkas);
    if (f.open(QIODevice::WriteOnly) && f.write(cap) == cap.size() && f.commit() &&
        berkas_pribadi::jadikanPribadi(berkas))
        return cap;
    QFile::remove(berkas); // an old stamp must not vouch for the memory of any process
    return std::nullopt;
}

QByteArray sidikRefresh(const QString &refresh) {
    return QCryptographicHash::hash(refresh.toUtf8(), QCryptographicHash::Sha256).toHex();
}

QList<QByteArray> bacaHangus(const QString &berkas) {
    QFile f(berkas);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QList<QByteArray> sidik = f.readAll().split('\n');
    sidik.removeAll(QByteArray());
    return sidik;
}

} // namespace

PenyimpananTokenAman::PenyimpananTokenAman(QString layanan)
    : layanan_(std::move(layanan))
    , berkasCap_(berkasBersama(layanan_, QStringLiteral(".cap")))
    , berkasKunci_(berkasBersama(layanan_, QStringLiteral(".lock")))
    , berkasHangus_(berkasBersama(layanan_, QStringLiteral(".hangus"))) {}

QCoro::Task<std::optional<QString>> PenyimpananTokenAman::bacaMentah(QString kunci) {
    QKeychain::ReadPasswordJob job(layanan_);
    job.setKey(kunci);
    co_await selesaikan(job);
    if (job.error() == QKeychain::EntryNotFound)
        co_return std::nullopt;
    periksa(job);
    co_return job.textData();
}

QCoro::Task<void> PenyimpananTokenAman::tulisMentah(QString kunci, QString nilai) {
    QKeychain::WritePasswordJob job(layanan_);
    job.setKey(kunci);
    job.setTextData(nilai);
    co_await selesaikan(job);
    periksa(job);
}

QCoro::Task<void> PenyimpananTokenAman::hapusMentah(QString kunci) {
    QKeychain::DeletePasswordJob job(layanan_);
    job.setKey(kunci);
    co_await selesaikan(job);
    if (job.error() != QKeychain::EntryNotFound)
        periksa(job);
}

std::optional<TokenPasangan> PenyimpananTokenAman::uraikan(const QString &teks) {
    const QByteArray utf8 = teks.toUtf8();
    QJsonParseError galat{};
    const QJsonDocument dok = QJsonDocument::fromJson(utf8, &galat);
    if (galat.error != QJsonParseError::NoError || !dok.isObject())
        return std::nullopt;
    const QJsonObject o = dok.object();
    const QJsonValue a = o.value(QStringLiteral("a"));
    const QJsonValue r = o.value(QStringLiteral("r"));
    // Qt reads 1.0 and 1e3 as integers; the entry's own text tells whether "e"
    // was written as one (and fits qint64).
    const std::optional<QByteArray> mentahE = teksNilaiAnggota(utf8, QStringLiteral("e"));
    const std::optional<qint64> e =
        mentahE ? angka::bacaBulat(QString::fromLatin1(*mentahE)) : std::nullopt;
    if (!a.isString() || !r.isString() || !e)
        return std::nullopt;
    const QDateTime kedaluwarsa =
        QDateTime::fromMSecsSinceEpoch(*e, QTimeZone::utc()).toLocalTime();
    if (!kedaluwarsa.isValid())
        return std::nullopt;
    return TokenPasangan{a.toString(), kedaluwarsa, r.toString()};
}

QCoro::Task<std::shared_ptr<QLockFile>> PenyimpananTokenAman::kunciSegarkan() {
    berkas_pribadi::siapkanFolder(QFileInfo(berkasKunci_).path());
    auto kunci = std::make_shared<QLockFile>(berkasKunci_);
    kunci->setStaleLockTime(umurKunciBasi);
    const QDeadlineTimer batas(batasTungguKunci);
    while (!kunci->tryLock(0)) {
        if (kunci->error() != QLockFile::LockFailedError || batas.hasExpired())
            co_return std::shared_ptr<QLockFile>();
        co_await QCoro::sleepFor(jedaCobaKunci);
    }
    berkas_pribadi::jadikanPribadi(berkasKunci_);
    co_return kunci;
}

void PenyimpananTokenAman::tandaiHangus(const QString &refresh) {
    QList<QByteArray> sidik = bacaHangus(berkasHangus_);
    sidik.append(sidikRefresh(refresh));
    berkas_pribadi::siapkanFolder(QFileInfo(berkasHangus_).path());
    // Swapped in whole: a window reading it meanwhile sees the old list or the new one.
    QSaveFile f(berkasHangus_);
    const QByteArray isi = sidik.join('\n');
    if (f.open(QIODevice::WriteOnly) && f.write(isi) == isi.size() && f.commit())
        berkas_pribadi::jadikanPribadi(berkasHangus_);
}

bool PenyimpananTokenAman::hangus(const QString &refresh) const {
    return bacaHangus(berkasHangus_).contains(sidikRefresh(refresh));
}

void PenyimpananTokenAman::Ingatan::ingat(quint64 ke, std::optional<TokenPasangan> pasangan,
                                          const std::optional<QByteArray> &cap) {
    if (ke != operasi)
        return;
    tembolok.reset();
    if (cap)
        tembolok = Tembolok{std::move(pasangan), *cap};
}

QCoro::Task<std::optional<TokenPasangan>> PenyimpananTokenAman::baca() {
    // Read before the keyring: a stamp newer than the pair read only means one more read later.
    const std::optional<QByteArray> cap = bacaCap(berkasCap_);
    const std::shared_ptr<Ingatan> ingatan = ingatan_;
    // A copy: QCoro 0.8 moves from any non-const lvalue given to co_return.
    if (ingatan->tembolok && cap == ingatan->tembolok->cap)
        co_return std::optional<TokenPasangan>(ingatan->tembolok->pasangan);
    const quint64 operasi = ++ingatan->operasi;
    const std::optional<QString> teks = co_await bacaMentah(QString::fromLatin1(kunciToken));
    std::optional<TokenPasangan> pasangan = teks ? uraikan(*teks) : std::nullopt;
    if (teks && !pasangan) {
        co_await hapus(); // an unreadable entry counts as no session and is cleaned away
        co_return std::optional<TokenPasangan>();
    }
    ingatan->ingat(operasi, pasangan, cap);
    co_return pasangan;
}

QCoro::Task<void> PenyimpananTokenAman::simpan(TokenPasangan pasangan) {
    const QJsonObject o{{QStringLiteral("a"), pasangan.akses},
                        {QStringLiteral("e"), pasangan.kedaluwarsa.toMSecsSinceEpoch()},
                        {QStringLiteral("r"), pasangan.refresh}};
    // The members go out in the order a, e, r: QJsonObject keeps keys sorted.
    const std::shared_ptr<Ingatan> ingatan = ingatan_;
    const QString berkasCap = berkasCap_;
    const QString berkasHangus = berkasHangus_;
    ingatan->tembolok.reset();
    const quint64 operasi = ++ingatan->operasi;
    co_await tulisMentah(QString::fromLatin1(kunciToken),
                         QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact)));
    ingatan->ingat(operasi, pasangan, tulisCap(berkasCap));
    // Every window's refresh takes this pair now rather than send a token of its own.
    QFile::remove(berkasHangus);
}

QCoro::Task<void> PenyimpananTokenAman::hapus() {
    const std::shared_ptr<Ingatan> ingatan = ingatan_;
    const QString berkasCap = berkasCap_;
    // This process sees no session from now on, while the deletion is still on its way.
    const quint64 operasi = ++ingatan->operasi;
    ingatan->ingat(operasi, std::nullopt, bacaCap(berkasCap));
    try {
        co_await hapusMentah(QString::fromLatin1(kunciToken));
    } catch (...) {
        tulisCap(berkasCap);       // the others ask the keyring again, and
        ingatan->tembolok.reset(); // so does this one: its state is unknown now
        throw;
    }
    ingatan->ingat(operasi, std::nullopt, tulisCap(berkasCap));
}

QCoro::Task<QString> PenyimpananTokenAman::idPerangkat() {
    if (tembolokId_)
        co_return QString(*tembolokId_);
    std::optional<QString> id = co_await bacaMentah(QString::fromLatin1(kunciIdPerangkat));
    if (!id || id->isEmpty()) {
        id = api_klien::buatIdPerangkat();
        co_await tulisMentah(QString::fromLatin1(kunciIdPerangkat), *id);
    }
    tembolokId_ = id;
    co_return *id;
}
