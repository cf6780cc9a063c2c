/*
 * Builds two A4 documents, the service invoice and the work order, as trees of layout blocks and
 * turns them into PDF. Small builders for text, cells, headings and table rows are shared;
 * badanNota and badanWo stack them into a list of body blocks, while kakiNota and kakiWo give a
 * single foot block. The two public layout functions load the fonts, then pass family, page, body,
 * foot and a one-page flag to tl::rakit. The PDF functions only add a title and the conversion.
 * Painting happens through stored lambdas, so what they need is captured by value.
 */
#include "services/dokumen_a4.h"

#include "data/contoh/mock_kasir.h"
#include "services/struk.h"
#include "services/tata_letak.h"
#include "utils/aset.h"
#include "utils/format.h"
#include "utils/frt.h"

#include <QPainter>
#include <QPainterPath>
#include <QRegularExpression>

namespace dokumen_a4 {
namespace {

namespace tl = tata_letak;
using tl::PBlok;
using tl::Rata;
using tl::RataTegak;
using tl::Tepi;

// Colours are written 0xAARRGGBB, and a QColor made from one of them is opaque.
constexpr QRgb hitam = 0xFF201E1D;      // body text, header bands, rules under the head
constexpr QRgb abu = 0xFF6B6662;        // labels, captions, secondary text
constexpr QRgb abuMuda = 0xFFA8A29E;    // the print line, blanks to fill in
constexpr QRgb garisMuda = 0xFFE4E1DE;  // rules and table borders
constexpr QRgb titikMuda = 0xFFD3CFCB;  // dotted lines under inspection points
constexpr QRgb belang = 0xFFFAFAFA;     // every other invoice line
constexpr QRgb krem = 0xFFF2F1EF;       // group bands
constexpr QRgb latarTutup = 0xFFF7F6F5; // the closing band of the work order
constexpr QRgb jingga = 0xFFEC3013;     // the complaint's bar

const QString pemisah = QStringLiteral(" \u00b7 ");
// The true minus sign, not a hyphen; it is put before an amount that is already formatted as
// positive.
const QString minus = QStringLiteral("\u2212");

// ---- Frame shared by both documents ----------------------------------------------------------

// Both faces share one family; the weight picks the face.
QString tema() {
    // Only the first result is kept as the family name. The bold file is loaded so that text
    // marked tebal finds its face, which has to happen before the layout starts.
    const QString keluarga = aset::muatFont(QStringLiteral("assets/fonts/Roboto-Regular.ttf"));
    aset::muatFont(QStringLiteral("assets/fonts/Roboto-Bold.ttf"));
    return keluarga;
}

// The sheet is converted from 210 by 297 millimetres; the margins are handed on unconverted, the
// vertical one first.
tl::Halaman a4(double marginTegak, double marginDatar) {
    return {QSizeF(dokumen_vektor::mm(210), dokumen_vektor::mm(297)), marginTegak, marginDatar};
}

// Callers name only the options that differ from these defaults. Designated initialisers must
// follow the declaration order, so moving a field breaks the calls that name several.
struct OpsiTeks {
    double jarakHuruf = 0;
    Rata rata = Rata::kiri;
    bool tebal = false;
    double tinggi = 0; // line height as a multiple of the size; 0 = the font's own
    QColor warna = hitam;
};

// Alignment is left out because it belongs to the block, not to the type style; teks passes it on
// separately.
tl::Gaya gaya(double ukuran, const OpsiTeks &o = {}) {
    return {.ukuran = ukuran,
            .tebal = o.tebal,
            .jarakHuruf = o.jarakHuruf,
            .tinggiBaris = o.tinggi,
            .warna = o.warna};
}

PBlok teks(const QString &isi, double ukuran, const OpsiTeks &o = {}) {
    return tl::teks(isi, gaya(ukuran, o), o.rata);
}

// padV applies above and below alike, while left and right differ so that the outer column of a
// table can get more room. The field order matters for the designated initialisers here too.
struct OpsiSel {
    double padKiri = 7;
    double padKanan = 7;
    double padV = 3;
    Rata rata = Rata::kiri;
    bool tebal = false;
    QColor warna = hitam;
};

// The padding is given as left, top, right, bottom.
PBlok sel(const QString &isi, double ukuran, const OpsiSel &o = {}) {
    return tl::kotak(teks(isi, ukuran, {.rata = o.rata, .tebal = o.tebal, .warna = o.warna}),
                     {o.padKiri, o.padV, o.padKanan, o.padV});
}

// Upper-cases the heading itself, so callers pass normal spelling.
PBlok judulKecil(const QString &judul) {
    return tl::kotak(teks(judul.toUpper(), 10, {.jarakHuruf = 1, .warna = abu}), {.bawah = 6});
}

struct BarisInfo {
    QString label;
    QString nilai;
};

// The label column has a fixed width, so values of all rows start at the same place; the value
// takes the rest after a gap of 8. Blocks that stand side by side are given the same label width.
PBlok blokInfo(const QString &judul, const QList<BarisInfo> &isi, double lebarLabel) {
    QList<PBlok> blok{judulKecil(judul)};
    for (const BarisInfo &b : isi)
        blok << tl::kotak(tl::baris({tl::tetap(lebarLabel, teks(b.label, 12, {.warna = abu})),
                                     tl::celah(8), tl::lentur(teks(b.nilai, 12, {.tebal = true}))}),
                          Tepi::sisi(0, 3.6));
    return tl::kolom(blok);
}

// The columns are flexible and only the two gaps of 20 are fixed, so the group fills whatever
// width it is given.
PBlok tigaKolom(const PBlok &a, const PBlok &b, const PBlok &c) {
    return tl::baris({tl::lentur(a), tl::celah(20), tl::lentur(b), tl::celah(20), tl::lentur(c)});
}

// Corners and letters scale with the side: at 46 the radius is 13.8 and the letters are 18.4. The
// initials are worked out now and stored in the lambda, since the shop name reference may be gone
// by the time it paints.
PBlok kotakLogo(const QString &namaToko, double ukuran) {
    return tl::lukisan(QSizeF(ukuran, ukuran), [huruf = inisial(namaToko), ukuran](
                                                   const tl::Alat &alat, QPainter &p, QRectF r) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(Qt::black));
        p.drawRoundedRect(r, 0.3 * ukuran, 0.3 * ukuran);
        alat.tulisDiTengah(p, r, huruf, gaya(0.4 * ukuran, {.tebal = true, .warna = Qt::white}));
    });
}

