#pragma once
// Everything the system prints goes through here as a vector document: fixed-width text
// (receipts, work-order documents, the test page) is laid out here in the Cousine monospace
// font; A4 documents come from their own builders. The document is painted directly on the
// printer saved for its kind, or through the system print dialog when none is saved. Every
// outcome comes back as a HasilCetak with a message for the user; nothing here throws.
//
// Pages on a direct print: rolls are 58 or 80 mm wide and exactly as long as the document
// needs, without margins; sheets are A5 or A4 with 20 mm margins, and the document's page is
// scaled uniformly to fit inside them, centred across, from the top margin (a text sheet, laid
// out on the same paper with margins of its own, comes out at 73 % of its size on A5 and 81 %
// on A4). Through the print dialog the pages go out at their own size from the corner of
// whatever paper the user picks.

#include "services/dokumen_vektor.h"
#include "services/pengaturan_cetak.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <qcoro/qcorotask.h>

// The outcome of one print request.
struct HasilCetak {
    bool ok = false; // the job was handed to a printer
    QString pesan;

    bool operator==(const HasilCetak &) const = default;
};

namespace pencetak {

// Prints text lines on the paper of the kind's settings, read once at the start.
QCoro::Task<HasilCetak> cetakTeks(QStringList baris, JenisCetak jenis, QString namaPekerjaan);

// Runs the builder and prints its document with the kind's settings; the paper only chooses the
// page of a direct print. A failing builder gives "Gagal mencetak: <its error>".
using PembuatDokumen = std::function<QCoro::Task<dokumen_vektor::DokumenVektor>()>;
QCoro::Task<HasilCetak> cetakPdfA4(PembuatDokumen pembuat, JenisCetak jenis, QString namaPekerjaan);

// The installed printers' names sorted by character code (capitals first); empty on failure.
QCoro::Task<QStringList> daftarPrinter();

// ---- Exposed for tests and for saving documents as PDF ----

// The text lines laid out for the paper, k = pengaturan_cetak::kolom characters per line, in
// Cousine at the size that makes k characters fill the width inside the margins:
// - rolls: one page W mm wide (58 or 80) and n × 1.18 F + 18 mm high, 3 mm margins,
//   F = (W − 6 mm) / k / 0.6, one box 1.18 F high per line;
// - sheets: A5 or A4 pages with 14 mm margins, F = (page width − 28 mm) / k / 0.6, the lines
//   flowing over as many pages as needed, one font height plus 2 pt per line.
// Empty lines keep their height. A line longer than k characters is wrapped at k: the rest goes
// on the following line(s), so nothing runs past the margin or is lost. Throws
// std::runtime_error when the font cannot be loaded (nothing is kept: the next call retries).
dokumen_vektor::DokumenVektor dokumenTeks(const QStringList &baris, KertasCetak kertas);

// The font size of the text layout on that paper, in points.
double ukuranFont(KertasCetak kertas);

} // namespace pencetak
