#pragma once
// The A4 documents: the service invoice of a sale and the work order that goes with a vehicle
// into the workshop. Both are laid out afresh from the record, the shop identity values and the
// print time, as vector documents that become PDF bytes or paint straight onto a printer.

#include "models/transaksi.h"
#include "models/work_order.h"
#include "services/dokumen_vektor.h"

#include <QByteArray>
#include <QDateTime>
#include <QStringList>
#include <qcoro/qcorotask.h>

class QPainter;
class QRectF;

namespace dokumen_a4 {

// The service invoice. Throws std::runtime_error when a font cannot be loaded.
dokumen_vektor::DokumenVektor notaA4(const Transaksi &transaksi,
                                     const QDateTime &dicetak = QDateTime::currentDateTime());
// Its PDF, titled "Nota <code>".
QCoro::Task<QByteArray> pdfNotaA4(const Transaksi &transaksi,
                                  QDateTime dicetak = QDateTime::currentDateTime());

// The work order with the condition items noted at arrival and the inspection points. Throws
// std::runtime_error when a font cannot be loaded.
dokumen_vektor::DokumenVektor
perintahKerjaA4(const WorkOrder &wo, const QStringList &kondisi, const QStringList &pemeriksaan,
                const QDateTime &dicetak = QDateTime::currentDateTime());
// Its PDF, titled "Perintah kerja <code>".
QCoro::Task<QByteArray> pdfPerintahKerjaA4(const WorkOrder &wo, QStringList kondisi,
                                           QStringList pemeriksaan,
                                           QDateTime dicetak = QDateTime::currentDateTime());

// ---- Exposed for the tests -------------------------------------------------------------------

// The logo's letters: the first letters of the first two words, upper case; "ZR" without words.
QString inisial(const QString &namaToko);
// The done box of a work-order line in a square, the painter in layout px.
void lukisKotakCentang(QPainter &pelukis, const QRectF &kotak, bool selesai);

} // namespace dokumen_a4
