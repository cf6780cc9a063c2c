/*
 * Keeps the signed-in user and the session message for the whole process and moves them through
 * login, logout, expiry and permission refresh. A server login turns the profile JSON into a
 * Pengguna and publishes it through penggunaAktif, whose listeners carry later changes into copies
 * held elsewhere. Logout and expiry both end by emptying penggunaAktif and replacing the session
 * message. Steps that wait for the server read the shared user again afterwards, because it may
 * have changed meanwhile.
 */
#include "data/api/sesi.h"

#include "data/api/pembaruan.h"
#include "data/api/wo_api.h"
#include "data/contoh/mock_kasir.h"
#include "data/keadaan/wo_state.h"
#include "services/api_klien.h"
#include "services/layanan.h"
#include "services/penyimpanan_token.h"
#include "utils/angka.h"
#include "utils/tugas.h"

#include <QJsonArray>
#include <QJsonValue>

namespace sesi {

// A function-local static is built on the first call, so other static objects can use it whatever
// the initialisation order.
Teramati<std::optional<Pengguna>> &penggunaAktif() {
    static Teramati<std::optional<Pengguna>> nilai;
    return nilai;
}

// With no active user the answer is yes for every code, so this cannot be used to tell whether
// someone is signed in.
bool bisaIzin(const QString &kode) {
    const auto &pengguna = penggunaAktif().nilai();
    return !pengguna || pengguna->bisa(kode);
}

// The listener keeps a reference to `pengguna`, which must therefore outlive it. Only a change to
// the same user, matched by id, is copied; another login or a logout leaves the copy as it was.
// The copy is written before `berubah` runs, so the callback already sees the new values.
void ikutiPenyegaran(const QObject *konteks, Pengguna &pengguna, std::function<void()> berubah) {
    penggunaAktif().dengar(konteks, [&pengguna, berubah = std::move(berubah)] {
        const std::optional<Pengguna> &aktif = penggunaAktif().nilai();
        if (!aktif || aktif->id != pengguna.id || *aktif == pengguna)
            return;
        pengguna = *aktif;
        berubah();
    });
}

} // namespace sesi

