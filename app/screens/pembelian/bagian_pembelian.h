#pragma once
// Small parts shared by the purchase list and the purchase dialogs: a row that opens on a
// click or on Enter, a two-segment choice, the rupiah amount field, a field under a label
// its column paints, a note under a field and a bordered box.

#include <QLineEdit>
#include <QList>
#include <QPair>
#include <QString>
#include <QWidget>
#include <optional>

class QAbstractButton;
class QButtonGroup;
class QLabel;
class QLayout;
class QVBoxLayout;
class WadahLukis;

namespace bagian_pembelian {

// What an amount shows when it no longer fits.
inline const QString teksTerlaluBesar = QStringLiteral("Jumlah terlalu besar.");

// A note under a field, wrapped; it keeps the heights it measured.
QLabel *keterangan(const QString &teks, QWidget *induk = nullptr);

// A white box with a hairline border, rounded.
QWidget *kotakGaris(QWidget *induk);

// A thin grey rule between rows.
QWidget *garisTipis(QWidget *induk);

// `medan` under its label, `jarak` apart, as rakit::berlabel lays them out, the label painted by
// `isi`; the label's text is the field's accessible name.
QVBoxLayout *berlabel(WadahLukis *isi, const QString &judul, QWidget *medan, int jarak);

// Capitalises the first letter of every word as the user types, keeping the caret.
void kapitalTiapKata(QLineEdit *medan);

// A row of a list: takes Tab focus, shows hover and focus, and reports a click, Enter or
// Space as diklik. A selected row has a light red ground.
class BarisKlik : public QWidget {
    Q_OBJECT
public:
    explicit BarisKlik(QWidget *induk = nullptr);
    void aturTerpilih(bool terpilih);

Q_SIGNALS:
    void diklik();

protected:
    void paintEvent(QPaintEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
    void enterEvent(QEnterEvent *e) override;
    void leaveEvent(QEvent *e) override;
    void focusInEvent(QFocusEvent *e) override;
    void focusOutEvent(QFocusEvent *e) override;

private:
    bool terpilih_ = false;
    bool sorot_ = false;
};

// Two (or more) side-by-side segments of which one is chosen. Setting the value in code
// sends no signal.
class PilihanSegmen : public QWidget {
    Q_OBJECT
public:
    // (label, value) in the order shown.
    PilihanSegmen(const QList<QPair<QString, QString>> &segmen, QWidget *induk = nullptr);
    QString nilai() const;
    void aturNilai(const QString &nilai);
    QAbstractButton *tombol(const QString &nilai) const;

Q_SIGNALS:
    void dipilih(const QString &nilai);

private:
    QList<QPair<QString, QString>> segmen_;
    QButtonGroup *grup_;
};

// An amount field: digits grouped with "." as they are typed (at most ten), "Rp " painted
// before them; anything else stays as typed and is refused.
class MedanUang : public QLineEdit {
    Q_OBJECT
public:
    explicit MedanUang(QWidget *induk = nullptr);
    // The amount typed; 0 when the field is empty or refuses it.
    qint64 nilai() const;
    // The refusal of what is typed (ribuan::galatRibuan); nilai() is then 0.
    std::optional<QString> galat() const;

protected:
    void paintEvent(QPaintEvent *e) override;
};

} // namespace bagian_pembelian
