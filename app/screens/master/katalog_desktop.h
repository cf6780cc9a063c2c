#pragma once
// The module page "Katalog": the branch's services and parts, one kind at a time, each
// a paged, searchable table with category chips, an active switch per row, and the
// forms that create, edit and delete a record. It works only through MasterRepo and
// keeps nothing but its page state: every change is followed by a reload.

#include "models/master_data.h"
#include "models/pengguna.h"

#include <QString>
#include <QWidget>
#include <optional>
#include <qcoro/qcorotask.h>

class KatalogDesktop : public QWidget {
    Q_OBJECT
public:
    explicit KatalogDesktop(Pengguna pengguna, QWidget *induk = nullptr);

private:
    // Shows the list of the kind chosen, made afresh.
    void tampilkanDaftar();

    Pengguna p_;
    bool jasa_ = true;
    QWidget *daftar_ = nullptr;
};

namespace katalog_desktop {

// The forms; "simpan" after a save, "hapus" after a deletion, none after "Batal".
QCoro::Task<std::optional<QString>> tampilkanFormPart(QWidget *konteks,
                                                      std::optional<PartMaster> part);
QCoro::Task<std::optional<QString>> tampilkanFormJasa(QWidget *konteks,
                                                      std::optional<JasaMaster> jasa);

// "-" below 1, else the rupiah amount.
QString tarif(qint64 jumlah);
// "10%", "12,5%" for a percent, "Rp 15.000" for a rupiah commission.
QString komisi(const JasaMaster &j);

} // namespace katalog_desktop
