#pragma once
// What the small dialogs of every module are made of: the title row with its close button,
// the choice chip, a field with its label and error text, the card and its scrolling middle,
// and a row of chips of which one is in force.

#include "widgets/dialog_standar.h"
#include "widgets/kolom_angka.h"

#include <QAbstractButton>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QList>
#include <QScrollArea>
#include <QScrollBar>
#include <QString>
#include <QVBoxLayout>
#include <functional>
#include <optional>
#include <utility>

struct Aksen;
class QWidget;

namespace bagian_dialog {

// The title row of a dialog: the title (large, bold), the grey sub-title under it when
// given, and at the right a close button that runs `tutup`.
QWidget *judul(const QString &judul, const std::optional<QString> &sub, std::function<void()> tutup,
               QWidget *induk = nullptr);

// A selectable chip: a pill with a 1.4 border; selected, the accent's light fill, main
// border and dark text; else white, a light grey border and dark grey text.
class PilihChip : public QAbstractButton {
    Q_OBJECT
public:
    PilihChip(const QString &label, bool dipilih, const Aksen &aksen, QWidget *induk = nullptr);
    void aturDipilih(bool dipilih);
    bool dipilih() const { return dipilih_; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *e) override;

private:
    bool dipilih_;
    const Aksen *aksen_;
};

// A field with its label above and its error text below (hidden while there is none).
struct Isian {
    QWidget *kotak;
    QLabel *label; // null when the field has none
    KolomAngka *kolom;
    QLabel *galat;
};

Isian buatIsian(const QString &label, const QString &nama, qreal ukuran, int bobot, QWidget *induk);

// The middle of a dialog: as tall as its content, scrolling only when the window is too low
// to give it that much.
class GulirIsi : public QScrollArea {
public:
    GulirIsi(QWidget *isi, QWidget *induk)
        : QScrollArea(induk) {
        setObjectName(QStringLiteral("gulir-isi"));
        // A click on a chip must leave the focus in the dialog's field.
        setFocusPolicy(Qt::NoFocus);
        setFrameShape(QFrame::NoFrame);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setWidgetResizable(true);
        setWidget(isi);
        viewport()->setAutoFillBackground(false);
        isi->setAutoFillBackground(false);
        isi->installEventFilter(this);
        // While the scroll bar shows, the fields keep a gap to it.
        connect(verticalScrollBar(), &QScrollBar::rangeChanged, this, [isi](int, int maks) {
            QMargins m = isi->contentsMargins();
            m.setRight(maks > 0 ? jarakBatang : 0);
            if (m != isi->contentsMargins())
                isi->setContentsMargins(m);
        });
    }

    bool hasHeightForWidth() const override { return true; }
    // Reckoned at the width the content keeps beside the scroll bar and its gap: a wrapped
    // error text given that height stays whole even when the bar shows a moment, and so the
    // bar does not stay for lines it added itself.
    int heightForWidth(int lebar) const override {
        const QWidget *isi = widget();
        const int sempit = lebar - verticalScrollBar()->sizeHint().width() - jarakBatang;
        return (isi->hasHeightForWidth() ? isi->heightForWidth(sempit) : isi->sizeHint().height()) +
               2 * frameWidth();
    }
    QSize sizeHint() const override {
        const int lebar = widget()->sizeHint().width();
        return {lebar, heightForWidth(lebar)};
    }
    QSize minimumSizeHint() const override { return {0, 0}; }

protected:
    static constexpr int jarakBatang = 10;

    // Content that grows or shrinks (an error text) changes the height the dialog wants.
    bool eventFilter(QObject *o, QEvent *e) override {
        if (o == widget() && e->type() == QEvent::LayoutRequest)
            updateGeometry();
        return QScrollArea::eventFilter(o, e);
    }
};

// The card of the small dialogs: `lebar` wide at most, as tall as its content at that
// width.
class KartuDialog : public dialog_standar::KartuLebar {
public:
    KartuDialog(int lebar, const QString &nama, QWidget *induk)
        : dialog_standar::KartuLebar(lebar, induk) {
        setObjectName(nama);
    }

protected:
    static constexpr int tepi = 24;

    QVBoxLayout *tataUtama() {
        auto *tata = new QVBoxLayout(this);
        tata->setContentsMargins(tepi, tepi - 4, tepi, tepi);
        tata->setSpacing(0);
        return tata;
    }
};

// A column of `isi`'s children without margins, `jarak` apart.
QVBoxLayout *kolomIsi(QWidget *isi, int jarak);

// A row of a label at the left and its value at the right.
QHBoxLayout *barisNilai(QLabel *label, QLabel *nilai);

// A row of choice chips, one per value, of which the dialog marks the one in force.
template <typename T> class DeretChip {
public:
    struct Pilihan {
        T nilai;
        QString label;
        QString nama; // the chip's object name
        const Aksen *aksen;
    };

    // The chips, left-aligned in a row; `pilih` runs with the value of the chip tapped.
    QHBoxLayout *bangun(const QList<Pilihan> &pilihan, QWidget *induk,
                        const std::function<void(T)> &pilih) {
        auto *baris = new QHBoxLayout;
        baris->setSpacing(8);
        for (const Pilihan &p : pilihan) {
            auto *chip = new PilihChip(p.label, false, *p.aksen, induk);
            chip->setObjectName(p.nama);
            QObject::connect(chip, &QAbstractButton::clicked, induk,
                             [pilih, nilai = p.nilai] { pilih(nilai); });
            chip_.append({p.nilai, chip});
            baris->addWidget(chip);
        }
        baris->addStretch(1);
        return baris;
    }

    void tandai(T nilai) const {
        for (const auto &[n, chip] : chip_)
            chip->aturDipilih(n == nilai);
    }

    PilihChip *terakhir() const { return chip_.last().second; }

private:
    QList<std::pair<T, PilihChip *>> chip_;
};

} // namespace bagian_dialog
