#pragma once
// Small parts shared by the purchase list and the purchase dialogs: a row that opens on a
// click or on Enter, a two-segment choice, the rupiah amount field, and lines of text that a
// widget paints itself in place of labels.

#include <QColor>
#include <QFont>
#include <QLayoutItem>
#include <QLineEdit>
#include <QList>
#include <QPair>
#include <QString>
#include <QTextLayout>
#include <QWidget>

class QAbstractButton;
class QButtonGroup;
class QLabel;
class QLayout;
class QVBoxLayout;

namespace bagian_pembelian {

// A thin grey rule between rows.
QWidget *garisTipis(QWidget *induk);

// One line of plain text, shaped and laid out once: measured as a label measures it, and
// painted as QPainter::drawText paints it at the left of a rectangle it fits, centred on its
// height (one it does not fit cuts it off). Measured and then painted, a text was shaped twice.
class SatuBaris {
public:
    SatuBaris(const QString &teks, const QFont &font);

    QSize ukuran() const { return ukuran_; }
    // False when `teks` is the text shown already.
    bool aturTeks(const QString &teks);
    void lukis(QPainter &p, const QRect &r, const QColor &warna) const;

private:
    void tataUlang();

    QTextLayout tata_;
    qreal tinggi_ = 0;
    QSize ukuran_;
};

// One line of text that the widget holding its layout paints (`IsiBerteks`), where the
// layout puts it: measured and placed as a label of that font would be, without a widget.
class TeksTata : public QLayoutItem {
public:
    TeksTata(const QString &teks, const QFont &font, const QColor &warna);

    QSize sizeHint() const override { return baris_.ukuran(); }
    QSize minimumSize() const override { return baris_.ukuran(); }
    QSize maximumSize() const override;
    Qt::Orientations expandingDirections() const override { return {}; }
    QSizePolicy::ControlTypes controlTypes() const override { return QSizePolicy::Label; }
    bool isEmpty() const override { return false; }
    void setGeometry(const QRect &r) override { letak_ = r; }
    QRect geometry() const override { return letak_; }

    void lukis(QPainter &p) const { baris_.lukis(p, letak_, warna_); }
    SatuBaris &baris() { return baris_; }

private:
    SatuBaris baris_;
    QColor warna_;
    QRect letak_;
};

// A widget whose static texts (section titles, field labels) are items of its layouts that
// it paints itself: a label each, they were widgets to make, style and measure.
class IsiBerteks : public QWidget {
public:
    using QWidget::QWidget;

    // A text for a layout inside this widget, at `ukuran` and `bobot` in `warna`.
    TeksTata *teks(const QString &teks, qreal ukuran, int bobot, const QColor &warna);
    // Shows `teks` in `t`, one of this widget's texts.
    void aturTeks(TeksTata *t, const QString &teks);
    // `medan` under its label, `jarak` apart, as rakit::berlabel lays them out; the label's
    // text is the field's accessible name.
    QVBoxLayout *berlabel(const QString &judul, QWidget *medan, int jarak);

protected:
    void paintEvent(QPaintEvent *e) override;

private:
    // Owned by the layouts they are in, which live as long as this widget.
    QList<const TeksTata *> teks_;
};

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
// before them.
class MedanUang : public QLineEdit {
    Q_OBJECT
public:
    explicit MedanUang(QWidget *induk = nullptr);
    // The amount typed; 0 when nothing readable is there.
    qint64 nilai() const;

protected:
    void paintEvent(QPaintEvent *e) override;
};

} // namespace bagian_pembelian
