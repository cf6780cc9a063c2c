#pragma once
// The booking dialog's day and hour: the field-like box that shows each and opens its picker,
// and the two small picker dialogs (a calendar that reads digits typed on it, and an hour).

#include <QAbstractButton>
#include <QDate>
#include <QString>
#include <QTime>
#include <functional>
#include <optional>
#include <qcoro/qcorotask.h>

class QPainter;
class QToolButton;

namespace pemilih_jadwal {

// The icons of the two boxes.
void gambarKalender(QPainter &p);
void gambarJam(QPainter &p);

// A white, field-like box 42 high with an icon and a text (grey while it is a
// placeholder); a tap runs its action. With a clear action it shows a small clear mark
// while there is something to clear.
class Pilih : public QAbstractButton {
public:
    Pilih(void (*ikon)(QPainter &), const QString &nama, QWidget *induk,
          std::function<void()> hapus = {});

    void atur(const QString &teks, bool petunjuk, bool bisaHapus);
    void aturHapusAktif(bool aktif);

    QSize sizeHint() const override { return {180, 42}; }

protected:
    void resizeEvent(QResizeEvent *) override;
    void paintEvent(QPaintEvent *) override;

private:
    // The clear mark, made the first time there is something to clear; on Tab it follows
    // its box.
    void buatHapus();
    void letakkanHapus();

    void (*ikon_)(QPainter &);
    std::function<void()> saatHapus_;
    QToolButton *hapus_ = nullptr;
    bool petunjuk_ = false;
};

// The day picker, `awal` chosen, from `pertama` to `terakhir`; none when it was closed.
QCoro::Task<std::optional<QDate>> pilihTanggal(QWidget *konteks, QDate awal, QDate pertama,
                                               QDate terakhir);
// The hour picker, `awal` shown; none when it was closed.
QCoro::Task<std::optional<QTime>> pilihJam(QWidget *konteks, QTime awal);

} // namespace pemilih_jadwal
