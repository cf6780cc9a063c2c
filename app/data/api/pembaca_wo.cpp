/*
 * Turns the server's work-order JSON into the client's models, one reader per object, with the
 * larger readers calling the smaller ones. A page or list goes through woDariJson for each row,
 * which in turn reads the items, warranty, mechanic and times. The readers keep no state between
 * calls. Failures travel as GalatBaca out of the outermost reader, so one bad row fails the whole
 * page or list. Optional members fall back to none or a default instead.
 */
#include "data/api/pembaca_wo.h"

#include "data/ragu/waktu_klien.h"
#include "utils/format.h"
#include "utils/json_baca.h"

#include <QRegularExpression>

namespace wo_api {

namespace {

using namespace json_baca;

// A date-time member; missing or null gives now.
QDateTime waktuAtauSekarang(const QJsonObject &o, const char *kunci) {
    // Only an absent time falls back to the clock. A text that is present but does not parse
    // throws below, so a garbled check-in time is not passed off as the current moment.
    const std::optional<QString> teks = teksOpsional(o, kunci);
    if (!teks)
        return waktu_klien::sekarang();
    const std::optional<QDateTime> waktu = waktuLokal(*teks);
    if (!waktu)
        throw GalatBaca(
            QStringLiteral("anggota \"%1\" bukan waktu ISO 8601").arg(QLatin1String(kunci)));
    return *waktu;
}

// Only the exact text "jasa" makes a service; any other type, or none, is a part. The package
// reader has the opposite default, so the two are not interchangeable.
ItemWo itemDariJson(const QJsonObject &o) {
    return {
        .nama = teks(o, "name"),
        .jenis = o.value(u"type") == QJsonValue(QStringLiteral("jasa")) ? JenisItem::jasa
                                                                        : JenisItem::part,
        .qty = angka(o, "qty"),
        .harga = bulatPotong(o, "price"),
        .selesai = benar(o, "done"),
        .id = bulatPotong(o, "id"),
        .diskon = bulatPotongAtau(o, "discount"),
        .idKatalog = bulatPotongOpsional(o, "catalog_id"),
        .tipeDiskon = teksOpsional(o, "discount_type"),
        .nilaiDiskon = angkaAtau(o, "discount_value"),
        .paketId = bulatPotongOpsional(o, "package_id"),
    };
}

KlaimGaransi garansiDariJson(const QJsonObject &o) {
    // Read before the finished flag is looked at, so a mistyped amount fails for an open claim
    // too. The amount is then kept only for a finished claim: 50000 with finished false gives
    // none.
    const std::optional<qint64> beban = bulatPotongAtau(o, "expense_amount");
    return {
        .referensi = teksOpsional(o, "reference"),
        .alasan = teksAtau(o, "reason", QStringLiteral("-")),
        .beban = benar(o, "finished") ? beban : std::nullopt,
    };
}

// A text member that is none when blank, else as sent (untrimmed).
std::optional<QString> teksTakKosong(const QJsonObject &o, const char *kunci) {
    std::optional<QString> t = teksOpsional(o, kunci);
    return t && !t->trimmed().isEmpty() ? t : std::nullopt;
}

// An absent mechanic and a mechanic without a name both give none.
std::optional<QString> namaMekanik(const QJsonObject &o) {
    const std::optional<QJsonObject> mekanik = objekOpsional(o, "mechanic");
    return mekanik ? teksOpsional(*mekanik, "name") : std::nullopt;
}

// A reason that was sent is kept at any stage. The default text is filled in only for "hold",
// compared with the server's raw code and not the mapped stage.
std::optional<QString> alasanTunda(const QJsonObject &o, const QString &kodeTahap) {
    const std::optional<QString> alasan = teksOpsional(o, "hold_reason");
    if (!alasan && kodeTahap == u"hold")
        return QStringLiteral("Menunggu part");
    return alasan;
}

} // namespace

QStringList daftarTeks(const QJsonObject &o, const char *kunci) {
    QStringList hasil;
    for (const QJsonValue &v : daftarAtauKosong(o, kunci))
        hasil.append(teksBentuk(v));
    return hasil;
}

// A text with a zone is shifted to the client's: "2025-08-05T02:07:00Z" becomes 09:07 on a machine
// at UTC+7.
std::optional<QDateTime> waktuLokal(const QString &iso) {
    const QDateTime waktu = QDateTime::fromString(iso, Qt::ISODateWithMs);
    return waktu.isValid() ? std::optional<QDateTime>(waktu.toLocalTime()) : std::nullopt;
}

TahapWo tahapDariServer(const QString &kode) {
    return work_order::tahapDariKode(kode);
}

// Does not throw on a wrong type, unlike the required members, so an odd eta cannot fail the work
// order.
std::optional<QString> targetDariJson(const QJsonValue &v) {
    if (!v.isString())
        return std::nullopt;
    const QString teks = v.toString().trimmed();
    if (teks.isEmpty())
        return std::nullopt;
    static const QRegularExpression tanggalDepan(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}"));
    const std::optional<QDateTime> waktu = waktuLokal(teks);
    // Both tests must hold before the text is reformatted. "besok sore" does not parse, and
    // neither does "2025-08-05 kira-kira" despite its leading date, so both are shown as typed.
    if (waktu && tanggalDepan.match(teks).hasMatch())
        return format::tanggalWaktuWeb(*waktu);
    return teks;
}

WorkOrder woDariJson(const QJsonObject &o) {
    // Read once and used twice: for the stage itself and for the default hold reason.
    const QString kodeTahap = teks(o, "stage");
    QList<ItemWo> items;
    for (const QJsonValue &v : daftarAtauKosong(o, "items"))
        items.append(itemDariJson(objek(v, "item")));
    const std::optional<QJsonObject> garansi = objekOpsional(o, "warranty");
    // A blank complaint becomes "-", whereas a blank internal note becomes none.
    return {
        .kode = teks(o, "code"),
        .plat = teksAtau(o, "plate"),
        .kendaraan = teksAtau(o, "vehicle"),
        .pelanggan = teksAtau(o, "customer"),
        .keluhan = teksTakKosong(o, "complaint").value_or(QStringLiteral("-")),
        .tahap = tahapDariServer(kodeTahap),
        .mekanik = namaMekanik(o),
        .bay = teksOpsional(o, "bay"),
        .waktuMasuk = waktuAtauSekarang(o, "checked_in_at"),
        .items = items,
        .catatan = alasanTunda(o, kodeTahap),
        .gejala = daftarTeks(o, "symptoms"),
        .catatanInternal = teksTakKosong(o, "internal_note"),
        .garansi = garansi ? std::optional<KlaimGaransi>(garansiDariJson(*garansi)) : std::nullopt,
        .id = bulatPotong(o, "id"),
        .idPelanggan = bulatPotongOpsional(o, "customer_id"),
        .tierPelanggan = teksOpsional(o, "customer_tier"),
        .diskonPersenPelanggan = bulatPotongAtau(o, "customer_discount_percent"),
        .teleponPelanggan = teksOpsional(o, "customer_phone"),
        .warnaKendaraan = teksOpsional(o, "vehicle_color"),
        .odometer = bulatPotongOpsional(o, "odometer"),
        .target = targetDariJson(o.value(u"eta")),
        .dibuatOleh = teksOpsional(o, "created_by"),
        .jenisKendaraan = teksOpsional(o, "vehicle_kind"),
    };
}

QList<WorkOrder> daftarWoDariJson(const QJsonValue &data) {
    return daftarObjek<WorkOrder>(data, "daftar work order", "work order", woDariJson);
}

CatatanWo catatanDariJson(const QJsonObject &o) {
    return {
        .teks = teksAtau(o, "text"),
        .oleh = teksAtau(o, "by", QStringLiteral("-")),
        .waktu = waktuAtauSekarang(o, "at"),
    };
}

QMap<TahapWo, qint64> hitunganDariJson(const QJsonObject &jumlah) {
    QMap<TahapWo, qint64> hasil;
    // Every open stage gets an entry even when the server leaves its count out, so lookups for
    // these four always find one. Other keys in the reply are ignored. The temporary byte array
    // lives until the insert ends; storing its constData pointer first would leave it dangling.
    for (const TahapWo t :
         {TahapWo::antre, TahapWo::dikerjakan, TahapWo::menungguPart, TahapWo::siapBayar})
        hasil.insert(t, bulatPotongAtau(jumlah, work_order::kodeTahap(t).toUtf8().constData()));
    return hasil;
}

HalamanWo halamanDariJson(const QJsonObject &o) {
    HalamanWo halaman;
    // The rows member is required, while missing counts are read as an empty object and still
    // yield all four stages.
    for (const QJsonValue &v : daftar(o.value(u"rows"), "rows"))
        halaman.rows.append(woDariJson(objek(v, "baris rows")));
    halaman.total = bulatPotongAtau(o, "total");
    halaman.hitungan = hitunganDariJson(objekOpsional(o, "counts").value_or(QJsonObject()));
    return halaman;
}

} // namespace wo_api
