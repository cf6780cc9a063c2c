// The A4 service invoice of 10 and 100 lines, laid out and written to PDF bytes, beside a bare
// QPdfWriter page carrying the same strings drawn one under another without any layout; and
// the text receipt of the 100-line sale. Median time per document.

#include "services/dokumen_a4.h"
#include "services/struk.h"
#include "statistik.h"
#include "utils/aset.h"
#include "utils/format.h"
#include "utils/frt.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QPainter>
#include <QPdfWriter>
#include <cstdio>
#include <vector>

namespace {

// Builds the same sale for the same `n`, so runs are comparable. `plat` and `pelanggan` must be
// set here because teksNota dereferences them without a check.
Transaksi penjualan(int n) {
    Transaksi t;
    t.kode = QStringLiteral("TRX-0042");
    t.waktu = QDateTime(QDate(2025, 8, 4), QTime(14, 30));
    t.kasir = QStringLiteral("Rina");
    t.pelanggan = QStringLiteral("Budi Santoso");
    t.plat = QStringLiteral("B 1234 XY");
    qint64 jasa = 0;
    qint64 part = 0;
    for (int i = 0; i < n; ++i) {
        ItemNota b;
        b.jenis = i % 3 == 0 ? JenisItem::jasa : JenisItem::part;
        b.nama = QStringLiteral("%1 nomor %2")
                     .arg(b.jenis == JenisItem::jasa ? "Servis" : "Sparepart")
                     .arg(i + 1);
        // Prices rise by 137 a line, from 12500 to 13733 on the tenth, so the amounts differ from
        // row to row.
        b.harga = 12500 + 137 * i;
        // Services get a fractional quantity, parts a whole one from 1 to 4 (i = 7 gives 4). The
        // line total is then added to whichever subtotal the conditional picks; teksNota uses the
        // same frt::totalBaris, so its row amounts add up to these subtotals.
        b.qty = b.jenis == JenisItem::jasa ? 1.5 : 1 + i % 4;
        (b.jenis == JenisItem::jasa ? jasa : part) += frt::totalBaris(b.harga, b.qty);
        t.items.append(b);
    }
    // Multiplying before dividing keeps the loss below one unit: 199 * 11 / 100 is 21, while 199 /
    // 100 * 11 would be 11. The fraction is cut off, not rounded.
    const qint64 pajak = (jasa + part) * 11 / 100;
    t.total = {.subtotalJasa = jasa,
               .subtotalPart = part,
               .pajak = pajak,
               .pajakPersen = 11,
               .total = jasa + part + pajak};
    // Paid with the exact total, hence no change.
    t.pembayaran = {.metode = MetodeBayar::tunai, .jumlah = t.total.total, .kembalian = 0};
    return t;
}

// The invoice's texts, a table row's cells on one line.
QList<QStringList> teksNota(const Transaksi &t) {
    // A row holds at most six cells, because halamanPolos places them at sixths of the page width.
    // A seventh would start at the right edge.
    QList<QStringList> baris{
        {QStringLiteral("Bengkel Sarvenda Motor"), QStringLiteral("NOTA SERVIS"), t.kode},
        {QStringLiteral("Jl. Anggrek Baru No. 27, Kota Pelita"), *t.plat},
        {QStringLiteral("PELANGGAN"), QStringLiteral("KENDARAAN"), QStringLiteral("PENGERJAAN")},
        {QStringLiteral("Nama"), *t.pelanggan, QStringLiteral("Unit"), QStringLiteral("-"),
         QStringLiteral("Tanggal"), format::tanggalWaktuWeb(t.waktu)},
        {QStringLiteral("No"), QStringLiteral("Uraian jasa & sparepart"),
         QStringLiteral("Kategori"), QStringLiteral("Qty"), QStringLiteral("Harga"),
         QStringLiteral("Jumlah")}};
    int nomor = 0;
    for (const ItemNota &i : t.items)
        baris << QStringList{QString::number(++nomor),
                             i.nama,
                             i.jenis == JenisItem::jasa ? QStringLiteral("Jasa")
                                                        : QStringLiteral("Part"),
                             frt::qtyTeks(i.qty),
                             format::rupiah(i.harga),
                             format::rupiah(frt::totalBaris(i.harga, i.qty))};
    baris << QStringList{QStringLiteral("Tunai ") + format::rupiah(t.pembayaran.jumlah),
                         QStringLiteral("Jasa servis"), format::rupiah(t.total.subtotalJasa)}
          << QStringList{QStringLiteral("TOTAL"), format::rupiah(t.total.total),
                         struk::formatTerbilang(t.total.total)}
          << QStringList{QStringLiteral("Pelanggan"), QStringLiteral("Kasir"),
                         t.kode + QStringLiteral(" \u00b7 dicetak dari BrenvikPOS")};
    return baris;
}

// Draws each cell at a fixed place with no measuring, wrapping or clipping, so a long text may run
// into the next cell. That leaves font handling and PDF writing as the cost to compare with.
QByteArray halamanPolos(const QList<QStringList> &baris, const QString &keluarga) {
    QByteArray bytes;
    QBuffer penampung(&bytes);
    penampung.open(QIODevice::WriteOnly);
    QPdfWriter penulis(&penampung);
    penulis.setPageSize(QPageSize(QPageSize::A4));
    QPainter p(&penulis);
    QFont font(keluarga);
    font.setPointSizeF(9);
    p.setFont(font);
    const int tinggi = penulis.height();
    // A sixth of an inch is 12 points, enough for the 9-point font. The step is in device units,
    // like height(): 200 at 1200 dpi.
    const int langkah = penulis.logicalDpiY() / 6;
    int y = langkah;
    for (const QStringList &sel : baris) {
        for (int i = 0; i < sel.size(); ++i)
            p.drawText(QPointF(penulis.width() * i / 6.0, y), sel[i]);
        // Past the bottom the text starts again at the top of the same page. The 100-line sale
        // gives 5 + 100 + 3 = 108 rows, more than the 70 steps of 12 points in A4's 842, so its
        // later rows overprint earlier ones instead of opening a second page.
        y = y + langkah < tinggi ? y + langkah : langkah;
    }
    // Ending the painter completes the PDF in the buffer. It must happen before `bytes` is
    // returned, as the destructors run only after that.
    p.end();
    return bytes;
}

// Runs nine rounds of `ulang` calls and takes the median of the round averages, so one disturbed
// round does not move the result. A 50 ms round of 20 calls counts as 2.5 ms. `ulang` must be
// above zero.
template <typename F> double medianMs(int ulang, F kerja) {
    std::vector<double> putaran;
    for (int r = 0; r < 9; ++r) {
        QElapsedTimer t;
        t.start();
        for (int i = 0; i < ulang; ++i)
            kerja();
        putaran.push_back(t.nsecsElapsed() / 1e6 / ulang);
    }
    return bench::median(putaran);
}

} // namespace

