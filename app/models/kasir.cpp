/*
 * Works out the discount, price and labels of a receipt line and maps discount, payment and unit
 * enums to and from their text codes. Lines are values: a change returns a new line built by
 * salin, so the caller must keep the result. denganInfoGrosir loads prices and tiers and normally
 * ends in sinkronGrosir, which picks price and automatic discount for the current quantity;
 * changing the quantity through salin does not run it. denganDiskon records the cashier's choice,
 * and grosirOtomatis and grosirDihapus carry that choice into the next sinkronGrosir.
 */
#include "models/kasir.h"

#include "utils/diskon_baris.h"
#include "utils/format.h"
#include "utils/frt.h"
#include "utils/salin.h"

#include <cmath>

namespace {

std::optional<bool> benderaPersen(const std::optional<ModeDiskon> &mode) {
    if (!mode)
        return std::nullopt;
    return *mode == ModeDiskon::persen;
}

ModeDiskon modeDari(const DiskonOtomatis &a) {
    return a.persen ? ModeDiskon::persen : ModeDiskon::rupiah;
}

// The line without an automatic discount; a discount the cashier set stays.
ItemNota tanpaOtomatis(const ItemNota &b) {
    if (!b.grosirOtomatis)
        return b;
    return b.salin({.grosirOtomatis = false, .ubahDiskon = true});
}

} // namespace

qint64 ItemNota::kotor() const {
    return frt::totalBaris(harga, qty);
}

// A fixed amount wins over mode and nilai, which are then ignored; otherwise the discount is
// recomputed from the gross on each call.
qint64 ItemNota::diskon() const {
    if (diskonTetap)
        return *diskonTetap;
    return diskon_baris::hitungDiskonBaris(kotor(), benderaPersen(mode), nilai);
}

std::optional<QString> ItemNota::labelDiskon() const {
    const qint64 d = diskon();
    if (d < 1)
        return std::nullopt;
    // The percentage is shown only when it produced the amount: with diskonTetap set, nilai says
    // nothing about d.
    QString label = mode == ModeDiskon::persen && !diskonTetap
                        ? QStringLiteral("Diskon %1% \u2212Rp %2")
                              .arg(format::persenTeks(nilai), format::angka(d))
                        : QStringLiteral("Diskon \u2212Rp %1").arg(format::angka(d));
    if (grosirOtomatis)
        label += QStringLiteral(" \u00b7 ") + labelOtomatis();
    return label;
}

QString ItemNota::labelOtomatis() const {
    return grosir::persenGrosir(tingkat, qty) > 0 ? QStringLiteral("Grosir")
                                                  : QStringLiteral("Diskon katalog");
}

std::optional<DiskonOtomatis> ItemNota::diskonOtomatisBaris() const {
    return grosir::diskonOtomatis(ddTipe, hargaList.value_or(harga), tingkat, ddNilai, qty);
}

// Compares with a tolerance below half of the second decimal for percentages and half a rupiah for
// amounts: 10.004 matches 10 percent, 10.01 does not. A line without a mode never matches.
bool ItemNota::diskonIkutOtomatis(const DiskonOtomatis &a) const {
    return mode == modeDari(a) && std::abs(nilai - a.nilai) < (a.persen ? 0.005 : 0.5);
}

// The second alternative guarantees both hargaNormal and hargaList. Callers that have already
// dealt with dd lines rely on this when they dereference the two prices.
bool ItemNota::bisaGrosir() const {
    const bool tanpaIkatan = !paketId && !diskonTetap;
    return (dd && tanpaIkatan && hargaList) ||
           (jenis == JenisItem::part && !manual && tanpaIkatan && !tingkat.isEmpty() &&
            hargaNormal && hargaList);
}

qint64 ItemNota::rupiahBebas() const {
    if (!dd || !hargaList)
        return 0;
    const qint64 kotorList = frt::totalBaris(*hargaList, qty);
    const auto bawaan = grosir::diskonOtomatis(ddTipe, *hargaList, {}, ddNilai, qty);
    const qint64 a =
        bawaan ? diskon_baris::hitungDiskonBaris(kotorList, bawaan->persen, bawaan->nilai) : 0;
    const double g = grosir::persenGrosir(tingkat, qty);
    const qint64 b = g > 0 ? diskon_baris::hitungDiskonBaris(kotorList, true, g) : 0;
    // The larger one counts, not the sum: a catalogue discount of 5000 and a tier discount of 8000
    // give 8000.
    return std::max(a, b);
}

