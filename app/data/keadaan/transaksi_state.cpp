/*
 * Holds the sales in memory and carries out searches, voids and returns on them. The list starts
 * with sample sales whose bills go through the same calculation as real ones, and a change sets a
 * whole new list instead of editing the old one in place. Voids and returns work on a copy found
 * by code: every test comes first, then the stock and the sale are changed, so a refusal leaves
 * nothing half done. What is left to return is not stored but worked out from the returns recorded
 * on the sale, so recording a return is what lowers it.
 */
#include "data/keadaan/transaksi_state.h"

#include "data/contoh/mock_kasir.h"
#include "data/keadaan/nota_draft.h"
#include "data/keadaan/stok_state.h"
#include "data/keadaan/wo_state.h"
#include "utils/bulat.h"
#include "utils/frt.h"

#include <algorithm>
#include <functional>
#include <variant>

namespace filter_riwayat {

QString label(FilterRiwayat f) {
    switch (f) {
    case FilterRiwayat::semua:
        return QStringLiteral("Semua");
    case FilterRiwayat::tunai:
        return QStringLiteral("Tunai");
    case FilterRiwayat::qris:
        return QStringLiteral("QRIS");
    case FilterRiwayat::kartu:
        return QStringLiteral("Kartu");
    case FilterRiwayat::transfer:
        return QStringLiteral("Transfer");
    case FilterRiwayat::tempo:
        return QStringLiteral("Tempo");
    case FilterRiwayat::batal:
        return QStringLiteral("Dibatalkan");
    }
    // With no default case the compiler can warn about a chip added to the enum and not named
    // here; only a value outside the enum gets this far.
    return {};
}

namespace {
bool metode(const Transaksi &t, MetodeBayar m) {
    return t.pembayaran.metode == m;
}
} // namespace

// A method chip passes voided sales of that method too.
bool cocok(FilterRiwayat f, const Transaksi &t) {
    switch (f) {
    case FilterRiwayat::semua:
        return true;
    case FilterRiwayat::tunai:
        return metode(t, MetodeBayar::tunai);
    case FilterRiwayat::qris:
        return metode(t, MetodeBayar::qris);
    case FilterRiwayat::kartu:
        return metode(t, MetodeBayar::kartu);
    case FilterRiwayat::transfer:
        return metode(t, MetodeBayar::transfer);
    case FilterRiwayat::tempo:
        return metode(t, MetodeBayar::tempo);
    case FilterRiwayat::batal:
        // Any status other than paid passes, so a status added later would show under this chip
        // too.
        return t.status != StatusTransaksi::lunas;
    }
    return false;
}

} // namespace filter_riwayat

