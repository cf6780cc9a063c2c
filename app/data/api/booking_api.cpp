/*
 * Reads and writes workshop bookings, against the server when there is an API client and otherwise
 * against sample data kept in memory. bookingRepo picks between the two implementations of
 * BookingRepo, and the actions further down work through it alone. Creating a booking goes through
 * a guard with a journal, so that a write whose reply was lost can be looked up again by its
 * content. Reschedules and status changes are followed by a function that reads the booking back
 * and tells whether the wanted state is there. Schedules are compared only after being brought to
 * one written form, so a difference in notation is not taken for a change.
 */
#include "data/api/booking_api.h"

#include "data/api/wo_api.h"
#include "data/keadaan/wo_state.h"
#include "data/ragu/waktu_klien.h"
#include "services/api_klien.h"
#include "services/layanan.h"
#include "utils/json_baca.h"
#include "utils/json_tulis.h"
#include "utils/kueri.h"
#include "utils/plat.h"

#include <QJsonArray>
#include <QRegularExpression>
#include <QStringList>
#include <algorithm>
#include <stdexcept>

using namespace json_baca;

// ---- StatusBooking -----------------------------------------------------------------------

StatusBooking StatusBooking::dariKode(const std::optional<QString> &kode) {
    // Compares against kode() for each value, so the codes stand in one place for both directions.
    // The match is exact, and a missing or unknown code counts as scheduled.
    for (const Nilai n : {terjadwal, selesai, batal, tidakHadir})
        if (kode && *kode == StatusBooking(n).kode())
            return n;
    return terjadwal;
}

QString StatusBooking::kode() const {
    switch (nilai_) {
    case selesai:
        return QStringLiteral("done");
    case batal:
        return QStringLiteral("cancelled");
    case tidakHadir:
        return QStringLiteral("no_show");
    case terjadwal:
        break;
    }
    return QStringLiteral("scheduled");
}

QString StatusBooking::label() const {
    switch (nilai_) {
    case selesai:
        return QStringLiteral("Selesai");
    case batal:
        return QStringLiteral("Dibatalkan");
    case tidakHadir:
        return QStringLiteral("Tidak hadir");
    case terjadwal:
        break;
    }
    return QStringLiteral("Terjadwal");
}

// The action words end the address that BookingApi::ubahStatus posts to, and two differ from the
// status codes: "cancel" beside "cancelled", "no-show" beside "no_show". Scheduled has none,
// because no action leads back to it.
std::optional<QString> StatusBooking::kataAksi() const {
    switch (nilai_) {
    case selesai:
        return QStringLiteral("done");
    case batal:
        return QStringLiteral("cancel");
    case tidakHadir:
        return QStringLiteral("no-show");
    case terjadwal:
        break;
    }
    return std::nullopt;
}

// ---- Reading and writing ---------------------------------------------------------------------

namespace {

// A part of the vehicle text: a text that says something ("-" says nothing).
std::optional<QString> bagianKendaraan(const QJsonObject &o, const char *kunci) {
    const QJsonValue v = o.value(QLatin1String(kunci));
    if (!v.isString() || v.toString().isEmpty() || v.toString() == QLatin1String("-"))
        return std::nullopt;
    return v.toString();
}

// Empty parts are dropped before joining, so a missing brand leaves no leading space: "" and
// "Lumen" give "Lumen".
QString gabung(const QStringList &bagian) {
    QStringList isi;
    for (const QString &b : bagian)
        if (!b.isEmpty())
            isi.append(b);
    return isi.join(QLatin1Char(' '));
}

QString teksKendaraan(const QJsonObject &o) {
    const QJsonObject k = objekOpsional(o, "vehicle").value_or(QJsonObject());
    return gabung({bagianKendaraan(k, "brand").value_or(QString()),
                   bagianKendaraan(k, "model").value_or(QString())});
}

KpiBooking kpiDariJson(const QJsonObject &o) {
    // When there is no kpi object an empty one takes its place, so the rows of the page can still
    // be read.
    const QJsonObject k = objekOpsional(o, "kpi").value_or(QJsonObject());
    return {.total = bulatPotongAtau(k, "total"),
            .terjadwal = bulatPotongAtau(k, "scheduled"),
            .selesai = bulatPotongAtau(k, "done"),
            .tidakHadir = bulatPotongAtau(k, "no_show")};
}

// A day written exactly as year-month-day ("2025-08-05"). Qt's ISO reading takes the
// first ten characters and lets "2025/08/05", "2025-08-05x" and a date-time through;
// a booking whose day is written otherwise is unreadable, not a guess.
QDate hariIso(const QJsonObject &o, const char *kunci) {
    static const QRegularExpression bentuk(
        QRegularExpression::anchoredPattern(QStringLiteral("[0-9]{4}-[0-9]{2}-[0-9]{2}")));
    const QString t = teks(o, kunci);
    // The pattern checks only the shape. "2025-02-30" passes it but is no calendar day, so the
    // date comes out invalid and is refused below like a wrongly written one.
    const QDate hari = bentuk.match(t).hasMatch() ? QDate::fromString(t, Qt::ISODate) : QDate();
    if (!hari.isValid())
        throw GalatBaca(QStringLiteral("%1 bukan tanggal: %2").arg(QLatin1String(kunci), t));
    return hari;
}

} // namespace

