#pragma once
// The printable text documents of a work order as fixed-width lines: the work
// order itself, the bay card hung on the steering wheel, and the warranty-claim
// letter. Pure: reads its arguments and the shop identity.

#include "models/work_order.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

namespace cetak_wo {

enum class DokumenWo { perintahKerja, kartuGantung, klaimGaransi };

// The menu text of a document, also the first part of its print job's name.
QString labelDokumen(DokumenWo dokumen);

// The documents a work order can print, in menu order; the warranty-claim letter
// only for a warranty claim.
QList<DokumenWo> dokumenUntuk(const WorkOrder &wo);

// The lines of one document at `lebar` characters; `dicetak` is the print time
// shown in the footer.
QStringList susunDokumenWo(const WorkOrder &wo, DokumenWo dokumen, int lebar,
                           const QDateTime &dicetak = QDateTime::currentDateTime());

} // namespace cetak_wo
