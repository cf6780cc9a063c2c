#pragma once
// The work-order panel's question answered by a text (a hold or cancel reason, the
// complaint): a field of one or more lines, sent while the dialog stays open.

#include "screens/work_order/kartu_kirim.h"

#include <QString>
#include <optional>
#include <qcoro/qcorotask.h>

class QWidget;

namespace dialog_tanya {

// `catatan` is a green note above the field; a `wajib` answer may not be blank.
struct Tanya {
    QString judul;
    QString label;
    QString awal{};
    int baris = 1;
    std::optional<QString> catatan{};
    QString petunjuk{};
    QString tombol = QStringLiteral("Simpan");
    bool wajib = false;
};

// Asks `t` in front of `konteks`; `kirim` sends the answer.
QCoro::Task<void> tanyaTeks(QWidget *konteks, Tanya t, kartu_kirim::KirimIsi kirim);

} // namespace dialog_tanya
