/*
 * Holds the sales list with its running numbers and answers the history's questions about it:
 * which chip a sale matches, which sale has a code, what may still be returned. The list is built
 * on first use from a small table of sample sales, each priced backwards from its intended total
 * and then billed by nota_hitung like any other bill. catatTransaksi adds to the front of that
 * list, and cariTransaksi searches it from there. The return rules work only on the Transaksi
 * passed in.
 */
#include "data/transaksi_state.h"

#include "data/mock_kasir.h"
#include "data/nota_draft.h"
#include "utils/bulat.h"
#include "utils/frt.h"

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
    // Reached only by a value outside the enum, which gets an empty label.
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
        // Tests for "not lunas" rather than for one status, so every other status falls under this
        // chip.
        return t.status != StatusTransaksi::lunas;
    }
    return false;
}

} // namespace filter_riwayat

namespace transaksi_state {

qint64 hargaBarisAwal(qint64 total, double pajakPersen) {
    // Takes the tax out of the total, but rounding can leave the bill a little off, so the prices
    // around the estimate are tried through the real bill calculation. With 11 % tax and a total
    // of 250000 the estimate is 225225, and 225222 to 225228 are tried in rising order.
    const qint64 taksiran = bulat::kaliRasio(total, 100, 100 + pajakPersen);
    for (qint64 harga = taksiran - 3; harga <= taksiran + 3; ++harga) {
        const ItemNota baris{.harga = harga};
        if (nota_hitung::hitungNota({baris}, pajakPersen).total == total)
            return harga;
    }
    return taksiran;
}

namespace {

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

Pembayaran pembayaran(const JualContoh &c, qint64 total) {
    switch (c.metode) {
    case MetodeBayar::tunai:
        // The change is worked out from the billed total, not the intended one, so it agrees with
        // the bill even if no price hit the target. A bill of 250000 paid with 300000 gives 50000.
        return {.metode = c.metode, .jumlah = c.diserahkan, .kembalian = c.diserahkan - total};
    case MetodeBayar::kartu:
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
    if (c.pelanggan >= 0)
        pelanggan = mock_kasir::semuaPelanggan().at(c.pelanggan);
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
    // The rows are appended as they stand, so the newest-first order of the list rests on their
    // order here: n and the time both fall from row to row.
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

TeramatiDaftar<Transaksi> &daftarTransaksi() {
    // The samples take their date on the first call and keep it, even if the program runs past
    // midnight.
    static TeramatiDaftar<Transaksi> nilai(transaksiContoh());
    return nilai;
}

int &nomorTransaksi() {
    // Equals the highest sample code, 9 + 1033. A sample added above it needs a higher start, or
    // the first new sale repeats its code.
    static int nomor = 1042;
    return nomor;
}

int &nomorRetur() {
    static int nomor = 0;
    return nomor;
}

void catatTransaksi(const Transaksi &t) {
    // Sets a whole new list with the sale in front, which keeps the newest-first order.
    daftarTransaksi().setel(QList<Transaksi>{t} + daftarTransaksi().nilai());
}

std::optional<Transaksi> cariTransaksi(const QString &kode) {
    // Codes are not checked for duplicates when a sale is recorded; if two are equal, the one
    // nearest the front wins.
    for (const Transaksi &t : daftarTransaksi().nilai())
        if (t.kode == kode)
            return t;
    return std::nullopt;
}

double sisaRetur(const Transaksi &t, int indeks) {
    if (indeks < 0 || indeks >= t.items.size())
        return 0;
    // Adds up this line's quantity over all earlier returns, since one line can come back in
    // several parts: 3 sold, returned 1 and 1, leaves 1.
    double diretur = 0;
    for (const ReturTransaksi &r : t.retur)
        for (const ItemRetur &i : r.items)
            if (i.indeksItem == indeks)
                diretur += i.qty;
    const ItemNota &baris = t.items.at(indeks);
    // Rounding also removes floating-point remains. A service of quantity 1 returned as 0.7, 0.2
    // and 0.1 would otherwise leave a tiny amount above 0, and bisaRetur would still offer a
    // return.
    return frt::bulatQty(baris.jenis == JenisItem::jasa, baris.qty - diretur);
}

bool bisaRetur(const Transaksi &t) {
    if (t.status != StatusTransaksi::lunas)
        return false;
    // One line with something left is enough; a sale without lines gives false.
    for (int i = 0; i < t.items.size(); ++i)
        if (sisaRetur(t, i) > 0)
            return true;
    return false;
}

qint64 tagihanWo(const WorkOrder &wo) {
    // Exactly what the cashier will ask: the total of the work order's own bill.
    return NotaDraft::dariWo(wo)->total().total;
}

} // namespace transaksi_state