// An unreadable day fails the whole booking with GalatBaca, while an unknown status becomes
// scheduled and a missing customer leaves name and phone to their fallbacks.
Booking Booking::dariJson(const QJsonObject &o) {
    const QJsonObject pelanggan = objekOpsional(o, "customer").value_or(QJsonObject());
    return {.id = bulatPotong(o, "id"),
            .kode = teks(o, "code"),
            .tanggal = hariIso(o, "date"),
            .jam = teksOpsional(o, "time"),
            .status = StatusBooking::dariKode(teksOpsional(o, "status")),
            .plat = teksAtau(o, "plate"),
            .kendaraan = teksKendaraan(o),
            .namaPelanggan = teksAtau(pelanggan, "name"),
            .telepon = teksAtau(pelanggan, "phone"),
            .keluhan = teksAtau(o, "complaint"),
            .catatan = teksAtau(o, "note")};
}

json_tulis::Objek FormBooking::keJson() const {
    json_tulis::Objek o{{"date", booking_api::tgl(tanggal)}};
    // A booking without an hour leaves the key out altogether, unlike BookingApi::ubahJadwal,
    // which sends an empty text for it.
    if (jam)
        o.tambah("time", *jam);
    o.tambah("complaint", keluhan.trimmed()).tambah("note", catatan.trimmed());
    // A chosen vehicle is sent by its id alone. The plate, vehicle and customer fields of the form
    // are then ignored, even when they are filled in.
    if (idKendaraan)
        return o.tambah("vehicle_id", *idKendaraan);
    json_tulis::Objek kendaraan{{"plate", plat.trimmed()},
                                {"kind", kasir::kodeUnit(jenis)},
                                {"brand", merek.trimmed()},
                                {"model", model.trimmed()}};
    if (tahun)
        kendaraan.tambah("year", *tahun);
    json_tulis::Objek pelanggan{{"name", namaPelanggan.trimmed()}, {"phone", telepon.trimmed()}};
    if (idTier)
        pelanggan.tambah("tier_id", *idTier);
    return o.tambah("vehicle", kendaraan).tambah("customer", pelanggan);
}

namespace booking_api {

// Month and day are padded to two digits, so 5 August 2025 gives "2025-08-05", the shape hariIso
// demands when the journal is read back.
QString tgl(const QDate &hari) {
    return QStringLiteral("%1-%2-%3")
        .arg(hari.year())
        .arg(hari.month(), 2, 10, QLatin1Char('0'))
        .arg(hari.day(), 2, 10, QLatin1Char('0'));
}

namespace {

// ---- The server ----------------------------------------------------------------------------

QCoro::Task<HalamanBooking> daftarApi(ApiKlien &klien, QString jalur) {
    // The path is taken by value because the coroutine may still need it after the caller's text
    // is gone. The client is only referred to and must outlive the task. The same holds for the
    // other request coroutines here.
    const QJsonObject data = objek(co_await klien.ambil(jalur), "data");
    co_return HalamanBooking{.halaman = HalamanMaster<Booking>::dariJson(data, &Booking::dariJson),
                             .kpi = kpiDariJson(data)};
}

// Only the code is read from the reply, which is why kirimBaru fills in the rest of the booking
// from the form.
QCoro::Task<QString> buatApi(ApiKlien &klien, json_tulis::Objek badan) {
    const QJsonValue data = co_await klien.ambil(QStringLiteral("/bookings"), "POST", badan);
    co_return teks(objek(data, "data"), "code");
}

QCoro::Task<void> kirimApi(ApiKlien &klien, QString jalur, QByteArray metode,
                           BadanPermintaan badan) {
    co_await klien.ambil(jalur, metode, badan);
}

QCoro::Task<void> tolakKeTerjadwal() {
    throw std::invalid_argument("Tidak ada aksi ke terjadwal");
    // Never reached, but it makes this function a coroutine. Without it the exception would hit
    // the caller at the call itself instead of arriving through the awaited task.
    co_return;
}

QCoro::Task<QList<BentrokJam>> cekJamApi(ApiKlien &klien, QString jalur) {
    const QJsonObject data = objek(co_await klien.ambil(jalur), "data");
    QList<BentrokJam> hasil;
    for (const QJsonValue &baris : daftarAtauKosong(data, "rows")) {
        const QJsonValue plat = objek(baris, "baris rows").value(u"plate");
        // A row without a plate still gives an entry, with an empty text, so the clash itself is
        // not lost.
        hasil.append({.plat = kosong(plat) ? QString() : teksBentuk(plat)});
    }
    co_return hasil;
}

// Holds no state but the reference to the client. Its methods work out path and body at once and
// hand them to the free coroutines above, so a running request does not need this object any more,
// only the client.
class BookingApi : public BookingRepo {
public:
    explicit BookingApi(ApiKlien &klien)
        : klien_(klien) {}