int main(int argc, char **argv) {
    // Must come before the application object, which picks its platform when constructed. A
    // platform already set in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication aplikasi(argc, argv);
    const QString keluarga = aset::muatFont(QStringLiteral("assets/fonts/Roboto-Regular.ttf"));
    qsizetype jejak = 0; // keeps the optimiser from dropping the work
    for (int n : {10, 100}) {
        const Transaksi t = penjualan(n);
        // The short invoice is repeated more often so that a round lasts long enough to time: 9 *
        // 20 = 180 documents against 9 * 5 = 45.
        const int ulang = n == 10 ? 20 : 5;
        const double nota = medianMs(ulang, [&] {
            jejak += dokumen_vektor::kePdf(dokumen_a4::notaA4(t), QStringLiteral("Nota")).size();
        });
        // teksNota is called inside the timed work, so the plain page also pays for formatting its
        // amounts and dates.
        const double polos =
            medianMs(ulang, [&] { jejak += halamanPolos(teksNota(t), keluarga).size(); });
        std::printf("nota A4 %3d baris: %8.2f ms; halaman QPdfWriter polos dengan teks yang sama: "
                    "%7.2f ms (%.1fx)\n",
                    n, nota, polos, nota / polos);
    }
    const Transaksi t = penjualan(100);
    const double teks = medianMs(200, [&] { jejak += struk::susunStruk(t, 48).size(); });
    std::printf("susunStruk 100 baris, 48 kolom: %8.3f ms\n", teks);
    // The exit code depends on the sum, which makes the produced sizes an observable result.
    return jejak == 42 ? 1 : 0;
}