// Draws whatever it gets; kepalaDokumen trims the plate and leaves the pill out when it is blank.
PBlok platPil(const QString &plat) {
    return tl::kotak(teks(plat, 15, {.tebal = true, .warna = Qt::white}), Tepi::sisi(12, 5),
                     {.latar = hitam, .radius = 8});
}

// The sizes have no defaults: one left out of the initialiser would be 0, so each document names
// all four.
struct KepalaDokumen {
    QString info;
    QString judul;
    QString kode;
    QString namaToko;
    QString plat;
    double ukuranJudul;
    double ukuranKode;
    double ukuranLogo;
    double ukuranNama;
};

PBlok kepalaDokumen(const KepalaDokumen &k) {
    QList<PBlok> kanan{teks(k.judul, k.ukuranJudul, {.tebal = true}), tl::jarak(3),
                       teks(k.kode, k.ukuranKode, {.warna = abu})};
    // The pill and the gap above it are added together, so a document without a plate has no hole
    // under its code.
    if (!k.plat.trimmed().isEmpty())
        kanan << tl::jarak(8) << platPil(k.plat.trimmed());
    const PBlok toko = tl::kolom({teks(k.namaToko, k.ukuranNama, {.tebal = true}), tl::jarak(2),
                                  teks(k.info, 11.5, {.tinggi = 1.5, .warna = abu})});
    // The logo is fixed and the right column takes its natural width, so the shop's name and
    // address get what remains between them.
    return tl::baris({tl::tetap(k.ukuranLogo, kotakLogo(k.namaToko, k.ukuranLogo)), tl::celah(12),
                      tl::lentur(toko), tl::celah(22),
                      tl::alami(tl::kolomRata(kanan, Rata::kanan))});
}

// Filled by position, as in {11.5, 52, 12, 5}: caption size, room to sign, name size, gap above
// the name. All are doubles, so a swapped pair still compiles.
struct UkuranTandaTangan {
    double keterangan;
    double ruang;
    double nama;
    double jarakNama;
};

// Caption, room to sign, the line, the signer's name; as wide as it is given.
PBlok tandaTangan(const QString &keterangan, const QString &nama, const UkuranTandaTangan &u) {
    return tl::kolom({teks(keterangan, u.keterangan, {.rata = Rata::tengah, .warna = abu}),
                      tl::jarak(u.ruang), tl::garis(1, abu), tl::jarak(u.jarakNama),
                      teks(nama, u.nama, {.rata = Rata::tengah, .tebal = true})});
}

// Cells at column widths; a negative width takes what the others leave.
PBlok kolomTabel(const QList<PBlok> &sel, const QList<double> &lebar) {
    // Each cell needs a width at the same index, so both lists must be equally long. A row and its
    // header line up only because they pass the same width list.
    QList<tl::Anak> anak;
    for (qsizetype i = 0; i < sel.size(); ++i)
        anak << (lebar[i] < 0 ? tl::lentur(sel[i]) : tl::tetap(lebar[i], sel[i]));
    return tl::baris(anak, RataTegak::tengah);
}

// Each row draws just its top border, so two neighbouring rows share one line instead of doubling
// it.
PBlok barisKolom(const QList<PBlok> &sel, const QList<double> &lebar, QColor latar = {}) {
    return tl::kotak(kolomTabel(sel, lebar), {},
                     {.latar = latar, .garis = {.atas = 1}, .warnaGaris = garisMuda});
}

PBlok bandKelompok(const QString &nama, double ukuran, Tepi bantalan) {
    return tl::kotak(teks(nama, ukuran, {.jarakHuruf = 0.6, .tebal = true}), bantalan,
                     {.latar = krem});
}

PBlok aturanTebal() {
    return tl::garis(2, hitam);
}

// Shared by both feet, so the two documents word their print line alike.
QString garisCetak(const QString &kode, const QDateTime &dicetak) {
    return kode + QStringLiteral(" \u00b7 dicetak dari BrenvikPOS \u00b7 ") +
           format::tanggalWaktuWeb(dicetak);
}

// The absent case is tested first, so an empty optional is never dereferenced.
bool kosong(const std::optional<QString> &teks) {
    return !teks || teks->trimmed().isEmpty();
}

// The trimmed text, or "-" when absent or blank.
QString atauStrip(const std::optional<QString> &teks) {
    return kosong(teks) ? QStringLiteral("-") : teks->trimmed();
}

// ---- Service invoice -------------------------------------------------------------------------

const QList<double> kolomNota{34, -1, 74, 60, 110, 122};

// Used for the customer block and for the signature, so both show the same name for a sale without
// a customer.
QString namaPelanggan(const Transaksi &t) {
    return kosong(t.pelanggan) ? QStringLiteral("Pelanggan Umum") : *t.pelanggan;
}