    QCoro::Task<HalamanBooking> daftar(std::optional<QDate> dari, int halaman, QString cari,
                                       std::optional<QDate> sampai,
                                       std::optional<StatusBooking> status,
                                       int ukuranHalaman) override {
        // Filters that are not set are left out of the query, and a search of nothing but spaces
        // counts as not set. Page and page size are sent with every request.
        kueri::Kueri q;
        if (const QString t = cari.trimmed(); !t.isEmpty())
            q.tambah(QStringLiteral("q"), t);
        if (status)
            q.tambah(QStringLiteral("status"), status->kode());
        if (dari)
            q.tambah(QStringLiteral("date_from"), tgl(*dari));
        if (sampai)
            q.tambah(QStringLiteral("date_to"), tgl(*sampai));
        q.tambah(QStringLiteral("page"), halaman).tambah(QStringLiteral("page_size"), ukuranHalaman);
        return daftarApi(klien_, q.untuk(QStringLiteral("/bookings")));
    }

    QCoro::Task<QString> buat(FormBooking form) override { return buatApi(klien_, form.keJson()); }

    QCoro::Task<void> ubahStatus(qint64 id, StatusBooking status) override {
        const std::optional<QString> kata = status.kataAksi();
        if (!kata)
            return tolakKeTerjadwal();
        return kirimApi(klien_, QStringLiteral("/bookings/%1/%2").arg(id).arg(*kata), "POST",
                        QJsonValue(QJsonObject()));
    }

    QCoro::Task<void> ubahJadwal(qint64 id, QString catatan, std::optional<QString> jam,
                                 QString keluhan, QDate tanggal) override {
        // All four values go out each time, so a caller changing one must pass the current state
        // of the others. The keys differ from those of a new booking ("booking_date" beside
        // "date"), and an empty time stands for no hour.
        const json_tulis::Objek badan{{"booking_date", tgl(tanggal)},
                                      {"booking_time", jam.value_or(QString())},
                                      {"complaint_text", keluhan.trimmed()},
                                      {"note", catatan.trimmed()}};
        return kirimApi(klien_, QStringLiteral("/bookings/%1").arg(id), "PUT", badan);
    }

    // The time goes in as written: its colon is part of the slot's name on the server.
    QCoro::Task<QList<BentrokJam>> cekJamSama(QDate tanggal, QString jam,
                                              std::optional<qint64> kecuali) override {
        QString jalur = QStringLiteral("/bookings/slot?date=%1&time=%2").arg(tgl(tanggal), jam);
        // Leaves one booking out of the check, so that a booking being moved does not clash with
        // itself.
        if (kecuali)
            jalur += QStringLiteral("&exclude_id=%1").arg(*kecuali);
        return cekJamApi(klien_, jalur);
    }

private:
    ApiKlien &klien_;
};

// ---- Design mode ---------------------------------------------------------------------------

QCoro::Task<HalamanBooking> siap(HalamanBooking h) {
    co_return h;
}
// This and its overloads wrap a value that is already there in a task, so the design mode methods
// can be awaited like real requests.
QCoro::Task<QString> siap(QString s) {
    co_return s;
}
QCoro::Task<QList<BentrokJam>> siap(QList<BentrokJam> b) {
    co_return b;
}
QCoro::Task<void> siap() {
    co_return;
}

QList<Booking> bookingContoh() {
    const QDate hariIni = waktu_klien::hariIni();
    const auto contoh = [](qint64 id, QDate hari, std::optional<QString> jam, StatusBooking status,
                           const char *plat, const char *kendaraan, const char *nama,
                           const char *telepon, const char *keluhan) {
        // The code is the id padded to four digits, 2 giving BKG-0002, except that id 4 is shown
        // as BKG-0000. BookingTiruan counts on from 4, so the first booking made there is
        // BKG-0005.
        return Booking{.id = id,
                       .kode = QStringLiteral("BKG-%1").arg(id == 4 ? 0 : id, 4, 10,
                                                            QLatin1Char('0')),
                       .tanggal = hari,
                       .jam = std::move(jam),
                       .status = status,
                       .plat = QString::fromUtf8(plat),
                       .kendaraan = QString::fromUtf8(kendaraan),
                       .namaPelanggan = QString::fromUtf8(nama),
                       .telepon = QString::fromUtf8(telepon),
                       .keluhan = QString::fromUtf8(keluhan)};
    };
    return {contoh(1, hariIni, QStringLiteral("09:00"), StatusBooking::terjadwal, "B 1874 KRV",
                   "Morvane Gemala 1.5 G", "Hendra Wijaya", "081234567801",
                   "Servis berkala 20.000 km"),
            contoh(2, hariIni, QStringLiteral("11:30"), StatusBooking::terjadwal, "D 4410 SNA",
                   "Zephra Lumen 150 ABS", "Rina Marlina", "085712345602",
                   "Ganti oli + tune up ringan"),
            contoh(3, hariIni.addDays(1), std::nullopt, StatusBooking::terjadwal, "B 2096 PLD",
                   "Solvika Paraya 1.2 X", "Agus Salim", "081398765403", "Keluhan bunyi kaki depan"),
            contoh(4, hariIni.addDays(-1), QStringLiteral("14:00"), StatusBooking::selesai,
                   "F 6132 WLN", "Ravika Sela 110 CW", "Dewi Lestari", "087812345604",
                   "Ganti kampas rem depan")};
}

// The search text must already be trimmed and in lower case, since only the booking's side is
// lowered here. Both end days are included, and an absent one leaves that side open. Plates are
// matched with their spaces: "b1874" does not find "B 1874 KRV".
bool cocok(const Booking &b, const QString &cari, const std::optional<QDate> &dari,
           const std::optional<QDate> &sampai) {
    const bool teksCocok = cari.isEmpty() || b.plat.toLower().contains(cari) ||
                           b.namaPelanggan.toLower().contains(cari);
    return teksCocok && (!dari || b.tanggal >= *dari) && (!sampai || b.tanggal <= *sampai);
}

class BookingTiruan : public BookingRepo {
public:
    // One instance serves the whole process. A new one on each call of bookingRepo would forget
    // the bookings made and changed so far.
    static const std::shared_ptr<BookingTiruan> &instans() {
        static const auto satu = std::make_shared<BookingTiruan>();
        return satu;
    }

