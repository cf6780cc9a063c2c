#pragma once
// A failure line with its "Coba lagi" button in a form, made in its place the first time there
// is a failure to show (most forms never have one).

#include "widgets/letak_tunda.h"

#include <QList>
#include <QString>
#include <functional>
#include <optional>

class QLabel;
class QPushButton;
class QWidget;

namespace galat_ulang {

// A failure and its "Coba lagi", made the first time there is one: at `letak`, the button on
// Tab before what `berikut` gives (the widget after it in the column, when it is made); beside
// the text in a row of their own, or `bertumpuk` under it.
class GalatUlang {
public:
    struct Tempat {
        letak_tunda::Letak letak;
        std::function<QWidget *()> berikut;
        bool bertumpuk = false;
    };

    GalatUlang() = default;
    GalatUlang(Tempat tempat, QString nama, QString namaUlang, std::function<void()> ulang);

    // Shows `galat`, or hides the line when there is none.
    void atur(const std::optional<QString> &galat);

private:
    QList<QWidget *> bagian() const;
    void buat();

    Tempat tempat_;
    QString nama_;
    QString namaUlang_;
    std::function<void()> ulang_;
    QWidget *wadah_ = nullptr;
    QLabel *teks_ = nullptr;
    QPushButton *tombol_ = nullptr;
};

} // namespace galat_ulang
