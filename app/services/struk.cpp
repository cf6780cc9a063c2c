/*
 * Lays out a transaction as the text lines of a receipt of a given width in columns, and spells
 * amounts out in Indonesian words. susunStruk creates one Penyusun and passes it through the
 * section helpers in the order they appear on paper; each helper appends its lines, and the
 * finished list is returned. Widths are counted in whole characters rather than UTF-16 units, and
 * wrapping, cutting and padding all build on that count. Totals, tax and change are taken from the
 * transaction as they stand.
 */
#include "services/struk.h"

#include "data/contoh/mock_kasir.h"
#include "utils/bulat.h"
#include "utils/format.h"
#include "utils/frt.h"

#include <QTextBoundaryFinder>
#include <algorithm>

namespace struk {

namespace {

QString spasi(qsizetype n) {
    // Callers pass differences of widths, which go negative when a text is wider than its room;
    // those count as zero.
    return QString(std::max<qsizetype>(n, 0), u' ');
}

// One column per whole character (grapheme cluster), so that a cut never leaves
// half a surrogate pair or a letter without its accent on the printer. Plain
// text, the usual case, has one character per UTF-16 unit.
bool satuUnitPerKarakter(const QString &t) {
    // The range leaves out control characters as well as everything from U+0300, where the
    // combining marks begin: a CR LF pair, for instance, is one cluster made of two units.
    return std::all_of(t.cbegin(), t.cend(),
                       [](QChar c) { return c.unicode() >= 0x20 && c.unicode() < 0x300; });
}

// The UTF-16 position after the first n characters of t (its end when it has fewer).
qsizetype posisiKolom(const QString &t, qsizetype n) {
    if (satuUnitPerKarakter(t))
        return std::min(n, t.size());
    QTextBoundaryFinder batas(QTextBoundaryFinder::Grapheme, t);
    qsizetype posisi = 0;
    for (qsizetype i = 0; i < n && posisi >= 0 && posisi < t.size(); ++i)
        posisi = batas.toNextBoundary();
    return posisi < 0 ? t.size() : posisi;
}

qsizetype kolom(const QString &t) {
    if (satuUnitPerKarakter(t))
        return t.size();
    QTextBoundaryFinder batas(QTextBoundaryFinder::Grapheme, t);
    qsizetype n = 0;
    // The finder starts at position 0, so only the ends of clusters are counted: an e followed by
    // U+0301 has one boundary, at 2, and counts as one column.
    while (batas.toNextBoundary() >= 0)
        ++n;
    return n;
}

QString kiriKolom(const QString &t, qsizetype n) {
    return t.left(posisiKolom(t, n));
}

QString rataKiri(const QString &t, qsizetype lebar) {
    return t + spasi(lebar - kolom(t));
}

QString tanpaBlankKanan(const QString &t) {
    qsizetype akhir = t.size();
    while (akhir > 0 && t.at(akhir - 1).isSpace())
        --akhir;
    return t.left(akhir);
}

QString tanpaBlankKiri(const QString &t) {
    qsizetype awal = 0;
    while (awal < t.size() && t.at(awal).isSpace())
        ++awal;
    return t.mid(awal);
}

bool kosong(const QString &t) {
    return t.trimmed().isEmpty();
}

bool kosong(const std::optional<QString> &t) {
    return !t || kosong(*t);
}

// The lines of one receipt, appended in print order at one width.
class Penyusun {
public:
    explicit Penyusun(int lebar)
        : lebar_(lebar) {}