    QCoro::Task<HalamanBooking> daftar(std::optional<QDate> dari, int halaman, QString cari,
                                       std::optional<QDate> sampai,
                                       std::optional<StatusBooking> status,
                                       int ukuranHalaman) override {
        const QString t = cari.trimmed().toLower();
        QList<Booking> cocokSemua;
        for (const Booking &b : data())
            if (cocok(b, t, dari, sampai))
                cocokSemua.append(b);
        // Sorted by day, then by hour as text. A booking without an hour compares as empty text
        // and so comes before the others of its day, and the stable sort keeps equal ones in list
        // order.
        std::stable_sort(cocokSemua.begin(), cocokSemua.end(), [](const Booking &a, const Booking &b) {
            return std::pair(a.tanggal, a.jam.value_or(QString())) <
                   std::pair(b.tanggal, b.jam.value_or(QString()));
        });
        // The counters are taken before the status filter, so they describe all bookings of the
        // search while rows and total follow the chosen status. Cancelled bookings count in the
        // total only.
        KpiBooking kpi{.total = cocokSemua.size()};
        QList<Booking> tersaring;
        for (const Booking &b : cocokSemua) {
            kpi.terjadwal += b.status == StatusBooking::terjadwal;
            kpi.selesai += b.status == StatusBooking::selesai;
            kpi.tidakHadir += b.status == StatusBooking::tidakHadir;
            if (!status || b.status == *status)
                tersaring.append(b);
        }
        // Page 3 at 25 rows skips 50, and page 0 or below is treated as the first. The product is
        // worked out in qsizetype so that it does not overflow int, and capping it at the list's
        // size makes a page past the end empty.
        const qsizetype lewati = qsizetype(std::max(halaman - 1, 0)) * ukuranHalaman;
        return siap(HalamanBooking{
            .halaman = {.rows = tersaring.mid(std::min(lewati, tersaring.size()), ukuranHalaman),
                        .total = tersaring.size(),
                        .ukuranHalaman = ukuranHalaman},
            .kpi = kpi});
    }

    QCoro::Task<QString> buat(FormBooking form) override {
        // The counter only goes up, so ids and codes do not repeat within the process.
        ++nomorTerakhir_;
        const QString kode = QStringLiteral("BKG-%1").arg(nomorTerakhir_, 4, 10, QLatin1Char('0'));
        data().append({.id = nomorTerakhir_,
                       .kode = kode,
                       .tanggal = form.tanggal,
                       .jam = form.jam,
                       .status = StatusBooking::terjadwal,
                       .plat = form.plat.isEmpty() ? QStringLiteral("(kendaraan terpilih)")
                                                   : form.plat,
                       .kendaraan = gabung({form.merek, form.model}),
                       .namaPelanggan = form.namaPelanggan,
                       .telepon = form.telepon,
                       .keluhan = form.keluhan,
                       .catatan = form.catatan});
        return siap(kode);
    }

    // An id that is not in the list is passed over silently. Unlike BookingApi, this also accepts
    // a change back to scheduled.
    QCoro::Task<void> ubahStatus(qint64 id, StatusBooking status) override {
        if (Booking *b = cari(id))
            b->status = status;
        return siap();
    }

    QCoro::Task<void> ubahJadwal(qint64 id, QString catatan, std::optional<QString> jam,
                                 QString keluhan, QDate tanggal) override {
        if (Booking *b = cari(id)) {
            b->tanggal = tanggal;
            b->jam = jam;
            b->keluhan = keluhan.trimmed();
            b->catatan = catatan.trimmed();
        }
        return siap();
    }

