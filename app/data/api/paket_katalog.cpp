/*
 * Fetches package lists and package details from one of two sources, picked at each call by
 * whether layanan::api() returns a client. With a client, cariPaket and muatDetailPaket build a
 * query, await the reply and pass it to the JSON readers, which take over the server's split.
 * Without one, the sample packages go through isiTiruan, which looks up prices by name, and then
 * uraikanPaket, which spreads the package price over the components. The server finds a package by
 * id and the samples by kode, so a list entry must keep whichever one its source gave it.
 */
#include "data/api/paket_katalog.h"

#include "data/contoh/mock_kasir.h"
#include "services/api_klien.h"
#include "services/layanan.h"
#include "utils/bulat.h"
#include "utils/json_baca.h"
#include "utils/kueri.h"

#include <algorithm>

namespace {

// Units that can still be sold. Reserved units below 0 mean nothing and count as
// none, which also keeps the difference within range.
qint64 sisaStok(qint64 stok, qint64 dipesan) {
    dipesan = std::max<qint64>(dipesan, 0);
    // Over-reserved stock ends at 0 instead of going negative: 10 with 3 reserved gives 7, 3 with
    // 5 reserved gives 0.
    return stok > dipesan ? stok - dipesan : 0;
}

// Without a stock figure the result is none, not 0, so "unknown" stays distinct from "sold out". A
// missing reservation counts as 0.
std::optional<qint64> stokDariJson(const QJsonObject &o) {
    const std::optional<qint64> stok = json_baca::bulatPotongOpsional(o, "stock");
    if (!stok)
        return std::nullopt;
    return sisaStok(*stok, json_baca::bulatPotongAtau(o, "reserved", 0));
}

// Everything but "part" is a service here, unlike the catalogue, where
// everything but "jasa" is a part.
KomponenPaket komponenDariJson(const QJsonObject &o) {
    const bool part = o.value(u"type") == QJsonValue(QStringLiteral("part"));
    // The gross is read as sent and not worked out from the unit price, which is made whole here.
    // The two can therefore disagree slightly when the server's unit price has a fraction.
    KomponenPaket k{.jenis = part ? JenisItem::part : JenisItem::jasa,
                    .id = json_baca::bulatPotong(o, "id"),
                    .nama = json_baca::teks(o, "name"),
                    .qty = json_baca::angka(o, "qty"),
                    .hargaSatuan = bulat::bulat(json_baca::angka(o, "unit")),
                    .kotor = json_baca::bulatPotong(o, "gross"),
                    .porsi = json_baca::bulatPotong(o, "portion"),
                    .diskon = json_baca::bulatPotong(o, "discount")};
    // A service keeps stokTersedia empty even if the reply carries a stock member for it.
    if (part)
        k.stokTersedia = stokDariJson(o);
    return k;
}

PaketKatalog paketDariJson(const QJsonObject &o) {
    json_baca::teksOpsional(o, "note"); // not shown in the list, but still a text or nothing
    return {.id = json_baca::bulatPotong(o, "id"),
            .kode = json_baca::teksAtau(o, "code"),
            .nama = json_baca::teks(o, "name"),
            .harga = json_baca::bulatPotong(o, "price"),
            .jumlahItem = json_baca::bulatPotongAtau(o, "item_count", 0)};
}

// Keeps the server's order. One entry of the wrong shape throws and the whole list is lost, so a
// caller never sees a partial list.
QList<PaketKatalog> daftarPaketDariJson(const QJsonValue &data) {
    QList<PaketKatalog> daftar;
    for (const QJsonValue &v : json_baca::daftar(data, "data"))
        daftar.append(paketDariJson(json_baca::objek(v, "paket")));
    return daftar;
}

struct IsiContoh {
    JenisItem jenis;
    QString nama;
    double qty;
};

struct PaketContoh {
    QString kode;
    QString nama;
    QString catatan;
    qint64 hargaMobil;
    qint64 hargaMotor;
    QList<IsiContoh> isi;

