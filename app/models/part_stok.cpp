/*
 * Copies a stock record with stokBaru as its absolute quantity, not a change.
 */
#include "models/part_stok.h"

PartStok PartStok::copyWith(qint64 stokBaru) const {
    PartStok salinan = *this;
    salinan.stok = stokBaru;
    return salinan;
}
