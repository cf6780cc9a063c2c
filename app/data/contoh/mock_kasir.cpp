/*
 * Keeps one replaceable shop identity and serves the sample data of design mode. Fixed lists are
 * static locals, built at their first call, so the references handed out stay valid for the whole
 * process. The part catalogue and the joined customer list are built anew on every call, because
 * the stock state and the added customers behind them can change. The sample bank accounts copy
 * the shop name when they are first asked for, so a setelIdentitas call reaches them only if it
 * comes earlier.
 */
#include "data/contoh/mock_kasir.h"

#include "data/keadaan/stok_state.h"

#include <algorithm>
#include <iterator>

namespace mock_kasir {

namespace {
// The only writable access to the identity, kept inside this file so that setelIdentitas is the
// single way to change it. As a static local it is ready at the first call, whatever the start-up
// order of other globals.
IdentitasToko &nilai() {
    // 11 % is the PPN rate the server also assumes when it sends none.
    static IdentitasToko t{
        QStringLiteral("Bengkel Sarvenda Motor"),
        QStringLiteral("Jl. Anggrek Baru No. 27, Kota Pelita"),
        QStringLiteral("0812-3456-7890"),
        QStringLiteral("Garansi jasa 14 hari \u00b7 garansi part sesuai kartu pabrikan.\n"
                       "Nota ini sah tanpa tanda tangan."),
        QStringLiteral("01.234.567.8-432.000"),
        11.0};
    return t;
}
} // namespace

// The reference points at the live object: a caller that keeps it sees new values after
// setelIdentitas. Copy the fields if they must stay as they were.
const IdentitasToko &identitas() {
    return nilai();
}

// Replaces the whole struct, so a text the caller left empty ends up empty; no built-in value is
// kept for it.
void setelIdentitas(IdentitasToko baru) {
    nilai() = std::move(baru);
}

namespace {

// The stock field is not set here and keeps the default of ItemKatalog, as a service has no stock.
ItemKatalog jasa(const char *kunci, const char *nama, qint64 harga, const char *grup) {
    return {.kunci = QString::fromUtf8(kunci),
            .nama = QString::fromUtf8(nama),
            .jenis = JenisItem::jasa,
            .harga = harga,
            .grup = QString::fromUtf8(grup)};
}

// The part's own id becomes the item key, so a catalogue entry can be traced back to its stock
// record.
ItemKatalog itemDariPart(const PartStok &p) {
    return {.kunci = p.id,
            .nama = p.nama,
            .jenis = JenisItem::part,
            .harga = p.hargaJual,
            .stok = p.stok,
            .grup = p.kategori};
}

Pelanggan pelanggan(const char *kunci, const char *nama, const char *telepon, const char *tier,
                    qint64 diskonPersen) {
    return {.kunci = QString::fromUtf8(kunci),
            .nama = QString::fromUtf8(nama),
            .telepon = QString::fromUtf8(telepon),
            .tier = QString::fromUtf8(tier),
            .diskonPersen = diskonPersen};
}

// Two customers per tier; the second "Fleet" one is a company with a fleet.
const QList<Pelanggan> &pelangganContoh() {
    // The order is relied on elsewhere: the sample vehicles name their owner by position, 0 for
    // "c1" up to 5 for "c6". Add new entries at the end.
    static const QList<Pelanggan> daftar{
        pelanggan("c1", "Rangga Widyatmoko", "0812-4417-2093", "Member", 5),
        pelanggan("c2", "Sekar Ayuningtyas", "0857-3120-6648", "Member", 5),
        pelanggan("c3", "Darmaji Kusnadi", "0813-9042-7715", "Umum", 0),
        pelanggan("c4", "Wulan Prameswari", "0878-2256-0381", "Umum", 0),
        pelanggan("c5", "Hendra Saptono", "0821-6634-1902", "Fleet", 10),
        pelanggan("c6", "PT Lintas Arunika Logistik", "021-5589-2047", "Fleet", 10),
    };
    return daftar;
}

} // namespace

const QList<ItemKatalog> &jasaContoh() {
    static const QList<ItemKatalog> daftar{
        jasa("j1", "Ganti oli", 30000, "Berkala"),
        jasa("j2", "Tune up", 90000, "Berkala"),
        jasa("j3", "Servis berkala motor", 75000, "Berkala"),
        jasa("j4", "Servis AC mobil", 250000, "Kelistrikan"),
        jasa("j5", "Spooring", 200000, "Kaki-kaki"),
        jasa("j6", "Cek rem", 20000, "Rem"),
        jasa("j7", "Jasa pasang kampas rem", 35000, "Rem"),
        jasa("j8", "Jasa pasang aki", 30000, "Kelistrikan"),
    };
    return daftar;
}

QList<ItemKatalog> katalogPart() {
    const QList<PartStok> &part = stok_state::daftarPart().nilai();
    QList<ItemKatalog> daftar;
    daftar.reserve(part.size());
    // Each entry is a copy, so a catalogue already fetched does not follow later stock changes;
    // call again for current figures.
    std::transform(part.begin(), part.end(), std::back_inserter(daftar), itemDariPart);
    return daftar;
}

QList<Pelanggan> &pelangganTambahan() {
    // Callers append through this reference, and the next semuaPelanggan call includes what they
    // added.
    static QList<Pelanggan> daftar;
    return daftar;
}

QList<Pelanggan> semuaPelanggan() {
    // Samples go first so that their positions stay the same however many customers are added.
    return pelangganContoh() + pelangganTambahan();
}

std::optional<Pelanggan> cariPelangganByNama(const QString &nama) {
    // Held in a local because each call returns a new list; both iterators must come from the same
    // one.
    const QList<Pelanggan> semua = semuaPelanggan();
    const auto it = std::find_if(semua.begin(), semua.end(),
                                 [&](const Pelanggan &p) { return p.nama == nama; });
    // The customer is copied out before the local list ends. With equal names a sample customer
    // wins over an added one.
    return it == semua.end() ? std::nullopt : std::optional<Pelanggan>(*it);
}

const QString &kasirContoh() {
    static const QString nama = QStringLiteral("Nadia Kusumawardani");
    return nama;
}

const QList<AkunBank> &bankContoh() {
    const auto akun = [](const char *kunci, const char *bank, const char *nomor) {
        return AkunBank{.kunci = QString::fromUtf8(kunci),
                        .bank = QString::fromUtf8(bank),
                        .noRekening = QString::fromUtf8(nomor),
                        .namaRekening = namaToko()};
    };
    static const QList<AkunBank> daftar{
        akun("b1", "Bank Kelvara", "4370215896"),
        akun("b2", "Bank Soranta", "8812046631"),
    };
    return daftar;
}

const QList<MesinEdc> &edcContoh() {
    const auto mesin = [](const char *kunci, const char *label) {
        return MesinEdc{.kunci = QString::fromUtf8(kunci), .label = QString::fromUtf8(label)};
    };
    static const QList<MesinEdc> daftar{
        mesin("e1", "EDC Bank Kelvara"),
        mesin("e2", "EDC Bank Soranta"),
    };
    return daftar;
}

const QList<AkunUang> &daftarAkunUang() {
    static const QList<AkunUang> daftar = [] {
        // Only the cash entry sets tunai. The bank entries leave it at its default and join bank
        // and number, as in "Bank Kelvara 4370215896".
        QList<AkunUang> akun{{.label = QStringLiteral("Tunai (kas laci)"), .tunai = true}};
        for (const AkunBank &b : bankContoh())
            akun.append({.label = b.bank + u' ' + b.noRekening});
        return akun;
    }();
    return daftar;
}

const QList<Voucher> &voucherContoh() {
    // The mode decides how nilai is read: 10 with persen is Rp 10.000 on a bill of Rp 100.000,
    // while 25000 with rupiah is the amount itself.
    static const QList<Voucher> daftar{
        {.kode = QStringLiteral("HEMAT10"),
         .mode = ModeDiskon::persen,
         .nilai = 10,
         .minimum = 100000},
        {.kode = QStringLiteral("POTONG25"),
         .mode = ModeDiskon::rupiah,
         .nilai = 25000,
         .minimum = 150000},
    };
    return daftar;
}

} // namespace mock_kasir