    // Any kind other than mobil gets the motorcycle price.
    qint64 harga(JenisUnit unit) const {
        return unit == JenisUnit::mobil ? hargaMobil : hargaMotor;
    }
};

// The components are priced from the sample catalogue by name.
const QList<PaketContoh> &paketContoh() {
    // Built on the first call and never changed, so references and iterators into it stay valid.
    // Component names must match the sample catalogue letter for letter, because isiTiruan prices
    // an unmatched name at 0.
    static const QList<PaketContoh> daftar{
        {QStringLiteral("PKG-1001"),
         QStringLiteral("Paket Servis Ringan"),
         QStringLiteral("Servis rutin: ganti oli + tune up."),
         140000,
         100000,
         {{JenisItem::jasa, QStringLiteral("Ganti oli"), 1},
          {JenisItem::jasa, QStringLiteral("Tune up"), 1},
          {JenisItem::part, QStringLiteral("Oli mesin 1 L"), 2}}},
        {QStringLiteral("PKG-1002"),
         QStringLiteral("Paket Rem Depan"),
         QStringLiteral("Pasang kampas rem depan + cek rem."),
         120000,
         95000,
         {{JenisItem::jasa, QStringLiteral("Jasa pasang kampas rem"), 1},
          {JenisItem::jasa, QStringLiteral("Cek rem"), 1},
          {JenisItem::part, QStringLiteral("Kampas rem depan"), 1}}},
    };
    return daftar;
}

// Matches the name only, ignoring case; the code is not searched. An empty text is contained in
// every name and so lists all samples. The id stays unset, which is why the detail lookup goes by
// kode.
QList<PaketKatalog> cariContoh(const QString &dicari, JenisUnit unit) {
    const QString kecil = dicari.toLower();
    QList<PaketKatalog> hasil;
    for (const PaketContoh &p : paketContoh()) {
        if (p.nama.toLower().contains(kecil))
            hasil.append({.kode = p.kode,
                          .nama = p.nama,
                          .harga = p.harga(unit),
                          .jumlahItem = p.isi.size()});
    }
    return hasil;
}

// Shared by both modes, so callers handle an unknown package the same way whether a sample code or
// a server id is lacking.
ApiException paketTidakDitemukan() {
    return ApiException(404, QStringLiteral("paket_tidak_ditemukan"),
                        QStringLiteral("Paket tidak ditemukan."));
}

DetailPaket detailContoh(const QString &kode, JenisUnit unit) {
    const QList<PaketContoh> &semua = paketContoh();
    const auto p = std::find_if(semua.begin(), semua.end(),
                                [&](const PaketContoh &c) { return c.kode == kode; });
    if (p == semua.end())
        throw paketTidakDitemukan();
    QList<IsiMentah> isi;
    for (const IsiContoh &c : p->isi)
        isi.append(paket_katalog::isiTiruan(c.jenis, c.nama, c.qty));
    return paket_katalog::uraikanPaket(p->catatan, isi, p->kode, p->nama, p->harga(unit));
}

// The split works in millionths of a rupiah: a quantity is taken as the decimal
// it was written as (to six places), so unit price × quantity is exact and a
// share that lies exactly halfway rounds away from zero, as it should.
constexpr qint64 mikro = 1'000'000;

// Turns the quantity into whole millionths before multiplying, so the fraction never passes
// through floating point together with the price. A unit price of 10 and a quantity of 1.5 give 10
// × 1,500,000 = 15,000,000.
qint64 nilaiMikro(const IsiMentah &isi) {
    return bulat::kaliBagiBulat(isi.hargaSatuan, bulat::kaliBagi(mikro, isi.qty), 1);
}

// price >= normal, with normal (above 0) in millionths.
bool tidakDiBawah(qint64 harga, qint64 normalMikro) {
    // Rounds normal up to whole rupiah and compares there, which avoids multiplying harga by a
    // million. For 240,000,001 millionths the limit is 241, so a price of 240 is below normal; for
    // exactly 240,000,000 it is 240. The formula needs normal above 0, which uraikanPaket tests
    // first.
    return harga >= (normalMikro - 1) / mikro + 1;
}

} // namespace

DetailPaket DetailPaket::dariJson(const QJsonObject &json) {
    const QJsonObject paket = json_baca::objek(json.value(u"package"), "package");
    DetailPaket d{.id = json_baca::bulatPotong(paket, "id"),
                  .kode = json_baca::teksAtau(paket, "code"),
                  .nama = json_baca::teks(paket, "name"),
                  .catatan = json_baca::teksOpsional(paket, "note"),
                  .harga = json_baca::bulatPotong(paket, "price")};
    json_baca::angka(json, "normal_total"); // the server's split is taken as sent
    // Taken from the reply and not summed from the items.
    d.total = json_baca::bulatPotong(json, "total");
    d.diAtasNormal = json_baca::benar(json, "tarif_di_atas_normal");
    for (const QJsonValue &v : json_baca::daftar(json.value(u"items"), "items"))
        d.komponen.append(komponenDariJson(json_baca::objek(v, "isi paket")));
    return d;
}

