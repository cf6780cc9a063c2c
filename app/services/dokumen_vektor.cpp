#include "services/dokumen_vektor.h"

#include <QBuffer>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>

namespace dokumen_vektor {
namespace {

QPageLayout tataHalaman(QSizeF ukuran) {
    return QPageLayout(QPageSize(ukuran, QPageSize::Point, QString(), QPageSize::ExactMatch), QPageLayout::Portrait,
                       QMarginsF(0, 0, 0, 0), QPageLayout::Point);
}

void lukisDi(QPagedPaintDevice &perangkat, QPainter &pelukis, const DokumenVektor &dokumen) {
    const double skala = perangkat.logicalDpiX() / 72.0;
    pelukis.scale(skala, skala);
    pelukis.setRenderHint(QPainter::Antialiasing);
    pelukis.setRenderHint(QPainter::TextAntialiasing);
    Kanvas kanvas(pelukis, perangkat, dokumen.ukuranHalaman);
    dokumen.lukis(kanvas);
}

} // namespace

Kanvas::Kanvas(QPainter &pelukis, QPagedPaintDevice &perangkat, QSizeF ukuranHalaman)
    : pelukis_(pelukis)
    , perangkat_(perangkat)
    , ukuranHalaman_(ukuranHalaman) {}

QFont Kanvas::font(const QString &keluarga, double ukuranPt, bool tebal) const {
    QFont f(keluarga);
    // The painter is scaled to points, so the size is given in device-independent
    // units: the device's dpi would otherwise be applied twice.
    f.setPointSizeF(ukuranPt * 72.0 / perangkat_.logicalDpiY());
    f.setBold(tebal);
    f.setHintingPreference(QFont::PreferNoHinting);
    f.setKerning(false);
    return f;
}

void Kanvas::halamanBaru() {
    perangkat_.newPage();
    ++halaman_;
}

QByteArray kePdf(const DokumenVektor &dokumen, const QString &judul) {
    QByteArray bytes;
    {
        QBuffer penampung(&bytes);
        penampung.open(QIODevice::WriteOnly);
        QPdfWriter penulis(&penampung);
        penulis.setTitle(judul);
        penulis.setCreator(QStringLiteral("BrenvikPOS"));
        penulis.setPageLayout(tataHalaman(dokumen.ukuranHalaman));
        QPainter pelukis(&penulis);
        lukisDi(penulis, pelukis, dokumen);
    }
    return bytes;
}

bool lukisKe(QPrinter &printer, const DokumenVektor &dokumen) {
    printer.setFullPage(true);
    QPainter pelukis;
    if (!pelukis.begin(&printer))
        return false;
    lukisDi(printer, pelukis, dokumen);
    return pelukis.end();
}

} // namespace dokumen_vektor