namespace layanan {

namespace {

// Both belong to the process, not to a user: a logout resets neither, so the spacing between
// refreshes carries over to the next login.
bool izinSedangDisegarkan = false;
std::optional<QDateTime> izinTerakhirDisegarkan;

// Matches part of the name in any letter case, and the first match wins: "Kepala Kasir" and "Kasir
// Mekanik" both give kasir. An unknown or empty name gives staf.
Peran peranDari(const QString &namaPeran) {
    const QString kecil = namaPeran.toLower();
    if (kecil.contains(QLatin1String("kasir")))
        return Peran::kasir;
    if (kecil.contains(QLatin1String("mekanik")))
        return Peran::mekanik;
    return Peran::staf;
}

// Text form of a JSON scalar as the server would write it (12 -> "12", true -> "true").
QString teksBentuk(const QJsonValue &v) {
    if (v.isString())
        return v.toString();
    if (v.isBool())
        return v.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    if (v.isDouble()) {
        const QVariant varian = v.toVariant();
        return varian.typeId() == QMetaType::LongLong ? QString::number(v.toInteger())
                                                      : QString::number(v.toDouble());
    }
    // Null, undefined, arrays and objects have no scalar text.
    return QString();
}

// Qt's JSON reader keeps no trace of how a number was written, so 12.0 reads as
// the integer 12; a real with a fraction (12.5) is no id.
std::optional<qint64> idDari(const QJsonValue &v) {
    return angka::bacaBulat(teksBentuk(v));
}

// Without a secure store no session can be kept; the login screen shows why.
ApiException galatPenyimpanan() {
    const QString pesan =
        QStringLiteral("Sesi tidak dapat disimpan di penyimpanan aman komputer ini. ") +
        QStringLiteral("Pastikan penyimpanan kata sandi sistem aktif, lalu coba lagi.");
    return ApiException(0, QStringLiteral("penyimpanan_aman"), pesan);
}

Pengguna penggunaContoh() {
    Pengguna p;
    p.nama = mock_kasir::kasirContoh();
    p.peran = Peran::kasir;
    p.cabang = QStringLiteral("Cabang Kota Pelita");
    return p;
}

} // namespace

Teramati<std::optional<QString>> &pesanSesi() {
    static Teramati<std::optional<QString>> nilai;
    return nilai;
}

// Only a missing employee object is refused; the other members fall back to defaults when absent
// or of the wrong type.
Pengguna penggunaDariProfil(const QJsonObject &profil) {
    const QJsonValue karyawan = profil.value(QStringLiteral("employee"));
    const QJsonObject peran = profil.value(QStringLiteral("role")).toObject();
    const QJsonValue cabangNilai = profil.value(QStringLiteral("branch"));
    const QJsonObject cabang = cabangNilai.toObject();
    if (!karyawan.isObject())
        throw ApiException(403, QStringLiteral("profil_tidak_lengkap"),
                           QStringLiteral("Data karyawan tidak ditemukan. Coba masuk lagi."));
    const QJsonObject k = karyawan.toObject();

    Pengguna p;
    p.nama = k.value(QStringLiteral("name")).toString();
    const QJsonValue namaPeran = peran.value(QStringLiteral("name"));
    if (namaPeran.isString())
        p.namaPeran = namaPeran.toString();
    p.peran = peranDari(p.namaPeran.value_or(QString()));
    const QJsonValue namaCabang = cabang.value(QStringLiteral("name"));
    p.cabang = namaCabang.isString() ? namaCabang.toString() : QStringLiteral("-");
    const QJsonValue pusat = cabang.value(QStringLiteral("is_hq"));
    // A missing branch object or a missing is_hq counts as head office. Otherwise true, 1 and "1"
    // do, since teksBentuk turns both of the latter into "1"; false, 0 and an explicit null do
    // not.
    p.pusat = !cabangNilai.isObject() || pusat.isUndefined() || pusat == QJsonValue(true) ||
              teksBentuk(pusat) == QLatin1String("1");
    const QJsonValue izin = profil.value(QStringLiteral("permissions"));
    // Without an array `izin` stays unset, which differs from an empty set: segarkanIzin ignores a
    // profile whose permissions are unset but applies an empty set.
    if (izin.isArray()) {
        QSet<QString> kode;
        for (const QJsonValue &v : izin.toArray())
            kode.insert(teksBentuk(v));
        p.izin = kode;
    }
    p.id = idDari(k.value(QStringLiteral("id")));
    return p;
}

QCoro::Task<void> masukLewatApi(QString identitas, QString kataSandi) {
    ApiKlien *klien = api();
    if (!klien)
        throw ApiException(0, QStringLiteral("mode_desain"),
                           QStringLiteral("Mode desain: tidak ada server untuk masuk."));
    HasilLogin hasil;
    try {
        hasil = co_await klien->masuk(std::move(identitas), std::move(kataSandi));
    } catch (const GalatPenyimpanan &) {
        // Translated so that the login screen receives an ApiException with a text it can show.
        throw galatPenyimpanan();
    }
    std::optional<Pengguna> pengguna;
    std::optional<ApiException> galatProfil;
    try {
        pengguna = penggunaDariProfil(hasil.user);
    } catch (const ApiException &e) {
        // Kept for later because C++ does not allow co_await inside a catch handler, and the
        // logout below has to be awaited.
        galatProfil = e;
    }
    if (galatProfil) {
        // The server handed out a session nobody can use: end it there too.
        try {
            co_await klien->keluar();
        } catch (const GalatPenyimpanan &) {
            // The profile's error is the one to show.
        }
        throw *galatProfil;
    }
    // Cleared before the new user is published, so listeners of penggunaAktif run after the old
    // data is gone.
    wo_api::bersihkanDataWo();
    sesi::penggunaAktif().setel(pengguna);
    pesanSesi().setel(std::nullopt);
}

void masukModeDesain() {
    // Both conditions matter: a configured server address refuses design mode even when no client
    // exists.
    if (api() || !pengaturanTerpasang().akarServer.isEmpty())
        throw ApiException(403, QStringLiteral("mode_desain_ditolak"),
                           QStringLiteral("Mode desain tidak tersedia: aplikasi ini terhubung "
                                          "ke server."));
    wo_state::setelWoAwal();
    sesi::penggunaAktif().setel(penggunaContoh());
}

QCoro::Task<void> keluarDariAplikasi() {
    std::optional<QString> pesan;
    if (ApiKlien *klien = api()) {
        try {
            co_await klien->keluar();
        } catch (const GalatPenyimpanan &) {
            // Signed out all the same; the user is told that the stored
            // session may still be there.
            pesan = QStringLiteral("Anda sudah keluar, tetapi sesi belum terhapus dari "
                                   "penyimpanan aman komputer ini.");
        }
        wo_api::bersihkanDataWo();
    }
    // Set on every logout, so a clean one also removes an older message.
    pesanSesi().setel(pesan);
    sesi::penggunaAktif().setel(std::nullopt);
}

void sesiBerakhir(AlasanSesiBerakhir alasan, std::optional<QString> pesan) {
    if (alasan == AlasanSesiBerakhir::perluPembaruan) {
        const auto &info = pembaruan::infoPembaruan().nilai();
        // A mandatory notice already present is kept with its details. Otherwise one without
        // details stands in until the check started below brings them.
        if (!info || !info->wajib)
            pembaruan::infoPembaruan().setel(InfoPembaruan::wajibTanpaRincian());
        // The server's version details fill the mandatory-update screen.
        tugas::jalankan(pembaruan::cekPembaruan());
    }
    if (api())
        wo_api::bersihkanDataWo();
    sesi::penggunaAktif().setel(std::nullopt);
    // For a required update the caller's `pesan` is ignored in favour of the fixed text.
    pesanSesi().setel(
        alasan == AlasanSesiBerakhir::perluPembaruan
            ? std::optional<QString>(QStringLiteral(
                  "Versi aplikasi ini sudah terlalu lama. Perbarui aplikasi untuk melanjutkan."))
            : pesan);
}

QCoro::Task<void> segarkanIzin() {
    ApiKlien *klien = api();
    if (!klien || !sesi::penggunaAktif().nilai() || izinSedangDisegarkan)
        co_return;
    const QDateTime sekarang = klien->sekarang();
    // Refreshes start at least 15 seconds apart: after one at 10:00:00, a call at 10:00:14 returns
    // and one at 10:00:15 goes on.
    if (izinTerakhirDisegarkan && izinTerakhirDisegarkan->secsTo(sekarang) < 15)
        co_return;
    izinSedangDisegarkan = true;
    // Noted before the request, so a failed attempt also counts towards the spacing.
    izinTerakhirDisegarkan = sekarang;
    // The destructor lowers the flag on every way out, including early returns and exceptions; a
    // flag left raised would block all later refreshes.
    struct Selesai {
        ~Selesai() { izinSedangDisegarkan = false; }
    } selesai;

    std::optional<Pengguna> dariServer;
    try {
        const QJsonValue data = co_await klien->ambil(QStringLiteral("/me"));
        if (!data.isObject())
            throw ApiException::tidakDikenal();
        dariServer = penggunaDariProfil(data.toObject());
    } catch (const ApiException &) {
        // A failed request or an unusable profile leaves the current user and permissions
        // untouched.
        co_return;
    }
    // Read again after the wait: the user may have signed out or been replaced, and the answer
    // must not land on someone else. Equal permissions end here too, so listeners are not woken
    // for nothing.
    const auto &aktif = sesi::penggunaAktif().nilai();
    if (!aktif || aktif->id != dariServer->id || !dariServer->izin ||
        aktif->izin == dariServer->izin)
        co_return;
    // Only the permissions are taken from the answer; a changed name, role or branch is not
    // applied here.
    sesi::penggunaAktif().setel(aktif->denganIzin(dariServer->izin));
}

} // namespace layanan
