#pragma once
// The module page "Pelanggan": a paged, searchable table of the workshop's customers
// with a status filter, and the form that creates, edits and deletes a customer. It
// works only through MasterRepo; every change is followed by a reload.

#include "models/master_data.h"
#include "models/pengguna.h"

#include <QString>
#include <QWidget>
#include <optional>
#include <qcoro/qcorotask.h>

class BarisChip;
namespace daftar_master {
class DaftarMaster;
struct Konfig;
} // namespace daftar_master

class PelangganDesktop : public QWidget {
    Q_OBJECT
public:
    explicit PelangganDesktop(Pengguna pengguna, QWidget *induk = nullptr);

private:
    // The list's set-up for the rights of `p_`.
    daftar_master::Konfig konfig();
    void pilihStatus(int i);

    Pengguna p_;
    std::optional<QString> status_;
    daftar_master::DaftarMaster *daftar_ = nullptr;
    BarisChip *chip_ = nullptr;
};

namespace pelanggan_desktop {

// The form; "simpan" after a save, "hapus" after a deletion, none after "Batal".
QCoro::Task<std::optional<QString>> tampilkanFormPelanggan(QWidget *konteks,
                                                           std::optional<PelangganMaster> p);
// The delete right of the active user (true when nobody is signed in).
bool penggunaHapusIzin();

} // namespace pelanggan_desktop