ItemNota ItemNota::sinkronGrosir() const {
    if (dd && hargaList && !paketId && !diskonTetap) {
        const ItemNota b = salin({.harga = *hargaList});
        const auto a = b.diskonOtomatisBaris();
        // The cashier's removal holds here at any quantity; only the automatic mark is cleared,
        // and mode and nilai stay as they are.
        if (b.grosirDihapus)
            return b.salin({.grosirOtomatis = false});
        if (!a)
            return tanpaOtomatis(b).salin({.grosirOtomatis = false});
        if (!b.mode || b.grosirOtomatis)
            return b.salin({.grosirOtomatis = true,
                            .mode = modeDari(*a),
                            .nilai = a->nilai,
                            .ubahDiskon = true});
        // A discount set by the cashier is kept. If it equals the automatic one it is marked
        // automatic, so it follows later quantity changes.
        return b.salin({.grosirOtomatis = b.diskonIkutOtomatis(*a)});
    }
    if (!bisaGrosir())
        return *this;
    const double g = grosir::persenGrosir(tingkat, qty);
    // Below the first tier the normal price returns and a removal is forgotten, so reaching the
    // tier again brings the discount back. tanpaOtomatis must run while grosirOtomatis is still
    // set, or the old tier discount would stay on the line.
    if (!(g > 0))
        return tanpaOtomatis(*this).salin(
            {.grosirDihapus = false, .grosirOtomatis = false, .harga = *hargaNormal});
    // The list price goes with a discount; once the tier discount is refused, the line is charged
    // at the normal price.
    if (grosirDihapus)
        return salin({.grosirOtomatis = false, .harga = *hargaNormal});
    if (!mode || grosirOtomatis)
        return salin({.grosirOtomatis = true,
                      .harga = *hargaList,
                      .mode = ModeDiskon::persen,
                      .nilai = g,
                      .ubahDiskon = true});
    return salin({.grosirOtomatis = diskonIkutOtomatis({true, g}), .harga = *hargaList});
}

ItemNota ItemNota::denganDiskon(std::optional<ModeDiskon> modeBaru, double nilaiBaru) const {
    const ItemNota b = salin({.mode = modeBaru, .nilai = nilaiBaru, .ubahDiskon = true});
    const bool hapus = !modeBaru;
    if (dd && hargaList) {
        const auto a = b.diskonOtomatisBaris();
        // The removal is remembered only if there was an automatic discount to refuse. Without
        // that flag the next sinkronGrosir would see an empty mode and put the discount back.
        if (hapus)
            return b.salin(
                {.grosirDihapus = a.has_value(), .grosirOtomatis = false, .harga = *hargaList});
        return b.salin({.grosirDihapus = false,
                        .grosirOtomatis = a && b.diskonIkutOtomatis(*a),
                        .harga = *hargaList});
    }
    const double g = grosir::persenGrosir(tingkat, qty);
    if (!bisaGrosir() || !(g > 0))
        return b;
    if (hapus)
        return b.salin({.grosirDihapus = true, .grosirOtomatis = false, .harga = *hargaNormal});
    // With a tier of 5 percent, entering 5 marks the line automatic, while entering 7 leaves it as
    // the cashier's own, which later synchronising keeps.
    return b.salin({.grosirDihapus = false,
                    .grosirOtomatis = b.diskonIkutOtomatis({true, g}),
                    .harga = *hargaList});
}

ItemNota ItemNota::denganInfoGrosir(const InfoGrosir &info) const {
    if (jenis != JenisItem::part || manual || paketId || diskonTetap)
        return *this;
    if (info.adaDiskonDefault)
        return salin({.dd = true,
                      .ddNilai = info.nilai,
                      .ddTipe = info.tipe,
                      .harga = info.hargaList,
                      .hargaList = info.hargaList,
                      .hargaNormal = info.harga,
                      .tingkat = info.tingkat})
            .sinkronGrosir();
    const ItemNota b =
        salin({.hargaList = info.hargaList, .hargaNormal = info.harga, .tingkat = info.tingkat});
    // Without tiers an automatic discount left from earlier data is dropped, while the cashier's
    // own stays, now on the normal price.
    if (info.tingkat.isEmpty())
        return tanpaOtomatis(b).salin(
            {.grosirDihapus = false, .grosirOtomatis = false, .harga = info.harga});
    return b.sinkronGrosir();
}