// A voucher code wins over a reason label. With neither, nothing is returned and the discount line
// carries no brackets.
std::optional<QString> alasanManual(const Transaksi &t) {
    if (!t.diskonManual)
        return std::nullopt;
    if (!kosong(t.diskonManual->kodeVoucher))
        return QStringLiteral("Voucher ") + *t.diskonManual->kodeVoucher;
    if (!kosong(t.diskonManual->labelAlasan))
        return t.diskonManual->labelAlasan;
    return std::nullopt;
}

// An empty result means that there is nothing to put in brackets after the method, for instance a
// transfer without a bank account.
QString detailBayar(const Pembayaran &b) {
    switch (b.metode) {
    case MetodeBayar::qris:
    case MetodeBayar::transfer:
        return b.akunBank ? b.akunBank->bank + pemisah + b.akunBank->noRekening : QString();
    case MetodeBayar::kartu:
        return b.mesinEdc ? b.mesinEdc->label : QString();
    case MetodeBayar::tempo:
        return b.jatuhTempo ? QStringLiteral("Jatuh tempo ") + format::tanggalPendek(*b.jatuhTempo)
                            : QString();
    // Cash has no detail here because teksBayar writes its amount and change on its own.
    case MetodeBayar::tunai:
        break;
    }
    return QString();
}

// Like the receipt: the deposit used, then what the method paid of the rest.
QString teksBayar(const Transaksi &t) {
    const Pembayaran &b = t.pembayaran;
    // Settled by the deposit alone: one line and no method. When no deposit amount is recorded,
    // the total of the invoice stands in for it.
    if (b.lunasDariUangMuka)
        return QStringLiteral("Dibayar uang muka ") +
               format::rupiah(t.uangMuka > 0 ? t.uangMuka : t.total.total);
    QStringList baris;
    if (t.uangMuka > 0)
        baris << QStringLiteral("Uang Muka ") + format::rupiah(t.uangMuka);
    // Cash prints the stored amount and change as they are; the deposit is not subtracted here.
    if (b.metode == MetodeBayar::tunai) {
        baris << QStringLiteral("Tunai ") + format::rupiah(b.jumlah) +
                     QStringLiteral(" \u00b7 kembali ") + format::rupiah(b.kembalian);
    } else {
        // The amount is the rest after the deposit: a total of 500.000 with 200.000 paid in
        // advance gives a deposit line of 200.000 and a method line of 300.000.
        QString metode = struk::labelMetode(b.metode) + QLatin1Char(' ') +
                         format::rupiah(t.total.total - t.uangMuka);
        if (const QString detail = detailBayar(b); !detail.isEmpty())
            metode += QStringLiteral(" (") + detail + QLatin1Char(')');
        baris << metode;
    }
    return baris.join(QLatin1Char('\n'));
}

// Address on the first line, telephone and NPWP on the second. Blank entries are skipped before
// joining, so no empty line or loose separator appears.
QString infoTokoNota() {
    QStringList baris;
    if (!mock_kasir::alamatToko().trimmed().isEmpty())
        baris << mock_kasir::alamatToko();
    QStringList kontak;
    if (!mock_kasir::teleponToko().trimmed().isEmpty())
        kontak << mock_kasir::teleponToko();
    if (!mock_kasir::npwpToko().trimmed().isEmpty())
        kontak << QStringLiteral("NPWP ") + mock_kasir::npwpToko();
    if (!kontak.isEmpty())
        baris << kontak.join(pemisah);
    return baris.join(QLatin1Char('\n'));
}

PBlok barisNota(const ItemNota &item, int nomor) {
    const bool jasa = item.jenis == JenisItem::jasa;
    // The net amount of the line: a line total of 100.000 with a discount of 10.000 gives 90.000.
    const qint64 jumlah = frt::totalBaris(item.harga, item.qty) - item.diskon();
    QList<PBlok> uraian{teks(item.nama, 12.5, {.tebal = true})};
    // The discount label sits as a second, smaller text under the name, so it makes the row higher
    // but adds no column.
    if (const auto label = item.labelDiskon())
        uraian << teks(*label, 10.5);
    const OpsiSel tengah{.padKiri = 8, .padKanan = 8, .padV = 11, .rata = Rata::tengah};
    const OpsiSel kanan{.padKiri = 8, .padKanan = 8, .padV = 11, .rata = Rata::kanan};
    // A service leaves the quantity empty and repeats its net amount as the price; a part shows
    // its quantity and the price of one. Six cells match the six widths of kolomNota. Odd rows get
    // the light tint and even rows white, by the running number, so the stripes carry on across a
    // group band.
    return barisKolom(
        {sel(QString::number(nomor), 12.5, {.padKiri = 8, .padKanan = 8, .padV = 11, .warna = abu}),
         tl::kotak(tl::kolom(uraian), Tepi::sisi(8, 11)),
         sel(jasa ? QStringLiteral("Jasa") : QStringLiteral("Part"), 11, tengah),
         sel(jasa ? QString() : frt::qtyTeks(item.qty), 12.5, tengah),
         sel(format::rupiah(jasa ? jumlah : item.harga), 12.5, kanan),
         sel(format::rupiah(jumlah), 12.5,
             {.padKiri = 8, .padKanan = 12, .padV = 11, .rata = Rata::kanan, .tebal = true})},
        kolomNota, nomor % 2 == 1 ? QColor(belang) : QColor(Qt::white));
}