    QCoro::Task<QList<BentrokJam>> cekJamSama(QDate tanggal, QString jam,
                                              std::optional<qint64> kecuali) override {
        QList<BentrokJam> hasil;
        // Only scheduled bookings hold their slot. With no booking to leave out, the comparison
        // with the empty optional is true for each id, so nothing is skipped.
        for (const Booking &b : data())
            if (b.status == StatusBooking::terjadwal && b.id != kecuali && b.jam == jam &&
                b.tanggal == tanggal)
                hasil.append({.plat = b.plat});
        return siap(hasil);
    }

private:
    // Made on first use, so that "today" of the samples is the day the process first
    // shows them.
    QList<Booking> &data() {
        if (!data_)
            data_ = bookingContoh();
        return *data_;
    }

    // The list entry itself, replaced in place by a changed copy.
    Booking *cari(qint64 id) {
        // The pointer leads into the list and holds only until the list changes, for instance
        // through buat, so callers use it at once.
        for (Booking &b : data())
            if (b.id == id)
                return &b;
        return nullptr;
    }

    qint64 nomorTerakhir_ = 4;
    std::optional<QList<Booking>> data_;
};

} // namespace

// Chosen anew on each call, so the result follows whether there is an API client at that moment.
// The server variant refers to the client and must not be kept beyond its life.
std::shared_ptr<BookingRepo> bookingRepo() {
    if (ApiKlien *klien = layanan::api())
        return std::make_shared<BookingApi>(*klien);
    return BookingTiruan::instans();
}

// ---- writes whose reply may be lost ---------------------------------------------------------

namespace {

QCoro::Task<Booking> kirimBaru(FormBooking f) {
    const std::shared_ptr<BookingRepo> repo = bookingRepo();
    QCoro::Task<QString> buat = repo->buat(f);
    const QString kode = co_await std::move(buat);
    // Id and status keep their defaults because the reply brings only the code. Such a booking
    // cannot be looked up with muatBooking, which compares ids.
    co_return Booking{.kode = kode,
                      .tanggal = f.tanggal,
                      .jam = f.jam,
                      .plat = f.plat.trimmed(),
                      .keluhan = f.keluhan.trimmed(),
                      .catatan = f.catatan.trimmed()};
}

// Whether `b` holds what the new booking `f` sent: its vehicle, day, hour and texts.
bool isiSama(const Booking &b, const FormBooking &f) {
    // Plates are compared by their kunciPlat key rather than as typed. Complaint and note are
    // trimmed on the form's side because FormBooking::keJson sends them trimmed.
    return plat::kunciPlat(b.plat) == plat::kunciPlat(f.plat) && b.tanggal == f.tanggal &&
           b.jam == f.jam && b.keluhan == f.keluhan.trimmed() && b.catatan == f.catatan.trimmed();
}

// ---- the journal of writes in doubt

const QString jenisJurnal = QStringLiteral("booking");

using json_tulis::atauNull;

// The form whole, as typed: what it sends, and a chosen vehicle's texts to show it again.
QJsonObject formKeJurnal(const FormBooking &f) {
    // The keys must match those in formDariJurnal. Renaming one in both places still leaves
    // entries written earlier under the old name. The texts stay untrimmed so that the form can be
    // shown again as it was typed.
    return {{"date", tgl(f.tanggal)},
            {"time", atauNull(f.jam)},
            {"complaint", f.keluhan},
            {"note", f.catatan},
            {"vehicle_id", atauNull(f.idKendaraan)},
            {"plate", f.plat},
            {"kind", kasir::kodeUnit(f.jenis)},
            {"brand", f.merek},
            {"model", f.model},
            {"year", atauNull(f.tahun)},
            {"customer_name", f.namaPelanggan},
            {"phone", f.telepon},
            {"tier_id", atauNull(f.idTier)}};
}

std::optional<FormBooking> formDariJurnal(const QJsonObject &o) {
    // Reading stops at the first bad field, such as a day hariIso refuses, so a damaged entry
    // gives no form rather than a half-filled one.
    return bacaAtauKosong([&] {
        return FormBooking{.tanggal = hariIso(o, "date"),
                           .jam = teksOpsional(o, "time"),
                           .keluhan = teks(o, "complaint"),
                           .catatan = teks(o, "note"),
                           .idKendaraan = bulatPotongOpsional(o, "vehicle_id"),
                           .plat = teks(o, "plate"),
                           .jenis = kasir::unitDariKode(teks(o, "kind")),
                           .merek = teks(o, "brand"),
                           .model = teks(o, "model"),
                           .tahun = bulatPotongOpsional(o, "year"),
                           .namaPelanggan = teks(o, "customer_name"),
                           .telepon = teks(o, "phone"),
                           .idTier = bulatPotongOpsional(o, "tier_id")};
    });
}

// Gives a line such as "Booking B 1874 KRV · 05/08 09:00", ending after the day when there is no
// hour.
QString ringkasForm(const FormBooking &f) {
    QString kapan = f.tanggal.toString(QStringLiteral("dd/MM"));
    if (f.jam)
        kapan += QLatin1Char(' ') + *f.jam;
    return QStringLiteral("Booking ") + f.plat.trimmed() + QStringLiteral(" \u00b7 ") + kapan;
}

// Runs while the program's static objects are set up, solely for its effect of registering this
// kind of entry. jenisJurnal must stay defined above it, as objects in one source file are
// initialized in order. The guard itself is made only when the handler is called.
[[maybe_unused]] const bool terdaftar =
    jurnal_ragu::daftarkan(jenisJurnal, [] { return penjagaBaru().selesaikanTertunda(); });

// "9:5", "09:05" and "09:05:00" alike; an empty hour is none.
std::optional<QString> jamRapi(const std::optional<QString> &jam) {
    const QStringList bagian = jam.value_or(QString()).split(QLatin1Char(':'));
    // Without a colon there is nothing to split, so such an hour is passed on as it came.
    // Otherwise only the first two parts are used, which drops any seconds.
    if (!jam || jam->trimmed().isEmpty() || bagian.size() < 2)
        return jam && !jam->trimmed().isEmpty() ? jam : std::nullopt;
    return QStringLiteral("%1:%2")
        .arg(bagian.at(0).trimmed().toInt(), 2, 10, QLatin1Char('0'))
        .arg(bagian.at(1).trimmed().toInt(), 2, 10, QLatin1Char('0'));
}

// Gives the form in which schedules are compared. Both sides of a comparison have to pass through
// it, or "9:5" and "09:05" would count as different hours.
JadwalBooking rapikan(JadwalBooking j) {
    j.jam = jamRapi(j.jam);
    j.keluhan = j.keluhan.trimmed();
    j.catatan = j.catatan.trimmed();
    return j;
}

QString teksJam(const std::optional<QString> &jam) {
    return jam.value_or(QStringLiteral("tanpa jam"));
}

QString kutip(const QString &teks) {
    return teks.isEmpty() ? QStringLiteral("kosong")
                          : QStringLiteral("\u201c") + teks + QStringLiteral("\u201d");
}

// "tanggal 05/08/2026 diganti 06/08/2026, keluhan diubah": from `dulu` to `kini`.
QStringList perubahanJadwal(const JadwalBooking &dulu, const JadwalBooking &kini) {
    // Expects schedules that went through rapikan and gives an empty list when they are equal. For
    // complaint and note it says only that they changed, and teksJadwalDiubah adds their current
    // text.
    const QString format = QStringLiteral("dd/MM/yyyy");
    QStringList bagian;
    if (dulu.tanggal != kini.tanggal)
        bagian << QStringLiteral("tanggal ") + dulu.tanggal.toString(format) +
                      QStringLiteral(" diganti ") + kini.tanggal.toString(format);
    if (dulu.jam != kini.jam)
        bagian << QStringLiteral("jam ") + teksJam(dulu.jam) + QStringLiteral(" diganti ") +
                      teksJam(kini.jam);
    if (dulu.keluhan != kini.keluhan)
        bagian << QStringLiteral("keluhan diubah");
    if (dulu.catatan != kini.catatan)
        bagian << QStringLiteral("catatan diubah");
    return bagian;
}

QString teksJadwalDiubah(const Booking &asal, const Booking &kini) {
    const JadwalBooking j = JadwalBooking::dari(kini);
    return asal.kode + QStringLiteral(" diubah di tempat lain: ") +
           perubahanJadwal(JadwalBooking::dari(asal), j).join(QStringLiteral(", ")) +
           QStringLiteral(". Di server sekarang: ") + j.tanggal.toString(QStringLiteral("dd/MM/yyyy")) +
           QLatin1Char(' ') + teksJam(j.jam) + QStringLiteral(" \u00b7 keluhan ") +
           kutip(j.keluhan) + QStringLiteral(" \u00b7 catatan ") + kutip(j.catatan) +
           QStringLiteral(". Jadwal ini belum dikirim; tekan Simpan Jadwal lagi untuk "
                          "menerapkannya.");
}

// The booking as it is now, read before a reschedule; refused when it is gone.
QCoro::Task<Booking> bacaSebelumUbah(Booking asal, bool ragu) {
    // With `ragu` set, an earlier attempt may already have reached the server. A failed read then
    // has to keep reporting an uncertain outcome, since a plain error would suggest that nothing
    // was changed. Without it the read's own error is passed on.
    std::optional<Booking> kini;
    try {
        QCoro::Task<std::optional<Booking>> muat = muatBooking(asal);
        kini = co_await std::move(muat);
    } catch (...) {
        // A doubt stays a doubt until the server could be read.
        if (ragu)
            throw kiriman::galatTakPasti(kiriman::teksBelumDiperiksa(kiriman::Tulis::simpan));
        throw;
    }
    // Here the read succeeded, so even an earlier doubt ends in a definite answer. It is thrown as
    // an ApiException with status 404, so callers can treat it like an error reply.
    if (!kini)
        throw ApiException(404, QStringLiteral("booking_not_found"),
                           QStringLiteral("Booking ") + asal.kode +
                               QStringLiteral(" tidak ditemukan lagi di server; mungkin sudah "
                                              "dihapus di tempat lain."));
    co_return Booking(*kini);
}

// A work order of `b`'s vehicle, neither finished nor cancelled: the vehicle is still in
// the workshop on it.
bool woTerbukaUntuk(const WorkOrder &wo, const Booking &b) {
    // The plates are compared by key because the search that supplies the work orders goes by text
    // and may bring in other vehicles.
    return wo.tahap != TahapWo::selesai && wo.tahap != TahapWo::dibatalkan &&
           plat::kunciPlat(wo.plat) == plat::kunciPlat(b.plat);
}

} // namespace

// Joins sending, looking up and the journal into a guard. Each call makes a new one from the same
// parts, which lets the handler registered in terdaftar make its own.
PenjagaBaru penjagaBaru() {
    return PenjagaBaru(&kirimBaru, &periksaBaru, {}, jurnalBaru());
}

kiriman::Jurnal<FormBooking, Booking> jurnalBaru() {
    return {jenisJurnal, &formKeJurnal, &formDariJurnal, &ringkasForm,
            [](const Booking &b) { return b.kode; }};
}

// Looks for the booking of an attempt whose outcome is unknown, among the first 25 scheduled ones
// of its day that match its plate. A hit is only "mungkin", since an equal booking may have been
// made separately. A failed search throws and so is not mistaken for "tidakAda".
QCoro::Task<kiriman::HasilPeriksa<Booking>> periksaBaru(kiriman::Percobaan<FormBooking> p,
                                                        FormBooking) {
    const FormBooking &f = p.isi;
    const std::shared_ptr<BookingRepo> repo = bookingRepo();
    QCoro::Task<HalamanBooking> daftar =
        repo->daftar(f.tanggal, 1, f.plat, f.tanggal, StatusBooking::terjadwal, 25);
    const HalamanBooking h = co_await std::move(daftar);
    for (const Booking &b : h.halaman.rows)
        if (isiSama(b, f))
            co_return kiriman::HasilPeriksa<Booking>::mungkin(b);
    co_return kiriman::HasilPeriksa<Booking>::tidakAda();
}

// Finds the current state of a booking by going through the list, as the calls used here offer no
// reading by id. The plate narrows the search, while day and status are left open because they are
// what may have changed. None means that the id did not turn up.
QCoro::Task<std::optional<Booking>> muatBooking(Booking b) {
    const std::shared_ptr<BookingRepo> repo = bookingRepo();
    constexpr int ukuran = 50;
    // Bounded: a server whose total does not end the pages ends them here.
    for (int halaman = 1; halaman <= 20; ++halaman) {
        QCoro::Task<HalamanBooking> daftar =
            repo->daftar(std::nullopt, halaman, b.plat, std::nullopt, std::nullopt, ukuran);
        const HalamanBooking h = co_await std::move(daftar);
        for (const Booking &ada : h.halaman.rows)
            if (ada.id == b.id)
                co_return ada;
        // Stops after the page that reaches the total: with 120 bookings, page 3 covers 150 and is
        // the last. An empty page ends the search too, whatever total was given. The loop's own
        // limit allows 20 pages of 50, or 1000 bookings.
        if (h.halaman.rows.isEmpty() || qint64(halaman) * ukuran >= h.halaman.total)
            break;
    }
    co_return std::nullopt;
}

JadwalBooking JadwalBooking::dari(const Booking &b) {
    return rapikan({.tanggal = b.tanggal, .jam = b.jam, .keluhan = b.keluhan, .catatan = b.catatan});
}

// Merges field by field: what the user left as it was in `dulu` takes the server's present value,
// and what the user changed stays. If the hour was 09:00 and is now 10:00 on the server, an
// untouched 09:00 becomes 10:00, but a typed 11:00 remains. The comparison uses the tidied forms,
// while complaint and note are returned as typed.
JadwalBooking JadwalBooking::terapkan(const JadwalBooking &dulu, const JadwalBooking &isian,
                                     const JadwalBooking &kini) {
    const JadwalBooking d = rapikan(dulu);
    const JadwalBooking i = rapikan(isian);
    return {.tanggal = i.tanggal == d.tanggal ? kini.tanggal : i.tanggal,
            .jam = i.jam == d.jam ? kini.jam : i.jam,
            .keluhan = i.keluhan == d.keluhan ? kini.keluhan : isian.keluhan,
            .catatan = i.catatan == d.catatan ? kini.catatan : isian.catatan};
}

// Reschedules only if the booking still stands as the user saw it in `asal`. `ragu` holds the
// schedules of earlier attempts whose outcome is unknown. None as the result means the new
// schedule is in place; a JadwalDiubah means that nothing was sent and the user has to decide.
QCoro::Task<std::optional<JadwalDiubah>> aksiUbahJadwal(Booking asal, JadwalBooking baru,
                                                        QList<JadwalBooking> ragu) {
    baru = rapikan(std::move(baru));
    QCoro::Task<Booking> baca = bacaSebelumUbah(asal, !ragu.isEmpty());
    const Booking kini = co_await std::move(baca);
    const JadwalBooking ada = JadwalBooking::dari(kini);
    // Nothing needs sending when the server already has the wanted schedule, as after an earlier
    // attempt that arrived although its reply was lost.
    if (ada == baru)
        co_return std::nullopt;
    // A state equal to one of the user's own doubtful attempts is no foreign change. If `asal`
    // says 09:00 and the server 10:00, sending 11:00 is held back, unless 10:00 with the same day
    // and texts is among those attempts.
    const bool milikSendiri = std::any_of(
        ragu.cbegin(), ragu.cend(), [&](const JadwalBooking &j) { return ada == rapikan(j); });
    if (ada != JadwalBooking::dari(asal) && !milikSendiri)
        co_return JadwalDiubah{kini, teksJadwalDiubah(asal, kini)};
    const std::shared_ptr<BookingRepo> repo = bookingRepo();
    // The first function sends the change, and the second reads the booking again and tells
    // whether it now holds exactly the new schedule. `baru` was tidied at the start, so it can be
    // compared directly. Copying the shared pointer keeps the repo alive as long as the function
    // is held.
    QCoro::Task<void> ubah = kiriman::ubahLaluPastikan(
        [=] { return repo->ubahJadwal(kini.id, baru.catatan, baru.jam, baru.keluhan, baru.tanggal); },
        [=]() -> QCoro::Task<bool> {
            QCoro::Task<std::optional<Booking>> muat = muatBooking(kini);
            const std::optional<Booking> sesudah = co_await std::move(muat);
            co_return sesudah && JadwalBooking::dari(*sesudah) == baru;
        });
    co_await std::move(ubah);
    co_return std::nullopt;
}

// The check compares the status alone, so changes made elsewhere to the schedule do not matter.
// With an API client, a change to scheduled fails with the exception from tolakKeTerjadwal.
QCoro::Task<void> aksiUbahStatus(Booking b, StatusBooking status) {
    const std::shared_ptr<BookingRepo> repo = bookingRepo();
    QCoro::Task<void> ubah =
        kiriman::ubahLaluPastikan([=] { return repo->ubahStatus(b.id, status); },
                                  [=]() -> QCoro::Task<bool> {
                                      QCoro::Task<std::optional<Booking>> muat = muatBooking(b);
                                      const std::optional<Booking> kini = co_await std::move(muat);
                                      co_return kini && kini->status == status;
                                  });
    co_await std::move(ubah);
}

// Maps a booking's id to the code of the work order made for it while the booking is not yet known
// to be marked done. It lives in memory only and is gone when the process ends.
QHash<qint64, QString> &woBelumDitandai() {
    static QHash<qint64, QString> wo;
    return wo;
}

QCoro::Task<void> aksiSelesaiSekali(Booking b) {
    // Reads first, so that repeating the action sends nothing once the booking is done. When the
    // booking is not found, the change is still sent and any error comes from there.
    QCoro::Task<std::optional<Booking>> muat = muatBooking(b);
    const std::optional<Booking> kini = co_await std::move(muat);
    if (kini && kini->status == StatusBooking::selesai)
        co_return;
    QCoro::Task<void> ubah = aksiUbahStatus(b, StatusBooking::selesai);
    co_await std::move(ubah);
}

QCoro::Task<void> layaniBooking(Booking b, QString kodeWo) {
    // Entered before the first wait, so the link to the work order is already on record if marking
    // fails. A second call for the same booking replaces the code.
    woBelumDitandai().insert(b.id, kodeWo);
    try {
        QCoro::Task<void> tandai = aksiSelesaiSekali(b);
        co_await std::move(tandai);
    } catch (...) {
        // Any failure is swallowed and the task ends normally. The entry left in woBelumDitandai
        // is then the only sign that the booking was not marked.
        co_return;
    }
    woBelumDitandai().remove(b.id);
}

// Finds the open work order that entered last for the booking's vehicle. With an API client it
// looks at the first 25 hits for the plate, and in design mode at the shared list.
QCoro::Task<std::optional<WorkOrder>> woTerbuka(Booking b) {
    QList<WorkOrder> daftar;
    if (layanan::api()) {
        QCoro::Task<HalamanWo> halaman = wo_api::muatHalamanWo(1, b.plat, std::nullopt, 25);
        daftar = (co_await std::move(halaman)).rows;
    } else {
        daftar = wo_state::daftarWo().nilai();
    }
    std::optional<WorkOrder> terbaru;
    // The comparison is strict, so of two work orders with the same entry time the one earlier in
    // the list is kept.
    for (const WorkOrder &wo : std::as_const(daftar))
        if (woTerbukaUntuk(wo, b) && (!terbaru || wo.waktuMasuk > terbaru->waktuMasuk))
            terbaru = wo;
    co_return terbaru;
}

} // namespace booking_api