ItemNota ItemNota::salin(const Salin &s) const {
    ItemNota b = *this;
    salin::ganti(b.batasStok, s.batasStok);
    salin::ganti(b.dd, s.dd);
    salin::ganti(b.ddNilai, s.ddNilai);
    salin::ganti(b.ddTipe, s.ddTipe);
    salin::ganti(b.grosirDihapus, s.grosirDihapus);
    salin::ganti(b.grosirOtomatis, s.grosirOtomatis);
    salin::ganti(b.harga, s.harga);
    salin::ganti(b.hargaList, s.hargaList);
    salin::ganti(b.hargaNormal, s.hargaNormal);
    salin::ganti(b.qty, s.qty);
    salin::ganti(b.tingkat, s.tingkat);
    // An empty mode in Salin could mean either "leave it" or "clear it"; ubahDiskon tells them
    // apart. Set without a mode, it removes the discount and resets nilai to 0, as tanpaOtomatis
    // does.
    if (s.ubahDiskon) {
        b.mode = s.mode;
        b.nilai = s.mode ? s.nilai.value_or(0) : 0;
    }
    return b;
}

QString DiskonManual::label() const {
    // A blank code is none, as on the receipt.
    if (kodeVoucher && !kodeVoucher->trimmed().isEmpty())
        return QStringLiteral("Voucher ") + *kodeVoucher;
    return labelAlasan.value_or(QStringLiteral("Diskon manual"));
}

namespace kasir {

QString kodeModeDiskon(ModeDiskon m) {
    return m == ModeDiskon::persen ? QStringLiteral("persen") : QStringLiteral("nominal");
}

// An unknown code gives none rather than a default, unlike the scope, payment and unit readers
// below.
std::optional<ModeDiskon> modeDiskonDariKode(const QString &kode) {
    if (kode == QLatin1String("persen"))
        return ModeDiskon::persen;
    if (kode == QLatin1String("nominal"))
        return ModeDiskon::rupiah;
    return std::nullopt;
}

QString kodeCakupan(CakupanDiskon c) {
    switch (c) {
    case CakupanDiskon::jasa:
        return QStringLiteral("jasa");
    case CakupanDiskon::part:
        return QStringLiteral("part");
    case CakupanDiskon::semua:
        break;
    }
    return QStringLiteral("all");
}

// Any code other than the two named ones, "all" included, means the whole receipt.
CakupanDiskon cakupanDariKode(const QString &kode) {
    if (kode == QLatin1String("jasa"))
        return CakupanDiskon::jasa;
    if (kode == QLatin1String("part"))
        return CakupanDiskon::part;
    return CakupanDiskon::semua;
}

namespace {
struct InfoMetode {
    MetodeBayar metode;
    const char *kode;
    const char *label;
};
// info() uses the enum value as index, so the entries must stay in the order of MetodeBayar, with
// one for each value; a missing entry would mean reading past the end.
constexpr InfoMetode daftarMetode[] = {{MetodeBayar::tunai, "cash", "Tunai"},
                                       {MetodeBayar::qris, "qris", "QRIS"},
                                       {MetodeBayar::kartu, "card", "Kartu debit/kredit"},
                                       {MetodeBayar::transfer, "transfer", "Transfer bank"},
                                       {MetodeBayar::tempo, "tempo", "Tempo/piutang"}};
const InfoMetode &info(MetodeBayar m) {
    return daftarMetode[static_cast<int>(m)];
}
} // namespace

QString kodeMetode(MetodeBayar m) {
    return QLatin1String(info(m).kode);
}
QString labelMetode(MetodeBayar m) {
    return QString::fromUtf8(info(m).label);
}

// Matching is exact, including case; an unknown or empty code counts as cash.
MetodeBayar metodeDariKode(const QString &kode) {
    for (const InfoMetode &i : daftarMetode)
        if (kode == QLatin1String(i.kode))
            return i.metode;
    return MetodeBayar::tunai;
}

QString kodeUnit(JenisUnit u) {
    return u == JenisUnit::mobil ? QStringLiteral("mobil") : QStringLiteral("motor");
}
JenisUnit unitDariKode(const QString &kode) {
    return kode == QLatin1String("mobil") ? JenisUnit::mobil : JenisUnit::motor;
}
QString labelUnit(JenisUnit u) {
    return u == JenisUnit::mobil ? QStringLiteral("Mobil") : QStringLiteral("Motor");
}

} // namespace kasir