PBlok tabelNota(const Transaksi &t) {
    // The last heading asks for 12 on the right, the same as the amount cell in barisNota, so the
    // caption ends where the figures end.
    const auto kepala = [](const QString &isi, Rata rata, double padKanan = 8) {
        return sel(isi, 11,
                   {.padKiri = 8,
                    .padKanan = padKanan,
                    .padV = 10,
                    .rata = rata,
                    .tebal = true,
                    .warna = Qt::white});
    };
    // The header uses the same width list as the rows. Its fixed columns add up to 34 + 74 + 60 +
    // 110 + 122 = 400, and the description takes the remaining width.
    const PBlok band =
        tl::kotak(kolomTabel({kepala(QStringLiteral("No"), Rata::kiri),
                              kepala(QStringLiteral("Uraian jasa & sparepart"), Rata::kiri),
                              kepala(QStringLiteral("Kategori"), Rata::tengah),
                              kepala(QStringLiteral("Qty"), Rata::tengah),
                              kepala(QStringLiteral("Harga"), Rata::kanan),
                              kepala(QStringLiteral("Jumlah"), Rata::kanan, 12)},
                             kolomNota),
                  {}, {.latar = hitam});

    QList<ItemNota> jasa;
    QList<ItemNota> part;
    for (const ItemNota &i : t.items)
        (i.jenis == JenisItem::jasa ? jasa : part).append(i);
    // Bands appear only when both kinds are present; an invoice with parts alone needs no group
    // title.
    const bool berband = !jasa.isEmpty() && !part.isEmpty();
    QList<PBlok> isi;
    int nomor = 0;
    // Services come first here, the reverse of the work order. The number is kept outside the
    // loop, so after two services the first part is number 3.
    for (const auto &[nama, kelompok] : {std::pair{QStringLiteral("Jasa Servis"), jasa},
                                         std::pair{QStringLiteral("Sparepart & Bahan"), part}}) {
        if (kelompok.isEmpty())
            continue;
        if (berband)
            isi << bandKelompok(nama.toUpper(), 10.5, Tepi::sisi(8, 7));
        for (const ItemNota &i : kelompok)
            isi << barisNota(i, ++nomor);
    }
    return tl::tabel(band, isi, garisMuda);
}

PBlok barisJumlah(const QString &label, const QString &nilai) {
    return tl::kotak(tl::baris({tl::lentur(teks(label, 12.5, {.warna = abu})),
                                tl::alami(teks(nilai, 12.5, {.tebal = true}))}),
                     Tepi::sisi(0, 2));
}

// Prints the totals stored with the transaction and does not add up the rows again. Subtotals, tax
// and total are shown in every case, the tax even at 0, whereas a discount line needs an amount
// above 0.
PBlok kolomTotal(const Transaksi &t) {
    const TotalNota &n = t.total;
    QList<PBlok> blok{
        barisJumlah(QStringLiteral("Jasa servis"), format::rupiah(n.subtotalJasa)),
        barisJumlah(QStringLiteral("Sparepart & bahan"), format::rupiah(n.subtotalPart))};
    if (n.diskonOtomatis > 0) {
        // The customer's tier is named in brackets as the ground for the automatic discount, and
        // left out when blank.
        QString label = QStringLiteral("Diskon otomatis");
        if (!kosong(t.tier))
            label += QStringLiteral(" (") + t.tier->trimmed() + QLatin1Char(')');
        blok << barisJumlah(label, minus + format::rupiah(n.diskonOtomatis));
    }
    if (n.diskonManual > 0) {
        QString label = QStringLiteral("Diskon manual");
        if (const auto alasan = alasanManual(t))
            label += QStringLiteral(" (") + *alasan + QLatin1Char(')');
        blok << barisJumlah(label, minus + format::rupiah(n.diskonManual));
    }
    // After the tax come a thin rule, the total in large type aligned to the bottom with its
    // caption, and the same total in words.
    blok << barisJumlah(QStringLiteral("PPN ") + format::persenTeks(n.pajakPersen) +
                            QLatin1Char('%'),
                        format::rupiah(n.pajak))
         << tl::kotak(tl::garis(1, garisMuda), Tepi::sisi(0, 12))
         << tl::baris(
                {tl::lentur(teks(QStringLiteral("TOTAL"), 13, {.jarakHuruf = 0.65, .tebal = true})),
                 tl::alami(teks(format::rupiah(n.total), 27, {.tebal = true}))},
                RataTegak::bawah)
         << tl::jarak(6)
         << teks(struk::formatTerbilang(n.total), 11.5, {.rata = Rata::kanan, .warna = abu});
    return tl::kolom(blok);
}

// The totals keep a fixed width of 290 and the payment text takes the rest. The cashier's name
// follows the payment lines through a line break in the same text block.
PBlok barisBayar(const Transaksi &t) {
    const PBlok bayar = tl::kolom({judulKecil(QStringLiteral("Pembayaran")),
                                   teks(teksBayar(t) + QStringLiteral("\nDiterima oleh ") + t.kasir,
                                        12.5, {.tinggi = 1.6, .warna = abu})});
    return tl::baris({tl::lentur(bayar), tl::celah(26), tl::tetap(290, kolomTotal(t))});
}