namespace transaksi_state {

qint64 hargaBarisAwal(qint64 total, double pajakPersen) {
    // The tax is taken back out of the total: 111000 at 11 percent gives 111000 * 100 / 111 =
    // 100000, and the prices tried are 99997 to 100003. Rounding in the bill is why the estimate
    // alone may miss by a little.
    const qint64 taksiran = bulat::kaliRasio(total, 100, 100 + pajakPersen);
    for (qint64 harga = taksiran - 3; harga <= taksiran + 3; ++harga) {
        // Only the price is set. The result holds for the line in transaksiAwal as long as what
        // that line adds (name, kind, a zero fixed discount) does not change the total.
        const ItemNota baris{.harga = harga};
        if (nota_hitung::hitungNota({baris}, pajakPersen).total == total)
            return harga;
    }
    // No price near the estimate gives the total, so the bill built from this one differs slightly
    // from what was asked. transaksiAwal therefore pays the calculated total, not the intended
    // one.
    return taksiran;
}

namespace {

// The rows are filled in by position, so moving a field here shifts the values of the whole table
// below.
struct JualContoh {
    int n; // the code is TRX- followed by n + 1033
    int jam;
    int menit;
    MetodeBayar metode;
    const char *barang;
    JenisItem jenis;
    qint64 total;
    qint64 diserahkan;  // cash handed over; 0 for the other methods
    int pelanggan = -1; // position among the sample customers; -1: none
};

// `total` is the calculated bill. A cash row must hand over at least that much or the change turns
// negative: 300000 against a bill of 250000 gives back 50000.
Pembayaran pembayaran(const JualContoh &c, qint64 total) {
    switch (c.metode) {
    case MetodeBayar::tunai:
        return {.metode = c.metode, .jumlah = c.diserahkan, .kembalian = c.diserahkan - total};
    case MetodeBayar::kartu:
        // first() needs a list that is not empty, here and for the bank account below. The
        // approval code follows the row: n = 8 gives 100208.
        return {.metode = c.metode,
                .jumlah = total,
                .mesinEdc = mock_kasir::edcContoh().first(),
                .kartu4 = QStringLiteral("4821"),
                .kodeApproval = QString::number(c.n + 100200)};
    default: // QRIS and transfer, into the first sample account
        return {.metode = c.metode, .jumlah = total, .akunBank = mock_kasir::bankContoh().first()};
    }
}

// One line of quantity 1, priced so that the bill with the shop's tax comes to
// the intended total.
Transaksi transaksiAwal(const JualContoh &c) {
    const double pajak = mock_kasir::pajakPersen();
    const ItemNota baris{.nama = QString::fromUtf8(c.barang),
                         .jenis = c.jenis,
                         .harga = hargaBarisAwal(c.total, pajak),
                         .diskonTetap = 0};
    const TotalNota total = nota_hitung::hitungNota({baris}, pajak);
    std::optional<Pelanggan> pelanggan;
    // at() does not accept a position past the end, so a row must point at an existing sample
    // customer.
    if (c.pelanggan >= 0)
        pelanggan = mock_kasir::semuaPelanggan().at(c.pelanggan);
    // The date is read when the samples are built; a process that runs past midnight keeps them on
    // the day it started using the list.
    return {.kode = QStringLiteral("TRX-%1").arg(c.n + 1033),
            .waktu = QDateTime(QDate::currentDate(), QTime(c.jam, c.menit)),
            .kasir = mock_kasir::kasirContoh(),
            .pelanggan = pelanggan ? std::optional<QString>(pelanggan->nama) : std::nullopt,
            .tier = pelanggan ? std::optional<QString>(pelanggan->tier) : std::nullopt,
            .items = {baris},
            .total = total,
            .pembayaran = pembayaran(c, total.total),
            .shiftId = QStringLiteral("s0")};
}

// Today's sales of the sample open session, newest first.
QList<Transaksi> transaksiContoh() {
    const JenisItem jasa = JenisItem::jasa;
    const JenisItem part = JenisItem::part;
    // Nothing sorts these rows afterwards, so they must stand newest first as the list promises.
    const QList<JualContoh> contoh{
        {9, 13, 20, MetodeBayar::tunai, "Servis AC mobil", jasa, 250000, 300000, 0},
        {8, 12, 50, MetodeBayar::kartu, "Busi", part, 150000, 0},
        {7, 12, 10, MetodeBayar::qris, "Filter oli", part, 250000, 0},
        {6, 11, 30, MetodeBayar::tunai, "Spooring", jasa, 300000, 300000},
        {5, 10, 50, MetodeBayar::transfer, "Kampas rem depan", part, 200000, 0, 2},
        {4, 10, 15, MetodeBayar::kartu, "Tune up", jasa, 250000, 0, 3},
        {3, 9, 40, MetodeBayar::tunai, "Aki 45 Ah", part, 400000, 500000},
        {2, 9, 5, MetodeBayar::qris, "Servis berkala motor", jasa, 450000, 0, 0},
        {1, 8, 20, MetodeBayar::tunai, "Ganti oli", jasa, 200000, 200000},
    };
    QList<Transaksi> daftar;
    for (const JualContoh &c : contoh)
        daftar.append(transaksiAwal(c));
    return daftar;
}

} // namespace

// Built on the first call and kept for the whole process, so the reference may be held. A
// reference to the list inside it should not be kept across a change.
TeramatiDaftar<Transaksi> &daftarTransaksi() {
    static TeramatiDaftar<Transaksi> nilai(transaksiContoh());
    return nilai;
}

int &nomorTransaksi() {
    // The newest sample has n = 9, hence 9 + 1033 = 1042. A sample with a higher n needs a higher
    // start here, or a new sale would get a code already in the list.
    static int nomor = 1042;
    return nomor;
}

int &nomorRetur() {
    static int nomor = 0;
    return nomor;
}

// The order of the list rests on sales being recorded as they happen. No stock moves here; that is
// the work of stok_state::catatPenjualanStok.
void catatTransaksi(const Transaksi &t) {
    daftarTransaksi().setel(QList<Transaksi>{t} + daftarTransaksi().nilai());
}

// Gives a copy of the first match, which is the one nearest the front. Later changes to the list
// do not reach it, and voidTransaksi and prosesRetur rely on that.
std::optional<Transaksi> cariTransaksi(const QString &kode) {
    for (const Transaksi &t : daftarTransaksi().nilai())
        if (t.kode == kode)
            return t;
    return std::nullopt;
}

double sisaRetur(const Transaksi &t, int indeks) {
    if (indeks < 0 || indeks >= t.items.size())
        return 0;
    // A line can come back in several returns, so all of them are added up: 3 and then 2 returned
    // of 8 leave 3.
    double diretur = 0;
    for (const ReturTransaksi &r : t.retur)
        for (const ItemRetur &i : r.items)
            if (i.indeksItem == indeks)
                diretur += i.qty;
    const ItemNota &baris = t.items.at(indeks);
    // The rounding also removes the remainder of binary fractions: for a service, 1.1 - 0.8 is
    // 0.30000000000000004 as a double and comes out as 0.3.
    return frt::bulatQty(baris.jenis == JenisItem::jasa, baris.qty - diretur);
}

bool bisaRetur(const Transaksi &t) {
    if (t.status != StatusTransaksi::lunas)
        return false;
    // One line with something left is enough, whether service or part.
    for (int i = 0; i < t.items.size(); ++i)
        if (sisaRetur(t, i) > 0)
            return true;
    return false;
}

qint64 tagihanWo(const WorkOrder &wo) {
    // Exactly what the cashier will ask: the total of the work order's own bill.
    return NotaDraft::dariWo(wo)->total().total;
}

namespace {

// Every sale with the code is replaced by its changed copy.
void perbaruiTransaksi(const QString &kode,
                       const std::function<Transaksi(const Transaksi &)> &ubah) {
    // The changes are made on a copy and set in one go. When no sale has the code, the same sales
    // are still set again.
    QList<Transaksi> baru = daftarTransaksi().nilai();
    for (Transaksi &t : baru) {
        if (t.kode == kode)
            t = ubah(t);
    }
    daftarTransaksi().setel(baru);
}

HasilRetur tolak(const QString &galat) {
    return {.galat = galat};
}

// One entry per line: the first place it was given, the last quantity.
QList<QPair<int, double>> satuPerBaris(const QList<QPair<int, double>> &qty) {
    QList<QPair<int, double>> hasil;
    for (const QPair<int, double> &baru : qty) {
        const auto ada = std::find_if(hasil.begin(), hasil.end(), [&](const QPair<int, double> &e) {
            return e.first == baru.first;
        });
        if (ada != hasil.end())
            ada->second = baru.second;
        else
            hasil.append(baru);
    }
    return hasil;
}

// Compared on the decimals as written: 0.8 returned of 1.5 - 0.7 left is not too much.
bool melebihi(double qty, double sisa) {
    return bulat::kaliBagi(1000000, qty) > bulat::kaliBagi(1000000, sisa);
}

// The returned lines of a sale, or the refusal of the first one that cannot be.
std::variant<QList<ItemRetur>, QString> itemRetur(const Transaksi &t,
                                                  const QList<QPair<int, double>> &qty) {
    QList<ItemRetur> items;
    for (const auto &[indeks, jumlah] : satuPerBaris(qty)) {
        // Written as a negation so that a NaN is skipped along with zero and negative quantities.
        // It comes before the index test, so an unknown line with no quantity is ignored, not
        // refused.
        if (!(jumlah > 0))
            continue;
        if (indeks < 0 || indeks >= t.items.size())
            return QStringLiteral("Item yang diretur tidak ada pada nota ini.");
        const ItemNota &baris = t.items.at(indeks);
        const double sisa = sisaRetur(t, indeks);
        if (melebihi(jumlah, sisa))
            return QStringLiteral("Qty retur %1 melebihi sisa yang bisa diretur (sisa %2).")
                .arg(baris.nama, frt::qtyTeks(sisa));
        items.append({.indeksItem = indeks,
                      .nama = baris.nama,
                      .jenis = baris.jenis,
                      .harga = baris.harga,
                      .qty = jumlah});
    }
    return items;
}

// The replacements that are parts with a quantity: name, unit price and quantity.
QList<ItemNota> partPengganti(const QList<ItemNota> &pengganti) {
    // Services and lines without a quantity are dropped without a refusal, and a discount on a
    // replacement is not carried over.
    QList<ItemNota> part;
    for (const ItemNota &p : pengganti) {
        if (p.jenis == JenisItem::part && p.qty > 0)
            part.append({.nama = p.nama, .jenis = JenisItem::part, .harga = p.harga, .qty = p.qty});
    }
    return part;
}

// The returned items as bill lines, as the stock sees them.
QList<ItemNota> sebagaiBaris(const QList<ItemRetur> &items) {
    QList<ItemNota> baris;
    for (const ItemRetur &i : items)
        baris.append({.nama = i.nama, .jenis = i.jenis, .harga = i.harga, .qty = i.qty});
    return baris;
}

// `cari` must already be in lower case, which cariRiwayat sees to once for the whole search. A
// field that is not set does not match.
bool memuat(const std::optional<QString> &teks, const QString &cari) {
    return teks && teks->toLower().contains(cari);
}

bool cocokTeks(const Transaksi &t, const QString &cari) {
    if (t.kode.toLower().contains(cari) || memuat(t.pelanggan, cari) || memuat(t.kodeWo, cari))
        return true;
    return std::any_of(t.items.begin(), t.items.end(),
                       [&](const ItemNota &b) { return b.nama.toLower().contains(cari); });
}

} // namespace

QString buatKodeTransaksi() {
    return QStringLiteral("TRX-") + QString::number(++nomorTransaksi());
}

QString buatKodeRetur() {
    const QDate hariIni = QDate::currentDate();
    // The number does not start again with a new month: 0007 in one month is followed by 0008 in
    // the next.
    return QStringLiteral("RET-%1%2-%3")
        .arg(hariIni.year() % 100, 2, 10, QLatin1Char('0'))
        .arg(hariIni.month(), 2, 10, QLatin1Char('0'))
        .arg(++nomorRetur(), 4, 10, QLatin1Char('0'));
}

bool voidTransaksi(const QString &kode, const QString &alasan, const QString &oleh) {
    const std::optional<Transaksi> t = cariTransaksi(kode);
    // A return has already brought back part of the sale, while a void hands over every line at
    // its full quantity, so the two are not combined.
    if (!t || t->status != StatusTransaksi::lunas || !t->retur.isEmpty() ||
        alasan.trimmed().isEmpty())
        return false;
    const QDateTime waktu = QDateTime::currentDateTime();
    // The reason is stored as given; it is trimmed only for the blank test. The lines and the
    // work-order code used below come from the copy taken before this change.
    perbaruiTransaksi(kode, [&](const Transaksi &x) { return x.dibatalkan(alasan, oleh, waktu); });
    stok_state::kembalikanPenjualanStok(kode, t->items);
    if (t->kodeWo)
        wo_state::bukaKembaliWo(*t->kodeWo);
    return true;
}

HasilRetur prosesRetur(const QString &kode, const std::optional<QString> &labelAkun,
                       const QString &alasan, const QList<ItemNota> &pengganti,
                       const QList<QPair<int, double>> &qty, const std::optional<QString> &shiftId,
                       bool tunai) {
    const std::optional<Transaksi> t = cariTransaksi(kode);
    if (!t)
        return tolak(QStringLiteral("Transaksi tidak ditemukan."));
    if (t->status != StatusTransaksi::lunas)
        return tolak(QStringLiteral("Transaksi ini tidak berstatus lunas."));
    const QString alasanRapi = alasan.trimmed();
    if (alasanRapi.isEmpty())
        return tolak(QStringLiteral("Alasan retur wajib diisi."));
    const auto items = itemRetur(*t, qty);
    if (const QString *galat = std::get_if<QString>(&items))
        return tolak(*galat);
    const QList<ItemRetur> &diretur = std::get<QList<ItemRetur>>(items);
    if (diretur.isEmpty())
        return tolak(QStringLiteral("Pilih minimal 1 item yang diretur."));

    const QList<ItemNota> part = partPengganti(pengganti);
    qint64 nilaiRetur = 0;
    // itemRetur has checked the indexes, so at() stays inside the lines of the sale.
    for (const ItemRetur &i : diretur)
        nilaiRetur += nota_hitung::nilaiReturItem(t->total, t->items.at(i.indeksItem), i.qty);
    // Replacements are taxed at the rate stored on the sale, not at the shop's present one.
    qint64 nilaiPengganti = 0;
    for (const ItemNota &p : part)
        nilaiPengganti += nota_hitung::nilaiPenggantiItem(p.harga, p.qty, t->total.pajakPersen);
    // Positive when the returned goods are worth more, negative when the replacements are: 150000
    // returned against 200000 handed out gives -50000.
    const qint64 bersih = nilaiRetur - nilaiPengganti;
    if (bersih != 0 && labelAkun.value_or(QString()).trimmed().isEmpty())
        return tolak(QStringLiteral("Pilih akun untuk perpindahan uang retur ini."));
    const QList<ItemNota> baris = sebagaiBaris(diretur);
    // The last test. The return code is drawn after it, so a refused return uses up no number.
    if (const std::optional<QString> galat = stok_state::galatStokPengganti(kode, baris, part))
        return tolak(*galat);

    // An even exchange moves no money, so no account and no drawer.
    const ReturTransaksi r{.kode = buatKodeRetur(),
                           .waktu = QDateTime::currentDateTime(),
                           .alasan = alasanRapi,
                           .items = diretur,
                           .pengganti = part,
                           .nilaiBersih = bersih,
                           .akun = bersih != 0 ? labelAkun : std::nullopt,
                           .tunai = bersih != 0 && tunai,
                           .shiftId = shiftId};
    stok_state::catatReturStok(r.kode, kode, baris, part);
    // From here on sisaRetur counts this return, which stops the same quantity from being returned
    // again.
    perbaruiTransaksi(kode, [&](const Transaksi &x) { return x.denganRetur(r); });
    return {.retur = r};
}

QList<Transaksi> cariRiwayat(FilterRiwayat filter, const QString &teks) {
    const QString cari = teks.trimmed().toLower();
    // A reference to the live list, valid because nothing in the loop sets a new one. The result
    // keeps its order, newest first.
    const QList<Transaksi> &semua = daftarTransaksi().nilai();
    // Room for every sale at once: a growing list would copy the sales found so far
    // at every step of its growth.
    QList<Transaksi> hasil;
    hasil.reserve(semua.size());
    for (const Transaksi &t : semua) {
        if (filter_riwayat::cocok(filter, t) && (cari.isEmpty() || cocokTeks(t, cari)))
            hasil.append(t);
    }
    return hasil;
}

} // namespace transaksi_state
