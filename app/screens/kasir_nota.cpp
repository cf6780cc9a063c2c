/*
 * Builds a panel around one line edit, created in the constructor and reached through `Isi`; the
 * widget tree owns the field, so callers of `kolomPelanggan` must not delete it.
 */
#include "screens/kasir_nota.h"

#include "screens/kasir_desktop.h"

#include <QLineEdit>
#include <QVBoxLayout>

struct PanelNota::Isi {
    QLineEdit *pelanggan = nullptr;
};

PanelNota::PanelNota(KasirDesktop &, QWidget *induk) : QWidget(induk), isi_(new Isi) {
    auto *kolom = new QVBoxLayout(this);
    isi_->pelanggan = new QLineEdit(this);
    kolom->addWidget(isi_->pelanggan);
}

PanelNota::~PanelNota() = default;

void PanelNota::fokusPelanggan() { isi_->pelanggan->setFocus(); }

QLineEdit *PanelNota::kolomPelanggan() const { return isi_->pelanggan; }

void PanelNota::bersihkanVoucher() {}