PBlok kakiNota(const Transaksi &t, const QDateTime &dicetak) {
    const UkuranTandaTangan ukuran{11.5, 52, 12, 5};
    // The two signature columns and the gaps use 150 + 150 + 26 + 44 = 370; the shop's footer text
    // gets what is left. Bottom alignment puts its last line level with the signers' names.
    const PBlok isi = tl::baris(
        {tl::lentur(teks(mock_kasir::footerStruk().trimmed(), 11, {.tinggi = 1.6, .warna = abu})),
         tl::celah(26),
         tl::tetap(150, tandaTangan(QStringLiteral("Pelanggan"), namaPelanggan(t), ukuran)),
         tl::celah(44), tl::tetap(150, tandaTangan(QStringLiteral("Kasir"), t.kasir, ukuran))},
        RataTegak::bawah);
    return tl::kolom({tl::kotak(isi, {.atas = 22}, {.garis = {.atas = 1}, .warnaGaris = garisMuda}),
                      tl::jarak(16), teks(garisCetak(t.kode, dicetak), 10.5, {.warna = abuMuda})});
}

// Returns the body as a flat list of blocks from top to bottom, with the spacing as blocks of its
// own, so a section is moved together with the tl::jarak before it.
QList<PBlok> badanNota(const Transaksi &t) {
    const PBlok pelanggan = blokInfo(QStringLiteral("Pelanggan"),
                                     {{QStringLiteral("Nama"), namaPelanggan(t)},
                                      {QStringLiteral("Tipe"), atauStrip(t.tier)},
                                      {QStringLiteral("Telepon"), QStringLiteral("-")}},
                                     70);
    const PBlok kendaraan = blokInfo(QStringLiteral("Kendaraan"),
                                     {{QStringLiteral("Unit"), QStringLiteral("-")},
                                      {QStringLiteral("Odometer"), QStringLiteral("-")},
                                      {QStringLiteral("Plat"), atauStrip(t.plat)}},
                                     70);
    const PBlok pengerjaan =
        blokInfo(QStringLiteral("Pengerjaan"),
                 {{QStringLiteral("Work order"), atauStrip(t.kodeWo)},
                  {QStringLiteral("Tanggal"), format::tanggalWaktuWeb(t.waktu)},
                  {QStringLiteral("Kasir"), t.kasir}},
                 70);
    // An absent plate becomes an empty string, which kepalaDokumen treats as no pill.
    QList<PBlok> badan{kepalaDokumen({.info = infoTokoNota(),
                                      .judul = QStringLiteral("NOTA SERVIS"),
                                      .kode = t.kode,
                                      .namaToko = mock_kasir::namaToko(),
                                      .plat = t.plat.value_or(QString()),
                                      .ukuranJudul = 26,
                                      .ukuranKode = 12.5,
                                      .ukuranLogo = 46,
                                      .ukuranNama = 19}),
                       tl::jarak(22),
                       aturanTebal(),
                       tl::jarak(20),
                       tigaKolom(pelanggan, kendaraan, pengerjaan),
                       tl::jarak(26),
                       tabelNota(t),
                       tl::jarak(22),
                       barisBayar(t)};
    // Each note on its own, so that a long list of notes breaks between pages.
    if (!t.catatanServis.isEmpty()) {
        // Gap and heading are added only with at least one note, so an invoice without notes ends
        // at the totals.
        badan << tl::jarak(18) << judulKecil(QStringLiteral("Catatan servis"));
        for (const QString &catatan : t.catatanServis)
            badan << tl::kotak(
                teks(QStringLiteral("\u2022  ") + catatan, 12.5, {.tinggi = 1.5, .warna = abu}),
                {.bawah = 3});
    }
    return badan;
}

// ---- Work order ------------------------------------------------------------------------------

const QList<double> kolomWo{28, -1, 46, 100, 62};

// Serves both the info block and the signature, so an unassigned job says so in both places.
QString mekanik(const WorkOrder &wo) {
    return kosong(wo.mekanik) ? QStringLiteral("Belum ditugaskan") : *wo.mekanik;
}

// Shared by the complaint box and the closing band of the table, which therefore always agree.
QString teksEstimasi(const WorkOrder &wo) {
    return wo.garansi ? QStringLiteral("GRATIS") : format::rupiah(wo.total());
}

// An empty box to tick by hand. The inset of 0.6 is half the pen width of 1.2, which keeps the
// stroke inside the 11 by 11 square.
PBlok kotakKecil() {
    return tl::lukisan(QSizeF(11, 11), [](const tl::Alat &, QPainter &p, QRectF r) {
        p.setPen(QPen(QColor(abu), 1.2));
        p.setBrush(Qt::NoBrush);
        p.drawRect(r.adjusted(0.6, 0.6, -0.6, -0.6));
    });
}

// Unlike kotakKecil this one reflects the stored state of an item, drawn by the public
// lukisKotakCentang.
PBlok kotakCentang(bool selesai) {
    return tl::lukisan(QSizeF(14, 14), [selesai](const tl::Alat &, QPainter &p, QRectF r) {
        lukisKotakCentang(p, r, selesai);
    });
}

PBlok blokKeluhan(const WorkOrder &wo) {
    QString judul = QStringLiteral("KELUHAN PELANGGAN");
    if (!wo.gejala.isEmpty())
        judul += pemisah + wo.gejala.join(QStringLiteral(", ")).toUpper();
    // badanWo also calls for this block when only symptoms were recorded, so the complaint itself
    // can be blank here.
    const QString keluhan = wo.keluhan.trimmed().isEmpty() ? QStringLiteral("-") : wo.keluhan;
    const PBlok kiri = tl::kolom({teks(judul, 10, {.jarakHuruf = 1, .warna = abu}), tl::jarak(3),
                                  teks(keluhan, 12.5, {.tinggi = 1.55})});
    const PBlok estimasi =
        tl::kotak(tl::kolom({teks(QStringLiteral("ESTIMASI"), 10, {.jarakHuruf = 1, .warna = abu}),
                             tl::jarak(2), teks(teksEstimasi(wo), 17, {.tebal = true})}),
                  {.kiri = 14}, {.garis = {.kiri = 1}, .warnaGaris = garisMuda});
    // The left border is left out because the orange bar, 3 wide, takes its place.
    return tl::kotak(tl::baris({tl::lentur(kiri), tl::celah(14), tl::tetap(180, estimasi)}),
                     Tepi::sisi(14, 12),
                     {.garis = {.atas = 1, .kanan = 1, .bawah = 1},
                      .warnaGaris = garisMuda,
                      .batangKiri = 3,
                      .warnaBatang = jingga});
}

