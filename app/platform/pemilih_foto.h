#pragma once
// Picking one photo of a supplier's note from the workstation's files.
//
// The picked image is scaled down to at most 1600 pixels wide, turned upright by its
// orientation tag and written again as JPEG of quality 80, so that a phone photo of a
// few megabytes goes to the server as a few hundred kilobytes.

#include <QByteArray>
#include <QString>
#include <functional>
#include <optional>
#include <qcoro/qcorotask.h>

// Where a photo comes from; a desktop has only its files.
enum class SumberFoto { galeri };

// A picked photo. Its bytes are read when asked for (`baca`), which throws when the file
// cannot be read as an image.
struct FotoTerpilih {
    QString jalur;
    QString nama;
    std::function<QByteArray()> baca;
};

namespace pemilih_foto {

// Files larger than this are refused before they are decoded.
constexpr qint64 ukuranBerkasMaks = 40LL * 1024 * 1024;
constexpr int lebarMaks = 1600;
constexpr int mutuJpeg = 80;

// The file dialog, filtered to the image formats this build reads, opened without a
// nested event loop. Completes with the picked file, or none when cancelled.
QCoro::Task<std::optional<FotoTerpilih>> pilih(SumberFoto sumber);

// The file at `jalur` as an upright JPEG at most lebarMaks wide; none for a file that is
// missing, too large, or not an image this build can read.
std::optional<QByteArray> siapkan(const QString &jalur);

// "<name without its extension>.jpg".
QString namaJpeg(const QString &jalur);

} // namespace pemilih_foto
