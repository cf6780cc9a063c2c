/*
 * Defines two widgets that hide themselves on construction, so a layout gives them no room.
 */
#include "screens/kasir_antrean.h"

#include "screens/kasir_desktop.h"

struct StripAntrean::Isi {};

StripAntrean::StripAntrean(KasirDesktop &, QWidget *induk) : QWidget(induk), isi_(new Isi) {
    hide();
}

StripAntrean::~StripAntrean() = default;

PeringatanShift::PeringatanShift(QWidget *induk) : QWidget(induk) { hide(); }