// Under warranty each row reads GRATIS; otherwise it shows the line total less the item's
// discount. The quantity of a service stays empty. The five cells match kolomWo.
PBlok barisWo(const WorkOrder &wo, const ItemWo &item, int nomor) {
    const bool jasa = item.jenis == JenisItem::jasa;
    const QString jumlah =
        wo.garansi ? QStringLiteral("GRATIS")
                   : format::rupiah(frt::totalBaris(item.harga, item.qty) - item.diskon);
    return barisKolom({sel(QString::number(nomor), 11.5, {.warna = abu}),
                       sel(item.nama, 11.5, {.tebal = true}),
                       sel(jasa ? QString() : frt::qtyTeks(item.qty), 11.5, {.rata = Rata::tengah}),
                       sel(jumlah, 11.5, {.rata = Rata::kanan}),
                       tl::kotak(tl::kolomRata({kotakCentang(item.selesai)}, Rata::tengah),
                                 {.atas = 3, .bawah = 3})},
                      kolomWo);
}

PBlok tabelWo(const WorkOrder &wo) {
    const auto kepala = [](const QString &isi, Rata rata) {
        return sel(isi, 11.5, {.padV = 5, .rata = rata, .tebal = true, .warna = Qt::white});
    };
    // Header, rows and closing band all use kolomWo: 28 + 46 + 100 + 62 = 236 is fixed and the
    // description gets the rest.
    const PBlok band =
        tl::kotak(kolomTabel({kepala(QStringLiteral("No"), Rata::kiri),
                              kepala(QStringLiteral("Uraian pekerjaan & part"), Rata::kiri),
                              kepala(QStringLiteral("Qty"), Rata::tengah),
                              kepala(QStringLiteral("Estimasi"), Rata::kanan),
                              kepala(QStringLiteral("Selesai"), Rata::tengah)},
                             kolomWo),
                  {}, {.latar = hitam});

    QList<ItemWo> part;
    QList<ItemWo> jasa;
    for (const ItemWo &i : wo.items)
        (i.jenis == JenisItem::jasa ? jasa : part).append(i);
    QList<PBlok> isi;
    int nomor = 0;
    // Parts first, then services, numbered through. Unlike the invoice, a group gets its band even
    // when it is the only one.
    for (const auto &[nama, kelompok] :
         {std::pair{QStringLiteral("SPAREPART"), part}, std::pair{QStringLiteral("JASA"), jasa}}) {
        if (kelompok.isEmpty())
            continue;
        isi << bandKelompok(nama, 9.5, Tepi::sisi(7, 3));
        for (const ItemWo &i : kelompok)
            isi << barisWo(wo, i, ++nomor);
    }
    // Both groups are skipped when there are no items, so this row fills the table; the closing
    // band still follows.
    if (wo.items.isEmpty())
        isi << tl::kotak(teks(QStringLiteral("Belum ada item."), 12, {.warna = abu}),
                         Tepi::sama(8));
    // The zero-height spacers hold the places of number, quantity and tick box, so the total falls
    // under the estimate column. Removing one would shift the amount to another width.
    isi << tl::kotak(
        kolomTabel(
            {tl::jarak(0),
             sel(QStringLiteral("TOTAL ESTIMASI"), 10, {.padV = 5, .tebal = true, .warna = abu}),
             tl::jarak(0), sel(teksEstimasi(wo), 12.5, {.rata = Rata::kanan, .tebal = true}),
             tl::jarak(0)},
            kolomWo),
        {}, {.latar = latarTutup});
    return tl::tabel(band, isi, garisMuda);
}

// Two boxes to tick by hand; the legend in kolomPemeriksaan gives the first the meaning "good" and
// the second "needs action", so their order must match it.
PBlok barisPemeriksaan(const QString &titik) {
    return tl::kotak(tl::baris({tl::lentur(teks(titik, 11)), tl::tetap(11, kotakKecil()),
                                tl::celah(4), tl::tetap(11, kotakKecil())},
                               RataTegak::tengah),
                     Tepi::sisi(0, 2),
                     {.garis = {.bawah = 1}, .warnaGaris = titikMuda, .garisTitik = true});
}

// Turns each text into one row with the given builder. It takes a plain function pointer, so a
// lambda with captures does not fit. Inside, the parameter hides the teks() builder.
QList<PBlok> barisSemua(const QStringList &teks, PBlok (*buat)(const QString &)) {
    QList<PBlok> hasil;
    for (const QString &t : teks)
        hasil << buat(t);
    return hasil;
}