namespace paket_katalog {

// The text is taken by value because a coroutine may outlive its caller's arguments across the
// await; a reference could dangle.
QCoro::Task<QList<PaketKatalog>> cariPaket(QString teks, JenisUnit unit) {
    const QString dicari = teks.trimmed();
    ApiKlien *api = layanan::api();
    if (!api)
        co_return cariContoh(dicari, unit);
    kueri::Kueri kueri;
    // A blank search sends no q at all, while the vehicle kind is sent every time because prices
    // depend on it.
    if (!dicari.isEmpty())
        kueri.tambah(QStringLiteral("q"), dicari);
    kueri.tambah(QStringLiteral("kind"), kasir::kodeUnit(unit));
    const QJsonValue data = co_await api->ambil(kueri.untuk(QStringLiteral("/catalog/packages")));
    co_return daftarPaketDariJson(data);
}

QCoro::Task<DetailPaket> muatDetailPaket(PaketKatalog paket, JenisUnit unit) {
    ApiKlien *api = layanan::api();
    if (!api)
        co_return detailContoh(paket.kode, unit);
    // Must come before the path is built, since reading an empty optional there would be
    // undefined.
    if (!paket.id)
        throw paketTidakDitemukan();
    const QString jalur =
        kueri::Kueri()
            .tambah(QStringLiteral("kind"), kasir::kodeUnit(unit))
            .untuk(QStringLiteral("/catalog/packages/") + QString::number(*paket.id));
    const QJsonValue data = co_await api->ambil(jalur);
    co_return DetailPaket::dariJson(json_baca::objek(data, "data"));
}

IsiMentah isiTiruan(JenisItem jenis, const QString &nama, double qty) {
    // Held in a local because entri points into this list and is read after the search.
    const QList<ItemKatalog> katalog =
        jenis == JenisItem::jasa ? mock_kasir::jasaContoh() : mock_kasir::katalogPart();
    const auto entri = std::find_if(katalog.begin(), katalog.end(), [&](const ItemKatalog &k) {
        return k.jenis == jenis && k.nama == nama;
    });
    IsiMentah isi{.jenis = jenis, .nama = nama, .qty = qty};
    if (entri != katalog.end()) {
        isi.hargaSatuan = entri->harga;
        if (entri->stok)
            isi.stokTersedia = sisaStok(*entri->stok, entri->dipesan);
    }
    return isi;
}

// Works in two passes, since a share can only be computed once the normal total is known. Three
// components worth 100 each at a price of 200 get 67, 67 and, as the remainder, 66.
DetailPaket uraikanPaket(std::optional<QString> catatan, const QList<IsiMentah> &isi,
                         const QString &kode, const QString &nama, qint64 harga) {
    QList<qint64> nilai;
    qint64 normal = 0;
    for (const IsiMentah &i : isi) {
        nilai.append(nilaiMikro(i));
        normal += nilai.last();
    }
    // With no components, or only free ones, normal is 0. That counts as above normal, which also
    // keeps the division by normal below from running.
    DetailPaket d{.kode = kode,
                  .nama = nama,
                  .catatan = std::move(catatan),
                  .harga = harga,
                  .diAtasNormal = normal <= 0 || tidakDiBawah(harga, normal)};
    qint64 porsiSebelumnya = 0;
    for (qsizetype n = 0; n < isi.size(); ++n) {
        const IsiMentah &i = isi[n];
        const qint64 kotor = bulat::kaliBagi(i.hargaSatuan, i.qty);
        qint64 porsi = kotor;
        if (!d.diAtasNormal && n + 1 < isi.size()) {
            // Uses the exact value in millionths, not the rounded gross, so rounding is applied
            // once per share.
            porsi = bulat::kaliBagiBulat(nilai[n], harga, normal);
            porsiSebelumnya += porsi;
        } else if (!d.diAtasNormal) {
            porsi = harga - porsiSebelumnya; // the last one takes the remainder
        }
        // Rounding can push the remainder out of range. Five components worth 1 each at a price of
        // 2 get 0 four times, leaving 2 for the last, which is cut to its gross of 1. A negative
        // remainder becomes 0.
        porsi = std::max<qint64>(0, std::min(porsi, kotor));
        d.komponen.append({.jenis = i.jenis,
                           .nama = i.nama,
                           .qty = i.qty,
                           .hargaSatuan = i.hargaSatuan,
                           .kotor = kotor,
                           .porsi = porsi,
                           .diskon = kotor - porsi,
                           .stokTersedia = i.stokTersedia});
        // Sums the shares after limiting, so total always equals the sum of the porsi values
        // shown.
        d.total += porsi;
    }
    return d;
}

} // namespace paket_katalog