    void tambah(const QString &baris) { baris_.append(baris); }
    void tambah(const QStringList &baris) { baris_.append(baris); }
    void garis(QChar c = u'-') { tambah(QString(std::max(lebar_, 0), c)); }
    void label(const QString &label, const QString &nilai) {
        tambah(kolomBungkus(label, nilai, lebar_));
    }
    void bungkus(const QString &teks) { tambah(bungkusTeks(teks, lebar_)); }
    void tengah(const QString &teks) { tambah(struk::tengah(teks, lebar_)); }
    int lebar() const { return lebar_; }
    QStringList hasil() const { return baris_; }

private:
    int lebar_;
    QStringList baris_;
};

void kepalaToko(Penyusun &p) {
    p.tengah(mock_kasir::namaToko().toUpper());
    if (!kosong(mock_kasir::alamatToko()))
        p.tengah(mock_kasir::alamatToko());
    QStringList kontak;
    if (!kosong(mock_kasir::teleponToko()))
        kontak.append(mock_kasir::teleponToko());
    if (!kosong(mock_kasir::npwpToko()))
        kontak.append(QStringLiteral("NPWP ") + mock_kasir::npwpToko());
    if (!kontak.isEmpty())
        p.tengah(kontak.join(QStringLiteral(" \u00b7 ")));
    p.garis();
}

void identitasNota(Penyusun &p, const Transaksi &t) {
    p.label(QStringLiteral("Nota"), t.kode);
    if (!kosong(t.kodeWo))
        p.label(QStringLiteral("Work order"), *t.kodeWo);
    p.label(QStringLiteral("Tanggal"), format::tanggalWaktuWeb(t.waktu));
    p.label(QStringLiteral("Kasir"), t.kasir);
    QString pelanggan = kosong(t.pelanggan) ? QStringLiteral("Pelanggan Umum") : *t.pelanggan;
    if (!kosong(t.tier))
        pelanggan += QStringLiteral(" \u00b7 ") + t.tier->trimmed();
    p.label(QStringLiteral("Pelanggan"), pelanggan);
    if (!kosong(t.plat))
        p.label(QStringLiteral("Unit"), *t.plat);
    p.garis();
}

void barisItem(Penyusun &p, const ItemNota &item) {
    // The amount is net of the item's discount, while the quantity line below shows harga as it
    // stands; the discount label accounts for the difference.
    const QString jumlah = format::rupiah(frt::totalBaris(item.harga, item.qty) - item.diskon());
    const std::optional<QString> labelDiskon = item.labelDiskon();
    // A service prints no quantity: name and amount share a line and the discount follows. Other
    // items put the discount between the name and the quantity line.
    if (item.jenis == JenisItem::jasa) {
        p.label(item.nama, jumlah);
        if (labelDiskon)
            p.bungkus(*labelDiskon);
        return;
    }
    p.bungkus(item.nama);
    if (labelDiskon)
        p.bungkus(*labelDiskon);
    p.label(frt::qtyTeks(item.qty) + QStringLiteral(" x ") + format::rupiah(item.harga), jumlah);
}

void rincian(Penyusun &p, const QList<ItemNota> &items) {
    QList<ItemNota> jasa;
    QList<ItemNota> lain;
    for (const ItemNota &item : items)
        (item.jenis == JenisItem::jasa ? jasa : lain).append(item);
    // A title only tells the groups apart; a one-group receipt needs none.
    const bool berjudul = !jasa.isEmpty() && !lain.isEmpty();
    // With only one group filled, berjudul is false, so the call for the empty group adds nothing,
    // not even its title.
    const auto kelompok = [&](const QString &judul, const QList<ItemNota> &isi) {
        if (berjudul)
            p.tambah(judul);
        for (const ItemNota &item : isi)
            barisItem(p, item);
    };
    kelompok(QStringLiteral("JASA SERVIS"), jasa);
    kelompok(QStringLiteral("SPAREPART & BAHAN"), lain);
    p.garis();
}

QString keteranganDiskonManual(const std::optional<DiskonManual> &d) {
    if (!d)
        return QString();
    // A voucher code wins over a reason label when both are set.
    if (!kosong(d->kodeVoucher))
        return QStringLiteral(" (Voucher ") + *d->kodeVoucher + u')';
    if (!kosong(d->labelAlasan))
        return QStringLiteral(" (") + *d->labelAlasan + u')';
    return QString();
}

void ringkasan(Penyusun &p, const Transaksi &t, bool terbilang) {
    const TotalNota &n = t.total;
    p.label(QStringLiteral("Jasa servis"), format::rupiah(n.subtotalJasa));
    p.label(QStringLiteral("Sparepart & bahan"), format::rupiah(n.subtotalPart));
    // Discounts are held as positive amounts, so the minus sign is put in front here; a zero
    // discount gets no line.
    if (n.diskonOtomatis > 0) {
        const QString tier =
            kosong(t.tier) ? QString() : QStringLiteral(" (") + t.tier->trimmed() + u')';
        p.label(QStringLiteral("Diskon otomatis") + tier, u'-' + format::rupiah(n.diskonOtomatis));
    }
    if (n.diskonManual > 0)
        p.label(QStringLiteral("Diskon manual") + keteranganDiskonManual(t.diskonManual),
                u'-' + format::rupiah(n.diskonManual));
    p.label(QStringLiteral("PPN ") + format::persenTeks(n.pajakPersen) + u'%',
            format::rupiah(n.pajak));
    p.garis(u'=');
    p.label(QStringLiteral("TOTAL"), format::rupiah(n.total));
    if (terbilang)
        p.bungkus(formatTerbilang(n.total));
    p.garis(u'=');
}

// A missing account, terminal or due date gives an empty text, and the caller then leaves out the
// brackets.
QString rincianMetode(const Pembayaran &b) {
    switch (b.metode) {
    case MetodeBayar::qris:
    case MetodeBayar::transfer:
        return b.akunBank ? b.akunBank->bank + QStringLiteral(" \u00b7 ") + b.akunBank->noRekening
                          : QString();
    case MetodeBayar::kartu:
        return b.mesinEdc ? b.mesinEdc->label : QString();
    case MetodeBayar::tempo:
        return b.jatuhTempo && b.jatuhTempo->isValid()
                   ? QStringLiteral("Jatuh tempo ") + format::tanggalPendek(*b.jatuhTempo)
                   : QString();
    case MetodeBayar::tunai:
        break;
    }
    return QString();
}

void pembayaran(Penyusun &p, const Transaksi &t) {
    const Pembayaran &b = t.pembayaran;
    if (t.uangMuka > 0)
        p.label(QStringLiteral("Uang Muka"), u'-' + format::rupiah(t.uangMuka));
    // Tested before the method, so a receipt settled by its down payment prints neither a method
    // nor change, whatever metode holds.
    if (b.lunasDariUangMuka) {
        p.label(QStringLiteral("Dibayar uang muka"),
                format::rupiah(t.uangMuka > 0 ? t.uangMuka : t.total.total));
    } else if (b.metode == MetodeBayar::tunai) {
        p.label(QStringLiteral("Tunai"), format::rupiah(b.jumlah));
        p.label(QStringLiteral("Kembali"), format::rupiah(b.kembalian));
    } else {
        const QString rincian = rincianMetode(b);
        const QString detail =
            rincian.isEmpty() ? QString() : QStringLiteral(" (") + rincian + u')';
        // Prints the balance after the down payment rather than b.jumlah, which only the cash
        // branch uses.
        p.label(labelMetode(b.metode) + detail,
                format::rupiah(bulat::kurang(t.total.total, t.uangMuka)));
    }
    p.garis();
}

void catatanServis(Penyusun &p, const QStringList &catatan) {
    if (catatan.isEmpty())
        return;
    p.tambah(QStringLiteral("CATATAN SERVIS"));
    for (const QString &c : catatan) {
        // Two columns are kept for the bullet or the indent: at 32 columns the text wraps at 30,
        // and continuation lines align under the first.
        const QStringList baris = bungkusTeks(c, p.lebar() - 2);
        for (qsizetype i = 0; i < baris.size(); ++i)
            p.tambah((i == 0 ? QStringLiteral("\u2022 ") : QStringLiteral("  ")) + baris.at(i));
    }
    p.garis();
}

void penutup(Penyusun &p, const QString &kode) {
    // bungkusTeks does not treat a newline as a break, so the footer has to be split into its
    // lines first.
    const QStringList footer = mock_kasir::footerStruk().split(u'\n');
    for (const QString &baris : footer)
        if (!kosong(baris))
            p.bungkus(baris);
    p.tambah(QString());
    p.tengah(kode);
}

} // namespace

QStringList susunStruk(const Transaksi &transaksi, int lebar, bool terbilang) {
    Penyusun p(lebar);
    kepalaToko(p);
    identitasNota(p, transaksi);
    rincian(p, transaksi.items);
    ringkasan(p, transaksi, terbilang);
    pembayaran(p, transaksi);
    catatanServis(p, transaksi.catatanServis);
    penutup(p, transaksi.kode);
    return p.hasil();
}

QStringList bungkusTeks(const QString &teks, int lebar) {
    // Below 1 no cut would shorten the rest, and the wrap would never end.
    const qsizetype w = std::max(lebar, 1);
    QStringList hasil;
    QString sisa = teks.trimmed();
    while (kolom(sisa) > w) {
        const qsizetype batas = posisiKolom(sisa, w);
        // The search starts at batas itself, so a space right after a full line counts: "ganti oli
        // mesin" at width 9 has one at index 9 and breaks into "ganti oli" and "mesin".
        qsizetype potong = sisa.lastIndexOf(u' ', batas);
        // With no space in reach the word is cut at the full width. potong is then at least 1, so
        // the rest shrinks on each pass.
        if (potong <= 0)
            potong = batas;
        hasil.append(tanpaBlankKanan(sisa.left(potong)));
        sisa = tanpaBlankKiri(sisa.mid(potong));
    }
    // Added even when empty, so the list has at least one line; kolomBungkus relies on that for
    // last().
    hasil.append(sisa);
    return hasil;
}

QString kolomTeks(const QString &kiri, const QString &kanan, int lebar) {
    const qsizetype ruang = lebar - kolom(kanan);
    // The left text gives way; the right one is never cut. At width 32 with a right text of 10
    // columns, 21 remain for the left one and one for the gap.
    const QString muat =
        kolom(kiri) > ruang - 1 ? kiriKolom(kiri, std::max<qsizetype>(ruang - 1, 0)) : kiri;
    return rataKiri(muat, ruang) + kanan;
}

QStringList kolomBungkus(const QString &label, const QString &nilai, int lebar) {
    const qsizetype ruang = lebar - kolom(nilai);
    if (kolom(label) <= ruang - 1)
        return {rataKiri(label, ruang) + nilai};
    // With fewer than 8 columns left for the label, the value gets its own right-aligned line
    // below. At width 32 a value of 24 columns leaves 7 and goes there; one of 23 leaves 8 and
    // stays beside the label.
    if (ruang - 1 < 8)
        return bungkusTeks(label, lebar) << spasi(ruang) + nilai;
    QStringList baris = bungkusTeks(label, static_cast<int>(ruang - 1));
    baris.last() = rataKiri(baris.last(), ruang) + nilai;
    return baris;
}

QStringList tengah(const QString &teks, int lebar) {
    QStringList baris = bungkusTeks(teks, lebar);
    // Only the left side is padded, and an odd remainder falls to the right: 7 columns in 32 get
    // 12 spaces in front.
    for (QString &b : baris)
        b.prepend(spasi((lebar - kolom(b)) / 2));
    return baris;
}

// Splits off the largest unit, spells its count by recursion and appends the rest: 2500 becomes
// terbilang(2), "ribu" and terbilang(500), together "dua ribu lima ratus".
QString terbilang(qint64 n) {
    static const QStringList satuan = {
        QString(),
        QStringLiteral("satu"),
        QStringLiteral("dua"),
        QStringLiteral("tiga"),
        QStringLiteral("empat"),
        QStringLiteral("lima"),
        QStringLiteral("enam"),
        QStringLiteral("tujuh"),
        QStringLiteral("delapan"),
        QStringLiteral("sembilan"),
        QStringLiteral("sepuluh"),
        QStringLiteral("sebelas"),
    };
    const auto susun = [](const QString &depan, const QString &belakang) {
        return (depan + belakang).trimmed();
    };
    // Nothing for zero lets round numbers end after their unit: 20 is "dua puluh" with an empty
    // rest, and susun trims the space left over.
    if (n <= 0)
        return QString();
    if (n < 12)
        return satuan.at(static_cast<int>(n));
    if (n < 20)
        return susun(terbilang(n - 10), QStringLiteral(" belas"));
    if (n < 100)
        return susun(terbilang(n / 10) + QStringLiteral(" puluh "), terbilang(n % 10));
    if (n < 200)
        return susun(QStringLiteral("seratus "), terbilang(n - 100));
    if (n < 1000)
        return susun(terbilang(n / 100) + QStringLiteral(" ratus "), terbilang(n % 100));
    // One thousand takes the prefix form, as one hundred does above; from a million on the count
    // is spelled, so 1000000 is "satu juta".
    if (n < 2000)
        return susun(QStringLiteral("seribu "), terbilang(n - 1000));
    if (n < 1000000)
        return susun(terbilang(n / 1000) + QStringLiteral(" ribu "), terbilang(n % 1000));
    if (n < 1000000000)
        return susun(terbilang(n / 1000000) + QStringLiteral(" juta "), terbilang(n % 1000000));
    return susun(terbilang(n / 1000000000) + QStringLiteral(" miliar "), terbilang(n % 1000000000));
}

QString formatTerbilang(qint64 jumlah) {
    QString kata = terbilang(jumlah).simplified();
    // terbilang returns nothing for zero, and kata[0] below needs at least one character.
    if (kata.isEmpty())
        kata = QStringLiteral("nol");
    kata[0] = kata[0].toUpper();
    return QStringLiteral("Terbilang: ") + kata + QStringLiteral(" rupiah");
}

QString labelMetode(MetodeBayar metode) {
    switch (metode) {
    case MetodeBayar::tunai:
        return QStringLiteral("Tunai");
    case MetodeBayar::qris:
        return QStringLiteral("QRIS");
    case MetodeBayar::kartu:
        return QStringLiteral("Kartu Debit/Kredit");
    case MetodeBayar::transfer:
        return QStringLiteral("Transfer Bank");
    case MetodeBayar::tempo:
        return QStringLiteral("Tempo/Piutang");
    }
    return QString();
}

} // namespace struk