PBlok kolomPemeriksaan(const QStringList &pemeriksaan) {
    QList<PBlok> blok{judulKecil(QStringLiteral("Pemeriksaan 20 titik"))};
    if (pemeriksaan.isEmpty()) {
        blok << teks(QStringLiteral("Belum ada item pemeriksaan diatur."), 11, {.warna = abu});
    } else {
        // The left column takes the larger half.
        const qsizetype kiri = (pemeriksaan.size() + 1) / 2;
        // With 5 points, (5 + 1) / 2 = 3 go left and 2 right; with a single point the right column
        // stays empty but keeps its width.
        blok << tl::baris(
            {tl::lentur(tl::kolom(barisSemua(pemeriksaan.mid(0, kiri), barisPemeriksaan))),
             tl::celah(16),
             tl::lentur(tl::kolom(barisSemua(pemeriksaan.mid(kiri), barisPemeriksaan)))});
    }
    const OpsiTeks keterangan{.warna = abu};
    // The legend is printed even when no points are set up.
    blok << tl::jarak(6)
         << tl::baris(
                {tl::alami(teks(QStringLiteral("Kolom 1 = baik"), 10.5, keterangan)), tl::celah(14),
                 tl::alami(teks(QStringLiteral("Kolom 2 = perlu tindakan"), 10.5, keterangan))});
    return tl::kolom(blok);
}

// Box, condition and a blank of underscores at the right edge to write on; the text takes the
// width between them.
PBlok barisKondisi(const QString &kondisi) {
    return tl::kotak(
        tl::baris({tl::tetap(11, kotakKecil()), tl::celah(8), tl::lentur(teks(kondisi, 11.5)),
                   tl::alami(teks(QStringLiteral("______"), 11.5, {.warna = abuMuda}))},
                  RataTegak::tengah),
        {.bawah = 4});
}

PBlok kolomKondisi(const QStringList &kondisi) {
    QList<PBlok> blok{judulKecil(QStringLiteral("Kondisi unit saat masuk"))};
    if (kondisi.isEmpty())
        blok << teks(QStringLiteral("Belum ada item kondisi diatur."), 11, {.warna = abu});
    else
        blok << barisSemua(kondisi, barisKondisi);
    // Four empty blocks, each 23 high with only a bottom line, form the writing lines. Together
    // they take 92 of the 110 given to the frame around them.
    QList<PBlok> garisTulis;
    for (int i = 0; i < 4; ++i)
        garisTulis << tl::kotak(nullptr, {}, {.garis = {.bawah = 1}, .warnaGaris = garisMuda}, 23);
    blok << tl::jarak(14) << judulKecil(QStringLiteral("Catatan tambahan mekanik"))
         << tl::kotak(tl::kolom(garisTulis), {}, {.garis = Tepi::sama(1), .warnaGaris = garisMuda},
                      110);
    return tl::kolom(blok);
}

// The conditions and the three signatures form one block under a thin rule, so they are handed to
// the layout as the foot and not as part of the body. The signers share the width, with gaps of
// 18.
PBlok kakiWo(const WorkOrder &wo, const QDateTime &dicetak) {
    const UkuranTandaTangan ukuran{11, 46, 11.5, 4};
    const PBlok tandaTanganTiga = tl::baris(
        {tl::lentur(tandaTangan(QStringLiteral("Pelanggan"), atauStrip(wo.pelanggan), ukuran)),
         tl::celah(18), tl::lentur(tandaTangan(QStringLiteral("Mekanik"), mekanik(wo), ukuran)),
         tl::celah(18),
         tl::lentur(
             tandaTangan(QStringLiteral("Service advisor"), atauStrip(wo.dibuatOleh), ukuran))});
    const PBlok syarat =
        teks(QStringLiteral("Pekerjaan tambahan di luar daftar ini hanya dikerjakan setelah "
                            "persetujuan pelanggan. Bengkel tidak bertanggung jawab atas barang "
                            "pribadi yang tertinggal di kendaraan."),
             10.5, {.tinggi = 1.6, .warna = abu});
    return tl::kolom({tl::kotak(tl::kolom({syarat, tl::jarak(16), tandaTanganTiga}), {.atas = 14},
                                {.garis = {.atas = 1}, .warnaGaris = garisMuda}),
                      tl::jarak(12), teks(garisCetak(wo.kode, dicetak), 10, {.warna = abu})});
}

QList<PBlok> badanWo(const WorkOrder &wo, const QStringList &kondisi,
                     const QStringList &pemeriksaan) {
    const PBlok pelanggan = blokInfo(QStringLiteral("Pelanggan"),
                                     {{QStringLiteral("Nama"), atauStrip(wo.pelanggan)},
                                      {QStringLiteral("Telepon"), atauStrip(wo.teleponPelanggan)}},
                                     78);
    // The same rule as in the text documents: below 1 counts as not recorded and prints "-".
    const QString odometer =
        wo.odometer && *wo.odometer >= 1 ? format::kilometer(*wo.odometer) : QStringLiteral("-");
    const PBlok kendaraan = blokInfo(QStringLiteral("Kendaraan"),
                                     {{QStringLiteral("Unit"), atauStrip(wo.kendaraan)},
                                      {QStringLiteral("Warna"), atauStrip(wo.warnaKendaraan)},
                                      {QStringLiteral("Odometer"), odometer}},
                                     78);
    // The formatted arrival time also goes through atauStrip, so an empty result would print "-"
    // like the other fields.
    const PBlok pengerjaan =
        blokInfo(QStringLiteral("Pengerjaan"),
                 {{QStringLiteral("Masuk"), atauStrip(format::tanggalWaktuWeb(wo.waktuMasuk))},
                  {QStringLiteral("Target"), atauStrip(wo.target)},
                  {QStringLiteral("Bay"), atauStrip(wo.bay)},
                  {QStringLiteral("Mekanik"), mekanik(wo)},
                  {QStringLiteral("Dibuat oleh"), atauStrip(wo.dibuatOleh)}},
                 78);
    QList<PBlok> badan{
        kepalaDokumen({.info = mock_kasir::alamatToko() + pemisah + mock_kasir::teleponToko(),
                       .judul = QStringLiteral("PERINTAH KERJA"),
                       .kode = wo.kode,
                       .namaToko = mock_kasir::namaToko(),
                       .plat = wo.plat,
                       .ukuranJudul = 23,
                       .ukuranKode = 12,
                       .ukuranLogo = 44,
                       .ukuranNama = 18}),
        tl::jarak(18), aturanTebal(), tl::jarak(16), tigaKolom(pelanggan, kendaraan, pengerjaan)};
    // Skipped, together with its gap, only if there is neither a complaint nor a symptom.
    if (!wo.keluhan.trimmed().isEmpty() || !wo.gejala.isEmpty())
        badan << tl::jarak(16) << blokKeluhan(wo);
    // Inspection points and the unit's condition stand side by side in one row, which is as high
    // as the taller of them; the condition column is fixed at 230.
    badan << tl::jarak(16) << tabelWo(wo) << tl::jarak(16)
          << tl::baris({tl::lentur(kolomPemeriksaan(pemeriksaan)), tl::celah(18),
                        tl::tetap(230, kolomKondisi(kondisi))});
    return badan;
}

} // namespace

