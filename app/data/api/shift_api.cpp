#include "data/api/shift_api.h"

#include "data/api/sesi.h"
#include "data/api/wo_api.h"
#include "data/keadaan/shift_state.h"
#include "data/ragu/kiriman.h"
#include "data/ragu/ragu_proses.h"
#include "services/api_klien.h"
#include "services/layanan.h"
#include "utils/bulat.h"
#include "utils/format.h"
#include "utils/json_baca.h"
#include "utils/json_tulis.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>

namespace shift_api {

namespace {

using namespace json_baca;

const QString jalurShift = QStringLiteral("/cash-sessions");

// Orders the writes of overlapping loads into one holder. Each load draws a
// number when it starts and writes only when nothing newer has written; a
// close counts as newer than every load started before it.
class Urutan {
public:
    quint64 mulai() { return ++terakhir_; }
    // True, and the load's write claimed, when no newer load or close has written.
    bool klaim(quint64 nomor) {
        if (nomor <= ditulis_)
            return false;
        ditulis_ = nomor;
        return true;
    }
    void tutup() { ditulis_ = ++terakhir_; }

private:
    quint64 terakhir_ = 0;
    quint64 ditulis_ = 0;
};

Urutan &urutanAktif() {
    static Urutan u;
    return u;
}

Urutan &urutanRiwayat() {
    static Urutan u;
    return u;
}

// The API client's clock, so that "now" follows the same time as the requests.
QDateTime sekarang() {
    const ApiKlien *klien = layanan::api();
    return klien ? klien->sekarang() : QDateTime::currentDateTime();
}

QString namaKasirAktif() {
    const std::optional<Pengguna> &p = sesi::penggunaAktif().nilai();
    return p ? p->nama : QStringLiteral("-");
}

std::optional<QDateTime> waktuOpsional(const QJsonObject &o, const char *kunci) {
    const std::optional<QString> teks = teksOpsional(o, kunci);
    return teks ? wo_api::waktuLokal(*teks) : std::nullopt;
}

QDateTime waktuAtauSekarang(const QJsonObject &o, const char *kunci) {
    return waktuOpsional(o, kunci).value_or(sekarang());
}

qint64 rupiahWajib(const QJsonObject &o, const char *kunci) {
    return bulat::bulat(angka(o, kunci));
}

std::optional<qint64> rupiahOpsional(const QJsonObject &o, const char *kunci) {
    const std::optional<double> nilai = angkaOpsional(o, kunci);
    return nilai ? std::optional<qint64>(bulat::bulat(*nilai)) : std::nullopt;
}

QMap<MetodeBayar, qint64> perMetodeDariJson(const QJsonValue &v) {
    QMap<MetodeBayar, qint64> hasil;
    if (!v.isObject())
        return hasil;
    const QJsonObject o = v.toObject();
    for (const MetodeBayar m : {MetodeBayar::tunai, MetodeBayar::qris, MetodeBayar::kartu,
                                MetodeBayar::transfer, MetodeBayar::tempo}) {
        const QByteArray kunci = kasir::kodeMetode(m).toLatin1();
        if (const std::optional<qint64> nilai = rupiahOpsional(o, kunci.constData()))
            hasil.insert(m, *nilai);
    }
    return hasil;
}

ShiftKas shiftAktifDariJson(const QJsonObject &o) {
    return {
        .id = idApi(o, "id"),
        .kasir = namaKasirAktif(),
        .waktuBuka = waktuAtauSekarang(o, "opened_at"),
        .kasAwal = rupiahWajib(o, "opening_cash"),
    };
}

TotalShift totalDariJson(const QJsonObject &o) {
    return {
        .jumlahTransaksi = bulatPotong(o, "sale_count"),
        .perMetode = perMetodeDariJson(o.value(u"by_method")),
        .kasKeluar = rupiahWajib(o, "cash_out"),
        .kasRetur = rupiahWajib(o, "cash_return"),
        .kasAwal = rupiahWajib(o, "opening_cash"),
        .kasTransfer = rupiah(o, "cash_transfer"),
        .kasBon = rupiah(o, "cash_advance"),
        .kasUangMuka = rupiah(o, "cash_deposit"),
        .kasPiutang = rupiah(o, "cash_receivable"),
        .kasBebas = rupiah(o, "cash_free"),
    };
}

ShiftKas shiftTutupDariJson(const QJsonObject &o) {
    teksOpsional(o, "note"); // not kept, but a wrong type is still a bad reply
    return {
        .id = idApi(o, "id"),
        .kasir = QStringLiteral("-"),
        .waktuBuka = waktuAtauSekarang(o, "opened_at"),
        .kasAwal = rupiahWajib(o, "opening_cash"),
        .waktuTutup = waktuOpsional(o, "closed_at"),
        .kasAkhir = rupiahOpsional(o, "closing_cash"),
        .kasDiharapkan = rupiahOpsional(o, "expected_cash"),
        .selisih = rupiahOpsional(o, "difference"),
    };
}

// The open session and its totals, read whole before either is written: a new
// session beside the totals of an earlier one would close with a wrong
// expected cash.
struct ShiftTerbaca {
    std::optional<ShiftKas> shift;
    std::optional<TotalShift> total;
};

ShiftTerbaca shiftTerbacaDariJson(const QJsonValue &data) {
    if (kosong(data))
        return {};
    const QJsonObject o = objek(data, "shift aktif");
    return {shiftAktifDariJson(o), totalDariJson(o)};
}

QList<ShiftKas> riwayatDariJson(const QJsonValue &data) {
    QList<ShiftKas> hasil;
    for (const QJsonValue &v : daftar(objek(data, "riwayat shift").value(u"rows"), "rows"))
        hasil.append(shiftTutupDariJson(objek(v, "shift")));
    return hasil;
}

void catatTutup(const ShiftKas &ditutup) {
    urutanAktif().tutup();
    urutanRiwayat().tutup();
    QList<ShiftKas> riwayat{ditutup};
    riwayat.append(shift_state::riwayatShift().nilai());
    shift_state::riwayatShift().setel(riwayat);
    shift_state::shiftAktif().setel(std::nullopt);
    totalShiftAktif().setel(std::nullopt);
}

// A close whose reply was lost: what it was computed from and what it sent.
struct TutupRagu {
    ShiftKas aktif;
    TotalShift total;
    QString catatan;
    qint64 kasAkhir = 0;
    // The server no longer holds the session open: only the summary of the close is still
    // to be read from its closed sessions.
    bool tertutup = false;
};

enum class Langkah { buka, tutup };

QCoro::Task<void> periksaRagu(Langkah langkah);

// The opening and the close whose reply was lost, not yet settled; a close with what it was
// computed from (none for an opening).
ragu_proses::Simpanan<Langkah, std::optional<TutupRagu>> &raguShift() {
    static ragu_proses::Simpanan<Langkah, std::optional<TutupRagu>> ragu(
        QStringLiteral("shift"),
        [](Langkah langkah, const std::optional<TutupRagu> &t) -> std::optional<QString> {
            const QString tempat = QStringLiteral("Shift & Kas");
            if (langkah == Langkah::buka)
                return ragu_proses::teks(QStringLiteral("Pembukaan shift"), tempat);
            return ragu_proses::teks(QStringLiteral("Penutupan shift \u00b7 kas akhir ") +
                                         format::rupiah(t->kasAkhir),
                                     tempat);
        },
        periksaRagu);
    return ragu;
}

bool bukaRagu() {
    return raguShift().cari(Langkah::buka) != nullptr;
}

// shiftRagu as the doubts stand: every change of them goes through aturRagu and hapusRagu.
void segarkanRagu() {
    const std::optional<TutupRagu> *tutup = raguShift().cari(Langkah::tutup);
    shiftRagu().setel(bukaRagu() || (tutup && !(*tutup)->tertutup));
}

void aturRagu(Langkah langkah, std::optional<TutupRagu> tutup) {
    raguShift().setel(langkah, std::move(tutup));
    segarkanRagu();
}

void hapusRagu(Langkah langkah) {
    raguShift().hapus(langkah);
    segarkanRagu();
}

std::optional<TutupRagu> tutupRagu() {
    const std::optional<TutupRagu> *t = raguShift().cari(Langkah::tutup);
    return t ? *t : std::nullopt;
}

// The loads below fail rather than keep what was shown: a lost reply is settled only by
// what the server holds now.
QCoro::Task<void> bacaShiftAktif(ApiKlien &klien) {
    const quint64 nomor = urutanAktif().mulai();
    const ShiftTerbaca baca =
        shiftTerbacaDariJson(co_await klien.ambil(jalurShift + QStringLiteral("/current")));
    if (!urutanAktif().klaim(nomor))
        co_return;
    shift_state::shiftAktif().setel(baca.shift);
    totalShiftAktif().setel(baca.total);
}

QCoro::Task<void> bacaRiwayatShift(ApiKlien &klien) {
    const quint64 nomor = urutanRiwayat().mulai();
    const QList<ShiftKas> riwayat = riwayatDariJson(co_await klien.ambil(jalurShift));
    if (urutanRiwayat().klaim(nomor))
        shift_state::riwayatShift().setel(riwayat);
}

// Settles an opening whose reply was lost from the server's open session: true when one
// is open (the server allows one at a time, so it is the one the drawer answers to).
// Fails with galatTakPasti() while the server cannot be read, keeping the doubt.
QCoro::Task<bool> selesaikanBuka(ApiKlien &klien) {
    try {
        co_await bacaShiftAktif(klien);
    } catch (...) {
        throw kiriman::galatTakPasti();
    }
    hapusRagu(Langkah::buka);
    co_return shift_state::shiftAktif().nilai().has_value();
}

// Settles a close whose reply was lost from the server's sessions: none while the session
// is still open (nothing was closed: the close may be sent), else the session as closed.
// The summary is computed as a close that got its reply computes it, unless the server
// closed it with another count (at another desk): then it is the server's record. Fails
// with galatTakPasti() while the server cannot be read, keeping the doubt; a session closed
// but not yet among those the server lists keeps it too, for a later check to find the
// summary.
QCoro::Task<std::optional<ShiftKas>> selesaikanTutup(ApiKlien &klien) {
    TutupRagu ragu = *tutupRagu();
    try {
        co_await bacaShiftAktif(klien);
        const std::optional<ShiftKas> &aktif = shift_state::shiftAktif().nilai();
        if (aktif && aktif->id == ragu.aktif.id) {
            hapusRagu(Langkah::tutup);
            co_return std::nullopt;
        }
        ragu.tertutup = true;
        aturRagu(Langkah::tutup, ragu);
        co_await bacaRiwayatShift(klien);
    } catch (...) {
        throw kiriman::galatTakPasti();
    }
    // Loads started before these reads must not bring older figures back.
    urutanAktif().tutup();
    urutanRiwayat().tutup();
    for (const ShiftKas &s : shift_state::riwayatShift().nilai()) {
        if (s.id != ragu.aktif.id)
            continue;
        hapusRagu(Langkah::tutup);
        if (s.kasAkhir && *s.kasAkhir != ragu.kasAkhir)
            co_return s;
        co_return ragu.aktif.ditutup(ragu.catatan, ragu.kasAkhir, ragu.total.kasDiharapkan(),
                                     s.waktuTutup.value_or(sekarang()));
    }
    // Closed, yet not among the closed sessions the server lists: nothing to show but them.
    throw kiriman::galatTakPasti(kiriman::teksDimuatUlang);
}

// Settles the opening or the close in doubt as the next press of it would, sending nothing.
QCoro::Task<void> periksaRagu(Langkah langkah) {
    ApiKlien *klien = layanan::api();
    if (!klien)
        co_return;
    if (langkah == Langkah::buka) {
        QCoro::Task<bool> buka = selesaikanBuka(*klien);
        co_await std::move(buka);
    } else {
        QCoro::Task<std::optional<ShiftKas>> tutup = selesaikanTutup(*klien);
        // Settled away from the close's own press: its summary waits for the dialog.
        if (std::optional<ShiftKas> ditutup = co_await std::move(tutup))
            tutupTerselesaikan().setel(std::move(ditutup));
    }
}

} // namespace

Teramati<bool> &shiftRagu() {
    static Teramati<bool> ragu;
    return ragu;
}

Teramati<std::optional<ShiftKas>> &tutupTerselesaikan() {
    static Teramati<std::optional<ShiftKas>> ditutup;
    return ditutup;
}

Teramati<std::optional<TotalShift>> &totalShiftAktif() {
    static Teramati<std::optional<TotalShift>> nilai;
    return nilai;
}

QCoro::Task<void> muatShiftAktif() {
    ApiKlien *klien = layanan::api();
    if (!klien)
        co_return;
    try {
        co_await bacaShiftAktif(*klien);
    } catch (...) {
        // The figures shown stay until a load succeeds.
    }
}

QCoro::Task<void> muatRiwayatShift() {
    ApiKlien *klien = layanan::api();
    if (!klien)
        co_return;
    try {
        co_await bacaRiwayatShift(*klien);
    } catch (...) {
        // The list shown stays until a load succeeds.
    }
}

QCoro::Task<void> segarkanShift() {
    QCoro::Task<void> ragu = raguShift().periksa();
    co_await std::move(ragu);
    co_await muatShiftAktif();
    co_await muatRiwayatShift();
}

QCoro::Task<void> aksiBukaShift(qint64 kasAwal, QString namaKasir) {
    ApiKlien *klien = layanan::api();
    if (!klien) {
        shift_state::bukaShift(kasAwal, namaKasir);
        co_return;
    }
    // An opening whose reply was lost is settled before anything is sent again.
    if (bukaRagu()) {
        QCoro::Task<bool> selesai = selesaikanBuka(*klien);
        if (co_await std::move(selesai))
            co_return;
    }
    const QJsonValue badan(QJsonObject{{QStringLiteral("opening_cash"), kasAwal}});
    std::exception_ptr galat;
    try {
        co_await klien->ambil(jalurShift + QStringLiteral("/open"), "POST", badan);
    } catch (...) {
        galat = std::current_exception();
    }
    if (!galat) {
        co_await muatShiftAktif();
        co_return;
    }
    if (!kiriman::takPasti(galat))
        std::rethrow_exception(galat);
    aturRagu(Langkah::buka, std::nullopt);
    QCoro::Task<bool> selesai = selesaikanBuka(*klien);
    if (!co_await std::move(selesai))
        throw kiriman::galatTakPasti(kiriman::teksDimuatUlang);
}

QCoro::Task<std::optional<ShiftKas>> aksiTutupShift(QString catatan, qint64 kasAkhir) {
    ApiKlien *klien = layanan::api();
    if (!klien)
        co_return shift_state::tutupShift(catatan, kasAkhir);
    // A close whose reply was lost is settled before anything is sent again, unless
    // another session has been opened since: the doubtful one is closed by then.
    const std::optional<ShiftKas> &dipegang = shift_state::shiftAktif().nilai();
    if (tutupRagu() && dipegang && dipegang->id != tutupRagu()->aktif.id)
        hapusRagu(Langkah::tutup);
    if (tutupRagu()) {
        QCoro::Task<std::optional<ShiftKas>> selesai = selesaikanTutup(*klien);
        if (const std::optional<ShiftKas> ditutup = co_await std::move(selesai))
            co_return ditutup;
    }
    // The expected cash has to count everything up to the close, also the sales,
    // returns and expenses of other desks since the figures on screen were loaded. A
    // reload that fails keeps the figures last loaded: refusing would leave a drawer
    // that cannot be closed while the server's figures cannot be read. A reply that no
    // session is open empties the holders, so nothing is posted then.
    co_await muatShiftAktif();
    // What the close is computed from: later loads may change the holders meanwhile.
    const std::optional<ShiftKas> aktif = shift_state::shiftAktif().nilai();
    const std::optional<TotalShift> total = totalShiftAktif().nilai();
    if (!aktif || !total)
        throw ApiException(0, QStringLiteral("shift_belum_termuat"),
                           QStringLiteral("Data shift belum termuat. Coba lagi sebentar lagi."));
    json_tulis::Objek badan{{"closing_cash", kasAkhir}};
    if (!catatan.trimmed().isEmpty())
        badan.tambah("note", catatan);
    std::exception_ptr galat;
    try {
        co_await klien->ambil(jalurShift + QStringLiteral("/close"), "POST", badan);
    } catch (...) {
        galat = std::current_exception();
    }
    if (galat) {
        if (!kiriman::takPasti(galat))
            std::rethrow_exception(galat);
        aturRagu(Langkah::tutup, TutupRagu{*aktif, *total, catatan, kasAkhir});
        QCoro::Task<std::optional<ShiftKas>> selesai = selesaikanTutup(*klien);
        if (const std::optional<ShiftKas> ditutup = co_await std::move(selesai))
            co_return ditutup;
        throw kiriman::galatTakPasti(kiriman::teksDimuatUlang);
    }
    const ShiftKas ditutup = aktif->ditutup(catatan, kasAkhir, total->kasDiharapkan(), sekarang());
    catatTutup(ditutup);
    co_return std::optional<ShiftKas>(ditutup);
}

} // namespace shift_api
