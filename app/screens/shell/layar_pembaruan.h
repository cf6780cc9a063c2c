#pragma once
// The full-window screen of a mandatory update, and the opening of the update's
// download page (the shell's update banner opens it the same way).

#include "data/api/pembaruan.h"

#include <QWidget>

namespace pembaruan_desktop {

// Opens the download page in the system's browser. When the address cannot be read
// or the browser does not open, a notice on `layar` shows the address to copy.
void bukaUnduhanPembaruan(QWidget *layar, const QString &alamat);

} // namespace pembaruan_desktop

// Lies over the whole window while the server demands an update. Its content follows
// pembaruan::infoPembaruan while that is mandatory, else shows the information it was
// built with. It has its own notices (they show above it), and nothing on it closes it.
class LayarWajibUpdate : public QWidget {
    Q_OBJECT
public:
    explicit LayarWajibUpdate(InfoPembaruan info, QWidget *induk = nullptr);

    const InfoPembaruan &info() const { return info_; }
    // What the screen shows now.
    const InfoPembaruan &infoTampil() const { return tampil_; }

private:
    void bangunIsi();

    InfoPembaruan info_;
    InfoPembaruan tampil_;
    QWidget *isi_ = nullptr;
};
