/*
 * Defines the private `Isi` here, so the destructor below sees the complete type that `unique_ptr`
 * must delete.
 */
#include "screens/kasir_katalog.h"

#include "screens/kasir_desktop.h"

struct PanelKatalog::Isi {};

PanelKatalog::PanelKatalog(KasirDesktop &, QWidget *induk) : QWidget(induk), isi_(new Isi) {}

PanelKatalog::~PanelKatalog() = default;

void PanelKatalog::mulai() {}

QCoro::Task<void> PanelKatalog::muatKatalog() { co_return; }
