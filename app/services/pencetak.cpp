/*
 * Lays text out as a vector document, or takes one from a caller's builder, and turns it into a
 * print job whose outcome is a HasilCetak. Both printing entry points read the settings of the
 * job's kind and end in kirim, which picks the saved printer or the dialog. Each wraps that work
 * in tanpaGagal, so anything thrown while building or painting ends as a message. Lengths are in
 * points throughout, with mm() converting the millimetre figures.
 */
#include "services/pencetak.h"

#include "platform/cetak_sistem.h"
#include "utils/aset.h"

#include <QPageLayout>
#include <QPrinter>
#include <QPrinterInfo>
#include <algorithm>
#include <exception>

namespace pencetak {
namespace {

using dokumen_vektor::DokumenVektor;
using dokumen_vektor::Kanvas;
using dokumen_vektor::mm;

// The first two margins are part of the text layout itself; marginCetakLembar only places a
// finished page on the sheet of a direct print, so a text sheet gets both.
const double marginGulungan = mm(3);
const double marginLembar = mm(14);
const double marginCetakLembar = mm(20);

HasilCetak hasil(bool ok, const QString &pesan) {
    return {ok, pesan};
}

double lebarKertas(KertasCetak kertas) {
    switch (kertas) {
    case KertasCetak::mm58:
        return mm(58);
    case KertasCetak::mm80:
        return mm(80);
    case KertasCetak::a5:
        return mm(148);
    case KertasCetak::a4:
        return mm(210);
    }
    return mm(210);
}

QSizeF ukuranLembar(KertasCetak kertas) {
    return kertas == KertasCetak::a5 ? QSizeF(mm(148), mm(210)) : QSizeF(mm(210), mm(297));
}

// A line wider than the paper goes on over the following lines, k characters each.
QStringList bungkus(const QStringList &baris, int k) {
    // Lines of up to k characters, empty ones included, pass unchanged. With k = 4, "ABCDEFGHIJ"
    // becomes "ABCD", "EFGH" and "IJ", and an exact multiple of k leaves no empty piece behind. k
    // must be above zero, because the loop advances by it.
    QStringList hasil;
    hasil.reserve(baris.size());
    for (const QString &b : baris) {
        if (b.size() <= k) {
            hasil.append(b);
            continue;
        }
        for (qsizetype i = 0; i < b.size(); i += k)
            hasil.append(b.mid(i, k));
    }
    return hasil;
}

// One page exactly as long as its lines; each line a box 1.18 F high.
DokumenVektor dokumenGulungan(const QStringList &baris, KertasCetak kertas,
                              const QString &keluarga) {
    const double ukuran = ukuranFont(kertas);
    const double tinggiBaris = 1.18 * ukuran;
    // Of the extra 18 mm, 3 mm are the top margin where the first line starts, which leaves 15 mm
    // blank below the last line.
    const QSizeF halaman(lebarKertas(kertas), baris.size() * tinggiBaris + mm(18));
    // Captured by value: the painter runs after this function has returned, so it must hold its
    // own lines and measures.
    return {halaman, [=](Kanvas &kanvas) {
                const QRawFont font = kanvas.fontTepat(keluarga, ukuran);
                for (qsizetype i = 0; i < baris.size(); ++i) {
                    // The box's top plus the ascent gives the baseline the text stands on.
                    const QPointF garisDasar(marginGulungan,
                                             marginGulungan + i * tinggiBaris + font.ascent());
                    kanvas.tulis(garisDasar, baris.at(i), font, 0.6 * ukuran);
                }
            }};
}

// The lines flowing over as many pages as they need, one font height plus 2 pt each.
DokumenVektor dokumenLembar(const QStringList &baris, KertasCetak kertas, const QString &keluarga) {
    const double ukuran = ukuranFont(kertas);
    const QSizeF halaman = ukuranLembar(kertas);
    return {halaman, [=](Kanvas &kanvas) {
                const QRawFont font = kanvas.fontTepat(keluarga, ukuran);
                const double tinggi = font.ascent() + font.descent();
                const double bawah = halaman.height() - marginLembar;
                double y = marginLembar;
                for (const QString &b : baris) {
                    // Tested before a line is written, so a new page begins only when there is a
                    // line to put on it. The 2 pt gap after a line is left out of the test: the
                    // last line may end right at the bottom margin.
                    if (y + tinggi > bawah) {
                        kanvas.halamanBaru();
                        y = marginLembar;
                    }
                    kanvas.tulis(QPointF(marginLembar, y + font.ascent()), b, font, 0.6 * ukuran);
                    y += tinggi + 2;
                }
            }};
}

QPageLayout tataHalaman(QSizeF ukuran, double margin) {
    // ExactMatch keeps Qt from replacing the size with a standard one that is merely close, which
    // would change a roll's length.
    return QPageLayout(QPageSize(ukuran, QPageSize::Point, QString(), QPageSize::ExactMatch),
                       QPageLayout::Portrait, QMarginsF(margin, margin, margin, margin),
                       QPageLayout::Point);
}

// The page of a direct print: a roll as long as the document at the roll's width, or the
// sheet with its margins.
QPageLayout tataCetak(KertasCetak kertas, QSizeF dokumen) {
    if (!pengaturan_cetak::gulungan(kertas)) {
        const QPageSize lembar(kertas == KertasCetak::a5 ? QPageSize::A5 : QPageSize::A4);
        return tataHalaman(lembar.size(QPageSize::Point), marginCetakLembar);
    }
    const double lebar = lebarKertas(kertas);
    // The height follows the document's proportions at the roll's width: an A4 page on an 80 mm
    // roll gives 297 × 80 / 210, about 113 mm. The empty case avoids dividing by a zero width.
    const double tinggi = dokumen.isEmpty() ? 0 : dokumen.height() * lebar / dokumen.width();
    return tataHalaman(QSizeF(lebar, tinggi), 0);
}

bool lukisDiterima(QPrinter &printer, const DokumenVektor &dokumen, const QRectF &bidang) {
    // The order matters: the job's acceptance is asked about only once painting has succeeded.
    return dokumen_vektor::lukisKe(printer, dokumen, bidang) &&
           cetak_sistem::pekerjaanDiterima(printer);
}

QCoro::Task<HasilCetak> lewatDialog(DokumenVektor dokumen, QString namaPekerjaan) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(namaPekerjaan);
    // The dialog starts from the document's own page; whatever the user picks, the pages go out
    // as they are from the paper's corner.
    printer.setPageLayout(tataHalaman(dokumen.ukuranHalaman, 0));
    // Cancelling counts as not printed: ok is false and nothing has been painted yet.
    if (!co_await cetak_sistem::tanyaDialog(printer))
        co_return hasil(false, QStringLiteral("Cetak dibatalkan."));
    if (!lukisDiterima(printer, dokumen, QRectF(QPointF(0, 0), dokumen.ukuranHalaman)))
        co_return hasil(false, QStringLiteral("Printer menolak pekerjaan cetak."));
    co_return hasil(true, QStringLiteral("Dikirim ke printer."));
}

HasilCetak langsung(const DokumenVektor &dokumen, const PengaturanCetak &pengaturan,
                    const QString &namaPekerjaan) {
    // Needs a saved printer; kirim checks that before calling.
    const QString nama = *pengaturan.printer;
    // Exact names only: CUPS itself would also find "pdf" for "PDF".
    const QPrinterInfo info = QPrinterInfo::availablePrinterNames().contains(nama)
                                  ? QPrinterInfo::printerInfo(nama)
                                  : QPrinterInfo();
    if (info.isNull() || info.printerName() != nama)
        return hasil(
            false,
            QStringLiteral("Printer \"%1\" tidak ditemukan. Cek Pengaturan Cetak.").arg(nama));

    QPrinter printer(info, QPrinter::HighResolution);
    printer.setDocName(namaPekerjaan);
    const QPageLayout tata = tataCetak(pengaturan.kertas, dokumen.ukuranHalaman);
    // If the whole layout is refused, at least the paper size is requested on its own.
    if (!printer.setPageLayout(tata))
        printer.setPageSize(tata.pageSize());
    // Laid out inside the margins of the page the printer really took.
    const double margin = pengaturan_cetak::gulungan(pengaturan.kertas) ? 0 : marginCetakLembar;
    // fullRect ignores the layout's margins, so they are taken off here by hand: A4 leaves 170 ×
    // 257 mm, a roll its whole page.
    const QRectF bidang = printer.pageLayout()
                              .fullRect(QPageLayout::Point)
                              .adjusted(margin, margin, -margin, -margin);
    if (!lukisDiterima(printer, dokumen, bidang))
        return hasil(false, QStringLiteral("Printer menolak pekerjaan cetak."));
    return hasil(true, QStringLiteral("Dikirim ke %1.").arg(nama));
}

QCoro::Task<HasilCetak> kirim(DokumenVektor dokumen, PengaturanCetak pengaturan,
                              QString namaPekerjaan) {
    if (!pengaturan.printer)
        co_return co_await lewatDialog(dokumen, namaPekerjaan);
    co_return langsung(dokumen, pengaturan, namaPekerjaan);
}

// Whatever fails on the way becomes "Gagal mencetak: <error>".
QCoro::Task<HasilCetak> tanpaGagal(QCoro::Task<HasilCetak> kerja) {
    QString galat;
    try {
        // The task stores an exception thrown inside it and rethrows it when awaited, so the await
        // has to stay within the try.
        co_return co_await std::move(kerja);
    } catch (const std::exception &e) {
        galat = QString::fromUtf8(e.what());
    } catch (...) {
        galat = QStringLiteral("kesalahan tidak dikenal");
    }
    co_return hasil(false, QStringLiteral("Gagal mencetak: ") + galat);
}

QCoro::Task<HasilCetak> cetakTeksInti(QStringList baris, JenisCetak jenis, QString namaPekerjaan) {
    const PengaturanCetak pengaturan = pengaturan_cetak::pengaturanUntuk(jenis);
    // dokumenTeks runs inside this coroutine, so a font that fails to load is caught by tanpaGagal
    // too.
    co_return co_await kirim(dokumenTeks(baris, pengaturan.kertas), pengaturan, namaPekerjaan);
}

QCoro::Task<HasilCetak> cetakPdfA4Inti(PembuatDokumen pembuat, JenisCetak jenis,
                                       QString namaPekerjaan) {
    // Read before the builder runs, so settings changed while it works do not affect this job. The
    // builder is held by value and outlives its own await.
    const PengaturanCetak pengaturan = pengaturan_cetak::pengaturanUntuk(jenis);
    DokumenVektor dokumen = co_await pembuat();
    co_return co_await kirim(std::move(dokumen), pengaturan, namaPekerjaan);
}

} // namespace