// Takes the first letter of the first two words: "bengkel jaya motor" gives "BJ", "bengkel" gives
// "B". A blank name falls back to "ZR", so the logo is never empty. The pattern is static and
// compiled once.
QString inisial(const QString &namaToko) {
    static const QRegularExpression spasi(QStringLiteral("\\s+"));
    const QStringList kata = namaToko.trimmed().split(spasi, Qt::SkipEmptyParts);
    if (kata.isEmpty())
        return QStringLiteral("ZR");
    QString huruf = kata[0].left(1);
    if (kata.size() > 1)
        huruf += kata[1].left(1);
    return huruf.toUpper();
}

// Draws into any rectangle, which lets other painters use the same mark. The painter's pen and
// brush stay changed afterwards, so a caller that needs its own must save them.
void lukisKotakCentang(QPainter &p, const QRectF &r, bool selesai) {
    const QColor warna = selesai ? QColor(Qt::black) : QColor(abu);
    const double tepi = 1.3;
    p.setPen(QPen(warna, tepi));
    p.setBrush(Qt::NoBrush);
    // Moved in by half the pen width, 0.65, so the outer edge of the stroke meets the rectangle.
    p.drawRect(r.adjusted(tepi / 2, tepi / 2, -tepi / 2, -tepi / 2));
    if (!selesai)
        return;
    // Points given from the lower-left corner, upwards.
    const auto titik = [&r](double x, double y) {
        // Qt's y axis points down, so the height is subtracted from the bottom. In a 14 by 14 box
        // at the origin the tick runs from (3.08, 7) down to (5.88, 10.08) and up to (11.2, 3.36).
        return QPointF(r.left() + x * r.width(), r.bottom() - y * r.height());
    };
    QPainterPath centang(titik(0.22, 0.50));
    centang.lineTo(titik(0.42, 0.28));
    centang.lineTo(titik(0.80, 0.76));
    // The tick is 1.2 points thick; dividing by the points in one layout unit converts that to the
    // painter's units.
    p.setPen(QPen(QColor(Qt::black), 1.2 / tl::pt(1), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(centang);
}

// Asks for a single page up to 12 items; the 13th turns the flag off. Notes do not count towards
// this limit.
dokumen_vektor::DokumenVektor notaA4(const Transaksi &transaksi, const QDateTime &dicetak) {
    const QString keluarga = tema();
    return tl::rakit(keluarga, a4(52, 56), badanNota(transaksi), kakiNota(transaksi, dicetak),
                     transaksi.items.size() <= 12);
}

// Nothing is awaited, so the transaction reference is read in one go. A co_await placed before its
// last use would require the caller to keep the transaction alive until the task ends.
QCoro::Task<QByteArray> pdfNotaA4(const Transaksi &transaksi, QDateTime dicetak) {
    const dokumen_vektor::DokumenVektor dokumen = notaA4(transaksi, dicetak);
    co_return dokumen_vektor::kePdf(dokumen, QStringLiteral("Nota ") + transaksi.kode);
}

dokumen_vektor::DokumenVektor perintahKerjaA4(const WorkOrder &wo, const QStringList &kondisi,
                                              const QStringList &pemeriksaan,
                                              const QDateTime &dicetak) {
    const QString keluarga = tema();
    // All three limits must hold: 8 items, 24 inspection points and 8 conditions. A ninth item
    // alone is enough to turn the flag off.
    const bool satuHalaman =
        wo.items.size() <= 8 && pemeriksaan.size() <= 24 && kondisi.size() <= 8;
    return tl::rakit(keluarga, a4(44, 48), badanWo(wo, kondisi, pemeriksaan), kakiWo(wo, dicetak),
                     satuHalaman);
}

// The lists and the time are taken by value into the coroutine, the work order by reference, so
// the rule given at pdfNotaA4 applies to it as well.
QCoro::Task<QByteArray> pdfPerintahKerjaA4(const WorkOrder &wo, QStringList kondisi,
                                           QStringList pemeriksaan, QDateTime dicetak) {
    const dokumen_vektor::DokumenVektor dokumen =
        perintahKerjaA4(wo, kondisi, pemeriksaan, dicetak);
    co_return dokumen_vektor::kePdf(dokumen, QStringLiteral("Perintah kerja ") + wo.kode);
}

} // namespace dokumen_a4
