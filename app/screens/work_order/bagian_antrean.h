#pragma once
// The painted parts of the queue board: the header's card, the stage tiles, the table's
// columns for a width, its heading and the row of one work order, and the reload button.

#include "models/work_order.h"
#include "theme/app_theme.h"

#include <QAbstractButton>
#include <QFont>
#include <QList>
#include <QRect>
#include <QString>
#include <QVariantAnimation>
#include <QWidget>
#include <optional>

namespace bagian_antrean {

// Below this width the plate stands under the code and the mechanic under the stage: beside
// the work order's panel the age and the total keep their columns, and the vehicle's its
// heading whole.
inline constexpr int lebarRapat = 940;
// The table is laid out at least this wide, the least the stacked columns need; below it, it
// scrolls sideways. No window the program allows gives it less.
inline constexpr int lebarMinTabel = 640;
// From this width the complaint has a column of its own; below it, it is a line of the
// vehicle's cell.
inline constexpr int lebarKeluhan = 1100;

enum class IsiKolom {
    kode,
    plat,
    kodePlat,
    kendaraan,
    keluhan,
    mekanik,
    tahap,
    tahapMekanik,
    lama,
    total
};

struct Kolom {
    QString judul;
    IsiKolom isi;
    int x = 0;
    int lebar = 0;
    bool operator==(const Kolom &) const = default;
};

// The columns for a table given `lebar`, laid out at least lebarMinTabel wide.
QList<Kolom> susunKolom(int lebar);

// A text of a painted row or heading, cut to its place once for its value and width, not
// on every paint.
struct TeksSel {
    QRect kotak;
    QFont font;
    QColor warna;
    int rata = Qt::AlignLeft;
    QString isi;
};

// The header's card, painted by itself with a hairline instead of shadows: the search
// field inside is a card of its own, and the graphics effects that paint card shadows do
// not nest.
class KartuKepala : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override;
};

// A stage tile: icon, count and label; the tile of the current filter is selected.
class UbinTahap : public QAbstractButton {
public:
    UbinTahap(std::optional<TahapWo> tahap, QWidget *induk);

    // `jumlah`: none while no load has told it (shown as a dash, never as 0).
    void atur(std::optional<qint64> jumlah, bool terpilih);

protected:
    void paintEvent(QPaintEvent *) override;

private:
    std::optional<TahapWo> tahap_;
    TeksSel label_;
    std::optional<qint64> jumlah_ = -1;
    bool terpilih_ = false;
};

// One work order of the table, painted in the columns of the table.
class BarisWo : public QAbstractButton {
public:
    explicit BarisWo(QWidget *induk);

    // Repaints only when something it shows changed, the time since check-in included.
    void tampilkan(const WorkOrder &wo, bool dipilih, const QList<Kolom> &kolom,
                   bool sebarisKeluhan);

    const WorkOrder &wo() const { return wo_; }
    // The texts as its last paint showed them, each cut to its column ("…" where it did
    // not fit) in its place; none before that paint.
    QList<TeksSel> selTampil() const;

protected:
    void paintEvent(QPaintEvent *) override;

private:
    QString teksLama() const;
    // The texts of every column for the current values and columns.
    void susun();
    // A stage pill: the label in the stage colour, bold, on a 12 % tint of it.
    TeksSel pil(TahapWo t, QPoint kiriTengah) const;

    struct Font {
        QFont tebal = AppTheme::font(12.5, 800);
        QFont biasa = AppTheme::font(12.5, 500);
        QFont kecil = AppTheme::font(11, 500);
        QFont pil = AppTheme::font(11, 700);
    };
    const Font font_;
    WorkOrder wo_;
    bool dipilih_ = false;
    QList<Kolom> kolom_;
    bool sebarisKeluhan_ = false;
    bool tersusun_ = false;
    QList<TeksSel> teks_;
    TeksSel pil_;
    TeksSel lama_;
    QString lamaUtuh_;
};

// The headings of the table.
class KepalaTabel : public QWidget {
public:
    explicit KepalaTabel(QWidget *induk);

    void aturKolom(const QList<Kolom> &kolom);
    // The headings as shown, each cut to its column in its place.
    const QList<TeksSel> &selTampil() const { return teks_; }

protected:
    void paintEvent(QPaintEvent *) override;

private:
    QFont font_ = AppTheme::font(10.5, 800);
    QList<TeksSel> teks_;
};

// The reload button: a turning ring while a full load runs, the refresh icon, or the
// error icon with the failure as its tooltip.
class TombolMuatUlang : public QAbstractButton {
public:
    explicit TombolMuatUlang(QWidget *induk);

    // `galat`: the failure as the board tells it.
    void atur(bool memuat, const std::optional<QString> &galat);

protected:
    void paintEvent(QPaintEvent *) override;

private:
    bool memuat_ = false;
    bool galat_ = false;
    QVariantAnimation putar_;
};

} // namespace bagian_antrean