double ukuranFont(KertasCetak kertas) {
    const double margin =
        pengaturan_cetak::gulungan(kertas) ? 2 * marginGulungan : 2 * marginLembar;
    // A character cell is 0.6 of the font size, hence the last division. If kolom gave 32 on a 58
    // mm roll, 52 mm (147.4 pt) / 32 / 0.6 would be about 7.7 pt.
    return (lebarKertas(kertas) - margin) / pengaturan_cetak::kolom(kertas) / 0.6;
}

DokumenVektor dokumenTeks(const QStringList &baris, KertasCetak kertas) {
    const QString keluarga = aset::muatFont(QStringLiteral("assets/fonts/Cousine-Regular.ttf"));
    // Wrapped before the layout is chosen, so a roll's height counts the continuation lines as
    // well.
    const QStringList isi = bungkus(baris, pengaturan_cetak::kolom(kertas));
    return pengaturan_cetak::gulungan(kertas) ? dokumenGulungan(isi, kertas, keluarga)
                                              : dokumenLembar(isi, kertas, keluarga);
}

QCoro::Task<HasilCetak> cetakTeks(QStringList baris, JenisCetak jenis, QString namaPekerjaan) {
    return tanpaGagal(cetakTeksInti(std::move(baris), jenis, std::move(namaPekerjaan)));
}

QCoro::Task<HasilCetak> cetakPdfA4(PembuatDokumen pembuat, JenisCetak jenis,
                                   QString namaPekerjaan) {
    return tanpaGagal(cetakPdfA4Inti(std::move(pembuat), jenis, std::move(namaPekerjaan)));
}

QCoro::Task<QStringList> daftarPrinter() {
    QStringList nama;
    try {
        nama = QPrinterInfo::availablePrinterNames();
    } catch (...) {
        nama.clear();
    }
    std::sort(nama.begin(), nama.end());
    co_return nama;
}

} // namespace pencetak
